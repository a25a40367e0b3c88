// The Office 2010 looks: CExtPaintManagerOffice2010_Impl on the Office 2007
// skin engine (never installed by itself: it has no factory) and its four
// colour schemes.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2007.h"

class CExtPaintManagerOffice2010_Impl : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2010_Impl)
public:
    ~CExtPaintManagerOffice2010_Impl() override;

    // The dock-site picture stretched over the whole client area (the base
    // body in high contrast or without a picture).
    bool PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;

protected:
    CExtPaintManagerOffice2010_Impl();
};

class CExtPaintManagerOffice2010_R1 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R1)
public:
    CExtPaintManagerOffice2010_R1();
    ~CExtPaintManagerOffice2010_R1() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2010_R2_Blue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Blue)
public:
    CExtPaintManagerOffice2010_R2_Blue();
    ~CExtPaintManagerOffice2010_R2_Blue() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2010_R2_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Silver)
public:
    CExtPaintManagerOffice2010_R2_Silver();
    ~CExtPaintManagerOffice2010_R2_Silver() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2010_R2_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Black)
public:
    CExtPaintManagerOffice2010_R2_Black();
    ~CExtPaintManagerOffice2010_R2_Black() override;

    UINT GetThemeNameResourceId() const override;
    // Strip buttons with light grey glyphs (black in popup menus).
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    // As the Obsidian theme's, with RGB(220,220,220) for enabled texts.
    COLORREF GetControlTextColor(CDC& dc, bool bEnabled, bool bIgnored, bool bHover, bool bPushed, CObject* pHelperSrc,
                                 LPARAM lParam = 0) override;
};
