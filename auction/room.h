// One auction room the user chose, with its tenders.
#pragma once

#include "framework/platform.h"
#include "auction/tender.h"

// The name is copied, so the caller's string need not outlive the constructor.
class CRoom
{
public:
    enum
    {
        kNameLength = 51
    };

    CRoom(WORD number, LPCSTR name);
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    WORD GetNumber() const { return m_number; }
    LPCSTR GetName() const { return m_name; }
    CTenderArray& GetTenders() { return m_tenders; }
    const CTenderArray& GetTenders() const { return m_tenders; }

private:
    WORD m_number;
    // The extra byte holds the terminator, so a name of the full 51 characters still ends.
    char m_name[kNameLength + 1];
    CTenderArray m_tenders;
};
