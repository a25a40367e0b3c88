/*
 * Runs a popup window's opening animation, painting, timers and mouse activation, and leaves the
 * picture itself to PaintPopup. StartAnimation settles the type and sets a timer; its ticks pass
 * through WindowProc to OnAnimationTimerStep, which raises the percentage and forces a paint.
 * OnPopupPaint then calls PaintAnimationFrame, which captures the background and the finished
 * popup on the first frame and lets ComposeFrame combine them; once the animation is over it calls
 * PaintPopup directly. Type, percentage and images belong to the window object, while the time of
 * the last step is shared by all popups.
 */
#include "toolkit/menu/popup_base_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The system's window timers.
class CSystemPopupTimer : public CExtPopupTimer
{
public:
    // With no callback given, the tick arrives as WM_TIMER in the window's procedure, and
    // WindowProc turns it into an animation step.
    void SetTimer(HWND hWnd, UINT_PTR nIdEvent, UINT nElapse) override { ::SetTimer(hWnd, nIdEvent, nElapse, nullptr); }
    void KillTimer(HWND hWnd, UINT_PTR nIdEvent) override { ::KillTimer(hWnd, nIdEvent); }
};

CSystemPopupTimer g_systemTimer;
CExtPopupTimer* g_pPopupTimer = nullptr;

CExtPopupTimer& PopupTimer()
{
    return g_pPopupTimer != nullptr ? *g_pPopupTimer : g_systemTimer;
}

int64_t AnimationNow()
{
    return CClock::Get().SteadyMilliseconds();
}

// The resource ids follow the order of the animation types, and so do the fallback texts below. A
// new type up to __AT_MAX_VALID_VALUE needs an entry at the same position in the array, because
// the type is used as the index.
const UINT kAnimationNameFirstId = 30358;
const char* const kAnimationNames[] = {
    "(none)", "Random select", "Roll",    "Slide", "Fade", "Roll and stretch", "Slide and stretch",
    "Noise",  "Boxes",         "Circles", "Holes",
};

// A 32-bit bottom-up DIB section of cx x cy.
HBITMAP CreateDib32(HDC hDC, int cx, int cy, RGBQUAD** ppBits)
{
    *ppBits = nullptr;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    // A positive height stores the rows from the bottom up, which the index calculation in
    // ComposeFrame relies on. At 32 bits a row has no padding, so the pixels form one array of cx
    // * cy elements.
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap != nullptr && pBits == nullptr)
    {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    *ppBits = static_cast<RGBQUAD*>(pBits);
    // The caller owns the bitmap. The pixel pointer refers to memory of the bitmap and is dead
    // once the bitmap is deleted.
    return hBitmap;
}

} // namespace

IMPLEMENT_DYNAMIC(CExtPopupBaseWnd, CWnd)

int64_t CExtPopupBaseWnd::g_nLastAnimTime = 0;
// A value above 0 replaces the depth read from the screen. Setting 8, for example, makes
// PrepareAnimation drop all types except content display and menu expansion.
int CExtPopupBaseWnd::g_nScreenBitsPerPixelOverride = 0;

CExtPopupBaseWnd::CExtPopupBaseWnd()
    : m_rcExcludeArea(0, 0, 0, 0), m_ptWndOrigin(0, 0), m_ptTrack(0, 0), m_rcSecondary(0, 0, 0, 0), m_nPopupFlags(0),
      m_pCbPaintCombinedCookie(nullptr), m_pCbPaintCombinedContent(nullptr), m_bCookieIsObject(false),
      m_nAnimationType(CExtPopupMenuWnd::g_nDefAnimationType), m_nPendingSoundEvent(0), m_pClrBackground(nullptr),
      m_pClrFinished(nullptr), m_pClrFrame(nullptr), m_nAnimPercent(0), m_nAnimPercentOld(0), m_nAnimationState(0),
      m_sizeFullItems(1, 1), m_nCombineAlign(COMBINED_NONE), m_hFont(nullptr), m_nPrintState(0)
{
    JoinPaintManagerList(true);
    // A call made while this constructor runs reaches the empty AdjustAnimationType of this class,
    // not a derived one. StartAnimation therefore prepares again, when the object is complete.
    PrepareAnimation();
}

CExtPopupBaseWnd::~CExtPopupBaseWnd()
{
    LeavePaintManagerList();
    DeleteAnimationImages();
    m_bmpScreenCapture.DeleteObject();
    if (m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindow(m_ctrlShadow.GetSafeHwnd()))
        m_ctrlShadow.DestroyWindow();
    m_wndShadow1.Reset();
    m_wndShadow2.Reset();
}

// ---- timers and names -------------------------------------------------------

void CExtPopupBaseWnd::SetPopupTimer(CExtPopupTimer* pTimer)
{
    // The timer object is not owned and has to live as long as it is set; null returns to the
    // system's timers. An animation is stopped through whichever object is set at that moment, so
    // a swap during a run would leave the first timer ticking.
    g_pPopupTimer = pTimer;
}

CExtPopupTimer* CExtPopupBaseWnd::GetPopupTimer()
{
    return &PopupTimer();
}

// Loads the name from the resources and falls back to the built-in English text when the load
// fails or gives an empty string. Type 4 asks for string 30362 and falls back to "Fade". The range
// check comes first because it also guards the array index; a type outside it gives an empty
// string.
CString CExtPopupBaseWnd::GetAnimationTypeName(int nAnimationType)
{
    if (nAnimationType < __AT_NONE || nAnimationType > __AT_MAX_VALID_VALUE)
        return CString();
    CString strText;
    if (g_ResourceManager->LoadString(strText, kAnimationNameFirstId + static_cast<UINT>(nAnimationType)) &&
        !strText.IsEmpty())
        return strText;
    return CString(kAnimationNames[nAnimationType]);
}

int CExtPopupBaseWnd::GetScreenBitsPerPixel()
{
    if (g_nScreenBitsPerPixelOverride > 0)
        return g_nScreenBitsPerPixelOverride;
    HWND hDesktop = ::GetDesktopWindow();
    HDC hDC = ::GetDC(hDesktop);
    // Without a DC the depth is taken as 32, which keeps the animations available.
    if (hDC == nullptr)
        return 32;
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL);
    ::ReleaseDC(hDesktop, hDC);
    return nBits;
}

// ---- simple answers ---------------------------------------------------------

bool CExtPopupBaseWnd::IsCloseFadeEnabled()
{
    return false;
}

bool CExtPopupBaseWnd::IsRightToLeft()
{
    return g_ResourceManager->IsLayoutRTL();
}

// The cookie may be any pointer the paint callback understands. It is handed out here only when
// SetCombinedPainting was told that it is an object.
LPVOID CExtPopupBaseWnd::GetCookieObject()
{
    return m_bCookieIsObject ? m_pCbPaintCombinedCookie : nullptr;
}

bool CExtPopupBaseWnd::UsesCommandNodePainting()
{
    return false;
}

bool CExtPopupBaseWnd::IsCustomizeMode()
{
    return false;
}

bool CExtPopupBaseWnd::IsHelpMode()
{
    return false;
}

void CExtPopupBaseWnd::AdjustAnimationType(int&) {}

// The layered shadow where the screen blends it; the painted one where
// layered windows are missing or shown unblended (solid black).
bool CExtPopupBaseWnd::UsesPaintedShadow()
{
    return CExtPopupMenuWnd::g_bMenuWithShadows && !m_ctrlShadow.IsBlendedOnScreen();
}

bool CExtPopupBaseWnd::UsesLayeredShadow()
{
    return CExtPopupMenuWnd::g_bMenuWithShadows && m_ctrlShadow.IsBlendedOnScreen();
}

// Width in pixels of the shadow strips painted inside the window's own client area. The layered
// shadow has its own window and takes no such room, so it counts as 0, as does a missing paint
// manager or a negative size.
int CExtPopupBaseWnd::GetShadowSize()
{
    if (!UsesPaintedShadow())
        return 0;
    CExtPaintManager* pPM = GetPaintManager();
    return pPM != nullptr ? std::max(0, pPM->GetPopupShadowSize()) : 0;
}

void CExtPopupBaseWnd::PaintPopup(CDC&, bool) {}

// Posts a WM_TIMER message without starting a timer, so the repaint happens when the message loop
// gets to it and not inside the caller. lParam has to stay 0: a dispatched WM_TIMER treats another
// value as the address of a callback.
void CExtPopupBaseWnd::PostDelayedRepaint()
{
    if (m_hWnd != nullptr)
        ::PostMessage(m_hWnd, WM_TIMER, ID_TIMER_DELAYED_REPAINT, 0);
}

void CExtPopupBaseWnd::GetItemAreaRect(RECT& rcItemArea)
{
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcItemArea);
    else
        ::SetRectEmpty(&rcItemArea);
}

// Bit 1 of m_nPopupFlags says that an area is set, bit 2 that it is joined to the popup; nSide
// counts only in the second case. The rectangle is in screen coordinates, as ComposeFrame converts
// it to client ones. It must not be m_rcExcludeArea itself, which is emptied before the argument
// is read.
void CExtPopupBaseWnd::SetExcludeArea(const RECT* pRectExclude, bool bCombined, int nSide)
{
    m_nPopupFlags &= ~3;
    m_rcExcludeArea.SetRectEmpty();
    m_nCombineAlign = COMBINED_NONE;
    if (pRectExclude == nullptr)
        return;
    m_rcExcludeArea = *pRectExclude;
    m_nPopupFlags |= 1;
    if (bCombined)
    {
        m_nPopupFlags |= 2;
        m_nCombineAlign = nSide;
    }
}

void CExtPopupBaseWnd::SetCombinedPainting(LPVOID pCookie, pCbPaintCombinedContent pCallback, bool bCookieIsObject)
{
    m_pCbPaintCombinedCookie = pCookie;
    m_pCbPaintCombinedContent = pCallback;
    m_bCookieIsObject = bCookieIsObject;
}

// ---- animation --------------------------------------------------------------

void CExtPopupBaseWnd::DeleteAnimationImages()
{
    m_bmpBackground.DeleteObject();
    m_bmpFinished.DeleteObject();
    m_bmpFrame.DeleteObject();
    // The pointers lead into the bitmaps just deleted. Null makes ComposeFrame skip its pixel
    // loops, and the empty m_bmpFinished makes the next frame build new images.
    m_pClrBackground = nullptr;
    m_pClrFinished = nullptr;
    m_pClrFrame = nullptr;
}

// Resets the percentages, settles the type to run and drops the old images. Content display and
// menu expansion lie outside the normal range of types and are let through by name; other values
// outside it become "none". Bit 1 of m_nAnimationState is set when no frames are to run and
// cleared otherwise.
void CExtPopupBaseWnd::PrepareAnimation()
{
    m_nAnimPercent = 0;
    m_nAnimPercentOld = 0;
    AdjustAnimationType(m_nAnimationType);
    if ((m_nAnimationType < __AT_NONE || m_nAnimationType > __AT_MAX_VALID_VALUE) &&
        m_nAnimationType != __AT_CONTENT_DISPLAY && m_nAnimationType != __AT_MENU_EXPAND)
        m_nAnimationType = __AT_NONE;
    if (m_nAnimationType == __AT_RANDOM)
    {
        // The draw can also give "none" or "random" itself, and both are turned into a fade. Fade
        // thus stands for three of the possible results and comes up about three times as often as
        // another type.
        m_nAnimationType = std::rand() % (__AT_MAX_VALID_VALUE + 1);
        if (m_nAnimationType == __AT_NONE || m_nAnimationType == __AT_RANDOM)
            m_nAnimationType = __AT_FADE;
    }
    // At 256 colours or fewer the types are replaced by "none", except the two that the popup's
    // own content changes use.
    if (GetScreenBitsPerPixel() <= 8 && m_nAnimationType != __AT_CONTENT_DISPLAY &&
        m_nAnimationType != __AT_MENU_EXPAND)
    {
        m_nAnimationType = __AT_NONE;
        m_nAnimationState |= 1;
    }
    else if (m_nAnimationType == __AT_NONE)
        m_nAnimationState |= 1;
    else
        m_nAnimationState &= ~1;
    DeleteAnimationImages();
}

// Prepares the run and starts the timer. The window has to exist by now: without a handle no timer
// is set and no step follows. The time is recorded after the timer is set, as the base for the
// first step.
void CExtPopupBaseWnd::StartAnimation()
{
    PrepareAnimation();
    if (m_nAnimationType != __AT_NONE && m_hWnd != nullptr)
    {
        PopupTimer().SetTimer(m_hWnd, ID_TIMER_ANIMATION, ANIMATION_STEP_MS);
        g_nLastAnimTime = AnimationNow();
    }
}

void CExtPopupBaseWnd::OnAnimationFinished()
{
    DeleteAnimationImages();
}

void CExtPopupBaseWnd::OnAnimationTimerStep()
{
    // A tick still waiting in the queue after the last step must not play the sound or free the
    // images a second time.
    if (IsAnimationFinished())
        return;
    const int64_t nNow = AnimationNow();
    const long nSteps =
        std::lround(static_cast<double>(nNow - g_nLastAnimTime) / static_cast<double>(ANIMATION_STEP_MS));
    if ((m_nAnimationType >= __AT_ROLL && m_nAnimationType <= __AT_MAX_VALID_VALUE) ||
        m_nAnimationType == __AT_MENU_EXPAND)
    {
        m_nAnimPercentOld = m_nAnimPercent;
        // The percentage goes 20, 40, 60, 80, 100, and the sixth step passes 100 and ends the run,
        // whether or not the line below has cut it to 101. Frames are therefore composed with
        // values from 0 to 100 only.
        m_nAnimPercent += 20;
        if (m_nAnimPercent > (nSteps + 5) * 20)
            m_nAnimPercent = 101;
        if (m_nAnimPercent > 100)
            m_nAnimationState |= 1;
    }
    else
        m_nAnimationState |= 1; // -1, and anything that has no frames
    const bool bFinished = IsAnimationFinished();
    if (bFinished)
    {
        // The sound set for this popup is held back until the animation ends. It is cleared in
        // customize mode too, where it is not played, so that it cannot sound after a later run.
        if (!IsCustomizeMode() && m_nPendingSoundEvent != 0)
            g_SoundPlayer->PlaySound(static_cast<UINT>(m_nPendingSoundEvent));
        m_nPendingSoundEvent = 0;
        if (m_hWnd != nullptr)
            PopupTimer().KillTimer(m_hWnd, ID_TIMER_ANIMATION);
        // A type drawn at random or set for this run does not carry over: the next StartAnimation
        // begins from the default unless another type is set first.
        m_nAnimationType = CExtPopupMenuWnd::g_nDefAnimationType;
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // The last step composes no frame. An earlier step paints at once through UpdateWindow, so
        // each frame is shown before the next tick is handled.
        if (bFinished)
            OnAnimationFinished();
        else
        {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            ::UpdateWindow(m_hWnd);
        }
        g_nLastAnimTime = AnimationNow();
    }
}

// Makes all three images or none. The handles go to the member bitmaps only after all have been
// created, so a failure leaves no half-filled set behind, and the pixel pointers are cleared along
// with the handles.
bool CExtPopupBaseWnd::CreateAnimationImages(HDC hDC, int cx, int cy)
{
    DeleteAnimationImages();
    HBITMAP hBackground = CreateDib32(hDC, cx, cy, &m_pClrBackground);
    HBITMAP hFinished = CreateDib32(hDC, cx, cy, &m_pClrFinished);
    HBITMAP hFrame = CreateDib32(hDC, cx, cy, &m_pClrFrame);
    if (hBackground == nullptr || hFinished == nullptr || hFrame == nullptr)
    {
        for (HBITMAP h : {hBackground, hFinished, hFrame})
            if (h != nullptr)
                ::DeleteObject(h);
        m_pClrBackground = m_pClrFinished = m_pClrFrame = nullptr;
        return false;
    }
    m_bmpBackground.Attach(hBackground);
    m_bmpFinished.Attach(hFinished);
    m_bmpFrame.Attach(hFrame);
    return true;
}

// Paints one frame. The first call of a run captures the images and later calls reuse
// m_bmpFinished, so the popup's content is painted once per animation and a change to it does not
// show until the images are dropped.
void CExtPopupBaseWnd::PaintAnimationFrame(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width();
    const int cy = rcClient.Height();
    if (cx <= 0 || cy <= 0)
        return;
    CExtPaintManager* pPM = GetPaintManager();
    HPALETTE hOldPalette = nullptr;
    // Only devices with a palette need this. Each way out below selects the old palette back,
    // since the DC belongs to the caller.
    if ((::GetDeviceCaps(dc.m_hDC, RASTERCAPS) & RC_PALETTE) != 0 && pPM != nullptr &&
        pPM->m_paletteHalftone.GetSafeHandle() != nullptr)
    {
        hOldPalette = ::SelectPalette(dc.m_hDC, static_cast<HPALETTE>(pPM->m_paletteHalftone.GetSafeHandle()), FALSE);
        ::RealizePalette(dc.m_hDC);
    }
    HDC hMem = ::CreateCompatibleDC(dc.m_hDC);
    if (hMem == nullptr)
    {
        if (hOldPalette != nullptr)
            ::SelectPalette(dc.m_hDC, hOldPalette, FALSE);
        return;
    }
    HGDIOBJ hOldBitmap = nullptr;
    if (m_bmpFinished.GetSafeHandle() == nullptr)
    {
        // The first frame: the background and the finished popup.
        const bool bPlain = m_nAnimationType == __AT_NONE || m_nAnimationType == __AT_RANDOM ||
                            (m_nAnimationType == __AT_FADE && GetScreenBitsPerPixel() <= 8);
        bool bReady = false;
        if (bPlain)
        {
            // These cases need no access to pixels, so a bitmap of the device's own format is
            // enough. The pixel pointers stay null.
            HBITMAP hBitmap = ::CreateCompatibleBitmap(dc.m_hDC, cx, cy);
            if (hBitmap != nullptr && m_bmpFinished.Attach(hBitmap))
            {
                hOldBitmap = ::SelectObject(hMem, hBitmap);
                CDC dcMem;
                dcMem.Attach(hMem);
                PaintPopup(dcMem, false);
                dcMem.Detach();
                bReady = true;
            }
        }
        else if (CreateAnimationImages(dc.m_hDC, cx, cy))
        {
            hOldBitmap = ::SelectObject(hMem, m_bmpBackground.GetSafeHandle());
            bool bFromCapture = false;
            // Under desktop composition a window draws to a surface of its own, and its DC does
            // not hold what lies beneath it. The screen capture is used instead where there is
            // one; otherwise the pixels are read from the DC.
            if (g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_DWM.IsCompositionEnabled() &&
                m_bmpScreenCapture.GetSafeHandle() != nullptr)
            {
                HDC hCapture = ::CreateCompatibleDC(dc.m_hDC);
                if (hCapture != nullptr)
                {
                    HGDIOBJ hOld = ::SelectObject(hCapture, m_bmpScreenCapture.GetSafeHandle());
                    ::BitBlt(hMem, 0, 0, cx, cy, hCapture, 0, 0, SRCCOPY);
                    ::SelectObject(hCapture, hOld);
                    ::DeleteDC(hCapture);
                    bFromCapture = true;
                }
            }
            if (!bFromCapture)
                ::BitBlt(hMem, 0, 0, cx, cy, dc.m_hDC, rcClient.left, rcClient.top, SRCCOPY);
            ::SelectObject(hMem, m_bmpFinished.GetSafeHandle());
            ::GdiFlush();
            // PaintPopup draws over a copy of the background, so whatever it leaves unpainted
            // shows the screen behind the popup. The flush before this line matters: GDI may queue
            // its drawing, and the pixels read directly could otherwise be old.
            std::copy(m_pClrBackground, m_pClrBackground + static_cast<size_t>(cx) * cy, m_pClrFinished);
            CDC dcMem;
            dcMem.Attach(hMem);
            PaintPopup(dcMem, false);
            dcMem.Detach();
            ::SetViewportOrgEx(hMem, 0, 0, nullptr);
            ::GdiFlush();
            bReady = true;
        }
        if (!bReady)
        {
            DeleteAnimationImages();
            if (hOldBitmap != nullptr)
                ::SelectObject(hMem, hOldBitmap);
            ::DeleteDC(hMem);
            if (hOldPalette != nullptr)
                ::SelectPalette(dc.m_hDC, hOldPalette, FALSE);
            return;
        }
    }
    else
        hOldBitmap = ::SelectObject(hMem, m_bmpFinished.GetSafeHandle());

    ComposeFrame(dc, hMem, rcClient);

    if (hOldBitmap != nullptr)
        ::SelectObject(hMem, hOldBitmap);
    ::DeleteDC(hMem);
    if (hOldPalette != nullptr)
        ::SelectPalette(dc.m_hDC, hOldPalette, FALSE);
}

// Draws the frame for the current type and percentage. On entry hMem must have the finished image
// selected; a step that selects another image puts it back, because later steps copy from hMem
// again. Clipping set along the way ends with RestoreDC.
void CExtPopupBaseWnd::ComposeFrame(CDC& dc, HDC hMem, const CRect& rcClient)
{
    const int cx = rcClient.Width();
    const int cy = rcClient.Height();
    const int p = m_nAnimPercent;
    const int q = m_nAnimPercentOld;
    CRect rcItems;
    GetItemAreaRect(rcItems);
    const int W = rcItems.Width();
    const int H = rcItems.Height();
    const bool bPixels = m_pClrBackground != nullptr && m_pClrFinished != nullptr && m_pClrFrame != nullptr;
    const size_t nPixels = static_cast<size_t>(cx) * cy;
    bool bFrameImage = false; // the frame image goes to the DC with the shadow strips clipped out

    // The combined area in client coordinates.
    CRect rcCombined(0, 0, 0, 0);
    if (IsCombinedAreaPresent())
    {
        rcCombined = m_rcExcludeArea;
        ScreenToClient(&rcCombined);
    }

    auto putFrameImage = [&]() {
        HGDIOBJ hOld = ::SelectObject(hMem, m_bmpFrame.GetSafeHandle());
        ::BitBlt(dc.m_hDC, rcClient.left, rcClient.top, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
    };
    // The pixel index of (x, y), y from the top, in the bottom-up images.
    auto at = [cx, cy](int x, int y) { return static_cast<size_t>(cy - 1 - y) * cx + x; };

    const int nSavedDC = ::SaveDC(dc.m_hDC);
    // The combined area takes part in no animation (the whole-picture types
    // already contain it): painted at once from the finished image and, for
    // the types that build their frames in pieces, kept out of the frame
    // together with the shadow around it.
    const int nType = m_nAnimationType;
    const bool bWholePicture =
        nType == __AT_FADE || nType == __AT_CONTENT_DISPLAY || nType == __AT_NONE || nType == __AT_RANDOM;
    if (!rcCombined.IsRectEmpty() && !bWholePicture)
    {
        ::BitBlt(dc.m_hDC, rcCombined.left, rcCombined.top, rcCombined.Width(), rcCombined.Height(), hMem,
                 rcCombined.left, rcCombined.top, SRCCOPY);
        if (nType != __AT_MENU_EXPAND)
        {
            // Widens the area by the shadow on all sides except the one that touches the popup,
            // where the frame has to reach right up to it. With COMBINED_BELOW, a shadow of 4 and
            // an area of (0, 0, 60, 20), the excluded rectangle is (-4, -4, 64, 20).
            CRect rcKeep = rcCombined;
            const int s = m_nCombineAlign == COMBINED_NONE ? 0 : GetShadowSize();
            rcKeep.InflateRect(s, s);
            switch (m_nCombineAlign)
            {
            case COMBINED_BELOW:
                rcKeep.bottom = rcCombined.bottom;
                break;
            case COMBINED_ABOVE:
                rcKeep.top = rcCombined.top;
                break;
            case COMBINED_LEFT:
                rcKeep.left = rcCombined.left;
                break;
            case COMBINED_RIGHT:
                rcKeep.right = rcCombined.right;
                break;
            default:
                break;
            }
            ::ExcludeClipRect(dc.m_hDC, rcKeep.left, rcKeep.top, rcKeep.right, rcKeep.bottom);
        }
    }
    switch (m_nAnimationType)
    {
    case __AT_FADE:
        if (bPixels)
        {
            for (size_t i = 0; i < nPixels; ++i)
            {
                const RGBQUAD& f = m_pClrFinished[i];
                const RGBQUAD& b = m_pClrBackground[i];
                RGBQUAD& d = m_pClrFrame[i];
                // A weighted mean of the two images. At 40 percent a finished value of 200 over a
                // background of 100 gives (200 * 40 + 100 * 60) / 100 = 140.
                d.rgbBlue = static_cast<BYTE>((f.rgbBlue * p + b.rgbBlue * (100 - p)) / 100);
                d.rgbGreen = static_cast<BYTE>((f.rgbGreen * p + b.rgbGreen * (100 - p)) / 100);
                d.rgbRed = static_cast<BYTE>((f.rgbRed * p + b.rgbRed * (100 - p)) / 100);
                d.rgbReserved = 0;
            }
            ::GdiFlush();
            putFrameImage();
        }
        break;
    case __AT_NOISE:
        if (bPixels && p != q)
        {
            // d is the gain since the last step, normally 20, which makes t 11. The remainder is
            // above 11 for 12 to 19, so about 8 pixels in 20 are copied per frame, and pixels
            // copied earlier stay. The test p != q also prevents a remainder by 0 before the first
            // step.
            const int d = p - q;
            const int t = d / 2 + 1;
            for (size_t i = 0; i < nPixels; ++i)
                if (std::rand() % d > t)
                    m_pClrFrame[i] = m_pClrFinished[i];
            bFrameImage = true;
        }
        break;
    case __AT_BOXES:
        if (bPixels && p != q)
        {
            for (int y = 0; y < cy; ++y)
            {
                const int r = 100 - (y % 32) * 100 / 32;
                for (int x = 0; x < cx; ++x)
                {
                    const size_t i = at(x, y);
                    if (r < p)
                        m_pClrFrame[i] = m_pClrBackground[i];
                    else
                        m_pClrFrame[i] = (x % 32) * 100 / 32 < p ? m_pClrFinished[i] : m_pClrBackground[i];
                }
            }
            bFrameImage = true;
        }
        break;
    case __AT_CIRCLES:
    case __AT_HOLES:
        if (bPixels && p != q)
        {
            // The picture is divided into tiles of 32 by 32 pixels with a circle around each
            // centre. At 80 percent the circles have a radius of 12.8: a pixel 12 from the centre
            // shows the finished image and one 13 away the background. For holes the radius at
            // that point is 3.2 and the background is inside.
            const double dRadius = (m_nAnimationType == __AT_CIRCLES ? p : 100 - p) * 16.0 / 100.0;
            if (dRadius > 0.0)
            {
                for (int y = 0; y < cy; ++y)
                    for (int x = 0; x < cx; ++x)
                    {
                        const int dx = std::abs((x % 32) - 16);
                        const int dy = std::abs((y % 32) - 16);
                        const double dDistance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                        const size_t i = at(x, y);
                        if (m_nAnimationType == __AT_CIRCLES)
                            m_pClrFrame[i] = dRadius > dDistance ? m_pClrFinished[i] : m_pClrBackground[i];
                        else
                            m_pClrFrame[i] = dDistance < dRadius ? m_pClrBackground[i] : m_pClrFinished[i];
                    }
            }
            bFrameImage = true;
        }
        break;
    case __AT_ROLL:
    case __AT_SLIDE:
    case __AT_ROLL_AND_STRETCH:
    case __AT_SLIDE_AND_STRETCH:
        if (W > 0 && H > 0)
        {
            // The area the image moves in shows the background first, so
            // that no frame shows what the window held before.
            ::IntersectClipRect(dc.m_hDC, rcItems.left, rcItems.top, rcItems.right, rcItems.bottom);
            if (m_bmpBackground.GetSafeHandle() != nullptr)
            {
                HGDIOBJ hOld = ::SelectObject(hMem, m_bmpBackground.GetSafeHandle());
                ::BitBlt(dc.m_hDC, rcItems.left, rcItems.top, W, H, hMem, rcItems.left, rcItems.top, SRCCOPY);
                ::SelectObject(hMem, hOld);
            }
            if (m_nAnimationType == __AT_ROLL || m_nAnimationType == __AT_SLIDE)
            {
                // Distance the image still has to travel. With W 200, H 100 and p 40, roll starts
                // 120 to the left and 60 above its place, while slide is only 60 above. A popup to
                // the left of its button comes from the right instead, and one above it comes from
                // below.
                const int dx = m_nAnimationType == __AT_ROLL ? (100 - p) * W / 100 : 0;
                const int dy = (100 - p) * H / 100;
                int x = rcItems.left - dx;
                int y = rcItems.top - dy;
                if (m_nCombineAlign == COMBINED_LEFT)
                    x = rcItems.left + dx;
                else if (m_nCombineAlign == COMBINED_ABOVE)
                    y = rcItems.top + dy;
                ::BitBlt(dc.m_hDC, x, y, W, H, hMem, rcItems.left, rcItems.top, SRCCOPY);
            }
            else
            {
                // Size of the stretched image: with W 200, H 100 and p 40 it is 80 by 40 for roll
                // and stretch, and 200 by 40 for slide and stretch. For roll and stretch with
                // COMBINED_LEFT, x moves by 120, which keeps the right edge in place.
                const int Wd = m_nAnimationType == __AT_ROLL_AND_STRETCH ? p * W / 100 : W;
                const int Hd = p * H / 100;
                int x = rcItems.left;
                int y = rcItems.top;
                if (m_nAnimationType == __AT_ROLL_AND_STRETCH && m_nCombineAlign == COMBINED_LEFT)
                    x = rcItems.left + W - Wd;
                else if (m_nAnimationType == __AT_ROLL_AND_STRETCH && m_nCombineAlign == COMBINED_ABOVE)
                {
                    // Anchored at the area's bottom-left corner.
                    y = rcItems.top + H - Hd;
                }
                // Halftone stretching averages pixels and looks smoother. Windows asks for the
                // brush origin to be set after this mode is chosen, hence the call that follows.
                const int nOldMode = ::SetStretchBltMode(dc.m_hDC, g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
                ::SetBrushOrgEx(dc.m_hDC, 0, 0, nullptr);
                if (Wd > 0 && Hd > 0)
                    ::StretchBlt(dc.m_hDC, x, y, Wd, Hd, hMem, rcItems.left, rcItems.top, W, H, SRCCOPY);
                ::SetStretchBltMode(dc.m_hDC, nOldMode);
            }
        }
        break;
    case __AT_CONTENT_DISPLAY:
        ::BitBlt(dc.m_hDC, rcClient.left, rcClient.top, cx, cy, hMem, 0, 0, SRCCOPY);
        break;
    case __AT_MENU_EXPAND:
        if (W > 0 && H > 0)
        {
            std::vector<ExpandEffectItem_t> arrItems;
            GetExpandEffectItems(arrItems);
            if (arrItems.empty())
            {
                // No bands: the whole area is stretched open.
                const int Hv = p * H / 100;
                const int nOldMode = ::SetStretchBltMode(dc.m_hDC, COLORONCOLOR);
                if (Hv > 0)
                    ::StretchBlt(dc.m_hDC, rcItems.left, rcItems.top, W, Hv, hMem, rcItems.left, rcItems.top, W, H,
                                 SRCCOPY);
                ::SetStretchBltMode(dc.m_hDC, nOldMode);
                break;
            }
            // The revealed elements open, each showing its top part, and
            // push the ones below them down.
            std::vector<ExpandEffectRects_t> arrRects;
            // The finished image in hMem is the source of all bands, so the bands have to be given
            // in client coordinates, like the item area.
            CalcExpandEffectRects(arrItems, rcItems, p, m_nCombineAlign == COMBINED_ABOVE, arrRects);
            for (const ExpandEffectRects_t& band : arrRects)
            {
                // The copy uses the destination's height without scaling, which is why an opening
                // band shows only its top part. A band of no height is skipped.
                const int nHeight = band.m_rcDst.bottom - band.m_rcDst.top;
                if (nHeight > 0 && band.m_rcDst.right > band.m_rcDst.left)
                    ::BitBlt(dc.m_hDC, band.m_rcDst.left, band.m_rcDst.top, band.m_rcDst.right - band.m_rcDst.left,
                             nHeight, hMem, band.m_rcSrc.left, band.m_rcSrc.top, SRCCOPY);
            }
        }
        break;
    default:
        break;
    }

    if (bFrameImage)
    {
        ::GdiFlush();
        // The rightmost and bottom strips are left out, so the tile patterns do not run over the
        // painted shadow. With a shadow of 4 and a client area of 100 by 80, columns 96 to 99 and
        // rows 76 to 79 are not touched.
        const int s = GetShadowSize();
        if (s > 0)
        {
            ::ExcludeClipRect(dc.m_hDC, rcClient.right - s, rcClient.top, rcClient.right, rcClient.bottom);
            ::ExcludeClipRect(dc.m_hDC, rcClient.left, rcClient.bottom - s, rcClient.right, rcClient.bottom);
        }
        putFrameImage();
    }
    ::RestoreDC(dc.m_hDC, nSavedDC);
}

// Gives no bands, which makes ComposeFrame stretch the whole item area open.
void CExtPopupBaseWnd::GetExpandEffectItems(std::vector<ExpandEffectItem_t>& arr)
{
    arr.clear();
}

// Stacks the bands, each revealed one at p percent of its height and the others at full height.
// Take an area from 0 to 60 with three bands of 20, the middle one revealed, and p 50: the
// destinations are 0-20, 20-30 and 30-50. Anchored at the bottom, they all move down by the
// remaining 10, to 10-30, 30-40 and 40-60.
void CExtPopupBaseWnd::CalcExpandEffectRects(const std::vector<ExpandEffectItem_t>& arrItems, const RECT& rcItemArea,
                                             int p, bool bAnchorBottom, std::vector<ExpandEffectRects_t>& arrRects)
{
    arrRects.clear();
    arrRects.reserve(arrItems.size());
    int y = rcItemArea.top;
    for (size_t i = 0; i < arrItems.size(); ++i)
    {
        // The band spans the area's width; the first one starts at its top
        // and the last one ends at its bottom.
        RECT rcSrc = {rcItemArea.left, arrItems[i].m_rcItem.top, rcItemArea.right, arrItems[i].m_rcItem.bottom};
        if (i == 0)
            rcSrc.top = rcItemArea.top;
        if (i + 1 == arrItems.size())
            rcSrc.bottom = rcItemArea.bottom;
        // An item whose bottom lies above its top counts as empty, so it cannot pull the following
        // bands upwards.
        const int nSrcHeight = std::max(0, static_cast<int>(rcSrc.bottom - rcSrc.top));
        const int nDstHeight = arrItems[i].m_bRevealed ? nSrcHeight * p / 100 : nSrcHeight;
        ExpandEffectRects_t band;
        band.m_rcSrc = rcSrc;
        band.m_rcDst = {rcItemArea.left, y, rcItemArea.right, y + nDstHeight};
        arrRects.push_back(band);
        y += nDstHeight;
    }
    // A menu above its button grows upwards: the bands end at the bottom.
    const int nGap = rcItemArea.bottom - y;
    if (bAnchorBottom && nGap > 0)
        for (ExpandEffectRects_t& band : arrRects)
            ::OffsetRect(&band.m_rcDst, 0, nGap);
}

// ---- window -----------------------------------------------------------------

BOOL CExtPopupBaseWnd::DestroyWindow()
{
    // The shadow is a window of its own and goes first, even when the popup has no window. A call
    // without a window still returns TRUE, so destroying twice does no harm.
    if (m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindow(m_ctrlShadow.GetSafeHwnd()))
        m_ctrlShadow.DestroyWindow();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        PopupTimer().KillTimer(m_hWnd, ID_TIMER_ANIMATION);
        return CWnd::DestroyWindow();
    }
    return TRUE;
}

void CExtPopupBaseWnd::OnPopupPaint()
{
    PAINTSTRUCT ps = {};
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    // BeginPaint and EndPaint run even for a hidden window: they validate the update region,
    // without which WM_PAINT would keep coming.
    if (hDC != nullptr && ::IsWindowVisible(m_hWnd))
    {
        // A class of its own DC (the tips') keeps the DC's clipping from
        // one paint to the next: the children's places excluded here are
        // given back, or a place a child has left is never painted again.
        const int nSaved = ::SaveDC(hDC);
        CDC dc;
        dc.Attach(hDC);
        ExcludeChildAreas(hDC, m_hWnd);
        if (IsAnimationFinished())
            PaintPopup(dc, true);
        else
            PaintAnimationFrame(dc);
        // The handle belongs to BeginPaint, so dc has to let go of it before its destructor runs.
        dc.Detach();
        if (nSaved != 0)
            ::RestoreDC(hDC, nSaved);
    }
    ::EndPaint(m_hWnd, &ps);
}

// Decides whether a click may activate the popup. In customize mode it is passed on without
// activation; otherwise only a click on a child window activates, and the rest is eaten, so the
// popup receives no button message for it.
LRESULT CExtPopupBaseWnd::OnPopupMouseActivate()
{
    if (IsCustomizeMode())
    {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return MA_NOACTIVATE;
    }
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild == nullptr)
        return MA_NOACTIVATEANDEAT;
    POINT pt = {};
    ::GetCursorPos(&pt);
    HWND hUnder = ::WindowFromPoint(pt);
    if (hUnder != nullptr && hUnder != m_hWnd && ::IsChild(m_hWnd, hUnder))
        return MA_ACTIVATE;
    return MA_NOACTIVATEANDEAT;
}

LRESULT CExtPopupBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 0;
        // Bit 1 is set only while PaintPopup runs for a print request, so that painting code can
        // tell it from drawing on the screen. The finished popup is drawn even during an
        // animation.
        m_nPrintState |= 1;
        CDC dc;
        dc.Attach(hDC);
        PaintPopup(dc, true);
        dc.Detach();
        m_nPrintState &= ~1;
        return 0;
    }
    case WM_PAINT:
        OnPopupPaint();
        return 0;
    case WM_MOUSEACTIVATE:
        return OnPopupMouseActivate();
    case WM_SETCURSOR:
        if (IsHelpMode())
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
            return TRUE;
        }
        break;
    case WM_SIZE:
    {
        // The base class handles the new size first. The whole client area is then repainted,
        // since the frame and shadow lie along its edges.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lResult;
    }
    case WM_SETFONT:
        // The handle is only stored. The sender keeps ownership of the font, as is usual for this
        // message, and has to keep it alive while the popup uses it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_ANIMATION:
            OnAnimationTimerStep();
            return 0;
        // Reached by a timer or by the message from PostDelayedRepaint; in the latter case there
        // may be no timer, and killing a missing one has no effect.
        case ID_TIMER_DELAYED_REPAINT:
        {
            ::KillTimer(m_hWnd, ID_TIMER_DELAYED_REPAINT);
            CClientDC dc(this);
            // Draws the finished popup at once, without waiting for WM_PAINT and without regard to
            // a running animation.
            PaintPopup(dc, true);
            return 0;
        }
        // A one-time timer: it is killed first, then the window is shown without being activated,
        // so the focus stays where it is.
        case ID_TIMER_TIP_SHOW:
            ::KillTimer(m_hWnd, ID_TIMER_TIP_SHOW);
            ::ShowWindow(m_hWnd, SW_SHOWNA);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            ::UpdateWindow(m_hWnd);
            return 0;
        // Ends here without any work and without killing the timer. A derived class that wants
        // this tick has to handle it before passing messages on.
        case ID_TIMER_TIP_WATCH:
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
