// CExtRibbonGalleryInplaceScrollBar: the narrow bar at the right of an inline
// gallery. Its client area is cut into three bands: a line-up part, a
// line-down part and a part that opens the gallery's popup. A held arrow
// part scrolls the gallery 5 pixels every 10 ms; after the release the
// gallery runs on until a caption or an item row lines up with its top, so
// that even a short click moves it to the next aligned row. The theme paints
// the whole bar.
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/theme/core/theme_services.h"

class CExtRibbonGalleryWnd;

class CExtRibbonGalleryInplaceScrollBar : public CExtScrollBar, public CExtRibbonGalleryScrollBarThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonGalleryInplaceScrollBar)
public:
    enum : int
    {
        PART_LINE_UP = 0,
        PART_LINE_DOWN = 1,
        PART_OPEN_POPUP = 2,
        PART_NOWHERE = 3,
    };
    enum : UINT
    {
        TIMER_FIRST = 432, // one timer per part: 432, 433, 434
        TIMER_PERIOD_MS = 10,
        PIXELS_PER_TICK = 5,
        BAR_WIDTH = 15, // before scaling
        // The framework's WM_IDLEUPDATECMDUI number: recompute the part
        // states and repaint.
        MSG_REFRESH_PARTS = 0x0363,
    };

    CExtRibbonGalleryInplaceScrollBar();
    ~CExtRibbonGalleryInplaceScrollBar() override;

    // ---- the scroll bar's operations ---------------------------------------------

    bool PaintBar(CDC& dc) override;
    void MeasureParts() override;

    // ---- the bar's own -----------------------------------------------------------------

    // Recomputes the part states: a part that is neither hot nor pressed,
    // hot with bResetHot, or pressed with bResetPressed, becomes normal; the
    // up part is disabled at the minimum, the down part from max - page -
    // min - 1 on (and both on a disabled bar).
    virtual void UpdatePartStates(bool bResetHot, bool bResetPressed);
    // The part at the client point (negative: the cursor's), PART_NOWHERE
    // outside.
    virtual int HitTestPart(int x = -1, int y = -1) const;
    // Three equal bands of the client height; the last reaches the bottom.
    virtual CRect GetPartRect(int nPart) const;
    virtual void SetPositionAndRefresh(int nPos, bool bRedraw);
    // Whether, after scrolling the gallery down by dy, a visible caption or
    // an item of an expanded group starts at the gallery's top. Once after
    // the skip flag was set it answers false (and clears the flag).
    virtual bool IsAlignedAfterScroll(int dy);

    CExtRibbonGalleryWnd* GetGalleryWnd() const;
    int GetHotOrPressedPart() const { return m_nHotPart; }
    int GetPartState(int nPart) const { return nPart >= 0 && nPart < 3 ? m_arrPartStates[nPart] : 0; }
    bool IsPressed() const { return m_bPressed; }

    // ---- CExtRibbonGalleryScrollBarThemeServices -------------------------------------

    void GetScrollButtonRect(int nButton, RECT& rc) override { rc = GetPartRect(nButton); }
    int GetScrollButtonState(int nButton) override { return GetPartState(nButton); }
    CObject* GetGallery() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostRefresh();
    void KillPartTimers();
    void OnBarMouseMove(CPoint pt);
    void OnBarLButtonDown(CPoint pt);
    void OnBarLButtonUp(CPoint pt);
    void OnBarCancelMode();
    // One tick of an arrow part's timer.
    void OnArrowTimer(int nPart);
    int LastScrollPos() const;

    bool m_bPressed = false;
    int m_nHotPart = PART_NOWHERE;
    int m_arrPartStates[3] = {0, 0, 0};
    bool m_bSkipAlignment = false;
    bool m_bInCancelMode = false;
};
