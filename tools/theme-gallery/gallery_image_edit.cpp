// The gallery page of the image edit window, gallery_image_edit.png: real
// CExtImageEditWnd windows printed through WM_PRINT in Office 2007 Luna-Blue
// (an editor at zoom 8 with the grid, a floating selection with its hatched
// band and handles, the whole-image handles and the raised whole-image
// frame), the eleven tool cursors at twice their size, and the icon editor
// dialog (skinned frame) on a 16 x 16 icon at zoom 8 with the airbrush
// drop-down open, copied from the screen.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/iconedit/icon_edit_dlg.h"
#include "toolkit/toolbar/iconedit/iconedit_ids.h"
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kEditMargin = 16;
const int kEditCell = 220;
const int kEditGap = 24;
const int kCursorScale = 2;

// A 16 x 16 picture to edit: a sky, a sun, a house with a door.
HBITMAP MakeSamplePicture()
{
    CClientDC dcScreen(nullptr);
    CBitmap bmp;
    if (!bmp.CreateCompatibleBitmap(&dcScreen, 16, 16))
        return nullptr;
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 16, 16, RGB(170, 210, 250));
    dc.FillSolidRect(0, 12, 16, 4, RGB(60, 160, 60));
    CBrush brSun(RGB(255, 210, 0));
    CPen penSun(PS_SOLID, 1, RGB(230, 150, 0));
    CBrush* pOldBrush = dc.SelectObject(&brSun);
    CPen* pOldPen = dc.SelectObject(&penSun);
    dc.Ellipse(10, 1, 15, 6);
    dc.FillSolidRect(3, 7, 7, 6, RGB(200, 60, 40));
    dc.FillSolidRect(5, 9, 2, 4, RGB(90, 50, 20));
    const POINT roof[3] = {{2, 7}, {6, 3}, {11, 7}};
    CBrush brRoof(RGB(120, 40, 30));
    dc.SelectObject(&brRoof);
    dc.Polygon(roof, 3);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOld);
    return static_cast<HBITMAP>(bmp.Detach());
}

void PrintEditorInto(PageCanvas& canvas, CWnd& wnd, int x, int y)
{
    CRect rc;
    wnd.GetClientRect(&rc);
    HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
    HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), rc.Width(), rc.Height());
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    ::BitBlt(canvas.Hdc(), x, y, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
}

// While the icon editor runs: its airbrush menu is opened, then the dialog and
// the menu are copied from the screen and both closed.
struct IconEditShot
{
    CExtIconEditDlg* pDialog;
    PageCanvas* pCanvas;
    int x, y, cx, cy;
    int nTicks;
    bool bTaken;
};
IconEditShot* g_pIconEditShot = nullptr;

// Adds the rectangle of a visible top-level window (the dialog, its open
// menu) to the rectangle lParam points at; wide windows are left out.
BOOL CALLBACK AddVisibleWindowRect(HWND hWndTop, LPARAM lParam)
{
    CRect rcTop;
    if (::IsWindowVisible(hWndTop) && ::GetWindowRect(hWndTop, &rcTop) && rcTop.Width() < 800)
        reinterpret_cast<CRect*>(lParam)->UnionRect(reinterpret_cast<CRect*>(lParam), &rcTop);
    return TRUE;
}

void CALLBACK IconEditShotTimer(HWND, UINT, UINT_PTR, DWORD)
{
    IconEditShot* p = g_pIconEditShot;
    if (p == nullptr)
        return;
    const HWND hWnd = p->pDialog->GetSafeHwnd();
    if (hWnd == nullptr || !::IsWindowVisible(hWnd))
        return;
    ++p->nTicks;
    CExtIconEditDlg& dlg = *p->pDialog;
    if (p->nTicks == 2)
    {
        // The mouse over pixel (12, 12), clear of the menu: the position pane shows it.
        CPoint pt = dlg.GetEditor().ImageToClientRect(CRect(12, 12, 13, 13), false).CenterPoint();
        dlg.GetEditor().ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
        dlg.GetEditor().TrackCursorPixel();
        dlg.GetEditor().TrackToolMenu(ID_EXT_IED_AIRBRUSH);
        return;
    }
    if (p->nTicks < 8)
        return;
    g_pIconEditShot = nullptr;
    // The dialog and the thread's other visible windows (the open menu).
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::EnumThreadWindows(::GetCurrentThreadId(), AddVisibleWindowRect, reinterpret_cast<LPARAM>(&rc));
    rc.right = std::min(rc.right, rc.left + p->cx);
    rc.bottom = std::min(rc.bottom, rc.top + p->cy);
    CopyScreenInto(*p->pCanvas, rc, p->x, p->y);
    p->bTaken = true;
    CExtPopupMenuWnd::CancelMenuTracking();
    CExtToolControlBar::CancelAllBarsTracking();
    dlg.EndDialog(IDCANCEL);
}

// The sample picture as an icon whose sky is transparent.
bool MakeSampleIcon(CExtCmdIcon& icon)
{
    HBITMAP hBitmap = MakeSamplePicture();
    return hBitmap != nullptr && icon.AssignFromHBITMAP(hBitmap, RGB(170, 210, 250));
}

LPARAM EditorClientPoint(CExtImageEditWnd& edit, int x, int y)
{
    const CPoint pt = edit.ImageToClientPoint(CPoint(x, y), false) + CPoint(edit.GetZoom() / 2, edit.GetZoom() / 2);
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

bool DrawImageEditPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "imagem", WS_POPUP | WS_VISIBLE, 0, 0, 4 * (kEditCell + kEditGap), kEditCell + 40, nullptr,
                       nullptr))
        return false;
    const int nColumns = 4;
    const int cxPage = 2 * kEditMargin + nColumns * kEditCell + (nColumns - 1) * kEditGap;
    const int yFirst = kEditMargin + 40;
    const int yCursors = yFirst + kEditCell + 40;
    const int yDialog = yCursors + 32 * kCursorScale + 60;
    const int cxDialogShot = 560, cyDialogShot = 420;
    const int cyPage = yDialog + cyDialogShot + kEditMargin;
    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kEditMargin, kEditMargin, "CExtImageEditWnd (real windows, WM_PRINT), Office 2007 Luna-Blue");
    struct Panel
    {
        const char* pszLabel;
        WORD wStyle;
    };
    const WORD wFrame =
        CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_IMAGE_FRAME | CExtImageEditWnd::IEWS_CENTER;
    const Panel kPanels[] = {
        {"zoom 8, grid", CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_CENTER | CExtImageEditWnd::IEWS_GRID},
        {"floating selection, moved", static_cast<WORD>(wFrame | CExtImageEditWnd::IEWS_GRID)},
        {"whole-image handles (resizable)", static_cast<WORD>(wFrame | CExtImageEditWnd::IEWS_IMAGE_RESIZE)},
        {"raised whole-image frame", static_cast<WORD>(wFrame | CExtImageEditWnd::IEWS_FRAME_3D)},
    };
    for (int i = 0; i < nColumns; ++i)
    {
        CExtImageEditWnd edit;
        if (!edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | kPanels[i].wStyle, CRect(0, 0, kEditCell, kEditCell),
                         &host, 100 + i))
            return false;
        edit.SetBitmap(MakeSamplePicture(), false);
        edit.SetZoom(i == 0 ? 8 : 10, true);
        if (i == 1)
        {
            // The house's door and wall lifted and moved right and down.
            edit.SetSelection(CRect(3, 8, 8, 13), false);
            edit.SetRightColor(RGB(255, 255, 255));
            edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, EditorClientPoint(edit, 4, 9));
            edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, EditorClientPoint(edit, 8, 10));
            edit.SendMessage(WM_LBUTTONUP, 0, EditorClientPoint(edit, 8, 10));
        }
        const int x = kEditMargin + i * (kEditCell + kEditGap);
        canvas.Text(x, yFirst - 16, kPanels[i].pszLabel, kNoteColor);
        PrintEditorInto(canvas, edit, x, yFirst);
        edit.DestroyWindow();
    }
    canvas.Text(kEditMargin, yCursors - 16, "the eleven tool cursors 30176-30186, twice their size", kNoteColor);
    for (UINT nId = IDC_EXT_IMAGEEDIT_RECTANGLE; nId <= IDC_EXT_IMAGEEDIT_SELECT; ++nId)
    {
        const int k = static_cast<int>(nId - IDC_EXT_IMAGEEDIT_RECTANGLE);
        const int x = kEditMargin + k * (32 * kCursorScale + 8);
        canvas.Fill(CRect(x, yCursors, x + 32 * kCursorScale, yCursors + 32 * kCursorScale), RGB(200, 200, 200));
        HINSTANCE hModule = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(nId));
        HCURSOR hCursor = hModule != nullptr ? ::LoadCursorA(hModule, MAKEINTRESOURCE(nId)) : nullptr;
        if (hCursor == nullptr)
            return false;
        ::DrawIconEx(canvas.Hdc(), x, yCursors, hCursor, 32 * kCursorScale, 32 * kCursorScale, 0, nullptr, DI_NORMAL);
        char szLabel[16];
        std::snprintf(szLabel, sizeof szLabel, "%u", nId);
        canvas.Text(x, yCursors + 32 * kCursorScale + 4, szLabel, kNoteColor);
    }
    host.DestroyWindow();

    canvas.Text(
        kEditMargin, yDialog - 16,
        "CExtIconEditDlg: a 16 x 16 icon at zoom 8, the airbrush drop-down open, the palette's transparent cell, "
        "the preview and the two information panes",
        kNoteColor);
    CExtIconEditDlg dlg;
    if (!MakeSampleIcon(dlg.m_icon))
        return false;
    IconEditShot shot = {&dlg, &canvas, kEditMargin, yDialog, cxDialogShot, cyDialogShot, 0, false};
    g_pIconEditShot = &shot;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 60, &IconEditShotTimer);
    dlg.DoModal();
    ::KillTimer(nullptr, nTimer);
    g_pIconEditShot = nullptr;
    PumpMessagesFor(50);
    if (!shot.bTaken)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteImageEditPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_image_edit.png", &DrawImageEditPage);
}

} // namespace theme_gallery
