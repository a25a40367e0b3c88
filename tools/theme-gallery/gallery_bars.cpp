// The bar pages of the theme gallery: for one theme form, its grippers and
// bar captions, docking frames, bar borders and status panes, chevrons,
// scroll arrow buttons, shortcut items and the tool-bar row band, each
// labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include <functional>

namespace theme_gallery {

namespace {

const int kBarMargin = 16;
const int kBarLine = 16;
const int kCellWidth = 150;
const int kCellHeight = 74;
const int kColumns = 6;

using BarCell = std::function<void(CExtPaintManager&, CDC&, const RECT&)>;

struct BarSample
{
    const char* pszLabel;
    BarCell paint;
};

CExtPaintManager::BarCaptionPaintData CaptionAt(const RECT& rc, bool bActive, bool bFloating, bool bHorz,
                                                bool bBarCaption)
{
    RECT rcText = rc;
    ::InflateRect(&rcText, -3, -1);
    return CExtPaintManager::BarCaptionPaintData(nullptr, rc, rcText, bActive, bFloating, bHorz, bBarCaption,
                                                 bHorz ? "Lances" : "Lista de Lances");
}

std::vector<BarSample> BarSamples()
{
    using Data = CExtPaintManager::BarCaptionPaintData;
    std::vector<BarSample> samples;
    samples.push_back({"gripper, top bar", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.left + 12, rc.bottom}, false, false, true, false);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"gripper, side bar", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.right, rc.top + 12}, false, false, false, false);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"caption, active", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.right, rc.top + 20}, true, false, false, true);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"caption, inactive", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.right, rc.top + 20}, false, false, false, true);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"caption, floating", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.right, rc.top + 20}, true, true, false, false);
                           pm.PaintGripper(dc, data);
                       }});
    samples.push_back({"caption, side", [](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                           Data data = CaptionAt({rc.left, rc.top, rc.left + 20, rc.bottom}, true, false, true, true);
                           pm.PaintGripper(dc, data);
                       }});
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

} // namespace

bool GalleryPage::DrawBars(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const std::vector<BarSample> samples = BarSamples();
    const int nRows = (static_cast<int>(samples.size()) + kColumns - 1) / kColumns;
    const int cxPage = 2 * kBarMargin + kColumns * (kCellWidth + kBarMargin);
    const int yFirst = kBarMargin + 2 * kBarLine;
    const int cyPage = yFirst + nRows * (kCellHeight + 2 * kBarLine) + kBarMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Text(kBarMargin, kBarMargin, Format("%s: bars (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));

    CDC& dc = canvas.DC();
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const int nColumn = static_cast<int>(i) % kColumns;
        const int nRow = static_cast<int>(i) / kColumns;
        const int x = kBarMargin + nColumn * (kCellWidth + kBarMargin);
        const int y = yFirst + nRow * (kCellHeight + 2 * kBarLine);
        const RECT rc = {x, y + kBarLine + 2, x + kCellWidth, y + kBarLine + 2 + kCellHeight};
        PlaceLabelled(canvas, rc, samples[i].pszLabel, std::string("bar: ") + samples[i].pszLabel);
        samples[i].paint(*pPM, dc, rc);
        canvas.SelectFont(PageCanvas::Font::Normal);
        ::SetBkMode(canvas.Hdc(), TRANSPARENT);
    }
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
