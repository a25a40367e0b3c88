// The gallery button: its inline gallery (creation, shown state, size and
// placement), the popup it opens, and the forwarding of the gallery's
// notifications to the ribbon page's hooks.
#include "toolkit/ribbon/ribbon_button_gallery.h"

#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"

// Lets one ribbon gallery take two forms, chosen by the node's current size value: a drop-down
// button up to 2, and above that a child window on the page that shows the gallery itself. SetBar
// and OnAfterLayout both try to create the child window, and OnAfterLayout then shows or hides it
// and places it on the button's rectangle. IsInplaceGalleryShown is the shared test by which
// sizing, painting, redrawing and key tips pick the form. OnTrackPopup opens the gallery as a
// popup from either form, and m_bPopupOpen keeps the button looking tracked meanwhile. Gallery
// notifications go through the button to the page, and are dropped when the bar is no ribbon page.
IMPLEMENT_DYNCREATE(CExtRibbonButtonGallery, CExtRibbonButton)

CExtRibbonButtonGallery::CExtRibbonButtonGallery(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    // The member window learns its role and its owner here, long before it has a handle, because
    // creation may come much later or not at all.
    m_wndInplaceGallery.m_nGalleryFlags |= CExtRibbonGalleryWnd::GALLERY_INPLACE;
    m_wndInplaceGallery.m_pOwnerButton = this;
}

CExtRibbonButtonGallery::~CExtRibbonButtonGallery()
{
    // The window goes first, while its owner pointer is still set, so that whatever it reports
    // during destruction still finds this button. The pointer is cleared afterwards, before the
    // member itself is destroyed.
    if (m_wndInplaceGallery.GetSafeHwnd() != nullptr)
        m_wndInplaceGallery.DestroyWindow();
    m_wndInplaceGallery.m_pOwnerButton = nullptr;
}

CExtRibbonNodeGallery* CExtRibbonButtonGallery::GetGalleryNode() const
{
    return dynamic_cast<CExtRibbonNodeGallery*>(GetCmdNode(false));
}

CExtRibbonPage* CExtRibbonButtonGallery::GetRibbonPage() const
{
    return dynamic_cast<CExtRibbonPage*>(GetBar());
}

int CExtRibbonButtonGallery::GetGallerySizeValue() const
{
    // Without a gallery node the value is 0, which the rest of the class treats as the plain
    // button form, since the inline form needs more than 2.
    const CExtRibbonNodeGallery* pNode = GetGalleryNode();
    return pNode != nullptr ? pNode->GetSize(0) : 0;
}

DWORD CExtRibbonButtonGallery::GalleryStyleForNode(const CExtRibbonNodeGallery* pNode)
{
    if (pNode != nullptr && (pNode->GetFlags() & CExtRibbonNode::FLAG_GALLERY_NO_ITEM_TIPS) != 0)
        return CExtRibbonGalleryWnd::kGalleryStyleNoItemTips;
    return CExtRibbonGalleryWnd::kGalleryStyle;
}

// ---- the inline gallery ------------------------------------------------------------------

void CExtRibbonButtonGallery::CreateInplaceGalleryWnd()
{
    // May be called repeatedly: it returns at once while the bar has no window, the node is
    // missing or the gallery already exists, so a later layout can complete what SetBar could not.
    CExtRibbonNodeGallery* pNode = GetGalleryNode();
    CExtToolControlBar* pBar = GetBar();
    if (pNode == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr ||
        m_wndInplaceGallery.GetSafeHwnd() != nullptr)
        return;
    // One rule above 2 is enough, whatever the current size is. Rules with the sizes 1, 2 and 150
    // create the window, ready for the layout that selects 150; rules with 0, 1 and 2 leave the
    // button without one.
    bool bInlineSize = false;
    for (DWORD dwRule : pNode->GetSizeRules())
        if (static_cast<int>((dwRule >> CExtRibbonNode::RULE_SIZE_SHIFT) & CExtRibbonNode::RULE_SIZE_FIELD) > 2)
            bInlineSize = true;
    if (!bInlineSize)
        return;
    // Created empty and without WS_VISIBLE; OnAfterLayout gives it its place and shows it once the
    // button has a rectangle.
    if (!m_wndInplaceGallery.Create(pBar, CRect(0, 0, 0, 0), GetCmdID(false),
                                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, GalleryStyleForNode(pNode)))
        return;
    CWnd* pOwner = pBar->GetOwner();
    m_wndInplaceGallery.SetOwner(pOwner != nullptr ? pOwner : pBar->GetParent());
    // The null popup tells the page's hook that it fills the inline gallery and not one inside a
    // popup.
    OnGalleryInitContent(m_wndInplaceGallery, nullptr);
}

bool CExtRibbonButtonGallery::IsInplaceGalleryShown() const
{
    // On a popup page an existing window is enough: neither the visibility of the parents nor the
    // size value is looked at. Callers that need a width must therefore test the size themselves,
    // as QueryThemeSize does.
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage != nullptr && pPage->IsPopupPage() && m_wndInplaceGallery.GetSafeHwnd() != nullptr)
        return true;
    // Climbs from the button to its outermost parent; one invisible or hidden link hides the
    // gallery. pTop ends on the outermost button, which is the one asked below whether it is a
    // collapsed group.
    const CExtBarButton* pTop = this;
    for (const CExtBarButton* p = this; p != nullptr;
         p = dynamic_cast<const CExtBarButton*>(const_cast<CExtBarButton*>(p)->GetParentButton()))
    {
        if (!p->IsVisible() || (p->GetStyle() & STYLE_HIDDEN) != 0)
            return false;
        pTop = p;
    }
    if (const auto* pGroup = dynamic_cast<const CExtRibbonButtonGroup*>(pTop); pGroup != nullptr && pTop != this)
        if (pGroup->IsCollapsed())
            return false;
    return GetGallerySizeValue() > 2;
}

CSize CExtRibbonButtonGallery::QueryThemeSize(CDC& dc, int nLayoutKind)
{
    const int nSize = GetGallerySizeValue();
    if (nSize > 2 && IsInplaceGalleryShown())
    {
        // Only the 52 is scaled and the 8 is added afterwards. If the theme scales 52 to 78, the
        // height is 86; without a theme it is 60, and the width is the size value as it stands.
        CExtToolControlBar* pBar = GetBar();
        CExtPaintManager* pPM = pBar != nullptr ? pBar->GetPaintManager() : nullptr;
        if (pPM == nullptr)
            return CSize(nSize, kInlineHeight + kInlineExtraHeight);
        return CSize(pPM->UiScale(nSize, 0), pPM->UiScale(kInlineHeight, 1) + kInlineExtraHeight);
    }
    return CExtRibbonButton::QueryThemeSize(dc, nLayoutKind);
}

void CExtRibbonButtonGallery::SetBar(CExtToolControlBar* pBar)
{
    // The base class goes first because the creation reads the bar back through GetBar. A button
    // that has no command id yet leaves the creation to OnAfterLayout.
    CExtRibbonButton::SetBar(pBar);
    if (GetCmdID(false) != 0)
        CreateInplaceGalleryWnd();
}

void CExtRibbonButtonGallery::OnAfterLayout(CDC& dc)
{
    CExtRibbonButton::OnAfterLayout(dc);
    CreateInplaceGalleryWnd();
    if (m_wndInplaceGallery.GetSafeHwnd() == nullptr)
        return;
    // The shown state is worked out anew after each layout, since a changed size value or a
    // collapsed group can switch the form. SW_SHOWNA shows the window without activating it, so a
    // layout does not take the activation from the window the user works in.
    const bool bShown = IsInplaceGalleryShown();
    m_wndInplaceGallery.ShowWindow(bShown ? SW_SHOWNA : SW_HIDE);
    const CRect rc = GetRect();
    m_wndInplaceGallery.MoveWindow(&rc, TRUE);
    if (bShown)
        m_wndInplaceGallery.UpdateToolBoxWnd(true, false);
}

void CExtRibbonButtonGallery::RedrawButton(bool bUpdateNow)
{
    // In the inline form PaintButton draws nothing, so repainting the button's area on the bar
    // would not refresh the gallery; its own window has to be invalidated instead. The handle and
    // visibility tests cover the time before the window is created or shown.
    if (IsInplaceGalleryShown() && m_wndInplaceGallery.GetSafeHwnd() != nullptr &&
        m_wndInplaceGallery.IsWindowVisible())
    {
        m_wndInplaceGallery.Invalidate(TRUE);
        if (bUpdateNow)
            m_wndInplaceGallery.UpdateWindow();
        return;
    }
    CExtRibbonButton::RedrawButton(bUpdateNow);
}

bool CExtRibbonButtonGallery::IsCheckedOrTracked() const
{
    return m_bPopupOpen || CExtRibbonButton::IsCheckedOrTracked();
}

void CExtRibbonButtonGallery::PaintButton(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildFlag)
{
    if (IsInplaceGalleryShown())
        return;
    CExtRibbonButton::PaintButton(dc, bPaintParents, bPaintChildren, bChildFlag);
}

// ---- key tips ------------------------------------------------------------------------------

CPoint CExtRibbonButtonGallery::GetKeyTipPosition()
{
    if (IsInplaceGalleryShown() && m_wndInplaceGallery.GetSafeHwnd() != nullptr &&
        m_wndInplaceGallery.IsWindowVisible())
    {
        // The tip belongs at the part that opens the popup, because that is what the key does. The
        // corner is in the scroll bar's client coordinates and has to be turned into screen ones;
        // without a visible scroll bar the base position serves.
        CExtRibbonGalleryInplaceScrollBar& bar = m_wndInplaceGallery.GetInplaceScrollBarWnd();
        if (bar.GetSafeHwnd() != nullptr && bar.IsWindowVisible())
        {
            CPoint pt = bar.GetPartRect(CExtRibbonGalleryInplaceScrollBar::PART_OPEN_POPUP).BottomRight();
            bar.ClientToScreen(&pt);
            return pt;
        }
    }
    return CExtRibbonButton::GetKeyTipPosition();
}

void CExtRibbonButtonGallery::ActivateByKeyTip()
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    // Key tip mode ends and the page is laid out and painted before the popup opens, because
    // OnTrackPopup takes the popup's position and width from the button's rectangle. The default
    // point asks for a popup over the inline gallery.
    pBar->SetKeyTipMode(false);
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->RecalcLayout();
    pBar->Invalidate();
    pBar->UpdateWindow();
    OnTrackPopup(CPoint(kDefaultPopupPoint, kDefaultPopupPoint), true, false);
}

// ---- the popup -------------------------------------------------------------------------------

UINT CExtRibbonButtonGallery::OnTrackPopup(CPoint point, bool bSelectAny, bool)
{
    // The result is -1 on each path, whether the popup opened or not, so a caller cannot tell
    // success from it.
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode())
        return UINT(-1);
    if (IsDisabled() && !CanTrackMenuWhenDisabled())
        return UINT(-1);
    CExtRibbonNodeGallery* pNode = GetGalleryNode();
    if (pNode == nullptr)
        return UINT(-1);
    // A second request for the button whose menu is already tracked leaves the open popup alone
    // instead of cancelling and reopening it.
    const int nIndex = pBar->IndexOfButton(this);
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetTrackingButtonIndex() == nIndex)
        return UINT(-1);
    // The global tracking flag is put back after the cancel, so that the steps up to the popup see
    // the value from before, whatever the cancel did to it.
    const bool bWasTracking = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar::CancelAllBarsTracking();
    CExtToolControlBar::g_bMenuTracking = bWasTracking;

    CRect rcButton = GetRect();
    const bool bOverInline = point.x == kDefaultPopupPoint && point.y == kDefaultPopupPoint &&
                             GetGallerySizeValue() > 2 && m_wndInplaceGallery.GetSafeHwnd() != nullptr &&
                             m_wndInplaceGallery.IsWindowVisible();
    if (bOverInline)
        point = rcButton.TopLeft();
    pBar->ClientToScreen(&point);
    // A copy is converted to screen coordinates; rcButton stays in the bar's, and its width is
    // used below.
    CRect rcExclude = rcButton;
    pBar->ClientToScreen(&rcExclude);

    DWORD dwFlags = GetTrackPopupFlags() | kDefaultTrackFlags;
    if (bSelectAny)
        dwFlags |= 0x40;
    pBar->SetTrackingButton(nIndex);

    auto* pPopup = new CExtRibbonGalleryPopupMenuWnd(pBar->GetSafeHwnd(), this);
    pPopup->SetSizesFromNode(*pNode);
    CRect rcMargins(0, 0, 0, 0);
    if (CExtPaintManager* pPM = pBar->GetPaintManager())
        pPM->GetPopupMenuBorderMetrics(rcMargins, pPopup);
    // Over the inline gallery the popup moves out by its border so that its content covers the
    // gallery exactly: with borders of 2, a button 200 wide gives a width of 204 starting 2
    // further left. Elsewhere the node's width also gets room for a vertical scroll bar.
    if (bOverInline)
    {
        point.Offset(-rcMargins.left, -rcMargins.top);
        pPopup->m_nControlWidth = rcButton.Width();
    }
    else
        pPopup->m_nControlWidth += ::GetSystemMetrics(SM_CXVSCROLL);
    pPopup->m_nControlWidth += rcMargins.left + rcMargins.right;

    // The raw handle is kept because the bar may be destroyed while the popup is tracked;
    // ::IsWindow can then be asked without touching pBar.
    HWND hWndBar = pBar->GetSafeHwnd();
    if (!pPopup->InitPopupMenu(hWndBar) || !pPopup->BuildFromCommandNode(hWndBar, pNode, true))
    {
        // Up to here the popup belongs to this method, so a failed build deletes it. Once
        // TrackPopupMenu has been called, no path here deletes it. The cancel takes back the
        // tracking button set above.
        delete pPopup;
        CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    pPopup->SetOwnerBarHwnd(hWndBar);
    pPopup->ApplyChildControlSizeLimits();

    CExtToolControlBar::g_pTrackedMenuButton = this;
    // Over the inline gallery nothing is excluded: an empty area at the
    // point keeps the menu from stepping aside around it.
    if (bOverInline)
        rcExclude = CRect(point, point);
    const bool bTracked = pPopup->TrackPopupMenu(dwFlags, point.x, point.y, &rcExclude);
    if (!bTracked)
    {
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        if (::IsWindow(hWndBar))
            CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    // Set a second time, together with the flag and the tracking button, so that the button counts
    // as the tracked one even if showing the popup ended the bars' tracking.
    CExtToolControlBar::g_pTrackedMenuButton = this;
    CExtToolControlBar::g_bMenuTracking = true;
    if (::IsWindow(hWndBar))
    {
        pBar->SetTrackedPopup(pPopup);
        pBar->SetTrackingButton(nIndex);
    }
    return UINT(-1);
}

void CExtRibbonButtonGallery::OnGalleryPopupOpenChange(CExtRibbonGalleryPopupMenuWnd*, bool bOpen)
{
    // The flag changes before the redraw, because IsCheckedOrTracked reads it while the button is
    // drawn.
    m_bPopupOpen = bOpen;
    RedrawButton(false);
    if (!bOpen && IsHover())
        SetHover(false);
}

// ---- forwarding to the page -------------------------------------------------------------

void CExtRibbonButtonGallery::OnGalleryInitContent(CExtRibbonGalleryWnd& wndGallery,
                                                   CExtRibbonGalleryPopupMenuWnd* pPopup)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryInitContent(wndGallery, pPopup, this);
}

void CExtRibbonButtonGallery::OnGalleryItemClick(CExtRibbonGalleryWnd& wndGallery,
                                                 CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pItem)
{
    // The page receives the button along with the gallery, so one hook can serve several galleries
    // on the same page. The hooks below work the same way, and those that report a change pass the
    // old item before the new one.
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryItemClick(wndGallery, pPopup, this, pItem);
}

void CExtRibbonButtonGallery::OnGalleryItemInserted(CExtRibbonGalleryWnd& wndGallery,
                                                    CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pItem)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryItemInserted(wndGallery, pPopup, this, pItem);
}

void CExtRibbonButtonGallery::OnGalleryItemRemoving(CExtRibbonGalleryWnd& wndGallery,
                                                    CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pItem)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryItemRemoving(wndGallery, pPopup, this, pItem);
}

void CExtRibbonButtonGallery::OnGalleryActiveGroupChanged(CExtRibbonGalleryWnd& wndGallery,
                                                          CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pOld,
                                                          GalleryItem* pNew)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryActiveGroupChanged(wndGallery, pPopup, this, pOld, pNew);
}

void CExtRibbonButtonGallery::OnGallerySelectionChanged(CExtRibbonGalleryWnd& wndGallery,
                                                        CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pOld,
                                                        GalleryItem* pNew)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGallerySelectionChanged(wndGallery, pPopup, this, pOld, pNew);
}

void CExtRibbonButtonGallery::OnGalleryHoverChanged(CExtRibbonGalleryWnd& wndGallery,
                                                    CExtRibbonGalleryPopupMenuWnd* pPopup, GalleryItem* pOld,
                                                    GalleryItem* pNew)
{
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->OnRibbonGalleryHoverChanged(wndGallery, pPopup, this, pOld, pNew);
}
