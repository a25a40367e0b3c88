// The theme's ten fonts, the non-client metrics they come from, and the text
// heights measured with them.
#include "toolkit/theme/core/paint_manager_fonts.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstring>

// The system tells the layouts of this record apart by the size it is given, so the structure and
// the constant must agree; a build with another layout stops here instead of reading fields at
// shifted offsets.
static_assert(sizeof(NONCLIENTMETRICSA) == kNonClientMetricsSize, "the non-client metrics with the padded border");

namespace {

CExtUiFontSystem g_UiFontSystemOwn;
// Starts at the toolkit's own instance and returns to it when Install gets nullptr, so Get can
// dereference it without a check.
CExtUiFontSystem* g_pUiFontSystem = &g_UiFontSystemOwn;

// Passed through the LPARAM of the enumeration: the name goes in and the answer comes out.
struct FamilySearch
{
    LPCTSTR lpszFaceName;
    bool bFound;
};

// A return of 1 asks for the next family and 0 ends the enumeration, so bFound is set at the first
// match and nothing runs after it.
int CALLBACK FindFamilyProc(const LOGFONT* pLogFont, const TEXTMETRIC*, DWORD, LPARAM lParam)
{
    FamilySearch* pSearch = reinterpret_cast<FamilySearch*>(lParam);
    if (::lstrcmpi(pLogFont->lfFaceName, pSearch->lpszFaceName) != 0)
        return 1;
    pSearch->bFound = true;
    return 0;
}

// The result is a shared handle, not a new font. RecreateThemeFonts recognises it by comparing
// with these same two stock objects, so another fallback added here must be added there too.
HFONT StockGuiFont()
{
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}

// Cuts a long name to 31 characters and the terminator, the room lfFaceName has.
void CopyFaceName(LOGFONT& lf, LPCTSTR lpszFaceName)
{
    ::lstrcpyn(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
}

// False for an empty font as well as for a failed read; callers then skip the font they would have
// derived from it.
bool ReadLogFont(const CFont& font, LOGFONT& lf)
{
    std::memset(&lf, 0, sizeof lf);
    return font.GetSafeHandle() != nullptr && font.GetLogFont(&lf) != 0;
}

// Replaces the font by a new one made from lf (an empty member when that
// fails).
void RecreateFont(CFont& font, const LOGFONT& lf)
{
    // The old handle has to go first, because Attach expects an empty CFont. lf is a separate
    // description, so it may have been read from this very font.
    font.DeleteObject();
    HFONT hFont = CExtUiFontSystem::Get().CreateFont(lf);
    if (hFont != nullptr)
        font.Attach(hFont);
}

// Text height of a font on a window DC of the whole screen.
int TextHeightOf(const CFont& font)
{
    HDC hDC = ::GetWindowDC(nullptr);
    if (hDC == nullptr)
        return 0;
    // An empty member is measured with the stock font. The previous font is selected back before
    // the DC is released.
    HGDIOBJ hOld = ::SelectObject(hDC, font.GetSafeHandle() != nullptr ? font.GetSafeHandle() : StockGuiFont());
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    // tm starts zeroed, so a failed GetTextMetrics gives 0, as a missing DC does.
    return tm.tmHeight;
}

} // namespace

bool CExtUiFontSystem::GetNonClientMetrics(NONCLIENTMETRICSA& ncm)
{
    std::memset(&ncm, 0, sizeof ncm);
    // The size must be in the record before the call, since the system checks it to learn which
    // layout to fill.
    ncm.cbSize = kNonClientMetricsSize;
    return ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0) != FALSE;
}

bool CExtUiFontSystem::IsFontFamilyInstalled(LPCTSTR lpszFaceName)
{
    if (lpszFaceName == nullptr || *lpszFaceName == '\0')
        return false;
    HDC hDC = ::GetWindowDC(nullptr);
    if (hDC == nullptr)
        return false;
    // With a null family name the enumeration visits one font of each installed family. It
    // finishes before it returns, so the search record can live on the stack.
    FamilySearch search = {lpszFaceName, false};
    ::EnumFontFamilies(hDC, nullptr, FindFamilyProc, reinterpret_cast<LPARAM>(&search));
    ::ReleaseDC(nullptr, hDC);
    return search.bFound;
}

HFONT CExtUiFontSystem::CreateFont(const LOGFONT& lf)
{
    return ::CreateFontIndirect(&lf);
}

CExtUiFontSystem& CExtUiFontSystem::Get()
{
    return *g_pUiFontSystem;
}

// Only the pointer is kept, so pSystem must stay alive until another one is installed. Passing the
// returned pointer back restores the earlier state.
CExtUiFontSystem* CExtUiFontSystem::Install(CExtUiFontSystem* pSystem)
{
    CExtUiFontSystem* pPrevious = g_pUiFontSystem;
    g_pUiFontSystem = pSystem != nullptr ? pSystem : &g_UiFontSystemOwn;
    return pPrevious;
}

HFONT CreateUiFontFromMetrics(bool bTahomaWhenNoFace, bool bSmallCaption)
{
    CExtUiFontSystem& system = CExtUiFontSystem::Get();
    NONCLIENTMETRICSA ncm;
    if (!system.GetNonClientMetrics(ncm))
        return nullptr;
    const BYTE nCharSet = static_cast<BYTE>(::GetTextCharset(nullptr));
    ncm.lfMenuFont.lfCharSet = nCharSet;
    ncm.lfSmCaptionFont.lfCharSet = nCharSet;
    LPCTSTR lpszFace = g_ResourceManager->GetFontFaceName();
    // A face that is named but not installed also falls through to the Tahoma test. Only the menu
    // font takes the new face; the small-caption font keeps the one from the metrics.
    if (lpszFace != nullptr && *lpszFace != '\0' && system.IsFontFamilyInstalled(lpszFace))
        CopyFaceName(ncm.lfMenuFont, lpszFace);
    else if (bTahomaWhenNoFace && system.IsFontFamilyInstalled("Tahoma"))
        CopyFaceName(ncm.lfMenuFont, "Tahoma");
    return system.CreateFont(bSmallCaption ? ncm.lfSmCaptionFont : ncm.lfMenuFont);
}

// Returns either a new font, which the caller owns, or a shared stock handle; takeFont in
// RecreateThemeFonts tells the two apart.
HFONT CExtPaintManager::CreateNormalFont()
{
    HFONT hFont = CreateUiFontFromMetrics(m_bUseTahomaFont, false);
    return hFont != nullptr ? hFont : StockGuiFont();
}

HFONT CExtPaintManager::CreateCaptionFont()
{
    HFONT hSmallCaption = CreateUiFontFromMetrics(false, true);
    if (hSmallCaption == nullptr)
        return StockGuiFont();
    LOGFONT lf = {};
    HFONT hFont = nullptr;
    if (::GetObject(hSmallCaption, sizeof lf, &lf) != 0)
    {
        // The weight of an existing HFONT cannot be changed, so its description is read, altered
        // and made into a second font.
        lf.lfWeight = FW_NORMAL;
        hFont = CExtUiFontSystem::Get().CreateFont(lf);
    }
    // The small-caption font is released whether or not its copy was made.
    ::DeleteObject(hSmallCaption);
    return hFont != nullptr ? hFont : StockGuiFont();
}

// The normal and caption fonts come first because the others are derived from them by ReadLogFont.
// The bar caption fonts are copies of the caption pair, so the bold caption must exist before its
// copy is made.
void CExtPaintManager::RecreateThemeFonts()
{
    // The stock fallbacks are shared handles: the members keep copies.
    auto takeFont = [](CFont& font, HFONT hFont) {
        font.DeleteObject();
        if (hFont == nullptr)
            return;
        if (hFont == ::GetStockObject(DEFAULT_GUI_FONT) || hFont == ::GetStockObject(SYSTEM_FONT))
        {
            LOGFONT lf = {};
            if (::GetObject(hFont, sizeof lf, &lf) != 0)
                RecreateFont(font, lf);
            return;
        }
        font.Attach(hFont);
    };
    takeFont(m_FontNormal, CreateNormalFont());
    takeFont(m_FontCaption, CreateCaptionFont());

    LOGFONT lf;
    if (ReadLogFont(m_FontNormal, lf))
    {
        lf.lfWeight = FW_HEAVY;
        RecreateFont(m_FontBold, lf);
    }
    if (ReadLogFont(m_FontCaption, lf))
    {
        lf.lfWeight = FW_HEAVY;
        RecreateFont(m_FontCaptionBold, lf);
    }
    if (ReadLogFont(m_FontNormal, lf))
    {
        lf.lfCharSet = SYMBOL_CHARSET;
        lf.lfWeight = 0;
        // A positive height is a cell height: a menu check mark of 15 pixels gives 14. Marlett
        // holds glyphs instead of letters, which is why the symbol character set is requested with
        // it.
        lf.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
        CopyFaceName(lf, "Marlett");
        RecreateFont(m_FontMarlett, lf);
    }
    if (ReadLogFont(m_FontCaption, lf))
        RecreateFont(m_FontBarCaption, lf);
    if (ReadLogFont(m_FontCaptionBold, lf))
        RecreateFont(m_FontBarCaptionBold, lf);
}

void CExtPaintManager::RecreateRibbonFonts()
{
    // All three are emptied before the normal font is read, so an early return leaves empty
    // members and no outdated fonts.
    m_FontRibbonA.DeleteObject();
    m_FontRibbonB.DeleteObject();
    m_FontRibbonC.DeleteObject();
    LOGFONT lf;
    if (!ReadLogFont(m_FontNormal, lf))
        return;
    if (g_PaintManager.m_bOsXPPlus)
        lf.lfQuality = CLEARTYPE_QUALITY;
    if (g_PaintManager.m_bOsVistaPlus && CExtUiFontSystem::Get().IsFontFamilyInstalled("Segoe UI"))
    {
        CopyFaceName(lf, "Segoe UI");
        lf.lfWidth = 0;
        // A negative height asks for a character height in pixels, without internal leading. At 96
        // DPI the result is -11; at 120 DPI with scaling enabled it is -13. The zero width set
        // above lets the system choose one that suits the new height.
        lf.lfHeight = (IsUiScalingEnabled(1) && g_PaintManager.m_nDpiY > 96) ? -13 : -11;
    }
    RecreateFont(m_FontRibbonA, lf);
    RecreateFont(m_FontRibbonB, lf);
    RecreateFont(m_FontRibbonC, lf);
}

CSize CExtPaintManager::MeasureMenuTextHeights(bool bBold)
{
    // The CSize carries two heights, not a width and a height: cx for the requested weight and cy
    // for the normal one. Each has 2 pixels added, so a text height of 16 gives 18.
    const int nNormal = TextHeightOf(m_FontNormal) + 2;
    return CSize(bBold ? TextHeightOf(m_FontBold) + 2 : nNormal, nNormal);
}

int CExtPaintManager::GetTextLineHeight(bool bBold)
{
    const CSize size = MeasureMenuTextHeights(false);
    return bBold ? size.cx : size.cy;
}
