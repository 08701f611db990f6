/*
 * Records every dialog request in shown, in order, and answers each from its own queue, taking the
 * first entry. An empty queue answers No, no text or no file. whileShown, when set, runs while a
 * box would be open, so a test can look at the window at that moment. AskToStopTool may also leave
 * its question open until the tool ends.
 */
#include "support/RecordingDialogs.h"

#include "base/ApplicationTitle.h"
#include "process/EndNotifier.h"

#include <QTest>
#include <chrono>

namespace {

// Far longer than any tool a suite leaves a question open for takes to end.
constexpr std::chrono::seconds OpenQuestionLimit(10);

} // namespace

// Lets QCOMPARE print a Shown that differs; the echo is not part of the printed text.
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
    // answeredTexts keeps every answer given, including nullopt when the queue is empty.
    answeredTexts << (m_textAnswers.isEmpty() ? std::nullopt : m_textAnswers.takeFirst());
    return answeredTexts.last();
}

bool RecordingDialogs::AskYesNo(const QString& caption, const QString& text) {
    shown << Shown{QStringLiteral("yesno"), caption, text};
    if (whileShown)
        whileShown();
    // With nothing queued the answer is No.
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
    // Connected before the wait, so an end signalled while qWaitFor processes events is not
    // missed.
    const QMetaObject::Connection connection =
        QObject::connect(&tool, &EndNotifier::Ended, [&ended] { ended = true; });
    const bool endedInTime = QTest::qWaitFor(
        [&ended] { return ended; }, int(std::chrono::milliseconds(OpenQuestionLimit).count()));
    QObject::disconnect(connection);
    // The tool ended on its own while the question was open, so it need not be stopped.
    if (endedInTime)
        return false;
    // The tool that was to end never did: the suite fails now, rather than at ctest's limit,
    // and the tool is stopped so that the run comes back.
    QTest::qFail(qPrintable(QStringLiteral("The tool had not ended %1 s after the question "
                                           "\"%2\" was left open")
                                .arg(OpenQuestionLimit.count())
                                .arg(text)),
                 __FILE__, __LINE__);
    return true;
}

std::optional<QString> RecordingDialogs::ChooseFile(const QString& filter) {
    shown << Shown{QStringLiteral("file"), QString(), filter};
    if (whileShown)
        whileShown();
    // With nothing queued, no file is chosen.
    return m_fileAnswers.isEmpty() ? std::nullopt : m_fileAnswers.takeFirst();
}

// Only message boxes are kept, in the order they were shown.
QStringList RecordingDialogs::MessageTexts() const {
    QStringList texts;
    for (const Shown& s : shown) {
        if (s.kind == QStringLiteral("message"))
            texts << s.text;
    }
    return texts;
}
