// CExtPPVW_HostWnd: the preview host of a printable window. It owns the
// print information of a preview or of a print without preview (then it
// has no window), with the printer DC and the preview DC over it, and hands
// the printable its pages to prepare. Its window, the preview view (class
// "Talvex-PrintPreview", id 0xE900, inside the container), shows one to
// eight pages side by side (the page modes) fitted to the width, the
// height, the whole page or magnified at one of fifteen zoom levels, and
// handles the preview's commands. Layout is lazy: the scale ratios are
// reset by page changes, sizing and printer changes and computed slot by
// slot on the next paint.
//
// CExtPPVW_ContainerWnd: the child window ("Talvex-PrintPreviewContainer")
// laid over the printable window while it is previewed; it holds the
// preview tool bar on top and the host below it, and while forwarding it
// gives the host the first chance at commands and messages.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/frame/ncsb.h"

class CExtPPVW_Printable;
class CExtPPVW_ToolBar;
class CExtPPVW_HostWnd;

class CExtPPVW_ContainerWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtPPVW_ContainerWnd)
public:
    enum : BYTE
    {
        CONTAINER_FORWARDING = 0x01,
    };

    CExtPPVW_ContainerWnd();

    // Creates the window with the container's own class (registered when
    // missing).
    bool CreateContainer(CWnd* pParent, UINT nID);
    // The control bars (ids 0 to 0xFFFF) in the client area, the rest to the
    // host (id 0xE900).
    virtual void RecalcLayout();
    void SetForwarding(bool bOn);
    bool IsForwarding() const { return (m_nContainerFlags & CONTAINER_FORWARDING) != 0; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Whether a visible container is hWnd or one of its descendants. Asked
    // for every message a frame's menu bar sees: it looks at the containers
    // alive now (each object counts itself in and out), not at the window
    // tree, so with no preview open it costs no server round trip.
    static bool IsVisibleContainerWithin(HWND hWnd);

    CExtPPVW_HostWnd* m_pHost;
    BYTE m_nContainerFlags;

    ~CExtPPVW_ContainerWnd() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // The theme's background of the client area into pDC.
    void PaintBackground(CDC& dc);
};

class CExtPPVW_HostWnd : public CExtNCSB<CScrollView>, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtPPVW_HostWnd)
public:
    // Bits of m_nHostFlags.
    enum : BYTE
    {
        HOST_PLAIN_BACKGROUND = 0x01,
        HOST_ZOOM_SLIDER = 0x02,
    };
    // The page-info record of one display slot.
    struct PAGE_INFO
    {
        RECT rectScreen;
        SIZE sizeUnscaled;
        SIZE sizeScaleRatio; // cx numerator (0: not laid out), cy denominator
        SIZE sizeZoomOutRatio;
    };

    // The page modes: pages, columns, rows.
    struct PAGE_MODE
    {
        int nPages;
        int nColumns;
        int nRows;
    };
    static const PAGE_MODE g_arrPageModes[7];

    CExtPPVW_HostWnd();
    ~CExtPPVW_HostWnd() override;

    // Creates the view window in the container (the host's own class).
    bool CreateHost(CWnd* pParent, UINT nID, CCreateContext* pContext);

    // ---- virtual operations after the scroll view's, in their slot order -----
    // The ratio that fits a page of pageWidth x pageHeight into a cell.
    virtual SIZE CalcFitRatio(int nCellWidth, int nCellHeight, int nPageWidth, int nPageHeight);
    virtual void SetScaledSize(int nSlot);
    virtual void OnDisplayPageNumber(int nPage, int nPagesDisplayed);
    // Detaches the printer DC; deletes the print information, the preview
    // state and the preview DC.
    virtual void ReleasePreviewObjects();
    // The printer's settings again: the print information made anew and
    // the pages prepared again; false without print information.
    virtual bool ReinitPrinter();
    virtual void UpdateScrollBarsState();

    // Prepares the print information and the pages of pPrintable.
    bool SetPrintView(CExtPPVW_Printable* pPrintable);
    void SetCurrentPage(int nPage, bool bResetRatios);
    // Hands control back to the printable (its EndPreview); the host is gone
    // afterwards.
    void OnClosePreview();
    void SetPageMode(int nPageMode);
    void SetZoomState(int nPageMode, int nViewMode, int nZoomLevel, POINT point = POINT{0, 0});
    // The cell one page may take in the client area (each side at least 4).
    SIZE GetPageDisplaySize();
    void PositionPage(int nSlot);
    // kind 0 fit width, 1 fit height, 3 magnify at the zoom level.
    void PositionPageAs(int nSlot, int nKind, bool bUpdateScrollSizes);
    // The slot whose page holds the point; the point becomes unscaled page
    // pixels of that page.
    bool HitTestPage(POINT& point, int& nSlot);
    // The document's page count (0 without print information).
    int GetDocumentPageCount() const;
    // The tool bar's buttons updated with the host as command target.
    void UpdateToolBar(bool bDisableIfNoHandler);
    // The pages and background into a DC of the client's size.
    void PaintClient(CDC& dc);

    // The printer DC the command-line printer gave (owned until SetPrintView
    // puts it in the print information, which then marks a direct print).
    HDC m_hDcPpvCommandLine;

    CExtPPVW_Printable* m_pPrintable;
    CDC m_dcPrinter;
    CPreviewDC* m_pPreviewDC;
    CExtPPVW_ToolBar* m_pToolBar;
    BYTE m_nHostFlags;
    int m_nPageMode;
    int m_nViewMode;
    int m_nZoomLevel;
    CPrintPreviewState* m_pPreviewState;
    CPrintInfo* m_pPrintInfo;
    int m_nPagesPerScreen;
    int m_nMaxPages;
    int m_nDisplayedPages;
    int m_nCurrentPage;
    int m_nColumns;
    int m_nRows;
    int m_nPageGap;
    int m_nPrinterLPX;
    int m_nPrinterLPY;
    PAGE_INFO m_arrPageInfo[8];
    // The one colour PaintClient filled the background with (CLR_NONE
    // outside it or where the theme painted it), and the page shadow's
    // strips pictured for a page size over such a colour.
    COLORREF m_clrPaintedBackground = CLR_NONE;
    COLORREF m_clrShadowBackground = CLR_NONE;
    COLORREF m_clrShadowFrame = CLR_NONE;
    CSize m_sizeShadowPage = CSize(0, 0);
    CBitmap m_bmpShadowRight;
    CBitmap m_bmpShadowBottom;

    HCURSOR m_hCursorPage;
    HCURSOR m_hCursorMaxZoom;

    void OnDraw(CDC* pDC) override;
    // The 6-pixel shadow beside a framed page (brightness 75 to 100).
    void PaintPageShadow(CDC& dc, const CRect& rcPage);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;

protected:
    HWND GetBridgedHwnd() override { return GetSafeHwnd(); }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The page count of the print information's range.
    bool HasPrintDialog() const { return m_pPrintInfo != nullptr && m_pPrintInfo->m_pPD != nullptr; }
    // The zoom slider of the tool bar (nullptr without one).
    CScrollBar* GetZoomSlider() const;

    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitialUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    afx_msg void OnPrevPage();
    afx_msg void OnNextPage();
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnPageMode(UINT nID);
    afx_msg void OnUpdatePageMode(CCmdUI* pCmdUI);
    afx_msg void OnViewMode(UINT nID);
    afx_msg void OnUpdateViewMode(CCmdUI* pCmdUI);
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnPageMargins();
    afx_msg void OnUpdatePageMargins(CCmdUI* pCmdUI);
    afx_msg void OnPrintSetup();
    afx_msg void OnPrintFromPreview();
    afx_msg void OnClose();
    afx_msg void OnZoomPage();
    afx_msg void OnUpdateZoomPage(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
