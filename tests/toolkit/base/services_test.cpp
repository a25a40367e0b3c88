// Installed services: the default answers, the scoped installer and the
// list of what is installed.
#include <gtest/gtest.h>

#include "toolkit/base/services.h"

#include <algorithm>

namespace {

// Installs stack objects as the service behind one interface and checks which object answers. The
// interface is its own default: its method gives 0 while nothing is installed, and the two derived
// classes give 42 and 17, so the number tells who was reached. What is installed outlives a single
// call, so scopes put the earlier pointer back as they end and the next test starts from the
// defaults.
class CGreetingServices
{
public:
    static constexpr const char* kServiceName = "CGreetingServices";
    virtual ~CGreetingServices() = default;
    virtual int Answer() { return 0; }
};

class CFortyTwo : public CGreetingServices
{
public:
    int Answer() override { return 42; }
};

class CSevenTeen : public CGreetingServices
{
public:
    int Answer() override { return 17; }
};

// Compares characters, not addresses: the CString on the left makes == a text comparison with
// pszName.
bool Listed(const char* pszName)
{
    const std::vector<CString> names = CExtServices::ListInstalled();
    return std::any_of(names.begin(), names.end(), [&](const CString& s) { return s == pszName; });
}

} // namespace

TEST(Services, NothingInstalledAnswersTheInterfaceDefaults)
{
    EXPECT_EQ(nullptr, CExtServices::Installed<CGreetingServices>());
    EXPECT_EQ(0, CExtServices::Get<CGreetingServices>().Answer());
    EXPECT_FALSE(Listed("CGreetingServices"));
}

TEST(Services, ScopesNestAndPutBackWhatWasThere)
{
    // Both objects are declared before the scopes, so they are destroyed after the scopes have let
    // go of their addresses.
    CFortyTwo outer;
    CSevenTeen inner;
    {
        CExtServices::Scope<CGreetingServices> scopeOuter(&outer);
        EXPECT_EQ(42, CExtServices::Get<CGreetingServices>().Answer());
        EXPECT_TRUE(Listed("CGreetingServices"));
        {
            CExtServices::Scope<CGreetingServices> scopeInner(&inner);
            EXPECT_EQ(17, CExtServices::Get<CGreetingServices>().Answer());
            {
                // A test can make the defaults answer for a while.
                CExtServices::Scope<CGreetingServices> scopeNone(nullptr);
                EXPECT_EQ(0, CExtServices::Get<CGreetingServices>().Answer());
            }
            EXPECT_EQ(&inner, CExtServices::Installed<CGreetingServices>());
        }
        EXPECT_EQ(&outer, CExtServices::Installed<CGreetingServices>());
        EXPECT_NE(-1, CExtServices::Dump().Find("CGreetingServices: installed"));
    }
    EXPECT_EQ(nullptr, CExtServices::Installed<CGreetingServices>());
    EXPECT_FALSE(Listed("CGreetingServices"));
    // The dump still has a line for the interface when nothing is installed, whereas the list
    // drops the name.
    EXPECT_NE(-1, CExtServices::Dump().Find("CGreetingServices: default"));
}

TEST(Services, UninstallOnlyRemovesTheOneInstalled)
{
    CFortyTwo installed;
    CSevenTeen other;
    CExtServices::Scope<CGreetingServices> scope(&installed);
    // The argument names the object to take out, so a caller whose object is not the installed one
    // changes nothing.
    CExtServices::Uninstall<CGreetingServices>(&other);
    EXPECT_EQ(&installed, CExtServices::Installed<CGreetingServices>());
    CExtServices::Uninstall<CGreetingServices>(&installed);
    EXPECT_EQ(nullptr, CExtServices::Installed<CGreetingServices>());
}
