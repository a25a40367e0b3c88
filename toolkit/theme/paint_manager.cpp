#include "toolkit/theme/paint_manager.h"

IMPLEMENT_DYNCREATE(CExtPaintManager, CObject)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_Impl, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl)

CExtPaintManager::CExtPaintManager() : m_dwThemeOptions(0x1)
{
}

CExtPaintManager::~CExtPaintManager()
{
}

COLORREF CExtPaintManager::GetColor(int nColorIndex, CObject*, LPARAM)
{
    if (nColorIndex >= 0 && nColorIndex < 1000)
        return ::GetSysColor(nColorIndex);
    return static_cast<COLORREF>(-1);
}

HFONT CExtPaintManager::GetNormalFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
{
    m_dwThemeOptions &= ~0x1u;
}

CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    m_dwThemeOptions |= 0x1u;
}

// ---------------------------------------------------------------------------

CExtPaintManagerAutoPtr g_PaintManager;

const UINT CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged =
    ::RegisterWindowMessageA("Talvex-CExtPaintManager::m_nMsgPaintManagerChanged");

CExtPaintManager::CExtPaintManagerAutoPtr::CExtPaintManagerAutoPtr()
{
    // m_pPaintManager stays as static initialisation or an earlier use left it.
}

CExtPaintManager::CExtPaintManagerAutoPtr::~CExtPaintManagerAutoPtr()
{
    delete m_pPaintManager;
    m_pPaintManager = NULL;
}

CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::GetPM()
{
    if (m_pPaintManager == NULL)
        m_pPaintManager = new CExtPaintManager;
    return m_pPaintManager;
}

namespace {

BOOL CALLBACK NotifyThemeChanged(HWND hWnd, LPARAM lParam)
{
    ::SendMessage(hWnd, static_cast<UINT>(lParam), 0, 0);
    return TRUE;
}

} // namespace

bool CExtPaintManager::CExtPaintManagerAutoPtr::InstallTheme(CExtPaintManager* pPaintManager)
{
    if (pPaintManager == NULL)
        pPaintManager = new CExtPaintManager;
    if (pPaintManager == m_pPaintManager)
        return true;
    CExtPaintManager* pOld = m_pPaintManager;
    m_pPaintManager = pPaintManager;
    delete pOld;
    ::EnumThreadWindows(::GetCurrentThreadId(), NotifyThemeChanged, m_nMsgPaintManagerChanged);
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::InstallTheme(CRuntimeClass* pRtcPaintManager)
{
    if (pRtcPaintManager == NULL || pRtcPaintManager->m_pfnCreateObject == NULL ||
        !pRtcPaintManager->IsDerivedFrom(RUNTIME_CLASS(CExtPaintManager)))
        return false;
    CObject* pObject = pRtcPaintManager->CreateObject();
    CExtPaintManager* pPaintManager = dynamic_cast<CExtPaintManager*>(pObject);
    if (pPaintManager == NULL)
    {
        delete pObject;
        return false;
    }
    return InstallTheme(pPaintManager);
}
