// The text-drawing interface: the one family of functions with which toolkit
// components draw and measure text instead of the platform's DrawTextA.
//
// Every entry takes DrawTextA's arguments (device context, text, length,
// rectangle, DT_ format flags) and adds:
// - extended flags (DTX_ below);
// - six optional arguments that draw the text through the visual-styles
//   engine: the window whose visual-style data is opened (nullptr: the
//   desktop window), the UTF-16 class list (nullptr or empty: no themed
//   text), the flags of the extended open, the part and state, and the
//   platform's themed-text options (glow, shadow, colour; when its text-colour
//   flag is clear the device context's text colour is used);
// - an optional TextDrawOptions record for embossed ("disabled") text;
// - where the name says so, a text format kind and a rotation angle.
// Texts are byte strings of the program's code page. A length below 0 means
// up to the terminating zero; a null rectangle means the device context's
// clip box. Every entry returns the height of the text as DrawTextA does, or 0
// when nothing was drawn (a null device context, a null or empty text).
// Themed arguments are ignored for rotated text; the options record applies
// at every angle.
#pragma once

#include "framework/framework.h"

#include <uxtheme.h>

// Embossed drawing: unrotated text goes through the platform's DrawStateA
// (brush, output procedure, state flags with DST_TEXT added); rotated text
// is drawn twice, first in the highlight colour at its offset, then in the
// shadow colour at its offset.
struct TextDrawOptions
{
    HBRUSH hBrush = nullptr;
    DRAWSTATEPROC pfnOutput = nullptr;
    UINT nStateFlags = 1;
    COLORREF clrShadow = static_cast<COLORREF>(-1);    // -1: COLOR_BTNSHADOW
    COLORREF clrHighlight = static_cast<COLORREF>(-1); // -1: COLOR_BTNHIGHLIGHT
    int nHighlightOffsetX = 0;
    int nHighlightOffsetY = 0;
    int nShadowOffsetX = 1;
    int nShadowOffsetY = 1;
};

// Text format kinds.
enum e_text_format_kind_t
{
    TEXT_KIND_DETECT = 0,      // decided by g_pfnDetectTextFormatKind
    TEXT_KIND_MARKUP = 1,      // HTML-like mark-up
    TEXT_KIND_STYLE_SHEET = 2, // a style sheet: never drawn by this interface
    TEXT_KIND_PLAIN = 3,
};

// Extended flags.
enum e_ext_draw_text_flags_t
{
    // DT_VCENTER and DT_BOTTOM also apply to multi-line text.
    DTX_VALIGN_MULTILINE = 0x1,
    // With DT_CALCRECT the result is the tight bounding rectangle of the
    // content where it was placed, not one anchored at the given left and top.
    DTX_CALCRECT_CONTENT = 0x2,
};

// Process-wide settings (user-interface thread only).
// True: the plain path hands simple requests (angle 0, extended flags 0 or
// DTX_CALCRECT_CONTENT, no themed class list, themed options or options
// record) straight to DrawTextA. A component may set it around its own calls
// and restore the previous value.
extern bool g_bUseNativeDrawText;
// True: a plain single line without mark-up, mnemonics, tabs or ellipses,
// at angle 0 in an undecorated font, is measured and drawn directly rather
// than through a document of the text, with the same rectangle and pixels.
// False sends every plain call through the document (the reference the
// direct path is checked against).
extern bool g_bDirectPlainLines;
typedef int (*PFNEXTDETECTTEXTFORMATKIND)(const char* pszText, int nLength);
typedef int (*PFNEXTROUNDTEXTANGLE)(int nAngle);
// Decides the kind of a kind-0 request (initially DetectTextFormatKind);
// nullptr makes kind-0 requests draw nothing and return 0.
extern PFNEXTDETECTTEXTFORMATKIND g_pfnDetectTextFormatKind;
// Rounds the angle of the plain and mark-up paths (initially
// RoundAngleToQuadrant; nullptr counts as RoundAngleToQuadrant).
extern PFNEXTROUNDTEXTANGLE g_pfnRoundTextAngle;
// Forgets the extents of text runs kept for measuring again (kept by logical
// font): called when the system's fonts or their rendering change.
void ExtResetTextExtentCache();

// TEXT_KIND_MARKUP when the first bytes read "<html" (any case) once blanks,
// bytes before the first "<" and non-letters after it are skipped; otherwise
// TEXT_KIND_PLAIN (always for a text shorter than 5 bytes).
int DetectTextFormatKind(const char* pszText, int nLength);
// The angle in degrees rounded to 0, 90, 180 or 270 (45 rounds up).
int RoundAngleToQuadrant(int nAngle);

// Kind 0 (detected).
int ExtDrawText(HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags = 0,
                HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                int nThemePartId = 0, int nThemeStateId = 0, const DTTOPTS* pThemeTextOptions = nullptr,
                const TextDrawOptions* pOptions = nullptr);
int ExtDrawTextSz(HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags = 0,
                  HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                  int nThemePartId = 0, int nThemeStateId = 0, const DTTOPTS* pThemeTextOptions = nullptr,
                  const TextDrawOptions* pOptions = nullptr);
// A given kind, angle 0.
int ExtDrawTextKind(int nKind, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                    DWORD dwExtendedFlags = 0, HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr,
                    DWORD dwThemeOpenFlags = 0, int nThemePartId = 0, int nThemeStateId = 0,
                    const DTTOPTS* pThemeTextOptions = nullptr, const TextDrawOptions* pOptions = nullptr);
int ExtDrawTextKindSz(int nKind, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags = 0,
                      HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                      int nThemePartId = 0, int nThemeStateId = 0, const DTTOPTS* pThemeTextOptions = nullptr,
                      const TextDrawOptions* pOptions = nullptr);
// A given kind and angle: kind 0 is detected, kind 1 goes to ExtDrawTextHtml,
// kind 3 to ExtDrawTextPlain; any other kind draws nothing and returns 0.
int ExtDrawTextRotated(int nKind, int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                       DWORD dwExtendedFlags = 0, HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr,
                       DWORD dwThemeOpenFlags = 0, int nThemePartId = 0, int nThemeStateId = 0,
                       const DTTOPTS* pThemeTextOptions = nullptr, const TextDrawOptions* pOptions = nullptr);
int ExtDrawTextRotatedSz(int nKind, int nAngle, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat,
                         DWORD dwExtendedFlags = 0, HWND hWndTheme = nullptr,
                         const wchar_t* pszThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0, int nThemePartId = 0,
                         int nThemeStateId = 0, const DTTOPTS* pThemeTextOptions = nullptr,
                         const TextDrawOptions* pOptions = nullptr);
// Plain text with DrawTextA's flag semantics, laid out and painted by a
// rich-content document of the text (see below for the exceptions):
// - an empty width or height of the rectangle lays out as 32767;
// - drawn without DT_NOCLIP into a window's device context, the text goes
//   through an off-screen surface over the rectangle; into a memory device
//   context it is drawn under a clip rectangle;
// - DT_RTLREADING draws the text reordered by BidiReorderText (base level
//   1, single line with DT_SINGLELINE), left to right;
// - DT_CALCRECT answers the laid-out content's rectangle anchored at the
//   given left and top (DTX_CALCRECT_CONTENT: where it was placed); with
//   DT_VCENTER or DT_BOTTOM its top and the height are taken from the given
//   top, as DrawTextA does;
// - the ellipsis modes are emulated: DT_END_ELLIPSIS and DT_WORD_ELLIPSIS
//   drop the characters that end beyond the room "..." needs, and the one
//   before them; DT_PATH_ELLIPSIS keeps a line's beginning and its part
//   from the last backslash (only when the text has two or more); with
//   DT_CALCRECT the whole text is measured;
// - DT_MODIFYSTRING writes the shortened text back into pszText, which must
//   be writable: at most its length plus four bytes, the terminating zero
//   included (a longer result is cut there). Right-to-left text is never
//   written back.
// With g_bUseNativeDrawText the simple requests go to DrawTextA (see there).
int ExtDrawTextPlain(int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                     DWORD dwExtendedFlags = 0, HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr,
                     DWORD dwThemeOpenFlags = 0, int nThemePartId = 0, int nThemeStateId = 0,
                     const DTTOPTS* pThemeTextOptions = nullptr, const TextDrawOptions* pOptions = nullptr);
int ExtDrawTextPlainSz(int nAngle, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags = 0,
                       HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                       int nThemePartId = 0, int nThemeStateId = 0, const DTTOPTS* pThemeTextOptions = nullptr,
                       const TextDrawOptions* pOptions = nullptr);
// Mark-up text, laid out as a rich-content document in the rectangle and
// aligned in it as a whole (DT_CENTER, DT_RIGHT; DT_VCENTER and DT_BOTTOM
// on one line or with DTX_VALIGN_MULTILINE); never shortened with an
// ellipsis. A document without content answers 0 (measured: an empty
// rectangle at the given corner).
int ExtDrawTextHtml(int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                    DWORD dwExtendedFlags = 0, HWND hWndTheme = nullptr, const wchar_t* pszThemeClassList = nullptr,
                    DWORD dwThemeOpenFlags = 0, int nThemePartId = 0, int nThemeStateId = 0,
                    const DTTOPTS* pThemeTextOptions = nullptr, const TextDrawOptions* pOptions = nullptr);
