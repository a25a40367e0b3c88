#include "client/dlg_bid.h"

#include "auction/bid.h"
#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/lot_state.h"
#include "auction/number_format.h"
#include "client/app.h"
#include "client/command_dialog_ids.h"
#include "hedit/hedit.h"
#include "hedit/hedit_ddx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CDlgBid, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgBid, CExtResizableDialog)
    ON_BN_CLICKED(IDC_BID_ICMS_BUTTON, &CDlgBid::OnIcms)
    ON_BN_CLICKED(IDC_BID_ROUND_BUTTON, &CDlgBid::OnRound)
    ON_CBN_SELCHANGE(IDC_BID_MODE, &CDlgBid::OnModeChange)
END_MESSAGE_MAP()

namespace {

const char kValuePicture[] = "###,###,##0.00;[Red]-###,###,##0.00";
const char kBestPicture[] = "###,###,##0.000;[Red]-###,###,##0.000";

// Two amounts of money are the same when they differ by less than a
// millionth of a cent per unit of their size (what is left of binary
// fractions after a multiplication).
bool SameAmount(double a, double b)
{
    return std::fabs(a - b) <= 1e-8 * (1.0 + std::fabs(a) + std::fabs(b));
}

// An amount as the value field shows it: whole cents, halves away from zero
// (140.000,005 is 140.000,01). Rounded to millionths first, so that a
// quotient a binary fraction puts just under a half (14000000.4999...
// cents) is taken at the half it means.
double Cents(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e9 * 1e3)
        return value;
    return std::round(std::round(value * 1e6) / 1e4) / 100.0;
}

} // namespace

CDlgBid::CDlgBid(CLot* lot, int32_t userToken, CWnd* pParent, const CClientList* clients)
    : CExtNCW<CExtResizableDialog>(IDD, pParent), m_lot(lot), m_userToken(userToken), m_clients(clients)
{
    if (m_lot != nullptr)
    {
        m_tenderNumber = m_lot->GetTenderNumber();
        m_lotNumber = m_lot->GetLotNumber();
        m_itemNumber = static_cast<short>(m_lot->GetItemNumber());
        m_bestValue = m_lot->GetBestValueField();
    }
}

CDlgBid::~CDlgBid() = default;

const CClientList& CDlgBid::Clients() const
{
    return m_clients != nullptr ? *m_clients : GetClientSeam().GetClientList();
}

double CDlgBid::InMode(double total) const
{
    if (!IsUnitMode() || m_lot == nullptr || !(m_lot->GetQuantity() > 0.0))
        return total;
    return total / m_lot->GetQuantity();
}

double CDlgBid::Convert(double value, int from, int to) const
{
    const double quantity = m_lot != nullptr ? m_lot->GetQuantity() : 0.0;
    if (from == to || !(quantity > 0.0))
        return value;
    return to == kModeUnit ? value / quantity : value * quantity;
}

void CDlgBid::SetBidValue(int mode, double value)
{
    m_sourceMode = mode;
    m_sourceValue = value;
    m_bidValue = Cents(Convert(value, mode, m_valueMode));
    m_shownValue = m_bidValue;
}

void CDlgBid::TakeTypedValue()
{
    // A value the program put in the field and the user left as it was
    // keeps the amount it came from; anything else is the user's own.
    if (!SameAmount(m_bidValue, m_shownValue))
        SetBidValue(m_valueMode, m_bidValue);
}

CString CDlgBid::RefusalForState(const CLot* lot)
{
    CString text;
    if (lot == nullptr || !IsLotStateIn(lot->GetState(), kGroupFinished))
        return text;
    text.Format("O lote está %s e não aceita lances.\r\nO lance não foi enviado.", GetLotStateText(lot->GetState()));
    return text;
}

void CDlgBid::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    static const int kLabels[8] = {IDC_BID_MODE_LABEL, IDC_BID_TENDER_LABEL,   IDC_BID_LOT_LABEL,
                                   IDC_BID_BEST_LABEL, IDC_BID_CLIENT_LABEL,   IDC_BID_VALUE_LABEL,
                                   IDC_BID_ICMS_LABEL, IDC_BID_REDUCTION_LABEL};
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, kLabels[i], m_labels[i]);
    DDX_Control(pDX, IDC_BID_MODE, m_mode);
    DDX_Control(pDX, IDC_CMD_IDENT_GROUP, m_group);
    DDX_Control(pDX, IDC_CMD_CLIENTS, m_list);
    DDX_Control(pDX, IDC_BID_ICMS_BUTTON, m_icmsButton);
    DDX_Control(pDX, IDC_BID_ROUND_BUTTON, m_roundButton);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);

    DDX_CBIndex(pDX, IDC_BID_MODE, m_valueMode);
    DDX_Text(pDX, IDC_CMD_TENDER, m_tenderNumber);
    DDX_Text(pDX, IDC_CMD_LOT, m_lotNumber);
    DDX_Text(pDX, IDC_CMD_ITEM, m_itemNumber);
    // Shown only: the dialog computes it, the user cannot change it.
    if (!pDX->m_bSaveAndValidate)
        DDX_HEditDouble(pDX, IDC_BID_BEST_VALUE, m_bestValue);
    DDX_Text(pDX, IDC_BID_CLIENT_NAME, m_clientName);
    DDX_HEditDouble(pDX, IDC_BID_VALUE, m_bidValue);
    DDX_HEditDouble(pDX, IDC_BID_ICMS, m_icmsPercent);
    DDX_HEditDouble(pDX, IDC_BID_REDUCTION, m_reductionPercent);
}

BOOL CDlgBid::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogBid-Position", false);

    m_mode.AddString("Total");
    m_mode.AddString("Unitário");
    // Unit values need a quantity to divide by.
    const bool canShowUnits = m_lot != nullptr && m_lot->GetQuantity() > 0.0;
    m_valueMode = (m_lot == nullptr || m_lot->GetShowTotals() || !canShowUnits) ? kModeTotal : kModeUnit;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    InsertColumns();
    FillClients();
    SizeColumns();
    if (m_lot != nullptr)
        m_bestValue = InMode(m_lot->GetBestValueField());
    ::SendDlgItemMessageA(m_hWnd, IDC_BID_VALUE, HEM_SETPICTURE, WPARAM(-1), reinterpret_cast<LPARAM>(kValuePicture));
    ::SendDlgItemMessageA(m_hWnd, IDC_BID_BEST_VALUE, HEM_SETPICTURE, WPARAM(-1),
                          reinterpret_cast<LPARAM>(kBestPicture));
    m_labels[0].SetBkColor(RGB(255, 255, 0));
    // Rounding works on totals: it is offered only in totals mode.
    m_roundButton.EnableWindow(!IsUnitMode());
    UpdateData(FALSE);
    SelectFirstRow();
    return TRUE;
}

void CDlgBid::InsertColumns()
{
    struct Column
    {
        const char* header;
        int width;
        int format;
    };
    static const Column kColumns[5] = {{"Código", 50, LVCFMT_LEFT},
                                       {"Nome do Cliente", 153, LVCFMT_LEFT},
                                       {"Documento", 103, LVCFMT_RIGHT},
                                       {"Lance (Bruto)", 100, LVCFMT_RIGHT},
                                       {"Lance Nominal", 100, LVCFMT_RIGHT}};
    for (int i = 0; i < 5; ++i)
        m_list.InsertColumn(i, kColumns[i].header, kColumns[i].format, kColumns[i].width);
}

void CDlgBid::SizeColumns()
{
    // The code, document and value columns as wide as their widest text
    // (header or cell); the client's name takes what the list has left, at
    // least its header's width (its whole text shows under the list for the
    // selected row).
    constexpr int kColumnCount = 5;
    constexpr int kNameColumn = 1;
    constexpr int kPadding = 16; // the list's space around a cell's text
    int widths[kColumnCount] = {};
    for (int column = 0; column < kColumnCount; ++column)
    {
        char header[64] = {};
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_TEXT;
        lvc.pszText = header;
        lvc.cchTextMax = sizeof(header);
        m_list.GetColumn(column, &lvc);
        widths[column] = m_list.GetStringWidth(header) + kPadding;
        if (column == kNameColumn)
            continue;
        for (int row = 0; row < m_rowCount; ++row)
            widths[column] = std::max(widths[column], m_list.GetStringWidth(GetCellText(row, column)) + kPadding);
    }
    CRect client;
    m_list.GetClientRect(&client);
    int others = 0;
    for (int column = 0; column < kColumnCount; ++column)
        if (column != kNameColumn)
            others += widths[column];
    widths[kNameColumn] = std::max(widths[kNameColumn], client.Width() - others);
    for (int column = 0; column < kColumnCount; ++column)
        m_list.SetColumnWidth(column, widths[column]);
}

void CDlgBid::FormatRowValues(Row& row) const
{
    // A value from the server that is no amount (not a number, infinite,
    // absurdly large) shows as "?", as in the lists.
    FormatValueTo(row.gross, InMode(row.bid->GetValue()), 3);
    FormatValueTo(row.nominal, InMode(row.bid->GetEqualizedValue()), 3);
}

void CDlgBid::FillClients()
{
    m_rows.clear();
    m_rowCount = 0;
    if (m_lot == nullptr)
        return;
    const CClientList& clients = Clients();
    for (const auto& entry : m_lot->GetBids())
    {
        CBid* bid = entry.get();
        if (!bid->HasUser(m_userToken))
            continue;
        const CClientRecord* record = clients.Find(bid->GetKeyLow(), bid->GetKeyHigh());
        if (record == nullptr)
            continue;
        Row row;
        row.bid = bid;
        row.name = CString(record->name, static_cast<int>(strnlen(record->name, sizeof(record->name))));
        const uint64_t document = (static_cast<uint64_t>(static_cast<uint32_t>(bid->GetKeyHigh())) << 32) |
                                  static_cast<uint32_t>(bid->GetKeyLow());
        _ui64toa(document, row.document, 10);
        FormatRowValues(row);
        const int index = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_rowCount, LPSTR_TEXTCALLBACK, 0, 0, 0,
                                            static_cast<LPARAM>(m_rowCount));
        if (index < 0)
            break;
        for (int column = 1; column < 5; ++column)
            m_list.SetItemText(index, column, LPSTR_TEXTCALLBACK);
        m_rows.push_back(row);
        ++m_rowCount;
    }
}

CString CDlgBid::GetCellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return CString();
    const Row& r = m_rows[static_cast<size_t>(row)];
    switch (column)
    {
    case 0:
        return r.bid->GetParticipantCode();
    case 1:
        return r.name;
    case 2:
        return CString(r.document);
    case 3:
        return CString(r.gross);
    case 4:
        return CString(r.nominal);
    default:
        return CString();
    }
}

int CDlgBid::SelectedRow() const
{
    return m_list.m_hWnd != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CDlgBid::SelectFirstRow()
{
    if (m_rowCount > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgBid::OnRowSelected(int row)
{
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
    {
        const Row& r = m_rows[static_cast<size_t>(row)];
        if (Clients().Contains(r.bid->GetKeyLow(), r.bid->GetKeyHigh()))
        {
            m_clientName = r.name;
            m_clientLow = r.bid->GetKeyLow();
            m_clientHigh = r.bid->GetKeyHigh();
            // A bid that is no amount is no previous value: the field is
            // left empty for the user's own, and the variation is measured
            // against the lot's prices.
            const bool readable = IsShowableValue(r.bid->GetValue());
            m_previousTotal = readable ? r.bid->GetValue() : 0.0;
            m_previousValue = InMode(m_previousTotal);
            // Shown in whole cents, the amount the field reads and sends.
            SetBidValue(kModeTotal, m_previousTotal);
            m_icmsPercent = IsShowableValue(r.bid->GetIcmsPercent1()) ? r.bid->GetIcmsPercent1() : 0.0;
            m_reductionPercent = IsShowableValue(r.bid->GetIcmsPercent2()) ? r.bid->GetIcmsPercent2() : 0.0;
            UpdateData(FALSE);
            if (!readable)
                ::SendDlgItemMessageA(m_hWnd, IDC_BID_VALUE, HEM_SETVALUE, 0, 0);
            return;
        }
    }
    UpdateData(FALSE);
}

BOOL CDlgBid::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The two percentages come last: their notice's example fits them.
    static const int kAmounts[] = {IDC_BID_VALUE, IDC_BID_ICMS, IDC_BID_REDUCTION};
    m_notice.OnDialogCommand(m_hWnd, wParam, lParam, kAmounts, 3, 1);
    return CExtNCW<CExtResizableDialog>::OnCommand(wParam, lParam);
}

BOOL CDlgBid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_CMD_CLIENTS && m_list.m_hWnd != nullptr &&
        header->hwndFrom == m_list.m_hWnd)
    {
        if (header->code == LVN_GETDISPINFOA)
        {
            NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            const int row = static_cast<int>(info->item.lParam);
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0)
            {
                const CString text = GetCellText(row, info->item.iSubItem);
                lstrcpynA(info->item.pszText, text, info->item.cchTextMax);
            }
            *pResult = 0;
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED)
        {
            const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                !(change->uOldState & LVIS_SELECTED))
                OnRowSelected(static_cast<int>(change->lParam));
            *pResult = 0;
            return TRUE;
        }
    }
    return CExtNCW<CExtResizableDialog>::OnNotify(wParam, lParam, pResult);
}

void CDlgBid::OnLotChanged()
{
    if (m_lot == nullptr || m_hWnd == nullptr)
        return;
    m_bestValue = InMode(m_lot->GetBestValueField());
    double best = m_bestValue;
    ::SendDlgItemMessageA(m_hWnd, IDC_BID_BEST_VALUE, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&best));
    for (Row& row : m_rows)
        FormatRowValues(row);
    SizeColumns();
    if (m_rowCount > 0)
        m_list.RedrawItems(0, m_rowCount - 1);
    // The chosen client's own bid as it stands now.
    const int selected = SelectedRow();
    if (selected >= 0 && selected < static_cast<int>(m_rows.size()))
    {
        const CBid* bid = m_rows[static_cast<size_t>(selected)].bid;
        m_previousTotal = IsShowableValue(bid->GetValue()) ? bid->GetValue() : 0.0;
        m_previousValue = InMode(m_previousTotal);
    }
}

void CDlgBid::OnIcms()
{
    if (m_lot != nullptr && m_lot->GetIcmsFlag() != 0)
    {
        GetDlgItem(IDC_BID_ICMS)->EnableWindow(TRUE);
        GetDlgItem(IDC_BID_REDUCTION)->EnableWindow(TRUE);
    }
    else
    {
        AppMessageBoxEx(m_hWnd, "Lote/Item sem ICMS !", "Atenção", MB_ICONHAND);
    }
}

double CDlgBid::ComputeRoundedValue()
{
    if (m_lot == nullptr || m_lot->GetQuantity() == 0.0)
        return 0.0;
    const double quantity = m_lot->GetQuantity();
    m_unitValue = m_bidValue / quantity;
    // The small addition keeps a unit value that is a whole number of cents
    // (0.29 is 28.999999... cents in binary) from losing a cent.
    m_roundedUnitValue = std::floor(m_unitValue * 100.0 + 1e-6) / 100.0;
    m_roundedTotal = m_roundedUnitValue * quantity;
    return m_roundedTotal;
}

void CDlgBid::OnRound()
{
    if (IsUnitMode() || !UpdateData(TRUE))
        return;
    TakeTypedValue();
    const double rounded = ComputeRoundedValue();
    if (rounded != 0.0)
    {
        SetBidValue(kModeTotal, rounded);
        UpdateData(FALSE);
    }
}

void CDlgBid::OnModeChange()
{
    const int oldMode = m_valueMode;
    if (!UpdateData(TRUE))
    {
        m_valueMode = oldMode;
        m_mode.SetCurSel(oldMode);
        return;
    }
    const int newMode = m_valueMode;
    if (newMode == oldMode)
        return;
    m_valueMode = oldMode;
    TakeTypedValue();
    m_valueMode = newMode;
    const double quantity = m_lot != nullptr ? m_lot->GetQuantity() : 0.0;
    if (newMode == kModeUnit && !(quantity > 0.0))
    {
        // Without a quantity there are no unit values: the bid stays a total.
        m_valueMode = kModeTotal;
        m_mode.SetCurSel(kModeTotal);
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }

    // The value given so far keeps its meaning in the other terms, shown
    // (and so read and sent) in whole cents; it is converted from the amount
    // the user gave, so that switching back and forth does not drift (a
    // total of 1,00 over 8 units shows 0,13 and then 1,00 again, not 1,04).
    m_bidValue = Cents(Convert(m_sourceValue, m_sourceMode, newMode));
    m_shownValue = m_bidValue;
    if (m_lot != nullptr)
    {
        m_bestValue = InMode(m_lot->GetBestValueField());
        m_lot->SetShowTotals(newMode == kModeTotal);
    }
    m_roundButton.EnableWindow(newMode == kModeTotal);

    for (Row& row : m_rows)
        FormatRowValues(row);
    SizeColumns();
    if (m_rowCount > 0)
        m_list.RedrawItems(0, m_rowCount - 1);

    m_previousValue = InMode(m_previousTotal);
    const int selected = SelectedRow();
    UpdateData(FALSE);
    if (selected < 0)
        SelectFirstRow();
}

void CDlgBid::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    TakeTypedValue();
    // A lot that takes no bid (any more): said in words, nothing sent.
    if (const CString refusal = RefusalForState(m_lot); !refusal.IsEmpty())
    {
        AppMessageBoxEx(m_hWnd, refusal, "Atenção", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    auto refuse = [this](LPCSTR text) {
        AppMessageBoxEx(m_hWnd, text, "Atenção", MB_ICONHAND);
        if (CWnd* value = GetDlgItem(IDC_BID_VALUE))
            value->SetFocus();
    };
    // Without a client there is nothing to bid for, whatever the value.
    if (m_clientLow == 0 && m_clientHigh == 0)
    {
        AppMessageBoxEx(m_hWnd, "Você deve selecionar um cliente antes de enviar o lance", kProductName, MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    if (!(m_bidValue > 0.0))
    {
        refuse("O valor do lance deve ser maior que zero.");
        return;
    }
    if (m_bidValue > kMaximumValue)
    {
        refuse("O valor do lance não pode passar de 1.000.000.000,00.");
        return;
    }
    // A percentage travels unsigned: a negative one would go as 0. Above
    // 100 it is no share of the amount, and the equalization, which takes
    // the rest (100 - p), would turn the bid negative.
    if (m_icmsPercent < 0.0 || m_reductionPercent < 0.0)
    {
        AppMessageBoxEx(m_hWnd, "O percentual de ICMS ou de redução não pode ser negativo.", "Atenção", MB_ICONHAND);
        if (CWnd* field = GetDlgItem(m_icmsPercent < 0.0 ? IDC_BID_ICMS : IDC_BID_REDUCTION))
            field->SetFocus();
        return;
    }
    if (m_icmsPercent > 100.0 || m_reductionPercent > 100.0)
    {
        AppMessageBoxEx(m_hWnd, "O percentual de ICMS ou de redução não pode passar de 100%.", "Atenção", MB_ICONHAND);
        if (CWnd* field = GetDlgItem(m_icmsPercent > 100.0 ? IDC_BID_ICMS : IDC_BID_REDUCTION))
            field->SetFocus();
        return;
    }
    const BYTE mode = m_lot != nullptr ? m_lot->GetMode() : BYTE(kModeNotSet);
    const bool confirmValues = mode == kModeSale || mode == kModePurchase;

    if (confirmValues && !IsUnitMode())
    {
        const double rounded = ComputeRoundedValue();
        if (rounded != 0.0 && !SameAmount(rounded, m_bidValue))
        {
            char value[kFormatDecimalBufferSize], unit[kFormatDecimalBufferSize];
            char total[kFormatDecimalBufferSize], roundedUnit[kFormatDecimalBufferSize];
            FormatDecimalTo(value, m_bidValue, 2);
            FormatDecimalTo(unit, m_unitValue, 6);
            FormatDecimalTo(total, rounded, 2);
            FormatDecimalTo(roundedUnit, m_roundedUnitValue, 2);
            CString question;
            question.Format("Este valor de Lance gerará frações !\r\n\r\n%s ( = %s.../unid.)\r\n"
                            "Deseja arredondar para :\r\n%s ( = %s/unid.) ?\r\n",
                            value, unit, total, roundedUnit);
            const int answer = AppMessageBoxEx(m_hWnd, question, "ATENÇÃO - FRAÇÕES", MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer != IDYES && answer != IDNO)
                return;
            if (answer == IDYES)
                SetBidValue(kModeTotal, rounded);
            UpdateData(FALSE);
        }
    }

    // Everything below is about the amount that will actually be sent: the
    // one shown, in the mode shown.
    const double quantity = m_lot != nullptr ? m_lot->GetQuantity() : 0.0;
    const double amount = IsUnitMode() ? m_bidValue * quantity : m_bidValue;
    if (IsUnitMode() && m_sourceMode == kModeTotal && m_sourceValue > 0.0 && amount > 0.0 &&
        !SameAmount(amount, m_sourceValue))
    {
        // The total the user gave makes no whole cents a unit: the unit
        // price shown makes another total, and that is the one that goes.
        CString question;
        question.Format("O valor total %s não dá um preço unitário em centavos.\r\n\r\n"
                        "Será enviado o preço unitário mostrado:\r\n%s/unid. x %s = %s\r\n\r\nConfirma ?",
                        FormatDecimal(m_sourceValue, 2).GetString(), FormatDecimal(m_bidValue, 2).GetString(),
                        FormatDecimal(quantity, 1).GetString(), FormatDecimal(amount, 2).GetString());
        if (AppMessageBoxEx(m_hWnd, question, "ATENÇÃO - FRAÇÕES", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        {
            if (CWnd* value = GetDlgItem(IDC_BID_VALUE))
                value->SetFocus();
            return;
        }
    }
    if (!(amount > 0.0))
    {
        refuse("O valor do lance deve ser maior que zero.");
        return;
    }
    if (amount > kMaximumValue)
    {
        refuse("O valor total do lance não pode passar de 1.000.000.000,00.");
        return;
    }
    if (confirmValues)
    {
        // Against the client's own bid; a client without one is measured
        // against the lot's current best price (or, without bids, its
        // opening price), so that a first bid many times too large is
        // questioned as well.
        double previous = m_previousTotal;
        if (!(previous > 0.0) && m_lot != nullptr)
            previous = m_lot->GetBestValueField();
        if (!(previous > 0.0) && m_lot != nullptr)
            previous = m_lot->GetOpeningPrice();
        if (previous > 0.0)
        {
            const double variation = std::fabs(amount / previous - 1.0) * 100.0;
            if (variation > 10.0)
            {
                // Every amount in the program's own format, as the lists
                // show it: in a C format "1.234" (one point two three four)
                // read as one thousand two hundred thirty-four.
                CString question;
                question.Format("Confirma lance com %s%% de variação ?\r\n( de %s para %s )",
                                FormatDecimal(variation, 0).GetString(), FormatDecimal(previous, 2).GetString(),
                                FormatDecimal(amount, 2).GetString());
                if (AppMessageBoxEx(m_hWnd, question, "CONFIRMAR", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                    return;
            }
        }
    }
    // The lot may have closed while a question was open.
    if (const CString refusal = RefusalForState(m_lot); !refusal.IsEmpty())
    {
        AppMessageBoxEx(m_hWnd, refusal, "Atenção", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    m_bidValue = amount;
    EndDialog(IDOK);
}
