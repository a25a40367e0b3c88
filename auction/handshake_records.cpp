#include "auction/handshake_records.h"

#include "auction/cipher.h"
#include "auction/crc16.h"

#include <cstring>

namespace {

// Copies text into a field, never past it; the field ends in a zero unless
// the text fills it exactly (the password field is then terminated by the
// zero that follows it in the record).
void CopyField(char* field, size_t size, const char* text, bool mayFill)
{
    std::memset(field, 0, size);
    if (!text)
        return;
    const size_t room = mayFill ? size : size - 1;
    std::memcpy(field, text, strnlen(text, room));
}

} // namespace

void BuildHello(CHelloRecord& hello)
{
    std::memset(&hello, 0, sizeof(hello));
    hello.magic = CHelloRecord::Magic;
}

void BuildLogin(CLoginRecord& login, const char* user, const char* password, int32_t lastSerial, uint32_t versionHigh,
                uint32_t versionLow, int32_t random, const char* key)
{
    std::memset(&login, 0, sizeof(login));
    login.code = CLoginRecord::Code;
    login.lastSerial = lastSerial;
    CopyField(login.login, sizeof(login.login), user, false);
    CopyField(login.password, sizeof(login.password), password, true);
    login.versionHigh = versionHigh;
    login.versionLow = versionLow;
    login.random = random;
    login.crc = Crc16(&login, offsetof(CLoginRecord, crc));
    CKeyStream().Encipher(key, &login, sizeof(login));
}

bool OpenLogin(CLoginRecord& login, const char* key)
{
    CKeyStream().Encipher(key, &login, sizeof(login));
    return login.code == CLoginRecord::Code && login.crc == Crc16(&login, offsetof(CLoginRecord, crc));
}
