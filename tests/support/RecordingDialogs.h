#pragma once

#include "base/UserDialogs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Dialogs answered by the test: every question takes the next queued answer (Cancel when none
// is left), and every dialog shown is recorded.
class RecordingDialogs : public UserDialogs {
public:
    struct Shown {
        QString kind; // "message", "text", "yesno", "file" or "stop" (the wait mark's question)
        QString caption;
        QString text;
        MessageIcon icon = MessageIcon::None;
        TextEcho echo = TextEcho::Normal;
        MessageOwner owner = MessageOwner::ActiveWindow;

        friend bool operator==(const Shown&, const Shown&) = default;
        // How a failed comparison shows it.
        friend char* toString(const Shown& shown);
    };

    void ShowMessage(const QString& caption, const QString& text, MessageIcon icon,
                     MessageOwner owner = MessageOwner::ActiveWindow) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   TextEcho echo) override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    std::optional<QString> ChooseFile(const QString& filter) override;
    // Answered from its own queue: Yes, No, or (no value) left open until the tool ends. No when
    // the queue is empty. A tool that does not end within a bound fails the test and is stopped.
    bool AskToStopTool(const QString& text, const EndNotifier& tool) override;
    void ShowBusy(bool busy) override { busyChanges << busy; }

    void QueueText(std::optional<QString> answer) { m_textAnswers << answer; }
    void QueueYesNo(bool yes) { m_yesNoAnswers << yes; }
    void QueueFile(std::optional<QString> path) { m_fileAnswers << path; }
    void QueueStopAnswer(std::optional<bool> stop) { m_stopAnswers << stop; }

    QList<Shown> shown;
    // Every answer given to a text question, in order; no value for Cancel.
    QList<std::optional<QString>> answeredTexts;
    // Every change of the busy cursor, in order.
    QList<bool> busyChanges;
    // Called while each message box, question or file dialog is open, to look at the window behind
    // it or at what the tool has done meanwhile.
    std::function<void()> whileShown;

    QStringList MessageTexts() const;

private:
    QList<std::optional<QString>> m_textAnswers;
    QList<bool> m_yesNoAnswers;
    QList<std::optional<QString>> m_fileAnswers;
    QList<std::optional<bool>> m_stopAnswers;
};
