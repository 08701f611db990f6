// The destructive operations on the recording window: each runs only after its exact word.
#include "operations/ConfirmedOperations.h"
#include "support/WindowlessTest.h"

#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

// The confirmation words the three operations demand. The rows below alter them by case, add
// blanks or swap them between operations, to check that only the exact word lets an operation run.
const QString Apps = "PbxnYjjtvqJllm";
const QString FileSystem = "LzecQqqlQqxqpq";
const QString Policy = "EfggpJBUdmrwz";

// Maps a row's operation name to its ConfirmedOperation. Any name other than the first two, a
// mistyped one included, selects ResetItPolicy.
const ConfirmedOperation& Operation(const QString& name) {
    if (name == QStringLiteral("wipe apps"))
        return WipeApplications;
    if (name == QStringLiteral("wipe file system"))
        return WipeFileSystem;
    return ResetItPolicy;
}

} // namespace

class TestConfirmedOperations : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void runsOnlyAfterTheExactWord_data();
    void runsOnlyAfterTheExactWord();
    void asksWithTheWordInThePrompt_data();
    void asksWithTheWordInThePrompt();
};

void TestConfirmedOperations::runsOnlyAfterTheExactWord_data() {
    QTest::addColumn<QString>("operation");
    // std::nullopt is a cancelled text dialog, while an empty QString is an answer with nothing
    // typed. Both rows expect a refusal.
    QTest::addColumn<std::optional<QString>>("typed");
    // An empty command marks a row where the operation must be refused, and the test body branches
    // on that.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("status");
    // Builds one row. The operation is found through Operation(), and command lists the arguments
    // the tool must receive after "-u -w".
    const auto row = [](const char* name, const char* operation, std::optional<QString> typed,
                        QStringList command, QString status) {
        QTest::newRow(name) << QString::fromLatin1(operation) << typed << command << status;
    };
    row("wipe apps", "wipe apps", Apps, {"wipe", "-a"}, "Wiping Applications from Device...");
    row("wipe file system", "wipe file system", FileSystem, {"wipe", "-f"},
        "Wiping Device File System...");
    row("reset policy", "reset policy", Policy, {"resettofactory"}, "Resetting IT Policy...");
    // Every row from here expects a refusal, even where the word differs only by case or by one
    // surrounding blank.
    row("small letters", "wipe apps", Apps.toLower(), {}, {});
    row("capitals", "wipe apps", Apps.toUpper(), {}, {});
    row("leading blank", "wipe apps", " " + Apps, {}, {});
    row("trailing blank", "wipe apps", Apps + " ", {}, {});
    row("another operation's word", "wipe apps", FileSystem, {}, {});
    row("empty", "reset policy", QString(), {}, {});
    row("cancelled", "wipe file system", std::nullopt, {}, {});
}

void TestConfirmedOperations::runsOnlyAfterTheExactWord() {
    QFETCH(QString, operation);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QStringList, command);
    QFETCH(QString, status);
    WindowlessProgram& program = *m_program;
    // Queues the dialog's answer. The check on answeredTexts then proves that exactly one prompt
    // used it.
    program.dialogs.QueueText(typed);
    RunConfirmedOperation(program.Context(), Operation(operation));

    QCOMPARE(program.dialogs.answeredTexts, QList<std::optional<QString>>{typed});
    if (command.isEmpty()) {
        // shown[0] is the prompt, so mid(1) requires the error message to be the only dialog after
        // it. Neither the tool nor the status bar may be reached.
        QCOMPARE(
            program.dialogs.shown.mid(1),
            (QList<Shown>{{"message", "Error", "Incorrect confirmation word or operation aborted",
                           MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}}));
        QVERIFY(program.folder.Received().isEmpty());
        QVERIFY(program.window.statusTexts.isEmpty());
        return;
    }
    // On success only the prompt was shown. The tool received "-u -w" and the command once, and
    // the status text was shown and then cleared with an empty string.
    QCOMPARE(program.dialogs.shown.size(), 1);
    const QList<QStringList> received{QStringList{"-u", "-w"} + command};
    QCOMPARE(program.folder.Received(), received);
    QCOMPARE(program.window.statusTexts, (QStringList{status, QString()}));
}

void TestConfirmedOperations::asksWithTheWordInThePrompt_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("prompt");
    // Each prompt quotes the word and states that it is case sensitive. The reset-policy prompt
    // ends differently from the two wipes.
    QTest::newRow("wipe apps") << "wipe apps"
                               << "Please enter \"" + Apps +
                                      "\" (Case Sensitive) to continue with Wiping Apps:";
    QTest::newRow("wipe file system")
        << "wipe file system"
        << "Please enter \"" + FileSystem +
               "\" (Case Sensitive) to continue with Wiping File System:";
    QTest::newRow("reset policy") << "reset policy"
                                  << "Please enter \"" + Policy +
                                         "\" (Case Sensitive) to Reset IT Policy:";
}

void TestConfirmedOperations::asksWithTheWordInThePrompt() {
    QFETCH(QString, operation);
    QFETCH(QString, prompt);
    // Only the first shown dialog, the prompt, is checked.
    RunConfirmedOperation(m_program->Context(), Operation(operation));
    QCOMPARE(m_program->dialogs.shown.first(),
             (Shown{"text", "Validate Action", prompt, MessageIcon::None, TextEcho::Normal}));
}

QTEST_GUILESS_MAIN(TestConfirmedOperations)
#include "tst_ConfirmedOperations.moc"
