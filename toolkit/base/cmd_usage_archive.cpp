// The usage statistics of a command profile: their archive form and their
// place in the registry.
#include "toolkit/base/cmd_profile.h"

#include "toolkit/base/registry_archiver.h"

#include <new>
#include <utility>
#include <vector>

namespace {

// Names the part of the key path that sets these statistics apart from other data of the same
// profile.
const char kSectionName[] = "CommandManager";
// Zeros written before the total and skipped on reading.
const int kReservedValues = 5;

} // namespace

bool CExtCmdProfile::SerializeState(CArchive& ar, bool bRethrow)
{
    try
    {
        if (ar.IsStoring())
        {
            for (int i = 0; i < kReservedValues; ++i)
                ar << static_cast<DWORD>(0);
            ar << static_cast<DWORD>(m_nTotalUsage);
            // No count of entries is written; the list is ended by an id of 0 instead. With a
            // total of 7 and one stored command 100 used 7 times, the values are five zeros, 7,
            // 100, 7, 0, which makes 36 bytes.
            ForEachCommand([&ar](CExtCmdItem* pCmdItem) {
                if (!pCmdItem->IsUsageStored())
                    return;
                ar << static_cast<DWORD>(pCmdItem->m_nCmdID);
                ar << static_cast<DWORD>(pCmdItem->m_nUsageCount);
            });
            ar << static_cast<DWORD>(0);
            return true;
        }
        // Everything is read before anything is taken, so a stream that
        // ends early or breaks off leaves the counters as they were.
        DWORD dwValue = 0;
        for (int i = 0; i < kReservedValues; ++i)
            ar >> dwValue;
        DWORD dwTotalUsage = 0;
        ar >> dwTotalUsage;
        std::vector<std::pair<UINT, UINT>> counts;
        for (;;)
        {
            DWORD dwCmdID = 0;
            // A stream that ends before the closing 0 makes the archive throw, which leads to the
            // handlers below before any member is changed.
            ar >> dwCmdID;
            if (dwCmdID == 0)
                break;
            DWORD dwCount = 0;
            ar >> dwCount;
            counts.emplace_back(dwCmdID, dwCount);
        }
        // From here on only members are assigned. Commands that are not in the list keep their
        // present count.
        m_nTotalUsage = dwTotalUsage;
        for (const auto& count : counts)
        {
            CExtCmdItem* pCmdItem = FindCommand(count.first);
            // The stream may name commands that are no longer registered or that do not count
            // usage. Their entries are dropped, while the total is still taken as stored.
            if (pCmdItem == nullptr || pCmdItem->IsBasicCommand() || pCmdItem->IsNoUsageCount() ||
                CExtCmdItem::IsSystemCommandId(pCmdItem->m_nCmdID))
                continue;
            pCmdItem->m_nUsageCount = count.second;
        }
        return true;
    }
    catch (CException* e)
    {
        // The exception object has to stay alive when it is thrown on, so it is deleted only when
        // it ends here.
        if (bRethrow)
            throw;
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {
        if (bRethrow)
            throw;
    }
    return false;
}

bool CExtCmdProfile::SerializeStateToRegistry(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, bool bSave, HKEY hKeyRoot,
                                              bool bRethrow)
{
    try
    {
        // The statistics pass through memory, so the registry is written only after the whole
        // archive form has been built.
        CMemFile file(1024);
        if (bSave)
        {
            CArchive ar(&file, CArchive::store, 4096);
            if (!SerializeState(ar, bRethrow))
                return false;
            // The archive has its own buffer, which must reach the file before the file is rewound
            // and handed on.
            ar.Flush();
            ar.Close();
            file.SeekToBegin();
            return CommandManagerStateWrite(file, m_sName, lpszRegKeyName, lpszAppName, hKeyRoot, bRethrow);
        }
        if (!CommandManagerStateRead(file, m_sName, lpszRegKeyName, lpszAppName, hKeyRoot, bRethrow))
            return false;
        // The file has just been filled, so it has to be rewound before the archive reads from it.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        const bool bLoaded = SerializeState(ar, bRethrow);
        ar.Close();
        return bLoaded;
    }
    catch (CException* e)
    {
        // Exceptions that SerializeState or the registry calls pass on with bRethrow also end
        // here, and the caller sees only false.
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {}
    return false;
}

CString CommandManagerRegistryKey(LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName)
{
    return BuildProfileRegistryKey(kSectionName, lpszProfileName, lpszRegKeyName, lpszAppName);
}

bool CommandManagerStateWrite(CFile& stream, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName,
                              HKEY hKeyRoot, bool bThrow)
{
    // Writing and reading build the path with the same function, so saved statistics are found
    // again only under the same profile, key and application names.
    const CString strKeyPath = CommandManagerRegistryKey(lpszProfileName, lpszRegKeyName, lpszAppName);
    return RegistryArchiverWrite(stream, strKeyPath, hKeyRoot, bThrow);
}

bool CommandManagerStateRead(CFile& stream, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName,
                             HKEY hKeyRoot, bool bThrow)
{
    const CString strKeyPath = CommandManagerRegistryKey(lpszProfileName, lpszRegKeyName, lpszAppName);
    return RegistryArchiverRead(stream, strKeyPath, hKeyRoot, bThrow);
}
