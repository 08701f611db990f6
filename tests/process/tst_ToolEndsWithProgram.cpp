// The device tool ends with the program that started it, however the program ends: a removal's
// save that ran on after the program was killed would write over the earlier copy that the next
// start has just recovered.
#include "copies/CopyRecovery.h"
#include "support/RecordingDialogs.h"
#include "support/SimWorkingFolder.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <chrono>

#ifdef Q_OS_WIN
#include <array>
#include <qt_windows.h>
#include <tlhelp32.h>
#else
#include "support/VncViewer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#endif

using namespace std::chrono_literals;

namespace {

constexpr auto SaveHang = 2s;
const QByteArray EarlierCopy = "alpha's earlier copy";

#ifdef Q_OS_WIN
bool IsRunningImage(DWORD pid, const QString& image) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    std::array<wchar_t, 4096> path{};
    auto size = DWORD(path.size());
    DWORD status = 0;
    const bool running =
        QueryFullProcessImageNameW(process, 0, path.data(), &size) &&
        GetExitCodeProcess(process, &status) && status == STILL_ACTIVE &&
        QFileInfo(QString::fromWCharArray(path.data(), int(size))) == QFileInfo(image);
    CloseHandle(process);
    return running;
}
#endif

// The processes that run this program file now. A process that has ended is not among them,
// even while nobody has collected its status yet.
QList<qint64> RunningProcessesOf(const QString& program) {
    QList<qint64> running;
#ifdef Q_OS_LINUX
    const QString target = QFileInfo(program).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        // An ended process has no executable any more.
        if (isProcess && QFile::symLinkTarget("/proc/" + entry + "/exe") == target)
            running << pid;
    }
#elif defined(Q_OS_WIN)
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        qFatal("cannot list the running processes");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (IsRunningImage(entry.th32ProcessID, program))
            running << qint64(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
#endif
    return running;
}

#ifdef Q_OS_WIN
// Under Wine the program's window cannot be worked from outside (the Windows Qt has no VNC
// platform): a driver runs the removal as the program does, on the program's own libraries.
void StartRemovingAlpha(QProcess& program, const SimWorkingFolder&) {
    program.start(QStringLiteral(REMOVAL_DRIVER_PATH), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}
#else
// Opens the Tools menu and presses the item's key until it has done what `done` looks for: a key
// that comes before the menu shows goes to the window, where it does nothing. Once the item runs,
// the window takes no input until it has ended.
void ChooseFromTools(VncViewer& viewer, char item, const std::function<bool()>& done) {
    QVERIFY(viewer.Press('t', true));
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        QVERIFY2(!deadline.hasExpired(), qPrintable(QStringLiteral("Tools > %1").arg(item)));
        QVERIFY(viewer.Press(quint32(item)));
        QTest::qWait(300);
    }
}

// The program itself on a screen that takes keys from outside, worked as a user works it: the
// password prompt answered, then Tools > Retrieve File Listing and Tools > Remove File from
// Device, which removes the first module listed.
void StartRemovingAlpha(QProcess& program, const SimWorkingFolder& folder) {
    // A desktop session has a runtime folder; without one Qt warns about the session, not us.
    static const QTemporaryDir runtimeFolder;
    const quint16 port = VncViewer::FreePort();
    QVERIFY(port != 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), VncViewer::Platform(port));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(BLUMDRIFT_PATH), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // The screen takes a viewer once the program has made it.
    QByteArray said;
    while (!said.contains("QVncServer created on port") && program.waitForReadyRead())
        said += program.readAllStandardError();
    VncViewer viewer;
    QVERIFY2(viewer.Open(port), said.constData());

    // A key that comes before the prompt shows reaches no window and is lost: Return is pressed
    // again until the prompt has taken it and the device query has run.
    const QDeadlineTimer deadline(30000);
    while (folder.Received().isEmpty() && !deadline.hasExpired()) {
        QVERIFY(viewer.Press(VncViewer::ReturnKey));
        QTest::qWait(500);
    }
    // The query is over once its capture is gone: only then does the window take keys.
    QTRY_VERIFY_WITH_TIMEOUT(folder.Received() ==
                                     (QList<QStringList>{{"-u", "-w", "deviceinfo"}}) &&
                                 !QFile::exists(folder.FilePath(QStringLiteral("dvinfo.tmp"))),
                             30000);
    ChooseFromTools(viewer, 'f', [&folder] {
        return folder.Received().value(1) == QStringList({"-u", "-w", "dir"}) &&
               !QFile::exists(folder.FilePath(QStringLiteral("FileListing.tmp")));
    });
    ChooseFromTools(viewer, 'r', [&folder] {
        return folder.Received().contains(QStringList({"-u", "-w", "save", "alpha"}));
    });
}
#endif

// Every file of the working folder but the tool, with its bytes.
QMap<QString, QByteArray> FolderFiles(const SimWorkingFolder& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden))
        if (name != QStringLiteral("JavaLoader.exe"))
            files.insert(name, folder.ReadFile(name));
    return files;
}

} // namespace

class TestToolEndsWithProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveEndsWithAKilledProgram();
};

// The program is killed while the tool saves alpha; the tool ends with it, and the next start
// recovers the earlier copy, which stays as it is after the save would have written its own.
void TestToolEndsWithProgram::saveEndsWithAKilledProgram() {
    const SimWorkingFolder folder;
    folder.InstallTool();
    folder.WriteState(ModulesState({"alpha"}));
    folder.WriteFaults("save", {{"hangSeconds", double(SaveHang.count())}});
    folder.WriteFile("alpha.cod", EarlierCopy);
    const QString tool = folder.FilePath("JavaLoader.exe");

    QProcess program;
    program.setWorkingDirectory(folder.Path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    StartRemovingAlpha(program, folder);
    if (QTest::currentTestFailed())
        return;
    // The tool logs the save before it hangs; the earlier copy waits under its set-aside name.
    QTRY_VERIFY_WITH_TIMEOUT(folder.Received().contains((QStringList{"-u", "-w", "save", "alpha"})),
                             30000);
    QElapsedTimer sinceSave;
    sinceSave.start();
    QCOMPARE(folder.ReadFile("Blumdrift set aside 1 alpha.cod"), EarlierCopy);
    QCOMPARE(RunningProcessesOf(tool).size(), 1);

    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY_WITH_TIMEOUT(RunningProcessesOf(tool).isEmpty(), 1000);

    RecordingDialogs dialogs;
    RecoverSetAsideCopies(FolderGate(QDir::currentPath()), dialogs);
    QCOMPARE(dialogs.MessageTexts(),
             QStringList("A removal was interrupted the last time Blumdrift ran in this folder. "
                         "The earlier copies it had set aside are recovered:\n"
                         "alpha.cod is back under its own name."));
    QCOMPARE(folder.ReadFile("alpha.cod"), EarlierCopy);
    QCOMPARE(
        QDir(folder.Path()).entryList({"alpha*", "Blumdrift set aside*", "Earlier*"}, QDir::Files),
        QStringList("alpha.cod"));
    const QMap<QString, QByteArray> recovered = FolderFiles(folder);

    // Past the moment when the save would have written alpha.cod.
    QTest::qWait(int((SaveHang + 1s - std::chrono::milliseconds(sinceSave.elapsed())).count()));
    QCOMPARE(FolderFiles(folder), recovered);
}

QTEST_GUILESS_MAIN(TestToolEndsWithProgram)
#include "tst_ToolEndsWithProgram.moc"
