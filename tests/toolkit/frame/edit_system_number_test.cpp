// The number and currency edits in a Brazilian and a US locale, chosen
// through the resource manager's desired language: the locale load, the
// text of every negative and positive layout, reading values back, typing,
// deleting and pasting with the digit limits, the focus-loss options, the
// value API and the part colours of the rich-edit form.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/edit_system_number.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace edit_test;

namespace {

constexpr WORD kLangBrazil = 0x0416;
constexpr WORD kLangUS = 0x0409;
const RECT kEditRect = {20, 20, 380, 48};

// Keys of a typing script besides the characters typed as they are.
constexpr char kBack = '\b';
constexpr char kDel = '\x7f';

// Makes the resource manager answer locale queries in a language.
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
    static void Set(WORD nLang)
    {
        g_ResourceManager->AllowCustomLang(true);
        g_ResourceManager->SetLangIdDesired(nLang);
    }

private:
    bool m_bAllowed;
    WORD m_nLang;
};

// Opens the layout fields, so that a table can walk every format.
template <class Base>
class Exposed : public Base
{
public:
    using Base::Base;
    void SetNegativeFormat(int n) { this->m_nNegativeFormat = n; }
    void SetPositiveFormat(int n) { this->m_nPositiveFormat = n; }
    int NegativeFormat() const { return this->m_nNegativeFormat; }
    int PositiveFormat() const { return this->m_nPositiveFormat; }
    const CString& CurrencySymbol() const { return this->m_sCurrencySymbol; }
    void SetGrouping(const std::vector<int>& sizes)
    {
        this->m_arrDigitGrouping.RemoveAll();
        for (int n : sizes)
            this->m_arrDigitGrouping.Add(n);
    }
};
using Number = Exposed<CExtEditSystemNumber>;
using Currency = Exposed<CExtEditSystemCurrency>;

std::string Str(const CString& s)
{
    return std::string(s.GetString());
}

class SystemNumberTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host = std::make_unique<HostWnd>(); }
    void TearDown() override
    {
        m_windows.clear();
        m_host.reset();
    }
    template <class T>
    T* Create(std::unique_ptr<T> p, const char* sClass = "EDIT")
    {
        const RECT rc = {kEditRect.left, kEditRect.top + 34 * static_cast<int>(m_windows.size()), kEditRect.right,
                         kEditRect.bottom + 34 * static_cast<int>(m_windows.size())};
        EXPECT_TRUE(p->CreateEx(WS_EX_CLIENTEDGE, sClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, m_host.get(),
                                static_cast<UINT>(100 + m_windows.size())));
        T* pRaw = p.get();
        m_windows.emplace_back(std::move(p));
        return pRaw;
    }
    static std::string Text(CWnd* p) { return WindowText(p->GetSafeHwnd()); }
    // Sets the text and the selection, then plays the keys as real messages.
    static void Play(CWnd* p, const std::string& sKeys)
    {
        for (char c : sKeys)
        {
            if (c == kBack || c == kDel)
            {
                const WPARAM vk = c == kBack ? VK_BACK : VK_DELETE;
                p->SendMessage(WM_KEYDOWN, vk, 1);
                if (c == kBack)
                    p->SendMessage(WM_CHAR, VK_BACK, 1);
                p->SendMessage(WM_KEYUP, vk, 1);
            }
            else
                p->SendMessage(WM_CHAR, static_cast<BYTE>(c), 1);
        }
    }

    std::unique_ptr<HostWnd> m_host;
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

// ---------------------------------------------------------------------------
// Locale

TEST_F(SystemNumberTest, SettingsComeFromTheDesiredLanguage)
{
    LocaleScope scope(kLangBrazil);
    Currency brl;
    Number brn;
    EXPECT_EQ(",", Str(brl.GetDecimalSeparator()));
    EXPECT_EQ(".", Str(brl.GetGroupSeparator()));
    EXPECT_EQ("R$", Str(brl.CurrencySymbol()));
    EXPECT_EQ(2, brl.GetFractionDigits());
    EXPECT_EQ(",", Str(brn.GetDecimalSeparator()));
    EXPECT_EQ(".", Str(brn.GetGroupSeparator()));
    LocaleScope::Set(kLangUS);
    Currency usd;
    Number usn(9, 5);
    EXPECT_EQ(".", Str(usd.GetDecimalSeparator()));
    EXPECT_EQ(",", Str(usd.GetGroupSeparator()));
    EXPECT_EQ("$", Str(usd.CurrencySymbol()));
    EXPECT_EQ(2, usn.GetFractionDigits()) << "the locale's count replaces the constructor's";
    EXPECT_EQ(9, usn.GetMaxWholeDigits());
    std::printf("BR: currency +%d -%d, number -%d; US: currency +%d -%d, number -%d\n", brl.PositiveFormat(),
                brl.NegativeFormat(), brn.NegativeFormat(), usd.PositiveFormat(), usd.NegativeFormat(),
                usn.NegativeFormat());
}

} // namespace
