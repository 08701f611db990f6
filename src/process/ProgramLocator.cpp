#include "process/ProgramLocator.h"

#include "base/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "base/WindowsErrorText.h"

#include <qt_windows.h>
#else
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

// What the system says of one name: a file, something else (a folder), nothing, or an error.
enum class Answer { File, NotFile, Missing, Failed };

struct Looked {
    Answer answer;
    QString reason;
};

#ifdef Q_OS_WIN
QString SystemText(DWORD code) {
    return TrimmedSystemText(WindowsErrorText(code));
}

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A folder that is gone answers "path not found" for a name in it, which is no answer about the
// name.
Looked LookAt(const QString& path) {
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return {attributes & FILE_ATTRIBUTE_DIRECTORY ? Answer::NotFile : Answer::File, {}};
    const DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND ? Answer::Missing : Answer::Failed, SystemText(error)};
}

// The names in the folder; false and the system's reason when it cannot be listed.
bool ListNames(const QString& folder, QStringList& names, QString& reason) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(Native(folder + QStringLiteral("/*")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason = SystemText(error);
        return error == ERROR_FILE_NOT_FOUND;
    }
    do
        names << QString::fromWCharArray(entry.cFileName);
    while (FindNextFileW(search, &entry));
    const DWORD error = GetLastError();
    FindClose(search);
    reason = SystemText(error);
    return error == ERROR_NO_MORE_FILES;
}
#else
QString SystemText(int code) {
    return TrimmedSystemText(qt_error_string(code));
}

Looked LookAt(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) == 0)
        return {S_ISREG(info.st_mode) ? Answer::File : Answer::NotFile, {}};
    const int error = errno;
    return {error == ENOENT ? Answer::Missing : Answer::Failed, SystemText(error)};
}

bool ListNames(const QString& folder, QStringList& names, QString& reason) {
    DIR* const listing = opendir(QFile::encodeName(folder).constData());
    if (!listing) {
        reason = SystemText(errno);
        return false;
    }
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        names << QFile::decodeName(entry->d_name);
        errno = 0;
    }
    const int error = errno;
    closedir(listing);
    reason = SystemText(error);
    return error == 0;
}
#endif

FileSearch Unreadable(const QString& path, const QString& reason) {
    return {{}, path, reason};
}

} // namespace

bool FileIsPresent(const QString& fileName) {
    return QFileInfo(fileName).isFile();
}

// The exact name first: on a folder that ignores case it is the only look needed. Whether the
// folder can be listed tells a folder that is gone, or shut, from a name the system would not
// look up.
FileSearch FindFileIgnoringCase(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    const Looked looked = LookAt(exact);
    if (looked.answer == Answer::File)
        return {exact, {}, {}};
    QStringList names;
    if (QString reason; !ListNames(folder, names, reason))
        return Unreadable(folder, reason);
    if (looked.answer == Answer::Failed)
        return Unreadable(exact, looked.reason);
    for (const QString& name : std::as_const(names)) {
        if (name == fileName || name.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = dir.filePath(name);
        const Looked entry = LookAt(path);
        if (entry.answer == Answer::File)
            return {path, {}, {}};
        if (entry.answer == Answer::Failed)
            return Unreadable(path, entry.reason);
    }
    return {};
}

QString CannotReachText(const QString& folder, const FileSearch& search) {
    return QStringLiteral("%1 cannot be reached: %2")
        .arg(search.unreadable == folder ? QStringLiteral("The working folder ") + folder
                                         : search.unreadable,
             search.reason);
}

// The path is made absolute, for a child that starts in another folder than this program's.
QString LocateProgram(const QString& programWord, const QString& workingFolder) {
    QString word = QDir::fromNativeSeparators(programWord);
    if (word.isEmpty())
        return {};
    if (!QFileInfo(word).fileName().contains(u'.'))
        word += QStringLiteral(".exe");
    const auto absolute = [](const QString& found) {
        return found.isEmpty() ? found : QFileInfo(found).absoluteFilePath();
    };

    if (word.contains(u'/')) {
        const QFileInfo info(word);
        return absolute(FindFileIgnoringCase(info.path(), info.fileName()).found);
    }
    if (QString found = FindFileIgnoringCase(QCoreApplication::applicationDirPath(), word).found;
        !found.isEmpty())
        return found;
    const QString working = workingFolder.isEmpty() ? QStringLiteral(".") : workingFolder;
    const FileSearch inWorking = FindFileIgnoringCase(working, word);
    if (!inWorking.unreadable.isEmpty())
        throw AppError(
            QStringLiteral("%1. %2 was not run.").arg(CannotReachText(working, inWorking), word));
    if (!inWorking.found.isEmpty())
        return absolute(inWorking.found);
    const QStringList path =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : path) {
        QString found = FindFileIgnoringCase(folder, word).found;
        if (!found.isEmpty())
            return absolute(found);
    }
    return {};
}
