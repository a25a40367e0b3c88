/*
 * Hands out the shell objects that holders in one process share, counted by a single static
 * number. The first Acquire makes the allocator, the desktop's item-id list and the desktop
 * folder, attaches the system image lists and then draws the overlay icons from them; while the
 * count is above 0, a further one just copies the folder pointer and counts up. Release takes one
 * holder off, and the last one frees the first three through FreeGlobals. The count and the
 * pointers are plain statics without a lock, so calls have to stay on one thread.
 */
#include "toolkit/shell/shell_base.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/shell/shell_messages.h"
#include "toolkit/shell/shell_services.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/base/version.h"

// The same name gives the same number, between 0xC000 and 0xFFFF, for the whole session. The
// number is known at run time only, so message maps must use ON_REGISTERED_MESSAGE for these.
UINT CExtShellBase::g_nMsgChangeChildrenState = ::RegisterWindowMessageA(ext_msg_name::kShellBaseChangeChildrenState);
UINT CExtShellBase::g_nMsgUpdateItemContent = ::RegisterWindowMessageA(ext_msg_name::kShellBaseUpdateItemContent);
UINT CExtShellBase::g_nMsgDelayFocusPIDL = ::RegisterWindowMessageA(ext_msg_name::kShellBaseDelayFocusPIDL);
UINT CExtShellBase::g_nMsgShellItemExecute = ::RegisterWindowMessageA(ext_msg_name::kShellBaseShellItemExecute);

namespace {
// Acquire raises this from 0 only once every step has succeeded, so a count above 0 lets the next
// holder skip the set-up.
int s_nShellUseCount = 0;
IMalloc* s_pShellMalloc = nullptr;
LPITEMIDLIST s_pidlShellDesktop = nullptr;
IShellFolder* s_pShellDesktopFolder = nullptr;

// The overlay kinds in loading order, as SHGetIconOverlayIndex takes them.
constexpr int kOverlayKinds[CExtShellBase::__OVERLAY_COUNT] = {
    0x0FFFFFFF,      // share
    0x0FFFFFFE,      // link
    int(0xFFFFFFFD), // slow file
};

CImageList& SharedImageList(bool bSmall)
{
    CExtShellBase::SharedImageLists_t& lists = CExtShellBase::GetSharedImageLists();
    return bSmall ? lists.m_ilSmall : lists.m_ilLarge;
}

CExtCmdIcon* SharedOverlayIcons()
{
    return CExtShellBase::GetSharedOverlayIcons();
}
} // namespace

// The system image lists belong to the shell: at exit they are only let go,
// never destroyed from here.
CExtShellBase::SharedImageLists_t::~SharedImageLists_t()
{
    // The CImageList destructors run after this body and would destroy a handle still attached.
    m_ilSmall.Detach();
    m_ilLarge.Detach();
}

CExtShellBase::SharedImageLists_t& CExtShellBase::GetSharedImageLists()
{
    // Local to the function, so it is built at the first call, whatever the order in which the
    // statics of other source files are set up.
    static SharedImageLists_t s_lists;
    static ExtStartupMark s_mark(17, "shell image lists");
    return s_lists;
}

CExtCmdIcon* CExtShellBase::GetSharedOverlayIcons()
{
    static CExtCmdIcon s_icons[__OVERLAY_COUNT * 2];
    static ExtStartupMark s_mark(17, "shell overlay icons");
    return s_icons;
}

HRESULT CExtShellPlatform::GetMalloc(IMalloc** ppMalloc)
{
    return ::SHGetMalloc(ppMalloc);
}

HRESULT CExtShellPlatform::GetSpecialFolderLocation(HWND hWndOwner, int nFolder, LPITEMIDLIST* ppidl)
{
    return ::SHGetSpecialFolderLocation(hWndOwner, nFolder, ppidl);
}

HRESULT CExtShellPlatform::GetDesktopFolder(IShellFolder** ppFolder)
{
    return ::SHGetDesktopFolder(ppFolder);
}

HIMAGELIST CExtShellPlatform::GetSystemImageList(LPCITEMIDLIST pidl, UINT uFlags)
{
    // The result is the return value, not sfi: with SHGFI_SYSICONINDEX the call returns the image
    // list's handle. The item-id list travels as a string pointer, so uFlags must hold SHGFI_PIDL
    // or it would be read as a path.
    SHFILEINFOA sfi = {};
    return reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &sfi, sizeof(sfi), uFlags));
}

bool CExtShellPlatform::GetIconOverlayIndex(LPCSTR pszIconPath, int iIconIndex, int& nIndex)
{
    HMODULE hShell = ::GetModuleHandleA("shell32.dll");
    if (hShell == nullptr)
        return false;
    using PFN = int(WINAPI*)(LPCSTR, int);
    PFN pfn = reinterpret_cast<PFN>(reinterpret_cast<void*>(::GetProcAddress(hShell, "SHGetIconOverlayIndexA")));
    if (pfn == nullptr)
        return false;
    // True says that the function was found and called; the index itself can still be negative for
    // a failure, which the caller has to test.
    nIndex = pfn(pszIconPath, iIconIndex);
    return true;
}

HRESULT CExtShellPlatform::GetDataFromIDList(IShellFolder* pFolder, LPCITEMIDLIST pidl, int nFormat, void* pv, int cb)
{
    return ::SHGetDataFromIDListA(pFolder, pidl, nFormat, pv, cb);
}

bool CExtShellPlatform::IsVistaOrLater()
{
    if (CExtPmHolder* pHolder = CExtPmHolder::GetHolder())
        return pHolder->m_bOsVistaPlus;
    // A program without a theme holder: the same probe the holder runs.
    OSVERSIONINFOA osvi = {sizeof(osvi)};
    return ProbeOsVersion(&osvi) && osvi.dwPlatformId == VER_PLATFORM_WIN32_NT && osvi.dwMajorVersion >= 6;
}

void CExtShellPlatform::GetOsVersion(DWORD& dwMajor, DWORD& dwMinor)
{
    if (CExtPmHolder* pHolder = CExtPmHolder::GetHolder())
    {
        dwMajor = pHolder->m_osVersionInfo.dwMajorVersion;
        dwMinor = pHolder->m_osVersionInfo.dwMinorVersion;
        return;
    }
    OSVERSIONINFOA osvi = {sizeof(osvi)};
    // An unreadable version is reported as 0.0, which compares as older than any real one.
    if (!ProbeOsVersion(&osvi))
        osvi.dwMajorVersion = osvi.dwMinorVersion = 0;
    dwMajor = osvi.dwMajorVersion;
    dwMinor = osvi.dwMinorVersion;
}

HICON CExtShellPlatform::GetSmallIconWithOverlays(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return nullptr;
    SHFILEINFOA sfi = {};
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &sfi, sizeof(sfi),
                         SHGFI_ICON | SHGFI_SMALLICON | SHGFI_ADDOVERLAYS | SHGFI_PIDL) == 0)
        return nullptr;
    // The icon belongs to the caller, who must free it with DestroyIcon.
    return sfi.hIcon;
}

CExtShellBase::CExtShellBase() : m_pShellFolder(nullptr) {}

// Does not release anything: a holder calls Release itself, as CExtShellLock does.
CExtShellBase::~CExtShellBase() = default;

bool CExtShellBase::Acquire(bool bThrow)
{
    if (s_nShellUseCount != 0)
    {
        // No reference is added here; the use count stands for it, which is why Release leaves the
        // shared folder's own reference alone.
        m_pShellFolder = s_pShellDesktopFolder;
        ++s_nShellUseCount;
        return true;
    }
    CExtShellPlatform& platform = CExtServices::Get<CExtShellPlatform>();
    // The allocator comes first because FreeGlobals frees the desktop list with it. Each later
    // step runs only while bOk holds, so the first failure falls through to the one clean-up
    // below.
    bool bOk = SUCCEEDED(platform.GetMalloc(&s_pShellMalloc)) && s_pShellMalloc != nullptr;
    if (bOk)
        bOk = SUCCEEDED(platform.GetSpecialFolderLocation(GetOwnerHwnd(), CSIDL_DESKTOP, &s_pidlShellDesktop)) &&
              s_pidlShellDesktop != nullptr;
    if (bOk)
        bOk = SUCCEEDED(platform.GetDesktopFolder(&s_pShellDesktopFolder)) && s_pShellDesktopFolder != nullptr;
    const struct
    {
        bool bSmall;
        UINT uFlags;
    } lists[] = {{true, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_PIDL}, {false, SHGFI_SYSICONINDEX | SHGFI_PIDL}};
    for (const auto& list : lists)
    {
        CImageList& il = SharedImageList(list.bSmall);
        // A list attached by an earlier round of holders is kept, since FreeGlobals does not touch
        // the handles.
        if (!bOk || il.GetSafeHandle() != nullptr)
            continue;
        HIMAGELIST hList = platform.GetSystemImageList(s_pidlShellDesktop, list.uFlags);
        bOk = hList != nullptr && il.Attach(hList);
    }
    if (!bOk)
    {
        // Freed before the throw, because AfxThrowUserException does not return.
        FreeGlobals();
        if (bThrow)
            AfxThrowUserException();
        return false;
    }
    // Missing overlay icons do not fail the acquisition; those still empty are tried again when
    // the count next leaves 0.
    LoadOverlayIcons();
    m_pShellFolder = s_pShellDesktopFolder;
    ++s_nShellUseCount;
    return true;
}

void CExtShellBase::FreeGlobals()
{
    // The allocator goes last, as the list is freed with it. Each pointer is tested and then
    // nulled, so a half-made set or a second call does no harm.
    if (s_pShellDesktopFolder != nullptr)
    {
        s_pShellDesktopFolder->Release();
        s_pShellDesktopFolder = nullptr;
    }
    if (s_pidlShellDesktop != nullptr)
    {
        if (s_pShellMalloc != nullptr)
            s_pShellMalloc->Free(s_pidlShellDesktop);
        else
            ::CoTaskMemFree(s_pidlShellDesktop);
        s_pidlShellDesktop = nullptr;
    }
    if (s_pShellMalloc != nullptr)
    {
        s_pShellMalloc->Release();
        s_pShellMalloc = nullptr;
    }
}

void CExtShellBase::Release()
{
    // The folder pointer also marks this holder as counted, so a second Release in a row changes
    // nothing.
    if (m_pShellFolder == nullptr)
        return;
    // A folder other than the shared one is taken to carry its own reference. The comparison has
    // to come before FreeGlobals nulls the shared pointer.
    if (m_pShellFolder != s_pShellDesktopFolder)
        m_pShellFolder->Release();
    m_pShellFolder = nullptr;
    if (s_nShellUseCount > 0 && --s_nShellUseCount == 0)
        FreeGlobals();
}

bool CExtShellBase::IsValid() const
{
    return s_nShellUseCount != 0 && s_pShellMalloc != nullptr && s_pidlShellDesktop != nullptr &&
           s_pShellDesktopFolder != nullptr && m_pShellFolder != nullptr &&
           SharedImageList(true).GetSafeHandle() != nullptr && SharedImageList(false).GetSafeHandle() != nullptr;
}

HWND CExtShellBase::GetOwnerHwnd() const
{
    return ::GetDesktopWindow();
}

int CExtShellBase::GetUseCount()
{
    return s_nShellUseCount;
}

IMalloc* CExtShellBase::GetMalloc()
{
    return s_pShellMalloc;
}

IShellFolder* CExtShellBase::GetDesktopFolder()
{
    return s_pShellDesktopFolder;
}

LPITEMIDLIST CExtShellBase::GetDesktopPidl()
{
    return s_pidlShellDesktop;
}

CImageList& CExtShellBase::GetSmallImageList()
{
    return SharedImageList(true);
}

CImageList& CExtShellBase::GetLargeImageList()
{
    return SharedImageList(false);
}

CExtCmdIcon& CExtShellBase::GetOverlayIcon(e_overlay_t eOverlay, bool bSmall)
{
    ASSERT(eOverlay >= 0 && eOverlay < __OVERLAY_COUNT);
    // Small and large of a kind lie side by side: the large link icon is at 1 * 2 + 1 = 3.
    return SharedOverlayIcons()[eOverlay * 2 + (bSmall ? 0 : 1)];
}

void CExtShellBase::LoadOverlayIcons()
{
    CExtCmdIcon* pIcons = SharedOverlayIcons();
    bool bAnyEmpty = false;
    for (int i = 0; i < __OVERLAY_COUNT * 2; ++i)
        bAnyEmpty = bAnyEmpty || pIcons[i].IsEmpty();
    if (!bAnyEmpty)
        return;
    CImageList& ilSmall = SharedImageList(true);
    CImageList& ilLarge = SharedImageList(false);
    if (ilSmall.GetSafeHandle() == nullptr || ilLarge.GetSafeHandle() == nullptr)
        return;
    CExtShellPlatform& platform = CExtServices::Get<CExtShellPlatform>();
    const bool bVista = platform.IsVistaOrLater();
    for (int nKind = 0; nKind < __OVERLAY_COUNT; ++nKind)
    {
        CExtCmdIcon& iconSmall = pIcons[nKind * 2];
        CExtCmdIcon& iconLarge = pIcons[nKind * 2 + 1];
        if (!iconSmall.IsEmpty() && !iconLarge.IsEmpty())
            continue;
        int nOverlay = 0;
        if (!platform.GetIconOverlayIndex(nullptr, kOverlayKinds[nKind], nOverlay))
            return; // the shell has no such function
        // No overlay of this kind: its icons stay as they are and the next kind is tried.
        if (nOverlay <= 0)
            continue;
        // Overlay number 2, for example, is read from image 3 on Vista or later and from image 1
        // before it.
        const int nImage = bVista ? nOverlay + 1 : nOverlay - 1;
        if (iconSmall.IsEmpty())
            iconSmall.AssignFromHICON(::ImageList_GetIcon(ilSmall.GetSafeHandle(), nImage, 0), false);
        if (iconLarge.IsEmpty())
            iconLarge.AssignFromHICON(::ImageList_GetIcon(ilLarge.GetSafeHandle(), nImage, 0), false);
    }
}

CExtShellLock::CExtShellLock()
{
    // A failure is not reported here, so users of the lock ask IsValid.
    CExtShellBase::Acquire(false);
}

CExtShellLock::~CExtShellLock()
{
    // After a failed acquisition the folder pointer is null and this does nothing.
    CExtShellBase::Release();
}
