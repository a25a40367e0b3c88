// The 60-byte server record and the lot-state table.
#include "auction/lot_state.h"
#include "auction/server_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies the bytes out instead of casting the pointer, because fields such as the double at offset
// 38 are not aligned for their type.
template <typename T>
T At(const CServerMessage& m, size_t offset)
{
    T v;
    std::memcpy(&v, m.GetData() + offset, sizeof(T));
    return v;
}

TEST(ServerMessage, FieldsLandAtTheirLittleEndianOffsets)
{
    static_assert(sizeof(CServerMessage) == 60, "size");
    CServerMessage m;
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(0, m.GetData()[i]);

    // Most multi-byte values below have differing bytes, so a swapped order shows: 0xA005 must
    // land as 0x05 at offset 2 and 0xA0 at offset 3.
    m.SetType(0xFE);
    m.SetSequence(0x12);
    m.SetRoomMask(0xA005);
    m.SetParticipant(-2, 0x01020304);
    m.SetUserToken(0x55667788);
    m.SetCode(kCodeExtensionEnded);
    m.SetSerial(-7);
    m.SetOfferer(0x0A0B0C0D);
    m.SetModality(3);
    m.SetYear(126);
    m.SetTenderNumber(0xBEEF);
    m.SetLot(0x1234);
    m.SetItem(0x0102);
    m.SetCounter(99);
    m.SetValue(1234.5);
    m.SetState(19);
    m.SetAmount1(0xFFFFFFFFu);
    m.SetAmount2(1725);
    m.SetOrder(0x0304);

    const BYTE* b = m.GetData();
    EXPECT_EQ(0xFE, b[0]);
    EXPECT_EQ(0x12, b[1]);
    EXPECT_EQ(0x05, b[2]);
    EXPECT_EQ(0xA0, b[3]);
    // -2 is stored as FE FF FF FF, so the first and last bytes show both the order and the sign
    // extension over all four.
    EXPECT_EQ(0xFE, b[4]);
    EXPECT_EQ(0xFF, b[7]);
    EXPECT_EQ(0x04, b[8]);
    EXPECT_EQ(0x01, b[11]);
    EXPECT_EQ(0x88, b[12]);
    // The code 540 is 0x021C, which gives 0x1C at offset 16 and 0x02 at offset 17.
    EXPECT_EQ(540 & 0xFF, b[16]);
    EXPECT_EQ(540 >> 8, b[17]);
    EXPECT_EQ(-7, At<int32_t>(m, 18));
    EXPECT_EQ(0x0D, b[22]);
    EXPECT_EQ(0x0A, b[25]);
    EXPECT_EQ(3, b[26]);
    EXPECT_EQ(126, b[27]);
    EXPECT_EQ(0xEF, b[28]);
    EXPECT_EQ(0xBE, b[29]);
    EXPECT_EQ(0x34, b[30]);
    EXPECT_EQ(0x02, b[32]);
    EXPECT_EQ(99, At<int32_t>(m, 34));
    EXPECT_EQ(1234.5, At<double>(m, 38));
    EXPECT_EQ(19, At<WORD>(m, 46));
    EXPECT_EQ(0xFFFFFFFFu, At<uint32_t>(m, 48));
    EXPECT_EQ(1725u, At<uint32_t>(m, 52));
    EXPECT_EQ(0x04, b[56]);
    EXPECT_EQ(0x03, b[57]);
    // None of the setters called above reaches the last two bytes; only the text overlay uses
    // them.
    EXPECT_EQ(0, b[58]);
    EXPECT_EQ(0, b[59]);

    // Reading back through the accessors, also from a raw copy.
    CServerMessage copy(b);
    EXPECT_EQ(0xA005, copy.GetRoomMask());
    EXPECT_EQ(-2, copy.GetParticipantLow());
    EXPECT_EQ(0x01020304, copy.GetParticipantHigh());
    EXPECT_EQ(kCodeExtensionEnded, copy.GetCode());
    EXPECT_EQ(0x0A0B0C0D, copy.GetOfferer());
    EXPECT_EQ(0xBEEF, copy.GetTenderNumber());
    EXPECT_EQ(1234.5, copy.GetValue());
    EXPECT_EQ(0x0304, copy.GetOrder());
}

TEST(ServerMessage, TextOverlayFillsBytes34To59WithoutTerminator)
{
    CServerMessage m;
    // Fills the numeric fields that share bytes with the text, so that the text has to overwrite
    // something other than zeros.
    m.SetCounter(-1);
    m.SetOrder(0xFFFF);
    const char* full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // exactly 26
    EXPECT_EQ(26u, m.SetText(full));
    EXPECT_EQ(0, std::memcmp(m.GetData() + 34, full, 26));
    // The extra byte is for the terminator that GetText adds, as the record itself holds none.
    char text[CServerMessage::kTextLength + 1];
    EXPECT_EQ(26u, m.GetText(text));
    EXPECT_STREQ(full, text);

    // A longer text is cut at 26; a shorter one is zero padded, clearing
    // whatever the bytes held.
    EXPECT_EQ(26u, m.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    // The 26th character falls on the last byte, 34 + 25 = 59, so the digits after 'Z' must be
    // dropped and not written past the record.
    EXPECT_EQ('Z', m.GetData()[59]);
    // A length of 3 holds only with one byte per character, as in code page 1252; the text ends at
    // byte 36 and the padding starts at 37.
    EXPECT_EQ(3u, m.SetText("Olá"));
    for (size_t i = 37; i < 60; ++i)
        EXPECT_EQ(0, m.GetData()[i]) << i;
    m.GetText(text);
    EXPECT_STREQ("Olá", text);
    // A null text counts as an empty one and also clears the "Olá" written before.
    EXPECT_EQ(0u, m.SetText(nullptr));
    EXPECT_EQ(0u, m.GetText(text));
}

TEST(LotStates, TextAndColourOfEveryState)
{
    struct Row
    {
        unsigned state;
        const char* text;
        COLORREF colour;
    };
    const Row rows[] = {
        {8, "Não liberado", RGB(128, 128, 128)},
        {9, "Em negociação", RGB(0, 128, 0)},
        {10, "Dou-lhe 1", RGB(255, 0, 0)},
        {11, "Dou-lhe 2", RGB(255, 0, 0)},
        {12, "Negociado", RGB(128, 128, 128)},
        {13, "Cancelado", RGB(192, 128, 0)},
        {14, "Retirado", RGB(192, 128, 0)},
        {15, "1 p/retirar", RGB(255, 0, 0)},
        {16, "2 p/retirar", RGB(255, 0, 0)},
        {17, "Aleatório", RGB(255, 0, 0)},
        {18, "Convocação", RGB(128, 128, 0)},
        {19, "Prorrogação", RGB(255, 0, 0)},
        {0, "?", RGB(0, 0, 0)},
        {7, "?", RGB(0, 0, 0)},
        {20, "?", RGB(0, 0, 0)},
        {0xFFFF, "?", RGB(0, 0, 0)},
    };
    for (const Row& r : rows)
    {
        EXPECT_STREQ(r.text, GetLotStateText(r.state)) << r.state;
        EXPECT_EQ(r.colour, GetLotStateColour(r.state)) << r.state;
        // Outside 8 to 19 there is no table entry, yet the text and colour functions still answer,
        // with "?" and black.
        EXPECT_EQ(r.state >= 8 && r.state <= 19, GetLotStateInfo(r.state) != nullptr) << r.state;
    }
    // The texts are the program's code page (1252) bytes.
    EXPECT_EQ('\xE3', GetLotStateText(8)[1]);
}

TEST(LotStates, Groups)
{
    struct Row
    {
        DWORD group;
        const char* members;
    };
    // members: one character per state 8..19
    const Row rows[] = {
        {kGroupOpenForBids, "011100011000"}, {kGroupGoingOnceOrTwice, "001100000000"},
        {kGroupWithdrawing, "000000011000"}, {kGroupFinished, "000011100000"},
        {kGroupNegotiated, "000010000000"},  {kGroupNegotiatedOrConvocation, "000010000010"},
        {kGroupExtension, "000000000001"},   {kGroupRunning, "111100011111"},
    };
    for (const Row& r : rows)
    {
        // The character at s - 8 stands for state s: "011100011000" has ones at positions 1, 2, 3,
        // 7 and 8, so its members are states 9, 10, 11, 15 and 16.
        for (unsigned s = 8; s <= 19; ++s)
            EXPECT_EQ(r.members[s - 8] == '1', IsLotStateIn(s, r.group)) << "state " << s << " group " << r.group;
        EXPECT_FALSE(IsLotStateIn(0, r.group));
        EXPECT_FALSE(IsLotStateIn(7, r.group));
        EXPECT_FALSE(IsLotStateIn(20, r.group));
        // On x86 a 32-bit shift by 40 acts as a shift by 8, so a bit test without a range check
        // could take 40 for state 8, which is a member of kGroupRunning.
        EXPECT_FALSE(IsLotStateIn(40, r.group)); // beyond the mask's bits
    }
}

} // namespace
