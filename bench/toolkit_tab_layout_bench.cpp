// Benchmark of the tab strip's layout and painting with 500 tabs:
//   toolkit_tab_layout_bench.exe [rounds]
// CExtTabWnd (Luna-Blue theme) beside the platform's tab control
// (SysTabControl32) holding the same texts, in the same run, single-row and
// multi-row: a width change laid out (the strip: SetWindowPos, then
// RecalcLayout; the control: SetWindowPos, then TCM_GETITEMRECT of its last
// item) and one full paint into a 32-bit memory DC (the strip: WM_PRINT; the
// control: WM_PRINTCLIENT). Prints microseconds per round (best of five
// batches) and the ratio to the platform; the target is at most 2.
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_clock::Measure;

const int kTabs = 500;
const int kHeight = 120;
const int kWidths[2] = {900, 940};

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < kTabs; ++i)
        texts.push_back("Lote " + std::to_string(i + 1) + (i % 3 == 0 ? " (Sala 2)" : ""));
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, 1000, 400), nullptr, 0))
        return 1;

    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 1000;
    bmi.bmiHeader.biHeight = -400;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);

    std::printf("%d tabs, %d rounds a batch, best of 5 batches; microseconds per round\n", kTabs, nRounds);
    for (bool bMultiRow : {false, true})
    {
        CExtTabWnd strip;
        strip.Create(&host, CRect(0, 0, kWidths[0], kHeight), 1, WS_CHILD | WS_VISIBLE,
                     bMultiRow ? TWS_MULTI_ROW : TWS_HOME_BUTTON | TWS_END_BUTTON);
        strip.m_bReflectParentSizing = false;
        for (const std::string& s : texts)
            strip.InsertItem(s.c_str());
        strip.SetSelection(kTabs / 2);
        HWND hTab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | (bMultiRow ? TCS_MULTILINE : 0), 0,
                                      0, kWidths[0], kHeight, host.m_hWnd, nullptr, nullptr, nullptr);
        ::SendMessageA(hTab, WM_SETFONT, reinterpret_cast<WPARAM>(g_PaintManager->m_FontNormal.GetSafeHandle()), 0);
        for (int i = 0; i < kTabs; ++i)
        {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(texts[i].c_str());
            ::SendMessageA(hTab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        ::SendMessageA(hTab, TCM_SETCURSEL, kTabs / 2, 0);

        const double dPlatformLayout = Measure(nRounds, [&](int i) {
            ::SetWindowPos(hTab, nullptr, 0, 0, kWidths[i % 2], kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            RECT rc;
            ::SendMessageA(hTab, TCM_GETITEMRECT, kTabs - 1, reinterpret_cast<LPARAM>(&rc));
        });
        const double dOwnLayout = Measure(nRounds, [&](int i) {
            strip.SetWindowPos(nullptr, 0, 0, kWidths[i % 2], kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            strip.UpdateTabWnd(false);
            strip.RecalcLayout();
        });
        const double dPlatformPaint =
            Measure(nRounds, [&](int) { ::SendMessageA(hTab, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), 0); });
        const double dOwnPaint =
            Measure(nRounds, [&](int) { strip.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT); });
        const char* pszMode = bMultiRow ? "multi-row" : "single row";
        std::printf("%-10s layout  SysTabControl32 %9.1f  CExtTabWnd %9.1f  ratio %5.2f (target <= 2)\n", pszMode,
                    dPlatformLayout, dOwnLayout, dOwnLayout / dPlatformLayout);
        std::printf("%-10s paint   SysTabControl32 %9.1f  CExtTabWnd %9.1f  ratio %5.2f (target <= 2)\n", pszMode,
                    dPlatformPaint, dOwnPaint, dOwnPaint / dPlatformPaint);
        ::DestroyWindow(hTab);
        strip.DestroyWindow();
    }
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    host.DestroyWindow();
    return 0;
}
