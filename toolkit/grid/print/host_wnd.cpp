/*
 * Shows a printable's pages as scaled images in a scrolling host window, which a container window
 * surrounds. SetPrintView has to succeed first: it builds the print information and a preview DC
 * that measures with the printer's DC and draws on the screen. Page mode, view mode, zoom level
 * and current page then decide the layout. A slot whose sizeScaleRatio.cx is 0 counts as not laid
 * out: SetCurrentPage and OnSize put it to 0, and SetScaledSize works the slot out again before it
 * is drawn. The container hands focus, scrolling and, with forwarding on, commands to the host.
 */
#include "toolkit/grid/print/host_wnd.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/print/preview_tool_bar.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/grid/print/printable.h"
#include "toolkit/menu/wnd_shadow.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

IMPLEMENT_DYNCREATE(CExtPPVW_HostWnd, CScrollView)
IMPLEMENT_DYNCREATE(CExtPPVW_ContainerWnd, CWnd)

namespace {

const char kPreviewHostClass[] = "Talvex-PrintPreview";
const char kPreviewContainerClass[] = "Talvex-PrintPreviewContainer";
// RecalcLayout gives the child with this id whatever room the bars leave, so the host has to be
// created with it to be sized there.
constexpr UINT kPreviewHostId = 0xE900;

// The preview windows' classes: redrawn on sizing, the arrow cursor, no
// background brush.
bool PreviewRegisterClass(const char* pszName)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // A class that is already registered counts as success, which lets every create path call this
    // without keeping a flag.
    if (::GetClassInfoA(hInst, pszName, &wc))
        return true;
    // Cleared again because the failed query may have written to the structure.
    wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = pszName;
    return AfxRegisterClass(&wc) != FALSE;
}

// The screen's logical pixels per inch as the theme core measured them.
CSize PreviewScreenDpi()
{
    // Both axes must be positive, otherwise the pair falls back to 96 by 96; callers divide by
    // these values.
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder != nullptr && pHolder->m_nDpiX > 0 && pHolder->m_nDpiY > 0)
        return CSize(pHolder->m_nDpiX, pHolder->m_nDpiY);
    return CSize(96, 96);
}

// The theme's background of a preview window: the docker background when
// the theme inherits it (with bPlain the plain client background, colour
// 15), else theme colour 1000.
// Answers the colour when it filled the client with one colour, else
// CLR_NONE (the theme painted it).
COLORREF PreviewPaintBackground(CWnd* pWnd, CDC& dc, const CRect& rcClient, bool bPlain)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr)
    {
        const COLORREF clr = ::GetSysColor(COLOR_APPWORKSPACE);
        dc.FillSolidRect(&rcClient, clr);
        return clr;
    }
    if (pPM->IsDockerBackgroundInherited(pWnd))
    {
        // When the theme reports that it painted nothing, control falls through to the solid fill
        // below, so the client area never stays unpainted.
        if (bPlain ? pPM->PaintPlainClientBackground(&dc, pWnd) : pPM->PaintDockerBackground(true, &dc, pWnd))
            return CLR_NONE;
    }
    const COLORREF clr = pPM->GetColor(1000, pWnd);
    dc.FillSolidRect(&rcClient, clr);
    return clr;
}

// A page's frame: 2 pixels of the window-frame colour around its rectangle.
void PreviewPaintPageFrame(CDC& dc, const CRect& rcPage)
{
    // The pen is local, so it has to be selected out of the DC before the function ends. The
    // hollow brush keeps the page's contents, which are drawn before the frame.
    CPen penFrame(PS_SOLID, 2, ::GetSysColor(COLOR_WINDOWFRAME));
    CGdiObject* pOldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    CPen* pOldPen = dc.SelectObject(&penFrame);
    dc.Rectangle(&rcPage);
    dc.SelectObject(pOldPen);
    if (pOldBrush != nullptr)
        dc.SelectObject(pOldBrush);
}

// Looks through the module chain for the cursor group first and then in the application's own
// instance. The result can be null; OnSetCursor shows the arrow in that case.
HCURSOR PreviewLoadCursor(UINT nID)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_CURSOR);
    HCURSOR hCursor = ::LoadCursorA(hInst, MAKEINTRESOURCE(nID));
    if (hCursor == nullptr)
        hCursor = ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCE(nID));
    return hCursor;
}

} // namespace

// Pages, columns and rows, indexed by page mode, which is also the offset of the page-mode command
// ids. PositionPageAs relies on indices 4 to 6 being the two-row layouts. The largest count, 8,
// equals the slot limit m_nMaxPages, so a new entry with more pages needs more slots too.
const CExtPPVW_HostWnd::PAGE_MODE CExtPPVW_HostWnd::g_arrPageModes[7] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1},
                                                                         {4, 2, 2}, {6, 3, 2}, {8, 4, 2}};

// ---- the container ------------------------------------------------------------------------------

namespace {

// The container objects alive now, on every thread.
std::mutex g_liveContainersLock;
// Guarded by g_liveContainersLock. The constructor adds the object and the destructor removes it,
// so an entry can exist before its window is created or after it is gone; readers have to test the
// handle.
std::vector<CExtPPVW_ContainerWnd*> g_liveContainers;

} // namespace

CExtPPVW_ContainerWnd::CExtPPVW_ContainerWnd() : m_pHost(nullptr), m_nContainerFlags(0)
{
    const std::lock_guard<std::mutex> guard(g_liveContainersLock);
    g_liveContainers.push_back(this);
}

CExtPPVW_ContainerWnd::~CExtPPVW_ContainerWnd()
{
    const std::lock_guard<std::mutex> guard(g_liveContainersLock);
    g_liveContainers.erase(std::remove(g_liveContainers.begin(), g_liveContainers.end(), this), g_liveContainers.end());
}

// True when hWnd is itself a container's window or has one somewhere below it, and that container
// is visible.
bool CExtPPVW_ContainerWnd::IsVisibleContainerWithin(HWND hWnd)
{
    if (hWnd == nullptr)
        return false;
    // The handles are copied under the lock and tested after it is released, so no window query
    // runs while another thread waits to add or remove a container.
    std::vector<HWND> arrWindows;
    {
        const std::lock_guard<std::mutex> guard(g_liveContainersLock);
        for (const CExtPPVW_ContainerWnd* pContainer : g_liveContainers)
            if (pContainer->GetSafeHwnd() != nullptr)
                arrWindows.push_back(pContainer->GetSafeHwnd());
    }
    for (const HWND hContainer : arrWindows)
        if ((hContainer == hWnd || ::IsChild(hWnd, hContainer)) && ::IsWindowVisible(hContainer))
            return true;
    return false;
}

bool CExtPPVW_ContainerWnd::CreateContainer(CWnd* pParent, UINT nID)
{
    if (!PreviewRegisterClass(kPreviewContainerClass))
        return false;
    // Starts with an empty rectangle: the parent has to size the window, and the WM_SIZE that
    // follows lays out its children.
    return CreateEx(0, kPreviewContainerClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), pParent, nID) != FALSE;
}

void CExtPPVW_ContainerWnd::SetForwarding(bool bOn)
{
    if (bOn)
        m_nContainerFlags |= CONTAINER_FORWARDING;
    else
        m_nContainerFlags &= static_cast<BYTE>(~CONTAINER_FORWARDING);
}

// Docks the control bars along the edges and stretches the child with kPreviewHostId over the
// rest. Harmless before the window exists.
void CExtPPVW_ContainerWnd::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    RepositionBars(0, 0xFFFF, kPreviewHostId);
}

// With forwarding on, the host gets the first chance at a command or its update, and what it
// leaves unhandled takes the normal route. With forwarding off the host is not asked here.
BOOL CExtPPVW_ContainerWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsForwarding() && m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr &&
        m_pHost->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CExtPPVW_ContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    if (IsForwarding() && m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr && m_pHost->PreTranslateMessage(pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CExtPPVW_ContainerWnd::PaintBackground(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    PreviewPaintBackground(this, dc, rcClient, false);
}

// Answers painting itself, passes focus and scrolling on to the host, and lays out the children on
// creation and sizing. The host pointer is tested together with its window, since the container
// can exist without a host.
LRESULT CExtPPVW_ContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Returning 0 leaves the proposed rectangle as it is, so the client area covers the whole
    // window with no frame.
    case WM_NCCALCSIZE:
        return 0;
    case WM_SETFOCUS:
        if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
        {
            m_pHost->SetFocus();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        // Declared after dcPaint and therefore destroyed before it, while the paint DC is still
        // valid.
        CExtMemoryDC dc(&dcPaint, &rcClient);
        PaintBackground(dc);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC != nullptr)
            PaintBackground(*pDC);
        return 0;
    }
    // Scroll bar controls notify their parent, which is this container, but the scroll state
    // belongs to the host.
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_IDLEUPDATECMDUI:
        if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
            return m_pHost->SendMessage(message, wParam, lParam);
        return 0;
    case WM_CREATE:
    case WM_SIZE:
    {
        // The base class handles the message first, so that the layout works with the window's new
        // state.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The object deletes itself with its window. It has to come from new, and no pointer to it may be
// used once the window has been destroyed.
void CExtPPVW_ContainerWnd::PostNcDestroy()
{
    delete this;
}

// ---- the host -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CExtPPVW_HostWnd, CScrollView)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINT, &CExtPPVW_HostWnd::OnPrintClient)
    ON_MESSAGE(WM_PRINTCLIENT, &CExtPPVW_HostWnd::OnPrintClient)
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CExtPPVW_HostWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, &CExtPPVW_HostWnd::OnInitialUpdateCmdUI)
    ON_COMMAND(ID_EXT_PPVW_PREV_PAGE, &CExtPPVW_HostWnd::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CExtPPVW_HostWnd::OnPrevPage)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_PREV_PAGE, &CExtPPVW_HostWnd::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CExtPPVW_HostWnd::OnUpdatePrevPage)
    ON_COMMAND(ID_EXT_PPVW_NEXT_PAGE, &CExtPPVW_HostWnd::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CExtPPVW_HostWnd::OnNextPage)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_NEXT_PAGE, &CExtPPVW_HostWnd::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CExtPPVW_HostWnd::OnUpdateNextPage)
    ON_COMMAND_RANGE(ID_EXT_PPVW_PAGE_MODE_FIRST, ID_EXT_PPVW_PAGE_MODE_LAST, &CExtPPVW_HostWnd::OnPageMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EXT_PPVW_PAGE_MODE_FIRST, ID_EXT_PPVW_PAGE_MODE_LAST,
                               &CExtPPVW_HostWnd::OnUpdatePageMode)
    ON_COMMAND_RANGE(ID_EXT_PPVW_FIT_WIDTH, ID_EXT_PPVW_MAGNIFY, &CExtPPVW_HostWnd::OnViewMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EXT_PPVW_FIT_WIDTH, ID_EXT_PPVW_MAGNIFY, &CExtPPVW_HostWnd::OnUpdateViewMode)
    ON_COMMAND(ID_EXT_PPVW_ZOOM_IN, &CExtPPVW_HostWnd::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CExtPPVW_HostWnd::OnZoomIn)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_ZOOM_IN, &CExtPPVW_HostWnd::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CExtPPVW_HostWnd::OnUpdateZoomIn)
    ON_COMMAND(ID_EXT_PPVW_ZOOM_OUT, &CExtPPVW_HostWnd::OnZoomOut)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CExtPPVW_HostWnd::OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_ZOOM_OUT, &CExtPPVW_HostWnd::OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CExtPPVW_HostWnd::OnUpdateZoomOut)
    ON_COMMAND(ID_EXT_PPVW_PAGE_MARGINS, &CExtPPVW_HostWnd::OnPageMargins)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_PAGE_MARGINS, &CExtPPVW_HostWnd::OnUpdatePageMargins)
    ON_COMMAND(ID_EXT_PPVW_OPTIONS, &CExtPPVW_HostWnd::OnPrintSetup)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CExtPPVW_HostWnd::OnPrintSetup)
    ON_COMMAND(ID_EXT_PPVW_PRINT, &CExtPPVW_HostWnd::OnPrintFromPreview)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CExtPPVW_HostWnd::OnPrintFromPreview)
    ON_COMMAND(ID_EXT_PPVW_CLOSE, &CExtPPVW_HostWnd::OnClose)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CExtPPVW_HostWnd::OnClose)
    ON_COMMAND(ID_EXT_PPVW_ZOOM_PAGE, &CExtPPVW_HostWnd::OnZoomPage)
    ON_UPDATE_COMMAND_UI(ID_EXT_PPVW_ZOOM_PAGE, &CExtPPVW_HostWnd::OnUpdateZoomPage)
END_MESSAGE_MAP()

CExtPPVW_HostWnd::CExtPPVW_HostWnd()
    : CExtNCSB<CScrollView>(false, false), m_hDcPpvCommandLine(nullptr), m_pPrintable(nullptr), m_pPreviewDC(nullptr),
      m_pToolBar(nullptr), m_nHostFlags(HOST_PLAIN_BACKGROUND | HOST_ZOOM_SLIDER), m_nPageMode(0), m_nViewMode(3),
      m_nZoomLevel(7), m_pPreviewState(nullptr), m_pPrintInfo(nullptr), m_nPagesPerScreen(1), m_nMaxPages(8),
      m_nDisplayedPages(0), m_nCurrentPage(1), m_nColumns(1), m_nRows(1), m_nPageGap(10), m_nPrinterLPX(0),
      m_nPrinterLPY(0), m_hCursorPage(PreviewLoadCursor(IDC_EXT_PPVW_PAGE)),
      m_hCursorMaxZoom(PreviewLoadCursor(IDC_EXT_PPVW_MAX_ZOOM))
{
    // Zeroes the ratios as well, which marks the slots as not laid out.
    std::memset(m_arrPageInfo, 0, sizeof(m_arrPageInfo));
    // No layout when the window is subclassed: the view is created, never
    // subclassed.
    m_nNcsbOptions = static_cast<BYTE>((m_nNcsbOptions | NCSB_OPT_DELAYED_CREATION) & ~NCSB_OPT_OUTER_CONTAINER);
    // Paired with LeavePaintManagerList, the first step of the destructor.
    JoinPaintManagerList();
}

bool CExtPPVW_HostWnd::CreateHost(CWnd* pParent, UINT nID, CCreateContext* pContext)
{
    if (!PreviewRegisterClass(kPreviewHostClass))
        return false;
    return Create(kPreviewHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  pParent, nID, pContext) != FALSE;
}

BOOL CExtPPVW_HostWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Covers creation without a class name, as when the view is made through its runtime class: it
    // gets the same window class as CreateHost uses.
    if (cs.lpszClass == nullptr)
    {
        if (!PreviewRegisterClass(kPreviewHostClass))
            return FALSE;
        cs.lpszClass = kPreviewHostClass;
    }
    return CExtNCSB<CScrollView>::PreCreateWindow(cs);
}

// Releases whatever the preview still holds. m_hDcPpvCommandLine is non-null here only when
// SetPrintView has not taken it over, so that DC is not deleted twice.
CExtPPVW_HostWnd::~CExtPPVW_HostWnd()
{
    LeavePaintManagerList();
    ReleasePreviewObjects();
    if (m_hDcPpvCommandLine != nullptr)
        ::DeleteDC(m_hDcPpvCommandLine);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (m_hCursorPage != nullptr)
        ::DestroyCursor(m_hCursorPage);
    if (m_hCursorMaxZoom != nullptr)
        ::DestroyCursor(m_hCursorMaxZoom);
}

// Gives the scale, as numerator and denominator, at which a page just fits its cell. b is the
// page's width once its height fills the cell; if that is too wide, the width decides. A page of
// 800 by 1000 in a cell of 400 by 600 gives b = 480, more than 400, so the answer is 400/800. In a
// cell 500 wide the height decides and the answer is 600/1000.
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

// Measures the page for one slot and lays it out. The cell size depends on m_nColumns and m_nRows,
// so these have to be set before; slots out of range are ignored.
void CExtPPVW_HostWnd::SetScaledSize(int nSlot)
{
    if (nSlot < 0 || nSlot >= m_nMaxPages)
        return;
    PAGE_INFO& info = m_arrPageInfo[nSlot];
    const SIZE sizeCell = GetPageDisplaySize();
    // The physical page in printer pixels: a DC that answers the escape with
    // an empty page (a display or memory DC) gives its physical caps, else
    // its printable area, so that no page is ever laid out with size 0.
    CSize sizePage(0, 0);
    CPoint ptOffset(0, 0);
    if (m_pPreviewDC != nullptr && m_pPreviewDC->m_hAttribDC != nullptr)
        m_pPreviewDC->GetPageMetrics(sizePage, ptOffset);
    else if (m_dcPrinter.GetSafeHdc() != nullptr)
        sizePage = CSize(m_dcPrinter.GetDeviceCaps(HORZRES), m_dcPrinter.GetDeviceCaps(VERTRES));
    const CSize sizeScreen = PreviewScreenDpi();
    // An unknown printer resolution is replaced by the screen's, which keeps the divisor above 0
    // and the page at its pixel size.
    const int nLPX = m_nPrinterLPX > 0 ? m_nPrinterLPX : sizeScreen.cx;
    const int nLPY = m_nPrinterLPY > 0 ? m_nPrinterLPY : sizeScreen.cy;
    // Converts printer pixels to screen pixels at full size: 4960 pixels at 600 per inch become
    // 794 at 96 per inch.
    info.sizeUnscaled.cx = ::MulDiv(sizePage.cx, sizeScreen.cx, nLPX);
    info.sizeUnscaled.cy = ::MulDiv(sizePage.cy, sizeScreen.cy, nLPY);
    info.sizeZoomOutRatio = CalcFitRatio(sizeCell.cx, sizeCell.cy, info.sizeUnscaled.cx, info.sizeUnscaled.cy);
    PositionPage(nSlot);
}

// Called by OnDraw before a page is drawn, with the first page on show and the slot's number
// counted from 1.
void CExtPPVW_HostWnd::OnDisplayPageNumber(int, int) {}

// Deletes the preview DC, the print information and the preview state, and nulls the pointers so
// that a second call does nothing.
void CExtPPVW_HostWnd::ReleasePreviewObjects()
{
    // Detached, not deleted: the print information owns the same handle, and a CDC still holding
    // it would delete it a second time.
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

// Rebuilds the print information and preview DC for the same printable, as after a printer change.
// False means there was no print information to start from or SetPrintView failed; in the second
// case the old objects are already gone.
bool CExtPPVW_HostWnd::ReinitPrinter()
{
    if (m_pPrintInfo == nullptr || m_pPrintInfo->m_pPD == nullptr)
        return false;
    // Read before the DC is released. A successful SetPrintView replaces these with the values of
    // the DC it ends up with.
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

// Shows or hides the scroll bar controls to suit the view mode, then posts a toolbar update. A
// bar's enabled state serves as the sign that it is wanted, so showing and enabling are changed
// together.
void CExtPPVW_HostWnd::UpdateScrollBarsState()
{
    if (GetSafeHwnd() == nullptr)
        return;
    EnableScrollBar(SB_BOTH, ESB_ENABLE_BOTH);
    if (CScrollBar* pBar = GetScrollBarCtrl(SB_HORZ))
    {
        // View mode 2 fits whole pages into the window, so nothing can be scrolled sideways.
        const bool bWanted = m_nViewMode != 2 && pBar->IsWindowEnabled();
        if ((pBar->IsWindowVisible() != FALSE) != bWanted)
        {
            pBar->EnableWindow(bWanted ? TRUE : FALSE);
            pBar->ShowWindow(bWanted ? SW_SHOW : SW_HIDE);
        }
        // In view mode 3 a hidden bar is enabled again, because the next call reads a disabled bar
        // as unwanted and would never show it.
        if (!bWanted && m_nViewMode == 3)
            pBar->EnableWindow(TRUE);
    }
    if (CScrollBar* pBar = GetScrollBarCtrl(SB_VERT))
    {
        bool bWanted = pBar->IsWindowEnabled() != FALSE;
        // In view mode 2 this bar steps through pages, so it is needed when the document has more
        // than one screenful: 8 pages at 4 per screen show it, 4 pages hide it.
        if (m_nViewMode == 2)
            bWanted = !HasPrintDialog() || GetDocumentPageCount() > m_nPagesPerScreen;
        if ((pBar->IsWindowVisible() != FALSE) != bWanted)
        {
            pBar->EnableWindow(bWanted ? TRUE : FALSE);
            pBar->ShowWindow(bWanted ? SW_SHOW : SW_HIDE);
        }
        if (!bWanted && m_nViewMode == 3)
            pBar->EnableWindow(TRUE);
    }
    PostMessage(WM_IDLEUPDATECMDUI);
}

// Connects a printable and builds what OnDraw needs. On failure the objects made so far stay in
// their members until ReleasePreviewObjects deletes them, so release the earlier ones before
// calling this again, as ReinitPrinter does.
bool CExtPPVW_HostWnd::SetPrintView(CExtPPVW_Printable* pPrintable)
{
    m_pPrintable = pPrintable;
    if (pPrintable == nullptr)
        return false;
    m_pPrintInfo = new CPrintInfo;
    // Its print dialog is the print-setup form (help id AFX_IDD_PRINTSETUP,
    // PD_PRINTSETUP) that returns no DC, over the record's page range.
    auto* pPD = new CPrintDialog(TRUE, 0);
    // Copied before the original dialog is deleted, so that the page range and other settings
    // carry over to the replacement.
    std::memcpy(&pPD->m_pd, &m_pPrintInfo->m_pPD->m_pd, sizeof(PRINTDLG));
    pPD->m_pd.Flags = (pPD->m_pd.Flags | PD_PRINTSETUP) & ~static_cast<DWORD>(PD_RETURNDC);
    delete m_pPrintInfo->m_pPD;
    m_pPrintInfo->m_pPD = pPD;
    m_pPrintInfo->m_bPreview = TRUE;
    if (m_hDcPpvCommandLine != nullptr)
    {
        // The command line's printer: a direct print.
        pPD->m_pd.hDC = m_hDcPpvCommandLine;
        // The DC now belongs to the print dialog; clearing the member stops the destructor from
        // deleting it too.
        m_hDcPpvCommandLine = nullptr;
        m_pPrintInfo->m_bDirect = TRUE;
    }
    m_pPreviewDC = new CPreviewDC;
    // The printer DC is read from the dialog only after this call, since preparing the pages may
    // be what supplies it.
    if (!pPrintable->PreparePages(m_pPrintInfo))
        return false;
    HDC hDcPrinter = pPD->m_pd.hDC;
    if (hDcPrinter == nullptr)
        return false;
    m_dcPrinter.Attach(hDcPrinter);
    m_dcPrinter.m_bPrinting = TRUE;
    // The preview DC and m_dcPrinter share one handle: text and device queries are answered by the
    // printer while the output goes elsewhere.
    m_pPreviewDC->SetAttribDC(hDcPrinter);
    m_pPreviewDC->m_bPrinting = TRUE;
    // Whatever OnBeginPrinting selects into or sets on the printer DC is undone by the matching
    // RestoreDC.
    const int nSaved = m_dcPrinter.SaveDC();
    if (GetSafeHwnd() != nullptr)
    {
        HDC hDcWindow = ::GetDC(m_hWnd);
        // The window's DC is lent to the preview DC for this one call and taken out again before
        // it is released.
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
    // CScrollView needs a mapping mode before it can prepare a DC. The 1 by 1 size is a
    // placeholder until PositionPageAs sets the real one.
    if (GetSafeHwnd() != nullptr)
        SetScrollSizes(MM_TEXT, CSize(1, 1));
    SetCurrentPage(static_cast<int>(m_pPrintInfo->m_nCurPage), true);
    pPrintable->SyncPreviewScrollBars();
    return true;
}

// Moves to a page, refreshes the page label and scroll bars, and asks for a repaint. With
// bResetRatios the slots are also laid out again, at the latest when they are next drawn.
void CExtPPVW_HostWnd::SetCurrentPage(int nPage, bool bResetRatios)
{
    if (m_pPrintInfo != nullptr && m_pPrintInfo->m_pPD != nullptr)
    {
        // Callers may pass a page outside the range, as OnPrevPage does on the first page. The
        // lower limit is applied last and so wins if the two ever conflict.
        nPage = std::min(nPage, static_cast<int>(m_pPrintInfo->GetMaxPage()));
        nPage = std::max(nPage, static_cast<int>(m_pPrintInfo->GetMinPage()));
    }
    m_nCurrentPage = nPage;
    // The 0 is the mark that makes OnDraw and OnSize call SetScaledSize for the slot.
    if (bResetRatios)
        for (PAGE_INFO& info : m_arrPageInfo)
            info.sizeScaleRatio.cx = 0;
    // In view mode 2 the vertical position is the page number itself; OnVScroll reads a thumb
    // position back in the same way.
    if (m_nViewMode == 2 && GetSafeHwnd() != nullptr && GetScrollPos(SB_VERT) != nPage)
        SetScrollPos(SB_VERT, nPage, FALSE);
    if (m_pPrintable != nullptr && m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != nullptr && HasPrintDialog())
    {
        if (CExtCmdItem* pCmd =
                g_CmdManager->FindCommand(m_pPrintable->m_strPpvCommandProfileName, ID_EXT_PPVW_PAGE_NUMBER))
        {
            const int nMin = static_cast<int>(m_pPrintInfo->GetMinPage());
            const int nMax = static_cast<int>(m_pPrintInfo->GetMaxPage());
            CString strLabel;
            // First and last page on show, then the document's range. Page 3 with 2 per screen in
            // a document of 1 to 10 reads 3-4/1-10; page 10 reads 10-10/1-10, because the end is
            // capped.
            strLabel.Format("%d-%d/%d-%d", m_nCurrentPage, std::min(nMax, m_nCurrentPage + m_nPagesPerScreen - 1), nMin,
                            nMax);
            pCmd->m_sToolbarText = strLabel;
            pCmd->m_sMenuText = strLabel;
        }
        m_pPrintable->SyncPreviewScrollBars();
        m_pToolBar->RedrawBar();
    }
    if (m_pPrintable != nullptr)
        m_pPrintable->SyncPreviewScrollBars();
    if (GetSafeHwnd() != nullptr)
    {
        Invalidate();
        PostMessage(WM_IDLEUPDATECMDUI);
    }
}

// Stores the current page in the print information before handing both to EndPreview. Callers
// return straight after this, and new ones should do the same rather than rely on the host still
// existing.
void CExtPPVW_HostWnd::OnClosePreview()
{
    if (m_pPrintInfo != nullptr)
        m_pPrintInfo->m_nCurPage = static_cast<UINT>(m_nCurrentPage);
    if (m_pPrintable != nullptr)
        m_pPrintable->EndPreview(m_pPreviewDC, m_pPrintInfo, CPoint(0, 0), this);
}

// The range is inclusive: pages 3 to 7 count as 5. Without a print dialog the count is 0.
int CExtPPVW_HostWnd::GetDocumentPageCount() const
{
    if (!HasPrintDialog())
        return 0;
    return static_cast<int>(m_pPrintInfo->GetMaxPage()) - static_cast<int>(m_pPrintInfo->GetMinPage()) + 1;
}

void CExtPPVW_HostWnd::SetPageMode(int nPageMode)
{
    if (nPageMode < 0 || nPageMode >= 7)
        return;
    const PAGE_MODE& mode = g_arrPageModes[nPageMode];
    // SetZoomState does not set this count, yet the page label built during that call reads it, so
    // it is set first.
    m_nPagesPerScreen = mode.nPages;
    m_nDisplayedPages = mode.nPages;
    m_nColumns = mode.nColumns;
    m_nRows = mode.nRows;
    if (nPageMode > 0 && m_pPrintInfo != nullptr)
    {
        const int nPreview =
            m_pPrintInfo->m_nNumPreviewPages != 0 ? static_cast<int>(m_pPrintInfo->m_nNumPreviewPages) : 1;
        m_nDisplayedPages = std::min(mode.nPages, nPreview);
    }
    SetZoomState(nPageMode, m_nViewMode, m_nZoomLevel);
}

// The common way to change layout or zoom. When nothing differs it returns without laying out or
// repainting; an unknown page mode is ignored.
void CExtPPVW_HostWnd::SetZoomState(int nPageMode, int nViewMode, int nZoomLevel, POINT)
{
    if (nPageMode == m_nPageMode && nViewMode == m_nViewMode && nZoomLevel == m_nZoomLevel)
        return;
    if (nPageMode < 0 || nPageMode >= 7)
        return;
    m_nPageMode = nPageMode;
    m_nViewMode = nViewMode;
    m_nZoomLevel = nZoomLevel;
    const PAGE_MODE& mode = g_arrPageModes[nPageMode];
    m_nDisplayedPages = mode.nPages;
    m_nColumns = mode.nColumns;
    m_nRows = mode.nRows;
    // Shown before the page is set, because the bar carries the page number in this mode.
    // UpdateScrollBarsState below hides it again if one screen holds the whole document.
    if (m_pPrintable != nullptr && m_nViewMode == 2)
        if (CScrollBar* pBar = GetScrollBarCtrl(SB_VERT))
        {
            pBar->EnableWindow(TRUE);
            pBar->ShowWindow(SW_SHOW);
        }
    // The page stays the same; the call is made to clear the ratios, now that columns, rows and
    // zoom have their new values.
    SetCurrentPage(m_nCurrentPage, true);
    if (m_nViewMode == 3)
        if (CScrollBar* pSlider = GetZoomSlider())
            if (pSlider->GetScrollPos() != m_nZoomLevel)
                pSlider->SetScrollPos(m_nZoomLevel, TRUE);
    UpdateScrollBarsState();
    if (m_pPrintable != nullptr)
        m_pPrintable->SyncPreviewScrollBars();
}

// Null until the toolbar and its slider have windows, so callers test the result.
CScrollBar* CExtPPVW_HostWnd::GetZoomSlider() const
{
    if (m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CScrollBar* pSlider = &m_pToolBar->m_wndZoomSlider;
    return pSlider->GetSafeHwnd() != nullptr ? pSlider : nullptr;
}

// The room for one page: the client size less a border of 16, the gaps around the cells and
// another 10, shared among columns or rows. With a width of 1000, 2 columns and a gap of 10 that
// is (1000 - 16 - 30 - 10) / 2 = 472.
SIZE CExtPPVW_HostWnd::GetPageDisplaySize()
{
    CRect rcClient(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rcClient);
    SIZE size;
    size.cx = rcClient.Width() - 16 - (m_nColumns + 1) * m_nPageGap - 10;
    if (size.cx > 0)
        size.cx /= m_nColumns;
    size.cy = rcClient.Height() - 16 - (m_nRows + 1) * m_nPageGap - 10;
    if (size.cy > 0)
        size.cy /= m_nRows;
    // A small or missing window gives a negative rest. The floor of 4 keeps the fit ratio's
    // numerator above 0, and PaintClient recognises such a window and draws no pages.
    if (size.cx <= 4)
        size.cx = 4;
    if (size.cy <= 4)
        size.cy = 4;
    return size;
}

// View modes 0, 1 and 3 pass straight through as the kind of layout; mode 2 tries width and height
// and keeps the one where both fit.
void CExtPPVW_HostWnd::PositionPage(int nSlot)
{
    if (nSlot < 0 || nSlot >= m_nMaxPages)
        return;
    if (m_nViewMode == 2)
    {
        // Both trials write to the same slot, so each ratio is copied out before the next one.
        // They are compared by cross products in 64 bits, without division: for 925/800 against
        // 700/1100, 925 * 1100 is not below 700 * 800, so the height decides.
        PositionPageAs(nSlot, 0, false);
        const SIZE ratioWidth = m_arrPageInfo[nSlot].sizeScaleRatio;
        PositionPageAs(nSlot, 1, false);
        const SIZE ratioHeight = m_arrPageInfo[nSlot].sizeScaleRatio;
        // The smaller ratio fits the whole page.
        const bool bWidth = static_cast<long long>(ratioWidth.cx) * ratioHeight.cy <
                            static_cast<long long>(ratioHeight.cx) * ratioWidth.cy;
        PositionPageAs(nSlot, bWidth ? 0 : 1, true);
        return;
    }
    PositionPageAs(nSlot, m_nViewMode, true);
}

// Computes a slot's scale ratio and its rectangle in layout coordinates, before scrolling. Kind 0
// fits the width, 1 the height, anything else uses the zoom level. SetScaledSize must have filled
// in the full size and the fit ratio first.
void CExtPPVW_HostWnd::PositionPageAs(int nSlot, int nKind, bool bUpdateScrollSizes)
{
    if (nSlot < 0 || nSlot >= m_nMaxPages)
        return;
    PAGE_INFO& info = m_arrPageInfo[nSlot];
    CRect rcClient(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rcClient);
    const int W = rcClient.Width(), H = rcClient.Height();
    const int cx = info.sizeUnscaled.cx, cy = info.sizeUnscaled.cy;
    const int Fn = info.sizeZoomOutRatio.cx, Fd = info.sizeZoomOutRatio.cy;
    SIZE& ratio = info.sizeScaleRatio;
    if (nKind == 0)
    {
        // Fits the columns side by side. With a width of 1000, one column, a gap of 10 and a page
        // 794 wide, the ratio is 974/836, which makes the page 925 wide. The 32 in the divisor
        // leaves some slack.
        ratio.cx = std::max(0, W - m_nPageGap * m_nColumns - 16);
        ratio.cy = m_nColumns * (cx + m_nPageGap) + 32;
    }
    else if (nKind == 1)
    {
        ratio.cx = std::max(0, H - m_nPageGap * m_nRows - 16);
        ratio.cy = m_nRows * (cy + m_nPageGap) + 32;
    }
    else
    {
        ratio.cy = Fd;
        const int S = Fn + Fd;
        // Fn below Fd means that the page at full size is larger than its cell. The zoom steps are
        // then built from the sum of both, so that they run from below the fitted size up past
        // full size.
        if (Fn < Fd)
        {
            switch (m_nZoomLevel)
            {
            case 9:
                // Level 9 is full size, whatever the window's size.
                ratio.cx = 1;
                ratio.cy = 1;
                break;
            case 10:
                ratio.cx = 3 * S / 2;
                break;
            case 11:
                ratio.cx = 2 * S;
                break;
            case 12:
                ratio.cx = 3 * Fn + 3 * Fd;
                break;
            case 13:
                ratio.cx = 4 * S;
                break;
            case 14:
                ratio.cx = 5 * S;
                break;
            default:
                // Levels 0 to 8 divide the sum by 10 down to 2. With a fit ratio of 400/800 the
                // sum is 1200: level 7 gives 400/800, exactly the fitted size, level 8 gives
                // 600/800 and level 0 gives 120/800.
                ratio.cx = S / (10 - std::max(0, m_nZoomLevel));
                break;
            }
        }
        else
        {
            static const int arrMul[15] = {1, 1, 1, 1, 1, 2, 3, 4, 3, 2, 3, 4, 5, 7, 7};
            static const int arrDiv[15] = {6, 5, 4, 3, 2, 2, 2, 3, 2, 1, 1, 1, 1, 1, 1};
            // The page is no larger than its cell. With a fit ratio of 1200/800, level 7 gives (4
            // * 1200 - 800) / 3 = 1333, so 1333/800, and level 9 gives 1600/800. The clamp keeps
            // the index inside the two tables of 15.
            const int nLevel = std::min(14, std::max(0, m_nZoomLevel));
            ratio.cx = (arrMul[nLevel] * Fn - Fd) / arrDiv[nLevel];
        }
    }
    // The rectangle is 3 pixels larger than the scaled page, which leaves room for the frame. At a
    // ratio of 400/800 a width of 794 becomes 397: the rectangle runs from 8 to 408, and OnDraw
    // fills 397 pixels inside it.
    CRect rc(8, 8, 11 + ::MulDiv(cx, ratio.cx, ratio.cy), 11 + ::MulDiv(cy, ratio.cx, ratio.cy));
    int nRow = 0, nColumn = nSlot;
    // In the two-row modes the slots after the first row go on below: with 3 columns, slot 4 lands
    // in row 1, column 1.
    if (m_nPageMode >= 4 && m_nPageMode <= 6 && nSlot >= m_nColumns)
    {
        nRow = 1;
        nColumn = nSlot - m_nColumns;
    }
    const int nCellWidth = rc.Width() + m_nPageGap;
    const int nCellHeight = rc.Height() + m_nPageGap;
    // Negative when the layout is larger than the client area. With a width of 1000, 2 columns and
    // cells of 410 the spare is 1000 - 820 - 16 = 164, so the pages move 82 to the right and slot
    // 1 starts at 8 + 82 + 410 = 500.
    const int nSpareWidth = W - nCellWidth * m_nColumns - 16;
    const int nSpareHeight = H - nCellHeight * m_nRows - 16;
    // What is left of the client area centres the pages (a fitted side has
    // no more than that: an extra share per column or row would push the
    // fitted pages past the client's edge).
    int xExtra = 0, yExtra = 0;
    if (nSpareWidth > 0)
        xExtra += nSpareWidth / 2;
    if (nSpareHeight > 0)
        yExtra += nSpareHeight / 2;
    rc.OffsetRect(xExtra + nCellWidth * nColumn, yExtra + nCellHeight * nRow);
    // A single fitted column is centred on the client area itself, since the spare width above
    // also counts a gap beside the page.
    if (m_nColumns == 1 && m_nViewMode == 0)
        rc.OffsetRect((rcClient.left + rcClient.right - rc.Width()) / 2 - rc.left, 0);
    info.rectScreen = rc;
    if (bUpdateScrollSizes && m_nViewMode != 2 && GetSafeHwnd() != nullptr)
    {
        // A side that fits takes the client size, so there is nothing to scroll; a side that does
        // not takes the full layout. View mode 2 skips this, as its scroll bar counts pages.
        const CSize sizeTotal(nSpareWidth < 0 ? nCellWidth * m_nColumns + 16 : W,
                              nSpareHeight < 0 ? nCellHeight * m_nRows + 16 : H);
        SetScrollSizes(MM_TEXT, sizeTotal, GetPageDisplaySize());
    }
}

// Finds the slot under a client point. On a hit the point is rewritten as a position on the page
// at full size; on a miss both arguments stay untouched, so callers can still pass the point on.
bool CExtPPVW_HostWnd::HitTestPage(POINT& point, int& nSlot)
{
    CPoint pt(point);
    // The rectangles are kept in layout coordinates, so the scroll position is added, except in
    // view mode 2, which does not scroll.
    if (m_nViewMode != 2 && GetSafeHwnd() != nullptr)
        pt += GetDeviceScrollPosition();
    for (int i = 0; i < m_nDisplayedPages && i < m_nMaxPages; ++i)
    {
        const PAGE_INFO& info = m_arrPageInfo[i];
        if (!::PtInRect(&info.rectScreen, pt))
            continue;
        nSlot = i;
        // Undoes the scale: at a ratio of 400/800, a point 100 pixels from the page's left edge is
        // at 200.
        point.x = ::MulDiv(pt.x - info.rectScreen.left, info.sizeScaleRatio.cy, info.sizeScaleRatio.cx);
        point.y = ::MulDiv(pt.y - info.rectScreen.top, info.sizeScaleRatio.cy, info.sizeScaleRatio.cx);
        return true;
    }
    return false;
}

// View mode 2 goes past CScrollView, whose scroll offset would be the page number there. The other
// modes wait for slot 0 to be laid out, because the scroll sizes come from that layout.
void CExtPPVW_HostWnd::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nViewMode == 2)
        CView::OnPrepareDC(pDC, pInfo);
    else if (m_arrPageInfo[0].sizeScaleRatio.cx != 0)
        CScrollView::OnPrepareDC(pDC, pInfo);
}

// Draws the slots in turn: white paper, the page through the preview DC, then frame and shadow.
// The printer DC and the target DC are saved and restored around each slot, so that one page's
// settings do not reach the next.
void CExtPPVW_HostWnd::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_pPrintable == nullptr || m_dcPrinter.GetSafeHdc() == nullptr || m_pPreviewDC == nullptr ||
        !HasPrintDialog())
        return;
    m_pPrintInfo->m_bContinuePrinting = TRUE;
    const int nPageCount = GetDocumentPageCount();
    const int nMaxPage = static_cast<int>(m_pPrintInfo->GetMaxPage());
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtPaintManager* pPM = GetPaintManager();
    // Stops at the last page even when slots remain: in a document of 5 pages, a 4-page layout
    // starting at page 5 draws one.
    for (int i = 0; i < m_nDisplayedPages && i < m_nMaxPages && nPageCount >= m_nCurrentPage + i; ++i)
    {
        PAGE_INFO& info = m_arrPageInfo[i];
        const int nSavedPrinter = m_dcPrinter.SaveDC();
        m_pPreviewDC->SetOutputDC(pDC->GetSafeHdc());
        m_pPrintInfo->m_nCurPage = static_cast<UINT>(m_nCurrentPage + i);
        if (m_nCurrentPage + i <= nMaxPage)
            m_pPrintable->OnPrepareDC(m_pPreviewDC, m_pPrintInfo);
        HDC hDcAttrib = m_pPreviewDC->m_hAttribDC;
        // The printable has just prepared the DC, so the page's device size is converted with the
        // mapping mode it chose.
        m_pPrintInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(hDcAttrib, HORZRES),
                                         ::GetDeviceCaps(hDcAttrib, VERTRES));
        ::DPtoLP(hDcAttrib, reinterpret_cast<POINT*>(&m_pPrintInfo->m_rectDraw), 2);

        int nSavedPaint = pDC->SaveDC();
        // Laying out can change the scroll sizes, so the scroll position and the rectangle are
        // read after it.
        if (info.sizeScaleRatio.cx == 0)
            SetScaledSize(i);
        // The origin follows the scroll position and centres a layout
        // smaller than the client area.
        CPoint ptVpOrg(0, 0);
        if (m_nViewMode != 2)
        {
            ptVpOrg = -GetDeviceScrollPosition();
            if (m_bCenter)
            {
                if (m_totalDev.cx < rcClient.Width())
                    ptVpOrg.x = (rcClient.Width() - m_totalDev.cx) / 2;
                if (m_totalDev.cy < rcClient.Height())
                    ptVpOrg.y = (rcClient.Height() - m_totalDev.cy) / 2;
            }
        }
        const CRect rcPage(info.rectScreen);
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(ptVpOrg);
        pDC->SetWindowOrg(0, 0);
        if (!rcPage.IsRectEmpty())
            pDC->FillSolidRect(rcPage.left + 1, rcPage.top + 1, rcPage.Width() - 3, rcPage.Height() - 3,
                               RGB(255, 255, 255));
        // Goes back to the saved state, because the preview DC draws on the same handle and must
        // not inherit the mapping used for the paper.
        pDC->RestoreDC(nSavedPaint);
        nSavedPaint = pDC->SaveDC();

        OnDisplayPageNumber(m_nCurrentPage, i + 1);
        m_pPreviewDC->SetScaleRatio(info.sizeScaleRatio.cx, info.sizeScaleRatio.cy);
        CSize sizePhysical;
        CPoint ptOffset;
        m_pPreviewDC->GetPageMetrics(sizePhysical, ptOffset);
        // The printable area's origin on the screen: the printer's offset
        // scaled like the page.
        const int nOutX = pDC->GetDeviceCaps(LOGPIXELSX), nOutY = pDC->GetDeviceCaps(LOGPIXELSY);
        const int nLPX = m_nPrinterLPX > 0 ? m_nPrinterLPX : nOutX, nLPY = m_nPrinterLPY > 0 ? m_nPrinterLPY : nOutY;
        // Held in 64 bits because three factors are multiplied. A printer offset of 100 at 600 per
        // inch, shown at 96 per inch with a ratio of 400/800, gives 100 * 96 * 400 / (600 * 800) =
        // 8 pixels.
        const long long nDenX = static_cast<long long>(nLPX) * info.sizeScaleRatio.cy;
        const long long nDenY = static_cast<long long>(nLPY) * info.sizeScaleRatio.cy;
        const int xOffset =
            nDenX != 0 ? static_cast<int>(static_cast<long long>(ptOffset.x) * nOutX * info.sizeScaleRatio.cx / nDenX)
                       : 0;
        const int yOffset =
            nDenY != 0 ? static_cast<int>(static_cast<long long>(ptOffset.y) * nOutY * info.sizeScaleRatio.cx / nDenY)
                       : 0;
        // The 1 matches the white fill, which starts one pixel inside the rectangle. The viewport
        // origin is added by hand, since the restore above dropped it from the DC.
        m_pPreviewDC->SetTopLeftOffset(
            CSize(xOffset + rcPage.left + 1 + ptVpOrg.x, yOffset + rcPage.top + 1 + ptVpOrg.y));
        m_pPreviewDC->ClipToPage();
        if (m_nCurrentPage + i <= nMaxPage)
            m_pPrintable->OnPrintPage(m_pPreviewDC, m_pPrintInfo);

        // Removes any clipping or mapping the page left behind; the shadow lies outside the page
        // and would otherwise be cut off.
        pDC->RestoreDC(nSavedPaint);
        nSavedPaint = pDC->SaveDC();
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(ptVpOrg);
        pDC->SetWindowOrg(0, 0);
        if (!rcPage.IsRectEmpty())
        {
            PreviewPaintPageFrame(*pDC, rcPage);
            // A page narrower or lower than 14 pixels gets no shadow, which is 6 pixels deep.
            if (rcPage.Width() / 2 > 6 && rcPage.Height() / 2 > 6 && pPM != nullptr)
                PaintPageShadow(*pDC, rcPage);
        }
        pDC->RestoreDC(nSavedPaint);
        m_pPreviewDC->ReleaseOutputDC();
        m_dcPrinter.RestoreDC(nSavedPrinter);
    }
}

// Draws a 6-pixel shadow along the page's right and bottom edges, straight onto the DC or from two
// cached strips, depending on whether the background is one known colour.
void CExtPPVW_HostWnd::PaintPageShadow(CDC& dc, const CRect& rcPage)
{
    const int s = 6;
    const CSize sizePage = rcPage.Size();
    if (m_clrPaintedBackground == CLR_NONE)
    {
        // Whatever the theme painted lies under the strips: the shadow reads it.
        CExtWndShadow shadow;
        const CRect rcNone(0, 0, 0, 0);
        shadow.Paint(GetPaintManager(), dc, rcPage, rcNone, rcNone, s, 75, 100, false);
        return;
    }
    // Under the strips lie only the background's one colour and the frame:
    // the shadow is pictured once for the page size and colour, beside a
    // framed page of its own, and its strips are put beside every page.
    const COLORREF clrFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    // The cache holds a single size and colour pair. If making a strip fails, its bitmap stays
    // empty, which makes the next call try again.
    if (m_sizeShadowPage != sizePage || m_clrShadowBackground != m_clrPaintedBackground ||
        m_clrShadowFrame != clrFrame || m_bmpShadowRight.GetSafeHandle() == nullptr ||
        m_bmpShadowBottom.GetSafeHandle() == nullptr)
    {
        m_bmpShadowRight.DeleteObject();
        m_bmpShadowBottom.DeleteObject();
        m_sizeShadowPage = sizePage;
        m_clrShadowBackground = m_clrPaintedBackground;
        m_clrShadowFrame = clrFrame;
        CDC dcScratch;
        CBitmap bmpScratch;
        // The bitmap is made to match dc and not the new memory DC, which starts out with a
        // monochrome bitmap and would give a monochrome copy.
        if (!dcScratch.CreateCompatibleDC(&dc) ||
            !bmpScratch.CreateCompatibleBitmap(&dc, sizePage.cx + s, sizePage.cy + s))
            return;
        CBitmap* pOld = dcScratch.SelectObject(&bmpScratch);
        const CRect rcScratchPage(CPoint(0, 0), sizePage);
        dcScratch.FillSolidRect(0, 0, sizePage.cx + s, sizePage.cy + s, m_clrPaintedBackground);
        PreviewPaintPageFrame(dcScratch, rcScratchPage);
        CExtWndShadow shadow;
        const CRect rcNone(0, 0, 0, 0);
        shadow.Paint(GetPaintManager(), dcScratch, rcScratchPage, rcNone, rcNone, s, 75, 100, false);
        // The strips are kept as 32-bit DIB sections: copied beside every
        // page, they cost a fraction of what device-compatible bitmaps do.
        auto fnKeep = [&](CBitmap& bmp, int x, int y, int cx, int cy) {
            CDC dcKeep;
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
            bmi.bmiHeader.biWidth = cx;
            // A negative height makes the rows run from top to bottom.
            bmi.bmiHeader.biHeight = -cy;
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            void* pBits = nullptr;
            if (!dcKeep.CreateCompatibleDC(&dc))
                return;
            HBITMAP hStrip = ::CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
            // Once attached, the strip belongs to the CBitmap; if that fails, the handle has to be
            // deleted here.
            if (hStrip == nullptr || !bmp.Attach(hStrip))
            {
                if (hStrip != nullptr)
                    ::DeleteObject(hStrip);
                return;
            }
            CBitmap* pOldKeep = dcKeep.SelectObject(&bmp);
            dcKeep.BitBlt(0, 0, cx, cy, &dcScratch, x, y, SRCCOPY);
            dcKeep.SelectObject(pOldKeep);
        };
        // For a page of 400 by 560 the right strip is 6 by 560 and the bottom one 406 by 6, so the
        // corner belongs to the bottom strip.
        fnKeep(m_bmpShadowRight, sizePage.cx, 0, s, sizePage.cy);
        fnKeep(m_bmpShadowBottom, 0, sizePage.cy, sizePage.cx + s, s);
        // bmpScratch is destroyed before dcScratch, so it must not still be selected then.
        dcScratch.SelectObject(pOld);
    }
    CDC dcStrip;
    if (!dcStrip.CreateCompatibleDC(&dc))
        return;
    CBitmap* pOld = dcStrip.SelectObject(&m_bmpShadowRight);
    dc.BitBlt(rcPage.right, rcPage.top, s, sizePage.cy, &dcStrip, 0, 0, SRCCOPY);
    dcStrip.SelectObject(&m_bmpShadowBottom);
    dc.BitBlt(rcPage.left, rcPage.bottom, sizePage.cx + s, s, &dcStrip, 0, 0, SRCCOPY);
    dcStrip.SelectObject(pOld);
}

// Serves both WM_PAINT and the print messages. The background is always painted, the pages only
// when a printable is set, it is not printing and the window has room for them.
void CExtPPVW_HostWnd::PaintClient(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    m_clrPaintedBackground = PreviewPaintBackground(this, dc, rcClient, (m_nHostFlags & HOST_PLAIN_BACKGROUND) != 0);
    if (m_pPrintable == nullptr || m_pPrintable->IsPrintJobRunning())
        return;
    const SIZE sizeDisplay = GetPageDisplaySize();
    // True once the floor of 4 in GetPageDisplaySize has taken over in a window too small for it.
    // At a width of 30 with one column and a gap of 10, (10 + 4) + 16 reaches 30 and no page is
    // drawn.
    if ((m_nPageGap + sizeDisplay.cx) * m_nColumns + 16 >= rcClient.Width() ||
        (m_nPageGap + sizeDisplay.cy) * m_nRows + 16 >= rcClient.Height())
        return;
    const int nSaved = dc.SaveDC();
    OnPrepareDC(&dc);
    OnDraw(&dc);
    dc.RestoreDC(nSaved);
    // The colour holds for this paint alone; with CLR_NONE the shadow is drawn on whatever the DC
    // already shows.
    m_clrPaintedBackground = CLR_NONE;
}

// ---- messages -----------------------------------------------------------------------------------

void CExtPPVW_HostWnd::OnDestroy()
{
    if (m_pToolBar != nullptr)
    {
        CExtPPVW_ToolBar* pToolBar = m_pToolBar;
        // Cleared before the toolbar goes, so that messages arriving during its destruction find
        // no toolbar to update.
        m_pToolBar = nullptr;
        if (pToolBar->GetSafeHwnd() != nullptr)
            pToolBar->DestroyWindow();
        delete pToolBar;
    }
    CExtNCSB<CScrollView>::OnDestroy();
}

void CExtPPVW_HostWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient);
    PaintClient(dc);
}

BOOL CExtPPVW_HostWnd::OnEraseBkgnd(CDC*)
{
    // Reported as erased, because PaintClient fills the whole client area itself.
    return TRUE;
}

LRESULT CExtPPVW_HostWnd::OnPrintClient(WPARAM wParam, LPARAM)
{
    CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (pDC != nullptr)
        PaintClient(*pDC);
    return 0;
}

// Ends the message here; the default handling would pass it on to the parent.
void CExtPPVW_HostWnd::OnContextMenu(CWnd*, CPoint) {}

// In the fitting modes a new window size means a new scale, so the slots are cleared and laid out
// again. In view mode 3 the existing ratios stay, and only slots not yet laid out are computed.
void CExtPPVW_HostWnd::OnSize(UINT nType, int cx, int cy)
{
    if (m_nViewMode == 3)
    {
        // A page step scrolls by a whole client area and a line step by a tenth of it. Both are
        // set before the base class, which uses them to update the scroll bars.
        m_pageDev = CSize(cx, cy);
        m_lineDev = CSize(cx / 10, cy / 10);
        CScrollView::OnSize(nType, cx, cy);
    }
    else
    {
        for (PAGE_INFO& info : m_arrPageInfo)
            info.sizeScaleRatio.cx = 0;
        // Goes past CScrollView's own sizing, since PositionPageAs sets the scroll sizes where
        // they are needed.
        CView::OnSize(nType, cx, cy);
    }
    for (int i = 0; i < m_nDisplayedPages && i < m_nMaxPages; ++i)
        if (m_arrPageInfo[i].sizeScaleRatio.cx == 0 && m_pPrintable != nullptr && m_pPreviewDC != nullptr)
            SetScaledSize(i);
    if (m_pPrintable != nullptr)
        m_pPrintable->SyncPreviewScrollBars();
}

void CExtPPVW_HostWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_nViewMode != 2)
        CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
    Invalidate();
}

// In view mode 2 the bar turns pages, and SetCurrentPage keeps the result within the document. In
// the other modes it scrolls the layout.
void CExtPPVW_HostWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_nViewMode == 2 && m_pPrintable != nullptr && HasPrintDialog())
    {
        switch (nSBCode)
        {
        case SB_LINEUP:
        case SB_PAGEUP:
            SetCurrentPage(m_nCurrentPage - 1, true);
            break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
            SetCurrentPage(m_nCurrentPage + 1, true);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The bar's position is the page number, so no conversion is needed.
            SetCurrentPage(static_cast<int>(nPos), true);
            break;
        case SB_TOP:
            SetCurrentPage(static_cast<int>(m_pPrintInfo->GetMinPage()), true);
            break;
        case SB_BOTTOM:
            SetCurrentPage(static_cast<int>(m_pPrintInfo->GetMaxPage()), true);
            break;
        default:
            break;
        }
    }
    else
        CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    Invalidate();
}

// Returns FALSE when the position would not change. With bDoScroll FALSE it only reports whether a
// move is possible.
BOOL CExtPPVW_HostWnd::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    if (!CanScroll(SB_HORZ))
        sizeScroll.cx = 0;
    if (!CanScroll(SB_VERT))
        sizeScroll.cy = 0;
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    // Kept between 0 and the limit: from 90, a step of 20 with a limit of 100 stops at 100.
    const int x = std::max(0, std::min(xOrig + static_cast<int>(sizeScroll.cx), GetScrollLimit(SB_HORZ)));
    const int y = std::max(0, std::min(yOrig + static_cast<int>(sizeScroll.cy), GetScrollLimit(SB_VERT)));
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll)
    {
        // The pages are laid out again from the new position: no bits moved.
        Invalidate();
        if (x != xOrig)
            SetScrollPos(SB_HORZ, x);
        if (y != yOrig)
            SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CExtPPVW_HostWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nSlot = -1;
    if (m_nViewMode == 3 && HitTestPage(point, nSlot))
    {
        // A click on a page zooms in one level and wraps from 14 to 0. The level buttons stop at
        // the ends instead.
        SetZoomState(m_nPageMode, m_nViewMode, m_nZoomLevel >= 14 ? 0 : m_nZoomLevel + 1);
        return;
    }
    CExtNCSB<CScrollView>::OnLButtonDown(nFlags, point);
}

void CExtPPVW_HostWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    int nSlot = -1;
    if (m_nViewMode == 3 && HitTestPage(point, nSlot))
    {
        // The reverse of the left button: one level out, wrapping from 0 to 14.
        SetZoomState(m_nPageMode, m_nViewMode, m_nZoomLevel <= 0 ? 14 : m_nZoomLevel - 1);
        return;
    }
    CExtNCSB<CScrollView>::OnRButtonDown(nFlags, point);
}

// Applies in the client area in view mode 3. At the top zoom level one cursor serves the whole
// client area, since the next click wraps; below it, the page cursor appears only over a page.
BOOL CExtPPVW_HostWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT || m_nViewMode != 3)
        return CExtNCSB<CScrollView>::OnSetCursor(pWnd, nHitTest, message);
    HCURSOR hCursor = nullptr;
    if (m_nZoomLevel >= 14)
        hCursor = m_hCursorMaxZoom;
    else
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        int nSlot = -1;
        if (HitTestPage(point, nSlot))
            hCursor = m_hCursorPage;
    }
    ::SetCursor(hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CExtPPVW_HostWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE)
    {
        OnClosePreview();
        return;
    }
    CExtNCSB<CScrollView>::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Both toolbar messages end here. They differ in one point: the initial update also disables
// buttons without a handler, the idle update leaves them alone.
void CExtPPVW_HostWnd::UpdateToolBar(bool bDisableIfNoHandler)
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible() || m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr)
        return;
    m_pToolBar->OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), bDisableIfNoHandler ? TRUE : FALSE);
}

LRESULT CExtPPVW_HostWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateToolBar(false);
    return 0;
}

LRESULT CExtPPVW_HostWnd::OnInitialUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateToolBar(true);
    return 0;
}

// ---- commands -----------------------------------------------------------------------------------

void CExtPPVW_HostWnd::OnPrevPage()
{
    SetCurrentPage(m_nCurrentPage - 1, true);
}

void CExtPPVW_HostWnd::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1, true);
}

void CExtPPVW_HostWnd::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasPrintDialog() && static_cast<int>(m_pPrintInfo->GetMinPage()) < m_nCurrentPage);
}

void CExtPPVW_HostWnd::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // Compares the last page on show with the document's last: at page 5 with 4 on show that is 8,
    // so in a document of 8 pages the command is disabled.
    pCmdUI->Enable(HasPrintDialog() &&
                   m_nCurrentPage + m_nDisplayedPages - 1 < static_cast<int>(m_pPrintInfo->GetMaxPage()));
}

void CExtPPVW_HostWnd::OnPageMode(UINT nID)
{
    // The offset of the command id is the index into g_arrPageModes, so ids and table have to keep
    // the same order.
    SetPageMode(static_cast<int>(nID - ID_EXT_PPVW_PAGE_MODE_FIRST));
}

void CExtPPVW_HostWnd::OnUpdatePageMode(CCmdUI* pCmdUI)
{
    const int nMode = static_cast<int>(pCmdUI->m_nID - ID_EXT_PPVW_PAGE_MODE_FIRST);
    if (!HasPrintDialog() || nMode < 0 || nMode >= 7)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    // A layout is offered only when the document can fill it: 5 pages allow the 4-page layouts but
    // not those for 6 or 8.
    pCmdUI->Enable(GetDocumentPageCount() >= g_arrPageModes[nMode].nPages);
    pCmdUI->SetCheck(nMode == m_nPageMode ? 1 : 0);
}

// The id's offset is the view mode: 0 fits the width, 1 the height, 2 the whole page and 3 uses
// the zoom level. On entering mode 3 the level is taken from the slider, if there is one, so that
// view and slider agree.
void CExtPPVW_HostWnd::OnViewMode(UINT nID)
{
    const int nViewMode = static_cast<int>(nID - ID_EXT_PPVW_FIT_WIDTH);
    int nZoomLevel = m_nZoomLevel;
    if (nViewMode == 3)
        if (CScrollBar* pSlider = GetZoomSlider())
            nZoomLevel = pSlider->GetScrollPos();
    SetZoomState(m_nPageMode, nViewMode, nZoomLevel);
}

void CExtPPVW_HostWnd::OnUpdateViewMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID - ID_EXT_PPVW_FIT_WIDTH) == m_nViewMode ? 1 : 0);
}

void CExtPPVW_HostWnd::OnZoomIn()
{
    if (m_nViewMode == 3 && m_nZoomLevel < 14)
        SetZoomState(m_nPageMode, m_nViewMode, m_nZoomLevel + 1);
}

void CExtPPVW_HostWnd::OnZoomOut()
{
    if (m_nViewMode == 3 && m_nZoomLevel > 0)
        SetZoomState(m_nPageMode, m_nViewMode, m_nZoomLevel - 1);
}

void CExtPPVW_HostWnd::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nViewMode == 3 && m_nZoomLevel < 14);
}

void CExtPPVW_HostWnd::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nViewMode == 3 && m_nZoomLevel > 0);
}

void CExtPPVW_HostWnd::OnPageMargins()
{
    if (m_pPrintable == nullptr)
        return;
    // Flips the option on the printable, not on the host, so the setting stays with the printable.
    m_pPrintable->m_nPpvOptions ^= CExtPPVW_Printable::PPVW_MARGIN_GUIDES;
    Invalidate();
}

void CExtPPVW_HostWnd::OnUpdatePageMargins(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPrintable != nullptr);
    pCmdUI->SetCheck(
        m_pPrintable != nullptr && (m_pPrintable->m_nPpvOptions & CExtPPVW_Printable::PPVW_MARGIN_GUIDES) != 0 ? 1 : 0);
}

void CExtPPVW_HostWnd::OnPrintSetup()
{
    if (!HasPrintDialog())
        return;
    if (m_pPrintInfo->m_pPD->DoModal() != IDOK)
        return;
    PumpPaintMessages();
    // Deletes the dialog that has just closed along with its print information, so no pointer to
    // either may be kept across this call.
    ReinitPrinter();
}

// Hides the preview, prints, and then closes the preview if it is still there.
void CExtPPVW_HostWnd::OnPrintFromPreview()
{
    CExtPPVW_Printable* pPrintable = m_pPrintable;
    if (pPrintable == nullptr)
        return;
    // Kept in a local because the print job may destroy this window and the object with it.
    const HWND hWndSelf = m_hWnd;
    if (CWnd* pParent = GetParent())
        pParent->ShowWindow(SW_HIDE);
    pPrintable->DoPrint((pPrintable->m_nPpvOptions & CExtPPVW_Printable::PPVW_DIALOG_FROM_PREVIEW) != 0);
    // The handle must still be a window and still map to this object, since a handle can be
    // reused. Until both hold, no member may be touched.
    if (::IsWindow(hWndSelf) && CWnd::FromHandlePermanent(hWndSelf) == this)
        OnClosePreview();
}

void CExtPPVW_HostWnd::OnClose()
{
    OnClosePreview();
}

void CExtPPVW_HostWnd::OnZoomPage()
{
    PostMessage(WM_IDLEUPDATECMDUI);
}

void CExtPPVW_HostWnd::OnUpdateZoomPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nViewMode == 3);
}
