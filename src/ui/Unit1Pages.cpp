// The three pages of the main window, their group boxes, warnings, buttons and the module grid.
#include "ui/Appearance.h"
#include "ui/Unit1.h"
#include "ui/controls/CompactTabStyle.h"
#include "ui/controls/StringGrid.h"
#include "ui/controls/WidgetAnchors.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

struct PageRow {
    QWidget* TForm1::*page;
    const char* pageName;
    const char* tabCaption;
    QGroupBox* TForm1::*box;
    const char* boxName;
    const char* boxCaption;
    QRect boxGeometry;
};

const PageRow Pages[] = {
    {&TForm1::TabSheet1,
     "TabSheet1",
     "General Settings - SAFE",
     &TForm1::GroupBoxGeneralSettings,
     "GroupBoxGeneralSettings",
     "General Settings",
     {3, 3, 451, 174}},
    {&TForm1::TabSheet2,
     "TabSheet2",
     "File Manipulation - INTERMEDIATE",
     &TForm1::GroupBoxFileManip,
     "GroupBoxFileManip",
     "File Manipulation",
     {3, 3, 451, 143}},
    {&TForm1::TabSheet3,
     "TabSheet3",
     "Clearing Settings - ADVANCED",
     &TForm1::GroupBoxClearDevice,
     "GroupBoxClearDevice",
     "Clearing Device Settings",
     {3, 4, 451, 142}},
};

struct WarningRow {
    QLabel* TForm1::*label;
    const char* name;
    QGroupBox* TForm1::*box;
    QPoint position;
    int width;
    QColor colour;
    const char* text;
};

const WarningRow Warnings[] = {
    {&TForm1::Label1,
     "Label1",
     &TForm1::GroupBoxGeneralSettings,
     {12, 17},
     426,
     QColor(0, 128, 0),
     "All operations below can be performed without harming your device."},
    {&TForm1::LabelFileWarning,
     "LabelFileWarning",
     &TForm1::GroupBoxFileManip,
     {16, 23},
     422,
     QColor(255, 128, 0),
     "Some operations below could damage your device if improperly used."},
    {&TForm1::LabelSettingsWarning,
     "LabelSettingsWarning",
     &TForm1::GroupBoxClearDevice,
     {12, 21},
     426,
     QColor(255, 0, 0),
     "The following operations can seriously harm your device if used improperly!"},
};

// One row per button: where it sits, what it says and runs, its place in its group box's tab
// order, and the explanation beside it.
struct ButtonRow {
    QPushButton* TForm1::*button;
    const char* name;
    QGroupBox* TForm1::*box;
    QPoint position;
    const char* caption;
    void (TForm1::*handler)(QObject*);
    int tab;
    QLabel* TForm1::*label;
    const char* labelName;
    QPoint labelPosition;
    const char* labelText;
};

// clang-format off
const ButtonRow Buttons[] = {
    {&TForm1::btSetTime, "btSetTime", &TForm1::GroupBoxGeneralSettings, {12, 42}, "Set Device Time", &TForm1::btSetTimeClick, 1, &TForm1::LabelSetTime, "LabelSetTime", {168, 47}, "Sets device time to that of the computers."},
    {&TForm1::btScreenShot, "btScreenShot", &TForm1::GroupBoxGeneralSettings, {12, 73}, "Take Screenshot", &TForm1::btScreenShotClick, 0, &TForm1::LabelScreenShot, "LabelScreenShot", {168, 73}, "Screenshot"},
    {&TForm1::btGetEventLog, "btGetEventLog", &TForm1::GroupBoxGeneralSettings, {12, 104}, "Retrieve Event Log", &TForm1::btGetEventLogClick, 2, &TForm1::lblGetEventLog, "lblGetEventLog", {168, 109}, "Get connected Blackberry's Event Log."},
    {&TForm1::btClearEventLog, "btClearEventLog", &TForm1::GroupBoxGeneralSettings, {12, 135}, "Clear Event Log", &TForm1::btClearEventLogClick, 3, &TForm1::Label2, "Label2", {168, 140}, "Clear the Event Log from connected Blackberry."},
    {&TForm1::btRetrieveFiles, "btRetrieveFiles", &TForm1::GroupBoxFileManip, {16, 42}, "Retrieve File Listing", &TForm1::btRetrieveFilesClick, 0, &TForm1::LabelRetrieveFL, "LabelRetrieveFL", {168, 47}, "Lists all the application files on your device."},
    {&TForm1::btRemoveFile, "btRemoveFile", &TForm1::GroupBoxFileManip, {16, 73}, "Remove File from Device", &TForm1::btRemoveFileClick, 1, &TForm1::LabelRemoveFile, "LabelRemoveFile", {168, 74}, "Remove"},
    {&TForm1::btLoadToDevice, "btLoadToDevice", &TForm1::GroupBoxFileManip, {16, 104}, "Load File to Device", &TForm1::btLoadToDeviceClick, 2, &TForm1::LabelLoadFile, "LabelLoadFile", {168, 109}, "Loads a *.cod or *.jar file from a location on your computer."},
    {&TForm1::btWipeApps, "btWipeApps", &TForm1::GroupBoxClearDevice, {12, 40}, "Wipe Device Applications", &TForm1::btWipeAppsClick, 2, &TForm1::LabelWipeApps, "LabelWipeApps", {168, 45}, "Wipes your device of all applications."},
    {&TForm1::btWipeFileSys, "btWipeFileSys", &TForm1::GroupBoxClearDevice, {12, 71}, "Wipe Device File System", &TForm1::btWipeFileSysClick, 1, &TForm1::LabelWipeFS, "LabelWipeFS", {168, 76}, "Wipes the File System on your device."},
    {&TForm1::btResetITPolicy, "btResetITPolicy", &TForm1::GroupBoxClearDevice, {12, 102}, "Reset IT Policy", &TForm1::btResetITPolicyClick, 0, &TForm1::LabelResetITPolicy, "LabelResetITPolicy", {168, 107}, "Resets IT Policy to Factory Defaults. (OS 4.3 and Above)"},
};
// clang-format on

constexpr QSize ButtonSize(137, 25);

// The room a caption keeps from its group box's right frame.
constexpr int BoxFrameMargin = 2;

// Sizes a label to its text as adjustSize() would, measuring the text once where QLabel's size hint
// measures it three times, for its smallest size too, which no label here is laid out by: the
// measure QLabel takes of unwrapped plain text without margins, frame or shortcut (the layout
// suite checks every label against its size hint). Any other label is left to adjustSize().
void FitToText(QLabel& label) {
    const QString text = label.text();
    label.ensurePolished();
    const bool plain = label.textFormat() == Qt::PlainText ||
                       (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    if (!plain || label.wordWrap() || !label.pixmap().isNull() || label.buddy() ||
        label.margin() != 0 || label.indent() > 0 || label.frameWidth() != 0 ||
        !label.contentsMargins().isNull() || !label.minimumSize().isNull()) {
        label.adjustSize();
        return;
    }
    // Centring is left out of the measure, as QLabel leaves it out, and tabs expand as it expands
    // them.
    const Qt::Alignment alignment =
        QStyle::visualAlignment(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                label.alignment()) &
        ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const int flags = int(alignment) | Qt::TextExpandTabs;
    constexpr int Room = 2000;
    label.resize(label.fontMetrics().boundingRect(0, 0, Room, Room, flags, text).size());
}

// A caption wider than the room to its box's frame, as in fonts wider than the design's, wraps
// onto a second line instead of running past the frame.
void WrapInsideBox(QLabel& label) {
    const int room = label.parentWidget()->width() - label.x() - BoxFrameMargin;
    if (label.width() <= room)
        return;
    label.setWordWrap(true);
    label.resize(room, label.heightForWidth(room));
}

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A screen reader says the explanation beside a button along with the button, as it is read on
// the page.
void Explain(QPushButton& button, const QLabel& explanation) {
    button.setAccessibleDescription(explanation.text().simplified());
}

} // namespace

void TForm1::BuildPages() {
    PageControl = Named(new QTabWidget(centralWidget()), "PageControl");
    PageControl->setGeometry(0, 8, 470, 428);
    PageControl->setAccessibleName(QStringLiteral("Device operations"));
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(PageControl);
    PageControl->tabBar()->setStyle(tabStyle);
    PageControl->setUsesScrollButtons(false);
    for (const PageRow& row : Pages) {
        QWidget* page = Named(new QWidget(PageControl), row.pageName);
        this->*row.page = page;
        PageControl->addTab(page, QString::fromLatin1(row.tabCaption));
        QGroupBox* box =
            Named(new QGroupBox(QString::fromLatin1(row.boxCaption), page), row.boxName);
        box->setGeometry(row.boxGeometry);
        this->*row.box = box;
    }
    // The third page's text takes the palette's colour, which is the design's black in the light
    // palettes it was drawn for and stays readable in a dark one.
    PageControl->setCurrentWidget(TabSheet1);
}

void TForm1::BuildButtons() {
    QFont warningFont = WindowFont();
    warningFont.setBold(true);
    for (const WarningRow& row : Warnings) {
        QLabel* label = Named(new QLabel(QString::fromLatin1(row.text), this->*row.box), row.name);
        label->setGeometry(QRect(row.position, QSize(row.width, 13)));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(warningFont);
        SetTextColour(label, row.colour);
        this->*row.label = label;
    }
    Label1->setAutoFillBackground(true);

    for (const ButtonRow& row : Buttons) {
        QPushButton* button =
            Named(new QPushButton(QString::fromLatin1(row.caption), this->*row.box), row.name);
        button->setGeometry(QRect(row.position, ButtonSize));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, handler = row.handler, button] { Guarded(handler, button); });
        this->*row.button = button;

        QLabel* label =
            Named(new QLabel(QString::fromLatin1(row.labelText), this->*row.box), row.labelName);
        label->move(row.labelPosition);
        FitToText(*label);
        WrapInsideBox(*label);
        Explain(*button, *label);
        this->*row.label = label;
    }

    for (const PageRow& page : Pages) {
        QList<const ButtonRow*> inBox;
        for (const ButtonRow& row : Buttons) {
            if (row.box == page.box)
                inBox << &row;
        }
        std::sort(inBox.begin(), inBox.end(),
                  [](const ButtonRow* a, const ButtonRow* b) { return a->tab < b->tab; });
        for (qsizetype i = 1; i < inBox.size(); ++i)
            setTabOrder(this->*inBox[i - 1]->button, this->*inBox[i]->button);
    }
}

void TForm1::BuildFileGrid() {
    strgrdFileList = Named(new StringGrid(3, TabSheet2), "strgrdFileList");
    strgrdFileList->setGeometry(0, 152, 456, 245);
    strgrdFileList->setFrameShape(QFrame::NoFrame);
    strgrdFileList->setAccessibleName(QStringLiteral("Modules on the device"));
    // The arrow keys move between the rows; Tab goes on to the next control.
    strgrdFileList->setTabKeyNavigation(false);
    const int widths[] = {315, 64, 55};
    for (int column = 0; column < 3; ++column)
        strgrdFileList->setColumnWidth(column, widths[column]);
    strgrdFileList->verticalHeader()->setMinimumSectionSize(1);
    strgrdFileList->verticalHeader()->setDefaultSectionSize(17);
    strgrdFileList->horizontalHeader()->setFixedHeight(17);
    strgrdFileList->SetRowCount(2);
    connect(strgrdFileList, &StringGrid::DrawCell, this,
            [this](QObject* sender, int column, int row, const QRect& rect, GridCanvas& canvas) {
                strgrdFileListDrawCell(sender, column, row, rect, canvas);
            });
    AnchorToAllSides(strgrdFileList);
    setTabOrder(btLoadToDevice, strgrdFileList);
    // The status bar's progress bar shows the removal of the module selected here.
    ProgressBar->setAccessibleName(QStringLiteral("Removal progress"));
}

void TForm1::SetRunTimeLabelTexts() {
    LabelScreenShot->setText(
        QStringLiteral("Takes a screenshot of whatever is on screen on your\r\n"
                       "Blackberry and opens the image in paint for saving."));
    FitToText(*LabelScreenShot);
    Explain(*btScreenShot, *LabelScreenShot);
    LabelRemoveFile->setText(
        QStringLiteral("Removes the selected file from the device and stores\r\n"
                       "the file in the Blumdrift Folder."));
    FitToText(*LabelRemoveFile);
    Explain(*btRemoveFile, *LabelRemoveFile);
}

// Sizes end 3 pixels left of the cell's right edge.
void TForm1::strgrdFileListDrawCell(QObject*, int column, int row, const QRect& rect,
                                    GridCanvas& canvas) {
    if (column != 2 || row <= 0)
        return;
    const QString text = strgrdFileList->Cells(column, row);
    const int width = canvas.TextWidth(text);
    const int right = rect.left() + rect.width();
    canvas.TextRect(rect, right - width - 3, rect.top() + 2, text);
}
