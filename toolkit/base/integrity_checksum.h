// CExtIntegrityCheckSum: the checksum the registry archiver stores beside an
// archived stream and compares when it reads the stream back.
//
// Four 32-bit accumulators take the input bytes in turn (byte 0 the first,
// byte 1 the second, byte 4 the first again...), each running the PJW/ELF
// hash step. The value travels as text: the sixteen bytes of the four
// accumulators, most significant byte first, as upper-case hexadecimal pairs
// separated by single spaces (47 characters).
#pragma once

#include "framework/framework.h"

class CExtIntegrityCheckSum
{
public:
    CExtIntegrityCheckSum() = default;
    virtual ~CExtIntegrityCheckSum() = default;

    // Feeds nCount bytes. Input may be split anywhere: the accumulator that
    // takes the next byte carries over from one call to the next.
    void UpdateBytes(const void* pBytes, size_t nCount);
    // The text form of the four accumulators; the state is not changed.
    void FormatText(CString& strText) const;
    CString FormatText() const;

    DWORD GetAccumulator(int nIndex) const { return m_arrAccumulators[nIndex & 3]; }

    // Length of the text form.
    static const int g_nTextLength = 47;

protected:
    DWORD m_nNextAccumulator = 0; // 0..3
    DWORD m_arrAccumulators[4] = {0, 0, 0, 0};
};
