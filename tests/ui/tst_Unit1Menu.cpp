#include "support/ProgramFixture.h"
#include "ui/controls/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace {

// Records which button handler ran, and with which sender, instead of running it.
class HandlerSpy : public TForm1 {
public:
    using TForm1::TForm1;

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
    int pageWhenCalled = -1;

private:
    void Record(const char* handler, QObject* sender) {
        calls << QString::fromLatin1(handler) + u' ' + sender->objectName();
        pageWhenCalled = PageControl->currentIndex();
    }
};

} // namespace

class TestUnit1Menu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listsEveryItem_data();
    void listsEveryItem();
    void toolsItemsRunTheirButtonsHandler_data();
    void toolsItemsRunTheirButtonsHandler();
    void f1OpensTheHelpFile();
    void exitEndsTheProgram();
    void aboutShowsOneWindow();
    void closingTheMainWindowEndsTheProgram();

private:
    std::optional<ProgramFixture<HandlerSpy>> m_program;
    HandlerSpy* m_form = nullptr;
};

void TestUnit1Menu::init() {
    m_program.emplace();
    m_form = &m_program->Start();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestUnit1Menu::cleanup() {
    m_program.reset();
}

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
    for (QAction* top : m_form->menuBar()->actions()) {
        if (QString(top->text()).remove(u'&') == menu)
            found = top->menu();
    }
    QVERIFY(found);
    QStringList captions;
    for (QAction* item : found->actions()) {
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text().remove(u'&'));
        QCOMPARE(item->icon().isNull(), item->isSeparator());
    }
    QCOMPARE(captions, items);
}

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
    m_form->findChild<QAction*>(item)->trigger();
    QCOMPARE(m_form->calls, QStringList{call});
    QCOMPARE(m_form->pageWhenCalled, page);
}

void TestUnit1Menu::f1OpensTheHelpFile() {
    QCOMPARE(m_form->Help2->shortcut(), QKeySequence(Qt::Key_F1));
    m_form->activateWindow();
    QTest::keyClick(m_form->btSetTime, Qt::Key_F1);
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"Blumdrift.chm", ""}}));
    QCOMPARE(m_program->dialogs.shown.size(), 1); // the password prompt alone
}

void TestUnit1Menu::exitEndsTheProgram() {
    QVERIFY(!m_form->EndRequested());
    m_form->Exit1->trigger();
    QVERIFY(m_form->EndRequested());
    QCOMPARE(m_program->dialogs.shown.size(), 1); // the password prompt alone
}

void TestUnit1Menu::aboutShowsOneWindow() {
    m_form->About1->trigger();
    m_form->About1->trigger();
    QVERIFY(m_program->about.isVisible());
    int aboutWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        aboutWindows += window->isVisible() && window->objectName() == QStringLiteral("FormAbout");
    QCOMPARE(aboutWindows, 1);
}

void TestUnit1Menu::closingTheMainWindowEndsTheProgram() {
    m_form->About1->trigger();
    m_form->close();
    QVERIFY(m_form->EndRequested());
    m_program->about.close();
    QVERIFY(m_program->about.isHidden());
}

QTEST_MAIN(TestUnit1Menu)
#include "tst_Unit1Menu.moc"
