#include "client/dlg_min_variation.h"

#include <cmath>

#include "auction/client_seam.h"
#include "auction/number_format.h"
#include "client/command_dialog_ids.h"
#include "hedit/hedit.h"
#include "hedit/hedit_ddx.h"

IMPLEMENT_DYNAMIC(CDlgStep, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgStep, CExtResizableDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
const COLORREF kRed = RGB(255, 0, 0);
}

CDlgStep::CDlgStep(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD, pParent) {}

void CDlgStep::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CMD_IDENT_GROUP, m_identGroup);
    DDX_Control(pDX, IDC_STEP_PRICE_GROUP, m_priceGroup);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    // The read-only fields keep the system's sunken edge, as in the other
    // command dialogs.
    DDX_Text(pDX, IDC_CMD_TENDER, m_tenderNumber);
    DDX_Text(pDX, IDC_CMD_LOT, m_lotNumber);
    DDX_Text(pDX, IDC_CMD_ITEM, m_itemNumber);
    DDX_HEditDouble(pDX, IDC_STEP_OPENING_PRICE, m_openingPrice);
    DDX_HEditDouble(pDX, IDC_STEP_BEST_PRICE, m_bestPrice);
    DDX_HEditDouble(pDX, IDC_STEP_MIN_VARIATION, m_minimumVariation);
}

BOOL CDlgStep::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogStep-Position", false);
    // The formatted edit draws its text in its own colour rather than the
    // one a colour message leaves in the device context.
    for (int id : {IDC_STEP_BEST_PRICE, IDC_STEP_MIN_VARIATION})
        ::SendDlgItemMessage(m_hWnd, id, HEM_SETCOLOR, 0, kRed);
    return TRUE;
}

HBRUSH CDlgStep::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CExtNCW<CExtResizableDialog>::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != nullptr && pDC != nullptr)
    {
        const int id = pWnd->GetDlgCtrlID();
        if (id == IDC_STEP_BEST_PRICE || id == IDC_STEP_MIN_VARIATION)
            pDC->SetTextColor(kRed);
    }
    return brush;
}

BOOL CDlgStep::OnCommand(WPARAM wParam, LPARAM lParam)
{
    static const int kAmounts[] = {IDC_STEP_MIN_VARIATION};
    m_notice.OnDialogCommand(m_hWnd, wParam, lParam, kAmounts, 1);
    return CExtNCW<CExtResizableDialog>::OnCommand(wParam, lParam);
}

void CDlgStep::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A variation is a step between bids, never below 0: 0 removes it, and
    // a negative one went out and removed it as well.
    if (m_minimumVariation < 0.0)
    {
        AppMessageBoxEx(m_hWnd, "A variação mínima de lance não pode ser negativa.\r\nPara removê-la, digite 0.",
                        "Atenção", MB_ICONHAND);
        if (CWnd* field = GetDlgItem(IDC_STEP_MIN_VARIATION))
            field->SetFocus();
        return;
    }
    CString question;
    // In the program's own format, as the field shows it: a negative one
    // with the field's sign, "( -5,250 )" (the lists' bracketed form inside
    // the question's brackets read "( (5,250) )").
    const bool negative = m_minimumVariation < 0.0;
    question.Format("Confirma variação mínima de lance ?\r\n( %s%s )", negative ? "-" : "",
                    FormatDecimal(std::fabs(m_minimumVariation), 3).GetString());
    if (AppMessageBoxEx(m_hWnd, question, "CONFIRMAR", MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    EndDialog(IDOK);
}
