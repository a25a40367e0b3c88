#include "auction/room.h"

#include <cstring>

CRoom::CRoom(WORD number, LPCSTR name) : m_number(number)
{
    std::memset(m_name, 0, sizeof(m_name));
    // At most kNameLength characters; the zeroed last byte stays the end.
    if (name != nullptr)
        std::memcpy(m_name, name, ::strnlen(name, kNameLength));
}
