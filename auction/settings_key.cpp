/*
 * Tries to open the settings key under HKEY_CURRENT_USER first and creates it only when the open
 * fails.
 */
#include "auction/settings_key.h"

#include "auction/registry_key.h"

const char kSettingsKeyPath[] = "SOFTWARE\\Quillon\\TramvoEletronico";

void EnsureSettingsKey()
{
    CRegistryKey key;
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER) == ERROR_SUCCESS)
        return;
    bool created = false;
    key.Create(kSettingsKeyPath, HKEY_CURRENT_USER, nullptr, &created, false);
}
