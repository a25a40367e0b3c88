// A registry key handle with the root it was opened under and the access it
// was opened with: read-only (KEY_READ) unless the caller asks for more. Open
// and Create return the platform's error code (0 = success); the destructor
// closes whatever is open.
#pragma once

#include "framework/platform.h"

class CRegistryKey
{
public:
    CRegistryKey() = default;
    ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    LONG Open(LPCSTR path, HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_READ);
    // Opens the key, creating it when it does not exist. *created (optional)
    // tells whether it was created; isVolatile makes a new key volatile.
    LONG Create(LPCSTR path, HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_READ | KEY_WRITE,
                LPSECURITY_ATTRIBUTES security = nullptr, bool* created = nullptr, bool isVolatile = false);
    void Close();

    // Reads a value: its type, and its data into data (size bytes at most;
    // size becomes the data's length). data may be null to ask the length.
    LONG QueryValue(LPCSTR name, DWORD& type, void* data, DWORD& size) const;
    // Writes size bytes of data as a value of the given type.
    LONG SetValue(LPCSTR name, DWORD type, const void* data, DWORD size);

    HKEY GetHandle() const { return m_hKey; }
    HKEY GetRoot() const { return m_hRoot; }
    REGSAM GetAccess() const { return m_access; }
    bool IsOpen() const { return m_hKey != nullptr; }
    operator HKEY() const { return m_hKey; }

private:
    HKEY m_hRoot = nullptr;
    HKEY m_hKey = nullptr;
    REGSAM m_access = 0;
};
