/*
 * Reads the fault knobs from the state's "faults" object into a Faults value and applies them at
 * fixed points of a run. FaultsFor filters by command word and converts each knob.
 * ActBeforeAnswering runs before the command, ShapeStdout turns the command's lines into standard
 * output bytes, and ActAfterAnswering delays the exit. A knob of the wrong JSON type counts as
 * absent.
 */
#include "Faults.h"

#include "PseudoRandom.h"
#include "base/LocalText.h"

#include <QJsonArray>
#include <chrono>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// A fixed seed makes the garbage output identical on every run.
constexpr quint32 GarbageSeed = 0x5eed1e55;

// Only a JSON number counts, so a string such as "5" yields nothing.
std::optional<qint64> Integer(const QJsonObject& knobs, const char* key) {
    const QJsonValue value = knobs[QLatin1String(key)];
    return value.isDouble() ? std::optional(value.toInteger()) : std::nullopt;
}

std::optional<QStringList> Lines(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList lines;
    for (const QJsonValue& line : value.toArray())
        lines.append(line.toString());
    return lines;
}

QByteArray Filler(qint64 count) {
    QByteArray filler;
    for (int line = 1; filler.size() < count; ++line) {
        filler += "filler line " + QByteArray::number(line).rightJustified(6, '0') +
                  " ----------------------------------------\r\n";
    }
    filler.truncate(count);
    return filler;
}

// Ends the process as an unhandled fault does on its platform: by a signal, or on Windows with an
// exception code as status (abort() there is an ordinary exit with status 3).
[[noreturn]] void Crash() {
#ifdef Q_OS_WIN
    constexpr UINT AccessViolation = 0xC0000005u;
    TerminateProcess(GetCurrentProcess(), AccessViolation);
#endif
    std::abort();
}

} // namespace

Faults FaultsFor(const QJsonObject& knobs, const QString& commandWord) {
    const QJsonValue command = knobs["command"];
    // Without a "command" knob the faults apply to every command. With one, they apply only when
    // it equals the command's first word.
    if (!command.isUndefined() && command.toString() != commandWord)
        return {};
    const QJsonValue raw = knobs["rawStdout"];
    const QJsonValue error = knobs["standardError"];
    // Positional, in Faults' member order. Missing knobs give 0 seconds for hang and linger and
    // false for the flags.
    return {
        knobs["hangSeconds"].toDouble(),
        Integer(knobs, "exitStatus"),
        knobs["crash"].toBool(),
        raw.isString() ? std::optional(raw.toString().toUtf8()) : std::nullopt,
        Lines(knobs["deviceInfoLines"]),
        Integer(knobs, "garbageBytes"),
        Integer(knobs, "oversizedOutputBytes"),
        knobs["malformedModuleLine"].toBool(),
        knobs["noScreenshot"].toBool(),
        Integer(knobs, "saveFragmentBytes"),
        Integer(knobs, "savePartBytes"),
        knobs["saveEmpty"].toBool(),
        error.isString() ? std::optional(error.toString().toUtf8()) : std::nullopt,
        knobs["lingerSeconds"].toDouble(),
    };
}

// A crash wins over a hang, so the hang only happens when there is no crash; zero seconds means no
// wait.
void ActBeforeAnswering(const Faults& faults) {
    if (faults.crash)
        Crash();
    std::this_thread::sleep_for(std::chrono::duration<double>(faults.hangSeconds));
}

void ActAfterAnswering(const Faults& faults) {
    std::this_thread::sleep_for(std::chrono::duration<double>(faults.lingerSeconds));
}

// Raw output replaces everything, then garbage bytes. Otherwise the lines are joined with CR LF
// and padded with filler up to the oversized count: 100 bytes of lines and 4096 requested add 3996
// bytes. A count no larger than the output leaves it unchanged.
QByteArray ShapeStdout(const QStringList& lines, const Faults& faults) {
    if (faults.rawStdout)
        return *faults.rawStdout;
    if (faults.garbageBytes)
        return PseudoRandomBytes(*faults.garbageBytes, GarbageSeed);
    QByteArray output;
    for (const QString& line : lines) {
        // Text in the user's code page, as a console program writes it; a module's name as it
        // was given.
        output += ToLocal8BitExact(line) + "\r\n";
    }
    if (faults.oversizedOutputBytes && *faults.oversizedOutputBytes > output.size())
        output += Filler(*faults.oversizedOutputBytes - output.size());
    return output;
}
