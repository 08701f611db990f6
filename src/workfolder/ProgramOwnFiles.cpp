#include "workfolder/ProgramOwnFiles.h"

#include <QCoreApplication>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// Windows loads a program's DLLs from its own folder before any other; the installer leaves its
// uninstaller there.
bool IsLibrary(const QString& name) {
    return name.endsWith(".dll"_L1, Qt::CaseInsensitive);
}

bool IsInstalledBeside(const QString& name) {
    return name.compare("Uninstall.exe"_L1, Qt::CaseInsensitive) == 0;
}
#else
// A program here loads its libraries from the system's folders; only its plug-ins come from
// beside it.
bool IsLibrary(const QString& name) {
    return name.endsWith(".so"_L1) || name.contains(".so."_L1);
}

bool IsInstalledBeside(const QString&) {
    return false;
}
#endif

// Qt looks for plug-ins in the program's folder, each kind in a sub-folder of its own.
bool HoldsPlugins(const FolderHandle& folder, const QString& name) {
    std::optional<FolderHandle> plugins = OpenFolder(folder.path + u'/' + name);
    if (!plugins)
        return false;
    QStringList names;
    const bool listed = ListEntries(*plugins, names);
    CloseFolder(*plugins);
    return listed && std::any_of(names.begin(), names.end(), IsLibrary);
}

} // namespace

std::optional<ProgramOwnFiles> ProgramOwnFilesIn(const FolderHandle& folder) {
    const std::optional<FileIdentity> here = IdentityAt(folder, QStringLiteral("."));
    if (!here)
        return std::nullopt;
    if (IdentityOfPath(QCoreApplication::applicationDirPath()) != here)
        return ProgramOwnFiles{};
    QStringList names;
    if (!ListEntries(folder, names))
        return std::nullopt;
    const std::optional<FileIdentity> program =
        IdentityOfPath(QCoreApplication::applicationFilePath());
    ProgramOwnFiles own;
    for (const QString& name : names) {
        const std::optional<FileIdentity> identity = IdentityAt(folder, name);
        const bool isOwn =
            (identity && identity == program) || IsLibrary(name) || IsInstalledBeside(name) ||
            (EntryAt(folder, name) == EntryKind::Directory && HoldsPlugins(folder, name));
        if (!isOwn)
            continue;
        own.names.append(name);
        if (identity)
            own.identities.append(*identity);
    }
    return own;
}
