// The shared parts of the stored-state fuzz passes: mutations, the
// watchdog, memory-file bytes.
#include "tests/support/state_fuzz.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace test_support {

namespace {

// Counts the watchdog's one-second checks, not a limit on the whole run. The FuzzRun constructor
// overwrites it before it starts the watchdog thread, so the plain int needs no lock.
int g_nFuzzWatchdogSeconds = 30;
std::atomic<long> g_nCase{-1};
// Only a change in the value matters: SetUpStep and Begin raise it, and Watchdog compares one
// reading with the next.
std::atomic<long> g_nProgress{0};
// The set-up step under way while no case has begun (g_nCase is -1).
std::atomic<const char*> g_pszSetUpStep{"start"};
// Holds a duplicated handle because GetCurrentThread gives a pseudo handle, which would mean the
// watchdog itself when used on the watchdog's thread.
HANDLE g_hMainThread = nullptr;
// The run, for the replay hints of the watchdog and of failures.
const FuzzRun* g_pRun = nullptr;

// The hanging thread's return addresses (for addr2line).
void PrintMainThreadStack()
{
#ifdef _WIN64
    // The thread has to stand still while its registers and stack are read, or the unwinding would
    // follow a stack that changes under it.
    if (g_hMainThread == nullptr || ::SuspendThread(g_hMainThread) == DWORD(-1))
        return;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_FULL;
    if (::GetThreadContext(g_hMainThread, &context))
    {
        // The unwinding below rewrites context frame by frame; this copy keeps the stack pointer
        // of the hang for the raw scan after it.
        const CONTEXT contextAtHang = context;
        std::fprintf(stderr, "stack:");
        for (int i = 0; i < 48 && context.Rip != 0; ++i)
        {
            std::fprintf(stderr, " %p", reinterpret_cast<void*>(context.Rip));
            DWORD64 nImageBase = 0;
            PRUNTIME_FUNCTION pFunction = ::RtlLookupFunctionEntry(context.Rip, &nImageBase, nullptr);
            // On x64 a function without unwind data is a leaf that has not moved the stack
            // pointer, so its return address lies right at Rsp and is popped by hand.
            if (pFunction == nullptr)
            {
                context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                context.Rsp += 8;
                continue;
            }
            PVOID pHandlerData = nullptr;
            DWORD64 nEstablisher = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, nImageBase, context.Rip, pFunction, &context, &pHandlerData,
                               &nEstablisher, nullptr);
        }
        std::fprintf(stderr, "\n");
        // Where unwinding stops in the platform's own code: the program's
        // addresses found on the stack.
        std::fprintf(stderr, "on the stack:");
        const HMODULE hExe = ::GetModuleHandleA(nullptr);
        const auto nLow = reinterpret_cast<DWORD64>(hExe);
        for (DWORD64 nAt = contextAtHang.Rsp, nEnd = contextAtHang.Rsp + 256 * 1024; nAt < nEnd; nAt += 8)
        {
            DWORD64 nValue = 0;
            SIZE_T nRead = 0;
            // ReadProcessMemory fails where a direct read would fault, so the scan simply ends
            // when it runs past the top of the stack.
            if (!::ReadProcessMemory(::GetCurrentProcess(), reinterpret_cast<LPCVOID>(nAt), &nValue, 8, &nRead))
                break;
            // Any value within 16 MB above the program's base is printed, so the list holds
            // candidates, stale ones included, and not a call chain.
            if (nValue > nLow && nValue < nLow + 0x1000000)
                std::fprintf(stderr, " %p", reinterpret_cast<void*>(nValue));
        }
        std::fprintf(stderr, "\n");
    }
    ::ResumeThread(g_hMainThread);
#endif
}

// Ends the program when a case stops making progress.
DWORD WINAPI Watchdog(LPVOID)
{
    long nLast = -1;
    int nStill = 0;
    for (;;)
    {
        ::Sleep(1000);
        const long nNow = g_nProgress.load();
        // With a limit of 30, the first reading of a new value sets 0 and the thirtieth equal
        // reading after it ends the program.
        nStill = nNow == nLast ? nStill + 1 : 0;
        nLast = nNow;
        if (nStill >= g_nFuzzWatchdogSeconds)
        {
            const long nCase = g_nCase.load();
            if (nCase < 0)
                std::fprintf(stderr, "hang: set-up step \"%s\" ran longer than %d s\n", g_pszSetUpStep.load(),
                             g_nFuzzWatchdogSeconds);
            else
                std::fprintf(stderr, "hang: case %ld ran longer than %d s; %s\n", nCase, g_nFuzzWatchdogSeconds,
                             g_pRun->ReplayHint(nCase).c_str());
            PrintMainThreadStack();
            std::fflush(stderr);
            ::TerminateProcess(::GetCurrentProcess(), 4);
        }
    }
}

} // namespace

// The result depends only on the source and the state of rng, so adding, removing or reordering
// draws changes the bytes a given seed leads to.
StateBytes MutateStoredState(const StateBytes& source, std::mt19937& rng)
{
    StateBytes b = source;
    if (b.size() < 8)
        return b;
    // n must not be 0, as it is the divisor; the size checks here and in the loop see to that.
    auto Pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto PutDword = [&](size_t nAt, DWORD dw) {
        // A DWORD that would cross the end is dropped: in 10 bytes, offset 7 would need 11, so
        // that step changes nothing.
        if (nAt + 4 <= b.size())
            std::memcpy(&b[nAt], &dw, 4);
    };
    const int nSteps = 1 + static_cast<int>(rng() % 3);
    // A cut can leave fewer than 8 bytes, even none, and then the remaining steps are skipped.
    for (int nStep = 0; nStep < nSteps && b.size() >= 8; ++nStep)
    {
        switch (rng() % 6)
        {
        case 0: // bit flips
            for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i)
                b[Pick(b.size())] ^= static_cast<BYTE>(1u << (rng() % 8));
            break;
        case 1: // a cut
            b.resize(Pick(b.size()));
            break;
        case 2: // a record kind (or any small value) written over a DWORD
        {
            static const DWORD kKinds[] = {0, 1, 2, 3, 7, 0x12, 0x13, 0x411, 0x20 | 2};
            PutDword(Pick(b.size()), kKinds[rng() % (sizeof kKinds / sizeof kKinds[0])]);
            break;
        }
        case 3: // a stretch doubled
        {
            const size_t nAt = Pick(b.size());
            // At offset 7 of 10 bytes 3 are left, so the stretch is 1 to 3 bytes long; it is never
            // longer than 256.
            const size_t nLen = 1 + Pick(std::min<size_t>(b.size() - nAt, 256));
            // Copied out first, because a vector must not insert a range of its own elements.
            const StateBytes stretch(b.begin() + static_cast<std::ptrdiff_t>(nAt),
                                     b.begin() + static_cast<std::ptrdiff_t>(nAt + nLen));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(nAt + nLen), stretch.begin(), stretch.end());
            break;
        }
        case 4: // a large count
        {
            static const DWORD kCounts[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x10000, 0xFFFF, 1000, 64};
            PutDword(Pick(b.size()), kCounts[rng() % (sizeof kCounts / sizeof kCounts[0])]);
            break;
        }
        default: // a byte-aligned DWORD of another place copied here
            if (b.size() >= 8)
            {
                DWORD dw = 0;
                // The offset is at most size - 5, so the four bytes read stay inside: with 8 bytes
                // it is 0 to 3.
                std::memcpy(&dw, &b[Pick(b.size() - 4)], 4);
                PutDword(Pick(b.size()), dw);
            }
            break;
        }
    }
    return b;
}

FuzzRun::FuzzRun(int argc, char** argv, int nWatchdogSeconds)
{
    bool bHangInSetUp = false;
    long nCases = 2000;
    for (int i = 1; i < argc; ++i)
    {
        // An option that needs a value but stands last is passed over here.
        const bool bHasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--hang-in-set-up") == 0)
            bHangInSetUp = true;
        else if (bHasValue && std::strcmp(argv[i], "--cases") == 0)
            nCases = std::atol(argv[++i]);
        else if (bHasValue && std::strcmp(argv[i], "--seconds") == 0)
            m_dMaxSeconds = std::atof(argv[++i]);
        else if (bHasValue && std::strcmp(argv[i], "--seed") == 0)
            m_nSeed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (bHasValue && std::strcmp(argv[i], "--watchdog") == 0)
            nWatchdogSeconds = std::max(1, std::atoi(argv[++i]));
    }
    if (!m_part.Parse(argc, argv, nCases))
    {
        std::fflush(stderr);
        std::exit(2);
    }
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    m_nStartTicks = ::GetTickCount64();
    g_nFuzzWatchdogSeconds = nWatchdogSeconds;
    // The watchdog and FuzzCounts::Fail use this pointer later, so the object must stay in place
    // while either can run.
    g_pRun = this;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &g_hMainThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    ::CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    if (bHangInSetUp)
    {
        // Raises the progress count one last time; the watchdog then sees it stand still, names
        // this step and ends the program with code 4.
        SetUpStep("a deliberate hang");
        ::Sleep(INFINITE);
    }
}

void FuzzRun::SetUpStep(const char* pszStep)
{
    // Only the pointer is kept, so the text must outlive the step, as a literal does.
    g_pszSetUpStep = pszStep;
    ++g_nProgress;
}

bool FuzzRun::Begin(long nCase)
{
    if (nCase >= m_part.nEnd)
        return false;
    // The time counts from the constructor, set-up included. Begin answers false here as it does
    // at the end of the part; m_bTimedOut tells the two apart.
    if (Elapsed() >= m_dMaxSeconds)
    {
        std::fprintf(stderr, "time bound of %.0f s reached before case %ld of %s: the run fails\n", m_dMaxSeconds,
                     nCase, Describe().c_str());
        m_bTimedOut = true;
        return false;
    }
    g_nCase = nCase;
    ++g_nProgress;
    return true;
}

std::string FuzzRun::Describe() const
{
    return m_part.Describe() + " of seed " + std::to_string(m_nSeed);
}

double FuzzRun::Elapsed() const
{
    return static_cast<double>(::GetTickCount64() - m_nStartTicks) / 1000.0;
}

void FuzzCounts::Fail(long nCase, const char* pszWhat)
{
    // A case below 0 is a check of the set-up, which every run makes.
    if (nCase < 0 || g_pRun == nullptr)
        std::fprintf(stderr, "case %ld: %s\n", nCase, pszWhat);
    else
        std::fprintf(stderr, "case %ld: %s; %s\n", nCase, pszWhat, g_pRun->ReplayHint(nCase).c_str());
    ++nFailures;
}

void DumpFuzzCase(long nCase, const char* pszSuffix, const StateBytes& bytes)
{
    char szFolder[MAX_PATH] = {};
    if (::GetEnvironmentVariableA("LEILAO_FUZZ_DUMP", szFolder, MAX_PATH) == 0)
        return;
    const std::string strPath = std::string(szFolder) + "\\case_" + std::to_string(nCase) + pszSuffix + ".bin";
    // A file that cannot be opened is passed over without a message, and the folder is not
    // created.
    if (FILE* f = std::fopen(strPath.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

bool IsDumpingFuzzCases()
{
    return ::GetEnvironmentVariableA("LEILAO_FUZZ_DUMP", nullptr, 0) != 0;
}

StateBytes MemFileBytes(CMemFile& file)
{
    StateBytes bytes(static_cast<size_t>(file.GetLength()));
    // The read starts at the file's current position, which stands at the end after writing; the
    // caller's position is not restored.
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace test_support
