// blumdrift-folder, which the desktop menu entry runs: the program started in ~/Blumdrift, with
// the ReadMe.txt and the help file put there. Run against a copy of the installed layout with a
// stand-in program that notes where and how it was started.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The bytes init writes as the installed help; the tests compare the folder's help with them to
// tell whether the launcher copied it in.
const QByteArray InstalledHelp = "installed help";

bool WriteFile(const QString& path, const QByteArray& bytes,
               QFileDevice::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return !permissions || file.setPermissions(permissions);
}

// An unreadable file reads as "(missing)", not as empty bytes, so a comparison shows its absence,
// and the data rows use the same text for files the launcher must not create.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Every name in a folder, hidden ones too, in order.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The file is opened read-write because its time can be set only on an open file; false if either
// step fails.
bool SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// Each test works in a fresh temporary root, laid out by init as usr/ (the installed copy) and
// home/ (the HOME the launcher is given).
class TestFolderLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void preparesTheFolderAndStartsTheProgramThere_data();
    void preparesTheFolderAndStartsTheProgramThere();
    void findsItsInstallationThroughALink();
    void neverWritesThroughALinkInTheFolder_data();
    void neverWritesThroughALinkInTheFolder();
    void saysWhatWasNotDoneWhenTheHelpCannotBePut();

private:
    int Launch(const QString& launcher, const QStringList& arguments = {},
               QByteArray* standardError = nullptr);
    QString Installed(const QString& path) const { return m_root->filePath("usr/" + path); }
    QString Home(const QString& path) const { return m_root->filePath("home/" + path); }

    // Optional so that init can emplace a new temporary directory for each test; emplace destroys
    // the previous one, and with it its files.
    std::optional<QTemporaryDir> m_root;
};

void TestFolderLauncher::init() {
#ifdef Q_OS_WIN
    // On Windows every test is skipped here, before anything is made.
    QSKIP("the menu entry and its launcher are the Linux desktop's");
#endif
    m_root.emplace();
    QVERIFY(m_root->isValid());
    const auto executable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QVERIFY(QDir().mkpath(Installed(QStringLiteral("bin"))));
    // The launcher sits in usr/bin with its data under usr/share/blumdrift, the same relative
    // layout as an installation.
    QVERIFY(QFile::copy(QStringLiteral(DESKTOP_FILES_DIR "/blumdrift-folder"),
                        Installed(QStringLiteral("bin/blumdrift-folder"))));
    QVERIFY(WriteFile(Installed(QStringLiteral("bin/blumdrift")),
                      "#!/bin/sh\npwd > \"$HOME/started-in\"\necho \"$@\" > \"$HOME/arguments\"\n"
                      "exit 7\n",
                      executable));
    // The ReadMe is the real one from the source tree, so that the first-start row can expect
    // exactly it.
    QVERIFY(WriteFile(Installed(QStringLiteral("share/blumdrift/ReadMe.txt")),
                      ReadFile(QStringLiteral(DESKTOP_FILES_DIR "/ReadMe.txt"))));
    QVERIFY(WriteFile(Installed(QStringLiteral("share/blumdrift/Blumdrift.chm")), InstalledHelp));
    QVERIFY(QDir().mkpath(Home(QString())));
}

// HOME points at the root's home folder and the current directory is the root, so a start in
// ~/Blumdrift can be told apart from one left in the caller's folder. Gives -1 if the launcher
// does not finish within waitForFinished's default of 30 seconds, or if it ends abnormally;
// standard error is read only when the caller asks for it.
int TestFolderLauncher::Launch(const QString& launcher, const QStringList& arguments,
                               QByteArray* standardError) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_root->filePath(QStringLiteral("home")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_root->path());
    process.start(launcher, arguments);
    if (!process.waitForFinished())
        return -1;
    if (standardError)
        *standardError = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// An empty before-value means that file is not put in the folder beforehand. helpAgeSeconds sets
// the folder's help time relative to the installed help: -3600 makes it an hour older, so it is
// replaced, and 3600 an hour newer, so it is kept.
void TestFolderLauncher::preparesTheFolderAndStartsTheProgramThere_data() {
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QByteArray>("readMeBefore");
    QTest::addColumn<QByteArray>("helpBefore");
    QTest::addColumn<int>("helpAgeSeconds");
    QTest::addColumn<QByteArray>("readMeAfter");
    QTest::addColumn<QByteArray>("helpAfter");
    const QByteArray readMe = ReadFile(QStringLiteral(DESKTOP_FILES_DIR "/ReadMe.txt"));
    const QByteArray none = "(missing)";
    QTest::newRow("first start") << false << QByteArray() << QByteArray() << 0 << readMe
                                 << InstalledHelp;
    // The folder exists without a ReadMe and none is put back: only the first-start row, where the
    // folder itself is missing, gets the ReadMe.
    QTest::newRow("ReadMe deleted")
        << true << QByteArray() << QByteArray() << 0 << none << InstalledHelp;
    // Help with the installed bytes and the installed time (age 0) is still expected to hold the
    // installed bytes afterwards.
    QTest::newRow("own notes kept") << true << QByteArray("my notes") << InstalledHelp << 0
                                    << QByteArray("my notes") << InstalledHelp;
    QTest::newRow("older help replaced")
        << true << readMe << QByteArray("old help") << -3600 << readMe << InstalledHelp;
    QTest::newRow("newer help kept")
        << true << readMe << QByteArray("own help") << 3600 << readMe << QByteArray("own help");
}

void TestFolderLauncher::preparesTheFolderAndStartsTheProgramThere() {
    QFETCH(bool, folderExists);
    QFETCH(QByteArray, readMeBefore);
    QFETCH(QByteArray, helpBefore);
    QFETCH(int, helpAgeSeconds);
    QFETCH(QByteArray, readMeAfter);
    QFETCH(QByteArray, helpAfter);
    const QString folder = Home(QStringLiteral("Blumdrift"));
    if (folderExists) {
        // The user's files are placed so that the end of the test can check that the launcher
        // leaves names other than its own alone.
        QVERIFY(WriteFile(folder + "/JavaLoader.exe", "the user's tool"));
        QVERIFY(WriteFile(folder + "/EventLog.log", "a log"));
    }
    if (!readMeBefore.isEmpty())
        QVERIFY(WriteFile(folder + "/ReadMe.txt", readMeBefore));
    if (!helpBefore.isEmpty()) {
        QVERIFY(WriteFile(folder + "/Blumdrift.chm", helpBefore));
        // The age is counted from the installed copy's own time, so the row's plus or minus 3600
        // seconds does not depend on when the test runs.
        const QDateTime installed =
            QFileInfo(Installed(QStringLiteral("share/blumdrift/Blumdrift.chm"))).lastModified();
        QVERIFY(SetModified(folder + "/Blumdrift.chm", installed.addSecs(helpAgeSeconds)));
    }

    QCOMPARE(Launch(Installed(QStringLiteral("bin/blumdrift-folder")), {"-x", "y"}), 7);
    // trimmed drops the newline pwd writes. The expected value is the folder's canonical path, in
    // local 8-bit encoding.
    QCOMPARE(ReadFile(Home(QStringLiteral("started-in"))).trimmed(),
             QFileInfo(folder).canonicalFilePath().toLocal8Bit());
    // echo "$@" joins the two arguments with a blank and ends the line.
    QCOMPARE(ReadFile(Home(QStringLiteral("arguments"))), QByteArray("-x y\n"));
    QCOMPARE(ReadFile(folder + "/ReadMe.txt"), readMeAfter);
    QCOMPARE(ReadFile(folder + "/Blumdrift.chm"), helpAfter);
    if (folderExists) {
        QCOMPARE(ReadFile(folder + "/JavaLoader.exe"), QByteArray("the user's tool"));
        QCOMPARE(ReadFile(folder + "/EventLog.log"), QByteArray("a log"));
    }
}

void TestFolderLauncher::findsItsInstallationThroughALink() {
    // The link lies under local/bin, outside usr, so the launcher, started through it, has to
    // follow the link to reach usr/share; the installed help arriving in the folder shows that it
    // did.
    const QString link = m_root->filePath(QStringLiteral("local/bin/blumdrift-folder"));
    QVERIFY(QDir().mkpath(QFileInfo(link).path()));
    QVERIFY(QFile::link(Installed(QStringLiteral("bin/blumdrift-folder")), link));
    QCOMPARE(Launch(link), 7);
    QCOMPARE(ReadFile(Home(QStringLiteral("Blumdrift/Blumdrift.chm"))), InstalledHelp);
    QVERIFY(QFile::exists(Home(QStringLiteral("started-in"))));
}

void TestFolderLauncher::neverWritesThroughALinkInTheFolder_data() {
    // outside is what the link points at: "file", "folder", or "nothing" for a dangling link.
    // replaced tells whether the name should end up holding a plain copy of the help.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("outside");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("help linked to a file") << "Blumdrift.chm"
                                           << "file" << true;
    QTest::newRow("help linked to a folder") << "Blumdrift.chm"
                                             << "folder" << true;
    QTest::newRow("help linked to nothing yet") << "Blumdrift.chm"
                                                << "nothing" << true;
    // The tool's name is expected to keep its link untouched, unlike the help's name.
    QTest::newRow("tool linked to a file") << "JavaLoader.exe"
                                           << "file" << false;
}

// A symbolic link at a name the launcher may write, pointing out of the folder: what it points to
// keeps its bytes (a folder gets nothing put into it, a missing file is not made). The help's name
// then holds the installed help, the link replaced; the tool is the user's and stays as it is.
void TestFolderLauncher::neverWritesThroughALinkInTheFolder() {
    QFETCH(QString, name);
    QFETCH(QString, outside);
    QFETCH(bool, replaced);
    const QString folder = Home(QStringLiteral("Blumdrift"));
    // The target lies under elsewhere/, outside the folder, and carries the same name as the link.
    const QString target = m_root->filePath(QStringLiteral("elsewhere/") + name);
    QVERIFY(QDir().mkpath(folder));
    // A ReadMe of the user's own fixes the folder's final listing and must survive unchanged.
    QVERIFY(WriteFile(folder + "/ReadMe.txt", "my notes"));
    if (outside == "file")
        QVERIFY(WriteFile(target, "outside bytes"));
    else if (outside == "folder")
        QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(target, folder + u'/' + name));
    // Newer than whatever the link reaches, so that the help is due to be copied in.
    QVERIFY(SetModified(Installed(QStringLiteral("share/blumdrift/Blumdrift.chm")),
                        QDateTime::currentDateTime().addSecs(3600)));

    QCOMPARE(Launch(Installed(QStringLiteral("bin/blumdrift-folder"))), 7);
    if (outside == "file")
        QCOMPARE(ReadFile(target), QByteArray("outside bytes"));
    else if (outside == "folder")
        QCOMPARE(Entries(target), QStringList());
    else
        QVERIFY(!QFileInfo::exists(target));
    const QFileInfo atName(folder + u'/' + name);
    QCOMPARE(atName.isSymLink(), !replaced);
    if (replaced)
        QCOMPARE(ReadFile(atName.filePath()), InstalledHelp);
    else
        QCOMPARE(atName.symLinkTarget(), target);
    QCOMPARE(ReadFile(folder + "/ReadMe.txt"), QByteArray("my notes"));
    // Nothing of the copying is left behind.
    QStringList names{"Blumdrift.chm", name, "ReadMe.txt"};
    // For the help rows the name appears twice, so removing duplicates leaves Blumdrift.chm and
    // ReadMe.txt. The tool row keeps three names, which sort by name as B, J, R.
    names.removeDuplicates();
    QCOMPARE(Entries(folder), names);
}

// A folder at the help's name cannot be replaced by a file: the launcher says which copy it could
// not make, and why, and does not start the program.
void TestFolderLauncher::saysWhatWasNotDoneWhenTheHelpCannotBePut() {
    const QString folder = Home(QStringLiteral("Blumdrift"));
    // A non-empty folder sits at the help's name, so no file can be put in its place.
    QVERIFY(QDir().mkpath(folder + "/Blumdrift.chm/inside"));
    // The installed help is dated an hour ahead, so a copy is due.
    QVERIFY(SetModified(Installed(QStringLiteral("share/blumdrift/Blumdrift.chm")),
                        QDateTime::currentDateTime().addSecs(3600)));

    QByteArray standardError;
    QCOMPARE(Launch(Installed(QStringLiteral("bin/blumdrift-folder")), {}, &standardError), 1);
    const QString help = folder + "/Blumdrift.chm";
    // The system's reason in the words of the command that met it, then what was not done.
    const QStringList lines =
        QString::fromLocal8Bit(standardError).split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines: the mv error, then the launcher's own message naming both paths.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("mv: ") && lines[0].contains(help), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("blumdrift-folder: could not copy %1 to %2; Blumdrift was "
                                      "not started.")
                           .arg(Installed(QStringLiteral("share/blumdrift/Blumdrift.chm")), help));
    QVERIFY(!QFileInfo::exists(Home(QStringLiteral("started-in"))));
    // Neither a ReadMe nor any leftover from the failed copy is in the folder, and the folder at
    // the help's name still holds what it held.
    QCOMPARE(Entries(folder), QStringList{"Blumdrift.chm"});
    QCOMPARE(Entries(help), QStringList{"inside"});
}

QTEST_MAIN(TestFolderLauncher)
#include "tst_FolderLauncher.moc"
