// The command encoder: every user action reaches the server as one or two
// 60-byte records built here, carrying the lot's key, the session's room mask
// and the user token. Also the keep-alive, stepped by the main frame's timer.
#pragma once

#include "framework/platform.h"

#include <cstdint>

class CAuction;
class CLot;
class CServerMessage;

class CProtocol
{
public:
    enum
    {
        MaxTextLength = 51,
        KeepAliveTick = 15,
        KeepAliveLimit = 30
    };

    explicit CProtocol(CAuction& session) : m_session(session) {}
    virtual ~CProtocol() = default;

    // Zeroes the record; with a lot fills bytes 22..49 from it; writes the
    // room mask, the code and the user token.
    void BuildFrame(CServerMessage& record, WORD code, const CLot* lot) const;
    // Sends on the connection; on failure shows "Comando não enviado".
    bool Send(const CServerMessage& record);

    bool SendBid(const CLot* lot, double value, double pct1x100, double pct2x100, int32_t low, int32_t high);
    bool SendWithdraw(const CLot* lot);
    bool SendHammer(const CLot* lot, BYTE seconds);
    bool SendCancelLot(const CLot* lot);
    bool SendOpenLot(const CLot* lot);
    bool SendReopenLot(const CLot* lot);
    bool SendRandomClosing(const CLot* lot);
    // Two records, 240 with characters 1-26 and 241 with 27-51; lot may be null.
    bool SendMessageText(const CLot* lot, LPCSTR text);
    bool SendUnlockBid(const CLot* lot, int32_t low, int32_t high);
    bool SendMinimumVariation(const CLot* lot, double value);
    bool SendRoomChoice(WORD mask);
    bool SendPublishNames(const CLot* lot, BYTE flag1, BYTE flag2);
    bool SendRestartCount(const CLot* lot);
    bool SendClassify(const CLot* lot, int32_t low, int32_t high);
    bool SendDisqualify(const CLot* lot, int32_t low, int32_t high);
    bool SendConvocationAnswer(const CLot* lot, int32_t low, int32_t high);
    bool SendStartExtension(const CLot* lot);
    bool SendEndExtension(const CLot* lot, bool negotiated);

    // The keep-alive step of one timer tick: in the live phase counts the
    // silent ticks; at 15 sends code 330, beyond 30 closes the connection.
    void OnTimerTick();

    WORD GetRoomMask() const { return m_roomMask; }
    void SetRoomMask(WORD mask) { m_roomMask = mask; }

private:
    bool SendSimple(WORD code, const CLot* lot);
    bool SendParticipant(WORD code, const CLot* lot, int32_t low, int32_t high, bool itemZero);

    CAuction& m_session;
    WORD m_roomMask = 0xFFFF;
};
