// Bar backgrounds, borders and docked-bar areas: border lines and pane
// frames, the dock-marker and auto-hide styles, client areas, the dock
// site's picture and gradient, scroll arrow buttons, shortcut items and the
// chevron; and, for every bar painter in every form, nothing painted outside
// the given rectangle and the DC's clip region left as it was.
#include <gtest/gtest.h>

#include "bar_paint_support.h"
#include "fake_visual_style.h"
#include "named_stand_ins.h"
#include "synthetic_skins.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bar_paint_test {

// Shared switch behind IsHighContrast() of the TagProbe themes. They read it on each call, so one
// assignment flips probes that are already constructed. DisplayPin sets it to false at both ends
// of a test, which lets the row loops change it freely without affecting the next test.
bool g_bHighContrast = false;

namespace {

using button_paint::Surface;
using button_paint::TextColorRecorder;
using Borders = CExtPaintManager::BarBordersPaintData;
using Shortcut = CExtPaintManager::ShortcutListItemPaintData;

// The colour of a cleared surface. A pixel that still has it counts as not painted, so an expected
// colour must differ from it to prove anything.
constexpr COLORREF kBg = button_paint::kBackground;

// Compares channel by channel with an inclusive limit, for gradient pixels whose exact value
// depends on rounding. With a tolerance of 4, a red of 136 accepts 132 to 140, and one channel out
// of range is enough to fail.
bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    // The channels are bytes that are promoted to int before the subtraction, so a negative
    // difference survives until std::abs instead of wrapping.
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// ---------------------------------------------------------------------------
// Borders

TEST(BarPaint, BorderLines)
{
    // Declared before the probes so that 32 bits and normal contrast are in force while they are
    // constructed. Locals are destroyed in reverse order, so the override also outlasts them.
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    // Every painted point below is compared with this one tag: 1000 is 0x3E8, which gives
    // RGB(0xE8, 0x03, 0x99).
    const COLORREF clr = Tag(1000);
    struct Row
    {
        const char* pszCase;
        DWORD dwStyle;
        std::vector<POINT> painted;
        // Points that must keep the background. They fix the thickness of a line, and in the flat
        // row also a gap: the left line ends at row 17 and the bottom line lies on row 19, so (0,
        // 18) stays empty.
        std::vector<POINT> untouched;
    };
    // A 40 x 20 bar at the origin.
    const std::vector<Row> rows = {
        {"top, 3-D: two full rows",
         Borders::BORDER_TOP | Borders::BORDER_3D,
         {{0, 0}, {39, 0}, {0, 1}, {39, 1}},
         {{0, 2}, {20, 10}, {39, 19}}},
        {"left and bottom, flat",
         Borders::BORDER_LEFT | Borders::BORDER_BOTTOM,
         {{0, 0}, {0, 17}, {0, 19}, {39, 19}},
         {{0, 18}, {1, 5}, {39, 18}, {20, 0}}},
        {"right, 3-D: dark inside, light outside",
         Borders::BORDER_RIGHT | Borders::BORDER_3D,
         {{38, 0}, {39, 0}, {38, 19}, {39, 19}},
         {{37, 5}, {0, 5}}},
        {"all four, 3-D",
         Borders::BORDER_LEFT | Borders::BORDER_TOP | Borders::BORDER_RIGHT | Borders::BORDER_BOTTOM |
             Borders::BORDER_3D,
         {{0, 5}, {1, 5}, {38, 5}, {39, 5}, {5, 0}, {5, 1}, {5, 18}, {5, 19}},
         {{2, 5}, {37, 5}, {5, 2}, {5, 17}}},
        {"no side bits", Borders::BORDER_3D, {}, {{0, 0}, {39, 19}}},
    };
    // Larger than the bar, whose exclusive right and bottom edges make column 39 and row 19 its
    // last ones.
    Surface surface(50, 30);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        // Without this the lines of the previous row would still be there and fail the untouched
        // points.
        surface.Clear();
        Borders data(nullptr, Borders::KIND_STATUS_BAR, row.dwStyle, RECT{0, 0, 40, 20});
        base.PaintControlBarBorders(surface.DC(), data);
        for (const POINT& pt : row.painted)
            EXPECT_EQ(clr, surface.At(pt.x, pt.y)) << pt.x << "," << pt.y;
        for (const POINT& pt : row.untouched)
            EXPECT_EQ(kBg, surface.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
}

// A status pane gets only a frame: the two opposite corners are sampled for its colours, and a
// point in the middle must stay background. Different corner colours, as in the base row, mean a
// sunken edge; equal ones a flat frame.
TEST(BarPaint, StatusPaneFrames)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        bool bHighContrast;
        COLORREF clrTopLeft, clrBottomRight;
    };
    const Row rows[] = {
        {"base: sunken", &base, false, Tag(1009), Tag(1006)},
        {"XP: shadow frame", &xp, false, Tag(16), Tag(16)},
        {"Office 2007: its own frame colour", &lunaBlue, false, Tag(3014), Tag(3014)},
        {"Office 2007 in high contrast: the XP frame", &lunaBlue, true, Tag(16), Tag(16)},
    };
    Surface surface(50, 30);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        // Set in every row because the flag is global and would otherwise carry over. The same
        // lunaBlue object is painted in both modes, so the theme has to ask for high contrast at
        // paint time.
        g_bHighContrast = row.bHighContrast;
        surface.Clear();
        Borders data(nullptr, Borders::KIND_STATUS_PANE, 0, RECT{5, 5, 30, 20});
        row.pPM->PaintControlBarBorders(surface.DC(), data);
        EXPECT_EQ(row.clrTopLeft, surface.At(5, 5));
        // The rectangle {5, 5, 30, 20} excludes its right and bottom edges, so its last pixel is
        // (29, 19).
        EXPECT_EQ(row.clrBottomRight, surface.At(29, 19));
        EXPECT_EQ(kBg, surface.At(15, 12));
    }
}

// Checks two style numbers that the themes derive from contrast and colour depth. In the rows with
// high contrast both drop to 0; at 16 bits Studio 2008 changes only its marker, to 1, and keeps
// auto-hide border 1.
TEST(BarPaint, DockMarkerAndAutoHideBorderStyles)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    TagProbe<CExtPaintManagerStudio2005> studio2005;
    TagProbe<CExtPaintManagerStudio2008> studio2008;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    // The Studio 2008 marker depends on the operating system, so the expected value is taken from
    // the same global flag: 4 on Windows 2000 or later at 32 bits, otherwise 1.
    const bool bWin2000 = g_PaintManager.m_bOsWin2000Plus;
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        bool bHighContrast;
        int nBitsPerPixel;
        int nMarkerStyle;
        int nAutoHideBorder;
    };
    const Row rows[] = {
        {"base", &base, false, 32, 0, 0},
        {"XP", &xp, false, 32, 0, 0},
        {"Office 2003", &office2003, false, 32, 0, 0},
        {"Studio 2005", &studio2005, false, 32, 1, 1},
        {"Studio 2005, high contrast", &studio2005, true, 32, 0, 0},
        {"Studio 2008", &studio2008, false, 32, bWin2000 ? 4 : 1, 1},
        {"Studio 2008 at 16 bits", &studio2008, false, 16, 1, 1},
        {"Studio 2008, high contrast", &studio2008, true, 32, 0, 0},
        {"Office 2007", &lunaBlue, false, 32, 1, 1},
        {"Office 2007, high contrast", &lunaBlue, true, 32, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        g_bHighContrast = row.bHighContrast;
        // Replaces the depth set by the pin, for this row only, and must come before the two
        // queries. The pin's destructor removes whichever override was set last.
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        EXPECT_EQ(row.nMarkerStyle, row.pPM->GetDockMarkerStyle());
        EXPECT_EQ(row.nAutoHideBorder, row.pPM->GetAutoHideAreaBorderStyle());
    }
}

// ---------------------------------------------------------------------------
// Areas

TEST(BarPaint, PlainClientAreas)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    // The owner handed to all three painters. With it the Office 2003 tool bar expects one flat
    // colour, while a docked CExtToolControlBar gets the gradient band tested further down.
    button_paint::CPlainOwner plain;
    using Paint = std::function<void(CExtPaintManager&, CDC&, const RECT&)>;
    // The three painters are named locals because the rows keep only pointers to them; a temporary
    // would be gone before the loop runs.
    const Paint barClient = [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
        pm.PaintControlBarClientArea(dc, rc, &plain);
    };
    const Paint toolBarClient = [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
        pm.PaintToolBarClientArea(dc, rc, &plain);
    };
    const Paint dockBarClient = [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
        pm.PaintDockBarClientArea(dc, rc, &plain);
    };
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        const Paint* pPaint;
        COLORREF clr;
    };
    const Row rows[] = {
        {"base bar client", &base, &barClient, Tag(16)},
        {"XP bar client", &xp, &barClient, Tag(1000)},
        {"Office 2003 bar client", &office2003, &barClient, Tag(1000)},
        {"base tool bar", &base, &toolBarClient, Tag(1000)},
        {"Office 2003 tool bar without a window", &office2003, &toolBarClient, Tag(1000)},
        {"base dock bar", &base, &dockBarClient, Tag(1000)},
        {"Office 2003 dock bar without a window", &office2003, &dockBarClient, Tag(1000)},
    };
    Surface surface(50, 30);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        surface.Clear();
        (*row.pPaint)(*row.pPM, surface.DC(), RECT{5, 5, 40, 25});
        // The fill must reach every pixel of the rectangle in a single colour: 35 columns by 20
        // rows, 700 pixels.
        EXPECT_EQ(35 * 20, surface.Count(RECT{5, 5, 40, 25}, row.clr));
        // An inverted rectangle paints nothing.
        surface.Clear();
        (*row.pPaint)(*row.pPM, surface.DC(), RECT{40, 5, 5, 25});
        // Counts the whole surface, all 1500 pixels, so a painter that swapped the reversed edges
        // and filled 5 to 40 anyway would be noticed.
        EXPECT_EQ(50 * 30, surface.Count(RECT{0, 0, 50, 30}, kBg));
    }
}

// The Luna-Blue dock site: the picture at the top left with its last 8
// columns stretched to the right edge, and below it the gradient from the
// top colour through the middle one (at two thirds) to the bottom one.
TEST(BarPaint, DockSitePictureAndGradient)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    // Has to run before the painting: the expected picture colour and the bitmap size checked
    // below both come from the installed skin.
    synthetic_skins::Install(lunaBlue);
    const COLORREF clrPicture = synthetic_skins::CellColor("m_bmpDockSiteBackground", 0);
    // Stops here if the skin has no colour for the cell, since the pixel comparisons below would
    // then test against an invalid colour.
    ASSERT_NE(COLORREF(-1), clrPicture);
    // The sample points rest on this size. The picture is narrower than the 640 pixel site, so
    // columns from 499 on must come from stretching, and its height puts the start of the gradient
    // at row 157.
    ASSERT_EQ(CSize(499, 157), lunaBlue.m_bmpDockSiteBackground.GetSize());

    CWnd site;
    // A popup without border or caption has a client area as large as its window. Its height of
    // 457 leaves 300 rows below the picture, so the middle colour is due 200 rows down, at row
    // 357.
    ASSERT_TRUE(site.CreateEx(0, AfxRegisterWndClass(0), "site", WS_POPUP, CRect(0, 0, 640, 457), nullptr, 0));
    Surface surface(640, 457);
    EXPECT_TRUE(lunaBlue.PaintDockSiteBackground(surface.DC(), &site));
    EXPECT_EQ(clrPicture, surface.At(0, 0));
    // The last column of the last picture row, well beyond the picture's own width, so only the
    // stretched columns can have painted it.
    EXPECT_EQ(clrPicture, surface.At(639, 156));
    // The gradient moves slowly (red falls from 136 to 86 over 200 rows, one level in four rows),
    // so a tolerance of 4 absorbs rounding and still notices a wrong colour stop.
    EXPECT_TRUE(Near(RGB(136, 170, 214), surface.At(10, 157), 4)) << std::hex << surface.At(10, 157);
    EXPECT_TRUE(Near(RGB(86, 125, 176), surface.At(10, 157 + 200), 4)) << std::hex << surface.At(10, 357);
    EXPECT_TRUE(Near(RGB(101, 145, 205), surface.At(600, 456), 4)) << std::hex << surface.At(600, 456);

    // Without a picture, and in high contrast, the face colour.
    lunaBlue.m_bmpDockSiteBackground.Empty();
    for (bool bHighContrast : {false, true})
    {
        g_bHighContrast = bHighContrast;
        surface.Clear();
        EXPECT_TRUE(lunaBlue.PaintDockSiteBackground(surface.DC(), &site));
        // Row 200 lies in what was the gradient area, so this shows that the gradient has gone
        // together with the picture.
        EXPECT_EQ(Tag(15), surface.At(300, 200));
    }
    // Destroyed while the object is still whole; left to the CWnd destructor, MFC would do it late
    // and print a warning in debug builds.
    site.DestroyWindow();
}

// A tool bar as the themes see it, docked in a frame.
class CExtToolControlBar : public CControlBar, public CExtControlBarThemeServices
{
    // Gives the class a runtime name, by which the themes recognise a tool bar, so renaming the
    // class changes what they paint. MFC also needs the CObject side, CControlBar, to stay the
    // first base.
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    // Pure virtual in CControlBar, so the bar could not be instantiated without this empty
    // override.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    // This and the following answers describe one fixed situation: a horizontal, docked,
    // fixed-size bar with a gripper. The band test relies on it for its square left end and
    // rounded right end.
    bool IsFloating() const override { return false; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return true; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
    bool IsBarWithGripper() const override { return true; }
    bool IsDockRowShared() const override { return m_bDockRowShared; }
    // The one answer a test can change. The rebar test switches it between two paintings of the
    // same bar; elsewhere it stays false.
    bool m_bDockRowShared = false;
};
IMPLEMENT_DYNAMIC(CExtToolControlBar, CControlBar)

// The native theme with visual styles: a bar that shares its dock row gets
// the "REBAR" background over its whole dock bar's window, mapped into the
// bar, so that its neighbours continue it; any other bar the face colour.
TEST(BarPaint, NativeRebarBehindASharedDockRow)
{
    // Used without TagProbe, so its colours are the real system ones and the plain case is
    // compared with GetSysColor instead of a tag.
    CExtPaintManagerNativeXP native;
    native.RefreshFontsAndSysColors();
    // Turns the fake visual styles on and records each part drawn while it is in scope. The record
    // is what shows the part's class and rectangle; the pixels alone could not.
    fake_visual_style::Scope styles(true);
    // On the heap because a CFrameWnd deletes itself once its window is destroyed. DestroyWindow
    // at the end therefore frees it, and an additional delete would be a double one.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 26), pFrame, 100));
    CWnd dockBar;
    ASSERT_TRUE(
        dockBar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 30), pFrame, 101));
    bar.SetParent(&dockBar);
    // After SetParent the position counts from the dock bar's client area. The offset of (40, 2)
    // is what the expected rectangle below is worked out from.
    bar.MoveWindow(40, 2, 120, 26);
    bar.m_pDockBar = static_cast<CDockBar*>(&dockBar);

    Surface surface(120, 26);
    const RECT rcBar = {0, 0, 120, 26};
    for (bool bShared : {false, true})
    {
        bar.m_bDockRowShared = bShared;
        // The record is shared by both passes, so it is emptied first; each pass then sees only
        // its own drawing.
        fake_visual_style::Scope::Drawn().clear();
        surface.Clear();
        native.PaintToolBarClientArea(surface.DC(), rcBar, &bar);
        if (!bShared)
        {
            EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
            EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), surface.At(60, 13));
            continue;
        }
        // Fatal on purpose: the next line takes element 0, which does not exist if nothing was
        // drawn.
        ASSERT_EQ(1u, fake_visual_style::Scope::Drawn().size());
        const fake_visual_style::DrawnPart& part = fake_visual_style::Scope::Drawn()[0];
        EXPECT_EQ(std::wstring(L"REBAR"), part.strClass);
        EXPECT_EQ(0, part.nPart);
        EXPECT_EQ(0, part.nState);
        // The dock bar is 380 x 30 and the bar sits at (40, 2) in it, so its edges become 0 - 40,
        // 0 - 2, 380 - 40 and 30 - 2. Using the bar's own rectangle instead would restart the
        // background in every bar.
        EXPECT_EQ(CRect(-40, -2, 340, 28), part.rc) << "the dock bar's window in the bar's client coordinates";
        EXPECT_EQ(fake_visual_style::kPartColor, surface.At(60, 13));
    }
    // Floating bars keep the face colour.
    bar.m_pDockBar = nullptr;
    // From the inside out: the bar is a child of the dock bar by now, and the frame object no
    // longer exists after its own DestroyWindow, so it has to go last.
    bar.DestroyWindow();
    dockBar.DestroyWindow();
    pFrame->DestroyWindow();
}

// The Office 2003 band of a docked horizontal tool bar with a gripper: a
// top-to-bottom gradient, square corners at the gripper end, rounded ones at
// the far end where the docking area shows through, and the edge line two
// pixels above the bottom.
TEST(BarPaint, ToolBarBandOfTheOffice2003Line)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    // Three pure channels, so that gradient start, gradient end and docking area cannot be
    // mistaken for each other. They replace the tags the constructor put under these ids; calling
    // Retag() again would undo them.
    const COLORREF kTop = RGB(255, 0, 0), kBottom = RGB(0, 0, 255), kArea = RGB(0, 255, 0);
    office2003.m_mapColorIds.SetAt(3015, office2003.InstallColor(kTop));
    office2003.m_mapColorIds.SetAt(3017, office2003.InstallColor(kBottom));
    office2003.m_mapColorIds.SetAt(3000, office2003.InstallColor(kArea));
    office2003.m_mapColorIds.SetAt(3001, office2003.InstallColor(kArea));
    // The edge keeps a tag colour, which appears nowhere in the red-to-blue gradient, so the line
    // can be tested for exact equality.
    office2003.m_nClrIdToolBarEdge = 1012;
    // Decided before a window exists, because the skip leaves the test at once and nothing would
    // destroy the frame.
    if (office2003.IsStyleThemed())
        GTEST_SKIP() << "the themed band has other colours";

    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 26), pFrame, 100));
    // The bar registers with its parent frame while it is being created. Checked first, since
    // without a dock site the theme would not see a docked bar.
    ASSERT_EQ(pFrame, theme_bars::GetDockSite(&bar));
    // EnableDocking above created the frame's dock bars; this is the one at the top, matching the
    // horizontal docking the bar reports.
    bar.m_pDockBar = static_cast<CDockBar*>(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    ASSERT_NE(nullptr, bar.m_pDockBar);

    Surface surface(200, 26);
    office2003.PaintToolBarClientArea(surface.DC(), RECT{0, 0, 200, 26}, &bar);
    EXPECT_TRUE(Near(kTop, surface.At(0, 0), 8)) << std::hex << surface.At(0, 0) << " square gripper end";
    EXPECT_TRUE(Near(kTop, surface.At(100, 0), 8)) << std::hex << surface.At(100, 0);
    EXPECT_EQ(kArea, surface.At(199, 0)) << "rounded far end";
    EXPECT_EQ(kArea, surface.At(199, 12)) << "the last column is left to the docking area";
    // In a bar 26 pixels high the edge line is row 24, and row 25 below it shows the docking area
    // again.
    EXPECT_EQ(Tag(1012), surface.At(100, 24)) << "edge line";
    EXPECT_EQ(kArea, surface.At(100, 25));
    // The lowest gradient row, just above the edge line. Red to blue in about 26 rows is some 10
    // levels a row, so the tolerance of 40 allows the gradient to be about four rows short of its
    // end.
    const COLORREF clrLow = surface.At(100, 23);
    EXPECT_TRUE(Near(kBottom, clrLow, 40)) << std::hex << clrLow << " near the bottom colour";

    bar.m_pDockBar = nullptr;
    // The bar goes before the frame, which deletes itself with its window and would leave the bar
    // pointing at a dead dock site.
    bar.DestroyWindow();
    pFrame->DestroyWindow();
}

// The content-expand button of a docked tool bar, as the themes see it.
LEILAO_NAMED_BAR_BUTTON(CExtBarContentExpandButton)

// In the Office 2003 line the chevron of a docked tool bar is the band's
// end cap: its fill and both glyphs drawn twice (shadow, then glyph), all
// inside the button; the chevron only with hidden buttons.
TEST(BarPaint, ChevronEndCapOfTheOffice2003Line)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 26), pFrame, 100));
    bar.m_pDockBar = static_cast<CDockBar*>(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CExtBarContentExpandButton button;
    // Links the button to the docked bar, through which the theme can tell that this chevron
    // closes a band; the glyph test further down passes no button and gets the plain look.
    button.m_pBar = &bar;

    // 14 pixels wide and flush with the right end of the 200 pixel bar, where the end cap belongs.
    const RECT rcButton = {186, 0, 200, 26};
    Surface surface(200, 26);
    office2003.PaintToolBarChevron(surface.DC(), rcButton, true, false, true, false, false, &button, 0, false);
    EXPECT_GT(surface.Count(rcButton, Tag(3013)), 6) << "arrow and chevron";
    EXPECT_GT(surface.Count(rcButton, Tag(3012)), 0) << "their shadows";
    EXPECT_NE(kBg, surface.At(188, 13)) << "the cap is filled";
    // Background on the whole surface less background inside the button leaves what is untouched
    // outside: 5200 - 364 = 4836 pixels. One stray pixel lowers the count.
    EXPECT_EQ(200 * 26 - 14 * 26, surface.Count(RECT{0, 0, 200, 26}, kBg) - surface.Count(rcButton, kBg))
        << "nothing outside the button";
    // Taken before the surface is cleared, as the measure for the second painting, whose fourth
    // argument says that no buttons are hidden.
    const int nBothGlyphs = surface.Count(rcButton, Tag(3013));
    surface.Clear();
    office2003.PaintToolBarChevron(surface.DC(), rcButton, true, true, true, true, false, &button, 0, false);
    EXPECT_LT(surface.Count(rcButton, Tag(3013)), nBothGlyphs) << "no hidden buttons: the arrow only";

    bar.m_pDockBar = nullptr;
    bar.DestroyWindow();
    pFrame->DestroyWindow();
}

// ---------------------------------------------------------------------------
// Small buttons and items

TEST(BarPaint, ClassicScrollArrowButtons)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    struct Row
    {
        const char* pszCase;
        bool bHover, bPushed;
        COLORREF clrOuterTopLeft, clrOuterBottomRight, clrInnerTopLeft;
        int nGlyphShift;
    };
    // The numbers are system colour indexes. Pressing turns the edge round: the light 20 moves
    // from the top left to the bottom right, and the dark 21 takes the top left.
    const Row rows[] = {
        {"normal", false, false, Tag(20), Tag(16), Tag(15), 0},
        {"hover", true, false, Tag(15), Tag(21), Tag(20), 0},
        {"pressed: glyph moved by one pixel", false, true, Tag(21), Tag(20), Tag(16), 1},
    };
    Surface surface(40, 40);
    const RECT rc = {5, 5, 25, 25};
    // Lives outside the loop because the pressed row is measured against an earlier one. Rows
    // without a shift must therefore stay ahead of it in the table.
    CRect rcNormalGlyph;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        surface.Clear();
        base.PaintScrollArrowButton(surface.DC(), false, rc, true, row.bHover, row.bPushed, nullptr);
        EXPECT_EQ(row.clrOuterTopLeft, surface.At(5, 5));
        EXPECT_EQ(row.clrOuterBottomRight, surface.At(24, 24));
        EXPECT_EQ(row.clrInnerTopLeft, surface.At(6, 6));
        // The glyph is found by its colour, as the smallest rectangle holding every pixel of
        // Tag(18), so no glyph position is fixed in the test.
        const CRect rcGlyph = surface.Bounds(Tag(18));
        ASSERT_FALSE(rcGlyph.IsRectEmpty());
        if (row.nGlyphShift == 0)
            rcNormalGlyph = rcGlyph;
        EXPECT_EQ(rcNormalGlyph.left + row.nGlyphShift, rcGlyph.left);
        EXPECT_EQ(rcNormalGlyph.top + row.nGlyphShift, rcGlyph.top);
    }
}

// Themes with push-button scroll arrows paint the push-button face and the
// glyph, and no classic frame.
TEST(BarPaint, PushButtonScrollArrowButtons)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    // The branch under test depends on this flag; without it the theme would draw the classic
    // frame.
    ASSERT_TRUE(office2003.m_bScrollButtonsAsPushButtons);
    const RECT rc = {5, 5, 25, 25};
    Surface face(40, 40);
    // Describes a push button with the same rectangle and state, painted on a surface of its own
    // as the reference. Its corners are compared with the arrow button's, which keeps the glyph
    // out of the comparison.
    CExtPaintManager::PushButtonPaintData data(nullptr, true, rc, "", nullptr, false, true, false, false, true, true,
                                               false, false, 1);
    office2003.PaintPushButtonPart(face.DC(), data);
    Surface surface(40, 40);
    office2003.PaintScrollArrowButton(surface.DC(), true, rc, false, true, false, nullptr);
    EXPECT_EQ(face.At(5, 5), surface.At(5, 5));
    EXPECT_EQ(face.At(24, 24), surface.At(24, 24));
    EXPECT_GT(surface.Count(rc, Tag(18)), 0);
}

// Each row paints one item and checks three things: the face behind the icon, the frame around it,
// and the text colour. Background in the first two columns means that the state draws no box at
// all.
TEST(BarPaint, ShortcutItems)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        bool bHover, bPressed, bInfo;
        COLORREF clrFace, clrFrameTopLeft, clrText;
    };
    const Row rows[] = {
        {"base, hover", &base, true, false, false, Tag(16), Tag(15), Tag(20)},
        {"base, pressed", &base, false, true, false, Tag(16), Tag(21), Tag(20)},
        {"base, normal", &base, false, false, false, kBg, kBg, Tag(20)},
        {"XP, hover", &xp, true, false, false, Tag(1001), Tag(2004), Tag(18)},
        {"XP, pressed", &xp, false, true, false, Tag(2003), Tag(2004), Tag(18)},
        {"XP, info caption", &xp, false, false, true, kBg, kBg, Tag(23)},
    };
    Surface surface(80, 60);
    // Text pixels may be blended, so the colour is taken from the calls on this DC rather than
    // read from the surface. Declared after the surface, it is also destroyed before it.
    TextColorRecorder recorder(surface.Hdc());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        surface.Clear();
        recorder.Reset();
        // A new object for every row, so that no flag of the previous state is left set.
        Shortcut data;
        data.m_rcItem = {0, 0, 80, 60};
        data.m_rcIcon = {10, 10, 26, 26};
        data.m_rcText = {0, 35, 80, 55};
        data.m_rcTextClip = {0, 0, 80, 60};
        data.m_sText = "Lotes";
        data.m_bHover = row.bHover;
        data.m_bPressed = row.bPressed;
        data.m_bInfoCaption = row.bInfo;
        row.pPM->PaintShortcutListItem(surface.DC(), data);
        EXPECT_EQ(row.clrFace, surface.At(17, 17));
        // The icon starts at (10, 10) and its frame lies two pixels outside, hence (8, 8).
        EXPECT_EQ(row.clrFrameTopLeft, surface.At(8, 8));
        // Exactly one text colour is expected for one caption, and the fatal check protects the
        // access to the first element.
        ASSERT_EQ(1u, recorder.Colors().size());
        EXPECT_EQ(row.clrText, recorder.Colors()[0]);
    }
    // The caption box alone; a caption outside the visible band is not drawn.
    surface.Clear();
    recorder.Reset();
    Shortcut box;
    box.m_rcText = {20, 20, 60, 30};
    box.m_bCaptionBoxOnly = true;
    box.m_bInfoCaption = true;
    xp.PaintShortcutListItem(surface.DC(), box);
    // The box is drawn two pixels larger than the text rectangle, which starts at (20, 20), so its
    // corner is at (18, 18).
    EXPECT_EQ(Tag(21), surface.At(18, 18));
    EXPECT_EQ(Tag(24), surface.At(40, 25));
    EXPECT_TRUE(recorder.Colors().empty());
    Shortcut clipped;
    clipped.m_rcItem = {0, 0, 80, 60};
    clipped.m_rcText = {0, 35, 30, 55};
    // The caption covers columns 0 to 29 and the visible band starts at 40. They do not meet, so
    // the text must be left out altogether.
    clipped.m_rcTextClip = {40, 0, 80, 60};
    clipped.m_sText = "Lotes";
    xp.PaintShortcutListItem(surface.DC(), clipped);
    EXPECT_TRUE(recorder.Colors().empty());
}

// A disabled chevron shows only the customize arrow (with its highlight copy
// in the base look); an enabled one with hidden buttons both glyphs.
TEST(BarPaint, ChevronGlyphs)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    Surface surface(40, 40);
    const RECT rc = {5, 5, 19, 35};
    base.PaintToolBarChevron(surface.DC(), rc, true, false, true, false, false, nullptr, 0, true);
    // Both glyphs have this colour, so the bounds enclose the two together: the width is that of
    // the wider chevron, and the height spans most of the 30 pixel button.
    const CRect rcEnabled = surface.Bounds(Tag(1015));
    // The 5 x 3 arrow above the bottom and the 8 x 5 chevron below the top.
    EXPECT_EQ(8, rcEnabled.Width());
    EXPECT_GT(rcEnabled.Height(), 20);
    surface.Clear();
    base.PaintToolBarChevron(surface.DC(), rc, true, false, false, false, false, nullptr, 0, true);
    EXPECT_EQ(0, surface.Count(rc, Tag(1015)));
    const CRect rcArrow = surface.Bounds(Tag(16));
    EXPECT_EQ(CSize(5, 3), rcArrow.Size());
    const CRect rcHighlight = surface.Bounds(Tag(20));
    // The two copies overlap and the arrow can hide part of the highlight, so only the corner that
    // sticks out is compared.
    EXPECT_EQ(CPoint(rcArrow.right + 1, rcArrow.bottom + 1), rcHighlight.BottomRight()) << "the copy at (+1, +1)";
    surface.Clear();
    xp.PaintToolBarChevron(surface.DC(), rc, true, true, true, false, false, nullptr, 0, true);
    EXPECT_EQ(CSize(5, 3), surface.Bounds(Tag(1015)).Size()) << "no hidden buttons: the arrow only";
}

// ---------------------------------------------------------------------------
// Nothing outside the rectangle

TEST(BarPaint, NothingOutsideTheRectangleAndClipKept)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    TagProbe<CExtPaintManagerStudio2005> studio;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    synthetic_skins::Install(lunaBlue);
    // The Luna-Blue theme takes part with its synthetic skin installed, so its picture-based
    // painting is covered as well.
    CExtPaintManager* const themes[] = {&base, &xp, &office2003, &studio, &lunaBlue};

    // 60 x 40 pixels in the middle of a 100 x 80 surface, which leaves a margin of 20 on each side
    // to catch stray painting.
    const RECT rc = {20, 20, 80, 60};
    // A text rectangle reaching out of the caption on every side.
    const RECT rcWideText = {0, 10, 100, 70};
    using Paint = std::function<void(CExtPaintManager&, CDC&)>;
    struct Case
    {
        const char* pszCase;
        Paint paint;
    };
    auto caption = [&](bool bActive, bool bFloating, bool bBarCaption, bool bHorz) {
        // Captures by value because the returned function runs long after this call has ended;
        // references to the four flags would dangle.
        return [=](CExtPaintManager& pm, CDC& dc) {
            CExtPaintManager::BarCaptionPaintData data(nullptr, rc, rcWideText, bActive, bFloating, bHorz, bBarCaption,
                                                       "Lista de Lances com um título bem comprido");
            pm.PaintGripper(dc, data);
        };
    };
    auto frame = [&](bool bFloating, bool bResizable, bool bNoOutline) {
        return [=](CExtPaintManager& pm, CDC& dc) {
            CExtPaintManager::BarFramePaintData data(nullptr, rc, RECT{24, 24, 76, 56}, true, bFloating, bResizable,
                                                     bNoOutline);
            pm.PaintDockingFrame(dc, data);
        };
    };
    auto borders = [&](int nKind) {
        return [=](CExtPaintManager& pm, CDC& dc) {
            Borders data(nullptr, nKind, 0x0F80, rc);
            pm.PaintControlBarBorders(dc, data);
        };
    };
    const std::vector<Case> cases = {
        {"gripper, horizontal bar", caption(false, false, false, true)},
        {"gripper, vertical bar", caption(false, false, false, false)},
        {"active bar caption", caption(true, false, true, false)},
        {"inactive side caption", caption(false, false, true, true)},
        {"floating caption", caption(true, true, false, false)},
        {"floating frame", frame(true, true, true)},
        {"docked tool-bar frame", frame(false, false, false)},
        {"dock-bar borders", borders(Borders::KIND_DOCK_BAR)},
        {"status-bar borders", borders(Borders::KIND_STATUS_BAR)},
        {"status pane", borders(Borders::KIND_STATUS_PANE)},
        {"chevron",
         [&](CExtPaintManager& pm, CDC& dc) {
             pm.PaintToolBarChevron(dc, rc, false, false, true, true, true, nullptr, 0, false);
         }},
        {"tool-bar row", [&](CExtPaintManager& pm, CDC& dc) { pm.PaintToolBarRowBackground(dc, nullptr, 0, rc); }},
        {"tool-bar client", [&](CExtPaintManager& pm, CDC& dc) { pm.PaintToolBarClientArea(dc, rc, nullptr); }},
        {"dock-bar client", [&](CExtPaintManager& pm, CDC& dc) { pm.PaintDockBarClientArea(dc, rc, nullptr); }},
        {"bar client", [&](CExtPaintManager& pm, CDC& dc) { pm.PaintControlBarClientArea(dc, rc, nullptr); }},
        {"scroll arrow",
         [&](CExtPaintManager& pm, CDC& dc) { pm.PaintScrollArrowButton(dc, true, rc, true, true, true, nullptr); }},
        {"shortcut item",
         [&](CExtPaintManager& pm, CDC& dc) {
             Shortcut data;
             data.m_rcItem = rc;
             // The icon starts two pixels left of and above the item, and text and text clip reach
             // past it on every side, so the painter has to cut everything to the item by itself.
             data.m_rcIcon = {18, 18, 40, 40};
             data.m_rcText = rcWideText;
             data.m_rcTextClip = rcWideText;
             data.m_sText = "Lotes em andamento com um nome comprido";
             data.m_bHover = true;
             pm.PaintShortcutListItem(dc, data);
         }},
    };
    Surface surface(100, 80);
    // GetClipRgn needs an existing region to write into. One empty region serves all cases and is
    // deleted after the loops.
    HRGN hProbe = ::CreateRectRgn(0, 0, 0, 0);
    for (CExtPaintManager* pPM : themes)
    {
        // 8 bits is there to drive the themes through their painting for low colour depths; the
        // limits must hold there too.
        for (int nBitsPerPixel : {32, 8})
        {
            SetThemeScreenBitsPerPixelOverride(nBitsPerPixel);
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(pPM->GetRuntimeClass()->m_lpszClassName) + ", " + c.pszCase + ", " +
                             std::to_string(nBitsPerPixel) + " bits");
                surface.Clear();
                // An exception is reported as a failure of this case, and the loops go on to the
                // remaining ones.
                EXPECT_NO_THROW(c.paint(*pPM, surface.DC()));
                const int nOutside = 100 * 80 - (rc.right - rc.left) * (rc.bottom - rc.top);
                // Leaves out the background pixels inside the rectangle, so a painter may fill as
                // much or as little of it as it likes. Outside, all 8000 - 2400 = 5600 pixels must
                // be intact.
                const int nUntouched = surface.Count(RECT{0, 0, 100, 80}, kBg) - surface.Count(rc, kBg);
                EXPECT_EQ(nOutside, nUntouched);
                // Returns 0 if the DC has no clip region, as at the start, and 1 if a painter
                // selected one and did not remove it.
                EXPECT_EQ(0, ::GetClipRgn(surface.Hdc(), hProbe)) << "the clip region is left as it was";
            }
        }
    }
    ::DeleteObject(hProbe);
}

} // namespace

} // namespace bar_paint_test
