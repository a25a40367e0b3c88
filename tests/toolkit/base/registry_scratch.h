// Scratch registry keys of the toolkit tests, below HKCU\Software\LeilaoTests.
#pragma once

#include "toolkit/base/registry_archiver.h"

namespace registry_test {

// Removes the key (a path below HKCU) with everything below it, then
// Software\LeilaoTests when nothing else is left there.
inline void RemoveScratchKey(LPCTSTR lpszKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, lpszKey, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS)
    {
        DeleteRegistrySubKeys(hKey);
        ::RegCloseKey(hKey);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, lpszKey);
    }
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\LeilaoTests"); // only when nothing else is below
}

} // namespace registry_test
