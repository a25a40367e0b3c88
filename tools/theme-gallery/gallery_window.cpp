// The gallery pages of a whole main window, one per theme form, made of real
// windows and taken from the screen: a skinned MDI frame with a ribbon of its
// own (three tab pages, groups of buttons), two docked bars with captions,
// the MDI tab strip over an MDI client holding three children (each a list
// of lots with rows, the active one maximized) and a status bar.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/status_control_bar.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/tabs/tab_mdi_wnd.h"

#include <memory>

namespace theme_gallery {
namespace {

const int kWindowMargin = 16;
const int kWindowLine = 18;
// The outer size of the frame window; the canvas and the rectangle copied to it are computed from
// the same value, so they change together.
const CSize kMainFrameSize(900, 640);
const char kWindowProfile[] = "ThemeGalleryMainWindow";
const UINT kWindowRibbonId = 0xE803;
const UINT kWindowTabsId = 32766; // outside the frame's reserved ids

// The frame and what stands in it; the ribbon's tree is the page's.
class CGalleryMainFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    // These are members, so their C++ objects live exactly as long as the frame object. The
    // ribbon's node tree is not among them, which is why it has to be taken out of the ribbon
    // before the tree is freed.
    CExtRibbonBar m_wndRibbon;
    CExtStatusControlBar m_wndStatus;
    CExtTabMdiWnd m_wndTabs;
};

// An MDI child whose view is a list of lots.
class CGalleryLotsChild : public CMDIChildWnd
{
public:
    CExtListCtrl m_wndList;
};

// A button of the ribbon: a large and a small picture (a coloured square
// with a lighter middle) and a text.
CExtRibbonNode* MakeWindowButton(UINT nCmdID, LPCTSTR lpszText, COLORREF clr)
{
    auto* pNode = new CExtRibbonNode(nCmdID, nCmdID, nullptr, 0, lpszText, nullptr, nullptr, 0, nullptr, 100, -2, 250);
    // Halfway between the colour and white, for each channel: RGB(40, 110, 200) becomes RGB(147,
    // 182, 227).
    const COLORREF clrMiddle = RGB((GetRValue(clr) + 255) / 2, (GetGValue(clr) + 255) / 2, (GetBValue(clr) + 255) / 2);
    for (int nSize : {32, 16})
    {
        CExtBitmap& bmp = (nSize == 32 ? pNode->GetLargeIcon() : pNode->GetSmallIcon()).m_bmpNormal;
        // A quarter of the size on each side leaves a middle of half the size: 16 pixels in the
        // large picture, 8 in the small one.
        const int nInset = nSize / 4;
        if (bmp.CreateFilled(clr, CSize(nSize, nSize)))
            bmp.FillRect(clrMiddle, CRect(nInset, nInset, nSize - nInset, nSize - nInset));
    }
    return pNode;
}

// Adds a group to the tab and fills it with one button per text. nId is taken by reference and
// advances by one for the group and one for each button, so successive calls give distinct ids.
CExtRibbonNodeGroup* MakeWindowGroup(CExtRibbonNode* pTab, UINT& nId, LPCTSTR lpszText,
                                     std::initializer_list<LPCTSTR> texts)
{
    auto* pGroup = new CExtRibbonNodeGroup(nId++);
    pGroup->SetTextInToolbar(lpszText);
    pTab->InsertNode(nullptr, pGroup);
    static const COLORREF kColours[] = {RGB(40, 110, 200), RGB(40, 150, 70), RGB(200, 120, 30), RGB(170, 50, 60)};
    int i = 0;
    for (LPCTSTR lpszButton : texts)
    {
        // The colours start again with each group and repeat after four buttons; the three buttons
        // of a group are therefore blue, green and orange.
        CExtRibbonNode* pButton = MakeWindowButton(nId++, lpszButton, kColours[i++ % 4]);
        pGroup->InsertNode(nullptr, pButton);
    }
    return pGroup;
}

// The ribbon's tree: three tab pages, the first with three groups.
std::unique_ptr<CExtRibbonNode> MakeWindowRibbonTree()
{
    // Only the root is held by a smart pointer; the nodes below it are made with new and given to
    // their parents through InsertNode, with no delete in this file.
    auto pRoot =
        std::make_unique<CExtRibbonNode>(0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr, 100, -2, 250);
    auto* pTabs = new CExtRibbonNodeTabPageCollection();
    pRoot->InsertNode(nullptr, pTabs);
    // The ids run on from here in order of creation: the first tab is 6500, its first group 6501
    // with buttons 6502 to 6504, and the quick access button ends the row at 6518. That stays
    // below 6601 and 6602, the ids of the docked bars; keep it so when adding buttons.
    UINT nId = 6500;
    auto* pHome = new CExtRibbonNodeTabPage(nId++, nullptr, "Pregoeiro");
    pTabs->InsertNode(nullptr, pHome);
    MakeWindowGroup(pHome, nId, "Lote", {"Abrir\nLote", "Martelar\nLote", "Mensagem"});
    MakeWindowGroup(pHome, nId, "Edital", {"Encerrar"});
    // The accented letters are written as byte escapes, so the text does not depend on the
    // encoding of the source file. A hex escape takes in every hex digit after it; the letter "o"
    // is not one, so it ends here.
    MakeWindowGroup(pHome, nId, "Prorroga\xE7\xE3o", {"Prorrogar", "Suspender"});
    for (LPCTSTR lpszTab : {"Participante", "Exibir"})
    {
        auto* pTab = new CExtRibbonNodeTabPage(nId++, nullptr, lpszTab);
        pTabs->InsertNode(nullptr, pTab);
        MakeWindowGroup(pTab, nId, "Geral", {"Detalhar", "Atualizar"});
    }
    // The pages have to be inserted first, since this selects one by its index.
    pTabs->SetSelectedPage(0);
    auto* pQuick = new CExtRibbonNodeQuickAccessButtonsCollection();
    pRoot->InsertNode(nullptr, pQuick);
    pQuick->InsertNode(nullptr, MakeWindowButton(nId++, "Salvar", RGB(40, 110, 200)));
    return pRoot;
}

// Creates a bar that can be docked at any side, or returns null. The docking itself is left to
// DrawMainWindow, which first needs both bars and the frame's docking set up.
CExtControlBar* MakeWindowBar(CFrameWnd* pFrame, LPCTSTR lpszText, UINT nID)
{
    auto* pBar = new CExtControlBar;
    // With this MFC flag the bar object deletes itself when its window is destroyed, so destroying
    // the frame is enough and the caller does not delete the bar.
    pBar->m_bAutoDelete = TRUE;
    pBar->m_sizeDockedV = CSize(170, 300);
    if (!pBar->CreateBar(lpszText, pFrame, nID,
                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS))
    {
        delete pBar;
        return nullptr;
    }
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

// An MDI child whose view is a list of lots with rows.
bool MakeWindowChild(CMDIFrameWnd* pFrame, LPCTSTR lpszTitle, int nFirstLot)
{
    // Made on the heap and not kept: an MDI child deletes its own object when its window is
    // destroyed, which happens together with the frame.
    auto* pChild = new CGalleryLotsChild;
    if (!pChild->Create(nullptr, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                        pFrame))
        return false;
    CExtListCtrl* pList = &pChild->m_wndList;
    // The id makes the list the view of the child: the frame's layout stretches the window with
    // AFX_IDW_PANE_FIRST over the free client area, so the 100 x 100 given here is only a starting
    // size.
    if (!pList->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 100, 100), pChild,
                       AFX_IDW_PANE_FIRST))
        return false;
    pList->ModifyExtendedStyle(0, LVS_EX_FULLROWSELECT);
    pList->InsertColumn(0, "Lote", LVCFMT_LEFT, 80);
    pList->InsertColumn(1, "Situa\xE7\xE3o", LVCFMT_LEFT, 120);
    pList->InsertColumn(2, "Melhor lance", LVCFMT_LEFT, 120);
    pList->InsertColumn(3, "Fornecedor", LVCFMT_LEFT, 150);
    const char* const kStates[] = {"Em disputa", "Encerrado", "Aberto", "Suspenso"};
    const char* const kPrices[] = {"R$ 12.400,00", "R$ 8.150,00", "R$ 3.300,00", "R$ 27.090,50"};
    const char* const kBidders[] = {"Comercial Alfa", "Beta Distribuidora", "Gama Servi\xE7os", "Delta Ltda."};
    // The other columns repeat every four rows while the lot number runs on. With nFirstLot 21 the
    // rows are "Lote 21" to "Lote 28", and "Lote 25" shows the same state, price and bidder as
    // "Lote 21".
    for (int i = 0; i < 8; ++i)
    {
        CString strLot;
        strLot.Format("Lote %d", nFirstLot + i);
        const int n = pList->InsertItem(i, strLot);
        pList->SetItemText(n, 1, kStates[i % 4]);
        pList->SetItemText(n, 2, kPrices[i % 4]);
        pList->SetItemText(n, 3, kBidders[i % 4]);
    }
    // Selects the second row. LVS_SHOWSELALWAYS keeps it visible in a list without the focus, so
    // the selection does not depend on which child is active.
    pList->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    pChild->RecalcLayout();
    return true;
}

// The window as the screen shows it, copied into the canvas at (x, y).
void CopyWindowFromScreen(PageCanvas& canvas, HWND hWnd, int x, int y)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Messages still queued after the forced redraw are handled before the copy, so that changes
    // they cause are already on the screen.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    // The pixels come from the screen, not from the window, so anything lying over the window
    // would be copied too; DrawMainWindow therefore makes the frame topmost. GetWindowRect gives
    // screen coordinates, which fit this DC directly.
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.Hdc(), x, y, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
}

// Handles what is waiting in the thread's queue, for all its windows, and returns as soon as the
// queue is empty; it does not wait for new messages.
void PumpWindowMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

} // namespace

const std::vector<ButtonThemePage>& WindowThemePages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("window", "Main window, ");
    return s_pages;
}

// Builds the window step by step under the form's theme, copies it from the screen and takes it
// down again. bMade links the steps: once one fails, the later ones are skipped and the common
// tearDown cleans up what exists.
bool GalleryPage::DrawMainWindow(const ButtonThemePage& form)
{
    // The theme comes first, because every window below is created and laid out under it.
    if (!BeginPage(form.pThemeClass))
        return false;
    // Declared before the frame and held to the end of the function, so the tree outlives the
    // ribbon's use of it.
    std::unique_ptr<CExtRibbonNode> pTree = MakeWindowRibbonTree();
    auto* pFrame = new CGalleryMainFrame;
    if (!pFrame->Create(nullptr, "Leil\xE3o - Pregoeiro", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(CPoint(0, 0), kMainFrameSize)))
        return false;
    const HWND hFrame = pFrame->m_hWnd;
    // Keeps other windows from covering the frame while it is copied from the screen.
    pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Otherwise MFC disables menu commands that have no handler, and this frame defines none of
    // its own.
    pFrame->m_bAutoMenuEnable = FALSE;
    bool bMade = g_CmdManager->SetupCommandProfile(kWindowProfile, hFrame) != false;
    bMade = bMade && pFrame->m_wndRibbon.CreateBar("Ribbon", pFrame, kWindowRibbonId,
                                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                                       CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    // Passes a bare pointer, since the ownership stays with pTree; tearDown takes the tree out
    // again.
    bMade = bMade && pFrame->m_wndRibbon.InstallNodeTree(pTree.get());
    bMade = bMade && pFrame->m_wndStatus.Create(pFrame);
    static const UINT kPanes[] = {ID_SEPARATOR, ID_SEPARATOR};
    bMade = bMade && pFrame->m_wndStatus.SetIndicators(kPanes, 2);
    if (bMade)
    {
        pFrame->m_wndStatus.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 160);
        pFrame->m_wndStatus.SetPaneText(0, "Pronto");
        pFrame->m_wndStatus.SetPaneText(1, "Preg\xE3o 12/2024");
    }
    // Two bars docked at the sides, each with its caption.
    CExtControlBar* pLeft = bMade ? MakeWindowBar(pFrame, "Salas", 6601) : nullptr;
    CExtControlBar* pRight = bMade ? MakeWindowBar(pFrame, "Lista de Lances", 6602) : nullptr;
    // An earlier failure is carried over although bMade is not read here: it left both pointers
    // null. Docking is set up on the frame before either bar is docked.
    bMade = pLeft != nullptr && pRight != nullptr && CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
    if (bMade)
    {
        pLeft->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, pFrame, true);
        pRight->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true);
    }
    bMade = bMade &&
            pFrame->m_wndTabs.Create(pFrame, CRect(0, 0, 0, 0), kWindowTabsId, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                     TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED | TWS_CENTERED_TEXT | TWS_AUTOHIDE_SCROLL |
                                         TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED);
    // Three children; the second, active, maximized.
    bMade = bMade && MakeWindowChild(pFrame, "Sala 1", 1) && MakeWindowChild(pFrame, "Sala 3", 21) &&
            MakeWindowChild(pFrame, "Avisos", 41);
    if (bMade)
    {
        // The MDI client lists its children from the top of the Z order, and a new child goes on
        // top. The first is therefore the last one made, "Avisos", and the next is "Sala 3", the
        // second one made.
        CWnd* pFirst = CWnd::FromHandle(::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD));
        CWnd* pActive = pFirst != nullptr ? pFirst->GetWindow(GW_HWNDNEXT) : nullptr;
        if (pActive != nullptr)
        {
            pFrame->MDIActivate(pActive);
            pFrame->MDIMaximize(pActive);
        }
        // Sent directly, the timer message is handled at once, so the page does not have to wait
        // for a real timer to run out.
        for (int i = 0; i < 3; ++i)
            pFrame->m_wndTabs.SendMessage(WM_TIMER, 3, 0);
        PumpWindowMessages();
        pFrame->m_wndTabs.UpdateTabWnd(true);
        pFrame->RecalcLayout();
        PumpWindowMessages();
        pFrame->SetForegroundWindow();
        // Windows may refuse to bring the window to the foreground; this message asks for the
        // active look of the caption in that case as well.
        pFrame->SendMessage(WM_NCACTIVATE, TRUE);
        // The focus in the active child's list: its selected row shows in
        // the selection colours.
        const HWND hActive = pActive != nullptr ? pActive->m_hWnd : nullptr;
        // FromHandlePermanent gives only the object really attached to the window, not a temporary
        // wrapper, so the cast can find the child class. When there is no such child, the focus is
        // left where it is.
        if (auto* pChild = dynamic_cast<CGalleryLotsChild*>(CWnd::FromHandlePermanent(hActive)))
            pChild->m_wndList.SetFocus();
    }
    // The order matters: the ribbon's window goes first, then its tree is taken out while pTree
    // still owns it, then the frame's handle is unbound while it is still valid. Only after the
    // frame is gone is the profile removed, and the last pump clears what the destruction left in
    // the queue.
    const auto tearDown = [&]() {
        if (pFrame->m_wndRibbon.GetSafeHwnd() != nullptr)
            pFrame->m_wndRibbon.DestroyWindow();
        pFrame->m_wndRibbon.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(hFrame, true);
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kWindowProfile, true);
        PumpWindowMessages();
    };
    if (!bMade)
    {
        tearDown();
        return false;
    }
    // Leaves room for the title and the label: 16 + 36 = 52. The canvas is then 932 x 708 pixels.
    const int yTop = kWindowMargin + 2 * kWindowLine;
    PageCanvas canvas(kWindowMargin * 2 + kMainFrameSize.cx, yTop + kMainFrameSize.cy + kWindowMargin);
    if (!canvas.IsValid())
    {
        tearDown();
        return false;
    }
    canvas.Title(kWindowMargin, kWindowMargin, std::string(form.pszTitle) + " (real windows)");
    const RECT rcFrame = {kWindowMargin, yTop, kWindowMargin + kMainFrameSize.cx, yTop + kMainFrameSize.cy};
    PlaceLabelled(canvas, rcFrame,
                  "a skinned frame: a ribbon, two docked bars, the MDI tab strip over three children (lists of "
                  "lots), a status bar",
                  "main window", kWindowLine);
    // The window must still exist and be visible here; after the copy the canvas has its own
    // pixels, so the frame can be taken down before the page is finished.
    CopyWindowFromScreen(canvas, hFrame, rcFrame.left, rcFrame.top);
    tearDown();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
