// Benchmark of grid outer cells painted by the theme:
//   toolkit_grid_cells_bench.exe [rounds]
// 10,000 outer cells (a top header row of 20 x 22-pixel cells, repeated) by
// PaintGridCellBackground of the Luna-Blue theme beside the platform drawing
// the same look in the same run: GradientFill of the cell and the same
// FillRect lines (top, bottom, inset separator). Both draw into a 32-bit
// memory DC. Prints microseconds per round of 10,000 cells (best of five
// batches) and the ratio to the platform; the target is at most 2.
#include "toolkit/theme/core/paint_grid_cells.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using bench_clock::Measure;

const int kCells = 10000;
const int kColumns = 20;
const int kCellWidth = 60;
const int kCellHeight = 22;

// A grid window as the painter sees it: no custom colours, two outer columns.
class CBenchGrid : public CObject, public CExtGridWndThemeServices
{
public:
    COLORREF GetCellBackgroundColor(CDC&, LONG, LONG, LONG, LONG, CObject*, CObject*, DWORD, DWORD) override
    {
        return COLORREF(-1);
    }
    COLORREF GetGridColor(int nSysColorIndex) override { return ::GetSysColor(nSysColorIndex); }
    HBRUSH GetGridBrush(int) override { return nullptr; }
    LONG GetOuterColumnCountLeft() override { return 1; }
    LONG GetOuterColumnCountRight() override { return 0; }
    DWORD GetGridStyle() override { return 0; }
    LONG GetColumnCount() override { return kColumns; }
    CObject* GetTopHeaderCell(LONG) override { return nullptr; }
};

void FillLine(HDC hDC, int l, int t, int r, int b, HBRUSH hBrush)
{
    const RECT rc = {l, t, r, b};
    ::FillRect(hDC, &rc, hBrush);
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    CExtPaintManagerOffice2007_Impl* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
    if (pPM == nullptr)
        return 1;
    const int cx = kColumns * kCellWidth, cy = kCellHeight;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    CDC dc;
    dc.Attach(hDC);
    CBenchGrid grid;

    const COLORREF clrTop = pPM->m_arrClrHeaderGrid[0], clrBottom = pPM->m_arrClrHeaderGrid[1];
    HBRUSH hLine = ::CreateSolidBrush(pPM->m_arrClrHeaderGrid[2]);
    HBRUSH hSeparator = ::CreateSolidBrush(pPM->m_arrClrHeaderGrid[3]);
    const double dPlatform = Measure(nRounds, [&](int) {
        for (int i = 0; i < kCells; ++i)
        {
            const int x = (i % kColumns) * kCellWidth;
            TRIVERTEX v[2] = {
                {x, 0, static_cast<COLOR16>(GetRValue(clrTop) << 8), static_cast<COLOR16>(GetGValue(clrTop) << 8),
                 static_cast<COLOR16>(GetBValue(clrTop) << 8), 0},
                {x + kCellWidth, kCellHeight, static_cast<COLOR16>(GetRValue(clrBottom) << 8),
                 static_cast<COLOR16>(GetGValue(clrBottom) << 8), static_cast<COLOR16>(GetBValue(clrBottom) << 8), 0}};
            GRADIENT_RECT gr = {0, 1};
            ::GradientFill(hDC, v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
            FillLine(hDC, x, 0, x + kCellWidth, 1, hLine);
            FillLine(hDC, x, kCellHeight - 1, x + kCellWidth, kCellHeight, hLine);
            FillLine(hDC, x + kCellWidth - 1, 3, x + kCellWidth, kCellHeight - 3, hSeparator);
        }
    });
    const double dOwn = Measure(nRounds, [&](int) {
        for (int i = 0; i < kCells; ++i)
        {
            const int x = (i % kColumns) * kCellWidth;
            pPM->PaintGridCellBackground(dc, CRect(x, 0, x + kCellWidth, kCellHeight), i % kColumns, 0, nullptr,
                                         nullptr, 0x101, 0, &grid);
        }
    });
    std::printf("%d outer cells, %d rounds a batch, best of 5 batches; microseconds per round\n", kCells, nRounds);
    std::printf("GradientFill + FillRect %10.1f  PaintGridCellBackground %10.1f  ratio %5.2f (target <= 2)\n",
                dPlatform, dOwn, dOwn / dPlatform);
    ::DeleteObject(hLine);
    ::DeleteObject(hSeparator);
    dc.Detach();
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return 0;
}
