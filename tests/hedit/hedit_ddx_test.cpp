// Dialog data exchange of a double through a formatted edit control inside
// a real framework dialog loaded from a resource template.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "hedit/hedit.h"
#include "hedit/hedit_ddx.h"
#include "tests/hedit/hedit_test_locale.h"

#include <string>
#include <vector>

namespace {

// Records message boxes instead of showing them.
class CHEditTestApp : public CWinApp
{
public:
    CHEditTestApp() : CWinApp("HEditTests") {}
    std::vector<std::string> m_prompts;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        m_prompts.push_back(lpszPrompt ? lpszPrompt : "");
        return IDOK;
    }
};
CHEditTestApp theApp;

class CBidDialog : public CDialog
{
public:
    CBidDialog() : CDialog(900u) {}
    double m_amount = 0;
    LRESULT m_lastResult = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        m_lastResult = DDX_HEditDouble(pDX, 1015, m_amount);
    }
};

std::string Shown(HWND ctl)
{
    char buf[128] = {};
    ::GetWindowTextA(ctl, buf, sizeof buf);
    return buf;
}

void Type(HWND ctl, const char* s)
{
    for (; *s; ++s)
        ::SendMessageA(ctl, WM_CHAR, static_cast<unsigned char>(*s), 1);
}

TEST(HEditDdxTest, RoundTripInADialog)
{
    ASSERT_NE(RegisterHEditClasses(), 0u);
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            UseDefaultLocale();
        else
            UseBrazilianLocale();
        theApp.m_prompts.clear();
        CBidDialog dlg;
        dlg.m_amount = 1234.5;
        ASSERT_TRUE(dlg.Create(900u, nullptr));
        dlg.ShowWindow(SW_SHOW);
        HWND ctl = ::GetDlgItem(dlg.m_hWnd, 1015);
        HWND other = ::GetDlgItem(dlg.m_hWnd, 1016);
        ASSERT_TRUE(ctl);
        // Loading: the member's amount is shown, in edit form while the
        // dialog's first field has the focus, formatted once it leaves.
        EXPECT_EQ(::GetFocus(), ctl);
        EXPECT_EQ(Shown(ctl), pass ? "1234,500" : "1234.500");
        ::SetFocus(other);
        EXPECT_EQ(Shown(ctl), pass ? "1.234,500" : "1,234.500");
        EXPECT_EQ(dlg.m_lastResult, 1);

        // Saving what the user typed.
        ::SetFocus(ctl);
        Type(ctl, pass ? "-77,25" : "-77.25");
        ::SetFocus(other);
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_amount, -77.25);
        EXPECT_EQ(dlg.m_lastResult, 8);
        EXPECT_TRUE(theApp.m_prompts.empty());

        // An empty field fails the exchange: the old amount is not taken
        // for the user's, and the focus goes back to the field.
        ::SendMessageA(ctl, HEM_SETVALUE, 0, 0);
        ::SetFocus(other);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_amount, -77.25);
        EXPECT_EQ(::GetFocus(), ctl);
        EXPECT_EQ(theApp.m_prompts.size(), 1u);

        // So does an entry the control refused, also while still focused.
        double v = 10;
        ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
        ::SetWindowTextA(ctl, "1-2");
        ::SetFocus(other);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_amount, -77.25);
        EXPECT_EQ(::GetFocus(), ctl);
        EXPECT_EQ(Shown(ctl), "1-2");
        EXPECT_EQ(theApp.m_prompts.size(), 2u);

        // Corrected by the user while focused: read on the spot.
        ::SendMessageA(ctl, HEM_SETSELEX, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
        Type(ctl, "5");
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_amount, 5);
        dlg.DestroyWindow();
    }
    UseDefaultLocale();
}

} // namespace
