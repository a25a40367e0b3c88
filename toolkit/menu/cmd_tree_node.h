// CExtCustomizeCmdTreeNode: what a popup menu asks of a node of the command
// tree of the customization machinery (tool bars, menu bar and customize
// site) when it builds its items from the node's children. The tool bars
// implement it with their command tree; the menu only reads it.
#pragma once

#include "framework/framework.h"

class CExtCmdItem;
class CExtPopupMenuWnd;

class CExtCustomizeCmdTreeNode
{
public:
    // Node flags.
    enum : DWORD
    {
        __ECTN_DISPLAY_POPUP = 0x00000004, // a popup node
        __ECTN_GROUP_START = 0x00000010,   // a separator goes before it
        __ECTN_TBB_SEPARATED_DROPDOWN = 0x00000040,
        __ECTN_HIDDEN = 0x00000400,
        __ECTN_TBB_CONTROL = 0x00000800, // hosts a control
        __ECTN_TBB_LISTBOX = 0x00002000,
        __ECTN_TBB_RESIZABLE = 0x00004000,
        __ECTN_TBB_COLOR = 0x00008000,
        __ECTN_TBB_DATE = 0x00080000, // a date field (with __ECTN_TBB_CONTROL)
        __ECTN_TBB_UNDO_REDO = 0x00100000,
        __ECTN_BOLD_IN_MENU = 0x08000000,
        __ECTN_BIG_IN_MENU = 0x10000000,
    };

    virtual ~CExtCustomizeCmdTreeNode() = default;

    virtual DWORD GetFlags() const = 0;
    virtual UINT GetCmdID() const = 0;
    virtual CExtCustomizeCmdTreeNode* GetParentNode() = 0;
    virtual int GetNodeCount() const = 0;
    virtual CExtCustomizeCmdTreeNode* ElementAt(int nIndex) = 0;
    // The text of the node in a menu for the command (nullptr: none known).
    virtual CString GetTextInMenu(CExtCmdItem* pCmdItem) const = 0;
    virtual CString GetDescriptionText() const = 0;
    // The drop-down size of a field's list (-2: as wide as the field, -1:
    // as wide as the widest item) and of its height limit.
    virtual int GetDropDownWidth() const { return -2; }
    virtual int GetDropDownHeightMax() const { return 250; }

    // Called before a menu item is initialised from the node: true when the
    // node did the whole initialisation itself.
    virtual bool OnMenuItemInitializing(CExtPopupMenuWnd* /*pMenu*/, int /*nItemIndex*/) { return false; }
    // Called after a command item was initialised from the node.
    virtual void OnMenuItemInitialized(CExtPopupMenuWnd* /*pMenu*/, int /*nItemIndex*/) {}
};
