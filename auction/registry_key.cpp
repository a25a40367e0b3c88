/*
 * Opens or creates a key and holds its handle until Close. Both ways close the earlier key first,
 * so one object holds at most one key, and a failed call leaves it closed.
 */
#include "auction/registry_key.h"

LONG CRegistryKey::Open(LPCSTR path, HKEY root)
{
    Close();
    HKEY key = nullptr;
    const LONG rc = ::RegOpenKeyExA(root, path, 0, m_access, &key);
    if (rc == ERROR_SUCCESS)
    {
        // The root is only remembered for GetRoot; Close does not close it.
        m_hRoot = root;
        m_hKey = key;
    }
    return rc;
}

LONG CRegistryKey::Create(LPCSTR path, HKEY root, LPSECURITY_ATTRIBUTES security, bool* created, bool isVolatile)
{
    Close();
    // Stays false when the call fails or the key already existed.
    if (created != nullptr)
        *created = false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG rc =
        ::RegCreateKeyExA(root, path, 0, nullptr, isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, m_access,
                          security, &key, &disposition);
    if (rc == ERROR_SUCCESS)
    {
        m_hRoot = root;
        m_hKey = key;
        if (created != nullptr)
            *created = disposition == REG_CREATED_NEW_KEY;
    }
    return rc;
}

void CRegistryKey::Close()
{
    if (m_hKey != nullptr)
    {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    m_hRoot = nullptr;
}
