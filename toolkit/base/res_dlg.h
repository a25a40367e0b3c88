// The toolkit's dialog bases: CExtResDlg (dialog), CExtResPP (property page)
// and CExtResPS (property sheet). Unlike the framework's classes they
//   - find their templates, dialog-init data and captions through the
//     resource manager (g_ResourceManager);
//   - pass each template through a chain of hooks before use: the resource
//     manager's, the installed paint manager's, and a font substitution that
//     moves templates written for "MS Sans Serif" or "MS Shell Dlg" to the
//     font the common-controls library uses for its own dialogs;
//   - create the template mirrored (WS_EX_LAYOUTRTL) when the resource
//     manager reports a right-to-left language and the dialog allows it;
//   - (pages and sheets) apply the resource manager's font face;
//   - are paint-manager bridges, told when the installed theme changes.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"

class CExtResDlg : public CDialog, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtResDlg)
public:
    CExtResDlg();
    explicit CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CExtResDlg() override;

    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) override;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    // A missing parent is the main window of the thread; the module holds
    // the resources the template names (nullptr: the framework's).
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                        void* lpDialogInit = nullptr) override;
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr) override;
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit, HINSTANCE hInst);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // The kind of dialog ("Dialog" for the resizable dialog), nullptr here.
    virtual LPCTSTR GetDialogKindName() const;
    // The template to create: a copy in global memory the caller frees
    // (nullptr: use the template as it is). The resource manager's hook,
    // else the paint manager's, else AdjustDialogTemplateFont.
    virtual HGLOBAL AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate);
    // The framework's modal run on a template found through the resource
    // manager; -1 without a template.
    virtual INT_PTR DoModalWithTemplate();
    // Whether the template is mirrored for a right-to-left language (no).
    virtual bool AllowsAutomaticRTLTransform() const;

    // Pixels of a number of dialog units of this dialog (its window must
    // exist; 1000 units are measured once with MapDialogRect).
    int DialogUnitsToPixelsX(int nDialogUnits);
    int DialogUnitsToPixelsY(int nDialogUnits);

    // Bridge: the dialog serves no bridged window; a theme change re-frames
    // and redraws a popup dialog that has a parent.
    HWND GetBridgedHwnd() override;
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

protected:
    // Creates the window from a template: the hooks, the framework's font
    // rule, the right-to-left transform, then the platform's dialog.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) override;

    int m_nDlu1000X = 0; // pixels of 1000 horizontal dialog units, 0 = not measured
    int m_nDlu1000Y = 0;
    // The template whose dialog-init data OnInitDialog runs (nullptr: none).
    LPCTSTR m_lpszTemplateName_DLGINIT = nullptr;

    // Activation gets no default processing here.
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()
};

class CExtResPP : public CPropertyPage, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtResPP)
public:
    CExtResPP();
    explicit CExtResPP(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CExtResPP() override;

    BOOL OnInitDialog() override;

    // The page's template for the sheet's page array: an in-memory template
    // is kept, otherwise the template is loaded through the resource
    // manager; AdjustPageTemplate may replace it; the record then holds the
    // template in memory.
    void PreparePageTemplate(PROPSHEETPAGE& psp, bool bWizard);
    // The resource manager's hook, else the paint manager's, else
    // AdjustPageTemplateFont: a new template in global memory or nullptr.
    virtual HGLOBAL AdjustPageTemplate(LPCDLGTEMPLATE lpDialogTemplate, bool bWizard);

    HWND GetBridgedHwnd() override;

protected:
    LPCTSTR m_lpszTemplateName_DLGINIT = nullptr;
    HGLOBAL m_hAdjustedTemplate = nullptr; // the page's copy of an adjusted template
};

class CExtResPS : public CPropertySheet, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtResPS)
public:
    CExtResPS();
    explicit CExtResPS(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CExtResPS() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // After WM_CREATE and again after the sheet's initialisation; nothing here.
    virtual void OnSheetCreated();

    HWND GetBridgedHwnd() override;

protected:
    // The framework's page array; toolkit pages prepare their own templates.
    void BuildPropPageArray() override;
};

// Runs the RT_DLGINIT data of that template name (found through the
// resource manager) on the dialog; without such data only WM_INITIALUPDATE is
// sent. False when the data exists but cannot be loaded or an item fails.
bool ExecuteDialogInitResource(CWnd* pDlg, LPCTSTR lpszTemplateName);
// Dialog-init data: entries of control id, message, data length and data,
// ended by a control id of 0. List-box (0x0401), combo-box (0x0403) and
// extended combo-box (0x1234) strings are added; other entries are skipped.
// A send answering -1 ends the walk with false; on success WM_INITIALUPDATE
// goes to all descendants.
bool ExecuteDialogInitData(CWnd* pDlg, const void* pData);

// A copy of the template in global memory; a template in "MS Sans Serif" or
// "MS Shell Dlg" at the size of the common-controls dialog font gets that
// font. nullptr only without memory.
HGLOBAL AdjustDialogTemplateFont(LPCDLGTEMPLATE lpDialogTemplate);
// A copy with the common-controls font (its property-page form for wizard
// pages) when the template has another font, or nullptr.
HGLOBAL AdjustPageTemplateFont(LPCDLGTEMPLATE lpDialogTemplate, bool bWizard);
// The font of the common-controls library's own dialogs (dialog 1006, or
// 1020 with bPropertyPage), looked up once per process; false when unknown.
bool GetComctlDialogFont(CString& strFaceName, WORD& nPointSize, bool bPropertyPage);
