// Benchmark of the tool bar with 200 buttons:
//   toolkit_toolbar_bench.exe [wrap sweeps a batch]
// Full repaint: 200 buttons (a 16 x 16 icon and a text each, a separator
// after every ninth) in CExtToolControlBar in the client's theme (Office 2007
// Luna Blue) beside a ToolbarWindow32 with the same buttons in the same run,
// both 1200 x 900 with all the buttons in rows (the tool bar's rows placed as
// a wrapped layout places them; the platform's bar wraps itself). Prints
// milliseconds per repaint and the ratio to the platform's bar; the target
// is at most 3.
// Wrap: a floating CExtToolControlBar of 200 buttons of 23 x 22 sized from
// 1600 down to 100 pixels in 10-pixel steps (each step CalcLayout for the
// width, then RecalcButtonsLayout), beside the platform's wrapping tool bar
// (ToolbarWindow32 with TBSTYLE_WRAPABLE, 200 buttons of the same size)
// resized to the same widths (SetWindowPos, TB_AUTOSIZE, then the 200 button
// rectangles read back). Prints microseconds per sweep (best of five
// batches) and the ratio to the platform; the target is at most 2.
#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "bench/bench_clock.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_clock::Measure;
using bench_clock::Now;

constexpr int kButtons = 200;
constexpr int kRepaints = 40;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr UINT kFirstCmd = 20000;
constexpr char kProfile[] = "toolbar_bench";

bool IsSeparatorAt(int i)
{
    return i % 10 == 9;
}

COLORREF IconColour(int i)
{
    return RGB(40 + (i * 37) % 200, 40 + (i * 71) % 200, 40 + (i * 113) % 200);
}

std::string ButtonText(int i)
{
    return "Lote " + std::to_string(i);
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Milliseconds per full repaint of the window, the best of three rounds.
double TimeRepaints(HWND hWnd)
{
    double dBest = 1e9;
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        PumpPending();
        const double t = Now();
        for (int i = 0; i < kRepaints; ++i)
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        dBest = std::min(dBest, (Now() - t) * 1000.0 / kRepaints);
    }
    return dBest;
}

// Lays the buttons out in rows of the bar's width, as a wrapped layout
// would; answers the number of rows.
int PlaceInRows(CExtToolControlBar& bar)
{
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    CClientDC dc(&bar);
    int x = 0;
    int y = 0;
    int nRowHeight = 0;
    int nRows = 1;
    for (int i = 0; i < bar.GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = bar.GetButton(i);
        const CSize size = pButton->MeasureButton(dc, 0, 22, true);
        if (x > 0 && x + size.cx > rcClient.Width())
        {
            x = 0;
            y += nRowHeight;
            nRowHeight = 0;
            ++nRows;
        }
        pButton->SetRect(CRect(x, y, x + size.cx, y + size.cy));
        pButton->Show(true);
        x += size.cx;
        nRowHeight = std::max(nRowHeight, static_cast<int>(size.cy));
    }
    return nRows;
}

double MeasureOwnBar(CFrameWnd& frame, int& nRows)
{
    std::vector<UINT> ids;
    for (int i = 0; i < kButtons; ++i)
    {
        const UINT nCmdID = kFirstCmd + static_cast<UINT>(i);
        CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, nCmdID);
        pItem->m_sToolbarText = ButtonText(i).c_str();
        CExtBitmap bmp;
        bmp.CreateFilled(IconColour(i), CSize(16, 16));
        g_CmdManager->SetCommandIconFromBitmap(kProfile, nCmdID, bmp);
        ids.push_back(nCmdID);
        if (IsSeparatorAt(i))
            ids.push_back(0);
    }
    CExtToolControlBar bar;
    bar.m_bFixedMode = true;
    if (!bar.CreateBar("", &frame, 4601, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return -1;
    bar.SetOwner(&frame);
    bar.MoveWindow(0, 0, kWidth, kHeight);
    bar.SetButtonsFromIds(ids.data(), static_cast<int>(ids.size()));
    nRows = PlaceInRows(bar);
    const double dResult = TimeRepaints(bar.GetSafeHwnd());
    bar.DestroyWindow();
    return dResult;
}

double MeasurePlatformBar(HWND hParent, int& nRows)
{
    HWND hBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                  WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_WRAPABLE |
                                      CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                  0, 0, kWidth, kHeight, hParent, nullptr, nullptr, nullptr);
    if (hBar == nullptr)
        return -1;
    ::SendMessageA(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    HIMAGELIST hImages = ImageList_Create(16, 16, ILC_COLOR32, kButtons, 0);
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    for (int i = 0; i < kButtons; ++i)
    {
        HBITMAP hBmp = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hdc, hBmp);
        HBRUSH hBrush = ::CreateSolidBrush(IconColour(i));
        RECT rc = {0, 0, 16, 16};
        ::FillRect(hdc, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hdc, hOld);
        ImageList_Add(hImages, hBmp, nullptr);
        ::DeleteObject(hBmp);
    }
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);
    ::SendMessageA(hBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
    std::vector<std::string> texts;
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < kButtons; ++i)
        texts.push_back(ButtonText(i));
    for (int i = 0; i < kButtons; ++i)
    {
        TBBUTTON button = {};
        button.iBitmap = i;
        button.idCommand = static_cast<int>(kFirstCmd) + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(texts[static_cast<size_t>(i)].c_str());
        buttons.push_back(button);
        if (IsSeparatorAt(i))
        {
            TBBUTTON separator = {};
            separator.fsStyle = BTNS_SEP;
            buttons.push_back(separator);
        }
    }
    ::SendMessageA(hBar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageA(hBar, TB_AUTOSIZE, 0, 0);
    nRows = static_cast<int>(::SendMessageA(hBar, TB_GETROWS, 0, 0));
    const double dResult = TimeRepaints(hBar);
    ::DestroyWindow(hBar);
    ImageList_Destroy(hImages);
    return dResult;
}

const int kWrapWidest = 1600;
const int kWrapNarrowest = 100;
const int kWrapStep = 10;
const int kWrapHeight = 600;

// A button of the platform bar's size, without an icon or text to measure.
class CWrapBenchButton : public CExtBarButton
{
public:
    CWrapBenchButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/) override
    {
        SetSize(CSize(23, 22));
        return CSize(23, 22);
    }
};

// A bar that lays out as floating without a mini frame around it.
class CWrapBenchBar : public CExtToolControlBar
{
public:
    bool IsFloating() const override { return true; }
};

// The wrap sweep of both bars; prints its line.
void MeasureWrap(int nRounds)
{
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, kWrapWidest + 40, kWrapHeight),
                       nullptr, 0))
        return;

    // Created as a bar outside docking (which keeps its bar style on a plain
    // host), then laid out as a floating one.
    CWrapBenchBar bar;
    bar.m_bFixedMode = true;
    if (!bar.CreateBar("", &host, 1, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
        return;
    bar.m_bFixedMode = false;
    for (int i = 0; i < kButtons; ++i)
        bar.InsertButton(-1, new CWrapBenchButton(&bar, static_cast<UINT>(1000 + i)), false);

    HWND hToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                      WS_CHILD | WS_VISIBLE | TBSTYLE_WRAPABLE | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0,
                                      kWrapWidest, kWrapHeight, host.m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageA(hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(hToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    ::SendMessageA(hToolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 22));
    for (int i = 0; i < kButtons; ++i)
    {
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 1000 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
        ::SendMessageA(hToolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }

    std::printf("%d buttons, widths %d to %d in %d-pixel steps, %d sweeps a batch, best of 5 batches; "
                "microseconds per sweep\n",
                kButtons, kWrapWidest, kWrapNarrowest, kWrapStep, nRounds);
    const double dPlatform = Measure(nRounds, [&](int) {
        for (int w = kWrapWidest; w >= kWrapNarrowest; w -= kWrapStep)
        {
            ::SetWindowPos(hToolBar, nullptr, 0, 0, w, kWrapHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            ::SendMessageA(hToolBar, TB_AUTOSIZE, 0, 0);
            RECT rc;
            for (int i = 0; i < kButtons; ++i)
                ::SendMessageA(hToolBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        }
    });
    int nRows = 0;
    const double dOwn = Measure(nRounds, [&](int) {
        for (int w = kWrapWidest; w >= kWrapNarrowest; w -= kWrapStep)
        {
            bar.CalcLayout(LM_HORZ | LM_COMMIT, w);
            bar.RecalcButtonsLayout();
        }
        nRows = 0;
        for (int i = 0; i < kButtons; ++i)
            nRows += bar.GetButton(i)->IsWrap(bar.WrapMode()) ? 1 : 0;
    });
    std::printf("wrap    ToolbarWindow32 %9.1f  CExtToolControlBar %9.1f  ratio %5.2f (target <= 2); %d rows at %d\n",
                dPlatform, dOwn, dOwn / dPlatform, nRows + 1, kWrapNarrowest);
    ::DestroyWindow(hToolBar);
    bar.DestroyWindow();
    host.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    CFrameWnd* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight)))
        return 1;
    if (!g_CmdManager->SetupCommandProfile(kProfile, pFrame->GetSafeHwnd()))
        return 1;
    int nOwnRows = 0;
    int nPlatformRows = 0;
    const double dPlatform = MeasurePlatformBar(pFrame->GetSafeHwnd(), nPlatformRows);
    const double dOwn = MeasureOwnBar(*pFrame, nOwnRows);
    std::printf("toolkit_toolbar_bench: %d buttons, %d x %d, ms per full repaint\n", kButtons, kWidth, kHeight);
    std::printf("  %-24s %9s %9s\n", "", "platform", "toolkit");
    std::printf("  %-24s %9d %9d\n", "rows", nPlatformRows, nOwnRows);
    std::printf("  %-24s %9.2f %9.2f   ratio %5.2f (target <= 3)\n", "full repaint", dPlatform, dOwn,
                dPlatform > 0 ? dOwn / dPlatform : 0.0);
    pFrame->DestroyWindow();
    MeasureWrap(nRounds);
    return 0;
}
