/*
 * Runs the pop-up as a state machine: idle, appearing, shown, disappearing, idle. Notify sends a
 * heap-allocated entry to the window, whose handler merges it with a matching one or appends it to
 * m_queue. ShowNext starts the front entry when the state is idle; timer steps then move m_pos
 * until the window is in place, and a click starts the way back. Finish hides the window, posts
 * the end message and calls ShowNext again. Create must precede Notify and a skin with a cut-out
 * colour; SetSkin must precede SetTextRect, whose rectangle it resets.
 */
#include "client/ctl_notifier.h"

#include "auction/lot.h"
#include "auction/lot_array.h"
#include "auction/room_table.h"
#include "auction/tender.h"

#include <vector>

IMPLEMENT_DYNAMIC(CCtlNotifier, CWnd)

CNotificationLotKey CNotificationLotKey::FromLot(const CLot& lot)
{
    CNotificationLotKey key;
    key.tender = lot.GetTenderKey();
    key.lot = lot.GetLotNumber();
    key.item = lot.GetItemNumber();
    return key;
}

CLot* FindNotificationLot(const CRoomTable& rooms, const CNotificationLotKey& key)
{
    CTender* tender = rooms.FindTender(key.tender);
    return tender != nullptr ? tender->GetLots().FindLot(key.lot, key.item) : nullptr;
}

BEGIN_MESSAGE_MAP(CCtlNotifier, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_NOTIFIER_QUEUE, &CCtlNotifier::OnQueueMessage)
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, &CCtlNotifier::OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, &CCtlNotifier::OnMouseLeave)
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CCtlNotifier::OnPrintClient)
END_MESSAGE_MAP()

CCtlNotifier::CCtlNotifier() = default;

// The window is destroyed while this class is still intact, so that OnDestroy runs with the queue
// it has to clear.
CCtlNotifier::~CCtlNotifier()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CCtlNotifier::Create(CWnd* pOwner)
{
    // The owner is kept as a handle, not a CWnd pointer, so that Finish can ask IsWindow before
    // posting to an owner that may be gone.
    m_hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    LPCTSTR cls =
        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    return CreateEx(0, cls, nullptr, WS_POPUP, 0, 0, 0, 0, m_hOwner, nullptr);
}

int CCtlNotifier::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hHand = ::LoadCursor(nullptr, IDC_HAND);
    return 0;
}

// Entries still waiting are dropped without an end message. The timers are killed while the window
// handle is still valid.
void CCtlNotifier::OnDestroy()
{
    KillTimer(kTimerAppear);
    KillTimer(kTimerDisappear);
    m_queue.clear();
    m_state = kIdle;
    CWnd::OnDestroy();
}

// Detach hands the bitmap to the other overload, which stores it in m_skin. A failed load drops
// the previous skin and its size as well.
BOOL CCtlNotifier::SetSkin(UINT nBitmapId, int red, int green, int blue)
{
    CBitmap loaded;
    if (!loaded.LoadBitmap(nBitmapId))
    {
        m_skin.DeleteObject();
        m_cx = m_cy = 0;
        return FALSE;
    }
    return SetSkin(static_cast<HBITMAP>(loaded.Detach()), red, green, blue);
}

BOOL CCtlNotifier::SetSkin(HBITMAP hBitmap, int red, int green, int blue)
{
    m_skin.DeleteObject();
    m_cx = m_cy = 0;
    if (hBitmap == nullptr || !m_skin.Attach(hBitmap))
        return FALSE;
    BITMAP bm = {};
    m_skin.GetBitmap(&bm);
    m_cx = bm.bmWidth;
    m_cy = bm.bmHeight;
    m_textRect.SetRect(0, 0, m_cx, m_cy);
    // The parts are compared as 16-bit values, so 65535 counts as -1 too, and a single -1 turns
    // the cut-out off. The region belongs to a window, so a skin set before Create keeps its full
    // rectangle.
    if (static_cast<short>(red) != -1 && static_cast<short>(green) != -1 && static_cast<short>(blue) != -1 &&
        GetSafeHwnd() != nullptr)
    {
        HRGN rgn = CreateRegionFromBitmap(static_cast<HBITMAP>(m_skin.GetSafeHandle()),
                                          RGB(red & 0xFF, green & 0xFF, blue & 0xFF));
        // SetWindowRgn takes the region over when it succeeds, so it is deleted here only after a
        // failure.
        if (rgn != nullptr && ::SetWindowRgn(m_hWnd, rgn, TRUE) == 0)
            ::DeleteObject(rgn);
    }
    return TRUE;
}

HRGN CCtlNotifier::CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF transparent)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof(bm), &bm) == 0)
        return nullptr;
    const int width = bm.bmWidth & ~3; // rows of a multiple of 4 pixels: no padding
    const int height = bm.bmHeight;
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 3);
    HDC hdc = ::GetDC(nullptr);
    int rows = ::GetDIBits(hdc, hBitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hdc);
    if (rows == 0)
        return nullptr;
    HRGN rgn = ::CreateRectRgn(0, 0, width, height);
    HRGN dot = ::CreateRectRgn(0, 0, 1, 1);
    const BYTE r = GetRValue(transparent), g = GetGValue(transparent), b = GetBValue(transparent);
    for (int y = 0; y < height; ++y)
    {
        const BYTE* p = pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, p += 3)
        {
            // DIB pixels are stored blue, green, red. Each pixel lies inside the full rectangle
            // and is visited once, so XOR takes it out; a second visit would put it back.
            if (p[0] == b && p[1] == g && p[2] == r)
            {
                ::SetRectRgn(dot, x, y, x + 1, y + 1);
                ::CombineRgn(rgn, rgn, dot, RGN_XOR);
            }
        }
    }
    ::DeleteObject(dot);
    return rgn;
}

// Both fonts share the height and face of one base font and differ in style alone: style 5 is 1 +
// 4, bold and underlined. If the base font cannot be made, the earlier fonts stay.
void CCtlNotifier::SetFonts(LPCSTR face, int tenthsOfPoint, UINT normalStyle, UINT hoverStyle)
{
    CFont base;
    if (!base.CreatePointFont(tenthsOfPoint, face))
        return;
    LOGFONT lf = {};
    base.GetLogFont(&lf);
    auto make = [&lf](CFont& font, UINT style) {
        LOGFONT l = lf;
        l.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
        l.lfItalic = (style & 2) ? TRUE : FALSE;
        l.lfUnderline = (style & 4) ? TRUE : FALSE;
        font.DeleteObject();
        font.CreateFontIndirect(&l);
    };
    make(m_fontNormal, normalStyle);
    make(m_fontHover, hoverStyle);
}

void CCtlNotifier::SetColours(COLORREF normal, COLORREF hover)
{
    m_colNormal = normal;
    m_colHover = hover;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CCtlNotifier::SetTextRect(int left, int top, int right, int bottom)
{
    m_textRect.SetRect(left, top, right, bottom);
}

LRESULT CCtlNotifier::Notify(LPCSTR text, int flag, const CLot* lot)
{
    if (lot == nullptr)
        return Notify(text, flag, static_cast<const CNotificationLotKey*>(nullptr));
    CNotificationLotKey key = CNotificationLotKey::FromLot(*lot);
    return Notify(text, flag, &key);
}

// OnQueueMessage takes the entry over before this call returns, because the message is sent and
// not posted. The result is 0 with or without a window, so it says nothing about success.
LRESULT CCtlNotifier::Notify(LPCSTR text, int flag, const CNotificationLotKey* key)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    auto* n = new CNotification;
    n->text = text != nullptr ? text : "";
    n->flag = flag;
    if (key != nullptr)
    {
        n->hasLot = true;
        n->key = *key;
    }
    return SendMessage(WM_NOTIFIER_QUEUE, 0, reinterpret_cast<LPARAM>(n));
}

// Each call creates an owner, so pass a message's lParam once; a second call would free the same
// key twice.
std::unique_ptr<CNotificationLotKey> CCtlNotifier::TakeLotKey(LPARAM lParam)
{
    return std::unique_ptr<CNotificationLotKey>(reinterpret_cast<CNotificationLotKey*>(lParam));
}

bool CNotificationLotKey::operator==(const CNotificationLotKey& o) const
{
    return tender == o.tender && lot == o.lot && item == o.item;
}

LRESULT CCtlNotifier::OnQueueMessage(WPARAM, LPARAM lParam)
{
    std::unique_ptr<CNotification> n(reinterpret_cast<CNotification*>(lParam));
    if (!n)
        return 0;
    // One notification of a kind per lot waits: a repeat replaces the one
    // on the screen (until it is clicked) or in the queue, so that a server
    // repeating a record cannot pile up pop-ups only clicks remove.
    if (n->hasLot)
    {
        // A pop-up sliding out does not match: it has already been dismissed, so the repeat goes
        // to the queue and is shown afterwards.
        if ((m_state == kAppearing || m_state == kShown) && m_hasLot && m_flag == n->flag && m_key == n->key)
        {
            if (m_text != n->text)
            {
                m_text = n->text;
                if (GetSafeHwnd() != nullptr)
                    Invalidate(FALSE);
            }
            return 0;
        }
        for (std::unique_ptr<CNotification>& waiting : m_queue)
        {
            if (waiting->hasLot && waiting->flag == n->flag && waiting->key == n->key)
            {
                waiting = std::move(n);
                return 0;
            }
        }
    }
    m_queue.push_back(std::move(n));
    ShowNext();
    return 0;
}

// Reckons from m_start, not m_pos, so the answer is the same while the window is still moving.
CRect CCtlNotifier::GetShownRect() const
{
    CPoint shown = m_start;
    switch (m_edge)
    {
    case kEdgeTop:
        shown.y += m_cy;
        break;
    case kEdgeLeft:
        shown.x += m_cx;
        break;
    case kEdgeRight:
        shown.x -= m_cx;
        break;
    default:
        shown.y -= m_cy;
        break;
    }
    return CRect(shown, CSize(m_cx, m_cy));
}

void CCtlNotifier::ShowNext()
{
    if (m_state != kIdle || m_queue.empty() || GetSafeHwnd() == nullptr)
        return;
    std::unique_ptr<CNotification> n = std::move(m_queue.front());
    m_queue.pop_front();
    Show(*n);
}

// The strip missing from the work area tells the edge. On a 1920 x 1080 screen, a work area
// starting at x = 60 gives left, one starting at y = 40 gives top, and one ending at y = 1040
// gives bottom, which is also the answer when nothing is missing.
int CCtlNotifier::EdgeFromWorkArea(const CRect& work, const CSize& screen)
{
    if (work.Width() < screen.cx)
        return work.left == 0 ? kEdgeRight : kEdgeLeft;
    if (work.Height() < screen.cy && work.top > 0)
        return kEdgeTop;
    return kEdgeBottom;
}

// The start lies just outside the work area. On the bottom edge, a 200 x 100 window and a work
// area ending at (1920, 1040) give the start (1720, 1040) and 50 steps, hence 400 / 50 = 8 ms per
// step to appear and 250 / 50 = 5 ms to disappear.
void CCtlNotifier::ComputeStart(int edge, const CRect& work, int w, int h, CPoint& start, UINT& appearMs,
                                UINT& disappearMs)
{
    // Half the travel in steps of 2 pixels; a skin of no size (not loaded)
    // gives one step rather than a division by zero.
    int steps;
    switch (edge)
    {
    case kEdgeTop:
        start = CPoint(work.right - w, work.top - h);
        steps = h / 2;
        break;
    case kEdgeLeft:
        start = CPoint(work.left - w, work.bottom - h);
        steps = w / 2;
        break;
    case kEdgeRight:
        start = CPoint(work.right, work.bottom - h);
        steps = w / 2;
        break;
    default:
        start = CPoint(work.right - w, work.bottom);
        steps = h / 2;
        break;
    }
    if (steps < 1)
        steps = 1;
    appearMs = AfxMax(1, kAppearMs / steps);
    disappearMs = AfxMax(1, kDisappearMs / steps);
}

void CCtlNotifier::Show(const CNotification& n)
{
    m_text = n.text;
    m_flag = n.flag;
    m_hasLot = n.hasLot;
    m_key = n.key;

    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    m_edge = EdgeFromWorkArea(work, screen);

    m_state = kAppearing;
    ComputeStart(m_edge, work, m_cx, m_cy, m_start, m_appearDelay, m_disappearDelay);
    m_pos = m_start;
    // Placed before it becomes visible, so that it does not flash at an old position.
    // SW_SHOWNOACTIVATE leaves the keyboard focus where it is.
    PlaceWindow();
    ShowWindow(SW_SHOWNOACTIVATE);
    SetTimer(kTimerAppear, m_appearDelay, nullptr);
}

void CCtlNotifier::PlaceWindow()
{
    SetWindowPos(nullptr, m_pos.x, m_pos.y, m_cx, m_cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// Works while the pop-up is still appearing, too; the way back then begins at the point reached so
// far.
void CCtlNotifier::Dismiss()
{
    if (m_state == kIdle || GetSafeHwnd() == nullptr)
        return;
    SetTimer(kTimerDisappear, m_disappearDelay, nullptr);
    // The state follows at the timer's first step; mark it now so that a
    // step of the appear timer in between does not keep sliding in.
    m_state = kDisappearing;
}

// Each step tests for the goal first and moves only if it is not reached: 100 pixels take 50
// moves, and the tick after them changes the state. An odd height such as 101 overshoots by one
// pixel going in, but the way back uses the same steps and meets m_start exactly.
void CCtlNotifier::TimerStep(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerAppear)
    {
        if (m_state != kAppearing)
        {
            // Dismissed while appearing: the slide out has taken over.
            KillTimer(kTimerAppear);
            return;
        }
        bool in;
        switch (m_edge)
        {
        case kEdgeTop:
            in = !(m_pos.y - m_start.y < m_cy);
            if (!in)
                m_pos.y += kStepPixels;
            break;
        case kEdgeLeft:
            in = !(m_pos.x - m_start.x < m_cx);
            if (!in)
                m_pos.x += kStepPixels;
            break;
        case kEdgeRight:
            in = !(m_pos.x > m_start.x - m_cx);
            if (!in)
                m_pos.x -= kStepPixels;
            break;
        default:
            in = !(m_pos.y > m_start.y - m_cy);
            if (!in)
                m_pos.y -= kStepPixels;
            break;
        }
        if (in)
        {
            KillTimer(kTimerAppear);
            m_state = kShown;
        }
        PlaceWindow();
    }
    else if (nIDEvent == kTimerDisappear)
    {
        if (m_state == kIdle)
        {
            KillTimer(kTimerDisappear);
            return;
        }
        m_state = kDisappearing;
        bool home;
        switch (m_edge)
        {
        case kEdgeTop:
            home = m_pos.y <= m_start.y;
            if (!home)
                m_pos.y -= kStepPixels;
            break;
        case kEdgeLeft:
            home = m_pos.x <= m_start.x;
            if (!home)
                m_pos.x -= kStepPixels;
            break;
        case kEdgeRight:
            home = m_pos.x >= m_start.x;
            if (!home)
                m_pos.x += kStepPixels;
            break;
        default:
            home = m_pos.y >= m_start.y;
            if (!home)
                m_pos.y += kStepPixels;
            break;
        }
        if (home)
            Finish();
        else
            PlaceWindow();
    }
}

// The order matters: the state must be idle before ShowNext, which otherwise returns at once, and
// the end message must be built before it, because Show overwrites m_flag and m_key. As the
// message is posted, the next pop-up may already be moving when the owner handles it.
void CCtlNotifier::Finish()
{
    KillTimer(kTimerDisappear);
    KillTimer(kTimerAppear);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_HIDEWINDOW);
    m_state = kIdle;
    m_bHover = false;
    if (m_hOwner != nullptr && ::IsWindow(m_hOwner))
    {
        CNotificationLotKey* key = m_hasLot ? new CNotificationLotKey(m_key) : nullptr;
        // The receiver owns the key only if the post succeeds; after a failure nobody else would
        // free it.
        if (!::PostMessage(m_hOwner, WM_NOTIFIER_DONE, static_cast<WPARAM>(m_flag), reinterpret_cast<LPARAM>(key)))
            delete key;
    }
    ShowNext();
}

void CCtlNotifier::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerAppear || nIDEvent == kTimerDisappear)
        TimerStep(nIDEvent);
    CWnd::OnTimer(nIDEvent);
}

void CCtlNotifier::OnLButtonUp(UINT nFlags, CPoint point)
{
    Dismiss();
    CWnd::OnLButtonUp(nFlags, point);
}

void CCtlNotifier::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows ends a tracking request once it has delivered its message, so every move renews it.
    // A hover time of 1 ms makes the highlight appear almost at once.
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    ::TrackMouseEvent(&tme);
    CWnd::OnMouseMove(nFlags, point);
}

LRESULT CCtlNotifier::OnMouseHover(WPARAM, LPARAM)
{
    if (!m_bHover)
    {
        m_bHover = true;
        // Erasing puts the skin back first; the text has a transparent background and would
        // otherwise be drawn over its previous look.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return 0;
}

LRESULT CCtlNotifier::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_bHover)
    {
        m_bHover = false;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return 0;
}

BOOL CCtlNotifier::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_hHand != nullptr)
    {
        ::SetCursor(m_hHand);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CCtlNotifier::OnEraseBkgnd(CDC* pDC)
{
    if (m_skin.GetSafeHandle() == nullptr)
        return CWnd::OnEraseBkgnd(pDC);
    HDC mem = ::CreateCompatibleDC(pDC->GetSafeHdc());
    if (mem != nullptr)
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old object goes back
        // before SetSkin may need to replace m_skin.
        HGDIOBJ old = ::SelectObject(mem, m_skin.GetSafeHandle());
        ::BitBlt(pDC->GetSafeHdc(), 0, 0, m_cx, m_cy, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    return TRUE;
}

void CCtlNotifier::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint sends the erase message when the area is marked for it, so the skin is drawn
    // before the text.
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    PaintText(hdc);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CCtlNotifier::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (pDC == nullptr)
        return 0;
    if ((lParam & PRF_ERASEBKGND) != 0)
        OnEraseBkgnd(pDC);
    PaintText(pDC->GetSafeHdc());
    return 0;
}

void CCtlNotifier::PaintText(HDC hdc)
{
    CFont& font = m_bHover ? m_fontHover : m_fontNormal;
    // Until SetFonts has succeeded there is no handle, and the DC's current font is used.
    HGDIOBJ old = font.GetSafeHandle() != nullptr ? ::SelectObject(hdc, font.GetSafeHandle()) : nullptr;
    ::SetTextColor(hdc, m_bHover ? m_colHover : m_colNormal);
    ::SetBkMode(hdc, TRANSPARENT);
    RECT rc = m_textRect;
    // The text holds the server's names: an "&" in one is no mnemonic.
    ::DrawTextA(hdc, m_text, m_text.GetLength(), &rc,
                DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (old != nullptr)
        ::SelectObject(hdc, old);
}
