// CExtRibbonPage: the button lists and the metrics and group geometry the
// groups ask of their page.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

// Builds a page's buttons from a node tree and keeps them filed by role, so that layout and
// painting can ask for groups, tabs, right-side or quick-access buttons by index. InstallNodeTree
// drives it: it empties the page, lets the root create its buttons, and each creation that reaches
// InsertButton lands in one of four lists according to the button's class or its node's parent.
// The lists hold bare pointers to buttons the bar keeps, so each removal path must clear them as
// well. The geometry half turns theme answers into rectangles, and during a layout pass it reads
// the caption and area heights from m_passMetrics.
IMPLEMENT_DYNCREATE(CExtRibbonPage, CExtMenuControlBar)

namespace {

// The theme is looked up at each call instead of being kept, so a change of paint manager takes
// effect at the next question.
CExtPaintManager* PageTheme()
{
    return g_PaintManager.GetPM();
}

// Any index outside the list, negative ones included, gives nullptr, so callers may probe without
// checking the count first.
template <class T>
T* ListAt(const std::vector<T*>& list, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(nIndex)] : nullptr;
}

// Compares addresses, so a button of any class can be looked up in a list of groups; -1 means null
// or not filed there.
template <class T>
int ListFind(const std::vector<T*>& list, const CExtBarButton* pButton)
{
    if (pButton == nullptr)
        return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == pButton)
            return static_cast<int>(i);
    return -1;
}

// Tests the style bit alone and needs a valid pointer. The lists hold no null entries, so their
// loops call it unchecked.
bool IsHiddenButton(const CExtBarButton* pButton)
{
    return (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0;
}

} // namespace

CExtRibbonPage::CExtRibbonPage()
{
    // Added to the flags the base class has set, not put in their place.
    m_nBarFlags |= kPageBarFlags;
    // Tab and the arrow keys move across the page's buttons.
    SetKeyboardNavigation(true, true);
    m_bNoFrameRefresh = true;
    // The page's bands fill it from edge to edge.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // A virtual call from a constructor runs this class's version; a derived bar's override is not
    // reached yet.
    ResetLayoutCache();
}

CExtRibbonPage::~CExtRibbonPage()
{
    // The popups first: their pages point back at this page.
    delete m_pCollapsedPopup;
    m_pCollapsedPopup = nullptr;
    delete m_pMinimizedPopup;
    m_pMinimizedPopup = nullptr;
    // The buttons go before the root: they answer GetCmdNode with nodes of that tree, so they must
    // not outlive a tree deleted below.
    RemoveAllButtons();
    if (IsPopupPage())
        delete m_pRoot;
    // On a page that is not a popup the root is just let go; whoever installed it still has it.
    m_pRoot = nullptr;
}

// ---- the node tree -------------------------------------------------------------------

bool CExtRibbonPage::InstallNodeTree(CExtRibbonNode* pRoot)
{
    // The root shown already stays as it is: emptying the lists or the
    // menu contexts first would leave its buttons unfiled.
    if (pRoot != nullptr && pRoot == m_pRoot)
        return true;
    // The old content is taken down completely before the new root is looked at, so null and a
    // refused node both leave an empty page. The measured sizes are dropped too, since they belong
    // to the old buttons.
    m_nLayoutFlags |= LAYOUT_DIRTY;
    DropMeasureCache();
    ResetLayoutCache();
    m_arrGroupButtons.clear();
    m_arrTabButtons.clear();
    RemoveMenuContexts();
    CategoryRemoveAll();
    // Must come before the root is deleted, because the buttons point at its nodes.
    RemoveAllButtons();
    // A popup page owns the copy it shows.
    if (IsPopupPage())
        delete m_pRoot;
    m_pRoot = nullptr;
    if (pRoot == nullptr)
        return true;
    // The old tree is gone by now: a refusal does not bring back what the page showed before.
    if (!pRoot->IsKindOf(RUNTIME_CLASS(CExtRibbonNode)))
        return false;
    // Set before the buttons and categories are made, since RegisterCommandCategories recognises a
    // root group by comparing its parent with m_pRoot.
    m_pRoot = pRoot;
    // The commands live in the profile of the customize bar: the page
    // itself, or the page a popup page acts for.
    CWnd* pCustomizeBar = GetHostWnd();
    // Without a window there is no profile to register in; the tree is installed all the same.
    const HWND hWndProfile = pCustomizeBar != nullptr ? pCustomizeBar->GetSafeHwnd() : nullptr;
    if (hWndProfile != nullptr)
        pRoot->RegisterInWindowProfile(hWndProfile, true, true);
    // The qualified call bypasses virtual dispatch: on a minimized ribbon's popup page the base
    // class creates the buttons, even when the root's class overrides CreateButtons.
    if (IsMinimizedPopupPage())
        pRoot->CExtRibbonNode::CreateButtons(this, nullptr, false);
    else
        pRoot->CreateButtons(this, nullptr, false);
    // A popup page gets no menu context, categories or accelerators of its own; it acts for its
    // owner page, which has them.
    if (!IsPopupPage())
    {
        AddMenuContext(this, "Default", true);
        RegisterCommandCategories(GetCategoriesStartNode(), CString());
        CategoryRemoveDuplicatesAll();
        CategoryMakeAllCommands();
        // Duplicates are removed once more because CategoryMakeAllCommands has run since the first
        // pass.
        CategoryRemoveDuplicatesAll();
        UpdateAccelerators(false);
    }
    m_nLayoutFlags |= LAYOUT_DIRTY;
    ResetLayoutCache();
    // The range comes from the groups just created, and RecalcLayout fits them between its two
    // ends, so it has to be known first.
    RecalcCollapseRange();
    RecalcLayout();
    return true;
}

bool CExtRibbonPage::SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode)
{
    auto* pRibbonNode = dynamic_cast<CExtRibbonNode*>(pNode);
    // A null node is valid and goes on to empty the page with success; a node of another kind
    // empties it too but answers false.
    if (pNode != nullptr && pRibbonNode == nullptr)
    {
        InstallNodeTree(nullptr);
        return false;
    }
    return InstallNodeTree(pRibbonNode);
}

bool CExtRibbonPage::UpdateMenuBar(bool bDoRecalcLayout)
{
    if (m_pRoot == nullptr)
        return CExtMenuControlBar::UpdateMenuBar(bDoRecalcLayout);
    if (IsMdiFrameMode() && GetSafeHwnd() != nullptr)
    {
        // Done before the test, because a change of the MDI buttons is itself a reason to rehook.
        const bool bMdiButtonsChanged = SyncMdiButtons(false);
        // The rehook's refresh lays the whole frame out and repaints the
        // page: the updates the frame's moves and activations post while a
        // dialog opens would make it again and again over the same state.
        if (bMdiButtonsChanged || !m_bMdiRehooked || !(ReadMdiRehookState() == m_lastMdiRehook) ||
            GetHookedChild() != m_lastMdiRehook.hWndChild)
        {
            RehookActiveMdiChild();
            // Read again after the rehook, whose layout may have changed the sizes. Keeping the
            // values from before it would make the next update see a difference and rehook once
            // more.
            m_lastMdiRehook = ReadMdiRehookState();
            m_bMdiRehooked = true;
        }
    }
    if (bDoRecalcLayout && GetSafeHwnd() != nullptr)
        RecalcLayout();
    return true;
}

CExtRibbonPage::MdiRehookState CExtRibbonPage::ReadMdiRehookState()
{
    MdiRehookState state;
    state.hWndChild = GetActiveMdiChild(&state.bMaximized);
    CRect rc;
    GetClientRect(&rc);
    state.sizePage = rc.Size();
    if (CWnd* pParent = GetParent())
    {
        pParent->GetClientRect(&rc);
        state.sizeFrameClient = rc.Size();
    }
    // Asked for the frame's client width, which stays 0 when the page has no parent.
    state.sizeWanted = CalcRibbonSize(state.sizeFrameClient.cx);
    return state;
}

bool CExtRibbonPage::SetButtonsFromIds(const UINT*, int)
{
    // The ids are ignored: buttons come from a tree, so this empties the page and answers true.
    return InstallNodeTree(nullptr);
}

CExtCustomizeCmdTreeNode* CExtRibbonPage::GetCategoriesStartNode()
{
    return m_pRoot;
}

void CExtRibbonPage::RegisterCommandCategories(CExtCustomizeCmdTreeNode* pNode, const CString& sCategory)
{
    if (pNode == nullptr || IsPopupPage())
        return;
    // The category the children inherit; it changes just where a tab page or a root group opens a
    // new one.
    CString sBelow = sCategory;
    const bool bTab = pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeTabPage));
    const bool bRootGroup = pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeGroup)) && pNode->GetParentNode() != nullptr &&
                            pNode->GetParentNode() == m_pRoot;
    const bool bGroupUnderTab = pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeGroup)) &&
                                pNode->GetParentNode() != nullptr &&
                                pNode->GetParentNode()->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeTabPage));
    // A tab page opens a category while none is open, a root group in either case. With the
    // fallback format, a tab captioned "Home" gives "Home Tab", and everything below it is filed
    // there.
    if ((bTab || bRootGroup) && (sCategory.IsEmpty() || bRootGroup))
    {
        CString sCaption = pNode->GetTextInToolbar(nullptr, true);
        if (sCaption.IsEmpty())
            sCaption = pNode->GetTextInMenu(nullptr, true);
        CString sFormat;
        if (!g_ResourceManager->LoadString(sFormat, IDS_EXT_RIBBON_TAB_CATEGORY) || sFormat.IsEmpty())
            sFormat = "%s Tab";
        sBelow.Format(sFormat, static_cast<LPCTSTR>(sCaption));
    }
    else if (!bGroupUnderTab && !sCategory.IsEmpty())
    {
        const UINT nCmdID = pNode->GetCmdID(false);
        LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
        CExtCmdItem* pCmdItem = CExtCmdManager::IsCommandId(nCmdID) && lpszProfile != nullptr
                                    ? g_CmdManager->FindCommand(lpszProfile, nCmdID)
                                    : nullptr;
        // The node is asked whether it agrees to be listed for its command
        // (as a line with a 16 x 16 image); launchers, tab pages and the
        // other structural nodes refuse.
        CString sLine;
        CExtCmdIcon iconLine;
        if (pCmdItem != nullptr && pNode->BuildMenuItemText(nullptr, this, pCmdItem, sLine, &iconLine, 16, 16))
        {
            if (CustomizeCategory* pCategory = CategoryFind(sCategory, true))
            {
                // The category gets a node of its own, built from the command item, so the
                // ribbon's node stays where it is in the tree.
                CExtCustomizeCmdTreeNode* pListed = CreateCmdTreeNode(nCmdID, nCmdID);
                pListed->InitFromCmdItem(pCmdItem);
                pCategory->m_pRoot->InsertNode(this, pListed);
            }
        }
    }
    // Runs for nodes that were not listed as well, so commands nested under structural nodes are
    // still reached.
    for (int i = 0; i < pNode->GetNodeCount(); ++i)
        RegisterCommandCategories(pNode->ElementAt(i), sBelow);
}

// ---- state ---------------------------------------------------------------------------

void CExtRibbonPage::SetExpanded(bool bExpanded, bool bRelayout)
{
    if (bExpanded == IsExpanded())
        return;
    // Cached widths and levels were found for the other state and must not be reused.
    ResetLayoutCache();
    if (bExpanded)
        m_nRibbonState |= STATE_EXPANDED;
    else
        m_nRibbonState &= ~STATE_EXPANDED;
    // Expanding shows just the groups without the hidden style; minimizing passes false for every
    // group.
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
        pGroup->Show(bExpanded && !IsHiddenButton(pGroup));
    if (bRelayout)
        RecalcFrameLayout();
}

void CExtRibbonPage::SetQatbAboveRibbon(bool bAbove, bool bRelayout)
{
    if (bAbove == IsQatbAboveRibbon())
        return;
    if (bAbove)
        m_nRibbonState |= STATE_QATB_ABOVE;
    else
        m_nRibbonState &= ~STATE_QATB_ABOVE;
    // The placement decides whether a strip is reserved at the bottom, and also the group area
    // height of a minimized page, so the old fit no longer holds.
    ResetLayoutCache();
    if (bRelayout)
        RecalcFrameLayout();
}

void CExtRibbonPage::RecalcFrameLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    RecalcLayout();
    // Without a frame, as in a dialog, the parent's control bars are repositioned instead, so the
    // page still gets its new size.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout(TRUE);
    else if (CWnd* pParent = GetParent())
        pParent->RepositionBars(0, 0xFFFF, 0, reposDefault, nullptr, nullptr, TRUE);
    Invalidate(TRUE);
}

// ---- buttons -------------------------------------------------------------------------

bool CExtRibbonPage::InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout)
{
    // Filing follows a successful insertion, so a refused button is in none of the lists.
    if (!CExtMenuControlBar::InsertButton(nIndex, pButton, bRelayout))
        return false;
    if (pButton->GetParentButton() != nullptr)
        return true;
    // Tab buttons are told by their class, before any look at the node; right-side and
    // quick-access buttons are told by the collection that is their node's parent.
    if (pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonTabPage)))
    {
        m_arrTabButtons.push_back(pButton);
        return true;
    }
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
    CExtCustomizeCmdTreeNode* pParentNode = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    if (pParentNode != nullptr && pParentNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection)))
        m_arrRightButtons.push_back(pButton);
    else if (pParentNode != nullptr && pParentNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)))
    {
        if (m_pChevron != nullptr)
        {
            // Inserting before the last entry keeps the chevron at the end: A, chevron becomes A,
            // B, chevron.
            m_arrQatbButtons.insert(m_arrQatbButtons.end() - 1, pButton);
            return true;
        }
        m_arrQatbButtons.push_back(pButton);
        auto* pChevron = new CExtRibbonButtonQuickAccessContentExpand(this);
        // The base class inserts the chevron, so it does not pass through the filing above. It
        // takes position 0 among the bar's buttons but the last place in the quick-access list;
        // the two orders are independent.
        if (!CExtMenuControlBar::InsertButton(0, pChevron, false))
        {
            // The requested button is in, so the answer is still true. m_pChevron stays null, and
            // the next quick-access button tries again.
            delete pChevron;
            return true;
        }
        m_pChevron = pChevron;
        m_arrQatbButtons.push_back(pChevron);
    }
    else if (auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pButton))
        m_arrGroupButtons.push_back(pGroup);
    return true;
}

void CExtRibbonPage::RemoveAllButtons()
{
    m_arrGroupButtons.clear();
    m_arrTabButtons.clear();
    m_arrRightButtons.clear();
    m_arrQatbButtons.clear();
    // Forgetting the chevron lets the next quick-access button make a new one.
    m_pChevron = nullptr;
    CExtMenuControlBar::RemoveAllButtons();
}

bool CExtRibbonPage::RemoveButton(int nIndex, bool bRelayout)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    // Generic because the lists have different element types; a list without the button stays
    // unchanged.
    auto fnForget = [pButton](auto& list) { list.erase(std::remove(list.begin(), list.end(), pButton), list.end()); };
    fnForget(m_arrGroupButtons);
    fnForget(m_arrTabButtons);
    fnForget(m_arrRightButtons);
    fnForget(m_arrQatbButtons);
    if (pButton == m_pChevron)
        m_pChevron = nullptr;
    // The base class is told not to lay out; InvalidateLayout below does that once, after the
    // lists and the bar agree again.
    if (!CExtMenuControlBar::RemoveButton(nIndex, false))
        return false;
    if (bRelayout)
        InvalidateLayout();
    return true;
}

CExtBarButton* CExtRibbonPage::CreateButton(UINT nCmdID, DWORD dwStyle)
{
    // Hands out a new button that is neither inserted nor filed yet; that is left to the caller.
    return new CExtRibbonButton(this, nCmdID, dwStyle);
}

CExtRibbonButtonGroup* CExtRibbonPage::GetGroupButton(int nIndex) const
{
    return ListAt(m_arrGroupButtons, nIndex);
}

int CExtRibbonPage::FindGroupButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrGroupButtons, pButton);
}

CExtBarButton* CExtRibbonPage::GetTabButton(int nIndex) const
{
    return ListAt(m_arrTabButtons, nIndex);
}

int CExtRibbonPage::FindTabButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrTabButtons, pButton);
}

CExtBarButton* CExtRibbonPage::GetRightButton(int nIndex) const
{
    return ListAt(m_arrRightButtons, nIndex);
}

int CExtRibbonPage::FindRightButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrRightButtons, pButton);
}

int CExtRibbonPage::GetQatbButtonCount(bool bVisibleOnly) const
{
    // The chevron counts as a button: for A, a hidden B and the chevron the count is 3, and 2 with
    // bVisibleOnly.
    if (!bVisibleOnly)
        return static_cast<int>(m_arrQatbButtons.size());
    return static_cast<int>(std::count_if(m_arrQatbButtons.begin(), m_arrQatbButtons.end(),
                                          [](const CExtBarButton* p) { return !IsHiddenButton(p); }));
}

CExtBarButton* CExtRibbonPage::GetQatbButton(int nIndex, bool bVisibleOnly) const
{
    if (!bVisibleOnly)
        return ListAt(m_arrQatbButtons, nIndex);
    if (nIndex < 0)
        return nullptr;
    for (CExtBarButton* pButton : m_arrQatbButtons)
    {
        if (IsHiddenButton(pButton))
            continue;
        // Counts down over visible buttons. With A, a hidden B and the chevron, index 1 passes A,
        // skips B and returns the chevron.
        if (nIndex-- == 0)
            return pButton;
    }
    return nullptr;
}

int CExtRibbonPage::FindQatbButton(const CExtBarButton* pButton, bool bVisibleOnly) const
{
    if (pButton == nullptr)
        return -1;
    int nIndex = 0;
    for (CExtBarButton* pItem : m_arrQatbButtons)
    {
        // Hidden buttons do not advance the index, so the result fits GetQatbButton with the same
        // bVisibleOnly. Looking for a hidden button this way gives -1.
        if (bVisibleOnly && IsHiddenButton(pItem))
            continue;
        if (pItem == pButton)
            return nIndex;
        ++nIndex;
    }
    return -1;
}

CObject* CExtRibbonPage::GetGroupAt(int nIndex)
{
    return GetGroupButton(nIndex);
}

// ---- metrics and group geometry ------------------------------------------------------

CRect CExtRibbonPage::GetGroupMargins(CExtBarButton* pButton)
{
    return GetRibbonButtonMargins(pButton);
}

CRect CExtRibbonPage::GetRibbonButtonMargins(CExtBarButton* pButton)
{
    // Starts at zero, so no button means no margins.
    CRect rc(0, 0, 0, 0);
    if (pButton != nullptr)
        pButton->GetOuterMargins(&rc);
    return rc;
}

int CExtRibbonPage::GetGroupGap(CExtBarButton* pGroup, bool bLeading)
{
    if (pGroup == nullptr || pGroup->GetParentButton() != nullptr)
        return 0;
    return PageTheme()->GetRibbonGroupOuterGap(pGroup, bLeading);
}

int CExtRibbonPage::GetGroupAreaHeight(CExtBarButton* pGroup)
{
    if (m_passMetrics.bActive)
    {
        // Within a layout pass every group of the page has the same answer.
        int& nHeight = m_passMetrics.nAreaHeight[pGroup != nullptr ? 1 : 0];
        if (nHeight < 0)
        {
            // Switched off so that the nested call takes the uncached path below; with it on, the
            // call would find the slot still negative and recurse without end. It must be on again
            // before returning, or the rest of the pass would lose its cache and its serial
            // number.
            m_passMetrics.bActive = false;
            nHeight = GetGroupAreaHeight(pGroup);
            m_passMetrics.bActive = true;
        }
        return nHeight;
    }
    if (IsExpanded())
        return PageTheme()->GetRibbonGroupAreaHeight(pGroup);
    if (IsQatbAboveRibbon())
        return PageTheme()->GetRibbonMinimizedPageHeight(this);
    // Minimized with the quick-access bar below: the row of groups takes no height.
    return 0;
}

CRect CExtRibbonPage::GetPageBodyRect()
{
    CRect rc(0, 0, 0, 0);
    if (GetSafeHwnd() == nullptr || !IsExpanded())
        return rc;
    GetClientRect(&rc);
    // With a client height of 120, 24 above the body and a bottom strip of 26, the body runs from
    // 24 to 94.
    rc.top += GetTabRowHeight() + GetCaptionHeight() + GetCaptionBandExtra();
    rc.bottom -= GetBottomQatbHeight();
    // A window shorter than its bands would give a negative height; the body collapses to an empty
    // one at its top edge instead.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

CRect CExtRibbonPage::GetGroupAreaMargins()
{
    CRect rc(0, 0, 0, 0);
    PageTheme()->GetRibbonPagePadding(rc, this);
    return rc;
}

int CExtRibbonPage::GetQatbBelowHeight()
{
    return PageTheme()->GetRibbonQuickAccessBarBelowHeight(this);
}

int CExtRibbonPage::GetQatbBelowAlignment()
{
    return PageTheme()->GetRibbonQuickAccessBarBelowAlignment(this);
}

int CExtRibbonPage::GetBottomQatbHeight()
{
    return IsQatbAboveRibbon() ? 0 : GetQatbBelowHeight();
}

bool CExtRibbonPage::IsGroupCaptionOnTop(CExtBarButton* pGroup)
{
    return PageTheme()->IsRibbonGroupCaptionAtTop(pGroup);
}

int CExtRibbonPage::GetGroupCaptionHeight(CExtBarButton* pGroup)
{
    // Answered before the cache is touched, so the 0 of a nested group is not kept as the height
    // for the others.
    if (pGroup == nullptr || pGroup->GetParentButton() != nullptr)
        return 0;
    if (!m_passMetrics.bActive)
        return PageTheme()->GetRibbonGroupCaptionHeight(pGroup);
    // The first top-level group asked sets the height for all groups of the pass, so the theme
    // must not vary it by group.
    if (m_passMetrics.nCaptionHeight < 0)
        m_passMetrics.nCaptionHeight = PageTheme()->GetRibbonGroupCaptionHeight(pGroup);
    return m_passMetrics.nCaptionHeight;
}

bool CExtRibbonPage::IsGroupCaptionVisible(CExtBarButton* pGroup)
{
    return pGroup != nullptr && pGroup->GetParentButton() == nullptr;
}

CRect CExtRibbonPage::GetGroupCaptionRect(CExtBarButton* pGroup)
{
    // Tests for null itself even though IsGroupCaptionVisible does so too, since an override may
    // not.
    if (pGroup == nullptr || !IsGroupCaptionVisible(pGroup))
        return CRect(0, 0, 0, 0);
    // For a group from 0 to 90 with a caption of 16 at the bottom, the caption is 74 to 90. It
    // spans the group's full width, as the margins are taken from the content alone.
    CRect rc = pGroup->GetRect();
    const int nHeight = GetGroupCaptionHeight(pGroup);
    if (IsGroupCaptionOnTop(pGroup))
        rc.bottom = rc.top + nHeight;
    else
        rc.top = rc.bottom - nHeight;
    return rc;
}

CRect CExtRibbonPage::GetGroupContentRect(CExtBarButton* pGroup)
{
    if (pGroup == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rc = pGroup->GetRect();
    // Removes the same band GetGroupCaptionRect returns, by the same height and side, so caption
    // and content do not overlap. Keep the two methods in step.
    if (IsGroupCaptionVisible(pGroup))
    {
        const int nHeight = GetGroupCaptionHeight(pGroup);
        if (IsGroupCaptionOnTop(pGroup))
            rc.top += nHeight;
        else
            rc.bottom -= nHeight;
    }
    const CRect rcMargins = GetGroupMargins(pGroup);
    rc.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    return rc;
}

void CExtRibbonPage::GetButtonLayoutFlags(CExtBarButton* pButton, bool& bCentre, bool& bSpread)
{
    // The third flag is read and dropped; both variants share one reading of the node.
    bool bCentreInRow = false;
    GetButtonLayoutFlagsEx(pButton, bCentre, bSpread, bCentreInRow);
}

void CExtRibbonPage::GetButtonLayoutFlagsEx(CExtBarButton* pButton, bool& bCentre, bool& bSpread, bool& bCentreInRow)
{
    // Cleared first, so callers get defined values when there is no button or no node.
    bCentre = bSpread = bCentreInRow = false;
    CExtCustomizeCmdTreeNode* pNode = pButton != nullptr ? pButton->GetCmdNode() : nullptr;
    if (pNode == nullptr)
        return;
    const DWORD dwFlags = pNode->GetFlags();
    bCentre = (dwFlags & CExtRibbonNode::FLAG_CENTRE) != 0;
    bSpread = (dwFlags & CExtRibbonNode::FLAG_SPREAD) != 0;
    bCentreInRow = (dwFlags & CExtRibbonNode::FLAG_CENTRE_IN_ROW) != 0;
}

bool CExtRibbonPage::CanWidenGroupToCaption(CExtBarButton* pGroup)
{
    CExtRibbonPage* pOwner = GetRibbonOwnerPage();
    // The owner's method is called in turn, so an override on the ribbon bar also decides for its
    // popups; a page without an owner says yes.
    return pOwner != nullptr ? pOwner->CanWidenGroupToCaption(pGroup) : true;
}

bool CExtRibbonPage::IsGroupTipEnabled(CExtBarButton* pGroup)
{
    if (CExtRibbonPage* pOwner = GetRibbonOwnerPage())
        return pOwner->IsGroupTipEnabled(pGroup);
    const auto* pRibbonGroup = dynamic_cast<const CExtRibbonButtonGroup*>(pGroup);
    // Null or a button that is not a ribbon group gives false.
    return pRibbonGroup != nullptr && pRibbonGroup->IsCaptionClipped();
}

CFont* CExtRibbonPage::GetButtonFont()
{
    // The font stays the theme's: callers must not delete it, nor keep the pointer across a change
    // of theme.
    return &PageTheme()->m_FontRibbonA;
}
