// Benchmark of the world map's zone highlight:
//   toolkit_world_map_bench.exe [zone changes a batch]
// Hovers a 1000 x 500 map (the large images, the zone under the pointer
// highlighted) across batches of 10 zone changes, painting the whole map
// (PaintMap) into a 32-bit memory DC each time, beside the least any such
// paint does: StretchBlt of the map image plus AlphaBlend of a 1000 x 500
// 32-bit image, in the same run. The two take turns in short batches, so
// that the machine's changing load weighs on both alike; the best of 250
// batches each counts; the ratio's target is at most 1.5. It also prints the
// memory the zones take, beside one full-size 32-bit mask per zone.
#include "bench/bench_clock.h"
#include "framework/framework.h"
#include "toolkit/pickers/ll_map_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 500;

// A 32-bit top-down DIB section selected into a memory DC.
struct SectionDC
{
    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
    DWORD* pBits = nullptr;

    SectionDC(int cx, int cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pv = nullptr;
        hDC = ::CreateCompatibleDC(nullptr);
        hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        pBits = static_cast<DWORD*>(pv);
        hOld = ::SelectObject(hDC, hBitmap);
    }
    ~SectionDC()
    {
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int nChanges = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr);
    CExtLLMapWnd map;
    map.m_bLargeMapImages = true;
    map.m_bHighlightTimeZone = true;
    map.m_bShowValueCrossHair = false;
    if (!map.Create(&parent, CRect(0, 0, kWidth, kHeight), 1))
    {
        std::printf("no map window\n");
        return 1;
    }
    map.LoadMapImages(true, true, false, false);
    if (map.m_bmpMap.IsEmpty() || map.GetZones().empty())
    {
        std::printf("no map images\n");
        return 1;
    }
    // One point in each zone.
    const size_t nZones = map.GetZones().size();
    std::vector<CPoint> points(nZones, CPoint(-1, -1));
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5)
            if (const int n = map.GetZoneIndexAt(x, y); n >= 0 && points[n].x < 0)
                points[n] = CPoint(x, y);

    SectionDC target(kWidth, kHeight);
    CDC* pDC = CDC::FromHandle(target.hDC);
    size_t nNextZone = 0;
    auto fnMap = [&](int) {
        map.m_ptHover = points[nNextZone++ % nZones];
        map.PaintMap(*pDC);
    };

    // The reference: the map stretched, then a 1000 x 500 32-bit image
    // blended over it.
    SectionDC mapSource(map.m_bmpMap.GetSize().cx, map.m_bmpMap.GetSize().cy);
    map.m_bmpMap.Draw(mapSource.hDC, 0, 0, map.m_bmpMap.GetSize().cx, map.m_bmpMap.GetSize().cy, 0, 0,
                      map.m_bmpMap.GetSize().cx, map.m_bmpMap.GetSize().cy);
    SectionDC overlay(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        overlay.pBits[i] = 0x14101010u; // premultiplied, alpha 20
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    auto fnReference = [&](int) {
        ::SetStretchBltMode(target.hDC, HALFTONE);
        ::StretchBlt(target.hDC, 0, 0, kWidth, kHeight, mapSource.hDC, 0, 0, map.m_bmpMap.GetSize().cx,
                     map.m_bmpMap.GetSize().cy, SRCCOPY);
        ::AlphaBlend(target.hDC, 0, 0, kWidth, kHeight, overlay.hDC, 0, 0, kWidth, kHeight, blend);
    };
    double dMap = 1e12, dReference = 1e12;
    for (int nTurn = 0; nTurn < 50; ++nTurn)
    {
        dMap = std::min(dMap, bench_clock::Measure(nChanges, fnMap));
        dReference = std::min(dReference, bench_clock::Measure(nChanges, fnReference));
    }

    std::printf("world map %dx%d, %zu zones, %d zone changes a batch (%s)\n", kWidth, kHeight, nZones, nChanges,
                sizeof(void*) == 8 ? "x64" : "x86");
    std::printf("  PaintMap with a new zone highlighted     %9.1f us\n", dMap);
    std::printf("  StretchBlt + AlphaBlend (reference)      %9.1f us\n", dReference);
    std::printf("  ratio %.2f (target <= 1.50)\n", dMap / dReference);
    const double dImage = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
    const double dIndex = double(kWidth) * kHeight / (1024.0 * 1024.0);
    std::printf("  zone memory: work image %.1f MB + index %.1f MB + one highlight %.1f MB = %.1f MB\n", dImage, dIndex,
                dImage, 2 * dImage + dIndex);
    std::printf("  one mask per zone instead: %zu x %.1f MB + work image = %.1f MB (38 zones: %.1f MB)\n", nZones,
                dImage, (nZones + 1) * dImage, 39 * dImage);
    parent.DestroyWindow();
    return 0;
}
