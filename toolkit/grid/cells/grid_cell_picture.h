// The picture cells: CExtGridCellPictureBase (a drawing mode; no picture of
// its own), CExtGridCellPicture (its own picture, which tells the cell of
// every change) and CExtGridCellPictureRef (a picture owned elsewhere, never
// freed by the cell). A picture cell is never undefined and is not edited
// in place.
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtGridCellPictureBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellPictureBase)
public:
    // Drawing modes.
    enum : INT
    {
        DRAW_NATURAL = 0, // natural size, aligned by the text alignment bits (top by default)
        DRAW_TILE = 1,
        DRAW_STRETCH = 2,
        DRAW_FIT = 3,  // inside the rectangle at its top-left, proportions kept
        DRAW_FILL = 4, // filling the rectangle, proportions kept, centred
    };

    // No in-place editing.
    explicit CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider = nullptr);

    // The lower layers' record, the drawing mode, then 1 and the picture's
    // record when the cell owns a non-empty picture, else 0. A cell that
    // does not own its picture reads such a record and drops it.
    void Serialize(CArchive& ar) override;
    // From another picture cell, when this one owns its picture: the drawing
    // mode and a copy of the other's picture; from any other cell mode 0 and
    // the own picture emptied.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Against another picture cell: a cell with an image after one without,
    // two images by width² + height²; then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    bool IsUndefined() const override;
    // Draws the picture into the text rectangle by the drawing mode.
    void PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The picture's size in modes 0 and 1, else 0 x 0.
    CSize MeasureText(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                      INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                      const RECT& rcVisibleRange, DWORD dwAreaFlags) const override;
    // The picture's size plus 4 each way.
    CSize OnMeasureContent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const override;
    // VT_DISPATCH of an IPictureDisp owning a bitmap copy of the picture;
    // VT_EMPTY without a picture or when it cannot be made.
    void GetVariant(VARIANT& varValue) const override;
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;

    virtual bool IsPictureOwner() const;
    virtual CExtBitmap* GetPicture();
    const CExtBitmap* GetPicture() const { return const_cast<CExtGridCellPictureBase*>(this)->GetPicture(); }

    INT GetDrawingMode() const { return m_nDrawingMode; }
    void SetDrawingMode(INT nMode) { m_nDrawingMode = nMode; }

protected:
    // The drawing of PaintText into a DC (the print path repeats it in a
    // memory DC).
    void DrawPicture(CDC& dc, const RECT& rcText, const RECT& rcCellExtra, DWORD dwHelperPaintFlags) const;

private:
    INT m_nDrawingMode;
};

class CExtGridCellPicture : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPicture)
public:
    // The cell's own picture: every change of its content clears the cell's
    // undefined bit.
    class CExtBitmapInternal : public CExtBitmap
    {
    public:
        explicit CExtBitmapInternal(CExtGridCellPicture& cell) : m_cell(cell) {}
        void OnContentChanged() override;

    private:
        CExtGridCellPicture& m_cell;
    };

    explicit CExtGridCellPicture(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPicture() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Empties the picture, then the base (undefined).
    void ResetValue() override;
    // The base cell's measuring while the cell is empty.
    CSize MeasureText(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                      INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                      const RECT& rcVisibleRange, DWORD dwAreaFlags) const override;
    CSize OnMeasureContent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const override;
    bool IsPictureOwner() const override;
    CExtBitmap* GetPicture() override;
    using CExtGridCellPictureBase::GetPicture;

private:
    CExtBitmapInternal m_picture;
};

class CExtGridCellPictureRef : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPictureRef)
public:
    explicit CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider = nullptr, CExtBitmap* pPicture = nullptr);
    ~CExtGridCellPictureRef() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The base's part, then the other picture cell's picture referred to.
    void Assign(const CExtGridCell& other) override;
    CExtBitmap* GetPicture() override;
    using CExtGridCellPictureBase::GetPicture;
    // The picture referred to (null allowed).
    virtual void SetPicture(CExtBitmap* pPicture);

private:
    CExtBitmap* m_pPicture;
};
