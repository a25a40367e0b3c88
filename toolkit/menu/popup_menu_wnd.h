// CExtPopupMenuWnd: the toolkit's popup menu, created with new, filled from
// a menu resource and tracked at a screen point. After tracking (whether a
// command was chosen or not) the object deletes itself; an object that is
// never tracked is deleted by its creator (delete or DestroyWindow).
//
// The process-wide switches below are set by the application at start-up;
// the thin menu keeps them but does not use them.
//
// Thin: the menu is the platform's popup menu (TrackPopupMenuEx): no themed
// painting, icons, shadows, animation, rarely-used items, tips or keyboard
// hooks of its own.
#pragma once

#include "framework/framework.h"

#include <vector>

// Tracking option bits of the toolkit (in the flags of TrackPopupMenu).
#define TPMX_LEFTALIGN 0x00000001
#define TPMX_CENTERALIGN 0x00000002
#define TPMX_RIGHTALIGN 0x00000003
#define TPMX_TOPALIGN 0x00000004
#define TPMX_VCENTERALIGN 0x00000005
#define TPMX_BOTTOMALIGN 0x00000006
#define TPMX_ALIGN_MASK 0x00000007
#define TPMX_DO_MESSAGE_LOOP 0x00000100  // track before returning (always so in the thin menu)
#define TPMX_NO_WM_COMMAND 0x00000200    // do not send the chosen command to the command window
#define TPMX_NO_CMD_UI 0x00000400        // no command-UI update of the items before showing

class CExtPopupMenuWnd
{
public:
    CExtPopupMenuWnd();
    virtual ~CExtPopupMenuWnd();
    CExtPopupMenuWnd(const CExtPopupMenuWnd&) = delete;
    CExtPopupMenuWnd& operator=(const CExtPopupMenuWnd&) = delete;

    // One item of the menu, by position.
    struct MENUITEMDATA
    {
        UINT m_nCmdID = 0;       // 0: separator; (UINT)-1: a sub-menu
        CString m_sText;
        bool m_bEnabled = true;
        bool m_bEnabledAppearance = true;
        bool m_bChecked = false;
        HMENU m_hSubMenu = NULL;
        BYTE m_nExtraFlags = 0;  // bit 0x2: the item's text and state are its own

        void Enable(bool bEnable = true) { m_bEnabled = bEnable; }
        void Check(bool bCheck = true) { m_bChecked = bCheck; }
        bool IsSeparator() const { return m_nCmdID == 0 && m_hSubMenu == NULL; }
    };

    // Loads the first popup of the menu resource nMenuResourceID (with
    // bPopupMenu false, the menu itself). hWndCmdRecv receives the chosen
    // command. False when the resource is missing.
    bool LoadMenuResource(HWND hWndCmdRecv, UINT nMenuResourceID, bool bPopupMenu = true,
                          bool bNoRefToCmdMngr = true);
    // Copies the items of a menu (the popup at index 0 when bPopupMenu).
    bool UpdateFromMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu = true, bool bNoRefToCmdMngr = true);
    // An empty menu for a command window.
    bool CreatePopupMenu(HWND hWndCmdRecv);

    int ItemGetCount() const { return static_cast<int>(m_arrItems.size()); }
    UINT ItemGetCmdID(int nPos) const;
    // Index of the first item with that command, -1 when none.
    int ItemFindPosForCmdID(UINT nCmdID) const;
    MENUITEMDATA& ItemGetInfo(int nPos);
    MENUITEMDATA& ItemGetAt(int nPos) { return ItemGetInfo(nPos); }
    bool ItemRemove(int nPos = -1);  // -1: all items
    // Inserts a command item (nCmdID 0: a separator) at nPos (-1: at the end).
    bool ItemInsert(UINT nCmdID, int nPos = -1, LPCTSTR sText = NULL);
    bool ItemInsertWithIcon(UINT nCmdID, int nPos = -1, LPCTSTR sText = NULL, HICON hIcon = NULL);
    bool ItemSetText(int nPos, LPCTSTR sText);
    bool ItemEnabledSet(int nPos, bool bEnabled = true);
    bool ItemEnabledAppearanceSet(int nPos, bool bEnabled = true);
    bool ItemCheckSet(int nPos, bool bChecked = true);

    HWND GetCmdReceiverHWND() const { return m_hWndCmdRecv; }

    // Shows the menu at (x, y) (screen; -1,-1: the cursor) and tracks it.
    // The chosen command (0 when none) goes to *pResultCmdID when given;
    // it is sent to the command window as WM_COMMAND unless the flags have
    // TPMX_NO_WM_COMMAND. The object deletes itself before returning. False
    // when the menu could not be shown (nothing was chosen).
    bool TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude = NULL, LPVOID pCbPaintCombinedCookie = NULL,
                        void* pCbPaintCombinedContent = NULL, UINT* pResultCmdID = NULL, bool bCookieIsObject = false);

    // Closes any tracked popup menu.
    static void CancelMenuTracking();
    static bool IsAnyMenuTracking() { return g_nTracking > 0; }

    // Process-wide switches.
    static bool g_bMenuWithShadows;
    static bool g_bMenuExpanding;          // hide rarely used items until expanded
    static bool g_bMenuHighlightRarely;    // highlight rarely used items
    static bool g_bMenuShowCoolTips;       // screen tips in menus
    static bool g_bMenuExpandAnimation;
    static bool g_bUseDesktopWorkArea;     // keep popups and tips inside the monitor's work area
    static int g_nDefAnimationType;        // index in the list of animations (4: fade)

protected:
    std::vector<MENUITEMDATA> m_arrItems;
    HWND m_hWndCmdRecv = NULL;

    HMENU BuildMenu() const;

    static int g_nTracking;
    static HWND g_hWndTrackOwner;
};
