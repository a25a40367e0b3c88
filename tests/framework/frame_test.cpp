// Frames and bars under Wine: the RepositionBars layout pass, delayed show and
// hide through idle, MDI activation and command routing, status-bar panes and
// a frame loaded from resources.
#include <gtest/gtest.h>

#include "framework/archive.h"
#include "framework/controlbar.h"
#include "framework/file.h"
#include "framework/frame.h"
#include "framework/thread.h"
#include "framework/view.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <ostream>
#include <string>
#include <vector>

// Rectangles in failure messages.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads stand in the global
// namespace beside the types they print. Inside the anonymous namespace below they would not be
// found, and a failed comparison would print raw bytes instead of coordinates.
void PrintTo(const CPoint& pt, std::ostream* os)
{
    *os << "(" << pt.x << "," << pt.y << ")";
}

namespace {

// Ids of frame_test.rc.
enum : UINT
{
    // The numbers must agree with the resource script, because LoadFrame, the menus, the
    // accelerators and the indicator strings are looked up by value.
    IDR_TESTFRAME = 300,
    IDR_TESTCHILD = 301,
    ID_CMD_BOTH = 40001,     // handled by the view or MDI child and by the frame
    ID_CMD_FRAME = 40002,    // handled by the frame only
    ID_CMD_DISABLED = 40003, // handled by the frame, but its update handler disables it
    // No message map below has an entry for this id, which lets the tests watch a menu item being
    // disabled for want of a handler.
    ID_CMD_NOHANDLER = 40004,
    ID_CMD_ACCEL = 40006,
    ID_PANE_CONN = 40100, // "Sem Conexao"
    ID_PANE_WIDE = 40101, // "MMMMMMMMMMMM"
    // This id must stay without a string in the resources: MissingIndicatorStringFails depends on
    // the lookup finding nothing.
    ID_PANE_NOSTRING = 40102,
};

// Command handlers of the frames, the view and the MDI child append "who:what" here, so the order
// of entries shows the route a command took. Both fixtures clear it in SetUp; a test that compares
// the whole vector relies on that.
std::vector<std::string> g_log;

// The thread's first idle pass: each visible frame of the thread first
// (delayed layout), then its permanent descendants (bars apply delayed show
// and hide and update their items).
void IdleOnce(CFrameWnd*)
{
    // OnIdle is called directly, so idle work happens exactly where a test asks for it and no
    // message loop has to run. Posted messages stay queued; tests that need those delivered call
    // PumpPending.
    CWinThread thread;
    thread.OnIdle(0);
}

// The result is relative to the window's direct parent. For a bar placed straight in the frame
// that means frame coordinates, but for a docked or floating bar it means its dock bar's, so (0,
// 0, 160, 24) can describe a bar anywhere on the screen.
CRect ChildRect(CWnd* pWnd)
{
    return test_support::WindowRectIn(pWnd->m_hWnd, ::GetParent(pWnd->m_hWnd));
}

std::string WindowText(HWND hWnd)
{
    // Starting from an empty string makes a window without text, or a failed call, come back as
    // "".
    char buf[256] = "";
    ::GetWindowTextA(hWnd, buf, sizeof buf);
    return buf;
}

// Asks the control itself with SB_GETTEXT and not the bar's stored copy, so that a test can tell
// what is shown from what is remembered. The message carries no buffer size: pane texts read this
// way have to stay below 256 characters.
std::string StatusText(CStatusBar& bar, int nIndex)
{
    char buf[256] = "";
    ::SendMessage(bar.m_hWnd, SB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Command strings hold a prompt, then a newline and further text; the part before the newline is
// returned. Without a newline find gives npos and substr keeps the whole string, and a missing
// resource gives "".
std::string LoadedString(UINT nID)
{
    char buf[256] = "";
    ::LoadStringA(::GetModuleHandle(nullptr), nID, buf, sizeof buf);
    std::string s = buf;
    return s.substr(0, s.find('\n'));
}

// A bar of fixed thickness that stretches along its edge when asked.
class CTestBar : public CControlBar
{
public:
    // The two numbers are the bar's own size. Along a stretched edge just the thickness matters:
    // (100, 20) aligned to the top of a 400 wide client becomes 400 x 20, while the 100 counts in
    // an unstretched query.
    CTestBar(int cx, int cy) : m_size(cx, cy) {}

    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID)
    {
        // The CBRS_ bits share values with ordinary window style bits, so they are split off: the
        // bar keeps them in m_dwStyle and the window is created without them. They are stored
        // before the window exists, so code that runs during creation already sees the alignment.
        // The empty rectangle is filled in by the layout pass.
        m_dwStyle = dwStyle & CBRS_ALL;
        return CWnd::Create(AfxRegisterWndClass(0), nullptr, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParent, nID);
    }
    // Stretching answers with 32767 in the stretched direction, larger than the clients used here,
    // and leaves it to the layout pass to cut that down to the space left. A (100, 20) bar asked
    // with bStretch and bHorz returns (32767, 20); with bStretch alone, (100, 32767).
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        CSize size = m_size;
        if (bStretch && bHorz)
            size.cx = 32767;
        else if (bStretch)
            size.cy = 32767;
        return size;
    }
    // Counts the idle updates that reach the bar, which is how a test sees that a hidden bar was
    // passed over.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++m_nUpdates; }

    // Public so that a test can change the thickness of a living bar; the new value shows at the
    // next layout pass.
    CSize m_size;
    int m_nUpdates = 0;
};

// An SDI frame with the handlers the routing and status tests use.
class CTestFrame : public CFrameWnd
{
public:
    CStatusBar m_wndStatusBar;
    // OnUpdateConn reads this and m_bConnEnabled anew at each update, so a test changes them and
    // then runs an idle pass to see the effect in the pane.
    std::string m_connText = "Conectado";
    BOOL m_bConnEnabled = TRUE;
    // Read in PreCreateWindow, so it has to be set before Create; NewFrame does this.
    BOOL m_bNoClientEdge = FALSE;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The base class goes first, because it may add to the extended style; clearing the client
        // edge before it ran could be undone.
        if (!CFrameWnd::PreCreateWindow(cs))
            return FALSE;
        if (m_bNoClientEdge)
            cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
        return TRUE;
    }
    void OnBoth() { g_log.push_back("frame:both"); }
    void OnFrame() { g_log.push_back("frame:frame"); }
    void OnDisabled() { g_log.push_back("frame:disabled"); }
    void OnAccel() { g_log.push_back("frame:accel"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Sets text and enabled state together. With m_bConnEnabled FALSE the pane still receives the
    // text but the control shows an empty pane, which IdleUpdatesIndicatorPanes checks on both
    // sides.
    void OnUpdateConn(CCmdUI* pCmdUI)
    {
        pCmdUI->SetText(m_connText.c_str());
        pCmdUI->Enable(m_bConnEnabled);
    }
    DECLARE_MESSAGE_MAP()
};

// ID_CMD_DISABLED has a command handler as well as an update handler that disables it, so a
// "frame:disabled" entry in the log would mean the command got through in spite of its update
// handler. ID_PANE_CONN has just an update handler, which serves the status bar pane of the same
// id.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_CMD_BOTH, &CTestFrame::OnBoth)
    ON_COMMAND(ID_CMD_FRAME, &CTestFrame::OnFrame)
    ON_COMMAND(ID_CMD_DISABLED, &CTestFrame::OnDisabled)
    ON_COMMAND(ID_CMD_ACCEL, &CTestFrame::OnAccel)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, &CTestFrame::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_PANE_CONN, &CTestFrame::OnUpdateConn)
END_MESSAGE_MAP()

// Creates a visible test frame whose client area is exactly cx x cy.
CTestFrame* NewFrame(int cx, int cy, DWORD dwStyle = WS_OVERLAPPEDWINDOW, BOOL bNoClientEdge = FALSE)
{
    // The tests end a frame through DestroyWindow and do not delete the object themselves.
    CTestFrame* pFrame = new CTestFrame;
    pFrame->m_bNoClientEdge = bNoClientEdge;
    // The size given here is provisional. The outer size for a wanted client area depends on the
    // styles the window really ends up with, and those can be read only once it exists.
    if (!pFrame->Create(nullptr, "frame", dwStyle, CRect(10, 10, 300, 300)))
        return nullptr;
    // Grows the wanted client rectangle by the borders and caption of the actual styles. FALSE
    // stands for no menu, which fits a frame created without one; a menu bar would make the client
    // lower than cy. The window is then shown without being activated.
    CRect rect(0, 0, cx, cy);
    ::AdjustWindowRectEx(&rect, pFrame->GetStyle(), FALSE, pFrame->GetExStyle());
    pFrame->SetWindowPos(nullptr, 10, 10, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->ShowWindow(SW_SHOWNA);
    return pFrame;
}

// A plain child window as the frame's pane (id AFX_IDW_PANE_FIRST).
CWnd* NewPane(CWnd* pParent)
{
    // Created with an empty rectangle, since the layout pass gives the pane whatever the bars
    // leave. The caller owns the object: the fixture deletes it after the frame's window is gone.
    CWnd* pPane = new CWnd;
    pPane->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent,
                  AFX_IDW_PANE_FIRST);
    return pPane;
}

// Holds what a test builds, with three kinds of ownership: the frame goes away through
// DestroyWindow, the pane is deleted in TearDown, and the bars belong to m_bars, which outlives
// TearDown. A test that destroys its frame early sets m_pFrame to null or leaves a dead m_hFrame
// behind, and TearDown copes with both.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override
    {
        // The handle is tested, not the object: after the window is destroyed m_pFrame may point
        // to an object that no longer exists, while IsWindow on the saved handle needs no access
        // to it.
        if (m_pFrame != nullptr && ::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        // Runs after the frame's destruction has taken the child window along, so the object is
        // deleted without a window. Null is fine for tests that made no pane.
        delete m_pPane;
        // Delivers what is still posted, so that it does not turn up in the middle of the next
        // test.
        test_support::PumpPending();
    }
    CTestFrame* MakeFrame(int cx, int cy, DWORD dwStyle = WS_OVERLAPPEDWINDOW, BOOL bNoClientEdge = FALSE)
    {
        // Pointer and handle are set together, as TearDown needs both. On failure both are null,
        // which is why callers check the result with ASSERT_NE.
        m_pFrame = NewFrame(cx, cy, dwStyle, bNoClientEdge);
        m_hFrame = m_pFrame != nullptr ? m_pFrame->m_hWnd : nullptr;
        return m_pFrame;
    }
    CTestBar* AddBar(DWORD dwAlign, int cx, int cy, UINT nID, DWORD dwVisible = WS_VISIBLE)
    {
        // The vector stores pointers to bars on the heap, so the returned pointer stays valid when
        // the vector grows. The order of calls matters: bars take their edges in creation order.
        // EXPECT is used for the result because ASSERT cannot stand in a function that returns a
        // value.
        m_bars.emplace_back(new CTestBar(cx, cy));
        CTestBar* pBar = m_bars.back().get();
        EXPECT_TRUE(pBar->Create(m_pFrame, WS_CHILD | dwVisible | dwAlign, nID));
        return pBar;
    }

    CTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CWnd* m_pPane = nullptr;
    std::vector<std::unique_ptr<CTestBar>> m_bars;
};

// ---------------------------------------------------------------------------
// RepositionBars

struct LayoutCase
{
    const char* name;
    struct Bar
    {
        DWORD dwAlign;
        int cx, cy;
        // In client coordinates of the frame, after the bars listed before it have taken their
        // part.
        CRect expected;
    } bars[4];
    CRect pane;
};

// Client 400 x 300; bars in creation (= z) order; each takes its edge of what
// the bars before it left.
const LayoutCase kLayoutCases[] = {
    {"top-left-bottom-right",
     {{CBRS_ALIGN_TOP, 100, 20, CRect(0, 0, 400, 20)},
      {CBRS_ALIGN_LEFT, 30, 50, CRect(0, 20, 30, 300)},
      {CBRS_ALIGN_BOTTOM, 80, 15, CRect(30, 285, 400, 300)},
      {CBRS_ALIGN_RIGHT, 40, 60, CRect(360, 20, 400, 285)}},
     CRect(30, 20, 360, 285)},
    {"bottom-right-top-left",
     {{CBRS_ALIGN_BOTTOM, 80, 15, CRect(0, 285, 400, 300)},
      {CBRS_ALIGN_RIGHT, 40, 60, CRect(360, 0, 400, 285)},
      {CBRS_ALIGN_TOP, 100, 20, CRect(0, 0, 360, 20)},
      {CBRS_ALIGN_LEFT, 30, 50, CRect(0, 20, 30, 285)}},
     CRect(30, 20, 360, 285)},
    {"two tops stack",
     {{CBRS_ALIGN_TOP, 100, 20, CRect(0, 0, 400, 20)},
      {CBRS_ALIGN_TOP, 100, 25, CRect(0, 20, 400, 45)},
      {CBRS_ALIGN_LEFT, 30, 50, CRect(0, 45, 30, 300)},
      {CBRS_ALIGN_LEFT, 500, 50, CRect(30, 45, 400, 300)}}, // wider than the rest: clamped
     CRect(400, 45, 400, 300)},
};

// The first case in numbers: the top bar takes 20 and leaves (0, 20, 400, 300), the left one takes
// 30, the bottom one 15 and the right one 40, which leaves (30, 20, 360, 285) for the pane. In the
// third case the last bar asks for a width of 500 where 370 remain, so it gets 370 and the pane is
// left with no width.
TEST_F(FrameTest, RepositionBarsTakesEdgesInZOrder)
{
    for (const LayoutCase& c : kLayoutCases)
    {
        SCOPED_TRACE(c.name);
        // Drops the bars of the round before, whose windows went with its frame, and makes
        // m_bars[i] match c.bars[i] again.
        m_bars.clear();
        ASSERT_NE(MakeFrame(400, 300), nullptr);
        CRect client;
        m_pFrame->GetClientRect(&client);
        // The expected rectangles are written for this exact client, so a different size stops the
        // test here instead of giving a row of misleading failures.
        ASSERT_EQ(CRect(0, 0, 400, 300), client);
        m_pPane = NewPane(m_pFrame);
        for (int i = 0; i < 4; ++i)
            AddBar(c.bars[i].dwAlign, c.bars[i].cx, c.bars[i].cy, AFX_IDW_CONTROLBAR_FIRST + 0x40 + i);
        m_pFrame->RecalcLayout();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.bars[i].expected, ChildRect(m_bars[i].get())) << "bar " << i;
        EXPECT_EQ(c.pane, ChildRect(m_pPane));
        // The frame goes first and takes the child windows with it, then the pane object is
        // deleted. Both pointers are cleared so that TearDown does not delete the pane a second
        // time after the last round.
        m_pFrame->DestroyWindow();
        delete m_pPane;
        m_pPane = nullptr;
        m_pFrame = nullptr;
    }
}

TEST_F(FrameTest, RepositionBarsQueryMovesNothing)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    // The id is worked out before AddBar stores the new bar, so the offsets run from 0x40 to 0x43.
    for (const LayoutCase::Bar& b : kLayoutCases[0].bars)
        AddBar(b.dwAlign, b.cx, b.cy, AFX_IDW_CONTROLBAR_FIRST + 0x40 + static_cast<UINT>(m_bars.size()));
    const CRect before = ChildRect(m_bars[0].get());

    CRect rect;
    // The id range 0 to 0xFFFF takes in all the bars. The first call answers with the same
    // rectangle a real layout would give the pane in the first table case, but only through the
    // out parameter.
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, nullptr, TRUE);
    EXPECT_EQ(CRect(30, 20, 360, 285), rect) << "stretched query: the rectangle left over";
    // The total adds up in z order: the top bar gives 100 x 20, the left one makes it 130 wide and
    // 50 high, the bottom one adds 15 to the height for 65, and the right one adds 40 to the width
    // for 170.
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, nullptr, FALSE);
    // Own sizes: top 100x20, left 30x50, bottom 80x15, right 40x60.
    EXPECT_EQ(CRect(0, 0, 170, 65), rect) << "unstretched query: the bars' total size";
    // No real layout has run in this test, so the bar and the pane still have the empty rectangles
    // they were created with.
    EXPECT_EQ(before, ChildRect(m_bars[0].get()));
    EXPECT_EQ(CRect(0, 0, 0, 0), ChildRect(m_pPane));
}

TEST_F(FrameTest, RepositionBarsBorderRangeAndLeftOver)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    CTestBar* pTop = AddBar(CBRS_ALIGN_TOP, 100, 20, AFX_IDW_CONTROLBAR_FIRST + 0x40);
    CTestBar* pOutside = AddBar(CBRS_ALIGN_LEFT, 30, 50, 100); // id outside the range below
    CTestBar* pHidden = AddBar(CBRS_ALIGN_BOTTOM, 80, 15, AFX_IDW_CONTROLBAR_FIRST + 0x41, 0);

    // Four insets and not a rectangle: left 5, top 6, right 7, bottom 8. The visible bar inside
    // the id range leaves (0, 20, 400, 300), and taking the insets off gives (5, 26, 393, 292).
    // The bar outside the range and the hidden one take no space.
    CRect border(5, 6, 7, 8);
    m_pFrame->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, reposExtra,
                             &border);
    EXPECT_EQ(CRect(0, 0, 400, 20), ChildRect(pTop));
    EXPECT_EQ(CRect(0, 0, 0, 0), ChildRect(pOutside));
    EXPECT_EQ(CRect(0, 0, 0, 0), ChildRect(pHidden));
    EXPECT_EQ(CRect(5, 26, 393, 292), ChildRect(m_pPane)) << "pane = rest minus the border";

    // reposNoPosLeftOver: the bars move, the pane stays.
    pTop->m_size.cy = 40;
    // The bar is now 40 high, so a pane that was moved would start at 46; it keeps its top of 26.
    m_pFrame->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                             reposExtra | reposNoPosLeftOver, &border);
    EXPECT_EQ(CRect(0, 0, 400, 40), ChildRect(pTop));
    EXPECT_EQ(CRect(5, 26, 393, 292), ChildRect(m_pPane));
}

// The snapped client is the bars' unstretched total: 100 x 20 from the top bar, then 30 more in
// width and at least 50 in height from the left bar, so 130 x 50. Within it the top bar stretches
// to 130 and the left bar gets the 30 pixels of height below it.
TEST_F(FrameTest, SnapToBarsSizesTheFrameToItsBars)
{
    ASSERT_NE(MakeFrame(400, 300, WS_POPUP | WS_BORDER | FWS_SNAPTOBARS, TRUE), nullptr);
    CTestBar* pTop = AddBar(CBRS_ALIGN_TOP, 100, 20, AFX_IDW_CONTROLBAR_FIRST + 0x40);
    CTestBar* pLeft = AddBar(CBRS_ALIGN_LEFT, 30, 50, AFX_IDW_CONTROLBAR_FIRST + 0x41);
    m_pFrame->RecalcLayout();
    CRect client;
    m_pFrame->GetClientRect(&client);
    EXPECT_EQ(CRect(0, 0, 130, 50), client);
    EXPECT_EQ(CRect(0, 0, 130, 20), ChildRect(pTop));
    EXPECT_EQ(CRect(0, 20, 30, 50), ChildRect(pLeft));

    // Without the style the frame keeps its size.
    m_pFrame->ModifyStyle(FWS_SNAPTOBARS, 0);
    pTop->m_size.cy = 30;
    m_pFrame->RecalcLayout();
    m_pFrame->GetClientRect(&client);
    // The thicker top bar no longer changes the frame; it takes 30 of the 50 pixels that are
    // there.
    EXPECT_EQ(CRect(0, 0, 130, 50), client);
    EXPECT_EQ(CRect(0, 0, 130, 30), ChildRect(pTop));
}

// ---------------------------------------------------------------------------
// Bar borders and gripper

TEST_F(FrameTest, InsideRectLeavesBordersAndGripper)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    CTestBar* pBar = AddBar(CBRS_ALIGN_TOP, 100, 20, 0xE8A0);
    // A border is a pair of lines, one shadow and one highlight, so it takes twice the system's
    // border width from its side.
    const int b2 = 2 * ::GetSystemMetrics(SM_CXBORDER);
    // The sum is added to one side only: the left for a horizontal bar, the top for a vertical
    // one.
    const int grip = 2 + 3 + 2;
    struct Case
    {
        DWORD dwStyle;
        BOOL bHorz;
        CRect expected; // the inset on each side of (0, 0, 100, 50)
    } cases[] = {
        {0, TRUE, CRect(6, 1, 6, 1)},
        {CBRS_BORDER_ANY, TRUE, CRect(6 + b2, 1 + b2, 6 + b2, 1 + b2)},
        {CBRS_BORDER_BOTTOM | CBRS_GRIPPER, TRUE, CRect(6 + grip, 1, 6, 1 + b2)},
        {CBRS_GRIPPER, FALSE, CRect(1, 6 + grip, 1, 6)},         // vertical: the borders turn
        {CBRS_GRIPPER | CBRS_FLOATING, TRUE, CRect(6, 1, 6, 1)}, // no gripper while floating
    };
    for (const Case& c : cases)
    {
        // Replaces the whole bar style, so nothing carries over from the case before; the
        // alignment is therefore given each time.
        pBar->SetBarStyle(CBRS_ALIGN_TOP | c.dwStyle);
        CRect rect(0, 0, 100, 50);
        pBar->CalcInsideRect(rect, c.bHorz);
        // Turns the inner rectangle back into insets for the comparison. In the first case (6, 1,
        // 94, 49) inside 100 x 50 becomes (6, 1, 6, 1).
        EXPECT_EQ(c.expected, CRect(rect.left, rect.top, 100 - rect.right, 50 - rect.bottom)) << std::hex << c.dwStyle;
    }
}

TEST_F(FrameTest, DoPaintDrawsEtchedBorders)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    CTestBar* pBar = AddBar(CBRS_ALIGN_TOP, 100, 20, 0xE8A1);
    pBar->SetBarStyle(CBRS_ALIGN_TOP | CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM);
    m_pFrame->RecalcLayout();
    CRect client;
    pBar->GetClientRect(&client);
    ASSERT_EQ(CRect(0, 0, 400, 20), client);

    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // Made compatible with the screen and not with hMem: a fresh memory DC holds a one by one
    // monochrome bitmap, and a bitmap compatible with it would lose the colours that are checked.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, client.Width(), client.Height());
    ::ReleaseDC(nullptr, hScreen);
    // The old bitmap is kept because it must be selected back before hBmp can be deleted.
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::FillRect(hMem, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    CDC* pDC = CDC::FromHandle(hMem);
    pBar->DoPaint(pDC);
    test_support::PixelCapture pixels;
    // The pixels are copied out here, so the drawing objects can be released before the colours
    // are compared.
    ASSERT_TRUE(pixels.CaptureDevice(hMem, client));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);

    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const int cy = ::GetSystemMetrics(SM_CYBORDER);
    // Each edge: shadow outside, highlight inside; the middle keeps the face.
    EXPECT_TRUE(pixels.IsUniform(CRect(0, 0, 400, cy), shadow));
    // With a border height of 1 in a bar 20 high, row 0 is shadow, row 1 highlight, row 18 shadow
    // and row 19 highlight, and rows 2 to 17 keep the face colour painted before DoPaint.
    EXPECT_TRUE(pixels.IsUniform(CRect(0, cy, 400, 2 * cy), light));
    EXPECT_TRUE(pixels.IsUniform(CRect(0, 20 - 2 * cy, 400, 20 - cy), shadow));
    EXPECT_TRUE(pixels.IsUniform(CRect(0, 20 - cy, 400, 20), light));
    EXPECT_TRUE(pixels.IsUniform(CRect(0, 2 * cy, 400, 20 - 2 * cy), ::GetSysColor(COLOR_BTNFACE)));
}

// ---------------------------------------------------------------------------
// Delayed show and hide

TEST_F(FrameTest, DelayedShowAndHideApplyAtIdle)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    CTestBar* pTop = AddBar(CBRS_ALIGN_TOP, 100, 20, AFX_IDW_CONTROLBAR_FIRST + 0x40);
    CTestBar* pBottom = AddBar(CBRS_ALIGN_BOTTOM, 100, 15, AFX_IDW_CONTROLBAR_FIRST + 0x41);
    m_pFrame->RecalcLayout();
    ASSERT_EQ(CRect(0, 20, 400, 285), ChildRect(m_pPane));

    // Hide later: only the intent changes now.
    m_pFrame->ShowControlBar(pTop, FALSE, TRUE);
    EXPECT_TRUE(pTop->IsWindowVisible());
    EXPECT_FALSE(pTop->IsVisible());
    // The flags are compared as a whole, so a leftover delayShow beside delayHide would fail too.
    EXPECT_EQ(static_cast<UINT>(CControlBar::delayHide), pTop->m_nStateFlags);
    EXPECT_TRUE(m_pFrame->m_nIdleFlags & CFrameWnd::idleLayout);
    EXPECT_EQ(CRect(0, 20, 400, 285), ChildRect(m_pPane));
    // Taken before the idle pass so that the count can be compared after it: the same pass hides
    // the bar and sends the updates, and the hiding has to come first for the count to stay.
    const int nTopUpdates = pTop->m_nUpdates;

    IdleOnce(m_pFrame);
    EXPECT_FALSE(pTop->IsWindowVisible());
    EXPECT_EQ(0u, pTop->m_nStateFlags);
    EXPECT_EQ(0u, m_pFrame->m_nIdleFlags);
    EXPECT_EQ(CRect(0, 0, 400, 285), ChildRect(m_pPane));
    EXPECT_EQ(nTopUpdates, pTop->m_nUpdates) << "a hidden bar is not updated";
    EXPECT_GT(pBottom->m_nUpdates, 0);

    // Show later.
    m_pFrame->ShowControlBar(pTop, TRUE, TRUE);
    EXPECT_FALSE(pTop->IsWindowVisible());
    EXPECT_TRUE(pTop->IsVisible());
    IdleOnce(m_pFrame);
    EXPECT_TRUE(pTop->IsWindowVisible());
    EXPECT_EQ(CRect(0, 20, 400, 285), ChildRect(m_pPane));

    // Hide then show again before idle: the intents cancel out.
    m_pFrame->ShowControlBar(pTop, FALSE, TRUE);
    // The bar was visible all along, so the second call has nothing left to do but withdraw the
    // pending hide. The flags must be back at 0 before any idle pass.
    m_pFrame->ShowControlBar(pTop, TRUE, TRUE);
    EXPECT_EQ(0u, pTop->m_nStateFlags);
    IdleOnce(m_pFrame);
    EXPECT_TRUE(pTop->IsWindowVisible());

    // Without delay: at once, layout included.
    m_pFrame->ShowControlBar(pBottom, FALSE, FALSE);
    EXPECT_FALSE(pBottom->IsWindowVisible());
    // No idle pass and no RecalcLayout call stands between hiding and this check, so the pane can
    // have gained the bottom 15 pixels only through ShowControlBar itself.
    EXPECT_EQ(CRect(0, 20, 400, 300), ChildRect(m_pPane));
}

TEST_F(FrameTest, BarListFollowsCreationAndDestruction)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    CTestBar* pBar = AddBar(CBRS_ALIGN_TOP, 100, 20, 0xE850);
    EXPECT_EQ(m_pFrame, pBar->m_pDockSite);
    EXPECT_EQ(pBar, m_pFrame->GetControlBar(0xE850));
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(0xE851));
    // This ends the window and not the object, which m_bars still owns; that is why its
    // m_pDockSite can be read afterwards.
    pBar->DestroyWindow();
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(0xE850));
    EXPECT_EQ(nullptr, pBar->m_pDockSite);
}

TEST_F(FrameTest, DockedBarsLineUpAtTheRightEdge)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    // Docking has to be enabled on the frame before a bar is docked: this call creates the dock
    // bars that GetControlBar looks up next.
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CDockBar* pRight = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT));
    ASSERT_NE(nullptr, pRight);
    ASSERT_NE(nullptr, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));

    CTestBar* pHistory = AddBar(CBRS_ALIGN_TOP, 120, 80, 32789);
    CTestBar* pBids = AddBar(CBRS_ALIGN_TOP, 100, 80, 105);
    pHistory->EnableDocking(CBRS_ALIGN_ANY);
    pBids->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pHistory, AFX_IDW_DOCKBAR_RIGHT);
    m_pFrame->DockControlBar(pBids, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(pRight, pHistory->m_pDockBar);
    EXPECT_EQ(pRight, pBids->GetParent());
    // The bar was created with the top alignment; docking replaced it with the side of its dock
    // bar.
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), pBids->GetBarStyle() & CBRS_ALIGN_ANY);
    EXPECT_EQ(2, pRight->GetDockedCount());
    m_pFrame->RecalcLayout();

    // Each bar its own column at the right; the pane takes what is left.
    CRect rectDock = ChildRect(pRight);
    EXPECT_EQ(400, rectDock.right);
    EXPECT_EQ(CRect(0, 0, rectDock.left, 300), ChildRect(m_pPane));
    // A lower bound and not an exact width, because neighbouring bars may overlap by their
    // borders. With a border width of 1 it comes to 220 - 4 = 216.
    EXPECT_GE(rectDock.Width(), 120 + 100 - 2 * 2 * ::GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(m_pFrame, pBids->GetDockingFrame());

    // Hiding a docked bar gives its column back.
    m_pFrame->ShowControlBar(pBids, FALSE, FALSE);
    EXPECT_EQ(1, pRight->GetDockedVisibleCount());
    m_pFrame->RecalcLayout();
    EXPECT_LT(ChildRect(pRight).Width(), rectDock.Width());
    // Destroyed here and not in TearDown so that the last check can see the docked bar's handle
    // cleared along with the window. Clearing m_pFrame keeps TearDown away from it.
    m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    EXPECT_EQ(nullptr, pBids->m_hWnd);
}

TEST_F(FrameTest, DockingAtAPointChoosesRowAndPlace)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    m_pFrame->EnableDocking(CBRS_ALIGN_TOP);
    CDockBar* pTop = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    ASSERT_NE(nullptr, pTop);
    CTestBar* pA = AddBar(CBRS_ALIGN_TOP, 100, 24, 0xE870);
    CTestBar* pB = AddBar(CBRS_ALIGN_TOP, 80, 24, 0xE871);
    CTestBar* pC = AddBar(CBRS_ALIGN_TOP, 60, 24, 0xE872);
    CTestBar* pD = AddBar(CBRS_ALIGN_TOP, 50, 24, 0xE873);
    for (CTestBar* p : {pA, pB, pC, pD})
        p->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pA); // no side given: the first one its style allows
    // The rectangles for the other bars are derived from where A really lies, so the layout has to
    // run before they are computed.
    m_pFrame->RecalcLayout();
    CRect rectA = ChildRect(pA);
    ASSERT_EQ(24, rectA.Height());

    // Screen rectangles: B to the right of A in A's row, C below the row, D before A.
    CRect rectB(rectA.right + 10, rectA.top, rectA.right + 90, rectA.bottom);
    CRect rectC(0, rectA.bottom + 30, 60, rectA.bottom + 54);
    CRect rectD(rectA.left, rectA.top, rectA.left + 50, rectA.bottom);
    // The rectangles were written in the dock bar's client coordinates, but DockControlBar takes a
    // screen rectangle.
    for (CRect* r : {&rectB, &rectC, &rectD})
        pTop->ClientToScreen(r);
    m_pFrame->DockControlBar(pB, pTop, &rectB);
    m_pFrame->DockControlBar(pC, pTop, &rectC);
    m_pFrame->DockControlBar(pD, pTop, &rectD);

    // [nullptr, D, A, B, nullptr, C, nullptr]
    const void* expected[] = {nullptr, pD, pA, pB, nullptr, pC, nullptr};
    // The array starts with a null and each row ends with one. The row of three bars and the row
    // of one bar thus make 1 + 4 + 2 = 7 entries.
    ASSERT_EQ(7, pTop->m_arrBars.GetSize());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], pTop->m_arrBars[i]) << "entry " << i;
    EXPECT_EQ(2, pTop->FindBar(pA));

    // Leaving with a placeholder keeps the place; docking again takes it back.
    EXPECT_TRUE(pTop->RemoveControlBar(pC, -1, 1));
    EXPECT_EQ(0, pTop->GetDockedControlBar(5) != nullptr);
    // A placeholder is the bar's id stored in place of its pointer. GetDockedControlBar gives null
    // for such an entry, so an element of m_arrBars must not be taken for a bar without that
    // check.
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<UINT_PTR>(0xE872)), pTop->m_arrBars[5]);
    m_pFrame->DockControlBar(pC, pTop);
    EXPECT_EQ(-1, pTop->FindPlaceHolder(0xE872));
    EXPECT_EQ(5, pTop->FindBar(pC));
    // Removing the only bar of a row drops the row.
    EXPECT_TRUE(pTop->RemoveControlBar(pC));
    // Without a placeholder both the bar's entry and the null that closed its row are removed, so
    // 7 entries become 5.
    EXPECT_EQ(5, pTop->m_arrBars.GetSize());
    EXPECT_EQ(3, pTop->GetDockedCount());
}

TEST_F(FrameTest, FloatingBarGetsAMiniFrameAndDocksBack)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_EQ(RUNTIME_CLASS(CMiniDockFrameWnd), m_pFrame->m_pFloatingFrameClass);
    // Wider than the smallest captioned window, so the frame can take its size.
    CTestBar* pBar = AddBar(CBRS_ALIGN_TOP, 160, 24, 0xE880);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_NE(nullptr, pBar->m_pDockContext);
    m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    CDockBar* pTop = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    // Saved for the end of the round trip, where docking the bar back must give the pane this same
    // rectangle.
    const CRect rectPaneDocked = ChildRect(m_pPane);
    ASSERT_GT(rectPaneDocked.top, 0);
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), pBar->m_pDockContext->m_uMRUDockID);

    // Floating: a tool-window mini frame owned by the frame, sized to the bar.
    m_pFrame->FloatControlBar(pBar, CPoint(500, 400));
    ASSERT_TRUE(pBar->IsFloating());
    CMiniDockFrameWnd* pMini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetDockingFrame());
    ASSERT_NE(nullptr, pMini);
    // The handle is kept because the double-click later destroys the mini frame; after that pMini
    // must not be used and only IsWindow on the handle can tell what happened.
    HWND hMini = pMini->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hMini));
    EXPECT_EQ(m_hFrame, ::GetWindow(hMini, GW_OWNER));
    EXPECT_TRUE(pMini->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(pBar->GetBarStyle() & CBRS_FLOATING);
    CRect client;
    pMini->GetClientRect(&client);
    EXPECT_EQ(CRect(0, 0, 160, 24), client);
    EXPECT_EQ(CRect(0, 0, 160, 24), ChildRect(pBar));
    EXPECT_EQ(pTop->FindPlaceHolder(0xE880) > 0, true) << "the docked place is kept";
    // The floating dock bar stays in the main frame's bar list.
    EXPECT_EQ(m_pFrame, pMini->GetFloatingDockBar()->m_pDockSite);
    m_pFrame->RecalcLayout();
    EXPECT_EQ(0, ChildRect(m_pPane).top) << "the top edge is free again";

    // Hiding its only bar hides the mini frame; delayed, at the next idle.
    m_pFrame->ShowControlBar(pBar, FALSE, TRUE);
    EXPECT_TRUE(::IsWindowVisible(hMini));
    // The pending hide is kept in the mini frame as a show command and carried out by the idle
    // pass, so the window is still visible one line earlier.
    EXPECT_EQ(SW_HIDE, pMini->m_nShowDelay);
    IdleOnce(m_pFrame);
    EXPECT_FALSE(::IsWindowVisible(hMini));
    m_pFrame->ShowControlBar(pBar, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(hMini));

    // Closing the mini frame hides the bar, it does not destroy it.
    pMini->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hMini));
    EXPECT_FALSE(::IsWindowVisible(hMini));
    EXPECT_FALSE(pBar->IsWindowVisible());
    m_pFrame->ShowControlBar(pBar, TRUE, FALSE);

    // Double-click on the caption: back to its place; the empty mini frame goes.
    pMini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(510, 405));
    // The click lay in the caption of a window at (500, 400), and docking the bar emptied the
    // frame. From here on the test works through the handle and the bar, not through pMini.
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_EQ(pTop, pBar->m_pDockBar);
    EXPECT_FALSE(pBar->GetBarStyle() & CBRS_FLOATING);
    EXPECT_EQ(-1, pTop->FindPlaceHolder(0xE880));
    EXPECT_EQ(rectPaneDocked, ChildRect(m_pPane));

    // And out again from the docked side: at the position it floated last.
    pBar->m_pDockContext->ToggleDocking();
    ASSERT_TRUE(pBar->IsFloating());
    CRect rectMini;
    pBar->GetDockingFrame()->GetWindowRect(&rectMini);
    // The position comes from the FloatControlBar call much earlier: the dock context remembered
    // it while the bar was docked.
    EXPECT_EQ(CPoint(500, 400), rectMini.TopLeft());
}

// A bar that takes the length the dock context commits.
class CSizingBar : public CTestBar
{
public:
    using CTestBar::CTestBar;
    // Takes over a length only when LM_COMMIT is set, so trial calls leave the size alone, and
    // ignores zero or negative lengths. LM_LENGTHY makes the length a height, otherwise it is a
    // width: a committed 190 turns 160 x 24 into 190 x 24. The current size is returned in either
    // case.
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override
    {
        if ((nMode & LM_COMMIT) != 0 && nLength > 0)
            ((nMode & LM_LENGTHY) != 0 ? m_size.cy : m_size.cx) = nLength;
        return m_size;
    }
};

// The dock context drags a plain bar with an outline: Esc leaves it where it
// is; a release near the frame's left edge docks it in the left dock bar; a
// release with Ctrl held floats it at the outline's place; StartResize
// sizes its floating frame by the border.
// A floating dock bar holds several bars only when a bar floated into it
// asks for it with its dock style (a frame of one bar lets the bar drag
// itself by the caption).
TEST_F(FrameTest, FloatingDockBarTakesFloatMultiFromTheBar)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    // The pair differs in one bit of the dock style, and that bit alone is compared on the
    // floating dock bar.
    const struct
    {
        DWORD dwDockStyle;
        DWORD dwExpected;
    } kCases[] = {{CBRS_ALIGN_ANY, 0}, {CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI, CBRS_FLOAT_MULTI}};
    UINT nId = 0xE881;
    for (const auto& c : kCases)
    {
        // Both bars live in the frame at the same time, so each needs an id of its own.
        CTestBar* pBar = AddBar(CBRS_ALIGN_TOP, 160, 24, nId++);
        pBar->EnableDocking(c.dwDockStyle);
        m_pFrame->FloatControlBar(pBar, CPoint(500, 400));
        auto* pMini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetDockingFrame());
        ASSERT_NE(nullptr, pMini);
        EXPECT_EQ(c.dwExpected, pMini->GetFloatingDockBar()->m_dwStyle & CBRS_FLOAT_MULTI) << c.dwDockStyle;
    }
}

TEST_F(FrameTest, DockContextDragDocksFloatsAndResizes)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    // AddBar makes plain CTestBar objects, so this one is stored by hand; it still has to go into
    // m_bars to be owned by the fixture.
    m_bars.emplace_back(new CSizingBar(160, 24));
    CTestBar* pBar = m_bars.back().get();
    ASSERT_TRUE(pBar->Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC, 0xE880));
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    // Injected mouse and keyboard input goes to the foreground window, so the frame must be in
    // front and settled before the first drag.
    m_pFrame->SetForegroundWindow();
    test_support::PumpPending();
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    m_pFrame->ClientToScreen(&rcClient);
    // Read again for each drag, because the bar has moved since. The point lies 10 pixels in from
    // the bar's top left corner.
    const auto StartPoint = [pBar] {
        CRect rc;
        pBar->GetWindowRect(&rc);
        return rc.TopLeft() + CSize(10, 10);
    };
    CDockContext* pContext = pBar->m_pDockContext;
    ASSERT_NE(nullptr, pContext);

    // Esc: nothing changes.
    test_support::MouseMoveTo(StartPoint() + CSize(40, 80));
    // The input is queued before StartDrag is called, since the call follows the mouse itself and
    // returns only when the drag is over. Injected afterwards, it would come too late to end the
    // drag. The drags below work the same way.
    test_support::KeyEvent(VK_ESCAPE, false);
    test_support::KeyEvent(VK_ESCAPE, true);
    pContext->StartDrag(StartPoint());
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID()));
    EXPECT_FALSE(pContext->m_bDragging);
    // An abandoned drag must also give the mouse capture back, or later input would still go to
    // the bar.
    EXPECT_NE(pBar->m_hWnd, ::GetCapture());
    test_support::PumpPending();

    // Released near the left edge: the left dock bar.
    test_support::MouseMoveTo(CPoint(rcClient.left + 100, rcClient.CenterPoint().y));
    test_support::MouseMoveTo(CPoint(rcClient.left + 4, rcClient.CenterPoint().y));
    // The release comes 4 pixels inside the client's left edge, after a first stop at 100 pixels,
    // so the drag passes from open space into the docking zone.
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    pContext->StartDrag(StartPoint());
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT), static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID()));
    test_support::PumpPending();

    // Released with Ctrl held: floating with the outline's top-left.
    const CPoint ptStart = StartPoint();
    const CPoint ptDrop(rcClient.CenterPoint());
    test_support::MouseMoveTo(ptDrop);
    test_support::KeyEvent(VK_CONTROL, false);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    // Ctrl goes up after the button, so it still counts as held when the drag reads the release.
    test_support::KeyEvent(VK_CONTROL, true);
    pContext->StartDrag(ptStart);
    ASSERT_TRUE(pBar->IsFloating());
    CRect rcMini;
    pBar->GetDockingFrame()->GetWindowRect(&rcMini);
    // The press was 10 pixels inside the bar in both directions, and the outline keeps that offset
    // under the pointer, so its corner lands 10 pixels up and left of the drop point.
    EXPECT_EQ(ptDrop - CSize(10, 10), rcMini.TopLeft()) << "the press kept its place in the outline";
    test_support::PumpPending();

    // The floating frame's right border dragged 30 pixels out.
    CFrameWnd* pMini = pBar->GetDockingFrame();
    pMini->GetWindowRect(&rcMini);
    // Two pixels inside the right edge, on the sizing border. Moving from there by 30 must widen
    // the frame by exactly 30 and leave its top left corner in place.
    const CPoint ptBorder(rcMini.right - 2, rcMini.CenterPoint().y);
    test_support::MouseMoveTo(ptBorder + CSize(30, 0));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    pContext->StartResize(HTRIGHT, ptBorder);
    CRect rcAfter;
    pMini->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcMini.Width() + 30, rcAfter.Width());
    EXPECT_EQ(rcMini.TopLeft(), rcAfter.TopLeft());
    test_support::PumpPending();
}

// The records of a bar list, as the docking code takes them from a frame.
void TakeDockState(CFrameWnd* pFrame, CDockState& state)
{
    // Emptied first, so taking the state again does not add to older records.
    state.Clear();
    // GetNext returns the current bar and moves pos on, so pos is null after the last one. Records
    // follow the order of the frame's bar list, dock bars included.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CControlBarInfo* pInfo = new CControlBarInfo;
        pBar->GetBarInfo(pInfo);
        state.m_arrBarInfo.Add(pInfo);
    }
}

// Matches by the bar's address, which suits records just taken from living bars. Records read back
// from bytes are looked up by id instead. Null means the bar has no record.
CControlBarInfo* FindInfo(CDockState& state, CControlBar* pBar)
{
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        CControlBarInfo* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        if (pInfo->m_pBar == pBar)
            return pInfo;
    }
    return nullptr;
}

// The first record with the id wins, which matters for AFX_IDW_DOCKBAR_FLOAT if a state holds more
// than one floating dock bar.
CControlBarInfo* FindInfoById(CDockState& state, UINT nID)
{
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        CControlBarInfo* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        if (pInfo->m_nBarID == nID)
            return pInfo;
    }
    return nullptr;
}

// The array keeps ids in pointer-sized entries, with 0 as the row separator; as integers they can
// be compared with a plain list.
std::vector<UINT_PTR> Ids(const CControlBarInfo& info)
{
    std::vector<UINT_PTR> ids;
    for (INT_PTR i = 0; i < info.m_arrBarID.GetSize(); ++i)
        ids.push_back(reinterpret_cast<UINT_PTR>(info.m_arrBarID[i]));
    return ids;
}

std::vector<BYTE> Store(CDockState& state)
{
    CMemFile file;
    {
        // The inner block ends the archive before the file is measured: its destructor flushes the
        // buffered bytes. Read inside the block, the length could come out short.
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end of the file, so without this the read would return
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The vector is not const because CMemFile takes a writable buffer. The archive is declared after
// the file and so goes first. Bytes that end too early make Serialize throw, and the exception
// passes through to the caller.
void Load(CDockState& state, std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    state.Serialize(ar);
}

TEST_F(FrameTest, MiniFrameIsAToolWindowWithASizingFrame)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    CMiniFrameWnd* pMini = new CMiniFrameWnd;
    ASSERT_TRUE(pMini->Create(nullptr, "Campos", WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_THICKFRAME,
                              CRect(100, 100, 300, 260), m_pFrame));
    HWND hMini = pMini->m_hWnd;
    EXPECT_TRUE(pMini->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(pMini->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(pMini->GetStyle() & WS_THICKFRAME);
    EXPECT_EQ(m_hFrame, ::GetWindow(hMini, GW_OWNER));
    EXPECT_EQ("Campos", WindowText(hMini));
    // Unlike the docking mini frame, which hides its bar and lives on, this one is destroyed by
    // the message, so pMini is not used again.
    pMini->SendMessage(WM_CLOSE); // a plain mini frame closes like any frame
    EXPECT_FALSE(::IsWindow(hMini));
}

TEST_F(FrameTest, DockStateRecordsRoundTripScaleAndApply)
{
    ASSERT_NE(MakeFrame(400, 300), nullptr);
    m_pPane = NewPane(m_pFrame);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CTestBar* pA = AddBar(CBRS_ALIGN_TOP, 100, 24, 0xE890);
    CTestBar* pB = AddBar(CBRS_ALIGN_TOP, 80, 24, 0xE891);
    CTestBar* pC = AddBar(CBRS_ALIGN_TOP, 160, 24, 0xE892);
    for (CTestBar* p : {pA, pB, pC})
    {
        p->EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(p, AFX_IDW_DOCKBAR_TOP);
    }
    m_pFrame->RecalcLayout();
    // Floating and then hiding this bar gives the state one of each thing to record: docked bars,
    // a placeholder, a floating dock bar and an invisible bar.
    m_pFrame->FloatControlBar(pC, CPoint(500, 400));
    m_pFrame->ShowControlBar(pC, FALSE, FALSE);
    CDockBar* pTop = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CDockBar* pFloat = pC->m_pDockBar;
    ASSERT_TRUE(pTop && pFloat);

    CDockState state;
    TakeDockState(m_pFrame, state);
    CControlBarInfo* pTopInfo = FindInfo(state, pTop);
    CControlBarInfo* pFloatInfo = FindInfo(state, pFloat);
    CControlBarInfo* pCInfo = FindInfo(state, pC);
    ASSERT_TRUE(pTopInfo && pFloatInfo && pCInfo);
    EXPECT_TRUE(pTopInfo->m_bDockBar && pTopInfo->m_bHorz && !pTopInfo->m_bFloating);
    const UINT_PTR ph = CControlBarInfo::kPlaceHolderFlag;
    // Docked one after another with no place given, the bars each have a row of their own. The
    // third entry is a placeholder because that bar floats now: its id is kept, marked with the
    // flag.
    EXPECT_EQ(std::vector<UINT_PTR>({0, 0xE890, 0, 0xE891, 0, 0xE892 | ph, 0}), Ids(*pTopInfo));
    EXPECT_TRUE(pFloatInfo->m_bFloating);
    EXPECT_EQ(CPoint(500, 400), pFloatInfo->m_pointPos);
    EXPECT_EQ(std::vector<UINT_PTR>({0, 0xE892, 0}), Ids(*pFloatInfo));
    EXPECT_FALSE(pCInfo->m_bVisible);
    EXPECT_TRUE(pCInfo->m_bDocking);
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), pCInfo->m_uMRUDockID);
    EXPECT_EQ(CPoint(500, 400), pCInfo->m_ptMRUFloatPos);

    // Byte image: version, screen size, record count; read back field for field.
    std::vector<BYTE> bytes = Store(state);
    // 14 bytes are the header read below: 4 for the version, 4 and 4 for the screen size and 2 for
    // the count. It is an ASSERT because the copies would otherwise read past the end of the
    // vector.
    ASSERT_GE(bytes.size(), 14u);
    DWORD version;
    LONG cx, cy;
    WORD count;
    memcpy(&version, &bytes[0], 4);
    memcpy(&cx, &bytes[4], 4);
    memcpy(&cy, &bytes[8], 4);
    memcpy(&count, &bytes[12], 2);
    EXPECT_EQ(2u, version);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), cx);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), cy);
    EXPECT_EQ(state.m_arrBarInfo.GetSize(), count);

    CDockState loaded;
    Load(loaded, bytes);
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), loaded.m_arrBarInfo.GetSize());
    // Records are compared by position, so this also checks that their order survives. The trace
    // names the bar id of the record that differs.
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        const CControlBarInfo& a = *static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        const CControlBarInfo& b = *static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[i]);
        SCOPED_TRACE(a.m_nBarID);
        EXPECT_EQ(a.m_nBarID, b.m_nBarID);
        EXPECT_EQ(a.m_bVisible, b.m_bVisible);
        EXPECT_EQ(a.m_bFloating, b.m_bFloating);
        EXPECT_EQ(a.m_bHorz, b.m_bHorz);
        EXPECT_EQ(a.m_bDockBar, b.m_bDockBar);
        EXPECT_EQ(a.m_pointPos, b.m_pointPos);
        EXPECT_EQ(a.m_nMRUWidth, b.m_nMRUWidth);
        EXPECT_EQ(a.m_bDocking, b.m_bDocking);
        EXPECT_EQ(a.m_uMRUDockID, b.m_uMRUDockID);
        EXPECT_EQ(a.m_rectMRUDockPos, b.m_rectMRUDockPos);
        EXPECT_EQ(a.m_dwMRUFloatStyle, b.m_dwMRUFloatStyle);
        EXPECT_EQ(a.m_ptMRUFloatPos, b.m_ptMRUFloatPos);
        EXPECT_EQ(Ids(a), Ids(b));
    }
    EXPECT_EQ(bytes, Store(loaded)) << "stored again, byte for byte";

    // Saved on a screen half the size: floating positions double on loading.
    state.m_sizeScreen = CSize(cx / 2, cy / 2);
    std::vector<BYTE> half = Store(state);
    CDockState scaled;
    Load(scaled, half);
    EXPECT_EQ(2u, scaled.GetVersion());
    EXPECT_EQ(CPoint(1000, 800), FindInfoById(scaled, AFX_IDW_DOCKBAR_FLOAT)->m_pointPos);
    EXPECT_EQ(CPoint(1000, 800), FindInfoById(scaled, 0xE892)->m_ptMRUFloatPos);

    // A truncated record is refused.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    CDockState broken;
    EXPECT_ANY_THROW(Load(broken, cut));

    // Applying records: the top row order comes from the ids, visibility from the record.
    pTopInfo->m_arrBarID.RemoveAll();
    for (UINT_PTR id : {0u, 0xE891u, 0u, 0xE890u, 0u})
        pTopInfo->m_arrBarID.Add(reinterpret_cast<void*>(id));
    // The record now names two bars and no placeholder, so the dock bar goes from seven entries to
    // five, in the new order.
    pTop->SetBarInfo(pTopInfo, m_pFrame);
    CControlBarInfo* pAInfo = FindInfo(state, pA);
    pAInfo->m_bVisible = FALSE;
    // The dock bar's record sets the order of the bars but not whether they show; that needs the
    // bar's own record, applied after it.
    pA->SetBarInfo(pAInfo, m_pFrame);
    const void* expected[] = {nullptr, pB, nullptr, pA, nullptr};
    ASSERT_EQ(5, pTop->m_arrBars.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], pTop->m_arrBars[i]) << "entry " << i;
    EXPECT_FALSE(pA->IsWindowVisible());
}

// ---------------------------------------------------------------------------
// Status bar

class StatusBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        // The base SetUp clears the log; the assertions after it keep a test body from running
        // without a frame and a status bar.
        FrameTest::SetUp();
        ASSERT_NE(MakeFrame(500, 300), nullptr);
        ASSERT_TRUE(Bar().Create(m_pFrame, 0x50008200, 59393));
    }
    // Reaches through m_pFrame, so it can be used only while the frame exists.
    CStatusBar& Bar() { return m_pFrame->m_wndStatusBar; }
    // Measures with the font the control itself uses, because the expected pane widths follow from
    // that font. The DC's own font is selected back before the DC is released.
    int TextWidth(const char* text)
    {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(Bar().SendMessage(WM_GETFONT)));
        SIZE size;
        ::GetTextExtentPoint32A(hDC, text, static_cast<int>(strlen(text)), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return size.cx;
    }
    // The control answers with the number of parts and fills in the right edge of each, so a
    // pane's width is the difference of two neighbours. There is room for 16 parts, more than any
    // test here creates.
    std::vector<int> Parts()
    {
        int rights[16];
        const int n = static_cast<int>(Bar().SendMessage(SB_GETPARTS, 16, reinterpret_cast<LPARAM>(rights)));
        return std::vector<int>(rights, rights + n);
    }
    int PaneGap()
    {
        int borders[3];
        Bar().SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        // SB_GETBORDERS fills three values: the horizontal border, the vertical border and the
        // space between parts. The third is needed here.
        return borders[2];
    }
};

TEST_F(StatusBarTest, CreateKeepsBarBitsOutOfTheWindowStyle)
{
    EXPECT_EQ(m_pFrame, Bar().m_pDockSite);
    EXPECT_EQ(&Bar(), m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), Bar().GetBarStyle()) << "no border of its own at the bottom";
    const DWORD dwStyle = Bar().GetStyle();
    // The bar style bits must not leak into the window style, where the same values mean something
    // else to the status bar control.
    EXPECT_EQ(0u, dwStyle & CBRS_BORDER_TOP);
    EXPECT_TRUE(dwStyle & CCS_NORESIZE);
    EXPECT_TRUE(dwStyle & SBARS_SIZEGRIP) << "a sizable frame gets a size grip";
    char cls[64];
    ::GetClassNameA(Bar().m_hWnd, cls, sizeof cls);
    EXPECT_STRCASEEQ(STATUSCLASSNAMEA, cls);
}

TEST_F(StatusBarTest, IndicatorsGiveTextsWidthsAndIndexes)
{
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_CONN, ID_PANE_WIDE};
    ASSERT_TRUE(Bar().SetIndicators(ids, 3));
    EXPECT_EQ(3, Bar().GetCount());
    EXPECT_EQ(0, Bar().CommandToIndex(ID_SEPARATOR));
    EXPECT_EQ(2, Bar().CommandToIndex(ID_PANE_WIDE));
    EXPECT_EQ(-1, Bar().CommandToIndex(12345));
    EXPECT_EQ(static_cast<UINT>(ID_PANE_CONN), Bar().GetItemID(1));

    UINT nID, nStyle;
    int cx;
    Bar().GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_EQ(static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS), nStyle);
    Bar().GetPaneInfo(1, nID, nStyle, cx);
    EXPECT_EQ(static_cast<UINT>(ID_PANE_CONN), nID);
    // The pane's width is not given anywhere: SetIndicators measured the text it loaded for the
    // id.
    EXPECT_EQ(TextWidth("Sem Conexao"), cx);
    EXPECT_EQ("Sem Conexao", std::string(Bar().GetPaneText(1)));
    EXPECT_EQ("Sem Conexao", StatusText(Bar(), 1));
    EXPECT_EQ("MMMMMMMMMMMM", StatusText(Bar(), 2));

    // Laid out: the panes keep their widths, the first stretches over the rest.
    m_pFrame->RecalcLayout();
    CRect rectBar = ChildRect(&Bar());
    EXPECT_EQ(CRect(0, 300 - rectBar.Height(), 500, 300), rectBar);
    EXPECT_GT(rectBar.Height(), 10);
    std::vector<int> parts = Parts();
    ASSERT_EQ(3u, parts.size());
    EXPECT_EQ(3, Bar().GetStatusBarCtrl().GetParts(0, nullptr)) << "the bar is the control";
    const int gap = PaneGap();
    // The distance between two right edges is the gap, the pane's text width and 6 more pixels.
    // After SetPaneInfo sets the width to 70 the same sum gives gap + 76.
    EXPECT_EQ(gap + TextWidth("Sem Conexao") + 6, parts[1] - parts[0]);
    EXPECT_EQ(gap + TextWidth("MMMMMMMMMMMM") + 6, parts[2] - parts[1]);
    EXPECT_GT(parts[0], ::GetSystemMetrics(SM_CXSCREEN) / 4);

    // A new width moves the edges; the stretchy pane gives way.
    Bar().SetPaneInfo(1, ID_PANE_CONN, SBPS_NORMAL, 70);
    // Read with no layout call in between, so SetPaneInfo alone must have updated the control. The
    // last pane keeps its width and merely shifts.
    parts = Parts();
    EXPECT_EQ(gap + 70 + 6, parts[1] - parts[0]);
    EXPECT_EQ(gap + TextWidth("MMMMMMMMMMMM") + 6, parts[2] - parts[1]);

    CRect item;
    Bar().GetItemRect(2, &item);
    EXPECT_GT(item.Width(), TextWidth("MMMMMMMMMMMM"));
}

TEST_F(StatusBarTest, MissingIndicatorStringFails)
{
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_NOSTRING};
    EXPECT_FALSE(Bar().SetIndicators(ids, 2));
}

TEST_F(StatusBarTest, PaneTextsAndMessagePane)
{
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_CONN, ID_PANE_WIDE};
    ASSERT_TRUE(Bar().SetIndicators(ids, 3));
    EXPECT_TRUE(Bar().SetPaneText(2, "abc"));
    EXPECT_EQ("abc", StatusText(Bar(), 2));
    // Three panes have the indexes 0 to 2, so 3 is the first one out of range and must be refused.
    EXPECT_FALSE(Bar().SetPaneText(3, "x"));

    // Deferred text reaches the control at the next UpdateAllPanes.
    EXPECT_TRUE(Bar().SetPaneText(2, "def", FALSE));
    EXPECT_EQ("abc", StatusText(Bar(), 2));
    // The first argument leaves the pane edges alone and the second asks for the texts, so just
    // the held back text is sent.
    Bar().UpdateAllPanes(FALSE, TRUE);
    EXPECT_EQ("def", StatusText(Bar(), 2));

    // The window text is the message pane.
    EXPECT_TRUE(::SetWindowTextA(Bar().m_hWnd, "mensagem"));
    EXPECT_EQ("mensagem", StatusText(Bar(), 0));
    EXPECT_EQ("mensagem", WindowText(Bar().m_hWnd));

    m_pFrame->SetMessageText(ID_CMD_BOTH);
    EXPECT_EQ("Faz ambos", StatusText(Bar(), 0)) << "the prompt is the text before the newline";
    m_pFrame->SetMessageText("livre");
    EXPECT_EQ("livre", StatusText(Bar(), 0));

    // The idle prompt posted at creation arrives once messages are pumped.
    test_support::PumpPending();
    EXPECT_EQ(LoadedString(0xE001), StatusText(Bar(), 0));
}

TEST_F(StatusBarTest, MenuSelectionShowsPromptsUntilTheMenuCloses)
{
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_CONN};
    ASSERT_TRUE(Bar().SetIndicators(ids, 2));
    // Delivers the idle prompt posted at creation now; left in the queue it could overwrite the
    // text set on the next line later in the test.
    test_support::PumpPending();
    m_pFrame->SetMessageText("antes");

    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_FRAME, MF_STRING), 0);
    // Selecting an item only notes its id here. The prompt is fetched and shown when WM_ENTERIDLE
    // arrives, so running quickly through a menu does not make the status bar flicker.
    EXPECT_EQ(static_cast<UINT>(ID_CMD_FRAME), m_pFrame->m_nIDTracking);
    m_pFrame->SendMessage(WM_POPMESSAGESTRING, 0, reinterpret_cast<LPARAM>("fly-by"));
    EXPECT_EQ("antes", StatusText(Bar(), 0)) << "no pop-up prompt over an open menu";
    EXPECT_EQ("antes", StatusText(Bar(), 0)) << "shown when the menu goes idle";
    m_pFrame->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ("Comando do quadro", StatusText(Bar(), 0));

    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), 0);
    m_pFrame->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ("", StatusText(Bar(), 0)) << "popups and separators say nothing";

    // The flags 0xFFFF with a null menu handle are how Windows reports that the menu has closed.
    // Tracking ends and the idle prompt comes back, not the earlier "antes".
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(LoadedString(0xE001), StatusText(Bar(), 0));
}

TEST_F(StatusBarTest, IdleUpdatesIndicatorPanes)
{
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_CONN, ID_PANE_WIDE};
    ASSERT_TRUE(Bar().SetIndicators(ids, 3));

    m_pFrame->m_connText = "Conectado";
    IdleOnce(m_pFrame);
    EXPECT_EQ("Conectado", StatusText(Bar(), 1));
    EXPECT_EQ(0u, Bar().GetPaneStyle(1) & SBPS_DISABLED);

    // Disabled: the pane keeps its text but shows none.
    m_pFrame->m_bConnEnabled = FALSE;
    IdleOnce(m_pFrame);
    EXPECT_TRUE(Bar().GetPaneStyle(1) & SBPS_DISABLED);
    // The two checks look at different places: GetPaneText reads the bar's own copy, StatusText
    // the control. Enabling the pane again can therefore bring the text back.
    EXPECT_EQ("Conectado", std::string(Bar().GetPaneText(1)));
    EXPECT_EQ("", StatusText(Bar(), 1));

    m_pFrame->m_bConnEnabled = TRUE;
    IdleOnce(m_pFrame);
    EXPECT_EQ("Conectado", StatusText(Bar(), 1));
    // A pane without handler is left alone (no auto-disable for bars).
    EXPECT_EQ("MMMMMMMMMMMM", StatusText(Bar(), 2));
}

// ---------------------------------------------------------------------------
// Frames from resources, views and routing

class CTestView : public CView
{
    // Run-time creation is needed because the frame builds the view from the class named in
    // CCreateContext.
    DECLARE_DYNCREATE(CTestView)
public:
    int m_nInitialUpdates = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++m_nInitialUpdates; }

protected:
    // The frame handles the same id, so the log entry tells which of the two was asked first.
    void OnBoth() { g_log.push_back("view:both"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_CMD_BOTH, &CTestView::OnBoth)
END_MESSAGE_MAP()

TEST_F(FrameTest, LoadFrameTakesMenuAcceleratorsAndTitle)
{
    m_pFrame = new CTestFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    // MakeFrame is not used here, so the handle has to be set by hand or TearDown would leave the
    // window behind.
    m_hFrame = m_pFrame->m_hWnd;
    EXPECT_EQ("Teste Leilao", std::string(m_pFrame->GetTitle()));
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ("Teste Leilao", WindowText(m_hFrame));

    HMENU hMenu = ::GetMenu(m_hFrame);
    ASSERT_NE(nullptr, hMenu);
    EXPECT_EQ(hMenu, m_pFrame->m_hMenuDefault);
    EXPECT_EQ(2, ::GetMenuItemCount(hMenu));
    ASSERT_NE(nullptr, m_pFrame->m_hAccelTable);

    // F5 runs its command through the frame's accelerators; F6's command is disabled.
    MSG msg = {m_hFrame, WM_KEYDOWN, VK_F5, 0x003F0001, 0, {0, 0}};
    EXPECT_TRUE(m_pFrame->PreTranslateMessage(&msg));
    MSG msg6 = {m_hFrame, WM_KEYDOWN, VK_F6, 0x00400001, 0, {0, 0}};
    m_pFrame->PreTranslateMessage(&msg6);
    // The result of the F6 call is not checked; the proof is here, as the log holds the F5 command
    // alone and no "frame:disabled".
    EXPECT_EQ(std::vector<std::string>({"frame:accel"}), g_log);

    // Menu items without handlers are disabled when the popup opens.
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    // Windows sends this message before a popup is shown; the frame answers it by running the
    // update handlers for the popup's items, so no menu has to be opened.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
    EXPECT_EQ(0u, ::GetMenuState(hPopup, ID_CMD_BOTH, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(0u, ::GetMenuState(hPopup, ID_CMD_FRAME, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_CMD_DISABLED, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_CMD_NOHANDLER, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(FrameTest, ViewFromContextGetsCommandsFirst)
{
    m_pFrame = new CTestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
    m_hFrame = m_pFrame->m_hWnd;
    CTestView* pView = dynamic_cast<CTestView*>(m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(nullptr, pView);
    // Null stands for no document and TRUE for making the frame visible. The call delivers
    // OnInitialUpdate once and makes the view active, which the routing below depends on.
    m_pFrame->InitialUpdateFrame(nullptr, TRUE);
    EXPECT_EQ(pView, m_pFrame->GetActiveView());
    EXPECT_EQ(1, pView->m_nInitialUpdates);

    CRect client;
    m_pFrame->GetClientRect(&client);
    EXPECT_EQ(client, ChildRect(pView)) << "the view is the left-over pane";

    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_FRAME);
    // The view takes the id it handles although the frame has a handler too; the one it does not
    // know passes on to the frame.
    EXPECT_EQ(std::vector<std::string>({"view:both", "frame:frame"}), g_log);

    // A view going away leaves no dangling active view.
    pView->DestroyWindow();
    // pView is not touched after its window is destroyed; only the frame's record of it is read.
    EXPECT_EQ(nullptr, m_pFrame->GetActiveView());
}

// ---------------------------------------------------------------------------
// MDI

class CTestMDIFrame : public CMDIFrameWnd
{
protected:
    void OnBoth() { g_log.push_back("frame:both"); }
    void OnFrame() { g_log.push_back("frame:frame"); }
    void OnDisabled() { g_log.push_back("frame:disabled"); }
    void OnAccel() { g_log.push_back("frame:accel"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Here and in CTestChild the text is a signature: the recorded string tells which of the two
    // update handlers answered.
    void OnUpdateBoth(CCmdUI* pCmdUI) { pCmdUI->SetText("frame"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestMDIFrame, CMDIFrameWnd)
    ON_COMMAND(ID_CMD_BOTH, &CTestMDIFrame::OnBoth)
    ON_COMMAND(ID_CMD_FRAME, &CTestMDIFrame::OnFrame)
    ON_COMMAND(ID_CMD_DISABLED, &CTestMDIFrame::OnDisabled)
    ON_COMMAND(ID_CMD_ACCEL, &CTestMDIFrame::OnAccel)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, &CTestMDIFrame::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_BOTH, &CTestMDIFrame::OnUpdateBoth)
END_MESSAGE_MAP()

class CTestChild : public CMDIChildWnd
{
    // CreateNewChild receives just the runtime class, so the child must be creatable from it.
    DECLARE_DYNCREATE(CTestChild)
protected:
    void OnBoth()
    {
        CString title = GetTitle();
        // The title goes into the entry because both children are of the same class; without it
        // the log could not show which one was active.
        g_log.push_back("child:" + std::string(static_cast<LPCTSTR>(title)));
    }
    void OnUpdateBoth(CCmdUI* pCmdUI) { pCmdUI->SetText("child"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND(ID_CMD_BOTH, &CTestChild::OnBoth)
    ON_UPDATE_COMMAND_UI(ID_CMD_BOTH, &CTestChild::OnUpdateBoth)
END_MESSAGE_MAP()

// Records what an update handler asked for.
class CRecordingCmdUI : public CCmdUI
{
public:
    // -1 means that Enable has not been called, 0 and 1 record its last argument.
    int m_nEnabled = -1;
    std::string m_text;
    void Enable(BOOL bOn) override
    {
        m_nEnabled = bOn ? 1 : 0;
        // Tells DoUpdate that the enabled state has been decided. Without it, the automatic
        // disabling for commands without a handler could overrule what an update handler chose.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCTSTR lpszText) override { m_text = lpszText; }
};

// Each test gets an MDI frame loaded from resources and one child menu shared by all children. The
// menu belongs to the fixture, so neither the children nor the frame may destroy it.
class MDITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        m_pFrame = new CTestMDIFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        m_hChildMenu = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TESTCHILD));
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        // Checked after the frame and its children are gone, and before the menu is freed here: a
        // frame that destroyed the shared menu would show up at this point.
        EXPECT_TRUE(::IsMenu(m_hChildMenu)) << "the shared child menu belongs to its owner";
        ::DestroyMenu(m_hChildMenu);
        test_support::PumpPending();
    }
    CTestChild* NewChild(const char* title)
    {
        // All children get the same menu handle. A failure is reported and null returned, so
        // callers still have to check the pointer before they use it.
        CMDIChildWnd* pChild =
            m_pFrame->CreateNewChild(RUNTIME_CLASS(CTestChild), IDR_TESTCHILD, m_hChildMenu, nullptr);
        EXPECT_NE(nullptr, pChild);
        if (pChild == nullptr)
            return nullptr;
        pChild->SetTitle(title);
        // The title is stored by SetTitle and reaches the window texts of the child and the frame
        // through this call.
        pChild->OnUpdateFrameTitle(TRUE);
        return static_cast<CTestChild*>(pChild);
    }
    // Sends one update request along the frame's command route and returns the text a handler set,
    // or "" if none did. pnEnabled receives -1, 0 or 1 as recorded; with bDisableIfNoHndler TRUE
    // the state is also decided when no update handler spoke.
    std::string Update(UINT nID, BOOL bDisableIfNoHndler, int* pnEnabled = nullptr)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(m_pFrame, bDisableIfNoHndler);
        if (pnEnabled != nullptr)
            *pnEnabled = state.m_nEnabled;
        return state.m_text;
    }

    CTestMDIFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    HMENU m_hChildMenu = nullptr;
};

TEST_F(MDITest, ClientIsTheLeftOverPane)
{
    ASSERT_NE(nullptr, m_pFrame->m_hWndMDIClient);
    char cls[32];
    ::GetClassNameA(m_pFrame->m_hWndMDIClient, cls, sizeof cls);
    EXPECT_STRCASEEQ("MDICLIENT", cls);
    EXPECT_EQ(AFX_IDW_PANE_FIRST, ::GetDlgCtrlID(m_pFrame->m_hWndMDIClient));

    CTestBar bar(50, 22);
    ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE860));
    m_pFrame->RecalcLayout();
    CRect client, rectMDI;
    m_pFrame->GetClientRect(&client);
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &rectMDI);
    // The MDI client is known by handle only, so its screen rectangle is converted to the frame's
    // client coordinates for the comparison.
    m_pFrame->ScreenToClient(&rectMDI);
    EXPECT_EQ(CRect(0, 22, client.right, client.bottom), rectMDI);
    // The bar is a local object, so its window is taken down while both the object and the frame
    // still exist.
    bar.DestroyWindow();
}

TEST_F(MDITest, ActivationMenusAndTitles)
{
    // Noted before the first child is created, because an active child replaces the frame's menu
    // with the shared one.
    HMENU hMenuDefault = m_pFrame->m_hMenuDefault;
    ASSERT_NE(nullptr, hMenuDefault);
    CTestChild* pOne = NewChild("Um");
    CTestChild* pTwo = NewChild("Dois");
    ASSERT_TRUE(pOne && pTwo);

    EXPECT_EQ(pTwo, m_pFrame->MDIGetActive());
    EXPECT_EQ(pTwo, m_pFrame->GetActiveFrame());
    EXPECT_EQ(m_pFrame, pTwo->GetMDIFrame());
    EXPECT_EQ(m_hChildMenu, ::GetMenu(m_hFrame)) << "the active child's shared menu";
    EXPECT_EQ("Dois", WindowText(pTwo->m_hWnd));
    // The frame's own title follows the child's because the frame was loaded with FWS_ADDTOTITLE.
    EXPECT_EQ("Dois - Teste Leilao", WindowText(m_hFrame));

    m_pFrame->MDIActivate(pOne);
    EXPECT_EQ(pOne, m_pFrame->MDIGetActive());
    EXPECT_EQ("Um - Teste Leilao", WindowText(m_hFrame));
    m_pFrame->MDINext();
    EXPECT_EQ(pTwo, m_pFrame->MDIGetActive());

    // The window menu lists the children after its own items.
    HMENU hWindowMenu = ::GetSubMenu(m_hChildMenu, 1);
    EXPECT_EQ(hWindowMenu, m_pFrame->GetWindowMenuPopup(m_hChildMenu));
    EXPECT_GE(::GetMenuItemCount(hWindowMenu), 4);

    // Closing the children gives the frame its own menu and title back.
    pTwo->DestroyWindow();
    // Destroying the active child must activate the remaining one; only when that is gone as well
    // does the frame fall back to its own menu and title.
    EXPECT_EQ(pOne, m_pFrame->MDIGetActive());
    pOne->DestroyWindow();
    EXPECT_EQ(nullptr, m_pFrame->MDIGetActive());
    EXPECT_EQ(hMenuDefault, ::GetMenu(m_hFrame));
    EXPECT_EQ("Teste Leilao", WindowText(m_hFrame));
}

TEST_F(MDITest, CommandsGoToTheActiveChildFirst)
{
    CTestChild* pOne = NewChild("Um");
    CTestChild* pTwo = NewChild("Dois");
    ASSERT_TRUE(pOne && pTwo);

    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
    m_pFrame->MDIActivate(pOne);
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_FRAME);
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_DISABLED); // refused: its update handler disables it
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_NOHANDLER);
    // The newest child is active at the first command, hence "child:Dois"; after MDIActivate the
    // same command reaches the other. ID_CMD_FRAME passes the child by and ends at the frame, and
    // the last two commands leave no entry.
    EXPECT_EQ(std::vector<std::string>({"child:Dois", "child:Um", "frame:frame"}), g_log);

    // Accelerators of the frame while a child is active.
    MSG msg = {pOne->m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001, 0, {0, 0}};
    EXPECT_TRUE(m_pFrame->PreTranslateMessage(&msg));
    EXPECT_EQ("frame:accel", g_log.back());

    // Update handlers: the child's answers first; with no child, the frame's.
    int nEnabled = -1;
    EXPECT_EQ("child", Update(ID_CMD_BOTH, TRUE));
    // FALSE switches the automatic disabling off, so the 0 can come only from the update handler.
    Update(ID_CMD_DISABLED, FALSE, &nEnabled);
    EXPECT_EQ(0, nEnabled);
    Update(ID_CMD_NOHANDLER, TRUE, &nEnabled);
    EXPECT_EQ(0, nEnabled) << "no handler anywhere: disabled";
    Update(ID_CMD_FRAME, TRUE, &nEnabled);
    EXPECT_EQ(1, nEnabled) << "a command handler enables it";

    // The shared menu's popup is updated through the same route.
    HMENU hPopup = ::GetSubMenu(::GetMenu(m_hFrame), 0);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
    EXPECT_EQ(0u, ::GetMenuState(hPopup, ID_CMD_BOTH, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_CMD_DISABLED, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_CMD_NOHANDLER, MF_BYCOMMAND) & MF_GRAYED);
    ::EnableMenuItem(hPopup, ID_CMD_NOHANDLER, MF_BYCOMMAND | MF_ENABLED);

    pOne->DestroyWindow();
    pTwo->DestroyWindow();
    g_log.clear();
    // With both children closed the same request is answered by the frame's handler, which shows
    // that the route does not hold on to a child that is gone.
    EXPECT_EQ("frame", Update(ID_CMD_BOTH, TRUE));
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
    EXPECT_EQ(std::vector<std::string>({"frame:both"}), g_log);
}

// The shape of the first client: an MDI frame with a bar along the bottom, a
// status bar with the key indicators, docking at the right edge with two bars,
// and one maximised child whose pane fills it.
TEST_F(MDITest, MainFrameShapeOfTheClient)
{
    m_pFrame->ShowWindow(SW_SHOWNORMAL);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);

    CTestBar ticker(100, 18);
    ASSERT_TRUE(ticker.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, 0xE8FF));
    CStatusBar* pStatus = new CStatusBar;
    // The bar deletes itself when its window is destroyed with the frame, which is why the test
    // has no delete for it.
    pStatus->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pStatus->Create(m_pFrame, 0x50008200, AFX_IDW_STATUS_BAR));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_PANE_CONN};
    ASSERT_TRUE(pStatus->SetIndicators(indicators, 5));
    // Sets the width to 70 and keeps the pane's text, as the last check of the test shows.
    pStatus->SetPaneInfo(4, ID_PANE_CONN, SBPS_NORMAL, 70);

    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CTestBar history(200, 400), bids(200, 400);
    ASSERT_TRUE(history.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 32789));
    ASSERT_TRUE(bids.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 105));
    history.EnableDocking(CBRS_ALIGN_ANY);
    bids.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&history, AFX_IDW_DOCKBAR_RIGHT);
    m_pFrame->DockControlBar(&bids, AFX_IDW_DOCKBAR_RIGHT);

    CTestChild* pChild = NewChild("Sala");
    ASSERT_NE(nullptr, pChild);
    CWnd list;
    // The list has the pane id inside the child, so the child's own layout stretches it over its
    // whole client area; the size given here does not last.
    ASSERT_TRUE(list.Create(WC_LISTVIEW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 100, 100), pChild,
                            AFX_IDW_PANE_FIRST));
    pChild->MDIMaximize();
    IdleOnce(m_pFrame); // the docking asked for a layout at idle

    CRect client;
    m_pFrame->GetClientRect(&client);
    const CRect rectTicker = ChildRect(&ticker);
    const CRect rectStatus = ChildRect(pStatus);
    const CRect rectDock = ChildRect(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT));
    CRect rectMDI;
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &rectMDI);
    m_pFrame->ScreenToClient(&rectMDI);

    // Created first, the ticker takes the whole bottom; the status bar sits on it.
    EXPECT_EQ(CRect(0, client.bottom - 18, client.right, client.bottom), rectTicker);
    // The status bar was created second, so it takes its strip from what the ticker left: its
    // bottom is the ticker's top, 18 pixels above the client's bottom.
    EXPECT_EQ(rectTicker.top, rectStatus.bottom);
    EXPECT_EQ(0, rectStatus.left);
    EXPECT_EQ(client.right, rectStatus.right);
    // The right dock bar stands above both; the MDI client takes the rest.
    EXPECT_EQ(client.right, rectDock.right);
    // The dock bars came after both bottom bars, so the right one ends where the status bar begins
    // and does not reach the bottom of the frame.
    EXPECT_EQ(rectStatus.top, rectDock.bottom);
    EXPECT_EQ(CRect(0, 0, rectDock.left, rectStatus.top), rectMDI);

    // The maximised child fills the MDI client; its pane fills the child.
    CRect rectChildClient, rectList;
    pChild->GetClientRect(&rectChildClient);
    list.GetWindowRect(&rectList);
    // Brings the list into the child's client coordinates, so it can be compared with the client
    // rectangle directly.
    pChild->ScreenToClient(&rectList);
    EXPECT_TRUE(pChild->IsZoomed());
    EXPECT_EQ(rectChildClient, rectList);

    // Key indicators follow the keyboard state at idle.
    const bool bCaps = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_EQ(bCaps ? "CAP" : "", StatusText(*pStatus, 1));
    // CTestMDIFrame has no update handler for this pane, so after the idle pass it still shows the
    // text loaded from the resources.
    EXPECT_EQ("Sem Conexao", StatusText(*pStatus, 4));
}

} // namespace
