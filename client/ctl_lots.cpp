#include "client/ctl_lots.h"

#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/number_format.h"
#include "auction/room.h"
#include "auction/room_table.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "toolkit/controls/lists/list_type_ahead.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The change mark of a row whose every cell repaints.
constexpr unsigned kWholeRow = (1u << CCtlLots::kColumnCount) - 1;

const char* const kColumnTitles[CCtlLots::kColumnCount] = {
    "Edital", "Lote", "Situação", "Qtd", "Vencedor", "Pço Abertura", "Melhor Pço", "Modo",
};

// Columns an event changes, by event code; null: the whole row.
const int* CellsForCode(WORD code, int* count)
{
    static const int kBid[] = {5, 4, 6, 2};
    static const int kPrice[] = {4, 6, 2};
    static const int kState[] = {2};
    switch (code)
    {
    case kCodeBid:
    case kCodeBidWithCounter:
    case kCodeNewOpeningPrice:
    case kCodePricesHidden:
    case kCodeClassify:
    case kCodeDisqualify:
        *count = 4;
        return kBid;
    case kCodeCancelled:
    case kCodeNewPrice:
        *count = 3;
        return kPrice;
    case kCodeGoingOnce:
    case kCodeGoingOnceWithdraw:
    case kCodeGoingTwice:
    case kCodeGoingTwiceWithdraw:
    case kCodeNegotiated:
    case kCodeWithdrawn:
        *count = 1;
        return kState;
    default:
        *count = 0;
        return nullptr;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CCtlLots, CListCtrl)

BEGIN_MESSAGE_MAP(CCtlLots, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMA, OnFindItem)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMW, OnFindItem)
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCtlLots::CCtlLots(const CRoomTable& rooms, CLotSelectionSink* sink) : m_rooms(rooms), m_pSink(sink) {}

void CCtlLots::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CWnd* parent = GetParent();
    if (point.x != -1 || point.y != -1 || parent == nullptr)
    {
        CListCtrl::OnContextMenu(pWnd, point);
        return;
    }
    CRect row;
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || !GetItemRect(selected, &row, LVIR_LABEL))
    {
        GetClientRect(&row);
        CHeaderCtrl* header = GetHeaderCtrl();
        CRect rcHeader;
        if (header != nullptr && header->GetSafeHwnd() != nullptr && header->IsWindowVisible())
        {
            header->GetWindowRect(&rcHeader);
            row.top += rcHeader.Height();
        }
        row.bottom = row.top + 2;
    }
    CPoint at(row.left + 8, row.CenterPoint().y);
    ClientToScreen(&at);
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(at.x, at.y));
}

CCtlLots::~CCtlLots()
{
    std::free(m_pLots);
}

BOOL CCtlLots::AttachHeader()
{
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (pHeader == nullptr || pHeader->m_hWnd == nullptr || m_header.m_hWnd != nullptr)
        return FALSE;
    return m_header.SubclassWindow(pHeader->m_hWnd);
}

void CCtlLots::AddColumn(LPCTSTR text, int index)
{
    InsertColumn(index, text, LVCFMT_LEFT, GetStringWidth(text) + 17);
}

int CCtlLots::TitleWidth(int column) const
{
    char title[64] = {};
    LVCOLUMN lvc = {};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = title;
    lvc.cchTextMax = sizeof(title);
    return GetColumn(column, &lvc) ? GetStringWidth(title) + 17 : 0;
}

void CCtlLots::InsertColumns()
{
    // With its redraw off the list lays out its header and scroll bars once,
    // when the redraw comes back, instead of at each column.
    SetRedraw(FALSE);
    DeleteAllItems();
    while (DeleteColumn(0))
    {}
    for (int i = 0; i < kColumnCount; ++i)
        AddColumn(kColumnTitles[i], i);
    // "Situação" as wide as the longest state it shows ("Em negociação").
    constexpr int kStateColumn = 2;
    int stateWidth = GetColumnWidth(kStateColumn);
    for (unsigned state = kStateFirst; state <= kStateLast; ++state)
        stateWidth = std::max(stateWidth, GetStringWidth(GetLotStateText(state)) + 17);
    SetColumnWidth(kStateColumn, stateWidth);
    for (CWidestAmount& widest : m_widest)
        widest = CWidestAmount();
    FitAmountColumns();
    SetRedraw(TRUE);
}

bool CCtlLots::TakeAmounts(const CLot& lot)
{
    const double amounts[kColumnCount] = {
        0.0, 0.0, 0.0, lot.GetQuantity(), 0.0, lot.GetOpeningPrice(), lot.GetBestValueField(), 0.0};
    bool wider = false;
    for (int column = 0; column < kColumnCount; ++column)
    {
        // A value that is no amount shows as "?".
        const double x = amounts[column];
        if (!IsAmountColumn(column) || !IsShowableValue(x))
            continue;
        CWidestAmount& widest = m_widest[column];
        if (std::fabs(x) > widest.magnitude)
        {
            widest.magnitude = std::fabs(x);
            wider = true;
        }
        if (x < 0 && !widest.negative)
        {
            widest.negative = true;
            wider = true;
        }
    }
    return wider;
}

int CCtlLots::AmountWidth(int column) const
{
    const CWidestAmount& widest = m_widest[column];
    const int decimals = column == 3 ? 1 : 3;
    char text[kFormatDecimalBufferSize];
    FormatValueTo(text, widest.negative ? -widest.magnitude : widest.magnitude, decimals);
    return GetStringWidth(text) + 2 * kCellGap;
}

void CCtlLots::FitAmountColumns()
{
    if (m_hWnd == nullptr || m_fittingColumns || GetHeaderCtrl() == nullptr ||
        GetHeaderCtrl()->GetItemCount() != kColumnCount)
        return;
    m_fittingColumns = true;
    int widths[kColumnCount] = {};
    int total = 0;
    for (int column = 0; column < kColumnCount; ++column)
    {
        widths[column] =
            IsAmountColumn(column) ? std::max(TitleWidth(column), AmountWidth(column)) : GetColumnWidth(column);
        total += widths[column];
    }
    CRect client;
    GetClientRect(&client);
    const int spare = client.Width() - total;
    if (spare > 0)
    {
        widths[5] += spare / 2;
        widths[6] += spare - spare / 2;
    }
    bool changed = false;
    for (int column = 0; column < kColumnCount; ++column)
        if (IsAmountColumn(column) && GetColumnWidth(column) != widths[column])
        {
            SetColumnWidth(column, widths[column]);
            changed = true;
        }
    // The amounts stand at their cells' right ends: a new width moves every
    // row's text, also in rows the resize did not uncover (after a bar was
    // floated those kept the old amount beside the new one,
    // "999.999.999.999.99999.999.999.999.999,875", until clicked).
    if (changed)
        Invalidate();
    m_fittingColumns = false;
}

void CCtlLots::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    FitAmountColumns();
}

bool CCtlLots::Reserve(size_t lots)
{
    if (lots <= size_t(m_capacity))
        return true;
    if (lots > size_t(INT_MAX) || (m_capacityLimit > 0 && lots > size_t(m_capacityLimit)))
        return false;
    void* p = std::realloc(m_pLots, sizeof(CLot*) * lots);
    if (p == nullptr)
        return false;
    m_pLots = static_cast<CLot**>(p);
    m_capacity = int(lots);
    return true;
}

bool CCtlLots::AppendLot(CLot* lot)
{
    if (m_count == m_capacity)
    {
        const int grown = m_capacity == 0 ? 1 : m_capacity * 2;
        if (grown <= m_capacity || !Reserve(size_t(grown)))
            return false;
    }
    m_pLots[m_count++] = lot;
    return true;
}

void CCtlLots::Clear()
{
    DropPendingChanges();
    m_count = 0;
    m_selected = 0;
    m_tenderRows.clear();
    if (m_hWnd == nullptr)
        return;
    SetItemCountEx(0, 0);
    UpdateWindow();
}

void CCtlLots::Reload()
{
    if (m_hWnd == nullptr)
    {
        Clear();
        return;
    }
    // The rows are rebuilt silently: selection notifications of the rows
    // being inserted are not the user's choice.
    m_reloading = true;
    SetRedraw(FALSE);
    Clear();
    for (CWidestAmount& widest : m_widest)
        widest = CWidestAmount();
    // The rows' array at its size at once: a large load is not copied
    // doubling after doubling.
    size_t lots = 0;
    for (int bit = 0; bit < CRoomTable::kRoomCount; ++bit)
        if (const CRoom* room = m_rooms.GetAt(bit))
            for (const auto& tender : room->GetTenders())
                lots += size_t(tender->GetLots().GetCount());
    Reserve(lots);
    for (int bit = 0; bit < CRoomTable::kRoomCount; ++bit)
    {
        const CRoom* room = m_rooms.GetAt(bit);
        if (room == nullptr)
            continue;
        for (const auto& tender : room->GetTenders())
        {
            const CLotArray& lots = tender->GetLots();
            const int first = m_count;
            for (int i = 0; i < lots.GetCount(); ++i)
            {
                CLot* lot = lots.GetAt(i);
                // Only whole: a row is never without its lot, so a command
                // can never reach the wrong one.
                if (lot == nullptr || !AppendLot(lot))
                    break;
                TakeAmounts(*lot);
            }
            if (m_count > first)
            {
                try
                {
                    m_tenderRows.emplace(tender.get(), first);
                }
                catch (const std::bad_alloc&)
                {
                    // FindRow walks the rows for this tender's lots.
                }
            }
        }
    }
    // The rows the platform list shows are a count: nothing is stored there
    // for each of them.
    SetItemCountEx(m_count, 0);
    FitAmountColumns();
    SetRedraw(TRUE);
    m_reloading = false;
    if (m_count > 0)
        SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateWindow();
}

int CCtlLots::FindRow(BYTE modality, int32_t offerer, BYTE year, WORD tender, WORD lot, WORD item) const
{
    // Rooms and tenders are searched in the order the rows were laid out,
    // and a tender's lots take consecutive rows in their array's order: the
    // first lot with the key is at its tender's first row plus its index.
    if (const CTender* owner = m_rooms.FindTender(modality, offerer, year, tender))
    {
        const auto first = m_tenderRows.find(owner);
        const int index = owner->GetLots().IndexOf(owner->GetKey(), lot, item);
        if (first != m_tenderRows.end() && index >= 0)
        {
            const int row = first->second + index;
            if (row < m_count && m_pLots[row] == owner->GetLots().GetAt(index))
                return row;
        }
        else if (first != m_tenderRows.end() || index < 0)
        {
            return -1;
        }
    }
    // A model that has changed since the rows were laid out.
    for (int row = 0; row < m_count; ++row)
    {
        const CLot* p = m_pLots[row];
        if (p->GetLotNumber() == lot && p->GetItemNumber() == item && p->GetTenderNumber() == tender &&
            p->GetOfferer() == offerer && p->GetModality() == modality && p->GetYear() == year)
            return row;
    }
    return -1;
}

CLot* CCtlLots::GetLot(int row) const
{
    return row >= 0 && row < m_count ? m_pLots[row] : nullptr;
}

CLot* CCtlLots::GetSelectedLot() const
{
    return GetLot(m_selected);
}

void CCtlLots::NotifySelection(CLot* lot)
{
    if (m_pSink != nullptr)
        m_pSink->SelectLot(lot);
}

void CCtlLots::RefreshRow(int row)
{
    CRect rect;
    if (row >= 0 && row < m_count && m_hWnd != nullptr && GetItemRect(row, &rect, LVIR_BOUNDS))
        InvalidateRect(&rect, FALSE);
}

void CCtlLots::OnLotChanged(int what, const CServerMessage* record, int index)
{
    if (index < 0)
    {
        if (what == kViewTenderLots && record != nullptr)
            MarkTenderRows(*record);
        if (what != kViewModelRebuilt)
            return;
        Reload();
        NotifySelection(GetSelectedLot());
        Invalidate(FALSE);
        return;
    }
    if (record == nullptr)
        return;
    const int row = FindRow(record->GetModality(), record->GetOfferer(), record->GetYear(), record->GetTenderNumber(),
                            record->GetLot(), record->GetItem());
    if (row < 0)
        return;
    CLot* lot = m_pLots[row];
    // An amount wider than its column widens it.
    if (TakeAmounts(*lot))
        FitAmountColumns();
    if (!lot->IsClusterItem())
    {
        // A cluster head's items follow it: their rows repaint whole.
        const int items = lot->GetItemCount();
        for (int i = 1; i <= items && row + i < m_count; ++i)
            MarkCells(row + i, kWholeRow);
    }
    else if (lot->GetHead() != nullptr)
    {
        const int headRow = FindRow(record->GetModality(), record->GetOfferer(), record->GetYear(),
                                    record->GetTenderNumber(), record->GetLot(), 0);
        if (headRow >= 0)
        {
            MarkCells(headRow, kWholeRow);
            if (headRow == m_selected)
                m_bSelectedChanged = true;
        }
    }
    int count = 0;
    const int* cells = CellsForCode(record->GetCode(), &count);
    unsigned mask = cells == nullptr ? kWholeRow : 0;
    for (int i = 0; i < count; ++i)
        mask |= 1u << cells[i];
    MarkCells(row, mask);
    if (row == m_selected)
        m_bSelectedChanged = true;
    SchedulePendingFlush();
}

void CCtlLots::MarkTenderRows(const CServerMessage& record)
{
    const CTender* tender = m_rooms.FindTender(CTenderKey::FromMessage(record));
    const auto first = tender != nullptr ? m_tenderRows.find(tender) : m_tenderRows.end();
    if (first == m_tenderRows.end())
        return; // no row of it shows
    const int begin = first->second;
    const int end = std::min(m_count, begin + tender->GetLots().GetCount());
    if (m_hWnd != nullptr)
    {
        const int top = GetTopIndex();
        const int last = std::min(end, top + GetCountPerPage() + 1);
        for (int row = std::max(begin, top); row < last; ++row)
            MarkCells(row, kWholeRow);
    }
    if (m_selected >= begin && m_selected < end)
        m_bSelectedChanged = true;
    SchedulePendingFlush();
}

void CCtlLots::MarkCells(int row, unsigned mask)
{
    if (row < 0 || row >= m_count || mask == 0)
        return;
    if (m_dirtyCells.size() < size_t(m_count))
        m_dirtyCells.resize(size_t(m_count), 0);
    unsigned char& marked = m_dirtyCells[size_t(row)];
    if (marked == 0)
        m_dirtyRows.push_back(row);
    marked = static_cast<unsigned char>(marked | mask);
}

void CCtlLots::SchedulePendingFlush()
{
    if (m_dirtyRows.empty() && !m_bSelectedChanged)
        return;
    m_bMarkedSinceTick = true;
    if (m_bFlushPending)
        return;
    m_bFlushPending = true;
    // Without a timer the changes are not left waiting.
    if (m_hWnd == nullptr || SetTimer(kFlushTimer, kFlushDelayMs, nullptr) == 0)
        FlushChanges();
}

void CCtlLots::DropPendingChanges()
{
    m_dirtyCells.clear();
    m_dirtyRows.clear();
    m_bSelectedChanged = false;
    if (m_bFlushPending && m_hWnd != nullptr)
        KillTimer(kFlushTimer);
    m_bFlushPending = false;
    m_bMarkedSinceTick = false;
}

void CCtlLots::FlushChanges()
{
    if (m_bFlushPending && m_hWnd != nullptr)
        KillTimer(kFlushTimer);
    m_bFlushPending = false;
    m_bMarkedSinceTick = false;
    const int64_t started = CClock::Get().SteadyMilliseconds();
    std::vector<int> rows;
    rows.swap(m_dirtyRows);
    // The columns' edges once for every marked cell.
    int edges[kColumnCount + 1] = {};
    if (!rows.empty() && m_hWnd != nullptr)
        for (int c = 0; c < kColumnCount; ++c)
            edges[c + 1] = edges[c] + GetColumnWidth(c);
    for (int row : rows)
    {
        // Every mark is taken, whether its row can still be painted or not.
        unsigned mask = 0;
        if (row < int(m_dirtyCells.size()))
        {
            mask = m_dirtyCells[size_t(row)];
            m_dirtyCells[size_t(row)] = 0;
        }
        CRect rect;
        if (mask == 0 || m_hWnd == nullptr || row >= m_count || !GetItemRect(row, &rect, LVIR_BOUNDS))
            continue;
        if (mask == kWholeRow)
        {
            InvalidateRect(&rect, FALSE);
            continue;
        }
        // Each cell's own rectangle, as DrawItem lays it out.
        for (int c = 0; c < kColumnCount; ++c)
            if ((mask & (1u << c)) != 0)
            {
                CRect cell(rect.left + edges[c], rect.top, rect.left + edges[c + 1], rect.bottom);
                InvalidateRect(&cell, FALSE);
            }
    }
    if (m_bSelectedChanged)
    {
        m_bSelectedChanged = false;
        NotifySelection(GetSelectedLot());
    }
    const int64_t ended = CClock::Get().SteadyMilliseconds();
    m_nextFlushMs = ended + std::min<int64_t>(kFlushDelayMaxMs, kFlushCostFactor * (ended - started));
}

void CCtlLots::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFlushTimer)
    {
        // Events still coming and the last flush's wait not over: the next
        // tick looks again (the timer repeats).
        if (m_bMarkedSinceTick && CClock::Get().SteadyMilliseconds() < m_nextFlushMs)
        {
            m_bMarkedSinceTick = false;
            return;
        }
        FlushChanges();
        return;
    }
    CListCtrl::OnTimer(nIDEvent);
}

void CCtlLots::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    if (row < 0 || row >= m_count)
        return;
    const CLot* lot = m_pLots[row];
    HDC hdc = lpDrawItemStruct->hDC;
    const RECT& item = lpDrawItemStruct->rcItem;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 || row == m_selected;
    const COLORREF back = selected ? kSelectedColour : ::GetSysColor(COLOR_WINDOW);
    const COLORREF oldBack = ::SetBkColor(hdc, back);
    // The list leaves the highlight text colour in the DC of a selected row;
    // the cells are black on yellow (the state column sets its own colour).
    const COLORREF oldText = ::SetTextColor(hdc, RGB(0, 0, 0));
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &item, nullptr, 0, nullptr);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    RECT cell = item;
    for (int column = 0; column < kColumnCount; ++column)
    {
        cell.right = cell.left + GetColumnWidth(column);
        // A gap between a cell's text and the next cell's.
        RECT text = cell;
        text.right -= kCellGap;
        lot->DrawCell(hdc, column, text);
        cell.left = cell.right;
    }
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBack);
}

void CCtlLots::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* p = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (m_reloading || (p->uChanged & LVIF_STATE) == 0)
        return;
    if ((p->uNewState & LVIS_SELECTED) == 0 || (p->uOldState & LVIS_SELECTED) != 0)
        return;
    if (p->iItem < 0 || p->iItem >= m_count)
        return;
    const int previous = m_selected;
    m_selected = p->iItem;
    // The new lot is shown whole now: a change of the old one is moot.
    m_bSelectedChanged = false;
    // Both rows repaint: the yellow follows the selection.
    RefreshRow(previous);
    RefreshRow(m_selected);
    NotifySelection(m_pLots[m_selected]);
}

void CCtlLots::OnFindItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Type-ahead: the next row whose "Edital" starts with the typed text,
    // or -1 (the selection stays); see list_type_ahead.h.
    *pResult = ExtFindVirtualListRow(pNMHDR, m_count, [this](int row, char* text, size_t size) {
        if (row >= 0 && row < m_count)
            m_pLots[row]->FormatTenderCell(text, size);
    });
}
