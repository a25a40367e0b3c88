// What the property store asks of a property grid, and the two cells that
// draw a property grid's rows.
//
// A property grid is a tree grid window showing a store, one row an item,
// the item's value in column 1. The window implements
// CExtPropertyGridWndServices, the control holding such windows
// CExtPropertyGridCtrlServices; the store's row, window and control
// synchronisation and CExtPropertyGridCellArea find them with dynamic_cast
// and use nothing else of them.
//
// CExtPropertyGridCellArea (a compact text cell, checked by default) draws
// category rows with the category brush, a bold font for categories (and,
// with option 0x08, for values that differ from their default), indents
// values inside compound values by 18 pixels a level, and turns a click on
// its check or radio part into the grid's expand toggle.
// CExtPropertyGridCellCompound is the text cell of compound values.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_text.h"

#include <vector>

class CExtPropertyItem;
class CExtTreeGridWnd;
class CExtTreeGridCellNode;

class CExtPropertyGridWndServices
{
public:
    enum : DWORD
    {
        // Category texts keep the cell's own colour (not colour 21).
        OPTION_CATEGORY_PLAIN_COLOR = 0x04,
        // Values that differ from their default are shown bold.
        OPTION_BOLD_CHANGED_VALUES = 0x08,
    };
    enum : int
    {
        BRUSH_CATEGORY = 0,
        BRUSH_STRIP = 1,
        COLOR_CATEGORY_TEXT = 21,
    };

    virtual ~CExtPropertyGridWndServices() = default;
    // The item a node's row shows, or null.
    virtual CExtPropertyItem* PropertyItemOfNode(CExtTreeGridCellNode* pNode) = 0;
    // The node of the row showing an item, or null.
    virtual CExtTreeGridCellNode* PropertyNodeOfItem(CExtPropertyItem* pItem) = 0;
    // The row's cell in column 1, or null.
    virtual CExtGridCell* PropertyValueCellOfNode(CExtTreeGridCellNode* pNode) = 0;
    virtual bool IsPropertyNodeExpanded(CExtTreeGridCellNode* pNode) = 0;
    // Expands or collapses a row; with bHoldNotifications the window's own
    // reaction to expanding (item updates) is held back meanwhile.
    virtual void ExpandPropertyNode(CExtTreeGridCellNode* pNode, bool bExpand, bool bHoldNotifications) = 0;
    // The item's row is brought up to date; the answer is the row sync's.
    virtual int OnPropertyItemUpdate(CExtPropertyItem* pItem, LPARAM lParam) = 0;
    // The user toggled a row's expand check; bExpand is the new state.
    virtual bool OnPropertyExpandToggle(bool bExpand, CExtTreeGridCellNode* pNode) = 0;
    // A brush (BRUSH_*), or null for theme colour 1000.
    virtual HBRUSH GetPropertyGridBrush(int nIndex) = 0;
    virtual COLORREF GetPropertyGridColor(int nIndex) = 0;
    virtual DWORD GetPropertyGridOptions() = 0;
};

class CExtPropertyGridCtrlServices
{
public:
    virtual ~CExtPropertyGridCtrlServices() = default;
    virtual void GetPropertyGridWindows(std::vector<CExtTreeGridWnd*>& windows) = 0;
};

class CExtPropertyGridCellCompound : public CExtGridCellString
{
    DECLARE_SERIAL(CExtPropertyGridCellCompound)
public:
    explicit CExtPropertyGridCellCompound(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};

class CExtPropertyGridCellArea : public CExtGridCellStringDM
{
    DECLARE_SERIAL(CExtPropertyGridCellArea)
public:
    explicit CExtPropertyGridCellArea(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Assign(const CExtGridCell& other) override;
    // The texts (case-insensitive while the case flag is set, else
    // case-sensitive), equal texts by the base comparison.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // The case flag: texts compared without regard to letter case (off by
    // default; the archive does not carry it, Assign and so every clone and
    // copy of an area cell does).
    bool IsCompareIgnoreCase() const { return m_bCompareIgnoreCase; }
    void SetCompareIgnoreCase(bool bIgnoreCase) { m_bCompareIgnoreCase = bIgnoreCase; }
    bool PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    HFONT OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                      INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                      DWORD dwStateFlags = 0) const override;
    void GetTextMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                        const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                        DWORD dwHelperPaintFlags) const override;
    COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    void HitTestParts(CExtGridWnd* pGrid, CExtGridHitTestInfo& htInfo) const override;
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;

    // The item a row of a property grid shows (null outside one), and the
    // grid's services (null for another window).
    static CExtPropertyItem* ItemOfRow(CExtGridWnd* pGrid, LONG nRowNo, CExtTreeGridCellNode** ppNode = nullptr);
    static CExtPropertyGridWndServices* ServicesOf(CExtGridWnd* pGrid);

private:
    bool m_bCompareIgnoreCase = false;
};

// The number of the registered message
// "CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl" (0 when the registration
// failed); kept here until the property grid control that sends it exists.
extern UINT g_nMsgInitPropertyGridCtrl;
