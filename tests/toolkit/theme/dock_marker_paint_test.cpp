// Dock markers: the 2010 edge markers and compass (where each marker window
// goes and which pixels it answers to), the style chosen for screen, system
// and theme, the drawing-variant fallback, refused pictures, the picture
// tuning, the drop-area highlight's pixels and the Studio markers' opacity.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "hiding_resource_manager.h"
#include "toolkit/base/resource_manager.h"

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace button_paint;
using Marker = CExtPaintManager::DockMarkerBase;

// Key colour of the 2008 and 2010 pictures checked here, and the default key of
// ExpectRegionIsPicture. A pixel of exactly this colour must lie outside the marker's region.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Marker windows as the docking code would make them: recorded, and plain
// window objects without a window.
class CFakeMarkerWindows : public CExtDockMarkerWindowServices
{
public:
    // One record for each window made, in the order of the calls, so a test can check order as
    // well as content. Refused calls leave no record.
    struct Made
    {
        int nKind;
        CRect rc;
        bool bOuter;
        bool bOuterPicture;
        CSize sizeNormal;
        // Kept so that the tests can probe the shape. The destructor deletes the regions still
        // listed in m_made, so a region deleted earlier must also leave the list.
        HRGN hRgn;
        // Compared by address and nothing else. It may be a bar or, for later compass parts, a
        // window made before.
        CObject* pBarOwner;
    };

    // The service installed so far is read in the initializer, before the body replaces it.
    // Reading it afterwards would save this object itself.
    CFakeMarkerWindows() : m_pSaved(CExtServices::Installed<CExtDockMarkerWindowServices>())
    {
        CExtServices::Install<CExtDockMarkerWindowServices>(this);
    }
    // The earlier service goes back first, so no later call can reach this object once its members
    // are destroyed.
    ~CFakeMarkerWindows() override
    {
        CExtServices::Install<CExtDockMarkerWindowServices>(m_pSaved);
        for (const Made& made : m_made)
            ::DeleteObject(made.hRgn);
    }

    CWnd* CreateMarkerWindow(CObject* pBarOwner, CWnd*, int nMarkerKind, CExtBitmap& bmpNormal, CExtBitmap& bmpHover,
                             HRGN hRgn, const RECT& rcMarker, CExtBitmap& bmpOuter, int, int, bool bOuter) override
    {
        // Refusing happens before anything is recorded, so m_made stays as it was and the
        // destructor never touches the refused region.
        if (m_bRefuse)
            return nullptr;
        // One region is passed for both pictures, so they must agree in size or the hover picture
        // would not fit the window's shape.
        EXPECT_EQ(bmpNormal.GetSize(), bmpHover.GetSize());
        m_made.push_back(
            Made{nMarkerKind, CRect(rcMarker), bOuter, !bmpOuter.IsEmpty(), bmpNormal.GetSize(), hRgn, pBarOwner});
        // The windows are held by pointer, so the addresses handed out stay valid while the vector
        // grows and can be compared with the caller's array later.
        m_windows.push_back(std::make_unique<CWnd>());
        return m_windows.back().get();
    }
    // Empties the caller's array and counts the call. The window objects themselves stay in
    // m_windows, so pointers a test took earlier do not dangle.
    void DestroyWindowArray(CPtrArray& arrWindows) override
    {
        ++m_nDestroyCalls;
        arrWindows.RemoveAll();
    }

    std::vector<Made> m_made;
    // Tests clear m_made between calls but not this vector. The two share indices just until the
    // first such clear.
    std::vector<std::unique_ptr<CWnd>> m_windows;
    int m_nDestroyCalls = 0;
    bool m_bRefuse = false;

private:
    CExtDockMarkerWindowServices* m_pSaved;
};

// Pins the screen depth and the OS flags the marker styles read.
class DockMarkers : public ::testing::Test
{
protected:
    // The two system flags are saved before they are pinned, so a test may change them freely and
    // TearDown still puts back the values found here. With the Vista flag off, a test that wants
    // the Vista choice must switch it on itself.
    void SetUp() override
    {
        SetThemeScreenBitsPerPixelOverride(32);
        m_bSavedWin2000Plus = g_PaintManager.m_bOsWin2000Plus;
        m_bSavedVistaPlus = g_PaintManager.m_bOsVistaPlus;
        g_PaintManager.m_bOsWin2000Plus = true;
        g_PaintManager.m_bOsVistaPlus = false;
        Prepare(m_office2007);
        Prepare(m_xp);
    }
    void TearDown() override
    {
        SetThemeScreenBitsPerPixelOverride(0);
        g_PaintManager.m_bOsWin2000Plus = m_bSavedWin2000Plus;
        g_PaintManager.m_bOsVistaPlus = m_bSavedVistaPlus;
    }

    CExtPaintManagerOffice2007_R2_LunaBlue m_office2007;
    CExtPaintManagerXP m_xp;
    // Declared after the themes and therefore destroyed before them. The fake service is installed
    // from the fixture's construction to its destruction, and GoogleTest makes a new fixture for
    // each test, so records and counts start empty.
    CFakeMarkerWindows m_windows;

private:
    bool m_bSavedWin2000Plus = false;
    bool m_bSavedVistaPlus = false;
};

// The region answers exactly the pixels of the picture that are not the
// key colour.
void ExpectRegionIsPicture(HRGN hRgn, UINT nPictureId, const std::string& strWhat, COLORREF clrKey = kMagenta)
{
    // The picture is loaded afresh from its resource, so the expected shape does not depend on the
    // bitmaps the theme handed over. A failed ASSERT leaves this helper but not the calling test.
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmapResource(MAKEINTRESOURCE(nPictureId))) << strWhat;
    const CSize size = bmp.GetSize();
    // Mismatches are counted rather than reported pixel by pixel, so a wrong picture gives one
    // failure and not hundreds.
    int nMismatches = 0, nInside = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
        {
            const bool bInRegion = ::PtInRegion(hRgn, x, y) != FALSE;
            nInside += bInRegion ? 1 : 0;
            // Differs both when a picture pixel is missing from the region and when a key pixel is
            // inside it.
            if (bInRegion != (bmp.GetPixelColor(x, y) != clrKey))
                ++nMismatches;
        }
    EXPECT_EQ(0, nMismatches) << strWhat;
    // Without this, an empty region and a picture made up of the key colour alone would agree
    // perfectly and pass.
    EXPECT_GT(nInside, 0) << strWhat;
    // The loop visits the picture's own pixels and no others. The bounding box catches a region
    // that reaches past its right or bottom edge.
    RECT rcBox = {};
    ::GetRgnBox(hRgn, &rcBox);
    EXPECT_LE(rcBox.right, size.cx) << strWhat;
    EXPECT_LE(rcBox.bottom, size.cy) << strWhat;
}

TEST_F(DockMarkers, EdgeMarkers2010SitAtTheFrameEdgesInsideTheMargins)
{
    CPtrArray arrWindows;
    // The classic style is asked for, yet 2010 pictures are expected, because this theme at 32
    // bits per pixel resolves it to the 2010 style.
    ASSERT_TRUE(m_office2007.CreateDockMarkerWindows(nullptr, Marker::KIND_EDGE_GROUP, 0, 0, 400, 300, arrWindows,
                                                     Marker::STYLE_CLASSIC, nullptr));
    ASSERT_EQ(4, arrWindows.GetSize());
    ASSERT_EQ(4u, m_windows.m_made.size());
    EXPECT_EQ(1, m_windows.m_nDestroyCalls) << "the previous windows go first";
    // 32 x 32 pictures, 5 pixels in from each edge.
    const CRect arrExpected[4] = {{184, 5, 216, 37}, {184, 263, 216, 295}, {5, 134, 37, 166}, {363, 134, 395, 166}};
    const UINT arrPictures[4] = {30797, 30794, 30795, 30796};
    // The kind doubles as the index: 0 top, 1 bottom, 2 left, 3 right. The top marker is centred
    // at (400 - 32) / 2 = 184 and the bottom one starts at 300 - 5 - 32 = 263. Left and right
    // follow the same way, with 134 from the height and 363 from the width.
    for (int nKind = 0; nKind < 4; ++nKind)
    {
        const CFakeMarkerWindows::Made& made = m_windows.m_made[nKind];
        EXPECT_EQ(nKind, made.nKind);
        EXPECT_EQ(arrExpected[nKind], made.rc) << nKind;
        EXPECT_TRUE(made.bOuter);
        EXPECT_TRUE(made.bOuterPicture) << "outer markers draw their outer picture underneath";
        // The array must hold the very windows the service returned, in the order they were made.
        EXPECT_EQ(arrWindows[nKind], m_windows.m_windows[nKind].get());
        ExpectRegionIsPicture(made.hRgn, arrPictures[nKind], "edge " + std::to_string(nKind));
    }
}

TEST_F(DockMarkers, Compass2010PlacesItsArrowsTenPixelsInsideTheBox)
{
    CPtrArray arrWindows;
    ASSERT_TRUE(m_office2007.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS_WITH_CENTRE, 100, 100, 300, 300,
                                                     arrWindows, Marker::STYLE_2010, nullptr));
    ASSERT_EQ(6u, m_windows.m_made.size());
    // The background 112 x 112 in the middle, its box 124 x 124 from 138;
    // arrows 32 x 32 at the box's edges moved 10 inwards, the centre marker
    // in the middle.
    struct Expected
    {
        int nKind;
        CRect rc;
        UINT nPicture;
    };
    // The order is checked too: background, centre, then the arrows. The middle of the frame is
    // 200, so the background runs from 200 - 56 = 144 to 256 and the box from 138 to 262. The top
    // arrow starts at 138 + 10 = 148, and the bottom one ends at 262 - 10 = 252.
    const Expected expected[6] = {{Marker::KIND_COMPASS_BACKGROUND, {144, 144, 256, 256}, 30808},
                                  {Marker::KIND_CENTRE, {184, 184, 216, 216}, 30806},
                                  {Marker::KIND_TOP, {184, 148, 216, 180}, 30805},
                                  {Marker::KIND_BOTTOM, {184, 220, 216, 252}, 30802},
                                  {Marker::KIND_LEFT, {148, 184, 180, 216}, 30803},
                                  {Marker::KIND_RIGHT, {220, 184, 252, 216}, 30804}};
    for (int i = 0; i < 6; ++i)
    {
        const CFakeMarkerWindows::Made& made = m_windows.m_made[i];
        EXPECT_EQ(expected[i].nKind, made.nKind) << i;
        EXPECT_EQ(expected[i].rc, made.rc) << i;
        EXPECT_FALSE(made.bOuter) << i;
        EXPECT_FALSE(made.bOuterPicture) << i;
        ExpectRegionIsPicture(made.hRgn, expected[i].nPicture, "compass part " + std::to_string(i));
    }
    // Without an owner bar, the parts after the first hang on the window
    // made last.
    EXPECT_EQ(nullptr, m_windows.m_made[0].pBarOwner);
    // The owner is the window returned by the previous call, which shows that the compass parts
    // are chained and not left ownerless.
    EXPECT_EQ(m_windows.m_windows[0].get(), m_windows.m_made[1].pBarOwner);

    // Kind 6 is the same compass without the centre marker.
    m_windows.m_made.clear();
    ASSERT_TRUE(m_office2007.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS, 100, 100, 300, 300, arrWindows,
                                                     Marker::STYLE_2010, nullptr));
    ASSERT_EQ(5u, m_windows.m_made.size());
    // With the centre marker left out, the top arrow moves up from index 2 to index 1, directly
    // after the background.
    EXPECT_EQ(Marker::KIND_TOP, m_windows.m_made[1].nKind);
}

// The classic style of the other themes (drawing variant 3): green-keyed
// pictures, the outer arrows on plates 5 pixels in from the edges, the
// compass arrows at their own offsets.
TEST_F(DockMarkers, ClassicMarkersOfTheOtherThemes)
{
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    CPtrArray arrWindows;
    ASSERT_TRUE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_EDGE_GROUP, 0, 0, 400, 300, arrWindows,
                                             Marker::STYLE_CLASSIC, nullptr));
    ASSERT_EQ(4u, m_windows.m_made.size());
    // The top plate is 23 x 26, so it starts at (400 - 23) / 2 = 188, rounded down, and the bottom
    // one at 300 - 5 - 26 = 269. The side plates are 26 x 23, which gives 138 down and 369 for the
    // right one.
    const CRect arrEdges[4] = {{188, 5, 211, 31}, {188, 269, 211, 295}, {5, 138, 31, 161}, {369, 138, 395, 161}};
    // An outer window takes its shape from the plate underneath and not from the arrow drawn on
    // it, so the regions are compared with the plate pictures, listed by kind.
    const UINT arrPlates[4] = {30398, 30399, 30396, 30397};
    for (int nKind = 0; nKind < 4; ++nKind)
    {
        EXPECT_EQ(arrEdges[nKind], m_windows.m_made[nKind].rc) << nKind;
        EXPECT_TRUE(m_windows.m_made[nKind].bOuterPicture);
        ExpectRegionIsPicture(m_windows.m_made[nKind].hRgn, arrPlates[nKind], "plate " + std::to_string(nKind), kGreen);
    }

    m_windows.m_made.clear();
    ASSERT_TRUE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS_WITH_CENTRE, 100, 100, 300, 300, arrWindows,
                                             Marker::STYLE_CLASSIC, nullptr));
    ASSERT_EQ(6u, m_windows.m_made.size());
    // The background is 88 x 88 and starts at 200 - 44 = 156. From that corner the arrows sit at
    // fixed offsets: top (33, 4), bottom (33, 60), left (4, 33) and right (60, 33). The right
    // arrow thus starts at 156 + 60 = 216.
    const struct
    {
        int nKind;
        CRect rc;
        UINT nPicture;
    } expected[6] = {{Marker::KIND_COMPASS_BACKGROUND, {156, 156, 244, 244}, 30394},
                     {Marker::KIND_CENTRE, {188, 188, 213, 213}, 30395},
                     {Marker::KIND_TOP, {189, 160, 212, 186}, 30392},
                     {Marker::KIND_BOTTOM, {189, 216, 212, 242}, 30393},
                     {Marker::KIND_LEFT, {160, 189, 186, 212}, 30390},
                     {Marker::KIND_RIGHT, {216, 189, 242, 212}, 30391}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i].nKind, m_windows.m_made[i].nKind) << i;
        EXPECT_EQ(expected[i].rc, m_windows.m_made[i].rc) << i;
        ExpectRegionIsPicture(m_windows.m_made[i].hRgn, expected[i].nPicture, "classic compass " + std::to_string(i),
                              kGreen);
    }
}

// The 2008 styles: outer arrows 5 pixels in from the edges, compass arrows
// moved outwards (18 pixels for Windows XP, 9 for Vista) from a box 6 pixels
// larger than the compass background.
TEST_F(DockMarkers, Markers2008OfBothLooks)
{
    struct Look
    {
        int nStyle;
        CRect arrEdges[4];
        CRect arrCompass[6]; // background, centre, top, bottom, left, right
        // First number of the look's run of pictures. The tests add 4 to 7 for the normal edge
        // pictures and 18 for the compass background.
        UINT nFirstId;
    };
    // For the XP look the background runs from 179 to 220, so the box runs from 173 to 226. The
    // top arrow starts at 173 - 18 = 155 and the bottom one ends at 226 + 18 = 244. For Vista the
    // background is 77 x 75, so the box differs by axis: the top arrow starts at 156 - 9 = 147,
    // the left one at 155 - 9 = 146.
    const Look looks[] = {
        {Marker::STYLE_2008_XP,
         {{185, 5, 214, 37}, {185, 263, 214, 295}, {5, 135, 37, 164}, {363, 135, 395, 164}},
         {{179, 179, 220, 220},
          {187, 187, 212, 212},
          {185, 155, 214, 186},
          {185, 213, 214, 244},
          {155, 185, 186, 214},
          {213, 185, 244, 214}},
         30630},
        {Marker::STYLE_2008_VISTA,
         {{182, 5, 217, 41}, {182, 259, 217, 295}, {5, 132, 41, 167}, {359, 132, 395, 167}},
         {{161, 162, 238, 237},
          {184, 184, 215, 215},
          {182, 147, 217, 182},
          {182, 217, 217, 252},
          {146, 182, 181, 217},
          {218, 182, 253, 217}},
         30650},
    };
    for (const Look& look : looks)
    {
        m_windows.m_made.clear();
        CPtrArray arrWindows;
        // The style is named outright, so the Vista look can be had although the fixture pins the
        // Vista flag to false. The flag matters when the system is left to choose.
        ASSERT_TRUE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_EDGE_GROUP, 0, 0, 400, 300, arrWindows,
                                                 look.nStyle, nullptr));
        ASSERT_EQ(4u, m_windows.m_made.size());
        // Normal pictures: 4 after the hover ones, kinds in the order
        // bottom, left, right, top.
        const UINT arrOuterNormal[4] = {look.nFirstId + 7, look.nFirstId + 4, look.nFirstId + 5, look.nFirstId + 6};
        // The pictures are numbered in another order than the kinds, so arrOuterNormal maps them:
        // kind 0, the top marker, uses offset 7, while kinds 1 to 3 use offsets 4 to 6.
        for (int nKind = 0; nKind < 4; ++nKind)
        {
            EXPECT_EQ(look.arrEdges[nKind], m_windows.m_made[nKind].rc) << look.nStyle << " edge " << nKind;
            ExpectRegionIsPicture(m_windows.m_made[nKind].hRgn, arrOuterNormal[nKind],
                                  "2008 edge " + std::to_string(nKind));
        }
        m_windows.m_made.clear();
        ASSERT_TRUE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS_WITH_CENTRE, 100, 100, 300, 300,
                                                 arrWindows, look.nStyle, nullptr));
        ASSERT_EQ(6u, m_windows.m_made.size());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(look.arrCompass[i], m_windows.m_made[i].rc) << look.nStyle << " compass part " << i;
        ExpectRegionIsPicture(m_windows.m_made[0].hRgn, look.nFirstId + 18, "2008 compass background");
    }
}

TEST_F(DockMarkers, StyleForScreenSystemAndTheme)
{
    CExtPaintManagerStudio2008 studio2008;
    CExtPaintManagerStudio2010 studio2010;
    struct Case
    {
        CExtPaintManager* pPM;
        int nBitsPerPixel;
        bool bWin2000Plus;
        int nStyle;
        int nExpected;
    };
    // Style 4 leaves the look to the system and gives 2 here, as the Vista flag is off. On the XP
    // theme, 16 bits per pixel or an older system turn styles 2 and 4, or 2, back to 1. The 2007
    // and Studio 2010 themes switch to 5 on deep screens, 24 bits being enough, while at 16 bits
    // the 2007 theme keeps what was asked.
    const Case cases[] = {
        {&m_xp, 32, true, 1, 1},         {&m_xp, 32, true, 2, 2},         {&m_xp, 32, true, 3, 3},
        {&m_xp, 32, true, 4, 2},         {&m_xp, 32, true, 5, 5},         {&m_xp, 16, true, 2, 1},
        {&m_xp, 16, true, 4, 1},         {&m_xp, 32, false, 2, 1},        {&m_office2007, 32, true, 1, 5},
        {&m_office2007, 32, true, 3, 5}, {&m_office2007, 16, true, 1, 1}, {&m_office2007, 16, true, 3, 3},
        {&studio2010, 24, true, 2, 5},   {&studio2008, 32, true, 1, 1},
    };
    for (const Case& c : cases)
    {
        // Depth and system flag are set for each case, so no case inherits them from the one
        // before.
        SetThemeScreenBitsPerPixelOverride(c.nBitsPerPixel);
        g_PaintManager.m_bOsWin2000Plus = c.bWin2000Plus;
        EXPECT_EQ(c.nExpected, Marker::NormalizeStyle(c.pPM, c.nStyle))
            << c.pPM->GetRuntimeClass()->m_lpszClassName << " " << c.nBitsPerPixel << " bpp, style " << c.nStyle;
    }
    // Vista with composition asks for the Vista look.
    SetThemeScreenBitsPerPixelOverride(32);
    // The last case left the Windows 2000 flag true, so with the depth back at 32 the Vista flag
    // and the composition answer are what changes the result from 2 to 3.
    g_PaintManager.m_bOsVistaPlus = true;
    // TearDown restores the depth and the two flags but not this entry point, so the test has to
    // save it and put it back itself.
    const auto saved = g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled;
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = [](BOOL* pEnabled) -> HRESULT WINAPI {
        *pEnabled = TRUE;
        return S_OK;
    };
    // EXPECT and not ASSERT, which would return from the test before the entry point is put back.
    EXPECT_EQ(3, Marker::NormalizeStyle(&m_xp, 4));
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = saved;
}

// The drawing variant picks the classic marker class, the highlight margins
// and the picture tuning; an unknown variant counts as 3 and throws nothing.
TEST_F(DockMarkers, StyleVariantFallback)
{
    struct Case
    {
        int nVariant;
        bool bBeta2;
        int nMargin;
        bool bAdjusted;
    };
    // Variants 0, 7 and -1 lie outside the known ones and must give the same row as variant 3.
    // Variant 1 is the one that differs, with no margin and with tuned pictures.
    const Case cases[] = {{1, false, 0, true}, {2, true, 5, false}, {3, true, 5, false},
                          {0, true, 5, false}, {7, true, 5, false}, {-1, true, 5, false}};
    for (const Case& c : cases)
    {
        m_xp.m_nStyleVariant = c.nVariant;
        std::unique_ptr<Marker> pMarker(m_xp.CreateDockMarker(Marker::STYLE_CLASSIC));
        ASSERT_NE(nullptr, pMarker) << c.nVariant;
        // Comparing typeid asks for exactly this class. A dynamic_cast would also accept a class
        // derived from it.
        EXPECT_EQ(c.bBeta2, typeid(*pMarker) == typeid(CExtPaintManager::DockMarkerBeta2)) << c.nVariant;
        EXPECT_TRUE(pMarker->IsEmpty());
        EXPECT_EQ(Marker::STYLE_CLASSIC, pMarker->m_nMarkerStyle);
        // Filled with -1 so that a call that leaves the rectangle untouched fails, even for
        // variant 1, where zero margins are expected.
        RECT rcMargins = {-1, -1, -1, -1};
        m_xp.GetDockHighlightMargins(rcMargins);
        EXPECT_TRUE(::EqualRect(&rcMargins, CRect(c.nMargin, c.nMargin, c.nMargin, c.nMargin))) << c.nVariant;
        EXPECT_EQ(c.bAdjusted, m_xp.IsDockMarkerBitmapAdjusted(0)) << c.nVariant;
    }
    // The styles with a class of their own.
    const struct
    {
        int nStyle;
        const std::type_info& type;
    } styles[] = {{2, typeid(CExtPaintManager::DockMarker2008XP)},
                  {3, typeid(CExtPaintManager::DockMarker2008Vista)},
                  {5, typeid(CExtPaintManager::DockMarker2010)}};
    // The theme still has variant -1 from the last case, so this also shows that an unknown
    // variant does not disturb the styles that have their own class.
    for (const auto& s : styles)
    {
        std::unique_ptr<Marker> pMarker(m_xp.CreateDockMarker(s.nStyle));
        ASSERT_NE(nullptr, pMarker);
        EXPECT_TRUE(typeid(*pMarker) == s.type) << s.nStyle;
    }
}

TEST_F(DockMarkers, RefusedPicturesAndFailedWindows)
{
    CExtBitmap bmpA, bmpB, bmpKey;
    ASSERT_TRUE(bmpA.CreateFilled(RGB(0, 0, 200), CSize(10, 10)));
    ASSERT_TRUE(bmpB.CreateFilled(RGB(0, 0, 200), CSize(12, 12)));
    ASSERT_TRUE(bmpKey.CreateFilled(kMagenta, CSize(10, 10)));
    // One marker object is used for the whole sequence, so each step also checks what the step
    // before left behind.
    CExtPaintManager::DockMarker2010 marker(&m_office2007, Marker::STYLE_2010);
    EXPECT_FALSE(marker.CreateFromBitmaps(0, 0, 100, 100, Marker::KIND_TOP, kMagenta, bmpA, bmpB)) << "sizes differ";
    EXPECT_TRUE(marker.IsEmpty());
    // Both pictures match in size here, so the refusal comes from the region: every pixel has the
    // key colour and nothing would be left to show or hit.
    EXPECT_FALSE(marker.CreateFromBitmaps(0, 0, 100, 100, Marker::KIND_TOP, kMagenta, bmpKey, bmpKey))
        << "no pixel left for the region";
    EXPECT_TRUE(marker.IsEmpty());
    EXPECT_TRUE(marker.CreateFromBitmaps(0, 0, 100, 100, Marker::KIND_TOP, kMagenta, bmpA, bmpA));
    EXPECT_EQ(Marker::KIND_TOP, marker.m_nMarkerKind);
    // The marker was filled by the successful call above. A failed Create must leave it empty and
    // not holding the old pictures.
    EXPECT_FALSE(marker.Create(false, 9, 0, 0, 100, 100)) << "no such kind";
    EXPECT_TRUE(marker.IsEmpty());
    // Kind none succeeds, unlike the unknown kind 9, so callers cannot treat it as an error.
    EXPECT_TRUE(marker.Create(false, Marker::KIND_NONE, 0, 0, 100, 100));

    // Drawing variant 1 takes the pictures of the first classic look (green
    // key): without them nothing is made; with them the compass background,
    // its centre and the four arrows, each window shaped as its picture.
    m_xp.m_nStyleVariant = 1;
    CPtrArray arrWindows;
    {
        // The six pictures are hidden until the end of this block. The same call after it finds
        // them again and succeeds.
        const ScopedResourceManager scope(new CHidingResourceManager({30343, 30344, 30345, 30346, 30347, 30348}));
        EXPECT_FALSE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS_WITH_CENTRE, 0, 0, 300, 300, arrWindows,
                                                  Marker::STYLE_CLASSIC, nullptr));
        EXPECT_EQ(0, arrWindows.GetSize());
        // No window was asked for at all, so the missing pictures are noticed before the first
        // window is made.
        EXPECT_TRUE(m_windows.m_made.empty());
    }
    ASSERT_TRUE(m_xp.CreateDockMarkerWindows(nullptr, Marker::KIND_COMPASS_WITH_CENTRE, 0, 0, 300, 300, arrWindows,
                                             Marker::STYLE_CLASSIC, nullptr));
    ASSERT_EQ(6u, m_windows.m_made.size());
    // Looked up by the recorded kind, so this check does not depend on the order in which the
    // windows are made.
    const std::map<int, UINT> mapPictures = {{Marker::KIND_COMPASS_BACKGROUND, 30348},
                                             {Marker::KIND_CENTRE, 30346},
                                             {Marker::KIND_TOP, 30347},
                                             {Marker::KIND_BOTTOM, 30343},
                                             {Marker::KIND_LEFT, 30344},
                                             {Marker::KIND_RIGHT, 30345}};
    for (const CFakeMarkerWindows::Made& made : m_windows.m_made)
    {
        // Checked before the lookup below, because at() throws for a kind that is not in the map.
        ASSERT_EQ(1u, mapPictures.count(made.nKind)) << made.nKind;
        ExpectRegionIsPicture(made.hRgn, mapPictures.at(made.nKind), "first look " + std::to_string(made.nKind),
                              RGB(0, 255, 0));
    }
    // The regions are deleted before the list is cleared, since the destructor frees just those
    // still listed. Clearing right after keeps them from being deleted twice.
    for (const CFakeMarkerWindows::Made& made : m_windows.m_made)
        ::DeleteObject(made.hRgn);
    m_windows.m_made.clear();
    arrWindows.RemoveAll();

    // Windows that cannot be made, or no docking code at all.
    m_windows.m_bRefuse = true;
    EXPECT_FALSE(m_office2007.CreateDockMarkerWindows(nullptr, Marker::KIND_EDGE_GROUP, 0, 0, 400, 300, arrWindows,
                                                      Marker::STYLE_2010, nullptr));
    EXPECT_EQ(0, arrWindows.GetSize());
    // With no service installed the call has to fail cleanly. The fake goes back in afterwards, so
    // the fixture ends in the state it started with.
    CExtServices::Install<CExtDockMarkerWindowServices>(nullptr);
    EXPECT_FALSE(m_office2007.CreateDockMarkerWindows(nullptr, Marker::KIND_EDGE_GROUP, 0, 0, 400, 300, arrWindows,
                                                      Marker::STYLE_2010, nullptr));
    CExtServices::Install<CExtDockMarkerWindowServices>(&m_windows);
}

TEST_F(DockMarkers, PictureTuningLeavesTheCompassBackgroundAndTheKeyAlone)
{
    m_xp.m_nStyleVariant = 1; // the variant that tunes the pictures
    const COLORREF clrArrow = RGB(40, 80, 160);
    auto makePicture = [&](CExtBitmap& bmp) {
        // In a lambda, a failed ASSERT leaves the lambda and not the test.
        ASSERT_TRUE(bmp.CreateFilled(clrArrow, CSize(4, 4)));
        // One pixel in the key colour, so the loop can see that tuning leaves the key exact. A
        // shifted key would no longer match and would show up as part of the marker.
        bmp.SetPixelColor(0, 0, kMagenta);
    };
    // The two depths tune differently: at 32 bits the hover picture changes and the normal one
    // stays, at 8 bits both change.
    for (const int nBitsPerPixel : {32, 8})
    {
        SetThemeScreenBitsPerPixelOverride(nBitsPerPixel);
        for (const int nKind : {Marker::KIND_COMPASS_BACKGROUND, Marker::KIND_TOP})
        {
            CExtBitmap bmpNormal, bmpHover;
            makePicture(bmpNormal);
            makePicture(bmpHover);
            m_xp.AdjustDockMarkerBitmaps(nKind, bmpNormal, kMagenta, bmpHover, kMagenta);
            const bool bTuned = nKind != Marker::KIND_COMPASS_BACKGROUND;
            EXPECT_EQ(bTuned, bmpHover.GetPixelColor(2, 2) != clrArrow) << nBitsPerPixel << " bpp, kind " << nKind;
            EXPECT_EQ(bTuned && nBitsPerPixel == 8, bmpNormal.GetPixelColor(2, 2) != clrArrow)
                << nBitsPerPixel << " bpp, kind " << nKind;
            EXPECT_EQ(kMagenta, bmpHover.GetPixelColor(0, 0));
            EXPECT_EQ(kMagenta, bmpNormal.GetPixelColor(0, 0));
        }
    }
    // Other variants leave every picture alone.
    m_xp.m_nStyleVariant = 3;
    SetThemeScreenBitsPerPixelOverride(32);
    CExtBitmap bmpNormal, bmpHover;
    makePicture(bmpNormal);
    makePicture(bmpHover);
    m_xp.AdjustDockMarkerBitmaps(Marker::KIND_TOP, bmpNormal, kMagenta, bmpHover, kMagenta);
    // The hover picture is the telling one, as it is the picture variant 1 changes at this depth.
    EXPECT_EQ(clrArrow, bmpHover.GetPixelColor(2, 2));
}

// A 40 x 40 highlight with a tab below the outer rectangle: outer (0,0)-(40,30),
// tab (5,30)-(20,40), a border of 2.
class DockHighlight : public DockMarkers
{
protected:
    static constexpr int kSize = 40;
    // Three different channel values, so swapped red and blue would not go unnoticed.
    static constexpr COLORREF kOld = RGB(100, 120, 140);
    static constexpr COLORREF kBorder = RGB(200, 0, 0);

    // Leaving out the fill passes COLORREF(-1), which lets the theme choose its own. The buffer is
    // refilled on each call, so a test can paint repeatedly without blending over an earlier
    // result.
    void Paint(CExtPaintManager& pm, bool bShaped, COLORREF clrFill = COLORREF(-1))
    {
        // The buffer holds red in the high byte and blue in the low one, the reverse of a
        // COLORREF. RGB(100, 120, 140) is stored as 0x0064788C, while the COLORREF itself is
        // 0x008C7864.
        const DWORD pxOld = (DWORD(GetRValue(kOld)) << 16) | (DWORD(GetGValue(kOld)) << 8) | GetBValue(kOld);
        m_pixels.assign(kSize * kSize, pxOld);
        pm.PaintDockHighlightPixels(m_pixels.data(), kSize, kSize, bShaped, false, RECT{0, 0, 40, 30},
                                    RECT{5, 30, 20, 40}, clrFill, kBorder, 2);
    }
    // The pixel at (x, y) from the top of the bottom-up buffer.
    COLORREF At(int x, int y) const
    {
        // Row 0 in the buffer is the bottom one. The pixel (10, 0) at the top is therefore element
        // 39 * 40 + 10 = 1570.
        const DWORD px = m_pixels[static_cast<size_t>(kSize - 1 - y) * kSize + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
    // The expected result of painting over kOld: the average of both colours, with lightness then
    // raised by 0.1. For a fill of RGB(0, 64, 196) the average is RGB(50, 92, 168), halves being
    // rounded down by the integer division.
    static COLORREF Blended(COLORREF clr)
    {
        return CExtPaintManager::AdjustColorHLS(RGB((GetRValue(kOld) + GetRValue(clr)) / 2,
                                                    (GetGValue(kOld) + GetGValue(clr)) / 2,
                                                    (GetBValue(kOld) + GetBValue(clr)) / 2),
                                                0, 0.1, 0);
    }

    // Pixels in the buffer's byte order in spite of the element type. Read them through At, which
    // swaps the channels back.
    std::vector<COLORREF> m_pixels;
};

TEST_F(DockHighlight, ShapedOutlineAndFill)
{
    Paint(m_xp, true);
    const COLORREF clrFill = Blended(RGB(0, 64, 196)); // drawing variant 3
    const COLORREF clrBorder = Blended(kBorder);
    struct Point
    {
        int x, y;
        const char* pszWhere;
        int nWhat; // 0 untouched, 1 fill, 2 border
    };
    // Right and bottom edges are exclusive, so with a border of 2 the right side covers columns 38
    // and 39 and the lower side rows 28 and 29. Between columns 5 and 20 the lower border is open,
    // which is why (10, 29) is fill while (30, 29) is border. Below row 30 just the tab is
    // painted.
    const Point points[] = {{30, 35, "beside the tab", 0},
                            {10, 15, "inside", 1},
                            {0, 15, "left side", 2},
                            {39, 15, "right side", 2},
                            {10, 0, "side away from the tab", 2},
                            {30, 29, "side toward the tab", 2},
                            {10, 29, "where the tab joins", 1},
                            {10, 39, "the tab's far side", 2},
                            {5, 35, "the tab's left side", 2},
                            {19, 35, "the tab's right side", 2},
                            {12, 35, "inside the tab", 1}};
    for (const Point& p : points)
    {
        const COLORREF clrExpected = p.nWhat == 0 ? kOld : p.nWhat == 1 ? clrFill : clrBorder;
        EXPECT_EQ(clrExpected, At(p.x, p.y)) << p.pszWhere;
    }
    // Unshaped: the whole buffer, the border along the outer rectangle.
    Paint(m_xp, false);
    // The same two points as above with the opposite outcome: the spot beside the tab is now
    // filled, and the border runs on where the tab would join.
    EXPECT_EQ(clrFill, At(30, 35));
    EXPECT_EQ(clrBorder, At(10, 29));
    // Variant 1 keeps the given fill.
    m_xp.m_nStyleVariant = 1;
    Paint(m_xp, true, RGB(0, 200, 0));
    EXPECT_EQ(Blended(RGB(0, 200, 0)), At(10, 15));
}

// The Office 2003 line tints by the visual style: the highlight's default
// fill, and olive and silver marker pictures.
class CProbeOffice2003 : public CExtPaintManagerOffice2003
{
public:
    // Visual style and high contrast are answered here, so the colours do not depend on the
    // settings of the machine running the test.
    int GetVisualStyleKind() override { return m_nVisualStyle; }
    bool IsHighContrast() override { return false; }
    int m_nVisualStyle = 0;
};

TEST_F(DockHighlight, Office2003TintsByVisualStyle)
{
    CProbeOffice2003 pm;
    // The fixture prepares its own two themes, so a theme made inside a test has to be prepared
    // there.
    Prepare(pm);
    pm.m_nStyleVariant = 1; // keeps the fill and tunes the pictures
    struct Case
    {
        int nVisualStyle;
        COLORREF clrFill;
    };
    // Style 6 is expected to give the same blue as style 1, so a kind other than olive and silver
    // does not fall through to the highlight colour.
    const Case cases[] = {{1, RGB(0, 0, 128)}, {2, RGB(170, 187, 131)}, {3, RGB(96, 96, 144)}, {6, RGB(0, 0, 128)}};
    for (const Case& c : cases)
    {
        pm.m_nVisualStyle = c.nVisualStyle;
        Paint(pm, true);
        EXPECT_EQ(Blended(c.clrFill), At(10, 15)) << c.nVisualStyle;
        Paint(pm, true, RGB(0, 200, 0));
        EXPECT_EQ(Blended(RGB(0, 200, 0)), At(10, 15)) << "a given fill stays";
    }
    pm.m_nVisualStyle = 0;
    Paint(pm, true);
    // The expected colour is asked of the theme and not written out, so the test holds for
    // whatever highlight colour it reports.
    EXPECT_EQ(Blended(pm.GetColor(COLOR_HIGHLIGHT)), At(10, 15)) << "without a visual style";

    // Olive turns both pictures' hue, silver takes their saturation; the
    // hover picture is lighter first.
    const COLORREF clrArrow = RGB(40, 80, 160);
    struct Tint
    {
        int nVisualStyle;
        double dHue;
        double dSaturation;
    };
    for (const Tint& t : {Tint{2, 0.6, -0.45}, Tint{3, 0.0, -0.85}})
    {
        pm.m_nVisualStyle = t.nVisualStyle;
        CExtBitmap bmpNormal, bmpHover;
        ASSERT_TRUE(bmpNormal.CreateFilled(clrArrow, CSize(4, 4)));
        ASSERT_TRUE(bmpHover.CreateFilled(clrArrow, CSize(4, 4)));
        // At 32 bits per pixel the plain variant 1 tuning leaves the normal picture alone. The
        // olive and silver tints apply to it all the same.
        pm.AdjustDockMarkerBitmaps(Marker::KIND_LEFT, bmpNormal, kMagenta, bmpHover, kMagenta);
        EXPECT_EQ(CExtPaintManager::AdjustColorHLS(clrArrow, t.dHue, 0.0, t.dSaturation), bmpNormal.GetPixelColor(1, 1))
            << t.nVisualStyle;
        // The lighter colour is the input of the tint, in the same order as the theme works. The
        // values are compared exactly, so the expected colour has to go through the same two
        // steps.
        const COLORREF clrLighter = CExtPaintManager::AdjustColorHLS(clrArrow, 0.0, 0.35, 0.0);
        EXPECT_EQ(CExtPaintManager::AdjustColorHLS(clrLighter, t.dHue, 0.0, t.dSaturation),
                  bmpHover.GetPixelColor(1, 1))
            << t.nVisualStyle;
    }
}

TEST_F(DockHighlight, CheckerboardOnPaletteScreens)
{
    SetThemeScreenBitsPerPixelOverride(8);
    Paint(m_xp, true);
    // On these screens the shadow colour is written as it is, without the averaging and lightening
    // that Blended reproduces.
    const COLORREF clrShadow = m_xp.GetColor(COLOR_BTNSHADOW);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Rows 0 to 29 over the full width, and below them the tab's columns 5 to 19. Border
            // and fill are not told apart here.
            const bool bInShape = y < 30 || (x >= 5 && x < 20);
            // The pattern counts rows from the bottom of the buffer. The top left pixel gives 39 +
            // 0, which is odd and painted, and its right neighbour gives 40 and keeps the old
            // colour.
            const bool bOdd = ((kSize - 1 - y) + x) % 2 == 1;
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 1600 of them.
            ASSERT_EQ(bInShape && bOdd ? clrShadow : kOld, At(x, y)) << x << "," << y;
        }
}

TEST_F(DockMarkers, StudioMarkersAreTranslucentUntilHovered)
{
    CExtPaintManagerStudio2008 studio2008;
    CExtPaintManagerStudio2010 studio2010;
    // Both pointers are cast to the base class because a braced list in a range for needs a single
    // element type.
    for (CExtPaintManager* pPM :
         {static_cast<CExtPaintManager*>(&studio2008), static_cast<CExtPaintManager*>(&studio2010)})
    {
        Prepare(*pPM);
        EXPECT_EQ(144, pPM->GetDockMarkerAlpha(false, nullptr));
        EXPECT_EQ(255, pPM->GetDockMarkerAlpha(true, nullptr));
        // At 16 bits per pixel the marker is opaque even when not hovered, so translucency depends
        // on the depth as well as on hovering.
        SetThemeScreenBitsPerPixelOverride(16);
        EXPECT_EQ(255, pPM->GetDockMarkerAlpha(false, nullptr));
        // Set back for the next theme in the loop, whose first check expects the translucent
        // value.
        SetThemeScreenBitsPerPixelOverride(32);
    }
    EXPECT_EQ(255, m_xp.GetDockMarkerAlpha(false, nullptr));
    EXPECT_FALSE(studio2008.IsDockMarkerBitmapAdjusted(0));
}

} // namespace
