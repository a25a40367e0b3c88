/*
 * Offers preset texts in a combo box that also takes typed text, with a check box that ties the
 * text to the selected lot. The caller sets m_lotSelected before DoModal; it decides the box's
 * first state and whether the box is enabled.
 */
#include "client/dlg_message.h"

#include "client/command_dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgMessage, CExtResizableDialog)

namespace {
// A preset added here must fit in kMaxText, or the length check refuses it on OK.
const char* const kPresetTexts[] = {
    "ALGUMA OFERTA NO LOTE ?",           "MAIS ALGUMA OFERTA ?",
    "LANCES REJEITADOS, MAIS OFERTAS ?", "LANCE ACEITO, MAIS ALGUMA OFERTA ?",
    "10 SEG. P/ FECHAMENTO DO LOTE !",   "10 SEG. P/ FECHAMENTO DOS LOTES !",
    "10 SEG. P/ RETIRAR O LOTE !",       "10 SEG. P/ RETIRAR OS LOTES !",
    "FAVOR AGILIZAR LANCES !",           "FIM DE TRAMVO. OBRIGADO !",
};
}

CDlgMessage::CDlgMessage(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD, pParent) {}

void CDlgMessage::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESSAGE_TEXT, m_combo);
    DDX_Control(pDX, IDC_MESSAGE_TIE_TO_LOT, m_tieCheck);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_CBString(pDX, IDC_MESSAGE_TEXT, m_text);
    DDV_MaxChars(pDX, m_text, kMaxText);
    DDX_Check(pDX, IDC_MESSAGE_TIE_TO_LOT, m_tieToLot);
    // Without a selected lot there is nothing to tie the text to.
    if (pDX->m_bSaveAndValidate && !m_lotSelected)
        m_tieToLot = 0;
}

BOOL CDlgMessage::OnInitDialog()
{
    // Sent by control ID because m_combo is attached only by the exchange in the base
    // OnInitDialog.
    for (const char* text : kPresetTexts)
        ::SendDlgItemMessageA(m_hWnd, IDC_MESSAGE_TEXT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Set before the base call, whose exchange shows it in the check box.
    m_tieToLot = m_lotSelected ? 1 : 0;
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogMessage-Position", false);
    m_tieCheck.EnableWindow(m_lotSelected);
    m_combo.LimitText(kMaxText);
    return TRUE;
}
