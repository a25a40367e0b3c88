// The formula editor's function list: the popup, its rows and images, the
// hidden filter row, the border and the description tip.
#include "toolkit/formula/formula_inplace_list_box.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_ids.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/grid/sort_order.h"

// Builds a one-column popup grid of function and named-range rows and keeps the editor's tip in
// step with the focused row. CreateForEditor does the setup: window, filter cell, images, rows,
// then the sort. A row's cell carries its text, an image index and a raw pointer, and
// m_vecRowTexts keeps the texts for AnyRowPassesFilter. A focus or show change posts
// WM_UPDATE_DESCRIPTION_TIP, which WindowProc hands to UpdateDescriptionTip. The non-client
// handlers reserve and paint the border.
IMPLEMENT_DYNAMIC(CExtFormulaInplaceListBox, CExtGridWnd)

BEGIN_MESSAGE_MAP(CExtFormulaInplaceListBox, CExtGridWnd)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {

// A row image from a magenta-keyed bitmap resource; false when it is
// missing.
bool InsertFormulaListImage(CExtGridWnd& wndList, UINT nId)
{
    CExtBitmap bitmap;
    if (g_ResourceManager->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCE(nId)) == nullptr ||
        !bitmap.LoadBitmapResource(MAKEINTRESOURCE(nId)))
        return false;
    const HBITMAP hBitmap = bitmap.CreateHBITMAP();
    if (hBitmap == nullptr)
        return false;
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255));
    return wndList.InsertIcon(&icon) >= 0;
}

} // namespace

CExtFormulaInplaceListBox::CExtFormulaInplaceListBox()
{
    // A click neither activates the popup nor takes the editor's focus.
    m_nFocusOnClick = MA_NOACTIVATE;
}

CExtFormulaInplaceListBox::~CExtFormulaInplaceListBox() = default;

bool CExtFormulaInplaceListBox::CreateForEditor(CExtFormulaInplaceEdit* pEditor)
{
    if (pEditor == nullptr || pEditor->GetSafeHwnd() == nullptr)
        return false;
    m_pEditor = pEditor;
    const DWORD dwFormulaStyle = pEditor->GetFormulaGrid()->GetFormulaStyle();
    CWnd* pOwner = pEditor->GetTopLevelParent();
    if (pOwner == nullptr)
        pOwner = CWnd::GetDesktopWindow();
    // WS_VISIBLE is left out, so the list starts hidden and the size given here is only a starting
    // one.
    if (!Create(pOwner, CRect(0, 0, 100, 300), 0, 0, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
    {
        m_pEditor = nullptr;
        return false;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    ModifyItemWndStyle(0x2002008, 0, false);
    ModifyItemWndStyleEx(0xA2F00000, 0, false);
    ModifySecondStyle(0x1000, 0, false);
    // This outer row holds the filter cell, which is reached below and in AnyRowPassesFilter as
    // column 0, row 0 with the row type -1.
    SetTopOuterRowCount(1, false);
    SetIndexMapEntry(true, 0, 0);
    InsertColumns(GetInnerColumnCount(), 1, false);

    // The images must go in by the order of the IMAGE_ values, because the rows refer to them by
    // index.
    InsertFormulaListImage(*this, IDB_EXT_FORMULA_LIST_FUNCTION);
    InsertFormulaListImage(*this, IDB_EXT_FORMULA_LIST_NAME);

    if (CExtGridCellHeaderFilter* pFilter =
            DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter))))
        pFilter->SetExtentPercent(1.0);

    CExtFormulaDataManager* pDataManager = pEditor->GetDataManager();
    CExtFormulaFunctionSet* pSet = pDataManager->GetFunctionSet();
    const bool bFunctions = (dwFormulaStyle & CExtFormulaGridWnd::FGS_LIST_FUNCTIONS) != 0 && pSet != nullptr;
    const bool bNames = (dwFormulaStyle & CExtFormulaGridWnd::FGS_LIST_NAMES) != 0;
    // The count and the walk below pass the same -1, so that both cover the same set of functions.
    const int nFunctions = bFunctions ? pSet->GetCount(-1) : 0;
    const int nNames = bNames ? int(pDataManager->GetNamedRangeCount()) : 0;
    // All rows are made at once, before any cell is fetched. With 300 functions and 2 names, the
    // functions fill rows 0 to 299 and the names rows 300 and 301.
    if (nFunctions + nNames > 0)
        InsertRows(0, nFunctions + nNames, false);
    int nRow = 0;
    m_vecRowTexts.clear();
    const auto fnRow = [&](LPCSTR pszName, LPARAM lParam, INT nImage) {
        CExtGridCell* pCell = GetCell(0, nRow++, 0, 0, RUNTIME_CLASS(CExtGridCellString));
        if (pCell == nullptr)
            return;
        pCell->SetTextWithContext(pszName, false, nullptr);
        // The text is read back from the cell, so the filter test in AnyRowPassesFilter sees what
        // the cell holds and not the raw name.
        CString strText;
        pCell->GetText(strText);
        m_vecRowTexts.push_back(strText);
        // The cell keeps a bare pointer whose type only the image index tells: a function for
        // IMAGE_FUNCTION, a range set for IMAGE_NAMED_RANGE. The function must outlive its row,
        // since UpdateDescriptionTip reads through the pointer.
        pCell->SetUserData(lParam);
        pCell->SetIconIndex(nImage);
    };
    if (bFunctions)
    {
        for (POSITION pos = pSet->GetStartPosition(); pos != nullptr;)
        {
            CExtFormulaFunction* pFunction = pSet->GetNext(pos, -1);
            // The bound keeps functions out of the rows counted for the names.
            if (pFunction != nullptr && nRow < nFunctions)
                fnRow(pFunction->GetName(), reinterpret_cast<LPARAM>(pFunction), IMAGE_FUNCTION);
        }
    }
    if (bNames)
    {
        for (POSITION pos = pDataManager->GetFirstNamedRangePosition(); pos != nullptr;)
        {
            CString strName;
            CExtGridRangeSet* pRanges = pDataManager->GetNextNamedRange(pos, strName);
            fnRow(strName, reinterpret_cast<LPARAM>(pRanges), IMAGE_NAMED_RANGE);
        }
    }
    UpdateScrollBars();
    // Sorting comes last because the rows above are filled by index. m_vecRowTexts stays in the
    // order of filling, so its indexes do not match the sorted rows.
    CExtGridDataSortOrder order;
    order.Add(0, true);
    SortOrderSet(false, order, false, false, false);
    RefreshContent();
    return true;
}

void CExtFormulaInplaceListBox::UpdateDescriptionTip()
{
    // This runs from a posted message, so the editor's window may have gone since the post.
    if (m_hWnd == nullptr || m_pEditor == nullptr || m_pEditor->GetSafeHwnd() == nullptr)
        return;
    CExtFormulaInplaceTipWnd* pTip = m_pEditor->GetFunctionTip();
    if (pTip == nullptr)
        return;
    // A hidden list gives the tip back to the editor's signature.
    if (!IsWindowVisible())
    {
        m_pEditor->UpdateFunctionTip(false);
        return;
    }
    // The bold range belongs to the signature shown before. It is cleared ahead of SetText, which
    // formats with it and would otherwise embolden the same offsets in the description.
    pTip->m_nBoldBegin = pTip->m_nBoldEnd = 0;
    const CPoint ptFocus = GetFocusCell();
    CExtGridCell* pCell = ptFocus.y >= 0 ? GetCell(0, ptFocus.y, 0, 0, nullptr, false, false) : nullptr;
    // The image is tested before the cast, as the user data of a named range is not a function.
    if (pCell != nullptr && pCell->GetIconIndex() == IMAGE_FUNCTION)
    {
        const CExtFormulaFunction* pFunction = reinterpret_cast<const CExtFormulaFunction*>(pCell->GetUserData());
        const CString strDescription = pFunction != nullptr ? pFunction->GetDescription() : CString();
        if (!strDescription.IsEmpty())
        {
            // The same description already on show is left alone, so repeated posts do not make
            // the tip flicker.
            if (pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible() && pTip->GetText() == strDescription)
                return;
            pTip->Hide();
            pTip->SetText(strDescription);
            pTip->FormatTipText(nullptr);
            // Below the list and the editor together: right under a list
            // that hangs below the editor, under the editor when the list
            // went above it, so that the tip covers neither.
            CRect rcList, rcEditor;
            GetWindowRect(&rcList);
            m_pEditor->GetWindowRect(&rcEditor);
            // With the editor at y 100 to 120 and the list at 120 to 220, the union ends at 220;
            // with the list at 0 to 100 it ends at 120.
            rcList.UnionRect(&rcList, &rcEditor);
            if (pTip->ShowAtRect(this, rcList, true))
                return;
        }
    }
    // Reached without a focused row, on a named range, on a function without a description, or
    // when the tip could not be shown.
    pTip->Hide();
}

bool CExtFormulaInplaceListBox::AnyRowPassesFilter()
{
    // The filter cell's own test of a row's text, as filtering asks it.
    const CExtGridCellHeaderFilter* pFilter =
        DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, GetCell(0, 0, 0, -1, nullptr, false, false));
    // Without a filter cell nothing is filtered out, so a single row is enough.
    if (pFilter == nullptr)
        return !m_vecRowTexts.empty();
    for (const CString& strText : m_vecRowTexts)
        if (!pFilter->IsTextFilteredOut(strText))
            return true;
    return false;
}

bool CExtFormulaInplaceListBox::IsFocusWithin() const
{
    return true;
}

void CExtFormulaInplaceListBox::OnFocusChange(const CPoint& ptOld, const CPoint& ptNew)
{
    CExtGridWnd::OnFocusChange(ptOld, ptNew);
    // A move within the row leaves the description as it is. The update is posted, so it runs
    // after the grid has finished the focus change.
    if (ptOld.y != ptNew.y && m_hWnd != nullptr)
        PostMessage(WM_UPDATE_DESCRIPTION_TIP);
}

BOOL CExtFormulaInplaceListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CExtGridWnd::PreCreateWindow(cs))
        return FALSE;
    // The window creation adds WS_CHILD to every style.
    if ((cs.style & WS_POPUP) != 0)
    {
        // Win32 does not allow WS_CHILD together with WS_POPUP.
        cs.style &= ~WS_CHILD;
        cs.dwExStyle |= WS_EX_TOPMOST;
    }
    return TRUE;
}

LRESULT CExtFormulaInplaceListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
    // WM_SHOWWINDOW arrives before the window's visibility changes. A direct call would read the
    // old state from IsWindowVisible; the posted message reads the new one.
    if (message == WM_SHOWWINDOW && m_hWnd != nullptr)
        PostMessage(WM_UPDATE_DESCRIPTION_TIP);
    else if (message == WM_UPDATE_DESCRIPTION_TIP)
        UpdateDescriptionTip();
    return lResult;
}

void CExtFormulaInplaceListBox::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // The first rectangle is valid for both forms of the message, as a plain RECT lies at the same
    // address. It comes in as the window and goes out as the client area: 100 by 300 with borders
    // of 1 gives 98 by 298.
    RECT& rc = lpncsp->rgrc[0];
    rc.left += m_nBorderLeft;
    rc.top += m_nBorderTop;
    rc.right -= m_nBorderRight;
    rc.bottom -= m_nBorderBottom;
    // A window smaller than its borders gets an empty client area, not an inverted one: from 0 to
    // 1 with borders of 1, left becomes 1 and right 0, so right is set back to 1.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

void CExtFormulaInplaceListBox::OnNcPaint()
{
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A window DC has its origin at the window's corner, so both rectangles move from screen to
    // window coordinates. The client goes first, because moving rcWindow sets the corner it needs
    // to zero. For a window at (200, 100), a client corner at (201, 101) becomes (1, 1).
    rcClient.OffsetRect(-rcWindow.TopLeft());
    rcWindow.OffsetRect(-rcWindow.TopLeft());
    CWindowDC dcWindow(this);
    // With the client area clipped out, the fill of the whole window reaches only the border and
    // leaves the rows untouched.
    dcWindow.ExcludeClipRect(&rcClient);
    {
        CExtMemoryDC dc(&dcWindow, &rcWindow);
        dc.FillSolidRect(&rcWindow, m_clrBorder);
    }
}

LRESULT CExtFormulaInplaceListBox::OnNcHitTest(CPoint)
{
    // The border counts as client area too, so the mouse there gives client messages and cannot
    // size or move the popup.
    return HTCLIENT;
}
