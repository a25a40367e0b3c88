// CExtRibbonPopupMenuWnd: the popup that shows a piece of the ribbon: the
// whole of a collapsed group, or (for a minimized ribbon) a whole tab page.
// It is a control popup menu whose control is a ribbon page of its own,
// built from a copy of the node; it is tracked free-standing, so it watches
// the thread's mouse and keyboard itself through a hook spy: a click or a
// wheel outside closes it, keys go to its page.
//
// The popup is owned by the ribbon page that opens it and is reused: a new
// opening destroys the old window first. Whichever way its window goes
// (DestroyWindow, a posted WM_CLOSE, the owner page's destruction), the spy
// is unhooked and the source group hears that its popup closed.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_spy.h"
#include "toolkit/menu/popup_control_menu_wnd.h"
#include "toolkit/ribbon/ribbon_page.h"

class CExtRibbonButtonGroup;

class CExtRibbonPopupMenuWnd : public CExtPopupControlMenuWnd, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtRibbonPopupMenuWnd)
public:
    // The hosted page's control id and style (child, visible, clipping,
    // aligned top, fly-by, tool tips, dynamic size).
    static constexpr UINT kPageId = 0xE805;
    static constexpr DWORD kPageStyle = 0x56002034;
    // The hook kinds the popup watches: all the mouse and the keyboard.
    static constexpr DWORD kSpyMask = HSF_MOUSE_ALL | HSF_KEYBOARD;
    // The tracking flags of a collapsed group's popup: all items, no
    // animation, ribbon mode, free-standing.
    static constexpr UINT kTrackFlags = 0x188100;

    // hWndOwner: the ribbon page the popup is made for (may be null);
    // pSource: the collapsed group that opens it (null for the minimized
    // ribbon's popup).
    explicit CExtRibbonPopupMenuWnd(HWND hWndOwner = nullptr, CExtRibbonButtonGroup* pSource = nullptr);
    ~CExtRibbonPopupMenuWnd() override;

    CExtRibbonPage& GetPage() { return m_page; }
    HWND GetOwnerHwnd() const { return m_hWndOwner; }
    CExtRibbonButtonGroup* GetSourceButton() const { return m_pSource; }
    void SetSourceButton(CExtRibbonButtonGroup* pSource) { m_pSource = pSource; }
    // The popup shows a whole tab page of a minimized ribbon.
    bool IsMinimizedPopup() const { return m_page.IsMinimizedPopupPage(); }
    // The ribbon page that owns this popup (through the owner window), null
    // when it died or is not a ribbon page.
    CExtRibbonPage* GetOwnerPage() const;
    // Being closed: its window is on the way out.
    bool IsClosingPopup() const { return m_bClosingPopup; }

    // Unhooks, tells the source group, forgets it, then the menu's own
    // destruction (never faded: the object belongs to its page).
    BOOL DestroyWindow() override;
    // The page as the popup's control.
    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    // The theme's margins of a ribbon popup around the page.
    void AdjustItemAreaRect(RECT& rcMargins) override;

    // The hook's view of the thread's input; true when the event is eaten.
    bool HookSpyMouseWheel(WPARAM wParam, MOUSEHOOKSTRUCTEX* pMHS) override;
    bool HookSpyMouseMove(HWND hWnd, WPARAM wParam, int x, int y) override;
    bool HookSpyMouseClick(HWND hWnd, UINT nMessage, WPARAM wParam, int x, int y) override;
    bool HookSpyKey(UINT nVirtualKey, UINT nRepeatCount, UINT nKeyFlags) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window is the popup or one of its descendants.
    bool IsInsidePopup(HWND hWnd) const;
    // The window or one of its ancestors is a toolkit popup window (a menu
    // opened from the popup's page, a gallery's popup, a list).
    static bool IsInToolkitPopup(HWND hWnd);
    // The chain of ribbon pages from the owner page up through popup pages.
    bool OwnerChainHasMinimizedPopupPage() const;
    bool OwnerChainContains(HWND hWnd) const;
    // Tells the source group its popup opened or closed.
    void NotifySource(bool bOpen);
    // The popup closes: its window is destroyed and every bar stops
    // tracking.
    void ClosePopup();
    // What WM_DESTROY does on a collapsed group's popup.
    void OnPopupDestroying();

    HWND m_hWndOwner;
    CExtRibbonButtonGroup* m_pSource;
    bool m_bClosingPopup;
    CExtRibbonPage m_page;
};
