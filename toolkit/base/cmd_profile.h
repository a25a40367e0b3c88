// CExtCmdProfile: a named set of command items (CExtCmdItem) keyed by
// command id, with the icons they use (CExtCmdIcon, referred to by index) and
// the usage statistics of personalised menus. The profile owns its items and
// icons. Windows find their profile through the command manager
// (cmd_manager.h).
//
// The usage statistics (the usage count of every command and the total) have
// an archive form and are kept in the registry through the registry archiver
// under the section "CommandManager" of the profile's key:
//   5 x DWORD 0, DWORD total usage,
//   (DWORD command id, DWORD usage count) for every stored command,
//   DWORD 0.
// Only commands for which CExtCmdItem::IsUsageStored holds are written.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"

class CToolBar;

class CExtCmdProfile
{
public:
    explicit CExtCmdProfile(LPCTSTR lpszName = nullptr);
    CExtCmdProfile(const CExtCmdProfile&) = delete;
    CExtCmdProfile& operator=(const CExtCmdProfile&) = delete;

    // Deletes all icons, then all items.
    virtual ~CExtCmdProfile();
    // Adds a copy of the item (made by CreateCommandItem, owned by this
    // profile; *pbAdded says so), or updates the stored item of its id: with
    // bReplace from its icon index and non-empty texts (UpdateFrom), without
    // only where the stored item has none (FillEmptyFrom); state, parameters
    // and usage stay. False for a null item, id 0 or an id with the high bit.
    virtual bool UpdateCommand(const CExtCmdItem* pCmdItem, bool bReplace = false, bool* pbAdded = nullptr);
    // Deletes the item (and its icon, moving the later icons' indices down).
    // True for an id the profile does not have; false for id 0 and ids with
    // the high bit set.
    virtual bool RemoveCommand(UINT nCmdID, bool* pbRemoved = nullptr);
    // Deletes all icons and all items.
    virtual void Reset();
    // Removes every item whose flags share a bit with dwFlagMask or whose
    // second flags share one with dwFlags2Mask (with bAllFlags / bAllFlags2:
    // that have all bits of the mask).
    virtual void RemoveCommandsByMask(DWORD dwFlagMask, DWORD dwFlags2Mask = 0, bool bAllFlags = false,
                                      bool bAllFlags2 = false);
    // A new item for the id; id 0 takes the highest free id from 0xFFFE
    // down. nullptr for an id the profile has already, or when none is free.
    virtual CExtCmdItem* AllocCommand(UINT nCmdID = 0);
    // nullptr for id 0, an id with the high bit set, or an id not registered.
    virtual CExtCmdItem* FindCommand(UINT nCmdID);
    // Sets or (pIcon nullptr or empty) removes the command's icon. With
    // bTakeOwnership the profile takes the icon (an empty one is deleted at
    // once); otherwise it keeps a copy. False, and the icon not taken, for an
    // invalid or unregistered id or when memory runs out.
    virtual bool SetCommandIcon(UINT nCmdID, CExtCmdIcon* pIcon, bool bTakeOwnership);
    // The command's icon, nullptr when it has none.
    virtual CExtCmdIcon* GetCommandIcon(UINT nCmdID);
    virtual bool CommandExists(UINT nCmdID);
    // Imports the menu resource loaded through the resource manager.
    virtual bool ImportMenuResource(UINT nMenuResourceID, bool bReplace = false, bool bLoadTips = true);
    // Imports the commands of a menu: texts without "\r" and "\n", trimmed;
    // the part after the last tab is the accelerator text. Separators, ids 0
    // and ids with the high bit set are skipped; sub-menus are imported when
    // bRecursive (always with their tips). False when hMenu is no menu.
    virtual bool ImportMenu(HMENU hMenu, bool bReplace = false, bool bRecursive = true, bool bLoadTips = true);
    // Imports a tool-bar resource (type 241) and the bitmap of the same name:
    // one command per button with its part of the bitmap as icon (the key
    // colour made transparent). *ppIds receives a new[] copy of the
    // resource's ids (0 for separators) and *pnCount their number; both may
    // be nullptr. False when either resource is missing or malformed.
    virtual bool ImportToolbarResource(LPCTSTR lpszResourceName, UINT** ppIds = nullptr, int* pnCount = nullptr,
                                       bool bReplace = false, bool bLoadTips = true, COLORREF clrKey = COLORREF(-1));
    // Imports the buttons of a tool bar: their texts as tool-bar texts and
    // their images (for commands without an icon).
    virtual bool ImportToolBar(CToolBar* pToolBar, bool bReplace = false, bool bLoadTips = true);
    // Marks (or unmarks) the commands of the zero-terminated list as basic.
    // False when a listed id is a system command or not registered; the
    // others are set all the same.
    virtual bool SetBasicCommands(const UINT* pCommands, bool bOn = true);
    // The usage statistics, written or read as the archive's direction says.
    // Reading takes the stored values only when the whole list was read: a
    // short or damaged stream fails and leaves every counter as it was.
    // Failures throw again with bRethrow, else answer false.
    virtual bool SerializeState(CArchive& ar, bool bRethrow = false);
    // The usage statistics in the registry (root key, then
    // "Software\<regkey>\<app>\Talvex\Profiles\<profile>\CommandManager").
    // Never throws; the flag is passed on.
    virtual bool SerializeStateToRegistry(LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName, bool bSave,
                                          HKEY hKeyRoot = HKEY_CURRENT_USER, bool bRethrow = false);
    // The system changes, passed to every item (and so to its icon).
    virtual void OnPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    // Every usage count, then the total, to 0.
    virtual void ResetUsageStatistics();
    // This profile becomes a copy of the other: name, rarely-used percent,
    // total usage, user value, copies of all items and icons.
    virtual void AssignFrom(const CExtCmdProfile& other);
    // The factory of the profile's items: a new copy of the item.
    virtual CExtCmdItem* CreateCommandItem(const CExtCmdItem& item);

    // The icon of the command as a copy (nullptr or an empty icon removes it).
    bool SetCommandIcon(UINT nCmdID, const CExtCmdIcon& icon);
    // The command's icon from a rectangle of the bitmap (nullptr: all of it);
    // a key colour other than COLORREF(-1) becomes fully transparent. An
    // empty bitmap removes the icon.
    bool SetCommandIconFromBitmap(UINT nCmdID, const CExtBitmap& bitmap, COLORREF clrKey = COLORREF(-1),
                                  const RECT* pRect = nullptr);

    int GetCommandCount() const { return static_cast<int>(m_cmds.GetCount()); }
    int GetIconCount() const { return static_cast<int>(m_icons.GetSize()); }
    CExtCmdIcon* GetIconAt(int nIndex) const;
    // Calls fn(item) for every item, in the map's order.
    template <class Fn>
    void ForEachCommand(Fn fn) const
    {
        for (POSITION pos = m_cmds.GetStartPosition(); pos != nullptr;)
        {
            UINT nCmdID = 0;
            CExtCmdItem* pCmdItem = nullptr;
            m_cmds.GetNextAssoc(pos, nCmdID, pCmdItem);
            fn(pCmdItem);
        }
    }

    CString m_sName;
    // A command whose share of the total usage is below this percentage (0
    // to 100) counts as rarely used.
    UINT m_nRarelyUsedPercent;
    // The sum of all counted deliveries.
    UINT m_nTotalUsage;
    DWORD m_dwUserValue;

protected:
    // Deletes the icon at the index and moves the icon indices of the items
    // above it down by one.
    void RemoveIconAt(int nIconIdx);
    void DeleteAllIcons();
    void DeleteAllItems();

    CMap<UINT, UINT, CExtCmdItem*, CExtCmdItem*> m_cmds;
    CTypedPtrArray<CPtrArray, CExtCmdIcon*> m_icons;
};

// "Software\<regkey>\<app>\Talvex\Profiles\<profile>\CommandManager".
CString CommandManagerRegistryKey(LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName);
// The registry archiver on that key path.
bool CommandManagerStateWrite(CFile& stream, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName,
                              HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);
bool CommandManagerStateRead(CFile& stream, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszAppName,
                             HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);
