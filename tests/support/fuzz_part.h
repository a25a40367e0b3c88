// The part of a fuzz pass one program run makes. A pass is a fixed number of
// cases (or inputs) from one seed, and each case draws from a random
// generator of its own, seeded by the pass's seed and the case's number
// (CaseRandom): a case is the same whichever run makes it, so a pass too long
// for one run is run as several CTest tests, each a part of it, and the
// parts together make every case of the pass. On the command line:
//   --part K/M   the K-th (from 1) of M ranges of about one size
//   --first F    the cases from F to the end of the pass (F alone, run
//                again: --first F and a count of F+1)
// Header-only: the parser fuzz pass uses it without the test support library.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace test_support {

// A case's own generator.
inline std::mt19937 CaseRandom(unsigned nSeed, long nCase)
{
    std::seed_seq seq{nSeed, static_cast<unsigned>(nCase)};
    return std::mt19937(seq);
}

struct FuzzPart
{
    long nFirst = 0;
    long nEnd = 0;
    int nPart = 0; // 0: no --part given
    int nParts = 0;
    long nCount = 0; // the pass's number of cases

    // Reads --part and --first from the command line of a pass of nCount
    // cases; false, with the reason on stderr, for a range that is wrong (a
    // part out of 1..M, more parts than cases, a first case past the end).
    bool Parse(int argc, char** argv, long nCases)
    {
        nCount = nCases;
        nFirst = 0;
        nEnd = nCases;
        bool bFirst = false;
        for (int i = 1; i + 1 < argc; ++i)
        {
            if (std::strcmp(argv[i], "--part") == 0)
            {
                char* pszEnd = nullptr;
                nPart = static_cast<int>(std::strtol(argv[i + 1], &pszEnd, 10));
                nParts = *pszEnd == '/' ? static_cast<int>(std::strtol(pszEnd + 1, nullptr, 10)) : 0;
                if (nParts < 1 || nPart < 1 || nPart > nParts || nParts > nCases)
                {
                    std::fprintf(stderr, "--part %s: K/M with K from 1 to M, and no more parts than %ld cases\n",
                                 argv[i + 1], nCases);
                    return false;
                }
            }
            else if (std::strcmp(argv[i], "--first") == 0)
            {
                nFirst = std::atol(argv[i + 1]);
                bFirst = true;
            }
        }
        if (nPart != 0 && bFirst)
        {
            std::fprintf(stderr, "--part and --first both name the cases to run: give one\n");
            return false;
        }
        if (nPart != 0)
        {
            nFirst = static_cast<long>(static_cast<long long>(nCases) * (nPart - 1) / nParts);
            nEnd = static_cast<long>(static_cast<long long>(nCases) * nPart / nParts);
        }
        if (nFirst < 0 || nFirst >= nCases)
        {
            std::fprintf(stderr, "--first %ld: the pass has cases 0 to %ld\n", nFirst, nCases - 1);
            return false;
        }
        return true;
    }

    // "cases 400 to 599 (part 3 of 6)" (the noun the pass counts in).
    std::string Describe(const char* pszNoun = "cases") const
    {
        char sz[160];
        if (nPart != 0)
            std::snprintf(sz, sizeof sz, "%s %ld to %ld (part %d of %d)", pszNoun, nFirst, nEnd - 1, nPart, nParts);
        else
            std::snprintf(sz, sizeof sz, "%s %ld to %ld", pszNoun, nFirst, nEnd - 1);
        return sz;
    }

    // How to run case nCase again, alone and in the run that found it
    // (pszCount: the option of the pass's count, "--cases" or "--inputs").
    std::string ReplayHint(long nCase, unsigned nSeed, const char* pszCount = "--cases") const
    {
        char sz[320];
        if (nPart != 0)
            std::snprintf(sz, sizeof sz,
                          "replay: --seed %u %s %ld --first %ld (this case alone), --seed %u %s %ld "
                          "--part %d/%d (this run)",
                          nSeed, pszCount, nCase + 1, nCase, nSeed, pszCount, nCount, nPart, nParts);
        else
            std::snprintf(sz, sizeof sz,
                          "replay: --seed %u %s %ld --first %ld (this case alone), --seed %u %s %ld "
                          "--first %ld (this run)",
                          nSeed, pszCount, nCase + 1, nCase, nSeed, pszCount, nCount, nFirst);
        return sz;
    }
};

} // namespace test_support
