// The bar pages of the theme gallery: for one theme form, its grippers and
// bar captions, docking frames, bar borders and status panes, chevrons,
// scroll arrow buttons, shortcut items and the tool-bar row band, each
// labelled. The bar captions come from real bars docked in a frame and
// floating in a mini frame, taken from the screen.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/docking/bars/control_bar.h"

#include <functional>

namespace theme_gallery {

namespace {

// DrawBars adds a margin beside each cell and two lines to its height, so cells repeat every 166
// by 106 pixels.
const int kBarMargin = 16;
const int kBarLine = 16;
const int kCellWidth = 150;
const int kCellHeight = 74;
const int kColumns = 6;

using BarCell = std::function<void(CExtPaintManager&, CDC&, const RECT&)>;

// Which real docked bar a sample is taken from (none: painted).
enum class RealCaption
{
    None,
    Active,
    Inactive,
    Top,
    Floating
};

// Either paint or real says where the picture comes from. paint is called only for
// RealCaption::None; the other samples leave it empty, and calling an empty std::function throws.
struct BarSample
{
    const char* pszLabel;
    BarCell paint;
    RealCaption real = RealCaption::None;
};

// The text rectangle is the bar's, 3 in from the sides and 1 from top and bottom; the orientation
// also picks the text.
CExtPaintManager::BarCaptionPaintData CaptionAt(const RECT& rc, bool bActive, bool bFloating, bool bHorz,
                                                bool bBarCaption)
{
    RECT rcText = rc;
    ::InflateRect(&rcText, -3, -1);
    return CExtPaintManager::BarCaptionPaintData(nullptr, rc, rcText, bActive, bFloating, bHorz, bBarCaption,
                                                 bHorz ? "Lances" : "Lista de Lances");
}

// The order of this list is the order of the cells, six to a row. A new painted sample needs only
// an entry here, as DrawBars takes the rows and the page height from the count.
std::vector<BarSample> BarSamples()
{
    using Data = CExtPaintManager::BarCaptionPaintData;
    std::vector<BarSample> samples;
    samples.push_back({"gripper, top bar", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           // The top bar's gripper is a strip 12 wide at the left of the cell; the
                           // side bar's is 12 high along the top.
                           Data data = CaptionAt({rc.left, rc.top, rc.left + 12, rc.bottom}, false, false, true, false);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"gripper, side bar", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.right, rc.top + 12}, false, false, false, false);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"caption, active (docked bar)", nullptr, RealCaption::Active});
    samples.push_back({"caption, inactive (docked bar)", nullptr, RealCaption::Inactive});
    samples.push_back({"caption, floating (active)", nullptr, RealCaption::Floating});
    samples.push_back({"caption, bar docked at the top", nullptr, RealCaption::Top});
    // Gives back a painter for one kind of frame. The inner lambda copies the flags, because it
    // runs after this one has returned.
    auto frame = [](bool bFloating, bool bResizable) {
        return [=](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
            RECT rcClient = rc;
            ::InflateRect(&rcClient, -4, -4);
            CExtPaintManager::BarFramePaintData data(nullptr, rc, rcClient, true, bFloating, bResizable, bResizable);
            pm.PaintDockingFrame(dc, data);
        };
    };
    samples.push_back({"frame, floating bar", frame(true, true)});
    samples.push_back({"frame, floating tool bar", frame(true, false)});
    samples.push_back({"frame, docked tool bar", frame(false, false)});
    samples.push_back({"status bar borders", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           CExtPaintManager::BarBordersPaintData data(nullptr, 1, 0x0F80, rc);
                           pm.PaintControlBarBorders(dc, data);
                       }});
    samples.push_back({"status pane", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           // The cell of 150 by 74 shrinks to 134 by 34, so the pane's border
                           // stands free inside it.
                           RECT rcPane = rc;
                           ::InflateRect(&rcPane, -8, -20);
                           CExtPaintManager::BarBordersPaintData data(nullptr, 2, 0, rcPane);
                           pm.PaintControlBarBorders(dc, data);
                       }});
    samples.push_back({"tool-bar row band", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           pm.PaintToolBarClientArea(dc, rc, nullptr);
                           pm.PaintToolBarRowBackground(dc, nullptr, 0, rc);
                       }});
    struct Chevron
    {
        const char* pszLabel;
        bool bEnabled, bHover, bPushed;
    };
    // Each lambda holds its own copy of the entry, because the list is gone by the time DrawBars
    // paints.
    for (const Chevron& c :
         {Chevron{"chevron", true, false, false}, Chevron{"chevron, hover", true, true, false},
          Chevron{"chevron, pushed", true, true, true}, Chevron{"chevron, disabled", false, false, false}})
        samples.push_back({c.pszLabel, [c](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                               const RECT rcButton = {rc.left, rc.top, rc.left + 14, rc.bottom};
                               pm.PaintToolBarChevron(dc, rcButton, true, false, c.bEnabled, c.bPushed, c.bHover,
                                                      nullptr, 0, false);
                           }});
    struct Arrow
    {
        const char* pszLabel;
        bool bHover, bPushed;
    };
    // The pressed entry sets hover too, while the shortcut items further down have one or the
    // other.
    for (const Arrow& a : {Arrow{"scroll arrow", false, false}, Arrow{"scroll arrow, hover", true, false},
                           Arrow{"scroll arrow, pressed", true, true}})
        samples.push_back({a.pszLabel, [a](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                               const RECT rcButton = {rc.left, rc.top, rc.left + 18, rc.top + 18};
                               pm.PaintScrollArrowButton(dc, false, rcButton, true, a.bHover, a.bPushed, nullptr);
                           }});
    for (bool bPressed : {false, true})
        samples.push_back({bPressed ? "shortcut item, pressed" : "shortcut item, hover",
                           [bPressed](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                               CExtPaintManager::ShortcutListItemPaintData data;
                               data.m_rcItem = rc;
                               data.m_rcIcon = {rc.left + 8, rc.top + 8, rc.left + 24, rc.top + 24};
                               data.m_rcText = {rc.left, rc.top + 30, rc.right, rc.top + 48};
                               data.m_rcTextClip = rc;
                               data.m_sText = "Lotes";
                               data.m_bHover = !bPressed;
                               data.m_bPressed = bPressed;
                               pm.PaintShortcutListItem(dc, data);
                           }});
    return samples;
}

// A frame with two real docked bars, one at the left and one at the top, and
// a bar floating in its mini frame beside it.
struct CaptionFrame
{
    // The frame and its bars delete themselves with their windows, so these pointers own nothing.
    // Those still null show how far MakeCaptionFrame came.
    CFrameWnd* pFrame = nullptr;
    CExtControlBar* pSide = nullptr;
    CExtControlBar* pTop = nullptr;
    CExtControlBar* pFloating = nullptr;
};

CExtControlBar* MakeCaptionBar(CFrameWnd* pFrame, LPCTSTR lpszText, UINT nID)
{
    auto* pBar = new CExtControlBar;
    pBar->m_bAutoDelete = TRUE;
    // The docked sizes follow the cell: its width for a bar at the side, its height for one at the
    // top.
    pBar->m_sizeDockedV = CSize(kCellWidth, 200);
    pBar->m_sizeDockedH = CSize(300, kCellHeight);
    if (!pBar->CreateBar(lpszText, pFrame, nID, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC))
    {
        delete pBar;
        return nullptr;
    }
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

// On a failure after the frame exists, pFrame stays set so that the caller can destroy it with
// whatever bars were made.
bool MakeCaptionFrame(CaptionFrame& frame)
{
    frame.pFrame = new CFrameWnd;
    if (!frame.pFrame->Create(nullptr, "Barras", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN,
                              CRect(0, 0, 480, 320)))
    {
        // A CFrameWnd whose window could not be created has already deleted itself, so the pointer
        // is only cleared.
        frame.pFrame = nullptr;
        return false;
    }
    // The captions are copied from the screen, where a window lying over the frame would show up
    // in the picture.
    frame.pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The frame has to accept docking before bars are docked in it.
    if (!CExtControlBar::SetupFrameDocking(frame.pFrame, CBRS_ALIGN_ANY, true))
        return false;
    frame.pSide = MakeCaptionBar(frame.pFrame, "Lista de Lances", 6701);
    frame.pTop = MakeCaptionBar(frame.pFrame, "Lances", 6702);
    if (frame.pSide == nullptr || frame.pTop == nullptr)
        return false;
    frame.pTop->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, frame.pFrame, true);
    frame.pSide->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, frame.pFrame, true);
    frame.pFloating = MakeCaptionBar(frame.pFrame, "Lista de Lances", 6703);
    if (frame.pFloating == nullptr)
        return false;
    frame.pFloating->m_sizeFloated = CSize(kCellWidth, kCellHeight);
    // 560 lies to the right of the 480 wide frame, so the floating bar and the docked ones do not
    // cover each other.
    frame.pFrame->FloatControlBar(frame.pFloating, CPoint(560, 40));
    frame.pFrame->RecalcLayout();
    return true;
}

// The top-left corner of a window as the screen shows it, into rc.
void CaptureBarCorner(PageCanvas& canvas, CWnd& bar, const RECT& rc)
{
    ::RedrawWindow(::GetAncestor(bar.m_hWnd, GA_ROOT), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Handles what is waiting for this thread, so that posted updates reach the windows before the
    // screen is copied.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    // GetWindowRect gives screen coordinates, which are also those of the screen DC. The copy
    // takes the smaller of cell and window: a taller side bar gives only its top 74 rows, and
    // around a smaller window nothing else of the screen comes along.
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.Hdc(), rc.left, rc.top, std::min<int>(rc.right - rc.left, rcBar.Width()),
             std::min<int>(rc.bottom - rc.top, rcBar.Height()), hScreen, rcBar.left, rcBar.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
}

} // namespace

bool GalleryPage::DrawBars(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const std::vector<BarSample> samples = BarSamples();
    // Rounds up: 21 samples in 6 columns make (21 + 5) / 6 = 4 rows, and the page becomes 1028 by
    // 488.
    const int nRows = (static_cast<int>(samples.size()) + kColumns - 1) / kColumns;
    const int cxPage = 2 * kBarMargin + kColumns * (kCellWidth + kBarMargin);
    const int yFirst = kBarMargin + 2 * kBarLine;
    const int cyPage = yFirst + nRows * (kCellHeight + 2 * kBarLine) + kBarMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Text(kBarMargin, kBarMargin, Format("%s: bars (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));

    CaptionFrame frame;
    // Without a complete frame the page is still drawn; its caption cells then have only their
    // labels, and the result is false.
    const bool bFrame = MakeCaptionFrame(frame);
    CDC& dc = canvas.DC();
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Sample 7 stands in column 1 of row 1, at x = 16 + 166 = 182 and y = 48 + 106 = 154; its
        // picture starts 18 lower, which leaves room for a line of text.
        const int nColumn = static_cast<int>(i) % kColumns;
        const int nRow = static_cast<int>(i) / kColumns;
        const int x = kBarMargin + nColumn * (kCellWidth + kBarMargin);
        const int y = yFirst + nRow * (kCellHeight + 2 * kBarLine);
        const RECT rc = {x, y + kBarLine + 2, x + kCellWidth, y + kBarLine + 2 + kCellHeight};
        PlaceLabelled(canvas, rc, samples[i].pszLabel, std::string("bar: ") + samples[i].pszLabel);
        if (samples[i].real == RealCaption::None)
            samples[i].paint(*pPM, dc, rc);
        else if (bFrame)
        {
            // Active: the focus in the bar; inactive: in the frame.
            const RealCaption real = samples[i].real;
            // The focus is set first, then comes the idle update, then the capture; in another
            // order the picture could show the state left by the sample before.
            if (real == RealCaption::Active)
                frame.pSide->SetFocus();
            else if (real == RealCaption::Floating)
                frame.pFloating->SetFocus();
            else
                frame.pFrame->SetFocus();
            // The bars take the focus state in their idle update.
            frame.pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            // The floating bar's caption belongs to the mini frame around it, so that window is
            // captured and not the bar.
            CFrameWnd* pMini = frame.pFloating->GetParentFrame();
            if (real == RealCaption::Floating && pMini != nullptr)
            {
                // WM_NCACTIVATE with TRUE asks for the caption in its active state, even if
                // another window holds the activation.
                pMini->SendMessage(WM_NCACTIVATE, TRUE);
                CaptureBarCorner(canvas, *pMini, rc);
            }
            else
                CaptureBarCorner(canvas, real == RealCaption::Top ? *frame.pTop : *frame.pSide, rc);
        }
        // The painters share the canvas DC, so the font and background mode are set again for the
        // next label.
        canvas.SelectFont(PageCanvas::Font::Normal);
        ::SetBkMode(canvas.Hdc(), TRANSPARENT);
    }
    // pFrame is null only when its window could not be created. Destroying the frame takes its
    // bars with it, also after a setup that stopped halfway.
    if (frame.pFrame != nullptr)
        frame.pFrame->DestroyWindow();
    EndPage(canvas);
    return bFrame;
}

} // namespace theme_gallery
