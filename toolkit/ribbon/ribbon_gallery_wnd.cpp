// The gallery window: theme painting with the tool box's look as the
// fallback, the inline gallery's in-place bar, routing of the six
// notifications.
#include "toolkit/ribbon/ribbon_gallery_wnd.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"

// Adapts the tool box window to ribbon galleries. Painting and measuring ask the paint manager
// first and fall back to the tool box when it declines. An inline gallery replaces the tool box's
// scroll bar with its in-place bar, which holds the scroll position. Item events go through the
// tool box's own handler first, then to the owner button or, without one, to the page behind the
// hosting popup. The last group of methods answers the theme's questions about style, items, bar
// and popup.
IMPLEMENT_DYNCREATE(CExtRibbonGalleryWnd, CExtToolBoxWnd)

CExtRibbonGalleryWnd::CExtRibbonGalleryWnd()
{
    m_sizeIconItemMargins = CSize(3, 3);
    m_dwToolBoxWndStyle = kGalleryStyle;
}

CExtRibbonGalleryWnd::~CExtRibbonGalleryWnd() = default;

// ---- scrolling ---------------------------------------------------------------------------

CScrollBar* CExtRibbonGalleryWnd::GetScrollBarCtrl(int nBar) const
{
    if (!IsInplaceGallery())
        return CExtToolBoxWnd::GetScrollBarCtrl(nBar);
    // An inline gallery has a vertical bar only, and null is returned until it has been created,
    // so callers must expect null for either direction.
    if (nBar == SB_VERT && m_hWnd != nullptr && m_wndInplaceScrollBar.GetSafeHwnd() != nullptr)
        return const_cast<CExtRibbonGalleryInplaceScrollBar*>(&m_wndInplaceScrollBar);
    return nullptr;
}

void CExtRibbonGalleryWnd::GetClientRectNoBars(RECT& rc)
{
    // The tool box takes its bars off first, and the theme then adjusts what is left, so its
    // margins apply inside the bars.
    CExtToolBoxWnd::GetClientRectNoBars(rc);
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->AdjustRibbonGalleryClientRect(rc, this);
}

bool CExtRibbonGalleryWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // False tells the caller that the wheel was not used here; the position stays as it was.
    if ((m_nGalleryFlags & GALLERY_NO_WHEEL) != 0)
        return false;
    return CExtToolBoxWnd::HandleMouseWheel(nFlags, zDelta, pt);
}

bool CExtRibbonGalleryWnd::ScrollByOffset(int dx, int dy, bool bDoScroll)
{
    const bool bScrolled = CExtToolBoxWnd::ScrollByOffset(dx, dy, bDoScroll);
    // Only the position moved: the laid-out items move with it.
    if (bScrolled && bDoScroll)
    {
        // Shifting the laid-out items is the cheap way and needs just a repaint. When it cannot be
        // done, the window is updated in full through UpdateToolBoxWnd.
        if (OffsetLayoutToScrollPos())
            Invalidate(TRUE);
        else
            UpdateToolBoxWnd(true, false);
    }
    // Posted even when nothing scrolled, because the arrows' disabled states depend on the
    // position and the range.
    if (IsInplaceGallery() && m_wndInplaceScrollBar.GetSafeHwnd() != nullptr)
        m_wndInplaceScrollBar.PostMessage(CExtRibbonGalleryInplaceScrollBar::MSG_REFRESH_PARTS, 0, 0);
    return bScrolled;
}

void CExtRibbonGalleryWnd::UpdateScrollBars()
{
    CExtToolBoxWnd::UpdateScrollBars();
    if (IsInplaceGallery() && m_wndInplaceScrollBar.GetSafeHwnd() != nullptr)
        m_wndInplaceScrollBar.PostMessage(CExtRibbonGalleryInplaceScrollBar::MSG_REFRESH_PARTS, 0, 0);
}

bool CExtRibbonGalleryWnd::CreateScrollBarCtrl()
{
    if (!IsInplaceGallery())
        return CExtToolBoxWnd::CreateScrollBarCtrl();
    // A second call keeps the existing bar and reports success, since one window object cannot be
    // created twice. The bar starts with an empty rectangle and gets its place later.
    if (m_wndInplaceScrollBar.GetSafeHwnd() != nullptr)
        return true;
    m_wndInplaceScrollBar.m_nBarType = 3;
    return m_wndInplaceScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, CRect(0, 0, 0, 0), this,
                                        ID_SCROLL_BAR) != FALSE;
}

// ---- painting and measuring ------------------------------------------------------------

void CExtRibbonGalleryWnd::PaintToolBoxBackground(CDC& dc, const CRect& rcClient)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM != nullptr && pPM->PaintRibbonGalleryBackground(dc, rcClient, 0, 0, 0, 0, this))
        return;
    CExtToolBoxWnd::PaintToolBoxBackground(dc, rcClient);
}

void CExtRibbonGalleryWnd::ItemPaint(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc)
{
    // Items outside the clip region are dropped before any theme work. After that the first
    // painter to accept wins: a running animation frame, then the theme, then the tool box.
    if (pItem == nullptr || !pItem->IsVisible() || rcItem.IsRectEmpty() || !dc.RectVisible(&rcItem))
        return;
    if (pItem->PaintAnimationFrame(dc))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM != nullptr && pPM->PaintRibbonGalleryItem(dc, this, rcItem, pItem))
        return;
    CExtToolBoxWnd::ItemPaint(pItem, rcItem, dc);
}

CSize CExtRibbonGalleryWnd::ItemMeasure(TOOLBOX_ITEM_DATA* pItem, CDC& dc)
{
    // The -1 values mark "not measured". If the theme leaves either side negative, the tool box
    // measures both, so a half-filled size is never used.
    CSize size(-1, -1);
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->MeasureRibbonGalleryGroupCaption(size, dc, this, pItem);
    if (size.cx < 0 || size.cy < 0)
        size = CExtToolBoxWnd::ItemMeasure(pItem, dc);
    // The minimum height applies just to items that take up space. A size with a zero side stays
    // as it is, so an item measured as empty does not grow into a visible gap.
    if (size.cx > 0 && size.cy > 0)
        size.cy = std::max(static_cast<int>(size.cy), kMinItemHeight);
    return size;
}

CFont* CExtRibbonGalleryWnd::ItemFont(TOOLBOX_ITEM_DATA* pItem)
{
    // The theme's font counts only if it holds a real GDI handle; an empty CFont object falls
    // through to the tool box's font.
    if (CExtPaintManager* pPM = GetPaintManager())
        if (CFont* pFont = pPM->GetRibbonGalleryItemFont(this, pItem); pFont != nullptr && pFont->GetSafeHandle())
            return pFont;
    return CExtToolBoxWnd::ItemFont(pItem);
}

// ---- groups and focus ----------------------------------------------------------------------

bool CExtRibbonGalleryWnd::ItemExpand(TOOLBOX_ITEM_DATA* pGroup, int, bool bRedraw, bool bKeepSelectionVisible)
{
    return CExtToolBoxWnd::ItemExpand(pGroup, EXPAND_EXPAND, bRedraw, bKeepSelectionVisible);
}

bool CExtRibbonGalleryWnd::ItemExpandAll(int, bool bRedraw, bool bKeepSelectionVisible)
{
    return CExtToolBoxWnd::ItemExpandAll(EXPAND_EXPAND, bRedraw, bKeepSelectionVisible);
}

void CExtRibbonGalleryWnd::FocusToolBoxWnd()
{
    // The gallery of a popup menu never takes the focus: that would activate
    // the popup. One standing in a window of its own (the Options dialog's
    // page list) takes it like a tool box.
    if (IsInplaceGallery() || GetHostPopup() == nullptr)
        CExtToolBoxWnd::FocusToolBoxWnd();
}

bool CExtRibbonGalleryWnd::IsOwnerButtonHot() const
{
    if (!IsInplaceGallery() || m_pOwnerButton == nullptr)
        return false;
    CExtToolControlBar* pBar = m_pOwnerButton->GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // A negative index means that no button of the bar is hovered. The pointer comparison then
    // makes sure that it is this gallery's button and not a neighbour.
    const int nHover = pBar->GetHoverButtonIndex();
    return nHover >= 0 && pBar->GetButton(nHover) == m_pOwnerButton;
}

bool CExtRibbonGalleryWnd::OnInplaceScrollBarPart(int nPart, bool bPressed)
{
    // Presses and both arrow parts return false, which leaves them to the bar. Only the release
    // over the popup part is handled here, since opening on the press would start the popup while
    // the bar still tracks the mouse.
    if (bPressed || nPart != CExtRibbonGalleryInplaceScrollBar::PART_OPEN_POPUP || m_pOwnerButton == nullptr)
        return false;
    m_pOwnerButton->OnTrackPopup(
        CPoint(CExtRibbonButtonGallery::kDefaultPopupPoint, CExtRibbonButtonGallery::kDefaultPopupPoint), false, false);
    return true;
}

// ---- notifications -------------------------------------------------------------------------

CExtRibbonGalleryPopupMenuWnd* CExtRibbonGalleryWnd::GetHostPopup() const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return nullptr;
    // Only the direct parent is looked at, so a gallery nested deeper inside a popup would count
    // as having no host.
    return dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CExtRibbonPage* CExtRibbonGalleryWnd::GetNotifiedPage() const
{
    // An owner button settles the answer: if its bar is not a ribbon page the result is null, and
    // the hosting popup is not tried.
    if (m_pOwnerButton != nullptr)
        return dynamic_cast<CExtRibbonPage*>(m_pOwnerButton->GetBar());
    if (CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup())
        return pPopup->GetNotifiedPage();
    return nullptr;
}

bool CExtRibbonGalleryWnd::CanRouteNotifications() const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    // The parent must be a gallery popup or a ribbon page, and there must be an owner button or a
    // popup to report through. A gallery in a dialog therefore stays silent, as does one whose
    // window does not exist yet, for instance while items are inserted before creation.
    if (dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(pParent) == nullptr &&
        dynamic_cast<CExtRibbonPage*>(pParent) == nullptr)
        return false;
    return m_pOwnerButton != nullptr || GetHostPopup() != nullptr;
}

void CExtRibbonGalleryWnd::OnItemClick(TOOLBOX_ITEM_DATA* pItem)
{
    CExtToolBoxWnd::OnItemClick(pItem);
    // Asked after the base handler because that may have changed or destroyed the window. The
    // owner button takes precedence; when the page is called directly, null stands in the button's
    // place, so page handlers must accept a null button. The other five notifications follow the
    // same pattern.
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGalleryItemClick(*this, pPopup, pItem);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryItemClick(*this, pPopup, nullptr, pItem);
}

void CExtRibbonGalleryWnd::OnItemInserted(TOOLBOX_ITEM_DATA* pItem)
{
    CExtToolBoxWnd::OnItemInserted(pItem);
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGalleryItemInserted(*this, pPopup, pItem);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryItemInserted(*this, pPopup, nullptr, pItem);
}

// The item pointer is still passed on after the base call, so the item has to outlive
// CExtToolBoxWnd::OnItemRemoving.
void CExtRibbonGalleryWnd::OnItemRemoving(TOOLBOX_ITEM_DATA* pItem)
{
    CExtToolBoxWnd::OnItemRemoving(pItem);
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGalleryItemRemoving(*this, pPopup, pItem);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryItemRemoving(*this, pPopup, nullptr, pItem);
}

void CExtRibbonGalleryWnd::OnActiveGroupChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew)
{
    CExtToolBoxWnd::OnActiveGroupChanged(pOld, pNew);
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGalleryActiveGroupChanged(*this, pPopup, pOld, pNew);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryActiveGroupChanged(*this, pPopup, nullptr, pOld, pNew);
}

// The old and new items go on unchecked, so a receiver has to cope with null whenever the tool box
// reports a change from or to no item.
void CExtRibbonGalleryWnd::OnSelectionChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew)
{
    CExtToolBoxWnd::OnSelectionChanged(pOld, pNew);
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGallerySelectionChanged(*this, pPopup, pOld, pNew);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGallerySelectionChanged(*this, pPopup, nullptr, pOld, pNew);
}

void CExtRibbonGalleryWnd::OnHoverChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew)
{
    CExtToolBoxWnd::OnHoverChanged(pOld, pNew);
    if (!CanRouteNotifications())
        return;
    CExtRibbonGalleryPopupMenuWnd* pPopup = GetHostPopup();
    if (m_pOwnerButton != nullptr)
        m_pOwnerButton->OnGalleryHoverChanged(*this, pPopup, pOld, pNew);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryHoverChanged(*this, pPopup, nullptr, pOld, pNew);
}

// ---- the window procedure ----------------------------------------------------------------

bool CExtRibbonGalleryWnd::TrackOwnerButtonContextMenu(CPoint ptScreen)
{
    if (m_pOwnerButton == nullptr)
        return false;
    auto* pPage = dynamic_cast<CExtRibbonPage*>(m_pOwnerButton->GetBar());
    if (pPage == nullptr)
        return false;
    CExtBarButton* pButton = m_pOwnerButton;
    // A popup page shows buttons that belong to another page, so the menu is tracked for the owner
    // page's button with the same command id. If there is no owner page or no such button, pPage
    // or pButton is null and the checks below return false.
    if (pPage->IsPopupPage())
    {
        pPage = pPage->GetRibbonOwnerPage();
        const int nIndex = pPage != nullptr ? pPage->FindButtonIndexByCommand(m_pOwnerButton->GetCmdID()) : -1;
        pButton = nIndex >= 0 ? pPage->GetButton(nIndex) : nullptr;
    }
    auto* pBar = dynamic_cast<CExtRibbonBar*>(pPage);
    if (pBar == nullptr || pButton == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // TrackButtonContextMenu is given client coordinates of the ribbon bar, not of the gallery, so
    // the conversion has to wait until the bar is known.
    pBar->ScreenToClient(&ptScreen);
    return pBar->TrackButtonContextMenu(pButton, 0, ptScreen);
}

LRESULT CExtRibbonGalleryWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // MA_NOACTIVATE keeps a click from activating the window but still delivers the click itself,
    // so items can be chosen while the activation stays where it was.
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    // With an owner button the right click ends here, whether or not a menu was shown. Without one
    // it takes the tool box's normal path.
    if (message == WM_RBUTTONDOWN && m_pOwnerButton != nullptr)
    {
        CPoint point(lParam);
        ClientToScreen(&point);
        TrackOwnerButtonContextMenu(point);
        return 0;
    }
    return CExtToolBoxWnd::WindowProc(message, wParam, lParam);
}

// ---- what the theme reads ----------------------------------------------------------------

DWORD CExtRibbonGalleryWnd::GetGalleryStyle()
{
    DWORD dwStyle = 0;
    if (IsInplaceGallery())
        dwStyle |= GALLERY_STYLE_INPLACE;
    if ((m_dwToolBoxWndStyle & TBWS_HIDE_CAPTIONS) != 0)
        dwStyle |= GALLERY_STYLE_NO_GROUP_CAPTIONS;
    return dwStyle;
}

DWORD CExtRibbonGalleryWnd::GetItemState(const void* pItem)
{
    const auto* p = static_cast<const TOOLBOX_ITEM_DATA*>(pItem);
    if (p == nullptr)
        return 0;
    // The tool box and the theme interface define separate flag sets, so each bit is translated by
    // name and never copied as a number. Pressed becomes ITEM_HOT_ALT and a mark becomes
    // ITEM_CHECKED; a state without a line here does not reach the theme.
    const DWORD dw = p->GetState();
    DWORD dwTheme = 0;
    if ((dw & CExtToolBoxWnd::ITEM_VISIBLE) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_VISIBLE;
    if ((dw & CExtToolBoxWnd::ITEM_ENABLED) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_ENABLED;
    if ((dw & CExtToolBoxWnd::ITEM_SELECTED) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_SELECTED;
    if ((dw & CExtToolBoxWnd::ITEM_HOVER) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_HOT;
    if ((dw & CExtToolBoxWnd::ITEM_PRESSED) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_HOT_ALT;
    if ((dw & CExtToolBoxWnd::ITEM_MARK) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_CHECKED;
    if ((dw & CExtToolBoxWnd::ITEM_LIST) != 0)
        dwTheme |= CExtRibbonGalleryThemeServices::ITEM_LIST_MODE;
    return dwTheme;
}

CString CExtRibbonGalleryWnd::GetItemText(const void* pItem)
{
    auto* p = const_cast<TOOLBOX_ITEM_DATA*>(static_cast<const TOOLBOX_ITEM_DATA*>(pItem));
    return p != nullptr ? p->TextGet() : CString();
}

const void* CExtRibbonGalleryWnd::GetItemParent(const void* pItem)
{
    const auto* p = static_cast<const TOOLBOX_ITEM_DATA*>(pItem);
    // For an item this is its group and for a group the root, because the tree hangs groups under
    // the root and items under groups.
    return p != nullptr ? p->m_pParent : nullptr;
}

CExtCmdIcon* CExtRibbonGalleryWnd::GetItemIcon(const void* pItem)
{
    auto* p = const_cast<TOOLBOX_ITEM_DATA*>(static_cast<const TOOLBOX_ITEM_DATA*>(pItem));
    return p != nullptr ? ItemIconPtr(p) : nullptr;
}

CFont* CExtRibbonGalleryWnd::GetItemFont(const void* pItem)
{
    auto* p = const_cast<TOOLBOX_ITEM_DATA*>(static_cast<const TOOLBOX_ITEM_DATA*>(pItem));
    // Calls the tool box's version directly. Going through this class's ItemFont would ask the
    // theme again, and a theme wanting the default font while choosing its own could recurse
    // without end.
    return CExtToolBoxWnd::ItemFont(p);
}

void CExtRibbonGalleryWnd::PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked)
{
    CRect rcBox(rc);
    // The box is square, at most 13 pixels and centred. In a 20 by 16 rectangle the side is 13 and
    // the offsets are 3 and 1, as the halves round down.
    const int nSide = std::min(13, std::min(rcBox.Width(), rcBox.Height()));
    rcBox = CRect(CPoint(rcBox.left + (rcBox.Width() - nSide) / 2, rcBox.top + (rcBox.Height() - nSide) / 2),
                  CSize(nSide, nSide));
    ::DrawFrameControl(dc.GetSafeHdc(), &rcBox, DFC_BUTTON, DFCS_BUTTONCHECK | (bChecked ? DFCS_CHECKED : 0));
}

CObject* CExtRibbonGalleryWnd::GetInplaceScrollBar()
{
    // Null until the bar's window exists, so the theme is never handed a bar without a window.
    return IsInplaceGallery() && m_wndInplaceScrollBar.GetSafeHwnd() != nullptr ? &m_wndInplaceScrollBar : nullptr;
}

bool CExtRibbonGalleryWnd::IsPopupOpen()
{
    return m_pOwnerButton != nullptr && m_pOwnerButton->IsGalleryPopupOpen();
}

CObject* CExtRibbonGalleryWnd::GetHostMenu()
{
    return GetHostPopup();
}
