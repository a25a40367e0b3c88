// Scroll-bar painting: where every skin part lands and in which state cell,
// the skin sets, the gripper rule, the zoom slider's round buttons, the
// classic and the visual-style roads, and that nothing leaves the bar.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "synthetic_skins.h"
#include "tests/support/test_window.h"
#include "toolkit/theme/core/theme_services.h"

#include <string>
#include <vector>
#include <vssym32.h>

namespace scroll_bar_paint_test {

namespace {

using namespace button_paint;
using BarData = CExtPaintManager::PAINTSCROLLBARDATA;
using Skin = CExtPaintManager::SCROLLBARSKINDATA;

class CProbeLunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{};

// The bar ends at 210, which leaves 10 pixels before it and 30 behind it where stray painting can
// show.
constexpr int kSurface = 240;
constexpr int kOrigin = 10;

// A bar 200 long and 17 thick at (10, 10): arrows of 17, a thumb from 80 to
// 120 along the bar (less when asked), the page areas between.
BarData MakeBar(bool bHorz, int nThumbLength = 40)
{
    BarData data;
    data.m_bHorzBar = bHorz;
    data.m_bEnabled = true;
    data.m_nHotPart = BarData::PART_NONE;
    // Turns a stretch along the bar into a rectangle; across the bar it covers 17 pixels from the
    // origin. For example, span(80, 120) is {90, 10, 130, 27} on a horizontal bar and {10, 90, 27,
    // 130} on a vertical one.
    auto span = [bHorz](int nFrom, int nTo) {
        return bHorz ? RECT{kOrigin + nFrom, kOrigin, kOrigin + nTo, kOrigin + 17}
                     : RECT{kOrigin, kOrigin + nFrom, kOrigin + 17, kOrigin + nTo};
    };
    data.m_rcClient = span(0, 200);
    data.m_rcArrowFirst = span(0, 17);
    data.m_rcArrowSecond = span(183, 200);
    data.m_rcTrack = span(17, 183);
    data.m_rcThumb = span(80, 80 + nThumbLength);
    data.m_rcPageBefore = span(17, 80);
    // Starts where the thumb ends, so the parts tile the bar whatever the thumb's length: a thumb
    // of 8 covers 80 to 88 and this area 88 to 183.
    data.m_rcPageAfter = span(80 + nThumbLength, 183);
    return data;
}

// Scans the whole surface and stops at the first changed pixel. PtInRect leaves out the right and
// bottom edges, so for a bar ending at 210 a pixel at x = 210 already counts as outside. The
// surface must hold kBackground before the bar is painted.
bool UntouchedOutside(const Surface& surface, const RECT& rc)
{
    for (int y = 0; y < kSurface; ++y)
        for (int x = 0; x < kSurface; ++x)
            if (!::PtInRect(&rc, POINT{x, y}) && surface.At(x, y) != kBackground)
                return false;
    return true;
}

// Reads the colour out of the GDI object itself, so the tests compare with the brush the paint
// manager really holds. lbColor is a plain colour for solid brushes only.
COLORREF BrushColor(CBrush& brush)
{
    LOGBRUSH lb = {};
    ::GetObject(brush.GetSafeHandle(), sizeof(lb), &lb);
    return lb.lbColor;
}

TEST(ScrollBarPaint, SkinPartGeometry)
{
    Skin skin;
    // Four different values, so an inset applied to the wrong side gives a wrong number.
    skin.m_rcPartInset = RECT{1, 2, 3, 4};
    struct Case
    {
        bool bHorz;
        int nPart;
        RECT rcExpected; // relative to the bar's origin
    };
    // Insets apply to the outer end of an arrow and across the bar, not to the end that faces the
    // track. With {1, 2, 3, 4} the first horizontal arrow 0 to 17 becomes 1 to 17, the second 183
    // to 200 becomes 183 to 197, and both run from 2 to 13 across. The thumb is inset across only,
    // while the track and the page areas keep their full rectangles. Glyphs share the rectangle of
    // their arrow, and the gripper that of the thumb.
    const Case cases[] = {
        {true, Skin::PART_TRACK, {17, 0, 183, 17}},          {true, Skin::PART_PAGE_BEFORE, {17, 0, 80, 17}},
        {true, Skin::PART_PAGE_AFTER, {120, 0, 183, 17}},    {true, Skin::PART_ARROW_FIRST, {1, 2, 17, 13}},
        {true, Skin::PART_GLYPH_FIRST, {1, 2, 17, 13}},      {true, Skin::PART_ARROW_SECOND, {183, 2, 197, 13}},
        {true, Skin::PART_GLYPH_SECOND, {183, 2, 197, 13}},  {true, Skin::PART_THUMB, {80, 2, 120, 13}},
        {true, Skin::PART_GRIPPER, {80, 2, 120, 13}},        {false, Skin::PART_TRACK, {0, 17, 17, 183}},
        {false, Skin::PART_ARROW_FIRST, {1, 2, 14, 17}},     {false, Skin::PART_GLYPH_FIRST, {1, 2, 14, 17}},
        {false, Skin::PART_ARROW_SECOND, {1, 183, 14, 196}}, {false, Skin::PART_GLYPH_SECOND, {1, 183, 14, 196}},
        {false, Skin::PART_THUMB, {1, 80, 14, 120}},         {false, Skin::PART_GRIPPER, {1, 80, 14, 120}},
        {false, Skin::PART_PAGE_AFTER, {0, 120, 17, 183}},
    };
    for (const Case& c : cases)
    {
        const BarData data = MakeBar(c.bHorz);
        CRect rcExpected(c.rcExpected);
        // The table counts from the bar's corner, whereas MakeBar places the bar at (10, 10).
        rcExpected.OffsetRect(kOrigin, kOrigin);
        EXPECT_EQ(rcExpected, CRect(data.GetSkinPartRect(skin, c.nPart)))
            << (c.bHorz ? "horizontal" : "vertical") << " part " << c.nPart;
    }
}

// Every part in the state cell of the bar's state, read back from the
// synthetic skins (each part image of each state its own colour).
TEST(ScrollBarPaint, SkinStateCellOfEveryPart)
{
    CProbeLunaBlue pm;
    Prepare(pm);
    synthetic_skins::Install(pm);
    const int arrParts[] = {Skin::PART_ARROW_FIRST,  Skin::PART_ARROW_SECOND, Skin::PART_THUMB,
                            Skin::PART_PAGE_BEFORE,  Skin::PART_PAGE_AFTER,   Skin::PART_GLYPH_FIRST,
                            Skin::PART_GLYPH_SECOND, Skin::PART_GRIPPER};
    struct Case
    {
        const char* pszName;
        bool bEnabled;
        int nHotPart;
        bool bPressed;
        int arrStates[8]; // in the order of arrParts
    };
    // The states read as follows: 0 for a disabled bar, 1 when nothing is hot, 2 for the other
    // parts while one part is hot, 3 for the hot part and 4 for the pressed one. A glyph follows
    // its arrow and the gripper follows the thumb, so a hot thumb gives 3 at both the third and
    // the last position.
    const Case cases[] = {
        {"normal", true, -1, false, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"thumb hot", true, 3, false, {2, 2, 3, 2, 2, 2, 2, 3}},
        {"thumb pressed", true, 3, true, {2, 2, 4, 2, 2, 2, 2, 4}},
        {"first arrow pressed", true, 1, true, {4, 2, 2, 2, 2, 4, 2, 2}},
        {"second arrow hot", true, 2, false, {2, 3, 2, 2, 2, 2, 3, 2}},
        {"page before pressed", true, 4, true, {2, 2, 2, 4, 2, 2, 2, 2}},
        {"page after hot", true, 5, false, {2, 2, 2, 2, 3, 2, 2, 2}},
        {"disabled (asked hot and pressed)", false, 3, true, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    Surface surface(kSurface, kSurface);
    for (const bool bHorz : {true, false})
    {
        // The first skin set lies in record 4 for horizontal bars and record 5 for vertical ones.
        const int nRecord = bHorz ? 4 : 5;
        Skin& skin = pm.m_arrScrollBarSkin[nRecord];
        for (const Case& c : cases)
        {
            surface.Clear();
            BarData data = MakeBar(bHorz);
            data.m_bEnabled = c.bEnabled;
            data.m_nHotPart = c.nHotPart;
            data.m_bPressed = c.bPressed;
            pm.PaintScrollBar(surface.DC(), data);
            const std::string strCase = std::string(bHorz ? "horizontal, " : "vertical, ") + c.pszName;
            for (int i = 0; i < 8; ++i)
            {
                const int nPart = arrParts[i];
                // The computed state is checked apart from the pixels, so a wrong state can be
                // told from a wrong image being painted.
                EXPECT_EQ(c.arrStates[i], data.GetSkinPartState(nPart)) << strCase << ", part " << nPart;
                // The sample point comes from the same function the geometry test pins down with
                // fixed numbers, so this test is about colours, not positions.
                const CRect rc(data.GetSkinPartRect(skin, nPart));
                // Glyphs and gripper in the middle of their part, the others
                // next to their corner.
                const CPoint pt = nPart >= Skin::PART_GLYPH_FIRST ? rc.CenterPoint() : rc.TopLeft() + CSize(1, 1);
                EXPECT_EQ(synthetic_skins::Describe(synthetic_skins::ScrollBarColor(nRecord, c.arrStates[i], nPart)),
                          synthetic_skins::Describe(surface.At(pt.x, pt.y)))
                    << strCase << ", part " << nPart;
            }
            // The whole-track image shows where the inset arrows leave a
            // gap.
            EXPECT_EQ(synthetic_skins::ScrollBarColor(nRecord, 0, -1), surface.At(kOrigin, kOrigin)) << strCase;
            EXPECT_TRUE(UntouchedOutside(surface, data.m_rcClient)) << strCase;
        }
    }
}

// Tells the skin sets and the gripper apart by colour alone: each synthetic image has its own, so
// one pixel shows which image was painted there last.
TEST(ScrollBarPaint, SecondSkinSetAndGripperRule)
{
    CProbeLunaBlue pm;
    Prepare(pm);
    synthetic_skins::Install(pm);
    Surface surface(kSurface, kSurface);
    BarData data = MakeBar(true);
    // Moves a horizontal bar from record 4 to record 6.
    data.m_bFirstSkinSet = false;
    pm.PaintScrollBar(surface.DC(), data);
    EXPECT_EQ(synthetic_skins::ScrollBarColor(6, 0, -1), surface.At(kOrigin, kOrigin)) << "the second horizontal set";

    // The 4-pixel gripper needs a thumb at least 9 long.
    for (const int nThumb : {8, 9})
    {
        surface.Clear();
        BarData bar = MakeBar(true, nThumb);
        pm.PaintScrollBar(surface.DC(), bar);
        // The gripper has the same rectangle as the thumb, so this one point answers for both:
        // whichever was painted last shows.
        const CPoint pt = CRect(bar.GetSkinPartRect(pm.m_arrScrollBarSkin[4], Skin::PART_GRIPPER)).CenterPoint();
        // At 8 the thumb's own colour must still be visible in the middle, and at 9 the gripper
        // must cover it. State 1 applies because MakeBar leaves no part hot.
        EXPECT_EQ(synthetic_skins::ScrollBarColor(4, 1, nThumb == 9 ? Skin::PART_GRIPPER : Skin::PART_THUMB),
                  surface.At(pt.x, pt.y))
            << "thumb " << nThumb;
    }
}

// The classic road: frame-control arrows and thumb over the light track, the
// pressed page darkest; a disabled bar shows no thumb.
TEST(ScrollBarPaint, ClassicRoad)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    Surface surface(kSurface, kSurface);
    BarData data = MakeBar(true);
    data.m_nHotPart = BarData::PART_PAGE_AFTER;
    data.m_bPressed = true;
    pm.PaintScrollBar(surface.DC(), data);
    // The offsets pick one part each on the middle row: 150 lies in the page area after the thumb
    // (120 to 183), 40 in the one before it (17 to 80) and 100 in the thumb (80 to 120).
    EXPECT_EQ(BrushColor(pm.m_brushDarkestSys), surface.At(kOrigin + 150, kOrigin + 8));
    EXPECT_EQ(BrushColor(pm.m_brushLightSys), surface.At(kOrigin + 40, kOrigin + 8));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), surface.At(kOrigin + 100, kOrigin + 8)) << "the thumb's face";
    EXPECT_TRUE(UntouchedOutside(surface, data.m_rcClient));

    surface.Clear();
    // The hot part and the pressed flag stay set from above, so the checks below also show that a
    // disabled bar ignores both.
    data.m_bEnabled = false;
    pm.PaintScrollBar(surface.DC(), data);
    EXPECT_EQ(BrushColor(pm.m_brushLightSys), surface.At(kOrigin + 100, kOrigin + 8)) << "no thumb";
    EXPECT_EQ(BrushColor(pm.m_brushLightSys), surface.At(kOrigin + 150, kOrigin + 8)) << "no pressed page";
}

// A zoom slider without skin: round buttons, a minus on the first, a plus on
// the second, the thumb plain; the fill follows the state.
class CFakeZoomSlider : public CObject, public CExtScrollBarThemeServices
{
public:
    // The fake has no window behind it. Its lengths of 17 agree with the square buttons that
    // MakeBar lays out.
    int GetScrollBarPlacementCode() override { return 1; }
    int GetScrollBarButtonLength(bool) override { return 17; }
    int GetScrollBarMinThumbLength(bool) override { return 17; }
    bool IsZoomSlider() override { return true; }
    CExtPaintManager* GetScrollBarPaintManager() override { return m_pPM; }
    CExtPaintManager* m_pPM = nullptr;
};

// Paints one slider in several states and identifies the shapes by single pixels, so the offsets
// below depend on the 17 by 17 parts.
TEST(ScrollBarPaint, ZoomSliderButtonsWithoutSkin)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    CFakeZoomSlider slider;
    slider.m_pPM = &pm;
    Surface surface(kSurface, kSurface);
    // A length of 17 makes the thumb a square from 80 to 97, with its middle column at 88.
    BarData data = MakeBar(true, 17);
    data.m_pScrollBar = &slider;
    pm.PaintScrollBar(surface.DC(), data);
    const COLORREF clrGlyph = pm.GetColor(COLOR_BTNTEXT);
    // The buttons' centres: circles of 16 in 17 x 17 parts, centred at +8.
    const CPoint ptFirst(kOrigin + 8, kOrigin + 8), ptSecond(kOrigin + 191, kOrigin + 8);
    EXPECT_EQ(clrGlyph, surface.At(ptFirst.x, ptFirst.y));
    EXPECT_EQ(clrGlyph, surface.At(ptFirst.x - 3, ptFirst.y)) << "minus";
    // Two pixels above the centre only a plus has ink, so this point tells the glyphs apart. Three
    // pixels to the side both have their horizontal stroke.
    EXPECT_NE(clrGlyph, surface.At(ptFirst.x, ptFirst.y - 2)) << "no vertical bar on the minus";
    EXPECT_EQ(clrGlyph, surface.At(ptSecond.x, ptSecond.y - 2)) << "plus";
    EXPECT_EQ(clrGlyph, surface.At(ptSecond.x + 3, ptSecond.y));
    // Rows 2 and 8 are read in the same column, away from buttons and thumb: the first lies above
    // the track line, the second on it.
    EXPECT_EQ(pm.GetColor(1000), surface.At(kOrigin + 40, kOrigin + 2)) << "the slider's background";
    EXPECT_EQ(pm.GetColor(COLOR_BTNSHADOW), surface.At(kOrigin + 40, kOrigin + 8)) << "the track line";
    EXPECT_EQ(pm.GetColor(COLOR_BTNFACE), surface.At(kOrigin + 80 + 8, kOrigin + 4)) << "the thumb's face";
    EXPECT_TRUE(UntouchedOutside(surface, data.m_rcClient));

    struct Case
    {
        int nHotPart;
        bool bPressed;
        CBrush* pBrush;
    };
    // A hot thumb takes the lighter brush and a pressed one the darker brush. Both are read at the
    // point that showed the button face in the normal state.
    const Case cases[] = {{BarData::PART_THUMB, false, &pm.m_brushLighter},
                          {BarData::PART_THUMB, true, &pm.m_brushDarker}};
    for (const Case& c : cases)
    {
        surface.Clear();
        data.m_nHotPart = c.nHotPart;
        data.m_bPressed = c.bPressed;
        pm.PaintScrollBar(surface.DC(), data);
        EXPECT_EQ(BrushColor(*c.pBrush), surface.At(kOrigin + 80 + 8, kOrigin + 4)) << c.bPressed;
    }
    surface.Clear();
    // The last case leaves the thumb hot and pressed, and the disabled glyph colour must appear
    // all the same.
    data.m_bEnabled = false;
    pm.PaintScrollBar(surface.DC(), data);
    EXPECT_EQ(pm.GetColor(1017), surface.At(ptSecond.x, ptSecond.y - 2)) << "the disabled plus";
}

// A zoom slider on a status bar that paints through the theme: the bar's
// background, then the slider's pane, both in the slider's coordinates.
class CTestStatusBar : public CWnd, public CExtStatusBarThemeServices
{
public:
    bool IsThemedPainting() override { return true; }
    // 777 is the control id the test gives the slider window, which ties the slider to pane 2;
    // other ids belong to no pane.
    int CommandToPaneIndex(UINT nCommandId) override { return nCommandId == 777 ? 2 : -1; }
    bool GetPaneRect(int nPane, RECT& rc) override
    {
        // In the status bar's coordinates. The rectangle is filled in for each index, but only
        // pane 2 reports success.
        rc = RECT{200, 4, 350, 26};
        return nPane == 2;
    }
    int GetPaneCount() const override { return 3; }
    int GetPaneDrawKind(int nPane) const override { return nPane == 0 ? 1 : 2; }
    bool IsDisabledPaneTextHidden() const override { return true; }
};

class CTestZoomWindow : public CWnd, public CExtScrollBarThemeServices
{
public:
    int GetScrollBarPlacementCode() override { return 1; }
    int GetScrollBarButtonLength(bool) override { return 17; }
    int GetScrollBarMinThumbLength(bool) override { return 17; }
    bool IsZoomSlider() override { return true; }
    // Names no paint manager of its own; the test calls its recording manager directly.
    CExtPaintManager* GetScrollBarPaintManager() override { return nullptr; }
};

class CStatusRecordingTheme : public CExtPaintManagerXP
{
public:
    // Both overrides keep their arguments and paint nothing, so the test can check the coordinates
    // handed over without reading pixels.
    bool PaintStatusBarBackground(CDC*, const RECT& rc, CObject* pStatusBar, LPARAM) override
    {
        m_rcBar = rc;
        m_pBar = pStatusBar;
        return true;
    }
    bool PaintStatusPaneBackground(CDC*, int nPane, const RECT& rc, CObject*, LPARAM) override
    {
        m_nPane = nPane;
        m_rcPane = rc;
        return true;
    }
    CRect m_rcBar, m_rcPane;
    CObject* m_pBar = nullptr;
    // Starts at a value that is no pane index, so a pane call that never comes fails the check for
    // 2.
    int m_nPane = -1;
};

// Builds real nested windows because the expected rectangles follow from where the slider sits
// inside the status bar.
TEST(ScrollBarPaint, ZoomSliderOnAThemedStatusBar)
{
    test_support::TestWindow host(400, 100);
    CTestStatusBar statusBar;
    // The window is created through the plain API and attached, and at the end it is detached
    // again and destroyed by hand, after its child.
    statusBar.Attach(::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 50, 400, 30, host, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr));
    CTestZoomWindow slider;
    // For a child window the menu argument carries the control id, here the 777 that
    // CTestStatusBar maps to pane 2. The position (220, 6) is relative to the status bar and is
    // the shift expected below.
    slider.Attach(::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 220, 6, 120, 17, statusBar.GetSafeHwnd(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(777)), ::GetModuleHandleA(nullptr),
                                    nullptr));
    CStatusRecordingTheme pm;
    Prepare(pm);
    BarData data;
    data.m_bHorzBar = true;
    data.m_bEnabled = true;
    data.m_nHotPart = BarData::PART_NONE;
    data.m_pScrollBar = &slider;
    // These rectangles are in the slider's own client coordinates and start at 0, unlike those
    // from MakeBar.
    data.m_rcClient = RECT{0, 0, 120, 17};
    data.m_rcArrowFirst = RECT{0, 0, 17, 17};
    data.m_rcArrowSecond = RECT{103, 0, 120, 17};
    data.m_rcTrack = RECT{17, 0, 103, 17};
    data.m_rcThumb = RECT{52, 0, 69, 17};
    Surface surface(kSurface, kSurface);
    pm.PaintScrollBar(surface.DC(), data);
    EXPECT_EQ(&statusBar, pm.m_pBar);
    // The status bar's client area of 400 by 30, moved by the slider's position: 0 - 220 = -220
    // and 0 - 6 = -6, then 400 - 220 = 180 and 30 - 6 = 24.
    EXPECT_EQ(CRect(-220, -6, 180, 24), pm.m_rcBar);
    EXPECT_EQ(2, pm.m_nPane);
    // The pane {200, 4, 350, 26} under the same shift of (220, 6). It begins left of and above the
    // slider, hence the negative corner.
    EXPECT_EQ(CRect(-20, -2, 130, 20), pm.m_rcPane);
    ::DestroyWindow(slider.Detach());
    ::DestroyWindow(statusBar.Detach());
}

// A skinned zoom slider: its placement's skin, every image at its own size
// in the middle of its part; above 96 DPI at seven eighths of its scaled
// size.
TEST(ScrollBarPaint, SkinnedZoomSlider)
{
    CProbeLunaBlue pm;
    Prepare(pm);
    synthetic_skins::Install(pm);
    CFakeZoomSlider slider; // placement 1: the skin of record 3
    slider.m_pPM = &pm;
    Surface surface(kSurface, kSurface);
    BarData data = MakeBar(true, 17);
    data.m_pScrollBar = &slider;
    // Makes the second arrow state 3 and the rest of the bar state 2, which the colours below rely
    // on.
    data.m_nHotPart = BarData::PART_ARROW_SECOND;
    pm.PaintScrollBar(surface.DC(), data);
    // 15 x 15 images centred in 17 x 17 parts.
    const COLORREF clrSecond = synthetic_skins::ScrollBarColor(3, 3, Skin::PART_ARROW_SECOND);
    // A 15-pixel image in a 17-pixel part leaves one pixel on each side, so the arrow that starts
    // at 183 shows its image from 184 to 199.
    EXPECT_EQ(CRect(kOrigin + 184, kOrigin + 1, kOrigin + 199, kOrigin + 16), surface.Bounds(clrSecond));
    EXPECT_EQ(CRect(kOrigin + 1, kOrigin + 1, kOrigin + 16, kOrigin + 16),
              surface.Bounds(synthetic_skins::ScrollBarColor(3, 2, Skin::PART_ARROW_FIRST)));
    // The corner pixel of the second arrow's part lies outside the centred image, so the track
    // image shows through.
    EXPECT_EQ(synthetic_skins::ScrollBarColor(3, 0, -1), surface.At(kOrigin + 183, kOrigin))
        << "the track image around it";
    EXPECT_TRUE(UntouchedOutside(surface, data.m_rcClient));

    const int nSavedDpiX = g_PaintManager.m_nDpiX, nSavedDpiY = g_PaintManager.m_nDpiY;
    // The scale comes from the shared manager even though pm does the painting, so this is where
    // it has to be changed.
    g_PaintManager.m_nDpiX = g_PaintManager.m_nDpiY = 120;
    surface.Clear();
    pm.PaintScrollBar(surface.DC(), data);
    // 15 scaled to 19 (120 DPI), seven eighths of that: 17, the whole part.
    EXPECT_EQ(CRect(data.m_rcArrowSecond), surface.Bounds(clrSecond));
    // The shared manager outlives this test, and later tests would paint at 120 DPI without this.
    // The checks above are EXPECT, which lets a failed one still reach these lines.
    g_PaintManager.m_nDpiX = nSavedDpiX;
    g_PaintManager.m_nDpiY = nSavedDpiY;
}

// The visual-style road, scripted: the parts and states drawn.
struct ThemedCall
{
    int nPart;
    int nState;
    RECT rc;
};
// Entry points are plain functions without a context argument, so the log has to be reachable from
// file scope. Each case clears it before painting.
std::vector<ThemedCall> g_themedCalls;

// Any handle that is not null will do, since the fakes that receive it ignore its value.
HTHEME WINAPI FakeOpen(HWND, LPCWSTR)
{
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x5C));
}
HRESULT WINAPI FakeClose(HTHEME)
{
    return S_OK;
}
// Copies the rectangle, because the pointer belongs to the caller and need not outlive the call.
HRESULT WINAPI FakeDraw(HTHEME, HDC, int nPart, int nState, const RECT* pRect, const RECT*)
{
    g_themedCalls.push_back(ThemedCall{nPart, nState, *pRect});
    return S_OK;
}
// Stands in for both the theme-active and the app-themed query.
BOOL WINAPI FakeOn()
{
    return TRUE;
}
DWORD WINAPI FakeProperties()
{
    return STAP_ALLOW_CONTROLS;
}

// Replaces the theme functions of the shared manager and compares the sequence of draw calls, so
// the order of the expected entries matters as much as their values. The fakes paint nothing; the
// surface only supplies a device context.
TEST(ScrollBarPaint, VisualStyleParts)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    const CExtUxTheme::EntryPoints saved = ux.m_entryPoints;
    const DWORD dwSavedComCtl = ux.m_dwComCtlVersion;
    const bool bSavedVista = g_PaintManager.m_bOsVistaPlus;
    // Comes before the swap, so that a handle opened by the system's functions is also closed by
    // them.
    ux.CloseCachedTheme();
    ux.m_entryPoints = CExtUxTheme::EntryPoints();
    ux.m_entryPoints.pfnOpenThemeData = FakeOpen;
    ux.m_entryPoints.pfnCloseThemeData = FakeClose;
    ux.m_entryPoints.pfnDrawThemeBackground = FakeDraw;
    ux.m_entryPoints.pfnIsThemeActive = FakeOn;
    ux.m_entryPoints.pfnIsAppThemed = FakeOn;
    ux.m_entryPoints.pfnGetThemeAppProperties = FakeProperties;
    // The major version sits in the high word, so this is common controls 6.0.
    ux.m_dwComCtlVersion = 6 << 16;

    CExtPaintManagerXP pm;
    Prepare(pm);
    Surface surface(kSurface, kSurface);
    struct Case
    {
        bool bVista;
        bool bHorz;
        bool bEnabled;
        int nHotPart;
        bool bPressed;
        // In drawing order: both arrows, the lower and the upper track, then thumb and gripper.
        std::vector<std::pair<int, int>> calls; // part, state
    };
    // The first two cases differ only in the Vista flag: with it the arrow that is not hot gets
    // its hover state, without it the normal one. Tracks and thumb have no such state and stay at
    // 1. A pressed part gets 3, and since hot part 4 is the page area before the thumb, it shows
    // on the upper track. The disabled case ignores its hot part and pressed flag, uses the
    // disabled states throughout and ends after four calls, without thumb or gripper.
    const Case cases[] = {
        {true,
         false,
         true,
         1,
         false,
         {{SBP_ARROWBTN, ABS_UPHOT},
          {SBP_ARROWBTN, ABS_DOWNHOVER},
          {SBP_LOWERTRACKVERT, 1},
          {SBP_UPPERTRACKVERT, 1},
          {SBP_THUMBBTNVERT, 1},
          {SBP_GRIPPERVERT, 0}}},
        {false,
         false,
         true,
         1,
         false,
         {{SBP_ARROWBTN, ABS_UPHOT},
          {SBP_ARROWBTN, ABS_DOWNNORMAL},
          {SBP_LOWERTRACKVERT, 1},
          {SBP_UPPERTRACKVERT, 1},
          {SBP_THUMBBTNVERT, 1},
          {SBP_GRIPPERVERT, 0}}},
        {true,
         true,
         true,
         3,
         true,
         {{SBP_ARROWBTN, ABS_LEFTHOVER},
          {SBP_ARROWBTN, ABS_RIGHTHOVER},
          {SBP_LOWERTRACKHORZ, 1},
          {SBP_UPPERTRACKHORZ, 1},
          {SBP_THUMBBTNHORZ, 3},
          {SBP_GRIPPERHORZ, 0}}},
        {true,
         true,
         true,
         4,
         true,
         {{SBP_ARROWBTN, ABS_LEFTHOVER},
          {SBP_ARROWBTN, ABS_RIGHTHOVER},
          {SBP_LOWERTRACKHORZ, 1},
          {SBP_UPPERTRACKHORZ, 3},
          {SBP_THUMBBTNHORZ, 1},
          {SBP_GRIPPERHORZ, 0}}},
        {true,
         true,
         false,
         2,
         true,
         {{SBP_ARROWBTN, ABS_LEFTDISABLED},
          {SBP_ARROWBTN, ABS_RIGHTDISABLED},
          {SBP_LOWERTRACKHORZ, 4},
          {SBP_UPPERTRACKHORZ, 4}}},
    };
    for (const Case& c : cases)
    {
        g_themedCalls.clear();
        // Set on the shared manager for each case; the value saved at the top is written back at
        // the end.
        g_PaintManager.m_bOsVistaPlus = c.bVista;
        BarData data = MakeBar(c.bHorz);
        data.m_bEnabled = c.bEnabled;
        data.m_nHotPart = c.nHotPart;
        data.m_bPressed = c.bPressed;
        pm.PaintScrollBar(surface.DC(), data);
        // The loop below indexes both lists by the expected length, so the sizes must agree before
        // it runs.
        ASSERT_EQ(c.calls.size(), g_themedCalls.size());
        for (size_t i = 0; i < c.calls.size(); ++i)
        {
            EXPECT_EQ(c.calls[i].first, g_themedCalls[i].nPart) << i;
            EXPECT_EQ(c.calls[i].second, g_themedCalls[i].nState) << i;
        }
        // The first call is the first arrow in each case, and its rectangle must arrive unchanged.
        EXPECT_TRUE(::EqualRect(&data.m_rcArrowFirst, &g_themedCalls[0].rc));
    }
    // Checked while the fakes are still installed: a fake handle left open would otherwise meet
    // the system's functions once they are back.
    EXPECT_FALSE(ux.IsThemeOpen()) << "the handle is closed after painting";

    ux.m_entryPoints = saved;
    ux.m_dwComCtlVersion = dwSavedComCtl;
    g_PaintManager.m_bOsVistaPlus = bSavedVista;
}

} // namespace

} // namespace scroll_bar_paint_test
