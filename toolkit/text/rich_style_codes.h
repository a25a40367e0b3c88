// Codes of style values that the rich-content sources test and write, kept
// out of the toolkit's public headers: the order of the sides, the colour
// that is not set and the display codes of the table parts.
#pragma once

#include "framework/framework.h"

// The sides of a box in the order of the styles' per-side arrays
// (CExtRichSideColors, CExtRichSideCodes).
enum e_side_t
{
    SIDE_LEFT = 0,
    SIDE_RIGHT = 1,
    SIDE_TOP = 2,
    SIDE_BOTTOM = 3,
};

// A colour that is not set (-1): a style's colours start so, and a parser
// gives it to ParseColor as the default to tell a colour it does not know.
const COLORREF CLR_NONE_VALUE = static_cast<COLORREF>(-1);

// Display codes of the table parts (CExtRichStyleDescription::m_nDisplay).
const int DISPLAY_TABLE_CELL = 9;
const int DISPLAY_TABLE_FOOTER_GROUP = 12;
const int DISPLAY_TABLE_HEADER_GROUP = 13;
const int DISPLAY_TABLE_ROW = 14;
const int DISPLAY_TABLE_ROW_GROUP = 15;
