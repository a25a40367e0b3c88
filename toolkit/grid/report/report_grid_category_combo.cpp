// The category combo box of the report grid's field chooser.
#include "toolkit/grid/report/report_grid_category_combo.h"

#include "toolkit/grid/report/report_grid_column_chooser.h"
#include "toolkit/grid/report/report_grid_wnd.h"

IMPLEMENT_DYNCREATE(CExtReportGridCategoryComboBox, CExtComboBoxBase)

namespace {

constexpr UINT kCategoryComboId = 257;
// The creation height of a combo box includes the dropped list, so this bounds how far the list
// opens; the closed field gets its height from the font.
constexpr int kCategoryDropDownHeight = 400;

} // namespace

CExtReportGridCategoryComboBox::CExtReportGridCategoryComboBox(CExtReportGridWnd* pOwner) : m_pOwner(pOwner) {}

bool CExtReportGridCategoryComboBox::CreateComboBox(CWnd* pParent, bool bVisible)
{
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return false;
    DWORD dwStyle =
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS;
    if (bVisible)
        dwStyle |= WS_VISIBLE;
    if (!Create(dwStyle, CRect(0, 0, 0, kCategoryDropDownHeight), pParent, kCategoryComboId))
        return false;
    SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    return true;
}

void CExtReportGridCategoryComboBox::RefillChooser()
{
    if (m_pOwner == nullptr || m_hWnd == nullptr)
        return;
    auto* pChooser = DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, m_pOwner->GetColumnChooser());
    if (pChooser == nullptr)
        return;
    const int nSel = GetCurSel();
    if (nSel < 0 || GetCount() == 0)
    {
        // Null empties the chooser. It differs from an empty string, which is passed on as a
        // category like any other.
        pChooser->ShowCategory(nullptr);
        return;
    }
    CString strCategory;
    GetLBText(nSel, strCategory);
    pChooser->ShowCategory(strCategory);
}

void CExtReportGridCategoryComboBox::OnCategoryAdded(LPCTSTR pszCategory)
{
    if (m_hWnd == nullptr)
        return;
    // The list is sorted, so the returned index is where the text landed and can be selected
    // directly.
    const int nIndex = AddString(pszCategory != nullptr ? pszCategory : "");
    if (nIndex < 0)
        return;
    EnableWindow(TRUE);
    SetCurSel(nIndex);
    // SetCurSel sends no notification to the parent, so the chooser has to be refilled here.
    RefillChooser();
}

void CExtReportGridCategoryComboBox::OnCategoryRemoved(LPCTSTR pszCategory)
{
    if (m_hWnd == nullptr)
        return;
    // The exact text (the platform's search takes no empty text and
    // ignores case).
    const CString strCategory = pszCategory != nullptr ? pszCategory : "";
    int nIndex = -1;
    for (int i = 0, n = GetCount(); i < n && nIndex < 0; ++i)
    {
        CString strItem;
        GetLBText(i, strItem);
        if (strItem == strCategory)
            nIndex = i;
    }
    if (nIndex < 0)
        return;
    DeleteString(static_cast<UINT>(nIndex));
    const int nCount = GetCount();
    if (nCount > 0)
    {
        // Selects the item that moved into the gap, or the last one when the gap was at the end:
        // removing index 2 of 3 leaves 2 items and selects index 1.
        SetCurSel(nIndex < nCount ? nIndex : nCount - 1);
        RefillChooser();
        return;
    }
    SetWindowText("");
    // Stays disabled until OnCategoryAdded enables it again.
    EnableWindow(FALSE);
}

void CExtReportGridCategoryComboBox::PostNcDestroy()
{
    CExtComboBoxBase::PostNcDestroy();
    // The object goes with its window, so it must come from new and must not be touched after the
    // window is destroyed.
    delete this;
}

BOOL CExtReportGridCategoryComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK)
    {
        const BOOL bResult = CExtComboBoxBase::OnChildNotify(message, wParam, lParam, pResult);
        RefillChooser();
        return bResult;
    }
    return CExtComboBoxBase::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtReportGridCategoryComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZEPARENT)
    {
        AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // A hidden combo box claims no room in the parent's layout.
        if (pLayout == nullptr || (GetStyle() & WS_VISIBLE) == 0)
            return 0;
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // Takes a strip over the full free width at the combo box's own height, then moves the
        // free top edge below it: with the top at 0 and a height of 21, the next window starts at
        // 21.
        CRect rc(pLayout->rect.left, pLayout->rect.top, pLayout->rect.right, pLayout->rect.top + rcWindow.Height());
        ::AfxRepositionWindow(pLayout, m_hWnd, &rc);
        pLayout->rect.top = rc.bottom;
        return 0;
    }
    return CExtComboBoxBase::WindowProc(message, wParam, lParam);
}
