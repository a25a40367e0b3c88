/*
 * Registers the gripper's window class and gives the window its shape, its painting and its mouse
 * behaviour. Creation cuts the window to a triangle, and WM_PAINT and WM_PRINTCLIENT both end in
 * PaintGripper, the first through an off-screen DC. WM_NCHITTEST answers with a sizing corner, so
 * a press arrives as WM_NCLBUTTONDOWN, which is handed to the parent so that the parent is the
 * window being sized. A maximized parent turns off both the drawn grip and the hit code.
 */
#include "toolkit/frame/ws_gripper.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNCREATE(CExtWSGripper, CWnd)

const char CExtWSGripper::g_szClassName[] = "Talvex-SizeGripper";

bool CExtWSGripper::RegisterGripperClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // A class that is already registered counts as success, so repeated calls are fine;
    // registering the same name again would fail.
    if (::GetClassInfoA(hInst, g_szClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = g_szClassName;
    return ::RegisterClassA(&wc) != 0;
}

CExtPaintManager* CExtWSGripper::GetPaintManager() const
{
    return g_PaintManager.GetPM();
}

bool CExtWSGripper::PaintGripper(CDC* pDC)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pPM == nullptr)
        return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The theme paints the background only if it says the background is inherited; when either
    // call answers false, the solid fill covers the client area instead.
    if (!(pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, pDC, this)))
        pDC->FillSolidRect(&rcClient, pPM->GetColor(1000, this));
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr || !::IsZoomed(hWndParent))
    {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pPM->PaintSizeGripper(*pDC, rcClient, this);
        pDC->SetBkMode(nOldMode);
    }
    pPM->OnPaintSessionComplete(this, 0);
    return true;
}

LRESULT CExtWSGripper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CRect rc;
        GetClientRect(&rc);
        // In a 16 by 16 client area the corners are (0,16), (16,16) and (16,0), which keeps the
        // lower right half.
        const POINT pts[3] = {{rc.left, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.top}};
        HRGN hRgn = ::CreatePolygonRgn(pts, 3, ALTERNATE);
        if (hRgn != nullptr && ::SetWindowRgn(m_hWnd, hRgn, TRUE) == 0)
            ::DeleteObject(hRgn); // not taken by the window
        return lResult;
    }
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rc;
        GetClientRect(&rc);
        CExtMemoryDC dc(&dcPaint, &rc, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        PaintGripper(&dc);
        return 0;
    }
    // PaintGripper lays down the background itself, so erasing here would only add flicker.
    case WM_ERASEBKGND:
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATEANDEAT;
    case WM_NCHITTEST:
    {
        const HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent != nullptr && ::IsZoomed(hWndParent))
            return HTNOWHERE;
        // A mirrored parent has its sizing corner at the bottom left.
        const bool bRTL = hWndParent != nullptr && (::GetWindowLongPtr(hWndParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        return bRTL ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // The corner sizes the dialog, not the gripper itself.
        if (wParam == HTBOTTOMRIGHT || wParam == HTBOTTOMLEFT)
        {
            const HWND hWndParent = ::GetParent(m_hWnd);
            if (hWndParent != nullptr)
                return ::SendMessage(hWndParent, message, wParam, lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        PaintGripper(pDC);
        return 1;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
