// Popup-menu frames: border widths and shadows, the border and the border
// joining a menu to its bar button, the caption band, the tear-off bar and
// the resize area of resizable menus, and the drop-button widths of fields,
// in the classic, XP, Office 2003, Studio and native looks and the Office
// 2007/2010 skin engine.
#include "toolkit/theme/core/paint_menu_frame.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

namespace {

using Popup = CExtPopupMenuFrameThemeServices;

// Gives null both for a null pointer and for an object that is not a popup menu, so callers test
// the result before use.
Popup* PopupServices(CObject* pPopup)
{
    return dynamic_cast<Popup*>(pPopup);
}

DWORD PopupStyle(CObject* pPopup)
{
    // A style of zero stands for "not a popup": each style-bit test on it fails, so
    // GetMenuResizeAreaSize then reports no resize area.
    Popup* p = PopupServices(pPopup);
    return p != nullptr ? p->GetPopupMenuStyle() : 0;
}

// A popup menu in a ribbon-style chain whose bottom border carries its own
// band (an application menu).
bool IsApplicationMenu(CObject* pPopup)
{
    Popup* p = PopupServices(pPopup);
    return p != nullptr && p->IsRibbonStyleChain() &&
           (p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0;
}

// The attached sides: 1 the menu lies below its button (joined at the
// menu's top edge), 2 above it, 3 to its left, 4 to its right.
LONG& EdgeOnSide(RECT& rc, int nSide)
{
    // The result is a reference into rc, which lets ExtendOnSide move the edge in place. A value
    // outside 1 to 3 lands on the left edge, so the attached-border painters reject sides outside
    // 1 to 4 before they get here.
    switch (nSide)
    {
    case 1:
        return rc.top;
    case 2:
        return rc.bottom;
    case 3:
        return rc.right;
    default:
        return rc.left;
    }
}

LONG MarginOnSide(const RECT& m, int nSide)
{
    // Uses the same numbering as EdgeOnSide. The two switches must stay in step, or an edge would
    // be moved by the width of a different side.
    switch (nSide)
    {
    case 1:
        return m.top;
    case 2:
        return m.bottom;
    case 3:
        return m.right;
    default:
        return m.left;
    }
}

// Moves the attached edge outwards by n pixels.
void ExtendOnSide(RECT& rc, int nSide, int n)
{
    // Outwards means a smaller coordinate for the top and left edges and a larger one for the
    // bottom and right. With n = 2, side 1 moves a top of 100 to 98, and side 2 moves a bottom of
    // 300 to 302.
    if (nSide == 1 || nSide == 4)
        EdgeOnSide(rc, nSide) -= n;
    else
        EdgeOnSide(rc, nSide) += n;
}

// A one-pixel frame in two colours (top and left, right and bottom) with the
// line of the attached side left out.
void FrameWithoutSide(CDC& dc, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight, int nSide)
{
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    // The order of the four fills decides the shared corner pixels. The right and bottom lines
    // come last, so the top-right and bottom-left pixels take clrBottomRight when both lines
    // meeting there are drawn.
    if (nSide != 1)
        dc.FillSolidRect(rc.left, rc.top, cx, 1, clrTopLeft);
    if (nSide != 4)
        dc.FillSolidRect(rc.left, rc.top, 1, cy, clrTopLeft);
    // The right and bottom coordinates of a RECT lie just outside it, hence the line at right - 1.
    // When side 1 or 2 is left out, this line still runs the full height up to the open edge.
    if (nSide != 3)
        dc.FillSolidRect(rc.right - 1, rc.top, 1, cy, clrBottomRight);
    if (nSide != 2)
        dc.FillSolidRect(rc.left, rc.bottom - 1, cx, 1, clrBottomRight);
}

void FrameOneColor(CDC& dc, const RECT& rc, COLORREF clr)
{
    dc.Draw3dRect(&rc, clr, clr);
}

// Horizontal one-pixel lines on every second row of the strip.
void StripeRows(CDC& dc, const RECT& rcStrip, COLORREF clr)
{
    // Counting starts at the top of the strip, so moving the strip by one row moves the pattern
    // too. A strip from 2 to 7 gets lines on rows 2, 4 and 6.
    for (int y = rcStrip.top; y < rcStrip.bottom; y += 2)
        dc.FillSolidRect(rcStrip.left, y, rcStrip.right - rcStrip.left, 1, clr);
}

} // namespace

// ---- base ---------------------------------------------------------------

int CExtPaintManager::GetFieldDropDownButtonWidth(CObject*, LPARAM)
{
    // The object is ignored here. The native and Office 2007 versions look at it to pick other
    // widths for fields on ribbon pages.
    return UiScale(15, 0);
}

int CExtPaintManager::GetFieldDropDownButtonWidthAlt(CObject*, LPARAM)
{
    return UiScale(15, 0);
}

void CExtPaintManager::GetFieldContentMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 0, 3, 3, 3);
}

int CExtPaintManager::GetTipShadowSize()
{
    return 3;
}

int CExtPaintManager::GetPopupShadowSize()
{
    return 4;
}

int CExtPaintManager::GetMinMenuIconAreaWidth()
{
    return -1;
}

void CExtPaintManager::GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM)
{
    ::SetRect(&rcBorders, 2, 2, 2, 2);
    // Replaces the bottom width and leaves the other three sides at 2. The band accounts for 28 of
    // the 30 pixels, the plain border for 2; the XP version keeps the same 28 on top of its 1.
    if (IsApplicationMenu(pPopup))
        rcBorders.bottom = 30;
}

DWORD CExtPaintManager::GetMenuResizeAreaSize(int& nHeight, int& nGripperWidth, CObject* pPopup, LPARAM)
{
    const DWORD dwStyle = PopupStyle(pPopup);
    // Both outputs are cleared before the style is tested, so a caller gets 0 by 0 for a menu that
    // cannot be resized or an object that is not a popup.
    nHeight = nGripperWidth = 0;
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return dwStyle;
    nHeight = 10;
    // A menu that resizes only vertically has no corner to drag, so its gripper width is 0 while
    // the height stays 10. The style goes back to the caller, which saves it a second lookup.
    nGripperWidth = (dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0 ? 0 : 10;
    return dwStyle;
}

void CExtPaintManager::PaintMenuResizeArea(CDC& dc, const RECT& rcBand, CObject* pPopup, LPARAM lParam)
{
    if (!dc.RectVisible(&rcBand))
        return;
    int nHeight = 0, nGripperWidth = 0;
    // One call supplies the style and the gripper width, so the painted gripper agrees with the
    // size reported for the area.
    const DWORD dwStyle = GetMenuResizeAreaSize(nHeight, nGripperWidth, pPopup, lParam);
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return;
    // The vertical-only band is drawn as an idle tear-off bar over its full width. Otherwise the
    // gripper takes the rightmost nGripperWidth columns at full band height: with a right edge of
    // 200 and a width of 10 it spans 190 to 200.
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0)
        PaintMenuTearOffBar(dc, rcBand, false, false, pPopup, lParam);
    else
        PaintSizeGripper(dc, CRect(rcBand.right - nGripperWidth, rcBand.top, rcBand.right, rcBand.bottom), pPopup,
                         lParam);
}

HFONT CExtPaintManager::GetMenuCaptionFont(CObject*, LPARAM)
{
    return static_cast<HFONT>(m_FontNormal.GetSafeHandle());
}

void CExtPaintManager::MeasureMenuCaption(SIZE& size, CDC& dc, LPCTSTR lpszCaption, CObject* pPopup, LPARAM lParam)
{
    // A null or empty caption measures 0 by 0, without the allowance added below, so such a menu
    // needs no band.
    size.cx = size.cy = 0;
    if (lpszCaption == nullptr || *lpszCaption == '\0')
        return;
    CRect rcText;
    // Measuring and drawing both take their font from GetMenuCaptionFont. With two different fonts
    // the text could outgrow the band that was measured for it.
    MeasureTextRect(rcText, &dc, GetMenuCaptionFont(pPopup, lParam), lpszCaption, DT_SINGLELINE);
    // The allowance must cover the side insets of the caption painters. Text of 60 by 14 measures
    // 80 by 22: the painter below takes 8 pixels from each side, and the skinned one takes 10,
    // which uses up the 20 exactly.
    size.cx = rcText.Width() + 20;
    size.cy = rcText.Height() + 8;
}

void PaintPopupMenuCaptionText(CExtPaintManager& pm, CDC& dc, const RECT& rcText, LPCTSTR lpszCaption, COLORREF clrText,
                               CObject* pPopup, LPARAM lParam)
{
    if (lpszCaption == nullptr || *lpszCaption == '\0')
        return;
    Popup* p = PopupServices(pPopup);
    // DT_VCENTER works only together with DT_SINGLELINE. DT_END_ELLIPSIS shortens a caption that
    // is wider than the band.
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS;
    if (p != nullptr && p->IsPopupRightToLeft())
        nFormat |= DT_RIGHT;
    CRect rc(rcText);
    // The old mode, colour and font are kept and put back after drawing, because the DC belongs to
    // the caller. The font must also be deselected before its owner may delete it.
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pm.GetMenuCaptionFont(pPopup, lParam));
    ExtDrawTextSz(dc.GetSafeHdc(), lpszCaption, &rc, nFormat);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldBkMode);
}

void CExtPaintManager::PaintMenuCaption(CDC& dc, const RECT& rcBand, LPCTSTR lpszCaption, CObject* pPopup,
                                        LPARAM lParam)
{
    if (!dc.RectVisible(&rcBand))
        return;
    // The fill stays two pixels inside the band at the left, top and right but reaches its bottom
    // edge. A band of (0, 0, 100, 20) is filled from (2, 2) to (98, 20), and a band too small for
    // that gets no fill.
    const CRect rcFill(rcBand.left + 2, rcBand.top + 2, rcBand.right - 2, rcBand.bottom);
    const COLORREF clrBand = GetColor(COLOR_BTNSHADOW, pPopup, lParam);
    if (!rcFill.IsRectEmpty())
        dc.FillSolidRect(&rcFill, clrBand);
    // The highlight colour on the shadow band need not read (white on a mid
    // grey): it turns as far towards black or white as it takes.
    PaintPopupMenuCaptionText(*this, dc, CRect(rcBand.left + 8, rcBand.top, rcBand.right - 8, rcBand.bottom),
                              lpszCaption, ReadableInk(GetColor(COLOR_BTNHIGHLIGHT, pPopup, lParam), clrBand, 4.5),
                              pPopup, lParam);
}

void CExtPaintManager::PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd))
        return;
    // Works from the outside inwards. Each frame is one pixel wide and each DeflateRect moves one
    // pixel in, so the frames do not overlap: for a window of (0, 0, 100, 80) the third one is
    // drawn round (2, 2, 98, 78).
    CRect rc(rcWnd);
    dc.Draw3dRect(&rc, GetColor(1000, pPopup, lParam), GetColor(1012, pPopup, lParam));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, GetColor(1006, pPopup, lParam), GetColor(1009, pPopup, lParam));
    rc.DeflateRect(1, 1);
    FrameOneColor(dc, rc, GetColor(1000, pPopup, lParam));
    rc.DeflateRect(1, 1);
    FrameOneColor(dc, rc, GetColor(1000, pPopup, lParam));
}

// Does nothing, which leaves the corners square. The Office 2007 version takes single corner
// pixels out of the clip region instead.
void CExtPaintManager::ExcludePopupMenuCorners(CObject*, CDC&, bool, LPARAM) {}

bool CExtPaintManager::IsObjectPopupThemed(CObject*)
{
    return false;
}

bool CExtPaintManager::IsXpStyleActive()
{
    return false;
}

void CExtPaintManager::PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton, int nAttachedSide,
                                                    CObject* pPopup, LPARAM lParam)
{
    // The side is checked here because EdgeOnSide and MarginOnSide would treat any stray number as
    // side 4.
    if (::IsRectEmpty(&rcWnd) || nAttachedSide < 1 || nAttachedSide > 4)
        return;
    CRect m(0, 0, 0, 0);
    GetPopupMenuBorderMetrics(m, pPopup, lParam);
    const int nSideMargin = MarginOnSide(m, nAttachedSide);
    CRect rc(rcWnd);
    // The attached edge moves out by that side's border width before the fill, so the background
    // covers the seam between menu and button.
    ExtendOnSide(rc, nAttachedSide, nSideMargin);
    dc.FillSolidRect(&rc, GetColor(1000, pPopup, lParam));
    CRect rcBtn(rcButton);
    // The opening for the button is narrowed along the shared edge, by the side borders when the
    // menu is below or above and by the top and bottom borders when it is beside. With borders of
    // 2, a button from 10 to 60 leaves an opening from 12 to 58.
    if (nAttachedSide <= 2)
    {
        rcBtn.left += m.left;
        rcBtn.right -= m.right;
    }
    else
    {
        rcBtn.top += m.top;
        rcBtn.bottom -= m.bottom;
    }
    ExtendOnSide(rc, nAttachedSide, nSideMargin);
    // Must come after the background fill and before the frames: the fill may run under the
    // button, while the frame lines are to be broken there.
    dc.ExcludeClipRect(&rcBtn);
    FrameWithoutSide(dc, rc, GetColor(1000, pPopup, lParam), GetColor(1009, pPopup, lParam), nAttachedSide);
    CRect rcInner(rc);
    rcInner.DeflateRect(1, 1);
    FrameWithoutSide(dc, rcInner, GetColor(1006, pPopup, lParam), GetColor(1012, pPopup, lParam), nAttachedSide);
    // Selecting a null region lifts the exclusion together with any other clip region on the DC.
    dc.SelectClipRgn(nullptr);
}

void CExtPaintManager::PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool, bool, CObject* pPopup, LPARAM lParam)
{
    // Leaves the first column and the last row unpainted: (0, 0, 100, 8) is filled from (1, 0) to
    // (100, 7). The hover and pushed flags have no effect in this version.
    const CRect rcFill(rc.left + 1, rc.top, rc.right, rc.bottom - 1);
    if (!rcFill.IsRectEmpty())
        dc.FillSolidRect(&rcFill, GetColor(COLOR_HIGHLIGHT, pPopup, lParam));
}

// ---- XP ---------------------------------------------------------------------

void CExtPaintManagerXP::GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM)
{
    ::SetRect(&rcBorders, 1, 1, 1, 1);
    if (IsApplicationMenu(pPopup))
        rcBorders.bottom = 29;
}

void CExtPaintManagerXP::PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd))
        return;
    // One line, to match the border width of 1 that GetPopupMenuBorderMetrics reports for the
    // sides.
    FrameOneColor(dc, rcWnd, GetColor(2008, pPopup, lParam));
}

bool CExtPaintManagerXP::IsObjectPopupThemed(CObject*)
{
    return true;
}

bool CExtPaintManagerXP::IsXpStyleActive()
{
    return true;
}

void CExtPaintManagerXP::PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton,
                                                      int nAttachedSide, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd) || nAttachedSide < 1 || nAttachedSide > 4)
        return;
    CRect rc(rcWnd);
    // The fill comes before the edge is moved, so it covers the menu's own rectangle and not the
    // extra pixel on the button side. Only the frame reaches out over the seam.
    dc.FillSolidRect(&rc, GetColor(2000, pPopup, lParam));
    ExtendOnSide(rc, nAttachedSide, 1);
    CRect rcBtn(rcButton);
    // Shrinking the button by one pixel before it is excluded keeps its outline open to drawing,
    // so the menu frame can join it.
    rcBtn.DeflateRect(1, 1);
    dc.ExcludeClipRect(&rcBtn);
    FrameOneColor(dc, rc, GetColor(2008, pPopup, lParam));
    dc.SelectClipRgn(nullptr);
}

void CExtPaintManagerXP::PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                                             LPARAM lParam)
{
    const CRect rcBar(rc.left, rc.top, rc.right, rc.bottom - 1);
    if (rcBar.IsRectEmpty())
        return;
    // Hovered and pushed bars look the same here; just the idle bar differs.
    const bool bActive = bHover || bPushed;
    dc.FillSolidRect(&rcBar, GetColor(bActive ? 1001 : 2000, pPopup, lParam));
    // Centres a strip 33 pixels wide. A bar from 0 to 133 puts it at 50 to 83. The right edge is a
    // placeholder until the next statement, which needs the computed left edge.
    CRect rcStrip(rcBar.left + (rcBar.Width() - 33) / 2, rcBar.top, 0, rcBar.bottom);
    rcStrip.right = rcStrip.left + 33;
    if (bActive)
    {
        // The active bar has a frame, so the stripes keep two rows away from top and bottom
        // instead of one. In a bar from row 0 to 9 the active stripes fall on rows 2, 4 and 6, the
        // idle ones on rows 1, 3, 5 and 7.
        FrameOneColor(dc, rcBar, GetColor(2004, pPopup, lParam));
        rcStrip.DeflateRect(0, 2);
        StripeRows(dc, rcStrip, GetColor(COLOR_BTNTEXT, pPopup, lParam));
    }
    else
    {
        rcStrip.DeflateRect(0, 1);
        StripeRows(dc, rcStrip, GetColor(COLOR_BTNSHADOW, pPopup, lParam));
    }
}

// ---- Office 2003 --------------------------------------------------------

bool CExtPaintManagerOffice2003::IsXpStyleActive()
{
    // In high contrast the painters of this class hand over to the XP versions, so the answer has
    // to follow that same switch.
    return IsHighContrast();
}

void CExtPaintManagerOffice2003::PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed,
                                                     CObject* pPopup, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintMenuTearOffBar(dc, rc, bHover, bPushed, pPopup, lParam);
        return;
    }
    const CRect rcBar(rc.left, rc.top, rc.right, rc.bottom - 1);
    if (rcBar.IsRectEmpty())
        return;
    const bool bActive = bHover || bPushed;
    dc.FillSolidRect(&rcBar, GetColor(bActive ? 1001 : 2000, pPopup, lParam));
    // The frame goes round rc and not rcBar, so its bottom line falls on the last row, which the
    // fill above leaves free.
    if (bActive)
        FrameOneColor(dc, rc, GetColor(2004, pPopup, lParam));
    CRect rcStrip(rc);
    rcStrip.DeflateRect(36, 0);
    // The dots normally keep 36 pixels away from each end. When that leaves less than 10, the
    // inset drops to 10: a bar of 100 keeps a strip of 28, while a bar of 80 would keep 8 and so
    // gets 60.
    if (rcStrip.Width() < 10)
    {
        rcStrip = rc;
        rcStrip.DeflateRect(10, 0);
    }
    // Centres a strip three pixels high, the height of one dot with its dark part. In a bar 9 high
    // it covers rows 3 to 5 from the top.
    rcStrip.top = rc.top + (rc.bottom - rc.top - 3) / 2;
    rcStrip.bottom = rcStrip.top + 3;
    const COLORREF clrLight = GetColor(3003, pPopup, lParam);
    const COLORREF clrDark = GetColor(3002, pPopup, lParam);
    // Each dot takes three columns and one column stays free. The test on x + 3 stops a dot from
    // crossing the right end: a strip from 36 to 64 gets seven dots, the last at 60.
    for (int x = rcStrip.left; x + 3 <= rcStrip.right; x += 4)
    {
        // The dark square goes first, one pixel down and to the right, and the light one then
        // covers part of it. In the other order the dark square would eat into the light one.
        dc.FillSolidRect(x + 1, rcStrip.top + 1, 2, 2, clrDark);
        dc.FillSolidRect(x, rcStrip.top, 2, 2, clrLight);
    }
}

void CExtPaintManagerOffice2003::PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton,
                                                              int nAttachedSide, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd) || nAttachedSide < 1 || nAttachedSide > 4)
        return;
    Popup* pMenu = PopupServices(pPopup);
    // Without popup services there is no bar or button to ask about, and a device with 8 bits per
    // pixel or fewer gets the simpler XP drawing.
    if (IsHighContrast() || pMenu == nullptr || dc.GetDeviceCaps(BITSPIXEL) <= 8)
    {
        CExtPaintManagerXP::PaintPopupMenuBorderAttached(dc, rcWnd, rcButton, nAttachedSide, pPopup, lParam);
        return;
    }
    CObject* pBar = pMenu->GetPopupOwnerBar();
    // An owner that is not a tool bar is dropped, so the code below treats its menu like one
    // without a bar.
    if (!IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar))
        pBar = nullptr;
    // This cast can fail even for a bar that passed the class test, so pToolBar is tested
    // separately from pBar from here on.
    CExtToolBarMenuThemeServices* pToolBar = dynamic_cast<CExtToolBarMenuThemeServices*>(pBar);
    CObject* pButton = nullptr;
    if (pBar != nullptr)
    {
        // The docked-band test of the tool-bar background.
        const bool bDockedBand = (theme_bars::GetDockSite(pBar) != nullptr &&
                                  (pToolBar == nullptr || (pToolBar->GetDockingStateBits() & 0x04) == 0)) ||
                                 (theme_bars::GetToolBarOptionBits(pBar) & 0x04) != 0;
        // A bar without the docked band keeps the XP joint, and this exit comes before the tracked
        // button is looked up.
        if (!bDockedBand)
        {
            CExtPaintManagerXP::PaintPopupMenuBorderAttached(dc, rcWnd, rcButton, nAttachedSide, pPopup, lParam);
            return;
        }
        pButton = pToolBar != nullptr ? pToolBar->GetTrackedButton() : nullptr;
    }
    const bool bMenuBar = IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar);
    CRect rc(rcWnd);
    // A menu opened from the expand button gets just a small patch and no joined frame; with a
    // themed style it gets nothing at all.
    if (pButton != nullptr && IsKindOfClassNamed(pButton, ext_class_name::kBarContentExpandButton) && !bMenuBar)
    {
        // Only where the chevron meets the menu.
        if (IsStyleThemed())
            return;
        // The patch size follows the offset of the bar's buttons, with two columns added to the
        // width. A shift of 2 by 2 gives a patch 4 wide and 2 high.
        const CSize sizeShift = GetBarButtonShift();
        const int cx = sizeShift.cx + 2;
        const int cy = sizeShift.cy;
        CRect rcPatch;
        switch (nAttachedSide)
        {
        case 2:
            rcPatch.SetRect(rc.right - cx, rc.top, rc.right, rc.top + cy);
            break;
        case 4:
            rcPatch.SetRect(rc.right - cx, rc.top, rc.right, rc.bottom);
            break;
        default:
            rcPatch.SetRect(rc.right - cx, rc.bottom - cy, rc.right, rc.bottom);
            break;
        }
        dc.FillSolidRect(&rcPatch, GetColor(3008, pPopup, lParam));
        return;
    }
    // Moves the attached edge one pixel out so that the frame overlaps the button's outline, while
    // the button rectangle shrinks by one pixel to keep that outline paintable.
    ExtendOnSide(rc, nAttachedSide, 1);
    CRect rcBtn(rcButton);
    rcBtn.DeflateRect(1, 1);
    CExtBarButtonIconThemeServices* pIcon = dynamic_cast<CExtBarButtonIconThemeServices*>(pButton);
    // True for a menu with default item painting that has no tool bar or tracked button, or whose
    // button sits on a bar other than a menu bar and shows no command icon. It picks both the fill
    // colour and whether the frame is broken at the button.
    const bool bCaseA =
        pMenu->IsDefaultItemPainting() &&
        (pBar == nullptr || pButton == nullptr || (!bMenuBar && (pIcon == nullptr || !pIcon->HasCommandIcon())));
    if (bCaseA)
    {
        // When the menu is beside its button, the edge opposite the joint is pulled in: side 4
        // extends to the left and gives up two pixels on the right, side 3 extends to the right
        // and gives up one on the left. The excluded rectangle is trimmed by the same amount.
        if (nAttachedSide == 4)
        {
            rc.right -= 2;
            rcBtn.right -= 2;
        }
        else if (nAttachedSide == 3)
        {
            rc.left += 1;
            rcBtn.left += 1;
        }
        dc.ExcludeClipRect(&rcBtn);
        dc.FillSolidRect(&rc, GetColor(2000, pPopup, lParam));
        // The exclusion ends before the frame is drawn, so in this case the frame also runs across
        // the button area. The other branch keeps it until after the frame, which leaves the joint
        // open.
        dc.SelectClipRgn(nullptr);
    }
    else
    {
        dc.ExcludeClipRect(&rcBtn);
        dc.FillSolidRect(&rc, GetColor(2001, pPopup, lParam));
    }
    FrameOneColor(dc, rc, GetColor(2008, pPopup, lParam));
    dc.SelectClipRgn(nullptr);
}

// ---- Studio 2008 ------------------------------------------------------

int CExtPaintManagerStudio2008::GetMinMenuIconAreaWidth()
{
    return 28;
}

bool CExtPaintManagerStudio2008::IsObjectPopupThemed(CObject*)
{
    return false;
}

// ---- native visual styles -----------------------------------------------

namespace {

bool NativeStylesOn()
{
    // Asked anew on each call, so the answer can change while the program runs. The methods that
    // test it use the plain CExtPaintManager versions when it is false.
    return g_PaintManager.m_UxTheme.IsControlThemingActive();
}

// The visual-styles "MENU" parts.
constexpr int kMenuPartPopupBackground = 9;
// Part numbers are fixed by Windows for each theme class, so these are valid only while "MENU" is
// the class opened for drawing.
constexpr int kMenuPartPopupBorders = 10;
// The visual-styles "REBAR" parts.
constexpr int kRebarPartGripper = 1;
constexpr int kRebarPartBackground = 6;

} // namespace

int CExtPaintManagerNativeXP::GetFieldDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    if (!NativeStylesOn())
        return CExtPaintManager::GetFieldDropDownButtonWidth(pHelperSrc, lParam);
    // On a ribbon page a text field gets 16 and any other bar button 12. Everything else,
    // including a bar button on another kind of bar, takes the system's scroll-thumb width below.
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton))
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pHelperSrc);
        if (pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonPage))
            return UiScale(IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarTextFieldButton) ? 16 : 12, 0);
    }
    return UiScale(::GetSystemMetrics(SM_CXHTHUMB), 0);
}

int CExtPaintManagerNativeXP::GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc, LPARAM lParam)
{
    if (!NativeStylesOn())
        return CExtPaintManager::GetFieldDropDownButtonWidthAlt(pHelperSrc, lParam);
    return UiScale(::GetSystemMetrics(SM_CXHTHUMB), 0);
}

void CExtPaintManagerNativeXP::GetFieldContentMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 0, 1, 1, 1);
}

namespace {

// An application menu: a popup of a ribbon-style chain with its own bottom
// band.
bool IsNativeApplicationMenu(CObject* pPopup)
{
    // Makes the same test as IsApplicationMenu above. The two must change together, or the base
    // and native versions would disagree about which menus have the bottom band.
    Popup* p = dynamic_cast<Popup*>(pPopup);
    return p != nullptr && p->IsRibbonStyleChain() &&
           (p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0;
}

} // namespace

void CExtPaintManagerNativeXP::GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam)
{
    if (!NativeStylesOn())
    {
        CExtPaintManager::GetPopupMenuBorderMetrics(rcBorders, pPopup, lParam);
        return;
    }
    // The same padding cuts up the frame image in PaintPopupMenuBorder, so the space reserved for
    // the border matches the parts of the image that are drawn there.
    if (IsNativeApplicationMenu(pPopup))
        rcBorders = m_rcNativeAppMenuFramePadding;
    else
        ::SetRect(&rcBorders, 1, 1, 1, 1);
}

void CExtPaintManagerNativeXP::PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd))
        return;
    if (!NativeStylesOn())
    {
        CExtPaintManager::PaintPopupMenuBorder(dc, rcWnd, pPopup, lParam);
        return;
    }
    // When the image is empty an application menu goes on to the theme parts below, like any other
    // popup.
    if (IsNativeApplicationMenu(pPopup) && !m_bmpNativeAppMenuFrame.IsEmpty())
    {
        // The magenta centre of the frame image is transparent.
        m_bmpNativeAppMenuFrame.AlphaBlendSkinAll(dc.GetSafeHdc(), rcWnd, m_rcNativeAppMenuFramePadding,
                                                  CExtBitmap::SKIN_STRETCH, false, false, 255);
        return;
    }
    CWnd* pWnd = dynamic_cast<CWnd*>(pPopup);
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Set only when both parts were drawn. A failed background skips the borders, and any failure
    // ends in the plain one-pixel frame, so the menu never goes without an outline.
    bool bPainted = false;
    if (ux.OpenThemeForWindow(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, L"MENU") != nullptr)
    {
        bPainted = SUCCEEDED(ux.DrawThemeBackground(dc.GetSafeHdc(), kMenuPartPopupBackground, 0, &rcWnd, &rcWnd)) &&
                   SUCCEEDED(ux.DrawThemeBackground(dc.GetSafeHdc(), kMenuPartPopupBorders, 0, &rcWnd, &rcWnd));
        // Stands inside the branch where the open succeeded, so each successful open is paired
        // with one close, whether or not the drawing worked.
        ux.CloseCachedTheme();
    }
    if (!bPainted)
        FrameOneColor(dc, rcWnd, GetColor(COLOR_BTNSHADOW, pPopup, lParam));
}

void CExtPaintManagerNativeXP::PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                                                   LPARAM lParam)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pPopup);
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Opening the theme is the last condition, so it is tried only for a live window, and a failed
    // attempt leaves nothing to close before the plain bar is drawn.
    if (NativeStylesOn() && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr &&
        ux.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"REBAR") != nullptr)
    {
        CRect rcGripper(rc);
        // The gripper keeps an eighth of the width free at each end and two rows above and below.
        // A bar 160 wide gets a gripper of 120, drawn after the background so that it stays on
        // top.
        rcGripper.DeflateRect(rcGripper.Width() / 8, 2);
        ux.DrawThemeBackground(dc.GetSafeHdc(), kRebarPartBackground, 0, &rc, &rc);
        ux.DrawThemeBackground(dc.GetSafeHdc(), kRebarPartGripper, 0, &rcGripper, &rcGripper);
        ux.CloseCachedTheme();
        return;
    }
    CExtPaintManager::PaintMenuTearOffBar(dc, rc, bHover, bPushed, pPopup, lParam);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine's popup-menu frames: the skinned border of
// menus in a ribbon-style chain and of application menus, their cut corners,
// the skinned caption band and resize area, and the drop-button widths of
// fields on ribbon pages. In high contrast every body is the XP line's.

namespace {

Popup* RibbonChainPopup(CObject* pPopup)
{
    // Folds two questions into one: a null result means either that the object is no popup or that
    // it lies outside a ribbon-style chain, and both cases get the Office 2003 treatment.
    Popup* p = dynamic_cast<Popup*>(pPopup);
    return p != nullptr && p->IsRibbonStyleChain() ? p : nullptr;
}

// An image, or the size gripper in place of an empty one.
const CExtBitmap& ImageOrGripper(const CExtBitmap& bmp, const CExtBitmap& bmpGripper)
{
    // Returns a reference to one of the two arguments, so it must not outlive them; the callers
    // pass members and read the size at once. The size can be zero only if the gripper stands in
    // and is empty too, or the image has no extent.
    return bmp.IsEmpty() ? bmpGripper : bmp;
}

} // namespace

bool CExtPaintManagerOffice2007_Impl::IsReleaseOneTheme()
{
    // Decided by the dynamic type of the object, so classes derived from
    // CExtPaintManagerOffice2007_R1 count as well.
    return dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr;
}

int CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidth(CObject* pHelperSrc, LPARAM)
{
    if (!IsHighContrast() && IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton))
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pHelperSrc);
        if (pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonPage))
        {
            // Tested before the tool group, so a text field inside a group keeps its own width and
            // does not get the group's.
            if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarTextFieldButton))
                return 14;
            // Buttons in a tool group get a narrower drop part, 10 against 13 for other buttons on
            // the page.
            if (IsKindOfClassNamed(pButton->GetParentButton(), ext_class_name::kRibbonButtonToolGroup))
                return UiScale(10, 0);
            return UiScale(13, 0);
        }
    }
    // The width of the combo box's drop-down part.
    return UiScale(15, 0);
}

int CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc, LPARAM lParam)
{
    // The qualified call fixes the version that runs: a derived class that overrides
    // GetFieldDropDownButtonWidth does not change this width.
    return CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidth(pHelperSrc, lParam);
}

void CExtPaintManagerOffice2007_Impl::GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam)
{
    Popup* p = RibbonChainPopup(pPopup);
    if (IsHighContrast() || p == nullptr)
    {
        CExtPaintManagerOffice2003::GetPopupMenuBorderMetrics(rcBorders, pPopup, lParam);
        return;
    }
    // For application menus this padding also cuts up the frame image. Other menus use separate
    // values for layout (margins) and for cutting the image (padding), so changing one of those
    // does not change the other.
    rcBorders = (p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0 ? m_rcPopupMenuFramePadding
                                                                                   : m_rcPopupMenuBorderMargins;
}

DWORD CExtPaintManagerOffice2007_Impl::GetMenuResizeAreaSize(int& nHeight, int& nGripperWidth, CObject* pPopup,
                                                             LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetMenuResizeAreaSize(nHeight, nGripperWidth, pPopup, lParam);
    Popup* p = dynamic_cast<Popup*>(pPopup);
    const DWORD dwStyle = p != nullptr ? p->GetPopupMenuStyle() : 0;
    nHeight = nGripperWidth = 0;
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return dwStyle;
    // The band is as high as its image, so a skin sets the size through its bitmaps. Where an
    // image is empty, the size gripper supplies the measure, as it is also what
    // PaintMenuResizeArea draws without a band image.
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0)
        nHeight = ImageOrGripper(m_bmpMenuResizeAreaSmall, m_bmpSizeGripper).GetSize().cy;
    else
    {
        nHeight = ImageOrGripper(m_bmpMenuResizeArea, m_bmpSizeGripper).GetSize().cy;
        // The width comes from the corner image and not from the band, so it can differ from the
        // height.
        nGripperWidth = ImageOrGripper(m_bmpMenuResizeCorner, m_bmpSizeGripper).GetSize().cx;
    }
    return dwStyle;
}

void CExtPaintManagerOffice2007_Impl::PaintMenuResizeArea(CDC& dc, const RECT& rcBand, CObject* pPopup, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintMenuResizeArea(dc, rcBand, pPopup, lParam);
        return;
    }
    if (!dc.RectVisible(&rcBand))
        return;
    int nHeight = 0, nGripperWidth = 0;
    const DWORD dwStyle = GetMenuResizeAreaSize(nHeight, nGripperWidth, pPopup, lParam);
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return;
    const bool bVertOnly = (dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0;
    const CExtBitmap& bmpBand = bVertOnly ? m_bmpMenuResizeAreaSmall : m_bmpMenuResizeArea;
    // Without a band image just the gripper is drawn. A vertical-only menu has a gripper width of
    // 0 and so draws nothing here.
    if (bmpBand.IsEmpty())
    {
        if (nGripperWidth > 0)
            PaintSizeGripper(dc, CRect(rcBand.right - nGripperWidth, rcBand.top, rcBand.right, rcBand.bottom), pPopup,
                             lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    // The band goes down first because the dots or the corner image are blended over it.
    bmpBand.AlphaBlendSkinAll(hDC, rcBand, bVertOnly ? m_rcMenuResizeAreaMargins : m_rcMenuResizeAreaPadding,
                              CExtBitmap::SKIN_STRETCH, true, false, 255);
    if (bVertOnly)
    {
        const RECT rcNoPadding = {0, 0, 0, 0};
        m_bmpMenuResizeDots.AlphaBlendSkinAll(hDC, rcBand, rcNoPadding, CExtBitmap::SKIN_CENTER, true, false, 255);
    }
    else if (!m_bmpMenuResizeCorner.IsEmpty())
    {
        // The corner image keeps its own size and is fixed to the bottom right of the band. With a
        // size of 12 by 12 and a band ending at (200, 50), it covers (188, 38) to (200, 50).
        const CSize size = m_bmpMenuResizeCorner.GetSize();
        m_bmpMenuResizeCorner.AlphaBlendAll(
            hDC, CRect(rcBand.right - size.cx, rcBand.bottom - size.cy, rcBand.right, rcBand.bottom), 255);
    }
}

void CExtPaintManagerOffice2007_Impl::PaintMenuCaption(CDC& dc, const RECT& rcBand, LPCTSTR lpszCaption,
                                                       CObject* pPopup, LPARAM lParam)
{
    // Without a skin image the inherited caption is used whole, with its own band colour and
    // adjusted text colour, since the skin's text colour is meant for the image.
    if (IsHighContrast() || m_bmpMenuCaption.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintMenuCaption(dc, rcBand, lpszCaption, pPopup, lParam);
        return;
    }
    if (!dc.RectVisible(&rcBand))
        return;
    m_bmpMenuCaption.AlphaBlendSkinAll(dc.GetSafeHdc(), rcBand, m_rcMenuCaptionPadding, CExtBitmap::SKIN_STRETCH, true,
                                       false, 255);
    // Ten pixels at each side make up the 20 that CExtPaintManager::MeasureMenuCaption adds to the
    // text width, so a caption in a band of that measured width fits without an ellipsis.
    PaintPopupMenuCaptionText(*this, dc, CRect(rcBand.left + 10, rcBand.top, rcBand.right - 10, rcBand.bottom),
                              lpszCaption, m_clrMenuCaptionText, pPopup, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd))
        return;
    Popup* p = RibbonChainPopup(pPopup);
    // Each skinned case returns only after its image was drawn. An empty image, a ribbon popup
    // under the release-one theme, high contrast or a menu outside the chain falls through to the
    // Office 2003 border at the end.
    if (!IsHighContrast() && p != nullptr)
    {
        if ((p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0)
        {
            if (!m_bmpPopupMenuFrame.IsEmpty())
            {
                // The magenta centre of the frame image is transparent.
                m_bmpPopupMenuFrame.AlphaBlendSkinAll(dc.GetSafeHdc(), rcWnd, m_rcPopupMenuFramePadding,
                                                      CExtBitmap::SKIN_STRETCH, false, false, 255);
                return;
            }
        }
        else if (!(IsKindOfClassNamed(pPopup, ext_class_name::kRibbonPopupMenuWnd) && IsReleaseOneTheme()) &&
                 !m_bmpPopupMenuBorder.IsEmpty())
        {
            m_bmpPopupMenuBorder.AlphaBlendSkinAll(dc.GetSafeHdc(), rcWnd, m_rcPopupMenuBorderPadding,
                                                   CExtBitmap::SKIN_STRETCH, false, false, 255);
            return;
        }
    }
    CExtPaintManagerOffice2003::PaintPopupMenuBorder(dc, rcWnd, pPopup, lParam);
}

void CExtPaintManagerOffice2007_Impl::ExcludePopupMenuCorners(CObject* pPopup, CDC& dc, bool bSecondPass, LPARAM lParam)
{
    Popup* p = RibbonChainPopup(pPopup);
    CWnd* pWnd = dynamic_cast<CWnd*>(pPopup);
    // The corners are cut only in the first pass and only for skinned menus. The class and theme
    // test repeats the one in PaintPopupMenuBorder: menus that get no skinned border there must
    // not lose their corner pixels here.
    if (bSecondPass || IsHighContrast() || p == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr ||
        (IsKindOfClassNamed(pPopup, ext_class_name::kRibbonPopupMenuWnd) && IsReleaseOneTheme()))
    {
        CExtPaintManagerOffice2003::ExcludePopupMenuCorners(pPopup, dc, bSecondPass, lParam);
        return;
    }
    CRect rc;
    pWnd->GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // Takes single pixels out of the clip region so that later painting leaves them alone. For a
    // client area of 100 by 80 these are (0, 0), (0, 79) and (99, 0); the bottom-right corner
    // depends on the shadow below.
    dc.ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
    dc.ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
    dc.ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
    if (p->IsPopupShadowShown())
    {
        // The shadow's grey runs into the corner.
        const COLORREF clrGrey = dc.GetNearestColor(RGB(164, 164, 164));
        // The corner pixel and its neighbours to the left and above. For 100 by 80 they are (99,
        // 79), (98, 79) and (99, 78).
        const POINT pts[3] = {
            {rc.right - 1, rc.bottom - 1}, {rc.right - 2, rc.bottom - 1}, {rc.right - 1, rc.bottom - 2}};
        for (const POINT& pt : pts)
        {
            // The pixel must be set before it is excluded; once outside the clip region it could
            // no longer be painted. The exclusion then keeps later drawing from covering the grey.
            dc.SetPixelV(pt.x, pt.y, clrGrey);
            dc.ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
        }
    }
}

bool CExtPaintManagerOffice2007_Impl::IsObjectPopupThemed(CObject* pObject)
{
    // High contrast takes the inherited answer, in line with the painters of this class, which
    // hand over to the Office 2003 versions there.
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsObjectPopupThemed(pObject);
    for (const char* pszClass :
         {ext_class_name::kToolControlBar, ext_class_name::kBarNcAreaButton, ext_class_name::kBarButton,
          ext_class_name::kMiniDockFrameWnd, ext_class_name::kPopupMenuWnd})
        if (IsKindOfClassNamed(pObject, pszClass))
            return true;
    return false;
}
