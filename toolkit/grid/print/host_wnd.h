// CExtPPVW_HostWnd: the preview host of a printable window. It owns the
// print information of a preview or of a print without preview (then it
// has no window), with the printer DC and the preview DC over it, and hands
// the printable its pages to prepare. Its window, the preview view, shows
// the pages; this part holds what printing without preview runs: the print
// information (SetPrintView, SetCurrentPage, ReinitPrinter,
// ReleasePreviewObjects) and the way out (OnClosePreview).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/frame/ncsb.h"

class CExtPPVW_Printable;
class CExtPPVW_ToolBar;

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

    CExtPPVW_HostWnd();
    ~CExtPPVW_HostWnd() override;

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

protected:
    HWND GetBridgedHwnd() override { return GetSafeHwnd(); }
    void OnDraw(CDC* pDC) override;
};
