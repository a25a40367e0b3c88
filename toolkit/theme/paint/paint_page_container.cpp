// Page containers: the background, each page's border, caption background
// and caption, and the scroll indicator. One body for every theme, steered by
// the theme's page options (caption as a push button, group-box borders, flat
// captions). The container is asked through CExtPageContainerThemeServices.
#include "toolkit/base/cmd_icon.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_page_container.h"

#include <algorithm>
#include <cstring>

namespace {

// A null container and one that does not offer the page services both give null.
// PaintPageItemBorder and PaintPageItemCaption then draw nothing, while
// PaintPageItemCaptionBackground and PaintPageContainerScrollThumb carry on with defaults.
CExtPageContainerThemeServices* PageContainerOf(CObject* pContainer)
{
    return dynamic_cast<CExtPageContainerThemeServices*>(pContainer);
}

// The size is tested first, so an empty or inverted rectangle is rejected before the device
// context is asked about its clip region.
bool IsPageRectVisible(CDC& dc, const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top && dc.RectVisible(&rc);
}

// An item with no page window, or with a handle that no longer names one, counts as disabled and
// its caption is drawn that way.
bool IsPageWindowEnabled(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd) && ::IsWindowEnabled(hWnd);
}

} // namespace

void CExtPaintManager::PaintPageContainerBackground(CDC& dc, const RECT& rc, CObject* pContainer, LPARAM lParam)
{
    if (!IsPageRectVisible(dc, rc))
        return;
    // The order matters: the runtime class test has to pass before the static_cast to CWnd further
    // on is valid. If the docker background is not inherited, or its painter returns false,
    // control falls through to the solid fill.
    if (pContainer != nullptr && pContainer->IsKindOf(RUNTIME_CLASS(CWnd)) &&
        IsDockerBackgroundInherited(pContainer, lParam) &&
        PaintDockerBackground(true, &dc, static_cast<CWnd*>(pContainer), lParam))
        return;
    dc.FillSolidRect(&rc, GetColor(1000, pContainer, lParam));
}

// An expanded page's frame, halfway between the item and its page window:
// a group box, an etched border, or (flat captions) a one-pixel line.
void CExtPaintManager::PaintPageItemBorder(CDC& dc, const void* pPageItem, const RECT& rcItem, const RECT&,
                                           const RECT& rcPageWnd, CObject* pContainer, LPARAM lParam)
{
    CExtPageContainerThemeServices* pPages = PageContainerOf(pContainer);
    if (pPages == nullptr || !IsPageRectVisible(dc, rcItem))
        return;
    const DWORD dwStyle = pPages->GetPageContainerStyle();
    const DWORD dwItem = pPages->GetPageItemFlags(pPageItem);
    if ((dwStyle & CExtPageContainerThemeServices::STYLE_FRAME_EXPANDED) == 0 ||
        (dwItem & CExtPageContainerThemeServices::ITEM_EXPANDED) == 0)
        return;
    // Each edge is the average of the item's and the page window's. An item of (0, 0, 200, 100)
    // around a page window of (4, 24, 196, 96) gives a frame of (2, 12, 198, 98).
    CRect rcMid((rcItem.left + rcPageWnd.left) / 2, (rcItem.top + rcPageWnd.top) / 2,
                (rcItem.right + rcPageWnd.right) / 2, (rcItem.bottom + rcPageWnd.bottom) / 2);
    if (m_bPageItemBorder)
    {
        PaintGroupBoxFrame(dc, rcMid, COLORREF(-1), pContainer, lParam);
        return;
    }
    if (rcMid.IsRectEmpty())
        return;
    auto color = [&](int nColor) { return GetColor(nColor, pContainer, lParam); };
    const bool bActive =
        (dwItem & (CExtPageContainerThemeServices::ITEM_HOVER | CExtPageContainerThemeServices::ITEM_PUSHED)) != 0;
    // Flat captions get the etched border only while the item is hovered or pushed; other styles
    // have it all the time. The etching is two nested one-pixel rings with their colours swapped,
    // so the line looks cut into the surface.
    if ((dwStyle & CExtPageContainerThemeServices::STYLE_FLAT_CAPTIONS) == 0 || bActive)
    {
        dc.Draw3dRect(&rcMid, color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT));
        rcMid.DeflateRect(1, 1);
        // A frame no more than two pixels wide or high has no room for the inner ring and keeps
        // the outer one alone.
        if (!rcMid.IsRectEmpty())
            dc.Draw3dRect(&rcMid, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW));
        return;
    }
    // At rest, the flat line is darker for an enabled page window than for a disabled one, the
    // same choice PaintPageItemCaption makes for a flat caption's outline.
    const COLORREF clr =
        color(IsPageWindowEnabled(pPages->GetPageItemHwnd(pPageItem)) ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
    dc.Draw3dRect(&rcMid, clr, clr);
}

void CExtPaintManager::PaintPageItemExtra(CDC&, const void*, const RECT&, const RECT&, const RECT&, CObject*, LPARAM) {}

void CExtPaintManager::PaintPageItemCaptionBackground(CDC& dc, const void* pPageItem, const RECT& rcCaption,
                                                      CObject* pContainer, LPARAM lParam)
{
    // This is the same limit as in PaintPageItemCaption: a caption must be at least 5 pixels each
    // way, so a smaller one gets neither background nor content.
    if (rcCaption.right - rcCaption.left < 5 || rcCaption.bottom - rcCaption.top < 5 || !dc.RectVisible(&rcCaption))
        return;
    if (!m_bPageCaptionAsPushButton)
    {
        dc.FillSolidRect(&rcCaption, GetColor(1000, pContainer, lParam));
        return;
    }
    CExtPageContainerThemeServices* pPages = PageContainerOf(pContainer);
    // Without page services the button is still painted, from zero flags: not flat, not hovered,
    // not pushed, and disabled.
    const DWORD dwStyle = pPages != nullptr ? pPages->GetPageContainerStyle() : 0;
    const DWORD dwItem = pPages != nullptr ? pPages->GetPageItemFlags(pPageItem) : 0;
    const bool bEnabled = pPages != nullptr && IsPageWindowEnabled(pPages->GetPageItemHwnd(pPageItem));
    PushButtonPaintData data(pContainer, true, rcCaption, "", nullptr,
                             (dwStyle & CExtPageContainerThemeServices::STYLE_FLAT_CAPTIONS) != 0,
                             (dwItem & CExtPageContainerThemeServices::ITEM_HOVER) != 0,
                             (dwItem & CExtPageContainerThemeServices::ITEM_PUSHED) != 0, false, bEnabled, true, false,
                             false, 1 /* centred */);
    data.m_lParam = lParam;
    OffscreenArea buffer(dc, rcCaption);
    PaintPushButtonPart(buffer.DC(), data);
}

// The caption: the expand glyph and the icon at its start, the text (turned
// by 270 degrees in the horizontal layout, embossed when disabled), then,
// unless the caption is a push button, its frame by state. Everything is
// clipped to the caption; the caller's clip region is kept.
void CExtPaintManager::PaintPageItemCaption(CDC& dc, const void* pPageItem, const RECT& rcCaption, CObject* pContainer,
                                            LPARAM lParam)
{
    if (rcCaption.right - rcCaption.left <= 4 || rcCaption.bottom - rcCaption.top <= 4 || !dc.RectVisible(&rcCaption))
        return;
    CExtPageContainerThemeServices* pPages = PageContainerOf(pContainer);
    if (pPages == nullptr)
        return;
    const HDC hDC = dc.GetSafeHdc();
    // The saved state brings back the caller's clip region, so each path from here must reach
    // RestoreDC at the end. The early returns all stand above this line; a new one below it would
    // leave the caller's device context clipped to this caption.
    const int nSavedDC = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcCaption.left, rcCaption.top, rcCaption.right, rcCaption.bottom);
    auto color = [&](int nColor) { return GetColor(nColor, pContainer, lParam); };
    const DWORD dwStyle = pPages->GetPageContainerStyle();
    const DWORD dwItem = pPages->GetPageItemFlags(pPageItem);
    const bool bHorzLayout = pPages->IsHorizontalLayout();
    const bool bEnabled = IsPageWindowEnabled(pPages->GetPageItemHwnd(pPageItem));
    // The frame at the end needs the full caption, while rc shrinks as the glyph and icon are
    // placed.
    const CRect rcOuter(rcCaption);
    CRect rc(rcCaption);
    // Two pixels come off each side and two more off both ends of the reading direction. In the
    // vertical layout a caption of (0, 0, 100, 20) leaves (4, 2, 96, 18).
    rc.DeflateRect(2, 2);
    if (bHorzLayout)
        rc.DeflateRect(0, 2);
    else
        rc.DeflateRect(2, 0);
    // Places an element of a size at the caption's start and moves the start
    // past it.
    auto placeAtStart = [&](const CSize& size) {
        // The start is the bottom edge in the horizontal layout and the left edge otherwise;
        // across that direction the element is centred. From (4, 2, 96, 18), an 8 by 8 glyph lands
        // at (4, 6, 12, 14) and moves rc.left to 14; a 16 by 16 icon then lands at (14, 2, 30, 18)
        // and moves it to 32. Sizes are not reduced to fit: the clip region cuts what sticks out,
        // and rc may end up empty.
        CRect rcPlace;
        if (bHorzLayout)
        {
            rcPlace.left = rc.left + (rc.Width() - size.cx) / 2;
            rcPlace.right = rcPlace.left + size.cx;
            rcPlace.bottom = rc.bottom;
            rcPlace.top = rc.bottom - size.cy;
            rc.bottom = rcPlace.top - 2;
        }
        else
        {
            rcPlace.left = rc.left;
            rcPlace.right = rc.left + size.cx;
            rcPlace.top = rc.top + (rc.Height() - size.cy) / 2;
            rcPlace.bottom = rcPlace.top + size.cy;
            rc.left = rcPlace.right + 2;
        }
        return rcPlace;
    };
    if ((dwStyle & CExtPageContainerThemeServices::STYLE_EXPAND_GLYPH) != 0)
    {
        const GlyphImage* pGlyph =
            pPages->GetPageItemExpandGlyph(pPageItem, (dwItem & CExtPageContainerThemeServices::ITEM_EXPANDED) != 0);
        // A missing or zero-sized glyph takes no space, so the icon or text moves up to the start.
        // The icon below is treated alike.
        if (pGlyph != nullptr && pGlyph->GetSize().cx > 0 && pGlyph->GetSize().cy > 0)
        {
            const CRect rcGlyph = placeAtStart(pGlyph->GetSize());
            const COLORREF arrColors[2] = {COLORREF(-1), color(bEnabled ? COLOR_BTNTEXT : 1017)};
            PaintGlyphCentered(&dc, rcGlyph, *pGlyph, arrColors);
        }
    }
    CExtCmdIcon* pIcon = pPages->GetPageItemIcon(pPageItem);
    if (pIcon != nullptr && !pIcon->IsEmpty() && pIcon->GetSize().cx > 0 && pIcon->GetSize().cy > 0)
    {
        const CRect rcIcon = placeAtStart(pIcon->GetSize());
        pIcon->PaintInRect(this, hDC, rcIcon, bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED, 255);
    }
    const CString strText = pPages->GetPageItemCaption(pPageItem);
    // The text gets what the glyph and icon have left, so it must come after both, and it is
    // skipped if nothing remains.
    if (!strText.IsEmpty() && !rc.IsRectEmpty())
    {
        const HGDIOBJ hOldFont = ::SelectObject(hDC, pPages->GetPageItemCaptionFont(pPageItem));
        // Embossed disabled text starts with this highlight layer; the second pass below covers it
        // with the disabled colour, one pixel up and to the left, leaving a light edge at the
        // lower right. Flat captions use the disabled colour at once, in a single pass.
        const COLORREF clrText =
            bEnabled ? color(COLOR_BTNTEXT) : color(m_bPageCaptionFlat ? 1017 : COLOR_BTNHIGHLIGHT);
        const COLORREF clrOld = ::SetTextColor(hDC, clrText);
        // Transparent mode keeps the caption background visible and stops the second text pass
        // from wiping out the first.
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        UINT nFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
        if ((dwStyle & CExtPageContainerThemeServices::STYLE_CENTER_TEXT) != 0)
            nFormat |= DT_CENTER;
        const int nAngle = bHorzLayout ? 270 : 0;
        const int nLength = strText.GetLength();
        CRect rcText(rc);
        ExtDrawTextRotated(0, nAngle, hDC, strText, nLength, &rcText, nFormat);
        if (!bEnabled && !m_bPageCaptionFlat)
        {
            ::SetTextColor(hDC, color(1017));
            // The first call received rcText by pointer and may have changed it, so the second
            // pass starts again from rc.
            rcText = rc;
            rcText.OffsetRect(-1, -1);
            ExtDrawTextRotated(0, nAngle, hDC, strText, nLength, &rcText, nFormat);
        }
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
        // SelectObject returns null when it fails, and then there is no earlier font to put back.
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
    }
    // A push button caption already has its edges from PaintPageItemCaptionBackground, so a frame
    // here would draw over them.
    if (!m_bPageCaptionAsPushButton)
    {
        const COLORREF A = color(COLOR_BTNHIGHLIGHT), B = color(COLOR_BTNSHADOW), D = color(COLOR_3DDKSHADOW),
                       F = color(1000);
        const bool bPushed = (dwItem & CExtPageContainerThemeServices::ITEM_PUSHED) != 0;
        const bool bHover = (dwItem & CExtPageContainerThemeServices::ITEM_HOVER) != 0;
        CRect rcFrame(rcOuter);
        // Pushed is tested before hovered, so an item with both flags looks pushed. Normal
        // captions show two rings when active and a single raised one at rest. Flat captions have
        // one ring throughout: sunken when pushed, raised when hovered, otherwise a plain outline.
        // The enabled state matters only for that outline.
        if ((dwStyle & CExtPageContainerThemeServices::STYLE_FLAT_CAPTIONS) == 0)
        {
            if (bPushed || bHover)
            {
                // Raised means light at the top and left and dark at the bottom and right. Pushing
                // swaps the two colours of both rings, which makes the caption look sunken.
                dc.Draw3dRect(&rcFrame, bPushed ? D : A, bPushed ? A : D);
                rcFrame.DeflateRect(1, 1);
                dc.Draw3dRect(&rcFrame, bPushed ? B : F, bPushed ? F : B);
            }
            else
                dc.Draw3dRect(&rcFrame, A, B);
        }
        else if (bPushed)
            dc.Draw3dRect(&rcFrame, B, A);
        else if (bHover)
            dc.Draw3dRect(&rcFrame, A, B);
        else if (bEnabled)
            dc.Draw3dRect(&rcFrame, D, D);
        else
            dc.Draw3dRect(&rcFrame, B, B);
    }
    ::RestoreDC(hDC, nSavedDC);
}

// Position and range are ignored, since the track looks the same wherever the thumb stands. Its
// dark top and left edges make it look sunken, the reverse of the thumb.
void CExtPaintManager::PaintPageContainerScrollTrack(CDC& dc, const RECT& rc, int, int, CObject* pContainer,
                                                     LPARAM lParam)
{
    if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2 || !dc.RectVisible(&rc))
        return;
    dc.FillSolidRect(&rc, GetColor(COLOR_BTNSHADOW, pContainer, lParam));
    dc.Draw3dRect(&rc, GetColor(COLOR_3DDKSHADOW, pContainer, lParam),
                  GetColor(COLOR_BTNHIGHLIGHT, pContainer, lParam));
}

// The thumb's length is the track's share of track plus range (at least 10
// pixels); its offset follows the position, held to 0 .. range.
void CExtPaintManager::PaintPageContainerScrollThumb(CDC& dc, const RECT& rc, int nPos, int nRange, CObject* pContainer,
                                                     LPARAM lParam)
{
    if (rc.right - rc.left <= 1 || rc.bottom - rc.top <= 1 || !dc.RectVisible(&rc))
        return;
    CRect rcThumb(rc);
    // The thumb stays inside the one-pixel edge drawn by PaintPageContainerScrollTrack.
    rcThumb.DeflateRect(1, 1);
    if (rcThumb.Width() < 2 || rcThumb.Height() < 2)
        return;
    // With no range to scroll, the thumb fills the inside of the track. The test also keeps a zero
    // divisor out of the percentage below.
    if (nRange > 0)
    {
        CExtPageContainerThemeServices* pPages = PageContainerOf(pContainer);
        const bool bHorzLayout = pPages != nullptr && pPages->IsHorizontalLayout();
        const int nLength = bHorzLayout ? (rc.right - rc.left) : (rc.bottom - rc.top);
        const int nPosHeld = std::min(std::max(nPos, 0), nRange);
        // The position is rounded to a whole percent, so on a long track the thumb moves in steps
        // of one hundredth of its travel.
        const int nPercent = ::MulDiv(nPosHeld, 100, nRange);
        // For a track 200 pixels long and a range of 300, the share is 200 of 500, or 40 percent,
        // and the thumb is 80 pixels. At position 75, which is 25 percent, the offset is 25
        // percent of the remaining 120, or 30.
        int nThumb = std::max(10, ::MulDiv(::MulDiv(nLength, 100, nLength + nRange), nLength, 100));
        const int nTrack = bHorzLayout ? rcThumb.Width() : rcThumb.Height();
        int nOffset = 0;
        // A thumb that would not fit inside the edges fills the track and does not move. On a
        // 10-pixel track the minimum of 10 exceeds the 8 inside, so the thumb becomes 8 at offset
        // 0.
        if (nThumb < nTrack && nThumb < nLength - 2)
            nOffset = ::MulDiv(nLength - nThumb, nPercent, 100);
        else
            nThumb = std::min(nTrack, nLength - 2);
        // The offset counts from inside the edge but is a share of the full length, so at the end
        // of the range the thumb would run past the track. The cap stops it one pixel short of the
        // outer edge: in the 200-pixel example it would span 121 to 201 and is cut to 199.
        if (bHorzLayout)
        {
            rcThumb.left += nOffset;
            rcThumb.right = std::min<LONG>(rcThumb.left + nThumb, rc.right - 1);
        }
        else
        {
            rcThumb.top += nOffset;
            rcThumb.bottom = std::min<LONG>(rcThumb.top + nThumb, rc.bottom - 1);
        }
    }
    if (rcThumb.IsRectEmpty())
        return;
    dc.FillSolidRect(&rcThumb, GetColor(COLOR_BTNFACE, pContainer, lParam));
    dc.Draw3dRect(&rcThumb, GetColor(COLOR_BTNHIGHLIGHT, pContainer, lParam),
                  GetColor(COLOR_3DDKSHADOW, pContainer, lParam));
}
