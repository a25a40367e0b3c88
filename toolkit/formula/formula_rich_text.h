// Formula text as RTF, for the rich edits of the formula editor and of its
// signature tip: runs of colour, bold and italic in one font, streamed into
// a control in one step (one layout of the line, where a format set range by
// range lays it out once a range).
#pragma once

#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

// A character's format in vecFormats below: its colour in the low three
// bytes, bold in bit 24, italic in bit 25.
constexpr DWORD kFormulaRtfBold = DWORD(1) << 24;
constexpr DWORD kFormulaRtfItalic = DWORD(2) << 24;

// Characters [nBegin, nEnd) of pszText as RTF in the face, character set,
// size (whole half points) and effects (protected, underline, strike-out)
// of cfFont, each run of equal formats in its own; vecFormats holds a
// format for each character of pszText up to nEnd.
std::string MakeFormulaRtf(const CHARFORMATA& cfFont, LPCSTR pszText, LONG nBegin, LONG nEnd,
                           const std::vector<DWORD>& vecFormats);

// Streams the RTF into the rich edit, over its selection or its whole text.
void StreamFormulaRtf(HWND hWnd, const std::string& strRtf, bool bSelection);
