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

    // Bar captions by m_nStyleVariant (1 the base look, 2 and 3 the
    // Studio gradient; any other value counts as 3), floating frames of
    // resizable bars with a 3-D ring; grippers the Office 2003 line's.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    // The Studio control colours: a white face, shadow-coloured edges.
    void GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight, COLORREF* pclrDark,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The Office 2003 answer, then fixed Studio colours for the visual-style
    // kinds 1, 2, 4, 5 and 6.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override;
    // 1 (0 in high contrast).
    int GetDockMarkerStyle() override;
    int GetAutoHideAreaBorderStyle() override;

    // m_nStyleVariant when it is 1 or 2, else 3.
    int GetEffectiveStyleVariant() const;
};

class CExtPaintManagerStudio2008 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2008)
public:
    CExtPaintManagerStudio2008();
    ~CExtPaintManagerStudio2008() override;

    UINT GetThemeNameResourceId() const override;
    // 4 from Windows 2000 on, at 24 bits per pixel or more and outside high
    // contrast; otherwise the Studio 2005 answer.
    int GetDockMarkerStyle() override;
};

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    CExtPaintManagerStudio2010();
    ~CExtPaintManagerStudio2010() override;

    UINT GetThemeNameResourceId() const override;
    // The Office 2003 line's tests without the class tests: a floating menu
    // or panel bar may look themed too.
    bool IsThemedFloatingToolBar(CObject* pBar) override;
};
