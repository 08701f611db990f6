#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// Starts the program in the current directory and waits for it to end; its standard output
// when it exited with status 0, nothing otherwise.
std::optional<QByteArray> RunToEnd(const QString& program, const QStringList& arguments = {});
