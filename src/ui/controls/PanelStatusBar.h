#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

// One panel of the status bar: a label with a lowered bevel. An owner-drawn panel draws only
// its bevel and leaves the inside to whoever handles DrawPanel.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent);
    void SetOwnerDrawn(bool ownerDrawn);

Q_SIGNALS:
    // The inside of the panel in the status bar's coordinates.
    void DrawPanel(StatusPanel* panel, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ownerDrawn = false;
};

// A status bar of panels with fixed widths placed side by side from the left; the last one
// stretches to the bar's right end, under the size grip.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PanelCount = 3;

    PanelStatusBar(std::array<int, PanelCount> widths, QWidget* parent);
    StatusPanel* Panel(int index) const { return m_panels.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<int, PanelCount> m_widths;
    std::array<StatusPanel*, PanelCount> m_panels{};
};
