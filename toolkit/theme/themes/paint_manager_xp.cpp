#include "toolkit/theme/themes/paint_manager_xp.h"

#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/theme_ids.h"

CExtPaintManagerXP::CExtPaintManagerXP()
    : m_bXpLiftHoveredIcon(true), m_bXpSquareDockingFrame(true), m_bXpSwapVerticalChevronGlyphs(false),
      m_pGlyphCustomizeArrowH(nullptr), m_pGlyphChevronH(nullptr), m_pGlyphCustomizeArrowV(nullptr),
      m_pGlyphChevronV(nullptr), m_nSchemeBitsPerPixel(0)
{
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

void CExtPaintManagerXP::PaintMenuIconAreaSeparator(CDC&, MenuItemPaintData&, const RECT&, const RECT&) {}

bool CExtPaintManagerXP::PaintMenuItemSkinBackground(CDC&, MenuItemPaintData&, const RECT&)
{
    return false;
}

bool CExtPaintManagerXP::PaintMenuItemSelectionSkin(CDC&, MenuItemPaintData&, const RECT&)
{
    return false;
}

bool CExtPaintManagerXP::PaintMenuItemCheckMarkSkin(CDC&, MenuItemPaintData&, const RECT&, bool)
{
    return false;
}
