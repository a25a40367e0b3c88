// Real clicks on the frame's ribbon through SendInput: a command's button
// on its page, pressed and released at the middle of its rectangle, as a
// user does; and real keys with the program's own loop running.
#pragma once

#include "client/frame.h"
#include "tests/support/real_input.h"
#include "toolkit/toolbar/bar_button.h"

#include <gtest/gtest.h>

namespace ribbon_clicks {

// The command's button as the ribbon (or a popup's page) shows it now, or
// null (a button of another page, or of a collapsed group, is not shown).
inline CExtBarButton* FindShownButton(CExtRibbonPage& ribbon, UINT nCmdID)
{
    for (int i = 0; i < ribbon.GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = ribbon.GetButton(i);
        if (pButton != nullptr && pButton->GetCmdID(false) == nCmdID && pButton->IsVisible() &&
            !pButton->GetRect().IsRectEmpty())
            return pButton;
    }
    return nullptr;
}

inline void ClickAt(CWnd& wnd, const CRect& rc)
{
    CPoint pt = rc.CenterPoint();
    wnd.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
}

// The frame as the thread's main window while the scope lasts, as the
// program has it, so that the framework's pre-translation walks from the
// window a message is for up to the frame.
class MainWindowScope
{
public:
    explicit MainWindowScope(CWnd& frame)
        : m_pThread(AfxGetThread() != nullptr ? AfxGetThread() : AfxGetApp()),
          m_pOld(m_pThread != nullptr ? m_pThread->m_pMainWnd : nullptr)
    {
        if (m_pThread != nullptr)
            m_pThread->m_pMainWnd = &frame;
    }
    ~MainWindowScope()
    {
        if (m_pThread != nullptr)
            m_pThread->m_pMainWnd = m_pOld;
    }
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

private:
    CWinThread* m_pThread;
    CWnd* m_pOld;
};

// A real key press (SendInput: the key goes to the focused window) with the
// program's own loop running until the key and what its handling posted or
// sent have been handled (a dialog it opens runs its loop inside): every
// message goes through the framework's pre-translation, which offers it to
// each window from the one it is for up to the frame (a dialog on the way
// may take it first), then is dispatched. Past test_support::kConditionBoundMs
// of work still queued the test fails.
inline bool PressWithTheProgramLoop(CWnd& frame, WORD key, std::initializer_list<WORD> modifiers = {})
{
    MainWindowScope mainWindow(frame);
    test_support::KeyPress(key, modifiers);
    const DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // Left for whoever runs the outer loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return true;
            }
            if (AfxPreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0)
            return true;
        if (::GetTickCount() - dwStart >= test_support::kConditionBoundMs)
        {
            ADD_FAILURE() << "the key's handling still left input, posted or sent messages after "
                          << test_support::kConditionBoundMs << " ms";
            return false;
        }
    }
}

// Shows the page by a click on its tab (none when it shows already: a
// second click there would be a double click, which minimizes the ribbon).
inline bool ShowPage(CExtRibbonBar& ribbon, int nPage)
{
    if (ribbon.GetSelectedTabIndex() != nPage)
    {
        CExtBarButton* pTab = ribbon.GetTabButton(nPage);
        if (pTab == nullptr)
            return false;
        ClickAt(ribbon, pTab->GetRect());
    }
    return ribbon.GetSelectedTabIndex() == nPage;
}

// Brings the frame to the front, shows the page, then clicks the command's
// button; false when the button is not shown.
inline bool ClickCommand(CFrame& frame, int nPage, UINT nCmdID)
{
    frame.SetForegroundWindow();
    test_support::Settle();
    CExtRibbonBar& ribbon = frame.GetRibbon();
    if (!ShowPage(ribbon, nPage))
        return false;
    CExtBarButton* pButton = FindShownButton(ribbon, nCmdID);
    if (pButton == nullptr)
        return false;
    ClickAt(ribbon, pButton->GetRect());
    return true;
}

// The ribbon's pages.
enum
{
    kParticipantPage = 0,
    kAuctioneerPage = 1,
    kApplicationPage = 2
};

} // namespace ribbon_clicks
