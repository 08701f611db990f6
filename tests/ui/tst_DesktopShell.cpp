/*
 * Checks DesktopShell::Launch, which opens a document from the working folder with the desktop's
 * opener. On Linux, a fake xdg-open is written into a temporary folder made the only entry in
 * PATH, and it records its arguments or process id into files that the test reads back. On
 * Windows, the shell's own failures are checked instead. Errors reach the user through
 * RecordingDialogs, whose shown list is compared with the message NotOpened builds. m_root and
 * m_records last for the whole run, while m_searchPath is remade by each PutOpenerOnPath call.
 */
#include "support/RecordingDialogs.h"
#include "ui/DesktopShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

namespace {

// A shell would take this folder name apart if the document's path were pasted into its script.
const QString FolderName = QStringLiteral("Tom's $HOME & co");
// Used only by the Windows rows, as a file absent from the working folder.
const QString HelpFile = QStringLiteral("Blumdrift.chm");
// A document that xdg-open is handed as it is named.
const QString Document = QStringLiteral("ReadMe.txt");

RecordingDialogs::Shown NotOpened(const QString& path, const QString& reason) {
    // The expected message names the path with native separators, then the reason the opener gave.
    return {QStringLiteral("message"),
            QStringLiteral("Blumdrift"),
            QStringLiteral("Could not open %1 - %2.").arg(QDir::toNativeSeparators(path), reason),
            MessageIcon::Error,
            TextEcho::Normal,
            MessageOwner::None};
}

} // namespace

class TestDesktopShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void handsTheDocumentToXdgOpen_data();
    void handsTheDocumentToXdgOpen();
    void saysWhenXdgOpenCannotOpenIt_data();
    void saysWhenXdgOpenCannotOpenIt();
    void leavesWhatXdgOpenStartedRunning();
    void saysWhenTheWindowsShellCannotOpenIt_data();
    void saysWhenTheWindowsShellCannotOpenIt();

private:
    // Puts a folder alone on the search path, holding an xdg-open that runs `script`, or no
    // xdg-open when `script` is empty.
    bool PutOpenerOnPath(const QByteArray& script);
    // A file where the fake xdg-open leaves what the test looks at, removed beforehand.
    QByteArray Record(const QString& name) const;
    QStringList RecordLines(const QString& name) const;

    QTemporaryDir m_root;
    QTemporaryDir m_records;
    QDir m_folder;
    std::optional<QTemporaryDir> m_searchPath;
};

void TestDesktopShell::initTestCase() {
    QVERIFY(m_root.isValid());
    QVERIFY(m_records.isValid());
    // The folder name has a quote, a dollar sign and an ampersand, so any unquoted use of the path
    // in a shell command would split or expand it.
    QVERIFY(QDir(m_root.path()).mkdir(FolderName));
    // Not made current: the shell opens what the working folder holds, wherever the process is.
    m_folder.setPath(m_root.filePath(FolderName));
}

bool TestDesktopShell::PutOpenerOnPath(const QByteArray& script) {
    // emplace destroys the previous temporary folder, and with it the earlier script, before
    // making a new one.
    m_searchPath.emplace();
    if (!m_searchPath->isValid())
        return false;
    // PATH is replaced outright, so only this folder is searched; with no script written, xdg-open
    // cannot be found at all.
    qputenv("PATH", QFile::encodeName(m_searchPath->path()));
    if (script.isEmpty())
        return true;
    QFile opener(m_searchPath->filePath(QStringLiteral("xdg-open")));
    // The shebang line makes the file a shell script and the owner execute bit lets it run. Any
    // failed step makes the whole call return false.
    return opener.open(QIODevice::WriteOnly) && opener.write("#!/bin/sh\n" + script) >= 0 &&
           opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray TestDesktopShell::Record(const QString& name) const {
    const QString path = m_records.filePath(name);
    // The file is removed first so a record left by an earlier row cannot be mistaken for this
    // one. The path is returned encoded, ready to paste into the script.
    QFile::remove(path);
    return QFile::encodeName(path);
}

QStringList TestDesktopShell::RecordLines(const QString& name) const {
    QFile record(m_records.filePath(name));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    // A missing record gives an empty list, and blank lines are dropped.
    return QString::fromLocal8Bit(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestDesktopShell::handsTheDocumentToXdgOpen_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("document");
    // In the first two rows a program is named with its document as parameters, and only the
    // document is expected to reach xdg-open. With no parameters, the file itself is the document.
    QTest::newRow("screenshot") << "mspaint.exe"
                                << "BBScreenShot.bmp"
                                << "BBScreenShot.bmp";
    QTest::newRow("event log") << "notepad.exe"
                               << "EventLog.log"
                               << "EventLog.log";
    QTest::newRow("document") << Document << QString() << Document;
}

// The document's full path reaches xdg-open as its one argument, whatever the folder is called,
// and an xdg-open that succeeds is not reported.
void TestDesktopShell::handsTheDocumentToXdgOpen() {
#ifdef Q_OS_WIN
    QSKIP("xdg-open opens documents on Linux only");
#else
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, document);
    // The script writes its argument count, then each argument on its own line. The expected
    // record is "1" and then the full path, so a path split by a shell would show a larger count.
    QVERIFY(PutOpenerOnPath("printf '%s\\n' \"$#\" \"$@\" > '" +
                            Record(QStringLiteral("arguments")) + "'\nexit 0\n"));
    RecordingDialogs dialogs;
    DesktopShell shell(dialogs, m_folder.path());
    shell.Launch(file, parameters);
    // Launch returns before xdg-open ends, so QTRY_VERIFY keeps the event loop running until the
    // shell stops opening.
    QTRY_VERIFY(!shell.IsOpening());
    QCOMPARE(RecordLines(QStringLiteral("arguments")),
             QStringList({QStringLiteral("1"), m_folder.filePath(document)}));
    QCOMPARE(dialogs.shown, QList<RecordingDialogs::Shown>());
#endif
}

void TestDesktopShell::saysWhenXdgOpenCannotOpenIt_data() {
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no program for it")
        << QByteArray("exit 3\n")
        << QStringLiteral("xdg-open ended with status 3: the desktop has no program for it");
    QTest::newRow("failed") << QByteArray("exit 4\n")
                            << QStringLiteral("xdg-open ended with status 4");
    QTest::newRow("no xdg-open")
        << QByteArray()
        << QStringLiteral("xdg-open was not found (status 127); xdg-utils provides it");
}

void TestDesktopShell::saysWhenXdgOpenCannotOpenIt() {
#ifdef Q_OS_WIN
    QSKIP("xdg-open opens documents on Linux only");
#else
    QFETCH(QByteArray, opener);
    QFETCH(QString, reason);
    QVERIFY(PutOpenerOnPath(opener));
    RecordingDialogs dialogs;
    DesktopShell shell(dialogs, m_folder.path());
    shell.Launch(Document, {});
    // No message appears right after Launch; the outcome is reported only once xdg-open has ended.
    QVERIFY(dialogs.shown.isEmpty());
    QTRY_VERIFY(!shell.IsOpening());
    QCOMPARE(dialogs.shown, QList{NotOpened(m_folder.filePath(Document), reason)});
#endif
}

// The program's end kills its child, the shell around xdg-open; the viewer that xdg-open ran
// stays open.
void TestDesktopShell::leavesWhatXdgOpenStartedRunning() {
#ifdef Q_OS_WIN
    QSKIP("xdg-open opens documents on Linux only");
#else
    // $$ is the script's own process id, and exec keeps that id while replacing the script with
    // sleep, so the recorded id belongs to a process that stays alive for 30 seconds.
    QVERIFY(PutOpenerOnPath("echo $$ > '" + Record(QStringLiteral("started")) +
                            "'\nexec /bin/sleep 30\n"));
    const auto viewer = [this] {
        // Before the record exists the line is missing, and toInt gives 0.
        return pid_t(RecordLines(QStringLiteral("started")).value(0).toInt());
    };
    RecordingDialogs dialogs;
    {
        DesktopShell shell(dialogs, m_folder.path());
        shell.Launch(Document, {});
        QTRY_VERIFY(viewer() > 0);
    }
    // By now the shell has been destroyed with its block. Signal 0 only tests whether the process
    // exists; the sleeper is then killed before the verdict, so a failure does not leave it
    // running.
    const bool running = kill(viewer(), 0) == 0;
    kill(viewer(), SIGKILL);
    QVERIFY(running);
    QCOMPARE(dialogs.shown, QList<RecordingDialogs::Shown>());
#endif
}

void TestDesktopShell::saysWhenTheWindowsShellCannotOpenIt_data() {
#ifdef Q_OS_WIN
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("reason");
    // The system's texts as the Windows suites' system, Wine, words them.
    QTest::newRow("help file missing") << HelpFile << QString() << QString() << "File not found";
    QTest::newRow("no program for it") << "Notes.blumdrift" << QString() << "Notes.blumdrift"
                                       << "No associated application";
    QTest::newRow("paint program missing") << "Paint-missing.exe"
                                           << "BBScreenShot.bmp"
                                           << "BBScreenShot.bmp"
                                           << "Paint-missing.exe: File not found";
#else
    QSKIP("ShellExecuteW opens documents on Windows only");
#endif
}

// ShellExecuteW's own failure values are reported with the system's text for the same failure.
void TestDesktopShell::saysWhenTheWindowsShellCannotOpenIt() {
#ifdef Q_OS_WIN
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, present);
    QFETCH(QString, reason);
    if (!present.isEmpty()) {
        QFile made(m_folder.filePath(present));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    RecordingDialogs dialogs;
    DesktopShell shell(dialogs, m_folder.path());
    shell.Launch(file, parameters);
    // The message names the parameters when they are given, otherwise the file.
    const QString document = parameters.isEmpty() ? file : parameters;
    QCOMPARE(dialogs.shown, QList{NotOpened(m_folder.filePath(document), reason)});
#endif
}

QTEST_MAIN(TestDesktopShell)
#include "tst_DesktopShell.moc"
