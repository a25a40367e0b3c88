/*
 * Checks the lengths a bulk header announces, gathers the packed bytes and turns them into one
 * unpacked buffer. SetHeader and the Append calls come before any unpacking, which works from the
 * header's lengths and CRCs. UnpackInPlace keeps its result in the object until TakeUnpacked
 * passes it to the caller; the destructor frees what was not taken.
 */
#include "auction/packed_transfer.h"

#include "auction/crc16.h"

#include <lzo/lzo1x.h>

#include <cstdlib>
#include <cstring>

bool IsPlausibleBulkHeader(const CBulkHeader& h)
{
    // Only the lengths decide: they size what is allocated and read. The
    // record count only drives the progress display.
    if (h.packedLength < 0 || h.unpackedLength < 0)
        return false;
    // The packed limit also keeps the receiver's packedLength + 1024 within int32_t.
    if (h.packedLength > kMaxPackedLength || h.unpackedLength > kMaxUnpackedLength)
        return false;
    // LZO1X never expands its input by more than n/16 + 64 + 3 bytes.
    const int64_t worst = int64_t(h.unpackedLength) + h.unpackedLength / 16 + 67;
    if (h.packedLength > worst)
        return false;
    // Both lengths are zero or neither is: 5 packed bytes for 0 unpacked ones pass the bound above
    // but fail here.
    return (h.unpackedLength == 0) == (h.packedLength == 0);
}

CPackedTransfer::CPackedTransfer(int32_t capacity)
{
    lzo_init();
    if (capacity < 0)
        capacity = 0;
    m_data = static_cast<uint8_t*>(std::calloc(size_t(capacity) + 1, 1));
    m_capacity = m_data ? capacity : 0;
}

CPackedTransfer::~CPackedTransfer()
{
    Free();
    FreeUnpacked(m_unpacked);
}

void CPackedTransfer::SetHeader(const CBulkHeader& header)
{
    m_unpackedLength = header.unpackedLength;
    m_packedLength = header.packedLength;
    m_unpackedCrc = header.unpackedCrc;
    m_packedCrc = header.packedCrc;
    m_recordCount = header.recordCount;
}

bool CPackedTransfer::Append(const void* bytes, int32_t n)
{
    if (n < 0 || !m_data)
        return false;
    // Growth adds n to the whole capacity, so the new bytes fit however much was used. A buffer of
    // packedLength + 1024 never grows for packedLength bytes.
    if (int64_t(m_used) + n >= m_capacity)
    {
        const int64_t grown = int64_t(m_capacity) + n;
        if (grown > INT32_MAX - 1)
            return false;
        uint8_t* p = static_cast<uint8_t*>(std::realloc(m_data, size_t(grown) + 1));
        if (!p)
            return false;
        std::memset(p + m_capacity, 0, size_t(grown) + 1 - m_capacity);
        m_data = p;
        m_capacity = int32_t(grown);
    }
    std::memcpy(m_data + m_used, bytes, size_t(n));
    m_used += n;
    return true;
}

uint8_t* CPackedTransfer::Unpack(int32_t& length) const
{
    length = 0;
    if (!m_data || m_packedLength < 0 || m_unpackedLength < 0 || m_packedLength > m_used ||
        m_unpackedLength > kMaxUnpackedLength)
        return nullptr;
    if (Crc16(m_data, size_t(m_packedLength)) != m_packedCrc)
        return nullptr;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size_t(m_unpackedLength) + 1));
    if (!out)
        return nullptr;
    lzo_uint produced = 0;
    if (m_packedLength > 0)
    {
        // The safe decompressor stops with an overrun error rather than write
        // past the announced length, and never reads past the packed bytes.
        produced = lzo_uint(m_unpackedLength);
        const int rc = lzo1x_decompress_safe(m_data, lzo_uint(m_packedLength), out, &produced, nullptr);
        if (rc != LZO_E_OK)
            produced = lzo_uint(-1);
    }
    // The impossible length set after a decoder error fails the first test, so the CRC never reads
    // a partly written buffer.
    if (produced != lzo_uint(m_unpackedLength) || Crc16(out, size_t(m_unpackedLength)) != m_unpackedCrc)
    {
        std::free(out);
        return nullptr;
    }
    out[m_unpackedLength] = 0;
    length = m_unpackedLength;
    return out;
}

void CPackedTransfer::FreeUnpacked(uint8_t* data)
{
    std::free(data);
}

void CPackedTransfer::UnpackInPlace()
{
    if (m_unpackedInPlace)
        return;
    // A failed unpack leaves null and length 0 yet counts as done: the packed bytes are freed, so
    // there is no second try.
    m_unpacked = Unpack(m_unpackedUsed);
    m_unpackedInPlace = true;
    Free();
}

uint8_t* CPackedTransfer::TakeUnpacked(int32_t& length)
{
    if (!m_unpackedInPlace)
        return Unpack(length);
    uint8_t* data = m_unpacked;
    length = m_unpackedUsed;
    // Clearing the pointer keeps the destructor from freeing the caller's buffer; a second call
    // gets null and 0.
    m_unpacked = nullptr;
    m_unpackedUsed = 0;
    return data;
}

void CPackedTransfer::Free()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_used = 0;
}
