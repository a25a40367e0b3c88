// The paint-manager holder as the foundation uses it: bridges told of a new
// theme in list order after the command manager, the default bridge
// re-framing and repainting its window, the window of a frame that drives
// the system-change notifications, and the frame's MDI-client watcher on the
// real subclass chain; and the themes' answer to animation (none).
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "toolkit_test_res.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::MessageRecorder;

// Shared by the tests here and filled by the bridges in the order they are called. A test clears
// it before the step it wants to observe.
std::vector<std::string> g_heard;

// Writes down what the holder tells it and can run a piece of test code in the middle of a
// notification. The holder's list refers to the object itself, so a bridge on the stack has to be
// out of the list before it disappears.
class TestBridge : public CExtPmBridge
{
public:
    explicit TestBridge(const char* pszName, HWND hWnd = nullptr) : m_strName(pszName), m_hWnd(hWnd) {}
    // Also runs for a bridge that has already left during a notification, so leaving twice has to
    // be harmless.
    ~TestBridge() override { LeavePaintManagerList(); }

    HWND GetBridgedHwnd() override { return m_hWnd; }
    CExtPaintManager* GetPaintManager() override
    {
        // A bridge with a theme of its own answers with that one. The default handling uses the
        // answer to decide whether a change of the installed theme concerns its window.
        return m_pOwnPM != nullptr ? m_pOwnPM : CExtPmBridge::GetPaintManager();
    }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override
    {
        g_heard.push_back(m_strName);
        // The new theme is already current when the bridges are told, so a bridge may paint with
        // it straight away.
        EXPECT_EQ(g_PaintManager.CurrentPaintManager(), pPM);
        EXPECT_NE(0, g_PaintManager.m_nInstallLock) << "told while the installation runs";
        // The test's code runs after the entry is logged and before the default handling, so this
        // bridge may have left the list by the time the base class is called.
        if (m_fnDuring)
            m_fnDuring();
        CExtPmBridge::OnPaintManagerChanged(pPM);
    }
    void OnSettingChange(CExtPaintManager* pPM, CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection) override
    {
        EXPECT_EQ(g_PaintManager.CurrentPaintManager(), pPM);
        // Gives entries such as "bridge setting 105 Windows 1234", the last number being the
        // handle of the window that passed the change on.
        g_heard.push_back(m_strName + " setting " + std::to_string(uFlags) + " " + lpszSection + " " +
                          std::to_string(reinterpret_cast<UINT_PTR>(pWnd->GetSafeHwnd())));
    }

    std::function<void()> m_fnDuring;
    // Borrowed, not owned. Null means the installed theme.
    CExtPaintManager* m_pOwnPM = nullptr;

private:
    std::string m_strName;
    HWND m_hWnd;
};

TEST(PaintManagerHolder, BridgesHearOfANewThemeInListOrder)
{
    ASSERT_NE(nullptr, g_PaintManager.GetInstalled()) << "never without a theme";
    EXPECT_EQ(&g_PaintManager, CExtPmHolder::GetHolder());
    g_heard.clear();
    // True adds at the end and false at the front, so the list becomes head, tail1, leaving,
    // tail2.
    TestBridge tail1("tail1"), tail2("tail2"), head("head"), leaving("leaving");
    tail1.JoinPaintManagerList(true);
    leaving.JoinPaintManagerList(true);
    tail2.JoinPaintManagerList(true);
    head.JoinPaintManagerList(false);

    // During the notification: another installation is refused, a bridge
    // may leave, and so may one whose turn has not come.
    bool bNestedInstall = true, bNestedTheme = true;
    CExtPaintManager* pNested = new CExtPaintManagerXP;
    // Runs in tail1's turn, when head has been told and leaving has not. Removing both the current
    // entry and the next one checks that the walk through the list still reaches tail2.
    tail1.m_fnDuring = [&] {
        // Both ways in are tried, a finished object and a class to create one from, and the
        // running installation has to refuse each.
        bNestedInstall = g_PaintManager.SetPaintManager(pNested);
        bNestedTheme = InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP));
        tail1.LeavePaintManagerList();
        leaving.LeavePaintManagerList();
    };
    // Not deleted here: an accepted theme passes to the holder, unlike the refused one below.
    CExtPaintManager* pNew = new CExtPaintManagerOffice2007_R2_LunaBlue;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pNew));
    EXPECT_EQ(pNew, g_PaintManager.GetInstalled());
    EXPECT_EQ((std::vector<std::string>{"head", "tail1", "tail2"}), g_heard);
    EXPECT_FALSE(bNestedInstall);
    EXPECT_FALSE(bNestedTheme);
    // The lock has to be back at zero, or later installations would be refused as nested.
    EXPECT_EQ(0, g_PaintManager.m_nInstallLock);
    delete pNested; // refused: still the caller's

    g_heard.clear();
    EXPECT_TRUE(g_PaintManager.SetPaintManager(pNew)) << "the installed object again";
    EXPECT_TRUE(g_heard.empty()) << "nothing re-installed, nobody told";
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    // The two that left during the first round stay out of the list for the second.
    EXPECT_EQ((std::vector<std::string>{"head", "tail2"}), g_heard);
}

TEST(PaintManagerHolder, TheDefaultBridgeReframesAndRepaintsItsWindow)
{
    test_support::TestWindow wnd(200, 100);
    HWND hChild = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30,
                                    wnd, nullptr, nullptr, nullptr);
    test_support::TestWindow other(100, 50);
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    // Three situations: a window that follows the installed theme, a window with a theme of its
    // own, and a bridge without any window, which has to be passed over without trouble.
    TestBridge bridge("bridge", wnd), foreign("foreign", other), windowless("windowless");
    CExtPaintManagerXP ownPM;
    foreign.m_pOwnPM = &ownPM; // paints with a theme of its own
    bridge.JoinPaintManagerList();
    foreign.JoinPaintManagerList();
    windowless.JoinPaintManagerList();
    // Clears the painting still due from creating the windows, so that the recorder sees just what
    // the change of theme causes.
    test_support::PumpPending();

    MessageRecorder rec;
    rec.SetFilter(MessageRecorder::OnlyMessages({WM_NCCALCSIZE, WM_ERASEBKGND, WM_PAINT}));
    ASSERT_TRUE(rec.Subclass(wnd));
    ASSERT_TRUE(rec.Subclass(hChild));
    ASSERT_TRUE(rec.Subclass(other));
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    test_support::PumpPending();
    // The frame is recomputed for the bridged window alone, while repainting reaches its child
    // too. The expected list has no entry for the other window, so a single message there would
    // fail the match.
    EXPECT_TRUE(rec.Matches({{WM_NCCALCSIZE, 0, 0, 0, wnd},
                             {WM_PAINT, 0, 0, 0, wnd},
                             {WM_ERASEBKGND, 0, 0, 0, wnd},
                             {WM_PAINT, 0, 0, 0, hChild},
                             {WM_ERASEBKGND, 0, 0, 0, hChild}}))
        << "frame recomputed, then the window and its child repainted; the window with its own theme untouched";
}

// Asks for animation through its constructor arguments, so that a refusal can only come from the
// theme. The rectangle is static because its address is passed to the base class, which is
// constructed before any member of this class.
class TestAnimatedControl : public CExtAnimationSingleton
{
public:
    explicit TestAnimatedControl(HWND hWnd) : CExtAnimationSingleton(true, 0, 5, 40, &m_rcElement), m_hWnd(hWnd) {}
    HWND GetAnimationHostWindow() override { return m_hWnd; }

private:
    static constexpr RECT m_rcElement = {0, 0, 20, 20};
    HWND m_hWnd;
};

TEST(PaintManagerHolder, TheThemesAnswerNoAnimation)
{
    test_support::TestWindow wnd(100, 50, false);
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CExtPaintManagerXP), RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)})
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        ASSERT_TRUE(InstallTheme(pClass));
        // The addresses are compared, so each kind must yield the shared "none" object itself and
        // not a copy with equal values.
        for (int nKind = 0; nKind < 6; ++nKind)
            EXPECT_EQ(&g_AnimationParametersNone,
                      CExtPmAnimationServices::GetAnimationParameters(nKind, nullptr, nullptr, 0));
        EXPECT_FALSE(CExtPmAnimationServices::IsCompositionEnabled());
        TestAnimatedControl control(wnd);
        EXPECT_FALSE(control.CaptureHostState(false, 1)) << "the theme's answer wins over the control's defaults";
        // A refused capture must leave no half-stored state behind.
        EXPECT_TRUE(control.IsAnimationStateEmpty());
    }
}

// The status bar is a member but its window is not created with the frame, so the test can look at
// the frame both without and with it.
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
        m_pFrame = new CTestFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        // An MFC frame window deletes its object when it is destroyed. The handle is kept apart so
        // that TearDown can ask whether the window still exists without touching m_pFrame.
        m_hFrame = m_pFrame->m_hWnd;
    }
    void TearDown() override
    {
        // Global state: the test switches it off near its end, and later tests depend on it being
        // on.
        g_PaintManager.m_bSysChangeNotifications = true;
        // Also covers a frame that failed to load, since the handle is then still null and nothing
        // is destroyed.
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

    // Creating the bar is what changes the answer: from here on it speaks for the frame, and the
    // frame and its client are no longer sources. Windows outside the frame are unaffected.
    ASSERT_TRUE(m_pFrame->m_wndStatus.Create(m_pFrame));
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(&m_pFrame->m_wndStatus));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(pClient));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(m_pFrame));
    EXPECT_TRUE(g_PaintManager.IsNotificationSource(pLoose));

    // A setting change reaches the bridges once, through the status bar.
    TestBridge bridge("bridge");
    bridge.JoinPaintManagerList();
    g_heard.clear();
    // Set by hand, so that it can be seen whether a notification drops the cached value.
    g_PaintManager.m_bWheelLinesCached = true;
    // Comes from a window that is not a source, so it must neither reach the bridges nor touch the
    // cache. Without this, a change broadcast to several windows of one frame would be handled
    // several times.
    g_PaintManager.OnSettingChange(pClient, SPI_SETWHEELSCROLLLINES, "x");
    EXPECT_TRUE(g_heard.empty());
    EXPECT_TRUE(g_PaintManager.m_bWheelLinesCached);
    g_PaintManager.OnSettingChange(&m_pFrame->m_wndStatus, SPI_SETWHEELSCROLLLINES, "Windows");
    // The 105 is the value of SPI_SETWHEELSCROLLLINES.
    EXPECT_EQ((std::vector<std::string>{"bridge setting 105 Windows " +
                                        std::to_string(reinterpret_cast<UINT_PTR>(m_pFrame->m_wndStatus.m_hWnd))}),
              g_heard);
    EXPECT_FALSE(g_PaintManager.m_bWheelLinesCached) << "the wheel lines are read again";

    g_PaintManager.m_bSysChangeNotifications = false;
    // The global switch overrides both rules, the designated window as well as the one for windows
    // outside a frame.
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(&m_pFrame->m_wndStatus));
    EXPECT_FALSE(g_PaintManager.IsNotificationSource(pLoose));
}

// Command icons take their disabled image from the installed theme, and the
// holder tells the command manager of system changes before the bridges.
TEST(PaintManagerHolder, CommandIconsFollowTheTheme)
{
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("TemaIcones"));
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile("TemaIcones");
    const CExtCmdItem item(0x8101);
    // The command is entered in the profile before an icon is set for it.
    ASSERT_TRUE(pProfile->UpdateCommand(&item));
    CExtCmdIcon picture;
    ASSERT_TRUE(picture.m_bmpNormal.CreateFilled(RGB(200, 40, 10), CSize(4, 4), 200));
    ASSERT_TRUE(pProfile->SetCommandIcon(0x8101, picture));
    // The profile's icon, not the local picture. The checks below watch how this one changes.
    CExtCmdIcon* pIcon = pProfile->GetCommandIcon(0x8101);

    // Grey without a tint, a quarter of the alpha.
    const CExtBitmap& disabled = pIcon->GetStateImage(CExtCmdIcon::STATE_DISABLED, pPM);
    // Comparing addresses shows that the image was made on request and kept in the icon, not
    // returned from somewhere else.
    ASSERT_EQ(&pIcon->m_bmpDisabled, &disabled);
    BYTE nAlpha = 0;
    const COLORREF clr = disabled.GetPixelColor(2, 2, &nAlpha);
    // The source was filled with alpha 200, and 200 / 4 = 50.
    EXPECT_EQ(50, nAlpha);
    EXPECT_TRUE(GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr)) << std::hex << clr;
    CExtCmdIcon own(*pIcon);
    own.m_dwFlags = CExtCmdIcon::ICON_OWN_DISABLED;
    // An icon marked as having its own disabled image must not have it replaced by a derived one,
    // so the theme declines.
    EXPECT_FALSE(pPM->GenerateIconDisabledImage(own));

    // A colour change: the icon is made again before any bridge hears of it.
    test_support::TestWindow loose(50, 50, false);
    // Emptied on purpose: if the bridge finds an image again, it can only have been made during
    // the notification and before the bridge's turn.
    pIcon->m_bmpDisabled.Empty();
    bool bReadyForBridges = false;
    class ColourBridge : public CExtPmBridge
    {
    public:
        ColourBridge(CExtCmdIcon* pIcon, bool& bReady) : m_pIcon(pIcon), m_bReady(bReady) {}
        ~ColourBridge() override { LeavePaintManagerList(); }
        HWND GetBridgedHwnd() override { return nullptr; }
        // Looks at the icon at the moment of the call, because afterwards the order could no
        // longer be told.
        void OnSysColorChange(CExtPaintManager*, CWnd*) override { m_bReady = !m_pIcon->m_bmpDisabled.IsEmpty(); }
        CExtCmdIcon* m_pIcon;
        bool& m_bReady;
    } bridge(pIcon, bReadyForBridges);
    bridge.JoinPaintManagerList();
    // The window belongs to no frame, so the holder accepts it as a source of the change.
    g_PaintManager.OnSysColorChange(CWnd::FromHandle(loose));
    EXPECT_TRUE(bReadyForBridges);
    // Another theme drops the derived image until it is painted again.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    EXPECT_TRUE(pIcon->m_bmpDisabled.IsEmpty());

    // The thin themes have no glyph colour: the marks take the button text's.
    CExtCmdIcon glyph;
    ASSERT_TRUE(glyph.CreateSquareBulletGlyph(g_PaintManager.GetPM()));
    EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), glyph.m_bmpNormal.GetPixelColor(7, 7));
    // The command manager is global, so the profile is removed again. pIcon must not be used after
    // this.
    EXPECT_TRUE(g_CmdManager->RemoveProfile("TemaIcones"));
}

// Text drawing reaches the theme through the holder: no visual style is
// open in the thin themes, so themed text is drawn with GDI.
TEST(PaintManagerHolder, ProvidesTheTextServices)
{
    // The holder itself is the provider, so text functions that know nothing of themes still get
    // the current theme's fonts and scaling.
    ASSERT_EQ(static_cast<CExtTextServices*>(&g_PaintManager), CExtTextServices::GetProvider());
    EXPECT_EQ(g_PaintManager.CurrentPaintManager()->GetNormalFont(), g_PaintManager.GetNormalFont());
    // Direction 0 scales by the horizontal dpi and 1 by the vertical, so 16 becomes 24 at 144 dpi.
    // The value 3 leaves the number as it is.
    EXPECT_EQ(::MulDiv(16, g_PaintManager.m_nDpiX, 96), g_PaintManager.UiScale(16, 0));
    EXPECT_EQ(::MulDiv(16, g_PaintManager.m_nDpiY, 96), g_PaintManager.UiScale(16, 1));
    EXPECT_EQ(16, g_PaintManager.UiScale(16, 3));
    EXPECT_EQ(nullptr, g_PaintManager.OpenThemeForWindow(::GetDesktopWindow(), L"BUTTON"));
    EXPECT_FALSE(g_PaintManager.IsThemeOpen());

    HDC hScreen = ::GetDC(nullptr);
    // Two equal surfaces: plain GDI draws the reference on one and the toolkit's function draws on
    // the other.
    HDC hDC = ::CreateCompatibleDC(hScreen), hExpected = ::CreateCompatibleDC(hScreen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would yield
    // monochrome ones.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 120, 30),
            hExpectedBitmap = ::CreateCompatibleBitmap(hScreen, 120, 30);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap), hOldExpected = ::SelectObject(hExpected, hExpectedBitmap);
    RECT rc = {0, 0, 120, 30}, rcExpected = rc;
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(hExpected, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Compares the returned text height as well, so callers that lay out by it get the same result
    // as from GDI.
    EXPECT_EQ(::DrawTextA(hExpected, "Lance", -1, &rcExpected, DT_SINGLELINE),
              ExtDrawText(hDC, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON", 0, 1, 1));
    // Every third row over the full width, which is ten of the thirty rows.
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(::GetPixel(hExpected, x, y), ::GetPixel(hDC, x, y)) << x << "," << y;
    ::SelectObject(hDC, hOld);
    ::SelectObject(hExpected, hOldExpected);
    ::DeleteObject(hBitmap);
    ::DeleteObject(hExpectedBitmap);
    ::DeleteDC(hDC);
    ::DeleteDC(hExpected);
}

TEST_F(NotificationSourceTest, TheMdiClientWatcherDetachesThroughTheChain)
{
    const HWND hClient = m_pFrame->m_hWndMDIClient;
    // Remembered so that the end of the test can show the very same procedure back in place, not
    // merely one that behaves alike. It is read with the same ANSI function each time, as the ANSI
    // and Unicode variants may return different values for one window.
    const LONG_PTR nProc = ::GetWindowLongPtrA(hClient, GWLP_WNDPROC);
    ASSERT_TRUE(m_pFrame->m_wndWatchMDIMF.HookWindow(hClient));
    EXPECT_TRUE(m_pFrame->m_wndWatchMDIMF.IsHookedTo(hClient));
    EXPECT_NE(nProc, ::GetWindowLongPtrA(hClient, GWLP_WNDPROC));
    m_pFrame->m_wndWatchMDIMF.RemoveAllWndHooks();
    EXPECT_FALSE(m_pFrame->m_wndWatchMDIMF.IsHookedTo(hClient));
    // With the last hook gone the watcher must take itself out of the window's procedure chain,
    // leaving no trace on the client window.
    EXPECT_EQ(nProc, ::GetWindowLongPtrA(hClient, GWLP_WNDPROC));
}

} // namespace
