#include "base/LocalText.h"
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"
#include "support/RecordingWindow.h"
#include "ui/controls/StringGrid.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestUnit1Pages : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void ordersTabsWithinEachGroupBox_data();
    void ordersTabsWithinEachGroupBox();
    void showsTheFirstPage();
    void startsWithTheGridTheRecordingWindowAssumes();
    void rightAlignsSizesInDataRows();
    void removesFromTheMenuWhileAnotherPageIsInFront();
    void showsANameInBytesThatAreNoUtf8Readably();
};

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
    QWidget* const first = m_program->form->findChild<QWidget*>(order.first());
    QVERIFY(first);
    QStringList walked{first->objectName()};
    // The chain is a ring: once back at the first, it holds no more to walk.
    for (QWidget* widget = first->nextInFocusChain();
         widget != first && walked.size() < order.size(); widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            walked << widget->objectName();
    }
    QCOMPARE(walked, order);
}

void TestUnit1Pages::showsTheFirstPage() {
    QCOMPARE(m_program->form->PageControl->currentWidget(), m_program->form->TabSheet1);
}

// The operations' tests run on the recording window in this one's place, so both start alike: a
// blank heading over one blank row, nothing selected.
void TestUnit1Pages::startsWithTheGridTheRecordingWindowAssumes() {
    const RecordingWindow recording;
    const TForm1& form = *m_program->form;
    QCOMPARE(form.GridRowCount(), 2);
    QCOMPARE(recording.GridRowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(m_program->GridRow(row), (QStringList{"", "", ""}));
        QCOMPARE(recording.GridRowCells(row), (QStringList{"", "", ""}));
    }
    QCOMPARE(form.GridSelectedRow(), 0);
    QCOMPARE(recording.GridSelectedRow(), 0);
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

// The grid whose module the menu removes lies on a page behind the one in front, which stays in
// front.
void TestUnit1Pages::removesFromTheMenuWhileAnotherPageIsInFront() {
    RecordingForm& form = *m_program->form;
    m_program->folder.WriteState(ModulesState({"alpha", "beta"}));
    form.btRetrieveFiles->click();
    form.statusTexts.clear();
    form.PageControl->setCurrentIndex(0);
    form.RemoveFilefromDevice1->trigger();
    QVERIFY(m_program->dialogs.shown.isEmpty());
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QCOMPARE(form.strgrdFileList->Cells(0, 1), QStringLiteral("beta"));
    QCOMPARE(form.statusTexts, RemovalStatusTexts);
    QVERIFY(form.ProgressBar->isHidden());
}

// The grid keeps the name the tool listed as its bytes (café in Latin-1), to give it back, and
// shows it as it reads, drawn as the readable text is drawn.
void TestUnit1Pages::showsANameInBytesThatAreNoUtf8Readably() {
    RecordingForm& form = *m_program->form;
    form.PageControl->setCurrentIndex(1);
    const QByteArray name("caf\xe9");
    const QString readable = QStringLiteral(u"caf\u00e9");
    m_program->folder.WriteState(ModulesState({FromLocal8BitExact(name)}));
    form.btRetrieveFiles->click();
    StringGrid& grid = *form.strgrdFileList;
    QCOMPARE(ToLocal8BitExact(grid.Cells(0, 1)), name);
    QCOMPARE(grid.model()->index(0, 0).data().toString(), readable);

    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    const QImage listed = grid.viewport()->grab(cell).toImage();
    form.FillGrid({"Name", "Version", "Size"}, {GridRow::FromFields(readable, u"1.0", u"4  KB")});
    grid.SetRow(1);
    QCOMPARE(grid.viewport()->grab(cell).toImage(), listed);
}

QTEST_MAIN(TestUnit1Pages)
#include "tst_Unit1Pages.moc"
