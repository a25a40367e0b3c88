/*
 * Runs folder enumerations on one background thread and hands the latest outcome back through a
 * mutex-guarded block that both threads hold. A request fills the block and wakes the worker,
 * which copies the request out, scans without the lock, stores the result and posts a message; the
 * receiver then collects it. The thread starts at the first request and serves later ones until
 * the stop flag is set. Between scans the worker keeps the ids and attributes it last found, so
 * unchanged items need no detail.
 */
#include "toolkit/shell/shell_list_scan.h"

#include "toolkit/shell/shell_pidl.h"

#include <objbase.h>
#include <chrono>
#include <shlobj.h>

CExtShellListScanner::CExtShellListScanner(HWND hWndNotify, UINT nMessage, CExtShellListDescribeFn fnDescribe)
    : m_pShared(std::make_shared<Shared>())
{
    m_pShared->m_hWndNotify = hWndNotify;
    m_pShared->m_nMessage = nMessage;
    m_pShared->m_fnDescribe = fnDescribe;
}

CExtShellListScanner::~CExtShellListScanner()
{
    bool bEnded = true;
    {
        std::unique_lock<std::mutex> lock(m_pShared->m_mutex);
        m_pShared->m_bStop = true;
        m_pShared->m_wake.notify_all();
        // The worker checks the flag between items; an enumeration the
        // platform makes at once is not waited for.
        bEnded = m_pShared->m_ended.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                             [this] { return !m_pShared->m_bRunning; });
    }
    if (!m_thread.joinable())
        return;
    // m_bRunning falls as the worker's last step, so the join is brief. Otherwise the thread is
    // detached, since destroying a joinable std::thread ends the program; the worker's own
    // shared_ptr keeps the block alive until it finishes.
    if (bEnded)
        m_thread.join();
    else
        m_thread.detach();
}

bool CExtShellListScanner::Request(LPCITEMIDLIST pidlFolder, DWORD dwFirstPass, DWORD dwSecondPass,
                                   ULONG nAttributeMask, unsigned nStamp, CExtShellListScanOptions options)
{
    if (pidlFolder == nullptr)
        return false;
    Shared& shared = *m_pShared;
    {
        std::lock_guard<std::mutex> lock(shared.m_mutex);
        if (shared.m_bStop)
            return false;
        shared.m_strFolder.assign(reinterpret_cast<const char*>(pidlFolder), PidlGetSize(pidlFolder));
        shared.m_arrFlags[0] = dwFirstPass;
        shared.m_arrFlags[1] = dwSecondPass;
        shared.m_nMask = nAttributeMask;
        shared.m_nStamp = nStamp;
        // Known items handed over before and not yet taken stay unless new
        // ones come.
        if (options.m_pKnown == nullptr)
            options.m_pKnown = std::move(shared.m_options.m_pKnown);
        shared.m_options = std::move(options);
        shared.m_bRequested = true;
        if (!m_thread.joinable())
        {
            try
            {
                // Raised before the thread exists, so that the destructor also waits for a worker
                // that has not got going yet. The new thread stops at the mutex held here until
                // the request is complete.
                shared.m_bRunning = true;
                m_thread = std::thread(&CExtShellListScanner::Run, m_pShared);
            }
            catch (const std::exception&)
            {
                // With both flags down IsBusy does not report a scan that cannot come, and the
                // next request tries to start the thread again.
                shared.m_bRunning = false;
                shared.m_bRequested = false;
                return false;
            }
        }
    }
    shared.m_wake.notify_all();
    return true;
}

bool CExtShellListScanner::TakeResult(CExtShellListScanResult& result)
{
    std::lock_guard<std::mutex> lock(m_pShared->m_mutex);
    // Two scans can finish before the first message is handled: the second result replaces the
    // first, and the second message finds nothing here.
    if (!m_pShared->m_bHasResult)
        return false;
    result = std::move(m_pShared->m_result);
    m_pShared->m_result = CExtShellListScanResult();
    m_pShared->m_bHasResult = false;
    return true;
}

bool CExtShellListScanner::IsBusy()
{
    std::lock_guard<std::mutex> lock(m_pShared->m_mutex);
    return m_pShared->m_bRequested || m_pShared->m_bScanning || m_pShared->m_bHasResult;
}

void CExtShellListScanner::Run(std::shared_ptr<Shared> pShared)
{
    Shared& shared = *pShared;
    // The worker's own apartment: the shell's folder objects stay on the
    // thread that made them.
    const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // What the list was given (none known yet: no item gets a detail, the
    // list looks the changed ones up itself), and the icons of file types.
    std::unordered_map<std::string, ULONG> mapKnown;
    bool bKnown = false;
    std::unordered_map<std::string, int> mapTypeIcons;
    for (;;)
    {
        std::string strFolder;
        DWORD arrFlags[2] = {};
        ULONG nMask = 0;
        CExtShellListScanOptions options;
        CExtShellListScanResult result;
        {
            std::unique_lock<std::mutex> lock(shared.m_mutex);
            shared.m_wake.wait(lock, [&shared] { return shared.m_bStop || shared.m_bRequested; });
            if (shared.m_bStop)
                break;
            // Cleared when the request is taken, not when the scan ends: three requests arriving
            // during this scan set it again and give one more scan, with the third one's values.
            shared.m_bRequested = false;
            shared.m_bScanning = true;
            strFolder = shared.m_strFolder;
            arrFlags[0] = shared.m_arrFlags[0];
            arrFlags[1] = shared.m_arrFlags[1];
            nMask = shared.m_nMask;
            options = shared.m_options;
            // The local copy now holds the known items; left in the block, they would be carried
            // over by the next request and put the worker's newer knowledge back to an old state.
            shared.m_options.m_pKnown.reset();
            result.m_nStamp = shared.m_nStamp;
        }
        if (options.m_pKnown != nullptr)
        {
            mapKnown.swap(*options.m_pKnown);
            options.m_pKnown.reset();
            // Stays true from here on, because each completed enumeration brings mapKnown up to
            // date itself.
            bKnown = true;
        }
        const bool bDone =
            Scan(shared, strFolder, arrFlags, nMask, options, bKnown ? &mapKnown : nullptr, mapTypeIcons, result);
        {
            std::lock_guard<std::mutex> lock(shared.m_mutex);
            shared.m_bScanning = false;
            if (!bDone || shared.m_bStop)
                break;
            result.m_strFolder = strFolder;
            shared.m_result = std::move(result);
            shared.m_bHasResult = true;
        }
        ::PostMessageA(shared.m_hWndNotify, shared.m_nMessage, 0, 0);
    }
    if (SUCCEEDED(hrCom))
        ::CoUninitialize();
    std::lock_guard<std::mutex> lock(shared.m_mutex);
    shared.m_bRunning = false;
    shared.m_ended.notify_all();
}

bool CExtShellListScanner::Scan(Shared& shared, const std::string& strFolder, const DWORD (&arrFlags)[2], ULONG nMask,
                                const CExtShellListScanOptions& options, std::unordered_map<std::string, ULONG>* pKnown,
                                std::unordered_map<std::string, int>& mapTypeIcons, CExtShellListScanResult& result)
{
    IShellFolder* pDesktop = nullptr;
    IShellFolder* pFolder = nullptr;
    const auto pidlFolder = reinterpret_cast<LPCITEMIDLIST>(strFolder.data());
    if (SUCCEEDED(::SHGetDesktopFolder(&pDesktop)) && pDesktop != nullptr)
    {
        if (PidlIsEmpty(pidlFolder))
        {
            // The desktop is the root and has no id to bind; the extra reference balances the two
            // Release calls, one for each pointer.
            pFolder = pDesktop;
            pFolder->AddRef();
        }
        else
            pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
        pDesktop->Release();
    }
    // A folder that cannot be bound still counts as a finished scan: the result goes out with
    // m_bEnumerated false.
    if (pFolder == nullptr)
        return !shared.m_bStop;
    // Without known items no detail is given (the first scan of a list that
    // handed none): the list looks the changed items up itself.
    const bool bDescribe = pKnown != nullptr && shared.m_fnDescribe != nullptr;
    std::unordered_map<std::string, ULONG> mapFound;
    if (bDescribe)
        mapFound.reserve(pKnown->size() + 64);
    bool bEnumerated = true;
    for (int nPass = 0; nPass < 2 && bEnumerated && !shared.m_bStop; ++nPass)
    {
        if (arrFlags[nPass] == 0)
            continue;
        IEnumIDList* pEnum = nullptr;
        if (pFolder->EnumObjects(nullptr, arrFlags[nPass], &pEnum) != S_OK || pEnum == nullptr)
        {
            bEnumerated = false;
            break;
        }
        std::vector<CExtShellListScanItem>& items = result.m_arrPasses[nPass];
        LPITEMIDLIST pidlItem = nullptr;
        ULONG nFetched = 0;
        while (!shared.m_bStop && pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
        {
            // In and out: the bits asked for go in, those the item has come back. After a failure
            // the mask could read as if every bit were set, hence the 0.
            ULONG nAttributes = nMask;
            LPCITEMIDLIST arrItem[1] = {pidlItem};
            if (FAILED(pFolder->GetAttributesOf(1, arrItem, &nAttributes)))
                nAttributes = 0;
            CExtShellListScanItem item{std::string(reinterpret_cast<const char*>(pidlItem), PidlGetDataSize(pidlItem)),
                                       nAttributes, nullptr};
            if (bDescribe)
            {
                const auto it = pKnown->find(item.m_strId);
                // With known items A=1 and B=2, a scan giving A=1, B=3 and C=1 describes B and C;
                // A goes without detail. Ids compare byte for byte, so an item whose id bytes
                // changed counts as new.
                if (it == pKnown->end() || it->second != nAttributes)
                {
                    item.m_pDetail = std::make_shared<CExtShellListScanDetail>();
                    shared.m_fnDescribe(pFolder, strFolder, pidlItem, nAttributes, options, mapTypeIcons,
                                        *item.m_pDetail);
                }
            }
            // Must come before the move below, which takes m_strId away.
            if (bDescribe)
                mapFound.emplace(item.m_strId, nAttributes);
            items.push_back(std::move(item));
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
        }
        pEnum->Release();
    }
    pFolder->Release();
    result.m_bEnumerated = bEnumerated;
    // After a stopped or failed enumeration the old knowledge stays: a partial map would make the
    // items not reached look new next time.
    if (bDescribe && bEnumerated && !shared.m_bStop)
        pKnown->swap(mapFound);
    return !shared.m_bStop;
}
