// The lots list: one owner-drawn row for every lot and item of every tender
// of the chosen rooms, in room, tender and lot order. The list is virtual
// (LVS_OWNERDATA): the platform list keeps only the row count and the
// selection, the rows are an array of lot pointers here, so a load of any
// size is shown at once and costs a pointer a row. Each cell is painted by
// its lot (CLot::DrawCell); the list keeps the rows, the selection, and
// repaints exactly the cells a server event changed. Live events only mark
// what they change: a burst of them is repainted, and the selected lot shown
// again, once, when the list's flush timer fires (or FlushChanges is
// called).
#pragma once

#include "framework/framework.h"
#include "client/lots_header.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CLot;
class CTender;
class CRoomTable;
class CServerMessage;

// Who is told when the selected lot changes (the main frame).
class CLotSelectionSink
{
public:
    virtual ~CLotSelectionSink() = default;
    // The lot of the newly selected row; null when the list is empty.
    virtual void SelectLot(CLot* lot) = 0;
};

class CCtlLots : public CListCtrl
{
    DECLARE_DYNAMIC(CCtlLots)

public:
    enum
    {
        kColumnCount = 8,
        kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                 LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER | LVS_OWNERDATA,
        // The timer that flushes marked changes, and its period: a burst of
        // events within it costs one repaint. While events keep coming, a
        // flush that took long waits, after it, nine times as long as it
        // took (up to the maximum) before the next one, so that flushing
        // takes no more than a tenth of the time of a stream; once a period
        // passes without a new event the changes are flushed at once.
        kFlushTimer = 0x4C56,
        kFlushDelayMs = 40,
        kFlushDelayMaxMs = 250,
        kFlushCostFactor = 9,
        // Between a cell's text and the next cell.
        kCellGap = 6
    };
    // Selected rows are painted in this colour, focused or not.
    static constexpr COLORREF kSelectedColour = RGB(255, 255, 0);

    // The rows come from the rooms of the table; selection changes go to the
    // sink (may be null, and set later).
    explicit CCtlLots(const CRoomTable& rooms, CLotSelectionSink* sink = nullptr);
    ~CCtlLots() override;

    void SetSelectionSink(CLotSelectionSink* sink) { m_pSink = sink; }

    // Makes the list's header control paint itself through CHeader.
    BOOL AttachHeader();
    CHeader& GetHeader() { return m_header; }

    // Deletes all rows and columns and adds the eight columns, each as wide
    // as its title plus 17 pixels (the amount columns then as FitAmountColumns
    // lays them out).
    void InsertColumns();
    // The amount columns ("Qtd", "Pço Abertura", "Melhor Pço") as wide as
    // their titles and their widest amounts with a gap, so that no amount
    // runs into the next column; the two price columns share the room the
    // list has beyond its columns, widening with the window. Done after a
    // load, after an event that widened an amount, and when the list's
    // size changes.
    void FitAmountColumns();
    static bool IsAmountColumn(int column) { return column == 3 || column == 5 || column == 6; }
    // Rebuilds every row from the rooms and selects the first row.
    void Reload();
    // Deletes every row and empties the lot array (its capacity stays).
    void Clear();

    // The first row whose lot has exactly this key, or -1. Found through
    // the model's indexes (the row of a tender's lot is its tender's first
    // row plus its index), not by walking the rows.
    int FindRow(BYTE modality, int32_t offerer, BYTE year, WORD tender, WORD lot, WORD item) const;
    // The lot of the selected row, or null when the list is empty.
    CLot* GetSelectedLot() const;
    int GetSelectedRow() const { return m_selected; }
    // The lot of a row; null for a row that does not exist.
    CLot* GetLot(int row) const;
    int GetLotCount() const { return m_count; }

    // A server event has been applied to the model: index >= 0 marks the
    // rows and cells of the lot the record addresses for repainting (and the
    // selection sink for telling, when it is the selected lot) and starts
    // the flush timer; index < 0 with kViewModelRebuilt reloads the whole
    // list at once, with kViewTenderLots marks the shown rows of the
    // record's tender (and the sink, when the selected row is one of its).
    void OnLotChanged(int what, const CServerMessage* record, int index);
    // Does what the live events since the last flush left to do, at once:
    // invalidates each marked cell once, and tells the sink the selected lot
    // once when any of them changed it.
    void FlushChanges();
    bool HasPendingChanges() const { return m_bFlushPending; }
    // Repaints a whole row now (a live change marks cells for the flush).
    void RefreshRow(int row);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // A ceiling on the lot array's capacity (0: none). Lets tests exhaust
    // the array the way a failed allocation would.
    void SetCapacityLimit(int limit) { m_capacityLimit = limit; }

protected:
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // A key typed in the list (type-ahead): the row to select, by the
    // contract of toolkit/controls/lists/list_type_ahead.h over the rows'
    // first column; none found leaves the selection where it was.
    afx_msg void OnFindItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // From the keyboard (Shift+F10, the menu key): the menu the list's
    // parents show for a right click, at the selected row (the top of the
    // rows when none is selected) rather than at the pointer.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void AddColumn(LPCTSTR text, int index);
    // Appends a lot pointer, doubling the capacity when full; false when
    // the array cannot grow.
    bool AppendLot(CLot* lot);
    // Room for this many lot pointers in all; false when there is none
    // (nothing changes then: appending finds out by itself).
    bool Reserve(size_t lots);
    void NotifySelection(CLot* lot);
    // Marks cells of a row (bit c: column c; all bits: the whole row) for
    // the next flush, and schedules it.
    void MarkCells(int row, unsigned mask);
    void SchedulePendingFlush();
    // Marks the rows of the record's tender that show now: the others paint
    // what the model holds when they come into view.
    void MarkTenderRows(const CServerMessage& record);
    // Forgets marked changes (the rows they name are gone).
    void DropPendingChanges();
    // Takes the lot's amounts into the widest ones of their columns; true
    // when one of them is wider than what the columns were laid out for.
    bool TakeAmounts(const CLot& lot);
    // The width the amount column needs for its widest amount and the gap,
    // and the width of a column's title with its room around it.
    int AmountWidth(int column) const;
    int TitleWidth(int column) const;

    // The widest amount of each amount column, as the largest magnitude
    // shown and whether a negative one is shown (the digits of the list's
    // font are all as wide: the largest number is the widest text).
    struct CWidestAmount
    {
        double magnitude = 0.0;
        bool negative = false;
    };
    CWidestAmount m_widest[kColumnCount];
    bool m_fittingColumns = false;

    const CRoomTable& m_rooms;
    CLotSelectionSink* m_pSink;
    // The first row of each tender's lots, as the last Reload laid them out.
    std::unordered_map<const CTender*, int> m_tenderRows;
    CLot** m_pLots = nullptr; // row index = array index
    int m_count = 0;
    int m_capacity = 0;
    int m_capacityLimit = 0;
    int m_selected = 0;
    bool m_reloading = false;
    // Marked cells by row (bit per column) and the rows that have any.
    std::vector<unsigned char> m_dirtyCells;
    std::vector<int> m_dirtyRows;
    bool m_bSelectedChanged = false; // the sink is told at the flush
    bool m_bFlushPending = false;
    // An event was marked since the timer last fired.
    bool m_bMarkedSinceTick = false;
    // While events keep coming, no flush before this steady time (ms).
    int64_t m_nextFlushMs = 0;
    CHeader m_header;
};
