// The client's settings in the registry (HKEY_CURRENT_USER, key
// "SOFTWARE\Quillon\TramvoEletronico"): "ServerName", the central server's
// host name (REG_SZ, written without a terminating zero), "MaxMessageSize",
// the number of lines the history keeps (REG_DWORD), and "CipherKey", the
// deployment's 16-character cipher key of the login (read only; the built-in
// key when it is missing). They are read once into the session's settings
// (CSessionSettings) and handed to the session whole.
#pragma once

#include "framework/platform.h"
#include "auction/session_settings.h"

// HKEY_CURRENT_USER\SOFTWARE\Quillon\TramvoEletronico
extern const char kSettingsKeyPath[];

// The central server's host name used when none is stored.
extern const char kDefaultServerName[];

enum
{
    kDefaultMaxMessages = 30,  // written on first run
    kFallbackMaxMessages = 50, // used when the settings key cannot be read at all
    kMinMaxMessages = 1,
    kMaxMaxMessages = 999,
};

// Makes sure the settings key exists: opens it and, when it does not exist,
// creates it (non-volatile, default security). Reports nothing; without the
// key the settings keep their defaults.
void EnsureSettingsKey();

// The settings start-up uses when the settings key cannot be read at all: the
// default host name, 50 lines and the built-in cipher key.
CSessionSettings FallbackSessionSettings();

// Reads the three settings into settings, writing the defaults of the first
// two when they are missing or unusable. "MaxMessageSize" counts only as a
// 4-byte REG_DWORD and is clamped to 1..999; "ServerName" counts only as a
// REG_SZ, read bounded to the session's host-name capacity and ended at its
// first zero; "CipherKey" counts only with exactly 16 characters. Shows
// "Erro criando configuração inicial!" and returns false, settings unchanged,
// when the key cannot be opened or created or a default cannot be written.
bool LoadClientSettings(CSessionSettings& settings);

// Writes "MaxMessageSize" and "ServerName"; shows "Erro salvando
// configuração!" once and returns false on the first failure (the remaining
// write is skipped).
bool SaveClientSettings(const CSessionSettings& settings);

// The history maximum clamped to the range the dialog accepts (1..999).
WORD ClampMaxMessages(long value);
