/*
 * Replaces the entry points of the shared paint manager's theme wrapper with functions that draw
 * nothing and log what was asked. An open call stores its class list, and each background drawn
 * afterwards is logged under the name stored last. The log, the class name and the region are
 * file-wide state, so two scripts must not be alive at the same time. The destructor puts the
 * earlier entry points and version back.
 */
#include "scripted_visual_style.h"

#include "toolkit/theme/core/paint_manager_holder.h"

namespace scripted_visual_style {
namespace {

std::vector<DrawnPart> g_drawn;
std::string g_strOpenClass;
bool g_bRegion = false;
RECT g_rcRegion = {};
int g_themeToken;

HTHEME WINAPI Open(HWND, LPCWSTR pszClassList)
{
    g_strOpenClass.clear();
    // Narrows by a plain cast, which keeps ASCII class names intact.
    for (; pszClassList != nullptr && *pszClassList != L'\0'; ++pszClassList)
        g_strOpenClass += static_cast<char>(*pszClassList);
    return reinterpret_cast<HTHEME>(&g_themeToken);
}

HRESULT WINAPI Close(HTHEME)
{
    return S_OK;
}

HRESULT WINAPI DrawBackground(HTHEME, HDC, int nPart, int nState, const RECT* pRect, const RECT*)
{
    g_drawn.push_back(DrawnPart{g_strOpenClass, nPart, nState, *pRect});
    return S_OK;
}

HRESULT WINAPI PartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* pSize)
{
    pSize->cx = 17;
    pSize->cy = 20;
    return S_OK;
}

// Each success creates a new region, which the caller then owns.
HRESULT WINAPI BackgroundRegion(HTHEME, HDC, int, int, const RECT*, HRGN* phRegion)
{
    if (!g_bRegion)
        return E_FAIL;
    *phRegion = ::CreateRectRgnIndirect(&g_rcRegion);
    return S_OK;
}

BOOL WINAPI On()
{
    return TRUE;
}

DWORD WINAPI AppProperties()
{
    return STAP_ALLOW_CONTROLS | STAP_ALLOW_NONCLIENT;
}

} // namespace

Script::Script()
    : m_saved(g_PaintManager.m_UxTheme.m_entryPoints),
      m_dwSavedComCtlVersion(g_PaintManager.m_UxTheme.m_dwComCtlVersion)
{
    CExtUxTheme::EntryPoints& ep = g_PaintManager.m_UxTheme.m_entryPoints;
    // Clears the table first, so no system function stays reachable beside the scripted ones.
    ep = CExtUxTheme::EntryPoints();
    ep.pfnOpenThemeData = Open;
    ep.pfnCloseThemeData = Close;
    ep.pfnDrawThemeBackground = DrawBackground;
    ep.pfnGetThemePartSize = PartSize;
    ep.pfnGetThemeBackgroundRegion = BackgroundRegion;
    ep.pfnIsThemeActive = On;
    ep.pfnIsAppThemed = On;
    ep.pfnGetThemeAppProperties = AppProperties;
    g_PaintManager.m_UxTheme.m_dwComCtlVersion = 6 << 16;
    Reset();
}

Script::~Script()
{
    // The cached handle is a scripted one, so it has to be closed while Close is still installed.
    g_PaintManager.m_UxTheme.CloseCachedTheme();
    g_PaintManager.m_UxTheme.m_entryPoints = m_saved;
    g_PaintManager.m_UxTheme.m_dwComCtlVersion = m_dwSavedComCtlVersion;
    g_bRegion = false;
}

const std::vector<DrawnPart>& Script::Drawn() const
{
    return g_drawn;
}

// Leaves the scripted background region in force.
void Script::Reset()
{
    g_drawn.clear();
    g_PaintManager.m_UxTheme.CloseCachedTheme();
}

std::vector<DrawnPart> Script::DrawnOf(const char* pszClass) const
{
    std::vector<DrawnPart> parts;
    for (const DrawnPart& part : g_drawn)
        if (part.strClass == pszClass)
            parts.push_back(part);
    return parts;
}

void Script::SetBackgroundRegion(const RECT* pRect)
{
    g_bRegion = pRect != nullptr;
    if (pRect != nullptr)
        g_rcRegion = *pRect;
}

} // namespace scripted_visual_style
