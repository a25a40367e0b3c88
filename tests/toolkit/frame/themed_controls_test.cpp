// The themed controls stand on the platform controls: a button with its
// tool tip, a label answering its colour message, a progress bar.
#include <gtest/gtest.h>

#include "toolkit/frame/button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/progress_wnd.h"

#include <vector>

namespace {

// Builds a button, a label and a progress bar as real child windows of one hidden parent, then
// checks them through their own methods and through plain window messages. The parent has to exist
// first, and it also takes part in the label's colour check.
TEST(Controls, ThemedControlsAreThePlatformControls)
{
    CWnd parentWnd;
    ASSERT_TRUE(
        parentWnd.CreateEx(0, AfxRegisterWndClass(0), "pai", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr));
    CWnd* pParent = &parentWnd;
    const HWND parent = parentWnd.m_hWnd;
    CExtButton button;
    ASSERT_TRUE(button.Create("&Ok !", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), pParent, 1));
    button.SetTooltipText("Visite nossa página");
    EXPECT_NE(nullptr, button.GetTooltipWnd());
    EXPECT_STREQ("Visite nossa página", button.GetTooltipText());
    // Asks the tool tip window itself, so a text kept only in the button would not pass.
    EXPECT_EQ(1, static_cast<int>(::SendMessage(button.GetTooltipWnd(), TTM_GETTOOLCOUNT, 0, 0)));

    CExtLabel label;
    ASSERT_TRUE(label.Create("Melhor lance", WS_CHILD | WS_VISIBLE, CRect(5, 40, 150, 60), pParent, 1050));
    label.SetBkColor(RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), label.GetBkColor());
    // The label answers its colour message with its own brush.
    HDC hDC = ::GetDC(label.m_hWnd);
    // A static control sends this message to its parent when it paints, so the brush comes back
    // only if the parent hands the message on to the label.
    const LRESULT hbr =
        ::SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(label.m_hWnd));
    ::ReleaseDC(label.m_hWnd, hDC);
    LOGBRUSH lb = {};
    // GetObject returns 0 for a null or invalid handle, so a missing brush stops the test here.
    ASSERT_NE(0, ::GetObjectA(reinterpret_cast<HGDIOBJ>(hbr), sizeof lb, &lb));
    EXPECT_EQ(RGB(0, 0, 255), lb.lbColor);
    CExtProgressWnd progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(5, 70, 200, 85), pParent, 1068));
    progress.SetRange(0, 100);
    progress.SetPos(25);
    EXPECT_EQ(25, progress.GetPos());
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(progress.IsKindOf(RUNTIME_CLASS(CProgressCtrl)));
    // Destroys the child windows too, while their C++ objects still exist.
    parentWnd.DestroyWindow();
}

} // namespace
