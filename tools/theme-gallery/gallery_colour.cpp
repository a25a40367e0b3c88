// The gallery page of the colour control, gallery_colour.png: all sixteen
// modes of real CExtColorCtrl windows (200 x 200, printed through WM_PRINT)
// with RGB(200, 100, 50) selected and a grey reference colour, each labelled
// with its mode name.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/controls/colour/colour_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kColourMargin = 16;
const int kColourCell = 200;
const int kColourGap = 24;

// One control window serves all modes: each pass switches the mode, prints the control into a
// memory bitmap and copies that to its cell. The result is false when a setup step fails,
// otherwise what SavePng returns.
bool DrawColourPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    // A class brush given as a system colour has to be the colour index plus one, hence
    // COLOR_WINDOW + 1.
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "cores", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr))
        return false;
    const int nColumns = 4;
    const int cxPage = 2 * kColourMargin + nColumns * kColourCell + (nColumns - 1) * kColourGap;
    // One row takes 200 + 24 + 14 = 238 pixels, which leaves 38 between cells for the label drawn
    // 16 above each.
    const int cyRow = kColourCell + kColourGap + 14;
    const int yFirst = kColourMargin + 40;
    // The height is fixed at four rows, 56 + 4 * 238 = 1008, so with four columns a seventeenth
    // mode would fall below the canvas.
    PageCanvas canvas(cxPage, yFirst + 4 * cyRow);
    if (!canvas.IsValid())
        return false;
    canvas.Title(
        kColourMargin, kColourMargin,
        "CExtColorCtrl, the sixteen modes: RGB(200, 100, 50) selected, grey reference (real windows, WM_PRINT)");
    // The control gets its window by subclassing this button, so the button's 200 x 200 size is
    // the control's size.
    HWND hButton = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, kColourCell,
                                     kColourCell, host.GetSafeHwnd(), nullptr, nullptr, nullptr);
    CExtColorCtrl ctrl;
    if (hButton == nullptr || !ctrl.SubclassWindow(hButton))
        return false;
    ctrl.m_selClrs.m_clrReference = RGB(128, 128, 128);
    for (int mode = 0; mode < CExtColorCtrl::MODE_COUNT; ++mode)
    {
        ctrl.SetMode(mode);
        ctrl.SetSelectedColor(RGB(200, 100, 50), false);
        // Modes fill the grid row by row: mode 6 is column 2, row 1, so x = 16 + 2 * 224 = 464 and
        // y = 56 + 238 = 294.
        const int x = kColourMargin + (mode % nColumns) * (kColourCell + kColourGap);
        const int y = yFirst + (mode / nColumns) * cyRow;
        CString strName = CExtColorCtrl::GetModeName(mode);
        char szLabel[96];
        std::snprintf(szLabel, sizeof szLabel, "%d:%s", mode, strName.IsEmpty() ? " comparison" : strName.GetString());
        canvas.Text(x, y - 16, szLabel, kNoteColor);
        HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
        HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), kColourCell, kColourCell);
        // The old bitmap is kept because it must be selected back before hBitmap can be deleted;
        // GDI does not delete a bitmap still selected into a DC.
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ctrl.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
        ::BitBlt(canvas.Hdc(), x, y, kColourCell, kColourCell, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
    }
    ctrl.DestroyWindow();
    host.DestroyWindow();
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteColourPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_colour.png", &DrawColourPage);
}

} // namespace theme_gallery
