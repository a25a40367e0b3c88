// Shell item-id lists: the raw functions on plain ITEMIDLIST pointers, the
// owned list CExtPIDL and the array CExtArrayOfPIDLs.
//
// An item-id list is a run of item records (a 16-bit little-endian byte
// count that includes itself, then the record's data) ended by a 16-bit 0;
// the empty list names the desktop. Every list allocated or freed here goes
// through the shell's task allocator held by CExtShellBase, and the
// desktop's own list (CExtShellBase::GetDesktopPidl) is shared: no routine
// here frees it.
#pragma once

#include "framework/framework.h"

#include <shlobj.h>

// ---- raw functions ---------------------------------------------------------

// Bytes including the terminator (0 for null).
UINT PidlGetSize(LPCITEMIDLIST pidl);
// Bytes without the terminator (0 for null).
UINT PidlGetDataSize(LPCITEMIDLIST pidl);
// Number of item records (0 for null).
UINT PidlGetCount(LPCITEMIDLIST pidl);
// The record after the given one (null for null).
LPITEMIDLIST PidlGetNext(LPCITEMIDLIST pidl);
// The next record; null when the given one is null, is the terminator or is
// followed by the terminator.
LPITEMIDLIST PidlGetNextItem(LPCITEMIDLIST pidl);
// The last item record (the given pointer when it has none).
LPITEMIDLIST PidlFindLast(LPCITEMIDLIST pidl);
// Null or the empty list.
bool PidlIsEmpty(LPCITEMIDLIST pidl);
// Null, the empty list, or one record.
bool PidlIsDesktopChild(LPCITEMIDLIST pidl);
// A zero-filled block from the task allocator; null without one.
LPITEMIDLIST PidlAlloc(UINT nSize);
// Frees a list through the task allocator; nothing for null or for the
// shared desktop list.
void PidlFree(LPITEMIDLIST pidl);
// An exact copy of PidlGetSize bytes; null for null or without an
// allocator.
LPITEMIDLIST PidlClone(LPCITEMIDLIST pidl);
// The parent's records followed by the relative ones, in a new list. Both
// without data: the empty list, or null when the parent is null.
LPITEMIDLIST PidlCombine(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative);
// Writes a terminator over the last record; false for null or empty.
bool PidlRemoveLast(LPITEMIDLIST pidl);
// A new list of all records but the last in ppidlParent; answers the number
// of records minus one. One record: a new desktop list and 0. The empty
// list (or null): -1 and nothing allocated.
int PidlCopyParent(LPCITEMIDLIST pidl, LPITEMIDLIST* ppidlParent);
// The folder that holds the list's last item as the interface riid asks
// (the desktop folder for the empty list or one record, whatever riid is)
// and, when ppidlLast is given, a one-record copy of the last record.
// E_INVALIDARG for a null list or out-pointer.
HRESULT PidlBindToParent(LPCITEMIDLIST pidl, REFIID riid, void** ppv, LPITEMIDLIST* ppidlLast = nullptr);
// The shell's answer as text of the thread's ANSI code page (a UTF-16
// answer is freed with the task allocator).
CString PidlStrRetToText(STRRET& strret, LPCITEMIDLIST pidl);
// A UTF-16 text of the thread's ANSI code page, truncated to nChars - 1.
void PidlAnsiToWide(LPCSTR lpszText, WCHAR* pBuffer, int nChars);
// A UTF-16 text as text of the program's ANSI code page when every
// character goes there and back unchanged; false (text emptied) when one
// would reach the file system as another character (a best fit, "?").
bool PidlWideToCodePage(const wchar_t* pszText, CString& strText);
// A file-system path as text of the code page that names the same item:
// the path itself when the code page holds it, else its short form where
// the file system gives one the code page holds; empty otherwise. A path
// with a part ending in a blank or a dot ("x ", "x.") is given by its short
// form too: the platform's parsing drops that ending and would reach
// another item, or none.
CString PidlPathInCodePage(const wchar_t* pszPath);
// The display name (SHGDN_...) of an item of a folder as text of the code
// page. A name the code page cannot hold is given by the item's short name
// (the short path for a full parsing name), which reaches the same item;
// without one, each character the code page lacks is written as its code
// in angle brackets ("<U+03A9>mega.txt"), a text no file name can be, so
// that it is taken for no other item. Empty on failure.
CString PidlDisplayNameInCodePage(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags);
// The desktop folder's ParseDisplayName accepts the path text.
bool PathParsesAsShellItem(LPCSTR lpszPath, HWND hWndOwner = nullptr);

// ---- CExtPIDL ---------------------------------------------------------------

// An owned absolute item-id list (or none).
class CExtPIDL
{
public:
    CExtPIDL();
    // Deep, as Assign.
    CExtPIDL(const CExtPIDL& other);
    // The path parsed by the desktop folder (after conversion with the
    // thread's ANSI code page); none on failure.
    CExtPIDL(LPCSTR lpszPath, HWND hWndOwner);
    // The two lists combined (PidlCombine).
    CExtPIDL(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative);
    // A clone of the list.
    explicit CExtPIDL(LPCITEMIDLIST pidl);
    virtual ~CExtPIDL();
    CExtPIDL& operator=(const CExtPIDL& other);

    // The held list (or null); the object keeps it.
    LPITEMIDLIST GetPtr() const { return m_pidl; }
    operator LPITEMIDLIST() const { return m_pidl; }
    // Hands the list to the caller.
    LPITEMIDLIST Detach();
    // Takes ownership of a list (the old one is freed).
    void Attach(LPITEMIDLIST pidl);
    // Frees the held list.
    void Empty();

    // No change when both are the same; else the old list is freed and the
    // other copied with the size the allocator gives for its block.
    void Assign(const CExtPIDL& other);
    // No change when it is the held pointer; else a clone.
    void Assign(LPCITEMIDLIST pidl);
    // Both null: equal; one null: not; else the desktop folder's CompareIDs
    // (parameter 0) answers exactly S_OK.
    bool IsEqual(LPCITEMIDLIST pidl) const;
    void Combine(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative);
    // The special folder's list (CSIDL_...); true when the shell gave one.
    bool SetSpecialFolder(HWND hWndOwner, int nFolder);
    bool SetFromPath(LPCSTR lpszPath, HWND hWndOwner);

    // The file-system path (in the code page: PidlPathInCodePage); empty
    // without a list, on failure, or when no form of it is in the code page.
    CString GetPath() const;
    // The display name (SHGDN_...) of the held list in the folder (null:
    // the desktop folder), in the code page (PidlDisplayNameInCodePage).
    CString GetDisplayName(IShellFolder* pFolder = nullptr, DWORD dwFlags = SHGDN_NORMAL) const;
    // The attributes within the mask; the floppy roots "A:\" and "B:\"
    // answer from the mask alone (SFGAO_FILESYSTEM, SFGAO_FOLDER,
    // SFGAO_FILESYSANCESTOR, SFGAO_REMOVABLE) without touching the drive.
    ULONG GetAttributesOf(ULONG nMask) const;
    bool HasAllAttributes(ULONG nMask) const;
    // A folder that is a file and browses like one (SFGAO_FOLDER with
    // exactly SFGAO_FILESYSTEM and SFGAO_BROWSABLE of the three).
    bool IsBrowsableFileFolder() const;
    // A path that is not empty and not on A:, B: or a network path.
    bool CanBeWatched() const;
    // The folder holding the item (the caller releases it); null on
    // failure.
    IShellFolder* GetParentFolder() const;
    // Into the held list, at its last record.
    LPCITEMIDLIST GetLastItemId() const;
    // A list is held and it is the empty list (the desktop).
    bool IsEmpty() const;
    // No list, the empty list, or one record.
    bool IsDesktopChild() const;

    // Archive form: a present byte (1 or 0), then only when present the
    // 32-bit size with the terminator and the list's bytes. A stored size
    // of 0, a size beyond the stored bytes or bytes that do not end their
    // records within the size are errors. Failures answer false, or are
    // raised again with bThrow.
    bool Serialize(CArchive& ar, bool bThrow = false);
    // The archive form in the registry (section "ShellItem" of the profile
    // key) under hKeyRoot. Never raises: failures answer false.
    bool RegSerialize(LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszProductName, bool bSave,
                      HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);

    // Whether a file-system path may be watched for changes (not empty, not
    // starting with "A:", "B:" or "\\", letters in any case).
    static bool CanPathBeWatched(LPCSTR lpszPath);

private:
    LPITEMIDLIST m_pidl;
};

// ---- CExtArrayOfPIDLs -------------------------------------------------------

// An array of owned CExtPIDL objects; a slot may be null.
class CExtArrayOfPIDLs : public CTypedPtrArray<CPtrArray, CExtPIDL*>
{
public:
    CExtArrayOfPIDLs() = default;
    ~CExtArrayOfPIDLs() override;
    CExtArrayOfPIDLs(const CExtArrayOfPIDLs&) = delete;
    CExtArrayOfPIDLs& operator=(const CExtArrayOfPIDLs&) = delete;

    INT_PTR GetSize() const { return CTypedPtrArray<CPtrArray, CExtPIDL*>::GetSize(); }
    // Null outside 0..size-1.
    CExtPIDL* GetAt(INT_PTR nIndex) const;
    // The raw list of the element; null when there is none.
    LPITEMIDLIST GetPidlAt(INT_PTR nIndex) const;
    // A non-null list is copied into the slot's element (made when the
    // slot is empty); null deletes the element. False outside the slots.
    bool SetAt(INT_PTR nIndex, LPCITEMIDLIST pidl);
    bool SetAt(INT_PTR nIndex, const CExtPIDL& pidl);
    // A negative index appends; false beyond the size.
    bool InsertAt(INT_PTR nIndex, LPCITEMIDLIST pidl);
    // The count clamped to the slots after the start; answers how many
    // went.
    INT_PTR RemoveAt(INT_PTR nStart, INT_PTR nCount = 1);
    void RemoveAll();
    // Removes null slots and every later slot whose element holds the very
    // list storage of an earlier one; answers how many went.
    INT_PTR RemoveDuplicates();
};
