// CExtSpinWnd: the toolkit's up-down control. Position, range, buddy updates,
// acceleration and auto-repeat stay the common control's; the toolkit paints
// it through the installed theme, cross-fades its buttons between their
// normal, hover and pressed looks, and, next to an edit buddy, draws it
// inside the edit's border (the spin's non-client margins lie under the
// edit's border, which the edit paints).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"

class CExtSpinWnd : public CSpinButtonCtrl, public CExtAnimationSingleton
{
    DECLARE_DYNCREATE(CExtSpinWnd)
public:
    enum eStateBits : BYTE
    {
        STATE_CANCEL_MODE = 0x01,   // WM_CANCELMODE is being processed
        STATE_HOVER_FIRST = 0x02,   // over the up (or left) button
        STATE_HOVER_SECOND = 0x04,  // over the down (or right) button
        STATE_PRESSED_FIRST = 0x08, // the up (or left) button is pressed
        STATE_PRESSED_SECOND = 0x10,
        STATE_LOOK_MASK = 0x1E,
    };
    enum eFrameStateBits : BYTE
    {
        FRAME_CALCULATED = 0x01, // the non-client size is up to date
    };

    CExtSpinWnd();
    ~CExtSpinWnd() override;

    BYTE GetSpinState() const { return m_nSpinState; }
    // COLORREF(-1): the theme's colours.
    void SetSpinBkColor(COLORREF clr);

    virtual void PaintSpin(CDC& dc, const CRect& rcClient);
    virtual void PaintSpinBackground(CDC& dc, const CRect& rcClient);
    virtual COLORREF GetSpinBkColor() const;
    // False when ignored.
    virtual bool OnSpinMouseMove(CPoint point);
    // Press tracking of mouse button 1 (the left one); false for others.
    virtual bool OnSpinMouseClick(CPoint point, bool bDown, int nButton);

    // The edit next to the control when it has one (UDS_ALIGNRIGHT or
    // UDS_ALIGNLEFT, and an "EDIT" window before it with UDS_AUTOBUDDY or
    // as its buddy), else nullptr.
    HWND GetEditBuddy() const;
    // Enabled, and with UDS_AUTOBUDDY its buddy enabled too.
    bool LooksEnabled() const;
    // The two buttons' rectangles: halves of rc, side by side with UDS_HORZ.
    static void CalcButtonRects(DWORD dwStyle, const CRect& rc, CRect& rcFirst, CRect& rcSecond);

    // Animation site and client.
    HWND GetAnimationHostWindow() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    bool CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;

protected:
    BYTE m_nSpinState;
    COLORREF m_clrBackground;
    BYTE m_nFrameState;

    void ReapplyFrame();
    void ResetAnimation();
    // Cross-fades from the current look to the one with the new state bits.
    void ChangeLook(BYTE nNewLookBits, int nAnimationKind, bool bCaptureStart);

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
