#include "toolkit/theme/paint_manager.h"

IMPLEMENT_DYNCREATE(CExtPaintManager, CObject)
IMPLEMENT_DYNCREATE(CExtPaintManagerXP, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_Impl, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl)

CExtPaintManager::CExtPaintManager() : m_dwThemeOptions(0x1) {}

CExtPaintManager::~CExtPaintManager() {}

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

CExtPaintManagerXP::CExtPaintManagerXP() {}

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
    m_pPaintManager = nullptr;
}

CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::CurrentPaintManager()
{
    EnsureInstalled();
    return m_pPaintManager;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::EnsureInstalled()
{
    return m_pPaintManager != nullptr || SetPaintManager(nullptr);
}

namespace {

BOOL CALLBACK NotifyThemeChanged(HWND hWnd, LPARAM lParam)
{
    ::SendMessage(hWnd, static_cast<UINT>(lParam), 0, 0);
    return TRUE;
}

} // namespace

bool CExtPaintManager::CExtPaintManagerAutoPtr::SetPaintManager(CExtPaintManager* pPaintManager)
{
    if (pPaintManager == nullptr)
        pPaintManager = new CExtPaintManagerXP;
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
    if (pRtcPaintManager == nullptr)
        return EnsureInstalled();
    if (pRtcPaintManager->m_pfnCreateObject == nullptr)
        return false;
    CObject* pObject = pRtcPaintManager->CreateObject();
    if (pObject == nullptr)
        return false;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)))
    {
        delete pObject;
        return false;
    }
    return SetPaintManager(static_cast<CExtPaintManager*>(pObject));
}
