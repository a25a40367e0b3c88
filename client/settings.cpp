/*
 * Keeps the session settings in one registry key under HKEY_CURRENT_USER. LoadClientSettings reads
 * into a working copy, writes defaults for a missing message count or server name, and hands the
 * copy over only when all went well. SaveClientSettings stores the count and the name but not the
 * cipher key, which is only ever read. Both report a failure in a message box and return false.
 */
#include "client/settings.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "client/app.h"
#include "framework/registry_key.h"

#include <cstring>
#include <vector>

const char kSettingsKeyPath[] = "SOFTWARE\\Quillon\\TramvoEletronico";
const char kDefaultServerName[] = "tramvo.quillon.com.br";

namespace {

const char kMaxMessageSize[] = "MaxMessageSize";
const char kServerName[] = "ServerName";
const char kCipherKey[] = "CipherKey";

void ShowLoadError()
{
    AppMessageBox("Erro criando configuração inicial!", kProductName, MB_ICONHAND);
}

void ShowSaveError()
{
    AppMessageBox("Erro salvando configuração!", kProductName, MB_ICONHAND);
}

// The count, when the value is a 4-byte REG_DWORD.
bool ReadMaxMessages(const CRegistryKey& key, WORD& out)
{
    DWORD type = 0, value = 0, size = sizeof(value);
    if (key.QueryValue(kMaxMessageSize, type, &value, size) != ERROR_SUCCESS)
        return false;
    // The same value name could hold another type or length; then it counts as missing, and
    // LoadClientSettings overwrites it with the default.
    if (type != REG_DWORD || size != sizeof(value))
        return false;
    // The stored bits are read as signed: 0xFFFFFFFF reaches the clamp as -1, not as 4294967295.
    out = ClampMaxMessages(static_cast<long>(static_cast<int32_t>(value)));
    return true;
}

bool WriteMaxMessages(CRegistryKey& key, int count)
{
    const DWORD value = static_cast<DWORD>(count);
    return key.SetValue(kMaxMessageSize, REG_DWORD, &value, sizeof(value)) == ERROR_SUCCESS;
}

// The server name, when the value is a string; bounded to the session's
// capacity and ended at the first zero (stored with or without one).
bool ReadServerName(const CRegistryKey& key, CString& out)
{
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and the size; the second fetches
    // the data.
    if (key.QueryValue(kServerName, type, nullptr, size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // The spare byte leaves room for a terminator when the data was stored without one.
    std::vector<char> buffer(size_t(size) + 1, '\0');
    if (key.QueryValue(kServerName, type, buffer.data(), size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    if (size >= buffer.size())
        size = DWORD(buffer.size() - 1);
    buffer[size] = '\0';
    if (std::strlen(buffer.data()) > CAuction::HostNameLength)
        buffer[CAuction::HostNameLength] = '\0';
    out = buffer.data();
    return true;
}

bool WriteServerName(CRegistryKey& key, LPCSTR name)
{
    // Written without the terminating zero: readers take the data bytes.
    return key.SetValue(kServerName, REG_SZ, name, DWORD(std::strlen(name))) == ERROR_SUCCESS;
}

// The cipher key, when the value holds exactly 16 characters (a string
// value counts its terminator; binary data does not).
void ReadCipherKey(const CRegistryKey& key, char (&out)[CKeyStream::KeyLength])
{
    char value[64] = {};
    DWORD type = 0;
    // Data longer than 63 bytes does not fit, the query fails, and the caller's key stays as it
    // was.
    DWORD size = sizeof(value) - 1;
    if (key.QueryValue(kCipherKey, type, value, size) == ERROR_SUCCESS && (type == REG_SZ || type == REG_BINARY))
    {
        // A 16-character string stored with its terminator has size 17 but length 16, so it is
        // accepted; 17 bytes of binary data are not.
        const size_t length = type == REG_SZ ? strnlen(value, size) : size;
        if (length == CKeyStream::KeyLength)
            std::memcpy(out, value, CKeyStream::KeyLength);
    }
    SecureZeroMemory(value, sizeof(value));
}

} // namespace

WORD ClampMaxMessages(long value)
{
    // The range is checked before narrowing to WORD: 70000 would otherwise wrap to 4464.
    if (value < kMinMaxMessages)
        return kMinMaxMessages;
    if (value > kMaxMaxMessages)
        return kMaxMaxMessages;
    return static_cast<WORD>(value);
}

void EnsureSettingsKey()
{
    CRegistryKey key;
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ) == ERROR_SUCCESS)
        return;
    bool created = false;
    // The result is not examined: LoadClientSettings opens or creates the key again and reports a
    // failure.
    key.Create(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ, nullptr, &created, false);
}

// Works without the registry, so these settings are available even when loading has failed.
CSessionSettings FallbackSessionSettings()
{
    CSessionSettings settings;
    settings.serverName = kDefaultServerName;
    settings.historyMaximum = kFallbackMaxMessages;
    return settings;
}

bool LoadClientSettings(CSessionSettings& settings)
{
    // Starting from the caller's values means that a missing or unsuitable cipher key leaves the
    // caller's own in place.
    CSessionSettings loaded = settings;
    // Reading is all, unless a default has to be written.
    CRegistryKey key;
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ) != ERROR_SUCCESS &&
        key.Create(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
    {
        ShowLoadError();
        return false;
    }
    // Both reads run before either result is tested, so one missing value does not keep the other
    // from being loaded.
    const bool hasCount = ReadMaxMessages(key, loaded.historyMaximum);
    const bool hasName = ReadServerName(key, loaded.serverName);
    ReadCipherKey(key, loaded.cipherKey);
    if (!hasCount || !hasName)
    {
        // A key that was just created already has write access; one opened for reading is opened
        // again, so write access is requested only when a default must be stored.
        if ((key.GetAccess() & KEY_SET_VALUE) == 0 &&
            key.Open(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        {
            ShowLoadError();
            return false;
        }
        if (!hasCount)
        {
            loaded.historyMaximum = kDefaultMaxMessages;
            if (!WriteMaxMessages(key, loaded.historyMaximum))
            {
                key.Close();
                ShowLoadError();
                return false;
            }
        }
        if (!hasName)
        {
            loaded.serverName = kDefaultServerName;
            if (!WriteServerName(key, loaded.serverName))
            {
                key.Close();
                ShowLoadError();
                return false;
            }
        }
    }
    // Reached only after the needed defaults are stored, so a failed load leaves the caller's
    // settings unchanged.
    settings = loaded;
    SecureZeroMemory(loaded.cipherKey, sizeof(loaded.cipherKey));
    return true;
}

bool SaveClientSettings(const CSessionSettings& settings)
{
    CRegistryKey key;
    // Opens but does not create the key, so it must already exist from LoadClientSettings or
    // EnsureSettingsKey.
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_SET_VALUE) != ERROR_SUCCESS)
    {
        ShowSaveError();
        return false;
    }
    // The count goes first: if it fails the name is not tried, and if the name fails the new count
    // remains stored.
    if (!WriteMaxMessages(key, ClampMaxMessages(settings.historyMaximum)) || !WriteServerName(key, settings.serverName))
    {
        key.Close();
        ShowSaveError();
        return false;
    }
    return true;
}
