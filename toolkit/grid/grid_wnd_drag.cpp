// CExtGridWnd's drag and drop of cells: the drag start with the drag block,
// the drop source's feedback, the drop target's registration, drag-over,
// the drop and the drop outline.
#include "toolkit/grid/grid_wnd_drag.h"

#include "framework/app.h"
#include "toolkit/controls/lists/lists_ids.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/grid_wnd_clipboard.h"
#include "toolkit/menu/local_resource_helper.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The cursor is loaded without LR_SHARED, so it belongs to the caller, who has to destroy it.
HCURSOR LoadDragCursor(UINT nId)
{
    CExtLocalResourceHelper helper;
    return static_cast<HCURSOR>(
        ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

} // namespace

// ---- the drop source ---------------------------------------------------------------------------------

CExtGridOleDropSource::CExtGridOleDropSource(CExtGridWnd& wndGrid) : m_wndGrid(wndGrid)
{
    m_hCursorNoDrop = LoadDragCursor(IDC_EXT_HEADER_NO_DROP);
    // The system's own cursor is shared and must not be destroyed. A copy lets the destructor
    // treat all three cursors alike.
    m_hCursorMove = static_cast<HCURSOR>(::CopyIcon(::LoadCursor(nullptr, IDC_SIZEALL)));
    m_hCursorCopy = LoadDragCursor(IDC_EXT_GRID_DRAG_COPY);
}

CExtGridOleDropSource::~CExtGridOleDropSource()
{
    for (HCURSOR* phCursor : {&m_hCursorNoDrop, &m_hCursorMove, &m_hCursorCopy})
    {
        if (*phCursor != nullptr)
            ::DestroyCursor(*phCursor);
        *phCursor = nullptr;
    }
}

SCODE CExtGridOleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    const SCODE sc = m_wndGrid.OnGridQueryContinueDrag(bEscapePressed, dwKeyState);
    // Only a cancel that comes with Escape is noted. One returned for another reason leaves the
    // flag as it was.
    if (bEscapePressed && sc == DRAGDROP_S_CANCEL)
        m_bCancelledByEscape = true;
    return sc;
}

SCODE CExtGridOleDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    m_dwLastEffect = dropEffect;
    // The grid is asked first. Any answer other than the request for default cursors is final, and
    // the cursors below are then not used.
    const SCODE sc = SCODE(m_wndGrid.OnGridGiveFeedback(dropEffect));
    if (sc != DRAGDROP_S_USEDEFAULTCURSORS)
        return sc;
    HCURSOR hCursor = nullptr;
    // The effect is compared as a whole, so a copy or move combined with DROPEFFECT_SCROLL matches
    // no case and gets the system's cursors.
    switch (dropEffect)
    {
    case DROPEFFECT_NONE:
        hCursor = m_hCursorNoDrop;
        break;
    case DROPEFFECT_COPY:
        hCursor = m_hCursorCopy;
        break;
    case DROPEFFECT_MOVE:
        hCursor = m_hCursorMove;
        break;
    default:
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    // A cursor that failed to load falls back to the system's one, so the drag still shows
    // feedback.
    if (hCursor == nullptr)
        return DRAGDROP_S_USEDEFAULTCURSORS;
    ::SetCursor(hCursor);
    return S_OK;
}

BOOL CExtGridOleDropSource::OnBeginDrag(CWnd* pWnd)
{
    return m_wndGrid.OnGridBeginDrag(pWnd) ? TRUE : FALSE;
}

// ---- the drop target ----------------------------------------------------------------------------------

bool CExtGridOleDropTarget::RegisterGrid()
{
    // A window can be registered for drops only once, so a repeated call must not reach Register
    // again.
    if (m_bRegistered)
        return true;
    // Without a live window or initialised OLE the flag stays false, and a later call can try
    // again.
    if (m_wndGrid.GetSafeHwnd() == nullptr || !::IsWindow(m_wndGrid.GetSafeHwnd()) || !AfxOleIsInitialized())
        return false;
    m_bRegistered = Register(&m_wndGrid) != FALSE;
    return m_bRegistered;
}

void CExtGridOleDropTarget::Revoke()
{
    // Makes repeated calls harmless. As the flag is cleared, RegisterGrid can register the same
    // object again later.
    if (!m_bRegistered)
        return;
    m_bRegistered = false;
    COleDropTarget::Revoke();
}

DROPEFFECT CExtGridOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_wndGrid.OnGridDragEnter(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CExtGridOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_wndGrid.OnGridDragOver(pWnd, pDataObject, dwKeyState, point);
}

BOOL CExtGridOleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return m_wndGrid.ReadDragData(pWnd, pDataObject, dropEffect, point) ? TRUE : FALSE;
}

// MFC calls this before OnDrop and goes on to OnDrop only for -1. The grid's -1 is therefore
// resolved here by reading the data. The effect returned is what the drop came to, which can be a
// copy where a move was asked for.
DROPEFFECT CExtGridOleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                           DROPEFFECT dropList, CPoint point)
{
    const DROPEFFECT dropChosen = m_wndGrid.OnGridDropEx(pWnd, pDataObject, dropDefault, dropList, point);
    if (dropChosen != DROPEFFECT(-1))
        return dropChosen;
    if (!m_wndGrid.ReadDragData(pWnd, pDataObject, dropDefault, point))
        return DROPEFFECT_NONE;
    return m_wndGrid.GetDropEffectDone();
}

void CExtGridOleDropTarget::OnDragLeave(CWnd* pWnd)
{
    m_wndGrid.OnGridDragLeave(pWnd);
}

DROPEFFECT CExtGridOleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    return m_wndGrid.OnGridDragScroll(pWnd, dwKeyState, point);
}

// ---- the grid: registration and state ------------------------------------------------------------------

void CExtGridWnd::PreSubclassWindow()
{
    // The window handle is already attached when this is called, for created and for subclassed
    // windows alike, so RegisterGrid finds a window to register.
    CExtGridBaseWnd::PreSubclassWindow();
    if ((m_dwDragStyle & GDS_DROP_TARGET) != 0)
        RegisterDropTarget(true);
}

void CExtGridWnd::RegisterDropTarget(bool bRegister)
{
    if (bRegister)
    {
        if (m_pDropTarget == nullptr)
            m_pDropTarget = new CExtGridOleDropTarget(*this);
        m_pDropTarget->RegisterGrid();
        return;
    }
    // Only the registration ends. The target object is kept and used again by the next
    // registration.
    if (m_pDropTarget != nullptr)
        m_pDropTarget->Revoke();
}

bool CExtGridWnd::IsDropTargetRegistered() const
{
    // The pointer alone proves nothing, since the object exists after a failed registration and
    // after a revoke too.
    return m_pDropTarget != nullptr && m_pDropTarget->IsRegistered();
}

// Returns whether a drop cell, drop ranges or a state slot was set, which callers use to repaint
// only when something may have been drawn. m_rangesDragged is cleared but does not count towards
// the result.
bool CExtGridWnd::ResetDragState()
{
    bool bAny = m_nDropColumn >= 0 || m_nDropRow >= 0 || m_rangesDropTarget.GetSize() != 0;
    for (int& nItem : m_arrDragState)
    {
        bAny = bAny || nItem != -1;
        nItem = -1;
    }
    m_nDropColumn = m_nDropRow = -1;
    m_rangesDragged.RemoveAll();
    m_rangesDropTarget.RemoveAll();
    return bAny;
}

// ---- the drag start -----------------------------------------------------------------------------------

void CExtGridWnd::BeginDrag(const CExtGridHitTestInfo& hit)
{
    // Only an ordinary cell starts a drag: both area types must be 0 and both positions not
    // negative.
    if (hit.HitsNoItem() || hit.GetAreaColumnType() != 0 || hit.GetAreaRowType() != 0 || hit.m_nColNo < 0 ||
        hit.m_nRowNo < 0)
        return;
    const UINT nFormat = GetClipboardFormat();
    if (nFormat == 0)
        return;
    CExtGridRangeSet ranges;
    GetSelectionRangeSet(ranges);
    ResetDragState();
    // Clears the flags left by an earlier drag and keeps the other bits of the byte.
    m_nFlags = BYTE(m_nFlags & ~GDF_MASK);

    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    {
        for_each_accmd_range_t walker(GBC_DRAG_CACHE_COPY, *this, ranges,
                                      for_each_accmd_range_t::COLLECT_CELLS | for_each_accmd_range_t::COLLECT_CLONES);
        CExtGridCellBlock block(CExtGridCellBlock::DRAG);
        block.m_ptOrigin = CPoint(hit.m_nColNo, hit.m_nRowNo);
        // The origin and ranges must be set before BeginWrite, which writes them ahead of the
        // cells.
        block.m_ranges = ranges;
        HGLOBAL hBlock = nullptr;
        if (block.BeginWrite(walker))
        {
            // The archive is open during the walk. When the walk fails, EndWrite is not reached,
            // so the archive has to be closed here without a result.
            if (walker.Walk())
                hBlock = block.EndWrite(walker);
            else
                walker.CloseArchive(false);
        }
        if (hBlock != nullptr)
        {
            m_arrDragState[DS_ORIGIN_COLUMN] = hit.m_nColNo;
            m_arrDragState[DS_ORIGIN_ROW] = hit.m_nRowNo;
            m_rangesDragged = ranges;
            if ((m_dwDragStyle & GDS_DROP_TARGET) != 0)
                m_rangesDropTarget = ranges;
            // Must be set before DoDragDrop: a drop on this same grid runs inside that call, and
            // PutDroppedCells knows its own drag by this flag.
            m_nFlags = BYTE((m_nFlags & ~GDF_MASK) | GDF_DRAGGING);
            COleDataSource dataSource;
            // The data source takes over the block and releases it, so it is not freed here.
            dataSource.CacheGlobalData(CLIPFORMAT(nFormat), hBlock);
            CRect rcStart;
            // A cell without a rectangle is replaced by a single pixel at the hit point. Either
            // one is in client coordinates and is converted, as DoDragDrop expects screen
            // coordinates.
            if (!GetCellRect(hit.m_nColNo, hit.m_nRowNo, 0, 0, nullptr, &rcStart))
                rcStart = CRect(hit.m_ptClient, CSize(1, 1));
            ClientToScreen(&rcStart);
            CExtGridOleDropSource dropSource(*this);
            // Returns only when the drag is over. By then a drop on this grid has already run and
            // left its flags in m_nFlags for the test below.
            dropEffect = dataSource.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rcStart, &dropSource);
            // A move that went elsewhere: the source cells are cleared here.
            if (dropEffect == DROPEFFECT_MOVE && (m_nFlags & (GDF_SOURCE_CLEARED | GDF_OWN_PLACE)) == 0 &&
                m_hWnd != nullptr && ::IsWindow(m_hWnd))
            {
                // Uses the local ranges, since a drop on this grid or a new drag state may have
                // emptied m_rangesDragged by now.
                for_each_accmd_range_t cleared(GBC_CLEAR, *this, ranges, for_each_accmd_range_t::COLLECT_CELLS);
                cleared.Walk();
                for_each_unmerge_t unmerge(*this, ranges);
                unmerge.Walk();
            }
        }
    }
    // The drop code leaves the flags standing for the test above, so they are cleared only here.
    m_nFlags = BYTE(m_nFlags & ~GDF_MASK);
    if (ResetDragState() && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    // The argument is true when the drag ended as neither copy nor move, which includes the case
    // that no block could be made and no drag took place.
    OnDragDropFinished(dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE);
}

bool CExtGridWnd::OnGridBeginDrag(CWnd* pWnd)
{
    COleDropSource source;
    if (!source.OnBeginDrag(pWnd))
        return false;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return true;
}

SCODE CExtGridWnd::OnGridQueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    COleDropSource source;
    return source.QueryContinueDrag(bEscapePressed, dwKeyState);
}

void CExtGridWnd::OnDragDropFinished(bool) {}

// ---- drag-over and the drop -----------------------------------------------------------------------------

DROPEFFECT CExtGridWnd::OnGridDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if ((m_dwDragStyle & GDS_DROP_TARGET) == 0)
        return DROPEFFECT_NONE;
    return OnGridDragOver(pWnd, pDataObject, dwKeyState, point);
}

// Checks and loads the header of the offered block without making any cells. The drag state is
// written only once the whole header is accepted, so a failure leaves the former values, which
// OnGridDragOver then clears.
bool CExtGridWnd::ReadDragHeader(COleDataObject* pDataObject)
{
    const UINT nFormat = GetClipboardFormat();
    if (pDataObject == nullptr || nFormat == 0 || !pDataObject->IsDataAvailable(CLIPFORMAT(nFormat)))
        return false;
    // GetFileData hands over a file that the caller must delete, which the smart pointer does on
    // every return path.
    std::unique_ptr<CFile> pFile(pDataObject->GetFileData(CLIPFORMAT(nFormat)));
    if (pFile == nullptr)
        return false;
    // The whole block is checked against its size before its header is
    // believed.
    const ULONGLONG nLength = pFile->GetLength();
    // Keeps the length within what the casts to UINT and SIZE_T below can hold.
    if (nLength > ULONGLONG(0x7FFFFFFF))
        return false;
    std::vector<BYTE> vecBytes(static_cast<size_t>(nLength));
    if (nLength != 0 && pFile->Read(vecBytes.data(), UINT(nLength)) != UINT(nLength))
        return false;
    // An empty file also ends here: its zero bytes are too few for the fixed header, whatever
    // data() returns.
    if (!CExtGridCellBlock::CheckLayout(vecBytes.data(), SIZE_T(nLength), CExtGridCellBlock::DRAG))
        return false;
    CExtGridCellBlock block(CExtGridCellBlock::DRAG);
    try
    {
        // The file works on the vector's memory and does not free it, so the vector must outlive
        // the file and the archive.
        CMemFile file(vecBytes.data(), UINT(nLength));
        CArchive ar(&file, CArchive::load, 4096);
        block.LoadHeader(ar);
        ar.Abort();
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
    m_arrDragState[DS_DATA_ORIGIN_COLUMN] = block.m_ptOrigin.x;
    m_arrDragState[DS_DATA_ORIGIN_ROW] = block.m_ptOrigin.y;
    m_arrDragState[DS_DATA_LEFT] = block.m_rcBounds.left;
    m_arrDragState[DS_DATA_TOP] = block.m_rcBounds.top;
    m_arrDragState[DS_DATA_RIGHT] = block.m_rcBounds.right;
    m_arrDragState[DS_DATA_BOTTOM] = block.m_rcBounds.bottom;
    // The distance of the grabbed cell from the top left corner of the bounds: origin column 5 and
    // row 7 with left 3 and top 6 give 2 and 1.
    m_arrDragState[DS_OFFSET_X] = block.m_ptOrigin.x - block.m_rcBounds.left;
    m_arrDragState[DS_OFFSET_Y] = block.m_ptOrigin.y - block.m_rcBounds.top;
    m_rangesDropTarget = block.m_ranges;
    return true;
}

DROPEFFECT CExtGridWnd::OnGridDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if ((m_dwDragStyle & GDS_DROP_TARGET) == 0 || GetClipboardFormat() == 0)
        return DROPEFFECT_NONE;
    CExtGridHitTestInfo hit(point);
    HitTest(hit);
    // The old drop cell is kept so that the grid repaints only when the cell under the mouse
    // changes, not on every mouse move.
    const CPoint ptOld(m_nDropColumn, m_nDropRow);
    m_nDropColumn = m_nDropRow = -1;
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    // ReadDragHeader comes last because it fetches the data and changes the drag state. Over
    // headers or empty space it is not called.
    if (!hit.HitsNoItem() && hit.GetAreaColumnType() == 0 && hit.GetAreaRowType() == 0 && hit.m_nColNo >= 0 &&
        hit.m_nRowNo >= 0 && ReadDragHeader(pDataObject))
    {
        m_nDropColumn = hit.m_nColNo;
        m_nDropRow = hit.m_nRowNo;
        // The effect depends on the Ctrl key alone: copy while it is held, otherwise move.
        dropEffect = (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    const bool bChanged = ptOld != CPoint(m_nDropColumn, m_nDropRow);
    if (dropEffect == DROPEFFECT_NONE)
    {
        m_rangesDropTarget.RemoveAll();
        // The slots filled by ReadDragHeader are cleared as one run, so they have to stay between
        // these two names in the enum. OnGridDragLeave relies on the same order.
        for (int nItem = DS_DATA_ORIGIN_COLUMN; nItem <= DS_OFFSET_Y; ++nItem)
            m_arrDragState[nItem] = -1;
    }
    if (bChanged && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return dropEffect;
}

// The target is the cell found by the last drag-over, not the point passed in. A drop without such
// a cell does nothing and returns false.
bool CExtGridWnd::ReadDragData(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint)
{
    // Set first, so that a drop that fails on the way reports no effect and the source keeps its
    // cells.
    m_dwDropEffectDone = DROPEFFECT_NONE;
    const UINT nFormat = GetClipboardFormat();
    bool bDone = false;
    if ((m_dwDragStyle & GDS_DROP_TARGET) != 0 && nFormat != 0 &&
        (dropEffect == DROPEFFECT_COPY || dropEffect == DROPEFFECT_MOVE) && m_nDropColumn >= 0 && m_nDropRow >= 0 &&
        pDataObject != nullptr && pDataObject->IsDataAvailable(CLIPFORMAT(nFormat)))
    {
        HGLOBAL hBlock = pDataObject->GetGlobalData(CLIPFORMAT(nFormat));
        // Has no ranges and no flags because it is not walked: it only holds the cells that Read
        // makes.
        for_each_accmd_range_t loaded(GBC_DRAG_CACHE_PASTE, *this, CExtGridRangeSet(), 0);
        CExtGridCellBlock block(CExtGridCellBlock::DRAG);
        if (hBlock != nullptr && block.Read(hBlock, loaded))
            bDone = PutDroppedCells(block, loaded, dropEffect);
        // GetGlobalData gives the handle to the caller. Read leaves it alone, so it is freed here
        // whether reading worked or not.
        if (hBlock != nullptr)
            ::GlobalFree(hBlock);
    }
    // The drag flags stay for the drag start of this same grid.
    if (ResetDragState() && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return bDone;
}

bool CExtGridWnd::PutDroppedCells(const CExtGridCellBlock& block, for_each_accmd_range_t& loaded, DROPEFFECT dropEffect)
{
    // The shift carries the grabbed cell onto the drop cell. With origin column 2, row 3 and a
    // drop on column 5, row 1 it is 3 and -2, so columns 1 to 2 become 4 to 5.
    const LONG nDX = m_nDropColumn - block.m_ptOrigin.x, nDY = m_nDropRow - block.m_ptOrigin.y;
    CExtGridRangeSet rangesTarget = block.m_ranges;
    rangesTarget.Offset(nDX, nDY);
    const CRect rcTarget = rangesTarget.GetBoundingRect();
    // The edges are inclusive, so right and bottom must be less than the counts: with 10 columns
    // the last one that fits is 9.
    const bool bWithinCounts =
        rangesTarget.GetSize() == 0 || (rcTarget.left >= 0 && rcTarget.top >= 0 &&
                                        rcTarget.right < GetInnerColumnCount() && rcTarget.bottom < GetInnerRowCount());
    bool bMove = dropEffect == DROPEFFECT_MOVE;
    bool bAllPlaced = true;
    const bool bOwnDrag = (m_nFlags & GDF_DRAGGING) != 0;
    // Dropped where it came from: the cells stay untouched, and the flag keeps BeginDrag from
    // clearing them even though a move may be reported.
    if (bOwnDrag && nDX == 0 && nDY == 0)
        m_nFlags = BYTE(m_nFlags | GDF_OWN_PLACE);
    else
    {
        if (bOwnDrag && bMove)
        {
            // A move within the grid clears its source here (once); one
            // whose target leaves the counts is done as a copy.
            if (!bWithinCounts)
                bMove = false;
            else
            {
                // The source is cleared before the cells are placed. The other order would erase
                // placed cells where the two areas overlap. The loaded cells come from the block,
                // so clearing the grid does not lose them.
                for_each_accmd_range_t cleared(GBC_CLEAR, *this, block.m_ranges, for_each_accmd_range_t::COLLECT_CELLS);
                cleared.Walk();
                for_each_unmerge_t unmerge(*this, block.m_ranges);
                unmerge.Walk();
                m_nFlags = BYTE(m_nFlags | GDF_SOURCE_CLEARED);
            }
        }
        bAllPlaced = PlaceLoadedCells(loaded, nDX, nDY, GBC_DRAG_CACHE_PASTE);
    }
    SetSelectionRangeSet(rangesTarget, false);
    SetFocusCell(CPoint(m_nDropColumn, m_nDropRow), true, true, false, false);
    m_nFlags = BYTE(m_nFlags | GDF_DROPPED);
    // What the source may take as done: a move only when every cell found
    // its place inside the counts.
    if ((m_nFlags & GDF_OWN_PLACE) != 0)
        m_dwDropEffectDone = dropEffect;
    else
        m_dwDropEffectDone = bMove && bAllPlaced && bWithinCounts ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    // True even when some cells found no place. That shows only in m_dwDropEffectDone.
    return true;
}

DROPEFFECT CExtGridWnd::OnGridDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // Leaves the choice to OnDropEx, which then reads the data itself.
    return DROPEFFECT(-1);
}

void CExtGridWnd::OnGridDragLeave(CWnd*)
{
    // Clears only what describes the offered data and the drop cell. ResetDragState would also
    // empty m_rangesDragged, although a drag begun here may still be running and come back.
    m_rangesDropTarget.RemoveAll();
    for (int nItem = DS_DATA_ORIGIN_COLUMN; nItem <= DS_OFFSET_Y; ++nItem)
        m_arrDragState[nItem] = -1;
    m_nDropColumn = m_nDropRow = -1;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

DROPEFFECT CExtGridWnd::OnGridDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    if (m_pDropTarget == nullptr)
        return DROPEFFECT_NONE;
    // The qualified name calls the base class directly. A plain call would reach the override,
    // which calls this method again without end.
    return m_pDropTarget->COleDropTarget::OnDragScroll(pWnd, dwKeyState, point);
}

// ---- the drop outline ------------------------------------------------------------------------------------

void CExtGridWnd::PaintDropOutline(CDC& dc, int nColumn, int nRow, const RECT& rcCell, DWORD dwAreaCode)
{
    if (AreaColumnType(dwAreaCode) != 0 || AreaRowType(dwAreaCode) != 0 || m_nDropColumn < 0 || m_nDropRow < 0 ||
        m_rangesDropTarget.GetSize() == 0 || m_arrDragState[DS_DATA_ORIGIN_COLUMN] < 0 ||
        m_arrDragState[DS_DATA_ORIGIN_ROW] < 0)
        return;
    // A copy is shifted for each painted cell, so m_rangesDropTarget stays in the positions of the
    // source and the next cell starts from the same values.
    CExtGridRangeSet ranges = m_rangesDropTarget;
    ranges.Offset(m_nDropColumn - m_arrDragState[DS_DATA_ORIGIN_COLUMN],
                  m_nDropRow - m_arrDragState[DS_DATA_ORIGIN_ROW]);
    if (!ranges.ContainsCell(CPoint(nColumn, nRow)))
        return;
    // A side is drawn only where the neighbour lies outside the ranges, so the outline runs round
    // the whole set. A cell with all four neighbours inside draws nothing.
    const bool bLeft = !ranges.ContainsCell(CPoint(nColumn - 1, nRow));
    const bool bRight = !ranges.ContainsCell(CPoint(nColumn + 1, nRow));
    const bool bTop = !ranges.ContainsCell(CPoint(nColumn, nRow - 1));
    const bool bBottom = !ranges.ContainsCell(CPoint(nColumn, nRow + 1));
    if (!bLeft && !bRight && !bTop && !bBottom)
        return;
    CBrush* pBrush = CDC::GetHalftoneBrush();
    if (pBrush == nullptr)
        return;
    const CRect rc(rcCell);
    // The halftone brush is monochrome and takes its colours from the device context. PATINVERT
    // combines it with the picture by exclusive or, so white inverts what is under it, and the
    // outline shows on light and dark cells.
    const COLORREF clrTextOld = dc.SetTextColor(RGB(255, 255, 255));
    CBrush* pOldBrush = dc.SelectObject(pBrush);
    const int nSideTop = rc.top + (bTop ? 2 : 0), nSideBottom = rc.bottom - (bBottom ? 2 : 0);
    if (bLeft)
        dc.PatBlt(rc.left, nSideTop, 2, nSideBottom - nSideTop, PATINVERT);
    if (bRight)
        dc.PatBlt(rc.right - 3, nSideTop, 2, nSideBottom - nSideTop, PATINVERT);
    if (bTop)
        dc.PatBlt(rc.left, rc.top, rc.Width(), 2, PATINVERT);
    if (bBottom)
        dc.PatBlt(rc.left, rc.bottom - 3, rc.Width(), 2, PATINVERT);
    // The old brush and text colour go back because the caller goes on painting with the same
    // device context.
    dc.SelectObject(pOldBrush);
    dc.SetTextColor(clrTextOld);
}
