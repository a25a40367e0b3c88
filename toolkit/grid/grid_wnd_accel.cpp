// CExtGridWnd's clipboard commands: copy, cut, clear and the drag cache's
// copy through the cell block, paste from the block or from text.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd_clipboard.h"

#include <algorithm>
#include <vector>

namespace {

using accmd_walker_t = CExtGridWnd::for_each_accmd_range_t;

// These commands start from the selected ranges. ExecuteAccelCommand uses the same test twice, to
// decide availability and to choose CopyCellsCommand over PasteCellsCommand, so a command added
// here needs handling in CopyCellsCommand too.
bool IsAccelSelectionCommand(DWORD dwCommand)
{
    return dwCommand == GBC_COPY || dwCommand == GBC_CUT || dwCommand == GBC_CLEAR || dwCommand == GBC_DRAG_CACHE_COPY;
}

// Unpacks a cell map key: the low 32 bits are the column, the high 32 bits the row. The key
// 0x0000000300000002 gives column 2, row 3.
CPoint AccelKeyPosition(ULONGLONG nKey)
{
    return CPoint(LONG(nKey & 0xFFFFFFFFu), LONG(nKey >> 32));
}

// Puts the block under the private format and the text as CF_TEXT. The
// block is the clipboard's once this answers true, else it is freed.
bool PutCellsOnClipboard(HWND hWndOwner, UINT nFormat, HGLOBAL hBlock, const CString& strText)
{
    if (!::OpenClipboard(hWndOwner))
    {
        ::GlobalFree(hBlock);
        return false;
    }
    // Until SetClipboardData succeeds the block is still the caller's memory, so both failures
    // free it. After success the system owns it and it must not be freed here.
    if (!::EmptyClipboard() || ::SetClipboardData(nFormat, hBlock) == nullptr)
    {
        ::CloseClipboard();
        ::GlobalFree(hBlock);
        return false;
    }
    // The extra byte carries the terminating zero, which CF_TEXT readers rely on to find the end.
    const SIZE_T nBytes = SIZE_T(strText.GetLength()) + 1;
    if (HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes))
    {
        if (void* p = ::GlobalLock(hText))
        {
            memcpy(p, LPCTSTR(strText), nBytes);
            ::GlobalUnlock(hText);
            if (::SetClipboardData(CF_TEXT, hText) == nullptr)
                ::GlobalFree(hText);
        }
        else
            ::GlobalFree(hText);
    }
    ::CloseClipboard();
    // The text is only a companion to the block: failing to allocate or place it still counts as
    // success, because the block is already on the clipboard.
    return true;
}

// The clipboard's text in the thread's code page: UTF-16 first where the
// system keeps it; false when neither form is there or can be read.
bool ReadClipboardText(HWND hWndOwner, CString& strText)
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    const bool bUnicode = pHolder != nullptr && pHolder->m_bOsNT4Plus && ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    if (!bUnicode && !::IsClipboardFormatAvailable(CF_TEXT))
        return false;
    if (!::OpenClipboard(hWndOwner))
        return false;
    bool bResult = false;
    // The handle stays the clipboard's, so it is unlocked but not freed, and its text is copied
    // into strText before the clipboard is closed.
    if (HGLOBAL hText = ::GetClipboardData(bUnicode ? CF_UNICODETEXT : CF_TEXT))
    {
        const SIZE_T nBytes = ::GlobalSize(hText);
        if (const void* p = ::GlobalLock(hText))
        {
            if (bUnicode)
            {
                const LPCWSTR pszWide = static_cast<LPCWSTR>(p);
                int nLength = 0;
                // The scan is bounded by the block's size as well as by the zero, since a block
                // may come without a terminator. With 6 bytes and no zero it stops at 3
                // characters, because a fourth would need 8 bytes.
                while (SIZE_T(nLength + 1) * sizeof(WCHAR) <= nBytes && pszWide[nLength] != 0)
                    ++nLength;
                // With an explicit length the converted size counts no terminator. It is 0 for
                // empty text, which takes the branch that empties strText and still answers true.
                const int nNeeded = ::WideCharToMultiByte(CP_ACP, 0, pszWide, nLength, nullptr, 0, nullptr, nullptr);
                if (nNeeded > 0)
                {
                    LPSTR pszBuffer = strText.GetBuffer(nNeeded);
                    ::WideCharToMultiByte(CP_ACP, 0, pszWide, nLength, pszBuffer, nNeeded, nullptr, nullptr);
                    // The explicit length is needed because the conversion wrote no terminating
                    // zero into the buffer.
                    strText.ReleaseBuffer(nNeeded);
                }
                else
                    strText.Empty();
            }
            else
            {
                const char* psz = static_cast<const char*>(p);
                SIZE_T nLength = 0;
                while (nLength < nBytes && psz[nLength] != 0)
                    ++nLength;
                strText = CString(psz, int(nLength));
            }
            ::GlobalUnlock(hText);
            bResult = true;
        }
    }
    ::CloseClipboard();
    return bResult;
}

bool IsAccelFieldBlank(TCHAR ch)
{
    return ch == _T(' ') || ch == _T('\r') || ch == _T('\n') || ch == _T('\t');
}

// Where the fields of pasted text go from the anchor, as PasteText walks
// them: a tab steps one column right, a line feed one row down; one at the
// very end starts no field.
CRect TextBlockTarget(const CString& strText, const CPoint& ptAnchor)
{
    // The rectangle's right and bottom name the last column and row, not one past them. For
    // "a\tb\nc\n" at anchor (2,3) the tab gives last column 1, the first line feed gives row 1 and
    // the final one is not visited, so the result is (2,3)-(3,4).
    int nColumn = 0, nLastColumn = 0, nRow = 0;
    const int nLength = strText.GetLength();
    for (int i = 0; i + 1 < nLength; ++i)
    {
        if (strText[i] == _T('\t'))
            nLastColumn = std::max(nLastColumn, ++nColumn);
        else if (strText[i] == _T('\n'))
        {
            ++nRow;
            nColumn = 0;
        }
    }
    return CRect(ptAnchor.x, ptAnchor.y, ptAnchor.x + nLastColumn, ptAnchor.y + nRow);
}

} // namespace

CRuntimeClass* CExtGridWnd::GetPastedTextCellClass()
{
    return RUNTIME_CLASS(CExtGridCellString);
}

// Writes one field of pasted text into a cell. GetCell is given the class to use when no cell is
// stored at the position; a null answer means that the field is not placed, and PasteText then
// leaves the position out of the new selection.
bool CExtGridWnd::PasteTextField(int nColumn, int nRow, const CString& strField)
{
    CExtGridCell* pCell = GetCell(nColumn, nRow, 0, 0, GetPastedTextCellClass(), false, false);
    if (pCell == nullptr)
        return false;
    // Reset comes before the text is set, so that it acts on the old content and not on the pasted
    // field.
    pCell->Reset();
    pCell->SetTextWithContext(strField, false, nullptr);
    return true;
}

// Asked when a paste would reach beyond the last column or row. Answering false refuses the whole
// paste before a cell is changed; this default lets it go on.
bool CExtGridWnd::OnPastePastLastItem(DWORD, const CRect&)
{
    return true;
}

bool CExtGridWnd::PastesWithinGrid(DWORD dwCommand, const CRect& rcTarget)
{
    // The target's edges are inclusive, hence the strict comparison: in a grid of 10 columns a
    // right edge of 9 fits, while 10 is put to OnPastePastLastItem. Left and top are not tested,
    // because QueryPasteAnchor has already refused a negative anchor.
    if (rcTarget.right < GetInnerColumnCount() && rcTarget.bottom < GetInnerRowCount())
        return true;
    return OnPastePastLastItem(dwCommand, rcTarget);
}

// The window owns the drag cache block. Setting the handle to null afterwards makes a repeated
// call harmless and makes GBC_DRAG_CACHE_PASTE unavailable until the next drag cache copy.
void CExtGridWnd::FreeDragCache()
{
    if (m_hClipboardCache != nullptr)
        ::GlobalFree(m_hClipboardCache);
    m_hClipboardCache = nullptr;
}

// Finds the top left cell of a paste. A single selected range of more than one cell supplies its
// corner; with no range, several ranges or just one cell, the focus cell is used. One range
// (2,3)-(4,6) gives (2,3) with bAnchorIsFocus false, which later tells FinishPaste to keep the
// focus cell where it is.
bool CExtGridWnd::QueryPasteAnchor(CPoint& ptAnchor, bool& bAnchorIsFocus)
{
    const CPoint ptFocus = GetFocusCell();
    ptAnchor = ptFocus;
    bAnchorIsFocus = true;
    CExtGridRangeSet ranges;
    GetSelectionRangeSet(ranges);
    if (ranges.GetSize() == 1)
    {
        CRect rc = ranges[0];
        // A range may be stored with its corners swapped, so it is normalized before its top left
        // is taken.
        rc.NormalizeRect();
        if (rc.left != rc.right || rc.top != rc.bottom)
        {
            ptAnchor = rc.TopLeft();
            bAnchorIsFocus = false;
        }
    }
    // A focus cell is required even when the anchor came from the selection.
    return GetInnerColumnCount() >= 0 && GetInnerRowCount() >= 0 && ptFocus.x >= 0 && ptFocus.y >= 0 &&
           ptAnchor.x >= 0 && ptAnchor.y >= 0;
}

// Serves three uses with one availability test: updating a command's UI, asking whether the
// command could run (bExecute false) and running it. Commands other than the selection and paste
// ones go to the base class.
bool CExtGridWnd::ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute)
{
    bool bAvailable = false;
    if (IsAccelSelectionCommand(dwCommand))
    {
        CExtGridRangeSet ranges;
        GetSelectionRangeSet(ranges);
        // Copy and cut need a registered private format to put the block under. Clear and the drag
        // cache copy do not touch the clipboard, so a selection is enough for them.
        bAvailable =
            ranges.GetSize() > 0 && ((dwCommand != GBC_COPY && dwCommand != GBC_CUT) || GetClipboardFormat() != 0);
    }
    else if (dwCommand == GBC_PASTE || dwCommand == GBC_DRAG_CACHE_PASTE)
    {
        CPoint ptAnchor;
        bool bAnchorIsFocus = true;
        bAvailable = QueryPasteAnchor(ptAnchor, bAnchorIsFocus);
        if (dwCommand == GBC_DRAG_CACHE_PASTE)
            bAvailable = bAvailable && m_hClipboardCache != nullptr;
        else
        {
            // Text is offered as the private block is.
            const UINT nFormat = GetClipboardFormat();
            bAvailable =
                bAvailable && ((nFormat != 0 && ::IsClipboardFormatAvailable(nFormat)) ||
                               ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT));
        }
    }
    else
        return CExtGridBaseWnd::ExecuteAccelCommand(dwCommand, pCmdUI, bExecute);

    if (pCmdUI != nullptr)
    {
        // The answer true means that the UI update was handled, not that the command is available.
        pCmdUI->Enable(bAvailable ? TRUE : FALSE);
        return true;
    }
    if (!bAvailable)
        return false;
    if (!bExecute)
        return true;
    // An MFC exception thrown while cells are copied or pasted becomes a plain false; the handler
    // has to delete the exception object itself.
    try
    {
        if (IsAccelSelectionCommand(dwCommand))
            return CopyCellsCommand(dwCommand, true);
        return PasteCellsCommand(dwCommand, true);
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
}

// Runs copy, cut, clear and the drag cache copy. All but clear first collect clones of the cells
// and write them to a block; cut and clear then walk the ranges again to reset the cells. The
// cells' own hooks run last.
bool CExtGridWnd::CopyCellsCommand(DWORD dwCommand, bool bRedraw)
{
    CExtGridRangeSet ranges;
    GetSelectionRangeSet(ranges);
    if (ranges.GetSize() == 0)
        return false;
    const UINT nFormat = GetClipboardFormat();
    if ((dwCommand == GBC_COPY || dwCommand == GBC_CUT) && nFormat == 0)
        return false;
    // Sent synchronously, so that a mouse capture or similar mode in progress is ended before
    // cells are read or changed.
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    // Each of the four commands drops the previous drag cache, even one that fails further on.
    FreeDragCache();

    // The block first: a cut clears nothing until the clipboard took it.
    HGLOBAL hBlock = nullptr;
    CString strText;
    // A cut walks here as a copy with COLLECT_ONLY, leaving the reset to the second walk below.
    // Its clones also serve as the backup if that walk fails. For a clear this walker is set up
    // but not walked.
    accmd_walker_t collected(dwCommand == GBC_CUT ? GBC_COPY : dwCommand, *this, ranges,
                             accmd_walker_t::COLLECT_CELLS |
                                 (dwCommand == GBC_CLEAR ? 0 : DWORD(accmd_walker_t::COLLECT_CLONES)) |
                                 (dwCommand == GBC_CUT ? DWORD(accmd_walker_t::COLLECT_ONLY) : 0));
    if (dwCommand != GBC_CLEAR)
    {
        CExtGridCellBlock block;
        block.m_ranges = ranges;
        // The order is fixed: BeginWrite before the walk, EndWrite after it to obtain the finished
        // block.
        if (!block.BeginWrite(collected))
            return false;
        if (!collected.Walk())
            return false;
        hBlock = block.EndWrite(collected);
        if (hBlock == nullptr)
            return false;
        strText = GridCellsToText(collected.m_mapCells);
        // Ownership of the block passes on here: to the window as its drag cache, or to
        // PutCellsOnClipboard, which frees it on failure. Neither path leaves it to this method.
        if (dwCommand == GBC_DRAG_CACHE_COPY)
            m_hClipboardCache = hBlock;
        else if (!PutCellsOnClipboard(m_hWnd, nFormat, hBlock, strText))
            return false;
    }

    // Positions are kept instead of cell pointers, and each cell is looked up again before its
    // hook is called, since unmerging and earlier hooks may change what is stored.
    std::vector<CPoint> vecCells;
    if (dwCommand == GBC_CUT || dwCommand == GBC_CLEAR)
    {
        accmd_walker_t cleared(dwCommand, *this, ranges, accmd_walker_t::COLLECT_CELLS);
        if (!cleared.Walk())
        {
            // A cut puts back what it reset before a cell refused.
            if (dwCommand == GBC_CUT)
            {
                for (POSITION pos = collected.m_mapCells.GetStartPosition(); pos != nullptr;)
                {
                    ULONGLONG nKey = 0;
                    CExtGridCell* pClone = nullptr;
                    collected.m_mapCells.GetNextAssoc(pos, nKey, pClone);
                    const CPoint pt = AccelKeyPosition(nKey);
                    if (CExtGridCell* pCell = GetCell(pt.x, pt.y, 0, 0, nullptr, false, false))
                        pCell->Assign(*pClone);
                }
            }
            if (bRedraw && m_hWnd != nullptr)
                Invalidate();
            return false;
        }
        // Merges are undone only once every cell has agreed to be cleared, so a refused cut or
        // clear returns with this step not taken.
        for_each_unmerge_t unmerge(*this, ranges);
        unmerge.Walk();
        if (bRedraw && m_hWnd != nullptr)
            Invalidate();
        for (POSITION pos = cleared.m_mapCells.GetStartPosition(); pos != nullptr;)
        {
            ULONGLONG nKey = 0;
            CExtGridCell* pCell = nullptr;
            cleared.m_mapCells.GetNextAssoc(pos, nKey, pCell);
            vecCells.push_back(AccelKeyPosition(nKey));
        }
    }
    else
    {
        for (POSITION pos = collected.m_mapCells.GetStartPosition(); pos != nullptr;)
        {
            ULONGLONG nKey = 0;
            CExtGridCell* pCell = nullptr;
            collected.m_mapCells.GetNextAssoc(pos, nKey, pCell);
            vecCells.push_back(AccelKeyPosition(nKey));
        }
    }
    for (const CPoint& pt : vecCells)
    {
        if (CExtGridCell* pCell = GetCell(pt.x, pt.y, 0, 0, nullptr, false, false))
            pCell->OnAfterAccelCommand(dwCommand, this, nullptr, pt.x, pt.y);
    }
    // Copying leaves the grid's content as it was, so only cut and clear need the best fit pass.
    if (dwCommand == GBC_CUT || dwCommand == GBC_CLEAR)
        OnAccelCommandDone(dwCommand, true);
    return true;
}

// Picks the source of a paste: the drag cache for its own command, else the private block if the
// clipboard has it, else text. A private block that turns out unreadable fails the paste; text is
// not tried after it.
bool CExtGridWnd::PasteCellsCommand(DWORD dwCommand, bool bRedraw)
{
    CPoint ptAnchor;
    bool bAnchorIsFocus = true;
    if (!QueryPasteAnchor(ptAnchor, bAnchorIsFocus))
        return false;
    if (dwCommand == GBC_DRAG_CACHE_PASTE)
        return m_hClipboardCache != nullptr &&
               PasteCellBlock(dwCommand, m_hClipboardCache, ptAnchor, bAnchorIsFocus, bRedraw);
    const UINT nFormat = GetClipboardFormat();
    if (nFormat == 0 || !::IsClipboardFormatAvailable(nFormat))
        return PasteText(ptAnchor, bAnchorIsFocus, bRedraw);
    if (!::OpenClipboard(m_hWnd))
        return false;
    bool bResult = false;
    // The handle belongs to the clipboard: it is used only while the clipboard is open, and it is
    // not freed here.
    if (HGLOBAL hBlock = ::GetClipboardData(nFormat))
        bResult = PasteCellBlock(dwCommand, hBlock, ptAnchor, bAnchorIsFocus, bRedraw);
    ::CloseClipboard();
    return bResult;
}

bool CExtGridWnd::PasteCellBlock(DWORD dwCommand, HGLOBAL hBlock, const CPoint& ptAnchor, bool bAnchorIsFocus,
                                 bool bRedraw)
{
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    // Built on an empty range set and not walked: it serves as the holder of the cell map that
    // Read fills and PlaceLoadedCells goes through.
    accmd_walker_t loaded(dwCommand, *this, CExtGridRangeSet(), 0);
    CExtGridCellBlock block;
    if (!block.Read(hBlock, loaded))
        return false;
    // The shift moves the block's top left corner onto the anchor. With bounds starting at (2,1)
    // and anchor (5,4) it is (3,3), so a cell copied from (3,1) lands at (6,4).
    const LONG nDX = ptAnchor.x - block.m_rcBounds.left, nDY = ptAnchor.y - block.m_rcBounds.top;
    CRect rcTarget(block.m_rcBounds);
    rcTarget.OffsetRect(nDX, nDY);
    if (!PastesWithinGrid(dwCommand, rcTarget))
        return false;
    CExtGridRangeSet rangesTarget = block.m_ranges;
    rangesTarget.Offset(nDX, nDY);
    PlaceLoadedCells(loaded, nDX, nDY, dwCommand);
    FinishPaste(dwCommand, rangesTarget, bAnchorIsFocus, bRedraw);
    return true;
}

// Assigns the loaded cells at their shifted positions and restores their joins at the end. A cell
// with a negative target or a refused assignment is skipped and the rest go on; the result is
// false if that happened to any of them.
bool CExtGridWnd::PlaceLoadedCells(for_each_accmd_range_t& loaded, LONG nDX, LONG nDY, DWORD dwCommand)
{
    struct noted_join_t
    {
        CPoint pt;
        CSize size;
    };
    // Joins wait until all cells are placed. Applied at once, a join would be found by the next
    // cell landing under it and undone again by the step that clears joins at the target.
    std::vector<noted_join_t> vecJoins;
    bool bAllPlaced = true;
    const CPoint ptOffsetBefore = m_ptAccelOffset;
    // Holds the source-to-target shift while cells are assigned and their hooks run; the former
    // value is put back before the joins are made.
    m_ptAccelOffset = CPoint(int(nDX), int(nDY));
    for (POSITION pos = loaded.m_mapCells.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        CExtGridCell* pCell = nullptr;
        loaded.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        const CPoint ptSource = AccelKeyPosition(nKey);
        const CPoint ptTarget(ptSource.x + nDX, ptSource.y + nDY);
        if (ptTarget.x < 0 || ptTarget.y < 0)
        {
            bAllPlaced = false;
            continue;
        }
        // A join at the target goes first.
        const CSize sizeThere = GetCellJoinSpan(ptTarget.x, ptTarget.y);
        if (sizeThere != CSize(1, 1))
        {
            // A negative span marks a cell covered by a join and counts back to the join's origin.
            // A span of (-2,-1) at (5,4) leads to (3,3), where the join has to be undone.
            const int nOriginColumn = ptTarget.x + (sizeThere.cx < 0 ? sizeThere.cx : 0);
            const int nOriginRow = ptTarget.y + (sizeThere.cy < 0 ? sizeThere.cy : 0);
            JoinCells(1, 1, nOriginColumn, nOriginRow, 0, 0, false);
        }
        // The provider assigns over stored cells only: the target is made
        // where none is stored (looking up its span made none).
        if (GetCell(ptTarget.x, ptTarget.y, 0, 0, nullptr, false, false) == nullptr)
            GetCell(ptTarget.x, ptTarget.y, 0, 0, pCell->GetRuntimeClass(), false, false);
        // The span is noted before it is reset to one cell, so AssignCells handles a single cell
        // and JoinCells later makes the join as a whole.
        const CSize sizeJoin = pCell->GetJoin();
        pCell->SetJoin(1, 1);
        if (!AssignCells(ptTarget.x, ptTarget.y, pCell, 1, 1, 0, 0, false))
        {
            bAllPlaced = false;
            continue;
        }
        // Every span larger than one cell comes back, in either direction.
        if (sizeJoin.cx >= 1 && sizeJoin.cy >= 1 && (sizeJoin.cx > 1 || sizeJoin.cy > 1))
            vecJoins.push_back({ptTarget, sizeJoin});
        if (CExtGridCell* pTarget = GetCell(ptTarget.x, ptTarget.y, 0, 0, nullptr, false, false))
            pTarget->OnAfterAccelCommand(dwCommand, this, nullptr, ptTarget.x, ptTarget.y);
    }
    m_ptAccelOffset = ptOffsetBefore;
    for (const noted_join_t& join : vecJoins)
        JoinCells(join.size.cx, join.size.cy, join.pt.x, join.pt.y, 0, 0, false);
    return bAllPlaced;
}

// Splits the clipboard's text at tabs and line feeds and writes the fields from the anchor on. The
// text is read and its extent checked before a cell changes, so either refusal leaves the grid's
// cells as they were.
bool CExtGridWnd::PasteText(const CPoint& ptAnchor, bool bAnchorIsFocus, bool bRedraw)
{
    CString strText;
    if (!ReadClipboardText(m_hWnd, strText))
        return false;
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    const int nColumns = GetInnerColumnCount(), nRows = GetInnerRowCount();
    const int nLength = strText.GetLength();
    if (!PastesWithinGrid(GBC_PASTE, TextBlockTarget(strText, ptAnchor)))
        return false;
    CExtGridRangeSet rangesTarget;
    std::vector<CPoint> vecCells;
    int nColumn = ptAnchor.x, nRow = ptAnchor.y;
    int i = 0;
    // Rows past the last one end the paste, whereas a column past the last one only drops its
    // field, because a later line may still fit.
    while (i < nLength && nRow < nRows)
    {
        CString strField;
        while (i < nLength && strText[i] != _T('\t') && strText[i] != _T('\n'))
        {
            // Carriage returns are dropped, so a CR LF pair ends a row just as a lone line feed
            // does.
            if (strText[i] != _T('\r'))
                strField += strText[i];
            ++i;
        }
        // Trims blanks at both ends and keeps those inside: for " a b " the bounds become 1 and 4
        // and Mid(1, 3) gives "a b". A field of blanks only becomes empty but is still written,
        // replacing what the cell held.
        int nFirst = 0, nLast = strField.GetLength();
        while (nFirst < nLast && IsAccelFieldBlank(strField[nFirst]))
            ++nFirst;
        while (nLast > nFirst && IsAccelFieldBlank(strField[nLast - 1]))
            --nLast;
        strField = strField.Mid(nFirst, nLast - nFirst);
        // In a grid of 5 columns with the anchor in column 4, "a\tb\nc" puts a in column 4, drops
        // b at column 5 and puts c in column 4 of the next row, if there is one.
        if (nColumn < nColumns)
        {
            if (PasteTextField(nColumn, nRow, strField))
            {
                vecCells.push_back(CPoint(nColumn, nRow));
                rangesTarget.AddCell(CPoint(nColumn, nRow));
            }
        }
        if (i >= nLength)
            break;
        if (strText[i] == _T('\t'))
            ++nColumn;
        else
        {
            ++nRow;
            nColumn = ptAnchor.x;
        }
        ++i;
    }
    // The hooks run after all fields are in, so a cell's hook sees the complete pasted text around
    // it.
    for (const CPoint& pt : vecCells)
    {
        if (CExtGridCell* pCell = GetCell(pt.x, pt.y, 0, 0, nullptr, false, false))
            pCell->OnAfterAccelCommand(GBC_PASTE, this, nullptr, pt.x, pt.y);
    }
    FinishPaste(GBC_PASTE, rangesTarget, bAnchorIsFocus, bRedraw);
    return true;
}

// The common end of block and text pastes: selects the pasted cells, sets the focus, repaints if
// asked and runs the best fit.
void CExtGridWnd::FinishPaste(DWORD dwCommand, const CExtGridRangeSet& rangesTarget, bool bAnchorIsFocus, bool bRedraw)
{
    SetSelectionRangeSet(rangesTarget, false);
    CPoint ptFocus = GetFocusCell();
    if (bAnchorIsFocus && rangesTarget.GetSize() > 0)
    {
        const CRect rcBounds = rangesTarget.GetBoundingRect();
        // The bounding rectangle is inclusive, so right and bottom name the last pasted cell
        // itself.
        ptFocus = (GetItemWndStyle() & GBS_FOCUS_AT_RANGE_END) != 0 ? CPoint(rcBounds.right, rcBounds.bottom)
                                                                    : rcBounds.TopLeft();
        const int nColumns = GetInnerColumnCount(), nRows = GetInnerRowCount();
        // The target may reach past the grid, so the focus is clamped. In a grid of 10 columns a
        // right edge of 11 becomes 9. The lower clamp comes second because a count of 0 first
        // yields -1, which it then raises to 0.
        ptFocus.x = ptFocus.x >= nColumns ? nColumns - 1 : ptFocus.x;
        ptFocus.y = ptFocus.y >= nRows ? nRows - 1 : ptFocus.y;
        ptFocus.x = ptFocus.x < 0 ? 0 : ptFocus.x;
        ptFocus.y = ptFocus.y < 0 ? 0 : ptFocus.y;
    }
    SetFocusCell(ptFocus, true, true, false, false);
    if (bRedraw && m_hWnd != nullptr)
        Invalidate();
    OnAccelCommandDone(dwCommand, bRedraw);
}

// Runs after content has changed. Rows are fitted before columns, and each only when its automatic
// best fit is on.
void CExtGridWnd::OnAccelCommandDone(DWORD, bool bRedraw)
{
    if (IsAutoBestFitRows())
        BestFitRows(0, -1, 0, true, true, false, bRedraw);
    if (IsAutoBestFitColumns())
        BestFitColumns(0, -1, 0, true, true, false, bRedraw);
}
