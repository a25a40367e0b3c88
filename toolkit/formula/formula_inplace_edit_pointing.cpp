// The formula editor's live reference, pointing at cells and dragging
// reference frames: a click on a cell or header while a formula is edited
// inserts a reference to it at the caret (a drag extends it to a range);
// dragging a frame's edge moves the reference, a corner resizes it; the
// reference written last stays live, its frame's dashes marching on the
// timer, and the arrow keys move, extend or step it.
#include "toolkit/formula/formula_inplace_edit.h"

#include "toolkit/base/idle_updates.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/grid/grid_hit_test_info.h"

#include <algorithm>

namespace {

// Characters beside which PointAtCell puts a reference without a blank. Any other counts as part
// of a word, the comma included: in "=SUM(A1," a reference inserted at the end is written after a
// blank, as "=SUM(A1, B2".
bool IsPointingDelimiter(char ch)
{
    switch (ch)
    {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
        return true;
    default:
        return false;
    }
}

// Rectangles here hold cell indexes, both ends included, and a drag up or left leaves them
// inverted: (3, 5, 1, 2) comes back as (1, 2, 3, 5). The argument stays as it is, so a caller can
// keep the drag's direction.
CRect NormalizedPointingRect(const CRect& rc)
{
    CRect r(rc);
    r.NormalizeRect();
    return r;
}

// What ends the pointing and frame loops (the pressed and released left
// button are the loops' own).
bool IsPointingLoopEndMessage(const MSG& msg, HWND hWndEditor)
{
    switch (msg.message)
    {
    case WM_KILLFOCUS:
        return msg.hwnd == hWndEditor;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_SYSCOMMAND:
        return true;
    // A high word of 0 is a menu choice (or a control's code 0), 1 an accelerator. Other control
    // notifications do not end the loop.
    case WM_COMMAND:
        return msg.wParam < 0x10000 || HIWORD(msg.wParam) == 1;
    // lParam is the window that gains the capture; the loop's own SetCapture must not end it.
    case WM_CAPTURECHANGED:
        return reinterpret_cast<HWND>(msg.lParam) != hWndEditor;
    default:
        break;
    }
    // Non-client buttons, keys, and the client button messages from the left double click on,
    // which takes in the right and middle buttons. A plain left press or release lies below that
    // range.
    return (msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK) ||
           (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
           (msg.message >= WM_LBUTTONDBLCLK && msg.message <= WM_MBUTTONDBLCLK);
}

} // namespace

// ---- the live reference ----------------------------------------------------------------------

CExtFormulaItem* CExtFormulaInplaceEdit::GetLiveReference(bool bAdvance)
{
    // Without the bit nothing is looked up and StopLiveReference is not run, so the call costs
    // nothing while no reference is live.
    if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) == 0)
        return nullptr;
    // Another grid class gives null here and ends in StopLiveReference below, where GetFormulaGrid
    // would throw.
    CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, m_pWndGrid);
    CExtFormulaDataManager* pManager = pGrid != nullptr ? pGrid->GetDataManager() : nullptr;
    if (pManager != nullptr && pManager->m_nSelectionBegin >= 0 && pManager->m_nSelectionEnd >= 0 &&
        m_pTokenTree != nullptr)
    {
        // The node is found anew from the manager's span in the current tree. No pointer to it is
        // kept, since a change of the text brings a new parse.
        CExtFormulaItem* pNode =
            m_pTokenTree->FindReferenceBySpan(pManager->m_nSelectionBegin, pManager->m_nSelectionEnd);
        // One dash and one gap. The sum must be positive because the phase is taken modulo it:
        // with a dash of 4 and a gap of 2 the phase runs 0 to 5, then starts again at 0.
        const LONG nPeriod = pManager->m_nDashGap + pManager->m_nDashLength;
        if (pNode != nullptr && pNode->m_nBegin >= 0 && pNode->m_nEnd >= 0 && pNode->m_rcReference.left >= 0 &&
            nPeriod > 0)
        {
            if (bAdvance)
            {
                m_nDashPhase = (m_nDashPhase + 1) % int(nPeriod);
                if (pGrid->GetSafeHwnd() != nullptr)
                    pGrid->Invalidate();
            }
            return pNode;
        }
    }
    // Reached when a check above fails, so a plain query with bAdvance false can also end the live
    // state and reset the span.
    StopLiveReference();
    return nullptr;
}

void CExtFormulaInplaceEdit::StopLiveReference()
{
    // The bit goes first and whatever the state of window and grid, so that GetLiveReference
    // answers null even when the steps below are skipped.
    m_nFormulaEditState = BYTE(m_nFormulaEditState & ~FIE_LIVE_REFERENCE);
    if (m_hWnd != nullptr)
        KillTimer(m_nLiveTimerId);
    CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, m_pWndGrid);
    if (pGrid == nullptr)
        return;
    if (CExtFormulaDataManager* pManager = pGrid->GetDataManager())
    {
        // Negative ends fail the span test in GetLiveReference. A caller that still needs the span
        // must copy it before this call, or set it afterwards.
        pManager->m_nSelectionBegin = -1;
        pManager->m_nSelectionEnd = -1;
    }
    if (pGrid->GetSafeHwnd() != nullptr)
        pGrid->Invalidate();
}

// Works out the new rectangle from the arrow key, replaces the reference's text over the manager's
// span and moves the span's end to fit. False leaves the key to the caller, and lResult is set
// only with true.
bool CExtFormulaInplaceEdit::HandleLiveReferenceKey(UINT nKey, LRESULT& lResult)
{
    CExtFormulaItem* pNode = GetLiveReference(false);
    if (pNode == nullptr)
        return false;
    // Alt ends the live state and the key is still not taken; the other refusals below leave the
    // reference live.
    if (::GetKeyState(VK_MENU) < 0)
    {
        StopLiveReference();
        return false;
    }
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0;
    if (bCtrl && bShift)
        return false;
    int dx = 0, dy = 0;
    switch (nKey)
    {
    case VK_LEFT:
        dx = -1;
        break;
    case VK_RIGHT:
        dx = 1;
        break;
    case VK_UP:
        dy = -1;
        break;
    case VK_DOWN:
        dy = 1;
        break;
    default:
        return false;
    }
    CExtFormulaGridWnd* pGrid = GetFormulaGrid();
    CExtFormulaDataManager* pManager = GetDataManager();
    const LONG nLastColumn = pGrid->GetInnerColumnCount() - 1, nLastRow = pGrid->GetInnerRowCount() - 1;
    // The rectangle as written is preferred, as its right and bottom are the end the keys move. A
    // negative left means there is none, and the resolved rectangle serves.
    const CRect rcOld(pNode->m_rcReferenceAsWritten.left >= 0 ? pNode->m_rcReferenceAsWritten : pNode->m_rcReference);
    CRect rc(rcOld);
    if (bCtrl)
    {
        // Moved by one cell, not before the first column or row.
        rc.OffsetRect(dx, dy);
        // The corners may stand in either order, so the lower bound is tested on a normalized
        // copy. Columns 0 to 2 moved left become -1 to 1, are put back to 0 to 2, and the key then
        // counts as changing nothing.
        const CRect rcNormal = NormalizedPointingRect(rc);
        if ((dx != 0 && rcNormal.left < 0) || (dy != 0 && rcNormal.top < 0))
            rc.OffsetRect(-dx, -dy);
        if (dx != 0)
            rc.right = std::max(0L, std::min(LONG(rc.right), nLastColumn));
        else
            rc.bottom = std::max(0L, std::min(LONG(rc.bottom), nLastRow));
    }
    else
    {
        // Extended by one cell (Shift), or stepped: extended, then one cell.
        if (dx != 0)
            rc.right = std::max(0L, std::min(LONG(rc.right + dx), nLastColumn));
        else
            rc.bottom = std::max(0L, std::min(LONG(rc.bottom + dy), nLastRow));
        // The step lands on the moved right and bottom corner, not on the left and top: from
        // columns 1 to 2 and rows 1 to 2, the right arrow gives column 3, row 2. With Shift the
        // same key gives columns 1 to 3.
        if (!bShift)
            rc.SetRect(rc.right, rc.bottom, rc.right, rc.bottom);
    }
    // At the grid's edge nothing is written and the key is left to the caller, with the reference
    // still live.
    if (rc == rcOld)
        return false;
    CExtFormulaAlphabet* pAlphabet = pManager->GetAlphabet();
    const CString strReference = rc.left == rc.right && rc.top == rc.bottom ? pAlphabet->FormatCell(rc.left, rc.top)
                                                                            : pAlphabet->FormatRange(rc, pManager);
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    // Copied before the text changes: the replacement has the text parsed again within the call,
    // and a StopLiveReference run meanwhile would leave -1 in the manager.
    const LONG nBegin = pManager->m_nSelectionBegin;
    SendMessage(EM_SETSEL, WPARAM(nBegin), LPARAM(pManager->m_nSelectionEnd));
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(LPCSTR(strReference)));
    pManager->m_nSelectionBegin = nBegin;
    // The new text may differ in length: A9 at 1 to 3 replaced by A10 gives the span 1 to 4. The
    // next key looks the reference up by exactly these ends.
    pManager->m_nSelectionEnd = nBegin + strReference.GetLength();
    SendMessage(EM_SETSEL, WPARAM(pManager->m_nSelectionEnd), LPARAM(pManager->m_nSelectionEnd));
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    // The tree is by now that of the new text. If it holds no reference at the span, the live
    // state ends, yet the key was used and the answer stays true.
    if (m_pTokenTree != nullptr &&
        m_pTokenTree->FindReferenceBySpan(pManager->m_nSelectionBegin, pManager->m_nSelectionEnd) != nullptr)
        pGrid->Invalidate();
    else
        StopLiveReference();
    lResult = 0;
    return true;
}

// ---- pointing at cells and dragging frames ---------------------------------------------------------

namespace {

// The reference text of a rectangle: one cell, else the range as the
// alphabet writes it (whole columns and rows included).
CString PointingReferenceText(CExtFormulaDataManager& manager, const CRect& rcRange)
{
    // Normalized here and not in the drag loops, which keep the inverted rectangle so that the
    // corner they hold stays the same.
    const CRect rc = NormalizedPointingRect(rcRange);
    CExtFormulaAlphabet* pAlphabet = manager.GetAlphabet();
    if (rc.left == rc.right && rc.top == rc.bottom)
        return pAlphabet->FormatCell(rc.left, rc.top);
    return pAlphabet->FormatRange(rc, &manager);
}

} // namespace

namespace formula_pointing {

// The mouse loop that pointing and frame dragging share: the capture on the
// editor, idle processing while the queue is empty, each move handed to
// fnMove (false ends the loop after it), the release ending it. WM_QUIT is
// posted again for the loops outside.
template <typename MOVE>
void RunPointingLoop(HWND hWndEditor, HWND hWndGrid, MOVE fnMove)
{
    ::SetCapture(hWndEditor);
    for (;;)
    {
        // Tested on every pass, because a move or a dispatched message may destroy either window
        // or take the capture away.
        if (!::IsWindow(hWndEditor) || !::IsWindow(hWndGrid) || ::GetCapture() != hWndEditor)
            break;
        MSG msg;
        // Looked at without removing it, so that a message that ends the loop stays queued and is
        // handled afterwards by the loop outside.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            RunIdleUpdatesIfEnabled();
            // The idle work above may have peeked at input that came meanwhile:
            // wake for any message in the queue, seen or not.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        // The filter is the window and message just seen, so no other queued input is taken out of
        // turn.
        const auto fnRemove = [&msg]() { ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE); };
        if (msg.message == WM_MOUSEMOVE)
        {
            // Removed before fnMove runs. The position comes from GetCursorPos there, not from the
            // message, so a late move still works with where the mouse is now.
            fnRemove();
            if (!fnMove())
                break;
            continue;
        }
        // Dropped, so that the grid does not answer it with a cursor of its own over the one a
        // frame drag sets.
        if (msg.message == WM_SETCURSOR && msg.hwnd == hWndGrid)
        {
            fnRemove();
            continue;
        }
        // A press for another window ends the loop and is left for that window; one for the editor
        // is swallowed, or it would move the caret.
        if (msg.message == WM_LBUTTONDOWN)
        {
            if (msg.hwnd != hWndEditor)
                break;
            fnRemove();
            continue;
        }
        // Taken out of the queue, so the editor does not get the release of a press that belonged
        // to the loop.
        if (msg.message == WM_LBUTTONUP)
        {
            fnRemove();
            break;
        }
        if (IsPointingLoopEndMessage(msg, hWndEditor))
            break;
        if (!AfxPumpMessage())
        {
            ::PostQuitMessage(int(AfxGetThreadState()->m_msgCur.wParam));
            break;
        }
    }
    // Released only while still held by the editor; when the loop ended because another window
    // took the capture, that window keeps it.
    if (::IsWindow(hWndEditor) && ::GetCapture() == hWndEditor)
        ::ReleaseCapture();
}

} // namespace formula_pointing

// Finds the span to write to, writes the reference there, then rewrites it at each new cell until
// the drag ends. With false the text is unchanged, though the list may have been hidden and a live
// reference ended.
bool CExtFormulaInplaceEdit::PointAtCell(CExtGridHitTestInfo& hit)
{
    CExtFormulaGridWnd* pGrid = GetFormulaGrid();
    const DWORD dwNeeded = CExtFormulaGridWnd::FGS_FRAME_REFERENCES | CExtFormulaGridWnd::FGS_TRACK_REFERENCES;
    if ((pGrid->GetFormulaStyle() & dwNeeded) != dwNeeded)
        return false;
    // 1. The list goes; a cell or a header of one is needed.
    if (CExtNSB<CExtFormulaInplaceListBox>* pList = GetFunctionList(false))
        if (pList->GetSafeHwnd() != nullptr && pList->IsWindowVisible())
            pList->ShowWindow(SW_HIDE);
    // Type 0 on both axes is an inner cell, another value on one axis a header. Another value on
    // both is a corner where headers meet, which names no row or column and is refused.
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    if (hit.HitsNoItem() || hit.m_nColNo < 0 || hit.m_nRowNo < 0 || (nColumnType != 0 && nRowType != 0))
        return false;
    // 2. The selection becomes the span the reference goes to.
    if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0)
        StopLiveReference();
    CExtFormulaDataManager* pManager = GetDataManager();
    const CString strText = GetEditorText();
    DWORD dwSelBegin = 0, dwSelEnd = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwSelBegin), reinterpret_cast<LPARAM>(&dwSelEnd));
    LONG nBegin = LONG(std::min(dwSelBegin, dwSelEnd)), nEnd = LONG(std::max(dwSelBegin, dwSelEnd));
    pManager->m_nSelectionBegin = nBegin;
    pManager->m_nSelectionEnd = nEnd;
    // 3. The target: a whole row, a whole column or the cell.
    const bool bRowHeader = nColumnType != 0, bColumnHeader = nRowType != 0;
    CRect rcTarget(hit.m_nColNo, hit.m_nRowNo, hit.m_nColNo, hit.m_nRowNo);
    if (bRowHeader)
        rcTarget.SetRect(0, hit.m_nRowNo, pGrid->GetInnerColumnCount() - 1, hit.m_nRowNo);
    else if (bColumnHeader)
        rcTarget.SetRect(hit.m_nColNo, 0, hit.m_nColNo, pGrid->GetInnerRowCount() - 1);

    // Writes over nBegin to nEnd and moves nEnd to the new end, so the next call replaces this
    // text and does not add to it. With nBegin 5, "B2" gives the end 7; "B2:C3" then replaces 5 to
    // 7 and gives 10. The hot reference is looked up after each write, as the tree it points into
    // was parsed anew.
    const auto fnReplaceSpan = [&](const CString& strReference) {
        m_nFormulaEditState = BYTE(m_nFormulaEditState | FIE_POINTING);
        SendMessage(EM_SETSEL, WPARAM(nBegin), LPARAM(nEnd));
        SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(LPCSTR(strReference)));
        m_nFormulaEditState = BYTE(m_nFormulaEditState & ~FIE_POINTING);
        nEnd = nBegin + strReference.GetLength();
        pManager->m_nSelectionBegin = nBegin;
        pManager->m_nSelectionEnd = nEnd;
        pManager->m_pHotReference = m_pTokenTree != nullptr ? m_pTokenTree->FindReferenceBySpan(nBegin, nEnd) : nullptr;
        if (pManager->m_pHotReference != nullptr)
            pGrid->Invalidate();
    };
    // Leaves nBegin and nEnd alone; the caller moves them when the blank goes before the
    // reference.
    const auto fnInsertBlank = [&](LONG nAt) {
        m_nFormulaEditState = BYTE(m_nFormulaEditState | FIE_POINTING);
        SendMessage(EM_SETSEL, WPARAM(nAt), LPARAM(nAt));
        SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(" "));
        m_nFormulaEditState = BYTE(m_nFormulaEditState & ~FIE_POINTING);
    };

    bool bWrite = true;
    if (m_pTokenTree != nullptr)
    {
        // 4. A reference at the selection is replaced; else one goes at the
        // caret, set off by blanks from a word around it.
        CExtFormulaItem* pNode = m_pTokenTree->FindReferenceBySpan(nBegin, nEnd);
        if (pNode != nullptr)
        {
            // The span widens to the whole reference, so a caret or part selection within what was
            // found does not leave a piece of it behind. When it already names the target the text
            // stays, but the drag below still starts from it.
            nBegin = pNode->m_nBegin;
            nEnd = pNode->m_nEnd;
            if (NormalizedPointingRect(pNode->m_rcReference) == rcTarget)
                bWrite = false;
        }
        else
        {
            // A selection that is no reference is not overwritten. Refusing position 0 also keeps
            // the index nCaret - 1 below valid.
            if (nBegin != nEnd || nBegin == 0)
                return false;
            // The characters on both sides of the caret, in the text as it
            // was read: a word on either side is set off by a blank.
            const LONG nCaret = nBegin;
            const bool bWordAfter = nCaret < strText.GetLength() && !IsPointingDelimiter(strText[int(nCaret)]);
            if (!IsPointingDelimiter(strText[int(nCaret - 1)]))
            {
                // Traced for "=57" with the caret at 2 and no reference found there: a blank goes
                // in at 2 and the span moves to 3, then one goes in at 3 before the 7. The
                // reference is written at 3, giving "=5 A1 7".
                fnInsertBlank(nBegin);
                ++nBegin;
                ++nEnd;
            }
            if (bWordAfter)
            {
                fnInsertBlank(nBegin);
                SendMessage(EM_SETSEL, WPARAM(nBegin), LPARAM(nBegin));
            }
        }
    }
    else
    {
        // 5. Without a parse only a formula gets the reference, at its end.
        CString strTrimmed(strText);
        // Trimmed for the test only. The position is the length of the text as it stands, so with
        // "=1+ " the reference goes in at 4, after the blank, wherever the caret was.
        strTrimmed.Trim(" \r\n\t");
        if (strTrimmed.IsEmpty() || strTrimmed[0] != '=')
            return false;
        nBegin = nEnd = strText.GetLength();
    }
    // 6. The reference written.
    if (bWrite)
        fnReplaceSpan(PointingReferenceText(*pManager, rcTarget));

    // 7. The drag extends it.
    SendMessage(EM_SETSEL, WPARAM(nEnd), LPARAM(nEnd));
    // Copied because the editor may be destroyed during the loop; the tests after it must not read
    // m_hWnd from an object that may be gone.
    const HWND hWndEditor = m_hWnd, hWndGrid = pGrid->m_hWnd;
    const CPoint ptStart = hit.m_ptClient;
    CPoint ptLastHit(hit.m_nColNo, hit.m_nRowNo);
    CRect rcRange(rcTarget);
    formula_pointing::RunPointingLoop(hWndEditor, hWndGrid, [&]() {
        CPoint pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWndGrid, &pt);
        // The coordinate across the header is held at the press, so a mouse that strays into the
        // cells while dragging still hits headers.
        if (bRowHeader)
            pt.x = ptStart.x;
        else if (bColumnHeader)
            pt.y = ptStart.y;
        CExtGridHitTestInfo hitMove(pt);
        pGrid->HitTest(hitMove);
        // Places off the grid or in another kind of area are passed over; the drag goes on and the
        // last range stays.
        if (hitMove.HitsNoItem() || hitMove.m_nColNo < 0 || hitMove.m_nRowNo < 0 ||
            hitMove.GetAreaColumnType() != nColumnType || hitMove.GetAreaRowType() != nRowType)
            return true;
        CPoint ptHit(hitMove.m_nColNo, hitMove.m_nRowNo);
        if (ptHit == ptLastHit)
            return true;
        // Left and top stay at the cell pressed, right and bottom follow the mouse. Row 3 dragged
        // to row 1 gives top 3 and bottom 1, put in order only when the text is written.
        CRect rcNew(rcRange);
        if (bRowHeader)
            rcNew.bottom = ptHit.y;
        else if (bColumnHeader)
            rcNew.right = ptHit.x;
        else
        {
            // A joined cell reaches to its far side.
            const CSize sizeSpan = pGrid->GetCellJoinSpan(ptHit.x, ptHit.y);
            // Only on the side away from the start: from column 2 onto a cell at column 4 joined
            // over 3 columns, right becomes 4 + 3 - 1 = 6. Left of the start the hit column is
            // already the far one.
            if (sizeSpan.cx > 1 && ptHit.x >= rcRange.left)
                ptHit.x += sizeSpan.cx - 1;
            if (sizeSpan.cy > 1 && ptHit.y >= rcRange.top)
                ptHit.y += sizeSpan.cy - 1;
            rcNew.right = ptHit.x;
            rcNew.bottom = ptHit.y;
        }
        if (rcNew != rcRange)
        {
            rcRange = rcNew;
            // The cell as hit, before the join moved ptHit, because the test for an unchanged cell
            // above compares hits.
            ptLastHit = CPoint(hitMove.m_nColNo, hitMove.m_nRowNo);
            fnReplaceSpan(PointingReferenceText(*pManager, rcRange));
            if (::IsWindow(hWndEditor))
                SendMessage(EM_SETSEL, WPARAM(nEnd), LPARAM(nEnd));
        }
        return true;
    });
    // 8. The reference stays live.
    if (!::IsWindow(hWndEditor) || !::IsWindow(hWndGrid))
        return true;
    if (pManager->m_pHotReference != nullptr)
    {
        pManager->m_pHotReference = nullptr;
        pGrid->Invalidate();
    }
    pManager->m_nSelectionBegin = nBegin;
    pManager->m_nSelectionEnd = nEnd;
    // Also after a click without a drag. The span is stored before this, because GetLiveReference
    // ends the live state when it finds none.
    m_nFormulaEditState = BYTE(m_nFormulaEditState | FIE_LIVE_REFERENCE);
    // At least 1 ms: a negative period would turn into a huge one as UINT.
    SetTimer(m_nLiveTimerId, UINT(std::max(1L, pManager->m_nDashPeriod)), nullptr);
    return true;
}

// Works on the hot reference and hot edges the manager holds, which must be set before the call;
// hit gives only the cell the drag starts from. The loop, the rewriting and the live state at the
// end follow PointAtCell.
void CExtFormulaInplaceEdit::TrackReferenceFrame(CExtGridHitTestInfo& hit)
{
    CExtFormulaGridWnd* pGrid = GetFormulaGrid();
    const DWORD dwNeeded = CExtFormulaGridWnd::FGS_FRAME_REFERENCES | CExtFormulaGridWnd::FGS_TRACK_REFERENCES;
    if ((pGrid->GetFormulaStyle() & dwNeeded) != dwNeeded)
        return;
    if (CExtNSB<CExtFormulaInplaceListBox>* pList = GetFunctionList(false))
        if (pList->GetSafeHwnd() != nullptr && pList->IsWindowVisible())
            pList->ShowWindow(SW_HIDE);
    if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0)
        StopLiveReference();
    CExtFormulaDataManager* pManager = GetDataManager();
    CExtFormulaItem* pHot = pManager->m_pHotReference;
    if (pHot == nullptr)
        return;
    // Normalized so that the edge bits and the rectangle agree: left and top are the lower indexes
    // when the drag starts.
    CRect rcRange = NormalizedPointingRect(pHot->m_rcReference);
    const BYTE nEdges = pManager->m_nHotEdges;
    // The bits choose the drag: 1 alone (left) moves the frame, 3 (left and top) or 12 (right and
    // bottom) resizes by a corner, and so do 9 and 6. With 0 the loop ends at the first move over
    // a cell.
    const bool L = (nEdges & 1) != 0, T = (nEdges & 2) != 0, R = (nEdges & 4) != 0, B = (nEdges & 8) != 0;
    // Copied here, and pHot is not used again: the first rewrite brings a new tree, and the old
    // node may go with the old one.
    LONG nBegin = pHot->m_nBegin, nEnd = pHot->m_nEnd;
    pManager->m_nSelectionBegin = nBegin;
    pManager->m_nSelectionEnd = nEnd;
    const LONG nLastColumn = pGrid->GetInnerColumnCount() - 1, nLastRow = pGrid->GetInnerRowCount() - 1;
    const HWND hWndEditor = m_hWnd, hWndGrid = pGrid->m_hWnd;
    CPoint ptLastHit(hit.m_nColNo, hit.m_nRowNo);
    formula_pointing::RunPointingLoop(hWndEditor, hWndGrid, [&]() {
        CPoint pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWndGrid, &pt);
        CExtGridHitTestInfo hitMove(pt);
        pGrid->HitTest(hitMove);
        if (hitMove.HitsNoItem() || hitMove.m_nColNo < 0 || hitMove.m_nRowNo < 0 || hitMove.GetAreaColumnType() != 0 ||
            hitMove.GetAreaRowType() != 0)
            return true;
        CPoint ptHit(hitMove.m_nColNo, hitMove.m_nRowNo);
        const CSize sizeSpan = pGrid->GetCellJoinSpan(ptHit.x, ptHit.y);
        if (sizeSpan.cx > 1 && ptHit.x >= rcRange.left)
            ptHit.x += sizeSpan.cx - 1;
        if (sizeSpan.cy > 1 && ptHit.y >= rcRange.top)
            ptHit.y += sizeSpan.cy - 1;
        CRect rcNew(rcRange);
        bool bGoOn = true;
        if ((L || R) != (T || B))
        {
            // One axis's edges: the frame moves with the mouse.
            ::SetCursor(pGrid->GetReferenceEdgesCursor(nEdges));
            rcNew.OffsetRect(ptHit.x - ptLastHit.x, ptHit.y - ptLastHit.y);
            // Pushed back whole, so the size is kept: with last column 9, columns 7 to 8 moved by
            // 3 become 10 to 11, then 8 to 9. Left and top are corrected last, so a frame larger
            // than the grid starts at 0.
            if (rcNew.right > nLastColumn)
                rcNew.OffsetRect(nLastColumn - rcNew.right, 0);
            if (rcNew.bottom > nLastRow)
                rcNew.OffsetRect(0, nLastRow - rcNew.bottom);
            if (rcNew.left < 0)
                rcNew.OffsetRect(-rcNew.left, 0);
            if (rcNew.top < 0)
                rcNew.OffsetRect(0, -rcNew.top);
        }
        else if ((L && T) || (R && B))
        {
            ::SetCursor(pGrid->GetReferenceEdgesCursor(nEdges));
            // The opposite corner stays. Dragged past it, the rectangle remains inverted in
            // rcRange, so the next move still works on the same corner while the text gets the
            // ordered range.
            if (L && T)
                rcNew.left = ptHit.x, rcNew.top = ptHit.y;
            else
                rcNew.right = ptHit.x, rcNew.bottom = ptHit.y;
        }
        else if ((L && B) || (R && T))
        {
            ::SetCursor(pGrid->GetReferenceEdgesCursor(nEdges));
            if (L && B)
                rcNew.left = ptHit.x, rcNew.bottom = ptHit.y;
            else
                rcNew.right = ptHit.x, rcNew.top = ptHit.y;
        }
        else
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            bGoOn = false;
        }
        // ptLastHit advances only with a change. For a frame held at the grid's edge, a mouse that
        // goes one column further and comes back gives an offset of 0, and the frame does not
        // drift.
        if (rcNew != rcRange)
        {
            ptLastHit = CPoint(hitMove.m_nColNo, hitMove.m_nRowNo);
            rcRange = rcNew;
            const CString strReference = PointingReferenceText(*pManager, rcRange);
            // The bit is set just around the write, so that the change handling run within the
            // call can tell a frame drag from typing.
            m_nFormulaEditState = BYTE(m_nFormulaEditState | FIE_TRACKING_FRAME);
            SendMessage(EM_SETSEL, WPARAM(nBegin), LPARAM(nEnd));
            SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(LPCSTR(strReference)));
            m_nFormulaEditState = BYTE(m_nFormulaEditState & ~FIE_TRACKING_FRAME);
            nEnd = nBegin + strReference.GetLength();
            pManager->m_nSelectionBegin = nBegin;
            pManager->m_nSelectionEnd = nEnd;
            // Looked up in the new tree; null when the text written is not found there as a
            // reference, and the drag goes on by the span alone.
            pManager->m_pHotReference =
                m_pTokenTree != nullptr ? m_pTokenTree->FindReferenceBySpan(nBegin, nEnd) : nullptr;
            if (pManager->m_pHotReference != nullptr)
                pGrid->Invalidate();
        }
        return bGoOn;
    });
    // The editor object may be gone with its window, so nothing of it is touched past this point
    // unless both windows still exist.
    if (!::IsWindow(hWndEditor) || !::IsWindow(hWndGrid))
        return;
    // The hot mark belongs to the drag. From here the reference is known by its span, which
    // GetLiveReference uses.
    if (pManager->m_pHotReference != nullptr)
    {
        pManager->m_pHotReference = nullptr;
        pGrid->Invalidate();
    }
    pManager->m_nSelectionBegin = nBegin;
    pManager->m_nSelectionEnd = nEnd;
    m_nFormulaEditState = BYTE(m_nFormulaEditState | FIE_LIVE_REFERENCE);
    SetTimer(m_nLiveTimerId, UINT(std::max(1L, pManager->m_nDashPeriod)), nullptr);
}
