// CExtControlBar: rows of docked bars. The sizes a bar reports to its dock
// bar, the row layout the first resizable bar of a row runs for the whole
// row (one-pixel distribution of the free length, overflow into a new row),
// the row queries, the two resizing loops with their trackers, the length a
// hidden bar gives back and takes back, and docking into a circle.
#include "toolkit/docking/bars/control_bar.h"

#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <cstdlib>

using ext_docking_detail::HalftoneBrush;
using ext_docking_detail::IsBarEntry;
using ext_docking_detail::ToolBars;

namespace {

// A visible resizable toolkit bar.
CExtControlBar* ResizableExt(CControlBar* pBar)
{
    // DYNAMIC_DOWNCAST gives null for a bar of another class, so such a bar falls in with the
    // fixed-size ones: the row layout moves it but leaves its extent alone.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    return (pExt != nullptr && !pExt->IsFixedSize()) ? pExt : nullptr;
}

// Hands out a reference, so the layout code below changes the stored length in place. The two
// orientations have separate sizes, and a change to one never touches the other: along a
// horizontal row the length is m_sizeDockedH.cx, along a vertical one m_sizeDockedV.cy.
LONG& LengthOf(CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->m_sizeDockedH.cx : pBar->m_sizeDockedV.cy;
}

// The other coordinate of the same stored size, again by reference; LengthOf and ThicknessOf must
// be called with the same bHorz, or they mix two unrelated sizes.
LONG& ThicknessOf(CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->m_sizeDockedH.cy : pBar->m_sizeDockedV.cx;
}

int MinLengthOf(const CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->GetMinWidth() : pBar->GetMinHeight();
}

// The extent of a window along the row.
int WindowExtent(CWnd* pWnd, bool bHorz)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return bHorz ? rc.Width() : rc.Height();
}

// No dock bar counts as vertical, so callers need no null test of their own.
bool IsHorizontalDockBar(const CDockBar* pDockBar)
{
    return pDockBar != nullptr && (pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

// Tells which message ends a resizing loop as a cancel. RunResizeLoop asks before the message is
// taken from the queue.
bool IsRowCancelMessage(UINT nMsg, bool bRowResizing)
{
    switch (nMsg)
    {
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    // These two messages depend on the loop: a non-client left release cancels a row resizing but
    // not a bar resizing, and a non-client left press does the reverse.
    case WM_NCLBUTTONUP:
        return bRowResizing;
    case WM_NCLBUTTONDOWN:
        return !bRowResizing;
    default:
        // The range covers key releases and characters as well as key presses, the system ones
        // included, so letting go of a key held since before the drag ends it too.
        return nMsg >= WM_KEYDOWN && nMsg <= WM_SYSDEADCHAR;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Sizes

int CExtControlBar::GetMinWidth() const
{
    // The least width leaves room for the non-client parts and the leading splitter. With the
    // caption kept on top it is at least 10: 4 + 3 gives 10 rather than 7.
    int n = m_nNcExtentHorz + m_rcLeadingSplitter.Width();
    if (m_bCaptionAlwaysOnTop)
        n = AfxMax(n, 10);
    return n;
}

int CExtControlBar::GetMinHeight() const
{
    return m_nNcExtentVert + m_rcLeadingSplitter.Height();
}

// Raises the stored size to the minimum and returns it. The raised value is written back, so later
// readers such as IsMinimizedOnRow see it. Only the size of the current state changes: floating,
// horizontal or vertical.
CSize CExtControlBar::CalcDockedSize(bool bHorz)
{
    if (IsFloating())
    {
        // Floating, as docked, the bar is at least its least size (a floated
        // extent of nothing, from a damaged stored state, made the floating
        // frame lay it out at the largest extent a window can have).
        m_sizeFloated.cx = AfxMax(static_cast<int>(m_sizeFloated.cx), GetMinWidth());
        m_sizeFloated.cy = AfxMax(static_cast<int>(m_sizeFloated.cy), GetMinHeight());
        return m_sizeFloated;
    }
    if (bHorz)
    {
        m_sizeDockedH.cx = AfxMax(static_cast<int>(m_sizeDockedH.cx), GetMinWidth());
        m_sizeDockedH.cy = AfxMax(static_cast<int>(m_sizeDockedH.cy), GetMinHeight());
        return m_sizeDockedH;
    }
    m_sizeDockedV.cx = AfxMax(static_cast<int>(m_sizeDockedV.cx), GetMinWidth());
    m_sizeDockedV.cy = AfxMax(static_cast<int>(m_sizeDockedV.cy), GetMinHeight());
    return m_sizeDockedV;
}

// The stretch argument is not used: the answer is the stored size, and no row is laid out from
// here.
CSize CExtControlBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return CalcDockedSize(bHorz != FALSE);
}

int CExtControlBar::GetRowLength() const
{
    return IsDockedHorizontally() ? m_sizeDockedH.cx : m_sizeDockedV.cy;
}

void CExtControlBar::SetRowLength(int nLength)
{
    if (IsDockedHorizontally())
        m_sizeDockedH.cx = nLength;
    else
        m_sizeDockedV.cy = nLength;
}

int CExtControlBar::GetRowThickness() const
{
    return IsDockedHorizontally() ? m_sizeDockedH.cy : m_sizeDockedV.cx;
}

void CExtControlBar::SetRowThickness(int nThickness)
{
    if (IsDockedHorizontally())
        m_sizeDockedH.cy = nThickness;
    else
        m_sizeDockedV.cx = nThickness;
}

// Tests for equality, so it relies on CalcDockedSize or LayoutRow having raised the length to the
// minimum; a length still below it would not count as minimized. A floating bar is never
// minimized.
bool CExtControlBar::IsMinimizedOnRow() const
{
    if (IsDockedVertically())
        return m_sizeDockedV.cy == GetMinHeight();
    if (IsDockedHorizontally())
        return m_sizeDockedH.cx == GetMinWidth();
    return false;
}

// The length a row may fill: the dock bar's layout rectangle, or its client area while that
// rectangle is empty. CalcDynamicLayout takes zero as a sign not to lay the row out at all.
int CExtControlBar::GetAvailableRowLength(bool bHorz) const
{
    if (m_pDockBar == nullptr)
        return 0;
    CRect rc = m_pDockBar->m_rectLayout;
    if (rc.IsRectEmpty())
        m_pDockBar->GetClientRect(&rc);
    int nLength = bHorz ? rc.Width() : rc.Height();
    if (nLength == 0)
        return 0;
    return nLength > 0 ? nLength : 3;
}

// ---------------------------------------------------------------------------
// The row layout

CSize CExtControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // The row is laid out as a side effect of this size query. Everything before the last line
    // filters out the calls that must only report a size.
    const bool bHorz = (nMode & LM_HORZ) != 0;
    // Without a docking flag in the mode, or with the bar floating, no row is involved and only
    // m_sizeFloated is read or changed.
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) == 0 || IsFloating())
    {
        if (nLength > 0)
        {
            // LM_LENGTHY marks nLength as a height; without it the length is a width. The other
            // coordinate stays as it was.
            if ((nMode & LM_LENGTHY) != 0)
                m_sizeFloated.cy = nLength;
            else
                m_sizeFloated.cx = nLength;
        }
        // For these modes the floated size goes back just as stored; other modes pass through
        // CalcDockedSize, which raises it to the minimum first.
        if ((nMode & (LM_MRUWIDTH | LM_COMMIT)) != 0)
            return m_sizeFloated;
        return CalcDockedSize(bHorz);
    }
    // A row is laid out only for a negative nLength, with a dock bar that has some length and is
    // not merely asking for sizes. During such a query LayoutRow must not run, since it moves
    // windows and inserts row breaks into the dock bar's array.
    if (nLength >= 0 || m_pDockBar == nullptr || m_pDockBar->m_bLayoutQuery || GetAvailableRowLength(bHorz) == 0)
        return CalcDockedSize(bHorz);
    return LayoutRow(bHorz);
}

// Lays out the whole row on behalf of its first visible resizable bar, then returns this bar's own
// size. It runs in four steps: count the row, break off what does not fit, share out the free
// length, and place the windows. A null entry in m_arrBars separates rows, so inserting one starts
// a new row.
CSize CExtControlBar::LayoutRow(bool bHorz)
{
    CPtrArray& arr = m_pDockBar->m_arrBars;
    int nStart = 0, nEnd = 0;
    const int nOwnPos = FindOwnPos(&nStart, &nEnd);
    // A bar that is not in the dock bar's array has no row; it reports its own size and changes
    // nothing.
    if (nOwnPos < 0)
        return CalcDockedSize(bHorz);
    const int nAvailable = GetAvailableRowLength(bHorz);
    // A begins as the full length and loses the extent of each bar that cannot be resized, so
    // after the second pass it is what the resizable bars may share.
    int A = nAvailable;
    // The minimums are checked with two border widths on top, so a row whose minimums fit to the
    // last pixel still breaks.
    int nUsed = bHorz ? 2 * ::GetSystemMetrics(SM_CYBORDER) : 2 * ::GetSystemMetrics(SM_CXBORDER);

    // First pass: the row's visible entries, resizable bars and thickness;
    // only the first resizable bar of a row lays the row out.
    int n = 0, R = 0, T = 0;
    for (int i = nStart; i < nEnd; ++i)
    {
        if (!IsBarEntry(arr[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
        if (!pBar->IsVisible())
            continue;
        ++n;
        // An earlier resizable bar has been counted, and it lays the row out when it is asked
        // itself. Without this exit each resizable bar would share out the length and place the
        // windows again.
        if (pBar == this && R > 0)
            return CalcDockedSize(bHorz);
        if (CExtControlBar* pExt = ResizableExt(pBar))
        {
            ++R;
            // T is the greatest thickness among the visible resizable bars; the distribution below
            // gives it to all of them so that the row has one thickness.
            T = AfxMax(T, static_cast<int>(ThicknessOf(pExt, bHorz)));
        }
    }
    if (n == 1)
    {
        // A bar alone on its row takes the full length but not less than its minimum: with a
        // minimum of 60 it becomes 500 long in 500 and stays 60 long in 40.
        const int nMin = MinLengthOf(this, bHorz);
        LengthOf(this, bHorz) = A < nMin ? nMin : A;
    }
    else
    {
        // Second pass: do the minimum lengths fit? The sum of the minimums
        // is compared with the whole available length (what the entries
        // that are not resizable take is counted once, in the sum).
        int C = 0;
        // Example with 300 available, borders of 2 in all and minimums of 100, 100 and 120: nUsed
        // grows to 102, 202 and 322. The third entry is over the limit, so a break goes in before
        // it and the first two share the 300.
        for (int i = nStart; i < nEnd; ++i)
        {
            if (!IsBarEntry(arr[i]))
                continue;
            CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
            if (!pBar->IsVisible())
                continue;
            CExtControlBar* pExt = ResizableExt(pBar);
            int g = 0;
            if (pExt != nullptr)
            {
                g = MinLengthOf(pExt, bHorz);
                LONG& nLen = LengthOf(pExt, bHorz);
                // Lengths under the minimum are raised before they are summed. The distribution
                // below recognises a bar at its minimum by equality and would miss one that
                // started under it.
                nLen = AfxMax(static_cast<int>(nLen), g);
            }
            else
                g = WindowExtent(pBar, bHorz);
            nUsed += g;
            if (nAvailable < nUsed)
            {
                // The row is already too long before this bar is reached. The break after entry i
                // moves this bar into the next row, and nStart, nEnd and nOwnPos no longer
                // describe its row, so the layout stops here with the bar's own size.
                if (i < nOwnPos)
                {
                    arr.InsertAt(i + 1, static_cast<void*>(nullptr));
                    return CalcDockedSize(bHorz);
                }
                if (i == nOwnPos)
                {
                    // This bar is the one that does not fit. It stays, takes what the entries
                    // before it leave, at least its minimum, and ends the row.
                    LengthOf(this, bHorz) = AfxMax(A, MinLengthOf(this, bHorz));
                    C += LengthOf(this, bHorz);
                    // The entries after the bar start a new row.
                    int j = i + 1;
                    // Entries that are not bars are skipped, so the break lands directly before a
                    // real bar. If no bar follows, no break is needed.
                    while (j < nEnd && !IsBarEntry(arr[j]))
                        ++j;
                    if (j < nEnd)
                    {
                        arr.InsertAt(j, static_cast<void*>(nullptr));
                        // The shortened end keeps the entries moved to the new row out of the
                        // later passes, the positioning included.
                        nEnd = j;
                    }
                    break;
                }
                // A later entry that does not fit starts the new row itself, and the row now ends
                // before it. Its extent has not been added to C or taken from A yet, so both still
                // describe only the bars that stay.
                arr.InsertAt(i, static_cast<void*>(nullptr));
                nEnd = i;
                break;
            }
            // C sums the current lengths of the resizable bars; other bars reduce A instead,
            // because their extent cannot change.
            if (pExt != nullptr)
                C += LengthOf(pExt, bHorz);
            else
                A -= g;
        }
        // The resizable bars left in the (possibly shortened) row.
        R = 0;
        // M counts the bars at their minimum and R all resizable visible bars of the row. When M
        // reaches R there is no bar left that the one-pixel distribution may change.
        int M = 0;
        for (int i = nStart; i < nEnd; ++i)
        {
            if (!IsBarEntry(arr[i]))
                continue;
            CExtControlBar* pExt = ResizableExt(static_cast<CControlBar*>(arr[i]));
            if (pExt == nullptr || !pExt->IsVisible())
                continue;
            ++R;
            if (LengthOf(pExt, bHorz) == MinLengthOf(pExt, bHorz))
                ++M;
        }
        // The length still to hand out: positive when the bars must grow, negative when they must
        // shrink. With A at 300 and bars of 100 and 150 it is 50.
        int D = A - C;
        // A row squeezed by a smaller frame keeps the lengths its bars had
        // before (the first squeeze notes them) and gives them back once the
        // row has room for them again: a frame made small and large again
        // shows its bars as they were, whichever of them reached its
        // minimum on the way. A row not laid out last at one length with
        // these bars (a bar docked into it, say) forgets the noted lengths.
        {
            std::vector<CExtControlBar*> arrRow;
            for (int i = nStart; i < nEnd; ++i)
                if (IsBarEntry(arr[i]))
                    if (CExtControlBar* pExt = ResizableExt(static_cast<CControlBar*>(arr[i])))
                        if (pExt->IsVisible())
                            arrRow.push_back(pExt);
            // The available length of the previous layout as the first bar remembers it; zero
            // means the bar has not been through one, and the row then counts as a new one.
            const int nLast = arrRow.empty() ? 0 : arrRow.front()->m_nRowAvailableLast;
            bool bSameRow = nLast > 0, bAllKept = !arrRow.empty();
            int K = 0;
            for (CExtControlBar* pExt : arrRow)
            {
                // Every bar must remember the same previous length. One that comes from another
                // row, or has not been laid out yet, usually remembers a different one and makes
                // the whole row forget its noted lengths.
                bSameRow = bSameRow && pExt->m_nRowAvailableLast == nLast;
                bAllKept = bAllKept && pExt->m_nRowLengthKept > 0;
                K += pExt->m_nRowLengthKept;
            }
            if (!bSameRow)
            {
                for (CExtControlBar* pExt : arrRow)
                    pExt->m_nRowLengthKept = 0;
            }
            else if (nAvailable < nLast && D < 0 && !bAllKept)
            {
                // Noted once per squeeze: as long as every bar holds a noted length, further
                // shrinking does not get here and cannot replace the good lengths with squeezed
                // ones.
                for (CExtControlBar* pExt : arrRow)
                    pExt->m_nRowLengthKept = LengthOf(pExt, bHorz);
            }
            else if (nAvailable > nLast && D > 0 && bAllKept && C + D >= K)
            {
                // C + D equals A, so the condition asks whether the noted lengths fit in full.
                // Bars noted at 200 and 100 (K = 300) come back when A reaches 320, and D becomes
                // 20 for the distribution below.
                for (CExtControlBar* pExt : arrRow)
                {
                    LengthOf(pExt, bHorz) = pExt->m_nRowLengthKept;
                    pExt->m_nRowLengthKept = 0;
                }
                D = A - K;
                // The restored lengths make the earlier count stale, and the choice between the
                // two branches below depends on it.
                M = 0;
                for (CExtControlBar* pExt : arrRow)
                    if (LengthOf(pExt, bHorz) == MinLengthOf(pExt, bHorz))
                        ++M;
            }
            // Each bar carries the length of this layout, which is how the next one tells a
            // smaller or larger frame from a changed row.
            for (CExtControlBar* pExt : arrRow)
                pExt->m_nRowAvailableLast = nAvailable;
        }
        // The one-pixel loop skips bars at their minimum, so in this case it would hand out
        // nothing and leave the end of the row empty.
        if (R > 0 && M == R)
        {
            // Every bar at its minimum: the last visible resizable bar takes
            // the difference.
            for (int i = nEnd - 1; i >= nStart; --i)
            {
                if (!IsBarEntry(arr[i]))
                    continue;
                CExtControlBar* pExt = ResizableExt(static_cast<CControlBar*>(arr[i]));
                if (pExt == nullptr || !pExt->IsVisible())
                    continue;
                LengthOf(pExt, bHorz) += D;
                break;
            }
        }
        else if (D != 0)
        {
            // One pixel at a time, round the row, at most 2 x |D| passes;
            // bars at their minimum neither grow nor shrink.
            const int u = D > 0 ? 1 : -1;
            const int nPasses = 2 * std::abs(D);
            for (int nPass = 0; nPass < nPasses && D != 0 && M < R; ++nPass)
            {
                for (int i = nStart; i < nEnd && D != 0; ++i)
                {
                    if (!IsBarEntry(arr[i]))
                        continue;
                    CExtControlBar* pExt = ResizableExt(static_cast<CControlBar*>(arr[i]));
                    if (pExt == nullptr || !pExt->IsVisible())
                        continue;
                    // Set before the test for the minimum, so bars that keep their length still
                    // take the common thickness.
                    ThicknessOf(pExt, bHorz) = T;
                    LONG& nLen = LengthOf(pExt, bHorz);
                    const int nMin = MinLengthOf(pExt, bHorz);
                    if (nLen == nMin)
                        continue;
                    nLen += u;
                    D -= u;
                    // A shrinking bar that has just reached its minimum drops out of the following
                    // passes; once all have, the outer loop ends even with some of D left.
                    if (nLen == nMin)
                        ++M;
                }
            }
        }
    }

    // Positioning: one deferred batch for the row, as thick as the dock
    // bar's limit leaves it.
    const CExtDockBar* pExtDockBar = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    // A negative cap means no limit, which is also the case for a dock bar that is not a
    // CExtDockBar.
    const int nThickCap = pExtDockBar != nullptr ? pExtDockBar->m_nRowThicknessCap : -1;
    HDWP hDWP = ::BeginDeferWindowPos(AfxMax(1, nEnd - nStart));
    // P is the leading edge for the next bar, in client coordinates of the dock bar. Bars are set
    // edge to edge from zero in array order.
    int P = 0;
    for (int i = nStart; i < nEnd; ++i)
    {
        if (!IsBarEntry(arr[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
        if (!pBar->IsVisible())
            continue;
        CRect rcOld;
        pBar->GetWindowRect(&rcOld);
        // Child windows are placed in their parent's client coordinates, so the screen rectangle
        // is converted before it is compared and used.
        m_pDockBar->ScreenToClient(&rcOld);
        CRect rc = rcOld;
        // Only resizable bars take the computed size; others keep their extent and are merely
        // moved up to P. The cap limits the window, not the stored thickness, so the bar gets its
        // thickness back when the cap goes.
        if (CExtControlBar* pExt = ResizableExt(pBar))
        {
            const int nLen = LengthOf(pExt, bHorz);
            int nThick = ThicknessOf(pExt, bHorz);
            if (nThickCap >= 0)
                nThick = AfxMin(nThick, nThickCap);
            rc.right = rc.left + (bHorz ? nLen : nThick);
            rc.bottom = rc.top + (bHorz ? nThick : nLen);
        }
        // Only the coordinate along the row is moved; the position across it is kept as it is.
        const int nLead = bHorz ? rc.left : rc.top;
        if (nLead != P)
            rc.OffsetRect(bHorz ? P - nLead : 0, bHorz ? 0 : P - nLead);
        // DeferWindowPos returns the handle to use next, or null when it fails. After a failure
        // the remaining bars are skipped and EndDeferWindowPos must not be called, hence the null
        // tests here and below.
        if (rc != rcOld && hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, pBar->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        P += bHorz ? rc.Width() : rc.Height();
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    return CalcDockedSize(bHorz);
}

// ---------------------------------------------------------------------------
// Row queries

int CExtControlBar::FindOwnPos(int* pnRowStart, int* pnRowEnd) const
{
    // Returns the bar's index in m_arrBars, or -1, and the bounds of its row with the end
    // exclusive. For the entries null, a, b, null, c and this bar as b, the result is 2 with
    // bounds 1 and 3. On -1 the outputs stay untouched, so callers that read them initialise them
    // first.
    if (m_pDockBar == nullptr)
        return -1;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const int nCount = static_cast<int>(arr.GetSize());
    int nPos = -1;
    for (int i = 0; i < nCount; ++i)
        if (arr[i] == this)
        {
            nPos = i;
            break;
        }
    if (nPos < 0)
        return -1;
    int nStart = nPos;
    // The walk stops only at null, so entries that are not bars still belong to the row; users of
    // the range test each entry with IsBarEntry before casting it.
    while (nStart > 0 && arr[nStart - 1] != nullptr)
        --nStart;
    int nEnd = nPos + 1;
    while (nEnd < nCount && arr[nEnd] != nullptr)
        ++nEnd;
    if (pnRowStart != nullptr)
        *pnRowStart = nStart;
    if (pnRowEnd != nullptr)
        *pnRowEnd = nEnd;
    return nPos;
}

// Gathers the visible bars in row order, resizable or not and of any class. The result is empty
// when this bar is not in the dock bar's array.
void CExtControlBar::CollectRow(std::vector<CControlBar*>& arrVisible) const
{
    arrVisible.clear();
    int nStart = 0, nEnd = 0;
    if (FindOwnPos(&nStart, &nEnd) < 0)
        return;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    for (int i = nStart; i < nEnd; ++i)
    {
        if (!IsBarEntry(arr[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
        if (pBar->IsVisible())
            arrVisible.push_back(pBar);
    }
}

// Collects the visible bars with optional facts about them. Each output gets its default before
// the first exit, so a caller can read them even when there is no row.
void CExtControlBar::GetRowBars(std::vector<CControlBar*>& arrBars, CRect* pRcAll, int* pnOwnIndex,
                                bool* pbHasResizable, bool* pbRowFull) const
{
    arrBars.clear();
    if (pRcAll != nullptr)
        pRcAll->SetRectEmpty();
    if (pnOwnIndex != nullptr)
        *pnOwnIndex = -1;
    if (pbHasResizable != nullptr)
        *pbHasResizable = false;
    if (pbRowFull != nullptr)
        *pbRowFull = false;
    if (m_pDockBar == nullptr)
        return;
    CollectRow(arrBars);
    const bool bHorz = IsHorizontalDockBar(m_pDockBar);
    int nSum = 0;
    bool bSingle = false;
    for (int i = 0; i < static_cast<int>(arrBars.size()); ++i)
    {
        CControlBar* pBar = arrBars[i];
        CRect rc;
        pBar->GetWindowRect(&rc);
        if (pRcAll != nullptr)
        {
            if (pRcAll->IsRectEmpty())
                *pRcAll = rc;
            else
                pRcAll->UnionRect(pRcAll, &rc);
        }
        // The index counts visible bars only, so it stays -1 while this bar is hidden.
        if (pBar == this && pnOwnIndex != nullptr)
            *pnOwnIndex = i;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && !pExt->IsFixedSize() && pbHasResizable != nullptr)
            *pbHasResizable = true;
        if (pExt != nullptr && pExt->IsSingleOnRow())
            bSingle = true;
        nSum += bHorz ? rc.Width() : rc.Height();
    }
    // A row counts as full when one pixel or less is free, or when one of its bars wants a row to
    // itself. In a dock bar 400 wide, extents adding up to 399 are full and 398 are not.
    if (pbRowFull != nullptr)
    {
        CRect rcDock;
        m_pDockBar->GetClientRect(&rcDock);
        *pbRowFull = bSingle || nSum >= (bHorz ? rcDock.Width() : rcDock.Height()) - 1;
    }
}

// Unlike GetRowBars this includes hidden bars, because they keep their place in the row; callers
// that care about what is on screen test IsVisible. The own index refers to the returned list, not
// to the dock bar's array.
void CExtControlBar::GetRowExtBars(std::vector<CExtControlBar*>& arrBars, bool bSkipFixed, int* pnOwnIndex) const
{
    arrBars.clear();
    if (pnOwnIndex != nullptr)
        *pnOwnIndex = -1;
    int nStart = 0, nEnd = 0;
    if (FindOwnPos(&nStart, &nEnd) < 0)
        return;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    for (int i = nStart; i < nEnd; ++i)
    {
        if (!IsBarEntry(arr[i]))
            continue;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(arr[i]));
        if (pExt == nullptr || (bSkipFixed && pExt->IsFixedSize()))
            continue;
        if (pExt == this && pnOwnIndex != nullptr)
            *pnOwnIndex = static_cast<int>(arrBars.size());
        arrBars.push_back(pExt);
    }
}

// Finds the nearest row before or after this one that shows a bar, with the same facts as
// GetRowBars. pnOwnEntry is different from the index there: it is this bar's position in
// m_arrBars.
void CExtControlBar::GetAdjacentRowBars(bool bNext, std::vector<CControlBar*>& arrBars, CRect* pRcAll, int* pnOwnEntry,
                                        bool* pbHasResizable, bool* pbRowFull) const
{
    arrBars.clear();
    if (pRcAll != nullptr)
        pRcAll->SetRectEmpty();
    if (pnOwnEntry != nullptr)
        *pnOwnEntry = -1;
    if (pbHasResizable != nullptr)
        *pbHasResizable = false;
    if (pbRowFull != nullptr)
        *pbRowFull = false;
    int nStart = 0, nEnd = 0;
    const int nOwnEntry = FindOwnPos(&nStart, &nEnd);
    if (nOwnEntry < 0)
        return;
    if (pnOwnEntry != nullptr)
        *pnOwnEntry = nOwnEntry;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const int nCount = static_cast<int>(arr.GetSize());
    const bool bHorz = IsHorizontalDockBar(m_pDockBar);
    bool bHasResizable = false, bSingle = false;
    int nSum = 0;
    CRect rcAll(0, 0, 0, 0);
    const int nStep = bNext ? 1 : -1;
    // From the row end towards the adjacent rows; the first row with a
    // visible bar is the answer.
    for (int i = bNext ? nEnd : nStart - 1; i >= 0 && i < nCount; i += nStep)
    {
        // A null ends the search only after a visible bar has been found. The separator of the own
        // row and rows whose bars are all hidden are passed over that way.
        if (arr[i] == nullptr)
        {
            if (!arrBars.empty())
                break;
            continue;
        }
        if (!IsBarEntry(arr[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
        if (!pBar->IsVisible())
            continue;
        // The backward walk meets the bars last to first; inserting at the front keeps the result
        // in row order for both directions.
        if (bNext)
            arrBars.push_back(pBar);
        else
            arrBars.insert(arrBars.begin(), pBar);
        CRect rc;
        pBar->GetWindowRect(&rc);
        if (rcAll.IsRectEmpty())
            rcAll = rc;
        else
            rcAll.UnionRect(&rcAll, &rc);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && !pExt->IsFixedSize())
            bHasResizable = true;
        if (pExt != nullptr && pExt->IsSingleOnRow())
            bSingle = true;
        nSum += bHorz ? rc.Width() : rc.Height();
    }
    if (pRcAll != nullptr)
        *pRcAll = rcAll;
    if (pbHasResizable != nullptr)
        *pbHasResizable = bHasResizable;
    // Without an adjacent row the flag keeps its default, false.
    if (pbRowFull != nullptr && !arrBars.empty())
    {
        CRect rcDock;
        m_pDockBar->GetClientRect(&rcDock);
        *pbRowFull = bSingle || nSum >= (bHorz ? rcDock.Width() : rcDock.Height()) - 1;
    }
}

// Finds the last bar of the row that passes the filters when bForward is set, else the first.
// Hidden bars are not filtered out. The result is never null: with no match, or outside a dock
// bar, it is this bar itself.
CControlBar* CExtControlBar::GetRowEndBar(bool bForward, bool bExtOnly, bool bResizableOnly) const
{
    int nStart = 0, nEnd = 0;
    if (FindOwnPos(&nStart, &nEnd) < 0)
        return const_cast<CExtControlBar*>(this);
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const auto Passes = [&](int i) -> CControlBar* {
        if (!IsBarEntry(arr[i]))
            return nullptr;
        CControlBar* pBar = static_cast<CControlBar*>(arr[i]);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // Asking for resizable bars implies asking for toolkit bars, which also makes the use of
        // pExt in the next test valid.
        if ((bExtOnly || bResizableOnly) && pExt == nullptr)
            return nullptr;
        if (bResizableOnly && pExt->IsFixedSize())
            return nullptr;
        return pBar;
    };
    if (bForward)
    {
        for (int i = nEnd - 1; i >= nStart; --i)
            if (CControlBar* pBar = Passes(i))
                return pBar;
    }
    else
    {
        for (int i = nStart; i < nEnd; ++i)
            if (CControlBar* pBar = Passes(i))
                return pBar;
    }
    return const_cast<CExtControlBar*>(this);
}

bool CExtControlBar::IsFirstInRow(bool) const
{
    int nStart = 0;
    // A bar outside any dock bar counts as first in its row.
    const int nPos = FindOwnPos(&nStart);
    if (nPos < 0)
        return true;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    for (int i = nPos - 1; i >= nStart; --i)
    {
        // Any bar before it (a fixed-size one as well as a resizable one)
        // makes it not the first.
        if (IsBarEntry(arr[i]) && static_cast<CControlBar*>(arr[i])->IsVisible())
            return false;
    }
    return true;
}

bool CExtControlBar::IsLastInRow(bool bResizableOnly) const
{
    if (bResizableOnly)
    {
        // Among resizable bars the answer is decided by the last visible one. If none is visible
        // the answer is true.
        std::vector<CExtControlBar*> arrBars;
        GetRowExtBars(arrBars, true);
        // Hidden bars hold their places but do not count as the last one.
        for (auto it = arrBars.rbegin(); it != arrBars.rend(); ++it)
        {
            if (!(*it)->IsVisible())
                continue;
            return *it == this;
        }
        return true;
    }
    std::vector<CControlBar*> arrBars;
    GetRowBars(arrBars);
    // The general case looks at visible bars of every class, so a fixed-size bar at the end makes
    // this one not the last.
    return arrBars.empty() || arrBars.back() == this;
}

bool CExtControlBar::IsSingleInRow() const
{
    // Hidden bars that hold a place in the row do not count here.
    std::vector<CControlBar*> arrBars;
    GetRowBars(arrBars);
    return arrBars.size() == 1;
}

// Tells whether a drag at the trailing edge could move anything. A bar above its minimum can
// shrink. One at its minimum can only grow, and that takes length from the next visible resizable
// bar, so the drag is refused when that bar is at its minimum too or does not exist.
bool CExtControlBar::CanResizeTrailing() const
{
    if (!IsMinimizedOnRow())
        return true;
    std::vector<CExtControlBar*> arrBars;
    int nOwn = -1;
    GetRowExtBars(arrBars, true, &nOwn);
    if (nOwn < 0)
        return true;
    for (int i = nOwn + 1; i < static_cast<int>(arrBars.size()); ++i)
    {
        if (!arrBars[i]->IsVisible())
            continue;
        // Only the nearest visible bar decides, because BarResizeEnd exchanges length with one
        // neighbour and does not pass the drag on along the row.
        return !arrBars[i]->IsMinimizedOnRow();
    }
    return false;
}

// The same rule for the leading edge: a bar at its minimum needs a visible resizable bar before it
// that has length to give.
bool CExtControlBar::CanResizeLeading() const
{
    if (!IsMinimizedOnRow())
        return true;
    std::vector<CExtControlBar*> arrBars;
    int nOwn = -1;
    GetRowExtBars(arrBars, true, &nOwn);
    if (nOwn < 0)
        return true;
    for (int i = nOwn - 1; i >= 0; --i)
    {
        if (!arrBars[i]->IsVisible())
            continue;
        return !arrBars[i]->IsMinimizedOnRow();
    }
    return false;
}

// Shrinks the other visible resizable bars to their minimum and adds what they gave up to this
// one. With others at 150 and 90 and minimums of 60, this bar gains 90 + 30 = 120. The sum of the
// row does not change.
void CExtControlBar::ExpandOnRow()
{
    if (IsFloating() || IsSingleInRow())
        return;
    std::vector<CExtControlBar*> arrBars;
    GetRowExtBars(arrBars, true);
    int nVisible = 0;
    for (CExtControlBar* pBar : arrBars)
        if (pBar->IsVisible())
            ++nVisible;
    // With fewer than two visible resizable bars there is no length to collect, and the layout is
    // not run.
    if (nVisible < 2)
        return;
    const bool bHorz = IsDockedHorizontally();
    int nGained = 0;
    for (CExtControlBar* pBar : arrBars)
    {
        if (pBar == this || !pBar->IsVisible())
            continue;
        LONG& nLen = LengthOf(pBar, bHorz);
        const int nMin = MinLengthOf(pBar, bHorz);
        if (nLen > nMin)
        {
            nGained += nLen - nMin;
            nLen = nMin;
        }
    }
    LengthOf(this, bHorz) += nGained;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

// Run for a docked bar that is still hidden: the visible bars give up the length it will need, so
// its stored length already fits when the row is laid out with it. A bar that is already visible
// must not come here, as the row would pay for it twice.
void CExtControlBar::MakeRoomOnRow()
{
    if ((GetStyle() & WS_VISIBLE) != 0 || !IsDocked() || m_pDockBar == nullptr)
        return;
    const bool bHorz = IsDockedHorizontally();
    std::vector<CExtControlBar*> arrBars;
    GetRowExtBars(arrBars, true);
    std::vector<CExtControlBar*> arrGivers;
    for (CExtControlBar* pBar : arrBars)
        if (pBar != this && pBar->IsVisible() && !pBar->IsFixedSize() && !pBar->IsFixedSizeForLayout())
            arrGivers.push_back(pBar);
    // A stored length of zero is replaced by the minimum; otherwise nothing would be taken from
    // the others.
    int L = LengthOf(this, bHorz);
    if (L == 0)
        L = MinLengthOf(this, bHorz);
    // The bar adopts the thickness of the first giver so that the row does not grow or shrink
    // across when it appears.
    if (!arrGivers.empty() && ThicknessOf(arrGivers.front(), bHorz) > 0)
        ThicknessOf(this, bHorz) = ThicknessOf(arrGivers.front(), bHorz);
    // Each round takes one pixel from each giver. For L = 5 and givers of 100 (minimum 98) and 80
    // (minimum 50) the outcome is 98 and 77. If all givers reach their minimum first, the shortage
    // is left to the row layout.
    while (L > 0 && !arrGivers.empty())
    {
        for (auto it = arrGivers.begin(); it != arrGivers.end() && L > 0;)
        {
            LONG& nLen = LengthOf(*it, bHorz);
            if (nLen > MinLengthOf(*it, bHorz))
            {
                --nLen;
                --L;
                ++it;
            }
            else
                it = arrGivers.erase(it);
        }
    }
}

// ---------------------------------------------------------------------------
// Length given back and taken back when a bar is hidden and shown

void CExtControlBar::OnVisibilityChangedInRow()
{
    // The reclaim length is cleared first and put back only where it still applies. A bar that
    // leaves through the next test loses it unless it is auto-hidden, so it cannot claim length
    // later from a row it no longer belongs to.
    const int nSaved = m_nReclaimLength;
    m_nReclaimLength = 0;
    if (m_pDockSite == nullptr || m_pDockBar == nullptr || m_bAutoHidden || IsFixedSize() || IsFixedSizeForLayout() ||
        GetDraggedBar() != nullptr || IsFramePrintPreview() || m_bIgnoreSize || g_pBarBeingFloated != nullptr)
    {
        // A pinned bar keeps the length it left its row with until it is
        // pinned back.
        if (m_bAutoHidden)
            m_nReclaimLength = nSaved;
        return;
    }
    m_nReclaimLength = nSaved;
    // While this flag is set, another call for the same bar leaves at the test above, so the
    // layouts started below cannot run this method a second time inside itself.
    m_bIgnoreSize = true;
    // Done before the container and the frame are dealt with: the lengths must be exchanged while
    // the row still has the sizes from before the change.
    ReclaimRowLength();
    // Shown or hidden, a pending show or hide counted as done.
    const bool bShowing = IsVisible() != FALSE;
    if (CExtDynControlBar* pContainer = GetDynContainer())
    {
        // A container shows with its first visible bar and hides with its
        // last one, a pending show or hide counted as done (a bar pinned or
        // pinned back shows or hides with the next layout): the container's
        // own pending show or hide is then laid out with the row, where it
        // keeps and takes back its length as a bar does (hidden by its own
        // layout as the row was shared out, it left with half its length
        // and came back with half of that).
        CFrameWnd* pDockingFrame = GetDockingFrame();
        const bool bContainerVisible = pContainer->IsVisible() != FALSE;
        bool bChanged = false;
        if (pDockingFrame != nullptr && bShowing && !bContainerVisible)
        {
            // The last argument delays the change: the container is shown by the next layout of
            // the docking frame, not at once.
            pDockingFrame->ShowControlBar(pContainer, TRUE, TRUE);
            bChanged = true;
        }
        else if (pDockingFrame != nullptr && !bShowing && bContainerVisible && pContainer->m_pWndDockBar != nullptr &&
                 pContainer->m_pWndDockBar->GetDockedVisibleCount() == 0)
        {
            pDockingFrame->ShowControlBar(pContainer, FALSE, TRUE);
            bChanged = true;
        }
        // The container is itself a bar in a row, so the same steps run for it there; with nested
        // containers the change climbs outward one level per call.
        if (bChanged)
            pContainer->OnVisibilityChangedInRow();
    }
    if (!bShowing && IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
    {
        // A hidden container hides the containers nested in it.
        CExtDockDynBar* pNested = static_cast<CExtDynControlBar*>(this)->m_pWndDockBar;
        // The nested containers are collected into a list of their own first, and each is hidden
        // with a delay, so no window changes state during the walk.
        std::vector<CControlBar*> arrBars;
        if (pNested != nullptr && pNested->GetSafeHwnd() != nullptr)
            pNested->CollectDockedBars(arrBars);
        for (CControlBar* pBar : arrBars)
            if (pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
                pBar->DelayShow(FALSE);
    }
    // Only a floating mini frame is laid out at once. In any other frame the changed lengths wait
    // for its next layout.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame->RecalcLayout();
    // Cleared last, after the mini frame's layout, so a call for this bar coming out of that
    // layout still finds the flag set.
    m_bIgnoreSize = false;
}

void CExtControlBar::MarkContainerLayoutDue()
{
    // The other bars of the container share its area anew at its next layout.
    CExtDynControlBar* pContainer = GetDynContainer();
    if (pContainer != nullptr && pContainer->m_pWndDockBar != nullptr)
        pContainer->m_pWndDockBar->m_bLayoutDue = true;
}

// Works in two directions. For a bar that is hidden or being pinned it notes the length to come
// back with; for a visible one it takes that many pixels from its neighbours, so the bar's own
// stored length fits in the row again.
void CExtControlBar::ReclaimRowLength()
{
    // A container nested in another keeps no length of its own: the
    // enclosing container lays its rows out. A container in a row of the
    // frame's dock bars (a tab group pinned and pinned back, say) is hidden
    // and shown as a whole there, and comes back at the length it left with,
    // as a bar does.
    if (m_pDockSite == nullptr || m_pDockBar == nullptr || m_bAutoHidden || IsFixedSize() || IsFloating() ||
        (IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar))))
        return;
    if (GetDockBarId() == AFX_IDW_DOCKBAR_FLOAT)
        return;
    const bool bHorz = IsDockedHorizontally();
    // A bar whose show is delayed counts as shown: the row lays it out at
    // its next layout, and it takes its length back before that layout
    // shares the row (else the row shrank every bar, this one too, to make
    // room for it, and it came back shorter).
    if (m_bPinning || !IsVisible())
    {
        // In a squeezed row the length from before the squeeze is the one to remember: with 200
        // noted and 120 current, the bar reclaims 200. Without a noted length the current one is
        // used.
        m_nReclaimLength = m_nRowLengthKept > 0 ? m_nRowLengthKept : LengthOf(this, bHorz);
        m_nRowLengthKept = 0;
        return;
    }
    if (m_nReclaimLength == 0)
        return;
    int L = m_nReclaimLength;
    // Used up at once, so a second call for the same showing takes nothing more from the
    // neighbours.
    m_nReclaimLength = 0;
    std::vector<CExtControlBar*> arrBars;
    GetRowExtBars(arrBars, true);
    // With no other resizable bar in the row there is nobody to take length from, and the row
    // layout gives this bar its length.
    if (arrBars.size() <= 1)
        return;
    std::vector<CExtControlBar*> arrGivers;
    // Only bars above their minimum become givers, which is what allows the loop below to take a
    // pixel before it tests the limit.
    for (CExtControlBar* pBar : arrBars)
        if (pBar != this && pBar->IsVisible() && LengthOf(pBar, bHorz) > MinLengthOf(pBar, bHorz))
            arrGivers.push_back(pBar);
    // One pixel per giver and round, and a giver leaves the list on reaching its minimum. For L =
    // 4 and givers of 101 (minimum 100) and 90 (minimum 50) the outcome is 100 and 87.
    while (L > 0 && !arrGivers.empty())
    {
        for (auto it = arrGivers.begin(); it != arrGivers.end() && L > 0;)
        {
            LONG& nLen = LengthOf(*it, bHorz);
            --nLen;
            --L;
            if (nLen <= MinLengthOf(*it, bHorz))
                it = arrGivers.erase(it);
            else
                ++it;
        }
    }
}

// ---------------------------------------------------------------------------
// Resizing loops

void CExtControlBar::RunResizeLoop(bool bRowResizing)
{
    // The handle is copied because a message dispatched in the loop may destroy the window and the
    // bar with it. IsRunning tests the copy first and reads the members only if the window still
    // exists.
    const HWND hWnd = m_hWnd;
    const auto IsRunning = [this, hWnd, bRowResizing]() {
        return ::IsWindow(hWnd) && (bRowResizing ? m_bRowResizing : m_bBarResizing);
    };
    const auto End = [this, bRowResizing](bool bCancel) {
        if (bRowResizing)
            RowResizeEnd(bCancel);
        else
            BarResizeEnd(bCancel);
    };
    CWinThread* pThread = AfxGetThread();
    while (IsRunning())
    {
        MSG msg;
        // The message is looked at without being removed, so one that cancels the resizing stays
        // in the queue and gets its normal handling afterwards.
        while (IsRunning() && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // The program is asked to end: the resizing ends as a cancel
                // and the quit request goes on with its own exit code.
                ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
                End(true);
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            // The break leaves only the inner loop; End has cleared the running flag, so the test
            // after it leaves the outer one.
            if (IsRowCancelMessage(msg.message, bRowResizing))
            {
                End(true);
                break;
            }
            // The steps and a normal end happen inside dispatched messages; the loop itself calls
            // End only to cancel. This is why IsRunning is tested again before each message.
            const BOOL bPumped = pThread != nullptr ? pThread->PumpMessage() : AfxPumpMessage();
            // The pump returns false when it took WM_QUIT itself. Its exit code is read from the
            // thread's current message and posted again, so that the enclosing message loop ends
            // with it too.
            if (!bPumped)
            {
                const int nExitCode = static_cast<int>(AfxGetThreadState()->m_msgCur.wParam);
                if (IsRunning())
                    End(true);
                ::PostQuitMessage(nExitCode);
                return;
            }
        }
        if (!IsRunning())
            break;
        // Idle work runs only with an empty queue, and OnIdle is called with a rising count until
        // it reports that it has nothing more to do.
        if (g_bEnableOnIdleCalls && pThread != nullptr && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            for (LONG nCount = 0; pThread->OnIdle(nCount); ++nCount)
            {}
        }
        // The queue is empty: wait for the next message (input already in
        // the queue counts even when it has been looked at).
        ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// The order matters because the default tracker is drawn by inverting pixels. It has to be
// inverted again at the old m_nTrackPos before the position changes, or the old mark would stay on
// the screen. The layout phase is reported in between, while no tracker is visible.
void CExtControlBar::MoveResizeTracker(bool bRowResizing, int nPos)
{
    if (bRowResizing)
        DrawRowResizeTracker(true);
    else
        DrawBarResizeTracker(true);
    m_nTrackPos = nPos;
    OnLayoutPhase(this, bRowResizing ? 2 : 3, false, false);
    if (bRowResizing)
        DrawRowResizeTracker(false);
    else
        DrawBarResizeTracker(false);
}

// Returns true only when a tracker was in use and has been erased, which tells the caller that the
// new size is still to be applied. It returns false when nothing was being resized, and for live
// resizing, where each step has already applied its size.
bool CExtControlBar::StopResizeTracking(bool bRowResizing)
{
    if (!(bRowResizing ? m_bRowResizing : m_bBarResizing))
        return false;
    // The flag goes down before the capture is released. ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and a second end started from there must find the resizing already over.
    if (bRowResizing)
        m_bRowResizing = false;
    else
        m_bBarResizing = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bRowResizing ? IsRowResizingLive() : IsBarResizingLive())
        return false;
    if (bRowResizing)
        DrawRowResizeTracker(true);
    else
        DrawBarResizeTracker(true);
    return true;
}

void CExtControlBar::RowResizeTrack()
{
    // Starts as good as unlimited, so limits from an earlier resizing in another dock bar do not
    // carry over.
    g_rcRowResizeLimit = CRect(-32767, -32767, 32767, 32767);
    CWnd::CancelToolTips();
    ToolBars().CancelAllBarsTracking();
    CExtPopupMenuWnd::CancelMenuTracking();
    CFrameWnd* pFrame = GetParentFrame();
    const UINT nDockID = m_pDockBar != nullptr ? static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) : 0;
    // The limits are computed only in the frame's own four dock bars; in a floating frame or a
    // container the unlimited rectangle stays.
    if (pFrame != nullptr && pFrame == m_pDockSite && nDockID >= AFX_IDW_DOCKBAR_TOP &&
        nDockID <= AFX_IDW_DOCKBAR_BOTTOM)
    {
        // The cursor stays between the frame's edge and the far edge of the
        // area left for the view.
        CRect rcCentral;
        // With reposQuery no window is moved: the call only reports the rectangle that the bars
        // leave over.
        pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rcCentral, nullptr, TRUE);
        pFrame->ClientToScreen(&rcCentral);
        CRect rcLimit;
        GetClientRect(&rcLimit);
        ClientToScreen(&rcLimit);
        // One side of the bar's own rectangle is moved to the far edge of the central area. A bar
        // docked at the top at y 100 to 200, with a central area from 200 to 700, lets the cursor
        // go from 100 to 700.
        switch (nDockID)
        {
        case AFX_IDW_DOCKBAR_TOP:
            rcLimit.bottom = rcCentral.bottom;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            rcLimit.right = rcCentral.right;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            rcLimit.left = rcCentral.left;
            break;
        default:
            rcLimit.top = rcCentral.top;
            break;
        }
        g_rcRowResizeLimit = rcLimit;
    }
    ToolBars().EndTrackingMode(pFrame);
    // Checked after other tracking has been cancelled and before any state is set, so a refusal
    // needs no clean-up.
    if (!IsRowResizingEnabled(this))
        return;
    OnLayoutPhase(this, 2, true, false);
    // Must be set before the loop starts, as RunResizeLoop runs only while it is true.
    m_bRowResizing = true;
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    // For a row m_nTrackDelta holds the new thickness itself, not a difference. Starting from the
    // current one means that a release without movement changes nothing.
    m_nTrackDelta = GetRowThickness();
    if (!IsRowResizingLive())
    {
        POINT pt;
        ::GetCursorPos(&pt);
        m_nTrackPos = IsDockedHorizontally() ? pt.y : pt.x;
        DrawRowResizeTracker(false);
    }
    const HWND hWnd = m_hWnd;
    RunResizeLoop(true);
    // The bar may have been destroyed during the loop, so no member is touched until the handle
    // proves valid.
    if (::IsWindow(hWnd))
        OnLayoutPhase(this, 2, false, true);
}

void CExtControlBar::RowResizeStep()
{
    if (!m_bRowResizing || m_pDockSite == nullptr)
        return;
    CRect rcSite;
    m_pDockSite->GetClientRect(&rcSite);
    // In a site no larger than the bar's minimum the limits below would leave no usable range, so
    // the step does nothing.
    if (rcSite.Width() <= GetMinWidth() || rcSite.Height() <= GetMinHeight())
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    pt.x = AfxMax(g_rcRowResizeLimit.left, AfxMin(pt.x, g_rcRowResizeLimit.right));
    pt.y = AfxMax(g_rcRowResizeLimit.top, AfxMin(pt.y, g_rcRowResizeLimit.bottom));
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const bool bHorz = IsDockedHorizontally();
    const int nThickness = GetRowThickness();
    const UINT nDockID = static_cast<UINT>(m_pDockBar->GetDlgCtrlID());
    int nNew;
    if (bHorz)
    {
        // The splitter lies at the edge facing the view: the bottom edge for a bar docked at the
        // top, the top edge otherwise. For a bottom bar 100 thick with a splitter of 4 and the
        // cursor 30 above its edge, y is -30 and the new thickness is 2 + 100 + 30 = 132.
        const int y = pt.y - rcWnd.top;
        const int nHalf = m_rcRowSplitter.Height() / 2;
        nNew = nDockID == AFX_IDW_DOCKBAR_TOP ? nHalf + y : nHalf + nThickness - y;
        nNew = AfxMax(nNew, GetMinHeight());
        // The upper limit leaves one minimum height of the site free, so the bar cannot cover it
        // entirely.
        nNew = AfxMin(nNew, rcSite.Height() - GetMinHeight());
    }
    else
    {
        // The same calculation across a vertical row: the splitter is at the right edge for a bar
        // docked at the left and at the left edge otherwise.
        const int x = pt.x - rcWnd.left;
        const int nHalf = m_rcRowSplitter.Width() / 2;
        nNew = nDockID == AFX_IDW_DOCKBAR_LEFT ? nHalf + x : nHalf + nThickness - x;
        nNew = AfxMax(nNew, GetMinWidth());
        nNew = AfxMin(nNew, rcSite.Width() - GetMinWidth());
    }
    const int nPos = bHorz ? pt.y : pt.x;
    // Nothing more when neither the tracked thickness nor the tracker moved.
    if (nNew == m_nTrackDelta && nPos == m_nTrackPos)
        return;
    m_nTrackDelta = nNew;
    if (IsRowResizingLive())
    {
        // Live resizing gives the thickness to every resizable bar of the row, hidden ones
        // included, so that a bar shown later matches the others.
        std::vector<CExtControlBar*> arrBars;
        GetRowExtBars(arrBars, true);
        for (CExtControlBar* pBar : arrBars)
            ThicknessOf(pBar, bHorz) = nNew;
        m_pDockSite->RecalcLayout();
        if (CExtDockBar* pDockBar = GetExtDockBar())
            pDockBar->OnDynamicLayoutUpdate();
        OnLayoutPhase(this, 2, false, false);
        return;
    }
    // Without live resizing only the tracker moves; the thickness waits in m_nTrackDelta until
    // RowResizeEnd applies it.
    MoveResizeTracker(true, nPos);
}

void CExtControlBar::RowResizeEnd(bool bCancel)
{
    if (!StopResizeTracking(true))
        return;
    const bool bHorz = IsDockedHorizontally();
    // After a cancel, or with the thickness unchanged, the stored sizes are left alone and only
    // the redraw below takes place.
    if (!bCancel && m_nTrackDelta != GetRowThickness() && m_pDockBar != nullptr)
    {
        std::vector<CExtControlBar*> arrBars;
        GetRowExtBars(arrBars, true);
        const int nOld = arrBars.empty() ? GetRowThickness() : ThicknessOf(arrBars.front(), bHorz);
        for (CExtControlBar* pBar : arrBars)
            ThicknessOf(pBar, bHorz) = m_nTrackDelta;
        // The neighbouring row towards the frame's centre gives or takes the
        // difference, so the splitter between the two rows moves.
        const UINT nDockID = static_cast<UINT>(m_pDockBar->GetDlgCtrlID());
        const bool bNext = nDockID == AFX_IDW_DOCKBAR_TOP || nDockID == AFX_IDW_DOCKBAR_LEFT;
        std::vector<CControlBar*> arrAdjacent;
        GetAdjacentRowBars(bNext, arrAdjacent);
        // What the row gains the neighbour loses: from 100 to 130 gives c = -30, and an adjacent
        // row 80 thick becomes 50. CalcDockedSize raises it again if that is under its minimum.
        const int c = nOld - m_nTrackDelta;
        for (CControlBar* pBar : arrAdjacent)
            if (CExtControlBar* pExt = ResizableExt(pBar))
                ThicknessOf(pExt, bHorz) += c;
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout();
    }
    if (m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr)
        m_pDockBar->RedrawWindow(nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW |
                                     RDW_NOFRAME);
}

void CExtControlBar::BarResizeTrack()
{
    CWnd::CancelToolTips();
    ToolBars().CancelAllBarsTracking();
    CExtPopupMenuWnd::CancelMenuTracking();
    ToolBars().EndTrackingMode(GetParentFrame());
    if (!IsBarResizingEnabled(this))
        return;
    OnLayoutPhase(this, 3, true, false);
    m_bBarResizing = true;
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    if (!IsBarResizingLive())
    {
        POINT pt;
        ::GetCursorPos(&pt);
        m_nTrackPos = IsDockedHorizontally() ? pt.x : pt.y;
        // For a bar m_nTrackDelta is a difference, unlike in RowResizeTrack. Zero means not moved,
        // and BarResizeEnd then does nothing.
        m_nTrackDelta = 0;
        DrawBarResizeTracker(false);
    }
    const HWND hWnd = m_hWnd;
    RunResizeLoop(false);
    if (::IsWindow(hWnd))
        OnLayoutPhase(this, 3, false, true);
}

void CExtControlBar::BarResizeStep()
{
    if (!m_bBarResizing || m_pDockBar == nullptr)
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const bool bHorz = IsDockedHorizontally();
    // The cursor's distance from the bar's leading edge, measured along the row; it is negative
    // when the cursor is in front of the bar.
    const int nCoord = bHorz ? pt.x - rcWnd.left : pt.y - rcWnd.top;
    const int nLength = LengthOf(this, bHorz);
    const CRect& rcSplitter = m_bResizeAtLeadingEdge ? m_rcLeadingSplitter : m_rcTrailingSplitter;
    const int nHalf = (bHorz ? rcSplitter.Width() : rcSplitter.Height()) / 2;
    // Example with a splitter of 4 and a bar 120 long: at the trailing edge a cursor 150 from the
    // start gives 2 + 150 = 152. At the leading edge a cursor 30 in front of the bar gives 2 + 120
    // + 30 = 152.
    int nNew = m_bResizeAtLeadingEdge ? nHalf + nLength - nCoord : nHalf + nCoord;
    nNew = AfxMax(nNew, MinLengthOf(this, bHorz));
    // Positive when the bar gets shorter and negative when it grows: from 120 to 152 it is -32.
    // BarResizeEnd relies on this sign.
    const int nDelta = nLength - nNew;
    if (IsBarResizingLive())
    {
        if (nNew == nLength)
            return;
        m_nTrackDelta = nDelta;
        // Only this bar's length is set in live resizing; the layout of the site then shares the
        // rest of the row among its neighbours.
        LengthOf(this, bHorz) = nNew;
        if (m_pDockSite != nullptr)
            m_pDockSite->RecalcLayout();
        OnLayoutPhase(this, 3, false, false);
        if (CExtDockBar* pDockBar = GetExtDockBar())
            pDockBar->OnDynamicLayoutUpdate();
        return;
    }
    // The limits: the neighbours keep their minimum lengths.
    CRect rcDock;
    m_pDockBar->GetWindowRect(&rcDock);
    std::vector<CControlBar*> arrRow;
    GetRowBars(arrRow);
    // The room a bar in the row must keep: its minimum if it can be resized, else its present
    // extent.
    const auto ExtentOrMin = [bHorz](CControlBar* pBar) {
        if (CExtControlBar* pExt = ResizableExt(pBar))
            return MinLengthOf(pExt, bHorz);
        return WindowExtent(pBar, bHorz);
    };
    int nLower, nUpper;
    const int nBarStart = bHorz ? rcWnd.left : rcWnd.top;
    const int nBarEnd = bHorz ? rcWnd.right : rcWnd.bottom;
    const int nMin = MinLengthOf(this, bHorz);
    if (m_bResizeAtLeadingEdge)
    {
        int nSum = 0;
        for (CControlBar* pBar : arrRow)
        {
            nSum += ExtentOrMin(pBar);
            if (pBar == this)
                break;
        }
        nLower = (bHorz ? rcDock.left : rcDock.top) + nSum;
        nUpper = nBarEnd - nMin;
    }
    else
    {
        int nSum = 0;
        bool bAfter = false;
        for (CControlBar* pBar : arrRow)
        {
            if (bAfter)
                nSum += ExtentOrMin(pBar);
            if (pBar == this)
                bAfter = true;
        }
        // The tracker may go from the bar's minimum length to the point where the bars after it
        // still have room. With the bar starting at 100, a minimum of 50, the dock bar ending at
        // 600 and followers that need 60 and 90, the range is 150 to 450.
        nLower = nBarStart + nMin;
        nUpper = (bHorz ? rcDock.right : rcDock.bottom) - nSum;
    }
    const int nCursor = bHorz ? pt.x : pt.y;
    const int nPos = AfxMax(nLower, AfxMin(nCursor, nUpper));
    if (nDelta == m_nTrackDelta && nPos == m_nTrackPos)
        return;
    // The limits hold back only the tracker's position. The difference follows the cursor, and
    // BarResizeEnd cuts it down to what the neighbour can give.
    m_nTrackDelta = nDelta;
    MoveResizeTracker(false, nPos);
}

void CExtControlBar::BarResizeEnd(bool bCancel)
{
    if (!StopResizeTracking(false))
        return;
    // The tracker is already erased at this point, so a cancel needs nothing more.
    if (bCancel || m_nTrackDelta == 0 || m_pDockBar == nullptr)
        return;
    const bool bHorz = IsDockedHorizontally();
    std::vector<CExtControlBar*> arrBars;
    GetRowExtBars(arrBars, true);
    // Reversing the list makes the neighbour on the dragged side the element after this bar for
    // both edges, so one piece of code serves both.
    if (m_bResizeAtLeadingEdge)
        std::reverse(arrBars.begin(), arrBars.end());
    // The user sized the row: the lengths it had before a squeeze are gone.
    for (CExtControlBar* pBar : arrBars)
        pBar->m_nRowLengthKept = 0;
    const auto itOwn = std::find(arrBars.begin(), arrBars.end(), this);
    LONG& nOwnLength = LengthOf(this, bHorz);
    if (itOwn != arrBars.end() && itOwn + 1 != arrBars.end())
    {
        CExtControlBar* pNeighbour = *(itOwn + 1);
        LONG& nLength = LengthOf(pNeighbour, bHorz);
        const int nMin = MinLengthOf(pNeighbour, bHorz);
        // Example: this bar is 200 long, the difference is -50, and the neighbour is 80 long with
        // a minimum of 60. The neighbour would fall to 30, so this bar first loses the missing 30
        // (170) and then gains 50, ending at 220, while the neighbour stops at 60. The sum stays
        // 280.
        nLength += m_nTrackDelta;
        if (nLength < nMin)
        {
            // The neighbour gives only what it has above its minimum.
            nOwnLength += nLength - nMin;
            nLength = nMin;
        }
    }
    nOwnLength -= m_nTrackDelta;
    nOwnLength = AfxMax(static_cast<int>(nOwnLength), MinLengthOf(this, bHorz));
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

// ---------------------------------------------------------------------------
// Trackers

void CExtControlBar::DrawTrackedArea(const RECT& rcScreen, bool bErase)
{
    CFrameWnd* pFrame = GetParentFrame();
    // A floating mini frame is replaced by its parent frame, so the tracker is painted on the
    // larger window and can reach beyond the mini frame.
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || ::IsRectEmpty(&rcScreen))
        return;
    // A window DC covers the non-client area as well. Without DCX_CLIPCHILDREN the drawing goes
    // over the child bars, and DCX_LOCKWINDOWUPDATE allows it even while window updates are
    // locked.
    HDC hDC = ::GetDCEx(pFrame->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    // Mirroring is switched off for the drawing, as the rectangle is computed from screen
    // coordinates running left to right. The old layout is put back before the DC is released.
    const DWORD dwLayout = ::GetLayout(hDC);
    ::SetLayout(hDC, 0);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    CRect rc(rcScreen);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is
    // shifted by the frame's position.
    rc.OffsetRect(-rcFrame.left, -rcFrame.top);
    TrackedAreaPaintData data(this, hDC, TrackedAreaPaintData::AREA_SPLITTER, rc, bErase);
    // The frame is offered the painting first. SendMessage returns only after it has been handled,
    // so passing the address of a local object is valid.
    pFrame->SendMessage(g_nMsgDrawTrackedArea, reinterpret_cast<WPARAM>(&data), 0);
    // PATINVERT drawn twice over the same rectangle restores the pixels, so the default painting
    // is the same for drawing and erasing and does not look at bErase.
    if (!data.m_bHandled)
    {
        HGDIOBJ hOld = ::SelectObject(hDC, HalftoneBrush());
        ::PatBlt(hDC, rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
        ::SelectObject(hDC, hOld);
    }
    ::SetLayout(hDC, dwLayout);
    ::ReleaseDC(pFrame->m_hWnd, hDC);
}

// The row tracker runs along the whole dock bar, because the thickness changes for the entire row.
// Across, it is centred on m_nTrackPos: with a splitter 4 high and a position of 300 it covers 298
// to 302.
void CExtControlBar::DrawRowResizeTracker(bool bErase)
{
    if (m_pDockBar == nullptr || m_pDockBar->GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    m_pDockBar->GetWindowRect(&rc);
    if (rc.IsRectEmpty())
        return;
    if (IsDockedHorizontally())
    {
        const int nHalf = m_rcRowSplitter.Height() / 2;
        rc.top = m_nTrackPos - nHalf;
        rc.bottom = m_nTrackPos + nHalf;
    }
    else
    {
        const int nHalf = m_rcRowSplitter.Width() / 2;
        rc.left = m_nTrackPos - nHalf;
        rc.right = m_nTrackPos + nHalf;
    }
    DrawTrackedArea(rc, bErase);
}

// The bar tracker is only as long as this bar is thick and lies across the row at m_nTrackPos. Its
// width comes from the splitter of the dragged edge, so m_bResizeAtLeadingEdge must not change
// during a drag.
void CExtControlBar::DrawBarResizeTracker(bool bErase)
{
    if (m_hWnd == nullptr)
        return;
    CRect rc;
    GetWindowRect(&rc);
    const CRect& rcSplitter = m_bResizeAtLeadingEdge ? m_rcLeadingSplitter : m_rcTrailingSplitter;
    if (IsDockedHorizontally())
    {
        const int nHalf = rcSplitter.Width() / 2;
        rc.left = m_nTrackPos - nHalf;
        rc.right = m_nTrackPos + nHalf;
    }
    else
    {
        const int nHalf = rcSplitter.Height() / 2;
        rc.top = m_nTrackPos - nHalf;
        rc.bottom = m_nTrackPos + nHalf;
    }
    DrawTrackedArea(rc, bErase);
}

// ---------------------------------------------------------------------------
// The non-client mouse of the splitters

void CExtControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    FocusOwnerWindow();
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
    {
        if (ToolBars().IsCustomizeMode(pSite))
            ToolBars().CancelCustomizeModePopups(pSite);
    }
    // Fixed-size and floating bars take no part in splitter dragging or in the button handling
    // below.
    if (IsFixedSize() || IsFloating())
        return;
    // A press on the HTLEFT or HTBOTTOM areas, or on a bar at its minimum length, does not move
    // the focus.
    if (nHitTest != HTLEFT && nHitTest != HTBOTTOM && !IsMinimizedOnRow())
    {
        CExtBarNcAreaButton* pButton = nullptr;
        NcButtonsHitTest(point, &pButton);
        // The bar takes the focus only if neither it nor one of its children has it; otherwise a
        // press on the caption would take it away from the control the user is working in.
        if (pButton == nullptr && IsFocusChangeAllowed(this, m_hWnd) && ::GetFocus() != m_hWnd &&
            !::IsChild(m_hWnd, ::GetFocus()))
            SetFocus();
    }
    CRect rcWnd, rcClient;
    GetWindowRect(&rcWnd);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A window rectangle equal to the client area means there is no non-client part, so there is
    // no splitter or button to hit.
    if (rcWnd == rcClient)
        return;
    // The message brings screen coordinates, while the splitter rectangles are compared relative
    // to the window's top left corner.
    const CPoint ptWnd = point - rcWnd.TopLeft();
    // The splitters are tested in a set order, so where two of them overlap the row splitter wins.
    // RowResizeTrack returns only when the drag is over, and the bar may be gone by then, so
    // nothing may follow it but the return.
    if (GetRowSplitterRect().PtInRect(ptWnd))
    {
        RowResizeTrack();
        return;
    }
    if (GetTrailingSplitterRect().PtInRect(ptWnd))
    {
        // The edge has to be chosen before BarResizeTrack starts, as the steps, the tracker and
        // BarResizeEnd all read it.
        m_bResizeAtLeadingEdge = false;
        if (CanResizeTrailing())
            BarResizeTrack();
        return;
    }
    if (GetLeadingSplitterRect().PtInRect(ptWnd))
    {
        m_bResizeAtLeadingEdge = true;
        if (CanResizeLeading())
            BarResizeTrack();
        return;
    }
    // A press on a caption button: the bar keeps the mouse until the release
    // (the click is the release over the button).
    const bool bHoverBefore = m_bNcHover;
    CExtBarNcAreaButton* pButton = nullptr;
    NcButtonsHitTest(point, &pButton);
    if (pButton == nullptr)
    {
        m_bNcHover = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    else
    {
        m_bNcHover = true;
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    }
    // The non-client area is repainted when the hover state changed or a button was pressed, and
    // the parent's as well.
    if (bHoverBefore != m_bNcHover || pButton != nullptr)
    {
        SendMessage(WM_NCPAINT);
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_NCPAINT);
    }
}

// ---------------------------------------------------------------------------
// Docking into a circle

bool CExtControlBar::DockControlBarIntoCircle(UINT nDockBarID, UINT nCircleNo, CFrameWnd* pFrameIn, bool bRecalcLayout)
{
    // The bar's own dock site is used when the caller names no frame.
    CFrameWnd* pFrame = pFrameIn != nullptr ? pFrameIn : m_pDockSite;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return false;
    // Tidying the circles comes before the lookup, so nCircleNo is matched against the circles as
    // they stand afterwards.
    if (bRecalcLayout)
        CExtDockBar::OptimizeCircles(pFrame);
    CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nDockBarID));
    if (pDockBar == nullptr)
        return false;
    // Circle 0 is the frame's own dock bar with the given id; any other number is searched from
    // it, and an unknown one makes the call fail before the bar has been moved.
    if (nCircleNo != 0)
        pDockBar = pDockBar->FindCircle(nCircleNo);
    if (pDockBar == nullptr)
        return false;
    pDockBar->DockControlBarAtEnd(this, true, true);
    // Without bRecalcLayout neither the tidying nor the layout runs, so a caller can dock several
    // bars in a row and lay the frame out once at the end.
    if (bRecalcLayout)
        pFrame->RecalcLayout();
    return true;
}
