// CExtResizableDialog: the base of every toolkit and client dialog, built in
// three layers over the toolkit's dialog base CExtResDlg (templates through
// the resource manager, template hooks, paint-manager bridge):
//
// - CExtWS: the themed background and WM_CTLCOLOR answers, the size gripper
//   (a child window of its own, CExtWSGripper), the system menu, and the
//   placement kept in the application profile (placement.h);
// - CExtWA: children anchored to the dialog's client size by percentages plus
//   offsets, and the track-size limits (the dialog never gets smaller than it
//   was when it first appeared);
// - CExtResizableDialog: Tab navigation through nested child dialogs,
//   mnemonic keys of toolkit buttons, focus restore, and Enter/Escape
//   ignored by a dialog embedded in another window.
//
// Every layer handles its messages in its WindowProc; the message maps of
// derived dialogs see the messages first through the framework's default
// handling.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/base/res_dlg.h"
#include "toolkit/frame/placement.h"
#include "toolkit/frame/ws_gripper.h"
#include "toolkit/theme/core/paint_control_frames.h"

#include <vector>

class CExtWS : public CExtResDlg
{
    DECLARE_DYNAMIC(CExtWS)
public:
    // The timer that watches a toolkit system menu while it tracks.
    enum : UINT
    {
        TIMER_ID_SYSTEM_MENU = 301,
        // The control id of the gripper window.
        GRIPPER_CTRL_ID = 0x7FFE,
    };
    // Bits of m_nWsFlags.
    enum : BYTE
    {
        WSF_SAVE_RESTORE = 0x02,
        WSF_SYS_MENU_TRACKING = 0x04,
        WSF_SHOW_GRIPPER = 0x08,
        WSF_SUBCLASS_CHILDREN = 0x10,
        WSF_GRIPPER_RTL = 0x20,
    };

    CExtWS();
    explicit CExtWS(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtWS(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual void ShowSizeGripper(bool bShow = true);
    // Save and restore of the placement under a profile section and entry
    // (placement.h). SavePosition and LoadPosition answer false when either
    // text is empty or there is no window.
    virtual bool SavePosition();
    virtual bool LoadPosition(bool bForceHide = false);
    // Keeps both texts (nullptr: empty), saves the placement at WM_DESTROY
    // from now on and restores the stored one at once; answers whether a
    // stored placement was applied.
    virtual bool EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide = false);
    virtual void DisableSaveRestore();
    // Opens the dialog's system menu at a screen point (nullptr: below the
    // caption at the frame edge); false for a dialog that is no popup
    // window, has no system menu, or when nothing was tracked. The menu runs
    // through the installed CExtSystemMenuServices (frame_popup_services.h);
    // the chosen command is posted as WM_SYSCOMMAND.
    virtual bool TrackSystemMenu(const POINT* pPtScreen, bool bSelectFirst);
    // Creates (or moves) the gripper window in the bottom-right corner.
    virtual void CreateSizeGripper();

    bool IsSizeGripperVisible() const { return (m_nWsFlags & WSF_SHOW_GRIPPER) != 0; }
    HWND GetSizeGripperHwnd() const { return m_wndGripper.GetSafeHwnd(); }
    // -1: the theme paints the background.
    COLORREF GetBkColor() const { return m_clrBackground; }
    void SetBkColor(COLORREF clr);
    // Subclass the template's controls with the themed toolkit controls
    // right after WM_INITDIALOG (toolkit dialogs that are built from plain
    // templates; subclass_child_controls.h).
    void EnableChildSubclassing(bool bEnable);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Fills the client area as the theme or the background colour asks.
    void PaintDialogBackground(CDC& dc);
    bool HasOwnMapEntry(UINT nMessage) const;
    bool IsDialogWindow() const;
    LRESULT OnPaintMessage();
    LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PlaceGripper();

    CString m_sSection;
    CString m_sEntry;
    BYTE m_nWsFlags = 0;
    COLORREF m_clrBackground = static_cast<COLORREF>(-1);
    CExtWSGripper m_wndGripper;
};

class CExtWA : public CExtWS
{
    DECLARE_DYNAMIC(CExtWA)
public:
    // Bits of m_nWaFlags.
    enum : BYTE
    {
        WAF_INITIALISED = 0x01,
        WAF_MAX_TRACK = 0x02,
        WAF_MIN_TRACK = 0x04,
        WAF_MAXIMIZED = 0x08,
    };

    // One anchored child: each edge sits at a percentage of the client width
    // (left, right) or height (top, bottom) plus an offset in pixels.
    struct RDI_t
    {
        int nLeftPercent, nTopPercent, nLeftOffset, nTopOffset;
        int nRightPercent, nBottomPercent, nRightOffset, nBottomOffset;
    };

    CExtWA();
    explicit CExtWA(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtWA(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // (0,0,100,0) stretches with the width, (100,100,100,100) moves with the
    // bottom-right corner; right and bottom both -1 take the left and top
    // values (the child moves without being resized). False when left and
    // top are both -1, the dialog has no window or the window is no
    // descendant of it; a second anchor replaces the first.
    virtual bool AnchorByHwnd(HWND hWnd, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    bool AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    // Moves every anchored child for a client size (negative: the current
    // one) in one deferred batch; children that are gone leave the map.
    virtual void ArrangeAnchoredControls(int cx = -1, int cy = -1);
    // Fills the limits that are set; true.
    virtual bool GetTrackSizeLimits(MINMAXINFO* pMMI);

    // The limits; the minimum is fixed by the first WM_SIZE.
    void SetMinTrackSize(const CSize& size);
    void SetMaxTrackSize(const CSize& size);
    void SetMaximizedRect(const CRect& rc);
    CSize GetMinTrackSize() const { return m_sizeMinTrack; }
    bool IsMinTrackSizeSet() const { return (m_nWaFlags & WAF_MIN_TRACK) != 0; }
    int GetAnchorCount() const { return static_cast<int>(m_arrAnchors.size()); }
    const RDI_t* FindAnchor(HWND hWnd) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsInsideMdiClient() const;

    BYTE m_nWaFlags = 0;
    CSize m_sizeMinTrack{0, 0};
    bool m_bMinTrackFromFirstSize = false; // the minimum is the first size, not one set
    CSize m_sizeMaxTrack{0, 0};
    CPoint m_ptMaxPos{0, 0};
    CSize m_sizeMaxSize{0, 0};
    // In the order the children were anchored.
    std::vector<std::pair<HWND, RDI_t>> m_arrAnchors;
};

class CExtResizableDialog : public CExtWA, public CExtHookSpy, public CExtBackgroundColorThemeServices
{
    DECLARE_DYNAMIC(CExtResizableDialog)
public:
    // Bits of m_nRdState and m_nRdOptions.
    enum : BYTE
    {
        RDS_IDLE_UPDATE = 0x01,
        RDS_IDLE_UPDATE_RUNNING = 0x02,
        RDO_SIZE_MOVE_LOOP = 0x01,
        RDO_NESTED_TAB_NAVIGATION = 0x02,
    };

    CExtResizableDialog();
    explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CExtResizableDialog() override;

    // "Dialog".
    LPCTSTR GetDialogKindName() const override;
    // CExtBackgroundColorThemeServices: the dialog's own background colour
    // (-1: the theme's), which the frames of its edits show around them.
    COLORREF QueryBackgroundColor() override { return GetBkColor(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    bool IsNestedTabNavigationEnabled() const { return (m_nRdOptions & RDO_NESTED_TAB_NAVIGATION) != 0; }
    void EnableNestedTabNavigation(bool bEnable);
    // The process-wide default of nested Tab navigation for new dialogs (on).
    static bool g_bNestedTabNavigationDefault;

    // The next (previous) Tab stop after hWndCurrent (nullptr: from the
    // start or end of hWndContainer) inside hWndRoot: visible, enabled
    // windows with WS_TABSTOP; windows with DS_CONTROL or WS_EX_CONTROLPARENT
    // are entered, never taken; the walk wraps at the root. nullptr when
    // there is none.
    static HWND FindNextTabStop(HWND hWndRoot, HWND hWndContainer, HWND hWndCurrent, bool bBackwards);

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // The thread's focus changes (WH_CBT, not a window-procedure hook, which
    // would run for every message the thread's windows receive): when a
    // window loses the focus to a descendant of the dialog outside a
    // size-move loop, that descendant becomes the saved focus that
    // WM_SETFOCUS of the dialog gives on.
    bool HookSpyCbt(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam) override;
    // Whether a move or size loop runs on the thread: the platform's (of any
    // window), a skinned window's own, or the dialog's (RDO_SIZE_MOVE_LOOP).
    bool IsInsideSizeMoveLoop() const;

    bool PreTranslateTab(MSG* pMsg);
    bool PreTranslateMnemonic(MSG* pMsg);

    BYTE m_nRdState = 0;
    HWND m_hWndSavedFocus = nullptr;
    BYTE m_nRdOptions = 0;

    // Around the SetFocus of a Tab step (process-wide, user-interface thread).
    static bool g_bTabStepInProgress;
    static bool g_bTabStepBackwards;
};
