// A read-only field showing an amount: the text it shows is the amount's
// text fitted to the field (never a shorter number, see amount_fit.h),
// fitted again whenever the amount or the field's width changes, and a
// copy from the field gives the whole amount, not the cut text it shows.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/edit.h"

class CAmountEdit : public CExtEdit
{
public:
    // The amount's whole text (empty: none); the field shows it fitted.
    void SetAmountText(const CString& text);
    const CString& GetAmountText() const { return m_whole; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowFitted();
    // Puts the whole amount on the clipboard; false when it could not.
    bool CopyWhole();

    CString m_whole;
};
