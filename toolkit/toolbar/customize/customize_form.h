// CExtCustomizeForm: the modeless "Customize" dialog of customize mode, a
// property sheet whose pages the customization site adds by its options
// (CExtCustomizeSite::CreateCustomizeForm, defined in customize_form.cpp).
// It is drawn with the installed theme, as the toolkit's dialogs are: the
// skinned caption and frame, the theme's dialog background, and its Close
// button a toolkit button.
// The sheet keeps no customization state: it owns its pages, turns the
// sheet's Cancel button into its one "Close" button, ends customize mode
// when closed, and passes the site's g_nMsgSyncContent on to every page.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/res_dlg.h"
#include "toolkit/frame/ncw.h"

#include <vector>

class CExtCustomizeForm : public CExtNCW<CExtResPS>
{
    DECLARE_DYNCREATE(CExtCustomizeForm)
public:
    // Modeless, without an Apply button; caption "Customize".
    CExtCustomizeForm();
    ~CExtCustomizeForm() override;

    // Adds the page to the sheet; the sheet deletes it with itself.
    virtual void AddPageOwned(CPropertyPage* pPage);
    // Posts CExtCustomizeToolbarsListBox::kMsgSyncChecks to the bar list of
    // the first owned Toolbars page.
    virtual void RefreshToolbarList();
    // Asked before the dialog closes; true here.
    virtual bool QueryCanClose();

    // A string of the dialog, loaded with the toolkit's resources selected;
    // the English default when the string is missing.
    static CString LoadFormString(UINT nID, LPCTSTR lpszDefault);
    // The MB_* style of the dialog's message boxes: right-to-left reading
    // when the resource manager says so.
    static UINT FormMessageStyle(UINT nStyle);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The object deletes itself once its window is gone.
    bool m_bAutoDelete;

    // The timer that keeps the dialog and the floating bars above the host.
    static constexpr UINT_PTR kTimerKeepAbove = 0x4B41;
    static constexpr UINT kKeepAboveMs = 100;
    // The one-shot timer that, once the host took the activation from the
    // dialog (a click on it), raises the floating bars and the dialog again
    // (CExtCustomizeSite::RaiseOwnedWindows).
    static constexpr UINT_PTR kTimerRaiseOwned = 0x4B42;

protected:
    void PostNcDestroy() override;
    afx_msg LRESULT OnSyncContent(WPARAM wParam, LPARAM lParam);

    std::vector<CPropertyPage*> m_listPages;

    DECLARE_MESSAGE_MAP()
};

// The theme's dialog background over the window's client area (the docker
// background where the theme inherits it, else its dialog colour): what the
// customize sheet and its pages paint instead of the platform's grey face.
void PaintCustomizeBackground(CWnd& wnd, CDC& dc);
