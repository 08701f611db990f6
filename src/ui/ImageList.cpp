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
    {0, "question-disc.svg"_L1},
    {1, "info-disc.svg"_L1},
    {2, "text-page.svg"_L1},
    {4, "clock.svg"_L1},
    {6, "curved-arrow.svg"_L1},
    {8, "cross-disc.svg"_L1},
    {10, "landscape.svg"_L1},
    {11, "folder-cross.svg"_L1},
    {12, "window-cross.svg"_L1},
    {14, "page-cross.svg"_L1},
    {15, "page-down-arrow.svg"_L1},
    {16, "handheld-plus.svg"_L1},
    {17, "handheld-cross.svg"_L1},
}};

} // namespace

QIcon ImageList1(int index) {
    const auto found = std::ranges::find(Pictures, index, &Picture::index);
    if (found == Pictures.end())
        return {};
    return QIcon(QStringLiteral(":/images/") + found->file);
}
