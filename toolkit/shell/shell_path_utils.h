// Path tests and folder creation shared by the shell dialogs: whether a
// path names a folder or a wildcard pattern, and making every missing
// level of a folder path; the names no file can have and the characters
// the program's code page lacks, with the messages that tell them.
#pragma once

#include "framework/framework.h"

#include <string>

// False for no path or when nothing is found by the path; true when the
// found entry is a directory, or when the path ends with "*.*".
bool IsFolderOrWildcard(LPCTSTR lpszPath);

// False for no path; true for an empty one. Every level below the path's
// root (its drive, or "\\server\share") is created when missing (errors
// ignored) and must then exist as a directory, else false.
bool CreateDirectoryPath(LPCTSTR lpszPath);

// True when the run time's find-first finds the path (a file or a folder).
bool FileExists(LPCTSTR lpszPath);

// The longest part a path can have between its separators.
constexpr int kShellMaxNamePart = 255;

// The first character of a typed name that no file name holds: a double
// quote, "<", ">", "|", "*", "?", a control character, or a ":" anywhere
// but after a leading drive letter (bAtEnd false); or a dot or blank ending
// one of its parts other than "." and ".." (bAtEnd true). 0 when there is
// none. (A typed path's "." and ".." parts name folders; as one item's own
// name they are refused by ShellItemNameRefusal.)
char ShellNameBadCharacter(const CString& strName, bool& bAtEnd);

// Whether a part of a name is a name the platform keeps for a device (CON,
// PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 and LPT1 to LPT9 with the
// superscript digits 1 to 3 too, any case, with any extension and blanks
// before it): it opens the device in any folder.
bool ShellNameNamesDevice(const CString& strName);

// The length of the longest part of a name between its separators.
int ShellNameLongestPart(const CString& strName);

// Why a new name for one item (a rename, a new folder) cannot be a file
// name, as the message that tells it; empty when it can be one. A
// separator in it is a character it cannot hold; "." and ".." name the
// folder itself and its parent.
CString ShellItemNameRefusal(const CString& strName);

// Why an item cannot take a name in a folder because another item there
// has it (any letter case), as the message that tells it; empty when none
// has. strOldPath is the item renamed (a change of letter case keeps its
// own name), empty for a new item.
CString ShellNameTakenRefusal(const CString& strFolder, const CString& strName, const CString& strOldPath = CString());

// Why the rename of an item to a name no rule refuses failed (hr the
// folder's answer), as the message that tells it: a folder that holds the
// process's current directory is in use; otherwise the answer's code.
CString ShellRenameFailureMessage(const CString& strOldPath, const CString& strName, HRESULT hr);

// The message telling that a new folder could not be made (dwError the
// system's error code).
CString ShellCreateFolderFailureMessage(const CString& strPath, DWORD dwError);

// Shows a refusal kept for after an in-place edit closed (shown while the
// edit is open, the box would end the edit again), empties it, and gives
// the focus back to the window that refused, if it is still shown.
void ShellTellPendingRefusal(HWND hWnd, CString& strPending);

// The UTF-16 units of the first character of a text that does not go
// through the program's ANSI code page and back unchanged (it would reach
// the file system as another one): its index, nUnits 1 or 2 (a surrogate
// pair); std::wstring::npos when there is none.
size_t ShellFindCharacterNotInCodePage(const std::wstring& strText, int& nUnits);

// The message telling that a character (one or two UTF-16 units) is not in
// the program's code page.
CString ShellCharacterNotInCodePageMessage(const wchar_t* pszCharacter, int nUnits);

// A text of the program's code page as UTF-16.
std::wstring ShellCodePageToWide(const CString& strText);

// The long form of a path as UTF-16 (the path itself when it names nothing).
std::wstring ShellLongPathWide(const CString& strPath);

// A window's text as UTF-16, as the control holds it (an ANSI read gives
// another character for one the code page lacks).
std::wstring ShellWindowTextWide(HWND hWnd);

// The target of a shortcut file, resolved with the owner window, as a path
// of the code page that reaches it (PidlPathInCodePage: a target whose name
// the code page lacks by its short form, never a best fit naming another
// file). False when the path is no shortcut, or its target cannot be read
// or no longer exists.
bool ShellResolveShortcut(HWND hWndOwner, const CString& strPath, CString& strTarget);

// Sets a window's text as UTF-16, as it is (the control's own class
// procedure is given it).
void ShellSetWindowTextWide(HWND hWnd, const std::wstring& strText);

// Replaces an edit control's selection by a UTF-16 text as it is (an ANSI
// subclass between would turn a character the code page lacks into
// another one).
void ShellReplaceSelectionWide(HWND hEdit, const std::wstring& strText);

// The clipboard's text as UTF-16 (the platform converts an ANSI text).
std::wstring ShellClipboardText(HWND hWndOwner);

// A string of the shell's tables in the language the program asked the
// resource manager for (the message box's buttons come from there too, so
// that a message and its buttons speak one language), and the same string
// as a printf format given the arguments. Empty when the string is missing.
CString ShellLoadText(UINT nStringId);
CString ShellFormatText(UINT nFormatId, ...);
