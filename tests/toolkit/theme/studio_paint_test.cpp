// The Studio themes' own bodies painted into real DCs and windows and read
// back: Studio 2010's docker background for a table of stand-in parent
// chains, its dock site, tool-bar row band and chevron caps, bar captions,
// grippers and floating frames, caption buttons of Studio 2010 and Studio
// 2005, tab items of Studio 2005 (per strip side), Studio 2008 (without
// visual styles) and Studio 2010 (state records), and Studio 2008's menu-bar
// item.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/tab_services.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"
#include "fake_visual_style.h"
#include "named_stand_ins.h"
#include "test_tab_strip.h"

#include <cstdlib>

namespace studio_paint_test {

namespace {

constexpr COLORREF kGround = RGB(1, 2, 3);

// A 32-bit off-screen surface filled with kGround.
class StudioSurface
{
public:
    StudioSurface(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        void* pBits = nullptr;
        m_hBitmap = CreateSection32(nullptr, cx, -cy, &pBits);
        m_dc.CreateCompatibleDC(nullptr);
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        m_dc.FillSolidRect(0, 0, cx, cy, kGround);
    }
    ~StudioSurface()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    CDC& DC() { return m_dc; }
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        return m_dc.GetPixel(x, y);
    }

private:
    int m_cx, m_cy;
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

bool Close(COLORREF a, COLORREF b, int nTolerance = 3)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// Studio themes set up as on installation, with high contrast injected.
template <class Theme>
class StudioThemeBuilt : public Theme
{
public:
    explicit StudioThemeBuilt(bool bHighContrast = false) : m_bHighContrast(bHighContrast)
    {
        this->RefreshFontsAndSysColors();
        this->SetupThemeColors();
    }
    bool IsHighContrast() override { return m_bHighContrast; }

private:
    bool m_bHighContrast;
};

using Studio2010 = StudioThemeBuilt<CExtPaintManagerStudio2010>;
using Studio2005 = StudioThemeBuilt<CExtPaintManagerStudio2005>;
using Studio2008 = StudioThemeBuilt<CExtPaintManagerStudio2008>;

// ---- stand-ins of the later subsystems' classes ---------------------------

class CExtDockOuterBar : public CWnd
{
    DECLARE_DYNAMIC(CExtDockOuterBar)
};
IMPLEMENT_DYNAMIC(CExtDockOuterBar, CWnd)

// A tool bar as the themes see it: docked or floating, horizontal or not,
// with option bits.
class CExtToolControlBar : public CControlBar, public CExtControlBarThemeServices
{
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    bool IsFloating() const override { return m_bFloating; }
    bool IsDockedVertically() const override { return !m_bFloating && !m_bHorz; }
    bool IsDockedHorizontally() const override { return !m_bFloating && m_bHorz; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return m_dwOptions; }
    bool m_bFloating = false;
    bool m_bHorz = true;
    DWORD m_dwOptions = 0;
};
IMPLEMENT_DYNAMIC(CExtToolControlBar, CControlBar)

class CExtMenuControlBar : public CExtToolControlBar
{
    DECLARE_DYNAMIC(CExtMenuControlBar)
};
IMPLEMENT_DYNAMIC(CExtMenuControlBar, CExtToolControlBar)

class CExtPanelControlBar : public CExtToolControlBar
{
    DECLARE_DYNAMIC(CExtPanelControlBar)
};
IMPLEMENT_DYNAMIC(CExtPanelControlBar, CExtToolControlBar)

// A control bar: a caption needs no window, a gripper reads the window's
// client rectangle.
class CExtControlBar : public CWnd
{
    DECLARE_DYNAMIC(CExtControlBar)
};
IMPLEMENT_DYNAMIC(CExtControlBar, CWnd)

class CExtMiniDockFrameWnd : public CObject
{
    DECLARE_DYNAMIC(CExtMiniDockFrameWnd)
};
IMPLEMENT_DYNAMIC(CExtMiniDockFrameWnd, CObject)

class CExtBarNcAreaButton : public CObject
{
    DECLARE_DYNAMIC(CExtBarNcAreaButton)
};
IMPLEMENT_DYNAMIC(CExtBarNcAreaButton, CObject)

class CExtBarNcAreaButtonMenu : public CExtBarNcAreaButton
{
    DECLARE_DYNAMIC(CExtBarNcAreaButtonMenu)
};
IMPLEMENT_DYNAMIC(CExtBarNcAreaButtonMenu, CExtBarNcAreaButton)

// ---- the docker walk -------------------------------------------------------

// A frame with a chain of children down to a plain window whose docker
// background is painted.
class DockerChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 420, 320)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_window.GetSafeHwnd() != nullptr)
            m_window.DestroyWindow();
        if (m_pBar != nullptr)
        {
            m_pBar->m_pDockBar = nullptr;
            m_pBar->DestroyWindow();
            delete m_pBar;
        }
        if (m_outer.GetSafeHwnd() != nullptr)
            m_outer.DestroyWindow();
        m_pFrame->DestroyWindow();
    }
    // The window to paint: a 40 x 30 child at (2, 2) of the parent.
    void CreateWindowIn(CWnd* pParent)
    {
        ASSERT_TRUE(m_window.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(2, 2, 42, 32),
                                      pParent, 1));
    }
    template <class Bar>
    Bar* CreateBar(bool bDocked, bool bHorz, DWORD dwOptions)
    {
        Bar* pBar = new Bar;
        m_pBar = pBar;
        pBar->m_bHorz = bHorz;
        pBar->m_dwOptions = dwOptions;
        pBar->m_bFloating = !bDocked;
        EXPECT_TRUE(
            pBar->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), m_pFrame, 100));
        pBar->m_pDockBar = static_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
        return pBar;
    }
    // Paints the window's client background: 40 x 30 pixels.
    void Paint(Studio2010& pm, StudioSurface& surface)
    {
        EXPECT_TRUE(pm.PaintDockerBackground(true, &surface.DC(), &m_window));
    }

    CFrameWnd* m_pFrame = nullptr;
    CExtToolControlBar* m_pBar = nullptr;
    CExtDockOuterBar m_outer;
    CWnd m_window;
};

TEST_F(DockerChain, OuterDockBarIsFlat)
{
    Studio2010 pm;
    ASSERT_TRUE(
        m_outer.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 60), m_pFrame, 2));
    CreateWindowIn(&m_outer);
    StudioSurface surface(40, 30);
    Paint(pm, surface);
    for (const CPoint& pt : {CPoint(0, 0), CPoint(20, 15), CPoint(39, 29)})
        EXPECT_EQ(pm.m_clrDockBar, surface.At(pt.x, pt.y));
}

TEST_F(DockerChain, DockedToolBarGetsThePanelAndAMenuBarTheGradient)
{
    struct Row
    {
        bool bMenuBar;
        bool bHorz;
    };
    for (const Row& row : {Row{false, true}, Row{true, true}, Row{true, false}})
    {
        SCOPED_TRACE(testing::Message() << "menu bar " << row.bMenuBar << " horizontal " << row.bHorz);
        Studio2010 pm;
        CExtToolControlBar* pBar = row.bMenuBar ? CreateBar<CExtMenuControlBar>(true, row.bHorz, 0)
                                                : CreateBar<CExtToolControlBar>(true, row.bHorz, 0);
        CreateWindowIn(pBar);
        StudioSurface surface(40, 30);
        Paint(pm, surface);
        // The window sits inside the bar.
        CRect rcWindow, rcBar;
        m_window.GetWindowRect(&rcWindow);
        pBar->GetWindowRect(&rcBar);
        const CPoint ptBar = rcBar.TopLeft() - rcWindow.TopLeft();
        if (!row.bMenuBar)
        {
            // Inside the panel's ring: its fill; the bar's corner shows the
            // dock-bar fill through the transparent outer ring.
            EXPECT_EQ(pm.m_clrPanelFill, surface.At(20, 15));
        }
        else if (row.bHorz)
        {
            // Top to bottom from light to dark.
            const COLORREF clrTop = surface.At(20, 0), clrBottom = surface.At(20, 29);
            EXPECT_GT(GetRValue(clrTop), GetRValue(clrBottom));
            // The bar's top row is the light end.
            EXPECT_LE(ptBar.y, 0);
        }
        else
        {
            // Left to right from light to dark.
            EXPECT_GT(GetRValue(surface.At(0, 15)), GetRValue(surface.At(39, 15)));
        }
        m_window.DestroyWindow();
        pBar->m_pDockBar = nullptr;
        pBar->DestroyWindow();
        delete pBar;
        m_pBar = nullptr;
    }
}

// A tab window as the docker walk sees it.
class StudioTabWindow : public theme_test::CTestTabStripT<CWnd>
{
public:
    StudioTabWindow() { m_bHasSelected = true; }
};

TEST_F(DockerChain, AWindowOnTheMainFrameGetsTheLighterTonesATabWindowTheDots)
{
    Studio2010 pm;
    // The walk stops at the main frame as a window without WS_CHILD: the
    // plain gradient of the whole frame, lighter at the top.
    CreateWindowIn(m_pFrame);
    StudioSurface plain(40, 30);
    Paint(pm, plain);
    const COLORREF clrLight = AdjustColorHLS(pm.m_clrDockBar, 0, 0.3, 0);
    const COLORREF clrDark = AdjustColorHLS(pm.m_clrDockBar, 0, 0.1, 0);
    const COLORREF clr = plain.At(20, 15);
    EXPECT_TRUE(GetRValue(clr) >= GetRValue(clrDark) && GetRValue(clr) <= GetRValue(clrLight)) << std::hex << clr;
    EXPECT_EQ(plain.At(0, 15), plain.At(39, 15));
    m_window.DestroyWindow();

    // A tab window on the frame: the dotted docking area.
    StudioTabWindow tabs;
    ASSERT_TRUE(
        tabs.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(2, 2, 42, 32), m_pFrame, 3));
    StudioSurface dots(40, 30);
    EXPECT_TRUE(pm.PaintDockerBackground(true, &dots.DC(), &tabs));
    int nDark = 0, nLight = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const COLORREF clrAt = dots.At(x, y);
            if (clrAt == pm.m_clrDockerDotDark)
                ++nDark;
            else if (clrAt == pm.m_clrDockerDotLight)
                ++nLight;
            else
            {
                EXPECT_TRUE(Close(clrAt, pm.m_clrDockerTop, 12)) << x << "," << y << " " << std::hex << clrAt;
            }
        }
    EXPECT_EQ(8, nDark);
    EXPECT_GE(nLight, 1);
    tabs.DestroyWindow();
}

// A floating tool bar with option bit 2 takes the bar gradient (its last
// row left to the dock-bar colour); without the bit the walk stops at it
// with no kind and the plain tones of a top-level window.
TEST_F(DockerChain, FloatingToolBarsByOptionBit2)
{
    struct Row
    {
        DWORD dwOptions;
        bool bBarGradient;
    };
    for (const Row& row : {Row{0x2, true}, Row{0x0, false}})
    {
        SCOPED_TRACE(row.dwOptions);
        Studio2010 pm;
        CExtToolControlBar* pBar = CreateBar<CExtToolControlBar>(false, true, row.dwOptions);
        CRect rcClient;
        pBar->GetClientRect(&rcClient);
        ASSERT_TRUE(m_window.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, rcClient, pBar, 1));
        StudioSurface surface(rcClient.Width(), rcClient.Height());
        Paint(pm, surface);
        const COLORREF clrLast = surface.At(20, rcClient.Height() - 1);
        if (row.bBarGradient)
        {
            EXPECT_EQ(pm.m_clrDockBar, clrLast);
            EXPECT_TRUE(Close(pm.m_clrBarGradientLight, surface.At(20, 0), 4));
        }
        else
        {
            EXPECT_NE(pm.m_clrDockBar, clrLast);
            EXPECT_TRUE(Close(AdjustColorHLS(pm.m_clrDockBar, 0, 0.3, 0), surface.At(20, 0), 4));
        }
        m_window.DestroyWindow();
        pBar->m_pDockBar = nullptr;
        pBar->DestroyWindow();
        delete pBar;
        m_pBar = nullptr;
    }
}

// A dialog on a panel bar takes the panel; a dialog elsewhere stops the walk
// with the plain gradient.
TEST_F(DockerChain, ADialogOnAPanelBarGetsThePanel)
{
    Studio2010 pm;
    CExtPanelControlBar* pPanel = CreateBar<CExtPanelControlBar>(true, true, 0);
    CDialog dialog;
    ASSERT_TRUE(
        dialog.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), pPanel, 4));
    CreateWindowIn(&dialog);
    StudioSurface surface(40, 30);
    Paint(pm, surface);
    EXPECT_EQ(pm.m_clrPanelFill, surface.At(20, 15));
    m_window.DestroyWindow();
    dialog.DestroyWindow();
}

TEST(StudioDocker, ATopLevelWindowGetsTwoLighterTones)
{
    Studio2010 pm;
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 60), nullptr, 0));
    StudioSurface surface(40, 60);
    EXPECT_TRUE(pm.PaintDockerBackground(true, &surface.DC(), &wnd));
    EXPECT_TRUE(Close(AdjustColorHLS(pm.m_clrDockBar, 0, 0.3, 0), surface.At(10, 0), 3));
    EXPECT_TRUE(Close(AdjustColorHLS(pm.m_clrDockBar, 0, 0.1, 0), surface.At(10, 59), 3));
    wnd.DestroyWindow();
}

// ---- dock site, rows, chevrons --------------------------------------------

TEST(StudioBars, DockSiteRowBandAndGradientRect)
{
    Studio2010 pm;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
    StudioSurface site(100, 80);
    EXPECT_TRUE(pm.PaintDockSiteBackground(site.DC(), &wnd));
    EXPECT_EQ(pm.m_clrDockerDotDark, site.At(0, 0));
    EXPECT_EQ(pm.m_clrDockerDotLight, site.At(0, 1));
    EXPECT_EQ(pm.m_clrDockerDotDark, site.At(2, 2));
    EXPECT_TRUE(Close(pm.m_clrDockerTop, site.At(1, 0), 3));
    EXPECT_TRUE(Close(pm.m_clrDockerMiddle, site.At(1, 40), 3));
    EXPECT_TRUE(Close(pm.m_clrDockerBottom, site.At(1, 79), 3));
    // The tile repeats every 800 pixels; inside the first one the dots repeat
    // every 4.
    EXPECT_EQ(pm.m_clrDockerDotDark, site.At(96, 76));
    wnd.DestroyWindow();

    StudioSurface row(50, 24);
    pm.PaintToolBarRowBackground(row.DC(), nullptr, 0, CRect(0, 0, 50, 24));
    EXPECT_TRUE(Close(pm.m_clrBarGradientLight, row.At(10, 0), 3));
    EXPECT_TRUE(Close(pm.m_clrBarGradientDark, row.At(10, 23), 3));

    StudioSurface none(20, 20);
    pm.PaintGradientRect(none.DC(), CRect(0, 0, 20, 20), true, nullptr, 0);
    EXPECT_EQ(kGround, none.At(10, 10));

    // The band colour of tab strips is the selected skin's bottom colour.
    EXPECT_EQ(RGB(0xCE, 0xD4, 0xDF), pm.GetTabStripBandColor());
    CExtPaintManagerStudio2010 unset;
    EXPECT_EQ(RGB(255, 255, 255), unset.GetTabStripBandColor());
}

// ---- captions, grippers, frames --------------------------------------------

TEST(StudioCaptions, Studio2010CaptionsStayInTheGripper)
{
    Studio2010 pm;
    CExtControlBar bar;
    struct Row
    {
        bool bActive, bHorzBar;
        COLORREF clrMiddle; // the pixel in the middle of row 6
    };
    const Row rows[] = {
        {true, true, RGB(255, 237, 186)},
        {false, true, RGB(69, 89, 124)},
        {true, false, RGB(255, 237, 186)},
        {false, false, RGB(69, 89, 124)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "active " << row.bActive << " side " << row.bHorzBar);
        StudioSurface surface(100, 40);
        CExtPaintManager::BarCaptionPaintData data(&bar, CRect(10, 10, 90, 26), CRect(12, 10, 88, 26), row.bActive,
                                                   false, row.bHorzBar, true, nullptr, false);
        pm.PaintGripper(surface.DC(), data);
        EXPECT_EQ(row.clrMiddle, surface.At(50, 16));
        // Nothing outside the gripper; the caller's clip region comes back.
        EXPECT_EQ(kGround, surface.At(50, 9));
        EXPECT_EQ(kGround, surface.At(9, 16));
        EXPECT_EQ(kGround, surface.At(90, 16));
        surface.DC().FillSolidRect(0, 0, 5, 5, RGB(9, 9, 9));
        EXPECT_EQ(RGB(9, 9, 9), surface.At(2, 2));
    }
    // A mini frame paints no caption here.
    CExtMiniDockFrameWnd frame;
    StudioSurface surface(100, 40);
    CExtPaintManager::BarCaptionPaintData data(&frame, CRect(10, 10, 90, 26), CRect(12, 10, 88, 26), true, true, false,
                                               false, nullptr, false);
    pm.PaintGripper(surface.DC(), data);
    EXPECT_EQ(kGround, surface.At(50, 16));
}

// The Studio 2010 gripper: a column of dots in 3003 with their 3002 shadow,
// packed against the bottom, no band behind them, nothing outside.
TEST(StudioCaptions, Studio2010GripperDots)
{
    Studio2010 pm;
    CExtControlBar bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP, CRect(0, 0, 200, 26), nullptr, 0));
    StudioSurface surface(200, 26);
    CExtPaintManager::BarCaptionPaintData data(&bar, CRect(0, 0, 8, 26), CRect(0, 0, 0, 0), false, false, true, false,
                                               nullptr, false);
    pm.PaintGripper(surface.DC(), data);
    const COLORREF clrDot = pm.GetColor(3003), clrShadow = pm.GetColor(3002);
    // The column: x 4, from y 5 to 21, four dots 4 pixels apart.
    for (int y : {5, 9, 13, 17})
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(clrDot, surface.At(4, y));
        EXPECT_EQ(clrDot, surface.At(5, y + 1));
        EXPECT_EQ(clrShadow, surface.At(6, y + 2));
        EXPECT_EQ(kGround, surface.At(4, y + 3));
    }
    EXPECT_EQ(kGround, surface.At(4, 3));
    EXPECT_EQ(kGround, surface.At(4, 22));
    EXPECT_EQ(kGround, surface.At(1, 13));
    EXPECT_EQ(kGround, surface.At(20, 13));
    bar.DestroyWindow();
}

TEST(StudioCaptions, Studio2010FloatingFrame)
{
    Studio2010 pm;
    CExtControlBar bar;
    StudioSurface surface(60, 60);
    CExtPaintManager::BarFramePaintData data(&bar, CRect(0, 0, 60, 60), CRect(4, 20, 56, 56), true, true, true, false);
    pm.PaintDockingFrame(surface.DC(), data);
    EXPECT_EQ(RGB(53, 73, 106), surface.At(1, 1));
    EXPECT_EQ(RGB(53, 73, 106), surface.At(30, 10));
    EXPECT_EQ(kGround, surface.At(30, 30));
}

// ---- caption buttons -------------------------------------------------------

TEST(StudioCaptionButtons, Studio2010FramedFills)
{
    Studio2010 pm;
    CExtBarNcAreaButton button;
    struct Row
    {
        bool bHover, bPushed, bEnabled;
        COLORREF clrInside, clrEdge;
    };
    const Row rows[] = {
        {true, false, true, RGB(255, 252, 244), RGB(229, 195, 101)},
        {false, true, true, RGB(255, 232, 166), RGB(229, 195, 101)},
        {true, false, false, kGround, kGround},
        {false, false, true, kGround, kGround},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.bHover << row.bPushed << row.bEnabled);
        StudioSurface surface(40, 40);
        CExtPaintManager::NcButtonPaintData data(&button, CRect(10, 10, 24, 24), 1, row.bHover, row.bPushed,
                                                 row.bEnabled, false, false, false);
        pm.PaintBarNcAreaButton(surface.DC(), data);
        // Docked: the rectangle grows by one and once more at the left and
        // top: (8, 8) to (25, 25).
        EXPECT_EQ(row.clrEdge, surface.At(8, 16));
        EXPECT_EQ(row.clrEdge, surface.At(24, 16));
        EXPECT_EQ(row.clrInside, surface.At(9, 16));
        EXPECT_EQ(kGround, surface.At(7, 16));
    }
}

TEST(StudioCaptionButtons, Studio2005DarkFloatingButtons)
{
    Studio2005 pm;
    CExtBarNcAreaButton button;
    CExtBarNcAreaButtonMenu menuButton;
    // A dark button of a floating bar: the base body fills the face.
    StudioSurface dark(40, 40);
    CExtPaintManager::NcButtonPaintData data(&button, CRect(10, 10, 24, 24), 1, false, false, true, true, true, true);
    pm.PaintBarNcAreaButton(dark.DC(), data);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), dark.At(10, 10));
    // The menu button keeps the XP body: nothing behind a normal button.
    StudioSurface menu(40, 40);
    CExtPaintManager::NcButtonPaintData dataMenu(&menuButton, CRect(10, 10, 24, 24), 1, false, false, true, true, true,
                                                 true);
    pm.PaintBarNcAreaButton(menu.DC(), dataMenu);
    EXPECT_EQ(kGround, menu.At(10, 10));
}

// ---- tab items -------------------------------------------------------------

// A tab strip that is no window (the item painters need none).
class StudioTabStrip : public CObject, public CExtTabWndThemeServices
{
public:
    int GetTabItemCount() override { return 4; }
    int GetTabItemIndex(const void*) override { return -1; }
    bool IsTabItemEnabled(int) override { return m_bEnabled; }
    CExtCmdIcon* GetTabItemCloseButtonIcon(int) override { return nullptr; }
    int GetTabItemCloseButtonState(int) override { return 0; }
    RECT GetTabItemCloseButtonRect(int) override { return {0, 0, 0, 0}; }
    bool GetTabItemFlashColors(int, COLORREF&, COLORREF&) override { return false; }
    DWORD GetTabWndStyle() override { return 0; }
    DWORD GetTabWndStyleEx() override { return 0; }
    DWORD GetTabOrientation() override { return 0; }
    int GetTabHoverIndex() override { return m_nHover; }
    int GetTabPushedIndex() override { return -1; }
    bool HasSelectedTabItem() override { return true; }
    bool IsMdiTabStrip() override { return false; }
    bool IsNotebookTabStrip() override { return false; }
    bool IsTabStripLaidOutInFrame() override { return false; }
    int m_nHover = -1;
    bool m_bEnabled = true;
};

template <class Theme>
void PaintStudioTab(Theme& pm, CDC& dc, StudioTabStrip& strip, const RECT& rcItem, bool bTopLeft, bool bHorz,
                    bool bSelected, bool bGrouped, int nItemIndex)
{
    pm.PaintTabItem(dc, CRect(0, 0, 100, 100), bTopLeft, bHorz, bSelected, false, bGrouped, false, false, rcItem,
                    rcItem.right - rcItem.left, rcItem.bottom - rcItem.top, nullptr, nullptr, nullptr, &strip,
                    nItemIndex, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
}

// Studio 2005 on each strip side: the selected item's outline on its far
// side and its fill reaching the pages (no line there), the separator at
// the far end of an unselected item, none after the last item.
TEST(StudioTabs, Studio2005ShapesPerSide)
{
    Studio2005 pm;
    StudioTabStrip strip;
    const COLORREF kShadow = pm.GetColor(COLOR_BTNSHADOW);
    const COLORREF kFill = RGB(252, 252, 254);
    struct Side
    {
        const char* pszName;
        bool bTopLeft, bHorz;
        CRect rcItem;
        CPoint ptOutline, ptPageEdge, ptInside, ptSeparator;
    };
    const Side sides[] = {
        {"top", true, true, CRect(20, 20, 60, 40), CPoint(20, 30), CPoint(40, 39), CPoint(40, 30), CPoint(60, 30)},
        {"bottom", false, true, CRect(20, 20, 60, 40), CPoint(20, 30), CPoint(40, 20), CPoint(40, 30), CPoint(60, 30)},
        {"left", true, false, CRect(20, 20, 40, 60), CPoint(20, 40), CPoint(39, 40), CPoint(30, 40), CPoint(30, 60)},
        {"right", false, false, CRect(20, 20, 40, 60), CPoint(39, 40), CPoint(20, 40), CPoint(30, 40), CPoint(30, 60)},
    };
    for (const Side& side : sides)
    {
        SCOPED_TRACE(side.pszName);
        StudioSurface selected(100, 100);
        PaintStudioTab(pm, selected.DC(), strip, side.rcItem, side.bTopLeft, side.bHorz, true, false, 1);
        EXPECT_EQ(kShadow, selected.At(side.ptOutline.x, side.ptOutline.y));
        EXPECT_EQ(kFill, selected.At(side.ptPageEdge.x, side.ptPageEdge.y));
        EXPECT_EQ(kFill, selected.At(side.ptInside.x, side.ptInside.y));

        StudioSurface unselected(100, 100);
        PaintStudioTab(pm, unselected.DC(), strip, side.rcItem, side.bTopLeft, side.bHorz, false, false, 1);
        EXPECT_EQ(kShadow, unselected.At(side.ptSeparator.x, side.ptSeparator.y));
        EXPECT_EQ(kGround, unselected.At(side.ptInside.x, side.ptInside.y));
        EXPECT_EQ(kGround, unselected.At(side.ptOutline.x, side.ptOutline.y));

        StudioSurface last(100, 100);
        PaintStudioTab(pm, last.DC(), strip, side.rcItem, side.bTopLeft, side.bHorz, false, false, 3);
        EXPECT_EQ(kGround, last.At(side.ptSeparator.x, side.ptSeparator.y));
    }
    // Any style variant draws the same shape, and nothing throws.
    pm.m_nStyleVariant = 7;
    StudioSurface other(100, 100);
    PaintStudioTab(pm, other.DC(), strip, CRect(20, 20, 60, 40), true, true, true, false, 1);
    EXPECT_EQ(kShadow, other.At(20, 30));
    EXPECT_EQ(kFill, other.At(40, 39));
}

// Studio 2010: record 4 x state + side; the lower band of the selected
// skin is solid, the disabled and normal records draw nothing.
TEST(StudioTabs, Studio2010StateRecords)
{
    Studio2010 pm;
    struct Row
    {
        const char* pszName;
        bool bEnabled, bSelected, bGrouped;
        int nHover;
        COLORREF clrExpected; // at (40, 30), -1: near the record's colour below
        COLORREF clrNear;
    };
    const Row rows[] = {
        {"selected", true, true, false, -1, RGB(0xCE, 0xD4, 0xDF), 0},
        {"disabled and selected", false, true, false, -1, kGround, 0},
        {"normal", true, false, false, -1, kGround, 0},
        {"hovered", true, false, false, 1, COLORREF(-1), RGB(0x4F, 0x5F, 0x74)},
        // Grouped: the record turned to the other side, its top colour near
        // the item's bottom.
        {"grouped", true, false, true, -1, COLORREF(-1), RGB(0x3D, 0x52, 0x77)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        StudioTabStrip strip;
        strip.m_bEnabled = row.bEnabled;
        strip.m_nHover = row.nHover;
        StudioSurface surface(100, 100);
        PaintStudioTab(pm, surface.DC(), strip, CRect(10, 10, 70, 34), true, true, row.bSelected, row.bGrouped, 1);
        const COLORREF clr = surface.At(40, 30);
        if (row.clrExpected != COLORREF(-1))
        {
            EXPECT_EQ(row.clrExpected, clr) << std::hex << clr;
        }
        else
        {
            EXPECT_TRUE(Close(row.clrNear, clr, 12)) << std::hex << clr;
        }
    }
}

// Studio 2008 with visual styles: the "TAB" item part in the state, placed
// by side; without them the outline of the three sides away from the pages.
TEST(StudioTabs, Studio2008VisualStyleAndOutline)
{
    Studio2008 pm;
    StudioTabStrip strip;
    {
        fake_visual_style::Scope scope(true);
        struct Row
        {
            const char* pszName;
            bool bEnabled, bSelected;
            int nHover;
            int nState;
            CRect rcPart;
        };
        const Row rows[] = {
            {"normal", true, false, -1, 1, CRect(20, 22, 60, 42)},
            {"hovered", true, false, 1, 2, CRect(20, 22, 60, 42)},
            {"selected", true, true, -1, 3, CRect(18, 20, 62, 42)},
            {"disabled", false, false, -1, 4, CRect(20, 22, 60, 42)},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.pszName);
            strip.m_bEnabled = row.bEnabled;
            strip.m_nHover = row.nHover;
            fake_visual_style::Scope::Drawn().clear();
            StudioSurface surface(100, 100);
            PaintStudioTab(pm, surface.DC(), strip, CRect(20, 20, 60, 40), true, true, row.bSelected, false, 1);
            ASSERT_EQ(1u, fake_visual_style::Scope::Drawn().size());
            const fake_visual_style::DrawnPart& part = fake_visual_style::Scope::Drawn()[0];
            EXPECT_EQ(L"TAB", part.strClass);
            EXPECT_EQ(1, part.nPart);
            EXPECT_EQ(row.nState, part.nState);
            EXPECT_EQ(row.rcPart, part.rc);
        }
        strip.m_bEnabled = true;
        strip.m_nHover = -1;
        // The other sides draw the part turned to face up in an image of
        // the (changed) item's size: bottom moved up by 1, a selected item
        // 2 wider on both ends and 2 further into the pages.
        struct Side
        {
            const char* pszName;
            bool bTopLeft, bHorz, bSelected;
            CRect rcItem, rcPart;
        };
        const Side sides[] = {
            {"bottom", false, true, false, CRect(20, 20, 60, 40), CRect(0, 0, 40, 20)},
            {"bottom, selected", false, true, true, CRect(20, 20, 60, 40), CRect(0, 0, 44, 22)},
            {"right", false, false, false, CRect(20, 20, 40, 60), CRect(0, 0, 40, 20)},
            {"right, selected", false, false, true, CRect(20, 20, 40, 60), CRect(0, 0, 44, 24)},
            {"left, selected", true, false, true, CRect(20, 20, 40, 60), CRect(0, 0, 44, 24)},
        };
        for (const Side& side : sides)
        {
            SCOPED_TRACE(side.pszName);
            fake_visual_style::Scope::Drawn().clear();
            StudioSurface surface(100, 100);
            PaintStudioTab(pm, surface.DC(), strip, side.rcItem, side.bTopLeft, side.bHorz, side.bSelected, false, 1);
            ASSERT_EQ(1u, fake_visual_style::Scope::Drawn().size());
            EXPECT_EQ(side.bSelected ? 3 : 1, fake_visual_style::Scope::Drawn()[0].nState);
            EXPECT_EQ(side.rcPart, fake_visual_style::Scope::Drawn()[0].rc);
        }
    }
    {
        fake_visual_style::Scope scope(false);
        StudioSurface surface(100, 100);
        PaintStudioTab(pm, surface.DC(), strip, CRect(20, 20, 60, 40), true, true, false, false, 1);
        // Moved down by 2: the left side at x 20 from y 22, the top at y 22.
        const COLORREF kShadow = pm.GetColor(COLOR_BTNSHADOW);
        EXPECT_EQ(kShadow, surface.At(20, 30));
        EXPECT_EQ(kShadow, surface.At(40, 22));
        EXPECT_EQ(kShadow, surface.At(60, 30));
        EXPECT_EQ(kGround, surface.At(40, 21));
        EXPECT_EQ(kGround, surface.At(40, 30));
        // Selected: filled, one pixel lower at the page side.
        StudioSurface selected(100, 100);
        PaintStudioTab(pm, selected.DC(), strip, CRect(20, 20, 60, 40), true, true, true, false, 1);
        EXPECT_EQ(RGB(252, 252, 254), selected.At(40, 30));
        EXPECT_EQ(kShadow, selected.At(40, 20));
    }
}

// ---- Studio 2008 push buttons ------------------------------------------------

// A bar button as the push-button painter sees it.
LEILAO_NAMED_BAR_BUTTON(CExtBarButton)

// A pushed menu-bar item: a white rounded rectangle, inside it one in the
// border colour, inside that the tracked gradient (3043 at the top, 3044 at
// the bottom). A pushed button of another bar keeps the XP frame.
TEST(StudioPushButtons, Studio2008MenuBarItem)
{
    Studio2008 pm;
    CExtMenuControlBar menuBar;
    CExtToolControlBar toolBar;
    CExtBarButton button;
    const COLORREF kBorder = pm.GetColor(2004);
    struct Row
    {
        const char* pszName;
        CObject* pBar;
        COLORREF clrOuter, clrSecond;
    };
    const Row rows[] = {
        {"menu bar", &menuBar, RGB(255, 255, 255), kBorder},
        {"tool bar", &toolBar, kBorder, COLORREF(-1)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        button.m_pBar = row.pBar;
        StudioSurface surface(60, 44);
        CExtPaintManager::PushButtonPaintData data(&button, true, CRect(10, 10, 50, 34), "", nullptr, true, true, true,
                                                   false, true, true, false, false, 0);
        pm.PaintPushButtonPart(surface.DC(), data);
        EXPECT_EQ(row.clrOuter, surface.At(30, 10));
        if (row.clrSecond != COLORREF(-1))
        {
            EXPECT_EQ(row.clrSecond, surface.At(30, 11));
            EXPECT_TRUE(Close(pm.GetColor(3043), surface.At(30, 12), 6));
            EXPECT_TRUE(Close(pm.GetColor(3044), surface.At(30, 31), 6));
        }
    }
    // Not pushed and not hovered: a menu-bar item paints nothing.
    button.m_pBar = &menuBar;
    StudioSurface idle(60, 44);
    CExtPaintManager::PushButtonPaintData data(&button, true, CRect(10, 10, 50, 34), "", nullptr, true, false, false,
                                               false, true, true, false, false, 0);
    pm.PaintPushButtonPart(idle.DC(), data);
    EXPECT_EQ(kGround, idle.At(30, 10));
    EXPECT_EQ(kGround, idle.At(30, 20));
}

// ---- Studio 2010 chevron caps ---------------------------------------------

LEILAO_NAMED_BAR_BUTTON(CExtBarContentExpandButton)

// The end cap of a docked tool bar is the theme's chevron image of the
// state, its glyphs in the chevron glyph colour; nothing outside the button.
TEST(StudioBars, Studio2010ChevronCaps)
{
    Studio2010 pm;
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 26), pFrame, 100));
    bar.m_pDockBar = static_cast<CDockBar*>(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CExtBarContentExpandButton button;
    button.m_pBar = &bar;
    struct Row
    {
        const char* pszName;
        bool bHover, bPushed;
        COLORREF clrLower; // the lower band of the cap
    };
    const Row rows[] = {
        {"normal", false, false, RGB(213, 220, 232)},
        {"hover", true, false, RGB(255, 236, 181)},
        {"pushed", false, true, RGB(255, 232, 166)},
    };
    const RECT rcButton = {180, 0, 200, 26};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        StudioSurface surface(200, 26);
        pm.PaintToolBarChevron(surface.DC(), rcButton, true, false, true, row.bPushed, row.bHover, &button, 0, false);
        EXPECT_EQ(row.clrLower, surface.At(186, 18));
        EXPECT_EQ(kGround, surface.At(178, 13));
        int nGlyph = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 180; x < 200; ++x)
                nGlyph += surface.At(x, y) == RGB(27, 41, 62) ? 1 : 0;
        EXPECT_GT(nGlyph, 6);
    }
    bar.m_pDockBar = nullptr;
    bar.DestroyWindow();
    pFrame->DestroyWindow();
}

// A hovered bar button of Studio 2008 gets its gradient only above 8 bits
// per pixel; on a palette display a solid face.
TEST(StudioPushButtons, Studio2008GradientsOnlyAbovePaletteDepth)
{
    Studio2008 pm;
    // The hover gradient as the themed scheme names it, its two colours made
    // different (the Studio schemes give both ends one colour).
    pm.m_mapColorIds.SetAt(3021, pm.InstallColor(RGB(250, 0, 0)));
    pm.m_mapColorIds.SetAt(3022, pm.InstallColor(RGB(0, 0, 250)));
    pm.m_nClrIdXpItem[0] = 3021;
    pm.m_nClrIdXpItem[1] = 3022;
    CExtToolControlBar toolBar;
    CExtBarButton button;
    button.m_pBar = &toolBar;
    struct Row
    {
        int nBitsPerPixel;
        bool bGradient;
    };
    for (const Row& row : {Row{32, true}, Row{8, false}})
    {
        SCOPED_TRACE(row.nBitsPerPixel);
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        StudioSurface surface(60, 60);
        CExtPaintManager::PushButtonPaintData data(&button, true, CRect(10, 10, 50, 50), "", nullptr, true, true, false,
                                                   false, true, true, false, false, 0);
        pm.PaintPushButtonPart(surface.DC(), data);
        SetThemeScreenBitsPerPixelOverride(0);
        const COLORREF clrTop = surface.At(30, 12), clrBottom = surface.At(30, 47);
        if (row.bGradient)
        {
            EXPECT_NE(clrTop, clrBottom);
        }
        else
        {
            EXPECT_EQ(clrTop, clrBottom);
            EXPECT_EQ(pm.GetColor(1001), clrTop);
        }
    }
}

} // namespace

} // namespace studio_paint_test
