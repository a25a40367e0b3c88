#include "auction/room.h"

#include <cstring>

CRoom::CRoom(WORD number, LPCSTR name) : m_number(number)
{
    std::memset(m_name, 0, sizeof(m_name));
    if (name != nullptr)
        std::strncpy(m_name, name, kNameLength);
}
