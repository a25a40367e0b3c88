/*
 * Picks the colours of the Office 2003 look from the kind of visual style in use, and answers
 * whether the look may follow that style at all. IsStyleThemed is the gate: GetThemeAccentColors
 * gives colours only when it returns true, and GetShadowColor builds its tint on those. The shared
 * state is the task band's colours in g_PaintManager, which must have been read before the gate
 * opens outside high contrast. The variant without themes overrides the gate with false, and the
 * functions behind it then report no colours without overrides of their own.
 */
#include "toolkit/theme/themes/paint_manager_office2003.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/theme_ids.h"

namespace {

// The visual-style kind, 0 for any kind outside 1..6.
int StyleKind(CExtPaintManager& pm)
{
    const int nKind = pm.GetVisualStyleKind();
    return nKind >= 1 && nKind <= 6 ? nKind : 0;
}

} // namespace

// Runs after the base constructor, so these values replace the ones the XP look has set. The edge
// line of tool bars starts as none.
CExtPaintManagerOffice2003::CExtPaintManagerOffice2003() : m_nClrIdToolBarEdge(-1)
{
    m_bPageCaptionAsPushButton = true;
    m_bPageItemBorder = true;
    m_bPageCaptionFlat = true;
    m_bScrollButtonsAsPushButtons = true;
    m_bShortcutItemsAsPushButtons = true;
    m_bXpLiftHoveredIcon = false;
    m_bXpSquareDockingFrame = false;
    m_bXpSwapVerticalChevronGlyphs = true;
    m_pGlyphCustomizeArrowH = &g_glyphCustomizeArrowBar;
    m_pGlyphChevronH = &g_glyphChevronSmall;
    m_pGlyphCustomizeArrowV = &g_glyphCustomizeArrowBar270;
    m_pGlyphChevronV = &g_glyphChevronSmall90;
    // The XP painters' colours come from the tool-bar gradients.
    static const int kClrIdXp[6] = {3015, 3017, 3016, 3018, 3020, 3019};
    // The table is not in ascending order: slot 1 takes 3017 and slot 2 takes 3016, so it cannot
    // be replaced by counting up from 3015.
    for (int i = 0; i < 6; ++i)
        m_nClrIdXp[i] = kClrIdXp[i];
}

CExtPaintManagerOffice2003::~CExtPaintManagerOffice2003() = default;

UINT CExtPaintManagerOffice2003::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2003;
}

void CExtPaintManagerOffice2003::GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner,
                                                         COLORREF& clrBorder, COLORREF& clrFillFrom,
                                                         COLORREF& clrFillTo, COLORREF& clrText)
{
    if (IsHighContrast())
    {
        CExtPaintManager::GetOneNoteTabItemColors(bSelected, bHover, bEnabled, clrInner, clrBorder, clrFillFrom,
                                                  clrFillTo, clrText);
        return;
    }
    // Kinds outside 1 to 6 arrive as 0 and take the branch for no recognised style.
    const int nKind = StyleKind(*this);
    // The hover colours ignore bSelected. A disabled tab under the pointer falls through to the
    // normal colours.
    if (bHover && bEnabled)
    {
        clrText = nKind == 0 ? RGB(0, 0, 128) : RGB(0, 0, 0);
        switch (nKind)
        {
        case 2:
            clrInner = clrBorder = RGB(63, 93, 56);
            break;
        case 3:
            clrInner = clrBorder = RGB(75, 75, 111);
            break;
        // Covers kind 0 as well as 1, 4, 5 and 6; only the text and the two fills tell kind 0
        // apart.
        default:
            clrInner = clrBorder = RGB(0, 0, 128);
            break;
        }
        clrFillTo = nKind != 0 ? RGB(255, 238, 194) : RGB(179, 179, 217);
        clrFillFrom = nKind != 0 ? RGB(255, 249, 237) : RGB(233, 233, 244);
        return;
    }
    clrText = GetColor(bEnabled ? COLOR_BTNTEXT : 1017);
    clrInner = GetColor(bSelected || nKind != 0 ? COLOR_WINDOW : COLOR_3DFACE);
    // Equal ends make the fill of a tab that is not hovered a flat colour.
    clrFillFrom = clrFillTo = GetColor(COLOR_3DFACE);
    switch (nKind)
    {
    // Unlike the switch for hover, kind 0 needs its own case here: it follows the system's shadow
    // colour, while the default is a fixed blue.
    case 0:
        clrBorder = GetColor(COLOR_3DSHADOW);
        break;
    case 2:
        clrBorder = RGB(96, 119, 107);
        break;
    case 3:
        clrBorder = RGB(118, 116, 146);
        break;
    default:
        clrBorder = RGB(0, 53, 154);
        break;
    }
}

void CExtPaintManagerOffice2003::GetTabItemColorSet(bool bSelected, bool bIgnored, bool bEnabled, COLORREF& clrBorder,
                                                    COLORREF& clrFill, COLORREF& clrFill2, COLORREF& clrText)
{
    // The base fills in all four colours first; only clrFill is then replaced, so the order
    // matters.
    CExtPaintManager::GetTabItemColorSet(bSelected, bIgnored, bEnabled, clrBorder, clrFill, clrFill2, clrText);
    if (!IsHighContrast() && GetVisualStyleKind() != 0)
        clrFill = GetColor(bSelected ? COLOR_WINDOW : COLOR_3DHILIGHT);
}

bool CExtPaintManagerOffice2003::IsStyleThemed()
{
    if (IsHighContrast())
        return CExtPaintManagerXP::IsStyleThemed();
    const int nKind = GetVisualStyleKind();
    return g_PaintManager.m_UxTheme.IsAppThemed() && g_PaintManager.m_bTaskBandColorsValid && nKind >= 1 && nKind <= 6;
}

// A result of -1 tells the caller that there is no tint.
COLORREF CExtPaintManagerOffice2003::GetShadowColor()
{
    if (IsHighContrast() || !IsStyleThemed())
        return COLORREF(-1);
    COLORREF clrLight = COLORREF(-1);
    if (!GetThemeAccentColors(&clrLight, nullptr))
        return COLORREF(-1);
    // The three amounts are for hue, lightness and saturation: the hue stays, the lightness goes
    // down and the saturation up.
    return AdjustColorHLS(clrLight, 0.0, -0.6, 0.5);
}

bool CExtPaintManagerOffice2003::GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent)
{
    if (!IsStyleThemed())
        return false;
    // With both outputs null the call is just a query whether the colours exist.
    if (pclrLight == nullptr && pclrAccent == nullptr)
        return true;
    COLORREF clrLight, clrAccent;
    const int nKind = GetVisualStyleKind();
    // These kinds have fixed colours and do not read the task band. Outside high contrast the else
    // branch is left with kinds 1 to 3.
    if (nKind == 4 || nKind == 5 || nKind == 6)
    {
        clrLight = RGB(131, 175, 235);
        clrAccent = RGB(255, 200, 91);
    }
    else
    {
        // The light colour has the hue and saturation of the task band's
        // fill hint and the mean lightness of its two light edges; the
        // accent is its accent hint turned a little.
        const COLORREF* const pBand = g_PaintManager.m_clrTaskBand;
        // dIgnored takes the hue and saturation of the two edges, of which only the lightness is
        // used. Edges of lightness 0.6 and 0.8 give a light colour of lightness 0.7.
        double dHue = 0.0, dSat = 0.0, dLight = 0.0, dLightA = 0.0, dLightB = 0.0, dIgnored = 0.0;
        RGBtoHLS(pBand[0], &dIgnored, &dIgnored, &dLightA);
        RGBtoHLS(pBand[1], &dIgnored, &dIgnored, &dLightB);
        RGBtoHLS(pBand[5], &dHue, &dSat, &dLight);
        clrLight = HLStoRGB(dHue, (dLightA + dLightB) / 2.0, dSat);
        clrAccent = AdjustColorHLS(pBand[6], 0.01, 0.0, 0.0);
    }
    // The outputs are written only on success; after a false result the caller's variables keep
    // their old values.
    if (pclrLight != nullptr)
        *pclrLight = clrLight;
    if (pclrAccent != nullptr)
        *pclrAccent = clrAccent;
    return true;
}

// ---------------------------------------------------------------------------

CExtPaintManagerOffice2003NoThemes::CExtPaintManagerOffice2003NoThemes() = default;

CExtPaintManagerOffice2003NoThemes::~CExtPaintManagerOffice2003NoThemes() = default;

UINT CExtPaintManagerOffice2003NoThemes::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2003_NO_THEMES;
}

bool CExtPaintManagerOffice2003NoThemes::IsStyleThemed()
{
    // As the check is virtual, this also makes the inherited GetThemeAccentColors return false and
    // GetShadowColor return -1.
    return false;
}
