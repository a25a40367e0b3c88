// Benchmark of image resampling:
//   toolkit_resample_bench.exe [rounds]
// Scales a 1024 x 768 32-bit image with per-pixel alpha up to 1280 x 960 and
// down to 512 x 384 with CExtBitmap::Scale (Lanczos and box kernels) and, for
// comparison, StretchBlt with HALFTONE of the same pixels between two 32-bit
// DIB sections. Prints megapixels of the result per second; rounds are
// interleaved and the best round counts.
#include "toolkit/base/bitmap.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Both the CExtBitmap source and the GDI section take their size from these constants, so the two
// ways of scaling start from equally many pixels.
const int kWidth = 1024;
const int kHeight = 768;

class BenchBitmap : public CExtBitmap
{
public:
    // Must run before the bitmap is copied or read: it gives the object its 32-bit block, then
    // writes every pixel through raw row pointers.
    void Fill()
    {
        AttachBlock(AllocateBlock(kWidth, kHeight, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0));
        for (int y = 0; y < kHeight; ++y)
        {
            // The row address is asked for anew on each row, so the loop assumes nothing about row
            // order or padding.
            BYTE* p = GetScanLine(y);
            for (int x = 0; x < kWidth; ++x, p += 4)
            {
                // The casts keep the low 8 bits, so this ramp repeats every 256 columns.
                p[0] = static_cast<BYTE>(x);
                p[1] = static_cast<BYTE>(y);
                p[2] = static_cast<BYTE>(x ^ y);
                // Alpha spans the whole byte without wrapping: the last pixel gives (1023 + 767) /
                // 7 = 255.
                p[3] = static_cast<BYTE>((x + y) / 7);
            }
        }
        NotifyChanged();
    }
};

using bench_clock::Now;

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number makes atoi return 0, which is raised to 1 round.
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    BenchBitmap source;
    source.Fill();

    // The platform's reference: the same pixels in a section, stretched into
    // a section of the target size.
    void* pSourceBits = nullptr;
    HBITMAP hSource = CreateSection32(nullptr, kWidth, kHeight, &pSourceBits);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            RGBQUAD px;
            source.GetPixel(x, kHeight - 1 - y, px);
            // Rows go in reversed: row 0 of the section receives source row 767. Pixel x = 2 of
            // row 1 lands at byte (1024 + 2) * 4 = 4104.
            std::memcpy(static_cast<BYTE*>(pSourceBits) + (size_t(y) * kWidth + x) * 4, &px, 4);
        }
    HDC hSourceDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldSource = ::SelectObject(hSourceDC, hSource);

    struct Target
    {
        const char* name;
        int cx;
        int cy;
    };
    const Target targets[] = {{"up 1280 x 960", 1280, 960}, {"down 512 x 384", 512, 384}};
    // The order must match the branches on m below, which also index best.
    const char* methods[] = {"Lanczos (Scale)", "box (ScaleBox)", "StretchBlt HALFTONE"};

    std::printf("source %d x %d, 32 bits with alpha; megapixels of the result per second (best of %d)\n", kWidth,
                kHeight, nRounds);
    for (const Target& target : targets)
    {
        HBITMAP hTarget = CreateSection32(nullptr, target.cx, target.cy);
        HDC hTargetDC = ::CreateCompatibleDC(nullptr);
        // The old bitmap is kept to be selected back, since a bitmap cannot be deleted while a DC
        // holds it.
        HGDIOBJ hOldTarget = ::SelectObject(hTargetDC, hTarget);
        ::SetStretchBltMode(hTargetDC, HALFTONE);
        ::SetBrushOrgEx(hTargetDC, 0, 0, nullptr);

        double best[3] = {1e9, 1e9, 1e9};
        for (int r = 0; r < nRounds; ++r)
        {
            for (int m = 0; m < 3; ++m)
            {
                // Scaling changes the bitmap in place, so each run needs a full-size copy, made
                // before the clock starts.
                CExtBitmap work(source);
                const double t0 = Now();
                bool bOk = true;
                if (m == 0)
                    bOk = work.Scale(target.cx, target.cy, CExtBitmap::Filter(CExtBitmap::Filter::KERNEL_LANCZOS));
                else if (m == 1)
                    bOk = work.ScaleBox(target.cx, target.cy);
                else
                {
                    // GDI may batch drawing, hence the flush before the time is taken.
                    bOk = ::StretchBlt(hTargetDC, 0, 0, target.cx, target.cy, hSourceDC, 0, 0, kWidth, kHeight,
                                       SRCCOPY) != FALSE;
                    ::GdiFlush();
                }
                const double t = Now() - t0;
                if (!bOk)
                {
                    std::printf("%s failed\n", methods[m]);
                    return 1;
                }
                best[m] = std::min(best[m], t);
            }
        }
        // Counts target pixels: 1280 x 960 is 1.2288 megapixels, so 10 ms would print 122.9 MP/s.
        const double dMegapixels = double(target.cx) * target.cy / 1e6;
        for (int m = 0; m < 3; ++m)
            std::printf("%-16s %-22s %8.1f MP/s  (%.1f ms)\n", target.name, methods[m], dMegapixels / best[m],
                        best[m] * 1000.0);
        ::SelectObject(hTargetDC, hOldTarget);
        ::DeleteDC(hTargetDC);
        ::DeleteObject(hTarget);
    }
    ::SelectObject(hSourceDC, hOldSource);
    ::DeleteDC(hSourceDC);
    ::DeleteObject(hSource);
    return 0;
}
