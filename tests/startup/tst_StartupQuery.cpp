// The start-up as the main window runs it: the password prompt at creation, the device query at
// the first activation, and what the window shows and does after it. The query's cases are in
// tst_DeviceQuery.
#include "startup/DeviceQuery.h"
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

using Shown = RecordingDialogs::Shown;

class TestStartupQuery : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void asksForThePasswordOnceAtCreation();
    void showsTheOsVersionInAnEnabledWindow();
    void endsWhenNoDeviceAnswers();
    void endsWhenTheToolIsMissing();
    void queriesOnlyOnce();

private:
    // Each test starts the program itself.
    void StartProgram() override {}
    void VerifyEndedWith(const QList<Shown>& shown, const QString& panelText);
};

void TestStartupQuery::VerifyEndedWith(const QList<Shown>& shown, const QString& panelText) {
    QCOMPARE(m_program->dialogs.shown.mid(1), shown);
    QCOMPARE(m_program->form->PanelText(0), panelText);
    QVERIFY(m_program->form->EndRequested());
    QCOMPARE(m_program->form->ExitStatus(), StartupFailureStatus);
    QVERIFY(!m_program->form->isEnabled());
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
    QCOMPARE(m_program->form->FirstActivation, true);
}

void TestStartupQuery::asksForThePasswordOnceAtCreation() {
    const QString password = QStringLiteral("se cret \"x\"");
    m_program->folder.WriteState({{"password", password}});
    m_program->Start(password);
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"text", "Enter Password",
                            "Please enter your device password  (Leave blank if none):",
                            MessageIcon::None, TextEcho::Password}}));
    QCOMPARE(m_program->form->Session().DevicePassword, password);
    QCOMPARE(m_program->folder.Received(),
             (QList<QStringList>{{"-u", MaskedPassword, "deviceinfo"}}));
    QCOMPARE(m_program->form->PanelText(0), DefaultOsVersionPanel);
}

void TestStartupQuery::showsTheOsVersionInAnEnabledWindow() {
    TForm1& form = m_program->Start();
    QCOMPARE(form.PanelText(0), DefaultOsVersionPanel);
    QVERIFY(form.isEnabled());
    QVERIFY(!form.EndRequested());
    QCOMPARE(form.FirstActivation, false);
    QCOMPARE(m_program->dialogs.shown.size(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("dvinfo.tmp")));
}

void TestStartupQuery::endsWhenNoDeviceAnswers() {
    m_program->folder.WriteState({{"password", "other"}});
    m_program->Start();
    VerifyEndedWith(
        {{"message", "Error", "Password Incorrect or Phone not connected. Please Restart Program.",
          MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}},
        QStringLiteral("Could Not Retrieve OS Ver."));
}

void TestStartupQuery::endsWhenTheToolIsMissing() {
    QVERIFY(QFile::remove(QStringLiteral("JavaLoader.exe")));
    m_program->Start();
    VerifyEndedWith({{"message", "Error", MissingToolAtStartText, MessageIcon::Error,
                      TextEcho::Normal, MessageOwner::Screen}},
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
    QCOMPARE(form.PanelText(0), DefaultOsVersionPanel);
}

QTEST_MAIN(TestStartupQuery)
#include "tst_StartupQuery.moc"
