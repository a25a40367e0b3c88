/*
 * Shows a topmost popup that either lays an item's content over its owner window or marks an
 * insertion line, both optionally decorated with arrows and dots. ShowOverItem stores owner and
 * options, has UpdateRegions derive the window's rectangle and shape from them, and only then
 * creates the window and gives it region, drop target and mouse capture. Painting asks the owner
 * to draw the item, chosen mouse messages are sent on to the owner, and OLE drags pass through a
 * redirecting drop target to the owner's own target. Dismiss takes all of this down and leaves the
 * object ready for another ShowOverItem.
 */
#include "toolkit/menu/content_expand_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"

IMPLEMENT_DYNCREATE(CExtContentExpandWnd, CWnd)

UINT CExtContentExpandWnd::g_nMsgPaintItemContent =
    ::RegisterWindowMessageA(ext_msg_name::kContentExpandWndPaintItemContent);

namespace {

// Set only after success, so a failed registration is tried again at the next call.
bool g_bContentExpandClassRegistered = false;

// The arrows of the glyph table: the 11 x 11 diagonal arrow (to the upper
// left, then turned 90, 180 and 270 degrees) and the 11 x 11 arrow with a
// stem (up, down, left, right).
enum : int
{
    // The values are indexes into g_pGlyphTable and must follow the order of its entries.
    GLYPH_DIAGONAL_UP_LEFT = 32,
    GLYPH_DIAGONAL_UP_RIGHT = 33,
    GLYPH_DIAGONAL_DOWN_RIGHT = 34,
    GLYPH_DIAGONAL_DOWN_LEFT = 35,
    GLYPH_ARROW_UP = 28,
    GLYPH_ARROW_DOWN = 29,
    GLYPH_ARROW_LEFT = 30,
    GLYPH_ARROW_RIGHT = 31,
};

// The option bit of a mouse message that may be handed to the owner; 0 for
// other messages.
DWORD HandOverBitOf(UINT message)
{
    // Messages in the mouse range without a case here, such as the extra buttons, give 0 and so go
    // to the default processing.
    switch (message)
    {
    case WM_LBUTTONDOWN:
        return CExtContentExpandWnd::ECW_LBUTTONDOWN;
    case WM_MBUTTONDOWN:
        return CExtContentExpandWnd::ECW_MBUTTONDOWN;
    case WM_RBUTTONDOWN:
        return CExtContentExpandWnd::ECW_RBUTTONDOWN;
    case WM_MOUSEWHEEL:
        return CExtContentExpandWnd::ECW_MOUSEWHEEL;
    case WM_MOUSEMOVE:
        return CExtContentExpandWnd::ECW_MOUSEMOVE;
    case WM_LBUTTONUP:
        return CExtContentExpandWnd::ECW_LBUTTONUP;
    case WM_MBUTTONUP:
        return CExtContentExpandWnd::ECW_MBUTTONUP;
    case WM_RBUTTONUP:
        return CExtContentExpandWnd::ECW_RBUTTONUP;
    case WM_LBUTTONDBLCLK:
        return CExtContentExpandWnd::ECW_LBUTTONDBLCLK;
    case WM_MBUTTONDBLCLK:
        return CExtContentExpandWnd::ECW_MBUTTONDBLCLK;
    case WM_RBUTTONDBLCLK:
        return CExtContentExpandWnd::ECW_RBUTTONDBLCLK;
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// CExtRedirectOleDropTarget

CExtRedirectOleDropTarget::CExtRedirectOleDropTarget(COleDropTarget* pTarget, CWnd* pWndSubstitute,
                                                     CWnd* pWndRegistered)
    : m_pTarget(pTarget), m_pWndSubstitute(pWndSubstitute), m_pWndRegistered(pWndRegistered)
{
    // The popup window must already exist here. With a null window the object stays unregistered.
    if (pWndRegistered != nullptr)
        Register(pWndRegistered);
}

CExtRedirectOleDropTarget::~CExtRedirectOleDropTarget()
{
    // DeleteDropTarget has revoked the registration before it deletes the object; this call covers
    // an object destroyed in another way.
    Revoke();
}

// Chooses the window the target is told about and converts the point in place to match. With the
// popup's client origin at screen (100, 50) and the substitute's at (80, 20), the point (5, 5)
// becomes (25, 35). Without a usable substitute both window and point stay as they came.
CWnd* CExtRedirectOleDropTarget::Redirect(CWnd* pWnd, CPoint& point) const
{
    if (m_pWndSubstitute == nullptr || m_pWndSubstitute->GetSafeHwnd() == nullptr || pWnd == nullptr)
        return pWnd;
    // The point is the registered window's; the target hears it in the
    // coordinates of the window it is told about.
    ::MapWindowPoints(pWnd->GetSafeHwnd(), m_pWndSubstitute->GetSafeHwnd(), &point, 1);
    return m_pWndSubstitute;
}

DROPEFFECT CExtRedirectOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                  CPoint point)
{
    if (m_pTarget == nullptr)
        return DROPEFFECT_NONE;
    // Redirect needs its own statement: it changes point, and inside the argument list point could
    // be copied before the change.
    CWnd* pWndTo = Redirect(pWnd, point);
    return m_pTarget->OnDragEnter(pWndTo, pDataObject, dwKeyState, point);
}

DROPEFFECT CExtRedirectOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                 CPoint point)
{
    if (m_pTarget == nullptr)
        return DROPEFFECT_NONE;
    CWnd* pWndTo = Redirect(pWnd, point);
    return m_pTarget->OnDragOver(pWndTo, pDataObject, dwKeyState, point);
}

BOOL CExtRedirectOleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (m_pTarget == nullptr)
        return FALSE;
    CWnd* pWndTo = Redirect(pWnd, point);
    return m_pTarget->OnDrop(pWndTo, pDataObject, dropEffect, point);
}

DROPEFFECT CExtRedirectOleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                               DROPEFFECT dropList, CPoint point)
{
    // -1 is the framework's answer for "not handled here"; it then goes on to OnDrop, which
    // refuses with FALSE for the same null target.
    if (m_pTarget == nullptr)
        return static_cast<DROPEFFECT>(-1);
    CWnd* pWndTo = Redirect(pWnd, point);
    return m_pTarget->OnDropEx(pWndTo, pDataObject, dropDefault, dropList, point);
}

void CExtRedirectOleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (m_pTarget == nullptr)
        return;
    // A leave notification has no position; the point only satisfies Redirect and its converted
    // value is dropped.
    CPoint point(0, 0);
    m_pTarget->OnDragLeave(Redirect(pWnd, point));
}

DROPEFFECT CExtRedirectOleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    if (m_pTarget == nullptr)
        return DROPEFFECT_NONE;
    CWnd* pWndTo = Redirect(pWnd, point);
    return m_pTarget->OnDragScroll(pWndTo, dwKeyState, point);
}

// ---------------------------------------------------------------------------
// The popup

CExtContentExpandWnd::CExtContentExpandWnd()
{
    m_rcWnd.SetRectEmpty();
    m_rcItem.SetRectEmpty();
    RegisterContentExpandClass();
    JoinPaintManagerList(true);
}

CExtContentExpandWnd::~CExtContentExpandWnd()
{
    // Runs while the object is still a whole CExtContentExpandWnd, so the WM_DESTROY sent on the
    // way still reaches this class's WindowProc.
    Dismiss();
    LeavePaintManagerList();
}

LPCTSTR CExtContentExpandWnd::GetWindowClassName()
{
    return "Talvex-ContentExpandWnd";
}

bool CExtContentExpandWnd::RegisterContentExpandClass()
{
    if (g_bContentExpandClassRegistered)
        return true;
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // A class of this name that the module already has is accepted, since registering it a second
    // time would fail.
    if (::GetClassInfoA(hInstance, GetWindowClassName(), &wc))
    {
        g_bContentExpandClassRegistered = true;
        return true;
    }
    // CS_DBLCLKS is required for the double-click options: without it the system sends no
    // double-click messages to the window. No background brush is set, as WM_ERASEBKGND is
    // answered without erasing.
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassA(&wc) == 0)
        return false;
    g_bContentExpandClassRegistered = true;
    return true;
}

BOOL CExtContentExpandWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Makes creation by any route use the popup's class; FALSE cancels the creation when the class
    // can't be registered.
    if (!RegisterContentExpandClass())
        return FALSE;
    cs.lpszClass = GetWindowClassName();
    return CWnd::PreCreateWindow(cs);
}

void CExtContentExpandWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A window not made by ShowOverItem takes the region at once.
    if ((m_nState & STATE_SHOWN) == 0 && m_rgnWnd.GetSafeHandle() != nullptr)
    {
        // SetWindowRgn takes the handle over on success, so the window gets a copy and m_rgnWnd
        // remains with the object. The copy is detached only then; after a failure its destructor
        // frees it.
        CRgn rgnCopy;
        if (rgnCopy.CreateRectRgn(0, 0, 0, 0) && rgnCopy.CopyRgn(&m_rgnWnd) != ERROR &&
            ::SetWindowRgn(m_hWnd, static_cast<HRGN>(rgnCopy.GetSafeHandle()), TRUE))
            rgnCopy.Detach();
    }
}

// The item rectangle is in the owner's client coordinates. With ECW_CONTENT it is the item's area;
// otherwise it is a line, vertical when its width is zero. pOwnerDropTarget is neither copied nor
// owned, so it must outlive the popup's display.
bool CExtContentExpandWnd::ShowOverItem(const RECT& rcItem, CWnd* pWndOwner, DWORD dwOptions,
                                        COleDropTarget* pOwnerDropTarget, CWnd* pWndSubstitute)
{
    if (!RegisterContentExpandClass())
        return false;
    // A popup already shown is closed first, even if the new owner is then refused.
    if (m_pWndOwner != nullptr)
        Dismiss();
    if (pWndOwner == nullptr || pWndOwner->GetSafeHwnd() == nullptr)
        return false;
    // Must be set before CreateEx: PreSubclassWindow runs during creation and leaves the region
    // alone when it sees this bit.
    m_nState |= STATE_SHOWN;
    m_pWndOwner = pWndOwner;
    m_dwOptions = dwOptions;
    m_rcWnd = rcItem;
    ::MapWindowPoints(pWndOwner->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&m_rcWnd), 2);
    // Needs the options and the screen rectangle set above, and must precede CreateEx because it
    // enlarges m_rcWnd to make room for the markers.
    UpdateRegions();
    const DWORD dwExStyle = WS_EX_TOPMOST | ((dwOptions & ECW_TRANSPARENT) != 0 ? WS_EX_TRANSPARENT : 0);
    if (!CreateEx(dwExStyle, GetWindowClassName(), "", WS_POPUP, m_rcWnd.left, m_rcWnd.top, m_rcWnd.Width(),
                  m_rcWnd.Height(), pWndOwner->GetSafeHwnd(), nullptr))
    {
        // Clears the owner, options and regions stored above, so a failed call leaves no
        // half-shown state.
        Dismiss();
        return false;
    }
    // The window owns its region from now on.
    if (m_rgnWnd.GetSafeHandle() != nullptr &&
        ::SetWindowRgn(m_hWnd, static_cast<HRGN>(m_rgnWnd.GetSafeHandle()), FALSE))
        m_rgnWnd.Detach();
    // Made after CreateEx because the constructor registers it on this window at once.
    if (pOwnerDropTarget != nullptr)
        m_pDropTarget = new CExtRedirectOleDropTarget(pOwnerDropTarget, pWndSubstitute, this);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Showing the window sends messages synchronously, and one of them may have closed it; hence
    // the test of m_hWnd.
    if ((dwOptions & ECW_NO_CAPTURE) == 0 && m_hWnd != nullptr)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    return true;
}

void CExtContentExpandWnd::DeleteDropTarget()
{
    if (m_pDropTarget == nullptr)
        return;
    // The member is cleared before the object is revoked and deleted, so a nested or later call
    // finds null and does nothing. Dismiss, WM_DESTROY and ResetState all come through here.
    CExtRedirectOleDropTarget* pDropTarget = m_pDropTarget;
    m_pDropTarget = nullptr;
    pDropTarget->Revoke();
    delete pDropTarget;
}

void CExtContentExpandWnd::Dismiss()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // Has to happen before ResetState, which forgets both the owner and the options.
        if ((m_dwOptions & ECW_NO_BACKGROUND) != 0 && m_pWndOwner != nullptr && ::IsWindow(m_pWndOwner->GetSafeHwnd()))
            ::InvalidateRect(m_pWndOwner->GetSafeHwnd(), nullptr, TRUE);
        // Capture is released only if this window holds it; another window's capture is left
        // alone.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // Revoked while the window handle is still valid, as OLE needs it to end the registration.
        DeleteDropTarget();
        DestroyWindow();
    }
    // Also runs without a window, which is how a failed creation is cleaned up.
    ResetState();
}

void CExtContentExpandWnd::ResetState()
{
    m_nState &= static_cast<BYTE>(~(STATE_SHOWN | STATE_VERTICAL_MARKER));
    // Only forgotten, not deleted: a font received with WM_SETFONT belongs to its sender.
    m_hFont = nullptr;
    m_pWndOwner = nullptr;
    DeleteDropTarget();
    m_rcWnd.SetRectEmpty();
    m_rcItem.SetRectEmpty();
    m_dwOptions = ECW_DEFAULT;
    m_rgnMarker.DeleteObject();
    m_rgnItem.DeleteObject();
    m_brushMarker.DeleteObject();
    // A region handed to a window was detached; one never handed is ours.
    m_rgnWnd.DeleteObject();
}

// ---------------------------------------------------------------------------
// Regions

void CExtContentExpandWnd::AddToMarkerRegion(HRGN hRgn)
{
    // Merges a region into the marker; the handle stays the caller's. The marker has no handle
    // until the first piece arrives, and UpdateRegions and PaintContent take that as "no markers".
    if (hRgn == nullptr)
        return;
    if (m_rgnMarker.GetSafeHandle() == nullptr)
    {
        // CombineRgn needs an existing destination region, so an empty one is made first.
        m_rgnMarker.CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(static_cast<HRGN>(m_rgnMarker.GetSafeHandle()), hRgn, nullptr, RGN_COPY);
        return;
    }
    ::CombineRgn(static_cast<HRGN>(m_rgnMarker.GetSafeHandle()), static_cast<HRGN>(m_rgnMarker.GetSafeHandle()), hRgn,
                 RGN_OR);
}

void CExtContentExpandWnd::AddArrow(int nGlyph, int x, int y)
{
    // An empty table slot simply adds no arrow.
    const CExtPaintManager::GlyphImage* pGlyph = g_pGlyphTable[nGlyph];
    if (pGlyph == nullptr)
        return;
    CRgn rgn;
    pGlyph->CreateRegionByPixelCallback(rgn);
    if (rgn.GetSafeHandle() == nullptr)
        return;
    // The glyph's region starts at its own origin; x and y place its upper left corner in window
    // coordinates.
    rgn.OffsetRgn(x, y);
    AddToMarkerRegion(static_cast<HRGN>(rgn.GetSafeHandle()));
}

void CExtContentExpandWnd::AddDot(int x, int y)
{
    // Here x and y are the dot's centre, unlike AddArrow, where they are the corner.
    CRgn rgn;
    if (rgn.CreateEllipticRgn(x - DOT_SIZE / 2, y - DOT_SIZE / 2, x + DOT_SIZE / 2, y + DOT_SIZE / 2))
        AddToMarkerRegion(static_cast<HRGN>(rgn.GetSafeHandle()));
}

// On entry m_rcWnd is the bare item or line in screen coordinates; on return it is the popup's
// rectangle with the margins, and m_rcItem is the item within that window. A second call without
// resetting m_rcWnd would add the margins again.
void CExtContentExpandWnd::UpdateRegions()
{
    m_rgnMarker.DeleteObject();
    m_rgnItem.DeleteObject();
    m_rgnWnd.DeleteObject();
    m_nState &= static_cast<BYTE>(~STATE_VERTICAL_MARKER);
    CRect rcWnd = m_rcWnd;
    m_rcItem.SetRect(0, 0, rcWnd.Width(), rcWnd.Height());
    const bool bArrows = (m_dwOptions & ECW_ARROWS) != 0;
    const bool bDots = (m_dwOptions & ECW_DOTS) != 0;
    if ((m_dwOptions & ECW_CONTENT) != 0)
    {
        if (bArrows)
        {
            rcWnd.InflateRect(ARROW_MARGIN, ARROW_MARGIN);
            m_rcItem.OffsetRect(ARROW_MARGIN, ARROW_MARGIN);
            const int W = rcWnd.Width();
            const int H = rcWnd.Height();
            // Each arrow points inward at a corner of the item.
            AddArrow(GLYPH_DIAGONAL_DOWN_RIGHT, 0, 0);
            // W - ARROW_MARGIN is the item's right edge in window coordinates, so the arrow lies
            // in the margin outside the item. The bottom arrows use H the same way.
            AddArrow(GLYPH_DIAGONAL_DOWN_LEFT, W - ARROW_MARGIN, 0);
            AddArrow(GLYPH_DIAGONAL_UP_RIGHT, 0, H - ARROW_MARGIN);
            AddArrow(GLYPH_DIAGONAL_UP_LEFT, W - ARROW_MARGIN, H - ARROW_MARGIN);
        }
        if (bDots)
        {
            // With arrows, the margin they added also serves the dots; adding another would move
            // the item away from its arrows.
            if (!bArrows)
            {
                rcWnd.InflateRect(DOTS_MARGIN, DOTS_MARGIN);
                m_rcItem.OffsetRect(DOTS_MARGIN, DOTS_MARGIN);
            }
            const CRect& I = m_rcItem;
            const int w = I.Width();
            const int h = I.Height();
            // An item whose perimeter is shorter than one step gets no dots.
            if (2 * (w + h) >= DOT_STEP)
            {
                // The top row is measured from the left and the bottom row from the right, so the
                // rows mirror each other and the spacing runs on around the item.
                for (int x = DOT_STEP / 2; x < w; x += DOT_STEP)
                {
                    AddDot(I.left + x, I.top);
                    AddDot(I.right - x, I.bottom);
                }
                // Starting at half the remainder centres the column: a remainder of 6 leaves 3
                // pixels at either end. With no remainder the first dot sits on a corner, and y <
                // h keeps the column off the opposite one.
                for (int y = (h % DOT_STEP) / 2; y < h; y += DOT_STEP)
                {
                    AddDot(I.left, I.bottom - y);
                    AddDot(I.right, I.top + y);
                }
            }
        }
        m_rgnItem.CreateRectRgnIndirect(&m_rcItem);
        m_rgnWnd.CreateRectRgn(0, 0, 0, 0);
        if (m_rgnMarker.GetSafeHandle() != nullptr)
            m_rgnWnd.CombineRgn(&m_rgnItem, &m_rgnMarker, RGN_OR);
        else
            m_rgnWnd.CopyRgn(&m_rgnItem);
        // Cutting out the item leaves only the markers as window, so the owner's item shows
        // through and mouse input there goes to what lies beneath.
        if ((m_dwOptions & ECW_NO_ITEM_AREA) != 0)
            m_rgnWnd.CombineRgn(&m_rgnWnd, &m_rgnItem, RGN_DIFF);
    }
    else
    {
        // A rectangle (50, 10, 50, 90) is a vertical line of length 80; (10, 50, 90, 50) is a
        // horizontal one.
        const bool bVertical = m_rcWnd.Width() == 0;
        if (bVertical)
            m_nState |= STATE_VERTICAL_MARKER;
        if (bArrows)
        {
            if (bVertical)
            {
                // Half a margin goes to either side, so the line runs down the middle of the
                // arrows; a full margin at each end holds the arrow itself.
                rcWnd.InflateRect(ARROW_MARGIN / 2, ARROW_MARGIN);
                m_rcItem.OffsetRect(ARROW_MARGIN / 2, ARROW_MARGIN);
                AddArrow(GLYPH_ARROW_DOWN, 0, 0);
                // Measured back from the window's end, so the arrow ends flush with it and points
                // at the line.
                AddArrow(GLYPH_ARROW_UP, 0, rcWnd.Height() - ARROW_SIZE);
            }
            else
            {
                rcWnd.InflateRect(ARROW_MARGIN, ARROW_MARGIN / 2);
                m_rcItem.OffsetRect(ARROW_MARGIN, ARROW_MARGIN / 2);
                AddArrow(GLYPH_ARROW_RIGHT, 0, 0);
                AddArrow(GLYPH_ARROW_LEFT, rcWnd.Width() - ARROW_SIZE, 0);
            }
        }
        if (bDots)
        {
            if (!bArrows)
            {
                // The line three pixels wide: one before it, two after it.
                if (bVertical)
                {
                    // A line at x = 50 gives a window from 49 to 52, in which the line is at x =
                    // 1.
                    rcWnd.left -= 1;
                    rcWnd.right += 2;
                    m_rcItem.OffsetRect(1, 0);
                }
                else
                {
                    rcWnd.top -= 1;
                    rcWnd.bottom += 2;
                    m_rcItem.OffsetRect(0, 1);
                }
            }
            const int nLength = bVertical ? m_rcItem.Height() : m_rcItem.Width();
            // Centred as in the content mode; a line of length zero gets no dots.
            for (int p = (nLength % DOT_STEP) / 2; p < nLength; p += DOT_STEP)
            {
                if (bVertical)
                    AddDot(m_rcItem.left, m_rcItem.top + p);
                else
                    AddDot(m_rcItem.left + p, m_rcItem.top);
            }
        }
        // The window consists of its markers alone. With neither arrows nor dots the region stays
        // empty and nothing is visible.
        m_rgnWnd.CreateRectRgn(0, 0, 0, 0);
        if (m_rgnMarker.GetSafeHandle() != nullptr)
            m_rgnWnd.CopyRgn(&m_rgnMarker);
    }
    m_rcWnd = rcWnd;
}

// ---------------------------------------------------------------------------
// Painting and input

void CExtContentExpandWnd::PaintContent(CDC& dcPaint)
{
    if (m_dwOptions == 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    DWORD dwFlags = CExtMemoryDC::MDC_OFFSCREEN;
    if ((m_dwOptions & ECW_NO_BACKGROUND) == 0)
        dwFlags |= CExtMemoryDC::MDC_FILL_BACKGROUND;
    if ((m_dwOptions & ECW_COPY_SCREEN) != 0)
        dwFlags |= CExtMemoryDC::MDC_COPY_TARGET;
    CExtMemoryDC dc(&dcPaint, &rcClient, dwFlags);
    // The item is drawn before the markers so that they lie on top of it.
    if ((m_dwOptions & ECW_CONTENT) != 0 && (m_dwOptions & ECW_NO_ITEM_AREA) == 0 && !m_rcItem.IsRectEmpty() &&
        dc.RectVisible(&m_rcItem))
    {
        // The data lives on the stack and is valid only during the SendMessage call; the owner
        // must draw at once and not keep the pointer.
        ITEM_CONTENT_PAINT_DATA data;
        data.m_pDC = &dc;
        data.m_rcItem = m_rcItem;
        LRESULT lPainted = 0;
        if (m_pWndOwner != nullptr && ::IsWindow(m_pWndOwner->GetSafeHwnd()))
            lPainted =
                ::SendMessageA(m_pWndOwner->GetSafeHwnd(), g_nMsgPaintItemContent, reinterpret_cast<WPARAM>(&data), 0);
        // A zero answer means that the owner drew nothing, or is gone; the button-face colour then
        // stands in for the content.
        if (lPainted == 0)
            dc.FillSolidRect(&rcClient, GetPaintManager()->GetColor(COLOR_BTNFACE, this));
    }
    if (m_rgnMarker.GetSafeHandle() != nullptr)
    {
        // Created at the first paint that needs it and kept for later ones until ResetState.
        if (m_brushMarker.GetSafeHandle() == nullptr)
            m_brushMarker.CreateSolidBrush(RGB(255, 0, 0));
        dc.FillRgn(&m_rgnMarker, &m_brushMarker);
    }
}

// Returns true when lResult is the final answer, false when WindowProc should go on to the default
// processing. m_pWndOwner must not be null, which WindowProc checks beforehand.
bool CExtContentExpandWnd::HandOver(UINT message, WPARAM wParam, LPARAM, LRESULT& lResult)
{
    if (message == WM_MOUSEACTIVATE)
    {
        if ((m_dwOptions & ECW_MOUSEACTIVATE) == 0)
            return false;
        // The answer is stored in the options from bit 24 up. A stored 3 is 0x03000000, shifts
        // down to 3 and gives MA_NOACTIVATE: the click is delivered without activating the popup.
        // Values outside 1 to 4 leave the decision to the default processing.
        switch ((m_dwOptions & ECW_MOUSEACTIVATE_MASK) >> 24)
        {
        case 1:
            lResult = MA_ACTIVATE;
            return true;
        case 2:
            lResult = MA_ACTIVATEANDEAT;
            return true;
        case 3:
            lResult = MA_NOACTIVATE;
            return true;
        case 4:
            lResult = MA_NOACTIVATEANDEAT;
            return true;
        default:
            return false;
        }
    }
    const DWORD dwBit = HandOverBitOf(message);
    if (dwBit == 0 || (m_dwOptions & dwBit) == 0)
        return false;
    // Copied because the owner may dismiss the popup while handling the message, which clears
    // these members before they are needed below.
    const HWND hWndSelf = m_hWnd;
    const HWND hWndOwner = m_pWndOwner->GetSafeHwnd();
    const DWORD dwOptions = m_dwOptions;
    POINT pt;
    ::GetCursorPos(&pt);
    // The wheel message carries screen coordinates, as the platform defines
    // it; the others the owner's client coordinates.
    if (message != WM_MOUSEWHEEL)
        ::ScreenToClient(hWndOwner, &pt);
    // The casts keep negative coordinates, as on a monitor left of the primary one: -20 is packed
    // as 0xFFEC and reads back as -20 when taken as a signed short.
    const LPARAM lParamOwner = MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y));
    const LRESULT lOwner = ::IsWindow(hWndOwner) ? ::SendMessageA(hWndOwner, message, wParam, lParamOwner) : 0;
    // The owner may have closed the popup, or closed it and shown it again under a new handle.
    // Only the window that received the message is dismissed below, not a newer one. IsWindow
    // comes first, so m_hWnd is read only while the old window exists.
    const bool bStillShown = ::IsWindow(hWndSelf) && m_hWnd == hWndSelf;
    if ((dwOptions & ECW_STAY_OPEN) == 0 && bStillShown)
        Dismiss();
    // Without ECW_OWNER_RESULT the sender gets 0, whatever the owner answered.
    lResult = (dwOptions & ECW_OWNER_RESULT) != 0 ? lOwner : 0;
    // A popup that closed meanwhile does no processing of its own.
    if ((dwOptions & ECW_DEFAULT_PROCESSING) == 0 || !::IsWindow(hWndSelf))
        return true;
    return false;
}

LRESULT CExtContentExpandWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        // No non-client area: the client rectangle is the window rectangle.
        return 0;
    case WM_PAINT:
    {
        CPaintDC dc(this);
        PaintContent(dc);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased; PaintContent supplies it through the memory DC, which
        // avoids flicker.
        return 1;
    case WM_SETFONT:
        // Nothing in this class's painting selects the font; it is kept for whoever asks with
        // WM_GETFONT.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0)
            Invalidate(TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_DESTROY:
        // Covers a window destroyed without Dismiss, for instance together with its owner; the
        // drop target must go while the handle is valid.
        DeleteDropTarget();
        break;
    default:
        // Without an owner, as for a window not made by ShowOverItem, mouse messages get the
        // default processing.
        if (m_pWndOwner != nullptr &&
            (message == WM_MOUSEACTIVATE || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)))
        {
            LRESULT lResult = 0;
            const HWND hWndSelf = m_hWnd;
            if (HandOver(message, wParam, lParam, lResult))
                return lResult;
            if (!::IsWindow(hWndSelf))
                return lResult;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
