#pragma once

#include "base/UserDialogs.h"

#include <cstdio>

// Answers the password prompt with no password and says No or Cancel to everything else; a
// message means something went wrong, so it goes to the standard error.
class AnsweringDialogs : public UserDialogs {
public:
    void ShowMessage(const QString& caption, const QString& text, MessageIcon,
                     MessageOwner) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    std::optional<QString> AskText(const QString&, const QString&, TextEcho) override {
        return QString();
    }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> ChooseFile(const QString&) override { return std::nullopt; }
    bool AskToStopTool(const QString&, const EndNotifier&) override { return false; }
    void ShowBusy(bool) override {}
};
