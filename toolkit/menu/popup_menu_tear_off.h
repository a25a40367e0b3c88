// CExtPopupMenuWnd::TEAROFFNOTIFICATON: dragging a menu off its tear-off
// caption. The command receiver is asked for the window to float
// (g_nMsgTearOff, stage 0), is told of every step (stage 1) and of the end
// (stage 2). While the cursor stays near the menu the menu stays; once it
// leaves, the menu hides and the bar floats under the cursor. A button
// release or a key ends the drag.
#pragma once

#include "toolkit/base/hook_sink.h"
#include "toolkit/menu/popup_menu_wnd.h"

class CExtPopupMenuWnd::TEAROFFNOTIFICATON : public CExtHookSink
{
public:
    enum : BYTE
    {
        BAR_SHOWN = 0x01,
        HIDING = 0x02, // the hooked window hides or the menu shows again
        CANCELLED = 0x04,
        DONE = 0x08,
    };
    enum : int
    {
        STAGE_QUERY = 0,
        STAGE_DRAGGING = 1,
        STAGE_FINISHED = 2,
    };
    static constexpr int DRAG_THRESHOLD = 5;
    // How far above and below the tear-off caption the menu still stays.
    static constexpr int CAPTION_MARGIN = 15;

    TEAROFFNOTIFICATON(CExtPopupMenuWnd* pPopup, const POINT& ptStart);
    ~TEAROFFNOTIFICATON() override;

    virtual bool Run();
    virtual bool TrackLoop();
    virtual void Step();
    virtual bool IsInsideMenuArea(const POINT& ptScreen);
    virtual bool IsCurrent() const;
    virtual void OnHookMoveEvent();
    virtual void OnHookMouseMessage(UINT nMessage);
    virtual void OnHookKeyEvent();
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

    HWND m_hWndTearOff = nullptr; // answered by the receiver at stage 0
    HWND m_hWndMenu = nullptr;
    HWND m_hWndHooked = nullptr;
    CExtPopupMenuWnd* m_pPopup = nullptr;
    ITearOffBar* m_pBar = nullptr;
    CPoint m_ptStart;
    CSize m_sizeThreshold = CSize(DRAG_THRESHOLD, DRAG_THRESHOLD);
    CRect m_rcThreshold;
    CRect m_rcCustomFloatPos = CRect(0, 0, 0, 0);
    BYTE m_nBits = 0;
    int m_nStage = STAGE_QUERY;

private:
    void Finish();
};
