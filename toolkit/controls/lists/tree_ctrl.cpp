// CExtTreeCtrl: the item records, the selection and focus, the enabled
// state, expansion with notifications, radio groups, icons, fonts and
// navigation in display order.
#include "toolkit/controls/lists/tree_ctrl.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/lists/lists_ids.h"
#include "toolkit/controls/lists/lists_messages.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtTreeCtrl, CTreeCtrl)

UINT CExtTreeCtrl::g_nMsgTreeItemDelayedFocus = ::RegisterWindowMessageA(ext_msg_name::kTreeCtrlItemDelayedFocus);

// ---- combo items of a record ---------------------------------------------------------------------------------

CExtTreeCtrl::COMBOBOXITEMDATA_t* CExtTreeCtrl::TREEITEMINFO_t::GetComboItem(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<INT_PTR>(m_arrComboItems.size()))
        return nullptr;
    return m_arrComboItems[static_cast<size_t>(nIndex)];
}

// The same lookup as GetComboItem, but an index outside the list raises the user exception, so a
// caller that gets a reference has a real entry.
CExtTreeCtrl::COMBOBOXITEMDATA_t& CExtTreeCtrl::TREEITEMINFO_t::ComboItemAt(INT_PTR nIndex) const
{
    COMBOBOXITEMDATA_t* pItem = GetComboItem(nIndex);
    if (pItem == nullptr)
        AfxThrowUserException();
    return *pItem;
}

// The entry is created here and deleted by RemoveComboItems, so a pointer from GetComboItem must
// not be used after its entry is removed. A null text is stored as an empty one.
void CExtTreeCtrl::TREEITEMINFO_t::AddComboItem(LPCTSTR lpszText, DWORD_PTR lParam)
{
    m_arrComboItems.push_back(new COMBOBOXITEMDATA_t(lpszText != nullptr ? lpszText : "", lParam));
}

// Returns how many entries went. A negative count, or one that runs past the end, means up to the
// last entry: with 5 entries, nFirst 3 and nCount 4 remove entries 3 and 4 and return 2. A start
// outside the list removes nothing.
INT_PTR CExtTreeCtrl::TREEITEMINFO_t::RemoveComboItems(INT_PTR nFirst, INT_PTR nCount)
{
    const INT_PTR nSize = static_cast<INT_PTR>(m_arrComboItems.size());
    if (nFirst < 0 || nFirst >= nSize)
        return 0;
    if (nCount < 0 || nFirst + nCount > nSize)
        nCount = nSize - nFirst;
    // The list holds plain pointers, so the objects are deleted before erase drops their slots.
    for (INT_PTR i = nFirst; i < nFirst + nCount; ++i)
        delete m_arrComboItems[static_cast<size_t>(i)];
    m_arrComboItems.erase(m_arrComboItems.begin() + nFirst, m_arrComboItems.begin() + nFirst + nCount);
    return nCount;
}

// ---- construction --------------------------------------------------------------------------------------------

CExtTreeCtrl::CExtTreeCtrl()
{
    m_mapItemInfo.reserve(16);
    LoadHandCursor();
}

CExtTreeCtrl::~CExtTreeCtrl()
{
    m_hWndEditor = nullptr;
    // A null item means the whole tree. The derived part of the object is already gone here, so an
    // override of OnItemInfoDeleting in a derived class is not called for the records still left.
    DeleteItemInfoSubtree(nullptr);
    RemoveAllIcons();
    DeleteFonts();
}

void CExtTreeCtrl::LoadHandCursor()
{
    // The hand cursor is shared: the system frees cursors it loaded.
    m_hCursorHand = nullptr;
    if (g_PaintManager.m_bOsWin2000Plus)
        m_hCursorHand = ::LoadCursor(nullptr, IDC_HAND);
    // Falls back to the toolkit's own cursor resource; when no module has it, the handle stays
    // null.
    if (m_hCursorHand == nullptr)
        if (HINSTANCE hModule =
                g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(IDC_EXT_TREE_HAND)))
            m_hCursorHand = ::LoadCursorA(hModule, MAKEINTRESOURCE(IDC_EXT_TREE_HAND));
}

// ---- records -------------------------------------------------------------------------------------------------

bool CExtTreeCtrl::IsValidItem(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return false;
    // An item with a record passes without the control being asked, so a record must be deleted
    // together with its item, or the dead handle would still count as valid.
    if (m_mapItemInfo.find(hItem) != m_mapItemInfo.end())
        return true;
    // TVI_ROOT is a constant that stands for no real item, so it is turned down before the control
    // is asked.
    if (m_hWnd == nullptr || hItem == TVI_ROOT)
        return false;
    TVITEMA item = {};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    return ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

// Creates records on demand: a valid item without one gets a default record, an invalid handle
// gives null. The const queries IsItemSelected and IsItemEnabled look into the map themselves, so
// they create nothing. The map owns each record through a unique_ptr, so the pointer stays good
// until DeleteItemInfo takes the record out.
CExtTreeCtrl::TREEITEMINFO_t* CExtTreeCtrl::FindItemInfo(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return nullptr;
    auto it = m_mapItemInfo.find(hItem);
    if (it != m_mapItemInfo.end())
        return it->second.get();
    if (!IsValidItem(hItem))
        return nullptr;
    auto& slot = m_mapItemInfo[hItem];
    slot = std::make_unique<TREEITEMINFO_t>();
    return slot.get();
}

// For callers that cannot go on without a record: where FindItemInfo gives null, this raises the
// user exception.
CExtTreeCtrl::TREEITEMINFO_t& CExtTreeCtrl::GetItemInfo(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        AfxThrowUserException();
    return *pInfo;
}

void CExtTreeCtrl::DeleteItemInfo(HTREEITEM hItem)
{
    auto it = m_mapItemInfo.find(hItem);
    if (it != m_mapItemInfo.end())
    {
        // The record leaves the map before the hook runs, so the hook does not find it there any
        // more; pInfo keeps it alive until the hook has returned.
        std::unique_ptr<TREEITEMINFO_t> pInfo = std::move(it->second);
        m_mapItemInfo.erase(it);
        OnItemInfoDeleting(*pInfo);
    }
    // Done for an item without a record too, since the remembered handles may name such an item.
    ForgetItemHandles(hItem);
}

// Clears every member below that names the item, so that no later step works on an item that is
// gone. The hover flags describe the hover item and are reset with it.
void CExtTreeCtrl::ForgetItemHandles(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return;
    if (m_hItemAnchor == hItem)
        m_hItemAnchor = nullptr;
    if (m_hItemInsertMark == hItem)
        m_hItemInsertMark = nullptr;
    if (m_hItemHover == hItem)
    {
        m_hItemHover = nullptr;
        m_dwHoverHitFlags = 0;
    }
    if (m_hItemPressed == hItem)
        m_hItemPressed = nullptr;
    if (m_hItemJustFocused == hItem)
        m_hItemJustFocused = nullptr;
    if (m_hItemRenameTimed == hItem)
        m_hItemRenameTimed = nullptr;
    if (m_hItemEditing == hItem)
        m_hItemEditing = nullptr;
    // The item may be waiting for its closing focus message. Dropping the handle and stopping the
    // timer keeps that message from being sent for a deleted item; the label edit timer is stopped
    // as well.
    if (m_hItemDelayedFocus == hItem)
    {
        m_hItemDelayedFocus = nullptr;
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        {
            ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
            ::KillTimer(m_hWnd, m_nLabelEditTimerID);
        }
    }
}

void CExtTreeCtrl::DeleteAllItemInfos()
{
    // Starts from the first entry each time, because DeleteItemInfo erases it and the hook may
    // change the map, so an iterator could not be carried over.
    while (!m_mapItemInfo.empty())
        DeleteItemInfo(m_mapItemInfo.begin()->first);
    // The loop reached only items with records; handles of items that had none are cleared here.
    m_hItemAnchor = m_hItemInsertMark = m_hItemHover = m_hItemPressed = m_hItemJustFocused = m_hItemRenameTimed =
        nullptr;
    m_hItemEditing = m_hItemDelayedFocus = nullptr;
    m_dwHoverHitFlags = 0;
}

// Drops the record of the item and then those of everything below it. The children are asked from
// the control, so the items must still exist when this is called; without a window only the item's
// own record goes.
void CExtTreeCtrl::DeleteItemInfoSubtree(HTREEITEM hItem)
{
    if (hItem == nullptr || hItem == TVI_ROOT)
    {
        DeleteAllItemInfos();
        return;
    }
    DeleteItemInfo(hItem);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        DeleteItemInfoSubtree(hChild);
}

void CExtTreeCtrl::OnItemInfoDeleting(TREEITEMINFO_t&) {}

// ---- selection and focus -------------------------------------------------------------------------------------

bool CExtTreeCtrl::IsItemSelected(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return false;
    // The selection is the flag in the record and is separate from the control's caret, which
    // GetFocusedItem returns. No record means not selected.
    auto it = m_mapItemInfo.find(hItem);
    return it != m_mapItemInfo.end() && it->second->m_bSelected;
}

void CExtTreeCtrl::InvalidateItemRow(HTREEITEM hItem)
{
    if (hItem == nullptr || m_hWnd == nullptr)
        return;
    CRect rcRow;
    if (!GetItemPartRects(hItem, &rcRow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) ||
        rcRow.IsRectEmpty())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // A row is invalidated when its top or bottom edge lies in the client area, so rows scrolled
    // out of view cause no painting.
    const bool bTopIn = rcRow.top >= rcClient.top && rcRow.top <= rcClient.bottom;
    const bool bBottomIn = rcRow.bottom >= rcClient.top && rcRow.bottom <= rcClient.bottom;
    if (bTopIn || bBottomIn)
        InvalidateRect(&rcRow, FALSE);
}

void CExtTreeCtrl::SelectItem(HTREEITEM hItem, bool bSelect, bool bToggle)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return;
    const bool bWasSelected = pInfo->m_bSelected;
    // Toggling matters only together with bSelect: it then unselects a selected item and selects
    // an unselected one. With bSelect false the item ends unselected, whatever bToggle says.
    pInfo->m_bSelected = (bSelect && bToggle && bWasSelected) ? false : bSelect;
    const bool bHasWindow = m_hWnd != nullptr && ::IsWindow(m_hWnd);
    std::vector<HTREEITEM> repaint;
    if (pInfo->m_bSelected && !IsMultipleSelection())
    {
        // Single selection: the other selected items are found among the
        // records (an item without a record is not selected), collapsed
        // branches included.
        for (auto& entry : m_mapItemInfo)
            if (entry.first != hItem && entry.second->m_bSelected)
            {
                entry.second->m_bSelected = false;
                if (bHasWindow)
                    repaint.push_back(entry.first);
            }
    }
    // The flags are already changed by now; without a visible window only the painting is left
    // out.
    if (!bHasWindow || !IsWindowVisible())
        return;
    if (pInfo->m_bSelected != bWasSelected)
        repaint.push_back(hItem);
    // The changed rows are painted at once; a call that changed nothing
    // paints nothing (a click selects its item twice, before and after the
    // caret moves).
    if (repaint.empty())
        return;
    for (HTREEITEM h : repaint)
        InvalidateItemRow(h);
    UpdateWindow();
}

// Applies SelectItem to the items between the two ends in display order, both ends included,
// whichever end is given first. With bExpandedOnly, items inside collapsed branches are passed
// over.
void CExtTreeCtrl::SelectRange(HTREEITEM hFirst, HTREEITEM hLast, bool bSelect, bool bExpandedOnly,
                               bool bIncludeDisabled, bool bToggle)
{
    if (hFirst == nullptr || hLast == nullptr)
        return;
    if (hFirst == hLast)
    {
        SelectItem(hFirst, bSelect, bToggle);
        return;
    }
    HTREEITEM hStart = hFirst, hEnd = hLast;
    // IsItemBefore answers true here when hFirst is met on the way back from hLast. Otherwise the
    // ends are exchanged, because the loop below only walks forward and has to reach hEnd to stop
    // there.
    if (!IsItemBefore(hLast, hFirst, bExpandedOnly))
        std::swap(hStart, hEnd);
    // The walk includes disabled items, so that it meets hEnd even when that item is disabled;
    // whether they are changed is decided inside the loop.
    for (HTREEITEM h = hStart; h != nullptr; h = GetNextItemEx(h, bExpandedOnly, true))
    {
        if (bIncludeDisabled || IsItemEffectivelyEnabled(h))
        {
            // The anchor is selected outright, so a toggling range leaves it selected even if it
            // was selected before.
            if (bToggle && bSelect && h == m_hItemAnchor)
                SelectItem(h, true, false);
            else
                SelectItem(h, bSelect, bToggle);
        }
        if (h == hEnd)
            break;
    }
}

// Gathers the selected items below hStart, or of the whole tree when it is null; hStart itself is
// not tested. Adding at the head instead of the tail gives the reverse of display order.
void CExtTreeCtrl::CollectItems(std::list<HTREEITEM>& items, HTREEITEM hStart, bool bRecursive, bool bIntoSelected,
                                bool bAddTail) const
{
    items.clear();
    if (m_hWnd == nullptr)
        return;
    struct Walker
    {
        const CExtTreeCtrl& tree;
        std::list<HTREEITEM>& out;
        bool bRecursive, bIntoSelected, bAddTail;
        void Walk(HTREEITEM hParent)
        {
            for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
            {
                const bool bSelected = tree.IsItemSelected(h);
                if (bSelected)
                {
                    if (bAddTail)
                        out.push_back(h);
                    else
                        out.push_front(h);
                }
                // Without bIntoSelected the walk does not enter a selected item, so a selected
                // branch is given by its top item alone: with A and its child B both selected,
                // only A is listed.
                if (bRecursive && (!bSelected || bIntoSelected))
                    Walk(h);
            }
        }
    } walker{*this, items, bRecursive, bIntoSelected, bAddTail};
    walker.Walk(hStart == nullptr ? TVI_ROOT : hStart);
}

HTREEITEM CExtTreeCtrl::GetFocusedItem() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HTREEITEM hItem = GetSelectedItem();
    return (hItem == nullptr || IsValidItem(hItem)) ? hItem : nullptr;
}

HTREEITEM CExtTreeCtrl::SetFocusedItem(HTREEITEM hItem, bool bSelect, bool bUnselectOthers, bool bClick)
{
    return FocusItemFrom(GetSelectedItem(), hItem, bSelect, bUnselectOthers, bClick);
}

// The caller passes the old caret item because the control may have moved its caret already. That
// old item is also the return value, and comparing it with hItem decides whether the focus counts
// as changed.
HTREEITEM CExtTreeCtrl::FocusItemFrom(HTREEITEM hOld, HTREEITEM hItem, bool bSelect, bool bUnselectOthers, bool bClick)
{
    if (hItem == nullptr)
        return hOld;
    bool bUnselected = false;
    // The flags are cleared directly and not through SelectItem, because the whole window is
    // invalidated once further down.
    if (bUnselectOthers)
        for (auto& entry : m_mapItemInfo)
            if (entry.first != hItem && entry.second->m_bSelected)
            {
                entry.second->m_bSelected = false;
                bUnselected = true;
            }
    if (bSelect)
        SelectItem(hItem, true, false);
    const bool bCaretChanged = hOld != hItem;
    if (bCaretChanged)
    {
        if (GetSelectedItem() != hItem)
            Select(hItem, TVGN_CARET);
        // Moving the caret sends notifications whose handlers may change the selection, so the
        // item is selected once more.
        if (bSelect)
            SelectItem(hItem, true, false);
    }
    if (bCaretChanged || bSelect || bUnselected)
    {
        Invalidate(FALSE);
        if (bCaretChanged)
            NotifyDelayedFocus(hItem, true, bClick);
    }
    // For a tree with the single-expand style, a click that moved the caret expands the item here,
    // through ExpandItemNotify so that the parent is asked first.
    if (bClick && bCaretChanged && (GetStyle() & TVS_SINGLEEXPAND) != 0 && !IsItemExpanded(hItem))
        ExpandItemNotify(hItem, TVE_EXPAND);
    return hOld;
}

// The focus is reported in two steps. A start remembers the item, sets the timer and tells the
// parent at once; the closing call forgets the item and sends 0. The timer is stopped first in
// both cases, so when the focus moves on quickly only the last item is still waiting.
void CExtTreeCtrl::NotifyDelayedFocus(HTREEITEM hItem, bool bStart, bool bClick)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    const HWND hParent = ::GetParent(m_hWnd);
    ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
    if (bStart)
    {
        m_hItemDelayedFocus = hItem;
        ::SetTimer(m_hWnd, m_nDelayedFocusTimerID, m_nDelayedFocusDelay, nullptr);
        if (hParent != nullptr)
            ::SendMessageA(hParent, g_nMsgTreeItemDelayedFocus, reinterpret_cast<WPARAM>(this), bClick ? 3 : 1);
    }
    else
    {
        m_hItemDelayedFocus = nullptr;
        if (hParent != nullptr)
            ::SendMessageA(hParent, g_nMsgTreeItemDelayedFocus, reinterpret_cast<WPARAM>(this), 0);
    }
}

// Ends a pending wait now. The parent gets the closing message only if the focus is still on the
// item waited for; otherwise the wait is dropped silently.
void CExtTreeCtrl::SettleDelayedFocus()
{
    const HTREEITEM hItem = m_hItemDelayedFocus;
    if (hItem == nullptr || m_hWnd == nullptr)
        return;
    ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
    // Cleared before the parent is told, so a call made from its handler finds nothing pending and
    // sends no second message.
    m_hItemDelayedFocus = nullptr;
    if (hItem == GetFocusedItem())
        NotifyDelayedFocus(hItem, false, false);
}

// Lists the top-level ancestor first and the focused item last, the order DeepestValidItemInPath
// expects. The path is empty when nothing has the focus.
void CExtTreeCtrl::GetFocusedItemPath(std::list<HTREEITEM>& path) const
{
    path.clear();
    for (HTREEITEM h = GetFocusedItem(); h != nullptr; h = GetParentItem(h))
        path.push_front(h);
}

HTREEITEM CExtTreeCtrl::DeepestValidItemInPath(const std::list<HTREEITEM>& path) const
{
    HTREEITEM hLast = nullptr;
    // Stops at the first item that is gone, since the items under it went with it. For the path A,
    // B, C with B deleted the answer is A; it is null when A is gone too.
    for (HTREEITEM h : path)
    {
        if (h == nullptr || !IsValidItem(h))
            break;
        hLast = h;
    }
    return hLast;
}

// ---- enabled state, expansion, checks ------------------------------------------------------------------------

bool CExtTreeCtrl::IsItemEnabled(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return false;
    // Items count as enabled until a record says otherwise, so no record is needed for the usual
    // case.
    auto it = m_mapItemInfo.find(hItem);
    return it == m_mapItemInfo.end() || !it->second->m_bDisabled;
}

bool CExtTreeCtrl::IsItemEffectivelyEnabled(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return false;
    if ((m_dwTreeStyle & TreeStyleInheritDisabled) == 0)
        return IsItemEnabled(hItem);
    // With inherited disabling, one disabled item on the way from this item up to the top level is
    // enough to disable it.
    for (HTREEITEM h = hItem; h != nullptr; h = GetParentItem(h))
        if (!IsItemEnabled(h))
            return false;
    return true;
}

bool CExtTreeCtrl::IsItemExpanded(HTREEITEM hItem) const
{
    if (hItem == nullptr || m_hWnd == nullptr)
        return false;
    return (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The notification's text pointer leads into strText, so the caller must keep that string alive
// and unchanged while it uses the item, as SendItemNotify does until the send has returned.
void CExtTreeCtrl::FillNotifyItem(HTREEITEM hItem, UINT nMask, TVITEMA& item, CString& strText) const
{
    item = {};
    item.mask = nMask;
    item.hItem = hItem;
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    strText = GetItemText(hItem);
    // The text flag is set only after the query, which would otherwise need a buffer of its own.
    item.mask |= TVIF_TEXT;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    item.cchTextMax = strText.GetLength();
}

// Returns the parent's answer, or 0 without a parent. The header must be the first member of the
// full notification structure, because the parent gets its address and reads the rest from there.
LRESULT CExtTreeCtrl::SendTreeNotify(NMHDR& hdr, UINT nCode) const
{
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    hdr.code = nCode;
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return 0;
    return ::SendMessageA(hParent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

LRESULT CExtTreeCtrl::SendItemNotify(UINT nCode, HTREEITEM hItem, UINT nAction, POINT ptDrag, UINT nMask) const
{
    NMTREEVIEWA nm = {};
    CString strText;
    FillNotifyItem(hItem, nMask, nm.itemOld, strText);
    nm.itemNew = nm.itemOld;
    nm.action = nAction;
    nm.ptDrag = ptDrag;
    return SendTreeNotify(nm.hdr, nCode);
}

// Asks the parent, expands, then reports. The result is true also when the parent refuses with a
// nonzero answer, so true does not prove that the branch changed; false means there was no window
// or item, or the control could not do it.
bool CExtTreeCtrl::ExpandItemNotify(HTREEITEM hItem, UINT nCode)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    if (hItem == TVI_ROOT)
        hItem = GetRootItem();
    if (hItem == nullptr)
        return false;
    constexpr UINT kMask = TVIF_CHILDREN | TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    POINT pt = {0, 0};
    if (!::GetCursorPos(&pt))
        pt = {0, 0};
    if (SendItemNotify(TVN_ITEMEXPANDINGA, hItem, nCode, pt, kMask) != 0)
        return true;
    if (!Expand(hItem, nCode))
        return false;
    // The cursor may have moved while the parent handled the first notification, so its position
    // is read again.
    if (!::GetCursorPos(&pt))
        pt = {0, 0};
    SendItemNotify(TVN_ITEMEXPANDEDA, hItem, nCode, pt, kMask);
    return true;
}

void CExtTreeCtrl::CheckRadioItem(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr || pInfo->m_eCheckType != CheckRadio)
        return;
    pInfo->m_nCheck = 1;
    UncheckRadioSiblings(hItem, pInfo->m_strRadioGroup);
}

void CExtTreeCtrl::UncheckRadioSiblings(HTREEITEM hItem, const CString& strGroup)
{
    // The run of siblings with the same group name on either side; only the
    // radio buttons of the run are cleared, check boxes keep their state.
    for (UINT nCode : {UINT(TVGN_NEXT), UINT(TVGN_PREVIOUS)})
        for (HTREEITEM h = GetNextItem(hItem, nCode); h != nullptr; h = GetNextItem(h, nCode))
        {
            // The run ends at the first sibling with another group name, compared with regard to
            // case. With the names a, a, b, a, checking the first clears the second and never
            // reaches the fourth. Looking at a sibling may create its record.
            TREEITEMINFO_t* pInfo = FindItemInfo(h);
            if (pInfo == nullptr || std::strcmp(pInfo->m_strRadioGroup, strGroup) != 0)
                break;
            if (pInfo->m_eCheckType == CheckRadio)
                pInfo->m_nCheck = 0;
        }
}

// A check box flips between 0 and 1, a three-state box goes 0, 1, 2 and back to 0, and a value
// outside these ranges stays as it is. Radio buttons do not react here; CheckRadioItem sets them,
// since their neighbours must be cleared too.
void CExtTreeCtrl::ToggleCheck(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return;
    if (pInfo->m_eCheckType == CheckBox)
    {
        if (pInfo->m_nCheck == 0 || pInfo->m_nCheck == 1)
            pInfo->m_nCheck ^= 1;
    }
    else if (pInfo->m_eCheckType == CheckTriState)
    {
        if (pInfo->m_nCheck >= 0 && pInfo->m_nCheck <= 2)
            pInfo->m_nCheck = (pInfo->m_nCheck + 1) % 3;
    }
}

// ---- icons ---------------------------------------------------------------------------------------------------

INT_PTR CExtTreeCtrl::GetIconCount()
{
    // OnIconsQuery runs before the list is read, here and in InsertIcon, RemoveIcons and GetIcon,
    // so sizes and indices are checked against the list as that call leaves it.
    OnIconsQuery();
    return static_cast<INT_PTR>(m_arrIcons.size());
}

void CExtTreeCtrl::InsertIcon(const CExtCmdIcon& icon, INT_PTR nIndex)
{
    OnIconsQuery();
    // An index equal to the count appends; a negative or larger one raises the user exception. The
    // list then owns its own copy of the icon.
    if (nIndex < 0 || nIndex > static_cast<INT_PTR>(m_arrIcons.size()))
        AfxThrowUserException();
    m_arrIcons.insert(m_arrIcons.begin() + nIndex, new CExtCmdIcon(icon));
}

// Unlike in RemoveComboItems, a negative count removes nothing. A count that is too large is cut
// at the end: with 4 icons, nIndex 2 and nCount 5 remove two.
void CExtTreeCtrl::RemoveIcons(INT_PTR nIndex, INT_PTR nCount)
{
    OnIconsQuery();
    const INT_PTR nSize = static_cast<INT_PTR>(m_arrIcons.size());
    if (nIndex < 0 || nCount <= 0 || nIndex >= nSize)
        return;
    nCount = std::min(nCount, nSize - nIndex);
    for (INT_PTR i = nIndex; i < nIndex + nCount; ++i)
        delete m_arrIcons[static_cast<size_t>(i)];
    m_arrIcons.erase(m_arrIcons.begin() + nIndex, m_arrIcons.begin() + nIndex + nCount);
}

// The list holds pointers, so the reference survives later insertions and ends only when this icon
// is removed.
CExtCmdIcon& CExtTreeCtrl::GetIcon(INT_PTR nIndex)
{
    OnIconsQuery();
    if (nIndex < 0 || nIndex >= static_cast<INT_PTR>(m_arrIcons.size()))
        AfxThrowUserException();
    return *m_arrIcons[static_cast<size_t>(nIndex)];
}

CExtCmdIcon* CExtTreeCtrl::GetItemIcon(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return nullptr;
    const int nIndex = IsItemExpanded(hItem) ? pInfo->m_nIconIndexExpanded : pInfo->m_nIconIndex;
    // GetIconCount also runs OnIconsQuery, so this check must come before the list is indexed. An
    // index out of range and an empty icon both give null, which means no icon to draw.
    if (nIndex < 0 || nIndex >= GetIconCount())
        return nullptr;
    CExtCmdIcon* pIcon = m_arrIcons[static_cast<size_t>(nIndex)];
    return pIcon->IsEmpty() ? nullptr : pIcon;
}

// ---- fonts ---------------------------------------------------------------------------------------------------

void CExtTreeCtrl::DeleteFonts()
{
    // Each slot is set to null after its font is deleted, so the destructor can run this after
    // RebuildFonts without deleting a font twice.
    for (HFONT& hFont : m_arrFonts)
        if (hFont != nullptr)
        {
            ::DeleteObject(hFont);
            hFont = nullptr;
        }
}

// The slot number is a sum of bits: 1 bold, 2 italic, 4 underlined, so slot 5 is bold and
// underlined. Slot 0 keeps the underline of the base font, while slots 1 to 3 never have one.
void CExtTreeCtrl::RebuildFonts()
{
    DeleteFonts();
    // The base font is the window's, else a stock font. It is only read here and must not be
    // deleted.
    HFONT hBase = m_hWnd != nullptr ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    if (hBase == nullptr)
        hBase = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hBase == nullptr)
        hBase = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTA lf = {};
    ::GetObjectA(hBase, sizeof lf, &lf);
    const LONG nWeight = lf.lfWeight;
    const BYTE bItalic = lf.lfItalic;
    // Copies the base description as it stands at the moment of the call, so the changes to weight
    // and slant between the calls decide what each pair of slots gets; their order matters.
    auto make = [&](int nIndex, bool bUnderline) {
        LOGFONTA l = lf;
        l.lfUnderline = bUnderline ? TRUE : FALSE;
        m_arrFonts[nIndex] = ::CreateFontIndirectA(&l);
    };
    make(0, lf.lfUnderline != 0);
    make(4, true);
    // Bold must differ from the base font: a weight of 400 becomes 700, and one that is already
    // 700 becomes 900.
    lf.lfWeight = nWeight >= 700 ? 900 : 700;
    make(1, false);
    make(5, true);
    lf.lfItalic = TRUE;
    make(3, false);
    make(7, true);
    // The weight goes back to the base font's for the slots that are italic but not bold.
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic ? bItalic : TRUE;
    make(2, false);
    make(6, true);
}

// ---- navigation ----------------------------------------------------------------------------------------------

HTREEITEM CExtTreeCtrl::GetLastSibling(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    for (HTREEITEM h = GetNextSiblingItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        hItem = h;
    return hItem;
}

HTREEITEM CExtTreeCtrl::GetAncestorWithNextSibling(HTREEITEM hItem) const
{
    // The search starts at the parent, so the item's own siblings do not count. Null means that no
    // ancestor has anything after it.
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent))
        if (GetNextSiblingItem(hParent) != nullptr)
            return hParent;
    return nullptr;
}

HTREEITEM CExtTreeCtrl::GetLastDescendant(HTREEITEM hItem, bool bExpandedOnly) const
{
    // Goes to the last child again and again, which ends at the item shown last in the branch. A
    // leaf ends the walk, and with bExpandedOnly so does a collapsed item.
    for (;;)
    {
        if (bExpandedOnly && !IsItemExpanded(hItem))
            return hItem;
        HTREEITEM hChild = GetChildItem(hItem);
        if (hChild == nullptr)
            return hItem;
        hItem = GetLastSibling(hChild);
    }
}

// Display order: the first child, else the next sibling, else the next sibling of the nearest
// ancestor that has one. For A with the children B and C, followed by D, the order is A, B, C, D.
HTREEITEM CExtTreeCtrl::GetNextInOrder(HTREEITEM hItem, bool bExpandedOnly) const
{
    if (hItem == nullptr)
        return nullptr;
    if (!bExpandedOnly || IsItemExpanded(hItem))
        if (HTREEITEM hChild = GetChildItem(hItem))
            return hChild;
    if (HTREEITEM hNext = GetNextSiblingItem(hItem))
        return hNext;
    HTREEITEM hAncestor = GetAncestorWithNextSibling(hItem);
    return hAncestor != nullptr ? GetNextSiblingItem(hAncestor) : nullptr;
}

// The reverse of GetNextInOrder. In the same tree, D leads to C, the last item under its previous
// sibling A, or to A itself when A is collapsed and bExpandedOnly is set; a first child leads to
// its parent.
HTREEITEM CExtTreeCtrl::GetPrevInOrder(HTREEITEM hItem, bool bExpandedOnly) const
{
    if (hItem == nullptr)
        return nullptr;
    if (HTREEITEM hPrev = GetPrevSiblingItem(hItem))
        return GetLastDescendant(hPrev, bExpandedOnly);
    return GetParentItem(hItem);
}

HTREEITEM CExtTreeCtrl::GetNextItemEx(HTREEITEM hItem, bool bExpandedOnly, bool bIncludeDisabled) const
{
    HTREEITEM h = GetNextInOrder(hItem, bExpandedOnly);
    // Disabled items are stepped over until an enabled one or the end of the tree is reached,
    // where the result is null.
    while (h != nullptr && !bIncludeDisabled && !IsItemEffectivelyEnabled(h))
        h = GetNextInOrder(h, bExpandedOnly);
    return h;
}

HTREEITEM CExtTreeCtrl::GetPrevItemEx(HTREEITEM hItem, bool bExpandedOnly, bool bIncludeDisabled) const
{
    HTREEITEM h = GetPrevInOrder(hItem, bExpandedOnly);
    while (h != nullptr && !bIncludeDisabled && !IsItemEffectivelyEnabled(h))
        h = GetPrevInOrder(h, bExpandedOnly);
    return h;
}

// Moves by nCount items, back when it is negative, and stays on the last item reached when the
// tree ends sooner, so the result is null only for a null start. pnDone gets the signed steps
// made: -5 with only two items in front gives -2.
HTREEITEM CExtTreeCtrl::StepItems(HTREEITEM hItem, int nCount, int* pnDone, bool bExpandedOnly,
                                  bool bIncludeDisabled) const
{
    int nDone = 0;
    HTREEITEM hAt = hItem;
    const int nStep = nCount > 0 ? 1 : -1;
    for (int i = 0; hAt != nullptr && i < std::abs(nCount); ++i)
    {
        HTREEITEM hNext = nStep > 0 ? GetNextItemEx(hAt, bExpandedOnly, bIncludeDisabled)
                                    : GetPrevItemEx(hAt, bExpandedOnly, bIncludeDisabled);
        if (hNext == nullptr)
            break;
        hAt = hNext;
        nDone += nStep;
    }
    if (pnDone != nullptr)
        *pnDone = nDone;
    return hAt;
}

// Answers true when hOther is met walking back from hItem, that is, when hOther comes first;
// SelectRange depends on this sense. The walk may visit every item in front of hItem, so it is
// slow in large trees.
bool CExtTreeCtrl::IsItemBefore(HTREEITEM hItem, HTREEITEM hOther, bool bExpandedOnly) const
{
    if (hItem == nullptr || hOther == nullptr || hItem == hOther)
        return false;
    for (HTREEITEM h = GetPrevInOrder(hItem, bExpandedOnly); h != nullptr; h = GetPrevInOrder(h, bExpandedOnly))
        if (h == hOther)
            return true;
    return false;
}

bool CExtTreeCtrl::IsItemInBranch(HTREEITEM hBranch, HTREEITEM hItem, int nMaxLevels) const
{
    if (hItem == nullptr)
        return false;
    if (hBranch == nullptr || hBranch == TVI_ROOT)
        hBranch = GetRootItem();
    int nLevel = 0;
    // Climbs from the item towards the top level. The branch item itself is level 0, so nMaxLevels
    // 1 accepts the branch and its direct children, and a negative value sets no limit.
    for (HTREEITEM h = hItem; h != nullptr; h = GetParentItem(h), ++nLevel)
    {
        if (nMaxLevels >= 0 && nLevel > nMaxLevels)
            return false;
        if (h == hBranch)
            return true;
    }
    return false;
}

HTREEITEM CExtTreeCtrl::FindItemByText(HTREEITEM hStart, LPCTSTR lpszText, UINT nFirstCode, UINT nNextCode) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (hStart == nullptr || hStart == TVI_ROOT)
        hStart = GetRootItem();
    if (hStart == nullptr)
        return nullptr;
    const char* pszText = lpszText != nullptr ? lpszText : "";
    // The first code leads from hStart to the first item compared, the next code from there on:
    // TVGN_CHILD with TVGN_NEXT searches the direct children. Texts must match whole and in case;
    // a null text looks for an empty one.
    for (HTREEITEM h = GetNextItem(hStart, nFirstCode); h != nullptr; h = GetNextItem(h, nNextCode))
        if (std::strcmp(GetItemText(h), pszText) == 0)
            return h;
    return nullptr;
}

bool CExtTreeCtrl::IsLeafItem(HTREEITEM hItem) const
{
    return GetChildItem(hItem) == nullptr;
}

BOOL CExtTreeCtrl::DeleteChildItems(HTREEITEM hItem)
{
    BOOL bResult = FALSE;
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr;)
    {
        // The next sibling is fetched first, because a deleted item can no longer be asked for it.
        HTREEITEM hNext = GetNextSiblingItem(h);
        bResult = DeleteItem(h);
        h = hNext;
    }
    // This is the result of the last deletion only, and FALSE when there were no children.
    return bResult;
}

bool CExtTreeCtrl::IsTreeFocused() const
{
    const HWND hFocus = ::GetFocus();
    // A focused child window counts too, such as the label editor.
    return hFocus != nullptr && m_hWnd != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

// ---- state words ---------------------------------------------------------------------------------------------

DWORD CExtTreeCtrl::ModifyTreeStyle(DWORD dwRemove, DWORD dwAdd, bool bRedraw)
{
    const DWORD dwOld = m_dwTreeStyle;
    // Bits are removed before others are added, so a bit given in both ends up set. The old value
    // is returned, so a caller can put it back.
    m_dwTreeStyle = (m_dwTreeStyle & ~dwRemove) | dwAdd;
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate(FALSE);
    return dwOld;
}

DWORD CExtTreeCtrl::ModifyTreeHoverStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwTreeHoverStyle;
    // Follows the same rule as ModifyTreeStyle but repaints nothing.
    m_dwTreeHoverStyle = (m_dwTreeHoverStyle & ~dwRemove) | dwAdd;
    return dwOld;
}

void CExtTreeCtrl::SetInsertMarkItem(HTREEITEM hItem, bool bAfter)
{
    // An invalid or null item takes the mark away.
    m_hItemInsertMark = IsValidItem(hItem) ? hItem : nullptr;
    m_bInsertMarkAfter = bAfter;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

HTREEITEM CExtTreeCtrl::GetHoverItem(DWORD* pdwHitFlags) const
{
    // The flags belong to the hover item returned here; they are 0 once that item has been
    // forgotten.
    if (pdwHitFlags != nullptr)
        *pdwHitFlags = m_dwHoverHitFlags;
    return m_hItemHover;
}
