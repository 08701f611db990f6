#pragma once

#include <QString>

// The application's title: the caption of its error report, of its questions and of its task-bar
// entry.
inline const QString ApplicationTitle = QStringLiteral("Blumdrift");
