/*
 * Cuts each tab's horizontal padding to 4 pixels and keeps every other metric from the base style.
 */
#include "ui/controls/CompactTabStyle.h"

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (metric == PM_TabBarTabHSpace)
        return 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
