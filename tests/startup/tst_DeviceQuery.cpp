// The start-up's password prompt and device query, on the recording window.
#include "startup/DeviceQuery.h"
#include "support/ExpectedTexts.h"
#include "support/WindowlessTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <optional>

using namespace std::chrono_literals;
using Shown = RecordingDialogs::Shown;

namespace {

// The label fills 19 characters, so in these rows the OS field begins at the 20th character of the
// fourth line.
const QString Label = QStringLiteral("OS Version:        "); // 19 characters
const QString Failed = QStringLiteral("Could Not Retrieve OS Ver.");
const QString NoAnswer =
    QStringLiteral("Password Incorrect or Phone not connected. Please Restart Program.");

// Fault object that makes the simulated tool print these lines as its device-info answer.
QJsonObject DeviceInfoLines(const QStringList& lines) {
    return {{"deviceInfoLines", QJsonArray::fromStringList(lines)}};
}

} // namespace

class TestDeviceQuery : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void asksForThePasswordOnce_data();
    void asksForThePasswordOnce();
    void showsTheOsVersion_data();
    void showsTheOsVersion();
    void endsWhenNoDeviceAnswers_data();
    void endsWhenNoDeviceAnswers();
    void endsAfterReportingAGarbledAnswer_data();
    void endsAfterReportingAGarbledAnswer();
    void endsWhenTheToolIsMissing();
    void endsWhenTheQueryIsStopped();

private:
    // Checks the state after a failed start. The first dialog is always the password prompt, so
    // `shown` is compared from its second entry on. The panel must hold `panelText`, the window
    // must carry `StartupFailureStatus` and be disabled, and no `dvinfo.tmp` capture may be left
    // behind.
    void VerifyEndedWith(const QList<Shown>& shown, const QString& panelText);
};

void TestDeviceQuery::VerifyEndedWith(const QList<Shown>& shown, const QString& panelText) {
    QCOMPARE(m_program->dialogs.shown.mid(1), shown);
    QCOMPARE(m_program->window.osVersionPanel, panelText);
    QCOMPARE(m_program->window.endStatus, std::optional(StartupFailureStatus));
    QVERIFY(!m_program->window.enabled);
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
}

void TestDeviceQuery::asksForThePasswordOnce_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("received");
    // A typed answer reaches the tool as `MaskedPassword`, while an empty answer and a cancelled
    // prompt both reach it as "-w".
    QTest::newRow("typed") << std::optional<QString>("se cret \"x\"")
                           << QStringList{"-u", MaskedPassword, "deviceinfo"};
    QTest::newRow("empty") << std::optional<QString>("") << QStringList{"-u", "-w", "deviceinfo"};
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList{"-u", "-w", "deviceinfo"};
}

void TestDeviceQuery::asksForThePasswordOnce() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, received);
    // The simulated device expects the same password that is answered, so the query succeeds; a
    // cancelled prompt counts as an empty password.
    m_program->folder.WriteState({{"password", answer.value_or(QString())}});
    QVERIFY(m_program->Start(answer));
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"text", "Enter Password",
                            "Please enter your device password  (Leave blank if none):",
                            MessageIcon::None, TextEcho::Password}}));
    QCOMPARE(m_program->runner.Session().DevicePassword, answer.value_or(QString()));
    QCOMPARE(m_program->folder.Received(), QList<QStringList>{received});
    QCOMPARE(m_program->window.osVersionPanel, DefaultOsVersionPanel);
}

void TestDeviceQuery::showsTheOsVersion_data() {
    QTest::addColumn<QString>("fourthLine");
    QTest::addColumn<QString>("panel");
    QTest::newRow("4050112") << Label + "4050112"
                             << "OS Version: 4.5.1.18";
    QTest::newRow("40201ab, lower case") << Label + "40201ab"
                                         << "OS Version: 4.2.1.171";
    // The 25-character line ends after the second pair, so only "1" is left for the last part,
    // giving 4.5.1.1.
    QTest::newRow("25 characters") << Label + "405011"
                                   << "OS Version: 4.5.1.1";
    // Text after the seven field characters is ignored.
    QTest::newRow("more after the field") << Label + "4050112 (build 9)"
                                          << "OS Version: 4.5.1.18";
}

void TestDeviceQuery::showsTheOsVersion() {
    QFETCH(QString, fourthLine);
    QFETCH(QString, panel);
    m_program->folder.WriteFaults(
        QString(), DeviceInfoLines({"Device", "PIN", "Platform", fourthLine, "later"}));
    QVERIFY(m_program->Start());
    QCOMPARE(m_program->window.osVersionPanel, panel);
    QVERIFY(m_program->window.enabled);
    QCOMPARE(m_program->window.endStatus, std::nullopt);
    // Only the password prompt was shown; a successful query shows no further dialog.
    QCOMPARE(m_program->dialogs.shown.size(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
}

void TestDeviceQuery::endsWhenNoDeviceAnswers_data() {
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QJsonObject>("faults");
    QTest::newRow("wrong password") << QJsonObject{{"password", "other"}} << QJsonObject();
    QTest::newRow("device detached") << QJsonObject{{"attached", false}} << QJsonObject();
    QTest::newRow("three lines") << QJsonObject() << DeviceInfoLines({"a", "b", "c"});
    // Only the fourth line is read, so a good field on the fifth line does not save the run.
    QTest::newRow("empty fourth line")
        << QJsonObject() << DeviceInfoLines({"a", "b", "c", "", Label + "4050112"});
    // The tool writes nothing at all to standard output.
    QTest::newRow("empty answer") << QJsonObject() << QJsonObject{{"rawStdout", ""}};
}

void TestDeviceQuery::endsWhenNoDeviceAnswers() {
    QFETCH(QJsonObject, state);
    QFETCH(QJsonObject, faults);
    m_program->folder.WriteState(state);
    m_program->folder.WriteFaults(QString(), faults);
    // A capture left from an earlier run must not be taken for this run's answer.
    m_program->folder.WriteFile(QStringLiteral("dvinfo.tmp"),
                                "a\nb\nc\nOS Version:        4050112\n");
    // `Start` returns false when the start-up ends the program.
    QVERIFY(!m_program->Start());
    VerifyEndedWith({{"message", "Error", NoAnswer, MessageIcon::Error, TextEcho::Normal,
                      MessageOwner::Screen}},
                    Failed);
}

void TestDeviceQuery::endsAfterReportingAGarbledAnswer_data() {
    QTest::addColumn<QString>("fourthLine");
    QTest::addColumn<QString>("report");
    // Each report quotes the text that failed to convert, after a "$", as the expected strings
    // show. For example, the "x5" taken from "4x50112" is reported as '$x5'.
    QTest::newRow("blanks only") << QString(30, u' ') << "'$ ' is not a valid integer value.";
    QTest::newRow("too short") << "short"
                               << "'$' is not a valid integer value.";
    QTest::newRow("not hexadecimal") << Label + "4x50112"
                                     << "'$x5' is not a valid integer value.";
}

void TestDeviceQuery::endsAfterReportingAGarbledAnswer() {
    QFETCH(QString, fourthLine);
    QFETCH(QString, report);
    m_program->folder.WriteFaults(QString(), DeviceInfoLines({"a", "b", "c", fourthLine}));
    QVERIFY(!m_program->Start());
    // A garbled answer is reported in a box titled "Blumdrift" with no `MessageOwner` given. The
    // failure status and the failed panel text still follow it.
    VerifyEndedWith({{"message", "Blumdrift", report, MessageIcon::Error}}, Failed);
}

// The panel keeps what the window showed before the query.
void TestDeviceQuery::endsWhenTheToolIsMissing() {
    // Without the tool the query never runs. The panel is expected to stay empty, and the tool
    // receives no call at all.
    QVERIFY(QFile::remove(QStringLiteral("JavaLoader.exe")));
    QVERIFY(!m_program->Start());
    VerifyEndedWith({{"message", "Error", MissingToolAtStartText(m_program->gate.Path()),
                      MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}},
                    QString());
    QVERIFY(m_program->folder.Received().isEmpty());
}

// Whatever a query stopped at the wait mark wrote is no answer.
void TestDeviceQuery::endsWhenTheQueryIsStopped() {
    // The program is rebuilt with a one-second argument, and the tool is made to hang for 60
    // seconds on "deviceinfo". The queued stop answer of true then ends the query while it waits.
    m_program.emplace(1s);
    m_program->folder.WriteFaults("deviceinfo", {{"hangSeconds", 60}});
    m_program->dialogs.QueueStopAnswer(true);
    QVERIFY(!m_program->Start());
    // The second dialog must be the stop prompt. It is removed so that the remaining list is just
    // the error message.
    QCOMPARE(m_program->dialogs.shown.value(1).kind, QStringLiteral("stop"));
    m_program->dialogs.shown.removeAt(1);
    VerifyEndedWith({{"message", "Error", StoppedText, MessageIcon::Error, TextEcho::Normal,
                      MessageOwner::Screen}},
                    Failed);
}

QTEST_GUILESS_MAIN(TestDeviceQuery)
#include "tst_DeviceQuery.moc"
