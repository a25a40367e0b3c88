/*
 * Sets up the XP theme's starting state and answers its simplest questions: name, separator
 * height, themed or not, and background colours. Menus and windows share colour id 2001, so a
 * change to that colour shows in both.
 */
#include "toolkit/theme/themes/paint_manager_xp.h"

#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/theme_ids.h"

CExtPaintManagerXP::CExtPaintManagerXP()
    : m_bXpLiftHoveredIcon(true), m_bXpSquareDockingFrame(true), m_bXpSwapVerticalChevronGlyphs(false),
      m_pGlyphCustomizeArrowH(&g_glyphCustomizeArrow), m_pGlyphChevronH(&g_glyphChevron),
      m_pGlyphCustomizeArrowV(&g_glyphCustomizeArrow90), m_pGlyphChevronV(&g_glyphChevron90), m_nSchemeBitsPerPixel(0)
{
    // -1 means that no colour id is set, so the painters use flat XP fills until a derived theme
    // stores ids here.
    for (int& nId : m_nClrIdXp)
        nId = -1;
    for (int& nId : m_nClrIdXpItem)
        nId = -1;
    m_bPageCaptionFlat = true;
}

CExtPaintManagerXP::~CExtPaintManagerXP() = default;

UINT CExtPaintManagerXP::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE_XP;
}

int CExtPaintManagerXP::GetMenuSeparatorHeight() const
{
    return 1;
}

bool CExtPaintManagerXP::IsStyleThemed()
{
    return g_PaintManager.m_UxTheme.IsAppThemed() && GetVisualStyleKind() != 0;
}

COLORREF CExtPaintManagerXP::GetMenuBackgroundColor(CObject* pHelperSrc, LPARAM lParam)
{
    return GetColor(2001, pHelperSrc, lParam);
}

COLORREF CExtPaintManagerXP::GetWindowBkColor(CObject* pHelperSrc, LPARAM lParam)
{
    return GetColor(2001, pHelperSrc, lParam);
}
