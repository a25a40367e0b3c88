#include "toolkit/shell/shell_list_scan.h"

#include "toolkit/shell/shell_pidl.h"

#include <objbase.h>
#include <shlobj.h>

CExtShellListScanner::CExtShellListScanner(HWND hWndNotify, UINT nMessage)
    : m_hWndNotify(hWndNotify), m_nMessage(nMessage)
{}

CExtShellListScanner::~CExtShellListScanner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool CExtShellListScanner::Request(LPCITEMIDLIST pidlFolder, DWORD dwFirstPass, DWORD dwSecondPass,
                                   ULONG nAttributeMask, unsigned nStamp)
{
    if (pidlFolder == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bStop)
            return false;
        m_strFolder.assign(reinterpret_cast<const char*>(pidlFolder), PidlGetSize(pidlFolder));
        m_arrFlags[0] = dwFirstPass;
        m_arrFlags[1] = dwSecondPass;
        m_nMask = nAttributeMask;
        m_nStamp = nStamp;
        m_bRequested = true;
        if (!m_thread.joinable())
        {
            try
            {
                m_thread = std::thread(&CExtShellListScanner::Run, this);
            }
            catch (const std::exception&)
            {
                m_bRequested = false;
                return false;
            }
        }
    }
    m_wake.notify_all();
    return true;
}

bool CExtShellListScanner::TakeResult(CExtShellListScanResult& result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bHasResult)
        return false;
    result = std::move(m_result);
    m_result = CExtShellListScanResult();
    m_bHasResult = false;
    return true;
}

bool CExtShellListScanner::IsBusy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRequested || m_bScanning || m_bHasResult;
}

void CExtShellListScanner::Run()
{
    // The worker's own apartment: the shell's folder objects stay on the
    // thread that made them.
    const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (;;)
    {
        std::string strFolder;
        DWORD arrFlags[2] = {};
        ULONG nMask = 0;
        CExtShellListScanResult result;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bStop || m_bRequested; });
            if (m_bStop)
                break;
            m_bRequested = false;
            m_bScanning = true;
            strFolder = m_strFolder;
            arrFlags[0] = m_arrFlags[0];
            arrFlags[1] = m_arrFlags[1];
            nMask = m_nMask;
            result.m_nStamp = m_nStamp;
        }
        const bool bDone = Scan(strFolder, arrFlags, nMask, result);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bScanning = false;
            if (!bDone || m_bStop)
                break;
            result.m_strFolder = strFolder;
            m_result = std::move(result);
            m_bHasResult = true;
        }
        ::PostMessageA(m_hWndNotify, m_nMessage, 0, 0);
    }
    if (SUCCEEDED(hrCom))
        ::CoUninitialize();
}

bool CExtShellListScanner::Scan(const std::string& strFolder, const DWORD (&arrFlags)[2], ULONG nMask,
                                CExtShellListScanResult& result)
{
    IShellFolder* pDesktop = nullptr;
    IShellFolder* pFolder = nullptr;
    const auto pidlFolder = reinterpret_cast<LPCITEMIDLIST>(strFolder.data());
    if (SUCCEEDED(::SHGetDesktopFolder(&pDesktop)) && pDesktop != nullptr)
    {
        if (PidlIsEmpty(pidlFolder))
        {
            pFolder = pDesktop;
            pFolder->AddRef();
        }
        else
            pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
        pDesktop->Release();
    }
    if (pFolder == nullptr)
        return !m_bStop;
    bool bEnumerated = true;
    for (int nPass = 0; nPass < 2 && bEnumerated && !m_bStop; ++nPass)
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
        while (!m_bStop && pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
        {
            ULONG nAttributes = nMask;
            LPCITEMIDLIST arrItem[1] = {pidlItem};
            if (FAILED(pFolder->GetAttributesOf(1, arrItem, &nAttributes)))
                nAttributes = 0;
            items.push_back(
                {std::string(reinterpret_cast<const char*>(pidlItem), PidlGetDataSize(pidlItem)), nAttributes});
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
        }
        pEnum->Release();
    }
    pFolder->Release();
    result.m_bEnumerated = bEnumerated;
    return !m_bStop;
}
