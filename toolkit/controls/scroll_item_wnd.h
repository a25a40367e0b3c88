// CExtScrollItemWnd: the scrollable window (CExtScrollWnd) that scrolls by
// items. Per direction the scroll unit is a pixel, a whole item (column or
// row), or a virtual item range without a fixed size whose thumb only shows
// start, middle or end. The window keeps the last accepted scroll state,
// which a derived class can watch and veto (OnScrollStateChanging), and it
// walks the visible rows and columns for painting (PaintForeground,
// WalkRowCells, WalkColumnCells, VisitCell): the grids stand on it. Window
// class "Talvex-ScrollItemWindow".
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_wnd.h"

class CExtScrollItemWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollItemWnd)
public:
    // The item-window style (other bits belong to derived classes).
    enum eItemWndStyle : DWORD
    {
        SIWS_H_NONE = 0x0000,
        SIWS_H_PIXELS = 0x0001,
        SIWS_H_ITEMS = 0x0002,
        SIWS_H_VIRTUAL = 0x0003,
        SIWS_H_MODE_MASK = 0x0003,
        SIWS_V_NONE = 0x0000,
        SIWS_V_PIXELS = 0x0004,
        SIWS_V_ITEMS = 0x0008,
        SIWS_V_VIRTUAL = 0x000C,
        SIWS_V_MODE_MASK = 0x000C,
        SIWS_H_NO_THUMBTRACK = 0x0010,
        SIWS_V_NO_THUMBTRACK = 0x0020,
        SIWS_H_KEEP_BAR = 0x0040,
        SIWS_V_KEEP_BAR = 0x0080,
        SIWS_COLUMNS_FIRST = 0x0100,
    };
    // The extended item-window style's own bit: theme colours and brushes
    // instead of the system's.
    enum : DWORD
    {
        SIWS_EX_THEME_COLORS = 0x80000000,
    };
    // The scroll modes of one direction.
    enum eScrollMode : int
    {
        SCROLL_MODE_NONE = 0,
        SCROLL_MODE_PIXELS = 1,
        SCROLL_MODE_ITEMS = 2,
        SCROLL_MODE_VIRTUAL = 3,
    };
    // The creation flags.
    enum : BYTE
    {
        CREATE_STYLE_FROM_WINDOW = 0x01, // a subclassed window's low style word is the item-window style
        CREATE_BY_CREATE = 0x02,         // made by CExtScrollItemWnd::Create
    };
    // The virtual thumb's positions.
    enum : int
    {
        VIRTUAL_POS_START = 0,
        VIRTUAL_POS_MIDDLE = 0x3FFFFFFF,
        VIRTUAL_POS_END = 0x7FFFFFFE,
        // The virtual bar's maximum: one below the largest int, so that the
        // count of positions (maximum + 1) stays an int for the platform's
        // page check.
        VIRTUAL_MAXIMUM = 0x7FFFFFFE,
    };
    // The pixel step of the pixel mode.
    static constexpr int PIXEL_LINE_STEP = 3;
    static const char g_szClassName[];

    // The last accepted scroll state: the horizontal part is hPos, hLimit,
    // hPage with atStartH and atEndH, the vertical part the rest.
    struct SCROLL_STATE
    {
        int hPos = 0;
        int hLimit = 0;
        int hPage = 0;
        int vPos = 0;
        int vLimit = 0;
        int vPage = 0;
        BYTE atStartH : 1;
        BYTE atEndH : 1;
        BYTE atStartV : 1;
        BYTE atEndV : 1;

        SCROLL_STATE() : atStartH(0), atEndH(0), atStartV(0), atEndV(0) {}
        SCROLL_STATE(const SCROLL_STATE& other) = default;
        SCROLL_STATE& operator=(const SCROLL_STATE& other) = default;

        void Assign(int nHPos, int nHLimit, int nHPage, int nVPos, int nVLimit, int nVPage, bool bAtStartH,
                    bool bAtEndH, bool bAtStartV, bool bAtEndV);
        void CopyHorzPart(const SCROLL_STATE& other);
        void CopyVertPart(const SCROLL_STATE& other);
        void Copy(const SCROLL_STATE& other);
        void ResetHorzPart();
        void ResetVertPart();
        void Reset();
        // The six numbers only.
        bool operator==(const SCROLL_STATE& other) const;
        bool operator!=(const SCROLL_STATE& other) const { return !(*this == other); }
        // Equal in the values switched on.
        bool Compare(const SCROLL_STATE& other, bool bHPos, bool bVPos, bool bHLimit, bool bVLimit, bool bHPage,
                     bool bVPage, bool bAtStartH, bool bAtStartV, bool bAtEndH, bool bAtEndV) const;
    };

    CExtScrollItemWnd();
    ~CExtScrollItemWnd() override;

    static bool RegisterScrollItemWndClass();

    int GetScrollModeH() const { return static_cast<int>(m_dwItemWndStyle & SIWS_H_MODE_MASK); }
    int GetScrollModeV() const { return static_cast<int>((m_dwItemWndStyle & SIWS_V_MODE_MASK) >> 2); }
    // Both return the previous mode.
    int SetScrollModeH(int nMode, bool bRecalc = true);
    int SetScrollModeV(int nMode, bool bRecalc = true);
    bool HasStyleBit100() const { return (m_dwItemWndStyle & SIWS_COLUMNS_FIRST) != 0; }
    const SCROLL_STATE& GetScrollState() const { return m_scrollState; }

    // ---- CExtScrollWnd -----------------------------------------------------
    CSize GetTotalSize() override;
    CSize GetPageSize(int nDirection) override;
    CSize GetLineSize(int nDirection) override;
    bool IsScrollBarAutoHide(bool bHorz) override;
    bool IsThumbTrackEnabled(bool bHorz) override;
    CPoint GetScrollPositionsOf() override;
    void GetScrollBarState(int cxClient, int cyClient, CSize& sizeNeeded, CSize& sizeRange, CPoint& ptMove,
                           bool bInsideClient) override;
    bool ScrollByCode(UINT nScrollCode, UINT nPos, bool bDoScroll) override;
    bool ScrollByOffset(int dx, int dy, bool bDoScroll) override;
    void UpdateScrollBars() override;
    void PaintContent(CDC& dc) override;

    // ---- the operations derived classes override, in this order ----------

    virtual DWORD GetItemWndStyle() const;
    // Returns the previous style; nothing changes when both masks are 0.
    virtual DWORD ModifyItemWndStyle(DWORD dwAdd, DWORD dwRemove, bool bRecalc = true);
    virtual DWORD GetItemWndStyleEx() const;
    virtual DWORD ModifyItemWndStyleEx(DWORD dwAdd, DWORD dwRemove, bool bRecalc = true);
    // Creates the window of class "Talvex-ScrollItemWindow" and runs
    // OnInitialUpdate (a false answer throws the memory exception).
    virtual bool Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwItemWndStyle, DWORD dwWindowStyle,
                        CCreateContext* pContext = nullptr);
    virtual bool OnInitialUpdate();
    // Re-reads the positions (x or y below 0: the current one) into a fresh
    // scroll state; with bApply the bars are set and updated.
    virtual bool SyncScrollState(int x, int y, bool bApply);
    // The uniform pixel extent of a column and a row. Base (0, 0).
    virtual CSize GetItemSize();
    // The page in items; nDirection is GetPageSize's (below 0: the page
    // before the position), which the base does not need.
    virtual CSize CalcPageSizeInItems(int nDirection);
    virtual bool IsScrolledToStart(bool bHorz);
    virtual bool IsScrolledToEnd(bool bHorz);
    // left and top shift the visible item range. Base all 0.
    virtual CRect GetItemRangeOffsets();
    // (first column, first row, last column, last row).
    virtual CRect GetVisibleItemRange();
    virtual int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter);
    virtual int GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter);
    virtual bool StopWalkAtColumn(int nColumn, void* pContext);
    virtual bool StopWalkAtRow(int nRow, void* pContext);
    // Visits one cell; setting a stop flag ends that walk.
    virtual bool VisitCell(CDC& dc, void* pContext, int nVisibleColumn, int nVisibleRow, int nColumn, int nRow,
                           const RECT& rcCell, const RECT& rcCellInner, const RECT& rcVisibleRange,
                           bool& bStopColumnWalk, bool& bStopRowWalk, void* pContext2, bool bFocused);
    virtual bool WalkRowCells(CDC& dc, void* pContext, const RECT& rcRow, const RECT& rcRowInner, int nVisibleRow,
                              int nRow, const RECT& rcVisibleRange, bool& bStopRowWalk, void* pContext2, bool bFocused);
    virtual bool WalkColumnCells(CDC& dc, void* pContext, const RECT& rcColumn, const RECT& rcColumnInner,
                                 int nVisibleColumn, int nColumn, const RECT& rcVisibleRange, bool& bStopColumnWalk,
                                 void* pContext2, bool bFocused);
    virtual void PaintBackground(CDC& dc, bool bFocused);
    virtual void PaintForeground(CDC& dc, bool bFocused);
    virtual bool IsFocusWithin() const;
    virtual void PaintFocusRect(CDC& dc, const RECT& rc);
    virtual COLORREF GetItemLineColor();
    virtual COLORREF GetItemFallbackColor();
    virtual COLORREF GetItemColor(int nColorIndex);
    // One of the paint manager's pattern brushes by kind (1, -1, 2, -2, -3,
    // any other).
    virtual CBrush& GetItemHelperBrush(int nKind);
    virtual HFONT GetItemFont();
    // False refuses the new state.
    virtual bool OnScrollStateChanging(const SCROLL_STATE& ssNew, const SCROLL_STATE& ssStored);
    virtual bool UpdateScrollState(int nHPos, int nHPosOld, int nHLimit, int nHPage, int nVPos, int nVPosOld,
                                   int nVLimit, int nVPage, bool bAtStartH, bool bAtEndH, bool bAtStartV, bool bAtEndV);

    // ---- data --------------------------------------------------------------

    BYTE m_nCreationFlags = CREATE_STYLE_FROM_WINDOW;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    // A window made by a framework create call runs OnInitialUpdate once it
    // has handled WM_CREATE (a false answer fails the creation).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A scroll-info record written to a direction by its mode.
    void UpdateDirectionBar(bool bHorz, int nMode, bool bNeeded, const CSize& sizeClient, const CSize& sizeRange,
                            const CSize& sizeSb, bool bEnabledH, bool bEnabledV);

    DWORD m_dwItemWndStyle = 0;
    DWORD m_dwItemWndStyleEx = 0;
    SCROLL_STATE m_scrollState;

private:
    // Set by PreCreateWindow for a framework create call (not Create): the
    // window is subclassed while it is being made, before it can take
    // messages, so its initial update waits for WM_CREATE.
    bool m_bFrameworkCreate = false;
};

static_assert(sizeof(CExtScrollItemWnd::SCROLL_STATE) == 28, "SCROLL_STATE is 28 bytes");
