/*
 * Connects the framework with the platform's printers: it runs the print dialogs, keeps the
 * application's printer choice, draws print output scaled onto another DC for preview and reads
 * print requests from the command line. CWinApp holds the chosen printer as two global blocks,
 * DEVMODE and DEVNAMES; DoPrintDialog lends copies to CPrintDialog and keeps an accepted result,
 * and AfxCreateDC turns such blocks into a printer DC. CPreviewDC treats its attribute DC as the
 * master for mapping and font and rebuilds the output DC's from it, which takes effect once both
 * DCs are set.
 */
#include "framework/print.h"

#include "framework/framework_ids.h"
#include "framework/frame.h"
#include "framework/app.h"

#include <cstdlib>
#include <cstring>

// ===========================================================================
// The common dialogs' hook procedure

namespace {

// The dialog object whose DoModal runs on this thread (nested runs restore
// the outer one).
thread_local CCommonDialog* t_pCommonDialogPending = nullptr;

// Scope guard naming the dialog AfxCommDlgProc should attach next. Its destructor puts back the
// previous pointer, whether or not the hook has cleared the current one.
class CPendingCommonDialog
{
public:
    explicit CPendingCommonDialog(CCommonDialog* pDialog) : m_pOuter(t_pCommonDialogPending)
    {
        t_pCommonDialogPending = pDialog;
    }
    ~CPendingCommonDialog() { t_pCommonDialogPending = m_pOuter; }
    CPendingCommonDialog(const CPendingCommonDialog&) = delete;
    CPendingCommonDialog& operator=(const CPendingCommonDialog&) = delete;

private:
    CCommonDialog* m_pOuter;
};

// The names lie inside the DEVNAMES block at character offsets from its start, so an offset of 8
// is the string right after the four WORDs. pOffset picks the offset to read. The string is built
// before the unlock, because the pointer is good only while the block is locked.
CString DevNamesString(HGLOBAL hDevNames, WORD DEVNAMES::*pOffset)
{
    if (hDevNames == nullptr)
        return CString();
    const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    if (pNames == nullptr)
        return CString();
    CString str(reinterpret_cast<const char*>(pNames) + pNames->*pOffset);
    ::GlobalUnlock(hDevNames);
    return str;
}

} // namespace

// The platform passes a bare window handle, so the dialog object is found through the thread's
// pending pointer and subclassed onto that window. Messages other than WM_INITDIALOG get 0, which
// leaves them to the dialog's own procedure.
UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0;
    CCommonDialog* pDialog = t_pCommonDialogPending;
    // An object that already has a window, or a window that already has a permanent object, is
    // left alone.
    if (pDialog != nullptr && pDialog->m_hWnd == nullptr && CWnd::FromHandlePermanent(hWnd) == nullptr)
    {
        t_pCommonDialogPending = nullptr; // one window per run
        pDialog->SubclassWindow(hWnd);
    }
    return 1;
}

// ===========================================================================
// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    std::memset(&m_pd, 0, sizeof m_pd);
    m_pd.lStructSize = sizeof m_pd;
    // The print and setup dialogs have separate hook fields, each honoured when its enable flag is
    // set; both are filled so that either dialog is attached to this object.
    m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    m_pd.lpfnPrintHook = AfxCommDlgProc;
    m_pd.lpfnSetupHook = AfxCommDlgProc;
    if (bPrintSetupOnly)
    {
        m_nIDHelp = AFX_IDD_PRINTSETUP;
        m_pd.Flags |= PD_PRINTSETUP;
    }
    else
    {
        // A successful run leaves a printer DC in m_pd.hDC that has to be deleted; CPrintInfo's
        // destructor does so for the dialog it owns.
        m_pd.Flags |= PD_RETURNDC;
    }
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = PreModal();
    BOOL bOK = FALSE;
    {
        CPendingCommonDialog pending(this);
        bOK = ::PrintDlg(&m_pd);
    }
    PostModal();
    // PrintDlg answers FALSE for an error as well as for a cancel, so both come back as IDCANCEL.
    return bOK ? IDOK : IDCANCEL;
}

// Fills m_pd with the default printer without showing a dialog. PrintDlg requires hDevMode and
// hDevNames to be null for this, so call it before either is set.
BOOL CPrintDialog::GetDefaults()
{
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL bOK = ::PrintDlg(&m_pd);
    m_pd.Flags &= ~PD_RETURNDEFAULT; // a later DoModal shows the dialog
    return bOK;
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

HDC CPrintDialog::CreatePrinterDC()
{
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wDriverOffset);
}

CString CPrintDialog::GetDeviceName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wDeviceOffset);
}

CString CPrintDialog::GetPortName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wOutputOffset);
}

// With PD_USEDEVMODECOPIES the number lives in the DEVMODE; nCopies answers when the flag is off
// or the block cannot be read.
int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES)
    {
        LPDEVMODE pMode = GetDevMode();
        if (pMode != nullptr)
        {
            const int nCopies = pMode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return nCopies;
        }
    }
    return m_pd.nCopies;
}

// The three names are read in place, so the blocks stay locked until CreateDC returns. Without a
// DEVMODE the device opens with its driver's defaults. The caller owns the returned DC and keeps
// both blocks.
HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (hDevNames == nullptr)
        return nullptr;
    const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    if (pNames == nullptr)
        return nullptr;
    const auto* pMode = hDevMode != nullptr ? static_cast<const DEVMODE*>(::GlobalLock(hDevMode)) : nullptr;
    const char* pBase = reinterpret_cast<const char*>(pNames);
    HDC hDC =
        ::CreateDC(pBase + pNames->wDriverOffset, pBase + pNames->wDeviceOffset, pBase + pNames->wOutputOffset, pMode);
    if (hDevMode != nullptr)
        ::GlobalUnlock(hDevMode);
    ::GlobalUnlock(hDevNames);
    return hDC;
}

// ===========================================================================
// CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDirect(FALSE),
      m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0), m_lpUserData(nullptr),
      m_rectDraw(0, 0, 0, 0)
{
    // The range starts as 1 to 65535, the largest page number the WORD fields of PRINTDLG can
    // hold.
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

// Deletes the DC but not hDevMode and hDevNames: after DoPrintDialog those are the application's
// own blocks, and freeing them here would leave CWinApp with dangling handles.
CPrintInfo::~CPrintInfo()
{
    if (m_pPD != nullptr && m_pPD->m_pd.hDC != nullptr)
        ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

// ===========================================================================
// CPreviewDC

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace {

// Euclid's algorithm on absolute values: 96 and 1200 become (1200, 96), (96, 48), (48, 0) and give
// 48. Two zeros give 1, so the caller can divide by the result.
int GcdOf(long long a, long long b)
{
    a = std::llabs(a);
    b = std::llabs(b);
    while (b != 0)
    {
        const long long t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : static_cast<int>(a);
}

} // namespace

CPreviewDC::CPreviewDC() : m_nScaleNum(1), m_nScaleDen(1), m_sizeTopLeft(0, 0), m_nSaveDCIndex(0)
{
    // The printer (attribute DC) keeps its own mapping; the output is scaled.
    m_bPrinting = TRUE;
}

CPreviewDC::~CPreviewDC()
{
    // Neither DC belongs to this object.
    if (m_hDC != nullptr)
        ReleaseOutputDC();
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
}

// Both setters mirror mapping and font, so these work whichever DC is set first. Text colours,
// background mode and alignment are copied in SetOutputDC alone and need the attribute DC to be
// there already.
void CPreviewDC::SetAttribDC(HDC hDC)
{
    CDC::SetAttribDC(hDC);
    MirrorMappingMode();
    MirrorFont();
}

void CPreviewDC::SetOutputDC(HDC hDC)
{
    CDC::SetOutputDC(hDC);
    // Saved before the changes below, so ReleaseOutputDC can give the DC back as it came. 0 means
    // there is no saved state.
    m_nSaveDCIndex = hDC != nullptr ? ::SaveDC(hDC) : 0;
    if (hDC != nullptr && m_hAttribDC != nullptr)
    {
        ::SetTextColor(hDC, ::GetTextColor(m_hAttribDC));
        ::SetBkColor(hDC, ::GetBkColor(m_hAttribDC));
        ::SetBkMode(hDC, ::GetBkMode(m_hAttribDC));
        ::SetTextAlign(hDC, ::GetTextAlign(m_hAttribDC));
    }
    MirrorMappingMode();
    MirrorFont();
}

void CPreviewDC::ReleaseOutputDC()
{
    // Must come before the base class lets go of the handle. The restore also takes the mirrored
    // font out of the output DC, so its owner can delete it.
    if (m_hDC != nullptr && m_nSaveDCIndex != 0)
        ::RestoreDC(m_hDC, m_nSaveDCIndex);
    m_nSaveDCIndex = 0;
    CDC::ReleaseOutputDC();
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    m_nScaleNum = nNumerator;
    m_nScaleDen = nDenominator;
    MirrorMappingMode();
    MirrorFont();
}

void CPreviewDC::SetTopLeftOffset(CSize sizeTop)
{
    // In output pixels and added after scaling, so the scale ratio does not affect it.
    m_sizeTopLeft = sizeTop;
    MirrorMappingMode();
}

// Turns printer pixels into output pixels. 600 pixels at 600 dpi, shown at 1/2 on a 96 dpi screen,
// give 600*1*96 / (2*600) = 48. The products are formed in 64 bits, and the division truncates
// toward zero. A zero divisor returns x unchanged.
int CPreviewDC::ScaleX(int x) const
{
    const long long den = static_cast<long long>(m_nScaleDen) * ::GetDeviceCaps(m_hAttribDC, LOGPIXELSX);
    if (den == 0)
        return x;
    return static_cast<int>(static_cast<long long>(x) * m_nScaleNum * ::GetDeviceCaps(m_hDC, LOGPIXELSX) / den);
}

int CPreviewDC::ScaleY(int y) const
{
    const long long den = static_cast<long long>(m_nScaleDen) * ::GetDeviceCaps(m_hAttribDC, LOGPIXELSY);
    if (den == 0)
        return y;
    return static_cast<int>(static_cast<long long>(y) * m_nScaleNum * ::GetDeviceCaps(m_hDC, LOGPIXELSY) / den);
}

// Derives the whole output mapping afresh from the attribute DC, so repeated calls do not
// accumulate.
void CPreviewDC::MirrorMappingMode()
{
    if (m_hDC == nullptr || m_hAttribDC == nullptr)
        return;
    // Printer logical -> printer device (its own extents) -> output device
    // (resolutions and scale ratio): the output's viewport extent is the
    // printer's times the screen's resolution times the numerator, its window
    // extent the printer's times the printer's resolution times the
    // denominator, both reduced.
    SIZE sizeWin = {};
    SIZE sizeVp = {};
    ::GetWindowExtEx(m_hAttribDC, &sizeWin);
    ::GetViewportExtEx(m_hAttribDC, &sizeVp);
    // With MM_TEXT on a 600 dpi printer (extents 1 and 1), a 96 dpi output and ratio 1/2, vx is 96
    // and wx is 1200; divided by 48 they become 2 and 25, so 600 logical units cover 600*2/25 = 48
    // pixels.
    const long long vx = static_cast<long long>(sizeVp.cx) * m_nScaleNum * ::GetDeviceCaps(m_hDC, LOGPIXELSX);
    const long long wx = static_cast<long long>(sizeWin.cx) * m_nScaleDen * ::GetDeviceCaps(m_hAttribDC, LOGPIXELSX);
    const long long vy = static_cast<long long>(sizeVp.cy) * m_nScaleNum * ::GetDeviceCaps(m_hDC, LOGPIXELSY);
    const long long wy = static_cast<long long>(sizeWin.cy) * m_nScaleDen * ::GetDeviceCaps(m_hAttribDC, LOGPIXELSY);
    // GDI takes int extents, hence the reduction; a common factor does not alter the mapping, and
    // the signs survive, so an upward y axis stays upward. MM_ANISOTROPIC has to be set before the
    // extents, which GDI ignores in the fixed modes.
    const int gx = GcdOf(vx, wx);
    const int gy = GcdOf(vy, wy);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_hDC, static_cast<int>(wx / gx), static_cast<int>(wy / gy), nullptr);
    ::SetViewportExtEx(m_hDC, static_cast<int>(vx / gx), static_cast<int>(vy / gy), nullptr);
    // The window origin is in logical units, which both DCs share, so it is copied as it is. The
    // viewport origin is in device units and must be scaled, then shifted by the top-left offset.
    POINT ptWinOrg = {};
    POINT ptVpOrg = {};
    ::GetWindowOrgEx(m_hAttribDC, &ptWinOrg);
    ::GetViewportOrgEx(m_hAttribDC, &ptVpOrg);
    ::SetWindowOrgEx(m_hDC, ptWinOrg.x, ptWinOrg.y, nullptr);
    ::SetViewportOrgEx(m_hDC, ScaleX(ptVpOrg.x) + m_sizeTopLeft.cx, ScaleY(ptVpOrg.y) + m_sizeTopLeft.cy, nullptr);
}

void CPreviewDC::MirrorFont()
{
    if (m_hDC == nullptr || m_hAttribDC == nullptr)
        return;
    // The same logical font: the output's mapping scales it.
    ::SelectObject(m_hDC, ::GetCurrentObject(m_hAttribDC, OBJ_FONT));
}

// Gives the sheet size and the distance from its corner to the printable area, in printer pixels.
// The printer escapes are tried first, then the physical page caps, then the drawable resolution.
// Without an attribute DC both results are zero.
void CPreviewDC::GetPageMetrics(CSize& sizePage, CPoint& ptOffset) const
{
    sizePage = CSize(0, 0);
    ptOffset = CPoint(0, 0);
    if (m_hAttribDC == nullptr)
        return;
    // Display, memory and screen-referenced metafile DCs answer the escapes
    // with an empty page and have no physical page in their caps either.
    POINT pt = {};
    if (::Escape(m_hAttribDC, GETPHYSPAGESIZE, 0, nullptr, &pt) > 0 && pt.x > 0 && pt.y > 0)
    {
        sizePage = CSize(pt.x, pt.y);
        POINT ptOff = {};
        if (::Escape(m_hAttribDC, GETPRINTINGOFFSET, 0, nullptr, &ptOff) > 0)
            ptOffset = ptOff;
        return;
    }
    sizePage = CSize(::GetDeviceCaps(m_hAttribDC, PHYSICALWIDTH), ::GetDeviceCaps(m_hAttribDC, PHYSICALHEIGHT));
    if (sizePage.cx > 0 && sizePage.cy > 0)
    {
        ptOffset = CPoint(::GetDeviceCaps(m_hAttribDC, PHYSICALOFFSETX), ::GetDeviceCaps(m_hAttribDC, PHYSICALOFFSETY));
        return;
    }
    // No margins are known here: the drawable area counts as the page and the offset stays (0, 0).
    sizePage = CSize(::GetDeviceCaps(m_hAttribDC, HORZRES), ::GetDeviceCaps(m_hAttribDC, VERTRES));
}

// Limits drawing to the sheet, in output pixels because clip regions use device units. The
// printer's origin is the corner of the printable area, so the sheet begins at minus the offset:
// 5100 pixels at 600 dpi with offset 150, shown 1/1 at 96 dpi, run from -24 to 792, plus the
// top-left offset.
void CPreviewDC::ClipToPage()
{
    if (m_hDC == nullptr || m_hAttribDC == nullptr)
        return;
    CSize sizePage;
    CPoint ptOffset;
    GetPageMetrics(sizePage, ptOffset);
    // The printer's device origin is the top-left offset on the output.
    const int left = m_sizeTopLeft.cx + ScaleX(-ptOffset.x);
    const int top = m_sizeTopLeft.cy + ScaleY(-ptOffset.y);
    const int right = m_sizeTopLeft.cx + ScaleX(sizePage.cx - ptOffset.x);
    const int bottom = m_sizeTopLeft.cy + ScaleY(sizePage.cy - ptOffset.y);
    // RGN_AND intersects with the present clip, so a further call can narrow it but not widen it.
    // The DC keeps its own copy of the region, so the handle is deleted.
    HRGN hRgn = ::CreateRectRgn(left, top, right, bottom);
    ::ExtSelectClipRgn(m_hDC, hRgn, RGN_AND);
    ::DeleteObject(hRgn);
}

// A saved output state may date from another scale or offset, so mapping and font are derived
// again afterwards.
BOOL CPreviewDC::RestoreDC(int nSavedDC)
{
    const BOOL bResult = CDC::RestoreDC(nSavedDC);
    MirrorMappingMode();
    MirrorFont();
    return bResult;
}

// Selects on the attribute DC, then mirrors; the answer is the attribute DC's previous font. A
// null pFont selects nothing.
CFont* CPreviewDC::SelectObject(CFont* pFont)
{
    if (pFont == nullptr || m_hAttribDC == nullptr)
        return nullptr;
    CFont* pOld = CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hAttribDC, pFont->m_hObject)));
    MirrorFont();
    return pOld;
}

// Mirrored for the case of a stock font; for a pen or brush this merely selects the current font
// again.
CGdiObject* CPreviewDC::SelectStockObject(int nIndex)
{
    CGdiObject* pOld = CDC::SelectStockObject(nIndex);
    MirrorFont();
    return pOld;
}

// This and the setters below change the attribute DC and rebuild the output from it; a mapping set
// directly on the output would be lost at the next mirror. They return the attribute DC's previous
// value.
int CPreviewDC::SetMapMode(int nMapMode)
{
    const int nOld = ::SetMapMode(m_hAttribDC, nMapMode);
    MirrorMappingMode();
    return nOld;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    POINT pt = {};
    ::SetViewportOrgEx(m_hAttribDC, x, y, &pt);
    MirrorMappingMode();
    return pt;
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT pt = {};
    ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
    MirrorMappingMode();
    return pt;
}

// GDI ignores viewport and window extents unless the mode is MM_ISOTROPIC or MM_ANISOTROPIC, so
// SetMapMode comes first.
CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {};
    ::SetViewportExtEx(m_hAttribDC, cx, cy, &size);
    MirrorMappingMode();
    return size;
}

CSize CPreviewDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    MirrorMappingMode();
    return size;
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {};
    ::SetWindowExtEx(m_hAttribDC, cx, cy, &size);
    MirrorMappingMode();
    return size;
}

CSize CPreviewDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    MirrorMappingMode();
    return size;
}

BOOL CPreviewDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ExtTextOut(x, y, 0, nullptr, lpszString, static_cast<UINT>(nCount), nullptr);
}

BOOL CPreviewDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                            LPINT lpDxWidths)
{
    if (m_hDC == nullptr)
        return FALSE;
    // A caller's widths are passed on unchanged. An empty string also goes straight through, since
    // with a rectangle and ETO_OPAQUE it can still fill the background.
    if (lpDxWidths != nullptr || nCount == 0 || m_hAttribDC == nullptr)
        return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    // Each character advances by its width on the printer (logical units,
    // which the output's mapping scales like everything else).
    int* pDx = new int[nCount];
    int nFit = 0;
    SIZE size = {};
    int* pEnds = new int[nCount];
    BOOL bResult = FALSE;
    if (::GetTextExtentExPointA(m_hAttribDC, lpszString, static_cast<int>(nCount), 0, &nFit, pEnds, &size))
    {
        for (UINT i = 0; i < nCount; ++i)
            pDx[i] = pEnds[i] - (i == 0 ? 0 : pEnds[i - 1]);
        bResult = ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, pDx);
    }
    else
    {
        bResult = ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, nullptr);
    }
    delete[] pEnds;
    delete[] pDx;
    return bResult;
}

// ===========================================================================
// CPrintPreviewState

CPrintPreviewState::CPrintPreviewState()
    : nIDMainPane(AFX_IDW_PANE_FIRST), hMenu(nullptr), dwStates(0), hWndFocus(nullptr), hAccelTable(nullptr),
      lpfnCloseProc(nullptr)
{}

// ===========================================================================
// The application's printer

namespace {

// A null block gives null, so an application without a printer hands empty handles to the dialog.
// The new block is the caller's to free.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    if (hSource == nullptr)
        return nullptr;
    const SIZE_T cb = ::GlobalSize(hSource);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, cb);
    if (hCopy == nullptr)
        return nullptr;
    void* pTo = ::GlobalLock(hCopy);
    const void* pFrom = ::GlobalLock(hSource);
    if (pTo != nullptr && pFrom != nullptr)
        std::memcpy(pTo, pFrom, cb);
    ::GlobalUnlock(hSource);
    ::GlobalUnlock(hCopy);
    return hCopy;
}

void FreeGlobal(HGLOBAL& h)
{
    if (h != nullptr)
        ::GlobalFree(h);
    h = nullptr;
}

} // namespace

// Loads the default printer on first need and keeps it; while none is found, each call asks the
// platform again. The handles stored in pPrintDlg are the application's own blocks, not copies, so
// the caller must not free them.
BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    if (m_hDevNames == nullptr)
    {
        CPrintDialog dlg(TRUE);
        if (dlg.GetDefaults())
        {
            FreeGlobal(m_hDevMode);
            m_hDevMode = dlg.m_pd.hDevMode;
            m_hDevNames = dlg.m_pd.hDevNames;
            if (dlg.m_pd.hDC != nullptr)
                ::DeleteDC(dlg.m_pd.hDC);
        }
    }
    if (m_hDevNames == nullptr)
        return FALSE;
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    if (!GetPrinterDeviceDefaults(&pd))
        return FALSE;
    HDC hDC = AfxCreateDC(pd.hDevNames, pd.hDevMode);
    if (hDC == nullptr)
        return FALSE;
    // The old DC goes after the new one exists, so a failure above leaves dc as it was.
    dc.DeleteDC();
    return dc.Attach(hDC);
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    // The dialog works on copies: the platform may free or replace the
    // blocks it is given, and the application's own stay valid until a
    // choice replaces them.
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    // Called to load m_hDevMode and m_hDevNames; pd itself is not read afterwards.
    GetPrinterDeviceDefaults(&pd);
    pPD->m_pd.hDevMode = CopyGlobal(m_hDevMode);
    pPD->m_pd.hDevNames = CopyGlobal(m_hDevNames);
    const INT_PTR nResult = pPD->DoModal();
    // On OK the blocks now in m_pd, which may differ from the copies passed in, replace the
    // application's. An OK without names keeps the old choice, just as a cancel does.
    if (nResult == IDOK && pPD->m_pd.hDevNames != nullptr)
    {
        FreeGlobal(m_hDevMode);
        FreeGlobal(m_hDevNames);
        m_hDevMode = pPD->m_pd.hDevMode;
        m_hDevNames = pPD->m_pd.hDevNames;
    }
    else
    {
        FreeGlobal(pPD->m_pd.hDevMode);
        FreeGlobal(pPD->m_pd.hDevNames);
    }
    // The dialog now holds the application's blocks (or none).
    pPD->m_pd.hDevMode = m_hDevMode;
    // Shared, not copied: the application frees these blocks when a later choice replaces them, so
    // the dialog object must not free them itself.
    pPD->m_pd.hDevNames = m_hDevNames;
    return nResult;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    // The result can be ignored, because an accepted choice is already stored in the application.
    DoPrintDialog(&dlg);
}

// ===========================================================================
// CCommandLineInfo

CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}

// Called per argument in order: "/pt a.txt P D Q" sets FilePrintTo, then the file a.txt, printer
// P, driver D and port Q. A lone a.txt turns FileNew into FileOpen, and /p before or after it
// gives FilePrint.
void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL)
{
    if (bFlag)
    {
        if (::lstrcmpiA(pszParam, "pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (::lstrcmpiA(pszParam, "p") == 0)
            m_nShellCommand = FilePrint;
        // Other flags are ignored; the comparison disregards case.
        return;
    }
    // The file first; after "/pt" the printer, driver and port follow it.
    if (m_strFileName.IsEmpty())
    {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
    else if (m_nShellCommand == FilePrintTo)
    {
        if (m_strPrinterName.IsEmpty())
            m_strPrinterName = pszParam;
        else if (m_strDriverName.IsEmpty())
            m_strDriverName = pszParam;
        else if (m_strPortName.IsEmpty())
            m_strPortName = pszParam;
    }
}

// Starts at 1 to skip the program name. A leading '-' or '/' marks a flag and is stripped, so
// "/pt" arrives as "pt".
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (int i = 1; i < __argc; ++i)
    {
        LPCTSTR pszParam = __argv[i];
        const BOOL bFlag = pszParam[0] == '-' || pszParam[0] == '/';
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i + 1 == __argc);
    }
    // The address is kept, so rCmdInfo must outlive later uses of m_pCmdInfo.
    m_pCmdInfo = &rCmdInfo;
}
