#include "copies/CopyRecovery.h"

#include "base/ApplicationTitle.h"
#include "base/UserDialogs.h"
#include "copies/CopyNames.h"
#include "workfolder/FolderGate.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace {

const QString NotRecovered = QStringLiteral(
    "The earlier copies that an interrupted removal set aside were not all recovered.");

struct Leftover {
    QString name;
    SetAsideFile setAside;
};

// Sorted by the name each had, then by number, so that the message reads in order.
QList<Leftover> Leftovers(const FolderGate& folder) {
    QList<Leftover> found;
    for (const QString& name : folder.PlainFileNames(NotRecovered)) {
        if (const std::optional<SetAsideFile> setAside = ParseSetAsideName(name))
            found.append({name, *setAside});
    }
    std::sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) {
        return std::pair(a.setAside.fileName, a.setAside.number) <
               std::pair(b.setAside.fileName, b.setAside.number);
    });
    return found;
}

// What the user is told about the file; nothing for a duplicate that is no longer needed. A name
// that an earlier leftover has taken back this time keeps that one.
QString Recover(const FolderGate& folder, const Leftover& file, bool nameRecovered) {
    const QString& original = file.setAside.fileName;
    if (nameRecovered) {
        if (const QString earlier = EarlierCopyName(folder, original, NotRecovered);
            folder.Rename(file.name, earlier))
            return QStringLiteral("%1 is also kept as \"%2\".").arg(original, earlier);
    } else if (!folder.Exists(original, NotRecovered)) {
        if (folder.Rename(file.name, original))
            return QStringLiteral("%1 is back under its own name.").arg(original);
    } else if (folder.SameBytes(original, file.name)) {
        if (folder.Remove(file.name))
            return {};
    } else if (folder.IsPlainFile(original, NotRecovered)) {
        const QString incomplete = IncompleteCopyName(folder, original, NotRecovered);
        if (folder.Rename(original, incomplete) && folder.Rename(file.name, original))
            return QStringLiteral("%1 is back under its own name; what the interrupted save "
                                  "wrote there is kept as \"%2\".")
                .arg(original, incomplete);
    }
    return QStringLiteral("%1 cannot be renamed and keeps its name.").arg(file.name);
}

} // namespace

void RecoverSetAsideCopies(const FolderGate& folder, UserDialogs& dialogs) {
    QStringList lines;
    QStringList recovered;
    for (const Leftover& file : Leftovers(folder)) {
        const bool nameRecovered =
            std::any_of(recovered.begin(), recovered.end(), [&](const QString& name) {
                return folder.SameName(name, file.setAside.fileName);
            });
        if (const QString line = Recover(folder, file, nameRecovered); !line.isEmpty())
            lines.append(line);
        recovered.append(file.setAside.fileName);
    }
    if (lines.isEmpty())
        return;
    // The renames are on the disk before the user is told where each copy is.
    folder.SyncNames(NotRecovered);
    lines.prepend(QStringLiteral("A removal was interrupted the last time Blumdrift ran in this "
                                 "folder. The earlier copies it had set aside are recovered:"));
    dialogs.ShowMessage(ApplicationTitle, lines.join(u'\n'), MessageIcon::None,
                        MessageOwner::Screen);
}
