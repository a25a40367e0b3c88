// Benchmark of the Studio 2010 dock site:
//   toolkit_studio_dock_site_bench.exe [iterations]
// Paints the Studio 2010 theme's dock-site background (two vertical
// gradients and the 800 x 800 dot pattern tiled over them) over a 1600 x 1200
// window into a 32-bit memory DC, against the platform doing the same work
// in the same run: two GradientFill halves and the pattern as a ready
// premultiplied section alpha-blended tile by tile. Rounds are interleaved;
// the best of five counts. Target: at most 1.5 times the platform's time.
#include "toolkit/base/bitmap.h"
#include "toolkit/theme/paint_manager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The theme paints over the window's client area while the platform loop runs to these constants
// directly. Both cover the same pixels only because the window is a bare WS_POPUP, whose client
// area is the full window size.
const int kWidth = 1600;
const int kHeight = 1200;

class BenchStudio2010 : public CExtPaintManagerStudio2010
{
public:
    // Prepares the theme object without installing it in g_PaintManager; main calls its painter
    // and reads its docker colours and pattern straight from this instance.
    BenchStudio2010()
    {
        RefreshFontsAndSysColors();
        SetupThemeColors();
    }
};

// The ticks are subtracted as integers before the conversion to double, so a large counter value
// costs no precision.
double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER freq)
{
    return double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
}

// The height is negated to ask for a top-down section: row 0 comes first in memory, which main's y
// * cx + x indexing relies on.
HBITMAP CreateSection(HDC hDC, int cx, int cy, void** ppBits)
{
    return CreateSection32(hDC, cx, -cy, ppBits);
}

void VerticalGradient(HDC hDC, int top, int bottom, COLORREF clrTop, COLORREF clrBottom)
{
    // TRIVERTEX channels are 16 bits wide, so each 8-bit value moves to the high byte: 255 becomes
    // 0xFF00. The bottom edge is exclusive, so two calls that share an edge neither overlap nor
    // leave a gap.
    TRIVERTEX v[2] = {{0, top, static_cast<COLOR16>(GetRValue(clrTop) << 8),
                       static_cast<COLOR16>(GetGValue(clrTop) << 8), static_cast<COLOR16>(GetBValue(clrTop) << 8), 0},
                      {kWidth, bottom, static_cast<COLOR16>(GetRValue(clrBottom) << 8),
                       static_cast<COLOR16>(GetGValue(clrBottom) << 8), static_cast<COLOR16>(GetBValue(clrBottom) << 8),
                       0}};
    GRADIENT_RECT r = {0, 1};
    ::GdiGradientFill(hDC, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
}

} // namespace

int main(int argc, char** argv)
{
    const int nIterations = argc > 1 ? std::atoi(argv[1]) : 20;
    BenchStudio2010 pm;
    CWnd wnd;
    if (!wnd.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP, CRect(0, 0, kWidth, kHeight), nullptr, 0))
    {
        std::printf("no window\n");
        return 1;
    }
    CRect rcClient;
    wnd.GetClientRect(&rcClient);

    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    void* pBits = nullptr;
    HBITMAP hTarget = CreateSection(hScreen, rcClient.Width(), rcClient.Height(), &pBits);
    // The previous bitmap is kept because a bitmap must be selected out of its DC before
    // DeleteObject can free it.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hTarget);

    // The platform's pattern: a ready premultiplied section of the same dots.
    const CExtBitmap& pattern = pm.m_bmpDockerPattern;
    const CSize sizePattern = pattern.GetSize();
    void* pPatternBits = nullptr;
    HBITMAP hPattern = CreateSection(hScreen, sizePattern.cx, sizePattern.cy, &pPatternBits);
    ::ReleaseDC(nullptr, hScreen);
    for (int y = 0; y < sizePattern.cy; ++y)
        for (int x = 0; x < sizePattern.cx; ++x)
        {
            BYTE nAlpha = 0;
            const COLORREF clr = pattern.GetPixelColor(x, y, &nAlpha);
            // AC_SRC_ALPHA needs colour channels already multiplied by alpha. Red 200 at alpha 128
            // is stored as 200 * 128 / 255 = 100, rounded down. Alpha takes the top byte, then
            // red, green and blue.
            const DWORD px = (DWORD(nAlpha) << 24) | (DWORD(GetRValue(clr) * nAlpha / 255) << 16) |
                             (DWORD(GetGValue(clr) * nAlpha / 255) << 8) | DWORD(GetBValue(clr) * nAlpha / 255);
            static_cast<DWORD*>(pPatternBits)[y * sizePattern.cx + x] = px;
        }
    CDC dcPattern;
    dcPattern.CreateCompatibleDC(nullptr);
    HGDIOBJ hOldPattern = ::SelectObject(dcPattern.GetSafeHdc(), hPattern);
    // The constant alpha of 255 leaves the blending to each pixel's own alpha.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    double dBestTheme = 1e9, dBestPlatform = 1e9;
    for (int nRound = 0; nRound < 5; ++nRound)
    {
        // t1 both ends the theme's span and starts the platform's. GDI may batch calls, so each
        // span is flushed before its closing time stamp; otherwise queued drawing could be charged
        // to the other side.
        LARGE_INTEGER t0, t1, t2;
        ::QueryPerformanceCounter(&t0);
        for (int i = 0; i < nIterations; ++i)
            pm.PaintDockSiteBackground(dc, &wnd);
        ::GdiFlush();
        ::QueryPerformanceCounter(&t1);
        for (int i = 0; i < nIterations; ++i)
        {
            const int nMid = kHeight / 2;
            VerticalGradient(dc.GetSafeHdc(), 0, nMid, pm.m_clrDockerTop, pm.m_clrDockerMiddle);
            VerticalGradient(dc.GetSafeHdc(), nMid, kHeight, pm.m_clrDockerMiddle, pm.m_clrDockerBottom);
            for (int y = 0; y < kHeight; y += sizePattern.cy)
                for (int x = 0; x < kWidth; x += sizePattern.cx)
                {
                    // Tiles are cut at the right and bottom edges, with equal source and target
                    // sizes so nothing is stretched. With an 800 x 800 pattern, both columns are
                    // whole and the second row is 400 high, giving four blends per iteration.
                    const int cx = std::min<int>(sizePattern.cx, kWidth - x);
                    const int cy = std::min<int>(sizePattern.cy, kHeight - y);
                    ::GdiAlphaBlend(dc.GetSafeHdc(), x, y, cx, cy, dcPattern.GetSafeHdc(), 0, 0, cx, cy, blend);
                }
        }
        ::GdiFlush();
        ::QueryPerformanceCounter(&t2);
        // The minimum is kept because interruptions from other work only lengthen a round.
        dBestTheme = std::min(dBestTheme, Seconds(t0, t1, freq));
        dBestPlatform = std::min(dBestPlatform, Seconds(t1, t2, freq));
    }
    // Converts a whole round to milliseconds per paint: 0.2 s over 20 iterations gives 10 ms.
    const double dTheme = dBestTheme / nIterations * 1000.0, dPlatform = dBestPlatform / nIterations * 1000.0;
    std::printf("toolkit_studio_dock_site_bench (%s): %d x %d, %d iterations, best of 5\n",
                sizeof(void*) == 8 ? "x64" : "x86", kWidth, kHeight, nIterations);
    std::printf("  platform (2 GradientFill + tiled AlphaBlend): %.3f ms\n", dPlatform);
    std::printf("  Studio 2010 PaintDockSiteBackground:          %.3f ms  ratio %.2f (target <= 1.50)\n", dTheme,
                dTheme / dPlatform);

    ::SelectObject(dcPattern.GetSafeHdc(), hOldPattern);
    ::DeleteObject(hPattern);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hTarget);
    wnd.DestroyWindow();
    return 0;
}
