// CExtPopupMenuWnd: the toolkit's popup menu, created with new, filled from
// a menu resource (or item by item) and tracked at a screen point. A tracked
// top menu deletes itself when tracking ends; a menu that is never tracked is
// deleted by its creator.
//
// The process-wide switches below are set by the application at start-up;
// the thin menu keeps them but does not use them.
//
// Thin: the menu is the platform's popup menu (TrackPopupMenuEx), so
// tracking always waits until the menu closes (as with TPMX_DO_MESSAGE_LOOP);
// no themed painting, icons, shadows, animation, rarely used items, tips,
// key tips, tear-off, in-place edits, ribbon modes or tracking hooks of its
// own; items are not refreshed from the command manager before showing.
#pragma once

#include "framework/framework.h"

#include <vector>

// Track flags (in the flags of TrackPopupMenu).
#define TPMX_ALIGN_MASK 0x0000000F      // placement against the exclusion rectangle (below)
#define TPMX_LEFTALIGN 0x00000001       // right of the rectangle, top-aligned
#define TPMX_CENTERALIGN 0x00000002     // centred horizontally on the point
#define TPMX_RIGHTALIGN 0x00000003      // left of the rectangle, top-aligned
#define TPMX_TOPALIGN 0x00000004        // below the rectangle, left-aligned
#define TPMX_VCENTERALIGN 0x00000005    // centred vertically on the point
#define TPMX_BOTTOMALIGN 0x00000006     // above the rectangle, left-aligned
#define TPMX_SELECT_ANY 0x00000040      // select the first item when shown
#define TPMX_DO_MESSAGE_LOOP 0x00000080 // return only after tracking ended
#define TPMX_NO_HIDE_RARELY 0x00000100  // show all items at once
#define TPMX_NO_WM_COMMAND 0x00000200   // the chosen id only goes to the result variable
#define TPMX_NO_CMD_UI 0x00000400       // no refresh from the command manager before showing
#define TPMX_NO_SHADOWS 0x00001000
#define TPMX_FORCE_NO_ANIMATION 0x00008000

class CExtPopupMenuWnd
{
public:
    CExtPopupMenuWnd();
    virtual ~CExtPopupMenuWnd();
    CExtPopupMenuWnd(const CExtPopupMenuWnd&) = delete;
    CExtPopupMenuWnd& operator=(const CExtPopupMenuWnd&) = delete;

    // One item of the menu.
    class MENUITEMDATA
    {
    public:
        UINT m_nCmdID = 0; // 0: separator; (UINT)-1: a popup item
        CString m_sText;
        CString m_sAccelText;
        bool m_bEnabled = true;
        bool m_bEnabledAppearance = true;
        bool m_bChecked = false;
        HMENU m_hSubMenu = nullptr; // the popup item's own copy of its sub-menu
        BYTE m_nExtraFlags = 0;     // bit 0x2: not bound to the command manager

        bool IsSeparator() const { return m_nCmdID == 0 && m_hSubMenu == nullptr; }
        bool IsPopup() const { return m_hSubMenu != nullptr; }
        // Both return the previous state; Enable does nothing for a separator.
        bool Enable(bool bEnable = true);
        bool Check(bool bCheck = true);
        void SetText(LPCTSTR sText);
        // The part after the first tab becomes the accelerator text.
        void SetTextWithAccel(LPCTSTR sText);
    };

    // Loads the menu resource (its first popup with bPopupMenu) and fills the
    // menu; unless bStandalone its commands are imported into the command
    // profile of the receiver first. False when the resource is missing.
    bool LoadMenuResource(CWnd* pWndCmdRecv, UINT nResourceID, bool bPopupMenu = true, bool bStandalone = false);
    bool LoadMenuResource(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu = true, bool bStandalone = false);
    // Fills the menu from a loaded menu (its first popup with bPopupMenu).
    bool BuildFromHMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu = true, bool bTopLevel = true,
                        bool bStandalone = false);
    // Removes all items and takes the command receiver.
    bool InitPopupMenu(HWND hWndCmdRecv);

    // ---- items by index (a bad index gives the neutral answer)
    int ItemGetCount() const { return static_cast<int>(m_arrItems.size()); }
    UINT ItemGetCmdId(int nIndex) const;
    CString ItemGetText(int nIndex) const;
    CString ItemGetAccelText(int nIndex) const;
    int ItemFindByCmdId(UINT nCmdID, int nStartAfter = -1) const;
    bool ItemSetText(int nIndex, LPCTSTR sText);
    bool ItemSetAccelText(int nIndex, LPCTSTR sText);
    bool ItemIsEnabled(int nIndex) const;
    void ItemEnable(int nIndex, bool bEnable = true);
    // An item that looks disabled cannot be chosen in the platform menu.
    bool ItemEnabledAppearanceSet(int nIndex, bool bEnabled = true);
    // A negative index removes all items; an index past the end fails.
    bool ItemRemove(int nIndex = -1);
    int ItemRemoveSeparators();
    // Inserts a command item taking its texts from the command manager
    // (cmdId 0: a separator); -1 appends; an index past the count fails, so
    // does a command the receiver's profile does not have.
    bool ItemInsert(UINT nCmdID, int nIndex = -1, LPCTSTR sText = nullptr, HWND hWndCmdTarget = nullptr);
    bool ItemInsertWithIcon(UINT nCmdID, int nIndex = -1, LPCTSTR sText = nullptr, HICON hIcon = nullptr,
                            HWND hWndCmdTarget = nullptr);
    // Inserts an item of its own (not bound to the command manager).
    bool ItemInsertSpecial(UINT nCmdID, int nIndex, LPCTSTR sText, LPCTSTR sAccelText = nullptr, int nCheck = 0);
    // The record of an item; a bad index is an invalid-argument failure.
    MENUITEMDATA& ItemGetAt(int nIndex);
    const MENUITEMDATA& ItemGetAt(int nIndex) const;

    HWND GetCmdReceiverHWND() const { return m_hWndCmdRecv; }

    // Shows the menu at (x, y) (screen; below -32000: the cursor) and tracks
    // it until it closes. The chosen command (0 when none) goes to
    // *pResultCmdID; unless TPMX_NO_WM_COMMAND it is posted as WM_COMMAND to
    // the command receiver (a receiver that is gone gets nothing). The object
    // deletes itself before returning. False when the menu could not be shown.
    bool TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude = nullptr,
                        LPVOID pCbPaintCombinedCookie = nullptr, void* pCbPaintCombinedContent = nullptr,
                        UINT* pResultCmdID = nullptr, bool bCookieIsObject = false);

    // Closes the tracked popup menu.
    static void CancelMenuTracking();
    static bool IsAnyMenuTracking() { return g_nTracking > 0; }

    // Process-wide switches.
    static bool g_bMenuWithShadows;
    static bool g_bMenuExpanding;       // hide rarely used items until expanded
    static bool g_bMenuHighlightRarely; // highlight rarely used items
    static bool g_bMenuShowCoolTips;    // screen tips in menus
    static bool g_bMenuExpandAnimation;
    static bool g_bUseDesktopWorkArea; // keep popups and tips inside the monitor's work area
    static int g_nDefAnimationType;    // index in the list of animations (4: fade)

protected:
    std::vector<MENUITEMDATA> m_arrItems;
    HWND m_hWndCmdRecv = nullptr;

    HMENU BuildMenu() const;

    static int g_nTracking;
};
