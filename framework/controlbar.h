// Control bars: the base CControlBar that frames lay out along their edges
// (WM_SIZEPARENT), the per-side CDockBar that holds docked bars, and the
// status bar CStatusBar built on the common status-bar control.
#pragma once

#include "framework/platform.h"
#include "framework/geometry.h"
#include "framework/constants.h"
#include "framework/collections.h"
#include "framework/string.h"
#include "framework/cmdtarget.h"
#include "framework/wnd.h"
#include "framework/controls.h"
#include "framework/frame.h"

class CDC;
class CDockBar;
class CDockContext;
class CDockState;
class CFrameWnd;
class CControlBarInfo;
class CArchive;

class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    // Attributes
    int GetCount() const { return m_nCount; }
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }

    // Bar style (CBRS_* bits, kept apart from the window style).
    void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }

    BOOL m_bAutoDelete;

    // Docking.
    void EnableDocking(DWORD dwDockStyle);
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const;
    virtual BOOL IsDockBar() const { return FALSE; }

    // Layout.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // Delayed show and hide: the intent is recorded and applied at the next layout or idle.
    virtual void DelayShow(BOOL bShow);
    virtual BOOL IsVisible() const;
    virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);

    // Painting.
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);

    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Docking state of the bar as a record, and back.
    virtual void GetBarInfo(CControlBarInfo* pInfo);
    virtual void SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd);

    // m_nStateFlags bits.
    enum StateFlags
    {
        delayHide = 1,
        delayShow = 2,
        tempHide = 4,
        statusSet = 8
    };

    int m_cxLeftBorder, m_cxRightBorder;
    int m_cyTopBorder, m_cyBottomBorder;
    int m_cxDefaultGap; // gap between items of derived bars
    UINT m_nMRUWidth;   // width remembered for floating dynamic bars
    int m_nCount;       // number of items of derived bars
    void* m_pData;      // item array of derived bars

    UINT m_nStateFlags;
    DWORD m_dwStyle;        // CBRS_* bits
    DWORD m_dwDockStyle;    // CBRS_ALIGN_* sides this bar may dock on
    CFrameWnd* m_pDockSite; // frame whose bar list holds this bar
    CDockBar* m_pDockBar;   // dock bar holding this bar, nullptr when not docked
    CDockContext* m_pDockContext;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Item array shared by derived bars (status panes, buttons).
    BOOL AllocElements(int nElements, int cbElement);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    friend class CFrameWnd;
    friend class CDockBar;
};

// One dock bar per frame side (ids AFX_IDW_DOCKBAR_TOP..BOTTOM). m_arrBars starts
// with nullptr and ends with nullptr; a nullptr inside ends a row; a value <= 0xFFFF is a
// placeholder (the id of a bar once docked here); anything else a CControlBar*.
class CDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CDockBar)

public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    BOOL m_bFloating;
    CPtrArray m_arrBars;
    BOOL m_bLayoutQuery;
    CRect m_rectLayout;

    virtual void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    virtual BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
    virtual int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    int FindBar(CControlBar* pBar, int nPosExclude = -1);
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    BOOL IsDockBar() const override { return TRUE; }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void GetBarInfo(CControlBarInfo* pInfo) override;
    void SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd) override;

    // Entry helpers for the array encoding.
    static bool IsPlaceHolder(void* p) { return p != nullptr && reinterpret_cast<UINT_PTR>(p) <= 0xFFFF; }
    CControlBar* GetDockedControlBar(int nPos) const;
    // Position of the placeholder left by the bar with id nID, -1 for none.
    int FindPlaceHolder(UINT nID) const;

protected:
    // Removes the row ends of rows left without entries.
    void DropEmptyRows();

public:
protected:
    void DrawBorders(CDC* pDC, CRect& rect) override;
    afx_msg LRESULT OnDockSizeParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Docking state of one bar: where it was docked and floated last, so that a
// double-click (ToggleDocking) sends it back. Dragging and resizing with the
// mouse belong to the toolkit; StartDrag and StartResize do nothing here.
class CDockContext
{
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext();

    virtual void StartDrag(CPoint pt);
    virtual void StartResize(int nHitTest, CPoint pt);
    virtual void ToggleDocking();

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    UINT m_uMRUDockID;       // dock bar it was last docked in (0: none yet)
    CRect m_rectMRUDockPos;  // its rectangle there, in that dock bar's client coordinates
    DWORD m_dwMRUFloatStyle; // CBRS_ALIGN_* of its last floating dock bar
    CPoint m_ptMRUFloatPos;  // last floating position (screen), -1 when never floated
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bDragging;
};

// The saved state of one bar (or dock bar). For a dock bar, m_arrBarID lists
// its entries: 0 ends a row (the list starts and ends with 0), an id names a
// docked bar, and id | kPlaceHolderFlag a place kept for a bar that left.
class CControlBarInfo
{
public:
    enum : UINT_PTR
    {
        kPlaceHolderFlag = 0x10000
    };

    CControlBarInfo();
    virtual ~CControlBarInfo() {}

    // Writes or reads the record (byte layout beside CDockState). FALSE when
    // a loaded record is not sound (it is then left empty).
    virtual BOOL Serialize(CArchive& ar, CDockState* pDockState);

    UINT m_nBarID;
    BOOL m_bVisible;
    BOOL m_bFloating;
    BOOL m_bHorz;
    BOOL m_bDockBar;
    CPoint m_pointPos; // docked: position in its dock bar; floating dock bar: its frame's screen position
    UINT m_nMRUWidth;
    BOOL m_bDocking; // the bar has a dock context: the MRU fields below are meaningful
    UINT m_uMRUDockID;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle;
    CPoint m_ptMRUFloatPos;
    CPtrArray m_arrBarID;
    CControlBar* m_pBar; // the bar this record was taken from or applies to (not saved)
};

// The docking state of a frame's bars: one CControlBarInfo per bar.
//
// Byte layout (little-endian, through CArchive), version 2:
//   DWORD version
//   LONG cx, LONG cy        screen size at save time (only when version > 1)
//   WORD count              number of records, then each record:
//     DWORD nBarID
//     BYTE flags            1 visible, 2 floating, 4 horizontal, 8 dock bar, 16 docking
//     LONG x, LONG y        m_pointPos
//     DWORD nMRUWidth       (only when version > 1)
//     when docking: DWORD uMRUDockID; LONG left, top, right, bottom (m_rectMRUDockPos);
//                   DWORD dwMRUFloatStyle; LONG x, LONG y (m_ptMRUFloatPos)
//     when dock bar: WORD n, then n DWORD entries of m_arrBarID
// Loading scales the positions by the ratio of the current to the saved
// screen size and leaves the version at 2.
class CDockState : public CObject
{
    DECLARE_SERIAL(CDockState)

public:
    CDockState();
    ~CDockState() override;

    void Serialize(CArchive& ar) override;
    // Deletes the records.
    void Clear();
    DWORD GetVersion() const { return m_dwVersion; }

    // Position scaling while loading (identity when the screen size is unchanged).
    void ScalePoint(CPoint& pt) const;
    void ScaleRectPos(CRect& rect) const;
    CSize GetScreenSize() const;
    void SetScreenSize(const CSize& size);

    CPtrArray m_arrBarInfo; // CControlBarInfo*, owned
    DWORD m_dwVersion;
    BOOL m_bScaling;
    CSize m_sizeSaved;  // screen size the state was saved on
    CSize m_sizeScreen; // screen size now
};

// Pane of a status bar (public so that derived bars can host controls in panes).
struct AFX_STATUSPANE
{
    UINT nID;    // indicator id, 0 for a separator pane
    UINT nStyle; // SBPS_* bits
    int cxText;  // width of the text area (without the pane border)
    CString strText;
    UINT nFlags; // SBPF_UPDATE: text not yet given to the control
};

#ifndef SBPS_NORMAL
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#endif

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CStatusBarCtrl& GetStatusBarCtrl() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;

    // Recomputes the pane edges (bUpdateRects) and gives pending texts to the control.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);

    int m_nMinHeight;

protected:
    AFX_STATUSPANE* _GetPanePtr(int nIndex) const;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DoPaint(CDC* pDC) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
