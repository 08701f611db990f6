#include "support/RecordingDialogs.h"

#include "base/ApplicationTitle.h"
#include "process/EndNotifier.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>

char* toString(const RecordingDialogs::Shown& shown) {
    return QTest::toString(QStringList{shown.kind, shown.caption, shown.text,
                                       QString::number(int(shown.icon)),
                                       QString::number(int(shown.owner))}
                               .join(QStringLiteral(" | ")));
}

void RecordingDialogs::ShowMessage(const QString& caption, const QString& text, MessageIcon icon,
                                   MessageOwner owner) {
    shown << Shown{QStringLiteral("message"), caption, text, icon, TextEcho::Normal, owner};
    if (whileShown)
        whileShown();
}

std::optional<QString> RecordingDialogs::AskText(const QString& caption, const QString& prompt,
                                                 TextEcho echo) {
    shown << Shown{QStringLiteral("text"), caption, prompt, MessageIcon::None, echo};
    answeredTexts << (m_textAnswers.isEmpty() ? std::nullopt : m_textAnswers.takeFirst());
    return answeredTexts.last();
}

bool RecordingDialogs::AskYesNo(const QString& caption, const QString& text) {
    shown << Shown{QStringLiteral("yesno"), caption, text};
    if (whileShown)
        whileShown();
    return !m_yesNoAnswers.isEmpty() && m_yesNoAnswers.takeFirst();
}

bool RecordingDialogs::AskToStopTool(const QString& text, const EndNotifier& tool) {
    shown << Shown{QStringLiteral("stop"), ApplicationTitle, text};
    if (whileShown)
        whileShown();
    const std::optional<bool> answer =
        m_stopAnswers.isEmpty() ? std::optional(false) : m_stopAnswers.takeFirst();
    if (answer)
        return *answer;
    bool ended = false;
    const QMetaObject::Connection connection =
        QObject::connect(&tool, &EndNotifier::Ended, [&ended] { ended = true; });
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    return false;
}

std::optional<QString> RecordingDialogs::ChooseFile(const QString& filter) {
    shown << Shown{QStringLiteral("file"), QString(), filter};
    if (whileShown)
        whileShown();
    return m_fileAnswers.isEmpty() ? std::nullopt : m_fileAnswers.takeFirst();
}

QStringList RecordingDialogs::MessageTexts() const {
    QStringList texts;
    for (const Shown& s : shown) {
        if (s.kind == QStringLiteral("message"))
            texts << s.text;
    }
    return texts;
}
