// Tab-strip painting shared by the themes: the painter every tab-item body
// ends in, the glyph of the strip's buttons, and what a body learns of the
// item's owner.
#pragma once

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/tab_services.h"

// Paints one tab item with the colours it is given; a colour of -1 leaves
// out the part that uses it. cx, cy and the strip rectangle are not read.
void PaintTabItemCommon(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected, bool bEnabled,
                        bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                        bool bDrawIcon, const RECT& rcEntireItem, int cx, int cy, HFONT hFont, LPCTSTR lpszText,
                        bool bNoPrefix, CExtCmdIcon* pIcon, CExtCmdIcon* pIconCloseButton, int nCloseButtonState,
                        const RECT& rcCloseButton, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                        COLORREF clrDark, COLORREF clrSeparator, bool bEndEllipsis, CObject* pOwner, bool bComposited);

// The glyph of a strip button (nCode -4 .. -10) centred in the rectangle in
// clrGlyph, framed with clrLight / clrDark while hovered or pushed unless
// bNoFrame.
void PaintStandardGlyph(CDC& dc, const RECT& rc, LONG nCode, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, COLORREF clrGlyph, COLORREF clrLight, COLORREF clrDark,
                        bool bNoFrame);

// What a tab-item body learns of the item's owner.
struct TabItemOwner
{
    CExtTabWndThemeServices* pTabWnd = nullptr;            // the owner is a tab strip
    CExtBarButtonStateThemeServices* pBarButton = nullptr; // the owner is a bar button with states
    bool bBarButton = false;                               // the owner is a bar button
    bool bEnabled = true;
    bool bNoPrefix = false;
    bool bDrawIcon = false;
    CExtCmdIcon* pCloseIcon = nullptr;
    int nCloseState = 4;
    RECT rcClose = {0, 0, 0, 0};
    bool bFlashing = false;
    COLORREF clrFlashText = COLORREF(-1);
    COLORREF clrFlashBack = COLORREF(-1);
};
TabItemOwner ResolveTabItemOwner(CObject* pOwner, int nItemIndex, CExtCmdIcon* pIcon);

// The tab-strip services of an owner, nullptr when it is no tab strip.
CExtTabWndThemeServices* TabWndServicesOf(CObject* pOwner);
