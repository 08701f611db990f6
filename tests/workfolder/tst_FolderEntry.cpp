/*
 * Tests the working folder's platform layer against a real temporary directory, checking what it
 * reports with plain QFile reads and writes. Each test gets a fresh QTemporaryDir and a
 * FolderHandle opened on it in init(), and cleanup() removes the call observer, closes the handle
 * and deletes the directory. The file-scope `calls` list collects each call the layer reports once
 * a test installs Record through ObserveEntryCalls, so a test can compare the exact order of
 * creates, syncs, opens and renames. The other tests cover Windows aliases and device names, paths
 * past 260 characters, the error kind and system text for three faults, and which entries count as
 * the program's own.
 */
#include "workfolder/FolderEntry.h"
#include "workfolder/ProgramOwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#ifdef Q_OS_WIN
#include "base/WindowsErrorText.h"
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

// The working folder's platform layer on the real file system: what a name reaches, how every
// answer but "no such file" is kept for what it is, and the calls that make a removal durable.
class TestFolderEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aShortNameReachesItsLongFile();
    void namesReachWhatTheSystemResolvesThemTo();
    void renamesNeverReplaceAndFlushesReachTheFile();
    void keepsEveryErrorForWhatItIs_data();
    void keepsEveryErrorForWhatItIs();
    void knowsTheProgramsOwnFilesOnlyInItsFolder();

private:
    bool Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

    // Held in an optional so that init() makes a new directory for each test and cleanup() deletes
    // it with reset().
    std::optional<QTemporaryDir> m_dir;
    // A handle on m_dir's path. The folder-removed case swaps it for a handle on a subfolder, and
    // cleanup() closes whichever handle is held then.
    FolderHandle m_folder;
};

namespace {

// Shared by Record and the tests. It is cleared in init() so each test sees only its own calls.
QStringList calls;

// Returning 0 lets every call go ahead. The gate test's observer instead returns an error number
// for the one call it makes fail.
int Record(const QString& call) {
    calls.append(call);
    return 0;
}

// The system's own text for an error, as the layer words it.
QString SystemText(int error) {
#ifdef Q_OS_WIN
    return WindowsErrorText(DWORD(error)).trimmed();
#else
    return QString::fromLocal8Bit(std::strerror(error));
#endif
}

} // namespace

void TestFolderEntry::init() {
    // A QVERIFY failure in init() skips the test, so each test body may assume both the directory
    // and the handle exist.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    const std::optional<FolderHandle> folder = OpenFolder(m_dir->path());
    QVERIFY(folder);
    m_folder = *folder;
    calls.clear();
}

void TestFolderEntry::cleanup() {
    // The observer is removed before the handle closes, so no recorder outlives the test that
    // installed it.
    ObserveEntryCalls(nullptr);
    CloseFolder(m_folder);
    // The directory is deleted only after its handle is closed.
    m_dir.reset();
}

bool TestFolderEntry::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(m_dir->filePath(name));
    // A short write counts as failure because the byte count must equal the data's size.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TestFolderEntry::Read(const QString& name) const {
    QFile file(m_dir->filePath(name));
    // The marker makes a failed read differ from any expected contents, including empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Windows gives a long file name a short alias that opens the same file, for writing too: the
// layer says which file the alias is, and a rename never lands on it.
void TestFolderEntry::aShortNameReachesItsLongFile() {
#ifndef Q_OS_WIN
    QSKIP("Short (8.3) aliases are Windows' own");
#else
    const QString longName = QStringLiteral("alphabetical_module.cod");
    QVERIFY(Write(longName, "the user's own bytes"));
    QVERIFY(Write(QStringLiteral("other.cod"), "another file"));
    const std::wstring longPath =
        QDir::toNativeSeparators(m_dir->filePath(longName)).toStdWString();
    wchar_t shortPath[MAX_PATH];
    // GetShortPathNameW returns 0 on failure.
    if (GetShortPathNameW(longPath.c_str(), shortPath, MAX_PATH) == 0)
        QSKIP("This volume keeps no short names");
    const QString alias = QFileInfo(QString::fromWCharArray(shortPath)).fileName();
    // If the short path ends in the long name itself, the volume made no alias.
    if (alias.compare(longName, Qt::CaseInsensitive) == 0)
        QSKIP("This volume keeps no short names");

    QCOMPARE(ShortNameAt(m_folder, longName), alias);
    // A name with no separate alias gives an empty string.
    QCOMPARE(ShortNameAt(m_folder, QStringLiteral("other.cod")), QString());
    const std::optional<FileIdentity> file = IdentityAt(m_folder, longName);
    QVERIFY(file);
    QCOMPARE(IdentityAt(m_folder, alias), file);
    // The lowercased alias shows that lookups through the alias ignore case.
    QCOMPARE(IdentityAt(m_folder, alias.toLower()), file);
    QCOMPARE(IdentityOfPath(m_dir->filePath(alias)), file);
    QVERIFY(IdentityAt(m_folder, QStringLiteral("other.cod")) != file);
    QCOMPARE(EntryAt(m_folder, alias), EntryKind::PlainFile);

    // The alias names an existing file, so the rename must fail with `exists` set, and the
    // contents of both files stay as they were.
    QVERIFY(!RenameWithoutReplacing(m_folder, QStringLiteral("other.cod"), alias));
    QVERIFY(LastEntryError().exists);
    QCOMPARE(Read(longName), QByteArray("the user's own bytes"));
    QCOMPARE(Read(QStringLiteral("other.cod")), QByteArray("another file"));
#endif
}

// The tool opens names as the system resolves them; the layer answers for the same files.
void TestFolderEntry::namesReachWhatTheSystemResolvesThemTo() {
#ifndef Q_OS_WIN
    QSKIP("Device names and trailing dots are Windows' own");
#else
    QVERIFY(Write(QStringLiteral("alpha.cod"), "alpha"));
    // Device names resolve to Special, with or without an extension.
    QCOMPARE(EntryAt(m_folder, QStringLiteral("CON")), EntryKind::Special);
    QCOMPARE(EntryAt(m_folder, QStringLiteral("NUL.cod")), EntryKind::Special);
    // Creating a file under a device name fails as if the name were taken.
    QCOMPARE(CreateNewPlainFile(m_folder, QStringLiteral("COM1.cod")), -1);
    QVERIFY(LastEntryError().exists);
    QCOMPARE(OpenPlainFileForReading(m_folder, QStringLiteral("COM1")), -1);
    // Windows drops the trailing dot and space, so both names reach the same file.
    QCOMPARE(IdentityAt(m_folder, QStringLiteral("alpha.cod. ")),
             IdentityAt(m_folder, QStringLiteral("alpha.cod")));

    // A path past 260 characters is a path like any other.
    const QString deep = QStringLiteral("a folder name of fifty characters, give or take it");
    QString path = m_dir->path();
    // The name is 50 characters long, so each level adds 51 characters with its separator. Six
    // levels add 306 characters beyond the temporary path.
    for (int i = 0; i < 6; ++i) {
        path += u'/' + deep;
        QVERIFY(QDir().mkdir(path));
    }
    std::optional<FolderHandle> deepFolder = OpenFolder(path);
    QVERIFY(deepFolder);
    // The guard closes the deep handle even when a later QVERIFY returns early.
    const auto closeDeep = qScopeGuard([&] { CloseFolder(*deepFolder); });
    const int descriptor = CreateNewPlainFile(*deepFolder, QStringLiteral("alpha.cod"));
    QVERIFY(descriptor >= 0);
    CloseDescriptor(descriptor);
    QVERIFY(RenameWithoutReplacing(*deepFolder, QStringLiteral("alpha.cod"),
                                   QStringLiteral("beta.cod")));
    QStringList names;
    QVERIFY(ListEntries(*deepFolder, names));
    // After the rename only beta.cod is listed.
    QCOMPARE(names, QStringList{QStringLiteral("beta.cod")});
    QVERIFY(RemoveEntry(*deepFolder, QStringLiteral("beta.cod")));
    QCOMPARE(EntryAt(*deepFolder, QStringLiteral("beta.cod")), EntryKind::Missing);
#endif
}

void TestFolderEntry::renamesNeverReplaceAndFlushesReachTheFile() {
    // The layer's calls are recorded from here and compared further down.
    ObserveEntryCalls(Record);
    const int descriptor = CreateNewPlainFile(m_folder, QStringLiteral("copy.cod"));
    QVERIFY(descriptor >= 0);
    {
        QFile file;
        // With AutoCloseHandle, QFile owns the descriptor and closes it at the end of the block,
        // so no CloseDescriptor follows.
        QVERIFY(file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(file.write("the copy"), 8);
        // flush() moves Qt's buffer into the descriptor. Without it, SyncDescriptor would have
        // nothing written to sync.
        QVERIFY(file.flush());
        QVERIFY(SyncDescriptor(descriptor));
    }
    // Write goes through QFile rather than the layer, so it adds nothing to `calls`.
    QVERIFY(Write(QStringLiteral("alpha.cod"), "the earlier copy"));
    QVERIFY(SyncFile(m_folder, QStringLiteral("alpha.cod")));
    QVERIFY(RenameWithoutReplacing(m_folder, QStringLiteral("alpha.cod"),
                                   QStringLiteral("Earlier copy 1 of alpha.cod")));
    // The target name now exists, so a non-replacing rename onto it must fail with `exists` set
    // and `missing` clear.
    QVERIFY(!RenameWithoutReplacing(m_folder, QStringLiteral("copy.cod"),
                                    QStringLiteral("Earlier copy 1 of alpha.cod")));
    const EntryError taken = LastEntryError();
    QVERIFY(taken.exists);
    QVERIFY(!taken.missing);
    QVERIFY(SyncFolder(m_folder));

    QCOMPARE(Read(QStringLiteral("copy.cod")), QByteArray("the copy"));
    QCOMPARE(Read(QStringLiteral("Earlier copy 1 of alpha.cod")), QByteArray("the earlier copy"));
    // The expected list has no entry for SyncDescriptor, and SyncFile records its sync before the
    // open of the file.
    QCOMPARE(calls, (QStringList{"create copy.cod", "sync alpha.cod", "open alpha.cod",
                                 "rename alpha.cod Earlier copy 1 of alpha.cod",
                                 "rename copy.cod Earlier copy 1 of alpha.cod", "sync folder"}));

    // A flush of a file that is not there fails, and says so.
    QVERIFY(!SyncFile(m_folder, QStringLiteral("gone.cod")));
    // A missing file is reported through the `missing` flag.
    QVERIFY(LastEntryError().missing);
}

// Selects how keepsEveryErrorForWhatItIs makes the layer fail.
enum class Fault { FolderRemoved, NameTooLong, FileForFolder };

void TestFolderEntry::keepsEveryErrorForWhatItIs_data() {
    QTest::addColumn<Fault>("fault");
    // What a look at a name in the folder gives, and the system's error behind it.
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<int>("error");
#ifdef Q_OS_WIN
    // On Windows a removed folder gives Unknown with ERROR_PATH_NOT_FOUND rather than Missing.
    QTest::newRow("folder removed after it was opened")
        << Fault::FolderRemoved << EntryKind::Unknown << int(ERROR_PATH_NOT_FOUND);
    QTest::newRow("name longer than the volume holds")
        << Fault::NameTooLong << EntryKind::Unknown << int(ERROR_INVALID_NAME);
    QTest::newRow("a file for the folder")
        << Fault::FileForFolder << EntryKind::Unknown << int(ERROR_DIRECTORY);
#else
    // The folder is held itself: once removed it holds nothing, and says so.
    QTest::newRow("folder removed after it was opened")
        << Fault::FolderRemoved << EntryKind::Missing << ENOENT;
    QTest::newRow("name longer than the volume holds")
        << Fault::NameTooLong << EntryKind::Unknown << ENAMETOOLONG;
    QTest::newRow("a file for the folder") << Fault::FileForFolder << EntryKind::Unknown << ENOTDIR;
#endif
}

void TestFolderEntry::keepsEveryErrorForWhatItIs() {
    QFETCH(Fault, fault);
    QFETCH(EntryKind, kind);
    QFETCH(int, error);
    // The name-too-long case uses 300 characters, and the other cases use an ordinary name.
    const QString name =
        fault == Fault::NameTooLong ? QString(300, u'a') : QStringLiteral("alpha.cod");
    switch (fault) {
    case Fault::FolderRemoved: {
        std::optional<FolderHandle> inner = OpenFolder(m_dir->filePath(QStringLiteral("inner")));
        // The subfolder does not exist yet, so opening it must fail.
        QVERIFY(!inner);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("inner")));
        inner = OpenFolder(m_dir->filePath(QStringLiteral("inner")));
        QVERIFY(inner);
        // The old handle is closed before it is replaced, and cleanup() then closes the
        // subfolder's handle.
        CloseFolder(m_folder);
        m_folder = *inner;
        // The subfolder is removed while its handle stays open. The looks that follow go through
        // that handle.
        QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("inner")));
        break;
    }
    case Fault::NameTooLong:
        // A 300-character name fails NameFits while a 255-character name passes, so NameFits is
        // checked before any look is made.
        QVERIFY(!NameFits(m_folder, name));
        QVERIFY(NameFits(m_folder, QString(255, u'a')));
#ifdef Q_OS_WIN
        // The skip comes after the NameFits checks, so those checks still run under a runtime
        // whose ntdll exports wine_get_version.
        if (GetProcAddress(GetModuleHandleW(L"ntdll"), "wine_get_version"))
            QSKIP("Wine answers \"not found\" for a name its file system cannot hold; NameFits "
                  "tells it");
#endif
        break;
    case Fault::FileForFolder: {
        QVERIFY(Write(QStringLiteral("a file"), "not a folder"));
        // A plain file opened as a folder fails. Its error is not "missing", and its text is the
        // system's own.
        QVERIFY(!OpenFolder(m_dir->filePath(QStringLiteral("a file"))));
        const EntryError notAFolder = LastEntryError();
        QVERIFY(!notAFolder.missing);
        QCOMPARE(notAFolder.text, SystemText(error));
        // There is no folder here to look in, so the checks below are skipped.
        return;
    }
    }

    // The look's kind and its error must both match the data row.
    QCOMPARE(EntryAt(m_folder, name), kind);
    const EntryError look = LastEntryError();
    QCOMPARE(look.missing, kind == EntryKind::Missing);
    QCOMPARE(look.text, SystemText(error));
    QVERIFY(!IdentityAt(m_folder, name));
    // A failed create must carry the same `missing` flag as the look.
    QCOMPARE(CreateNewPlainFile(m_folder, name), -1);
    QCOMPARE(LastEntryError().missing, kind == EntryKind::Missing);
    // The temporary directory is left empty: the subfolder is gone and the failed create made
    // nothing.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The test's own program stands for Blumdrift: its folder holds its executable and, made here,
// a library and a plug-in folder beside it.
void TestFolderEntry::knowsTheProgramsOwnFilesOnlyInItsFolder() {
#ifdef Q_OS_WIN
    const QString library = QStringLiteral("Blumdrift stand-in.dll");
#else
    const QString library = QStringLiteral("libblumdrift-stand-in.so.1");
#endif
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // The program's folder must be writable, because the library file and the plug-in folder are
    // made beside the program.
    if (!QFileInfo(programFolder.path()).isWritable())
        QSKIP("The suite's own folder, where its stand-ins go, is not this account's to write (a "
              "build of another account's)");
    const QString plugins = QStringLiteral("stand-in plugins");
    // The guard removes the files made in the program's folder on every exit, including early
    // returns.
    const auto removeStandIns = qScopeGuard([&] {
        QFile::remove(programFolder.filePath(library));
        QDir(programFolder.filePath(plugins)).removeRecursively();
    });
    // Empty files are made beside the program, inside the plug-in folder, and in the temporary
    // folder.
    for (const QString& path :
         {programFolder.filePath(library), programFolder.filePath(plugins + u'/' + library),
          m_dir->filePath(library)}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The temporary folder gets a file with the executable's name but other contents.
    QVERIFY(Write(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), "a stranger"));

    std::optional<FolderHandle> folder = OpenFolder(programFolder.path());
    QVERIFY(folder);
    const std::optional<ProgramOwnFiles> own = ProgramOwnFilesIn(*folder);
    // The handle is closed before the checks, so a failed QVERIFY cannot leave it open.
    CloseFolder(*folder);
    QVERIFY(own);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString& name : {program, library, plugins})
        QVERIFY2(own->names.contains(name), qPrintable(name));
    // The program is also known by its file identity, not only by its name.
    QVERIFY(own->identities.contains(*IdentityOfPath(QCoreApplication::applicationFilePath())));
    QVERIFY(!own->names.contains(QStringLiteral("CMakeFiles")));

    // The temporary folder holds the library name and the executable's name, yet yields no names
    // and no identities.
    const std::optional<ProgramOwnFiles> elsewhere = ProgramOwnFilesIn(m_folder);
    QVERIFY(elsewhere);
    QCOMPARE(elsewhere->names, QStringList());
    QCOMPARE(elsewhere->identities, QList<FileIdentity>());
}

QTEST_GUILESS_MAIN(TestFolderEntry)
#include "tst_FolderEntry.moc"
