// The report grid's companion windows, context menu, commands, saved state
// and row painting: neutral answers until they are built. No companion
// window is made, no menu is tracked, nothing is saved or loaded, and rows
// are painted as the tree grid paints them.
#include "toolkit/grid/report/report_grid_wnd.h"

void CExtReportGridWnd::PlaceColumnChooser() {}

CWnd* CExtReportGridWnd::CreateColumnChooser()
{
    return nullptr;
}

CWnd* CExtReportGridWnd::CreateCategoryComboBox()
{
    return nullptr;
}

void CExtReportGridWnd::OnCategoryAdded(LPCTSTR) {}

void CExtReportGridWnd::OnCategoryRemoved(LPCTSTR) {}

void CExtReportGridWnd::RefillColumnChooser(LPCTSTR) {}

// Until the window's own source defines it again.
CExtReportGridDataProvider& CExtReportGridWnd::GetReportProvider()
{
    return static_cast<CExtReportGridDataProvider&>(OnGridQueryDataProvider());
}
