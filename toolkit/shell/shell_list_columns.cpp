// The shell list's columns: captions, cell texts and the row comparison of
// its sorting.
#include "toolkit/shell/shell_list_ctrl.h"

#include "framework/file_find.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/shell/shell_date_text.h"
#include "toolkit/shell/shell_ids.h"

#include <mbstring.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Ties a column id to its caption's string resource and to the text used when that resource gives
// nothing.
struct ColumnCaption
{
    int nId;
    UINT nStringId;
    const char* pszFallback;
};

const ColumnCaption kColumnCaptions[] = {
    {CExtShellListCtrl::__COLUMN_NAME, IDS_EXT_SHELL_LIST_NAME, "Name"},
    {CExtShellListCtrl::__COLUMN_SIZE, IDS_EXT_SHELL_LIST_SIZE, "Size"},
    {CExtShellListCtrl::__COLUMN_TYPE, IDS_EXT_SHELL_LIST_TYPE, "Type"},
    {CExtShellListCtrl::__COLUMN_MODIFIED, IDS_EXT_SHELL_LIST_MODIFIED, "Date Modified"},
    {CExtShellListCtrl::__COLUMN_CREATED, IDS_EXT_SHELL_LIST_CREATED, "Date Created"},
    {CExtShellListCtrl::__COLUMN_ACCESSED, IDS_EXT_SHELL_LIST_ACCESSED, "Date Accessed"},
    {CExtShellListCtrl::__COLUMN_ATTRIBUTES, IDS_EXT_SHELL_LIST_ATTRIBUTES, "Attributes"},
};

// Kilobytes as the size column shows them: every started kilobyte counts,
// an empty file has none.
ULONGLONG ColumnKilobytes(ULONGLONG nBytes)
{
    // The remainder adds one instead of rounding with nBytes + 1023, which would overflow near the
    // top of the range. 1 byte gives 1, 1024 give 1, 1025 give 2.
    return nBytes / 1024 + (nBytes % 1024 != 0 ? 1 : 0);
}

// The attribute letters' bits, in the order of the letters.
struct AttributeLetter
{
    DWORD dwAttribute;
    char chLetter;
};
// The order serves two uses: the attributes cell shows the letters in it, and an entry's index is
// its bit number in ColumnAttributeNumber. Moving an entry changes both the text and the sorting.
const AttributeLetter kAttributeLetters[] = {
    {FILE_ATTRIBUTE_ARCHIVE, 'A'},  {FILE_ATTRIBUTE_COMPRESSED, 'C'}, {FILE_ATTRIBUTE_HIDDEN, 'H'},
    {FILE_ATTRIBUTE_READONLY, 'R'}, {FILE_ATTRIBUTE_SYSTEM, 'S'},
};

// Packs the attributes that have a letter into a small number for sorting, bit i standing for
// entry i of the table. Archive with hidden gives 1 + 4 = 5, archive with read-only 1 + 8 = 9, so
// a later letter weighs more. Other attributes do not count.
DWORD ColumnAttributeNumber(DWORD dwFileAttributes)
{
    DWORD dwNumber = 0;
    for (size_t i = 0; i < sizeof(kAttributeLetters) / sizeof(kAttributeLetters[0]); ++i)
        if ((dwFileAttributes & kAttributeLetters[i].dwAttribute) != 0)
            dwNumber |= 1u << i;
    return dwNumber;
}

int ColumnCompareTimes(const FILETIME& a, const FILETIME& b)
{
    const LONG n = ::CompareFileTime(&a, &b);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// Compares instead of subtracting, since the difference of two unsigned values wraps: 1 - 2 would
// come out large and positive.
template <class T>
int ColumnCompareNumbers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Looks the id up in the caption table. A string that cannot be loaded, or is empty, is replaced
// by the fallback; an id that is not in the table gives "---".
CString CExtShellListCtrl::GetColumnCaption(int nColumnId)
{
    for (const ColumnCaption& caption : kColumnCaptions)
    {
        if (caption.nId != nColumnId)
            continue;
        CString strText;
        if (!g_ResourceManager->LoadString(strText, caption.nStringId) || strText.IsEmpty())
            strText = caption.pszFallback;
        return strText;
    }
    return CString("---");
}

// Column i of the control shows the id at m_arrColumnIds[i]. SetColumnText and the sorting
// translate a column index back through the same array, so the control's columns and the array
// must keep the same order.
void CExtShellListCtrl::InsertColumns()
{
    if (m_hWnd == nullptr)
        return;
    for (size_t i = 0; i < m_arrColumnIds.size(); ++i)
        InsertColumn(static_cast<int>(i), GetColumnCaption(m_arrColumnIds[i]), LVCFMT_LEFT, 120, static_cast<int>(i));
}

// Goes by the number of columns the header has, none when there is no header. SetColumnText throws
// for an index beyond m_arrColumnIds, so the header must not have more columns than the array has
// ids.
void CExtShellListCtrl::UpdateItemColumns(int nRow, CExtShellItemData* pData, LPCTSTR lpszPath, CFileFind* pFinder)
{
    const HWND hWndHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    const int nColumns =
        hWndHeader != nullptr ? static_cast<int>(::SendMessageA(hWndHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < nColumns; ++i)
        SetColumnText(nRow, i, pData, lpszPath, pFinder);
}

// Writes one cell, from the finder when one is passed, otherwise from the file data in the row's
// record. The name column is not written here, and an empty result writes nothing, so the cell
// keeps what it had.
void CExtShellListCtrl::SetColumnText(int nRow, int nColumn, CExtShellItemData* pData, LPCTSTR lpszPath,
                                      CFileFind* pFinder)
{
    if (nColumn < 0 || static_cast<size_t>(nColumn) >= m_arrColumnIds.size())
        AfxThrowInvalidArgException();
    const int nId = m_arrColumnIds[static_cast<size_t>(nColumn)];
    if (nId == __COLUMN_NAME || lpszPath == nullptr || *lpszPath == '\0' || pData == nullptr)
        return;
    // Without a finder: the file data the fill kept in the row's record.
    const auto* pFile =
        (pFinder == nullptr && OwnsRecord(pData) && static_cast<const CExtShellListItemData*>(pData)->m_bFileFound)
            ? static_cast<const CExtShellListItemData*>(pData)
            : nullptr;
    // From here on at most one of pFinder and pFile is set. With neither, the attribute, date and
    // size columns produce no text, while the type column still works from the item-id list.
    CString strText;
    switch (nId)
    {
    // Each entry tests a single bit, so a file with the archive, hidden and read-only bits shows
    // "AHR".
    case __COLUMN_ATTRIBUTES:
        for (const AttributeLetter& letter : kAttributeLetters)
            if (pFinder != nullptr ? pFinder->MatchesMask(letter.dwAttribute) != FALSE
                                   : (pFile != nullptr && (pFile->m_dwFileAttributes & letter.dwAttribute) != 0))
                strText += letter.chLetter;
        break;
    case __COLUMN_ACCESSED:
    case __COLUMN_CREATED:
    case __COLUMN_MODIFIED:
    {
        FILETIME ft = {};
        if (pFinder != nullptr)
        {
            if (nId == __COLUMN_ACCESSED)
                pFinder->GetLastAccessTime(&ft);
            else if (nId == __COLUMN_CREATED)
                pFinder->GetCreationTime(&ft);
            else
                pFinder->GetLastWriteTime(&ft);
        }
        else if (pFile != nullptr)
            ft = nId == __COLUMN_ACCESSED ? pFile->m_ftLastAccess
                                          : (nId == __COLUMN_CREATED ? pFile->m_ftCreation : pFile->m_ftLastWrite);
        else
            break;
        // The state bits switch the date and the time as a whole, m_nDateParts the pieces within
        // them. The cell stores finished text, so a change of these settings shows once the cell
        // is written again.
        strText = FormatDateTimeText(
            COleDateTime(ft), (m_nState & __STATE_SHOW_DATE) != 0, (m_nState & __STATE_SHOW_TIME) != 0, m_nHourMode,
            (m_nDateParts & __DATE_YEAR) != 0, (m_nDateParts & __DATE_MONTH) != 0, (m_nDateParts & __DATE_DAY) != 0,
            (m_nDateParts & __DATE_HOURS) != 0, (m_nDateParts & __DATE_MINUTES) != 0,
            (m_nDateParts & __DATE_SECONDS) != 0, (m_nDateParts & __DATE_DESIGNATOR) != 0);
        break;
    }
    case __COLUMN_TYPE:
    {
        // A file's type name follows its extension: while the list fills it
        // is asked once an extension from one full fill to the next (asking
        // binds the item's folder from the desktop, which under Wine costs
        // more the larger the folder).
        std::string strKey;
        // Both bits are tested together, so the item must be in the file system and must not be a
        // folder. Otherwise a folder named "a.txt" could store its own type name under ".txt" for
        // the files that follow.
        const bool bByExtension = (m_nState & __STATE_FILLING) != 0 &&
                                  (pData->m_dwAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM)) == SFGAO_FILESYSTEM;
        if (bByExtension)
        {
            // The name starts after the last separator of either kind, so a dot in a folder's name
            // is not taken for an extension: "C:\a.b\file" gives the empty key, "C:\a.b\x.TXT"
            // gives ".txt".
            const char* pszName = std::max(std::strrchr(lpszPath, '\\'), std::strrchr(lpszPath, '/'));
            pszName = pszName != nullptr ? pszName + 1 : lpszPath;
            const char* pszDot = std::strrchr(pszName, '.');
            // The last dot counts, so "a.tar.gz" is stored under ".gz". All names without a dot
            // share the empty key.
            strKey = pszDot != nullptr ? pszDot : "";
            if (!strKey.empty())
                ::CharLowerBuffA(&strKey[0], static_cast<DWORD>(strKey.size()));
            const auto it = m_mapTypeNames.find(strKey);
            if (it != m_mapTypeNames.end())
            {
                strText = it->second;
                break;
            }
        }
        // SHGFI_PIDL makes the first argument an item-id list instead of a path, hence the cast.
        SHFILEINFOA sfi = {};
        if (pData->m_pidl.GetPtr() != nullptr && ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pData->m_pidl.GetPtr()), 0,
                                                                  &sfi, sizeof(sfi), SHGFI_TYPENAME | SHGFI_PIDL) != 0)
            strText = sfi.szTypeName;
        // Stored even when the query failed and the text is empty, so the same extension is not
        // asked again while the entry stays in the map.
        if (bByExtension)
            m_mapTypeNames.emplace(strKey, strText);
        break;
    }
    // Folders and rows without file data get no size. For the others every started kilobyte
    // counts: 1500 bytes show as "2KB".
    case __COLUMN_SIZE:
        if ((pFinder != nullptr || pFile != nullptr) && (pData->m_dwAttributes & SFGAO_FOLDER) == 0)
        {
            // Large enough for any length: 2^64 - 1 bytes make 2^54 kilobytes, and its 17 digits,
            // "KB" and the terminator take 20 of the 32 characters.
            char szSize[32];
            wsprintfA(szSize, "%I64uKB",
                      ColumnKilobytes(pFinder != nullptr ? pFinder->GetLength() : pFile->m_nFileSize));
            strText = szSize;
        }
        break;
    default:
        break;
    }
    if (!strText.IsEmpty())
        SetItemText(nRow, nColumn, strText);
}

CString CExtShellListCtrl::FormatDateTimeText(const COleDateTime& value, bool bShowDate, bool bShowTime, int nHourMode,
                                              bool bYear, bool bMonth, bool bDay, bool bHours, bool bMinutes,
                                              bool bSeconds, bool bDesignator)
{
    return FormatShellDateTime(value, bShowDate, bShowTime, nHourMode, bYear, bMonth, bDay, bHours, bMinutes, bSeconds,
                               bDesignator);
}

// Turns the rows into records but passes the rows on too, because text columns are compared by
// cell and not by record. During a sort from a snapshot the row numbers are those from before the
// sort.
int CExtShellListCtrl::CompareItems(const CExtListCtrlDataSortOrder& order, int nRow1, int nRow2)
{
    if (nRow1 == nRow2)
        return 0;
    return CompareRecords(order, CompareRecord(nRow1), CompareRecord(nRow2), nRow1, nRow2);
}

// A missing record goes last, then the higher entry kind goes first, then folders go first if the
// option is set, and only after that do the order's columns decide. The earlier steps return
// without looking at the sort direction, so special entries and folders stay on top in a
// descending sort too.
int CExtShellListCtrl::CompareRecords(const CExtListCtrlDataSortOrder& order, const CExtShellItemData* p1,
                                      const CExtShellItemData* p2, int nRow1, int nRow2)
{
    if (p1 == nullptr)
        return p2 != nullptr ? 1 : 0;
    if (p2 == nullptr)
        return -1;
    if (p1->m_dwEntryKind != p2->m_dwEntryKind)
        return p1->m_dwEntryKind < p2->m_dwEntryKind ? 1 : -1;
    if ((m_nOptions & __OPT_FOLDERS_FIRST) != 0)
    {
        const bool bFolder1 = (p1->m_dwAttributes & SFGAO_FOLDER) != 0;
        const bool bFolder2 = (p2->m_dwAttributes & SFGAO_FOLDER) != 0;
        if (bFolder1 != bFolder2)
            return bFolder1 ? -1 : 1;
    }
    // The file data kept by the fill (ordinary rows whose path was found).
    const auto* pFile1 = static_cast<const CExtShellListItemData*>(p1);
    // Both casts need records of type CExtShellListItemData. That is why SortItems and its
    // callback replace item data not found in m_setRecords by null before comparing.
    const auto* pFile2 = static_cast<const CExtShellListItemData*>(p2);
    // A row without file data compares as number 0, size 0 or a zeroed time, which puts it ahead
    // of larger values in an ascending sort.
    const bool bFile1 = p1->m_dwEntryKind == __ENTRY_ITEM && pFile1->m_bFileFound;
    const bool bFile2 = p2->m_dwEntryKind == __ENTRY_ITEM && pFile2->m_bFileFound;
    // The first column that differs decides; a later one only breaks ties.
    for (const auto& entry : order.m_arrItems)
    {
        int nResult = 0;
        // An index outside the array counts as the name column and is compared as text. SortItems
        // makes the same choice when it looks for text columns, and the two must agree.
        const int nId = (entry.nColumn >= 0 && static_cast<size_t>(entry.nColumn) < m_arrColumnIds.size())
                            ? m_arrColumnIds[static_cast<size_t>(entry.nColumn)]
                            : __COLUMN_NAME;
        switch (nId)
        {
        case __COLUMN_ATTRIBUTES:
            nResult = ColumnCompareNumbers(bFile1 ? ColumnAttributeNumber(pFile1->m_dwFileAttributes) : 0u,
                                           bFile2 ? ColumnAttributeNumber(pFile2->m_dwFileAttributes) : 0u);
            break;
        case __COLUMN_ACCESSED:
            nResult = ColumnCompareTimes(bFile1 ? pFile1->m_ftLastAccess : FILETIME(),
                                         bFile2 ? pFile2->m_ftLastAccess : FILETIME());
            break;
        case __COLUMN_CREATED:
            nResult = ColumnCompareTimes(bFile1 ? pFile1->m_ftCreation : FILETIME(),
                                         bFile2 ? pFile2->m_ftCreation : FILETIME());
            break;
        case __COLUMN_MODIFIED:
            nResult = ColumnCompareTimes(bFile1 ? pFile1->m_ftLastWrite : FILETIME(),
                                         bFile2 ? pFile2->m_ftLastWrite : FILETIME());
            break;
        case __COLUMN_SIZE:
        {
            // Compares the kilobytes the cell shows, not the bytes: 1025 and 2000 bytes both count
            // as 2 and leave the decision to the next column. Folders count as 0.
            const ULONGLONG n1 =
                (bFile1 && (p1->m_dwAttributes & SFGAO_FOLDER) == 0) ? ColumnKilobytes(pFile1->m_nFileSize) : 0;
            const ULONGLONG n2 =
                (bFile2 && (p2->m_dwAttributes & SFGAO_FOLDER) == 0) ? ColumnKilobytes(pFile2->m_nFileSize) : 0;
            nResult = ColumnCompareNumbers(n1, n2);
            break;
        }
        default:
        {
            // Name, type and unlisted ids are compared by cell text. s1 and s2 must live until the
            // comparison is done, since psz1 and psz2 may point into them. _mbscmp is
            // case-sensitive, so "B" comes before "a".
            const char* psz1 = nullptr;
            const char* psz2 = nullptr;
            const CString s1 = CompareText(nRow1, entry.nColumn, psz1);
            const CString s2 = CompareText(nRow2, entry.nColumn, psz2);
            nResult =
                _mbscmp(reinterpret_cast<const unsigned char*>(psz1), reinterpret_cast<const unsigned char*>(psz2));
            break;
        }
        }
        if (nResult != 0)
            return entry.bAscending ? nResult : -nResult;
    }
    return 0;
}

// Rows move while the control sorts, so during a snapshot the number is an index into the records
// taken beforehand. At other times the control is asked for the row's present record.
const CExtShellItemData* CExtShellListCtrl::CompareRecord(int nRow) const
{
    if (m_bSortSnapshot)
        return (nRow >= 0 && static_cast<size_t>(nRow) < m_arrSortRecords.size())
                   ? m_arrSortRecords[static_cast<size_t>(nRow)]
                   : nullptr;
    return GetItemRecord(nRow);
}

// Hands the text out through pszText. If the snapshot holds the column, the pointer goes into the
// stored text and the returned string is empty. Otherwise it points to the returned string's text,
// so the caller must keep that string while using the pointer.
CString CExtShellListCtrl::CompareText(int nRow, int nColumn, const char*& pszText)
{
    if (m_bSortSnapshot && nRow >= 0)
    {
        const auto it = m_mapSortTexts.find(nColumn);
        if (it != m_mapSortTexts.end() && static_cast<size_t>(nRow) < it->second.size())
        {
            pszText = it->second[static_cast<size_t>(nRow)];
            return CString();
        }
    }
    CString strText = GetItemText(nRow, nColumn);
    pszText = strText;
    return strText;
}

namespace {

// Reaches both callbacks by pointer through LVM_SORTITEMS. It can live on the stack of SortItems
// because the message returns only after the sort is done.
struct ColumnSortContext
{
    CExtShellListCtrl* pList;
    const CExtListCtrlDataSortOrder* pOrder;
    const std::unordered_set<const CExtShellItemData*>* pRecords;
};

// Only record keys are compared: the item data are compared as records
// (item data that are not the list's records count as none).
int CALLBACK ColumnSortRecordsCallback(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* pContext = reinterpret_cast<const ColumnSortContext*>(lParamSort);
    const auto* p1 = reinterpret_cast<const CExtShellItemData*>(lParam1);
    const auto* p2 = reinterpret_cast<const CExtShellItemData*>(lParam2);
    if (p1 == p2)
        return 0;
    // The set compares only the pointer's value, so foreign item data is weeded out before
    // anything is read through it.
    if (p1 != nullptr && pContext->pRecords->count(p1) == 0)
        p1 = nullptr;
    if (p2 != nullptr && pContext->pRecords->count(p2) == 0)
        p2 = nullptr;
    // The rows can be -1 because SortItems uses this callback only for orders in which no column
    // needs a cell's text.
    return pContext->pList->CompareRecords(*pContext->pOrder, p1, p2, -1, -1);
}

// The item data are the rows' records, each marked with its row before the
// sort.
int CALLBACK ColumnSortCallback(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The item data is used without a lookup: SortItems comes here only after it has found each
    // row's data in m_setRecords and stored the row in m_nSortRow.
    const auto* pContext = reinterpret_cast<const ColumnSortContext*>(lParamSort);
    return pContext->pList->CompareItems(*pContext->pOrder,
                                         reinterpret_cast<const CExtShellListItemData*>(lParam1)->m_nSortRow,
                                         reinterpret_cast<const CExtShellListItemData*>(lParam2)->m_nSortRow);
}

} // namespace

// Sorts in one of three ways. Whole-list orders of size, date and attribute columns go to the
// platform with the records alone. Other whole-list orders first store each row's index in its
// record and read the texts, so that moving rows cannot change what is compared. The rest, such as
// a part of the rows, goes to the base class with the records taken beforehand.
bool CExtShellListCtrl::SortItems(const CExtListCtrlDataSortOrder& order, int nLo, int nHi)
{
    // No order: nothing to sort, no record to read.
    if (m_hWnd == nullptr || m_bSortSnapshot || order.IsEmpty())
        return CExtListCtrl::SortItems(order, nLo, nHi);
    const int nCount = GetItemCount();
    // -1 stands for the last row: with 10 rows nHi becomes 9, and the test for a whole sort below
    // can compare it.
    if (nHi == -1)
        nHi = nCount - 1;
    // The platform sorts all rows by their records: every row needs one of
    // its own (its item data names the row while the rows move).
    bool bWhole = nCount > 1 && nLo == 0 && nHi == nCount - 1 && !order.IsEmpty() && IsSortOrderValid(order);
    // Orders of sizes, dates and attributes only compare what the records
    // hold: the platform sorts the item data.
    bool bRecordsOnly = bWhole;
    // One text column among the entries is enough to need the cells, so it turns the records-only
    // way off for the whole order.
    for (const auto& entry : order.m_arrItems)
    {
        const int nId = (entry.nColumn >= 0 && static_cast<size_t>(entry.nColumn) < m_arrColumnIds.size())
                            ? m_arrColumnIds[static_cast<size_t>(entry.nColumn)]
                            : __COLUMN_NAME;
        if (nId != __COLUMN_SIZE && nId != __COLUMN_MODIFIED && nId != __COLUMN_CREATED && nId != __COLUMN_ACCESSED &&
            nId != __COLUMN_ATTRIBUTES)
            bRecordsOnly = false;
    }
    if (bRecordsOnly)
    {
        const ColumnSortContext context = {this, &order, &m_setRecords};
        return ::SendMessageA(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                              reinterpret_cast<LPARAM>(&ColumnSortRecordsCallback)) != 0;
    }
    m_arrSortRecords.assign(static_cast<size_t>(std::max(0, nCount)), nullptr);
    LVITEMA lvi = {};
    lvi.mask = LVIF_PARAM;
    for (int i = 0; i < nCount; ++i)
    {
        lvi.iItem = i;
        // Reset for each row, so that a query that fails leaves null and not the previous row's
        // record.
        lvi.lParam = 0;
        ::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
        auto* pData = reinterpret_cast<CExtShellItemData*>(lvi.lParam);
        if (pData == nullptr || m_setRecords.count(pData) == 0)
        {
            pData = nullptr;
            bWhole = false;
        }
        else if (bWhole)
        {
            // A record shown by two rows cannot name its row.
            auto* pListData = static_cast<CExtShellListItemData*>(pData);
            // m_nSortRow may be left from an earlier sort, so it counts only if the snapshot
            // already has this record at that row. If rows 2 and 5 share a record, row 5 finds 2
            // stored and the same pointer in slot 2, and bWhole becomes false.
            if (pListData->m_nSortRow >= 0 && pListData->m_nSortRow < i &&
                m_arrSortRecords[static_cast<size_t>(pListData->m_nSortRow)] == pData)
                bWhole = false;
            pListData->m_nSortRow = i;
        }
        m_arrSortRecords[static_cast<size_t>(i)] = pData;
    }
    m_mapSortTexts.clear();
    m_arrSortTextBlocks.clear();
    if (bWhole)
    {
        // The cells of the text columns, read once.
        for (const auto& entry : order.m_arrItems)
        {
            const int nColumn = static_cast<int>(entry.nColumn);
            const int nId = (nColumn >= 0 && static_cast<size_t>(nColumn) < m_arrColumnIds.size())
                                ? m_arrColumnIds[static_cast<size_t>(nColumn)]
                                : __COLUMN_NAME;
            // A column that appears twice in the order is read once.
            if (m_mapSortTexts.count(nColumn) != 0)
                continue;
            if (nId == __COLUMN_SIZE || nId == __COLUMN_MODIFIED || nId == __COLUMN_CREATED ||
                nId == __COLUMN_ACCESSED || nId == __COLUMN_ATTRIBUTES)
                continue;
            m_arrSortTextBlocks.emplace_back();
            std::vector<CString>& texts = m_arrSortTextBlocks.back();
            texts.reserve(static_cast<size_t>(nCount));
            for (int i = 0; i < nCount; ++i)
                texts.push_back(GetItemText(i, nColumn));
            // Taken only when texts is complete, since the pointers go into its strings; the
            // strings must stay unchanged until the sort is over.
            std::vector<const char*>& pointers = m_mapSortTexts[nColumn];
            for (const CString& str : texts)
                pointers.push_back(str);
        }
    }
    // From here CompareRecord and CompareText answer from the snapshot, and a SortItems call made
    // meanwhile goes straight to the base class.
    m_bSortSnapshot = true;
    bool bResult = false;
    try
    {
        if (bWhole)
        {
            const ColumnSortContext context = {this, &order, &m_setRecords};
            bResult = ::SendMessageA(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                                     reinterpret_cast<LPARAM>(&ColumnSortCallback)) != 0;
        }
        else
            bResult = CExtListCtrl::SortItems(order, nLo, nHi == nCount - 1 ? -1 : nHi);
    }
    catch (...)
    {
        // The snapshot must not outlive the sort, neither on this way out nor on the normal one:
        // its rows are those from before the sort, and its record pointers are good only while the
        // records exist.
        m_bSortSnapshot = false;
        m_arrSortRecords.clear();
        m_mapSortTexts.clear();
        m_arrSortTextBlocks.clear();
        throw;
    }
    m_bSortSnapshot = false;
    m_arrSortRecords.clear();
    m_mapSortTexts.clear();
    m_arrSortTextBlocks.clear();
    return bResult;
}
