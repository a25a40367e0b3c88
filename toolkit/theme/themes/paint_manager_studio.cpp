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

void CExtPaintManagerStudio2005::GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight,
                                                    COLORREF* pclrDark, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetControlColorSet(pclrText, pclrFace, pclrLight, pclrDark, pHelperSrc, lParam);
        return;
    }
    if (pclrText != nullptr)
        *pclrText = GetColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    if (pclrFace != nullptr)
        *pclrFace = GetColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam);
    if (pclrLight != nullptr)
        *pclrLight = GetColor(COLOR_BTNSHADOW, pHelperSrc, lParam);
    if (pclrDark != nullptr)
        *pclrDark = GetColor(COLOR_BTNSHADOW, pHelperSrc, lParam);
}

bool CExtPaintManagerStudio2005::GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent)
{
    bool bResult = CExtPaintManagerOffice2003::GetThemeAccentColors(pclrLight, pclrAccent);
    const int nKind = GetVisualStyleKind();
    if (IsStyleThemed() && (nKind == 1 || nKind == 2 || nKind == 4 || nKind == 5 || nKind == 6))
    {
        if (pclrLight != nullptr)
            *pclrLight = RGB(225, 225, 210);
        if (pclrAccent != nullptr)
            *pclrAccent = nKind == 2 ? RGB(147, 160, 112) : RGB(49, 106, 197);
        bResult = true;
    }
    return bResult;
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
