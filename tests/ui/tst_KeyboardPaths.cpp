/*
 * Checks where single key presses lead in the main window and the About box. Each data row fills
 * the grid with three rows, brings page 1 forward, focuses the grid on row 1 and may open About.
 * It then sends one key to whichever window is active. Last, it checks whether About is still
 * shown, which widget has focus, and the grid's row.
 */
#include "support/ProgramTest.h"
#include "ui/UnitAbout.h"
#include "ui/controls/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestKeyboardPaths : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void followsTheKey_data();
    void followsTheKey();
};

void TestKeyboardPaths::followsTheKey_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Where the focus is afterwards, and the grid's current row.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("aboutOpen");
    QTest::newRow("Tab out of the grid")
        << "grid" << int(Qt::Key_Tab) << int(Qt::NoModifier) << "qt_tabwidget_tabbar" << 1 << false;
    QTest::newRow("Shift+Tab out of the grid")
        << "grid" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "btLoadToDevice" << 1
        << false;
    QTest::newRow("Down within the grid")
        << "grid" << int(Qt::Key_Down) << int(Qt::NoModifier) << "strgrdFileList" << 2 << false;
    QTest::newRow("Escape on About")
        << "about" << int(Qt::Key_Escape) << int(Qt::NoModifier) << QString() << 1 << false;
    QTest::newRow("Enter on About")
        << "about" << int(Qt::Key_Return) << int(Qt::NoModifier) << QString() << 1 << false;
    // Unlike Escape and Return, Tab leaves About open.
    QTest::newRow("Tab on About") << "about" << int(Qt::Key_Tab) << int(Qt::NoModifier) << QString()
                                  << 1 << true;
}

void TestKeyboardPaths::followsTheKey() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(int, row);
    QFETCH(bool, aboutOpen);
    RecordingForm& form = *m_program->form;
    form.FillGrid({"Name", "Version", "Size"}, {GridRow::FromFields(u"alpha", u"1.0", u"2  KB"),
                                                GridRow::FromFields(u"beta", u"1.0", u"9  KB"),
                                                GridRow::FromFields(u"gamma", u"1.0", u"4  KB")});
    form.PageControl->setCurrentIndex(1);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.strgrdFileList->setFocus();
    // Rows count from 1 here, so Down in the grid moves to row 2; every other key leaves row 1.
    form.SetGridCurrentRow(1);
    QWindow* window = form.windowHandle();
    // With About open the key goes to its window, so the main window's focus is not checked.
    if (start == u"about") {
        form.About1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&m_program->about));
        window = m_program->about.windowHandle();
    }
    // Both values pass through int in the data table, so they are cast back here.
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_program->about.isVisible(), aboutOpen);
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(form.GridSelectedRow(), row);
}

QTEST_MAIN(TestKeyboardPaths)
#include "tst_KeyboardPaths.moc"
