/*
 * Looks a menu picture's index up in a fixed table and returns its icon from the program's
 * resources, loading a normal and an "@2x" file at 16 and 32 pixels so that QIcon picks by screen
 * density.
 */
#include "ui/ImageList.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Picture {
    int index;
    QLatin1StringView file;
};

// Indexes 3, 5, 7, 9 and 13 hold no picture.
constexpr std::array<Picture, 13> Pictures{{
    {0, "question-disc"_L1},
    {1, "info-disc"_L1},
    {2, "text-page"_L1},
    {4, "clock"_L1},
    {6, "curved-arrow"_L1},
    {8, "cross-disc"_L1},
    {10, "landscape"_L1},
    {11, "folder-cross"_L1},
    {12, "window-cross"_L1},
    {14, "page-cross"_L1},
    {15, "page-down-arrow"_L1},
    {16, "handheld-plus"_L1},
    {17, "handheld-cross"_L1},
}};

} // namespace

QIcon ImageList1(int index) {
    // A linear search on the index field; an index not in the table, negative or too large, gives
    // a null icon.
    const auto found = std::ranges::find(Pictures, index, &Picture::index);
    if (found == Pictures.end())
        return {};
    // Rendered at build time at 16 pixels, and at 32 for screens with twice the density.
    const QString picture = QStringLiteral(":/images/") + found->file;
    QIcon icon;
    icon.addFile(picture + QStringLiteral(".png"), QSize(16, 16));
    icon.addFile(picture + QStringLiteral("@2x.png"), QSize(32, 32));
    return icon;
}
