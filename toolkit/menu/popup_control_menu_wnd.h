// CExtPopupControlMenuWnd: a popup menu whose body is one child control
// instead of items. The mouse, wheel and key input that the menu tracking
// intercepts is handed to the control as an InputRetranslateData record with
// g_nMsgControlInputRetranslate (the control answers non-zero when it
// handled it). Here only the record and the message, which the month
// calendar answers; the popup itself comes with the control-hosting popups.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_menu_wnd.h"

class CExtPopupControlMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupControlMenuWnd)
public:
    // Kinds of input handed to the control.
    enum : UINT
    {
        INPUT_MOUSE_MOVE = 0,
        INPUT_MOUSE_CLICK = 1,
        INPUT_MOUSE_WHEEL = 2,
        INPUT_KEY = 3,
    };
    // The record whose address is the WPARAM of
    // g_nMsgControlInputRetranslate.
    struct InputRetranslateData
    {
        UINT m_nKind = INPUT_MOUSE_MOVE;
        UINT m_nMessageOrKeyFlags = 0; // the mouse message; the key flags
        int m_x = 0;                   // control client coordinates (move, click)
        int m_y = 0;
        bool* m_pbNoEat = nullptr;                     // the tracking hook's answer, which the control may set
        UINT m_nKey = 0;                               // the virtual key
        UINT m_nRepeatCount = 0;                       // of the key
        WPARAM m_wParamWheel = 0;                      // the wheel message's WPARAM
        const MOUSEHOOKSTRUCT* m_pWheelData = nullptr; // its hook data (a MOUSEHOOKSTRUCTEX)
        CExtPopupControlMenuWnd* m_pPopup = nullptr;
    };

    // "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate".
    static const UINT g_nMsgControlInputRetranslate;

    CExtPopupControlMenuWnd();
    ~CExtPopupControlMenuWnd() override;
};
