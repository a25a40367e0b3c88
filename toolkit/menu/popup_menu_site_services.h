// What the popup menus ask of the customization site, which lives in a later
// subsystem (the tool bars): the menu items built from command-tree nodes
// that host a text field, a list, an undo/redo list or a month calendar let the site
// supply their popups and take over their events. Each operation finds the
// site that serves the window (a command receiver or a hosted control) and
// hands it the node; a true answer means the site handled the event. The
// site installs its implementation in CExtServices; without one every
// operation answers "no site" and the menus do the work themselves.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtCustomizeCmdTreeNode;
class ICustomizeCmdTreeSite;
class CExtPopupMenuWnd;

class CExtCustomizeSiteMenuServices
{
public:
    static constexpr const char* kServiceName = "CExtCustomizeSiteMenuServices";
    virtual ~CExtCustomizeSiteMenuServices() = default;

    // A site serves the window.
    virtual bool HasSite(HWND) { return false; }
    // The command-tree site that makes and takes the nodes a menu receives
    // by command drag and drop (nullptr: the nodes are cloned without one).
    virtual ICustomizeCmdTreeSite* GetCmdTreeSite(HWND) { return nullptr; }
    // The site of the window is in customize mode (a menu's command-UI
    // update then leaves every item enabled).
    virtual bool IsCustomizeMode(HWND) { return false; }
    // A command that the site answers itself (a user tool bar's show-or-hide
    // command): true, with its check state in nCheck. A menu's command-UI
    // update leaves such an item enabled with that check state.
    virtual bool QuerySiteCommandCheck(HWND, UINT /*nCmdID*/, int& /*nCheck*/) { return false; }
    // A menu shown in customize mode takes part in command drag and drop:
    // the site registers its window as a drop target while it is open.
    virtual void RegisterMenuDropTarget(HWND, CExtPopupMenuWnd*) {}
    virtual void RevokeMenuDropTarget(HWND, CExtPopupMenuWnd*) {}
    // A press on a menu item in customize mode: when the mouse leaves the
    // drag threshold before the button goes up, the site drags the item's
    // node with the menu as the drag source. True when a drag ran.
    virtual bool DragMenuItemNode(HWND, CExtPopupMenuWnd*, CExtCustomizeCmdTreeNode*, POINT /*ptClient*/)
    {
        return false;
    }
    // A press on the resize zone of a field item in customize mode: the site
    // drags the item's edge (nEdge 0 left, 1 right; the item's rectangle in
    // the menu's client coordinates) and sets the node's field width from
    // the change. True when the width changed.
    virtual bool ResizeMenuItemNode(HWND, CExtPopupMenuWnd*, CExtCustomizeCmdTreeNode*, const RECT& /*rcItem*/,
                                    int /*nEdge*/)
    {
        return false;
    }
    // A right click on a menu item in customize mode: the site's button
    // context menu for the item's node. True when the node changed;
    // pbDelete receives 1 when the item is to be deleted.
    virtual bool MenuItemContextMenu(HWND, CExtPopupMenuWnd*, CExtCustomizeCmdTreeNode*, bool /*bAllowBeginGroup*/,
                                     BYTE* /*pbDelete*/)
    {
        return false;
    }
    // The popup the site supplies for a node's item (nullptr: the menu
    // makes one of the class itself).
    virtual CExtPopupMenuWnd* OnPopupCreate(HWND, CExtCustomizeCmdTreeNode*, CRuntimeClass*) { return nullptr; }

    // The list popup of a node.
    virtual bool OnPopupListBoxGetStyle(HWND, CExtCustomizeCmdTreeNode*, DWORD&) { return false; }
    virtual bool OnPopupListBoxGetMargins(HWND, CExtCustomizeCmdTreeNode*, SIZE&) { return false; }
    virtual bool OnPopupListBoxCalcSize(HWND, CExtCustomizeCmdTreeNode*, CListBox&, SIZE&) { return false; }
    virtual bool OnPopupListBoxInitContent(HWND, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual bool OnPopupListBoxItemDraw(HWND, CExtCustomizeCmdTreeNode*, CListBox&, LPDRAWITEMSTRUCT) { return false; }
    virtual bool OnPopupListBoxItemMeasure(HWND, CExtCustomizeCmdTreeNode*, CListBox&, LPMEASUREITEMSTRUCT)
    {
        return false;
    }
    virtual bool OnPopupListBoxSelChange(HWND, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual bool OnPopupListBoxSelEndOK(HWND, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual bool OnPopupListBoxSelEndCancel(HWND, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual bool OnPopupListBoxClose(HWND, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }

    // The in-menu text field of a node (a field without a list or a date):
    // the site verifies a typed text (bAccept), takes the accepted one (its
    // node's field text is sFieldText), and may take any message of the
    // field's edit first (lResult is then the answer).
    virtual bool OnTextFieldVerify(HWND, CExtCustomizeCmdTreeNode*, LPCTSTR /*sOld*/, LPCTSTR /*sNew*/,
                                   bool& /*bAccept*/)
    {
        return false;
    }
    virtual bool OnTextFieldSetText(HWND, CExtCustomizeCmdTreeNode*, CString& /*sFieldText*/, LPCTSTR /*sNew*/)
    {
        return false;
    }
    virtual bool OnTextFieldInplaceEditMessage(HWND, CExtCustomizeCmdTreeNode*, LRESULT&, UINT, WPARAM, LPARAM, CWnd*)
    {
        return false;
    }

    // The undo/redo popup of a node: its caption text.
    virtual bool OnPopupUndoRedoFormatCaption(HWND, CExtCustomizeCmdTreeNode*, CExtPopupMenuWnd*, CString&)
    {
        return false;
    }

    // The date popup of a node: its dimensions and picker style, its
    // content, its selection notices (the SELECTION_NOTIFICATION).
    virtual bool OnPopupDatePickerGetParams(HWND, CExtCustomizeCmdTreeNode*, SIZE&, DWORD&) { return false; }
    virtual bool OnPopupDatePickerInitContent(HWND, CExtCustomizeCmdTreeNode*, CWnd*) { return false; }
    virtual bool OnPopupDatePickerSelChange(HWND, CExtCustomizeCmdTreeNode*, const void*) { return false; }

    // The colour menu of a node: the site fills in its colours and button
    // texts before it is shown; the site takes a previewed or chosen
    // colour (bFinal) and the request for a custom colour; when it does not,
    // the menu posts its notifications to its notify window.
    virtual bool OnColorMenuColorChanged(HWND, CExtCustomizeCmdTreeNode*, bool /*bFinal*/, COLORREF,
                                         LPARAM /*lParamCookie*/)
    {
        return false;
    }
    virtual bool OnColorMenuCustomColor(HWND, CExtCustomizeCmdTreeNode*, LPARAM /*lParamCookie*/) { return false; }
    virtual bool OnColorMenuPrepare(HWND, CExtCustomizeCmdTreeNode*, CExtPopupMenuWnd* /*pColorMenu*/) { return false; }
};
