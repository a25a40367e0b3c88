#include "toolkit/shell/shell_list_ctrl.h"

#include "framework/file_find.h"

#include "toolkit/shell/shell_messages.h"
#include "toolkit/shell/shell_services.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtShellListCtrl, CExtListCtrl)

UINT CExtShellListCtrl::g_nMsgShellLocationChanged = ::RegisterWindowMessageA(ext_msg_name::kShellListLocationChanged);
UINT CExtShellListCtrl::g_nMsgUpdateScanDone = ::RegisterWindowMessageA(ext_msg_name::kShellListUpdateScanDone);
UINT CExtShellListCtrl::g_nMsgTellRenameRefusal = ::RegisterWindowMessageA(ext_msg_name::kShellListTellRenameRefusal);

namespace {

// The attributes a row keeps (CExtShellItemData::kAttributesMask).
constexpr ULONG kListRowAttributes = 0x720F0000;
// SHGDN_INCLUDE_NONFILESYS (0x2000) with SHGDN_FORPARSING, and with
// SHGDN_INFOLDER.
constexpr DWORD kLongNameFlags = 0xA000;
constexpr DWORD kShortNameFlags = 0x2001;
constexpr UINT kSmallIconFlags = SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON;

int ListSystemIconIndex(LPCITEMIDLIST pidl, UINT nFlags = kSmallIconFlags)
{
    SHFILEINFOA sfi = {};
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &sfi, sizeof(sfi), nFlags) == 0)
        return 0;
    return sfi.iIcon;
}

// A display name of the item in the folder in the program's code page (a
// name the code page lacks by the item's short name: the row reaches that
// item, never one whose name the ANSI form would give); empty on failure.
CString ListDisplayNameOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags)
{
    return PidlDisplayNameInCodePage(pFolder, pidlRelative, dwFlags);
}

// "::{...}" or "{...}": a shell namespace id, not a file name.
bool ListIsNamespaceId(const CString& str)
{
    const int n = str.GetLength();
    if (n > 4 && str[0] == ':' && str[1] == ':' && str[2] == '{' && str[n - 1] == '}')
        return true;
    return n > 2 && str[0] == '{' && str[n - 1] == '}';
}

// The bytes of an item-id list's records, the key of the update fill's
// look-up table.
std::string ListRelativeIdKey(LPCITEMIDLIST pidl)
{
    const UINT nSize = PidlGetDataSize(pidl);
    return nSize == 0 ? std::string() : std::string(reinterpret_cast<const char*>(pidl), nSize);
}

// An item's attributes asked of the folder being filled, which holds it:
// CExtPIDL::GetAttributesOf binds the parent from the desktop on every call,
// which under Wine costs more the larger the folder. Items at most two
// levels below the desktop (drive roots among them, whose floppy rule
// CExtPIDL keeps) are asked as before.
ULONG ListAttributesOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CExtPIDL& pidlAbsolute, ULONG nMask)
{
    if (pFolder == nullptr || pidlRelative == nullptr || PidlGetCount(pidlAbsolute) <= 2)
        return pidlAbsolute.GetAttributesOf(nMask);
    ULONG nAttributes = nMask;
    return FAILED(pFolder->GetAttributesOf(1, &pidlRelative, &nAttributes)) ? 0 : nAttributes;
}

// The file-system path of an item of the folder being filled, asked of that
// folder: SHGetPathFromIDList binds the parent from the desktop on every
// call, which under Wine costs more the larger the folder. Empty for items
// outside the file system, as SHGetPathFromIDList answers; the few whose
// parsing name is no path are asked as before.
CString ListPathOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CExtPIDL& pidlAbsolute, DWORD dwAttributes)
{
    if ((dwAttributes & SFGAO_FILESYSTEM) == 0)
        return CString();
    const CString strPath = ListDisplayNameOf(pFolder, pidlRelative, SHGDN_FORPARSING);
    const bool bPath = strPath.GetLength() >= 3 &&
                       ((strPath[1] == ':' && strPath[2] == '\\') || (strPath[0] == '\\' && strPath[1] == '\\'));
    return bPath ? strPath : pidlAbsolute.GetPath();
}

// The name of a file-system item in its folder, asked of that folder
// (CExtPIDL::GetPath binds the parent from the desktop, which under Wine
// costs more the larger the folder); empty when the folder gives no plain
// name.
CString ListFileNameOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative)
{
    const CString strName = ListDisplayNameOf(pFolder, pidlRelative, SHGDN_INFOLDER | SHGDN_FORPARSING);
    return strName.FindOneOf("\\/:") < 0 ? strName : CString();
}

// The lower-cased extension (with its dot) of a file name whose type may
// decide its icon; empty when the name has none, or when files of that
// extension carry icons of their own (programs, icons, cursors, links).
std::string ListTypeIconKey(const CString& strName)
{
    const int nDot = strName.ReverseFind('.');
    if (nDot < 0 || nDot + 1 >= strName.GetLength())
        return std::string();
    std::string strKey(static_cast<LPCSTR>(strName) + nDot);
    ::CharLowerBuffA(&strKey[0], static_cast<DWORD>(strKey.size()));
    for (const char* pszOwn : {".exe", ".ico", ".lnk", ".cur", ".ani"})
        if (strKey == pszOwn)
            return std::string();
    return strKey;
}

// Whether the registered type of the extension gives each file an icon of
// its own: its default icon is the file itself ("%1") or an icon handler
// answers it.
bool ListTypeHasOwnIcons(const std::string& strExtension)
{
    const auto readDefault = [](const std::string& strKey, std::string& strValue) {
        char szValue[MAX_PATH] = {};
        LONG nSize = static_cast<LONG>(sizeof(szValue));
        if (::RegQueryValueA(HKEY_CLASSES_ROOT, strKey.c_str(), szValue, &nSize) != ERROR_SUCCESS)
            return false;
        strValue = szValue;
        return true;
    };
    std::vector<std::string> arrKeys{strExtension};
    std::string strProgId;
    if (readDefault(strExtension, strProgId) && !strProgId.empty())
        arrKeys.push_back(strProgId);
    for (const std::string& strKey : arrKeys)
    {
        std::string strIcon;
        if (readDefault(strKey + "\\DefaultIcon", strIcon))
        {
            const size_t nStart = strIcon.find_first_not_of(" \"");
            if (nStart != std::string::npos && strIcon.compare(nStart, 2, "%1") == 0)
                return true;
        }
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, (strKey + "\\shellex\\IconHandler").c_str(), 0, KEY_READ, &hKey) ==
            ERROR_SUCCESS)
        {
            ::RegCloseKey(hKey);
            return true;
        }
    }
    return false;
}

// The look-up key of a path in the folder's one-pass file table.
std::string ListPathKey(const CString& strPath)
{
    std::string strKey(static_cast<LPCSTR>(strPath), static_cast<size_t>(strPath.GetLength()));
    if (!strKey.empty())
        ::CharLowerBuffA(&strKey[0], static_cast<DWORD>(strKey.size()));
    return strKey;
}

// The detail of a new or changed item of an update scan, on the worker's
// thread with the worker's folder: what FillFromEnumerator and PrepareItem
// find for a row, by the same shell calls (none through the list's shared
// shell objects).
void ListDescribeScannedItem(IShellFolder* pFolder, const std::string& strFolder, LPCITEMIDLIST pidlItem,
                             ULONG nAttributes, const CExtShellListScanOptions& options,
                             std::unordered_map<std::string, int>& mapTypeIcons, CExtShellListScanDetail& detail)
{
    // The item's whole list: the folder's records, the item's, the terminator.
    if (strFolder.size() < sizeof(USHORT))
        return;
    std::string strAbsolute(strFolder.data(), strFolder.size() - sizeof(USHORT));
    strAbsolute.append(reinterpret_cast<const char*>(pidlItem), PidlGetDataSize(pidlItem));
    strAbsolute.append(sizeof(USHORT), '\0');
    const auto pidlAbsolute = reinterpret_cast<LPCITEMIDLIST>(strAbsolute.data());
    auto pathOfList = [pidlAbsolute] {
        char szPath[MAX_PATH] = {};
        return ::SHGetPathFromIDListA(pidlAbsolute, szPath) ? CString(szPath) : CString();
    };
    const CString strFileName = ListFileNameOf(pFolder, pidlItem);
    if ((nAttributes & (SFGAO_FILESYSTEM | SFGAO_FOLDER)) == SFGAO_FILESYSTEM && !options.m_arrMasks.empty())
    {
        CString strName = strFileName;
        if (strName.IsEmpty())
        {
            const CString strPath = pathOfList();
            strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
        }
        strName.MakeLower();
        bool bMatches = false;
        for (const CString& strMask : options.m_arrMasks)
            if (!strName.IsEmpty() && !strMask.IsEmpty() && ::PathMatchSpecA(strName, strMask))
            {
                bMatches = true;
                break;
            }
        detail.m_bMasked = !bMatches;
        if (detail.m_bMasked)
            return;
    }
    // The row's text: the long name with extensions shown (a namespace id
    // aside), else the short one.
    const CString strLongFull = ListDisplayNameOf(pFolder, pidlItem, kLongNameFlags);
    const CString strLong = strLongFull.Mid(strLongFull.ReverseFind('\\') + 1);
    const CString strShort = ListDisplayNameOf(pFolder, pidlItem, kShortNameFlags);
    const bool bLong =
        options.m_bShowExtensions && (nAttributes & SFGAO_FOLDER) == 0 && !ListIsNamespaceId(strLongFull);
    detail.m_strText = bLong ? strLong : strShort;
    detail.m_strShortName = strShort;
    detail.m_strShortName.MakeLower();
    detail.m_strLongName = strLong;
    detail.m_strLongName.MakeLower();
    // The icon, once a file type where the type decides it.
    const UINT nFlags = (nAttributes & SFGAO_LINK) != 0 ? kSmallIconFlags | SHGFI_LINKOVERLAY : kSmallIconFlags;
    const std::string strKey = (nAttributes & (SFGAO_FOLDER | SFGAO_LINK | SFGAO_FILESYSTEM)) == SFGAO_FILESYSTEM
                                   ? ListTypeIconKey(strFileName)
                                   : std::string();
    if (strKey.empty())
        detail.m_nIcon = ListSystemIconIndex(pidlAbsolute, nFlags);
    else
    {
        auto it = mapTypeIcons.find(strKey);
        if (it == mapTypeIcons.end())
        {
            SHFILEINFOA sfi = {};
            if (ListTypeHasOwnIcons(strKey))
                it = mapTypeIcons.emplace(strKey, -1).first;
            else if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi), nFlags) != 0)
                it = mapTypeIcons.emplace(strKey, sfi.iIcon).first;
        }
        detail.m_nIcon = it == mapTypeIcons.end() ? 0
                         : it->second >= 0        ? it->second
                                                  : ListSystemIconIndex(pidlAbsolute, nFlags);
    }
    // The path and the file's data.
    if ((nAttributes & SFGAO_FILESYSTEM) == 0)
        return;
    CString strPath = ListDisplayNameOf(pFolder, pidlItem, SHGDN_FORPARSING);
    if (!(strPath.GetLength() >= 3 &&
          ((strPath[1] == ':' && strPath[2] == '\\') || (strPath[0] == '\\' && strPath[1] == '\\'))))
        strPath = pathOfList();
    if (strPath.IsEmpty())
        return;
    const HANDLE hFind = ::FindFirstFileA(strPath, &detail.m_findData);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    ::FindClose(hFind);
    detail.m_bFileFound = true;
    detail.m_strPath = strPath;
}

// The items of an update scan whose rows need filling, as an enumeration of
// relative ids for FillFromEnumerator.
class ListScannedIdEnumerator final : public IEnumIDList
{
public:
    explicit ListScannedIdEnumerator(const std::vector<std::string>& arrIds) : m_arrIds(arrIds) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumIDList))
        {
            *ppv = static_cast<IEnumIDList*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG n = --m_nRefs;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG nWanted, LPITEMIDLIST* ppItems, ULONG* pnFetched) override
    {
        if (ppItems == nullptr)
            return E_POINTER;
        ULONG nFetched = 0;
        while (nFetched < nWanted && m_nNext < m_arrIds.size())
        {
            const std::string& strId = m_arrIds[m_nNext++];
            auto* pBytes = static_cast<BYTE*>(::CoTaskMemAlloc(strId.size() + sizeof(USHORT)));
            if (pBytes == nullptr)
                break;
            std::memcpy(pBytes, strId.data(), strId.size());
            std::memset(pBytes + strId.size(), 0, sizeof(USHORT));
            ppItems[nFetched++] = reinterpret_cast<LPITEMIDLIST>(pBytes);
        }
        if (pnFetched != nullptr)
            *pnFetched = nFetched;
        return nFetched == nWanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG nCount) override
    {
        m_nNext = std::min<size_t>(m_arrIds.size(), m_nNext + nCount);
        return m_nNext < m_arrIds.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_nNext = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList** ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_POINTER;
        auto* pClone = new ListScannedIdEnumerator(m_arrIds);
        pClone->m_nNext = m_nNext;
        *ppEnum = pClone;
        return S_OK;
    }

private:
    ~ListScannedIdEnumerator() = default;
    std::vector<std::string> m_arrIds;
    size_t m_nNext = 0;
    ULONG m_nRefs = 1;
};

} // namespace

// ---- the row record ------------------------------------------------------------------------------

CExtShellListItemData::CExtShellListItemData()
    : m_bFileFound(false), m_nFileSize(0), m_ftLastWrite(), m_ftCreation(), m_ftLastAccess(), m_dwFileAttributes(0),
      m_nSortRow(-1)
{}

void CExtShellListItemData::SetFileData(const CFileFind* pFinder)
{
    m_bFileFound = pFinder != nullptr;
    m_nFileSize = 0;
    m_ftLastWrite = m_ftCreation = m_ftLastAccess = FILETIME();
    m_dwFileAttributes = 0;
    if (pFinder == nullptr)
        return;
    m_nFileSize = pFinder->GetLength();
    pFinder->GetLastWriteTime(&m_ftLastWrite);
    pFinder->GetCreationTime(&m_ftCreation);
    pFinder->GetLastAccessTime(&m_ftLastAccess);
    static const DWORD arrBits[] = {FILE_ATTRIBUTE_ARCHIVE,  FILE_ATTRIBUTE_COMPRESSED, FILE_ATTRIBUTE_HIDDEN,
                                    FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_SYSTEM,     FILE_ATTRIBUTE_DIRECTORY};
    for (DWORD dwBit : arrBits)
        if (pFinder->MatchesMask(dwBit))
            m_dwFileAttributes |= dwBit;
}

void CExtShellListItemData::SetFileData(const WIN32_FIND_DATAA& data)
{
    m_bFileFound = true;
    m_nFileSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    m_ftLastWrite = data.ftLastWriteTime;
    m_ftCreation = data.ftCreationTime;
    m_ftLastAccess = data.ftLastAccessTime;
    m_dwFileAttributes =
        data.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
}

// ---- construction --------------------------------------------------------------------------------

CExtShellListCtrl::CExtShellListCtrl()
    : m_nState(__STATE_SHOW_DATE | __STATE_SHOW_TIME), m_nHourMode(0), m_nDateParts(0x5F), m_listMasks(10),
      m_pCurrentFolder(nullptr), m_nOptions(0xBC), m_dwAllowedAttributes(0x50000000), m_dwRequiredAttributes(0),
      m_dwExcludedAttributes(0), m_nRootFilter(0x01), m_bRowLookUpValid(false), m_bMarkSeen(false),
      m_bFallingBack(false), m_nInBitBucket(-1)
{
    for (int nId = __COLUMN_NAME; nId >= __COLUMN_ATTRIBUTES; --nId)
        m_arrColumnIds.push_back(nId);
}

CExtShellListCtrl::~CExtShellListCtrl()
{
    // The watch worker asks this object for its path and window.
    WatchStop();
    m_pScanner.reset();
    SetCurrentFolderInterface(nullptr);
    m_pidlCurrent.Empty();
    // Rows whose window went without their notifications reaching the list.
    DeleteAllRecords();
}

CString CExtShellListCtrl::GetPath() const
{
    m_csWatchPath.Lock();
    const CString strPath(m_strWatchPath.GetString());
    m_csWatchPath.Unlock();
    return strPath;
}

void CExtShellListCtrl::PreSubclassWindow()
{
    m_nState &= ~(__STATE_FILLING | __STATE_MENU_TRACKING);
    CExtListCtrl::PreSubclassWindow();
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    // A window being created has no list-view data yet: the lists and
    // columns follow its WM_CREATE.
    if (::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0) != 0)
        SetUpListView();
}

void CExtShellListCtrl::SetUpListView()
{
    if (CExtShellBase::GetSmallImageList().GetSafeHandle() != nullptr)
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL,
                       reinterpret_cast<LPARAM>(CExtShellBase::GetSmallImageList().GetSafeHandle()));
    if (CExtShellBase::GetLargeImageList().GetSafeHandle() != nullptr)
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_NORMAL,
                       reinterpret_cast<LPARAM>(CExtShellBase::GetLargeImageList().GetSafeHandle()));
    InsertColumns();
}

void CExtShellListCtrl::PostNcDestroy()
{
    m_nState &= ~(__STATE_FILLING | __STATE_MENU_TRACKING);
    WatchStop();
    // Waits for a scan running (stopped between two items).
    m_pScanner.reset();
    SetCurrentFolderInterface(nullptr);
    m_pidlCurrent.Empty();
    DeleteAllRecords();
    CExtListCtrl::PostNcDestroy();
}

void CExtShellListCtrl::SetCurrentFolderInterface(IShellFolder* pFolder)
{
    if (pFolder != nullptr)
        pFolder->AddRef();
    if (m_pCurrentFolder != nullptr)
        m_pCurrentFolder->Release();
    m_pCurrentFolder = pFolder;
}

// ---- records -------------------------------------------------------------------------------------

CExtShellListItemData* CExtShellListCtrl::NewRecord()
{
    auto* pData = new CExtShellListItemData;
    m_setRecords.insert(pData);
    return pData;
}

void CExtShellListCtrl::DeleteAllRecords()
{
    std::unordered_set<const CExtShellItemData*> setRecords;
    setRecords.swap(m_setRecords);
    for (const CExtShellItemData* pData : setRecords)
        delete pData;
    m_mapRowLookUp.clear();
    m_bRowLookUpValid = false;
}

bool CExtShellListCtrl::OnDeleteItem(NMLISTVIEW* pNMLV)
{
    m_bRowLookUpValid = false;
    auto* pData = reinterpret_cast<CExtShellItemData*>(pNMLV->lParam);
    if (pData != nullptr && m_setRecords.erase(pData) != 0)
        delete pData;
    if (m_hWnd != nullptr && pNMLV->iItem >= 0)
    {
        LVITEMA lvi = {};
        lvi.mask = LVIF_PARAM;
        lvi.iItem = pNMLV->iItem;
        lvi.lParam = 0;
        ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
    }
    return true;
}

void CExtShellListCtrl::OnDeleteAllItems()
{
    DeleteAllRecords();
}

CExtShellItemData* CExtShellListCtrl::GetItemRecord(int nRow) const
{
    if (m_hWnd == nullptr || nRow < 0 || nRow >= GetItemCount())
        return nullptr;
    auto* pData = reinterpret_cast<CExtShellItemData*>(GetItemData(nRow));
    return (pData != nullptr && m_setRecords.count(pData) != 0) ? pData : nullptr;
}

// ---- masks ---------------------------------------------------------------------------------------

void CExtShellListCtrl::GetMasks(CStringList& listMasks) const
{
    listMasks.RemoveAll();
    listMasks.AddTail(const_cast<CStringList*>(&m_listMasks));
}

void CExtShellListCtrl::SetMasks(const CStringList& listMasks)
{
    if (listMasks.IsEmpty())
        return;
    m_listMasks.RemoveAll();
    for (POSITION pos = listMasks.GetHeadPosition(); pos != nullptr;)
    {
        CString strMask = listMasks.GetNext(pos);
        strMask.MakeLower();
        m_listMasks.AddTail(strMask);
    }
}

bool CExtShellListCtrl::MatchesMasks(LPCITEMIDLIST pidlAbsolute) const
{
    return MatchesMasksOf(nullptr, nullptr, pidlAbsolute);
}

bool CExtShellListCtrl::MatchesMasksOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative,
                                       LPCITEMIDLIST pidlAbsolute) const
{
    if (m_listMasks.IsEmpty())
        return false;
    for (POSITION pos = m_listMasks.GetHeadPosition(); pos != nullptr;)
        if (m_listMasks.GetNext(pos) == "*.*")
            return true;
    CString strName;
    if (pFolder != nullptr && pidlRelative != nullptr)
        strName = ListFileNameOf(pFolder, pidlRelative);
    if (strName.IsEmpty())
    {
        const CString strPath = CExtPIDL(pidlAbsolute).GetPath();
        const int nSlash = strPath.ReverseFind('\\');
        strName = nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;
    }
    if (strName.IsEmpty())
        return false;
    strName.MakeLower();
    for (POSITION pos = m_listMasks.GetHeadPosition(); pos != nullptr;)
    {
        const CString& strMask = m_listMasks.GetNext(pos);
        if (!strMask.IsEmpty() && ::PathMatchSpecA(strName, strMask))
            return true;
    }
    return false;
}

// ---- filling -------------------------------------------------------------------------------------

bool CExtShellListCtrl::FillFromFolderInterface(IShellFolder* pFolder)
{
    if (pFolder == nullptr || m_hWnd == nullptr)
        return false;
    IEnumIDList* pEnum = nullptr;
    SetRedraw(FALSE);
    const HRESULT hr = pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS, &pEnum);
    bool bResult = false;
    if (hr == S_OK && pEnum != nullptr)
    {
        LPITEMIDLIST pidlItem = nullptr;
        ULONG nFetched = 0;
        if (pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
        {
            CExtPIDL pidlParent(pidlItem);
            PidlRemoveLast(pidlParent.GetPtr());
            ::CoTaskMemFree(pidlItem);
            SetRedraw(TRUE);
            bResult = FillFromPIDL(pidlParent, true, nullptr);
        }
        pEnum->Release();
    }
    SetRedraw(TRUE);
    return bResult;
}

bool CExtShellListCtrl::FillFromPIDL(LPCITEMIDLIST pidl, bool bFull, CExtShellItemData* pFolderItem)
{
    if ((m_nState & __STATE_FILLING) != 0)
        return false;
    m_nState |= __STATE_FILLING;
    // The fill sees every change itself: row changes of a scan still to
    // make are dropped.
    ForgetApplyChanges();

    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    if (pDesktop != nullptr && pidl != nullptr && !PidlIsEmpty(pidl))
        pDesktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    if (pFolder == nullptr && pDesktop != nullptr)
    {
        pFolder = pDesktop;
        pFolder->AddRef();
    }
    // The folder item's parent folder is held while the list fills.
    IShellFolder* pHeldParent = pFolderItem != nullptr ? pFolderItem->m_pidl.GetParentFolder() : nullptr;
    SetCurrentFolderInterface(pFolder);
    if (pFolder != nullptr)
        pFolder->Release();
    pFolder = m_pCurrentFolder;

    CExtPIDL pidlOld(m_pidlCurrent);
    ++m_nFillStamp;
    m_nInBitBucket = -1;
    ForgetFillTables();
    // The icons and type names of file types are kept from one full fill to
    // the next: the updates between add few rows.
    if (bFull)
        ForgetTypeTables();
    if (pidl != m_pidlCurrent.GetPtr())
    {
        if (pidl != nullptr)
            m_pidlCurrent.Assign(CExtPIDL(pidl));
        else
            m_pidlCurrent.Empty();
    }

    const bool bShowFiles = (m_nOptions & __OPT_SHOW_FILES) != 0;
    CExtPIDL pidlDrives, pidlNetwork, pidlConnections;
    SpecialFolder(CSIDL_DRIVES, pidlDrives);
    SpecialFolder(CSIDL_NETWORK, pidlNetwork);
    SpecialFolder(CSIDL_CONNECTIONS, pidlConnections);
    const bool bSpecialRoot =
        pidl != nullptr && ((pidlDrives.GetPtr() != nullptr && pidlDrives.IsEqual(pidl)) ||
                            (pidlNetwork.GetPtr() != nullptr && pidlNetwork.IsEqual(pidl)) ||
                            (pidlConnections.GetPtr() != nullptr && pidlConnections.IsEqual(pidl)));

    const DWORD dwHidden = (m_dwAllowedAttributes & SFGAO_HIDDEN) != 0 ? SHCONTF_INCLUDEHIDDEN : 0;
    DWORD dwFirst = 0, dwSecond = 0;
    GetEnumerationPasses(dwFirst, dwSecond);
    IEnumIDList* pEnum1 = nullptr;
    IEnumIDList* pEnum2 = nullptr;
    bool bEnumerated =
        pFolder != nullptr && pFolder->EnumObjects(m_hWnd, dwFirst | dwHidden, &pEnum1) == S_OK && pEnum1 != nullptr;
    if (bEnumerated && bShowFiles && pFolder->EnumObjects(m_hWnd, dwSecond | dwHidden, &pEnum2) != S_OK)
        bEnumerated = false;

    if (!bEnumerated)
    {
        if (pEnum1 != nullptr)
            pEnum1->Release();
        if (pEnum2 != nullptr)
            pEnum2->Release();
        if (pHeldParent != nullptr)
            pHeldParent->Release();
        m_nState &= ~__STATE_FILLING;
        if (m_bFallingBack)
        {
            // The folder gone back to cannot be listed either: the list ends
            // empty, with no folder.
            if (m_hWnd != nullptr)
                DeleteAllItems();
            SetCurrentFolderInterface(nullptr);
            m_pidlCurrent.Empty();
            return false;
        }
        m_pidlCurrent = pidlOld;
        m_bFallingBack = true;
        FillFromPIDL(m_pidlCurrent.GetPtr(), true, nullptr);
        m_bFallingBack = false;
        return false;
    }

    SetRedraw(FALSE);
    if (bFull)
        DeleteAllItems();
    else
    {
        // The enumeration is the one pass over the folder: the rows whose
        // items it does not give again vanished and go after it, without
        // parsing every row's path first.
        m_setSeen.clear();
        m_bMarkSeen = true;
    }
    m_bRowLookUpValid = false;
    // The enumeration gives every item again.
    m_mapSkipped.clear();

    int nRow = 0;
    if (!bFull)
        nRow = GetItemCount();
    else if (pidl != nullptr && pDesktop != nullptr &&
             static_cast<short>(HRESULT_CODE(pDesktop->CompareIDs(0, pidl, CExtShellBase::GetDesktopPidl()))) != 0)
    {
        if ((m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
        {
            AddRootEntry();
            ++nRow;
        }
        if ((m_nOptions & __OPT_PARENT_ENTRY) != 0)
        {
            AddParentEntry(m_pidlCurrent, false);
            ++nRow;
        }
    }

    pFolder->AddRef();
    const bool bFilled =
        FillFromEnumerator(pEnum1, pFolder, pFolder, nRow, bSpecialRoot, !bFull, dwFirst == SHCONTF_NONFOLDERS, false);
    if (bFilled && pEnum2 != nullptr)
    {
        if (!bFull)
            nRow = GetItemCount();
        pFolder->AddRef();
        FillFromEnumerator(pEnum2, pFolder, pFolder, nRow, bSpecialRoot, !bFull, dwSecond == SHCONTF_NONFOLDERS, false);
    }
    if (!bFull)
    {
        m_bMarkSeen = false;
        if (bFilled)
            RemoveUnseenRows();
        m_setSeen.clear();
    }
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowLookUpValid = false;

    ForgetFillTables();
    ResortItems();
    SetRedraw(TRUE);
    pEnum1->Release();
    if (pEnum2 != nullptr)
        pEnum2->Release();
    if (pHeldParent != nullptr)
        pHeldParent->Release();
    m_nState &= ~__STATE_FILLING;

    if (!bFilled || !IsPIDLAccessible(m_pidlCurrent))
        return false;
    if ((m_nOptions & __OPT_WATCH) != 0 && CanWatchFolder())
    {
        WatchStop();
        const CString strPath = m_pidlCurrent.GetPath();
        m_csWatchPath.Lock();
        m_strWatchPath = strPath.GetString();
        m_csWatchPath.Unlock();
        WatchStart(true, false);
    }
    if (const HWND hWndParent = ::GetParent(m_hWnd))
        ::SendMessageA(hWndParent, g_nMsgShellLocationChanged, reinterpret_cast<WPARAM>(this), 0);
    return true;
}

void CExtShellListCtrl::GetEnumerationPasses(DWORD& dwFirst, DWORD& dwSecond) const
{
    const bool bFoldersFirst = (m_nOptions & __OPT_FOLDERS_FIRST) != 0;
    const bool bShowFiles = (m_nOptions & __OPT_SHOW_FILES) != 0;
    dwFirst = bFoldersFirst ? SHCONTF_FOLDERS : (bShowFiles ? SHCONTF_NONFOLDERS : SHCONTF_FOLDERS);
    dwSecond = !bShowFiles ? 0 : (bFoldersFirst ? SHCONTF_NONFOLDERS : SHCONTF_FOLDERS);
}

void CExtShellListCtrl::ForgetFillTables()
{
    m_mapFolderFiles.clear();
    m_bFolderFilesRead = false;
}

void CExtShellListCtrl::ForgetTypeTables()
{
    m_mapTypeNames.clear();
    m_mapTypeIcons.clear();
}

bool CExtShellListCtrl::SpecialFolder(int nFolder, CExtPIDL& pidl)
{
    // Where the special folders are does not change while the list lives.
    auto it = m_mapSpecialFolders.find(nFolder);
    if (it == m_mapSpecialFolders.end())
    {
        CExtPIDL pidlFound;
        if (!pidlFound.SetSpecialFolder(m_hWnd, nFolder))
            pidlFound.Empty();
        it = m_mapSpecialFolders.emplace(nFolder, pidlFound).first;
    }
    if (it->second.GetPtr() == nullptr)
        return false;
    pidl.Assign(it->second);
    return true;
}

const WIN32_FIND_DATAA* CExtShellListCtrl::FindFolderFile(const CString& strPath)
{
    if (!m_bFolderFilesRead)
    {
        m_bFolderFilesRead = true;
        CString strFolder = m_pidlCurrent.GetPath();
        if (!strFolder.IsEmpty())
        {
            if (strFolder[strFolder.GetLength() - 1] != '\\')
                strFolder += '\\';
            // Read as UTF-16: the ANSI pass gives a name the code page lacks
            // as another one ("Omega.txt" for "\u03A9mega.txt"), whose data
            // a file of that name would then take. Such a file is kept by
            // its short name, as its row's path has it.
            WCHAR szPattern[MAX_PATH * 2] = {};
            PidlAnsiToWide(strFolder + "*", szPattern, MAX_PATH * 2);
            WIN32_FIND_DATAW wide;
            const HANDLE hFind = ::FindFirstFileW(szPattern, &wide);
            if (hFind != INVALID_HANDLE_VALUE)
            {
                do
                {
                    CString strName, strShort;
                    if (!PidlWideToCodePage(wide.cFileName, strName) &&
                        !PidlWideToCodePage(wide.cAlternateFileName, strName))
                        continue;
                    if (strName.IsEmpty() || strName == "." || strName == "..")
                        continue;
                    PidlWideToCodePage(wide.cAlternateFileName, strShort);
                    WIN32_FIND_DATAA data = {};
                    data.dwFileAttributes = wide.dwFileAttributes;
                    data.ftCreationTime = wide.ftCreationTime;
                    data.ftLastAccessTime = wide.ftLastAccessTime;
                    data.ftLastWriteTime = wide.ftLastWriteTime;
                    data.nFileSizeHigh = wide.nFileSizeHigh;
                    data.nFileSizeLow = wide.nFileSizeLow;
                    lstrcpynA(data.cFileName, strName, MAX_PATH);
                    lstrcpynA(data.cAlternateFileName, strShort, 14);
                    m_mapFolderFiles.emplace(ListPathKey(strFolder + strName), data);
                } while (::FindNextFileW(hFind, &wide));
                ::FindClose(hFind);
            }
        }
    }
    const auto it = m_mapFolderFiles.find(ListPathKey(strPath));
    return it != m_mapFolderFiles.end() ? &it->second : nullptr;
}

int CExtShellListCtrl::LookUpRowByRelativeId(LPCITEMIDLIST pidlRelative)
{
    BuildRowLookUp();
    const auto it = m_mapRowLookUp.find(ListRelativeIdKey(pidlRelative));
    return it != m_mapRowLookUp.end() ? RowOfEntry(it->second) : -1;
}

int CExtShellListCtrl::LookUpRowByName(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative)
{
    BuildRowNames();
    if (m_mapRowNames.empty())
        return -1;
    // The row shows one of the two names the fill gives an item.
    CString strLong = ListDisplayNameOf(pFolder, pidlRelative, kLongNameFlags);
    const int nSlash = strLong.ReverseFind('\\');
    if (nSlash >= 0)
        strLong = strLong.Mid(nSlash + 1);
    CString strShort = ListDisplayNameOf(pFolder, pidlRelative, kShortNameFlags);
    strShort.MakeLower();
    strLong.MakeLower();
    return LookUpRowByNames(pFolder, pidlRelative, strShort, strLong);
}

int CExtShellListCtrl::LookUpRowByNames(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CString& strShortName,
                                        const CString& strLongName)
{
    BuildRowNames();
    if (m_mapRowNames.empty())
        return -1;
    for (const CString& strName : {strShortName, strLongName})
    {
        const auto range = m_mapRowNames.equal_range(std::string(strName));
        for (auto it = range.first; it != range.second; ++it)
        {
            const CExtShellItemData* pData = GetItemRecord(it->second);
            if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr &&
                HRESULT_CODE(pFolder->CompareIDs(0, pData->m_pidl.GetLastItemId(), pidlRelative)) == 0)
                return it->second;
        }
    }
    return -1;
}

void CExtShellListCtrl::BuildRowLookUp()
{
    if (m_bRowLookUpValid)
        return;
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowNamesValid = false;
    const int nCount = GetItemCount();
    m_mapRowLookUp.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData == nullptr || pData->m_dwEntryKind != __ENTRY_ITEM || pData->m_pidl.GetPtr() == nullptr)
            continue;
        m_mapRowLookUp.emplace(ListRelativeIdKey(pData->m_pidl.GetLastItemId()), RowLookUpEntry{i, pData});
    }
    m_bRowLookUpValid = true;
}

void CExtShellListCtrl::BuildRecordLookUp()
{
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowNamesValid = false;
    // From the records the list owns, one a row: no row is read; a row is
    // found by its record when asked for (RowOfEntry).
    m_mapRowLookUp.reserve(m_setRecords.size());
    for (const CExtShellItemData* pData : m_setRecords)
    {
        if (pData->m_dwEntryKind != __ENTRY_ITEM || pData->m_pidl.GetPtr() == nullptr)
            continue;
        m_mapRowLookUp.emplace(ListRelativeIdKey(pData->m_pidl.GetLastItemId()), RowLookUpEntry{-1, pData});
    }
    m_bRowLookUpValid = true;
}

int CExtShellListCtrl::RowOfEntry(RowLookUpEntry& entry)
{
    if (entry.nRow < 0)
    {
        LVFINDINFOA find = {};
        find.flags = LVFI_PARAM;
        find.lParam = reinterpret_cast<LPARAM>(entry.pData);
        entry.nRow = static_cast<int>(
            ::SendMessageA(m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }
    return entry.nRow;
}

void CExtShellListCtrl::BuildRowNames()
{
    BuildRowLookUp();
    if (m_bRowNamesValid)
        return;
    // Read only when an item's id changed: an unchanged folder's update
    // never reads the rows' texts.
    // A row the update saw again (by its id) is no other item of it: only
    // the others can be an item whose id changed.
    m_mapRowNames.clear();
    for (auto& entry : m_mapRowLookUp)
    {
        if (m_bMarkSeen && m_setSeen.count(entry.second.pData) != 0)
            continue;
        const int nRow = RowOfEntry(entry.second);
        if (nRow < 0)
            continue;
        CString strText = GetItemText(nRow, 0);
        strText.MakeLower();
        m_mapRowNames.emplace(std::string(strText), nRow);
    }
    m_bRowNamesValid = true;
}

bool CExtShellListCtrl::FillFromEnumerator(IEnumIDList* pEnum, IShellFolder* pFolderRef, IShellFolder* pFolder,
                                           int& nRow, bool bSpecialRoot, bool bUpdate, bool bSkipFolders,
                                           bool bSkipNonFolders)
{
    const bool bLookUp = bSpecialRoot || bUpdate;
    CExtPIDL pidlDrives, pidlNetwork;
    const bool bRootFilter = (m_dwAllowedAttributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) ==
                                 (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR) &&
                             (m_nRootFilter & 0x01) != 0;
    bool bInDrives = false, bInNetwork = false;
    if (bRootFilter)
    {
        bInDrives = SpecialFolder(CSIDL_DRIVES, pidlDrives) && pidlDrives.IsEqual(m_pidlCurrent);
        bInNetwork = SpecialFolder(CSIDL_NETWORK, pidlNetwork) && pidlNetwork.IsEqual(m_pidlCurrent);
    }
    LPITEMIDLIST pidlItem = nullptr;
    ULONG nFetched = 0;
    while (pEnum != nullptr && pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
    {
        int nFound = -1;
        bool bSameId = false;
        if (bLookUp)
        {
            nFound = LookUpRowByRelativeId(pidlItem);
            bSameId = nFound >= 0;
            // A changed id (a file written to) is looked for by name, then
            // confirmed by the folder: a search through every row would make
            // each new file of a large folder cost a comparison per row.
            if (nFound < 0 && bUpdate && !bSpecialRoot && pFolder != nullptr)
                nFound = LookUpRowByName(pFolder, pidlItem);
            else if (nFound < 0)
                nFound = FindItemByPIDL(pidlItem, true, -1);
            if (nFound >= 0 && m_bMarkSeen)
                m_setSeen.insert(GetItemRecord(nFound));
        }
        CExtPIDL pidlAbsolute(m_pidlCurrent.GetPtr(), pidlItem);
        const DWORD dwAttributes = ListAttributesOf(pFolder, pidlItem, pidlAbsolute, kListRowAttributes);
        bool bSkip = false, bShown = true;
        if ((dwAttributes & SFGAO_FILESYSTEM) != 0 && (dwAttributes & SFGAO_FOLDER) == 0 &&
            pidlAbsolute.GetPtr() != nullptr && !PidlIsEmpty(pidlAbsolute) && !m_listMasks.IsEmpty() &&
            !MatchesMasksOf(pFolder, pidlItem, pidlAbsolute))
            bSkip = true;
        if (!bSkip && !bSpecialRoot)
        {
            if (pidlAbsolute.GetPtr() != nullptr && !PidlIsEmpty(pidlAbsolute) &&
                ((dwAttributes & m_dwRequiredAttributes) != m_dwRequiredAttributes ||
                 (dwAttributes & m_dwExcludedAttributes) != 0 || (dwAttributes & m_dwAllowedAttributes) == 0))
                bShown = false;
            if ((bSkipFolders && (dwAttributes & SFGAO_FOLDER) != 0) ||
                (bSkipNonFolders && (dwAttributes & SFGAO_FOLDER) == 0))
                bSkip = true;
        }
        if (!bSkip && bShown && bRootFilter)
        {
            if (bInDrives && pidlAbsolute.GetPath().IsEmpty())
                bShown = false;
            else if (bInNetwork && (pidlAbsolute.GetAttributesOf(SFGAO_HASSUBFOLDER) & SFGAO_HASSUBFOLDER) == 0)
                bShown = false;
        }
        if (bSkip || !bShown)
            m_mapSkipped[ListRelativeIdKey(pidlItem)] = dwAttributes;
        if (bSkip)
        {
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        if (!bShown)
        {
            if (nFound >= 0)
            {
                DeleteItem(nFound);
                m_bRowLookUpValid = false;
            }
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        CExtShellItemData* pData = nullptr;
        if (bLookUp && nFound >= 0)
            pData = GetItemRecord(nFound);
        // An update leaves the row of an item whose relative id (its bytes)
        // and attributes did not change as it is: no name, icon or file
        // look-up again.
        if (bUpdate && bSameId && pData != nullptr && pData->m_dwAttributes == dwAttributes)
        {
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        const bool bInsert = pData == nullptr;
        if (bInsert)
            pData = NewRecord();
        pData->m_pidl.Assign(pidlAbsolute);
        pData->m_dwAttributes = dwAttributes;

        // PrepareItem gives the row's text.
        CString strText;
        LVITEMA lvi = {};
        lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        lvi.iItem = bInsert ? nRow : nFound;
        lvi.cchTextMax = MAX_PATH;
        lvi.lParam = reinterpret_cast<LPARAM>(pData);
        PrepareItem(lvi, pidlAbsolute, pFolder, pidlItem, strText);
        lvi.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
        int nResult = -1;
        if (bInsert)
        {
            nResult = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)));
            if (nResult >= 0)
                ++nRow;
            else
            {
                m_setRecords.erase(pData);
                delete pData;
                pData = nullptr;
            }
        }
        else if (::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) != 0)
            nResult = nFound;
        if (nResult >= 0 && pData != nullptr)
        {
            if (m_bMarkSeen)
                m_setSeen.insert(pData);
            ApplyItemAttributes(nResult, dwAttributes);
            CString strPath = ListPathOf(pFolder, pidlItem, pData->m_pidl, dwAttributes);
            auto* pListData = static_cast<CExtShellListItemData*>(pData);
            // A full fill reads the folder's file data in one pass; an update
            // (few rows) and a file the pass missed ask for the one file.
            const WIN32_FIND_DATAA* pFound = (!bUpdate && !strPath.IsEmpty()) ? FindFolderFile(strPath) : nullptr;
            CFileFind finder;
            bool bFound = pFound != nullptr;
            if (pFound != nullptr)
                pListData->SetFileData(*pFound);
            else if (!strPath.IsEmpty() && finder.FindFile(strPath))
            {
                finder.FindNextFile();
                bFound = true;
                pListData->SetFileData(&finder);
            }
            else
            {
                strPath.Empty();
                pListData->SetFileData(nullptr);
            }
            UpdateItemColumns(nResult, pData, strPath.IsEmpty() ? nullptr : static_cast<LPCSTR>(strPath),
                              (bFound && pFound == nullptr) ? &finder : nullptr);
        }
        ::CoTaskMemFree(pidlItem);
        pidlItem = nullptr;
    }
    if (pFolderRef != nullptr)
        pFolderRef->Release();
    return true;
}

bool CExtShellListCtrl::PrepareItem(LVITEMA& lvi, LPCITEMIDLIST pidlAbsolute, IShellFolder* pFolder,
                                    LPCITEMIDLIST pidlRelative, CString& strText)
{
    CExtPIDL pidlItem(pidlAbsolute);
    const DWORD dwAttributes = ListAttributesOf(pFolder, pidlRelative, pidlItem,
                                                SFGAO_FOLDER | SFGAO_REMOVABLE | SFGAO_LINK | SFGAO_FILESYSTEM);
    if ((lvi.mask & LVIF_TEXT) != 0)
    {
        bool bLong = (m_nOptions & __OPT_SHOW_EXTENSIONS) != 0 && (dwAttributes & SFGAO_FOLDER) == 0;
        if (bLong)
        {
            // Asked once a fill (the recycle bin's short names are its own).
            if ((m_nState & __STATE_FILLING) == 0 || m_nInBitBucket < 0)
            {
                CExtPIDL pidlBin;
                m_nInBitBucket = SpecialFolder(CSIDL_BITBUCKET, pidlBin) && pidlBin.IsEqual(m_pidlCurrent) ? 1 : 0;
            }
            if (m_nInBitBucket == 1)
                bLong = false;
        }
        CString strName;
        if (bLong)
        {
            strName = ListDisplayNameOf(pFolder, pidlRelative, kLongNameFlags);
            if (ListIsNamespaceId(strName))
                bLong = false;
            else
            {
                const int nSlash = strName.ReverseFind('\\');
                if (nSlash >= 0)
                    strName = strName.Mid(nSlash + 1);
            }
        }
        if (!bLong)
            strName = ListDisplayNameOf(pFolder, pidlRelative, kShortNameFlags);
        strText = strName;
    }
    if ((lvi.mask & LVIF_IMAGE) != 0)
        lvi.iImage = ItemIconIndex(pidlAbsolute, pFolder, pidlRelative, dwAttributes);
    SHDESCRIPTIONID desc = {};
    if (FAILED(CExtServices::Get<CExtShellPlatform>().GetDataFromIDList(pFolder, pidlRelative, SHGDFIL_DESCRIPTIONID,
                                                                        &desc, sizeof(desc))))
        return true;
    switch (desc.dwDescriptionId)
    {
    case SHDID_COMPUTER_DRIVE35:
    case SHDID_COMPUTER_DRIVE525:
    case SHDID_COMPUTER_REMOVABLE:
    case SHDID_COMPUTER_NETDRIVE:
    case SHDID_COMPUTER_CDROM:
    case SHDID_NET_DOMAIN:
    case SHDID_NET_SERVER:
    case SHDID_NET_SHARE:
    case SHDID_NET_RESTOFNET:
    case SHDID_NET_OTHER:
        return false;
    default:
        return true;
    }
}

int CExtShellListCtrl::ItemIconIndex(LPCITEMIDLIST pidlAbsolute, IShellFolder* pFolder, LPCITEMIDLIST pidlRelative,
                                     DWORD dwAttributes)
{
    const UINT nFlags = (dwAttributes & SFGAO_LINK) != 0 ? kSmallIconFlags | SHGFI_LINKOVERLAY : kSmallIconFlags;
    // The platform's look-up by item-id list binds the item's folder from
    // the desktop, which under Wine costs more the larger the folder: while
    // the list fills, a plain file's icon is asked once for its type.
    std::string strKey;
    if ((m_nState & __STATE_FILLING) != 0 && pFolder != nullptr && pidlRelative != nullptr &&
        (dwAttributes & (SFGAO_FOLDER | SFGAO_LINK | SFGAO_FILESYSTEM)) == SFGAO_FILESYSTEM)
        strKey = ListTypeIconKey(ListFileNameOf(pFolder, pidlRelative));
    if (strKey.empty())
        return ListSystemIconIndex(pidlAbsolute, nFlags);
    auto it = m_mapTypeIcons.find(strKey);
    if (it == m_mapTypeIcons.end())
    {
        if (ListTypeHasOwnIcons(strKey))
            it = m_mapTypeIcons.emplace(strKey, -1).first;
        else
        {
            SHFILEINFOA sfi = {};
            if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi), nFlags) == 0)
                return 0;
            it = m_mapTypeIcons.emplace(strKey, sfi.iIcon).first;
        }
    }
    return it->second >= 0 ? it->second : ListSystemIconIndex(pidlAbsolute, nFlags);
}

void CExtShellListCtrl::ApplyItemAttributes(int nRow, DWORD dwAttributes)
{
    UINT nOverlay = 0;
    if ((dwAttributes & SFGAO_LINK) != 0)
        nOverlay = 2;
    else if ((dwAttributes & SFGAO_SHARE) != 0)
        nOverlay = 1;
    const UINT nState = ((dwAttributes & SFGAO_GHOSTED) != 0 ? LVIS_CUT : 0) | INDEXTOOVERLAYMASK(nOverlay);
    SetItemState(nRow, nState, LVIS_CUT | LVIS_OVERLAYMASK);
}

void CExtShellListCtrl::AddParentEntry(LPCITEMIDLIST pidl, bool bDesktopForm)
{
    CExtPIDL pidlTarget;
    if (bDesktopForm)
        pidlTarget.Assign(pidl);
    else
    {
        LPITEMIDLIST pidlParent = nullptr;
        if (PidlCopyParent(pidl, &pidlParent) < 0 || pidlParent == nullptr)
            return;
        pidlTarget.Attach(pidlParent);
    }
    CExtShellItemData* pData = NewRecord();
    pData->m_dwEntryKind = bDesktopForm ? __ENTRY_DESKTOP : __ENTRY_PARENT;
    pData->m_pidl.Assign(pidlTarget);
    LVITEMA lvi = {};
    lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lvi.iItem = (!bDesktopForm && (m_nOptions & __OPT_DESKTOP_ENTRY) != 0) ? 1 : 0;
    lvi.pszText = const_cast<LPSTR>(bDesktopForm ? "\\" : "..");
    lvi.iImage = ListSystemIconIndex(pidlTarget);
    lvi.lParam = reinterpret_cast<LPARAM>(pData);
    if (::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) < 0)
    {
        m_setRecords.erase(pData);
        delete pData;
    }
}

void CExtShellListCtrl::AddRootEntry()
{
    AddParentEntry(CExtShellBase::GetDesktopPidl(), true);
}

void CExtShellListCtrl::RemoveVanishedItems()
{
    if (m_hWnd == nullptr)
        return;
    int nFixed = 0;
    if ((m_nOptions & __OPT_PARENT_ENTRY) != 0)
        ++nFixed;
    if ((m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
        ++nFixed;
    for (int i = GetItemCount() - 1; i >= nFixed; --i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData == nullptr)
            continue;
        const CString strPath = pData->m_pidl.GetPath();
        if (!PathParsesAsShellItem(strPath, m_hWnd))
            DeleteItem(i);
    }
    m_bRowLookUpValid = false;
}

void CExtShellListCtrl::RemoveUnseenRows()
{
    if (m_bRowLookUpValid)
    {
        // The table holds every ordinary row (rows added since come after
        // them and were seen): no row is read.
        std::vector<int> arrRows;
        for (auto& entry : m_mapRowLookUp)
            if (m_setSeen.count(entry.second.pData) == 0 && RowOfEntry(entry.second) >= 0)
                arrRows.push_back(entry.second.nRow);
        std::sort(arrRows.begin(), arrRows.end());
        for (auto it = arrRows.rbegin(); it != arrRows.rend(); ++it)
            DeleteItem(*it);
        m_bRowLookUpValid = false;
        return;
    }
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData != nullptr && pData->m_dwEntryKind == __ENTRY_ITEM && m_setSeen.count(pData) == 0)
            DeleteItem(i);
    }
    m_bRowLookUpValid = false;
}

bool CExtShellListCtrl::IsPIDLAccessible(LPCITEMIDLIST pidl) const
{
    if (pidl == nullptr)
        return false;
    const CString strPath = CExtPIDL(pidl).GetPath();
    if (strPath.IsEmpty())
        return true;
    return PathParsesAsShellItem(strPath, m_hWnd);
}

bool CExtShellListCtrl::CanWatchFolder()
{
    return CExtPIDL::CanPathBeWatched(m_pidlCurrent.GetPath());
}

// ---- rows and navigation ---------------------------------------------------------------------------

int CExtShellListCtrl::FindItemByPIDL(LPCITEMIDLIST pidl, bool bRelative, int nAfter)
{
    if (m_hWnd == nullptr || pidl == nullptr)
        return -1;
    const int nCount = GetItemCount();
    if (nCount == 0 || (bRelative && m_pidlCurrent.GetPtr() == nullptr))
        return -1;
    CExtPIDL pidlWanted;
    if (bRelative)
        pidlWanted.Combine(m_pidlCurrent, pidl);
    else
        pidlWanted.Assign(pidl);
    for (int i = nAfter < 0 ? 0 : nAfter + 1; i < nCount; ++i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr && pidlWanted.IsEqual(pData->m_pidl))
            return i;
    }
    return -1;
}

bool CExtShellListCtrl::FocusPIDL(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        pidl = CExtShellBase::GetDesktopPidl();
    if (m_pidlCurrent.GetPtr() != nullptr && m_pidlCurrent.IsEqual(pidl))
        return true;
    return FillFromPIDL(pidl, true, nullptr);
}

void CExtShellListCtrl::DelayFocusPIDL(LPCITEMIDLIST pidl)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The latest request wins: one for the folder shown drops a request
    // still waiting, and one equal to the request waiting is posted already.
    if (pidl != nullptr && m_pidlCurrent.GetPtr() != nullptr && m_pidlCurrent.IsEqual(pidl))
    {
        m_pidlDelayedFocus.Empty();
        return;
    }
    if (pidl != nullptr && m_pidlDelayedFocus.GetPtr() != nullptr && m_pidlDelayedFocus.IsEqual(pidl))
        return;
    MSG msg;
    while (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, CExtShellBase::g_nMsgDelayFocusPIDL,
                          PM_REMOVE))
    {}
    if (pidl != nullptr)
        m_pidlDelayedFocus.Assign(CExtPIDL(pidl));
    else
        m_pidlDelayedFocus.Empty();
    ::PostMessageA(m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, 0, 0);
}

bool CExtShellListCtrl::RefreshCurrentFolder()
{
    return FillFromPIDL(m_pidlCurrent, true, nullptr);
}

void CExtShellListCtrl::OpenFolderItem(LPCITEMIDLIST pidl)
{
    const int nFocused = GetFocusedItem();
    if (nFocused < 0 || GetItemRecord(nFocused) == nullptr)
        return;
    m_pidlPrevious = m_pidlCurrent;
    // The list may be one of the rows' own records: a copy outlives them.
    CExtPIDL pidlTarget(pidl);
    FillFromPIDL(pidlTarget, true, nullptr);
    SelectPreviousFolderItem();
}

void CExtShellListCtrl::SelectPreviousFolderItem()
{
    int nFocused = GetFocusedItem();
    if (nFocused == 0 && (m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
    {
        SetItemState(0, 0, LVIS_FOCUSED | LVIS_SELECTED);
        nFocused = GetFocusedItem();
    }
    int nTarget = FindItemByPIDL(m_pidlPrevious, false, (m_nOptions & __OPT_DESKTOP_ENTRY) != 0 ? -1 : 0);
    const int nCount = GetItemCount();
    if (nTarget < 0 && nCount > 0)
        nTarget = 0;
    if (nTarget >= 0 && nTarget != nFocused)
        SetItemState(nTarget, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    for (int i = 0; i < nCount; ++i)
        if (i != nTarget && (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            SetItemState(i, 0, LVIS_SELECTED);
}

LRESULT CExtShellListCtrl::OnUpdateItemContent(WPARAM, LPARAM)
{
    MSG msg;
    if (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, CExtShellBase::g_nMsgUpdateItemContent,
                       PM_NOREMOVE))
    {
        while (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                              CExtShellBase::g_nMsgUpdateItemContent, PM_REMOVE))
        {}
        ::PostMessageA(m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
        return 0;
    }
    RequestUpdateScan();
    return 0;
}

bool CExtShellListCtrl::CanScanCurrentFolder()
{
    // Items two levels below the desktop or less are asked their
    // attributes through CExtPIDL (the floppy rule), the special roots
    // filter their items: those folders are filled here.
    if (m_pidlCurrent.GetPtr() == nullptr || PidlGetCount(m_pidlCurrent) < 2 || m_pCurrentFolder == nullptr)
        return false;
    for (const int nFolder : {CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_CONNECTIONS})
    {
        CExtPIDL pidlSpecial;
        if (SpecialFolder(nFolder, pidlSpecial) && pidlSpecial.IsEqual(m_pidlCurrent))
            return false;
    }
    return !m_pidlCurrent.GetPath().IsEmpty();
}

bool CExtShellListCtrl::RequestUpdateScan()
{
    if (m_hWnd == nullptr)
        return false;
    if (CanScanCurrentFolder())
    {
        if (m_pScanner == nullptr)
            m_pScanner.reset(new CExtShellListScanner(m_hWnd, g_nMsgUpdateScanDone, &ListDescribeScannedItem));
        DWORD dwFirst = 0, dwSecond = 0;
        GetEnumerationPasses(dwFirst, dwSecond);
        const DWORD dwHidden = (m_dwAllowedAttributes & SFGAO_HIDDEN) != 0 ? SHCONTF_INCLUDEHIDDEN : 0;
        CExtShellListScanOptions options;
        for (POSITION pos = m_listMasks.GetHeadPosition(); pos != nullptr;)
            options.m_arrMasks.push_back(m_listMasks.GetNext(pos));
        options.m_bShowExtensions = (m_nOptions & __OPT_SHOW_EXTENSIONS) != 0;
        // After a fill the worker is handed the items the list holds (rows
        // and items left out), so that it describes those new or changed
        // since; not while a fill runs (its rows are not all there yet).
        const bool bHandOver = (m_nState & __STATE_FILLING) == 0 && (!m_bKnownGiven || m_nKnownStamp != m_nFillStamp);
        if (bHandOver)
        {
            options.m_pKnown = std::make_shared<std::unordered_map<std::string, ULONG>>(m_mapSkipped);
            options.m_pKnown->reserve(m_mapSkipped.size() + m_setRecords.size());
            for (const CExtShellItemData* pData : m_setRecords)
                if (pData->m_dwEntryKind == __ENTRY_ITEM && pData->m_pidl.GetPtr() != nullptr)
                    options.m_pKnown->emplace(ListRelativeIdKey(pData->m_pidl.GetLastItemId()), pData->m_dwAttributes);
        }
        if (m_pScanner->Request(m_pidlCurrent, dwFirst | dwHidden, dwSecond != 0 ? dwSecond | dwHidden : 0,
                                kListRowAttributes, m_nFillStamp, std::move(options)))
        {
            if (bHandOver)
            {
                m_bKnownGiven = true;
                m_nKnownStamp = m_nFillStamp;
            }
            return true;
        }
    }
    return FillFromPIDL(m_pidlCurrent, false, nullptr);
}

LRESULT CExtShellListCtrl::OnUpdateScanDone()
{
    // The rows of the last scan still changing: the next is taken after.
    if (m_pApplying != nullptr)
    {
        ContinueApplyChanges();
        return 0;
    }
    auto pResult = std::make_shared<CExtShellListScanResult>();
    CExtShellListScanResult& result = *pResult;
    if (m_pScanner == nullptr || !m_pScanner->TakeResult(result))
        return 0;
    // A fill since the request saw the change itself (or shows another
    // folder now).
    const UINT nFolderSize = m_pidlCurrent.GetPtr() != nullptr ? PidlGetSize(m_pidlCurrent) : 0;
    if (result.m_nStamp != m_nFillStamp || nFolderSize == 0 || result.m_strFolder.size() != nFolderSize ||
        std::memcmp(result.m_strFolder.data(), m_pidlCurrent.GetPtr(), nFolderSize) != 0)
        return 0;
    if ((m_nState & __STATE_FILLING) != 0)
    {
        // Came while a fill runs (its messages pumped): scanned again after.
        RequestUpdateScan();
        return 0;
    }
    if (!result.m_bEnumerated || m_pCurrentFolder == nullptr)
    {
        // The folder went or cannot be listed: the update fill goes back
        // as a failed fill does.
        FillFromPIDL(m_pidlCurrent, false, nullptr);
        return 0;
    }
    ForgetApplyChanges();
    m_pApplying = pResult;
    ApplyUpdateScan(result);
    // The row changes begin in a message of their own.
    m_bApplyPending = true;
    ::PostMessageA(m_hWnd, g_nMsgUpdateScanDone, kApplyContinue, 0);
    return 0;
}

void CExtShellListCtrl::ApplyUpdateScan(const CExtShellListScanResult& result)
{
    IShellFolder* pFolder = m_pCurrentFolder;
    m_nState |= __STATE_FILLING;
    m_nInBitBucket = -1;
    ForgetFillTables();
    m_setSeen.clear();
    m_bMarkSeen = true;
    BuildRecordLookUp();
    // Only the true differences are looked at here: an item that is a row
    // with the same attributes, or was left out before with the same
    // attributes, is as it was.
    std::vector<const CExtShellListScanItem*> arrChanged[2];
    std::unordered_map<std::string, ULONG> mapSkipped;
    for (int nPass = 0; nPass < 2; ++nPass)
        for (const CExtShellListScanItem& item : result.m_arrPasses[nPass])
        {
            const auto it = m_mapRowLookUp.find(item.m_strId);
            if (it != m_mapRowLookUp.end())
            {
                if (it->second.pData->m_dwAttributes == item.m_nAttributes)
                {
                    m_setSeen.insert(it->second.pData);
                    continue;
                }
            }
            else
            {
                const auto itSkipped = m_mapSkipped.find(item.m_strId);
                if (itSkipped != m_mapSkipped.end() && itSkipped->second == item.m_nAttributes)
                {
                    mapSkipped.emplace(item.m_strId, item.m_nAttributes);
                    continue;
                }
            }
            arrChanged[nPass].push_back(&item);
        }
    // What the scan no longer gives is forgotten; what the changed items
    // leave out is added below.
    m_mapSkipped.swap(mapSkipped);
    DWORD arrFlags[2] = {};
    GetEnumerationPasses(arrFlags[0], arrFlags[1]);
    // The changed items the worker described become row changes to make:
    // an item left out changes no row, so nothing is redrawn or told for
    // it. One it did not describe (it knew the list otherwise) is looked up
    // and filled here at once, as a fill does.
    std::vector<std::string> arrLookedUp[2];
    for (int nPass = 0; nPass < 2; ++nPass)
        for (const CExtShellListScanItem* pItem : arrChanged[nPass])
        {
            if (pItem->m_pDetail != nullptr)
                ResolveScannedItem(*pItem, pFolder, arrFlags[nPass] == SHCONTF_NONFOLDERS);
            else
                arrLookedUp[nPass].push_back(pItem->m_strId);
        }
    const bool bLookedUp = !arrLookedUp[0].empty() || !arrLookedUp[1].empty();
    if (bLookedUp)
    {
        SetRedraw(FALSE);
        for (int nPass = 0; nPass < 2; ++nPass)
        {
            if (arrLookedUp[nPass].empty())
                continue;
            auto* pEnum = new ListScannedIdEnumerator(arrLookedUp[nPass]);
            int nRow = GetItemCount();
            pFolder->AddRef();
            FillFromEnumerator(pEnum, pFolder, pFolder, nRow, false, true, arrFlags[nPass] == SHCONTF_NONFOLDERS,
                               false);
            pEnum->Release();
        }
        m_bApplyResort = true;
        ++m_nApplyRowsChanged;
    }
    // The rows whose items the scan did not give go.
    m_bMarkSeen = false;
    for (const auto& entry : m_mapRowLookUp)
        if (m_setSeen.count(entry.second.pData) == 0)
            m_arrApplyChanges.push_back({nullptr, const_cast<CExtShellItemData*>(entry.second.pData), entry.first});
    m_setSeen.clear();
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowLookUpValid = false;
    m_bRowNamesValid = false;
    ForgetFillTables();
    if (bLookedUp)
        SetRedraw(TRUE);
    m_nState &= ~__STATE_FILLING;
}

void CExtShellListCtrl::ResolveScannedItem(const CExtShellListScanItem& item, IShellFolder* pFolder, bool bSkipFolders)
{
    const CExtShellListScanDetail& detail = *item.m_pDetail;
    const DWORD dwAttributes = item.m_nAttributes;
    CExtShellItemData* pData = nullptr;
    const auto itRow = m_mapRowLookUp.find(item.m_strId);
    if (itRow != m_mapRowLookUp.end())
        pData = const_cast<CExtShellItemData*>(itRow->second.pData);
    else if (pFolder != nullptr)
    {
        // A changed id (a file written to) is looked for by the names the
        // worker found, then confirmed by the folder.
        std::string strId = item.m_strId;
        strId.append(sizeof(USHORT), '\0');
        const int nFound = LookUpRowByNames(pFolder, reinterpret_cast<LPCITEMIDLIST>(strId.data()),
                                            detail.m_strShortName, detail.m_strLongName);
        if (nFound >= 0)
            pData = GetItemRecord(nFound);
    }
    if (pData != nullptr)
        m_setSeen.insert(pData);
    bool bSkip = detail.m_bMasked, bShown = true;
    if (!bSkip)
    {
        if ((dwAttributes & m_dwRequiredAttributes) != m_dwRequiredAttributes ||
            (dwAttributes & m_dwExcludedAttributes) != 0 || (dwAttributes & m_dwAllowedAttributes) == 0)
            bShown = false;
        if (bSkipFolders && (dwAttributes & SFGAO_FOLDER) != 0)
            bSkip = true;
    }
    if (bSkip || !bShown)
        m_mapSkipped[item.m_strId] = dwAttributes;
    if (bSkip)
        return;
    if (!bShown)
    {
        // Its row goes (as the rows whose items vanished).
        if (pData != nullptr)
            m_setSeen.erase(pData);
        return;
    }
    m_arrApplyChanges.push_back({&item, pData, std::string()});
}

bool CExtShellListCtrl::ApplyNextChange()
{
    if (m_nApplyNext >= m_arrApplyChanges.size())
        return false;
    const ApplyChange change = m_arrApplyChanges[m_nApplyNext++];
    // A record the list let go of meanwhile (a fill, a deletion) is none.
    CExtShellItemData* pData = change.pData;
    if (pData != nullptr && m_setRecords.count(pData) == 0)
        pData = nullptr;
    int nRow = -1;
    if (pData != nullptr)
    {
        RowLookUpEntry entry{-1, pData};
        nRow = RowOfEntry(entry);
    }
    if (change.pItem == nullptr)
    {
        // A row whose item went: the record must still be that item's.
        if (nRow < 0 || pData->m_pidl.GetPtr() == nullptr ||
            ListRelativeIdKey(pData->m_pidl.GetLastItemId()) != change.strId)
            return true;
        DeleteItem(nRow);
        ++m_nApplyRowsChanged;
        return true;
    }
    const CExtShellListScanItem& item = *change.pItem;
    const CExtShellListScanDetail& detail = *item.m_pDetail;
    std::string strId = item.m_strId;
    strId.append(sizeof(USHORT), '\0');
    const bool bInsert = nRow < 0;
    if (bInsert)
        pData = NewRecord();
    pData->m_pidl.Assign(CExtPIDL(m_pidlCurrent.GetPtr(), reinterpret_cast<LPCITEMIDLIST>(strId.data())));
    pData->m_dwAttributes = item.m_nAttributes;
    LVITEMA lvi = {};
    lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lvi.iItem = bInsert ? GetItemCount() : nRow;
    lvi.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(detail.m_strText));
    lvi.iImage = detail.m_nIcon;
    lvi.lParam = reinterpret_cast<LPARAM>(pData);
    if (bInsert)
    {
        nRow = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)));
        if (nRow < 0)
        {
            m_setRecords.erase(pData);
            delete pData;
            return true;
        }
    }
    else if (::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) == 0)
        return true;
    ApplyItemAttributes(nRow, item.m_nAttributes);
    auto* pListData = static_cast<CExtShellListItemData*>(pData);
    if (detail.m_bFileFound)
        pListData->SetFileData(detail.m_findData);
    else
        pListData->SetFileData(nullptr);
    const UINT nState = m_nState;
    m_nState |= __STATE_FILLING;
    UpdateItemColumns(nRow, pData, detail.m_bFileFound ? static_cast<LPCSTR>(detail.m_strPath) : nullptr, nullptr);
    m_nState = nState;
    m_bApplyResort = true;
    ++m_nApplyRowsChanged;
    return true;
}

void CExtShellListCtrl::ForgetApplyChanges()
{
    m_pApplying.reset();
    m_arrApplyChanges.clear();
    m_nApplyNext = 0;
    m_nApplyRowsChanged = 0;
    m_bApplyResort = false;
    m_bApplyPending = false;
}

bool CExtShellListCtrl::ContinueApplyChanges()
{
    if (m_pApplying == nullptr)
        return false;
    // The rows change one after the other with the list drawing as usual,
    // a few milliseconds of the window's thread at a time: switching the
    // drawing off and on again costs the list view a pass over every row.
    // The parent is told in a message of its own, after the last change.
    if (m_nApplyNext >= m_arrApplyChanges.size() && !m_bApplyPending)
    {
        const bool bResort = m_bApplyResort;
        const bool bChanged = m_nApplyRowsChanged > 0;
        ForgetApplyChanges();
        if (bResort)
            ResortItems();
        if (bChanged && IsPIDLAccessible(m_pidlCurrent))
            if (const HWND hWndParent = ::GetParent(m_hWnd))
                ::SendMessageA(hWndParent, g_nMsgShellLocationChanged, reinterpret_cast<WPARAM>(this), 0);
    }
    else
    {
        const DWORD dwStart = ::GetTickCount();
        while (ApplyNextChange())
            if (::GetTickCount() - dwStart >= kApplySliceMs)
                break;
        m_bApplyPending = m_nApplyNext < m_arrApplyChanges.size();
        ::PostMessageA(m_hWnd, g_nMsgUpdateScanDone, kApplyContinue, 0);
        return true;
    }
    // A scan that finished meanwhile is taken now.
    if (m_pScanner != nullptr && m_pScanner->IsBusy())
        ::PostMessageA(m_hWnd, g_nMsgUpdateScanDone, 0, 0);
    return true;
}

// ---- the themed scroll bars ------------------------------------------------------------------------

int CExtNCSB<CExtShellListCtrl>::GetScrollUnit(bool bHorz)
{
    const HWND hWnd = GetSafeHwnd();
    const DWORD dwView = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & LVS_TYPEMASK;
    const int nTop = static_cast<int>(::SendMessageA(hWnd, LVM_GETTOPINDEX, 0, 0));
    RECT rc = {};
    rc.left = LVIR_BOUNDS;
    const bool bHasTop =
        nTop >= 0 && nTop < static_cast<int>(::SendMessageA(hWnd, LVM_GETITEMCOUNT, 0, 0)) &&
        ::SendMessageA(hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nTop), reinterpret_cast<LPARAM>(&rc)) != 0;
    // The list view of this platform takes LVM_SCROLL's horizontal amount
    // in whole columns in the list view: one unit is one column there.
    if (bHorz)
        return 1;
    if (dwView != LVS_REPORT)
        return 1;
    if (bHasTop && rc.bottom > rc.top)
        return static_cast<int>(rc.bottom - rc.top);
    CClientDC dc(this);
    CFont* pFont = GetFont();
    CFont* pOldFont = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return static_cast<int>(tm.tmHeight + tm.tmExternalLeading + 1);
}

LRESULT CExtNCSB<CExtShellListCtrl>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HSCROLL && message != WM_VSCROLL)
        return CExtNCSB_Impl<CExtShellListCtrl>::WindowProc(message, wParam, lParam);
    const bool bHorz = message == WM_HSCROLL;
    const int nCode = LOWORD(wParam);
    switch (nCode)
    {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        const int nUnit = GetScrollUnit(bHorz);
        const int nPos = static_cast<short>(HIWORD(wParam));
        const int nDelta = (nPos - GetScrollPos(bHorz ? SB_HORZ : SB_VERT)) * nUnit;
        if (nDelta != 0)
            ::SendMessageA(m_hWnd, LVM_SCROLL, bHorz ? static_cast<WPARAM>(nDelta) : 0,
                           bHorz ? 0 : static_cast<LPARAM>(nDelta));
        return 0;
    }
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
    {
        // One unit, or one client extent, through the list view's own
        // scrolling.
        int nDelta = GetScrollUnit(bHorz);
        if (nCode == SB_PAGEUP || nCode == SB_PAGEDOWN)
        {
            RECT rcClient = {};
            ::GetClientRect(m_hWnd, &rcClient);
            int nExtent = bHorz ? rcClient.right : rcClient.bottom;
            if (bHorz && (::GetWindowLong(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST)
            {
                // Columns: as many as the client area shows whole.
                RECT rcItem = {};
                rcItem.left = LVIR_BOUNDS;
                const int nTop = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0));
                const int nWidth = ::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(std::max(0, nTop)),
                                                  reinterpret_cast<LPARAM>(&rcItem)) != 0
                                       ? static_cast<int>(rcItem.right - rcItem.left)
                                       : 0;
                nExtent = nWidth > 0 ? nExtent / nWidth : 1;
            }
            if (!bHorz && (::GetWindowLong(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT)
            {
                // The rows under the header, in whole rows.
                RECT rcHeader = {};
                if (const HWND hWndHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0)))
                    if (::IsWindowVisible(hWndHeader))
                        ::GetWindowRect(hWndHeader, &rcHeader);
                nExtent -= rcHeader.bottom - rcHeader.top;
                nExtent = std::max(nDelta, nExtent / std::max(1, nDelta) * nDelta);
            }
            nDelta = std::max(1, nExtent);
        }
        if (nCode == SB_LINEUP || nCode == SB_PAGEUP)
            nDelta = -nDelta;
        ::SendMessageA(m_hWnd, LVM_SCROLL, bHorz ? static_cast<WPARAM>(nDelta) : 0,
                       bHorz ? 0 : static_cast<LPARAM>(nDelta));
        return 0;
    }
    case SB_TOP:
    case SB_BOTTOM:
    case SB_ENDSCROLL:
        return 0;
    default:
        return CExtNCSB_Impl<CExtShellListCtrl>::WindowProc(message, wParam, lParam);
    }
}
