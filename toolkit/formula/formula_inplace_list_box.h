// CExtFormulaInplaceListBox: the formula editor's function list. A
// one-column grid in a borderless top-most popup owned by the editor's
// top-level window: the built-in functions (image 0) and the sheet's named
// ranges (image 1), sorted by name, filtered by the word being typed through
// the hidden filter cell of its top outer row. It never takes the focus
// (MA_NOACTIVATE) yet paints as focused; while it is shown the editor's
// signature tip shows the description of its focused function.
#pragma once

#include "toolkit/grid/grid_wnd.h"

#include <vector>

class CExtFormulaInplaceEdit;

class CExtFormulaInplaceListBox : public CExtGridWnd
{
    DECLARE_DYNAMIC(CExtFormulaInplaceListBox)
public:
    // Posted to the list when its focused row changed or it was shown or
    // hidden: the description tip follows.
    static constexpr UINT WM_UPDATE_DESCRIPTION_TIP = WM_USER + 33;
    // The rows' images.
    enum : INT
    {
        IMAGE_FUNCTION = 0,
        IMAGE_NAMED_RANGE = 1,
    };

    CExtFormulaInplaceListBox();
    ~CExtFormulaInplaceListBox() override;

    // ---- own operations, in slot order --------------------------------------------
    // Creates the popup for the editor and fills it by the grid's formula
    // style (functions with 0x080, named ranges with 0x100); false when the
    // window cannot be made (the editor is forgotten then).
    virtual bool CreateForEditor(CExtFormulaInplaceEdit* pEditor);
    // Shows the description of the focused function in the editor's tip
    // while the list is visible; else hides the tip.
    virtual void UpdateDescriptionTip();
    // Whether a row of the list, shown or filtered out, passes the filter
    // row's conditions as they are set now (what filtering would show),
    // without filtering.
    bool AnyRowPassesFilter();

    // ---- overrides ----------------------------------------------------------------
    // The list paints as focused although the editor keeps the focus.
    bool IsFocusWithin() const override;
    void OnFocusChange(const CPoint& ptOld, const CPoint& ptNew) override;

    CExtFormulaInplaceEdit* m_pEditor = nullptr;
    int m_nBorderLeft = 1, m_nBorderTop = 1, m_nBorderRight = 1, m_nBorderBottom = 1;
    COLORREF m_clrBorder = RGB(0, 0, 0);
    int m_nMinRows = 1;
    int m_nMaxRows = 5;

private:
    // The rows' texts as made, whatever the filter shows.
    std::vector<CString> m_vecRowTexts;

protected:
    // A popup, never a child, and top-most.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()
};
