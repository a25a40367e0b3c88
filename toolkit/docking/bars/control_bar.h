// CExtControlBar: the base of every bar of the toolkit (the client's "Lista de
// Lances" and "Histórico" bars, tool bars, the menu bar, the ribbon and the
// docking containers). Over the framework's CControlBar it gives a themed
// non-client area with a caption, caption buttons and splitters
// (control_bar_nc.cpp), rows of resizable bars in the frame's dock bars with
// their resizing loops (control_bar_rows.cpp), caption flashing, caption-button
// tips through the menus' shared tip window, and a window class of its own
// ("Talvex-ControlBar"). The frame keeps the bars in the framework's docking
// structures (dock site, dock bars of toolkit/docking/bars/dock_bar.h, dock
// context).
//
// The operations of the other docking parts (drag docking in
// drag_docking.cpp, splitting, tabbing, floating in the toolkit's mini frame,
// auto-hide areas, the docking state, bar menus) are declared here in their
// order; those still thin answer "nothing done" (see README.md).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/docking/bars/docked_position_record.h"
#include "toolkit/menu/customize_drop_interfaces.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/bar_services.h"

#include <vector>

class CExtBarNcAreaButton;
class CExtCustomizeSite;
class CExtDockBar;
class CExtDynControlBar;
class CExtDynTabControlBar;
class CExtMiniDockFrameWnd;
class CExtPopupMenuTipWnd;

class CExtControlBar : public CControlBar,
                       public CExtMouseCaptureSink,
                       public CExtAnimationSite,
                       public CExtControlBarThemeServices,
                       public CExtPopupMenuWnd::ITearOffBar,
                       public ICustomizeDropTarget,
                       public ICustomizeDropSource
{
    DECLARE_DYNCREATE(CExtControlBar)
public:
    // ---- records of the registered messages ---------------------------------

    // g_nMsgCustomNcAreaQuery (WPARAM: the record, LPARAM 0). A receiver
    // that measures (m_hDC nullptr) or paints (m_hDC the painting DC) the
    // bar's non-client area itself sets m_bHandled.
    struct CustomNcAreaQuery
    {
        CustomNcAreaQuery(CExtControlBar* pBar, HDC hDC) : m_bHandled(false), m_hDC(hDC), m_pBar(pBar) {}
        bool m_bHandled;
        HDC m_hDC;
        CExtControlBar* m_pBar;
    };
    // g_nMsgQueryFocusChangingEnabled (WPARAM: the record, LPARAM 0). A
    // receiver clears m_bAnswer to keep the focus where it is.
    struct FocusChangeQuery
    {
        FocusChangeQuery(HWND hWndAsking, HWND hWndNewFocus)
            : m_bAnswer(true), m_hWndAsking(hWndAsking), m_hWndNewFocus(hWndNewFocus)
        {}
        bool m_bAnswer;
        HWND m_hWndAsking;
        HWND m_hWndNewFocus;
    };
    // g_nMsgDrawTrackedArea (WPARAM: the record, LPARAM 0), sent to the
    // docking frame before a tracker or docking outline is inverted on the
    // screen. A receiver that drew (or erased) it itself sets m_bHandled.
    struct TrackedAreaPaintData
    {
        enum e_area_kind_t : int
        {
            AREA_SPLITTER = 0, // the tracker of row or bar resizing
            AREA_OUTLINE = 2,  // a docking outline
            AREA_TAB = 3,      // a tab-shaped docking outline
        };
        TrackedAreaPaintData(CExtControlBar* pBar, HDC hDC, int nAreaKind, const RECT& rc, bool bErase)
            : m_pBar(pBar), m_hDC(hDC), m_nAreaKind(nAreaKind), m_rc(rc), m_bErase(bErase), m_bHandled(false)
        {}
        CExtControlBar* m_pBar;
        HDC m_hDC;
        int m_nAreaKind;
        // In the window coordinates of the window whose DC m_hDC is.
        RECT m_rc;
        bool m_bErase;
        bool m_bHandled;
    };

    // g_nMsgConstructPopupMenu (WPARAM: the record, LPARAM 0): a bar menu
    // is announced to the frame that owns the bars before it is filled
    // (m_bPostNotification false; a true answer means the receiver filled
    // it) and after.
    class POPUP_MENU_EVENT_DATA
    {
    public:
        // The event types: who opens the menu (and the message it comes with).
        enum : WORD
        {
            EVENT_DOCK_BAR = 0,             // WM_CONTEXTMENU of a dock bar
            EVENT_BAR_CLIENT = 1,           // right-button release in a bar's client area
            EVENT_BAR_NC = 2,               // right-button release in a bar's non-client area
            EVENT_STATUS_BAR = 3,           // the status bar's context menu
            EVENT_AUTO_HIDE_SLIDER = 4,     // the caption of a bar slid out of its auto-hide area
            EVENT_MINI_FRAME_CAPTION = 5,   // right-button press on a floating frame's caption
            EVENT_MENU_BAR = 6,             // the menu bar's context menu
            EVENT_MDI_TABS = 7,             // an MDI tab window's context menu
            EVENT_AUTO_HIDE_AREA = 8,       // an auto-hide area's tab strip
            EVENT_TABBED_STRIP = 9,         // the tab strip of a tabbed group
            EVENT_OPTIONS_BUTTON = 10,      // the Options caption button, the whole menu
            EVENT_OPTIONS_BARS = 11,        // the Options caption button, its bars submenu
            EVENT_CHEVRON = 12,             // a tool bar's chevron, the whole menu
            EVENT_CHEVRON_BEFORE_BARS = 13, // a tool bar's chevron, before its bars submenu
            EVENT_CHEVRON_BARS = 14,        // a tool bar's chevron, its bars submenu
            EVENT_DYNAMIC_OPTIONS = 15,     // the Options caption button of a dynamic bar
            EVENT_TAB_PAGE_CONTAINER = 16,  // a tab page container's context menu
        };
        // A negative coordinate of ptScreen: the cursor position.
        POPUP_MENU_EVENT_DATA(WORD nEventType, CExtPopupMenuWnd* pPopup, CWnd* pWndSource, POINT ptScreen, UINT nMsgID,
                              CObject* pObjectSource = nullptr);
        virtual ~POPUP_MENU_EVENT_DATA() = default;
        // Types 0 to 6, 11 and 14 list the frame's bars.
        virtual bool IsControlBarMenuListNotification() const;
        // Sends the record to the target (the source bar's dock site, else
        // the source's parent frame, past a mini frame, else its parent
        // window); the receiver's answer, false without a target.
        virtual bool NotifyTarget(bool bPost);

        WORD m_nEventType;
        CExtPopupMenuWnd* m_pPopup;
        CWnd* m_pWndSource;
        UINT m_nMsgID;
        CObject* m_pObjectSource;
        CWnd* m_pWndTarget;
        bool m_bPostNotification : 1;
        CPoint m_ptScreen;
    };

    // g_nMsgQueryRepositionCalcEffect (WPARAM: the record, LPARAM 0), sent by
    // RepositionBarsWithQuery to every permanent child of the window laid
    // out. In a query pass a receiver that takes no space sets the answer
    // (bit 0x10) and then gets no WM_SIZEPARENT in that pass.
    class BarQueryData
    {
    public:
        enum : WORD
        {
            KIND_MASK = 0x000F, // 0 lay out, 1 query, 2 lay out with extra borders
            ANSWER_NO_SPACE = 0x0010,
        };
        BarQueryData(WORD nFlags, CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, LPRECT pRect,
                     LPCRECT pRectClient, bool bStretch)
            : m_nFlags(nFlags), m_pWnd(pWnd), m_nIDFirst(nIDFirst), m_nIDLast(nIDLast), m_nIDLeftOver(nIDLeftOver),
              m_pRect(pRect), m_pRectClient(pRectClient), m_bStretch(bStretch)
        {}
        UINT GetKind() const { return m_nFlags & KIND_MASK; }
        bool IsKindOne() const { return GetKind() == 1; }
        bool GetAnswer() const { return (m_nFlags & ANSWER_NO_SPACE) != 0; }
        void SetAnswer(bool bAnswer)
        {
            if (bAnswer)
                m_nFlags |= ANSWER_NO_SPACE;
            else
                m_nFlags &= static_cast<WORD>(~ANSWER_NO_SPACE);
        }
        WORD m_nFlags;
        CWnd* m_pWnd;
        UINT m_nIDFirst;
        UINT m_nIDLast;
        UINT m_nIDLeftOver;
        LPRECT m_pRect;
        LPCRECT m_pRectClient;
        bool m_bStretch : 1;
    };

    // ---- registered messages (names in docking_messages.h) ------------------

    static UINT g_nMsgCustomNcAreaQuery;
    static UINT g_nMsgQueryFocusChangingEnabled;
    static UINT g_nMsgConstructPopupMenu;
    static UINT g_nMsgPutToPopupMenu;
    static UINT g_nMsgQueryIcon;
    static UINT g_nMsgCreateTabbedBar;
    static UINT g_nMsgDrawTrackedArea;
    static UINT g_nMsgQueryRepositionCalcEffect;

    // ---- class-wide values (the client changes none of them) ----------------

    // Every constructed bar, in construction order.
    static std::vector<CExtControlBar*>& GetAllBars();
    // The layout lock: the seven permission queries answer false and no bar
    // puts itself into bar menus.
    static bool g_bDockingLocked;
    // The answer of IsCustomNcAreaQueryEnabled.
    static bool g_bCustomNcAreaQueryEnabled;
    // The answer of IsCloseDelayed.
    static bool g_bCloseDelayed;
    // The answer of GetDragOverTabSelectDelay, in ms.
    static int g_nDragOverTabSelectDelay;
    // Caption-button tips through the menus' shared tip window.
    static bool g_bUseAdvancedToolTips;
    // When not -1 it replaces the theme's dock-marker style (GetDockingMetric).
    static int g_nDockingMetricOverride;
    // The area the cursor is kept in while a row is resized (reset at every
    // row resize).
    static RECT g_rcRowResizeLimit;
    // The four cursors: the arrow (the class cursor and the caption
    // buttons'), size-all, size-WE, size-NS; the system's, loaded when the
    // start-up's control-bar step first asks for them and kept. Reached by
    // their old names g_hCursorArrow, g_hCursorSizeAll, g_hCursorSizeWE and
    // g_hCursorSizeNS (macros below the class).
    struct BarCursors
    {
        BarCursors();
        HCURSOR m_hArrow;
        HCURSOR m_hSizeAll;
        HCURSOR m_hSizeWE;
        HCURSOR m_hSizeNS;
    };
    static const BarCursors& GetBarCursors();
    // "Talvex-ControlBar" is registered.
    static bool g_bControlBarClassRegistered;
    // The bar FloatControlBar is floating, for the duration of the call
    // (OnVisibilityChangedInRow does nothing meanwhile).
    static CExtControlBar* g_pBarBeingFloated;
    // Tabbed containers: their tab strips along the top instead of the
    // bottom; the tab style they create their strips with; their strips
    // register an OLE drop target (where OLE is initialised for the thread);
    // Ctrl+Page Up / Page Down cycle their tabs.
    static bool g_bTabsAtTop;
    static int g_nTabbedTabStyle;
    static bool g_bTabWndDropTarget;
    static bool g_bTabWndKeyCycling;
    // Auto-hide areas and their slider (dyn_auto_hide_area.h,
    // dyn_auto_hide_slider.h): the slide animation's steps and step time
    // (either 0: no animation), no animation when sliding out or in, the
    // areas' OLE drop target, Ctrl+Page Up/Down cycling, a click on the
    // selected tab sliding its bar in, the tab style without bit 0x8000, and
    // the mode of tab style bit 0x800000 (1: on).
    static int g_nAutoHideAnimationStepCount;
    static int g_nAutoHideAnimationStepTime;
    static bool g_bNoAutoHideAnimationOnShow;
    static bool g_bNoAutoHideAnimationOnHide;
    static bool g_bAutoHideAreaDropTarget;
    static bool g_bAutoHideAreaKeyCycling;
    static bool g_bAutoHideAreaClickToggle;
    static bool g_bAutoHideAreaNoStyle8000;
    static int g_nAutoHideTabFlagMode;
    // The override when it is not -1, else the theme's dock-marker style:
    // below 1 drags draw outlines, from 1 they show dock markers.
    static int GetDockingMetric();
    // Drag docking: the caption band of target bars (tab kinds) lies along
    // their bottom instead of their top.
    static bool g_bDragCaptionAtBottom;
    // The resizing and dragging loops run the thread's idle processing
    // between messages.
    static bool g_bEnableOnIdleCalls;
    // The alignment and border bits of a dock bar's side (top 0x2800, bottom
    // 0x8200, left 0x1400, right 0x4100); 0 for another id.
    static DWORD GetDockBarStyle(UINT nDockBarID);

    // ---- construction and creation -------------------------------------------

    // Appends the bar to the bar list and registers the window class (a
    // failure is reported later by CreateBar).
    CExtControlBar();
    // Leaves the bar list, deletes the caption buttons.
    ~CExtControlBar() override;

    // Registers "Talvex-ControlBar" once per run; an already registered class
    // is accepted.
    static bool RegisterBarClass();

    BOOL DestroyWindow() override;

    // Members, in their order (defaults of the constructor).
    bool m_bCaptionAlwaysOnTop : 1;                   // the caption lies along the top in every position
    bool m_bEraseBackground : 1;                      // WM_ERASEBKGND erases (children excluded)
    bool m_bFixedMode : 1;                            // outside a frame's docking (in a dialog)
    bool m_bParentLayout : 1;                         // answers WM_SIZEPARENT, reacts to system changes
    bool m_bUpdatesBlocked : 1;                       // no re-entrant updates (destroy, close, command UI)
    bool m_bNoFrameRefresh : 1;                       // skipped when a frame re-frames its bars
    bool m_bInBarMenus : 1;                           // puts its command into bar menus
    bool m_bNcButtonsDirty : 1;                       // caption buttons repositioned at the next WM_NCPAINT
    bool m_bFixedSize : 1;                            // the answer of IsFixedSize (tool bars)
    bool m_bNcPaintPosted : 1;                        // a WM_NCPAINT of PostNcPaint waits in the queue
    bool m_bNcPaintDue : 1;                           // no WM_NCPAINT since the last PostNcPaint
    int m_nCaptionExtentHorz;                         // thickness of a caption along the top
    int m_nCaptionExtentVert;                         // thickness of a caption along the left edge
    int m_nFrameExtentVert;                           // height of the top and bottom resizing borders
    int m_nFrameExtentHorz;                           // width of the left and right resizing borders
    int m_nNcExtentHorz;                              // non-client width across the bar
    int m_nNcExtentVert;                              // non-client height along the bar
    int m_nTrackPos;                                  // cursor along the resizing axis while resizing
    int m_nTrackDelta;                                // tracked thickness (rows) or length change (bars)
    int m_nAutoHideWidth;                             // -1: the auto-hide area's default
    int m_nAutoHideHeight;                            // -1: the auto-hide area's default
    CSize m_sizeDockedH;                              // docked at the top or bottom: length cx, thickness cy
    CSize m_sizeDockedV;                              // docked at the left or right: thickness cx, length cy
    CSize m_sizeFloated;                              // floating
    CRect m_rcCaption;                                // window coordinates
    CRect m_rcRowSplitter;                            // between the bar's row and the next row inwards
    CRect m_rcTrailingSplitter;                       // after the bar in its row
    CRect m_rcLeadingSplitter;                        // before the bar in its row
    bool m_bRowResizing : 1;                          // a row resizing loop runs
    bool m_bBarResizing : 1;                          // a bar resizing loop runs
    bool m_bDragging : 1;                             // the bar is being dragged
    bool m_bDragPending : 1;                          // a press waits for the drag threshold
    bool m_bRepositionClient : 1;                     // the first child fills the client area
    bool m_bIgnoreSize : 1;                           // WM_SIZE does nothing
    bool m_bSuppressTips;                             // no caption-button tips, no framework tips
    int m_nReclaimLength;                             // length kept while hidden, taken back when shown
    int m_nRowLengthKept = 0;                         // the length it had before its row was squeezed
                                                      // (0: none), given back when the row has room
    int m_nRowAvailableLast = 0;                      // the row's length at its last layout
    bool m_bPinning = false;                          // leaving its row for an auto-hide area
    CPoint m_ptFloatPos;                              // the mini frame's top-left when it floated last
                                                      // (kNoFloatPos: never floated, none stored)
    CPoint m_ptDragOffsetFloating;                    // cursor offset of drags that start floating
    CPoint m_ptDragOffsetDockedH;                     // ... docked at the top or bottom
    CPoint m_ptDragOffsetDockedV;                     // ... docked at the left or right
    bool m_bCaptionActive : 1;                        // the focus is inside the bar
    bool m_bResizeAtLeadingEdge : 1;                  // the running bar resizing uses the leading splitter
    bool m_bNcHover : 1;                              // the cursor is over a caption button
    bool m_bHideOnEscape : 1;                         // Esc slides an auto-hidden bar back in
    bool m_bAutoHidden : 1;                           // in auto-hide mode
    CPoint m_ptLastDragPos;                           // (-1, -1): no drag step yet
    bool m_bKeepOnNcDestroy : 1;                      // PostNcDestroy does not delete the object
    int m_nFlashStepsLeft;                            // caption-flash steps still to run
    int m_nFlashPeriod;                               // ms
    UINT m_nFlashTimerId;                             // 99
    COLORREF m_clrFlashText;                          // -1: the theme's colour
    COLORREF m_clrFlashBack;                          // -1: the theme's colour
    bool m_bFlashPhaseOn : 1;                         // the current flash phase
    bool m_bCustomizable : 1;                         // takes part in customization
    bool m_bUpdateCmdUIWhenHidden : 1;                // the command-UI update runs while hidden
    int m_nDragPhaseValue;                            // the first drag or layout phase started and not ended
    bool m_bShowRecorded : 1;                         // DelayShow or a phase recorded the visibility
    bool m_bShowRequested : 1;                        // the recorded visibility
    int m_nBarKey;                                    // FindFrameBarByKey finds the bar by it
    std::vector<CExtBarNcAreaButton*> m_arrNcButtons; // caption buttons, owned
    CExtCustomizeSite* m_pCustomizeSite;              // cached; kCustomizeSiteNone: looked up, none
    bool m_bAppearanceFixed : 1;                      // the length stays in the next nested layout

    // The cached "looked up, none" value of m_pCustomizeSite.
    static CExtCustomizeSite* const kCustomizeSiteNone;

    // ---- framework virtual operations ----------------------------------------

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    void DelayShow(BOOL bShow) override;

    // ---- virtual operations, in their order -----------------------------------

    virtual bool PutIntoPopupMenu(CExtPopupMenuWnd* pPopup);
    virtual int GetCaptionExtentVert() const;
    virtual void SetCaptionExtentVert(int nExtent);
    virtual int GetCaptionExtentHorz() const;
    virtual void SetCaptionExtentHorz(int nExtent);
    virtual int GetFrameExtentHorz() const;
    virtual void SetFrameExtentHorz(int nExtent);
    virtual int GetFrameExtentVert() const;
    virtual void SetFrameExtentVert(int nExtent);
    virtual bool IsCustomNcAreaQueryEnabled() const;
    virtual int GetAutoHideWidth() const;
    virtual void SetAutoHideWidth(int nWidth);
    virtual int GetAutoHideHeight() const;
    virtual void SetAutoHideHeight(int nHeight);
    virtual const CRect& GetCaptionRect() const;
    virtual void SetCaptionRect(const RECT& rc);
    virtual const CRect& GetRowSplitterRect() const;
    virtual void SetRowSplitterRect(const RECT& rc);
    virtual const CRect& GetTrailingSplitterRect() const;
    virtual void SetTrailingSplitterRect(const RECT& rc);
    virtual const CRect& GetLeadingSplitterRect() const;
    virtual void SetLeadingSplitterRect(const RECT& rc);
    virtual bool IsCaptionActive() const;
    // Called after the frame's docking state was stored or loaded.
    virtual void OnFrameStateSerialized(bool bStored);
    // Keeps the bits 0x0040FFFF of dwStyle as the bar style; the window text
    // is lpszWindowName, else (nullptr) the text of command nID without "&",
    // else the string resource nID, cut before a first "\n". The window
    // style is (dwStyle & 0xFFBF0000) | WS_CLIPCHILDREN.
    virtual bool CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_DIALOGBAR,
                           DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                           CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE);
    virtual bool IsFramePrintPreview() const;
    virtual bool ShowByFrameCommand();
    virtual void RedrawCaption();
    virtual void OnFlashCaptionTimer();
    virtual bool IsFlashCaptionActive(bool* pbPhaseOn = nullptr) const;
    // Blinks the caption nSteps on-off cycles of nPeriod ms in the given
    // colours (-1: the theme's); nSteps or nPeriod below 1 stops a flash.
    virtual bool FlashCaption(int nSteps, int nPeriod, COLORREF clrText = COLORREF(-1),
                              COLORREF clrBack = COLORREF(-1));
    virtual void DisableClientWindow();
    virtual void EnableClientWindow();
    virtual void AddToCustomizeBarList(CObject* pToolbarsList);
    virtual bool IsFixedSize() const;
    virtual bool IsFixedSizeForLayout() const;
    virtual bool IsCaptionVisible(bool* pbOnTop = nullptr, bool* pbShown = nullptr) const;
    // The bar is the one visible resizable bar of the container a toolkit
    // mini frame holds: the frame's caption stands for the bar's.
    bool IsSoleBarOfMiniFrame() const;
    virtual void ShowBar(bool bShow, bool bDelay);
    virtual bool IsCloseDelayed() const;
    virtual int GetDragOverTabSelectDelay() const;
    virtual void PaintNcArea(CDC& dc);
    virtual void PaintClientBackground(CDC& dc);
    virtual CExtPopupMenuTipWnd* GetTipWnd();
    virtual void ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText);
    virtual bool IsSingleOnRow() const;
    virtual int GetMinWidth() const;
    virtual int GetMinHeight() const;
    virtual CSize GetMinFloatingSize() const;
    virtual CSize GetMinSize(bool bHorz) const;
    virtual DockedPositionRecord* GetDockedPositionRecord();
    virtual void SetDockedPositionRecord(const DockedPositionRecord& record);
    virtual void StoreDockedPosition();
    virtual void ResetDockedPosition();
    virtual bool SharesRowThickness() const;
    virtual void OnSystemSettingsChanged();
    virtual void RecalcNcFrame();
    // Has the non-client area repainted from the queue: one WM_NCPAINT is
    // posted while none waits, and it paints only when no WM_NCPAINT came
    // since the last request (every one paints the whole area as it is).
    void PostNcPaint();
    virtual bool IsResizingWithContent() const;
    virtual bool IsRowResizingLive() const;
    virtual bool IsBarResizingLive() const;
    virtual void RepositionClientWindow(int cx = -1, int cy = -1, bool bRedraw = true);
    virtual bool IsRowResizingEnabled(CExtControlBar* pBar) const;
    virtual bool IsRowResizing() const;
    virtual void RowResizeTrack();
    virtual void RowResizeEnd(bool bCancel);
    virtual void RowResizeStep();
    virtual bool IsBarResizingEnabled(CExtControlBar* pBar) const;
    virtual bool IsBarResizing() const;
    virtual void BarResizeTrack();
    virtual void BarResizeEnd(bool bCancel);
    virtual void BarResizeStep();
    virtual bool CanResizeTrailing() const;
    virtual bool CanResizeLeading() const;
    virtual void DrawRowResizeTracker(bool bErase);
    virtual void DrawBarResizeTracker(bool bErase);
    virtual bool SplitWithBar(CExtControlBar* pBar, UINT nDockBarID, int nPercent);
    // A docking target of drag docking (a later docking part).
    class InternalDraggingState_t;
    virtual bool ApplyDraggingState(InternalDraggingState_t* pState, bool bFinal);
    virtual bool IsDraggingEnabled(CExtControlBar* pBar) const;
    virtual int GetDragPhaseValue() const;
    virtual void OnDragPhaseNotify(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded);
    virtual void NotifyDragPhase(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded);
    virtual void OnLayoutPhase(CExtControlBar* pBar, int nKind, bool bStarted, bool bEnded);
    virtual void TrackDragging(CPoint ptScreen, CPoint ptOffset, int nThresholdX, int nThresholdY);
    virtual void StopDragging(bool bCancel);
    virtual void DragMoveStep(CPoint ptScreen, bool bCtrl);
    virtual void OnDragStart(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate);
    virtual void OnDragEnd(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate, bool bCancel);
    virtual void UpdateCursor(CPoint ptClient);
    virtual void QuerySplitterEdges(bool& bLeft, bool& bTop, bool& bRight, bool& bBottom) const;
    virtual void OnVisibilityChangedInRow();
    virtual void ReclaimRowLength();
    virtual void FocusOwnerWindow();
    virtual void OnFrameNcActivate(bool bActive);
    virtual bool IsCustomizeMode();
    virtual bool CanDockRelativeToBars() const;
    virtual bool CanTabWith(CExtControlBar* pBar) const;
    virtual bool CanDockBeside(CExtControlBar* pBar) const;
    virtual CExtDynTabControlBar* GetTabbedContainer() const;
    virtual CExtDynControlBar* GetDynContainer() const;
    virtual void OnBarCommand(bool bToggle);
    virtual void OnBarCommandUpdate(CCmdUI* pCmdUI, bool bToggle);
    virtual CExtMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    virtual int GetBarKey() const;
    virtual void SetBarKey(int nKey);
    virtual void ToggleDocking();
    virtual void FloatControlBar(int x, int y, DWORD dwStyle = CBRS_ALIGN_TOP);
    virtual bool DockControlBarToFrameEdge(UINT nDockBarID, bool bInnermost, CFrameWnd* pFrame = nullptr,
                                           bool bRecalcLayout = true);
    virtual bool DockControlBarRelative(int nPercent, CExtControlBar* pBarTarget, UINT nDockBarID,
                                        bool bIgnored = false);
    virtual bool DockBarBeside(CExtControlBar* pBar, bool bAlongEdge, bool bBefore, CFrameWnd* pFrame = nullptr,
                               bool bRecalcLayout = true);
    // Docks the bar at the leading end of the frame's dock bar nDockBarID of
    // circle nCircleNo (created when missing): at the right and bottom a new
    // first row, at the left and top the end of the last row. pFrame nullptr:
    // the dock site. With bRecalcLayout the circles are tidied first and the
    // frame lays out at once.
    virtual bool DockControlBarIntoCircle(UINT nDockBarID, UINT nCircleNo = 1, CFrameWnd* pFrame = nullptr,
                                          bool bRecalcLayout = true);
    virtual bool DockControlBarIntoTabbed(CExtControlBar* pBar, int nTabIndex = -1, CFrameWnd* pFrame = nullptr,
                                          bool bRecalcLayout = true);
    virtual bool IsDockingToggleEnabled(CExtControlBar* pBar) const;
    virtual bool IsOptionsButtonEnabled(CExtControlBar* pBar) const;
    virtual bool IsCloseEnabled(CExtControlBar* pBar) const;
    virtual bool IsAutoHideEnabled(CExtControlBar* pBar) const;
    virtual bool AutoHideModeGet() const;
    // False while the frame has no auto-hide areas (they are a later docking
    // part), and for fixed-size and floating bars.
    virtual bool AutoHideModeSet(bool bOn, bool bRecalc, bool bNoShow);
    virtual bool IsTabItemShownOnInsert() const;
    virtual bool IsTabItemShown() const;
    // nPurpose: what the text is for (0 the caption).
    virtual void GetBarCaptionText(int nPurpose, CString& sText) const;
    virtual void NcButtonsExcludeFromCaption(RECT& rcText);
    // The caption-button hooks: a true answer means the hook did the work
    // and its out value stands.
    virtual bool OnNcButtonClickHook(CExtBarNcAreaButton* pButton, CPoint ptWnd, bool& bResult);
    virtual void OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd);
    virtual bool OnNcButtonQueryVisible(CExtBarNcAreaButton* pButton, bool& bVisible);
    virtual bool OnNcButtonDraw(CExtBarNcAreaButton* pButton, CDC& dc);
    virtual bool OnNcButtonHover(CExtBarNcAreaButton* pButton, CPoint ptWnd, UINT& nHitTest);
    virtual bool OnNcButtonQueryCursor(CExtBarNcAreaButton* pButton, CPoint ptWnd, HCURSOR& hCursor);
    virtual bool OnNcButtonReposition(CExtBarNcAreaButton* pButton, CExtBarNcAreaButton* pPrevButton);
    virtual bool OnNcButtonQueryTip(CExtBarNcAreaButton* pButton, CPoint ptWnd, TOOLINFO* pTI, INT_PTR& nResult);
    virtual void NcButtonsInit();
    virtual void NcButtonsReposition();
    virtual bool IsInActiveWindowFamily() const;
    // -3: no help (0), -2: -1, -1: the framework's answer, n: n + 0x10000.
    virtual INT_PTR OnHelpHitTest(CPoint ptClient);
    virtual bool HandleMouseMove(UINT nFlags, CPoint ptClient);
    virtual CExtCustomizeSite* GetCustomizeSite();
    virtual bool IsAppearanceFixed() const;
    virtual void SetAppearanceFixed(bool bFixed);

    // ---- class operations ----------------------------------------------------

    // What the themes ask (CExtControlBarThemeServices).
    bool IsFloating() const override;
    bool IsDockedVertically() const override;
    bool IsDockedHorizontally() const override;
    bool IsFixedSizeBar() const override { return IsFixedSize(); }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
    // The bar shows its caption (CBRS_GRIPPER).
    bool IsBarWithGripper() const override;
    // The first flags in their order: 0x01 caption on top, 0x02 erase
    // background, 0x04 fixed mode, 0x08 parent layout, 0x10 updates blocked,
    // 0x20 no frame refresh, 0x40 in bar menus, 0x80 caption buttons dirty.
    DWORD GetDockingStateBits() const override;

    // Docking position. Without a dock site the alignment style answers.
    bool IsDocked() const;
    bool IsDockedAtTop() const;
    bool IsDockedAtBottom() const;
    bool IsDockedAtLeft() const;
    bool IsDockedAtRight() const;
    // One of the four side ids for a bar in a frame-edge dock bar, else
    // AFX_IDW_DOCKBAR_FLOAT.
    UINT GetDockBarId() const;
    // The dock site, else the parent frame (a floating mini frame skipped).
    CFrameWnd* FindDockingFrame() const;
    CFrameWnd* GetDockingFrame() const { return FindDockingFrame(); }

    // The frames whose docking state is being stored or loaded. Begin fails
    // when the frame is marked already.
    static bool IsFrameStateSerializing(const CFrameWnd* pFrame, bool* pbLoading = nullptr);
    static bool BeginFrameStateSerialization(CFrameWnd* pFrame, bool bLoading);
    static void EndFrameStateSerialization(CFrameWnd* pFrame);
    // The bar a drag-docking loop drags, nullptr when none
    // (drag_docking.cpp).
    static CExtControlBar* GetDraggedBar();
    // False at once for a fixed-size toolkit bar; otherwise the answer of
    // g_nMsgQueryFocusChangingEnabled sent to hWndToAsk.
    static bool QueryFocusChange(HWND hWndToAsk, HWND hWnd, HWND hWndNewFocus);
    // QueryFocusChange asked of the bar's dock site, else of its parent.
    static bool IsFocusChangeAllowed(CExtControlBar* pBar, HWND hWndNewFocus);
    bool UpdateCmdUINow();
    static bool PreTranslateMessageForChildBars(CWnd* pWnd, MSG* pMsg);
    static void UpdateCmdUIForChildBars(CWnd* pWnd, bool bDisableIfNoHndler);
    static bool IsContextHelpModeActive(HWND hWnd);
    // OLE in-place objects are not supported: always false.
    static bool IsOleInPlaceActive(CFrameWnd* pFrame);
    bool IsOleInPlaceActive() const;
    static CExtControlBar* FindFrameBarByKey(CFrameWnd* pFrame, int nKey);

    // ---- caption -----------------------------------------------------------------

    // Runs the non-client query; true when a receiver handled it. Without
    // one the border and caption extents are loaded from the theme.
    bool QueryCustomNcArea(CustomNcAreaQuery& query);
    // The caption button under a screen point (and its code): HTCLIENT when
    // none; updates the buttons' hover.
    UINT NcButtonsHitTest(CPoint ptScreen, CExtBarNcAreaButton** ppButton = nullptr);
    void PaintNcButtons(CDC& dc);
    void RemoveNcButtons();

    // ---- rows (control_bar_rows.cpp) ----------------------------------------------

    // The docked size for the orientation (m_sizeDockedH or m_sizeDockedV
    // raised to the minimum sizes; m_sizeFloated while floating).
    CSize CalcDockedSize(bool bHorz);
    // The length along the row equals its minimum.
    bool IsMinimizedOnRow() const;
    // The visible bars of the bar's row in order; the union of their window
    // rectangles; the bar's index among them (-1: absent); whether a visible
    // resizable toolkit bar is among them; whether the row is full.
    void GetRowBars(std::vector<CControlBar*>& arrBars, CRect* pRcAll = nullptr, int* pnOwnIndex = nullptr,
                    bool* pbHasResizable = nullptr, bool* pbRowFull = nullptr) const;
    // The toolkit bars of the row, hidden ones included (without fixed-size
    // ones when asked).
    void GetRowExtBars(std::vector<CExtControlBar*>& arrBars, bool bSkipFixed, int* pnOwnIndex = nullptr) const;
    // The visible bars of the first row after (bNext) or before the bar's
    // row that has one; the bar's own entry index in its dock bar (-1 when
    // it is in none).
    void GetAdjacentRowBars(bool bNext, std::vector<CControlBar*>& arrBars, CRect* pRcAll = nullptr,
                            int* pnOwnEntry = nullptr, bool* pbHasResizable = nullptr, bool* pbRowFull = nullptr) const;
    CControlBar* GetRowEndBar(bool bForward, bool bExtOnly, bool bResizableOnly) const;
    bool IsFirstInRow(bool bResizableOnly) const;
    bool IsLastInRow(bool bResizableOnly) const;
    bool IsSingleInRow() const;
    void ExpandOnRow();
    void MakeRoomOnRow();
    // The bar's length along its row, and its thickness across it.
    int GetRowLength() const;
    void SetRowLength(int nLength);
    int GetRowThickness() const;
    void SetRowThickness(int nThickness);

    // ---- frame set-up --------------------------------------------------------

    // EnableFrameDocking.
    static bool SetupFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle = CBRS_ALIGN_ANY,
                                  bool bToolkitMiniFrames = true);
    // Gives the frame the four frame-edge dock bars (CExtDockOuterBar) in
    // place of the framework's. All requested sides are checked first: a
    // side that is not requested within 0xF000 fails the call before any
    // dock bar is replaced. Sides that already have one keep it.
    static bool EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle = CBRS_ALIGN_ANY,
                                   bool bToolkitMiniFrames = true);
    // One side of EnableFrameDocking: the frame's dock bar with the side's
    // id becomes a CExtDockOuterBar (kept when it is one already); false
    // when the new dock bar's window cannot be made.
    static bool ReplaceDockBar(CFrameWnd* pFrame, UINT nSide);
    // AddAutoHideAreas.
    static bool SetupFrameAutoHide(CFrameWnd* pFrame);
    // Gives the frame its auto-hide slider and the four auto-hide areas
    // (top, bottom, left, right) and delays its layout; false at the first
    // window that cannot be made.
    static bool AddAutoHideAreas(CFrameWnd* pFrame);
    // Shows or hides the frame's bar with that id; false when there is none.
    static bool DoFrameBarCheckCmd(CFrameWnd* pFrame, UINT nID, bool bResizableCheckmarks = false);
    // Checks the item when the bar is visible; without a bar the item is
    // left to the rest of the routing.
    static void DoFrameBarCheckUpdate(CFrameWnd* pFrame, CCmdUI* pCmdUI, bool bResizableCheckmarks = false);
    // Re-frames every docked bar of the frame (toolkit bars with
    // m_bNoFrameRefresh excepted) and invalidates it.
    static void RefreshFrameBars(CFrameWnd* pFrame);
    // The mini frames the frame's bars float in lay out now and redraw.
    static void RecalcFloatingMiniFrames(CFrameWnd* pFrame);
    // The window-placement forwarders of the frame skin.
    static bool GetFramePlacement(HWND hWnd, WINDOWPLACEMENT* pWp);
    static bool LoadFramePlacement(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide);
    static bool SaveFramePlacement(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry);
    static bool SetFramePlacement(HWND hWnd, const WINDOWPLACEMENT* pWp);

    // ---- row upkeep and bar queries (control_bar_queries.cpp) ---------------

    // The circle number of the bar's dock bar (0 when it is in none).
    UINT GetCircleNo() const;
    // The nearest bar entry of pBar's row after (bAfter) or before it; with
    // bExtOnly other bars are passed over, with bResizableOnly also
    // fixed-size toolkit bars. nullptr at the row's end.
    static CControlBar* GetRowNeighbour(CControlBar* pBar, bool bAfter, bool bExtOnly = false,
                                        bool bResizableOnly = false);
    // Puts the bar into a row of its own, filling it.
    void MakeOwnRow();
    // The filtered collection of the frame's toolkit bars (filter bits in
    // control_bar_queries.cpp).
    static void CollectBarsByFilter(CExtControlBar* pBarExclude, CFrameWnd* pFrame,
                                    std::vector<CExtControlBar*>& arrBars, DWORD dwFilter = 4095, int x = 0, int y = 0);
    void CollectFrameBars(bool bExcludeThis, std::vector<CExtControlBar*>& arrBars, DWORD dwFilter = 4095, int x = 0,
                          int y = 0);
    // Appends the bar, or the tabbed container it lies in, unless it is in
    // the array already.
    static void AppendBarOnce(std::vector<CExtControlBar*>& arrBars, CExtControlBar* pBar);

    // ---- docking operations (docking_operations.cpp) -------------------------

    // DockControlBarRelative with 50 percent.
    bool DockControlBarRelativeHalf(CExtControlBar* pBarTarget, UINT nDockBarID, bool bIgnored = false);
    // m_ptFloatPos of a bar that has not floated yet (and has none stored):
    // both coordinates at the far end of the range a stored state holds.
    static constexpr int kNoFloatPos = -32768;
    bool HasFloatPos() const { return m_ptFloatPos.x != kNoFloatPos || m_ptFloatPos.y != kNoFloatPos; }
    // FloatControlBar at m_ptFloatPos; a bar without one floats where it is
    // docked (its window's top-left on the screen).
    void FloatControlBarAtLastPosition(DWORD dwStyle = CBRS_ALIGN_TOP);
    // In the tab strip of the bar's tabbed container (or of the container
    // itself) selects the n-th visible tab, else tab n.
    void SelectVisibleTab(int nIndex, bool bEnsureVisible = true, bool bUpdate = false);
    // The target kind DockBarBeside uses for a bar at nPlaceID: 1 above,
    // 2 below, 3 left of, 4 right of it.
    static int DockBesideKind(UINT nPlaceID, bool bAlongEdge, bool bBefore);

    // ---- bar menus (bar_menus.cpp) -------------------------------------------

    // The standard bars menu of the frame into pPopup: announced to the
    // frame before (a true answer keeps the standard content out) and after;
    // one command per listed bar (a separator where fixed-size and resizable
    // bars meet), then "&Customize ..." (30189) for events 0, 1, 2, 3 and 5
    // when a customization site serves pWndBar. pWndBar is the window whose
    // menu it is (a bar, a dock bar, the slider, the status bar, the menu
    // bar). Always true.
    static bool FillBarsMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pWndBar, UINT nMsgID,
                             CObject* pObjectSource = nullptr);
    // Builds the frame's bars menu for pWndSource (FillBarsMenu with the
    // event and message) and tracks it at ptScreen; false when the menu
    // stayed empty and was not shown. The status bar (event 3) and the menu
    // bar (event 6) use it.
    static bool TrackFrameBarsMenu(CFrameWnd* pFrame, CWnd* pWndSource, WORD nEventType, UINT nMsgID, POINT ptScreen);

    // ---- docking state (docking_state.cpp) -----------------------------------

    struct OuterItemData_t;
    class InternalDockStateBar;
    class InternalDockStateSite;
    typedef std::vector<OuterItemData_t> OuterPropsArr_t;

    // Stores or loads (the archive's direction) the frame's docking state:
    // the bars that take part (fixed-size ones with bSerializeFixedBars,
    // resizable ones with bSerializeResizableBars), the frame's placement
    // (copied out into pFrameWp). A loaded state is read and checked whole
    // before anything is applied. False on any failure; with
    // bEnableThrowExceptions the failure's exception is thrown once.
    static bool SerializeFrameState(CArchive& ar, CFrameWnd* pFrame, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                    bool bSerializeFixedBars = true, bool bSerializeResizableBars = true,
                                    bool bEnableThrowExceptions = false);
    // The framework dock state and the outer items of the frame's edge bars.
    static void GetFrameDockState(CFrameWnd* pFrame, CDockState& state, OuterPropsArr_t& arrOuterProps);
    static void SetFrameDockState(CFrameWnd* pFrame, CDockState& state, OuterPropsArr_t& arrOuterProps,
                                  bool bSerializeFixedBars, bool bSerializeResizableBars);
    // Whether a bar takes part in a state operation with these flags.
    static bool IsBarInStateOperation(CControlBar* pBar, bool bFixedBars, bool bResizableBars);

    // Stores the frame's docking state under the profile key of the
    // registry (section "ControlBar"); false when the frame has no named
    // command profile or the state could not be written.
    static bool SaveBarStateToRegistry(CFrameWnd* pFrame, LPCTSTR sSectionNameCompany, LPCTSTR sSectionNameProduct,
                                       LPCTSTR sSectionNameProfile, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                       bool bSaveFixedBars = true, bool bSaveResizableBars = true,
                                       HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);

    // The dock bar that holds the bar as a toolkit dock bar (nullptr when
    // none or another kind).
    CExtDockBar* GetExtDockBar() const;
    // A floating fixed-size bar toggled back docks into the row of its own
    // that its last dock bar keeps for it (its placeholder alone there),
    // rather than where its last rectangle now falls (in the row the next
    // bars moved up into); false, and nothing done, without such a row.
    bool DockBackIntoOwnRow();

    // A menu torn off into the bar (CExtPopupMenuWnd::ITearOffBar): the bar
    // floats in the toolkit's mini frame, which follows the cursor.
    bool TearOffIsAttachedToFrame() override;
    bool TearOffIsVisible() override;
    bool TearOffIsDockedOrReady() override;
    void TearOffPrepareFloating() override;
    HWND TearOffGetFloatingFrame() override;
    void TearOffFloatAt(POINT ptTopLeft) override;
    void TearOffShow(bool bShow) override;

    // CExtAnimationSite.
    HWND GetAnimationHostWindow() override { return m_hWnd; }
    // Reloads the non-client metrics, then the site's handling.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // WM_CREATE: a bar that is neither in fixed mode nor fixed size gives the
    // nearest CFrameWnd ancestor the toolkit's dock bars.
    void EnsureFrameDocking();
    // WM_PRINT and WM_PRINTCLIENT.
    LRESULT OnPrintMessage(UINT message, HDC hDC, LPARAM lFlags);
    // WM_NCMOUSEMOVE: the caption-button tip.
    bool ShowNcButtonTip();
    // The caption buttons are visible in this order; null entries skipped.
    void VisibleNcButtons(std::vector<CExtBarNcAreaButton*>& arrButtons);
    // The runner of the two resizing loops.
    void RunResizeLoop(bool bRowResizing);
    // A step of the row or bar resizing with a drawn tracker: the tracker
    // moves to nPos (the layout told of the step in between).
    void MoveResizeTracker(bool bRowResizing, int nPos);
    // The common start of RowResizeEnd and BarResizeEnd: clears the flag,
    // releases the capture and erases the tracker. False when that resizing
    // was not running or was live (no tracker; nothing more to do).
    bool StopResizeTracking(bool bRowResizing);
    // Ends a row or bar resizing in progress as done (button release); false
    // when neither is in progress.
    bool FinishResizing();
    // Draws a tracker rectangle (screen coordinates) through
    // g_nMsgDrawTrackedArea, else inverted with the half-tone brush.
    void DrawTrackedArea(const RECT& rcScreen, bool bErase);
    // The position of the bar in its dock bar's list (-1: not there), and
    // the list's row bounds around it: [nStart, nEnd) without the nulls.
    int FindOwnPos(int* pnRowStart = nullptr, int* pnRowEnd = nullptr) const;
    // The bar was shown or hidden: the nested dock bar of its container (if
    // any) lays its bars out anew at the next layout.
    void MarkContainerLayoutDue();
    // The visible entries of the bar's row, in order.
    void CollectRow(std::vector<CControlBar*>& arrVisible) const;
    // The row layout of CalcDynamicLayout (the first resizable bar of a row
    // lays out the whole row).
    CSize LayoutRow(bool bHorz);
    // The dock bar's available length along the row (0: none).
    int GetAvailableRowLength(bool bHorz) const;

    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcMButtonDown(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTestMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    friend class CExtBarNcAreaButton;
    friend class CExtDockBar;
    friend class CExtMiniDockFrameWnd;
};

// The old names of the bar cursors.
#define g_hCursorArrow GetBarCursors().m_hArrow
#define g_hCursorSizeAll GetBarCursors().m_hSizeAll
#define g_hCursorSizeWE GetBarCursors().m_hSizeWE
#define g_hCursorSizeNS GetBarCursors().m_hSizeNS
