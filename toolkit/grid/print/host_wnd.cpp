#include "toolkit/grid/print/host_wnd.h"

#include "toolkit/grid/print/printable.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtPPVW_HostWnd, CScrollView)

CExtPPVW_HostWnd::CExtPPVW_HostWnd()
    : m_hDcPpvCommandLine(nullptr), m_pPrintable(nullptr), m_pPreviewDC(nullptr), m_pToolBar(nullptr),
      m_nHostFlags(HOST_PLAIN_BACKGROUND | HOST_ZOOM_SLIDER), m_nPageMode(0), m_nViewMode(3), m_nZoomLevel(7),
      m_pPreviewState(nullptr), m_pPrintInfo(nullptr), m_nPagesPerScreen(1), m_nMaxPages(8), m_nDisplayedPages(0),
      m_nCurrentPage(1), m_nColumns(1), m_nRows(1), m_nPageGap(10), m_nPrinterLPX(0), m_nPrinterLPY(0)
{
    std::memset(m_arrPageInfo, 0, sizeof(m_arrPageInfo));
    JoinPaintManagerList();
}

CExtPPVW_HostWnd::~CExtPPVW_HostWnd()
{
    LeavePaintManagerList();
    ReleasePreviewObjects();
    if (m_hDcPpvCommandLine != nullptr)
        ::DeleteDC(m_hDcPpvCommandLine);
}

SIZE CExtPPVW_HostWnd::CalcFitRatio(int nCellWidth, int nCellHeight, int nPageWidth, int nPageHeight)
{
    const int b = nPageHeight != 0 ? ::MulDiv(nPageWidth, nCellHeight, nPageHeight) : 0;
    SIZE ratio;
    if (nCellWidth < b)
    {
        ratio.cx = nCellWidth;
        ratio.cy = nPageWidth;
    }
    else
    {
        ratio.cx = nCellHeight;
        ratio.cy = nPageHeight;
    }
    return ratio;
}

void CExtPPVW_HostWnd::SetScaledSize(int) {}

void CExtPPVW_HostWnd::OnDisplayPageNumber(int, int) {}

void CExtPPVW_HostWnd::ReleasePreviewObjects()
{
    if (m_dcPrinter.GetSafeHdc() != nullptr)
        m_dcPrinter.Detach();
    // The preview DC answers from the printer DC, which goes with the print
    // information: the preview DC goes first.
    delete m_pPreviewDC;
    m_pPreviewDC = nullptr;
    delete m_pPrintInfo;
    m_pPrintInfo = nullptr;
    delete m_pPreviewState;
    m_pPreviewState = nullptr;
}

bool CExtPPVW_HostWnd::ReinitPrinter()
{
    if (m_pPrintInfo == nullptr || m_pPrintInfo->m_pPD == nullptr)
        return false;
    if (HDC hDC = m_pPrintInfo->m_pPD->m_pd.hDC)
    {
        m_nPrinterLPX = ::GetDeviceCaps(hDC, LOGPIXELSX);
        m_nPrinterLPY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    }
    CPrintPreviewState* pState = m_pPreviewState;
    m_pPreviewState = nullptr; // kept: the preview state belongs to the preview, not to the printer
    ReleasePreviewObjects();
    m_pPreviewState = pState;
    if (!SetPrintView(m_pPrintable) || m_pPrintInfo == nullptr)
        return false;
    SetCurrentPage(static_cast<int>(m_pPrintInfo->m_nCurPage), true);
    return true;
}

void CExtPPVW_HostWnd::UpdateScrollBarsState() {}

bool CExtPPVW_HostWnd::SetPrintView(CExtPPVW_Printable* pPrintable)
{
    m_pPrintable = pPrintable;
    if (pPrintable == nullptr)
        return false;
    m_pPrintInfo = new CPrintInfo;
    // Its print dialog is the print-setup form (help id AFX_IDD_PRINTSETUP,
    // PD_PRINTSETUP) that returns no DC, over the record's page range.
    auto* pPD = new CPrintDialog(TRUE, 0);
    std::memcpy(&pPD->m_pd, &m_pPrintInfo->m_pPD->m_pd, sizeof(PRINTDLG));
    pPD->m_pd.Flags = (pPD->m_pd.Flags | PD_PRINTSETUP) & ~static_cast<DWORD>(PD_RETURNDC);
    delete m_pPrintInfo->m_pPD;
    m_pPrintInfo->m_pPD = pPD;
    m_pPrintInfo->m_bPreview = TRUE;
    if (m_hDcPpvCommandLine != nullptr)
    {
        // The command line's printer: a direct print.
        pPD->m_pd.hDC = m_hDcPpvCommandLine;
        m_hDcPpvCommandLine = nullptr;
        m_pPrintInfo->m_bDirect = TRUE;
    }
    m_pPreviewDC = new CPreviewDC;
    if (!pPrintable->PreparePages(m_pPrintInfo))
        return false;
    HDC hDcPrinter = pPD->m_pd.hDC;
    if (hDcPrinter == nullptr)
        return false;
    m_dcPrinter.Attach(hDcPrinter);
    m_dcPrinter.m_bPrinting = TRUE;
    m_pPreviewDC->SetAttribDC(hDcPrinter);
    m_pPreviewDC->m_bPrinting = TRUE;
    const int nSaved = m_dcPrinter.SaveDC();
    if (GetSafeHwnd() != nullptr)
    {
        HDC hDcWindow = ::GetDC(m_hWnd);
        m_pPreviewDC->SetOutputDC(hDcWindow);
        pPrintable->OnBeginPrinting(m_pPreviewDC, m_pPrintInfo);
        m_pPreviewDC->ReleaseOutputDC();
        ::ReleaseDC(m_hWnd, hDcWindow);
    }
    else
        pPrintable->OnBeginPrinting(m_pPreviewDC, m_pPrintInfo);
    m_dcPrinter.RestoreDC(nSaved);
    m_nPrinterLPX = m_dcPrinter.GetDeviceCaps(LOGPIXELSX);
    m_nPrinterLPY = m_dcPrinter.GetDeviceCaps(LOGPIXELSY);
    if (m_nDisplayedPages == 0)
        m_nDisplayedPages = 1;
    else if (m_nDisplayedPages > m_nMaxPages)
        m_nDisplayedPages = m_nMaxPages;
    m_nPagesPerScreen = 1;
    if (GetSafeHwnd() != nullptr)
        SetScrollSizes(MM_TEXT, CSize(1, 1));
    SetCurrentPage(static_cast<int>(m_pPrintInfo->m_nCurPage), true);
    pPrintable->SyncPreviewScrollBars();
    return true;
}

void CExtPPVW_HostWnd::SetCurrentPage(int nPage, bool bResetRatios)
{
    if (m_pPrintInfo != nullptr && m_pPrintInfo->m_pPD != nullptr)
    {
        nPage = std::min(nPage, static_cast<int>(m_pPrintInfo->GetMaxPage()));
        nPage = std::max(nPage, static_cast<int>(m_pPrintInfo->GetMinPage()));
    }
    m_nCurrentPage = nPage;
    if (bResetRatios)
        for (PAGE_INFO& info : m_arrPageInfo)
            info.sizeScaleRatio.cx = 0;
    if (m_pPrintable != nullptr)
        m_pPrintable->SyncPreviewScrollBars();
    if (GetSafeHwnd() != nullptr)
    {
        Invalidate();
        PostMessage(WM_IDLEUPDATECMDUI);
    }
}

void CExtPPVW_HostWnd::OnClosePreview()
{
    if (m_pPrintInfo != nullptr)
        m_pPrintInfo->m_nCurPage = static_cast<UINT>(m_nCurrentPage);
    if (m_pPrintable != nullptr)
        m_pPrintable->EndPreview(m_pPreviewDC, m_pPrintInfo, CPoint(0, 0), this);
}

void CExtPPVW_HostWnd::OnDraw(CDC*) {}
