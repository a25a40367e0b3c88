/*
 * Gives the base theme its default look: the colours, sizes and neutral hook answers that hold
 * unless a theme class overrides them. Construction only builds the half-tone palette; fonts,
 * colours and brushes come from RefreshFontsAndSysColors, SetupThemeColors and SetupHelperBrushes,
 * in that order. System notifications funnel into OnSysColorChanged, which repeats that sequence.
 * Resolution, scaling switches and visual-style detection live in the global holder
 * g_PaintManager, so they are shared by the theme objects rather than stored in each.
 */
#include "toolkit/theme/core/paint_manager.h"

#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/theme_ids.h"

#include <vector>

// The versionable schema lets loading code accept objects stored under another schema number
// instead of MFC rejecting them.
IMPLEMENT_SERIAL(CExtPaintManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The half-tone palette: red outermost over 7 steps, green and blue over 6.
void CreateHalftonePalette(CPalette& palette)
{
    constexpr int kEntries = 7 * 6 * 6;
    static_assert(kEntries == 252, "the half-tone palette's size");
    // LOGPALETTE already contains one PALETTEENTRY, so only 251 more are added for the 252
    // entries.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY));
    LOGPALETTE* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = kEntries;
    int nEntry = 0;
    // Stepping by 255 and dividing afterwards spreads the levels over 0 to 255 without
    // accumulating rounding. Red gets 0, 42, 85, 127, 170, 212, 255; green and blue get multiples
    // of 51.
    for (int r = 0; r <= 255 * 6; r += 255)
        for (int g = 0; g <= 255 * 5; g += 255)
            for (int b = 0; b <= 255 * 5; b += 255)
            {
                PALETTEENTRY& entry = pLogPalette->palPalEntry[nEntry++];
                entry.peRed = static_cast<BYTE>(r / 6);
                entry.peGreen = static_cast<BYTE>(g / 5);
                entry.peBlue = static_cast<BYTE>(b / 5);
                entry.peFlags = 0;
            }
    // GDI copies the entries, so the buffer may die when the function returns.
    palette.CreatePalette(pLogPalette);
}

} // namespace

// COLORREF(-1) can stand for "not set" because an RGB value has a zero high byte.
CExtPaintManager::CExtPaintManager()
    : m_mapColorIds(10), m_bRibbonCaptionIntegration(true), m_dwMenuTextFlags(32), m_bUseTahomaFont(false),
      m_bBackgroundInheritance(false), m_bScrollButtonsAsPushButtons(false), m_bBarClientDockerBackground(false),
      m_bShortcutItemsAsPushButtons(false), m_clrShortcutItemText(COLORREF(-1)), m_clrForceSplitterBk(COLORREF(-1)),
      m_nStyleVariant(3), m_bScrollBarFlatHot(false), m_bPageCaptionAsPushButton(false), m_bPageItemBorder(false),
      m_bPageCaptionFlat(false)
{
    CreateHalftonePalette(m_paletteHalftone);
}

CExtPaintManager::~CExtPaintManager()
{
    // The system brushes of the table are the system's: only the table goes.
    m_colors.RemoveAll();
    m_brushes.RemoveAll();
}

// CObject's version stores nothing, so no colour, font or option of the theme reaches the archive
// here.
void CExtPaintManager::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

bool CExtPaintManager::IsUiScalingEnabled(int nAxis) const
{
    switch (nAxis)
    {
    case 0:
        return g_PaintManager.m_bUiScaleX;
    case 1:
        return g_PaintManager.m_bUiScaleY;
    case 2:
        return g_PaintManager.m_bUiScaleAvg;
    default:
        return false;
    }
}

int CExtPaintManager::UiScale(int nValue, int nAxis) const
{
    // This also turns away unknown axes, for which IsUiScalingEnabled answers false, so the
    // default case below serves axis 2.
    if (!IsUiScalingEnabled(nAxis))
        return nValue;
    switch (nAxis)
    {
    case 0:
        // MulDiv rounds to the nearest integer and 96 dpi is the unscaled size: 10 at 120 dpi is
        // 12.5 and gives 13.
        return ::MulDiv(nValue, g_PaintManager.m_nDpiX, 96);
    case 1:
        return ::MulDiv(nValue, g_PaintManager.m_nDpiY, 96);
    default:
        return ::MulDiv(nValue, g_PaintManager.m_nDpiAvg, 96);
    }
}

UINT CExtPaintManager::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2000;
}

int CExtPaintManager::GetMenuSeparatorHeight() const
{
    return 6;
}

void CExtPaintManager::GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner,
                                               COLORREF& clrBorder, COLORREF& clrFillFrom, COLORREF& clrFillTo,
                                               COLORREF& clrText)
{
    // Hover takes precedence over selection, but a disabled item never gets the hover colours.
    if (bHover && bEnabled)
    {
        clrInner = clrBorder = clrText = RGB(0, 0, 128);
        clrFillTo = RGB(179, 179, 217);
        clrFillFrom = RGB(233, 233, 244);
        return;
    }
    clrText = GetColor(bEnabled ? COLOR_BTNTEXT : 1017);
    clrInner = GetColor(bSelected ? COLOR_WINDOW : COLOR_3DFACE);
    clrBorder = GetColor(COLOR_3DSHADOW);
    clrFillFrom = clrFillTo = GetColor(COLOR_3DFACE);
}

void CExtPaintManager::GetTabItemColorSet(bool bSelected, bool, bool bEnabled, COLORREF& clrBorder, COLORREF& clrFill,
                                          COLORREF& clrFill2, COLORREF& clrText)
{
    // Disabled is tested first, so a selected but disabled tab still has the disabled text colour.
    clrText = GetColor(!bEnabled ? 1017 : (bSelected ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    clrBorder = GetColor(COLOR_3DSHADOW);
    clrFill = clrFill2 = GetColor(bSelected ? COLOR_WINDOW : COLOR_3DLIGHT);
}

bool CExtPaintManager::IsStyleThemed()
{
    return false;
}

int CExtPaintManager::GetVisualStyleKind()
{
    // A style found by the holder's detection wins over the Vista checks below.
    if (g_PaintManager.m_nVisualStyle != 0)
        return g_PaintManager.m_nVisualStyle;
    if (!g_PaintManager.m_bOsVistaPlus)
        return 0;
    // Composition is asked before visual styles: a composed desktop is normally themed too, so the
    // reverse order would answer 5 and hide 6.
    if (g_PaintManager.m_DWM.IsCompositionEnabled())
        return 6;
    if (g_PaintManager.m_UxTheme.IsAppThemed())
        return 5;
    return 0;
}

bool CExtPaintManager::IsHighContrast()
{
    // Judged by the face colour alone, read straight from the system so that theme colours cannot
    // influence the answer.
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    return clrFace == RGB(255, 255, 255) || clrFace == RGB(0, 0, 0);
}

void CExtPaintManager::SerializeSynchronizationData(CArchive&) {}

const CExtAnimationParameters* CExtPaintManager::GetAnimationParameters(int, CObject*, const CExtAnimationClient*,
                                                                        LPARAM)
{
    // The address of a shared object: the caller must not delete it.
    return &g_AnimationParametersNone;
}

void CExtPaintManager::OnPaintSessionComplete(CObject*, int) {}

void CExtPaintManager::RefreshFontsAndSysColors()
{
    // Detection comes first so that font or colour code asking GetVisualStyleKind sees the current
    // style.
    g_PaintManager.DetectXpVisualStyle();
    RecreateThemeFonts();
    ReloadSysColorTables();
    RecreateRibbonFonts();
}

void CExtPaintManager::OnSysColorChanged()
{
    // Fonts may render differently now: text runs are measured afresh.
    ExtResetTextExtentCache();
    // Runs before the rebuild, with the theme itself as painter, while the old fonts and colours
    // still exist.
    OnPaintSessionComplete(this, 0);
    RefreshFontsAndSysColors();
    // Must follow the reload, since the theme's own colours are put on top of fresh system
    // entries; the half-tone brushes come last because they are mixed from these colours.
    SetupThemeColors();
    SetupHelperBrushes();
}

void CExtPaintManager::OnSettingChanged(WPARAM, LPARAM)
{
    // Goes through the virtual handler, so a theme overriding OnSysColorChanged also covers
    // setting, display and theme changes.
    OnSysColorChanged();
}

void CExtPaintManager::OnDisplayChanged(int, int, int)
{
    OnSysColorChanged();
}

void CExtPaintManager::OnThemeChanged(WPARAM, LPARAM)
{
    OnSysColorChanged();
}

bool CExtPaintManager::IsRibbonCaptionIntegrationEnabled()
{
    return m_bRibbonCaptionIntegration;
}

// ---------------------------------------------------------------------------
// Operations whose theme bodies are still to come answer neutral values: the
// caller then paints or measures in its own way.

int CExtPaintManager::GetBarSeparatorWidth(CObject*, LPARAM)
{
    return -1;
}

int CExtPaintManager::GetBarSeparatorHeight(CObject*, LPARAM)
{
    return -1;
}

int CExtPaintManager::GetBarCaptionExtentVert(CObject*, LPARAM)
{
    return -1;
}

int CExtPaintManager::GetBarCaptionExtentHorz(CObject*, LPARAM)
{
    return -1;
}

bool CExtPaintManager::OnFloatingFrameNcCalcSize(NCCALCSIZE_PARAMS*, const CWnd*, const CObject*, LPARAM)
{
    return false;
}

void CExtPaintManager::PaintBarSeparatorArea(CDC*, const RECT&, bool, CObject*, LPARAM) {}

LRESULT CExtPaintManager::ExtensionHookA(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

CSize CExtPaintManager::GetBarButtonExtraSize(CObject*, LPARAM)
{
    return CSize(0, 0);
}

void CExtPaintManager::AdjustBarButtonSize(CObject*, SIZE&) {}

HFONT CExtPaintManager::GetToolBarFont(bool, CObject*, LPARAM)
{
    return nullptr;
}

bool CExtPaintManager::ExtensionHookB(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtPaintManager::GetButtonFont(HFONT&, CObject*, LPARAM)
{
    return false;
}

HGLOBAL CExtPaintManager::QueryTemplateFont(LPCDLGTEMPLATE, CObject*, bool, LPARAM)
{
    return nullptr;
}

COLORREF CExtPaintManager::GetShadowColor()
{
    return COLORREF(-1);
}

void CExtPaintManager::PaintCustomizeSelection(CDC& dc, const RECT& rc)
{
    if (dc.GetSafeHdc() == nullptr || !dc.RectVisible(&rc))
        return;
    const COLORREF clr = GetColor(COLOR_BTNTEXT, nullptr, 0);
    CRect rcFrame(rc);
    // The same colour for both edge pairs makes a flat frame. With the inset one below, the
    // outline is two pixels thick, inside rc: for 20 x 10 the inner frame is 18 x 8.
    dc.Draw3dRect(&rcFrame, clr, clr);
    rcFrame.DeflateRect(1, 1);
    dc.Draw3dRect(&rcFrame, clr, clr);
}

int CExtPaintManager::GetMenuExpandButtonHeight()
{
    // A fixed pixel count; UiScale is not applied here, nor in the two metrics that follow.
    return 16;
}

int CExtPaintManager::GetMenuTearOffCaptionHeight()
{
    return 8;
}

int CExtPaintManager::GetMenuPopupArrowWidth()
{
    return 16;
}

void CExtPaintManager::PaintDockMarkerHoverOutline(CDC&, int, int, int, int, int, bool, CWnd*, LPARAM) {}

CExtPaintManager::SCROLLBARSKINDATA* CExtPaintManager::GetScrollBarSkinData(bool, CObject*, LPARAM, bool)
{
    return nullptr;
}
