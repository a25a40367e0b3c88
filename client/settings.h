// The client's two settings in the registry (HKEY_CURRENT_USER, key
// "SOFTWARE\Quillon\TramvoEletronico"): "ServerName", the central server's
// host name (REG_SZ, written without a terminating zero), and
// "MaxMessageSize", the number of lines the history keeps (REG_DWORD).
#pragma once

#include "framework/platform.h"
#include "framework/string.h"

class CAuction;

// The central server's host name used when none is stored.
extern const char kDefaultServerName[];

enum
{
    kDefaultMaxMessages = 30,  // written on first run
    kFallbackMaxMessages = 50, // used when the settings key cannot be read at all
    kMinMaxMessages = 1,
    kMaxMaxMessages = 999,
};

struct CClientSettings
{
    CString serverName;
    int maxMessages = 0;
};

// Reads both settings, writing the defaults of those that are missing or
// unusable. "MaxMessageSize" counts only as a 4-byte REG_DWORD and is clamped
// to 1..999; "ServerName" counts only as a REG_SZ, read bounded to the
// session's host-name capacity and ended at its first zero. Shows "Erro
// criando configuração inicial!" and returns false when the key cannot be
// opened or created or a default cannot be written.
bool LoadClientSettings(CClientSettings& settings);

// Writes both settings; shows "Erro salvando configuração!" once and
// returns false on the first failure (the remaining write is skipped).
bool SaveClientSettings(const CClientSettings& settings);

// Hands the settings to the session: the history limit and the server name
// (bounded to the session's capacity) take effect at once.
void PublishClientSettings(CAuction& session, const CClientSettings& settings);
