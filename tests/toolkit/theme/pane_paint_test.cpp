// Panes: grip dots, group-header chevrons, empty headers, the base item
// states, the Office 2007 gradients and Office 2010 skin cells by item state,
// the palette-display fallbacks by injected depth, the Office 2010 splitter
// against the base one; and one table that paints every painter of panes,
// grids and page containers in every theme form at small sizes and finds
// nothing outside the rectangle.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "grid_page_fakes.h"

#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

namespace pane_paint_test {

namespace {

using namespace button_paint;
using namespace grid_page_fakes;

// Gradients are sampled one pixel inside the frame, where the colour has already moved a little
// from its end value. Each channel may differ by 8: 100 against 108 passes, 100 against 109 fails.
bool NearPaneColor(COLORREF a, COLORREF b)
{
    // The byte values are promoted to int before the subtraction, so a negative difference is
    // handled by abs and does not wrap.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// Pins the depth the themes read while alive.
class ScreenDepth
{
public:
    // The override is shared by the themes, not held by one object, so it acts on managers created
    // before the guard as well.
    explicit ScreenDepth(int nBitsPerPixel) { SetThemeScreenBitsPerPixelOverride(nBitsPerPixel); }
    // The destructor sets 0 and does not bring back an earlier value. Guards must therefore follow
    // one another and not nest, which is why tests that need two depths close a block around the
    // first.
    ~ScreenDepth() { SetThemeScreenBitsPerPixelOverride(0); }
    // The destructor of a copy would clear the override while the first guard is still in use.
    ScreenDepth(const ScreenDepth&) = delete;
    ScreenDepth& operator=(const ScreenDepth&) = delete;
};

// Office 2010 pane-item skins of one flat colour per state: border skins
// RGB(50 + 10 i, 0, 0), the others RGB(0, 50 + 10 i, 0).
COLORREF PaneSkinColor(bool bBorder, int nState)
{
    // The channel tells the skin family and the value tells the state: state 3 is RGB(80, 0, 0)
    // with a border and RGB(0, 80, 0) without.
    return bBorder ? RGB(50 + 10 * nState, 0, 0) : RGB(0, 50 + 10 * nState, 0);
}

// Both callers run this after Prepare, so the skins go into a theme that is already set up.
void InstallPaneSkins(CExtPaintManagerOffice2007_Impl& pm)
{
    for (int i = 0; i < 5; ++i)
    {
        // A flat colour stays the same however the bitmap is stretched, so one sample in the
        // middle of an item identifies the skin that was used.
        pm.m_arrBmpPaneItem2010[i].CreateFilled(PaneSkinColor(true, i), CSize(32, 32));
        pm.m_arrBmpPaneItemAlt2010[i].CreateFilled(PaneSkinColor(false, i), CSize(30, 30));
        ::SetRect(&pm.m_arrRcPaneItemPadding2010[i], 0, 2, 0, 2);
        ::SetRect(&pm.m_arrRcPaneItemAltPadding2010[i], 0, 0, 0, 0);
    }
}

TEST(PanePaint, GripDotsStartAndStayInside)
{
    // Prepare is not called here, because both colours are passed in.
    CExtPaintManager pm;
    Surface surface(80, 40);
    FillGround(surface, 80, 40);
    const COLORREF clrDot = RGB(10, 20, 30), clrShadow = RGB(200, 210, 220);
    // The dots stand 4 pixels apart, so nine of them take 36 pixels. The last one starts at 22 + 8
    // * 4 = 54 and ends at 56, which is the right side of the expected bounds.
    pm.PaintGripDots(surface.DC(), CRect(10, 10, 70, 20), clrDot, clrShadow, 0, 9);
    // 9 dots in 60 pixels: (60 - 36) / 2 = 12 pixels in; rows (10 - 3) / 2 + 1
    // = 4 down.
    EXPECT_EQ(CRect(22, 14, 56, 16), surface.Bounds(clrDot));
    EXPECT_EQ(clrDot, surface.At(22, 14));
    // The first dot covers (22,14)-(24,16) and its shadow (23,15)-(25,17), so (24,16) is the
    // shadow's far corner, clear of the dot.
    EXPECT_EQ(clrShadow, surface.At(24, 16));
    EXPECT_EQ(kGround, surface.At(21, 14));
    // Nine dots of 4 pixels make 36, half of which is 18. The full count shows that the dots lie
    // over their shadows and lose no pixel to them.
    EXPECT_EQ(18, surface.Count(CRect(0, 0, 80, 40), clrDot) / 2);
    // A rectangle narrower than the dots: clipped to it.
    FillGround(surface, 80, 40);
    // Nine dots need 36 pixels and the rectangle has 10, so centring gives (10 - 36) / 2 = -13, a
    // start left of the rectangle. Only clipping keeps the row inside.
    pm.PaintGripDots(surface.DC(), CRect(30, 10, 40, 20), clrDot, clrShadow, 3, 9);
    CRect rcAll = surface.Bounds(clrDot);
    // Dots and shadows are merged because either could be the one that crosses the edge.
    rcAll.UnionRect(&rcAll, surface.Bounds(clrShadow));
    EXPECT_FALSE(rcAll.IsRectEmpty());
    EXPECT_TRUE(CRect(30, 10, 40, 20).PtInRect(rcAll.TopLeft()));
    EXPECT_LE(rcAll.right, 40);
    EXPECT_LE(rcAll.bottom, 20);
}

TEST(PanePaint, GroupHeaderChevronSixPixelsFromTheRight)
{
    CExtPaintManager base;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    // The list holds pointers, so the virtual painters of the real themes run and no object is
    // sliced.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &office2003, &luna})
    {
        Prepare(*pPm);
        const std::string name = pPm->GetRuntimeClass()->m_lpszClassName;
        const COLORREF clrGlyph = pPm->GetColor(COLOR_3DDKSHADOW);
        Surface expanded(120, 40), collapsed(120, 40);
        FillGround(expanded, 120, 40);
        FillGround(collapsed, 120, 40);
        // The two calls differ in one flag, expanded or collapsed, and the header text is empty,
        // so the chevron is what can differ between the pictures.
        pPm->PaintPaneGroupHeader(expanded.DC(), CRect(10, 10, 110, 30), "", false, false, true, true, false);
        pPm->PaintPaneGroupHeader(collapsed.DC(), CRect(10, 10, 110, 30), "", false, false, true, false, false);
        const CRect rcGlyph = expanded.Bounds(clrGlyph);
        ASSERT_FALSE(rcGlyph.IsRectEmpty()) << name;
        // Centred in the 9-pixel box that ends 6 pixels from the right edge.
        EXPECT_LE(rcGlyph.right, 110 - 6) << name;
        // The box runs from 95 to 104. A glyph 7 pixels wide, centred in it, leaves one pixel free
        // on each side.
        EXPECT_GE(rcGlyph.left, 110 - 6 - 9) << name;
        EXPECT_EQ(7, rcGlyph.Width()) << name;
        EXPECT_NE(expanded.Pixels(), collapsed.Pixels()) << name << ": up and down chevrons differ";
    }
}

TEST(PanePaint, EmptyHeaderPaintsOnlyItsBackground)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &xp, &office2003, &luna})
    {
        Prepare(*pPm);
        // The comparison below takes in the whole surface, including the margin around the header,
        // so both surfaces have to start out alike.
        Surface withEmpty(80, 40), withNull(80, 40);
        // Only the surface with the empty string is recorded; the null one is covered by comparing
        // the pixels.
        TextColorRecorder recorder(withEmpty.Hdc());
        pPm->PaintPaneHeader(withEmpty.DC(), CRect(5, 5, 75, 35), "");
        pPm->PaintPaneHeader(withNull.DC(), CRect(5, 5, 75, 35), nullptr);
        EXPECT_TRUE(recorder.Colors().empty()) << pPm->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(withNull.Pixels(), withEmpty.Pixels()) << pPm->GetRuntimeClass()->m_lpszClassName;
    }
    CExtPaintManager base2;
    Prepare(base2);
    Surface surface(80, 40);
    base2.PaintPaneHeader(surface.DC(), CRect(5, 5, 75, 35), "");
    // The count equals the full 70 x 30 area, so the base header has no border line in another
    // colour.
    EXPECT_EQ(70 * 30, surface.Count(CRect(5, 5, 75, 35), base2.GetColor(COLOR_3DSHADOW)));
}

TEST(PanePaint, BaseSelectedHoveredItemIsSunkenWithWindowText)
{
    CExtPaintManager pm;
    Prepare(pm);
    Surface surface(120, 60);
    FillGround(surface, 120, 60);
    TextColorRecorder recorder(surface.Hdc());
    // The last four flags are border, selected, pressed and hovered; here only pressed is off.
    pm.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 50), "Lance", nullptr, true, true, false, true);
    const COLORREF clrDark = pm.GetColor(COLOR_3DDKSHADOW), clrWindow = pm.GetColor(COLOR_WINDOW);
    // (Rows 12 to 16 and 45 to 48 lie above and below the caption.)
    EXPECT_EQ(kGround, surface.At(10, 14)) << "the border leaves the left column";
    EXPECT_EQ(kGround, surface.At(60, 49)) << "and the bottom row";
    // The samples fit a border of (11,10)-(109,49): one pixel is left free at the left, the right
    // and the bottom, and none at the top.
    EXPECT_EQ(clrDark, surface.At(11, 10));
    EXPECT_EQ(clrDark, surface.At(11, 14)) << "sunken: dark at the left";
    EXPECT_EQ(clrWindow, surface.At(108, 14)) << "window colour at the right";
    EXPECT_EQ(clrWindow, surface.At(60, 48));
    // This point lies inside the border and away from the caption, so it shows the fill of a
    // selected item.
    EXPECT_EQ(pm.GetColor(COLOR_3DSHADOW), surface.At(100, 45));
    // ASSERT is needed because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(clrWindow, recorder.Colors().back());
    // Hovered only: raised.
    FillGround(surface, 120, 60);
    // Text and icon are null, so only the border matters; compared with the selected case, the
    // dark and window colours change sides.
    pm.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 50), nullptr, nullptr, true, false, false, true);
    EXPECT_EQ(clrWindow, surface.At(11, 14));
    EXPECT_EQ(clrDark, surface.At(108, 14));
}

TEST(PanePaint, Office2007GradientSetsByState)
{
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    // This member is separate from the screen depth that the guard below pins. The test sets both
    // to 32, so the outcome does not hang on the display it runs on.
    luna.m_nSchemeBitsPerPixel = 32;
    Prepare(luna);
    ScreenDepth depth(32);
    const struct
    {
        const char* pszName;
        bool bSelected, bPressed, bHover;
        // Points at four colours inside the theme, of which the first is expected at the top of
        // the item and the last at the bottom. The highlight array holds three such sets, at 0, 4
        // and 8. Hover and selected share the first, pressed alone takes the second, and pressed
        // together with either of the others takes the third.
        const COLORREF* pSet;
    } cases[] = {
        {"normal", false, false, false, luna.m_arrClrMenuGradient},
        {"hover", false, false, true, &luna.m_arrClrHighlightGradient[0]},
        {"selected", true, false, false, &luna.m_arrClrHighlightGradient[0]},
        {"pressed", false, true, false, &luna.m_arrClrHighlightGradient[4]},
        {"pressed and hovered", false, true, true, &luna.m_arrClrHighlightGradient[8]},
        {"pressed and selected", true, true, false, &luna.m_arrClrHighlightGradient[8]},
    };
    Surface surface(120, 80);
    for (const auto& c : cases)
    {
        FillGround(surface, 120, 80);
        luna.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 70), nullptr, nullptr, true, c.bSelected, c.bPressed,
                           c.bHover);
        // The left edge at half height belongs to the frame, not to the gradient.
        EXPECT_EQ(luna.GetColor(3027), surface.At(10, 40)) << c.pszName << ": the frame";
        // The item spans rows 10 to 69 with a frame line at each end, so rows 11 and 68 are the
        // first and last of the gradient.
        EXPECT_PRED2(NearPaneColor, c.pSet[0], surface.At(60, 11)) << c.pszName;
        EXPECT_PRED2(NearPaneColor, c.pSet[3], surface.At(60, 68)) << c.pszName;
    }
}

TEST(PanePaint, Office2010SkinCellByState)
{
    CExtPaintManagerOffice2010_R1 office2010;
    Prepare(office2010);
    InstallPaneSkins(office2010);
    ScreenDepth depth(32);
    Surface surface(120, 80);
    const struct
    {
        bool bSelected, bPressed, bHover;
        // Pressed counts only when the item is not selected: selected gives 3, or 4 when hovered,
        // and adding pressed to that still gives 4.
        int nState;
    } cases[] = {
        {false, false, false, 0}, {false, false, true, 1}, {false, true, false, 2},
        {true, false, false, 3},  {true, false, true, 4},  {true, true, true, 4},
    };
    for (bool bBorder : {true, false})
        for (const auto& c : cases)
        {
            // The ground is laid again for each case, so an item that painted nothing could not
            // pass on the previous case's colour.
            FillGround(surface, 120, 80);
            office2010.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 70), nullptr, nullptr, bBorder, c.bSelected,
                                     c.bPressed, c.bHover);
            EXPECT_EQ(PaneSkinColor(bBorder, c.nState), surface.At(60, 40)) << bBorder << " " << c.nState;
            // With a border, the line in colour 3027 covers the skin's edge. Without one, the skin
            // itself reaches the first column.
            EXPECT_EQ(bBorder ? office2010.GetColor(3027) : PaneSkinColor(false, c.nState), surface.At(10, 40))
                << bBorder << " " << c.nState << ": the side line";
        }
    // The splitter: a bottom line and no grip.
    FillGround(surface, 120, 80);
    // The splitter is 10 pixels high, so its last row is 19; the same line colour is expected
    // there and in row 10.
    office2010.PaintPaneSplitter(surface.DC(), CRect(10, 10, 110, 20), true);
    EXPECT_EQ(office2010.GetColor(3027), surface.At(60, 19));
    EXPECT_EQ(office2010.GetColor(3027), surface.At(60, 10));
    Surface withoutGrip(120, 80);
    FillGround(withoutGrip, 120, 80);
    office2010.PaintPaneSplitter(withoutGrip.DC(), CRect(10, 10, 110, 20), false);
    EXPECT_EQ(withoutGrip.Pixels(), surface.Pixels());
    // Office 2007 draws its grip of five dots (each 2 x 2 over a shadow one
    // pixel down and right: 7 pixels), and no bottom line.
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    Prepare(luna);
    FillGround(surface, 120, 80);
    FillGround(withoutGrip, 120, 80);
    luna.PaintPaneSplitter(surface.DC(), CRect(10, 10, 110, 20), true);
    luna.PaintPaneSplitter(withoutGrip.DC(), CRect(10, 10, 110, 20), false);
    const std::vector<DWORD> with = surface.Pixels(), without = withoutGrip.Pixels();
    int nDiffering = 0;
    for (size_t i = 0; i < with.size(); ++i)
        nDiffering += with[i] != without[i] ? 1 : 0;
    // A dot has 4 pixels and covers one of its shadow's 4, so each pair changes 4 + 3 = 7 and five
    // pairs change 35.
    EXPECT_EQ(5 * 7, nDiffering);
    EXPECT_NE(luna.GetColor(3027), surface.At(60, 19));
}

// A theme form that answers every colour index with one colour of its own,
// the same in every theme, so that two themes' bodies compare pixel for pixel.
template <class Theme>
class CIndexColors : public CProbe<Theme>
{
public:
    // The low byte of the index goes to red and the next one to green, so indices below 65536
    // never share a colour: 1000 becomes RGB(232, 3, 77) and 3027 becomes RGB(211, 11, 77). High
    // contrast does not enter into it, so a test can switch that flag and change only which
    // painting body runs.
    COLORREF GetColor(int nColor, CObject* = nullptr, LPARAM = 0) override
    {
        return RGB(nColor & 0xFF, (nColor >> 8) & 0xFF, 77);
    }
};

// The Office 2010 splitter against the base one, both with the same colours:
// outside high contrast a gradient between two lines and no grip, where the
// base draws its lines, left column and nine dots; in high contrast the base
// body, dots and all; on palette displays the base body without dots.
TEST(PanePaint, Office2010SplitterAgainstTheBase)
{
    CIndexColors<CExtPaintManager> base;
    CIndexColors<CExtPaintManagerOffice2010_R2_Blue> office2010;
    Prepare(base);
    Prepare(office2010);
    const CRect rc(10, 10, 110, 50);
    Surface surface(120, 60);
    // Returns a picture to compare and also leaves it on the surface, so the Count and At calls
    // further down refer to whichever paint call came last.
    const auto paint = [&](CExtPaintManager& pm, bool bGrip) {
        FillGround(surface, 120, 60);
        pm.PaintPaneSplitter(surface.DC(), rc, bGrip);
        return surface.Pixels();
    };
    // Counts by index, so both pictures must have the same size; here they come from the one
    // surface.
    const auto differing = [](const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    const COLORREF clrLine = office2010.GetColor(3027);
    {
        ScreenDepth depth(32);
        // Nine dots, each 2 x 2 over its shadow one pixel down and right.
        EXPECT_EQ(9 * 7, differing(paint(base, true), paint(base, false)));
        EXPECT_EQ(paint(office2010, false), paint(office2010, true)) << "no grip";
        // The comparison just before ended with the Office 2010 theme, so the base has to be
        // painted again before its rows are counted.
        paint(base, true);
        EXPECT_EQ(100, surface.Count(CRect(10, 10, 110, 11), base.GetColor(COLOR_3DSHADOW)));
        EXPECT_EQ(100, surface.Count(CRect(10, 11, 110, 12), base.GetColor(COLOR_WINDOW)));
        // The left column starts under the two top lines and runs through rows 12 to 49, which is
        // 38 pixels. It owns the bottom left corner, so the bottom line has only 99 pixels,
        // starting at x = 11.
        EXPECT_EQ(38, surface.Count(CRect(10, 12, 11, 50), base.GetColor(COLOR_WINDOW)));
        EXPECT_EQ(99, surface.Count(CRect(11, 49, 110, 50), base.GetColor(1000)));
        paint(office2010, true);
        EXPECT_EQ(100, surface.Count(CRect(10, 10, 110, 11), clrLine)) << "the top line";
        EXPECT_EQ(100, surface.Count(CRect(10, 49, 110, 50), clrLine)) << "the bottom line";
        // Rows 11 to 48 lie between the two lines, where the base would show its left column.
        EXPECT_EQ(0, surface.Count(CRect(10, 11, 11, 49), base.GetColor(COLOR_WINDOW))) << "no left column";
        // Row 11 follows the top line and row 48 precedes the bottom one, so these are the two
        // ends of the gradient.
        EXPECT_PRED2(NearPaneColor, office2010.m_arrClrMenu[0], surface.At(60, 11));
        EXPECT_PRED2(NearPaneColor, office2010.m_arrClrMenu[1], surface.At(60, 48));
        // The flag has to be set on both themes, since the comparison is between their
        // high-contrast bodies.
        office2010.m_bHighContrast = true;
        base.m_bHighContrast = true;
        EXPECT_EQ(paint(base, true), paint(office2010, true)) << "high contrast";
        EXPECT_EQ(paint(base, false), paint(office2010, false)) << "high contrast";
        // Both flags go back to false so that the palette checks below depend on the depth alone.
        office2010.m_bHighContrast = false;
        base.m_bHighContrast = false;
    }
    ScreenDepth depth(8);
    EXPECT_EQ(paint(base, false), paint(office2010, false)) << "palette display";
    // The base is painted without its grip and Office 2010 with one requested, so equal pictures
    // show that the request is ignored at this depth.
    EXPECT_EQ(paint(base, false), paint(office2010, true)) << "palette display: no grip";
}

TEST(PanePaint, PaletteDisplaysByInjectedDepth)
{
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    CExtPaintManagerXP xp;
    // The themes are prepared once, before any depth is pinned, and then used at both depths, so
    // the painters have to look at the depth when they paint.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&office2003, &luna, &xp})
        Prepare(*pPm);
    Surface surface(120, 80);
    {
        ScreenDepth depth(8);
        for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&office2003, &luna, &xp})
        {
            FillGround(surface, 120, 80);
            pPm->PaintPaneItem(surface.DC(), CRect(10, 10, 110, 70), nullptr, nullptr, true, false, false, false);
            // The same colour just inside the top and the bottom means a flat fill; a gradient
            // would differ between these two rows.
            EXPECT_EQ(pPm->GetColor(2001), surface.At(60, 12)) << pPm->GetRuntimeClass()->m_lpszClassName;
            EXPECT_EQ(pPm->GetColor(2001), surface.At(60, 67)) << pPm->GetRuntimeClass()->m_lpszClassName;
        }
        FillGround(surface, 120, 80);
        luna.PaintPaneHeader(surface.DC(), CRect(10, 10, 110, 40), nullptr);
        EXPECT_EQ(luna.GetColor(COLOR_3DSHADOW), surface.At(60, 20));
    }
    // The guard for 8 bits ended with the block above, so its reset cannot undo this one.
    ScreenDepth depth(32);
    FillGround(surface, 120, 80);
    office2003.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 70), nullptr, nullptr, true, false, false, false);
    // The true-colour counterpart of the flat check: the same item now runs from 3035 at the top
    // to 3036 at the bottom.
    EXPECT_PRED2(NearPaneColor, office2003.GetColor(3035), surface.At(60, 11));
    EXPECT_PRED2(NearPaneColor, office2003.GetColor(3036), surface.At(60, 68));
    FillGround(surface, 120, 80);
    xp.PaintPaneItem(surface.DC(), CRect(10, 10, 110, 70), nullptr, nullptr, true, false, false, false);
    // XP has a flat fill at this depth too, but from index 1000 instead of 2001.
    EXPECT_EQ(xp.GetColor(1000), surface.At(60, 12));
    EXPECT_EQ(xp.GetColor(COLOR_3DSHADOW), surface.At(10, 40));
}

// ---- nothing outside the rectangle -------------------------------------------------------

TEST(PaintContainment, EveryPainterInEveryThemeFormAtSmallSizes)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerXP> xp;
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CProbe<CExtPaintManagerOffice2010_R2_Blue> office2010;
    CProbe<CExtPaintManagerStudio2010> studio2010;
    CProbe<CExtPaintManagerNativeXP> native;
    struct Form
    {
        CExtPaintManager* pPm;
        // The flag is reached through a pointer because the loop sees a form only as the base
        // class, while the address is taken from the concrete probe.
        bool* pbHighContrast;
    };
    const Form forms[] = {{&base, &base.m_bHighContrast},
                          {&xp, &xp.m_bHighContrast},
                          {&office2003, &office2003.m_bHighContrast},
                          {&luna, &luna.m_bHighContrast},
                          {&office2010, &office2010.m_bHighContrast},
                          {&studio2010, &studio2010.m_bHighContrast},
                          {&native, &native.m_bHighContrast}};
    for (const Form& form : forms)
        Prepare(*form.pPm);
    // Has to follow the Prepare loop; the skins give the Office 2010 pane items bitmaps to draw in
    // this run.
    InstallPaneSkins(office2010);
    CFakeGrid grid;
    CFakeReportGrid reportGrid;
    CFakeReportColumn column(&reportGrid);
    reportGrid.m_nColumns = 1;
    // The fake grid needs a column and a matching header cell, so that the header painters find a
    // real entry for the column passed to them.
    reportGrid.m_headerCells = {{0, &column}};
    CFakePageContainer container;
    container.m_strCaption = "Pregao eletronico";
    // Bit 0x20 turns on the item border, without which PaintPageItemBorder would draw nothing and
    // prove nothing.
    container.m_dwStyle = 0x20 | 0x1000;
    container.m_pGlyph = g_pGlyphTable[49];
    const COLORREF arrColors[4] = {COLORREF(-1), RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    using Painter = std::function<void(CExtPaintManager&, CDC&, const CRect&)>;
    // Several entries capture the grids, the container and the colours by reference, so these have
    // to be declared before the table and outlive it.
    const std::pair<const char*, Painter> painters[] = {
        {"PaneBackground",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintPaneBackground(dc, rc, nullptr); }},
        {"PaneBorder", [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintPaneBorder(dc, rc); }},
        {"PaneItem",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             // Two calls cover the extremes: a tabbed caption with each state flag set, then a
             // plain item with none and no border.
             pm.PaintPaneItem(dc, rc, "Item\tdois", nullptr, true, true, true, true);
             pm.PaintPaneItem(dc, rc, "Item", nullptr, false, false, false, false);
         }},
        {"PaneHeader", [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintPaneHeader(dc, rc, "Cabecalho"); }},
        {"PaneItemCaption",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintPaneItemCaption(dc, rc, "Legenda longa", true, true, true, true, COLORREF(-1));
         }},
        {"PaneGroupHeader",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintPaneGroupHeader(dc, rc, "Grupo", true, false, true, true, true);
         }},
        {"PaneMenuGlyph", [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintPaneMenuGlyph(dc, rc); }},
        {"PaneSplitter", [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintPaneSplitter(dc, rc, true); }},
        {"GripDots", [](CExtPaintManager& pm, CDC& dc,
                        const CRect& rc) { pm.PaintGripDots(dc, rc, RGB(1, 1, 1), RGB(2, 2, 2), 5, 9); }},
        {"GridSortArrow",
         [&](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintGridSortArrow(dc, rc, false, true, arrColors, nullptr);
             pm.PaintGridSortArrow(dc, rc, true, false, arrColors, nullptr);
         }},
        {"GridCellBackground",
         [&](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             // Three areas by five cell states, each for cell (0,0) and for (-1,-1), make 30 calls
             // on one ground fill; a stray pixel from an early call stays visible unless a later
             // one paints over it.
             for (DWORD dwArea : {0x101u, 0x104u, 0x105u})
                 for (DWORD dwCell : {0x00u, 0x80u, 0x100u, 0x200u, 0x10u})
                 {
                     pm.PaintGridCellBackground(dc, rc, 0, 0, nullptr, nullptr, dwArea, dwCell, &grid);
                     pm.PaintGridCellBackground(dc, rc, -1, -1, nullptr, nullptr, dwArea, dwCell, &grid);
                 }
         }},
        {"HeaderCellBackground",
         [&](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintHeaderCellBackground(dc, rc, &column, 0x01);
             pm.PaintHeaderCellBackground(dc, rc, &reportGrid, 0);
         }},
        {"HeaderSortArrow",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) { pm.PaintHeaderSortArrow(dc, rc, true, nullptr); }},
        {"HeaderAreaBackground",
         [](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintHeaderAreaBackground(dc, rc, "Arraste uma coluna para agrupar", nullptr);
         }},
        {"PageContainer",
         [&](CExtPaintManager& pm, CDC& dc, const CRect& rc) {
             pm.PaintPageContainerBackground(dc, rc, &container);
             // Item, caption and page are the same rectangle, so the halfway frame falls exactly
             // on its edge, where an error of one pixel would show.
             pm.PaintPageItemBorder(dc, container.Item(), rc, rc, rc, &container);
             pm.PaintPageItemCaptionBackground(dc, container.Item(), rc, &container);
             pm.PaintPageItemCaption(dc, container.Item(), rc, &container);
             pm.PaintPageContainerScrollTrack(dc, rc, 5, 10, &container);
             // Position 50 lies beyond range 10, so the painter has to hold it to 10 and cut the
             // thumb at the end of the track.
             pm.PaintPageContainerScrollThumb(dc, rc, 50, 10, &container);
         }},
    };
    // The sizes go from empty, where a single painted pixel is a failure, through ones too small
    // for a frame or a glyph, to narrow and flat shapes that are short in one direction only.
    const CSize sizes[] = {{0, 0}, {1, 1}, {3, 3}, {4, 20}, {8, 5}, {20, 6}, {40, 12}};
    // Pins true colour, so the gradient and skin bodies run even when the machine's display has
    // fewer colours.
    ScreenDepth depth(32);
    Surface surface(100, 60);
    for (const Form& form : forms)
        for (bool bHighContrast : {false, true})
        {
            *form.pbHighContrast = bHighContrast;
            for (const auto& painter : painters)
                for (const CSize& size : sizes)
                {
                    // The largest rectangle ends at (70,32), which leaves at least 20 pixels of
                    // ground on each side to catch an overflow.
                    const CRect rc(CPoint(30, 20), size);
                    FillGround(surface, 100, 60);
                    painter.second(*form.pPm, surface.DC(), rc);
                    int nOutside = 0;
                    // PtInRect leaves out the right and bottom edges, as the painters must, so a
                    // line drawn at x = rc.right counts as outside. For the 0 x 0 size no point is
                    // inside.
                    for (int y = 0; y < 60; ++y)
                        for (int x = 0; x < 100; ++x)
                            if (!rc.PtInRect(CPoint(x, y)) && surface.At(x, y) != kGround)
                                ++nOutside;
                    // EXPECT lets the loops go on, so one run lists each failing combination of
                    // theme, painter and size.
                    EXPECT_EQ(0, nOutside)
                        << form.pPm->GetRuntimeClass()->m_lpszClassName << (bHighContrast ? " (high contrast) " : " ")
                        << painter.first << " " << size.cx << "x" << size.cy;
                }
            *form.pbHighContrast = false;
        }
}

} // namespace

} // namespace pane_paint_test
