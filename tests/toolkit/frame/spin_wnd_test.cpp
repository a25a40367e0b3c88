// CExtSpinWnd: the non-client margins next to an edit buddy, the place in
// the Z order behind the buddy, the background next to a read-only edit,
// and real mouse input: positions, ranges, wrapping, acceleration steps,
// notifications, the hover and pressed looks and their cancelling.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/frame/control_render.h"
#include "toolkit/frame/spin_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <vector>

namespace {

using test_support::PumpUntil;

// A parent that counts the spin's notifications.
class SpinParent : public CWnd
{
public:
    // Counted in WindowProc from UDN_DELTAPOS, which the up-down control sends before it changes
    // its position.
    int m_nDeltaPos = 0;
    int m_nLastDelta = 0;
    int m_nScrolls = 0;

protected:
    // Counting happens before the base class sees the message, and the message is then passed on
    // with its own result. That matters for UDN_DELTAPOS: a nonzero answer would forbid the step,
    // and the position tests would see no change.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is tested first, because lParam points to an NMHDR just for WM_NOTIFY; for
        // other messages the cast pointer must not be read.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS)
        {
            ++m_nDeltaPos;
            // NMUPDOWN begins with the NMHDR, so once the code is known the same pointer can be
            // read as the larger structure. iDelta is the proposed change, not the new position.
            m_nLastDelta = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
        }
        else if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION)
            ++m_nScrolls;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SpinTest : public ::testing::Test
{
protected:
    // The parent is topmost and in the foreground because the tests send real mouse input to
    // screen positions; a window lying over the spin would get the moves and clicks instead.
    void SetUp() override
    {
        // Installed anew for each test, so the Office 2007 theme that the cross-fade test installs
        // does not carry over.
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "spin", WS_POPUP | WS_VISIBLE, 300, 200,
                                      300, 200, nullptr, nullptr));
        ::SetForegroundWindow(m_parent.m_hWnd);
        test_support::PumpPending();
    }
    // Also cleans up after a test that stopped at a failed ASSERT: the capture is given back
    // first, then the spin goes before its buddy and the parent last.
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        m_spin.DestroyWindow();
        if (m_hEdit != nullptr)
            ::DestroyWindow(m_hEdit);
        m_parent.DestroyWindow();
    }
    // Where the spin is to find its buddy by UDS_AUTOBUDDY, call this before CreateSpin: the
    // control takes the window before it in the Z order, and new child windows go behind their
    // siblings.
    void CreateEdit(DWORD dwStyle)
    {
        m_hEdit = ::CreateWindowExA(0, "EDIT", "0", WS_CHILD | WS_VISIBLE | WS_BORDER | dwStyle, 20, 20, 100, 40,
                                    m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(200)),
                                    ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hEdit);
    }
    void CreateSpin(DWORD dwStyle, const CRect& rc = CRect(150, 20, 170, 60))
    {
        ASSERT_TRUE(m_spin.Create(WS_CHILD | WS_VISIBLE | dwStyle, rc, &m_parent, 201));
    }
    // Non-client margins: left, top, right, bottom.
    CRect Margins()
    {
        // Both rectangles are brought to screen coordinates, then compared side by side. A client
        // area starting 3 pixels below the window's top gives top = 3; a side without a frame
        // gives 0.
        CRect rcWindow, rcClient;
        m_spin.GetWindowRect(&rcWindow);
        m_spin.GetClientRect(&rcClient);
        m_spin.ClientToScreen(&rcClient);
        return CRect(rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, rcWindow.right - rcClient.right,
                     rcWindow.bottom - rcClient.bottom);
    }
    // The button rectangles come from the class's own CalcButtonRects, so the tests hold for any
    // orientation or frame width. The first button is the one that raises the position.
    POINT ScreenPoint(bool bFirst)
    {
        CRect rcClient, rcFirst, rcSecond;
        m_spin.GetClientRect(&rcClient);
        CExtSpinWnd::CalcButtonRects(m_spin.GetStyle(), rcClient, rcFirst, rcSecond);
        CPoint pt = (bFirst ? rcFirst : rcSecond).CenterPoint();
        m_spin.ClientToScreen(&pt);
        return pt;
    }
    // Moves the real cursor and returns once the resulting messages are handled, so a caller can
    // check the spin's state straight away.
    static void MoveTo(POINT pt)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        // Absolute input runs from 0 to 65535 across the primary screen. On a screen 1920 wide, x
        // = 1919 gives 65535 and x = 960 gives 960 * 65535 / 1919 = 32784.
        in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &in, sizeof in);
        // SendInput just queues the event, so wait until the cursor has arrived. A timeout is not
        // reported here; it shows in the caller's expectations.
        PumpUntil(
            [pt] {
                POINT cur;
                ::GetCursorPos(&cur);
                return cur.x == pt.x && cur.y == pt.y;
            },
            5000);
        test_support::PumpPending();
    }
    // Presses or releases at the cursor's current place, so MoveTo has to come first. The button
    // stays down system-wide until it is released, even across tests.
    static void Button(bool bDown)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof in);
        // The high bit of GetAsyncKeyState tells whether the button is down at this moment; wait
        // until it agrees with the request before the messages are pumped.
        PumpUntil([bDown] { return ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == bDown; }, 5000);
        test_support::PumpPending();
    }
    void Click(bool bFirst)
    {
        MoveTo(ScreenPoint(bFirst));
        Button(true);
        Button(false);
    }

    SpinParent m_parent;
    HWND m_hEdit = nullptr;
    CExtSpinWnd m_spin;
};

TEST_F(SpinTest, MarginsNextToAnEditBuddy)
{
    struct Case
    {
        DWORD dwSpinStyle;
        DWORD dwEditStyle;
        CRect rcMargins;
        const char* pszName;
    };
    // The side that touches the buddy has no margin, or 2 pixels if the buddy has a scroll bar
    // style; the other three sides have 3. Without an alignment style there is no margin at all.
    const Case cases[] = {
        {UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, CRect(0, 3, 3, 3), "right"},
        {UDS_ALIGNRIGHT | UDS_AUTOBUDDY, WS_VSCROLL | ES_MULTILINE, CRect(2, 3, 3, 3), "right, buddy scrolls"},
        {UDS_ALIGNLEFT | UDS_AUTOBUDDY, 0, CRect(3, 3, 0, 3), "left"},
        {UDS_ALIGNLEFT | UDS_AUTOBUDDY, WS_HSCROLL | ES_MULTILINE, CRect(3, 3, 2, 3), "left, buddy scrolls"},
        {UDS_AUTOBUDDY, 0, CRect(0, 0, 0, 0), "not aligned: no edit buddy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CreateEdit(c.dwEditStyle);
        CreateSpin(c.dwSpinStyle);
        const CRect rcMargins = Margins();
        EXPECT_EQ(c.rcMargins, rcMargins)
            << rcMargins.left << "," << rcMargins.top << "," << rcMargins.right << "," << rcMargins.bottom;
        // The unaligned case has UDS_AUTOBUDDY and an edit beside it, yet GetEditBuddy must still
        // answer null.
        EXPECT_EQ((c.dwSpinStyle & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) != 0 ? m_hEdit : nullptr, m_spin.GetEditBuddy());
        // The same m_spin object is created again for the next case, so its window has to go
        // first. The handle is cleared below so that TearDown does not destroy the edit twice.
        m_spin.DestroyWindow();
        ::DestroyWindow(m_hEdit);
        m_hEdit = nullptr;
    }
}

TEST_F(SpinTest, SettingABuddyPutsTheSpinBehindIt)
{
    // The reverse of the usual order and no UDS_AUTOBUDDY: the spin exists before the edit and is
    // then raised to the top, so it can only end up behind the edit through SetBuddy.
    CreateSpin(UDS_ALIGNRIGHT, CRect(150, 20, 170, 60));
    CreateEdit(0);
    ::SetWindowPos(m_spin.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_spin.SetBuddy(CWnd::FromHandle(m_hEdit));
    // GW_HWNDNEXT is the window directly below in the Z order, so this fails even if the spin is
    // behind the edit but with another window between them.
    EXPECT_EQ(m_spin.m_hWnd, ::GetWindow(m_hEdit, GW_HWNDNEXT));
    EXPECT_EQ(m_hEdit, m_spin.GetEditBuddy());
    EXPECT_EQ(CRect(0, 3, 3, 3), Margins()) << "the frame follows the new buddy";
}

TEST_F(SpinTest, BackgroundNextToAnEdit)
{
    struct Case
    {
        DWORD dwEditStyle;
        bool bEnabled;
        int nColor;
    };
    // The edit's window colour is expected just for an edit that is both enabled and writable;
    // either read-only or disabled gives the button face.
    const Case cases[] = {{0, true, COLOR_WINDOW}, {ES_READONLY, true, COLOR_BTNFACE}, {0, false, COLOR_BTNFACE}};
    for (const Case& c : cases)
    {
        CreateEdit(c.dwEditStyle);
        CreateSpin(UDS_ALIGNRIGHT | UDS_AUTOBUDDY);
        ::EnableWindow(m_hEdit, c.bEnabled);
        CRect rcClient;
        m_spin.GetClientRect(&rcClient);
        CClientDC dcSpin(&m_spin);
        CDC dc;
        dc.CreateCompatibleDC(&dcSpin);
        CBitmap bmp;
        // Made compatible with the window's DC and not with the memory DC, which still holds its
        // initial monochrome bitmap and would yield a monochrome one.
        bmp.CreateCompatibleBitmap(&dcSpin, rcClient.Width(), rcClient.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        m_spin.PaintSpinBackground(dc, rcClient);
        EXPECT_EQ(g_PaintManager->GetColor(c.nColor), dc.GetPixel(1, 1)) << c.dwEditStyle << " " << c.bEnabled;
        // The bitmap must leave the DC before its destructor runs, since GDI does not delete a
        // bitmap that is still selected.
        dc.SelectObject(pOld);
        m_spin.DestroyWindow();
        ::DestroyWindow(m_hEdit);
        m_hEdit = nullptr;
    }
}

TEST_F(SpinTest, ClicksStepThePositionWithinTheRangeAndNotify)
{
    CreateEdit(0);
    CreateSpin(UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT, CRect(150, 20, 170, 80));
    m_spin.SetRange32(0, 3);
    m_spin.SetPos32(1);
    Click(true);
    EXPECT_EQ(2, m_spin.GetPos32());
    // Exactly one, although SetPos32 ran before the click: setting the position from code sends no
    // UDN_DELTAPOS.
    EXPECT_EQ(1, m_parent.m_nDeltaPos);
    EXPECT_EQ(1, m_parent.m_nLastDelta);
    EXPECT_GE(m_parent.m_nScrolls, 1);
    char szText[16] = {};
    ::GetWindowTextA(m_hEdit, szText, sizeof szText);
    EXPECT_STREQ("2", szText) << "the buddy shows the position";
    // From 2 the two clicks give 1 and 0; the third finds the lower limit and leaves the position
    // there.
    Click(false);
    Click(false);
    EXPECT_EQ(0, m_spin.GetPos32());
    Click(false);
    EXPECT_EQ(0, m_spin.GetPos32()) << "no wrapping without UDS_WRAP";

    // An acceleration table's first step is the increment of a click.
    UDACCEL accel = {0, 3};
    // The step applies from 0 seconds on, so one short click moves by 3: from 0 to 3, which is
    // just the upper limit, and the position is not cut.
    m_spin.SetAccel(1, &accel);
    Click(true);
    EXPECT_EQ(3, m_spin.GetPos32());
    EXPECT_EQ(3, m_parent.m_nLastDelta);
}

TEST_F(SpinTest, WrapsWithUdsWrap)
{
    CreateSpin(UDS_WRAP, CRect(150, 20, 170, 80));
    // One step up from the upper limit 2 lands on the lower limit 0.
    m_spin.SetRange32(0, 2);
    m_spin.SetPos32(2);
    Click(true);
    EXPECT_EQ(0, m_spin.GetPos32());
}

TEST_F(SpinTest, HoverAndPressedLooksFollowTheMouse)
{
    CreateSpin(0, CRect(150, 20, 170, 80));
    constexpr BYTE kLook = CExtSpinWnd::STATE_LOOK_MASK;
    MoveTo(ScreenPoint(false));
    EXPECT_EQ(CExtSpinWnd::STATE_HOVER_SECOND, m_spin.GetSpinState() & kLook);
    EXPECT_EQ(m_spin.m_hWnd, ::GetCapture()) << "the mouse is watched while it hovers";
    MoveTo(ScreenPoint(true));
    // The whole look mask is compared, so this also proves that the hover bit of the second button
    // was cleared.
    EXPECT_EQ(CExtSpinWnd::STATE_HOVER_FIRST, m_spin.GetSpinState() & kLook);
    Button(true);
    EXPECT_EQ(CExtSpinWnd::STATE_HOVER_FIRST | CExtSpinWnd::STATE_PRESSED_FIRST, m_spin.GetSpinState() & kLook);
    // Released outside: the pressed look goes away and the capture with it.
    MoveTo(CPoint(ScreenPoint(true).x + 100, ScreenPoint(true).y));
    Button(false);
    // The release happens outside the window, so it reaches the spin through the capture it still
    // holds.
    EXPECT_TRUE(PumpUntil([this] { return (m_spin.GetSpinState() & kLook) == 0; }, 5000));
    EXPECT_NE(m_spin.m_hWnd, ::GetCapture());
}

TEST_F(SpinTest, AnotherWindowTakingTheCaptureCancelsTheLook)
{
    CreateSpin(0, CRect(150, 20, 170, 80));
    MoveTo(ScreenPoint(true));
    Button(true);
    ASSERT_NE(0, m_spin.GetSpinState() & CExtSpinWnd::STATE_PRESSED_FIRST);
    ::SetCapture(m_parent.m_hWnd);
    // Checked without pumping: SetCapture sends WM_CAPTURECHANGED to the window losing the capture
    // before it returns.
    EXPECT_EQ(0, m_spin.GetSpinState() & CExtSpinWnd::STATE_LOOK_MASK);
    ::ReleaseCapture();
    // The real button is still down from above and would stay so for the next test.
    Button(false);
}

TEST_F(SpinTest, PaintsThroughTheThemeAndIgnoresUiStateChanges)
{
    CreateSpin(0, CRect(150, 20, 170, 80));
    const test_support::PixelCapture pic = frame_test::RenderClient(m_spin.m_hWnd);
    EXPECT_EQ(0, pic.CountColor(RGB(255, 0, 255))) << "the buttons cover the client area";
    // Finish pending paints and empty the update region first, so that an update rectangle found
    // below can come only from WM_UPDATEUISTATE.
    test_support::PumpPending();
    ::ValidateRect(m_spin.m_hWnd, nullptr);
    ::SendMessageA(m_spin.m_hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    EXPECT_FALSE(::GetUpdateRect(m_spin.m_hWnd, nullptr, FALSE));
}

// The client's theme cross-fades the looks: hovering starts an animation
// from the normal look to the hover look, which the animation's timer steps
// to its end. The timer ticks are sent here, one by one.
TEST_F(SpinTest, HoverCrossFadesStepByStepInTheClientsTheme)
{
    // Replaces the XP theme from SetUp before the spin is created.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CreateSpin(0, CRect(150, 20, 170, 80));
    CRect rcClient, rcFirst, rcSecond;
    m_spin.GetClientRect(&rcClient);
    CExtSpinWnd::CalcButtonRects(m_spin.GetStyle(), rcClient, rcFirst, rcSecond);
    const CPoint ptFirst = rcFirst.CenterPoint();
    ::SendMessageA(m_spin.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptFirst.x, ptFirst.y));
    EXPECT_EQ(CExtSpinWnd::STATE_HOVER_FIRST, m_spin.GetSpinState() & CExtSpinWnd::STATE_LOOK_MASK);
    ASSERT_TRUE(m_spin.IsAnimationRunning(0));
    EXPECT_EQ(rcClient, m_spin.GetElementRect());
    // The start and end pictures are the two looks of the first button.
    const COLORREF clrStart = m_spin.GetAnimationImage(false).GetPixelColor(ptFirst.x, ptFirst.y - 4);
    const COLORREF clrEnd = m_spin.GetAnimationImage(true).GetPixelColor(ptFirst.x, ptFirst.y - 4);
    EXPECT_NE(clrStart, clrEnd);
    // The last tick is the one that ends the animation. With 4 steps, ticks 1 to 3 leave it
    // running at steps 1 to 3, and the fourth stops it.
    const int nSteps = m_spin.GetStepCountForKind(0);
    ASSERT_GT(nSteps, 1);
    for (int i = 1; i < nSteps; ++i)
    {
        EXPECT_EQ(0, ::SendMessageA(m_spin.m_hWnd, WM_TIMER, 8700, 0));
        EXPECT_EQ(i, m_spin.GetAnimationStep());
        EXPECT_TRUE(m_spin.IsAnimationRunning(0));
    }
    ::SendMessageA(m_spin.m_hWnd, WM_TIMER, 8700, 0);
    EXPECT_FALSE(m_spin.IsAnimationRunning(0));
    // Leaving fades back; WM_CANCELMODE while it runs ends it at once.
    ::SendMessageA(m_spin.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rcClient.right + 20, ptFirst.y));
    // The look bits change at once; the fade, now of kind 1, only carries the picture over.
    EXPECT_EQ(0, m_spin.GetSpinState() & CExtSpinWnd::STATE_LOOK_MASK);
    EXPECT_TRUE(m_spin.IsAnimationRunning(1));
    ::SendMessageA(m_spin.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptFirst.x, ptFirst.y));
    ::SendMessageA(m_spin.m_hWnd, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(0, m_spin.GetSpinState() & CExtSpinWnd::STATE_LOOK_MASK);
    // The kind is asked for, because entering again has replaced the leaving fade and the cancel
    // may concern either.
    EXPECT_FALSE(m_spin.IsAnimationRunning(m_spin.GetAnimationKind()));
    EXPECT_NE(m_spin.m_hWnd, ::GetCapture());
}

} // namespace
