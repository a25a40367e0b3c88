/*
 * Answers the requests of frames, skinned captions and buttons for popup menus, tips and system
 * menus. InstallPopupMenuServices registers the service objects, and must have run before others
 * ask for these services. Tips take one of two paths: the menu site's shared tip window, or a
 * separate tip for each host window that shows caption tips. A system menu is run by building a
 * temporary popup menu from the HMENU, tracking it in its own message loop and handing the chosen
 * command back by reference.
 */
#include "toolkit/menu/popup_menu_frame_services.h"

#include "toolkit/menu/edit_popup_services_impl.h"
#include "toolkit/menu/popup_menu_button_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <map>
#include <memory>

namespace {

class MenuFramePopupServices : public CExtFramePopupServices,
                               public CExtNcFramePopupServices,
                               public CExtSystemMenuServices
{
public:
    bool IsAnyMenuTracking() override { return CExtPopupMenuWnd::IsAnyMenuTracking(); }
    void CancelMenuTracking() override { CExtPopupMenuWnd::CancelMenuTracking(); }

    // A missing owner or an empty text hides the shared tip, so that an earlier text does not stay
    // on the screen.
    void ShowTip(HWND hWndOwner, const RECT& rcScreen, LPCTSTR lpszText, int nTipStyle) override
    {
        CWnd* pOwner = hWndOwner != nullptr ? CWnd::FromHandle(hWndOwner) : nullptr;
        if (pOwner == nullptr || lpszText == nullptr || lpszText[0] == '\0')
        {
            HideTip();
            return;
        }
        ShowSharedTip(&SharedTip(), pOwner, lpszText, nTipStyle, rcScreen);
    }
    void HideTip() override
    {
        // FindTipWnd may give null, and then there is nothing to hide; SharedTip, in contrast,
        // dereferences what GetTipWnd returns.
        if (CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().FindTipWnd())
            pTip->Hide();
    }
    CWnd* GetSharedTipWnd() override { return &SharedTip(); }
    void ShowSharedTip(CWnd* pTipWnd, CWnd* pOwner, LPCTSTR lpszText, int nTipStyle, const RECT& rcScreen) override
    {
        // The interface passes a plain CWnd; null or a window of another class gives null here and
        // the call does nothing.
        CExtPopupMenuTipWnd* pTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pTipWnd);
        if (pTip == nullptr || pOwner == nullptr)
            return;
        pTip->SetText(lpszText);
        pTip->SetTipStyle(nTipStyle);
        pTip->Show(pOwner, rcScreen, true, nullptr);
    }
    // The bars menu belongs to the docking bars: their services wrap these
    // (InstallDockingBarMenuServices) and answer it.
    bool TrackBarsMenu(CFrameWnd*, HWND, POINT) override { return false; }

    bool RunSystemMenu(HMENU hMenu, POINT ptScreen, bool bRightToLeft, bool bSelectFirst, HWND hWnd,
                       UINT& nCmd) override
    {
        return RunMenuAsSystemMenu(hMenu, ptScreen, bRightToLeft, bSelectFirst, hWnd, nCmd);
    }

    void HideMenuSiteTip() override { HideTip(); }
    // Each skinned frame has a rectangular tip of its own for its caption
    // buttons, shown under the button.
    bool ShowCaptionTip(HWND hWndHost, LPCTSTR lpszText, const RECT& rcButtonScreen) override
    {
        // Tested before the map is touched, because operator[] below would add an entry even for a
        // dead handle.
        if (hWndHost == nullptr || !::IsWindow(hWndHost) || lpszText == nullptr || lpszText[0] == '\0')
            return false;
        // The first request for a host adds an empty pointer, which is filled in through this
        // reference. Later requests find the same tip and only change its text.
        std::unique_ptr<CExtPopupMenuTipWnd>& pTip = m_captionTips[hWndHost];
        if (pTip == nullptr)
        {
            pTip = std::make_unique<CExtPopupMenuTipWnd>();
            pTip->SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
        }
        pTip->SetText(lpszText);
        return pTip->Show(CWnd::FromHandle(hWndHost), rcButtonScreen, true, nullptr);
    }
    // Without bDestroy the tip is only hidden and is used again next time. With it the map entry
    // goes too, which deletes the tip; nothing else here removes entries.
    void HideCaptionTip(HWND hWndHost, bool bDestroy) override
    {
        const auto it = m_captionTips.find(hWndHost);
        if (it == m_captionTips.end())
            return;
        it->second->Hide();
        if (bDestroy)
            m_captionTips.erase(it);
    }

private:
    // The menu site's shared tip window.
    CExtPopupMenuTipWnd& SharedTip() { return *CExtPopupMenuSite::GetSite().GetTipWnd(); }

    std::map<HWND, std::unique_ptr<CExtPopupMenuTipWnd>> m_captionTips;
};

// Created on the first call and kept until the program ends, so the addresses given to
// CExtServices stay valid while it runs.
MenuFramePopupServices& Services()
{
    static MenuFramePopupServices s_services;
    return s_services;
}

} // namespace

// The first three calls pass the same object, each time as another of its interfaces.
void InstallPopupMenuServices()
{
    CExtServices::Install<CExtFramePopupServices>(&Services());
    CExtServices::Install<CExtNcFramePopupServices>(&Services());
    CExtServices::Install<CExtSystemMenuServices>(&Services());
    InstallEditPopupServices();
    CExtServices::Install<CExtButtonMenuServices>(&CExtPopupMenuButtonServices::g_instance);
}

// Returns false with nCmd at 0 if the handle is no menu, there is no window or the popup cannot be
// built. Otherwise TrackPopupMenu gives the result and is handed nCmd for the command.
bool RunMenuAsSystemMenu(HMENU hMenu, POINT ptScreen, bool bRightToLeft, bool bSelectFirst, HWND hWnd, UINT& nCmd)
{
    nCmd = 0;
    if (!::IsMenu(hMenu) || hWnd == nullptr)
        return false;
    // The menu deletes itself when its tracking ends.
    CExtPopupMenuWnd* pMenu =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), CWnd::FromHandlePermanent(hWnd));
    if (pMenu == nullptr)
        return false;
    if (!pMenu->BuildFromHMenu(hWnd, hMenu, false, true, true))
    {
        // Tracking has not begun, so the menu will not delete itself yet.
        delete pMenu;
        return false;
    }
    // The menu lies below the point, at its right or (right to left) at its
    // left; the menu's shadow stands out on the right.
    POINT pt = ptScreen;
    // With right alignment the shadow would take up the space next to the point. For a point at x
    // = 300 and a shadow of 4, the menu is aligned at 304 and its body ends at 300.
    if (bRightToLeft)
        pt.x += pMenu->GetShadowSize();
    const UINT nFlags = (bRightToLeft ? TPMX_RIGHTALIGN : TPMX_TOPALIGN) | (bSelectFirst ? TPMX_SELECT_ANY : 0) |
                        TPMX_SYSMENU | TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND | TPMX_NO_CMD_UI;
    // An empty rectangle at the shifted point: there is no button or caption area the menu has to
    // keep clear of.
    const RECT rcExclude = {pt.x, pt.y, pt.x, pt.y};
    return pMenu->TrackPopupMenu(nFlags, pt.x, pt.y, &rcExclude, nullptr, nullptr, &nCmd);
}
