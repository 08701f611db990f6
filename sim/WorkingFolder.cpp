#include "WorkingFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace WorkingFolder {

bool HasState() {
    return QFile::exists(StateFileName);
}

std::optional<QJsonObject> ReadState() {
    QFile file(StateFileName);
    if (!HasState()) {
        return QJsonObject();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool WriteState(const QJsonObject& state) {
    QSaveFile file(StateFileName);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(state).toJson()) >= 0 &&
           file.commit();
}

bool AppendReceived(QStringList arguments) {
    if (arguments.size() > 1 && arguments[1].startsWith(QStringLiteral("-w")) &&
        arguments[1].size() > 2) {
        arguments[1] = QStringLiteral("-w") + PasswordMask;
    }
    QFile file(ReceivedLogName);
    const QByteArray line =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    return file.open(QIODevice::Append) && file.write(line) == line.size();
}

} // namespace WorkingFolder
