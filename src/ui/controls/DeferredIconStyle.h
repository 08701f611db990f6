#pragma once

#include <QProxyStyle>

// The style Qt would choose, drawing what it draws, except that it reads no picture before it is
// needed nor through the image-format plug-ins:
// - the pictures of the tool and menu bars' extension buttons are read only when such a button is
//   first drawn: every menu bar makes its extension button at once, and the style's picture for it
//   loads the plug-ins, while this window's menus always fit and the button never shows;
// - the picture of a group box's frame, which Fusion reads by name with the plug-ins at the first
//   group box drawn, is read as a PNG and handed to Qt's pixmap cache just before.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    mutable bool m_groupBoxFrameRead = false;
};

// The picture Fusion draws a group box's frame with.
inline const QString FusionGroupBoxFrame =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
