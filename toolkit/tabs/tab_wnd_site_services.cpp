/*
 * Finds context-help mode by climbing from a window through its parent frames until one has its
 * help flag set.
 */
#include "toolkit/tabs/tab_wnd_site_services.h"

bool CExtTabWndSiteServices::IsContextHelpModeActive(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    for (CFrameWnd* pFrame = pWnd->GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame())
        if (pFrame->m_bHelpMode)
            return true;
    return false;
}
