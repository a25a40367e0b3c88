// CExtGIE<Base>: what every in-place editor of a grid cell is made of. It
// wraps a control class (the themed edit and its masked, number, currency
// and hot-key kinds, the date-time, duration and coordinate windows, the
// slider, the IP address control) and keeps the editing context it was
// opened with: the grid, the cell, the cell's numbers and area types, the
// three rectangles and the cell edited before. It hands the messages that
// the thread pre-translates for it to the cell first, paints its margins and
// frame, and deletes itself when its window goes.
#pragma once

#include "toolkit/frame/edit.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_wnd.h"

#include <type_traits>

template <class Base>
class CExtGIE : public Base
{
public:
    // The flag byte and the state byte.
    enum : BYTE
    {
        GIE_ENDING = 0x01,
    };
    enum : BYTE
    {
        GIE_FRAMED = 0x01,
        GIE_CREATING = 0x02,
    };

    // A null parent, or the grid's own window, means the grid itself: the
    // editor then has margins 3, 2, 2, 2 and lies one pixel over the
    // editor rectangle on every side.
    CExtGIE(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
            const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1)
        : m_hWndParent(hWndParent), m_pWndGrid(&wndGrid), m_pCell(&cell), m_nVisibleColNo(nVisibleColNo),
          m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo), m_nColType(nColType),
          m_nRowType(nRowType), m_nLastEditedColNo(nLastEditedColNo), m_nLastEditedRowNo(nLastEditedRowNo),
          m_rcCellExtra(rcCellExtra), m_rcCell(rcCell), m_rcEditor(rcEditor)
    {
        if (m_hWndParent == nullptr || m_hWndParent == wndGrid.GetSafeHwnd())
        {
            ::SetRect(&m_rcNcMargins, 3, 2, 2, 2);
            ::InflateRect(&m_rcEditor, 1, 1);
        }
        m_rcNcMargins.left = m_rcNcMargins.left < 0 ? 0 : m_rcNcMargins.left;
        m_rcNcMargins.top = m_rcNcMargins.top < 0 ? 0 : m_rcNcMargins.top;
        m_rcNcMargins.right = m_rcNcMargins.right < 0 ? 0 : m_rcNcMargins.right;
        m_rcNcMargins.bottom = m_rcNcMargins.bottom < 0 ? 0 : m_rcNcMargins.bottom;
        m_rcEditorInitial = m_rcEditor;
        if ((cell.GetStyleEx() & EGCSEX_EDITOR_NO_FRAME) == 0)
            m_nStateFlags |= GIE_FRAMED;
    }
    ~CExtGIE() override
    {
        if (m_hFont != nullptr)
            ::DeleteObject(m_hFont);
    }

    // The colour of the margins; COLORREF(-1) for the grid's window colour.
    virtual COLORREF QueryEditorBkColor() const = 0;

    bool IsEnding() const { return (m_nEndFlags & GIE_ENDING) != 0; }
    bool IsFramed() const { return (m_nStateFlags & GIE_FRAMED) != 0; }
    bool IsCreating() const { return (m_nStateFlags & GIE_CREATING) != 0; }
    void SetCreating(bool bCreating)
    {
        m_nStateFlags = static_cast<BYTE>(bCreating ? (m_nStateFlags | GIE_CREATING) : (m_nStateFlags & ~GIE_CREATING));
    }
    // Sets the ending bit; false when it was set already (the end runs once).
    bool BeginEnding()
    {
        if (IsEnding())
            return false;
        m_nEndFlags |= GIE_ENDING;
        return true;
    }

    // Unless ending, the cell sees the message first (true: neither
    // translated nor dispatched); while ending, nothing.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (IsEnding())
            return FALSE;
        if (m_pCell->OnEditorMessage(*pMsg, this->m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo,
                                     m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor))
            return TRUE;
        return Base::PreTranslateMessage(pMsg);
    }

    HWND m_hWndParent;
    CExtGridWnd* m_pWndGrid;
    CExtGridCell* m_pCell;
    LONG m_nVisibleColNo;
    LONG m_nVisibleRowNo;
    LONG m_nColNo;
    LONG m_nRowNo;
    INT m_nColType;
    INT m_nRowType;
    BYTE m_nEndFlags = 0;
    LONG m_nLastEditedColNo;
    LONG m_nLastEditedRowNo;
    RECT m_rcCellExtra;
    RECT m_rcCell;
    RECT m_rcEditor;
    RECT m_rcEditorInitial;
    RECT m_rcNcMargins{0, 0, 0, 0};
    // The editor's own font (made by CreateEditor; deleted with the object).
    HFONT m_hFont = nullptr;
    BYTE m_nStateFlags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_NCCALCSIZE:
        {
            RECT& rc = *reinterpret_cast<RECT*>(lParam);
            rc.left += m_rcNcMargins.left;
            rc.top += m_rcNcMargins.top;
            rc.right -= m_rcNcMargins.right;
            rc.bottom -= m_rcNcMargins.bottom;
            if (rc.right < rc.left)
                rc.right = rc.left;
            if (rc.bottom < rc.top)
                rc.bottom = rc.top;
            return 0;
        }
        case WM_NCPAINT:
            PaintMargins();
            return 0;
        case WM_CONTEXTMENU:
            if constexpr (!std::is_base_of_v<CExtEditBase, Base>)
                return this->DefWindowProc(message, wParam, lParam);
            break;
        default:
            break;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        Base::PostNcDestroy();
        delete this;
    }

    // The margin band in the margin colour, with the frame in the grid's
    // colour 21 when framed.
    void PaintMargins()
    {
        const HWND hWnd = this->m_hWnd;
        RECT rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        if (::EqualRect(&rcWnd, &rcClient))
            return;
        ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
        const HDC hDC = ::GetWindowDC(hWnd);
        if (hDC == nullptr)
            return;
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        COLORREF clrBack = QueryEditorBkColor();
        if (clrBack == COLORREF(-1))
            clrBack = CellGridColor(m_pWndGrid, COLOR_WINDOW);
        const HBRUSH hBrushBack = ::CreateSolidBrush(clrBack);
        ::FillRect(hDC, &rcWnd, hBrushBack);
        ::DeleteObject(hBrushBack);
        if (IsFramed())
        {
            const HBRUSH hBrushFrame = ::CreateSolidBrush(CellGridColor(m_pWndGrid, COLOR_3DDKSHADOW));
            ::FrameRect(hDC, &rcWnd, hBrushFrame);
            ::DeleteObject(hBrushFrame);
        }
        ::ReleaseDC(hWnd, hDC);
    }
};

// The editor of the class EDITOR for a cell, its window created; null when
// the creation failed (a failed creation has deleted the editor) or threw.
template <class EDITOR, class CELL>
HWND CreateCellInplaceEditor(CELL& cell, CWnd* pWndParent, CExtGridWnd& wndGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                             LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                             const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    try
    {
        auto* pEditor = new EDITOR(pWndParent != nullptr ? pWndParent->GetSafeHwnd() : nullptr, wndGrid, cell,
                                   nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                   rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
        if (!pEditor->CreateEditor())
            return nullptr;
        return pEditor->GetSafeHwnd();
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (...)
    {}
    return nullptr;
}

// A cell's own editor after the grid's hook: the window the hook makes, else
// CreateCellInplaceEditor's.
template <class EDITOR, class CELL>
HWND BeginCellInplaceEditor(CELL& cell, CWnd* pWndParent, CExtGridWnd& wndGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                            const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    if (HWND hWndHooked = wndGrid.HookCreateInplaceEditor(pWndParent, cell, nVisibleColNo, nVisibleRowNo, nColNo,
                                                          nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor,
                                                          nLastEditedColNo, nLastEditedRowNo))
        return hWndHooked;
    return CreateCellInplaceEditor<EDITOR>(cell, pWndParent, wndGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo,
                                           nLastEditedRowNo);
}
