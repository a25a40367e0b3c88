/*
 * Puts a slider or small scroll bar on a tool bar, beside an optional label. The value setters and
 * SetRect end in RecalcParts, which turns range, position, page size and extents into part
 * rectangles; painting and hit testing read those. A press goes through HandleClick into
 * TrackPart, a modal loop that drags the thumb or repeats steps. New positions pass through
 * ApplyTrackedPos, which redraws and sends a registered message to the command target. That
 * receiver may destroy the bar or remove the button, so both are checked again afterwards.
 */
#include "toolkit/toolbar/bar_slider_button.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_messages.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarSliderButton, CExtBarButton)

const UINT CExtBarSliderButton::g_nMsgPositionChanged =
    ::RegisterWindowMessageA(ext_msg_name::kBarSliderButtonPositionChanged);

namespace {

// The framework's idle prompt of the status bar.
constexpr UINT kSliderIdlePromptId = 57345;
// The shortest thumb and the shortest channel that holds one.
constexpr int kMinThumbLength = 6;
// The arrow glyphs of the line buttons in the standard glyph table.
constexpr int kGlyphArrowUp = 2;
constexpr int kGlyphArrowDown = 3;
constexpr int kGlyphArrowLeft = 4;
constexpr int kGlyphArrowRight = 5;

CExtPaintManager* SliderPaintManager()
{
    return g_PaintManager.CurrentPaintManager();
}

// Only the left mouse button is held and no popup menu tracks. Asked while
// the thumb is dragged: the buttons as they are now, not as a message had them.
bool IsOnlyLeftButtonHeld()
{
    // GetAsyncKeyState reports the physical buttons. With the buttons swapped, the user's left
    // button is VK_RBUTTON, so the codes are exchanged.
    const bool bLeft = (::GetAsyncKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
    const bool bRight = (::GetAsyncKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
    const bool bMiddle = (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
    return bLeft && !bRight && !bMiddle && !CExtPopupMenuWnd::IsAnyMenuTracking();
}

int AlongLength(const CRect& rc, bool bHorizontal)
{
    return bHorizontal ? rc.Width() : rc.Height();
}

} // namespace

// Starts with a range of 0. GetMaxScrollPos then gives 0 and a press does nothing until a range is
// set.
CExtBarSliderButton::CExtBarSliderButton() : CExtBarSliderButton(nullptr, 0, 0, 0, 0, 0, 0, 0, 50, 50) {}

// Stores the values as given. The part rectangles stay empty, so nothing is drawn or hit, until
// SetRect or a setter lays them out.
CExtBarSliderButton::CExtBarSliderButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle, UINT nScrollTotalRange,
                                         UINT nScrollPos, UINT nScrollPageSize, int nScrollButtonExtentH,
                                         int nScrollButtonExtentV, int nScrollControlExtentH, int nScrollControlExtentV)
    : CExtBarButton(pBar, nCmdID, dwStyle), m_nScrollTotalRange(nScrollTotalRange), m_nScrollPos(nScrollPos),
      m_nScrollPageSize(nScrollPageSize), m_nScrollButtonExtentH(nScrollButtonExtentH),
      m_nScrollButtonExtentV(nScrollButtonExtentV), m_nScrollControlExtentH(nScrollControlExtentH),
      m_nScrollControlExtentV(nScrollControlExtentV), m_nTrackedPart(PART_NONE), m_nPressedPart(PART_NONE)
{
    for (CRect& rc : m_arrPartRects)
        rc.SetRectEmpty();
}

// ---- values -------------------------------------------------------------------------

UINT CExtBarSliderButton::GetScrollTotalRange() const
{
    return m_nScrollTotalRange;
}

void CExtBarSliderButton::SetScrollTotalRange(UINT nScrollTotalRange)
{
    // The position is cut down before the layout uses it: going from range 100 at position 80 to
    // range 50 leaves position 50.
    if (m_nScrollPos > nScrollTotalRange)
        m_nScrollPos = nScrollTotalRange;
    m_nScrollTotalRange = nScrollTotalRange;
    RecalcParts();
}

UINT CExtBarSliderButton::GetScrollPos() const
{
    return m_nScrollPos;
}

void CExtBarSliderButton::SetScrollPos(UINT nScrollPos)
{
    // Not clamped here. The caller keeps the position within 0 and GetMaxScrollPos, as TrackPart
    // does, because RecalcParts scales the thumb's offset by it and a larger value would push the
    // thumb past the end of the channel.
    m_nScrollPos = nScrollPos;
    RecalcParts();
}

UINT CExtBarSliderButton::GetScrollPageSize() const
{
    return m_nScrollPageSize;
}

void CExtBarSliderButton::SetScrollPageSize(UINT nScrollPageSize)
{
    m_nScrollPageSize = nScrollPageSize;
    RecalcParts();
}

int CExtBarSliderButton::GetScrollButtonExtentH() const
{
    return m_nScrollButtonExtentH;
}

void CExtBarSliderButton::SetScrollButtonExtentH(int nExtent)
{
    m_nScrollButtonExtentH = nExtent;
    RecalcParts();
}

int CExtBarSliderButton::GetScrollButtonExtentV() const
{
    return m_nScrollButtonExtentV;
}

void CExtBarSliderButton::SetScrollButtonExtentV(int nExtent)
{
    m_nScrollButtonExtentV = nExtent;
    RecalcParts();
}

int CExtBarSliderButton::GetScrollControlExtentH() const
{
    return m_nScrollControlExtentH;
}

void CExtBarSliderButton::SetScrollControlExtentH(int nExtent)
{
    m_nScrollControlExtentH = nExtent;
    RecalcParts();
}

int CExtBarSliderButton::GetScrollControlExtentV() const
{
    return m_nScrollControlExtentV;
}

void CExtBarSliderButton::SetScrollControlExtentV(int nExtent)
{
    m_nScrollControlExtentV = nExtent;
    RecalcParts();
}

bool CExtBarSliderButton::IsBarDockedVertically() const
{
    return m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr && !m_pBar->IsFixedHorizontal() &&
           m_pBar->IsDockedVertically();
}

bool CExtBarSliderButton::IsSliderHorizontal() const
{
    // A vertical bar still gets a horizontal slider when its text is not rotated. MeasureButton
    // applies the same exception, so size and layout agree.
    return !IsBarDockedVertically() || IsNoRotateVerticalText();
}

// The highest position the user can reach; 0 means there is nothing to scroll. With range 100 and
// page 20 it is 80 when there are line buttons and 100 when there are none. A page as large as the
// range gives 0, which also keeps the subtraction from wrapping below zero.
UINT CExtBarSliderButton::GetMaxScrollPos() const
{
    if (m_nScrollPageSize >= m_nScrollTotalRange)
        return 0;
    const int nButtonExtent = IsBarDockedVertically() ? m_nScrollButtonExtentV : m_nScrollButtonExtentH;
    return nButtonExtent >= 1 ? m_nScrollTotalRange - m_nScrollPageSize : m_nScrollTotalRange;
}

CRect CExtBarSliderButton::GetPartRect(int nPart) const
{
    // An index outside the table gives an empty rectangle instead of reading past the array.
    if (nPart < 0 || nPart >= PART_COUNT)
        return CRect(0, 0, 0, 0);
    return m_arrPartRects[nPart];
}

bool CExtBarSliderButton::IsScrollable() const
{
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    // In customize mode a disabled slider still counts as scrollable, so it is not drawn greyed
    // while the bar is being arranged.
    return (!IsDisabled() || bCustomize) && m_nScrollPageSize < m_nScrollTotalRange && m_nScrollTotalRange != 0;
}

// ---- layout -------------------------------------------------------------------------

void CExtBarSliderButton::RecalcParts()
{
    if (m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
        m_pBar->StopClientAnimation(this);
    EmptyAnimationState();
    // Everything is emptied first, so the early returns below leave no thumb or page area from an
    // earlier layout. Painting and hit testing skip empty parts.
    for (CRect& rc : m_arrPartRects)
        rc.SetRectEmpty();
    const CRect rcButton = m_rc;
    const bool bHorizontal = IsSliderHorizontal();
    const int nControlExtent = std::max(0, bHorizontal ? m_nScrollControlExtentH : m_nScrollControlExtentV);
    CRect rcLabel = rcButton;
    CRect rcControl = rcButton;
    if (bHorizontal)
    {
        // The control takes its extent from the far end and the label gets the rest. If the button
        // is narrower than the extent, the label shrinks to nothing and the control takes the
        // whole button.
        rcLabel.right = std::max(rcLabel.left, rcLabel.right - nControlExtent);
        rcControl.left = rcLabel.right;
    }
    else
    {
        rcLabel.bottom = std::max(rcLabel.top, rcLabel.bottom - nControlExtent);
        rcControl.top = rcLabel.bottom;
    }
    m_arrPartRects[PART_LABEL] = rcLabel;
    m_arrPartRects[PART_CONTROL] = rcControl;

    const int nButtonExtent = std::max(0, bHorizontal ? m_nScrollButtonExtentH : m_nScrollButtonExtentV);
    const UINT nMax = GetMaxScrollPos();
    // Without a page size the thumb has no proportion to show, so it gets a fixed length: that of
    // a line button, or 6 when there are none. With a page size this stays 0 and the length is
    // worked out below.
    const int nFixedThumb = (nMax == 0 || m_nScrollPageSize != 0) ? 0 : (nButtonExtent != 0 ? nButtonExtent : 6);
    CRect rcChannel = rcControl;
    CRect rcLineBefore = rcControl;
    CRect rcLineAfter = rcControl;
    if (bHorizontal)
    {
        rcChannel.DeflateRect(nButtonExtent, 0);
        rcLineBefore.right = rcControl.left + nButtonExtent;
        rcLineAfter.left = rcControl.right - nButtonExtent;
    }
    else
    {
        rcChannel.DeflateRect(0, nButtonExtent);
        rcLineBefore.bottom = rcControl.top + nButtonExtent;
        rcLineAfter.top = rcControl.bottom - nButtonExtent;
    }
    m_arrPartRects[PART_CHANNEL] = rcChannel;
    m_arrPartRects[PART_LINE_BEFORE] = rcLineBefore;
    m_arrPartRects[PART_LINE_AFTER] = rcLineAfter;

    const int nChannel = AlongLength(rcChannel, bHorizontal);
    // In a channel this short no thumb is laid out, and so no page areas either; the line buttons
    // remain.
    if (nChannel < kMinThumbLength)
        return;
    int nThumb = nFixedThumb;
    if (nThumb == 0 && m_nScrollPageSize != 0 && m_nScrollPageSize < m_nScrollTotalRange && nMax != 0)
        nThumb = ::MulDiv(nChannel, static_cast<int>(m_nScrollPageSize), static_cast<int>(m_nScrollTotalRange));
    if (nThumb <= 0)
        return;
    // A tiny page in a huge range would otherwise give a thumb too small to grab.
    nThumb = std::max(nThumb, kMinThumbLength);
    int nOffset = 0;
    // Scales the position to the free travel, not to the whole channel. With channel 100, thumb 20
    // and maximum 80, position 40 puts the thumb at 40 and position 80 puts it at 80, where it
    // ends exactly at 100.
    if (nMax != 0)
        nOffset = ::MulDiv(nChannel - nThumb, static_cast<int>(m_nScrollPos), static_cast<int>(nMax));
    CRect rcThumb = rcChannel;
    CRect rcPageBefore = rcChannel;
    CRect rcPageAfter = rcChannel;
    if (bHorizontal)
    {
        rcThumb.left = rcChannel.left + nOffset;
        rcThumb.right = rcThumb.left + nThumb;
        rcPageBefore.right = rcThumb.left;
        rcPageAfter.left = rcThumb.right;
    }
    else
    {
        rcThumb.top = rcChannel.top + nOffset;
        rcThumb.bottom = rcThumb.top + nThumb;
        rcPageBefore.bottom = rcThumb.top;
        rcPageAfter.top = rcThumb.bottom;
    }
    m_arrPartRects[PART_THUMB] = rcThumb;
    // At either end of the range the page area on that side stays empty, so it can be neither
    // painted nor pressed.
    if (m_nScrollPos > 0)
        m_arrPartRects[PART_PAGE_BEFORE] = rcPageBefore;
    if (m_nScrollPos < nMax)
        m_arrPartRects[PART_PAGE_AFTER] = rcPageAfter;
}

void CExtBarSliderButton::SetRect(const RECT& rc)
{
    if (m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
        m_pBar->StopClientAnimation(this);
    EmptyAnimationState();
    // Must be set before RecalcParts, which divides up m_rc.
    m_rc = rc;
    SetElementRect(rc);
    RecalcParts();
}

CSize CExtBarSliderButton::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    if (IsNoRotateVerticalText())
        bHorizontal = true;
    // Without a command there is no text or icon to measure, so the bar's minimum size is taken.
    if (m_pCmdNodeActive == nullptr && FindCmdItem(true) == nullptr)
    {
        m_size = CSize(nMinCx, nMinCy);
        return m_size;
    }
    int nWidth = 0;
    int nHeight = 0;
    CExtCmdIcon* pIcon = GetIconPtr();
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    if (bIcon)
    {
        CSize sizeIcon = pIcon->GetSize();
        if (IsLargeIcons())
            sizeIcon = CSize(sizeIcon.cx * 2, sizeIcon.cy * 2);
        nWidth = sizeIcon.cx;
        nHeight = sizeIcon.cy;
    }
    const CString sText = GetButtonText();
    if (!sText.IsEmpty())
    {
        // The font depends on the direction: a vertical bar asks for the font of turned text.
        CFont* pFont = m_pBar != nullptr ? m_pBar->GetButtonFont(!bHorizontal, true, this) : nullptr;
        HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle())
                                       : static_cast<HFONT>(SliderPaintManager()->m_FontNormal.GetSafeHandle());
        HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
        CRect rcText(0, 0, 0, 0);
        ::DrawTextA(dc.GetSafeHdc(), sText, sText.GetLength(), &rcText, DT_CALCRECT | DT_SINGLELINE);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        if (bHorizontal)
        {
            // Adds room beside the text. With text 40 by 13, no icon and a control extent of 100,
            // a horizontal slider comes to 40 + 6 + 100 + 6 = 152 wide and 13 + 6 = 19 high.
            nWidth += rcText.Width() + 6;
            nHeight = std::max(nHeight, static_cast<int>(rcText.Height()));
        }
        else
        {
            // The text turned by 90 degrees: its height runs across.
            nWidth = std::max(nWidth, static_cast<int>(rcText.Height()));
            nHeight += rcText.Width() + 3;
        }
    }
    else
    {
        // With no text, the bar's default button size gives the thickness. From the fallback of 23
        // by 22, a horizontal slider without an icon gets 22 - 7 + 4 = 19, the same as in the text
        // example above.
        const CSize sizeDefault = m_pBar != nullptr ? m_pBar->GetDefaultButtonSize() : CSize(23, 22);
        if (bHorizontal)
            nHeight = std::max(nHeight, static_cast<int>(sizeDefault.cy) - 7);
        else
            nWidth = std::max(nWidth, static_cast<int>(sizeDefault.cx) - 7);
    }
    // The control's extent is added along the slider; RecalcParts takes the same amount off again
    // for the control.
    if (bHorizontal)
        nWidth += m_nScrollControlExtentH;
    else
        nHeight += m_nScrollControlExtentV;
    if (sText.IsEmpty() && !bIcon)
    {
        if (bHorizontal)
            nHeight += 4;
        else
            nWidth += 4;
    }
    else
    {
        nWidth += 6;
        nHeight += 6;
    }
    m_size = CSize(nWidth, nHeight);
    return m_size;
}

// ---- painting ------------------------------------------------------------------------

void CExtBarSliderButton::PaintButton(CDC& dc, bool bPaintParents, bool /*bPaintChildren*/, bool /*bChildFlag*/)
{
    if (!IsVisibleForPaint(dc) || m_rc.IsRectEmpty())
        return;
    // The parent is painted first so that the slider lies on top of it.
    if (bPaintParents && m_pParentButton != nullptr)
        m_pParentButton->PaintButton(dc, true, false, true);
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    const CRect& rcLabel = m_arrPartRects[PART_LABEL];
    if (!rcLabel.IsRectEmpty() && dc.RectVisible(&rcLabel))
    {
        const CString sText = GetButtonText();
        CExtCmdIcon* pIcon = GetIconPtr();
        // Declared outside the inner branch because pIcon may point to it until the label has been
        // painted. If the resize fails, the icon is drawn in its own size.
        CExtCmdIcon iconLarge;
        if (pIcon != nullptr && !pIcon->IsEmpty() && IsLargeIcons())
        {
            const CSize sizeIcon = pIcon->GetSize();
            if (iconLarge.AssignResized(*pIcon, CSize(sizeIcon.cx * 2, sizeIcon.cy * 2)))
                pIcon = &iconLarge;
        }
        CExtPaintManager::PushButtonPaintData data;
        data.m_pOwner = this;
        data.m_bHorizontal = IsSliderHorizontal();
        data.m_rcButton = rcLabel;
        data.m_sText = sText;
        data.m_pIcon = pIcon;
        data.m_bEnabled = bCustomize || !IsDisabled();
        // The label never looks hovered or pressed; those looks belong to the parts of the
        // control.
        data.m_bHover = false;
        data.m_bPushed = false;
        data.m_bFlat = true;
        data.m_bDropDown = HasDropDownArrow();
        data.m_hFont = nullptr;
        SliderPaintManager()->PaintPushButtonPart(dc, data);
    }
    const CRect& rcControl = m_arrPartRects[PART_CONTROL];
    if (!rcControl.IsRectEmpty() && dc.RectVisible(&rcControl))
    {
        const bool bHorizontal = IsSliderHorizontal();
        // The channel is first in this loop, so the page areas, line buttons and thumb are drawn
        // over it.
        for (int nPart = PART_CHANNEL; nPart < PART_COUNT; ++nPart)
        {
            if (!m_arrPartRects[nPart].IsRectEmpty())
                PaintPart(dc, nPart, bHorizontal);
        }
    }
}

void CExtBarSliderButton::PaintPart(CDC& dc, int nPart, bool bHorizontal)
{
    if (nPart < PART_CHANNEL || nPart >= PART_COUNT)
        return;
    CExtPaintManager* pPM = SliderPaintManager();
    const CRect rcPart = m_arrPartRects[nPart];
    if (rcPart.IsRectEmpty())
        return;
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    const bool bScrollable = IsScrollable();
    bool bHot = IsHover() && bScrollable && !bCustomize;
    // While a menu tracks, nothing looks hot, not even a highlighted slider. Otherwise a highlight
    // counts as hot even without the mouse over the button.
    if (CExtToolControlBar::g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking())
        bHot = false;
    else if (!bHot && IsHighlighted())
        bHot = true;
    const bool bPressedLook = nPart == m_nPressedPart && bScrollable && !bCustomize;
    const int nButtonExtent = bHorizontal ? m_nScrollButtonExtentH : m_nScrollButtonExtentV;
    switch (nPart)
    {
    case PART_CHANNEL:
        // With line buttons the channel is filled like that of a scroll bar; without them it is a
        // thin groove, like that of a trackbar.
        if (nButtonExtent != 0)
        {
            dc.FillRect(&rcPart, (bHot && bScrollable) ? &pPM->m_brushLighter : &pPM->m_brushLight);
        }
        else
        {
            // A thin groove along the centre line.
            CRect rcGroove = rcPart;
            if (bHorizontal)
            {
                const int y = rcGroove.top + rcGroove.Height() / 2;
                // Two pixels about the centre line, widened by one on each side: in a channel from
                // 0 to 20 the groove runs from 8 to 12, and the inner fill from 9 to 11.
                rcGroove.top = y - 1;
                rcGroove.bottom = y + 1;
                rcGroove.InflateRect(0, 1);
            }
            else
            {
                const int x = rcGroove.left + rcGroove.Width() / 2;
                rcGroove.left = x - 1;
                rcGroove.right = x + 1;
                rcGroove.InflateRect(1, 0);
            }
            const bool bHotGroove = bHot && bScrollable;
            ::FillRect(dc.GetSafeHdc(), &rcGroove,
                       bHotGroove ? pPM->GetBrush(COLOR_3DDKSHADOW) : pPM->GetBrush(COLOR_3DSHADOW));
            CRect rcInside = rcGroove;
            rcInside.DeflateRect(1, 1);
            if (!rcInside.IsRectEmpty())
                ::FillRect(dc.GetSafeHdc(), &rcInside,
                           bHotGroove ? pPM->GetBrush(COLOR_3DHIGHLIGHT) : pPM->GetBrush(COLOR_WINDOW));
        }
        return;
    case PART_PAGE_BEFORE:
    case PART_PAGE_AFTER:
        // Without line buttons the page areas stay unpainted, so the groove runs on unbroken on
        // both sides of the thumb.
        if (nButtonExtent == 0)
            return;
        if (bPressedLook)
            dc.FillRect(&rcPart, &pPM->m_brushDarker);
        else if (bHot)
            dc.FillRect(&rcPart, &pPM->m_brushDark);
        return;
    default:
        break;
    }
    // Line buttons and the thumb; the thumb never looks pressed.
    const bool bPushed = bPressedLook && nPart != PART_THUMB;
    // The paint manager may draw the part in its own style. If it answers false, the part is drawn
    // as an ordinary push button.
    if (!pPM->PaintSliderPart(dc, this, nPart, rcPart, bPushed, bHot))
    {
        CExtPaintManager::PushButtonPaintData data;
        data.m_pOwner = this;
        data.m_bHorizontal = bHorizontal;
        data.m_rcButton = rcPart;
        data.m_sText = "";
        data.m_pIcon = nullptr;
        data.m_bPushed = bPushed;
        data.m_bHover = bHot;
        data.m_bIndeterminate = IsIndeterminate();
        data.m_bEnabled = bScrollable;
        // A flat push button at rest paints nothing: the thumb, never
        // pressed, is drawn raised so that it shows.
        data.m_bFlat = !bPushed && nPart != PART_THUMB;
        data.m_bChecked = (m_dwStyle & STYLE_CHECKED) != 0;
        pPM->PaintPushButtonPart(dc, data);
    }
    // The thumb carries no arrow; what follows is for the line buttons.
    if (nPart == PART_THUMB)
        return;
    const int nGlyph = bHorizontal ? (nPart == PART_LINE_BEFORE ? kGlyphArrowLeft : kGlyphArrowRight)
                                   : (nPart == PART_LINE_BEFORE ? kGlyphArrowUp : kGlyphArrowDown);
    int nColorIndex = (bHot || bPushed) ? 1016 : 1015;
    // Tested last, so the colour of a slider that cannot scroll wins over the hot and pushed one.
    if (!bScrollable)
        nColorIndex = 1017;
    const COLORREF arrColors[2] = {RGB(0, 0, 0), pPM->GetColor(nColorIndex, m_pBar, 0)};
    CRect rcGlyph = rcPart;
    if (bPushed)
    {
        // The arrow moves with the pushed face of the button.
        const CSize sizeOffset = pPM->GetPushedContentOffset();
        rcGlyph.OffsetRect(sizeOffset.cx, sizeOffset.cy);
    }
    pPM->PaintGlyphCentered(&dc, rcGlyph, *g_pGlyphTable[nGlyph], arrColors);
}

// ---- mouse ----------------------------------------------------------------------------

void CExtBarSliderButton::OnHover(CPoint point, bool bEnter, bool* pbHandled)
{
    // Set before the early return, so the caller gets an answer in customize mode too.
    if (pbHandled != nullptr)
        *pbHandled = false;
    if (m_pBar != nullptr && m_pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnHover(point, bEnter, pbHandled);
}

void CExtBarSliderButton::ExecuteCommand()
{
    // Gives the bar's two hooks their turn and sends no command. What the user does with the
    // slider is reported by ApplyTrackedPos.
    if (m_pBar == nullptr || m_pBar->OnButtonExecuteVeto(this))
        return;
    m_pBar->OnButtonExecuteLate(this);
}

void CExtBarSliderButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    if (m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode())
        return;
    // The prompt is set before the help mode test, so a press in help mode still shows the
    // command's text. The release puts the idle prompt back.
    SetStatusBarPromptForCommand(m_pBar, bDown ? m_nCmdIdBasic : kSliderIdlePromptId);
    CFrameWnd* pFrame = m_pBar->m_pDockSite != nullptr ? m_pBar->m_pDockSite : m_pBar->GetParentFrame();
    if (pFrame != nullptr && pFrame->m_bHelpMode != FALSE)
        return;
    m_nTrackedPart = PART_NONE;
    m_nPressedPart = PART_NONE;
    // A release, or a press on a disabled slider, ends here with no part pressed and a plain
    // redraw.
    if (!bDown || IsDisabled())
    {
        RedrawButton(false);
        return;
    }
    const UINT nMax = GetMaxScrollPos();
    if (nMax == 0)
    {
        RedrawButton(false);
        return;
    }
    int nPart = PART_NONE;
    // The search starts behind the label, the control and the channel, which contain the other
    // parts and would hide them from the hit test.
    for (int i = PART_PAGE_BEFORE; i < PART_COUNT; ++i)
    {
        if (!m_arrPartRects[i].IsRectEmpty() && m_arrPartRects[i].PtInRect(point))
        {
            nPart = i;
            break;
        }
    }
    RedrawButton(false);
    if (nPart == PART_NONE)
        return;
    // A page step never exceeds the whole travel: with range 100, page 60 and line buttons, the
    // maximum is 40 and so is the step. Without a page size a page press moves by 1.
    const UINT nPageStep = m_nScrollPageSize != 0 ? std::min(nMax, m_nScrollPageSize) : 1;
    // Nothing of the button is used after TrackPart returns, since the button may be gone by then.
    switch (nPart)
    {
    case PART_PAGE_BEFORE:
        TrackPart(point, nPart, static_cast<int>(nPageStep), false);
        break;
    case PART_PAGE_AFTER:
        TrackPart(point, nPart, static_cast<int>(nPageStep), true);
        break;
    case PART_LINE_BEFORE:
        TrackPart(point, nPart, 1, false);
        break;
    case PART_LINE_AFTER:
        TrackPart(point, nPart, 1, true);
        break;
    default:
        // The thumb. Step 0 tells TrackPart to run without a timer.
        TrackPart(point, nPart, 0, false);
        break;
    }
}

// Returns false when the bar or the button is gone. The caller must then leave its loop without
// touching a member.
bool CExtBarSliderButton::ApplyTrackedPos(UINT nPos, HWND hWndBar)
{
    SetScrollPos(nPos);
    RecalcParts();
    RedrawButton(true);
    // The redraw runs other code too, so both are checked before the target is looked up.
    if (!::IsWindow(hWndBar) || m_pBar->IndexOfButton(this) < 0)
        return false;
    CWnd* pTarget = GetCmdTargetWnd();
    if (pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr)
    {
        ::SendMessageA(pTarget->GetSafeHwnd(), g_nMsgPositionChanged, static_cast<WPARAM>(GetCmdID(true)),
                       static_cast<LPARAM>(m_nScrollPos));
    }
    // The receiver may have destroyed the bar or removed the button.
    return ::IsWindow(hWndBar) && m_pBar->IndexOfButton(this) >= 0;
}

// The slider's own modal loop. It looks at the waiting messages without
// removing them: those that end the tracking stay in the queue for the bar.
// It stops as soon as the bar window is destroyed or the button leaves the
// bar (nothing of the button is touched after that), and a WM_QUIT met by
// its pump ends it and is posted again, so the program still ends.
void CExtBarSliderButton::TrackPart(CPoint ptPress, int nPart, int nStep, bool bIncrease)
{
    CExtToolControlBar* pBar = m_pBar;
    const HWND hWndBar = pBar->GetSafeHwnd();
    const bool bHorizontal = IsSliderHorizontal();
    m_nTrackedPart = nPart;
    const bool bThumb = nPart == PART_THUMB;
    if (bThumb)
    {
        // The thumb counts as pressed from the start; the other parts do so once a step finds the
        // cursor over them.
        m_nPressedPart = PART_THUMB;
        RedrawButton(false);
    }
    ::SetCapture(hWndBar);
    // Page areas and line buttons repeat on a timer for as long as the button is held.
    const bool bTimer = nStep != 0;
    if (bTimer)
        ::SetTimer(hWndBar, kStepTimerId, kStepTimerPeriod, nullptr);

    UINT nMax = GetMaxScrollPos();
    // The drag is measured from this position and the press point, not from the last move.
    // Rounding cannot add up, and going back to the press point gives the old position again.
    const UINT nStartPos = m_nScrollPos;
    // The pixels the thumb can travel: a channel of 100 with a thumb of 20 leaves 80.
    const int nDragSpan =
        AlongLength(m_arrPartRects[PART_CHANNEL], bHorizontal) - AlongLength(m_arrPartRects[PART_THUMB], bHorizontal);
    CRect rcTracked = m_arrPartRects[nPart];
    bool bButtonAlive = true;
    for (bool bStop = false; !bStop;)
    {
        // Any message dispatched on the last turn may have removed the button, so this comes
        // before anything else of it is used.
        if (!::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        {
            bButtonAlive = false;
            break;
        }
        // Another window has taken the mouse, so the release would never arrive here.
        if (::GetCapture() != hWndBar)
            break;
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        switch (msg.message)
        {
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_KEYDOWN:
        case WM_KEYUP:
            bStop = true;
            // Continues the loop, not the switch: the loop's condition then ends it with the
            // message still in the queue.
            continue;
        case WM_CAPTURECHANGED:
            if (::GetCapture() != hWndBar)
            {
                bStop = true;
                continue;
            }
            break;
        default:
            // The range runs from the left button's release to the middle button's double click. A
            // press of another button therefore ends the tracking too, while WM_LBUTTONDOWN lies
            // just below it.
            if (msg.message >= WM_LBUTTONUP && msg.message <= WM_MBUTTONDBLCLK)
            {
                bStop = true;
                continue;
            }
            break;
        }
        // The id and the window must both match, so other timers are dispatched as usual.
        const bool bStepTick = bTimer && msg.message == WM_TIMER && msg.hwnd == hWndBar && msg.wParam == kStepTimerId;
        if (msg.message == WM_MOUSEMOVE || bStepTick)
        {
            // Catches a release that never came as a message, for example one that happened over
            // another program. The test comes before the message is removed, so the message stays
            // in the queue.
            if (!IsOnlyLeftButtonHeld())
            {
                bStop = true;
                continue;
            }
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            // The cursor's present place in the bar's client coordinates, the same as those of
            // ptPress and the part rectangles.
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            ::ScreenToClient(hWndBar, &ptCursor);
            if (bThumb)
            {
                if (msg.message != WM_MOUSEMOVE)
                    continue;
                // The thumb fills the channel, so there is nothing to drag and no span to divide
                // by.
                if (nDragSpan < 1)
                {
                    bStop = true;
                    continue;
                }
                int nDistance = bHorizontal ? ptCursor.x - ptPress.x : ptCursor.y - ptPress.y;
                nDistance = std::max(-nDragSpan, std::min(nDragSpan, nDistance));
                // The distance is scaled without its sign, which is put back on the next line.
                // With maximum 200 and span 80, a drag of 10 pixels moves the position by 25.
                const int nDelta = ::MulDiv(static_cast<int>(nMax), nDistance < 0 ? -nDistance : nDistance, nDragSpan);
                long long nPos = static_cast<long long>(nStartPos) + (nDistance < 0 ? -nDelta : nDelta);
                nPos = std::max(0LL, std::min(static_cast<long long>(nMax), nPos));
                // Moves too small to change the position send nothing to the target.
                if (static_cast<UINT>(nPos) != m_nScrollPos)
                {
                    if (!ApplyTrackedPos(static_cast<UINT>(nPos), hWndBar))
                    {
                        bButtonAlive = false;
                        break;
                    }
                    // The receiver may have changed the range or the page size, so the limit is
                    // read again.
                    nMax = GetMaxScrollPos();
                }
                continue;
            }
            // The page area shrinks as the thumb moves towards the cursor. Once the thumb reaches
            // it, the test fails and paging stops by itself.
            if (rcTracked.PtInRect(ptCursor))
            {
                if (m_nPressedPart != nPart)
                {
                    m_nPressedPart = nPart;
                    RedrawButton(true);
                }
                // Worked out in a signed 64-bit type, because an unsigned position would wrap: 2
                // less a step of 5 gives -3, which the next line raises to 0.
                long long nPos = static_cast<long long>(m_nScrollPos) + (bIncrease ? nStep : -nStep);
                nPos = std::max(0LL, std::min(static_cast<long long>(nMax), nPos));
                if (static_cast<UINT>(nPos) != m_nScrollPos)
                {
                    if (!ApplyTrackedPos(static_cast<UINT>(nPos), hWndBar))
                    {
                        bButtonAlive = false;
                        break;
                    }
                    nMax = GetMaxScrollPos();
                    // The page areas follow the thumb.
                    rcTracked = m_arrPartRects[nPart];
                }
            }
            else if (m_nPressedPart != PART_NONE)
            {
                // Off the part, the pressed look goes and the stepping pauses, but the tracking
                // goes on; moving back resumes it.
                m_nPressedPart = PART_NONE;
                RedrawButton(true);
            }
            continue;
        }
        if (!IsOnlyLeftButtonHeld())
        {
            bStop = true;
            continue;
        }
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // The timer and the capture belong to the window, so they are given up even when the button is
    // gone. If the window was destroyed, the system has already removed both.
    if (::IsWindow(hWndBar))
    {
        if (bTimer)
            ::KillTimer(hWndBar, kStepTimerId);
        if (::GetCapture() == hWndBar)
            ::ReleaseCapture();
    }
    // The fields below belong to the button and must not be written once it has left the bar.
    if (!bButtonAlive)
        return;
    m_nTrackedPart = PART_NONE;
    m_nPressedPart = PART_NONE;
    RedrawButton(false);
}

// ---- what a slider does not have ------------------------------------------------------

bool CExtBarSliderButton::HasMenu(bool /*bForCustomize*/) const
{
    return false;
}

bool CExtBarSliderButton::CanTrackMenuWhenDisabled() const
{
    return false;
}

// The handle is ignored even if bOwn is true, so the caller still has to destroy the menu.
void CExtBarSliderButton::SetMenu(HMENU /*hMenu*/, bool /*bFirstSubMenu*/, bool /*bOwn*/) {}

HMENU CExtBarSliderButton::GetMenu() const
{
    return nullptr;
}

// A window handed in here is not taken over; it stays with the caller.
void CExtBarSliderButton::AttachCtrl(HWND /*hWnd*/, bool /*bKeepObject*/) {}

bool CExtBarSliderButton::IsSeparatedDropDown() const
{
    return false;
}

void CExtBarSliderButton::SetSeparatedDropDown(bool /*bOn*/) {}

bool CExtBarSliderButton::IsAutoChangeID() const
{
    return false;
}

void CExtBarSliderButton::SetAutoChangeID(bool /*bOn*/) {}
