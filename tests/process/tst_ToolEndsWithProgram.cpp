// The device tool ends with the program that started it, however the program ends: a removal's
// save that ran on after the program was killed would write over the earlier copy that the next
// start has just recovered.
#include "operations/CopyRecovery.h"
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
    program.start(QStringLiteral(REMOVAL_DRIVER_PATH), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // The tool logs the save before it hangs; the earlier copy waits under its set-aside name.
    QTRY_COMPARE_WITH_TIMEOUT(folder.Received().value(1),
                              (QStringList{"-u", "-w", "save", "alpha"}), 30000);
    QElapsedTimer sinceSave;
    sinceSave.start();
    QCOMPARE(folder.ReadFile("Blumdrift set aside 1 alpha.cod"), EarlierCopy);
    QCOMPARE(RunningProcessesOf(tool).size(), 1);

    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY_WITH_TIMEOUT(RunningProcessesOf(tool).isEmpty(), 1000);

    RecordingDialogs dialogs;
    RecoverSetAsideCopies(FolderGate(), dialogs);
    QCOMPARE(dialogs.MessageTexts(),
             QStringList("A removal was interrupted the last time Blumdrift ran in this folder. "
                         "The earlier copies it had set aside are recovered:\n"
                         "alpha.cod is back under its own name."));
    QCOMPARE(folder.ReadFile("alpha.cod"), EarlierCopy);
    QCOMPARE(QDir(folder.Path()).entryList({"alpha*", "Blumdrift*", "Earlier*"}, QDir::Files),
             QStringList("alpha.cod"));
    const QMap<QString, QByteArray> recovered = FolderFiles(folder);

    // Past the moment when the save would have written alpha.cod.
    QTest::qWait(int((SaveHang + 1s - std::chrono::milliseconds(sinceSave.elapsed())).count()));
    QCOMPARE(FolderFiles(folder), recovered);
}

QTEST_GUILESS_MAIN(TestToolEndsWithProgram)
#include "tst_ToolEndsWithProgram.moc"
