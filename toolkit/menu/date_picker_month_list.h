// CExtDatePickerHeaderPopupWnd: the drop-down list of months that a month
// calendar opens over the caption of a month block while the left button is
// pressed there. It lists seven consecutive months centred on the block's
// month, follows the mouse, scrolls by itself (timers 2 and 3, faster the
// farther the cursor is) while the mouse is held above or below it, and
// never takes the focus or the activation: the picker drives it from a
// nested message loop (CExtDatePickerWnd::TrackMonthList) with the mouse
// captured to the list. Colours, fonts and texts are the picker's.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/shadow_ctrl.h"
#include "toolkit/menu/wnd_shadow.h"

class CExtDatePickerWnd;

class CExtDatePickerHeaderPopupWnd : public CWnd
{
    DECLARE_DYNAMIC(CExtDatePickerHeaderPopupWnd)
public:
    enum : BYTE
    {
        OPT_SCROLLING_UP = 0x01,
        OPT_SCROLLING_DOWN = 0x02,
        OPT_SHADOW = 0x04,
    };
    enum : UINT_PTR
    {
        ID_TIMER_SCROLL_UP = 2,
        ID_TIMER_SCROLL_DOWN = 3,
    };
    static constexpr int SHADOW_SIZE = 3;

    CExtDatePickerHeaderPopupWnd(CExtDatePickerWnd* pPicker, bool bShadow);
    ~CExtDatePickerHeaderPopupWnd() override;

    // Item and window size from the owner's month names.
    void CalcSize();
    // The window size, less the shadow allowance with bWithoutShadow.
    void GetWindowSize(SIZE& size, bool bWithoutShadow) const;
    // A month of 1..12 and a year of 100..9999; an out-of-range value
    // leaves its field unchanged.
    void SetCenterMonth(int nMonth, int nYear);
    // The row under a client point, -1 when none.
    int ItemFromPoint(const POINT& ptClient) const;
    // Follows the cursor: the hot row and the scroll timers.
    void TrackMouse();
    bool GetHotMonth(int& nMonth, int& nYear) const;
    // The month of a row (counted from the first), stepped from the centre.
    void GetItemMonth(int nItem, int& nMonth, int& nYear) const;
    int GetItemCount() const { return m_nItemCount; }
    CSize GetItemSize() const { return CSize(m_nItemWidth, m_nItemHeight); }
    void GetCenterMonth(int& nMonth, int& nYear) const
    {
        nMonth = m_nCenterMonth;
        nYear = m_nCenterYear;
    }
    // The period (ms) of the running scroll timer of a direction, 0 when it
    // does not run.
    int GetScrollPeriod(bool bDown) const;
    // The period for a distance (pixels) from the list.
    static int ScrollPeriodForDistance(int nDistance);
    // The shadow the list paints itself: with a shadow wanted and no
    // shadow window available.
    int GetShadowAllowance() const;

    // Creates the window centred over the caption band (screen coordinates).
    bool CreateOverCaption(const RECT& rcCaptionScreen);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PaintClient(CDC& dc);
    void PaintFrame();
    void RunScroll(bool bDown, int nPeriod);
    void StopScroll(bool bDown);

    int m_nWindowWidth = 0, m_nWindowHeight = 0;
    int m_nItemWidth = 0, m_nItemHeight = 0;
    int m_nCenterMonth = 0, m_nCenterYear = 0;
    int m_nHotMonth = 0, m_nHotYear = 0;
    int m_nItemCount = 7;
    CExtDatePickerWnd* m_pPicker;
    CExtWndShadow m_wndShadow;
    CExtShadowCtrl m_ctrlShadow;
    BYTE m_nOptions = 0;
    int m_nPeriodUp = 0, m_nPeriodDown = 0;
};
