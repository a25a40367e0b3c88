// The ticker: a one-line bar along the bottom of the main frame on which the
// event lines of the auction scroll from right to left. The bar CRollBar is a
// plain control bar; the scrolling runs on a user-interface thread of its
// own, CMarqueeThread, paced by a periodic 9 ms multimedia-timer event.
//
// Use from the frame:
//   m_wndTicker.Create(this);                 // in OnCreate, starts the thread
//   m_wndTicker.AddText(line);                // any time, UI thread
//   m_wndTicker.StopThread();                 // in OnClose (optional: the
//                                             // bar's WM_DESTROY stops it too)
// The thread posts WM_TICKER_STOPPED (client_messages.h) to the bar's parent when it
// has stopped; the frame need not wait for it: StopThread waits (bounded) for
// the thread itself and returns at once for a thread that never started.
#pragma once

#include "framework/framework.h"
#include "client/client_messages.h"

#include <vector>

class CRollBar;

// One text on the strip.
class CRollItem : public CObject
{
public:
    CString text;
    int x = 0;     // left edge in strip pixels: in bar pixels, x less the strip's scroll
    int limit = 0; // -(text width) - 1: dropped once its bar x - 1 < limit
    CRollItem* next = nullptr;
};

class CMarqueeThread : public CWinThread
{
    DECLARE_DYNCREATE(CMarqueeThread)
public:
    enum
    {
        kStopSliceMs = 20, // Stop looks at its clock at least this often
        kTickMs = 9,       // pacing of the strip (one pixel per tick)
        kTextGap = 51,     // pixels between two texts
        kTextTop = 2       // y of the texts in the bar
    };

    CMarqueeThread();
    ~CMarqueeThread() override;

    // The bar the thread paints (set, with its window, before the thread
    // runs; the thread keeps only the window handle).
    void SetBar(CRollBar* bar);
    CRollBar* GetBar() const { return m_pBar; }

    // Appends a text after the last item (user-interface thread; safe while
    // the ticker thread steps). Measures it in the bar's DC: without a bar
    // window nothing happens.
    void AddText(LPCSTR text);
    // The same with a width measured by the caller (no window needed). At
    // most one bar width (as the last step saw it) of text waits beyond the
    // bar's right border: older lines not yet shown are dropped for a new one.
    void AddTextWidth(LPCSTR text, int width);

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;

    // One pixel of scrolling against the bar's client width; true when
    // something moved. Step(width) takes the width from the caller.
    bool Step();
    bool Step(int width);
    // Draws every item into the device context, on the background colour
    // the bar gave (the system's button face until it gives one).
    void Paint(CDC* pDC);
    // The background of the texts: the bar's face colour, which the bar
    // reads from the installed theme on the user-interface thread.
    void SetBackColor(COLORREF clr);
    COLORREF GetBackColor() const;
    // Drops the first item; false when there is none.
    bool RemoveFirst();
    void RemoveAll();

    // The x at which the next text starts.
    int GetStripEnd();
    void SetStripEnd(int x);
    // A copy of the items (text, x) in order, taken under the lock.
    struct ItemInfo
    {
        CString text;
        int x;
        int limit;
    };
    std::vector<ItemInfo> GetItems();
    int GetItemCount();

    // Asks the thread to stop and waits for it up to timeoutMs, handling
    // messages sent to this thread's windows meanwhile. True when the thread
    // has ended (or never ran). The time-out is measured on the installed
    // clock's steady reading (CClock; tests install their own).
    bool Stop(DWORD timeoutMs = 2000);
    // True once Run has set up its timer and entered its loop.
    bool IsRunning() const { return m_running != 0; }

private:
    // Drops the oldest lines not yet shown while more than one bar width
    // of text waits beyond the right border (under the lock).
    void DropUnshownBacklog();

    CCriticalSection m_lock; // guards the list and the strip end
    CRollItem* m_pHead = nullptr;
    CRollItem* m_pTail = nullptr;
    int m_nItems = 0;
    int m_stripEnd = 0;
    // How far the strip has scrolled since its first item was placed: an
    // item stands at x - m_nScrolled in the bar. A step moves every item by
    // moving this alone (a burst queues thousands of items, and the
    // user-interface thread waits for the lock to add more).
    int m_nScrolled = 0;
    // The bar's client width at the last step (0 before any).
    int m_viewWidth = 0;
    UINT m_period = 50; // multimedia-timer resolution in ms
    bool m_periodSet = false;
    UINT m_timerId = 0;       // the periodic multimedia-timer event
    HANDLE m_hTick = nullptr; // auto-reset, unnamed: set on every tick
    volatile LONG m_stop = 0;
    volatile LONG m_running = 0;
    volatile LONG m_clrBack;
    CRollBar* m_pBar = nullptr;
    HWND m_hwndBar = nullptr;
};

// The ticker bar, 20 pixels high and as wide as its dock row.
class CRollBar : public CControlBar
{
    DECLARE_DYNAMIC(CRollBar)
public:
    enum
    {
        kHeight = 20,
        kDefaultId = 59647
    };

    CRollBar();
    ~CRollBar() override;

    // Creates the bar window and starts its ticker thread. The frame passes
    // CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP and id 59647 (the defaults). False
    // when the window could not be created; a thread that could not start
    // leaves a bar that stands still.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                UINT nID = kDefaultId);

    // Appends a ticker line (UI thread).
    void AddText(LPCSTR text);
    // Stops the ticker thread (bounded wait, see CMarqueeThread::Stop).
    bool StopThread(DWORD timeoutMs = 2000);
    CMarqueeThread* GetThread() const { return m_pThread; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    // The bar's face: the installed theme's button-face colour.
    COLORREF GetFaceColor();

protected:
    afx_msg void OnDestroy();
    // Fills the bar with its face and hands the colour to the thread.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CMarqueeThread* m_pThread = nullptr;
    bool m_bFirstLayout = true;
};
