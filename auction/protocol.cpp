/*
 * Turns each user command into a CServerMessage and sends it on the session's connection.
 * BuildFrame lays the common base and the Send methods add their own fields on top, so it has to
 * come first: it clears the record. SendSimple and SendParticipant serve the commands that need
 * nothing more. OnTimerTick stands apart: it steps the session's silence counter, which the
 * receiving thread resets as data arrives.
 */
#include "auction/protocol.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/server_message.h"

#include <cstring>

void CProtocol::BuildFrame(CServerMessage& record, WORD code, const CLot* lot) const
{
    record.Clear();
    // Without a lot, as for the room choice, the lot's bytes stay zero.
    if (lot)
        lot->FillFrame(record);
    record.SetRoomMask(m_roomMask);
    record.SetCode(code);
    record.SetUserToken(m_session.GetUserToken());
}

bool CProtocol::Send(const CServerMessage& record)
{
    if (m_session.GetConnection().Send(record))
        return true;
    AppMessageBox("Comando não enviado", "Atenção", MB_OK | MB_ICONSTOP);
    return false;
}

bool CProtocol::SendSimple(WORD code, const CLot* lot)
{
    CServerMessage record;
    BuildFrame(record, code, lot);
    return Send(record);
}

bool CProtocol::SendParticipant(WORD code, const CLot* lot, int32_t low, int32_t high, bool itemZero)
{
    CServerMessage record;
    BuildFrame(record, code, lot);
    // Done after BuildFrame, so that 0 replaces whatever the lot put there. Classify, disqualify
    // and the convocation answer use it; unlocking a bid keeps the lot's item.
    if (itemZero)
        record.SetItem(0);
    record.SetParticipant(low, high);
    return Send(record);
}

namespace {

// A percentage times 100 travels as an unsigned 32-bit number, truncated.
uint32_t ToAmount(double x)
{
    // Written as a negation so that NaN also gives 0.
    if (!(x > 0))
        return 0;
    // Converting a double beyond the target's range is undefined, so large values stop at the
    // maximum. 12.345 % arrives as 1234.5 and is sent as 1234.
    if (x >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(x);
}

} // namespace

bool CProtocol::SendBid(const CLot* lot, double value, double pct1x100, double pct2x100, int32_t low, int32_t high)
{
    CServerMessage record;
    BuildFrame(record, kCodeBid, lot);
    record.SetValue(value);
    record.SetAmount1(ToAmount(pct1x100));
    record.SetAmount2(ToAmount(pct2x100));
    record.SetParticipant(low, high);
    return Send(record);
}

bool CProtocol::SendWithdraw(const CLot* lot)
{
    return SendSimple(kCodeWithdrawLot, lot);
}

bool CProtocol::SendHammer(const CLot* lot, BYTE seconds)
{
    CServerMessage record;
    BuildFrame(record, kCodeHammer, lot);
    if (seconds)
        record.SetValue(double(seconds));
    return Send(record);
}

bool CProtocol::SendCancelLot(const CLot* lot)
{
    return SendSimple(kCodeCancelled, lot);
}
bool CProtocol::SendOpenLot(const CLot* lot)
{
    return SendSimple(kCodeOpened, lot);
}
bool CProtocol::SendReopenLot(const CLot* lot)
{
    return SendSimple(kCodeReopenLot, lot);
}
bool CProtocol::SendRandomClosing(const CLot* lot)
{
    return SendSimple(kCodeRandomClosing, lot);
}

bool CProtocol::SendMessageText(const CLot* lot, LPCSTR text)
{
    // Null counts as empty and longer texts are cut. 30 characters go as 26 and 4; a text of 26 or
    // fewer still sends a second, empty record.
    const size_t length = text ? strnlen(text, MaxTextLength) : 0;
    CServerMessage first, second;
    BuildFrame(first, kCodeTextFirst, lot);
    BuildFrame(second, kCodeTextSecond, lot);
    const size_t half = CServerMessage::kTextLength;
    first.SetText(text, length < half ? length : half);
    second.SetText(length > half ? text + half : nullptr, length > half ? length - half : 0);
    // Both sends run before the results are joined, so the second record is tried even when the
    // first fails.
    const bool a = Send(first);
    const bool b = Send(second);
    return a && b;
}

bool CProtocol::SendUnlockBid(const CLot* lot, int32_t low, int32_t high)
{
    return SendParticipant(kCodeUnlockBid, lot, low, high, false);
}

bool CProtocol::SendMinimumVariation(const CLot* lot, double value)
{
    CServerMessage record;
    BuildFrame(record, kCodeMinimumVariation, lot);
    record.SetValue(value);
    return Send(record);
}

bool CProtocol::SendRoomChoice(WORD mask)
{
    // Stored before the record is built, because BuildFrame reads it; it stays in force for later
    // commands even if this send fails.
    m_roomMask = mask;
    return SendSimple(kCodeRoomChoice, nullptr);
}

bool CProtocol::SendPublishNames(const CLot* lot, BYTE flag1, BYTE flag2)
{
    CServerMessage record;
    BuildFrame(record, kCodePublishNames, lot);
    record.SetAmount1(flag1 ? 1 : 0);
    record.SetAmount2(flag2 ? 1 : 0);
    return Send(record);
}

bool CProtocol::SendRestartCount(const CLot* lot)
{
    return SendSimple(kCodeRestartCount, lot);
}

bool CProtocol::SendClassify(const CLot* lot, int32_t low, int32_t high)
{
    return SendParticipant(kCodeClassify, lot, low, high, true);
}

bool CProtocol::SendDisqualify(const CLot* lot, int32_t low, int32_t high)
{
    return SendParticipant(kCodeDisqualify, lot, low, high, true);
}

bool CProtocol::SendConvocationAnswer(const CLot* lot, int32_t low, int32_t high)
{
    return SendParticipant(kCodeConvocationAnswer, lot, low, high, true);
}

bool CProtocol::SendStartExtension(const CLot* lot)
{
    return SendSimple(kCodeExtensionStarted, lot);
}

bool CProtocol::SendEndExtension(const CLot* lot, bool negotiated)
{
    CServerMessage record;
    BuildFrame(record, kCodeExtensionEnded, lot);
    record.SetValue(negotiated ? 1.0 : 0.0);
    return Send(record);
}

void CProtocol::OnTimerTick()
{
    CServerConnection& connection = m_session.GetConnection();
    if (!connection.IsConnected() || !connection.IsLoggedIn())
        return;
    // One copy serves both tests, since the receiving thread may reset the counter in between.
    const int32_t n = ++m_session.KeepAliveCounter();
    // Equality gives one keep-alive per silent stretch: ticks 16 to 30 only wait, and tick 31
    // closes the connection.
    if (n == KeepAliveTick)
    {
        // Sets only the code, and bypasses CProtocol::Send so that a failure shows no message box.
        CServerMessage keepAlive;
        keepAlive.SetCode(kCodeKeepAlive);
        connection.Send(keepAlive); // a failed send closes the connection
    }
    else if (n > KeepAliveLimit)
    {
        connection.Close();
        m_session.KeepAliveCounter().exchange(0);
    }
}
