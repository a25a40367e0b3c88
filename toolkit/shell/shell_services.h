// CExtShellPlatform: the narrow seam between the shell library and the
// platform's shell. It carries the calls that acquire the process-wide shell
// objects and the calls whose answers differ between shells (overlay
// indices, item descriptions), so that a failure or another answer can be
// tested. The default bodies call the platform; a test installs a fake with
// CExtServices::Scope<CExtShellPlatform>.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

#include <shlobj.h>

class CExtShellPlatform
{
public:
    static constexpr const char* kServiceName = "CExtShellPlatform";
    virtual ~CExtShellPlatform() = default;

    // SHGetMalloc.
    virtual HRESULT GetMalloc(IMalloc** ppMalloc);
    // SHGetSpecialFolderLocation.
    virtual HRESULT GetSpecialFolderLocation(HWND hWndOwner, int nFolder, LPITEMIDLIST* ppidl);
    // SHGetDesktopFolder.
    virtual HRESULT GetDesktopFolder(IShellFolder** ppFolder);
    // The system image list SHGetFileInfoA answers for the list with the
    // flags (SHGFI_SYSICONINDEX | SHGFI_PIDL, with or without
    // SHGFI_SMALLICON); null on failure.
    virtual HIMAGELIST GetSystemImageList(LPCITEMIDLIST pidl, UINT uFlags);
    // SHGetIconOverlayIndexA, looked up by name in the shell library that
    // is already loaded (never loaded for this); false when it is not there,
    // else the function's answer in nIndex.
    virtual bool GetIconOverlayIndex(LPCSTR pszIconPath, int iIconIndex, int& nIndex);
    // SHGetDataFromIDListA.
    virtual HRESULT GetDataFromIDList(IShellFolder* pFolder, LPCITEMIDLIST pidl, int nFormat, void* pv, int cb);
    // Windows Vista or later, by the toolkit's OS flags.
    virtual bool IsVistaOrLater();
    // The system's major and minor version, as the toolkit's start-up probe
    // found them.
    virtual void GetOsVersion(DWORD& dwMajor, DWORD& dwMinor);
    // The item's small icon with its overlays (SHGetFileInfoA with
    // SHGFI_ICON, SHGFI_SMALLICON, SHGFI_ADDOVERLAYS and SHGFI_PIDL); the
    // caller destroys it. Null on failure.
    virtual HICON GetSmallIconWithOverlays(LPCITEMIDLIST pidl);
};
