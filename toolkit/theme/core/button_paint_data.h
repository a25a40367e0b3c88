// The records the button painters take: CExtPaintManager::PushButtonPaintData
// (push buttons of dialogs, bars and popups), CheckRadioPaintData (check
// boxes and radio buttons) and NcButtonPaintData (the caption buttons of
// control bars). Each is filled by its caller for one call; a painter works
// on a copy of its own and leaves the caller's record as it was.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::PushButtonPaintData
{
public:
    // Every field zero or false, text "", m_nTextAlign and m_nIconAlign 8,
    // colours -1, m_nDrawTextFormat DT_CENTER | DT_VCENTER.
    PushButtonPaintData();
    // m_lParam 0, m_nIconAlign 8, paddings and margins empty, the other flags
    // cleared, colours -1, m_nDrawTextFormat from the text alignment; a null
    // text is stored as "".
    PushButtonPaintData(CObject* pOwner, bool bHorizontal, const RECT& rcButton, LPCTSTR sText, CExtCmdIcon* pIcon,
                        bool bFlat, bool bHover, bool bPushed, bool bIndeterminate, bool bEnabled, bool bDrawBorder,
                        bool bDrawFocusRect, bool bDefaultButton, DWORD nTextAlign, HFONT hFont = nullptr,
                        bool bDropDown = false, UINT nSysCmdId = 0, bool bTransparentBackground = false);

    // m_bForceRightToLeft; else a bar button's bar laid out right to left
    // (the resource manager's language, or the bar's parent window with
    // WS_EX_LAYOUTRTL); else a window owner with WS_EX_LAYOUTRTL.
    bool IsRightToLeft() const;

    // The window or bar button painted; the helper object of every colour
    // query.
    CObject* m_pOwner;
    LPARAM m_lParam;
    RECT m_rcButton;
    LPCTSTR m_sText;
    CExtCmdIcon* m_pIcon;
    // nullptr: the theme's bold font for a default button, else its normal
    // font.
    HFONT m_hFont;
    // The window command whose glyph replaces a missing icon, 0 none.
    UINT m_nSysCmdId;
    // Bits 0-1 horizontal (0 left, 1 centre, 2 right), bits 2-4 vertical (4
    // top, 16 bottom, else centred).
    DWORD m_nTextAlign;
    // PaintIcon's alignment flags.
    DWORD m_nIconAlign;
    RECT m_rcContentPadding;
    RECT m_rcIconPadding;
    RECT m_rcTextMargins;
    // 0: the focus frame surrounds the caption area; 1: the padded content,
    // even without a caption.
    int m_nFocusMode;
    bool m_bHorizontal : 1;
    bool m_bFlat : 1;
    bool m_bHover : 1;
    bool m_bPushed : 1;
    bool m_bChecked : 1;
    bool m_bIndeterminate : 1;
    bool m_bEnabled : 1;
    bool m_bDrawBorder : 1;
    bool m_bDrawFocusRect : 1;
    bool m_bDefaultButton : 1;
    bool m_bDropDown : 1;
    bool m_bTransparentBackground : 1;
    bool m_bSplitDropDown : 1;
    bool m_bNoDropDownArrow : 1;
    bool m_bDropDownPartPushed : 1;
    bool m_bDropDownPartHover : 1;
    bool m_bReserved : 1;
    bool m_bWordBreak : 1;
    // Caption colours (-1: the theme's; hover and pushed fall back to the
    // normal colour), the icon tint and the background (-1: the theme's).
    COLORREF m_clrDisabledText;
    COLORREF m_clrNormalText;
    COLORREF m_clrHoverText;
    COLORREF m_clrPushedText;
    COLORREF m_clrIconTint;
    COLORREF m_clrBackground;
    // DrawText alignment derived from m_nTextAlign (read by no painter).
    DWORD m_nDrawTextFormat;
    bool m_bNoEmbossedDisabledText : 1;
    bool m_bForceRightToLeft : 1;
    bool m_bRtlReading : 1;
};

class CExtPaintManager::CheckRadioPaintData
{
public:
    // Zero or false everywhere, text "", m_nTextAlign 8, margins (1,1,1,1),
    // colours -1.
    CheckRadioPaintData();
    // m_lParam 0, margins (1,1,1,1), colours -1, m_rcBox empty; a null text
    // is stored as "".
    CheckRadioPaintData(CObject* pOwner, int nBoxState, bool bBoxRight, bool bMultiLine, const RECT& rcControl,
                        LPCTSTR sText, bool bHover, bool bPushed, bool bEnabled, bool bFocused, DWORD nTextAlign,
                        HFONT hFont, bool bAuxiliary);

    // 0 unchecked, 1 checked, 2 indeterminate; +3 pressed, +6 hovered, +9
    // disabled.
    int m_nBoxState;
    // The control or bar button; without one no box is painted.
    CObject* m_pOwner;
    LPARAM m_lParam;
    RECT m_rcControl;
    LPCTSTR m_sText;
    HFONT m_hFont;
    // Bits 0-1 horizontal (0 left, 1 centre, 2 right); bits 2-4 vertical (4
    // top, 8 centre, 16 bottom), which also places the box.
    DWORD m_nTextAlign;
    RECT m_rcTextMargins;
    bool m_bBoxRight : 1;
    bool m_bMultiLine : 1;
    bool m_bHover : 1;
    bool m_bPushed : 1;
    bool m_bEnabled : 1;
    bool m_bFocused : 1;
    bool m_bAuxiliary : 1;
    COLORREF m_clrDisabledText;
    COLORREF m_clrNormalText;
    COLORREF m_clrHoverText;
    COLORREF m_clrPushedText;
    COLORREF m_clrBackground;
    RECT m_rcBox;
};

class CExtPaintManager::NcButtonPaintData
{
public:
    // lParam 0; the six states as given.
    NcButtonPaintData(CObject* pButton, const RECT& rcButton, int nGlyph, bool bHover, bool bPushed, bool bEnabled,
                      bool bDarkCaption, bool bActive, bool bFloating);

    // The caption button (CExtBarNcAreaButton); its bar is reachable through
    // CExtBarNcAreaButtonThemeServices.
    CObject* m_pButton;
    LPARAM m_lParam;
    RECT m_rcButton;
    // Index into the built-in glyph table.
    int m_nGlyph;
    bool m_bHover : 1;
    bool m_bPushed : 1;
    bool m_bEnabled : 1;
    bool m_bDarkCaption : 1;
    bool m_bActive : 1;
    bool m_bFloating : 1;
};

// Moves a measured caption rectangle inside the area by the alignment bits of
// a paint record (0x03: 1 centre, 2 right; 0x1C: 4 top, 16 bottom, otherwise
// centred) and answers the matching DT_ flags.
UINT AlignCaptionRect(CRect& rcText, const RECT& rcArea, int nTextAlign);

// The content of a push button once its face is painted, shared by the
// push-button bodies: the record's content padding, then the icon
// (PaintPushButtonIcon), the caption (PaintPushButtonText) and the focus
// frame (DrawFocusRect, or dotted lines with bDottedFocus). The DC's
// background colour becomes clrBackground unless that is -1.
void PaintPushButtonContent(CExtPaintManager& pm, CDC& dc, CExtPaintManager::PushButtonPaintData& data, CRect rcClient,
                            COLORREF clrBackground, bool bDottedFocus);
