// CExtGridBaseWnd: the keyboard. The navigation keys move the focus and the
// selection by the selection mode, the page keys, Home and End, the
// accelerator keys that run the edit commands, the keys handed to the
// focused cell; the edit commands themselves; starting an edit at a cell;
// keeping the focus on existing data in the virtual scrolling mode.
#include "toolkit/grid/grid_base_wnd.h"

#include <algorithm>
#include <vector>

namespace {

// The modifier class of a key, from the key state that belongs to the key's
// message (the thread's state as the message was taken from the queue), not
// the keyboard's state at handling time: a quick burst (modifier down, key
// down and up, modifier up) is read as it was typed.
enum eKeyModifiers
{
    // No modifier: the key moves the focus and replaces the selection, where the focus unit lets
    // that key move at all.
    KEYS_PLAIN,
    KEYS_SHIFT,
    KEYS_CTRL,
    KEYS_CTRL_SHIFT,
    // Alt wins over Ctrl and Shift, so Ctrl+Alt is read as this class too. The branches that build
    // a selection range do not accept it.
    KEYS_WITH_ALT,
};

bool IsKeyHeld(int nVirtKey)
{
    // GetKeyState reports a held key in the top bit, which is the sign of the returned SHORT. The
    // toggle bit at the other end does not make the value negative.
    return ::GetKeyState(nVirtKey) < 0;
}

eKeyModifiers ReadKeyModifiers()
{
    if (IsKeyHeld(VK_MENU))
        return KEYS_WITH_ALT;
    const bool bCtrl = IsKeyHeld(VK_CONTROL);
    const bool bShift = IsKeyHeld(VK_SHIFT);
    if (bCtrl)
        return bShift ? KEYS_CTRL_SHIFT : KEYS_CTRL;
    return bShift ? KEYS_SHIFT : KEYS_PLAIN;
}

// What a key press works on: the focus (0 where it is missing), the counts
// and the last selection range as stored.
struct KeyContext
{
    CPoint ptFocus;
    // Set when either focus coordinate was missing and replaced by 0. It switches off the "nothing
    // changed" exits, so Home without a focus still acts although its target 0 equals the
    // substituted 0.
    bool bNoFocus = false;
    int nColumns = 0;
    int nRows = 0;
    int nRanges = 0;
    // Both ends are inclusive item indexes. Left and top serve as the anchor while Shift moves
    // rewrite right and bottom, so right may be less than left and the rectangle must not be
    // treated as a pixel area.
    CRect rcLast;
    // 0 means that there is no focus unit: the navigation keys then scroll instead of moving the
    // focus.
    DWORD dwUnit = 0;
    eKeyModifiers eMods = KEYS_PLAIN;
    int nRepeat = 1;
};

} // namespace

// ---- edit commands ------------------------------------------------------------------------------

bool CExtGridBaseWnd::HandleAccelKey(bool bExecute, UINT nChar, UINT, UINT)
{
    // Sent on every call while the popup exists, for key-up queries as well and before it is known
    // whether the key is a command.
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        SendMessage(WM_CANCELMODE);
    const DWORD dwEnabled = GetEnabledCommands();
    // AltGr arrives as Ctrl+Alt on many layouts, so this test also keeps characters typed with it
    // from being taken for Ctrl commands.
    if (dwEnabled == 0 || IsKeyHeld(VK_MENU))
        return false;
    const bool bCtrl = IsKeyHeld(VK_CONTROL);
    const bool bShift = IsKeyHeld(VK_SHIFT);
    DWORD dwCommand = 0;
    if (bCtrl && !bShift)
    {
        switch (nChar)
        {
        case 'C':
        case VK_INSERT:
            dwCommand = GBC_COPY;
            break;
        case 'V':
            dwCommand = GBC_PASTE;
            break;
        case 'X':
            dwCommand = GBC_CUT;
            break;
        case 'A':
            dwCommand = GBC_SELECT_ALL;
            break;
        case 'Z':
            dwCommand = GBC_UNDO;
            break;
        case 'Y':
            dwCommand = GBC_REDO;
            break;
        case 'F':
            dwCommand = GBC_FIND;
            break;
        case 'H':
            dwCommand = GBC_REPLACE;
            break;
        case 'G':
            dwCommand = GBC_GO_TO;
            break;
        case 'R':
            dwCommand = GBC_REAPPLY_SCROLL;
            break;
        default:
            break;
        }
    }
    else if (bShift && !bCtrl)
    {
        if (nChar == VK_INSERT)
            dwCommand = GBC_PASTE;
        else if (nChar == VK_DELETE)
            dwCommand = GBC_CUT;
    }
    else if (!bShift && !bCtrl && nChar == VK_DELETE)
        dwCommand = GBC_CLEAR;
    // A command whose bit is not enabled leaves the key unused. Delete without GBC_CLEAR, for
    // example, goes on through OnGridKeyDown and from there to the base window procedure.
    if (dwCommand == 0 || (dwEnabled & dwCommand) == 0)
        return false;
    // With bExecute false the answer rests on the enabled bits alone, and nothing runs.
    return bExecute ? ExecuteAccelCommand(dwCommand, nullptr, true) : true;
}

// One routine serves three uses. A non-null pCmdUI only gets its enabled state set, whatever
// bExecute says, and the result is true. Without it, bExecute false asks whether the command could
// run, and true runs it.
bool CExtGridBaseWnd::ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute)
{
    const int nColumns = GetInnerColumnCount();
    const int nRows = GetInnerRowCount();
    // Disabled, or not carried out here.
    const auto fnUnavailable = [pCmdUI](bool bAnswer) {
        // In a state update, disabling the item is itself the complete answer, hence true.
        // Otherwise bAnswer decides whether the key counts as used: false lets it go on to other
        // handling, true ends it here.
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(FALSE);
            return true;
        }
        return bAnswer;
    };
    switch (dwCommand)
    {
    case GBC_SELECT_ALL:
        if (GetScrollModeH() == SCROLL_MODE_VIRTUAL || GetScrollModeV() == SCROLL_MODE_VIRTUAL || nColumns <= 0 ||
            nRows <= 0)
            return fnUnavailable(false);
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(TRUE);
            return true;
        }
        if (!bExecute)
            return true;
        SendMessage(WM_CANCELMODE);
        // Range ends are inclusive: 10 columns and 5 rows give (0, 0, 9, 4).
        return SelectRange(CRect(0, 0, nColumns - 1, nRows - 1), true, false, false);
    case GBC_COPY:
    case GBC_CUT:
    case GBC_PASTE:
    case GBC_UNDO:
    case GBC_REDO:
    case GBC_FIND:
    case GBC_REPLACE:
    case GBC_GO_TO:
    case GBC_CLEAR:
    case GBC_DRAG_CACHE_COPY:
    case GBC_DRAG_CACHE_PASTE:
        // These commands are not carried out at this level. False makes HandleAccelKey report the
        // key as not taken, and makes OnEditMessage leave the message to its caller.
        return fnUnavailable(false);
    case GBC_REAPPLY_SCROLL:
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(TRUE);
            return true;
        }
        if (bExecute)
        {
            SendMessage(WM_CANCELMODE);
            SyncScrollState(-1, -1, true);
        }
        return true;
    case GBC_FOCUS_NEXT_COLUMN:
    case GBC_FOCUS_PREVIOUS_COLUMN:
    case GBC_FOCUS_NEXT_ROW:
    case GBC_FOCUS_PREVIOUS_ROW:
    {
        const bool bColumns = dwCommand == GBC_FOCUS_NEXT_COLUMN || dwCommand == GBC_FOCUS_PREVIOUS_COLUMN;
        const bool bForward = dwCommand == GBC_FOCUS_NEXT_COLUMN || dwCommand == GBC_FOCUS_NEXT_ROW;
        const CPoint ptFocus = GetFocusCell();
        // A move needs at least two items along its direction and one across it.
        const bool bRoom = bColumns ? nColumns >= 2 && nRows >= 1 : nColumns >= 1 && nRows >= 2;
        if (!bRoom || ptFocus.x < 0 || ptFocus.y < 0)
            return fnUnavailable(true);
        CPoint ptNew = ptFocus;
        // A reference into ptNew, so the clamped value below lands in the right coordinate. With 5
        // columns and the focus on column 4, "next" gives min(5, 4) = 4; ptNew then equals ptFocus
        // and the command is unavailable.
        LONG& nMoved = bColumns ? ptNew.x : ptNew.y;
        nMoved =
            std::min(std::max(static_cast<int>(nMoved) + (bForward ? 1 : -1), 0), (bColumns ? nColumns : nRows) - 1);
        if (ptNew == ptFocus)
            return fnUnavailable(true);
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(TRUE);
            return true;
        }
        if (!bExecute)
            return true;
        // Read before WM_CANCELMODE is sent, because handling that message can end the edit and
        // move the keyboard focus, and the answer would be lost.
        const HWND hWndEditor = GetActiveEditorHwnd();
        const bool bEditorFocused = hWndEditor != nullptr && ::GetFocus() == hWndEditor;
        SendMessage(WM_CANCELMODE);
        SetFocusCell(ptNew, true, true, true, true);
        // An editor that had the keyboard is reopened on the new cell: the two -1 values make
        // EditCell take the focus just set. The command bits are asked for again because
        // GBC_KEEP_EDITOR_CLOSED vetoes this.
        if (bEditorFocused && (GetEnabledCommands() & GBC_KEEP_EDITOR_CLOSED) == 0)
            EditCell(-1, -1, 0, 0, true, nullptr);
        return true;
    }
    default:
        return fnUnavailable(true);
    }
}

namespace {

// The framework's edit command ids and the command bits they stand for.
DWORD CommandBitOfId(UINT nID)
{
    switch (nID)
    {
    case 57632:
        return GBC_CLEAR;
    case 57634:
        return GBC_COPY;
    case 57635:
        return GBC_CUT;
    case 57636:
        return GBC_FIND;
    case 57637:
        return GBC_PASTE;
    case 57641:
        return GBC_REPLACE;
    case 57642:
        return GBC_SELECT_ALL;
    case 57643:
        return GBC_UNDO;
    case 57644:
        return GBC_REDO;
    default:
        return 0;
    }
}

// The edit window messages and their command bits.
DWORD CommandBitOfMessage(UINT message)
{
    switch (message)
    {
    case WM_CUT:
        return GBC_CUT;
    case WM_COPY:
        return GBC_COPY;
    case WM_PASTE:
        return GBC_PASTE;
    case WM_CLEAR:
        return GBC_CLEAR;
    case WM_UNDO:
        return GBC_UNDO;
    default:
        return 0;
    }
}

} // namespace

// Edit commands that are enabled here stop at the grid. Others take the base class's routing, so
// another target can still handle them.
BOOL CExtGridBaseWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const DWORD dwCommand = CommandBitOfId(nID);
    if (dwCommand == 0 || (GetEnabledCommands() & dwCommand) == 0)
        return CExtScrollItemWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
    {
        if (pExtra != nullptr)
            ExecuteAccelCommand(dwCommand, static_cast<CCmdUI*>(pExtra), true);
        return TRUE;
    }
    // MFC asks whether a handler exists by sending CN_COMMAND with pExtra set. That question must
    // not run the command; it falls through to TRUE, which says that a handler is there.
    if (nCode == CN_COMMAND && pExtra == nullptr)
        return ExecuteAccelCommand(dwCommand, nullptr, true) ? TRUE : FALSE;
    return TRUE;
}

// Returns false, with lResult untouched, when the message is no edit command, is disabled or could
// not be carried out. The caller then still has to process it.
bool CExtGridBaseWnd::OnEditMessage(UINT message, LRESULT& lResult)
{
    const DWORD dwCommand = CommandBitOfMessage(message);
    if (dwCommand == 0 || (GetEnabledCommands() & dwCommand) == 0 || !ExecuteAccelCommand(dwCommand, nullptr, true))
        return false;
    // WM_UNDO reports success with a nonzero result; the other messages have no meaningful one.
    lResult = message == WM_UNDO ? 1 : 0;
    return true;
}

// This version takes no key, so OnKeyMessage passes the system keys on to the base window
// procedure.
bool CExtGridBaseWnd::HandleCellKey(bool, UINT, UINT, UINT)
{
    return false;
}

// OnGridKeyDown ignores the result: Enter and F2 are used up whether or not an edit starts.
bool CExtGridBaseWnd::HandleEditKey(UINT)
{
    return false;
}

// Resolves the cell, scrolls it into view, measures it and hands everything to BeginInplaceEdit. A
// negative column or row stands for the focused one. The result is false as soon as a step fails,
// and scrolling already done is not undone.
bool CExtGridBaseWnd::EditCell(int nColumn, int nRow, int nColumnType, int nRowType, bool bReplaceActive,
                               LPCTSTR pszText)
{
    if (nColumnType != 0 && nRowType != 0)
        return false;
    const CPoint ptFocus = GetFocusCell();
    if (nColumn < 0)
        nColumn = ptFocus.x;
    if (nRow < 0)
        nRow = ptFocus.y;
    // Still negative after the substitution means that there is no focus to fall back on.
    if (nColumn < 0 || nRow < 0)
        return false;
    if (nRowType == 0 && !EnsureColumnVisible(nColumn, false))
        return false;
    if (nColumnType == 0 && !EnsureRowVisible(nRow, false))
        return false;
    CRect rcItem, rcCell;
    int nColumnPos = -1, nRowPos = -1;
    // Measured only after the Ensure calls, because scrolling moves the cell and changes its
    // position among the visible items.
    if (!GetCellRect(nColumn, nRow, nColumnType, nRowType, &rcItem, &rcCell, &nColumnPos, &nRowPos))
        return false;
    return BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                            CRect(0, 0, 0, 0), bReplaceActive, pszText, m_hWnd);
}

// This version opens no editor, so an EditCell call that ends here reports false.
bool CExtGridBaseWnd::BeginInplaceEdit(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, bool,
                                       LPCTSTR, HWND)
{
    return false;
}

// ---- the focus in virtual data ------------------------------------------------------------------

void CExtGridBaseWnd::KeepFocusInVirtualData(bool bRedraw)
{
    const CPoint ptFocus = GetFocusCell();
    const auto fnActs = [this](bool bHorz, int nFocus) {
        // A direction counts only when it scrolls virtually, has a focus and both queries answer
        // no. One such direction is enough to go on; the passes below then treat both virtual
        // directions.
        return (bHorz ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL && nFocus >= 0 &&
               !QueryVirtualBackward(bHorz) && !QueryVirtualForward(bHorz);
    };
    const bool bActsH = fnActs(true, ptFocus.x);
    const bool bActsV = fnActs(false, ptFocus.y);
    if (!bActsH && !bActsV)
        return;
    CPoint ptNew = ptFocus;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        const bool bHorz = nPass == 0;
        if (bHorz ? GetScrollModeH() != SCROLL_MODE_VIRTUAL : GetScrollModeV() != SCROLL_MODE_VIRTUAL)
            continue;
        LONG& nItem = bHorz ? ptNew.x : ptNew.y;
        if (nItem < 0)
            continue;
        // Steps back to the nearest item at which the walk does not stop, or to -1 if there is
        // none. If StopWalkAtRow stops at rows 8 and above, a focus on row 10 goes 10, 9, 8 and
        // settles on 7.
        while (nItem >= 0 && (bHorz ? StopWalkAtColumn(static_cast<int>(nItem), nullptr)
                                    : StopWalkAtRow(static_cast<int>(nItem), nullptr)))
            --nItem;
        // Item 0 stays even when partly visible, since stepping back from it would lose the focus.
        // -1 is kept as the sign for the default focus below.
        if (nItem <= 0)
            continue;
        // The partly visible far item is not kept.
        CExtGridHitTestInfo hit(bHorz ? CPoint(rcClient.right - 1, rcClient.top + 1)
                                      : CPoint(rcClient.left + 1, rcClient.bottom - 1));
        // The probe lies one pixel inside the far edge, because right and bottom of a client
        // rectangle are exclusive. The item steps back only if it is the one found there and
        // extends past the edge.
        HitTest(hit);
        if ((hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0 &&
            (bHorz ? hit.m_nColNo == nItem && hit.m_rcCell.right > rcClient.right
                   : hit.m_nRowNo == nItem && hit.m_rcCell.bottom > rcClient.bottom))
            --nItem;
    }
    if (ptNew.x >= 0 && ptNew.y >= 0)
        SetFocusCell(ptNew, false, false, true, bRedraw);
    else
        SetFocusedCellDefault(bRedraw);
}

// ---- key messages -------------------------------------------------------------------------------

void CExtGridBaseWnd::SendKeyScroll(bool bHorz, UINT nCode)
{
    // Sent as an ordinary scroll message, so keys take the same path as the scroll bar. Without a
    // bar window lParam is 0, as it is for a window's own standard bars.
    CScrollBar* pBar = GetScrollBarWindow(bHorz ? SB_HORZ : SB_VERT);
    SendMessage(bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, 0),
                reinterpret_cast<LPARAM>(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr));
}

void CExtGridBaseWnd::ScrollByKey(bool bHorz, UINT nCode)
{
    if (!IsScrollBarEnabled(bHorz))
        return;
    SendKeyScroll(bHorz, nCode);
    AfterKeyScroll();
}

// The content has moved under a mouse that sent no message, so the hover is worked out again. In
// virtual mode the focus is settled first, because it may have to move.
void CExtGridBaseWnd::AfterKeyScroll()
{
    if (GetScrollModeH() == SCROLL_MODE_VIRTUAL || GetScrollModeV() == SCROLL_MODE_VIRTUAL)
        KeepFocusInVirtualData(true);
    HoverAtCursor();
}

// The key moves call SetFocusCell with redraw off. This is the one place where the bars, the
// content and the hover catch up, so a path that changed focus or selection must end here.
void CExtGridBaseWnd::AfterKeyMove()
{
    UpdateScrollBars();
    RefreshContent();
    HoverAtCursor();
}

// Feeds the current cursor position to the hover as if the mouse had moved. It is safe to call
// with the cursor elsewhere, since OnHoverMove checks which window lies under the point.
void CExtGridBaseWnd::HoverAtCursor()
{
    if (m_hWnd == nullptr)
        return;
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return;
    ScreenToClient(&pt);
    OnHoverMove(pt);
}

// True means that the key is used up, even if nothing moved; false sends it to the base window
// procedure. The steps depend on their order: tracking ends before commands run, and commands come
// before navigation.
bool CExtGridBaseWnd::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // 1. A press that may become a drag ignores keys; other tracking ends.
    if (m_nTrackingMode == 10)
        return true;
    if (m_nTrackingMode != 0)
    {
        SendMessage(WM_CANCELMODE);
        return true;
    }
    // 2. Accelerators.
    if (HandleAccelKey(true, nChar, nRepCnt, nFlags))
        return true;
    // 3. Tab goes to the dialog's navigation.
    if (nChar == VK_TAB)
    {
        // With lParam 0, wParam gives the direction: 1 for the previous control, 0 for the next.
        // Tab is used up even when there is no parent.
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_NEXTDLGCTL, IsKeyHeld(VK_SHIFT) ? 1 : 0, 0);
        return true;
    }
    // 4. Nothing to move over.
    CRect rcClient;
    // Tested after the accelerators, so commands still work while the window has no area.
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return true;
    KeyContext ctx;
    // A message sent by code may carry a repeat count of 0; it counts as one press.
    ctx.nRepeat = nRepCnt == 0 ? 1 : static_cast<int>(nRepCnt);
    // 5. The focus, the counts, the last range.
    ctx.ptFocus = GetFocusCell();
    if (ctx.ptFocus.x < 0)
    {
        ctx.ptFocus.x = 0;
        ctx.bNoFocus = true;
    }
    if (ctx.ptFocus.y < 0)
    {
        ctx.ptFocus.y = 0;
        ctx.bNoFocus = true;
    }
    ctx.nColumns = GetInnerColumnCount();
    ctx.nRows = GetInnerRowCount();
    ctx.dwUnit = GetItemWndStyle() & GBS_FOCUS_UNIT;
    ctx.nRanges = GetSelectionRangeCount();
    // Without a selection the default range spans the whole line of the unit. With row unit and 8
    // columns it is (0, 0, 7, 0), so a plain move to row 4 selects (0, 4, 7, 4). nRanges stays 0,
    // which keeps Shift from extending it.
    if (ctx.nRanges > 0)
        ctx.rcLast = GetSelectionRange(false, ctx.nRanges - 1);
    else
        ctx.rcLast.SetRect(0, 0, ctx.dwUnit == GBS_FOCUS_UNIT_ROWS ? ctx.nColumns - 1 : 0,
                           ctx.dwUnit == GBS_FOCUS_UNIT_COLUMNS ? ctx.nRows - 1 : 0);
    ctx.eMods = ReadKeyModifiers();
    // 6. By key.
    switch (nChar)
    {
    case VK_RETURN:
    case VK_F2:
        HandleEditKey(nChar);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        KeyLineMove(true, nChar == VK_RIGHT, &ctx);
        return true;
    case VK_UP:
    case VK_DOWN:
        KeyLineMove(false, nChar == VK_DOWN, &ctx);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        KeyPageMove(nChar == VK_NEXT, &ctx);
        return true;
    case VK_HOME:
    case VK_END:
        KeyHomeEnd(nChar == VK_END, &ctx);
        return true;
    default:
        return false;
    }
}

// Works out the step, clamps the new position, moves it to a joined block's origin, builds the
// range, then sets focus and selection. pContext must point to a KeyContext, which is passed
// untyped because that type is local to this file.
void CExtGridBaseWnd::KeyLineMove(bool bHorz, bool bForward, void* pContext)
{
    const KeyContext& ctx = *static_cast<const KeyContext*>(pContext);
    const DWORD dwAlong = bHorz ? GBS_FOCUS_UNIT_COLUMNS : GBS_FOCUS_UNIT_ROWS;
    const DWORD dwAcross = bHorz ? GBS_FOCUS_UNIT_ROWS : GBS_FOCUS_UNIT_COLUMNS;
    // The horizontal codes SB_LINELEFT and SB_LINERIGHT have the same values, so one code serves
    // both directions.
    const UINT nLineCode = bForward ? SB_LINEDOWN : SB_LINEUP;
    if (ctx.dwUnit == 0 || ctx.dwUnit == dwAcross || ctx.eMods == KEYS_CTRL)
    {
        ScrollByKey(bHorz, nLineCode);
        return;
    }
    const int nCount = bHorz ? ctx.nColumns : ctx.nRows;
    if (nCount <= 0 || (ctx.dwUnit != GBS_FOCUS_UNIT_CELLS && ctx.dwUnit != dwAlong))
        return;
    const bool bCells = ctx.dwUnit == GBS_FOCUS_UNIT_CELLS;
    const int nFocus = bHorz ? ctx.ptFocus.x : ctx.ptFocus.y;
    const CSize sizeSpan = GetJoinSpan(ctx.ptFocus.x, ctx.ptFocus.y, 0, 0);
    const int nBlock = bHorz ? sizeSpan.cx : sizeSpan.cy;
    int nStep = ctx.nRepeat;
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL)
    {
        // Virtual data moves one item at a time whatever the repeat count, because the next item
        // has to be checked before the focus goes there.
        nStep = 1;
        // There is no item before the first to step to, so the scroll message is sent instead and
        // the focus is settled afterwards.
        if (!bForward && nFocus == 0)
        {
            SendKeyScroll(bHorz, nLineCode);
            AfterKeyScroll();
            return;
        }
        if (bForward)
        {
            const int nNext = nFocus + 1;
            // The next item is not available. If more can come forward, scrolling asks for it;
            // otherwise the key has no effect.
            if (nNext >= nCount || (bHorz ? StopWalkAtColumn(nNext, nullptr) : StopWalkAtRow(nNext, nullptr)))
            {
                if (!QueryVirtualForward(bHorz))
                    return;
                SendKeyScroll(bHorz, nLineCode);
                AfterKeyScroll();
                return;
            }
            int nFirst = 0, nLast = -1, nStart = 0;
            if (bHorz)
                CalcScrolledColumnRange(nFirst, nLast, nStart);
            else
                CalcScrolledRowRange(nFirst, nLast, nStart);
            // When the next item is the last of the scrolled range, the scroll takes the place of
            // the step. nStep 0 keeps the focus index, unless the joined-block rule below sets a
            // step again.
            if (nNext == nLast)
            {
                SendKeyScroll(bHorz, nLineCode);
                nStep = 0;
            }
        }
    }
    // A forward move leaves the whole joined block and drops the repeat count: from column 2 with
    // a span of 3 it goes to column 5. Backward needs no such rule, as AdjustToJoinOrigin finds
    // the origin of the block entered.
    if (bForward && nBlock > 1)
        nStep = nBlock;
    // 2. The new position, on its joined block's origin.
    int nNewColumn = ctx.ptFocus.x, nNewRow = ctx.ptFocus.y;
    int& nNew = bHorz ? nNewColumn : nNewRow;
    // Repeats stop at the ends. With 10 rows, focus 8 and 5 repeats down, 13 is cut to 9; focus 2
    // and 5 repeats up gives -3, raised to 0.
    nNew = std::min(std::max(nFocus + (bForward ? nStep : -nStep), 0), nCount - 1);
    const bool bAdjusted = AdjustToJoinOrigin(nNewColumn, nNewRow, 0, 0);
    const CPoint ptNew(nNewColumn, nNewRow);
    // 3. Only a change acts.
    if (!bAdjusted && !ctx.bNoFocus && nNew == nFocus)
        return;
    // 4. The range.
    CRect rcRange;
    bool bReplace = true, bExtend = false;
    // Shift without this style, or with no range to extend, reaches the final return and changes
    // neither focus nor selection.
    const DWORD dwExtendStyle = bHorz ? GBS_MULTI_COLUMN_RANGES : GBS_MULTI_ROW_RANGES;
    if (ctx.eMods == KEYS_SHIFT && (GetItemWndStyle() & dwExtendStyle) != 0 && ctx.nRanges > 0)
    {
        rcRange = ctx.rcLast;
        if (bHorz)
        {
            // Left stays as the anchor. Shift+Left from the range 2..2 stores left 2 and right 1;
            // the reversed order is kept, so a later Shift+Right can shrink it again.
            rcRange.right = ptNew.x;
            if (bCells)
                rcRange.bottom = ctx.ptFocus.y;
        }
        else
        {
            rcRange.bottom = ptNew.y;
            if (bCells)
                rcRange.right = ctx.ptFocus.x;
        }
        bReplace = false;
        bExtend = true;
    }
    else if (ctx.eMods == KEYS_PLAIN)
    {
        if (bCells)
            rcRange.SetRect(ptNew.x, ptNew.y, ptNew.x, ptNew.y);
        else if (bHorz)
            rcRange.SetRect(ptNew.x, ctx.rcLast.top, ptNew.x, ctx.rcLast.bottom);
        else
            rcRange.SetRect(ctx.rcLast.left, ptNew.y, ctx.rcLast.right, ptNew.y);
    }
    else
        return;
    // 5. Focus, then selection.
    bool bRefused = false;
    // The focus goes first because it can be refused. The selection then stays as it was, so the
    // two do not part.
    SetFocusCell(ptNew, bHorz || bCells, !bHorz || bCells, false, false, &bRefused);
    if (!bRefused)
        SelectRange(rcRange, bReplace, bExtend, false);
    AfterKeyMove();
}

// Finds a target row, which is the edge of the visible page or, with Ctrl, the first or last row,
// then selects it and moves the focus there. The focus column does not change.
void CExtGridBaseWnd::KeyPageMove(bool bDown, void* pContext)
{
    const KeyContext& ctx = *static_cast<const KeyContext*>(pContext);
    const UINT nPageCode = bDown ? SB_PAGEDOWN : SB_PAGEUP;
    if (ctx.dwUnit == 0 || ctx.dwUnit == GBS_FOCUS_UNIT_COLUMNS)
    {
        // Without row movement the page keys only scroll. Shift turns the scroll horizontal when
        // there is no unit, but leaves it vertical for the column unit. Other modifiers do
        // nothing.
        if (ctx.eMods == KEYS_PLAIN)
            ScrollByKey(false, nPageCode);
        else if (ctx.eMods == KEYS_SHIFT)
            ScrollByKey(ctx.dwUnit == 0, nPageCode);
        return;
    }
    if (ctx.nRows <= 0)
        return;
    const bool bCells = ctx.dwUnit == GBS_FOCUS_UNIT_CELLS;
    int nTarget = 0;
    if (ctx.eMods == KEYS_CTRL || ctx.eMods == KEYS_CTRL_SHIFT)
        nTarget = bDown ? ctx.nRows - 1 : 0;
    else
    {
        // The page: the rows the user sees. The scrolled range counts a row
        // at either edge that shows no pixel; those go first. Then a partly
        // visible last row goes when the range holds more than two rows,
        // and, pixel by pixel, a partly visible first one while more than
        // one row remains.
        const auto fnPage = [this](int& nFirst, int& nLast) {
            int nStart = 0;
            CalcScrolledRowRange(nFirst, nLast, nStart);
            // An empty range is handed back as it is: the focus test below then fails and the
            // clamp brings the target into bounds.
            if (nLast < nFirst)
                return;
            CRect rcClient;
            GetClientRectNoBars(rcClient);
            const auto fnExtent = [this](int nRow) {
                int nBefore = 0, nAfter = 0;
                return static_cast<long long>(GetRowExtent(nRow, nBefore, nAfter));
            };
            // The top of every row of the range, from the range's start.
            std::vector<long long> vecTops;
            // Room for one top per row plus the last bottom: rows 3 to 6 are four rows and five
            // entries.
            vecTops.reserve(static_cast<size_t>(nLast - nFirst) + 2);
            long long y = nStart;
            for (int nRow = nFirst; nRow <= nLast; ++nRow)
            {
                vecTops.push_back(y);
                y += fnExtent(nRow);
            }
            vecTops.push_back(y);
            // A fixed copy, because nFirst moves during the trimming while the indexes into
            // vecTops must still count from the original first row.
            const int nBase = nFirst;
            const auto fnTop = [&vecTops, nBase](int nRow) { return vecTops[static_cast<size_t>(nRow - nBase)]; };
            const auto fnBottom = [&vecTops, nBase](int nRow) {
                return vecTops[static_cast<size_t>(nRow - nBase) + 1];
            };
            // Suppose a client area from 0 to 100 and rows 0 to 4, each 30 high, starting at -10.
            // Row 4 has its top at 110 and goes. Row 3 ends at 110 and goes as partly visible. In
            // pixel mode row 0, starting at -10, goes too, which leaves rows 1 and 2.
            while (nLast > nFirst && fnTop(nLast) >= rcClient.bottom)
                --nLast;
            while (nFirst < nLast && fnBottom(nFirst) <= rcClient.top)
                ++nFirst;
            if (nLast - nFirst + 1 > 2 && fnBottom(nLast) > rcClient.bottom)
                --nLast;
            if (GetScrollModeV() == SCROLL_MODE_PIXELS && nLast - nFirst + 1 > 1 && fnTop(nFirst) < rcClient.top)
                ++nFirst;
        };
        int nFirst = 0, nLast = -1;
        fnPage(nFirst, nLast);
        const int nFocusRow = ctx.ptFocus.y;
        // A focus inside the page first goes to its edge; only one already there scrolls. With
        // rows 3 to 10 visible, Page Down from 5 goes to 10, while 9 or 10 scrolls first and takes
        // the new last row.
        if (nFocusRow >= nFirst && nFocusRow <= nLast && (bDown ? nFocusRow >= nLast - 1 : nFocusRow <= nFirst))
        {
            SendKeyScroll(false, nPageCode);
            fnPage(nFirst, nLast);
        }
        nTarget = bDown ? nLast : nFirst;
    }
    nTarget = std::min(std::max(nTarget, 0), ctx.nRows - 1);
    // In virtual mode an unchanged index is no reason to stop, since the scroll may have put other
    // data under it. The target steps back to a row where the walk does not stop; with none left,
    // the focus is cleared.
    if (GetScrollModeV() == SCROLL_MODE_VIRTUAL)
    {
        while (nTarget >= 0 && StopWalkAtRow(nTarget, nullptr))
            --nTarget;
        if (nTarget < 0)
        {
            SetFocusCell(CPoint(-1, -1), false, false, false, true);
            return;
        }
    }
    else if (!ctx.bNoFocus && nTarget == ctx.ptFocus.y)
        return;
    CRect rcRange;
    bool bReplace = true, bExtend = false;
    // When no range can be extended, Ctrl+Shift falls back to a plain replacing selection, while
    // Shift alone ends without selecting or moving the focus.
    const bool bCanExtend = (GetItemWndStyle() & GBS_MULTI_ROW_RANGES) != 0 && ctx.nRanges > 0;
    if ((ctx.eMods == KEYS_SHIFT || ctx.eMods == KEYS_CTRL_SHIFT) && bCanExtend)
    {
        rcRange = ctx.rcLast;
        rcRange.bottom = nTarget;
        bReplace = false;
        bExtend = true;
    }
    else if (ctx.eMods == KEYS_PLAIN || ctx.eMods == KEYS_CTRL || ctx.eMods == KEYS_CTRL_SHIFT)
        rcRange.SetRect(bCells ? ctx.rcLast.right : ctx.rcLast.left, nTarget, ctx.rcLast.right, nTarget);
    else
        return;
    SelectRange(rcRange, bReplace, bExtend, false);
    SetFocusCell(CPoint(ctx.ptFocus.x, nTarget), bCells, true, false, false);
    AfterKeyMove();
}

// Without a unit, or with Ctrl, these keys only scroll. Otherwise they go to the first or last
// column, or to the first or last row when the unit is rows.
void CExtGridBaseWnd::KeyHomeEnd(bool bEnd, void* pContext)
{
    const KeyContext& ctx = *static_cast<const KeyContext*>(pContext);
    const UINT nCode = bEnd ? SB_BOTTOM : SB_TOP;
    const bool bCtrl = ctx.eMods == KEYS_CTRL;
    if (ctx.dwUnit == 0)
    {
        // Ctrl prefers the vertical direction and falls back to the horizontal one when the
        // vertical bar is disabled.
        if (bCtrl && IsScrollBarEnabled(false))
            ScrollByKey(false, nCode);
        else
            ScrollByKey(true, nCode);
        return;
    }
    if (bCtrl)
    {
        // Ctrl scrolls across the direction in which the plain key moves: horizontally for the row
        // unit, vertically for columns and cells.
        ScrollByKey(ctx.dwUnit == GBS_FOCUS_UNIT_ROWS, nCode);
        return;
    }
    const bool bCells = ctx.dwUnit == GBS_FOCUS_UNIT_CELLS;
    const bool bColumns = ctx.dwUnit != GBS_FOCUS_UNIT_ROWS;
    const int nCount = bColumns ? ctx.nColumns : ctx.nRows;
    if (nCount <= 0)
        return;
    const int nTarget = bEnd ? nCount - 1 : 0;
    const int nFocus = bColumns ? ctx.ptFocus.x : ctx.ptFocus.y;
    if (!ctx.bNoFocus && nTarget == nFocus)
        return;
    CRect rcRange;
    bool bReplace = true, bExtend = false;
    const DWORD dwExtendStyle = bColumns ? GBS_MULTI_COLUMN_RANGES : GBS_MULTI_ROW_RANGES;
    if (ctx.eMods == KEYS_SHIFT && (GetItemWndStyle() & dwExtendStyle) != 0 && ctx.nRanges > 0)
    {
        rcRange = ctx.rcLast;
        (bColumns ? rcRange.right : rcRange.bottom) = nTarget;
        bReplace = false;
        bExtend = true;
    }
    else if (ctx.eMods == KEYS_PLAIN)
    {
        // With the cell unit only the target cell in the last range's bottom row is selected: with
        // 10 columns and a last range of (2, 3, 4, 3), End gives (9, 3, 9, 3). The column unit
        // keeps the full height of the range.
        if (bColumns)
            rcRange.SetRect(nTarget, bCells ? ctx.rcLast.bottom : ctx.rcLast.top, nTarget, ctx.rcLast.bottom);
        else
            rcRange.SetRect(ctx.rcLast.left, nTarget, ctx.rcLast.right, nTarget);
    }
    else
        return;
    SelectRange(rcRange, bReplace, bExtend, false);
    if (bColumns)
        SetFocusCell(CPoint(nTarget, ctx.ptFocus.y), true, bCells, false, false);
    else
        SetFocusCell(CPoint(ctx.ptFocus.x, nTarget), false, true, false, false);
    AfterKeyMove();
}

LRESULT CExtGridBaseWnd::OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT nChar = static_cast<UINT>(wParam);
    const UINT nRepCnt = LOWORD(lParam);
    const UINT nFlags = HIWORD(lParam);
    switch (message)
    {
    case WM_KEYDOWN:
        if (OnGridKeyDown(nChar, nRepCnt, nFlags))
            return 0;
        break;
    case WM_KEYUP:
        // Only a query: the release of a command key is used up without running the command a
        // second time.
        if (HandleAccelKey(false, nChar, nRepCnt, nFlags))
            return 0;
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (HandleCellKey(message == WM_SYSKEYDOWN, nChar, nRepCnt, nFlags))
            return 0;
        break;
    case WM_GETDLGCODE:
        // Asks a dialog to leave all keys to the grid, Tab and Enter included. That is why
        // OnGridKeyDown has to pass Tab on to the parent itself.
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    default:
        break;
    }
    return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
}
