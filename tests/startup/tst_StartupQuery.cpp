// The start-up as the main window runs it: the password prompt at creation, the device query at
// the first show, and what the window itself does around it: disabled while the query runs, ended
// when it fails, never querying again. The query's own cases are in tst_DeviceQuery.
#include "startup/DeviceQuery.h"
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"

#include <QJsonObject>
#include <QTest>

using Shown = RecordingDialogs::Shown;

class TestStartupQuery : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void asksForThePasswordAtCreationAndQueriesWhenShown();
    void endsDisabledWhenNoDeviceAnswers();
    void queriesOnlyOnce();

private:
    // Each test starts the program itself.
    void StartProgram() override {}
    // Hides and shows the window, then activates it, as the user may.
    void ActivateAgain(TForm1& form);
};

void TestStartupQuery::ActivateAgain(TForm1& form) {
    form.hide();
    form.show();
    QCoreApplication::processEvents();
    form.activateWindow();
    QCoreApplication::processEvents();
}

void TestStartupQuery::asksForThePasswordAtCreationAndQueriesWhenShown() {
    const QString password = QStringLiteral("se cret \"x\"");
    m_program->folder.WriteState({{"password", password}});
    TForm1& form = m_program->Start(password);
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"text", "Enter Password",
                            "Please enter your device password  (Leave blank if none):",
                            MessageIcon::None, TextEcho::Password}}));
    QCOMPARE(form.Session().DevicePassword, password);
    QCOMPARE(m_program->folder.Received(),
             (QList<QStringList>{{"-u", MaskedPassword, "deviceinfo"}}));
    QCOMPARE(form.PanelText(0), DefaultOsVersionPanel);
    QVERIFY(form.isEnabled());
    QVERIFY(!form.EndRequested());
    QCOMPARE(form.FirstActivation, false);
}

// The window is disabled while the query runs and says why it ends, and stays so: a disabled
// window takes no activation, so the failed query is never run again.
void TestStartupQuery::endsDisabledWhenNoDeviceAnswers() {
    m_program->folder.WriteState({{"password", "other"}});
    QList<bool> enabledWhileTold;
    QStringList panelWhileTold;
    m_program->dialogs.whileShown = [&] {
        enabledWhileTold << m_program->form->isEnabled();
        panelWhileTold << m_program->form->PanelText(0);
    };
    TForm1& form = m_program->Start();
    QCOMPARE(m_program->dialogs.MessageTexts(),
             QStringList{"Password Incorrect or Phone not connected. Please Restart Program."});
    QCOMPARE(enabledWhileTold, QList<bool>{false});
    QCOMPARE(panelWhileTold, QStringList{"Retrieving OS Version..."});
    QCOMPARE(form.PanelText(0), QStringLiteral("Could Not Retrieve OS Ver."));
    QVERIFY(!form.isEnabled());
    QVERIFY(form.EndRequested());
    QCOMPARE(form.ExitStatus(), StartupFailureStatus);
    QCOMPARE(form.FirstActivation, true);

    ActivateAgain(form);
    QCOMPARE(m_program->folder.Received().size(), 1);
    QCOMPARE(m_program->dialogs.MessageTexts().size(), 1);
}

void TestStartupQuery::queriesOnlyOnce() {
    TForm1& form = m_program->Start();
    QCOMPARE(m_program->folder.Received().size(), 1);
    ActivateAgain(form);
    form.FormActivate(&form);
    QCOMPARE(m_program->folder.Received().size(), 1);
    QCOMPARE(form.PanelText(0), DefaultOsVersionPanel);
}

QTEST_MAIN(TestStartupQuery)
#include "tst_StartupQuery.moc"
