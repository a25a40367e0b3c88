// CExtCustomizeSite: the button context menu of customize mode (reset,
// delete, the in-place name, the button image commands with the picture
// grid, the display style and the group mark) and the picture grid's
// parameters.
#include "toolkit/toolbar/customize/customize_site.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/bar_button.h"
#include "toolkit/toolbar/icon_edit_services.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_ids.h"

namespace {

// The key colour of the picture strip: it is replaced once when the strip is loaded, and again for
// each cell through m_clrTransparent.
constexpr COLORREF kButtonImageKey = RGB(255, 0, 255);
constexpr UINT kContextMenuTrackFlags = 0x780;
constexpr UINT_PTR kContextMenuTimerId = 2048;
// A command item whose image may not be edited.
constexpr DWORD kItemFixedImage = 0x00000200;

// Pairs a display command with its node flags. The table is read twice, to mark the current style
// in the menu and to apply the chosen one, so a style added here gets both.
struct StyleCommand
{
    UINT nCmdID;
    DWORD dwStyle;
};
constexpr StyleCommand kStyleCommands[] = {
    {ID_EXT_BTN_DEFAULT_STYLE, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_DEFAULT_STYLE},
    {ID_EXT_BTN_TEXT_ONLY_ALWAYS, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_TEXTONLY_ALWAYS},
    {ID_EXT_BTN_TEXT_ONLY_IN_MENUS, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_TEXTONLY_IN_MENU},
    {ID_EXT_BTN_IMAGE_AND_TEXT, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_TEXT_AND_IMAGE},
};

// An id that the menu does not hold is skipped, so the same lists work for a menu resource that
// lacks some of these commands.
void DisableItems(CExtPopupMenuWnd& menu, std::initializer_list<UINT> ids)
{
    for (UINT nCmdID : ids)
    {
        const int nIndex = menu.ItemFindByCmdId(nCmdID);
        if (nIndex >= 0)
            menu.ItemGetAt(nIndex).Enable(false);
    }
}

// The piece of the strip for one grid cell, its key colour transparent.
bool CutGridImage(const CExtCustomizeSite::ButtonEditorParams& params, int nCell, CExtCmdIcon& icon)
{
    // The strip is a single row of cells, whatever rows the menu shows. With 16 pixel cells, cell
    // 15 starts at x = 240.
    const CRect rc(CPoint(nCell * params.m_sizeImage.cx, 0), params.m_sizeImage);
    icon.Empty();
    if (!icon.m_bmpNormal.FromBitmapPart(params.m_bmpImages, &rc))
        return false;
    icon.m_bmpNormal.ConvertTo32Bpp();
    icon.m_bmpNormal.ReplaceColorRange(params.m_clrTransparent, RGB(0, 0, 0), 0);
    icon.OnIconChanged();
    return !icon.IsEmpty();
}

} // namespace

// Describes a grid of 6 by 7 cells, so 42 consecutive command ids from m_nFirstCmdID and, at 16
// pixels a cell, a strip 672 pixels wide. False means there is no strip, and the menu then keeps
// its plain change-image item.
bool CExtCustomizeSite::GetButtonEditorParams(ButtonEditorParams& params)
{
    params.m_nFirstCmdID = ID_BUTTON_IMAGE_FIRST;
    params.m_nColumns = 6;
    params.m_nRows = 7;
    params.m_sizeImage = CSize(16, 16);
    params.m_clrTransparent = kButtonImageKey;
    // The strip is loaded on first use and kept in m_bmpEditorImages. A failed load leaves the
    // member empty, so the next call tries again.
    if (m_bmpEditorImages.IsEmpty() &&
        m_bmpEditorImages.LoadBitmapResource(MAKEINTRESOURCE(IDB_BUTTON_IMAGES), RT_BITMAP, nullptr, true))
        m_bmpEditorImages.ReplaceColorRange(kButtonImageKey, RGB(0, 0, 0), 0);
    params.m_bmpImages = m_bmpEditorImages;
    return !params.m_bmpImages.IsEmpty();
}

// Runs the menu and returns the chosen command. Zero stands for a null menu, a failed track and a
// menu closed without a choice alike, so callers cannot tell these apart.
UINT CExtCustomizeSite::TrackButtonContextMenu(CExtPopupMenuWnd* pPopup, const POINT& ptScreen)
{
    if (pPopup == nullptr)
        return 0;
    // The dialog's timer runs while the menu is open; nothing here handles
    // it, the dialog's default processing sees it.
    const HWND hWndForm = GetCustomizeFormHwnd();
    if (hWndForm != nullptr)
        ::SetTimer(hWndForm, kContextMenuTimerId, 50, nullptr);
    UINT nResult = 0;
    if (!pPopup->TrackPopupMenu(kContextMenuTrackFlags, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, &nResult))
        nResult = 0;
    // The form may be destroyed while the menu is open, so its handle is tested again before the
    // timer is stopped.
    if (hWndForm != nullptr && ::IsWindow(hWndForm))
        ::KillTimer(hWndForm, kContextMenuTimerId);
    return nResult;
}

// Builds the menu from the node's state, tracks it, then applies the choice to the node. The
// result is true when the name changed or a command was handled, which includes a copy that leaves
// the node as it was. Deleting is left to the caller, who learns of it through pbDelete.
bool CExtCustomizeSite::DoButtonContextMenu(CExtCustomizeCmdTreeNode* pNodeBasic, CExtCustomizeCmdTreeNode* pNode,
                                            CExtCmdItem* pCmdItem, BYTE* pbDelete, bool bAllowBeginGroup,
                                            CObject* pOwner)
{
    if (pNode == nullptr)
        return false;
    // 1.
    if (pNodeBasic == nullptr && (pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_AUTO_POPUP) != 0)
        pNodeBasic = FindCommandNode(pNode->GetCmdID(false));
    // 2.
    LPCTSTR lpszProfile = GetHostProfileName();
    if (lpszProfile == nullptr || !g_CmdManager->ImportMenuResource(lpszProfile, IDR_BUTTON_CONTEXT_MENU))
        return false;
    const HWND hWndForm = GetCustomizeFormHwnd();
    // The receiver of the menu's commands is also the window used for the clipboard and the grid:
    // the customize form when there is one, else the host window.
    const HWND hWndReceiver = hWndForm != nullptr ? hWndForm : GetHostWnd()->GetSafeHwnd();
    CExtPopupMenuWnd* pPopup =
        CExtPopupMenuWnd::InstantiatePopupMenu(GetHostWnd()->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), pNode);
    if (pPopup == nullptr)
        return false;
    if (!pPopup->LoadMenuResource(hWndReceiver, IDR_BUTTON_CONTEXT_MENU, true, hWndForm != nullptr))
    {
        // Until the menu is tracked it belongs to this method, so each early exit from here on has
        // to delete it.
        delete pPopup;
        return false;
    }
    // 3.
    const bool bIconCapable = (m_bFlags2 & 0x01) != 0 || pNode->CanUseIcon(pCmdItem);
    // The image can be changed only with a command item that does not fix its image, and on a node
    // without the auto-change id flag.
    const bool bImageEditable = pCmdItem != nullptr && (pCmdItem->m_dwStateFlags & kItemFixedImage) == 0 &&
                                (pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID) == 0;
    // Both pointers stay null unless the node can show an icon and its image is editable. The
    // command cases below test them for that reason.
    CExtCmdIcon* pEditableIcon = nullptr;
    CExtCmdIcon* pShownIcon = nullptr;
    CExtCmdIcon iconScratch;
    // 4.
    if (!bIconCapable)
        DisableItems(*pPopup, {ID_EXT_BTN_COPY_IMAGE, ID_EXT_BTN_PASTE_IMAGE, ID_EXT_BTN_EDIT_IMAGE,
                               ID_EXT_BTN_CHANGE_IMAGE, ID_EXT_BTN_RESET_IMAGE, ID_EXT_BTN_DEFAULT_STYLE,
                               ID_EXT_BTN_IMAGE_AND_TEXT, ID_EXT_BTN_TEXT_ONLY_ALWAYS, ID_EXT_BTN_TEXT_ONLY_IN_MENUS});
    else if (bImageEditable)
    {
        // 5.
        pEditableIcon = pNode->GetEditableIcon(true, pCmdItem);
        // Falling back to the node's own icon field gives the paste, edit and grid commands a
        // target even when the node has no editable icon yet.
        if (pEditableIcon == nullptr)
            pEditableIcon = &pNode->GetIconField();
        pShownIcon = pNode->GetIconInToolbar(pCmdItem, false);
        const bool bShownIcon = pShownIcon != nullptr && !pShownIcon->IsEmpty();
        // The clipboard is read before the menu opens. The scratch icon decides whether Paste is
        // enabled and is also what Paste assigns later, so a clipboard change while the menu is
        // open has no effect.
        if (iconScratch.m_bmpNormal.CanPasteFromClipboard(hWndReceiver) && ((m_bFlags2 & 0x01) != 0 || bShownIcon))
            iconScratch.m_bmpNormal.PasteFromClipboard(hWndReceiver);
        if (iconScratch.IsEmpty())
            DisableItems(*pPopup, {ID_EXT_BTN_PASTE_IMAGE});
        // Without an installed icon editor there is nothing to edit with.
        if (CExtServices::Installed<CExtIconEditServices>() == nullptr)
            DisableItems(*pPopup, {ID_EXT_BTN_EDIT_IMAGE});
    }
    else
        // 6.
        DisableItems(*pPopup, {ID_EXT_BTN_COPY_IMAGE, ID_EXT_BTN_PASTE_IMAGE, ID_EXT_BTN_EDIT_IMAGE,
                               ID_EXT_BTN_CHANGE_IMAGE, ID_EXT_BTN_RESET_IMAGE});
    // 7.
    if (!bAllowBeginGroup)
        DisableItems(*pPopup, {ID_EXT_BTN_BEGIN_GROUP});
    // 8.
    const DWORD dwStyle = pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_MASK;
    // dwStyle is taken before the menu opens and is used again after it closes, to recognise a
    // choice of the style already in force.
    for (const StyleCommand& style : kStyleCommands)
    {
        const int nIndex = pPopup->ItemFindByCmdId(style.nCmdID);
        if (nIndex >= 0 && style.dwStyle == dwStyle)
            pPopup->ItemGetAt(nIndex).SetRadio(true);
    }
    if ((pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START) != 0)
    {
        const int nIndex = pPopup->ItemFindByCmdId(ID_EXT_BTN_BEGIN_GROUP);
        if (nIndex >= 0)
            pPopup->ItemGetAt(nIndex).SetRadio(true);
    }
    // 9.
    CExtToolControlBar* pOwnerBar = dynamic_cast<CExtToolControlBar*>(pOwner);
    // The owner may be the bar itself or a button on it; for a button, its bar is the one laid out
    // again later. Any other owner, such as a popup menu, leaves pOwnerBar null.
    if (pOwnerBar == nullptr)
    {
        if (auto* pOwnerButton = dynamic_cast<CExtBarButton*>(pOwner))
            pOwnerBar = pOwnerButton->GetBar();
    }
    // A button that has no bar still counts as a bar owner here: its toolbar text is edited,
    // although there is no bar to lay out.
    const bool bOwnerIsBar = pOwnerBar != nullptr || dynamic_cast<CExtBarButton*>(pOwner) != nullptr;
    const CString sNameBefore = bOwnerIsBar ? pNode->GetTextInToolbar(pCmdItem, true) : pNode->GetTextInMenu(pCmdItem);
    CString sName = sNameBefore;
    const int nNameIndex = pPopup->ItemFindByCmdId(ID_EXT_BTN_NAME);
    if (nNameIndex >= 0)
    {
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNameIndex);
        // The menu edits this local string in place, so sName has to outlive the tracking. The
        // item is measured again because the edit field changes its width.
        item.m_pInplaceEditStr = &sName;
        item.m_nInplaceEditWidth = 100;
        item.MeasureItem();
    }
    // 10.
    ButtonEditorParams params;
    // The parameters are requested only when the image can be changed. The size checks keep an
    // empty grid from replacing the menu item.
    if (bIconCapable && bImageEditable && pEditableIcon != nullptr && GetButtonEditorParams(params) &&
        params.m_nColumns > 0 && params.m_nRows > 0 && params.m_sizeImage.cx > 0 && params.m_sizeImage.cy > 0 &&
        params.m_nFirstCmdID != 0)
    {
        const int nIndex = pPopup->ItemFindByCmdId(ID_EXT_BTN_CHANGE_IMAGE);
        CExtPopupMenuWnd* pGrid = nIndex >= 0 ? CExtPopupMenuWnd::InstantiatePopupMenu(hWndReceiver) : nullptr;
        if (pGrid != nullptr && pGrid->InitPopupMenu(hWndReceiver))
        {
            // The text is fetched before the item is removed, since the submenu inserted in its
            // place needs it. A menu text on the profile's command takes precedence.
            CString sText = pPopup->ItemGetText(nIndex);
            if (CExtCmdItem* pItem = g_CmdManager->FindCommand(lpszProfile, ID_EXT_BTN_CHANGE_IMAGE))
                sText = pItem->m_sMenuText.IsEmpty() ? sText : pItem->m_sMenuText;
            pGrid->TrackFlagsSet(pGrid->TrackFlagsGet() | 0x10000);
            for (int r = 0; r < params.m_nRows; ++r)
            {
                for (int c = 0; c < params.m_nColumns; ++c)
                {
                    // Cells are numbered row by row. Row 2, column 3 gives 3 + 2 * 6 = 15, so the
                    // item gets the first id plus 15, and the choice is turned back into cell 15
                    // by subtracting the first id.
                    const int nCell = c + r * params.m_nColumns;
                    CExtCmdIcon icon;
                    // The result is not tested: a cell that cannot be cut still gets its item,
                    // which keeps the ids in step with the cells.
                    CutGridImage(params, nCell, icon);
                    pGrid->ItemInsertSpecial(params.m_nFirstCmdID + UINT(nCell), -1, "", nullptr, 0, icon);
                    if (c == params.m_nColumns - 1)
                        pGrid->ItemSetRowBreak(pGrid->ItemGetCount() - 1, true);
                }
            }
            // Removing first and inserting at the same index puts the grid exactly where the plain
            // item stood.
            pPopup->ItemRemove(nIndex);
            pPopup->ItemInsertPopup(pGrid, nIndex, sText);
        }
        else
            delete pGrid;
    }
    // 11.
    if (bOwnerIsBar && hWndForm != nullptr)
        ::SetForegroundWindow(hWndForm);

    POINT ptCursor = {0, 0};
    if (!::GetCursorPos(&ptCursor))
    {
        delete pPopup;
        return false;
    }
    const UINT nCmdID = TrackButtonContextMenu(pPopup, ptCursor);
    // The menu is neither used nor deleted after tracking. What is needed from it has come back in
    // nCmdID and sName.
    pPopup = nullptr;

    bool bResult = false;
    // The name is compared whatever command was chosen, so a name typed before the menu is closed
    // without a choice is still stored. It goes back to the same text, toolbar or menu, that it
    // was read from.
    if (sName != sNameBefore)
    {
        if (bOwnerIsBar)
            pNode->SetTextInToolbar(sName);
        else
            pNode->SetTextInMenu(sName);
        bResult = true;
    }
    // The id is read before any command runs, so the redraw covers the buttons of the id the node
    // had, even after a reset has replaced its content.
    const UINT nNodeCmd = pNode->GetCmdID(false);
    auto redraw = [&]() { RedrawCommandButtons(nNodeCmd, true); };
    // Only a docked bar with a window makes the frame lay out again; for a floating bar, or an
    // owner that is no bar, this does nothing.
    auto relayoutOwner = [&]() {
        if (pOwnerBar != nullptr && pOwnerBar->GetSafeHwnd() != nullptr && !pOwnerBar->IsFloating() &&
            pOwnerBar->m_pDockSite != nullptr)
        {
            pOwnerBar->GetParentFrame()->RecalcLayout();
            pOwnerBar->RedrawWindow(nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        }
    };
    switch (nCmdID)
    {
    case 0:
        return bResult;
    case ID_EXT_BTN_RESET:
        // With a basic node the whole node is copied from it. Without one, the node is set up
        // again from its command item, if given, and its display style bits are cleared.
        if (pNodeBasic != nullptr)
        {
            auto* pOwnerMenu = dynamic_cast<CExtPopupMenuWnd*>(pOwner);
            if (pOwnerMenu == nullptr || pOwnerMenu->GetSafeHwnd() == nullptr)
                SetNodePopupState(-2);
            pNode->AssignFrom(*pNodeBasic);
        }
        else
        {
            if (pCmdItem != nullptr)
                pNode->InitFromCmdItem(pCmdItem);
            pNode->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_MASK);
        }
        redraw();
        return true;
    case ID_EXT_BTN_DELETE:
        if (pbDelete != nullptr)
            *pbDelete = 1;
        return true;
    case ID_EXT_BTN_COPY_IMAGE:
    {
        // The node's own image is preferred; when it is empty, the icon shown in the toolbar is
        // copied instead.
        const CExtCmdIcon* pCopy = pEditableIcon != nullptr && !pEditableIcon->IsEmpty() ? pEditableIcon : pShownIcon;
        if (pCopy != nullptr && !pCopy->IsEmpty())
            pCopy->m_bmpNormal.CopyToClipboard(hWndReceiver);
        return true;
    }
    case ID_EXT_BTN_PASTE_IMAGE:
        if (pEditableIcon != nullptr)
            pEditableIcon->AssignFrom(iconScratch);
        redraw();
        return true;
    case ID_EXT_BTN_RESET_IMAGE:
        pNode->ResetIcon();
        redraw();
        return true;
    case ID_EXT_BTN_CHANGE_IMAGE:
        redraw();
        return true;
    case ID_EXT_BTN_EDIT_IMAGE:
    {
        CExtIconEditServices* pEditor = CExtServices::Installed<CExtIconEditServices>();
        if (pEditor == nullptr || pEditableIcon == nullptr)
            return bResult;
        auto* pOwnerMenu = dynamic_cast<CExtPopupMenuWnd*>(pOwner);
        CWnd* pParent =
            pOwnerMenu != nullptr && pOwnerMenu->GetSafeHwnd() != nullptr ? pOwnerMenu : CWnd::FromHandle(hWndReceiver);
        CExtPopupMenuWnd* pChain = pOwnerMenu != nullptr ? GetPopupMenu() : nullptr;
        // The open menus are hidden while the editor runs, so that they do not stay over it.
        if (pChain != nullptr && pChain->GetSafeHwnd() != nullptr)
            pChain->ShowMenuChain(SW_HIDE);
        // The editor works on a copy, so cancelling leaves the node untouched. It starts from the
        // node's image, else the shown icon, else a white 16 by 16 picture.
        CExtCmdIcon icon;
        if (!pEditableIcon->IsEmpty())
            icon.AssignFrom(*pEditableIcon);
        else if (pShownIcon != nullptr && !pShownIcon->IsEmpty())
            icon.AssignFrom(*pShownIcon);
        if (icon.IsEmpty())
            icon.m_bmpNormal.CreateFilled(RGB(255, 255, 255), CSize(16, 16), 255);
        CString sCaption;
        if (!g_ResourceManager->LoadString(sCaption, IDS_BUTTON_EDITOR) || sCaption.IsEmpty())
            sCaption = "Button Editor";
        const bool bAccepted = pEditor->EditButtonImage(pParent, icon, sCaption);
        // The menu may have gone while the editor was open. Comparing the pointer with the site's
        // current menu comes first, so that a stale pointer is never followed.
        if (pChain != nullptr && pChain == GetPopupMenu() && pChain->GetSafeHwnd() != nullptr)
            pChain->ShowMenuChain(SW_SHOWNA);
        if (!bAccepted)
            return bResult;
        pEditableIcon->AssignFrom(icon);
        redraw();
        return true;
    }
    case ID_EXT_BTN_BEGIN_GROUP:
        // A toggle: the second argument of ModifyFlags takes bits away, the first adds them.
        if ((pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START) != 0)
            pNode->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
        else
            pNode->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START, 0);
        relayoutOwner();
        return true;
    default:
        break;
    }
    for (const StyleCommand& style : kStyleCommands)
    {
        if (style.nCmdID != nCmdID)
            continue;
        if (dwStyle == style.dwStyle)
            return bResult;
        // The old style bits go before the new ones are set; otherwise two styles would be
        // combined in the mask.
        pNode->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_MASK);
        pNode->ModifyFlags(style.dwStyle, 0);
        relayoutOwner();
        return true;
    }
    // The range is half open: 42 cells accept the first id up to the first id plus 41. A cell that
    // cannot be cut leaves the present image in place.
    if (params.m_nFirstCmdID != 0 && nCmdID >= params.m_nFirstCmdID &&
        nCmdID < params.m_nFirstCmdID + UINT(params.m_nColumns * params.m_nRows) && pEditableIcon != nullptr)
    {
        CExtCmdIcon icon;
        if (CutGridImage(params, int(nCmdID - params.m_nFirstCmdID), icon))
            pEditableIcon->AssignFrom(icon);
        redraw();
        return true;
    }
    return bResult;
}
