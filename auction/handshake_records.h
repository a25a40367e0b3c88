// The records of the login handshake, exactly as they travel on the wire:
// packed, little-endian. The login reply is a 60-byte CServerMessage.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Client to server, first record of a connection.
struct CHelloRecord
{
    enum : uint16_t
    {
        Magic = 0x55AA
    };
    uint16_t magic;   // 0  0x55AA
    uint8_t zero[50]; // 2
};

// Server to client, answer to the hello.
struct CGreetingRecord
{
    uint8_t unused[176];          // 0   not read
    int32_t sessionId;            // 176
    uint32_t requiredVersionLow;  // 180
    uint32_t requiredVersionHigh; // 184
    uint8_t unused2[16];          // 188 not read
};

// Client to server, enciphered as a whole after the CRC is set.
struct CLoginRecord
{
    enum : uint16_t
    {
        Code = 270
    };
    uint16_t zero0;       // 0
    uint16_t code;        // 2   270
    int32_t lastSerial;   // 4
    char login[20];       // 8   NUL-terminated
    char password[20];    // 28  NUL-terminated when shorter than 20
    uint32_t zero48;      // 48  terminates a 20-character password
    uint32_t versionHigh; // 52
    uint32_t versionLow;  // 56
    int32_t random;       // 60
    uint32_t zero64;      // 64
    uint16_t crc;         // 68  CRC-16 of bytes 0-67
};

#pragma pack(pop)

static_assert(sizeof(CHelloRecord) == 52, "hello record is 52 bytes");
static_assert(sizeof(CGreetingRecord) == 204, "greeting record is 204 bytes");
static_assert(offsetof(CGreetingRecord, sessionId) == 176, "greeting layout");
static_assert(offsetof(CGreetingRecord, requiredVersionHigh) == 184, "greeting layout");
static_assert(sizeof(CLoginRecord) == 70, "login record is 70 bytes");
static_assert(offsetof(CLoginRecord, password) == 28, "login layout");
static_assert(offsetof(CLoginRecord, versionHigh) == 52, "login layout");
static_assert(offsetof(CLoginRecord, crc) == 68, "login layout");

// Reply codes of the login.
enum LoginReplyCode : uint16_t
{
    LoginAccepted = 250, // new session: serial and session id taken
    LoginResumed = 260,  // known session
    LoginRefused = 280,  // user not recognised
};

// Fills the hello record.
void BuildHello(CHelloRecord& hello);

// Fills the login record (texts cut to fit their fields and always
// terminated inside them), sets its CRC and enciphers it with the key.
void BuildLogin(CLoginRecord& login, const char* user, const char* password, int32_t lastSerial, uint32_t versionHigh,
                uint32_t versionLow, int32_t random, const char* key);

// Deciphers a received login in place and checks its CRC and code (the
// server side of BuildLogin).
bool OpenLogin(CLoginRecord& login, const char* key);
