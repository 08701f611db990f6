/*
 * Runs the program under valgrind's callgrind tool, with the profile written into a temporary
 * folder, and reads the count from the profile's totals line.
 */
#include "InstructionCount.h"

#include "RunToEnd.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

QString ValgrindPath() {
    return QStandardPaths::findExecutable(QStringLiteral("valgrind"));
}

std::optional<double> CountInstructions(const QString& program) {
    const QString valgrind = ValgrindPath();
    QTemporaryDir folder;
    // The temporary folder and the profile inside it are removed when the function returns.
    if (valgrind.isEmpty() || !folder.isValid())
        return std::nullopt;
    const QString profile = folder.filePath(QStringLiteral("callgrind.out"));
    if (!RunToEnd(valgrind, {QStringLiteral("-q"), QStringLiteral("--tool=callgrind"),
                             QStringLiteral("--callgrind-out-file=") + profile, program}))
        return std::nullopt;
    QFile file(profile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The profile ends with the total of its one event, the instructions: "totals: N".
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        bool ok = false;
        // Lines without the totals prefix, or whose number does not parse, are passed over. If no
        // line parses, there is no count.
        if (line.startsWith("totals:")) {
            const double total = line.mid(7).trimmed().toDouble(&ok);
            if (ok)
                return total;
        }
    }
    return std::nullopt;
}
