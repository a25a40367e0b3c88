// The shell tree's user commands: finding and focusing items, executing,
// the context menu, renaming, the keys (Enter, Delete, Ctrl+R, F5) and new
// folders.
#include "toolkit/shell/shell_tree_ctrl.h"

#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/shell/shell_path_utils.h"
#include "toolkit/theme/paint_manager.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// An item-id list freed when it goes out of scope.
struct ShellCmdPidlHolder
{
    LPITEMIDLIST p = nullptr;
    ~ShellCmdPidlHolder() { PidlFree(p); }
};

// A name in braces with something between them; "{}" has length 2 and is refused.
bool ShellCmdIsBraceName(const CString& strName)
{
    const int nLength = strName.GetLength();
    return nLength > 2 && strName[0] == '{' && strName[nLength - 1] == '}';
}

bool ShellCmdIsDrivePath(const CString& strPath)
{
    if (strPath.GetLength() < 2 || strPath[1] != ':')
        return false;
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    const int ch = std::toupper(static_cast<unsigned char>(strPath[0]));
    return ch >= 'A' && ch <= 'Z';
}

bool ShellCmdIsSharePath(const CString& strPath)
{
    if (strPath.GetLength() <= 4 || strPath[0] != '\\' || strPath[1] != '\\')
        return false;
    // Both a server and a share name are needed. For "\\srv\data" the slash is found at 5 and 6 is
    // below the length 10, so it passes; "\\srv\" has length 6 and fails, because nothing follows
    // the slash.
    const int nSlash = strPath.Find('\\', 2);
    return nSlash > 2 && nSlash + 1 < strPath.GetLength();
}

} // namespace

// ---- finding items -------------------------------------------------------------------------------------------

HTREEITEM CExtShellTreeCtrl::FocusPIDL(LPCITEMIDLIST pidl, bool bFocus, bool bSelect, bool bUnselectOthers, bool bApply)
{
    // 1.
    if (pidl == nullptr || m_hWnd == nullptr)
        return nullptr;
    // When the focused item already stands for this list it is returned at once, without selecting
    // it again or scrolling to it.
    const HTREEITEM hFocused = GetFocusedItem();
    if (CExtShellItemData* pData = GetItemData(hFocused))
        if (pData->m_pidl.GetPtr() != nullptr && pData->m_pidl.IsEqual(pidl))
            return hFocused;
    // 2. The chain from the top level down.
    std::vector<CExtPIDL> chain;
    {
        CExtPIDL current(pidl);
        chain.insert(chain.begin(), current);
        for (;;)
        {
            LPITEMIDLIST pidlParent = nullptr;
            // Each turn puts the parent in front, so the chain runs from the top down with the
            // target last. The list from the final call, which ends the loop, is not attached to
            // anything and is freed here.
            const int nLeft = PidlCopyParent(current, &pidlParent);
            if (nLeft <= 0)
            {
                PidlFree(pidlParent);
                break;
            }
            current.Attach(pidlParent);
            chain.insert(chain.begin(), current);
        }
    }
    // 3.
    HTREEITEM hItem = GetRootItem();
    // With bApply false the method only looks the item up and leaves focus and scrolling alone,
    // though it may still expand items on the way.
    if (bApply)
        SetRedraw(FALSE);
    // 4.-5. Children are matched by the desktop folder's comparison of their
    // lists, so that equal display names are never confused.
    CExtShellItemData* pRootData = GetItemData(hItem);
    // The target is the root item itself; with the chain cleared, the loop below leaves hItem on
    // the root.
    if (hItem != nullptr && pRootData != nullptr && pRootData->m_pidl.IsEqual(pidl))
        chain.clear();
    else if (hItem != nullptr && pRootData != nullptr && !pRootData->m_pidl.IsEmpty())
    {
        // A root folder other than the desktop: the part of the chain above
        // it is already walked.
        while (!chain.empty() && !pRootData->m_pidl.IsEqual(chain.front()))
            chain.erase(chain.begin());
        // The root's own link goes too. With a root of C:\Work and a target of C:\Work\A\B, only A
        // and B are left to walk. A target outside the root empties the chain, and the search then
        // fails.
        if (!chain.empty())
            chain.erase(chain.begin());
        else
            hItem = nullptr;
    }
    for (const CExtPIDL& link : chain)
    {
        if (hItem == nullptr)
            break;
        // Items are filled on demand, so one without children is expanded first to have something
        // to compare.
        if (GetChildItem(hItem) == nullptr)
            ExpandItemNotify(hItem, TVE_EXPAND);
        HTREEITEM hFound = nullptr;
        for (HTREEITEM h = GetChildItem(hItem); h != nullptr && hFound == nullptr; h = GetNextSiblingItem(h))
            if (CExtShellItemData* pData = GetItemData(h))
                if (pData->m_pidl.IsEqual(link))
                    hFound = h;
        // A link without a match makes the whole search answer null; the nearest ancestor is not
        // returned in its place.
        hItem = hFound;
    }
    // 6.
    if (hItem != nullptr && bApply)
    {
        if (bFocus)
            SetFocusedItem(hItem, bSelect, bUnselectOthers);
        SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
    }
    if (bApply)
    {
        SetRedraw(TRUE);
        Invalidate(FALSE);
    }
    return hItem;
}

HTREEITEM CExtShellTreeCtrl::FocusPath(LPCTSTR lpszPath, bool bFocus, bool bSelect, bool bUnselectOthers, bool bApply)
{
    // The text is turned into an item list by the desktop folder and the rest is left to
    // FocusPIDL. The holder frees the parsed list on return, also when the search fails.
    IShellFolder* pDesktop = GetDesktopFolder();
    if (pDesktop == nullptr)
        return nullptr;
    LPCTSTR lpszText = (lpszPath == nullptr || lpszPath[0] == 0) ? "." : lpszPath;
    WCHAR szPath[MAX_PATH] = {};
    PidlAnsiToWide(lpszText, szPath, MAX_PATH);
    ShellCmdPidlHolder parsed;
    ULONG nEaten = 0, nAttributes = SFGAO_FILESYSTEM;
    if (FAILED(pDesktop->ParseDisplayName(nullptr, nullptr, szPath, &nEaten, &parsed.p, &nAttributes)) ||
        parsed.p == nullptr)
        return nullptr;
    return FocusPIDL(parsed.p, bFocus, bSelect, bUnselectOthers, bApply);
}

void CExtShellTreeCtrl::DelayFocusPIDL(LPCITEMIDLIST pidl)
{
    // The list is stored and a message posted, so the focus moves only when WindowProc gets to
    // that message. A second call before then replaces the list, and the last one wins. Without a
    // window the list is stored but nothing is posted.
    m_pidlDelayFocus.Assign(pidl);
    if (m_hWnd != nullptr)
        PostMessage(CExtShellBase::g_nMsgDelayFocusPIDL);
}

// ---- executing -----------------------------------------------------------------------------------------------

bool CExtShellTreeCtrl::ExecuteItem(HTREEITEM hItem, UINT nTrigger)
{
    if (m_hWnd == nullptr)
        return false;
    // 1.
    ShellItemExecuteData data = {};
    data.m_hWndSender = m_hWnd;
    data.m_nItem = reinterpret_cast<INT_PTR>(hItem);
    data.m_nTrigger = nTrigger;
    // The receiver of the notification may take the execution over. This also happens for a null
    // item, so the whole selection can be handled in one go.
    if (SendShellItemExecute(m_hWnd, data))
        return true;
    // 2.
    if (hItem == nullptr)
    {
        std::list<HTREEITEM> items;
        CollectItems(items, nullptr, true, true);
        // With several items selected the folders among them are skipped and only the others are
        // executed.
        const bool bSeveral = items.size() > 1;
        for (HTREEITEM h : items)
        {
            // Executing one item can run code that deletes others, so each collected handle is
            // checked just before its turn.
            if (!IsValidItem(h))
                continue;
            if (bSeveral)
            {
                CExtShellItemData* pData = GetItemData(h);
                if (pData == nullptr)
                    continue;
                pData->RefreshAttributes();
                if ((pData->m_dwAttributes & SFGAO_FOLDER) != 0)
                    continue;
            }
            ExecuteItem(h, nTrigger);
        }
        // True as soon as anything was selected, whatever the single calls answered.
        // OnItemMouseClick relies on this to decide whether the double click is used up.
        return !items.empty();
    }
    // 3.
    if (!IsValidItem(hItem))
        return false;
    data.m_nItem = reinterpret_cast<INT_PTR>(hItem);
    if (SendShellItemExecute(m_hWnd, data))
        return true;
    // 4.
    CExtShellItemData* pData = GetItemData(hItem);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return false;
    pData->RefreshAttributes();
    // Folders are not executed here, and other items only when __STF_EXECUTE_FILES is set; the
    // false answer lets the caller go on with its own handling.
    if ((pData->m_dwAttributes & SFGAO_FOLDER) != 0 || (m_nOptions & __STF_EXECUTE_FILES) == 0)
        return false;
    // 5.
    IShellFolder* pFolder = nullptr;
    const CString strItemPath = pData->m_pidl.GetPath();
    if (pData->m_pidl.IsEmpty())
    {
        pFolder = GetDesktopFolder();
        // The desktop folder is a shared pointer. The extra reference balances the Release at the
        // end, which runs for whichever folder was taken.
        if (pFolder != nullptr)
            pFolder->AddRef();
    }
    else if (strItemPath == "..")
    {
        LPITEMIDLIST pidlParent = nullptr;
        PidlCopyParent(pData->m_pidl, &pidlParent);
        if (pidlParent == nullptr || PidlIsEmpty(pidlParent) ||
            FAILED(GetDesktopFolder()->BindToObject(pidlParent, nullptr, IID_IShellFolder,
                                                    reinterpret_cast<void**>(&pFolder))))
        {
            pFolder = GetDesktopFolder();
            if (pFolder != nullptr)
                pFolder->AddRef();
        }
        PidlFree(pidlParent);
    }
    else
        pFolder = pData->m_pidl.GetParentFolder();
    if (pFolder == nullptr)
        return false;
    // 6.
    bool bResult = false;
    HMENU hMenu = ::CreatePopupMenu();
    // The menu is built only to learn the item's default command and is not shown. The command
    // must be invoked while the same menu is attached to m_scm.
    if (hMenu != nullptr && m_scm.AttachItem(pFolder, pData->m_pidl) &&
        m_scm.QueryContextMenu(hMenu, 0, __CMD_FIRST, __CMD_LAST, CMF_EXPLORE | CMF_CANRENAME))
    {
        // Asks for the command identifier, not the position; UINT(-1) means that the menu has no
        // default entry.
        const UINT nDefault = ::GetMenuDefaultItem(hMenu, FALSE, 0);
        if (nDefault != UINT(-1) && m_scm.InvokeCommand(nDefault))
            bResult = true;
    }
    if (!bResult)
    {
        // 7.
        CString strName;
        STRRET strret = {};
        LPCITEMIDLIST pidlLast = pData->m_pidl.GetLastItemId();
        if (SUCCEEDED(pFolder->GetDisplayNameOf(pidlLast, SHGDN_FORPARSING | SHGDN_INFOLDER, &strret)))
            strName = PidlStrRetToText(strret, pidlLast);
        // A name such as "::{...}" or "{...}" stands for a namespace object and not a file, so it
        // goes to ShellExecuteA instead of the link opener.
        if (IsShellNamespaceId(strName) || ShellCmdIsBraceName(strName))
        {
            // From Windows 2000 on, a null verb lets the shell take the item's default verb;
            // before that "open" is named outright.
            const bool bNoVerb = g_PaintManager.m_bOsWin2000Plus;
            ::ShellExecuteA(::GetDesktopWindow(), bNoVerb ? nullptr : "open", strName, nullptr, nullptr, SW_SHOW);
            bResult = true;
        }
        else
            // 8.
            OpenHyperLinkTarget(!strItemPath.IsEmpty() ? strItemPath : strName);
    }
    // 9.
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
    pFolder->Release();
    return bResult;
}

// ---- context menu --------------------------------------------------------------------------------------------

bool CExtShellTreeCtrl::BuildContextMenu(const std::list<HTREEITEM>& items, CExtSCM& scm)
{
    // Attaches one shell menu to all the items. A shell folder builds a menu only for its own
    // children, named by their last records, so the items must share one parent.
    if (items.empty())
        return false;
    CExtShellItemData* pFirst = GetItemData(items.front());
    if (pFirst == nullptr || pFirst->m_pidl.GetPtr() == nullptr)
        return false;
    const HTREEITEM hParent = GetParentItem(items.front());
    std::vector<LPCITEMIDLIST> relative;
    for (HTREEITEM h : items)
    {
        CExtShellItemData* pData = GetItemData(h);
        // One item with another parent or without a list fails the whole request; no menu is built
        // for a part of the selection.
        if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr || GetParentItem(h) != hParent)
            return false;
        // These are pointers to the items' last records, not copies to be freed, so the items'
        // data has to stay in place until the attach is done.
        relative.push_back(pData->m_pidl.GetLastItemId());
    }
    IShellFolder* pFolder = pFirst->m_pidl.GetParentFolder();
    if (pFolder == nullptr)
        return false;
    const bool bResult = scm.AttachItems(pFolder, UINT(relative.size()), relative.data());
    pFolder->Release();
    return bResult;
}

void CExtShellTreeCtrl::OnItemContextMenu(HTREEITEM hItem, int x, int y, DWORD dwHitFlags)
{
    // 1.
    if ((m_nOptions & __STF_MENU_TRACKING) != 0 || (m_nOptions & __STF_CONTEXT_MENU) == 0 ||
        (dwHitFlags & TVHT_ONITEM) == 0)
        return;
    // 2.
    std::list<HTREEITEM> items;
    // A click on a selected item takes the whole selection; a click elsewhere takes that item
    // alone and leaves the selection as it is.
    if (IsItemSelected(hItem))
    {
        CollectItems(items, nullptr, true, true);
        if (items.empty())
            return;
    }
    else
        items.push_back(hItem);
    // 3.
    UINT nFlags = CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT;
    // Shift held down asks the shell for its extended verbs as well.
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0)
        nFlags |= CMF_EXTENDEDVERBS;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // 4.
    const HWND hWnd = m_hWnd;
    m_scm.SetOwner(this);
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu != nullptr)
    {
        bool bQueried = false;
        if (BuildContextMenu(items, m_scm))
            bQueried = m_scm.QueryContextMenu(hMenu, 0, __CMD_FIRST, __CMD_LAST, nFlags);
        // Without shell entries the menu would be empty and would not open; holding Ctrl puts in a
        // greyed entry so that it still shows.
        if (!bQueried && bCtrl)
            ::AppendMenuA(hMenu, MF_STRING | MF_GRAYED | MF_DISABLED, __CMD_PLACEHOLDER, g_pszPlaceholderText);
        // 5.
        POINT pt = {x, y};
        ClientToScreen(&pt);
        // Remembered for OnContextCommand, which gets only a command number. The deletion code
        // clears it when the item goes away, so the rename does not act on a dead handle.
        m_hItemContext = hItem;
        // Renaming goes through the label editor, which needs TVS_EDITLABELS; without that style
        // the entry is taken out.
        if ((GetStyle() & TVS_EDITLABELS) == 0)
            ::DeleteMenu(hMenu, __CMD_RENAME, MF_BYCOMMAND);
        // 6.
        if (::GetMenuItemCount(hMenu) > 0)
        {
            // While this bit is set, another context menu is refused and OnHookSpyKeyMsg leaves
            // the keys alone, so Enter or Delete reaches the menu and not the tree.
            m_nOptions |= __STF_MENU_TRACKING;
            // TPM_RETURNCMD makes the chosen command the return value, zero when the menu is
            // dismissed. Messages run meanwhile and can destroy the tree, so members are touched
            // afterwards only if the copied window handle is still a window.
            const UINT nCmd = ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, 0, hWnd, nullptr);
            if (::IsWindow(hWnd) && nCmd >= __CMD_FIRST && nCmd <= __CMD_LAST)
                ::SendMessageA(hWnd, WM_COMMAND, nCmd, 0);
            if (::IsWindow(hWnd))
                m_nOptions &= BYTE(~__STF_MENU_TRACKING);
        }
    }
    // 7.
    if (::IsWindow(hWnd))
        m_scm.SetOwner(nullptr);
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
}

void CExtShellTreeCtrl::OnContextCommand(UINT nCmdId)
{
    // The handle is taken and cleared first, so it serves one command only.
    const HTREEITEM hItem = m_hItemContext;
    m_hItemContext = nullptr;
    // Rename is not passed to the shell's handler: the tree opens its own label editor, and
    // CommitLabelEdit does the work later.
    if (nCmdId == __CMD_RENAME)
    {
        if (hItem != nullptr && IsValidItem(hItem))
            SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem));
        return;
    }
    m_scm.InvokeCommand(nCmdId);
}

// ---- mouse and label editing ---------------------------------------------------------------------------------

bool CExtShellTreeCtrl::OnItemMouseClick(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT nKeyFlags,
                                         int x, int y)
{
    // The null item makes ExecuteItem run the whole selection. If it answers false, as it may for
    // an empty selection, the click goes on to the base class.
    if (nButton == 1 && nKind == 2 && (dwHitFlags & 0x0E) != 0 && ExecuteItem(nullptr, WM_LBUTTONDBLCLK))
        return true;
    return CExtWTC<CExtTreeCtrl>::OnItemMouseClick(hItem, dwHitFlags, nButton, nKind, nKeyFlags, x, y);
}

void CExtShellTreeCtrl::CommitLabelEdit(LPCTSTR lpszText, bool bLabel)
{
    if (!bLabel)
    {
        CExtWTC<CExtTreeCtrl>::CommitLabelEdit(lpszText, bLabel);
        return;
    }
    const HTREEITEM hItem = GetEditingItem();
    if (hItem == nullptr || !IsValidItem(hItem))
        return;
    // 1.-2. Blanks before the name go; the same name (blanks after it
    // aside) changes nothing.
    CString strName(lpszText != nullptr ? lpszText : "");
    strName.TrimLeft(" \t\r\n");
    CString strTrimmed = strName;
    strTrimmed.TrimRight(" \t\r\n");
    // The editor's text as it holds it: its ANSI form turns a character the
    // code page lacks into another one.
    const std::wstring strWide = ShellWindowTextWide(GetEditorWindow());
    int nUnits = 0;
    const size_t nAt = ShellFindCharacterNotInCodePage(strWide, nUnits);
    // The early return needs both tests: a character outside the code page is replaced in the ANSI
    // text, which could then equal the current label and hide that something else was typed.
    if (nAt == std::wstring::npos && (strTrimmed.IsEmpty() || strTrimmed == GetItemText(hItem)))
        return;
    // The name as typed, for the editor opened again after a refusal.
    const std::wstring strTyped =
        !strWide.empty() ? strWide : ShellCodePageToWide(CString(lpszText != nullptr ? lpszText : ""));
    // A name no folder can have is refused and told (once the editor is
    // gone), never changed into another one.
    CString strRefusal = nAt != std::wstring::npos ? ShellCharacterNotInCodePageMessage(strWide.data() + nAt, nUnits)
                                                   : ShellItemNameRefusal(strName);
    if (!strRefusal.IsEmpty())
    {
        // The refusal is only queued here, because the label editor is still closing.
        RefuseRename(hItem, strRefusal, strTyped);
        return;
    }
    CExtShellItemData* pData = GetItemData(hItem);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return;
    // A name another item of the folder has is refused: a rename never
    // takes the place of another one.
    const CString strOldPath = pData->m_pidl.GetPath();
    // Items without a file-system path skip this check; for them the folder's own answer to
    // SetNameOf decides.
    if (!strOldPath.IsEmpty())
    {
        // The folder part is cut at the last backslash: "C:\Work\old.txt" has it at 7, which
        // leaves "C:\Work".
        strRefusal = ShellNameTakenRefusal(strOldPath.Left(strOldPath.ReverseFind('\\')), strName, strOldPath);
        if (!strRefusal.IsEmpty())
        {
            RefuseRename(hItem, strRefusal, strTyped);
            return;
        }
    }
    // 3.
    IShellFolder* pFolder = nullptr;
    LPITEMIDLIST pidlLast = nullptr;
    if (FAILED(PidlBindToParent(pData->m_pidl, IID_IShellFolder, reinterpret_cast<void**>(&pFolder), &pidlLast)) ||
        pFolder == nullptr)
    {
        PidlFree(pidlLast);
        return;
    }
    // 4.
    WCHAR szName[MAX_PATH] = {};
    PidlAnsiToWide(strName, szName, MAX_PATH);
    LPITEMIDLIST pidlNewLast = nullptr;
    // This call does the renaming on disk. It returns the item's new last record, which replaces
    // the old one in the item's list below.
    const HRESULT hr = pFolder->SetNameOf(nullptr, pidlLast, szName, SHGDN_NORMAL, &pidlNewLast);
    pFolder->Release();
    PidlFree(pidlLast);
    if (FAILED(hr))
    {
        PidlFree(pidlNewLast);
        // The folder's refusal is told too, with its reason.
        RefuseRename(hItem, ShellRenameFailureMessage(strOldPath, strName, hr), strTyped);
        return;
    }
    // 5.
    LPCITEMIDLIST pidlParent = GetDesktopPidl();
    // The new absolute list is built on the parent item's list, or on the desktop's when the
    // parent has none.
    if (CExtShellItemData* pParentData = GetItemData(GetParentItem(hItem)))
        if (pParentData->m_pidl.GetPtr() != nullptr)
            pidlParent = pParentData->m_pidl;
    if (pidlNewLast != nullptr)
    {
        // Without the new list, later comparisons would still look for the old name and a refill
        // would not recognise the item.
        pData->m_pidl.Attach(PidlCombine(pidlParent, pidlNewLast));
        PidlFree(pidlNewLast);
    }
    // The watch client keeps a path of its own, which has to follow the rename.
    if (CExtSWDCTI* pClient = GetWatchClient(hItem))
        pClient->SetPath(pData->m_pidl.GetPath());
    SetItemText(hItem, strName);
}

// Stores the refusal and posts a message to the tree. WindowProc then shows the text and calls
// EditRefusedNameAgain, by which time the editor that was refused has closed.
void CExtShellTreeCtrl::RefuseRename(HTREEITEM hItem, const CString& strMessage, const std::wstring& strName)
{
    m_strRenameRefusal = strMessage;
    m_hItemRenameRefused = hItem;
    m_strRenameRefused = strName;
    ::PostMessageA(m_hWnd, g_nMsgTellRenameRefusal, 0, 0);
}

void CExtShellTreeCtrl::EditRefusedNameAgain()
{
    const HTREEITEM hItem = m_hItemRenameRefused;
    const std::wstring strName = m_strRenameRefused;
    // Both fields are cleared before the editor opens, so a refusal raised from it can store its
    // own values.
    m_hItemRenameRefused = nullptr;
    m_strRenameRefused.clear();
    // The editor comes back only if the user is still at the tree; with the item gone, the tree
    // hidden or the focus elsewhere, the typed name is dropped.
    if (hItem == nullptr || !IsValidItem(hItem) || !IsWindowVisible() || ::GetFocus() != m_hWnd)
        return;
    SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem));
    if (const HWND hEdit = GetEditorWindow())
    {
        // The editor opens with the item's current label, so the refused text is put back in its
        // wide form and selected as a whole.
        ShellSetWindowTextWide(hEdit, strName);
        ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    }
}

// ---- keys ----------------------------------------------------------------------------------------------------

bool CExtShellTreeCtrl::OnHookSpyKeyMsg(MSG* pMSG)
{
    // True means that the key is used up. Keys are taken only when they are meant for this window,
    // it has the focus and no menu is open.
    if (pMSG == nullptr || m_hWnd == nullptr || pMSG->hwnd != m_hWnd || pMSG->message != WM_KEYDOWN ||
        (m_nOptions & __STF_MENU_TRACKING) != 0 || CExtPopupMenuWnd::IsAnyMenuTracking() ||
        (GetStyle() & WS_VISIBLE) == 0 || ::GetFocus() != m_hWnd)
        return false;
    switch (pMSG->wParam)
    {
    case VK_RETURN:
        ExecuteItem(nullptr, WM_KEYDOWN);
        return true;
    case VK_DELETE:
        DeleteSelectedItems();
        return true;
    case VK_F5:
        RefreshExpanded(TVI_ROOT);
        return true;
    case 'R':
        // R without Ctrl is not consumed and stays ordinary typing for the tree.
        if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0)
            return false;
        RefreshExpanded(TVI_ROOT);
        return true;
    default:
        return false;
    }
}

void CExtShellTreeCtrl::DeleteSelectedItems()
{
    std::list<HTREEITEM> items;
    CollectItems(items, nullptr, true, false);
    if (items.empty())
        return;
    // Worked out before the deletion, while the items and their selection are still there to be
    // asked.
    const HTREEITEM hFocusAfter = GetItemToFocusAfterDelete(nullptr);
    // Only items with a file-system path go to the shell: an empty path would
    // end the list early.
    std::string strFrom;
    std::vector<HTREEITEM> withPath;
    for (HTREEITEM h : items)
    {
        CExtShellItemData* pData = GetItemData(h);
        if (pData == nullptr)
            continue;
        const CString strPath = pData->m_pidl.GetPath();
        if (strPath.IsEmpty())
            continue;
        strFrom.append(strPath, strPath.GetLength());
        strFrom.push_back('\0');
        withPath.push_back(h);
    }
    if (withPath.empty())
        return;
    // The shell reads a list of names that each end in a zero, with one more zero to close it:
    // "C:\a", zero, "C:\b", zero, zero.
    strFrom.push_back('\0');
    const HWND hWnd = m_hWnd;
    SHFILEOPSTRUCTA op = {};
    op.hwnd = hWnd;
    op.wFunc = FO_DELETE;
    op.pFrom = strFrom.c_str();
    // FOF_ALLOWUNDO sends the items to the Recycle Bin where that is possible.
    op.fFlags = FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS;
    const int nResult = ::SHFileOperationA(&op);
    // A cancelled deletion can still return zero, so the abort flag is looked at as well.
    const bool bDone = nResult == 0 && !op.fAnyOperationsAborted;
    // The shell's dialogs run a message loop in which the tree may be destroyed; after that no
    // member may be used.
    if (!::IsWindow(hWnd))
        return;
    if (bDone && hFocusAfter != nullptr && IsValidItem(hFocusAfter))
        SetFocusedItem(hFocusAfter, true, true);
    if (::GetFocus() != hWnd)
    {
        const HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
        const HWND hForeground = ::GetForegroundWindow();
        // The shell's dialog may have left another window in front. The top window is brought
        // forward only if it is not there already and the foreground window does not contain the
        // tree.
        if (hTop != nullptr && hForeground != hTop && !::IsChild(hForeground, hWnd))
            ::SetForegroundWindow(hTop);
        ::SetFocus(hWnd);
    }
    // With watching on, the change messages refill the folders, so the work below would be done
    // twice.
    if ((m_nOptions & __STF_WATCH) != 0)
        return;
    // Without watching the tree learns from the disk what the shell did:
    // the parents of the items given to it are filled again.
    std::vector<HTREEITEM> parents;
    // Each parent is noted once, so three files deleted from one folder cause one refill and not
    // three.
    for (auto it = withPath.rbegin(); it != withPath.rend(); ++it)
    {
        const HTREEITEM hParent = GetParentItem(*it);
        if (hParent != nullptr && std::find(parents.begin(), parents.end(), hParent) == parents.end())
            parents.push_back(hParent);
    }
    for (HTREEITEM hParent : parents)
        if (IsValidItem(hParent))
            FillChildren(hParent, false);
}

// ---- new folder ----------------------------------------------------------------------------------------------

HTREEITEM CExtShellTreeCtrl::CreateNewFolder(LPCTSTR lpszName, HTREEITEM hParent)
{
    // 1.
    if (lpszName == nullptr || lpszName[0] == 0 || m_hWnd == nullptr)
        return nullptr;
    if (hParent == nullptr)
        hParent = GetSelectedItem();
    if (hParent == nullptr)
        return nullptr;
    CExtShellItemData* pData = GetItemData(hParent);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return nullptr;
    // 2. The folder's path in the code page (a parsing name the code page
    // lacks would be turned into another folder's).
    const CString strName = pData->m_pidl.GetPath();
    if (strName.IsEmpty())
        return nullptr;
    // The path is made absolute before its form is tested and the new name is appended.
    char szFull[MAX_PATH + 1] = {};
    if (!AfxFullPath(szFull, strName))
        return nullptr;
    CString strPath(szFull);
    // 3.
    if (!ShellCmdIsDrivePath(strPath) && !ShellCmdIsSharePath(strPath))
        return nullptr;
    // 4.
    if (strPath.Right(1) != "\\")
        strPath += '\\';
    strPath += lpszName;
    // Only the last level is created. A name that already exists makes the call fail, and null is
    // returned.
    if (!::CreateDirectoryA(strPath, nullptr))
        return nullptr;
    // 5.
    SetRedraw(FALSE);
    // The parent takes the focus before it collapses, so the focus is not inside the branch being
    // closed.
    SetFocusedItem(hParent, true, true);
    ExpandItemNotify(hParent, TVE_COLLAPSE);
    SetRedraw(TRUE);
    // Null does not prove that no folder was made: the directory exists by now, and only the
    // search for its item may have failed, for instance when the filters keep it out.
    return FocusPath(strPath, true, true, true, true);
}
