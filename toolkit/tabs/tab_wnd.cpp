// CExtTabWnd: the items, the selection, the groups, the styles, creation and
// the window's messages. Layout, painting and input have files of their own.
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/tabs/tab_messages.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/base/services.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

#include <algorithm>

// Keeps the tabs of a strip in two parallel forms, an array that gives indexes and a doubly linked
// list that the group walks follow, so each insertion or removal must change both. Item styles,
// the selection index and the count of visible items are updated together through ModifyStyle,
// SetSelection and the insert and remove methods. A change ends in UpdateTabWnd, which marks the
// layout stale and, on request, lays out and repaints at once; callers that make several changes
// pass false until the last. Hooks such as OnSelectionChange and OnItemMoving can refuse a change
// before it happens, and the Query calls can replace an item's stored text, icon or style whenever
// it is read.
IMPLEMENT_DYNCREATE(CExtTabWnd, CWnd)

const char CExtTabWnd::g_szClassName[] = "Talvex-TabWindow";
// Both statics are set up once, at the first call. The handle is returned by reference, so an
// assignment through it changes the cursor for later callers too.
HCURSOR& CExtTabWnd::TabWndCursor()
{
    static HCURSOR s_hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    static ExtStartupMark s_mark(7, "tab window cursor");
    return s_hCursor;
}
bool CExtTabWnd::g_bTabWndPopupTips = true;

namespace {

// The id must live in a variable: ON_REGISTERED_MESSAGE stores its address in the message map and
// the id is read from there at dispatch, as it is known only at run time.
const UINT g_nMsgQueryRepositionCalcEffect =
    ::RegisterWindowMessageA(ext_msg_name::kControlBarQueryRepositionCalcEffect);

} // namespace

BEGIN_MESSAGE_MAP(CExtTabWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_SIZEPARENT, &CExtTabWnd::OnSizeParent)
    ON_MESSAGE(WM_SETFONT, &CExtTabWnd::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CExtTabWnd::OnGetFont)
    ON_REGISTERED_MESSAGE(g_nMsgQueryRepositionCalcEffect, &CExtTabWnd::OnQueryRepositionCalcEffect)
END_MESSAGE_MAP()

// ---- TAB_ITEM_INFO ------------------------------------------------------------------------------

CExtTabWnd::TAB_ITEM_INFO::TAB_ITEM_INFO(CExtTabWnd* pWndTab, TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext,
                                         const char* lpszText, const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam,
                                         const char* lpszTooltipText)
    : m_pWndTab(pWndTab), m_dwItemStyle(dwStyle), m_sText(lpszText != nullptr ? lpszText : ""),
      m_sTooltipText(lpszTooltipText != nullptr ? lpszTooltipText : ""), m_lParam(lParam), m_pPrev(pPrev),
      m_pNext(pNext)
{
    // The icon is copied, so the caller may pass a temporary, as InsertItemWithIcon does.
    if (pIcon != nullptr && !pIcon->IsEmpty())
        m_icon = *pIcon;
    // The new item hooks itself between its neighbours here, but it is not in the strip's array
    // yet. AdoptInsertedItem must follow, or the group walks would reach an item that has no
    // index.
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = this;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = this;
}

// Does not unlink the item from its neighbours. RemoveItems mends the links before it deletes;
// RemoveAllItems deletes the whole list, so no link survives to be followed.
CExtTabWnd::TAB_ITEM_INFO::~TAB_ITEM_INFO() {}

// The effective style: the stored bits after the strip's QueryItemStyle has had its say. It is
// asked anew at each read, so the answer can change without a ModifyStyle call, for example when a
// strip derives the disabled bit from a page window.
DWORD CExtTabWnd::TAB_ITEM_INFO::GetItemStyle() const
{
    DWORD dwStyle = m_dwItemStyle;
    if (m_pWndTab != nullptr)
        m_pWndTab->QueryItemStyle(this, dwStyle);
    return dwStyle;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::GetItemStyleEx() const
{
    DWORD dwStyleEx = m_dwItemStyleEx;
    if (m_pWndTab != nullptr)
        m_pWndTab->QueryItemStyleEx(this, dwStyleEx);
    return dwStyleEx;
}

// Changes the stored bits, not the effective ones, and returns the old stored bits. A bit in both
// masks ends up set, because the removal comes first. The strip is told before the change, while
// the item still holds its old style.
DWORD CExtTabWnd::TAB_ITEM_INFO::ModifyStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwItemStyle;
    if (m_pWndTab != nullptr)
        m_pWndTab->OnItemStyleChanging(this, dwOld, dwRemove, dwAdd);
    DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // A selected item is also its group's current one. The reverse does not hold: removing
    // TIS_SELECTED leaves TIS_GROUP_CURRENT, so a group remembers its last selected item until
    // another of its items takes the flag.
    if (dwNew & TIS_SELECTED)
        dwNew |= TIS_GROUP_CURRENT;
    m_dwItemStyle = dwNew;
    // The strip's count moves only when the bit really flips, so hiding a hidden item twice does
    // not count twice. The limits keep it between 0 and the number of items.
    if (m_pWndTab != nullptr && ((dwOld ^ dwNew) & TIS_INVISIBLE) != 0)
    {
        LONG& nVisible = m_pWndTab->m_nVisibleItemCount;
        if ((dwNew & TIS_INVISIBLE) == 0)
            nVisible = std::min<LONG>(nVisible + 1, m_pWndTab->GetItemCount());
        else
            nVisible = std::max<LONG>(nVisible - 1, 0);
    }
    // The group's current item: this one takes the flag from the one other
    // item of the group that had it.
    if (((dwOld ^ dwNew) & TIS_GROUP_CURRENT) != 0 && (dwNew & TIS_GROUP_CURRENT) != 0 &&
        (m_pPrev != nullptr || m_pNext != nullptr))
    {
        // An item that starts a group has nothing of its own group before it, so the backward walk
        // is left out.
        if ((dwNew & TIS_GROUP_START) == 0)
        {
            for (TAB_ITEM_INFO* p = m_pPrev; p != nullptr; p = p->m_pPrev)
            {
                // The flag is tested before the group start, because the starting item still
                // belongs to this group. With A (start, current), B and C, making C current passes
                // B, clears A and stops there.
                if (p->m_dwItemStyle & TIS_GROUP_CURRENT)
                {
                    p->m_dwItemStyle &= ~TIS_GROUP_CURRENT;
                    break;
                }
                if (p->m_dwItemStyle & TIS_GROUP_START)
                    break;
            }
        }
        for (TAB_ITEM_INFO* p = m_pNext; p != nullptr; p = p->m_pNext)
        {
            // Forwards the order is the other way round: a starting item already belongs to the
            // next group, whose current item must keep its flag.
            if (p->m_dwItemStyle & TIS_GROUP_START)
                break;
            if (p->m_dwItemStyle & TIS_GROUP_CURRENT)
            {
                p->m_dwItemStyle &= ~TIS_GROUP_CURRENT;
                break;
            }
        }
    }
    return dwOld;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwItemStyleEx;
    if (m_pWndTab != nullptr)
        m_pWndTab->OnItemStyleExChanging(this, dwOld, dwRemove, dwAdd);
    m_dwItemStyleEx = (dwOld & ~dwRemove) | dwAdd;
    return dwOld;
}

// Returns the former visibility. It goes through ModifyStyle so that the strip's count of visible
// items follows.
bool CExtTabWnd::TAB_ITEM_INFO::SetVisible(bool bShow)
{
    const bool bOld = IsVisible();
    if (bShow)
        ModifyStyle(TIS_INVISIBLE, 0);
    else
        ModifyStyle(0, TIS_INVISIBLE);
    return bOld;
}

// The strip's text wins whenever it is not null, even when it is empty; the item's own text is the
// fallback. The pointer is borrowed, so copy the text before changing or removing the item.
const char* CExtTabWnd::TAB_ITEM_INFO::GetText() const
{
    const char* lpszText = m_pWndTab != nullptr ? m_pWndTab->QueryItemText(this) : nullptr;
    return lpszText != nullptr ? lpszText : static_cast<const char*>(m_sText);
}

// Unlike GetText, an empty answer from the strip also falls back to the item's own tooltip.
const char* CExtTabWnd::TAB_ITEM_INFO::GetTooltipText() const
{
    const char* lpszText = m_pWndTab != nullptr ? m_pWndTab->QueryItemTooltipText(this) : nullptr;
    return lpszText != nullptr && lpszText[0] != '\0' ? lpszText : static_cast<const char*>(m_sTooltipText);
}

CExtCmdIcon* CExtTabWnd::TAB_ITEM_INFO::GetIcon()
{
    CExtCmdIcon* pIcon = m_pWndTab != nullptr ? m_pWndTab->QueryItemIcon(this) : nullptr;
    return pIcon != nullptr ? pIcon : &m_icon;
}

const CExtCmdIcon* CExtTabWnd::TAB_ITEM_INFO::GetIcon() const
{
    return const_cast<TAB_ITEM_INFO*>(this)->GetIcon();
}

// Measures the item's own icon when the strip supplies none or an empty one; GetIcon falls back
// only on null.
CSize CExtTabWnd::TAB_ITEM_INFO::GetIconSize() const
{
    const CExtCmdIcon* pIcon = m_pWndTab != nullptr ? m_pWndTab->QueryItemIcon(this) : nullptr;
    if (pIcon == nullptr || pIcon->IsEmpty())
        pIcon = &m_icon;
    return pIcon->GetSize();
}

int CExtTabWnd::TAB_ITEM_INFO::GetIndex() const
{
    return m_pWndTab != nullptr ? m_pWndTab->IndexOfItem(this) : -1;
}

// Walks back to the nearest item with the group-start mark. Items before the first mark form a
// group too, which begins at the first item of the list, so the result is never null.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::TAB_ITEM_INFO::GetFirstInGroup()
{
    TAB_ITEM_INFO* p = this;
    while (!p->IsGroupStart() && p->m_pPrev != nullptr)
        p = p->m_pPrev;
    return p;
}

// The last item is the one before the next group start, or the end of the list. The test looks at
// the following item, so a group of one returns the item itself.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::TAB_ITEM_INFO::GetLastInGroup()
{
    TAB_ITEM_INFO* p = this;
    while (p->m_pNext != nullptr && !p->m_pNext->IsGroupStart())
        p = p->m_pNext;
    return p;
}

// The point must be in the coordinates of the item rectangles, which do not include the scroll
// position: EnsureVisible subtracts m_nScrollPos from them to get the place on the strip.
bool CExtTabWnd::TAB_ITEM_INFO::HitTest(const POINT& ptContent) const
{
    return IsVisible() && !m_rcItem.IsRectEmpty() && m_rcItem.PtInRect(ptContent);
}

// ---- construction, creation ---------------------------------------------------------------------

CExtTabWnd::CExtTabWnd()
{
    m_rcTabItemsArea.SetRectEmpty();
    m_rcTabNearBorderArea.SetRectEmpty();
    for (CRect* p : {&m_rcBtnBack, &m_rcBtnForward, &m_rcBtnHome, &m_rcBtnEnd, &m_rcBtnHelp, &m_rcBtnClose,
                     &m_rcBtnTabList, &m_rcRecalcLayout, &m_rcLastMovedItemRect})
        p->SetRectEmpty();
    JoinPaintManagerList(true);
}

CExtTabWnd::~CExtTabWnd()
{
    // Leaves the list before the items go, since OnPaintManagerChanged walks them. From here on
    // virtual calls reach this class's versions, not those of a derived strip, whose part is
    // already destroyed.
    LeavePaintManagerList();
    RemoveAllItems();
    m_iconTabItemCloseButton.Empty();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

// A class that is already registered under this name for the module counts as success. A failure
// is not remembered, so the next call tries again.
bool CExtTabWnd::RegisterTabWndClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, g_szClassName, &wc))
    {
        // CS_DBLCLKS makes the second press of a double click arrive as a message of its own,
        // which WindowProc swallows; without it that press would be handled as another click. The
        // redraw styles repaint the whole strip when its size changes.
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = g_hTabWndCursor;
        wc.lpszClassName = g_szClassName;
        if (!::RegisterClassA(&wc))
            return false;
    }
    s_bRegistered = true;
    return true;
}

BOOL CExtTabWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle, DWORD dwTabStyle,
                        CCreateContext* pContext)
{
    if (!RegisterTabWndClass())
        return FALSE;
    // Must be set before the window is made: CWnd::Create runs PreSubclassWindow, which would
    // otherwise take the tab style from the window style and initialise the strip a second time.
    m_bCreatedThroughCreate = true;
    m_dwTabWndStyle = dwTabStyle;
    if (!CWnd::Create(g_szClassName, nullptr, dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID, pContext))
        return FALSE;
    if (!InitTabWnd())
        AfxThrowMemoryException();
    return TRUE;
}

BOOL CExtTabWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterTabWndClass() || !CWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call, so the strip's own class replaces whatever class name the structure
    // held.
    cs.lpszClass = g_szClassName;
    return TRUE;
}

// Serves a strip attached to an existing window, such as a dialog control. Its tab style travels
// in the low 16 bits of the window style; they are moved to m_dwTabWndStyle and cleared in the
// window. With style 0x50000003 the tab style becomes 0x0003 and the window keeps 0x50000000.
void CExtTabWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (m_bCreatedThroughCreate)
        return;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    m_dwTabWndStyle = dwStyle & 0x0000FFFF;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & 0xFFFF0000));
    if (!InitTabWnd())
        AfxThrowMemoryException();
}

bool CExtTabWnd::InitTabWnd()
{
    // The platform tip control is made when a tip first needs it
    // (PlatformTip): most strips show their tips in the shared popup tip,
    // and a hidden strip never shows one.
    EnableToolTips(TRUE);
    m_bDelayRecalcLayout = true;
    return true;
}

// Makes the tip control at the first call and returns the same one afterwards. The answer is null
// without a window, with tooltips disabled or when the control cannot be made, so callers must
// test it.
CToolTipCtrl* CExtTabWnd::PlatformTip()
{
    if (m_hWnd == nullptr || !AreToolTipsEnabled())
        return nullptr;
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
    {
        if (!m_wndToolTip.Create(this))
            return nullptr;
        m_wndToolTip.Activate(TRUE);
    }
    return &m_wndToolTip;
}

// ---- items ----------------------------------------------------------------------------------------

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::InsertItem(const char* lpszText, const CExtCmdIcon* pIcon, DWORD dwItemStyle,
                                                  int nIndex, LPARAM lParam, bool bUpdate)
{
    TAB_ITEM_INFO* pPrev = nullptr;
    TAB_ITEM_INFO* pNext = nullptr;
    nIndex = InsertionPlace(nIndex, pPrev, pNext);
    // The selection bit belongs to the selection index alone.
    TAB_ITEM_INFO* pTii = new TAB_ITEM_INFO(this, pPrev, pNext, lpszText, pIcon, dwItemStyle & ~TIS_SELECTED, lParam);
    return AdoptInsertedItem(pTii, nIndex, bUpdate);
}

// Turns an index below 0 or past the end into an append and finds the neighbours there. With 3
// items, -1 and 7 both give 3, with the last item as the previous one and no next.
int CExtTabWnd::InsertionPlace(int nIndex, TAB_ITEM_INFO*& pPrev, TAB_ITEM_INFO*& pNext) const
{
    const int nCount = GetItemCount();
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    pPrev = nIndex > 0 ? m_arrItems[nIndex - 1] : nullptr;
    pNext = nIndex < nCount ? m_arrItems[nIndex] : nullptr;
    return nIndex;
}

// Second half of an insertion: takes ownership of an item already linked to its neighbours. nIndex
// must be the value InsertionPlace returned, as it is not checked again.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::AdoptInsertedItem(TAB_ITEM_INFO* pTii, int nIndex, bool bUpdate)
{
    m_arrItems.insert(m_arrItems.begin() + nIndex, pTii);
    // The selected item moves up when the new one lands at or before it: with selection 2,
    // inserting at 2 makes it 3. Without a selection the index is -1 and stays so.
    if (m_nSelIndex >= nIndex)
        ++m_nSelIndex;
    if (pTii->IsVisible())
        m_nVisibleItemCount = std::min<LONG>(m_nVisibleItemCount + 1, GetItemCount());
    OnItemInserted(nIndex, pTii);
    UpdateTabWnd(bUpdate);
    return pTii;
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::InsertItemWithIcon(const char* lpszText, HICON hIcon, bool bKeepIcon,
                                                          DWORD dwItemStyle, int nIndex, LPARAM lParam, bool bUpdate)
{
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, bKeepIcon);
    return InsertItem(lpszText, &icon, dwItemStyle, nIndex, lParam, bUpdate);
}

// Removes and deletes up to nCount items from nIndex and returns how many went; 0 for an index
// outside the items. Pointers to the removed items are invalid afterwards.
int CExtTabWnd::RemoveItems(int nIndex, int nCount, bool bUpdate)
{
    const int nItemCount = GetItemCount();
    if (nIndex < 0 || nIndex >= nItemCount)
        return 0;
    if (nIndex == m_nSelIndex)
        SetSelection(-1, false, false);
    if (nCount <= 0)
        return nCount;
    OnItemsRemoving(nIndex, nCount, true);
    // Cut to the items that exist only after the hook has run, as the hook may change the item
    // count. The first notification thus carries the requested count and the second the real one.
    nCount = std::min(nCount, GetItemCount() - nIndex);
    if (nCount <= 0)
        return 0;
    // A selection behind the range moves down with its item: removing 2 items from index 1 turns
    // selection 4 into 2. A selected item deeper inside the range just resets the index to -1 in
    // the loop, without an OnSelectionChange call.
    if (m_nSelIndex >= nIndex + nCount)
        m_nSelIndex -= nCount;
    for (int i = 0; i < nCount; ++i)
    {
        // The index stays the same in each round because the erase shifts the following items down
        // into this place.
        TAB_ITEM_INFO* pTii = m_arrItems[nIndex];
        if (pTii->IsVisible())
            m_nVisibleItemCount = std::max<LONG>(m_nVisibleItemCount - 1, 0);
        if (pTii->IsSelected())
            m_nSelIndex = -1;
        m_arrItems.erase(m_arrItems.begin() + nIndex);
        if (pTii->m_pPrev != nullptr)
            pTii->m_pPrev->m_pNext = pTii->m_pNext;
        if (pTii->m_pNext != nullptr)
            pTii->m_pNext->m_pPrev = pTii->m_pPrev;
        delete pTii;
    }
    OnItemsRemoving(nIndex, nCount, false);
    UpdateTabWnd(bUpdate);
    return nCount;
}

// Marks the layout stale but does not repaint; a caller that keeps the window open must ask for
// the update. An empty strip gets no notifications.
void CExtTabWnd::RemoveAllItems()
{
    if (m_arrItems.empty())
        return;
    OnAllItemsRemoving(true);
    for (TAB_ITEM_INFO* pTii : m_arrItems)
        delete pTii;
    m_arrItems.clear();
    m_bDelayRecalcLayout = true;
    m_nVisibleItemCount = 0;
    m_nSelIndex = -1;
    OnAllItemsRemoving(false);
}

// OnItemMoving may refuse the move. OnItemMoved comes last, when the items are in their new order
// and the layout has been marked stale or redone.
bool CExtTabWnd::MoveItem(int nFrom, int nTo, bool bUpdate)
{
    const int nCount = GetItemCount();
    if (nCount == 0 || nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo > nCount || nTo == nFrom)
        return false;
    if (!OnItemMoving(nFrom, nTo))
        return false;
    DoMoveItem(nFrom, nTo);
    UpdateTabWnd(bUpdate);
    OnItemMoved(nFrom, nTo);
    return true;
}

// The copy is inserted without an update, since MoveItem does a single one at the end.
bool CExtTabWnd::DoMoveItem(int nFrom, int nTo)
{
    return MoveItemThrough(
        nFrom, nTo,
        [this](const TAB_ITEM_INFO*, const char* lpszText, const CExtCmdIcon* pIcon, DWORD dwStyle, int nIndex,
               LPARAM lParam) { return InsertItem(lpszText, pIcon, dwStyle, nIndex, lParam, false); });
}

// A move inserts a copy and removes the original, so the moved tab is a new TAB_ITEM_INFO and
// pointers to the old one become invalid. The inserter receives the source item as well, so that a
// strip with richer items can copy more from it.
bool CExtTabWnd::MoveItemThrough(int nFrom, int nTo, const ItemCopyInserter& insertCopy)
{
    TAB_ITEM_INFO* pSelected = GetSelectedItem();
    const bool bFromSelected = nFrom == m_nSelIndex;
    // The bit is cleared before the style is read, so the copy does not start out selected.
    if (pSelected != nullptr)
        pSelected->ModifyStyle(TIS_SELECTED, 0);
    TAB_ITEM_INFO* pFrom = m_arrItems[nFrom];
    const CString sText = pFrom->GetText();
    const CExtCmdIcon* pIcon = QueryItemIcon(pFrom);
    const CExtCmdIcon icon = pIcon != nullptr ? *pIcon : CExtCmdIcon();
    const DWORD dwStyle = pFrom->GetItemStyle();
    const DWORD dwStyleEx = pFrom->GetItemStyleEx();
    const LPARAM lParam = pFrom->GetData();
    void* pExtra = pFrom->GetExtraData();
    // When moving forwards the original still occupies a place before the target, hence the extra
    // 1. With A B C D, moving 0 to 2 inserts at 3, giving A B C A D; removing index 0 leaves B C A
    // D with A at 2. Moving backwards, the copy pushes the original up by one, so nFrom + 1 is
    // removed.
    TAB_ITEM_INFO* pNew = insertCopy(pFrom, sText, &icon, dwStyle, nFrom < nTo ? nTo + 1 : nTo, lParam);
    pNew->SetExtraData(pExtra);
    // Removing all the bits the copy has and adding the saved ones amounts to an assignment, while
    // OnItemStyleExChanging is still called.
    pNew->ModifyStyleEx(pNew->m_dwItemStyleEx, dwStyleEx);
    if (bFromSelected)
        pNew->ModifyStyle(0, TIS_SELECTED);
    else
        pNew->ModifyStyle(TIS_SELECTED, 0);
    RemoveItems(nFrom < nTo ? nFrom : nFrom + 1, 1, false);
    SetSelection(nTo, false, false);
    return true;
}

// Null for an index outside the items. SetSelection relies on this when there is no old or new
// selection and the index is -1.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::GetItemAt(int nIndex)
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

const CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::GetItemAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

LPARAM CExtTabWnd::GetItemDataAt(int nIndex) const
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    return pTii != nullptr ? pTii->GetData() : 0;
}

bool CExtTabWnd::IsItemEnabled(int nIndex) const
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    return pTii != nullptr && pTii->IsEnabled();
}

int CExtTabWnd::IndexOfItem(const TAB_ITEM_INFO* pTii) const
{
    const auto it = std::find(m_arrItems.begin(), m_arrItems.end(), pTii);
    return it != m_arrItems.end() ? static_cast<int>(it - m_arrItems.begin()) : -1;
}

// Counts afresh from each item's IsVisible instead of reading m_nVisibleItemCount.
int CExtTabWnd::GetVisibleItemCount() const
{
    int nVisible = 0;
    for (const TAB_ITEM_INFO* pTii : m_arrItems)
        if (pTii->IsVisible())
            ++nVisible;
    return nVisible;
}

// Two equal flags, both true or both false, switch the visibility test off. The search starts
// behind nStartAfter, so -1 covers every item, and passing the last result finds the next item
// with the same data.
int CExtTabWnd::FindItemByData(LPARAM lParam, int nStartAfter, bool bIncludeVisible, bool bIncludeInvisible) const
{
    const bool bAll = bIncludeVisible == bIncludeInvisible;
    for (int i = std::max(nStartAfter + 1, 0); i < GetItemCount(); ++i)
    {
        const TAB_ITEM_INFO* pTii = m_arrItems[i];
        if (pTii->GetData() != lParam)
            continue;
        if (bAll || pTii->IsVisible() == bIncludeVisible)
            return i;
    }
    return -1;
}

// Tests the effective styles. One bit of dwAnyOf is enough, no bit of dwNoneOf may be set, and a
// mask of 0 sets no condition.
int CExtTabWnd::FindItemByStyle(DWORD dwAnyOf, DWORD dwNoneOf, int nStartAfter) const
{
    for (int i = std::max(nStartAfter + 1, 0); i < GetItemCount(); ++i)
    {
        const DWORD dwStyle = m_arrItems[i]->GetItemStyle();
        if (dwAnyOf != 0 && (dwStyle & dwAnyOf) == 0)
            continue;
        if (dwNoneOf != 0 && (dwStyle & dwNoneOf) != 0)
            continue;
        return i;
    }
    return -1;
}

// Compares the character after the first '&' of the text without regard to case, so 'f' finds
// "&Files". Hidden and disabled items are passed over, as is a text that ends in its '&'. The
// character '0' never matches.
int CExtTabWnd::FindItemByMnemonic(char chMnemonic, int nStartAfter, bool) const
{
    if (chMnemonic == '0')
        return -1;
    char szChar[2] = {chMnemonic, '\0'};
    ::CharUpperA(szChar);
    const char chUpper = szChar[0];
    if (chUpper == '\0')
        return -1;
    const int nCount = GetItemCount();
    if (nStartAfter >= nCount)
        return -1;
    const auto matches = [&](int i) {
        const TAB_ITEM_INFO* pTii = m_arrItems[i];
        if (!pTii->IsVisible() || !pTii->IsEnabled())
            return false;
        const CString sText = pTii->GetText();
        const int nAmp = sText.Find('&');
        if (nAmp < 0 || nAmp + 1 >= sText.GetLength())
            return false;
        char szNext[2] = {sText[nAmp + 1], '\0'};
        ::CharUpperA(szNext);
        return szNext[0] == chUpper;
    };
    // The search wraps: with 5 items and nStartAfter 2 it tries 3, 4, 0, 1. Item 2 itself is not
    // tried, so repeated calls step through the tabs that share a mnemonic. With -1 the first loop
    // covers all items.
    for (int i = std::max(nStartAfter + 1, 0); i < nCount; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i < nStartAfter; ++i)
        if (matches(i))
            return i;
    return -1;
}

// Without an item at nIndex both indexes become -1 and the two optional pointers are left as they
// were.
bool CExtTabWnd::GetGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst,
                               TAB_ITEM_INFO** ppLast) const
{
    const TAB_ITEM_INFO* pConstTii = GetItemAt(nIndex);
    if (pConstTii == nullptr)
    {
        nFirst = nLast = -1;
        return false;
    }
    TAB_ITEM_INFO* pTii = const_cast<TAB_ITEM_INFO*>(pConstTii);
    TAB_ITEM_INFO* pFirst = pTii->GetFirstInGroup();
    TAB_ITEM_INFO* pLast = pTii->GetLastInGroup();
    nFirst = IndexOfItem(pFirst);
    nLast = IndexOfItem(pLast);
    if (ppFirst != nullptr)
        *ppFirst = pFirst;
    if (ppLast != nullptr)
        *ppLast = pLast;
    return true;
}

// ---- selection ---------------------------------------------------------------------------------------

bool CExtTabWnd::OnSelectionChange(int, int nNewIndex, bool bBefore)
{
    // Only the call before the change can refuse, and only for a disabled item; clearing the
    // selection with -1 passes.
    if (bBefore && nNewIndex >= 0)
    {
        const TAB_ITEM_INFO* pTii = GetItemAt(nNewIndex);
        if (pTii != nullptr && !pTii->IsEnabled())
            return false;
    }
    return true;
}

// Returns the old index when the change went through. After a refusal it returns the index now in
// force, which is the new one if the second OnSelectionChange call answered false; the scrolling
// and the update are then left out.
int CExtTabWnd::SetSelection(int nIndex, bool bEnsureVisible, bool bUpdate)
{
    // An index past the items is refused: it would name no item.
    if (nIndex >= GetItemCount())
        return m_nSelIndex;
    const int nOld = m_nSelIndex;
    if (!OnSelectionChange(nOld, nIndex, true))
        return m_nSelIndex;
    m_nSelIndex = nIndex < 0 ? -1 : nIndex;
    // The old item is cleared before the new one is set. When the same index is selected again
    // both are one item, and the reverse order would leave it unselected.
    if (TAB_ITEM_INFO* pOld = GetItemAt(nOld))
        pOld->ModifyStyle(TIS_SELECTED, 0);
    if (TAB_ITEM_INFO* pNew = GetItemAt(m_nSelIndex))
        pNew->ModifyStyle(0, TIS_SELECTED);
    if (!OnSelectionChange(nOld, m_nSelIndex, false))
        return m_nSelIndex;
    if (bEnsureVisible && m_nSelIndex >= 0 && GetItemCount() > 0)
        EnsureVisible(m_nSelIndex, bUpdate);
    else
        UpdateTabWnd(bUpdate);
    return nOld;
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::GetSelectedItem()
{
    return GetItemAt(m_nSelIndex);
}

bool CExtTabWnd::EnsureVisible(int nIndex, bool bUpdate)
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    if (pTii == nullptr)
    {
        UpdateTabWnd(bUpdate);
        return false;
    }
    // The item rectangles and the scroll range of the current layout.
    if (m_bDelayRecalcLayout)
        RecalcLayout();
    // When the strip does not scroll there is nothing to move, and that counts as success; a
    // missing item, or a hidden one in a scrolling strip, gives false.
    if (!IsScrollable())
    {
        UpdateTabWnd(bUpdate);
        return true;
    }
    if (!pTii->IsVisible())
    {
        UpdateTabWnd(bUpdate);
        return false;
    }
    const bool bHorz = IsHorizontalLayout();
    const CRect& rcItem = pTii->GetItemRect();
    const int nNear = (bHorz ? rcItem.left : rcItem.top) - m_nScrollPos;
    const int nFar = (bHorz ? rcItem.right : rcItem.bottom) - m_nScrollPos;
    const int nLength = ItemsAreaLength();
    // Scrolls just far enough to bring the far edge in, and tolerates an overhang of up to 6. With
    // a length of 200, position 0 and an item from 180 to 260, 260 exceeds 206 and the position
    // becomes 60, if the maximum allows it.
    if (nFar > nLength + 6)
        m_nScrollPos = std::min<LONG>(m_nScrollPos + nFar - nLength, m_nScrollMaxPos);
    if (nNear < 0)
    {
        // Shows 6 more than the item's near edge. At position 100 an item starting at 40 has nNear
        // -60, so the position becomes 34; results below 0 become 0.
        const LONG nPos = m_nScrollPos + nNear - 6;
        m_nScrollPos = nPos >= 0 ? nPos : 0;
    }
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMaxPos);
    UpdateTabWnd(bUpdate);
    return true;
}

// ---- styles ----------------------------------------------------------------------------------------

DWORD CExtTabWnd::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyle;
    m_dwTabWndStyle = (dwOld & ~dwRemove) | dwAdd;
    // Items fitted to the strip start at its beginning, so an earlier scroll offset is dropped.
    if (m_dwTabWndStyle & TWS_FIT_ITEMS)
        m_nScrollPos = 0;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

DWORD CExtTabWnd::ModifyTabStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyleEx;
    m_dwTabWndStyleEx = (dwOld & ~dwRemove) | dwAdd;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

int CExtTabWnd::SetOrientation(int nOrientation, bool bUpdate)
{
    const int nOld = GetOrientation();
    // Only orientation bits are exchanged, whatever else nOrientation holds. The update is held
    // back here so that it runs once, below.
    ModifyTabStyle(TWS_ORIENT_MASK, static_cast<DWORD>(nOrientation) & TWS_ORIENT_MASK, false);
    UpdateTabWnd(bUpdate);
    return nOld;
}

// Always marks the layout stale, so a change made with bUpdate false or on a hidden strip is not
// lost. Otherwise it lays out and paints before returning, which means paint code can run inside
// the caller; the items must be consistent by then.
void CExtTabWnd::UpdateTabWnd(bool bUpdate)
{
    m_bDelayRecalcLayout = true;
    if (!bUpdate || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd))
        return;
    RecalcLayout();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

// ---- what the theme's tab painters ask ---------------------------------------------------------------

int CExtTabWnd::GetTabItemIndex(const void* pItem)
{
    // The pointer is only compared with the array, so one that is not in the strip gives -1.
    return IndexOfItem(static_cast<const TAB_ITEM_INFO*>(pItem));
}

CExtCmdIcon* CExtTabWnd::GetTabItemCloseButtonIcon(int nIndex)
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    return pTii != nullptr ? GetItemCloseButtonIcon(pTii) : nullptr;
}

int CExtTabWnd::GetTabItemCloseButtonState(int nIndex)
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    return pTii != nullptr ? GetItemCloseButtonState(pTii) : 4;
}

RECT CExtTabWnd::GetTabItemCloseButtonRect(int nIndex)
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    return pTii != nullptr ? static_cast<RECT>(pTii->GetCloseButtonRect()) : RECT{0, 0, 0, 0};
}

int CExtTabWnd::GetTabHoverIndex()
{
    const LONG nHit = GetHoverHitCode();
    // Hit codes from 0 up are item indexes; the negative ones stand for something other than an
    // item and are all reported as -1.
    return nHit >= 0 ? static_cast<int>(nHit) : -1;
}

int CExtTabWnd::GetTabPushedIndex()
{
    const LONG nHit = GetPressedHitCode();
    return nHit >= 0 ? static_cast<int>(nHit) : -1;
}

bool CExtTabWnd::IsTabStripLaidOutInFrame()
{
    if (!m_bReflectParentSizing || m_hWnd == nullptr)
        return false;
    // Looks only in the permanent handle map, so a parent window without a lasting framework
    // object gives false.
    return DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr;
}

// ---- the bridge ------------------------------------------------------------------------------------------

void CExtTabWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // The icons are brought up to date whichever manager is passed; only the repaint below depends
    // on it being the one this strip uses. The frame is recalculated as well, not just the client
    // area.
    for (TAB_ITEM_INFO* pTii : m_arrItems)
        if (CExtCmdIcon* pIcon = pTii->GetIcon())
            pIcon->SyncStateImages();
    if (pPM != GetPaintManager() || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- messages ------------------------------------------------------------------------------------------------

LRESULT CExtTabWnd::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is kept. By the WM_SETFONT convention the font remains the sender's, who
    // must keep it alive while the strip uses it.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    UpdateTabWnd(true);
    if (lParam != 0)
        Invalidate();
    return 0;
}

LRESULT CExtTabWnd::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

LRESULT CExtTabWnd::OnQueryRepositionCalcEffect(WPARAM wParam, LPARAM)
{
    if (m_bReflectQueryRepositionCalcEffect)
        CExtServices::Get<CExtTabWndSiteServices>().AnswerRepositionQueryForFrame(wParam);
    return 0;
}

void CExtTabWnd::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    Invalidate();
}

void CExtTabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    Invalidate();
}

BOOL CExtTabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    // In these modes no cursor is set and the base is not called, so the strip leaves the current
    // shape alone.
    if (site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this))
        return FALSE;
    if (g_hTabWndCursor == nullptr)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(g_hTabWndCursor);
    return TRUE;
}

void CExtTabWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    if (bShow)
        UpdateTabWnd(true);
}

// A click on a tab must not activate the strip. When the application's last active popup is not in
// the foreground, focusing the parent brings its top-level window to activation; otherwise the
// focus stays where it is. MA_NOACTIVATE still lets the click itself through.
int CExtTabWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    CWnd* pTop = GetTopLevelParent();
    const HWND hForeground = ::GetForegroundWindow();
    const HWND hLastPopup = pTop != nullptr ? ::GetLastActivePopup(pTop->m_hWnd) : nullptr;
    if (hForeground == nullptr || hForeground != hLastPopup)
    {
        const HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr)
            ::SetFocus(hParent);
    }
    return MA_NOACTIVATE;
}

// The strip never keeps the focus but hands it on to its parent, so keyboard input goes there.
void CExtTabWnd::OnSetFocus(CWnd*)
{
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::SetFocus(hParent);
}

// Sees messages before the message map does. What is answered here reaches neither the map nor the
// default processing; the rest goes to the base at the end.
LRESULT CExtTabWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A content-expansion popup owned by the strip (the floating image of a
    // dragged item) asks the strip to paint the selected item into it.
    if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent))
    {
        const auto* pData = reinterpret_cast<const CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
        if (pData == nullptr || pData->m_pDC == nullptr)
            return 0;
        return PaintSelectedItemContent(*pData->m_pDC, pData->m_rcItem) ? 1 : 0;
    }
    switch (message)
    {
    case WM_CONTEXTMENU:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Swallowed here, because the default processing would pass a context-menu request on to
        // the parent. A derived strip that wants these messages must take them in its own
        // WindowProc before calling this one.
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        // Paints the whole client area into the caller's device context, whatever the print flags
        // in lParam say.
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect rcClient;
        GetClientRect(&rcClient);
        if (pDC != nullptr)
            PaintTabWnd(*pDC, rcClient);
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    {
        const bool bPressed = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        const int nButton = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? MOUSE_LEFT
                            : message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ? MOUSE_RIGHT
                                                                                   : MOUSE_MIDDLE;
        // The casts to short keep the sign: with the mouse captured, a position left of or above
        // the strip is negative, and LOWORD alone would turn -5 into 65531.
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // A click that OnMouseClick does not take continues to the base class.
        if (OnMouseClick(point, bPressed, nButton, static_cast<UINT>(wParam)))
            return 0;
        break;
    }
    case WM_MOUSEMOVE:
    {
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnMouseMove(static_cast<UINT>(wParam), point);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
