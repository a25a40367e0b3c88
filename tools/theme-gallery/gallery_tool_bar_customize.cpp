// The gallery page of a tool bar in customize mode in the Office 2007
// Luna-Blue theme, taken from the screen: the selected button's frame, the
// insertion mark of a command dragged over the bar, and the button context
// menu with its picture grid opened.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_services.h"

namespace theme_gallery {
namespace {

const int kCustomizeMargin = 16;
const int kCustomizeLine = 18;
const CSize kCustomizeFrameSize(420, 120);
const char kCustomizeProfile[] = "theme_gallery_tool_bar_customize";

// A site shown in customize mode without the Customize dialog; its context
// menu is shown, its grid opened and both copied into the canvas, then
// closed with no choice.
class CGalleryCustomizeSite : public CExtCustomizeSite
{
public:
    void ShowAsCustomizing() { m_nState |= STATE_CUSTOMIZE_MODE; }
    void StopShowing() { m_nState &= BYTE(~STATE_CUSTOMIZE_MODE); }
    UINT TrackButtonContextMenu(CExtPopupMenuWnd* pPopup, const POINT& ptScreen) override
    {
        if (!pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_WM_COMMAND | TPMX_NO_HIDE_RARELY | TPMX_NO_CMD_UI,
                                    ptScreen.x, ptScreen.y))
            return 0;
        PumpMessagesFor(150);
        // "Change &Button Image" opens the grid by its mnemonic.
        const HWND hWndMenu = pPopup->GetSafeHwnd();
        ::keybd_event('B', 0, 0, 0);
        ::keybd_event('B', 0, KEYEVENTF_KEYUP, 0);
        PumpMessagesFor(250);
        if (m_pCanvas != nullptr && ::IsWindow(hWndMenu))
        {
            // Each window of the chain where it stands relative to the menu.
            CRect rcMenu;
            ::GetWindowRect(hWndMenu, &rcMenu);
            CopyScreenInto(*m_pCanvas, rcMenu, m_ptTo.x, m_ptTo.y);
            for (int i = 0; i < pPopup->ItemGetCount(); ++i)
            {
                CExtPopupMenuWnd* pSub = pPopup->ItemGetSubMenu(i);
                if (pSub == nullptr || pSub->GetSafeHwnd() == nullptr || !::IsWindowVisible(pSub->GetSafeHwnd()))
                    continue;
                CRect rcSub;
                ::GetWindowRect(pSub->GetSafeHwnd(), &rcSub);
                CopyScreenInto(*m_pCanvas, rcSub, m_ptTo.x + rcSub.left - rcMenu.left,
                               m_ptTo.y + rcSub.top - rcMenu.top);
            }
        }
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpMessagesFor(50);
        return 0;
    }
    PageCanvas* m_pCanvas = nullptr;
    CPoint m_ptTo;
};

// The tool bars' services for the page (the bars ask them whether their
// site is in customize mode), and what was installed before put back.
class CPageToolBarServices
{
public:
    CPageToolBarServices()
        : m_pDocking(CExtServices::Installed<CExtDockingToolBarServices>()),
          m_pMenu(CExtServices::Installed<CExtPopupMenuBarServices>()),
          m_pRows(CExtServices::Installed<CExtToolBarRowThemeServices>()),
          m_pSiteMenu(CExtServices::Installed<CExtCustomizeSiteMenuServices>())
    {
        InstallToolBarServices();
    }
    ~CPageToolBarServices()
    {
        CExtServices::Install<CExtDockingToolBarServices>(m_pDocking);
        CExtServices::Install<CExtPopupMenuBarServices>(m_pMenu);
        CExtServices::Install<CExtToolBarRowThemeServices>(m_pRows);
        CExtServices::Install<CExtCustomizeSiteMenuServices>(m_pSiteMenu);
    }
    CPageToolBarServices(const CPageToolBarServices&) = delete;
    CPageToolBarServices& operator=(const CPageToolBarServices&) = delete;

private:
    CExtDockingToolBarServices* m_pDocking;
    CExtPopupMenuBarServices* m_pMenu;
    CExtToolBarRowThemeServices* m_pRows;
    CExtCustomizeSiteMenuServices* m_pSiteMenu;
};

bool RegisterCustomizeCommand(UINT nID, const char* pszText, COLORREF clr)
{
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kCustomizeProfile, nID);
    if (pItem == nullptr)
        return false;
    pItem->m_sToolbarText = pszText;
    pItem->m_sMenuText = pszText;
    CExtBitmap bmp;
    if (!bmp.CreateFilled(clr, CSize(16, 16)))
        return false;
    bmp.FillRect(RGB(255, 255, 255), CRect(5, 5, 11, 11));
    return g_CmdManager->SetCommandIconFromBitmap(kCustomizeProfile, nID, bmp);
}

} // namespace

bool GalleryPage::DrawToolBarCustomize()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CPageToolBarServices services;
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Customize", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN,
                        CRect(CPoint(40, 40), kCustomizeFrameSize)))
        return false;
    pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bool bMade = g_CmdManager->SetupCommandProfile(kCustomizeProfile, pFrame->GetSafeHwnd()) &&
                 CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
    const struct
    {
        UINT nID;
        const char* pszText;
        COLORREF clr;
    } commands[] = {
        {7201, "Novo", RGB(40, 110, 200)},  {7202, "Abrir", RGB(220, 120, 20)}, {7203, "Salvar", RGB(30, 150, 60)},
        {7204, "Lance", RGB(160, 40, 160)}, {7205, "Lotes", RGB(200, 40, 40)},
    };
    for (const auto& command : commands)
        bMade = bMade && RegisterCustomizeCommand(command.nID, command.pszText, command.clr);
    auto* pBar = new CExtToolControlBar;
    pBar->m_bAutoDelete = TRUE;
    const UINT ids[] = {7201, 7202, 7203, 0, 7204, 7205};
    bMade = bMade && pBar->CreateBar("Personalizar", pFrame, 7210,
                                     WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS);
    CGalleryCustomizeSite site;
    if (bMade)
    {
        pBar->SetButtonsFromIds(ids, static_cast<int>(std::size(ids)));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        pBar->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, pFrame, true);
        pFrame->RecalcLayout();
        bMade = site.EnableCustomization(pFrame, 0x3);
    }
    if (!bMade)
    {
        site.UnhookAllWindows();
        site.RemoveAll();
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kCustomizeProfile, true);
        return false;
    }
    site.ShowAsCustomizing();
    pFrame->RecalcLayout();
    for (int i = 0; i < pBar->GetButtonsCount(); ++i)
        pBar->GetButton(i)->EnableAnimation(false);
    // The second button is selected; a command dragged over the bar would
    // land before the fifth.
    site.SetActiveItem(pBar->GetButton(1), pBar->GetSafeHwnd());
    CExtBarButton* pMarked = pBar->GetButton(4);
    CmdDragData data;
    data.m_pNode = pBar->GetButton(0)->GetCmdNode(false);
    pBar->OnCustomizeTargetOver(data, CPoint(pMarked->GetRect().left + 1, pMarked->GetRect().CenterPoint().y), 0);

    const int yTop = kCustomizeMargin + 2 * kCustomizeLine;
    PageCanvas canvas(560, yTop + kCustomizeFrameSize.cy + 3 * kCustomizeLine + 340);
    if (!canvas.IsValid())
    {
        site.StopShowing();
        site.UnhookAllWindows();
        site.RemoveAll();
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kCustomizeProfile, true);
        return false;
    }
    canvas.Title(kCustomizeMargin, kCustomizeMargin, "A tool bar in customize mode, Office 2007 Luna-Blue theme");
    const RECT rcFrame = {kCustomizeMargin, yTop, kCustomizeMargin + kCustomizeFrameSize.cx,
                          yTop + kCustomizeFrameSize.cy};
    PlaceLabelled(canvas, rcFrame, "the selected button's frame and the insertion mark before the fifth button",
                  "customize mode", kCustomizeLine);
    ::RedrawWindow(pFrame->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(50);
    CRect rcWnd;
    ::GetWindowRect(pFrame->m_hWnd, &rcWnd);
    CopyScreenInto(canvas, rcWnd, rcFrame.left, rcFrame.top);

    // The context menu of the second button, its grid opened.
    pBar->OnCustomizeTargetLeave();
    const int yMenu = rcFrame.bottom + 2 * kCustomizeLine;
    canvas.Text(kCustomizeMargin, yMenu - kCustomizeLine, "the button context menu and the Change Button Image grid",
                kNoteColor);
    site.m_pCanvas = &canvas;
    site.m_ptTo = CPoint(kCustomizeMargin, yMenu);
    CRect rcButton = pBar->GetButton(1)->GetRect();
    pBar->ClientToScreen(&rcButton);
    ::SetCursorPos(rcButton.left + 4, rcButton.bottom + 2);
    const CPoint ptButton = pBar->GetButton(1)->GetRect().CenterPoint();
    pBar->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
    site.m_pCanvas = nullptr;

    site.StopShowing();
    site.UnhookAllWindows();
    site.RemoveAll();
    pFrame->DestroyWindow();
    g_CmdManager->RemoveProfile(kCustomizeProfile, true);
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
