/*
 * Looks up a menu picture's resource name by index in a fixed table. Builds a file icon from its
 * 16 and 32 pixel files, which are read only when a pixmap is first asked of them.
 */
#include "ui/controls/ImageList.h"

#include "ui/controls/FileIcon.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Picture {
    int index;
    QLatin1StringView file;
};

// An index missing from this table, such as 3 or 5, makes ImageList1 return a null icon.
constexpr std::array<Picture, 13> Pictures{{
    {ImageIndex::QuestionDisc, "question-disc"_L1},
    {ImageIndex::InfoDisc, "info-disc"_L1},
    {ImageIndex::TextPage, "text-page"_L1},
    {ImageIndex::Clock, "clock"_L1},
    {ImageIndex::CurvedArrow, "curved-arrow"_L1},
    {ImageIndex::CrossDisc, "cross-disc"_L1},
    {ImageIndex::Landscape, "landscape"_L1},
    {ImageIndex::FolderCross, "folder-cross"_L1},
    {ImageIndex::WindowCross, "window-cross"_L1},
    {ImageIndex::PageCross, "page-cross"_L1},
    {ImageIndex::PageDownArrow, "page-down-arrow"_L1},
    {ImageIndex::HandheldPlus, "handheld-plus"_L1},
    {ImageIndex::HandheldCross, "handheld-cross"_L1},
}};

} // namespace

QIcon ImageList1(int index) {
    const auto found = std::ranges::find(Pictures, index, &Picture::index);
    if (found == Pictures.end())
        return {};
    // Rendered at build time at 16 pixels, and at 32 for screens with twice the density.
    const QString picture = QStringLiteral(":/images/") + found->file;
    return FileIcon({{picture + QStringLiteral(".png"), QSize(16, 16)},
                     {picture + QStringLiteral("@2x.png"), QSize(32, 32)}});
}
