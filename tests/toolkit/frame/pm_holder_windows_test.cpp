// The paint-manager holder among the toolkit's windows: the window of a
// frame that drives the system-change notifications, the frame's MDI-client
// watcher on the real subclass chain, and the themes' answer to the
// animation of a plain window (none).
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <string>
#include <vector>

namespace {

// Tests the global paint-manager holder against real windows: the animation parameters the themes
// give for a plain window, which window may drive a system-change notification, and how the
// MDI-client watcher hooks and unhooks. A setting change given to g_PaintManager reaches a joined
// bridge, which appends a line to this vector, so a test clears it before provoking anything. The
// frame tests get a fresh frame from their fixture, which also restores the holder's notification
// flag, as the holder outlives the tests.
std::vector<std::string> g_heard;

class TestBridge : public CExtPmBridge
{
public:
    explicit TestBridge(const char* pszName) : m_strName(pszName) {}
    // The bridge lives on a test's stack, so it leaves the list here and no later notification can
    // reach a destroyed object.
    ~TestBridge() override { LeavePaintManagerList(); }

    HWND GetBridgedHwnd() override { return nullptr; }
    void OnSettingChange(CExtPaintManager* pPM, CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection) override
    {
        EXPECT_EQ(g_PaintManager.CurrentPaintManager(), pPM);
        // One line holds every argument, such as "bridge setting 105 Windows <handle as a
        // number>", so comparing the whole vector checks the arguments and the number of calls
        // together.
        g_heard.push_back(m_strName + " setting " + std::to_string(uFlags) + " " + lpszSection + " " +
                          std::to_string(reinterpret_cast<UINT_PTR>(pWnd->GetSafeHwnd())));
    }

private:
    std::string m_strName;
};

class TestAnimatedControl : public CExtAnimationSingleton
{
public:
    explicit TestAnimatedControl(HWND hWnd) : CExtAnimationSingleton(true, 0, 5, 40, &m_rcElement), m_hWnd(hWnd) {}
    HWND GetAnimationHostWindow() override { return m_hWnd; }

private:
    // Static, so its address is already valid when the base constructor receives it, before this
    // object's own members exist.
    static constexpr RECT m_rcElement = {0, 0, 20, 20};
    HWND m_hWnd;
};

TEST(PaintManagerHolder, ThemesDoNotAnimateAPlainWindow)
{
    test_support::TestWindow wnd(100, 50, false);
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CExtPaintManagerXP), RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)})
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        ASSERT_TRUE(InstallTheme(pClass));
        for (int nKind = 0; nKind < 6; ++nKind)
            EXPECT_EQ(&g_AnimationParametersNone,
                      CExtPmAnimationServices::GetAnimationParameters(nKind, nullptr, nullptr, 0));
        EXPECT_FALSE(CExtPmAnimationServices::IsCompositionEnabled());
        TestAnimatedControl control(wnd);
        EXPECT_FALSE(control.CaptureHostState(false, 1)) << "the theme's answer wins over the control's defaults";
        EXPECT_TRUE(control.IsAnimationStateEmpty());
    }
}

class CTestFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
};

class NotificationSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On the heap and not deleted by the fixture: an MFC frame window deletes itself once its
        // window is destroyed.
        m_pFrame = new CTestFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        // Kept apart from the object, because TearDown must be able to ask whether the window
        // still exists without touching a frame that may have deleted itself.
        m_hFrame = m_pFrame->m_hWnd;
    }
    void TearDown() override
    {
        g_PaintManager.m_bSysChangeNotifications = true;
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        test_support::PumpPending();
    }
    CTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};

TEST_F(NotificationSourceTest, OnlyTheFramesDesignatedWindowDrivesSystemChanges)
{
    test_support::TestWindow loose(50, 50, false);
    CWnd* pLoose = CWnd::FromHandle(loose);
    CWnd* pClient = CWnd::FromHandle(m_pFrame->m_hWndMDIClient);
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(pLoose)) << "outside any frame";
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(pClient)) << "a frame without a designated window";

    // Creating the status bar gives the frame its designated window: the client, accepted just
    // above, is refused from here on, while the loose window's answer stays the same.
    ASSERT_TRUE(m_pFrame->m_wndStatus.Create(m_pFrame));
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(&m_pFrame->m_wndStatus));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(pClient));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(m_pFrame));
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(pLoose));

    // A setting change reaches the bridges once, through the status bar.
    TestBridge bridge("bridge");
    bridge.JoinPaintManagerList();
    g_heard.clear();
    // Set by hand as a marker: a refused source must leave it true, an accepted one must clear it.
    g_PaintManager.m_bWheelLinesCached = true;
    g_PaintManager.OnSettingChange(pClient, SPI_SETWHEELSCROLLLINES, "x");
    EXPECT_TRUE(g_heard.empty());
    EXPECT_TRUE(g_PaintManager.m_bWheelLinesCached);
    g_PaintManager.OnSettingChange(&m_pFrame->m_wndStatus, SPI_SETWHEELSCROLLLINES, "Windows");
    EXPECT_EQ((std::vector<std::string>{"bridge setting 105 Windows " +
                                        std::to_string(reinterpret_cast<UINT_PTR>(m_pFrame->m_wndStatus.m_hWnd))}),
              g_heard);
    EXPECT_FALSE(g_PaintManager.m_bWheelLinesCached) << "the wheel lines are read again";

    // The switch overrules the window rule, so even the two sources accepted above are refused.
    // TearDown turns it on again.
    g_PaintManager.m_bSysChangeNotifications = false;
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(&m_pFrame->m_wndStatus));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(pLoose));
}

TEST_F(NotificationSourceTest, TheMdiClientWatcherDetachesThroughTheChain)
{
    const HWND hClient = m_pFrame->m_hWndMDIClient;
    // All three reads use the same A function, since the A and W forms may return different values
    // for one window procedure, which would spoil the comparison.
    const LONG_PTR nProc = ::GetWindowLongPtrA(hClient, GWLP_WNDPROC);
    ASSERT_TRUE(m_pFrame->m_wndWatchMDIMF.HookWindow(hClient));
    EXPECT_TRUE(m_pFrame->m_wndWatchMDIMF.IsHookedTo(hClient));
    EXPECT_NE(nProc, ::GetWindowLongPtrA(hClient, GWLP_WNDPROC));
    m_pFrame->m_wndWatchMDIMF.RemoveAllWndHooks();
    EXPECT_FALSE(m_pFrame->m_wndWatchMDIMF.IsHookedTo(hClient));
    EXPECT_EQ(nProc, ::GetWindowLongPtrA(hClient, GWLP_WNDPROC));
}

} // namespace
