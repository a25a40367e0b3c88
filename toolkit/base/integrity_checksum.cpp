/*
 * Spreads input bytes over four running hashes and prints them as hexadecimal text, keeping the
 * position between calls so that split input gives the same result as whole input.
 */
#include "toolkit/base/integrity_checksum.h"

void CExtIntegrityCheckSum::UpdateBytes(const void* pBytes, size_t nCount)
{
    const BYTE* p = static_cast<const BYTE*>(pBytes);
    DWORD nIndex = m_nNextAccumulator;
    for (size_t i = 0; i < nCount; ++i)
    {
        DWORD h = (m_arrAccumulators[nIndex] << 4) + p[i];
        const DWORD g = h & 0xF0000000u;
        // The top four bits are folded into bits 4 to 7 and cleared, so the next shift loses
        // nothing: 0x01234567 with byte 0x41 gives 0x123456B1, then 0x023456A1.
        if (g != 0)
            h ^= (g >> 24) ^ g;
        m_arrAccumulators[nIndex] = h;
        nIndex = (nIndex + 1) & 3;
    }
    m_nNextAccumulator = nIndex;
}

void CExtIntegrityCheckSum::FormatText(CString& strText) const
{
    strText.Empty();
    for (int i = 0; i < 4; ++i)
    {
        const DWORD h = m_arrAccumulators[i];
        strText.AppendFormat("%s%02X %02X %02X %02X", i == 0 ? "" : " ", static_cast<unsigned>((h >> 24) & 0xFF),
                             static_cast<unsigned>((h >> 16) & 0xFF), static_cast<unsigned>((h >> 8) & 0xFF),
                             static_cast<unsigned>(h & 0xFF));
    }
}

CString CExtIntegrityCheckSum::FormatText() const
{
    CString strText;
    FormatText(strText);
    return strText;
}
