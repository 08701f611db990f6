#pragma once

#include <QByteArray>
#include <QString>

// Repeatable bytes, so that generated module images and garbage output are the same every run.
QByteArray PseudoRandomBytes(qint64 count, quint32 seed);

quint32 SeedFor(const QString& text);
