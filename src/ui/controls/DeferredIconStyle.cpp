/*
 * Makes two costly picture reads wait until they are needed. The toolbar extension buttons get
 * deferred icons that ask the base style only when first drawn. Under Fusion, the group box frame
 * picture is cached just before the first frame is drawn.
 */
#include "ui/controls/DeferredIconStyle.h"

#include "ui/controls/DeferredIcon.h"
#include "ui/controls/FileIcon.h"

#include <QPointer>
#include <QWidget>

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Extension buttons ask without an option, and the picture follows the widget's direction.
    return DeferredIcon([style = QPointer<const QStyle>(baseStyle()), standardIcon,
                         widget = QPointer<const QWidget>(widget)] {
        // QPointer becomes null if the base style is destroyed first, and the icon is then null.
        return style ? style->standardIcon(standardIcon, nullptr, widget) : QIcon();
    });
}

void DeferredIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    // The flag is set before the style name is checked, so the check runs once per style object,
    // whatever the base style is.
    if (element == PE_FrameGroupBox && !m_groupBoxFrameRead) {
        m_groupBoxFrameRead = true;
        if (baseStyle()->name() == QStringLiteral("fusion"))
            CachePictureFile(FusionGroupBoxFrame);
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
