// Shared by the combo-box tests: a framework host window that records the
// selection notifications of its combo, and a fixture creating the combo.
#pragma once

#include "tests/support/test_window.h"
#include "toolkit/frame/combo_box.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace combo_test {

constexpr UINT kComboId = 1001;

class RecordingHost : public CWnd
{
public:
    RecordingHost()
    {
        const char* sClass =
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        CreateEx(0, sClass, "combo test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 200, 150, 460, 300, nullptr,
                 nullptr);
        ::SetForegroundWindow(m_hWnd);
        UpdateWindow();
        test_support::PumpPending();
    }
    ~RecordingHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }

    // CBN_SELCHANGE and CBN_SELENDOK of the combo, in order.
    std::vector<UINT> m_codes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kComboId && (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_SELENDOK))
            m_codes.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ComboFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_host = std::make_unique<RecordingHost>(); }
    void TearDown() override
    {
        m_combo.reset();
        m_host.reset();
        test_support::PumpPending();
    }
    // A combo of the style (CBS_DROPDOWN, CBS_DROPDOWNLIST...) with the items.
    void Create(DWORD dwType, std::initializer_list<const char*> items, int nWidth = 200)
    {
        CreateRaw(dwType | CBS_AUTOHSCROLL, nWidth);
        Fill(items);
    }
    void CreateRaw(DWORD dwStyle, int nWidth = 200)
    {
        m_combo.reset();
        m_combo = std::make_unique<CExtComboBox>();
        ASSERT_TRUE(m_combo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | dwStyle,
                                    CRect(20, 20, 20 + nWidth, 200), m_host.get(), kComboId));
        m_combo->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        test_support::PumpPending();
    }
    void Fill(std::initializer_list<const char*> items)
    {
        m_combo->ResetContent();
        for (const char* s : items)
            m_combo->AddString(s);
    }
    HWND Combo() const { return m_combo->GetSafeHwnd(); }
    HWND Edit() const
    {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(Combo(), &info);
        return info.hwndItem;
    }
    // Drops the list and lets it paint; answers the list window.
    HWND DropDown()
    {
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        m_combo->SetFocus();
        m_combo->ShowDropDown(TRUE);
        test_support::PumpPending();
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(Combo(), &info);
        if (info.hwndList != nullptr)
        {
            ::RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            test_support::PumpPending();
        }
        return info.hwndList;
    }
    // Types characters into the edit as the keyboard would: the key goes
    // through the combo's pre-translation, then the character to the edit.
    void Type(const char* sKeys)
    {
        for (const char* p = sKeys; *p != '\0'; ++p)
        {
            const char ch = *p;
            const WPARAM vk = ch == '\b' ? VK_BACK : static_cast<WPARAM>(LOBYTE(::VkKeyScanA(ch)));
            MSG msg = {Edit(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
            CWnd::WalkPreTranslateTree(nullptr, &msg);
            ::SendMessage(Edit(), WM_CHAR, static_cast<WPARAM>(static_cast<BYTE>(ch)), 0);
            test_support::PumpPending();
        }
    }
    CString Text() const
    {
        CString s;
        m_combo->GetWindowText(s);
        return s;
    }
    // The edit selection as (start, end).
    std::pair<int, int> Selection() const
    {
        const DWORD dw = m_combo->GetEditSel();
        return {LOWORD(dw), HIWORD(dw)};
    }

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<CExtComboBox> m_combo;
};

} // namespace combo_test
