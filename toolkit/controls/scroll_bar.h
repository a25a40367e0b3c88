// CExtScrollBar: the toolkit's scroll-bar control. A platform scroll bar
// (it keeps the control's range, page and position) that paints itself,
// flicker-free, through the installed theme and tracks the mouse itself:
// the arrows and page areas send their line and page steps to the parent,
// the thumb is dragged with thumb-track notifications (or, for a bar that
// stands in for a standard control's own scroll bar, thumb-position
// notifications, which such controls act on). CExtScrollBarDynamic deletes
// itself after its window is gone (dialog controls subclassed at run time).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/theme_services.h"

class CExtScrollBar : public CScrollBar, public CExtPmBridge, public CExtScrollBarThemeServices
{
    DECLARE_DYNCREATE(CExtScrollBar)
public:
    // Part codes.
    enum : int
    {
        PART_NONE = -1,
        PART_ARROW_FIRST = 1,
        PART_ARROW_SECOND = 2,
        PART_THUMB = 3,
        PART_PAGE_BEFORE = 4,
        PART_PAGE_AFTER = 5,
    };
    // The auto-repeat timer of a held arrow or page area, its first delay and
    // its period.
    enum : UINT
    {
        TIMER_ID_REPEAT = 1,
        REPEAT_DELAY_MS = 300,
        REPEAT_PERIOD_MS = 50,
    };

    CExtScrollBar();
    ~CExtScrollBar() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }

    virtual int GetLineStep() const { return m_nLineStep; }
    // 0 horizontal at the top, 1 horizontal at the bottom, 2 vertical at the
    // left, 3 vertical at the right; from the SBS_ style bits unless set.
    virtual int GetBarType() const;
    // Paints the whole bar into the DC through the theme.
    virtual bool PaintBar(CDC& dc);
    // The tracking position (bTrack, while the thumb is dragged) or the
    // current position.
    virtual int GetScrollPosition(bool bTrack) const;
    // Sets the position (bTrack: only the tracking position) and, with
    // bNotify, tells the parent as a thumb-track or thumb-position scroll
    // message when the thumb is being dragged or the bar stands in for a
    // standard control's own bar.
    virtual void SetScrollPosition(int nPos, bool bTrack, bool bRedraw, bool bNotify);
    // The sizes from the system metrics.
    virtual void MeasureParts();
    // The part under a client point (PART_NONE when none).
    int HitTestPart(POINT ptClient);

    // CExtScrollBarThemeServices.
    int GetScrollBarPlacementCode() override { return GetBarType(); }
    int GetScrollBarButtonLength(bool bHorz) override { return bHorz ? m_nHorzButtonWidth : m_nVertButtonHeight; }
    int GetScrollBarMinThumbLength(bool bHorz) override { return bHorz ? m_nMinThumbWidth : m_nMinThumbHeight; }
    bool IsZoomSlider() override { return false; }
    CExtPaintManager* GetScrollBarPaintManager() override { return GetPaintManager(); }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    int m_nLineStep = 1;
    int m_nBarType = 4;
    // The bar stands in for a standard control's own (non-client) scroll bar.
    bool m_bNcHostBar = false;
    // Thumb drags send SB_THUMBTRACK; cleared: every move is a thumb position.
    bool m_bSendStepNotifications = true;
    // The answer to WM_MOUSEACTIVATE.
    int m_nMouseActivate = MA_ACTIVATE;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsStateChangeMessage(UINT message) const;
    // Sends the parent a scroll message with this bar as its source.
    void NotifyParent(UINT nCode, int nPos);
    // The step of a held part; false when there is none to make.
    bool StepPressedPart();
    void OnButtonDown(POINT pt);
    void OnMouseMoveTracking(POINT pt);
    void EndTracking(bool bCancelled);

    int m_nHorzBarHeight = 0;
    int m_nVertBarWidth = 0;
    int m_nHorzButtonWidth = 0;
    int m_nVertButtonHeight = 0;
    int m_nMinThumbWidth = 9;
    int m_nMinThumbHeight = 9;
    bool m_bTracking = false;
    // The pressed part is not under the cursor.
    bool m_bPressedOff = false;
    int m_nCurrentPart = PART_NONE;
    int m_nTrackedPos = -1;
    // While the thumb is dragged: the cursor's distance from the thumb's
    // start along the bar.
    int m_nThumbGrabOffset = 0;
};

class CExtScrollBarDynamic : public CExtScrollBar
{
    DECLARE_DYNCREATE(CExtScrollBarDynamic)
public:
    CExtScrollBarDynamic() = default;

protected:
    void PostNcDestroy() override;
};
