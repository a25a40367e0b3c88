// The key maps of the customization site and its menu contexts: one key
// combination (CCmdKeyInfo, with its packed 32-bit form), the keys of one
// command in display order (CCmdKeySet), the maps from command to keys and
// from packed key to command, and the menu context that owns a pair of
// command trees and the keyboard assignments with the accelerator table
// built from them. The archives are sequences of little-endian DWORDs;
// counts read from an archive are checked against the bytes left before
// anything is allocated, and a map or set is replaced only once the whole
// of it was read.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/customize/customize_site.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CExtCustomizeSite::CCmdKeyInfo
{
public:
    enum : BYTE
    {
        FLAG_VIRTKEY = 0x01,
        FLAG_CTRL = 0x02,
        FLAG_ALT = 0x04,
        FLAG_SHIFT = 0x08,
    };
    // The modifier bits of the packed form (ACCEL's fVirt bits << 16).
    enum : DWORD
    {
        PACKED_VIRTKEY = 0x10000,
        PACKED_SHIFT = 0x40000,
        PACKED_CTRL = 0x80000,
        PACKED_ALT = 0x100000,
    };

    CCmdKeyInfo() = default;
    CCmdKeyInfo(BYTE nFlags, WORD nKey) : m_nFlags(nFlags), m_nKey(nKey) {}
    explicit CCmdKeyInfo(const ACCEL& accel);
    // From the packed form.
    static CCmdKeyInfo FromPacked(DWORD dwPacked);

    DWORD GetPacked() const;
    ACCEL GetAccel(WORD nCmdID) const;
    bool IsVirtKey() const { return (m_nFlags & FLAG_VIRTKEY) != 0; }
    bool IsCtrl() const { return (m_nFlags & FLAG_CTRL) != 0; }
    bool IsAlt() const { return (m_nFlags & FLAG_ALT) != 0; }
    bool IsShift() const { return (m_nFlags & FLAG_SHIFT) != 0; }
    bool operator==(const CCmdKeyInfo& other) const { return GetPacked() == other.GetPacked(); }
    bool operator!=(const CCmdKeyInfo& other) const { return !(*this == other); }

    BYTE m_nFlags = 0; // the upper four bits are carried along unchanged
    WORD m_nKey = 0;
};

class CExtCustomizeSite::CCmdKeySet : public CArray<CCmdKeyInfo, const CCmdKeyInfo&>
{
public:
    // The index of the key, -1 when absent.
    int Find(const CCmdKeyInfo& key) const;
    // Count, then each key packed.
    void Serialize(CArchive& ar) override;
};

class CExtCustomizeSite::CMapKey2Cmd
{
public:
    // The maps keep their entries in insertion order (a later entry for a
    // key replaces the earlier in place); an index beside the list finds a
    // key in constant time, so that loading takes time linear in the keys.
    void SetAt(DWORD dwPackedKey, UINT nCmdID);
    bool Lookup(DWORD dwPackedKey, UINT& nCmdID) const;
    bool RemoveKey(DWORD dwPackedKey);
    void RemoveAll()
    {
        m_entries.clear();
        m_index.clear();
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::pair<DWORD, UINT>>& Entries() const { return m_entries; }
    bool operator==(const CMapKey2Cmd& other) const { return m_entries == other.m_entries; }

    // An accelerator table with one entry per key, nullptr for an empty map.
    HACCEL CreateAccelTable() const;
    // Empties the map of commands and appends each key to its command's set.
    void BuildCmd2KeySet(CMapCmd2KeySet& map) const;
    // Count, then (packed key, command id) pairs.
    void Serialize(CArchive& ar);

private:
    std::vector<std::pair<DWORD, UINT>> m_entries;
    // Packed key -> its entry's position in m_entries.
    std::unordered_map<DWORD, size_t> m_index;
};

class CExtCustomizeSite::CMapCmd2KeySet
{
public:
    ~CMapCmd2KeySet() { RemoveAll(); }
    CMapCmd2KeySet() = default;
    CMapCmd2KeySet(const CMapCmd2KeySet&) = delete;
    CMapCmd2KeySet& operator=(const CMapCmd2KeySet&) = delete;

    CCmdKeySet* Lookup(UINT nCmdID) const;
    // Adds the key at the index (negative or past the end: at the end)
    // unless the set has it; creates the set.
    void InsertKeyForCommand(UINT nCmdID, const CCmdKeyInfo& key, int nIndex = -1);
    // An emptied set removes the command's entry.
    void RemoveKeyFromCommand(UINT nCmdID, const CCmdKeyInfo& key);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::pair<UINT, CCmdKeySet*>>& Entries() const { return m_entries; }
    // Count, then per entry the command id and its key set.
    void Serialize(CArchive& ar);

private:
    std::vector<std::pair<UINT, CCmdKeySet*>> m_entries;
    // Command -> its entry's position in m_entries.
    std::unordered_map<UINT, size_t> m_index;
};

class CExtCustomizeSite::CustomizeMenuContext
{
public:
    CustomizeMenuContext(CExtCustomizeSite* pSite, LPCTSTR lpszName);
    ~CustomizeMenuContext();
    CustomizeMenuContext(const CustomizeMenuContext&) = delete;
    CustomizeMenuContext& operator=(const CustomizeMenuContext&) = delete;

    enum : BYTE
    {
        FLAG_ACTIVE = 0x01,
    };

    // ---- key map ---------------------------------------------------------
    bool LoadAccelerators(UINT nResourceID);
    // Takes the table's entries as the assignments (the loaded ones that
    // KeyResetAll returns to); with bPrivateCopy the context keeps its own
    // copy of the table. The context owns the table it keeps.
    bool SetAccelTable(HACCEL hAccel, bool bPrivateCopy = false);
    HACCEL GetAccelTable(bool bCopy = false);
    void EnsureAccelTable();
    // Stores or loads the current assignments; a load that fails leaves
    // them unchanged.
    void SerializeKeyMap(CArchive& ar);
    void KeyAssign(UINT nCmdID, const CCmdKeyInfo& key, int nIndex = -1);
    UINT KeyRemove(const CCmdKeyInfo& key);
    bool KeyGetSet(UINT nCmdID, CCmdKeySet& set) const;
    UINT KeyGetCommand(const CCmdKeyInfo& key) const;
    void KeyResetAll();
    bool IsAccelTableValid() const { return m_bAccelTableValid; }

    CExtCustomizeSite* m_pSite;
    CString m_sName;
    CExtCustomizeCmdTreeNode* m_pNodeInitial; // owned
    CExtCustomizeCmdTreeNode* m_pNodeActive;  // owned
    BYTE m_nFlags;
    std::vector<CRuntimeClass*> m_arrFrameClasses;
    std::vector<CRuntimeClass*> m_arrViewClasses;
    std::vector<CRuntimeClass*> m_arrDocClasses;
    CMapCmd2KeySet m_mapCmd2Keys;
    CMapKey2Cmd m_mapKey2Cmd;
    CMapKey2Cmd m_mapKey2CmdInitial;
    HACCEL m_hAccelTable;
    bool m_bAccelTableValid;

private:
    void DestroyAccelTable();
};

// The checks every archive read of outside data shares.
namespace customize_archive {
// The bytes left to read, or a very large value when the file cannot tell.
ULONGLONG BytesLeft(CArchive& ar);
// Raises the archive exception when nCount items of at least nItemBytes
// each cannot be left in the archive.
void CheckCount(CArchive& ar, DWORD nCount, DWORD nItemBytes);
} // namespace customize_archive
