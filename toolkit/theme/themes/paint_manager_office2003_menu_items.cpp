// The Office 2003 line's menu parts: etched bar separators, the expand row
// with its shaded ball and the larger check-mark size.
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// The intensity of each pixel of the expand row's ball (rows from the top,
// columns from the left); 255 is transparent.
const BYTE g_arrExpandBall[16][16] = {
    {255, 255, 255, 255, 255, 234, 234, 198, 198, 198, 198, 255, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {255, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 255},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {255, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 255},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 255, 90, 36, 18, 0, 0, 54, 255, 255, 255, 255, 255},
};

// Linear blend of one colour channel: a = 0 gives c2, and larger values of a move the result
// towards c1. The division truncates, so the result rounds towards c2 and stays between the two.
// With c1 = 100, c2 = 200 and a = 90 the step is 100 * 90 / 255 = 35, which gives 165.
int BallChannel(int c1, int c2, int a)
{
    return c2 - (c2 - c1) * a / 255;
}

} // namespace

// Decides first and draws afterwards: false means that nothing was painted and the caller has to
// draw the separator itself, while true means the area is finished, even if no line fitted into
// it.
bool PaintEtchedBarSeparator(CExtPaintManagerOffice2003& pm, CDC& dc, const RECT& rcIn, bool bVert, bool bTransparent,
                             CObject* pHelperSrc, LPARAM lParam, int nInsetVert, int nInsetHorz)
{
    const bool bStatusBar = IsKindOfClassNamed(pHelperSrc, ext_class_name::kStatusControlBar);
    if (pm.IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8 ||
        !(bStatusBar || IsKindOfClassNamed(pHelperSrc, ext_class_name::kToolControlBar) ||
          IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton)))
        return false;
    // The etched line covers just two pixels across, so an opaque separator needs its whole area
    // filled first. Filling later would wipe out the line.
    if (!bTransparent && !::IsRectEmpty(&rcIn))
        dc.FillSolidRect(&rcIn, pm.GetColor(1000, pHelperSrc, lParam));
    CRect rc(rcIn);
    if (bVert)
    {
        // Two pixels across the middle, one for each colour of the etching. With left = 10 and
        // right = 20 the line runs from 14 to 16.
        rc.left = (rcIn.left + rcIn.right) / 2 - 1;
        rc.right = rc.left + 2;
        // Status bar separators keep the full height. On the other bars the line is shortened at
        // both ends, so a height of 20 with an inset of 2 leaves 16.
        if (!bStatusBar)
            rc.DeflateRect(0, nInsetVert);
    }
    else
    {
        rc.top = (rcIn.top + rcIn.bottom) / 2 - 1;
        rc.bottom = rc.top + 2;
        if (!bStatusBar)
            rc.DeflateRect(nInsetHorz, 0);
    }
    // The insets can use up a short bar completely: a height of 4 with an inset of 2 leaves
    // nothing to draw. At two pixels across, the 3011 edge and the 3010 edge lie side by side and
    // form the groove.
    if (!rc.IsRectEmpty())
        dc.Draw3dRect(&rc, pm.GetColor(3011, pHelperSrc, lParam), pm.GetColor(3010, pHelperSrc, lParam));
    return true;
}

void CExtPaintManagerOffice2003::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    // The insets are 2 pixels at each end of a vertical line and 3 at each end of a horizontal
    // one. The XP body runs only when the helper has refused, so the two never paint over each
    // other.
    if (!PaintEtchedBarSeparator(*this, dc, rc, bVert, bTransparent, pHelperSrc, lParam, 2, 3))
        CExtPaintManagerXP::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2003::PaintMenuExpandButton(CDC& dc, const RECT& rcRowIn, bool bHighlighted,
                                                       bool bHighlightedAlt, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRowIn))
        return;
    if (IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8)
    {
        CExtPaintManagerXP::PaintMenuExpandButton(dc, rcRowIn, bHighlighted, bHighlightedAlt, pPopup, lParam);
        return;
    }
    // Built just to ask for the reading direction of the popup.
    MenuItemPaintData owner;
    owner.m_pOwner = pPopup;
    CRect rcRow(rcRowIn);
    // An even width lets the 16-pixel ball sit exactly in the middle. The spare pixel comes off
    // the trailing edge, which is the left one in right-to-left menus: a width of 101 becomes 100,
    // rcInner is then 98 wide and 41 pixels remain on each side of the ball.
    if ((rcRow.Width() & 1) != 0)
        (owner.IsRightToLeft() ? rcRow.left : rcRow.right) += owner.IsRightToLeft() ? 1 : -1;
    PaintMenuExpandRowBackground(*this, dc, rcRow, bHighlightedAlt, pPopup, lParam);

    CRect rcInner(rcRow);
    rcInner.DeflateRect(1, 0);
    const COLORREF clr1 = GetColor(3037, pPopup, lParam), clr2 = GetColor(3038, pPopup, lParam);
    // An odd height cannot be split evenly, and the extra pixel goes below the ball: a height of
    // 21 leaves 2 above and 3 below.
    const int x0 = rcInner.left + (rcInner.Width() - 16) / 2, y0 = rcInner.top + (rcInner.Height() - 16) / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Skipped pixels keep the row background, which gives the ball its round outline. The
            // background therefore has to be painted before this loop.
            const int a = g_arrExpandBall[y][x];
            if (a == 255)
                continue;
            dc.SetPixel(x0 + x, y0 + y,
                        RGB(BallChannel(GetRValue(clr1), GetRValue(clr2), a),
                            BallChannel(GetGValue(clr1), GetGValue(clr2), a),
                            BallChannel(GetBValue(clr1), GetBValue(clr2), a)));
        }
    // The chevron comes last so that it lies on top of the ball, and it is centred in the same
    // rcInner.
    const COLORREF arrColors[2] = {0, GetColor(1018, pPopup, lParam)};
    PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
}

int CExtPaintManagerOffice2003::GetMenuCheckMarkSize()
{
    // The XP size is raised to at least 18 outside high contrast: 13 becomes 18, while 19 and
    // above pass unchanged.
    const int nSize = CExtPaintManagerXP::GetMenuCheckMarkSize();
    if (IsHighContrast())
        return nSize;
    return nSize < 19 ? 18 : nSize;
}
