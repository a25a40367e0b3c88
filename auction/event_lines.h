// The text lines of server events: the lot title that starts them and the
// standard line of each event, shared by the dispatcher and the history list.
// Every line is built with bounded formatting into the caller's buffer.
#pragma once

#include "framework/platform.h"

class CLot;
class CServerMessage;

enum
{
    kEventLineSize = 256,
    kLotTitleSize = 96
};

// The lot's title prefix: "%s:%03d / Lote: %d - " (short name, tender and lot
// number), with " / Item: %d" before the dash for an item. Without a lot,
// from the record's tender, lot and item numbers: "Edt:%03d / Lote: %d - ".
// Returns buffer (always terminated).
LPSTR FormatLotTitle(LPSTR buffer, size_t size, const CLot* lot, const CServerMessage& record);

// The standard line of an event and its one-character kind ("2" counting,
// "3" finished, "x" other lot events, "0" no line). With the kind requested
// the result is the kind followed by the line; otherwise the line alone
// (empty for events without a standard line). Returns buffer.
LPSTR FormatEventLine(LPSTR buffer, size_t size, const CServerMessage& record, const CLot* lot, bool withKind);
