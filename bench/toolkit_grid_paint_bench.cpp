// Benchmark of grid cells painting themselves:
//   toolkit_grid_paint_bench.exe [rounds [noicon]]
// 10,000 text cells with a 16 x 16 icon (a row of 20 x 20-pixel cells,
// repeated, over 100 cells with different texts), each given the grid's
// background (FillRect) and painted by PaintBackground and PaintForeground,
// beside the platform drawing the same background and texts in the same
// rectangles (FillRect and DrawTextA) in the same run. Both draw into a
// 32-bit memory DC in the theme's normal font. Prints microseconds per
// round of 10,000 cells (best of five batches) and the ratio to the
// platform; the target is at most 2.5. With "noicon" the cells have no icon
// (the text's share of the figure).
#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using bench_clock::Measure;

const int kCells = 10000;
const int kDistinctCells = 100;
const int kColumns = 20;
const int kCellWidth = 120;
const int kCellHeight = 20;

// A 16 x 16 icon of two colours.
HICON MakeBenchIcon()
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hColor);
    const RECT rc = {0, 0, 16, 16}, rcInner = {4, 4, 12, 12};
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    ::FillRect(hDC, &rcInner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(hDC, hMask);
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool bNoIcon = argc > 2 && std::strcmp(argv[2], "noicon") == 0;
    CExtGridDataProviderMemory provider;
    CExtCmdIcon icon;
    icon.AssignFromHICON(MakeBenchIcon(), false);
    if (provider.InsertIcon(&icon) != 0)
    {
        std::printf("the icon could not be stored\n");
        return 1;
    }
    std::unique_ptr<CExtGridCellString[]> pCells(new CExtGridCellString[kDistinctCells]);
    CString arrTexts[kDistinctCells];
    for (int i = 0; i < kDistinctCells; ++i)
    {
        arrTexts[i].Format("Lote %d - item %d", i + 1, (i * 37) % 1000);
        pCells[i].SetDataProvider(&provider);
        pCells[i].SetText(arrTexts[i]);
        pCells[i].SetIconIndex(bNoIcon ? -1 : 0);
    }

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
    HGDIOBJ hOldFont = ::SelectObject(hDC, g_PaintManager->m_FontNormal.GetSafeHandle());
    ::SetBkMode(hDC, TRANSPARENT);
    CDC dc;
    dc.Attach(hDC);
    HBRUSH hBack = ::GetSysColorBrush(COLOR_WINDOW);

    // The same text rectangle the cell lays out: after the icon's 2 + 16
    // pixels and the text margin of 2 on each side.
    const double dPlatform = Measure(nRounds, [&](int) {
        for (int i = 0; i < kCells; ++i)
        {
            const int x = (i % kColumns) * kCellWidth;
            const RECT rc = {x, 0, x + kCellWidth, kCellHeight};
            ::FillRect(hDC, &rc, hBack);
            RECT rcText = {x + 2 + 16 + 2, 0, x + kCellWidth - 2, kCellHeight};
            const CString& strText = arrTexts[i % kDistinctCells];
            ::DrawTextA(hDC, strText, strText.GetLength(), &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
    });
    // The toolkit's text drawing alone in the same loop, for the share of
    // the text layer in the cells' figure.
    const double dExtText = Measure(nRounds, [&](int) {
        for (int i = 0; i < kCells; ++i)
        {
            const int x = (i % kColumns) * kCellWidth;
            const RECT rc = {x, 0, x + kCellWidth, kCellHeight};
            ::FillRect(hDC, &rc, hBack);
            RECT rcText = {x + 2 + 16 + 2, 0, x + kCellWidth - 2, kCellHeight};
            const CString& strText = arrTexts[i % kDistinctCells];
            ExtDrawText(hDC, strText, strText.GetLength(), &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
    });
    const double dOwn = Measure(nRounds, [&](int) {
        for (int i = 0; i < kCells; ++i)
        {
            const int x = (i % kColumns) * kCellWidth;
            const CRect rc(x, 0, x + kCellWidth, kCellHeight);
            const CRect rcRange(0, 0, kColumns - 1, 0);
            const CExtGridCellString& cell = pCells[i % kDistinctCells];
            if (!cell.PaintBackground(nullptr, dc, i % kColumns, 0, i % kColumns, 0, 0, 0, rc, rc, rcRange, 0x200, 0))
                ::FillRect(hDC, &rc, hBack);
            cell.PaintForeground(nullptr, dc, i % kColumns, 0, i % kColumns, 0, 0, 0, rc, rc, rcRange, 0x200, 0);
        }
    });
    std::printf("%d text cells with an icon, %d rounds a batch, best of 5 batches; microseconds per round\n", kCells,
                nRounds);
    std::printf("FillRect + DrawTextA %10.1f  PaintBackground + PaintForeground %10.1f  ratio %5.2f (target <= 2.5)\n",
                dPlatform, dOwn, dOwn / dPlatform);
    std::printf("FillRect + ExtDrawText %10.1f  ratio %5.2f\n", dExtText, dExtText / dPlatform);
    dc.Detach();
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return 0;
}
