/*
 * Fills a tree with shell items on demand and keeps it in step with the disk. FillChildren
 * enumerates a folder and hands each list to AddChildItem, which filters it and then updates the
 * matching item or inserts a new one with its data and watch client. Expanding an item starts
 * clients and collapsing stops them; their messages return through WindowProc, and m_mapClients
 * leads from client to item. Messages sent on the way can delete items or the window, so handles
 * are checked again after such steps. The data belongs to the item's record and is deleted with
 * it.
 */
#include "toolkit/shell/shell_tree_ctrl.h"

#include "toolkit/base/registered_message.h"
#include "toolkit/shell/shell_path_utils.h"
#include "toolkit/shell/shell_messages.h"

#include "toolkit/shell/shell_services.h"
#include "toolkit/theme/paint_manager.h"

#include <set>
#include <vector>

IMPLEMENT_DYNCREATE(CExtShellTreeCtrl, CExtTreeCtrl)

LPCTSTR CExtShellTreeCtrl::g_pszPlaceholderText = "---";
UINT CExtShellTreeCtrl::g_nMsgTellRenameRefusal = ::RegisterWindowMessageA(ext_msg_name::kShellTreeTellRenameRefusal);

namespace {

// Everything a child's filters and records need, read at once.
// SHGDN_INCLUDE_NONFILESYS (the platform headers here lack it).
constexpr DWORD kShellTreeNonFileSys = 0x2000;

// The rename bit is wanted only while an item is being added, to decide whether its label can be
// edited. The result is cut back to kAttributesMask before it is stored.
constexpr ULONG kShellTreeAddMask = CExtShellItemData::kAttributesMask | SFGAO_CANRENAME;

// Empty for items without a file-system path, for which the shell call fails.
CString ShellTreePathOf(LPCITEMIDLIST pidl)
{
    CString strPath;
    if (pidl == nullptr)
        return strPath;
    char szPath[MAX_PATH] = {};
    if (::SHGetPathFromIDListA(pidl, szPath))
        strPath = szPath;
    return strPath;
}

// The attributes of an item through the folder that holds it; items near
// the top (the drives among them) go through CExtPIDL, whose floppy rule
// answers without touching the drive.
ULONG ShellTreeAttributesOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, LPCITEMIDLIST pidlAbsolute, ULONG nMask)
{
    if (pFolder == nullptr || pidlRelative == nullptr || PidlGetCount(pidlRelative) != 1 ||
        PidlGetCount(pidlAbsolute) <= 2)
    {
        CExtPIDL pidl(pidlAbsolute);
        return pidl.GetAttributesOf(nMask);
    }
    // The value is the request on the way in and the answer on the way out. A folder may set bits
    // nobody asked for, hence the mask on return. A failure gives 0, which passes no
    // shown-attributes test in AddChildItem.
    ULONG nAttributes = nMask;
    LPCITEMIDLIST arr[1] = {pidlRelative};
    if (FAILED(pFolder->GetAttributesOf(1, arr, &nAttributes)))
        return 0;
    return nAttributes & nMask;
}

// The bytes of a list's last record: the key children are matched by first.
std::string ShellTreeLastRecordKey(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return std::string();
    LPCITEMIDLIST pidlLast = PidlFindLast(pidl);
    // The size counts its own two bytes, so the key is the whole record. Equal keys only suggest
    // the same item, and one item can have differing records, so AddChildItem confirms a hit and
    // scans the children after a miss.
    const UINT nSize = pidlLast->mkid.cb;
    return std::string(reinterpret_cast<const char*>(pidlLast), nSize);
}

// The file-system path of a child asked of the folder that holds it
// (SHGetPathFromIDList binds the parent from the desktop on every call,
// which under Wine costs more the larger the folder); empty outside the file
// system, as SHGetPathFromIDList answers. False when the parsing name is no
// path (the caller asks as before).
bool ShellTreeChildPath(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwAttributes, CString& strPath)
{
    strPath.Empty();
    // Having no path is a full answer here and not a failure, so the caller does not ask the shell
    // a second time.
    if ((dwAttributes & SFGAO_FILESYSTEM) == 0)
        return true;
    if (pFolder == nullptr || pidlRelative == nullptr || PidlGetCount(pidlRelative) != 1)
        return false;
    // A path the code page cannot hold comes as its short form.
    strPath = PidlDisplayNameInCodePage(pFolder, pidlRelative, SHGDN_FORPARSING);
    // Accepts a drive form such as "C:\a" or a name that starts with two backslashes; other
    // parsing names are reported as no path.
    return strPath.GetLength() >= 3 &&
           ((strPath[1] == ':' && strPath[2] == '\\') || (strPath[0] == '\\' && strPath[1] == '\\'));
}

// The system small-icon index of a folder shown open.
int ShellTreeOpenIconOf(LPCITEMIDLIST pidlAbsolute)
{
    SHFILEINFOA sfi = {};
    ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi),
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_PIDL | SHGFI_OPENICON);
    return sfi.iIcon;
}

bool ShellTreeCompareEqual(LPCITEMIDLIST a, LPCITEMIDLIST b)
{
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    if (pDesktop == nullptr || a == nullptr || b == nullptr)
        return false;
    // Equal is exactly S_OK. An error from the comparison also counts as different, so two items
    // are not merged by mistake.
    return pDesktop->CompareIDs(0, a, b) == S_OK;
}

} // namespace

bool IsShellNamespaceId(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        return false;
    const int nLength = lstrlenA(lpszText);
    // The shortest accepted text has something between the braces; "::{}" has length 4 and is
    // refused.
    return nLength > 4 && lpszText[0] == ':' && lpszText[1] == ':' && lpszText[2] == '{' &&
           lpszText[nLength - 1] == '}';
}

// ---- CExtSWDCTI ----------------------------------------------------------------------------------------------

CExtShellTreeCtrl::CExtSWDCTI::CExtSWDCTI(HWND hWndTree, HTREEITEM hItem, LPCTSTR lpszPath)
    : m_hWndTree(hWndTree), m_hItem(hItem), m_strPath(lpszPath != nullptr ? lpszPath : "")
{}

CExtShellTreeCtrl::CExtSWDCTI::~CExtSWDCTI()
{
    // The worker may still ask for the path: it stops asking first.
    WatchStop();
}

CString CExtShellTreeCtrl::CExtSWDCTI::GetPath() const
{
    // The watching worker reads the path while a rename may set it, so both sides take the lock
    // and the caller gets a copy.
    CSingleLock lock(&m_csPath, TRUE);
    return m_strPath;
}

HWND CExtShellTreeCtrl::CExtSWDCTI::GetNotifyWindow() const
{
    return m_hWndTree;
}

void CExtShellTreeCtrl::CExtSWDCTI::SetPath(LPCTSTR lpszPath)
{
    CSingleLock lock(&m_csPath, TRUE);
    m_strPath = lpszPath != nullptr ? lpszPath : "";
}

// ---- construction --------------------------------------------------------------------------------------------

CExtShellTreeCtrl::CExtShellTreeCtrl()
    : m_hItemContext(nullptr), m_nOptions(__STF_WATCH | __STF_CONTEXT_MENU),
      m_dwShownAttributes(kDefaultShownAttributes), m_dwRequiredAttributes(0), m_dwExcludedAttributes(0),
      m_nHiddenAlpha(kDefaultHiddenAlpha), m_nReadOnlyAlpha(kDefaultReadOnlyAlpha), m_pFillIndex(nullptr),
      m_pFillOpenIcons(nullptr), m_bLastFillEnumerated(false)
{}

CExtShellTreeCtrl::~CExtShellTreeCtrl()
{
    // The tree control's destructor would only reach its own record
    // deletion: the shell data goes here.
    CExtShellTreeCtrl::DeleteItemInfoSubtree(nullptr);
}

void CExtShellTreeCtrl::SetOption(BYTE nBit, bool bOn)
{
    if (bOn)
        m_nOptions |= nBit;
    else
        m_nOptions &= BYTE(~nBit);
}

void CExtShellTreeCtrl::SetFillOption(bool bIncludeFiles, bool bRefill)
{
    // With bRefill false only the option changes, and the items stay as they are until the next
    // fill. Otherwise the whole tree is emptied and built again from the root.
    if (bIncludeFiles == GetFillOption())
        return;
    SetOption(__STF_INCLUDE_FILES, bIncludeFiles);
    if (!bRefill || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    FillChildren(TVI_ROOT, true);
}

// Only stores the folder; it takes effect at the next FillChildren of TVI_ROOT. An empty list
// stands for the desktop.
void CExtShellTreeCtrl::SetRootFolder(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        m_pidlRoot.Empty();
    else
        m_pidlRoot.Assign(pidl);
}

// ---- items ---------------------------------------------------------------------------------------------------

CExtShellItemData* CExtShellTreeCtrl::GetItemData(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return nullptr;
    auto it = m_mapItemInfo.find(hItem);
    if (it == m_mapItemInfo.end())
        return nullptr;
    // The data hangs on the tree's own item record, not on the platform item, whose lParam is
    // inserted as zero. The pointer is good only as long as the item is.
    return reinterpret_cast<CExtShellItemData*>(it->second->m_lParam);
}

CExtShellTreeCtrl::CExtSWDCTI* CExtShellTreeCtrl::GetWatchClient(HTREEITEM hItem)
{
    CExtShellItemData* pData = GetItemData(hItem);
    // The cast holds because AttachItemData creates the clients as CExtSWDCTI.
    return pData != nullptr ? static_cast<CExtSWDCTI*>(pData->m_pWatchClient) : nullptr;
}

HTREEITEM CExtShellTreeCtrl::FindItemOfClient(CExtSWDC* pClient) const
{
    // The pointer comes out of a message and may belong to a client deleted since. It is used only
    // as a key and not dereferenced, so a stale one simply finds nothing.
    auto it = m_mapClients.find(pClient);
    return it != m_mapClients.end() ? it->second : nullptr;
}

// Gives an item its data and watch client, replacing what it had. The item's record must exist
// already, else nothing is attached and null is returned.
CExtShellItemData* CExtShellTreeCtrl::AttachItemData(HTREEITEM hItem, LPCITEMIDLIST pidlAbsolute, DWORD dwAttributes,
                                                     int nImage, bool bReadOnly, LPCTSTR lpszPath)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return nullptr;
    if (auto* pOld = reinterpret_cast<CExtShellItemData*>(pInfo->m_lParam))
    {
        // The old client leaves the map before it is deleted, so a late message from it finds no
        // item.
        m_mapClients.erase(pOld->m_pWatchClient);
        delete pOld;
    }
    auto* pData = new CExtShellItemData;
    if (pidlAbsolute != nullptr)
        pData->m_pidl.Assign(pidlAbsolute);
    pData->m_dwAttributes = dwAttributes & CExtShellItemData::kAttributesMask;
    pInfo->m_lParam = reinterpret_cast<DWORD_PTR>(pData);
    if (bReadOnly)
        pInfo->m_dwLabelEditStyle |= ES_READONLY;
    // A null path makes the shell work it out from the list; an empty string is kept as it is and
    // means that there is none.
    auto* pClient =
        new CExtSWDCTI(m_hWnd, hItem, lpszPath != nullptr ? CString(lpszPath) : ShellTreePathOf(pidlAbsolute));
    pData->m_pWatchClient = pClient;
    // This entry lets the client's messages find their item again. It has to be erased whenever
    // the client is deleted.
    m_mapClients[pClient] = hItem;
    pInfo->m_nIconIndex = pInfo->m_nIconIndexExpanded = nImage;
    return pData;
}

void CExtShellTreeCtrl::OnItemInfoDeleting(TREEITEMINFO_t& info)
{
    auto* pData = reinterpret_cast<CExtShellItemData*>(info.m_lParam);
    // Cleared before the deletion, so a look-up made meanwhile gets null and not freed data.
    info.m_lParam = 0;
    if (pData == nullptr)
        return;
    m_mapClients.erase(pData->m_pWatchClient);
    delete pData; // the watch client stops watching
}

void CExtShellTreeCtrl::DeleteItemInfoSubtree(HTREEITEM hItem)
{
    // Null drops all records, TVI_ROOT's included, and is used when the window or the control goes
    // away.
    if (hItem == nullptr)
    {
        m_hItemContext = nullptr;
        CExtTreeCtrl::DeleteItemInfoSubtree(nullptr);
        return;
    }
    if (hItem == TVI_ROOT)
    {
        // Emptying the tree keeps the desktop record of TVI_ROOT.
        m_hItemContext = nullptr;
        // TVI_ROOT's record is moved out of the map, the rest is deleted through the null case,
        // and then the record is put back.
        std::unique_ptr<TREEITEMINFO_t> pRoot;
        auto it = m_mapItemInfo.find(TVI_ROOT);
        if (it != m_mapItemInfo.end())
        {
            pRoot = std::move(it->second);
            m_mapItemInfo.erase(it);
        }
        CExtTreeCtrl::DeleteItemInfoSubtree(nullptr);
        if (pRoot)
            m_mapItemInfo[TVI_ROOT] = std::move(pRoot);
        return;
    }
    // The remembered context item may lie anywhere under the deleted one, so the whole branch is
    // tested.
    if (m_hItemContext != nullptr && IsItemInBranch(hItem, m_hItemContext))
        m_hItemContext = nullptr;
    CExtTreeCtrl::DeleteItemInfoSubtree(hItem);
}

// ---- attaching and destroying --------------------------------------------------------------------------------

void CExtShellTreeCtrl::PreSubclassWindow()
{
    UpdateIcons(false);
    // TVI_ROOT needs its record before the next call, because AttachItemData only attaches to a
    // record that exists.
    m_mapItemInfo[TVI_ROOT] = std::make_unique<TREEITEMINFO_t>();
    // With no lists given this stands for the desktop. bAsRoot attaches the data to TVI_ROOT
    // without inserting a visible item.
    AddChildItem(nullptr, nullptr, nullptr, nullptr, true, false);
    // Brings the keyboard messages to OnHookSpyKeyMsg; PostNcDestroy removes the hook again.
    HookSpy(HSF_KEYBOARD);
    m_nOptions &= BYTE(~__STF_MENU_TRACKING);
    CExtWTC<CExtTreeCtrl>::PreSubclassWindow();
}

void CExtShellTreeCtrl::PostNcDestroy()
{
    UnhookSpy();
    m_nOptions &= BYTE(~__STF_MENU_TRACKING);
    m_hItemContext = nullptr;
    m_pidlRoot.Empty();
    m_pidlDelayFocus.Empty();
    // The control object can outlive its window, so the data tied to item handles goes now, and
    // with it the watch clients that post to the window.
    DeleteItemInfoSubtree(nullptr);
    CExtWTC<CExtTreeCtrl>::PostNcDestroy();
}

// ---- icons ---------------------------------------------------------------------------------------------------

void CExtShellTreeCtrl::UpdateIcons(bool bDefer)
{
    // Deferring sets only a bit, so a fill that adds hundreds of items marks the icons hundreds of
    // times but copies the image list once, when OnIconsQuery next runs.
    m_hItemContext = nullptr;
    if (bDefer)
        m_nOptions |= __STF_ICONS_OUT_OF_DATE;
    else
        SyncIcons();
}

void CExtShellTreeCtrl::SyncIcons()
{
    // The tree's icons are a copy of the system's small image list, made again only when marked
    // out of date.
    if ((m_nOptions & __STF_ICONS_OUT_OF_DATE) == 0)
        return;
    m_nOptions &= BYTE(~__STF_ICONS_OUT_OF_DATE);
    // RemoveAllIcons and AddIcon ask OnIconsQuery again: the bit is clear.
    RemoveAllIcons();
    HIMAGELIST hList = CExtShellBase::GetSmallImageList().GetSafeHandle();
    if (hList == nullptr)
        return;
    const int nCount = ImageList_GetImageCount(hList);
    for (int i = 0; i < nCount; ++i)
    {
        CExtCmdIcon icon;
        if (HICON hIcon = ImageList_GetIcon(hList, i, 0))
            icon.AssignFromHICON(hIcon, false);
        // Items store the system list's index, so icon i must land at position i. An empty icon is
        // added even where none could be read, since skipping it would shift all the later ones.
        AddIcon(icon);
    }
}

void CExtShellTreeCtrl::OnIconsQuery()
{
    SyncIcons();
}

// ---- filling -------------------------------------------------------------------------------------------------

int CExtShellTreeCtrl::ComputeChildrenFlag(DWORD dwAttributes) const
{
    // Answers whether the item gets an expand mark. With files shown, each folder does, as it may
    // hold files; a removable one does without being looked into. Otherwise a folder holding only
    // files gets 0, and one with a subfolder gets 1.
    if ((dwAttributes & SFGAO_FOLDER) == 0)
        return 0;
    if ((m_nOptions & __STF_INCLUDE_FILES) != 0 || (dwAttributes & SFGAO_REMOVABLE) != 0)
        return 1;
    return (dwAttributes & SFGAO_HASSUBFOLDER) != 0 ? 1 : 0;
}

// Fills one item, or the whole tree for TVI_ROOT. With bClearFirst the children are thrown away
// and read anew. Without it existing items are matched and kept, so their expansion survives, and
// those that are gone are removed. True does not mean that the folder could be read;
// m_bLastFillEnumerated tells that.
bool CExtShellTreeCtrl::FillChildren(HTREEITEM hItem, bool bClearFirst)
{
    if (m_hWnd == nullptr)
        return false;
    // 1. The list to enumerate.
    CExtPIDL pidlCopy;
    if (hItem == TVI_ROOT)
    {
        if (m_pidlRoot.GetPtr() != nullptr)
            pidlCopy.Assign(m_pidlRoot);
    }
    else
    {
        CExtShellItemData* pData = GetItemData(hItem);
        if (pData != nullptr)
            pidlCopy.Assign(pData->m_pidl);
        // A refill without clearing drops what its enumeration no longer
        // gives (below); the children's paths are checked one by one only
        // when there is no enumeration (each check parses a path, which
        // costs the platform a look through the folder).
        if (bClearFirst)
            DeleteChildItems(hItem);
    }
    // Reset before the returns below, so RefreshItemContent does not act on the result of an
    // earlier fill.
    m_bLastFillEnumerated = false;
    IShellFolder* pDesktop = GetDesktopFolder();
    if (pDesktop == nullptr)
        return false;
    // 2.-3. The folder, and the root item for the whole tree.
    HTREEITEM hParent = hItem;
    bool bRootInserted = false;
    IShellFolder* pFolder = nullptr;
    LPCITEMIDLIST pidlBind = pidlCopy.GetPtr() != nullptr ? pidlCopy.GetPtr() : GetDesktopPidl();
    HRESULT hr = E_FAIL;
    // The desktop's empty list is not bound; it takes the next branch, where the desktop folder
    // itself is used.
    if (pidlBind != nullptr && !PidlIsEmpty(pidlBind))
        hr = pDesktop->BindToObject(pidlBind, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    if (FAILED(hr) || pFolder == nullptr)
    {
        pFolder = pDesktop;
        pFolder->AddRef();
        if (hItem == TVI_ROOT)
        {
            // A root folder that cannot be bound is replaced by the desktop, and pidlCopy is
            // emptied so that the children are combined with the right parent.
            hParent = InsertRootItem(nullptr);
            bRootInserted = true;
            pidlCopy.Empty();
        }
        else if (pidlCopy.GetPtr() == nullptr ||
                 (!PidlIsEmpty(pidlCopy) && pDesktop->CompareIDs(0, pidlCopy, GetDesktopPidl()) != 0))
        {
            // This item's folder could not be opened. Going on would list the desktop's children
            // beneath it, so only the children whose paths no longer parse are removed.
            pFolder->Release();
            if (!bClearFirst)
                RemoveDeletedChildren(hItem);
            return true;
        }
    }
    else if (hItem == TVI_ROOT)
    {
        hParent = InsertRootItem(pidlCopy);
        bRootInserted = true;
    }
    if (hParent == nullptr)
    {
        pFolder->Release();
        if (!bClearFirst && hItem != TVI_ROOT)
            RemoveDeletedChildren(hItem);
        return true;
    }
    // 4. The children in enumeration order.
    DWORD dwFlags = SHCONTF_FOLDERS;
    if ((m_nOptions & __STF_INCLUDE_FILES) != 0)
        dwFlags |= SHCONTF_NONFOLDERS;
    if ((m_dwShownAttributes & SFGAO_HIDDEN) != 0)
        dwFlags |= SHCONTF_INCLUDEHIDDEN;
    const bool bCheckExisting = !bClearFirst;
    std::unordered_multimap<std::string, HTREEITEM> index;
    // The members point to locals of this call. The earlier values are kept and put back, so a
    // fill started inside another one does not leave the outer one with dangling pointers.
    std::unordered_multimap<std::string, HTREEITEM>* pIndexBefore = m_pFillIndex;
    if (bCheckExisting)
    {
        // The index speeds up the matching and also records which children were there before;
        // those missing from seen at the end are the ones to drop.
        for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h))
            if (CExtShellItemData* pData = GetItemData(h))
                index.emplace(ShellTreeLastRecordKey(pData->m_pidl), h);
        m_pFillIndex = &index;
    }
    std::unordered_map<int, int> openIcons;
    std::unordered_map<int, int>* pOpenIconsBefore = m_pFillOpenIcons;
    m_pFillOpenIcons = &openIcons;
    std::set<HTREEITEM> seen;
    bool bEnumerated = false;
    IEnumIDList* pEnum = nullptr;
    // A folder with nothing to list may answer S_FALSE and no enumerator. The fill then counts as
    // not enumerated, and the old children are checked by their paths instead.
    if (pFolder->EnumObjects(m_hWnd, dwFlags, &pEnum) == S_OK && pEnum != nullptr)
    {
        bEnumerated = true;
        LPITEMIDLIST pidlChild = nullptr;
        ULONG nFetched = 0;
        HRESULT hrNext = S_OK;
        while ((hrNext = pEnum->Next(1, &pidlChild, &nFetched)) == S_OK && nFetched == 1)
        {
            // Adding an item sends messages that can end with the window destroyed; the list just
            // fetched has no other owner at this point and is freed here.
            if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
            {
                PidlFree(pidlChild);
                bEnumerated = false;
                break;
            }
            if (HTREEITEM hChild = AddChildItem(hParent, pidlCopy, pidlChild, pFolder, false, bCheckExisting))
                seen.insert(hChild);
            // AddChildItem has taken the list over and freed it, also when it added nothing.
            pidlChild = nullptr;
        }
        // An enumeration that breaks off halfway has seen only some of the children; treating it
        // as complete would delete items that still exist.
        if (FAILED(hrNext))
            bEnumerated = false;
        pEnum->Release();
    }
    m_pFillIndex = pIndexBefore;
    m_pFillOpenIcons = pOpenIconsBefore;
    // A refill also drops the children the enumeration no longer gives (an
    // item that turned hidden, say): they were there before it and were not
    // seen now.
    if (bCheckExisting && bEnumerated && ::IsWindow(m_hWnd))
    {
        // The handles are gathered first and deleted afterwards. Some may be dead by now, because
        // AddChildItem itself deletes an item that no longer passes the filters.
        std::vector<HTREEITEM> gone;
        for (auto& entry : index)
            if (seen.count(entry.second) == 0 && IsValidItem(entry.second))
                gone.push_back(entry.second);
        for (HTREEITEM h : gone)
            SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
    }
    else if (bCheckExisting && hItem != TVI_ROOT && ::IsWindow(m_hWnd) && IsValidItem(hItem))
        RemoveDeletedChildren(hItem);
    m_bLastFillEnumerated = bEnumerated;
    // 5. A root item shows its children, which are there already.
    if (bRootInserted && m_hWnd != nullptr)
        ExpandFilledItem(hParent);
    // 6.
    pFolder->Release();
    return true;
}

// Adds one child, or updates the item that already stands for it, and returns the item. Null means
// that it was filtered out or could not be inserted. pidlChild belongs to this method from the
// call on.
HTREEITEM CExtShellTreeCtrl::AddChildItem(HTREEITEM hParent, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlChild,
                                          IShellFolder* pParentFolder, bool bAsRoot, bool bCheckExisting)
{
    struct ChildOwner
    {
        LPITEMIDLIST p;
        ~ChildOwner()
        {
            // Frees the child's list on each way out. The desktop's list is shared and must
            // survive.
            if (p != nullptr && p != CExtShellBase::GetDesktopPidl())
                PidlFree(p);
        }
    } owner{pidlChild};
    // 1. The absolute list.
    CExtPIDL pidlAbsolute;
    if (pidlParent != nullptr || pidlChild != nullptr)
        pidlAbsolute.Attach(PidlCombine(pidlParent != nullptr ? pidlParent : GetDesktopPidl(), pidlChild));
    else
        pidlAbsolute.Assign(GetDesktopPidl());
    if (pidlAbsolute.GetPtr() == nullptr)
        return nullptr;
    // 2. An existing child of the same list.
    HTREEITEM hExisting = nullptr;
    if (bCheckExisting && hParent != nullptr)
    {
        if (m_pFillIndex != nullptr)
        {
            // The desktop's comparison settles it among the children whose last record has the
            // same bytes, usually one.
            auto range = m_pFillIndex->equal_range(ShellTreeLastRecordKey(pidlAbsolute));
            for (auto it = range.first; it != range.second && hExisting == nullptr; ++it)
                if (CExtShellItemData* pData = GetItemData(it->second))
                    if (ShellTreeCompareEqual(pData->m_pidl, pidlAbsolute))
                        hExisting = it->second;
        }
        // A file's record can carry its size and date, so a changed file misses the index though
        // it is the same item. The full scan finds it and keeps it from being added twice.
        if (hExisting == nullptr)
            for (HTREEITEM h = GetChildItem(hParent); h != nullptr && hExisting == nullptr; h = GetNextSiblingItem(h))
                if (CExtShellItemData* pData = GetItemData(h))
                    if (ShellTreeCompareEqual(pData->m_pidl, pidlAbsolute))
                        hExisting = h;
    }
    // 3. The filters.
    const DWORD dwAttributes = ShellTreeAttributesOf(pParentFolder, pidlChild, pidlAbsolute, kShellTreeAddMask);
    // All the required bits, none of the excluded ones and at least one of the shown ones. With
    // SFGAO_FILESYSTEM required, SFGAO_LINK excluded and SFGAO_FOLDER shown, C:\Work passes, while
    // a shortcut and a virtual folder fail. The desktop's empty list is exempt.
    const bool bShown = pidlAbsolute.IsEmpty() ||
                        ((dwAttributes & m_dwRequiredAttributes) == m_dwRequiredAttributes &&
                         (dwAttributes & m_dwExcludedAttributes) == 0 && (dwAttributes & m_dwShownAttributes) != 0);
    if (hExisting != nullptr)
    {
        // 4.
        if (!bShown)
        {
            // An item that was shown and now fails the filters, such as one just hidden, is
            // removed; null keeps it out of the caller's seen set.
            SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hExisting));
            return nullptr;
        }
        // 5.
        CExtShellItemData* pData = GetItemData(hExisting);
        // The fresh list replaces the stored one, so its record is found in the index next time.
        // The label and the icon are left as they were.
        pData->m_pidl.Assign(pidlAbsolute);
        const DWORD dwStored = dwAttributes & CExtShellItemData::kAttributesMask;
        const bool bAttributesChanged = pData->m_dwAttributes != dwStored;
        pData->m_dwAttributes = dwStored;
        const int nFlagBefore = GetChildrenFlag(hExisting);
        DWORD dwForFlag = dwAttributes;
        // Finding subfolders can mean a look into the folder, so this is asked only where
        // ComputeChildrenFlag depends on the answer.
        if ((dwAttributes & SFGAO_FOLDER) != 0 && (m_nOptions & __STF_INCLUDE_FILES) == 0 &&
            (dwAttributes & SFGAO_REMOVABLE) == 0)
            dwForFlag |= ShellTreeAttributesOf(pParentFolder, pidlChild, pidlAbsolute, SFGAO_HASSUBFOLDER);
        const int nFlag = ComputeChildrenFlag(dwForFlag);
        // The mark is set and the tree repainted only on a real change, so refilling an unchanged
        // folder does not repaint it for every child.
        if (nFlag != nFlagBefore)
        {
            SetChildrenFlag(hExisting, nFlag);
            Invalidate(FALSE);
        }
        else if (bAttributesChanged)
            Invalidate(FALSE);
        return hExisting;
    }
    if (!bShown)
        return nullptr;
    // 6. A new item.
    CString strText;
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent != nullptr ? hParent : TVI_ROOT;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    IShellFolder* pFolder = pParentFolder != nullptr ? pParentFolder : GetDesktopFolder();
    FillItemDisplayInfo(tvis.item, pidlAbsolute, pFolder,
                        pidlChild != nullptr ? static_cast<LPCITEMIDLIST>(pidlChild) : pidlAbsolute.GetPtr(), strText);
    tvis.item.lParam = 0;
    // Asking for the item's icon may have added one to the system image list, so the tree's copy
    // is marked out of date.
    UpdateIcons(true);
    HTREEITEM hNew = TVI_ROOT;
    if (!bAsRoot)
    {
        hNew = reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
        if (hNew == nullptr)
            return nullptr;
    }
    CString strPath;
    // Three outcomes reach AttachItemData: a path, an empty path for an item outside the file
    // system, or null, which makes it ask the shell.
    const bool bPath = !bAsRoot && ShellTreeChildPath(pParentFolder, pidlChild, dwAttributes, strPath);
    AttachItemData(hNew, bAsRoot ? nullptr : pidlAbsolute.GetPtr(), dwAttributes, tvis.item.iImage,
                   (dwAttributes & SFGAO_CANRENAME) == 0, bPath ? static_cast<LPCSTR>(strPath) : nullptr);
    return hNew;
}

HTREEITEM CExtShellTreeCtrl::InsertRootItem(LPCITEMIDLIST pidl)
{
    // The tree has a single top item: an existing one is returned, whatever list is passed.
    if (HTREEITEM hRoot = GetRootItem())
        return hRoot;
    if (pidl == nullptr)
        pidl = GetDesktopPidl();
    if (pidl == nullptr)
        return nullptr;
    UpdateIcons(false);
    CString strText;
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = TVI_ROOT;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    FillItemDisplayInfo(tvis.item, pidl, GetDesktopFolder(), pidl, strText);
    tvis.item.lParam = 0;
    const HTREEITEM hRoot =
        reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
    if (hRoot == nullptr)
        return nullptr;
    // Attached with no attributes and a label that cannot be edited; the attributes are read
    // through the stored list right after.
    CExtShellItemData* pData = AttachItemData(hRoot, pidl, 0, tvis.item.iImage, true);
    if (pData != nullptr)
        pData->RefreshAttributes();
    return hRoot;
}

// Fills the fields that item.mask asks for. The answer tells whether the item counts as fast and
// local, not whether the filling worked.
bool CExtShellTreeCtrl::FillItemDisplayInfo(TVITEMA& item, LPCITEMIDLIST pidlAbsolute, IShellFolder* pParentFolder,
                                            LPCITEMIDLIST pidlRelative, CString& strText)
{
    IShellFolder* pFolder = pParentFolder != nullptr ? pParentFolder : GetDesktopFolder();
    const DWORD dwAttributes =
        ShellTreeAttributesOf(pFolder, pidlRelative, pidlAbsolute, SFGAO_FOLDER | SFGAO_REMOVABLE | SFGAO_FILESYSTEM);
    const bool bFolder = (dwAttributes & SFGAO_FOLDER) != 0;
    // 1. Text.
    if ((item.mask & TVIF_TEXT) != 0)
    {
        bool bNormal = true;
        // Parsing names are used only for items that are not folders. They come as full paths and
        // are cut after the last backslash: "C:\Work\a.txt" has it at 7, which leaves "a.txt".
        if ((m_nOptions & __STF_PARSING_NAMES) != 0 && !bFolder && pFolder != nullptr)
        {
            strText = PidlDisplayNameInCodePage(pFolder, pidlRelative, SHGDN_FORPARSING | kShellTreeNonFileSys);
            if (!strText.IsEmpty())
            {
                // A "::{...}" identifier says nothing to a user, so such an item falls back to its
                // normal name.
                if (!IsShellNamespaceId(strText))
                {
                    const int nSlash = strText.ReverseFind('\\');
                    if (nSlash >= 0)
                        strText = strText.Mid(nSlash + 1);
                    bNormal = false;
                }
            }
        }
        if (bNormal)
        {
            // A name the code page cannot hold shows as the item's short name.
            strText = PidlDisplayNameInCodePage(pFolder, pidlRelative, SHGDN_INFOLDER | kShellTreeNonFileSys);
        }
        // The item points into strText, so the caller must keep that string alive and unchanged
        // until the item has been sent to the tree.
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    }
    // 2.-3. Images.
    if ((item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0)
    {
        SHFILEINFOA sfi = {};
        const bool bIcon = ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi),
                                            SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_PIDL) != 0;
        item.iImage = sfi.iIcon;
        if ((item.mask & TVIF_SELECTEDIMAGE) != 0)
        {
            if (bFolder)
            {
                // Each look-up reads the folder's icon settings (under Wine
                // as long as all the rest of a child's fill): a fill asks
                // the open icon once for each closed icon.
                if (m_pFillOpenIcons == nullptr || !bIcon)
                    item.iSelectedImage = ShellTreeOpenIconOf(pidlAbsolute);
                else
                {
                    // The entry goes in with a dummy 0, and inserted.second tells whether it is
                    // new. If twenty folders share closed icon 3, the first one asks for the open
                    // icon and the other nineteen reuse it.
                    auto inserted = m_pFillOpenIcons->emplace(sfi.iIcon, 0);
                    if (inserted.second)
                        inserted.first->second = ShellTreeOpenIconOf(pidlAbsolute);
                    item.iSelectedImage = inserted.first->second;
                }
            }
            else
                item.iSelectedImage = sfi.iIcon;
        }
    }
    // 4. Children.
    if ((item.mask & TVIF_CHILDREN) != 0)
    {
        DWORD dwForFlag = dwAttributes;
        if (bFolder && (m_nOptions & __STF_INCLUDE_FILES) == 0 && (dwAttributes & SFGAO_REMOVABLE) == 0)
        {
            dwForFlag |= ShellTreeAttributesOf(pFolder, pidlRelative, pidlAbsolute, SFGAO_HASSUBFOLDER);
        }
        item.cChildren = ComputeChildrenFlag(dwForFlag);
    }
    // 5. A fast local item.
    SHDESCRIPTIONID desc = {};
    // Without a folder to ask or a description in reply, the item counts as fast and local.
    if (pFolder == nullptr || FAILED(CExtServices::Get<CExtShellPlatform>().GetDataFromIDList(
                                  pFolder, pidlRelative, SHGDFIL_DESCRIPTIONID, &desc, sizeof(desc))))
        return true;
    if (desc.dwDescriptionId < 5 || desc.dwDescriptionId > 17)
        return true;
    // Fixed drive, RAM disk, other computer item.
    return desc.dwDescriptionId == 8 || desc.dwDescriptionId == 11 || desc.dwDescriptionId == 12;
}

void CExtShellTreeCtrl::RefreshExpanded(HTREEITEM hStart)
{
    if (m_hWnd == nullptr)
        return;
    if (hStart == nullptr || hStart == TVI_ROOT)
        hStart = GetRootItem();
    RefreshExpandedChain(hStart);
}

// Refreshes hFirst, the siblings after it and then their expanded children. A collapsed item is
// skipped with all that lies below it.
void CExtShellTreeCtrl::RefreshExpandedChain(HTREEITEM hFirst)
{
    // The siblings are noted before any refill, because a refill can delete items and break the
    // walk from one to the next.
    std::vector<HTREEITEM> chain;
    for (HTREEITEM h = hFirst; h != nullptr; h = GetNextSiblingItem(h))
        chain.push_back(h);
    for (HTREEITEM h : chain)
    {
        if (!IsValidItem(h) || !IsItemExpanded(h))
            continue;
        FillChildren(h, false);
        // The children are read after the refill, so the recursion works on the items that are
        // there now.
        if (IsValidItem(h))
            RefreshExpandedChain(GetChildItem(h));
    }
}

void CExtShellTreeCtrl::RemoveVanishedChildren(HTREEITEM hItem)
{
    std::vector<HTREEITEM> gone;
    // Goes by the path each watch client holds, while RemoveDeletedChildren takes the path from
    // the item's list.
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        if (CExtSWDCTI* pClient = GetWatchClient(h))
            if (!PathParsesAsShellItem(pClient->GetPath()))
                gone.push_back(h);
    // Deleting inside the walk would lose the next sibling, so it is done afterwards;
    // RemoveDeletedChildren works the same way.
    for (HTREEITEM h : gone)
        SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
}

void CExtShellTreeCtrl::RemoveDeletedChildren(HTREEITEM hItem)
{
    std::vector<HTREEITEM> gone;
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        if (CExtShellItemData* pData = GetItemData(h))
            if (!PathParsesAsShellItem(pData->m_pidl.GetPath()))
                gone.push_back(h);
    for (HTREEITEM h : gone)
        SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
}

HTREEITEM CExtShellTreeCtrl::GetItemToFocusAfterDelete(HTREEITEM hItem)
{
    if (hItem == nullptr || !IsValidItem(hItem))
        hItem = GetFocusedItem();
    if (hItem == nullptr)
        return nullptr;
    // The tree keeps its selection in the item records; the platform's
    // TVIS_SELECTED marks the caret only.
    auto bSelected = [this](HTREEITEM h) {
        return IsItemSelected(h) || (GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    };
    // The first unselected item counts, downwards and then upwards. Among a, b and c, with b
    // selected, starting at b gives c; with b and c selected, it gives a. If all of them are
    // selected the parent is the answer.
    for (HTREEITEM h = hItem; h != nullptr; h = GetNextSiblingItem(h))
        if (!bSelected(h))
            return h;
    for (HTREEITEM h = hItem; h != nullptr; h = GetPrevSiblingItem(h))
        if (!bSelected(h))
            return h;
    return GetParentItem(hItem);
}

// ---- watching ------------------------------------------------------------------------------------------------

void CExtShellTreeCtrl::WatchChildren(HTREEITEM hItem)
{
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        if (CExtSWDCTI* pClient = GetWatchClient(h))
            pClient->WatchStart(true, true);
}

void CExtShellTreeCtrl::UnwatchChildren(HTREEITEM hItem)
{
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        if (CExtSWDCTI* pClient = GetWatchClient(h))
            pClient->WatchStop();
}

bool CExtShellTreeCtrl::CanWatchItem(HTREEITEM hItem)
{
    CExtShellItemData* pData = GetItemData(hItem);
    return pData != nullptr && pData->m_pidl.CanBeWatched();
}

// Wraps the base class's expanding with the watching: clients stop before a collapse and start
// after a successful expansion.
bool CExtShellTreeCtrl::ExpandItemNotify(HTREEITEM hItem, UINT nCode)
{
    if (m_hWnd == nullptr || hItem == nullptr)
        return false;
    const HWND hWnd = m_hWnd;
    SetRedraw(FALSE);
    const bool bWatch = (m_nOptions & __STF_WATCH) != 0;
    // The low bits hold the action and the rest are modifiers: TVE_COLLAPSE with
    // TVE_COLLAPSERESET, 0x8001, gives 1, which is TVE_COLLAPSE.
    const UINT nAction = nCode & 0x0F;
    const bool bWasExpanded = hItem != TVI_ROOT && IsItemExpanded(hItem);
    // A toggle counts as a collapse only if the item was expanded beforehand, so that state is
    // read before the base class changes it.
    const bool bCollapse = hItem != TVI_ROOT && (nAction == TVE_COLLAPSE || (nAction == TVE_TOGGLE && bWasExpanded));
    if (bCollapse && bWatch)
    {
        // Done before the base class collapses the item, while the children can still be walked.
        UnwatchChildren(hItem);
        if (CExtSWDCTI* pClient = GetWatchClient(hItem))
            pClient->WatchStop();
    }
    const bool bResult = CExtWTC<CExtTreeCtrl>::ExpandItemNotify(hItem, nCode);
    if (!::IsWindow(hWnd))
        return bResult;
    // Read from the tree after the call, so an expansion that did not take place starts no
    // watching.
    const bool bExpandedNow = hItem != TVI_ROOT && IsValidItem(hItem) &&
                              (nAction == TVE_EXPAND || nAction == TVE_TOGGLE) && IsItemExpanded(hItem);
    if (!bCollapse && bExpandedNow && bWatch && CanWatchItem(hItem))
    {
        if (CExtSWDCTI* pClient = GetWatchClient(hItem))
            pClient->WatchStart(true, false);
        WatchChildren(hItem);
    }
    SetRedraw(TRUE);
    Invalidate(FALSE);
    UpdateWindow();
    return bResult;
}

LRESULT CExtShellTreeCtrl::OnChangeChildrenState(CExtSWDC* pClient)
{
    // Null when the item was deleted after its client posted the message.
    const HTREEITEM hItem = FindItemOfClient(pClient);
    if (hItem == nullptr || hItem == TVI_ROOT || !IsValidItem(hItem))
        return 0;
    CExtShellItemData* pData = GetItemData(hItem);
    if (pData == nullptr)
        return 0;
    const int nFlagBefore = GetChildrenFlag(hItem);
    const bool bAttributesChanged = pData->RefreshAttributes();
    int nFlag = nFlagBefore;
    if ((pData->m_dwAttributes & SFGAO_FOLDER) != 0)
    {
        // Only the expand mark and the attributes are renewed; the children are not enumerated. An
        // item that is no folder keeps its mark.
        DWORD dwForFlag = pData->m_dwAttributes;
        if ((m_nOptions & __STF_INCLUDE_FILES) == 0 && (dwForFlag & SFGAO_REMOVABLE) == 0)
            dwForFlag |= pData->m_pidl.GetAttributesOf(SFGAO_HASSUBFOLDER);
        nFlag = ComputeChildrenFlag(dwForFlag);
    }
    if (nFlag != nFlagBefore)
        SetChildrenFlag(hItem, nFlag);
    if (nFlag != nFlagBefore || bAttributesChanged)
        Invalidate(FALSE);
    return 0;
}

void CExtShellTreeCtrl::RefreshItemContent(HTREEITEM hItem)
{
    // A refill that enumerated the folder has dropped every child that
    // vanished (a renamed folder's old item too); only without one are the
    // watched paths checked one by one.
    FillChildren(hItem, false);
    if (!m_bLastFillEnumerated && ::IsWindow(m_hWnd) && IsValidItem(hItem))
        RemoveVanishedChildren(hItem);
}

LRESULT CExtShellTreeCtrl::OnUpdateItemContent(CExtSWDC* pClient)
{
    const HTREEITEM hItem = FindItemOfClient(pClient);
    if (hItem == nullptr || !IsValidItem(hItem))
        return 0;
    // The path to the focused item is noted beforehand, since the refills may delete that item.
    std::list<HTREEITEM> path;
    GetFocusedItemPath(path);
    const HWND hWnd = m_hWnd;
    std::set<CExtSWDC*> done;
    RefreshItemContent(hItem);
    done.insert(pClient);
    MSG msg;
    // A burst of changes queues many of these messages. They are taken out here and each client's
    // item is refilled once, so ten messages from one client cost one refill.
    while (::IsWindow(hWnd) && ::PeekMessageA(&msg, hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                                              CExtShellBase::g_nMsgUpdateItemContent, PM_REMOVE))
    {
        auto* pOther = reinterpret_cast<CExtSWDC*>(msg.wParam);
        if (done.count(pOther) != 0)
            continue;
        const HTREEITEM hOther = FindItemOfClient(pOther);
        if (hOther == nullptr || !IsValidItem(hOther))
            continue;
        RefreshItemContent(hOther);
        done.insert(pOther);
    }
    if (!::IsWindow(hWnd))
        return 0;
    // Should the focused item have been deleted, the focus goes to its nearest surviving ancestor;
    // otherwise it is left alone.
    const HTREEITEM hDeepest = DeepestValidItemInPath(path);
    if (hDeepest != nullptr && hDeepest != GetFocusedItem())
        SetFocusedItem(hDeepest, true, true);
    return 0;
}

// ---- window procedure ----------------------------------------------------------------------------------------

LRESULT CExtShellTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TVM_DELETEITEM)
    {
        const HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
        if (hItem == nullptr || hItem == TVI_ROOT || hItem == m_hItemContext)
            m_hItemContext = nullptr;
        // Moving the focus to the parent before the deletion keeps the platform from choosing
        // another item itself.
        if (hItem != nullptr && hItem != TVI_ROOT && hItem == GetFocusedItem())
        {
            if (CExtSWDCTI* pClient = GetWatchClient(hItem))
                pClient->WatchStop();
            if (HTREEITEM hParent = GetParentItem(hItem))
            {
                SetFocusedItem(hParent, true, true);
                // The focused item is its parent's only child, so the parent loses its expand mark
                // as well.
                if (GetChildItem(hParent) == hItem && GetNextSiblingItem(hItem) == nullptr &&
                    GetChildrenFlag(hParent) != 0)
                    SetChildrenFlag(hParent, 0);
            }
        }
        return CExtWTC<CExtTreeCtrl>::WindowProc(message, wParam, lParam);
    }
    if (ExtIsRegisteredMessage(message, g_nMsgTellRenameRefusal))
    {
        // The message is shown first, and the editor opens only after the user has closed it.
        ShellTellPendingRefusal(m_hWnd, m_strRenameRefusal);
        EditRefusedNameAgain();
        return 0;
    }
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgChangeChildrenState))
        return OnChangeChildrenState(reinterpret_cast<CExtSWDC*>(wParam));
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgUpdateItemContent))
        return OnUpdateItemContent(reinterpret_cast<CExtSWDC*>(wParam));
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgDelayFocusPIDL))
    {
        if (m_pidlDelayFocus.GetPtr() != nullptr)
        {
            // Copied and cleared before focusing, so a list stored by another DelayFocusPIDL in
            // the meantime is not wiped out.
            CExtPIDL pidl(m_pidlDelayFocus);
            m_pidlDelayFocus.Empty();
            FocusPIDL(pidl, true, true, true, true);
        }
        return 0;
    }
    // A zero high word and lParam mark a menu command and not a control's notification;
    // OnItemContextMenu sends its choice in this form.
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) >= __CMD_FIRST &&
        LOWORD(wParam) <= __CMD_LAST)
    {
        OnContextCommand(LOWORD(wParam));
        return 0;
    }
    return CExtWTC<CExtTreeCtrl>::WindowProc(message, wParam, lParam);
}

// ---- icon painting -------------------------------------------------------------------------------------------

void CExtShellTreeCtrl::PaintItemIcon(HTREEITEM hItem, CDC& dc, CExtCmdIcon& icon, const CRect& rc, BYTE nAlpha)
{
    CExtShellItemData* pData = GetItemData(hItem);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
    {
        CExtTreeCtrl::PaintItemIcon(hItem, dc, icon, rc, nAlpha);
        return;
    }
    // 1.-2.
    const ULONG nAttributes = pData->m_pidl.GetAttributesOf(0x000F0000);
    // Dimming applies only while hidden or read-only items are among the shown attributes and at
    // least one alpha is below 255. An item that is both takes the hidden alpha.
    if ((m_dwShownAttributes & (SFGAO_HIDDEN | SFGAO_READONLY)) != 0 &&
        (m_nHiddenAlpha != 255 || m_nReadOnlyAlpha != 255))
    {
        if ((nAttributes & SFGAO_HIDDEN) != 0)
            nAlpha = m_nHiddenAlpha;
        else if ((nAttributes & SFGAO_READONLY) != 0)
            nAlpha = m_nReadOnlyAlpha;
    }
    // 3. From 6.2 the shell paints the overlays into the icon.
    CExtShellPlatform& platform = CExtServices::Get<CExtShellPlatform>();
    DWORD dwMajor = 0, dwMinor = 0;
    platform.GetOsVersion(dwMajor, dwMinor);
    if (dwMajor > 6 || (dwMajor == 6 && dwMinor >= 2))
    {
        // If the shell gives no icon, the painting goes on with step 4, which works from the
        // tree's own copy.
        if (HICON hIcon = platform.GetSmallIconWithOverlays(pData->m_pidl))
        {
            CExtCmdIcon iconOverlaid;
            if (iconOverlaid.AssignFromHICON(hIcon, false))
            {
                // The shell's small icon has a fixed size and is fitted to the rectangle the tree
                // is painting.
                iconOverlaid.AssignScaled(rc.Size());
                CExtTreeCtrl::PaintItemIcon(hItem, dc, iconOverlaid, rc, nAlpha);
                return;
            }
        }
    }
    // 4. Before it, the overlays are painted over the icon.
    CExtTreeCtrl::PaintItemIcon(hItem, dc, icon, rc, nAlpha);
    const int nState = IsItemEnabled(hItem) ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED;
    CExtPaintManager* pPM = g_PaintManager.GetInstalled();
    if ((nAttributes & SFGAO_LINK) != 0)
    {
        // Link and share overlays are tested separately, so a shared link shows both. They use the
        // icon's alpha, so a dimmed item's overlays are dimmed too.
        CExtCmdIcon& overlay = CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_LINK, true);
        if (!overlay.IsEmpty())
            overlay.PaintInRect(pPM, dc.GetSafeHdc(), rc, nState, nAlpha);
    }
    if ((nAttributes & SFGAO_SHARE) != 0)
    {
        CExtCmdIcon& overlay = CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_SHARE, true);
        if (!overlay.IsEmpty())
            overlay.PaintInRect(pPM, dc.GetSafeHdc(), rc, nState, nAlpha);
    }
}
