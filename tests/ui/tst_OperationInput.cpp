// Input that reaches the main window while an operation runs: real mouse and key events, queued
// as the window system queues them while the tool blocks the window, and what reaches a handler
// without any, a screen reader's press or a menu action triggered by a program.
#include "support/ProgramTest.h"
#include "ui/WidgetDialogs.h"
#include "ui/controls/StringGrid.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

void PostMouse(QWidget* widget, QEvent::Type type) {
    const QPointF centre = widget->rect().center();
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                Qt::NoModifier));
}

void PostKey(QWidget* widget, QEvent::Type type) {
    QCoreApplication::postEvent(widget, new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " "));
}

// A button pressed as a screen reader or UI automation presses it, or a menu item triggered.
std::function<void()> PressOrTrigger(QObject* target) {
    if (auto* action = qobject_cast<QAction*>(target))
        return [action] { action->trigger(); };
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
    QAccessibleActionInterface* press = accessible ? accessible->actionInterface() : nullptr;
    if (!press)
        return {};
    return [press] { press->doAction(QAccessibleActionInterface::pressAction()); };
}

} // namespace

class TestOperationInput : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void dropsAClickOnRemoveDuringASlowListing();
    void removesOneModuleForARepeatedClickOrKey_data();
    void removesOneModuleForARepeatedClickOrKey();
    void noFileSelectedBoxLeavesTheWindowUsable();
    void dropsAPressOrMenuActionDuringASlowRun_data();
    void dropsAPressOrMenuActionDuringASlowRun();

private:
    void SelectModule(int row);
};

void TestOperationInput::init() {
    ProgramTest::init();
    m_program->folder.WriteState(ModulesState({"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
    QTest::mouseClick(m_program->form->btRetrieveFiles, Qt::LeftButton);
    m_program->form->PageControl->setCurrentIndex(1);
}

void TestOperationInput::SelectModule(int row) {
    StringGrid* grid = m_program->form->strgrdFileList;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, 0)).center());
    QCOMPARE(grid->Row(), row);
}

// The click on Remove arrives while the listing runs; kept for later it would act on the row the
// refill selects, not on the module the user chose.
void TestOperationInput::dropsAClickOnRemoveDuringASlowListing() {
    SelectModule(3);
    m_program->folder.WriteFaults("dir", {{"hangSeconds", 0.3}});
    PostMouse(m_program->form->btRemoveFile, QEvent::MouseButtonPress);
    PostMouse(m_program->form->btRemoveFile, QEvent::MouseButtonRelease);
    QTest::mouseClick(m_program->form->btRetrieveFiles, Qt::LeftButton);

    QCOMPARE(m_program->ReceivedSinceStart().mid(1), (QList<QStringList>{{"-u", "-w", "dir"}}));
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 6);
    QVERIFY(m_program->dialogs.shown.isEmpty());

    // Once the operation has ended the window takes input again.
    QTest::mouseClick(m_program->form->btRemoveFile, Qt::LeftButton);
    QCOMPARE(m_program->ReceivedSinceStart().mid(2, 1),
             (QList<QStringList>{{"-u", "-w", "save", "Alpha"}}));
}

void TestOperationInput::removesOneModuleForARepeatedClickOrKey_data() {
    QTest::addColumn<QList<QEvent::Type>>("events");
    QTest::addColumn<bool>("keys");
    using Type = QEvent::Type;
    QTest::newRow("double click") << QList<Type>{QEvent::MouseButtonPress,
                                                 QEvent::MouseButtonRelease,
                                                 QEvent::MouseButtonDblClick,
                                                 QEvent::MouseButtonRelease}
                                  << false;
    QTest::newRow("two clicks") << QList<Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                               QEvent::MouseButtonPress, QEvent::MouseButtonRelease}
                                << false;
    QTest::newRow("space pressed twice")
        << QList<Type>{QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress, QEvent::KeyRelease}
        << true;
}

// The first click starts the removal; the rest arrives while its save runs and is dropped, where
// it once removed the module after the chosen one too.
void TestOperationInput::removesOneModuleForARepeatedClickOrKey() {
    QFETCH(QList<QEvent::Type>, events);
    QFETCH(bool, keys);
    SelectModule(3);
    QPushButton* remove = m_program->form->btRemoveFile;
    remove->setFocus();
    for (const QEvent::Type type : events)
        keys ? PostKey(remove, type) : PostMouse(remove, type);
    QCoreApplication::processEvents();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "Delta"},
                                 {"-u", "-w", "erase", "-f", "Delta"},
                                 {"-u", "-w", "dir"}}));
    const StringGrid* grid = m_program->form->strgrdFileList;
    QCOMPARE(grid->RowCount(), 5);
    QCOMPARE(grid->Cells(0, 3), QStringLiteral("Epsilon"));
    QCOMPARE(grid->Row(), 3);
}

// The box ends its operation before it shows and belongs to no window: the main window takes
// clicks while it is open.
void TestOperationInput::noFileSelectedBoxLeavesTheWindowUsable() {
    // Each message is shown in the real box too.
    WidgetDialogs real;
    RecordingDialogs& dialogs = m_program->dialogs;
    dialogs.whileShown = [&] {
        const RecordingDialogs::Shown& shown = dialogs.shown.last();
        real.ShowMessage(shown.caption, shown.text, shown.icon, shown.owner);
    };
    TForm1& form = *m_program->form;
    // No module selected, as after a click with Ctrl on the selected row.
    form.strgrdFileList->clearSelection();

    QTest::mouseClick(form.btRemoveFile, Qt::LeftButton);
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
            box = found;
    }
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("No File Selected!"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!box->parentWidget());

    QTest::mouseClick(form.btRetrieveFiles, Qt::LeftButton);
    QVERIFY(box->isVisible());
    QCOMPARE(m_program->ReceivedSinceStart(),
             (QList<QStringList>{{"-u", "-w", "dir"}, {"-u", "-w", "dir"}}));
    QVERIFY(form.strgrdFileList->RowCount() > 1);
    box->close();
}

void TestOperationInput::dropsAPressOrMenuActionDuringASlowRun_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QStringList>>("ranWhenIdle");
    const QList<QStringList> screenshot{{"-u", "-w", "screenshot", "BBScreenShot.bmp"}};
    const QList<QStringList> removal{
        {"-u", "-w", "save", "Alpha"}, {"-u", "-w", "erase", "-f", "Alpha"}, {"-u", "-w", "dir"}};
    QTest::newRow("Press on Take Screenshot") << "btScreenShot" << screenshot;
    QTest::newRow("Press on Remove File from Device") << "btRemoveFile" << removal;
    QTest::newRow("Press on Set Device Time")
        << "btSetTime" << QList<QStringList>{{"-u", "-w", "settime"}};
    QTest::newRow("Tools > Take Screenshot triggered") << "akeScreenshot1" << screenshot;
    QTest::newRow("Tools > Retrieve File Listing triggered")
        << "RetrieveFileListing1" << QList<QStringList>{{"-u", "-w", "dir"}};
}

// A press reaches the button's click without any input event for the gate to drop, a triggered
// menu item its handler; during a slow Set Device Time neither starts its operation, then or
// afterwards. Once nothing runs, the same press does.
void TestOperationInput::dropsAPressOrMenuActionDuringASlowRun() {
    QFETCH(QString, target);
    QFETCH(QList<QStringList>, ranWhenIdle);
    RecordingForm& form = *m_program->form;
    QObject* object = form.findChild<QObject*>(target);
    QVERIFY(object);
    const std::function<void()> press = PressOrTrigger(object);
    QVERIFY(press);
    // The page in front stays, where Retrieve File Listing would bring the grid's page forward.
    form.PageControl->setCurrentIndex(0);
    const QList<QStringList> setTime{{"-u", "-w", "settime"}};
    QString statusAtPress;
    QTimer::singleShot(300, [&] {
        statusAtPress = form.PanelText(1);
        press();
    });
    m_program->folder.WriteFaults("settime", {{"hangSeconds", 1.0}});
    form.statusTexts.clear();
    form.btSetTime->click();
    QCoreApplication::processEvents();

    QCOMPARE(statusAtPress, QStringLiteral("Setting BlackBerry Time..."));
    QCOMPARE(m_program->ReceivedSinceStart().mid(1), setTime);
    QCOMPARE(form.statusTexts, (QStringList{QStringLiteral("Setting BlackBerry Time..."), {}}));
    QCOMPARE(m_program->dialogs.shown, QList<RecordingDialogs::Shown>());
    QCOMPARE(m_program->shell.launched, QList<QStringList>());
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QCOMPARE(form.strgrdFileList->RowCount(), 6);

    m_program->folder.WriteFaults("settime", {});
    press();
    QTRY_COMPARE(m_program->ReceivedSinceStart().mid(1), setTime + ranWhenIdle);
}

QTEST_MAIN(TestOperationInput)
#include "tst_OperationInput.moc"
