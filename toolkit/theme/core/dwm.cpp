/*
 * Binds to dwmapi.dll at run time and forwards calls through a table of function pointers. The
 * constructor fills the table once, and each wrapper tests its own pointer before the call, so the
 * program also starts where the library is absent. IsCompositionEnabled builds on the wrapper of
 * the similar name.
 */
#include "toolkit/theme/core/dwm.h"

#include "framework/system_library.h"
#include "toolkit/theme/core/entry_point.h"

CExtDWM::CExtDWM() : m_hModule(nullptr), m_bLoadedModule(false), m_entryPoints()
{
    // GetModuleHandle adds no reference to the library, while loading it does. m_bLoadedModule
    // records which happened, so that the destructor releases only a reference taken here.
    m_hModule = ::GetModuleHandleA("dwmapi.dll");
    if (m_hModule == nullptr)
    {
        m_hModule = AfxLoadSystemLibrary("dwmapi.dll");
        m_bLoadedModule = m_hModule != nullptr;
    }
    // The table was value-initialized, so leaving here keeps all its pointers null and the
    // wrappers give their neutral answers.
    if (m_hModule == nullptr)
        return;
    EntryPoints& ep = m_entryPoints;
    ResolveEntryPoint(m_hModule, "DwmDefWindowProc", ep.pfnDwmDefWindowProc);
    ResolveEntryPoint(m_hModule, "DwmExtendFrameIntoClientArea", ep.pfnDwmExtendFrameIntoClientArea);
    ResolveEntryPoint(m_hModule, "DwmGetWindowAttribute", ep.pfnDwmGetWindowAttribute);
    ResolveEntryPoint(m_hModule, "DwmIsCompositionEnabled", ep.pfnDwmIsCompositionEnabled);
    ResolveEntryPoint(m_hModule, "DwmSetWindowAttribute", ep.pfnDwmSetWindowAttribute);
}

CExtDWM::~CExtDWM()
{
    if (m_bLoadedModule && m_hModule != nullptr)
        ::FreeLibrary(m_hModule);
}

BOOL CExtDWM::DwmDefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    if (m_entryPoints.pfnDwmDefWindowProc == nullptr)
        return FALSE;
    return m_entryPoints.pfnDwmDefWindowProc(hWnd, nMsg, wParam, lParam, plResult);
}

HRESULT CExtDWM::DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMargins)
{
    // S_FALSE passes SUCCEEDED, so a caller that must know whether the call was really made has to
    // compare with S_OK.
    if (m_entryPoints.pfnDwmExtendFrameIntoClientArea == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnDwmExtendFrameIntoClientArea(hWnd, pMargins);
}

HRESULT CExtDWM::DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, PVOID pvAttribute, DWORD cbAttribute)
{
    if (m_entryPoints.pfnDwmGetWindowAttribute == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnDwmGetWindowAttribute(hWnd, dwAttribute, pvAttribute, cbAttribute);
}

HRESULT CExtDWM::DwmIsCompositionEnabled(BOOL* pfEnabled)
{
    if (m_entryPoints.pfnDwmIsCompositionEnabled == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnDwmIsCompositionEnabled(pfEnabled);
}

HRESULT CExtDWM::DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, LPCVOID pvAttribute, DWORD cbAttribute)
{
    if (m_entryPoints.pfnDwmSetWindowAttribute == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnDwmSetWindowAttribute(hWnd, dwAttribute, pvAttribute, cbAttribute);
}

bool CExtDWM::IsCompositionEnabled()
{
    // The initial FALSE matters: with the entry point missing, S_FALSE is not a failure and
    // bEnabled stays unwritten, so this value becomes the answer.
    BOOL bEnabled = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&bEnabled)))
        return false;
    return bEnabled != FALSE;
}
