// Bar captions, grippers and docking frames: gripper and caption pixels at
// known points in the base, XP, Office 2003 and skinned Office 2007 forms,
// the caption text colours (through the text drawing, no font pixels), the
// Studio style-variant fallback and the frames of floating and docked bars.
#include <gtest/gtest.h>

#include "bar_paint_support.h"
#include "toolkit/base/color_arithmetic.h"

#include <functional>
#include <vssym32.h>
#include <memory>
#include <string>
#include <vector>

namespace bar_caption_paint_test {

namespace {

using namespace bar_paint_test;
using button_paint::Surface;
using button_paint::TextColorRecorder;
using Caption = CExtPaintManager::BarCaptionPaintData;
using Frame = CExtPaintManager::BarFramePaintData;

// A pixel that still has this colour after a paint is read as one the theme left untouched.
constexpr COLORREF kBg = button_paint::kBackground;

// Objects the themes recognise by the names of their run-time classes.
class CExtControlBar : public CWnd
{
    DECLARE_DYNAMIC(CExtControlBar)
};
// The macro turns the bare class name into the run-time class string, without the test namespace,
// so the themes see "CExtControlBar". Renaming this class would change the string and the themes
// would no longer take it for a control bar.
IMPLEMENT_DYNAMIC(CExtControlBar, CWnd)

class FixedBar : public CObject, public CExtControlBarThemeServices
{
public:
    // The answers describe a floating tool bar of fixed size. The class declares no run-time class
    // of its own, so GetRuntimeClass() reports that of CObject and a theme can learn about the bar
    // only through this services interface.
    bool IsFloating() const override { return true; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return false; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
};

// A floating frame as the themes see it: known by its class name and asked through
// FindFloatingBar() for the bar inside. The macros below supply the name, so the class must keep
// it.
class CExtMiniDockFrameWnd : public CObject, public CExtMiniDockFrameThemeServices
{
    DECLARE_DYNAMIC(CExtMiniDockFrameWnd)
public:
    CObject* FindFloatingBar() override { return m_pBar; }
    // Not owned. The test points it at a bar on its own stack, declared before the frame so that
    // it outlives it; null means a frame without a bar.
    CObject* m_pBar = nullptr;
};
IMPLEMENT_DYNAMIC(CExtMiniDockFrameWnd, CObject)

struct PixelAt
{
    // Surface coordinates, which the tests share with the painted rectangles because each of those
    // starts at (0, 0).
    int x, y;
    COLORREF clr;
};

// Uses EXPECT, not ASSERT, so one run reports each wrong pixel of a row. An empty list checks
// nothing, which the rows that are only about text colour rely on.
void ExpectPixels(const Surface& surface, const std::vector<PixelAt>& pixels)
{
    for (const PixelAt& p : pixels)
        EXPECT_EQ(p.clr, surface.At(p.x, p.y)) << "at " << p.x << "," << p.y;
}

// Builds the record of a plain gripper. After the text rectangle come the flags active, floating,
// horizontal bar and bar caption; the last one being false, together with the missing text, is
// what sets a gripper apart from the captions painted through the same PaintGripper().
Caption Gripper(CObject* pOwner, const RECT& rc, bool bHorzBar)
{
    return Caption(pOwner, rc, RECT{0, 0, 0, 0}, false, false, bHorzBar, false);
}

// A bar window at the screen's origin with no border: its client area is
// its window area.
class BarWindow
{
public:
    // The window is created without WS_VISIBLE and so stays hidden. A failed creation shows only
    // as a null handle, which the first gripper test asserts against.
    BarWindow(int cx, int cy)
    {
        m_bar.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "bar", WS_POPUP, CRect(0, 0, cx, cy), nullptr, 0);
    }
    // Destroys the window while m_bar is still a whole object. CWnd's own destructor would do it
    // too late for the handlers of a derived class and with a trace warning.
    ~BarWindow() { m_bar.DestroyWindow(); }
    // The pointer is borrowed and is good only as long as this BarWindow lives.
    CExtControlBar* Bar() { return &m_bar; }

private:
    CExtControlBar m_bar;
};

// ---------------------------------------------------------------------------

TEST(BarCaptionPaint, GripperPixelsOfEachForm)
{
    DisplayPin pin;
    // Expected colours are written as Tag(id), so a failing pixel tells which colour id the theme
    // used instead of giving just some shade.
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    BarWindow window(100, 30);
    // The Office rows pass this bar as owner, so the test stops here if there is no window rather
    // than failing later on odd pixels.
    ASSERT_NE(nullptr, window.Bar()->GetSafeHwnd());
    CObject* pBar = window.Bar();

    // The Office 2003 dots of a 12 x 30 gripper of a horizontal bar: the
    // column x 6..7 from y 4 to 24 holds five dots, the first at y 4.
    const std::vector<PixelAt> dots = {{6, 4, Tag(3003)},  {7, 5, Tag(3003)}, {8, 6, Tag(3002)}, {6, 20, Tag(3003)},
                                       {8, 22, Tag(3002)}, {6, 3, kBg},       {6, 24, kBg},      {5, 4, kBg}};
    // One paint call and what it must leave on the surface. The rectangle is 12 x 30 for a
    // horizontal bar and 30 x 12 for a vertical one, so the gripper runs across the bar's length
    // in both.
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        CObject* pOwner;
        RECT rc;
        bool bHorzBar;
        std::vector<PixelAt> pixels;
    };
    // Traced for the base row of a horizontal bar: the first raised bar covers x 4..6 and the
    // second 7..9, so the light edges are at 4 and 7, the dark ones at 6 and 9, and x 3 and 10
    // stay background. In XP the lines sit on the odd rows 27, 25 and so on up to 3, which makes
    // row 26 face colour. The Office dots are 4 pixels apart, so the fifth starts at 4 + 4 * 4 =
    // 20.
    const std::vector<Row> rows = {
        // Two raised bars, 3 pixels wide, from x + 4 (down the left edge) or
        // y + 4 (across the top).
        {"base, horizontal bar",
         &base,
         nullptr,
         {0, 0, 12, 30},
         true,
         {{4, 10, Tag(1006)},
          {6, 10, Tag(1009)},
          {7, 10, Tag(1006)},
          {9, 10, Tag(1009)},
          {5, 1, Tag(1006)},
          {5, 10, kBg},
          {3, 10, kBg},
          {10, 10, kBg},
          {5, 0, kBg}}},
        {"base, vertical bar",
         &base,
         nullptr,
         {0, 0, 30, 12},
         false,
         {{10, 4, Tag(1006)}, {10, 6, Tag(1009)}, {10, 7, Tag(1006)}, {10, 9, Tag(1009)}, {10, 3, kBg}, {10, 10, kBg}}},
        // One-pixel lines 3 pixels long, every second row, packed against the
        // bottom (right) end, over the face colour.
        {"XP, horizontal bar",
         &xp,
         nullptr,
         {0, 0, 12, 30},
         true,
         {{5, 27, Tag(2013)},
          {7, 27, Tag(2013)},
          {5, 3, Tag(2013)},
          {5, 26, Tag(1000)},
          {8, 27, Tag(1000)},
          {5, 1, Tag(1000)},
          {0, 0, kBg},
          {11, 29, kBg}}},
        {"XP, vertical bar",
         &xp,
         nullptr,
         {0, 0, 30, 12},
         false,
         {{28, 5, Tag(2013)}, {28, 7, Tag(2013)}, {4, 5, Tag(2013)}, {27, 5, Tag(1000)}, {28, 8, Tag(1000)}}},
        {"Office 2003, horizontal bar", &office2003, pBar, {0, 0, 12, 30}, true, dots},
        {"Office 2007, horizontal bar", &lunaBlue, pBar, {0, 0, 12, 30}, true, dots},
    };
    // One surface serves all rows and is cleared before each paint; otherwise a pixel of the row
    // before could satisfy or spoil the next check. At 40 x 40 it is larger than the painted
    // areas.
    Surface surface(40, 40);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        surface.Clear();
        Caption data = Gripper(row.pOwner, row.rc, row.bHorzBar);
        row.pPM->PaintGripper(surface.DC(), data);
        ExpectPixels(surface, row.pixels);
    }
}

// The Office 2003 line falls back to the XP gripper in high contrast, on
// palette displays and for owners that are no control bars.
TEST(BarCaptionPaint, Office2003GripperFallsBackToXp)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    BarWindow window(100, 30);
    button_paint::CPlainOwner plain;
    struct Row
    {
        const char* pszCase;
        CObject* pOwner;
        bool bHighContrast;
        int nBitsPerPixel;
    };
    // Each row breaks just one condition for the dotted gripper and keeps the other two, so a
    // failure names the check that went missing.
    const Row rows[] = {
        {"high contrast", window.Bar(), true, 32},
        {"palette display", window.Bar(), false, 8},
        {"no control bar", &plain, false, 32},
    };
    Surface surface(40, 40);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        // Both settings are written in each row, so the high contrast of the first row does not
        // leak into the second.
        g_bHighContrast = row.bHighContrast;
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        surface.Clear();
        Caption data = Gripper(row.pOwner, RECT{0, 0, 12, 30}, true);
        office2003.PaintGripper(surface.DC(), data);
        // (5, 27) is on the lowest line of the XP gripper for this same 12 x 30 rectangle. The
        // count below then makes sure that no dot was painted as well.
        EXPECT_EQ(Tag(2013), surface.At(5, 27));
        EXPECT_EQ(0, surface.Count(RECT{0, 0, 40, 40}, Tag(3003)));
    }
}

// The text colour of a caption on a band the body filled itself: the
// colour of its id made to read on the band's (4.5:1).
COLORREF OnBand(int nText, int nBand)
{
    return ReadableInk(Tag(nText), Tag(nBand), 4.5);
}

// Caption backgrounds and text colours: the base look at a palette depth
// (solid caption colours), XP, and the skin's caption colours.
TEST(BarCaptionPaint, CaptionBackgroundsAndTextColours)
{
    DisplayPin pin(8);
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    // The base and XP themes are built at 8 bits per pixel and Luna-Blue at 32. The loop sets the
    // depth again before each paint, so the XP rows are painted at another depth than the one
    // their theme was built at.
    SetThemeScreenBitsPerPixelOverride(32);
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    // Four different colours, so that the expected value tells which slot was read: 1 is the
    // floating caption's background and 4 its text, 2 is the text of an active bar caption and 3
    // that of an inactive one.
    lunaBlue.m_arrClrBarCaption[1] = RGB(1, 2, 3);
    lunaBlue.m_arrClrBarCaption[2] = RGB(4, 5, 6);
    lunaBlue.m_arrClrBarCaption[3] = RGB(7, 8, 9);
    lunaBlue.m_arrClrBarCaption[4] = RGB(10, 11, 12);
    CExtControlBar bar; // recognised by class only: no window needed
    FixedBar fixedBar;
    CExtMiniDockFrameWnd miniFrame;
    // fixedBar says it is floating and of fixed size, which is what turns the caption of the
    // mini-frame row into a floating one.
    miniFrame.m_pBar = &fixedBar;

    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        int nBitsPerPixel;
        CObject* pOwner;
        bool bActive, bFloating, bBarCaption;
        // Left empty in the two rows for Office 2007 bar captions, where only the text colour is
        // checked.
        std::vector<PixelAt> pixels;
        COLORREF clrText;
    };
    // The caption is 100 x 20, so (99, 19) is its last pixel. The base look leaves a one-pixel
    // margin around a docked caption: (0, 0) and (99, 19) stay background while (1, 1) and (98,
    // 18) are filled. A floating caption is filled to its edges. In the cut-corner frame the
    // corner pixel has the fill colour and its neighbours (1, 0) and (0, 1) the frame colour.
    const std::vector<Row> rows = {
        {"base, active",
         &base,
         8,
         nullptr,
         true,
         false,
         true,
         {{1, 1, Tag(2)}, {50, 10, Tag(2)}, {0, 0, kBg}},
         OnBand(9, 2)},
        {"base, inactive",
         &base,
         8,
         nullptr,
         false,
         false,
         true,
         {{1, 1, Tag(3)}, {98, 18, Tag(3)}, {99, 19, kBg}},
         OnBand(19, 3)},
        {"base, floating", &base, 8, nullptr, false, true, false, {{0, 0, Tag(13)}, {99, 19, Tag(13)}}, OnBand(14, 13)},
        {"XP, active", &xp, 32, nullptr, true, false, true, {{0, 0, Tag(13)}, {50, 10, Tag(13)}}, OnBand(14, 13)},
        {"XP, inactive: cut-corner frame",
         &xp,
         32,
         nullptr,
         false,
         false,
         true,
         {{0, 0, Tag(2000)}, {1, 0, Tag(16)}, {0, 1, Tag(16)}, {99, 5, Tag(16)}, {50, 10, Tag(2000)}},
         OnBand(18, 2000)},
        {"XP, floating", &xp, 32, nullptr, false, true, true, {{0, 0, Tag(16)}, {50, 10, Tag(16)}}, OnBand(14, 16)},
        {"Office 2007, floating", &lunaBlue, 32, &bar, true, true, false, {{0, 0, RGB(1, 2, 3)}}, RGB(10, 11, 12)},
        {"Office 2007, inactive bar caption", &lunaBlue, 32, &bar, false, false, true, {}, RGB(7, 8, 9)},
        {"Office 2007, active bar caption", &lunaBlue, 32, &bar, true, false, true, {}, RGB(4, 5, 6)},
        // A mini frame holding a fixed-size bar paints a floating caption even
        // when the record says an active bar caption.
        {"Office 2007, mini frame of a tool bar",
         &lunaBlue,
         32,
         &miniFrame,
         true,
         false,
         true,
         {{0, 0, RGB(1, 2, 3)}, {50, 10, RGB(1, 2, 3)}},
         RGB(10, 11, 12)},
    };
    Surface surface(120, 30);
    // Bound to the surface's device context, it notes the colour of each text drawn there, so the
    // checks do not depend on fonts or anti-aliasing.
    TextColorRecorder recorder(surface.Hdc());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        SetThemeScreenBitsPerPixelOverride(row.nBitsPerPixel);
        surface.Clear();
        // Without the reset the colours of earlier rows would stay in the list and the count of
        // one below would fail from the second row on.
        recorder.Reset();
        Caption data(row.pOwner, RECT{0, 0, 100, 20}, RECT{4, 2, 90, 18}, row.bActive, row.bFloating, false,
                     row.bBarCaption, "Lista de Lances");
        row.pPM->PaintGripper(surface.DC(), data);
        ExpectPixels(surface, row.pixels);
        // Fatal, because the next line reads element 0. The exact count also catches a caption
        // whose text is drawn twice.
        ASSERT_EQ(1u, recorder.Colors().size());
        EXPECT_EQ(row.clrText, recorder.Colors()[0]);
        // The mini-frame row is the telling one: the theme paints it as a floating caption
        // although the record says active bar caption, and that switch must not show in the
        // caller's flags.
        EXPECT_TRUE(data.m_bActive == row.bActive && data.m_bBarCaption == row.bBarCaption)
            << "the caller's record is left as it was";
    }
}

// The Office 2003 line fills an active docked caption with the highlight
// colour and leaves an inactive one transparent but for a strip of the
// docking band from its top to 4 pixels below the bar's client top.
TEST(BarCaptionPaint, Office2003DockedCaptions)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    // Colour ids 3000 and 3001 are both mapped to this one colour, so whatever blend of the two
    // the docking band uses comes out flat and can be compared exactly.
    const COLORREF kBand = RGB(0, 200, 100);
    // InstallColor() returns the id under which the colour is kept; the map then leads 3000 to
    // that id.
    office2003.m_mapColorIds.SetAt(3000, office2003.InstallColor(kBand));
    office2003.m_mapColorIds.SetAt(3001, office2003.InstallColor(kBand));
    // The window lies at the screen's origin and has no border, so its client top is 0 in the
    // caption's coordinates too. The strip checked below therefore covers y 0 to 3.
    BarWindow window(100, 60);
    Surface surface(120, 70);
    TextColorRecorder recorder(surface.Hdc());

    Caption active(window.Bar(), RECT{0, 0, 100, 20}, RECT{4, 2, 90, 18}, true, false, false, true, "Histórico");
    office2003.PaintGripper(surface.DC(), active);
    // The first and the last pixel of the 100 x 20 caption are filled, and the row just below it,
    // y 20, is not.
    EXPECT_EQ(Tag(13), surface.At(0, 0));
    EXPECT_EQ(Tag(13), surface.At(99, 19));
    EXPECT_EQ(kBg, surface.At(50, 20));
    ASSERT_EQ(1u, recorder.Colors().size());
    EXPECT_EQ(OnBand(14, 13), recorder.Colors()[0]);

    // The inactive caption covers the same rectangle and leaves most of it unpainted, so the
    // highlight of the active one has to go first.
    surface.Clear();
    recorder.Reset();
    Caption inactive(window.Bar(), RECT{0, 0, 100, 20}, RECT{4, 2, 90, 18}, false, false, false, true, "Histórico");
    office2003.PaintGripper(surface.DC(), inactive);
    // With the client top at 0 the strip ends before y 4: (99, 3) is still band colour, (50, 4)
    // already background.
    EXPECT_EQ(kBand, surface.At(0, 0));
    EXPECT_EQ(kBand, surface.At(99, 3));
    EXPECT_EQ(kBg, surface.At(50, 4));
    EXPECT_EQ(kBg, surface.At(99, 19));
    ASSERT_EQ(1u, recorder.Colors().size());
    // The plain colour of id 18, not one adjusted by OnBand(): the body behind the text is left
    // transparent, so there is no filled band to make it readable on.
    EXPECT_EQ(Tag(18), recorder.Colors()[0]);
}

// Custom colours replace the theme's background and text colour in every
// form; a null text, an empty text or an inverted text rectangle paint the
// background but no text.
TEST(BarCaptionPaint, CustomColoursAndMissingText)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    CExtControlBar bar;
    Surface surface(120, 30);
    TextColorRecorder recorder(surface.Hdc());
    // The list type is spelled out because the four pointers have different types, from which no
    // common element type could be deduced.
    for (CExtPaintManager* pPM : std::initializer_list<CExtPaintManager*>{&base, &xp, &office2003, &lunaBlue})
    {
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        for (bool bActive : {true, false})
        {
            surface.Clear();
            recorder.Reset();
            Caption data(&bar, RECT{0, 0, 100, 20}, RECT{4, 2, 90, 18}, bActive, false, false, true, "Histórico");
            // The custom background must appear in the inactive case as well, even in the Office
            // 2003 theme, which otherwise leaves (50, 10) of an inactive docked caption unpainted.
            // The text colour is expected exactly as given, with no contrast adjustment.
            data.m_bUseCustomColors = true;
            data.m_clrBackground = RGB(30, 60, 90);
            data.m_clrText = RGB(200, 100, 50);
            pPM->PaintGripper(surface.DC(), data);
            EXPECT_EQ(RGB(30, 60, 90), surface.At(50, 10));
            ASSERT_EQ(1u, recorder.Colors().size());
            EXPECT_EQ(RGB(200, 100, 50), recorder.Colors()[0]);
        }
        struct TextCase
        {
            const char* pszText;
            RECT rcText;
        };
        // The third rectangle is inverted across (left 90, right 4) and the fourth down (top 18,
        // bottom 2), so each direction is checked by itself.
        for (const TextCase& c : {TextCase{nullptr, {4, 2, 90, 18}}, TextCase{"", {4, 2, 90, 18}},
                                  TextCase{"Histórico", {90, 2, 4, 18}}, TextCase{"Histórico", {4, 18, 90, 2}}})
        {
            surface.Clear();
            recorder.Reset();
            // Active on purpose: an inactive caption would leave (50, 10) untouched in the Office
            // 2003 theme and the background check would fail.
            Caption data(&bar, RECT{0, 0, 100, 20}, c.rcText, true, false, false, true, c.pszText);
            pPM->PaintGripper(surface.DC(), data);
            // The fill differs from theme to theme, so the check is just that something was
            // painted there.
            EXPECT_NE(kBg, surface.At(50, 10));
            EXPECT_TRUE(recorder.Colors().empty());
        }
    }
}

// Studio 2005 captions by style variant: 1 is the base look, 2 and 3 the
// Studio look; any other value paints as 3 and throws nothing.
TEST(BarCaptionPaint, UnknownStyleVariantPaintsAsVariant3)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerStudio2005> studio;
    // Paints one caption on a fresh surface, so whole images can be compared between calls. The
    // variant stays set on the shared theme object after the call. The check inside has to be an
    // EXPECT: gtest's ASSERT macros return without a value, which a lambda with a result does not
    // allow.
    auto paint = [&](int nVariant, bool bActive) {
        studio.m_nStyleVariant = nVariant;
        auto surface = std::make_unique<Surface>(120, 30);
        Caption data(nullptr, RECT{0, 0, 100, 20}, RECT{4, 2, 90, 18}, bActive, false, false, true, "Lances");
        EXPECT_NO_THROW(studio.PaintGripper(surface->DC(), data));
        return surface;
    };
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        // The pixels are copied out here, because the surface returned by paint() is gone at the
        // end of the statement.
        const std::vector<DWORD> variant3 = paint(3, bActive)->Pixels();
        const std::vector<DWORD> variant1 = paint(1, bActive)->Pixels();
        // If variants 1 and 3 looked alike, the comparisons below could not tell which of them an
        // unknown value fell back to.
        EXPECT_NE(variant3, variant1);
        // The values next to the known range 1 to 3 (0 and 4), a negative one and one far outside.
        for (int nVariant : {0, 4, -1, 99})
        {
            SCOPED_TRACE(nVariant);
            EXPECT_EQ(variant3, paint(nVariant, bActive)->Pixels());
        }
    }
    EXPECT_EQ(Tag(4000), paint(7, false)->At(50, 10));
    // Depends on the line before, which left the variant at 7: the stored value is unknown and the
    // effective one must be 3.
    EXPECT_EQ(3, studio.GetEffectiveStyleVariant());
}

// ---------------------------------------------------------------------------
// Docking frames

TEST(BarCaptionPaint, DockingFrames)
{
    DisplayPin pin;
    TagProbe<CExtPaintManager> base;
    TagProbe<CExtPaintManagerXP> xp;
    TagProbe<CExtPaintManagerOffice2003> office2003;
    TagProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    // Slot 0 colours the outer rings of a floating Office 2007 frame, seen at (0, 0), (1, 1) and
    // (2, 2) in the last row.
    lunaBlue.m_arrClrBarCaption[0] = RGB(9, 99, 199);
    CExtControlBar bar;
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        CObject* pOwner;
        bool bFloating, bResizable;
        std::vector<PixelAt> pixels;
    };
    // The window is 60 x 40 and the border 4 pixels wide. A floating XP frame has two full rings
    // of colour 16 and a third with cut corners: (2, 2) and (57, 37) are still 16, while (3, 2)
    // and (56, 37) next to them have the inner colour, 2009 for a resizable bar and 2010 for a
    // tool bar. For a docked tool bar the base look draws a raised edge, for a resizable one just
    // the face colour.
    const std::vector<Row> rows = {
        {"base, floating",
         &base,
         nullptr,
         true,
         true,
         {{0, 0, Tag(1000)}, {59, 39, Tag(1012)}, {1, 1, Tag(1006)}, {58, 38, Tag(1009)}, {3, 3, Tag(1000)}}},
        {"base, docked tool bar", &base, nullptr, false, false, {{0, 0, Tag(1006)}, {59, 39, Tag(1009)}}},
        {"base, docked resizable bar", &base, nullptr, false, true, {{0, 0, Tag(1000)}, {59, 39, Tag(1000)}}},
        {"XP, floating resizable bar",
         &xp,
         nullptr,
         true,
         true,
         {{0, 0, Tag(16)},
          {1, 1, Tag(16)},
          {2, 2, Tag(16)},
          {3, 2, Tag(2009)},
          {57, 37, Tag(16)},
          {56, 37, Tag(2009)}}},
        {"XP, floating tool bar", &xp, nullptr, true, false, {{3, 2, Tag(2010)}, {3, 3, kBg}}},
        {"XP, docked tool bar", &xp, nullptr, false, false, {{0, 0, Tag(15)}, {59, 39, Tag(15)}, {1, 1, Tag(1000)}}},
        {"XP, docked resizable bar", &xp, nullptr, false, true, {{0, 0, Tag(1000)}, {1, 1, Tag(1000)}}},
        {"Office 2003, docked bar: no frame", &office2003, &bar, false, true, {{0, 0, kBg}, {1, 1, kBg}}},
        {"Office 2003, floating bar", &office2003, &bar, true, true, {{0, 0, Tag(16)}, {3, 2, Tag(2009)}}},
        {"Office 2007, floating resizable bar",
         &lunaBlue,
         &bar,
         true,
         true,
         {{0, 0, RGB(9, 99, 199)}, {1, 1, RGB(9, 99, 199)}, {2, 2, RGB(9, 99, 199)}, {3, 2, Tag(2009)}}},
    };
    Surface surface(70, 50);
    const RECT rcWindow = {0, 0, 60, 40};
    const RECT rcClient = {4, 4, 56, 36};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        surface.Clear();
        // The row's bResizable fills the last two flags of the record, so these rows do not tell
        // the two apart.
        Frame data(row.pOwner, rcWindow, rcClient, true, row.bFloating, row.bResizable, row.bResizable);
        row.pPM->PaintDockingFrame(surface.DC(), data);
        ExpectPixels(surface, row.pixels);
        // Counts background pixels over the whole client area, 52 * 32 = 1664, so one stray pixel
        // inside fails the row.
        EXPECT_EQ(surface.Count(rcClient, kBg), (rcClient.right - rcClient.left) * (rcClient.bottom - rcClient.top))
            << "the client area is never painted";
    }
}

// On a palette display a docked tool bar gets a dotted outline (black over
// the face ring, every second pixel): an octagon with cut corners, or with
// the square-frame option a plain rectangle; none above 8 bits per pixel.
TEST(BarCaptionPaint, DottedOutlineOfADockedToolBarOnPaletteDisplays)
{
    DisplayPin pin(8);
    TagProbe<CExtPaintManagerXP> xp;
    Surface surface(70, 50);
    // Docked and not resizable, which makes it a tool bar. The one record serves all three paints
    // below.
    Frame data(nullptr, RECT{0, 0, 60, 40}, RECT{4, 4, 56, 36}, true, false, false, false);
    const COLORREF kDot = RGB(0, 0, 0);

    xp.m_bXpSquareDockingFrame = false;
    xp.PaintDockingFrame(surface.DC(), data);
    // On the octagon these two pixels next to the corner lie outside the outline, so the face ring
    // shows through.
    EXPECT_EQ(Tag(15), surface.At(1, 0)) << "cut corner";
    EXPECT_EQ(Tag(15), surface.At(0, 1)) << "cut corner";
    EXPECT_EQ(kDot, surface.At(3, 0));
    EXPECT_EQ(kDot, surface.At(0, 3));
    // The right column has 36 pixels in this range and the bottom row 56, so every second one
    // gives about 18 and 28 dots. Asking for more than 10 proves the edge without fixing which
    // pixel the pattern starts on.
    EXPECT_GT(surface.Count(RECT{59, 2, 60, 38}, kDot), 10) << "right edge";
    EXPECT_GT(surface.Count(RECT{2, 39, 58, 40}, kDot), 10) << "bottom edge";

    xp.m_bXpSquareDockingFrame = true;
    surface.Clear();
    xp.PaintDockingFrame(surface.DC(), data);
    // The plain rectangle runs through both corner neighbours, which the octagon left out.
    EXPECT_EQ(kDot, surface.At(1, 0));
    EXPECT_EQ(kDot, surface.At(0, 1));

    // The square option is still on, so the missing dots are due to the depth alone.
    SetThemeScreenBitsPerPixelOverride(32);
    surface.Clear();
    xp.PaintDockingFrame(surface.DC(), data);
    EXPECT_EQ(0, surface.Count(RECT{0, 0, 60, 40}, kDot));
}

// ---------------------------------------------------------------------------
// The native theme, with a visual style that records what it draws.

struct StyleDraw
{
    // The class that was open when the part was drawn, as noted by StyleOpen().
    std::wstring strClass;
    int nPart, nState;
    RECT rc;
};
// The drawing function files each part under the class opened last, not under the handle it is
// given. This is right as long as the theme draws with the handle it opened most recently.
std::wstring g_strOpenClass;
std::vector<StyleDraw> g_styleDraws;

HTHEME WINAPI StyleOpen(HWND, LPCWSTR pszClass)
{
    g_strOpenClass = pszClass != nullptr ? pszClass : L"";
    // A null handle would mean that the class has no theme data. Any other value does, because the
    // functions below do not look at it.
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x5150));
}
HRESULT WINAPI StyleClose(HTHEME)
{
    return S_OK;
}
// From here on this function hides the struct of the same name, so later code would have to write
// "struct StyleDraw" for the type. The vector above is declared before the function for that
// reason.
HRESULT WINAPI StyleDraw(HTHEME, HDC, int nPart, int nState, const RECT* pRect, const RECT*)
{
    // The rectangle is copied, since the pointer belongs to the caller and may not outlast the
    // call.
    g_styleDraws.push_back({g_strOpenClass, nPart, nState, *pRect});
    return S_OK;
}
HRESULT WINAPI StylePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* pSize)
{
    // Width and height differ, so a gripper that is centred by the wrong one of the two lands on
    // other coordinates.
    pSize->cx = 4;
    pSize->cy = 6;
    return S_OK;
}
BOOL WINAPI StyleOn()
{
    return TRUE;
}
DWORD WINAPI StyleProperties()
{
    return STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
}

// Puts the recording functions into the theme wrapper of the global g_PaintManager and takes them
// out again after each test. The wrapper is shared by the whole program, so leaving them in would
// change what later tests see.
class NativeBarPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CExtUxTheme& ux = g_PaintManager.m_UxTheme;
        m_saved = ux.m_entryPoints;
        // Clears the whole table first, so that an entry not set below is at its default and does
        // not reach the system's theme library.
        ux.m_entryPoints = CExtUxTheme::EntryPoints();
        ux.m_entryPoints.pfnOpenThemeData = StyleOpen;
        ux.m_entryPoints.pfnCloseThemeData = StyleClose;
        ux.m_entryPoints.pfnDrawThemeBackground = StyleDraw;
        ux.m_entryPoints.pfnGetThemePartSize = StylePartSize;
        ux.m_entryPoints.pfnIsThemeActive = StyleOn;
        ux.m_entryPoints.pfnIsAppThemed = StyleOn;
        ux.m_entryPoints.pfnGetThemeAppProperties = StyleProperties;
        g_styleDraws.clear();
    }
    void TearDown() override
    {
        // Must come before the table is restored: a cached handle was made by StyleOpen(), and the
        // system's close function would be given a handle it did not open.
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        g_PaintManager.m_UxTheme.m_entryPoints = m_saved;
    }

private:
    CExtUxTheme::EntryPoints m_saved = {};
};

TEST_F(NativeBarPaint, RebarGripperCentredAndSmallFrameParts)
{
    DisplayPin pin;
    TagProbe<CExtPaintManagerNativeXP> native;
    // Shows that the recording functions are in use. Otherwise the native theme would paint the
    // base look and the list of draws would simply be empty.
    ASSERT_TRUE(g_PaintManager.m_UxTheme.IsControlThemingActive());
    Surface surface(70, 50);
    Caption horz = Gripper(nullptr, RECT{0, 0, 12, 30}, true);
    native.PaintGripper(surface.DC(), horz);
    Caption vert = Gripper(nullptr, RECT{0, 0, 30, 12}, false);
    native.PaintGripper(surface.DC(), vert);
    ASSERT_EQ(2u, g_styleDraws.size());
    EXPECT_EQ(L"REBAR", g_styleDraws[0].strClass);
    EXPECT_EQ(RP_GRIPPER, g_styleDraws[0].nPart);
    // The part is centred across the gripper and stretched along it: (12 - 4) / 2 = 4 gives x 4 to
    // 8 over the full height. For the vertical bar (12 - 6) / 2 = 3 gives y 3 to 9 over the full
    // width.
    EXPECT_EQ(CRect(4, 0, 8, 30), CRect(g_styleDraws[0].rc));
    EXPECT_EQ(RP_GRIPPERVERT, g_styleDraws[1].nPart);
    EXPECT_EQ(CRect(0, 3, 30, 9), CRect(g_styleDraws[1].rc));

    g_styleDraws.clear();
    // The client area starts at y 16, which leaves 16 pixels for the caption; the other three
    // sides are 4 pixels wide. The first flag, active, is false.
    Frame frame(nullptr, RECT{0, 0, 60, 40}, RECT{4, 16, 56, 36}, false, true, true, true);
    native.PaintDockingFrame(surface.DC(), frame);
    // The order counts as well as the set: left, right, caption, bottom.
    const int parts[] = {WP_SMALLFRAMELEFT, WP_SMALLFRAMERIGHT, WP_SMALLCAPTION, WP_SMALLFRAMEBOTTOM};
    ASSERT_EQ(4u, g_styleDraws.size());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(L"WINDOW", g_styleDraws[i].strClass);
        EXPECT_EQ(parts[i], g_styleDraws[i].nPart);
        EXPECT_EQ(2, g_styleDraws[i].nState) << "inactive";
    }
    // The caption fills the space between the side frames, x 4 to 56, from the window's top down
    // to the client area.
    EXPECT_EQ(CRect(4, 0, 56, 16), CRect(g_styleDraws[2].rc));
}

// Without visual styles the native theme paints the base look.
TEST_F(NativeBarPaint, WithoutVisualStylesTheBaseLook)
{
    DisplayPin pin;
    // Only the two queries for active styles are removed. The recording open and draw functions
    // stay, so a part drawn by mistake would turn up in the list checked at the end.
    g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = nullptr;
    g_PaintManager.m_UxTheme.m_entryPoints.pfnIsThemeActive = nullptr;
    TagProbe<CExtPaintManagerNativeXP> native;
    TagProbe<CExtPaintManager> base;
    for (bool bHorz : {true, false})
    {
        Surface expected(40, 40), actual(40, 40);
        // Each theme gets its own copy of the record, so neither can be affected by what the other
        // does with it.
        Caption a = Gripper(nullptr, RECT{0, 0, 30, 30}, bHorz), b = a;
        base.PaintGripper(expected.DC(), a);
        native.PaintGripper(actual.DC(), b);
        EXPECT_EQ(expected.Pixels(), actual.Pixels());
    }
    EXPECT_TRUE(g_styleDraws.empty());
}

} // namespace

} // namespace bar_caption_paint_test
