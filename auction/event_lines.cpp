/*
 * Builds the Portuguese text lines that describe server events. The event code selects a kind
 * character, a fixed phrase and whether a value follows, and the lot title is put in front of the
 * phrase. The title comes from the lot when there is one and otherwise from the numbers in the
 * record. Nothing is kept between calls: results go into the caller's buffer, cut to its size.
 */
#include "auction/event_lines.h"

#include "auction/lot.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "auction/tender.h"

#include <cstdio>
#include <cstring>

LPSTR FormatLotTitle(LPSTR buffer, size_t size, const CLot* lot, const CServerMessage& record)
{
    // A null buffer or zero size comes back untouched, so in that case no terminator is written.
    if (!buffer || size == 0)
        return buffer;
    if (lot)
    {
        const CTender* tender = lot->GetTender();
        // A lot without a tender gets an empty name. The name is cut to 11 bytes and the number
        // padded to three digits, as in "ABC:007 / Lote: 3 / Item: 2 - ".
        const char* name = tender ? tender->GetShortName() : "";
        if (lot->GetItemNumber() != 0)
            std::snprintf(buffer, size, "%.11s:%03d / Lote: %d / Item: %d - ", name, int(lot->GetTenderNumber()),
                          int(lot->GetLotNumber()), int(lot->GetItemNumber()));
        else
            std::snprintf(buffer, size, "%.11s:%03d / Lote: %d - ", name, int(lot->GetTenderNumber()),
                          int(lot->GetLotNumber()));
    }
    else
    {
        // Read as signed 16-bit numbers, as the lots list shows them.
        const int number = short(record.GetTenderNumber());
        // The cast makes large unsigned numbers negative: 65535 is shown as -1.
        const int lotNumber = short(record.GetLot());
        const int item = short(record.GetItem());
        if (item != 0)
            std::snprintf(buffer, size, "Edt:%03d / Lote: %d / Item: %d - ", number, lotNumber, item);
        else
            std::snprintf(buffer, size, "Edt:%03d / Lote: %d - ", number, lotNumber);
    }
    return buffer;
}

LPSTR FormatEventLine(LPSTR buffer, size_t size, const CServerMessage& record, const CLot* lot, bool withKind)
{
    if (!buffer || size == 0)
        return buffer;
    const char* kind = "0";
    const char* text = nullptr;
    bool withValue = false;
    switch (record.GetCode())
    {
    case kCodeGoingOnce:
        kind = "2";
        text = " Dou-lhe uma ";
        break;
    case kCodeGoingOnceWithdraw:
        kind = "2";
        text = "Dou-lhe uma p/ retirar ";
        break;
    case kCodeGoingTwice:
        kind = "2";
        text = "Dou-lhe duas ";
        break;
    case kCodeGoingTwiceWithdraw:
        kind = "2";
        text = "Dou-lhe duas p/ retirar ";
        break;
    case kCodeNegotiated:
        kind = "3";
        text = "Negociado ";
        break;
    case kCodeWithdrawn:
        kind = "3";
        text = "Retirado ";
        break;
    case kCodeCancelled:
        kind = "x";
        text = "Cancelado ";
        break;
    case kCodeOpened:
        kind = "x";
        text = "(Re)aberto ";
        break;
    case kCodeNewPrice:
        kind = "x";
        text = "Novo preço : ";
        withValue = true;
        break;
    case kCodeBidRejected:
        kind = "x";
        text = "Lance rejeitado";
        break;
    case kCodeNewOpeningPrice:
        kind = "x";
        text = "Novo pço abertura :";
        withValue = true;
        break;
    case kCodeMinimumVariation:
        kind = "x";
        // The value picks the wording too: above zero it is printed, otherwise the line says the
        // variation was removed and shows no number.
        withValue = record.GetValue() > 0;
        text = withValue ? "Variação Mínima : " : "Variação Mínima REMOVIDA";
        break;
    default:
        break;
    }
    const char* prefix = withKind ? kind : "";
    // Without a phrase the result is just "0" when the kind is wanted, or an empty string, which
    // the dispatcher tests for.
    if (!text)
    {
        std::snprintf(buffer, size, "%s", prefix);
        return buffer;
    }
    char title[kLotTitleSize];
    FormatLotTitle(title, sizeof(title), lot, record);
    // Stays empty unless a value is wanted, so one format string serves both sorts of line.
    char number[kFormatDecimalBufferSize] = "";
    if (withValue)
        FormatValueTo(number, record.GetValue(), 2);
    std::snprintf(buffer, size, "%s%s%s%s", prefix, title, text, number);
    return buffer;
}
