#pragma once

#include "bridge/UserDialogs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Dialogs answered by the test: every question takes the next queued answer (Cancel when none
// is left), and every dialog shown is recorded.
class RecordingDialogs : public UserDialogs {
public:
    struct Shown {
        QString kind; // "message" or "text"
        QString caption;
        QString text;
        MessageIcon icon = MessageIcon::None;
        TextEcho echo = TextEcho::Normal;

        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void ShowMessage(const QString& caption, const QString& text, MessageIcon icon) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   TextEcho echo) override;

    void QueueText(std::optional<QString> answer) { m_textAnswers << answer; }

    QList<Shown> shown;
    // Called while each message is on screen, to look at the window behind it.
    std::function<void()> onMessage;

    QStringList MessageTexts() const;

private:
    QList<std::optional<QString>> m_textAnswers;
};
