// The report grid's texts and messages: each text is the string resource of
// its id, or its English text when the resource cannot be loaded. Messages
// are the toolkit's message box with the grid as owner, no caption and the
// information icon.
#include "toolkit/grid/report/report_grid_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/msg_box.h"

namespace {

// An empty string resource counts as missing, so the caller gets the fallback both when the load
// fails and when it yields no text.
CString ReportText(UINT nId, LPCTSTR pszFallback)
{
    CString str;
    if (!g_ResourceManager->LoadString(str, nId) || str.IsEmpty())
        str = pszFallback;
    return str;
}

// The owner handle is null while the grid has no window; SetSortOrder and ValidateSortOrder ask
// for messages only when there is one.
void ShowReportMessage(CExtReportGridWnd& wnd, const CString& strText)
{
    ExtMsgBox(wnd.GetSafeHwnd(), strText, nullptr, MB_ICONINFORMATION);
}

} // namespace

CString CExtReportGridWnd::GetSortByTipText(CExtReportGridColumn* pColumn)
{
    CString strText;
    // The loaded text serves as the format string, so a translated resource must keep exactly one
    // %s. A null column leaves the name empty.
    strText.Format(ReportText(IDS_EXT_REPORT_SORT_BY, _T("Sort by: %s")),
                   pColumn != nullptr ? static_cast<LPCTSTR>(pColumn->GetName()) : _T(""));
    return strText;
}

CString CExtReportGridWnd::GetChooserEmptyText()
{
    return ReportText(IDS_EXT_REPORT_CHOOSER_EMPTY, _T("(no fields available)"));
}

CString CExtReportGridWnd::GetChooserCaption()
{
    return ReportText(IDS_EXT_REPORT_CHOOSER_CAPTION, _T("Field Chooser"));
}

CString CExtReportGridWnd::GetGroupAreaEmptyText()
{
    return ReportText(IDS_EXT_REPORT_GROUP_AREA_EMPTY, _T("Drag a column header here to group by that content."));
}

CString CExtReportGridWnd::GetEmptyGridText()
{
    return ReportText(IDS_EXT_REPORT_GRID_EMPTY, _T("There are no items to show in this view."));
}

void CExtReportGridWnd::ShowCannotGroupSortMessage(const CExtReportGridSortOrder& order, INT nIndex, bool bGrouping)
{
    // GetAt gives null for an index outside the order; that case and a column without a name share
    // the wording that names no column.
    CExtReportGridColumn* pColumn = order.GetAt(nIndex);
    const CString strName = pColumn != nullptr ? pColumn->GetName() : CString();
    CString strText;
    if (strName.IsEmpty())
        strText = bGrouping ? ReportText(IDS_EXT_REPORT_CANNOT_GROUP, _T("You cannot group items by this column."))
                            : ReportText(IDS_EXT_REPORT_CANNOT_SORT, _T("You cannot sort items by this column."));
    else
        strText.Format(
            bGrouping ? ReportText(IDS_EXT_REPORT_CANNOT_GROUP_BY, _T("You cannot group items by the \"%s\" column."))
                      : ReportText(IDS_EXT_REPORT_CANNOT_SORT_BY, _T("You cannot sort items by the \"%s\" column.")),
            static_cast<LPCTSTR>(strName));
    ShowReportMessage(*this, strText);
}

void CExtReportGridWnd::ShowMaxGroupCountMessage()
{
    CString strText;
    // The format takes one %d, filled with the limit in force: with a limit of 3 the English text
    // reads "You cannot group items by more than 3 fields."
    strText.Format(ReportText(IDS_EXT_REPORT_MAX_GROUPS, _T("You cannot group items by more than %d fields.")),
                   GetMaxGroupCount());
    ShowReportMessage(*this, strText);
}
