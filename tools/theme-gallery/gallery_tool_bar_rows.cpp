// The gallery page of a frame's top row of tool bars, tool_bar_rows_office2007_luna_blue.png,
// in Luna-Blue: three real CExtToolControlBar windows docked in one row of
// the frame's top dock bar, painted (the dock bar through WM_PRINT, each
// bar's client area through DoPaint) at a wide width (the
// bars side by side), a narrower one (the row compressed, the buttons that
// do not fit in the chevrons) and a narrow one (the row wrapped onto a
// second row).
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "tools/png/png_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kRowsMargin = 16;
const char kRowsProfile[] = "gallery_tool_bar_rows";
const UINT kRowsFirstCommand = 5200;
const char* const kRowsTexts[] = {"Abrir", "Salvar", "Lance", "Lote", "Sala", "Pregão", "Ajuda", "Sair"};

bool DrawToolBarRowsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CFrameWnd* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Fileiras", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 300)))
        return false;
    const HWND hFrame = pFrame->GetSafeHwnd();
    bool bOk = g_CmdManager->SetupCommandProfile(kRowsProfile, hFrame);
    for (UINT i = 0; i < 8; ++i)
    {
        if (CExtCmdItem* pItem = g_CmdManager->AllocCommand(kRowsProfile, kRowsFirstCommand + i))
        {
            pItem->m_sToolbarText = kRowsTexts[i];
            pItem->m_sMenuText = kRowsTexts[i];
        }
    }
    bOk = bOk && CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
    // Three bars: 3, 3 and 2 text buttons.
    std::vector<std::unique_ptr<CExtToolControlBar>> bars;
    const UINT firsts[] = {0, 3, 6};
    const int counts[] = {3, 3, 2};
    for (int b = 0; b < 3 && bOk; ++b)
    {
        bars.push_back(std::make_unique<CExtToolControlBar>());
        CExtToolControlBar& bar = *bars.back();
        bOk = bar.CreateBar("", pFrame, static_cast<UINT>(6101 + b), WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER);
        std::vector<UINT> ids;
        for (int i = 0; i < counts[b]; ++i)
            ids.push_back(kRowsFirstCommand + firsts[b] + static_cast<UINT>(i));
        bOk = bOk && bar.SetButtonsFromIds(ids.data(), static_cast<int>(ids.size()));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        bOk = bOk && bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 0, pFrame, false);
    }

    PageCanvas canvas(760, 360);
    bOk = bOk && canvas.IsValid();
    if (bOk)
        canvas.Title(kRowsMargin, kRowsMargin,
                     "Tool bars in a frame's top row, Luna-Blue (real bars; their client areas through DoPaint)");
    int y = kRowsMargin + 56;
    CWnd* pTop = pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    const int widths[] = {560, 330, 120};
    const char* const labels[] = {"wide: side by side",
                                  "narrower: compressed from the row's end, the rest in the chevrons",
                                  "narrow: wrapped onto a second row"};
    for (int k = 0; k < 3 && bOk && pTop != nullptr; ++k)
    {
        CRect rcWindow, rcClient;
        pFrame->GetWindowRect(&rcWindow);
        pFrame->GetClientRect(&rcClient);
        pFrame->SetWindowPos(nullptr, 0, 0, widths[k] + rcWindow.Width() - rcClient.Width(), rcWindow.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pFrame->RecalcLayout();
        PumpMessagesFor(50);
        canvas.Text(kRowsMargin, y - 16, std::to_string(widths[k]) + " px, " + labels[k], kNoteColor);
        CRect rcTop;
        pTop->GetClientRect(&rcTop);
        PrintWindowInto(canvas, pTop->GetSafeHwnd(), kRowsMargin, y, PRF_CLIENT | PRF_ERASEBKGND);
        // Each bar painted where it lies in the dock bar.
        for (const auto& pBar : bars)
        {
            CRect rcBar;
            pBar->GetClientRect(&rcBar);
            pBar->ClientToScreen(&rcBar);
            pTop->ScreenToClient(&rcBar);
            HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
            HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), rcBar.Width(), rcBar.Height());
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            pBar->DoPaint(CDC::FromHandle(hMem));
            ::BitBlt(canvas.Hdc(), kRowsMargin + rcBar.left, y + rcBar.top, rcBar.Width(), rcBar.Height(), hMem, 0, 0,
                     SRCCOPY);
            ::SelectObject(hMem, hOld);
            ::DeleteObject(hBitmap);
            ::DeleteDC(hMem);
        }
        canvas.DC().Draw3dRect(kRowsMargin - 1, y - 1, rcTop.Width() + 2, rcTop.Height() + 2, kNoteColor, kNoteColor);
        y += rcTop.Height() + 40;
    }

    g_CmdManager->RemoveProfile(kRowsProfile, true);
    if (::IsWindow(hFrame))
        ::DestroyWindow(hFrame);
    bars.clear();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteToolBarRowsPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "tool_bar_rows_office2007_luna_blue.png", &DrawToolBarRowsPage);
}

} // namespace theme_gallery
