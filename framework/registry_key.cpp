/*
 * Wraps the ANSI registry calls around one owned key handle. Open and Create first close the
 * current key and store handle, root and access only after the platform reports success;
 * QueryValue and SetValue then work on that handle and return ERROR_INVALID_HANDLE when there is
 * none. Close puts all three fields back to empty, so a second call does nothing more.
 */
#include "framework/registry_key.h"

LONG CRegistryKey::Open(LPCSTR path, HKEY root, REGSAM access)
{
    // The old key goes first, so a failed open leaves the object closed rather than on its
    // previous key.
    Close();
    HKEY key = nullptr;
    const LONG rc = ::RegOpenKeyExA(root, path, 0, access, &key);
    if (rc == ERROR_SUCCESS)
    {
        m_hRoot = root;
        m_hKey = key;
        m_access = access;
    }
    return rc;
}

LONG CRegistryKey::Create(LPCSTR path, HKEY root, REGSAM access, LPSECURITY_ATTRIBUTES security, bool* created,
                          bool isVolatile)
{
    Close();
    if (created != nullptr)
        *created = false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG rc =
        ::RegCreateKeyExA(root, path, 0, nullptr, isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, access,
                          security, &key, &disposition);
    if (rc == ERROR_SUCCESS)
    {
        m_hRoot = root;
        m_hKey = key;
        m_access = access;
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
    m_access = 0;
}

LONG CRegistryKey::QueryValue(LPCSTR name, DWORD& type, void* data, DWORD& size) const
{
    if (m_hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    return ::RegQueryValueExA(m_hKey, name, nullptr, &type, static_cast<BYTE*>(data), &size);
}

LONG CRegistryKey::SetValue(LPCSTR name, DWORD type, const void* data, DWORD size)
{
    if (m_hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    return ::RegSetValueExA(m_hKey, name, 0, type, static_cast<const BYTE*>(data), size);
}
