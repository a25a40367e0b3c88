// What the fuzz passes over stored states share: the run (its command line,
// its clock and a watchdog that ends a program whose case stops making
// progress, printing where the main thread hangs), the mutations of a saved
// state, and the bytes of a memory file.
#pragma once

#include "framework/framework.h"
#include "tests/support/fuzz_part.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace test_support {

using StateBytes = std::vector<BYTE>;

// One to three mutations of the state: bit flips, a cut, a record kind (or
// any small value) written over a DWORD, a stretch doubled, a large count
// written over a DWORD, a DWORD of another place copied here. States of
// fewer than 8 bytes come back as they are.
StateBytes MutateStoredState(const StateBytes& source, std::mt19937& rng);

// A case or a step of the set-up that has not ended after this long is a
// hang: the bound is a watchdog, far above the longest case on a core shared
// with busy programs (a case takes 1 to 2 s there, the first one, with the
// program's first windows, over 30 s).
constexpr int kFuzzStepWatchdogSeconds = 300;

// One fuzz run of the calling (main) thread, from the command line
// `[--cases N] [--part K/M | --first F] [--seconds S] [--seed S]
// [--watchdog W]` (2000 cases, 240 s, seed 107, the program's own watchdog
// bound by default). The pass is N cases; a run makes all of them or the
// part --part or --first names (tests/support/fuzz_part.h), each case from
// its own generator (CaseRandom), so every run of the same arguments runs
// the same cases, and a failure is found again by its case number. S bounds
// the whole run: a run that reaches it before its last case stops there and
// fails (TimedOut), saying how far it came. Making it turns off the
// platform's error boxes and starts the clock and the watchdog: when neither
// a case nor a step of the set-up (SetUpStep) has begun for W seconds, the
// watchdog prints the case or the step, how to run it again and the main
// thread's stack, and ends the process with exit code 4. So the bound is on
// one stuck unit of work, not on the whole set-up of a slow machine.
// `--hang-in-set-up` makes the run begin a set-up step that never ends, to
// show the watchdog firing. A command line naming a range of no cases ends
// the process with exit code 2.
class FuzzRun
{
public:
    FuzzRun(int argc, char** argv, int nWatchdogSeconds);
    FuzzRun(const FuzzRun&) = delete;
    FuzzRun& operator=(const FuzzRun&) = delete;

    // Whether case nCase is to run (before the end of the run's cases, and
    // the time bound not reached); when it is, the watchdog learns that it
    // begins.
    bool Begin(long nCase);
    // The watchdog learns that a unit of the work before the first case (a
    // corpus state made, a window created, a real state applied) begins;
    // pszStep names it in the watchdog's message and must outlive the step.
    static void SetUpStep(const char* pszStep);
    // Whether the time bound ended the run before its last case.
    bool TimedOut() const { return m_bTimedOut; }
    unsigned Seed() const { return m_nSeed; }
    // The pass's number of cases, and the first case of this run.
    long Cases() const { return m_part.nCount; }
    long First() const { return m_part.nFirst; }
    // The generator of case nCase: what it draws depends on the seed and
    // the case alone.
    std::mt19937 CaseRandom(long nCase) const { return test_support::CaseRandom(m_nSeed, nCase); }
    // "cases 400 to 599 (part 3 of 6) of seed 107".
    std::string Describe() const;
    // How to run case nCase again (fuzz_part.h).
    std::string ReplayHint(long nCase) const { return m_part.ReplayHint(nCase, m_nSeed); }
    double Elapsed() const;

private:
    FuzzPart m_part;
    double m_dMaxSeconds = 240;
    unsigned m_nSeed = 107;
    ULONGLONG m_nStartTicks = 0;
    bool m_bTimedOut = false;
};

// The counts of a fuzz run.
struct FuzzCounts
{
    long nRefused = 0;
    long nFailures = 0;

    // Counts a failure of case nCase, printing what went wrong and how to
    // run the case again.
    void Fail(long nCase, const char* pszWhat);
};

// One case on a target that saves and loads its state (Save() answers the
// bytes, Load(bytes) whether the state was applied): every 16th case first
// loads a real state again (restart), which must be applied; then the input
// is loaded. A refused input must leave what the target saves as it was; an
// applied one is loaded a second time. Answers whether it was applied.
template <class Target>
bool LoadMutatedTwice(Target& target, const StateBytes& restart, const StateBytes& input, long nCase,
                      FuzzCounts& counts)
{
    if (nCase % 16 == 0 && !target.Load(restart))
        counts.Fail(nCase, "a saved state was refused");
    const StateBytes before = target.Save();
    if (!target.Load(input))
    {
        ++counts.nRefused;
        if (target.Save() != before)
            counts.Fail(nCase, "a refused state changed what it was loaded into");
        return false;
    }
    target.Load(input);
    return true;
}

// After an applied input (and whatever the caller did to settle it): the
// state the target now saves must be applied again and, settled (settle())
// and saved once more, give the same bytes. Answers whether both held.
template <class Target, class Settle>
bool StoresWhatItApplied(Target& target, long nCase, FuzzCounts& counts, Settle settle)
{
    const StateBytes stored = target.Save();
    if (!target.Load(stored))
    {
        counts.Fail(nCase, "the state saved after an applied one was refused");
        return false;
    }
    settle();
    if (target.Save() != stored)
    {
        counts.Fail(nCase, "the state saved after an applied one, applied and saved again, differs");
        return false;
    }
    return true;
}

template <class Target>
bool StoresWhatItApplied(Target& target, long nCase, FuzzCounts& counts)
{
    return StoresWhatItApplied(target, nCase, counts, []() {});
}

// With LEILAO_FUZZ_DUMP set to a folder, writes the bytes there as
// case_N<suffix>.bin (a failing case's input, or the state its target had
// before it, "_before"), to be minimised and replayed. Nothing without it.
void DumpFuzzCase(long nCase, const char* pszSuffix, const StateBytes& bytes);
// Whether LEILAO_FUZZ_DUMP is set.
bool IsDumpingFuzzCases();

// The whole content of the memory file.
StateBytes MemFileBytes(CMemFile& file);

// What serialize(ar) stores through a storing archive, or no bytes when it
// answers false.
template <class Serialize>
StateBytes StoreStateBytes(Serialize serialize)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        if (!serialize(ar))
            return StateBytes();
        ar.Close();
    }
    return MemFileBytes(file);
}

// What serialize(ar) answers for a loading archive over a copy of the bytes
// (the archive is abandoned after it, whatever it read).
template <class Serialize>
bool LoadStateBytes(const StateBytes& bytes, Serialize serialize)
{
    StateBytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    bool bResult = false;
    {
        CArchive ar(&file, CArchive::load, 4096);
        bResult = serialize(ar);
        ar.Abort();
    }
    file.Detach();
    return bResult;
}

} // namespace test_support
