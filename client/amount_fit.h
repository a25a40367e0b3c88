// An amount shown in a field narrower than its text: never a shorter number.
// The text is shown whole when it fits; otherwise its fraction is cut from
// the right and an ellipsis says so, every whole digit kept; when not even
// the whole digits and the ellipsis fit, the field shows "#" marks, as a
// spreadsheet does.
#pragma once

#include "framework/framework.h"

// The text of an amount (in the program's number format, decimal comma) as
// it fits `width` pixels in `dc`'s font.
CString FitAmountText(HDC dc, const CString& text, int width);

// The same for an edit control: its formatting rectangle and font.
CString FitAmountToEdit(HWND edit, const CString& text);
