#include "support/RecordingDialogs.h"

void RecordingDialogs::ShowMessage(const QString& caption, const QString& text,
                                   MessageIcon icon) {
    shown << Shown{QStringLiteral("message"), caption, text, icon, TextEcho::Normal};
    if (onMessage)
        onMessage();
}

std::optional<QString> RecordingDialogs::AskText(const QString& caption, const QString& prompt,
                                                 TextEcho echo) {
    shown << Shown{QStringLiteral("text"), caption, prompt, MessageIcon::None, echo};
    return m_textAnswers.isEmpty() ? std::nullopt : m_textAnswers.takeFirst();
}

QStringList RecordingDialogs::MessageTexts() const {
    QStringList texts;
    for (const Shown& s : shown) {
        if (s.kind == QStringLiteral("message"))
            texts << s.text;
    }
    return texts;
}
