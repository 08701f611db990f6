#include "support/ProgramTest.h"
#include "ui/controls/StringGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

class TestUnit1Pages : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void placesEveryControl_data();
    void placesEveryControl();
    void ordersTabsWithinEachGroupBox_data();
    void ordersTabsWithinEachGroupBox();
    void showsTheFirstPageAndTheTabCaptions();
    void colouredWarnings_data();
    void colouredWarnings();
    void setsTheTwoLineLabelsAtCreation();
    void startsWithAnEmptyGrid();
    void rightAlignsSizesInDataRows();
};

void TestUnit1Pages::placesEveryControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    const auto button = [](const char* name, const char* box, int left, int top,
                           const char* caption) {
        QTest::newRow(name) << name << box << QRect(left, top, 137, 25) << caption;
    };
    const auto label = [](const char* name, const char* box, int left, int top, const char* text) {
        QTest::newRow(name) << name << box << QRect(left, top, -1, -1) << text;
    };
    QTest::newRow("PageControl") << "PageControl"
                                 << "" << QRect(0, 8, 470, 428) << "";
    QTest::newRow("GroupBoxGeneralSettings")
        << "GroupBoxGeneralSettings"
        << "TabSheet1" << QRect(3, 3, 451, 174) << "General Settings";
    QTest::newRow("GroupBoxFileManip")
        << "GroupBoxFileManip"
        << "TabSheet2" << QRect(3, 3, 451, 143) << "File Manipulation";
    QTest::newRow("GroupBoxClearDevice")
        << "GroupBoxClearDevice"
        << "TabSheet3" << QRect(3, 4, 451, 142) << "Clearing Device Settings";
    QTest::newRow("strgrdFileList") << "strgrdFileList"
                                    << "TabSheet2" << QRect(0, 152, 456, 245) << "";
    QTest::newRow("Label1") << "Label1"
                            << "GroupBoxGeneralSettings" << QRect(12, 17, 426, 13)
                            << "All operations below can be performed without harming your device.";
    QTest::newRow("LabelFileWarning")
        << "LabelFileWarning"
        << "GroupBoxFileManip" << QRect(16, 23, 422, 13)
        << "Some operations below could damage your device if improperly used.";
    QTest::newRow("LabelSettingsWarning")
        << "LabelSettingsWarning"
        << "GroupBoxClearDevice" << QRect(12, 21, 426, 13)
        << "The following operations can seriously harm your device if used improperly!";
    button("btSetTime", "GroupBoxGeneralSettings", 12, 42, "Set Device Time");
    button("btScreenShot", "GroupBoxGeneralSettings", 12, 73, "Take Screenshot");
    button("btGetEventLog", "GroupBoxGeneralSettings", 12, 104, "Retrieve Event Log");
    button("btClearEventLog", "GroupBoxGeneralSettings", 12, 135, "Clear Event Log");
    button("btRetrieveFiles", "GroupBoxFileManip", 16, 42, "Retrieve File Listing");
    button("btRemoveFile", "GroupBoxFileManip", 16, 73, "Remove File from Device");
    button("btLoadToDevice", "GroupBoxFileManip", 16, 104, "Load File to Device");
    button("btWipeApps", "GroupBoxClearDevice", 12, 40, "Wipe Device Applications");
    button("btWipeFileSys", "GroupBoxClearDevice", 12, 71, "Wipe Device File System");
    button("btResetITPolicy", "GroupBoxClearDevice", 12, 102, "Reset IT Policy");
    label("LabelSetTime", "GroupBoxGeneralSettings", 168, 47,
          "Sets device time to that of the computers.");
    label("lblGetEventLog", "GroupBoxGeneralSettings", 168, 109,
          "Get connected Blackberry's Event Log.");
    label("Label2", "GroupBoxGeneralSettings", 168, 140,
          "Clear the Event Log from connected Blackberry.");
    label("LabelRetrieveFL", "GroupBoxFileManip", 168, 47,
          "Lists all the application files on your device.");
    label("LabelLoadFile", "GroupBoxFileManip", 168, 109,
          "Loads a *.cod or *.jar file from a location on your computer.");
    label("LabelWipeApps", "GroupBoxClearDevice", 168, 45,
          "Wipes your device of all applications.");
    label("LabelWipeFS", "GroupBoxClearDevice", 168, 76, "Wipes the File System on your device.");
    label("LabelResetITPolicy", "GroupBoxClearDevice", 168, 107,
          "Resets IT Policy to Factory Defaults. (OS 4.3 and Above)");
}

void TestUnit1Pages::placesEveryControl() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QWidget* widget = m_program->form->findChild<QWidget*>(name);
    QVERIFY(widget);
    if (!parent.isEmpty())
        QCOMPARE(widget->parentWidget()->objectName(), parent);
    if (geometry.width() < 0)
        QCOMPARE(widget->pos(), geometry.topLeft());
    else
        QCOMPARE(widget->geometry(), geometry);
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
}

void TestUnit1Pages::ordersTabsWithinEachGroupBox_data() {
    QTest::addColumn<QStringList>("order");
    QTest::newRow("general") << QStringList{"btScreenShot", "btSetTime", "btGetEventLog",
                                            "btClearEventLog"};
    QTest::newRow("files") << QStringList{"btRetrieveFiles", "btRemoveFile", "btLoadToDevice",
                                          "strgrdFileList"};
    QTest::newRow("clearing") << QStringList{"btResetITPolicy", "btWipeFileSys", "btWipeApps"};
}

void TestUnit1Pages::ordersTabsWithinEachGroupBox() {
    QFETCH(QStringList, order);
    QWidget* widget = m_program->form->findChild<QWidget*>(order.first());
    QStringList walked{widget->objectName()};
    while (walked.size() < order.size()) {
        widget = widget->nextInFocusChain();
        if (widget->focusPolicy() & Qt::TabFocus)
            walked << widget->objectName();
    }
    QCOMPARE(walked, order);
}

void TestUnit1Pages::showsTheFirstPageAndTheTabCaptions() {
    const QTabWidget* pages = m_program->form->PageControl;
    QCOMPARE(pages->currentWidget(), m_program->form->TabSheet1);
    QCOMPARE(pages->tabText(0), QStringLiteral("General Settings - SAFE"));
    QCOMPARE(pages->tabText(1), QStringLiteral("File Manipulation - INTERMEDIATE"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Clearing Settings - ADVANCED"));
    QCOMPARE(m_program->form->TabSheet3->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestUnit1Pages::colouredWarnings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("safe") << "Label1" << QColor(0, 128, 0);
    QTest::newRow("intermediate") << "LabelFileWarning" << QColor(255, 128, 0);
    QTest::newRow("advanced") << "LabelSettingsWarning" << QColor(255, 0, 0);
}

void TestUnit1Pages::colouredWarnings() {
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    const QLabel* label = m_program->form->findChild<QLabel*>(name);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pixelSize(), 11);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
}

void TestUnit1Pages::setsTheTwoLineLabelsAtCreation() {
    QCOMPARE(m_program->form->LabelScreenShot->text(),
             QStringLiteral("Takes a screenshot of whatever is on screen on your\r\n"
                            "Blackberry and opens the image in paint for saving."));
    QCOMPARE(m_program->form->LabelRemoveFile->text(),
             QStringLiteral("Removes the selected file from the device and stores\r\n"
                            "the file in the Blumdrift Folder."));
    QCOMPARE(m_program->form->LabelRemoveFile->pos(), QPoint(168, 74));
    const int lineHeight = m_program->form->LabelRemoveFile->fontMetrics().height();
    QVERIFY(m_program->form->LabelRemoveFile->height() >= 2 * lineHeight);
}

void TestUnit1Pages::startsWithAnEmptyGrid() {
    const StringGrid* grid = m_program->form->strgrdFileList;
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(m_program->GridRow(0), (QStringList{"", "", ""}));
    QCOMPARE(m_program->GridRow(1), (QStringList{"", "", ""}));
    QCOMPARE(grid->columnWidth(0), 315);
    QCOMPARE(grid->columnWidth(1), 64);
    QCOMPARE(grid->columnWidth(2), 55);
    QCOMPARE(grid->rowHeight(0), 17);
    QVERIFY(!grid->showGrid());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(grid->verticalHeader()->isHidden());
}

// The size text ends 3 pixels left of the cell's right edge; in the selected row nothing of the
// default left-aligned text is left behind.
void TestUnit1Pages::rightAlignsSizesInDataRows() {
    RecordingForm& form = *m_program->form;
    form.PageControl->setCurrentIndex(1);
    form.FillGrid({"Name", "Version", "Size"}, {GridRow::FromFields(u"alpha", u"1.0", u"2  KB"),
                                                GridRow::FromFields(u"beta", u"1.0", u"9  KB")});
    form.strgrdFileList->SetRow(2);
    const QImage image = form.strgrdFileList->viewport()->grab().toImage();
    const QRect unselected =
        form.strgrdFileList->visualRect(form.strgrdFileList->model()->index(0, 2));
    const QRect selected =
        form.strgrdFileList->visualRect(form.strgrdFileList->model()->index(1, 2));
    const int textWidth = form.strgrdFileList->fontMetrics().horizontalAdvance("2  KB");
    const int textLeft = unselected.left() + unselected.width() - 3 - textWidth;

    const auto inkColumns = [&](const QRect& cell) {
        const QRgb background = image.pixel(cell.left(), cell.top());
        QList<int> columns;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (image.pixel(x, y) != background) {
                    columns << x;
                    break;
                }
        return columns;
    };
    for (const QRect& cell : {unselected, selected}) {
        const QList<int> ink = inkColumns(cell);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.first() >= textLeft, qPrintable(QString::number(ink.first())));
        QVERIFY(ink.last() <= cell.left() + cell.width() - 3);
        QVERIFY(ink.last() >= cell.left() + cell.width() - 3 - 3);
    }
    QCOMPARE(image.pixelColor(selected.topLeft()),
             form.strgrdFileList->palette().color(QPalette::Highlight));
}

QTEST_MAIN(TestUnit1Pages)
#include "tst_Unit1Pages.moc"
