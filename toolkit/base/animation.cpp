/*
 * Cross-fades an interface element from its last captured picture to a new one. A client paints
 * itself into an off-screen surface, keeps the old and the new picture, and asks its site for an
 * animation. The site runs timers on its host window, one for each step time in use, and its hook
 * sink passes the host's WM_TIMER messages to it. A tick advances the client's step and
 * invalidates the element; PaintAnimationFrame then blends the two pictures by that step. When the
 * steps are used up the client is stopped and the element paints itself again.
 */
#include "toolkit/base/animation.h"

#include <vector>

// A step count of 0 switches animation off: CanCapture then refuses a capture and
// IsAnimationRunning answers false.
CExtAnimationParameters g_AnimationParametersNone(0, 0);
CExtAnimationParameters g_AnimationParameters5x40(5, 40);
CExtAnimationParameters g_AnimationParameters6x40(6, 40);
CExtAnimationParameters g_AnimationParameters7x40(7, 40);
CExtAnimationParameters g_AnimationParameters4x80(4, 80);

namespace {

bool IsExistingWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// Invalidates an element of a window (with erase). A non-client element's
// rectangle is in window coordinates: it is moved into client coordinates
// and the frame is redrawn there too, so that the element is repainted.
void InvalidateElementRect(HWND hWnd, const RECT& rcElement, bool bNonClient)
{
    if (!IsExistingWindow(hWnd))
        return;
    // A client-area element is already in the coordinates InvalidateRect expects.
    if (!bNonClient)
    {
        ::InvalidateRect(hWnd, &rcElement, TRUE);
        return;
    }
    RECT rcWindow = {};
    POINT ptClient = {0, 0};
    if (!::GetWindowRect(hWnd, &rcWindow) || !::ClientToScreen(hWnd, &ptClient))
        return;
    // The shift is the window's corner minus the client origin, both on the screen. With the
    // window at (100, 100) and the client origin at (108, 130) it is (-8, -30), so an element at
    // (10, 5) in the window lands at (2, -25). Such negative coordinates lie outside the client
    // area, which is why RDW_FRAME is needed.
    RECT rcUpdate = rcElement;
    ::OffsetRect(&rcUpdate, rcWindow.left - ptClient.x, rcWindow.top - ptClient.y);
    ::RedrawWindow(hWnd, &rcUpdate, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Without a paint-manager holder the answer is false, and PaintAnimationFrame takes the plainer
// stretch mode.
bool IsPlatformNT()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && pHolder->m_bOsNT;
}

bool IsPlatformVistaPlus()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && pHolder->m_bOsVistaPlus;
}

// Dispatches the calling thread's pending non-client paint, erase and paint
// messages as selected; answers whether any was dispatched. A window that
// leaves its update region in place is offered WM_PAINT once per call.
bool PumpPaintMessages(bool bNcPaint, bool bErase, bool bPaint)
{
    bool bDispatched = false;
    MSG msg;
    if (bNcPaint)
        while (::PeekMessageA(&msg, nullptr, WM_NCPAINT, WM_NCPAINT, PM_REMOVE))
        {
            ::DispatchMessageA(&msg);
            bDispatched = true;
        }
    if (bErase)
        while (::PeekMessageA(&msg, nullptr, WM_ERASEBKGND, WM_ERASEBKGND, PM_REMOVE))
        {
            ::DispatchMessageA(&msg);
            bDispatched = true;
        }
    if (bPaint)
    {
        // WM_PAINT is made from a window's update region, and PM_REMOVE does not take it away
        // while that region stands. A window that does not validate itself would keep this loop
        // running for ever, so the windows already served are remembered and the first repeat ends
        // the loop.
        std::vector<HWND> painted;
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        {
            bool bSeen = false;
            for (HWND hWnd : painted)
                bSeen = bSeen || hWnd == msg.hwnd;
            if (bSeen)
                break;
            painted.push_back(msg.hwnd);
            ::DispatchMessageA(&msg);
            bDispatched = true;
        }
    }
    return bDispatched;
}

// The off-screen surface of a capture: a bitmap compatible with the target
// over the rectangle (in the target's logical coordinates), filled with the
// target's background colour. It is discarded with the object; nothing is
// copied back to the target.
class CaptureSurface : public CDC
{
public:
    // Each early return leaves m_hOldBitmap null, so IsReady answers false and the caller must not
    // paint on the surface.
    CaptureSurface(HDC hTarget, const RECT& rc) : m_hBitmap(nullptr), m_hOldBitmap(nullptr)
    {
        const int cx = rc.right - rc.left;
        const int cy = rc.bottom - rc.top;
        if (hTarget == nullptr || cx <= 0 || cy <= 0)
            return;
        HDC hMem = ::CreateCompatibleDC(hTarget);
        if (hMem == nullptr)
            return;
        // A DC that could not be attached has no other owner and is deleted here; once attached it
        // is left to the base class.
        if (!Attach(hMem))
        {
            ::DeleteDC(hMem);
            return;
        }
        // The bitmap is made for the target, not for the memory DC: a fresh memory DC holds a
        // monochrome bitmap, and one compatible with it would lose the colours.
        m_hBitmap = ::CreateCompatibleBitmap(hTarget, cx, cy);
        if (m_hBitmap == nullptr)
            return;
        // The window origin lets the element paint at its usual coordinates. In pixel units a
        // rectangle (20, 30, 60, 50) gets a 40 x 20 bitmap whose pixel (0, 0) is the logical point
        // (20, 30). The map mode is set before the origin, and the fill comes last because it is
        // given in those logical coordinates.
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        ::SetMapMode(m_hDC, ::GetMapMode(hTarget));
        ::SetWindowOrgEx(m_hDC, rc.left, rc.top, nullptr);
        ::SetBkColor(m_hDC, ::GetBkColor(hTarget));
        ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first. This runs before the base class destructor, while m_hDC is still there to select
    // into.
    ~CaptureSurface() override
    {
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
    }
    // A copy would delete the same bitmap a second time.
    CaptureSurface(const CaptureSurface&) = delete;
    CaptureSurface& operator=(const CaptureSurface&) = delete;

    // The old bitmap is set by the last step that can fail, so a value here means that the DC and
    // the bitmap exist too.
    bool IsReady() const { return m_hOldBitmap != nullptr; }

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
};

} // namespace

// ---- parameters ------------------------------------------------------------

int CExtAnimationParameters::GetStepCount() const
{
    return m_nStepCount;
}

void CExtAnimationParameters::SetStepCount(int nStepCount)
{
    m_nStepCount = nStepCount;
}

int CExtAnimationParameters::GetStepTime() const
{
    return m_nStepTime;
}

void CExtAnimationParameters::SetStepTime(int nStepTime)
{
    m_nStepTime = nStepTime;
}

// ---- what the paint-manager holder offers ----------------------------------

CExtPmAnimationServices* CExtPmAnimationServices::Get()
{
    // The holder offers these services only if its class also derives from this one; otherwise, or
    // without a holder, the result is null, which the static functions below check for.
    return dynamic_cast<CExtPmAnimationServices*>(CExtPmHolder::GetHolder());
}

// Null means that there are no parameters from outside, and the client falls back on its own step
// count and step time.
const CExtAnimationParameters* CExtPmAnimationServices::GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                               const CExtAnimationClient* pClient,
                                                                               LPARAM lParam)
{
    CExtPmAnimationServices* pServices = Get();
    return pServices != nullptr ? pServices->PmGetAnimationParameters(nAnimationKind, pHelperSrc, pClient, lParam)
                                : nullptr;
}

bool CExtPmAnimationServices::IsCompositionEnabled()
{
    CExtPmAnimationServices* pServices = Get();
    return pServices != nullptr && pServices->PmIsCompositionEnabled();
}

// ---- client ----------------------------------------------------------------

CExtAnimationClient::CExtAnimationClient(CExtAnimationSite* pSite, bool bEnabled, bool bNonClient, int nStep,
                                         int nStepCount, int nStepTime, const RECT* pRect)
    : m_pSite(pSite), m_nStep(nStep), m_nStepCount(nStepCount), m_nStepTime(nStepTime),
      m_dwAnimationFlags((bEnabled ? static_cast<DWORD>(ACF_ENABLED) : 0u) |
                         (bNonClient ? static_cast<DWORD>(ACF_NON_CLIENT) : 0u)),
      m_rcElement(0, 0, 0, 0), m_nLockCount(0), m_nAnimationKind(0)
{
    // Without a rectangle the element stays empty, and IsAnimationRunning answers false until a
    // capture or SetElementRect gives it a size.
    if (pRect != nullptr)
        m_rcElement = *pRect;
    if (m_pSite != nullptr && m_pSite->FindClient(this) < 0)
        m_pSite->RegisterClient(this);
}

// The site is told not to delete the client, which is already being destroyed. Unregistering also
// takes the pointer out of the site's timer map. If the site went first, it has set m_pSite to
// null.
CExtAnimationClient::~CExtAnimationClient()
{
    if (m_pSite != nullptr)
        m_pSite->UnregisterClient(this, false);
}

void CExtAnimationClient::LockAnimation()
{
    ++m_nLockCount;
}

int CExtAnimationClient::UnlockAnimation()
{
    // The count stops at 0, so a surplus unlock does not cancel a later lock.
    if (m_nLockCount > 0)
        --m_nLockCount;
    return m_nLockCount;
}

// A disabled client counts as locked too. The lock holds back PaintAnimationFrame alone:
// IsAnimationRunning does not look at it, so the timer goes on advancing the steps meanwhile.
bool CExtAnimationClient::IsAnimationLocked() const
{
    return !IsAnimationEnabled() || m_nLockCount != 0;
}

CExtAnimationSite* CExtAnimationClient::GetAnimationSite()
{
    return m_pSite;
}

void CExtAnimationClient::SetAnimationSite(CExtAnimationSite* pSite)
{
    // Setting the same site again must not stop a running animation, which the unregistering below
    // would do.
    if (pSite == m_pSite)
        return;
    // Timers belong to the site, so leaving it stops the animation; it is not carried over to the
    // new site.
    if (m_pSite != nullptr)
        m_pSite->UnregisterClient(this, false);
    m_pSite = pSite;
    if (m_pSite != nullptr && m_pSite->FindClient(this) < 0)
        m_pSite->RegisterClient(this);
}

CExtBitmap& CExtAnimationClient::GetAnimationImage(bool bEnd)
{
    return bEnd ? m_bmpEnd : m_bmpStart;
}

// One picture is enough to make the state non-empty. After a first capture there may be an end
// picture alone, and PaintAnimationFrame checks for both itself.
bool CExtAnimationClient::IsAnimationStateEmpty() const
{
    return m_bmpStart.IsEmpty() && m_bmpEnd.IsEmpty();
}

void CExtAnimationClient::EmptyAnimationState()
{
    m_bmpStart.Empty();
    m_bmpEnd.Empty();
    m_nStep = 0;
}

int CExtAnimationClient::GetAnimationStep() const
{
    return m_nStep;
}

void CExtAnimationClient::SetAnimationStep(int nStep)
{
    m_nStep = nStep;
}

int CExtAnimationClient::GetAnimationStepCount() const
{
    return m_nStepCount;
}

void CExtAnimationClient::SetAnimationStepCount(int nStepCount)
{
    m_nStepCount = nStepCount;
}

int CExtAnimationClient::GetAnimationStepTime() const
{
    return m_nStepTime;
}

void CExtAnimationClient::SetAnimationStepTime(int nStepTime)
{
    m_nStepTime = nStepTime;
}

bool CExtAnimationClient::IsNonClientElement() const
{
    return (m_dwAnimationFlags & ACF_NON_CLIENT) != 0;
}

bool CExtAnimationClient::SetNonClientElement(bool bNonClient)
{
    if (IsNonClientElement() == bNonClient)
        return false;
    // Flipping the bit is right only because the test above has shown that the wanted state
    // differs from the present one.
    m_dwAnimationFlags ^= ACF_NON_CLIENT;
    return true;
}

bool CExtAnimationClient::IsAnimationEnabled() const
{
    return (m_dwAnimationFlags & ACF_ENABLED) != 0;
}

bool CExtAnimationClient::EnableAnimation(bool bEnable)
{
    if (IsAnimationEnabled() == bEnable)
        return false;
    m_dwAnimationFlags ^= ACF_ENABLED;
    return true;
}

// The count is looked up for the given kind, so the answer can differ from kind to kind. With 5
// steps, steps 0 to 4 are running and step 5 is finished; a count of 0 is not running at all.
bool CExtAnimationClient::IsAnimationRunning(int nAnimationKind)
{
    if (m_pSite == nullptr || m_pSite->FindClient(this) < 0 || !IsAnimationEnabled() || IsAnimationStateEmpty() ||
        m_rcElement.IsRectEmpty())
        return false;
    const int nStepCount = GetStepCountForKind(nAnimationKind);
    return nStepCount != 0 && m_nStep < nStepCount;
}

CRect CExtAnimationClient::GetElementRect() const
{
    return m_rcElement;
}

void CExtAnimationClient::SetElementRect(const RECT& rcElement)
{
    m_rcElement = rcElement;
}

bool CExtAnimationClient::CanCapture(HWND hWnd, int nAnimationKind)
{
    return IsExistingWindow(hWnd) && m_pSite != nullptr && m_pSite->FindClient(this) >= 0 && IsAnimationEnabled() &&
           GetStepCountForKind(nAnimationKind) != 0;
}

bool CExtAnimationClient::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The site's host window is tested here even if the picture comes from another window, since
    // the timer will be set on the host.
    if (!CanCapture(m_pSite != nullptr ? m_pSite->GetAnimationHostWindow() : nullptr, nAnimationKind))
        return false;
    // The newest picture becomes the start of the fade. This must come before FromDC, which
    // replaces the end picture.
    m_bmpStart.AssignFrom(m_bmpEnd);
    if (!m_bmpEnd.FromDC(dc.GetSafeHdc(), rcElement) || !m_bmpEnd.ConvertTo32Bpp())
    {
        // No picture: nothing is to cross-fade, the element paints as it is.
        m_pSite->StopClientAnimation(this);
        // Stopping leaves the step at the full count; emptying afterwards brings it back to 0.
        EmptyAnimationState();
        return false;
    }
    // A derived class can still change the picture here, before it is shown.
    OnAnimationFrameCaptured(m_bmpEnd);
    // The rectangle is stored before the animation is requested, because starting first stops a
    // running animation, and that invalidates the stored rectangle.
    m_rcElement = rcElement;
    m_nStep = 0;
    if (bStart)
        m_pSite->RequestClientAnimation(this, nAnimationKind);
    else
        m_pSite->StopClientAnimation(this);
    // True means that a picture was taken. It does not tell whether a timer could be started.
    return true;
}

// Draws nothing in this class, so a picture captured through it holds just the background colour
// of the surface.
void CExtAnimationClient::PaintAnimatedElement(CDC&, const RECT&, bool, int) {}

void CExtAnimationClient::OnAnimationFrameCaptured(CExtBitmap&) {}

void CExtAnimationClient::InvalidateElement()
{
    if (m_pSite == nullptr)
        return;
    InvalidateElementRect(m_pSite->GetAnimationHostWindow(), m_rcElement, IsNonClientElement());
}

// True tells the caller that the element needs no further painting, false that it has to paint
// itself in its normal way.
bool CExtAnimationClient::PaintAnimationFrame(CDC& dc)
{
    const int nAnimationKind = m_nAnimationKind;
    if (IsAnimationLocked() || !IsAnimationRunning(nAnimationKind))
        return false;
    // Nothing of the element lies in the clip region, so there is nothing to draw and the frame
    // counts as done.
    if (!dc.RectVisible(&m_rcElement))
        return true;
    // A first capture has no earlier picture to fade from, so the element paints itself.
    if (m_bmpStart.IsEmpty() || m_bmpEnd.IsEmpty())
        return false;

    // Running: the step count is not 0 and the step lies below it.
    const int nStepCount = GetStepCountForKind(nAnimationKind);
    // One is added to the step so that the first frame already shows some change and the last
    // shows the end picture in full. With 5 steps, steps 0 to 4 give 51, 102, 153, 204 and 255.
    // The 64-bit product cannot overflow, and the limits below catch a negative step set from
    // outside.
    const LONGLONG nScaled = (static_cast<LONGLONG>(m_nStep) + 1) * 255 / nStepCount;
    const BYTE nAlpha = static_cast<BYTE>(nScaled > 255 ? 255 : (nScaled < 0 ? 0 : nScaled));

    HDC hDC = dc.GetSafeHdc();
    const int nOldStretchMode = ::SetStretchBltMode(hDC, IsPlatformNT() ? HALFTONE : COLORONCOLOR);
    const bool bComposition = IsPlatformVistaPlus() && CExtPmAnimationServices::IsCompositionEnabled();
    // The flags are kept so that the extra one, set for these two calls alone, does not stay on
    // the pictures.
    const DWORD dwStartFlags = m_bmpStart.GetImageFlags();
    const DWORD dwEndFlags = m_bmpEnd.GetImageFlags();
    if (bComposition)
    {
        m_bmpStart.SetImageFlags(dwStartFlags | CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL);
        m_bmpEnd.SetImageFlags(dwEndFlags | CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL);
    }
    // The start picture goes down first at full strength and the end picture over it at nAlpha. In
    // the other order the start picture would cover the end.
    m_bmpStart.AlphaBlendAll(hDC, m_rcElement, 255);
    if (nAlpha > 0)
        m_bmpEnd.AlphaBlendAll(hDC, m_rcElement, nAlpha);
    if (bComposition)
    {
        m_bmpStart.SetImageFlags(dwStartFlags);
        m_bmpEnd.SetImageFlags(dwEndFlags);
    }
    ::SetStretchBltMode(hDC, nOldStretchMode);
    return true;
}

// The kind is ignored here: every animation begins at step 0.
void CExtAnimationClient::ResetAnimationStep(int)
{
    m_nStep = 0;
}

// A step equal to the count makes IsAnimationRunning false, so the next paint is the element's
// own.
void CExtAnimationClient::FinishAnimationStep(int nAnimationKind)
{
    m_nStep = GetStepCountForKind(nAnimationKind);
}

// Parameters from the holder go before the client's own count. They are asked for on each call, so
// a change there takes effect in the middle of an animation.
int CExtAnimationClient::GetStepCountForKind(int nAnimationKind)
{
    const CExtAnimationParameters* pParameters = GetAnimationParameters(nAnimationKind);
    return pParameters != nullptr ? pParameters->GetStepCount() : m_nStepCount;
}

int CExtAnimationClient::GetStepTimeForKind(int nAnimationKind)
{
    const CExtAnimationParameters* pParameters = GetAnimationParameters(nAnimationKind);
    return pParameters != nullptr ? pParameters->GetStepTime() : m_nStepTime;
}

const CExtAnimationParameters* CExtAnimationClient::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, nullptr, this, 0);
}

int CExtAnimationClient::GetAnimationKind() const
{
    return m_nAnimationKind;
}

void CExtAnimationClient::SetAnimationKind(int nAnimationKind)
{
    m_nAnimationKind = nAnimationKind;
}

bool CExtAnimationClient::CaptureHostState(bool bStart, int nAnimationKind)
{
    HWND hWnd = m_pSite != nullptr ? m_pSite->GetAnimationHostWindow() : nullptr;
    return CaptureWindowState(hWnd, m_rcElement, bStart, nAnimationKind);
}

bool CExtAnimationClient::CaptureWindowState(HWND hWnd, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    if (!CanCapture(hWnd, nAnimationKind))
        return false;
    const bool bNonClient = IsNonClientElement();
    // A non-client element needs the window DC, whose origin is the window's corner like that of
    // its rectangle; the ordinary DC covers the client area alone.
    HDC hDC = bNonClient ? ::GetWindowDC(hWnd) : ::GetDC(hWnd);
    if (hDC == nullptr)
        return false;
    if (bNonClient)
    {
        // The client area in window coordinates is left out.
        RECT rcWindow = {}, rcClient = {};
        if (!::GetWindowRect(hWnd, &rcWindow) || !::GetClientRect(hWnd, &rcClient))
        {
            ::ReleaseDC(hWnd, hDC);
            // From here on the DC has to be released on every way out.
            return false;
        }
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
    bool bCaptured = false;
    {
        // The inner block ends the surface before the DC it was made from is released.
        CaptureSurface surface(hDC, rcElement);
        if (surface.IsReady())
        {
            // The element paints into memory, so the screen keeps its old look until the first
            // frame of the fade.
            PaintAnimatedElement(surface, rcElement, bStart, nAnimationKind);
            bCaptured = CaptureFrame(surface, rcElement, bStart, nAnimationKind);
        }
    }
    ::ReleaseDC(hWnd, hDC);
    return bCaptured;
}

// ---- the site's hook sink --------------------------------------------------

CExtAnimationSite::AnimationHookSink::AnimationHookSink() : CExtHookSink(false), m_pSite(nullptr) {}

CExtAnimationSite::AnimationHookSink::~AnimationHookSink() {}

// The sink is a member of the site and must not delete itself.
bool CExtAnimationSite::AnimationHookSink::IsAutoDelete()
{
    return false;
}

bool CExtAnimationSite::AnimationHookSink::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                                        WPARAM& wParam, LPARAM& lParam)
{
    if (m_pSite != nullptr && hWndHooked == m_pSite->GetAnimationHostWindow())
    {
        // The destroy messages still go on to the base class. Both can arrive for one window, so
        // OnHostUnhooked has to bear being called twice.
        if (nMessage == WM_DESTROY || nMessage == WM_NCDESTROY)
            NotifyDetached();
        else if (m_pSite->OnHostMessage(lResult, hWndHooked, nMessage, wParam, lParam))
            return true;
    }
    return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
}

bool CExtAnimationSite::AnimationHookSink::HookHost(bool bAttach)
{
    if (m_pSite == nullptr)
        return false;
    HWND hWnd = m_pSite->GetAnimationHostWindow();
    if (hWnd == nullptr)
        return false;
    bool bResult = true;
    // With bAttach false no hook is placed here, but the site is still told through OnHostHooked.
    if (bAttach)
        bResult = HookWindow(hWnd, false, false);
    m_pSite->OnHostHooked();
    return bResult;
}

void CExtAnimationSite::AnimationHookSink::NotifyDetached()
{
    if (m_pSite != nullptr)
        m_pSite->OnHostUnhooked();
}

void CExtAnimationSite::AnimationHookSink::SetSite(CExtAnimationSite* pSite, bool bAttach)
{
    if (pSite == m_pSite)
        return;
    // The old site must be told while m_pSite still points to it. A null site makes HookHost
    // return at once, and the sink then just passes messages on to the base class.
    NotifyDetached();
    m_pSite = pSite;
    HookHost(bAttach);
}

// ---- site ------------------------------------------------------------------

CExtAnimationSite::CExtAnimationSite(bool bEnabled)
    : m_arrClients(), m_mapClientTimers(10), m_mapStepTimeTimers(10),
      m_dwSiteFlags(bEnabled ? static_cast<DWORD>(ASF_ENABLED) : 0u)
{
    // Joining the list is what brings OnPaintManagerChanged to this site.
    JoinPaintManagerList(true);
}

CExtAnimationSite::~CExtAnimationSite()
{
    LeavePaintManagerList();
    UnhookHostWindow();
    // The clients outlive the site: they forget it, so that they do not
    // leave it again when they are destroyed.
    for (INT_PTR i = 0; i < m_arrClients.GetSize(); ++i)
    {
        CExtAnimationClient* pClient = m_arrClients.GetAt(i);
        // InsertClient does not set the client's site pointer, so a listed client may point
        // elsewhere; only a pointer to this site is cleared.
        if (pClient->m_pSite == this)
            pClient->m_pSite = nullptr;
    }
    // A count of -1 takes all of them, and none is deleted: the site does not own its clients.
    RemoveClients(0, -1, false);
}

HWND CExtAnimationSite::GetBridgedHwnd()
{
    return GetAnimationHostWindow();
}

void CExtAnimationSite::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    for (INT_PTR i = 0; i < GetClientCount(true, true); ++i)
    {
        CExtAnimationClient* pClient = GetClientAt(i);
        // The pictures show the old theme, and a fade from them would bring it back for a moment.
        // Stopping also invalidates the element if it was animated.
        StopClientAnimation(pClient);
        pClient->GetAnimationImage(false).Empty();
        pClient->GetAnimationImage(true).Empty();
    }
    CExtPmBridge::OnPaintManagerChanged(pPM);
}

bool CExtAnimationSite::IsSiteAnimationEnabled() const
{
    return (m_dwSiteFlags & ASF_ENABLED) != 0;
}

// Changes the flag alone; clients that are already running keep their timers.
void CExtAnimationSite::EnableSiteAnimation(bool bEnable)
{
    if (bEnable)
        m_dwSiteFlags |= ASF_ENABLED;
    else
        m_dwSiteFlags &= ~static_cast<DWORD>(ASF_ENABLED);
}

bool CExtAnimationSite::IsSiteAnimationActive()
{
    return IsSiteAnimationEnabled() && IsExistingWindow(GetAnimationHostWindow());
}

// The answer is 0 unless both kinds are asked for; the callers here pass true twice.
INT_PTR CExtAnimationSite::GetClientCount(bool bCountClients, bool bCountElements) const
{
    return bCountClients && bCountElements ? m_arrClients.GetSize() : 0;
}

CExtAnimationClient* CExtAnimationSite::GetClientAt(INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= GetClientCount(true, true))
        return nullptr;
    return m_arrClients.GetAt(nIndex);
}

bool CExtAnimationSite::InsertClient(INT_PTR nIndex, CExtAnimationClient* pClient)
{
    // An index equal to the count is allowed and appends. A client already listed is refused, so
    // one pointer is not advanced twice by a tick.
    if (pClient == nullptr || nIndex < 0 || nIndex > GetClientCount(true, true) || FindClient(pClient) >= 0)
        return false;
    m_arrClients.InsertAt(nIndex, pClient);
    return true;
}

INT_PTR CExtAnimationSite::FindClient(const CExtAnimationClient* pClient) const
{
    if (pClient == nullptr)
        return -1;
    for (INT_PTR i = 0; i < m_arrClients.GetSize(); ++i)
        if (m_arrClients.GetAt(i) == pClient)
            return i;
    return -1;
}

INT_PTR CExtAnimationSite::RemoveClients(INT_PTR nIndex, INT_PTR nCount, bool bDelete)
{
    const INT_PTR nTotal = GetClientCount(true, true);
    if (nIndex < 0 || nIndex >= nTotal || nCount == 0)
        return 0;
    // A negative count, or one too large, means up to the end: with 5 clients, index 3 and count
    // 10 remove 2.
    if (nCount < 0 || nCount > nTotal - nIndex)
        nCount = nTotal - nIndex;
    // The clients leave the list before they are stopped or deleted. A deleted client's destructor
    // calls UnregisterClient, which then no longer finds it, so this loop is not disturbed.
    // Stopping works from the timer map and does not need the list.
    std::vector<CExtAnimationClient*> removed;
    removed.reserve(static_cast<size_t>(nCount));
    for (INT_PTR i = 0; i < nCount; ++i)
        removed.push_back(m_arrClients.GetAt(nIndex + i));
    m_arrClients.RemoveAt(nIndex, nCount);
    for (CExtAnimationClient* pClient : removed)
    {
        StopClientAnimation(pClient);
        if (bDelete)
            delete pClient;
    }
    return nCount;
}

HWND CExtAnimationSite::GetAnimationHostWindow()
{
    return nullptr;
}

// The two limits are inclusive and give 1000 identifiers, one for each different step time in use.
// The host's own timers must keep out of this range.
WORD CExtAnimationSite::GetFirstTimerId()
{
    return 8700;
}

WORD CExtAnimationSite::GetLastTimerId()
{
    return 9699;
}

bool CExtAnimationSite::IsTimerIdInUse(WORD nTimerId) const
{
    // The map is keyed by step time, so an identifier is found by walking through it.
    for (POSITION pos = m_mapStepTimeTimers.GetStartPosition(); pos != nullptr;)
    {
        WORD nStepTime = 0, nId = 0;
        m_mapStepTimeTimers.GetNextAssoc(pos, nStepTime, nId);
        if (nId == nTimerId)
            return true;
    }
    return false;
}

bool CExtAnimationSite::StartClientAnimation(CExtAnimationClient* pClient, int nAnimationKind)
{
    if (pClient == nullptr)
        return false;
    // Stopping comes before the new kind is set, since it finishes the old animation by the old
    // kind's step count.
    StopClientAnimation(pClient);
    pClient->SetAnimationKind(nAnimationKind);
    HWND hWnd = GetAnimationHostWindow();
    if (!IsExistingWindow(hWnd))
        return false;
    // Step times are 16-bit map keys, so they have to lie between 0 and 65535.
    const WORD nStepTime = static_cast<WORD>(pClient->GetStepTimeForKind(nAnimationKind));
    WORD nTimerId = 0;
    // Clients with the same step time share a timer: two at 40 ms tick together, and one at 80 ms
    // gets a second timer.
    if (!m_mapStepTimeTimers.Lookup(nStepTime, nTimerId))
    {
        const UINT nFirst = GetFirstTimerId();
        const UINT nLast = GetLastTimerId();
        UINT nFree = 0;
        // The counter is wider than WORD, so a last identifier of 65535 would not make it wrap
        // round and loop for ever.
        for (UINT nId = nFirst; nId <= nLast && nFree == 0; ++nId)
            if (!IsTimerIdInUse(static_cast<WORD>(nId)))
                nFree = nId;
        if (nFree == 0 || ::SetTimer(hWnd, nFree, nStepTime, nullptr) == 0)
            return false;
        nTimerId = static_cast<WORD>(nFree);
        // Recorded only after SetTimer has succeeded; otherwise later clients would share a timer
        // that does not run.
        m_mapStepTimeTimers.SetAt(nStepTime, nTimerId);
    }
    m_mapClientTimers.SetAt(pClient, nTimerId);
    // Stopping a running client has put its step at the full count, so it has to go back to 0
    // here.
    pClient->ResetAnimationStep(nAnimationKind);
    return true;
}

void CExtAnimationSite::StopClientAnimation(CExtAnimationClient* pClient)
{
    WORD nTimerId = 0;
    if (pClient == nullptr || !m_mapClientTimers.Lookup(pClient, nTimerId))
        return;
    // The client's own entry goes first, or the search below would find it and take the timer for
    // shared.
    m_mapClientTimers.RemoveKey(pClient);
    const CRect rcElement = pClient->GetElementRect();
    HWND hWnd = GetAnimationHostWindow();

    bool bShared = false;
    for (POSITION pos = m_mapClientTimers.GetStartPosition(); pos != nullptr && !bShared;)
    {
        CExtAnimationClient* pOther = nullptr;
        WORD nId = 0;
        m_mapClientTimers.GetNextAssoc(pos, pOther, nId);
        bShared = nId == nTimerId;
    }
    if (!bShared)
    {
        for (POSITION pos = m_mapStepTimeTimers.GetStartPosition(); pos != nullptr;)
        {
            WORD nStepTime = 0, nId = 0;
            m_mapStepTimeTimers.GetNextAssoc(pos, nStepTime, nId);
            if (nId == nTimerId)
            {
                m_mapStepTimeTimers.RemoveKey(nStepTime);
                // The walk ends here because the map has just been changed; a timer has one entry,
                // so nothing is missed.
                break;
            }
        }
        if (IsExistingWindow(hWnd))
            ::KillTimer(hWnd, nTimerId);
    }
    // Invalidating does not paint yet. By the time the paint message is handled the step is at its
    // end, and the element draws its final look.
    InvalidateElementRect(hWnd, rcElement, pClient->IsNonClientElement());
    pClient->FinishAnimationStep(pClient->GetAnimationKind());
    if (!bShared)
        OnAnimationTimerReleased(nTimerId);
}

bool CExtAnimationSite::OnHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM)
{
    // Timers that are not the site's are left unhandled, so the host still receives them.
    if (nMessage != WM_TIMER || hWnd != GetAnimationHostWindow() || !OnAnimationTimer(wParam))
        return false;
    lResult = 0;
    return true;
}

bool CExtAnimationSite::OnAnimationTimer(UINT_PTR nTimerId)
{
    // The size is tested before the cast: 74240 cut to 16 bits would be 8704, which can be one of
    // the site's own identifiers. A message left over from a timer already killed is normally
    // turned away here too.
    if (!IsExistingWindow(GetAnimationHostWindow()) || nTimerId > 0xFFFF ||
        !IsTimerIdInUse(static_cast<WORD>(nTimerId)))
        return false;
    int nRepainted = 0;
    // Counting down keeps the index usable if clients leave the list during the loop; GetClientAt
    // answers null beyond the end.
    for (INT_PTR i = GetClientCount(true, true) - 1; i >= 0; --i)
    {
        CExtAnimationClient* pClient = GetClientAt(i);
        WORD nClientTimerId = 0;
        if (pClient == nullptr || !m_mapClientTimers.Lookup(pClient, nClientTimerId))
            continue;
        const int nAnimationKind = pClient->GetAnimationKind();
        // Clients of other timers are tested as well, so one that was disabled or emptied is
        // released at the next tick of whichever timer comes first.
        if (!pClient->IsAnimationRunning(nAnimationKind))
        {
            StopClientAnimation(pClient);
            continue;
        }
        if (nClientTimerId != nTimerId)
            continue;
        pClient->SetAnimationStep(pClient->GetAnimationStep() + 1);
        // With 5 steps the first four ticks repaint and the fifth stops the client. At most 11
        // clients are repainted in a tick; further ones due are stopped and go straight to their
        // final look, which limits the painting work.
        if (pClient->IsAnimationRunning(nAnimationKind) && nRepainted <= 10)
        {
            pClient->InvalidateElement();
            ++nRepainted;
        }
        else
            StopClientAnimation(pClient);
    }
    return true;
}

void CExtAnimationSite::OnHostHooked() {}

void CExtAnimationSite::OnHostUnhooked() {}

bool CExtAnimationSite::HookHostWindow(bool bAttach)
{
    // The site is cleared first because SetSite does nothing when given the site it already has;
    // this way a new host window is hooked.
    m_hookSink.SetSite(nullptr, false);
    HWND hWnd = GetAnimationHostWindow();
    if (hWnd == nullptr)
        return false;
    m_hookSink.SetSite(this, bAttach);
    return m_hookSink.IsHookedTo(hWnd);
}

void CExtAnimationSite::UnhookHostWindow()
{
    m_hookSink.SetSite(nullptr, false);
}

bool CExtAnimationSite::RequestClientAnimation(CExtAnimationClient* pClient, int nAnimationKind)
{
    return StartClientAnimation(pClient, nAnimationKind);
}

bool CExtAnimationSite::FlushAnimationMessages()
{
    if (!IsSiteAnimationEnabled())
        return false;
    HWND hWnd = GetAnimationHostWindow();
    if (!IsExistingWindow(hWnd))
        return false; // a null handle would take every window's messages
    bool bDispatched = false;
    MSG msg;
    // A timer that fires again while its messages are dispatched ends the
    // loop: what is flushed is what was pending.
    std::vector<UINT_PTR> timers;
    while (::PeekMessageA(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
    {
        ::DispatchMessageA(&msg);
        bDispatched = true;
        bool bSeen = false;
        for (UINT_PTR nId : timers)
            bSeen = bSeen || nId == msg.wParam;
        if (bSeen)
            break;
        timers.push_back(msg.wParam);
    }
    // This range covers mouse moves and the left, right and middle buttons, but not the wheel.
    while (::PeekMessageA(&msg, hWnd, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE))
    {
        ::DispatchMessageA(&msg);
        bDispatched = true;
    }
    if (!bDispatched)
        return false;
    // Painting follows only if something was dispatched, and the answer tells whether anything was
    // painted. The paint messages are those of all the thread's windows, not just the host's.
    return PumpPaintMessages(true, true, true);
}

void CExtAnimationSite::OnAnimationTimerReleased(UINT_PTR) {}

bool CExtAnimationSite::RegisterClient(CExtAnimationClient* pClient)
{
    return InsertClient(GetClientCount(true, true), pClient);
}

bool CExtAnimationSite::UnregisterClient(CExtAnimationClient* pClient, bool bDelete)
{
    const INT_PTR nIndex = FindClient(pClient);
    if (nIndex < 0)
        return false;
    return RemoveClients(nIndex, 1, bDelete) == 1;
}

// ---- singleton -------------------------------------------------------------

CExtAnimationSingleton::CExtAnimationSingleton(bool bEnabled, int nStep, int nStepCount, int nStepTime,
                                               const RECT* pRect)
    : CExtAnimationSite(bEnabled), CExtAnimationClient(nullptr, bEnabled, false, nStep, nStepCount, nStepTime, pRect)
{
    // The client base is built without a site and joins here, when both bases are complete.
    SetAnimationSite(static_cast<CExtAnimationSite*>(this));
}

CExtAnimationSingleton::~CExtAnimationSingleton()
{
    // The client base is destroyed before the site base, so it leaves the list while both are
    // whole. Its own destructor then tries again and finds nothing to remove.
    if (CExtAnimationSite* pSite = GetAnimationSite())
        pSite->UnregisterClient(static_cast<CExtAnimationClient*>(this), false);
}
