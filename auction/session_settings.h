// What the session takes from the program's settings. The client reads them
// once, at start-up, into one CSessionSettings value and hands it to the
// session (CAuction::SetSettings); the configuration dialog hands over a
// changed copy. The session core itself reads no settings.
#pragma once

#include "framework/string.h"
#include "auction/cipher.h"

#include <cstring>

struct CSessionSettings
{
    // The central server's host name or address.
    CString serverName;
    // Lines the history keeps (a 16-bit setting compared signed).
    WORD historyMaximum = 50;
    // The login record's cipher key: 16 bytes, no terminator.
    char cipherKey[CKeyStream::KeyLength];

    CSessionSettings() { std::memcpy(cipherKey, kDefaultCipherKey, sizeof(cipherKey)); }
};
