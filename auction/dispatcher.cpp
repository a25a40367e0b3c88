// The event dispatcher: every live record of the server, on the
// user-interface thread, checked, applied to the model and shown.
#include "auction/auction.h"

#include "auction/client_seam.h"
#include "auction/event_lines.h"
#include "auction/lot.h"
#include "auction/tender.h"

#include <cstdio>
#include <cstring>

namespace {

// Whole seconds of a value from the server, kept within what a minute and
// second display can show.
int WholeSeconds(double value)
{
    // Written as a negated comparison so that NaN also lands here: comparisons with NaN are false,
    // and converting NaN to int is undefined.
    if (!(value > 0))
        return 0;
    // The limit is tested before the cast, because a double beyond the range of int, infinity
    // included, has no defined conversion. The capped 31,536,000 fits easily.
    if (value > 86400.0 * 365)
        return 86400 * 365;
    return int(value);
}

} // namespace

void CAuction::ShowLine(LPCSTR line)
{
    CClientSeam& seam = GetClientSeam();
    seam.AddTickerText(line);
    seam.AddHistoryLine(line);
}

// A text travels in two records. The first half is only stored. The second completes it, and the
// joined line is shown once under a prefix taken from the second record's address.
void CAuction::OnFreeText(const CServerMessage& record, bool second)
{
    char* half = second ? m_textHalf2 : m_textHalf1;
    // Clears one byte more than the text length, because the halves are printed with %s below and
    // need a terminating zero. It also wipes what an earlier message left in this half.
    std::memset(half, 0, TextHalfLength + 1);
    record.GetText(half);
    if (!second)
        return;
    char prefix[kLotTitleSize] = "";
    // A record whose tender is unknown keeps the empty prefix and its text is still shown. Only a
    // known tender without the addressed lot gets the error prefix.
    if (CTender* tender = m_rooms.FindTender(CTenderKey::FromMessage(record)))
    {
        const int index = tender->GetLots().FindByFrame(record);
        if (index >= 0)
            FormatLotTitle(prefix, sizeof(prefix), tender->GetLots().GetAt(index), record);
        else
            std::snprintf(prefix, sizeof(prefix), "%s", "ERRO! MSG EM LOTE NÃO IDENTIFICADO : ");
    }
    std::snprintf(m_line, sizeof(m_line), "%s%s%s", prefix, m_textHalf1, m_textHalf2);
    ShowLine(m_line);
    // Advances once per complete message: the first half has already returned above. The step is a
    // plain increment, not a value read from the record.
    ++m_lastSerial;
}

// The record is a copy, so it stays the same while message boxes or the tender-wide walk let
// windows handle other messages. The steps run in order, and an early return leaves the later ones
// undone.
void CAuction::OnServerMessage(CServerMessage record)
{
    // 1. Sequence check.
    if (m_sequenceCheck)
    {
        // Runs ahead of the code switch, so texts and keep-alives use up a number as well. The
        // match must be exact: after a version record has set the counter to 0, the next record
        // must carry 1.
        ++m_sequenceCounter;
        if (m_sequenceCounter != record.GetSequence())
        {
            AppMessageBoxEx(m_connection.GetTargetWindow(), "Erro de transmissão de dados. Perda excessiva de pacotes.",
                            "", MB_OK | MB_ICONSTOP);
            // The record that broke the sequence is not applied; the connection closes once the
            // message box has been answered.
            m_connection.Close();
            return;
        }
    }

    // 2. Session-level codes.
    switch (record.GetCode())
    {
    case kCodeTextFirst:
        OnFreeText(record, false);
        return;
    case kCodeTextSecond:
        OnFreeText(record, true);
        return;
    case kCodeKeepAlive:
        return;
    case kCodeVersion:
        // From here on records are checked. Both fields are set before the versions are compared,
        // so the count restarts whatever the outcome.
        m_sequenceCheck = 1;
        m_sequenceCounter = 0;
        // In this record the counter and serial fields carry the two halves of the version. Both
        // must be equal, so a program newer than the server's version is turned away too.
        if (uint32_t(record.GetCounter()) == m_versionHigh && uint32_t(record.GetSerial()) == m_versionLow)
            return;
        AppMessageBoxEx(m_connection.GetTargetWindow(),
                        "A versão deste programa está desatualizada !\r\nClique OK para encerrar.", "",
                        MB_OK | MB_ICONSTOP);
        // Set before the message is sent: SendMessage returns only after the window procedure has
        // handled WM_CLOSE, so the flag already holds during that handling.
        SetClosing(true);
        if (HWND hWnd = m_connection.GetTargetWindow())
            SendMessage(hWnd, WM_CLOSE, 0, 0);
        return;
    default:
        break;
    }

    // 3. The addressed lot; events for unknown tenders or lots are dropped.
    int index = -1;
    CLot* lot = m_rooms.FindLot(record, &index);
    if (!lot)
    {
        ApplyTenderWideEvent(record);
        return;
    }

    // 4. Counter and serial.
    const WORD code = record.GetCode();
    // The two counter codes leave m_lastSerial alone, and a rejected bid changes neither value.
    // Any other code stores the record's serial plus one, so serial 41 leaves 42.
    if (code == kCodeLotCounter || code == kCodeBidWithCounter)
        lot->SetCounter(record.GetCounter());
    else if (code != kCodeBidRejected)
        m_lastSerial = record.GetSerial() + 1;

    // 5. The event itself.
    ApplyEvent(record, lot, index);

    // 6. Refresh the lists and the history.
    UpdateViews(kViewEvent, lot, &record, index);

    // 7. The standard line to the ticker.
    char line[kEventLineSize];
    FormatEventLine(line, sizeof(line), record, lot, false);
    // Codes without a standard line, such as an ordinary bid, give an empty string and add
    // nothing. A rejected bid, which ApplyEvent ignores, does get its line here.
    if (line[0])
        GetClientSeam().AddTickerText(line);
}

bool CAuction::ApplyTenderWideEvent(const CServerMessage& record)
{
    const WORD code = record.GetCode();
    // Only a bid with both lot and item 0 addresses the whole tender. Anything else returns false
    // before a field has changed, which is how records for unknown lots are dropped.
    if ((code != kCodeBid && code != kCodeBidWithCounter) || record.GetLot() != 0 || record.GetItem() != 0)
        return false;
    CTender* tender = m_rooms.FindTender(CTenderKey::FromMessage(record));
    if (!tender)
        return false;
    // Both bid codes advance the serial here, unlike for a single lot, where the code with a
    // counter does not. It happens before the walk, so a bid refused over budget counts as
    // received as well.
    m_lastSerial = record.GetSerial() + 1;
    // As the load's record means: the participant on every lot, value 0. The
    // walk goes in steps of work done (a lot, and what growing its tables
    // cost), the windows answering between them as during the load: a
    // tender of a few lots whose tables all grow answers between them too.
    struct LiveWalk
    {
        static bool Step(void*)
        {
            GetClientSeam().KeepAnswering();
            return true;
        }
    };
    CWalkPacer pacer(&LiveWalk::Step, nullptr);
    // The two amounts arrive in hundredths: 12345 is passed on as 123.45.
    const CLotArray::TenderWideResult result = tender->GetLots().ApplyTenderWideBid(
        record.GetParticipantLow(), record.GetParticipantHigh(), record.GetAmount1() / 100.0,
        record.GetAmount2() / 100.0, record.GetOrder(), record.GetUserToken(), m_tenderWideBudget, &pacer);
    if (result == CLotArray::kTenderWideOverBudget)
    {
        // The flag limits the notice to one showing while it stays set, however many records are
        // refused. A refusal returns true, since the record was recognised, but skips the repaint
        // below.
        if (!m_tenderWideRefusalShown)
            ShowLine(kTenderWideTooMany);
        m_tenderWideRefusalShown = 1;
        return true;
    }
    // The rows of that tender repaint (the lists stay as they are: a tender
    // of one lot beside one of 500,000 costs one row).
    UpdateViews(kViewTenderLots, nullptr, &record, -1);
    return true;
}

// Applies one record to a lot that the caller has already found, so lot must not be null. Codes
// without a case change nothing. Lines shown from here are extra to the standard event line that
// the caller adds afterwards.
void CAuction::ApplyEvent(const CServerMessage& record, CLot* lot, int index)
{
    char title[kLotTitleSize];
    char line[kEventLineSize];
    char code[32];
    const int32_t low = record.GetParticipantLow();
    const int32_t high = record.GetParticipantHigh();
    // Uses the shared title and line buffers, so each call overwrites the line before it; ShowLine
    // is called before they are used again.
    auto titled = [&](LPCSTR text) {
        FormatLotTitle(title, sizeof(title), lot, record);
        std::snprintf(line, sizeof(line), "%s%s", title, text);
        ShowLine(line);
    };
    auto participantCode = [&](const CBid* bid) -> LPCSTR { return bid->FormatParticipantCode(code, sizeof(code)); };

    switch (record.GetCode())
    {
    case kCodeBidWithCounter:
        // Relies on the caller having just stored the record's counter in the lot: a record with
        // counter 10 leaves the lot at 9.
        lot->SetCounter(lot->GetCounter() - 1);
        [[fallthrough]]; // then as a bid
    case kCodeBid:
        // The value goes in as it comes, while the two amounts are turned from hundredths into
        // units.
        lot->AddBid(low, high, record.GetValue(), record.GetAmount1() / 100.0, record.GetAmount2() / 100.0,
                    record.GetOrder(), record.GetUserToken());
        break;
    case kCodeGoingOnce:
        lot->SetState(kStateGoingOnce);
        break;
    case kCodeGoingOnceWithdraw:
        lot->SetState(kStateOnceToWithdraw);
        break;
    case kCodeGoingTwice:
        lot->SetState(kStateGoingTwice);
        break;
    case kCodeGoingTwiceWithdraw:
        lot->SetState(kStateTwiceToWithdraw);
        break;
    case kCodeNegotiated:
        lot->SetState(kStateNegotiated);
        break;
    case kCodeWithdrawn:
        lot->SetState(kStateWithdrawn);
        break;
    case kCodeCancelled:
        lot->SetState(kStateCancelled);
        break;
    case kCodeOpened:
    case kCodeRestartCount:
        lot->SetState(kStateNegotiating);
        break;
    case kCodeDefenceTime:
    {
        // A value of 125.9 becomes 125 and shows as 02m05s. Minutes do not roll over into hours,
        // so 3600 shows as 60m00s.
        const int seconds = WholeSeconds(record.GetValue());
        lot->SetDefenceTime(seconds);
        char text[64];
        std::snprintf(text, sizeof(text), "Ainda faltam %02dm%02ds (tempo de defesa)", seconds / 60, seconds % 60);
        titled(text);
        break;
    }
    case kCodeOpeningRefused:
        titled("Abertura de lote negada - Edital já encerrado");
        break;
    case kCodeRandomClosing:
        titled(" fechamento súbito em tempo aleatório");
        lot->SetState(kStateRandomClosing);
        break;
    case kCodeHammerCancelled:
        titled(" Martelada cancelada (está automática)");
        break;
    case kCodeNewPrice:
        lot->SetNewPrice(record.GetValue());
        break;
    case kCodeCheckBestBid:
        lot->CheckBestBid(low, high, record.GetValue(), record.GetOrder());
        break;
    case kCodeParticipantOrder:
        lot->RegisterParticipant(low, high, record.GetOrder(), record.GetUserToken());
        break;
    case kCodeNewState:
        lot->SetStateAll(record.GetState());
        // Follows the state change so that the recalculation works on the new state.
        lot->Recalc();
        break;
    case kCodeUnlockBid:
        if (const CBid* bid = lot->FindBid(low, high))
        {
            // Only a bid that belongs to this client's user is announced. A participant without a
            // bid on the lot is passed over silently.
            if (bid->HasUser(m_userToken))
            {
                // Both arguments are formatted during the call, in an unspecified order. That
                // works because they write to separate buffers, title and code.
                std::snprintf(line, sizeof(line), "%sLance liberado para %s",
                              FormatLotTitle(title, sizeof(title), lot, record), participantCode(bid));
                ShowLine(line);
            }
        }
        break;
    case kCodeNewOpeningPrice:
        lot->SetOpeningPrice(record.GetValue());
        break;
    case kCodeMinimumVariation:
        lot->SetMinimumVariation(record.GetValue());
        break;
    case kCodePricesHidden:
        lot->SetPricesHidden(record.GetValue() > 0);
        break;
    case kCodePublishNames:
        // A non-zero amount switches publication on. Zero leaves the setting as it was and does
        // not switch it off.
        if (record.GetAmount1() != 0 && lot->GetTender())
            lot->GetTender()->SetNamesPublished(true);
        break;
    case kCodeClassify:
    case kCodeDisqualify:
    {
        const bool classify = record.GetCode() == kCodeClassify;
        if (classify)
            lot->Classify(low, high);
        else
            lot->Disqualify(low, high);
        // The lot has been changed by now whether or not a bid is found; the lookup only decides
        // if a line can name the participant.
        if (const CBid* bid = lot->FindBid(low, high))
        {
            std::snprintf(line, sizeof(line), "%s%s%s", FormatLotTitle(title, sizeof(title), lot, record),
                          participantCode(bid), classify ? " classificado" : " desclassificado");
            ShowLine(line);
        }
        break;
    }
    case kCodeNoConvocation:
        titled(" não terá fase de convocação (LCP123)");
        break;
    case kCodeConvocationStarted:
    {
        // The mark is set before the bid is looked up. Without a bid the case ends there, with no
        // line and no change of state.
        lot->MarkConvocation(low, high);
        const CBid* bid = lot->FindBid(low, high);
        if (!bid)
            break;
        std::snprintf(line, sizeof(line), "%s início fase de CONVOCAÇÃO para %s (5min)",
                      FormatLotTitle(title, sizeof(title), lot, record), participantCode(bid));
        ShowLine(line);
        lot->SetState(kStateConvocation);
        // This client's own bid is looked for in item 1, not in the lot itself. If it is there,
        // the line buffer is reused for a second line, which also goes out as a notification.
        if (const CLot* item = lot->GetItem(1))
        {
            const CBid* own = item->FindBid(low, high);
            if (own && own->HasUser(m_userToken))
            {
                std::snprintf(line, sizeof(line), "Cliente %s candidato à LCP123", participantCode(own));
                ShowLine(line);
                GetClientSeam().ShowNotification(line, 0, lot);
            }
        }
        break;
    }
    case kCodeConvocationEnded:
        lot->MarkConvocation(0, 0);
        titled(" ENCERRADA fase de CONVOCAÇÃO");
        lot->SetState(kStateNegotiated);
        break;
    case kCodeExtensionStarted:
        titled(" iniciada Prorrogação");
        lot->StartExtension();
        break;
    case kCodeExtensionEnded:
        titled(" concluída a Prorrogação");
        // Any non-zero value counts as true, negative ones included, whereas hiding prices needs a
        // value above zero.
        lot->EndExtension(record.GetValue() != 0);
        break;
    default:
        break;
    }
    (void)index;
}
