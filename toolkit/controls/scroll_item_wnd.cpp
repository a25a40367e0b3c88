/*
 * Scrolls a window by items, by pixels or through a virtual range whose size is unknown, with a
 * mode for each direction. Scroll codes become offsets, which ScrollByOffset holds to the limits,
 * offers to a veto hook and then turns into a content move and new bar positions. UpdateScrollBars
 * works the other way, from sizes to bars, and can run once more inside itself when a bar appears
 * or goes. Painting takes the visible item range and walks its rows or columns cell by cell. The
 * base sizes and extents are zero or empty, so derived classes supply the real ones.
 */
#include "toolkit/controls/scroll_item_wnd.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CExtScrollItemWnd, CExtScrollWnd)

const char CExtScrollItemWnd::g_szClassName[] = "Talvex-ScrollItemWindow";

namespace {

// A position moved by a step and held to 0 .. nLimit.
int ClampItemPos(long long nPos, int nLimit)
{
    // A negative limit counts as 0, since std::clamp needs its low bound not to exceed the high
    // one. The wide type keeps a position plus a large offset from overflowing before it is held.
    return static_cast<int>(std::clamp<long long>(nPos, 0, std::max(nLimit, 0)));
}

// Picks a step in the unit of the mode. A direction without scrolling gets 0, so line and page
// codes do not move it.
int ScrollModeStep(int nMode, int nPixels, int nItems)
{
    switch (nMode)
    {
    case CExtScrollItemWnd::SCROLL_MODE_PIXELS:
        return nPixels;
    case CExtScrollItemWnd::SCROLL_MODE_ITEMS:
    case CExtScrollItemWnd::SCROLL_MODE_VIRTUAL:
        return nItems;
    default:
        return 0;
    }
}

// The pixel distance of a move of nItems items of nExtent pixels, held to the
// client extent: a longer move repaints everything anyway.
int ItemMoveInPixels(long long nItems, int nExtent, int nClientExtent)
{
    // A jump of 1000 items of 20 pixels in a client 300 high comes out as 300, not 20000; the wide
    // product cannot overflow on the way.
    const long long nLimit = std::max(nClientExtent, 0);
    return static_cast<int>(std::clamp<long long>(nItems * nExtent, -nLimit, nLimit));
}

} // namespace

// ---- SCROLL_STATE ----------------------------------------------------------------------

void CExtScrollItemWnd::SCROLL_STATE::Assign(int nHPos, int nHLimit, int nHPage, int nVPos, int nVLimit, int nVPage,
                                             bool bAtStartH, bool bAtEndH, bool bAtStartV, bool bAtEndV)
{
    hPos = nHPos;
    hLimit = nHLimit;
    hPage = nHPage;
    vPos = nVPos;
    vLimit = nVLimit;
    vPage = nVPage;
    atStartH = bAtStartH ? 1 : 0;
    atEndH = bAtEndH ? 1 : 0;
    atStartV = bAtStartV ? 1 : 0;
    atEndV = bAtEndV ? 1 : 0;
}

void CExtScrollItemWnd::SCROLL_STATE::CopyHorzPart(const SCROLL_STATE& other)
{
    hPos = other.hPos;
    hLimit = other.hLimit;
    hPage = other.hPage;
    atStartH = other.atStartH;
    atEndH = other.atEndH;
}

void CExtScrollItemWnd::SCROLL_STATE::CopyVertPart(const SCROLL_STATE& other)
{
    vPos = other.vPos;
    vLimit = other.vLimit;
    vPage = other.vPage;
    atStartV = other.atStartV;
    atEndV = other.atEndV;
}

void CExtScrollItemWnd::SCROLL_STATE::Copy(const SCROLL_STATE& other)
{
    CopyHorzPart(other);
    CopyVertPart(other);
}

void CExtScrollItemWnd::SCROLL_STATE::ResetHorzPart()
{
    hPos = hLimit = hPage = 0;
    atStartH = atEndH = 0;
}

void CExtScrollItemWnd::SCROLL_STATE::ResetVertPart()
{
    vPos = vLimit = vPage = 0;
    atStartV = atEndV = 0;
}

void CExtScrollItemWnd::SCROLL_STATE::Reset()
{
    ResetHorzPart();
    ResetVertPart();
}

// Compares positions, limits and pages. The four at-start and at-end flags are left out, so two
// states that differ in those alone count as equal; Compare can include them.
bool CExtScrollItemWnd::SCROLL_STATE::operator==(const SCROLL_STATE& other) const
{
    return hPos == other.hPos && hLimit == other.hLimit && hPage == other.hPage && vPos == other.vPos &&
           vLimit == other.vLimit && vPage == other.vPage;
}

// A field counts when its switch is true. With all switches false the result is true.
bool CExtScrollItemWnd::SCROLL_STATE::Compare(const SCROLL_STATE& other, bool bHPos, bool bVPos, bool bHLimit,
                                              bool bVLimit, bool bHPage, bool bVPage, bool bAtStartH, bool bAtStartV,
                                              bool bAtEndH, bool bAtEndV) const
{
    return (!bHPos || hPos == other.hPos) && (!bVPos || vPos == other.vPos) && (!bHLimit || hLimit == other.hLimit) &&
           (!bVLimit || vLimit == other.vLimit) && (!bHPage || hPage == other.hPage) &&
           (!bVPage || vPage == other.vPage) && (!bAtStartH || atStartH == other.atStartH) &&
           (!bAtStartV || atStartV == other.atStartV) && (!bAtEndH || atEndH == other.atEndH) &&
           (!bAtEndV || atEndV == other.atEndV);
}

// ---- the window ------------------------------------------------------------------------

CExtScrollItemWnd::CExtScrollItemWnd()
{
    RegisterScrollItemWndClass();
}

CExtScrollItemWnd::~CExtScrollItemWnd() = default;

// The lookup comes first, so repeated calls succeed without registering twice. This matters
// because the constructor, Create and PreCreateWindow each call it.
bool CExtScrollItemWnd::RegisterScrollItemWndClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInst, g_szClassName, &wc))
        return true;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    // The class itself has the platform's default procedure; messages reach WindowProc once the
    // framework has attached an object to the window.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = g_szClassName;
    return AfxRegisterClass(&wc) != FALSE;
}

int CExtScrollItemWnd::SetScrollModeH(int nMode, bool bRecalc)
{
    const int nOld = GetScrollModeH();
    if (nMode != nOld)
        ModifyItemWndStyle(static_cast<DWORD>(nMode) & SIWS_H_MODE_MASK, SIWS_H_MODE_MASK, bRecalc);
    return nOld;
}

int CExtScrollItemWnd::SetScrollModeV(int nMode, bool bRecalc)
{
    const int nOld = GetScrollModeV();
    // The vertical mode sits two bits above the horizontal one: mode 2 becomes 8 before the mask
    // is applied. Passing the mask as the bits to remove clears the old mode first.
    if (nMode != nOld)
        ModifyItemWndStyle((static_cast<DWORD>(nMode) << 2) & SIWS_V_MODE_MASK, SIWS_V_MODE_MASK, bRecalc);
    return nOld;
}

DWORD CExtScrollItemWnd::GetItemWndStyle() const
{
    return m_dwItemWndStyle;
}

// Bits are removed before others are added, so a bit named in both arguments ends up set.
// Replacing a field relies on this: 3 with 3 removed and 1 added gives 1. The result is the style
// before the change.
DWORD CExtScrollItemWnd::ModifyItemWndStyle(DWORD dwAdd, DWORD dwRemove, bool bRecalc)
{
    const DWORD dwOld = m_dwItemWndStyle;
    if (dwAdd == 0 && dwRemove == 0)
        return dwOld;
    m_dwItemWndStyle = dwAdd | (m_dwItemWndStyle & ~dwRemove);
    // Styles may be set before the window exists; the bars are then worked out by OnInitialUpdate.
    if (bRecalc && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        UpdateScrollBars();
        RefreshContent();
    }
    return dwOld;
}

DWORD CExtScrollItemWnd::GetItemWndStyleEx() const
{
    return m_dwItemWndStyleEx;
}

DWORD CExtScrollItemWnd::ModifyItemWndStyleEx(DWORD dwAdd, DWORD dwRemove, bool bRecalc)
{
    const DWORD dwOld = m_dwItemWndStyleEx;
    if (dwAdd == 0 && dwRemove == 0)
        return dwOld;
    m_dwItemWndStyleEx = dwAdd | (m_dwItemWndStyleEx & ~dwRemove);
    if (bRecalc && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        UpdateScrollBars();
        RefreshContent();
    }
    return dwOld;
}

bool CExtScrollItemWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwItemWndStyle,
                               DWORD dwWindowStyle, CCreateContext*)
{
    if (!RegisterScrollItemWndClass())
        return false;
    // The flag and the style are set before the window is made, because PreCreateWindow and
    // PreSubclassWindow run inside CWnd::Create and read the flag. It tells them to leave
    // OnInitialUpdate to this method, so that it runs once, on the finished window.
    m_nCreationFlags |= CREATE_BY_CREATE;
    m_dwItemWndStyle = dwItemWndStyle;
    if (!CWnd::Create(g_szClassName, "", dwWindowStyle, rc, pParentWnd, nDlgCtrlID))
        return false;
    // A refusal by an override throws and does not return false, so callers must be ready for both
    // kinds of failure.
    if (!OnInitialUpdate())
        AfxThrowMemoryException();
    return true;
}

// The shared last step of the three ways to get a window: Create, creation by other framework
// code, and attaching to an existing window. An override may return false to fail the step.
bool CExtScrollItemWnd::OnInitialUpdate()
{
    UpdateScrollBars();
    RefreshContent();
    return true;
}

BOOL CExtScrollItemWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterScrollItemWndClass())
        return FALSE;
    if (cs.lpszClass == nullptr)
        cs.lpszClass = g_szClassName;
    if (!CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    // Marks a window that is being created without Create, for instance through the framework's
    // own creation calls. WM_CREATE then does the initial update.
    m_bFrameworkCreate = (m_nCreationFlags & CREATE_BY_CREATE) == 0;
    return TRUE;
}

LRESULT CExtScrollItemWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CREATE || !m_bFrameworkCreate)
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    // The flag is dropped before the message goes on, so the initial update belongs to this one
    // WM_CREATE. A failed update returns -1, which ends the creation.
    m_bFrameworkCreate = false;
    const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
    if (lResult == 0 && !OnInitialUpdate())
        return -1;
    return lResult;
}

void CExtScrollItemWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    // During either kind of creation this runs too early for the initial update, as the window has
    // not seen WM_CREATE yet. What remains is an existing window being subclassed, for which no
    // WM_CREATE will come.
    if ((m_nCreationFlags & CREATE_BY_CREATE) != 0 || m_bFrameworkCreate)
        return;
    if ((m_nCreationFlags & CREATE_STYLE_FROM_WINDOW) != 0)
    {
        // The low 16 bits of the window style carry the item style and are moved out of it:
        // 0x50000103 leaves 0x50000000 on the window and gives an item style of 0x0103.
        const DWORD dwStyle = GetStyle();
        m_dwItemWndStyle = dwStyle & 0xFFFF;
        ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~0xFFFFu));
    }
    if (!OnInitialUpdate())
        AfxThrowMemoryException();
}

void CExtScrollItemWnd::PostNcDestroy()
{
    // Clears the marks of how this window was made, so the object can get its next window in
    // another way. CREATE_STYLE_FROM_WINDOW is kept.
    m_nCreationFlags = static_cast<BYTE>(m_nCreationFlags & ~CREATE_BY_CREATE);
    m_bFrameworkCreate = false;
    CExtScrollWnd::PostNcDestroy();
}

// ---- sizes --------------------------------------------------------------------------------

CSize CExtScrollItemWnd::GetTotalSize()
{
    // A virtual direction has no known end, so its total is the largest int. In the other modes
    // the base total is 0, and without an override there is nothing to scroll.
    return CSize(GetScrollModeH() == SCROLL_MODE_VIRTUAL ? INT_MAX : 0,
                 GetScrollModeV() == SCROLL_MODE_VIRTUAL ? INT_MAX : 0);
}

// Each direction gets its page in its own unit: client pixels in pixel mode, items in item and
// virtual mode, 0 without scrolling. The two measurements are made when at least one direction
// needs them. The comparison with SCROLL_MODE_ITEMS relies on the item and virtual modes being the
// highest values.
CSize CExtScrollItemWnd::GetPageSize(int nDirection)
{
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    CSize sizeClient(0, 0);
    if (nModeH == SCROLL_MODE_PIXELS || nModeV == SCROLL_MODE_PIXELS)
    {
        CRect rc;
        GetClientRectNoBars(rc);
        sizeClient = CSize(std::max(rc.Width(), 0), std::max(rc.Height(), 0));
    }
    CSize sizeItems(0, 0);
    if (nModeH >= SCROLL_MODE_ITEMS || nModeV >= SCROLL_MODE_ITEMS)
        sizeItems = CalcPageSizeInItems(nDirection);
    return CSize(ScrollModeStep(nModeH, sizeClient.cx, sizeItems.cx),
                 ScrollModeStep(nModeV, sizeClient.cy, sizeItems.cy));
}

CSize CExtScrollItemWnd::GetLineSize(int)
{
    return CSize(ScrollModeStep(GetScrollModeH(), PIXEL_LINE_STEP, 1),
                 ScrollModeStep(GetScrollModeV(), PIXEL_LINE_STEP, 1));
}

bool CExtScrollItemWnd::IsScrollBarAutoHide(bool bHorz)
{
    return (m_dwItemWndStyle & (bHorz ? SIWS_H_KEEP_BAR : SIWS_V_KEEP_BAR)) == 0;
}

bool CExtScrollItemWnd::IsThumbTrackEnabled(bool bHorz)
{
    if ((m_dwItemWndStyle & (bHorz ? SIWS_H_NO_THUMBTRACK : SIWS_V_NO_THUMBTRACK)) != 0)
        return false;
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL)
        return true;
    // A virtual thumb tracks only on a bar that paints its own thumb.
    const CExtScrollBar* pBar = dynamic_cast<const CExtScrollBar*>(GetScrollBarWindow(bHorz ? SB_HORZ : SB_VERT));
    // The cast gives null for a bar that is not a CExtScrollBar or when there is no bar window,
    // and tracking is then refused.
    return pBar != nullptr && pBar->IsStyleA(CExtScrollBar::ThemedPainting);
}

CPoint CExtScrollItemWnd::GetScrollPositionsOf()
{
    return CPoint(0, 0);
}

CSize CExtScrollItemWnd::GetItemSize()
{
    return CSize(0, 0);
}

// Counts whole items: a client 105 high with items of 20 gives 5. A client smaller than one item
// still gives 1, so that paging moves on, and an item size of 0 gives 0 instead of a division by
// zero.
CSize CExtScrollItemWnd::CalcPageSizeInItems(int)
{
    CRect rc;
    GetClientRectNoBars(rc);
    const CSize sizeItem = GetItemSize();
    const int cx = std::max(rc.Width(), 0);
    const int cy = std::max(rc.Height(), 0);
    return CSize(sizeItem.cx > 0 ? std::max(cx / static_cast<int>(sizeItem.cx), 1) : 0,
                 sizeItem.cy > 0 ? std::max(cy / static_cast<int>(sizeItem.cy), 1) : 0);
}

bool CExtScrollItemWnd::IsScrolledToStart(bool bHorz)
{
    // In a virtual direction the base reports neither start nor end, which keeps the bar enabled
    // with its thumb in the middle. An override has to tell the real ends.
    return (bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL;
}

bool CExtScrollItemWnd::IsScrolledToEnd(bool bHorz)
{
    return (bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL;
}

CRect CExtScrollItemWnd::GetItemRangeOffsets()
{
    return CRect(0, 0, 0, 0);
}

// The last index is inclusive and reaches one past the whole page, so that a partly visible item
// is covered. With 100 items, a page of 5 and position 10 the range is 10 to 15; at position 97 it
// is cut to 97 to 99. A total of 0 in pixel or item mode gives 0 to 0, not an empty range.
CRect CExtScrollItemWnd::GetVisibleItemRange()
{
    const CRect rcOffsets = GetItemRangeOffsets();
    const CSize sizeTotal = GetTotalSize();
    const CSize sizePage = CalcPageSizeInItems(0);
    const int nModes[2] = {GetScrollModeH(), GetScrollModeV()};
    const CPoint pt = GetScrollPositions();
    long long arrRange[2][2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const long long nTotal = i == 0 ? sizeTotal.cx : sizeTotal.cy;
        const long long nPage = i == 0 ? sizePage.cx : sizePage.cy;
        const long long nCount = nModes[i] != SCROLL_MODE_NONE ? std::min(nTotal, nPage) : nTotal;
        long long nFirst = i == 0 ? pt.x : pt.y;
        long long nLast = nFirst + nCount;
        if (nModes[i] == SCROLL_MODE_VIRTUAL)
        {
            // Virtual items have no absolute index, so the range is counted from the first visible
            // one: a page of 5 gives 0 to 5 whatever the position.
            nLast -= nFirst;
            nFirst = 0;
        }
        else if (nModes[i] == SCROLL_MODE_PIXELS || nModes[i] == SCROLL_MODE_ITEMS)
        {
            if (nLast >= nTotal)
                nLast = nTotal - 1;
            if (nLast < nFirst)
                nLast = nFirst;
        }
        arrRange[i][0] = nFirst;
        arrRange[i][1] = nLast;
    }
    auto fnInt = [](long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX)); };
    // The left offset shifts both horizontal ends and the top offset both vertical ends; the other
    // two offsets are not used. The sums are made in the wide type and held to int, as a total may
    // be INT_MAX.
    return CRect(fnInt(arrRange[0][0] + rcOffsets.left), fnInt(arrRange[1][0] + rcOffsets.top),
                 fnInt(arrRange[0][1] + rcOffsets.left), fnInt(arrRange[1][1] + rcOffsets.top));
}

// The extent includes the space before and after, since the walks take these off to get the inner
// rectangle. The base extent of 0 means the column takes no room.
int CExtScrollItemWnd::GetColumnExtent(int, int& nSpaceBefore, int& nSpaceAfter)
{
    nSpaceBefore = nSpaceAfter = 0;
    return 0;
}

int CExtScrollItemWnd::GetRowExtent(int, int& nSpaceBefore, int& nSpaceAfter)
{
    nSpaceBefore = nSpaceAfter = 0;
    return 0;
}

bool CExtScrollItemWnd::StopWalkAtColumn(int, void*)
{
    return false;
}

bool CExtScrollItemWnd::StopWalkAtRow(int, void*)
{
    return false;
}

// ---- scroll state -------------------------------------------------------------------------

bool CExtScrollItemWnd::OnScrollStateChanging(const SCROLL_STATE&, const SCROLL_STATE&)
{
    // An override that returns false stops the change: UpdateScrollState keeps the old state, and
    // ScrollByOffset returns before it moves content or bars.
    return true;
}

bool CExtScrollItemWnd::UpdateScrollState(int nHPos, int, int nHLimit, int nHPage, int nVPos, int, int nVLimit,
                                          int nVPage, bool bAtStartH, bool bAtEndH, bool bAtStartV, bool bAtEndV)
{
    // A partly visible row counts for the page while more rows follow.
    const int nModeV = GetScrollModeV();
    // With a page of 5 and a limit of 95, position 10 stores a page of 6 and position 95 stores 5.
    // The test against INT_MAX keeps the increment from overflowing.
    if ((nModeV == SCROLL_MODE_ITEMS || nModeV == SCROLL_MODE_VIRTUAL) && IsScrollBarEnabled(false) &&
        nVPos < nVLimit && nVPage < INT_MAX)
        ++nVPage;
    SCROLL_STATE ssNew;
    ssNew.Assign(nHPos, nHLimit, nHPage, nVPos, nVLimit, nVPage, bAtStartH, bAtEndH, bAtStartV, bAtEndV);
    // An unchanged state succeeds without asking the hook. Since the comparison skips the start
    // and end flags, a change in those alone is not stored either.
    if (ssNew == m_scrollState)
        return true;
    if (!OnScrollStateChanging(ssNew, m_scrollState))
        return false;
    m_scrollState = ssNew;
    return true;
}

bool CExtScrollItemWnd::SyncScrollState(int x, int y, bool bApply)
{
    int arrPos[2] = {0, 0}, arrLimit[2] = {0, 0};
    const int arrWanted[2] = {x, y};
    // SB_HORZ and SB_VERT are 0 and 1, so the direction is also the index into the arrays.
    for (int nDir = SB_HORZ; nDir <= SB_VERT; ++nDir)
    {
        // When nothing is to be applied, a direction without an enabled bar keeps position 0 and
        // limit 0 in the new state.
        if (!bApply && !IsScrollBarEnabled(nDir == SB_HORZ))
            continue;
        const int nLimit = std::max(GetScrollBarLimit(nDir), 0);
        const int nCurrent = GetScrollBarPos(nDir, false);
        // A negative wanted position means the current one. A wanted 500 with a limit of 95
        // becomes 95.
        const int nPos = std::clamp(arrWanted[nDir] >= 0 ? arrWanted[nDir] : nCurrent, 0, nLimit);
        if (bApply && nPos != nCurrent)
            SetScrollBarPos(nDir, nPos, false);
        arrPos[nDir] = nPos;
        arrLimit[nDir] = nLimit;
    }
    const CSize sizePage = GetPageSize(0);
    // Clearing the stored state first makes the comparison run against zeros, so the hook is asked
    // again even if the positions have not changed. The hook then sees an empty old state, not the
    // previous one.
    m_scrollState.Reset();
    // At the end requires a limit above 0, so a direction with nothing to scroll counts as at its
    // start but not at its end.
    const bool bResult = UpdateScrollState(arrPos[0], arrPos[0], arrLimit[0], std::max(sizePage.cx, 0L), arrPos[1],
                                           arrPos[1], arrLimit[1], std::max(sizePage.cy, 0L), arrPos[0] == 0,
                                           arrPos[0] == arrLimit[0] && arrLimit[0] > 0, arrPos[1] == 0,
                                           arrPos[1] == arrLimit[1] && arrLimit[1] > 0);
    if (bApply)
    {
        UpdateScrollBars();
        RefreshContent();
    }
    return bResult;
}

// ---- scrolling ----------------------------------------------------------------------------

bool CExtScrollItemWnd::ScrollByCode(UINT nScrollCode, UINT nPos, bool bDoScroll)
{
    const CPoint ptOld = GetScrollPositions();
    long long arrNew[2] = {ptOld.x, ptOld.y};
    // The low byte is the horizontal code and the high byte the vertical one. SB_LINEUP is 0, so a
    // zero byte is a step back and not a rest; a direction that shall stay takes a value without a
    // case, such as 0xFF.
    const BYTE arrCodes[2] = {LOBYTE(nScrollCode), HIBYTE(nScrollCode)};
    for (int nDir = SB_HORZ; nDir <= SB_VERT; ++nDir)
    {
        const bool bHorz = nDir == SB_HORZ;
        const bool bVirtual = (bHorz ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL;
        long long& nNew = arrNew[nDir];
        switch (arrCodes[nDir])
        {
        case SB_LINEUP:
        {
            // The argument gives the way of the move, -1 back and 1 forward, so an override can
            // return different steps for the two.
            const CSize size = GetLineSize(-1);
            nNew -= bHorz ? size.cx : size.cy;
            break;
        }
        case SB_LINEDOWN:
        {
            const CSize size = GetLineSize(1);
            nNew += bHorz ? size.cx : size.cy;
            break;
        }
        case SB_PAGEUP:
        {
            const CSize size = GetPageSize(-1);
            nNew -= bHorz ? size.cx : size.cy;
            break;
        }
        case SB_PAGEDOWN:
        {
            // While the bar's thumb is held, the step starts where it was
            // dragged to.
            if (!bVirtual)
                if (CExtScrollBar* pBar = dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(nDir));
                    pBar != nullptr && ::GetCapture() == pBar->GetSafeHwnd())
                    nNew = pBar->GetScrollPosition(true);
            const CSize size = GetPageSize(1);
            nNew += bHorz ? size.cx : size.cy;
            if (bVirtual && nNew > INT_MAX)
                nNew = INT_MAX;
            break;
        }
        case SB_THUMBTRACK:
            // Refusing the track drops the whole call, including a code for the other direction.
            // The final SB_THUMBPOSITION still gets through.
            if (!IsThumbTrackEnabled(bHorz))
                return false;
            [[fallthrough]];
        case SB_THUMBPOSITION:
            // For a virtual direction the position is just a choice between the two ends: 0 goes
            // to the start, any other value to the far end.
            if (bVirtual)
                nNew = nPos != 0 ? INT_MAX : 0;
            else
                nNew = IsScrollWndFlag(UseScrollInfo) ? GetScrollBarPos(nDir, true) : static_cast<long long>(nPos);
            break;
        case SB_TOP:
            nNew = 0;
            break;
        case SB_BOTTOM:
            // The far end is not worked out here; ScrollByOffset cuts the move to the limit.
            nNew = INT_MAX;
            break;
        default:
            break;
        }
    }
    const long long dx = std::clamp<long long>(arrNew[0] - ptOld.x, INT_MIN, INT_MAX);
    const long long dy = std::clamp<long long>(arrNew[1] - ptOld.y, INT_MIN, INT_MAX);
    // Both directions go in one call, so a diagonal move is offered to the hook once and scrolls
    // the content once.
    const bool bResult = ScrollByOffset(static_cast<int>(dx), static_cast<int>(dy), bDoScroll);
    if (bResult && bDoScroll && IsScrollWndFlag(UpdateOnScroll))
        UpdateNow();
    return bResult;
}

// Returns false when the hook refuses, and true also when nothing moved. With bDoScroll false it
// stores the new state but leaves content and bars alone, which UpdateScrollBars uses with offsets
// of 0 to refresh the state.
bool CExtScrollItemWnd::ScrollByOffset(int dx, int dy, bool bDoScroll)
{
    // A direction whose bar is disabled does not scroll, whatever offset is asked for.
    if (dy != 0 && !IsScrollBarEnabled(false))
        dy = 0;
    if (dx != 0 && !IsScrollBarEnabled(true))
        dx = 0;
    const int nOldH = GetScrollBarPos(SB_HORZ, false);
    const int nOldV = GetScrollBarPos(SB_VERT, false);
    const int nLimitH = GetScrollBarLimit(SB_HORZ);
    const int nLimitV = GetScrollBarLimit(SB_VERT);
    // From position 93 with a limit of 95 an offset of 5 gives 95, so the content moves by 2 items
    // and not by 5.
    const int h = ClampItemPos(static_cast<long long>(nOldH) + dx, nLimitH);
    const int v = ClampItemPos(static_cast<long long>(nOldV) + dy, nLimitV);
    const CSize sizePage = GetPageSize(0);
    if (!UpdateScrollState(h, nOldH, nLimitH, sizePage.cx, v, nOldV, nLimitV, sizePage.cy, h == 0,
                           h == nLimitH && nLimitH > 0, v == 0, v == nLimitV && nLimitV > 0))
        return false;
    if ((h == nOldH && v == nOldV) || !bDoScroll)
        return true;
    const CSize sizeItem = GetItemSize();
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // The content moves against the position: going from item 10 to 12 with items of 20 pixels
    // scrolls by -40. The distance uses the uniform GetItemSize and not the extents of single rows
    // or columns.
    ScrollContent(ItemMoveInPixels(static_cast<long long>(nOldH) - h, sizeItem.cx, rcClient.Width()),
                  ItemMoveInPixels(static_cast<long long>(nOldV) - v, sizeItem.cy, rcClient.Height()));
    if (h != nOldH)
        SetScrollBarPos(SB_HORZ, h, true);
    if (v != nOldV)
        SetScrollBarPos(SB_VERT, v, true);
    return true;
}

// Works out which bars are needed, the scroll range of each direction and the position that still
// fits. The needed flags come back as 1 or 0 in sizeNeeded. The ranges are total minus client and
// may be negative when everything fits.
void CExtScrollItemWnd::GetScrollBarState(int cxClient, int cyClient, CSize& sizeNeeded, CSize& sizeRange,
                                          CPoint& ptMove, bool bInsideClient)
{
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    const bool bEnabledH = IsScrollBarEnabled(true);
    const bool bEnabledV = IsScrollBarEnabled(false);
    const CSize sizeSb = GetScrollBarThicknesses();
    const CSize sizeTotal = GetTotalSize();
    long long nRangeX = static_cast<long long>(sizeTotal.cx) - cxClient;
    long long nRangeY = static_cast<long long>(sizeTotal.cy) - cyClient;
    ptMove = GetScrollPositions();
    const CPoint ptPositions = ptMove;
    bool bNeedH = nRangeX > 0;
    if (!bNeedH)
        ptMove.x = 0;
    else if (bInsideClient && nModeV == SCROLL_MODE_PIXELS && bEnabledH)
        nRangeY += sizeSb.cy;
    bool bNeedV = nRangeY > 0;
    if (!bNeedV)
        ptMove.y = 0;
    else
    {
        if (bInsideClient && nModeH == SCROLL_MODE_PIXELS && bEnabledV)
            nRangeX += sizeSb.cx;
        // The vertical bar may have taken the width that made the content fit, so the horizontal
        // need is tested a second time and its height then counted as well.
        if (!bNeedH && nRangeX > 0)
        {
            bNeedH = true;
            if (nModeV == SCROLL_MODE_PIXELS)
                nRangeY += sizeSb.cy;
        }
    }
    // When the content has shrunk, a position beyond the new range is pulled back: 150 with a
    // range of 100 becomes 100.
    if (nRangeX > 0 && nRangeX < ptMove.x)
        ptMove.x = static_cast<int>(nRangeX);
    if (nRangeY > 0 && nRangeY < ptMove.y)
        ptMove.y = static_cast<int>(nRangeY);
    if (bNeedH || bNeedV)
    {
        const CSize sizePage = GetPageSize(0);
        CRect rcNoBars;
        GetClientRectNoBars(rcNoBars);
        if (bNeedH && nModeH == SCROLL_MODE_PIXELS)
        {
            const long long nPage = std::max<long long>(sizePage.cx, rcNoBars.Width() + (bEnabledH ? sizeSb.cx : 0));
            if (sizeTotal.cx < nPage)
            {
                bNeedH = false;
                ptMove.x = 0;
            }
        }
        if (bNeedV && nModeV == SCROLL_MODE_PIXELS)
        {
            const long long nPage = std::max<long long>(sizePage.cy, rcNoBars.Height() + (bEnabledV ? sizeSb.cy : 0));
            if (sizeTotal.cy < nPage)
            {
                bNeedV = false;
                ptMove.y = 0;
            }
        }
    }
    // Positions in item and virtual mode are not pixels, so the cuts made above are undone and the
    // old position returned.
    if (nModeH == SCROLL_MODE_ITEMS || nModeH == SCROLL_MODE_VIRTUAL)
        ptMove.x = ptPositions.x;
    else if (nModeH == SCROLL_MODE_NONE)
        bNeedH = false;
    if (nModeV == SCROLL_MODE_ITEMS || nModeV == SCROLL_MODE_VIRTUAL)
        ptMove.y = ptPositions.y;
    else if (nModeV == SCROLL_MODE_NONE)
        bNeedV = false;
    sizeRange = CSize(static_cast<int>(std::clamp<long long>(nRangeX, INT_MIN, INT_MAX)),
                      static_cast<int>(std::clamp<long long>(nRangeY, INT_MIN, INT_MAX)));
    sizeNeeded = CSize(bNeedH ? 1 : 0, bNeedV ? 1 : 0);
}

// Enables or disables one bar and sets its range and page by the mode. Pixel mode follows bNeeded;
// item and virtual mode decide for themselves from the totals or the reported ends.
void CExtScrollItemWnd::UpdateDirectionBar(bool bHorz, int nMode, bool bNeeded, const CSize& sizeClient,
                                           const CSize& sizeRange, const CSize& sizeSb, bool bEnabledH, bool bEnabledV)
{
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    CSize sizeTotal = GetTotalSize();
    // A negative total counts as an unlimited one.
    if (sizeTotal.cx < 0)
        sizeTotal.cx = INT_MAX;
    if (sizeTotal.cy < 0)
        sizeTotal.cy = INT_MAX;
    const CSize sizePage = GetPageSize(0);
    const int nTotal = bHorz ? sizeTotal.cx : sizeTotal.cy;
    const int nPage = bHorz ? sizePage.cx : sizePage.cy;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // The position is left out of the mask, so setting range and page does not ask for a new one;
    // the virtual mode adds it below.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    switch (nMode)
    {
    case SCROLL_MODE_PIXELS:
        EnableScrollBarControl(nBar, bNeeded);
        if (!bNeeded)
            return;
        si.nPage = static_cast<UINT>(std::max(bHorz ? sizeClient.cx : sizeClient.cy, 0L));
        // The maximum is inclusive, and the last reachable position is nMax - nPage + 1. A total
        // of 400 with a client of 300 gives a maximum of 399 and positions 0 to 100; with both
        // bars enabled and 16 thick it is 415, and positions go to 116.
        si.nMax = nTotal - 1 + (bEnabledH && bEnabledV ? (bHorz ? sizeSb.cx : sizeSb.cy) : 0);
        if (!SetScrollBarInfo(nBar, si, true))
            SetScrollBarRange(nBar, 0, bHorz ? sizeRange.cx : sizeRange.cy, true);
        return;
    case SCROLL_MODE_ITEMS:
        // When all items fit on a page the bar goes. With 100 items and a page of 5 the maximum is
        // 99 and the last position 95, which shows items 95 to 99.
        if (nTotal <= nPage)
        {
            EnableScrollBarControl(nBar, false);
            return;
        }
        EnableScrollBarControl(nBar, true);
        si.nPage = static_cast<UINT>(std::max(nPage, 0));
        si.nMax = nTotal - 1;
        if (!SetScrollBarInfo(nBar, si, true))
            SetScrollBarRange(nBar, 0, nTotal, true);
        return;
    case SCROLL_MODE_VIRTUAL:
    {
        // The true position in a virtual range is unknown, so the thumb is set to one of three
        // fixed places: start, middle or end. When both ends are in view there is nothing to
        // scroll and the bar is disabled.
        const bool bAtStart = IsScrolledToStart(bHorz);
        const bool bAtEnd = IsScrolledToEnd(bHorz);
        if (bAtStart && bAtEnd)
        {
            EnableScrollBarControl(nBar, false);
            return;
        }
        EnableScrollBarControl(nBar, true);
        si.fMask |= SIF_POS;
        si.nPage = static_cast<UINT>(std::max(nPage, 0));
        si.nMax = VIRTUAL_MAXIMUM;
        si.nPos = bAtStart ? VIRTUAL_POS_START : bAtEnd ? VIRTUAL_POS_END : VIRTUAL_POS_MIDDLE;
        if (!SetScrollBarInfo(nBar, si, true))
            SetScrollBarRange(nBar, 0, nTotal, true);
        return;
    }
    default:
        EnableScrollBarControl(nBar, false);
        return;
    }
}

// Brings the bars in line with sizes, modes and positions. Enabling or moving bars can lead back
// here, so the depth counter lets one nested run through and turns a deeper one away.
void CExtScrollItemWnd::UpdateScrollBars()
{
    if (m_nUpdateDepth > 1 || m_hWnd == nullptr)
        return;
    ++m_nUpdateDepth;
    CSize sizeClient, sizeSb;
    bool bInsideClient = true;
    if (!QueryUpdateClientSize(sizeClient, sizeSb, bInsideClient))
    {
        // The early way out must lower the counter too, or later calls would be turned away for
        // good.
        --m_nUpdateDepth;
        return;
    }
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    // In item mode the client is measured in items, so that the range is a count as well: a
    // visible range of 10 to 15 has a width of 5, and 100 items leave 95 to scroll.
    if (nModeH == SCROLL_MODE_ITEMS || nModeV == SCROLL_MODE_ITEMS)
    {
        const CRect rcRange = GetVisibleItemRange();
        if (nModeH == SCROLL_MODE_ITEMS)
            sizeClient.cx = rcRange.Width();
        if (nModeV == SCROLL_MODE_ITEMS)
            sizeClient.cy = rcRange.Height();
    }
    const bool bEnabledH = IsScrollBarEnabled(true);
    const bool bEnabledV = IsScrollBarEnabled(false);
    CSize sizeNeeded, sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient.cx, sizeClient.cy, sizeNeeded, sizeRange, ptMove, true);
    // The content moves to the fitting position before the range shrinks. In the other order the
    // platform bar would cut its own position, and the content would not follow.
    if (ptMove != GetScrollPositions())
        ScrollToPosition(ptMove);
    UpdateDirectionBar(true, nModeH, sizeNeeded.cx != 0, sizeClient, sizeRange, sizeSb, bEnabledH, bEnabledV);
    UpdateDirectionBar(false, nModeV, sizeNeeded.cy != 0, sizeClient, sizeRange, sizeSb, bEnabledH, bEnabledV);
    // Nothing moves here; the call stores the limits and pages that the bars have just received.
    ScrollByOffset(0, 0, false);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    const bool bNowEnabledH = IsScrollBarEnabled(true);
    const bool bNowEnabledV = IsScrollBarEnabled(false);
    // A bar that came or went changes the room for the other one, so the work is repeated. The
    // counter ends this after one nested run even if the bars keep changing.
    if (bNowEnabledH != bEnabledH || bNowEnabledV != bEnabledV)
        UpdateScrollBars();
    else if ((bNowEnabledH && GetScrollBarWindow(SB_HORZ) == nullptr) ||
             (bNowEnabledV && GetScrollBarWindow(SB_VERT) == nullptr))
        SendMessage(WM_NCPAINT, 1, 0);
    --m_nUpdateDepth;
}

// ---- painting -------------------------------------------------------------------------------

void CExtScrollItemWnd::PaintContent(CDC& dc)
{
    const bool bFocused = IsFocusWithin();
    PaintBackground(dc, bFocused);
    PaintForeground(dc, bFocused);
}

// The face colour goes under the bars first, when they take part of the client, and the item area
// is then painted over it. A disabled window shows the face colour there as well.
void CExtScrollItemWnd::PaintBackground(CDC& dc, bool)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!dc.RectVisible(&rcClient))
        return;
    CRect rcNoBars;
    GetClientRectNoBars(rcNoBars);
    if (rcNoBars != rcClient)
        dc.FillSolidRect(&rcClient, GetItemColor(COLOR_BTNFACE));
    if (dc.RectVisible(&rcNoBars))
        dc.FillSolidRect(&rcNoBars, GetItemColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Draws the visible items in an outer loop over rows or columns; the inner loop is WalkRowCells or
// WalkColumnCells. A direction must scroll by items or be virtual, and the item size must be at
// least 1 by 1, or nothing is drawn.
void CExtScrollItemWnd::PaintForeground(CDC& dc, bool bFocused)
{
    CRect rc;
    GetClientRectNoBars(rc);
    if (!dc.RectVisible(&rc))
        return;
    const CRect rcRange = GetVisibleItemRange();
    const CSize sizeItem = GetItemSize();
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    if (rcRange.right < rcRange.left || rcRange.bottom < rcRange.top || sizeItem.cx < 1 || sizeItem.cy < 1)
        return;
    if (nModeH < SCROLL_MODE_ITEMS && nModeV < SCROLL_MODE_ITEMS)
        return;
    // Without the style bit, columns lead when the vertical direction does not scroll by items.
    // With it, they lead whenever the horizontal direction does.
    const bool bColumnsFirst = HasStyleBit100() ? nModeH >= SCROLL_MODE_ITEMS : nModeV < SCROLL_MODE_ITEMS;
    // The saved state takes back the clip region, colours and font together at the end, so nothing
    // has to be restored singly.
    const int nSavedDC = dc.SaveDC();
    dc.IntersectClipRect(&rc);
    dc.SetTextColor(GetItemColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);
    if (HFONT hFont = GetItemFont())
        ::SelectObject(dc.GetSafeHdc(), hFont);
    bool bStop = false;
    if (!bColumnsFirst)
    {
        int nTop = rc.top;
        int nVisible = 0;
        // The wide counter lets the loop end even if the last row is INT_MAX, where an int would
        // overflow. The visible index starts at 0 and also advances over rows without an extent.
        for (long long nRow = rcRange.top; nRow <= rcRange.bottom && !bStop; ++nRow, ++nVisible)
        {
            int nBefore = 0, nAfter = 0;
            const int nExtent = GetRowExtent(static_cast<int>(nRow), nBefore, nAfter);
            if (nExtent == 0)
                continue;
            const CRect rcRow(rc.left, nTop, rc.right, nTop + nExtent);
            // The spaces lie inside the extent. With a top of 40, an extent of 20 and spaces of 1
            // and 2, the row runs from 40 to 60 and its inner part from 41 to 58.
            const CRect rcInner(rcRow.left, rcRow.top + nBefore, rcRow.right, rcRow.bottom - nAfter);
            WalkRowCells(dc, nullptr, rcRow, rcInner, nVisible, static_cast<int>(nRow), rcRange, bStop, nullptr,
                         bFocused);
            nTop = rcRow.bottom;
        }
    }
    else
    {
        int nLeft = rc.left;
        int nVisible = 0;
        for (long long nColumn = rcRange.left; nColumn <= rcRange.right && !bStop; ++nColumn, ++nVisible)
        {
            int nBefore = 0, nAfter = 0;
            const int nExtent = GetColumnExtent(static_cast<int>(nColumn), nBefore, nAfter);
            if (nExtent == 0)
                continue;
            const CRect rcColumn(nLeft, rc.top, nLeft + nExtent, rc.bottom);
            const CRect rcInner(rcColumn.left + nBefore, rcColumn.top, rcColumn.right - nAfter, rcColumn.bottom);
            // The walk sets bStop through its reference when the columns are to end; its return
            // value is not used.
            WalkColumnCells(dc, nullptr, rcColumn, rcInner, nVisible, static_cast<int>(nColumn), rcRange, bStop,
                            nullptr, bFocused);
            nLeft = rcColumn.right;
        }
    }
    dc.RestoreDC(nSavedDC);
}

bool CExtScrollItemWnd::WalkRowCells(CDC& dc, void* pContext, const RECT& rcRow, const RECT& rcRowInner,
                                     int nVisibleRow, int nRow, const RECT& rcVisibleRange, bool& bStopRowWalk,
                                     void* pContext2, bool bFocused)
{
    // The stop question comes before the visibility test, so it is asked even for a row that needs
    // no painting. The answer goes straight into the caller's loop condition.
    bStopRowWalk = StopWalkAtRow(nRow, pContext2);
    if (bStopRowWalk || rcRow.right <= rcRow.left || rcRow.bottom <= rcRow.top || dc.GetSafeHdc() == nullptr ||
        !dc.RectVisible(&rcRowInner))
        return false;
    bool bStopColumnWalk = false;
    int nLeft = rcRow.left;
    int nVisible = 0;
    for (long long nColumn = rcVisibleRange.left; nColumn <= rcVisibleRange.right; ++nColumn, ++nVisible)
    {
        int nBefore = 0, nAfter = 0;
        const int nExtent = GetColumnExtent(static_cast<int>(nColumn), nBefore, nAfter);
        const CRect rcCell(nLeft, rcRow.top, nLeft + nExtent, rcRow.bottom);
        // The edge moves on before the overlap test, so a column outside the row still takes its
        // room and the following ones stay in place.
        nLeft = rcCell.right;
        if (rcCell.right > rcRow.left && rcCell.left < rcRow.right)
        {
            const CRect rcCellInner(rcCell.left + nBefore, rcRowInner.top, rcCell.right - nAfter, rcRowInner.bottom);
            VisitCell(dc, pContext, nVisible, nVisibleRow, static_cast<int>(nColumn), nRow, rcCell, rcCellInner,
                      rcVisibleRange, bStopColumnWalk, bStopRowWalk, pContext2, bFocused);
        }
        // A column stop ends this row alone, as the flag is local. A row stop also ends the
        // caller's loop over the rows.
        if (bStopColumnWalk || bStopRowWalk)
            break;
    }
    return false;
}

// The counterpart of WalkRowCells with the roles exchanged: here the column flag belongs to the
// caller and ends the outer loop, while the row flag is local and ends this column.
bool CExtScrollItemWnd::WalkColumnCells(CDC& dc, void* pContext, const RECT& rcColumn, const RECT& rcColumnInner,
                                        int nVisibleColumn, int nColumn, const RECT& rcVisibleRange,
                                        bool& bStopColumnWalk, void* pContext2, bool bFocused)
{
    bStopColumnWalk = StopWalkAtColumn(nColumn, pContext2);
    if (bStopColumnWalk || rcColumn.right <= rcColumn.left || rcColumn.bottom <= rcColumn.top ||
        dc.GetSafeHdc() == nullptr || !dc.RectVisible(&rcColumnInner))
        return false;
    bool bStopRowWalk = false;
    int nTop = rcColumn.top;
    int nVisible = 0;
    for (long long nRow = rcVisibleRange.top; nRow <= rcVisibleRange.bottom; ++nRow, ++nVisible)
    {
        int nBefore = 0, nAfter = 0;
        const int nExtent = GetRowExtent(static_cast<int>(nRow), nBefore, nAfter);
        const CRect rcCell(rcColumn.left, nTop, rcColumn.right, nTop + nExtent);
        nTop = rcCell.bottom;
        if (rcCell.bottom > rcColumn.top && rcCell.top < rcColumn.bottom)
        {
            const CRect rcCellInner(rcColumnInner.left, rcCell.top + nBefore, rcColumnInner.right,
                                    rcCell.bottom - nAfter);
            VisitCell(dc, pContext, nVisibleColumn, nVisible, nColumn, static_cast<int>(nRow), rcCell, rcCellInner,
                      rcVisibleRange, bStopColumnWalk, bStopRowWalk, pContext2, bFocused);
        }
        if (bStopColumnWalk || bStopRowWalk)
            break;
    }
    return false;
}

// The place where derived classes draw a cell. They end a walk through the two stop references;
// the walks do not look at the result.
bool CExtScrollItemWnd::VisitCell(CDC&, void*, int, int, int, int, const RECT&, const RECT&, const RECT&, bool&, bool&,
                                  void*, bool)
{
    return false;
}

bool CExtScrollItemWnd::IsFocusWithin() const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    const HWND hWndFocus = ::GetFocus();
    // A focused child window counts too, so the items keep their focused look while a control
    // inside this window has the focus.
    return hWndFocus != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
}

// DrawFocusRect draws by exclusive-or with the colours of the DC. Fixed white and black make the
// pattern independent of the colours in use, so drawing the same rectangle again removes it.
void CExtScrollItemWnd::PaintFocusRect(CDC& dc, const RECT& rc)
{
    const COLORREF clrOldText = dc.SetTextColor(RGB(255, 255, 255));
    const COLORREF clrOldBk = dc.SetBkColor(RGB(0, 0, 0));
    dc.DrawFocusRect(&rc);
    dc.SetTextColor(clrOldText);
    dc.SetBkColor(clrOldBk);
}

COLORREF CExtScrollItemWnd::GetItemLineColor()
{
    return GetItemColor(COLOR_BTNSHADOW);
}

COLORREF CExtScrollItemWnd::GetItemFallbackColor()
{
    return COLORREF(-1);
}

COLORREF CExtScrollItemWnd::GetItemColor(int nColorIndex)
{
    // Theme colours need both the style bit and a paint manager; if either is missing the system
    // colour is used.
    if ((m_dwItemWndStyleEx & SIWS_EX_THEME_COLORS) != 0)
        if (CExtPaintManager* pPM = GetPaintManager())
            return pPM->GetColor(nColorIndex, this);
    return ::GetSysColor(nColorIndex);
}

// The references point to brushes owned by the paint manager, so callers must not delete them.
// Without a manager a shared empty brush is returned to keep the reference valid. Kinds without a
// case, 0 among them, give the lightest brush.
CBrush& CExtScrollItemWnd::GetItemHelperBrush(int nKind)
{
    static CBrush s_brushNone;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return s_brushNone;
    const bool bTheme = (m_dwItemWndStyleEx & SIWS_EX_THEME_COLORS) != 0;
    switch (nKind)
    {
    case 1:
        return bTheme ? pPM->m_brushLight : pPM->m_brushLightSys;
    case -1:
        return bTheme ? pPM->m_brushDark : pPM->m_brushDarkSys;
    case 2:
        return bTheme ? pPM->m_brushLighter : pPM->m_brushLighterSys;
    case -2:
        return bTheme ? pPM->m_brushDarker : pPM->m_brushDarkerSys;
    case -3:
        return bTheme ? pPM->m_brushDarkest : pPM->m_brushDarkestSys;
    default:
        return bTheme ? pPM->m_brushLightest : pPM->m_brushLightestSys;
    }
}

// A font set on the window wins over the theme's normal font. The result may be null, which
// PaintForeground tests, and the handle stays the property of its source.
HFONT CExtScrollItemWnd::GetItemFont()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        if (const HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
            return hFont;
    CExtPaintManager* pPM = GetPaintManager();
    return pPM != nullptr ? static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()) : nullptr;
}
