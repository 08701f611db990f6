#pragma once

#include <QProxyStyle>

// Tabs with the narrow padding of classic desktop tab controls, so that the three page captions
// fit side by side in the window's width.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
