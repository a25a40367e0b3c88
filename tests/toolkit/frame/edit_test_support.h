// Shared by the edit tests: a framework host window that reflects control
// messages to its children, real keyboard input through SendInput with a pump
// that runs the framework's pre-translation, the locale of the number edits,
// and a guard that restores the clipboard's text.
#pragma once

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/base/resource_manager.h"

#include <string>
#include <vector>

namespace edit_test {

// A visible top-level window owned by a framework object, so that it
// reflects WM_CTLCOLOR and notifications to the toolkit's controls.
class HostWnd : public CWnd
{
public:
    HostWnd()
    {
        const char* sClass =
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        CreateEx(WS_EX_TOPMOST, sClass, "edit test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 200, 150, 420, 260,
                 nullptr, nullptr);
        ::SetForegroundWindow(m_hWnd);
        UpdateWindow();
        test_support::PumpPending();
    }
    ~HostWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
        test_support::PumpPending();
    }
};

// Dispatches what is queued, passing each message through the framework's
// pre-translation first (as a dialog or frame message loop does), for a
// fixed span: the display's focus events bring its key state (no key held)
// along, and the platform handles them only in a wait (as this one has) or
// after many messages. Settling the queue instead left them to come between a
// held modifier and its key about once in fifty runs under load (a lost Ctrl
// or Alt, a failed paste); no condition shows they have been handled.
inline void PumpWithPreTranslate(DWORD ms = 30)
{
    const DWORD dwEnd = ::GetTickCount() + ms;
    do
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        ::Sleep(1);
    } while (static_cast<LONG>(::GetTickCount() - dwEnd) < 0);
}

inline INPUT KeyInput(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Presses the keys in order and releases them in reverse order, one event
// at a time as a hand would (the key state is read while each one is
// handled).
inline void PressCombo(const std::vector<WORD>& keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys)
        inputs.push_back(KeyInput(vk, false));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        inputs.push_back(KeyInput(*it, true));
    for (INPUT& in : inputs)
    {
        ::SendInput(1, &in, sizeof(INPUT));
        PumpWithPreTranslate();
    }
}

inline void KeyEvent(WORD vk, bool bUp)
{
    INPUT in = KeyInput(vk, bUp);
    ::SendInput(1, &in, sizeof in);
    PumpWithPreTranslate();
}

// Types characters as the keyboard's Unicode packets.
inline void TypeText(const std::string& s)
{
    std::vector<INPUT> inputs;
    for (char c : s)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<BYTE>(c);
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(in);
        in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    PumpWithPreTranslate();
}

// Makes the resource manager answer locale queries in a language (the
// number and currency edits read theirs when they are made).
class LocaleScope
{
public:
    explicit LocaleScope(WORD nLang)
    {
        CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
        m_bAllowed = pManager->IsCustomLangAllowed();
        m_nLang = pManager->GetLangIdDesired();
        Set(nLang);
    }
    ~LocaleScope()
    {
        g_ResourceManager->AllowCustomLang(m_bAllowed);
        g_ResourceManager->SetLangIdDesired(m_nLang);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    static void Set(WORD nLang)
    {
        g_ResourceManager->AllowCustomLang(true);
        g_ResourceManager->SetLangIdDesired(nLang);
    }

private:
    bool m_bAllowed;
    WORD m_nLang;
};

// Keeps the clipboard's text for the life of the object and puts it back.
class ClipboardGuard
{
public:
    ClipboardGuard() : m_bHadText(false)
    {
        if (::OpenClipboard(nullptr))
        {
            HANDLE h = ::GetClipboardData(CF_TEXT);
            if (h != nullptr)
            {
                const char* p = static_cast<const char*>(::GlobalLock(h));
                if (p != nullptr)
                {
                    m_sText = p;
                    m_bHadText = true;
                    ::GlobalUnlock(h);
                }
            }
            ::CloseClipboard();
        }
    }
    ~ClipboardGuard()
    {
        if (m_bHadText)
            Set(m_sText);
        else if (::OpenClipboard(nullptr))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    static bool Set(const std::string& s)
    {
        if (!::OpenClipboard(nullptr))
            return false;
        ::EmptyClipboard();
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
        char* p = static_cast<char*>(::GlobalLock(h));
        ::memcpy(p, s.c_str(), s.size() + 1);
        ::GlobalUnlock(h);
        const bool bOk = ::SetClipboardData(CF_TEXT, h) != nullptr;
        ::CloseClipboard();
        return bOk;
    }
    static std::string Get()
    {
        std::string s;
        if (!::OpenClipboard(nullptr))
            return s;
        HANDLE h = ::GetClipboardData(CF_TEXT);
        if (h != nullptr)
        {
            const char* p = static_cast<const char*>(::GlobalLock(h));
            if (p != nullptr)
                s = p;
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
        return s;
    }

private:
    bool m_bHadText;
    std::string m_sText;
};

inline std::string WindowText(HWND hWnd)
{
    char buf[512] = {};
    ::GetWindowTextA(hWnd, buf, sizeof buf);
    return buf;
}

inline std::pair<int, int> Selection(HWND hWnd)
{
    DWORD s = 0, e = 0;
    ::SendMessage(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {static_cast<int>(s), static_cast<int>(e)};
}

} // namespace edit_test
