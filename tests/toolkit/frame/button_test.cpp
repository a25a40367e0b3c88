// Themed push, menu, check, radio and icon buttons: real windows driven by
// real input (SendInput) and messages; the clicks the parent receives, the
// states the buttons keep and the pixels only the button's own code draws.
#include "toolkit/frame/button.h"
#include "toolkit/frame/button_menu_services.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/frame_messages.h"
#include "toolkit/frame/icon_button.h"
#include "toolkit/frame/radio_button.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace button_test {

using test_support::PixelCapture;
using test_support::PumpPending;
using test_support::PumpUntil;

namespace {

// A framework parent (owner-drawn children paint through its WM_DRAWITEM
// reflection) that records the WM_COMMAND messages it receives.
class CParentWnd : public CWnd
{
public:
    struct Command
    {
        int nId;
        int nCode;
        HWND hWndCtrl;
    };
    std::vector<Command> m_commands;

    bool Make(int cx = 360, int cy = 240, bool bShow = true)
    {
        if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "botões",
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, cx, cy, nullptr, nullptr))
            return false;
        if (!bShow)
            return true;
        ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        UpdateWindow();
        return true;
    }
    int CountClicks(int nId) const
    {
        int n = 0;
        for (const Command& c : m_commands)
            n += c.nId == nId && c.nCode == BN_CLICKED;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Dispatches pending messages the way the framework's loop does: the
// windows' PreTranslateMessage first.
void PumpTranslated()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void MouseTo(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (pt.x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = (pt.y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    PumpTranslated();
}

void MouseButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
    PumpTranslated();
}

void Key(WORD nVk, bool bDown)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = nVk;
    in.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof in);
    PumpTranslated();
}

class ButtonTest : public ::testing::Test
{
protected:
    CParentWnd m_parent;

    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Make());
        // The mouse starts outside every button.
        MouseTo(m_parent.m_hWnd, 350, 230);
    }
    void TearDown() override
    {
        MouseButton(false);
        if (m_parent.m_hWnd != nullptr)
            m_parent.DestroyWindow();
        PumpPending();
    }
    template <typename T>
    std::unique_ptr<T> Make(const char* sText, DWORD nStyle, const CRect& rc, UINT nId)
    {
        auto p = std::make_unique<T>();
        EXPECT_TRUE(p->Create(sText, WS_CHILD | WS_VISIBLE | nStyle, rc, &m_parent, nId));
        PumpPending();
        return p;
    }
};

} // namespace

TEST_F(ButtonTest, AttachingMakesTheControlOwnerDrawnAndKeepsItsType)
{
    auto pDefault = Make<CExtButton>("&Ok", BS_DEFPUSHBUTTON, CRect(10, 10, 90, 35), 1);
    auto pCheck = Make<CExtButton>("Marcar", BS_AUTO3STATE, CRect(10, 40, 90, 65), 2);
    EXPECT_EQ(BS_OWNERDRAW, static_cast<int>(pDefault->GetStyle() & 0xF));
    EXPECT_EQ(BS_DEFPUSHBUTTON, pDefault->GetButtonType());
    EXPECT_TRUE(pDefault->IsDefaultButton(true));
    // A button as the system's default push button answers (the dialog's
    // mnemonics find buttons by DLGC_BUTTON).
    HWND hSystem = ::CreateWindowA("Button", "&Sim", WS_CHILD | BS_DEFPUSHBUTTON, 100, 10, 80, 25, m_parent.m_hWnd,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hSystem);
    EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, ::SendMessageA(hSystem, WM_GETDLGCODE, 0, 0));
    ::DestroyWindow(hSystem);
    EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, pDefault->SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(DLGC_BUTTON, pCheck->SendMessage(WM_GETDLGCODE));
    // BM_SETSTYLE changes the dialog code but not the look it was created
    // with.
    pDefault->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, pDefault->SendMessage(WM_GETDLGCODE));
    EXPECT_TRUE(pDefault->IsDefaultButton(true));
    EXPECT_FALSE(pDefault->IsDefaultButton(false));
    EXPECT_EQ(BS_OWNERDRAW, static_cast<int>(pDefault->GetStyle() & 0xF));
}

TEST_F(ButtonTest, MouseClickTrackingAndStates)
{
    auto p = Make<CExtButton>("Enviar", BS_PUSHBUTTON, CRect(20, 20, 120, 50), 7);
    // Hover: the button takes the capture to see the mouse leave.
    MouseTo(m_parent.m_hWnd, 60, 35);
    EXPECT_TRUE((p->m_nStateFlags & CExtButton::STATE_HOVER) != 0);
    EXPECT_EQ(p->m_hWnd, ::GetCapture());
    MouseButton(true);
    EXPECT_TRUE((p->m_nStateFlags & CExtButton::STATE_PRESSED) != 0);
    EXPECT_EQ(p->m_hWnd, ::GetFocus());
    MouseButton(false);
    EXPECT_EQ(1, m_parent.CountClicks(7));
    EXPECT_EQ(0, p->m_nStateFlags & (CExtButton::STATE_PRESSED | CExtButton::STATE_TRACKING));

    // Pressed, dragged off and released outside: no click; the pressed look
    // goes while outside and comes back inside.
    MouseTo(m_parent.m_hWnd, 60, 35);
    MouseButton(true);
    MouseTo(m_parent.m_hWnd, 200, 150);
    EXPECT_EQ(0, p->m_nStateFlags & (CExtButton::STATE_PRESSED | CExtButton::STATE_HOVER));
    EXPECT_EQ(p->m_hWnd, ::GetCapture());
    MouseTo(m_parent.m_hWnd, 61, 36);
    EXPECT_TRUE((p->m_nStateFlags & CExtButton::STATE_PRESSED) != 0);
    MouseTo(m_parent.m_hWnd, 200, 150);
    MouseButton(false);
    EXPECT_EQ(1, m_parent.CountClicks(7));
    EXPECT_NE(p->m_hWnd, ::GetCapture());

    // A disabled button neither hovers nor clicks.
    p->EnableWindow(FALSE);
    MouseTo(m_parent.m_hWnd, 60, 35);
    MouseButton(true);
    MouseButton(false);
    EXPECT_EQ(0, p->m_nStateFlags & CExtButton::STATE_HOVER);
    EXPECT_EQ(1, m_parent.CountClicks(7));
}

TEST_F(ButtonTest, SpaceClicksOnlyAfterItsOwnKeyDown)
{
    auto pFirst = Make<CExtButton>("Primeiro", BS_PUSHBUTTON, CRect(10, 10, 110, 40), 11);
    auto pSecond = Make<CExtButton>("Confirmar", BS_PUSHBUTTON, CRect(10, 50, 110, 80), 12);
    struct Case
    {
        const char* sName;
        bool bDownOnFirst; // the key goes down with the focus on the first button
        bool bMoveFocus;   // then the focus moves to the second
        int nFirstClicks;
        int nSecondClicks;
    } const kCases[] = {
        {"down and up on one button", true, false, 1, 0},
        {"down on one, up on the other", true, true, 0, 0},
        {"up without a down", false, true, 0, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sName);
        m_parent.m_commands.clear();
        pFirst->SetFocus();
        if (c.bDownOnFirst)
        {
            Key(VK_SPACE, true);
            EXPECT_TRUE((pFirst->m_nStateFlags & CExtButton::STATE_KEYBOARD) != 0);
        }
        if (c.bMoveFocus)
            pSecond->SetFocus();
        Key(VK_SPACE, false);
        EXPECT_EQ(c.nFirstClicks, m_parent.CountClicks(11));
        EXPECT_EQ(c.nSecondClicks, m_parent.CountClicks(12));
    }
    // Enter clicks at once.
    m_parent.m_commands.clear();
    pSecond->SetFocus();
    Key(VK_RETURN, true);
    Key(VK_RETURN, false);
    EXPECT_EQ(1, m_parent.CountClicks(12));
}

TEST_F(ButtonTest, MnemonicClicksUnlessTheKeyWasHeldAtAttach)
{
    auto p = Make<CExtButton>("&Lance", BS_PUSHBUTTON, CRect(10, 10, 110, 40), 21);
    p->SetFocus();
    EXPECT_TRUE(p->IsMnemonicMatch('L', true));
    EXPECT_FALSE(p->IsMnemonicMatch('A', true));
    Key('L', true);
    Key('L', false);
    EXPECT_EQ(1, m_parent.CountClicks(21));
    // "&&" is a literal ampersand, not a mnemonic.
    auto pLiteral = Make<CExtButton>("A && B", BS_PUSHBUTTON, CRect(120, 10, 220, 40), 23);
    EXPECT_FALSE(pLiteral->IsMnemonicMatch(' ', true));
    EXPECT_FALSE(pLiteral->IsMnemonicMatch('B', true));
    // A button attached while its key is down (the key that opened its
    // dialog) swallows that key's release.
    Key('M', true);
    auto pHeld = Make<CExtButton>("&Mais", BS_PUSHBUTTON, CRect(120, 50, 220, 80), 24);
    EXPECT_TRUE((pHeld->m_nMnemonicFlags & CExtButton::MNEMONIC_KEY_HELD) != 0);
    pHeld->SetFocus();
    Key('M', false);
    EXPECT_EQ(0, m_parent.CountClicks(24));
    Key('M', true);
    Key('M', false);
    EXPECT_EQ(1, m_parent.CountClicks(24));
}

TEST_F(ButtonTest, CheckTypesCycleTheirStates)
{
    struct Case
    {
        const char* sName;
        bool bCheckBoxClass;
        DWORD nType;
        std::vector<int> states; // after each click, starting at 0
    } const kCases[] = {
        {"auto three-state box", true, BS_AUTO3STATE, {1, 2, 0, 1}},
        {"auto box", true, BS_AUTOCHECKBOX, {1, 0, 1}},
        {"plain box keeps its state", true, BS_CHECKBOX, {0, 0}},
        {"plain box as a push button toggles", false, BS_CHECKBOX, {1, 0, 1}},
        {"three-state as a push button", false, BS_AUTO3STATE, {1, 2, 0}},
    };
    UINT nId = 30;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sName);
        ++nId;
        std::unique_ptr<CExtButton> p;
        if (c.bCheckBoxClass)
            p = Make<CExtCheckBox>("Opção", c.nType, CRect(10, 10, 150, 30), nId);
        else
            p = Make<CExtButton>("Opção", c.nType, CRect(10, 10, 150, 30), nId);
        int nClicks = 0;
        for (int nExpected : c.states)
        {
            p->SendMessage(BM_CLICK);
            EXPECT_EQ(nExpected, p->SendMessage(BM_GETCHECK));
            EXPECT_EQ(++nClicks, m_parent.CountClicks(static_cast<int>(nId)));
        }
        p->DestroyWindow();
    }
}

TEST_F(ButtonTest, CheckBoxStateIndexFollowsHoverPressAndEnable)
{
    auto p = Make<CExtCheckBox>("Publicar", BS_AUTOCHECKBOX, CRect(20, 20, 160, 44), 40);
    EXPECT_EQ(0, p->GetBoxStateIndex());
    p->SendMessage(BM_SETCHECK, 1);
    MouseTo(m_parent.m_hWnd, 40, 30);
    EXPECT_EQ(1 + 6, p->GetBoxStateIndex()); // checked, hover
    MouseButton(true);
    EXPECT_EQ(1 + 3, p->GetBoxStateIndex()); // checked, pressed
    // Held and dragged off: the hover look, not the pressed one.
    MouseTo(m_parent.m_hWnd, 300, 200);
    EXPECT_EQ(1 + 6, p->GetBoxStateIndex());
    MouseButton(false);
    EXPECT_EQ(1, p->SendMessage(BM_GETCHECK));
    p->SendMessage(BM_SETCHECK, 2);
    p->EnableWindow(FALSE);
    EXPECT_EQ(2 + 9, p->GetBoxStateIndex());
}

TEST_F(ButtonTest, RadioGroupClickArrowKeysAndTabStops)
{
    auto pFirst =
        Make<CExtRadioButton>("Arrematar", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 150, 30), 51);
    auto pMiddle = Make<CExtRadioButton>("Prorrogar", BS_AUTORADIOBUTTON | WS_TABSTOP, CRect(10, 35, 150, 55), 52);
    auto pLast = Make<CExtRadioButton>("Cancelar", BS_AUTORADIOBUTTON | WS_TABSTOP, CRect(10, 60, 150, 80), 53);
    auto pNextGroup = Make<CExtButton>("Ok", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 90, 150, 115), 54);
    EXPECT_EQ(DLGC_BUTTON | DLGC_RADIOBUTTON, pFirst->SendMessage(WM_GETDLGCODE));

    // Checking one programmatically moves the tab stop to it.
    pMiddle->SendMessage(BM_SETCHECK, 1);
    EXPECT_FALSE((pFirst->GetStyle() & WS_TABSTOP) != 0);
    EXPECT_TRUE((pMiddle->GetStyle() & WS_TABSTOP) != 0);
    EXPECT_FALSE((pLast->GetStyle() & WS_TABSTOP) != 0);
    EXPECT_TRUE((pNextGroup->GetStyle() & WS_TABSTOP) != 0);

    // A click checks the button and clears the rest of the group.
    pFirst->SendMessage(BM_CLICK);
    EXPECT_EQ(1, pFirst->SendMessage(BM_GETCHECK));
    EXPECT_EQ(0, pMiddle->SendMessage(BM_GETCHECK));
    EXPECT_EQ(1, m_parent.CountClicks(51));
    // Clicking the checked one keeps it checked.
    pFirst->SendMessage(BM_CLICK);
    EXPECT_EQ(1, pFirst->SendMessage(BM_GETCHECK));

    // Down from the first skips the disabled middle button.
    pMiddle->EnableWindow(FALSE);
    pFirst->SetFocus();
    Key(VK_DOWN, true);
    Key(VK_DOWN, false);
    EXPECT_EQ(0, pFirst->SendMessage(BM_GETCHECK));
    EXPECT_EQ(1, pLast->SendMessage(BM_GETCHECK));
    EXPECT_EQ(pLast->m_hWnd, ::GetFocus());
    EXPECT_EQ(1, m_parent.CountClicks(53));
    // Down again wraps to the first.
    Key(VK_DOWN, true);
    Key(VK_DOWN, false);
    EXPECT_EQ(1, pFirst->SendMessage(BM_GETCHECK));
    EXPECT_EQ(0, pLast->SendMessage(BM_GETCHECK));
    EXPECT_EQ(pFirst->m_hWnd, ::GetFocus());
    // Enter on a focused auto radio button is left to the dialog.
    MSG msg = {pFirst->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    const int nClicksBefore = m_parent.CountClicks(51);
    EXPECT_FALSE(pFirst->PreTranslateMessage(&msg));
    EXPECT_EQ(nClicksBefore, m_parent.CountClicks(51));
}

// A group with nothing checked stays reachable with Tab: unchecking its
// radio buttons leaves the tab stop on the group's first one, and the
// platform's dialog manager then stops there.
TEST_F(ButtonTest, UncheckedRadioGroupKeepsItsFirstButtonAsTabStop)
{
    auto pBefore = Make<CExtButton>("Antes", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 0, 150, 8), 60);
    auto pFirst =
        Make<CExtRadioButton>("Arrematar", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 150, 30), 61);
    auto pMiddle = Make<CExtRadioButton>("Prorrogar", BS_AUTORADIOBUTTON | WS_TABSTOP, CRect(10, 35, 150, 55), 62);
    auto pLast = Make<CExtRadioButton>("Cancelar", BS_AUTORADIOBUTTON | WS_TABSTOP, CRect(10, 60, 150, 80), 63);
    auto pAfter = Make<CExtButton>("Ok", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 90, 150, 115), 64);
    const auto stops = [&] {
        return std::string((pFirst->GetStyle() & WS_TABSTOP) != 0 ? "1" : "0") +
               ((pMiddle->GetStyle() & WS_TABSTOP) != 0 ? "1" : "0") +
               ((pLast->GetStyle() & WS_TABSTOP) != 0 ? "1" : "0");
    };
    for (CExtRadioButton* pRadio : {pMiddle.get(), pLast.get(), pFirst.get()})
    {
        pRadio->SendMessage(BM_SETCHECK, 0);
        EXPECT_EQ("100", stops()) << "unchecking " << ::GetDlgCtrlID(pRadio->m_hWnd);
        EXPECT_EQ(pFirst->m_hWnd, ::GetNextDlgTabItem(m_parent.m_hWnd, pBefore->m_hWnd, FALSE));
    }
    pLast->SendMessage(BM_SETCHECK, 1);
    EXPECT_EQ("001", stops());
    pLast->SendMessage(BM_SETCHECK, 0);
    EXPECT_EQ("100", stops());
    EXPECT_EQ(pAfter->m_hWnd, ::GetNextDlgTabItem(m_parent.m_hWnd, pFirst->m_hWnd, FALSE));
}

namespace {

// Records the menu requests of the buttons; answers with a chosen command.
class CFakeMenuServices : public CExtButtonMenuServices
{
public:
    struct Call
    {
        HWND hWndCmdRecv;
        HMENU hMenu;
        UINT nFlags;
        POINT ptAnchor;
        RECT rcExclude;
        bool bWaited;
    };
    std::vector<Call> m_calls;
    UINT m_nChosen = 0;
    CExtButtonMenuServices* m_pPrevious;

    CFakeMenuServices() : m_pPrevious(CExtServices::Installed<CExtButtonMenuServices>())
    {
        CExtServices::Install<CExtButtonMenuServices>(this);
    }
    ~CFakeMenuServices() override { CExtServices::Install<CExtButtonMenuServices>(m_pPrevious); }

    bool IsAnyMenuTracking() override { return false; }
    bool TrackButtonMenu(CExtButton&, HWND hWndCmdRecv, HMENU hMenu, bool, int, UINT nTrackFlags, const POINT& ptAnchor,
                         const RECT& rcExclude, UINT* pResultCmdID) override
    {
        m_calls.push_back({hWndCmdRecv, hMenu, nTrackFlags, ptAnchor, rcExclude, pResultCmdID != nullptr});
        if (pResultCmdID != nullptr)
            *pResultCmdID = m_nChosen;
        return true;
    }
};

HMENU MakeButtonMenu()
{
    HMENU hMenu = ::CreateMenu();
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, 901, "Lance &mínimo\tCtrl+M");
    ::AppendMenuA(hPopup, MF_STRING, 902, "Lance máximo");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "Lances");
    return hMenu;
}

} // namespace

TEST_F(ButtonTest, MenuButtonOpensItsMenuAndSplitButtonClicksFromItsMainPart)
{
    CFakeMenuServices menus;
    auto pMenu = Make<CExtButton>("Lances", BS_PUSHBUTTON, CRect(10, 10, 130, 40), 61);
    pMenu->m_menu.Attach(MakeButtonMenu());
    pMenu->SendMessage(BM_CLICK);
    ASSERT_EQ(1u, menus.m_calls.size());
    EXPECT_EQ(0, m_parent.CountClicks(61)); // a menu button only opens its menu
    const CFakeMenuServices::Call& call = menus.m_calls[0];
    CRect rcWindow;
    pMenu->GetWindowRect(&rcWindow);
    EXPECT_EQ(m_parent.m_hWnd, call.hWndCmdRecv);
    EXPECT_EQ(pMenu->m_menu.GetSafeHmenu(), call.hMenu);
    EXPECT_EQ(4u | 0x20u, call.nFlags); // below the button, combined look
    EXPECT_EQ(rcWindow.CenterPoint(), CPoint(call.ptAnchor));
    EXPECT_EQ(rcWindow, CRect(call.rcExclude));
    EXPECT_FALSE(call.bWaited);

    // Split: the main part clicks, the drop-down part (at the right) opens.
    auto pSplit = Make<CExtButton>("Enviar", BS_PUSHBUTTON, CRect(10, 60, 150, 90), 62);
    pSplit->m_menu.Attach(MakeButtonMenu());
    pSplit->SetSplit(true);
    MouseTo(m_parent.m_hWnd, 30, 75);
    MouseButton(true);
    MouseButton(false);
    EXPECT_EQ(1, m_parent.CountClicks(62));
    EXPECT_EQ(1u, menus.m_calls.size());
    MouseTo(m_parent.m_hWnd, 146, 75);
    MouseButton(true);
    MouseButton(false);
    EXPECT_EQ(1, m_parent.CountClicks(62));
    EXPECT_EQ(2u, menus.m_calls.size());

    // Command-selection mode: the chosen command becomes the button's id
    // and text, and goes to the parent.
    auto pChoose = Make<CExtButton>("Escolher", BS_PUSHBUTTON, CRect(160, 10, 300, 40), 63);
    pChoose->m_menu.Attach(MakeButtonMenu());
    pChoose->SetCommandFromMenu(true);
    pChoose->SetAdoptCommandLook(true);
    menus.m_nChosen = 901;
    pChoose->SendMessage(BM_CLICK);
    ASSERT_EQ(3u, menus.m_calls.size());
    EXPECT_TRUE(menus.m_calls[2].bWaited);
    EXPECT_EQ(0x80u | 0x200u, menus.m_calls[2].nFlags & (0x80u | 0x200u));
    EXPECT_EQ(901, pChoose->GetDlgCtrlID());
    CString sText;
    pChoose->GetWindowText(sText);
    EXPECT_STREQ("Lance &mínimo", sText);
    EXPECT_EQ(1, m_parent.CountClicks(901));
}

namespace {

// A 16 x 16 icon of one colour (opaque).
HICON MakeSolidIcon(COLORREF clr)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = 16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    auto* pPixels = static_cast<DWORD*>(pBits);
    for (int i = 0; i < 16 * 16; ++i)
        pPixels[i] = 0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hMask);
    ::PatBlt(hDC, 0, 0, 16, 16, BLACKNESS);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

} // namespace

TEST_F(ButtonTest, IconButtonCentresItsStateImage)
{
    const COLORREF kNormal = RGB(200, 0, 0), kHover = RGB(0, 160, 0), kDisabled = RGB(0, 0, 180);
    auto p = Make<CExtIconButton>("", BS_PUSHBUTTON, CRect(20, 20, 60, 50), 71);
    p->SetButtonIcon(MakeSolidIcon(kHover), MakeSolidIcon(kNormal), MakeSolidIcon(kDisabled));
    p->SetBkColor(RGB(250, 250, 210));
    auto capture = [&](PixelCapture& pixels) {
        p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        ASSERT_TRUE(pixels.CaptureWindow(p->m_hWnd));
    };
    PixelCapture normal;
    capture(normal);
    // The 16 x 16 icon in the 40 x 30 client area: columns 12-27, rows 7-22.
    const RECT rcIcon = {12, 7, 28, 23};
    EXPECT_EQ(16 * 16, normal.CountColor(kNormal, rcIcon));
    EXPECT_EQ(16 * 16, normal.CountColor(kNormal));
    EXPECT_EQ(RGB(250, 250, 210), normal.GetPixel(0, 0));
    EXPECT_EQ(RGB(250, 250, 210), normal.GetPixel(39, 29));

    MouseTo(m_parent.m_hWnd, 40, 35);
    PixelCapture hover;
    capture(hover);
    EXPECT_EQ(16 * 16, hover.CountColor(kHover, rcIcon));

    MouseTo(m_parent.m_hWnd, 300, 200);
    p->EnableWindow(FALSE);
    PixelCapture disabled;
    capture(disabled);
    EXPECT_EQ(16 * 16, disabled.CountColor(kDisabled, rcIcon));

    // Without an icon only the background is painted.
    p->GetButtonIcon().Empty();
    PixelCapture empty;
    capture(empty);
    EXPECT_TRUE(empty.IsUniform(CRect(0, 0, 40, 30), RGB(250, 250, 210)));
}

TEST_F(ButtonTest, PushButtonStatesReachThePainter)
{
    // The theme draws the face; the button must hand it the right state:
    // every look differs from the others on the face (left of the short
    // caption), and the focused look adds its focus frame around the caption.
    auto p = Make<CExtButton>("Ok", BS_PUSHBUTTON, CRect(20, 20, 120, 50), 81);
    auto pDefault = Make<CExtButton>("Ok", BS_DEFPUSHBUTTON, CRect(20, 60, 120, 90), 82);
    auto capture = [&](CWnd& wnd, PixelCapture& pixels) {
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        ASSERT_TRUE(pixels.CaptureWindow(wnd.m_hWnd));
    };
    PixelCapture normal, defaultLook, hover, pressed, focused;
    capture(*p, normal);
    capture(*pDefault, defaultLook);
    MouseTo(m_parent.m_hWnd, 60, 35);
    capture(*p, hover);
    MouseButton(true);
    capture(*p, pressed);
    MouseButton(false);
    MouseTo(m_parent.m_hWnd, 300, 200);
    p->SetFocus();
    capture(*p, focused);
    const PixelCapture* const looks[] = {&normal, &defaultLook, &hover, &pressed};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(looks[i]->GetPixel(10, 15), looks[j]->GetPixel(10, 15)) << i << " vs " << j;
    int nDiffering = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            nDiffering += normal.GetPixel(x, y) != focused.GetPixel(x, y);
    EXPECT_GT(nDiffering, 0);

    // WM_PRINTCLIENT paints the same picture into a given DC.
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 100, 30);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    EXPECT_EQ(1, pDefault->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT));
    PixelCapture printed;
    ASSERT_TRUE(printed.CaptureDC(hDC, CRect(0, 0, 100, 30)));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 100; x += 3)
            EXPECT_EQ(defaultLook.GetPixel(x, y), printed.GetPixel(x, y)) << x << "," << y;
}

namespace {

// Counts the WM_ENABLE messages that painted the button at once (the
// system's owner-draw request or the button's own picture).
class CEnablePaintCounter : public CExtButton
{
public:
    int m_nPaintingEnables = 0;

    void PaintBuffered(CDC& dc, bool bTransparentBackground = false) override
    {
        ++m_nPaints;
        CExtButton::PaintBuffered(dc, bTransparentBackground);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const int nBefore = m_nPaints;
        const LRESULT lResult = CExtButton::WindowProc(message, wParam, lParam);
        if (message == WM_ENABLE && m_nPaints != nBefore)
            ++m_nPaintingEnables;
        return lResult;
    }

private:
    int m_nPaints = 0;
};

} // namespace

TEST_F(ButtonTest, EnablingPaintsAtOnceOnlyOnScreenAndAHiddenButtonShowsTheSameLook)
{
    // The WM_ENABLE posted at attach, and a later disabling: a button on
    // screen repaints at once; one whose parent is not shown yet (a dialog
    // before its modal loop shows it) paints nothing, and when the parent
    // shows, the button looks as freshly painted.
    struct Case
    {
        bool bParentShown;
        int nPaintingEnables;
    };
    for (const Case& c : {Case{true, 2}, Case{false, 0}})
    {
        CParentWnd parent;
        ASSERT_TRUE(parent.Make(360, 240, c.bParentShown));
        CEnablePaintCounter button;
        ASSERT_TRUE(button.Create("Ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 50), &parent, 1));
        PumpPending();
        button.EnableWindow(FALSE);
        PumpPending();
        EXPECT_EQ(c.nPaintingEnables, button.m_nPaintingEnables) << c.bParentShown;
        if (!c.bParentShown)
        {
            parent.ShowWindow(SW_SHOW);
            parent.UpdateWindow();
            PumpPending();
        }
        PixelCapture shown, fresh;
        ASSERT_TRUE(shown.CaptureWindow(button.m_hWnd));
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        ASSERT_TRUE(fresh.CaptureWindow(button.m_hWnd));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(fresh.GetPixel(x, y), shown.GetPixel(x, y)) << c.bParentShown << " " << x << "," << y;
        parent.DestroyWindow();
        PumpPending();
    }
}

TEST_F(ButtonTest, AnimatedThemeBlendsTheHoverAndEndsOnTheHoverLook)
{
    // A theme with animated buttons: hovering starts a blend from the normal
    // to the hover picture, and once it has run the button shows the hover
    // look it would paint without animation.
    CRuntimeClass* pPrevious = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    auto p = Make<CExtButton>("", BS_PUSHBUTTON, CRect(20, 20, 120, 50), 91);
    p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    MouseTo(m_parent.m_hWnd, 60, 35);
    EXPECT_TRUE(p->IsAnimationRunning(CExtButton::ANIM_HOVER_IN));
    EXPECT_TRUE(PumpUntil([&] { return !p->IsAnimationRunning(CExtButton::ANIM_HOVER_IN); }, 5000));
    p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PixelCapture animated;
    ASSERT_TRUE(animated.CaptureWindow(p->m_hWnd));
    // The same look painted directly.
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 100, 30);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    p->Paint(*CDC::FromHandle(hDC));
    PixelCapture direct;
    ASSERT_TRUE(direct.CaptureDC(hDC, CRect(0, 0, 100, 30)));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    EXPECT_EQ(direct.GetPixel(10, 15), animated.GetPixel(10, 15));
    EXPECT_EQ(direct.GetPixel(50, 2), animated.GetPixel(50, 2));
    p->DestroyWindow();
    InstallTheme(pPrevious);
}

TEST_F(ButtonTest, TipWidthAndMenuMessagesForwardedToTheParent)
{
    auto p = Make<CExtButton>("Dica", BS_PUSHBUTTON, CRect(10, 10, 110, 40), 95);
    p->SetTooltipText("Uma linha");
    ASSERT_NE(nullptr, p->GetTooltipWnd());
    EXPECT_EQ(-1, ::SendMessage(p->GetTooltipWnd(), TTM_GETMAXTIPWIDTH, 0, 0));
    p->SetTooltipText("Duas\r\nlinhas");
    EXPECT_EQ(250, ::SendMessage(p->GetTooltipWnd(), TTM_GETMAXTIPWIDTH, 0, 0));

    // The popup menu's registered messages about the button's menu reach the
    // parent, whose answer comes back.
    class CAnsweringParent : public CWnd
    {
    public:
        UINT m_nAsked = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message >= 0xC000)
            {
                m_nAsked = message;
                return 77;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "pai", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CExtButton child;
    ASSERT_TRUE(child.Create("Menu", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &parent, 96));
    const UINT nPrepare = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPrepareMenu);
    EXPECT_EQ(77, child.SendMessage(nPrepare, 0, 0));
    EXPECT_EQ(nPrepare, parent.m_nAsked);
    parent.m_nAsked = 0;
    EXPECT_EQ(0, child.SendMessage(::RegisterWindowMessageA("Outra::mensagem"), 0, 0));
    EXPECT_EQ(0u, parent.m_nAsked);
    parent.DestroyWindow();
}

} // namespace button_test
