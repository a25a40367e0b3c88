// Lot states: a 16-bit number from 8 to 19, each with a fixed display text and
// text colour, and the groups of states the rest of the program tests. All of
// it is table data; nothing else spells out state numbers.
#pragma once

#include "framework/platform.h"

enum LotState : WORD
{
    kStateNotReleased = 8,      // "Não liberado"
    kStateNegotiating = 9,      // "Em negociação" (open for bids)
    kStateGoingOnce = 10,       // "Dou-lhe 1"
    kStateGoingTwice = 11,      // "Dou-lhe 2"
    kStateNegotiated = 12,      // "Negociado" (hammered)
    kStateCancelled = 13,       // "Cancelado"
    kStateWithdrawn = 14,       // "Retirado"
    kStateOnceToWithdraw = 15,  // "1 p/retirar"
    kStateTwiceToWithdraw = 16, // "2 p/retirar"
    kStateRandomClosing = 17,   // "Aleatório"
    kStateConvocation = 18,     // "Convocação"
    kStateExtension = 19,       // "Prorrogação"

    kStateFirst = kStateNotReleased,
    kStateLast = kStateExtension
};

struct LotStateInfo
{
    WORD state;
    LPCSTR text;
    COLORREF colour;
};

// Groups of states, as bit masks over the state number (bit n = state n).
enum LotStateGroup : DWORD
{
    kGroupOpenForBids = (1u << 9) | (1u << 10) | (1u << 11) | (1u << 15) | (1u << 16),
    kGroupGoingOnceOrTwice = (1u << 10) | (1u << 11),
    kGroupWithdrawing = (1u << 15) | (1u << 16),
    kGroupFinished = (1u << 12) | (1u << 13) | (1u << 14),
    kGroupNegotiated = (1u << 12),
    kGroupNegotiatedOrConvocation = (1u << 12) | (1u << 18),
    kGroupExtension = (1u << 19),
    // Lots still counted as running by CLotArray::CountOpenLots: every valid
    // state that is not finished (an extension is still being negotiated).
    kGroupRunning =
        (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 15) | (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19)
};

// True for the states 8..19.
inline bool IsValidLotState(unsigned state)
{
    return state >= kStateFirst && state <= kStateLast;
}

// Whether the state belongs to the group; false for any number outside 8..19.
inline bool IsLotStateIn(unsigned state, DWORD group)
{
    return IsValidLotState(state) && (group & (1u << state)) != 0;
}

// The table row of a valid state, or null.
const LotStateInfo* GetLotStateInfo(unsigned state);

// Display text of a state; "?" for any number outside 8..19.
LPCSTR GetLotStateText(unsigned state);

// Text colour of a state; black for any number outside 8..19.
COLORREF GetLotStateColour(unsigned state);
