// CExtGridWnd's range walkers: the base over the provider's walk of a range
// set, and the walker that un-joins the joins it meets.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"

CExtGridWnd::for_each_abstract_t::for_each_abstract_t(CExtGridWnd& wndGrid, const CExtGridRangeSet& rangeSet)
    : m_wndGrid(wndGrid), m_provider(wndGrid.OnGridQueryDataProvider()), m_rangeSet(rangeSet)
{
    // The outer counts have to be known before the offset, and OnWalkCell takes the same counts
    // off again. The shift applies to the walker's own range set, so the caller's keeps its inner
    // indices.
    m_provider.GetOuterItemCounts(&m_nOuterColumns, &m_nOuterRows);
    // Inner indices to provider positions.
    m_rangeSet.Offset(LONG(m_nOuterColumns), LONG(m_nOuterRows));
}

CExtGridWnd::for_each_abstract_t::~for_each_abstract_t() {}

bool CExtGridWnd::for_each_abstract_t::Walk(LPVOID pParam)
{
    return m_provider.ForEachCellInRanges(m_rangeSet, this, pParam, &m_nWalkIndex, &m_nColumn, &m_nRow);
}

// Turns the provider's position back into an inner one before handing it on: with one outer
// column, provider column 4 arrives as 3. The casts come before the subtraction, so an outer cell
// gives a negative index instead of a wrapped one.
bool CExtGridWnd::for_each_abstract_t::OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo,
                                                  ULONG nRowNo, const CExtGridRangeSet&)
{
    return OnWalkInnerCell(pParam, pCell, nWalkIndex, LONG(nColNo) - LONG(m_nOuterColumns),
                           LONG(nRowNo) - LONG(m_nOuterRows), m_pUserData);
}

bool CExtGridWnd::for_each_abstract_t::OnWalkInnerCell(LPVOID, CExtGridCell*, ULONG, LONG, LONG, LPVOID)
{
    return true;
}

bool CExtGridWnd::for_each_unmerge_t::OnWalkCell(LPVOID, CExtGridCell* pCell, ULONG, ULONG nColNo, ULONG nRowNo,
                                                 const CExtGridRangeSet&)
{
    if (pCell == nullptr)
        return true;
    const CSize sizeSpan = pCell->GetJoin();
    if (sizeSpan == CSize(1, 1))
        return true;
    // In checking mode the first join settles the question: FOUND stays in m_dwFlags as the answer
    // and nothing is un-joined.
    if ((m_dwFlags & CHECK_ONLY) != 0)
    {
        m_dwFlags |= FOUND;
        return false;
    }
    // A covered cell points back to its anchor.
    int nColumn = int(nColNo) - int(m_nOuterColumns), nRow = int(nRowNo) - int(m_nOuterRows);
    // A negative span is the distance to the anchor: a covered cell at column 5, row 3 with span
    // (-2, -1) leads to column 3, row 2. An anchor has positive spans and keeps its own position.
    if (sizeSpan.cx < 0)
        nColumn += sizeSpan.cx;
    if (sizeSpan.cy < 0)
        nRow += sizeSpan.cy;
    m_wndGrid.JoinCells(1, 1, nColumn, nRow, 0, 0, false);
    return true;
}

// ---- the command walker ------------------------------------------------------------------------------

CExtGridWnd::for_each_accmd_range_t::for_each_accmd_range_t(DWORD dwCommand, CExtGridWnd& wndGrid,
                                                            const CExtGridRangeSet& rangeSet, DWORD dwFlags)
    : for_each_abstract_t(wndGrid, rangeSet), m_dwCommand(dwCommand), m_dwFlags(dwFlags)
{
    m_mapCells.InitHashTable(17);
}

CExtGridWnd::for_each_accmd_range_t::~for_each_accmd_range_t()
{
    // Owned cells are destroyed through the allocator, so they have to go before it is released.
    RemoveCells();
    CloseArchive(false);
    if (m_pAllocator != nullptr)
        m_pAllocator->Release();
    m_pAllocator = nullptr;
}

void CExtGridWnd::for_each_accmd_range_t::RemoveCells()
{
    // Only clones and loaded cells belong to the map; without the flag its pointers are the grid's
    // own cells and are merely forgotten.
    if ((m_dwFlags & MAP_OWNS_CELLS) != 0)
    {
        for (POSITION pos = m_mapCells.GetStartPosition(); pos != nullptr;)
        {
            ULONGLONG nKey = 0;
            CExtGridCell* pCell = nullptr;
            m_mapCells.GetNextAssoc(pos, nKey, pCell);
            DestroyGridCell(pCell, m_pAllocator, false);
        }
    }
    m_mapCells.RemoveAll();
    m_dwFlags &= ~MAP_OWNS_CELLS;
}

IMalloc* CExtGridWnd::for_each_accmd_range_t::GetAllocator()
{
    if (m_pAllocator == nullptr)
        m_pAllocator = CreateCellAllocator(256, false, nullptr, true, 1);
    return m_pAllocator;
}

bool CExtGridWnd::for_each_accmd_range_t::Walk(LPVOID pParam)
{
    // Reset so that a walker can be used again. OnWalkCell notes its failures here, and Walk
    // answers false for them whatever the provider returned.
    m_bFailed = false;
    const bool bResult = for_each_abstract_t::Walk(pParam);
    return bResult && !m_bFailed;
}

bool CExtGridWnd::for_each_accmd_range_t::OnWalkCell(LPVOID, CExtGridCell* pCell, ULONG, ULONG nColNo, ULONG nRowNo,
                                                     const CExtGridRangeSet&)
{
    if (pCell == nullptr)
        return true;
    const ULONG nColumn = nColNo - m_nOuterColumns, nRow = nRowNo - m_nOuterRows;
    try
    {
        if ((m_dwFlags & COLLECT_CELLS) != 0)
        {
            CExtGridCell* pEntered = pCell;
            // Entering comes before the command runs, so a clone keeps the cell as it was before
            // OnBeforeAccelCommand. Without COLLECT_CLONES the map holds the grid's cell itself.
            if ((m_dwFlags & COLLECT_CLONES) != 0)
            {
                pEntered = pCell->Clone(GetAllocator());
                if (pEntered == nullptr)
                    AfxThrowMemoryException();
                m_dwFlags |= MAP_OWNS_CELLS;
            }
            m_mapCells.SetAt(Key(nColumn, nRow), pEntered);
        }
        if ((m_dwFlags & COLLECT_ONLY) == 0 &&
            !pCell->OnBeforeAccelCommand(m_dwCommand, &m_wndGrid, m_pCurrentArchive, LONG(nColumn), LONG(nRow)))
        {
            m_bFailed = true;
            return false;
        }
    }
    catch (CException* pException)
    {
        // An MFC exception ends here as a failed walk instead of passing through the provider's
        // loop.
        pException->Delete();
        m_bFailed = true;
        return false;
    }
    return true;
}

bool CExtGridWnd::for_each_accmd_range_t::OpenArchive(bool bStore, bool bMakeCurrent, UINT nAllocFlags, UINT nGrowBytes)
{
    if (m_pArchive != nullptr || m_pFile != nullptr)
        return false;
    try
    {
        m_pFile = new CSharedFile(nAllocFlags, nGrowBytes);
        m_pArchive = new CArchive(m_pFile, bStore ? CArchive::store : CArchive::load, 4096);
    }
    catch (CException* pException)
    {
        pException->Delete();
        // The file may exist already when the archive fails, so CloseArchive clears up whichever
        // was made.
        CloseArchive(false);
        return false;
    }
    if (bMakeCurrent)
        m_pCurrentArchive = m_pArchive;
    return true;
}

HGLOBAL CExtGridWnd::for_each_accmd_range_t::CloseArchive(bool bDetach)
{
    HGLOBAL hBlock = nullptr;
    if (m_pArchive != nullptr)
    {
        // Abort ends the archive without flushing, so what is to be in a detached block has to be
        // flushed before this call. The archive goes before the file it works on.
        m_pArchive->Abort();
        if (m_pCurrentArchive == m_pArchive)
            m_pCurrentArchive = nullptr;
        delete m_pArchive;
        m_pArchive = nullptr;
    }
    if (m_pFile != nullptr)
    {
        // Detach hands the memory block to the caller, who then has to free it; otherwise it goes
        // with the file.
        if (bDetach)
            hBlock = m_pFile->Detach();
        delete m_pFile;
        m_pFile = nullptr;
    }
    return hBlock;
}

bool CExtGridWnd::for_each_accmd_range_t::ReopenForLoading(bool bMakeCurrent)
{
    if (m_pArchive == nullptr || m_pFile == nullptr || !m_pArchive->IsStoring())
        return false;
    try
    {
        // Written data has to reach the file before the storing archive goes, and the file is
        // rewound since loading starts at its first byte. The current pointer is cleared ahead of
        // the delete, so it does not dangle if the new archive fails.
        m_pArchive->Flush();
        if (m_pCurrentArchive == m_pArchive)
            m_pCurrentArchive = nullptr;
        delete m_pArchive;
        m_pArchive = nullptr;
        m_pFile->SeekToBegin();
        m_pArchive = new CArchive(m_pFile, CArchive::load, 4096);
    }
    catch (CException* pException)
    {
        pException->Delete();
        CloseArchive(false);
        return false;
    }
    if (bMakeCurrent)
        m_pCurrentArchive = m_pArchive;
    return true;
}

void CExtGridWnd::for_each_accmd_range_t::SerializeCells(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << LONG(m_mapCells.GetCount());
        for (POSITION pos = m_mapCells.GetStartPosition(); pos != nullptr;)
        {
            ULONGLONG nKey = 0;
            CExtGridCell* pCell = nullptr;
            m_mapCells.GetNextAssoc(pos, nKey, pCell);
            ar << LONG(nKey & 0xFFFFFFFFu) << LONG(nKey >> 32);
            StoreGridCellToArchive(*pCell, ar, true);
        }
        return;
    }
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < nCount; ++i)
    {
        LONG nColumn = 0, nRow = 0;
        ar >> nColumn >> nRow;
        CExtGridCell* pCell = LoadGridCellFromArchive(ar, GetAllocator(), true);
        m_dwFlags |= MAP_OWNS_CELLS;
        CExtGridCell* pOld = nullptr;
        const ULONGLONG nKey = Key(ULONG(nColumn), ULONG(nRow));
        // A position that occurs twice keeps the last cell loaded; the one before is destroyed.
        if (m_mapCells.Lookup(nKey, pOld))
            DestroyGridCell(pOld, m_pAllocator, false);
        m_mapCells.SetAt(nKey, pCell);
    }
}
