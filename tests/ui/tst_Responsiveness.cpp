// While the tool runs, the window keeps painting and its thread keeps answering, so that neither
// the user nor the system takes it for hung; input to it stays dropped, and closing it waits for
// the operation.
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"
#include "ui/controls/PanelStatusBar.h"
#include "ui/controls/StringGrid.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_WIN
#include <atomic>
#include <thread>

#include <qt_windows.h>
#endif

namespace {

const QString SettingTime = QStringLiteral("Setting BlackBerry Time...");

QJsonObject SlowRun(QJsonObject knobs = {}) {
    knobs.insert("hangSeconds", 1.5);
    return knobs;
}

// Counts the paints of a widget, with the status text each one showed.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& widget, TForm1& form) : m_form(form) { widget.installEventFilter(this); }

    QStringList statusTexts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            statusTexts << m_form.PanelText(1);
        return false;
    }

private:
    TForm1& m_form;
};

} // namespace

class TestResponsiveness : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void paintsAndAnswersWhileTheToolRuns();
    void dropsAShortcutPressedDuringARun();
    void closesOnlyOnceTheOperationHasEnded();
};

// A timer of the main thread fires during the run and the status panel it asks to repaint is
// painted then, with the operation's text; on Windows, the thread answers a message another
// thread sends it, as the system's check for a hung window does.
void TestResponsiveness::paintsAndAnswersWhileTheToolRuns() {
    TForm1& form = *m_program->form;
    QWidget& panel = *form.StatusBar1->Panel(1);
    PaintWatch paints(panel, form);
    QStringList atTimer;
#ifdef Q_OS_WIN
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    QVERIFY(window);
    std::atomic<bool> answered = false;
    std::thread system;
#endif
    QTimer::singleShot(300, [&] {
        atTimer << form.PanelText(1);
        paints.statusTexts.clear();
        panel.update();
#ifdef Q_OS_WIN
        system = std::thread([&] {
            DWORD_PTR result = 0;
            answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
        });
#endif
    });
    m_program->folder.WriteFaults("settime", SlowRun());
    form.btSetTime->click();

    QCOMPARE(atTimer, QStringList{SettingTime});
    QVERIFY(!paints.statusTexts.isEmpty());
    QCOMPARE(paints.statusTexts.first(), SettingTime);
    QCOMPARE(m_program->dialogs.busyChanges, (QList<bool>{true, false}));
#ifdef Q_OS_WIN
    system.join();
    DestroyWindow(window);
    QVERIFY(answered);
#endif
}

// F1 pressed while the tool runs is dropped like a click, not kept to open the help afterwards;
// pressed when nothing runs, it opens the help.
void TestResponsiveness::dropsAShortcutPressedDuringARun() {
    TForm1& form = *m_program->form;
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTimer::singleShot(300, [&] { QTest::keyClick(form.windowHandle(), Qt::Key_F1); });
    m_program->folder.WriteFaults("settime", SlowRun());
    form.btSetTime->click();
    QCoreApplication::processEvents();
    QCOMPARE(m_program->shell.launched, QList<QStringList>());

    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"Blumdrift.chm", QString()}}));
}

// The window stays while a removal whose save fails goes on, its message is shown, and then it
// closes.
void TestResponsiveness::closesOnlyOnceTheOperationHasEnded() {
    TForm1& form = *m_program->form;
    m_program->folder.WriteState(ModulesState({"alpha"}));
    form.btRetrieveFiles->click();
    form.strgrdFileList->SetRow(1);
    bool visibleAfterClose = false;
    QTimer::singleShot(300, [&] {
        form.close();
        visibleAfterClose = form.isVisible();
    });
    m_program->folder.WriteFaults("save", SlowRun({{"exitStatus", 1}}));
    form.btRemoveFile->click();

    QVERIFY(visibleAfterClose);
    QCOMPARE(m_program->dialogs.MessageTexts(),
             QStringList{NotRemovedWithoutCopyText(
                 "alpha", QStringLiteral("JavaLoader.exe failed with status 1."))});
    QVERIFY(!form.isVisible());
    QVERIFY(form.EndRequested());
    QCOMPARE(form.ExitStatus(), 0);
}

QTEST_MAIN(TestResponsiveness)
#include "tst_Responsiveness.moc"
