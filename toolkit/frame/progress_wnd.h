// CExtProgressWnd: the toolkit's progress bar. A common-control progress bar
// (it keeps the control's range, position and step) that paints itself,
// flicker-free, in the installed theme's colours: a smooth bar (PBS_SMOOTH,
// with an optional two-colour gradient) or a row of blocks, inside an
// optional 3-D border, horizontal or vertical (PBS_VERTICAL, filling from the
// bottom). In endless mode a block of a third of the bar moves along it with
// the position instead of a growing bar.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/pm_bridge.h"

class CExtProgressWnd : public CProgressCtrl, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtProgressWnd)
public:
    // Bits of the options.
    enum : BYTE
    {
        OPT_BORDER = 0x01,
        OPT_GRADIENT_VERTICAL = 0x02,
        OPT_REPAINT_AT_ONCE = 0x04,
        OPT_THEME_FIRST = 0x08,
        OPT_ENDLESS = 0x10,
    };

    CExtProgressWnd();
    ~CExtProgressWnd() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Paints the whole control into the DC within a rectangle.
    virtual void OnPaintProgress(CDC& dc, const CRect& rcClient);

    // Colours; -1 takes the theme's (bar: COLOR_HIGHLIGHT, second bar colour:
    // the bar colour, background: COLOR_BTNFACE, border: COLOR_3DDKSHADOW,
    // second border colour: the border colour).
    void SetBarColors(COLORREF clrBar, COLORREF clrBar2 = static_cast<COLORREF>(-1));
    void SetBackgroundColor(COLORREF clr);
    void SetBorderColors(COLORREF clrTopLeft, COLORREF clrBottomRight = static_cast<COLORREF>(-1));
    // Lightness changes: the first applies to the bar colour, the second,
    // when not 0, makes the gradient's second colour from the first.
    void SetColorFactors(double dFirst, double dSecond);
    void SetBorderSize(int cx, int cy);
    void SetBlockGaps(int nHorz, int nVert);

    BYTE GetOptions() const { return m_nOptions; }
    void ModifyOptions(BYTE nRemove, BYTE nAdd);
    bool IsEndless() const { return (m_nOptions & OPT_ENDLESS) != 0; }
    void SetEndless(bool bEndless);

    // The bar (or the endless block) for a client rectangle, empty when
    // nothing is filled: where OnPaintProgress puts it.
    CRect CalcBarRect(const CRect& rcClient) const;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The rectangle inside the border (the client rectangle without one).
    CRect CalcInnerRect(const CRect& rcClient) const;
    void FillBar(CDC& dc, const CRect& rc, COLORREF clrA, COLORREF clrB, bool bHorz) const;

    COLORREF m_clrBar = static_cast<COLORREF>(-1);
    COLORREF m_clrBar2 = static_cast<COLORREF>(-1);
    COLORREF m_clrBackground = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder2 = static_cast<COLORREF>(-1);
    double m_dFactor1 = -0.25;
    double m_dFactor2 = 0.25;
    int m_cxBorder = 2, m_cyBorder = 2;
    int m_nBlockGapHorz = 2, m_nBlockGapVert = 2;
    int m_nBlockRatioHorzNum = 7, m_nBlockRatioHorzDen = 10;
    int m_nBlockRatioVertNum = 7, m_nBlockRatioVertDen = 10;
    int m_nEndlessNum = 1, m_nEndlessDen = 3;
    BYTE m_nOptions = OPT_BORDER | OPT_GRADIENT_VERTICAL | OPT_REPAINT_AT_ONCE | OPT_THEME_FIRST;
};
