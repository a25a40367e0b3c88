// The gallery page of the choice cells, gallery_grid_choice_cells.png, in
// Luna-Blue: one real grid window with header-filter cells over check box,
// radio button, boolean and combo box cells in their states; the filter
// menu of a header with its value list and with its text conditions; a
// combo list with icons, indents and colours; a check-list combo's list;
// and the font-face list.
#include "tools/theme-gallery/theme_gallery.h"

#include "framework/imagelist.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace theme_gallery {

namespace {

// Shows a real grid of choice cells and the popups they open, taken by copying the screen.
// DrawChoiceCellsPage puts a host window at the screen's top-left corner, has MakeChoiceGrid fill
// the grid, copies it once as it is and then once per popup. A popup runs its own message loop and
// blocks the code that opened it, so CaptureChoicePopup first lists the steps, and a thread timer
// plays them inside that loop: keys, copy, close. Steps and index are globals the timer callback
// reads, so only one capture can run at a time.
const int kChoiceMargin = 16;
const int kChoiceGridWidth = 470;
const int kChoiceGridHeight = 250;
const int kChoicePaneHeight = 330;
const int kChoiceRows = 8;
const int kChoiceRowHeight = 22;
const int g_choiceColumnWidths[4] = {120, 110, 100, 140};

// The page's grid, with the sort commands of its header filters.
class CGalleryChoiceGridWnd : public CExtGridWnd
{
public:
    CGalleryChoiceGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
};

void SetCheckBox(CExtGridWnd& grid, int nRow, const char* pszText, INT nState, bool bThree, bool bAuto,
                 DWORD dwStyle = 0)
{
    // static_cast checks nothing, so the class asked of GetCell and the type cast to must change
    // together.
    auto* pCell = static_cast<CExtGridCellCheckBox*>(grid.GetCell(0, nRow, 0, 0, RUNTIME_CLASS(CExtGridCellCheckBox)));
    if (pCell == nullptr)
        return;
    pCell->SetThreeState(bThree);
    pCell->SetAutoText(bAuto);
    // With automatic text the caption follows the state and pszText is not used.
    if (bAuto)
    {
        pCell->SetStateText(0, "N\xE3o");
        pCell->SetStateText(1, "Sim");
        pCell->SetStateText(2, "Talvez");
    }
    else
        pCell->SetText(pszText);
    pCell->SetCheck(nState);
    pCell->ModifyStyle(dwStyle);
}

void SetRadio(CExtGridWnd& grid, int nRow, const char* pszText, bool bOn, DWORD dwStyle = 0)
{
    CExtGridCell* pCell = grid.GetCell(1, nRow, 0, 0, RUNTIME_CLASS(CExtGridCellRadioButton));
    if (pCell == nullptr)
        return;
    pCell->SetText(pszText);
    // Being on is a style bit here, and each row is set by itself: the page turns on both row 1
    // and row 2.
    pCell->ModifyStyle((bOn ? EGCS_CHECKED : 0) | dwStyle);
}

void SetBool(CExtGridWnd& grid, int nRow, int nValue, DWORD dwStyle = 0)
{
    auto* pCell = static_cast<CExtGridCellBool*>(grid.GetCell(2, nRow, 0, 0, RUNTIME_CLASS(CExtGridCellBool)));
    if (pCell == nullptr)
        return;
    pCell->SetValueText(true, "Sim");
    pCell->SetValueText(false, "N\xE3o");
    // -1 leaves the value as the new cell has it; 0 and 1 set no and yes.
    if (nValue >= 0)
        pCell->SetValue(nValue != 0);
    pCell->ModifyStyle(dwStyle);
}

// Items with icons, indents and colours.
void FillStates(CExtGridCellComboBox& cell, CImageList& images)
{
    struct Item
    {
        const char* pszText;
        int nIndent;
        int nImage;
        COLORREF clrText, clrBack;
        bool bEnabled;
    } items[] = {
        {"Em andamento", 0, 0, COLORREF(-1), COLORREF(-1), true},
        {"Lances abertos", 1, 1, RGB(0, 110, 0), COLORREF(-1), true},
        {"Disputa final", 1, 1, RGB(160, 60, 0), RGB(255, 240, 200), true},
        {"Encerrado", 0, 2, COLORREF(-1), COLORREF(-1), true},
        {"Revogado", 1, 2, RGB(128, 128, 128), COLORREF(-1), false},
        {"Suspenso", 0, 0, RGB(180, 0, 0), COLORREF(-1), true},
    };
    for (const Item& item : items)
    {
        const INT n = cell.AddItem(item.pszText);
        CExtGridCellComboBox::ITEM_INFO* pItem = cell.GetItem(n);
        pItem->m_nIndent = item.nIndent;
        // The images are numbered 0 to 2 in the order DrawChoiceCellsPage adds them: information,
        // warning, error.
        pItem->m_nImageList = item.nImage;
        pItem->m_nImageListSelected = item.nImage;
        pItem->m_nImageCell = item.nImage;
        pItem->m_clrText = item.clrText;
        pItem->m_clrBack = item.clrBack;
        pItem->Enable(item.bEnabled);
    }
    cell.SetImageList(&images);
}

bool MakeChoiceGrid(CGalleryChoiceGridWnd& grid, CWnd& host, CImageList& images)
{
    if (!grid.Create(&host, CRect(0, 0, kChoiceGridWidth, kChoiceGridHeight), 401,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS | 0x01000000, 0x08000000, false);
    grid.SetDefaultRowHeight(kChoiceRowHeight, false);
    grid.InsertColumns(0, 4, false);
    grid.InsertRows(0, kChoiceRows, false);
    grid.SetTopOuterRowCount(1, false);
    const char* const arrHeaders[4] = {"Caixa",
                                       "R\xE1"
                                       "dio",
                                       "Sim/N\xE3o", "Lista"};
    for (int c = 0; c < 4; ++c)
    {
        auto* pHeader =
            dynamic_cast<CExtGridCellHeaderFilter*>(grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
        // Here the type is checked: a header of another class ends the build, and the page is not
        // written.
        if (pHeader == nullptr)
            return false;
        pHeader->SetText(arrHeaders[c]);
        pHeader->ModifyStyle(EGCS_BUTTON_DROPDOWN);
        // The first column's filter active: its button shows so.
        if (c == 0)
            pHeader->SetConditionTextAt(CExtGridCellHeaderFilter::COND_CONTAINS, "a");
        // The width lives in the header cell.
        grid.SetItemExtent(true, c, g_choiceColumnWidths[c]);
    }
    // Rows 0 to 2 show a text of their own, rows 3 to 5 the text of their state (1 "Sim", 0 "Não",
    // 2 "Talvez"), row 6 is read-only; row 7 stays without a check box.
    SetCheckBox(grid, 0, "desmarcada", 0, false, false);
    SetCheckBox(grid, 1, "marcada", 1, false, false);
    SetCheckBox(grid, 2, "indefinida", 2, true, false);
    SetCheckBox(grid, 3, "", 1, true, true);
    SetCheckBox(grid, 4, "", 0, true, true);
    SetCheckBox(grid, 5, "", 2, true, true);
    SetCheckBox(grid, 6, "s\xF3 leitura", 1, false, false, EGCS_READ_ONLY);
    SetRadio(grid, 0, "desligado", false);
    SetRadio(grid, 1, "ligado", true);
    SetRadio(grid, 2, "s\xF3 leitura", true, EGCS_READ_ONLY);
    SetBool(grid, 0, 1);
    SetBool(grid, 1, 0);
    SetBool(grid, 2, -1);
    SetBool(grid, 3, 1, EGCS_READ_ONLY);
    // The lists sit in column 3, rows 0 to 2; the panes of DrawChoiceCellsPage open them by these
    // positions.
    auto* pCombo = static_cast<CExtGridCellComboBox*>(grid.GetCell(3, 0, 0, 0, RUNTIME_CLASS(CExtGridCellComboBox)));
    auto* pCheckList = static_cast<CExtGridCellCheckListComboBox*>(
        grid.GetCell(3, 1, 0, 0, RUNTIME_CLASS(CExtGridCellCheckListComboBox)));
    auto* pFonts =
        static_cast<CExtGridCellFontFaceName*>(grid.GetCell(3, 2, 0, 0, RUNTIME_CLASS(CExtGridCellFontFaceName)));
    if (pCombo == nullptr || pCheckList == nullptr || pFonts == nullptr)
        return false;
    FillStates(*pCombo, images);
    pCombo->SetEnumMode(true);
    // Comes after FillStates, since the index refers to its items: 2, counted from 0, is "Disputa
    // final".
    pCombo->SetCurSel(2);
    for (const char* psz : {"Papel", "Canetas", "Toner", "Grampos"})
        pCheckList->AddItem(psz);
    pCheckList->SetItemCheck(0, 1);
    pCheckList->SetItemCheck(2, 1);
    const INT nArial = pFonts->FindItemByText("Arial");
    // A negative index means Arial was not found; the first font is selected then.
    pFonts->SetCurSel(nArial >= 0 ? nArial : 0);
    grid.RecalcScrollLayout();
    grid.SetFocusCell(CPoint(3, 0), false, false, false, false);
    return true;
}

// Steps run from a thread timer inside the menu loops a step opens: input,
// then the screen copied, then the menu closed.
std::vector<std::function<void()>>* g_pChoiceSteps = nullptr;
// Raised before the step is called, so a tick that arrives while a step pumps messages runs the
// next step, not the same one again.
size_t g_nChoiceStep = 0;

void CALLBACK ChoiceStepTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (g_pChoiceSteps == nullptr || g_nChoiceStep >= g_pChoiceSteps->size())
    {
        ::KillTimer(nullptr, nId);
        return;
    }
    (*g_pChoiceSteps)[g_nChoiceStep++]();
}

// The key goes into the system's input, not to a given window, so it reaches whatever has the
// keyboard focus.
void ChoiceKey(WORD vk)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

// Opens a popup of the grid (through fnOpen, which runs its loop), gives it
// the keys, copies the screen's top-left pane into the canvas and closes it.
bool CaptureChoicePopup(PageCanvas& canvas, int x, int y, const std::function<void()>& fnOpen,
                        const std::vector<WORD>& vecKeys)
{
    bool bCopied = false;
    std::vector<std::function<void()>> steps;
    // An empty step is one tick of waiting: this one gives the popup time to open, the one after
    // the keys gives a submenu time to paint. Six keys make 1 + 6 + 1 + 1 = 9 steps, so the copy
    // comes after about 9 * 150 = 1350 ms.
    steps.push_back([] {});
    for (WORD vk : vecKeys)
        steps.push_back([vk] { ChoiceKey(vk); });
    steps.push_back([] {});
    steps.push_back([&] {
        // Without an open popup nothing is copied and the caller writes its note in place of the
        // label.
        if (CExtPopupMenuWnd::GetTrackingMenu() != nullptr)
        {
            CopyScreenInto(canvas, CRect(0, 0, kChoiceGridWidth, kChoicePaneHeight), x, y);
            bCopied = true;
        }
        CExtPopupMenuWnd::CancelMenuTracking();
    });
    g_pChoiceSteps = &steps;
    g_nChoiceStep = 0;
    // With no window the system picks the id, so the returned one is needed to stop the timer.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 150, &ChoiceStepTimer);
    // Blocks until the last step closes the popup; returns at once when none opens.
    fnOpen();
    ::KillTimer(nullptr, nTimer);
    // Cleared before messages are pumped again, as a tick already posted can still arrive after
    // KillTimer, and steps is a local.
    g_pChoiceSteps = nullptr;
    PumpMessagesFor(80);
    return bCopied;
}

bool DrawChoiceCellsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kChoiceMargin + 30;
    const int cxColumn = kChoiceGridWidth + kChoiceMargin;
    const int cyRow = kLabelAbove + kChoicePaneHeight + kChoiceMargin;
    PageCanvas canvas(kChoiceMargin + 3 * cxColumn, yLabel + 2 * cyRow);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kChoiceMargin, kChoiceMargin,
                 "Choice cells, Office 2007 Luna-Blue: header filters, check boxes, radio buttons, yes/no, combo "
                 "lists, check list, font faces");
    CWnd host;
    // Stands at (0, 0) with the pane's size, because the captures copy that part of the screen;
    // what a popup shows beyond 470 by 330 is cut off.
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "escolhas", WS_POPUP | WS_VISIBLE, 0, 0, kChoiceGridWidth, kChoicePaneHeight, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    CImageList images;
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    for (LPCTSTR pszIcon : {IDI_INFORMATION, IDI_WARNING, IDI_ERROR})
        images.Add(::LoadIcon(nullptr, pszIcon));
    CGalleryChoiceGridWnd grid;
    const bool bOk = MakeChoiceGrid(grid, host, images);
    if (bOk)
    {
        grid.SetFocus();
        grid.UpdateWindow();
        PumpMessagesFor(60);
        canvas.Text(kChoiceMargin, yLabel, "the cells in their states (the first filter active)", kNoteColor);
        CopyScreenInto(canvas, CRect(0, 0, kChoiceGridWidth, kChoicePaneHeight), kChoiceMargin, yLabel + kLabelAbove);
        const auto fnOpenCell = [&](int c, int r, int nRowType) {
            // c, r and nRowType are copied, since the returned function runs after this call is
            // over; the grid outlives it and is taken by reference.
            return [&grid, c, r, nRowType] {
                RECT rcCellOpen, rcItemOpen, arrPartsOpen[10];
                if (!grid.CalcCellPartRects(c, r, 0, nRowType, rcCellOpen, rcItemOpen, arrPartsOpen))
                    return;
                if (CExtGridCell* pCell = grid.GetCell(c, r, 0, nRowType))
                {
                    CExtGridCellActionContext context(pCell, &grid, CExtGridCellActionContext::REASON_DROP_DOWN,
                                                      rcItemOpen, rcCellOpen, c, r, c, r, 0, nRowType);
                    pCell->TrackDropDownPopup(context);
                }
            };
        };
        struct Pane
        {
            // The place on the page, not in the grid; (0, 0) is taken by the grid without a popup.
            int nColumn, nRow;
            const char* pszLabel;
            std::function<void()> fnOpen;
            std::vector<WORD> vecKeys;
        };
        // The number of VK_DOWN presses counts on the order of the menu's entries, and VK_RIGHT
        // opens the submenu there: a changed menu needs new counts.
        const Pane panes[] = {
            {1,
             0,
             "the filter menu of \"R\xE1"
             "dio\" with its value list",
             fnOpenCell(1, 0, -1),
             {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}},
            {2,
             0,
             "the filter menu of \"Caixa\" with its text conditions",
             fnOpenCell(0, 0, -1),
             {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}},
            {0, 1, "a combo list: icons, indents, colours, a disabled item", fnOpenCell(3, 0, 0), {}},
            {1, 1, "a check-list combo's list", fnOpenCell(3, 1, 0), {}},
            {2, 1, "the font-face list", fnOpenCell(3, 2, 0), {}},
        };
        for (const Pane& pane : panes)
        {
            const int x = kChoiceMargin + pane.nColumn * cxColumn;
            const int y = yLabel + pane.nRow * cyRow;
            const bool bCopied = CaptureChoicePopup(canvas, x, y + kLabelAbove, pane.fnOpen, pane.vecKeys);
            canvas.Text(x, y, bCopied ? pane.pszLabel : "(the popup did not open)", kNoteColor);
            // Paints over what the closed popup left, so it does not show in the next copy.
            grid.Invalidate();
            grid.UpdateWindow();
        }
        grid.DestroyWindow();
    }
    // The combo cell was given the address of this list, so once the grid is built its window is
    // destroyed first.
    images.DeleteImageList();
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteGridChoiceCellPages(const std::string& strFolder)
{
    // strFolder must end with a separator, as the name is appended directly.
    return WriteDrawnPage(strFolder + "gallery_grid_choice_cells.png", &DrawChoiceCellsPage);
}

} // namespace theme_gallery
