#include "toolkit/theme/themes/paint_manager_studio.h"

#include "toolkit/theme/theme_ids.h"

CExtPaintManagerStudio2005::CExtPaintManagerStudio2005() = default;

CExtPaintManagerStudio2005::~CExtPaintManagerStudio2005() = default;

UINT CExtPaintManagerStudio2005::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2005;
}

void CExtPaintManagerStudio2005::GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner,
                                                         COLORREF& clrBorder, COLORREF& clrFillFrom,
                                                         COLORREF& clrFillTo, COLORREF& clrText)
{
    CExtPaintManager::GetOneNoteTabItemColors(bSelected, bHover, bEnabled, clrInner, clrBorder, clrFillFrom, clrFillTo,
                                              clrText);
}

CExtPaintManagerStudio2008::CExtPaintManagerStudio2008() = default;

CExtPaintManagerStudio2008::~CExtPaintManagerStudio2008() = default;

UINT CExtPaintManagerStudio2008::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2008;
}

CExtPaintManagerStudio2010::CExtPaintManagerStudio2010() = default;

CExtPaintManagerStudio2010::~CExtPaintManagerStudio2010() = default;

UINT CExtPaintManagerStudio2010::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2010;
}
