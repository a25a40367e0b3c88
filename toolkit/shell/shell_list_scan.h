// CExtShellListScanner: the worker thread of one shell list that enumerates
// its watched folder after a change, so that the list's own thread only
// applies the difference. The worker uses shell objects of its own (they
// belong to the apartment of the thread that made them) and hands back each
// item's relative id bytes and attributes; the list compares them with its
// rows. The worker knows the items the list was given (a copy of the list's
// items handed with a request, then each scan it made): an item new or
// changed since comes with everything its row shows (name, icon, path, file
// data, whether the masks take it), so the list's thread asks the shell
// nothing for it. Requests that come while a scan runs give one more scan
// after it, so no change is lost; the scanner's destructor stops the worker
// and waits for it a bounded time only (an enumeration the platform runs at
// once is not cut short): a worker still running then ends on its own,
// posting nothing.
#pragma once

#include "framework/framework.h"

#include <shlobj.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// What a row of a new or changed item shows, found by the worker.
struct CExtShellListScanDetail
{
    // A file-system file the list's masks leave out (false without masks).
    bool m_bMasked = false;
    // The row's text and icon (the system small image list's index).
    CString m_strText;
    int m_nIcon = 0;
    // The two names a row of the item may show, lower-cased: the look-up of
    // an item whose id changed (a file written to).
    CString m_strShortName;
    CString m_strLongName;
    // The file-system path (empty outside it) and the file's data.
    CString m_strPath;
    bool m_bFileFound = false;
    WIN32_FIND_DATAA m_findData = {};
};

// One item of a scan: the bytes of its relative id (without the terminator)
// and its attributes for the mask the request asked; the detail when the
// item is new or changed since the worker last gave it to the list.
struct CExtShellListScanItem
{
    std::string m_strId;
    ULONG m_nAttributes;
    std::shared_ptr<CExtShellListScanDetail> m_pDetail;
};

// What the worker needs of the list to describe an item (copied with each
// request), and the items the list holds (rows and items left out, by
// relative id bytes, with their attributes) when the list hands them over.
struct CExtShellListScanOptions
{
    std::vector<CString> m_arrMasks;
    bool m_bShowExtensions = false;
    std::shared_ptr<std::unordered_map<std::string, ULONG>> m_pKnown;
};

// Describes one item of the folder for its row, on the worker thread: only
// shell calls that are safe off the list's thread, on the worker's folder.
// The map keeps the icon of a file type (-1: its files have their own).
using CExtShellListDescribeFn = void (*)(IShellFolder* pFolder, const std::string& strFolder, LPCITEMIDLIST pidlItem,
                                         ULONG nAttributes, const CExtShellListScanOptions& options,
                                         std::unordered_map<std::string, int>& mapTypeIcons,
                                         CExtShellListScanDetail& detail);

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
    // Each finished scan posts nMessage (WPARAM and LPARAM 0) to hWndNotify;
    // fnDescribe gives the detail of new and changed items.
    CExtShellListScanner(HWND hWndNotify, UINT nMessage, CExtShellListDescribeFn fnDescribe);
    ~CExtShellListScanner();
    CExtShellListScanner(const CExtShellListScanner&) = delete;
    CExtShellListScanner& operator=(const CExtShellListScanner&) = delete;

    // Asks for a scan of the folder (its whole item-id list) with the
    // enumeration flags of each pass (0: no second pass) and the attribute
    // mask. The latest request wins; a request during a scan gives another
    // scan after it. False when the worker could not start.
    // The options go with it; their known items, when given, replace what
    // the worker knows the list holds.
    bool Request(LPCITEMIDLIST pidlFolder, DWORD dwFirstPass, DWORD dwSecondPass, ULONG nAttributeMask, unsigned nStamp,
                 CExtShellListScanOptions options);
    // Takes the latest finished scan; false when none waits.
    bool TakeResult(CExtShellListScanResult& result);
    // A scan is asked for or running (its result not yet taken or posted).
    bool IsBusy();

    // The longest wait of the destructor for the worker, in milliseconds.
    static constexpr DWORD kStopWaitMs = 50;

private:
    // What worker and scanner share: it outlives the scanner while a worker
    // that was not waited for still runs.
    struct Shared
    {
        HWND m_hWndNotify = nullptr;
        UINT m_nMessage = 0;
        CExtShellListDescribeFn m_fnDescribe = nullptr;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::condition_variable m_ended;
        std::atomic<bool> m_bStop{false};
        bool m_bRunning = false;
        bool m_bRequested = false;
        bool m_bScanning = false;
        std::string m_strFolder;
        DWORD m_arrFlags[2] = {};
        ULONG m_nMask = 0;
        unsigned m_nStamp = 0;
        CExtShellListScanOptions m_options;
        bool m_bHasResult = false;
        CExtShellListScanResult m_result;
    };
    static void Run(std::shared_ptr<Shared> pShared);
    // One scan on the worker thread; false when stopped meanwhile. What the
    // list was given (null: not known, no detail given) becomes what this
    // scan found.
    static bool Scan(Shared& shared, const std::string& strFolder, const DWORD (&arrFlags)[2], ULONG nMask,
                     const CExtShellListScanOptions& options, std::unordered_map<std::string, ULONG>* pKnown,
                     std::unordered_map<std::string, int>& mapTypeIcons, CExtShellListScanResult& result);

    std::shared_ptr<Shared> m_pShared;
    std::thread m_thread;
};
