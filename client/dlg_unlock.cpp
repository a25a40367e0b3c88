/*
 * Lists the lot's bids whose participants are in the client list and keeps the key of the one
 * selected. FillBids puts the bid pointers in m_rows, and each list item carries its index there
 * as item data. The list holds no text of its own: OnNotify answers its requests through
 * GetCellText and also records the selection. OnOK then accepts only if a key was recorded.
 */
#include "client/dlg_unlock.h"

#include "auction/bid.h"
#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/number_format.h"
#include "client/app.h"
#include "client/command_dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgUnlock, CExtResizableDialog)

CDlgUnlock::CDlgUnlock(CLot* lot, CWnd* pParent, const CClientList* clients)
    : CExtNCW<CExtResizableDialog>(IDD, pParent), m_lot(lot), m_clients(clients)
{
    // Without a lot the three numbers stay 0 and FillBids adds no rows.
    if (m_lot != nullptr)
    {
        m_tenderNumber = m_lot->GetTenderNumber();
        m_lotNumber = m_lot->GetLotNumber();
        m_itemNumber = static_cast<short>(m_lot->GetItemNumber());
    }
}

CDlgUnlock::~CDlgUnlock() = default;

void CDlgUnlock::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CMD_IDENT_GROUP, m_group);
    DDX_Control(pDX, IDC_CMD_CLIENTS, m_list);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Text(pDX, IDC_CMD_TENDER, m_tenderNumber);
    DDX_Text(pDX, IDC_CMD_LOT, m_lotNumber);
    DDX_Text(pDX, IDC_CMD_ITEM, m_itemNumber);
}

BOOL CDlgUnlock::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogUnlock-Position", false);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The columns must exist before FillBids sets the text of the second one.
    InsertColumns();
    FillBids();
    return TRUE;
}

void CDlgUnlock::InsertColumns()
{
    static const char* const kHeaders[] = {"Código", "Valor do Lance"};
    for (int i = 0; i < 2; ++i)
        m_list.InsertColumn(i, kHeaders[i], LVCFMT_LEFT, m_list.GetStringWidth(kHeaders[i]) + 50);
}

void CDlgUnlock::FillBids()
{
    m_rows.clear();
    m_rowCount = 0;
    if (m_lot == nullptr)
        return;
    const CClientList& clients = m_clients != nullptr ? *m_clients : GetClientSeam().GetClientList();
    for (const auto& entry : m_lot->GetBids())
    {
        CBid* bid = entry.get();
        // A participant with several bids gets one row for each of them, since only membership in
        // the client list is tested.
        if (!clients.Contains(bid->GetKeyLow(), bid->GetKeyHigh()))
            continue;
        // The item data equals the index the bid gets in m_rows below, so a notification can find
        // its bid whatever the item's position.
        const int index = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_rowCount, LPSTR_TEXTCALLBACK, 0, 0, 0,
                                            static_cast<LPARAM>(m_rowCount));
        // Stopping before the push keeps m_rows and m_rowCount in step with the items inserted.
        if (index < 0)
            break;
        m_list.SetItemText(index, 1, LPSTR_TEXTCALLBACK);
        // Plain pointers: the lot must keep these bids for as long as the dialog uses its rows.
        m_rows.push_back(bid);
        ++m_rowCount;
    }
}

CString CDlgUnlock::GetCellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return CString();
    const CBid* bid = m_rows[static_cast<size_t>(row)];
    if (column == 0)
        return bid->GetParticipantCode();
    if (column == 1)
        return FormatValue(bid->GetEqualizedValue(), 3); // "?" for a value that is no amount
    return CString();
}

BOOL CDlgUnlock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Every notification structure starts with an NMHDR, so the cast to a larger one waits until
    // the code is known.
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_CMD_CLIENTS && m_list.m_hWnd != nullptr &&
        header->hwndFrom == m_list.m_hWnd)
    {
        if (header->code == LVN_GETDISPINFOA)
        {
            NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            const size_t row = static_cast<size_t>(info->item.lParam);
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0 &&
                row < m_rows.size())
            {
                const CString text = GetCellText(static_cast<int>(row), info->item.iSubItem);
                // Copies at most cchTextMax - 1 characters and always ends the text, so a long
                // value is cut to fit the list's buffer.
                lstrcpynA(info->item.pszText, text, info->item.cchTextMax);
            }
            *pResult = 0;
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED)
        {
            const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            const size_t row = static_cast<size_t>(change->lParam);
            // Only a change from unselected to selected counts; clearing the selection leaves the
            // recorded key as it is.
            if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                !(change->uOldState & LVIS_SELECTED) && row < m_rows.size())
            {
                const CBid* bid = m_rows[row];
                const CClientList& clients = m_clients != nullptr ? *m_clients : GetClientSeam().GetClientList();
                // The list is asked again, as it may have changed since the rows were filled.
                if (clients.Contains(bid->GetKeyLow(), bid->GetKeyHigh()))
                {
                    m_clientLow = bid->GetKeyLow();
                    m_clientHigh = bid->GetKeyHigh();
                }
                UpdateData(FALSE);
            }
            *pResult = 0;
            return TRUE;
        }
    }
    return CExtNCW<CExtResizableDialog>::OnNotify(wParam, lParam, pResult);
}

void CDlgUnlock::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A key with both halves 0 stands for no choice, which is also the state before a row is
    // selected.
    if (!HasClient())
    {
        AppMessageBoxEx(m_hWnd, "Você deve selecionar um cliente", kProductName, MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(IDOK);
}
