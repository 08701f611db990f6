// The windows as laid out in the fonts the package depends on: every caption fits its control,
// no two sibling controls overlap, every control lies inside its parent, and the geometry, look
// and settings are the ones checked in beside this suite (Layout.txt).
#include "operations/StatusKind.h"
#include "support/ProgramTest.h"
#include "ui/controls/PanelStatusBar.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMetaEnum>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

bool IsQtPart(const QWidget& widget) {
    return widget.objectName().startsWith(QStringLiteral("qt_"));
}

// Named by the program, not by Qt: Qt's own parts (a tab bar's scroll buttons) lie inside parts
// named "qt_...", but for the pages of a tab widget.
bool IsControl(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    return !widget.isWindow() && !widget.objectName().isEmpty() && !IsQtPart(widget) &&
           (!IsQtPart(*parent) || qobject_cast<const QStackedWidget*>(parent));
}

// The program's own controls: every named widget below the window but Qt's inner parts.
QList<QWidget*> Controls(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (IsControl(*widget))
            controls << widget;
    }
    return controls;
}

// The pages of a tab widget lie on each other, and a hidden control (the progress bar, over its
// status panel) takes no room until it shows.
bool TakesRoom(const QWidget& widget) {
    return !qobject_cast<QStackedWidget*>(widget.parentWidget()) && !widget.isHidden();
}

// Why a control's caption is cut; empty when it fits.
QString CutCaption(QWidget& widget) {
    const auto cut = [&widget](const QString& caption, int needed, int room) {
        return needed <= room ? QString()
                              : QStringLiteral("%1 \"%2\" needs %3 pixels, has %4")
                                    .arg(widget.objectName(), caption)
                                    .arg(needed)
                                    .arg(room);
    };
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        const QSize needed = label->sizeHint();
        const QString across = cut(label->text(), needed.width(), label->width());
        return across.isEmpty() ? cut(label->text(), needed.height(), label->height()) : across;
    }
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return cut(button->text(),
                   button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width(),
                   room.width());
    }
    if (auto* box = qobject_cast<QGroupBox*>(&widget))
        return cut(box->title(), box->minimumSizeHint().width(), box->width());
    if (auto* pages = qobject_cast<QTabWidget*>(&widget)) {
        const QTabBar* tabs = pages->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            QStyleOptionTab option;
            option.initFrom(tabs);
            option.shape = tabs->shape();
            option.text = tabs->tabText(i);
            option.rect = tabs->tabRect(i);
            const QRect room =
                tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            const QString tabCut =
                cut(option.text, tabs->fontMetrics().horizontalAdvance(option.text), room.width());
            if (!tabCut.isEmpty())
                return tabCut;
            if (tabs->x() + option.rect.right() >= pages->width())
                return cut(option.text, tabs->x() + option.rect.right() + 1, pages->width());
        }
    }
    return {};
}

QString Caption(const QWidget& widget) {
    if (widget.isWindow())
        return widget.windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
        return box->title();
    QStringList tabs;
    if (const auto* pages = qobject_cast<const QTabWidget*>(&widget)) {
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
    }
    return tabs.join(QStringLiteral(" | "));
}

QString SizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

int MenuHeight(const QWidget& window) {
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    return main && main->menuWidget() ? main->menuWidget()->height() : 0;
}

// Where the control lies in its parent; its size is left out where the font decides it (a label
// sized to its text, a page sized by its tab bar), its place where the parent decides it.
QString Geometry(const QWidget& widget) {
    const QString size = QStringLiteral(" size ") + SizeText(widget.size());
    if (widget.isWindow()) {
        if (widget.minimumSize() == widget.maximumSize())
            return size;
        // A window that may be resized has the menu's height, which is the font's, in its own:
        // what it is given is the room below the menu.
        const QSize menu(0, MenuHeight(widget));
        return QStringLiteral(" size %1%2, from %3 to %4")
            .arg(SizeText(widget.size() - menu),
                 menu.height() == 0 ? QString() : QStringLiteral(" below the menu"),
                 SizeText(widget.minimumSize() - menu), SizeText(widget.maximumSize() - menu));
    }
    // The menu bar spans the window, its height the font's; a bar of fixed height lies where the
    // window puts it, counted from below the menu.
    if (const QWidget* window = widget.parentWidget(); qobject_cast<const QMainWindow*>(window)) {
        if (widget.minimumHeight() != widget.maximumHeight())
            return QStringLiteral(" width %1").arg(widget.width());
        return QStringLiteral(" at %1,%2").arg(widget.x()).arg(widget.y() - MenuHeight(*window)) +
               size;
    }
    if (qobject_cast<const QStackedWidget*>(widget.parentWidget()))
        return {};
    const QString at = QStringLiteral(" at %1,%2").arg(widget.x()).arg(widget.y());
    const bool sizedByText =
        qobject_cast<const QLabel*>(&widget) && widget.size() == widget.sizeHint();
    return sizedByText ? at : at + size;
}

// A label's text where it is not at the left, middle: the warnings are centred.
QString Alignment(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (!label)
        return {};
    QString text;
    const Qt::Alignment alignment = label->alignment();
    if (alignment & Qt::AlignHCenter)
        text += QStringLiteral(" centred");
    else if (alignment & Qt::AlignRight)
        text += QStringLiteral(" right-aligned");
    if (alignment & Qt::AlignTop)
        text += QStringLiteral(" at the top");
    else if (alignment & Qt::AlignBottom)
        text += QStringLiteral(" at the bottom");
    return text;
}

QString Frame(const QWidget& widget) {
    const auto* frame = qobject_cast<const QFrame*>(&widget);
    if (!frame || frame->frameShape() == QFrame::NoFrame)
        return {};
    switch (frame->frameShadow()) {
    case QFrame::Sunken:
        return QStringLiteral(" sunken");
    case QFrame::Raised:
        return QStringLiteral(" raised");
    case QFrame::Plain:
        break;
    }
    return QStringLiteral(" framed");
}

// The text colour where a control sets its own rather than taking its parent's.
QString OwnTextColour(const QWidget& widget) {
    const QPalette& palette = widget.palette();
    if (!palette.isBrushSet(QPalette::Active, QPalette::WindowText))
        return {};
    const QColor colour = palette.color(QPalette::WindowText);
    if (const QWidget* parent = widget.parentWidget(); parent && !widget.isWindow()) {
        const QPalette& inherited = parent->palette();
        if (inherited.isBrushSet(QPalette::Active, QPalette::WindowText) &&
            inherited.color(QPalette::WindowText) == colour)
            return {};
    }
    return QStringLiteral(" text colour ") + colour.name();
}

// How high the grid's rows are, how they are picked, and what of the grid is left out.
QString GridBehaviour(const QTableView& grid) {
    QString text = QStringLiteral(" columns");
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        text += u' ' + QString::number(grid.columnWidth(column));
    text += QStringLiteral(", rows %1 high, %2 of %3, %4")
                .arg(grid.verticalHeader()->defaultSectionSize())
                .arg(QString::fromLatin1(
                    QMetaEnum::fromType<QAbstractItemView::SelectionMode>().valueToKey(
                        grid.selectionMode())))
                .arg(QString::fromLatin1(
                    QMetaEnum::fromType<QAbstractItemView::SelectionBehavior>().valueToKey(
                        grid.selectionBehavior())))
                .arg(QString::fromLatin1(
                    QMetaEnum::fromType<QAbstractItemView::EditTriggers>().valueToKeys(
                        int(grid.editTriggers()))));
    if (!grid.showGrid())
        text += QStringLiteral(", no grid lines");
    if (grid.verticalHeader()->isHidden())
        text += QStringLiteral(", no row heading");
    if (grid.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        text += QStringLiteral(", no horizontal scroll bar");
    return text;
}

void DescribeChildren(const QWidget& parent, int depth, QStringList& lines);

// The name a control is described by: a status panel has none of its own.
QString Name(const QWidget& widget) {
    return qobject_cast<const StatusPanel*>(&widget) ? QStringLiteral("panel")
                                                     : widget.objectName();
}

// One line a control, its children indented below it: name, geometry, caption, the grid's column
// widths and behaviour, how it is framed, coloured and aligned, whether it is hidden, and the
// font where it differs from its parent's.
void Describe(const QWidget& widget, int depth, QStringList& lines) {
    QString line = QString(2 * depth, u' ') + Name(widget) + Geometry(widget);
    if (QString caption = Caption(widget); !caption.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(
            caption.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")));
    if (widget.isWindow() && !widget.windowIcon().isNull())
        line += QStringLiteral(" with an icon");
    if (const auto* grid = qobject_cast<const QTableView*>(&widget))
        line += GridBehaviour(*grid);
    if (const auto* bar = qobject_cast<const QStatusBar*>(&widget); bar && bar->isSizeGripEnabled())
        line += QStringLiteral(" with a size grip");
    line += Frame(widget) + OwnTextColour(widget) + Alignment(widget);
    // A page behind another is hidden by its tab widget, a window until it is shown.
    if (widget.isHidden() && !widget.isWindow() &&
        !qobject_cast<const QStackedWidget*>(widget.parentWidget()))
        line += QStringLiteral(" hidden");
    if (const QFont font = widget.font();
        widget.isWindow() || font != widget.parentWidget()->font())
        line += font == QApplication::font()
                    ? QStringLiteral(" font of the desktop")
                    : QStringLiteral(" font %1 %2px%3")
                          .arg(font.family())
                          .arg(font.pixelSize())
                          .arg(font.bold() ? QStringLiteral(" bold") : QString());
    lines << line;
    DescribeChildren(widget, depth + 1, lines);
}

// The controls among the children, and those inside the children that are none (Qt's parts).
void DescribeChildren(const QWidget& parent, int depth, QStringList& lines) {
    QList<const QWidget*> children;
    // A tab widget's pages in the order of their tabs: the page in front is raised above the rest.
    if (const auto* pages = qobject_cast<const QStackedWidget*>(&parent)) {
        for (int i = 0; i < pages->count(); ++i)
            children << pages->widget(i);
    } else {
        for (const QObject* child : parent.children()) {
            if (const auto* widget = qobject_cast<const QWidget*>(child))
                children << widget;
        }
    }
    for (const QWidget* widget : std::as_const(children)) {
        if (widget->isWindow())
            continue;
        if (IsControl(*widget) || qobject_cast<const StatusPanel*>(widget))
            Describe(*widget, depth, lines);
        else
            DescribeChildren(*widget, depth, lines);
    }
}

// What the windows do wrong today, each an expected failure of its own check, so that a fix
// fails the run until its line here goes: the page control is 5 pixels wider than the client
// area at the design width, and two status texts are longer than their panels in the desktop's
// font.
const QMap<QString, const char*> KnownOutside = {
    {QStringLiteral("PageControl"), "the page control is wider than the client area"}};
const QMap<QString, const char*> KnownCutStatusTexts = {
    {QStringLiteral("Could Not Retrieve OS Ver."), "longer than panel 0"},
#ifndef Q_OS_WIN
    // Wine's sans-serif, which the Windows suites use, is narrower.
    {QStringLiteral("Wiping Applications from Device..."), "longer than panel 1"},
#endif
};

// Checks one finding: `why` is empty when all is well, and a known fault is expected to fail.
void CheckFinding(const QString& name, const QString& why,
                  const QMap<QString, const char*>& known = {}) {
    if (const char* reason = known.value(name))
        QEXPECT_FAIL("", reason, Continue);
    QVERIFY2(why.isEmpty(), qPrintable(name + QStringLiteral(": ") + why));
}

} // namespace

class TestLayout : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void everyCaptionFitsItsControl();
    void everyStatusTextFitsItsPanel();
    void noTwoSiblingControlsOverlap();
    void everyControlLiesInsideItsParent();
    void matchesTheCheckedInLayout();

private:
    // Each page in front once, so that each has the size its tab widget gives it, then the first.
    void StartProgram() override {
        ProgramTest::StartProgram();
        QTabWidget* pages = m_program->form->PageControl;
        for (int page = pages->count() - 1; page >= 0; --page) {
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
    }
    QList<QWidget*> Windows() { return {m_program->form.get(), &m_program->about}; }
};

void TestLayout::everyCaptionFitsItsControl() {
    qInfo("window font: %s", qPrintable(QFontInfo(m_program->form->font()).family()));
    for (QWidget* window : Windows()) {
        for (QWidget* control : Controls(*window))
            CheckFinding(control->objectName(), CutCaption(*control));
    }
}

// Each text the status bar shows, in the panel that shows it.
void TestLayout::everyStatusTextFitsItsPanel() {
    const PanelStatusBar& bar = *m_program->form->StatusBar1;
    qInfo("status bar font: %s", qPrintable(QFontInfo(bar.font()).family()));
    QStringList texts[PanelStatusBar::PanelCount] = {
        {"Retrieving OS Version...", "Could Not Retrieve OS Ver.", "OS Version: 4.5.1.18"}};
    for (int kind = 0; kind <= 255; ++kind) {
        if (const std::optional<QString> text = StatusText(static_cast<TStatusKind>(kind)))
            texts[1] << *text;
    }
    for (int panel = 0; panel < PanelStatusBar::PanelCount; ++panel) {
        for (const QString& text : std::as_const(texts[panel])) {
            bar.Panel(panel)->setText(text);
            CheckFinding(text, CutCaption(*bar.Panel(panel)), KnownCutStatusTexts);
        }
    }
}

void TestLayout::noTwoSiblingControlsOverlap() {
    QStringList overlaps;
    for (QWidget* window : Windows()) {
        const QList<QWidget*> controls = Controls(*window);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QWidget* a = controls[i];
                const QWidget* b = controls[j];
                if (a->parentWidget() == b->parentWidget() && TakesRoom(*a) && TakesRoom(*b) &&
                    a->geometry().intersects(b->geometry()))
                    overlaps << a->objectName() + QStringLiteral(" and ") + b->objectName();
            }
        }
    }
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u'\n')));
}

void TestLayout::everyControlLiesInsideItsParent() {
    for (QWidget* window : Windows()) {
        for (const QWidget* control : Controls(*window)) {
            const QWidget& parent = *control->parentWidget();
            const QString why = parent.rect().contains(control->geometry())
                                    ? QString()
                                    : QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                          .arg(control->x())
                                          .arg(control->y())
                                          .arg(control->width())
                                          .arg(control->height())
                                          .arg(parent.width())
                                          .arg(parent.height());
            CheckFinding(control->objectName(), why, KnownOutside);
        }
    }
}

// A change of place, size, caption or font shows here as a line of difference; what the windows
// have now is written beside the suite's binary to look at, or to check in when it is meant.
// A window that may be resized is described again at its largest, by the lines that differ.
void TestLayout::matchesTheCheckedInLayout() {
    QStringList lines;
    for (QWidget* window : Windows()) {
        // The progress bar takes its place over its panel when the panel is painted.
        window->repaint();
        QStringList design;
        Describe(*window, 0, design);
        lines << design;
        if (window->minimumSize() == window->maximumSize())
            continue;
        window->resize(window->maximumSize());
        window->repaint();
        QStringList largest;
        Describe(*window, 0, largest);
        lines << window->objectName() + QStringLiteral(" at its largest, where it differs:");
        for (const QString& line : std::as_const(largest)) {
            if (!design.contains(line))
                lines << line;
        }
    }
    const QString actual = lines.join(u'\n') + u'\n';
    QFile expected(QFINDTESTDATA("Layout.txt"));
    const QString checkedIn =
        expected.open(QIODevice::ReadOnly) ? QString::fromUtf8(expected.readAll()) : QString();
    if (actual != checkedIn) {
        QFile written(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/Layout.actual.txt"));
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(actual.toUtf8()) >= 0);
        qInfo("the layout as it is now: %s", qPrintable(written.fileName()));
    }
    QCOMPARE(actual.split(u'\n'), checkedIn.split(u'\n'));
}

QTEST_MAIN(TestLayout)
#include "tst_Layout.moc"
