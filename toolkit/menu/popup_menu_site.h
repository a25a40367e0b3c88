// CExtPopupMenuSite: the one menu site of the process. It knows the root of
// the menu tree being tracked (the top menu), the menu of the tree that
// takes the keyboard (the active menu), the menu whose opening animation runs
// (the locking menu: while one is recorded the menus' timers hold back) and
// where the chosen command id goes. While it has a top menu it holds a mouse
// and a keyboard hook of the user-interface thread; the hooks feed every
// input message to the active menu, so menus never take the focus or the
// capture.
//
// The hooks live exactly as long as the top menu: SetTopMenu installs them,
// DoneTracking removes them first of all, and the hook pair is an object
// whose destructor removes whatever is still installed, so no way out of
// tracking leaves the thread's input going to a menu that is gone.
#pragma once

#include "framework/framework.h"

#include <memory>
#include <set>

class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;

class CExtPopupMenuSite
{
public:
    CExtPopupMenuSite();
    virtual ~CExtPopupMenuSite();
    CExtPopupMenuSite(const CExtPopupMenuSite&) = delete;
    CExtPopupMenuSite& operator=(const CExtPopupMenuSite&) = delete;

    // The process's site.
    static CExtPopupMenuSite& GetSite();

    bool IsEmpty() const { return m_pTopMenu == nullptr; }
    // Set while DoneTracking runs; tracking refuses to start then.
    bool IsClosing() const { return m_bClosing; }
    // A menu with a window that is the top menu; with the site empty, any
    // free-standing menu.
    bool IsTopMenu(const CExtPopupMenuWnd* pMenu) const;
    CExtPopupMenuWnd* GetTopMenu() const { return m_pTopMenu; }
    // Ends the tracking of another top menu first; nullptr only ends it; a
    // new top menu installs the hooks.
    void SetTopMenu(CExtPopupMenuWnd* pTopMenu);
    // Records a menu its owner keeps as the top menu without tracking it: no
    // hooks, nothing ended; ending the tracking closes it without deleting
    // it. nullptr forgets it. (For code that drives a menu's operations
    // itself.)
    void AttachTopMenu(CExtPopupMenuWnd* pTopMenu);
    // Ends the tracking: hooks removed, the top menu emptied, its window
    // destroyed and the object deleted (a fading top menu is left to its
    // fade).
    void DoneTracking();

    CExtPopupMenuWnd* GetActiveMenu() const { return m_pActiveMenu; }
    void SetActiveMenu(CExtPopupMenuWnd* pMenu) { m_pActiveMenu = pMenu; }
    CExtPopupMenuWnd* GetLockingMenu() const { return m_pLockingMenu; }
    // Only while the site is not empty.
    void SetLockingMenu(CExtPopupMenuWnd* pMenu);
    bool IsLocked() const { return m_pLockingMenu != nullptr; }
    UINT* GetResultVariable() const { return m_pResultCmdID; }
    void SetResultVariable(UINT* pResultCmdID) { m_pResultCmdID = pResultCmdID; }

    // Installs both hooks of the current thread (when not installed yet) or
    // removes both.
    void SetHooks(bool bInstall);
    bool AreHooksInstalled() const { return m_hooks.IsInstalled(); }

    // The shared tip window (of edits, buttons, bars): made on first use,
    // destroyed (window and object) whenever a tracking ends and when a new
    // one starts, so a tip never outlives the menu that covered it.
    CExtPopupMenuTipWnd* GetTipWnd();
    // The shared tip window when it exists, else nullptr (nothing made).
    CExtPopupMenuTipWnd* FindTipWnd() const { return m_pTipWnd.get(); }
    void DestroyTipWnd();

    // Root menus fading out (or faded out); deleted with the site.
    void AddFadingMenu(CExtPopupMenuWnd* pMenu) { m_setFading.insert(pMenu); }
    bool IsFadingMenu(const CExtPopupMenuWnd* pMenu) const;
    // A menu object is being deleted: the site forgets it (a deleted top
    // menu ends the tracking and the hooks).
    void OnMenuDeleted(CExtPopupMenuWnd* pMenu);
    // Deletes the faded-out menus whose windows are gone.
    void ReleaseFadedMenus();

private:
    // The two thread hooks; removed by the destructor at the latest.
    class HookPair
    {
    public:
        HookPair() = default;
        ~HookPair() { Remove(); }
        HookPair(const HookPair&) = delete;
        HookPair& operator=(const HookPair&) = delete;
        bool Install();
        void Remove();
        bool IsInstalled() const { return m_hMouse != nullptr || m_hKeyboard != nullptr; }

    private:
        HHOOK m_hMouse = nullptr;
        HHOOK m_hKeyboard = nullptr;
    };

    bool m_bClosing = false;
    CExtPopupMenuWnd* m_pTopMenu = nullptr;
    bool m_bOwnsTopMenu = true; // the tracking ends with deleting it
    CExtPopupMenuWnd* m_pActiveMenu = nullptr;
    CExtPopupMenuWnd* m_pLockingMenu = nullptr;
    UINT* m_pResultCmdID = nullptr;
    std::set<CExtPopupMenuWnd*> m_setFading;
    std::unique_ptr<CExtPopupMenuTipWnd> m_pTipWnd;
    HookPair m_hooks;
};
