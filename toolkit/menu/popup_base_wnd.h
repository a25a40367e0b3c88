// CExtPopupBaseWnd: the base of every transient top-level window of the
// toolkit (popup menus, tips, screen tips, key tips). It owns what they share:
// the link to the installed paint manager, the two kinds of drop shadow
// (CExtWndShadow painted, CExtShadowCtrl layered), the combined area (the
// owner's part, such as the bar button that opened a menu, painted as one
// piece with the popup) and the opening animation.
//
// A popup paints itself through PaintPopup. While the opening animation runs,
// every paint goes to PaintAnimationFrame, which composes a frame from an
// image of what lay under the popup and an image of the finished popup; the
// animation advances on timer 666 (30 ms), 20 percent per tick, and ends on
// the sixth tick. The timers are the system's unless a test installs its own
// (SetPopupTimer); the time between steps is read on the installed clock
// (CClock).
//
// A derived class creates the window (WS_POPUP, top-most, not activated),
// calls StartAnimation and shows it. Everything runs on the user-interface
// thread.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/menu/shadow_ctrl.h"
#include "toolkit/menu/wnd_shadow.h"

#include <cstdint>
#include <vector>

// The timers of the popups (the opening animation, the tips' timers, the
// menus' auto-scrolling): the system's window timers unless a test installs
// timers that only record what was asked.
class CExtPopupTimer
{
public:
    virtual ~CExtPopupTimer() = default;
    virtual void SetTimer(HWND hWnd, UINT_PTR nIdEvent, UINT nElapse) = 0;
    virtual void KillTimer(HWND hWnd, UINT_PTR nIdEvent) = 0;
};

class CExtPopupBaseWnd : public CWnd, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtPopupBaseWnd)
public:
    // Animation types.
    enum e_animation_type_t : int
    {
        __AT_MENU_EXPAND = -2,     // menus: the item bands open one after another
        __AT_CONTENT_DISPLAY = -1, // one buffered copy of the finished popup
        __AT_NONE = 0,
        __AT_RANDOM = 1,
        __AT_ROLL = 2,
        __AT_SLIDE = 3,
        __AT_FADE = 4,
        __AT_ROLL_AND_STRETCH = 5,
        __AT_SLIDE_AND_STRETCH = 6,
        __AT_NOISE = 7,
        __AT_BOXES = 8,
        __AT_CIRCLES = 9,
        __AT_HOLES = 10,
        __AT_MAX_VALID_VALUE = 10,
    };
    // Side of the combined area: the edge of the combined area that touches
    // the popup.
    enum : int
    {
        COMBINED_NONE = 0,
        COMBINED_BELOW = 1, // the popup lies below the combined area
        COMBINED_ABOVE = 2,
        COMBINED_LEFT = 3, // the popup lies to its left
        COMBINED_RIGHT = 4,
    };
    // Window timers.
    enum : UINT_PTR
    {
        ID_TIMER_ANIMATION = 666,
        ID_TIMER_TIP_SHOW = 669,
        ID_TIMER_DELAYED_REPAINT = 672,
        ID_TIMER_TIP_WATCH = 673,
    };
    static constexpr UINT ANIMATION_STEP_MS = 30;

    // Registered messages sent to a menu's command receiver before the menu
    // handles a key, click, move or wheel event (named
    // "CExtPopupBaseWnd::g_nMsgTranslate...Event").
    static UINT g_nMsgTranslateKeyboardEvent;
    static UINT g_nMsgTranslateMouseClickEvent;
    static UINT g_nMsgTranslateMouseMoveEvent;
    static UINT g_nMsgTranslateMouseWheelEvent;
    // Their records (WPARAM): the receiver sets HANDLED to take the event
    // away from the menu, and NO_EAT to let the hook pass it on.
    enum : BYTE
    {
        TRANSLATE_HANDLED = 0x01,
        TRANSLATE_NO_EAT = 0x02,
    };
    struct TranslateKeyboardEventData
    {
        CExtPopupBaseWnd* m_pPopup;
        BYTE m_nBits;
        UINT m_nVirtKey;
        UINT m_nRepeatCount;
        UINT m_nFlags;
    };
    struct TranslateMouseEventData
    {
        CExtPopupBaseWnd* m_pPopup;
        BYTE m_nBits;
        UINT m_nMessage;
        CPoint m_point;                     // client coordinates of the menu (screen for the wheel)
        const MOUSEHOOKSTRUCT* m_pHookData; // the wheel's hook data, else nullptr
    };

    // The combined-area paint callback: cookie, DC, popup, combined area
    // (screen coordinates) and side.
    typedef void(CALLBACK* pCbPaintCombinedContent)(LPVOID pCookie, CDC& dc, const CWnd& refWndPopup,
                                                    const RECT& rcExcludeArea, int nSide);

    CExtPopupBaseWnd();
    ~CExtPopupBaseWnd() override;

    // ---- virtual operations ---------------------------------------------

    virtual bool IsCloseFadeEnabled();
    // The resource manager's language is written right to left.
    virtual bool IsRightToLeft();
    // The tracking cookie when it is an object, else nullptr.
    virtual LPVOID GetCookieObject();
    virtual bool UsesCommandNodePainting();
    virtual bool IsCustomizeMode();
    // Resets the animation: progress 0, the type validated (AdjustAnimationType,
    // out of range: none, random: a real type), none on displays of 8 bits
    // or less; deletes the background, finished and frame images.
    virtual void PrepareAnimation();
    // Prepares and, unless the type is none, starts timer 666.
    virtual void StartAnimation();
    virtual void AdjustAnimationType(int& nAnimationType);
    // The last step was reached: the images are deleted.
    virtual void OnAnimationFinished();
    // "Display menus with shadows" and the layered shadow is not usable.
    virtual bool UsesPaintedShadow();
    // "Display menus with shadows" and the layered shadow is usable.
    virtual bool UsesLayeredShadow();
    virtual void PaintAnimationFrame(CDC& dc);
    // One band of the expand animation: a source rectangle of the finished
    // picture and where it is shown in this frame.
    struct ExpandEffectRects_t
    {
        RECT m_rcSrc;
        RECT m_rcDst;
    };
    // One entry of the expansion list: a shown element's rectangle (client
    // coordinates) and whether the expansion reveals it.
    struct ExpandEffectItem_t
    {
        RECT m_rcItem;
        bool m_bRevealed;
    };
    // The elements the expand animation opens band by band, top to bottom;
    // none (the base) stretches the whole item area instead.
    virtual void GetExpandEffectItems(std::vector<ExpandEffectItem_t>& arr);
    // The bands of one frame of the expand animation at progress p (0..100)
    // over the item area, from the expansion list.
    static void CalcExpandEffectRects(const std::vector<ExpandEffectItem_t>& arrItems, const RECT& rcItemArea, int p,
                                      bool bAnchorBottom, std::vector<ExpandEffectRects_t>& arrRects);
    // The paint manager's popup shadow size with a painted shadow, else 0.
    virtual int GetShadowSize();
    // Paints the whole popup (bFinal false: into an animation image).
    virtual void PaintPopup(CDC& dc, bool bFinal);
    // Posts WM_TIMER 672: the popup repaints itself at once.
    virtual void PostDelayedRepaint();
    // The area the animation moves or stretches (client coordinates).
    virtual void GetItemAreaRect(RECT& rcItemArea);
    virtual bool IsHelpMode();

    // ---- window ----------------------------------------------------------

    // Destroys the shadow window, then the popup's own window.
    BOOL DestroyWindow() override;
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // ---- state -----------------------------------------------------------

    int GetAnimationType() const { return m_nAnimationType; }
    void SetAnimationType(int nAnimationType) { m_nAnimationType = nAnimationType; }
    bool IsAnimationFinished() const { return (m_nAnimationState & 1) != 0; }
    int GetAnimationPercent() const { return m_nAnimPercent; }
    int GetAnimationPercentOld() const { return m_nAnimPercentOld; }
    void SetPendingSoundEvent(int nSoundEvent) { m_nPendingSoundEvent = nSoundEvent; }
    int GetPendingSoundEvent() const { return m_nPendingSoundEvent; }

    // The exclusion rectangle (screen), with bCombined painted as part of
    // the popup on side nSide.
    void SetExcludeArea(const RECT* pRectExclude, bool bCombined = false, int nSide = COMBINED_NONE);
    const CRect& GetExcludeRect() const { return m_rcExcludeArea; }
    bool IsCombinedAreaPresent() const { return (m_nPopupFlags & 2) != 0; }
    int GetCombinedAreaSide() const { return m_nCombineAlign; }
    // The tracking cookie and the combined-area paint callback.
    void SetCombinedPainting(LPVOID pCookie, pCbPaintCombinedContent pCallback, bool bCookieIsObject);

    CSize GetContentSize() const { return m_sizeFullItems; }
    void SetContentSize(const SIZE& size) { m_sizeFullItems = size; }
    CExtShadowCtrl& GetShadowCtrl() { return m_ctrlShadow; }
    CExtWndShadow& GetPaintedShadow(int nIndex) { return nIndex == 0 ? m_wndShadow1 : m_wndShadow2; }
    // The captured screen under the popup, used as the first frame's
    // background when the desktop composes windows.
    CBitmap& GetScreenCapture() { return m_bmpScreenCapture; }

    // "(none)", "Random select", ... for types 0 to 10 (string resources
    // 30358 to 30368 when present); empty for other types.
    static CString GetAnimationTypeName(int nAnimationType);
    // The process-wide popup timers (nullptr: the system's window timers).
    static void SetPopupTimer(CExtPopupTimer* pTimer);
    static CExtPopupTimer* GetPopupTimer();
    // The screen's colour depth as the animation sees it (0: measure it; a
    // test may set another value).
    static int g_nScreenBitsPerPixelOverride;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One step of timer 666.
    void OnAnimationTimerStep();
    void OnPopupPaint();
    LRESULT OnPopupMouseActivate();
    // Deletes the background, finished and frame images.
    void DeleteAnimationImages();
    // Creates the three 32-bit images of cx x cy; false (and none kept) on
    // failure.
    bool CreateAnimationImages(HDC hDC, int cx, int cy);
    // Composes the frame of the current progress into the frame image and
    // puts it (or the moving finished image) on the DC.
    void ComposeFrame(CDC& dc, HDC hMem, const CRect& rcClient);
    static int GetScreenBitsPerPixel();

    CRect m_rcExcludeArea;
    CPoint m_ptWndOrigin;
    CPoint m_ptTrack;
    CRect m_rcSecondary;
    BYTE m_nPopupFlags; // bit 0 exclusion rectangle given, bit 1 combined area present
    LPVOID m_pCbPaintCombinedCookie;
    pCbPaintCombinedContent m_pCbPaintCombinedContent;
    bool m_bCookieIsObject;
    int m_nAnimationType;
    int m_nPendingSoundEvent;
    RGBQUAD* m_pClrBackground;
    RGBQUAD* m_pClrFinished;
    RGBQUAD* m_pClrFrame;
    int m_nAnimPercent;
    int m_nAnimPercentOld;
    BYTE m_nAnimationState; // bit 0 animation finished
    CSize m_sizeFullItems;
    int m_nCombineAlign;
    CExtWndShadow m_wndShadow1;
    CExtWndShadow m_wndShadow2;
    CExtShadowCtrl m_ctrlShadow;
    CBitmap m_bmpBackground;
    CBitmap m_bmpScreenCapture;
    CBitmap m_bmpFinished;
    CBitmap m_bmpFrame;
    HFONT m_hFont;
    BYTE m_nPrintState; // bit 0 painting for WM_PRINT or WM_PRINTCLIENT

    // The time of the last animation step, on the clock's steady reading
    // (one value for the process).
    static int64_t g_nLastAnimTime;
};
