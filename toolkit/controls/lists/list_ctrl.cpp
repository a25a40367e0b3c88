/*
 * Adds sorting by several columns, stored column state and extra keys to the platform list view,
 * and takes over its header once a posted message arrives. A sort first orders row indices,
 * comparing cell texts kept in a cache, and then applies the result through SwapItems, which
 * during that phase only records what each position is to hold; WriteKeptRows brings it into the
 * control. WindowProc writes recorded rows before it handles a message, so nobody sees a
 * half-applied order. Header notifications return through WindowProc to start sorts, fit widths or
 * pass on a new column order. Saving and loading share one stream routine.
 */
#include "toolkit/controls/lists/list_ctrl.h"

#include "toolkit/controls/lists/list_type_ahead.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/registry_archiver.h"
#include "toolkit/controls/lists/lists_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtListCtrl, CListCtrl)

namespace {

// Part of the registry path that StateLoad and StateSave both build; with another text, states
// saved earlier would not be found.
constexpr char kListCtrlSection[] = "CExtListCtrl";

// The state bits SwapItems exchanges: focus, selection, cut, drop-highlight,
// overlay and state image.
constexpr UINT kSwappedStateMask = 0xFF0F;

// GetKeyState gives the key as it was when the message now being handled was queued, and its high
// bit means pressed.
bool IsKeyDown(int nVirtualKey)
{
    return (::GetKeyState(nVirtualKey) & 0x8000) != 0;
}

} // namespace

CExtListCtrl::CExtListCtrl() : CExtHookSpy(0)
{
    // Paired with LeavePaintManagerList in the destructor.
    JoinPaintManagerList();
}

CExtListCtrl::~CExtListCtrl()
{
    LeavePaintManagerList();
}

void CExtListCtrl::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    ext_lists_detail::RefreshForChangedPaintManager(*this, pPM == GetPaintManager());
}

// ---- the header -----------------------------------------------------------------------------------------

bool CExtListCtrl::SubclassHeaderCtrl()
{
    // May be called any number of times; after the first success it does nothing. GetHeaderCtrl
    // relies on this and calls it every time.
    if (m_wndHeader.GetSafeHwnd() != nullptr)
        return true;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    // The header of a list view normally is the child with identifier 0; the message covers a list
    // where that child is not found.
    HWND hWndHeader = ::GetDlgItem(m_hWnd, 0);
    if (hWndHeader == nullptr)
        hWndHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    if (hWndHeader == nullptr || !m_wndHeader.SubclassWindow(hWndHeader))
        return false;
    m_wndHeader.Invalidate();
    m_wndHeader.UpdateWindow();
    return true;
}

// Takes the header over on demand. The object is returned even when there is no header window yet,
// so a caller has to test its handle, as HeaderItemCount does.
CExtHeaderCtrl& CExtListCtrl::GetHeaderCtrl()
{
    SubclassHeaderCtrl();
    return m_wndHeader;
}

int CExtListCtrl::HeaderItemCount()
{
    CExtHeaderCtrl& header = GetHeaderCtrl();
    return header.GetSafeHwnd() != nullptr ? header.GetItemCount() : 0;
}

void CExtListCtrl::OnHeaderTrack(CExtHeaderCtrl*, NMHEADERA*) {}

// One column outside the header makes the whole order invalid; an empty order is valid.
bool CExtListCtrl::IsSortOrderValid(const CExtListCtrlDataSortOrder& order)
{
    const int nColumns = HeaderItemCount();
    for (const auto& info : order.m_arrItems)
        if (info.nColumn < 0 || info.nColumn >= nColumns)
            return false;
    return true;
}

// ---- sorting ----------------------------------------------------------------------------------------------

namespace {

// A cell's text: into the stack buffer when it fits (the usual case, no
// allocation), else into the string.
struct CellText
{
    char szShort[512];
    CString strLong;
    // Points into this object or into strLong, so a copied CellText would still point at the
    // original's buffer.
    const char* psz = szShort;

    // The object can be reused; each call replaces the text that psz gave before.
    void Read(CListCtrl& list, int nRow, int nColumn)
    {
        LVITEMA lvi = {};
        lvi.iSubItem = nColumn;
        lvi.pszText = szShort;
        lvi.cchTextMax = static_cast<int>(sizeof szShort);
        // Leaves an empty text if the control writes nothing.
        szShort[0] = '\0';
        const int nLength = static_cast<int>(
            ::SendMessageA(list.m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&lvi)));
        psz = szShort;
        // A length of 511 fills the buffer and may be a cut-off text, so the cell is read again
        // without a limit; 510 characters are known to be complete.
        if (nLength >= static_cast<int>(sizeof szShort) - 1)
        {
            strLong = list.GetItemText(nRow, nColumn);
            psz = strLong;
        }
    }
};

// Appends a cell's text and its ending zero to a block of texts; answers
// where it starts. Cells read in bulk go into one block rather than a heap
// string each: many small blocks make every later allocation slower.
size_t AppendCellText(std::vector<char>& block, CListCtrl& list, int nRow, int nColumn)
{
    CellText text;
    text.Read(list, nRow, nColumn);
    // The start is given as an offset, not a pointer, because a later insertion may move the
    // block.
    const size_t nStart = block.size();
    block.insert(block.end(), text.psz, text.psz + std::strlen(text.psz) + 1);
    return nStart;
}

} // namespace

// Decides whether the text is a date and keeps its value. Empty text, text that cannot be widened
// and text that does not parse all leave bDate false, and the key is then compared as text.
void CExtListCtrl::ParseKey(SortKey& key)
{
    key.bDate = false;
    if (key.pszText[0] == '\0')
        return;
    // The length -1 makes the count include the ending zero, so the buffer needs no extra place
    // for it.
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, key.pszText, -1, nullptr, 0);
    if (nWide <= 0)
        return;
    // Short cells (nearly all) are widened on the stack.
    WCHAR szShort[256];
    std::vector<WCHAR> wide;
    WCHAR* pWide = szShort;
    if (nWide > static_cast<int>(sizeof szShort / sizeof szShort[0]))
    {
        wide.resize(static_cast<size_t>(nWide));
        pWide = wide.data();
    }
    ::MultiByteToWideChar(CP_ACP, 0, key.pszText, -1, pWide, nWide);
    DATE date = 0;
    // The user's locale decides what counts as a date, so the same cells can sort differently for
    // another user.
    if (SUCCEEDED(::VarDateFromStr(pWide, LOCALE_USER_DEFAULT, 0, &date)))
    {
        key.bDate = true;
        key.dDate = date;
    }
}

// Answers the key of one cell during a sort. nSlot is the column's place in the cache's column
// list and nRow the row's index in the list. The key vectors have their full size before the sort
// starts, so CompareItems can hold two of these references at once.
CExtListCtrl::SortKey& CExtListCtrl::CachedKey(int nSlot, LONG nColumn, int nRow)
{
    std::vector<SortKey>& keys = m_pSortCache->keys[static_cast<size_t>(nSlot)];
    // The first use of a column reads the cells of every row being sorted.
    if (!m_pSortCache->filled[static_cast<size_t>(nSlot)])
    {
        // Set before the reads, so a comparison made while they run does not start a second bulk
        // read but takes the single read below.
        m_pSortCache->filled[static_cast<size_t>(nSlot)] = true;
        std::vector<char>& block = m_pSortCache->texts[static_cast<size_t>(nSlot)];
        std::vector<size_t> starts;
        starts.reserve(static_cast<size_t>(m_pSortCache->nHi - m_pSortCache->nLo + 1));
        for (int i = m_pSortCache->nLo; i <= m_pSortCache->nHi; ++i)
            starts.push_back(AppendCellText(block, *this, i, static_cast<int>(nColumn)));
        // A second pass, because the block may move while it grows: the pointers are valid only
        // once the last text is in.
        for (int i = m_pSortCache->nLo; i <= m_pSortCache->nHi; ++i)
        {
            SortKey& key = keys[static_cast<size_t>(i)];
            key.pszText = block.data() + starts[static_cast<size_t>(i - m_pSortCache->nLo)];
            key.bRead = true;
        }
    }
    SortKey& key = keys[static_cast<size_t>(nRow)];
    // Reached for rows outside nLo to nHi, which the bulk read leaves out. Such a key owns its
    // text.
    if (!key.bRead)
    {
        key.strOwn = GetItemText(nRow, static_cast<int>(nColumn));
        key.pszText = key.strOwn;
        key.bRead = true;
    }
    return key;
}

// Parses on first request and remembers the answer, so a cached cell is parsed at most once
// however often it is compared.
bool CExtListCtrl::IsDateKey(SortKey& key)
{
    if (!key.bParsed)
    {
        ParseKey(key);
        key.bParsed = true;
    }
    return key.bDate;
}

// Compares column by column in the order's sequence; the first column that differs decides and
// later ones only break ties. Negative means that nRow1 comes first, and 0 that the rows are equal
// in all columns of the order. It works without a sort too, and then reads the cells straight from
// the list.
int CExtListCtrl::CompareItems(const CExtListCtrlDataSortOrder& order, int nRow1, int nRow2)
{
    if (nRow1 == nRow2)
        return 0;
    // The number of rows the cache covers, 0 when no sort is comparing; bCached is then false for
    // any pair.
    const int nRows =
        m_pSortCache != nullptr && !m_pSortCache->keys.empty() ? static_cast<int>(m_pSortCache->keys[0].size()) : 0;
    const bool bCached = nRow1 >= 0 && nRow2 >= 0 && nRow1 < nRows && nRow2 < nRows;
    for (const auto& info : order.m_arrItems)
    {
        SortKey key1, key2;
        SortKey* p1 = &key1;
        SortKey* p2 = &key2;
        size_t nSlot = 0;
        if (bCached)
        {
            const auto it = std::find(m_pSortCache->columns.begin(), m_pSortCache->columns.end(), info.nColumn);
            // When the column is not cached, the slot equals the number of cached columns and the
            // test below falls back to reading the cells.
            nSlot = static_cast<size_t>(it - m_pSortCache->columns.begin());
        }
        if (bCached && nSlot < m_pSortCache->columns.size())
        {
            p1 = &CachedKey(static_cast<int>(nSlot), info.nColumn, nRow1);
            p2 = &CachedKey(static_cast<int>(nSlot), info.nColumn, nRow2);
        }
        else
        {
            key1.strOwn = GetItemText(nRow1, static_cast<int>(info.nColumn));
            key2.strOwn = GetItemText(nRow2, static_cast<int>(info.nColumn));
            key1.pszText = key1.strOwn;
            key2.pszText = key2.strOwn;
        }
        // Dates only when both cells are dates. A cell known not to be one
        // settles it without parsing the other: the second (in a sort the
        // pivot, compared with every row) is looked at first.
        const bool bBothDates = !(p1->bParsed && !p1->bDate) && IsDateKey(*p2) && IsDateKey(*p1);
        int nResult = 0;
        if (!bBothDates)
        {
            // A plain byte comparison, used also when just one of the cells is a date. Case
            // counts: "Z" (90) comes before "a" (97).
            const int n = std::strcmp(p1->pszText, p2->pszText);
            nResult = n < 0 ? -1 : (n > 0 ? 1 : 0);
        }
        else
            nResult = p1->dDate < p2->dDate ? -1 : (p1->dDate > p2->dDate ? 1 : 0);
        // The direction belongs to each column, so one order can mix ascending and descending
        // columns.
        if (nResult != 0)
            return info.bAscending ? nResult : -nResult;
    }
    return 0;
}

// Answers where a row stands in the kept contents, reading the row on first use, or -1 when no
// order is being put in place or the row is outside its range. With nLo = 5, row 7 has index 2.
int CExtListCtrl::KeptRowIndex(int nRow)
{
    RowContents* pContents = m_pRowContents.get();
    if (pContents == nullptr)
        return -1;
    const int nIndex = nRow - pContents->nLo;
    if (nIndex < 0 || nIndex >= static_cast<int>(pContents->read.size()))
        return -1;
    if (!pContents->bRead[static_cast<size_t>(nIndex)])
    {
        // A position is read before it is first written: it still holds
        // its own row.
        RowContent& content = pContents->read[static_cast<size_t>(nIndex)];
        // The reads below are messages to this same window. Without the flag, WindowProc would
        // write the pending rows at each of them and the gathering of writes would be lost. The
        // former value is put back, since the flag may already be set.
        const bool bWasBusy = pContents->bBusy;
        pContents->bBusy = true;
        // The row's texts take nColumns successive entries of textStarts from here on;
        // WriteKeptRows finds column c at nFirstText + c.
        content.nFirstText = pContents->textStarts.size();
        for (int nColumn = 0; nColumn < pContents->nColumns; ++nColumn)
        {
            // A cell the comparisons read already is taken from the sort's
            // cache (the position still holds its own row).
            const SortKey* pKey = nullptr;
            if (const SortCache* pSortKeys = pContents->pSortKeys.get())
            {
                const auto& columns = pSortKeys->columns;
                const auto it = std::find(columns.begin(), columns.end(), static_cast<LONG>(nColumn));
                if (it != columns.end())
                {
                    const auto& keys = pSortKeys->keys[static_cast<size_t>(it - columns.begin())];
                    // A column whose bulk read never ran, such as a tie-breaker that was not
                    // needed, has keys without text; these cells are read from the control.
                    if (nRow < static_cast<int>(keys.size()) && keys[static_cast<size_t>(nRow)].bRead)
                        pKey = &keys[static_cast<size_t>(nRow)];
                }
            }
            if (pKey != nullptr)
            {
                pContents->textStarts.push_back(pContents->texts.size());
                pContents->texts.insert(pContents->texts.end(), pKey->pszText,
                                        pKey->pszText + std::strlen(pKey->pszText) + 1);
            }
            else
                pContents->textStarts.push_back(AppendCellText(pContents->texts, *this, nRow, nColumn));
        }
        LVITEMA lvi = {};
        lvi.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        lvi.stateMask = kSwappedStateMask;
        lvi.iItem = nRow;
        GetItem(&lvi);
        pContents->bBusy = bWasBusy;
        content.nImage = lvi.iImage;
        content.lParam = lvi.lParam;
        content.nState = lvi.state & kSwappedStateMask;
        pContents->bRead[static_cast<size_t>(nIndex)] = true;
    }
    return nIndex;
}

// Brings the control up to what SwapItems recorded. For each position, wanted and held are indices
// into read: the row it is to show and the row it shows now. The contents come from that copy and
// not from the control, so the order of the writes does not matter.
void CExtListCtrl::WriteKeptRows()
{
    RowContents* pContents = m_pRowContents.get();
    if (pContents == nullptr || pContents->bBusy || pContents->pending.empty())
        return;
    // The writes go through WindowProc, which would call this method again; the flag stops that.
    // The destructor clears it also when a write throws.
    struct Busy
    {
        bool& bBusy;
        explicit Busy(bool& b) : bBusy(b) { bBusy = true; }
        ~Busy() { bBusy = false; }
    } busy(pContents->bBusy);
    while (!pContents->pending.empty())
    {
        const int nIndex = pContents->pending.back();
        // Removed before the write, so the loop always gets shorter, even if this position fails.
        pContents->pending.pop_back();
        const int nWanted = pContents->wanted[static_cast<size_t>(nIndex)];
        int& nHeld = pContents->held[static_cast<size_t>(nIndex)];
        // A position can be pending several times or have got its first row back; it is written
        // only while the two differ.
        if (nWanted == nHeld)
            continue;
        const RowContent& content = pContents->read[static_cast<size_t>(nWanted)];
        const RowContent& replaced = pContents->read[static_cast<size_t>(nHeld)];
        const int nRow = pContents->nLo + nIndex;
        const auto text = [pContents](const RowContent& row, int nColumn) {
            return pContents->texts.data() + pContents->textStarts[row.nFirstText + static_cast<size_t>(nColumn)];
        };
        // As SwapItems writes a row: the texts that differ, then the label
        // with the image, item data and state.
        for (int nColumn = 1; nColumn < pContents->nColumns; ++nColumn)
            if (std::strcmp(text(content, nColumn), text(replaced, nColumn)) != 0)
                SetItemText(nRow, nColumn, text(content, nColumn));
        LVITEMA lvi = {};
        lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        lvi.stateMask = kSwappedStateMask;
        lvi.iItem = nRow;
        lvi.pszText = const_cast<char*>(text(content, 0));
        lvi.iImage = content.nImage;
        lvi.lParam = content.lParam;
        lvi.state = content.nState;
        SetItem(&lvi);
        // Noted only after the last write, so held does not claim a row that was not fully
        // written.
        nHeld = nWanted;
    }
}

// Exchanges two rows with their texts, image, item data and state. Outside a sort both rows are
// read and written at once.
void CExtListCtrl::SwapItems(int nRow1, int nRow2)
{
    if (m_hWnd == nullptr || nRow1 == nRow2)
        return;
    // While SortItems puts its order in place, the two positions exchange
    // what they are to hold; the control is written later (WriteKeptRows).
    const int nIndex1 = KeptRowIndex(nRow1);
    const int nIndex2 = nIndex1 >= 0 ? KeptRowIndex(nRow2) : -1;
    // If just one of the rows lies in the range being sorted, the exchange is made directly in the
    // control.
    if (nIndex1 >= 0 && nIndex2 >= 0)
    {
        RowContents& contents = *m_pRowContents;
        std::swap(contents.wanted[static_cast<size_t>(nIndex1)], contents.wanted[static_cast<size_t>(nIndex2)]);
        contents.pending.push_back(nIndex1);
        contents.pending.push_back(nIndex2);
        return;
    }
    // A list without header columns still has its label, so one column is the least.
    const int nColumns = std::max(1, HeaderItemCount());
    CellText text1, text2;
    for (int nColumn = 1; nColumn < nColumns; ++nColumn)
    {
        text1.Read(*this, nRow1, nColumn);
        text2.Read(*this, nRow2, nColumn);
        // Equal cells need no write, which saves two messages and their repainting.
        if (std::strcmp(text1.psz, text2.psz) == 0)
            continue;
        SetItemText(nRow1, nColumn, text2.psz);
        SetItemText(nRow2, nColumn, text1.psz);
    }
    // The label travels with the image, item data and state.
    text1.Read(*this, nRow1, 0);
    // Both labels are read before either row is written, since the first SetItem overwrites one of
    // them.
    text2.Read(*this, nRow2, 0);
    LVITEMA lvi1 = {}, lvi2 = {};
    lvi1.mask = lvi2.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    lvi1.stateMask = lvi2.stateMask = kSwappedStateMask;
    lvi1.iItem = nRow1;
    lvi2.iItem = nRow2;
    GetItem(&lvi1);
    GetItem(&lvi2);
    // Only the targets change places: lvi1 keeps the contents of nRow1 and is now written to
    // nRow2, and lvi2 the other way round.
    std::swap(lvi1.iItem, lvi2.iItem);
    lvi1.mask = lvi2.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    lvi1.pszText = const_cast<char*>(text1.psz);
    lvi2.pszText = const_cast<char*>(text2.psz);
    SetItem(&lvi1);
    SetItem(&lvi2);
}

// Sorts rows[nLo] to rows[nHi], both included, by CompareItems. Equal rows may change their order:
// for 2a 2b 1 the pivot is 2b, 2a and 1 change places, and the result is 1 2b 2a.
void CExtListCtrl::QuickSort(const CExtListCtrlDataSortOrder& order, std::vector<int>& rows, int nLo, int nHi)
{
    // The rows stay where they are while the order of their indices is
    // sorted; the comparisons and swaps are those of sorting the rows in
    // place. The smaller part recurses, the larger one loops.
    while (nLo < nHi)
    {
        int i = nLo, j = nHi;
        // The pivot is remembered as a row and not as a position, so it stays the same when the
        // swaps move its entry.
        const int nPivotRow = rows[static_cast<size_t>((nLo + nHi) / 2)];
        while (i <= j)
        {
            // The bounds keep both scans inside the part, whatever the comparisons answer.
            while (i < nHi && CompareItems(order, rows[static_cast<size_t>(i)], nPivotRow) < 0)
                ++i;
            while (j > nLo && CompareItems(order, rows[static_cast<size_t>(j)], nPivotRow) > 0)
                --j;
            if (i > j)
                break;
            // Entries that compare equal stay where they are, which spares rows from being moved
            // in the control for nothing.
            if (i != j && CompareItems(order, rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]) != 0)
                std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
        // Now nLo to j holds nothing greater than the pivot and i to nHi nothing smaller.
        // Recursing only into the smaller part at least halves it each time, so even a bad choice
        // of pivots cannot make the recursion deep.
        if (j - nLo < nHi - i)
        {
            if (nLo < j)
                QuickSort(order, rows, nLo, j);
            nLo = i;
        }
        else
        {
            if (i < nHi)
                QuickSort(order, rows, i, nHi);
            nHi = j;
        }
    }
}

// Sorts the rows nLo to nHi, both included; -1 for nHi means the last row. An empty order or an
// empty list counts as success before anything else is checked, while an unknown column or a range
// outside the list answers false and changes nothing.
bool CExtListCtrl::SortItems(const CExtListCtrlDataSortOrder& order, int nLo, int nHi)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    const int nCount = GetItemCount();
    if (order.IsEmpty() || nCount == 0)
        return true;
    if (!IsSortOrderValid(order))
        return false;
    if (nHi == -1)
        nHi = nCount - 1;
    if (nLo < 0 || nHi >= nCount || nHi < nLo)
        return false;
    // A single row is sorted already.
    if (nHi == nLo)
        return true;
    // Covers the whole list although only the range is sorted, so that a row's index can be used
    // directly as the position in this vector and in the key vectors.
    std::vector<int> rows(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        rows[static_cast<size_t>(i)] = i;
    auto pCache = std::make_unique<SortCache>();
    // A column named twice in the order gets a single slot, so its cells are read once.
    for (const auto& info : order.m_arrItems)
        if (std::find(pCache->columns.begin(), pCache->columns.end(), info.nColumn) == pCache->columns.end())
            pCache->columns.push_back(info.nColumn);
    pCache->keys.assign(pCache->columns.size(), std::vector<SortKey>(static_cast<size_t>(nCount)));
    pCache->filled.assign(pCache->columns.size(), false);
    pCache->texts.resize(pCache->columns.size());
    pCache->nLo = nLo;
    pCache->nHi = nHi;
    // From here on CompareItems finds the cache and uses it.
    m_pSortCache = std::move(pCache);
    try
    {
        QuickSort(order, rows, nLo, nHi);
    }
    catch (...)
    {
        // A cache left behind would make later comparisons use texts that may no longer be in the
        // list.
        m_pSortCache.reset();
        throw;
    }
    // The comparisons' cache moves aside: a CompareItems called from here
    // on reads the list as it stands.
    std::unique_ptr<SortCache> pSortKeys = std::move(m_pSortCache);
    // The sorted order is applied with at most one swap per row: position k
    // takes the row that was at rows[k]. A row is read once, as it is first
    // swapped, and written once, when the order is in place.
    std::vector<int> at(rows.size()), where(rows.size());
    // at[k] is the row now at position k and where[r] the position of row r; each is the inverse
    // of the other, so the row a position needs is found without a search.
    for (size_t k = 0; k < rows.size(); ++k)
        at[k] = where[k] = static_cast<int>(k);
    const size_t nMoved = static_cast<size_t>(nHi - nLo + 1);
    auto pContents = std::make_unique<RowContents>();
    pContents->nLo = nLo;
    pContents->nColumns = std::max(1, HeaderItemCount());
    pContents->read.resize(nMoved);
    pContents->bRead.assign(nMoved, false);
    pContents->wanted.resize(nMoved);
    for (size_t k = 0; k < nMoved; ++k)
        pContents->wanted[k] = static_cast<int>(k);
    // At the start each position both shows and is to show its own row, so nothing counts as
    // changed.
    pContents->held = pContents->wanted;
    // Handed on so that KeptRowIndex can take texts the comparisons already read instead of asking
    // the control again.
    pContents->pSortKeys = std::move(pSortKeys);
    m_pRowContents = std::move(pContents);
    try
    {
        for (int k = nLo; k <= nHi; ++k)
        {
            // For the rows C A B, rows is 1 2 0. Position 0 needs row 1 and swaps with position 1,
            // giving A C B; position 1 needs row 2 and swaps with position 2, giving A B C;
            // position 2 is then right. Two swaps are recorded, and each of the three positions is
            // written once.
            const int nWanted = rows[static_cast<size_t>(k)];
            // A row already in its place is neither read nor written.
            if (at[static_cast<size_t>(k)] == nWanted)
                continue;
            const int nFrom = where[static_cast<size_t>(nWanted)];
            SwapItems(k, nFrom);
            std::swap(at[static_cast<size_t>(k)], at[static_cast<size_t>(nFrom)]);
            where[static_cast<size_t>(at[static_cast<size_t>(k)])] = k;
            where[static_cast<size_t>(at[static_cast<size_t>(nFrom)])] = nFrom;
        }
        WriteKeptRows();
    }
    catch (...)
    {
        // The swaps made so far reach the control as far as they can.
        try
        {
            WriteKeptRows();
        }
        catch (...)
        {}
        m_pRowContents.reset();
        throw;
    }
    // Ends the recording: later SwapItems calls write to the control directly.
    m_pRowContents.reset();
    return true;
}

// Sorts again by the order the header holds, for instance after cells have changed. Without a sort
// column nothing moves and the answer is true.
bool CExtListCtrl::ResortItems(int nLo, int nHi)
{
    if (m_hWnd == nullptr)
        return false;
    CExtListCtrlDataSortOrder order;
    GetHeaderCtrl().GetSortOrder(order);
    return SortItems(order, nLo, nHi);
}

// ---- columns -------------------------------------------------------------------------------------------------

int CExtListCtrl::GetColumnExtent(int nColumn) const
{
    // Being const, this method cannot take the header over; before that has happened it asks the
    // native header window directly.
    const HWND hWndHeader = m_wndHeader.GetSafeHwnd() != nullptr
                                ? m_wndHeader.GetSafeHwnd()
                                : (m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, 0) : nullptr);
    const int nColumns =
        hWndHeader != nullptr ? static_cast<int>(::SendMessageA(hWndHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
    // An index outside the columns, or a list without a header, gets a fixed width instead of an
    // error.
    if (nColumn < 0 || nColumn >= nColumns)
        return 120;
    return GetColumnWidth(nColumn);
}

// The column test also covers a list without a header, where the count is 0. The width travels in
// the low word of the parameter, so only its lower 16 bits count.
void CExtListCtrl::SetColumnExtent(int nColumn, int nWidth)
{
    if (nColumn < 0 || nColumn >= HeaderItemCount())
        return;
    ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColumn), MAKELPARAM(static_cast<WORD>(nWidth), 0));
}

// Fits a column to its cells, its header or the wider of both. If the header needs 80 and the
// cells 65, the control first sets 65, the maximum is 80, and the column is then set to 80. With
// both flags false nothing happens.
void CExtListCtrl::AutoSizeColumn(int nColumn, bool bByCells, bool bByHeader)
{
    if ((!bByCells && !bByHeader) || m_hWnd == nullptr || nColumn < 0 || nColumn >= HeaderItemCount())
        return;
    // Hides the width in between, which the measuring below really sets on the column.
    SetRedraw(FALSE);
    const int nBefore = GetColumnWidth(nColumn);
    int nNew = 0;
    if (bByHeader)
        nNew = std::max(0, static_cast<int>(GetHeaderCtrl().MeasureItemContent(nColumn).cx));
    if (bByCells)
    {
        // The control has to do the measuring: it sizes the column to its cells and the result is
        // read back.
        SetColumnWidth(nColumn, LVSCW_AUTOSIZE);
        nNew = std::max(nNew, GetColumnWidth(nColumn));
    }
    if (GetColumnWidth(nColumn) != nNew)
        SetColumnWidth(nColumn, nNew);
    SetRedraw(TRUE);
    if (nNew != nBefore)
        Invalidate();
}

// ---- selection --------------------------------------------------------------------------------------------

int CExtListCtrl::GetFocusedItem() const
{
    if (m_hWnd == nullptr)
        return -1;
    return GetNextItem(-1, LVNI_FOCUSED);
}

// Moves the focus and answers the row that had it before, -1 for none; an invalid row changes
// nothing. With bUnselectOthers, nRow ends up selected only if bSelect is set; without it, the
// selection of the other rows is left alone.
int CExtListCtrl::SetFocusedItem(int nRow, bool bSelect, bool bUnselectOthers)
{
    const int nPrevious = GetFocusedItem();
    if (m_hWnd == nullptr || nRow < 0 || nRow >= GetItemCount())
        return nPrevious;
    if (nRow == nPrevious && !bSelect && !bUnselectOthers)
        return nPrevious;
    if (!bUnselectOthers)
    {
        if (bSelect)
            SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
        SetItemState(nRow, LVIS_FOCUSED, LVIS_FOCUSED);
        return nPrevious;
    }
    const int nCount = GetItemCount();
    // Every row gets its final state in one pass; nRow itself loses its selection when bSelect is
    // false.
    for (int i = 0; i < nCount; ++i)
        SetItemState(i, (i == nRow && bSelect) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    SetItemState(nRow, LVIS_FOCUSED, LVIS_FOCUSED);
    return nPrevious;
}

void CExtListCtrl::GetSelectedItems(std::vector<int>& rows, bool bAscending) const
{
    rows.clear();
    if (m_hWnd == nullptr)
        return;
    // Each search starts behind the row found last, so the rows come in ascending order without
    // duplicates.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    if (!bAscending)
        std::reverse(rows.begin(), rows.end());
}

// Replaces the whole selection by the given rows. Indices outside the list are skipped, and
// duplicates do no harm.
void CExtListCtrl::SetSelectedItems(const std::vector<int>& rows)
{
    if (m_hWnd == nullptr)
        return;
    const int nCount = GetItemCount();
    // One flag per row lets the second loop set all states in a single pass instead of searching
    // the given rows for each of them.
    std::vector<bool> wanted(static_cast<size_t>(nCount), false);
    for (int nRow : rows)
        if (nRow >= 0 && nRow < nCount)
            wanted[static_cast<size_t>(nRow)] = true;
    for (int i = 0; i < nCount; ++i)
        SetItemState(i, wanted[static_cast<size_t>(i)] ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void CExtListCtrl::SetItemSelected(int nRow, bool bSelect)
{
    if (m_hWnd == nullptr || nRow < 0 || nRow >= GetItemCount())
        return;
    const bool bSelected = (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // The state is written only when it changes, so a repeated call does nothing.
    if (bSelected != bSelect)
        SetItemState(nRow, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Bits are removed first and then added, so a bit given in both ends up set.
void CExtListCtrl::ModifyExtendedStyle(DWORD dwRemove, DWORD dwAdd)
{
    if (m_hWnd == nullptr)
        return;
    const DWORD dwOld = GetExtendedStyle();
    const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    if (dwNew != dwOld)
        SetExtendedStyle(dwNew);
}

// ---- stored state ------------------------------------------------------------------------------------------

void CExtListCtrl::StateSerialize(CArchive& ar, bool bExtents, bool bOrder, bool bSortOrder, bool bViewMode)
{
    // One bit for each part, kept in the stream to tell which parts it holds: widths and sort
    // order alone give 0x1 | 0x4 = 0x5.
    const DWORD dwFlags =
        (bExtents ? 0x1u : 0u) | (bOrder ? 0x2u : 0u) | (bSortOrder ? 0x4u : 0u) | (bViewMode ? 0x8u : 0u);
    if (dwFlags == 0)
        AfxThrowUserException();
    CExtHeaderCtrl& header = GetHeaderCtrl();
    const int nCount = HeaderItemCount();
    if (ar.IsStoring())
    {
        // The stream starts with a reserved zero, the flags and the column count; the loading
        // branch has to read the parts in exactly the order written here.
        ar << DWORD(0) << dwFlags << static_cast<DWORD>(nCount);
        if (bExtents)
            for (int i = 0; i < nCount; ++i)
            {
                const CExtHeaderCtrl::EXTENDED_ITEM_DATA& rec = header.GetItemExtendedData(i);
                ar << static_cast<LONG>(GetColumnExtent(i)) << static_cast<LONG>(rec.minWidth)
                   << static_cast<LONG>(rec.maxWidth);
            }
        if (bOrder)
        {
            std::vector<int> order(static_cast<size_t>(nCount));
            if (nCount > 0)
                ::SendMessageA(header.GetSafeHwnd(), HDM_GETORDERARRAY, static_cast<WPARAM>(nCount),
                               reinterpret_cast<LPARAM>(order.data()));
            for (int n : order)
                ar << static_cast<LONG>(n);
        }
        // The view mode stands before the sort order in the stream, unlike in the parameter list.
        if (bViewMode)
            ar << static_cast<DWORD>(GetStyle() & LVS_TYPEMASK);
        if (bSortOrder)
        {
            CExtListCtrlDataSortOrder sortOrder;
            header.GetSortOrder(sortOrder);
            sortOrder.Serialize(ar);
        }
        return;
    }

    // The whole stream is read and checked before anything changes.
    DWORD dwReserved = 0, dwStoredFlags = 0, dwStoredCount = 0;
    ar >> dwReserved >> dwStoredFlags >> dwStoredCount;
    // The stored parts must be exactly those asked for: a state saved with 0x7 is refused when
    // loading with 0x3, since the parts carry no marks of their own to skip by.
    if (dwStoredFlags == 0 || dwStoredFlags != dwFlags)
        AfxThrowUserException();
    // Widths and order are stored by column index and mean nothing for another number of columns.
    if (dwStoredCount != static_cast<DWORD>(nCount))
        AfxThrowArchiveException(CArchiveException::badSchema);
    std::vector<LONG> extents;
    if (bExtents)
    {
        // Three values per column: width, smallest and largest width. Those of column 2 are at 6,
        // 7 and 8.
        extents.resize(static_cast<size_t>(nCount) * 3);
        for (LONG& n : extents)
            ar >> n;
    }
    std::vector<int> order;
    if (bOrder)
    {
        order.resize(static_cast<size_t>(nCount));
        for (int& n : order)
        {
            LONG l = 0;
            ar >> l;
            n = static_cast<int>(l);
        }
    }
    DWORD dwViewMode = 0;
    if (bViewMode)
    {
        ar >> dwViewMode;
        // Bits outside the view type would change other window styles, so such a value is refused.
        if ((dwViewMode & ~static_cast<DWORD>(LVS_TYPEMASK)) != 0)
            AfxThrowUserException();
    }
    CExtListCtrlDataSortOrder sortOrder;
    if (bSortOrder)
        sortOrder.Serialize(ar);

    // The view first: the platform list view takes column widths only in
    // the report and list views.
    if (bViewMode)
        ModifyStyle(LVS_TYPEMASK, dwViewMode);
    if (bExtents)
        for (int i = 0; i < nCount; ++i)
        {
            SetColumnExtent(i, static_cast<int>(extents[static_cast<size_t>(i) * 3]));
            CExtHeaderCtrl::EXTENDED_ITEM_DATA& rec = header.GetItemExtendedData(i);
            rec.minWidth = static_cast<int>(extents[static_cast<size_t>(i) * 3 + 1]);
            rec.maxWidth = static_cast<int>(extents[static_cast<size_t>(i) * 3 + 2]);
        }
    // The order goes to the header through the list view, which places the
    // cells by it.
    if (bOrder && nCount > 0)
        ::SendMessageA(m_hWnd, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(nCount),
                       reinterpret_cast<LPARAM>(order.data()));
    if (bSortOrder)
    {
        // An empty order goes to the header as well, but the rows then stay as they are.
        header.SetSortOrder(sortOrder);
        if (!sortOrder.IsEmpty() && IsSortOrderValid(sortOrder))
            SortItems(sortOrder, 0, -1);
    }
}

bool CExtListCtrl::StateLoad(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, LPCTSTR lpszProfileName, HKEY hKeyRoot,
                             bool bExtents, bool bOrder, bool bSortOrder, bool bViewMode)
{
    // Any exception is turned into the answer false. StateSerialize checks the stream before it
    // applies it, so a state that does not fit this list leaves the columns as they were.
    try
    {
        const CString strKeyPath =
            BuildProfileRegistryKey(kListCtrlSection, lpszProfileName, lpszRegKeyName, lpszAppName);
        CMemFile file(1024);
        if (!RegistryArchiverRead(file, strKeyPath, hKeyRoot, false))
            return false;
        CArchive ar(&file, CArchive::load, 4096);
        StateSerialize(ar, bExtents, bOrder, bSortOrder, bViewMode);
        return true;
    }
    catch (CException* e)
    {
        // The framework throws its exceptions as pointers, and the catcher has to delete them.
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return false;
}

bool CExtListCtrl::StateSave(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, LPCTSTR lpszProfileName, HKEY hKeyRoot,
                             bool bExtents, bool bOrder, bool bSortOrder, bool bViewMode)
{
    try
    {
        const CString strKeyPath =
            BuildProfileRegistryKey(kListCtrlSection, lpszProfileName, lpszRegKeyName, lpszAppName);
        // Unlike loading, which parses what the registry gave, the state is first gathered in
        // memory, so a failure while writing the stream leaves the stored one untouched.
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            StateSerialize(ar, bExtents, bOrder, bSortOrder, bViewMode);
            // The archive buffers its output; its last bytes have to be in the file before the
            // file is written to the registry, and the block ends the archive's life before that.
            ar.Flush();
            ar.Close();
        }
        return RegistryArchiverWrite(file, strKeyPath, hKeyRoot, false);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return false;
}

// ---- painting and keys -----------------------------------------------------------------------------------

void CExtListCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    // Child windows such as the header paint themselves; without this the list's picture would be
    // copied over them.
    ExcludeChildAreas(dcPaint.GetSafeHdc(), m_hWnd);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    const WPARAM wParamDC = reinterpret_cast<WPARAM>(dc.GetSafeHdc());
    // The control draws itself into the memory DC, given as wParam. Both messages go to its
    // default procedure, because WindowProc would answer the first without painting and the second
    // by calling OnPaint again.
    CListCtrl::DefWindowProc(WM_ERASEBKGND, wParamDC, 0);
    CListCtrl::DefWindowProc(WM_PAINT, wParamDC, 0);
}

// Looks at a key before the control does; true means that the key is used up and WindowProc does
// not pass it on.
bool CExtListCtrl::OnKeyDownBefore(UINT nChar, LPARAM lParam)
{
    const DWORD dwStyle = GetStyle();
    switch (nChar)
    {
    case VK_TAB:
        if ((dwStyle & WS_TABSTOP) == 0)
            return false;
        // The list asks for all keys, so the dialog does not move the focus on Tab by itself.
        // wParam 1 asks for the previous control and 0 for the next one.
        if (const HWND hParent = ::GetParent(m_hWnd))
            ::SendMessageA(hParent, WM_NEXTDLGCTL, IsKeyDown(VK_SHIFT) ? 1 : 0, 0);
        return true;
    case 'A':
    {
        // Bit 29 of lParam is set while Alt is held, so only plain Ctrl+A selects everything, and
        // only in a list that allows several selected rows.
        if (!selectAllWithCtrlA || (dwStyle & LVS_SINGLESEL) != 0 || !IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT) ||
            (lParam & (1 << 29)) != 0)
            return false;
        std::vector<int> rows(static_cast<size_t>(GetItemCount()));
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<int>(i);
        SetSelectedItems(rows);
        return true;
    }
    case VK_APPS:
    {
        const int nFocused = GetFocusedItem();
        if (nFocused < 0)
            return true;
        // The row is scrolled into view first, so that its icon, and with it the menu's position,
        // lies inside the list.
        EnsureVisible(nFocused, TRUE);
        CRect rcIcon;
        GetItemRect(nFocused, &rcIcon, LVIR_ICON);
        CPoint pt = rcIcon.CenterPoint();
        ClientToScreen(&pt);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
        return false;
    }
    case VK_F2:
    {
        if ((dwStyle & LVS_EDITLABELS) == 0 || readOnly)
            return false;
        const int nFocused = GetFocusedItem();
        // In an editable list the key is used up even when no row has the focus.
        if (nFocused >= 0)
            EditLabel(nFocused);
        return true;
    }
    default:
        return false;
    }
}

void CExtListCtrl::PassKeyToDialog(UINT nChar)
{
    ext_lists_detail::PassKeyToDialogOf(m_hWnd, nChar);
}

// ---- messages ------------------------------------------------------------------------------------------------

LRESULT CExtListCtrl::OnHeaderNotify(NMHDR* pNMHDR, bool& bHandled)
{
    // With bHandled left false, WindowProc gives the notification to the control's own handling
    // and ignores the answer.
    bHandled = false;
    auto* pNMHeader = reinterpret_cast<NMHEADERA*>(pNMHDR);
    switch (pNMHDR->code)
    {
    case HDN_ITEMCLICKA:
    {
        bHandled = true;
        // Clicks of the other buttons also count as handled, but do not sort.
        if (!sortOnHeaderClick || pNMHeader->iButton != 0)
            return 0;
        CExtHeaderCtrl& header = GetHeaderCtrl();
        CExtListCtrlDataSortOrder order;
        header.GetSortOrder(order);
        // Stands for the clicked column in ascending order. A single-column order equal to it is
        // turned to descending below; any other order is replaced by it, unless Shift extends the
        // sort.
        const CExtListCtrlDataSortOrder::COLUMN_INFO clicked(pNMHeader->iItem, true);
        if (multiSortWithShift && IsKeyDown(VK_SHIFT))
        {
            // With Shift the present order is updated rather than emptied, so its columns are not
            // thrown away here.
            CExtListCtrlDataSortOrder one;
            one.Add(clicked);
            order.UpdateOrder(one, true);
        }
        else if (order.GetCount() == 1 && order.GetAt(0) == clicked)
            order.m_arrItems[0].bAscending = false;
        else
        {
            order.Empty();
            order.Add(clicked);
        }
        SortItems(order, 0, -1);
        Invalidate();
        header.SetSortOrder(order);
        return 0;
    }
    case HDN_ITEMDBLCLICKA:
        bHandled = true;
        if (pNMHeader->iButton == 0)
            AutoSizeColumn(pNMHeader->iItem, autoSizeByItems, autoSizeByHeader);
        return 0;
    case HDN_BEGINDRAG:
        bHandled = true;
        // 0 permits the drag; DoDragItem takes any other answer as a refusal.
        return 0;
    case HDN_ENDDRAG:
    {
        bHandled = true;
        // The header's new order is handed to the list view as its column
        // order, so that it places the cells by it.
        const int nCount = HeaderItemCount();
        if (nCount > 0)
        {
            std::vector<int> order(static_cast<size_t>(nCount));
            if (::SendMessageA(m_wndHeader.m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(nCount),
                               reinterpret_cast<LPARAM>(order.data())))
                ::SendMessageA(m_hWnd, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(nCount),
                               reinterpret_cast<LPARAM>(order.data()));
        }
        // The cells are painted at once in their new places, matching the header.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        return 0;
    }
    default:
        return 0;
    }
}

// Notifications the list sends to its parent come back here first. TRUE ends their handling, so
// the parent's own handlers do not get them.
BOOL CExtListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && lParam != 0)
    {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        switch (pNMHDR->code)
        {
        // The answer 0 to LVN_DELETEALLITEMS lets the control go on sending LVN_DELETEITEM for the
        // single rows.
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        case LVN_ODFINDITEMA:
        case LVN_ODFINDITEMW:
            // A virtual list answers its type-ahead from the texts its
            // owner gives for drawing (list_type_ahead.h).
            if ((GetStyle() & LVS_OWNERDATA) == 0)
                break;
            if (pResult != nullptr)
                *pResult = ExtFindVirtualListRow(pNMHDR, GetItemCount(), [this](int row, char* text, size_t size) {
                    LVITEMA item = {};
                    item.iSubItem = 0;
                    item.pszText = text;
                    item.cchTextMax = static_cast<int>(size);
                    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item));
                });
            return TRUE;
        case LVN_BEGINLABELEDITA:
        case LVN_BEGINLABELEDITW:
            // Editing is still permitted in a read-only list, but the edit control is made
            // read-only, so the text can be selected and copied but not changed.
            if (readOnly)
                if (const HWND hWndEdit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0)))
                    ::SendMessageA(hWndEdit, EM_SETREADONLY, TRUE, 0);
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        default:
            break;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CExtListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // Posted rather than done here, because the window is still being attached or created. A
    // created window posts it again from WM_CREATE, which does no harm, as the second take-over
    // finds the header already attached.
    PostMessage(WM_TAKE_OVER_HEADER);
}

LRESULT CExtListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // Rows exchanged by a sort that is still putting its order in place
        // are written before anything else reaches the control.
        if (m_pRowContents != nullptr && !m_pRowContents->bBusy && !m_pRowContents->pending.empty())
            WriteKeptRows();
        switch (message)
        {
        case WM_CREATE:
        {
            const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
            // -1 means that the creation failed, and no header will be there to take over.
            if (lResult != -1)
                PostMessage(WM_TAKE_OVER_HEADER);
            return lResult;
        }
        case WM_TAKE_OVER_HEADER:
            SubclassHeaderCtrl();
            return CListCtrl::WindowProc(message, wParam, lParam);
        case WM_PAINT:
            OnPaint();
            return 1;
        // Erasing is left to OnPaint, which fills the background in memory; doing it here as well
        // would make the list flicker.
        case WM_ERASEBKGND:
            return 0;
        case WM_WINDOWPOSCHANGING:
        {
            const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
            Invalidate(FALSE);
            return lResult;
        }
        // The header moves with the cells and is redrawn at once, so that titles and columns do
        // not drift apart while scrolling.
        case WM_HSCROLL:
        {
            const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
            if (m_wndHeader.GetSafeHwnd() != nullptr && m_wndHeader.IsWindowVisible())
                m_wndHeader.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return lResult;
        }
        // Makes Tab, Enter and Escape arrive as WM_KEYDOWN even in a dialog. In return the list
        // has to pass them on: Tab in OnKeyDownBefore, the other two below.
        case WM_GETDLGCODE:
            return CListCtrl::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
        {
            const UINT nChar = static_cast<UINT>(wParam);
            if (OnKeyDownBefore(nChar, lParam))
                return 0;
            const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
            // The control sees the key first. Combinations with Alt, Ctrl or Shift are not passed
            // to the dialog.
            if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && !IsKeyDown(VK_MENU) && !IsKeyDown(VK_CONTROL) &&
                !IsKeyDown(VK_SHIFT))
                PassKeyToDialog(nChar);
            return lResult;
        }
        case WM_NOTIFY:
        {
            auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
            // Only notifications of the list's own header go to OnHeaderNotify; those of other
            // children take the normal way.
            if (pNMHDR != nullptr && m_wndHeader.GetSafeHwnd() != nullptr && pNMHDR->hwndFrom == m_wndHeader.m_hWnd)
            {
                bool bHandled = false;
                const LRESULT lResult = OnHeaderNotify(pNMHDR, bHandled);
                if (bHandled)
                    return lResult;
            }
            break;
        }
        default:
            // The identifier of a registered message is known only at run time, so it cannot be a
            // case label. The button click goes on to the list's parent unchanged.
            if (ExtIsRegisteredMessage(message, CExtHeaderCtrl::g_nMsgHeaderButtonClick))
            {
                const HWND hParent = ::GetParent(m_hWnd);
                return hParent != nullptr ? ::SendMessageA(hParent, message, wParam, lParam) : 0;
            }
            break;
        }
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
    catch (CException* e)
    {
        // An exception must not leave a window procedure and run through the platform's code that
        // called it; it is dropped here and the message answered with 0.
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return 0;
}
