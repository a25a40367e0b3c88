// Synthetic skins for painter tests: every skin image of the Office 2007/2010
// skin engine replaced by an image of the same layout whose cells are each
// one distinct flat, opaque colour, so that a test can read a painted pixel
// back and tell which member and which cell was drawn.
//
// Sizes and cell layouts are those of the Luna-Blue skins (cells stacked
// vertically; the progress skins hold their fill and track parts side by
// side, at the rectangles of m_arrRcProgressFillPart and
// m_arrRcProgressTrackPart); the turned copies (tab skins, vertical push
// buttons, vertical progress skins) have the turned layout and colours of
// their own.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <string>
#include <utility>
#include <vector>

namespace synthetic_skins {

// Replaces every skin image of the theme, and every image of its eight
// scroll-bar skins (arrows, thumb, page areas, glyphs and gripper in every
// state, and the track), by its synthetic image. Answers the number of
// images installed.
int Install(CExtPaintManagerOffice2007_Impl& pm);

// Every skin image member of the theme (not the scroll-bar skins) with its
// name.
std::vector<std::pair<std::string, CExtBitmap*>> Members(CExtPaintManagerOffice2007_Impl& pm);

// The colour of cell nCell of a member, by the member's name as written in
// the class ("m_bmpPushButton", "m_arrBmpTabItem[2]"); COLORREF(-1) for an
// unknown member or cell.
COLORREF CellColor(const char* pszMember, int nCell);
// The colour of a part image of a scroll-bar skin (record 0..7, state 0..4,
// part 0..8), or of the record's track image with nPart -1.
COLORREF ScrollBarColor(int nRecord, int nState, int nPart);

// What a synthetic colour is: "m_bmpPushButton#3" (member and cell),
// "m_arrScrollBarSkin[4].m_arrBmpParts[1][3]", "m_arrScrollBarSkin[4].m_bmpTrack";
// empty for any other colour.
std::string Describe(COLORREF clr);

} // namespace synthetic_skins
