// CExtNcFrameImpl: the non-client skin of a frame or dialog. It has no window
// of its own: the host template CExtNCW<Base> (frame/ncw.h) offers it every
// message of the host before (PreWindowProc) and after (PostWindowProc) the
// host's own window procedure. The skin draws the caption, the borders and
// the caption buttons through the installed theme, answers the hit test from
// the theme's geometry, tracks the caption buttons (hover, press, tips),
// gives the window its region and maximized size, runs its own move and size
// loops and handles system commands.
//
// A caption bridge (the ribbon bar) can take part in the caption through
// IExtNcFrameImplBridge; it finds the skin with FindNcFrameImpl.
//
// Services of the popup menus (a later subsystem) reach the skin through
// CExtNcFramePopupServices; while none is installed, the caption-button tips
// are shown in a platform tool-tip control and no menu is cancelled.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/pm_bridge.h"

#include <shellapi.h>
#include <uxtheme.h>

class CExtNcFrameImpl;

// What the skin asks of the popup menus.
class CExtNcFramePopupServices
{
public:
    static constexpr const char* kServiceName = "CExtNcFramePopupServices";
    virtual ~CExtNcFramePopupServices() = default;
    // Closes every tracked popup menu.
    virtual void CancelMenuTracking() {}
    // Hides the menu site's shared tip window.
    virtual void HideMenuSiteTip() {}
    // Shows the tip of a caption button of hWndHost with the text below the
    // button's rectangle (screen coordinates); false leaves the tip to the
    // skin's own tool-tip control.
    virtual bool ShowCaptionTip(HWND hWndHost, LPCTSTR lpszText, const RECT& rcButtonScreen) { return false; }
    // Hides (bDestroy: and destroys) the caption tip of hWndHost.
    virtual void HideCaptionTip(HWND hWndHost, bool bDestroy) {}
};

// The skin's link to the paint manager: on a theme change the host's region,
// frame and non-client area are made again.
class CExtPmBridgeNC : public CExtPmBridge
{
public:
    explicit CExtPmBridgeNC(CExtNcFrameImpl* pNcFrameImpl = nullptr);
    ~CExtPmBridgeNC() override;

    CExtNcFrameImpl* NcFrameImpl_Get() const { return m_pNcFrameImpl; }
    void NcFrameImpl_Set(CExtNcFrameImpl* pNcFrameImpl) { m_pNcFrameImpl = pNcFrameImpl; }

    HWND GetBridgedHwnd() override;
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    void OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc) override;
    void OnSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection) override;
    void OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen,
                         int cyScreen) override;
    void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam) override;

    // A theme change: the skin made again (at once, or, when bDeferReapply,
    // when the holder's change message posted to the host arrives), then the
    // host's frame recomputed and redrawn.
    void HandlePaintManagerChange(CExtPaintManager* pPM, bool bDeferReapply);
    // Makes the host's region, frame and non-client area again (after a
    // change of system colours or settings).
    virtual void ReapplyToHost();
    // Makes the skin again after a theme, display or visual-style change: the
    // host keeps its placement, a maximized host fills its work area with the
    // new frame, and a cover window hides the steps in between.
    virtual void ReapplySkin();

protected:
    CExtNcFrameImpl* m_pNcFrameImpl;
};

class CExtNcFrameImpl
{
public:
    // The caption bridge (the ribbon bar implements it).
    class IExtNcFrameImplBridge
    {
    public:
        virtual ~IExtNcFrameImplBridge() = default;
        virtual HWND NcFrameImplBridge_GetSafeHwnd() const = 0;
        // The bridge shows the caption (the frame's caption part is its own).
        virtual bool NcFrameImplBridge_OnQueryCaptionShowsInBridge() const = 0;
        // Paints onto the frame's image (window coordinates).
        virtual void NcFrameImplBridge_OnOverPaint(CDC& dc, const RECT& rcWnd, const RECT& rcClient) const = 0;
        // The bridge is ready to draw the composed (DWM) caption.
        virtual bool NcFrameImplBridge_OnQueryDrawDwmCaption() const = 0;
        // Draws the caption text (when it took over the text).
        virtual void NcFrameImplBridge_OnDrawCaptionText(CDC& dc, LPCTSTR lpszText, const RECT& rcText) const = 0;
        // A region to combine into the window region (nullptr: none; the
        // caller deletes it).
        virtual HRGN NcFrameImplBridge_GetNcExcludeHRGN() const = 0;
        // A region (window coordinates) that counts as the top-left sizing
        // corner (nullptr: none; the caller deletes it).
        virtual HRGN NcFrameImplBridge_GetNcResizingHRGN() const = 0;
        // The rectangle of a caption button; false: the skin's own.
        virtual bool NcFrameImplBridge_GetNcSysButtonRect(UINT nSC, RECT& rc) const = 0;
        // Overrides an element rectangle; false: the skin's own.
        virtual bool NcFrameImplBridge_GetNcHtRect(RECT& rc, UINT nHT, bool bScreenCoordinates, bool bResizableH,
                                                   bool bResizableV, const MINMAXINFO* pMinMaxInfo,
                                                   const RECT* pRectWnd) const = 0;
        // Adjusts the icon rectangle; answers whether the icon is shown.
        virtual bool NcFrameImplBridge_OnQueryCaptionIconRect(RECT& rcIcon) const = 0;
        // Adjusts the text rectangle and flags; answers whether the skin
        // draws the text itself (false: the bridge does).
        virtual bool NcFrameImplBridge_OnQueryCaptionTextRect(RECT& rcText, UINT& nDrawTextFlags) const = 0;
        // Hooks around the composed placement during WM_NCCALCSIZE.
        virtual void NcFrameImplBridge_OnDwmPlacementStart(RECT& rcProposed) = 0;
        virtual void NcFrameImplBridge_OnDwmPlacementEnd(RECT& rcProposed) = 0;
        virtual void NcFrameImplBridge_OnDwmPlacementMargins(MARGINS& margins) = 0;
    };

    // Button states handed to the theme.
    enum : int
    {
        BUTTON_ABSENT = 0,
        BUTTON_NORMAL = 1,
        BUTTON_HOVER = 2,
        BUTTON_PRESSED = 3,
    };

    // Bits of m_nState.
    enum : BYTE
    {
        STATE_BRIDGE_CONNECTED = 0x01,
        STATE_SKIN_AT_ATTACH = 0x02,
        STATE_SIZE_MOVE = 0x04,
        STATE_CAPTION_ACTIVE = 0x08,
        STATE_REGION_APPLIED = 0x10,
        STATE_PREPROCESSING = 0x20,
        STATE_NO_FRAME_CHANGED = 0x40,
        STATE_FORCE_NC_PAINT = 0x80,
    };
    // Bits of m_nReapplyState.
    enum : BYTE
    {
        REAPPLY_SETTING_REGION = 0x01,
        REAPPLY_RUNNING = 0x02,
        REAPPLY_KEEP_SIZES = 0x04,
    };
    // Bits of m_nLifeState.
    enum : BYTE
    {
        LIFE_FIRST_NCACTIVATE = 0x01,
        LIFE_CREATED = 0x02,
        LIFE_DESTROYING = 0x04,
        LIFE_MDI_SYSCMD_PENDING = 0x08,
        LIFE_DWM_EXTENDED = 0x10,
    };
    // Bits of m_nSkinFlags.
    enum : BYTE
    {
        SKIN_ENABLED = 0x01,
        SKIN_DWM_CAPTION = 0x02,
        SKIN_OWN_SIZING = 0x04,
        SKIN_OWN_MOVING = 0x08,
        SKIN_IN_SIZING = 0x10,
        SKIN_IN_MOVING = 0x20,
    };

    // "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl": wParam points to a
    // CExtNcFrameImpl* result (nullptr first), lParam is the bridge.
    static UINT g_nMsgFindExtNcFrameImpl;

    // Walks from the window up through its parents (skipping child windows)
    // and asks each for its skin; the first answer wins and takes the bridge.
    static CExtNcFrameImpl* FindNcFrameImpl(HWND hWndStartSearch, IExtNcFrameImplBridge* pBridge = nullptr);

    CExtNcFrameImpl();
    virtual ~CExtNcFrameImpl();
    CExtNcFrameImpl(const CExtNcFrameImpl&) = delete;
    CExtNcFrameImpl& operator=(const CExtNcFrameImpl&) = delete;

    virtual bool IsLayoutLocked() const;
    virtual void LockLayout(bool bLock);
    virtual DWORD GetSavedStyle() const { return m_dwSavedStyle; }
    virtual DWORD GetSavedExStyle() const { return m_dwSavedExStyle; }
    virtual HWND HostHwnd() const = 0;
    virtual CWnd* HostWnd() const;
    // A non-client element's rectangle (window coordinates unless asked):
    // from the bridge, the cache or the theme.
    virtual void GetNcElementRect(RECT& rc, UINT nHitTest, bool bScreenCoordinates, const MINMAXINFO* pMinMaxInfo,
                                  const RECT* pRectWnd);
    virtual void CaptionButtonRect(RECT& rc, UINT nSC);
    virtual void GetCaptionIcon(CExtCmdIcon& icon);
    virtual void RecalcCaptionLayout();
    virtual bool RefreshDwmState();
    virtual void ApplyWindowRegion(const WINDOWPOS* pWindowPos);
    virtual bool AdjustMinMaxInfo(MINMAXINFO* pMinMaxInfo);
    virtual LPCTSTR CaptionButtonTipText(UINT nSC);
    virtual bool IsSkinActive() const;
    virtual bool IsDwmCaptionMode() const;
    virtual bool IsDwmCaptionDrawnByBridge() const;
    virtual bool IsDwmCaptionModeSecond() const { return IsDwmCaptionMode(); }
    virtual void GetDwmMargins(MARGINS& margins) const;
    virtual bool IsCaptionActive() const;
    virtual bool PreFilterRegisteredMsg(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual bool PreWindowProc(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual bool PostWindowProc(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual bool NeedsCustomNcPaint() const;
    virtual bool RecalcFrame();
    virtual void AttachToHost();
    virtual void DetachFromHost();
    virtual bool IsCaptionButtonAvailable(UINT nSC) const;
    virtual void UpdateNcCursor(CPoint point, UINT nHitTest, bool bCheckWindowFromPoint);
    virtual CExtPaintManager* GetPaintManager() const;
    virtual void PaintNcArea(CDC* pDC, bool bForBridge);
    virtual void EnableDwmNcRendering();
    virtual bool GetHostPlacement(WINDOWPLACEMENT* pPlacement) const;
    virtual bool SetHostPlacement(const WINDOWPLACEMENT* pPlacement) const;
    virtual void AdjustFrameRect(RECT* pRect, UINT nAdjustType);
    virtual void OnNcFrameHook() {}

    // The host is a top-level window with a platform menu bar: the skin
    // stays inactive there.
    bool HostHasPlatformMenuBar() const;
    // Removes a region the skin applied (the skin became inactive).
    void DropSkinRegion();

    // The caption button (SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE,
    // SC_CONTEXTHELP) under a point in window coordinates, 0 none.
    UINT CaptionButtonFromPoint(CPoint ptWnd);
    // The state of one caption button for the painting (SC_MAXIMIZE also
    // stands for restore).
    int CaptionButtonState(UINT nSC) const;
    // The caption layout's rectangle of a button (close, maximize/restore,
    // minimize, help); nullptr for any other command.
    const RECT* CaptionButtonLayoutRect(UINT nSC) const;

    // ---- state (public: hosts, bridges and tests read it) ---------------

    // The stored limits, as computed at the last WM_GETMINMAXINFO.
    MINMAXINFO m_mmiStored;
    bool m_bMinMaxStored;
    // The task bar's state (ABM_GETSTATE) and edge (ABM_GETTASKBARPOS) as
    // last asked; forgotten at attach, detach and each WM_SETTINGCHANGE or
    // WM_DISPLAYCHANGE.
    enum : BYTE
    {
        APPBAR_STATE_KNOWN = 0x01,
        APPBAR_EDGE_ASKED = 0x02,
    };
    static constexpr UINT kAppBarEdgeUnknown = static_cast<UINT>(-1);
    UINT m_nAppBarState;
    UINT m_nAppBarEdge;
    BYTE m_nAppBarKnown;
    BYTE m_nHitTestGuard;
    CExtPmBridgeNC m_BridgeNC;
    BYTE m_nState;
    // Bits of m_nPaintedCaptionLook.
    enum : BYTE
    {
        CAPTION_LOOK_KNOWN = 0x01,
        CAPTION_LOOK_ACTIVE = 0x02,
        CAPTION_LOOK_ENABLED = 0x04,
    };
    // The caption look the last non-client paint put on the screen (0: not
    // known, such as after the system painted the frame).
    BYTE m_nPaintedCaptionLook;
    BYTE m_nReapplyState;
    DWORD m_dwSavedStyle;
    DWORD m_dwSavedExStyle;
    LONG m_nLockLayout;
    UINT m_nShowCmdBeforeMinimize;
    UINT m_nLastCursorHitTest;
    CPoint m_ptLastCursor;
    CExtCmdIcon m_iconCaption;
    BYTE m_nLifeState;
    INT m_nHotElement;
    RECT m_rcHotElement;
    IExtNcFrameImplBridge* m_pBridge;
    BYTE m_nSkinFlags;
    // The caption layout (window coordinates).
    RECT m_rcCaptionIcon;
    RECT m_rcCaptionText;
    RECT m_rcButtonHelp;
    RECT m_rcButtonClose;
    RECT m_rcButtonMaximizeRestore;
    RECT m_rcButtonMinimize;
    UINT m_nButtonHover;
    UINT m_nButtonPressed;
    CString m_strTipMinimize;
    CString m_strTipMaximize;
    CString m_strTipRestore;
    CString m_strTipClose;
    CString m_strTipHelp;
    // The platform tool-tip control of the caption-button tips (when no
    // popup services show them).
    HWND m_hWndTip;
    // The thread priority an own loop raises; tests read it inside a loop.
    static int g_nOwnLoopThreadPriority;
    // Whether an own move or size loop of any skinned window runs now (the
    // user-interface thread's; the platform's loops show in the thread's
    // GUI_INMOVESIZE instead).
    static bool IsAnyOwnLoopRunning() { return g_nOwnLoopsRunning > 0; }
    // The shell's application-bar query (SHAppBarMessage); tests script the
    // task bar through it.
    static UINT_PTR(WINAPI* g_pfnAppBarMessage)(DWORD dwMessage, PAPPBARDATA pData);

protected:
    static int g_nOwnLoopsRunning;
    // The element cache: one slot per hit code (0..HTHELP).
    struct ElementCacheEntry
    {
        bool bValid;
        RECT rc;
    };
    ElementCacheEntry m_arrElementCache[22];
    void EmptyElementCache();

    bool HostExists() const;
    bool HostIsKindOf(const CRuntimeClass* pClass) const;
    LRESULT HostDefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void SendNcPaint();
    // The look of the caption that activation changes (active, enabled) as
    // of now, with CAPTION_LOOK_KNOWN set.
    BYTE CaptionLookNow() const;
    // Repaints the non-client area for an activation change unless the
    // screen shows that look already.
    void SendNcPaintForActivation();
    HWND BridgeHwnd() const;
    void InvalidateBridge(bool bUpdate = false);
    void EmptyCaptionLayout();
    // The icon handle painted in the caption (owned by the skin).
    HICON CaptionIconHandle();
    void ResetCaptionIconHandle();
    HICON m_hCaptionIconHandle;

    // Caption-button tips.
    void ShowCaptionTip(UINT nSC);
    void HideCaptionTip(bool bDestroy);

    // Message handlers of the pre-processing.
    bool OnNcHitTest(LRESULT& lResult, CPoint ptScreen);
    bool OnNcCalcSize(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    bool OnNcMouseMove(LRESULT& lResult, UINT nMsg, LPARAM lParam);
    bool OnNcLButtonDown(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(LRESULT& lResult, LPARAM lParam);
    bool OnSysCommandPre(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    void OnSysCommandPost(WPARAM wParam);
    void FixMdiClientStyles();

    // The own move and size loops; true when a loop ran.
    bool RunOwnMoveLoop(CPoint ptStart);
    bool RunOwnSizeLoop(UINT nHitTest, CPoint ptStart);
    bool RunOwnLoop(bool bSizing, UINT nHitTest, CPoint ptStart);
};
