// The grid's cell block: writing, checking and reading it, and the text form
// of collected cells.
#include "toolkit/grid/grid_wnd_clipboard.h"

#include "toolkit/grid/cells/grid_cell.h"

#include <cstring>

namespace {

// Copies the word out with memcpy because the bytes may not be aligned for a LONG. It does no
// bounds check: the caller has to know that nOffset + 4 lies within the block, as CheckLayout does
// before each call.
LONG BlockWordAt(const BYTE* pBytes, SIZE_T nOffset)
{
    LONG nValue = 0;
    std::memcpy(&nValue, pBytes + nOffset, sizeof(nValue));
    return nValue;
}

// Both edges are inclusive, so a single cell, such as left = right = 3, counts as ordered.
bool IsOrderedRange(const CRect& rc)
{
    return rc.left >= 0 && rc.top >= 0 && rc.left <= rc.right && rc.top <= rc.bottom;
}

} // namespace

void CExtGridCellBlock::StoreHeader(CArchive& ar)
{
    ar << LONG(0) << LONG(0) << LONG(0);
    if (m_eKind == DRAG)
        ar << LONG(m_ptOrigin.x) << LONG(m_ptOrigin.y);
    // The bounds are taken afresh from the ranges right before writing, so a block written here
    // passes the comparison at the end of LoadHeader whatever m_rcBounds held before.
    m_rcBounds = m_ranges.GetBoundingRect();
    ar << LONG(m_rcBounds.left) << LONG(m_rcBounds.right) << LONG(m_rcBounds.top) << LONG(m_rcBounds.bottom);
    m_ranges.Serialize(ar);
}

void CExtGridCellBlock::LoadHeader(CArchive& ar)
{
    LONG nReserved[3] = {};
    ar >> nReserved[0] >> nReserved[1] >> nReserved[2];
    if (nReserved[m_eKind == DRAG ? 1 : 2] != 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (m_eKind == DRAG)
    {
        LONG nColumn = 0, nRow = 0;
        ar >> nColumn >> nRow;
        m_ptOrigin = CPoint(nColumn, nRow);
    }
    LONG nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
    ar >> nLeft >> nRight >> nTop >> nBottom;
    // The stream holds left, right, top, bottom, while CRect takes left, top, right, bottom, hence
    // the separate variables.
    m_rcBounds = CRect(nLeft, nTop, nRight, nBottom);
    m_ranges.Serialize(ar);
    for (INT_PTR i = 0; i < m_ranges.GetSize(); ++i)
    {
        if (!IsOrderedRange(m_ranges[i]))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    // The stored rectangle repeats what the ranges already say, and it must agree with them:
    // drag-over derives its offsets from it.
    if (m_ranges.GetBoundingRect() != m_rcBounds)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

bool CExtGridCellBlock::CheckLayout(const void* pBytes, SIZE_T nBytes, EKind eKind)
{
    if (pBytes == nullptr)
        return false;
    const BYTE* p = static_cast<const BYTE*>(pBytes);
    // Reserved words (and origin), the bounding rectangle, the range set's
    // reserved words and count.
    const ULONGLONG nRangesAt = HeaderSize(eKind) + 16;
    if (nRangesAt + 16 > nBytes)
        return false;
    // The count follows three words of the range set. In a clipboard block the ranges start at 12
    // + 16 = 28, so the count is at 40. With two ranges the cell count is at 28 + 16 + 32 = 76,
    // and the block needs at least 80 bytes.
    LONG nRanges = BlockWordAt(p, SIZE_T(nRangesAt + 12));
    if (nRanges < 0)
        nRanges = 0;
    // The sums are made in 64 bits, so a huge count from the block can't wrap round to a small
    // offset that would pass the test.
    const ULONGLONG nCellsAt = nRangesAt + 16 + ULONGLONG(nRanges) * 16;
    if (nCellsAt + 4 > nBytes)
        return false;
    const LONG nCells = BlockWordAt(p, SIZE_T(nCellsAt));
    // Each cell takes its column and row at least.
    return nCells >= 0 && ULONGLONG(nCells) * 8 <= nBytes - (nCellsAt + 4);
}

// After true the walker's archive is open, and the caller must end it with EndWrite or with
// CloseArchive(false). After false there is nothing left to close.
bool CExtGridCellBlock::BeginWrite(CExtGridWnd::for_each_accmd_range_t& walker)
{
    if (!walker.OpenArchive(true, true, GMEM_MOVEABLE | GMEM_DDESHARE, 4096))
        return false;
    try
    {
        StoreHeader(*walker.m_pArchive);
    }
    catch (CException* pException)
    {
        pException->Delete();
        walker.CloseArchive(false);
        return false;
    }
    return true;
}

HGLOBAL CExtGridCellBlock::EndWrite(CExtGridWnd::for_each_accmd_range_t& walker)
{
    if (walker.m_pArchive == nullptr || !walker.m_pArchive->IsStoring())
        return nullptr;
    try
    {
        walker.SerializeCells(*walker.m_pArchive);
        // Flushing inside the try makes a failure to write out the buffered rest end as null here,
        // before the block is handed over.
        walker.m_pArchive->Flush();
    }
    catch (CException* pException)
    {
        pException->Delete();
        walker.CloseArchive(false);
        return nullptr;
    }
    return walker.CloseArchive(true);
}

HGLOBAL CExtGridCellBlock::Write(CExtGridWnd::for_each_accmd_range_t& walker)
{
    if (!BeginWrite(walker))
        return nullptr;
    return EndWrite(walker);
}

bool CExtGridCellBlock::Read(HGLOBAL hBlock, CExtGridWnd::for_each_accmd_range_t& walker)
{
    m_ranges.RemoveAll();
    walker.RemoveCells();
    if (hBlock == nullptr)
        return false;
    // GlobalSize can report more than was asked for at allocation, so CheckLayout tests for enough
    // bytes and not for an exact size.
    const SIZE_T nBytes = ::GlobalSize(hBlock);
    const void* pBytes = ::GlobalLock(hBlock);
    const bool bLayout = CheckLayout(pBytes, nBytes, m_eKind);
    if (pBytes != nullptr)
        ::GlobalUnlock(hBlock);
    if (!bLayout)
        return false;
    bool bResult = false;
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    file.SetHandle(hBlock, FALSE);
    {
        CArchive ar(&file, CArchive::load, 4096);
        try
        {
            LoadHeader(ar);
            walker.SerializeCells(ar);
            bResult = true;
            // The low half of a key is the column and the high half the row: 0x0000000200000005 is
            // column 5, row 2. One null cell or one position outside the ranges rejects the whole
            // block.
            for (POSITION pos = walker.m_mapCells.GetStartPosition(); pos != nullptr && bResult;)
            {
                ULONGLONG nKey = 0;
                CExtGridCell* pCell = nullptr;
                walker.m_mapCells.GetNextAssoc(pos, nKey, pCell);
                const CPoint ptCell(LONG(nKey & 0xFFFFFFFFu), LONG(nKey >> 32));
                bResult = pCell != nullptr && m_ranges.ContainsCell(ptCell);
            }
        }
        catch (CException* pException)
        {
            pException->Delete();
            bResult = false;
        }
        // The archive is closed and destroyed before the file lets go of the memory it reads from.
        // Without the detach, the file's destructor would free the caller's block.
        ar.Abort();
    }
    // The block stays its owner's.
    file.Detach();
    if (!bResult)
    {
        m_ranges.RemoveAll();
        walker.RemoveCells();
    }
    return bResult;
}

// Positions without a cell become empty fields, so the columns stay aligned. Cells "a" at column 1
// and "b" at column 3 of one row give "a", two tabs, "b" and a line end.
CString GridCellsToText(const CExtGridWnd::for_each_accmd_range_t::cell_map_t& mapCells)
{
    CString strText;
    if (mapCells.GetCount() == 0)
        return strText;
    // Starting inside out lets the first cell set all four edges, which is also why the four tests
    // below are independent and not chained with else.
    CRect rcBounds(LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN);
    for (POSITION pos = mapCells.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        CExtGridCell* pCell = nullptr;
        mapCells.GetNextAssoc(pos, nKey, pCell);
        const LONG nColumn = LONG(nKey & 0xFFFFFFFFu), nRow = LONG(nKey >> 32);
        if (nColumn < rcBounds.left)
            rcBounds.left = nColumn;
        if (nColumn > rcBounds.right)
            rcBounds.right = nColumn;
        if (nRow < rcBounds.top)
            rcBounds.top = nRow;
        if (nRow > rcBounds.bottom)
            rcBounds.bottom = nRow;
    }
    for (LONG nRow = rcBounds.top; nRow <= rcBounds.bottom; ++nRow)
    {
        for (LONG nColumn = rcBounds.left; nColumn <= rcBounds.right; ++nColumn)
        {
            if (nColumn != rcBounds.left)
                strText += _T('\t');
            CExtGridCell* pCell = nullptr;
            if (mapCells.Lookup(CExtGridWnd::for_each_accmd_range_t::Key(ULONG(nColumn), ULONG(nRow)), pCell) &&
                pCell != nullptr)
            {
                CString strCell;
                pCell->GetText(strCell);
                strText += strCell;
            }
        }
        strText += _T("\r\n");
    }
    return strText;
}
