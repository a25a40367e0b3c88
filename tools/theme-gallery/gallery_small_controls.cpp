// The small-control pages of the theme gallery: per theme form, spin buttons,
// slider parts, duration buttons, the in-cell control buttons, group boxes,
// the size gripper, date-picker parts and the undo caption, each labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include <functional>

namespace theme_gallery {

// Builds the list of small-control pages once and paints one of them per call. DrawSmallControls
// has BeginPage set up the page's theme, takes the paint manager from g_PaintManager and hands it
// rectangles on a PageCanvas. The rows follow each other downwards through one local helper, which
// writes the labels, calls a painter for each cell and moves a shared vertical position on. The
// page height is fixed, so that position also decides the result: rows that run past the end make
// the method return false.
const std::vector<ButtonThemePage>& SmallControlPages()
{
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("small_controls", "");
    return s_pages;
}

namespace {

const int kLeft = 12;
const int kColumn = 96;
const int kLabelHeight = 16;

// The owner the painters need: neither a window nor a bar button.
class CSmallControlOwner : public CObject
{};

} // namespace

bool GalleryPage::DrawSmallControls(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    // Eight columns of 96 and two margins of 12 make 792 pixels. The height is not derived from
    // the rows, so adding a row means checking it against the sum at the end of this method.
    const int cxPage = kLeft * 2 + 8 * kColumn, cyPage = 730;
    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kLeft, kLeft, Format("%s (%s): small controls", page.pszTitle, page.pThemeClass->m_lpszClassName));

    CDC& dc = canvas.DC();
    CSmallControlOwner owner;
    int y = kLeft + 32;
    // One labelled control per column of a row; the painter gets its
    // rectangle, and the rectangle is remembered with the label.
    auto row = [&](const std::string& strRow, int cy, const std::vector<std::pair<const char*, SIZE>>& cells,
                   const std::function<void(size_t, const RECT&)>& paint) {
        canvas.SelectFont(PageCanvas::Font::Normal);
        canvas.Text(kLeft, y, strRow);
        y += kLabelHeight + 2;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const int x = kLeft + static_cast<int>(i) * kColumn;
            const RECT rc = {x, y + kLabelHeight, x + cells[i].second.cx, y + kLabelHeight + cells[i].second.cy};
            // The row name goes in front of the remembered name because cell labels such as
            // "hover" occur in several rows.
            PlaceLabelled(canvas, rc, cells[i].first, strRow + ": " + cells[i].first, kLabelHeight);
            paint(i, rc);
            canvas.SelectFont(PageCanvas::Font::Normal);
        }
        y += kLabelHeight + cy + 14;
    };

    // The tables fill this by position, so {"flat, hover", true, true, true, false, true} is
    // enabled, flat, bordered, not pushed and hovered. The five flags share a type: reordering
    // them would change the tables' meaning without a compile error.
    struct State
    {
        const char* pszLabel;
        bool bEnabled, bFlat, bBorder, bPushed, bHover;
    };
    static const State kSpinStates[] = {
        {"normal", true, false, false, false, false},   {"hover", true, false, false, false, true},
        {"pushed", true, false, false, true, true},     {"disabled", false, false, false, false, false},
        {"flat", true, true, false, false, false},      {"flat, hover", true, true, true, false, true},
        {"flat, pushed", true, true, true, true, true},
    };
    std::vector<std::pair<const char*, SIZE>> cells;
    for (const State& s : kSpinStates)
        cells.push_back({s.pszLabel, SIZE{17, 24}});
    row("Spin buttons (up over down)", 24, cells, [&](size_t i, const RECT& rc) {
        const State& s = kSpinStates[i];
        const RECT rcUp = {rc.left, rc.top, rc.right, rc.top + 12};
        const RECT rcDown = {rc.left, rc.top + 12, rc.right, rc.bottom};
        pPM->PaintSpinButton(dc, rcUp, true, false, s.bEnabled, s.bFlat, s.bBorder, s.bPushed, s.bHover, false, &owner);
        // Only the upper half takes the pushed and hover flags; the lower half is painted at rest
        // beside it. Enabled, flat and border apply to both halves.
        pPM->PaintSpinButton(dc, rcDown, false, false, s.bEnabled, s.bFlat, s.bBorder, false, false, false, &owner);
    });
    cells.clear();
    for (const State& s : kSpinStates)
        cells.push_back({s.pszLabel, SIZE{36, 15}});
    row("Horizontal spin buttons (left, right)", 15, cells, [&](size_t i, const RECT& rc) {
        const State& s = kSpinStates[i];
        const RECT rcLeft = {rc.left, rc.top, rc.left + 18, rc.bottom};
        const RECT rcRight = {rc.left + 18, rc.top, rc.right, rc.bottom};
        pPM->PaintSpinButton(dc, rcLeft, true, true, s.bEnabled, s.bFlat, s.bBorder, s.bPushed, s.bHover, true, &owner);
        pPM->PaintSpinButton(dc, rcRight, false, true, s.bEnabled, s.bFlat, s.bBorder, false, false, true, &owner);
    });

    static const State kThumbStates[] = {
        {"normal", true, false, false, false, false},
        {"hover", true, false, false, false, true},
        {"pushed", true, false, false, true, true},
        {"disabled", false, false, false, false, false},
    };
    // The painter below branches on the position in this list: 0 is the channel, 1 to 4 the thumb
    // states, 5 the up/down pair and 6 the drop-down. A cell inserted here shifts those numbers.
    cells = {{"channel", SIZE{80, 24}}};
    for (const State& s : kThumbStates)
        cells.push_back({s.pszLabel, SIZE{11, 22}});
    cells.push_back({"duration: up/down", SIZE{15, 22}});
    cells.push_back({"duration: drop-down", SIZE{15, 22}});
    row("Slider channel and thumbs; duration-window buttons", 24, cells, [&](size_t i, const RECT& rc) {
        if (i == 0)
        {
            const RECT rcChannel = {rc.left, rc.top + 10, rc.right, rc.top + 14};
            pPM->PaintSliderChannel(dc, rcChannel, true, true, &owner);
            const RECT rcThumb = {rc.left + 30, rc.top, rc.left + 41, rc.bottom - 2};
            pPM->PaintSliderThumb(dc, rcThumb, true, true, true, true, false, false, false, &owner);
        }
        else if (i <= 4)
        {
            const State& s = kThumbStates[i - 1];
            pPM->PaintSliderThumb(dc, rc, true, true, true, s.bEnabled, s.bPushed, false, s.bHover, &owner);
        }
        else if (i == 5)
        {
            const RECT rcUp = {rc.left, rc.top, rc.right, rc.top + 11};
            const RECT rcDown = {rc.left, rc.top + 11, rc.right, rc.bottom};
            pPM->PaintUpDownButton(dc, rcUp, true, true, false, true, &owner);
            pPM->PaintUpDownButton(dc, rcDown, false, true, false, false, &owner);
        }
        else
            pPM->PaintDropDownButton(dc, rc, true, false, false, &owner);
    });

    // The position of a name is passed to the painter as the kind number, so the order must follow
    // the painter's numbering, and the loop below must count to the same six.
    static const char* const kKinds[] = {"ellipsis", "drop-down", "spin up", "spin down", "filter", "clear filter"};
    static const State kCellStates[] = {
        {"normal", true, false, false, false, false},
        {"hover", true, false, false, false, true},
        {"pushed", true, false, false, true, true},
        {"disabled", false, false, false, false, false},
    };
    const COLORREF clrFace = pPM->GetColor(COLOR_3DFACE), clrLight = pPM->GetColor(COLOR_3DHIGHLIGHT),
                   clrDark = pPM->GetColor(COLOR_3DSHADOW), clrBk = pPM->GetColor(COLOR_WINDOW),
                   clrGlyph = pPM->GetColor(COLOR_BTNTEXT);
    for (int nKind = 0; nKind < 6; ++nKind)
    {
        cells.clear();
        for (const State& s : kCellStates)
            cells.push_back({s.pszLabel, SIZE{20, 18}});
        row(Format("Cell button: %s", kKinds[nKind]), 18, cells, [&](size_t i, const RECT& rc) {
            const State& s = kCellStates[i];
            pPM->PaintControlButton(dc, rc, nKind, s.bPushed, s.bHover, false, s.bEnabled, clrFace, clrLight, clrDark,
                                    clrBk, clrGlyph, 0, &owner);
        });
        // Takes back 6 of the 14 pixels of gap, so that each of these rows moves y by 60 instead
        // of 66.
        y -= 6;
    }

    // The undo caption is wider than a 96-pixel column. It runs from 492 to 672 on the 792-pixel
    // page, which works only because no cell follows it.
    cells = {{"group box", SIZE{88, 56}},          {"own colour", SIZE{88, 56}}, {"size gripper", SIZE{60, 40}},
             {"date-picker border", SIZE{88, 56}}, {"header", SIZE{88, 24}},     {"undo caption", SIZE{180, 22}}};
    row("Group boxes, gripper, date picker, undo caption", 56, cells, [&](size_t i, const RECT& rc) {
        if (i <= 1)
        {
            const RECT rcFrame = {rc.left, rc.top + 6, rc.right, rc.bottom};
            // COLORREF(-1) has all its bits set, a value RGB() cannot return, so it can be told
            // apart from a real colour such as the blue of the second box.
            const COLORREF clrFrame = i == 0 ? COLORREF(-1) : RGB(0, 120, 215);
            pPM->PaintGroupBoxFrame(dc, rcFrame, clrFrame, &owner);
            // The frame starts 6 pixels below the cell's top and the caption is 13 high, so the
            // frame's top edge runs at the middle of the caption. The text is painted second in
            // order to lie over that edge.
            const RECT rcText = {rc.left + 8, rc.top, rc.right - 8, rc.top + 13};
            HFONT hFont = static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle());
            pPM->PaintGroupBoxText(dc, "Lances", clrFrame, hFont, DT_SINGLELINE, true, rcText, &owner);
        }
        else if (i == 2)
        {
            dc.FillSolidRect(&rc, pPM->GetColor(COLOR_3DFACE));
            const RECT rcGripper = {rc.right - 16, rc.bottom - 16, rc.right, rc.bottom};
            pPM->PaintSizeGripper(dc, rcGripper, &owner);
        }
        else if (i == 3)
        {
            pPM->PaintDatePickerBackground(dc, rc, CRect(rc.left + 6, rc.top + 24, rc.right - 6, rc.bottom - 6),
                                           &owner);
            pPM->PaintDatePickerBorder(dc, rc, &owner);
        }
        else if (i == 4)
            pPM->PaintDatePickerHeader(dc, rc, CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1), 2026, 12,
                                       true, true, &owner);
        else
            pPM->PaintUndoRedoCaption(dc, rc, "Desfazer 3 ações", &owner);
    });
    EndPage(canvas);
    // With the present rows y ends at 44 + 72 + 63 + 72 + 6 * 60 + 104 = 715, within the 730.
    // EndPage has already run by then, so a page that is too long is still ended before false is
    // returned.
    return y <= cyPage;
}

} // namespace theme_gallery
