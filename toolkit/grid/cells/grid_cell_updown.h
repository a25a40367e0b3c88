// The up-down cells: number cells with spin buttons stepping their value by
// the variant cell's rules (CExtGridCellUpDown), and three kinds of them:
// one colour channel 0-255 with a swatch and a list of channel values
// (CExtGridCellUpDownColorPart), a font weight 1-900 with a list of the
// named weights (CExtGridCellUpDownFontWeight), and one rectangle
// coordinate with an icon showing its edge (CExtGridCellUpDownRectPart).
#pragma once

#include "toolkit/grid/cells/grid_cell_number.h"

class CExtGridCellUpDown : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellUpDown)
public:
    // Spin buttons, the text aligned right.
    explicit CExtGridCellUpDown(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};

class CExtGridCellUpDownColorPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownColorPart)
public:
    enum : int
    {
        PART_NONE = 0,
        PART_RED = 1,
        PART_GREEN = 2,
        PART_BLUE = 3,
    };

    // A drop-down button too; the value VT_I4 0.
    explicit CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider = nullptr);
    // The number record, then the swatch size (two 32-bit values) and the
    // part (one byte).
    void Serialize(CArchive& ar) override;
    // From another colour-part cell its part and swatch size; else none and
    // 8 by 8.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The grid's hook first; else the steps only within 0-255.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    // The number cell's answer, and the text's value within 0-255
    // (E_INVALIDARG outside).
    HRESULT ParseText(LPCTSTR pszText) const override;
    // The swatch size for a red, green or blue part, else none.
    CSize GetIconSize() const override;
    // The channel's colour framed black, or a crossed box while the cell is
    // hidden, empty or undefined.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    // The list of GetDropDownValues with the cell's value selected; its
    // items drawn and measured with a swatch.
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    // ---- own operations, in slot order -------------------------------------------
    // 0, 32, 64 ... 224, 255.
    virtual void GetDropDownValues(CArray<int, int>& arrValues) const;

    int GetColorPart() const { return m_nPart; }
    void SetColorPart(int nPart) { m_nPart = nPart; }
    CSize GetSwatchSize() const { return CSize(m_nSwatchWidth, m_nSwatchHeight); }
    void SetSwatchSize(int nWidth, int nHeight)
    {
        m_nSwatchWidth = nWidth;
        m_nSwatchHeight = nHeight;
    }
    // The colour of a channel value for the cell's part (black for none).
    COLORREF ChannelColor(int nValue) const;

private:
    int m_nPart;
    int m_nSwatchWidth;
    int m_nSwatchHeight;
};

class CExtGridCellUpDownFontWeight : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownFontWeight)
public:
    // A drop-down button too; the value VT_I4 400.
    explicit CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The grid's hook first; else the steps only within 1-900.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    // The number cell's answer, and the text's value within 1-900.
    HRESULT ParseText(LPCTSTR pszText) const override;
    // The nine named weights, the cell's one selected.
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    // The chosen item's weight stored (unless it is what the cell shows)
    // and reported to the grid.
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;

    // ---- own operations, in slot order -------------------------------------------
    // "100 - Thin" ... "900 - Heavy" with their weights.
    virtual void GetDropDownWeights(CStringArray& arrTexts, CArray<int, int>& arrWeights) const;
};

class CExtGridCellUpDownRectPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownRectPart)
public:
    enum : int
    {
        PART_NONE = 0,
        PART_LEFT = 1,
        PART_TOP = 2,
        PART_RIGHT = 3,
        PART_BOTTOM = 4,
    };

    // The value VT_I4 0.
    explicit CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider = nullptr);
    // The number record, then the part (one byte).
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The shared 16 by 16 icon of the part's edge; none for no part (and so
    // no icon space).
    CExtCmdIcon* GetIcon() const override;

    int GetRectPart() const { return m_nPart; }
    void SetRectPart(int nPart) { m_nPart = nPart; }

private:
    int m_nPart;
};
