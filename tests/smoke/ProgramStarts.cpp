// The real program as a user starts it: its own binary, under the offscreen platform, in a folder
// that holds the simulated tool as JavaLoader.exe. A missing plugin or resource shows up as an
// early end or as a message from Qt.
#include "support/InstalledProgram.h"
#include "support/VncViewer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Ended when the test ends, whatever it found.
class Program : public QProcess {
public:
    ~Program() override {
        kill();
        waitForFinished();
    }
};

// What the program has written to standard error once that holds the text, or when it has ended.
QByteArray StandardErrorUntil(Program& program, const QByteArray& text) {
    program.setReadChannel(QProcess::StandardError);
    QByteArray error = program.readAllStandardError();
    while (!error.contains(text) && program.waitForReadyRead())
        error += program.readAllStandardError();
    return error;
}

} // namespace

class ProgramStarts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void waitsAtThePasswordPromptSilently();
    void refusesASecondProgramInTheSameFolder();
    void takesOverTheLockOfAProgramThatCrashed();
    void recoversSetAsideCopiesBeforeThePasswordPrompt();

private:
    QString FilePath(const QString& name) const { return m_folder->filePath(name); }
    void Start(Program& program, const QString& platform = QStringLiteral("offscreen")) const;
    // Starts the program and waits until it holds the folder's lock.
    void StartHoldingTheLock(Program& program) const;
    qint64 LockHolder() const;

    std::optional<QTemporaryDir> m_folder;
    std::optional<QTemporaryDir> m_runtimeFolder;
};

void ProgramStarts::init() {
    m_folder.emplace();
    m_runtimeFolder.emplace();
    QVERIFY(m_folder->isValid() && m_runtimeFolder->isValid());
    InstallProgram(QStringLiteral(SIM_TOOL_PATH), FilePath(QStringLiteral("JavaLoader.exe")));
}

void ProgramStarts::Start(Program& program, const QString& platform) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // A desktop session has a runtime folder; without one Qt warns about the session, not us.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeFolder->path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_folder->path());
    program.start(QStringLiteral(BLUMDRIFT_PATH), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

void ProgramStarts::StartHoldingTheLock(Program& program) const {
    Start(program);
    QTRY_COMPARE(LockHolder(), program.processId());
}

// The process id that the lock file names first; 0 without one.
qint64 ProgramStarts::LockHolder() const {
    QFile lock(FilePath(QStringLiteral("Blumdrift.lock")));
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

void ProgramStarts::waitsAtThePasswordPromptSilently() {
    Program program;
    Start(program);

    // The password prompt waits for an answer that never comes: an end before then is a failure.
    const bool ended = program.waitForFinished(2000);
    const QByteArray messages = program.readAllStandardError() + program.readAllStandardOutput();
    program.kill();
    program.waitForFinished();

    QVERIFY2(!ended, qPrintable(QStringLiteral("ended with status %1: %2")
                                    .arg(program.exitCode())
                                    .arg(QString::fromLocal8Bit(messages))));
    QVERIFY2(messages.isEmpty(), messages.constData());
    // Still before the device query: the tool has not been run.
    QVERIFY(!QFile::exists(FilePath(QStringLiteral("JavaLoaderSim.log"))));
}

// The second program says why on standard error, runs nothing, and ends with a failure status once
// its message box is answered; the first goes on holding the folder.
void ProgramStarts::refusesASecondProgramInTheSameFolder() {
    Program first;
    StartHoldingTheLock(first);
    const quint16 port = VncViewer::FreePort();
    QVERIFY(port != 0);
    Program second;
    Start(second, VncViewer::Platform(port));

    // The screen takes a viewer once the box is open and waits.
    const QByteArray error = StandardErrorUntil(second, "QVncServer created on port");
    const QByteArray refusal =
        "Blumdrift is already running in this folder:\n" +
        QDir::toNativeSeparators(QDir(m_folder->path()).canonicalPath()).toLocal8Bit() +
        "\nOnly one Blumdrift can work in a folder at a time, so this one "
        "will close.\n";
    QVERIFY2(error.startsWith(refusal), error.constData());
    VncViewer viewer;
    QVERIFY(viewer.Open(port));
    QVERIFY(viewer.Press(VncViewer::ReturnKey));
    QVERIFY(second.waitForFinished());

    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(!QFile::exists(FilePath(QStringLiteral("JavaLoaderSim.log"))));
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(LockHolder(), first.processId());
}

// A crash leaves the lock file behind; the next start finds its process gone and takes it over.
void ProgramStarts::takesOverTheLockOfAProgramThatCrashed() {
    Program crashed;
    StartHoldingTheLock(crashed);
    crashed.kill();
    QVERIFY(crashed.waitForFinished());
    QVERIFY(LockHolder() != 0);

    Program next;
    StartHoldingTheLock(next);
    QCOMPARE(next.state(), QProcess::Running);
}

// The earlier copy is back under its name before the program asks for the password or runs the
// tool; the message box that says so waits.
void ProgramStarts::recoversSetAsideCopiesBeforeThePasswordPrompt() {
    QFile setAside(FilePath(QStringLiteral("Blumdrift set aside 1 beta.cod")));
    QVERIFY(setAside.open(QIODevice::WriteOnly) && setAside.write("an earlier copy") == 15);
    setAside.close();
    Program program;
    Start(program);

    QTRY_VERIFY(QFile::exists(FilePath(QStringLiteral("beta.cod"))));
    QVERIFY(!setAside.exists());
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(!QFile::exists(FilePath(QStringLiteral("JavaLoaderSim.log"))));
}

QTEST_GUILESS_MAIN(ProgramStarts)
#include "ProgramStarts.moc"
