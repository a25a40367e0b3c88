// The tab, dialog-launcher, minimize, chevron and gallery buttons of the
// ribbon.
#include "toolkit/ribbon/ribbon_button_kinds.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/menu_control_bar.h"

// Gives the ribbon's tabs, caption launchers, minimize button and quick-access chevron their own
// sizing, painting and clicks on top of the common ribbon button. Sizes and pixels come from the
// current paint manager, while the selected page and the expanded state are read from the tab
// nodes and the ribbon page at each call, not kept in the buttons. Tab presses, double clicks and
// key tips end in the tab's command, the page's expansion or the bar's page popup. A command may
// destroy the bar, so its window handle is saved first and tested before the bar or page is used
// again.
IMPLEMENT_DYNCREATE(CExtRibbonButtonTabPage, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonButtonDialogLauncher, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonContractExpandButton, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand, CExtRibbonButton)

namespace {

// The chevron's menu: the button's options with these, by keyboard, with
// every item shown at once and without animation.
constexpr UINT kChevronMenuTrackFlags = 0x100900;

// The menu bar's mark that a tab executes its command.
constexpr BYTE kTabExecutionMark = 0x08;

// Fetched at each use and not kept in a button, so that replacing the manager leaves no old
// pointer behind here.
CExtPaintManager* KindsTheme()
{
    return g_PaintManager.GetPM();
}

} // namespace

// ---- tab -----------------------------------------------------------------------------

CExtRibbonButtonTabPage::CExtRibbonButtonTabPage(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    // The first argument holds the bits to add and the second the bits to remove, the reverse of
    // the order in CWnd::ModifyStyle. ModifyState below follows the same order.
    ModifyStyle(0, STYLE_SEPARATOR);
}

CString CExtRibbonButtonTabPage::GetButtonText()
{
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode())
    {
        CString sText = pNode->GetTextInToolbar(nullptr, true);
        if (sText.IsEmpty())
            sText = pNode->GetTextInMenu(nullptr, true);
        if (sText.IsEmpty())
            sText = pNode->GetName();
        if (!sText.IsEmpty())
            return sText;
    }
    // Reached without a node, or when all three of its texts are empty.
    return CExtBarButton::GetButtonText();
}

CSize CExtRibbonButtonTabPage::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    CSize size = CExtBarButton::MeasureButton(dc, nMinCx, nMinCy, bHorizontal);
    // The extra width is added after the bar button's own measurement, so the total is stored
    // again to keep the stored and the returned size equal. If UiScale gives 24, a measured width
    // of 60 becomes 84.
    size.cx += KindsTheme()->UiScale(16, 0);
    SetSize(size);
    return size;
}

bool CExtRibbonButtonTabPage::IsSelectedTab() const
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    if (pNode == nullptr)
        return false;
    auto* pCollection = dynamic_cast<CExtRibbonNodeTabPageCollection*>(pNode->GetParentNode());
    if (pCollection == nullptr)
        return false;
    // The index is checked against both ends before the lookup, so a collection with no selected
    // page (a negative index) gives false. Nodes are compared by address: two tabs with the same
    // text stay distinct.
    const int nSelected = pCollection->GetSelectedPage();
    return nSelected >= 0 && nSelected < pCollection->GetNodeCount() && pCollection->ElementAt(nSelected) == pNode;
}

BYTE CExtRibbonButtonTabPage::GetTabSeparatorAlpha() const
{
    const CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetTabSeparatorAlpha() : 0;
}

CRect CExtRibbonButtonTabPage::GetTabRowBand() const
{
    CExtRibbonPage* pPage = GetRibbonPage();
    CRect rcBand(0, 0, 0, 0);
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr)
        return rcBand;
    pPage->GetClientRect(&rcBand);
    rcBand.bottom -= pPage->GetBottomQatbHeight();
    const int nTabRow = pPage->GetTabRowHeight();
    // The bottom is set from the still unchanged top, and only then is the top moved, so these two
    // lines can't be swapped. With a client top of 0, a caption of 30 and a tab row of 24, the
    // bottom becomes 54 and the top 30. The page may then adjust the band.
    rcBand.bottom = rcBand.top + pPage->GetCaptionHeight() + nTabRow;
    rcBand.top = rcBand.bottom - nTabRow;
    pPage->AdjustTabRowRect(rcBand);
    return rcBand;
}

void CExtRibbonButtonTabPage::PaintButton(CDC& dc, bool, bool bPaintChildren, bool)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage == nullptr)
    {
        CExtRibbonButton::PaintButton(dc);
        return;
    }
    CFont* pFont = pPage->GetButtonFont();
    const bool bSelected = IsSelectedLook();
    const CString sText = GetButtonText();
    // The theme gets the whole row's band as well as this button's rectangle, and further down the
    // tab's index in the page.
    const CRect rcBand = GetTabRowBand();
    KindsTheme()->PaintRibbonTabButton(dc, rcBand, bSelected, GetRect(), static_cast<HFONT>(pFont->GetSafeHandle()),
                                       sText, GetIconPtr(), this, pPage->FindTabButton(this), COLORREF(-1),
                                       COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
    if (bPaintChildren)
        for (int i = 0; i < ChildCount(); ++i)
            ChildGet(i)->PaintButton(dc, false, true, true);
}

void CExtRibbonButtonTabPage::HandleClick(CPoint point, bool bDown)
{
    CExtRibbonPage* pPage = GetRibbonPage();
    // The bar may refuse the click before anything changes, for the press and the release alike.
    if (m_pBar != nullptr && m_pBar->OnButtonClickVeto(this, point, bDown))
        return;
    if (pPage == nullptr)
    {
        CExtRibbonButton::HandleClick(point, bDown);
        return;
    }
    // Saved before the command runs: afterwards the page and this button may be gone, and only the
    // handle can still be tested.
    const HWND hWndBar = pPage->GetSafeHwnd();
    if (!bDown)
    {
        // A click without a point (the keyboard's) opens the page of a
        // minimized ribbon in its popup, the keyboard on its first button.
        auto* pBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar);
        if (pBar != nullptr && pBar->IsMinimizedPopupMode() && IsClickWithoutPoint(point))
            pBar->ShowMinimizedPagePopup(this, true);
        return;
    }
    ExecuteCommand();
    if (hWndBar != nullptr && !::IsWindow(hWndBar))
        return;
    // In popup mode a press leaves a minimized ribbon minimized. Otherwise the press expands it,
    // through the ribbon bar when there is one so that the bar lays itself out again, else on the
    // page directly.
    if (!IsBarInMinimizedPopupMode() && !pPage->IsExpanded())
    {
        if (auto* pBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar))
            pBar->SetExpandedAndRelayout(true);
        else
            pPage->SetExpanded(true, true);
    }
}

bool CExtRibbonButtonTabPage::IsClickWithoutPoint(CPoint point)
{
    return point == CPoint(0, 0) || point == CPoint(-1, -1);
}

// The tests run from the strongest to the weakest: no page or another selected tab, then the shown
// popup host, rule the look out; an expanded ribbon grants it; a minimized one needs the popup
// mode and then either tracking or a visible page popup.
bool CExtRibbonButtonTabPage::IsSelectedLook() const
{
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage == nullptr || !IsSelectedTab())
        return false;
    auto* pBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar);
    if (pBar != nullptr && pBar->IsPopupHostShown())
        return false;
    if (pPage->IsExpanded())
        return true;
    // A minimized ribbon shows its selected tab only with the page popup.
    if (pBar == nullptr || !pBar->IsMinimizedPopupMode())
        return false;
    // The test for a non-negative index keeps two "none" values from matching: with nothing
    // tracked and the button not found in the bar, -1 == -1 would otherwise show the tab as
    // selected.
    if (pBar->GetTrackingButtonIndex() >= 0 && pBar->GetTrackingButtonIndex() == pBar->IndexOfButton(this))
        return true;
    const CExtRibbonPopupMenuWnd* pPopup = pBar->GetMinimizedPopup();
    // GetStyle needs a live window, so the handle is tested first.
    return pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr && (pPopup->GetStyle() & WS_VISIBLE) != 0;
}

void CExtRibbonButtonTabPage::ActivateByKeyTip()
{
    auto* pBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
    {
        CExtRibbonButton::ActivateByKeyTip();
        return;
    }
    // Both ways below can destroy the bar, so each use of it after the page popup or the command
    // is preceded by a test of this handle.
    const HWND hWndBar = pBar->GetSafeHwnd();
    // The characters typed so far led to this tab; they are dropped so that they don't count
    // toward the next tip.
    pBar->GetKeyTipHolder().RemoveAllChars();
    if (pBar->IsMinimizedPopupMode() && !pBar->IsExpanded())
    {
        // The popup's page takes the key tips over; the bar keeps none.
        pBar->ShowMinimizedPagePopup(this, true);
        if (!::IsWindow(hWndBar))
            return;
        pBar->ShowKeyTips(false, true);
        pBar->SetKeyTipMode(false);
        return;
    }
    // On this way the tab is selected first and the tips are shown after it, since the tips to
    // show are those of the newly selected page.
    ExecuteCommand();
    if (!::IsWindow(hWndBar))
        return;
    pBar->GetKeyTipHolder().RemoveAllChars();
    pBar->SetNextKeyTipsTop(false);
    pBar->ShowKeyTips(false, true);
    // The page's tips take the next keys: the bar stays in keyboard
    // tracking on this tab (the page's selection cancelled every bar's
    // tracking, and the key's handler then left key-tip mode, so no button
    // tip was ever shown and no letter reached a command).
    if (::IsWindow(hWndBar) && !pBar->IsKeyboardTrackingMode())
    {
        pBar->SetKeyboardTrackingMode(true);
        pBar->SetKeyboardTrackedIndex(pBar->IndexOfButton(this));
    }
    if (::IsWindow(hWndBar))
        PumpPaintMessages();
}

bool CExtRibbonButtonTabPage::IsBarInMinimizedPopupMode() const
{
    const CExtRibbonBar* pBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar);
    return pBar != nullptr && pBar->IsMinimizedPopupMode();
}

bool CExtRibbonButtonTabPage::OnDoubleClickVeto(CPoint point)
{
    if (m_pBar != nullptr && m_pBar->OnButtonClickVeto(this, point, true))
        return true;
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage == nullptr)
        return true;
    // In popup mode a double click toggles the ribbon both ways. Outside it only an expanded
    // ribbon changes, and expanding is left to the press in HandleClick. The result is true on
    // every path, so the caller's own double click handling doesn't follow.
    if (IsBarInMinimizedPopupMode())
        pPage->SetExpanded(!pPage->IsExpanded(), true);
    else if (pPage->IsExpanded())
        pPage->SetExpanded(false, true);
    return true;
}

bool CExtRibbonButtonTabPage::IsRibbonTabHighlighted()
{
    auto* pMenuBar = dynamic_cast<CExtMenuControlBar*>(m_pBar);
    // The look test comes on top of the tracking test: a tab that the keyboard has reached but
    // whose page isn't shown as selected is not highlighted.
    return pMenuBar != nullptr && pMenuBar->IsKeyboardTrackingMode() &&
           pMenuBar->GetKeyboardTrackedIndex() == pMenuBar->IndexOfButton(this) && IsSelectedLook();
}

void CExtRibbonButtonTabPage::ExecuteCommand()
{
    if (m_pBar == nullptr || m_pBar->OnButtonExecuteVeto(this))
        return;
    auto* pMenuBar = dynamic_cast<CExtMenuControlBar*>(m_pBar);
    if (pMenuBar != nullptr)
        pMenuBar->ModifyState(kTabExecutionMark, 0);
    // The handle tells afterwards whether the bar survived its command. The mark is taken off only
    // if the window still exists or the bar had none to begin with; touching a destroyed bar would
    // use freed memory.
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    CExtRibbonButton::ExecuteCommand();
    if (pMenuBar != nullptr && (hWndBar == nullptr || ::IsWindow(hWndBar)))
        pMenuBar->ModifyState(0, kTabExecutionMark);
}

void CExtRibbonButtonTabPage::OnUpdateCmdUI(CWnd*, bool, int)
{
    // The base class is not called, so no command handler is asked and the state bits are simply
    // cleared at each update.
    ModifyStyle(0, STYLE_CHECKED | STYLE_MENU_TRACKED | STYLE_DISABLED);
}

// ---- dialog launcher -----------------------------------------------------------------

CExtRibbonButtonDialogLauncher::CExtRibbonButtonDialogLauncher(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    ModifyStyle(0, STYLE_SEPARATOR);
}

bool CExtRibbonButtonDialogLauncher::IsVisible() const
{
    CExtRibbonPage* pPage = GetRibbonPage();
    // The theme's methods take a non-const button, hence the cast. A launcher outside a button
    // group skips the caption test and depends on the theme and the base class alone.
    if (pPage == nullptr ||
        !KindsTheme()->IsRibbonDialogLauncherVisible(const_cast<CExtRibbonButtonDialogLauncher*>(this)))
        return false;
    auto* pGroup =
        dynamic_cast<CExtRibbonButtonGroup*>(const_cast<CExtRibbonButtonDialogLauncher*>(this)->GetParentButton());
    if (pGroup != nullptr && !pPage->IsGroupCaptionVisible(pGroup))
        return false;
    return CExtRibbonButton::IsVisible();
}

CSize CExtRibbonButtonDialogLauncher::QueryThemeSize(CDC& dc, int)
{
    CSize size(0, 0);
    // Unlike MeasureButton, this query leaves the stored size alone and gives (0, 0) for a hidden
    // launcher.
    if ((GetStyle() & STYLE_HIDDEN) == 0)
        KindsTheme()->MeasureRibbonDialogLauncher(size, dc, this);
    return size;
}

CSize CExtRibbonButtonDialogLauncher::MeasureButton(CDC& dc, int, int, bool)
{
    CSize size(0, 0);
    KindsTheme()->MeasureRibbonDialogLauncher(size, dc, this);
    SetSize(size);
    return size;
}

void CExtRibbonButtonDialogLauncher::PaintButton(CDC& dc, bool, bool bPaintChildren, bool)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    KindsTheme()->PaintRibbonDialogLauncher(dc, this);
    if (bPaintChildren)
        for (int i = 0; i < ChildCount(); ++i)
            ChildGet(i)->PaintButton(dc, false, true, true);
}

// ---- minimize button -----------------------------------------------------------------

CExtRibbonContractExpandButton::CExtRibbonContractExpandButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    ModifyStyle(0, STYLE_SEPARATOR);
}

CExtCmdIcon* CExtRibbonContractExpandButton::GetIconPtr()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage == nullptr)
        return nullptr;
    // The bitmap is loaded on the first request. A failed load leaves the icon empty, so the next
    // request tries again, and the caller meanwhile gets a pointer to an empty icon, not null.
    if (m_iconExpanded.IsEmpty())
    {
        CExtBitmap bmp;
        if (bmp.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_RIBBON_MINIMIZE), RT_BITMAP, nullptr, true) &&
            bmp.ConvertTo32Bpp())
        {
            bmp.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
            // The upright arrow is stored before the flip, because FlipVertical changes bmp
            // itself.
            m_iconExpanded.m_bmpNormal = bmp;
            if (bmp.FlipVertical())
                m_iconMinimized.m_bmpNormal = bmp;
        }
    }
    return pPage->IsExpanded() ? &m_iconExpanded : &m_iconMinimized;
}

void CExtRibbonContractExpandButton::ExecuteCommand()
{
    // The page is toggled directly, without the base class's command execution, and nothing
    // happens away from a ribbon page.
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->SetExpanded(!pPage->IsExpanded(), true);
}

void CExtRibbonContractExpandButton::OnUpdateCmdUI(CWnd*, bool, int)
{
    ModifyStyle(0, STYLE_DISABLED);
}

// ---- gallery -------------------------------------------------------------------------

// ---- quick-access chevron ------------------------------------------------------------

CExtRibbonButtonQuickAccessContentExpand::CExtRibbonButtonQuickAccessContentExpand(CExtToolControlBar* pBar,
                                                                                   UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    ModifyStyle(0, STYLE_SEPARATOR);
}

CSize CExtRibbonButtonQuickAccessContentExpand::MeasureButton(CDC& dc, int, int, bool)
{
    if (GetRibbonPage() == nullptr || !KindsTheme()->MeasureQuickAccessExpandButton(dc, this))
        return CSize(0, 0);
    return GetSize();
}

void CExtRibbonButtonQuickAccessContentExpand::PaintButton(CDC& dc, bool, bool bPaintChildren, bool)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    // Without a ribbon page the chevron itself isn't drawn, though its children still are.
    if (GetRibbonPage() != nullptr)
        KindsTheme()->PaintQuickAccessExpandButton(dc, this);
    if (bPaintChildren)
        for (int i = 0; i < ChildCount(); ++i)
            ChildGet(i)->PaintButton(dc, false, true, true);
}

void CExtRibbonButtonQuickAccessContentExpand::OnUpdateCmdUI(CWnd*, bool, int)
{
    ModifyStyle(0, STYLE_DISABLED);
}

// Builds the chevron's menu anew at each opening: loads the resource, strips it to the items that
// fit the strip's present placement, then tracks it beside the button. A refusal, a failed load
// and a shown menu all return the same value, so the result tells the caller nothing.
UINT CExtRibbonButtonQuickAccessContentExpand::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    auto* pBar = dynamic_cast<CExtRibbonBar*>(m_pBar);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode() ||
        (IsDisabled() && !CanTrackMenuWhenDisabled()) || !HasDropDown())
        return UINT(-1);
    const HWND hWndBar = pBar->GetSafeHwnd();
    CRect rcButton = GetRect();
    // The popup is placed in screen coordinates, while the button's rectangle and the point are
    // the bar's.
    pBar->ClientToScreen(&rcButton);
    pBar->ClientToScreen(&point);
    CString sTitle;
    // A missing title only costs the menu its caption; the menu still opens.
    if (!g_ResourceManager->LoadString(sTitle, IDS_EXT_RIBBON_QATB_MENU_TITLE))
        sTitle.Empty();
    UINT nFlags = GetTrackPopupFlags() | kChevronMenuTrackFlags;
    if (bSelectAny)
        nFlags |= TPMX_SELECT_ANY;
    if (CExtToolControlBar::g_bMenuTrackingByKeyboard)
        nFlags |= TPMX_NO_HIDE_RARELY;
    if (bNoAnimation)
        nFlags |= TPMX_FORCE_NO_ANIMATION;
    CExtToolControlBar::g_bMenuTracking = false;

    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(hWndBar, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr || !pPopup->LoadMenuResource(hWndBar, IDR_EXT_RIBBON_QATB_MENU))
    {
        // The popup isn't tracked yet, so it is still owned here; deleting null is harmless when
        // the creation failed. Tracking is cancelled on all bars so that none stays in menu mode
        // without a menu.
        delete pPopup;
        CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    if (!sTitle.IsEmpty())
        pPopup->SetRibbonFileCaption(sTitle);
    const bool bAbove = pBar->IsQatbAboveRibbon();
    // The loop has no step of its own: kept items advance i, and after a removal the next item
    // slides into the same index. With the strip above the ribbon the "below" command stays and
    // the "above" command goes.
    for (int i = 0; i < pPopup->ItemGetCount();)
    {
        const UINT nCmdID = pPopup->ItemGetCmdId(i);
        if (nCmdID == ID_EXT_RIBBON_QATB_CUSTOMIZE || nCmdID == ID_EXT_RIBBON_QATB_RESET ||
            (nCmdID == ID_EXT_RIBBON_QATB_BELOW && bAbove) || (nCmdID == ID_EXT_RIBBON_QATB_ABOVE && !bAbove))
        {
            ++i;
            continue;
        }
        if (nCmdID == ID_EXT_RIBBON_MINIMIZE)
        {
            CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(i);
            // Command updates are switched off for this item, or they could overwrite the enabled
            // state and the check mark set here. The mark means that the ribbon is minimized.
            item.SetNoCmdUI(true);
            item.Enable(true);
            item.Check(!pBar->IsExpanded());
            // The item is filled in before this insertion, which may move the list's entries and
            // leave the reference dangling. With i at 3 the separator takes index 3, Minimize
            // moves to 4 and i ends at 5, so neither is visited again and the new separator isn't
            // removed.
            if (i > 0)
                pPopup->ItemInsert(ID_SEPARATOR, i++);
            ++i;
            continue;
        }
        pPopup->ItemRemove(i);
    }
    pPopup->SetCmdReceiverHwnd(hWndBar);
    {
        CClientDC dc(pBar);
        CSize sizeOffset(0, 0);
        KindsTheme()->GetQuickAccessExpandButtonOffset(sizeOffset, dc, this);
        point.Offset(sizeOffset);
        rcButton.OffsetRect(sizeOffset);
    }
    TrackDropDownPopup(pPopup, nFlags, point, rcButton);
    return UINT(-1);
}
