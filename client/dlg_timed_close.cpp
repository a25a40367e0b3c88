#include "client/dlg_timed_close.h"

#include "client/command_dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgAutocount, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgAutocount, CExtResizableDialog)
    ON_BN_CLICKED(IDC_AUTOCOUNT_REPEAT, &CDlgAutocount::OnRepeatCheck)
END_MESSAGE_MAP()

CDlgAutocount::CDlgAutocount(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD, pParent) {}

void CDlgAutocount::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AUTOCOUNT_REPEAT, m_repeatCheck);
    DDX_Control(pDX, IDC_AUTOCOUNT_GROUP, m_group);
    DDX_Control(pDX, IDC_AUTOCOUNT_SECONDS, m_secondsEdit);
    DDX_Control(pDX, IDC_AUTOCOUNT_SPIN, m_spin);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Check(pDX, IDC_AUTOCOUNT_REPEAT, m_repeat);
    // The seconds only matter while the hammer repeats; a field left
    // disabled is not checked against the range.
    // Read as an int: a byte's own range check came first and told "entre
    // 0 e 255" for 999, a range the field does not take; one message, the
    // field's range.
    if (!pDX->m_bSaveAndValidate || m_repeat)
    {
        int seconds = m_seconds;
        DDX_Text(pDX, IDC_AUTOCOUNT_SECONDS, seconds);
        DDV_MinMaxInt(pDX, seconds, kMinSeconds, kMaxSeconds);
        m_seconds = static_cast<BYTE>(seconds);
    }
}

BOOL CDlgAutocount::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogAutoCount-Position", false);
    m_spin.SetRange(kMinSeconds, kMaxSeconds);
    UpdateData(FALSE);
    OnRepeatCheck();
    return TRUE;
}

void CDlgAutocount::OnRepeatCheck()
{
    // Only the check box is read here: an out-of-range number typed before
    // unchecking must not stop the field from being disabled.
    m_repeat = IsDlgButtonChecked(IDC_AUTOCOUNT_REPEAT) == BST_CHECKED ? 1 : 0;
    m_secondsEdit.EnableWindow(m_repeat != 0);
    m_spin.EnableWindow(m_repeat != 0);
}
