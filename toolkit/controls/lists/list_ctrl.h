// CExtListCtrl: the toolkit's list view. The platform's list view with its
// native header taken over by an embedded CExtHeaderCtrl, flicker-free
// painting, sorting by one or several columns on header clicks, column
// sizing on a divider double click, keys for dialogs, read-only labels, and
// its column state (widths, limits, order, view mode, sort order) stored in
// an archive or in the registry.
//
// Stored column state (StateSerialize), little-endian 32-bit values: a
// reserved 0; the content flags (0x1 extents, 0x2 column order, 0x4 sort
// order, 0x8 view mode, never 0); the column count C; with 0x1, per column
// width, minWidth, maxWidth; with 0x2, the header's order array; with 0x8,
// the view mode (the list-view type bits of the style); with 0x4, the sort
// order in its own stored form. In the registry the stream is kept by the
// registry archiver under
// "Software\<regkey>\<app>\Talvex\Profiles\<profile>\CExtListCtrl".
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_spy.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/controls/lists/header_ctrl.h"
#include "toolkit/controls/lists/list_ctrl_data_sort_order.h"

#include <memory>
#include <vector>

class CExtListCtrl : public CListCtrl, public CExtPmBridge, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtListCtrl)
public:
    // Posted to itself after creation and subclassing: take over the header.
    static constexpr UINT WM_TAKE_OVER_HEADER = WM_USER + 123;

    CExtListCtrl();
    ~CExtListCtrl() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // ---- virtual operations, after the platform's -------------------------

    // Subclasses the native header (child id 0) with the embedded header;
    // true when it has a window.
    virtual bool SubclassHeaderCtrl();
    virtual CExtHeaderCtrl& GetHeaderCtrl();
    // Every entry names a column of the header (an empty order is valid).
    virtual bool IsSortOrderValid(const CExtListCtrlDataSortOrder& order);
    // Compares two rows by the order's columns: cells that both parse as
    // dates (the platform's parsing in the user's locale) by date, others
    // as byte-wise, case-sensitive text; descending entries negate.
    virtual int CompareItems(const CExtListCtrlDataSortOrder& order, int nRow1, int nRow2);
    // Exchanges the texts of every column and the image, item data and
    // state (mask 0xFF0F) of two rows.
    virtual void SwapItems(int nRow1, int nRow2);
    // Sorts the rows lo..hi (-1: the last) by the order.
    virtual bool SortItems(const CExtListCtrlDataSortOrder& order, int nLo = 0, int nHi = -1);
    virtual void AutoSizeColumn(int nColumn, bool bByCells, bool bByHeader);
    // Raises the user exception for an empty or a mismatching flag set or a
    // bad view mode, the archive exception (bad schema) for another column
    // count. Loading reads and checks the whole stream before it changes
    // anything.
    virtual void StateSerialize(CArchive& ar, bool bExtents = true, bool bOrder = true, bool bSortOrder = true,
                                bool bViewMode = true);
    virtual bool StateLoad(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, LPCTSTR lpszProfileName,
                           HKEY hKeyRoot = HKEY_CURRENT_USER, bool bExtents = true, bool bOrder = true,
                           bool bSortOrder = true, bool bViewMode = true);
    virtual bool StateSave(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, LPCTSTR lpszProfileName,
                           HKEY hKeyRoot = HKEY_CURRENT_USER, bool bExtents = true, bool bOrder = true,
                           bool bSortOrder = true, bool bViewMode = true);
    // Every resize step of the header (its HDN_TRACK record); nothing here.
    virtual void OnHeaderTrack(CExtHeaderCtrl* pHeader, NMHEADERA* pNMHeader);

    // ---- selection and columns --------------------------------------------

    int GetFocusedItem() const;
    int SetFocusedItem(int nRow, bool bSelect = true, bool bUnselectOthers = true);
    void GetSelectedItems(std::vector<int>& rows, bool bAscending = true) const;
    void SetSelectedItems(const std::vector<int>& rows);
    void SetItemSelected(int nRow, bool bSelect);
    void ModifyExtendedStyle(DWORD dwRemove, DWORD dwAdd);
    bool ResortItems(int nLo = 0, int nHi = -1);
    int GetColumnExtent(int nColumn) const;
    void SetColumnExtent(int nColumn, int nWidth);
    bool IsReadOnly() const { return readOnly; }

    bool sortOnHeaderClick = true;
    bool multiSortWithShift = true;
    bool autoSizeByItems = false;
    bool autoSizeByHeader = true;
    bool selectAllWithCtrlA = false;
    bool readOnly = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreSubclassWindow() override;

    void OnPaint();
    // Answers true when the key was consumed.
    bool OnKeyDownBefore(UINT nChar, LPARAM lParam);
    void PassKeyToDialog(UINT nChar);
    LRESULT OnHeaderNotify(NMHDR* pNMHDR, bool& bHandled);
    int HeaderItemCount();

    // The cells of the sort order's columns, each read once and parsed at
    // most once while SortItems runs; rows are those of the list before the
    // sort, which stays unchanged while the row indices are sorted.
    struct SortKey
    {
        const char* pszText = ""; // in the cache's text block, or strOwn
        CString strOwn;           // a cell read on its own
        bool bDate = false;
        double dDate = 0.0;
        bool bRead = false;
        bool bParsed = false;
    };
    struct SortCache
    {
        std::vector<LONG> columns;
        std::vector<std::vector<SortKey>> keys; // [column slot][row]
        std::vector<std::vector<char>> texts;   // [column slot]: the cells read together
        std::vector<bool> filled;               // the rows being sorted are read
        int nLo = 0;
        int nHi = -1;
    };
    // Parses the text as a date and time (the platform's parsing, the
    // user's default locale, no flags).
    static void ParseKey(SortKey& key);
    // Whether the cell is a date, parsed on the first question.
    static bool IsDateKey(SortKey& key);
    SortKey& CachedKey(int nSlot, LONG nColumn, int nRow);
    void QuickSort(const CExtListCtrlDataSortOrder& order, std::vector<int>& rows, int nLo, int nHi);

    // While SortItems puts the sorted order in place: what each row being
    // moved held (every column's text, image, item data, state), read from
    // the control once, and which of those each position is to hold and
    // holds. SwapItems exchanges what two positions are to hold; the
    // control is written when the order is in place, once per moved row,
    // or before any other message reaches it (so that whoever asks sees
    // the rows exchanged).
    struct RowContent
    {
        size_t nFirstText = 0; // of the columns' texts (label first) in RowContents::texts
        int nImage = 0;
        LPARAM lParam = 0;
        UINT nState = 0;
    };
    struct RowContents
    {
        int nLo = 0;
        int nColumns = 1;
        std::vector<RowContent> read;   // [position - nLo], as first read
        std::vector<char> texts;        // the texts read, each ended by a zero
        std::vector<size_t> textStarts; // [nFirstText + column] into texts
        std::vector<bool> bRead;
        std::vector<int> wanted;              // [position - nLo]: the entry of read to hold
        std::vector<int> held;                // [position - nLo]: the entry the control holds
        std::vector<int> pending;             // positions - nLo whose wanted and held may differ
        bool bBusy = false;                   // the list itself reads or writes the rows
        std::unique_ptr<SortCache> pSortKeys; // the cells the comparisons read
    };
    // The index of the row's entry (read on first use), or -1 outside the
    // rows being put in place.
    int KeptRowIndex(int nRow);
    // Writes every position whose content changed into the control.
    void WriteKeptRows();

    CExtHeaderCtrl m_wndHeader;
    std::unique_ptr<SortCache> m_pSortCache;
    std::unique_ptr<RowContents> m_pRowContents;
};
