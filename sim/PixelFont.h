#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

// Digits and colons drawn block by block, so the clock needs no font engine.
void DrawPixelText(QPainter& painter, QPoint topLeft, const QString& text, int scale,
                   const QColor& color);

int PixelTextWidth(const QString& text, int scale);
