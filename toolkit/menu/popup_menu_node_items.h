// Menu items built from command-tree nodes that host a control: a text
// field's in-place edit of the node's field text, a combo field's list (CExtPopupListBoxMenuWnd), an undo/redo button's history
// (CExtPopupUndoRedoMenuWnd) and a date field's calendar
// (CExtPopupDatePickerMenuWnd), and a colour button's colour menu
// (CExtPopupColorMenuWnd). The popup comes from the customization site
// when it supplies one, else it is made for the command receiver; its
// callbacks ask the site first (CExtCustomizeSiteMenuServices) and then do
// the default work: items measured from their text and drawn in the theme's
// colours, events sent as the registered messages.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_menu_wnd.h"

class CExtCmdItem;

// Turns the item into a popup item whose sub-menu hosts the node's control,
// or, for a plain text field, into an in-place edit item; false (the item
// untouched) for a node that hosts none of them.
bool InitControlItemFromCommandNode(CExtPopupMenuWnd::MENUITEMDATA& item, HWND hWndCmdRecv,
                                    CExtCustomizeCmdTreeNode* pNode, int nPosition, CExtPopupMenuWnd* pParentMenu,
                                    CExtCmdItem* pCmd);
