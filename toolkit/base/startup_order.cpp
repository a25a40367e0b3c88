/*
 * Logs start-up and teardown events into a fixed array and counts the objects built out of step
 * order. Everything enters through Note, which checks the order of built events, sends destroyed
 * ones to the teardown file if a path is set, and then stores the event. The readers below look at
 * the same globals.
 */
#include "toolkit/base/startup_order.h"

#include <cstdio>
#include <cstring>

namespace {

const int kStartupOrderCapacity = 512;

// Plain data, constant-initialised and never destroyed.
ext_startup_order::Event g_startupEvents[kStartupOrderCapacity];
int g_nStartupEvents = 0;
int g_nStartupOutOfOrder = 0;
int g_nStartupLastBuiltStep = 0;
char g_szStartupTeardownPath[MAX_PATH] = {};

void AppendTeardownLine(int nStep, LPCSTR lpszName)
{
    if (g_szStartupTeardownPath[0] == 0)
        return;
    // Opened and closed for each line, so nothing is left to flush at exit; append access puts
    // every line after the earlier ones.
    HANDLE hFile = ::CreateFileA(g_szStartupTeardownPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    char szLine[256];
    int nLength = std::snprintf(szLine, sizeof szLine, "%d %s\n", nStep, lpszName);
    // snprintf returns the length the whole text would need, so a longer line is written as its
    // first 255 characters, without the newline.
    if (nLength > 0)
    {
        DWORD dwWritten = 0;
        ::WriteFile(hFile, szLine, static_cast<DWORD>(nLength < int(sizeof szLine) ? nLength : int(sizeof szLine) - 1),
                    &dwWritten, nullptr);
    }
    ::CloseHandle(hFile);
}

} // namespace

namespace ext_startup_order {

void Note(EventKind eKind, int nStep, LPCSTR lpszName)
{
    if (eKind == kBuilt)
    {
        // The highest step so far is kept, not the latest: building 5, 3, 4 counts both 3 and 4 as
        // late. Equal steps are in order.
        if (nStep < g_nStartupLastBuiltStep)
        {
            ++g_nStartupOutOfOrder;
            char szText[256];
            std::snprintf(szText, sizeof szText, "Toolkit start-up: %s (step %d) was built after step %d\n", lpszName,
                          nStep, g_nStartupLastBuiltStep);
            ::OutputDebugStringA(szText);
        }
        else
            g_nStartupLastBuiltStep = nStep;
    }
    if (eKind == kDestroyed)
        AppendTeardownLine(nStep, lpszName);
    // Only the pointer to the name is stored, so the name must outlive the record. With the array
    // full, the order check and the teardown line above still happen.
    if (g_nStartupEvents < kStartupOrderCapacity)
        g_startupEvents[g_nStartupEvents++] = Event{eKind, nStep, lpszName};
}

int EventCount()
{
    return g_nStartupEvents;
}

const Event& EventAt(int nIndex)
{
    // No range check: nIndex must lie from 0 to EventCount() - 1.
    return g_startupEvents[nIndex];
}

int OutOfOrderCount()
{
    return g_nStartupOutOfOrder;
}

void WriteTeardownTo(LPCSTR lpszPath)
{
    // A path that does not fit with its terminator turns the teardown file off, just as nullptr
    // does.
    if (lpszPath == nullptr || std::strlen(lpszPath) >= sizeof g_szStartupTeardownPath)
        g_szStartupTeardownPath[0] = 0;
    else
        std::strcpy(g_szStartupTeardownPath, lpszPath);
}

} // namespace ext_startup_order
