// The gallery page of the lists, gallery_lists.png, Office 2007 Luna-Blue,
// made of real windows:
//  - a list view (CExtListCtrl) sorted by two columns, its header with an
//    icon on the first column and a button on the third, printed through
//    WM_PRINT;
//  - the same list's header while its first column is dragged (before the
//    third): the drag's
//    two popups (the column's image and the insertion marker) shown over it
//    and taken from the screen;
//  - a check list box (CExtCheckListWnd) in every state: unchecked, checked
//    and indeterminate, enabled and disabled, one item selected, printed
//    through WM_PRINT;
//  - a tree (CExtTreeCtrl) with dotted lines, check boxes, radios and icons,
//    every kind of value part, a multiple selection with a disabled item, an
//    insert mark and a hot label, and three small trees with the three
//    expand-button styles, printed through WM_PRINT.
// Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/controls/lists/tree_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/check_list_wnd.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kPageMargin = 16;
const int kPageLine = 16;

// Prints a window with its children into the canvas at (x, y).
void PrintInto(PageCanvas& canvas, HWND hWnd, int x, int y)
{
    PrintWindowInto(canvas, hWnd, x, y, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
}

// A small coloured square as an icon.
void SetSquareIcon(CExtCmdIcon& icon, COLORREF clr)
{
    icon.m_bmpNormal.CreateFilled(clr, SIZE{16, 16});
    icon.m_bmpNormal.FillRect(RGB(255, 255, 255), RECT{4, 4, 12, 12});
}

// While a drag loop runs: the screen copied into the canvas, then the drag
// ended with Escape.
struct DragShot
{
    PageCanvas* pCanvas;
    CRect rcScreen;
    int x, y;
    HWND hWndHeader;
    int nTicks;
};
DragShot* g_pDragShot = nullptr;

void CALLBACK DragShotTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    DragShot* p = g_pDragShot;
    if (p == nullptr)
    {
        ::KillTimer(nullptr, nId);
        return;
    }
    if (++p->nTicks < 4)
        return;
    CopyScreenInto(*p->pCanvas, p->rcScreen, p->x, p->y);
    ::KillTimer(nullptr, nId);
    ::PostMessageA(p->hWndHeader, WM_KEYDOWN, VK_ESCAPE, 0);
    g_pDragShot = nullptr;
}

struct Lot
{
    const char* pszLot;
    const char* pszBody;
    const char* pszState;
    const char* pszPrice;
};

// Draws the page and writes it as a PNG file.
bool DrawTreeSamples(CWnd& host, PageCanvas& canvas, int x, int y);

bool DrawListsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "listas", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    PageCanvas canvas(900, 560);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kPageMargin, kPageMargin, "Lists, Office 2007 Luna-Blue (real windows printed through WM_PRINT)");

    // The list, sorted by state (ascending), then by lot (descending).
    const int yList = kPageMargin + 3 * kPageLine;
    canvas.Text(
        kPageMargin, yList - kPageLine - 2,
        "CExtListCtrl sorted by Situa\xE7\xE3o, then Lote descending; an icon on Lote, a button on Situa\xE7\xE3o",
        kNoteColor);
    CExtListCtrl list;
    if (!list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(20, 20, 540, 220), &host,
                     1))
        return false;
    list.ModifyExtendedStyle(0, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    const char* const columns[] = {"Lote", "\xD3rg\xE3o", "Situa\xE7\xE3o", "Pre\xE7o"};
    const int widths[] = {90, 170, 130, 110};
    for (int c = 0; c < 4; ++c)
        list.InsertColumn(c, columns[c], LVCFMT_LEFT, widths[c]);
    const Lot lots[] = {
        {"Lote 7", "Prefeitura de Itu", "Em disputa", "R$ 12.400,00"},
        {"Lote 3",
         "Secretaria de Sa\xFA"
         "de",
         "Encerrado", "R$ 8.150,00"},
        {"Lote 12", "Prefeitura de Itu", "Em disputa", "R$ 990,00"},
        {"Lote 5", "C\xE2mara Municipal", "Aberto", "R$ 3.300,00"},
        {"Lote 9",
         "Secretaria de Sa\xFA"
         "de",
         "Aberto", "R$ 45.000,00"},
        {"Lote 1", "C\xE2mara Municipal", "Encerrado", "R$ 510,00"},
        {"Lote 4", "Prefeitura de Itu", "Em disputa", "R$ 7.020,00"},
    };
    for (const Lot& lot : lots)
    {
        const int n = list.InsertItem(list.GetItemCount(), lot.pszLot);
        list.SetItemText(n, 1, lot.pszBody);
        list.SetItemText(n, 2, lot.pszState);
        list.SetItemText(n, 3, lot.pszPrice);
    }
    PumpMessagesFor(50);
    CExtHeaderCtrl& header = list.GetHeaderCtrl();
    SetSquareIcon(header.GetItemExtendedData(0).icon, RGB(0, 120, 215));
    SetSquareIcon(header.GetItemExtendedData(2).buttonIcon, RGB(16, 124, 16));
    CExtListCtrlDataSortOrder order;
    order.Add({2, true});
    order.Add({0, false});
    list.SortItems(order);
    header.SetSortOrder(order);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.UpdateWindow();
    PrintInto(canvas, list.GetSafeHwnd(), kPageMargin, yList);
    // The header stands at the top of the list's client area; printed on its
    // own (the list view prints its own cells only).
    PrintInto(canvas, header.GetSafeHwnd(), kPageMargin, yList);

    // The first column dragged over the third: the drag's own popups.
    const int yDrag = yList + 200 + 3 * kPageLine;
    canvas.Text(kPageMargin, yDrag - kPageLine - 2,
                "the header while Lote is dragged before Situa\xE7\xE3o: the column's image and the insertion marker",
                kNoteColor);
    CRect rcHeader;
    header.GetWindowRect(&rcHeader);
    CRect rcItem0, rcItem1;
    header.GetItemRect(0, &rcItem0);
    header.GetItemRect(1, &rcItem1);
    const CPoint ptPress(rcItem0.CenterPoint());
    // Pressed on Lote and moved: the header's own drag starts; the next move
    // places the image and the marker; the timer takes the picture and ends
    // the drag with Escape, which drops nothing.
    header.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptPress.x, ptPress.y));
    header.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptPress.x + 10, ptPress.y));
    header.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rcItem1.right - 30, rcItem1.CenterPoint().y + 3));
    CRect rcShot(rcHeader.left, rcHeader.top - 14, rcHeader.right, rcHeader.bottom + 14);
    DragShot shot = {&canvas, rcShot, kPageMargin, yDrag, header.GetSafeHwnd(), 0};
    g_pDragShot = &shot;
    ::SetTimer(nullptr, 0, 60, &DragShotTimer);
    PumpMessagesFor(1500);
    g_pDragShot = nullptr;

    // The check list in every state.
    const int yCheck = yDrag + rcShot.Height() + 3 * kPageLine;
    canvas.Text(kPageMargin, yCheck - kPageLine - 2,
                "CExtCheckListWnd (3-state): unchecked, checked, indeterminate; enabled, then disabled; one selected",
                kNoteColor);
    CExtCheckListWnd checks;
    checks.m_nCheckStyle = BS_3STATE;
    if (!checks.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(600, 20, 840, 150), &host, 2))
        return false;
    const char* const items[] = {"Aberto",
                                 "Em disputa",
                                 "Suspenso",
                                 "Encerrado (desativado)",
                                 "Cancelado (desativado)",
                                 "Revogado (desativado)"};
    for (int i = 0; i < 6; ++i)
    {
        checks.AddString(items[i]);
        checks.SetCheck(i, i % 3);
        if (i >= 3)
            checks.SetItemEnabled(i, false);
    }
    checks.SetCurSel(1);
    checks.UpdateWindow();
    PrintInto(canvas, checks.GetSafeHwnd(), kPageMargin, yCheck);

    if (!DrawTreeSamples(host, canvas, 560, yList + kPageLine + 4))
        return false;

    checks.DestroyWindow();
    list.DestroyWindow();
    host.DestroyWindow();
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

// A 9 x 9 glyph of the round expand button: a filled square with a white
// minus, and a vertical bar as well for the collapsed look.
void SetButtonGlyph(CExtBitmap& bmp, COLORREF clr, bool bCollapsed)
{
    bmp.CreateFilled(clr, SIZE{9, 9});
    bmp.FillRect(RGB(255, 255, 255), RECT{2, 4, 7, 5});
    if (bCollapsed)
        bmp.FillRect(RGB(255, 255, 255), RECT{4, 2, 5, 7});
}

// The tree sample and the three button styles, right of the list.
bool DrawTreeSamples(CWnd& host, PageCanvas& canvas, int x, int y)
{
    using T = CExtTreeCtrl;
    canvas.Text(x, y - kPageLine - 2, "CExtTreeCtrl: checks, radios, icons, value parts, a multiple selection",
                kNoteColor);
    CExtTreeCtrl tree;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
    if (!tree.Create(dwStyle, CRect(560, 240, 880, 600), &host, 3))
        return false;
    tree.ModifyTreeStyle(0, T::TreeStyleMultiSelect | T::TreeStyleSelectDisabled);
    CExtCmdIcon icon;
    SetSquareIcon(icon, RGB(0, 120, 215));
    tree.AddIcon(icon);
    SetSquareIcon(icon, RGB(16, 124, 16));
    tree.AddIcon(icon);
    auto add = [&](const char* text, HTREEITEM hParent) { return tree.InsertItem(text, hParent, TVI_LAST); };
    const HTREEITEM hRoot = add("Preg\xE3o 14/2026", TVI_ROOT);
    tree.GetItemInfo(hRoot).m_bBold = true;
    tree.GetItemInfo(hRoot).m_nIconIndex = tree.GetItemInfo(hRoot).m_nIconIndexExpanded = 0;
    const HTREEITEM hChecks = add("Lotes", hRoot);
    const char* const lots[] = {"Lote 1 (marcado)", "Lote 2", "Lote 3 (parcial)"};
    for (int i = 0; i < 3; ++i)
    {
        T::TREEITEMINFO_t& info = tree.GetItemInfo(add(lots[i], hChecks));
        info.m_eCheckType = i == 2 ? T::CheckTriState : T::CheckBox;
        info.m_nCheck = i == 0 ? 1 : (i == 2 ? 2 : 0);
        info.m_nIconIndex = 1;
    }
    const HTREEITEM hRadios = add("Modo de disputa", hRoot);
    const char* const modes[] = {"Aberto", "Fechado", "Aberto e fechado"};
    for (int i = 0; i < 3; ++i)
    {
        T::TREEITEMINFO_t& info = tree.GetItemInfo(add(modes[i], hRadios));
        info.m_eCheckType = T::CheckRadio;
        info.m_strRadioGroup = "modo";
        info.m_nCheck = i == 1 ? 1 : 0;
    }
    const HTREEITEM hValues = add("Valores", hRoot);
    const struct
    {
        const char* text;
        int nKind;
        const char* value;
        int nPos;
    } values[] = {{"Texto", T::ControlText, "R$ 12.400,00", 0},       {"Edi\xE7\xE3o", T::ControlEdit, "990", 0},
                  {"Lista", T::ControlDropList, "Encerrado", 0},      {"Tema", T::ControlProgressThemed, "", 60},
                  {"Segmentos", T::ControlProgressSegmented, "", 45}, {"Cont\xEDnuo", T::ControlProgressSmooth, "", 70},
                  {"Sem fim", T::ControlProgressEndless, "", 30}};
    std::vector<HTREEITEM> valueItems;
    for (const auto& v : values)
    {
        valueItems.push_back(add(v.text, hValues));
        T::TREEITEMINFO_t& info = tree.GetItemInfo(valueItems.back());
        info.m_eControlType = v.nKind;
        info.m_strControlText = v.value;
        info.m_nControlWidth = 90;
        info.m_nProgressPos = v.nPos;
    }
    const HTREEITEM hOff = add("Item desativado", hRoot);
    tree.GetItemInfo(hOff).m_bDisabled = true;
    tree.GetItemInfo(hOff).m_bItalic = true;
    for (HTREEITEM h : {hRoot, hChecks, hRadios, hValues})
        tree.Expand(h, TVE_EXPAND);
    tree.SetFocus();
    tree.SetFocusedItem(valueItems[1], true, true, false);
    tree.SelectItem(valueItems[0]);
    tree.SelectItem(hOff);
    tree.SetInsertMarkItem(hRadios, false);
    // The mouse over a label makes it hot.
    CRect rcHot;
    tree.GetItemPartRect(tree.GetChildItem(hRadios), rcHot, T::PartLabel);
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rcHot.left + 5, rcHot.top + 4));
    tree.UpdateWindow();
    PrintInto(canvas, tree.GetSafeHwnd(), x, y);
    ::ReleaseCapture();
    tree.DestroyWindow();

    // The three expand-button styles.
    const int yStyles = y + 360 + 2 * kPageLine;
    canvas.Text(x, yStyles - kPageLine - 2, "expand buttons: square, round, glyph", kNoteColor);
    for (int nStyle = 0; nStyle < 3; ++nStyle)
    {
        CExtTreeCtrl small;
        if (!small.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                          CRect(0, 0, 100, 60), &host, 10 + nStyle))
            return false;
        small.m_nExpandButtonStyle = nStyle;
        small.m_nLinesStyle = 1;
        SetButtonGlyph(small.m_bmpExpanded, RGB(0, 120, 215), false);
        SetButtonGlyph(small.m_bmpCollapsed, RGB(0, 120, 215), true);
        const HTREEITEM hOpen = small.InsertItem("aberto", TVI_ROOT, TVI_LAST);
        small.InsertItem("lote", hOpen, TVI_LAST);
        const HTREEITEM hShut = small.InsertItem("fechado", TVI_ROOT, TVI_LAST);
        small.InsertItem("lote", hShut, TVI_LAST);
        small.Expand(hOpen, TVE_EXPAND);
        small.UpdateWindow();
        PrintInto(canvas, small.GetSafeHwnd(), x + nStyle * 106, yStyles);
        small.DestroyWindow();
    }
    return true;
}

} // namespace

int WriteListPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_lists.png", &DrawListsPage);
}

} // namespace theme_gallery
