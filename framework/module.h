// Module state: the instance and resource handles of the program and the
// resource-handle chain that string and resource loading go through.
#pragma once

#include "framework/platform.h"

class CWinApp;

struct AFX_MODULE_STATE
{
    CWinApp* m_pCurrentWinApp;          // set by the application object
    HINSTANCE m_hCurrentInstanceHandle; // the program (GetModuleHandle(nullptr) by default)
    HINSTANCE m_hCurrentResourceHandle; // where resources are looked for first
    LPCTSTR m_lpszCurrentAppName;       // the application's name, or nullptr
};

// The process's module state (one module: the program itself).
AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState();

HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// The module holding resource lpszName of type lpszType: the resource handle
// first, then the instance handle; the resource handle when neither has it.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
// The same for the string table block that holds string nID.
HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID);
// Loads string nID into lpszBuf (nMaxBuf characters with the terminator);
// the length, or 0 with lpszBuf empty when there is no such string.
int AFXAPI AfxLoadString(UINT nID, LPTSTR lpszBuf, UINT nMaxBuf = 256);

#define afxCurrentWinApp AfxGetModuleState()->m_pCurrentWinApp
#define afxCurrentInstanceHandle AfxGetModuleState()->m_hCurrentInstanceHandle
#define afxCurrentResourceHandle AfxGetModuleState()->m_hCurrentResourceHandle
#define afxCurrentAppName AfxGetModuleState()->m_lpszCurrentAppName
