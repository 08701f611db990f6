#pragma once

#include <QString>
#include <optional>

class EndNotifier;

enum class MessageIcon { None, Error };
enum class TextEcho { Normal, Password };
// Who a message box belongs to: the active window, which waits for it; no window, so that the
// main window stays usable while it is open; or the screen, centred on it and waited for like
// the active window's.
enum class MessageOwner { ActiveWindow, None, Screen };

// Every question and message the program puts to the user goes through this seam, so tests can
// answer the dialogs and record what was shown. The real dialogs live with the window code.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A box with one OK button. Its text is shown as written, never as markup.
    virtual void ShowMessage(const QString& caption, const QString& text, MessageIcon icon,
                             MessageOwner owner = MessageOwner::ActiveWindow) = 0;

    // A modal one-line entry of at most 255 characters; no value when the user cancels.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           TextEcho echo) = 0;

    // A modal question with Yes (the default) and No (also Escape); true for Yes.
    virtual bool AskYesNo(const QString& caption, const QString& text) = 0;

    // The file-open dialog; `filter` is "description|pattern; pattern". No value when cancelled.
    virtual std::optional<QString> ChooseFile(const QString& filter) = 0;

    // The question at a wait mark, whether to stop the running tool: true for Yes (stop). No,
    // waiting on, is the default, so that a stray Return does not stop a run that may be
    // changing the device. When the tool ends while the question is open, the question closes
    // by itself, answered No.
    virtual bool AskToStopTool(const QString& text, const EndNotifier& tool) = 0;

    // Shows, or stops showing, that the program waits for the tool (the busy cursor).
    virtual void ShowBusy(bool busy) = 0;
};

inline constexpr int MaxEntryLength = 255;
