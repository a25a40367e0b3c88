// The bulk transfer of the chosen rooms' contents: its wire framing and the
// received, still packed data (CPackedTransfer) that the receiving thread
// hands to the main frame, which unpacks it.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Server to client, opens the transfer.
struct CBulkHeader
{
    enum : uint8_t
    {
        Type = 9
    };
    uint8_t type;           // 0   9
    uint8_t unused1[7];     // 1
    int32_t recordCount;    // 8   number of bulk records (progress)
    int32_t packedLength;   // 12
    int32_t unpackedLength; // 16
    uint16_t packedCrc;     // 20
    uint16_t unpackedCrc;   // 22
    uint8_t unused2[64];    // 24
};

// One block of packed data; the last one is still 406 bytes long.
struct CBulkBlock
{
    enum
    {
        Payload = 400
    };
    uint8_t unused1[4];    // 0
    uint8_t data[Payload]; // 4
    uint8_t unused2[2];    // 404
};

// Server to client, closes the transfer.
struct CBulkTrailer
{
    enum : uint8_t
    {
        Type = 0xFF
    };
    uint8_t type; // 0   0xFF
    uint8_t unused[87];
};

#pragma pack(pop)

static_assert(sizeof(CBulkHeader) == 88, "bulk header is 88 bytes");
static_assert(offsetof(CBulkHeader, unpackedCrc) == 22, "bulk header layout");
static_assert(sizeof(CBulkBlock) == 406, "bulk block is 406 bytes");
static_assert(sizeof(CBulkTrailer) == 88, "bulk trailer is 88 bytes");

// Size of one unpacked bulk record.
const int kBulkRecordSize = 88;

// Largest lengths a transfer may announce. The largest real transfers hold
// some tens of thousands of lots (a few MB); anything far beyond is a broken
// or hostile server and fails before anything is allocated.
const int32_t kMaxUnpackedLength = 256 * 1024 * 1024;
const int32_t kMaxPackedLength = 64 * 1024 * 1024;

// Whether a header's lengths can belong to a real transfer: nothing
// negative, nothing absurd, and a packed length that LZO1X can produce from
// the announced unpacked length. The record count is not judged: it only
// drives the progress display.
bool IsPlausibleBulkHeader(const CBulkHeader& header);

class CPackedTransfer
{
public:
    // Allocates and zeroes capacity + 1 bytes (capacity is the packed
    // length + 1024) and initialises the LZO library.
    explicit CPackedTransfer(int32_t capacity);
    ~CPackedTransfer();
    CPackedTransfer(const CPackedTransfer&) = delete;
    CPackedTransfer& operator=(const CPackedTransfer&) = delete;

    // Copies the header's lengths, CRCs and record count.
    void SetHeader(const CBulkHeader& header);

    // Appends n bytes, growing the buffer when needed; false when growing
    // fails (the data is then unchanged).
    bool Append(const void* bytes, int32_t n);

    // Checks the packed CRC, decompresses into a new buffer of exactly the
    // announced unpacked length (+1 zero byte) and checks length and
    // unpacked CRC. Returns the buffer (release it with FreeUnpacked) and
    // its length, or null on any mismatch.
    uint8_t* Unpack(int32_t& length) const;
    static void FreeUnpacked(uint8_t* data);
    // Unpacks now and frees the packed data: the receiving thread does it
    // before the hand-over, so that the window never waits for the CRCs and
    // the decompression of a large transfer. The result waits for
    // TakeUnpacked.
    void UnpackInPlace();
    // The unpacked data (UnpackInPlace's, else unpacked now), owned by the
    // caller (FreeUnpacked), and its length; null on any mismatch.
    uint8_t* TakeUnpacked(int32_t& length);

    // Frees the data buffer (the owner then deletes the object).
    void Free();

    bool IsValid() const { return m_data != nullptr; }
    int32_t GetRecordCount() const { return m_recordCount; }
    int32_t GetPackedLength() const { return m_packedLength; }
    int32_t GetUnpackedLength() const { return m_unpackedLength; }
    int32_t GetUsed() const { return m_used; }
    const uint8_t* GetData() const { return m_data; }

private:
    int32_t m_unpackedLength = 0;
    int32_t m_packedLength = 0;
    uint16_t m_unpackedCrc = 0;
    uint16_t m_packedCrc = 0;
    int32_t m_recordCount = 0;
    int32_t m_capacity = 0;
    int32_t m_used = 0;
    uint8_t* m_data = nullptr;
    // UnpackInPlace's result, until taken.
    bool m_unpackedInPlace = false;
    uint8_t* m_unpacked = nullptr;
    int32_t m_unpackedUsed = 0;
};
