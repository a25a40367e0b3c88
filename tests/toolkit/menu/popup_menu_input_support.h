// What the tracking and input tests share: real input through SendInput, a
// key clock the test moves, a command receiver that records what reaches
// it, and a fixture that tracks a small menu of its own.
#pragma once

#include <gtest/gtest.h>

#include "framework/input_clock.h"
#include "tests/support/real_input.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/sound_player.h"

#include <map>
#include <vector>

namespace menu_input {

// Records the sound events instead of playing them; installed for its
// lifetime.
class RecordingPlayer : public CExtSoundPlayer
{
public:
    RecordingPlayer() : m_pOld(g_SoundPlayer.Replace(this)) {}
    ~RecordingPlayer() override { g_SoundPlayer.Replace(m_pOld); }
    void PlaySound(UINT nSoundEvent) override { m_events.push_back(nSoundEvent); }
    int Count(UINT nSoundEvent) const
    {
        int n = 0;
        for (UINT e : m_events)
            n += e == nSoundEvent ? 1 : 0;
        return n;
    }
    std::vector<UINT> m_events;

private:
    CExtSoundPlayer* m_pOld;
};

enum : UINT
{
    ID_OPEN = 42001,    // "&Abrir"
    ID_ARCHIVE = 42002, // "A&rquivar"
    ID_SEARCH = 42003,  // "&Buscar"
    ID_CUT = 42004,     // "&Cortar", disabled
    ID_DATA = 42005,    // "&Dados" in the sub-menu
    ID_EDIT = 42006,    // "&Editar" in the sub-menu
    ID_ALSO = 42007,    // "&Arrumar", last item
};
// Item indexes of the test menu.
enum : int
{
    IDX_OPEN = 0,
    IDX_ARCHIVE = 1,
    IDX_SEARCH = 2,
    IDX_SEPARATOR = 3,
    IDX_CUT = 4,
    IDX_MORE = 5,
    IDX_ALSO = 6,
};

inline long& KeyNow()
{
    static long s_now = 1000;
    return s_now;
}
// The clock of the tests (the menus time key presses on it): it stands still
// unless a test moves it, or moves 100 ms on every reading (so that no press
// is eaten as a repeat).
inline bool& KeyClockSteps()
{
    static bool s_steps = true;
    return s_steps;
}
// Input a test stamped itself (SendInput's own time field), and when it was
// made on the test's clock: the menus read it through the clock
// (framework/input_clock.h). Other input counts as made when it is handled.
inline std::map<DWORD, long>& InputStamps()
{
    static std::map<DWORD, long> s_stamps;
    return s_stamps;
}
class TestKeyClock : public CClock, public CInputClock
{
public:
    int64_t SteadyMilliseconds() override
    {
        if (KeyClockSteps())
            KeyNow() += 100;
        return KeyNow();
    }
    int64_t InputMilliseconds(DWORD nMessageTime) override
    {
        const auto it = InputStamps().find(nMessageTime);
        return it != InputStamps().end() ? it->second : SteadyMilliseconds();
    }
};

inline CExtPopupMenuSite& Site()
{
    return CExtPopupMenuWnd::GetMenuSite();
}

// Lets a menu that has just opened finish its opening (input meanwhile is
// eaten by design).
inline void SettleMenus()
{
    test_support::PumpUntil(
        [] {
            CExtPopupMenuWnd* pActive = Site().GetActiveMenu();
            return pActive == nullptr || pActive->IsAnimationFinished();
        },
        5000);
}

inline void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof in);
}

// A key press and release, then the queue is emptied.
inline void Key(WORD vk)
{
    SendKey(vk, false);
    SendKey(vk, true);
    test_support::Settle();
    SettleMenus();
}

inline void MoveTo(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
}

inline void ClickAt(POINT pt, bool bRight = false)
{
    MoveTo(pt);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof in[0]);
    test_support::Settle();
}

// A left click where the pointer stands, made at nMadeAt on the test's
// clock however late it is handled (the clock then reads KeyNow).
inline void ClickMadeAt(long nMadeAt)
{
    // Stamps far before any real input's time and far from one another: no
    // two clicks make a double click.
    static DWORD s_nStamp = ::GetTickCount() - 0x40000000u;
    s_nStamp += 10000;
    InputStamps()[s_nStamp] = nMadeAt;
    InputStamps()[s_nStamp + 1] = nMadeAt;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[0].mi.time = s_nStamp;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    in[1].mi.time = s_nStamp + 1;
    ::SendInput(2, in, sizeof in[0]);
    test_support::Settle();
}

// The command receiver: a plain top-level window.
class Receiver : public CWnd
{
public:
    std::vector<UINT> m_commands;
    bool m_bCancelPrepare = false; // answers g_nMsgPrepareMenu with the cancel bit
    UINT m_nTakeKey = 0;           // a key the receiver takes through the translate message

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
        {
            m_commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPrepareMenu && m_bCancelPrepare)
        {
            reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData*>(wParam)->m_nBits |=
                CExtPopupMenuWnd::MsgPrepareMenuData::CANCEL;
            return 0;
        }
        if (message == CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent && m_nTakeKey != 0)
        {
            auto* pRecord = reinterpret_cast<CExtPopupBaseWnd::TranslateKeyboardEventData*>(wParam);
            if (pRecord->m_nVirtKey == m_nTakeKey)
                pRecord->m_nBits |= CExtPopupBaseWnd::TRANSLATE_HANDLED;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuFixture : public ::testing::Test
{
public:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 40;
    static constexpr POINT kMenuAt = {120, 100};
    static constexpr POINT kOutside = {480, 400}; // in the receiver, away from the menus

    void SetUp() override
    {
        KeyClockSteps() = true;
        CClock::Install(&m_keyClock);
        ASSERT_TRUE(m_receiver.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "receptor",
                                        WS_POPUP | WS_VISIBLE | WS_BORDER, kLeft, kTop, 520, 420, nullptr, nullptr));
        ::SetForegroundWindow(m_receiver.m_hWnd);
        ::SetFocus(m_receiver.m_hWnd);
        ::UpdateWindow(m_receiver.m_hWnd);
        MoveTo({5, 5});
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpUntil([] { return !Site().AreHooksInstalled(); }, 5000);
        EXPECT_FALSE(Site().AreHooksInstalled());
        m_recorder.Unsubclass(m_receiver.m_hWnd);
        m_receiver.DestroyWindow();
        CClock::Install(nullptr);
        CExtPopupMenuWnd::g_bEatClosingClick = true;
    }

    // "&Abrir", "A&rquivar", "&Buscar", separator, "&Cortar" (disabled),
    // "&Mais" with "&Dados" and "&Editar", "&Arrumar".
    CExtPopupMenuWnd* BuildMenu()
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        const HWND h = m_receiver.m_hWnd;
        pMenu->InitPopupMenu(h);
        pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(ID_ARCHIVE, -1, "A&rquivar", nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(ID_SEARCH, -1, "&Buscar", "Ctrl+B", 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(0, -1, nullptr, nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(ID_CUT, -1, "&Cortar", nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemEnable(IDX_CUT, false);
        pMenu->ItemInsertSpecial(static_cast<UINT>(-1), -1, "&Mais", nullptr, 0, CExtCmdIcon(), h);
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
        pSub->SetCmdReceiverHwnd(h);
        pSub->ItemInsertSpecial(ID_DATA, -1, "&Dados", nullptr, 0, CExtCmdIcon(), h);
        pSub->ItemInsertSpecial(ID_EDIT, -1, "&Editar", nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(ID_ALSO, -1, "A&rrumar", nullptr, 0, CExtCmdIcon(), h);
        return pMenu;
    }

    // Tracks the test menu at kMenuAt without waiting and lets it settle.
    CExtPopupMenuWnd* Open(UINT nFlags = 0)
    {
        CExtPopupMenuWnd* pMenu = BuildMenu();
        if (!pMenu->TrackPopupMenu(nFlags | TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                   &m_nResult))
            return nullptr;
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }

    static POINT ItemCenter(CExtPopupMenuWnd* pMenu, int nIndex)
    {
        CRect rc;
        pMenu->GetItemRect(nIndex, rc);
        POINT pt = rc.CenterPoint();
        ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
        return pt;
    }
    // Shown, and its opening animation over.
    static bool IsOpen(CExtPopupMenuWnd* pMenu)
    {
        return CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && pMenu->GetSafeHwnd() != nullptr &&
               ::IsWindowVisible(pMenu->GetSafeHwnd()) && pMenu->IsAnimationFinished();
    }
    static bool Closed() { return !CExtPopupMenuWnd::IsAnyMenuTracking() && !Site().AreHooksInstalled(); }

    TestKeyClock m_keyClock;
    Receiver m_receiver;
    test_support::MessageRecorder m_recorder;
    UINT m_nResult = 77;
};

} // namespace menu_input
