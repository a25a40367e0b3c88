#include "client/dlg_bids.h"

#include "auction/lot.h"
#include "auction/number_format.h"
#include "client/amount_fit.h"
#include "client/bids_ids.h"

namespace {

const char kTotalsCaption[] = " Valores TOTAIS ";
const char kUnitCaption[] = " Valores UNITÁRIOS ";

} // namespace

IMPLEMENT_DYNAMIC(CDlgBidsList, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgBidsList, CExtResizableDialog)
    ON_LBN_SELCHANGE(IDC_BIDS_LIST, &CDlgBidsList::OnSelChange)
END_MESSAGE_MAP()

CDlgBidsList::CDlgBidsList() : CExtResizableDialog(IDD_BIDS_LIST), m_groupText(kUnitCaption) {}

BOOL CDlgBidsList::Create(CWnd* pParentWnd)
{
    return CExtResizableDialog::Create(IDD_BIDS_LIST, pParentWnd);
}

void CDlgBidsList::DoDataExchange(CDataExchange* pDX)
{
    CExtResizableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BIDS_LIST, m_list);
    DDX_Control(pDX, IDC_BIDS_GROUP, m_group);
    DDX_Control(pDX, IDC_BIDS_BEST, m_best);
    DDX_Control(pDX, IDC_BIDS_VALUE, m_value);
    DDX_Control(pDX, IDC_BIDS_VARIATION, m_variation);
    DDX_Control(pDX, IDC_BIDS_PARTICIPANT, m_participant);
    DDX_Text(pDX, IDC_BIDS_BEST, m_bestText);
    DDX_Text(pDX, IDC_BIDS_PARTICIPANT, m_participantText);
    DDX_Text(pDX, IDC_BIDS_VALUE, m_valueText);
    DDX_Text(pDX, IDC_BIDS_VARIATION, m_variationText);
}

BOOL CDlgBidsList::OnInitDialog()
{
    CExtResizableDialog::OnInitDialog();
    ShowSizeGripper(false);
    AnchorControlById(IDC_BIDS_GROUP, 0, 0, 100, 0);
    AnchorControlById(IDC_BIDS_BEST, 0, 0, 100, 0);
    AnchorControlById(IDC_BIDS_VALUE, 0, 0, 100, 0);
    AnchorControlById(IDC_BIDS_VARIATION, 0, 0, 100, 0);
    AnchorControlById(IDC_BIDS_LIST, 0, 0, 100, 100);
    return TRUE;
}

BOOL CDlgBidsList::PreTranslateMessage(MSG* pMsg)
{
    // Alt keys already reach the parents through the dialog's own
    // translation; every other key is offered to the main window (the
    // floating bar's too: its mini frame's owner) before the dialog's
    // navigation takes it.
    const bool bKey = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (bKey && m_hWnd != nullptr && pMsg->wParam != VK_MENU && ::GetKeyState(VK_MENU) >= 0)
    {
        CWnd* pMain = CWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOTOWNER));
        if (pMain != nullptr && pMain != this && pMain->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return CExtResizableDialog::PreTranslateMessage(pMsg);
}

void CDlgBidsList::ShowLot(CLot* lot)
{
    // The lot shown again after an event: only what changed is redone.
    if (lot != nullptr && lot == m_pLot)
        m_list.Update(lot);
    else
        m_list.Fill(lot);
    UpdateValues(lot);
    m_pLot = lot;
}

void CDlgBidsList::OnSelChange()
{
    UpdateValues(m_pLot);
}

void CDlgBidsList::UpdateValues(CLot* lot)
{
    m_bestText.Empty();
    m_participantText.Empty();
    m_valueText.Empty();
    m_variationText.Empty();
    const CBidItem* item = m_list.GetSelectedItem();
    if (lot != nullptr)
    {
        const double best = lot->GetBestValueField();
        double bestShown = best;
        double rowValue = item != nullptr ? item->value : 0.0;
        if (lot->IsClusterLot())
        {
            m_groupText = kTotalsCaption;
        }
        else
        {
            m_groupText = kUnitCaption;
            // A lot without a quantity shows its values as they are rather
            // than as an infinite or undefined unit price.
            const double quantity = lot->GetQuantity();
            if (quantity != 0.0)
            {
                bestShown = best / quantity;
                rowValue /= quantity;
            }
        }
        m_bestText = FormatValue(bestShown, 3);
        if (item != nullptr)
        {
            m_valueText = FormatValue(rowValue, 3);
            m_participantText = item->text;
            const double variation = (item->value / best - 1.0) * 100.0;
            if (best > 0 && IsShowableValue(best) && IsShowableValue(item->value))
                m_variationText = FormatValue(variation, 2) + "%";
        }
    }
    if (m_hWnd == nullptr)
        return;
    ShowTexts();
}

void CDlgBidsList::ShowTexts()
{
    // A control repaints when its text is set: only changed texts are set.
    const auto show = [this](int id, const CString& text) {
        CString shown;
        GetDlgItemText(id, shown);
        if (shown != text)
            SetDlgItemText(id, text);
    };
    // An amount wider than its field is never shown as a shorter number.
    const auto showAmount = [this, &show](int id, const CString& text) {
        show(id, FitAmountToEdit(::GetDlgItem(m_hWnd, id), text));
    };
    show(IDC_BIDS_GROUP, m_groupText);
    showAmount(IDC_BIDS_BEST, m_bestText);
    show(IDC_BIDS_PARTICIPANT, m_participantText);
    showAmount(IDC_BIDS_VALUE, m_valueText);
    showAmount(IDC_BIDS_VARIATION, m_variationText);
}

LRESULT CDlgBidsList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CExtResizableDialog::WindowProc(message, wParam, lParam);
    // The fields followed the bar's width (the anchors moved them): the
    // amounts are fitted again.
    if (message == WM_SIZE && m_best.m_hWnd != nullptr)
        ShowTexts();
    return result;
}
