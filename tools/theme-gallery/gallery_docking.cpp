// The gallery pages of docking, one per theme form, made of real windows and
// taken from the screen: a frame with a list of lots as its view, two bars in
// one row at the top, a container of three bars at the bottom, a tabbed
// group at the right and a status bar; a floating mini frame holding a bar,
// active and inactive, and a floating tabbed group. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/frame/status_control_bar.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace theme_gallery {
namespace {

const int kDockMargin = 16;
const int kDockLine = 18;
const CSize kFrameSize(640, 440);
const CSize kMiniSize(240, 170);

CExtControlBar* MakeGalleryBar(CFrameWnd* pFrame, LPCTSTR lpszText, UINT nID)
{
    auto* pBar = new CExtControlBar;
    pBar->m_bAutoDelete = TRUE;
    if (!pBar->CreateBar(lpszText, pFrame, nID,
                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS))
    {
        delete pBar;
        return nullptr;
    }
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

// The window as the screen shows it, copied into the canvas at (x, y).
void CopyFromScreen(PageCanvas& canvas, HWND hWnd, int x, int y)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.Hdc(), x, y, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
}

} // namespace

const std::vector<ButtonThemePage>& DockingThemePages()
{
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("docking", "Docking, ");
    return s_pages;
}

bool GalleryPage::DrawDocking(const ButtonThemePage& form)
{
    if (!BeginPage(form.pThemeClass))
        return false;
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Docking", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN,
                        CRect(CPoint(0, 0), kFrameSize)))
        return false;
    pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The status bar first: the docked bars lie inside it.
    auto* pStatus = new CExtStatusControlBar;
    pStatus->m_bAutoDelete = TRUE;
    static const UINT kPanes[] = {ID_SEPARATOR, ID_SEPARATOR};
    if (!pStatus->Create(pFrame))
    {
        delete pStatus;
        pFrame->DestroyWindow();
        return false;
    }
    bool bMade = pStatus->SetIndicators(kPanes, 2);
    if (bMade)
    {
        pStatus->SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 140);
        pStatus->SetPaneText(0, "Pronto");
        pStatus->SetPaneText(1, "Pregão 12/2024");
    }
    bMade = bMade && CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
    // Two bars in a row at the top.
    for (UINT nID : {6001u, 6002u})
    {
        CExtControlBar* pBar = MakeGalleryBar(pFrame, nID == 6001 ? "Lista de Lances" : "Histórico", nID);
        bMade = bMade && pBar != nullptr;
        if (pBar == nullptr)
            break;
        pBar->m_sizeDockedH = CSize(300, 150);
        pBar->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, pFrame, false);
    }
    // A container of three bars at the bottom: two in a row, one below.
    auto* pContainer = new CExtDynControlBar;
    pContainer->m_sizeDockedH = CSize(600, 200);
    bMade = bMade && pContainer->CreateBar("", pFrame, AFX_IDW_DOCKBAR_BOTTOM,
                                           WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC);
    if (bMade)
    {
        const char* const kTexts[3] = {"Lotes", "Clientes", "Avisos"};
        for (int i = 0; i < 3 && bMade; ++i)
        {
            CExtControlBar* pBar = MakeGalleryBar(pFrame, kTexts[i], 6010 + i);
            bMade = pBar != nullptr;
            if (pBar == nullptr)
                break;
            pBar->m_sizeDockedH = CSize(300, 100);
            pContainer->m_pWndDockBar->DockControlBar(pBar, nullptr, false, true);
        }
        CExtDockDynBar* pNested = pContainer->m_pWndDockBar;
        if (bMade && pNested->m_arrBars.GetSize() == 7)
            pNested->m_arrBars.RemoveAt(2); // the first two bars share a row
        pContainer->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, pFrame, false);
    }
    // A tabbed group docked at the right.
    if (bMade)
    {
        CExtControlBar* pFirst = MakeGalleryBar(pFrame, "Eventos", 6030);
        CExtControlBar* pSecond = MakeGalleryBar(pFrame, "Ofertas", 6031);
        bMade = pFirst != nullptr && pSecond != nullptr;
        if (bMade)
        {
            pFirst->m_sizeDockedV = CSize(170, 300);
            pSecond->m_sizeDockedV = CSize(170, 300);
            pFirst->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true);
            pSecond->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true);
            bMade = pFirst->DockControlBarIntoTabbed(pSecond);
        }
    }
    // A floating bar in its mini frame beside the frame.
    CExtControlBar* pFloating = bMade ? MakeGalleryBar(pFrame, "Salas", 6020) : nullptr;
    CExtMiniDockFrameWnd* pMini = nullptr;
    if (pFloating != nullptr)
    {
        pFloating->m_sizeFloated = kMiniSize;
        pFrame->FloatControlBar(pFloating, CPoint(kFrameSize.cx + 40, 40));
        pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pFloating->GetParentFrame());
    }
    // A floating tabbed group: one bar floats, the other joins it as a tab.
    CExtMiniDockFrameWnd* pGroupMini = nullptr;
    if (pMini != nullptr)
    {
        CExtControlBar* pFirst = MakeGalleryBar(pFrame, "Notas", 6040);
        CExtControlBar* pSecond = MakeGalleryBar(pFrame, "Filtros", 6041);
        if (pFirst != nullptr && pSecond != nullptr)
        {
            pFirst->m_sizeFloated = kMiniSize;
            pSecond->m_sizeFloated = kMiniSize;
            pSecond->m_sizeDockedH = CSize(200, 120);
            pSecond->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, pFrame, true);
            pFirst->FloatControlBar(kFrameSize.cx + 40, 40 + 2 * kMiniSize.cy + 80);
            if (pFirst->DockControlBarIntoTabbed(pSecond))
                pGroupMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pFirst->GetParentFrame());
        }
    }
    if (pMini == nullptr || pGroupMini == nullptr)
    {
        pFrame->DestroyWindow();
        return false;
    }
    // The frame's view: a list of lots with rows.
    CExtListCtrl list;
    if (list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 100, 100), pFrame,
                    AFX_IDW_PANE_FIRST))
    {
        list.ModifyExtendedStyle(0, LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, "Lote", LVCFMT_LEFT, 70);
        list.InsertColumn(1, "Situa\xE7\xE3o", LVCFMT_LEFT, 110);
        list.InsertColumn(2, "Pre\xE7o", LVCFMT_LEFT, 100);
        const char* const kRows[][3] = {{"Lote 7", "Em disputa", "R$ 12.400,00"},
                                        {"Lote 3", "Encerrado", "R$ 8.150,00"},
                                        {"Lote 5", "Aberto", "R$ 3.300,00"}};
        for (const auto& row : kRows)
        {
            const int n = list.InsertItem(list.GetItemCount(), row[0]);
            list.SetItemText(n, 1, row[1]);
            list.SetItemText(n, 2, row[2]);
        }
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
    pFrame->RecalcLayout();
    pFrame->RecalcLayout();
    pMini->RecalcLayout();
    pGroupMini->RecalcLayout();

    CRect rcMini, rcGroupMini;
    pMini->GetWindowRect(&rcMini);
    pGroupMini->GetWindowRect(&rcGroupMini);
    const int yTop = kDockMargin + 2 * kDockLine;
    const int xMini = kDockMargin + kFrameSize.cx + 2 * kDockMargin;
    const int cx = xMini + AfxMax(rcMini.Width(), rcGroupMini.Width()) + kDockMargin;
    const int cy = yTop +
                   AfxMax(static_cast<int>(kFrameSize.cy), 2 * rcMini.Height() + rcGroupMini.Height() + 4 * kDockLine) +
                   kDockMargin;
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
    {
        pFrame->DestroyWindow();
        return false;
    }
    canvas.Title(kDockMargin, kDockMargin, std::string(form.pszTitle) + " (real windows)");
    const RECT rcFrame = {kDockMargin, yTop, kDockMargin + kFrameSize.cx, yTop + kFrameSize.cy};
    PlaceLabelled(canvas, rcFrame,
                  "a frame: a list of lots, two bars in a row, a container of three bars, a tabbed group, a status bar",
                  "frame", kDockLine);
    CopyFromScreen(canvas, pFrame->m_hWnd, rcFrame.left, rcFrame.top);

    // The mini frame active (the focus in its bar), then inactive.
    pFloating->SetFocus();
    pMini->SendMessage(WM_NCACTIVATE, TRUE);
    const RECT rcActive = {xMini, yTop, xMini + rcMini.Width(), yTop + rcMini.Height()};
    PlaceLabelled(canvas, rcActive, "mini frame, active", "mini frame active", kDockLine);
    CopyFromScreen(canvas, pMini->m_hWnd, rcActive.left, rcActive.top);
    pFrame->SetFocus();
    pMini->SendMessage(WM_NCACTIVATE, FALSE);
    const int yInactive = rcActive.bottom + 2 * kDockLine;
    const RECT rcInactive = {xMini, yInactive, xMini + rcMini.Width(), yInactive + rcMini.Height()};
    PlaceLabelled(canvas, rcInactive, "mini frame, inactive", "mini frame inactive", kDockLine);
    CopyFromScreen(canvas, pMini->m_hWnd, rcInactive.left, rcInactive.top);

    // The floating tabbed group, its second tab selected.
    if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pGroupMini->GetFirstFloatingBar()))
        pGroup->GetTabWnd()->SetSelection(1, true, true);
    const int yGroup = rcInactive.bottom + 2 * kDockLine;
    const RECT rcGroup = {xMini, yGroup, xMini + rcGroupMini.Width(), yGroup + rcGroupMini.Height()};
    PlaceLabelled(canvas, rcGroup, "floating tabbed group", "floating group", kDockLine);
    CopyFromScreen(canvas, pGroupMini->m_hWnd, rcGroup.left, rcGroup.top);

    pFrame->DestroyWindow();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
