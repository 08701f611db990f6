#pragma once

#include "base/UserDialogs.h"

// The real dialogs: Qt's standard message box, input dialog and file dialog.
class WidgetDialogs : public UserDialogs {
public:
    void ShowMessage(const QString& caption, const QString& text, MessageIcon icon,
                     MessageOwner owner = MessageOwner::ActiveWindow) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   TextEcho echo) override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    std::optional<QString> ChooseFile(const QString& filter) override;
    bool AskToStopTool(const QString& text, const EndNotifier& tool) override;
    void ShowBusy(bool busy) override;
};

// "*.cod and *.jar files (*.cod *.jar)" for "*.cod and *.jar files |*.cod; *.jar".
QString QtNameFilter(const QString& filter);
