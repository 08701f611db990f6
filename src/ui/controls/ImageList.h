#pragma once

#include <QIcon>

// The places of the menu pictures in ImageList1, named after what each shows. Places 3, 5, 7, 9
// and 13 hold no picture.
namespace ImageIndex {
inline constexpr int None = -1;
inline constexpr int QuestionDisc = 0;
inline constexpr int InfoDisc = 1;
inline constexpr int TextPage = 2;
inline constexpr int Clock = 4;
inline constexpr int CurvedArrow = 6;
inline constexpr int CrossDisc = 8;
inline constexpr int Landscape = 10;
inline constexpr int FolderCross = 11;
inline constexpr int WindowCross = 12;
inline constexpr int PageCross = 14;
inline constexpr int PageDownArrow = 15;
inline constexpr int HandheldPlus = 16;
inline constexpr int HandheldCross = 17;
} // namespace ImageIndex

// The 16 by 16 menu picture at that index; a null icon where the list holds none.
QIcon ImageList1(int index);
