/*
 * Renames files in the current folder whose names ParseSetAsideName recognises back to the file
 * name each records, or to an earlier-copy name when that one is taken, and writes one sentence
 * per file. RecoverSetAsideCopies does this for every such file and shows all the sentences in one
 * message, or nothing when none is found.
 */
#include "operations/CopyRecovery.h"

#include "bridge/ApplicationTitle.h"
#include "bridge/UserDialogs.h"
#include "operations/CopyNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace {

// A recognised file: its current name, and what ParseSetAsideName read from that name.
struct Leftover {
    QString name;
    SetAsideFile setAside;
};

// Sorted by the name each had, then by number, so that the message reads in order.
QList<Leftover> Leftovers() {
    QList<Leftover> found;
    // Hidden and system entries are listed too, so that a set-aside file with those attributes is
    // still recovered.
    const QStringList names =
        QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names) {
        if (const std::optional<SetAsideFile> setAside = ParseSetAsideName(name))
            found.append({name, *setAside});
    }
    std::sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) {
        return std::pair(a.setAside.fileName, a.setAside.number) <
               std::pair(b.setAside.fileName, b.setAside.number);
    });
    return found;
}

// What the user is told about the file.
QString Recover(const Leftover& file) {
    const QString& original = file.setAside.fileName;
    // When the name is free but the rename fails, the file is reported as keeping its name.
    if (!QFileInfo::exists(original)) {
        if (QFile::rename(file.name, original))
            return QStringLiteral("%1 is back under its own name.").arg(original);
    } else if (const QString earlier = EarlierCopyName(original);
               QFile::rename(file.name, earlier)) {
        return QStringLiteral("%1 is kept as \"%2\", because a file named %1 is there already.")
            .arg(original, earlier);
    }
    return QStringLiteral("%1 cannot be renamed and keeps its name.").arg(file.name);
}

} // namespace

void RecoverSetAsideCopies(UserDialogs& dialogs) {
    QStringList lines;
    for (const Leftover& file : Leftovers())
        lines.append(Recover(file));
    // With nothing recovered the user is not told anything.
    if (lines.isEmpty())
        return;
    lines.prepend(QStringLiteral("A removal was interrupted the last time Blumdrift ran in this "
                                 "folder. The earlier copies it had set aside are recovered:"));
    dialogs.ShowMessage(ApplicationTitle, lines.join(u'\n'), MessageIcon::None,
                        MessageOwner::Screen);
}
