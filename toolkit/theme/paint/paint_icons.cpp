// Icons and window-command glyphs on buttons, menu items and tabs: where an
// icon goes and how it is drawn (pushed, hovered, disabled, tinted), and the
// glyphs of the window commands, in the base look and the XP line.
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

namespace {

// Where PaintIcon puts an icon of that size inside rc, and what it leaves.
void LayoutIcon(bool bHorz, const CSize& sizeIcon, const RECT& rc, int nAlign, const RECT& rcMargins, CRect& rcIcon,
                CRect& rcRemaining)
{
    const int l = rcMargins.left, t = rcMargins.top, r = rcMargins.right, b = rcMargins.bottom;
    // The icon starts unmoved in a corner of rc, top left for a horizontal layout and top right
    // for a vertical one. The offsets in the switches below are measured from that corner, so a
    // change here shifts every alignment.
    rcIcon.SetRect(bHorz ? rc.left : rc.right - sizeIcon.cx, rc.top, 0, 0);
    rcIcon.right = rcIcon.left + sizeIcon.cx;
    rcIcon.bottom = rcIcon.top + sizeIcon.cy;
    rcRemaining = rc;
    // nAlign packs two choices: the low two bits place the icon along the layout direction, the
    // bits of 0x1C across it. 18, for example, splits into 2 and 16, which in a horizontal layout
    // means the right end and the bottom.
    int nMain = nAlign & 0x03;
    int nCross = nAlign & 0x1C;
    const int nAlong = bHorz ? rc.right - rc.left : rc.bottom - rc.top;
    const int nAcross = bHorz ? rc.bottom - rc.top : rc.right - rc.left;
    // An icon that does not fit with its margins is centred, whatever alignment was asked for.
    // With rc 20 wide, an icon of 16 and margins of 3 on both sides, 22 is more than 20, so nMain
    // becomes 1.
    if (nAlong < (bHorz ? sizeIcon.cx + l + r : sizeIcon.cy + t + b))
        nMain = 1;
    if (nAcross < (bHorz ? sizeIcon.cy + t + b : sizeIcon.cx + l + r))
        nCross = 8;
    if (bHorz)
    {
        switch (nMain)
        {
        case 2:
            rcIcon.OffsetRect(rc.right - r - rcIcon.right, 0);
            rcRemaining.right = rcIcon.left - l;
            break;
        case 1:
            // Half the free space plus the difference of the margins: in a width of 100 an icon of
            // 16 with margins 4 left and 2 right moves by 42 + 2 = 44. Centring cuts nothing off
            // rcRemaining along this axis.
            rcIcon.OffsetRect((rc.right - rcIcon.right) / 2 + l - r, 0);
            break;
        default:
            rcIcon.OffsetRect(l, 0);
            rcRemaining.left = rcIcon.right + r;
            break;
        }
        switch (nCross)
        {
        case 4:
            rcIcon.OffsetRect(0, t);
            // Space is taken above or below the icon only when it is centred along the row.
            // Otherwise the first switch has already cut rcRemaining at the side.
            if (nMain == 1)
                rcRemaining.top = rcIcon.bottom + b;
            break;
        case 8:
            rcIcon.OffsetRect(0, (rc.bottom - rcIcon.bottom) / 2 + t - b);
            break;
        case 16:
            rcIcon.OffsetRect(0, rc.bottom - b - rcIcon.bottom);
            if (nMain == 1)
                rcRemaining.bottom = rcIcon.top - t;
            break;
        default:
            break;
        }
    }
    else
    {
        switch (nMain)
        {
        case 2:
            rcIcon.OffsetRect(0, rc.bottom - b - rcIcon.bottom);
            rcRemaining.bottom = rcIcon.top - t;
            break;
        case 1:
            rcIcon.OffsetRect(0, (rc.bottom - rcIcon.bottom) / 2 + t - b);
            break;
        default:
            rcIcon.OffsetRect(0, t);
            rcRemaining.top = rcIcon.bottom;
            break;
        }
        switch (nCross)
        {
        case 4:
            rcIcon.OffsetRect(r, 0);
            if (nMain == 1)
                rcRemaining.right = rcIcon.left;
            break;
        case 8:
            rcIcon.OffsetRect((rc.left - rcIcon.left) / 2 + r - l, 0);
            break;
        case 16:
            rcIcon.OffsetRect(rc.left - l - rcIcon.left, 0);
            if (nMain == 1)
                rcRemaining.left = rcIcon.right;
            break;
        default:
            break;
        }
    }
    // An icon centred both ways leaves no usable side for text, so the remainder is emptied. The
    // same call turns an inverted remainder, whose edges crossed in a tight rc, into a clean zero
    // rectangle.
    if ((nMain == 1 && nCross == 8) || rcRemaining.IsRectEmpty())
        rcRemaining.SetRectEmpty();
}

// The glyph of a window command; nullptr for any other id.
const CExtPaintManager::GlyphImage* SysCmdGlyph(UINT nSysCmdId)
{
    // The id is compared whole. A wParam of WM_SYSCOMMAND carries system bits in its low four bits
    // and has to be masked with 0xFFF0 before it can match here.
    switch (nSysCmdId)
    {
    case SC_CLOSE:
        return g_pGlyphTable[1];
    case SC_MINIMIZE:
        return g_pGlyphTable[6];
    case SC_RESTORE:
        return g_pGlyphTable[7];
    case SC_MAXIMIZE:
        return g_pGlyphTable[8];
    case SC_CONTEXTHELP:
        return g_pGlyphTable[9];
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Icons

void CExtPaintManager::PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled,
                                 bool bHover, int nIconAlignment, bool, RECT* prcIcon, RECT* prcRemaining,
                                 const RECT* prcMargins, COLORREF clrTint)
{
    // Without an icon the outputs are still written: an empty icon rectangle and the whole of rc
    // as remainder, so a caller can lay out its text without a special case.
    if (pIcon == nullptr || pIcon->IsEmpty())
    {
        if (prcIcon != nullptr)
            ::SetRectEmpty(prcIcon);
        if (prcRemaining != nullptr)
            *prcRemaining = rc;
        return;
    }
    const RECT rcNoMargins = {0, 0, 0, 0};
    CRect rcIcon, rcRemaining;
    LayoutIcon(bHorz, pIcon->GetSize(), rc, nIconAlignment, prcMargins != nullptr ? *prcMargins : rcNoMargins, rcIcon,
               rcRemaining);
    // The push offset comes after the layout, so it moves the icon and the rectangle reported in
    // prcIcon, but not the remainder.
    if (bPushed)
        rcIcon.OffsetRect(GetPushedContentOffset());
    // The tint counts only for a disabled icon; COLORREF(-1) means no tint and leads to the icon's
    // own disabled state below.
    if (!bEnabled && clrTint != COLORREF(-1))
        pIcon->PaintColorized(this, dc.GetSafeHdc(), clrTint, rcIcon.left, rcIcon.top, -1, -1);
    else
    {
        // The order of the tests is the precedence: disabled beats pushed, and pushed beats
        // hovered.
        const int nState = !bEnabled ? CExtCmdIcon::STATE_DISABLED
                           : bPushed ? CExtCmdIcon::STATE_3
                           : bHover  ? CExtCmdIcon::STATE_2
                                     : CExtCmdIcon::STATE_NORMAL;
        pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1, nState);
    }
    if (prcIcon != nullptr)
        *prcIcon = rcIcon;
    if (prcRemaining != nullptr)
        *prcRemaining = rcRemaining;
}

void CExtPaintManagerXP::PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled,
                                   bool bHover, int nIconAlignment, bool bRTL, RECT* prcIcon, RECT* prcRemaining,
                                   const RECT* prcMargins, COLORREF clrTint)
{
    // Same contract for a missing icon as in the base class.
    if (pIcon == nullptr || pIcon->IsEmpty())
    {
        if (prcIcon != nullptr)
            ::SetRectEmpty(prcIcon);
        if (prcRemaining != nullptr)
            *prcRemaining = rc;
        return;
    }
    const RECT rcNoMargins = {0, 0, 0, 0};
    CRect rcIcon, rcRemaining;
    LayoutIcon(bHorz, pIcon->GetSize(), rc, nIconAlignment, prcMargins != nullptr ? *prcMargins : rcNoMargins, rcIcon,
               rcRemaining);
    if (bPushed)
        rcIcon.OffsetRect(GetPushedContentOffset());
    // The lift works on a copy of the position, so prcIcon reports the place from the layout and
    // the push offset, not the lifted one.
    CPoint pt = rcIcon.TopLeft();
    // With lifting on, enabled icons rest one pixel lower and to the side, which leaves room for
    // the hover jump. Left to right, an icon laid out at (10, 10) rests at (11, 11) and is drawn
    // at (9, 9) when hovered. Disabled icons use rcIcon and take no part in this.
    if (m_bXpLiftHoveredIcon)
        pt.Offset(bRTL ? -1 : 1, 1);
    HDC hDC = dc.GetSafeHdc();
    if (bEnabled)
    {
        // Pushed is tested before hover, so an icon that is both stays down and casts no shadow.
        if (bPushed)
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_3);
        else if (bHover && !m_bXpLiftHoveredIcon)
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_2);
        else if (bHover)
        {
            // The silhouette serves as the shadow and must be painted first, since the lifted icon
            // overlaps it. Icons flagged with a state 2 or state 3 image of their own get none.
            if ((pIcon->m_dwFlags & (CExtCmdIcon::ICON_OWN_STATE2 | CExtCmdIcon::ICON_OWN_STATE3)) == 0)
                pIcon->PaintGreySilhouette(this, hDC, clrTint, pt.x, pt.y, -1, -1);
            pIcon->Paint(this, hDC, pt.x - 2, pt.y - 2, -1, -1, CExtCmdIcon::STATE_2);
        }
        else
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_NORMAL);
    }
    else if (clrTint == COLORREF(-1))
        pIcon->Paint(this, hDC, rcIcon.left, rcIcon.top, -1, -1, CExtCmdIcon::STATE_DISABLED);
    else
        pIcon->PaintColorized(this, hDC, clrTint, rcIcon.left, rcIcon.top - 1, -1, -1);
    if (prcIcon != nullptr)
        *prcIcon = rcIcon;
    if (prcRemaining != nullptr)
        *prcRemaining = rcRemaining;
}

// ---------------------------------------------------------------------------
// Window-command glyphs

void CExtPaintManager::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rcIn, bool bHover, bool bPushed,
                                        bool bEnabled, COLORREF clrGlyph)
{
    // An id without a glyph paints nothing at all.
    const GlyphImage* pGlyph = SysCmdGlyph(nSysCmdID);
    if (pGlyph == nullptr)
        return;
    CRect rc(rcIn);
    if (bPushed)
        rc.OffsetRect(GetPushedContentOffset());
    // A disabled glyph without a caller's colour is embossed: a copy in colour 1006 one pixel down
    // and right, then the glyph over it in colour 1009. The order matters, as the second pass must
    // cover the first.
    if (clrGlyph == COLORREF(-1) && !bEnabled)
    {
        CRect rcShadow(rc);
        rcShadow.OffsetRect(1, 1);
        const COLORREF arrLight[2] = {0, GetColor(1006)};
        PaintGlyphCentered(&dc, rcShadow, *pGlyph, arrLight);
        clrGlyph = GetColor(1009);
    }
    else if (clrGlyph == COLORREF(-1))
        clrGlyph = GetColor(bHover ? 1019 : 1018);
    const COLORREF arrColors[2] = {0, clrGlyph};
    PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
}

void CExtPaintManagerXP::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rcIn, bool bHover, bool bPushed,
                                          bool bEnabled, COLORREF clrGlyph)
{
    const GlyphImage* pGlyph = SysCmdGlyph(nSysCmdID);
    if (pGlyph == nullptr)
        return;
    CRect rc(rcIn);
    if (bPushed)
        rc.OffsetRect(GetPushedContentOffset());
    // A colour given by the caller overrides the disabled and hover colours and also switches off
    // the shadow and the lift.
    if (clrGlyph == COLORREF(-1))
    {
        if (!bEnabled)
            clrGlyph = GetColor(1020);
        else
        {
            if (m_bXpLiftHoveredIcon && bHover && !bPushed)
            {
                // The shadow stays at the glyph's normal place, and only afterwards does rc move
                // up and left by two pixels for the glyph itself.
                const COLORREF arrShadow[2] = {0, GetColor(COLOR_BTNSHADOW)};
                PaintGlyphCentered(&dc, rc, *pGlyph, arrShadow);
                rc.OffsetRect(-2, -2);
            }
            clrGlyph = GetColor(bHover ? 1019 : 1018);
        }
    }
    const COLORREF arrColors[2] = {0, clrGlyph};
    PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
}
