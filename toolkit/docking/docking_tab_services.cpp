// The tab strips' questions answered by docking.
#include "toolkit/docking/docking_tab_services.h"

#include "toolkit/controls/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/control_bar.h"
#include "toolkit/docking/docking_internal.h"

namespace {

// Answers what the tab strips ask about program state from docking: customize mode and context
// help by window, print preview and in-place activation by frame.
class CDockingTabSiteServices : public CExtTabWndSiteServices
{
public:
    bool IsCustomizeMode(CWnd* pWnd) override
    {
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            return false;
        // Customize mode belongs to a site, so a window no site serves is never in it.
        CExtDockingToolBarServices& toolBars = ext_docking_detail::ToolBars();
        CExtCustomizeSite* pSite = toolBars.FindSiteForWindow(pWnd->m_hWnd);
        return pSite != nullptr && toolBars.IsCustomizeMode(pSite);
    }
    bool IsContextHelpModeActive(CWnd* pWnd) override
    {
        return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr &&
               CExtControlBar::IsContextHelpModeActive(pWnd->m_hWnd);
    }
    bool IsPrintPreviewActive(CFrameWnd* pFrame) override
    {
        return pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr && pFrame->IsPrintPreview() != FALSE;
    }
    bool IsOleInPlaceActive(CFrameWnd* pFrame) override { return CExtControlBar::IsOleInPlaceActive(pFrame); }
    // The parameter carries a BarQueryData record. Only a query of kind one about a frame is
    // answered, in the record and by the return value; otherwise false leaves the record
    // untouched.
    bool AnswerRepositionQueryForFrame(WPARAM wParam) override
    {
        auto* pQuery = reinterpret_cast<CExtControlBar::BarQueryData*>(wParam);
        if (pQuery == nullptr || !pQuery->IsKindOne() || pQuery->m_pWnd == nullptr ||
            !pQuery->m_pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return false;
        pQuery->SetAnswer(true);
        return true;
    }
};

} // namespace

// The static object keeps the installed pointer valid; installing again passes the same object.
void InstallDockingTabServices()
{
    static CDockingTabSiteServices s_services;
    CExtServices::Install<CExtTabWndSiteServices>(&s_services);
}
