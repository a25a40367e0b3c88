// The colour schemes of the XP line: the installed Luna-Blue theme's colours
// as one table, the other Office 2007 themes' own colours, and the XP and
// Office 2003 schemes in high contrast, at 8 bits per pixel, themed with
// each kind of visual style and classic. The visual-style kind, high
// contrast, the colour depth and the accent colours are injected.
#include <gtest/gtest.h>

#include "button_paint_support.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/paint_manager.h"

#include <memory>

namespace {

// Checks which colours theme objects answer for numeric colour ids, comparing GetColor with
// literal, system or blended colours. A test theme takes its conditions in the constructor; Build
// then refreshes the system colours and lays the theme's scheme over them, so it has to run before
// a colour is queried. Ids lead through a map to table entries, and EntryOf exposes the entry,
// which tells ids sharing one entry from ids that merely have equal colours. Two tests create
// themes from run-time classes instead; nothing is injected there, so they skip when the desktop
// itself is in high contrast.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The tests fill this by position, so the field order matters: {1, false, 8} means kind 1, normal
// contrast and 8 bits per pixel. The defaults are kind 1 on a 32-bit display without high
// contrast.
struct Conditions
{
    int nKind = 1;
    bool bHighContrast = false;
    int nBitsPerPixel = 32;
};

// A theme whose visual-style kind, high contrast and colour depth are given.
template <class Theme>
class Probe : public Theme
{
public:
    // The Theme constructor runs before m_conditions exists, and virtual calls made during it
    // reach Theme's own functions. The injected kind and contrast therefore count from Build
    // onwards, not during construction.
    explicit Probe(const Conditions& conditions) : m_conditions(conditions)
    {
        // Overwrites whatever depth the Theme constructor left, and must happen before Build,
        // which chooses the scheme by it. The member belongs to a base that depends on a template
        // parameter, so it needs this-> to be found.
        this->m_nSchemeBitsPerPixel = conditions.nBitsPerPixel;
    }
    int GetVisualStyleKind() override { return m_conditions.nKind; }
    bool IsHighContrast() override { return m_conditions.bHighContrast; }
    // What the holder does on installation.
    void Build()
    {
        // The order matters: the scheme step replaces some of the system entries, for instance
        // COLOR_3DFACE with the light accent, so refreshing afterwards would put the system's
        // colours back over the theme's.
        this->RefreshFontsAndSysColors();
        this->SetupThemeColors();
    }
    // Gives the table index an id is mapped to, or -1 when the lookup finds nothing. Two unmapped
    // ids both give -1 and compare equal, so equal entries prove sharing only when one of the ids
    // is known to be mapped.
    int EntryOf(int nId)
    {
        int nIndex = -1;
        this->m_mapColorIds.Lookup(nId, nIndex);
        return nIndex;
    }

private:
    // Held by value, so a probe can be built from a braced temporary such as {1, false, 32}.
    Conditions m_conditions;
};

// The Office 2003 look with the visual style's accents given.
class Office2003Probe : public Probe<CExtPaintManagerOffice2003>
{
public:
    // The accents default to 0 for unthemed probes, where GetThemeAccentColors fails and the
    // values are not handed out.
    Office2003Probe(const Conditions& conditions, bool bThemed, COLORREF clrLight = 0, COLORREF clrAccent = 0)
        : Probe(conditions), m_bThemed(bThemed), m_clrLight(clrLight), m_clrAccent(clrAccent)
    {}
    bool IsStyleThemed() override { return m_bThemed; }
    // Follows the contract that the real function is tested for further down: it fails without
    // touching the outputs when the style is not themed, and either pointer may be null when the
    // caller wants just one accent or none.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override
    {
        if (!m_bThemed)
            return false;
        if (pclrLight != nullptr)
            *pclrLight = m_clrLight;
        if (pclrAccent != nullptr)
            *pclrAccent = m_clrAccent;
        return true;
    }

private:
    bool m_bThemed;
    COLORREF m_clrLight, m_clrAccent;
};

// One expectation: the colour that GetColor must answer for an id or index.
struct Expected
{
    // The system constants count as indexes here: COLOR_3DFACE is 15 and COLOR_3DSHADOW is 16, so
    // they read the table directly, while 3014 goes through the id map.
    int nColor; // a table index below 1000, else a colour id
    COLORREF clr;
};

// Compares with EXPECT, so a wrong colour does not hide those after it, and the trace names the id
// of each failing row. Theme is deduced from pm alone, which lets callers pass a plain braced
// list. Expected values that call pm.GetColor are evaluated before the comparison starts, so the
// theme must already be built.
template <class Theme>
void ExpectColors(Theme& pm, std::initializer_list<Expected> expected)
{
    for (const Expected& row : expected)
    {
        SCOPED_TRACE(row.nColor);
        EXPECT_EQ(row.clr, pm.GetColor(row.nColor));
    }
}

// Reads the live system colour, so expectations written with it follow the desktop's settings
// instead of assuming one palette.
COLORREF Sys(int nIndex)
{
    return ::GetSysColor(nIndex);
}

// ---- Office 2007 Release 2 Luna-Blue, the installed theme ----------------

TEST(ThemeColorSchemes, LunaBlueAnswersEveryListedColour)
{
    // Kind 1 selects the blue column for the ids that depend on the visual style: 1021 is RGB(221,
    // 236, 254) here, the same value that the plain Office 2003 theme gives for kind 1 below.
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm({1, false, 32});
    pm.Build();
    ExpectColors(pm, {
                         // The theme's own colours.
                         {3030, RGB(226, 239, 255)},
                         {3031, RGB(214, 232, 255)},
                         {3032, RGB(255, 255, 255)},
                         {3033, RGB(227, 239, 255)},
                         {3034, RGB(173, 209, 255)},
                         {3035, RGB(216, 233, 255)},
                         {3036, RGB(216, 233, 255)},
                         {3028, RGB(227, 239, 255)},
                         {3029, RGB(175, 210, 255)},
                         {3027, RGB(101, 147, 207)},
                         {1031, RGB(21, 66, 139)},
                         {1032, RGB(101, 147, 207)},
                         {1033, RGB(101, 147, 207)},
                         {3004, RGB(215, 232, 255)},
                         {3005, RGB(111, 157, 217)},
                         {3039, RGB(227, 239, 255)},
                         {3040, RGB(227, 239, 255)},
                         {3041, RGB(167, 205, 255)},
                         {3042, RGB(111, 157, 217)},
                         {3002, RGB(255, 255, 255)},
                         {3003, RGB(111, 157, 217)},
                         {3010, RGB(255, 255, 255)},
                         {3011, RGB(154, 198, 255)},
                         {3015, RGB(233, 238, 238)},
                         {3016, RGB(233, 238, 238)},
                         {3017, RGB(233, 238, 238)},
                         {3018, RGB(215, 227, 234)},
                         {3019, RGB(215, 227, 234)},
                         {3020, RGB(215, 227, 234)},
                         {3043, RGB(227, 239, 254)},
                         {3044, RGB(131, 176, 236)},
                         {3021, RGB(255, 245, 204)},
                         {3022, RGB(255, 219, 117)},
                         {3023, RGB(255, 245, 204)},
                         {3024, RGB(255, 219, 117)},
                         {3025, RGB(252, 151, 61)},
                         {3026, RGB(255, 184, 94)},
                         {1001, RGB(255, 231, 162)},
                         {2008, RGB(101, 147, 207)},
                         {2004, RGB(255, 189, 105)},
                         {2005, RGB(255, 189, 105)},
                         {3037, RGB(231, 239, 255)},
                         {3038, RGB(140, 182, 239)},
                         {1017, RGB(141, 141, 141)},
                         {2009, RGB(194, 220, 255)},
                         {2010, RGB(194, 220, 255)},
                         {2011, RGB(171, 193, 222)},
                         {2012, RGB(171, 193, 222)},
                         {3000, RGB(191, 219, 255)},
                         {3001, RGB(191, 219, 255)},
                         // The skin engine's accent gradients.
                         {3006, RGB(255, 251, 214)},
                         {3007, RGB(255, 195, 115)},
                         {3008, RGB(255, 219, 148)},
                         {3009, RGB(255, 150, 82)},
                         // Computed from the accents RGB(191,219,255) and
                         // RGB(255,200,91).
                         {1000, RGB(203, 226, 255)},
                         {2000, RGB(203, 226, 255)},
                         {COLOR_3DFACE, RGB(191, 219, 255)},
                         {1002, RGB(191, 219, 255)},
                         {1003, RGB(79, 156, 254)},
                         {1008, RGB(79, 156, 254)},
                         {1014, RGB(79, 156, 254)},
                         {2001, RGB(253, 253, 254)},
                         {2002, RGB(163, 187, 218)},
                         {2003, RGB(242, 160, 0)},
                         {2006, RGB(190, 217, 253)},
                         {3012, RGB(253, 253, 255)},
                         {3013, RGB(0, 5, 13)},
                         {COLOR_3DSHADOW, RGB(0, 107, 245)},
                         {3014, RGB(0, 107, 245)},
                         {COLOR_3DHILIGHT, RGB(239, 246, 255)},
                         {COLOR_3DDKSHADOW, RGB(0, 48, 111)},
                         {COLOR_3DLIGHT, RGB(219, 235, 255)},
                         // The Luna blue column of the kind-dependent ids.
                         {1021, RGB(221, 236, 254)},
                         {1022, RGB(74, 122, 201)},
                         {1023, RGB(0, 45, 134)},
                         {1026, RGB(0, 45, 134)},
                         {1027, RGB(196, 219, 249)},
                         {1030, RGB(196, 219, 249)},
                         {1028, RGB(101, 143, 224)},
                         {1029, RGB(101, 143, 224)},
                     });
    // Shared entries: one table entry answers for each group.
    EXPECT_EQ(pm.EntryOf(2004), pm.EntryOf(2005));
    // Here the themed gradient has the same colour at both ends through a single entry, so
    // changing the entry would change 3000 and 3001 together.
    EXPECT_EQ(pm.EntryOf(3000), pm.EntryOf(3001));
    EXPECT_EQ(pm.EntryOf(3015), pm.EntryOf(3017));
    EXPECT_EQ(pm.EntryOf(1003), pm.EntryOf(1014));
    // 1025 is not in the colour list above; sharing the entry of 1023 is what shows that it
    // answers RGB(0, 45, 134).
    EXPECT_EQ(pm.EntryOf(1023), pm.EntryOf(1025));
    // Equal colours do not mean a shared entry: 2009 and 2010 both answer RGB(194, 220, 255), yet
    // each has its own.
    EXPECT_NE(pm.EntryOf(2009), pm.EntryOf(2010));
    // Both answer RGB(196, 219, 249) from separate entries, whereas the classic scheme tested
    // below maps the two ids to one.
    EXPECT_NE(pm.EntryOf(1027), pm.EntryOf(1030));
    // The XP painters' gradients and the tool-bar edge of the themed scheme.
    const int kItems[6] = {3021, 3022, 3023, 3024, 3025, 3026};
    // The array holds colour ids, not table indexes. Its first six slots take the gradient ids in
    // ascending order; where the themed scheme does not apply they stay at -1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kItems[i], pm.m_nClrIdXpItem[i]);
    // Set by the themed scheme. The tests at 8 bits and for the classic scheme expect -1 here.
    EXPECT_EQ(3042, pm.m_nClrIdToolBarEdge);
    // The XP level's flag value; the base class constructor sets 32 instead.
    EXPECT_EQ(128u, pm.m_dwMenuTextFlags);
}

TEST(ThemeColorSchemes, LunaBlueKeepsItsColoursInHighContrastAndAtEightBits)
{
    // Each case departs from the normal desktop in one respect, high contrast at 32 bits or 8 bits
    // in normal contrast, so a failure points at a single condition.
    for (const Conditions& conditions : {Conditions{1, true, 32}, Conditions{1, false, 8}})
    {
        // The depth is enough to tell the two cases apart in a failure: 32 is the high-contrast
        // one and 8 the low-depth one.
        SCOPED_TRACE(conditions.nBitsPerPixel);
        Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm(conditions);
        pm.Build();
        ExpectColors(pm, {{2004, RGB(255, 189, 105)},
                          {3000, RGB(191, 219, 255)},
                          {3042, RGB(111, 157, 217)},
                          {3006, RGB(255, 251, 214)},
                          {2011, RGB(171, 193, 222)}});
    }
    // At 8 bits the Office 2003 step maps only the bar border; the system
    // entries keep the system's colours.
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm({1, false, 8});
    pm.Build();
    // Compare the values at 32 bits: 3014 was RGB(0, 107, 245), the face RGB(191, 219, 255) and
    // 3012 RGB(253, 253, 255). At 8 bits none of the accent-derived colours is computed, so 3014
    // becomes the system shadow and 3012, being unmapped, falls back to the face.
    ExpectColors(pm, {{3014, Sys(COLOR_3DSHADOW)}, {COLOR_3DFACE, Sys(COLOR_3DFACE)}, {3012, Sys(COLOR_3DFACE)}});
}

TEST(ThemeColorSchemes, EveryOffice2007ThemeMapsItsOwnColours)
{
    // Samples a few ids per theme rather than whole tables. The class pointer refers to MFC's
    // static run-time record, so the row owns nothing.
    struct Row
    {
        CRuntimeClass* pClass;
        Expected expected;
    };
    // In R1 and Obsidian 3000 and 3001 have the same colour, while Silver runs from RGB(243, 243,
    // 247) to RGB(215, 215, 229). The Release 3 and alias rows check colours on classes derived
    // from the Release 2 ones; 3044 of the Release 3 Luna-Blue equals the Release 2 value listed
    // above.
    const Row rows[] = {
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), {3000, RGB(205, 205, 205)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), {3001, RGB(205, 205, 205)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), {2011, RGB(177, 187, 198)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), {3023, RGB(255, 150, 57)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), {2005, RGB(83, 96, 125)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), {3000, RGB(83, 83, 83)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), {3001, RGB(83, 83, 83)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), {1031, RGB(0, 0, 0)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), {3010, RGB(221, 224, 227)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), {2012, RGB(137, 137, 137)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver), {3000, RGB(243, 243, 247)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver), {3001, RGB(215, 215, 229)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver), {1001, RGB(255, 238, 194)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver), {COLOR_3DFACE, RGB(244, 247, 251)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue), {3044, RGB(131, 176, 236)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_Black), {3043, RGB(145, 153, 164)}},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_Silver), {3038, RGB(159, 157, 185)}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pClass->m_lpszClassName);
        SCOPED_TRACE(row.expected.nColor);
        // CreateObject returns a heap object that the caller owns. Deleting it through CObject
        // works because that class has a virtual destructor.
        std::unique_ptr<CObject> pObject(row.pClass->CreateObject());
        // Gives null both when creation failed and when the class is not of the XP line; the
        // assertion below then ends the test before the pointer is used.
        auto* pm = dynamic_cast<CExtPaintManagerXP*>(pObject.get());
        ASSERT_NE(nullptr, pm);
        // The steps of Probe::Build done by hand, because the class is known only at run time and
        // cannot be wrapped in the template. The depth again comes first so that the scheme step
        // sees 32 bits whatever the display has.
        pm->m_nSchemeBitsPerPixel = 32;
        pm->RefreshFontsAndSysColors();
        pm->SetupThemeColors();
        // Contrast comes from the real desktop here, and the expected colours are those of the
        // normal scheme. The skip leaves the whole test, not just this row.
        if (pm->IsHighContrast())
            GTEST_SKIP() << "the system runs in high contrast";
        EXPECT_EQ(row.expected.clr, pm->GetColor(row.expected.nColor));
    }
}

// The grey themes' accent is a grey: its shades (the shadow and light
// entries, and so the page container's scroll track, floating frames and
// pressed header cells) stay grey instead of turning reddish brown, while a
// coloured accent keeps its hue.
TEST(ThemeColorSchemes, GreyAccentsKeepTheirShadesGrey)
{
    // States for each theme whether its light accent is expected to be a grey, which the loop
    // first confirms against the theme itself.
    struct Row
    {
        CRuntimeClass* pClass;
        bool bGrey;
    };
    const Row rows[] = {
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), true},
        {RUNTIME_CLASS(CExtPaintManagerOffice2010_R1), true},
        {RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), true},
        {RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue), false},
        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), false},
    };
    // Twenty by forty pixels leave a two-pixel margin around the track painted below. One surface
    // serves all rows, because each row repaints the sampled pixel before reading it.
    button_paint::Surface surface(20, 40);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pClass->m_lpszClassName);
        std::unique_ptr<CObject> pObject(row.pClass->CreateObject());
        // Cast to the Office 2003 level, since the accent query that the test relies on is asked
        // there.
        auto* pm = dynamic_cast<CExtPaintManagerOffice2003*>(pObject.get());
        ASSERT_NE(nullptr, pm);
        pm->m_nSchemeBitsPerPixel = 32;
        pm->RefreshFontsAndSysColors();
        pm->SetupThemeColors();
        if (pm->IsHighContrast())
            GTEST_SKIP() << "the system runs in high contrast";
        COLORREF clrAccent = 0;
        // Asks for the light accent alone; a null pointer for the other one is allowed.
        ASSERT_TRUE(pm->GetThemeAccentColors(&clrAccent, nullptr));
        // A colour is grey when its three channels are equal: RGB(205, 205, 205) is, RGB(191, 219,
        // 255) is not.
        const bool bGreyAccent =
            GetRValue(clrAccent) == GetGValue(clrAccent) && GetGValue(clrAccent) == GetBValue(clrAccent);
        EXPECT_EQ(row.bGrey, bGreyAccent);
        // Painting and reading back covers the shade the painter works out itself, which the
        // colour table does not show. The point (10, 20) sampled below is the centre of this
        // rectangle: (2 + 18) / 2 and (2 + 38) / 2.
        pm->PaintPageContainerScrollTrack(surface.DC(), CRect(2, 2, 18, 38), 0, 10, nullptr);
        for (const COLORREF clr : {pm->GetColor(COLOR_3DSHADOW), pm->GetColor(COLOR_3DLIGHT), surface.At(10, 20)})
        {
            const bool bGrey = GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr);
            // A COLORREF keeps red in its lowest byte, so the hexadecimal message reads blue,
            // green, red: RGB(191, 219, 255) prints as ffdbbf.
            EXPECT_EQ(bGreyAccent, bGrey) << std::hex << clr;
        }
        // The shade is the accent's, darker.
        EXPECT_EQ(AdjustColorHLS(clrAccent, 0, -0.45, bGreyAccent ? 0.0 : 0.1), surface.At(10, 20));
    }
}

// ---- XP --------------------------------------------------------------------

TEST(ThemeColorSchemes, XpTakesTheSystemColoursInHighContrast)
{
    Probe<CExtPaintManagerXP> pm({0, true, 32});
    pm.Build();
    // In high contrast 2004 and 2005 must differ, white against black, although Luna-Blue gives
    // both one entry. The last rows are ids that the XP step leaves alone in this mode.
    ExpectColors(pm, {{1001, Sys(COLOR_HIGHLIGHT)},
                      {2000, Sys(COLOR_3DFACE)},
                      {2001, Sys(COLOR_3DFACE)},
                      {2011, Sys(COLOR_3DFACE)},
                      {2002, Sys(COLOR_3DSHADOW)},
                      {2013, Sys(COLOR_3DSHADOW)},
                      {2003, Sys(COLOR_HIGHLIGHT)},
                      {2007, Sys(COLOR_HIGHLIGHTTEXT)},
                      {2004, kWhite},
                      {2005, kBlack},
                      {2008, kWhite},
                      // The rest keeps the base class's map.
                      {1000, Sys(COLOR_3DFACE)},
                      {1003, Sys(COLOR_3DLIGHT)},
                      {1016, Sys(COLOR_WINDOWTEXT)}});
    // The menu text flags do not depend on the contrast; Luna-Blue has the same value.
    EXPECT_EQ(128u, pm.m_dwMenuTextFlags);
}

TEST(ThemeColorSchemes, XpUsesFlatSystemColoursAtEightBits)
{
    Probe<CExtPaintManagerXP> pm({0, false, 8});
    pm.Build();
    const COLORREF clrShadow = Sys(COLOR_BTNSHADOW);
    // The colours are taken straight from the system except 2008, the one blended value in the
    // list. 2006, 2003, 2002, 2013, 1003 and 1014 all come out as the plain shadow, so edges that
    // differ at higher depths look the same here.
    ExpectColors(pm, {{1000, Sys(COLOR_BTNFACE)},
                      {1001, Sys(COLOR_BTNFACE)},
                      {2010, Sys(COLOR_BTNFACE)},
                      {2001, Sys(COLOR_WINDOW)},
                      {2009, Sys(COLOR_WINDOW)},
                      {2006, clrShadow},
                      {2003, clrShadow},
                      {2002, clrShadow},
                      {2013, clrShadow},
                      {1003, clrShadow},
                      {1014, clrShadow},
                      {2004, Sys(COLOR_BTNTEXT)},
                      {2005, Sys(COLOR_BTNTEXT)},
                      {1016, Sys(COLOR_BTNHIGHLIGHT)},
                      {1019, Sys(COLOR_BTNHIGHLIGHT)},
                      {2008, BlendColorsPercent(Sys(COLOR_BTNTEXT), clrShadow, 20)}});
    EXPECT_EQ(pm.EntryOf(1016), pm.EntryOf(1019));
}

TEST(ThemeColorSchemes, XpBlendsTheSystemColoursAboveEightBits)
{
    Probe<CExtPaintManagerXP> pm({0, false, 32});
    pm.Build();
    const COLORREF clrWindow = Sys(COLOR_WINDOW), clrFace = Sys(COLOR_BTNFACE), clrShadow = Sys(COLOR_BTNSHADOW),
                   clrDkShadow = Sys(COLOR_3DDKSHADOW);
    // Edges: (dark shadow + 3 x shadow) / 4 per channel.
    const COLORREF clrEdge = RGB((GetRValue(clrDkShadow) + 3 * GetRValue(clrShadow)) / 4,
                                 (GetGValue(clrDkShadow) + 3 * GetGValue(clrShadow)) / 4,
                                 (GetBValue(clrDkShadow) + 3 * GetBValue(clrShadow)) / 4);
    // The edge is weighted per channel with whole-number division: a dark shadow of 105 and a
    // shadow of 160 give (105 + 480) / 4 = 146, the fraction dropped. The argument order of the
    // blends matters, as 1000 and 2001 mix the same two colours from opposite ends with different
    // weights.
    ExpectColors(pm, {{1000, BlendColorsPercent(clrWindow, clrFace, 165)},
                      {2001, BlendColorsPercent(clrFace, clrWindow, 143)},
                      {1001, BlendColorsPercent(Sys(COLOR_HIGHLIGHT), clrWindow, 30)},
                      {1009, clrEdge},
                      {1016, kBlack},
                      {1019, kBlack},
                      {2004, Sys(COLOR_HIGHLIGHT)},
                      {2010, BlendColorsPercent(clrWindow, clrFace, 165)},
                      {1023, Sys(COLOR_WINDOWTEXT)}});
}

// ---- Office 2003 -------------------------------------------------------------

TEST(ThemeColorSchemes, Office2003MapsOnlyTheBarBorderAtEightBits)
{
    // Themed and with valid accents, so the low depth alone is what keeps the themed scheme from
    // being applied.
    Office2003Probe pm({1, false, 8}, true, RGB(191, 219, 255), RGB(255, 200, 91));
    pm.Build();
    ExpectColors(pm, {{3014, Sys(COLOR_3DSHADOW)},
                      // Every other Office 2003 id falls back to the face.
                      {3000, Sys(COLOR_3DFACE)},
                      {3042, Sys(COLOR_3DFACE)},
                      {3021, Sys(COLOR_3DFACE)},
                      {COLOR_3DFACE, Sys(COLOR_3DFACE)},
                      // The XP step's flat colours stay.
                      {2001, Sys(COLOR_WINDOW)}});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(-1, pm.m_nClrIdXpItem[i]);
    // With no edge id set, -1 stands for no colour, just as in the item gradients.
    EXPECT_EQ(-1, pm.m_nClrIdToolBarEdge);
}

TEST(ThemeColorSchemes, Office2003TakesTheClassicSchemeInHighContrast)
{
    // Not themed, so the accent query fails and the colours cannot come from accents.
    Office2003Probe pm({1, true, 32}, false);
    pm.Build();
    // Two layers show here: the XP step writes the 2000 range first, then the classic scheme adds
    // the 3000 range and changes some lower ids.
    ExpectColors(pm, {// The XP step's high-contrast colours.
                      {2004, kWhite},
                      {2005, kBlack},
                      {2008, kWhite},
                      // The classic scheme over them.
                      {3001, Sys(COLOR_3DFACE)},
                      {3010, kWhite},
                      {3012, Sys(COLOR_WINDOW)},
                      {3013, Sys(COLOR_BTNTEXT)},
                      {3014, Sys(COLOR_3DSHADOW)},
                      {3021, Sys(COLOR_HIGHLIGHT)},
                      {3025, Sys(COLOR_HIGHLIGHT)},
                      {3027, Sys(COLOR_3DSHADOW)},
                      {3030, Sys(COLOR_3DHILIGHT)},
                      {3037, Sys(COLOR_3DFACE)},
                      {1022, Sys(COLOR_3DFACE)},
                      {1025, Sys(COLOR_WINDOWTEXT)},
                      {COLOR_3DFACE, Sys(COLOR_3DFACE)}});
    // The classic scheme uses fewer entries than the themed one. Under Luna-Blue 3015 is RGB(233,
    // 238, 238) and 3043 is RGB(227, 239, 254), so there they need separate entries.
    EXPECT_EQ(pm.EntryOf(3015), pm.EntryOf(3043));
    EXPECT_EQ(pm.EntryOf(3017), pm.EntryOf(3044));
    EXPECT_EQ(pm.EntryOf(3027), pm.EntryOf(3034));
    EXPECT_EQ(pm.EntryOf(1027), pm.EntryOf(1030));
    EXPECT_EQ(-1, pm.m_nClrIdXpItem[0]);
    EXPECT_EQ(-1, pm.m_nClrIdToolBarEdge);
}

TEST(ThemeColorSchemes, Office2003ThemedTakesTheGradientsOfTheKind)
{
    // The same accents from which the Luna-Blue list above is computed, so 2000 must come to
    // RGB(203, 226, 255) in both tests.
    const COLORREF L = RGB(191, 219, 255), H = RGB(255, 200, 91);
    struct Row
    {
        // The three ids were picked because their colour varies with the kind; ids that depend on
        // the accents alone are checked in the loop with one value for all rows.
        int nKind;
        COLORREF clr3043, clr2008, clr1021;
    };
    // Kinds 1 and 5 share the blue column, 2 and 3 have their own, and 0 has none and must compute
    // its colours.
    const Row rows[] = {
        {1, RGB(227, 239, 255), RGB(0, 45, 150), RGB(221, 236, 254)},
        {5, RGB(227, 239, 255), RGB(0, 45, 150), RGB(221, 236, 254)},
        {2, RGB(237, 239, 214), RGB(117, 141, 94), RGB(243, 242, 231)},
        {3, RGB(231, 233, 241), RGB(124, 124, 148), RGB(238, 238, 244)},
        // No fixed column: from the light accent.
        {0, AdjustColorHLS(L, 0, 0.75, 0), AdjustColorHLS(L, 0, -0.68, 0),
         BlendColorsPercent(L, Sys(COLOR_WINDOW), 50)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nKind);
        Office2003Probe pm({row.nKind, false, 32}, true, L, H);
        pm.Build();
        // The last two rows state a relation rather than a value: whatever the kind gives 3015 and
        // 3017 must also be the answer for 3037 and 3038.
        ExpectColors(pm, {{3043, row.clr3043},
                          {2008, row.clr2008},
                          {1021, row.clr1021},
                          // After the scheme the face entry answers the
                          // light accent, not the system colour.
                          {COLOR_3DFACE, L},
                          {1002, L},
                          {2000, RGB(203, 226, 255)},
                          {3037, pm.GetColor(3015)},
                          {3038, pm.GetColor(3017)}});
        // Checks the first and last of the six gradient ids; the Luna-Blue test covers those
        // between.
        EXPECT_EQ(3021, pm.m_nClrIdXpItem[0]);
        EXPECT_EQ(3026, pm.m_nClrIdXpItem[5]);
        EXPECT_EQ(3042, pm.m_nClrIdToolBarEdge);
    }
    // The silver style lightens the docking-area gradient further.
    Office2003Probe silver({3, false, 32}, true, L, H);
    silver.Build();
    EXPECT_EQ(AdjustColorHLS(L, 0, 0.845, 0.1), silver.GetColor(3000));
}

TEST(ThemeColorSchemes, Office2003WithoutThemesAlwaysTakesTheClassicScheme)
{
    // Neither the themed state nor the accents are overridden, and the conditions are normal ones,
    // so it is the class itself that settles on the classic scheme.
    Probe<CExtPaintManagerOffice2003NoThemes> pm({1, false, 32});
    pm.Build();
    // The bar gradient starts at the XP menu background.
    ExpectColors(pm, {{3015, pm.GetColor(2001)},
                      {3000, BlendColorsPercent(Sys(COLOR_3DFACE), Sys(COLOR_WINDOW), 222)},
                      {3010, kWhite},
                      {COLOR_3DFACE, Sys(COLOR_3DFACE)}});
    EXPECT_EQ(-1, pm.m_nClrIdToolBarEdge);
}

TEST(ThemeColorSchemes, Office2003AccentColoursFollowTheVisualStyle)
{
    // Royale and Vista or later have fixed accents.
    class Styled : public Probe<CExtPaintManagerOffice2003>
    {
    public:
        // Unlike Office2003Probe, this class leaves GetThemeAccentColors alone, so the real
        // function runs and sees just the injected kind and themed state.
        Styled(int nKind, bool bThemed) : Probe({nKind, false, 32}), m_bThemed(bThemed) {}
        bool IsStyleThemed() override { return m_bThemed; }
        bool m_bThemed;
    };
    // The value 1 is nearly black and matches neither expected accent, so it shows whether an
    // output was written.
    COLORREF clrLight = 1, clrAccent = 1;
    Styled vista(5, true);
    // Both pointers may be null; the call then merely tells whether accents exist.
    EXPECT_TRUE(vista.GetThemeAccentColors(nullptr, nullptr));
    EXPECT_TRUE(vista.GetThemeAccentColors(&clrLight, &clrAccent));
    EXPECT_EQ(RGB(131, 175, 235), clrLight);
    EXPECT_EQ(RGB(255, 200, 91), clrAccent);
    // Seeds the outputs again, since the successful call has overwritten them and the next check
    // needs to see them untouched.
    clrLight = clrAccent = 1;
    Styled classic(5, false);
    EXPECT_FALSE(classic.GetThemeAccentColors(&clrLight, &clrAccent));
    EXPECT_EQ(1u, clrLight);
    EXPECT_EQ(1u, clrAccent);
}

TEST(ThemeColorSchemes, Office2003ConstructionSetsItsColourIds)
{
    // Built without refreshing or setting up colours, so the values below come from the
    // constructors alone.
    CExtPaintManagerOffice2003 pm;
    // The order is not ascending: 3017 precedes 3016 and 3020 precedes 3019. Slots are addressed
    // by position, so sorting the ids would swap gradient colours.
    const int kClrIdXp[6] = {3015, 3017, 3016, 3018, 3020, 3019};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kClrIdXp[i], pm.m_nClrIdXp[i]);
    EXPECT_EQ(-1, pm.m_nClrIdToolBarEdge);
    EXPECT_TRUE(pm.m_bXpSwapVerticalChevronGlyphs);
    // The XP constructor sets this to true; the Office 2003 constructor runs after it and turns it
    // off.
    EXPECT_FALSE(pm.m_bXpLiftHoveredIcon);
    EXPECT_TRUE(pm.m_bPageItemBorder);
    EXPECT_TRUE(pm.m_bScrollButtonsAsPushButtons);
}

} // namespace
