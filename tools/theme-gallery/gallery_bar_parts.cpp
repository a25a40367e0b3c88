// The gallery's pages of scroll bars, progress bars and dock markers: one per
// theme form, every control labelled. The dock markers are drawn as their
// windows would show them (outer picture, then the normal one, inside the
// window region), and next to them a drop-area highlight.
#include "tools/theme-gallery/theme_gallery.h"

#include <memory>
#include <vector>

namespace theme_gallery {

namespace {

const COLORREF kDesktopColor = RGB(120, 140, 170);
const int kBarPartsMargin = 16;
const int kBarPartsLine = 16;

// Marker "windows" that are drawn straight onto the page, offset by the
// page position of the marker area.
class CPageMarkerWindows : public CExtDockMarkerWindowServices
{
public:
    // Remembers the service installed so far, then takes its place; the destructor puts it back.
    // Marker windows are thus drawn on the page only while this object lives, so its scope must
    // enclose the CreateDockMarkerWindows calls.
    CPageMarkerWindows(HDC hDC, POINT ptOffset)
        : m_hDC(hDC), m_ptOffset(ptOffset), m_pSaved(CExtServices::Installed<CExtDockMarkerWindowServices>())
    {
        CExtServices::Install<CExtDockMarkerWindowServices>(this);
    }
    ~CPageMarkerWindows() override { CExtServices::Install<CExtDockMarkerWindowServices>(m_pSaved); }
    CPageMarkerWindows(const CPageMarkerWindows&) = delete;
    CPageMarkerWindows& operator=(const CPageMarkerWindows&) = delete;

    CWnd* CreateMarkerWindow(CObject*, CWnd*, int, CExtBitmap& bmpNormal, CExtBitmap&, HRGN hRgn, const RECT& rcMarker,
                             CExtBitmap& bmpOuter, int nImageOffsetX, int nImageOffsetY, bool) override
    {
        // rcMarker counts from the marker area's corner, so it is moved to page coordinates before
        // anything is drawn.
        RECT rc = rcMarker;
        ::OffsetRect(&rc, m_ptOffset.x, m_ptOffset.y);
        // The region is moved to the marker's place and limits the drawing until RestoreDC.
        // Clipping uses a copy of it, so it can be deleted at once; the caller must not use hRgn
        // afterwards.
        const int nSaved = ::SaveDC(m_hDC);
        ::OffsetRgn(hRgn, rc.left, rc.top);
        ::ExtSelectClipRgn(m_hDC, hRgn, RGN_AND);
        ::DeleteObject(hRgn);
        if (!bmpOuter.IsEmpty())
            bmpOuter.AlphaBlendAll(m_hDC, rc);
        const CSize size = bmpNormal.GetSize();
        bmpNormal.AlphaBlendWhole(m_hDC, rc.left + nImageOffsetX, rc.top + nImageOffsetY, size.cx, size.cy);
        ::RestoreDC(m_hDC, nSaved);
        // The returned CWnd has no window behind it. It is kept by pointer, so its address stays
        // valid while the vector grows.
        m_windows.push_back(std::make_unique<CWnd>());
        m_rects.push_back(rc);
        return m_windows.back().get();
    }
    // Only the array is emptied; the CWnd objects belong to m_windows and go with this object.
    void DestroyWindowArray(CPtrArray& arrWindows) override { arrWindows.RemoveAll(); }

    std::vector<RECT> m_rects;

private:
    HDC m_hDC;
    POINT m_ptOffset;
    CExtDockMarkerWindowServices* m_pSaved;
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

// One column of the scroll bar section. In the table below -1 goes with no hot part, 1 with the
// first arrow, 3 with the thumb and 5 with the page area after it.
struct ScrollState
{
    const char* pszLabel;
    bool bEnabled;
    int nHotPart;
    bool bPressed;
};

const ScrollState kScrollStates[] = {
    {"normal", true, -1, false},           {"thumb hot", true, 3, false},
    {"thumb pressed", true, 3, true},      {"up/left arrow pressed", true, 1, true},
    {"page after pressed", true, 5, true}, {"disabled", false, -1, false},
};

// A scroll bar record of a bar along the rectangle (arrows as long as the
// bar is thick, the thumb at a third of the track).
CExtPaintManager::PAINTSCROLLBARDATA MakeScrollBar(const RECT& rc, bool bHorz, const ScrollState& state)
{
    CExtPaintManager::PAINTSCROLLBARDATA data;
    data.m_bHorzBar = bHorz;
    data.m_bEnabled = state.bEnabled;
    data.m_nHotPart = state.nHotPart;
    data.m_bPressed = state.bPressed;
    data.m_rcClient = rc;
    const int nStart = bHorz ? rc.left : rc.top, nEnd = bHorz ? rc.right : rc.bottom;
    const int nThick = bHorz ? rc.bottom - rc.top : rc.right - rc.left;
    // Turns a stretch along the bar into a rectangle of its full thickness, so that the arithmetic
    // below serves both directions.
    auto span = [&](int nFrom, int nTo) {
        return bHorz ? RECT{nFrom, rc.top, nTo, rc.bottom} : RECT{rc.left, nFrom, rc.right, nTo};
    };
    // A horizontal bar from 16 to 226, 17 thick, has its track from 33 to 209; the thumb starts at
    // 33 + 176 / 3 = 91 and ends at 131. The thumb has a fixed length of 40, so a track shorter
    // than 59 would let it overrun the second arrow.
    const int nTrackStart = nStart + nThick, nTrackEnd = nEnd - nThick;
    const int nThumbStart = nTrackStart + (nTrackEnd - nTrackStart) / 3, nThumbEnd = nThumbStart + 40;
    data.m_rcArrowFirst = span(nStart, nTrackStart);
    data.m_rcArrowSecond = span(nTrackEnd, nEnd);
    data.m_rcTrack = span(nTrackStart, nTrackEnd);
    // A disabled bar gets no thumb or page areas; its track and arrows are still set.
    if (state.bEnabled)
    {
        data.m_rcThumb = span(nThumbStart, nThumbEnd);
        data.m_rcPageBefore = span(nTrackStart, nThumbStart);
        data.m_rcPageAfter = span(nThumbEnd, nTrackEnd);
    }
    return data;
}

} // namespace

const std::vector<ButtonThemePage>& BarPartThemePages()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("bar_parts", "");
    return s_pages;
}

bool GalleryPage::DrawBarParts(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();

    const int nStates = static_cast<int>(sizeof(kScrollStates) / sizeof(kScrollStates[0]));
    const int cxPage = 2 * kBarPartsMargin + nStates * 230;
    // Each section's top follows from the one above: scroll bars at 80 and 129, progress bars at
    // 317, markers at 485, page height 761. A section made taller must have its term changed here,
    // or the next one is drawn over it.
    const int yScrollTitle = kBarPartsMargin + 2 * kBarPartsLine;
    const int yScrollH = yScrollTitle + 2 * kBarPartsLine;
    const int yScrollV = yScrollH + 17 + 2 * kBarPartsLine;
    const int yProgressTitle = yScrollV + 140 + kBarPartsLine;
    const int yProgress = yProgressTitle + 2 * kBarPartsLine;
    const int yMarkersTitle = yProgress + 120 + kBarPartsLine;
    const int yMarkers = yMarkersTitle + 2 * kBarPartsLine;
    const int cyPage = yMarkers + 260 + kBarPartsMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    const HDC hDC = canvas.Hdc();
    canvas.Title(kBarPartsMargin, kBarPartsMargin, Format("%s (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));
    canvas.Text(kBarPartsMargin, yScrollTitle, "Scroll bars (first skin set)", kTextColor);
    canvas.Text(kBarPartsMargin, yProgressTitle,
                "Progress bars: 0, 1, 50, 100 % and endless, with border; vertical 50 % and endless", kTextColor);
    canvas.Text(kBarPartsMargin, yMarkersTitle, "Dock markers as their windows show them, and a drop-area highlight",
                kTextColor);

    CDC& dc = canvas.DC();
    for (int i = 0; i < nStates; ++i)
    {
        const int x = kBarPartsMargin + i * 230;
        const RECT rcH = {x, yScrollH, x + 210, yScrollH + 17};
        // The label of the horizontal bar serves the whole column; the vertical bar is only
        // placed, under a name of its own.
        PlaceLabelled(canvas, rcH, kScrollStates[i].pszLabel, std::string("scroll bar: ") + kScrollStates[i].pszLabel);
        CExtPaintManager::PAINTSCROLLBARDATA dataH = MakeScrollBar(rcH, true, kScrollStates[i]);
        pPM->PaintScrollBar(dc, dataH);
        const RECT rcV = {x, yScrollV, x + 17, yScrollV + 140};
        CExtPaintManager::PAINTSCROLLBARDATA dataV = MakeScrollBar(rcV, false, kScrollStates[i]);
        pPM->PaintScrollBar(dc, dataV);
        Place(std::string("vertical scroll bar: ") + kScrollStates[i].pszLabel, rcV);
    }

    struct ProgressCase
    {
        const char* pszLabel;
        int nPos;
        bool bMarquee;
        bool bHorz;
    };
    const ProgressCase progress[] = {{"0 %", 0, false, true},
                                     {"1 %", 1, false, true},
                                     {"50 %", 50, false, true},
                                     {"100 %", 100, false, true},
                                     {"endless", 30, true, true},
                                     {"vertical 50 %", 50, false, false},
                                     {"vertical endless", 70, true, false}};
    int x = kBarPartsMargin;
    for (const ProgressCase& c : progress)
    {
        const RECT rc =
            c.bHorz ? RECT{x, yProgress, x + 160, yProgress + 18} : RECT{x, yProgress, x + 18, yProgress + 100};
        CExtPaintManager::ProgressPaintParams params(c.nPos, 100, rc, c.bHorz, true, true);
        params.m_bMarquee = c.bMarquee;
        const bool bPainted = pPM->PaintProgress(dc, params);
        canvas.Text(x, yProgress - kBarPartsLine - 2, c.pszLabel, kNoteColor);
        // A false return means that the paint manager left the bar to the control, so a note is
        // written there; the rectangle is placed either way.
        if (!bPainted)
            canvas.Text(x, yProgress + 2, "(the control paints it)", kNoteColor);
        Place(std::string("progress: ") + c.pszLabel, rc);
        // A vertical bar is only 18 wide, narrower than its label, so 110 follow it instead of 16:
        // the two stand at 896 and 1024.
        x = rc.right + (c.bHorz ? 16 : 110);
    }

    // The edge markers around a frame area and a compass in its middle,
    // over a plain "desktop", then a highlight beside them.
    const RECT rcArea = {kBarPartsMargin, yMarkers, kBarPartsMargin + 400, yMarkers + 260};
    // The background has to be filled before the markers, which are blended onto it.
    canvas.Fill(rcArea, kDesktopColor);
    {
        // The marker area's corner is the offset, so the coordinates below run from 0,0 to
        // 400,260. The compass square from 120,50 to 280,210 is centred on 200,130. A negative
        // marker style is replaced by 1.
        CPageMarkerWindows windows(hDC, POINT{rcArea.left, rcArea.top});
        CPtrArray arrWindows;
        const int nStyle = pPM->GetDockMarkerStyle();
        const bool bEdges =
            pPM->CreateDockMarkerWindows(nullptr, 5, 0, 0, 400, 260, arrWindows, nStyle < 0 ? 1 : nStyle, nullptr);
        const bool bCompass =
            pPM->CreateDockMarkerWindows(nullptr, 7, 120, 50, 280, 210, arrWindows, nStyle < 0 ? 1 : nStyle, nullptr);
        // Both calls have run by now, so one set of markers can show even when the other failed
        // and the note is written.
        if (!bEdges || !bCompass)
            canvas.Text(rcArea.left + 8, rcArea.top + 8, "(this theme's marker pictures are not in the program)",
                        RGB(255, 255, 255));
        for (const RECT& rc : windows.m_rects)
            Place("dock marker", rc);
    }
    const int cxHighlight = 240, cyHighlight = 200;
    const RECT rcHighlight = {rcArea.right + 40, yMarkers, rcArea.right + 40 + cxHighlight, yMarkers + cyHighlight};
    canvas.Fill(rcHighlight, kPageColor);
    canvas.Text(rcHighlight.left + 20, rcHighlight.top + 20, "Contents under the highlight", kNoteColor);
    {
        // The highlight blends into a bottom-up copy of the page area.
        uint32_t* pPage = canvas.Bits();
        // Row 0 of the page area goes to row 199 of the copy, the last row to row 0. The copy also
        // packs the rows at 240 pixels, where the page has cxPage per row.
        std::vector<COLORREF> area(static_cast<size_t>(cxHighlight) * cyHighlight);
        for (int y = 0; y < cyHighlight; ++y)
            for (int xh = 0; xh < cxHighlight; ++xh)
                area[static_cast<size_t>(cyHighlight - 1 - y) * cxHighlight + xh] =
                    pPage[static_cast<size_t>(rcHighlight.top + y) * cxPage + rcHighlight.left + xh];
        pPM->PaintDockHighlightPixels(area.data(), cxHighlight, cyHighlight, true, false, RECT{0, 0, 240, 170},
                                      RECT{10, 170, 90, 200}, COLORREF(-1), COLORREF(-1), 2);
        // The same indices in the other direction set the rows upright again.
        for (int y = 0; y < cyHighlight; ++y)
            for (int xh = 0; xh < cxHighlight; ++xh)
                pPage[static_cast<size_t>(rcHighlight.top + y) * cxPage + rcHighlight.left + xh] =
                    area[static_cast<size_t>(cyHighlight - 1 - y) * cxHighlight + xh];
        Place("drop-area highlight", rcHighlight);
    }
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
