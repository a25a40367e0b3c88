// Regional settings for the formatted edit control's tests: the [Intl]
// values a test needs, handed to the control instead of win.ini.
#pragma once

#include "hedit/hedit_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

struct TestIntl
{
    std::map<std::string, std::string> values;
    int yearMax = 2029;

    static DWORD GetString(void* ctx, const char* key, const char* def, char* buf, DWORD size)
    {
        auto* self = static_cast<TestIntl*>(ctx);
        auto it = self->values.find(key);
        const char* v = it == self->values.end() ? def : it->second.c_str();
        if (size == 0)
            return 0;
        std::snprintf(buf, size, "%s", v);
        return static_cast<DWORD>(std::strlen(buf));
    }
    static UINT GetInt(void* ctx, const char* key, int def)
    {
        auto* self = static_cast<TestIntl*>(ctx);
        auto it = self->values.find(key);
        return it == self->values.end() ? static_cast<UINT>(def) : static_cast<UINT>(std::atoi(it->second.c_str()));
    }
    static int YearMax(void* ctx) { return static_cast<TestIntl*>(ctx)->yearMax; }

    void Apply()
    {
        HEditProfileSource src = {this, GetString, GetInt, YearMax};
        HEditReadLocale(&src);
    }
};

// No [Intl] section at all: the library's defaults.
inline void UseDefaultLocale()
{
    TestIntl intl;
    intl.Apply();
}

// Brazil: decimal ",", thousands ".", dd/mm/yyyy, 24-hour clock.
inline void UseBrazilianLocale()
{
    TestIntl intl;
    intl.values = {{"sThousand", "."}, {"sDecimal", ","}, {"sDate", "/"}, {"sShortDate", "dd/MM/yyyy"},
                   {"sTime", ":"},     {"iTLZero", "1"},  {"iTime", "1"}};
    intl.Apply();
}
