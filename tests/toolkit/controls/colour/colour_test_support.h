// The fixture of the colour control tests: a control made as the colour
// dialog makes it, by subclassing a push button in a top-level window whose
// window procedure records the colour-change notifications.
#pragma once

#include "framework/framework.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/controls/colour/colour_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace colour_test {

// One notification: the window it named and the colour block as it stood.
struct Notification
{
    HWND hWndCtrl;
    COLORREF clrReference;
    COLORREF clrSelected;
    COLORREF clrPrevious;
};

inline std::vector<Notification>& Notifications()
{
    static std::vector<Notification> list;
    return list;
}

inline WNDPROC& ParentBaseProc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

inline LRESULT CALLBACK RecordingParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtColorCtrl::g_nMsgColorChanged)
    {
        const auto* pBlock = reinterpret_cast<const COLORREF*>(lParam);
        Notifications().push_back({reinterpret_cast<HWND>(wParam), pBlock[0], pBlock[1], pBlock[2]});
        return 0;
    }
    return ::CallWindowProcA(ParentBaseProc(), hWnd, message, wParam, lParam);
}

inline LPARAM Point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

class ColourCtrlTest : public ::testing::Test
{
protected:
    static constexpr COLORREF kBackground = RGB(10, 200, 30);

    void SetUp() override { Notifications().clear(); }
    void TearDown() override
    {
        if (m_ctrl.GetSafeHwnd() != nullptr)
            m_ctrl.DestroyWindow();
    }

    // The control at (10, 10) of the given size in mode nMode.
    void Create(int nMode, int cx = 200, int cy = 200)
    {
        if (::GetWindowLongPtrA(m_parent.hwnd(), GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&RecordingParentProc))
            ParentBaseProc() = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(m_parent.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingParentProc)));
        HWND hButton = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, cx, cy,
                                         m_parent.hwnd(), reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        ASSERT_NE(hButton, nullptr);
        m_ctrl.m_clrBackground = kBackground;
        ASSERT_TRUE(m_ctrl.SubclassWindow(hButton));
        m_ctrl.SetMode(nMode);
        m_parent.ShowAndPaint();
    }

    void Select(COLORREF clr) { m_ctrl.SetSelectedColor(clr, false); }

    // A press (and release) with the mouse-key flags of the message.
    void Click(int x, int y, UINT flags = MK_LBUTTON)
    {
        m_ctrl.SendMessage(WM_LBUTTONDOWN, flags, Point(x, y));
        m_ctrl.SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, Point(x, y));
    }
    void Press(int x, int y, UINT flags = MK_LBUTTON) { m_ctrl.SendMessage(WM_LBUTTONDOWN, flags, Point(x, y)); }
    void Move(int x, int y, UINT flags = MK_LBUTTON) { m_ctrl.SendMessage(WM_MOUSEMOVE, flags, Point(x, y)); }
    void Release(int x, int y) { m_ctrl.SendMessage(WM_LBUTTONUP, 0, Point(x, y)); }

    COLORREF Selected() const { return m_ctrl.m_selClrs.m_clrSelected; }

    // The control printed (WM_PRINTCLIENT) into a bitmap of its client size.
    test_support::PixelCapture Print()
    {
        CRect rc;
        m_ctrl.GetClientRect(&rc);
        HDC hScreen = ::GetDC(nullptr);
        HDC hdc = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, std::max(rc.Width(), 1), std::max(rc.Height(), 1));
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hdc, hBmp);
        ::PatBlt(hdc, 0, 0, rc.Width(), rc.Height(), BLACKNESS);
        m_ctrl.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
        test_support::PixelCapture capture;
        capture.CaptureDC(hdc, rc);
        ::SelectObject(hdc, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hdc);
        return capture;
    }

    test_support::TestWindow m_parent{420, 560, false};
    CExtColorCtrl m_ctrl;
};

inline bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace colour_test
