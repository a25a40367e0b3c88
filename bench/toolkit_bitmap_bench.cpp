// Benchmark of alpha-blended image drawing:
//   toolkit_bitmap_bench.exe [iterations]
// Blends a 256 x 256 32-bit image with per-pixel alpha onto a 32-bit memory
// DC and prints megapixels per second for: the platform's AlphaBlend of a
// ready premultiplied section (the reference), CExtBitmap::AlphaBlend through
// the toolkit's own blending (straight and premultiplied image, full and
// half constant alpha), through the platform (a premultiplied section made
// per call) and CExtBitmapCache (the section kept). Rounds are interleaved;
// the best of five counts. Each figure is printed with its ratio to the
// reference and the target ratio beside it, after the same figure with the
// rows blended and premultiplied by the scalar forms (as before the SSE2
// forms) and, through the platform, premultiplied by the SSE2 form (what
// processors without AVX2 get); the program is built for x64 and x86 and
// says which one runs and which forms the rows take.
#include "toolkit/base/alpha_blend_rows.h"
#include "toolkit/base/bitmap_cache.h"
#include "toolkit/base/pm_bridge.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kSize = 256;

class BenchHolder : public CExtPmHolder
{
public:
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

// The image: colours and alpha vary over the whole range.
class BenchBitmap : public CExtBitmapCache
{
public:
    void Fill()
    {
        BITMAPINFOHEADER* pHeader = AllocateBlock(kSize, kSize, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0);
        AttachBlock(pHeader);
        for (int y = 0; y < kSize; ++y)
        {
            BYTE* p = GetScanLine(y);
            for (int x = 0; x < kSize; ++x, p += 4)
            {
                p[0] = static_cast<BYTE>(x);
                p[1] = static_cast<BYTE>(y);
                p[2] = static_cast<BYTE>(x ^ y);
                p[3] = static_cast<BYTE>((x + y) / 2);
            }
        }
        NotifyChanged();
    }
};

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER freq)
{
    return double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
}

} // namespace

int main(int argc, char** argv)
{
    const int nIterations = argc > 1 ? std::atoi(argv[1]) : 200;
    BenchHolder holder;
    if (holder.m_pfnMsImgAlphaBlend == nullptr)
    {
        std::printf("no platform AlphaBlend\n");
        return 1;
    }
    const CExtPmHolder::PFNALPHABLEND pfnPlatform = holder.m_pfnMsImgAlphaBlend;

    BenchBitmap straight;
    straight.Fill();
    CExtBitmap premultiplied(straight);
    premultiplied.SetPremultipliedFlag(true);
    premultiplied.PremultiplyAlpha(true);
    CExtBitmapCache cached;
    cached.AssignFrom(straight);

    // Target: a 32-bit DIB section in a memory DC. Source of the reference:
    // the premultiplied pixels in a section of their own.
    HDC hTarget = ::CreateCompatibleDC(nullptr);
    HBITMAP hTargetBitmap = CreateSection32(hTarget, kSize, kSize);
    HGDIOBJ hOldTarget = ::SelectObject(hTarget, hTargetBitmap);
    HDC hSource = ::CreateCompatibleDC(nullptr);
    HBITMAP hSourceBitmap = premultiplied.CreateHBITMAP();
    HGDIOBJ hOldSource = ::SelectObject(hSource, hSourceBitmap);
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    // The toolkit's own blending: the platform's is hidden from the image
    // for the call. With bScalar the rows are blended by the scalar forms,
    // as before the SSE2 forms were added, for the comparison in one run.
    const auto ownBlending = [&](const CExtBitmap& image, BYTE nConstantAlpha, bool bScalar) {
        const CExtBitmap* pImage = &image;
        return [&, pImage, nConstantAlpha, bScalar] {
            holder.m_pfnMsImgAlphaBlend = nullptr;
            ExtBlendRowsKeepScalar(bScalar);
            pImage->CExtBitmap::AlphaBlend(hTarget, 0, 0, kSize, kSize, 0, 0, kSize, kSize, nConstantAlpha);
            ExtBlendRowsKeepScalar(false);
            holder.m_pfnMsImgAlphaBlend = pfnPlatform;
        };
    };
    // CExtBitmap::AlphaBlend of the straight image through the platform: a
    // premultiplied section is made per call, by the scalar rows, the SSE2
    // rows or the widest rows the processor has.
    enum Rows
    {
        ROWS_SCALAR,
        ROWS_SSE2,
        ROWS_WIDEST
    };
    const auto platformBlending = [&](Rows rows) {
        return [&, rows] {
            ExtBlendRowsKeepScalar(rows == ROWS_SCALAR);
            ExtPremultiplyRowsKeepSse2(rows == ROWS_SSE2);
            straight.CExtBitmap::AlphaBlend(hTarget, 0, 0, kSize, kSize, 0, 0, kSize, kSize, 255);
            ExtPremultiplyRowsKeepSse2(false);
            ExtBlendRowsKeepScalar(false);
        };
    };

    struct Run
    {
        const char* pszName;
        std::function<void()> fn;
        double dTarget; // the ratio to the reference to reach; 0: none
        double dBest;
    };
    std::vector<Run> runs = {
        {"platform AlphaBlend, ready section (reference)",
         [&] { pfnPlatform(hTarget, 0, 0, kSize, kSize, hSource, 0, 0, kSize, kSize, bf); }, 0, 0},
        {"own blending, straight image, scalar rows", ownBlending(straight, 255, true), 0, 0},
        {"own blending, straight image", ownBlending(straight, 255, false), 1.0, 0},
        {"own blending, constant alpha 128, scalar rows", ownBlending(straight, 128, true), 0, 0},
        {"own blending, constant alpha 128", ownBlending(straight, 128, false), 1.0, 0},
        {"own blending, premultiplied image, scalar rows", ownBlending(premultiplied, 255, true), 0, 0},
        {"own blending, premultiplied image", ownBlending(premultiplied, 255, false), 1.0, 0},
        {"through the platform, scalar premultiplying", platformBlending(ROWS_SCALAR), 0, 0},
        {"through the platform, SSE2 premultiplying", platformBlending(ROWS_SSE2), 0, 0},
        {"CExtBitmap::AlphaBlend through the platform", platformBlending(ROWS_WIDEST), 0.9, 0},
        {"CExtBitmapCache::AlphaBlend (kept section)",
         [&] { cached.AlphaBlend(hTarget, 0, 0, kSize, kSize, 0, 0, kSize, kSize, 255); }, 0, 0},
    };

    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    const double dMegapixels = double(kSize) * kSize * nIterations / 1e6;
    for (int nRound = 0; nRound < 5; ++nRound)
    {
        for (Run& run : runs)
        {
            run.fn(); // warm
            ::GdiFlush();
            LARGE_INTEGER a, b;
            ::QueryPerformanceCounter(&a);
            for (int i = 0; i < nIterations; ++i)
                run.fn();
            ::GdiFlush();
            ::QueryPerformanceCounter(&b);
            const double dRate = dMegapixels / Seconds(a, b, freq);
            if (dRate > run.dBest)
                run.dBest = dRate;
        }
    }
#if defined(_WIN64)
    const char* pszTarget = "x64";
#else
    const char* pszTarget = "x86";
#endif
    std::printf("alpha blending a %dx%d 32-bit image (%s, %s rows, %s premultiplying), %d blends per round, best of 5 "
                "rounds\n",
                kSize, kSize, pszTarget, ExtBlendRowsUseSse2() ? "SSE2" : "scalar",
                ExtPremultiplyRowsUseAvx2() ? "AVX2"
                : ExtBlendRowsUseSse2()     ? "SSE2"
                                            : "scalar",
                nIterations);
    for (const Run& run : runs)
    {
        std::printf("  %-52s %8.1f MP/s  %5.2fx the platform", run.pszName, run.dBest, run.dBest / runs[0].dBest);
        if (run.dTarget > 0)
            std::printf(" (target >= %.1fx)", run.dTarget);
        std::printf("\n");
    }

    ::SelectObject(hSource, hOldSource);
    ::DeleteObject(hSourceBitmap);
    ::DeleteDC(hSource);
    ::SelectObject(hTarget, hOldTarget);
    ::DeleteObject(hTargetBitmap);
    ::DeleteDC(hTarget);
    return 0;
}
