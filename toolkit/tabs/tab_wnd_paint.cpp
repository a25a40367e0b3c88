// CExtTabWnd: painting through the installed paint manager (background,
// items with the selected one last, the seven buttons), the item fonts and the
// glyphs of the item close buttons.
#include "toolkit/tabs/tab_wnd.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/res/skin_ids.h"

#include <algorithm>

// ---- fonts -----------------------------------------------------------------------------------------

void CExtTabWnd::CreateItemFont(CFont& font, bool bSelected, int)
{
    // The font is made from a LOGFONT copy, so the caller's CFont owns its handle and deleting it
    // leaves the source font alone. The source is the first one found: the strip's own font, then
    // the paint manager's bold or normal font, then the stock GUI font. With a font from
    // GetTabFont, bSelected has no effect.
    LOGFONT lf = {};
    HFONT hFont = GetTabFont();
    if (hFont == nullptr)
    {
        CExtPaintManager* pPM = GetPaintManager();
        const DWORD dwStyle = GetTabStyle();
        // Bold needs all three conditions: a selected item, TWS_BOLD_SELECTION set and TWS_GROUPED
        // clear. A grouped strip therefore uses the normal font even for its selected item.
        const bool bBold = bSelected && (dwStyle & TWS_BOLD_SELECTION) != 0 && (dwStyle & TWS_GROUPED) == 0;
        if (pPM != nullptr)
            hFont = static_cast<HFONT>((bBold ? pPM->m_FontBold : pPM->m_FontNormal).GetSafeHandle());
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    ::GetObjectA(hFont, sizeof lf, &lf);
    // The caller may pass a CFont that already holds a font; it has to be released before a new
    // one can be created in the same object.
    if (font.GetSafeHandle() != nullptr)
        font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

// ---- close glyphs ------------------------------------------------------------------------------------

CExtCmdIcon* CExtTabWnd::GetCloseGlyphIcon()
{
    // The glyphs are built on the first successful call and kept in the member. A failed load
    // leaves it empty, so the next call tries again.
    if (!m_iconTabItemCloseButton.IsEmpty())
        return &m_iconTabItemCloseButton;
    CExtBitmap bmp;
    if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_TAB_CLOSE_GLYPH), RT_BITMAP, nullptr, true, false))
        return nullptr;
    bmp.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
    const CSize sizeStrip = bmp.GetSize();
    // The strip must hold four cells of 16 by 16 side by side, hence at least 64 by 16 pixels; a
    // larger bitmap is accepted and only its top left part is used.
    if (sizeStrip.cx < 64 || sizeStrip.cy < 16)
        return nullptr;
    const RECT rcCells[4] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {48, 0, 64, 16}};
    CExtCmdIcon& icon = m_iconTabItemCloseButton;
    // The cells from left to right become the disabled, normal, second and third state images.
    if (!icon.m_bmpDisabled.FromBitmapPart(bmp, &rcCells[0]) || !icon.m_bmpNormal.FromBitmapPart(bmp, &rcCells[1]) ||
        !icon.m_bmpState2.FromBitmapPart(bmp, &rcCells[2]) || !icon.m_bmpState3.FromBitmapPart(bmp, &rcCells[3]))
    {
        // If one cell fails, the cells already copied are dropped too. Otherwise the test at the
        // top would take the half-filled icon for a finished one on the next call.
        icon.Empty();
        return nullptr;
    }
    // Only the disabled and normal images are recoloured, once, when the icon is built. The other
    // two keep the colours of the strip.
    icon.m_bmpDisabled.AdjustHLS(COLORREF(-1), 0, 0.0, 0.0, -1.0);
    icon.m_bmpDisabled.AdjustAlpha(-0.25);
    icon.m_bmpNormal.AdjustHLS(COLORREF(-1), 0, 0.0, 0.0, -0.25);
    icon.m_dwFlags = CExtCmdIcon::ICON_OWN_DISABLED | CExtCmdIcon::ICON_OWN_STATE2 | CExtCmdIcon::ICON_OWN_STATE3;
    return &icon;
}

// Decides whether an item has a close button at all. Null means none: no item, a grouped strip, a
// strip without TWSX_ITEM_CLOSE_BUTTONS, an item that opts out, or glyphs that could not be
// loaded. GetItemCloseButtonSize turns the same null into a zero size.
CExtCmdIcon* CExtTabWnd::GetItemCloseButtonIcon(const TAB_ITEM_INFO* pTii)
{
    if (pTii == nullptr)
        return nullptr;
    if ((GetTabStyle() & TWS_GROUPED) != 0 || (GetTabStyleEx() & TWSX_ITEM_CLOSE_BUTTONS) == 0 ||
        (pTii->GetItemStyleEx() & TISX_NO_CLOSE_BUTTON) != 0)
        return nullptr;
    return GetCloseGlyphIcon();
}

CSize CExtTabWnd::GetItemCloseButtonSize(const TAB_ITEM_INFO* pTii)
{
    const CExtCmdIcon* pIcon = GetItemCloseButtonIcon(pTii);
    if (pIcon == nullptr || pIcon->IsEmpty())
        return CSize(0, 0);
    CSize size = pIcon->GetSize();
    // Width and height are scaled separately, as the horizontal and vertical factors may differ.
    // Without a paint manager the unscaled icon size is returned.
    if (CExtPaintManager* pPM = GetPaintManager())
    {
        size.cx = pPM->UiScale(size.cx, 0);
        size.cy = pPM->UiScale(size.cy, 1);
    }
    return size;
}

// Picks the state number by the first test that matches, so the order matters. With
// TWSX_CLOSE_ON_SELECTED an unselected item gives 4 even when it is disabled or hovered. After
// that a null or disabled item gives 1, a pressed close button 3 and a hovered item 2. At rest the
// selected item gives 0 and the others 1.
int CExtTabWnd::GetItemCloseButtonState(const TAB_ITEM_INFO* pTii)
{
    const int nIndex = IndexOfItem(pTii);
    // The test for a non-negative index keeps an unknown item (-1) from matching a strip without a
    // selection, where m_nSelIndex may be negative as well.
    const bool bSelected = nIndex >= 0 && nIndex == m_nSelIndex;
    if ((GetTabStyleEx() & TWSX_CLOSE_ON_SELECTED) != 0 && !bSelected)
        return 4;
    if (pTii == nullptr || !pTii->IsEnabled())
        return 1;
    if (nIndex >= 0 && GetPressedHitCode() == nIndex && m_bPushedTrackingCloseButton)
        return 3;
    if (nIndex >= 0 && GetHoverHitCode() == nIndex)
        return 2;
    return bSelected ? 0 : 1;
}

// ---- painting ----------------------------------------------------------------------------------------------

void CExtTabWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.IsRectEmpty())
        PaintTabWnd(dc, rcClient);
}

void CExtTabWnd::PaintTabWnd(CDC& dc, const RECT& rcClient)
{
    CExtPaintManager* pPM = GetPaintManager();
    CRuntimeClass* pThemeClass = pPM != nullptr ? pPM->GetRuntimeClass() : nullptr;
    // The runtime class is compared, not the manager's address, so another manager of the same
    // class causes no new layout. The flag has to be set before RecalcLayout below, so that the
    // items and buttons painted in this pass are placed for the new theme.
    if (pThemeClass != m_pThemeClassOfLastPaint)
    {
        m_bDelayRecalcLayout = true;
        m_pThemeClassOfLastPaint = pThemeClass;
    }
    RecalcLayout();
    CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    PaintTabContent(dcMem, rcClient);
    if (pPM != nullptr)
        pPM->OnPaintSessionComplete(this, 0);
}

void CExtTabWnd::PaintBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 const RECT& rcTabNearBorderArea, int nOrientation, bool bGroupedMode)
{
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, static_cast<DWORD>(nOrientation),
                                bGroupedMode, this, 0);
}

// Paints in layers: background, unselected items, the selected item, then the buttons. It relies
// on the rectangles and the visible range that the last RecalcLayout left behind.
void CExtTabWnd::PaintTabContent(CDC& dc, const RECT& rcClient)
{
    const DWORD dwStyle = GetTabStyle();
    const int nOrientation = GetOrientation();
    const bool bGrouped = (dwStyle & TWS_GROUPED) != 0;
    const bool bHorz = IsHorizontalLayout(nOrientation);
    PaintBackground(dc, rcClient, m_rcTabItemsArea, m_rcTabNearBorderArea, nOrientation, bGrouped);

    const int nCount = GetItemCount();
    if (nCount > 0 && m_nVisibleItemCount > 0 && m_nVisibleItemFirst >= 0)
    {
        const int nFirst = m_nVisibleItemFirst;
        // A negative last index means that the range runs to the final item.
        const int nLast = m_nVisibleItemLast >= 0 ? m_nVisibleItemLast : nCount - 1;
        // The items area, one pixel more at both ends (two in grouped mode)
        // and one towards the page.
        CRect rcClip(m_rcTabItemsArea);
        // For example, an ungrouped strip with orientation 0 and an items area of (0, 0, 200, 24)
        // is first widened to (-1, 0, 201, 24), and the switch below then moves the bottom to 25.
        const int nEnds = bGrouped ? 2 : 1;
        if (bHorz)
            rcClip.InflateRect(nEnds, 0);
        else
            rcClip.InflateRect(0, nEnds);
        switch (nOrientation)
        {
        case 0:
            rcClip.bottom += 1;
            break;
        case 1:
            rcClip.top -= 1;
            break;
        case 2:
            rcClip.right += 1;
            break;
        default:
            rcClip.left -= 1;
            break;
        }
        // Regions are in device coordinates.
        ::LPtoDP(dc.GetSafeHdc(), reinterpret_cast<LPPOINT>(&rcClip), 2);
        // A mapping that reverses an axis can swap the edges during the conversion, and the region
        // needs them in ascending order.
        rcClip.NormalizeRect();
        HRGN hRgn = ::CreateRectRgnIndirect(&rcClip);
        if (hRgn == nullptr)
            return;
        ::SelectClipRgn(dc.GetSafeHdc(), hRgn);
        // The clip region is selected again after each item, so a clip change made while painting
        // one item does not carry over to the next.
        for (int i = nFirst; i <= nLast && i < nCount; ++i)
        {
            if (i == m_nSelIndex)
                continue;
            PaintItemAt(dc, i);
            ::SelectClipRgn(dc.GetSafeHdc(), hRgn);
        }
        // The selected item is painted last so that it can cover the edges of its neighbours. It
        // is skipped when it lies outside the visible range.
        if (m_nSelIndex >= nFirst && m_nSelIndex <= nLast && m_nSelIndex < nCount)
            PaintItemAt(dc, m_nSelIndex);
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
        ::DeleteObject(hRgn);
    }

    // The buttons.
    CPoint ptCursor(-32767, -32767);
    // The point starts far outside the strip, so without a window no button is shown as hovered.
    if (m_hWnd != nullptr && ::GetCursorPos(&ptCursor))
        ::ScreenToClient(m_hWnd, &ptCursor);
    const bool bNearSide = IsNearSideOrientation(nOrientation);
    static const LONG kButtons[] = {HIT_BACK_BUTTON,     HIT_FORWARD_BUTTON, HIT_HELP_BUTTON, HIT_CLOSE_BUTTON,
                                    HIT_TAB_LIST_BUTTON, HIT_HOME_BUTTON,    HIT_END_BUTTON};
    for (LONG nCode : kButtons)
    {
        const CRect rc = GetButtonRect(nCode);
        // An empty rectangle marks a button that takes no room in the layout; one outside the clip
        // area needs no painting either.
        if (rc.IsRectEmpty() || !dc.RectVisible(&rc))
            continue;
        const bool bEnabled = IsButtonEnabled(nCode);
        // A disabled button is never passed on as hovered, even with the cursor over it.
        const bool bHover = bEnabled && rc.PtInRect(ptCursor);
        PaintButton(dc, rc, nCode, bNearSide, bHorz, bEnabled, bHover, PushedFlagOf(nCode), bGrouped);
    }
}

void CExtTabWnd::PaintItemAt(CDC& dc, int nIndex)
{
    TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    if (pTii == nullptr || !pTii->IsVisible())
        return;
    const CRect rcItem = ItemClientRect(pTii);
    if (!dc.RectVisible(&rcItem))
        return;
    const DWORD dwStyle = GetTabStyle();
    const int nOrientation = GetOrientation();
    const bool bSelected = pTii->IsSelected();
    // The font must live until PaintItem returns, because only its raw handle is passed on. It is
    // created after the visibility tests, so skipped items cost no font.
    CFont font;
    CreateItemFont(font, bSelected, -1);
    const CSize& sizeText = pTii->GetTextSize();
    PaintItem(dc, m_rcTabItemsArea, nIndex, pTii, IsNearSideOrientation(nOrientation), IsHorizontalLayout(nOrientation),
              bSelected, (dwStyle & TWS_CENTERED_TEXT) != 0, (dwStyle & TWS_GROUPED) != 0, pTii->IsGroupCurrent(),
              (dwStyle & TWS_TEXT_DOWNWARD) != 0, rcItem, sizeText.cx, sizeText.cy,
              static_cast<HFONT>(font.GetSafeHandle()), pTii->GetText(), pTii->GetIcon());
}

void CExtTabWnd::PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft,
                           bool bHorz, bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                           bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                           const char* lpszText, CExtCmdIcon* pIcon)
{
    // The item's own style can switch centring on but not off: a strip with TWS_CENTERED_TEXT
    // centres all its items.
    if (pTii != nullptr && (pTii->GetItemStyle() & TIS_CENTERED_TEXT) != 0)
        bCenteredText = true;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    const COLORREF kDefault = COLORREF(-1);
    pPM->PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode, bInGroupActive,
                      bInvertedVerticalMode, rcEntireItem, cxText, cyText, hFont, lpszText, pIcon, this, nIndex,
                      kDefault, kDefault, kDefault, kDefault, kDefault, false);
}

// Paints only the selected item, stretched over the given rectangle, whatever its place in the
// strip. Here rc serves as client area, items area and item rectangle at once. False means that
// nothing is selected and nothing was painted.
bool CExtTabWnd::PaintSelectedItemContent(CDC& dc, const RECT& rc)
{
    TAB_ITEM_INFO* pTii = GetSelectedItem();
    if (pTii == nullptr)
        return false;
    const DWORD dwStyle = GetTabStyle();
    const int nOrientation = GetOrientation();
    const bool bGrouped = (dwStyle & TWS_GROUPED) != 0;
    PaintBackground(dc, rc, rc, m_rcTabNearBorderArea, nOrientation, bGrouped);
    CFont font;
    CreateItemFont(font, true, -1);
    const CSize& sizeText = pTii->GetTextSize();
    PaintItem(dc, rc, m_nSelIndex, pTii, IsNearSideOrientation(nOrientation), IsHorizontalLayout(nOrientation), true,
              (dwStyle & TWS_CENTERED_TEXT) != 0, bGrouped, pTii->IsGroupCurrent(), (dwStyle & TWS_TEXT_DOWNWARD) != 0,
              rc, sizeText.cx, sizeText.cy, static_cast<HFONT>(font.GetSafeHandle()), pTii->GetText(), pTii->GetIcon());
    return true;
}

void CExtTabWnd::PaintButton(CDC& dc, const RECT& rcButton, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled,
                             bool bHover, bool bPushed, bool bGroupedMode)
{
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->PaintTabButton(dc, rcButton, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, this, 0,
                            false);
}

bool CExtTabWnd::IsButtonEnabled(LONG nHitTest) const
{
    const DWORD dwStyle = GetTabStyle();
    switch (nHitTest)
    {
    case HIT_BACK_BUTTON:
        return (dwStyle & TWS_BACK_ENABLED) != 0;
    case HIT_FORWARD_BUTTON:
        return (dwStyle & TWS_FORWARD_ENABLED) != 0;
    case HIT_HELP_BUTTON:
        return (dwStyle & TWS_HELP_ENABLED) != 0;
    case HIT_CLOSE_BUTTON:
        return (dwStyle & TWS_CLOSE_ENABLED) != 0;
    case HIT_TAB_LIST_BUTTON:
        // The list button also needs at least one item, since an empty strip has nothing to list.
        return (dwStyle & TWS_TAB_LIST_ENABLED) != 0 && GetItemCount() > 0;
    case HIT_HOME_BUTTON:
        return (dwStyle & TWS_HOME_ENABLED) != 0;
    case HIT_END_BUTTON:
        return (dwStyle & TWS_END_ENABLED) != 0;
    default:
        return false;
    }
}

// Maps a hit code to the member that holds its pushed state. The result is a reference, so a
// caller can set the flag as well as read it.
bool& CExtTabWnd::PushedFlagOf(LONG nHitTest)
{
    static bool s_bNone = false;
    switch (nHitTest)
    {
    case HIT_BACK_BUTTON:
        return m_bPushedBack;
    case HIT_FORWARD_BUTTON:
        return m_bPushedForward;
    case HIT_HELP_BUTTON:
        return m_bPushedHelp;
    case HIT_CLOSE_BUTTON:
        return m_bPushedClose;
    case HIT_TAB_LIST_BUTTON:
        return m_bPushedTabList;
    case HIT_HOME_BUTTON:
        return m_bPushedHome;
    case HIT_END_BUTTON:
        return m_bPushedEnd;
    default:
        // An unknown code gets a shared dummy. It is reset on each such call, so a value written
        // through an earlier reference does not show up as pushed.
        s_bNone = false;
        return s_bNone;
    }
}

// Releases all buttons that PushedFlagOf knows; m_bPushedTrackingCloseButton, which belongs to the
// items' close buttons, is left as it is.
void CExtTabWnd::ClearPushedFlags()
{
    m_bPushedBack = m_bPushedForward = m_bPushedHome = m_bPushedEnd = false;
    m_bPushedHelp = m_bPushedClose = m_bPushedTabList = false;
}
