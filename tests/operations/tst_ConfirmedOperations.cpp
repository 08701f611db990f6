#include "support/StartedProgram.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

const QString Apps = "PbxnYjjtvqJllm";
const QString FileSystem = "LzecQqqlQqxqpq";
const QString Policy = "EfggpJBUdmrwz";

} // namespace

class TestConfirmedOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnlyAfterTheExactWord_data();
    void runsOnlyAfterTheExactWord();
    void asksWithTheWordInThePrompt_data();
    void asksWithTheWordInThePrompt();
};

void TestConfirmedOperations::runsOnlyAfterTheExactWord_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("status");
    const auto row = [](const char* name, const char* button, std::optional<QString> typed,
                        QStringList command, QString status) {
        QTest::newRow(name) << QString::fromLatin1(button) << typed << command << status;
    };
    row("wipe apps", "btWipeApps", Apps, {"wipe", "-a"}, "Wiping Applications from Device...");
    row("wipe file system", "btWipeFileSys", FileSystem, {"wipe", "-f"},
        "Wiping Device File System...");
    row("reset policy", "btResetITPolicy", Policy, {"resettofactory"}, "Resetting IT Policy...");
    row("small letters", "btWipeApps", Apps.toLower(), {}, {});
    row("capitals", "btWipeApps", Apps.toUpper(), {}, {});
    row("leading blank", "btWipeApps", " " + Apps, {}, {});
    row("trailing blank", "btWipeApps", Apps + " ", {}, {});
    row("another operation's word", "btWipeApps", FileSystem, {}, {});
    row("empty", "btResetITPolicy", QString(), {}, {});
    row("cancelled", "btWipeFileSys", std::nullopt, {}, {});
}

void TestConfirmedOperations::runsOnlyAfterTheExactWord() {
    QFETCH(QString, button);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QStringList, command);
    QFETCH(QString, status);
    StartedProgram program;
    program.dialogs.QueueText(typed);
    program.form->findChild<QPushButton*>(button)->click();

    QCOMPARE(program.dialogs.answeredTexts, QList<std::optional<QString>>{typed});
    if (command.isEmpty()) {
        QCOMPARE(
            program.dialogs.shown.mid(1),
            (QList<Shown>{{"message", "Error", "Incorrect confirmation word or operation aborted",
                           MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}}));
        QVERIFY(program.ReceivedSinceStart().isEmpty());
        QVERIFY(program.form->statusTexts.isEmpty());
        return;
    }
    QCOMPARE(program.dialogs.shown.size(), 1);
    const QList<QStringList> received{QStringList{"-u", "-w"} + command};
    QCOMPARE(program.ReceivedSinceStart(), received);
    QCOMPARE(program.form->statusTexts, (QStringList{status, QString()}));
}

void TestConfirmedOperations::asksWithTheWordInThePrompt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("wipe apps") << "btWipeApps"
                               << "Please enter \"" + Apps +
                                      "\" (Case Sensitive) to continue with Wiping Apps:";
    QTest::newRow("wipe file system")
        << "btWipeFileSys"
        << "Please enter \"" + FileSystem +
               "\" (Case Sensitive) to continue with Wiping File System:";
    QTest::newRow("reset policy") << "btResetITPolicy"
                                  << "Please enter \"" + Policy +
                                         "\" (Case Sensitive) to Reset IT Policy:";
}

void TestConfirmedOperations::asksWithTheWordInThePrompt() {
    QFETCH(QString, button);
    QFETCH(QString, prompt);
    StartedProgram program;
    program.form->findChild<QPushButton*>(button)->click();
    QCOMPARE(program.dialogs.shown.first(),
             (Shown{"text", "Validate Action", prompt, MessageIcon::None, TextEcho::Normal}));
}

QTEST_MAIN(TestConfirmedOperations)
#include "tst_ConfirmedOperations.moc"
