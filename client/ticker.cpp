#include "client/ticker.h"

#include "toolkit/theme/paint_manager.h"

#include <mmsystem.h>

IMPLEMENT_DYNCREATE(CMarqueeThread, CWinThread)
IMPLEMENT_DYNAMIC(CRollBar, CControlBar)

// ===========================================================================
// CMarqueeThread
// ===========================================================================

CMarqueeThread::CMarqueeThread() : m_clrBack(static_cast<LONG>(::GetSysColor(COLOR_BTNFACE)))
{
    // Unnamed: a named event would be shared with every other instance of
    // the program on the desktop, whose timers would pace this ticker too.
    m_hTick = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

CMarqueeThread::~CMarqueeThread()
{
    RemoveAll();
    if (m_hTick != nullptr)
        ::CloseHandle(m_hTick);
}

void CMarqueeThread::SetBar(CRollBar* bar)
{
    m_pBar = bar;
    m_pMainWnd = bar;
    m_hwndBar = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
}

void CMarqueeThread::AddText(LPCSTR text)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || text == nullptr)
        return;
    HWND hwnd = m_pBar->GetSafeHwnd();
    HDC hdc = ::GetDC(hwnd);
    if (hdc == nullptr)
        return;
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, text, lstrlenA(text), &size);
    ::ReleaseDC(hwnd, hdc);
    AddTextWidth(text, size.cx);
}

void CMarqueeThread::AddTextWidth(LPCSTR text, int width)
{
    // The item is built completely before it is linked under the lock.
    auto* item = new CRollItem;
    item->text = text != nullptr ? text : "";
    item->limit = -width - 1;
    CSingleLock guard(&m_lock, TRUE);
    if (m_pHead == nullptr)
        m_nScrolled = 0;
    item->x = m_stripEnd + m_nScrolled;
    m_stripEnd += width + kTextGap;
    if (m_pTail != nullptr)
        m_pTail->next = item;
    else
        m_pHead = item;
    m_pTail = item;
    ++m_nItems;
    DropUnshownBacklog();
}

void CMarqueeThread::DropUnshownBacklog()
{
    // More than one bar width of text waiting beyond the right border: the
    // oldest lines not yet shown go (the history keeps them), so that the
    // newest comes into view within one pass of the bar. Lines in view stay,
    // and so does the newest.
    const int width = m_viewWidth;
    if (width <= 0)
        return;
    CRollItem* before = nullptr;
    CRollItem* item = m_pHead;
    while (item != nullptr && item->x - m_nScrolled < width)
    {
        before = item;
        item = item->next;
    }
    while (m_stripEnd - width > width && item != nullptr && item->next != nullptr)
    {
        CRollItem* next = item->next;
        const int span = next->x - item->x;
        for (CRollItem* later = next; later != nullptr; later = later->next)
            later->x -= span;
        m_stripEnd -= span;
        if (before != nullptr)
            before->next = next;
        else
            m_pHead = next;
        --m_nItems;
        delete item;
        item = next;
    }
}

BOOL CMarqueeThread::InitInstance()
{
    // Make sure the thread has a message queue before anyone posts to it.
    MSG msg;
    ::PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    if (m_hTick == nullptr)
        return FALSE;
    TIMECAPS caps;
    if (::timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR)
        return FALSE;
    UINT period = caps.wPeriodMin > 3 ? caps.wPeriodMin : 3;
    if (period > caps.wPeriodMax)
        period = caps.wPeriodMax;
    m_period = period;
    m_periodSet = ::timeBeginPeriod(m_period) == TIMERR_NOERROR;
    return TRUE;
}

int CMarqueeThread::Run()
{
    if (m_stop == 0)
        m_timerId = ::timeSetEvent(kTickMs, m_period, reinterpret_cast<LPTIMECALLBACK>(m_hTick), 0,
                                   TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    if (m_timerId != 0)
    {
        HWND hwndBar = m_hwndBar;
        HDC hdc = hwndBar != nullptr ? ::GetDC(hwndBar) : nullptr;
        CDC dc;
        if (hdc != nullptr)
            dc.Attach(hdc);
        ::InterlockedExchange(&m_running, 1);
        ::WaitForSingleObject(m_hTick, INFINITE);
        MSG msg;
        while (m_stop == 0 &&
               !::PeekMessage(&msg, reinterpret_cast<HWND>(-1), WM_TICKER_STOP, WM_TICKER_STOP, PM_NOREMOVE))
        {
            if (Step() && hdc != nullptr)
            {
                Paint(&dc);
                // Outside the lock: the update is handled by the UI thread,
                // which may itself be waiting for the lock in AddText.
                ::InvalidateRect(hwndBar, nullptr, FALSE);
                ::UpdateWindow(hwndBar);
            }
            ::WaitForSingleObject(m_hTick, INFINITE);
        }
        ::timeKillEvent(m_timerId);
        m_timerId = 0;
        if (hdc != nullptr)
        {
            dc.Detach();
            ::ReleaseDC(hwndBar, hdc);
        }
        ::InterlockedExchange(&m_running, 0);
    }
    ExitInstance();
    HWND hwndParent = m_hwndBar != nullptr ? ::GetParent(m_hwndBar) : nullptr;
    if (hwndParent != nullptr)
        ::PostMessage(hwndParent, WM_TICKER_STOPPED, 0, 0);
    return 0;
}

int CMarqueeThread::ExitInstance()
{
    if (m_periodSet)
    {
        ::timeEndPeriod(m_period);
        m_periodSet = false;
    }
    RemoveAll();
    return 0;
}

bool CMarqueeThread::Step()
{
    int width = 0;
    if (m_hwndBar != nullptr)
    {
        RECT rc;
        if (::GetClientRect(m_hwndBar, &rc))
            width = rc.right - rc.left;
    }
    return Step(width);
}

bool CMarqueeThread::Step(int width)
{
    CSingleLock guard(&m_lock, TRUE);
    m_viewWidth = width;
    if (m_pHead == nullptr)
        return false;
    if (m_stripEnd <= width)
    {
        // Everything is in view: the strip stands still until a new text.
        m_stripEnd = width;
        return false;
    }
    --m_stripEnd;
    if (m_pHead->x - m_nScrolled - 1 < m_pHead->limit)
        RemoveFirst();
    ++m_nScrolled;
    return true;
}

void CMarqueeThread::Paint(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC hdc = pDC->GetSafeHdc();
    ::SetBkColor(hdc, GetBackColor());
    // Items lie left to right: those that start beyond the right edge of
    // what can be drawn are not drawn (a burst of events queues thousands of
    // them, and the user-interface thread waits for this lock to add more).
    RECT clip;
    const bool bClipped = ::GetClipBox(hdc, &clip) != ERROR;
    CSingleLock guard(&m_lock, TRUE);
    for (CRollItem* item = m_pHead; item != nullptr; item = item->next)
    {
        const int x = item->x - m_nScrolled;
        if (bClipped && x >= clip.right)
            break;
        ::TextOutA(hdc, x, kTextTop, item->text, item->text.GetLength());
    }
}

void CMarqueeThread::SetBackColor(COLORREF clr)
{
    ::InterlockedExchange(&m_clrBack, static_cast<LONG>(clr));
}

COLORREF CMarqueeThread::GetBackColor() const
{
    return static_cast<COLORREF>(::InterlockedCompareExchange(const_cast<volatile LONG*>(&m_clrBack), 0, 0));
}

bool CMarqueeThread::RemoveFirst()
{
    CSingleLock guard(&m_lock, TRUE);
    CRollItem* item = m_pHead;
    if (item == nullptr)
        return false;
    m_pHead = item->next;
    if (m_pHead == nullptr)
        m_pTail = nullptr;
    --m_nItems;
    delete item;
    return true;
}

void CMarqueeThread::RemoveAll()
{
    CSingleLock guard(&m_lock, TRUE);
    while (RemoveFirst())
    {}
}

int CMarqueeThread::GetStripEnd()
{
    CSingleLock guard(&m_lock, TRUE);
    return m_stripEnd;
}

void CMarqueeThread::SetStripEnd(int x)
{
    CSingleLock guard(&m_lock, TRUE);
    m_stripEnd = x;
}

std::vector<CMarqueeThread::ItemInfo> CMarqueeThread::GetItems()
{
    std::vector<ItemInfo> out;
    CSingleLock guard(&m_lock, TRUE);
    out.reserve(m_nItems);
    for (CRollItem* item = m_pHead; item != nullptr; item = item->next)
        out.push_back(ItemInfo{item->text, item->x - m_nScrolled, item->limit});
    return out;
}

int CMarqueeThread::GetItemCount()
{
    CSingleLock guard(&m_lock, TRUE);
    return m_nItems;
}

bool CMarqueeThread::Stop(DWORD timeoutMs)
{
    ::InterlockedExchange(&m_stop, 1);
    if (m_hThread == nullptr)
        return true;
    if (m_nThreadID != 0)
        ::PostThreadMessage(m_nThreadID, WM_TICKER_STOP, 0, 0);
    if (m_hTick != nullptr)
        ::SetEvent(m_hTick); // wake it now rather than at the next tick
    CClock& clock = CClock::Get();
    const int64_t started = clock.SteadyMilliseconds();
    for (;;)
    {
        const int64_t elapsed = clock.SteadyMilliseconds() - started;
        if (elapsed >= timeoutMs)
            return ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
        // The ticker thread's UpdateWindow is answered by this thread: keep
        // handling sent messages while waiting.
        const DWORD slice = timeoutMs - elapsed < kStopSliceMs ? DWORD(timeoutMs - elapsed) : DWORD(kStopSliceMs);
        const DWORD r = ::MsgWaitForMultipleObjects(1, &m_hThread, FALSE, slice, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return true;
        if (r == WAIT_OBJECT_0 + 1)
        {
            MSG msg;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        else if (r != WAIT_TIMEOUT)
        {
            return ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
        }
    }
}

// ===========================================================================
// CRollBar
// ===========================================================================

BEGIN_MESSAGE_MAP(CRollBar, CControlBar)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CRollBar::CRollBar() = default;

CRollBar::~CRollBar()
{
    if (m_pThread != nullptr)
    {
        if (m_pThread->Stop())
            delete m_pThread;
        m_pThread = nullptr;
    }
}

BOOL CRollBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect rect;
    rect.SetRectEmpty();
    if (!CWnd::Create(nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;

    // The thread object is owned by the bar (deleted in OnDestroy), and
    // knows its bar before it runs.
    auto* thread = static_cast<CMarqueeThread*>(
        AfxBeginThread(RUNTIME_CLASS(CMarqueeThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (thread != nullptr)
    {
        thread->m_bAutoDelete = FALSE;
        thread->SetBar(this);
        m_pThread = thread;
        thread->ResumeThread();
    }
    return TRUE;
}

void CRollBar::AddText(LPCSTR text)
{
    if (m_pThread != nullptr)
        m_pThread->AddText(text);
}

bool CRollBar::StopThread(DWORD timeoutMs)
{
    return m_pThread == nullptr || m_pThread->Stop(timeoutMs);
}

CSize CRollBar::CalcFixedLayout(BOOL, BOOL)
{
    if (m_bFirstLayout)
    {
        m_bFirstLayout = false;
        CWnd* parent = GetParent();
        if (parent != nullptr && m_pThread != nullptr)
        {
            CRect rc;
            parent->GetClientRect(&rc);
            m_pThread->SetStripEnd(rc.Width());
        }
    }
    return CSize(32767, kHeight);
}

COLORREF CRollBar::GetFaceColor()
{
    return g_PaintManager->GetColor(COLOR_BTNFACE, this);
}

BOOL CRollBar::OnEraseBkgnd(CDC* pDC)
{
    const COLORREF clrFace = GetFaceColor();
    if (m_pThread != nullptr)
        m_pThread->SetBackColor(clrFace);
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, clrFace);
    return TRUE;
}

void CRollBar::DoPaint(CDC* pDC)
{
    if (m_pThread != nullptr)
    {
        m_pThread->SetBackColor(GetFaceColor());
        m_pThread->Paint(pDC);
    }
    CControlBar::DoPaint(pDC);
}

void CRollBar::OnDestroy()
{
    CControlBar::OnDestroy();
    if (m_pThread != nullptr)
    {
        // A thread that is stuck is left behind rather than freed under it.
        if (m_pThread->Stop())
            delete m_pThread;
        m_pThread = nullptr;
    }
}
