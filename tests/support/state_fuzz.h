// What the fuzz passes over stored states share: the mutations of a saved
// state, a watchdog that ends a program whose case stops making progress
// (printing where the main thread hangs), and the bytes of a memory file.
#pragma once

#include "framework/framework.h"

#include <random>
#include <vector>

namespace test_support {

using StateBytes = std::vector<BYTE>;

// One to three mutations of the state: bit flips, a cut, a record kind (or
// any small value) written over a DWORD, a stretch doubled, a large count
// written over a DWORD, a DWORD of another place copied here. States of
// fewer than 8 bytes come back as they are.
StateBytes MutateStoredState(const StateBytes& source, std::mt19937& rng);

// Starts the watchdog thread for the calling (main) thread: when
// NoteFuzzCase has not been called for nSeconds, it prints the case and the
// main thread's stack and ends the process with exit code 4.
void StartFuzzWatchdog(int nSeconds);
void NoteFuzzCase(long nCase);

// The whole content of the memory file.
StateBytes MemFileBytes(CMemFile& file);

} // namespace test_support
