#pragma once

#include "bridge/UserDialogs.h"

// The real dialogs, as Qt's standard message box and input dialog.
class WidgetDialogs : public UserDialogs {
public:
    void ShowMessage(const QString& caption, const QString& text, MessageIcon icon) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   TextEcho echo) override;
};
