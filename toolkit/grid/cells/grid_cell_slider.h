// The slider cells on the variant cell: CExtGridCellSlider (an integer
// edited in a track-bar editor) and CExtGridCellInplaceSlider (a
// scroll-bar-like slider painted in the cell and clicked, dragged and keyed
// in place, its position a VT_UI4 value).
#pragma once

#include "toolkit/grid/cells/grid_cell_variant.h"

class CExtGridCellSlider : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellSlider)
public:
    // VT_I4 0, line size 1, page size 20, range 0..100.
    explicit CExtGridCellSlider(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then line size, page size, minimum and maximum.
    void Serialize(CArchive& ar) override;
    // From another slider cell its four numbers, else the defaults.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // No editor for an invisible, read-only or not editable cell; the grid's
    // editor first, else the track-bar editor.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // Storing makes the value VT_I4 of the edited integer; the grid's
    // HookIntegerEdited is told either way.
    void ApplyEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                            LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                            const RECT& rcEditor, INT nValue, bool bSave) override;

    INT GetLineSize() const { return m_nLineSize; }
    void SetLineSize(INT n) { m_nLineSize = n; }
    INT GetPageSize() const { return m_nPageSize; }
    void SetPageSize(INT n) { m_nPageSize = n; }
    INT GetRangeMin() const { return m_nRangeMin; }
    INT GetRangeMax() const { return m_nRangeMax; }
    void SetRange(INT nMin, INT nMax)
    {
        m_nRangeMin = nMin;
        m_nRangeMax = nMax;
    }

private:
    INT m_nLineSize;
    INT m_nPageSize;
    INT m_nRangeMin;
    INT m_nRangeMax;
};

class CExtGridCellInplaceSlider : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellInplaceSlider)
public:
    // The parts of CalcSliderLayout.
    enum ESliderPart
    {
        kPartText = 0,
        kPartSlider = 1,
        kPartTrack = 2,
        kPartPageBefore = 3,
        kPartPageAfter = 4,
        kPartArrowFirst = 5,
        kPartArrowSecond = 6,
        kPartThumb = 7,
        kPartCount = 8,
    };
    // The tracking timer on the grid window and its period.
    static constexpr UINT_PTR kTrackTimerId = 401;
    static constexpr UINT kTrackTimerPeriod = 50;

    // EGCSEX_TEXT_AS_MEASURED, VT_UI4 0, every number 0.
    explicit CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then the display text and the six numbers.
    void Serialize(CArchive& ar) override;
    // From another in-place slider its text and numbers, else empty and 0.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The variant reset, the text emptied and the numbers zeroed.
    void ResetValue() override;
    // Stores the display text; the position stays.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // The display text (GetText shows it, not the position).
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // Empty for an invisible, empty or undefined cell, else the position.
    void GetTextForEditing(CString& strText) const override;
    // Never an editor: the slider is used in place.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // Storing reads an unsigned decimal (the all-ones value changes nothing)
    // held to the total range; then the grid's HookTextEdited.
    void ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcEditor, LPCTSTR pszText, bool bSave) override;
    // The grid's hooks first; one step within 0 and the scroll extent.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // 2 on every side.
    void GetContentMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const override;
    // The slider's parts 1 to 7 through PaintSliderPart.
    bool PaintContent(const RECT& rcCellContent, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                      const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // A left press on a page area, an arrow or the thumb tracks it in a
    // local loop (one slider at a time).
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;
    // Alt with Page Up/Down, Home, End and the arrows moves the position.
    bool OnCellSysKey(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ---- own operations, in slot order -------------------------------------------
    virtual ULONG GetScrollTotalRange() const;
    // Lowers the position to the new range first; answers the old range.
    virtual ULONG SetScrollTotalRange(ULONG nTotalRange);
    // The VT_UI4 value, 0 for any other type.
    virtual ULONG GetScrollPos() const;
    virtual ULONG SetScrollPos(ULONG nPos);
    // Stores VT_UI4 (clearing the undefined bit) and, with a grid, reports
    // it through OnInplaceEditCommitted; answers the old position.
    virtual ULONG SetScrollPosEx(ULONG nPos, CExtGridWnd* pGrid, LONG nColNo = -1, LONG nRowNo = -1, INT nColType = 0,
                                 INT nRowType = 0);
    virtual ULONG GetScrollPageSize() const;
    virtual ULONG SetScrollPageSize(ULONG nPageSize);
    virtual INT GetButtonExtentH() const;
    virtual INT SetButtonExtentH(INT nExtent);
    virtual INT GetButtonExtentV() const;
    virtual INT SetButtonExtentV(INT nExtent);
    virtual INT GetSliderExtentH() const;
    virtual INT SetSliderExtentH(INT nExtent);
    virtual INT GetSliderExtentV() const;
    virtual INT SetSliderExtentV(INT nExtent);
    // The eight parts (ESliderPart) of a rectangle.
    virtual void CalcSliderLayout(const RECT& rcCell, RECT* pParts) const;
    // One part: bEnabled (not read-only), bActive (focused grid on a marked
    // cell, or the pressed part), bHighlighted (the pressed part under the
    // pointer, the thumb while dragged).
    virtual void PaintSliderPart(CDC& dc, CExtGridWnd* pGrid, INT nPart, const RECT& rcPart, bool bEnabled,
                                 bool bActive, bool bHighlighted) const;

    // 0 when the page is at least the total range; else the total range,
    // less the page with arrow buttons along the axis.
    ULONG GetScrollExtent() const;
    // The cell being tracked, null when none.
    static const CExtGridCellInplaceSlider* GetTrackedSlider() { return g_pTracked; }

private:
    // The position after a page or line step, held to 0 and the extent.
    ULONG SteppedPos(int nPart) const;

    CString m_strDisplayText;
    ULONG m_nTotalRange;
    ULONG m_nPageSize;
    INT m_nButtonExtentH;
    INT m_nButtonExtentV;
    INT m_nSliderExtentH;
    INT m_nSliderExtentV;

    static const CExtGridCellInplaceSlider* g_pTracked;
    static INT g_nPressedPart;
    static INT g_nHighlightedPart;
};
