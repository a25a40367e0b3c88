/*
 * Builds the popups and in-place fields behind command-tree nodes that host a control, and routes
 * their events to the customization site. InitControlItemFromCommandNode picks one kind from the
 * node's flags, gets a popup through MakePopup and installs the callbacks defined above it, with
 * the node as their cookie. When a callback fires, it casts the cookie back to the node, works out
 * the window to ask the site for, and does default work where the site declines. The popups and
 * items keep plain pointers to the node, so it has to outlive them.
 */
#include "toolkit/menu/popup_menu_node_items.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_inplace_edit.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"

#include <algorithm>

namespace {

CExtCustomizeSiteMenuServices& Site()
{
    return CExtServices::Get<CExtCustomizeSiteMenuServices>();
}

CExtCustomizeCmdTreeNode* NodeOf(void* pCookie)
{
    // The cast holds only because the cookies are stored from a CExtCustomizeCmdTreeNode pointer.
    // A cookie of another type would compile just as well and be misread here.
    return static_cast<CExtCustomizeCmdTreeNode*>(pCookie);
}

// The window the site is looked up for: the list's command receiver.
HWND ReceiverOf(CWnd& wnd)
{
    CWnd* pParent = wnd.GetParent();
    // The cast gives null both for a window without a parent and for a parent that is no popup
    // menu, so either case ends at the window's own handle.
    auto* pPopup = dynamic_cast<CExtPopupMenuWnd*>(pParent);
    return pPopup != nullptr && pPopup->GetCmdReceiverHWND() != nullptr ? pPopup->GetCmdReceiverHWND()
                                                                        : wnd.GetSafeHwnd();
}

SIZE ListMargins(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    SIZE size = {2, 1};
    // The site writes to its own variable, so a site that fills in a size but returns false can't
    // disturb the default of 2 by 1.
    SIZE sizeSite = {0, 0};
    if (Site().OnPopupListBoxGetMargins(ReceiverOf(wndListBox), NodeOf(pCookie), sizeSite))
        size = sizeSite;
    return size;
}

// Serves the plain list popup and the undo/redo popup alike, since both report through an in-place
// list box.
bool ListSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent)
{
    const HWND hWnd = ReceiverOf(wndListBox);
    CExtCustomizeCmdTreeNode* pNode = NodeOf(pCookie);
    switch (nEvent)
    {
    case CExtPopupInplaceListBox::SELECTION_CHANGED:
        return Site().OnPopupListBoxSelChange(hWnd, pNode, wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_OK:
        return Site().OnPopupListBoxSelEndOK(hWnd, pNode, wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_CANCEL:
        return Site().OnPopupListBoxSelEndCancel(hWnd, pNode, wndListBox);
    // An event other than the three above is reported to the site as a close.
    default:
        return Site().OnPopupListBoxClose(hWnd, pNode, wndListBox);
    }
}

bool ListInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    return Site().OnPopupListBoxInitContent(ReceiverOf(wndListBox), NodeOf(pCookie), wndListBox);
}

bool ListItemMeasure(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS)
{
    // The default measuring takes its margins from ListMargins, as the default drawing does. Both
    // must keep the same source, or the item heights would no longer fit what is drawn. The result
    // is true either way because the item has been measured by then.
    if (!Site().OnPopupListBoxItemMeasure(ReceiverOf(wndListBox), NodeOf(pCookie), wndListBox, pMIS))
        CExtPopupInplaceListBox::MeasureItemDefault(wndListBox, pMIS, ListMargins(wndListBox, pCookie));
    return true;
}

bool ListItemDraw(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS)
{
    if (!Site().OnPopupListBoxItemDraw(ReceiverOf(wndListBox), NodeOf(pCookie), wndListBox, pDIS))
        CExtPopupInplaceListBox::DrawItemDefault(wndListBox, pDIS, ListMargins(wndListBox, pCookie));
    return true;
}

const SIZE* ListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    // The result is either the caller's own sizeOut, filled by the site, or null when the site
    // gives no size. Nothing is allocated, so the pointer lives as long as the caller's variable.
    return Site().OnPopupListBoxCalcSize(ReceiverOf(wndListBox), NodeOf(pCookie), wndListBox, sizeOut) ? &sizeOut
                                                                                                       : nullptr;
}

bool UndoRedoCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup, void* pCookie)
{
    return Site().OnPopupUndoRedoFormatCaption(pPopup->GetCmdReceiverHWND(), NodeOf(pCookie), pPopup, sCaption);
}

bool DateSelection(WPARAM wParamNotification, void* pCookie)
{
    const auto* pData = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParamNotification);
    // There is no picker object to ask here, so the window for the site is the parent of the
    // picker named in the notification. Without data or without a picker handle the site is still
    // called, with a null window.
    const HWND hWnd = pData != nullptr ? pData->m_hWndDatePicker : nullptr;
    return Site().OnPopupDatePickerSelChange(hWnd != nullptr ? ::GetParent(hWnd) : nullptr, NodeOf(pCookie), pData);
}

bool DateInitContent(CExtPopupInplaceDatePicker& wndPicker, void* pCookie)
{
    return Site().OnPopupDatePickerInitContent(ReceiverOf(wndPicker), NodeOf(pCookie), &wndPicker);
}

// The in-menu text field of a node: its edit's site is the one of the
// edit's menu's receiver.
HWND ReceiverOfEdit(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit)
{
    return pEdit != nullptr ? ReceiverOf(*pEdit) : nullptr;
}

bool FieldValidate(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sOld, CString& sNew)
{
    // A site that doesn't handle the check accepts the text. One that returns true decides through
    // bAccept, which starts as true: returning true and leaving it alone accepts, while setting it
    // to false rejects.
    bool bAccept = true;
    if (!Site().OnTextFieldVerify(ReceiverOfEdit(pEdit), NodeOf(pCookie), sOld, sNew, bAccept))
        return true;
    return bAccept;
}

// The accepted text becomes the node's field text (the site's when it
// serves the menu).
void FieldCommit(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sText)
{
    CExtCustomizeCmdTreeNode* pNode = NodeOf(pCookie);
    // When the site returns true it has taken over the text, and the node's own string is not
    // written here. The node is used without a test, so the cookie must not be null.
    if (!Site().OnTextFieldSetText(ReceiverOfEdit(pEdit), pNode, pNode->GetTextFieldText(), sText))
        pNode->GetTextFieldText() = sText;
}

bool FieldMessage(LRESULT& lResult, UINT nMessage, WPARAM wParam, LPARAM lParam,
                  CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie)
{
    // Messages that reach the edit while it is hidden stay away from the site, and false reports
    // them as not handled.
    if (pEdit == nullptr || !::IsWindowVisible(pEdit->GetSafeHwnd()))
        return false;
    return Site().OnTextFieldInplaceEditMessage(ReceiverOfEdit(pEdit), NodeOf(pCookie), lResult, nMessage, wParam,
                                                lParam, pEdit);
}

// The popup of a class for the node: the site's, else one made for the
// receiver; nullptr when neither gives one of the class.
CExtPopupMenuWnd* MakePopup(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, CRuntimeClass* pClass)
{
    CExtPopupMenuWnd* pPopup = Site().OnPopupCreate(hWndCmdRecv, pNode, pClass);
    // The fallback runs only when the site returns null. A site popup of the wrong class is
    // deleted below without a second try, and the caller gets null.
    if (pPopup == nullptr)
        pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(hWndCmdRecv, pClass, pNode);
    // The callers static_cast the result to the class they asked for, and this test is what makes
    // that cast valid.
    if (pPopup != nullptr && !pPopup->IsKindOf(pClass))
    {
        // The popup is owned here until it is returned, so a site has to hand over one that was
        // created with new.
        delete pPopup;
        pPopup = nullptr;
    }
    return pPopup;
}

} // namespace

// The order of the tests decides when a node carries several flags: date comes before list box,
// then undo/redo, then colour. The first two also need the control flag, the next two don't, and a
// control node that matches none of them becomes a text field. For example, control plus colour
// gives a colour menu, not a text field. The node must not be null, while the command may be.
bool InitControlItemFromCommandNode(CExtPopupMenuWnd::MENUITEMDATA& item, HWND hWndCmdRecv,
                                    CExtCustomizeCmdTreeNode* pNode, int nPosition, CExtPopupMenuWnd* pParentMenu,
                                    CExtCmdItem* pCmd)
{
    const DWORD dwFlags = pNode->GetFlags();
    const bool bControl = (dwFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL) != 0;
    CExtPopupMenuWnd* pPopup = nullptr;
    bool bKeepAccel = false; // the item keeps the command's accelerator text
    if (bControl && (dwFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE) != 0)
    {
        auto* pDate = static_cast<CExtPopupDatePickerMenuWnd*>(
            MakePopup(hWndCmdRecv, pNode, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd)));
        if (pDate == nullptr)
            return false;
        // The values are set before the site is asked and its answer is not tested, so whatever it
        // leaves alone keeps these defaults.
        SIZE sizeDimensions = {1, 1};
        DWORD dwPickerStyle = CExtDatePickerWnd::DPS_DEFAULT;
        Site().OnPopupDatePickerGetParams(hWndCmdRecv, pNode, sizeDimensions, dwPickerStyle);
        pDate->SetDatePickerParameters(0, sizeDimensions.cx, sizeDimensions.cy,
                                       CExtPopupDatePickerMenuWnd::DEFAULT_PICKER_WINDOW_STYLE, dwPickerStyle);
        pDate->m_pCbSelection = DateSelection;
        pDate->m_pSelectionCookie = pNode;
        pDate->m_pCbInitContent = DateInitContent;
        pDate->m_pInitContentCookie = pNode;
        pPopup = pDate;
        bKeepAccel = true;
    }
    else if (bControl && (dwFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_LISTBOX) != 0)
    {
        auto* pList = static_cast<CExtPopupListBoxMenuWnd*>(
            MakePopup(hWndCmdRecv, pNode, RUNTIME_CLASS(CExtPopupListBoxMenuWnd)));
        if (pList == nullptr)
            return false;
        DWORD dwStyle = CExtPopupListBoxMenuWnd::DEFAULT_LIST_BOX_STYLE;
        Site().OnPopupListBoxGetStyle(hWndCmdRecv, pNode, dwStyle);
        pList->SetListBoxParameters(0, dwStyle);
        pList->m_pCbSelection = ListSelection;
        pList->m_pSelectionCookie = pNode;
        pList->m_pCbInitContent = ListInitContent;
        pList->m_pInitContentCookie = pNode;
        pList->m_pCbItemDraw = ListItemDraw;
        pList->m_pCbItemMeasure = ListItemMeasure;
        pList->m_pDrawMeasureCookie = pNode;
        pList->m_pCbListBoxSize = ListSize;
        pList->m_pListBoxSizeCookie = pNode;
        // The node's drop-down size until the site measures the list.
        if (pNode->GetDropDownWidth() > 0)
            pList->m_nControlWidth = pNode->GetDropDownWidth();
        // The node's height can only lower the popup's own, while its width replaces it outright.
        // With a popup height of 200, a node height of 300 leaves 200 and one of 120 gives 120.
        if (pNode->GetDropDownHeight() > 0)
            pList->m_nControlHeight = std::min(pNode->GetDropDownHeight(), pList->m_nControlHeight);
        pPopup = pList;
    }
    else if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_UNDO_REDO) != 0)
    {
        auto* pUndo = static_cast<CExtPopupUndoRedoMenuWnd*>(
            MakePopup(hWndCmdRecv, pNode, RUNTIME_CLASS(CExtPopupUndoRedoMenuWnd)));
        if (pUndo == nullptr)
            return false;
        pUndo->m_pCbFormatCaption = UndoRedoCaption;
        pUndo->m_pFormatCaptionCookie = pNode;
        pUndo->m_pCbSelection = ListSelection;
        pUndo->m_pSelectionCookie = pNode;
        pUndo->m_pCbInitContent = ListInitContent;
        pUndo->m_pInitContentCookie = pNode;
        pUndo->m_pCbItemDraw = ListItemDraw;
        pUndo->m_pCbItemMeasure = ListItemMeasure;
        pUndo->m_pDrawMeasureCookie = pNode;
        pPopup = pUndo;
    }
    else if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR) != 0)
    {
        // A colour button's menu: the site supplies its colours and texts and
        // takes its notifications (CExtPopupColorMenuWnd::NotifyColor).
        auto* pColor =
            static_cast<CExtPopupColorMenuWnd*>(MakePopup(hWndCmdRecv, pNode, RUNTIME_CLASS(CExtPopupColorMenuWnd)));
        if (pColor == nullptr)
            return false;
        // The node is attached first, so the popup already knows it when the site prepares the
        // menu.
        pColor->SetCmdNode(pNode);
        Site().OnColorMenuPrepare(hWndCmdRecv, pNode, pColor);
        pPopup = pColor;
        bKeepAccel = true;
    }
    else if (bControl)
    {
        // A plain text field: the item edits the node's field text in place.
        item.m_nCmdID = pNode->GetCmdID();
        item.SetText(pNode->GetTextInMenu(pCmd));
        item.SetAccelText("");
        // The item points at the node's own string instead of holding a copy. This branch returns
        // early because there is no popup for the shared steps at the end.
        item.m_pInplaceEditStr = &pNode->GetTextFieldText();
        item.m_nInplaceEditWidth = pNode->GetTextFieldWidth();
        // Passing the functions as untyped pointers removes the compiler's check of their
        // signatures. A change to the parameters of FieldValidate, FieldCommit or FieldMessage has
        // to be matched where the menu calls them.
        item.m_pCbInplaceEditValidation = reinterpret_cast<LPVOID>(&FieldValidate);
        item.m_pCbInplaceEditValueChanged = reinterpret_cast<LPVOID>(&FieldCommit);
        item.m_pCbInplaceEditKey = reinterpret_cast<LPVOID>(&FieldMessage);
        item.m_pInplaceEditCookie = pNode;
        item.SetDisplayed(true);
        return true;
    }
    else
        return false;
    // The icon is dropped; the text is the node's; a date field and a colour
    // menu keep the accelerator text of their command.
    item.MakePopup(nPosition, "", CExtCmdIcon(), pPopup);
    // The receiver and the parent are set for a popup supplied by the site as well, so both
    // origins end up in the same state.
    pPopup->SetCmdReceiverHwnd(hWndCmdRecv);
    pPopup->SetParentMenuWnd(pParentMenu);
    item.SetText(pNode->GetTextInMenu(pCmd));
    item.SetAccelText(bKeepAccel && pCmd != nullptr ? static_cast<LPCTSTR>(pCmd->m_sAccelText) : "");
    return true;
}
