// Generated typing for the edit tests: the seed of a pass, a small random
// source drawn from it, and characters typed for real as the keyboard's
// Unicode packets (what an AltGr key or an input method sends), so that the
// code page's own characters ('²', 'ç') reach a window as they do from a
// keyboard.
#pragma once

#include "framework/platform.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace test_support {

// The seed of a generated-input pass: the environment's LEILAO_TYPING_SEED
// when set (to replay a failure printed by a pass), else nDefault, so that
// every run replays the same cases.
inline unsigned TypingSeed(unsigned nDefault)
{
    const char* s = std::getenv("LEILAO_TYPING_SEED");
    return s != nullptr && *s != '\0' ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : nDefault;
}

// Draws the pieces of a generated case.
class TypingRandom
{
public:
    explicit TypingRandom(unsigned nSeed) : m_rng(nSeed) {}
    // 0 .. n-1.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    char OneOf(const std::string& s) { return s[static_cast<size_t>(Below(static_cast<int>(s.size())))]; }
    // An index drawn by weight.
    int Weighted(const std::vector<int>& weights)
    {
        int nTotal = 0;
        for (int w : weights)
            nTotal += w;
        int n = Below(nTotal);
        for (size_t i = 0; i < weights.size(); ++i)
        {
            if (n < weights[i])
                return static_cast<int>(i);
            n -= weights[i];
        }
        return 0;
    }

private:
    std::mt19937 m_rng;
};

// One character of the ANSI code page, typed as the keyboard's Unicode
// packet (a key down and up) into the window with the focus.
inline void TypeCharacter(char c)
{
    wchar_t wc = 0;
    ::MultiByteToWideChar(CP_ACP, 0, &c, 1, &wc, 1);
    INPUT in[2] = {};
    for (INPUT& i : in)
    {
        i.type = INPUT_KEYBOARD;
        i.ki.wScan = static_cast<WORD>(wc);
        i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

} // namespace test_support
