// The shell list's commands: keys, mouse, the shell context menu, renaming,
// deleting to the recycle bin, opening items, and the protection of special
// items.
#include "toolkit/shell/shell_list_ctrl.h"

#include "toolkit/base/registered_message.h"

#include "framework/clock.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/shell/shell_path_utils.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <mbstring.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The key's state as of the message being handled (not the keyboard's
// state now: Ctrl may be up again before a quick Ctrl+R arrives).
bool CommandKeyDown(int nVirtualKey)
{
    // The high bit says that the key is down; the low bit, the toggle state, is masked out.
    return (::GetKeyState(nVirtualKey) & 0x8000) != 0;
}

CString CommandDisplayNameOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags)
{
    return PidlDisplayNameInCodePage(pFolder, pidlRelative, dwFlags);
}

// Recognises a name that is nothing but a namespace id, "::{...}" or "{...}". The length limits
// turn down empty braces: "::{}" has 4 characters and "{}" has 2. Text after the closing brace
// makes it no match.
bool CommandIsNamespaceId(const CString& str)
{
    const int n = str.GetLength();
    if (n > 4 && str[0] == ':' && str[1] == ':' && str[2] == '{' && str[n - 1] == '}')
        return true;
    return n > 2 && str[0] == '{' && str[n - 1] == '}';
}

// The folder interface of the list's parent (the desktop folder when it
// cannot be bound), with a reference for the caller.
IShellFolder* CommandBindParentOf(LPCITEMIDLIST pidl)
{
    // An empty parent list means the desktop itself, so it is not bound and falls to the desktop
    // folder below. BindToObject gives a reference of its own and the desktop folder gets one by
    // AddRef, so the caller releases either alike. Null is returned when there is no desktop
    // folder.
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    LPITEMIDLIST pidlParent = nullptr;
    if (pDesktop != nullptr && PidlCopyParent(pidl, &pidlParent) >= 0 && pidlParent != nullptr &&
        !PidlIsEmpty(pidlParent))
        pDesktop->BindToObject(pidlParent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    PidlFree(pidlParent);
    if (pFolder == nullptr && pDesktop != nullptr)
    {
        pFolder = pDesktop;
        pFolder->AddRef();
    }
    return pFolder;
}

} // namespace

// ---- the window procedure --------------------------------------------------------------------------

LRESULT CExtShellListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts the messages being handled by this window, nested ones included, and takes each off
    // again on every way out. OnChildNotify reads a depth of 0 as a state change that did not
    // arise from one of the list's own messages.
    struct OwnMessage
    {
        explicit OwnMessage(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
        ~OwnMessage() { --m_nDepth; }
        int& m_nDepth;
    } ownMessage(m_nOwnMessageDepth);
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgUpdateItemContent))
        return OnUpdateItemContent(wParam, lParam);
    if (ExtIsRegisteredMessage(message, g_nMsgUpdateScanDone))
        return OnUpdateScanDone();
    if (ExtIsRegisteredMessage(message, g_nMsgTellRenameRefusal))
    {
        // RefuseRename posts this message, so the refusal is told after the end-of-edit
        // notification has returned, and the editor is opened again only after the telling.
        ShellTellPendingRefusal(m_hWnd, m_strRenameRefusal);
        EditRefusedNameAgain();
        return 0;
    }
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgDelayFocusPIDL))
    {
        // Applied once: a later request for the same folder is a new one.
        if (m_pidlDelayedFocus.GetPtr() != nullptr)
        {
            // Copied and emptied before FocusPIDL runs, so that a request made during the call is
            // not wiped out afterwards.
            const CExtPIDL pidl(m_pidlDelayedFocus);
            m_pidlDelayedFocus.Empty();
            FocusPIDL(pidl);
        }
        return 0;
    }
    switch (message)
    {
    case WM_CREATE:
    {
        const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
        // -1 means that the creation failed, so there is no list view to set up.
        if (lResult != -1)
            SetUpListView();
        return lResult;
    }
    case WM_KEYDOWN:
        // A key press ends a waiting click rename; the keys may move to another row or start
        // something else before the timer runs out.
        CancelClickRename();
        switch (wParam)
        {
        case VK_BACK:
        {
            // When OnKeyBackspace declines, the key goes on to the base class.
            LRESULT lResult = 0;
            if (OnKeyBackspace(lResult, message, wParam, lParam))
                return lResult;
            break;
        }
        case VK_RETURN:
            // While a menu is open Enter is meant for the menu, so the selected items are not
            // opened.
            if ((m_nState & __STATE_MENU_TRACKING) != 0 || CExtPopupMenuWnd::IsAnyMenuTracking())
                break;
            ExecuteItem(-1, WM_KEYDOWN);
            return 0;
        case VK_DELETE:
            DeleteSelectedItems();
            return 0;
        case 'R':
            if (!CommandKeyDown(VK_CONTROL))
                break;
            RefreshCurrentFolder();
            return 0;
        case VK_F5:
            RefreshCurrentFolder();
            return 0;
        default:
            break;
        }
        break;
    case WM_LBUTTONDOWN:
    {
        // The click that focuses the list, or selects a row, does not start
        // renaming; a click on the row selected and focused may, later.
        const bool bFocused = ::GetFocus() == m_hWnd;
        // Decided before the press is handled, which may itself select the row: asked later, a
        // first click would look like one on a selected row. It must also come before
        // m_nLastClickAt is overwritten, because the double-click test needs the time of the
        // previous press.
        int nRenameRow = -1;
        const bool bRenameClick = bFocused && IsClickOnRenameRow(wParam, lParam, nRenameRow);
        CancelClickRename();
        m_nLastClickAt = CClock::Get().SteadyMilliseconds();
        m_bClickedBefore = true;
        if ((GetStyle() & WS_TABSTOP) != 0 && !bFocused)
            SetFocus();
        // Handling the press can run code that destroys the window, so the handle is kept aside
        // and tested before the rename is armed.
        const HWND hWnd = m_hWnd;
        const LRESULT lResult = DefaultWithoutEditLabels(message, wParam, lParam);
        if (bRenameClick && ::IsWindow(hWnd))
            ArmClickRename(nRenameRow, lParam);
        return lResult;
    }
    case WM_LBUTTONUP:
        // The release is handled without the style as well, so that neither half of a click starts
        // the list view's own rename.
        return DefaultWithoutEditLabels(message, wParam, lParam);
    // Movement within the system's drag distance keeps the rename waiting. The coordinates are
    // read as signed because a captured mouse can be left of or above the list: 0xFFFF means -1,
    // not 65535.
    case WM_MOUSEMOVE:
        // A drag is no click.
        if (m_pClickRenameRecord != nullptr && (wParam & MK_LBUTTON) != 0 &&
            (std::abs(static_cast<short>(LOWORD(lParam)) - m_ptClickRename.x) > ::GetSystemMetrics(SM_CXDRAG) ||
             std::abs(static_cast<short>(HIWORD(lParam)) - m_ptClickRename.y) > ::GetSystemMetrics(SM_CYDRAG)))
            CancelClickRename();
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KILLFOCUS:
        CancelClickRename();
        break;
    case WM_TIMER:
        // Timers with other ids go on to the base class.
        if (wParam == kClickRenameTimerId)
        {
            OnClickRenameTimer();
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
    {
        CancelClickRename();
        POINT pt = {};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        const int nRow = HitTest(pt);
        if (nRow >= 0)
        {
            // ExecuteItem with -1 opens the selection, so the row under the mouse is made the
            // current one first.
            SetFocusedItem(nRow, true, true);
            ExecuteItem(-1, WM_LBUTTONDBLCLK);
        }
        // Also answered when no row was hit, so the base class does not see the double click.
        return 0;
    }
    case LVM_EDITLABELA:
    case LVM_EDITLABELW:
    {
        const int nRow = static_cast<int>(wParam);
        // Special entries and rows without a record are turned down before an editor exists; 0
        // tells the sender that none was opened.
        const CExtShellItemData* pData = GetItemRecord(nRow);
        if (pData == nullptr || pData->m_dwEntryKind != __ENTRY_ITEM)
            return 0;
        // A rename asked by this message (F2, the menu's command, a click
        // on the row selected, a program); the list view's own, started by
        // a click it saw, is refused when it begins.
        CancelClickRename();
        // The flag is up while the base class handles the message, which is when OnBeginLabelEdit
        // tests it. The earlier value is put back instead of false, so that a nested request does
        // not unmark the outer one.
        const bool bAskedBefore = m_bEditLabelAsked;
        m_bEditLabelAsked = true;
        const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
        m_bEditLabelAsked = bAskedBefore;
        return lResult;
    }
    case WM_CONTEXTMENU:
    {
        // wParam is the window the menu was asked for; a message passed up from a child, such as
        // the header, is left to the base class.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            break;
        // Read as signed values: the keyboard sends -1, -1, and monitors left of or above the
        // primary one have negative coordinates.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnContextMenu(reinterpret_cast<HWND>(wParam), pt);
        return 0;
    }
    case WM_COMMAND:
        // lParam is 0 for menu commands and holds the control's window for control notifications,
        // so the latter are not mistaken for menu ids.
        if (lParam == 0 && LOWORD(wParam) >= __CMD_FIRST && LOWORD(wParam) <= __CMD_LAST)
        {
            OnCommandRange(LOWORD(wParam));
            return 0;
        }
        break;
    default:
        break;
    }
    return CExtListCtrl::WindowProc(message, wParam, lParam);
}

// Goes up one folder. True means that the key is dealt with, which includes the desktop, where
// there is nowhere to go; false leaves the key to the base class.
bool CExtShellListCtrl::OnKeyBackspace(LRESULT& lResult, UINT, WPARAM, LPARAM)
{
    if (m_pidlCurrent.GetPtr() == nullptr)
        return false;
    if (m_pidlCurrent.IsEmpty())
    {
        lResult = 0;
        return true;
    }
    // An empty list was caught above; the desktop's own list is recognised by CompareIDs. Its
    // answer is the low word of the HRESULT, read as a signed short, with 0 for equal.
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    if (pDesktop != nullptr &&
        static_cast<short>(HRESULT_CODE(pDesktop->CompareIDs(0, m_pidlCurrent, CExtShellBase::GetDesktopPidl()))) == 0)
    {
        lResult = 0;
        return true;
    }
    // Saved before the last id is cut off in place: after that m_pidlCurrent names the parent, and
    // only m_pidlPrevious tells which folder was left.
    m_pidlPrevious = m_pidlCurrent;
    PidlRemoveLast(m_pidlCurrent.GetPtr());
    if (!FillFromPIDL(m_pidlCurrent, true, nullptr))
        return false;
    SelectPreviousFolderItem();
    lResult = 0;
    return true;
}

// Takes the list view's notifications that come back from the parent. TRUE ends the handling with
// *pResult as the answer to the control; the codes not taken here go to the base class.
BOOL CExtShellListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && lParam != 0)
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        switch (pNMHDR->code)
        {
        case LVN_DELETEITEM:
            OnDeleteItem(reinterpret_cast<NMLISTVIEW*>(lParam));
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        case LVN_DELETEALLITEMS:
            // Every record is gone: no LVN_DELETEITEM a row (thousands in a
            // large folder, each through the parents) is needed after it.
            OnDeleteAllItems();
            if (pResult != nullptr)
                *pResult = TRUE;
            return TRUE;
        case LVN_ITEMCHANGING:
        {
            // Refuses, by answering TRUE, a change of selection or focus that arrives outside the
            // list's own messages and without its mouse capture. The XOR leaves the bits that
            // differ: from selected to selected and focused leaves the focus bit, so the change is
            // refused. Changes of other states pass.
            const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if (m_nOwnMessageDepth == 0 && ::GetCapture() != m_hWnd && (pChange->uChanged & LVIF_STATE) != 0 &&
                ((pChange->uOldState ^ pChange->uNewState) & (LVIS_SELECTED | LVIS_FOCUSED)) != 0)
            {
                if (pResult != nullptr)
                    *pResult = TRUE;
                return TRUE;
            }
            break;
        }
        case LVN_BEGINLABELEDITA:
        {
            // The base class sees the notification, but its answer is dropped: OnBeginLabelEdit
            // alone decides.
            LRESULT lBase = 0;
            CExtListCtrl::OnChildNotify(message, wParam, lParam, &lBase);
            const LRESULT lResult = OnBeginLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(lParam));
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
        case LVN_ENDLABELEDITA:
        {
            const LRESULT lResult = OnEndLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(lParam));
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
        default:
            break;
        }
    }
    return CExtListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- renaming --------------------------------------------------------------------------------------

LRESULT CExtShellListCtrl::OnBeginLabelEdit(NMLVDISPINFOA* pInfo)
{
    // The list view's own rename by a click (it arms it on a click on the
    // row selected, the list focused or not) is none: renames begin by
    // LVM_EDITLABEL only.
    if (!m_bEditLabelAsked)
        return 1;
    // From here on a result of 1 refuses the rename and 0 lets the editor open. The handle is kept
    // because OnEndLabelEdit reads the typed text from the editor as wide characters.
    const HWND hWndEdit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0));
    m_hWndLabelEdit = hWndEdit;
    if (m_pCurrentFolder != nullptr)
    {
        const CExtShellItemData* pData = GetItemRecord(pInfo->item.iItem);
        if (pData != nullptr && pData->m_dwEntryKind != __ENTRY_ITEM)
        {
            if (hWndEdit != nullptr)
                ::SendMessageA(hWndEdit, WM_CANCELMODE, 0, 0);
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return 1;
        }
        if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr)
        {
            // A folder knows its items by their last id, so that id is passed and not the absolute
            // list.
            LPCITEMIDLIST pidlLast = pData->m_pidl.GetLastItemId();
            // Goes in as the attribute asked about and comes back with the bits that hold, so it
            // is tested again after the call.
            SFGAOF nAttributes = SFGAO_CANRENAME;
            if (SUCCEEDED(m_pCurrentFolder->GetAttributesOf(1, &pidlLast, &nAttributes)) &&
                (nAttributes & SFGAO_CANRENAME) != 0)
                return 0;
        }
    }
    // If the folder does not allow the rename or could not be asked, the editor still opens but is
    // read-only: the name can be copied, not changed.
    if (hWndEdit != nullptr)
        ::SendMessageA(hWndEdit, EM_SETREADONLY, TRUE, 0);
    return 0;
}

// Ends quietly when the name is unchanged or blank. Otherwise it checks for characters outside the
// code page, names no file can have and names already taken, and then asks the folder to rename.
// Refusals go through RefuseRename. Each path returns 0, so the list view never writes the typed
// text itself; an accepted name is set here.
LRESULT CExtShellListCtrl::OnEndLabelEdit(NMLVDISPINFOA* pInfo)
{
    const HWND hWndEdit = m_hWndLabelEdit;
    m_hWndLabelEdit = nullptr;
    // No text means that the editing was cancelled.
    if (pInfo->item.pszText == nullptr)
        return 0;
    const int nRow = pInfo->item.iItem;
    // The editor's text as it holds it: the ANSI text handed here turns a
    // character the code page lacks into another one ("\u03A9" into "O").
    const std::wstring strWide =
        hWndEdit != nullptr && ::IsWindow(hWndEdit) ? ShellWindowTextWide(hWndEdit) : std::wstring();
    int nUnits = 0;
    const size_t nAt = ShellFindCharacterNotInCodePage(strWide, nUnits);
    // Blanks before the name go; one ending it is refused with the rest.
    CString strNew = pInfo->item.pszText;
    strNew.TrimLeft(" ");
    const CString strOld = GetItemText(nRow, 0);
    CString strTrimmed = strNew;
    // This copy only serves to see whether the name changed: " abc " over "abc" ends without a
    // rename, while strNew keeps its ending blank for the checks below. A character outside the
    // code page rules the shortcut out, since its replacement may happen to spell the old name.
    strTrimmed.TrimRight(" ");
    if (nAt == std::wstring::npos && _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strTrimmed)),
                                             reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strOld))) == 0)
        return 0;
    if (strTrimmed.IsEmpty() && nAt == std::wstring::npos)
        return 0;
    // The name as typed, for the editor opened again after a refusal.
    const std::wstring strTyped = !strWide.empty() ? strWide : ShellCodePageToWide(pInfo->item.pszText);
    // A name no file can have is refused and told, never changed into
    // another one; the row keeps its name.
    CString strRefusal = nAt != std::wstring::npos ? ShellCharacterNotInCodePageMessage(strWide.data() + nAt, nUnits)
                                                   : ShellItemNameRefusal(strNew);
    if (!strRefusal.IsEmpty())
    {
        RefuseRename(nRow, strRefusal, strTyped);
        return 0;
    }
    CExtShellItemData* pData = GetItemRecord(nRow);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return 0;
    // A name another item of the folder has is refused: a rename never
    // takes the place of another file.
    const CString strOldPath = pData->m_pidl.GetPath();
    // An item without a path has no folder on disk to search for the same name, so only its shell
    // folder judges the new name.
    if (!strOldPath.IsEmpty())
    {
        // The folder is the old path up to its last backslash: "C:\x\a.txt" gives "C:\x".
        strRefusal = ShellNameTakenRefusal(strOldPath.Left(strOldPath.ReverseFind('\\')), strNew, strOldPath);
        if (!strRefusal.IsEmpty())
        {
            RefuseRename(nRow, strRefusal, strTyped);
            return 0;
        }
    }
    IShellFolder* pParent = pData->m_pidl.GetParentFolder();
    if (pParent == nullptr)
        return 0;
    WCHAR szWide[MAX_PATH * 2] = {};
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strNew, -1, szWide, MAX_PATH * 2);
    LPITEMIDLIST pidlNew = nullptr;
    // On success pidlNew receives the item's new id relative to the parent. The shell allocates
    // it, so it is freed with CoTaskMemFree on both paths below.
    const HRESULT hr = pParent->SetNameOf(nullptr, pData->m_pidl.GetLastItemId(), szWide, SHGDN_NORMAL, &pidlNew);
    pParent->Release();
    // Success without a new id counts as a failure and is told as E_FAIL, because the record could
    // not follow the item without it.
    if (FAILED(hr) || pidlNew == nullptr)
    {
        if (pidlNew != nullptr)
            ::CoTaskMemFree(pidlNew);
        // The folder's refusal is told too, with its reason.
        RefuseRename(nRow, ShellRenameFailureMessage(strOldPath, strNew, FAILED(hr) ? hr : E_FAIL), strTyped);
        return 0;
    }
    // The record gets the absolute list made of the current folder and the new id, so that later
    // commands reach the item under its new name. This has to happen before pidlNew is freed.
    pData->m_pidl.Combine(m_pidlCurrent, pidlNew);
    ::CoTaskMemFree(pidlNew);
    SetItemText(nRow, 0, strNew);
    ResortItems();
    // The row has its trimmed text and may have moved: the list view must
    // not write the typed text over the row now at its old index.
    return 0;
}

// Stores the message and the typed text and posts the telling. The row's record is kept rather
// than its number, since rows may move before the posted message arrives.
void CExtShellListCtrl::RefuseRename(int nRow, const CString& strMessage, const std::wstring& strName)
{
    m_strRenameRefusal = strMessage;
    m_pRenameRefusedRecord = GetItemRecord(nRow);
    m_strRenameRefused = strName;
    ::PostMessageA(m_hWnd, g_nMsgTellRenameRefusal, 0, 0);
}

void CExtShellListCtrl::EditRefusedNameAgain()
{
    // Taken over and cleared at once, so that one refusal opens the editor again at most once, and
    // a refusal in the new editor is stored afresh.
    const CExtShellItemData* pRecord = m_pRenameRefusedRecord;
    const std::wstring strName = m_strRenameRefused;
    m_pRenameRefusedRecord = nullptr;
    m_strRenameRefused.clear();
    // The record may have been deleted meanwhile, so it is only used if the list still owns it. A
    // hidden list, or one that lost the focus, gets no editor either.
    if (pRecord == nullptr || !OwnsRecord(pRecord) || !IsWindowVisible() || ::GetFocus() != m_hWnd)
        return;
    const int nCount = GetItemCount();
    for (int nRow = 0; nRow < nCount; ++nRow)
    {
        if (GetItemRecord(nRow) != pRecord)
            continue;
        // Sent as a message so that it passes through WindowProc, which marks the rename as asked;
        // OnBeginLabelEdit would refuse it otherwise.
        const HWND hEdit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_EDITLABELA, static_cast<WPARAM>(nRow), 0));
        if (hEdit != nullptr)
        {
            // Puts back the text as typed, including characters the code page lacks, and then
            // selects it all, so that the next key replaces it.
            ShellSetWindowTextWide(hEdit, strName);
            ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
        }
        return;
    }
}

// ---- renaming by a click -----------------------------------------------------------------------------

bool CExtShellListCtrl::IsClickOnRenameRow(WPARAM wParam, LPARAM lParam, int& nRow)
{
    // nRow stays -1 for each refusal and is set only together with a result of true.
    nRow = -1;
    // With Shift or Ctrl the click is about the selection, and without the style labels cannot be
    // edited.
    if ((wParam & (MK_SHIFT | MK_CONTROL)) != 0 || (GetStyle() & LVS_EDITLABELS) == 0)
        return false;
    UINT nFlags = 0;
    const int nHit = HitTest(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), &nFlags);
    // The click has to hit the label, not the icon, of a row that is selected, focused and the
    // only one selected.
    if (nHit < 0 || (nFlags & LVHT_ONITEMLABEL) == 0 ||
        GetItemState(nHit, LVIS_SELECTED | LVIS_FOCUSED) != (LVIS_SELECTED | LVIS_FOCUSED) ||
        ::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) != 1)
        return false;
    // The second click of a double click is none.
    if (m_bClickedBefore &&
        CClock::Get().SteadyMilliseconds() - m_nLastClickAt < static_cast<int64_t>(::GetDoubleClickTime()))
        return false;
    nRow = nHit;
    return true;
}

// Does not open the editor but waits for the double-click time, so that a second click can still
// make this a double click, whose handling cancels the wait.
void CExtShellListCtrl::ArmClickRename(int nRow, LPARAM lParam)
{
    // A null record means that nothing is armed, here and in the other methods of the click
    // rename, so a row without a record is not armed at all.
    m_pClickRenameRecord = GetItemRecord(nRow);
    if (m_pClickRenameRecord == nullptr)
        return;
    m_nClickRenameRow = nRow;
    m_nClickRenameArmedAt = CClock::Get().SteadyMilliseconds();
    m_ptClickRename = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    SetTimer(kClickRenameTimerId, ::GetDoubleClickTime(), nullptr);
}

void CExtShellListCtrl::CancelClickRename()
{
    if (m_pClickRenameRecord == nullptr)
        return;
    m_pClickRenameRecord = nullptr;
    m_nClickRenameRow = -1;
    // A window timer keeps firing until it is killed.
    if (m_hWnd != nullptr)
        KillTimer(kClickRenameTimerId);
}

void CExtShellListCtrl::OnClickRenameTimer()
{
    // A timer message already in the queue when the rename was cancelled still arrives and finds
    // nothing armed.
    if (m_pClickRenameRecord == nullptr)
    {
        KillTimer(kClickRenameTimerId);
        return;
    }
    // The double click's time on the installed clock.
    const int64_t nLeft =
        static_cast<int64_t>(::GetDoubleClickTime()) - (CClock::Get().SteadyMilliseconds() - m_nClickRenameArmedAt);
    // The timer and the installed clock need not agree: with 500 ms to wait and 480 counted by the
    // clock, the timer is set again for the remaining 20.
    if (nLeft > 0)
    {
        SetTimer(kClickRenameTimerId, static_cast<UINT>(nLeft), nullptr);
        return;
    }
    // Copied first because CancelClickRename clears both. The wait is over whatever the checks
    // below decide, so it is cancelled before them.
    const CExtShellItemData* pRecord = m_pClickRenameRecord;
    const int nRow = m_nClickRenameRow;
    CancelClickRename();
    // Still the one selected, focused row of the focused list, the button
    // up (a press held that long is no click) and no rename open.
    if (!OwnsRecord(pRecord) || GetItemRecord(nRow) != pRecord || ::GetFocus() != m_hWnd ||
        (::GetKeyState(VK_LBUTTON) & 0x8000) != 0 ||
        GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED) != (LVIS_SELECTED | LVIS_FOCUSED) ||
        ::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) != 1 ||
        ::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0) != 0)
        return;
    ::SendMessageA(m_hWnd, LVM_EDITLABELA, static_cast<WPARAM>(nRow), 0);
}

// Takes LVS_EDITLABELS off while the base class handles a mouse message, so that the list view
// does not arm a rename of its own, and puts it back only if it was set.
LRESULT CExtShellListCtrl::DefaultWithoutEditLabels(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool bEditLabels = (GetStyle() & LVS_EDITLABELS) != 0;
    if (bEditLabels)
        ModifyStyle(LVS_EDITLABELS, 0);
    const HWND hWnd = m_hWnd;
    const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
    // The handling may destroy the window; the copied handle shows that without reading the
    // object.
    if (bEditLabels && ::IsWindow(hWnd))
        ModifyStyle(0, LVS_EDITLABELS);
    return lResult;
}

// ---- opening ---------------------------------------------------------------------------------------

bool CExtShellListCtrl::NotifyItemExecute(HWND hWnd, int nRow, UINT nTrigger, UINT nReserved)
{
    ShellItemExecuteData data = {};
    data.m_hWndSender = hWnd;
    data.m_nItem = nRow;
    data.m_nTrigger = nTrigger;
    data.m_nReserved = nReserved;
    return SendShellItemExecute(hWnd, data);
}

// Opens one row, or the selected rows for -1. The parent is asked first and ends the matter by
// setting the handled flag. For -1 it is asked once about the selection and then, through the
// recursive calls, once more for each row. With -1 the result is true when rows were selected,
// whatever became of the single ones.
bool CExtShellListCtrl::ExecuteItem(int nRow, UINT nTrigger)
{
    if (NotifyItemExecute(m_hWnd, nRow, nTrigger, 0))
        return true;
    if (nRow == -1)
    {
        std::vector<int> rows;
        GetSelectedItems(rows);
        if (rows.empty())
            return false;
        // Records of rows that an opening may remove are looked up again.
        std::vector<const CExtShellItemData*> records;
        for (int nSelected : rows)
            records.push_back(GetItemRecord(nSelected));
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const CExtShellItemData* pData = records[i];
            if (pData == nullptr || !OwnsRecord(pData))
                continue;
            int nAt = rows[i];
            // The recursive call takes a row number, so the record must still be at its old row; a
            // row that has moved is skipped.
            if (GetItemRecord(nAt) != pData)
                continue;
            // With several rows selected, the folders among them are passed over; a folder
            // selected alone is opened.
            if (rows.size() > 1 && m_pCurrentFolder != nullptr && pData->m_pidl.GetPtr() != nullptr)
            {
                LPCITEMIDLIST pidlLast = pData->m_pidl.GetLastItemId();
                SFGAOF nAttributes = 0x62000000;
                if (SUCCEEDED(m_pCurrentFolder->GetAttributesOf(1, &pidlLast, &nAttributes)) &&
                    (nAttributes & SFGAO_FOLDER) != 0)
                    continue;
            }
            ExecuteItem(nAt, nTrigger);
        }
        return true;
    }
    if (nRow < 0 || nRow >= GetItemCount())
        return false;
    CExtShellItemData* pData = GetItemRecord(nRow);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return false;
    LPCITEMIDLIST pidlLast = pData->m_pidl.GetLastItemId();
    SFGAOF nAttributes = 0x62000000;
    // If the folder cannot be asked, the item counts as a file, unless its entry kind is a special
    // one: those are opened as folders whatever their attributes.
    if (m_pCurrentFolder == nullptr || FAILED(m_pCurrentFolder->GetAttributesOf(1, &pidlLast, &nAttributes)))
        nAttributes = 0;
    if ((nAttributes & SFGAO_FOLDER) != 0 || pData->m_dwEntryKind != __ENTRY_ITEM)
    {
        OpenFolderItem(pData->m_pidl);
        return true;
    }
    if ((m_nOptions & __OPT_OPEN_FILES) == 0)
        return false;
    const CString strPath = pData->m_pidl.GetPath();
    // An empty last id names the desktop itself, which is no child of the current folder, so the
    // desktop folder is used for it.
    IShellFolder* pFolder = PidlIsEmpty(pidlLast) ? CExtShellBase::GetDesktopFolder() : m_pCurrentFolder;
    if (pFolder == nullptr)
        return false;
    // This reference keeps the folder alive until the end, even if running the command makes the
    // list let go of its current folder.
    pFolder->AddRef();
    bool bResult = false;
    // This menu is not shown. It is filled so that the item's default command can be found and
    // run; GetMenuDefaultItem answers -1 when there is none.
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu != nullptr && m_scm.AttachItem(pFolder, pidlLast) &&
        m_scm.QueryContextMenu(hMenu, 0, __CMD_FIRST, __CMD_LAST, CMF_EXPLORE | CMF_CANRENAME))
    {
        const UINT nDefault = ::GetMenuDefaultItem(hMenu, FALSE, 0);
        if (nDefault != static_cast<UINT>(-1) && m_scm.InvokeCommand(nDefault))
            bResult = true;
    }
    // Reached when there is no default command or it failed. A bare namespace id goes to
    // ShellExecute; other items are opened by path or, lacking one, by their parsing name.
    if (!bResult)
    {
        const CString strName = CommandDisplayNameOf(pFolder, pidlLast, SHGDN_FORPARSING | SHGDN_INFOLDER);
        if (CommandIsNamespaceId(strName))
        {
            ::ShellExecuteA(::GetDesktopWindow(), nullptr, strName, nullptr, nullptr, SW_SHOW);
            bResult = true;
        }
        else
        {
            const CString strTarget = !strPath.IsEmpty() ? strPath : strName;
            if (!strTarget.IsEmpty())
            {
                OpenHyperLinkTarget(strTarget, 0, false);
                bResult = true;
            }
        }
    }
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
    pFolder->Release();
    return bResult;
}

// ---- the context menu --------------------------------------------------------------------------------

void CExtShellListCtrl::OnContextMenu(HWND, POINT ptScreen)
{
    // TrackPopupMenu runs a message loop of its own, in which another request for a menu can
    // arrive; the state bit keeps it from opening a second one.
    if ((m_nState & __STATE_MENU_TRACKING) != 0 || (m_nOptions & __OPT_CONTEXT_MENU) == 0)
        return;
    std::vector<int> rows;
    GetSelectedItems(rows);
    if (ptScreen.x == -1 && ptScreen.y == -1)
    {
        // From the keyboard: at the focused row, else the top-left corner.
        RECT rc = {};
        const int nFocused = GetFocusedItem();
        POINT pt = {0, 0};
        if (nFocused >= 0 && GetItemRect(nFocused, &rc, LVIR_LABEL))
            pt = {rc.left, rc.bottom};
        ::ClientToScreen(m_hWnd, &pt);
        ptScreen = pt;
    }
    POINT ptClient = ptScreen;
    ::ScreenToClient(m_hWnd, &ptClient);
    UINT nHitFlags = 0;
    const int nHit = HitTest(ptClient, &nHitFlags);

    IShellFolder* pFolder = nullptr;
    CExtPIDL pidlItem;
    UINT nFlags = 0;
    // With at most one row selected, the row at the menu's position decides, and a place without a
    // row gives the menu of the current folder. With more rows the selection is prepared further
    // down, and nFlags stays 0 until Shift is tested.
    if (rows.size() <= 1)
    {
        const CExtShellItemData* pData = (nHit >= 0 && (nHitFlags & LVHT_ONITEM) != 0) ? GetItemRecord(nHit) : nullptr;
        if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr)
        {
            pidlItem.Assign(pData->m_pidl);
            LPCITEMIDLIST pidlLast = pidlItem.GetLastItemId();
            // This entry names a folder that is not a child of the current one, so the folder that
            // contains it has to be bound.
            if (pData->m_dwEntryKind == __ENTRY_PARENT && !PidlIsEmpty(pidlLast))
                pFolder = CommandBindParentOf(pidlItem);
            else
            {
                // Neither pointer comes with a reference for this method. Adding one makes them
                // equal to a bound folder, and the single Release at the end fits all cases.
                pFolder = PidlIsEmpty(pidlLast) ? CExtShellBase::GetDesktopFolder() : m_pCurrentFolder;
                if (pFolder != nullptr)
                    pFolder->AddRef();
            }
            nFlags = CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT;
        }
        else
        {
            if (m_pidlCurrent.GetPtr() == nullptr)
                return;
            pidlItem.Assign(m_pidlCurrent);
            pFolder = CommandBindParentOf(pidlItem);
            nFlags = CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT | CMF_VERBSONLY;
        }
    }
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0)
        nFlags |= CMF_EXTENDEDVERBS;
    // The list stays the owner until the menu is done. The chosen command is sent, not posted, so
    // it runs before the owner is reset.
    m_scm.SetOwner(this);
    const bool bCtrl = CommandKeyDown(VK_CONTROL);
    HMENU hMenu = ::CreatePopupMenu();
    bool bPrepared = false;
    if (hMenu != nullptr)
    {
        if (rows.size() <= 1)
            bPrepared = pFolder != nullptr && m_scm.AttachItem(pFolder, pidlItem.GetLastItemId());
        else
            bPrepared = PrepareContextMenuForItems(rows, m_scm);
    }
    if (bPrepared)
    {
        const bool bAdded =
            m_scm.QueryContextMenu(hMenu, 0, __CMD_FIRST, __CMD_LAST, nFlags) && ::GetMenuItemCount(hMenu) > 0;
        // An empty menu is not shown, except with Ctrl held, when a grayed "---" stands in it.
        if (!bAdded && bCtrl)
            ::AppendMenuA(hMenu, MF_STRING | MF_GRAYED, __CMD_EMPTY_MENU, "---");
        // Rename is carried out in the label editor, so the command goes when labels cannot be
        // edited.
        if ((GetStyle() & LVS_EDITLABELS) == 0)
            ::DeleteMenu(hMenu, __CMD_RENAME, MF_BYCOMMAND);
        // Counted again because the removal may have left nothing to show.
        if (::GetMenuItemCount(hMenu) > 0)
        {
            m_nState |= __STATE_MENU_TRACKING;
            // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
            // The id is then sent as WM_COMMAND with lParam 0, the form that WindowProc passes to
            // OnCommandRange.
            const UINT nCmd = static_cast<UINT>(
                ::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr));
            m_nState &= ~__STATE_MENU_TRACKING;
            if (nCmd >= __CMD_FIRST && nCmd <= __CMD_LAST && ::IsWindow(m_hWnd))
                ::SendMessageA(m_hWnd, WM_COMMAND, nCmd, 0);
        }
    }
    m_scm.SetOwner(nullptr);
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
    if (pFolder != nullptr)
        pFolder->Release();
}

void CExtShellListCtrl::OnCommandRange(UINT nCmdId)
{
    // Rename is the list's own work, done in the label editor on the focused row; the other ids
    // belong to the menu that m_scm was last filled with.
    if (nCmdId == __CMD_RENAME)
    {
        const int nFocused = GetFocusedItem();
        if (nFocused >= 0)
            ::SendMessageA(m_hWnd, LVM_EDITLABELA, static_cast<WPARAM>(nFocused), 0);
        return;
    }
    m_scm.InvokeCommand(nCmdId);
}

bool CExtShellListCtrl::PrepareContextMenuForItems(const std::vector<int>& rows, CExtSCM& scm)
{
    // A protected item among several rows leaves them without a menu, so that no command reaches
    // it as part of a group. A single protected row is let through.
    if (rows.empty() || (rows.size() > 1 && HasProtectedItems(rows)))
        return false;
    const CExtShellItemData* pFirst = GetItemRecord(rows.front());
    if (pFirst == nullptr || pFirst->m_pidl.GetPtr() == nullptr)
        return false;
    // The first row's parent serves all rows, as their last ids mean something only within it, so
    // the rows must lie in the same folder.
    IShellFolder* pFolder = pFirst->m_pidl.GetParentFolder();
    if (pFolder == nullptr)
        return false;
    std::vector<LPCITEMIDLIST> items;
    for (int nRow : rows)
        if (const CExtShellItemData* pData = GetItemRecord(nRow))
            items.push_back(pData->m_pidl.GetLastItemId());
    const bool bResult = !items.empty() && scm.AttachItems(pFolder, static_cast<UINT>(items.size()), items.data());
    pFolder->Release();
    return bResult;
}

bool CExtShellListCtrl::PrepareContextMenuForItem(int nRow, CExtSCM& scm)
{
    const CExtShellItemData* pData = GetItemRecord(nRow);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return false;
    IShellFolder* pFolder = pData->m_pidl.GetParentFolder();
    if (pFolder == nullptr)
        return false;
    const bool bResult = scm.AttachItem(pFolder, pData->m_pidl.GetLastItemId());
    pFolder->Release();
    return bResult;
}

// ---- protection and deleting -----------------------------------------------------------------------

bool CExtShellListCtrl::IsProtectedItem(int nRow)
{
    // A row out of range is answered as not protected.
    if (m_hWnd == nullptr || nRow < 0 || nRow >= GetItemCount())
        return false;
    const CString strText = GetItemText(nRow, 0);
    // The entries for the root and the parent folder are known by their text, before any record is
    // needed.
    if (strText == "\\" || strText == "..")
        return true;
    const CExtShellItemData* pData = GetItemRecord(nRow);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return false;
    // Compared by item-id list, since the names of these folders depend on the system's language.
    // CSIDL_DRIVES has to stay among them: its list is also needed for the test of the parent
    // below.
    static const int arrFolders[] = {CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_CONNECTIONS, CSIDL_BITBUCKET, CSIDL_CONTROLS};
    CExtPIDL pidlDrives;
    for (int nFolder : arrFolders)
    {
        CExtPIDL pidlSpecial;
        if (!pidlSpecial.SetSpecialFolder(m_hWnd, nFolder))
            continue;
        if (pidlSpecial.IsEqual(pData->m_pidl))
            return true;
        if (nFolder == CSIDL_DRIVES)
            pidlDrives = pidlSpecial;
    }
    // Whatever lies directly in the drives folder is protected as well. "C:\" has that folder as
    // its parent, while "C:\x" has the drive and can be deleted.
    LPITEMIDLIST pidlParent = nullptr;
    if (pidlDrives.GetPtr() != nullptr && PidlCopyParent(pData->m_pidl, &pidlParent) >= 0 && pidlParent != nullptr)
    {
        const bool bInDrives = pidlDrives.IsEqual(pidlParent);
        PidlFree(pidlParent);
        if (bInDrives)
            return true;
    }
    return false;
}

bool CExtShellListCtrl::HasProtectedItems(const std::vector<int>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [this](int nRow) { return IsProtectedItem(nRow); });
}

int CExtShellListCtrl::CountProtectedItems(const std::vector<int>& rows)
{
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [this](int nRow) { return IsProtectedItem(nRow); }));
}

void CExtShellListCtrl::RemoveProtectedItems(std::vector<int>& rows)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int nRow) { return IsProtectedItem(nRow); }),
               rows.end());
}

void CExtShellListCtrl::DeleteSelectedItems()
{
    std::vector<int> rows;
    GetSelectedItems(rows);
    if (rows.empty())
        return;
    // Protected rows are left out without a message and the others are still deleted.
    if (HasProtectedItems(rows))
        RemoveProtectedItems(rows);
    // Paths that are empty would end the list of paths early: they are left
    // out.
    std::string strFrom;
    int nPaths = 0;
    for (int nRow : rows)
    {
        const CExtShellItemData* pData = GetItemRecord(nRow);
        if (pData == nullptr)
            continue;
        const CString strPath = pData->m_pidl.GetPath();
        if (strPath.IsEmpty())
            continue;
        // SHFileOperation reads paths that each end with a null, and one more null ends the list:
        // "C:\a" and "C:\b" become C:\a, null, C:\b, null, null.
        strFrom.append(static_cast<LPCSTR>(strPath), static_cast<size_t>(strPath.GetLength()));
        strFrom.push_back('\0');
        ++nPaths;
    }
    // All rows may have dropped out as protected or without a path; the operation is not started
    // with an empty list.
    if (nPaths == 0)
        return;
    strFrom.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.hwnd = m_hWnd;
    op.wFunc = FO_DELETE;
    op.pFrom = strFrom.c_str();
    // FOF_ALLOWUNDO is what sends the files to the recycle bin; without it they would be deleted
    // for good.
    op.fFlags = FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS;
    ::SHFileOperationA(&op);
    // The operation can show dialogs and handle messages, so the list may have been destroyed by
    // the time it returns.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (::GetFocus() != m_hWnd)
    {
        const HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
        const HWND hWndForeground = ::GetForegroundWindow();
        // The top window is brought forward unless it, or a child of it, is already in front.
        if (hWndTop != nullptr && hWndForeground != hWndTop && !::IsChild(hWndTop, hWndForeground))
            ::SetForegroundWindow(hWndTop);
        SetFocus();
    }
    // With watching on, the change notification refreshes the list. Else
    // the rows are brought up to date with what the shell really removed.
    if ((m_nOptions & __OPT_WATCH) == 0)
        FillFromPIDL(m_pidlCurrent, false, nullptr);
}
