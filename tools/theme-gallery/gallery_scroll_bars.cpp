// The gallery page of real scroll bars (CExtScrollBar) in the Office 2007
// Luna-Blue theme, each printed through WM_PRINT: horizontal and vertical
// bars normal, with the thumb hovered, with the thumb pressed and disabled;
// the zoom bar (CExtZoomScrollBar); and a scroll window (CExtScrollWnd) with
// a paired horizontal and vertical bar and the corner box between them;
// overlay bars drawn over a scroll window's content, with and without their
// buttons; and a single-child container (CExtScrollContainerWnd) scrolled
// to its bottom-right corner. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_container_wnd.h"
#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <memory>

namespace theme_gallery {
namespace {

// The page is laid out in these two pixel units: the margin at its edges, and the line as the step
// for text and vertical gaps.
const int kScrollMargin = 16;
const int kScrollLine = 16;

// A bar whose current part and pressed state the page sets.
class CGalleryScrollBar : public CExtScrollBar
{
public:
    // Writes the bar's tracking fields directly, so a hovered or pressed look needs no mouse
    // input. Nothing is repainted here; the page prints the bar afterwards, and that print shows
    // the state. A part set with bPressed false gives the hovered look.
    void SetLook(int nPart, bool bPressed)
    {
        m_nCurrentPart = nPart;
        m_nTrackingState = bPressed ? Tracking : 0;
    }
};

class CGalleryZoomBar : public CExtZoomScrollBar
{};

// A scroll window of a checkered content with its own two bars.
class CGalleryScrollWnd : public CExtScrollWnd
{
public:
    // Mutable because GetScrollBarCtrl() is const yet has to hand out non-const pointers to these
    // members.
    mutable CExtScrollBar m_barH;
    mutable CExtScrollBar m_barV;

    // Must agree with the area PaintContent() fills: 600 by 500 here and 600 by 500 in its loops.
    // A larger total would let the window scroll past the painted squares.
    CSize GetTotalSize() override { return CSize(600, 500); }
    CSize GetPageSize(int) override { return CSize(100, 100); }
    CSize GetLineSize(int) override { return CSize(10, 10); }
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        // Any value other than SB_HORZ yields the vertical bar, so the result is never null in
        // this class.
        return nBar == SB_HORZ ? static_cast<CScrollBar*>(&m_barH) : static_cast<CScrollBar*>(&m_barV);
    }
    void PaintContent(CDC& dc) override
    {
        // The parity of (x + y) / 20 alternates the colours: the square at (20, 0) gives 1 and is
        // blue, the one at (20, 20) gives 2 and is white.
        for (int y = 0; y < 500; y += 20)
            for (int x = 0; x < 600; x += 20)
                dc.FillSolidRect(x, y, 20, 20, ((x + y) / 20) % 2 == 0 ? RGB(255, 255, 255) : RGB(221, 232, 245));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            // The base class handles WM_CREATE first, then the bars are made as children of the
            // now existing window. They start with empty rectangles, since their place is set
            // later. Returning -1 makes the creation of the whole window fail, so a window that
            // was created has both bars.
            if (CExtScrollWnd::WindowProc(message, wParam, lParam) != 0 ||
                !m_barH.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, 1) ||
                !m_barV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 2))
                return -1;
            return 0;
        }
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    }
};

// One row of the sample table. nPart with bPressed false stands for a hovered part and with true
// for a pressed one; PART_NONE leaves the bar at rest.
struct ScrollBarSample
{
    const char* pszLabel;
    bool bVertical;
    int nPart;
    bool bPressed;
    bool bEnabled;
};

// A scroll window whose overlay bars stand at fixed positions over a
// checkered content.
class CGalleryOverlayWnd : public CGalleryScrollWnd
{
public:
    // Hides the bar controls from the base class, although the inherited WindowProc() still
    // creates them. The values of the overlay bars come from GetScrollBarData() instead.
    CScrollBar* GetScrollBarCtrl(int) const override { return nullptr; }
    bool IsScrollBarEnabled(bool) override { return true; }
    // Gives fixed values, so the thumbs stand in the same place on every run. A null pointer marks
    // a value the caller does not want and is skipped.
    void GetScrollBarData(int nBar, int* pnMin, int* pnMax, int* pnPage, int* pnPos, int* pnTrackPos) override
    {
        const bool bHorz = nBar == SB_HORZ;
        if (pnMin)
            *pnMin = 0;
        // The maximum is inclusive: 0 to 599 covers the 600 pixels of content width. With a page
        // of 260, the window's width, the largest position is 599 - 260 + 1 = 340, so 120 lies
        // well inside.
        if (pnMax)
            *pnMax = bHorz ? 599 : 499;
        if (pnPage)
            *pnPage = bHorz ? 260 : 200;
        if (pnPos)
            *pnPos = bHorz ? 120 : 60;
        if (pnTrackPos)
            *pnTrackPos = bHorz ? 120 : 60;
    }
    CRect GetOverlayArea(RECT& rc) override
    {
        // The whole client area is offered to the overlay bars, both through rc and as the return
        // value.
        GetClientRect(&rc);
        return CRect(rc);
    }
    void PaintContent(CDC& dc) override
    {
        for (int y = 0; y < 500; y += 20)
            for (int x = 0; x < 600; x += 20)
                dc.FillSolidRect(x, y, 20, 20, ((x + y) / 20) % 2 == 0 ? RGB(255, 250, 225) : RGB(221, 232, 245));
    }
};

// The content of the single-child container: a grid with a diagonal.
class CGalleryContentWnd : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Handles WM_PRINTCLIENT like WM_PAINT, because the page gets this window's picture
        // through a WM_PRINT sent to its parent.
        if (message == WM_PAINT || message == WM_PRINTCLIENT)
        {
            PAINTSTRUCT ps = {};
            // WM_PRINTCLIENT carries the target DC in wParam, while WM_PAINT has to get one from
            // BeginPaint(). Only the latter is paired with EndPaint() below.
            HDC hDC = message == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(wParam);
            CDC* pDC = CDC::FromHandle(hDC);
            CRect rc;
            GetClientRect(&rc);
            for (int y = 0; y < rc.bottom; y += 25)
                for (int x = 0; x < rc.right; x += 25)
                    pDC->FillSolidRect(x, y, 25, 25, ((x + y) / 25) % 2 == 0 ? RGB(250, 240, 200) : RGB(200, 220, 240));
            // The red square marks the far corner of the content. In a 420 by 330 window it covers
            // 380 to 420 across and 290 to 330 down, so it shows up only when the container has
            // scrolled to the end.
            pDC->FillSolidRect(rc.right - 40, rc.bottom - 40, 40, 40, RGB(200, 60, 60));
            if (message == WM_PAINT)
                ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        // The grid covers the whole client area, so a separate erase would only be painted over.
        if (message == WM_ERASEBKGND)
            return 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Prints a window's client area (and its children) at (x, y) of the canvas.
void PrintInto(PageCanvas& canvas, CWnd& wnd, int x, int y, int cx, int cy)
{
    // The window prints itself at the origin of the DC it is given, so it gets a surface of its
    // own, which is then copied to (x, y). If the surface can't be made, the sample's place stays
    // without a picture.
    PageCanvas surface(cx, cy);
    if (!surface.IsValid())
        return;
    // PRF_CHILDREN is needed for the scroll window and the container, whose bars and content are
    // child windows.
    wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(surface.Hdc()), PRF_CLIENT | PRF_CHILDREN);
    ::BitBlt(canvas.Hdc(), x, y, cx, cy, surface.Hdc(), 0, 0, SRCCOPY);
}

} // namespace

// Returns false only when the theme, the host window or the canvas can't be set up. A single
// sample that can't be created is left out and the page is still finished.
bool GalleryPage::DrawScrollBars()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    // The host is never shown: it has no WS_VISIBLE and serves only as the parent of the samples,
    // which are printed rather than copied from the screen.
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "scroll bars", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0))
        return false;
    const ScrollBarSample samples[] = {
        {"horizontal: normal", false, CExtScrollBar::PART_NONE, false, true},
        {"horizontal: thumb hovered", false, CExtScrollBar::PART_THUMB, false, true},
        {"horizontal: thumb pressed", false, CExtScrollBar::PART_THUMB, true, true},
        {"horizontal: second arrow pressed", false, CExtScrollBar::PART_ARROW_SECOND, true, true},
        {"horizontal: disabled", false, CExtScrollBar::PART_NONE, false, false},
        {"vertical: normal", true, CExtScrollBar::PART_NONE, false, true},
        {"vertical: thumb hovered", true, CExtScrollBar::PART_THUMB, false, true},
        {"vertical: thumb pressed", true, CExtScrollBar::PART_THUMB, true, true},
        {"vertical: page after pressed", true, CExtScrollBar::PART_PAGE_AFTER, true, true},
        {"vertical: disabled", true, CExtScrollBar::PART_NONE, false, false},
    };
    const int nBarLength = 220;
    // The system height of a horizontal bar, used here as the width of the vertical bars too.
    const int nThickness = ::GetSystemMetrics(SM_CYHSCROLL);
    const int xVertical = kScrollMargin + nBarLength + 40;
    const int yTop = kScrollMargin + 2 * kScrollLine;
    // The row of scroll windows decides the width: max(276 + 750, 1160) + 16 = 1176. The last
    // sample of that row starts at 916 and is 260 wide, so it ends at 1176.
    const int cx = std::max(xVertical + 5 * 150, 900 + 260) + kScrollMargin;
    // With a thickness of 17 this is 48 + 5 * 49 + 48 + 260 + 16 = 617, while the lowest samples
    // end at 578. Adding a horizontal bar sample means raising the 5 here and in yZoom.
    const int cy = yTop + 5 * (nThickness + 2 * kScrollLine) + 3 * kScrollLine + 260 + kScrollMargin;
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
    {
        host.DestroyWindow();
        return false;
    }
    canvas.Title(kScrollMargin, kScrollMargin,
                 "Scroll bars, Office 2007 Luna-Blue theme (CExtScrollBar printed through WM_PRINT)");
    // Horizontal bars stack downwards and vertical ones run to the right, each kind with its own
    // counter. Only the chosen branch of the conditional runs its increment. With a thickness of
    // 17, horizontal bars stand at y = 64, 113, 162 and so on.
    int nHorz = 0, nVert = 0;
    for (const ScrollBarSample& s : samples)
    {
        const int w = s.bVertical ? nThickness : nBarLength;
        const int h = s.bVertical ? nBarLength : nThickness;
        const int x = s.bVertical ? xVertical + 150 * nVert++ : kScrollMargin;
        const int y = s.bVertical ? yTop + kScrollLine : yTop + kScrollLine + (nThickness + 2 * kScrollLine) * nHorz++;
        CGalleryScrollBar bar;
        // The counters have already moved on, so a bar that fails to be created leaves a gap and
        // the others keep their places. The id 10 can be reused because each bar is destroyed
        // before the next is made.
        if (!bar.Create(WS_CHILD | WS_VISIBLE | (s.bVertical ? SBS_VERT : SBS_HORZ), CRect(0, 0, w, h), &host, 10))
            continue;
        // Range 0 to 100, page 20, position 30: the thumb stands clear of both ends, so there is a
        // page area on either side of it.
        SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 100, 20, 30, 30};
        bar.SetScrollInfo(&si, FALSE);
        bar.EnableWindow(s.bEnabled ? TRUE : FALSE);
        bar.SetLook(s.nPart, s.bPressed);
        const RECT rc = {x, y, x + w, y + h};
        PlaceLabelled(canvas, rc, s.pszLabel, s.pszLabel, kScrollLine);
        PrintInto(canvas, bar, x, y, w, h);
        bar.DestroyWindow();
    }
    // The zoom bar.
    const int yZoom = yTop + kScrollLine + 5 * (nThickness + 2 * kScrollLine) + kScrollLine;
    {
        CGalleryZoomBar zoom;
        if (zoom.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, nBarLength, nThickness + 4), &host, 11))
        {
            // Position 50 in the range 0 to 100 puts the slider in the middle, with no page size.
            SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 100, 0, 50, 50};
            zoom.SetScrollInfo(&si, FALSE);
            const RECT rc = {kScrollMargin, yZoom, kScrollMargin + nBarLength, yZoom + nThickness + 4};
            PlaceLabelled(canvas, rc, "zoom bar (CExtZoomScrollBar) at 50 %", "zoom bar", kScrollLine);
            PrintInto(canvas, zoom, rc.left, rc.top, nBarLength, nThickness + 4);
            zoom.DestroyWindow();
        }
    }
    // A scroll window with paired bars and the corner box.
    {
        // The common top of the four scroll window samples, two lines below the zoom bar.
        const int yWnd = yZoom + nThickness + 4 + 2 * kScrollLine;
        std::unique_ptr<CGalleryScrollWnd> pWnd(new CGalleryScrollWnd);
        if (pWnd->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 200), &host, 12))
        {
            // The bars get their ranges from the content size before the window is scrolled. The
            // target (100, 80) is within reach, as 600 by 500 of content is seen through at most
            // 260 by 200.
            pWnd->UpdateScrollBars();
            pWnd->ScrollToPosition(CPoint(100, 80));
            const RECT rc = {kScrollMargin, yWnd, kScrollMargin + 260, yWnd + 200};
            PlaceLabelled(canvas, rc, "scroll window: paired bars and the corner box", "scroll window", kScrollLine);
            PrintInto(canvas, *pWnd, rc.left, rc.top, 260, 200);
            // WM_PRINT paints the content at the origin; the bars and the
            // corner are what this sample is about.
            pWnd->DestroyWindow();
        }
        // Overlay bars over the content: with their buttons, and thumbs only.
        for (int i = 0; i < 2; ++i)
        {
            CGalleryOverlayWnd overlay;
            // Set before CreateEx(), so the flags already hold while the window handles its
            // creation messages.
            overlay.m_wScrollWndFlags |= CExtScrollWnd::OverlayScrollBars | CExtScrollWnd::HideScrollBars;
            if (i == 1)
                overlay.m_wScrollWndFlags |= CExtScrollWnd::OverlayWithoutButtons;
            if (!overlay.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 200), &host,
                                  13))
                continue;
            PageCanvas surface(260, 200);
            if (surface.IsValid())
            {
                CDC* pDC = CDC::FromHandle(surface.Hdc());
                // The order matters: the content first, then the bars on top of it. Both are drawn
                // by direct calls, without WM_PRINT.
                overlay.PaintContent(*pDC);
                overlay.DrawOverlayScrollBars(*pDC);
                // Gives 316 and 616, to the right of the scroll window that ends at 276, with gaps
                // of 40.
                const int x = kScrollMargin + 300 * (i + 1);
                const RECT rc = {x, yWnd, x + 260, yWnd + 200};
                PlaceLabelled(canvas, rc, i == 0 ? "overlay bars over the content" : "overlay bars without buttons",
                              i == 0 ? "overlay bars" : "overlay thumbs", kScrollLine);
                ::BitBlt(canvas.Hdc(), x, yWnd, 260, 200, surface.Hdc(), 0, 0, SRCCOPY);
            }
            overlay.DestroyWindow();
        }
        // A single-child container scrolled into its bottom-right corner.
        {
            CExtScrollContainerWnd container;
            if (container.Create(&host, CRect(0, 0, 260, 200), 14))
            {
                CGalleryContentWnd content;
                if (content.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 330),
                                     &container, 1))
                {
                    CRect rcClient;
                    container.GetClientRect(&rcClient);
                    // The container was created before it had a child, so it is told its size
                    // again now that the content exists. WM_SIZE takes the width in the low word
                    // and the height in the high word.
                    container.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
                    // The offset is far larger than the 420 by 330 content, so it asks for the end
                    // in both directions without working out the exact distance.
                    container.ScrollByOffset(10000, 10000, true);
                    const int x = kScrollMargin + 900;
                    const RECT rc = {x, yWnd, x + 260, yWnd + 200};
                    PlaceLabelled(canvas, rc, "single-child container scrolled to its corner", "scroll container",
                                  kScrollLine);
                    PrintInto(canvas, container, x, yWnd, 260, 200);
                    content.DestroyWindow();
                }
                container.DestroyWindow();
            }
        }
    }
    host.DestroyWindow();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
