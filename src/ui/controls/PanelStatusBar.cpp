/*
 * Places label panels side by side across a status bar. Each panel either paints as a plain label
 * or paints only its bevel and signals a handler to fill the inside.
 */
#include "ui/controls/PanelStatusBar.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(2);
    // Panel texts can come from the device.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::SetOwnerDrawn(bool ownerDrawn) {
    m_ownerDrawn = ownerDrawn;
    update();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    if (!m_ownerDrawn) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.end();
    const QRect inside = contentsRect();
    // contentsRect is in the panel's own coordinates, and adding pos() moves it into the status
    // bar's.
    Q_EMIT DrawPanel(this, inside.translated(pos()));
}

PanelStatusBar::PanelStatusBar(std::array<int, PanelCount> widths, QWidget* parent)
    : QStatusBar(parent), m_widths(widths) {
    for (StatusPanel*& panel : m_panels)
        panel = new StatusPanel(this);
}

void PanelStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    int left = 0;
    for (int i = 0; i < PanelCount; ++i) {
        const bool last = i == PanelCount - 1;
        // With widths {100, 80, 50} in a 400 pixel bar, the panels start at 0, 100 and 180, and
        // the last is 220 wide. In a 200 pixel bar the last keeps its 50 and runs past the edge.
        const int width = last ? std::max(m_widths[i], this->width() - left) : m_widths[i];
        m_panels[i]->setGeometry(left, 0, width, height());
        left += width;
    }
    if (auto* grip = findChild<QSizeGrip*>())
        grip->raise();
}
