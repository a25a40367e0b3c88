// What the popup tests share: a popup that paints itself in one colour and
// counts its paints, a clock and timer the test drives, and a white 32-bit
// DIB to paint on.
#pragma once

#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <cstdint>
#include <vector>

namespace popup_test {

// The clock and the popup timers of the tests, installed while it lives: time
// moves when the test says so, the timer only records what was asked.
class FakeClock : public CClock, public CExtPopupTimer
{
public:
    FakeClock() : m_installed(this) { CExtPopupBaseWnd::SetPopupTimer(this); }
    ~FakeClock() override { CExtPopupBaseWnd::SetPopupTimer(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t SteadyMilliseconds() override { return m_nNow; }
    void SetTimer(HWND, UINT_PTR nIdEvent, UINT nElapse) override
    {
        m_nTimerId = nIdEvent;
        m_nElapse = nElapse;
        m_bRunning = true;
        ++m_nSetCount;
    }
    void KillTimer(HWND, UINT_PTR nIdEvent) override
    {
        if (nIdEvent == m_nTimerId)
            m_bRunning = false;
    }

    int64_t m_nNow = 1000;
    UINT_PTR m_nTimerId = 0;
    UINT m_nElapse = 0;
    bool m_bRunning = false;
    int m_nSetCount = 0;

private:
    CClock::Scope m_installed;
};

// A popup that fills its client area with one colour.
class TestPopup : public CExtPopupBaseWnd
{
public:
    void PaintPopup(CDC& dc, bool bFinal) override
    {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, m_clrBody);
        ++(bFinal ? m_nFinalPaints : m_nImagePaints);
    }
    void PaintAnimationFrame(CDC& dc) override
    {
        m_frames.push_back(GetAnimationPercent());
        CExtPopupBaseWnd::PaintAnimationFrame(dc);
    }
    void OnAnimationFinished() override
    {
        ++m_nFinished;
        CExtPopupBaseWnd::OnAnimationFinished();
        if (m_nLayeredShadowSize > 0 && UsesLayeredShadow())
            m_ctrlShadow.Create(m_hWnd, m_nLayeredShadowSize);
    }
    // Creates the window at the screen rectangle, starts the animation and
    // shows it (bShow) without activating it.
    bool Open(const RECT& rc, bool bShow = true)
    {
        if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_SAVEBITS), "", WS_POPUP, rc.left, rc.top,
                      rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr))
            return false;
        StartAnimation();
        if (bShow)
        {
            ::ShowWindow(m_hWnd, SW_SHOWNA);
            ::UpdateWindow(m_hWnd);
        }
        return true;
    }
    // The images of the running animation (bottom-up, 32 bits).
    RGBQUAD* Background() const { return m_pClrBackground; }
    RGBQUAD* Finished() const { return m_pClrFinished; }

    COLORREF m_clrBody = RGB(200, 0, 0);
    int m_nFinalPaints = 0;
    int m_nImagePaints = 0;
    int m_nFinished = 0;
    int m_nLayeredShadowSize = 0;
    std::vector<int> m_frames;
};

// A white 32-bit top-down DIB selected into a memory DC.
class DibTarget : public CDC
{
public:
    DibTarget(int cx, int cy, uint32_t rgb = 0xFFFFFF) : m_cx(cx), m_cy(cy)
    {
        CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Clear(rgb);
    }
    ~DibTarget() override
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    DibTarget(const DibTarget&) = delete;
    DibTarget& operator=(const DibTarget&) = delete;

    void Clear(uint32_t rgb)
    {
        ::GdiFlush();
        for (int i = 0; i < m_cx * m_cy; ++i)
            static_cast<uint32_t*>(m_pBits)[i] = rgb;
    }
    // 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        ::GdiFlush();
        return static_cast<const uint32_t*>(m_pBits)[y * m_cx + x] & 0xFFFFFF;
    }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx;
    int m_cy;
    void* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// Restores the process-wide popup switches a test changes.
class PopupSwitches
{
public:
    PopupSwitches()
        : m_nDefAnimationType(CExtPopupMenuWnd::g_nDefAnimationType), m_bShadows(CExtPopupMenuWnd::g_bMenuWithShadows)
    {}
    ~PopupSwitches()
    {
        CExtPopupMenuWnd::g_nDefAnimationType = m_nDefAnimationType;
        CExtPopupMenuWnd::g_bMenuWithShadows = m_bShadows;
        CExtPopupBaseWnd::g_nScreenBitsPerPixelOverride = 0;
    }
    PopupSwitches(const PopupSwitches&) = delete;
    PopupSwitches& operator=(const PopupSwitches&) = delete;

private:
    int m_nDefAnimationType;
    bool m_bShadows;
};

} // namespace popup_test
