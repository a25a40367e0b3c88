// A clock for keys given to a popup menu, installed while it lives.
#pragma once

#include "framework/clock.h"

#include <cstdint>

namespace test_support {

// Moves 100 ms each time it is read, so that a menu takes each key of a
// test as a fresh press however a busy machine bunches them: the menus eat a
// key that comes within 20 ms of the one before as a repeat, and two keys a
// script step apart can reach the menu that close together.
class SteppingKeyClock : public CClock
{
public:
    SteppingKeyClock() : m_installed(this) {}
    SteppingKeyClock(const SteppingKeyClock&) = delete;
    SteppingKeyClock& operator=(const SteppingKeyClock&) = delete;

    int64_t SteadyMilliseconds() override { return m_nNow += 100; }

private:
    int64_t m_nNow = 0;
    CClock::Scope m_installed;
};

} // namespace test_support
