// The date popup: a control-hosting popup menu filled by a month calendar
// (CExtPopupInplaceDatePicker). The popup is sized by a temporary picker for
// its columns and rows, has no margins, hands the picker's selection notices
// to the owner's callback or forwards them to its command receiver, closes
// on a final choice, and keeps the wheel away from the calendar.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/popup_control_menu_wnd.h"

class CExtPopupInplaceDatePicker : public CExtDatePickerWnd
{
    DECLARE_DYNAMIC(CExtPopupInplaceDatePicker)
public:
    // The content wanted after creation: true when the callback filled it.
    typedef bool (*pCbInitContent)(CExtPopupInplaceDatePicker& wndPicker, void* pCookie);
    // A selection notice (its WPARAM): true when the callback took it.
    typedef bool (*pCbSelection)(WPARAM wParamNotification, void* pCookie);

    // "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent": WPARAM
    // the picker, LPARAM the lParam value.
    static UINT g_nMsgPopupDatePickerInitContent;

    CExtPopupInplaceDatePicker();
    ~CExtPopupInplaceDatePicker() override;

    pCbInitContent m_pCbInitContent = nullptr;
    void* m_pInitContentCookie = nullptr;
    pCbSelection m_pCbSelection = nullptr;
    void* m_pSelectionCookie = nullptr;
    LPARAM m_lParamInitCookie = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtPopupDatePickerMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupDatePickerMenuWnd)
public:
    static constexpr DWORD DEFAULT_PICKER_WINDOW_STYLE = 0x52000000;

    // Measures the control for one month.
    CExtPopupDatePickerMenuWnd();
    ~CExtPopupDatePickerMenuWnd() override;

    // Stores the parameters and measures the control again.
    virtual void SetDatePickerParameters(LPARAM lParamCookie, int nColumns = 1, int nRows = 1,
                                         DWORD dwPickerWindowStyle = DEFAULT_PICKER_WINDOW_STYLE,
                                         DWORD dwDatePickerStyle = CExtDatePickerWnd::DPS_DEFAULT);
    CExtPopupInplaceDatePicker* GetDatePicker() const;

    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    // No margins: the calendar fills the window up to the shadow.
    void AdjustItemAreaRect(RECT& rcMargins) override;
    bool HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat) override;
    bool HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat) override;

    COleDateTime* m_pResult = nullptr; // two dates: the final selection
    LPARAM m_lParamCookie = 0;
    int m_nColumns = 1;
    int m_nRows = 1;
    DWORD m_dwPickerWindowStyle = DEFAULT_PICKER_WINDOW_STYLE;
    DWORD m_dwDatePickerStyle = CExtDatePickerWnd::DPS_DEFAULT;
    CExtPopupInplaceDatePicker::pCbSelection m_pCbSelection = nullptr;
    void* m_pSelectionCookie = nullptr;
    CExtPopupInplaceDatePicker::pCbInitContent m_pCbInitContent = nullptr;
    void* m_pInitContentCookie = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The control size from a temporary picker with the parameters.
    void MeasurePicker();
    // Input for the calendar or its month list goes straight to them.
    bool IsForCalendar(const POINT& ptScreen) const;

    CExtPopupInplaceDatePicker* m_pPicker = nullptr;
};
