// CExtPopupMenuTipWnd: the toolkit's small tool tip. It shows one text (a
// line break makes lines) and optionally a 16 x 16 icon next to a target
// rectangle, as a balloon with a pointing tail or as a plain rectangle,
// after a short delay, and hides itself when the mouse leaves the target, a
// button is pressed, Alt is held, a menu starts tracking or the application
// is deactivated. Menus, caption buttons, edits, buttons and bars show it; it
// is the base of the screen tip and the key tip.
//
// Tip styles: 0 none (Show only hides); 1 balloon with its tail at the right
// unless it does not fit, with icon; 2 as 1 without icon; 3 balloon with its
// tail at the left, with icon; 4 as 3 without icon; 5 rectangle below the
// mouse pointer (or the target), with icon; 6 as 5 without icon; 7 rectangle
// above the target, with icon; 8 as 7 without icon.
//
// The rectangular shapes ask the installed theme for their region, background,
// font and text colour. The timers (669 show, 671 mouse watch, 673 state
// watch) run on the popup timers (SetPopupTimer), so a test can drive them;
// the cursor position comes from QueryCursorPos. Every tip is kept in a
// process-wide list so settings can be re-applied to all of them.
#pragma once

#include "toolkit/base/cmd_icon.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/theme/core/paint_tips.h"

#include <vector>

class CExtPopupMenuTipWnd : public CExtPopupBaseWnd, public CExtPopupTipThemeServices
{
    DECLARE_DYNAMIC(CExtPopupMenuTipWnd)
public:
    enum e_tip_style_t : int
    {
        __ETS_NONE = 0,
        __ETS_BALLOON = 1,
        __ETS_BALLOON_NO_ICON = 2,
        __ETS_INV_BALLOON = 3,
        __ETS_INV_BALLOON_NO_ICON = 4,
        __ETS_RECTANGLE = 5,
        __ETS_RECTANGLE_NO_ICON = 6,
        __ETS_INV_RECTANGLE = 7,
        __ETS_INV_RECTANGLE_NO_ICON = 8,
    };
    enum : UINT_PTR
    {
        ID_TIMER_TIP_MOUSE_WATCH = 671,
    };
    // Tip flags.
    enum : BYTE
    {
        TIP_FLAG_KEY_TIP_MODE = 0x01,    // shown at once, disabled, layered when possible
        TIP_FLAG_ALPHA_REQUESTED = 0x02, // the alpha is set later for all tips at once
    };
    // Flags of CalcRegion.
    enum : BYTE
    {
        REGION_TOO_FAR_RIGHT = 0x01,
        REGION_TOO_LOW = 0x02,
    };
    static constexpr int NO_CENTER_POINT = -32767;

    CExtPopupMenuTipWnd();
    ~CExtPopupMenuTipWnd() override;

    // ---- virtual operations ---------------------------------------------

    virtual const CString& GetText() const;
    // nullptr: an empty text; the text is kept trimmed on both sides.
    virtual void SetText(const char* pszText);
    virtual int GetTipStyle() const;
    virtual void SetTipStyle(int nTipStyle);
    // -1: the theme's tip shadow size.
    virtual int GetOwnShadowSize() const;
    // A changed size resets the painted shadow.
    virtual void SetOwnShadowSize(int nSize);
    // Shows the tip for the target rectangle (screen coordinates) of an
    // owner window. phDefer points to the caller's deferred-position handle
    // (holding nullptr when no batch is in use). False when the window cannot
    // be created or the style is unknown.
    virtual bool Show(CWnd* pOwner, const RECT& rcTarget, bool bImmediate, HDWP* phDefer);
    // Stops the timers, hides the window, forgets owner and target, resets
    // the painted shadow and destroys the layered shadow window.
    virtual void Hide();
    // 0 when the layered shadow window casts the shadow; else the own size,
    // or the theme's tip shadow size; never below 0.
    virtual int GetEffectiveShadowSize();
    // The window region (the caller owns it) and size for the current text
    // and style; nullptr for style 0 or an unknown style.
    virtual HRGN CalcRegion(CDC* pDC, SIZE* pSize);

    // ---- overrides ----------------------------------------------------------

    void OnAnimationFinished() override;
    void PaintPopup(CDC& dc, bool bFinal) override;
    // 1 for the balloon styles (the window paints their background), else 0.
    int GetTipShapeKind() override;

    // ---- non-virtual ----------------------------------------------------------

    // Show without a batch of deferred positions.
    bool ShowAtRect(CWnd* pOwner, const RECT& rcTarget, bool bImmediate);
    // Sets the layered alpha again (alpha requested, window exists).
    void ReapplyLayeredAlpha();
    // ReapplyLayeredAlpha on every tip, or on those of one class (or
    // derived from it).
    static void ReapplyLayeredAlphaToAll(CRuntimeClass* pClass = nullptr);
    // Every live tip, in creation order.
    static const std::vector<CExtPopupMenuTipWnd*>& GetAllTips();
    // The window class of the tips.
    static LPCTSTR GetWindowClassName();

    // ---- settings and state ---------------------------------------------

    BYTE GetTipFlags() const { return m_nTipFlags; }
    void ModifyTipFlags(BYTE nAdd, BYTE nRemove) { m_nTipFlags = static_cast<BYTE>((m_nTipFlags | nAdd) & ~nRemove); }
    BYTE GetAlpha() const { return m_nAlpha; }
    void SetAlpha(BYTE nAlpha) { m_nAlpha = nAlpha; }
    // The point the tip is centred on (NO_CENTER_POINT for none).
    void SetCenterPoint(int x, int y)
    {
        m_ptCenter.x = x;
        m_ptCenter.y = y;
    }
    CPoint GetCenterPoint() const { return m_ptCenter; }
    // A top-left position used once by the next Show (an empty rectangle:
    // none).
    void SetPositionOverride(const RECT& rc) { m_rcPositionOverride = rc; }
    // Keeps the tip while the mouse leaves the target.
    void SetKeepOnMouseLeave(bool bKeep) { m_bKeepOnMouseLeave = bKeep; }
    int m_nQuickDelay;  // ms, a tip moving from one target to another
    int m_nNormalDelay; // ms
    CFont m_fontOwn;    // none: the theme's tip font
    CExtCmdIcon m_icon;
    int m_nIconWidth, m_nIconHeight;
    int m_nTextMarginX, m_nTextMarginY;       // rectangular tips
    int m_nBalloonCornerX, m_nBalloonCornerY; // also the balloon's text margins
    int m_nTailWidth, m_nTailHeight;
    int m_nIconTextGap;
    int m_nBalloonAnchorInset; // half of it offsets the balloon's anchor into the target
    int m_nTargetDistance;     // rectangular tips: the gap to the target
    const CRect& GetTargetRect() const { return m_rcTarget; }
    HWND GetOwnerHwnd() const { return m_hWndOwner; }
    // The flags of the last CalcRegion.
    BYTE GetRegionFlags() const { return m_nRegionFlags; }
    // The balloon's tail is at its left, or at its top (last CalcRegion).
    bool IsTailLeft() const { return m_bTailLeft; }
    bool IsTailTop() const { return m_bTailTop; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The cursor position in screen coordinates; false when unknown.
    virtual bool QueryCursorPos(POINT& pt);
    // The height of the pointer image under which a tip is placed.
    virtual int GetCursorHeight();
    // The monitor area (its work area when popups keep inside it) of a
    // rectangle or a window.
    virtual CRect GetMonitorAreaOfRect(const RECT& rc);
    virtual CRect GetMonitorAreaOfWindow(HWND hWnd);
    HFONT GetTipFont();
    bool IsBalloonStyle() const { return m_nTipStyle >= 1 && m_nTipStyle <= 4; }
    bool IsRectangleStyle() const { return m_nTipStyle >= 5 && m_nTipStyle <= 8; }
    bool HasIcon() const;
    // The measured text (DT_CALCRECT on an empty rectangle).
    CSize MeasureText(CDC* pDC);
    // The region and size of a rectangular or balloon tip around content of
    // that size; a rectangle adds its text margins unless the content holds
    // margins of its own (bTextMargins false: a theme-measured screen tip).
    HRGN CalcShapeRegion(const CSize& sizeContent, bool bIconAllowed, SIZE* pSize, bool bTextMargins = true);
    // Creates the window (layered as the mode asks); false on failure.
    bool CreateTipWindow(CWnd* pOwner);
    bool SetLayeredAlphaNow(BYTE nAlpha);
    void OnTipShowTimer();
    void OnTipMouseWatch();
    void OnTipStateWatch();
    void PaintTipBody(CDC& dc, CRect& rcText);
    void CreateLayeredShadowIfUsable();
    // The screen under the hidden, placed window of a rectangular tip with a
    // painted shadow, kept until it hides: the shadow darkens it, and what
    // lies outside the shadow's rounded ends shows it as it was.
    void CaptureScreenUnderTip();
    // The kept screen put under the tip (false: none kept).
    bool PaintScreenUnderTip(CDC& dc, const CRect& rcClient);

    CRect m_rcPositionOverride;
    bool m_bKeepOnMouseLeave;
    CString m_sText;
    int m_nTipStyle;
    int m_nOwnShadowSize;
    BYTE m_nTipFlags;
    CPoint m_ptCenter;
    BYTE m_nAlpha;
    HWND m_hWndOwner;
    CRect m_rcTarget;
    BYTE m_nRegionFlags;
    bool m_bTailLeft;
    bool m_bTailTop;
    bool m_bLayered;
    // The origin CalcRegion tests against the monitor.
    CPoint m_ptRegionOrigin;
};
