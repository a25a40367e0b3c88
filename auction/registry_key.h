// A registry key handle with the root it was opened under, opened with full
// access. Open and Create return the platform's error code (0 = success);
// the destructor closes whatever is open.
#pragma once

#include "framework/platform.h"

class CRegistryKey
{
public:
    CRegistryKey() = default;
    ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    LONG Open(LPCSTR path, HKEY root = HKEY_CURRENT_USER);
    // Opens the key, creating it when it does not exist. *created (optional)
    // tells whether it was created; isVolatile makes a new key volatile.
    LONG Create(LPCSTR path, HKEY root = HKEY_CURRENT_USER, LPSECURITY_ATTRIBUTES security = nullptr,
                bool* created = nullptr, bool isVolatile = false);
    void Close();

    HKEY GetHandle() const { return m_hKey; }
    HKEY GetRoot() const { return m_hRoot; }
    bool IsOpen() const { return m_hKey != nullptr; }
    operator HKEY() const { return m_hKey; }

private:
    HKEY m_hRoot = nullptr;
    HKEY m_hKey = nullptr;
    REGSAM m_access = KEY_ALL_ACCESS;
};
