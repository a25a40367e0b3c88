// The bids list of the "Lista de Lances" bar: one owner-drawn row per
// participant of the selected lot, coloured by the participant's standing
// (best, own, disqualified, no bid yet). For the tender's auctioneer a
// context menu classifies or disqualifies the participant, or opens its
// proposal on the operator's web site.
#pragma once

#include "framework/framework.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class CExtPopupMenuWnd;
class CLot;

// The data of one row, kept by the list (the list box itself holds no data
// for its rows).
struct CBidItem
{
    enum
    {
        kTextSize = 80
    };
    char text[kTextSize] = {}; // display text, up to 79 characters
    double value = 0.0;        // the bid's equalized value
    int decimals = 3;
    int32_t idLow = 0;  // the participant's key (document number:
    int32_t idHigh = 0; //   idLow in the low half)
    bool best = false;
    bool own = false;
    bool disqualified = false;
    CLot* lot = nullptr;
};

// The items of a list's rows by index: a count, and the items made so far
// (a row's item is made blank when it is first asked for, then described
// from its bid when drawn), so that a lot of a million bids costs its count
// and the rows looked at, not a million blank items (filling the list took
// a third of a second and 120 MB). An item handed out stays where it is
// while rows are added.
class CBidRows
{
public:
    size_t size() const { return m_count; }
    void clear()
    {
        m_count = 0;
        m_items.clear();
    }
    void resize(size_t count);
    void push_back(const CBidItem& item);
    CBidItem& operator[](size_t row) { return m_items[row]; }

private:
    size_t m_count = 0;
    std::unordered_map<size_t, CBidItem> m_items;
};

// The list box is made with LBS_OWNERDRAWFIXED | LBS_NODATA: its rows are
// only a count, set in one message (LB_SETCOUNT), so that a busy lot of
// thousands of bids is filled and emptied without a message per row (an
// ordinary list box adds each row with a message and tells its owner of
// each deleted one with WM_DELETEITEM); row i draws the item i kept here.
class CCtlBids : public CListBox
{
    DECLARE_DYNAMIC(CCtlBids)
public:
    enum
    {
        kRowHeight = 18,
        kTextIndent = 25,
        kMarkLeft = 15,
        // Between the participant's text and the amount.
        kAmountGap = 8,
        // New rows below the rows in view change only the scroll bar, whose
        // refresh costs the platform about as much as the rest of a burst's
        // update: while bids keep coming the list box is given such rows at
        // most once a period, and the timer gives it the rest as soon as no
        // bid has come for the quiet time (the stream has paused or ended),
        // so the scroll bar lags the last bid by no more than that.
        kRowCountTimer = 0x4C42,
        kRowCountPeriodMs = 1000,
        kRowCountQuietMs = 100
    };
    static constexpr COLORREF kBackColour = RGB(191, 219, 255);
    static constexpr COLORREF kSelectedBackColour = RGB(192, 192, 192);
    static constexpr COLORREF kValueColour = RGB(0, 0, 0);
    static constexpr COLORREF kNoBidColour = RGB(192, 192, 192);
    static constexpr COLORREF kBestColour = RGB(255, 0, 0);
    static constexpr COLORREF kOwnColour = RGB(0, 0, 255);
    static constexpr COLORREF kDisqualifiedColour = RGB(128, 128, 128);

    CCtlBids() = default;
    ~CCtlBids() override;

    // Replaces every row by the bids of the lot (in the lot's order); null
    // leaves the list empty.
    void Fill(CLot* lot);
    // The lot shown changed (a live event): the list shows what Fill would,
    // without rebuilding the rows. Rows are added for new bids, the rows in
    // view are brought up to date and repainted where they changed, and
    // every other row is brought up to date when it comes into view or is
    // asked for; as after a fill, no row is selected and the first row is
    // at the top. Another lot (or none) than the one shown: Fill.
    // New rows that start below the rows in view reach the list box (its
    // count and scroll bar) at once when it last got rows at least
    // kRowCountPeriodMs ago, otherwise when kRowCountTimer fires after
    // kRowCountQuietMs without new bids, or at the end of the period,
    // whichever comes first.
    void Update(CLot* lot);
    // Rows kept for the lot that the list box has not been given yet.
    bool HasPendingRows() const { return m_bRowsPending; }
    // Gives the list box every kept row now.
    void FlushPendingRows();
    // Appends one row; returns its index, or a negative value on failure
    // (LB_ERRSPACE).
    int AddBid(int32_t idLow, int32_t idHigh, LPCSTR text, double value, bool best, bool own, bool disqualified,
               CLot* lot);
    // The item of the selected row, or null.
    CBidItem* GetSelectedItem() const;
    // The item of a row, or null.
    CBidItem* GetItem(int row) const;
    CLot* GetLot() const { return m_pLot; }

    // Runs a command of the context menu on the selected row (classify,
    // disqualify, proposal): asks, sends, opens the page.
    void RunCommand(UINT command);

    // The participant's proposal key for the web pages:
    // year, modality, offerer, tender, lot, document number and display text.
    static CString BuildProposalKey(const CLot& lot, const CBidItem& item);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    // Steps that leave the process, virtual so that tests can answer them.
    // Tracks the context menu at a screen point; the chosen command or 0.
    virtual UINT TrackContextMenu(CExtPopupMenuWnd* menu, CPoint point);
    // Sends classify (450) or disqualify (460) for the participant.
    virtual bool SendCommand(WORD code, const CLot* lot, int32_t idLow, int32_t idHigh);

    // A list made by Create is always one without data (a dialog's list
    // has the style in its template).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // A message to the list box's own procedure, called directly rather than
    // sent: the rows are the list's own business, and a sent message first
    // runs the thread's window-procedure hooks (the resizable dialogs'),
    // which cost the platform several server round trips and have nothing
    // to see in a list's row operations. A burst adds one row per bid, and
    // every painted row reads its item.
    LRESULT ListMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int RowCount() const { return int(ListMessage(LB_GETCOUNT)); }
    // Appends an item (no row yet); false when out of memory.
    bool AppendItem(const CBidItem& item);
    // Gives the list box as many rows as there are items; false (and the
    // items cut back to the rows there are) when it has no room. Nothing is
    // pending afterwards.
    bool SyncRowCount();
    // The same with the list's drawing off, so that it catches up (its
    // scroll bar, the rows below) once.
    void SyncRowCountQuietly();
    // Sets kRowCountTimer to fire when the pending rows are due (the quiet
    // time after the last new bid or the end of the period); false when the
    // platform has no timer to give.
    bool ArmRowCountTimer(int64_t now);
    void ShowContextMenu(CPoint point);
    // The row's data as the lot's bid of that index gives it now (as Fill
    // computes it); true when it changed.
    bool RefreshRow(int row) const;
    // The same for a row whose item is known.
    bool RefreshItem(int row, CBidItem& item) const;
    // The rows [first, last) of what the list shows.
    void VisibleRows(int& first, int& last) const;

    CLot* m_pLot = nullptr;
    // Items kept beyond the list box's rows (kRowCountTimer runs), when
    // the list box last got rows from Update (steady ms; none since the
    // fill: the next Update gives them at once), and when Update last added
    // items.
    bool m_bRowsPending = false;
    bool m_bRowsSynced = false;
    int64_t m_rowsSyncedMs = 0;
    int64_t m_rowsAddedMs = 0;
    HICON m_hBestIcon = nullptr;
    bool m_bIconLoaded = false; // loaded (or found missing) once
    // Row i's item, brought up to date when it is drawn or asked for.
    mutable CBidRows m_items;
};
