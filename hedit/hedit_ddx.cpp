// Dialog data exchange of a double with a formatted edit control.
#include "hedit/hedit_ddx.h"

#include "framework/app.h"
#include "hedit/hedit.h"

namespace {
[[noreturn]] void FailExchange(CDataExchange* pDX)
{
    AfxMessageBox("Digite um valor válido.", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}
} // namespace

LRESULT AFXAPI DDX_HEditDouble(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hwnd = pDX->PrepareCtrl(nIDC);
    ASSERT(::SendMessage(hwnd, HEM_GETTYPE, 0, 0) == 'd');
    if (!pDX->m_bSaveAndValidate)
    {
        double copy = value;
        return ::SendMessage(hwnd, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&copy));
    }
    if (::SendMessage(hwnd, HEM_GETTYPE, 0, 0) != 'd')
        FailExchange(pDX);
    // An entry still waiting to be read (typed, or refused before) is read
    // now; one that is still refused never stands in for the amount.
    if ((::SendMessage(hwnd, HEM_GETSTATE, 0, 0) & HESF_CHANGED) && ::SendMessage(hwnd, HEM_COMMIT, 1, 1) != 0)
        FailExchange(pDX);
    if (::SendMessage(hwnd, HEM_ISEMPTY, 0, 0))
        FailExchange(pDX);
    double copy = value;
    LRESULT r = ::SendMessage(hwnd, HEM_GETVALUE, sizeof copy, reinterpret_cast<LPARAM>(&copy));
    if (r != static_cast<LRESULT>(sizeof copy))
        FailExchange(pDX);
    value = copy;
    return r;
}
