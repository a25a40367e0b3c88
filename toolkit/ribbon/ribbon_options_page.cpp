#include "toolkit/ribbon/ribbon_options_page.h"

#include "toolkit/ribbon/ribbon_options_dialog.h"

IMPLEMENT_DYNAMIC(CExtRibbonOptionsPage, CExtResizableDialog)

CExtRibbonOptionsPage::CExtRibbonOptionsPage(UINT nIDTemplate) : CExtResizableDialog(nIDTemplate, nullptr) {}

CExtRibbonOptionsPage::~CExtRibbonOptionsPage() = default;

CExtRibbonBar* CExtRibbonOptionsPage::GetRibbonBar()
{
    CExtRibbonOptionsDialog* pDialog = GetOptionsDialog();
    return pDialog != nullptr ? pDialog->GetRibbonBar() : nullptr;
}

CExtRibbonOptionsDialog* CExtRibbonOptionsPage::GetOptionsDialog()
{
    return GetSafeHwnd() != nullptr ? dynamic_cast<CExtRibbonOptionsDialog*>(GetParent()) : nullptr;
}

bool CExtRibbonOptionsPage::OnInitPage()
{
    return true;
}

void CExtRibbonOptionsPage::OnApply() {}

void CExtRibbonOptionsPage::OnCancel() {}

void CExtRibbonOptionsPage::PaintBackground(CDC& /*dc*/, const CRect& /*rcPaint*/) {}

BOOL CExtRibbonOptionsPage::OnInitDialog()
{
    return CExtResizableDialog::OnInitDialog();
}

LRESULT CExtRibbonOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CExtResizableDialog::WindowProc(message, wParam, lParam);
}

CExtRibbonOptionsPage::CSimpleButton::CSimpleButton() = default;
CExtRibbonOptionsPage::CSimpleMarlettButton::CSimpleMarlettButton() = default;
CExtRibbonOptionsPage::CConsistentLabel::CConsistentLabel() = default;
CExtRibbonOptionsPage::CSimpleFlockerFreeListBox::CSimpleFlockerFreeListBox() = default;
CExtRibbonOptionsPage::CSimpleCommandsListBox::CSimpleCommandsListBox()
    : CExtNCSB<CSimpleFlockerFreeListBox>(true, false)
{}
