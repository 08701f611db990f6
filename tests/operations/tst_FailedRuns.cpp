// Every operation whose result the device keeps to itself says when its tool run failed, and
// what was not done; a run that succeeds stays silent.
#include "support/ProgramTest.h"
#include "support/SystemErrorText.h"
#include "ui/controls/StringGrid.h"

#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {

const QString ClockLocked = QStringLiteral("Error: device clock is locked");

QJsonObject FailureStatus(const QString& command) {
    return {{"command", command}, {"exitStatus", 1}, {"standardError", ClockLocked + "\n"}};
}

QJsonObject Crash(const QString& command) {
    return {{"command", command}, {"crash", true}};
}

} // namespace

class TestFailedRuns : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void saysWhatWasNotDone_data();
    void saysWhatWasNotDone();
    void clearsTheStatusAfterAnAbandonedOperation();
};

void TestFailedRuns::saysWhatWasNotDone_data() {
    QTest::addColumn<QString>("button");
    // What the operation asks before it runs: "yes", a confirmation word, "file" or nothing.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("message"); // empty: the run succeeds and nothing is said
    const QString failed = QStringLiteral("JavaLoader.exe failed: ") + ClockLocked;
    QTest::newRow("set time") << "btSetTime" << QString() << FailureStatus("settime")
                              << "The device clock was not set. " + failed;
    QTest::newRow("set time succeeds") << "btSetTime" << QString() << QJsonObject() << QString();
    QTest::newRow("clear event log")
        << "btClearEventLog"
        << "yes" << FailureStatus("clearlog") << "The event log was not cleared. " + failed;
    QTest::newRow("wipe applications, crashed")
        << "btWipeApps"
        << "PbxnYjjtvqJllm" << Crash("wipe")
        << "The applications were not wiped from the device. JavaLoader.exe stopped "
           "unexpectedly.";
    QTest::newRow("wipe file system") << "btWipeFileSys"
                                      << "LzecQqqlQqxqpq" << FailureStatus("wipe")
                                      << "The device's file system was not wiped. " + failed;
    QTest::newRow("reset IT policy")
        << "btResetITPolicy"
        << "EfggpJBUdmrwz" << FailureStatus("resettofactory")
        << "The IT policy was not reset to factory defaults. " + failed;
    QTest::newRow("load") << "btLoadToDevice"
                          << "file" << FailureStatus("load")
                          << "%1 was not loaded onto the device. " + failed;
    QTest::newRow("erase step of a removal")
        << "btRemoveFile" << QString() << FailureStatus("erase")
        << "alpha was not removed from the device; its copy was saved to the PC. " + failed;
}

void TestFailedRuns::saysWhatWasNotDone() {
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QJsonObject, faults);
    QFETCH(QString, message);
    ProgramFixture& program = *m_program;
    program.folder.WriteState(ModulesState({"alpha"}));
    program.form->btRetrieveFiles->click();
    program.form->strgrdFileList->SetRow(1);
    const QString module = QDir::toNativeSeparators(program.folder.FilePath("game.cod"));
    program.folder.WriteFile("game.cod", "a module");
    if (answer == QStringLiteral("yes"))
        program.dialogs.QueueYesNo(true);
    else if (answer == QStringLiteral("file"))
        program.dialogs.QueueFile(module);
    else if (!answer.isEmpty())
        program.dialogs.QueueText(answer);
    program.folder.WriteFaults(QString(), faults);
    const qsizetype runsBefore = program.folder.Received().size();
    program.dialogs.shown.clear();

    program.form->findChild<QPushButton*>(button)->click();

    QVERIFY(program.folder.Received().size() > runsBefore);
    const QStringList expected =
        message.isEmpty() ? QStringList() : QStringList{QString(message).replace("%1", module)};
    QCOMPARE(program.dialogs.MessageTexts(), expected);
    for (const RecordingDialogs::Shown& shown : std::as_const(program.dialogs.shown)) {
        if (shown.kind == QStringLiteral("message"))
            QCOMPARE(shown.icon, MessageIcon::Error);
    }
    QCOMPARE(program.form->PanelText(1), QString());
}

// A run that cannot even start abandons the operation under the error report, which clears the
// status the operation left.
void TestFailedRuns::clearsTheStatusAfterAnAbandonedOperation() {
    // A file in the tool's place that is no program cannot be started.
    m_program->folder.WriteFile("JavaLoader.exe", QByteArray(64, '\x01'));
    m_program->form->btSetTime->click();
    const QString report =
        ExpectedSystemError(193, "The file is not a program that can be run") + u'.';
    QCOMPARE(m_program->dialogs.shown, (QList<RecordingDialogs::Shown>{
                                           {"message", "Blumdrift", report, MessageIcon::Error}}));
    QCOMPARE(m_program->form->statusTexts, QStringList{"Setting BlackBerry Time..."});
    QCOMPARE(m_program->form->PanelText(1), QString());
}

QTEST_MAIN(TestFailedRuns)
#include "tst_FailedRuns.moc"
