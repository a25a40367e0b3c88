// A locale pinned for tests: while the object lives, the toolkit's resource
// manager answers locale queries in one language.
#pragma once

#include "toolkit/base/resource_manager.h"

namespace test_support {

constexpr WORD kLangEnglishUS = 0x0409;
constexpr WORD kLangPortugueseBrazil = 0x0416;

class PinnedLocale
{
public:
    explicit PinnedLocale(WORD nLangId)
    {
        CExtResourceManager* pManager = new CExtResourceManager;
        pManager->AllowCustomLang(true);
        pManager->SetLangIdDesired(nLangId);
        g_ResourceManager.InstallResourceManager(pManager);
    }
    ~PinnedLocale() { g_ResourceManager.InstallResourceManager(nullptr); }
    PinnedLocale(const PinnedLocale&) = delete;
    PinnedLocale& operator=(const PinnedLocale&) = delete;
};

} // namespace test_support
