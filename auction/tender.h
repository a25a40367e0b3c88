// One tender notice (CTender) with its lots and participant codes, and the
// tenders of a room (CTenderArray). Tenders never move once added: lots keep
// a pointer to their tender.
#pragma once

#include "framework/platform.h"
#include "auction/chunked_array.h"
#include "auction/key_index.h"
#include "auction/lot_array.h"
#include "auction/tender_key.h"

#include <memory>
#include <vector>

// A participant's code on a lot: a copy of bytes 8..63 of a bulk bid record.
#pragma pack(push, 1)
struct CParticipantCode
{
    WORD lot;         // 0
    WORD item;        // 2
    BYTE unused1[4];  // 4
    double value;     // 8
    int32_t keyLow;   // 16
    int32_t keyHigh;  // 20
    char code[6];     // 24 up to 6 characters, terminated by the zeros at 30
    BYTE reserved[4]; // 30 always zero in the copy
    double percent1;  // 34
    double percent2;  // 42
    WORD order;       // 50
    BYTE unused2[4];  // 52
};
#pragma pack(pop)
static_assert(sizeof(CParticipantCode) == 56, "participant-code entry is 56 bytes");

class CTender
{
public:
    enum
    {
        kShortNameLength = 11
    };

    CTender() = default;
    CTender(const CTender&) = delete;
    CTender& operator=(const CTender&) = delete;

    // Fills the tender from a bulk tender record (type 2, 88 bytes; fields
    // at bytes 8..53), with the given room mask, no lots and no codes.
    void CopyFrom(const BYTE* record, WORD roomMask);
    // A tender record for this tender again: every field but the key and
    // the room mask becomes the record's; lots and codes stay.
    void UpdateFromBulk(const BYTE* record);
    // Frees the lots and participant codes.
    void Destroy();

    CTenderKey GetKey() const { return CTenderKey(m_modality, m_offerer, m_year, m_number); }
    BYTE GetModality() const { return m_modality; }
    int32_t GetOfferer() const { return m_offerer; }
    BYTE GetYear() const { return m_year; }
    WORD GetNumber() const { return m_number; }
    int32_t GetKeptValue() const { return m_kept; }
    int32_t GetAuctioneerToken() const { return m_auctioneerToken; }
    WORD GetRoomMask() const { return m_roomMask; }
    bool AreNamesPublished() const { return m_namesPublished != 0; }
    void SetNamesPublished(bool flag) { m_namesPublished = flag ? 1 : 0; }
    BYTE GetClassificationOption() const { return m_classificationOption; }
    BYTE GetDefenceOption() const { return m_defenceOption; }
    LPCSTR GetShortName() const { return m_shortName; }
    BYTE GetKeptByte() const { return m_keptByte; }
    double GetKeptDouble() const { return m_keptDouble; }

    CLotArray& GetLots() { return m_lots; }
    const CLotArray& GetLots() const { return m_lots; }

    // Appends a participant-code entry made from a bulk bid record (type 1);
    // an entry with the same (lot, item, participant) is replaced instead.
    // False when memory runs out.
    bool AddParticipantCode(const BYTE* record);
    int GetParticipantCodeCount() const { return static_cast<int>(m_codes.size()); }
    const CParticipantCode& GetParticipantCodeAt(int i) const { return m_codes[static_cast<size_t>(i)].code; }
    // The first entry with (lot, item, key), or null.
    const CParticipantCode* FindParticipantCode(WORD lot, WORD item, int32_t low, int32_t high) const;
    // The first entry of the participant on the lot, whatever its item, or null.
    const CParticipantCode* FindParticipantCodeOnLot(WORD lot, int32_t low, int32_t high) const;
    // The participant-code index's probes so far (what the keys' spread costs).
    size_t GetCodeIndexProbes() const { return m_codeIndex.GetInsertProbes(); }

private:
    // (lot, participant) packed with the lot number above the 64-bit key.
    struct CodeKey
    {
        WORD lot;
        uint64_t participant;
        bool operator==(const CodeKey& o) const { return lot == o.lot && participant == o.participant; }
    };
    // The participant hashed under the seed before the lot joins it: pairs
    // whose participant and lot XOR to one number do not share a slot.
    struct CodeKeyHash
    {
        size_t operator()(const CodeKey& k, uint64_t seed) const
        {
            return static_cast<size_t>(SeededHash64(SeededHash64(k.participant, seed) ^ k.lot, seed));
        }
    };

    BYTE m_modality = 0;
    int32_t m_offerer = 0;
    BYTE m_year = 0;
    WORD m_number = 0;
    int32_t m_kept = 0;
    int32_t m_auctioneerToken = 0;
    WORD m_roomMask = 0;
    BYTE m_zero = 0;
    BYTE m_namesPublished = 0;
    BYTE m_classificationOption = 0;
    BYTE m_defenceOption = 0;
    char m_shortName[kShortNameLength + 1] = {};
    BYTE m_keptByte = 0;
    double m_keptDouble = 0.0;

    // The index of the first entry with (lot, item, key), or kNoCode.
    uint32_t FindCodeIndex(WORD lot, WORD item, int32_t low, int32_t high) const;

    CLotArray m_lots;
    // The entries of one participant on one lot form a chain in arrival
    // order: the index points at the first, next at the following one.
    struct CodeSlot
    {
        CParticipantCode code;
        uint32_t next; // kNoCode ends a chain
        uint32_t last; // the last of the chain (valid on chain heads)
    };
    CChunkedArray<CodeSlot> m_codes;
    CKeyIndex<CodeKey, CodeKeyHash> m_codeIndex;
    static constexpr uint32_t kNoCode = 0xFFFFFFFFu;
};

class CTenderArray
{
public:
    CTenderArray() = default;
    CTenderArray(const CTenderArray&) = delete;
    CTenderArray& operator=(const CTenderArray&) = delete;

    int GetCount() const { return static_cast<int>(m_tenders.size()); }
    CTender* GetAt(int i) const
    {
        return i >= 0 && static_cast<size_t>(i) < m_tenders.size() ? m_tenders[static_cast<size_t>(i)].get() : nullptr;
    }
    // The first tender with the key, or null.
    CTender* Find(BYTE modality, int32_t offerer, BYTE year, WORD number) const;
    CTender* Find(const CTenderKey& key) const;
    // Appends a tender made from a bulk tender record; returns it, or null
    // when memory runs out.
    CTender* AddFromBulk(const BYTE* record, WORD roomMask);
    void RemoveAll();

    using Storage = std::vector<std::unique_ptr<CTender>>;
    Storage::const_iterator begin() const { return m_tenders.begin(); }
    Storage::const_iterator end() const { return m_tenders.end(); }

private:
    Storage m_tenders;
    CKeyIndex<uint64_t, CPackedKeyHash> m_index; // packed key -> position of the first tender
};
