// CExtShellListScanner: the worker thread of one shell list that enumerates
// its watched folder after a change, so that the list's own thread only
// applies the difference. The worker uses shell objects of its own (they
// belong to the apartment of the thread that made them) and hands back each
// item's relative id bytes and attributes; the list compares them with its
// rows. Requests that come while a scan runs give one more scan after it,
// so no change is lost; the scanner's destructor stops the worker between
// two items and waits for it.
#pragma once

#include "framework/framework.h"

#include <shlobj.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One item of a scan: the bytes of its relative id (without the terminator)
// and its attributes for the mask the request asked.
struct CExtShellListScanItem
{
    std::string m_strId;
    ULONG m_nAttributes;
};

// What one scan found, for the request it answers.
struct CExtShellListScanResult
{
    // The request's stamp (the list's fill count when it asked).
    unsigned m_nStamp = 0;
    // The whole item-id list of the folder scanned, terminator included.
    std::string m_strFolder;
    // False when the folder could not be bound or enumerated.
    bool m_bEnumerated = false;
    // The items of each enumeration pass, in the order the folder gave them.
    std::vector<CExtShellListScanItem> m_arrPasses[2];
};

class CExtShellListScanner
{
public:
    // Each finished scan posts nMessage (WPARAM and LPARAM 0) to hWndNotify.
    CExtShellListScanner(HWND hWndNotify, UINT nMessage);
    ~CExtShellListScanner();
    CExtShellListScanner(const CExtShellListScanner&) = delete;
    CExtShellListScanner& operator=(const CExtShellListScanner&) = delete;

    // Asks for a scan of the folder (its whole item-id list) with the
    // enumeration flags of each pass (0: no second pass) and the attribute
    // mask. The latest request wins; a request during a scan gives another
    // scan after it. False when the worker could not start.
    bool Request(LPCITEMIDLIST pidlFolder, DWORD dwFirstPass, DWORD dwSecondPass, ULONG nAttributeMask,
                 unsigned nStamp);
    // Takes the latest finished scan; false when none waits.
    bool TakeResult(CExtShellListScanResult& result);
    // A scan is asked for or running (its result not yet taken or posted).
    bool IsBusy();

private:
    void Run();
    // One scan on the worker thread; false when stopped meanwhile.
    bool Scan(const std::string& strFolder, const DWORD (&arrFlags)[2], ULONG nMask, CExtShellListScanResult& result);

    const HWND m_hWndNotify;
    const UINT m_nMessage;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    bool m_bRequested = false;
    bool m_bScanning = false;
    std::string m_strFolder;
    DWORD m_arrFlags[2] = {};
    ULONG m_nMask = 0;
    unsigned m_nStamp = 0;
    bool m_bHasResult = false;
    CExtShellListScanResult m_result;
};
