// CExtSCM: the shell's context menu for items of one folder. It obtains the
// richest context-menu interface the shell offers (3, then 2, then the plain
// one), fills a popup menu with the shell's commands inside a range of
// command ids, routes the owner-drawn menu messages and the menu-selection
// help texts while the menu is shown, and runs a chosen command.
//
// To see the menu messages it replaces the window procedure of its owner
// window while the owner is set; the owner carries the window property
// "ShellContextMenu" with the object's address meanwhile. The owner's
// procedure comes back with SetOwner(nullptr), the owner's WM_DESTROY or the
// object's destruction.
#pragma once

#include "framework/framework.h"

#include <shlobj.h>

class CExtSCM
{
public:
    CExtSCM();
    // Restores the owner, then releases the interface.
    virtual ~CExtSCM();
    CExtSCM(const CExtSCM&) = delete;
    CExtSCM& operator=(const CExtSCM&) = delete;

    // Handles the menu messages while the menu is shown: the owner-drawn
    // ones (menus only) through IContextMenu3, else IContextMenu2, and
    // WM_MENUSELECT into the owner's frame's message text. True when it
    // handled the message (the result is then in *pResult).
    virtual bool OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Nothing when the window is the owner already; else the old owner gets
    // its procedure back and the new one (null: none) is hooked.
    void SetOwner(CWnd* pWnd);
    CWnd* GetOwner() const { return m_pWndOwner; }

    // The context-menu interface for the items (relative to the folder).
    // A folder that gives none leaves the object without one (the interface
    // of earlier items is let go), so nothing of those items can run:
    // answers whether an interface is held.
    bool AttachItems(IShellFolder* pFolder, UINT nCount, LPCITEMIDLIST* ppidl);
    // The last record of the list, as one item.
    bool AttachItem(IShellFolder* pFolder, LPCITEMIDLIST pidl);
    // The held interface (no reference added), or null.
    IContextMenu* GetInterface() const { return m_pContextMenu; }

    // Fills the menu with the shell's commands from nFirstId to nLastId; a
    // CMF_NODEFAULT query keeps the menu's default item. False without an
    // interface or when the shell fails (the id range is then empty).
    bool QueryContextMenu(HMENU hMenu, UINT nIndex, UINT nFirstId, UINT nLastId, UINT nFlags);
    // An interface is held and the id lies in the shell's used range (none
    // before a query, after a failed one, or when the shell added nothing).
    bool IsOwnCommand(UINT nCmdId) const;
    // Runs the shell's command; true when the shell answers S_OK.
    bool InvokeCommand(UINT nCmdId);
    // The command's help text (UTF-16 first, else ANSI).
    bool GetHelpText(UINT nCmdId, CString& strText);

    UINT GetFirstId() const { return m_nFirstId; }
    UINT GetLastUsedId() const { return m_nLastUsedId; }

    // The window property the owner carries while it is hooked.
    static constexpr char kPropertyName[] = "ShellContextMenu";

private:
    static LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    void ReleaseInterface();

    CWnd* m_pWndOwner;
    IContextMenu* m_pContextMenu;
    UINT m_nFirstId;
    UINT m_nLastUsedId;
    WNDPROC m_pfnOwnerWndProc;
    HWND m_hWndOwner;
    // The last query gave the shell ids: the cleared ids 0 and 0, or a
    // first id of 0 with nothing added, name no command.
    bool m_bHasRange;
};
