#include "toolkit/ribbon/ribbon_options_dialog.h"

#include "toolkit/ribbon/ribbon_options_page.h"

IMPLEMENT_DYNCREATE(CExtRibbonOptionsTabsWnd, CExtRibbonGalleryWnd)

CExtRibbonOptionsTabsWnd::CExtRibbonOptionsTabsWnd() = default;

CExtRibbonOptionsTabsWnd::~CExtRibbonOptionsTabsWnd() = default;

CExtRibbonOptionsDialog::CExtRibbonOptionsDialog(UINT nFirstPageId, CExtRibbonBar* pRibbonBar, CWnd* pParentWnd)
    : m_nFirstPageId(nFirstPageId), m_pRibbonBar(pRibbonBar)
{
    m_lpszTemplateName = MAKEINTRESOURCE(kTemplateId);
    m_pParentWnd = pParentWnd;
}

CExtRibbonOptionsDialog::~CExtRibbonOptionsDialog() = default;
