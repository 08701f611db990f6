// The real program as a user starts it: its own binary, under the offscreen platform, in a folder
// that holds the simulated tool as JavaLoader.exe. A missing plugin or resource shows up as an
// early end or as a message from Qt.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ProgramStarts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsAtThePasswordPromptSilently();
};

void ProgramStarts::waitsAtThePasswordPromptSilently() {
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString tool = folder.filePath(QStringLiteral("JavaLoader.exe"));
    QVERIFY(QFile::copy(QStringLiteral(SIM_TOOL_PATH), tool));
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    const QTemporaryDir runtimeFolder;
    QVERIFY(runtimeFolder.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A desktop session has a runtime folder; without one Qt warns about the session, not us.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(BLUMDRIFT_PATH), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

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
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("JavaLoaderSim.log"))));
}

QTEST_GUILESS_MAIN(ProgramStarts)
#include "ProgramStarts.moc"
