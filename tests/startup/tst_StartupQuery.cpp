#include "startup/DeviceQuery.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

const QString Label = QStringLiteral("OS Version:        "); // 19 characters
const QString Failed = QStringLiteral("Could Not Retrieve OS Ver.");
const QString NoAnswer =
    QStringLiteral("Password Incorrect or Phone not connected. Please Restart Program.");

QJsonObject DeviceInfoLines(const QStringList& lines) {
    return {{"faults", QJsonObject{{"deviceInfoLines", QJsonArray::fromStringList(lines)}}}};
}

} // namespace

class TestStartupQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void asksForThePasswordOnceAtCreation_data();
    void asksForThePasswordOnceAtCreation();
    void showsTheOsVersion_data();
    void showsTheOsVersion();
    void endsWhenNoDeviceAnswers_data();
    void endsWhenNoDeviceAnswers();
    void endsAfterReportingAGarbledAnswer_data();
    void endsAfterReportingAGarbledAnswer();
    void endsWhenTheToolIsMissing();
    void queriesOnlyOnce();

private:
    void VerifyEndedWith(const QList<Shown>& shown, const QString& panelText);

    std::optional<ProgramFixture<TForm1>> m_program;
};

void TestStartupQuery::init() {
    m_program.emplace();
}

void TestStartupQuery::cleanup() {
    m_program.reset();
}

void TestStartupQuery::VerifyEndedWith(const QList<Shown>& shown, const QString& panelText) {
    QCOMPARE(m_program->dialogs.shown.mid(1), shown);
    QCOMPARE(m_program->form->PanelText(0), panelText);
    QVERIFY(m_program->form->EndRequested());
    QCOMPARE(m_program->form->ExitStatus(), StartupFailureStatus);
    QVERIFY(!m_program->form->isEnabled());
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
}

void TestStartupQuery::asksForThePasswordOnceAtCreation_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("received");
    QTest::newRow("typed") << std::optional<QString>("se cret \"x\"")
                           << QStringList{"-u", MaskedPassword, "deviceinfo"};
    QTest::newRow("empty") << std::optional<QString>("") << QStringList{"-u", "-w", "deviceinfo"};
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList{"-u", "-w", "deviceinfo"};
}

void TestStartupQuery::asksForThePasswordOnceAtCreation() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, received);
    m_program->folder.WriteState({{"password", answer.value_or(QString())}});
    m_program->Start(answer);
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"text", "Enter Password",
                            "Please enter your device password  (Leave blank if none):",
                            MessageIcon::None, TextEcho::Password}}));
    QCOMPARE(m_program->form->Session().DevicePassword, answer.value_or(QString()));
    QCOMPARE(m_program->folder.Received(), QList<QStringList>{received});
    QCOMPARE(m_program->form->PanelText(0), QStringLiteral("OS Version: 4.5.1.18"));
}

void TestStartupQuery::showsTheOsVersion_data() {
    QTest::addColumn<QString>("fourthLine");
    QTest::addColumn<QString>("panel");
    QTest::newRow("4050112") << Label + "4050112"
                             << "OS Version: 4.5.1.18";
    QTest::newRow("40201ab, lower case") << Label + "40201ab"
                                         << "OS Version: 4.2.1.171";
    QTest::newRow("25 characters") << Label + "405011"
                                   << "OS Version: 4.5.1.1";
    QTest::newRow("more after the field") << Label + "4050112 (build 9)"
                                          << "OS Version: 4.5.1.18";
}

void TestStartupQuery::showsTheOsVersion() {
    QFETCH(QString, fourthLine);
    QFETCH(QString, panel);
    m_program->folder.WriteState(
        DeviceInfoLines({"Device", "PIN", "Platform", fourthLine, "later"}));
    TForm1& form = m_program->Start();
    QCOMPARE(form.PanelText(0), panel);
    QVERIFY(form.isEnabled());
    QVERIFY(!form.EndRequested());
    QCOMPARE(form.FirstActivation, false);
    QCOMPARE(m_program->dialogs.shown.size(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
}

void TestStartupQuery::endsWhenNoDeviceAnswers_data() {
    QTest::addColumn<QJsonObject>("state");
    QTest::newRow("wrong password") << QJsonObject{{"password", "other"}};
    QTest::newRow("device detached") << QJsonObject{{"attached", false}};
    QTest::newRow("three lines") << DeviceInfoLines({"a", "b", "c"});
    QTest::newRow("empty fourth line") << DeviceInfoLines({"a", "b", "c", "", Label + "4050112"});
    QTest::newRow("empty answer") << QJsonObject{{"faults", QJsonObject{{"rawStdout", ""}}}};
}

void TestStartupQuery::endsWhenNoDeviceAnswers() {
    QFETCH(QJsonObject, state);
    m_program->folder.WriteState(state);
    // A capture left from an earlier run must not be taken for this run's answer.
    m_program->folder.WriteFile(QStringLiteral("dvinfo.tmp"),
                                "a\nb\nc\nOS Version:        4050112\n");
    m_program->Start();
    VerifyEndedWith({{"message", "Error", NoAnswer, MessageIcon::Error, TextEcho::Normal,
                      MessageOwner::Screen}},
                    Failed);
    QCOMPARE(m_program->form->FirstActivation, true);
}

void TestStartupQuery::endsAfterReportingAGarbledAnswer_data() {
    QTest::addColumn<QString>("fourthLine");
    QTest::addColumn<QString>("report");
    QTest::newRow("blanks only") << QString(30, u' ') << "'$ ' is not a valid integer value.";
    QTest::newRow("too short") << "short"
                               << "'$' is not a valid integer value.";
    QTest::newRow("not hexadecimal") << Label + "4x50112"
                                     << "'$x5' is not a valid integer value.";
}

void TestStartupQuery::endsAfterReportingAGarbledAnswer() {
    QFETCH(QString, fourthLine);
    QFETCH(QString, report);
    m_program->folder.WriteState(DeviceInfoLines({"a", "b", "c", fourthLine}));
    m_program->Start();
    VerifyEndedWith({{"message", "Blumdrift", report, MessageIcon::Error}}, Failed);
}

void TestStartupQuery::endsWhenTheToolIsMissing() {
    QVERIFY(QFile::remove(QStringLiteral("JavaLoader.exe")));
    m_program->Start();
    VerifyEndedWith({{"message", "Error",
                      "Could not run JavaLoader.exe - File does not exist. Program will close",
                      MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}},
                    QStringLiteral("Retrieving OS Version..."));
}

void TestStartupQuery::queriesOnlyOnce() {
    TForm1& form = m_program->Start();
    QCOMPARE(m_program->folder.Received().size(), 1);
    form.hide();
    form.show();
    QCoreApplication::processEvents();
    form.FormActivate(&form);
    QCOMPARE(m_program->folder.Received().size(), 1);
    QCOMPARE(form.PanelText(0), QStringLiteral("OS Version: 4.5.1.18"));
}

QTEST_MAIN(TestStartupQuery)
#include "tst_StartupQuery.moc"
