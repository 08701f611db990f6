#pragma once

#include <QString>
#include <optional>

enum class MessageIcon { None, Error };
enum class TextEcho { Normal, Password };

// Every question and message the program puts to the user goes through this seam, so tests can
// answer the dialogs and record what was shown. The real dialogs live with the window code.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A modal box with one OK button.
    virtual void ShowMessage(const QString& caption, const QString& text, MessageIcon icon) = 0;

    // A modal one-line entry of at most 255 characters; no value when the user cancels.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           TextEcho echo) = 0;
};

inline constexpr int MaxEntryLength = 255;
