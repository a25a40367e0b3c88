// Benchmark of scrolling a ribbon gallery:
//   ribbon_gallery_bench.exe
// A 400 x 300 gallery window (the content of the gallery popup, here in a
// shown top-level window of its own) holding 2,000 icon items in 40 groups
// (Luna-Blue theme) is scrolled through its whole content in 16-pixel steps,
// each step a ScrollByOffset and an UpdateWindow. Beside it, in the same run,
// the platform's list view of the same size and item count (icon view, 32 x
// 32 images) scrolled by LVM_SCROLL and an UpdateWindow. Then the same
// gallery inline, moved in the in-place bar's 5-pixel steps the way a held
// arrow moves it (the bar's position, the gallery's end-of-scroll and its
// layout, an UpdateWindow), beside the list view in 5-pixel steps. Each
// gallery sweep runs twice: laying the whole content out again at every
// step, and moving the laid-out items with the position (the window's own
// way). Prints microseconds per step and the ratio to the list view, and for
// the gallery the part of a step spent painting the items and the background
// and in the layout. The target is at most 2 times the list view.
#include "bench/bench_clock.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using bench_clock::Now;
using GItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kGroups = 40;
constexpr int kItemsPerGroup = 50;
constexpr int kIcon = 32;
// No content here is taller than this many steps of one pixel: a bound on
// every scrolling loop, so that a control that never reports its end still
// stops.
constexpr int kMaxContentHeight = 200000;

// The gallery, timing its painting and layout within the steps.
class CTimedGalleryWnd : public CExtRibbonGalleryWnd
{
public:
    void ItemPaint(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc) override
    {
        const double t = Now();
        CExtRibbonGalleryWnd::ItemPaint(pItem, rcItem, dc);
        m_dItems += Now() - t;
    }
    void PaintToolBoxBackground(CDC& dc, const CRect& rcClient) override
    {
        const double t = Now();
        CExtRibbonGalleryWnd::PaintToolBoxBackground(dc, rcClient);
        m_dBackground += Now() - t;
    }
    void PaintContent(CDC& dc) override
    {
        const double t = Now();
        CExtRibbonGalleryWnd::PaintContent(dc);
        m_dPaint += Now() - t;
    }
    void RecalcLayout(bool bKeepSelectionVisible, int nScrollBarPass = 0) override
    {
        const double t = Now();
        CExtRibbonGalleryWnd::RecalcLayout(bKeepSelectionVisible, nScrollBarPass);
        m_dLayout += Now() - t;
    }
    // With bFullLayout every scroll lays the whole content out again (as
    // before the laid-out items moved with the position).
    bool ScrollByOffset(int dx, int dy, bool bDoScroll) override
    {
        if (!m_bFullLayout)
            return CExtRibbonGalleryWnd::ScrollByOffset(dx, dy, bDoScroll);
        const bool bScrolled = CExtToolBoxWnd::ScrollByOffset(dx, dy, bDoScroll);
        if (bScrolled && bDoScroll)
            UpdateToolBoxWnd(true, false);
        return bScrolled;
    }
    void ResetTimes() { m_dItems = m_dBackground = m_dPaint = m_dLayout = 0; }
    bool m_bFullLayout = false;
    double m_dItems = 0;
    double m_dBackground = 0;
    double m_dPaint = 0;
    double m_dLayout = 0;
};

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A shown top-level window of the given client size, a plain class.
HWND MakeHost(const char* pszTitle, int x)
{
    static const char* const s_pszClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "RibbonGalleryBenchHost";
        ::RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    RECT rc = {0, 0, kWidth, kHeight};
    ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND hWnd =
        ::CreateWindowExA(0, s_pszClass, pszTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 0, rc.right - rc.left,
                          rc.bottom - rc.top, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (hWnd != nullptr)
    {
        ::UpdateWindow(hWnd);
        PumpPending();
    }
    return hWnd;
}

// A 32 x 32 picture in one of eight colours with a darker frame.
HBITMAP MakeIconBitmap(int nColour)
{
    static const COLORREF s_colours[] = {RGB(200, 60, 60),  RGB(60, 160, 60),  RGB(60, 90, 200),  RGB(220, 170, 40),
                                         RGB(150, 70, 180), RGB(40, 170, 170), RGB(230, 120, 40), RGB(110, 110, 110)};
    const COLORREF clr = s_colours[nColour % 8];
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kIcon, kIcon);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    RECT rc = {0, 0, kIcon, kIcon};
    HBRUSH hFrame = ::CreateSolidBrush(RGB(GetRValue(clr) / 2, GetGValue(clr) / 2, GetBValue(clr) / 2));
    ::FillRect(hDC, &rc, hFrame);
    ::DeleteObject(hFrame);
    ::InflateRect(&rc, -3, -3);
    HBRUSH hFill = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hFill);
    ::DeleteObject(hFill);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

// The 2,000 icon items in 40 groups, every group an icon grid.
void FillGallery(CExtRibbonGalleryWnd& gallery, CExtCmdIcon (&icons)[8])
{
    for (int g = 0; g < kGroups; ++g)
    {
        GItem* pGroup = gallery.ItemInsert(nullptr, ("Grupo " + std::to_string(g + 1)).c_str(), nullptr, -1, false);
        pGroup->ModifyState(0, CExtToolBoxWnd::ITEM_LIST);
        for (int i = 0; i < kItemsPerGroup; ++i)
            gallery.ItemInsert(pGroup, ("Lote " + std::to_string(g * kItemsPerGroup + i + 1)).c_str(),
                               &icons[(g + i) % 8], -1, false);
    }
    gallery.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
    gallery.UpdateToolBoxWnd(true, false);
    gallery.UpdateWindow();
    PumpPending();
}

struct GalleryFigures
{
    int nSteps = 0;
    double dStep = 0; // microseconds per step, and the parts of it below
    double dPaint = 0;
    double dItems = 0;
    double dBackground = 0;
    double dLayout = 0;
};

GalleryFigures Finish(CTimedGalleryWnd& gallery, int nSteps, double dSeconds)
{
    GalleryFigures f;
    f.nSteps = nSteps;
    const double dPer = nSteps > 0 ? 1e6 / nSteps : 0;
    f.dStep = dSeconds * dPer;
    f.dPaint = gallery.m_dPaint * dPer;
    f.dItems = gallery.m_dItems * dPer;
    f.dBackground = gallery.m_dBackground * dPer;
    f.dLayout = gallery.m_dLayout * dPer;
    return f;
}

// The popup's gallery from the top to the end of its content.
GalleryFigures ScrollGallery(CTimedGalleryWnd& gallery, int nStep)
{
    gallery.SetScrollBarPos(SB_VERT, 0, false);
    gallery.UpdateToolBoxWnd(true, false);
    gallery.UpdateWindow();
    PumpPending();
    gallery.ResetTimes();
    int nSteps = 0;
    const double t = Now();
    while (nSteps * nStep < kMaxContentHeight && gallery.ScrollByOffset(0, nStep, true))
    {
        gallery.UpdateWindow();
        ++nSteps;
    }
    return Finish(gallery, nSteps, Now() - t);
}

// The inline gallery moved as one tick of a held arrow of its bar moves it.
GalleryFigures ScrollInlineGallery(CTimedGalleryWnd& gallery, int nStep)
{
    CExtRibbonGalleryInplaceScrollBar& bar = gallery.GetInplaceScrollBarWnd();
    bar.SetPositionAndRefresh(0, true);
    gallery.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
    gallery.UpdateWindow();
    PumpPending();
    SCROLLINFO si = {sizeof si, SIF_ALL};
    bar.GetScrollInfo(&si, SIF_ALL);
    const int nLast = std::max(0, si.nMax - std::max(1, static_cast<int>(si.nPage)) + 1);
    gallery.ResetTimes();
    int nSteps = 0;
    const double t = Now();
    for (int nPos = nStep; nPos - nStep < nLast && nSteps * nStep < kMaxContentHeight; nPos += nStep, ++nSteps)
    {
        bar.SetPositionAndRefresh(std::min(nPos, nLast), true);
        gallery.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
        if (gallery.m_bFullLayout)
            gallery.UpdateToolBoxWnd(false, false);
        gallery.RecalcLayout(false, 0);
        gallery.UpdateWindow();
        bar.UpdateWindow();
        PumpPending();
    }
    return Finish(gallery, nSteps, Now() - t);
}

// The platform's list view in icon view with the same item count: filled by
// a bounded insertion loop.
HWND MakeListView(HWND hHost, HIMAGELIST hImages)
{
    const HWND hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE, 0, 0,
                                         kWidth, kHeight, hHost, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (hList == nullptr)
        return nullptr;
    ::SendMessageA(hList, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(hImages));
    ::SendMessageA(hList, WM_SETFONT, reinterpret_cast<WPARAM>(g_PaintManager->m_FontNormal.GetSafeHandle()), 0);
    ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kGroups * kItemsPerGroup; ++i)
    {
        const std::string sText = "Lote " + std::to_string(i + 1);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = const_cast<char*>(sText.c_str());
        item.iImage = (i / kItemsPerGroup + i % kItemsPerGroup) % 8;
        if (::SendMessageA(hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0)
            break;
    }
    ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hList, nullptr, TRUE);
    ::UpdateWindow(hList);
    PumpPending();
    return hList;
}

// The list view from the top to where its position stops moving; steps
// that move it, microseconds per step.
double ScrollListView(HWND hList, int nStep, int& nSteps)
{
    const int nTop = -::GetScrollPos(hList, SB_VERT);
    ::SendMessageA(hList, LVM_SCROLL, 0, nTop);
    ::UpdateWindow(hList);
    PumpPending();
    nSteps = 0;
    const double t = Now();
    for (int i = 0; i * nStep < kMaxContentHeight; ++i)
    {
        const int nBefore = ::GetScrollPos(hList, SB_VERT);
        ::SendMessageA(hList, LVM_SCROLL, 0, nStep);
        ::UpdateWindow(hList);
        if (::GetScrollPos(hList, SB_VERT) == nBefore)
            break;
        ++nSteps;
    }
    const double d = Now() - t;
    return nSteps > 0 ? d / nSteps * 1e6 : 0;
}

void PrintGallery(const char* pszWhat, const GalleryFigures& f, double dList)
{
    std::printf("  %-30s %9.1f   (%d steps)   ratio %5.2f (target <= 2)\n", pszWhat, f.dStep, f.nSteps,
                dList > 0 ? f.dStep / dList : 0.0);
    std::printf("    %-28s %9.1f\n", "painting", f.dPaint);
    std::printf("      %-26s %9.1f\n", "the items", f.dItems);
    std::printf("      %-26s %9.1f\n", "the background", f.dBackground);
    std::printf("    %-28s %9.1f\n", "layout", f.dLayout);
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    CExtCmdIcon icons[8];
    HIMAGELIST hImages = ::ImageList_Create(kIcon, kIcon, ILC_COLOR32, 8, 0);
    for (int i = 0; i < 8; ++i)
    {
        HBITMAP hBitmap = MakeIconBitmap(i);
        ::ImageList_Add(hImages, hBitmap, nullptr);
        icons[i].AssignFromHBITMAP(hBitmap);
    }

    // The platform's list view first: a fault creating it shows before the
    // long part of the run.
    const HWND hListHost = MakeHost("Lista", kWidth + 40);
    const HWND hList = hListHost != nullptr ? MakeListView(hListHost, hImages) : nullptr;
    if (hList == nullptr)
    {
        std::printf("the list view could not be created\n");
        return 1;
    }
    int nListSteps16 = 0;
    int nListSteps5 = 0;
    const double dList16 = ScrollListView(hList, 16, nListSteps16);
    const double dList5 = ScrollListView(hList, 5, nListSteps5);
    std::printf("ribbon_gallery_bench: %d x %d, %d icon items in %d groups, scrolled through the whole content; "
                "microseconds per step (a loaded machine shows in every figure alike)\n",
                kWidth, kHeight, kGroups * kItemsPerGroup, kGroups);
    std::printf("  %-30s %9.1f   (%d steps)\n", "list view, 16-pixel steps", dList16, nListSteps16);
    std::printf("  %-30s %9.1f   (%d steps)\n", "list view, 5-pixel steps", dList5, nListSteps5);

    // The popup's gallery.
    const HWND hHost = MakeHost("Galeria", 0);
    CWnd host;
    if (hHost == nullptr || !host.Attach(hHost))
        return 1;
    CTimedGalleryWnd gallery;
    if (!gallery.Create(&host, CRect(0, 0, kWidth, kHeight), 100, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                        CExtRibbonGalleryWnd::kGalleryStyle))
    {
        std::printf("the gallery could not be created\n");
        return 1;
    }
    FillGallery(gallery, icons);
    gallery.m_bFullLayout = true;
    PrintGallery("popup, laid out at every step", ScrollGallery(gallery, 16), dList16);
    gallery.m_bFullLayout = false;
    PrintGallery("popup gallery, 16-pixel steps", ScrollGallery(gallery, 16), dList16);
    gallery.DestroyWindow();

    // The same gallery inline, moved by its bar.
    CTimedGalleryWnd inlineGallery;
    inlineGallery.m_nGalleryFlags |= CExtRibbonGalleryWnd::GALLERY_INPLACE;
    if (!inlineGallery.Create(&host, CRect(0, 0, kWidth, kHeight), 101, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CExtRibbonGalleryWnd::kGalleryStyle))
        return 1;
    FillGallery(inlineGallery, icons);
    inlineGallery.m_bFullLayout = true;
    PrintGallery("in-place, laid out every step", ScrollInlineGallery(inlineGallery, 5), dList5);
    inlineGallery.m_bFullLayout = false;
    PrintGallery("in-place bar, 5-pixel steps", ScrollInlineGallery(inlineGallery, 5), dList5);
    inlineGallery.DestroyWindow();

    host.Detach();
    ::DestroyWindow(hHost);
    ::DestroyWindow(hListHost);
    ::ImageList_Destroy(hImages);
    return 0;
}
