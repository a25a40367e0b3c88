// CExtDWM: the toolkit's access to the desktop window manager, loaded at run
// time. One object lives in the paint-manager holder; the frame skin and the
// ribbon call it there. Every call answers a neutral value where the library
// or its entry point is missing; tests replace the entry points in
// m_entryPoints to script composition.
#pragma once

#include "framework/framework.h"

#include <uxtheme.h>

class CExtDWM
{
public:
    struct EntryPoints
    {
        BOOL(WINAPI* pfnDwmDefWindowProc)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
        HRESULT(WINAPI* pfnDwmExtendFrameIntoClientArea)(HWND, const MARGINS*);
        HRESULT(WINAPI* pfnDwmGetWindowAttribute)(HWND, DWORD, PVOID, DWORD);
        HRESULT(WINAPI* pfnDwmIsCompositionEnabled)(BOOL*);
        HRESULT(WINAPI* pfnDwmSetWindowAttribute)(HWND, DWORD, LPCVOID, DWORD);
    };

    // Takes the library when the process has it loaded, else loads it, and
    // resolves the entry points.
    CExtDWM();
    // Frees the library when this object loaded it.
    virtual ~CExtDWM();
    CExtDWM(const CExtDWM&) = delete;
    CExtDWM& operator=(const CExtDWM&) = delete;

    // The library's calls; missing: FALSE (not handled) or S_FALSE.
    BOOL DwmDefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMargins);
    HRESULT DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, PVOID pvAttribute, DWORD cbAttribute);
    HRESULT DwmIsCompositionEnabled(BOOL* pfEnabled);
    HRESULT DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, LPCVOID pvAttribute, DWORD cbAttribute);
    // Whether the desktop is composed: false without the library, the entry
    // point, or when the call fails.
    bool IsCompositionEnabled();

    HMODULE m_hModule;
    bool m_bLoadedModule;
    EntryPoints m_entryPoints;
};
