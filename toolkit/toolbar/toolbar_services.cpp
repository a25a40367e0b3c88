/*
 * Connects the docking, menu and theme code to the tool bars and the customization site through
 * service interfaces, so that those callers need not name the tool-bar classes.
 * InstallToolBarServices registers one object for each of the four interfaces, and calls through
 * an interface then land in the adapter classes here. The adapters hold no data of their own: they
 * work on the static state of CExtToolControlBar, on the bar or site passed in, or on the site
 * looked up from a window handle. Most of the work is narrowing a general pointer or finding the
 * site, then forwarding the call or giving a neutral answer when there is none.
 */
#include "toolkit/toolbar/toolbar_services.h"

#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/customize/customize_toolbars_list.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"

namespace {
class CToolBarMenuServices : public CExtPopupMenuBarServices
{
public:
    // The class qualifier matters: an unqualified call would find this override itself and recurse
    // without end.
    void CancelAllBarsTracking() override { CExtToolControlBar::CancelAllBarsTracking(); }
    void CloseAllBarPopups() override { CExtToolControlBar::CloseAllBarPopups(); }
    bool IsBarMenuTracking() override { return CExtToolControlBar::g_bMenuTracking; }
};

// Bars arrive as base-class pointers and sites as plain pointers that may be null. A bar of
// another kind or a null site makes a call do nothing, or return false, 0 or null, so callers need
// not test first.
class CToolBarDockingServices : public CExtDockingToolBarServices
{
public:
    void CancelAllBarsTracking() override { CExtToolControlBar::CancelAllBarsTracking(); }
    bool IsMenuTracking() override { return CExtToolControlBar::g_bMenuTracking; }
    void EndTrackingMode(CFrameWnd* pFrame) override
    {
        // A null pFrame ends tracking in the menu bars of all frames, otherwise only in those
        // whose docking frame is pFrame. Tool bars that are not menu bars fail the cast and are
        // skipped.
        CExtToolControlBar::ForEachToolBar([pFrame](CExtToolControlBar& bar) {
            auto* pMenuBar = dynamic_cast<CExtMenuControlBar*>(&bar);
            if (pMenuBar != nullptr && (pFrame == nullptr || pMenuBar->FindDockingFrame() == pFrame))
                pMenuBar->ExitKeyboardTracking(true);
        });
    }
    void RecalcButtonsLayout(CExtControlBar* pBar) override
    {
        if (auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar))
            pToolBar->RecalcButtonsLayout();
    }
    DWORD GetToolBarBarFlags(CExtControlBar* pBar) override
    {
        // A result of 0 is ambiguous: it stands for a tool bar with no flags set as well as for a
        // null pointer or another kind of bar.
        auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar);
        return pToolBar != nullptr ? pToolBar->GetBarFlags() : 0;
    }

    // The customization site's part.
    CExtCustomizeSite* FindSiteForWindow(HWND hWnd) override { return CExtCustomizeSite::FindSiteForWindow(hWnd); }
    bool IsCustomizeMode(CExtCustomizeSite* pSite) override { return pSite != nullptr && pSite->IsCustomizeMode(); }
    CExtCustomizeCmdTreeNode* GetDraggedNode(CExtCustomizeSite* pSite) override
    {
        return pSite != nullptr ? pSite->GetDraggedNode() : nullptr;
    }
    bool OffersCustomizeMode(CExtCustomizeSite* pSite) override
    {
        return pSite != nullptr && pSite->OffersCustomizeMode();
    }
    void DoCustomize(CExtCustomizeSite* pSite) override
    {
        if (pSite != nullptr)
            pSite->DoCustomize(false);
    }
    void CancelCustomizeModePopups(CExtCustomizeSite* pSite) override
    {
        if (pSite != nullptr)
            pSite->SetNodePopupState(-2);
    }
    void HideNodePopup(CExtCustomizeSite* pSite) override
    {
        if (pSite != nullptr)
            pSite->HideNodePopup();
    }
    void RefreshFormToolbarList(CExtCustomizeSite* pSite, CExtControlBar* pBar) override
    {
        if (pSite != nullptr)
            pSite->RefreshFormToolbarList(pBar);
    }
    void AddBarToCustomizeList(CObject* pToolbarsList, CExtControlBar* pBar) override
    {
        // The list comes as a CObject, so the cast is the only type check. Null or another class
        // of object adds nothing.
        if (auto* pList = dynamic_cast<CExtCustomizeToolbarsListBox*>(pToolbarsList))
            pList->AddBar(pBar, nullptr);
    }

    // The bars menus' add-or-remove-buttons submenu.
    bool IsToolBar(CWnd* pWnd) override { return dynamic_cast<CExtToolControlBar*>(pWnd) != nullptr; }
    bool IsToolBarCustomizable(CWnd* pWnd) override
    {
        auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pWnd);
        // Only bit 0x02 decides: flags of 0x06 give 0x02 and so true, while 0x05 gives 0 and so
        // false.
        return pToolBar != nullptr && (pToolBar->GetCustomizeFlags() & 0x02) != 0;
    }
    bool AppendAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CControlBar* pBar) override
    {
        auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar);
        // True needs both a tool bar and a successful append. For any other bar the popup is not
        // touched.
        return pToolBar != nullptr && CExtToolControlBar::AppendAddRemoveButtonsSubmenu(pPopup, pToolBar);
    }
};

// The popup menus' items built from command-tree nodes ask the site of
// their window first.
class CToolBarSiteMenuServices : public CExtCustomizeSiteMenuServices
{
public:
    bool HasSite(HWND hWnd) override { return CExtCustomizeSite::FindSiteForWindow(hWnd) != nullptr; }
    ICustomizeCmdTreeSite* GetCmdTreeSite(HWND hWnd) override { return CExtCustomizeSite::FindSiteForWindow(hWnd); }
    bool IsCustomizeMode(HWND hWnd) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        return pSite != nullptr && pSite->IsCustomizeMode();
    }
    // A user tool bar's command shows or hides the bar: checked while the
    // bar is shown.
    bool QuerySiteCommandCheck(HWND hWnd, UINT nCmdID, int& nCheck) override
    {
        // The site is looked up afresh on each call and not kept, so no pointer held here can
        // outlive a site.
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        CExtToolControlBar* pBar = pSite != nullptr ? pSite->GetUserBarByCommand(nCmdID) : nullptr;
        // False means the command belongs to no user bar of this window's site, and nCheck keeps
        // the caller's value.
        if (pBar == nullptr)
            return false;
        // The window handle is tested before IsVisible, so a bar without a window counts as
        // unchecked. The command is still answered: a hidden bar gives nCheck 0 with a return of
        // true.
        nCheck = pBar->GetSafeHwnd() != nullptr && pBar->IsVisible() ? 1 : 0;
        return true;
    }
    void RegisterMenuDropTarget(HWND hWnd, CExtPopupMenuWnd* pMenu) override
    {
        if (CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd))
            pSite->DropTargetRegisterMenu(pMenu);
    }
    void RevokeMenuDropTarget(HWND hWnd, CExtPopupMenuWnd* pMenu) override
    {
        if (CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd))
            pSite->DropTargetRevokeMenu(pMenu);
    }
    bool DragMenuItemNode(HWND hWnd, CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, POINT ptClient) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        // False covers both a window without a site and a site that returned false, and the caller
        // cannot tell them apart.
        return pSite != nullptr && pSite->DragMenuItemNode(pMenu, pNode, ptClient);
    }
    bool ResizeMenuItemNode(HWND hWnd, CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, const RECT& rcItem,
                            int nEdge) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        return pSite != nullptr && pSite->ResizeMenuItemNode(pMenu, pNode, rcItem, nEdge);
    }
    bool MenuItemContextMenu(HWND hWnd, CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, bool bAllowBeginGroup,
                             BYTE* pbDelete) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        return pSite != nullptr && pSite->MenuItemContextMenu(pMenu, pNode, bAllowBeginGroup, pbDelete);
    }
    // A node's text field in a menu: the site's field hooks, without a button.
    bool OnTextFieldVerify(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, LPCTSTR sOld, LPCTSTR sNew,
                           bool& bAccept) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        if (pSite == nullptr)
            return false;
        // The verdict travels in bAccept, and the return value only says that a site was asked. A
        // refused text therefore gives bAccept false with a return of true, so callers must read
        // both.
        bAccept = pSite->OnTextFieldVerify(nullptr, pNode, sOld, sNew);
        return true;
    }
    bool OnTextFieldSetText(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, CString& sFieldText, LPCTSTR sNew) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        if (pSite == nullptr)
            return false;
        // The site receives sFieldText by reference and can change the caller's string. The hook's
        // own result, if it has one, is not passed on.
        pSite->OnTextFieldSetText(nullptr, pNode, sFieldText, sNew);
        return true;
    }
    bool OnTextFieldInplaceEditMessage(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, LRESULT& lResult, UINT nMessage,
                                       WPARAM wParam, LPARAM lParam, CWnd* pEdit) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        // Unlike the verify hook, this returns the site's own answer, so true means more than that
        // a site exists.
        return pSite != nullptr &&
               pSite->OnTextFieldInplaceEditMessage(nullptr, pNode, lResult, nMessage, wParam, lParam, pEdit);
    }
    bool OnPopupListBoxGetMargins(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, SIZE& size) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        if (pSite == nullptr)
            return false;
        // Written only when a site exists, otherwise the caller's size stays as it was.
        size = pSite->OnPopupListBoxGetMargins(nullptr, pNode);
        return true;
    }
    bool OnPopupListBoxCalcSize(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, CListBox& list, SIZE& size) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        if (pSite == nullptr)
            return false;
        size = pSite->OnPopupListBoxCalcSize(nullptr, pNode, list);
        return true;
    }
    bool OnPopupListBoxInitContent(HWND hWnd, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override
    {
        CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(hWnd);
        return pSite != nullptr && pSite->OnPopupListBoxInitContent(nullptr, pNode, list);
    }
};

// The theme paints the row band of a docked tool bar behind the windows
// the bar hosts, so that a control in the bar sits on the same band.
class CToolBarRowServices : public CExtToolBarRowThemeServices
{
public:
    bool PaintRowOfWindow(HWND hWnd, bool bClientArea, CDC* pDC) override
    {
        // Tested before the rows are collected, as without a device context there is nothing to
        // paint on.
        if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
            return false;
        ToolBarRowBackground rows;
        // The order of the tests matters: Collect has to fill rows before its members are read,
        // and the bar must be known to be non-null before the current theme is asked about it.
        // Each way out here returns false with nothing painted.
        if (!rows.Collect(hWnd) || rows.m_pBar == nullptr || rows.m_arrRects.empty() ||
            !g_PaintManager.CurrentPaintManager()->QueryToolBarRowBackground(rows.m_pBar))
            return false;
        // The rectangles must be converted before PaintBars, to match the origin of the caller's
        // device context: the client area's corner or the whole window's.
        if (bClientArea)
            rows.RectsToClient();
        else
            rows.RectsToWindow();
        rows.PaintBars(*pDC);
        return true;
    }
};

// These objects have static storage duration, so the addresses handed to Install stay valid until
// the program's statics are destroyed.
CToolBarMenuServices g_toolBarMenuServices;
CToolBarSiteMenuServices g_toolBarSiteMenuServices;
CToolBarRowServices g_toolBarRowServices;
CToolBarDockingServices g_toolBarDockingServices;
} // namespace

// Must run before other code relies on these services. Each template argument names the interface,
// not the concrete class, because callers in other files cannot name the classes in the unnamed
// namespace.
void InstallToolBarServices()
{
    CExtServices::Install<CExtPopupMenuBarServices>(&g_toolBarMenuServices);
    CExtServices::Install<CExtDockingToolBarServices>(&g_toolBarDockingServices);
    CExtServices::Install<CExtToolBarRowThemeServices>(&g_toolBarRowServices);
    CExtServices::Install<CExtCustomizeSiteMenuServices>(&g_toolBarSiteMenuServices);
}
