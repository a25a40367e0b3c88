/*
 * Turns a lot state number into its display text and colour by indexing a constant table with the
 * number's offset from the first state. The text and colour lookups both go through the row
 * lookup, which answers null outside the valid range, and replace that null with a fallback.
 */
#include "auction/lot_state.h"

namespace {

// Rows must follow the enum's order, as they are picked by position: state 12 reads row 12 - 8 =
// 4, "Negociado".
const LotStateInfo kLotStates[] = {
    {kStateNotReleased, "Não liberado", RGB(128, 128, 128)}, {kStateNegotiating, "Em negociação", RGB(0, 128, 0)},
    {kStateGoingOnce, "Dou-lhe 1", RGB(255, 0, 0)},          {kStateGoingTwice, "Dou-lhe 2", RGB(255, 0, 0)},
    {kStateNegotiated, "Negociado", RGB(128, 128, 128)},     {kStateCancelled, "Cancelado", RGB(192, 128, 0)},
    {kStateWithdrawn, "Retirado", RGB(192, 128, 0)},         {kStateOnceToWithdraw, "1 p/retirar", RGB(255, 0, 0)},
    {kStateTwiceToWithdraw, "2 p/retirar", RGB(255, 0, 0)},  {kStateRandomClosing, "Aleatório", RGB(255, 0, 0)},
    {kStateConvocation, "Convocação", RGB(128, 128, 0)},     {kStateExtension, "Prorrogação", RGB(255, 0, 0)},
};
static_assert(sizeof(kLotStates) / sizeof(kLotStates[0]) == kStateLast - kStateFirst + 1, "one row per lot state");

} // namespace

const LotStateInfo* GetLotStateInfo(unsigned state)
{
    return IsValidLotState(state) ? &kLotStates[state - kStateFirst] : nullptr;
}

LPCSTR GetLotStateText(unsigned state)
{
    const LotStateInfo* info = GetLotStateInfo(state);
    return info != nullptr ? info->text : "?";
}

COLORREF GetLotStateColour(unsigned state)
{
    const LotStateInfo* info = GetLotStateInfo(state);
    return info != nullptr ? info->colour : RGB(0, 0, 0);
}
