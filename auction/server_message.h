// The 60-byte record the auction server and the client exchange after the
// login handshake: server events and client commands share one layout.
//
// The record is kept as its raw little-endian bytes and read or written field
// by field through typed accessors, so it can be received, copied and sent as
// it is, with no padding or alignment questions.
#pragma once

#include "framework/platform.h"

#include <cstring>

// Record types (byte 0). Live events and commands use 0; the room-list phase
// uses the others.
enum ServerRecordType : BYTE
{
    kRecordTypeNormal = 0,
    kRecordTypeRoom = 6,           // one room of the room list
    kRecordTypeRoomListStart = 7,  // start of the room list
    kRecordTypeRoomListEnd = 0xFE, // end of the room list: the user chooses
    kRecordTypeRoomPhaseEnd = 0xFF // end of the room-list phase, no choice
};

// Event codes (server to client) and command codes (client to server).
enum ServerCode : WORD
{
    kCodeBid = 10,         // event: a bid; command: place a bid
    kCodeWithdrawLot = 30, // command
    kCodeHammer = 40,      // command
    kCodeGoingOnce = 50,
    kCodeGoingOnceWithdraw = 60,
    kCodeGoingTwice = 70,
    kCodeGoingTwiceWithdraw = 80,
    kCodeNegotiated = 90,
    kCodeWithdrawn = 100,
    kCodeCancelled = 110, // event; command: cancel lot
    kCodeOpened = 120,    // event; command: open lot
    kCodeDefenceTime = 125,
    kCodeOpeningRefused = 126,
    kCodeReopenLot = 127,     // command
    kCodeRandomClosing = 130, // event; command
    kCodeHammerCancelled = 135,
    kCodeNewPrice = 140,
    kCodeCheckBestBid = 150,
    kCodeLotCounter = 180,
    kCodeBidWithCounter = 190,
    kCodeParticipantOrder = 191,
    kCodeNewState = 210,
    kCodeTextFirst = 240,
    kCodeTextSecond = 241,
    kCodeUnlockBid = 300,
    kCodeVersion = 310,
    kCodeKeepAlive = 330,
    kCodeBidRejected = 350,
    kCodeNewOpeningPrice = 360,
    kCodeMinimumVariation = 380,
    kCodePricesHidden = 390,
    kCodeRoomChoice = 420, // command
    kCodePublishNames = 430,
    kCodeRestartCount = 440,
    kCodeClassify = 450,
    kCodeDisqualify = 460,
    kCodeNoConvocation = 480,
    kCodeConvocationStarted = 500,
    kCodeConvocationEnded = 510,
    kCodeConvocationAnswer = 520, // command
    kCodeExtensionStarted = 530,
    kCodeExtensionEnded = 540
};

class CServerMessage
{
public:
    enum : size_t
    {
        kSize = 60,
        kOffType = 0,
        kOffSequence = 1,
        kOffRoomMask = 2,
        kOffParticipantLow = 4,
        kOffParticipantHigh = 8,
        kOffUserToken = 12,
        kOffCode = 16,
        kOffSerial = 18,
        kOffOfferer = 22,
        kOffModality = 26,
        kOffYear = 27,
        kOffTenderNumber = 28,
        kOffLot = 30,
        kOffItem = 32,
        kOffCounter = 34,
        kOffValue = 38,
        kOffState = 46,
        kOffAmount1 = 48,
        kOffAmount2 = 52,
        kOffOrder = 56,
        kOffText = 34, // codes 240/241: 26 characters of text
        kTextLength = 26,
        kOffLotKey = 22, // tender key, lot and item: bytes 22..33
        kLotKeyLength = 12
    };

    CServerMessage() { Clear(); }
    explicit CServerMessage(const void* bytes) { std::memcpy(m_bytes, bytes, kSize); }

    void Clear() { std::memset(m_bytes, 0, kSize); }
    BYTE* GetData() { return m_bytes; }
    const BYTE* GetData() const { return m_bytes; }

    BYTE GetType() const { return m_bytes[kOffType]; }
    void SetType(BYTE v) { m_bytes[kOffType] = v; }
    BYTE GetSequence() const { return m_bytes[kOffSequence]; }
    void SetSequence(BYTE v) { m_bytes[kOffSequence] = v; }
    WORD GetRoomMask() const { return Read<WORD>(kOffRoomMask); }
    void SetRoomMask(WORD v) { Write(kOffRoomMask, v); }
    int32_t GetParticipantLow() const { return Read<int32_t>(kOffParticipantLow); }
    void SetParticipantLow(int32_t v) { Write(kOffParticipantLow, v); }
    int32_t GetParticipantHigh() const { return Read<int32_t>(kOffParticipantHigh); }
    void SetParticipantHigh(int32_t v) { Write(kOffParticipantHigh, v); }
    void SetParticipant(int32_t low, int32_t high)
    {
        SetParticipantLow(low);
        SetParticipantHigh(high);
    }
    int32_t GetUserToken() const { return Read<int32_t>(kOffUserToken); }
    void SetUserToken(int32_t v) { Write(kOffUserToken, v); }
    WORD GetCode() const { return Read<WORD>(kOffCode); }
    void SetCode(WORD v) { Write(kOffCode, v); }
    int32_t GetSerial() const { return Read<int32_t>(kOffSerial); }
    void SetSerial(int32_t v) { Write(kOffSerial, v); }
    int32_t GetOfferer() const { return Read<int32_t>(kOffOfferer); }
    void SetOfferer(int32_t v) { Write(kOffOfferer, v); }
    BYTE GetModality() const { return m_bytes[kOffModality]; }
    void SetModality(BYTE v) { m_bytes[kOffModality] = v; }
    BYTE GetYear() const { return m_bytes[kOffYear]; }
    void SetYear(BYTE v) { m_bytes[kOffYear] = v; }
    WORD GetTenderNumber() const { return Read<WORD>(kOffTenderNumber); }
    void SetTenderNumber(WORD v) { Write(kOffTenderNumber, v); }
    WORD GetLot() const { return Read<WORD>(kOffLot); }
    void SetLot(WORD v) { Write(kOffLot, v); }
    WORD GetItem() const { return Read<WORD>(kOffItem); }
    void SetItem(WORD v) { Write(kOffItem, v); }
    int32_t GetCounter() const { return Read<int32_t>(kOffCounter); }
    void SetCounter(int32_t v) { Write(kOffCounter, v); }
    double GetValue() const { return Read<double>(kOffValue); }
    void SetValue(double v) { Write(kOffValue, v); }
    WORD GetState() const { return Read<WORD>(kOffState); }
    void SetState(WORD v) { Write(kOffState, v); }
    uint32_t GetAmount1() const { return Read<uint32_t>(kOffAmount1); }
    void SetAmount1(uint32_t v) { Write(kOffAmount1, v); }
    uint32_t GetAmount2() const { return Read<uint32_t>(kOffAmount2); }
    void SetAmount2(uint32_t v) { Write(kOffAmount2, v); }
    WORD GetOrder() const { return Read<WORD>(kOffOrder); }
    void SetOrder(WORD v) { Write(kOffOrder, v); }

    // Codes 240/241: bytes 34..59 hold up to 26 characters, zero padded and
    // not terminated. GetText writes them with a terminating zero into a
    // buffer of at least kTextLength + 1 characters and returns the length.
    size_t GetText(char* out) const
    {
        size_t n = 0;
        while (n < kTextLength && m_bytes[kOffText + n] != 0)
        {
            out[n] = static_cast<char>(m_bytes[kOffText + n]);
            ++n;
        }
        out[n] = '\0';
        return n;
    }
    // Stores at most 26 characters of text (stopping at a zero), zeroing the
    // rest of bytes 34..59. Returns the number of characters stored.
    size_t SetText(const char* text, size_t maxLength = kTextLength)
    {
        std::memset(m_bytes + kOffText, 0, kTextLength);
        size_t n = 0;
        if (text != nullptr)
        {
            const size_t limit = maxLength < kTextLength ? maxLength : kTextLength;
            while (n < limit && text[n] != '\0')
            {
                m_bytes[kOffText + n] = static_cast<BYTE>(text[n]);
                ++n;
            }
        }
        return n;
    }

    // Copies the lot key (bytes 22..33: tender key, lot and item) of another record.
    void CopyLotKey(const CServerMessage& other)
    {
        std::memcpy(m_bytes + kOffLotKey, other.m_bytes + kOffLotKey, kLotKeyLength);
    }

private:
    template <typename T>
    T Read(size_t offset) const
    {
        T v;
        std::memcpy(&v, m_bytes + offset, sizeof(T));
        return v;
    }
    template <typename T>
    void Write(size_t offset, T v)
    {
        std::memcpy(m_bytes + offset, &v, sizeof(T));
    }

    BYTE m_bytes[kSize];
};

static_assert(sizeof(CServerMessage) == 60, "CServerMessage must be exactly 60 bytes");
static_assert(sizeof(double) == 8, "the record carries IEEE doubles");
