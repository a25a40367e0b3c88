// String resources through the module's resource-handle chain.
#include <gtest/gtest.h>

#include "framework/module.h"
#include "framework/string.h"

namespace {

TEST(CoreModule, DefaultHandlesAreTheProgram)
{
    EXPECT_EQ(::GetModuleHandleA(nullptr), AfxGetInstanceHandle());
    EXPECT_EQ(::GetModuleHandleA(nullptr), AfxGetResourceHandle());
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
}

TEST(CoreModule, LoadStringThroughTheChain)
{
    CString s;
    ASSERT_TRUE(s.LoadString(20001));
    EXPECT_STREQ("Leilão eletrônico", static_cast<LPCTSTR>(s)); // code page 1252 bytes
    EXPECT_STREQ("Leilão eletrônico", static_cast<LPCTSTR>(CString(static_cast<LPCTSTR>(MAKEINTRESOURCE(20001)))));

    ASSERT_TRUE(s.LoadString(20004));
    EXPECT_EQ(280, s.GetLength()); // longer than any fixed first buffer

    // A resource module without the string: the program is asked next.
    HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(::GetModuleHandleA("kernel32.dll"));
    EXPECT_TRUE(s.LoadString(20001));
    EXPECT_EQ(::GetModuleHandleA(nullptr), AfxFindStringResourceHandle(20001));
    AfxSetResourceHandle(hOld);

    EXPECT_FALSE(s.LoadString(20009)); // same table block, no such string
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CoreModule, AfxLoadStringTruncates)
{
    TCHAR buf[8];
    EXPECT_EQ(7, AfxLoadString(20001, buf, 8));
    EXPECT_STREQ("Leilão ", buf);
    EXPECT_EQ(0, AfxLoadString(20009, buf, 8));
    EXPECT_STREQ("", buf);
}

TEST(CoreModule, FormattingFromResources)
{
    CString s;
    AfxFormatString2(s, 20002, "3", "12");
    EXPECT_STREQ("Lote 3 de 12", static_cast<LPCTSTR>(s));
    AfxFormatString1(s, 20002, "7");
    EXPECT_STREQ("Lote 7 de %2", static_cast<LPCTSTR>(s));
    s.Format(20003u, 42);
    EXPECT_STREQ("Valor: 42", static_cast<LPCTSTR>(s));
}

} // namespace
