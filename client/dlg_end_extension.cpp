/*
 * Lets the user pick one of two outcomes, opening on the deal, and leaves the pick in m_choice for
 * GetDealByte.
 */
#include "client/dlg_end_extension.h"

#include "client/command_dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgEndProrogation, CExtResizableDialog)

CDlgEndProrogation::CDlgEndProrogation(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD, pParent) {}

void CDlgEndProrogation::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROROGATION_GROUP, m_group);
    DDX_Control(pDX, IDC_PROROGATION_DEAL, m_dealRadio);
    DDX_Control(pDX, IDC_PROROGATION_NO_DEAL, m_noDealRadio);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    // Names the group's first button; m_choice counts from it, so the buttons' order must match
    // the enum.
    DDX_Radio(pDX, IDC_PROROGATION_DEAL, m_choice);
}
