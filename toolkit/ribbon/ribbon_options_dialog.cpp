/*
 * Builds the Options dialog from a list of page classes, keeps the page list and the visible page
 * in step, and passes OK or Cancel on to the pages. InitDialogSteps drives the set-up: CreatePages
 * makes a hidden child dialog per class and enters it in the list, the pages are then initialised,
 * and SelectPage picks the one to show. A selection travels from the list's OnSelectionChanged to
 * the dialog's ShowPage, which hides the other pages. The dialog owns the page objects through
 * m_arrOwnedPages; the list holds plain pointers to them.
 */
#include "toolkit/ribbon/ribbon_options_dialog.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_options_page.h"

// ---- the page list ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtRibbonOptionsTabsWnd, CExtRibbonGalleryWnd)

CExtRibbonOptionsTabsWnd::CExtRibbonOptionsTabsWnd() = default;

CExtRibbonOptionsTabsWnd::~CExtRibbonOptionsTabsWnd() = default;

// The root's first child is the group that AddPage creates; it is missing until the first page is
// added and again after RemoveAllItems.
CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtRibbonOptionsTabsWnd::GetPageGroup()
{
    TOOLBOX_ITEM_DATA* pRoot = ItemGetRoot();
    return pRoot != nullptr ? pRoot->m_pFirstChild : nullptr;
}

CExtRibbonOptionsPage* CExtRibbonOptionsTabsWnd::GetItemPage(const TOOLBOX_ITEM_DATA* pItem) const
{
    if (pItem == nullptr || pItem->IsRoot() || pItem->IsGroup())
        return nullptr;
    // Item data: the page's index + 1 (0: no page).
    const DWORD nData = pItem->GetUserData();
    // With three pages, data 3 gives m_arrPages[2], while 0 or 4 gives nullptr, so a number out of
    // range is never used as an index.
    return nData >= 1 && nData <= m_arrPages.size() ? m_arrPages[nData - 1] : nullptr;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtRibbonOptionsTabsWnd::FindPageItem(const CExtRibbonOptionsPage* pPage)
{
    TOOLBOX_ITEM_DATA* pGroup = GetPageGroup();
    if (pPage == nullptr || pGroup == nullptr)
        return nullptr;
    for (TOOLBOX_ITEM_DATA* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext)
        if (GetItemPage(pItem) == pPage)
            return pItem;
    return nullptr;
}

// Counts items from 0 in list order, so the third page gives 2 although its item data is 3.
// AddPage refuses a page for which this is not -1, which keeps duplicates out.
int CExtRibbonOptionsTabsWnd::IndexOfPage(const CExtRibbonOptionsPage* pPage)
{
    TOOLBOX_ITEM_DATA* pGroup = GetPageGroup();
    if (pPage == nullptr || pGroup == nullptr)
        return -1;
    int nIndex = 0;
    for (TOOLBOX_ITEM_DATA* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext, ++nIndex)
        if (GetItemPage(pItem) == pPage)
            return nIndex;
    return -1;
}

// The page's window must exist already: its caption, used as the item's text, is filled while the
// window is created. On failure m_arrPages is left as it was.
bool CExtRibbonOptionsTabsWnd::AddPage(CExtRibbonOptionsPage* pPage, const CExtCmdIcon* pIcon, bool bSelect)
{
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr || IndexOfPage(pPage) >= 0)
        return false;
    const bool bRedraw = GetSafeHwnd() != nullptr;
    TOOLBOX_ITEM_DATA* pGroup = GetPageGroup();
    if (pGroup == nullptr)
    {
        pGroup = ItemInsert(ItemGetRoot(), _T("Gallery group"), nullptr, -1, false);
        if (pGroup == nullptr)
            return false;
        ItemExpand(pGroup, EXPAND_EXPAND, false);
        ItemSelect(pGroup, false);
    }
    const CExtCmdIcon* pItemIcon = pIcon != nullptr && !pIcon->IsEmpty() ? pIcon : nullptr;
    TOOLBOX_ITEM_DATA* pItem = ItemInsert(pGroup, pPage->GetCaption(), pItemIcon, -1, bRedraw);
    if (pItem == nullptr)
        return false;
    m_arrPages.push_back(pPage);
    // The size after the push is the new page's index + 1. Earlier numbers stay valid because
    // pages are appended at the end and cleared all together.
    pItem->SetUserData(static_cast<DWORD>(m_arrPages.size()));
    if (bSelect)
        pItem->ModifyState(CExtToolBoxWnd::ITEM_SELECTED);
    return true;
}

// Calls OnSelectionChanged itself, so that a selection made in code reaches the dialog's ShowPage.
// Returns false, and changes nothing, for a page that is not in the list.
bool CExtRibbonOptionsTabsWnd::SelectPage(CExtRibbonOptionsPage* pPage)
{
    TOOLBOX_ITEM_DATA* pItem = FindPageItem(pPage);
    if (pItem == nullptr)
        return false;
    // The item's siblings lose the mark (the tool box keeps one per group).
    pItem->ModifyState(CExtToolBoxWnd::ITEM_SELECTED);
    OnSelectionChanged(nullptr, pItem);
    return true;
}

// Items and array must go together, since the item data indexes the array; clearing one alone
// would leave numbers that lead to no page or to the wrong one.
void CExtRibbonOptionsTabsWnd::RemoveAllItems()
{
    ItemRemoveAll(false);
    m_arrPages.clear();
}

void CExtRibbonOptionsTabsWnd::OnSelectionChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew)
{
    CExtRibbonGalleryWnd::OnSelectionChanged(pOld, pNew);
    CExtRibbonOptionsPage* pPage = GetItemPage(pNew);
    // GetItemPage gives nullptr when pNew is null, the root or the group; the page on show then
    // stays as it is.
    if (pPage == nullptr || GetSafeHwnd() == nullptr)
        return;
    if (auto* pDialog = dynamic_cast<CExtRibbonOptionsDialog*>(GetParent()))
        pDialog->ShowPage(pPage);
}

void CExtRibbonOptionsTabsWnd::PreSubclassWindow()
{
    CExtRibbonGalleryWnd::PreSubclassWindow();
    RemoveAllItems();
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ModifyToolBoxWndStyle(kPageListStyle, 0, false);
}

LRESULT CExtRibbonOptionsTabsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        RemoveAllItems();
    return CExtRibbonGalleryWnd::WindowProc(message, wParam, lParam);
}

// ---- the dialog ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CExtRibbonOptionsDialog, CExtResizableDialog)

CExtRibbonOptionsDialog::CExtRibbonOptionsDialog(UINT nFirstPageId, CExtRibbonBar* pRibbonBar, CWnd* pParentWnd)
    : m_nFirstPageId(nFirstPageId), m_pRibbonBar(pRibbonBar)
{
    // The base is default-constructed here, so the template and the parent that DoModal uses are
    // set by hand.
    m_lpszTemplateName = MAKEINTRESOURCE(kTemplateId);
    m_pParentWnd = pParentWnd;
}

// A page window that still exists is destroyed while its object is complete, so the page's own
// overrides still see the closing messages; inside a base destructor they would no longer be
// reached.
CExtRibbonOptionsDialog::~CExtRibbonOptionsDialog()
{
    for (CExtRibbonOptionsPage* pPage : m_arrOwnedPages)
    {
        if (pPage->GetSafeHwnd() != nullptr)
            pPage->DestroyWindow();
        delete pPage;
    }
}

void CExtRibbonOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, kPageAreaId, m_wndLabelPageArea);
    DDX_Control(pDX, IDOK, m_wndButtonOK);
    DDX_Control(pDX, IDCANCEL, m_wndButtonCancel);
    DDX_Control(pDX, kPageListId, m_wndPageList);
}

// A failed set-up ends the modal loop with IDCANCEL directly. The dialog's OnCancel does not run,
// so the pages get no cancel call in that case.
BOOL CExtRibbonOptionsDialog::OnInitDialog()
{
    if (InitDialogSteps())
        return TRUE;
    EndDialog(IDCANCEL);
    return FALSE;
}

bool CExtRibbonOptionsDialog::InitDialogSteps()
{
    m_wndPageList.RemoveAllItems();
    // The bar needs a window because its profile and owner icon are looked up from it below. The
    // base call leads to DoDataExchange, which attaches the member controls, so steps that need
    // their windows must come after it.
    if (m_pRibbonBar == nullptr || m_pRibbonBar->GetSafeHwnd() == nullptr ||
        !CExtNCW<CExtResizableDialog>::OnInitDialog())
        return false;
    // The dialog's commands and key maps are those of the bar.
    if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_pRibbonBar->GetSafeHwnd()))
    {
        m_sProfileName = lpszProfile;
        g_CmdManager->BindWindowToProfile(m_sProfileName, m_hWnd);
    }
    CenterButtonsInStrip();
    ApplyOwnerIcon();
    AnchorControlById(kPageListId, 0, 0, 0, 100);
    AnchorControlById(kPageAreaId, 0, 0, 100, 100);
    AnchorControlById(IDOK, 100, 100, -1, -1);
    AnchorControlById(IDCANCEL, 100, 100, -1, -1);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The minimum is 5/6 of the template's width and 7/8 of its height: a 600 x 480 window can
    // shrink to 500 x 420.
    SetMinTrackSize(CSize(::MulDiv(rcWindow.Width(), 5, 6), ::MulDiv(rcWindow.Height(), 7, 8)));
    // The first WM_SIZE would otherwise take the whole initial size as the
    // minimum.
    m_nWaFlags |= WAF_INITIALISED;
    // Must come before CreatePages, which reads m_arrPageClasses.
    m_pRibbonBar->AddOptionsPages(*this);
    // 0 asks for the quick access page; without one the first page shows.
    if (m_nFirstPageId == 0)
        m_nFirstPageId = kQuickAccessPageId;
    CExtRibbonOptionsPage* pFirstPage = nullptr;
    if (!CreatePages(pFirstPage))
        return false;
    // A second pass, after all the pages have been created, so that OnInitPage can count on its
    // sibling pages. One page returning false fails the whole dialog.
    const std::vector<CExtRibbonOptionsPage*> arrPages = GetChildPages();
    for (CExtRibbonOptionsPage* pPage : arrPages)
        if (!pPage->OnInitPage())
            return false;
    CExtRibbonOptionsPage* pSelect = pFirstPage != nullptr ? pFirstPage : (arrPages.empty() ? nullptr : arrPages[0]);
    if (pSelect != nullptr)
        m_wndPageList.SelectPage(pSelect);
    m_wndPageList.UpdateToolBoxWnd(true, true);
    if (pFirstPage != nullptr)
    {
        m_wndLabelPageArea.ShowWindow(SW_HIDE);
        ShowPage(pFirstPage);
    }
    // Centred on its owner, unless a stored placement puts it elsewhere.
    CenterWindow();
    if (!m_sSection.IsEmpty() && !m_sEntry.IsEmpty())
        EnableSaveRestore(m_sSection, m_sEntry, false);
    if ((m_pRibbonBar->GetBarOptions() & CExtRibbonBar::OPTION_DIALOG_MINIMIZE) == 0)
    {
        // GetSystemMenu(FALSE) gives this window's own copy of the menu, so greying the command
        // touches no other window.
        if (CMenu* pSysMenu = GetSystemMenu(FALSE))
            pSysMenu->EnableMenuItem(SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
        // The frame is laid out again, so that its caption loses the box.
        ModifyStyle(WS_MINIMIZEBOX, 0, SWP_FRAMECHANGED);
    }
    return true;
}

// Centres OK vertically between the page area and the lower client edge, then moves Cancel by the
// same distance. With the area ending at 350, a client height of 400 and an OK button 24 high at
// 360, dy = 350 + 13 - 360 = 3, so both move down 3 pixels.
void CExtRibbonOptionsDialog::CenterButtonsInStrip()
{
    CWnd* pOK = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    CWnd* pArea = GetDlgItem(kPageAreaId);
    if (pOK == nullptr || pArea == nullptr)
        return;
    CRect rcClient, rcArea, rcOK;
    GetClientRect(&rcClient);
    pArea->GetWindowRect(&rcArea);
    ScreenToClient(&rcArea);
    pOK->GetWindowRect(&rcOK);
    ScreenToClient(&rcOK);
    const int dy = rcArea.bottom + (rcClient.bottom - rcArea.bottom - rcOK.Height()) / 2 - rcOK.top;
    if (dy == 0)
        return;
    for (CWnd* pButton : {pOK, pCancel})
    {
        if (pButton == nullptr)
            continue;
        CRect rc;
        pButton->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pButton->SetWindowPos(nullptr, rc.left, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CExtRibbonOptionsDialog::ApplyOwnerIcon()
{
    HWND hWndOwner = m_pRibbonBar->GetSafeHwnd();
    // Climbs past child windows, since the bar is normally embedded in a frame and the icon
    // belongs to the first window that is not a child.
    while (hWndOwner != nullptr && (::GetWindowLong(hWndOwner, GWL_STYLE) & WS_CHILD) != 0)
        hWndOwner = ::GetParent(hWndOwner);
    HICON hIcon = nullptr;
    if (hWndOwner != nullptr)
    {
        hIcon = reinterpret_cast<HICON>(::SendMessage(hWndOwner, WM_GETICON, ICON_BIG, 0));
        if (hIcon == nullptr)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWndOwner, GCLP_HICON));
    }
    if (hIcon == nullptr)
        hIcon = ::LoadIcon(nullptr, IDI_WINLOGO);
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
}

// Stops at the first failure and returns false. Pages made so far stay in m_arrOwnedPages, and the
// destructor frees them.
bool CExtRibbonOptionsDialog::CreatePages(CExtRibbonOptionsPage*& pFirstPage)
{
    pFirstPage = nullptr;
    CWnd* pArea = GetDlgItem(kPageAreaId);
    if (pArea == nullptr)
        return false;
    CRect rcArea;
    pArea->GetWindowRect(&rcArea);
    ScreenToClient(&rcArea);
    CWnd* pPrevious = &m_wndPageList;
    for (INT_PTR i = 0; i < m_arrPageClasses.GetSize(); ++i)
    {
        CRuntimeClass* pClass = m_arrPageClasses[i];
        if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CExtRibbonOptionsPage)))
            return false;
        // CreateObject returns nullptr for a class without dynamic creation; the cast then yields
        // nullptr too, and deleting a null pointer does nothing.
        CObject* pObject = pClass->CreateObject();
        auto* pPage = dynamic_cast<CExtRibbonOptionsPage*>(pObject);
        if (pPage == nullptr)
        {
            delete pObject;
            return false;
        }
        // Ownership is taken before Create, so a page whose window cannot be made is still deleted
        // with the dialog.
        m_arrOwnedPages.push_back(pPage);
        const UINT nTemplateId = pPage->GetTemplateId();
        if (!pPage->Create(MAKEINTRESOURCE(nTemplateId), this))
            return false;
        pPage->ShowWindow(SW_HIDE);
        if (!m_wndPageList.AddPage(pPage, nullptr, false))
            return false;
        // The first page is the fallback until one with the wanted id replaces it. If 30525 is
        // wanted and the second page has that id, pFirstPage changes from the first page to the
        // second.
        if (pFirstPage == nullptr || nTemplateId == m_nFirstPageId)
            pFirstPage = pPage;
        // Placing each page behind the previous one makes the z-order follow the class order.
        // GetChildPages and the Tab key walk that order.
        pPage->SetWindowPos(pPrevious, rcArea.left, rcArea.top, rcArea.Width(), rcArea.Height(),
                            SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        if (!AnchorByHwnd(pPage->GetSafeHwnd(), 0, 0, 100, 100))
            return false;
        pPrevious = pPage;
    }
    return true;
}

// Collects the pages from the live child windows in z-order. FromHandlePermanent finds only
// windows with a lasting C++ object, and the cast drops the buttons, the label and the list.
std::vector<CExtRibbonOptionsPage*> CExtRibbonOptionsDialog::GetChildPages()
{
    std::vector<CExtRibbonOptionsPage*> arrPages;
    if (GetSafeHwnd() == nullptr)
        return arrPages;
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        if (auto* pPage = dynamic_cast<CExtRibbonOptionsPage*>(CWnd::FromHandlePermanent(hWnd)))
            arrPages.push_back(pPage);
    return arrPages;
}

// Hides the others before showing the new one, so two pages are never visible together.
void CExtRibbonOptionsDialog::ShowPage(CExtRibbonOptionsPage* pPage)
{
    if (GetSafeHwnd() == nullptr || pPage == nullptr || pPage->GetSafeHwnd() == nullptr)
        return;
    for (CExtRibbonOptionsPage* pOther : GetChildPages())
        if (pOther != pPage)
            pOther->ShowWindow(SW_HIDE);
    pPage->ShowWindow(SW_SHOW);
}

// IsWindowVisible also looks at the parents, so this gives nullptr while the dialog itself is
// hidden.
CExtRibbonOptionsPage* CExtRibbonOptionsDialog::GetShownPage()
{
    for (CExtRibbonOptionsPage* pPage : GetChildPages())
        if (pPage->IsWindowVisible())
            return pPage;
    return nullptr;
}

// The pages apply their changes before the base ends the dialog, while their windows and controls
// can still be read.
void CExtRibbonOptionsDialog::OnOK()
{
    for (CExtRibbonOptionsPage* pPage : GetChildPages())
        pPage->OnApply();
    CExtNCW<CExtResizableDialog>::OnOK();
}

void CExtRibbonOptionsDialog::OnCancel()
{
    for (CExtRibbonOptionsPage* pPage : GetChildPages())
        pPage->OnCancel();
    CExtNCW<CExtResizableDialog>::OnCancel();
}

LRESULT CExtRibbonOptionsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The binding is undone on WM_DESTROY, before the base handles it, while m_hWnd is still
    // valid. The manager is fetched through Alive() and tested, so the step is skipped if none is
    // returned.
    CExtCmdManager* pCmdManager = message == WM_DESTROY ? CExtCmdManager::CExtCmdManagerAutoPtr::Alive() : nullptr;
    if (pCmdManager != nullptr && !m_sProfileName.IsEmpty() && pCmdManager->FindProfileForWindow(m_hWnd) != nullptr)
        pCmdManager->UnbindWindowFromProfile(m_hWnd, false);
    return CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
}
