// CExtRibbonOptionsDialog: the ribbon's modal, resizable Options dialog,
// a list of option pages (CExtRibbonOptionsTabsWnd) on the left and the
// selected page (CExtRibbonOptionsPage) on the right. The ribbon bar opens it
// with the page to show first and supplies the page classes.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"

class CExtRibbonBar;
class CExtRibbonOptionsPage;

// The page list: one hidden group whose items are the pages.
class CExtRibbonOptionsTabsWnd : public CExtRibbonGalleryWnd
{
    DECLARE_DYNCREATE(CExtRibbonOptionsTabsWnd)
public:
    CExtRibbonOptionsTabsWnd();
    ~CExtRibbonOptionsTabsWnd() override;
};

class CExtRibbonOptionsDialog : public CExtNCW<CExtResizableDialog>
{
public:
    static constexpr UINT kTemplateId = 30524;
    static constexpr UINT kPageListId = 30526;
    static constexpr UINT kPageAreaId = 30527;
    // The quick-access page, shown when the first page id is 0.
    static constexpr UINT kQuickAccessPageId = 30525;

    CExtRibbonOptionsDialog(UINT nFirstPageId, CExtRibbonBar* pRibbonBar, CWnd* pParentWnd = nullptr);
    ~CExtRibbonOptionsDialog() override;

    CExtRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

protected:
    CString m_sProfileName;
    CString m_sSection = _T("ResizableDialogs");
    CString m_sEntry = _T("RibbonOptionsDialog");
    UINT m_nFirstPageId;
    CExtRibbonBar* m_pRibbonBar;
    CArray<CRuntimeClass*, CRuntimeClass*> m_arrPageClasses;
    CExtButton m_wndButtonOK;
    CExtButton m_wndButtonCancel;
    CExtLabel m_wndLabelPageArea;
    CExtRibbonOptionsTabsWnd m_wndPageList;
};
