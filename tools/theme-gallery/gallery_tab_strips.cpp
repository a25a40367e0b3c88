// The gallery page of real tab strips (CExtTabWnd) in the Office 2007
// Luna-Blue theme, each printed through WM_PRINT: a strip on each of the four
// sides, multi-row, grouped and fit strips, item close buttons, a strip
// scrolled to the middle with its four scroll buttons enabled, and notebook
// strips (CExtTabOneNoteWnd) on the four sides. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/tabs/tab_one_note_wnd.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <functional>
#include <memory>

namespace theme_gallery {
namespace {

const int kStripsMargin = 16;
const int kStripsLine = 16;

// A sample's nItems indexes this table from 0 and must not exceed its eight entries.
const char* const kTexts[] = {"Lotes", "Lances", "Histórico", "Clientes", "Salas", "Editais", "Propostas", "Avisos"};

// A strip sample: where it goes on the page, its size and styles, and what
// is done to it after its items are in.
struct StripSample
{
    const char* pszLabel;
    int x, y, cx, cy;
    // The low values give the side: 0 top, 1 bottom, 2 left, 3 right. The TWS_ flags are combined
    // with them.
    DWORD dwStyle;
    DWORD dwStyleEx;
    int nItems;
    int nSelection;
    // Runs after the selection is set, so it can change it. nullptr means that there is nothing
    // more to do.
    std::function<void(CExtTabWnd&)> fnPrepare;
    // The default lets the entries for plain strips leave out this last value.
    bool bNotebook = false;
};

// A small coloured square as an item icon.
CExtCmdIcon MakeItemIcon(COLORREF clr)
{
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(clr, SIZE{16, 16});
    // The white square covers pixels 4 to 11 each way, which leaves a coloured frame 4 pixels
    // wide.
    icon.m_bmpNormal.FillRect(RGB(255, 255, 255), RECT{4, 4, 12, 12});
    return icon;
}

} // namespace

// Creates each strip under a hidden host, fills it, applies its selection and preparation, prints
// it to a picture of its own and copies that to the canvas. Strips that can't be created are left
// out without changing the result.
bool GalleryPage::DrawTabStrips()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    // The window class has to be registered before the first strip is created.
    if (!CExtTabWnd::RegisterTabWndClass())
        return false;
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "strips", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0))
        return false;

    const int xLeft = kStripsMargin;
    const int yTop = kStripsMargin + 2 * kStripsLine;
    // The columns start at 16, 476 and 676. The widest strip of the first one ends at 436, which
    // leaves 40 pixels before the next.
    const int xSide = xLeft + 460;
    const int xNotebook = xSide + 200;
    // In the first column each strip starts 32 pixels below the end of the one above: the first
    // covers 64 to 94 and the second starts at 48 + 48 + 30 = 126. A strip added in between moves
    // the sums of all below it, and the canvas height.
    const StripSample samples[] = {
        {"top: item 1 selected, close button", xLeft, yTop + kStripsLine, 420, 30, TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED,
         0, 4, 1, nullptr},
        {"bottom: the same", xLeft, yTop + 3 * kStripsLine + 30, 420, 30, 1 | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 0,
         4, 1, nullptr},
        {"multi-row: 8 items, the selection's row next to the page", xLeft, yTop + 5 * kStripsLine + 60, 300, 60,
         TWS_MULTI_ROW, 0, 8, 2, nullptr},
        {"grouped: groups of 2 and 3, the current item of each in full", xLeft, yTop + 7 * kStripsLine + 120, 420, 30,
         TWS_GROUPED, 0, 5, 3,
         [](CExtTabWnd& s) {
             // Starting a group at item 2 splits the five items into 0 to 1 and 2 to 4.
             s.GetItemAt(2)->ModifyStyle(0, TIS_GROUP_START);
             // Visits one item in each group, now that the groups exist, so that both have a
             // current item. Item 3 comes last and stays the selected one, as nSelection says.
             s.SetSelection(0);
             s.SetSelection(3);
         }},
        {"fit: 8 items share 300 pixels", xLeft, yTop + 9 * kStripsLine + 150, 300, 30, TWS_FIT_ITEMS, 0, 8, 5,
         nullptr},
        {"item close buttons: the selected one normal, the others dimmed", xLeft, yTop + 11 * kStripsLine + 180, 420,
         30, 0, TWSX_ITEM_CLOSE_BUTTONS, 4, 2, nullptr},
        {"scrolled to the middle: home, back, forward and end enabled", xLeft, yTop + 13 * kStripsLine + 210, 300, 30,
         TWS_HOME_BUTTON | TWS_END_BUTTON | TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED, 0, 8, 4,
         [](CExtTabWnd& s) {
             // The layout has to be up to date before the scroll range is read from it.
             s.RecalcLayout();
             // Halfway there is room to scroll both ways, which is what enables all four scroll
             // buttons.
             s.ScrollItems(s.GetScrollMaxPos() / 2, false);
         }},
        {"left", xSide, yTop + kStripsLine, 30, 300, 2 | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 0, 4, 1, nullptr},
        {"right", xSide + 100, yTop + kStripsLine, 30, 300, 3 | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 0, 4, 1, nullptr},
        {"notebook top: item 1 selected", xNotebook, yTop + kStripsLine, 420, 30, TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED,
         0, 4, 1, nullptr, true},
        {"notebook bottom: item 2 selected", xNotebook, yTop + 3 * kStripsLine + 30, 420, 30,
         1 | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 0, 4, 2, nullptr, true},
        {"notebook left", xNotebook, yTop + 5 * kStripsLine + 60, 30, 300, 2, 0, 4, 1, nullptr, true},
        {"notebook right", xNotebook + 100, yTop + 5 * kStripsLine + 60, 30, 300, 3, 0, 4, 0, nullptr, true},
    };
    const int cx = xNotebook + 460;
    // 48 + 240 + 240 + 16 gives 544, and the last strip of the first column ends at 496.
    const int cy = yTop + 15 * kStripsLine + 240 + kStripsMargin;
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
    {
        host.DestroyWindow();
        return false;
    }
    canvas.Title(kStripsMargin, kStripsMargin,
                 "Tab strips, Office 2007 Luna-Blue theme (CExtTabWnd printed through WM_PRINT)");
    const COLORREF kIconColors[] = {RGB(0, 120, 215), RGB(16, 124, 16), RGB(202, 80, 16), RGB(135, 100, 184)};
    for (const StripSample& s : samples)
    {
        std::unique_ptr<CExtTabWnd> pStrip(s.bNotebook ? new CExtTabOneNoteWnd : new CExtTabWnd);
        if (!pStrip->Create(&host, CRect(0, 0, s.cx, s.cy), 100, WS_CHILD | WS_VISIBLE, s.dwStyle))
            continue;
        pStrip->m_bReflectParentSizing = false;
        // Create takes only the ordinary tab styles, so the extended ones follow here.
        pStrip->ModifyTabStyleEx(0, s.dwStyleEx);
        for (int i = 0; i < s.nItems; ++i)
        {
            // Items with an even index are given the icon; the odd ones get null and show text
            // alone.
            const CExtCmdIcon icon = MakeItemIcon(kIconColors[i % 4]);
            // Through the derived pointer the call is looked up in the notebook class first, not
            // in CExtTabWnd.
            if (auto* pNotebook = dynamic_cast<CExtTabOneNoteWnd*>(pStrip.get()))
                pNotebook->InsertItem(kTexts[i], i % 2 == 0 ? &icon : nullptr);
            else
                pStrip->InsertItem(kTexts[i], i % 2 == 0 ? &icon : nullptr);
        }
        // Needs the items in place, and comes before fnPrepare, which may select others or scroll.
        pStrip->SetSelection(s.nSelection);
        // Calling an empty std::function would throw, so samples without a preparation are tested
        // for.
        if (s.fnPrepare)
            s.fnPrepare(*pStrip);
        const RECT rc = {s.x, s.y, s.x + s.cx, s.y + s.cy};
        PlaceLabelled(canvas, rc, s.pszLabel, s.pszLabel, kStripsLine);
        // The strip draws from its own corner at 0,0, so it gets a separate picture that is then
        // copied to s.x, s.y.
        PageCanvas strip(s.cx, s.cy);
        if (strip.IsValid())
        {
            pStrip->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(strip.Hdc()), PRF_CLIENT);
            ::BitBlt(canvas.Hdc(), s.x, s.y, s.cx, s.cy, strip.Hdc(), 0, 0, SRCCOPY);
        }
        // Ends the window before the next round creates another child with the same identifier,
        // 100.
        pStrip->DestroyWindow();
    }
    host.DestroyWindow();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
