#pragma once

#include <QProxyStyle>

// The style Qt would choose, except that the pictures of the tool and menu bars' extension
// buttons are read only when such a button is first drawn: every menu bar makes its extension
// button at once, and the style's picture for it loads the image-format plug-ins, while this
// window's menus always fit and the button never shows.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
