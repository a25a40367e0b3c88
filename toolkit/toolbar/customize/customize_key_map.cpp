/*
 * Converts keyboard shortcuts between Win32 accelerator entries, a packed 32-bit key and archive
 * data, and keeps a menu context's assignments in two directions. The packed-key-to-command map is
 * the source: the command-to-keys map and the accelerator table are both derived from it. Edits go
 * through KeyAssign and KeyRemove, which change both maps together and only mark the table stale;
 * EnsureAccelTable rebuilds it on demand. Loading reads into temporaries first, so an exception
 * part way leaves the live maps as they were.
 */
#include "toolkit/toolbar/customize/customize_key_map.h"

#include "toolkit/base/resource_manager.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

// ---- archive checks ---------------------------------------------------------

namespace customize_archive {

ULONGLONG BytesLeft(CArchive& ar)
{
    // The largest 64-bit value lets CheckCount pass any count when the length is unknown: the
    // product of two 32-bit numbers is always smaller.
    const ULONGLONG kUnknown = ~ULONGLONG(0);
    try
    {
        CFile* pFile = ar.GetFile();
        if (pFile == nullptr)
            return kUnknown;
        // On a loading archive Flush moves the file position back over bytes that were buffered
        // but not yet read. Without it GetPosition would report the end of the buffer and the
        // result would be too small.
        ar.Flush();
        const ULONGLONG nLength = pFile->GetLength();
        const ULONGLONG nPosition = pFile->GetPosition();
        return nLength >= nPosition ? nLength - nPosition : 0;
    }
    catch (CException* e)
    {
        // MFC exceptions are released through Delete. A file that cannot report its length or
        // position is treated as unknown, not as an error.
        e->Delete();
    }
    return kUnknown;
}

void CheckCount(CArchive& ar, DWORD nCount, DWORD nItemBytes)
{
    // The count is widened before multiplying, since a 32-bit product could wrap: 0x40000000 items
    // of 4 bytes would come out as 0 and pass. With 20 bytes left, 3 items of 8 bytes need 24 and
    // throw, while 2 items pass.
    if (ULONGLONG(nCount) * nItemBytes > BytesLeft(ar))
        AfxThrowArchiveException(CArchiveException::badIndex);
}

} // namespace customize_archive

namespace {
// A loading archive refuses to be stored into and the other way round.
void CheckLoading(CArchive& ar, bool bLoading)
{
    if (bool(ar.IsLoading()) != bLoading)
        AfxThrowArchiveException(bLoading ? CArchiveException::writeOnly : CArchiveException::readOnly);
}
} // namespace

// ---- CCmdKeyInfo --------------------------------------------------------------

CExtCustomizeSite::CCmdKeyInfo::CCmdKeyInfo(const ACCEL& accel) : m_nFlags(0), m_nKey(accel.key)
{
    // The flags are translated one by one because the bit values differ: FCONTROL is 8 but
    // FLAG_CTRL is 2. Ctrl+S as a virtual key (fVirt 9, key 0x53) becomes flags 3 and packs to
    // 0x90053. FNOINVERT has no counterpart and is dropped.
    if ((accel.fVirt & FVIRTKEY) != 0)
        m_nFlags |= FLAG_VIRTKEY;
    if ((accel.fVirt & FCONTROL) != 0)
        m_nFlags |= FLAG_CTRL;
    if ((accel.fVirt & FALT) != 0)
        m_nFlags |= FLAG_ALT;
    if ((accel.fVirt & FSHIFT) != 0)
        m_nFlags |= FLAG_SHIFT;
}

// Keeps the low 16 bits as the key and the four known modifier bits; other bits are lost. So
// 0xB0053 unpacks to the same key as 0x90053, and GetPacked then returns 0x90053 for both.
CExtCustomizeSite::CCmdKeyInfo CExtCustomizeSite::CCmdKeyInfo::FromPacked(DWORD dwPacked)
{
    CCmdKeyInfo key;
    key.m_nKey = WORD(dwPacked & 0xFFFF);
    if ((dwPacked & PACKED_VIRTKEY) != 0)
        key.m_nFlags |= FLAG_VIRTKEY;
    if ((dwPacked & PACKED_CTRL) != 0)
        key.m_nFlags |= FLAG_CTRL;
    if ((dwPacked & PACKED_ALT) != 0)
        key.m_nFlags |= FLAG_ALT;
    if ((dwPacked & PACKED_SHIFT) != 0)
        key.m_nFlags |= FLAG_SHIFT;
    return key;
}

// Gives the canonical form that operator== compares and the maps use as their key. The upper four
// bits of m_nFlags are left out, so keys that differ only there count as equal.
DWORD CExtCustomizeSite::CCmdKeyInfo::GetPacked() const
{
    DWORD dw = m_nKey;
    if (IsVirtKey())
        dw |= PACKED_VIRTKEY;
    if (IsShift())
        dw |= PACKED_SHIFT;
    if (IsCtrl())
        dw |= PACKED_CTRL;
    if (IsAlt())
        dw |= PACKED_ALT;
    return dw;
}

ACCEL CExtCustomizeSite::CCmdKeyInfo::GetAccel(WORD nCmdID) const
{
    ACCEL accel = {};
    if (IsVirtKey())
        accel.fVirt |= FVIRTKEY;
    if (IsCtrl())
        accel.fVirt |= FCONTROL;
    if (IsAlt())
        accel.fVirt |= FALT;
    if (IsShift())
        accel.fVirt |= FSHIFT;
    accel.key = m_nKey;
    accel.cmd = nCmdID;
    return accel;
}

// ---- CCmdKeySet -----------------------------------------------------------------

int CExtCustomizeSite::CCmdKeySet::Find(const CCmdKeyInfo& key) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        if (GetAt(i) == key)
            return static_cast<int>(i);
    }
    return -1;
}

void CExtCustomizeSite::CCmdKeySet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << GetAt(i).GetPacked();
        return;
    }
    DWORD nCount = 0;
    ar >> nCount;
    customize_archive::CheckCount(ar, nCount, sizeof(DWORD));
    // The keys are collected aside because any read may throw; the set is emptied only after the
    // last one succeeded. Repeated keys in the archive are kept as they come.
    std::vector<CCmdKeyInfo> keys;
    keys.reserve(nCount);
    for (DWORD i = 0; i < nCount; ++i)
    {
        DWORD dwPacked = 0;
        ar >> dwPacked;
        keys.push_back(CCmdKeyInfo::FromPacked(dwPacked));
    }
    RemoveAll();
    for (const CCmdKeyInfo& key : keys)
        Add(key);
}

// ---- CMapKey2Cmd ------------------------------------------------------------------

void CExtCustomizeSite::CMapKey2Cmd::SetAt(DWORD dwPackedKey, UINT nCmdID)
{
    // The size before appending is the position the new entry will get. If the key is already
    // indexed, emplace changes nothing and returns the existing element, so only that entry's
    // command is replaced and its place in the order stays.
    const auto [it, bInserted] = m_index.emplace(dwPackedKey, m_entries.size());
    if (!bInserted)
    {
        m_entries[it->second].second = nCmdID;
        return;
    }
    m_entries.emplace_back(dwPackedKey, nCmdID);
}

bool CExtCustomizeSite::CMapKey2Cmd::Lookup(DWORD dwPackedKey, UINT& nCmdID) const
{
    const auto it = m_index.find(dwPackedKey);
    if (it == m_index.end())
        return false;
    nCmdID = m_entries[it->second].second;
    return true;
}

bool CExtCustomizeSite::CMapKey2Cmd::RemoveKey(DWORD dwPackedKey)
{
    const auto it = m_index.find(dwPackedKey);
    if (it == m_index.end())
        return false;
    // The position is saved first, as erasing the index element invalidates the iterator. With
    // keys at 0, 1 and 2, removing the first moves the others to 0 and 1, so their index values
    // must be rewritten or lookups would hit the wrong entry.
    const size_t nPos = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(nPos));
    // The entries after it moved up one place.
    for (size_t i = nPos; i < m_entries.size(); ++i)
        m_index[m_entries[i].first] = i;
    return true;
}

HACCEL CExtCustomizeSite::CMapKey2Cmd::CreateAccelTable() const
{
    if (m_entries.empty())
        return nullptr;
    std::vector<ACCEL> accels;
    accels.reserve(m_entries.size());
    // ACCEL holds a 16-bit command, so the id is narrowed here. The caller owns the table that is
    // returned.
    for (const auto& entry : m_entries)
        accels.push_back(CCmdKeyInfo::FromPacked(entry.first).GetAccel(WORD(entry.second)));
    return ::CreateAcceleratorTable(accels.data(), static_cast<int>(accels.size()));
}

void CExtCustomizeSite::CMapKey2Cmd::BuildCmd2KeySet(CMapCmd2KeySet& map) const
{
    // This deletes the old key sets, so pointers obtained earlier from the map's Lookup are
    // invalid after a rebuild.
    map.RemoveAll();
    // Each command's set takes a key once (packed keys that differ only in
    // bits a key does not keep are one key): the pairs seen are looked up
    // in a hash set instead of searching the command's set, so building is
    // linear in the keys however many one command has.
    std::unordered_set<ULONGLONG> seen;
    seen.reserve(m_entries.size());
    for (const auto& entry : m_entries)
    {
        const CCmdKeyInfo key = CCmdKeyInfo::FromPacked(entry.first);
        // The command fills the upper 32 bits and the canonical key the lower ones: command 0x8003
        // with 0x90053 gives 0x800300090053. Entries 0x90053 and 0xB0053 of one command thus
        // collapse into one, while the same key under two commands stays in both sets.
        if (!seen.insert((ULONGLONG(entry.second) << 32) | key.GetPacked()).second)
            continue;
        if (CCmdKeySet* pSet = map.Lookup(entry.second))
            pSet->Add(key);
        else
            map.InsertKeyForCommand(entry.second, key);
    }
}

void CExtCustomizeSite::CMapKey2Cmd::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(m_entries.size());
        for (const auto& entry : m_entries)
            ar << entry.first << DWORD(entry.second);
        return;
    }
    DWORD nCount = 0;
    ar >> nCount;
    customize_archive::CheckCount(ar, nCount, 2 * sizeof(DWORD));
    // SetAt merges repeated keys while loading, the later command winning, so the map may end up
    // with fewer entries than the stored count.
    CMapKey2Cmd loaded;
    loaded.m_entries.reserve(nCount);
    loaded.m_index.reserve(nCount);
    for (DWORD i = 0; i < nCount; ++i)
    {
        DWORD dwKey = 0;
        DWORD dwCmd = 0;
        ar >> dwKey >> dwCmd;
        loaded.SetAt(dwKey, dwCmd);
    }
    // Both members have to be swapped together, because the index holds positions in exactly this
    // list.
    m_entries.swap(loaded.m_entries);
    m_index.swap(loaded.m_index);
}

// ---- CMapCmd2KeySet -------------------------------------------------------------------

CExtCustomizeSite::CCmdKeySet* CExtCustomizeSite::CMapCmd2KeySet::Lookup(UINT nCmdID) const
{
    const auto it = m_index.find(nCmdID);
    return it != m_index.end() ? m_entries[it->second].second : nullptr;
}

void CExtCustomizeSite::CMapCmd2KeySet::InsertKeyForCommand(UINT nCmdID, const CCmdKeyInfo& key, int nIndex)
{
    CCmdKeySet* pSet = Lookup(nCmdID);
    if (pSet == nullptr)
    {
        pSet = new CCmdKeySet;
        m_index.emplace(nCmdID, m_entries.size());
        m_entries.emplace_back(nCmdID, pSet);
    }
    // A key the set already has keeps its place, even when nIndex asks for another.
    if (pSet->Find(key) >= 0)
        return;
    if (nIndex < 0 || nIndex >= pSet->GetSize())
        pSet->Add(key);
    else
        pSet->InsertAt(nIndex, key);
}

void CExtCustomizeSite::CMapCmd2KeySet::RemoveKeyFromCommand(UINT nCmdID, const CCmdKeyInfo& key)
{
    const auto it = m_index.find(nCmdID);
    if (it == m_index.end())
        return;
    // Saved before the erase below, which invalidates the iterator.
    const size_t nPos = it->second;
    CCmdKeySet* pSet = m_entries[nPos].second;
    const int nFound = pSet->Find(key);
    if (nFound >= 0)
        pSet->RemoveAt(nFound);
    // Tested even when the key was not found, so a set that was already empty, as a load can
    // produce, is removed too.
    if (pSet->GetSize() != 0)
        return;
    delete pSet;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(nPos));
    for (size_t i = nPos; i < m_entries.size(); ++i)
        m_index[m_entries[i].first] = i;
}

void CExtCustomizeSite::CMapCmd2KeySet::RemoveAll()
{
    // The entries hold owning raw pointers, which clearing the vector would not free.
    for (auto& entry : m_entries)
        delete entry.second;
    m_entries.clear();
    m_index.clear();
}

void CExtCustomizeSite::CMapCmd2KeySet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(m_entries.size());
        for (auto& entry : m_entries)
        {
            ar << DWORD(entry.first);
            entry.second->Serialize(ar);
        }
        return;
    }
    DWORD nCount = 0;
    ar >> nCount;
    // Every entry holds at least its id and its key count.
    customize_archive::CheckCount(ar, nCount, 2 * sizeof(DWORD));
    // The unique_ptr elements free the sets read so far if a later read throws; release hands them
    // to the map once everything has been read.
    std::vector<std::pair<UINT, std::unique_ptr<CCmdKeySet>>> loaded;
    loaded.reserve(nCount);
    for (DWORD i = 0; i < nCount; ++i)
    {
        DWORD dwCmd = 0;
        ar >> dwCmd;
        auto pSet = std::make_unique<CCmdKeySet>();
        pSet->Serialize(ar);
        loaded.emplace_back(dwCmd, std::move(pSet));
    }
    RemoveAll();
    for (auto& entry : loaded)
    {
        // A command stored twice: lookups find its first entry.
        m_index.emplace(entry.first, m_entries.size());
        m_entries.emplace_back(entry.first, entry.second.release());
    }
}

// ---- CustomizeMenuContext ----------------------------------------------------------

CExtCustomizeSite::CustomizeMenuContext::CustomizeMenuContext(CExtCustomizeSite* pSite, LPCTSTR lpszName)
    : m_pSite(pSite), m_sName(lpszName != nullptr ? lpszName : ""), m_pNodeInitial(nullptr), m_pNodeActive(nullptr),
      m_nFlags(0), m_hAccelTable(nullptr), m_bAccelTableValid(false)
{}

CExtCustomizeSite::CustomizeMenuContext::~CustomizeMenuContext()
{
    DestroyAccelTable();
    delete m_pNodeActive;
    delete m_pNodeInitial;
}

// Leaves m_bAccelTableValid alone: callers must set it to match, or EnsureAccelTable would take
// the null handle for a current table.
void CExtCustomizeSite::CustomizeMenuContext::DestroyAccelTable()
{
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
}

bool CExtCustomizeSite::CustomizeMenuContext::LoadAccelerators(UINT nResourceID)
{
    HACCEL hAccel = g_ResourceManager->LoadAccelerators(nResourceID);
    if (hAccel == nullptr)
        return false;
    // Without a private copy the context takes over the loaded handle. A resource that is not
    // found returns earlier and leaves the assignments untouched.
    return SetAccelTable(hAccel, false);
}

bool CExtCustomizeSite::CustomizeMenuContext::SetAccelTable(HACCEL hAccel, bool bPrivateCopy)
{
    // Setting the table already held must stop here, since the next step would destroy the very
    // handle passed in.
    if (hAccel != nullptr && hAccel == m_hAccelTable)
        return true;
    DestroyAccelTable();
    m_bAccelTableValid = false;
    m_mapCmd2Keys.RemoveAll();
    m_mapKey2Cmd.RemoveAll();
    m_mapKey2CmdInitial.RemoveAll();
    if (hAccel == nullptr)
        return true;
    m_hAccelTable = hAccel;
    m_bAccelTableValid = true;
    // With a null buffer the call only returns the number of entries.
    const int nCount = ::CopyAcceleratorTable(hAccel, nullptr, 0);
    if (nCount <= 0)
        return true;
    std::vector<ACCEL> accels(static_cast<size_t>(nCount));
    if (::CopyAcceleratorTable(hAccel, accels.data(), nCount) != nCount)
        return false;
    if (bPrivateCopy)
    {
        HACCEL hCopy = ::CreateAcceleratorTable(accels.data(), nCount);
        if (hCopy == nullptr)
        {
            // The handle still belongs to the caller at this point, so it is let go here;
            // otherwise DestroyAccelTable would later destroy a table the context does not own.
            m_hAccelTable = nullptr;
            m_bAccelTableValid = false;
            return false;
        }
        m_hAccelTable = hCopy;
    }
    for (const ACCEL& accel : accels)
        m_mapKey2Cmd.SetAt(CCmdKeyInfo(accel).GetPacked(), accel.cmd);
    m_mapKey2Cmd.BuildCmd2KeySet(m_mapCmd2Keys);
    // The snapshot KeyResetAll returns to; KeyAssign, KeyRemove and SerializeKeyMap do not change
    // it.
    m_mapKey2CmdInitial = m_mapKey2Cmd;
    return true;
}

// Rebuilds only after a change, so a run of edits costs one table. The old handle is destroyed
// here. An empty map gives a null table that still counts as valid, so it is not built again on
// each call.
void CExtCustomizeSite::CustomizeMenuContext::EnsureAccelTable()
{
    if (m_bAccelTableValid)
        return;
    DestroyAccelTable();
    m_hAccelTable = m_mapKey2Cmd.CreateAccelTable();
    m_bAccelTableValid = true;
}

// Without bCopy the handle stays the context's and lives only until the table is rebuilt or
// replaced; with bCopy the caller must destroy the result. Null is returned when no keys are
// assigned.
HACCEL CExtCustomizeSite::CustomizeMenuContext::GetAccelTable(bool bCopy)
{
    EnsureAccelTable();
    if (!bCopy || m_hAccelTable == nullptr)
        return m_hAccelTable;
    const int nCount = ::CopyAcceleratorTable(m_hAccelTable, nullptr, 0);
    if (nCount <= 0)
        return nullptr;
    std::vector<ACCEL> accels(static_cast<size_t>(nCount));
    if (::CopyAcceleratorTable(m_hAccelTable, accels.data(), nCount) != nCount)
        return nullptr;
    return ::CreateAcceleratorTable(accels.data(), nCount);
}

void CExtCustomizeSite::CustomizeMenuContext::SerializeKeyMap(CArchive& ar)
{
    if (ar.IsStoring())
    {
        m_mapKey2Cmd.Serialize(ar);
        return;
    }
    CheckLoading(ar, true);
    // Comes before anything is discarded: if it throws, the table and both maps still agree.
    m_mapKey2Cmd.Serialize(ar);
    DestroyAccelTable();
    m_bAccelTableValid = false;
    m_mapKey2Cmd.BuildCmd2KeySet(m_mapCmd2Keys);
}

void CExtCustomizeSite::CustomizeMenuContext::KeyAssign(UINT nCmdID, const CCmdKeyInfo& key, int nIndex)
{
    if (CCmdKeySet* pSet = m_mapCmd2Keys.Lookup(nCmdID))
    {
        if (pSet->Find(key) >= 0)
            return;
    }
    // Takes the key from whichever command had it, so a key has one command at a time: giving
    // Ctrl+S to command 200 removes it from 100. It must run before the new entry is written, or
    // it would find and remove that one.
    KeyRemove(key);
    m_mapCmd2Keys.InsertKeyForCommand(nCmdID, key, nIndex);
    m_mapKey2Cmd.SetAt(key.GetPacked(), nCmdID);
    m_bAccelTableValid = false;
}

// Returns the command that lost the key, or 0 when the key was unassigned. The id is looked up
// first because it is needed to reach the command's set.
UINT CExtCustomizeSite::CustomizeMenuContext::KeyRemove(const CCmdKeyInfo& key)
{
    UINT nCmdID = 0;
    if (!m_mapKey2Cmd.Lookup(key.GetPacked(), nCmdID))
        return 0;
    m_mapKey2Cmd.RemoveKey(key.GetPacked());
    m_mapCmd2Keys.RemoveKeyFromCommand(nCmdID, key);
    m_bAccelTableValid = false;
    return nCmdID;
}

bool CExtCustomizeSite::CustomizeMenuContext::KeyGetSet(UINT nCmdID, CCmdKeySet& set) const
{
    set.RemoveAll();
    CCmdKeySet* pSet = m_mapCmd2Keys.Lookup(nCmdID);
    if (pSet == nullptr)
        return false;
    // The caller gets its own copy, which later edits of the context do not affect.
    set.Copy(*pSet);
    return true;
}

UINT CExtCustomizeSite::CustomizeMenuContext::KeyGetCommand(const CCmdKeyInfo& key) const
{
    UINT nCmdID = 0;
    return m_mapKey2Cmd.Lookup(key.GetPacked(), nCmdID) ? nCmdID : 0;
}

void CExtCustomizeSite::CustomizeMenuContext::KeyResetAll()
{
    DestroyAccelTable();
    m_bAccelTableValid = false;
    // Copied rather than swapped, so the reset can be repeated. If no table was ever set, the
    // snapshot is empty and the reset removes all keys.
    m_mapKey2Cmd = m_mapKey2CmdInitial;
    m_mapKey2Cmd.BuildCmd2KeySet(m_mapCmd2Keys);
}
