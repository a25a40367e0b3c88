// The tab strips' questions answered by docking.
#include "toolkit/docking/tabbed/docking_tab_services.h"

#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/state/dynamic_bar.h"

namespace {

// Keeps no state: each answer is worked out at the call from the window passed in, so one shared
// instance can serve every strip.
class CDockingTabSiteServices : public CExtTabWndSiteServices
{
public:
    bool IsCustomizeMode(CWnd* pWnd) override
    {
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            return false;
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
    // The tab windows' menus (an MDI tab strip, a page container's strip)
    // are announced to the frame as the bars' menus are.
    bool NotifyPopupMenuEvent(UINT nEventKind, CExtPopupMenuWnd* pPopup, CWnd* pWndSource, const POINT& ptScreen,
                              UINT nMessage, CObject* pObject, bool bAfter) override
    {
        if (pPopup == nullptr || pWndSource == nullptr || pWndSource->GetSafeHwnd() == nullptr)
            return false;
        // The event kind is narrowed to 16 bits here, so kinds must fit in a WORD.
        CExtControlBar::POPUP_MENU_EVENT_DATA data(static_cast<WORD>(nEventKind), pPopup, pWndSource, ptScreen,
                                                   nMessage, pObject);
        return data.NotifyTarget(bAfter);
    }
    // A document page's tab dragged: its dynamic bar leaves the document
    // and is dragged as a floating bar instead.
    bool TakeOverTabDrag(CExtTabWnd* pTabWnd, int nIndex, HWND) override
    {
        // A tab that is no document page of a dynamic bar gives nullptr, and the answer false
        // declines the drag.
        CExtDynamicControlBar* pBar = CExtDynamicControlBar::FromDocumentPage(pTabWnd, nIndex);
        return pBar != nullptr && pBar->OnStartDraggingDocument();
    }
    bool IsDocumentAreaContainer(CFrameWnd* pFrame, CWnd* pContainer) override
    {
        CExtDynamicBarSite* pSite = CExtDynamicBarSite::FindFromWnd(pFrame);
        // The null test on pContainer matters: a site without a container returns nullptr, which
        // would otherwise compare equal to a null argument.
        return pSite != nullptr && pContainer != nullptr &&
               static_cast<CWnd*>(pSite->GetTabPageContainer()) == pContainer;
    }
    bool IsDocumentAreaPage(CFrameWnd* pFrame, HWND hWndPage) override
    {
        CExtDynamicBarSite* pSite = CExtDynamicBarSite::FindFromWnd(pFrame);
        return pSite != nullptr && pSite->FindDocumentBar(hWndPage) != nullptr;
    }
    // The document area's strip buttons go to the site of the strip's frame.
    bool OnDocumentAreaTabButton(CExtTabWnd* pTabWnd, LONG nHitTest, bool bPressed, int nMouseButton,
                                 UINT nKeyFlags) override
    {
        // The search starts at the strip itself and climbs its parents, so the strip may sit at
        // any depth below the frame the site watches.
        CExtDynamicBarSite* pSite = CExtDynamicBarSite::FindFromWnd(pTabWnd);
        return pSite != nullptr && pSite->OnDocumentAreaButton(pTabWnd, nHitTest, bPressed, nMouseButton, nKeyFlags);
    }
    bool AnswerRepositionQueryForFrame(WPARAM wParam) override
    {
        // The query travels as a pointer in wParam. Only a query of kind one about a frame window
        // is answered; for the rest the result is false and the query is left untouched.
        auto* pQuery = reinterpret_cast<CExtControlBar::BarQueryData*>(wParam);
        if (pQuery == nullptr || !pQuery->IsKindOne() || pQuery->m_pWnd == nullptr ||
            !pQuery->m_pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return false;
        pQuery->SetAnswer(true);
        return true;
    }
};

} // namespace

void InstallDockingTabServices()
{
    // A function-local static lives until the program ends, so the installed pointer stays valid,
    // and a second call would install the same object again.
    static CDockingTabSiteServices s_services;
    CExtServices::Install<CExtTabWndSiteServices>(&s_services);
}
