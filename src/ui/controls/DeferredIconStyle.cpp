#include "ui/controls/DeferredIconStyle.h"

#include "ui/controls/DeferredIcon.h"

#include <QPointer>

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Extension buttons ask without an option, and the picture follows the widget's direction.
    return DeferredIcon([style = QPointer<const QStyle>(baseStyle()), standardIcon,
                         widget = QPointer<const QWidget>(widget)] {
        return style ? style->standardIcon(standardIcon, nullptr, widget) : QIcon();
    });
}
