// What the resource manager and the dialog bases ask of the installed paint
// manager: its normal font and its dialog-template hook. The theme
// subsystem's holder offers them by deriving from CExtPmDialogServices beside
// CExtPmHolder; while the process's holder does not, the normal font is
// DEFAULT_GUI_FONT and no template is replaced.
#pragma once

#include "framework/framework.h"

class CExtPmDialogServices
{
public:
    virtual ~CExtPmDialogServices() = default;

    // The installed theme's normal user-interface font.
    virtual HFONT PmGetNormalFont() = 0;
    // The installed theme's hook for a dialog template (bWizard for pages of
    // wizards): a replacement in global memory that the caller frees, or
    // nullptr to keep the template.
    virtual HGLOBAL PmAdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool bWizard,
                                           LPARAM lParam) = 0;

    // The services of the process's paint-manager holder, nullptr when it
    // offers none.
    static CExtPmDialogServices* Get();
    // PmGetNormalFont of the holder, DEFAULT_GUI_FONT without one.
    static HFONT GetNormalFont();
    // PmAdjustDialogTemplate of the holder, nullptr without one.
    static HGLOBAL AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool bWizard,
                                        LPARAM lParam);
};
