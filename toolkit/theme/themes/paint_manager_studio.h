// The Studio looks: CExtPaintManagerStudio2005 on the Office 2003 line, and
// CExtPaintManagerStudio2008 and CExtPaintManagerStudio2010 on it.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2003.h"

class CExtPaintManagerStudio2005 : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerStudio2005)
public:
    CExtPaintManagerStudio2005();
    ~CExtPaintManagerStudio2005() override;

    UINT GetThemeNameResourceId() const override;
    // The base class's colours (not the Office 2003 line's).
    void GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner, COLORREF& clrBorder,
                                 COLORREF& clrFillFrom, COLORREF& clrFillTo, COLORREF& clrText) override;
    // -1 in high contrast; by visual-style kind: 2 RGB(164,164,144), any
    // other RGB(0,0,128), none the Office 2003 rule.
    COLORREF GetDisabledIconTintColor() override;
    // 0 in high contrast; -0.7 with a visual style, else -0.5.
    double GetDisabledIconAlphaDelta() override;
};

class CExtPaintManagerStudio2008 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2008)
public:
    CExtPaintManagerStudio2008();
    ~CExtPaintManagerStudio2008() override;

    UINT GetThemeNameResourceId() const override;
    // From Windows 2000 on, at 24 bits per pixel and outside high contrast:
    // pictures kept as they are, markers at alpha 144 until hovered.
    bool IsDockMarkerBitmapAdjusted(int nMarkerKind) override;
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;
};

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    CExtPaintManagerStudio2010();
    ~CExtPaintManagerStudio2010() override;

    UINT GetThemeNameResourceId() const override;
    // Markers at alpha 144 until hovered (as Studio 2008).
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;
    // The Office 2003 line's tests without the class tests: a floating menu
    // or panel bar may look themed too.
    bool IsThemedFloatingToolBar(CObject* pBar) override;
};
