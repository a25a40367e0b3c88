// The colour names of rich content: the 147 colour keywords of the CSS
// colour module (both "gray" and "grey" spellings) and "navyblue" with the
// value of "navy"; and the 28 system colour names, which stand for the
// platform's current system colours.
#pragma once

#include "framework/framework.h"

struct RichNamedColor
{
    const char* pszName; // lower case
    COLORREF clr;
};

// The named colours in alphabetical order (148 entries).
const RichNamedColor* GetNamedColors(int& nCount);
// The colour of a lower-case name; false when the name is not a colour name.
bool FindNamedColor(LPCTSTR pszName, COLORREF& clr);
// The GetSysColor index of a system colour name in any case; -1 when the
// name is not one of the 28.
int FindSystemColorIndex(LPCTSTR pszName);
