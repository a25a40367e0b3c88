#include "client/dlg_bids.h"

#include "auction/lot.h"
#include "auction/number_format.h"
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

bool CDlgBidsList::TabAround(const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_TAB || m_hWnd == nullptr || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_MENU) < 0)
        return false;
    const HWND focus = ::GetFocus();
    if (focus == nullptr || !::IsChild(m_hWnd, focus))
        return false;
    const HWND next = ::GetNextDlgTabItem(m_hWnd, focus, ::GetKeyState(VK_SHIFT) < 0);
    if (next == nullptr)
        return false;
    ::SetFocus(next);
    // A field reached by Tab is all of it selected, as in any dialog.
    if (::SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessage(next, EM_SETSEL, 0, -1);
    return true;
}

BOOL CDlgBidsList::PreTranslateMessage(MSG* pMsg)
{
    // Tab and Shift+Tab go round the bar's fields and list and wrap, as in
    // every dialog (the nested navigation looked for the next stop in the
    // frame around the bar and came back to where it was).
    if (TabAround(pMsg))
        return TRUE;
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
    show(IDC_BIDS_GROUP, m_groupText);
    show(IDC_BIDS_PARTICIPANT, m_participantText);
    // An amount wider than its field is never shown as a shorter number
    // (the fields fit it again as the bar's width changes them).
    m_best.SetAmountText(m_bestText);
    m_value.SetAmountText(m_valueText);
    m_variation.SetAmountText(m_variationText);
}
