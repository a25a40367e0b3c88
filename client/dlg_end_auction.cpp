/*
 * Asks whether a tender ends now or continues the next day, and whether names are published,
 * starting from defaults drawn from the number of remaining lots. The caller sets the tender text
 * and that number before DoModal, since OnInitDialog and OnConfirm both depend on them. The radio
 * handlers read the controls into the members, change the members and write them back, so that the
 * choice and the check box move together.
 */
#include "client/dlg_end_auction.h"

#include "auction/client_seam.h"
#include "client/command_dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgFinish, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgFinish, CExtResizableDialog)
    ON_BN_CLICKED(IDC_FINISH_END, &CDlgFinish::OnEndAuction)
    ON_BN_CLICKED(IDC_FINISH_CONTINUE, &CDlgFinish::OnContinueTomorrow)
    ON_BN_CLICKED(IDOK, &CDlgFinish::OnConfirm)
END_MESSAGE_MAP()

CDlgFinish::CDlgFinish(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD, pParent) {}

void CDlgFinish::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CMD_IDENT_GROUP, m_identGroup);
    DDX_Control(pDX, IDC_FINISH_MODE_GROUP, m_modeGroup);
    DDX_Control(pDX, IDC_CMD_TENDER, m_tenderEdit);
    DDX_Control(pDX, IDC_FINISH_REMAINING, m_remainingEdit);
    DDX_Control(pDX, IDC_FINISH_END, m_endRadio);
    DDX_Control(pDX, IDC_FINISH_CONTINUE, m_continueRadio);
    DDX_Control(pDX, IDC_FINISH_PUBLISH, m_publishCheck);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Text(pDX, IDC_CMD_TENDER, m_tenderText);
    DDX_Text(pDX, IDC_FINISH_REMAINING, m_remainingLots);
    DDX_Radio(pDX, IDC_FINISH_END, m_choice);
    DDX_Check(pDX, IDC_FINISH_PUBLISH, m_publishNames);
}

BOOL CDlgFinish::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogFinish-Position", false);
    // With 3 lots left the dialog opens on continuing tomorrow with the names box clear; with 0 it
    // opens on ending with the box checked. The base call has already run its exchange, so a
    // second UpdateData is needed to show these values.
    m_choice = m_remainingLots > 0 ? kChoiceContinueTomorrow : kChoiceEnd;
    m_publishNames = m_remainingLots > 0 ? 0 : 1;
    UpdateData(FALSE);
    m_publishCheck.EnableWindow(m_choice != kChoiceContinueTomorrow);
    // Continuing tomorrow can be where the dialog starts, not a choice.
    // Checking a radio button moves the group's tab stop onto it: with the
    // checked one disabled, the group is reached by Tab at "Encerrar".
    m_continueRadio.EnableWindow(FALSE);
    m_endRadio.ModifyStyle(0, WS_TABSTOP);
    return TRUE;
}

void CDlgFinish::OnEndAuction()
{
    UpdateData(TRUE);
    // The click decides: an automatic radio button does not uncheck a
    // disabled one of its group, and "Continuar Amanhã" is disabled.
    m_choice = kChoiceEnd;
    m_publishNames = m_keptPublishNames;
    m_publishCheck.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CDlgFinish::OnContinueTomorrow()
{
    UpdateData(TRUE);
    m_choice = kChoiceContinueTomorrow;
    // Kept before the box is cleared and disabled, for OnEndAuction to put back.
    m_keptPublishNames = m_publishNames;
    m_publishNames = 0;
    m_publishCheck.EnableWindow(FALSE);
    UpdateData(FALSE);
}

void CDlgFinish::OnConfirm()
{
    if (!UpdateData(TRUE))
        return;
    // DDX_Radio gives -1 when no button of the group is checked; the dialog then stays open.
    if (m_choice != kChoiceEnd && m_choice != kChoiceContinueTomorrow)
        return;
    const UINT style = MB_YESNO | MB_ICONQUESTION;
    // An answer other than Yes returns to the open dialog with its entries intact.
    auto confirmed = [&](LPCSTR question) { return AppMessageBoxEx(m_hWnd, question, "Atenção", style) == IDYES; };
    if (m_remainingLots <= 0 && m_choice == kChoiceContinueTomorrow &&
        !confirmed("Este edital NÃO tem mais lotes a serem negociados.\r\nConfirma continuar amanhã ?"))
        return;
    // With 3 lots left, ending with names published asks both questions, names first; continuing
    // tomorrow with the box clear asks neither.
    if (m_remainingLots > 0)
    {
        if (m_publishNames &&
            !confirmed("Este edital AINDA TEM LOTES a serem negociados.\r\nConfirma publicar nomes ?"))
            return;
        if (m_choice == kChoiceEnd &&
            !confirmed("Este edital AINDA TEM LOTES a serem negociados.\r\nConfirma encerrar tramvo ?"))
            return;
    }
    EndDialog(IDOK);
}
