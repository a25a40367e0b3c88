// CExtBarSliderButton: a small scroll-bar-like slider on a tool bar: an
// optional icon and text label followed by a channel with a thumb and,
// optionally, a line button at each end. Dragging the thumb, pressing a line
// button or pressing the channel beside the thumb (a page step) moves the
// position; a held line button or channel repeats its step every 50 ms. The
// slider keeps its own range and position; the setters store a value and lay
// the parts out again without redrawing.
//
// Every position change the user makes is reported at once: the button
// sends CExtBarSliderButton::g_nMsgPositionChanged (registered under
// ext_msg_name::kBarSliderButtonPositionChanged) to its command target with
// WPARAM = the button's effective command id and LPARAM = the new position.
// Reading the position in a command-UI handler works as well.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/bar_button.h"

class CExtBarSliderButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarSliderButton)
public:
    // The parts, indexes of the part rectangles.
    enum : int
    {
        PART_NONE = -1,
        PART_LABEL = 0,
        PART_CONTROL = 1,
        PART_CHANNEL = 2,
        PART_PAGE_BEFORE = 3,
        PART_PAGE_AFTER = 4,
        PART_LINE_BEFORE = 5,
        PART_LINE_AFTER = 6,
        PART_THUMB = 7,
        PART_COUNT = 8,
    };
    // The timer of a held line button or page area (on the bar window).
    static constexpr UINT_PTR kStepTimerId = 401;
    static constexpr UINT kStepTimerPeriod = 50;
    // The position-change notification (see the top of this header).
    static const UINT g_nMsgPositionChanged;

    // Dynamic creation: range, position, page and line-button extents 0,
    // control extents 50 and 50.
    CExtBarSliderButton();
    CExtBarSliderButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle, UINT nScrollTotalRange, UINT nScrollPos,
                        UINT nScrollPageSize, int nScrollButtonExtentH, int nScrollButtonExtentV,
                        int nScrollControlExtentH, int nScrollControlExtentV);

    // ---- the slider's operations, each setter followed by RecalcParts -----
    virtual UINT GetScrollTotalRange() const;
    // A position above the new total is lowered to it first.
    virtual void SetScrollTotalRange(UINT nScrollTotalRange);
    virtual UINT GetScrollPos() const;
    virtual void SetScrollPos(UINT nScrollPos);
    virtual UINT GetScrollPageSize() const;
    virtual void SetScrollPageSize(UINT nScrollPageSize);
    virtual int GetScrollButtonExtentH() const;
    virtual void SetScrollButtonExtentH(int nExtent);
    virtual int GetScrollButtonExtentV() const;
    virtual void SetScrollButtonExtentV(int nExtent);
    virtual int GetScrollControlExtentH() const;
    virtual void SetScrollControlExtentH(int nExtent);
    virtual int GetScrollControlExtentV() const;
    virtual void SetScrollControlExtentV(int nExtent);
    // Lays the parts out in the button rectangle.
    virtual void RecalcParts();
    virtual void PaintPart(CDC& dc, int nPart, bool bHorizontal);

    // The highest position: 0 when the page is not below the total; else the
    // total less the page with line buttons, the total without them.
    UINT GetMaxScrollPos() const;
    // A part's rectangle (bar client coordinates), empty for a bad index.
    CRect GetPartRect(int nPart) const;
    int GetTrackedPart() const { return m_nTrackedPart; }
    int GetPressedPart() const { return m_nPressedPart; }
    // The slider runs along the bar: not on a bar docked at the left or
    // right edge, unless the button keeps its horizontal form.
    bool IsSliderHorizontal() const;

    // ---- overrides ----------------------------------------------------------
    void SetRect(const RECT& rc) override;
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    // A press on a page area, a line button or the thumb runs the slider's
    // own tracking loop until the mouse button is released.
    void HandleClick(CPoint point, bool bDown) override;
    void OnHover(CPoint point, bool bEnter, bool* pbHandled = nullptr) override;
    // Only the bar's two execute hooks run: a slider sends no command.
    void ExecuteCommand() override;
    bool HasMenu(bool bForCustomize = false) const override;
    bool CanTrackMenuWhenDisabled() const override;
    void SetMenu(HMENU hMenu, bool bFirstSubMenu, bool bOwn) override;
    HMENU GetMenu() const override;
    void AttachCtrl(HWND hWnd, bool bKeepObject) override;
    bool IsSeparatedDropDown() const override;
    void SetSeparatedDropDown(bool bOn = true) override;
    bool IsAutoChangeID() const override;
    void SetAutoChangeID(bool bOn = true) override;

protected:
    // The bar lies at the left or right edge.
    bool IsBarDockedVertically() const;
    // The scroll position can change: enabled (or customizing), the page
    // below the total and a total above 0.
    bool IsScrollable() const;
    // The tracking loop of a press on nPart; bStepping: a page area or a
    // line button (the timer runs).
    void TrackPart(CPoint ptPress, int nPart, int nStep, bool bIncrease);
    // Stores a position the user chose, lays out, redraws and notifies;
    // false when the bar or the button went away meanwhile.
    bool ApplyTrackedPos(UINT nPos, HWND hWndBar);

    UINT m_nScrollTotalRange;
    UINT m_nScrollPos;
    UINT m_nScrollPageSize;
    int m_nScrollButtonExtentH;
    int m_nScrollButtonExtentV;
    int m_nScrollControlExtentH;
    int m_nScrollControlExtentV;
    CRect m_arrPartRects[PART_COUNT];
    int m_nTrackedPart;
    int m_nPressedPart;
};
