// CExtGroupBox: the toolkit's group box, painted wholly by the toolkit over
// the themed dialog background: a themed, etched, rounded or single-line
// frame with the caption set into its top edge, or a frame with a filled
// caption band. It subclasses a dialog's BS_GROUPBOX button by data exchange
// (DDX_Control) or is created like the framework's CButton. The sibling
// controls placed over it, above or below it in the Z order, are clipped out
// of its painting (a sibling enclosing it whole is its background).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/theme_services.h"

class CExtGroupBox : public CButton, public CExtPmBridge, public CExtGroupBoxThemeServices
{
    DECLARE_DYNAMIC(CExtGroupBox)
public:
    enum eTextAlign : int
    {
        TEXT_ALIGN_FROM_STYLE = 0, // BS_RIGHT right, BS_CENTER centre, otherwise left
        TEXT_ALIGN_LEFT = 1,
        TEXT_ALIGN_RIGHT = 2,
        TEXT_ALIGN_CENTER = 3,
    };
    enum eFrameStyle : int
    {
        STYLE_THEMED = 0,
        STYLE_ETCHED = 1,
        STYLE_ROUNDED = 2,
        STYLE_FLAT = 3,
        STYLE_CAPTION = 4, // a frame with a filled caption band
    };

    CExtGroupBox();
    ~CExtGroupBox() override;

    // The setters repaint the window when it exists.
    void SetTextAlign(int nTextAlign);
    int GetTextAlign() const { return m_nTextAlign; }
    // The frame style (eFrameStyle).
    void SetGroupBoxStyle(int nStyle);
    int GetGroupBoxStyle() const { return m_nStyle; }
    void SetCaptionHeaderHeight(int nHeight);
    int GetCaptionHeaderHeight() const { return m_nCaptionHeaderHeight; }
    // COLORREF(-1): the theme's.
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    void SetTextColor(COLORREF clr, bool bEnabled = true);
    void SetFrameColor(COLORREF clr, bool bEnabled = true);

    HWND GetBridgedHwnd() override { return m_hWnd; }

    virtual void DoPaint(CDC* pDC, CRect& rcClient);
    virtual HFONT GetCaptionFont();
    virtual void PaintCaption(CDC& dc, CRect& rcText, const CString& sText, UINT nDrawTextFlags, bool bEnabled);
    virtual void PaintFrame(CDC& dc, CRect& rcFrame, bool bEnabled);
    // The caption colour of the state, COLORREF(-1) for the theme's.
    COLORREF GetTextColor(bool bEnabled) override;
    virtual COLORREF GetFrameColor(bool bEnabled);

    // The caption's rectangle in client coordinates as DoPaint places it
    // (empty without a caption); pnFrameTop receives the top of the frame.
    CRect CalcCaptionRect(CDC& dc, const CRect& rcClient, const CString& sText, int* pnFrameTop = nullptr);

protected:
    int m_nTextAlign;
    int m_nStyle;
    int m_nCaptionHeaderHeight;
    COLORREF m_clrBackground;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrFrameNormal;
    COLORREF m_clrFrameDisabled;

    // The caption alignment resolved: 1 left, 2 right, 3 centre.
    int GetEffectiveTextAlign() const;
    void Repaint();

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
