// Every operation says when its tool run failed; one whose result the device keeps to itself
// first says what was not done, or, when the tool was cut off by a crash or a stop at the wait
// mark, what may have been left partly done. A run that succeeds stays silent.
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"
#include "support/SystemErrorText.h"
#include "ui/controls/StringGrid.h"

#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using Shown = RecordingDialogs::Shown;

namespace {

// The error line a failing run writes to standard error; expected texts append it after
// "JavaLoader.exe failed: " without the newline FailureStatus adds, so the box is expected to drop
// it.
const QString ClockLocked = QStringLiteral("Error: device clock is locked");

// Fault for the named command: the run ends with status 1 and writes ClockLocked on standard
// error. Rows built with it expect the "was not done" wording plus the failure text.
QJsonObject FailureStatus(const QString& command) {
    return {{"command", command}, {"exitStatus", 1}, {"standardError", ClockLocked + "\n"}};
}

// Fault that makes the named command's run crash; rows built with it expect the "partly" wording
// followed by CrashedText.
QJsonObject Crash(const QString& command) {
    return {{"command", command}, {"crash", true}};
}

// Fault that keeps the named command running for 60 seconds, well past the 3 s passed to Restart
// in the stopped rows, so the run is still going when the queued stop answer ends it.
QJsonObject Hang(const QString& command) {
    return {{"command", command}, {"hangSeconds", 60}};
}

} // namespace

// Two data-driven checks: a run that starts and then fails, crashes or is stopped, and a tool that
// exists but cannot be started.
class TestFailedRuns : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void saysWhatWasNotDone_data();
    void saysWhatWasNotDone();
    void saysWhatWasNotDoneWhenTheToolCannotStart_data();
    void saysWhatWasNotDoneWhenTheToolCannotStart();

private:
    // Lists the module alpha and selects it, and queues the answer the operation asks for before
    // it runs: "yes", a confirmation word, "file" (the module file, whose path it returns) or
    // nothing.
    QString Prepare(const QString& answer);
};

// Writes a state holding only alpha, lists it through the button and selects its row (row 0 is the
// heading). It writes game.cod so a load has a real file to offer, and queues the answer the
// operation will ask for.
QString TestFailedRuns::Prepare(const QString& answer) {
    ProgramFixture& program = *m_program;
    program.folder.WriteState(ModulesState({"alpha"}));
    // The listing must run before SetRow, or row 1 would not exist to be selected.
    program.form->btRetrieveFiles->click();
    program.form->strgrdFileList->SetRow(1);
    // Messages show the path with native separators; callers put this value in place of %1 in the
    // expected text.
    QString module = QDir::toNativeSeparators(program.folder.FilePath("game.cod"));
    program.folder.WriteFile("game.cod", "a module");
    // An empty answer queues nothing, for operations that ask no question.
    if (answer == QStringLiteral("yes"))
        program.dialogs.QueueYesNo(true);
    else if (answer == QStringLiteral("file"))
        program.dialogs.QueueFile(module);
    else if (!answer.isEmpty())
        program.dialogs.QueueText(answer);
    // Drops whatever the listing showed, so the checks see only the dialogs of the operation under
    // test.
    program.dialogs.shown.clear();
    return module;
}

void TestFailedRuns::saysWhatWasNotDone_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer"); // as Prepare takes it
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<bool>("stopped");    // the run is stopped at the wait mark
    QTest::addColumn<QString>("message"); // empty: the run succeeds and nothing is said
    // The form every started-but-failed row expects, for example "JavaLoader.exe failed: Error:
    // device clock is locked".
    const QString failed = QStringLiteral("JavaLoader.exe failed: ") + ClockLocked;
    // A crash or a stop leaves the device in an unknown state, so these rows say what may be
    // partly done instead of what was not done.
    const QString partlyWiped =
        QStringLiteral("The applications may have been left partly wiped. ");
    const QString partlyRemoved = QStringLiteral("alpha may have been left partly removed from "
                                                 "the device; its copy was saved to the PC. ");
    QTest::newRow("set time") << "btSetTime" << QString() << FailureStatus("settime") << false
                              << "The device clock was not set. " + failed;
    // An empty fault object lets the run succeed; the empty message means no box may appear.
    QTest::newRow("set time succeeds")
        << "btSetTime" << QString() << QJsonObject() << false << QString();
    QTest::newRow("clear event log") << "btClearEventLog"
                                     << "yes" << FailureStatus("clearlog") << false
                                     << "The event log was not cleared. " + failed;
    QTest::newRow("wipe applications, crashed")
        << "btWipeApps"
        << "PbxnYjjtvqJllm" << Crash("wipe") << false << partlyWiped + CrashedText;
    QTest::newRow("wipe applications, stopped")
        << "btWipeApps"
        << "PbxnYjjtvqJllm" << Hang("wipe") << true << partlyWiped + StoppedText;
    QTest::newRow("wipe file system") << "btWipeFileSys"
                                      << "LzecQqqlQqxqpq" << FailureStatus("wipe") << false
                                      << "The device's file system was not wiped. " + failed;
    QTest::newRow("reset IT policy")
        << "btResetITPolicy"
        << "EfggpJBUdmrwz" << FailureStatus("resettofactory") << false
        << "The IT policy was not reset to factory defaults. " + failed;
    // %1 stands for the module path Prepare returns and is filled in by the test.
    QTest::newRow("load") << "btLoadToDevice"
                          << "file" << FailureStatus("load") << false
                          << "%1 was not loaded onto the device. " + failed;
    // Only the erase fails here, so the save has already put the copy on the PC and the message
    // says so.
    QTest::newRow("erase step of a removal")
        << "btRemoveFile" << QString() << FailureStatus("erase") << false
        << "alpha was not removed from the device; its copy was saved to the PC. " + failed;
    QTest::newRow("erase step of a removal, crashed")
        << "btRemoveFile" << QString() << Crash("erase") << false << partlyRemoved + CrashedText;
    QTest::newRow("erase step of a removal, stopped")
        << "btRemoveFile" << QString() << Hang("erase") << true << partlyRemoved + StoppedText;
}

void TestFailedRuns::saysWhatWasNotDone() {
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QJsonObject, faults);
    QFETCH(bool, stopped);
    QFETCH(QString, message);
    // The restart and the queued stop answer come before Prepare, so the listing and the answer
    // Prepare sets up belong to the restarted program.
    if (stopped) {
        Restart(QString(), 3s);
        m_program->dialogs.QueueStopAnswer(true);
    }
    ProgramFixture& program = *m_program;
    const QString module = Prepare(answer);
    // Faults are written only after Prepare, so the listing Prepare runs is not affected by them.
    program.folder.WriteFaults(QString(), faults);
    // Counts runs up to now, Prepare's listing included, so the check after the click shows the
    // operation reached the tool even in the row that succeeds.
    const qsizetype runsBefore = program.folder.Received().size();

    program.form->findChild<QPushButton*>(button)->click();

    QVERIFY(program.folder.Received().size() > runsBefore);
    // No box at all when the run succeeds; otherwise exactly one, with %1 replaced by the module
    // path.
    const QStringList expected =
        message.isEmpty() ? QStringList() : QStringList{QString(message).replace("%1", module)};
    QCOMPARE(program.dialogs.MessageTexts(), expected);
    // Questions and file choosers are skipped; every message box shown must carry the error icon.
    for (const Shown& shown : std::as_const(program.dialogs.shown)) {
        if (shown.kind == QStringLiteral("message"))
            QCOMPARE(shown.icon, MessageIcon::Error);
    }
    // Whatever the outcome, the operation clears the status panel before it returns.
    QCOMPARE(program.form->PanelText(1), QString());
}

void TestFailedRuns::saysWhatWasNotDoneWhenTheToolCannotStart_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer"); // as Prepare takes it
    QTest::addColumn<QStringList>("messages");
    // The text a box is expected to carry when the tool file cannot be run, appended to each
    // operation's own sentence.
    const QString cannot = ExpectedStartFailure(StartFailure::NotExecutable);
    QTest::newRow("set time") << "btSetTime" << QString()
                              << QStringList{"The device clock was not set. " + cannot};
    // Used where a listing follows the operation (retrieval, removal, load); the listing fails to
    // start too, so it adds a second box.
    const QString listing = ListNotUpdated + u' ' + cannot;
    QTest::newRow("screenshot") << "btScreenShot" << QString()
                                << QStringList{"No screenshot was taken. " + cannot};
    QTest::newRow("event log") << "btGetEventLog" << QString()
                               << QStringList{"The event log was not retrieved. " + cannot};
    QTest::newRow("clear event log")
        << "btClearEventLog"
        << "yes" << QStringList{"The event log was not cleared. " + cannot};
    QTest::newRow("listing") << "btRetrieveFiles" << QString() << QStringList{listing};
    // The save cannot start, so nothing is erased; the listing after it cannot start either.
    QTest::newRow("removal") << "btRemoveFile" << QString()
                             << QStringList{NotRemovedWithoutCopyText("alpha", cannot), listing};
    QTest::newRow("load") << "btLoadToDevice"
                          << "file"
                          << QStringList{"%1 was not loaded onto the device. " + cannot, listing};
    // Unlike the crashed and stopped rows above, nothing ran, so the wording is "were not wiped"
    // rather than "partly wiped".
    QTest::newRow("wipe applications")
        << "btWipeApps"
        << "PbxnYjjtvqJllm"
        << QStringList{"The applications were not wiped from the device. " + cannot};
    QTest::newRow("wipe file system")
        << "btWipeFileSys"
        << "LzecQqqlQqxqpq" << QStringList{"The device's file system was not wiped. " + cannot};
    QTest::newRow("reset IT policy")
        << "btResetITPolicy"
        << "EfggpJBUdmrwz"
        << QStringList{"The IT policy was not reset to factory defaults. " + cannot};
}

// The tool is there but may not be run: each operation says so in its own box and clears its
// status, and nothing reaches the device.
void TestFailedRuns::saysWhatWasNotDoneWhenTheToolCannotStart() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no permission to execute a file");
#endif
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    ProgramFixture& program = *m_program;
    const QString module = Prepare(answer);
    const qsizetype runsBefore = program.folder.Received().size();
    // Leaves the file readable and writable but with no execute bit; this comes after Prepare so
    // Prepare's own listing can still run.
    QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther));

    program.form->findChild<QPushButton*>(button)->click();

    // Each expected box has the title "Error", the error icon and %1 replaced by the module path,
    // in the order given by the row.
    QList<Shown> expected;
    for (const QString& message : std::as_const(messages))
        expected.append(
            {"message", "Error", QString(message).replace("%1", module), MessageIcon::Error});
    // Only message boxes are compared; the question or file chooser an operation opens first is
    // left out.
    QList<Shown> shown;
    for (const Shown& one : std::as_const(program.dialogs.shown)) {
        if (one.kind == QStringLiteral("message"))
            shown << one;
    }
    QCOMPARE(shown, expected);
    // An unchanged count means no run reached the device.
    QCOMPARE(program.folder.Received().size(), runsBefore);
    QCOMPARE(program.form->PanelText(1), QString());
}

QTEST_MAIN(TestFailedRuns)
#include "tst_FailedRuns.moc"
