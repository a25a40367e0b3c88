// The records the bar painters take: CExtPaintManager::BarCaptionPaintData
// (a bar's caption or gripper), BarFramePaintData (the frame around a bar's
// client area), BarBordersPaintData (the border lines of dock bars and status
// bars and the frame of a status-bar pane) and ShortcutListItemPaintData (an
// item of a shortcut list). Each is built by its caller for one call; the
// painters work on a copy of their own and leave the caller's record as it
// was.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::BarCaptionPaintData
{
public:
    // m_lParam 0, both colours -1, m_bTransparent, m_bTextOnly and
    // m_bUseCustomColors cleared; a null text is stored as "".
    BarCaptionPaintData(CObject* pOwner, const RECT& rcGripper, const RECT& rcText, bool bActive, bool bFloatingCaption,
                        bool bHorzBar, bool bBarCaption, LPCTSTR sText = nullptr, bool bRightToLeft = false);

    // The bar, the mini frame or the auto-hide slider; the helper object of
    // every colour query.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // The whole caption or gripper area, in window coordinates of the
    // painted window; nothing is painted outside it.
    RECT m_rcGripper;
    // Where the caption text goes (the caption buttons already taken out).
    RECT m_rcText;
    // The bar is the active one.
    bool m_bActive : 1;
    // The caption of a floating mini frame.
    bool m_bFloatingCaption : 1;
    // Docked horizontally: the gripper or caption runs down the left edge
    // and the caption text is turned by 270 degrees.
    bool m_bHorzBar : 1;
    // The caption of a docked resizable bar (clear: a gripper).
    bool m_bBarCaption : 1;
    bool m_bReserved4 : 1;
    bool m_bReserved5 : 1;
    bool m_bReserved6 : 1;
    bool m_bReserved7 : 1;
    LPCTSTR m_sText;
    // Set by a theme that painted the background itself before handing the
    // record to a base body (the bodies do not read it).
    bool m_bTextOnly : 1;
    // No background fill.
    bool m_bTransparent : 1;
    // Right-aligned text, mirrored gradients.
    bool m_bRightToLeft : 1;
    // m_clrText and m_clrBackground replace the theme's colours.
    bool m_bUseCustomColors : 1;
    bool m_bReserved12 : 1;
    bool m_bReserved13 : 1;
    bool m_bReserved14 : 1;
    bool m_bReserved15 : 1;
    COLORREF m_clrText;
    COLORREF m_clrBackground;
};

class CExtPaintManager::BarFramePaintData
{
public:
    // m_lParam 0.
    BarFramePaintData(CObject* pOwner, const RECT& rcWindow, const RECT& rcClient, bool bActive, bool bFloating,
                      bool bResizableBar, bool bNoDottedOutline);

    // The bar (or the mini frame); the helper object of the colour queries.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // The bar's whole window rectangle in window coordinates; the frame is
    // painted inside it.
    RECT m_rcWindow;
    // The client rectangle in the same coordinates; never painted.
    RECT m_rcClient;
    bool m_bActive : 1;
    bool m_bFloating : 1;
    // Clear for a fixed-size bar such as a tool bar.
    bool m_bResizableBar : 1;
    // Clear: a fixed-size bar gets the dotted outline on palette displays.
    bool m_bNoDottedOutline : 1;
    bool m_bReserved4 : 1;
    bool m_bReserved5 : 1;
    bool m_bReserved6 : 1;
    bool m_bReserved7 : 1;
};

class CExtPaintManager::BarBordersPaintData
{
public:
    // The border bits of a control bar's style word.
    enum : DWORD
    {
        BORDER_3D = 0x0080,
        BORDER_LEFT = 0x0100,
        BORDER_TOP = 0x0200,
        BORDER_RIGHT = 0x0400,
        BORDER_BOTTOM = 0x0800,
    };
    // The kinds of border.
    enum : int
    {
        KIND_DOCK_BAR = 0,
        KIND_STATUS_BAR = 1,
        KIND_STATUS_PANE = 2,
    };

    // m_lParam 0.
    BarBordersPaintData(CControlBar* pBar, int nBorderKind, DWORD dwBarStyle, const RECT& rc);

    CControlBar* m_pBar;
    LPARAM m_lParam;
    // 0 a dock bar, 1 a status bar, 2 one pane of a status bar.
    int m_nBorderKind;
    // Only the border bits are read.
    DWORD m_dwBarStyle;
    // Kinds 0 and 1: the bar's window rectangle (the lines are drawn as if
    // its left and top were 0); kind 2: the pane's rectangle.
    RECT m_rc;
};

class CExtPaintManager::ShortcutListItemPaintData
{
public:
    // Null icons, empty rectangles and text, every flag cleared, no font.
    ShortcutListItemPaintData();

    CObject* m_pOwner;
    LPARAM m_lParam;
    CExtCmdIcon* m_pIcon1;
    CExtCmdIcon* m_pIcon2;
    // The whole item; nothing is drawn when it is empty or not visible.
    RECT m_rcItem;
    // Where the icon is drawn; the face around it is this rectangle inflated
    // by 2.
    RECT m_rcIcon;
    RECT m_rcText;
    // The visible band of the list: the caption is clipped to it along the
    // caption's direction.
    RECT m_rcTextClip;
    CString m_sText;
    bool m_bHover : 1;
    bool m_bPressed : 1;
    bool m_bReserved2 : 1;
    bool m_bReserved3 : 1;
    // The caption in the colours of info tips.
    bool m_bInfoCaption : 1;
    // The caption turned by 270 degrees.
    bool m_bVerticalCaption : 1;
    bool m_bPreferIcon1 : 1;
    // Only the info box around the caption.
    bool m_bCaptionBoxOnly : 1;
    HFONT m_hFont;
};
