// The real program window listing a prepared capture of modules on an X display with the
// accessibility bridge on and a screen reader's events registered, inside a D-Bus session with an
// AT-SPI bus: how long from the click to the filled and painted grid, the peak memory, and how
// long the window went without answering meanwhile. With "--walk" an accessibility client then
// asks for the grid as a screen reader does on focus: the table, the focused cell and every cell
// of the visible rows.
//
// bench-answering-window CAPTURE MODULES [--walk] prints "name value" lines, or "skipped REASON"
// when the display or the bus cannot be had.
#include "AnsweringProbes.h"
#include "BenchFolder.h"
#include "FigureNames.h"
#include "ScreenReaderListener.h"
#include "WindowActions.h"
#include "support/InstalledProgram.h"
#include "support/ProgramFixture.h"
#include "ui/controls/StringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr int BridgeWaitMilliseconds = 10000;
constexpr int ListingWaitMilliseconds = 600000;
constexpr double NanosecondsPerMillisecond = 1e6;

// Grid rows that count the cells turned into text.
class CountedRows final : public GridRows {
public:
    CountedRows(std::shared_ptr<const GridRows> rows, qint64& texts)
        : m_rows(std::move(rows)), m_texts(texts) {}
    int RowCount() const override { return m_rows->RowCount(); }
    QString Cell(int row, int column) const override {
        ++m_texts;
        return m_rows->Cell(row, column);
    }

private:
    std::shared_ptr<const GridRows> m_rows;
    qint64& m_texts;
};

// The window, with the grid's rows counted and the time its filling took.
class CountingForm : public RecordingForm {
public:
    using RecordingForm::RecordingForm;

    void FillGrid(const QStringList& heading, std::shared_ptr<const GridRows> rows) override {
        QElapsedTimer fill;
        fill.start();
        RecordingForm::FillGrid(heading, std::make_shared<CountedRows>(std::move(rows), cellTexts));
        fillNanoseconds = fill.nsecsElapsed();
        if (onFilled)
            onFilled();
    }

    qint64 cellTexts = 0;
    qint64 fillNanoseconds = 0;
    std::function<void()> onFilled;
};

void Print(const std::string& name, double value) {
    std::printf("%s %.3f\n", name.c_str(), value);
}

int Skip(const QString& reason) {
    std::printf("skipped %s\n", qPrintable(reason));
    return 0;
}

// Lets the event loop run until done() or the time is up; whether done() became true.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// The process's resident memory now and at its peak, in kilobytes.
struct Memory {
    double resident = 0;
    double peak = 0;
};

Memory MemoryNow() {
    QFile status(QStringLiteral("/proc/self/status"));
    Memory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const double kilobytes = line.mid(6).trimmed().split(' ').value(0).toDouble();
        if (line.startsWith("VmRSS:"))
            memory.resident = kilobytes;
        else if (line.startsWith("VmHWM:"))
            memory.peak = kilobytes;
    }
    return memory;
}

// Asks for the grid as a screen reader does when it takes the focus: the table and its size, the
// focused cell, and the name, state and place of every cell in the visible rows.
void WalkVisibleRows(StringGrid& grid, CountingForm& form) {
    const qint64 textsBefore = form.cellTexts;
    const Memory before = MemoryNow();
    QElapsedTimer walk;
    walk.start();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells) {
        std::fprintf(stderr, "the grid has no accessible table\n");
        return;
    }
    Print("walk_table_rows", cells->rowCount());
    Print("walk_table_children", table->childCount());
    int objects = 0;
    QString seen;
    if (QAccessibleInterface* focused = table->focusChild()) {
        seen += focused->text(QAccessible::Name);
        ++objects;
    }
    const int first = grid.rowAt(0);
    int last = grid.rowAt(grid.viewport()->height() - 1);
    if (last < 0)
        last = cells->rowCount() - 1;
    for (int row = first; row >= 0 && row <= last; ++row) {
        for (int column = 0; column < cells->columnCount(); ++column) {
            QAccessibleInterface* cell = cells->cellAt(row, column);
            if (!cell)
                continue;
            seen += cell->text(QAccessible::Name);
            if (cell->state().selected)
                seen += u'*';
            seen += QString::number(cell->rect().height());
            ++objects;
        }
    }
    Print(Figure::WalkMilliseconds, double(walk.nsecsElapsed()) / NanosecondsPerMillisecond);
    Print(Figure::WalkVisibleRows, last - first + 1);
    Print(Figure::WalkObjects, objects);
    Print(Figure::WalkTexts, double(form.cellTexts - textsBefore));
    Print("walk_text_chars", seen.size());
    Print("walk_added_kB", MemoryNow().resident - before.resident);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString capture = arguments.value(1);
    const int modules = arguments.value(2).toInt();
    const bool walk = arguments.value(3) == QStringLiteral("--walk");
    if (capture.isEmpty() || modules <= 0) {
        std::fprintf(stderr, "usage: bench-answering-window CAPTURE MODULES [--walk]\n");
        return 2;
    }
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return Skip(QStringLiteral("not on an X display"));
    // The screen reader first, as on a desktop: asking for the AT-SPI bus starts it, and the
    // program's bridge connects to a bus already running.
    ScreenReaderListener screenReader;
    if (const QString failed = screenReader.Listen(); !failed.isEmpty())
        return Skip(failed);
    if (!WaitFor([] { return QAccessible::isActive(); }, BridgeWaitMilliseconds))
        return Skip(QStringLiteral("the accessibility bridge did not come on"));

    ProgramFixture program;
    InstallProgram(QStringLiteral(BENCH_TOOL_PATH),
                   program.folder.FilePath(QStringLiteral("JavaLoader.exe")));
    if (!QFile::copy(capture, program.folder.FilePath(CaptureFileName))) {
        std::fprintf(stderr, "cannot copy the capture %s\n", qPrintable(capture));
        return 1;
    }
    CountingForm& form = program.Start<CountingForm>();
    if (!WaitFor([&] { return ShowsOsVersion(form); }, BridgeWaitMilliseconds)) {
        std::fprintf(stderr, "the device query did not succeed\n");
        return 1;
    }
    ShowModulePage(form);
    // The window shown and painted, and the screen reader's first events heard, before the click.
    WaitFor([&] { return screenReader.EventsHeard() > 0; }, BridgeWaitMilliseconds);
    WaitFor([] { return false; }, 300);
    const int eventsBefore = screenReader.EventsHeard();
    const qint64 textsBefore = form.cellTexts;

    StringGrid& grid = *form.strgrdFileList;
    QElapsedTimer clock;
    clock.start();
    AnswerWatch watch(clock, *form.btRetrieveFiles);
    PaintedAfter painted(clock, *grid.viewport());
    qint64 filled = -1;
    form.onFilled = [&] {
        filled = clock.nsecsElapsed();
        painted.Arm();
    };
    watch.Start();
    const qint64 clicked = clock.nsecsElapsed();
    form.btRetrieveFiles->click();
    const qint64 returned = clock.nsecsElapsed();
    const bool done = WaitFor([&] { return painted.Painted() >= 0; }, ListingWaitMilliseconds);
    watch.Stop();
    const Memory memory = MemoryNow();
    if (!done || grid.RowCount() != modules + 1) {
        std::fprintf(stderr, "the grid was not filled and painted: %d rows\n", grid.RowCount());
        return 1;
    }
    const auto milliseconds = [&](qint64 nanoseconds) {
        return double(nanoseconds) / NanosecondsPerMillisecond;
    };
    Print(Figure::AccessibilityActive, QAccessible::isActive() ? 1 : 0);
    Print(Figure::AnsweringTotal, milliseconds(painted.Painted() - clicked));
    Print("filled_at_ms", milliseconds(filled - clicked));
    Print("fill_ms", milliseconds(form.fillNanoseconds));
    Print("click_returned_at_ms", milliseconds(returned - clicked));
    Print(Figure::PeakMegabytes, memory.peak * 1024 / 1e6);
    Print(Figure::TimerGap, milliseconds(watch.LongestTickGap()));
    Print("timer_gap_at_ms", milliseconds(watch.LongestTickGapStart() - clicked));
    Print("timer_ticks", watch.Ticks());
    Print(Figure::RepaintWait, milliseconds(watch.LongestRepaintWait()));
    Print("repaints", watch.Repaints());
    Print(Figure::CellTexts, double(form.cellTexts - textsBefore));
    Print("events_heard", screenReader.EventsHeard() - eventsBefore);
    if (walk)
        WalkVisibleRows(grid, form);
    std::fflush(stdout);
    return 0;
}
