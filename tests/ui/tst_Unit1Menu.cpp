/*
 * Checks the main window's menu bar on a form whose button handlers only record their own name,
 * the sender and the page in front. StartProgram makes ProgramTest build that recording form, and
 * Form() casts back to it. The tests compare menu captions and icons, check that each Tools item
 * calls its button's handler with the button as sender, and check F1, Exit, About and closing the
 * main window through the recording shell and dialogs.
 */
#include "support/ProgramTest.h"
#include "ui/controls/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Records which button handler ran, and with which sender, instead of running it.
class HandlerSpy : public RecordingForm {
public:
    using RecordingForm::RecordingForm;

    // Each override runs in place of the real handler, so no tool is started and only the call is
    // left to compare.
    void btSetTimeClick(QObject* sender) override { Record("btSetTimeClick", sender); }
    void btScreenShotClick(QObject* sender) override { Record("btScreenShotClick", sender); }
    void btGetEventLogClick(QObject* sender) override { Record("btGetEventLogClick", sender); }
    void btClearEventLogClick(QObject* sender) override { Record("btClearEventLogClick", sender); }
    void btRetrieveFilesClick(QObject* sender) override { Record("btRetrieveFilesClick", sender); }
    void btRemoveFileClick(QObject* sender) override { Record("btRemoveFileClick", sender); }
    void btLoadToDeviceClick(QObject* sender) override { Record("btLoadToDeviceClick", sender); }
    void btWipeAppsClick(QObject* sender) override { Record("btWipeAppsClick", sender); }
    void btWipeFileSysClick(QObject* sender) override { Record("btWipeFileSysClick", sender); }
    void btResetITPolicyClick(QObject* sender) override { Record("btResetITPolicyClick", sender); }

    QStringList calls;
    // Stays -1 until a handler runs, so a test can tell that no handler was called.
    int pageWhenCalled = -1;

private:
    // Builds entries such as "btSetTimeClick btSetTime" from the handler's name and the sender's
    // object name, and notes the page in front at that moment.
    void Record(const char* handler, QObject* sender) {
        calls << QString::fromLatin1(handler) + u' ' + sender->objectName();
        pageWhenCalled = PageControl->currentIndex();
    }
};

} // namespace

class TestUnit1Menu : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void listsEveryItem_data();
    void listsEveryItem();
    void toolsItemsRunTheirButtonsHandler_data();
    void toolsItemsRunTheirButtonsHandler();
    void f1OpensTheHelpFile();
    void exitEndsTheProgram();
    void aboutShowsOneWindow();
    void closingTheMainWindowEndsTheProgram();

private:
    // The form must be a HandlerSpy, because Form() uses a static_cast that is not checked.
    void StartProgram() override { m_program->StartPastQuery<HandlerSpy>(); }
    HandlerSpy& Form() { return static_cast<HandlerSpy&>(*m_program->form); }
};

// Captions are compared in menu order with '&' removed, and each separator is written as "-".
void TestUnit1Menu::listsEveryItem_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "File" << QStringList{"Exit"};
    QTest::newRow("Tools") << "Tools" << QStringList{"Set Time",
                                                     "Take Screenshot",
                                                     "Retrieve Event Log",
                                                     "Clear Event Log",
                                                     "-",
                                                     "Retrieve File Listing",
                                                     "Remove File from Device",
                                                     "Load File to Device",
                                                     "-",
                                                     "Wipe Device Applications",
                                                     "Wipe Device File System",
                                                     "Reset IT Poilicy"};
    QTest::newRow("Help") << "Help" << QStringList{"Help", "About"};
}

void TestUnit1Menu::listsEveryItem() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QMenu* found = nullptr;
    // Compares each top-level caption with '&' removed; if none matches, found stays null and the
    // QVERIFY below fails.
    for (QAction* top : Form().menuBar()->actions()) {
        if (QString(top->text()).remove(u'&') == menu)
            found = top->menu();
    }
    QVERIFY(found);
    QStringList captions;
    for (QAction* item : found->actions()) {
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text().remove(u'&'));
        // Every item has an icon and no separator has one.
        QCOMPARE(item->icon().isNull(), item->isSeparator());
    }
    QCOMPARE(captions, items);
}

// Rows are keyed by the actions' object names as they stand. Only Retrieve File Listing expects
// page 1 when its handler runs, so that item brings the files page to the front first, and every
// other item leaves page 0 in front.
void TestUnit1Menu::toolsItemsRunTheirButtonsHandler_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("page");
    QTest::newRow("SetTime1") << "SetTime1"
                              << "btSetTimeClick btSetTime" << 0;
    QTest::newRow("akeScreenshot1") << "akeScreenshot1"
                                    << "btScreenShotClick btScreenShot" << 0;
    QTest::newRow("RetrieveEventLog1") << "RetrieveEventLog1"
                                       << "btGetEventLogClick btGetEventLog" << 0;
    QTest::newRow("ClearEventLog1") << "ClearEventLog1"
                                    << "btClearEventLogClick btClearEventLog" << 0;
    QTest::newRow("RetrieveFileListing1") << "RetrieveFileListing1"
                                          << "btRetrieveFilesClick btRetrieveFiles" << 1;
    QTest::newRow("RemoveFilefromDevice1") << "RemoveFilefromDevice1"
                                           << "btRemoveFileClick btRemoveFile" << 0;
    QTest::newRow("LoadFiletoDevice1") << "LoadFiletoDevice1"
                                       << "btLoadToDeviceClick btLoadToDevice" << 0;
    QTest::newRow("WipeDeviceApplications1") << "WipeDeviceApplications1"
                                             << "btWipeAppsClick btWipeApps" << 0;
    QTest::newRow("WipeDeviceFileSystem1") << "WipeDeviceFileSystem1"
                                           << "btWipeFileSysClick btWipeFileSys" << 0;
    QTest::newRow("ResetITPoilicy1") << "ResetITPoilicy1"
                                     << "btResetITPolicyClick btResetITPolicy" << 0;
}

void TestUnit1Menu::toolsItemsRunTheirButtonsHandler() {
    QFETCH(QString, item);
    QFETCH(QString, call);
    QFETCH(int, page);
    // Triggers the action itself, not a menu click, so the action's own wiring is what gets
    // tested.
    Form().findChild<QAction*>(item)->trigger();
    QCOMPARE(Form().calls, QStringList{call});
    // The page is the one recorded when the handler was called, not the page in front afterwards.
    QCOMPARE(Form().pageWhenCalled, page);
}

void TestUnit1Menu::f1OpensTheHelpFile() {
    // F1 is pressed while focus is on a button, so the shortcut must work from anywhere in the
    // window. It opens Blumdrift.chm through the shell with an empty second argument, and no
    // dialog is shown.
    QCOMPARE(Form().Help2->shortcut(), QKeySequence(Qt::Key_F1));
    Form().activateWindow();
    QTest::keyClick(Form().btSetTime, Qt::Key_F1);
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"Blumdrift.chm", ""}}));
    QCOMPARE(m_program->dialogs.shown, QList<RecordingDialogs::Shown>());
}

void TestUnit1Menu::exitEndsTheProgram() {
    // Checked beforehand, so the assertion after the trigger proves that Exit caused the end
    // request.
    QVERIFY(!Form().EndRequested());
    Form().Exit1->trigger();
    QVERIFY(Form().EndRequested());
    QCOMPARE(m_program->dialogs.shown, QList<RecordingDialogs::Shown>());
}

// The second trigger must reuse the open About window rather than create another, so only one
// visible top-level widget has that object name.
void TestUnit1Menu::aboutShowsOneWindow() {
    Form().About1->trigger();
    Form().About1->trigger();
    QVERIFY(m_program->about.isVisible());
    int aboutWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        aboutWindows += window->isVisible() && window->objectName() == QStringLiteral("FormAbout");
    QCOMPARE(aboutWindows, 1);
}

void TestUnit1Menu::closingTheMainWindowEndsTheProgram() {
    // Closing the main window requests the end even while About is open; About is then closed on
    // its own and ends up hidden.
    Form().About1->trigger();
    Form().close();
    QVERIFY(Form().EndRequested());
    m_program->about.close();
    QVERIFY(m_program->about.isHidden());
}

QTEST_MAIN(TestUnit1Menu)
#include "tst_Unit1Menu.moc"
