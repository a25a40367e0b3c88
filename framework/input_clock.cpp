#include "framework/input_clock.h"

#include <typeinfo>

int64_t InputMilliseconds(DWORD nMessageTime)
{
    CClock& clock = CClock::Get();
    if (CInputClock* pInput = dynamic_cast<CInputClock*>(&clock))
        return pInput->InputMilliseconds(nMessageTime);
    const int64_t nNow = clock.SteadyMilliseconds();
    if (typeid(clock) != typeid(CClock))
        return nNow;
    // The system's steady reading counts the milliseconds the message times
    // count: its low 32 bits are now in the messages' terms.
    const int32_t nAge = static_cast<int32_t>(static_cast<DWORD>(nNow) - nMessageTime);
    return nAge > 0 ? nNow - nAge : nNow;
}
