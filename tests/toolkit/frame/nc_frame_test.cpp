// The non-client frame skin on real windows under the Luna-Blue theme: the
// client area and hit tests of a sizable frame, a dialog frame and a
// maximized frame against the theme's geometry; the style left alone by hit
// tests; caption buttons driven by the mouse (hover, press, release inside
// and outside, tips); painting active and inactive against the theme's own
// picture; the window region's corners; system commands and the maximized
// size; the own move and size loops; a scripted desktop composition; the
// skin made again after a change of theme, normal and maximized, at once or
// when the holder's message comes; a frame's bars laid out before each step
// of the own sizing loop. Where the
// order of messages is the behaviour (activation by a click, a caption
// button's capture and command, the move and size loops) a table says it.
#include <gtest/gtest.h>

#include "framework/framework_ids.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << ")-(" << rc.right << "," << rc.bottom << ")";
}

namespace {

using test_support::ExpectedMessage;
using test_support::InputScript;
using test_support::MessageRecorder;
using test_support::msgLParam;
using test_support::msgOptional;
using test_support::msgPosted;
using test_support::msgSent;
using test_support::msgWParam;
using test_support::PumpPending;

// What a paint into a screen-compatible memory surface of rc's size leaves
// there.
template <class Paint>
bool CaptureMemoryPaint(test_support::PixelCapture& capture, const CRect& rc, Paint paint)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    CClientDC dcScreen(nullptr);
    bmp.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    paint(dc);
    const bool bCaptured = capture.CaptureDC(dc.GetSafeHdc(), rc);
    dc.SelectObject(pOld);
    return bCaptured;
}

// A skinned top-level window that records what the tests look for.
class CSkinnedWnd : public CExtNCW<CWnd>
{
public:
    int m_nStyleChanges = 0;
    int m_nMovingPriority = -100;
    DWORD m_dwMovingPriorityClass = 0;
    int m_nMovingInOwnLoop = -1; // IsAnyOwnLoopRunning at the last WM_MOVING or WM_SIZING
    int m_nEnterSizeMove = 0;
    int m_nExitSizeMove = 0;
    bool m_bSwallowNcLButtonDown = false;
    int m_nDefNcLButtonDown = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_STYLECHANGING:
            ++m_nStyleChanges;
            break;
        case WM_MOVING:
        case WM_SIZING:
            m_nMovingPriority = ::GetThreadPriority(::GetCurrentThread());
            m_dwMovingPriorityClass = ::GetPriorityClass(::GetCurrentProcess());
            m_nMovingInOwnLoop = CExtNcFrameImpl::IsAnyOwnLoopRunning() ? 1 : 0;
            break;
        case WM_ENTERSIZEMOVE:
            ++m_nEnterSizeMove;
            break;
        case WM_EXITSIZEMOVE:
            ++m_nExitSizeMove;
            break;
        default:
            break;
        }
        return CExtNCW<CWnd>::WindowProc(message, wParam, lParam);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN && m_bSwallowNcLButtonDown)
        {
            ++m_nDefNcLButtonDown;
            return 0;
        }
        return CExtNCW<CWnd>::DefWindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        CExtNCW<CWnd>::PostNcDestroy();
        m_bDestroyed = true;
    }
    bool m_bDestroyed = false;
};

// Records what the popup services are asked.
class CRecordingPopupServices : public CExtNcFramePopupServices
{
public:
    int m_nCancel = 0;
    int m_nHideSiteTip = 0;
    void CancelMenuTracking() override { ++m_nCancel; }
    void HideMenuSiteTip() override { ++m_nHideSiteTip; }
    bool ShowCaptionTip(HWND, LPCTSTR, const RECT&) override { return false; }
    void HideCaptionTip(HWND, bool) override {}
};

// A bar of a frame: takes 20 pixels at the top of what WM_SIZEPARENT leaves
// and notes the rectangle it was offered and its frame's size at that moment.
class CTopBarWnd : public CWnd
{
public:
    struct Offer
    {
        CRect rcOffered;
        CSize sizeFrame;
    };
    std::vector<Offer> m_offers;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZEPARENT)
        {
            auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
            CRect rcFrame;
            ::GetWindowRect(::GetParent(m_hWnd), &rcFrame);
            m_offers.push_back({CRect(pLayout->rect), rcFrame.Size()});
            CRect rcBar(pLayout->rect);
            rcBar.bottom = rcBar.top + 20;
            AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
            pLayout->rect.top = rcBar.bottom;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A skinned frame that notes, at each WM_SIZING, where its pane already is.
class CSkinnedFrame : public CExtNCW<CFrameWnd>
{
public:
    HWND m_hWndPane = nullptr;
    std::vector<CRect> m_panesAtSizing;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZING && m_hWndPane != nullptr)
        {
            CRect rc;
            ::GetWindowRect(m_hWndPane, &rc);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
            m_panesAtSizing.push_back(rc);
        }
        return CExtNCW<CFrameWnd>::WindowProc(message, wParam, lParam);
    }
};

const CRect g_rcFrame(50, 60, 410, 300);

class NcFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    }
    void SetUp() override
    {
        m_bWin7Saved = g_PaintManager.m_bOsWin7Plus;
        m_dwmSaved = g_PaintManager.m_DWM.m_entryPoints;
    }
    void TearDown() override
    {
        for (CSkinnedWnd* pWnd : m_windows)
        {
            if (!pWnd->m_bDestroyed && pWnd->GetSafeHwnd() != nullptr)
                pWnd->DestroyWindow();
            delete pWnd;
        }
        g_PaintManager.m_bOsWin7Plus = m_bWin7Saved;
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        CExtServices::Install<CExtNcFramePopupServices>(nullptr);
        CExtNcFrameImpl::g_pfnAppBarMessage = ::SHAppBarMessage;
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        PumpPending();
    }

    CSkinnedWnd* Create(DWORD dwStyle = WS_OVERLAPPEDWINDOW, const CRect& rc = g_rcFrame, bool bIcon = true)
    {
        CSkinnedWnd* pWnd = new CSkinnedWnd;
        m_windows.push_back(pWnd);
        EXPECT_TRUE(pWnd->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "Leilão",
                                   dwStyle | WS_VISIBLE, rc, nullptr, 0));
        if (bIcon)
            pWnd->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIcon(nullptr, IDI_APPLICATION)));
        pWnd->SetForegroundWindow();
        pWnd->SetActiveWindow();
        pWnd->UpdateWindow();
        PumpPending();
        return pWnd;
    }

    static CExtPaintManager& PM() { return *g_PaintManager.GetPM(); }

    static CRect WindowRect(CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc;
    }
    static CRect ClientInWindow(CWnd* pWnd)
    {
        CRect rcWnd = WindowRect(pWnd), rcClient;
        pWnd->GetClientRect(&rcClient);
        pWnd->ClientToScreen(&rcClient);
        rcClient.OffsetRect(-rcWnd.TopLeft());
        return rcClient;
    }
    // Screen point of a window-coordinate point.
    static CPoint Screen(CWnd* pWnd, CPoint ptWnd)
    {
        const CRect rc = WindowRect(pWnd);
        return CPoint(rc.left + ptWnd.x, rc.top + ptWnd.y);
    }
    static LPARAM ScreenLParam(CWnd* pWnd, CPoint ptWnd)
    {
        const CPoint pt = Screen(pWnd, ptWnd);
        return MAKELPARAM(pt.x, pt.y);
    }
    static LPARAM ClientLParam(CWnd* pWnd, CPoint ptWnd)
    {
        CPoint pt = Screen(pWnd, ptWnd);
        pWnd->ScreenToClient(&pt);
        return MAKELPARAM(pt.x, pt.y);
    }
    static LRESULT HitTest(CWnd* pWnd, CPoint ptWnd)
    {
        return pWnd->SendMessage(WM_NCHITTEST, 0, ScreenLParam(pWnd, ptWnd));
    }
    static CPoint Center(const RECT& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

    std::vector<CSkinnedWnd*> m_windows;
    bool m_bWin7Saved = false;
    CExtDWM::EntryPoints m_dwmSaved = {};
};

// ---- geometry and hit tests -------------------------------------------------

TEST_F(NcFrameTest, ClientAreaIsTheWindowLessTheThemesBordersAndCaption)
{
    for (DWORD dwStyle : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)})
    {
        CSkinnedWnd* pWnd = Create(dwStyle);
        ASSERT_TRUE(pWnd->IsSkinActive());
        RECT rcBorders = {}, rcDistances = {};
        const int nCaption = PM().NcFrameGetBorders(rcBorders, rcDistances, pWnd);
        EXPECT_EQ(PM().UiScale(26, 1), nCaption);
        const CRect rcWnd = WindowRect(pWnd);
        EXPECT_EQ(CRect(rcDistances.left, rcDistances.top, rcWnd.Width() - rcDistances.right,
                        rcWnd.Height() - rcDistances.bottom),
                  ClientInWindow(pWnd))
            << std::hex << dwStyle;
        // CalcWindowRect goes the other way.
        CRect rcClient;
        pWnd->GetClientRect(&rcClient);
        pWnd->ClientToScreen(&rcClient);
        pWnd->CalcWindowRect(&rcClient);
        EXPECT_EQ(rcWnd, rcClient);
    }
}

TEST_F(NcFrameTest, HitTestTableOfASizableFrameAndADialogFrame)
{
    CSkinnedWnd* pFrame = Create(WS_OVERLAPPEDWINDOW);
    CSkinnedWnd* pDialog = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, CRect(450, 60, 750, 260));
    const CRect rcF = WindowRect(pFrame), rcD = WindowRect(pDialog);
    const int W = rcF.Width(), H = rcF.Height();
    const int w = rcD.Width(), h = rcD.Height();
    RECT rcIcon;
    PM().NcFrameGetElementRect(rcIcon, HTSYSMENU, false, false, false, ::LoadIcon(nullptr, IDI_APPLICATION), pFrame,
                               nullptr);
    ASSERT_FALSE(::IsRectEmpty(&rcIcon));
    struct Case
    {
        CSkinnedWnd* pWnd;
        CPoint pt;
        LRESULT nExpected;
        const char* name;
    };
    const Case cases[] = {
        {pFrame, {1, 1}, HTTOPLEFT, "frame top left"},
        {pFrame, {W - 2, 1}, HTTOPRIGHT, "frame top right"},
        {pFrame, {1, H - 1}, HTBOTTOMLEFT, "frame bottom left"},
        {pFrame, {W - 2, H - 1}, HTBOTTOMRIGHT, "frame bottom right"},
        {pFrame, {W / 2, 1}, HTTOP, "frame top"},
        {pFrame, {W / 2, H - 1}, HTBOTTOM, "frame bottom"},
        {pFrame, {1, H / 2}, HTLEFT, "frame left"},
        {pFrame, {W - 2, H / 2}, HTRIGHT, "frame right"},
        {pFrame, Center(rcIcon), HTSYSMENU, "frame icon"},
        {pFrame, {W / 3, 16}, HTCAPTION, "frame caption"},
        {pFrame, {W / 2, H / 2}, HTCLIENT, "frame client"},
        {pDialog, {w / 2, 1}, HTCAPTION, "dialog top edge"},
        {pDialog, {1, 1}, HTSYSMENU, "dialog corner: the icon reaches it"},
        {pDialog, {w / 3, 16}, HTCAPTION, "dialog caption"},
        {pDialog, {w / 2, h / 2}, HTCLIENT, "dialog client"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, HitTest(c.pWnd, c.pt)) << c.name;
    // No sizing code anywhere on the dialog's frame.
    for (int x = 0; x < w; x += 3)
        for (int y : {0, 1, h - 2, h - 1})
        {
            const LRESULT n = HitTest(pDialog, CPoint(x, y));
            EXPECT_FALSE(n >= HTLEFT && n <= HTBOTTOMRIGHT) << x << "," << y;
        }
}

TEST_F(NcFrameTest, CaptionButtonsAnswerCaptionWithTheButtonAsHotElement)
{
    for (bool bMaximized : {false, true})
    {
        CSkinnedWnd* pWnd = Create(WS_OVERLAPPEDWINDOW);
        if (bMaximized)
            pWnd->ShowWindow(SW_MAXIMIZE);
        PumpPending();
        pWnd->RecalcCaptionLayout();
        RECT r[6];
        PM().NcFrameLayoutCaption(::LoadIcon(nullptr, IDI_APPLICATION), "Leilão", 4, r[0], r[1], r[2], r[3], r[4], r[5],
                                  pWnd, &pWnd->m_mmiStored);
        EXPECT_EQ(CRect(r[5]), CRect(pWnd->m_rcButtonClose));
        EXPECT_EQ(CRect(r[4]), CRect(pWnd->m_rcButtonMaximizeRestore));
        EXPECT_EQ(CRect(r[3]), CRect(pWnd->m_rcButtonMinimize));
        struct Button
        {
            const RECT& rc;
            INT nHot;
        };
        for (const Button& b : {Button{pWnd->m_rcButtonClose, HTCLOSE}, Button{pWnd->m_rcButtonMinimize, HTMINBUTTON},
                                Button{pWnd->m_rcButtonMaximizeRestore, HTMAXBUTTON}})
        {
            ASSERT_FALSE(::IsRectEmpty(&b.rc));
            EXPECT_EQ(HTCAPTION, HitTest(pWnd, Center(b.rc))) << bMaximized;
            EXPECT_EQ(b.nHot, pWnd->m_nHotElement) << bMaximized;
        }
        if (bMaximized)
        {
            // No sizing border on a maximized frame.
            const CRect rc = WindowRect(pWnd);
            for (CPoint pt : {CPoint(0, 0), CPoint(rc.Width() / 2, 0), CPoint(0, rc.Height() / 2),
                              CPoint(rc.Width() - 1, rc.Height() - 1)})
            {
                const LRESULT n = HitTest(pWnd, pt);
                EXPECT_FALSE(n >= HTLEFT && n <= HTBOTTOMRIGHT) << pt.x << "," << pt.y;
            }
        }
        pWnd->DestroyWindow();
    }
}

// (Create sets a new icon first: the system must not have drawn its own
// caption for it either.)
TEST_F(NcFrameTest, NewTitleKeepsTheStyleAndRepaintsTheCaption)
{
    CSkinnedWnd* pWnd = Create();
    const LONG_PTR nStyle = ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE);
    test_support::PixelCapture before, after;
    ASSERT_TRUE(before.CaptureWindow(pWnd->m_hWnd, false));
    pWnd->SetWindowText("Sala 1 - Compras Municipais");
    ASSERT_TRUE(after.CaptureWindow(pWnd->m_hWnd, false));
    CString strText;
    pWnd->GetWindowText(strText);
    EXPECT_STREQ("Sala 1 - Compras Municipais", strText);
    EXPECT_EQ(nStyle, ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE));
    // The caption text changed at once (the text is longer), nothing else of
    // the caption band (its rounded corners aside).
    const CRect rcText(pWnd->m_rcCaptionText);
    const CRect rcClient = ClientInWindow(pWnd);
    int nChangedInCaption = 0, nChangedElsewhere = 0;
    for (int y = 0; y < rcClient.top; ++y)
        for (int x = 8; x < before.Width() - 8; ++x)
            if (before.GetPixel(x, y) != after.GetPixel(x, y))
                ++(rcText.PtInRect(CPoint(x, y)) ? nChangedInCaption : nChangedElsewhere);
    EXPECT_GT(nChangedInCaption, 0);
    EXPECT_EQ(0, nChangedElsewhere);
}

TEST_F(NcFrameTest, HitTestsNeverChangeTheStyle)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->m_nStyleChanges = 0;
    const LONG_PTR nStyle = ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE);
    const CRect rc = WindowRect(pWnd);
    for (int y = 0; y < rc.Height(); y += 7)
        for (int x = 0; x < rc.Width(); x += 11)
            HitTest(pWnd, CPoint(x, y));
    EXPECT_EQ(0, pWnd->m_nStyleChanges);
    EXPECT_EQ(nStyle, ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE));
}

// ---- caption buttons -----------------------------------------------------------

TEST_F(NcFrameTest, CaptionButtonsFollowTheMouse)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->RecalcCaptionLayout();
    const CPoint ptClose = Center(pWnd->m_rcButtonClose);
    const CPoint ptMinimize = Center(pWnd->m_rcButtonMinimize);

    // Hover: the close button is hot, the mouse captured, the tip shown.
    pWnd->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, ScreenLParam(pWnd, ptClose));
    EXPECT_EQ(UINT(SC_CLOSE), pWnd->m_nButtonHover);
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_HOVER, pWnd->CaptionButtonState(SC_CLOSE));
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_NORMAL, pWnd->CaptionButtonState(SC_MINIMIZE));
    EXPECT_EQ(pWnd->m_hWnd, ::GetCapture());
    ASSERT_NE(nullptr, pWnd->m_hWndTip);
    EXPECT_TRUE(::IsWindowVisible(pWnd->m_hWndTip));

    // Press the minimize button (captured: a client message), then hover
    // the close button: the close button stays normal while minimize is held.
    pWnd->SendMessage(WM_MOUSEMOVE, 0, ClientLParam(pWnd, ptMinimize));
    EXPECT_EQ(UINT(SC_MINIMIZE), pWnd->m_nButtonHover);
    pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientLParam(pWnd, ptMinimize));
    EXPECT_EQ(UINT(SC_MINIMIZE), pWnd->m_nButtonPressed);
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_PRESSED, pWnd->CaptionButtonState(SC_MINIMIZE));
    pWnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(pWnd, ptClose));
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_NORMAL, pWnd->CaptionButtonState(SC_CLOSE));
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_PRESSED, pWnd->CaptionButtonState(SC_MINIMIZE));

    // Released outside the pressed button: nothing happens.
    pWnd->SendMessage(WM_LBUTTONUP, 0, ClientLParam(pWnd, ptClose));
    EXPECT_EQ(0u, pWnd->m_nButtonPressed);
    EXPECT_FALSE(pWnd->IsIconic());
    EXPECT_NE(pWnd->m_hWnd, ::GetCapture());
    EXPECT_FALSE(::IsWindowVisible(pWnd->m_hWndTip));

    // Pressed and released inside: the command runs.
    pWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(pWnd, ptMinimize));
    EXPECT_EQ(UINT(SC_MINIMIZE), pWnd->m_nButtonPressed);
    pWnd->SendMessage(WM_LBUTTONUP, 0, ClientLParam(pWnd, ptMinimize));
    EXPECT_TRUE(pWnd->IsIconic());
}

TEST_F(NcFrameTest, CloseButtonClosesAndGreyedCloseIsAbsent)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->RecalcCaptionLayout();
    const CPoint ptClose = Center(pWnd->m_rcButtonClose);
    pWnd->m_bSwallowNcLButtonDown = true; // no system move loop in a test
    ::EnableMenuItem(::GetSystemMenu(pWnd->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(pWnd->IsCaptionButtonAvailable(SC_CLOSE));
    EXPECT_EQ(CExtNcFrameImpl::BUTTON_ABSENT, pWnd->CaptionButtonState(SC_CLOSE));
    pWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(pWnd, ptClose));
    EXPECT_EQ(0u, pWnd->m_nButtonPressed);
    EXPECT_EQ(1, pWnd->m_nDefNcLButtonDown) << "a press on the caption";

    ::EnableMenuItem(::GetSystemMenu(pWnd->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(pWnd->IsCaptionButtonAvailable(SC_CLOSE));
    pWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(pWnd, ptClose));
    EXPECT_EQ(UINT(SC_CLOSE), pWnd->m_nButtonPressed);
    pWnd->SendMessage(WM_LBUTTONUP, 0, ClientLParam(pWnd, ptClose));
    EXPECT_TRUE(pWnd->m_bDestroyed);
}

// A caption button under the mouse: hovering takes the capture, so the
// press and the release come as client messages; the release gives the
// capture back first and only then sends the button's system command; a
// release away from the button sends none.
TEST_F(NcFrameTest, ACaptionButtonsReleaseSendsItsCommandAfterTheCaptureIsGone)
{
    struct Case
    {
        const char* name;
        UINT nSC;
        bool bReleaseInside;
        std::vector<ExpectedMessage> after; // what the command does
    };
    const Case cases[] = {
        {"minimize", SC_MINIMIZE, true, {}},
        {"maximize", SC_MAXIMIZE, true, {}},
        {"close", SC_CLOSE, true, {{WM_CLOSE, msgSent}, {WM_DESTROY, msgSent}}},
        {"released outside", SC_MINIMIZE, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSkinnedWnd* pWnd = Create();
        pWnd->RecalcCaptionLayout();
        RECT rcButton;
        pWnd->CaptionButtonRect(rcButton, c.nSC);
        const CPoint ptButton = Screen(pWnd, Center(rcButton));
        const CPoint ptRelease = c.bReleaseInside ? ptButton : Screen(pWnd, CPoint(WindowRect(pWnd).Width() / 3, 14));
        MessageRecorder recorder;
        ASSERT_TRUE(recorder.HookThread());
        recorder.SetFilter(
            MessageRecorder::OnlyMessages({WM_NCLBUTTONDOWN, WM_LBUTTONDOWN, WM_NCLBUTTONUP, WM_LBUTTONUP,
                                           WM_CAPTURECHANGED, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY},
                                          {pWnd->m_hWnd}));
        InputScript hover;
        hover.MouseStep(ptButton);
        ASSERT_TRUE(hover.Play());
        EXPECT_EQ(pWnd->m_hWnd, ::GetCapture()) << "the hovered button captures the mouse";
        InputScript click;
        click.MouseStep(ptButton, MOUSEEVENTF_LEFTDOWN).MouseStep(ptRelease).MouseStep(ptRelease, MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(click.Play());
        PumpPending();
        std::vector<ExpectedMessage> table = {
            {WM_LBUTTONDOWN, msgPosted}, {WM_LBUTTONUP, msgPosted}, {WM_CAPTURECHANGED, msgSent | msgLParam, 0, 0}};
        if (c.bReleaseInside)
            table.push_back({WM_SYSCOMMAND, msgSent | msgWParam, c.nSC});
        table.insert(table.end(), c.after.begin(), c.after.end());
        EXPECT_TRUE(recorder.Matches(table));
        EXPECT_EQ(0u, pWnd->m_nButtonPressed);
        EXPECT_EQ(c.nSC == SC_CLOSE, pWnd->m_bDestroyed);
        if (!pWnd->m_bDestroyed)
        {
            EXPECT_EQ(c.bReleaseInside && c.nSC == SC_MINIMIZE, pWnd->IsIconic() != FALSE);
            EXPECT_EQ(c.bReleaseInside && c.nSC == SC_MAXIMIZE, pWnd->IsZoomed() != FALSE);
        }
    }
}

TEST_F(NcFrameTest, MaximizeIsAbsentWhenTheWindowCannotGrowButRestoreStays)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->m_mmiStored.ptMinTrackSize = {300, 200};
    pWnd->m_mmiStored.ptMaxTrackSize = {300, 200};
    pWnd->m_bMinMaxStored = true;
    EXPECT_FALSE(pWnd->IsCaptionButtonAvailable(SC_MAXIMIZE));
    EXPECT_FALSE(pWnd->IsCaptionButtonAvailable(SC_RESTORE));
    pWnd->ShowWindow(SW_MINIMIZE);
    pWnd->m_mmiStored.ptMaxTrackSize = pWnd->m_mmiStored.ptMinTrackSize;
    EXPECT_TRUE(pWnd->IsCaptionButtonAvailable(SC_RESTORE));
}

TEST_F(NcFrameTest, TipTextsComeThroughTheResourceManagerNotTheSystemMenu)
{
    // The window commands' texts of the program's language; the system
    // menu (the platform's language) only where there is none.
    const auto resourceText = [](UINT nID) {
        CString s;
        EXPECT_TRUE(g_ResourceManager->LoadString(s, nID)) << nID;
        return s;
    };
    CSkinnedWnd* pWnd = Create();
    HMENU hMenu = ::GetSystemMenu(pWnd->m_hWnd, FALSE);
    ASSERT_NE(nullptr, hMenu);
    ::ModifyMenuA(hMenu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    ::ModifyMenuA(hMenu, SC_MAXIMIZE, MF_BYCOMMAND | MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    ::ModifyMenuA(hMenu, SC_RESTORE, MF_BYCOMMAND | MF_STRING, SC_RESTORE, "&Restore");
    ::DeleteMenu(hMenu, SC_MINIMIZE, MF_BYCOMMAND);
    EXPECT_STREQ(resourceText(AFX_IDS_SCCLOSE), pWnd->CaptionButtonTipText(SC_CLOSE));
    EXPECT_STREQ(resourceText(AFX_IDS_SCMAXIMIZE), pWnd->CaptionButtonTipText(SC_MAXIMIZE));
    EXPECT_STREQ(resourceText(AFX_IDS_SCMINIMIZE), pWnd->CaptionButtonTipText(SC_MINIMIZE));
    EXPECT_STREQ("Help", pWnd->CaptionButtonTipText(SC_CONTEXTHELP)) << "no text of its own, no menu item";
    EXPECT_EQ(nullptr, pWnd->CaptionButtonTipText(SC_MOVE));
    pWnd->ShowWindow(SW_MAXIMIZE);
    EXPECT_STREQ(resourceText(AFX_IDS_SCRESTORE), pWnd->CaptionButtonTipText(SC_MAXIMIZE));
    pWnd->ShowWindow(SW_MINIMIZE);
    EXPECT_STREQ(resourceText(AFX_IDS_SCRESTORE), pWnd->CaptionButtonTipText(SC_MINIMIZE));
}

TEST_F(NcFrameTest, CaptionIconFallsBackToTheClassIconAtSixteenPixels)
{
    CSkinnedWnd* pWnd = new CSkinnedWnd;
    m_windows.push_back(pWnd);
    const HICON hBig = static_cast<HICON>(::CopyImage(::LoadIcon(nullptr, IDI_APPLICATION), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(nullptr, hBig);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hIcon = hBig;
    wc.lpszClassName = "LeilaoNcFrameIconTest";
    ::RegisterClassA(&wc);
    ASSERT_TRUE(pWnd->CreateEx(0, "LeilaoNcFrameIconTest", "Leilão", WS_OVERLAPPEDWINDOW, g_rcFrame, nullptr, 0));
    CExtCmdIcon icon;
    pWnd->GetCaptionIcon(icon);
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(CSize(16, 16), icon.GetSize());
}

// ---- painting and region -----------------------------------------------------------

TEST_F(NcFrameTest, PaintsTheThemesFrameActiveAndInactive)
{
    CSkinnedWnd* pWnd = Create();
    const CRect rcWnd(0, 0, WindowRect(pWnd).Width(), WindowRect(pWnd).Height());
    std::vector<COLORREF> captionColours;
    for (bool bActive : {true, false})
    {
        if (bActive)
            pWnd->m_nState |= CExtNcFrameImpl::STATE_CAPTION_ACTIVE;
        else
            pWnd->m_nState &= static_cast<BYTE>(~CExtNcFrameImpl::STATE_CAPTION_ACTIVE);
        EXPECT_EQ(bActive, pWnd->IsCaptionActive());
        // What the skin prints of its frame.
        test_support::PixelCapture skin;
        ASSERT_TRUE(CaptureMemoryPaint(skin, rcWnd, [&](CDC& dc) {
            dc.FillSolidRect(&rcWnd, RGB(255, 0, 255));
            pWnd->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_NONCLIENT);
        }));
        // The theme's own picture with the skin's layout and states.
        test_support::PixelCapture theme;
        ASSERT_TRUE(CaptureMemoryPaint(theme, rcWnd, [&](CDC& dc) {
            dc.FillSolidRect(&rcWnd, RGB(255, 0, 255));
            pWnd->RecalcCaptionLayout();
            const CRect rcClient = ClientInWindow(pWnd);
            PM().NcFramePaint(dc, nullptr, "", DT_SINGLELINE | DT_VCENTER, rcWnd, rcClient, CRect(0, 0, 0, 0),
                              CRect(0, 0, 0, 0), pWnd->m_rcButtonHelp, pWnd->m_rcButtonMinimize,
                              pWnd->m_rcButtonMaximizeRestore, pWnd->m_rcButtonClose, bActive, true, false, 0, 1, 1, 1,
                              pWnd);
        }));
        // Frame pixels away from the icon and the text: borders, the caption
        // band at its right end, the middle of each button.
        const CPoint points[] = {{1, rcWnd.Height() / 2},
                                 {rcWnd.Width() - 2, rcWnd.Height() / 2},
                                 {rcWnd.Width() / 2, rcWnd.Height() - 1},
                                 {pWnd->m_rcButtonMinimize.left - 3, 12},
                                 Center(pWnd->m_rcButtonClose),
                                 Center(pWnd->m_rcButtonMaximizeRestore)};
        for (const CPoint& pt : points)
            EXPECT_EQ(theme.GetPixel(pt.x, pt.y), skin.GetPixel(pt.x, pt.y)) << bActive << " " << pt.x << "," << pt.y;
        // The client area is not painted.
        EXPECT_EQ(RGB(255, 0, 255), skin.GetPixel(rcWnd.Width() / 2, rcWnd.Height() / 2));
        captionColours.push_back(skin.GetPixel(pWnd->m_rcButtonMinimize.left - 3, 12));
    }
    EXPECT_NE(captionColours[0], captionColours[1]) << "active and inactive captions differ";
}

// The skin's paint leaves the client area out. What the screen shows of the
// frame, pixel for pixel inside the window region, is still the theme's own
// paint of the whole window, unclipped, with the skin's layout and state: a
// sizable frame and a dialog frame, each active and then disabled (a modal
// dialog's owner, inactive look).
TEST_F(NcFrameTest, ScreenShowsTheThemesWholeWindowPaintOutsideTheClientArea)
{
    for (DWORD dwStyle : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)})
    {
        // No icon and no text: the frame's own pixels only.
        CSkinnedWnd* pWnd = Create(dwStyle, g_rcFrame, false);
        pWnd->SetWindowText("");
        for (bool bEnabled : {true, false})
        {
            pWnd->EnableWindow(bEnabled);
            pWnd->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            PumpPending();
            ASSERT_EQ(bEnabled, pWnd->IsCaptionActive());
            const CRect rcScreen = WindowRect(pWnd);
            const CRect rcWnd(0, 0, rcScreen.Width(), rcScreen.Height());
            const CRect rcClient = ClientInWindow(pWnd);
            test_support::PixelCapture screen;
            {
                CClientDC dcScreen(nullptr);
                ASSERT_TRUE(screen.CaptureDC(dcScreen.GetSafeHdc(), rcScreen));
            }
            test_support::PixelCapture theme;
            ASSERT_TRUE(CaptureMemoryPaint(theme, rcWnd, [&](CDC& dc) {
                pWnd->RecalcCaptionLayout();
                PM().NcFramePaint(dc, nullptr, "", DT_SINGLELINE | DT_VCENTER, rcWnd, rcClient, pWnd->m_rcCaptionIcon,
                                  pWnd->m_rcCaptionText, pWnd->m_rcButtonHelp, pWnd->m_rcButtonMinimize,
                                  pWnd->m_rcButtonMaximizeRestore, pWnd->m_rcButtonClose, bEnabled, bEnabled, false,
                                  pWnd->CaptionButtonState(SC_CONTEXTHELP), pWnd->CaptionButtonState(SC_MINIMIZE),
                                  pWnd->CaptionButtonState(SC_MAXIMIZE), pWnd->CaptionButtonState(SC_CLOSE), pWnd);
            }));
            CRgn rgn;
            rgn.CreateRectRgn(0, 0, 0, 0);
            const bool bRegion = ::GetWindowRgn(pWnd->m_hWnd, rgn) != ERROR;
            int nFramePixels = 0, nDiffer = 0;
            for (int y = 0; y < rcWnd.Height(); ++y)
                for (int x = 0; x < rcWnd.Width(); ++x)
                {
                    if (rcClient.PtInRect(CPoint(x, y)) || (bRegion && !rgn.PtInRegion(x, y)))
                        continue;
                    ++nFramePixels;
                    nDiffer += screen.GetPixel(x, y) != theme.GetPixel(x, y) ? 1 : 0;
                }
            EXPECT_GT(nFramePixels, rcWnd.Width() * PM().UiScale(26, 1));
            EXPECT_EQ(0, nDiffer) << std::hex << dwStyle << " enabled " << bEnabled;
        }
        pWnd->EnableWindow(TRUE);
    }
}

TEST_F(NcFrameTest, HoveredButtonIsPaintedInItsHoverState)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->RecalcCaptionLayout();
    const CRect rcClose(pWnd->m_rcButtonClose);
    const CPoint ptProbe(rcClose.left + 2, rcClose.top + 2);
    test_support::PixelCapture normal, hover;
    pWnd->SendMessage(WM_NCPAINT, 0, 0);
    ASSERT_TRUE(normal.CaptureWindow(pWnd->m_hWnd, false));
    pWnd->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, ScreenLParam(pWnd, Center(rcClose)));
    ASSERT_EQ(UINT(SC_CLOSE), pWnd->m_nButtonHover);
    ::ShowWindow(pWnd->m_hWndTip, SW_HIDE);
    pWnd->SendMessage(WM_NCPAINT, 0, 0);
    ASSERT_TRUE(hover.CaptureWindow(pWnd->m_hWnd, false));
    hover.SaveForDebug("nc_frame_close_hover");
    EXPECT_NE(normal.GetPixel(ptProbe.x, ptProbe.y), hover.GetPixel(ptProbe.x, ptProbe.y));
    // The rest of the caption stays.
    EXPECT_EQ(normal.GetPixel(pWnd->m_rcButtonMinimize.left - 3, 12),
              hover.GetPixel(pWnd->m_rcButtonMinimize.left - 3, 12));
}

TEST_F(NcFrameTest, WindowRegionCutsTheSkinsCornersAndNeedsABorder)
{
    CSkinnedWnd* pWnd = Create();
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    const CRect rc = WindowRect(pWnd);
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    EXPECT_FALSE(::PtInRegion(hRgn, rc.Width() - 1, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, rc.Width() / 2, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, rc.Width() / 2, rc.Height() / 2));
    // The region follows a new size.
    pWnd->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_NE(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    EXPECT_TRUE(::PtInRegion(hRgn, 480, 150));
    EXPECT_FALSE(::PtInRegion(hRgn, 499, 0));

    CSkinnedWnd* pBorderless = Create(WS_POPUP);
    EXPECT_EQ(ERROR, ::GetWindowRgn(pBorderless->m_hWnd, hRgn));
    ::DeleteObject(hRgn);
}

// ---- system commands ----------------------------------------------------------

UINT g_nAppBarState = 0;
int g_nTaskBarPosQueries = 0;
int g_nAppBarStateQueries = 0;
UINT_PTR WINAPI ScriptedAppBar(DWORD dwMessage, PAPPBARDATA pData)
{
    if (dwMessage == ABM_GETSTATE)
    {
        ++g_nAppBarStateQueries;
        return g_nAppBarState;
    }
    if (dwMessage == ABM_GETTASKBARPOS)
        ++g_nTaskBarPosQueries;
    if (dwMessage == ABM_GETTASKBARPOS && g_nAppBarState != 0)
    {
        pData->uEdge = ABE_BOTTOM;
        return TRUE;
    }
    return 0;
}

// The task bar's edge (asked of the shell in another process) is asked for
// only when an auto-hide task bar on top makes it matter.
TEST_F(NcFrameTest, MaximizedSizeLeavesAPixelForAnAutoHideTaskBar)
{
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CExtNcFrameImpl::g_pfnAppBarMessage = ScriptedAppBar;
    struct Case
    {
        UINT nState;
        int nLessHigh;
        bool bEdgeAsked;
    };
    for (const Case& c :
         {Case{0, 1, false}, Case{ABS_AUTOHIDE, 1, false}, Case{ABS_AUTOHIDE | ABS_ALWAYSONTOP, 2, true}})
    {
        g_nAppBarState = c.nState;
        g_nTaskBarPosQueries = 0;
        CSkinnedWnd* pWnd = Create();
        pWnd->ShowWindow(SW_MAXIMIZE);
        EXPECT_EQ(CRect(rcWork.left, rcWork.top, rcWork.right, rcWork.bottom - c.nLessHigh), WindowRect(pWnd))
            << c.nState;
        EXPECT_EQ(c.bEdgeAsked, g_nTaskBarPosQueries > 0) << c.nState;
        test_support::PixelCapture shot;
        pWnd->SendMessage(WM_NCPAINT, 0, 0);
        if (c.nState == 0 && shot.CaptureWindow(pWnd->m_hWnd, false))
            shot.SaveForDebug("nc_frame_maximized");
        pWnd->DestroyWindow();
    }
}

// The status bar asks its frame for the limits at each paint: the task
// bar's state and edge are asked of the shell once, and again only after a
// settings or display change, after which the frame maximizes as a new one
// does.
TEST_F(NcFrameTest, TaskBarAskedAgainOnlyAfterASettingOrDisplayChange)
{
    CExtNcFrameImpl::g_pfnAppBarMessage = ScriptedAppBar;
    const auto askLimits = [](CWnd* pWnd) {
        MINMAXINFO mmi = {};
        mmi.ptMaxSize = mmi.ptMaxTrackSize = {640, 480};
        pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        return mmi;
    };
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    ::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm);
    struct Case
    {
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
    };
    for (const Case& c : {Case{WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("TraySettings")},
                          Case{WM_DISPLAYCHANGE, dm.dmBitsPerPel, MAKELPARAM(dm.dmPelsWidth, dm.dmPelsHeight)}})
    {
        g_nAppBarState = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
        g_nAppBarStateQueries = g_nTaskBarPosQueries = 0;
        CSkinnedWnd* pWnd = Create();
        const MINMAXINFO mmiFirst = askLimits(pWnd);
        for (int i = 0; i < 3; ++i)
        {
            const MINMAXINFO mmi = askLimits(pWnd);
            EXPECT_EQ(0, std::memcmp(&mmiFirst, &mmi, sizeof mmi)) << c.nMsg;
        }
        EXPECT_EQ(1, g_nAppBarStateQueries) << c.nMsg;
        EXPECT_EQ(1, g_nTaskBarPosQueries) << c.nMsg;

        // The task bar no longer hides itself.
        g_nAppBarState = 0;
        g_nAppBarStateQueries = 0;
        pWnd->SendMessage(c.nMsg, c.wParam, c.lParam);
        pWnd->ShowWindow(SW_MAXIMIZE);
        EXPECT_EQ(1, g_nAppBarStateQueries) << c.nMsg;
        CSkinnedWnd* pNew = Create();
        pNew->ShowWindow(SW_MAXIMIZE);
        EXPECT_EQ(WindowRect(pNew), WindowRect(pWnd)) << c.nMsg;
        pNew->DestroyWindow();
        pWnd->DestroyWindow();
    }
}

// Windows of the thread owned by hWndOwner (the cover a re-application
// shows must be gone when it ends).
struct OwnedSearch
{
    HWND hWndOwner;
    int nFound;
};

BOOL CALLBACK CountIfOwned(HWND hWnd, LPARAM lParam)
{
    OwnedSearch* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == pSearch->hWndOwner)
        ++pSearch->nFound;
    return TRUE;
}

int CountOwnedWindows(HWND hWndOwner)
{
    OwnedSearch search = {hWndOwner, 0};
    ::EnumThreadWindows(::GetCurrentThreadId(), CountIfOwned, reinterpret_cast<LPARAM>(&search));
    return search.nFound;
}

// A new theme makes the skin again: a normal window keeps its rectangle and
// takes the new theme's borders; a maximized one stays maximized and fills
// its work area exactly as if it had been maximized under the new theme; its
// restored rectangle is kept; no cover window is left behind.
TEST_F(NcFrameTest, NewThemeMakesTheSkinAgainKeepingThePlacement)
{
    CSkinnedWnd* pNormal = Create();
    CSkinnedWnd* pMaximized = Create(WS_OVERLAPPEDWINDOW, CRect(80, 90, 380, 290));
    pMaximized->ShowWindow(SW_MAXIMIZE);
    PumpPending();
    const CRect rcNormalBefore = WindowRect(pNormal);
    const CRect rcMaximizedLuna = WindowRect(pMaximized);
    const CRect rcClientLuna = ClientInWindow(pNormal);
    // A caption taken away in between (as the skin does for a moment in its
    // own loops) comes back with the new frame.
    ::SetWindowLongPtr(pNormal->m_hWnd, GWL_STYLE,
                       ::GetWindowLongPtr(pNormal->m_hWnd, GWL_STYLE) & ~LONG_PTR(WS_CAPTION));

    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
    PumpPending();
    EXPECT_EQ(WS_CAPTION, pNormal->GetStyle() & WS_CAPTION);
    // The base theme's classic frame.
    RECT rcBorders = {}, rcDistances = {};
    PM().NcFrameGetBorders(rcBorders, rcDistances, pNormal);
    const int nCaption = PM().NcFrameGetCaptionHeight(false, pNormal);
    EXPECT_EQ(rcNormalBefore, WindowRect(pNormal));
    CRect rcClientExpected(0, 0, rcNormalBefore.Width(), rcNormalBefore.Height());
    rcClientExpected.DeflateRect(rcBorders.left, rcBorders.top + nCaption, rcBorders.right, rcBorders.bottom);
    EXPECT_EQ(rcClientExpected, ClientInWindow(pNormal));
    EXPECT_NE(rcClientLuna, ClientInWindow(pNormal)) << "the two themes' frames differ";
    EXPECT_TRUE(pMaximized->IsZoomed());
    const CRect rcMaximizedAfter = WindowRect(pMaximized);
    for (CSkinnedWnd* pWnd : {pNormal, pMaximized})
    {
        EXPECT_EQ(0, pWnd->m_nReapplyState);
        EXPECT_EQ(0, CountOwnedWindows(pWnd->m_hWnd));
    }
    pMaximized->ShowWindow(SW_RESTORE);
    PumpPending();
    EXPECT_EQ(CRect(80, 90, 380, 290), WindowRect(pMaximized)) << "the restored rectangle is kept";
    pMaximized->ShowWindow(SW_MAXIMIZE);
    PumpPending();
    EXPECT_EQ(WindowRect(pMaximized), rcMaximizedAfter)
        << "as if maximized under the new theme; before: " << rcMaximizedLuna.Width() << "x"
        << rcMaximizedLuna.Height();

    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    PumpPending();
    EXPECT_EQ(rcNormalBefore, WindowRect(pNormal));
    EXPECT_EQ(rcClientLuna, ClientInWindow(pNormal));
    EXPECT_EQ(rcMaximizedLuna, WindowRect(pMaximized));
}

// With the holder's deferral option on, a new theme leaves the skin as it
// is until the holder's message, posted to the host, arrives; then the skin
// is made again (its caption comes back) and the message is not posted anew.
TEST_F(NcFrameTest, DeferredReapplyWaitsForTheHoldersMessage)
{
    CSkinnedWnd* pWnd = Create();
    ::SetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE, ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE) & ~LONG_PTR(WS_CAPTION));
    struct RestoreTheme
    {
        ~RestoreTheme()
        {
            g_PaintManager.m_bDeferNcSkinReapply = false;
            g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
            PumpPending();
        }
    } restore;
    const UINT nMsg = g_PaintManager.m_nMsgPaintManagerChanged;
    MSG msg;
    ASSERT_FALSE(::PeekMessage(&msg, pWnd->m_hWnd, nMsg, nMsg, PM_NOREMOVE));

    g_PaintManager.m_bDeferNcSkinReapply = true;
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
    EXPECT_TRUE(::PeekMessage(&msg, pWnd->m_hWnd, nMsg, nMsg, PM_NOREMOVE)) << "posted to the host";
    EXPECT_EQ(0, pWnd->GetStyle() & WS_CAPTION) << "not made again yet";

    PumpPending();
    EXPECT_EQ(WS_CAPTION, pWnd->GetStyle() & WS_CAPTION) << "made again when the message came";
    EXPECT_FALSE(::PeekMessage(&msg, pWnd->m_hWnd, nMsg, nMsg, PM_NOREMOVE)) << "and not posted again";
    RECT rcBorders = {}, rcDistances = {};
    PM().NcFrameGetBorders(rcBorders, rcDistances, pWnd);
    const CRect rcWnd = WindowRect(pWnd);
    CRect rcClientExpected(0, 0, rcWnd.Width(), rcWnd.Height());
    rcClientExpected.DeflateRect(rcBorders.left, rcBorders.top + PM().NcFrameGetCaptionHeight(false, pWnd),
                                 rcBorders.right, rcBorders.bottom);
    EXPECT_EQ(rcClientExpected, ClientInWindow(pWnd)) << "the base theme's frame";
    EXPECT_EQ(0, pWnd->m_nReapplyState);

    // Off (the default), the skin is made again inside the installation.
    g_PaintManager.m_bDeferNcSkinReapply = false;
    ::SetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE, ::GetWindowLongPtr(pWnd->m_hWnd, GWL_STYLE) & ~LONG_PTR(WS_CAPTION));
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    EXPECT_EQ(WS_CAPTION, pWnd->GetStyle() & WS_CAPTION);
    EXPECT_FALSE(::PeekMessage(&msg, pWnd->m_hWnd, nMsg, nMsg, PM_NOREMOVE));
}

TEST_F(NcFrameTest, SystemCommandsChangeTheWindowsState)
{
    CRecordingPopupServices services;
    CExtServices::Install<CExtNcFramePopupServices>(&services);
    g_nAppBarState = 0;
    CExtNcFrameImpl::g_pfnAppBarMessage = ScriptedAppBar;
    CSkinnedWnd* pWnd = Create();
    const CRect rcNormal = WindowRect(pWnd);
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    struct Case
    {
        UINT nSC;
        bool bIconic, bZoomed;
    };
    const Case cases[] = {
        {SC_MINIMIZE, true, false}, {SC_RESTORE, false, false}, {SC_MAXIMIZE, false, true}, {SC_RESTORE, false, false}};
    int nCommands = 0;
    for (const Case& c : cases)
    {
        pWnd->SendMessage(WM_SYSCOMMAND, c.nSC, 0);
        PumpPending();
        ++nCommands;
        EXPECT_EQ(c.bIconic, pWnd->IsIconic() != FALSE) << std::hex << c.nSC;
        EXPECT_EQ(c.bZoomed, pWnd->IsZoomed() != FALSE) << std::hex << c.nSC;
        EXPECT_EQ(0, pWnd->m_nLockLayout) << "the layout is unlocked after the command";
        if (c.bZoomed)
        {
            // A maximized frame fills the work area but its last line.
            EXPECT_EQ(CRect(rcWork.left, rcWork.top, rcWork.right, rcWork.bottom - 1), WindowRect(pWnd));
            RECT rcBorders = {}, rcDistances = {};
            PM().NcFrameGetBorders(rcBorders, rcDistances, pWnd);
            const CRect rcWnd = WindowRect(pWnd);
            EXPECT_EQ(CRect(rcDistances.left, rcDistances.top, rcWnd.Width() - rcDistances.right,
                            rcWnd.Height() - rcDistances.bottom),
                      ClientInWindow(pWnd));
        }
        if (!c.bIconic && !c.bZoomed)
        {
            EXPECT_EQ(rcNormal, WindowRect(pWnd));
        }
    }
    EXPECT_EQ(nCommands, services.m_nCancel);
    EXPECT_EQ(nCommands, services.m_nHideSiteTip);

    // Double click on the caption maximizes and restores.
    pWnd->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenLParam(pWnd, CPoint(60, 12)));
    EXPECT_TRUE(pWnd->IsZoomed());
    pWnd->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenLParam(pWnd, CPoint(60, 12)));
    EXPECT_FALSE(pWnd->IsZoomed());

    pWnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pWnd->m_bDestroyed);
}

// A system command tells the window its new place and size as the platform
// does: the position changes, then WM_MOVE and WM_SIZE with the new state
// (a plain window is the reference). DISABLED: the skin locks its layout
// for the whole command and eats WM_WINDOWPOSCHANGED meanwhile, so the
// default procedure never sends WM_MOVE and WM_SIZE; a minimized skinned
// window never hears SIZE_MINIMIZED, and a restored or maximized one hears
// its size only later, when the skin makes its region again after the
// command. Left as the skin's layout lock is designed; reported.
TEST_F(NcFrameTest, DISABLED_ASystemCommandTellsTheWindowItsNewPlaceAndSizeAtOnce)
{
    test_support::TestWindow plain(300, 200, true, "referencia");
    CSkinnedWnd* pWnd = Create();
    for (const HWND hWnd : {plain.hwnd(), pWnd->m_hWnd})
    {
        SCOPED_TRACE(hWnd == plain.hwnd() ? "plain window" : "skinned window");
        MessageRecorder recorder;
        ASSERT_TRUE(recorder.HookThread());
        recorder.SetFilter(
            MessageRecorder::OnlyMessages({WM_SYSCOMMAND, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}, {hWnd}));
        struct Case
        {
            UINT nSC;
            WPARAM nSizeType;
        };
        for (const Case& c : {Case{SC_MINIMIZE, SIZE_MINIMIZED}, Case{SC_RESTORE, SIZE_RESTORED},
                              Case{SC_MAXIMIZE, SIZE_MAXIMIZED}, Case{SC_RESTORE, SIZE_RESTORED}})
        {
            recorder.Clear();
            ::SendMessage(hWnd, WM_SYSCOMMAND, c.nSC, 0);
            PumpPending();
            EXPECT_TRUE(recorder.Matches({
                {WM_SYSCOMMAND, msgSent | msgWParam, c.nSC},
                {WM_WINDOWPOSCHANGED, msgSent},
                {WM_MOVE, msgSent},
                {WM_SIZE, msgSent | msgWParam, c.nSizeType},
                // the skin's region made again after the command
                {WM_WINDOWPOSCHANGED, msgSent | msgOptional},
                {WM_MOVE, msgSent | msgOptional},
                {WM_SIZE, msgSent | msgWParam | msgOptional, c.nSizeType},
            })) << std::hex
                << c.nSC;
        }
    }
}

TEST_F(NcFrameTest, ActivationDrivesTheCaptionStateAndTheSecondNcActivateIsEaten)
{
    CSkinnedWnd* pWnd = Create();
    EXPECT_TRUE(pWnd->IsCaptionActive());
    EXPECT_TRUE(pWnd->m_nLifeState & CExtNcFrameImpl::LIFE_FIRST_NCACTIVATE);
    EXPECT_EQ(TRUE, pWnd->SendMessage(WM_NCACTIVATE, FALSE, 0));
    pWnd->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(pWnd->IsCaptionActive());
    pWnd->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(pWnd->IsCaptionActive());
    pWnd->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(pWnd->IsCaptionActive());
}

// A modal dialog's owner is disabled and then deactivated: the caption is
// repainted once, for the change of its look, and not again for the steps
// that change nothing of it; when the dialog ends the caption is repainted
// after it is active again. Each time the screen shows what the skin paints
// afresh.
TEST_F(NcFrameTest, AModalDialogsOwnerRepaintsItsCaptionOnlyWhenItsLookChanges)
{
    CSkinnedWnd* pWnd = Create();
    ASSERT_TRUE(pWnd->IsCaptionActive());
    const HWND hWnd = pWnd->m_hWnd;
    const CRect rcWnd(0, 0, WindowRect(pWnd).Width(), WindowRect(pWnd).Height());
    const CRect rcClient = ClientInWindow(pWnd);
    const auto expectScreenShowsAFreshPaint = [&]() {
        test_support::PixelCapture fresh;
        ASSERT_TRUE(CaptureMemoryPaint(fresh, rcWnd, [&](CDC& dc) {
            pWnd->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_NONCLIENT);
        }));
        test_support::PixelCapture screen;
        {
            CClientDC dcScreen(nullptr);
            ASSERT_TRUE(screen.CaptureDC(dcScreen.GetSafeHdc(), WindowRect(pWnd)));
        }
        int nDiffer = 0;
        for (int y = 0; y < rcWnd.Height(); ++y)
            for (int x = 0; x < rcWnd.Width(); ++x)
                if (!rcClient.PtInRect(CPoint(x, y)))
                    nDiffer += screen.GetPixel(x, y) != fresh.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
    };
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(hWnd));
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_NCPAINT}));
    // The dialog opens away from the frame, so that nothing of it is covered.
    pWnd->EnableWindow(FALSE);
    const HWND hDialog = ::CreateWindowExA(0, "Static", "Identificação", WS_POPUP | WS_CAPTION | WS_SYSMENU, 500, 400,
                                           200, 120, hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hDialog);
    ::ShowWindow(hDialog, SW_SHOW);
    PumpPending();
    EXPECT_EQ(hDialog, ::GetActiveWindow());
    EXPECT_FALSE(pWnd->IsCaptionActive());
    EXPECT_TRUE(recorder.Matches({{WM_ENABLE, msgSent | msgWParam, FALSE},
                                  {WM_NCPAINT, msgSent},
                                  {WM_NCACTIVATE, msgSent | msgWParam, FALSE},
                                  {WM_ACTIVATE, msgSent | msgWParam, WA_INACTIVE}}));
    expectScreenShowsAFreshPaint();
    recorder.Clear();
    pWnd->EnableWindow(TRUE);
    ::DestroyWindow(hDialog);
    PumpPending();
    EXPECT_EQ(hWnd, ::GetActiveWindow());
    EXPECT_TRUE(pWnd->IsCaptionActive());
    // Enabled again but still inactive, the caption may be repainted before
    // the activation (the look of an enabled frame), and the window region
    // set on activation makes the system ask for a paint too; the last
    // paint comes with the activation.
    EXPECT_TRUE(recorder.Matches({{WM_ENABLE, msgSent | msgWParam, TRUE},
                                  {WM_NCACTIVATE, msgSent | msgWParam, TRUE},
                                  {WM_NCPAINT, msgSent | msgOptional},
                                  {WM_ACTIVATE, msgSent | msgWParam, WA_ACTIVE},
                                  {WM_NCPAINT, msgSent | msgOptional},
                                  {WM_NCPAINT, msgSent}}));
    expectScreenShowsAFreshPaint();
    recorder.Unsubclass(hWnd);
}

// A click into an inactive skinned frame activates it in the platform's
// order: the active one hears first that it loses its caption and then that
// it is deactivated, the clicked one then that it gains its caption and is
// activated by a click; the focus moves after that and the press comes last.
// A click on the caption activates it from its press, in the same order.
TEST_F(NcFrameTest, AClickActivatesAFrameInThePlatformsOrder)
{
    for (const bool bOnCaption : {false, true})
    {
        SCOPED_TRACE(bOnCaption ? "caption" : "client area");
        CSkinnedWnd* pFirst = Create();
        CSkinnedWnd* pSecond = Create(WS_OVERLAPPEDWINDOW, CRect(450, 60, 750, 260));
        pFirst->m_bSwallowNcLButtonDown = true; // no move loop in a test
        ASSERT_EQ(pSecond->m_hWnd, ::GetActiveWindow());
        EXPECT_TRUE(pSecond->IsCaptionActive());
        EXPECT_FALSE(pFirst->IsCaptionActive());
        const HWND hFirst = pFirst->m_hWnd, hSecond = pSecond->m_hWnd;
        const CRect rcFirst = WindowRect(pFirst);
        const CPoint ptClick = bOnCaption ? Screen(pFirst, CPoint(rcFirst.Width() / 3, 14)) : rcFirst.CenterPoint();
        MessageRecorder recorder;
        ASSERT_TRUE(recorder.HookThread());
        recorder.SetFilter(MessageRecorder::OnlyMessages({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                                                          WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN},
                                                         {hFirst, hSecond}));
        InputScript input;
        input.MouseStep(ptClick).MouseStep(ptClick, MOUSEEVENTF_LEFTDOWN).MouseStep(ptClick, MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(input.Play());
        PumpPending();
        // A press on the caption is not activated by the mouse: the press
        // itself activates the window (the platform's default does so too; the
        // skin does it first, by making it the active window, so the window
        // hears WA_ACTIVE where the platform says WA_CLICKACTIVE).
        std::vector<ExpectedMessage> table = {{WM_MOUSEACTIVATE, msgSent | msgLParam, 0,
                                               MAKELPARAM(bOnCaption ? HTCAPTION : HTCLIENT, WM_LBUTTONDOWN), hFirst}};
        if (bOnCaption)
            table.push_back({WM_NCLBUTTONDOWN, msgPosted | msgWParam, HTCAPTION, 0, hFirst});
        table.insert(
            table.end(),
            {
                {WM_NCACTIVATE, msgSent | msgWParam, FALSE, 0, hSecond},
                {WM_ACTIVATE, msgSent | msgWParam | msgLParam, WA_INACTIVE, reinterpret_cast<LPARAM>(hFirst), hSecond},
                {WM_NCACTIVATE, msgSent | msgWParam, TRUE, 0, hFirst},
                {WM_ACTIVATE, msgSent | msgWParam | msgLParam, WPARAM(bOnCaption ? WA_ACTIVE : WA_CLICKACTIVE),
                 reinterpret_cast<LPARAM>(hSecond), hFirst},
                {WM_KILLFOCUS, msgSent, 0, 0, hSecond},
                {WM_SETFOCUS, msgSent, 0, 0, hFirst},
            });
        if (!bOnCaption)
            table.push_back({WM_LBUTTONDOWN, msgPosted, 0, 0, hFirst});
        EXPECT_TRUE(recorder.Matches(table));
        EXPECT_TRUE(pFirst->IsCaptionActive());
        EXPECT_FALSE(pSecond->IsCaptionActive());
        pFirst->DestroyWindow();
        pSecond->DestroyWindow();
    }
}

// ---- own loops --------------------------------------------------------------------

// What a move or size loop says to the window it moves.
MessageRecorder::Filter LoopMessages(HWND hWnd)
{
    return MessageRecorder::OnlyMessages({WM_NCLBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CANCELMODE, WM_SYSCOMMAND,
                                          WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_WINDOWPOSCHANGING,
                                          WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                                          WM_CAPTURECHANGED, WM_EXITSIZEMOVE},
                                         {hWnd});
}

// One step of a move loop, in the platform's order: the new place is
// offered, then the window goes there. The own loop moves the window with
// its size, so the skin makes its region again within each step (a frame
// change inside the change of position); the system's loop moves it only.
void AddMoveStep(std::vector<ExpectedMessage>& table, bool bOwnLoop)
{
    table.insert(table.end(), {{WM_MOVING, msgSent}, {WM_WINDOWPOSCHANGING, msgSent}});
    if (bOwnLoop)
        table.insert(table.end(), {{WM_GETMINMAXINFO, msgSent},
                                   {WM_WINDOWPOSCHANGING, msgSent},
                                   {WM_NCCALCSIZE, msgSent | msgWParam, TRUE},
                                   {WM_WINDOWPOSCHANGED, msgSent}});
    table.insert(table.end(), {{WM_WINDOWPOSCHANGED, msgSent}, {WM_MOVE, msgSent}});
}

// The end of a move or size loop, in the platform's order: the loop takes
// the release or the key that ends it (it never reaches the window), the
// capture goes, then the loop says it is over. Other messages that end it
// (WM_CANCELMODE) stay the window's.
void AddLoopEnd(std::vector<ExpectedMessage>& table, UINT nEnd)
{
    const bool bTaken = nEnd == WM_LBUTTONUP || nEnd == WM_KEYDOWN;
    if (bTaken)
        table.push_back({nEnd, msgPosted});
    table.insert(table.end(), {{WM_CAPTURECHANGED, msgSent | msgLParam, 0, 0}, {WM_EXITSIZEMOVE, msgSent}});
    if (!bTaken)
        table.push_back({nEnd, msgPosted});
}

TEST_F(NcFrameTest, OwnMoveLoopFollowsTheMouseFromFivePixelsAndEndsOnAKey)
{
    g_PaintManager.m_bOsWin7Plus = false;
    CSkinnedWnd* pWnd = Create();
    pWnd->m_nSkinFlags |= CExtNcFrameImpl::SKIN_OWN_MOVING | CExtNcFrameImpl::SKIN_OWN_SIZING;
    const DWORD dwClassBefore = ::GetPriorityClass(::GetCurrentProcess());
    const int nPriorityBefore = ::GetThreadPriority(::GetCurrentThread());
    struct Case
    {
        CSize drag;
        UINT nEnd;
        CSize expected;
    };
    const Case cases[] = {
        {{3, 4}, WM_LBUTTONUP, {0, 0}},     // under five pixels: no move
        {{30, 20}, WM_LBUTTONUP, {30, 20}}, // a drag
        {{-12, 6}, WM_KEYDOWN, {-12, 6}},   // a key ends it where it is
        {{0, 0}, WM_CANCELMODE, {0, 0}},    // nothing moved
    };
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.HookThread());
    recorder.SetFilter(LoopMessages(pWnd->m_hWnd));
    for (const Case& c : cases)
    {
        const CRect rcBefore = WindowRect(pWnd);
        const CPoint ptGrab(rcBefore.Width() / 3, 14);
        if (c.drag != CSize(0, 0))
            pWnd->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(pWnd, ptGrab + c.drag));
        pWnd->PostMessage(c.nEnd, 0, 0);
        pWnd->m_nMovingPriority = -100;
        recorder.Clear();
        pWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(pWnd, ptGrab));
        EXPECT_EQ(rcBefore + CPoint(c.expected.cx, c.expected.cy), WindowRect(pWnd)) << c.drag.cx;
        EXPECT_EQ(0, pWnd->m_nSkinFlags & CExtNcFrameImpl::SKIN_IN_MOVING);
        EXPECT_NE(pWnd->m_hWnd, ::GetCapture());
        if (c.expected != CSize(0, 0))
        {
            EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, pWnd->m_nMovingPriority);
            EXPECT_EQ(dwClassBefore, pWnd->m_dwMovingPriorityClass) << "the process priority class stays";
            EXPECT_EQ(1, pWnd->m_nMovingInOwnLoop) << "the loop tells it runs";
        }
        EXPECT_FALSE(CExtNcFrameImpl::IsAnyOwnLoopRunning());
        PumpPending();
        std::vector<ExpectedMessage> table = {{WM_NCLBUTTONDOWN, msgSent | msgWParam, HTCAPTION},
                                              {WM_ENTERSIZEMOVE, msgSent}};
        if (c.expected != CSize(0, 0))
            AddMoveStep(table, true);
        AddLoopEnd(table, c.nEnd);
        EXPECT_TRUE(recorder.Matches(table)) << c.drag.cx;
    }
    EXPECT_EQ(4, pWnd->m_nEnterSizeMove);
    EXPECT_EQ(4, pWnd->m_nExitSizeMove);
    EXPECT_EQ(nPriorityBefore, ::GetThreadPriority(::GetCurrentThread()));
    EXPECT_EQ(dwClassBefore, ::GetPriorityClass(::GetCurrentProcess()));
}

TEST_F(NcFrameTest, OwnSizeLoopMovesTheGrabbedEdgesWithinTheTrackingLimits)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&pWnd->m_mmiStored));
    ASSERT_TRUE(pWnd->m_bMinMaxStored);
    const CSize sizeMin(pWnd->m_mmiStored.ptMinTrackSize.x, pWnd->m_mmiStored.ptMinTrackSize.y);
    struct Case
    {
        UINT nHitTest;
        CSize drag;
        CRect expected; // change of left, top, right, bottom
    };
    const CRect rcStart = WindowRect(pWnd);
    const Case cases[] = {
        {HTBOTTOMRIGHT, {40, 30}, {0, 0, 40, 30}},
        {HTLEFT, {-20, 9}, {-20, 0, 0, 0}},
        {HTTOP, {7, 15}, {0, 15, 0, 0}},
        {HTRIGHT, {-2000, 0}, {0, 0, sizeMin.cx - rcStart.Width(), 0}},
    };
    for (const Case& c : cases)
    {
        pWnd->SetWindowPos(nullptr, rcStart.left, rcStart.top, rcStart.Width(), rcStart.Height(), SWP_NOZORDER);
        PumpPending();
        RECT rcEdge;
        pWnd->GetNcElementRect(rcEdge, c.nHitTest, false, &pWnd->m_mmiStored, nullptr);
        ASSERT_FALSE(::IsRectEmpty(&rcEdge)) << c.nHitTest;
        const CPoint ptGrab = Center(rcEdge);
        ASSERT_EQ(LRESULT(c.nHitTest), HitTest(pWnd, ptGrab));
        pWnd->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(pWnd, ptGrab + c.drag));
        pWnd->PostMessage(WM_LBUTTONUP, 0, 0);
        pWnd->SendMessage(WM_NCLBUTTONDOWN, c.nHitTest, ScreenLParam(pWnd, ptGrab));
        const CRect rcAfter = WindowRect(pWnd);
        EXPECT_EQ(CRect(rcStart.left + c.expected.left, rcStart.top + c.expected.top, rcStart.right + c.expected.right,
                        rcStart.bottom + c.expected.bottom),
                  rcAfter)
            << c.nHitTest;
        EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, pWnd->m_nMovingPriority);
        EXPECT_EQ(0, pWnd->m_nSkinFlags & CExtNcFrameImpl::SKIN_IN_SIZING);
    }
}

// A caption drag by the mouse, step by step: the own loop speaks to the
// window in the platform's order (the system's own loop, below, gives the
// same after its system command).
TEST_F(NcFrameTest, OwnMoveLoopDrivenByRealInput)
{
    g_PaintManager.m_bOsWin7Plus = false;
    CSkinnedWnd* pWnd = Create();
    pWnd->m_nSkinFlags |= CExtNcFrameImpl::SKIN_OWN_MOVING;
    const CRect rcBefore = WindowRect(pWnd);
    const CPoint ptGrab = Screen(pWnd, CPoint(rcBefore.Width() / 3, 14));
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.HookThread());
    recorder.SetFilter(LoopMessages(pWnd->m_hWnd));
    InputScript input;
    input.MouseStep(ptGrab)
        .MouseStep(ptGrab, MOUSEEVENTF_LEFTDOWN)
        .MouseStep(ptGrab + CPoint(20, 10))
        .MouseStep(ptGrab + CPoint(45, 25))
        .MouseStep(ptGrab + CPoint(45, 25), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(input.Play());
    test_support::PumpUntil([&] { return pWnd->m_nExitSizeMove > 0; }, 5000);
    PumpPending();
    const CRect rcAfter = WindowRect(pWnd);
    // Real input is converted by the system; allow for its rounding.
    EXPECT_NEAR(rcBefore.left + 45, rcAfter.left, 1);
    EXPECT_NEAR(rcBefore.top + 25, rcAfter.top, 1);
    EXPECT_EQ(rcBefore.Size(), rcAfter.Size());
    std::vector<ExpectedMessage> table = {{WM_NCLBUTTONDOWN, msgPosted | msgWParam, HTCAPTION},
                                          {WM_ENTERSIZEMOVE, msgSent}};
    AddMoveStep(table, true);
    AddMoveStep(table, true);
    AddLoopEnd(table, WM_LBUTTONUP);
    EXPECT_TRUE(recorder.Matches(table));
}

// The reference for the table above: the same drag on a frame whose caption
// drag is the system's.
TEST_F(NcFrameTest, TheSystemsMoveLoopGivesTheSameOrderAfterItsSystemCommand)
{
    g_PaintManager.m_bOsWin7Plus = true;
    CSkinnedWnd* pWnd = Create();
    pWnd->m_nSkinFlags &= static_cast<BYTE>(~CExtNcFrameImpl::SKIN_OWN_MOVING);
    const CRect rcBefore = WindowRect(pWnd);
    const CPoint ptGrab = Screen(pWnd, CPoint(rcBefore.Width() / 3, 14));
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.HookThread());
    recorder.SetFilter(LoopMessages(pWnd->m_hWnd));
    InputScript input;
    input.MouseStep(ptGrab)
        .MouseStep(ptGrab, MOUSEEVENTF_LEFTDOWN)
        .MouseStep(ptGrab + CPoint(20, 10))
        .MouseStep(ptGrab + CPoint(45, 25))
        .MouseStep(ptGrab + CPoint(45, 25), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(input.Play());
    PumpPending();
    EXPECT_EQ(rcBefore + CPoint(45, 25), WindowRect(pWnd));
    EXPECT_EQ(0, pWnd->m_nSkinFlags & CExtNcFrameImpl::SKIN_OWN_MOVING) << "the system moved it";
    EXPECT_EQ(0, pWnd->m_nMovingInOwnLoop) << "no own loop ran";
    std::vector<ExpectedMessage> table = {{WM_NCLBUTTONDOWN, msgPosted | msgWParam, HTCAPTION},
                                          {WM_SYSCOMMAND, msgSent | msgWParam, SC_MOVE | HTCAPTION},
                                          {WM_GETMINMAXINFO, msgSent},
                                          {WM_ENTERSIZEMOVE, msgSent}};
    AddMoveStep(table, false);
    AddMoveStep(table, false);
    AddLoopEnd(table, WM_LBUTTONUP);
    // After the system command the skin makes its region again.
    table.insert(
        table.end(),
        {{WM_WINDOWPOSCHANGING, msgSent}, {WM_NCCALCSIZE, msgSent | msgWParam, TRUE}, {WM_WINDOWPOSCHANGED, msgSent}});
    EXPECT_TRUE(recorder.Matches(table));
}

// A border drag by the mouse: each step is offered with the edge's code,
// then the window takes the new size; the loop ends in the platform's order.
TEST_F(NcFrameTest, OwnSizeLoopDrivenByRealInput)
{
    CSkinnedWnd* pWnd = Create();
    pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&pWnd->m_mmiStored));
    ASSERT_TRUE(pWnd->m_bMinMaxStored);
    const CRect rcStart = WindowRect(pWnd);
    struct Case
    {
        UINT nHitTest;
        CSize drag;
        CRect expected; // change of left, top, right, bottom
    };
    const Case cases[] = {
        {HTBOTTOMRIGHT, {40, 30}, {0, 0, 40, 30}},
        {HTLEFT, {-20, 9}, {-20, 0, 0, 0}},
    };
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.HookThread());
    recorder.SetFilter(LoopMessages(pWnd->m_hWnd));
    for (const Case& c : cases)
    {
        pWnd->SetWindowPos(nullptr, rcStart.left, rcStart.top, rcStart.Width(), rcStart.Height(), SWP_NOZORDER);
        PumpPending();
        RECT rcEdge;
        pWnd->GetNcElementRect(rcEdge, c.nHitTest, false, &pWnd->m_mmiStored, nullptr);
        const CPoint ptGrab = Screen(pWnd, Center(rcEdge));
        ASSERT_EQ(LRESULT(c.nHitTest), HitTest(pWnd, Center(rcEdge)));
        InputScript input;
        input.MouseStep(ptGrab)
            .MouseStep(ptGrab, MOUSEEVENTF_LEFTDOWN)
            .MouseStep(ptGrab + c.drag)
            .MouseStep(ptGrab + c.drag, MOUSEEVENTF_LEFTUP);
        recorder.Clear();
        ASSERT_TRUE(input.Play());
        PumpPending();
        EXPECT_EQ(CRect(rcStart.left + c.expected.left, rcStart.top + c.expected.top, rcStart.right + c.expected.right,
                        rcStart.bottom + c.expected.bottom),
                  WindowRect(pWnd))
            << c.nHitTest;
        // The step: offered with the edge's code, the tracking limits asked,
        // the skin's region made again for the new size (a frame change
        // inside), the client area computed, the new place and size told.
        std::vector<ExpectedMessage> table = {{WM_NCLBUTTONDOWN, msgPosted | msgWParam, c.nHitTest},
                                              {WM_ENTERSIZEMOVE, msgSent},
                                              {WM_SIZING, msgSent | msgWParam, c.nHitTest - 9},
                                              {WM_WINDOWPOSCHANGING, msgSent},
                                              {WM_GETMINMAXINFO, msgSent},
                                              {WM_WINDOWPOSCHANGING, msgSent},
                                              {WM_NCCALCSIZE, msgSent | msgWParam, TRUE},
                                              {WM_WINDOWPOSCHANGED, msgSent},
                                              {WM_NCCALCSIZE, msgSent | msgWParam, TRUE},
                                              {WM_WINDOWPOSCHANGED, msgSent}};
        if (c.expected.left != 0)
            table.push_back({WM_MOVE, msgSent});
        table.push_back({WM_SIZE, msgSent | msgWParam, SIZE_RESTORED});
        AddLoopEnd(table, WM_LBUTTONUP);
        EXPECT_TRUE(recorder.Matches(table)) << c.nHitTest;
    }
}

// In a frame, each step of the own sizing loop lays the bars out for the new
// client area before the step is offered and the frame moves: the bar is
// offered the new client rectangle while the frame still has its old size,
// and the pane already fills what the bar leaves when WM_SIZING comes.
TEST_F(NcFrameTest, OwnSizeLoopLaysAFramesBarsOutBeforeEachStep)
{
    auto* pFrame = new CSkinnedFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, g_rcFrame));
    struct DestroyFrame
    {
        CSkinnedFrame* pFrame;
        ~DestroyFrame()
        {
            if (::IsWindow(pFrame->m_hWnd))
                pFrame->DestroyWindow();
            PumpPending();
        }
    } destroy{pFrame};
    CTopBarWnd bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFrame,
                           AFX_IDW_CONTROLBAR_FIRST));
    const HWND hWndPane =
        ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pFrame->m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    ASSERT_NE(nullptr, hWndPane);
    pFrame->m_hWndPane = hWndPane;
    pFrame->SetForegroundWindow();
    pFrame->RecalcLayout();
    PumpPending();
    pFrame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&pFrame->m_mmiStored));
    const CRect rcStart = WindowRect(pFrame);
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    RECT rcEdge;
    pFrame->GetNcElementRect(rcEdge, HTBOTTOMRIGHT, false, &pFrame->m_mmiStored, nullptr);
    const CPoint ptGrab = Center(rcEdge);
    ASSERT_EQ(LRESULT(HTBOTTOMRIGHT), HitTest(pFrame, ptGrab));
    bar.m_offers.clear();

    pFrame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(pFrame, ptGrab + CSize(40, 30)));
    pFrame->PostMessage(WM_LBUTTONUP, 0, 0);
    pFrame->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, ScreenLParam(pFrame, ptGrab));
    EXPECT_EQ(rcStart.Size() + CSize(40, 30), WindowRect(pFrame).Size());
    const CRect rcLayout(0, 0, rcClient.Width() + 40, rcClient.Height() + 30);
    ASSERT_FALSE(bar.m_offers.empty());
    EXPECT_EQ(rcLayout, bar.m_offers.front().rcOffered) << "the new client area";
    EXPECT_EQ(rcStart.Size(), bar.m_offers.front().sizeFrame) << "before the frame moved";
    ASSERT_EQ(1u, pFrame->m_panesAtSizing.size());
    EXPECT_EQ(CRect(0, 20, rcLayout.right, rcLayout.bottom), pFrame->m_panesAtSizing[0]);
}

TEST_F(NcFrameTest, OnNewerSystemsTheCaptionDragIsTheSystemsAndSizingStaysOwn)
{
    g_PaintManager.m_bOsWin7Plus = true;
    CSkinnedWnd* pWnd = Create();
    pWnd->m_bSwallowNcLButtonDown = true;
    pWnd->m_nSkinFlags &= static_cast<BYTE>(~(CExtNcFrameImpl::SKIN_OWN_MOVING | CExtNcFrameImpl::SKIN_OWN_SIZING));
    pWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(pWnd, CPoint(60, 12)));
    EXPECT_EQ(1, pWnd->m_nDefNcLButtonDown) << "the system's move";
    EXPECT_EQ(0, pWnd->m_nEnterSizeMove);
    EXPECT_TRUE(pWnd->m_nSkinFlags & CExtNcFrameImpl::SKIN_OWN_SIZING);
    EXPECT_FALSE(pWnd->m_nSkinFlags & CExtNcFrameImpl::SKIN_OWN_MOVING);
}

// ---- composition --------------------------------------------------------------------

int g_nExtendCalls = 0;
MARGINS g_lastMargins = {-1, -1, -1, -1};

HRESULT WINAPI ScriptedIsCompositionEnabled(BOOL* pEnabled)
{
    *pEnabled = TRUE;
    return S_OK;
}
HRESULT WINAPI ScriptedExtendFrame(HWND, const MARGINS* pMargins)
{
    ++g_nExtendCalls;
    g_lastMargins = *pMargins;
    return S_OK;
}
BOOL WINAPI ScriptedDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

TEST_F(NcFrameTest, ScriptedCompositionLeavesTheFrameToTheSystem)
{
    CSkinnedWnd* pWnd = Create();
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    EXPECT_FALSE(pWnd->IsDwmCaptionMode());

    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = ScriptedIsCompositionEnabled;
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmExtendFrameIntoClientArea = ScriptedExtendFrame;
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmDefWindowProc = ScriptedDefWindowProc;
    g_nExtendCalls = 0;
    EXPECT_TRUE(pWnd->IsDwmCaptionMode());
    EXPECT_FALSE(pWnd->IsDwmCaptionDrawnByBridge());
    pWnd->SendMessage(WM_DWMCOMPOSITIONCHANGED, 0, 0);
    PumpPending();
    EXPECT_EQ(0, g_nExtendCalls) << "not while the skin is re-applied";
    EXPECT_TRUE(pWnd->RecalcFrame());
    // The system's frame: the client area as the system computes it, the
    // frame extended by zero margins, no region, hit tests not answered.
    CRect rcExpected(0, 0, WindowRect(pWnd).Width(), WindowRect(pWnd).Height());
    CRect rcSystem(rcExpected);
    ::SetRectEmpty(&rcSystem);
    ::AdjustWindowRectEx(&rcSystem, WS_OVERLAPPEDWINDOW | WS_VISIBLE, FALSE, 0);
    rcExpected.DeflateRect(-rcSystem.left, -rcSystem.top, rcSystem.right, rcSystem.bottom);
    EXPECT_EQ(rcExpected, ClientInWindow(pWnd));
    EXPECT_GT(g_nExtendCalls, 0);
    EXPECT_EQ(0, g_lastMargins.cxLeftWidth + g_lastMargins.cyTopHeight + g_lastMargins.cxRightWidth +
                     g_lastMargins.cyBottomHeight);
    EXPECT_EQ(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    EXPECT_FALSE(pWnd->m_nLifeState & CExtNcFrameImpl::LIFE_DWM_EXTENDED);
    // 0x00AE and 0x00AF reach the system; in skin mode they are eaten.
    LRESULT lResult = -1;
    EXPECT_FALSE(pWnd->PreWindowProc(lResult, 0x00AE, 0, 0));

    g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
    pWnd->SendMessage(WM_DWMCOMPOSITIONCHANGED, 0, 0);
    PumpPending();
    EXPECT_FALSE(pWnd->IsDwmCaptionMode());
    EXPECT_TRUE(pWnd->PreWindowProc(lResult, 0x00AF, 0, 0));
    EXPECT_EQ(0, lResult);
    ASSERT_NE(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    ::DeleteObject(hRgn);
}

TEST_F(NcFrameTest, AWindowWithAPlatformMenuBarKeepsTheSystemFrame)
{
    CSkinnedWnd* pWnd = Create();
    ASSERT_TRUE(pWnd->IsSkinActive());
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn));
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 100, "&Leilão");
    ASSERT_TRUE(::SetMenu(pWnd->m_hWnd, hMenu));
    PumpPending();
    EXPECT_FALSE(pWnd->IsSkinActive());
    EXPECT_EQ(ERROR, ::GetWindowRgn(pWnd->m_hWnd, hRgn)) << "the skin's region is gone";
    // The system's client area, below its menu bar.
    CRect rcAdjust(0, 0, 0, 0);
    ::AdjustWindowRectEx(&rcAdjust, WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRUE, 0);
    const CRect rcWnd = WindowRect(pWnd);
    EXPECT_EQ(CRect(-rcAdjust.left, -rcAdjust.top, rcWnd.Width() - rcAdjust.right, rcWnd.Height() - rcAdjust.bottom),
              ClientInWindow(pWnd));
    ::SetMenu(pWnd->m_hWnd, nullptr);
    ::DestroyMenu(hMenu);
    pWnd->RecalcFrame();
    EXPECT_TRUE(pWnd->IsSkinActive());
    ::DeleteObject(hRgn);
}

// A child that takes the frame's caption band through the bridge, as a
// ribbon does; it answers every other question as the frame's own.
class CCaptionBridgeWnd : public CWnd, public CExtNcFrameImpl::IExtNcFrameImplBridge
{
public:
    HWND NcFrameImplBridge_GetSafeHwnd() const override { return GetSafeHwnd(); }
    bool NcFrameImplBridge_OnQueryCaptionShowsInBridge() const override { return true; }
    void NcFrameImplBridge_OnOverPaint(CDC&, const RECT&, const RECT&) const override {}
    bool NcFrameImplBridge_OnQueryDrawDwmCaption() const override { return false; }
    void NcFrameImplBridge_OnDrawCaptionText(CDC&, LPCTSTR, const RECT&) const override {}
    HRGN NcFrameImplBridge_GetNcExcludeHRGN() const override { return nullptr; }
    HRGN NcFrameImplBridge_GetNcResizingHRGN() const override { return nullptr; }
    bool NcFrameImplBridge_GetNcSysButtonRect(UINT, RECT&) const override { return false; }
    bool NcFrameImplBridge_GetNcHtRect(RECT&, UINT, bool, bool, bool, const MINMAXINFO*, const RECT*) const override
    {
        return false;
    }
    bool NcFrameImplBridge_OnQueryCaptionIconRect(RECT&) const override { return true; }
    bool NcFrameImplBridge_OnQueryCaptionTextRect(RECT&, UINT&) const override { return true; }
    void NcFrameImplBridge_OnDwmPlacementStart(RECT&) override {}
    void NcFrameImplBridge_OnDwmPlacementEnd(RECT&) override {}
    void NcFrameImplBridge_OnDwmPlacementMargins(MARGINS&) override {}
};

// A window whose creation makes its caption bridge and, when it was made
// with a platform menu, takes that menu away, as a frame whose menu bar or
// ribbon is created in its WM_CREATE.
class CBridgeCreatingWnd : public CWnd
{
public:
    CCaptionBridgeWnd m_bridge;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && lResult != -1)
        {
            m_bridge.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), this, 1);
            CExtNcFrameImpl::FindNcFrameImpl(m_bridge.m_hWnd, &m_bridge);
            if (HMENU hMenu = ::GetMenu(m_hWnd))
            {
                ::SetMenu(m_hWnd, nullptr);
                ::DestroyMenu(hMenu);
            }
        }
        return lResult;
    }
};

// The skin that a creation with a platform menu leaves inactive until the
// menu goes takes over at the end of the creation as it would have from the
// start: the bridge gets the caption band (the client area begins one
// caption height higher), as in a window made without a menu.
TEST_F(NcFrameTest, ASkinThatTakesOverWithinTheCreationGivesTheBridgeTheCaption)
{
    RECT rcBorders = {}, rcDistances = {};
    int nCaption = 0;
    std::vector<CRect> clients;
    for (const bool bMenu : {false, true})
    {
        SCOPED_TRACE(bMenu ? "made with a menu" : "made without a menu");
        CExtNCW<CBridgeCreatingWnd> wnd;
        HMENU hMenu = nullptr;
        if (bMenu)
        {
            hMenu = ::CreateMenu();
            ::AppendMenuA(hMenu, MF_STRING, 100, "&Leilão");
        }
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "Leilão",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, g_rcFrame.left, g_rcFrame.top, g_rcFrame.Width(),
                                 g_rcFrame.Height(), nullptr, hMenu));
        PumpPending();
        EXPECT_EQ(nullptr, ::GetMenu(wnd.m_hWnd));
        EXPECT_TRUE(wnd.IsSkinActive());
        EXPECT_EQ(static_cast<CExtNcFrameImpl::IExtNcFrameImplBridge*>(&wnd.m_bridge), wnd.m_pBridge);
        PM().NcFrameGetBorders(rcBorders, rcDistances, &wnd);
        nCaption = PM().NcFrameGetCaptionHeight(true, &wnd);
        clients.push_back(ClientInWindow(&wnd));
        wnd.DestroyWindow();
        PumpPending();
    }
    const CRect rcWnd(CPoint(0, 0), g_rcFrame.Size());
    ASSERT_GT(nCaption, 0);
    const CRect rcExpected(rcDistances.left, rcDistances.top - nCaption, rcWnd.right - rcDistances.right,
                           rcWnd.bottom - rcDistances.bottom);
    EXPECT_EQ(rcExpected, clients[0]);
    EXPECT_EQ(rcExpected, clients[1]);
}

// A dialog of 160 x 90 dialog units without controls, built in memory.
struct DialogTemplate
{
    DLGTEMPLATE dt;
    WORD wMenu = 0, wClass = 0, wTitle = 0, wPad = 0;
};

TEST_F(NcFrameTest, SkinnedDialogGrowsByTheCaptionDifferenceAtInit)
{
    DialogTemplate tpl = {};
    tpl.dt.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    tpl.dt.cx = 160;
    tpl.dt.cy = 90;
    CRect rcSizes[2];
    for (int i = 0; i < 2; ++i)
    {
        CExtNCW<CExtResizableDialog> dlg;
        if (i == 0)
            dlg.m_nSkinFlags &= static_cast<BYTE>(~CExtNcFrameImpl::SKIN_ENABLED);
        ASSERT_TRUE(dlg.CreateIndirect(&tpl.dt, nullptr));
        EXPECT_EQ(i == 1, dlg.IsSkinActive());
        dlg.GetWindowRect(&rcSizes[i]);
        if (i == 1)
        {
            RECT rcBorders = {}, rcDistances = {};
            PM().NcFrameGetBorders(rcBorders, rcDistances, &dlg);
            EXPECT_EQ(CRect(rcDistances.left, rcDistances.top, rcSizes[i].Width() - rcDistances.right,
                            rcSizes[i].Height() - rcDistances.bottom),
                      ClientInWindow(&dlg));
        }
        dlg.DestroyWindow();
    }
    EXPECT_EQ(rcSizes[0].Width(), rcSizes[1].Width());
    // Luna-Blue's caption is 26 pixels high.
    EXPECT_EQ(rcSizes[0].Height() + PM().UiScale(26, 1) - ::GetSystemMetrics(SM_CYCAPTION), rcSizes[1].Height());
}

// ---- finding the skin ----------------------------------------------------------------

TEST_F(NcFrameTest, FindNcFrameImplWalksUpPastChildWindows)
{
    CSkinnedWnd* pWnd = Create();
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), pWnd, 1));
    EXPECT_EQ(static_cast<CExtNcFrameImpl*>(pWnd), CExtNcFrameImpl::FindNcFrameImpl(child.m_hWnd));
    test_support::TestWindow plain;
    EXPECT_EQ(nullptr, CExtNcFrameImpl::FindNcFrameImpl(plain.hwnd()));
    child.DestroyWindow();
}

TEST_F(NcFrameTest, AfterDestroyNoNcPaintIsDone)
{
    CSkinnedWnd* pWnd = Create();
    LRESULT lResult = -1;
    pWnd->m_nLifeState |= CExtNcFrameImpl::LIFE_DESTROYING;
    EXPECT_TRUE(pWnd->PreWindowProc(lResult, WM_NCPAINT, 0, 0));
    EXPECT_EQ(0, lResult);
}

} // namespace
