/*
 * Draws text in a 3 by 5 block font whose rows are strings, with '#' marking a filled cell; each
 * filled cell becomes a square of scale pixels. Only digits and the colon have shapes. Any other
 * character draws blank but still takes its width. PixelTextWidth counts with the same advance, so
 * callers can centre or right-align text.
 */
#include "PixelFont.h"

namespace {

constexpr int GlyphWidth = 3;
constexpr int GlyphHeight = 5;

using Glyph = const char* [GlyphHeight];

constexpr Glyph Digits[] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

constexpr Glyph Colon = {"...", ".#.", "...", ".#.", "..."};
constexpr Glyph Blank = {"...", "...", "...", "...", "..."};

const Glyph& GlyphFor(QChar character) {
    if (character.isDigit())
        return Digits[character.digitValue()];
    return character == QLatin1Char(':') ? Colon : Blank;
}

} // namespace

void DrawPixelText(QPainter& painter, QPoint topLeft, const QString& text, int scale,
                   const QColor& color) {
    QPoint origin = topLeft;
    for (const QChar character : text) {
        const Glyph& glyph = GlyphFor(character);
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int column = 0; column < GlyphWidth; ++column) {
                if (glyph[row][column] == '#') {
                    painter.fillRect(origin.x() + column * scale, origin.y() + row * scale, scale,
                                     scale, color);
                }
            }
        }
        // The advance is the glyph width plus one blank column, times the scale.
        origin.rx() += (GlyphWidth + 1) * scale;
    }
}

int PixelTextWidth(const QString& text, int scale) {
    // Leaves out the blank column after the last glyph: "12:34" at scale 2 gives (5·4−1)·2 = 38.
    return text.isEmpty() ? 0 : (text.size() * (GlyphWidth + 1) - 1) * scale;
}
