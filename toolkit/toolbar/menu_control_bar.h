// CExtMenuControlBar: the tool bar that stands in for a frame's platform menu.
// Each top-level item of the frame's menu (or of the document menu the MDI
// client installs) is a button whose drop-down is the item's popup, shown
// as a toolkit popup menu. The bar hooks the frame, the MDI client and the
// active MDI child so that it can take over every menu they try to put on
// the frame, keep the maximized child's icon and caption buttons on the bar,
// show the frame's and the child's system menus as toolkit popups and see
// the keyboard (menu_bar_keyboard.cpp) through a message spy of the thread.
// Outside a frame it hooks its parent.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_sink.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

class CExtBarMdiDocButton;
class CExtBarMdiRightButton;
class CExtCustomizeCmdTreeNode;

class CExtMenuControlBar : public CExtToolControlBar,
                           public CExtHookSink,
                           public CExtHookSpy,
                           public CExtCustomizeSite::ICustomizeMenuBar
{
    DECLARE_DYNCREATE(CExtMenuControlBar)
public:
    // Option byte.
    enum : BYTE
    {
        OPTION_TRANSIENT_PLAIN_COMMANDS = 0x01,
        OPTION_MDI_FRAME = 0x02,
        OPTION_MULTI_ROW = 0x04,
        OPTION_POST_TRACK_MESSAGE = 0x08,
        OPTION_REHOOK_PENDING = 0x10,
        OPTION_UPDATE_PENDING = 0x20,
        OPTION_SELECT_FIRST_ITEM = 0x40,
        OPTION_FRAME_SYSTEM_MENU = 0x80,
    };
    // State byte.
    enum : BYTE
    {
        STATE_CHILD_SYSTEM_MENU = 0x01,
        STATE_DOC_BUTTON_CLOSES = 0x02,
        STATE_PENDING_ALT = 0x04,
        STATE_FRAME_COMMAND_KEEPS_TRACKING = 0x08,
    };
    // Tracking byte.
    enum : BYTE
    {
        TRACKING_KEYBOARD = 0x01,
        TRACKING_SYSTEM_MENU = 0x02,
    };
    // Timers of the bar window (13, 14 and 16 arrive as posted WM_TIMER).
    enum : UINT_PTR
    {
        kTimerRehook = 13,
        kTimerUpdate = 14,
        kTimerFindMdiClient = 15,
        kTimerRemoveFrameMenu = 16,
    };
    // Transient commands of the menu items live in the bar's profile with
    // these state bits; every rebuild removes them first.
    static constexpr DWORD kTransientCommandFlags = 0x40 | 0x10;

    // The layout record of the MDI caption-button group.
    struct MdiButtonsMetrics
    {
        CWnd* m_pChild = nullptr;
        CExtMenuControlBar* m_pBar = nullptr;
        int m_nPartWidth = 0;
        int m_nPartHeight = 0;
        int m_nTotalWidth = 0;
        int m_nTotalHeight = 0;
        // 0x01 valid, 0x02 close, 0x04 maximize, 0x08 minimize and restore,
        // 0x10 help.
        BYTE m_nFlags = 0;
        CRect m_rcClose, m_rcMaximize, m_rcRestore, m_rcMinimize, m_rcHelp;
        bool IsValid() const { return (m_nFlags & 0x01) != 0; }
        bool HasClose() const { return (m_nFlags & 0x02) != 0; }
        bool HasMaximize() const { return (m_nFlags & 0x04) != 0; }
        bool HasMinimizeRestore() const { return (m_nFlags & 0x08) != 0; }
        bool HasHelp() const { return (m_nFlags & 0x10) != 0; }
        // The part rectangles for a button rectangle (empty: all empty).
        void CalcParts(const CRect& rcButton, bool bHorizontal);
    };

    // The help hot key: a virtual key and the modifier bits 0x10 Alt,
    // 0x04 Shift, 0x08 Ctrl.
    struct ActivationHotKey
    {
        WORD m_nVirtKey = 0;
        BYTE m_nModifiers = 0;
    };

    static UINT g_nMsgPrepareSystemMenu;
    static bool g_bHideEmptyChevron;
    // A popup of a bar was expanded (its rarely used items shown).
    static bool g_bPopupExpanded;
    // Alt was combined with another key: its release does not activate.
    static bool g_bAltUsed;
    // A one-shot suppression of the next key message after numeric-pad Alt.
    static bool g_bNumPadAlt;

    CExtMenuControlBar();
    ~CExtMenuControlBar() override;

    // ---- menus -------------------------------------------------------------
    // The document menu when it holds one, else the frame menu, else null.
    virtual HMENU GetMenu() const;
    // Forgets both menus (destroying only an own frame menu), loads the
    // menu resource, registers its commands and rebuilds the buttons.
    virtual bool LoadMenuBar(UINT nResourceID);
    // Rebuilds every button from the menu context's tree or the menu.
    virtual bool UpdateMenuBar(bool bDoRecalcLayout = true);
    virtual void SetWindowMenuText(LPCTSTR lpszText);
    const CString& GetWindowMenuText() const { return m_sWindowMenuText; }
    // The customization menu context whose active tree the buttons show;
    // nullptr: the buttons come from the menu.
    CExtCustomizeSite::CustomizeMenuContext* GetMenuContext() override { return m_pMenuContext; }
    virtual CExtCustomizeSite::CustomizeMenuContext* SetMenuContext(CExtCustomizeSite::CustomizeMenuContext* pContext);
    virtual CExtCustomizeSite::CustomizeMenuContext* DetachMenuContext() { return SetMenuContext(nullptr); }
    // With a customization site, takes the context the site chooses for
    // the active view (the current one, else the active one) when it
    // differs from the bar's; a site that no longer registers the bar takes
    // the context away. Without a site the bar keeps its own.
    virtual void SyncMenuContext();
    // The site's rebuild: the buttons again, from the context or the menu.
    void RebuildButtons(bool bRecalc) override { UpdateMenuBar(bRecalc); }
    // A platform menu on the frame is taken away and a rebuild posted.
    virtual void RemoveFrameMenu();

    // ---- the MDI side ------------------------------------------------------
    virtual bool IsMdiFrameMode() const { return (m_nOptions & OPTION_MDI_FRAME) != 0; }
    // The active MDI child that counts (visible, or the framework's rules),
    // with its maximized state; null outside MDI frame mode.
    virtual HWND GetActiveMdiChild(bool* pbMaximized = nullptr) const;
    virtual bool RehookActiveMdiChild();
    virtual bool HookMdiClient(HWND hWndMdiClient);
    virtual void PostDelayedRehook();
    virtual void PostDelayedUpdate();
    virtual bool AreMdiButtonsEnabled() const { return true; }
    // The document icon at the start and the caption group at the end
    // follow the active child's maximized state; see menu_bar_mdi_buttons.cpp.
    virtual bool SyncMdiButtons(bool bRefresh = false);
    virtual int GetMdiButtonsMetrics(MdiButtonsMetrics& metrics, CExtBarButton* pButton, bool bHorizontal);
    HWND GetMdiClient() const;

    // ---- tracking and system menus (menu_bar_tracking.cpp) ----------------
    // Leaves keyboard tracking and delivers the track message to itself
    // (posted with the post option).
    bool TrackButtonMenu(int nIndex, bool bNoAnimation = false, bool bByKeyboard = false, LPARAM lParam = 0) override;
    virtual bool TrackSystemMenu(HWND hWnd, const POINT* pPoint, bool bByKeyboard, const RECT* pRectExclude, int nAlign,
                                 bool bFromDocButton);
    virtual bool TrackFrameSystemMenu(const POINT* pPoint, bool bByKeyboard);
    virtual bool TrackMdiChildSystemMenu(const POINT* pPoint, bool bByKeyboard);
    // The handler of the track message (index, select first).
    void OnTrackButtonMenuMessage(int nIndex, bool bSelectFirst);

    // ---- keyboard (menu_bar_keyboard.cpp) ---------------------------------
    virtual bool TranslateKeyboard(MSG* pMsg);
    virtual bool IsKeyboardTrackingMode() const { return (m_nTracking & TRACKING_KEYBOARD) != 0; }
    virtual void SetKeyboardTrackingMode(bool bOn);
    virtual void SetKeyboardTrackedIndex(int nIndex) { m_nKeyboardTrackedIndex = nIndex; }
    int GetKeyboardTrackedIndex() const { return m_nKeyboardTrackedIndex; }
    virtual int GetKeyTipSelectedIndex() const { return -1; }
    // Key-tip mode of the bar: every button's key tip shown (only on a bar
    // that supports key tips, in the active window's family), or all of
    // them hidden and the typed characters forgotten.
    virtual void EnterKeyTipMode();
    virtual void LeaveKeyTipMode();
    virtual void UpdateKeyboardHighlight(bool bRedraw);
    virtual void ExitKeyboardTracking(bool bRedraw);
    virtual const ActivationHotKey* GetActivationHotKey() const { return m_bHasHotKey ? &m_hotKey : nullptr; }
    // The help hot key is absent unless the application sets it.
    void SetActivationHotKey(const ActivationHotKey* pHotKey);
    virtual bool IsFrameCommandKeepsTracking() const { return (m_nState & STATE_FRAME_COMMAND_KEEPS_TRACKING) != 0; }

    // ---- options -----------------------------------------------------------
    BYTE GetOptions() const { return m_nOptions; }
    void ModifyOptions(BYTE nAdd, BYTE nRemove) { m_nOptions = static_cast<BYTE>((m_nOptions & ~nRemove) | nAdd); }
    BYTE GetState() const { return m_nState; }
    void ModifyState(BYTE nAdd, BYTE nRemove) { m_nState = static_cast<BYTE>((m_nState & ~nRemove) | nAdd); }
    BYTE GetTrackingByte() const { return m_nTracking; }
    HWND GetHookedChild() const { return m_hWndHookedChild; }

    // ---- tool-bar overrides ------------------------------------------------
    CExtBarContentExpandButton* CreateContentExpandButton() override;
    CSize GetDefaultButtonSize() const override;
    bool IsMultiRowLayout() const override;
    bool IsRightToLeftLayout() const override;
    bool IsRightToLeftOrder() const override;
    bool IsMenuBarLike() const override { return true; }
    // The tool bar's arrangement, then the MDI caption group pushed to the
    // far end (before the chevron) and the empty chevron's hiding.
    void RecalcButtonsLayout() override;
    void OnSystemSettingsChanged() override;
    // Keyboard tracking and bar menus end when the bar is dragged; after the
    // drag the MDI buttons follow the new place.
    void OnDragStart(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate) override;
    void OnDragEnd(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate, bool bCancel) override;
    // While the keyboard tracks, the mouse moves the tracked item instead of
    // the hover.
    bool HandleMouseMove(UINT nFlags, CPoint ptClient) override;

    // ---- the hooks ---------------------------------------------------------
    // Key messages go to the focus window, which the window hooks never
    // see: the bar watches the thread's retrieved messages for those of its
    // frame (or host) and its descendants, and a consumed one becomes
    // WM_NULL.
    bool OnHookSpyGetMsg(MSG* pMsg) override;
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;
    void OnPostHookWndMsg(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    // A print preview shows in the bar's frame (CExtPrintPreviewQuery); never
    // for a bar hosted outside a frame.
    bool IsInPrintPreview() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    int OnCreateBar();
    void OnDestroyBar();
    void OnBarTimer(UINT_PTR nIDEvent);
    bool OnFrameHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    bool OnChildHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    bool OnMdiClientHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    // The keyboard's look at a message of a hooked window.
    bool TranslateHookedMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Left/Right past the edge of an open popup (bNext: Right).
    bool OnPopupNextPrev(LRESULT& lResult, bool bNext);
    // Ends tracking on a frame command, size or activation message.
    void OnFrameCommandReset(bool bFromChild);
    // The frame window whose messages the bar watches (the docking frame's
    // topmost non-child ancestor), or the host outside a frame.
    HWND GetFrameHwnd() const;
    // The top-level window of the docking frame.
    HWND GetTopFrameHwnd() const;
    bool IsHostedOutsideFrame() const { return m_bFixedMode; }
    // The next navigable button after (or before) the index, wrapping.
    int NextNavigable(int nIndex, bool bForward) const;
    bool IsOleInPlaceActive() const { return false; }
    // The keyboard's mnemonic search over the other tool bars.
    bool TranslateMnemonicOnOtherBars(TCHAR chKey);
    bool ActOnMnemonicButton(CExtToolControlBar* pBar, int nIndex);
    bool TranslateTrackingKey(UINT nVirtKey, bool bUp, bool bAlt, bool bShift);
    // A letter or digit typed while the keyboard tracks in key-tip mode.
    bool TranslateKeyTipChar(UINT nVirtKey, bool bUp);

    HMENU m_hFrameMenu = nullptr;
    bool m_bOwnsFrameMenu = false;
    HMENU m_hDocumentMenu = nullptr;
    CExtCustomizeSite::CustomizeMenuContext* m_pMenuContext = nullptr;
    UINT m_nMdiButtonsCmdID = 0;
    HWND m_hWndHookedChild = nullptr;
    HWND m_hWndHookedFrame = nullptr;
    HWND m_hWndHookedDockFrame = nullptr;
    HWND m_hWndMdiClient = nullptr;
    CString m_sWindowMenuText;
    BYTE m_nTracking = 0;
    BYTE m_nOptions = 0xCC;
    BYTE m_nState = 0x03;
    int m_nKeyboardTrackedIndex = -1;
    int m_nLastHighlightedIndex = -1;
    bool m_bFindMdiClientRetried = false;
    bool m_bFrameDestroying = false;
    bool m_bActivatingFromMaximized = false;
    bool m_bHasHotKey = false;
    ActivationHotKey m_hotKey;
};
