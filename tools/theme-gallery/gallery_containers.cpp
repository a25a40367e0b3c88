// The gallery page of the containers, gallery_containers.png, in Luna-Blue,
// copied from real windows on the screen: page containers (the fill style,
// scrolling with the thin area and with a real scroll bar, horizontal with
// turned captions, a caption editor open) and themed splitters (1 x 2 and
// 2 x 2 with themed scroll bars, and with a forced colour).
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/pickers/page_container_wnd.h"
#include "toolkit/shell/splitter_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {

// A pane of the splitters: a white page with its name.
class CContainersPaneView : public CView
{
    // The runtime class lets CreateView make the pane from RUNTIME_CLASS, so no code here
    // constructs one directly.
    DECLARE_DYNCREATE(CContainersPaneView)

public:
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(30, 30, 30));
        // The previous font is kept and put back after the text, because the DC belongs to the
        // caller.
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        pDC->TextOut(8, 6, "Lote 1 - 12 itens");
        ::SelectObject(pDC->GetSafeHdc(), hOld);
    }
};
IMPLEMENT_DYNCREATE(CContainersPaneView, CView)

// A pane that scrolls, so that the splitter's shared bars have a range.
class CContainersScrollPane : public CScrollView
{
    DECLARE_DYNCREATE(CContainersScrollPane)

public:
    // Runs when DrawContainersPage sends WM_INITIALUPDATE. The 900 x 900 extent is far larger than
    // a pane of the 2 x 2 splitter (about 162 x 102), which gives both shared bars a range.
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(900, 900), CSize(100, 100), CSize(10, 10)); }
    void OnDraw(CDC* pDC) override
    {
        const CPoint pt = GetScrollPosition();
        CRect rc;
        GetClientRect(&rc);
        // CScrollView shifts the DC origin by the scroll position before OnDraw, so the visible
        // area in logical units is the client rectangle moved by pt. Scrolled down by 100, the
        // fill has to start at y = 100 or the lower part of the pane stays unpainted.
        rc.OffsetRect(pt);
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(30, 30, 30));
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        // The last line, i = 29, stands at y = 6 + 580 = 586, inside the 900 units of scroll
        // height.
        for (int i = 0; i < 30; ++i)
            pDC->TextOut(8, 6 + 20 * i, Format("Lance %d: R$ %d,00", i + 1, 1500 - 10 * i).c_str());
        ::SelectObject(pDC->GetSafeHdc(), hOld);
    }
};
IMPLEMENT_DYNCREATE(CContainersScrollPane, CScrollView)

namespace {

const int kContainersMargin = 16;
const int kContainerWidth = 220;
const int kContainerHeight = 260;
const int kSplitterWidth = 340;
const int kSplitterHeight = 220;

// A page window: a list box of lines.
HWND MakePage(CWnd& parent, int nLines, const char* pszPrefix)
{
    // The list box is made as a child of the container, with a height that follows its lines: 3
    // lines give 18 * 3 + 6 = 60. LBS_NOINTEGRALHEIGHT keeps the box from rounding that height to
    // whole lines.
    HWND hWnd = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, 180,
                                  18 * nLines + 6, parent.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // The list box copies the text during the send, so the temporary string from Format need only
    // live until the call returns.
    for (int i = 0; i < nLines; ++i)
        ::SendMessageA(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Format("%s %d", pszPrefix, i + 1).c_str()));
    return hWnd;
}

// A container with four pages, the given ones expanded.
bool FillContainer(CExtPageContainerWnd& container, std::initializer_list<int> expanded)
{
    static const char* const kCaptions[4] = {"Lotes abertos", "Lances recebidos", "Mensagens", "Histórico"};
    for (int i = 0; i < 4; ++i)
    {
        bool bExpanded = false;
        for (int n : expanded)
            bExpanded = bExpanded || n == i;
        // The pages get 3, 5, 7 and 9 lines, so heights of 60, 96, 132 and 168. Together that is
        // 456 against a container height of 260, so the cases with all four expanded have
        // something to scroll. A negative result from InsertItem ends the filling with false.
        if (container.InsertItem(i, MakePage(container, 3 + 2 * i, kCaptions[i]), kCaptions[i], nullptr, bExpanded) < 0)
            return false;
    }
    // Layout is done once, after all four items are in, and before the caller opens an editor or
    // copies the window.
    container.RecalcLayout();
    return true;
}

void CopyLabelled(PageCanvas& canvas, CWnd& wnd, int x, int y, const std::string& strLabel)
{
    // The copy is taken from the screen, so the window and its children must paint first.
    // RDW_UPDATENOW paints them at once, and the pump then lets queued messages run before the
    // pixels are read.
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(80);
    canvas.Text(x, y - kLabelAbove, strLabel, kNoteColor);
    CRect rc;
    // The window rectangle is in screen coordinates, as a copy from the screen needs, and it
    // includes borders and other non-client parts.
    wnd.GetWindowRect(&rc);
    CopyScreenInto(canvas, rc, x, y);
}

bool DrawContainersPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    // The splitter row is the wider: a container, two 1 x 2 splitters and a 2 x 2.
    const int nCanvasWidth = 5 * kContainersMargin + kContainerWidth + 2 * (kSplitterWidth - 60) + kSplitterWidth;
    // The sizes follow the layout below. The width is 80 + 220 + 560 + 340 = 1200, exactly where
    // the last splitter (x = 904, 280 wide) and its margin end. The height is 690, and the
    // splitter row ends at 390 + 220 = 610.
    const int nCanvasHeight = 110 + kContainerHeight + 60 + kSplitterHeight + 40;
    CWnd host;
    // The host is topmost and has the canvas's size, so that other windows do not cover the
    // controls while they are copied from the screen.
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "recipientes", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, nCanvasWidth, nCanvasHeight, nullptr,
            nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    PageCanvas canvas(nCanvasWidth, nCanvasHeight);
    // From here a failure only clears bOk. Later steps test it and are skipped, and control still
    // reaches the common cleanup that resets the theme manager and destroys the windows.
    bool bOk = canvas.IsValid();
    if (bOk)
        canvas.Title(kContainersMargin, kContainersMargin,
                     "Containers: page containers and splitters (Luna-Blue, real windows)");

    // Page containers.
    const int yContainers = 80;
    struct ContainerCase
    {
        const char* pszLabel;
        DWORD dwStyle;
        // The list only refers to its elements. Here their array lives as long as containers,
        // because the list is initialised in place; the loop reads each case by reference, so the
        // elements stay valid while FillContainer runs.
        std::initializer_list<int> expanded;
        bool bEdit;
    } containers[] = {
        {"fill style, one page expanded",
         CExtPageContainerWnd::PCS_DEFAULT | CExtPageContainerWnd::PCS_FILL,
         {1},
         false},
        {"scrolling, thin scroll area",
         CExtPageContainerWnd::PCS_DEFAULT & ~CExtPageContainerWnd::PCS_FILL,
         {0, 1, 2, 3},
         false},
        {"scrolling, real scroll bar",
         (CExtPageContainerWnd::PCS_DEFAULT & ~CExtPageContainerWnd::PCS_FILL) | CExtPageContainerWnd::PCS_SCROLL_BAR,
         {0, 1, 2, 3},
         false},
        {"caption editor open", CExtPageContainerWnd::PCS_DEFAULT | CExtPageContainerWnd::PCS_CAPTION_EDIT, {0}, true},
    };
    std::vector<std::unique_ptr<CExtPageContainerWnd>> kept;
    for (int i = 0; bOk && i < 4; ++i)
    {
        const ContainerCase& c = containers[i];
        auto pContainer = std::make_unique<CExtPageContainerWnd>();
        // Each step is 220 + 16 = 236, so the four containers stand at x = 16, 252, 488 and 724.
        const int x = kContainersMargin + i * (kContainerWidth + kContainersMargin);
        bOk = pContainer->Create(&host, CRect(x, yContainers, x + kContainerWidth, yContainers + kContainerHeight),
                                 100 + i, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 c.dwStyle | CExtPageContainerWnd::PCS_NO_ANIMATION) &&
              FillContainer(*pContainer, c.expanded);
        // The editor has to be open before CopyLabelled reads the screen; a null result counts as
        // a failure of the whole page.
        if (bOk && c.bEdit)
            bOk = pContainer->EditItemCaption(pContainer->GetItemAt(0)) != nullptr;
        if (bOk)
            CopyLabelled(canvas, *pContainer, x, yContainers, c.pszLabel);
        // The container is kept even when it failed, so its window, if it has one, is destroyed in
        // the cleanup. The others stay alive beside it until the page is done.
        kept.push_back(std::move(pContainer));
    }

    // A horizontal container, its captions turned, beside the splitters.
    const int ySplitters = yContainers + kContainerHeight + 50;
    {
        auto pContainer = std::make_unique<CExtPageContainerWnd>();
        const int x = kContainersMargin;
        const CRect rc(x, ySplitters, x + kContainerWidth, ySplitters + kSplitterHeight);
        // bOk comes first in the chain, so after an earlier failure no window is created, yet the
        // object is still stored below and skipped in the cleanup for its null handle.
        bOk = bOk &&
              pContainer->Create(&host, rc, 110, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 CExtPageContainerWnd::PCS_DEFAULT | CExtPageContainerWnd::PCS_HORIZONTAL |
                                     CExtPageContainerWnd::PCS_FILL | CExtPageContainerWnd::PCS_NO_ANIMATION) &&
              FillContainer(*pContainer, {2});
        if (bOk)
            CopyLabelled(canvas, *pContainer, x, ySplitters, "horizontal, turned captions");
        kept.push_back(std::move(pContainer));
    }

    // Splitters: 1 x 2, 2 x 2 of scrolling panes with themed bars, forced colour.
    struct SplitterCase
    {
        const char* pszLabel;
        int nRows, nCols;
        bool bScrollBars;
        // COLORREF(-1) is no RGB value, since RGB leaves the top byte zero. It serves as the mark
        // for no forced colour, and the same value is put back after the loop.
        COLORREF clrForced;
    } splitters[] = {
        {"1 x 2 splitter", 1, 2, false, COLORREF(-1)},
        {"2 x 2 of scrolling panes, themed bars", 2, 2, true, COLORREF(-1)},
        {"1 x 2 with a forced colour", 1, 2, false, RGB(96, 144, 208)},
    };
    std::vector<std::unique_ptr<CExtSplitterWnd>> splitterWnds;
    int x = kContainersMargin + kContainerWidth + kContainersMargin;
    for (const SplitterCase& c : splitters)
    {
        if (!bOk)
            break;
        // The colour sits in the shared paint manager and not in the splitter, so it would affect
        // any splitter painted from now on. Each splitter is therefore painted and copied within
        // its own pass, before the next one changes the value.
        g_PaintManager->m_clrForceSplitterBk = c.clrForced;
        auto pSplitter = std::make_unique<CExtSplitterWnd>();
        // With the scroll styles a static splitter makes bars shared by its panes, which the
        // scrolling views then use.
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | (c.bScrollBars ? WS_HSCROLL | WS_VSCROLL : 0);
        bOk = pSplitter->CreateStatic(&host, c.nRows, c.nCols, dwStyle, 200 + static_cast<int>(splitterWnds.size()));
        // A static splitter needs a view in each pane before it is laid out. The sizes are first
        // values only: a 1 x 2 pane asks for 340 / 2 - 8 = 162 by 220 - 8 = 212.
        for (int row = 0; bOk && row < c.nRows; ++row)
            for (int col = 0; bOk && col < c.nCols; ++col)
                bOk = pSplitter->CreateView(
                          row, col,
                          c.bScrollBars ? RUNTIME_CLASS(CContainersScrollPane) : RUNTIME_CLASS(CContainersPaneView),
                          CSize(kSplitterWidth / c.nCols - 8, kSplitterHeight / c.nRows - 8), nullptr) != FALSE;
        if (bOk)
        {
            // A 1 x 2 splitter is 280 wide and the 2 x 2 one 340. The same 60 is taken off twice
            // in nCanvasWidth, so the two places must change together.
            const int nWidth = kSplitterWidth - (c.nCols == 2 && c.nRows == 1 ? 60 : 0);
            pSplitter->MoveWindow(x, ySplitters, nWidth, kSplitterHeight);
            pSplitter->RecalcLayout();
            // The views are created without a frame's usual start-up, so the initial update is
            // sent by hand. It sets the scroll sizes of the scrolling panes and so must come
            // before the copy.
            for (int row = 0; row < c.nRows; ++row)
                for (int col = 0; col < c.nCols; ++col)
                    if (CWnd* pPane = pSplitter->GetPane(row, col))
                        pPane->SendMessage(WM_INITIALUPDATE);
            CopyLabelled(canvas, *pSplitter, x, ySplitters, c.pszLabel);
            x += nWidth + kContainersMargin;
        }
        splitterWnds.push_back(std::move(pSplitter));
    }
    // The manager outlives this page, so the forced colour is taken back on success and failure
    // alike.
    g_PaintManager->m_clrForceSplitterBk = COLORREF(-1);
    // Child windows go before the host, while their C++ objects still exist. The handle test
    // passes over objects whose creation failed.
    for (auto& pSplitter : splitterWnds)
        if (pSplitter->GetSafeHwnd() != nullptr)
            pSplitter->DestroyWindow();
    for (auto& pContainer : kept)
        if (pContainer->GetSafeHwnd() != nullptr)
            pContainer->DestroyWindow();
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteContainerPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_containers.png", &DrawContainersPage);
}

} // namespace theme_gallery
