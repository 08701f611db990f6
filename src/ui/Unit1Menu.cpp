// The main menu: every Tools item runs its button's handler, the Help menu opens the help file
// and the About window.
#include "base/ProgramFiles.h"
#include "base/ShellLauncher.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"
#include "ui/controls/ImageList.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A row without an action is a separator.
struct MenuItemRow {
    // The form member that receives the created action; a null one marks a separator row.
    QAction* TForm1::*action;
    const char* name;
    const char* caption;
    // An ImageIndex value passed to ImageList1 for the action's icon.
    int picture;
    // Runs through Guarded, with the action as the sender.
    void (TForm1::*handler)(QObject*);
    // Empty except for Help, which takes F1.
    QKeySequence shortcut;
};

// One top-level menu: its object name, its caption and its rows in display order.
struct MenuRow {
    const char* name;
    const char* caption;
    QList<MenuItemRow> items;
};

// clang-format off
const QList<MenuRow> Menus = {
    {"File1", "&File", {
        {&TForm1::Exit1, "Exit1", "E&xit", ImageIndex::CrossDisc, &TForm1::Exit1Click, {}},
    }},
    {"ools1", "&Tools", {
        {&TForm1::SetTime1, "SetTime1", "&Set Time", ImageIndex::Clock, &TForm1::SetTime1Click, {}},
        {&TForm1::akeScreenshot1, "akeScreenshot1", "Take Scree&nshot", ImageIndex::Landscape, &TForm1::akeScreenshot1Click, {}},
        {&TForm1::RetrieveEventLog1, "RetrieveEventLog1", "Retrieve &Event Log", ImageIndex::PageDownArrow, &TForm1::RetrieveEventLog1Click, {}},
        {&TForm1::ClearEventLog1, "ClearEventLog1", "&Clear Event Log", ImageIndex::PageCross, &TForm1::ClearEventLog1Click, {}},
        {nullptr, "N2", "-", ImageIndex::None, nullptr, {}},
        {&TForm1::RetrieveFileListing1, "RetrieveFileListing1", "Retrieve &File Listing", ImageIndex::TextPage, &TForm1::RetrieveFileListing1Click, {}},
        {&TForm1::RemoveFilefromDevice1, "RemoveFilefromDevice1", "&Remove File from Device", ImageIndex::HandheldCross, &TForm1::RemoveFilefromDevice1Click, {}},
        {&TForm1::LoadFiletoDevice1, "LoadFiletoDevice1", "&Load File to Device", ImageIndex::HandheldPlus, &TForm1::LoadFiletoDevice1Click, {}},
        {nullptr, "N1", "-", ImageIndex::None, nullptr, {}},
        {&TForm1::WipeDeviceApplications1, "WipeDeviceApplications1", "&Wipe Device Applications", ImageIndex::WindowCross, &TForm1::WipeDeviceApplications1Click, {}},
        {&TForm1::WipeDeviceFileSystem1, "WipeDeviceFileSystem1", "Wipe Device File S&ystem", ImageIndex::FolderCross, &TForm1::WipeDeviceFileSystem1Click, {}},
        {&TForm1::ResetITPoilicy1, "ResetITPoilicy1", "Reset &IT Poilicy", ImageIndex::CurvedArrow, &TForm1::ResetITPoilicy1Click, {}},
    }},
    {"Help1", "&Help", {
        {&TForm1::Help2, "Help2", "&Help", ImageIndex::QuestionDisc, &TForm1::Help2Click, QKeySequence(Qt::Key_F1)},
        {&TForm1::About1, "About1", "&About", ImageIndex::InfoDisc, &TForm1::About1Click, {}},
    }},
};
// clang-format on

} // namespace

// Builds the menu bar from Menus in table order, so the table alone sets the order of menus and
// items.
void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuRow& menuRow : Menus) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(menuRow.caption));
        menu->setObjectName(QString::fromLatin1(menuRow.name));
        for (const MenuItemRow& row : menuRow.items) {
            // Separator rows get addSeparator, and still receive their object name ("N1", "N2").
            QAction* action = row.action ? menu->addAction(QString::fromLatin1(row.caption))
                                         : menu->addSeparator();
            action->setObjectName(QString::fromLatin1(row.name));
            // Separators stop here, so they get no icon, shortcut, handler or form member.
            if (!row.action)
                continue;
            action->setIcon(ImageList1(row.picture));
            action->setShortcut(row.shortcut);
            // The handler is captured by value, so the lambda does not depend on the table row.
            connect(action, &QAction::triggered, this,
                    [this, handler = row.handler, action] { Guarded(handler, action); });
            // Stores the action in its form member so other code can reach it.
            this->*row.action = action;
        }
    }
}

void TForm1::Exit1Click(QObject*) {
    RequestEnd(0);
}

// Each Tools item passes its button to the button's handler, so the menu and the button share one
// path.
void TForm1::SetTime1Click(QObject*) {
    btSetTimeClick(btSetTime);
}

void TForm1::akeScreenshot1Click(QObject*) {
    btScreenShotClick(btScreenShot);
}

void TForm1::RetrieveEventLog1Click(QObject*) {
    btGetEventLogClick(btGetEventLog);
}

void TForm1::ClearEventLog1Click(QObject*) {
    btClearEventLogClick(btClearEventLog);
}

void TForm1::RetrieveFileListing1Click(QObject*) {
    // Index 1 is the second page built by BuildPages, which holds the grid. Showing it first lets
    // FocusGrid, which only focuses a visible grid, focus the new listing.
    PageControl->setCurrentIndex(1);
    btRetrieveFilesClick(btRetrieveFiles);
}

void TForm1::RemoveFilefromDevice1Click(QObject*) {
    btRemoveFileClick(btRemoveFile);
}

void TForm1::LoadFiletoDevice1Click(QObject*) {
    btLoadToDeviceClick(btLoadToDevice);
}

void TForm1::WipeDeviceApplications1Click(QObject*) {
    btWipeAppsClick(btWipeApps);
}

void TForm1::WipeDeviceFileSystem1Click(QObject*) {
    btWipeFileSysClick(btWipeFileSys);
}

void TForm1::ResetITPoilicy1Click(QObject*) {
    btResetITPolicyClick(btResetITPolicy);
}

void TForm1::Help2Click(QObject*) {
    m_shell.Launch(HelpFile, {});
}

void TForm1::About1Click(QObject*) {
    // Shows the About window only when FormAbout is set; ShowAndRaise centres it the first time.
    if (FormAbout)
        FormAbout().ShowAndRaise();
}
