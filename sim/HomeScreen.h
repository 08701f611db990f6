#pragma once

#include <QImage>
#include <QStringList>
#include <QTime>

// The device's home screen: wallpaper, status strip, clock and one icon per application.
QImage PaintHomeScreen(const QTime& deviceTime, const QStringList& applications);
