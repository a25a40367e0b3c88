// CExtPopupControlMenuWnd: a popup menu whose body is one child control
// instead of items. It is tracked like any popup menu (the chain of open
// menus, shadow, border, tear-off caption, user resizing), and the mouse,
// wheel and key input that the menu tracking intercepts is handed to the
// control as an InputRetranslateData record with
// g_nMsgControlInputRetranslate (the control answers non-zero when it
// handled it). The base creates no control; the list, undo/redo and date
// popups (popup_list_box_menu_wnd.h, popup_undo_redo_menu_wnd.h,
// popup_date_picker_menu_wnd.h) and the ribbon's popups create theirs in
// OnCreateChildControl.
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
    // Option bits.
    enum : BYTE
    {
        OPT_OWN_ESCAPE = 0x01, // Escape is handled by the popup itself
    };
    // The identifier of every hosted control.
    static constexpr UINT CHILD_CONTROL_ID = 0x7FFE;

    // "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate".
    static UINT g_nMsgControlInputRetranslate;
    // The control popups answer the shadow queries as popup menus do while
    // this is on (it is).
    static bool g_bControlMenuWithShadows;

    CExtPopupControlMenuWnd();
    ~CExtPopupControlMenuWnd() override;

    // ---- added operations, in the order of the class ----------------------

    // Turns the minimum and maximum control sizes into the menu's limits of
    // user resizing (after the owner set them).
    virtual void ApplyChildControlSizeLimits();
    // The control's rectangle in the popup's client coordinates.
    virtual void CalcChildControlRect(RECT& rc);
    // Creates the control as a child of the popup; nullptr here.
    virtual HWND OnCreateChildControl(const RECT& rcChildControl);
    // The size the control has (its window's), 0 x 0 without one.
    virtual CSize OnQueryChildControlSize() const;

    // ---- overrides of the popup menu ------------------------------------------

    bool UsesPaintedShadow() override;
    bool UsesLayeredShadow() override;
    bool CreatePopupWindow(HWND hWndParent) override;
    void RecalcLayout() override;
    using CExtPopupMenuWnd::CalcWindowSize;
    void CalcWindowSize(SIZE& size) override;
    CSize CalcWindowSize() override;
    void OnResized(int dx, int dy) override;
    bool CanOpenAsSubMenu() override;
    bool HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat) override;
    bool HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat) override;

    // ---- data -------------------------------------------------------------

    // A popup opened from an item of a parent menu closes and the parent
    // takes the keyboard again with that item selected; false (nothing done)
    // for a popup without a parent menu.
    bool ReturnToParentItem();

    HWND GetChildControlHwnd() const { return m_hWndChildControl; }
    CRect GetChildControlRect() const { return m_rcChildControl; }
    // The control size the popup is made for, and the limits of user
    // resizing of the control (negative: none).
    int m_nControlWidth = 150;
    int m_nControlHeight = 100;
    int m_nMinControlWidth = -1;
    int m_nMinControlHeight = -1;
    int m_nMaxControlWidth = -1;
    int m_nMaxControlHeight = -1;
    BYTE m_nControlOptions = OPT_OWN_ESCAPE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A key the popup handles before the control (after the owner and the
    // resizing had their turn): F4 of the list popup. True when taken.
    virtual bool HandleKeyBeforeControl(UINT nVirtKey, bool& bNoEat);
    // Hands input to the control; its answer, false without one.
    bool RetranslateToControl(InputRetranslateData& data);
    // The window is the control or one of its children.
    bool IsControlOrInside(HWND hWnd) const;
    // Closes this popup: a top popup ends the tracking, a sub-menu returns
    // to the item of its parent that opened it.
    void ReturnToParentOrClose();
    // The wheel's WPARAM as the platform builds it from the hook data.
    static WPARAM WheelWParamFromHook(const MOUSEHOOKSTRUCT* pData);
    static bool IsScrollBarWindow(HWND hWnd);

    CRect m_rcChildControl;
    HWND m_hWndChildControl = nullptr;
};
