// CExtPPVW_Printable: the mix-in that makes a toolkit window printable. The
// window renders every page of its content into a metafile of the page
// store (CExtPPVW_MetafileCache, its base) and the print job only plays
// those pages back on the printer. CExtPPVW<Window> combines the mix-in with
// a window class (print_grid.h: the printable grid).
//
// A job runs inside DoPrint, through the print information of a preview
// host (host_wnd.h); printing without preview makes a host without a window
// for the job's length. While a job runs (PPVW_JOB_RUNNING) the abort
// procedure lets the thread's messages run, so the printing dialog's Cancel
// is seen between pages; no second job or preview starts meanwhile, and a
// WM_QUIT cancels the job and stays queued for the thread's loop.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "toolkit/grid/print/metafile_cache.h"

class CExtPPVW_ContainerWnd;
class CExtPPVW_HostWnd;

class CExtPPVW_Printable : public CExtPPVW_MetafileCache
{
public:
    // Bits of m_nPpvOptions.
    enum : BYTE
    {
        PPVW_PRINTING_ENABLED = 0x01,
        PPVW_PREVIEW_TOGGLES = 0x02,
        PPVW_MARGIN_GUIDES = 0x04,
        PPVW_PREVIEW_SHOWN = 0x08,
        PPVW_DIALOG_WITHOUT_PREVIEW = 0x10,
        PPVW_DIALOG_FROM_PREVIEW = 0x20,
        PPVW_JOB_RUNNING = 0x40,
    };

    // The dialog shown while a job runs: modeless on the printable window,
    // its static and button children themed by self-deleting controls; its
    // Cancel sets g_bPrintingCancelled.
    class _PrintingDialog : public CExtNCW<CExtResizableDialog>
    {
    public:
        class _DynamicLabel : public CExtSelfDeletingControl<CExtLabel>
        {};
        class _DynamicButton : public CExtSelfDeletingControl<CExtButton>
        {};

        explicit _PrintingDialog(CWnd* pParentWnd);

    protected:
        BOOL OnInitDialog() override;
        void OnCancel() override;
    };

    CExtPPVW_Printable();
    ~CExtPPVW_Printable() override;

    // ---- virtual operations, in their slot order after the page store's ----
    virtual bool IsPreviewMode();
    virtual bool IsPrinterAvailable();
    virtual bool IsPrintingEnabled();
    virtual bool PreparePages(CPrintInfo* pInfo);
    virtual void OnRenderPagesBegin();
    virtual double GetProgressPercent(int nPass, int nPhase, int nPage, int nPageCount, int nPagesAcross, int nItem,
                                      int nItemCount, int nBandStart, int nBandEnd);
    virtual bool ReportProgress(int nPass, int nPhase, int nPage, int nPageCount, int nPagesAcross, int nItem,
                                int nItemCount, int nBandStart, int nBandEnd);
    virtual bool OnProgress(int nPass, int nPhase, int nPage, int nPageCount, int nPagesAcross, int nItem,
                            int nItemCount, int nBandStart, int nBandEnd, double dPercent);
    virtual void OnRenderPagesEnd(bool bFailed);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual bool OnPrintPage(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPreviewStarting(bool bShowPreview);
    virtual void EndPreview(CDC* pPreviewDC, CPrintInfo* pInfo, POINT point, CExtPPVW_HostWnd* pHost);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual CWnd* GetPrintableWnd() = 0;
    virtual CWnd* GetOwnerWndToDisable();
    virtual void GetDocumentTitle(CString& strTitle);
    virtual void SyncPreviewScrollBars();
    virtual bool DoPrintPreview(bool bShowPreview, bool bUseCommandLinePrinter = false,
                                CRuntimeClass* pHostClass = nullptr, CPrintPreviewState* pState = nullptr);
    virtual bool DoPrint(bool bShowPrintDialog);
    virtual bool RefreshPreview();
    virtual void CreatePreviewToolBar();
    virtual void QueryPageReserve(RECT& rcReserve, CDC* pDcPrinter);
    virtual void OnPaintPageExtras(CDC* pDcPage, const RECT& rcPage, const RECT& rcPageReserve, int nPageIndex,
                                   int nPageCount, CPrintInfo* pInfo);

    // The abort procedure of every job: false once the job is cancelled.
    static BOOL CALLBACK PrintAbortProc(HDC hDC, int nCode);
    // Set by the printing dialog's Cancel (and by a WM_QUIT during a job),
    // cleared when a printing dialog is built.
    static bool g_bPrintingCancelled;

    bool IsPrintJobRunning() const { return (m_nPpvOptions & PPVW_JOB_RUNNING) != 0; }
    CExtPPVW_HostWnd* GetPreviewHost() const { return m_pPpvWndHost; }

    CString m_strPpvCommandProfileName;
    CExtPPVW_ContainerWnd* m_pPpvWndContainer;
    CExtPPVW_HostWnd* m_pPpvWndHost;
    BYTE m_nPpvHiddenScrollBars;
    DWORD m_dwPpvRemovedScrollStyles;
    DWORD m_dwPpvRenderPaintFlags;
    BYTE m_nPpvOptions;
    LONG m_nPpvMarginLeft;
    LONG m_nPpvMarginTop;
    LONG m_nPpvMarginRight;
    LONG m_nPpvMarginBottom;
    RECT m_rcPpvPageReserve;

protected:
    // The printer DC of the command line's print-to printer into the host's
    // print information (direct printing); false without one.
    bool ApplyCommandLinePrinter(CPrintInfo* pInfo);
    // Closes the host of the running preview or print, when there is one.
    void CloseHost();
};
