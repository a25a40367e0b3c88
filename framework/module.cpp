/*
 * Keeps one process-wide record of the instance and resource handles and resolves resources and
 * strings against it. Lookups try the current resource handle, then the instance handle, so a
 * handle set through AfxSetResourceHandle affects only later searches.
 */
#include "framework/module.h"

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    // Function-local: valid for static constructors of any translation unit.
    static AFX_MODULE_STATE s_state = {nullptr, ::GetModuleHandleA(nullptr), ::GetModuleHandleA(nullptr), nullptr};
    return &s_state;
}

AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState()
{
    return AfxGetModuleState();
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    HINSTANCE hRes = pState->m_hCurrentResourceHandle;
    if (hRes != nullptr && ::FindResourceA(hRes, lpszName, lpszType) != nullptr)
        return hRes;
    HINSTANCE hInst = pState->m_hCurrentInstanceHandle;
    // Both handles start out equal, so the inequality test avoids searching the same module twice.
    if (hInst != nullptr && hInst != hRes && ::FindResourceA(hInst, lpszName, lpszType) != nullptr)
        return hInst;
    return hRes != nullptr ? hRes : hInst;
}

HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID)
{
    // The first module of the chain whose string table has a non-empty nID
    // (a table block holds 16 strings, so finding the block is not enough).
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    HINSTANCE hRes = pState->m_hCurrentResourceHandle;
    HINSTANCE hInst = pState->m_hCurrentInstanceHandle;
    LPCWSTR p = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing: it stores a pointer to the resource
    // text in p and returns its length, so a missing or empty string gives 0.
    if (hRes != nullptr && ::LoadStringW(hRes, nID, reinterpret_cast<LPWSTR>(&p), 0) > 0)
        return hRes;
    if (hInst != nullptr && hInst != hRes && ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&p), 0) > 0)
        return hInst;
    // A fallback handle does not prove the string exists; it is null only when both handles are
    // null.
    return hRes != nullptr ? hRes : hInst;
}

int AFXAPI AfxLoadString(UINT nID, LPTSTR lpszBuf, UINT nMaxBuf)
{
    if (lpszBuf == nullptr || nMaxBuf == 0)
        return 0;
    lpszBuf[0] = '\0';
    HINSTANCE hInst = AfxFindStringResourceHandle(nID);
    if (hInst == nullptr)
        return 0;
    // Text that does not fit is truncated: with nMaxBuf 4, "Hello" becomes "Hel" and 3 is
    // returned.
    int n = ::LoadStringA(hInst, nID, lpszBuf, static_cast<int>(nMaxBuf));
    if (n <= 0)
    {
        lpszBuf[0] = '\0';
        return 0;
    }
    return n;
}
