// What command drag and drop of the customization site (toolkit/toolbar)
// asks of its sources and targets: control bars, tool bars, popup menus and
// the Customize dialog's command list. The interfaces live here, below the
// bars and the menus that implement them; their defaults refuse the drop
// and let a drag move.
#pragma once

#include "framework/framework.h"

class CExtCustomizeCmdTreeNode;

// The two nodes of a command drag: the node of the initial tree the dragged
// item came from (nullptr when the drag starts outside a bar) and the node
// being dragged. Empty when both are null.
struct CmdDragData
{
    CExtCustomizeCmdTreeNode* m_pNodeBasic = nullptr;
    CExtCustomizeCmdTreeNode* m_pNode = nullptr;

    bool IsEmpty() const { return m_pNodeBasic == nullptr && m_pNode == nullptr; }
};

class ICustomizeDropSource
{
public:
    virtual ~ICustomizeDropSource() = default;
    // The drag may move, not only copy.
    virtual bool OnCustomizeSourceCanMove() { return true; }
    // The drag ended with the effect (0 none, 1 copy, 2 move); the source
    // sets bKeepActiveItem to keep the site's selected item.
    virtual void OnCustomizeSourceDragComplete(DWORD /*dwEffect*/, bool /*bCancelled*/, bool* /*pbKeepActiveItem*/) {}
};

class ICustomizeDropTarget
{
public:
    virtual ~ICustomizeDropTarget() = default;
    // Answers 0 (refuse), 1 (copy) or 2 (move).
    virtual int OnCustomizeTargetEnter(const CmdDragData& data, CPoint point, DWORD dwKeyState)
    {
        return OnCustomizeTargetOver(data, point, dwKeyState);
    }
    virtual int OnCustomizeTargetOver(const CmdDragData& /*data*/, CPoint /*point*/, DWORD /*dwKeyState*/) { return 0; }
    virtual void OnCustomizeTargetLeave() {}
    // True when the target took the node.
    virtual bool OnCustomizeTargetDrop(const CmdDragData& /*data*/, CPoint /*point*/, DWORD /*dwDropEffect*/)
    {
        return false;
    }
};
