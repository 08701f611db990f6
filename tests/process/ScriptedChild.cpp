/*
 * A process back end that runs no process. Start records the command line and working folder, then
 * posts the script's output chunks, its error chunks and its end as zero-delay timer calls, so
 * they come at the event loop's next pass in that order. Kill records itself and, unless the
 * script outlives kills, posts an end like SIGKILL's. End asserts that it emits Done only once.
 */
#include "ScriptedChild.h"

#include <QTimer>
#include <utility>

ScriptedChild::ScriptedChild(ChildScript script, ChildRecord& record)
    : m_script(std::move(script)), m_record(record) {}

std::optional<ProcessBackEnd::StartError> ScriptedChild::Start(const QString& commandLine,
                                                               const QString& workingDirectory) {
    m_record.commandLine = commandLine;
    m_record.workingDirectory = workingDirectory;
    m_record.events << QStringLiteral("start");
    // A failed start returns before posting anything, so none of the script's output or end ever
    // arrives.
    if (m_script.failsToStart)
        return m_script.startError;
    // Posted in order: the chunks, then the end.
    for (const QByteArray& bytes : std::as_const(m_script.output))
        QTimer::singleShot(0, this, [this, bytes] { Q_EMIT OutputRead(bytes); });
    for (const QByteArray& bytes : std::as_const(m_script.error))
        QTimer::singleShot(0, this, [this, bytes] { Q_EMIT ErrorRead(bytes); });
    if (m_script.end)
        EndSoon(*m_script.end);
    return std::nullopt;
}

void ScriptedChild::Kill() {
    m_record.events << QStringLiteral("kill");
    if (m_script.killEnds)
        EndSoon(Killed);
}

void ScriptedChild::End(ScriptedEnd end) {
    // A back end tells its end once; a second end is a fault of the script.
    Q_ASSERT(!m_ended);
    m_ended = true;
    Q_EMIT Done(end.ending, end.exitCode);
}

void ScriptedChild::EndSoon(ScriptedEnd end) {
    QTimer::singleShot(0, this, [this, end] { End(end); });
}
