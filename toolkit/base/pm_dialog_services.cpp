/*
 * Looks up the holder's dialog services afresh on every call and supplies a fallback when the
 * holder offers none, so callers need no test of their own.
 */
#include "toolkit/base/pm_dialog_services.h"

#include "toolkit/base/pm_bridge.h"

CExtPmDialogServices* CExtPmDialogServices::Get()
{
    // The holder is cast across to a sibling base; a null holder gives nullptr too.
    return dynamic_cast<CExtPmDialogServices*>(CExtPmHolder::GetHolder());
}

HFONT CExtPmDialogServices::GetNormalFont()
{
    CExtPmDialogServices* pServices = Get();
    HFONT hFont = pServices != nullptr ? pServices->PmGetNormalFont() : nullptr;
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

HGLOBAL CExtPmDialogServices::AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool bWizard,
                                                   LPARAM lParam)
{
    CExtPmDialogServices* pServices = Get();
    return pServices != nullptr ? pServices->PmAdjustDialogTemplate(lpDialogTemplate, pHelperSrc, bWizard, lParam)
                                : nullptr;
}
