// CExtCustomizeCommandListBox: the Customize dialog's list of command-tree
// nodes. Each line stands for one node (m_arrNodes, index = line; a null
// node is the separator line). In an owner-drawn list the lines are
// measured and painted as popup-menu items over the theme's list
// background; with dragging on, a press on a line followed by a move of 3
// pixels drags the line's node onto the bars through the customization
// site.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/toolbar/customize/customize_site.h"

#include <vector>

class CExtCustomizeCommandListBox : public CListBox,
                                    public CExtCustomizeSite::ICustomizeDropSource,
                                    public CExtPmBridge,
                                    public ICustomizeCmdListBox
{
    DECLARE_DYNCREATE(CExtCustomizeCommandListBox)
public:
    CExtCustomizeCommandListBox();
    ~CExtCustomizeCommandListBox() override;

    // The name of the profile bound to the list's window when none is set.
    virtual void CaptureProfileName();
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Empties the lines and the node array; the item height goes back to 16.
    virtual void ResetContent();
    // The line of the node (nullptr: the separator) at the index (negative
    // or past the end: at the end); -1 for a node without a positive basic
    // id, without a command in the profile, or that refuses its text.
    virtual int InsertNodeLine(CExtCustomizeCmdTreeNode* pNode, int nIndex = -1);
    int AddNodeLine(CExtCustomizeCmdTreeNode* pNode) { return InsertNodeLine(pNode, -1); }
    // Empties the list and adds a line for each child of the category root
    // (none for null), redrawn once.
    void ShowCategory(CExtCustomizeCmdTreeNode* pCategoryRoot);
    // The node of a line; nullptr for a separator or an index out of range.
    CExtCustomizeCmdTreeNode* GetNodeAt(int nIndex) const;
    // The site that serves the list's window (nullptr: none).
    CExtCustomizeSite* GetCustomizeSite() const;

    // ---- ICustomizeCmdListBox ------------------------------------------------
    LPCTSTR GetCmdProfileName() override;
    int InsertCmdNodeLine(CExtCustomizeCmdTreeNode* pNode, int nIndex) override
    {
        return InsertNodeLine(pNode, nIndex);
    }

    // ---- CExtPmBridge ----------------------------------------------------------
    HWND GetBridgedHwnd() override { return m_hWnd; }

    bool m_bDragEnabled : 1;
    // Highlight the selected line (else the line with the focus).
    bool m_bHighlightSelected : 1;
    CString m_sProfileName;
    int m_nIconWidth;
    int m_nIconHeight;
    std::vector<CExtCustomizeCmdTreeNode*> m_arrNodes;
    int m_nIconAreaWidth;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The press that may become a drag: set while the mouse is captured.
    bool m_bPressed;
    CPoint m_ptPress;
};
