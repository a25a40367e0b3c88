#include "client/settings.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/registry_key.h"
#include "auction/settings_key.h"

#include <cstring>
#include <vector>

const char kDefaultServerName[] = "tramvo.quillon.com.br";

namespace {

const char kMaxMessageSize[] = "MaxMessageSize";
const char kServerName[] = "ServerName";

void ShowLoadError()
{
    AppMessageBox("Erro criando configuração inicial!", "", MB_ICONHAND);
}

void ShowSaveError()
{
    AppMessageBox("Erro salvando configuração!", "", MB_ICONHAND);
}

int ClampMaxMessages(long value)
{
    if (value < kMinMaxMessages)
        return kMinMaxMessages;
    if (value > kMaxMaxMessages)
        return kMaxMaxMessages;
    return int(value);
}

// The count, when the value is a 4-byte REG_DWORD.
bool ReadMaxMessages(HKEY key, int& out)
{
    DWORD type = 0, value = 0, size = sizeof(value);
    if (RegQueryValueExA(key, kMaxMessageSize, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof(value))
        return false;
    out = ClampMaxMessages(long(int32_t(value)));
    return true;
}

bool WriteMaxMessages(HKEY key, int count)
{
    const DWORD value = DWORD(count);
    return RegSetValueExA(key, kMaxMessageSize, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

// The server name, when the value is a string; bounded to the session's
// capacity and ended at the first zero (stored with or without one).
bool ReadServerName(HKEY key, CString& out)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, kServerName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    std::vector<char> buffer(size_t(size) + 1, '\0');
    if (RegQueryValueExA(key, kServerName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    if (size >= buffer.size())
        size = DWORD(buffer.size() - 1);
    buffer[size] = '\0';
    if (std::strlen(buffer.data()) > CAuction::HostNameLength)
        buffer[CAuction::HostNameLength] = '\0';
    out = buffer.data();
    return true;
}

bool WriteServerName(HKEY key, LPCSTR name)
{
    // Written without the terminating zero: readers take the data bytes.
    return RegSetValueExA(key, kServerName, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), DWORD(std::strlen(name))) ==
           ERROR_SUCCESS;
}

} // namespace

bool LoadClientSettings(CClientSettings& settings)
{
    CRegistryKey key;
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER) != ERROR_SUCCESS &&
        key.Create(kSettingsKeyPath, HKEY_CURRENT_USER) != ERROR_SUCCESS)
    {
        ShowLoadError();
        return false;
    }
    if (!ReadMaxMessages(key, settings.maxMessages))
    {
        settings.maxMessages = kDefaultMaxMessages;
        if (!WriteMaxMessages(key, settings.maxMessages))
        {
            key.Close();
            ShowLoadError();
            return false;
        }
    }
    if (!ReadServerName(key, settings.serverName))
    {
        settings.serverName = kDefaultServerName;
        if (!WriteServerName(key, settings.serverName))
        {
            key.Close();
            ShowLoadError();
            return false;
        }
    }
    return true;
}

bool SaveClientSettings(const CClientSettings& settings)
{
    CRegistryKey key;
    if (key.Open(kSettingsKeyPath, HKEY_CURRENT_USER) != ERROR_SUCCESS)
    {
        ShowSaveError();
        return false;
    }
    if (!WriteMaxMessages(key, ClampMaxMessages(settings.maxMessages)) || !WriteServerName(key, settings.serverName))
    {
        key.Close();
        ShowSaveError();
        return false;
    }
    return true;
}

void PublishClientSettings(CAuction& session, const CClientSettings& settings)
{
    session.SetHistoryMaximum(WORD(ClampMaxMessages(settings.maxMessages)));
    session.SetHostName(settings.serverName);
}
