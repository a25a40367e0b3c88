// Bar, button and control metrics and the floating-frame, control-bar and
// status-bar hooks of the themes: the tables per theme, with high contrast,
// palette displays, the screen resolution and the visual style pinned.
#include <gtest/gtest.h>

#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/themes/paint_manager_metrics.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace bar_metrics_test {

namespace {

// Probe reads it on each call, so a test can change the answer for a theme that already exists.
bool g_bHighContrast = false;

// A theme whose high-contrast answer the test decides.
template <class Base>
class Probe : public Base
{
public:
    bool IsHighContrast() override { return g_bHighContrast; }
};

using ThemeFactory = std::function<std::unique_ptr<CExtPaintManager>()>;

// Returns a factory instead of a theme so that a table row can name its theme while the object is
// built later, inside the loop, once the row's contrast, depth and visual style are set. Each call
// makes a new one, so no state passes from row to row.
template <class Theme>
ThemeFactory Make()
{
    return [] { return std::unique_ptr<CExtPaintManager>(new Probe<Theme>); };
}

// A bar as the themes see it, without a window.
class FakeBar : public CControlBar, public CExtControlBarThemeServices
{
public:
    // Pure virtual in MFC's CControlBar, so it needs a body for the class to be instantiated.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    bool IsFloating() const override { return m_bFloating; }
    // Floating wins over the direction flag, so exactly one of the three state questions is
    // answered with true.
    bool IsDockedVertically() const override { return !m_bFloating && m_bVert; }
    bool IsDockedHorizontally() const override { return !m_bFloating && !m_bVert; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return m_bPanel; }
    DWORD GetBarStyleSecond() const override { return m_dwStyleSecond; }
    DWORD GetToolBarOptionBits() const override { return m_dwOptions; }

    // The defaults describe a tool bar docked at the top: not floating, horizontal, no panel, no
    // style or option bits.
    bool m_bFloating = false;
    bool m_bVert = false;
    bool m_bPanel = false;
    DWORD m_dwStyleSecond = 0;
    DWORD m_dwOptions = 0;
};

// A bar the themes recognise by its run-time class name.
class CExtMenuControlBar : public FakeBar
{
    DECLARE_DYNAMIC(CExtMenuControlBar)
};
// The base named here is CControlBar, because FakeBar has no run-time class that the macro could
// refer to. For the same reason a plain FakeBar reports the class name of CControlBar.
IMPLEMENT_DYNAMIC(CExtMenuControlBar, CControlBar)

// Pins high contrast, the screen depth, the resolution and scaling, and the
// visual style's answer for one test; restores them afterwards.
class BarMetrics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nDpiX = g_PaintManager.m_nDpiX;
        m_nDpiY = g_PaintManager.m_nDpiY;
        m_bUiScaleX = g_PaintManager.m_bUiScaleX;
        m_bUiScaleY = g_PaintManager.m_bUiScaleY;
        // The one theme entry point that the tests of this fixture replace, so it is the only one
        // saved.
        m_pfnIsAppThemed = g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed;
        g_bHighContrast = false;
        SetThemeScreenBitsPerPixelOverride(32);
    }
    void TearDown() override
    {
        g_PaintManager.m_nDpiX = m_nDpiX;
        g_PaintManager.m_nDpiY = m_nDpiY;
        g_PaintManager.m_bUiScaleX = m_bUiScaleX;
        g_PaintManager.m_bUiScaleY = m_bUiScaleY;
        g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = m_pfnIsAppThemed;
        g_bHighContrast = false;
        SetThemeScreenBitsPerPixelOverride(0);
    }
    // Has the signature of the system function, so its address can go straight into the
    // entry-point table.
    static BOOL WINAPI AppThemed() { return TRUE; }

    // A floating tool bar that sits in a (floating) dock bar of a frame.
    void MakeFloatingInDockBar(FakeBar& bar)
    {
        // Sets MFC's docking links by hand; the bar is not registered with the frame. A test must
        // clear both links before the bar is destroyed.
        bar.m_bFloating = true;
        bar.m_pDockBar = &m_dockBar;
        bar.m_pDockSite = &m_frame;
    }

    // Neither object gets a window: the tests only need valid addresses for a bar's docking links.
    CDockBar m_dockBar;
    CFrameWnd m_frame;

private:
    int m_nDpiX = 96;
    int m_nDpiY = 96;
    bool m_bUiScaleX = false;
    bool m_bUiScaleY = false;
    BOOL(WINAPI* m_pfnIsAppThemed)() = nullptr;
};

TEST_F(BarMetrics, NonClientRectangleOfADockedBar)
{
    struct Row
    {
        const char* pszCase;
        ThemeFactory make;
        bool bVert;
        bool bHighContrast;
        int nBitsPerPixel;
        RECT rcExpected; // of (10, 10, 110, 60)
    };
    // The base look insets 1 pixel across the bar's direction of docking and 2 along it. Docked
    // left: x 10 to 11 and 110 to 109, y 10 to 12 and 60 to 58; docked at the top the two swap. XP
    // takes 1 pixel on each side. Office 2003 takes nothing, but goes back to the XP inset in high
    // contrast and at 8 bits per pixel, while Studio 2005 still takes nothing at 16.
    const Row rows[] = {
        {"base, docked left", Make<CExtPaintManager>(), true, false, 32, {11, 12, 109, 58}},
        {"base, docked top", Make<CExtPaintManager>(), false, false, 32, {12, 11, 108, 59}},
        {"native, docked left", Make<CExtPaintManagerNativeXP>(), true, false, 32, {11, 12, 109, 58}},
        {"XP", Make<CExtPaintManagerXP>(), true, false, 32, {11, 11, 109, 59}},
        {"Office 2003", Make<CExtPaintManagerOffice2003>(), false, false, 32, {10, 10, 110, 60}},
        {"Office 2003, high contrast", Make<CExtPaintManagerOffice2003>(), false, true, 32, {11, 11, 109, 59}},
        {"Office 2003, 256 colours", Make<CExtPaintManagerOffice2003>(), false, false, 8, {11, 11, 109, 59}},
        {"Studio 2005", Make<CExtPaintManagerStudio2005>(), true, false, 16, {10, 10, 110, 60}},
        {"Luna-Blue", Make<CExtPaintManagerOffice2007_R2_LunaBlue>(), true, false, 32, {10, 10, 110, 60}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        g_bHighContrast = row.bHighContrast;
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        FakeBar bar;
        bar.m_bVert = row.bVert;
        RECT rc = {10, 10, 110, 60};
        // The theme is a temporary that lives to the end of this statement. The rectangle is
        // adjusted in place, so it is set anew for each row.
        row.make()->AdjustBarNcClientRect(&bar, rc);
        EXPECT_EQ(row.rcExpected.left, rc.left);
        EXPECT_EQ(row.rcExpected.top, rc.top);
        EXPECT_EQ(row.rcExpected.right, rc.right);
        EXPECT_EQ(row.rcExpected.bottom, rc.bottom);
    }
}

TEST_F(BarMetrics, RowGapAndThemedFloatingToolBars)
{
    // The situations that change the answers. Those named floating get docking links and the
    // floating flag; the two docked ones keep null links.
    enum BarKind
    {
        kDockedToolBar,
        kFloatingToolBar,
        kFloatingPanel,
        kFloatingMenuBar,
        kFloatingWithStyleBit,
        kFloatingWithOptionBit,
        kDockedMenuBar,
    };
    struct Row
    {
        const char* pszCase;
        ThemeFactory make;
        BarKind kind;
        bool bHighContrast;
        int nBitsPerPixel;
        int nGap;
        bool bThemedFloating;
    };
    // The two answers do not always go together. A floating menu bar in Office 2003 has no gap and
    // yet is not themed, but in Studio 2010 it is. Style bit 0x4 alone also gives a gap of 0
    // without theming, and option bit 0x4 on top of it brings the theming back. High contrast, 256
    // colours and a panel restore the gap of 6.
    const Row rows[] = {
        {"base, docked tool bar", Make<CExtPaintManager>(), kDockedToolBar, false, 32, 6, false},
        {"base, menu bar", Make<CExtPaintManager>(), kDockedMenuBar, false, 32, 0, false},
        {"base, floating", Make<CExtPaintManager>(), kFloatingToolBar, false, 32, 6, false},
        {"XP, floating", Make<CExtPaintManagerXP>(), kFloatingToolBar, false, 32, 6, false},
        {"Office 2003, docked", Make<CExtPaintManagerOffice2003>(), kDockedToolBar, false, 32, 6, false},
        {"Office 2003, floating", Make<CExtPaintManagerOffice2003>(), kFloatingToolBar, false, 32, 0, true},
        {"Office 2003, floating, 256 colours", Make<CExtPaintManagerOffice2003>(), kFloatingToolBar, false, 8, 6,
         false},
        {"Office 2003, floating, high contrast", Make<CExtPaintManagerOffice2003>(), kFloatingToolBar, true, 32, 6,
         false},
        {"Office 2003, floating panel", Make<CExtPaintManagerOffice2003>(), kFloatingPanel, false, 32, 6, false},
        {"Office 2003, floating menu bar", Make<CExtPaintManagerOffice2003>(), kFloatingMenuBar, false, 32, 0, false},
        {"Office 2003, second style bit", Make<CExtPaintManagerOffice2003>(), kFloatingWithStyleBit, false, 32, 0,
         false},
        {"Office 2003, option bit", Make<CExtPaintManagerOffice2003>(), kFloatingWithOptionBit, false, 32, 0, true},
        {"Studio 2010, floating menu bar", Make<CExtPaintManagerStudio2010>(), kFloatingMenuBar, false, 32, 0, true},
        {"Luna-Blue, floating", Make<CExtPaintManagerOffice2007_R2_LunaBlue>(), kFloatingToolBar, false, 32, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        g_bHighContrast = row.bHighContrast;
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        // Menu bars are known by their run-time class name, so these two kinds need the class that
        // declares it; a flag on FakeBar would not do.
        std::unique_ptr<FakeBar> pBar(
            row.kind == kFloatingMenuBar || row.kind == kDockedMenuBar ? new CExtMenuControlBar : new FakeBar);
        if (row.kind != kDockedToolBar && row.kind != kDockedMenuBar)
            MakeFloatingInDockBar(*pBar);
        pBar->m_bPanel = row.kind == kFloatingPanel;
        // The option-bit case sets the style bit too, since it is meant to show the option
        // overriding the style.
        if (row.kind == kFloatingWithStyleBit || row.kind == kFloatingWithOptionBit)
            pBar->m_dwStyleSecond = 0x4;
        if (row.kind == kFloatingWithOptionBit)
            pBar->m_dwOptions = 0x4;
        std::unique_ptr<CExtPaintManager> pPM = row.make();
        EXPECT_EQ(row.nGap, pPM->GetToolBarRowGap(pBar.get()));
        EXPECT_EQ(row.bThemedFloating, pPM->IsThemedFloatingToolBar(pBar.get()));
        // MFC's CControlBar destructor asks the dock site to remove the bar. This bar was only
        // linked by hand, so the links are cleared before pBar goes out of scope.
        pBar->m_pDockBar = nullptr;
        pBar->m_pDockSite = nullptr;
    }
}

TEST_F(BarMetrics, OffsetsShiftsAndGripper)
{
    struct Row
    {
        const char* pszCase;
        ThemeFactory make;
        bool bHighContrast;
        bool bAppThemed;
        CSize sizePushed;
        // The shift returned when the flag is set. With the flag unset each theme must return (0,
        // 0), which the loop checks separately.
        CSize sizeTextShift; // for a set flag
        CSize sizeButtonShift;
    };
    // A pushed button moves its content by one pixel only in the classic look, that is in the base
    // theme and in the native theme without visual styles. High contrast takes both Office 2003
    // shifts away again.
    const Row rows[] = {
        {"base", Make<CExtPaintManager>(), false, false, CSize(1, 1), CSize(0, 0), CSize(0, 0)},
        {"XP", Make<CExtPaintManagerXP>(), false, false, CSize(0, 0), CSize(0, 0), CSize(0, 0)},
        {"Office 2003", Make<CExtPaintManagerOffice2003>(), false, false, CSize(0, 0), CSize(0, -1), CSize(4, 4)},
        {"Office 2003, high contrast", Make<CExtPaintManagerOffice2003>(), true, false, CSize(0, 0), CSize(0, 0),
         CSize(0, 0)},
        {"Luna-Blue", Make<CExtPaintManagerOffice2007_R2_LunaBlue>(), false, false, CSize(0, 0), CSize(0, -1),
         CSize(4, 4)},
        {"native, classic", Make<CExtPaintManagerNativeXP>(), false, false, CSize(1, 1), CSize(0, 0), CSize(0, 0)},
        {"native, visual styles", Make<CExtPaintManagerNativeXP>(), false, true, CSize(0, 0), CSize(0, 0), CSize(0, 0)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        g_bHighContrast = row.bHighContrast;
        // A null entry stands for a system without visual styles. It is set before the theme is
        // made, and each row sets it, so the last row's answer cannot reach another one.
        g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = row.bAppThemed ? &AppThemed : nullptr;
        std::unique_ptr<CExtPaintManager> pPM = row.make();
        EXPECT_EQ(row.sizePushed, pPM->GetPushedContentOffset());
        EXPECT_EQ(row.sizeTextShift, pPM->GetTextShiftForFlag(true));
        EXPECT_EQ(CSize(0, 0), pPM->GetTextShiftForFlag(false));
        EXPECT_EQ(row.sizeButtonShift, pPM->GetBarButtonShift());
        EXPECT_EQ(CSize(16, 16), pPM->GetSizeGripperSize());
    }
}

TEST_F(BarMetrics, ScaledMetricsAt120Dpi)
{
    // 120 dpi is 1.25 times 96, and results are rounded to the nearest: 6 gives 7.5 and so 8, 24
    // gives 30, 19 gives 23.75 and so 24. Only the horizontal resolution and switch are changed,
    // so these metrics must follow the x direction.
    g_PaintManager.m_nDpiX = 120;
    g_PaintManager.m_bUiScaleX = true;
    struct Row
    {
        const char* pszCase;
        ThemeFactory make;
        bool bHighContrast;
        // Named after the three methods, not after a base value common to all themes: Luna-Blue
        // and Office 2010 answer 10, 34 and 25. In high contrast Luna-Blue returns the same
        // figures as the base theme.
        int n6, n24, n19;
    };
    const Row rows[] = {
        {"base", Make<CExtPaintManager>(), false, 8, 30, 24},
        {"Office 2003", Make<CExtPaintManagerOffice2003>(), false, 8, 30, 24},
        {"Studio 2010", Make<CExtPaintManagerStudio2010>(), false, 8, 30, 24},
        {"Luna-Blue", Make<CExtPaintManagerOffice2007_R2_LunaBlue>(), false, 10, 34, 25},
        {"Office 2010", Make<CExtPaintManagerOffice2010_R2_Blue>(), false, 10, 34, 25},
        {"Luna-Blue, high contrast", Make<CExtPaintManagerOffice2007_R2_LunaBlue>(), true, 8, 30, 24},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        g_bHighContrast = row.bHighContrast;
        std::unique_ptr<CExtPaintManager> pPM = row.make();
        EXPECT_EQ(row.n6, pPM->GetScaledMetric6());
        EXPECT_EQ(row.n24, pPM->GetScaledMetric24());
        EXPECT_EQ(row.n19, pPM->GetScaledMetric19());
    }
}

TEST_F(BarMetrics, SpinMargins)
{
    struct Row
    {
        bool bRight, bLeft, bScrollBars, bNativeStyled;
        RECT rcExpected;
    };
    // In the classic margins top and bottom are 3, the side with the spin button is 3, and the
    // opposite side is 0, or 2 with scroll bars. If both sides are asked for, the right one wins:
    // {2, 3, 3, 3}. The styled native margins use 1 in place of 3 and keep the 2.
    const Row rows[] = {
        {false, false, false, false, {0, 3, 0, 3}}, {true, false, false, false, {0, 3, 3, 3}},
        {true, false, true, false, {2, 3, 3, 3}},   {false, true, false, false, {3, 3, 0, 3}},
        {false, true, true, false, {3, 3, 2, 3}},   {true, true, true, false, {2, 3, 3, 3}},
        {false, true, true, true, {1, 1, 2, 1}},    {true, false, false, true, {0, 1, 1, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.bRight << row.bLeft << row.bScrollBars << row.bNativeStyled);
        g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = row.bNativeStyled ? &AppThemed : nullptr;
        // Starts at -1, a value no row expects, so that a margin the theme fails to write is
        // noticed even where 0 is right.
        RECT rc = {-1, -1, -1, -1};
        if (row.bNativeStyled)
            CExtPaintManagerNativeXP().GetSpinNcMargins(rc, row.bRight, row.bLeft, row.bScrollBars);
        else
            CExtPaintManagerOffice2007_R2_LunaBlue().GetSpinNcMargins(rc, row.bRight, row.bLeft, row.bScrollBars);
        EXPECT_EQ(row.rcExpected.left, rc.left);
        EXPECT_EQ(row.rcExpected.top, rc.top);
        EXPECT_EQ(row.rcExpected.right, rc.right);
        EXPECT_EQ(row.rcExpected.bottom, rc.bottom);
    }
    // Without visual styles the native theme keeps the classic margins.
    g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = nullptr;
    // The same flags as the row that gives {1, 1, 2, 1} with visual styles: left side, scroll
    // bars. Here the left margin is 3, and the 2 on the right stays.
    RECT rc = {};
    CExtPaintManagerNativeXP().GetSpinNcMargins(rc, false, true, true);
    EXPECT_EQ(3, rc.left);
    EXPECT_EQ(2, rc.right);
}

// The caption of a floating frame is scaled by the vertical resolution in
// every theme, whatever the scaling switches say; the native theme takes the
// system's frame metrics.
TEST_F(BarMetrics, FloatingFrameMetricsAndCaptionAt120Dpi)
{
    // Vertical scaling is switched off while the resolution is raised, so a caption height that
    // obeyed the switch would come out unscaled and fail.
    g_PaintManager.m_nDpiY = 120;
    g_PaintManager.m_bUiScaleY = false;
    const ThemeFactory themes[] = {Make<CExtPaintManager>(),
                                   Make<CExtPaintManagerXP>(),
                                   Make<CExtPaintManagerOffice2003>(),
                                   Make<CExtPaintManagerStudio2008>(),
                                   Make<CExtPaintManagerOffice2007_R2_LunaBlue>(),
                                   Make<CExtPaintManagerOffice2010_R1>()};
    CWnd frame;
    // The frame is 200 pixels wide and does not start at the screen's origin, so a caption
    // rectangle in screen coordinates would be told from one in window coordinates.
    ASSERT_TRUE(frame.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "mini", WS_POPUP, CRect(100, 50, 300, 150),
                               nullptr, 0));
    for (const ThemeFactory& make : themes)
    {
        std::unique_ptr<CExtPaintManager> pPM = make();
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        int cx = 0, cy = 0, nCaption = 0;
        EXPECT_TRUE(pPM->GetFloatingFrameMetrics(cx, cy, nCaption, &frame, nullptr));
        EXPECT_EQ(3, cx);
        EXPECT_EQ(3, cy);
        EXPECT_EQ(21, nCaption);
        RECT rc = {};
        EXPECT_TRUE(pPM->GetFloatingFrameCaptionRect(rc, &frame, nullptr));
        // Relative to the window's own corner: 3 pixels of border at the left and top, 200 - 3 =
        // 197 at the right, and 3 + 21 = 24 at the bottom.
        EXPECT_EQ(3, rc.left);
        EXPECT_EQ(3, rc.top);
        EXPECT_EQ(197, rc.right);
        EXPECT_EQ(24, rc.bottom);
        NCCALCSIZE_PARAMS params = {};
        // False leaves the calculation of the client area to the caller.
        EXPECT_FALSE(pPM->OnFloatingFrameNcCalcSize(&params, &frame, nullptr));
    }
    CExtPaintManagerNativeXP native;
    int cx = 0, cy = 0, nCaption = 0;
    EXPECT_TRUE(native.GetFloatingFrameMetrics(cx, cy, nCaption, &frame, nullptr));
    // Compared with the live system values, because they differ between machines. The small
    // caption height is still scaled by 120 / 96, as in the other themes.
    EXPECT_EQ(::GetSystemMetrics(SM_CXFRAME), cx);
    EXPECT_EQ(::GetSystemMetrics(SM_CYFRAME), cy);
    EXPECT_EQ(::MulDiv(::GetSystemMetrics(SM_CYSMCAPTION), 120, 96), nCaption);
    RECT rc = {};
    // Without a frame window there is nothing to measure, so the call reports failure.
    EXPECT_FALSE(CExtPaintManager().GetFloatingFrameCaptionRect(rc, nullptr, nullptr));
    frame.DestroyWindow();
}

// Without visual styles the native theme's hooks give way to the callers'
// own painting and measuring, as every other theme's do.
TEST_F(BarMetrics, BarAndStatusHooksAnswerNeutrallyWithoutVisualStyles)
{
    test_support::TestWindow host(200, 50);
    CStatusBar statusBar;
    ASSERT_TRUE(statusBar.Create(CWnd::FromHandle(host)));
    // Released again before the status bar is destroyed. The checks in between are all EXPECTs, so
    // a failing one does not skip the release.
    CDC* pDC = statusBar.GetDC();
    const RECT rc = {0, 0, 50, 20};
    const RECT rcCaption = {0, 0, 100, 18};
    CExtPaintManagerNativeXP native;
    CExtPaintManagerXP xp;
    // The casts give both pointers one type, which the braced list needs in order to deduce its
    // element type.
    for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&native), static_cast<CExtPaintManager*>(&xp)})
    {
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        EXPECT_FALSE(pPM->IsStatusPaneOutlineHidden(&statusBar));
        EXPECT_FALSE(pPM->PaintStatusBarBackground(pDC, rc, &statusBar));
        EXPECT_FALSE(pPM->PaintStatusPaneBackground(pDC, 0, rc, &statusBar));
        EXPECT_FALSE(pPM->PaintStatusPaneText(pDC, 0, rc, 0, nullptr, "x", DT_LEFT, COLORREF(-1), &statusBar));
        EXPECT_FALSE(pPM->PaintStatusPaneSeparator(pDC, 0, rc, 60, &statusBar));
        RECT rcButton = {};
        EXPECT_FALSE(pPM->GetBarNcButtonRect(rcButton, rcCaption, nullptr, nullptr, &statusBar));
        SIZE size = {};
        EXPECT_FALSE(pPM->MeasureContentExpandButton(size, CSize(20, 22), true, 0, nullptr));
        // Starts at 1 on each side, so the hook has to write the zeros itself; leaving the
        // rectangle alone would fail.
        RECT rcPadding = {1, 1, 1, 1};
        pPM->GetBarNcPadding(rcPadding, &statusBar);
        EXPECT_TRUE(rcPadding.left == 0 && rcPadding.top == 0 && rcPadding.right == 0 && rcPadding.bottom == 0);
        // -1 says that the theme has no value of its own. Zero could not say so, because it is a
        // possible width.
        EXPECT_EQ(-1, pPM->GetBarSeparatorWidth(&statusBar));
        EXPECT_EQ(-1, pPM->GetBarSeparatorHeight(&statusBar));
        EXPECT_EQ(-1, pPM->GetBarCaptionExtentHorz(&statusBar));
        EXPECT_EQ(-1, pPM->GetBarCaptionExtentVert(&statusBar));
        EXPECT_EQ(CSize(0, 0), pPM->GetBarButtonExtraSize(nullptr));
        EXPECT_EQ(nullptr, pPM->GetToolBarFont(false, nullptr));
    }
    statusBar.ReleaseDC(pDC);
    statusBar.DestroyWindow();
}

TEST(PageContainerWindowHelpers, TargetRectangleAndValidHandle)
{
    // The window is moved away from the origin below, so a result still in screen coordinates
    // would start at (100, 50) and not at (0, 0).
    test_support::TestWindow wnd(120, 80);
    ::SetWindowPos(wnd, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcWnd = {};
    ::GetWindowRect(wnd, &rcWnd);
    // Mode 0 gives the whole window and mode 1 the client area, both with their top left corner at
    // (0, 0).
    const RECT rcWhole = GetTargetWindowRect(wnd, 0);
    EXPECT_EQ(0, rcWhole.left);
    EXPECT_EQ(0, rcWhole.top);
    EXPECT_EQ(rcWnd.right - rcWnd.left, rcWhole.right);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, rcWhole.bottom);
    const RECT rcClient = GetTargetWindowRect(wnd, 1);
    EXPECT_EQ(0, rcClient.left);
    EXPECT_EQ(120, rcClient.right);
    EXPECT_EQ(80, rcClient.bottom);
    EXPECT_EQ(wnd.hwnd(), GetValidWindowHandle(wnd));

    // Makes a handle that was real and is then destroyed. Such a handle is not null, so a plain
    // null check would let it through; only asking the system about the window finds out.
    HWND hWndGone = ::CreateWindowA(test_support::TestWindow::ClassName(), "gone", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
    ::DestroyWindow(hWndGone);
    EXPECT_EQ(nullptr, GetValidWindowHandle(hWndGone));
    EXPECT_EQ(nullptr, GetValidWindowHandle(nullptr));
    // The rectangle of a window that no longer exists must be empty, not left with arbitrary
    // values.
    const RECT rcGone = GetTargetWindowRect(hWndGone, 1);
    EXPECT_TRUE(::IsRectEmpty(&rcGone));
}

} // namespace

// ---------------------------------------------------------------------------
// The native theme with visual styles on (scripted: Wine has them off)

namespace {

struct DrawnPart
{
    // The class name that was open when the part was drawn, narrowed to char so that it compares
    // with plain literals.
    std::string strClass;
    int nPartId;
    RECT rc;
};

struct StyleScript
{
    std::string strOpenClass;
    std::vector<DrawnPart> drawn;
    // Opens minus closes. Zero at the end of a test means that each opened handle was closed.
    int nOpen = 0;
};
StyleScript g_styles;
// Its address serves as the theme handle: it is not null, and its value is not used.
int g_themeToken;

HTHEME WINAPI StyleOpen(HWND, LPCWSTR pszClassList)
{
    g_styles.strOpenClass.clear();
    // Copies character by character and drops the upper byte, which is enough for the ASCII class
    // names compared here. A null list gives an empty name.
    for (; pszClassList != nullptr && *pszClassList != L'\0'; ++pszClassList)
        g_styles.strOpenClass += static_cast<char>(*pszClassList);
    ++g_styles.nOpen;
    return &g_themeToken;
}

HRESULT WINAPI StyleClose(HTHEME)
{
    --g_styles.nOpen;
    return S_OK;
}

HRESULT WINAPI StyleDrawBackground(HTHEME, HDC, int nPartId, int, const RECT* pRect, const RECT*)
{
    // Filed under the class opened last, since the handle is the same for each class.
    g_styles.drawn.push_back(DrawnPart{g_styles.strOpenClass, nPartId, *pRect});
    return S_OK;
}

HRESULT WINAPI StylePartSize(HTHEME, HDC, int nPartId, int, const RECT*, THEMESIZE, SIZE* pSize)
{
    // Just this one part has a size; any other request fails. Code that measured another class or
    // part would therefore not get the 13 x 13 on which the expected button rectangles are based.
    if (g_styles.strOpenClass != "WINDOW" || nPartId != 19)
        return E_FAIL;
    pSize->cx = 13;
    pSize->cy = 13;
    return S_OK;
}

BOOL WINAPI StyleOn()
{
    return TRUE;
}

DWORD WINAPI StyleAppProperties()
{
    return STAP_ALLOW_CONTROLS | STAP_ALLOW_NONCLIENT;
}

// A caption button of a bar with its rectangle.
class FakeNcButton : public CObject, public CExtBarNcAreaButtonThemeServices
{
public:
    // Keeps a copy of the rectangle. As it belongs to no bar, it tests the placement beside a
    // neighbour and nothing else.
    explicit FakeNcButton(const RECT& rc) : m_rc(rc) {}
    void GetButtonRect(RECT& rc) const override { rc = m_rc; }
    CObject* GetBarOrNull() override { return nullptr; }
    RECT m_rc;
};

// Turns visual styles on for the native theme through recording entry points in the global
// g_PaintManager, and puts the old state back after each test.
class NativeVisualStyles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = g_PaintManager.m_UxTheme.m_entryPoints;
        m_dwSavedComCtl = g_PaintManager.m_UxTheme.m_dwComCtlVersion;
        CExtUxTheme::EntryPoints& ep = g_PaintManager.m_UxTheme.m_entryPoints;
        // Empties the table before filling it, so that nothing reaches the system's theme library
        // through an entry not replaced here.
        ep = CExtUxTheme::EntryPoints();
        ep.pfnOpenThemeData = StyleOpen;
        ep.pfnCloseThemeData = StyleClose;
        ep.pfnDrawThemeBackground = StyleDrawBackground;
        ep.pfnGetThemePartSize = StylePartSize;
        ep.pfnIsThemeActive = StyleOn;
        ep.pfnIsAppThemed = StyleOn;
        ep.pfnGetThemeAppProperties = StyleAppProperties;
        // Visual styles came with version 6 of the common controls, so the version is fixed along
        // with the entry points and the result does not depend on the machine.
        g_PaintManager.m_UxTheme.m_dwComCtlVersion = 6 << 16;
        // Forgets the draws and the open count of the test before.
        g_styles = StyleScript();
    }
    void TearDown() override
    {
        // Runs while the recording functions are still in place, because the cached handle was
        // opened by them and has to be closed by them.
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        g_PaintManager.m_UxTheme.m_entryPoints = m_saved;
        g_PaintManager.m_UxTheme.m_dwComCtlVersion = m_dwSavedComCtl;
    }

    // Constructed with the fixture and so before SetUp() runs; it must pick up the entry points
    // when it paints, not when it is built.
    CExtPaintManagerNativeXP m_native;

private:
    CExtUxTheme::EntryPoints m_saved = {};
    DWORD m_dwSavedComCtl = 0;
};

TEST_F(NativeVisualStyles, StatusBarPartsAndPaneSeparators)
{
    test_support::TestWindow host(300, 60);
    CStatusBar statusBar;
    ASSERT_TRUE(statusBar.Create(CWnd::FromHandle(host)));
    // 0 is MFC's ID_SEPARATOR: it makes a pane without loading a string resource, so three zeros
    // give three panes and need no resources.
    const UINT ids[] = {0, 0, 0};
    ASSERT_TRUE(statusBar.SetIndicators(ids, 3));
    CDC* pDC = statusBar.GetDC();
    const RECT rcBar = {0, 0, 300, 22};
    const RECT rcPane = {10, 2, 60, 20};
    EXPECT_TRUE(m_native.PaintStatusBarBackground(pDC, rcBar, &statusBar));
    EXPECT_TRUE(m_native.PaintStatusPaneBackground(pDC, 0, rcPane, &statusBar));
    // Pane 2 is the last of the three and is drawn as the part with the gripper, unlike pane 0
    // above.
    EXPECT_TRUE(m_native.PaintStatusPaneBackground(pDC, 2, rcPane, &statusBar));
    EXPECT_TRUE(m_native.PaintStatusPaneSeparator(pDC, 0, rcPane, 64, &statusBar));
    statusBar.ReleaseDC(pDC);
    // Four calls returned true but only three parts are drawn: the separator call reports the work
    // as done without painting, which keeps the caller from drawing its own line.
    ASSERT_EQ(3u, g_styles.drawn.size());
    const int parts[] = {0, 1, 2}; // the bar, a pane, the gripper pane
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ("STATUS", g_styles.drawn[i].strClass);
        EXPECT_EQ(parts[i], g_styles.drawn[i].nPartId);
    }
    EXPECT_TRUE(::EqualRect(&rcBar, &g_styles.drawn[0].rc));
    EXPECT_TRUE(::EqualRect(&rcPane, &g_styles.drawn[2].rc));
    // Also shows that the status bar parts do not leave a handle behind in a cache.
    EXPECT_EQ(0, g_styles.nOpen) << "every handle closed";
    statusBar.DestroyWindow();
}

TEST_F(NativeVisualStyles, CaptionButtonsAndContentExpandButtons)
{
    const RECT rcCaption = {0, 0, 100, 18};
    RECT rc = {};
    ASSERT_TRUE(m_native.GetBarNcButtonRect(rc, rcCaption, nullptr, nullptr, nullptr));
    // The button has the part's size, 13 x 13. Its right edge is 2 pixels inside the caption, 100
    // - 2 = 98, so its left is 98 - 13 = 85.
    EXPECT_EQ(CRect(85, 3, 98, 16), CRect(rc));
    // Lies away from the place of the first button, so the next result can only come from the
    // neighbour: its left edge less a gap of 3 gives 60 - 3 = 57, and 57 - 13 = 44.
    FakeNcButton prev(RECT{60, 3, 73, 16});
    ASSERT_TRUE(m_native.GetBarNcButtonRect(rc, rcCaption, nullptr, &prev, nullptr));
    EXPECT_EQ(CRect(44, 3, 57, 16), CRect(rc));

    SIZE size = {};
    ASSERT_TRUE(m_native.MeasureContentExpandButton(size, CSize(20, 22), true, 0, nullptr));
    // The part's 13 pixels plus 2 replace one side of the given size and the other is kept: 15 x
    // 22 with the flag set, 20 x 15 without it.
    EXPECT_EQ(CSize(15, 22), CSize(size));
    ASSERT_TRUE(m_native.MeasureContentExpandButton(size, CSize(20, 22), false, 0, nullptr));
    EXPECT_EQ(CSize(20, 15), CSize(size));
}

} // namespace

} // namespace bar_metrics_test
