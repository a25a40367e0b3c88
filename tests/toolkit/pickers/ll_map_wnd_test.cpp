// The world map: projection, markers and snapping, a click's value, zone
// keys and highlight on generated images, the tips' texts, and tracking
// with real input.
#include "tests/toolkit/pickers/pickers_test_support.h"

#include "tests/support/real_input.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/pickers/ll_map_wnd.h"

#include <string>
#include <vector>

using namespace pickers_test;

namespace {

constexpr double kMapDeg = 3600.0;

// A visible top-level window holding the map; it records the map's
// coordinate notifications and answers m_nReply to the changing ones.
class CMapParent : public CWnd
{
public:
    CMapParent()
    {
        CreateEx(0, AfxRegisterWndClass(0), "map parent", WS_POPUP | WS_VISIBLE, 60, 60, 360, 200, nullptr, nullptr);
    }
    ~CMapParent() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    std::vector<CExtLLBaseControlProperties::CHANGING_NOTIFICATION> m_records;
    LRESULT m_nReply = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && wParam != 0)
        {
            m_records.push_back(*reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam));
            return m_records.back().m_bChanged == 0 ? m_nReply : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Fills an image with rectangles of colours (a 24-bit zone image made the way
// the resources are).
void FillZones(CExtBitmap& bmp, CSize size, const std::vector<std::pair<CRect, COLORREF>>& rects)
{
    bmp.CreateFilled(rects.front().second, size);
    for (const auto& r : rects)
        bmp.FillRect(r.second, r.first);
}

class LLMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_map.m_nTipStyle = 0; // no tips unless a test asks
        ASSERT_TRUE(m_map.Create(&m_parent, CRect(20, 20, 320, 170), 7));
        // Images of the test: a flat map, no zones.
        m_map.m_bmpMap.CreateFilled(RGB(40, 80, 160), CSize(30, 15));
    }
    CPoint ScreenOf(CPoint ptClient)
    {
        m_map.ClientToScreen(&ptClient);
        return ptClient;
    }

    CMapParent m_parent;
    CExtLLMapWnd m_map;
};

TEST_F(LLMapTest, TheProjectionOnA300By150Client)
{
    struct Case
    {
        double lfLon, lfLat;
        int x, y;
    } cases[] = {
        {0, 0, 150, 75},
        {-648000, 324000, 0, 0},
        {648000, -324000, 300, 150},
        {90 * kMapDeg, 45 * kMapDeg, 225, 37},
        {100 * kMapDeg, 100 * kMapDeg, 233, 141}, // 100 degrees north is drawn at 80 degrees south
        {-80 * kMapDeg, -80 * kMapDeg, 83, 141},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.x, m_map.LongitudeToX(c.lfLon)) << c.lfLon;
        EXPECT_EQ(c.y, m_map.LatitudeToY(c.lfLat)) << c.lfLat;
    }
    EXPECT_DOUBLE_EQ(-648000, m_map.XToLongitude(0));
    EXPECT_DOUBLE_EQ(324000, m_map.YToLatitude(0));
    EXPECT_DOUBLE_EQ(0, m_map.XToLongitude(150));
    EXPECT_EQ(CRect(0, 0, 299, 149), m_map.GetMapRect());
    // A value on the right or bottom edge projects outside the map rectangle:
    // no line in that direction.
    m_map.SetValue(648000, -324000);
    EXPECT_EQ(CPoint(CExtLLMapWnd::NO_POINT, CExtLLMapWnd::NO_POINT), m_map.GetValuePoint());
    m_map.SetValue(0, 0);
    EXPECT_EQ(CPoint(150, 75), m_map.GetValuePoint());
    EXPECT_EQ(CPoint(CExtLLMapWnd::NO_POINT, CExtLLMapWnd::NO_POINT), m_map.GetHoverPoint());
    EXPECT_EQ(2, m_map.GetMarkerRadius());
}

TEST_F(LLMapTest, PointsSnapToAMarkerWithinTheHitRadiusButNotOnIt)
{
    m_map.m_bShowCityMarkers = true;
    auto& markers = m_map.m_arrMarkers;
    markers.SetSize(1);
    markers[0].m_lfLongitude = 36000;
    markers[0].m_lfLatitude = 72000;
    const CPoint ptMarker(m_map.LongitudeToX(36000), m_map.LatitudeToY(72000));
    struct Case
    {
        CPoint ptOffset;
        bool bSnaps;
    } cases[] = {
        {{0, 0}, false}, {{1, 0}, true}, {{3, 4}, true}, {{-5, 0}, true}, {{4, 4}, false}, {{6, 0}, false},
    };
    for (const Case& c : cases)
    {
        const CPoint pt = ptMarker + c.ptOffset;
        EXPECT_EQ(c.bSnaps ? ptMarker : pt, m_map.HitTestMarkers(pt, false)) << c.ptOffset.x << "," << c.ptOffset.y;
    }
    // Without the option nothing snaps.
    m_map.m_bShowCityMarkers = false;
    EXPECT_EQ(ptMarker + CPoint(1, 0), m_map.HitTestMarkers(ptMarker + CPoint(1, 0), false));
}

TEST_F(LLMapTest, AClickNearACitySetsItsPixelInWholeArcSecondsInOneChange)
{
    m_map.m_bShowCityMarkers = true;
    m_map.m_bLiveDragValue = false;
    m_map.m_bSetValueOnPress = true;
    // Tokyo: 139.75 E, 35.67 N.
    const CPoint ptCity(m_map.LongitudeToX(139.75 * kMapDeg), m_map.LatitudeToY(35.67 * kMapDeg));
    test_support::MouseMoveTo(ScreenOf(ptCity + CPoint(2, 2)));
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();

    // The pixel's coordinates cut to whole arc-seconds, not the table's.
    auto whole = [](double lf) { return lf < 0 ? -std::floor(-lf) : std::floor(lf); };
    const double lfLon = whole(m_map.XToLongitude(ptCity.x));
    const double lfLat = whole(m_map.YToLatitude(ptCity.y));
    EXPECT_DOUBLE_EQ(lfLon, m_map.GetLongitude());
    EXPECT_DOUBLE_EQ(lfLat, m_map.GetLatitude());
    ASSERT_EQ(2u, m_parent.m_records.size()); // one changing and one changed record
    EXPECT_EQ(0, m_parent.m_records[0].m_bChanged);
    EXPECT_DOUBLE_EQ(lfLon, m_parent.m_records[0].m_lfNewLongitude);
    EXPECT_DOUBLE_EQ(lfLat, m_parent.m_records[0].m_lfNewLatitude);
    EXPECT_EQ(1, m_parent.m_records[1].m_bChanged);
    EXPECT_EQ(CExtLLMapWnd::TRACKING_HOVER, m_map.GetTrackingState());
}

TEST_F(LLMapTest, PressReleaseAndLiveDragSetTheValueAsTheirOptionsSay)
{
    struct Case
    {
        bool bLive, bPress, bRelease;
        bool bChangedAtPress, bFollowsDrag, bChangedAtRelease;
    } cases[] = {
        {true, false, false, true, true, false},
        {false, true, false, true, false, false},
        {false, false, true, false, false, true},
        {false, false, false, false, false, false},
    };
    int nCase = 0;
    for (const Case& c : cases)
    {
        // Presses far apart in place, so that none is taken for a double click.
        const CPoint ptPress(40 + 60 * nCase, 40), ptDrag(200, 60 + 20 * nCase);
        ++nCase;
        SCOPED_TRACE(nCase);
        m_map.m_bLiveDragValue = c.bLive;
        m_map.m_bSetValueOnPress = c.bPress;
        m_map.m_bSetValueOnRelease = c.bRelease;
        m_map.SetValue(0, 0);
        test_support::MouseMoveTo(ScreenOf(ptPress));
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        EXPECT_EQ(CExtLLMapWnd::TRACKING_BUTTON, m_map.GetTrackingState());
        EXPECT_EQ(c.bChangedAtPress, m_map.GetLongitude() == m_map.XToLongitude(ptPress.x)) << c.bLive << c.bPress;
        test_support::MouseMoveTo(ScreenOf(ptDrag));
        test_support::Settle();
        EXPECT_EQ(c.bFollowsDrag, m_map.GetLongitude() == m_map.XToLongitude(ptDrag.x)) << c.bLive << c.bPress;
        if (!c.bLive)
        {
            EXPECT_EQ(ptDrag, m_map.GetDragPoint());
        }
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        EXPECT_EQ(c.bChangedAtRelease, m_map.GetLongitude() == m_map.XToLongitude(ptDrag.x) && !c.bLive) << c.bRelease;
    }
    // Losing the capture while the button is held cancels the tracking.
    const CPoint ptPress(150, 120);
    test_support::MouseMoveTo(ScreenOf(ptPress));
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    ASSERT_EQ(CExtLLMapWnd::TRACKING_BUTTON, m_map.GetTrackingState());
    m_parent.SetCapture();
    EXPECT_EQ(CExtLLMapWnd::TRACKING_IDLE, m_map.GetTrackingState());
    EXPECT_EQ(CPoint(CExtLLMapWnd::NO_POINT, CExtLLMapWnd::NO_POINT), m_map.GetHoverPoint());
    ::ReleaseCapture();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
}

TEST_F(LLMapTest, ZoneKeysComeFromTheZoneImageByMulDiv)
{
    const COLORREF clrNepal = RGB(132, 159, 80);    // +5.75
    const COLORREF clrMinus35 = RGB(245, 219, 182); // -3.5
    const COLORREF clrStray = RGB(1, 2, 3);         // not in the table
    FillZones(m_map.m_bmpZones, CSize(30, 15),
              {{CRect(0, 0, 30, 15), RGB(101, 123, 219)},
               {CRect(0, 0, 10, 5), clrNepal},
               {CRect(20, 10, 30, 15), clrMinus35},
               {CRect(12, 6, 14, 8), clrStray}});
    m_map.BuildTimeZones(192, 20);
    ASSERT_EQ(4u, m_map.GetZones().size());
    struct Case
    {
        CPoint pt;
        COLORREF clrKey;
        const char* pszTip;
    } cases[] = {
        {{0, 0}, clrNepal, "GMT +5:45"},
        {{94, 44}, clrNepal, "GMT +5:45"},
        {{95, 44}, RGB(101, 123, 219), "GMT 0:00"}, // MulDiv rounds 9.5 up
        {{100, 50}, RGB(101, 123, 219), "GMT 0:00"},
        {{299, 149}, clrMinus35, "GMT -3:30"},
        {{300, 150}, clrMinus35, "GMT -3:30"}, // the edges are inside
        {{125, 65}, clrStray, "GMT 0:00"},     // a colour not in the table: offset 0
        {{301, 0}, COLORREF(-1), ""},
        {{-1, 0}, COLORREF(-1), ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.clrKey, m_map.GetZoneKeyAt(c.pt.x, c.pt.y)) << c.pt.x << "," << c.pt.y;
        EXPECT_STREQ(c.pszTip, m_map.GetZoneTipText(c.pt.x, c.pt.y)) << c.pt.x << "," << c.pt.y;
    }
    // Every work pixel keeps its colour and has the tint alpha.
    BYTE nAlpha = 0;
    EXPECT_EQ(clrNepal, m_map.GetZoneWorkImage().GetPixelColor(1, 1, &nAlpha));
    EXPECT_EQ(20, nAlpha);
}

TEST_F(LLMapTest, PositionTipsShowThePointsCoordinatesAndItsZone)
{
    struct Case
    {
        int nMode;
        CPoint pt;
        const char* pszText;
    } cases[] = {
        {0, {150, 75}, "W:000:00:00.000\nS:00:00:00.000"},
        {1, {225, 0}, "N:90:00:00.000\nE:090:00:00.000"},
        {2, {0, 10}, "W:180:00:00.000"},
        {3, {0, 150}, "S:90:00:00.000"},
        {0, {301, 0}, ""},
    };
    for (const Case& c : cases)
    {
        m_map.SetLayoutMode(c.nMode);
        EXPECT_STREQ(c.pszText, m_map.GetPositionTipText(c.pt.x, c.pt.y)) << c.nMode;
    }
    // With zone tips the zone's text follows.
    FillZones(m_map.m_bmpZones, CSize(30, 15), {{CRect(0, 0, 30, 15), RGB(141, 140, 101)}});
    m_map.BuildTimeZones(192, 20);
    m_map.m_bTimeZoneTip = true;
    m_map.SetLayoutMode(3);
    EXPECT_STREQ("S:90:00:00.000\nGMT +13:00", m_map.GetPositionTipText(0, 150));
}

TEST(LLMapText, OffsetsAndZoneTimesFormat)
{
    struct Case
    {
        double lfOffset;
        const char* pszText;
    } cases[] = {
        {5.75, "GMT +5:45"}, {-3.5, "GMT -3:30"}, {0.0, "GMT 0:00"}, {13.0, "GMT +13:00"}, {-12.0, "GMT -12:00"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszText, CExtLLMapWnd::FormatZoneOffset(c.lfOffset)) << c.lfOffset;

    // The local time of a zone from a fixed reference moment, against the
    // platform's own formatting of the expected moment.
    PinnedLocale locale(kLangEnglishUS);
    CExtLLMapWnd map;
    map.m_dtReference = COleDateTime(2024, 3, 1, 22, 30, 0);
    map.m_bTipShowsTime = true;
    map.m_bTipShowsDate = true;
    CExtLLMapWnd::WORLD_TIME_ZONE zone;
    zone.m_lfOffset = 5.75;
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 2;
    st.wHour = 4;
    st.wMinute = 15;
    char szDate[64] = {}, szTime[64] = {};
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, szDate, sizeof(szDate));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, szTime, sizeof(szTime));
    EXPECT_EQ(std::string(szDate) + "\n" + szTime, std::string(map.GetZoneTimeText(0, 0, zone)));
    zone.m_lfOffset = -3.5;
    map.m_bTipShowsDate = false;
    st.wDay = 1;
    st.wHour = 19;
    st.wMinute = 0;
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, szTime, sizeof(szTime));
    EXPECT_EQ(std::string(szTime), std::string(map.GetZoneTimeText(0, 0, zone)));
    map.m_bTipShowsTime = false;
    EXPECT_STREQ("", map.GetZoneTimeText(0, 0, zone));
}

TEST_F(LLMapTest, TheHighlightPaintsWhatAFullMaskOfTheZoneWould)
{
    const COLORREF clrA = RGB(219, 96, 96), clrB = RGB(143, 178, 239);
    FillZones(m_map.m_bmpZones, CSize(30, 15), {{CRect(0, 0, 30, 15), clrA}, {CRect(15, 0, 30, 15), clrB}});
    m_map.m_bmpMap.CreateFilled(RGB(20, 120, 60), CSize(30, 15));
    m_map.BuildTimeZones(192, 20);
    m_map.m_bHighlightTimeZone = true;
    m_map.m_bShowValueCrossHair = false;
    m_map.m_ptHover = CPoint(250, 40);

    const CRect rc(0, 0, 300, 150);
    auto paint = [&](auto fn) {
        CExtBitmap bmp;
        CClientDC dcScreen(&m_map);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
        CBitmap* pOld = dc.SelectObject(&bitmap);
        fn(dc);
        bmp.FromDC(dc.GetSafeHdc(), rc);
        dc.SelectObject(pOld);
        return bmp;
    };
    // A mask the full way: the work image with the zone's key pixels at the
    // highlight alpha, blended over the whole client.
    auto reference = [&](COLORREF clrZone) {
        CExtBitmap mask;
        mask.AssignFrom(m_map.GetZoneWorkImage());
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 30; ++x)
                if (mask.GetPixelColor(x, y) == clrZone)
                    mask.SetPixelColor(x, y, clrZone, 192);
        return paint([&](CDC& dc) {
            const int nOld = ::SetStretchBltMode(dc.GetSafeHdc(), HALFTONE);
            m_map.m_bmpMap.Draw(dc.GetSafeHdc(), 0, 0, 300, 150, 0, 0, 30, 15);
            mask.AlphaBlend(dc.GetSafeHdc(), 0, 0, 300, 150, 0, 0, 30, 15, 255);
            ::SetStretchBltMode(dc.GetSafeHdc(), nOld);
        });
    };
    auto differing = [](const CExtBitmap& a, const CExtBitmap& b) {
        int n = 0;
        for (int y = 0; y < 150; y += 3)
            for (int x = 0; x < 300; x += 3)
                n += a.GetPixelColor(x, y) != b.GetPixelColor(x, y) ? 1 : 0;
        return n;
    };
    // Zone B, then A (the pixels of both relit), then B again.
    struct Step
    {
        CPoint ptHover;
        COLORREF clrZone;
    } steps[] = {{{250, 40}, clrB}, {{20, 40}, clrA}, {{260, 100}, clrB}};
    CExtBitmap previous;
    for (const Step& step : steps)
    {
        m_map.m_ptHover = step.ptHover;
        const CExtBitmap mine = paint([&](CDC& dc) { m_map.PaintMapBackground(dc); });
        EXPECT_EQ(0, differing(mine, reference(step.clrZone))) << step.ptHover.x;
        if (!previous.IsEmpty())
        {
            EXPECT_NE(0, differing(mine, previous)) << step.ptHover.x;
        }
        previous.AssignFrom(mine);
    }
}

// A map image of the client's size is drawn unscaled from a copy the image
// keeps: the pixels are the image's, and a change of the image (a rectangle
// filled, a new image of the same size) shows at the next paint.
TEST_F(LLMapTest, AnUnscaledMapShowsTheImageAfterEveryChange)
{
    m_map.m_bHighlightTimeZone = false;
    m_map.m_bShowValueCrossHair = false;
    auto paint = [&] {
        CExtBitmap bmp;
        CClientDC dcScreen(&m_map);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dcScreen, 300, 150);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        m_map.PaintMapBackground(dc);
        bmp.FromDC(dc.GetSafeHdc(), CRect(0, 0, 300, 150));
        dc.SelectObject(pOld);
        return bmp;
    };
    auto differing = [&](const CExtBitmap& painted) {
        int n = 0;
        for (int y = 0; y < 150; y += 2)
            for (int x = 0; x < 300; x += 2)
                n += painted.GetPixelColor(x, y) != m_map.m_bmpMap.GetPixelColor(x, y) ? 1 : 0;
        return n;
    };
    FillZones(m_map.m_bmpMap, CSize(300, 150),
              {{CRect(0, 0, 300, 150), RGB(20, 120, 60)}, {CRect(40, 10, 200, 90), RGB(200, 40, 40)}});
    EXPECT_EQ(0, differing(paint()));
    m_map.m_bmpMap.FillRect(RGB(250, 250, 10), CRect(100, 50, 290, 140));
    EXPECT_EQ(0, differing(paint())) << "a filled rectangle";
    m_map.m_bmpMap.CreateFilled(RGB(90, 10, 160), CSize(300, 150));
    EXPECT_EQ(0, differing(paint())) << "a new image";
}

int CALLBACK CollectMapStretchModes(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    if (pRecord->iType == EMR_SETSTRETCHBLTMODE)
        reinterpret_cast<std::vector<DWORD>*>(lParam)->push_back(
            reinterpret_cast<const EMRSETSTRETCHBLTMODE*>(pRecord)->iMode);
    return 1;
}

// The map is stretched with HALFTONE where the holder's platform flags allow
// it and with COLORONCOLOR where they do not (a system outside the NT
// family); the DC's mode is given back afterwards. Read from the stretch
// modes a metafile records.
TEST_F(LLMapTest, TheStretchModeFollowsTheHoldersHalftoneFlag)
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    ASSERT_NE(pHolder, nullptr);
    const OSVERSIONINFOA saved = pHolder->m_osVersionInfo;
    struct Case
    {
        DWORD dwMajor, dwMinor, dwPlatform;
        DWORD dwMode;
    };
    for (const Case& c :
         {Case{5, 1, VER_PLATFORM_WIN32_NT, HALFTONE}, Case{4, 10, VER_PLATFORM_WIN32_WINDOWS, COLORONCOLOR}})
    {
        SCOPED_TRACE(c.dwPlatform);
        pHolder->ApplyOsVersion(c.dwMajor, c.dwMinor, c.dwPlatform);
        HDC hDcRecord = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hDcRecord, nullptr);
        ::SetStretchBltMode(hDcRecord, BLACKONWHITE);
        CDC dc;
        dc.Attach(hDcRecord);
        m_map.PaintMapBackground(dc);
        dc.Detach();
        HENHMETAFILE hEmf = ::CloseEnhMetaFile(hDcRecord);
        std::vector<DWORD> modes;
        ::EnumEnhMetaFile(nullptr, hEmf, &CollectMapStretchModes, &modes, nullptr);
        ::DeleteEnhMetaFile(hEmf);
        EXPECT_EQ((std::vector<DWORD>{BLACKONWHITE, c.dwMode, BLACKONWHITE}), modes);
    }
    pHolder->ApplyOsVersion(saved.dwMajorVersion, saved.dwMinorVersion, saved.dwPlatformId);
}

} // namespace

namespace {

// The linked images: their sizes, and the nominal zones they carry.
TEST(LLMapImages, TheLinkedImagesLoadWithTheirZones)
{
    CMapParent parent;
    CExtLLMapWnd map;
    ASSERT_TRUE(map.Create(&parent, CRect(0, 0, 300, 150), 7));
    struct Case
    {
        bool bLarge;
        CSize size;
    } cases[] = {{false, CSize(300, 150)}, {true, CSize(1000, 500)}};
    for (const Case& c : cases)
    {
        map.LoadMapImages(c.bLarge, true, false, false);
        EXPECT_EQ(c.size, map.m_bmpMap.GetSize()) << c.bLarge;
        EXPECT_EQ(c.size, map.m_bmpZones.GetSize()) << c.bLarge;
        // Every zone colour is one of the table's.
        for (const CExtLLMapWnd::WORLD_TIME_ZONE& zone : map.GetZones())
        {
            bool bKnown = false;
            for (const LL_TIME_ZONE_COLOR& row : g_WorldTimeZoneColors)
                bKnown = bKnown || row.m_clrKey == zone.m_clrKey;
            EXPECT_TRUE(bKnown) << std::hex << zone.m_clrKey;
        }
        EXPECT_EQ(30u, map.GetZones().size()) << c.bLarge; // 25 hour bands and 5 off-hour offsets
        struct Place
        {
            double lfLon, lfLat;
            const char* pszTip;
        } places[] = {
            {78, 22, "GMT +5:30"},    {84.5, 28, "GMT +5:45"}, {0, 0, "GMT 0:00"},
            {-150, 20, "GMT -10:00"}, {54, 32, "GMT +3:30"},
        };
        for (const Place& p : places)
            EXPECT_STREQ(p.pszTip,
                         map.GetZoneTipText(map.LongitudeToX(p.lfLon * kMapDeg), map.LatitudeToY(p.lfLat * kMapDeg)))
                << p.lfLon << "," << p.lfLat;
    }
}

} // namespace
