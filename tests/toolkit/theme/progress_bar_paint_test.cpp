// Progress bars: the skinned Office 2007 body (border, track, fill up to the
// value, the marquee block) in both orientations, its failures, and the
// themes that leave the bar to the caller.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "synthetic_skins.h"
#include "tests/support/progress_ranges.h"

#include <algorithm>
#include <string>
#include <vector>
#include <vssym32.h>

namespace progress_bar_paint_test {

namespace {

using namespace button_paint;
using Params = CExtPaintManager::ProgressPaintParams;

using CProbeLunaBlue = CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>;

// A horizontal bar of 200 x 20 at (10, 10) and a vertical one of 20 x 200;
// the border padding is 2, so the working area is 196 long.
const RECT kBarH = {10, 10, 210, 30};
const RECT kBarV = {10, 10, 30, 210};
constexpr int kWorkLength = 196;

// Every pixel outside the rectangle still shows the background.
bool UntouchedOutside(const Surface& surface, const RECT& rc, int cx, int cy)
{
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (!::PtInRect(&rc, POINT{x, y}) && surface.At(x, y) != kBackground)
                return false;
    return true;
}

class ProgressPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prepare(m_pm);
        synthetic_skins::Install(m_pm);
    }

    CProbeLunaBlue m_pm;
    Surface m_surface{240, 240};
};

// The fill covers the working area from its start up to the value, the
// track the rest; 1 % of 196 pixels is 2 pixels, not the fill skin's rounded
// end of 10.
TEST_F(ProgressPaint, SkinnedFillEndsAtTheValue)
{
    struct Case
    {
        int nPos;
        int nRange;
        int nFill; // pixels of fill along the bar
    };
    const Case cases[] = {{0, 100, 0},  {1, 100, 2}, {50, 100, 98}, {100, 100, kWorkLength}, {150, 100, kWorkLength},
                          {-5, 100, 0}, {5, 0, 0}};
    for (const bool bHorz : {true, false})
    {
        const RECT& rcBar = bHorz ? kBarH : kBarV;
        const char* pszSkin = bHorz ? "m_bmpProgressH" : "m_bmpProgressV";
        const COLORREF clrFill = synthetic_skins::CellColor(pszSkin, 0);
        const COLORREF clrTrack = synthetic_skins::CellColor(pszSkin, 1);
        const COLORREF clrBorder =
            synthetic_skins::CellColor(bHorz ? "m_bmpProgressBorderH" : "m_bmpProgressBorderV", 0);
        for (const Case& c : cases)
        {
            const std::string strCase = std::string(bHorz ? "horizontal " : "vertical ") + std::to_string(c.nPos) +
                                        "/" + std::to_string(c.nRange);
            m_surface.Clear();
            Params params(c.nPos, c.nRange, rcBar, bHorz, true, true);
            EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), params)) << strCase;
            const CRect rcWork(rcBar.left + 2, rcBar.top + 2, rcBar.right - 2, rcBar.bottom - 2);
            CRect rcFill = rcWork;
            if (bHorz)
                rcFill.right = rcFill.left + c.nFill;
            else
                rcFill.top = rcFill.bottom - c.nFill;
            if (c.nFill == 0)
                rcFill.SetRectEmpty();
            EXPECT_EQ(rcFill, m_surface.Bounds(clrFill)) << strCase;
            EXPECT_EQ(rcWork.Width() * rcWork.Height() - rcFill.Width() * rcFill.Height(),
                      m_surface.Count(rcWork, clrTrack))
                << strCase << ": the track fills the rest";
            EXPECT_EQ(clrBorder, m_surface.At(rcBar.left, rcBar.top)) << strCase;
            EXPECT_EQ(clrBorder, m_surface.At(rcBar.right - 1, rcBar.bottom - 1)) << strCase;
            EXPECT_TRUE(UntouchedOutside(m_surface, rcBar, 240, 240)) << strCase;
        }
    }
}

// Every range of the table, as a bar hands it over (position and span from
// the lower bound, in 64 bits): the skinned fill's pixels and the marquee
// block's place are the share due; the record's own arithmetic, which the
// native theme shares, likewise.
TEST_F(ProgressPaint, WideRangesFillTheirShare)
{
    const COLORREF clrFill = synthetic_skins::CellColor("m_bmpProgressH", 0);
    for (const test_support::ProgressRangeCase& c : test_support::kProgressRanges)
    {
        SCOPED_TRACE(c.name);
        const long long nPos = static_cast<long long>(c.nPos) - c.nLower;
        const long long nRange = static_cast<long long>(c.nUpper) - c.nLower;
        m_surface.Clear();
        Params params(nPos, nRange, kBarH, true, true, true);
        EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), params));
        const CRect rcFill = m_surface.Bounds(clrFill);
        EXPECT_TRUE(test_support::FillIsDue(c, kWorkLength, rcFill.Width())) << rcFill.Width();
        EXPECT_TRUE(test_support::FillIsDue(c, 1000, params.GetFillLength(1000)));

        params.m_bMarquee = true;
        int nOffset = 0, nBlock = 0;
        params.GetMarqueeBlock(300, nOffset, nBlock);
        EXPECT_EQ(100, nBlock);
        EXPECT_TRUE(test_support::FillIsDue(c, 200, nOffset)) << nOffset;
    }
}

// Endless mode: a block of numerator / denominator of the bar, placed
// between the start (position 0) and the end (position = range).
TEST_F(ProgressPaint, MarqueeBlockMovesAlongTheBar)
{
    struct Case
    {
        int nPos;
        int nNumerator;
        int nDenominator;
    };
    const Case cases[] = {{0, 1, 3}, {50, 1, 3}, {100, 1, 3}, {30, 1, 4}, {250, 1, 3}, {50, 5, 3}, {50, 1, 0}};
    for (const bool bHorz : {true, false})
    {
        const RECT& rcBar = bHorz ? kBarH : kBarV;
        const COLORREF clrFill = synthetic_skins::CellColor(bHorz ? "m_bmpProgressH" : "m_bmpProgressV", 0);
        for (const Case& c : cases)
        {
            m_surface.Clear();
            Params params(c.nPos, 100, rcBar, bHorz, true, true);
            params.m_bMarquee = true;
            params.m_nMarqueeNumerator = c.nNumerator;
            params.m_nMarqueeDenominator = c.nDenominator;
            EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), params));
            // Fractions beyond the bar are held to it.
            int nBlock = c.nDenominator > 0 ? ::MulDiv(kWorkLength, c.nNumerator, c.nDenominator) : kWorkLength;
            nBlock = std::min(nBlock, kWorkLength);
            const int nOffset = ::MulDiv(kWorkLength - nBlock, std::min(c.nPos, 100), 100);
            CRect rcBlock(rcBar.left + 2, rcBar.top + 2, rcBar.right - 2, rcBar.bottom - 2);
            if (bHorz)
            {
                rcBlock.left += nOffset;
                rcBlock.right = rcBlock.left + nBlock;
            }
            else
            {
                rcBlock.bottom -= nOffset;
                rcBlock.top = rcBlock.bottom - nBlock;
            }
            EXPECT_EQ(rcBlock, m_surface.Bounds(clrFill))
                << (bHorz ? "horizontal " : "vertical ") << c.nPos << " " << c.nNumerator << "/" << c.nDenominator;
            EXPECT_TRUE(UntouchedOutside(m_surface, rcBar, 240, 240));
        }
    }
}

TEST_F(ProgressPaint, BorderlessAndTinyBars)
{
    // Without the border flag the track starts at the bar's edge.
    Params params(50, 100, kBarH, true, true, false);
    EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), params));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpProgressH", 0), m_surface.At(kBarH.left, kBarH.top));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpProgressH", 1), m_surface.At(kBarH.right - 1, kBarH.bottom - 1));

    // A bar no larger than the border padding: the border only, and true.
    m_surface.Clear();
    const RECT rcTiny = {10, 10, 14, 14};
    Params tiny(50, 100, rcTiny, true, true, true);
    EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), tiny));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpProgressBorderH", 0), m_surface.At(11, 11));
    EXPECT_TRUE(UntouchedOutside(m_surface, rcTiny, 240, 240));
}

// Each failure answers false so that the caller paints the classic bar.
TEST_F(ProgressPaint, FailuresLeaveTheBarToTheCaller)
{
    Params params(50, 100, kBarH, true, true, true);
    Params empty(50, 100, RECT{20, 20, 20, 40}, true, true, true);
    EXPECT_FALSE(m_pm.PaintProgress(m_surface.DC(), empty)) << "empty rectangle";

    m_pm.m_bHighContrast = true;
    EXPECT_FALSE(m_pm.PaintProgress(m_surface.DC(), params)) << "high contrast";
    m_pm.m_bHighContrast = false;

    m_pm.m_bmpProgressBorderH.Empty();
    EXPECT_FALSE(m_pm.PaintProgress(m_surface.DC(), params)) << "no border skin";
    params.m_bBorder = false;
    EXPECT_TRUE(m_pm.PaintProgress(m_surface.DC(), params)) << "the border skin is needed only with a border";
    m_pm.m_bmpProgressH.Empty();
    m_surface.Clear();
    EXPECT_FALSE(m_pm.PaintProgress(m_surface.DC(), params)) << "no bar skin";
    EXPECT_EQ(CRect(), m_surface.Bounds(synthetic_skins::CellColor("m_bmpProgressH", 1)));
}

TEST(ProgressPaintThemes, BaseXpAndOffice2003LeaveTheBarToTheCaller)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    Surface surface(240, 240);
    for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp),
                                  static_cast<CExtPaintManager*>(&office2003)})
    {
        Prepare(*pPM);
        Params params(50, 100, kBarH, true, true, true);
        EXPECT_FALSE(pPM->PaintProgress(surface.DC(), params)) << pPM->GetRuntimeClass()->m_lpszClassName;
        params.m_bMarquee = true;
        EXPECT_FALSE(pPM->PaintProgress(surface.DC(), params));
        EXPECT_TRUE(UntouchedOutside(surface, RECT{0, 0, 0, 0}, 240, 240)) << "nothing painted";
    }
}

} // namespace

namespace {

// The native theme through the fake visual style, its chunk sizes answered
// (8 long, 2 apart) unless g_bChunkSizes is false.
bool g_bChunkSizes = true;

HRESULT WINAPI StyleMetric(HTHEME, HDC, int, int, int nPropId, int* pnValue)
{
    if (!g_bChunkSizes)
        return E_FAIL;
    *pnValue = nPropId == TMT_PROGRESSCHUNKSIZE ? 8 : 2;
    return S_OK;
}

TEST(ProgressPaintThemes, NativeBarAndChunks)
{
    using fake_visual_style::Scope;
    CExtPaintManagerNativeXP pm;
    Surface surface(240, 240);
    Params params(50, 100, RECT{10, 10, 110, 25}, true, false, false);
    params.m_bMarquee = true;
    {
        Scope classic(false);
        EXPECT_FALSE(pm.PaintProgress(surface.DC(), params)) << "without visual styles";
    }

    Scope style(true);
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    ux.m_entryPoints.pfnGetThemeMetric = StyleMetric;
    const std::vector<fake_visual_style::DrawnPart>& drawn = Scope::Drawn();

    // A marquee bar of 100 x 15 moves its block over 90 pixels: 30 long at
    // offset 30; chunks of 8 every 10 pixels inside the block less 2.
    Scope::Drawn().clear();
    EXPECT_TRUE(pm.PaintProgress(surface.DC(), params));
    ASSERT_EQ(4u, drawn.size());
    EXPECT_EQ(PP_BAR, drawn[0].nPart);
    EXPECT_EQ(CRect(10, 10, 110, 25), drawn[0].rc);
    const int arrChunkLeft[3] = {42, 52, 62};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(PP_CHUNK, drawn[i + 1].nPart);
        EXPECT_EQ(CRect(arrChunkLeft[i], 12, arrChunkLeft[i] + 8, 23), drawn[i + 1].rc) << i;
    }
    EXPECT_EQ(CRect(62, 14, 66, 21), drawn[3].rcClip) << "the last chunk cut at the block's end";

    // A vertical bar at 50 % fills from the bottom; without chunk sizes only
    // the bar is drawn.
    g_bChunkSizes = false;
    Scope::Drawn().clear();
    Params vertical(50, 100, RECT{10, 10, 25, 110}, false, false, false);
    EXPECT_TRUE(pm.PaintProgress(surface.DC(), vertical));
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ(PP_BARVERT, drawn[0].nPart);
    g_bChunkSizes = true;
    Scope::Drawn().clear();
    EXPECT_TRUE(pm.PaintProgress(surface.DC(), vertical));
    ASSERT_LE(2u, drawn.size());
    EXPECT_EQ(PP_CHUNKVERT, drawn[1].nPart);
    EXPECT_EQ(CRect(12, 100, 23, 108), drawn[1].rc) << "the first chunk at the bottom";
    EXPECT_FALSE(ux.IsThemeOpen());
}

} // namespace

} // namespace progress_bar_paint_test
