// CExtShellBase: the process-wide shell objects every shell control reaches
// the shell through (the task allocator, the desktop folder, the desktop's
// own item-id list, the two system image lists and six overlay icons), held
// by a use count; CExtShellLock holds them for the lifetime of a control.
//
// The allocator, the desktop folder and the desktop list exist from the
// first successful acquisition until the count returns to 0. The image lists
// are attached once and the overlay icons loaded once; both stay until the
// process ends. The acquisition calls go through the shell seam
// (CExtShellPlatform), so a failure can be tested.
//
// Everything here runs on the user-interface thread; the folder-watch
// workers never use these objects.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"

#include <shlobj.h>

class CExtShellBase
{
public:
    // The registered messages of the shell controls (names in
    // shell_messages.h).
    static UINT g_nMsgChangeChildrenState;
    static UINT g_nMsgUpdateItemContent;
    static UINT g_nMsgDelayFocusPIDL;
    static UINT g_nMsgShellItemExecute;

    // The overlay icons, each small and large.
    enum e_overlay_t
    {
        __OVERLAY_SHARE = 0,
        __OVERLAY_LINK = 1,
        __OVERLAY_SLOW_FILE = 2,
        __OVERLAY_COUNT = 3,
    };

    CExtShellBase();
    virtual ~CExtShellBase();
    CExtShellBase(const CExtShellBase&) = delete;
    CExtShellBase& operator=(const CExtShellBase&) = delete;

    // With holders already counted: this holder takes the shared desktop
    // folder. Otherwise the allocator, the desktop list and the desktop
    // folder are made, the image lists attached (once) and the overlay icons
    // loaded. A failure frees what was made (FreeGlobals), leaves the count
    // unchanged and answers false, or throws CUserException with bThrow.
    virtual bool Acquire(bool bThrow = false);
    // Releases the desktop folder, frees the desktop list, releases the
    // allocator; the image lists and icons stay.
    virtual void FreeGlobals();
    // Nothing for a holder that holds nothing; else the count drops and the
    // last holder frees the shared objects.
    virtual void Release();
    // This holder holds the shared objects and all of them are there.
    virtual bool IsValid() const;
    // The window to pass to shell calls: the desktop window here; each
    // control answers its own.
    virtual HWND GetOwnerHwnd() const;

    // This holder's desktop folder (no reference of its own), or null.
    IShellFolder* GetShellFolder() const { return m_pShellFolder; }

    // The shared objects (null while nobody holds them).
    static int GetUseCount();
    static IMalloc* GetMalloc();
    static IShellFolder* GetDesktopFolder();
    static LPITEMIDLIST GetDesktopPidl();
    static CImageList& GetSmallImageList();
    static CImageList& GetLargeImageList();
    static CExtCmdIcon& GetOverlayIcon(e_overlay_t eOverlay, bool bSmall);

    // The process-wide objects behind the shared ones, built when the
    // start-up's shell step first asks for them: the small and large system
    // image lists (attached by the first holder, let go at exit) and the
    // overlay icons (share, link, slow file; small and large of each).
    struct SharedImageLists_t
    {
        ~SharedImageLists_t();
        CImageList m_ilSmall;
        CImageList m_ilLarge;
    };
    static SharedImageLists_t& GetSharedImageLists();
    static CExtCmdIcon* GetSharedOverlayIcons();

protected:
    IShellFolder* m_pShellFolder;

private:
    static void LoadOverlayIcons();
};

// A holder that acquires in its constructor (without throwing, with the
// desktop window as the owner) and releases in its destructor.
class CExtShellLock : public CExtShellBase
{
public:
    CExtShellLock();
    ~CExtShellLock() override;
};
