// Tool-bar and bar backgrounds: the client areas of tool bars and of the
// frame's dock bars, the band behind each tool-bar row, the content-expand
// button (the chevron at a tool bar's end) and the Office 2003 line's
// gradient primitive, in the base, XP, Office 2003, Studio 2010 and native
// looks (Studio 2005/2008 and the Office 2007/2010 line take the Office 2003
// bodies; Studio 2010 has its own row band, chevron caps and client areas).
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <vssym32.h>

#include <algorithm>

namespace {

using namespace bar_paint;
using GlyphImage = CExtPaintManager::GlyphImage;

// The object as a window, when it is one whose handle is a live window.
CWnd* LiveWndOf(CObject* pObject)
{
    // A null pointer passes through the cast as nullptr, so a caller can hand over the unchecked
    // result of BarOfButton. The IsWindow test also turns away an object that still holds a handle
    // whose window has been destroyed.
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) ? pWnd : nullptr;
}

// The bar a bar button belongs to, or nullptr.
CObject* BarOfButton(CObject* pButton)
{
    // A cross cast: the services interface is looked up on the button's run-time class, so a
    // button of a class without it yields nullptr, as a null button does.
    CExtBarButtonThemeServices* pServices = dynamic_cast<CExtBarButtonThemeServices*>(pButton);
    return pServices != nullptr ? pServices->GetBarOrNull() : nullptr;
}

// Corner radii of a tool bar's band: the theme's bar-button shift, grown by
// 3 on Windows 9x for radii from 1 to nGrowLimit.
CSize BandRadii(CExtPaintManager& pm, int nGrowLimit)
{
    // The two axes are grown independently. With nGrowLimit 5 on Windows 9x, a shift of (2, 6)
    // becomes (5, 6): 2 lies in the range and grows, 6 is past the limit. A zero stays zero, which
    // callers can then read as "no rounding".
    CSize size = pm.GetBarButtonShift();
    if (g_PaintManager.m_bOsWin9x)
    {
        if (size.cx >= 1 && size.cx <= nGrowLimit)
            size.cx += 3;
        if (size.cy >= 1 && size.cy <= nGrowLimit)
            size.cy += 3;
    }
    return size;
}

// Where the two chevron glyphs go inside the face; bChevronInset moves the
// chevron one pixel further in (the XP line).
struct ChevronLayout
{
    // Both points are the top-left corners of the glyphs, in the coordinates of the rectangle
    // passed to LayOutChevron.
    POINT ptArrow;
    POINT ptChevron;
};

// On a horizontal bar both glyphs are centred across the width, with the arrow at the bottom and
// the chevron at the top; on a vertical bar they are centred in height, with the arrow at the left
// and the chevron at the right. For a face from (0,0) to (12,24), spacing 3 and an arrow 5 wide
// and 4 high, the arrow goes to x = (12 - 5) / 2 = 3 and y = 24 - 3 - 4 = 17. The glyph sizes are
// not checked against the face, so callers rely on their clip.
ChevronLayout LayOutChevron(const RECT& rc, bool bHorz, const GlyphImage& arrow, const GlyphImage& chevron,
                            int nSpacing, bool bChevronInset)
{
    ChevronLayout layout = {};
    // Added to the chevron's y on a horizontal bar and to its x on a vertical one: one pixel down
    // or one pixel right. The arrow is not affected.
    const int nInset = bChevronInset ? 1 : 0;
    if (bHorz)
    {
        layout.ptArrow.x = rc.left + (rc.right - rc.left - arrow.GetWidth()) / 2;
        layout.ptArrow.y = rc.bottom - nSpacing - arrow.GetHeight();
        layout.ptChevron.x = rc.left + (rc.right - rc.left - chevron.GetWidth()) / 2;
        layout.ptChevron.y = rc.top + nSpacing + nInset;
    }
    else
    {
        layout.ptArrow.x = rc.left + nSpacing;
        layout.ptArrow.y = rc.top + (rc.bottom - rc.top - arrow.GetHeight()) / 2;
        layout.ptChevron.x = rc.right - nSpacing - chevron.GetWidth() + nInset;
        layout.ptChevron.y = rc.top + (rc.bottom - rc.top - chevron.GetHeight()) / 2;
    }
    return layout;
}

// The face is painted through the manager's own push-button routine, so it takes that theme's
// button look. lParam is not among the constructor's arguments here and has to be stored before
// the paint call.
void PaintChevronFace(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bEnabled, bool bPushed, bool bHover,
                      CObject* pButton, LPARAM lParam, bool bTransparent)
{
    CExtPaintManager::PushButtonPaintData data(pButton, true, rc, "", nullptr, true, bHover, bPushed, false, bEnabled,
                                               true, false, false, 9, nullptr, false, 0, bTransparent);
    data.m_lParam = lParam;
    pm.PaintPushButtonPart(dc, data);
}

// A glyph drawn with one colour.
void PaintGlyphIn(CExtPaintManager& pm, CDC& dc, const GlyphImage& glyph, POINT pt, COLORREF clr)
{
    // PaintGlyph takes a colour table rather than one colour; the requested colour is entry 1.
    const COLORREF arrColors[2] = {0, clr};
    pm.PaintGlyph(&dc, pt.x, pt.y, glyph, arrColors);
}

// The client rectangle of a window mapped into another window's client
// coordinates.
RECT ClientRectIn(CWnd* pWndOf, CWnd* pWndInto)
{
    // The two corners are mapped together as two points. When the target window lies inside the
    // source, left and top come out negative: a bar whose client area starts 10 pixels right of
    // and 40 pixels below the frame's gets a rectangle starting at (-10, -40).
    RECT rc = {};
    ::GetClientRect(pWndOf->GetSafeHwnd(), &rc);
    ::MapWindowPoints(pWndOf->GetSafeHwnd(), pWndInto->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The frame a bar's background continues: its parent for a bar without a
// dock site, else its parent frame.
CWnd* BandFrameOf(CWnd* pBar)
{
    // pBar must not be null. Either branch can yield nullptr for a window without a parent or
    // parent frame, so the caller tests the result.
    if (theme_bars::GetDockSite(pBar) == nullptr)
        return pBar->GetParent();
    return pBar->GetParentFrame();
}

// Whether a tool bar gets the Office 2003 band.
bool ToolBarGetsBand(CWnd* pBar)
{
    // Menu and panel bars answer true before any option bit is looked at. PaintToolBarClientArea
    // depends on that: it gives them the docker background and stops before the gradient.
    if (IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar) ||
        IsKindOfClassNamed(pBar, ext_class_name::kPanelControlBar))
        return true;
    const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pBar);
    const bool bFloating = theme_bars::IsFloating(pBar);
    // Without a dock site the surrounding frame decides: no frame, option bit 0x04 or a mini dock
    // frame gives the band at once. Otherwise the bar follows its frame and gets the band when the
    // frame's top dock bar is of the outer kind.
    if (theme_bars::GetDockSite(pBar) == nullptr)
    {
        CFrameWnd* pFrame = pBar->GetParentFrame();
        if (pFrame == nullptr || (dwOptions & 0x04) != 0 ||
            IsKindOfClassNamed(pFrame, ext_class_name::kMiniDockFrameWnd))
            return true;
        return IsKindOfClassNamed(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP), ext_class_name::kDockOuterBar);
    }
    // Bit 0x08 suppresses the band while the bar is not floating; a floating bar goes on to the
    // tests below.
    if ((dwOptions & 0x08) != 0 && !bFloating)
        return false;
    // Inside a dock bar, the one case without a band is a floating bar with bit 0x04 clear. A bar
    // that has a dock site but no dock bar depends on bit 0x04 alone.
    if (theme_bars::GetDockBar(pBar) != nullptr)
        return !(bFloating && (dwOptions & 0x04) == 0);
    return (dwOptions & 0x04) != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The base look and XP

void CExtPaintManager::PaintToolBarRowBackground(CDC&, CObject*, LPARAM, const RECT&) {}

// A plain etched line along the middle of the row rectangle.
void CExtPaintManager::PaintToolBarRowSeparator(CDC& dc, const RECT& rcRow, CObject* pToolBar)
{
    if (dc.GetSafeHdc() == nullptr || rcRow.right <= rcRow.left)
        return;
    // The shadow line comes first and the highlight directly under it, which gives the engraved
    // look. For a row from 10 to 20, y is 15, so the lines lie on 15 and 16.
    const int y = (rcRow.top + rcRow.bottom) / 2;
    dc.FillSolidRect(rcRow.left, y, rcRow.right - rcRow.left, 1, GetColor(COLOR_3DSHADOW, pToolBar, 0));
    dc.FillSolidRect(rcRow.left, y + 1, rcRow.right - rcRow.left, 1, GetColor(COLOR_3DHILIGHT, pToolBar, 0));
}

// The face is painted first, at the unshifted rectangle; then the glyphs are laid out in a
// rectangle moved by the pushed offset, so a press moves the glyphs and not the face. The clip is
// set before the move, which keeps shifted glyphs inside the original button.
void CExtPaintManager::PaintToolBarChevron(CDC& dc, const RECT& rcIn, bool bHorz, bool bNoHiddenButtons, bool bEnabled,
                                           bool bPushed, bool bHover, CObject* pButton, LPARAM lParam,
                                           bool bTransparent)
{
    // The copy is normalized because the size test and the layout arithmetic need left below right
    // and top below bottom.
    CRect rc(rcIn);
    rc.NormalizeRect();
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    const GlyphImage& arrow = bHorz ? g_glyphCustomizeArrow : g_glyphCustomizeArrow90;
    const GlyphImage& chevron = bHorz ? g_glyphChevron : g_glyphChevron90;
    PaintChevronFace(*this, dc, rc, bEnabled, bPushed, bHover, pButton, lParam, bTransparent);
    const CSize sizeOffset = GetPushedContentOffset();
    if (bPushed)
        rc.OffsetRect(sizeOffset);
    // The pushed offset sets the spacing whether or not the button is pushed, so pressing shifts
    // the glyphs without also changing their distance from the edge. The lower bound of 1 keeps a
    // gap for themes with no offset: an offset of 0 or 1 gives 3, an offset of 2 gives 6.
    const int nSpacing = 3 * std::max(bHorz ? static_cast<int>(sizeOffset.cy) : static_cast<int>(sizeOffset.cx), 1);
    const ChevronLayout layout = LayOutChevron(rc, bHorz, arrow, chevron, nSpacing, false);
    // The chevron is the sign for hidden buttons and is left out when there are none. A disabled
    // button shows no chevron at all, whatever bNoHiddenButtons says.
    if (bEnabled)
    {
        const COLORREF clrGlyph = GetColor(1015, pButton, lParam);
        PaintGlyphIn(*this, dc, arrow, layout.ptArrow, clrGlyph);
        if (!bNoHiddenButtons)
            PaintGlyphIn(*this, dc, chevron, layout.ptChevron, clrGlyph);
        return;
    }
    // The highlight copy, one pixel down and right, has to come before the shadow copy, which
    // covers it except along the lower right edges and so gives the embossed disabled look.
    PaintGlyphIn(*this, dc, arrow, {layout.ptArrow.x + 1, layout.ptArrow.y + 1},
                 GetColor(COLOR_BTNHIGHLIGHT, pButton, lParam));
    PaintGlyphIn(*this, dc, arrow, layout.ptArrow, GetColor(COLOR_BTNSHADOW, pButton, lParam));
}

bool CExtPaintManager::MeasureContentExpandButton(SIZE&, const SIZE&, bool, int, CObject*, LPARAM)
{
    // False means no size was supplied: the output size is left untouched, so the caller must not
    // read it.
    return false;
}

bool CExtPaintManager::QueryContentExpandPopupFlag()
{
    return false;
}

bool CExtPaintManagerXP::QueryContentExpandPopupFlag()
{
    return true;
}

bool CExtPaintManagerOffice2003::QueryContentExpandPopupFlag()
{
    // In high contrast this theme hands its chevron and bar painting to the XP bodies, and here it
    // gives the XP answer as well; otherwise it answers as the base look does.
    return IsHighContrast();
}

void CExtPaintManager::PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    if (!IsPaintableRect(dc, rc))
        return;
    // A tool bar with bit 0x08 first tries to continue its parent's background. A true result
    // means the area is painted; on false, and for other bars, the solid fill below does the work.
    if (IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar) &&
        (theme_bars::GetToolBarOptionBits(pBar) & 0x08) != 0)
    {
        ClipKeeper clip(dc);
        clip.Intersect(rc);
        if (PaintInheritedBackground(true, &dc, pBar, lParam))
            return;
    }
    dc.FillSolidRect(&rc, GetColor(1000, pBar, lParam));
}

void CExtPaintManager::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam)
{
    if (!IsPaintableRect(dc, rc))
        return;
    {
        // The inner scope ends the clip's life before the solid fill, which needs none because it
        // covers exactly rc.
        ClipKeeper clip(dc);
        clip.Intersect(rc);
        if (PaintInheritedBackground(true, &dc, pDockBar, lParam))
            return;
    }
    dc.FillSolidRect(&rc, GetColor(1000, pDockBar, lParam));
}

// Works as the base chevron does, with three differences: the glyphs come from members a theme can
// leave null, the chevron is inset by a pixel, and a disabled arrow is drawn once in the shadow
// colour without a highlight copy.
void CExtPaintManagerXP::PaintToolBarChevron(CDC& dc, const RECT& rcIn, bool bHorz, bool bNoHiddenButtons,
                                             bool bEnabled, bool bPushed, bool bHover, CObject* pButton, LPARAM lParam,
                                             bool bTransparent)
{
    CRect rc(rcIn);
    rc.NormalizeRect();
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    const GlyphImage* pArrow = bHorz ? m_pGlyphCustomizeArrowH : m_pGlyphCustomizeArrowV;
    const GlyphImage* pChevron = bHorz ? m_pGlyphChevronH : m_pGlyphChevronV;
    PaintChevronFace(*this, dc, rc, bEnabled, bPushed, bHover, pButton, lParam, bTransparent);
    // Tested after the face, so a theme without glyphs still shows a button. Both are required
    // even when the chevron would not be drawn, because the layout reads the size of both.
    if (pArrow == nullptr || pChevron == nullptr)
        return;
    const CSize sizeOffset = GetPushedContentOffset();
    if (bPushed)
        rc.OffsetRect(sizeOffset);
    const int nSpacing = 3 * std::max(bHorz ? static_cast<int>(sizeOffset.cy) : static_cast<int>(sizeOffset.cx), 1);
    ChevronLayout layout = LayOutChevron(rc, bHorz, *pArrow, *pChevron, nSpacing, true);
    // Just the x positions are exchanged; y stays centred for each glyph's own height. With rc
    // from 0 to 20, spacing 3 and an arrow 5 wide, the arrow moves from x = 3 to x = 12 and the
    // chevron goes to x = 3. rc already carries the pushed offset, so the new points keep it.
    if (!bHorz && m_bXpSwapVerticalChevronGlyphs)
    {
        // The arrow takes the chevron's end and the chevron the arrow's.
        const POINT ptArrow = {rc.right - nSpacing - pArrow->GetWidth(), layout.ptArrow.y};
        const POINT ptChevron = {rc.left + nSpacing, layout.ptChevron.y};
        layout.ptArrow = ptArrow;
        layout.ptChevron = ptChevron;
    }
    if (!bEnabled)
    {
        PaintGlyphIn(*this, dc, *pArrow, layout.ptArrow, GetColor(COLOR_BTNSHADOW, pButton, lParam));
        return;
    }
    const COLORREF clrGlyph = GetColor(1015, pButton, lParam);
    PaintGlyphIn(*this, dc, *pArrow, layout.ptArrow, clrGlyph);
    if (!bNoHiddenButtons)
        PaintGlyphIn(*this, dc, *pChevron, layout.ptChevron, clrGlyph);
}

// ---------------------------------------------------------------------------
// The Office 2003 line

void CExtPaintManagerOffice2003::PaintGradientRect(CDC& dc, RECT rc, bool bVert, CObject* pHelperSrc, LPARAM lParam,
                                                   COLORREF clrFirst, COLORREF clrSecond)
{
    // Colours are chosen in order: the caller's pair, then the three-colour themed gradient, then
    // the plain pair 3015 and 3017.
    if (!IsProperRect(rc))
        return;
    // COLORREF(-1) marks a colour as not given. Both must be given to count; a single one is
    // ignored and the theme's colours are used.
    if (clrFirst != COLORREF(-1) && clrSecond != COLORREF(-1))
    {
        FillGradientRect(&dc, rc, clrFirst, clrSecond, bVert, 256);
        return;
    }
    if (IsStyleThemed())
    {
        FillTwoPartGradient(&dc, rc, GetColor(3039, pHelperSrc, lParam), GetColor(3040, pHelperSrc, lParam),
                            GetColor(3041, pHelperSrc, lParam), bVert, 5, 11, 256);
        return;
    }
    const COLORREF clrStart = GetColor(3015, pHelperSrc, lParam);
    const COLORREF clrEnd = GetColor(3017, pHelperSrc, lParam);
    // The swap keeps clrStart at the top of a vertical gradient, since FillGradientRect puts its
    // first colour at the bottom. The caller's own pair above is passed on unswapped, so there
    // clrFirst ends up at the bottom.
    if (bVert)
        FillGradientRect(&dc, rc, clrEnd, clrStart, true, 256);
    else
        FillGradientRect(&dc, rc, clrStart, clrEnd, false, 256);
}

void CExtPaintManagerOffice2003::PaintToolBarRowBackground(CDC& dc, CObject* pBar, LPARAM lParam, const RECT& rc)
{
    // High contrast drops the gradient and leaves the row to the XP body.
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintToolBarRowBackground(dc, pBar, lParam, rc);
        return;
    }
    PaintGradientRect(dc, rc, true, pBar, 0);
}

void CExtPaintManagerOffice2003::PaintToolBarChevron(CDC& dc, const RECT& rcIn, bool bHorz, bool bNoHiddenButtons,
                                                     bool bEnabled, bool bPushed, bool bHover, CObject* pButton,
                                                     LPARAM lParam, bool bTransparent)
{
    // Only a content-expand button leads to a bar. Any other button leaves pBar null, which clears
    // bCap below and sends the painting to the XP body.
    CObject* pBarObject =
        IsKindOfClassNamed(pButton, ext_class_name::kBarContentExpandButton) ? BarOfButton(pButton) : nullptr;
    CWnd* pBar = LiveWndOf(pBarObject);
    const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pBar);
    // The cap is drawn as the end of the bar's own gradient band, so it is limited to bars in a
    // dock bar or with bit 0x04 set, not floating, on an inherited docker background and on a
    // display without a palette. The null test must stay ahead of the calls that query pBar.
    const bool bCap = !IsHighContrast() && pBar != nullptr && !theme_bars::IsFloating(pBar) &&
                      !IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar) &&
                      !IsKindOfClassNamed(pBar, ext_class_name::kPanelControlBar) && (dwOptions & 0x02) == 0 &&
                      (theme_bars::GetDockBar(pBar) != nullptr || (dwOptions & 0x04) != 0) &&
                      IsDockerBackgroundInherited(pBar, lParam) && !IsPaletteDisplay();
    CRect rc(rcIn);
    rc.NormalizeRect();
    // All four glyphs are required although one orientation uses two, so a theme with an
    // incomplete set gets the XP chevron in both orientations. That body receives rcIn as it came
    // and normalizes it itself.
    if (!bCap || m_pGlyphCustomizeArrowH == nullptr || m_pGlyphChevronH == nullptr ||
        m_pGlyphCustomizeArrowV == nullptr || m_pGlyphChevronV == nullptr)
    {
        CExtPaintManagerXP::PaintToolBarChevron(dc, rcIn, bHorz, bNoHiddenButtons, bEnabled, bPushed, bHover, pButton,
                                                lParam, bTransparent);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    // The rounded end cap of the bar's band: the button's part of the bar,
    // from the button to the bar's end and across the bar.
    RECT rcBar = {};
    ::GetClientRect(pBar->GetSafeHwnd(), &rcBar);
    CSize sizeRadii = BandRadii(*this, 5);
    // The cap can reach past the button to the bar's end, so it is laid out as a whole while the
    // clip to rc limits what reaches the screen.
    CRect rcCap(BandToBarEnd(rc, rcBar, bHorz));
    if (g_PaintManager.m_bOsWin9x)
        rcCap.OffsetRect(bHorz ? 2 : 0, bHorz ? 0 : 2);
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    // The cap's shape is the bar's rounded rectangle minus a rounded rectangle for the part before
    // the button. For a horizontal bar 200 wide with its cap at 188, the first spans 0 to 200 and
    // the second 0 to 188; what remains has the bar's rounded outer corners and an inner edge that
    // follows the rounded end of the rest.
    HRGN hBar = ::CreateRoundRectRgn(rcBar.left, rcBar.top, rcBar.right, rcBar.bottom, sizeRadii.cx, sizeRadii.cy);
    HRGN hRest = bHorz
                     ? ::CreateRoundRectRgn(rcBar.left, rcBar.top, rcCap.left, rcBar.bottom, sizeRadii.cx, sizeRadii.cy)
                     : ::CreateRoundRectRgn(rcBar.left, rcBar.top, rcBar.right, rcCap.top, sizeRadii.cx, sizeRadii.cy);
    // RGN_AND narrows the clip to rc set above instead of replacing it. If a region could not be
    // made or combined, this step is skipped and the cap is painted with square corners. The
    // system copies the region into the DC, so both handles are still ours to delete.
    if (hBar != nullptr && hRest != nullptr && ::CombineRgn(hBar, hBar, hRest, RGN_DIFF) != ERROR)
        ::ExtSelectClipRgn(dc.GetSafeHdc(), hBar, RGN_AND);
    if (hBar != nullptr)
        ::DeleteObject(hBar);
    if (hRest != nullptr)
        ::DeleteObject(hRest);

    CRect rcFill(rcCap);
    // The fill reaches one pixel past the cap on each side; the clip trims the excess.
    rcFill.InflateRect(1, 1);
    // These are defaults passed by reference. The cap painter may replace them to match its face,
    // so it has to run before the glyphs are drawn.
    COLORREF clrShadow = GetColor(3012, pButton, lParam);
    COLORREF clrGlyph = GetColor(3013, pButton, lParam);
    PaintToolBarChevronCap(dc, rcFill, bHorz, bPushed, bHover, pButton, lParam, clrShadow, clrGlyph);
    const GlyphImage& arrow = bHorz ? *m_pGlyphCustomizeArrowH : *m_pGlyphCustomizeArrowV;
    const GlyphImage& chevron = bHorz ? *m_pGlyphChevronH : *m_pGlyphChevronV;
    // The glyphs are placed in the uninflated cap with a fixed spacing of 3. Unlike the XP body, a
    // push does not move them; just the face colours change.
    const ChevronLayout layout = LayOutChevron(rcCap, bHorz, arrow, chevron, 3, true);
    if (clrShadow != COLORREF(-1))
        PaintGlyphIn(*this, dc, arrow, {layout.ptArrow.x + 1, layout.ptArrow.y + 1}, clrShadow);
    PaintGlyphIn(*this, dc, arrow, layout.ptArrow, clrGlyph);
    if (!bNoHiddenButtons)
    {
        if (clrShadow != COLORREF(-1))
            PaintGlyphIn(*this, dc, chevron, {layout.ptChevron.x + 1, layout.ptChevron.y + 1}, clrShadow);
        PaintGlyphIn(*this, dc, chevron, layout.ptChevron, clrGlyph);
    }
}

// The two colour references are left unnamed because this body keeps the caller's defaults.
void CExtPaintManagerOffice2003::PaintToolBarChevronCap(CDC& dc, const RECT& rcFill, bool bHorz, bool bPushed,
                                                        bool bHover, CObject* pButton, LPARAM lParam, COLORREF&,
                                                        COLORREF&)
{
    // nStart is the colour at the top of a horizontal bar's cap or at the left of a vertical
    // one's, so the gradient runs across the bar.
    auto fill = [&](const RECT& rcArea, int nStart, int nEnd) {
        const COLORREF clrStart = GetColor(nStart, pButton, lParam);
        const COLORREF clrEnd = GetColor(nEnd, pButton, lParam);
        // FillGradientRect puts its first colour at the bottom of a vertical
        // gradient and at the left of a horizontal one.
        if (bHorz)
            FillGradientRect(&dc, rcArea, clrEnd, clrStart, true, 256);
        else
            FillGradientRect(&dc, rcArea, clrStart, clrEnd, false, 256);
    };
    // Pushed is tested before hover, since both can be set at once.
    if (bPushed)
        fill(rcFill, 3009, 3008);
    else if (bHover)
        fill(rcFill, 3006, 3007);
    else if (IsStyleThemed())
        fill(rcFill, 3004, 3005);
    else
    {
        // Without a theme, the gradient fills the first three fifths and ends in the colour of the
        // solid fill under it, so no seam shows. A cap 20 high gets 12 rows of gradient and 8 of
        // solid colour. The solid fill must come first, or it would cover the gradient.
        dc.FillSolidRect(&rcFill, GetColor(3005, pButton, lParam));
        CRect rcPart(rcFill);
        if (bHorz)
            rcPart.bottom = rcPart.top + rcPart.Height() * 3 / 5;
        else
            rcPart.right = rcPart.left + rcPart.Width() * 3 / 5;
        fill(rcPart, 3004, 3005);
    }
}

void CExtPaintManagerOffice2003::PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBarObject, LPARAM lParam)
{
    CWnd* pBar = LiveWndOf(pBarObject);
    if (IsHighContrast() || pBar == nullptr || !IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar))
    {
        CExtPaintManagerXP::PaintToolBarClientArea(dc, rc, pBarObject, lParam);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    // A bar without a band shows the docker background when it inherits one. If that paints
    // nothing, the clip is undone so that the XP body starts from the caller's clip.
    if (!ToolBarGetsBand(pBar) || IsPaletteDisplay())
    {
        if (IsDockerBackgroundInherited(pBar, lParam) && PaintDockerBackground(true, &dc, pBar, lParam))
            return;
        clip.Restore();
        CExtPaintManagerXP::PaintToolBarClientArea(dc, rc, pBarObject, lParam);
        return;
    }
    CWnd* pFrame = BandFrameOf(pBar);
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    // The mapped frame rectangle serves as a test here and is not painted: when it is not
    // paintable, the bar is left alone.
    const RECT rcFrame = ClientRectIn(pFrame, pBar);
    if (!IsPaintableRect(dc, rcFrame))
        return;
    const bool bHorz = !theme_bars::IsDockedVertically(pBar);
    // Painted over the full rectangle before the clip is narrowed, because the corners cut from
    // the band below must show the docking area.
    PaintDockerBackground(true, &dc, pBar, lParam);
    if (IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar) ||
        IsKindOfClassNamed(pBar, ext_class_name::kPanelControlBar))
        return;
    const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pBar);
    const bool bDockSite = theme_bars::GetDockSite(pBar) != nullptr;
    // The gradient needs either a dock site with docking state bit 0x04 clear, or option bit 0x04.
    // Other bars keep the docker background just painted.
    if (!((bDockSite && (theme_bars::GetDockingStateBits(pBar) & 0x04) == 0) || (dwOptions & 0x04) != 0))
        return;
    // The rounded band; a bar with a gripper keeps its gripper end square.
    const CSize sizeRadii = BandRadii(*this, 4);
    const bool bDocked = !theme_bars::IsFloating(pBar) && theme_bars::GetDockBar(pBar) != nullptr;
    // A floating bar, or a theme with a zero radius, skips the region and gets the band over the
    // whole rectangle.
    if (sizeRadii.cx > 0 && sizeRadii.cy > 0 && bDocked)
    {
        // The rounded rectangle without the last column and row (left to the
        // docking area between neighbouring bars).
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        HRGN hRgn = ::CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom, sizeRadii.cx, sizeRadii.cy);
        HRGN hInner = ::CreateRectRgn(rc.left, rc.top, rc.left + cx - 1, rc.top + cy - 1);
        // If a region cannot be created, the steps that use it are skipped and the band is painted
        // with less shaping, at worst as a plain rectangle.
        if (hRgn != nullptr && hInner != nullptr)
            ::CombineRgn(hRgn, hRgn, hInner, RGN_AND);
        if (hInner != nullptr)
            ::DeleteObject(hInner);
        if (hRgn != nullptr && theme_bars::IsBarWithGripper(pBar))
        {
            // The strip is joined to the rounded region to fill in the two corners at the gripper
            // end. sizeRadii holds the full width and height of the corner ellipse, so a strip of
            // that size plus 2 covers them entirely: with a width of 2 it is 4 pixels wide. It
            // also stops short of the last row or column, which stays free.
            HRGN hSquare = bHorz ? ::CreateRectRgn(rc.left, rc.top, rc.left + sizeRadii.cx + 2, rc.top + cy - 1)
                                 : ::CreateRectRgn(rc.left, rc.top, rc.left + cx - 1, rc.top + sizeRadii.cy + 2);
            if (hSquare != nullptr)
            {
                ::CombineRgn(hRgn, hRgn, hSquare, RGN_OR);
                ::DeleteObject(hSquare);
            }
        }
        if (hRgn != nullptr)
        {
            ::ExtSelectClipRgn(dc.GetSafeHdc(), hRgn, RGN_AND);
            ::DeleteObject(hRgn);
        }
    }
    // The gradient runs across the bar, so a horizontal bar asks for a vertical gradient.
    PaintGradientRect(dc, rc, bHorz, pBar, lParam);
    // -1 means the theme has no edge line. The line sits on the second-last row or column because
    // the docked region leaves out the last: with bottom at 26 it is drawn at y = 24, and row 25
    // stays outside the band.
    if (m_nClrIdToolBarEdge != -1)
    {
        const COLORREF clrEdge = GetColor(m_nClrIdToolBarEdge, pBar, lParam);
        if (bHorz)
            dc.FillSolidRect(rc.left, rc.bottom - 2, rc.right - rc.left, 1, clrEdge);
        else
            dc.FillSolidRect(rc.right - 2, rc.top, 1, rc.bottom - rc.top, clrEdge);
    }
}

void CExtPaintManagerOffice2003::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBarObject, LPARAM lParam)
{
    CWnd* pDockBar = LiveWndOf(pDockBarObject);
    CFrameWnd* pFrame = pDockBar != nullptr ? pDockBar->GetParentFrame() : nullptr;
    // pFrame is null when pDockBar is, so one test covers both. Dock bars not of the outer kind go
    // to the XP body as well.
    if (IsHighContrast() || pFrame == nullptr || !IsKindOfClassNamed(pDockBar, ext_class_name::kDockOuterBar) ||
        IsPaletteDisplay())
    {
        CExtPaintManagerXP::PaintDockBarClientArea(dc, rc, pDockBarObject, lParam);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    const RECT rcFrame = ClientRectIn(pFrame, pDockBar);
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    if (PaintInheritedBackground(true, &dc, pDockBar, lParam))
        return;
    // The two rectangles are in different coordinates: rcFrame is relative to the dock bar's
    // client area, while rcReference is in screen coordinates.
    RECT rcReference = {};
    ::GetWindowRect(pDockBar->GetSafeHwnd(), &rcReference);
    PaintDockingAreaBackground(true, &dc, rcFrame, rcReference, lParam);
}

// ---------------------------------------------------------------------------
// Studio 2010: the row band in the bar gradient, chevron caps from the
// theme's images, bars on the docker background, outer dock bars flat.

void CExtPaintManagerStudio2010::PaintGradientRect(CDC&, RECT, bool, CObject*, LPARAM, COLORREF, COLORREF) {}

void CExtPaintManagerStudio2010::PaintToolBarRowBackground(CDC& dc, CObject* pBar, LPARAM lParam, const RECT& rc)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintToolBarRowBackground(dc, pBar, lParam, rc);
        return;
    }
    // Filled directly because this class's own PaintGradientRect has an empty body. The first
    // colour lands at the bottom, so the band runs from light at the top to dark at the bottom.
    if (IsProperRect(rc))
        FillGradientRect(&dc, rc, m_clrBarGradientDark, m_clrBarGradientLight, true, 256);
}

void CExtPaintManagerStudio2010::PaintToolBarChevronCap(CDC& dc, const RECT& rcFill, bool bHorz, bool bPushed,
                                                        bool bHover, CObject* pButton, LPARAM lParam,
                                                        COLORREF& clrShadow, COLORREF& clrGlyph)
{
    const CExtBitmap& bmp = bHorz ? (bPushed  ? m_bmpChevronPushedH
                                     : bHover ? m_bmpChevronHoverH
                                              : m_bmpChevronH)
                                  : (bPushed  ? m_bmpChevronPushedV
                                     : bHover ? m_bmpChevronHoverV
                                              : m_bmpChevronV);
    // A theme without this image gets the Office 2003 gradient, and the glyphs then keep the
    // caller's default colours and shadow.
    if (bmp.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintToolBarChevronCap(dc, rcFill, bHorz, bPushed, bHover, pButton, lParam,
                                                           clrShadow, clrGlyph);
        return;
    }
    bmp.AlphaBlendSkinAll(dc.GetSafeHdc(), rcFill, CRect(3, 3, 3, 3), CExtBitmap::SKIN_STRETCH, true, true, 255);
    // Tells the caller to leave out the glyph shadows; the glyph colour comes from a table indexed
    // 0 for normal, 1 for hover and 2 for pushed.
    clrShadow = COLORREF(-1);
    clrGlyph = m_arrClrChevronGlyph[bPushed ? 2 : bHover ? 1 : 0];
}

void CExtPaintManagerStudio2010::PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBarObject, LPARAM lParam)
{
    CWnd* pBar = LiveWndOf(pBarObject);
    // Bars on an inherited docker background take it without a gradient band. When the conditions
    // fail or nothing was painted, the Office 2003 body takes over after the clip has been
    // released.
    if (!IsHighContrast() && pBar != nullptr && IsDockerBackgroundInherited(pBar, lParam) && IsPaintableRect(dc, rc))
    {
        ClipKeeper clip(dc);
        clip.Intersect(rc);
        if (PaintDockerBackground(true, &dc, pBar, lParam))
            return;
    }
    CExtPaintManagerOffice2003::PaintToolBarClientArea(dc, rc, pBarObject, lParam);
}

void CExtPaintManagerStudio2010::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBarObject, LPARAM lParam)
{
    CWnd* pDockBar = LiveWndOf(pDockBarObject);
    if (IsHighContrast() || pDockBar == nullptr)
    {
        CExtPaintManagerOffice2003::PaintDockBarClientArea(dc, rc, pDockBarObject, lParam);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    // Inner dock bars continue the docker background; outer ones get one flat colour.
    if (IsKindOfClassNamed(pDockBar, ext_class_name::kDockOuterBar))
        dc.FillSolidRect(&rc, m_clrDockBar);
    else
        PaintDockerBackground(true, &dc, pDockBar, lParam);
}

// ---------------------------------------------------------------------------
// Native visual styles

void CExtPaintManagerNativeXP::PaintToolBarChevron(CDC& dc, const RECT& rcIn, bool bHorz, bool bNoHiddenButtons,
                                                   bool bEnabled, bool bPushed, bool bHover, CObject* pButton,
                                                   LPARAM lParam, bool bTransparent)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    // With visual styles off, the base look is called directly, passing over the XP body.
    if (!uxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintToolBarChevron(dc, rcIn, bHorz, bNoHiddenButtons, bEnabled, bPushed, bHover, pButton,
                                              lParam, bTransparent);
        return;
    }
    CRect rc(rcIn);
    rc.NormalizeRect();
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    CWnd* pBar = LiveWndOf(BarOfButton(pButton));
    // The theme handle is opened for the bar's window, or for no window when the button has no
    // live bar, and closed right after the draw so that it does not stay cached. If nothing opens,
    // the face is missing but the glyphs are still drawn.
    if (uxTheme.OpenThemeForWindow(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, L"TOOLBAR") != nullptr)
    {
        // There is no disabled face: a disabled button is shown by the grey arrow and the absent
        // chevron.
        const int nState = bPushed ? TS_PRESSED : bHover ? TS_HOT : TS_NORMAL;
        uxTheme.DrawThemeBackground(dc.GetSafeHdc(), TP_BUTTON, nState, &rc, &rc);
        uxTheme.CloseCachedTheme();
    }
    const GlyphImage& arrow = bHorz ? g_glyphCustomizeArrow : g_glyphCustomizeArrow90;
    const GlyphImage& chevron = bHorz ? g_glyphChevron : g_glyphChevron90;
    const ChevronLayout layout = LayOutChevron(rc, bHorz, arrow, chevron, 3, false);
    const COLORREF clrGlyph = ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    PaintGlyphIn(*this, dc, arrow, layout.ptArrow, clrGlyph);
    if (!bNoHiddenButtons && bEnabled)
        PaintGlyphIn(*this, dc, chevron, layout.ptChevron, clrGlyph);
}

bool CExtPaintManagerNativeXP::MeasureContentExpandButton(SIZE& sizeOut, const SIZE& sizeIn, bool bHorz, int, CObject*,
                                                          LPARAM)
{
    // Asks for version 6 common controls as well, which the painting methods here do not; this
    // check can therefore be the one that first reads the version.
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive(true))
        return false;
    // The button is 15 long in the bar's direction and keeps the incoming size across it. From an
    // input of 23 by 22, a horizontal bar gets 15 by 22 and a vertical one 23 by 15.
    sizeOut.cx = bHorz ? 15 : sizeIn.cx;
    sizeOut.cy = bHorz ? sizeIn.cy : 15;
    return true;
}

void CExtPaintManagerNativeXP::PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintToolBarClientArea(dc, rc, pBar, lParam);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    if (IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar) &&
        (theme_bars::GetToolBarOptionBits(pBar) & 0x08) != 0 && PaintInheritedBackground(true, &dc, pBar, lParam))
        return;
    // Bars that share a dock row share one rebar background: the dock bar's
    // window rectangle mapped into this bar.
    CWnd* pBarWnd = LiveWndOf(pBar);
    CWnd* pDockBar = theme_bars::GetDockBar(pBar);
    // A bar that is floating, alone in its row or without a live window skips the shared
    // background and gets the solid fill at the end.
    if (pBarWnd != nullptr && pDockBar != nullptr && pDockBar->GetSafeHwnd() != nullptr &&
        theme_bars::IsControlBar(pBar) && !theme_bars::IsFloating(pBar) && theme_bars::IsDockRowShared(pBar))
    {
        CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
        if (uxTheme.OpenThemeForWindow(pDockBar->GetSafeHwnd(), L"REBAR") != nullptr)
        {
            // The whole dock bar is drawn and rc clips it to this bar's slice, so the slices of
            // neighbouring bars join up. With the dock bar at screen (100,50) to (900,80) and this
            // bar's client origin at (300,52), the rectangle becomes (-200,-2) to (600,28).
            CRect rcDockBar;
            pDockBar->GetWindowRect(&rcDockBar);
            pBarWnd->ScreenToClient(&rcDockBar);
            const HRESULT hr = uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 0, 0, &rcDockBar, &rc);
            uxTheme.CloseCachedTheme();
            // A failed draw falls through to the solid fill.
            if (SUCCEEDED(hr))
                return;
        }
    }
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
}

void CExtPaintManagerNativeXP::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintDockBarClientArea(dc, rc, pDockBar, lParam);
        return;
    }
    if (!IsPaintableRect(dc, rc))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    // An inherited background takes precedence over the rebar theme; a true result means the area
    // is done.
    if (PaintInheritedBackground(true, &dc, pDockBar, lParam))
        return;
    CWnd* pWnd = LiveWndOf(pDockBar);
    // Unlike a tool bar, a dock bar is drawn at its own rectangle, with no mapping, and there is
    // no solid fill to fall back on when the theme does not open.
    if (pWnd != nullptr && uxTheme.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"REBAR") != nullptr)
    {
        uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 0, 0, &rc, &rc);
        uxTheme.CloseCachedTheme();
    }
}
