/*
 * Runs the life of a print or preview for a window. DoPrintPreview builds a host (inside a
 * container when a preview is shown), lets SetPrintView attach it to this object, and then either
 * leaves the preview open or calls DoPrint at once and closes the host. DoPrint takes the printer
 * DC and page range from the host's print information, and OnPrintPage plays one stored page for
 * each page number. EndPreview undoes what DoPrintPreview changed in the window. The host pointer,
 * the bits of m_nPpvOptions and the static cancel flag carry the state between these steps, so
 * DoPrint needs a host that already has its print information.
 */
#include "toolkit/grid/print/printable.h"

#include "framework/framework_ids.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/grid/cells/grid_cell_browse_services.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/print_class_names.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstring>

// Static because the abort procedure is a plain callback with no object to ask.
bool CExtPPVW_Printable::g_bPrintingCancelled = false;

namespace {

// The screen's logical pixels per inch as the theme core measured them.
CSize PrintableScreenDpi()
{
    // Pages are scaled from this resolution to the printer's, so it must be above zero. 96 stands
    // in until the theme core has measured the screen.
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder != nullptr && pHolder->m_nDpiX > 0 && pHolder->m_nDpiY > 0)
        return CSize(pHolder->m_nDpiX, pHolder->m_nDpiY);
    return CSize(96, 96);
}

// A copy of a global memory block (nullptr for none or when out of memory).
HGLOBAL PrintableCopyGlobal(HGLOBAL hSource)
{
    // The caller owns the copy and must free it with GlobalFree or hand it on. DoPrint does both:
    // it frees the copies when the dialog is cancelled and gives them to the application on OK.
    if (hSource == nullptr)
        return nullptr;
    const SIZE_T nSize = ::GlobalSize(hSource);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (hCopy == nullptr)
        return nullptr;
    void* pTo = ::GlobalLock(hCopy);
    const void* pFrom = ::GlobalLock(hSource);
    if (pTo != nullptr && pFrom != nullptr)
        std::memcpy(pTo, pFrom, nSize);
    ::GlobalUnlock(hSource);
    ::GlobalUnlock(hCopy);
    return hCopy;
}

} // namespace

// ---- the printing dialog ------------------------------------------------------------------------

CExtPPVW_Printable::_PrintingDialog::_PrintingDialog(CWnd* pParentWnd)
{
    // Cleared before the window exists, so that a cancel left from an earlier job cannot stop this
    // one. DoPrint builds the dialog before StartDoc, the first point at which the job can be
    // aborted.
    g_bPrintingCancelled = false;
    if (!Create(IDD_EXT_PPVW_PRINTING, pParentWnd))
        return;
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // A child that already has a permanent CWnd is skipped, since a window handle can be
        // attached to one such object at a time.
        if (CWnd::FromHandlePermanent(hChild) != nullptr)
            continue;
        char szClass[32] = {};
        ::GetClassNameA(hChild, szClass, sizeof(szClass));
        if (lstrcmpiA(szClass, "STATIC") == 0)
        {
            // Once subclassed, the control deletes itself together with its window. If subclassing
            // fails there is no window to trigger that, so it is deleted here.
            auto* pLabel = new _DynamicLabel;
            if (!pLabel->SubclassWindow(hChild))
                delete pLabel;
        }
        else if (lstrcmpiA(szClass, "BUTTON") == 0)
        {
            auto* pButton = new _DynamicButton;
            if (!pButton->SubclassWindow(hChild))
                delete pButton;
        }
    }
}

BOOL CExtPPVW_Printable::_PrintingDialog::OnInitDialog()
{
    LPCTSTR lpszAppName = AfxGetAppName();
    SetWindowText(lpszAppName != nullptr ? lpszAppName : "");
    CenterWindow();
    ShowSizeGripper(false);
    return CExtNCW<CExtResizableDialog>::OnInitDialog();
}

void CExtPPVW_Printable::_PrintingDialog::OnCancel()
{
    // PrintAbortProc reads the flag after the message that led here has been dispatched, and its
    // FALSE then makes DoPrint abort the document.
    g_bPrintingCancelled = true;
    CExtNCW<CExtResizableDialog>::OnCancel();
}

// ---- construction ---------------------------------------------------------------------------------

CExtPPVW_Printable::CExtPPVW_Printable()
    : m_pPpvWndContainer(nullptr), m_pPpvWndHost(nullptr), m_nPpvHiddenScrollBars(0), m_dwPpvRemovedScrollStyles(0),
      m_dwPpvRenderPaintFlags(0), m_nPpvOptions(PPVW_PRINTING_ENABLED | PPVW_PREVIEW_TOGGLES), m_nPpvMarginLeft(1000),
      m_nPpvMarginTop(1000), m_nPpvMarginRight(1000), m_nPpvMarginBottom(1000), m_rcPpvPageReserve{0, 0, 0, 0}
{
    // The profile name is built from this object's address, so two printables alive at the same
    // time do not share a command profile. DoPrintPreview later ties the profile to the host's
    // window.
    m_strPpvCommandProfileName.Format(ext_class_name::kPpvCommandProfileNameFormat, static_cast<const void*>(this));
    g_CmdManager->SetupCommandProfile(m_strPpvCommandProfileName);
}

CExtPPVW_Printable::~CExtPPVW_Printable()
{
    // A host without a window has no window destruction to end its life, so it is deleted
    // directly.
    if (m_pPpvWndHost != nullptr && m_pPpvWndHost->GetSafeHwnd() == nullptr)
    {
        delete m_pPpvWndHost;
        m_pPpvWndHost = nullptr;
    }
    g_CmdManager->RemoveProfile(m_strPpvCommandProfileName, true);
}

// ---- the mix-in's operations ------------------------------------------------------------------

bool CExtPPVW_Printable::IsPreviewMode()
{
    // Also true while printing without a preview, because DoPrintPreview makes a host in that case
    // too. PPVW_PREVIEW_SHOWN is the bit that tells a visible preview apart.
    return m_pPpvWndHost != nullptr;
}

bool CExtPPVW_Printable::IsPrinterAvailable()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return false;
    // A printer already chosen by the application answers at once. Otherwise the application is
    // asked to find the system's default printer.
    if (pApp->m_hDevNames != nullptr)
        return true;
    PRINTDLG pd;
    std::memset(&pd, 0, sizeof(pd));
    pd.lStructSize = sizeof(pd);
    return pApp->GetPrinterDeviceDefaults(&pd) != FALSE;
}

bool CExtPPVW_Printable::IsPrintingEnabled()
{
    return (m_nPpvOptions & PPVW_PRINTING_ENABLED) != 0 && IsPrinterAvailable();
}

bool CExtPPVW_Printable::PreparePages(CPrintInfo* pInfo)
{
    // Old pages go first, even when the method then fails, so pages rendered for another printer
    // or layout are not left behind.
    RemoveAllPages();
    if (pInfo == nullptr || pInfo->m_pPD == nullptr)
        return false;
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    // A DC already in the print information is kept. Otherwise one is made for the application's
    // printer and stored there, so that the later steps of the job use the same DC.
    if (pd.hDC != nullptr)
        return true;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd))
        return false;
    pd.hDC = AfxCreateDC(pd.hDevNames, pd.hDevMode);
    return pd.hDC != nullptr;
}

void CExtPPVW_Printable::OnRenderPagesBegin() {}

// Maps rendering progress to 0 to 100 over two passes, each worth half. In phase 2, item 3 of 12
// gives 12.5 in pass 0 and 62.5 in pass 1. Other phases report a flat 50.
double CExtPPVW_Printable::GetProgressPercent(int nPass, int nPhase, int nPage, int nPageCount, int, int nItem,
                                              int nItemCount, int, int)
{
    if (nPhase != 2)
        return 50.0;
    // A negative item count means that items are not counted, so pages take their place: page 1 of
    // 4 in pass 0 gives 12.5.
    if (nItemCount < 0 && nPageCount > 0)
    {
        nItem = nPage;
        nItemCount = nPageCount;
    }
    // This also catches an item count of zero, which would otherwise be divided by below.
    if (nItem < 0 || nItem >= nItemCount)
        return 50.0;
    const double dPercent = nItem * 50.0 / nItemCount;
    return nPass <= 0 ? dPercent : dPercent + 50.0;
}

// Works out the percentage through one virtual and hands it to another, so a derived class can
// change the formula or the display separately. The answer of OnProgress goes back to the caller.
bool CExtPPVW_Printable::ReportProgress(int nPass, int nPhase, int nPage, int nPageCount, int nPagesAcross, int nItem,
                                        int nItemCount, int nBandStart, int nBandEnd)
{
    const double dPercent =
        GetProgressPercent(nPass, nPhase, nPage, nPageCount, nPagesAcross, nItem, nItemCount, nBandStart, nBandEnd);
    return OnProgress(nPass, nPhase, nPage, nPageCount, nPagesAcross, nItem, nItemCount, nBandStart, nBandEnd,
                      dPercent);
}

bool CExtPPVW_Printable::OnProgress(int, int, int, int, int, int, int, int, int, double)
{
    return true;
}

void CExtPPVW_Printable::OnRenderPagesEnd(bool) {}

void CExtPPVW_Printable::OnBeginPrinting(CDC*, CPrintInfo*) {}

// Plays one stored page and then releases it. False means that there was no page to play or that
// the release failed; DoPrint carries on with the next page in either case.
bool CExtPPVW_Printable::OnPrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr || pInfo->m_pPD == nullptr || GetPageCount() == 0)
        return false;
    // Page numbers start at the print information's minimum page, stored pages at 0: with a
    // minimum of 1, page 3 is index 2.
    const int nIndex = static_cast<int>(pInfo->m_nCurPage) - static_cast<int>(pInfo->GetMinPage());
    HANDLE hPage = GetPage(nIndex);
    if (hPage == nullptr)
        return false;
    // Without a printer DC in the print information the attribute DC is asked. In a preview DC
    // that one describes the printer, while the output DC is the screen.
    HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC != nullptr ? pInfo->m_pPD->m_pd.hDC : pDC->m_hAttribDC;
    const int nPrinterX = ::GetDeviceCaps(hDcPrinter, LOGPIXELSX);
    const int nPrinterY = ::GetDeviceCaps(hDcPrinter, LOGPIXELSY);
    const CSize sizeScreen = PrintableScreenDpi();
    const CRect& rcDraw = pInfo->m_rectDraw;
    // The page was drawn in screen pixels from its top-left corner, inside
    // the margins already (its area is the printer page less the margins):
    // the page enlarged to the printer's pixels is moved by the left and top
    // margins, not shrunk by them, so that it keeps the screen-to-printer
    // scale and the right and bottom margins come out as set.
    CSize sizeMargin(m_nPpvMarginLeft, m_nPpvMarginTop);
    // Margins are kept in hundredths of a millimetre, so the default 1000 is 10 mm, or about 236
    // pixels on a 600 dpi printer in text mapping mode.
    pDC->HIMETRICtoLP(&sizeMargin);
    // On a 600 dpi printer and a 96 dpi screen a drawing width of 4800 becomes 4800 * 600 / 96 =
    // 30000.
    CRect rcPlay(rcDraw.left, rcDraw.top, rcDraw.left + ::MulDiv(rcDraw.Width(), nPrinterX, sizeScreen.cx),
                 rcDraw.top + ::MulDiv(rcDraw.Height(), nPrinterY, sizeScreen.cy));
    rcPlay.OffsetRect(sizeMargin.cx, sizeMargin.cy);
    if (IsEnhancedFormat())
        ::PlayEnhMetaFile(pDC->m_hDC, static_cast<HENHMETAFILE>(hPage), &rcPlay);
    else
        ::PlayMetaFile(pDC->m_hDC, static_cast<HMETAFILE>(hPage));
    const bool bResult = ReleasePage(nIndex);
    // The guides are for the screen: they need a host that currently has a preview DC, and they
    // are drawn over the page just played.
    if ((m_nPpvOptions & PPVW_MARGIN_GUIDES) != 0 && m_pPpvWndHost != nullptr && m_pPpvWndHost->m_pPreviewDC != nullptr)
    {
        CDC* pDcPreview = m_pPpvWndHost->m_pPreviewDC;
        // The margins are converted again, this time through the preview DC, because its mapping
        // can differ from that of the DC the page was played on.
        CSize sizeLT(m_nPpvMarginLeft, m_nPpvMarginTop), sizeRB(m_nPpvMarginRight, m_nPpvMarginBottom);
        pDcPreview->HIMETRICtoLP(&sizeLT);
        pDcPreview->HIMETRICtoLP(&sizeRB);
        CRect rcPage(rcDraw);
        pDcPreview->DPtoLP(&rcPage);
        CPen pen(PS_DOT, 1, ::GetSysColor(COLOR_WINDOWFRAME));
        CPen* pOldPen = pDcPreview->SelectObject(&pen);
        CGdiObject* pOldBrush = pDcPreview->SelectStockObject(NULL_BRUSH);
        pDcPreview->MoveTo(rcPage.left + sizeLT.cx, rcPage.top);
        pDcPreview->LineTo(rcPage.left + sizeLT.cx, rcPage.bottom);
        pDcPreview->MoveTo(rcPage.right - sizeRB.cx, rcPage.top);
        pDcPreview->LineTo(rcPage.right - sizeRB.cx, rcPage.bottom);
        pDcPreview->MoveTo(rcPage.left, rcPage.top + sizeLT.cy);
        pDcPreview->LineTo(rcPage.right, rcPage.top + sizeLT.cy);
        pDcPreview->MoveTo(rcPage.left, rcPage.bottom - sizeRB.cy);
        pDcPreview->LineTo(rcPage.right, rcPage.bottom - sizeRB.cy);
        // The pen is a local object and must be out of the DC before it is destroyed, as GDI does
        // not delete a pen that is still selected.
        pDcPreview->SelectObject(pOldPen);
        if (pOldBrush != nullptr)
            pDcPreview->SelectObject(pOldBrush);
    }
    return bResult;
}

// Frees the rendered pages. DoPrint calls it after a finished or aborted job and also when
// StartDoc failed, so an override must cope with a job that printed nothing.
void CExtPPVW_Printable::OnEndPrinting(CDC*, CPrintInfo*)
{
    RemoveAllPages();
}

void CExtPPVW_Printable::OnPreviewStarting(bool) {}

// Takes the preview down in a fixed order: the host, the container, then the window's own scroll
// bars and focus, and last the stored pages. Missing windows are tolerated, so it also serves a
// print without a preview.
void CExtPPVW_Printable::EndPreview(CDC*, CPrintInfo*, POINT, CExtPPVW_HostWnd*)
{
    m_nPpvOptions &= static_cast<BYTE>(~PPVW_PREVIEW_SHOWN);
    bool bHostHadFocus = false;
    if (CExtPPVW_HostWnd* pHost = m_pPpvWndHost)
    {
        // The member is cleared before the window is destroyed, so code that runs during the
        // destruction no longer finds a host here.
        m_pPpvWndHost = nullptr;
        if (pHost->GetSafeHwnd() != nullptr)
        {
            // Read before the host is destroyed, because destroying a focused window takes the
            // focus away from it.
            bHostHadFocus = ::GetFocus() == pHost->GetSafeHwnd();
            pHost->DestroyWindow();
        }
        else
            delete pHost;
    }
    if (CExtPPVW_ContainerWnd* pContainer = m_pPpvWndContainer)
    {
        m_pPpvWndContainer = nullptr;
        if (pContainer->GetSafeHwnd() != nullptr)
        {
            // The host is already gone, so the container must stop forwarding and forget its
            // pointer before its own destruction sends more messages.
            pContainer->SetForwarding(false);
            pContainer->m_pHost = nullptr;
            pContainer->DestroyWindow();
        }
        else
            delete pContainer;
    }
    CWnd* pWnd = GetPrintableWnd();
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd != nullptr)
    {
        static const int arrBars[2] = {SB_HORZ, SB_VERT};
        for (int i = 0; i < 2; ++i)
        {
            // Same bit order as in DoPrintPreview: 1 for the horizontal bar, 2 for the vertical.
            // Bars that were hidden before the preview have no bit and stay hidden.
            const BYTE nBit = static_cast<BYTE>(1 << i);
            if ((m_nPpvHiddenScrollBars & nBit) == 0)
                continue;
            CScrollBar* pBar = pWnd->GetScrollBarCtrl(arrBars[i]);
            if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && !pBar->IsWindowVisible())
                pBar->ShowWindow(SW_SHOW);
        }
        if (m_dwPpvRemovedScrollStyles != 0)
        {
            pWnd->ModifyStyle(0, m_dwPpvRemovedScrollStyles);
            // The system caches a window's frame data, so a style change is followed by
            // SetWindowPos.
            pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, 0x237);
        }
        if (bHostHadFocus)
            pWnd->SetFocus();
    }
    m_nPpvHiddenScrollBars = 0;
    m_dwPpvRemovedScrollStyles = 0;
    RemoveAllPages();
}

void CExtPPVW_Printable::OnPrepareDC(CDC*, CPrintInfo*) {}

CWnd* CExtPPVW_Printable::GetOwnerWndToDisable()
{
    return AfxGetMainWnd();
}

void CExtPPVW_Printable::GetDocumentTitle(CString& strTitle)
{
    strTitle.Empty();
    CWnd* pWnd = GetPrintableWnd();
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->GetWindowText(strTitle);
}

// Brings the vertical bar in line with the host's current page. It acts in view mode 2 alone and
// writes only values that differ, which spares needless redraws.
void CExtPPVW_Printable::SyncPreviewScrollBars()
{
    CExtPPVW_HostWnd* pHost = m_pPpvWndHost;
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr || pHost->m_nViewMode != 2)
        return;
    CScrollBar* pBar = pHost->GetScrollBarCtrl(SB_VERT);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    int nMin = 1, nMax = 1;
    if (pHost->m_pPrintInfo != nullptr)
    {
        nMin = static_cast<int>(pHost->m_pPrintInfo->GetMinPage());
        nMax = static_cast<int>(pHost->m_pPrintInfo->GetMaxPage());
    }
    // The last position is the one at which the final screen is full: 10 pages shown 2 at a time
    // give positions 1 to 9. With 1 page and 2 per screen the result is held at the minimum.
    const int nTop = std::max(nMin, nMax - pHost->m_nPagesPerScreen + 1);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (pBar->GetScrollInfo(&si, SIF_ALL))
    {
        if (si.nMin == nMin && si.nMax == nTop && si.nPage == 1 && si.nPos == pHost->m_nCurrentPage)
            return;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = nMin;
        si.nMax = nTop;
        si.nPage = 1;
        si.nPos = pHost->m_nCurrentPage;
        pBar->SetScrollInfo(&si, TRUE);
        return;
    }
    int nOldMin = 0, nOldMax = 0;
    pBar->GetScrollRange(&nOldMin, &nOldMax);
    if (nOldMin != nMin || nOldMax != nTop)
        pBar->SetScrollRange(nMin, nTop, TRUE);
    if (pBar->GetScrollPos() != pHost->m_nCurrentPage)
        pBar->SetScrollPos(pHost->m_nCurrentPage, TRUE);
}

void CExtPPVW_Printable::CloseHost()
{
    // Having no host is not an error, so failure paths can call this without checking first.
    if (m_pPpvWndHost != nullptr)
        m_pPpvWndHost->OnClosePreview();
}

// Stores a DC in the host, so m_pPpvWndHost must be set beforehand. On failure the host's earlier
// DC is left alone.
bool CExtPPVW_Printable::ApplyCommandLinePrinter(CPrintInfo*)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || m_pPpvWndHost == nullptr)
        return false;
    HDC hDC = nullptr;
    const CCommandLineInfo* pCmdInfo = pApp->m_pCmdInfo;
    // A print-to command names its own printer, and an empty port name is passed as null. Any
    // other command uses the application's default printer.
    if (pCmdInfo != nullptr && pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo)
        hDC = ::CreateDCA(pCmdInfo->m_strDriverName, pCmdInfo->m_strPrinterName,
                          pCmdInfo->m_strPortName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(pCmdInfo->m_strPortName),
                          nullptr);
    else
    {
        PRINTDLG pd;
        std::memset(&pd, 0, sizeof(pd));
        pd.lStructSize = sizeof(pd);
        if (pApp->GetPrinterDeviceDefaults(&pd))
            hDC = AfxCreateDC(pd.hDevNames, pd.hDevMode);
    }
    if (hDC == nullptr)
        return false;
    // The host holds one such DC at a time, so the earlier one is deleted before it is replaced.
    if (m_pPpvWndHost->m_hDcPpvCommandLine != nullptr)
        ::DeleteDC(m_pPpvWndHost->m_hDcPpvCommandLine);
    m_pPpvWndHost->m_hDcPpvCommandLine = hDC;
    return true;
}

// A preview that is already open counts as success and is left as it is. Without a preview the
// whole print job runs inside this call, and false then covers a start that failed or a window
// that vanished during the job.
bool CExtPPVW_Printable::DoPrintPreview(bool bShowPreview, bool bUseCommandLinePrinter, CRuntimeClass* pHostClass,
                                        CPrintPreviewState* pState)
{
    if (m_pPpvWndHost != nullptr && m_pPpvWndHost->GetSafeHwnd() != nullptr)
        return true;
    // No job inside a job: the abort procedure runs the thread's messages.
    if (IsPrintJobRunning() || m_pPpvWndHost != nullptr)
        return false;
    if (!IsPrintingEnabled())
        return false;
    if (bShowPreview)
        PumpPaintMessages(true, true, true);
    if (pHostClass == nullptr)
        pHostClass = RUNTIME_CLASS(CExtPPVW_HostWnd);
    // Checked before the object is made, because the cast further down trusts the class.
    if (!pHostClass->IsDerivedFrom(RUNTIME_CLASS(CExtPPVW_HostWnd)))
        return false;
    if (pState == nullptr)
        pState = new CPrintPreviewState;
    CWnd* pWnd = GetPrintableWnd();
    // The frame the preview belongs to.
    CFrameWnd* pFrame = nullptr;
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
    {
        // The window may itself be the frame. Otherwise its parent frame is taken, and the main
        // window if there is none.
        if (pWnd->IsFrameWnd())
            pFrame = static_cast<CFrameWnd*>(pWnd);
        else
            pFrame = pWnd->GetParentFrame();
    }
    if (pFrame == nullptr)
    {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && pMain->IsFrameWnd())
            pFrame = static_cast<CFrameWnd*>(pMain);
    }
    CCreateContext context;
    context.m_pCurrentFrame = pFrame;
    CObject* pObject = pHostClass->CreateObject();
    auto* pHost = static_cast<CExtPPVW_HostWnd*>(pObject);
    // CreateObject gives null for a class that cannot be created dynamically or when memory runs
    // out. The state has no host to hold it yet, so it is deleted here.
    if (pHost == nullptr)
    {
        delete pState;
        return false;
    }
    pHost->m_pPreviewState = pState;
    pHost->m_pPrintable = this;
    CExtPPVW_ContainerWnd* pContainer = nullptr;
    if (bShowPreview)
    {
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        {
            delete pHost;
            return false;
        }
        pContainer = new CExtPPVW_ContainerWnd;
        if (!pContainer->CreateContainer(pWnd, 0xE900))
        {
            delete pContainer;
            delete pHost;
            return false;
        }
        if (!pHost->CreateHost(pContainer, 0xE900, &context))
        {
            // A host whose creation failed is still an object of ours.
            if (pFrame != nullptr)
                pFrame->OnSetPreviewMode(FALSE, pState);
            // The host lets go of the state before it is deleted, so nothing that later runs in
            // the host can reach freed memory.
            pHost->m_pPreviewState = nullptr;
            delete pState;
            if (pHost->GetSafeHwnd() == nullptr)
                delete pHost;
            pContainer->DestroyWindow();
            return false;
        }
        pContainer->m_pHost = pHost;
        CRect rcClient;
        pWnd->GetClientRect(&rcClient);
        pContainer->SetWindowPos(&CWnd::wndTop, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(),
                                 SWP_NOACTIVATE);
    }
    // Set only after every window was created, so the failures above leave this object without a
    // host and a new attempt can start.
    m_pPpvWndHost = pHost;
    m_pPpvWndContainer = pContainer;
    m_nPpvHiddenScrollBars = 0;
    if (bShowPreview)
    {
        // The printable's own scroll bars make way for the preview.
        static const int arrBars[2] = {SB_HORZ, SB_VERT};
        for (int i = 0; i < 2; ++i)
        {
            CScrollBar* pBar = pWnd->GetScrollBarCtrl(arrBars[i]);
            if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->IsWindowVisible())
            {
                pBar->ShowWindow(SW_HIDE);
                // Remembers just the bars hidden here, for EndPreview: both bars give 1 + 2 = 3.
                m_nPpvHiddenScrollBars |= static_cast<BYTE>(1 << i);
            }
        }
        m_dwPpvRemovedScrollStyles = pWnd->GetStyle() & (WS_HSCROLL | WS_VSCROLL);
        if (m_dwPpvRemovedScrollStyles != 0)
        {
            pWnd->ModifyStyle(m_dwPpvRemovedScrollStyles, 0);
            pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, 0x237);
            // The client area grew by the bars: the container covers it all.
            CRect rcGrown;
            pWnd->GetClientRect(&rcGrown);
            pContainer->SetWindowPos(nullptr, rcGrown.left, rcGrown.top, rcGrown.Width(), rcGrown.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        }
        g_CmdManager->SetupCommandProfile(m_strPpvCommandProfileName, pHost->GetSafeHwnd());
    }
    // Must follow the assignment of m_pPpvWndHost, which receives the DC, and precede
    // SetPrintView, so that the DC is in the host by then.
    if (bUseCommandLinePrinter && !ApplyCommandLinePrinter(nullptr))
    {
        ExtMsgBoxFromResource(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, AFX_IDP_FAILED_TO_START_PRINT);
        CloseHost();
        return false;
    }
    OnPreviewStarting(bShowPreview);
    if (!pHost->SetPrintView(this))
    {
        CloseHost();
        return true;
    }
    if (bShowPreview)
        CreatePreviewToolBar();
    // The print information is used unchecked from here on, so a host class whose SetPrintView
    // returns true must have set it.
    pHost->SetCurrentPage(static_cast<int>(pHost->m_pPrintInfo->m_nCurPage), true);
    if (!bShowPreview)
    {
        DoPrint((m_nPpvOptions & PPVW_DIALOG_WITHOUT_PREVIEW) != 0);
        // Messages were dispatched during the job and may have destroyed the window. It is
        // therefore asked for again, and the host is closed only if the window still exists.
        pWnd = GetPrintableWnd();
        if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()))
            return false;
        CloseHost();
        return true;
    }
    SyncPreviewScrollBars();
    pContainer->RecalcLayout();
    pContainer->SetFocus();
    // RefreshPreview refuses to work until this bit is set, so nothing refreshes a preview that is
    // half built.
    m_nPpvOptions |= PPVW_PREVIEW_SHOWN;
    pContainer->SetForwarding(true);
    pHost->PostMessage(WM_IDLEUPDATECMDUI);
    return true;
}

// Runs one job from start to end before returning. True means that the document was started, even
// if it was then cancelled or aborted. A cancelled print dialog returns false but leaves the host
// open, while a cancelled file choice or a failed StartDoc closes it.
bool CExtPPVW_Printable::DoPrint(bool bShowPrintDialog)
{
    if (IsPrintJobRunning() || m_pPpvWndHost == nullptr || m_pPpvWndHost->m_pPrintInfo == nullptr ||
        m_pPpvWndHost->m_pPrintInfo->m_pPD == nullptr)
        return false;
    CPrintInfo* pInfo = m_pPpvWndHost->m_pPrintInfo;
    PRINTDLG& pdHost = pInfo->m_pPD->m_pd;
    CWnd* pWndPrintable = GetPrintableWnd();
    const HWND hWndPrintable = pWndPrintable != nullptr ? pWndPrintable->GetSafeHwnd() : nullptr;

    // 1. Print to file: the output file's name first.
    CString strOutput;
    if ((pdHost.Flags & PD_PRINTTOFILE) != 0)
    {
        CString strFilter, strDefExt, strDefault;
        strFilter.LoadString(AFX_IDS_PRINTFILTER);
        strDefExt.LoadString(AFX_IDS_PRINTDEFAULTEXT);
        strDefault.LoadString(AFX_IDS_PRINTDEFAULT);
        strOutput = strDefault;
        if (!CExtServices::Get<CExtGridCellBrowseServices>().BrowseForFile(
                false, strOutput, strDefExt, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, strFilter,
                nullptr))
        {
            CloseHost();
            return false;
        }
    }

    // 2. The document and the port.
    CString strTitle;
    GetDocumentTitle(strTitle);
    DOCINFOA docInfo;
    std::memset(&docInfo, 0, sizeof(docInfo));
    docInfo.cbSize = sizeof(docInfo);
    // The structure points into strTitle and strOutput, so neither string may change before
    // StartDoc has read them.
    docInfo.lpszDocName = strTitle;
    docInfo.lpszOutput = strOutput.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strOutput);
    CString strPortName;
    UINT nPortFormat = AFX_IDS_PRINTONPORT;
    if (!strOutput.IsEmpty())
    {
        char szFileTitle[MAX_PATH + 1] = {};
        // GetFileTitle returns nonzero when it fails; the full path is then shown instead.
        if (::GetFileTitleA(strOutput, szFileTitle, MAX_PATH) != 0)
            lstrcpynA(szFileTitle, strOutput, MAX_PATH);
        strPortName = szFileTitle;
        nPortFormat = AFX_IDS_PRINTTOFILE;
    }
    else
        strPortName = pInfo->m_pPD->GetPortName();

    // 3. The print dialog, when asked for.
    if (bShowPrintDialog)
    {
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE, nullptr);
        // The dialog starts from the host's settings. The copy overwrites what the constructor put
        // in place, so the instance, the hooks and the flags have to be set again after it.
        std::memcpy(&dlg.m_pd, &pdHost, sizeof(PRINTDLG));
        dlg.m_pd.hInstance = AfxGetInstanceHandle();
        dlg.m_pd.lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(&AfxCommDlgProc);
        dlg.m_pd.lpfnSetupHook = reinterpret_cast<LPSETUPHOOKPROC>(&AfxCommDlgProc);
        dlg.m_pd.Flags = 0x001C3114;
        // The dialog works on copies of the printer's blocks: the
        // application's stay as they are unless the user says OK.
        dlg.m_pd.hDevMode = PrintableCopyGlobal(pdHost.hDevMode);
        dlg.m_pd.hDevNames = PrintableCopyGlobal(pdHost.hDevNames);
        if (dlg.DoModal() != IDOK)
        {
            // The dialog may have made a DC of its own; one that is the host's must survive, since
            // the host stays open.
            if (dlg.m_pd.hDC != nullptr && dlg.m_pd.hDC != pdHost.hDC)
                ::DeleteDC(dlg.m_pd.hDC);
            if (dlg.m_pd.hDevMode != nullptr)
                ::GlobalFree(dlg.m_pd.hDevMode);
            if (dlg.m_pd.hDevNames != nullptr)
                ::GlobalFree(dlg.m_pd.hDevNames);
            return false;
        }
        if (pdHost.hDC != nullptr && dlg.m_pd.hDC != pdHost.hDC)
            ::DeleteDC(pdHost.hDC);
        // The choice becomes the application's printer.
        if (CWinApp* pApp = AfxGetApp())
        {
            if (pApp->m_hDevMode != nullptr && pApp->m_hDevMode != dlg.m_pd.hDevMode)
                ::GlobalFree(pApp->m_hDevMode);
            if (pApp->m_hDevNames != nullptr && pApp->m_hDevNames != dlg.m_pd.hDevNames)
                ::GlobalFree(pApp->m_hDevNames);
            // The application now owns the dialog's blocks. The host's handles may name the blocks
            // just freed, so they must be replaced by the copy below before anything reads them.
            pApp->m_hDevMode = dlg.m_pd.hDevMode;
            pApp->m_hDevNames = dlg.m_pd.hDevNames;
        }
        std::memcpy(&pdHost, &dlg.m_pd, sizeof(PRINTDLG));
        // The user may have picked another printer, so the port is read again.
        strPortName = pInfo->m_pPD->GetPortName();
    }
    if (pdHost.hDC == nullptr)
        return false;

    // 4. The job starts.
    m_nPpvOptions |= PPVW_JOB_RUNNING;
    CDC dcPrint;
    // The DC is only lent to dcPrint. Each way out from here must call Detach, or the destructor
    // would delete the DC that the print information still holds.
    dcPrint.Attach(pdHost.hDC);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, pInfo);
    dcPrint.SetAbortProc(&CExtPPVW_Printable::PrintAbortProc);

    // 5. The owner waits; the printing dialog shows.
    CWnd* pWndOwner = GetOwnerWndToDisable();
    const HWND hWndOwner = pWndOwner != nullptr ? pWndOwner->GetSafeHwnd() : nullptr;
    // Messages keep running during the job, so the owner is disabled to keep the user from
    // changing or closing it.
    if (hWndOwner != nullptr)
        ::EnableWindow(hWndOwner, FALSE);
    _PrintingDialog dlgPrinting(pWndPrintable);
    dlgPrinting.SetDlgItemText(IDC_EXT_PPVW_PRINTING_DOCUMENT, strTitle);
    dlgPrinting.SetDlgItemText(IDC_EXT_PPVW_PRINTING_PRINTER, pInfo->m_pPD->GetDeviceName());
    CString strPort;
    AfxFormatString1(strPort, nPortFormat, strPortName);
    dlgPrinting.SetDlgItemText(IDC_EXT_PPVW_PRINTING_PORT, strPort);
    if (dlgPrinting.GetSafeHwnd() != nullptr)
    {
        dlgPrinting.ShowWindow(SW_SHOW);
        dlgPrinting.UpdateWindow();
    }

    // 6. StartDoc (a job identifier above zero; some drivers fail with 0
    // rather than SP_ERROR).
    if (dcPrint.StartDoc(&docInfo) <= 0)
    {
        // The owner is enabled before the dialog goes away. Otherwise Windows could not activate
        // it and might bring another application to the front.
        if (hWndOwner != nullptr)
            ::EnableWindow(hWndOwner, TRUE);
        OnEndPrinting(&dcPrint, pInfo);
        dlgPrinting.DestroyWindow();
        dcPrint.Detach();
        m_nPpvOptions &= static_cast<BYTE>(~PPVW_JOB_RUNNING);
        ExtMsgBoxFromResource(hWndPrintable, AFX_IDP_FAILED_TO_START_PRINT);
        CloseHost();
        return false;
    }

    // 7. The page range, forward or backward.
    const UINT nMin = pInfo->GetMinPage(), nMax = pInfo->GetMaxPage();
    // Keeps a requested page within the document: with pages 2 to 5, a request for 1 to 9 prints 2
    // to 5.
    auto clamp = [nMin, nMax](UINT n) { return n < nMin ? nMin : (n > nMax ? nMax : n); };
    const UINT nStart = clamp(pInfo->GetFromPage());
    const UINT nEnd = clamp(pInfo->GetToPage());
    const int nStep = nEnd < nStart ? -1 : 1;
    // The stop value lies one step past the last page: 2 to 5 stops at 6, and 5 down to 2 stops at
    // 1. An end of 0xFFFF is MFC's mark for an unknown length, and such a job ends when
    // OnPrepareDC clears m_bContinuePrinting.
    const UINT nStop = nEnd == 0xFFFF ? 0xFFFFu : static_cast<UINT>(static_cast<int>(nEnd) + nStep);
    CString strPageFormat;
    strPageFormat.LoadString(AFX_IDS_PRINTPAGENUM);

    // 8. The pages.
    bool bError = false;
    for (pInfo->m_nCurPage = nStart; pInfo->m_nCurPage != nStop;
         pInfo->m_nCurPage = static_cast<UINT>(static_cast<int>(pInfo->m_nCurPage) + nStep))
    {
        OnPrepareDC(&dcPrint, pInfo);
        // Ending here is not an error: the pages printed so far are kept and the document is
        // closed normally.
        if (!pInfo->m_bContinuePrinting)
            break;
        CString strPage;
        strPage.Format(strPageFormat, pInfo->m_nCurPage);
        dlgPrinting.SetDlgItemText(IDC_EXT_PPVW_PRINTING_PAGE, strPage);
        // Set afresh for each page, because the conversion to logical units below overwrites it
        // and the mapping may change from page to page.
        pInfo->m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&pInfo->m_rectDraw);
        if (dcPrint.StartPage() < 0)
        {
            bError = true;
            break;
        }
        // Called a second time because StartPage may reset the attributes that the first call set.
        OnPrepareDC(&dcPrint, pInfo);
        OnPrintPage(&dcPrint, pInfo);
        // The abort procedure is also called directly, so a cancel is noticed after each page even
        // when the driver does not call it.
        if (dcPrint.EndPage() < 0 || !PrintAbortProc(dcPrint.m_hDC, 0))
        {
            bError = true;
            break;
        }
    }

    // 9. The end.
    if (bError)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    if (hWndOwner != nullptr)
        ::EnableWindow(hWndOwner, TRUE);
    OnEndPrinting(&dcPrint, pInfo);
    dlgPrinting.DestroyWindow();
    // The DC goes back to the print information, so an open preview can use it again.
    dcPrint.Detach();
    m_nPpvOptions &= static_cast<BYTE>(~PPVW_JOB_RUNNING);
    return true;
}

// Dispatches waiting messages until the queue is empty or the job is cancelled. Both parameters
// are ignored, which lets DoPrint call it directly.
BOOL CALLBACK CExtPPVW_Printable::PrintAbortProc(HDC, int)
{
    MSG msg;
    // The message is only looked at here; AfxPumpMessage removes and dispatches it through MFC's
    // usual translation, which keeps the dialog's keys working.
    while (!g_bPrintingCancelled && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        // The end of the application cancels the job; the WM_QUIT stays
        // queued for the thread's own loop.
        if (msg.message == WM_QUIT)
        {
            g_bPrintingCancelled = true;
            break;
        }
        // False means that the pump itself took a WM_QUIT from the queue. It is posted again so
        // that the thread's own loop still ends.
        if (!AfxPumpMessage())
        {
            g_bPrintingCancelled = true;
            ::PostQuitMessage(0);
            break;
        }
    }
    return g_bPrintingCancelled ? FALSE : TRUE;
}

// Works only between the end of DoPrintPreview and EndPreview, and returns false outside that
// time. The host does the work by setting up its printer again.
bool CExtPPVW_Printable::RefreshPreview()
{
    if ((m_nPpvOptions & PPVW_PREVIEW_SHOWN) == 0 || m_pPpvWndHost == nullptr ||
        m_pPpvWndHost->GetSafeHwnd() == nullptr || m_pPpvWndContainer == nullptr)
        return false;
    return m_pPpvWndHost->ReinitPrinter();
}

// By default no room is set aside on the page. An override that fills in the rectangle would pair
// with OnPaintPageExtras, which receives the page's reserve.
void CExtPPVW_Printable::QueryPageReserve(RECT& rcReserve, CDC*)
{
    ::SetRect(&rcReserve, 0, 0, 0, 0);
}

void CExtPPVW_Printable::OnPaintPageExtras(CDC*, const RECT&, const RECT&, int, int, CPrintInfo*) {}
