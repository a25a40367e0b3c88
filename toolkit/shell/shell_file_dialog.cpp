/*
 * Runs an open or save dialog whose folder tree, file list, location combo and name box are kept
 * on one folder and one choice. A move in one view is passed to the others as delayed requests,
 * with sync flags stopping the echo, and the list's moves build the history. The name box is
 * parsed into result paths or a recorded refusal, which decides whether OK is enabled and what it
 * tells. OK resolves shortcuts, asks before overwriting and fills the results; both ways of
 * closing store the state while the window still exists.
 */
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/integrity_checksum.h"
#include "toolkit/base/registry_archiver.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "framework/clock.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_messages.h"
#include "toolkit/shell/shell_path_utils.h"
#include "toolkit/shell/shell_pidl.h"
#include "toolkit/shell/shell_start_folder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kFileDlgBlanks[] = " \r\n\t";

// A control without a window gives an empty text, so callers can read a box without testing for it
// first.
CString FileDlgText(CWnd& wnd)
{
    CString strText;
    if (wnd.GetSafeHwnd() != nullptr)
        wnd.GetWindowText(strText);
    return strText;
}

CString FileDlgCurrentDirectory()
{
    char szDir[MAX_PATH + 1] = {};
    // When the buffer is too small the call returns the size it needs instead of the length
    // copied. A result above MAX_PATH is therefore a failure, like 0, and gives an empty string.
    const DWORD dwLength = ::GetCurrentDirectoryA(MAX_PATH, szDir);
    if (dwLength == 0 || dwLength > MAX_PATH)
        return CString();
    return CString(szDir);
}

// Sets the current directory back on every way out of a scope.
class FileDlgDirectoryGuard
{
public:
    FileDlgDirectoryGuard() : m_strSaved(FileDlgCurrentDirectory()) {}
    ~FileDlgDirectoryGuard()
    {
        // An empty saved directory means that it could not be read, so there is nothing to set
        // back.
        if (!m_strSaved.IsEmpty())
            ::SetCurrentDirectoryA(m_strSaved);
    }
    // A copy would set the directory back a second time, at the end of another scope.
    FileDlgDirectoryGuard(const FileDlgDirectoryGuard&) = delete;
    FileDlgDirectoryGuard& operator=(const FileDlgDirectoryGuard&) = delete;
    const CString& Saved() const { return m_strSaved; }

private:
    CString m_strSaved;
};

// The folder part of a path: up to its last separator, the root's kept
// ("C:\\", "\\"), "C:" for a drive-relative name; empty without any.
CString FileDlgFolderOfPath(const CString& strPath)
{
    // The later of the two kinds of separator counts. "C:\docs\a.txt" has it at 7 and gives
    // "C:\docs"; "C:\a.txt" has it at 2 and keeps it, because "C:" without it would mean the
    // current directory of the drive.
    const int nSeparator = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    if (nSeparator < 0)
        return strPath.GetLength() >= 2 && strPath[1] == ':' ? strPath.Left(2) : CString();
    if (nSeparator == 0 || (nSeparator == 2 && strPath[1] == ':'))
        return strPath.Left(nSeparator + 1);
    return strPath.Left(nSeparator);
}

// Whether the folder of a path exists, a relative one taken from strBase.
bool FileDlgFolderOfPathExists(const CString& strPath, const CString& strBase)
{
    CString strFolder = FileDlgFolderOfPath(strPath);
    // A name without a folder part lies in the base folder itself, so there is nothing to look up.
    if (strFolder.IsEmpty())
        return true;
    // "C:" becomes "C:.", which names the drive's current directory as a folder that the
    // attributes can be asked for.
    if (strFolder[strFolder.GetLength() - 1] == ':')
        strFolder += '.';
    // The guard comes before the change of directory, because the current directory belongs to the
    // whole process and has to be back when the answer is returned.
    FileDlgDirectoryGuard guard;
    if (!strBase.IsEmpty())
        ::SetCurrentDirectoryA(strBase);
    const DWORD dwAttributes = ::GetFileAttributesA(strFolder);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Part nPart of a "|" list of variants, each trimmed.
CString FileDlgVariant(const CString& strVariants, int nPart)
{
    // Skips nPart bars and takes the text up to the next bar or the end. For "Open | Save" and
    // part 1 the bar at 5 makes the part start at 6, and " Save" is trimmed to "Save". A text with
    // fewer parts than asked for throws.
    int nStart = 0;
    for (int i = 0; i < nPart; ++i)
    {
        const int nBar = strVariants.Find('|', nStart);
        if (nBar < 0)
            AfxThrowInvalidArgException();
        nStart = nBar + 1;
    }
    int nEnd = strVariants.Find('|', nStart);
    if (nEnd < 0)
        nEnd = strVariants.GetLength();
    CString strPart = strVariants.Mid(nStart, nEnd - nStart);
    strPart.Trim(kFileDlgBlanks);
    return strPart;
}

void FileDlgChooseVariant(CWnd& wnd, int nPart)
{
    // The window text is replaced by the part chosen, so the list of variants is gone afterwards.
    // A second call with a part above 0 on the same window would find no bar and throw.
    if (wnd.GetSafeHwnd() != nullptr)
        wnd.SetWindowText(FileDlgVariant(FileDlgText(wnd), nPart));
}

bool FileDlgHasWildcard(const CString& str)
{
    return str.FindOneOf("*?") >= 0;
}

// Whether a path names an existing folder.
bool FileDlgIsFolderPath(const CString& strPath)
{
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The question before a file is written over: Yes or No, No the default
// button, and Escape and the close box answer No (a question with no way
// out but Yes wrote over a file on a stray Enter).
class FileDlgOverwriteQuestion : public CExtMsgBox
{
public:
    FileDlgOverwriteQuestion(HWND hWndParent, LPCTSTR lpszQuestion)
        : CExtMsgBox(hWndParent, lpszQuestion, nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
    {}

protected:
    void DefineButtons() override
    {
        // The base class builds its buttons first; the cancel id is set afterwards so that its own
        // choice does not replace IDNO.
        CExtMsgBox::DefineButtons();
        m_nCancelButtonID = IDNO;
    }
};

// Whether a list row is an ordinary file (not a folder, not the desktop).
bool FileDlgIsPlainFile(const CExtShellItemData* pData)
{
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr || pData->m_pidl.IsEmpty())
        return false;
    // A file has to be part of the file system and no folder. Both attributes are asked in one
    // call, so a virtual item fails the first test and a directory the second.
    const ULONG nAttributes = pData->m_pidl.GetAttributesOf(SFGAO_FILESYSTEM | SFGAO_FOLDER);
    return (nAttributes & SFGAO_FILESYSTEM) != 0 && (nAttributes & SFGAO_FOLDER) == 0;
}

// The full path of a name relative to the current directory.
bool FileDlgFullPath(const CString& strName, CString& strFull)
{
    // Forms the path without looking at the disk: a name that does not exist gets one too. strFull
    // keeps its old value when the call fails.
    char szFull[MAX_PATH + 1] = {};
    if (!AfxFullPath(szFull, strName))
        return false;
    strFull = szFull;
    return true;
}

bool FileDlgFoundOnDisk(const CString& strName, CString& strFull)
{
    // The order matters: strFull is written by the last test, so it changes only for a name that
    // exists and is no folder or pattern.
    return FileExists(strName) && !IsFolderOrWildcard(strName) && FileDlgFullPath(strName, strFull);
}

// The full, normalised path of a typed name taken from the folder shown
// (strBase; the current directory when empty): "..\x", "\x" and "C:x"
// come out as the paths they name. False when no path can be formed.
bool FileDlgFullPathFrom(const CString& strBase, const CString& strName, CString& strFull)
{
    // With the base "C:\a\b" the name "..\x" gives "C:\a\x". The base has to be the current
    // directory while the path is formed, and the guard sets the earlier one back on both ways
    // out.
    FileDlgDirectoryGuard guard;
    if (!strBase.IsEmpty() && !::SetCurrentDirectoryA(strBase))
        return false;
    return FileDlgFullPath(strName, strFull);
}

bool FileDlgIsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

// A path that names its folder whatever the folder shown: "X:\\..." or
// "\\\\server\\share...".
bool FileDlgIsFullPath(const CString& strName)
{
    // "\x" and "C:x" are not full paths here, since the first still depends on the current drive
    // and the second on the current directory of drive C.
    if (strName.GetLength() >= 2 && FileDlgIsSeparator(strName[0]) && FileDlgIsSeparator(strName[1]))
        return true;
    return strName.GetLength() >= 3 && ::IsCharAlphaA(strName[0]) && strName[1] == ':' &&
           FileDlgIsSeparator(strName[2]);
}

// False for a name that starts with the letter of a drive the system does
// not have ("Q:x.txt"); true for every other name.
bool FileDlgDriveExists(const CString& strName)
{
    if (strName.GetLength() < 2 || strName[1] != ':')
        return true;
    // The letter gives the bit in the mask of drives: "C" is 2 and tests bit value 4, "q" is 16
    // after upper-casing. A character that is no letter falls outside 0 to 25 and is left to the
    // checks of bad characters.
    const int nDrive = std::toupper(static_cast<unsigned char>(strName[0])) - 'A';
    if (nDrive < 0 || nDrive >= 26)
        return true;
    return (::GetLogicalDrives() & (1UL << nDrive)) != 0;
}

// A key to an edit that takes a name (hEdit): the key is translated here,
// so that the characters it posts are read as UTF-16 (the ANSI loop would
// hand the edit another character, a best fit or "?", for one the code page
// lacks). Such a character is taken from the queue and told, never entered;
// Ctrl+V and Shift+Insert refuse a clipboard text holding one. A label
// editor (bEnterAsIs) takes it as it is instead: a message box would take
// its focus, which ends the edit with the name typed so far; the whole name
// is refused when the edit ends. basePreTranslate is the dialog's own
// pre-translation. True when the key was handled here.
template <class TranslateFn, class TellFn>
bool FileDlgPreTranslateNameKey(MSG* pMsg, HWND hEdit, bool bEnterAsIs, TranslateFn basePreTranslate, TellFn tell)
{
    // Other messages, other windows and a read-only edit go back to the caller, which gives them
    // to the normal pre-translation.
    if (pMsg->message != WM_KEYDOWN || hEdit == nullptr || pMsg->hwnd != hEdit ||
        (::GetWindowLongA(hEdit, GWL_STYLE) & ES_READONLY) != 0)
        return false;
    // The two keyboard forms of paste need their own modifier without the other one: Ctrl+Shift+V
    // is not held up here.
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0;
    if ((bCtrl && !bShift && pMsg->wParam == 'V') || (bShift && !bCtrl && pMsg->wParam == VK_INSERT))
    {
        // A paste is refused whole when its text holds such a character.
        const std::wstring strPasted = ShellClipboardText(::GetParent(hEdit));
        int nUnits = 0;
        const size_t nAt = ShellFindCharacterNotInCodePage(strPasted, nUnits);
        // False lets the key go on, and the edit pastes as usual. After the message true is
        // returned instead, so the paste never reaches the edit.
        if (nAt == std::wstring::npos || bEnterAsIs)
            return false;
        tell(ShellCharacterNotInCodePageMessage(strPasted.data() + nAt, nUnits));
        return true;
    }
    // The dialog may use the key itself, for Tab or Enter for example. Otherwise it is translated
    // and dispatched here, and TranslateMessage puts the characters into the queue that the loop
    // below reads.
    if (!basePreTranslate(pMsg))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
    }
    MSG msg;
    // A character is first looked at without being removed, so that a good one stays in the queue
    // for the message loop. The wide call is what shows the real UTF-16 unit.
    while (::PeekMessageW(&msg, hEdit, WM_CHAR, WM_CHAR, PM_NOREMOVE))
    {
        wchar_t szCharacter[2] = {static_cast<wchar_t>(msg.wParam), 0};
        int nUnits = 0;
        // A high surrogate is half a character and cannot be judged alone, so it takes the path
        // below, where its other half is fetched.
        if (!IS_HIGH_SURROGATE(szCharacter[0]) &&
            ShellFindCharacterNotInCodePage(std::wstring(szCharacter, 1), nUnits) == std::wstring::npos)
            break; // the loop gives it to the edit unchanged
        ::PeekMessageW(&msg, hEdit, WM_CHAR, WM_CHAR, PM_REMOVE);
        nUnits = 1;
        // A character outside the basic plane arrives as two messages: U+1F600 comes as D83D and
        // then DE00. Both are removed and handled as one character with nUnits 2, since leaving
        // the second would enter half of it.
        if (IS_HIGH_SURROGATE(szCharacter[0]) && ::PeekMessageW(&msg, hEdit, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
            IS_LOW_SURROGATE(static_cast<wchar_t>(msg.wParam)))
        {
            ::PeekMessageW(&msg, hEdit, WM_CHAR, WM_CHAR, PM_REMOVE);
            szCharacter[1] = static_cast<wchar_t>(msg.wParam);
            nUnits = 2;
        }
        if (bEnterAsIs)
            ShellReplaceSelectionWide(hEdit, std::wstring(szCharacter, static_cast<size_t>(nUnits)));
        else
            tell(ShellCharacterNotInCodePageMessage(szCharacter, nUnits));
    }
    // The key has been dispatched or used above, so the caller must not process it again: that
    // would type it twice.
    return true;
}

// A result path as the user named its file: the short form that a part
// ending in a blank or a dot is answered by ("TRAIL~1") in its own long
// name ("trail "). A long name the code page lacks keeps the short form,
// which is what the list shows for it.
CString FileDlgPathAsNamed(const CString& strPath)
{
    if (strPath.IsEmpty())
        return strPath;
    const std::wstring strLong = ShellLongPathWide(strPath);
    // Comparing the wide forms returns a path without a short part unchanged and spares it the
    // conversion back.
    if (strLong == ShellCodePageToWide(strPath))
        return strPath;
    CString strNamed;
    return PidlWideToCodePage(strLong.c_str(), strNamed) ? strNamed : strPath;
}

} // namespace

// Finds the row after nStart, or from the first row when nStart is negative. A row matches by its
// shown text or by the last part of its path, so "report.txt" is found when the list shows it as
// "report". The pass that ignores case runs only after an exact pass over the same rows found
// nothing.
int FindListItemByName(CExtShellListCtrl& list, LPCTSTR lpszName, int nStart, bool bIgnoreCase)
{
    if (lpszName == nullptr || lpszName[0] == 0 || list.GetSafeHwnd() == nullptr)
        return -1;
    const int nCount = list.GetItemCount();
    auto find = [&](bool bNoCase) {
        auto same = [bNoCase](const CString& a, LPCTSTR b) {
            return bNoCase ? a.CompareNoCase(b) == 0 : a.Compare(b) == 0;
        };
        for (int i = nStart < 0 ? 0 : nStart + 1; i < nCount; ++i)
        {
            if (same(list.GetItemText(i, 0), lpszName))
                return i;
            CExtShellItemData* pData = list.GetItemRecord(i);
            if (pData == nullptr)
                continue;
            const CString strPath = pData->m_pidl.GetPath();
            // Without a backslash the index is -1, and Mid(0) compares the whole path.
            const int nSlash = strPath.ReverseFind('\\');
            if (!strPath.IsEmpty() && same(strPath.Mid(nSlash + 1), lpszName))
                return i;
        }
        return -1;
    };
    // A folder may hold names that differ by case only (a case-sensitive
    // file system): the row named exactly as given wins.
    const int nExact = find(false);
    return nExact >= 0 || !bIgnoreCase ? nExact : find(true);
}

// ---- the name edit ------------------------------------------------------------------------------------------

LRESULT CExtShellNameEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Catches a paste that comes as a message, such as one from the edit's context menu, which the
    // key handling of the dialogs does not see. A read-only edit takes no paste, so nothing is
    // told for it.
    if (message == WM_PASTE && (GetStyle() & ES_READONLY) == 0)
    {
        // A paste is refused whole when its text holds a character the
        // code page lacks.
        const std::wstring strPasted = ShellClipboardText(m_hWnd);
        int nUnits = 0;
        const size_t nAt = ShellFindCharacterNotInCodePage(strPasted, nUnits);
        if (nAt != std::wstring::npos)
        {
            // The message box runs its own message loop, in which this window may be destroyed.
            // The handle is kept in a local and tested afterwards, so no member is read once the
            // box has closed.
            const HWND hWnd = m_hWnd;
            CWnd* pOwner = GetParent();
            ExtMsgBox(pOwner != nullptr ? pOwner->GetSafeHwnd() : hWnd,
                      ShellCharacterNotInCodePageMessage(strPasted.data() + nAt, nUnits), nullptr,
                      MB_OK | MB_ICONWARNING);
            if (::IsWindow(hWnd))
                ::SetFocus(hWnd);
            return 0;
        }
    }
    return CExtEdit::WindowProc(message, wParam, lParam);
}

// ---- the new-folder dialog -----------------------------------------------------------------------------------

CExtShellDialogCreateFolder::CExtShellDialogCreateFolder(CWnd* pParentWnd)
{
    m_lpszTemplateName = MAKEINTRESOURCE(IDD_EXT_SHELL_CREATE_FOLDER);
    m_pParentWnd = pParentWnd;
}

CExtShellDialogCreateFolder::~CExtShellDialogCreateFolder() = default;

void CExtShellDialogCreateFolder::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_wndOk);
    DDX_Control(pDX, IDCANCEL, m_wndCancel);
    DDX_Control(pDX, IDC_EXT_SHELL_CREATE_FOLDER_LABEL, m_wndLabel);
    DDX_Control(pDX, IDC_EXT_SHELL_CREATE_FOLDER_EDIT, m_wndEdit);
}

BOOL CExtShellDialogCreateFolder::OnInitDialog()
{
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    // Emptied at the start, so a name from an earlier run cannot be taken for the answer of this
    // one.
    m_strFolderName.Empty();
    // Moves the focus to the previous tab stop. It is posted so that it takes effect after the
    // dialog has set its first focus.
    PostMessage(WM_NEXTDLGCTL, 1, 0);
    return TRUE;
}

BOOL CExtShellDialogCreateFolder::PreTranslateMessage(MSG* pMsg)
{
    const auto base = [this](MSG* p) { return CExtNCW<CExtResizableDialog>::PreTranslateMessage(p); };
    // The message box takes the focus away, so the edit gets it back and typing can go on.
    const auto tell = [this](const CString& strMessage) {
        ExtMsgBox(m_hWnd, strMessage, nullptr, MB_OK | MB_ICONWARNING);
        if (m_wndEdit.GetSafeHwnd() != nullptr)
            m_wndEdit.SetFocus();
    };
    if (FileDlgPreTranslateNameKey(pMsg, m_wndEdit.GetSafeHwnd(), false, base, tell))
        return TRUE;
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

void CExtShellDialogCreateFolder::OnOK()
{
    // Checks the name and makes the folder while the dialog is open. An empty strMessage means
    // success at each stage; another text is shown, and the return without the base call keeps the
    // dialog on the screen.
    const CString strName = FileDlgText(m_wndEdit);
    m_strFolderName.Empty();
    CString strMessage;
    if (strName.IsEmpty())
        strMessage = ShellLoadText(IDS_EXT_SHELL_TYPE_FOLDER_NAME);
    else
    {
        // The text as the edit holds it: its ANSI form would turn a
        // character the code page lacks into another one.
        const std::wstring strWide = ShellWindowTextWide(m_wndEdit.GetSafeHwnd());
        int nUnits = 0;
        const size_t nAt = ShellFindCharacterNotInCodePage(strWide, nUnits);
        // The character check uses the wide text and comes first, because the rules for names see
        // only the converted form, in which a replaced character may look valid.
        strMessage = nAt != std::wstring::npos ? ShellCharacterNotInCodePageMessage(strWide.data() + nAt, nUnits)
                                               : ShellItemNameRefusal(strName);
        // The callback runs only for a name that passed the checks, since it creates the folder on
        // the disk. It is optional, and an empty text from it means that the folder was made.
        if (strMessage.IsEmpty() && m_fnMakeFolder)
            strMessage = m_fnMakeFolder(strName);
    }
    if (!strMessage.IsEmpty())
    {
        ExtMsgBox(m_hWnd, strMessage, nullptr, strName.IsEmpty() ? MB_OK : MB_OK | MB_ICONWARNING);
        // The next typing replaces the name refused.
        GotoDlgCtrl(&m_wndEdit);
        m_wndEdit.SetSel(0, -1);
        return;
    }
    // Set only on success; after a refusal or a cancel the name is empty.
    m_strFolderName = strName;
    CExtNCW<CExtResizableDialog>::OnOK();
}

void CExtShellDialogCreateFolder::OnCancel()
{
    m_strFolderName.Empty();
    CExtNCW<CExtResizableDialog>::OnCancel();
}

// ---- the file dialog -----------------------------------------------------------------------------------------

const UINT CExtShellDialogFile::g_nMsgSelectionChanged =
    ::RegisterWindowMessageA(ext_msg_name::kShellDialogFileSelectionChanged);

BEGIN_MESSAGE_MAP(CExtShellDialogFile, CExtNCW<CExtResizableDialog>)
    ON_COMMAND(IDC_EXT_SHELL_FILE_BACK, &CExtShellDialogFile::GoBack)
    ON_COMMAND(IDC_EXT_SHELL_FILE_FORWARD, &CExtShellDialogFile::GoForward)
    ON_COMMAND(IDC_EXT_SHELL_FILE_UP, &CExtShellDialogFile::OnUpOneLevel)
    ON_COMMAND(IDC_EXT_SHELL_FILE_DELETE, &CExtShellDialogFile::OnDelete)
    ON_COMMAND(IDC_EXT_SHELL_FILE_NEW_FOLDER, &CExtShellDialogFile::OnCreateNewFolder)
    ON_COMMAND(IDC_EXT_SHELL_FILE_REFRESH, &CExtShellDialogFile::OnRefresh)
    ON_COMMAND(IDC_EXT_SHELL_FILE_COLLAPSE, &CExtShellDialogFile::Collapse)
    ON_COMMAND(IDC_EXT_SHELL_FILE_EXPAND, &CExtShellDialogFile::Expand)
    ON_EN_CHANGE(IDC_EXT_SHELL_FILE_NAME_EDIT, &CExtShellDialogFile::OnChangeFileName)
    ON_CBN_SELENDOK(IDC_EXT_SHELL_FILE_FILTER_COMBO, &CExtShellDialogFile::OnFilterSelEndOk)
    ON_REGISTERED_MESSAGE(CExtShellDialogFile::g_nMsgSelectionChanged, &CExtShellDialogFile::OnSelectionChanged)
    ON_REGISTERED_MESSAGE(CExtShellListCtrl::g_nMsgShellLocationChanged, &CExtShellDialogFile::OnListLocationChanged)
    ON_REGISTERED_MESSAGE(CExtShellComboBox::g_nMsgShellLocationChanged, &CExtShellDialogFile::OnComboLocationChanged)
    ON_REGISTERED_MESSAGE(CExtTreeCtrl::g_nMsgTreeItemDelayedFocus, &CExtShellDialogFile::OnTreeItemDelayedFocus)
    ON_REGISTERED_MESSAGE(CExtShellBase::g_nMsgShellItemExecute, &CExtShellDialogFile::OnShellItemExecute)
    ON_COMMAND_RANGE(ID_EXT_SHELL_FILE_VIEW_TILES, ID_EXT_SHELL_FILE_VIEW_DETAILS, &CExtShellDialogFile::OnViewCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EXT_SHELL_FILE_VIEW_TILES, ID_EXT_SHELL_FILE_VIEW_DETAILS,
                               &CExtShellDialogFile::OnUpdateViewCommand)
END_MESSAGE_MAP()

CExtShellDialogFile::CExtShellDialogFile(CWnd* pParentWnd, int nDialogMode)
    : m_nDialogMode(nDialogMode), m_bAllowCreateFolder(true), m_bAllowDelete(true), m_nListView(3),
      m_nInitialFilterIndex(-1), m_bAutoComplete(true), m_dwAutoCompleteFlags(kDefaultAutoCompleteFlags),
      m_bUseInitialPosition(false), m_ptInitialPosition(0, 0), m_dwOptions(__FDO_DEFAULT), m_nHistoryIndex(-1),
      m_bTreeSync(false), m_bListSync(false), m_bComboSync(false), m_bHistoryNavigation(false), m_bSuppress(false),
      m_bParsing(false), m_bFilling(false), m_chBad(0), m_nBadKind(__BAD_CHARACTER), m_nBadLength(0),
      m_bParseForOk(false), m_nRemovedHeight(0), m_nCollapsedHeight(0), m_bAnimating(false), m_bSelectionPending(false),
      m_bSelectionFromList(false)
{
    m_lpszTemplateName = MAKEINTRESOURCE(IDD_EXT_SHELL_FILE_DIALOG);
    m_pParentWnd = pParentWnd;
    // The tree shows just the items that can lead to file system folders.
    m_wndTree.SetRequiredAttributes(SFGAO_FILESYSANCESTOR);
    m_wndList.selectAllWithCtrlA = true;
    EnableChildSubclassing(true);
    // Process, thread and object address together keep the command profiles of two dialogs open at
    // the same time apart.
    m_strObjectName.Format("CExtShellDialogFile-%d-%d-%p", static_cast<int>(::GetCurrentProcessId()),
                           static_cast<int>(::GetCurrentThreadId()), static_cast<void*>(this));
}

CExtShellDialogFile::~CExtShellDialogFile() = default;

void CExtShellDialogFile::GetRegistryLocation(CString& strSection, CString& strKey, CString& strProfile)
{
    if (!m_strRegSection.IsEmpty())
        strSection = m_strRegSection;
    else
    {
        // The filter set names the section: each set keeps its own state.
        CExtIntegrityCheckSum sum;
        // The text is hashed as UTF-16 without a terminator: "*.txt" adds 5 units, so 10 bytes.
        // The extra element keeps the buffer valid for an empty string.
        auto feed = [&sum](const CString& str) {
            const int nChars = ::MultiByteToWideChar(CP_ACP, 0, str, str.GetLength(), nullptr, 0);
            std::vector<wchar_t> wide(static_cast<size_t>(nChars) + 1);
            if (nChars > 0)
                ::MultiByteToWideChar(CP_ACP, 0, str, str.GetLength(), wide.data(), nChars);
            sum.UpdateBytes(wide.data(), static_cast<size_t>(nChars) * 2);
        };
        // Walks the ordered list and not the map, whose order is not fixed. The same filters in
        // the same order give the same section, while a changed description, mask or order leads
        // to another one.
        for (POSITION pos = m_wndFilter.m_listDescriptions.GetHeadPosition(); pos != nullptr;)
        {
            const CString& strDescription = m_wndFilter.m_listDescriptions.GetNext(pos);
            feed(strDescription);
            void* pMasks = nullptr;
            if (m_wndFilter.m_mapFilters.Lookup(strDescription, pMasks) && pMasks != nullptr)
            {
                const CStringList& listMasks = *static_cast<CStringList*>(pMasks);
                for (POSITION posMask = listMasks.GetHeadPosition(); posMask != nullptr;)
                    feed(listMasks.GetNext(posMask));
            }
        }
        strSection = "ShellFileDialog-" + sum.FormatText();
    }
    ChooseShellDialogRegistryLocation(m_strRegKey, m_strRegProfile, "Shell-File-Dialog", strKey, strProfile);
}

void CExtShellDialogFile::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_NAME_LABEL, m_wndLabelFileName);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_NAME_EDIT, m_wndFileName);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_FILTER_LABEL, m_wndLabelFilter);
    // Attaching the combo runs its PreSubclassWindow, which turns the filters set before the
    // dialog opened into items and selects the first. Steps of OnInitDialog that read the filter
    // rely on this.
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_FILTER_COMBO, m_wndFilter);
    DDX_Control(pDX, IDOK, m_wndOk);
    DDX_Control(pDX, IDCANCEL, m_wndCancel);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_BACK, m_wndBack);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_FORWARD, m_wndForward);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_LOOK_IN_LABEL, m_wndLabelLookIn);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_LOOK_IN_COMBO, m_wndLocation);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_UP, m_wndUp);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_DELETE, m_wndDelete);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_NEW_FOLDER, m_wndNewFolder);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_REFRESH, m_wndRefresh);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_VIEW_MENU, m_wndViewMenu);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_TREE, m_wndTree);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_LIST, m_wndList);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_COLLAPSE, m_wndCollapse);
    DDX_Control(pDX, IDC_EXT_SHELL_FILE_EXPAND, m_wndExpand);
}

BOOL CExtShellDialogFile::OnInitDialog()
{
    // 1.
    m_strResultText.Empty();
    // Kept for OnCancel, since parsing overwrites the result paths while the dialog is open.
    m_arrResultPathsAtStart.Copy(m_arrResultPaths);
    // The start folder is moved into locals and the members are emptied, so it serves one run.
    // OnOK fills both members again with the folder chosen, which makes that the start of the next
    // run.
    const CString strInitialPath = m_strInitialFolderPath;
    m_strInitialFolderPath.Empty();
    CExtPIDL pidlLocal(m_pidlInitialFolder);
    m_pidlInitialFolder.Empty();
    const bool bCollapsible = (m_dwOptions & __FDO_COLLAPSIBLE) != 0;
    (void)bCollapsible;
    // A start folder that no longer leads to a shell item, a deleted directory for example, is
    // dropped so that another start is chosen.
    if (pidlLocal.GetPtr() != nullptr && !PathParsesAsShellItem(pidlLocal.GetPath()))
        pidlLocal.Empty();
    m_arrChosenItems.RemoveAll();
    m_arrHiddenOnCollapse.clear();
    m_arrMovedOnCollapse.clear();
    m_bAnimating = false;
    m_nRemovedHeight = m_nCollapsedHeight = 0;
    // A collapsible dialog has its name box shown. The flag has to be set before the visibility
    // step further down reads it.
    if ((m_dwOptions & __FDO_COLLAPSIBLE) != 0)
        m_dwOptions |= __FDO_SHOW_FILE_NAME;
    // 2.
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    if ((m_dwOptions & __FDO_COLLAPSIBLE) != 0)
    {
        if (CMenu* pMenu = GetSystemMenu(FALSE))
            pMenu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
        ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }
    // 3.
    const bool bSave = m_nDialogMode == __DM_SAVE || m_nDialogMode == __DM_SAVE_AS;
    // The caption in the template holds the variants for open, save and save as, in this order, so
    // the parts are 0, 1 and 2. A custom caption replaces the whole text and no variant is chosen.
    if (!m_strCustomCaption.IsEmpty())
        SetWindowText(m_strCustomCaption);
    else
        FileDlgChooseVariant(*this, m_nDialogMode == __DM_SAVE ? 1 : (m_nDialogMode == __DM_SAVE_AS ? 2 : 0));
    if (!m_strCustomOkText.IsEmpty())
        m_wndOk.SetWindowText(m_strCustomOkText);
    else
        FileDlgChooseVariant(m_wndOk, bSave ? 1 : 0);
    // Only the mode for several files takes the second variant of this label. The custom labels
    // are set afterwards and so win over the variants.
    FileDlgChooseVariant(m_wndLabelFileName, m_nDialogMode == __DM_OPEN_MULTIPLE ? 1 : 0);
    FileDlgChooseVariant(m_wndLabelFilter, bSave ? 1 : 0);
    if (!m_strCustomCancelText.IsEmpty())
        m_wndCancel.SetWindowText(m_strCustomCancelText);
    if (!m_strCustomFileNameLabel.IsEmpty())
        m_wndLabelFileName.SetWindowText(m_strCustomFileNameLabel);
    if (!m_strCustomFilterLabel.IsEmpty())
        m_wndLabelFilter.SetWindowText(m_strCustomFilterLabel);
    // 4.
    g_CmdManager->SetupCommandProfile(m_strObjectName, m_hWnd);
    {
        CMenu menuBar;
        if (menuBar.LoadMenu(IDR_EXT_SHELL_FILE_VIEW_MENU))
        {
            const HMENU hPopup = ::GetSubMenu(menuBar.GetSafeHmenu(), 0);
            // The popup is taken out of the bar first, because destroying the bar at the end of
            // this block would destroy the popups still in it. After that the button's menu owns
            // the handle.
            if (hPopup != nullptr && ::RemoveMenu(menuBar.GetSafeHmenu(), 0, MF_BYPOSITION))
            {
                // A menu left by an earlier run is destroyed here, since Attach would otherwise
                // lose its handle.
                if (m_wndViewMenu.m_menu.GetSafeHmenu() != nullptr)
                    m_wndViewMenu.m_menu.DestroyMenu();
                m_wndViewMenu.m_menu.Attach(hPopup);
                g_CmdManager->ImportMenu(m_strObjectName, hPopup);
                static const UINT kBasic[] = {ID_EXT_SHELL_FILE_VIEW_TILES, ID_EXT_SHELL_FILE_VIEW_ICONS,
                                              ID_EXT_SHELL_FILE_VIEW_LIST, ID_EXT_SHELL_FILE_VIEW_DETAILS, 0};
                g_CmdManager->SetBasicCommands(m_strObjectName, kBasic);
            }
        }
    }
    // 5.
    LoadButtonImages();
    // 6.
    ApplyFilterToList();
    // 7.
    m_wndTree.SetRootFolder(m_pidlRoot.GetPtr());
    m_wndTree.RefreshRoot();
    // The first argument names the styles removed and the second those added, so a single click no
    // longer expands a folder while labels can be edited.
    m_wndTree.ModifyStyle(TVS_SINGLEEXPAND, TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_TRACKSELECT);
    // 8.
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD);
    // Several rows can be selected only in the mode for several files; the other modes add
    // LVS_SINGLESEL.
    m_wndList.ModifyStyle(LVS_SHOWSELALWAYS,
                          LVS_AUTOARRANGE | LVS_EDITLABELS | (m_nDialogMode != __DM_OPEN_MULTIPLE ? LVS_SINGLESEL : 0));
    // The view is the two low style bits, so the default 3 is LVS_LIST. The test avoids a style
    // change when the template already has that view.
    if ((m_wndList.GetStyle() & LVS_TYPEMASK) != static_cast<DWORD>(m_nListView & LVS_TYPEMASK))
        m_wndList.ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(m_nListView & LVS_TYPEMASK));
    // 9.
    if ((m_dwOptions & (__FDO_RESTORE_DIR_ON_OK | __FDO_RESTORE_DIR_ON_CANCEL)) != 0)
        m_strSavedDirectory = FileDlgCurrentDirectory();
    else
        m_strSavedDirectory.Empty();
    // 10.
    ChooseStartFolder(strInitialPath, pidlLocal);
    // 11.
    const bool bShowName = (m_dwOptions & __FDO_SHOW_FILE_NAME) != 0;
    m_wndLabelFileName.ShowWindow(bShowName ? SW_SHOW : SW_HIDE);
    m_wndFileName.ShowWindow(bShowName ? SW_SHOW : SW_HIDE);
    m_wndFileName.SetReadOnly((m_dwOptions & __FDO_FILE_NAME_READ_ONLY) != 0);
    const bool bShowFilter = (m_dwOptions & __FDO_SHOW_FILTER) != 0;
    m_wndLabelFilter.ShowWindow(bShowFilter ? SW_SHOW : SW_HIDE);
    m_wndFilter.ShowWindow(bShowFilter ? SW_SHOW : SW_HIDE);
    // 12.
    CRect rcCollapse;
    // The Expand button takes the place of the Collapse button. One of them is shown at a time, so
    // the two look like one button that changes.
    m_wndCollapse.GetWindowRect(&rcCollapse);
    ScreenToClient(&rcCollapse);
    m_wndExpand.MoveWindow(&rcCollapse, FALSE);
    if ((m_dwOptions & __FDO_COLLAPSIBLE) != 0)
    {
        m_wndCollapse.EnableWindow(TRUE);
        m_wndCollapse.ShowWindow(SW_SHOWNOACTIVATE);
    }
    // 13.
    if ((m_dwOptions & __FDO_USE_SPLITTER) != 0)
    {
        // Runs before the state is loaded, because loading sets the column width of the splitter.
        // A failure posts a cancel, which ends the dialog as if the user had closed it.
        if (!m_wndSplitter.CreateForTreeAndList(m_wndTree, m_wndList, *this, (m_dwOptions & __FDO_SHOW_TREE) != 0,
                                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                                                kSplitterId))
        {
            PostMessage(WM_COMMAND, IDCANCEL);
            return FALSE;
        }
        // Tree and list are now children of the splitter. Their scroll containers have to move
        // along, or they would still be placed in the coordinates of the dialog.
        for (CWnd* pContainer :
             {m_wndTree.GetScrollContainer(1), m_wndTree.GetScrollContainer(2), m_wndTree.GetScrollContainer(3),
              m_wndList.GetScrollContainer(1), m_wndList.GetScrollContainer(2), m_wndList.GetScrollContainer(3)})
            if (pContainer != nullptr)
                pContainer->SetParent(&m_wndSplitter);
    }
    else if ((m_dwOptions & __FDO_SHOW_TREE) == 0)
    {
        // Without a tree and without a splitter the list grows to the left edge of the hidden tree
        // and keeps its right edge. Both rectangles are converted to client coordinates, as
        // MoveWindow expects for a child.
        CRect rcTree, rcList;
        m_wndTree.GetWindowRect(&rcTree);
        ScreenToClient(&rcTree);
        m_wndList.GetWindowRect(&rcList);
        ScreenToClient(&rcList);
        rcList.left = rcTree.left;
        m_wndTree.ShowWindow(SW_HIDE);
        m_wndList.MoveWindow(&rcList);
    }
    // 14.
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_HEADERDRAGDROP);
    // 15.
    if ((m_dwOptions & __FDO_PERSIST_STATE) != 0)
        LoadState();
    // 16.
    SetupAnchors();
    // 17.
    if ((m_dwOptions & (__FDO_COLLAPSIBLE | __FDO_START_COLLAPSED)) == (__FDO_COLLAPSIBLE | __FDO_START_COLLAPSED) &&
        !IsCollapsed())
    {
        // Loading the state may have collapsed the dialog already, hence the test above. The
        // animation option is switched off for this one call and the options are then set back, so
        // the dialog opens in its small size at once.
        const DWORD dwOptions = m_dwOptions;
        m_dwOptions &= ~__FDO_ANIMATE_COLLAPSE;
        Collapse();
        m_dwOptions = dwOptions;
    }
    // 18.
    m_bSuppress = true;
    if (m_nInitialFilterIndex >= 0 && m_nInitialFilterIndex < m_wndFilter.GetCount() &&
        m_nInitialFilterIndex != m_wndFilter.GetCurSel())
    {
        // SetCurSel sends no notification, so the change is applied by a direct call. Commands
        // that were posted to the dialog meanwhile are then removed, so they do not act once it is
        // open.
        m_wndFilter.SetCurSel(m_nInitialFilterIndex);
        FilterChanged();
        MSG msg;
        while (::PeekMessageA(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        {}
    }
    // 19.
    EnableChild(IDC_EXT_SHELL_FILE_FORWARD, false);
    // There is no earlier or later folder yet and no deletion is offered; the handlers enable
    // these buttons when the history or the selection calls for it.
    EnableChild(IDC_EXT_SHELL_FILE_BACK, false);
    EnableChild(IDC_EXT_SHELL_FILE_DELETE, false);
    if (!m_bAllowCreateFolder)
        EnableChild(IDC_EXT_SHELL_FILE_NEW_FOLDER, false);
    // 20.
    if (!m_strInitialFileName.IsEmpty())
    {
        // Events are suppressed here, so setting the text does not start a parse. It is parsed by
        // the explicit call, which decides the first state of OK and selects the matching row.
        m_wndFileName.SetWindowText(m_strInitialFileName);
        EnableControl(m_wndOk, ParseFileNameBox(true));
    }
    else if ((m_dwOptions & __FDO_FILE_MUST_EXIST) != 0 || bSave)
        EnableControl(m_wndOk, false);
    // 21.
    if (m_wndList.GetFocusedItem() < 0)
    {
        // The list needs a focused row for the keyboard. A selected row is taken first, else row 0
        // is focused and selected. As events are suppressed the name box stays as it is; OnOK
        // picks up such a row when the box is empty.
        std::vector<int> rows;
        m_wndList.GetSelectedItems(rows);
        if (!rows.empty())
            m_wndList.SetItemState(rows.front(), LVIS_FOCUSED, LVIS_FOCUSED);
        else if (m_wndList.GetItemCount() > 0)
            m_wndList.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    }
    // 22.
    m_bSuppress = false;
    if (m_bUseInitialPosition)
        SetWindowPos(nullptr, m_ptInitialPosition.x, m_ptInitialPosition.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // 23.
    if (m_bAutoComplete && m_wndFileName.GetSafeHwnd() != nullptr)
        ApplyAutoComplete();
    return TRUE;
}

void CExtShellDialogFile::LoadButtonImages()
{
    for (CExtIconButton* pButton : {&m_wndBack, &m_wndForward, &m_wndUp, &m_wndDelete, &m_wndNewFolder, &m_wndRefresh,
                                    &m_wndViewMenu, &m_wndCollapse, &m_wndExpand})
    {
        if (pButton->GetSafeHwnd() == nullptr)
            continue;
        CExtCmdIcon& icon = pButton->GetButtonIcon();
        // An icon the button already has is kept, so images given before the dialog opened, or
        // loaded in an earlier run, are not replaced.
        if (icon.IsEmpty())
        {
            CExtBitmap bmp;
            // The id of the control is also the id of its bitmap resource, so a new button here
            // needs a bitmap of the same number. Without one it simply stays without an icon.
            if (bmp.LoadBitmapResource(MAKEINTRESOURCE(pButton->GetDlgCtrlID())))
            {
                // The copies are made before the alpha is lowered, so that the normal and the
                // disabled image both start from the full bitmap and the second state keeps it
                // unchanged.
                CExtBitmap bmpNormal(bmp), bmpDisabled(bmp);
                bmpNormal.AdjustAlpha(-0.35);
                bmpDisabled.AdjustAlpha(-0.75);
                icon.m_bmpNormal = bmpNormal;
                icon.m_bmpDisabled = bmpDisabled;
                icon.m_bmpState2 = bmp;
                icon.m_bmpState3 = bmpNormal;
                icon.m_dwFlags |=
                    CExtCmdIcon::ICON_OWN_DISABLED | CExtCmdIcon::ICON_OWN_STATE2 | CExtCmdIcon::ICON_OWN_STATE3;
            }
        }
        // The window text of the button, set in the template, serves as its tooltip.
        pButton->SetTooltipText(FileDlgText(*pButton));
    }
}

void CExtShellDialogFile::ChooseStartFolder(const CString& strInitialPath, CExtPIDL& pidlLocal)
{
    ShellStartFolderRequest request;
    // Section, key and profile are the same ones SaveOnClose writes to, so the folder remembered
    // there is looked for under the same name.
    GetRegistryLocation(request.strSection, request.strKey, request.strProfile);
    request.bRememberFolder = (m_dwOptions & __FDO_REMEMBER_FOLDER) != 0;
    request.bStartInCurrentDirectory = (m_dwOptions & __FDO_START_IN_CURRENT_DIR) != 0;
    request.strInitialPath = strInitialPath;
    request.hWndOwner = m_hWnd;
    ChooseShellStartFolder(m_wndTree, request, pidlLocal);
    // f.
    const CExtPIDL pidl = TreeFocusedFolder();
    // The start folder is chosen in the tree, and the list is then put on whatever folder the tree
    // ended at. This keeps the two equal even when the folder asked for could not be reached.
    if (pidl.GetPtr() != nullptr)
        m_wndList.FocusPIDL(pidl.GetPtr());
}

void CExtShellDialogFile::ApplyAutoComplete()
{
    typedef HRESULT(WINAPI * PFN_SHAUTOCOMPLETE)(HWND, DWORD);
    // GetModuleHandle finds the library only when it is loaded already. Without it, or without the
    // function, the box just works without completion.
    HMODULE hModule = ::GetModuleHandleA("shlwapi.dll");
    if (hModule == nullptr)
        return;
    auto pfn = reinterpret_cast<PFN_SHAUTOCOMPLETE>(::GetProcAddress(hModule, "SHAutoComplete"));
    if (pfn != nullptr)
        pfn(m_wndFileName.GetSafeHwnd(), m_dwAutoCompleteFlags);
}

void CExtShellDialogFile::SetupAnchors()
{
    // This runs again after a collapse or an expand, when the controls stand in new places. Old
    // anchors would put them back to positions measured before.
    m_arrAnchors.clear();
    for (UINT nId : {IDC_EXT_SHELL_FILE_BACK, IDC_EXT_SHELL_FILE_FORWARD, IDC_EXT_SHELL_FILE_LOOK_IN_LABEL})
        AnchorControlById(nId, 0, 0, -1, -1);
    AnchorControlById(IDC_EXT_SHELL_FILE_LOOK_IN_COMBO, 0, 0, 100, 0);
    for (UINT nId : {IDC_EXT_SHELL_FILE_UP, IDC_EXT_SHELL_FILE_DELETE, IDC_EXT_SHELL_FILE_NEW_FOLDER,
                     IDC_EXT_SHELL_FILE_REFRESH, IDC_EXT_SHELL_FILE_VIEW_MENU})
        AnchorControlById(nId, 100, 0, -1, -1);
    // With a splitter the tree and the list are its children and follow its columns. Just the
    // splitter is tied to the dialog then.
    if (m_wndSplitter.GetSafeHwnd() != nullptr)
        AnchorByHwnd(m_wndSplitter.GetSafeHwnd(), 0, 0, 100, 100);
    else
    {
        AnchorControlById(IDC_EXT_SHELL_FILE_TREE, 0, 0, 0, 100);
        AnchorControlById(IDC_EXT_SHELL_FILE_LIST, 0, 0, 100, 100);
    }
    for (UINT nId : {IDC_EXT_SHELL_FILE_COLLAPSE, IDC_EXT_SHELL_FILE_EXPAND, IDC_EXT_SHELL_FILE_NAME_LABEL,
                     IDC_EXT_SHELL_FILE_FILTER_LABEL})
        AnchorControlById(nId, 0, 100, -1, -1);
    AnchorControlById(IDC_EXT_SHELL_FILE_NAME_EDIT, 0, 100, 100, 100);
    AnchorControlById(IDC_EXT_SHELL_FILE_FILTER_COMBO, 0, 100, 100, 100);
    AnchorControlById(IDOK, 100, 100, -1, -1);
    AnchorControlById(IDCANCEL, 100, 100, -1, -1);
}

// ---- small helpers ---------------------------------------------------------------------------------------------

void CExtShellDialogFile::EnableChild(UINT nId, bool bEnable)
{
    if (CWnd* pWnd = GetDlgItem(static_cast<int>(nId)))
        EnableControl(*pWnd, bEnable);
}

void CExtShellDialogFile::EnableControl(CWnd& wnd, bool bEnable)
{
    const HWND hWnd = wnd.GetSafeHwnd();
    if (hWnd == nullptr)
        return;
    // Disabling the window that has the focus would leave the keyboard without a target, so the
    // focus moves on before EnableWindow is called. This also covers a focused child of the
    // control.
    if (!bEnable)
    {
        const HWND hFocus = ::GetFocus();
        if (hFocus != nullptr && (hFocus == hWnd || ::IsChild(hWnd, hFocus)))
        {
            // The name box is the first choice, but not when it is hidden, disabled or the very
            // control being disabled; then the list gets the focus.
            CWnd& wndTarget = m_wndFileName.GetSafeHwnd() != nullptr && m_wndFileName.IsWindowVisible() &&
                                      m_wndFileName.IsWindowEnabled() && &wnd != &m_wndFileName
                                  ? static_cast<CWnd&>(m_wndFileName)
                                  : static_cast<CWnd&>(m_wndList);
            if (wndTarget.GetSafeHwnd() != nullptr)
                GotoDlgCtrl(&wndTarget);
        }
    }
    wnd.EnableWindow(bEnable ? TRUE : FALSE);
}

void CExtShellDialogFile::FocusNameBox()
{
    // Does nothing for a hidden or disabled box, so callers need not know whether the dialog shows
    // one.
    if (m_wndFileName.GetSafeHwnd() == nullptr || !m_wndFileName.IsWindowVisible() || !m_wndFileName.IsWindowEnabled())
        return;
    if (::GetFocus() != m_wndFileName.GetSafeHwnd())
        GotoDlgCtrl(&m_wndFileName);
    // The whole text is selected, so the next key replaces it.
    m_wndFileName.SetSel(0, -1);
}

CExtPIDL CExtShellDialogFile::TreeFocusedFolder()
{
    // Returns a copy that stays valid when the tree changes afterwards. A null pointer inside it
    // means that no folder is focused, and callers test for that.
    CExtShellItemData* pData = m_wndTree.GetItemData(m_wndTree.GetFocusedItem());
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return CExtPIDL();
    return CExtPIDL(pData->m_pidl);
}

CString CExtShellDialogFile::ListFolderPath() const
{
    // Empty both when the list has no folder and when its folder has no path, such as My Computer.
    // Callers take an empty result to mean that relative names have no folder to start from.
    return m_wndList.GetCurrentFolder().GetPtr() != nullptr ? m_wndList.GetCurrentFolder().GetPath() : CString();
}

void CExtShellDialogFile::DelayTreeFocus(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr || m_wndTree.GetSafeHwnd() == nullptr)
        return;
    // The latest request wins: one for the folder the tree shows drops a
    // request of an earlier step still waiting there.
    const CExtPIDL pidlFocused = TreeFocusedFolder();
    if (pidlFocused.GetPtr() != nullptr && pidlFocused.IsEqual(pidl))
    {
        m_wndTree.CancelDelayFocusPIDL();
        return;
    }
    m_wndTree.DelayFocusPIDL(pidl);
}

// The list and the combo drop a request for what they show themselves (and
// one still waiting with it).
void CExtShellDialogFile::DelayListFocus(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return;
    m_wndList.DelayFocusPIDL(pidl);
}

void CExtShellDialogFile::DelayComboSelect(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr || m_wndLocation.GetSafeHwnd() == nullptr)
        return;
    m_wndLocation.DelaySelectPIDL(pidl);
}

void CExtShellDialogFile::FocusFirstListItem()
{
    // Gives row 0 the focus without selecting it, so the name box does not change. It acts only
    // when the list has the keyboard and no row is focused, as after a refill.
    if (m_wndList.GetFocusedItem() < 0 && ::GetFocus() == m_wndList.GetSafeHwnd() && m_wndList.GetItemCount() > 0)
        m_wndList.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CExtShellDialogFile::EnableOkByParse(bool bSelectInList)
{
    // Enables OK from the text in the box. In a save mode a name "a.txt" typed at My Computer is
    // parsed in full, because bHasPath is false; it gets a refusal and no result, and the refusal
    // keeps OK enabled so that the click can explain it.
    const bool bOpen = m_nDialogMode == __DM_OPEN || m_nDialogMode == __DM_OPEN_MULTIPLE;
    const CExtPIDL pidl = TreeFocusedFolder();
    const bool bHasPath = pidl.GetPtr() != nullptr && !pidl.GetPath().IsEmpty();
    // Where no folder of files is shown every name is examined, so that a
    // name that needs one is told.
    const bool bParseForOk = m_bParseForOk;
    m_bParseForOk = bParseForOk || !bHasPath;
    const bool bParsed = ParseFileNameBox(bSelectInList);
    // Set back to the earlier value and not to false, since the flag belongs to a caller that may
    // have set it.
    m_bParseForOk = bParseForOk;
    // A refusal the user is to be told of keeps OK enabled, in a view with
    // no folder of files too: its click, or Enter, brings the message.
    EnableControl(m_wndOk, ((bHasPath || bOpen) && bParsed) || HasRefusalToTell());
}

// ---- keeping tree, list and combo on one folder -----------------------------------------------------------------

LRESULT CExtShellDialogFile::OnListLocationChanged(WPARAM wParam, LPARAM)
{
    // Such messages carry their sender, so one from another shell list changes nothing here.
    if (reinterpret_cast<CWnd*>(wParam) != static_cast<CWnd*>(&m_wndList) || m_bSuppress)
        return 0;
    // A change made while another view leads is its echo and is left alone. A delayed request is
    // carried out after these flags are cleared; its message does pass, enters the history, and
    // its request back finds the tree there already.
    if (m_bTreeSync || m_bComboSync || m_bHistoryNavigation)
        return 0;
    HandleListLocationChanged();
    return 0;
}

void CExtShellDialogFile::HandleListLocationChanged()
{
    // While this flag is set the handlers of tree and combo ignore the changes caused from here.
    m_bListSync = true;
    EnableChild(IDC_EXT_SHELL_FILE_DELETE, false);
    const CExtPIDL pidlFolder(m_wndList.GetCurrentFolder());
    DelayTreeFocus(pidlFolder.GetPtr());
    DelayComboSelect(pidlFolder.GetPtr());
    // A refill of the folder shown (a filter change, Refresh) is no new
    // folder: the typed name stays.
    bool bNewFolder = true;
    if (pidlFolder.GetPtr() != nullptr)
    {
        // Going to a new folder after Back cuts the entries ahead. With A, B, C and the index at
        // 1, a move to D removes C and appends D, leaving A, B, D and the index at 2.
        if (m_nHistoryIndex + 1 < m_arrHistory.GetSize())
            m_arrHistory.RemoveAt(m_nHistoryIndex + 1, m_arrHistory.GetSize() - m_nHistoryIndex - 1);
        const INT_PTR nSize = m_arrHistory.GetSize();
        // After the cut the last entry is the folder the history stands at, so comparing with it
        // tells a refill from a move.
        bNewFolder = nSize == 0 || !m_arrHistory.GetAt(nSize - 1)->IsEqual(pidlFolder.GetPtr());
        if (bNewFolder)
        {
            m_arrHistory.InsertAt(-1, pidlFolder.GetPtr());
            ++m_nHistoryIndex;
        }
        EnableChild(IDC_EXT_SHELL_FILE_BACK, m_nHistoryIndex > 0);
        // The empty item list is the desktop, the top of the tree, which has no level above it.
        EnableChild(IDC_EXT_SHELL_FILE_UP, !pidlFolder.IsEmpty());
    }
    if (bNewFolder)
        m_arrChosenItems.RemoveAll();
    // A box that still holds the name the dialog was opened with keeps it, so a suggested name
    // survives a move to another folder.
    if (bNewFolder && FileDlgText(m_wndFileName).CompareNoCase(m_strInitialFileName) != 0)
    {
        // Clearing the box would start a parse through its change notification. The flag is set
        // back to its earlier value, because this can run while events are already suppressed.
        const bool bSuppress = m_bSuppress;
        m_bSuppress = true;
        m_wndFileName.SetWindowText("");
        m_bSuppress = bSuppress;
        // OK follows the box: a name typed in the folder left is no name
        // here.
        EnableControl(m_wndOk, false);
    }
    const CString strPath = ListFolderPath();
    if ((m_dwOptions & __FDO_CHANGE_CURRENT_DIR) != 0 && !strPath.IsEmpty())
        ::SetCurrentDirectoryA(strPath);
    if ((m_dwOptions & __FDO_FILE_MUST_EXIST) != 0)
        EnableControl(m_wndOk, false);
    m_bListSync = false;
}

LRESULT CExtShellDialogFile::OnComboLocationChanged(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<CWnd*>(wParam) != static_cast<CWnd*>(&m_wndLocation) || m_bSuppress)
        return 0;
    if (m_bTreeSync || m_bListSync || m_bHistoryNavigation)
        return 0;
    m_bComboSync = true;
    const CExtPIDL pidl(m_wndLocation.GetLocation());
    // The location combo leads here, so tree and list get requests while the combo itself gets
    // none.
    DelayTreeFocus(pidl.GetPtr());
    DelayListFocus(pidl.GetPtr());
    FocusFirstListItem();
    m_bComboSync = false;
    return 0;
}

LRESULT CExtShellDialogFile::OnTreeItemDelayedFocus(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<CExtTreeCtrl*>(wParam) != static_cast<CExtTreeCtrl*>(&m_wndTree) || m_bSuppress)
        return 0;
    if ((lParam & 1) != 0 && (lParam & 2) == 0)
        return 0;
    // The tree follows one of the other views in these cases, and answering would send the same
    // folder round again.
    if (m_bListSync || m_bComboSync || m_bHistoryNavigation)
        return 0;
    const CExtPIDL pidl = TreeFocusedFolder();
    if (pidl.GetPtr() == nullptr)
        return 0;
    m_bTreeSync = true;
    const CString strPath = pidl.GetPath();
    // A place without a path cannot take a file, so saving is switched off there.
    if ((m_nDialogMode == __DM_SAVE || m_nDialogMode == __DM_SAVE_AS) && strPath.IsEmpty())
        EnableControl(m_wndOk, false);
    DelayListFocus(pidl.GetPtr());
    DelayComboSelect(pidl.GetPtr());
    FocusFirstListItem();
    if ((m_dwOptions & __FDO_CHANGE_CURRENT_DIR) != 0 && !strPath.IsEmpty())
        ::SetCurrentDirectoryA(strPath);
    m_bTreeSync = false;
    return 0;
}

LRESULT CExtShellDialogFile::OnShellItemExecute(WPARAM, LPARAM lParam)
{
    auto* pData = reinterpret_cast<ShellItemExecuteData*>(lParam);
    if (pData == nullptr || pData->m_hWndSender != m_wndList.GetSafeHwnd() || pData->m_nItem < 0 ||
        pData->m_nItem >= m_wndList.GetItemCount())
        return 0;
    CExtShellItemData* pRecord = m_wndList.GetItemRecord(static_cast<int>(pData->m_nItem));
    // A folder or a special row is returned without the handled flag, so the list goes on and
    // opens it by itself.
    if (pRecord == nullptr || pRecord->m_dwEntryKind != 0 ||
        (pRecord->m_pidl.GetAttributesOf(SFGAO_FOLDER) & SFGAO_FOLDER) != 0)
        return 0;
    // Tells the sender that the file has been dealt with: the dialog takes it as the answer.
    pData->m_nFlags |= ShellItemExecuteData::__FLAG_HANDLED;
    // The order matters. The waiting selection goes into the box first, then the row is filled in,
    // and only then OK reads the box; otherwise OK would work on the name that stood there before
    // the double click.
    ApplyPendingSelection();
    FillNameBoxFromSelection();
    SendMessage(WM_COMMAND, IDOK);
    return 0;
}

// ---- history and buttons ----------------------------------------------------------------------------------------

void CExtShellDialogFile::GoBack()
{
    // Needs an entry before the index. When there is none the button was enabled too long, and it
    // is disabled instead of moving.
    if (m_arrHistory.GetSize() < 2 || m_nHistoryIndex <= 0)
    {
        EnableChild(IDC_EXT_SHELL_FILE_BACK, false);
        return;
    }
    if (m_nHistoryIndex > m_arrHistory.GetSize())
        m_nHistoryIndex = static_cast<int>(m_arrHistory.GetSize());
    EnableChild(IDC_EXT_SHELL_FILE_FORWARD, true);
    // With A, B, C and the index at 2 this takes B and leaves the index at 1. C stays in the
    // history, so Forward can reach it.
    const CExtPIDL pidl(m_arrHistory.GetPidlAt(m_nHistoryIndex - 1));
    --m_nHistoryIndex;
    if (m_nHistoryIndex == 0)
        EnableChild(IDC_EXT_SHELL_FILE_BACK, false);
    // The three views are moved by direct calls and not by delayed ones, because the flag holds
    // just for this stretch. It keeps their messages from adding the folder to the history again,
    // which would cut the entries ahead.
    m_bHistoryNavigation = true;
    m_wndTree.FocusPIDL(pidl.GetPtr());
    m_wndList.FocusPIDL(pidl.GetPtr());
    m_wndLocation.SetLocation(pidl.GetPtr());
    m_bHistoryNavigation = false;
    EnableChild(IDC_EXT_SHELL_FILE_UP, !m_wndList.GetCurrentFolder().IsEmpty());
}

void CExtShellDialogFile::GoForward()
{
    // The counterpart of GoBack: an entry has to exist after the index, else the button is
    // disabled.
    if (m_arrHistory.GetSize() == 0 || m_nHistoryIndex + 1 >= m_arrHistory.GetSize())
    {
        EnableChild(IDC_EXT_SHELL_FILE_FORWARD, false);
        return;
    }
    EnableChild(IDC_EXT_SHELL_FILE_BACK, true);
    const CExtPIDL pidl(m_arrHistory.GetPidlAt(m_nHistoryIndex + 1));
    ++m_nHistoryIndex;
    if (m_nHistoryIndex + 1 >= m_arrHistory.GetSize())
        EnableChild(IDC_EXT_SHELL_FILE_FORWARD, false);
    // As in GoBack, the moves are direct so that they fall within the flag and leave the history
    // as it is.
    m_bHistoryNavigation = true;
    m_wndTree.FocusPIDL(pidl.GetPtr());
    m_wndList.FocusPIDL(pidl.GetPtr());
    m_wndLocation.SetLocation(pidl.GetPtr());
    m_bHistoryNavigation = false;
    EnableChild(IDC_EXT_SHELL_FILE_UP, !m_wndList.GetCurrentFolder().IsEmpty());
}

void CExtShellDialogFile::OnUpOneLevel()
{
    const HTREEITEM hFocused = m_wndTree.GetFocusedItem();
    if (hFocused == nullptr || hFocused == TVI_ROOT)
        return;
    const HTREEITEM hParent = m_wndTree.GetParentItem(hFocused);
    // An item at the top level has no parent item; the data of the root is taken for it. The
    // parent comes from the tree and not from the path, so this works above drives too.
    CExtShellItemData* pData = m_wndTree.GetItemData(hParent != nullptr ? hParent : TVI_ROOT);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return;
    // A copy is taken because the requests below may change the tree that owns the data.
    const CExtPIDL pidl(pData->m_pidl);
    DelayTreeFocus(pidl.GetPtr());
    DelayListFocus(pidl.GetPtr());
    DelayComboSelect(pidl.GetPtr());
}

void CExtShellDialogFile::OnDelete()
{
    // The list handles the Delete key itself, so the button shares its rules and questions. The
    // message is posted so that the button finishes its click first.
    m_wndList.PostMessage(WM_KEYDOWN, VK_DELETE, 0);
}

void CExtShellDialogFile::OnCreateNewFolder()
{
    CExtShellDialogCreateFolder dlg(this);
    // The folder is made while the dialog shows, so that a name the system
    // refuses (one another item has) is told there and another one typed.
    HTREEITEM hNew = nullptr;
    dlg.m_fnMakeFolder = [this, &hNew](const CString& strName) {
        const HTREEITEM hFocused = m_wndTree.GetFocusedItem();
        const CExtPIDL pidlFolder = TreeFocusedFolder();
        const CString strFolder = pidlFolder.GetPtr() != nullptr ? pidlFolder.GetPath() : CString();
        CString strMessage;
        // A new folder needs a parent with a path. Without one the refusal names the place shown,
        // as far as there is one.
        if (hFocused == nullptr || strFolder.IsEmpty())
        {
            strMessage = ShellFormatText(
                IDS_EXT_SHELL_NO_FOLDER_SHOWN, static_cast<LPCTSTR>(strName),
                static_cast<LPCTSTR>(pidlFolder.GetPtr() != nullptr ? pidlFolder.GetDisplayName() : CString()));
            return strMessage;
        }
        // A name already used is refused before the tree is asked, so that the creation does not
        // touch the existing item.
        strMessage = ShellNameTakenRefusal(strFolder, strName);
        if (!strMessage.IsEmpty())
            return strMessage;
        m_wndTree.ExpandItemNotify(hFocused, TVE_EXPAND);
        ::SetLastError(ERROR_SUCCESS);
        hNew = m_wndTree.CreateNewFolder(strName, hFocused);
        // Read directly after the creation, since later calls may change the last error. It was
        // cleared before, so ERROR_SUCCESS here means that no reason was given.
        const DWORD dwError = ::GetLastError();
        CString strPath = strFolder;
        // A drive root such as "C:\" already ends in a separator and gets no second one.
        if (strPath.Right(1) != "\\")
            strPath += '\\';
        strPath += strName;
        // (Made, though the tree does not show it, is made.)
        const DWORD dwAttributes = ::GetFileAttributesA(strPath);
        // It is a failure only when the tree returned no item and no directory of that name is on
        // the disk either. Without an error code ERROR_CANNOT_MAKE stands in for the reason.
        if (hNew == nullptr &&
            (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0))
            strMessage =
                ShellCreateFolderFailureMessage(strPath, dwError != ERROR_SUCCESS ? dwError : ERROR_CANNOT_MAKE);
        return strMessage;
    };
    // The item may have left the tree before the dialog closed, so the handle is checked again
    // before it gets the focus.
    if (dlg.DoModal() == IDOK && hNew != nullptr && m_wndTree.IsValidItem(hNew))
        m_wndTree.SetFocusedItem(hNew, true, true);
}

void CExtShellDialogFile::OnRefresh()
{
    m_wndTree.RefreshExpanded();
    m_wndList.RefreshCurrentFolder();
    FocusFirstListItem();
    // Called directly because the folder itself has not changed. It finds the same folder at the
    // end of the history, so no entry is added and the typed name stays.
    HandleListLocationChanged();
}

void CExtShellDialogFile::OnViewCommand(UINT nId)
{
    // Indexed by the distance from the first view command, so the four ids must be consecutive and
    // in this order. The range in the message map keeps the index within 0 to 3.
    static const DWORD kViews[] = {LVS_SMALLICON, LVS_ICON, LVS_LIST, LVS_REPORT};
    const DWORD dwView = kViews[nId - ID_EXT_SHELL_FILE_VIEW_TILES];
    if ((m_wndList.GetStyle() & LVS_TYPEMASK) == dwView)
        return;
    m_wndList.ModifyStyle(LVS_TYPEMASK, dwView);
    m_wndList.Invalidate();
    m_wndList.UpdateWindow();
}

void CExtShellDialogFile::OnUpdateViewCommand(CCmdUI* pCmdUI)
{
    // Must list the views in the same order as OnViewCommand, or the mark would stand at another
    // view than the one chosen.
    static const DWORD kViews[] = {LVS_SMALLICON, LVS_ICON, LVS_LIST, LVS_REPORT};
    pCmdUI->Enable(TRUE);
    pCmdUI->SetRadio((m_wndList.GetStyle() & LVS_TYPEMASK) == kViews[pCmdUI->m_nID - ID_EXT_SHELL_FILE_VIEW_TILES]);
}

BOOL CExtShellDialogFile::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader != nullptr && pHeader->hwndFrom == m_wndList.GetSafeHwnd())
    {
        if (pHeader->code == LVN_ITEMCHANGED && !m_bSuppress)
        {
            auto* pNMLV = reinterpret_cast<NMLISTVIEW*>(lParam);
            // Exclusive-or leaves the bits that changed. A row that only gains the focus leaves
            // LVIS_SELECTED at 0 and is ignored.
            if ((pNMLV->uChanged & LVIF_STATE) != 0 && ((pNMLV->uOldState ^ pNMLV->uNewState) & LVIS_SELECTED) != 0)
            {
                std::vector<int> rows;
                m_wndList.GetSelectedItems(rows);
                // One selected row must not be protected; among several, one that can be deleted
                // is enough. Of three rows with two protected the button is enabled, with three it
                // is not.
                bool bEnable = m_bAllowDelete && !rows.empty();
                if (bEnable && rows.size() == 1)
                    bEnable = !m_wndList.HasProtectedItems(rows);
                else if (bEnable)
                    bEnable = m_wndList.CountProtectedItems(rows) < static_cast<int>(rows.size());
                EnableChild(IDC_EXT_SHELL_FILE_DELETE, bEnable);
                // The box and OK follow the selection before the next input
                // is read (a posted message comes before it): a click on OK
                // or Enter right after a click in the list takes what the
                // list shows. A change the parse or the fill made is theirs.
                if (!m_bParsing && !m_bFilling)
                {
                    // Noted now, because by the time the posted message arrives the focus may have
                    // moved on, for instance to OK.
                    if (::GetFocus() == m_wndList.GetSafeHwnd())
                        m_bSelectionFromList = true;
                    // One posted message covers a whole series of changes: selecting 100 rows
                    // sends many notifications but leaves a single update waiting. The flag is set
                    // only when the posting worked, so a failed one is tried again at the next
                    // change.
                    if (!m_bSelectionPending && PostMessage(g_nMsgSelectionChanged))
                        m_bSelectionPending = true;
                }
            }
        }
        else if (pHeader->code == NM_SETFOCUS && m_wndList.GetFocusedItem() < 0)
        {
            // The list gets the focus without a focused row, so arrow keys would have no start. A
            // selected row is used if there is one; otherwise row 0 is selected and its name put
            // in the box at once.
            std::vector<int> rows;
            m_wndList.GetSelectedItems(rows);
            if (!rows.empty())
                m_wndList.SetItemState(rows.front(), LVIS_FOCUSED, LVIS_FOCUSED);
            else if (m_wndList.GetItemCount() > 0)
            {
                m_wndList.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                FillNameBoxFromSelection();
            }
        }
    }
    return CExtNCW<CExtResizableDialog>::OnNotify(wParam, lParam, pResult);
}

// ---- the file-name box ------------------------------------------------------------------------------------------

void CExtShellDialogFile::ApplyFilterToList()
{
    // The null description makes the combo use its window text. The masks are only set here; the
    // list is filled with them when the start folder is opened.
    CStringList listMasks;
    if (m_wndFilter.GetFilterMasks(nullptr, listMasks) && !listMasks.IsEmpty())
        m_wndList.SetMasks(listMasks);
}

bool CExtShellDialogFile::ParseFileNameBox(bool bSelectInList)
{
    // 1.
    if (m_bParsing || m_bFilling)
        return false;
    // 2.
    bool r = true;
    // Parses the box into result paths. An existing file also adds its item to m_arrChosenItems,
    // while a new name adds just a path, so the count of items tells OnOK whether something would
    // be overwritten. Problems worth a message are kept in the refusal members.
    CString strText = FileDlgText(m_wndFileName);
    strText.TrimLeft(kFileDlgBlanks);
    {
        // A blank ending the text is part of the name (refused below), not
        // one after its closing quote.
        CString strTrimmed = strText;
        // "a.txt  " becomes "a.txt " and, in the modes for one name, is quoted and refused for its
        // ending further down. A text that ends in a quote before its blanks loses the blanks,
        // since they stand outside the name.
        strTrimmed.TrimRight(kFileDlgBlanks);
        if (strTrimmed.IsEmpty() || strTrimmed[strTrimmed.GetLength() - 1] == '"' ||
            strText[strTrimmed.GetLength()] != ' ')
            strText = strTrimmed;
        else
            strText = strTrimmed + ' ';
    }
    // A refusal belongs to one parse. Left over from the text before, it would keep OK enabled and
    // show the wrong message.
    m_strMissingFolder.Empty();
    m_strMissingFile.Empty();
    m_strBadName.Empty();
    m_chBad = 0;
    m_nBadKind = __BAD_CHARACTER;
    m_nBadLength = 0;
    // The first refusal is kept, so the message names the leftmost name found wrong at that stage
    // and later ones do not replace it.
    auto refuseName = [this](const CString& strName, char chBad, int nKind) {
        if (!m_strBadName.IsEmpty())
            return;
        m_strBadName = strName;
        m_chBad = chBad;
        m_nBadKind = nKind;
    };
    // 3. No name gives no result (an earlier parse's paths go).
    if (strText.IsEmpty())
    {
        m_arrResultPaths.RemoveAll();
        m_arrChosenItems.RemoveAll();
        return false;
    }
    const bool bPathMustExist = (m_dwOptions & __FDO_PATH_MUST_EXIST) != 0;
    const bool bFileMustExist = (m_dwOptions & __FDO_FILE_MUST_EXIST) != 0;
    // Without an existence rule a name that is not blank is good enough while typing. OnOK sets
    // m_bParseForOk and so gets the full parse that produces the paths.
    if (!bPathMustExist && !bFileMustExist && !m_bParseForOk)
        return true;
    // 4. Outside open-several mode the text is one name; one pair of quotes
    // around it is no part of it, a quote inside it is.
    m_bParsing = true;
    if (m_nDialogMode != __DM_OPEN_MULTIPLE)
    {
        // The outer quotes of "my file.txt" are taken off and, since it holds a blank, put on
        // again below. This way the splitter takes the text as one name whether or not the user
        // quoted it. For a"b the quote left inside is refused.
        if (strText[0] == '"')
            strText.Delete(0);
        if (!strText.IsEmpty() && strText[strText.GetLength() - 1] == '"')
            strText.Delete(strText.GetLength() - 1);
        if (strText.Find('"') >= 0)
            refuseName(strText, '"', __BAD_CHARACTER);
        strText.Remove('"');
        if (strText.FindOneOf(" \t") >= 0)
            strText = "\"" + strText + "\"";
    }
    // 5.
    m_arrChosenItems.RemoveAll();
    // The map is keyed by the lower-case name and holds the typed spelling. It sorts by key, so
    // the second container remembers the order in which the names were typed.
    std::map<std::string, CString> mapNames;
    std::vector<std::string> orderNames;
    auto finish = [&](CString strName, bool bQuoted) {
        // A quoted name is taken as it is: a blank starting it is part of
        // it (a chosen row " lead.txt" is no "lead.txt"), one ending it too
        // (and refused). Blanks alone name nothing.
        CString strBare = strName;
        strBare.Trim(kFileDlgBlanks);
        if (strBare.IsEmpty())
            return;
        if (!bQuoted)
            strName.TrimLeft(kFileDlgBlanks);
        CString strLower = strName;
        strLower.MakeLower();
        const std::string key(strLower);
        // A name that repeats an earlier one apart from letter case is dropped, and the first
        // spelling stays.
        if (mapNames.emplace(key, strName).second)
            orderNames.push_back(key);
    };
    {
        // The names of open-several mode: a quote that starts inside a name
        // or ends a quoted one before its blank is part of that name, which
        // is refused.
        auto wordAround = [&strText](int i) {
            // Widens from the quote in both directions to the next blank, so the message shows the
            // whole word: for ab"c d and the quote at 2 it is ab"c.
            int nFirst = i, nLast = i;
            while (nFirst > 0 && strText[nFirst - 1] != ' ' && strText[nFirst - 1] != '\t')
                --nFirst;
            while (nLast + 1 < strText.GetLength() && strText[nLast + 1] != ' ' && strText[nLast + 1] != '\t')
                ++nLast;
            return strText.Mid(nFirst, nLast - nFirst + 1);
        };
        CString strName;
        bool bQuoted = false;
        for (int i = 0; i < strText.GetLength(); ++i)
        {
            const char ch = strText[i];
            if (!bQuoted && (ch == ' ' || ch == '\t'))
            {
                finish(strName, false);
                strName.Empty();
            }
            else if (ch == '"')
            {
                if (bQuoted)
                {
                    // A closing quote may be followed by a blank, another quote or the end.
                    // "a.txt"x is refused, while "a.txt""b.txt" gives two names.
                    const char chNext = i + 1 < strText.GetLength() ? strText[i + 1] : ' ';
                    if (chNext != ' ' && chNext != '\t' && chNext != '"')
                        refuseName(wordAround(i), '"', __BAD_CHARACTER);
                    finish(strName, true);
                    strName.Empty();
                }
                else if (!strName.IsEmpty())
                    refuseName(wordAround(i), '"', __BAD_CHARACTER);
                bQuoted = !bQuoted;
            }
            else
                strName += ch;
        }
        // The last name has no blank after it and is finished here. An opening quote without a
        // partner takes the rest of the text as one name.
        finish(strName, bQuoted);
    }
    // Quotes and blanks alone name nothing.
    if (orderNames.empty())
        r = false;
    m_arrResultPaths.RemoveAll();
    // 6. A selected row named exactly as a name takes it before one that
    // differs by case only (both can be in a case-sensitive folder).
    std::vector<int> rows;
    m_wndList.GetSelectedItems(rows, false);
    std::vector<bool> taken(rows.size(), false);
    std::map<std::string, int> rowOfName;
    // Pass 0 accepts the exact spelling and pass 1 any letter case. With the rows "A.txt" and
    // "a.txt" selected and "a.txt" typed, pass 0 leaves the first row and takes the second.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (size_t k = 0; k < rows.size(); ++k)
        {
            if (taken[k] || !FileDlgIsPlainFile(m_wndList.GetItemRecord(rows[k])))
                continue;
            const CString strRowName = m_wndList.GetItemText(rows[k], 0);
            CString strLower = strRowName;
            strLower.MakeLower();
            auto it = mapNames.find(std::string(strLower));
            if (it == mapNames.end() || (nPass == 0 && it->second != strRowName))
                continue;
            taken[k] = true;
            rowOfName[it->first] = rows[k];
            // Removing the name keeps a second row from claiming it, and leaves in the map just
            // the names that still have to be looked for below.
            mapNames.erase(it);
        }
    // Rows that no name stands for lose their selection. m_bParsing is set, so these changes do
    // not come back as a new choice of the user.
    if (bSelectInList)
        for (size_t k = 0; k < rows.size(); ++k)
            if (!taken[k])
                m_wndList.SetItemState(rows[k], 0, LVIS_SELECTED);
    // The rows taken give their paths in the order of the names.
    for (const std::string& key : orderNames)
    {
        auto it = rowOfName.find(key);
        if (it == rowOfName.end())
            continue;
        CExtShellItemData* pData = m_wndList.GetItemRecord(it->second);
        m_arrChosenItems.InsertAt(-1, pData->m_pidl.GetPtr());
        m_arrResultPaths.Add(pData->m_pidl.GetPath());
    }
    // 7.
    const CString strFolderBase = ListFolderPath();
    CStringList listMasks;
    m_wndFilter.GetFilterMasks(nullptr, listMasks);
    for (const std::string& key : orderNames)
    {
        // A name missing from the map was taken by a selected row and has its path already.
        auto it = mapNames.find(key);
        if (it == mapNames.end())
            continue;
        const CString strName = it->second;
        // A name holding a wildcard is a pattern, never a result.
        if (FileDlgHasWildcard(strName))
        {
            // A pattern makes the answer false without recording a refusal, so there is nothing to
            // tell about it; OnOK has applied a typed pattern to the list before it parses.
            r = false;
            continue;
        }
        // A name no file name can be is refused, never changed.
        bool bAtEnd = false;
        if (const char chBad = ShellNameBadCharacter(strName, bAtEnd))
        {
            // bAtEnd separates a character that is wrong only as the last one, such as a dot or a
            // blank, from one that is wrong anywhere, so the message can say which it is.
            refuseName(strName, chBad, bAtEnd ? __BAD_ENDING : __BAD_CHARACTER);
            r = false;
            continue;
        }
        // A device's name ("con.txt", "sub\\nul") opens the device, no file.
        if (ShellNameNamesDevice(strName))
        {
            refuseName(strName, 0, __BAD_DEVICE);
            r = false;
            continue;
        }
        // A drive that does not exist ("Q:x.txt", "Q:") is told as the
        // folder the path would be in.
        if (!FileDlgDriveExists(strName))
        {
            if (m_strMissingFolder.IsEmpty())
                m_strMissingFolder = strName.Left(2) + "\\";
            r = false;
            continue;
        }
        // A view with no folder of files (My Computer) gives a name none:
        // only a full path names a file there (the current directory is no
        // folder the user was shown).
        if (strFolderBase.IsEmpty() && !FileDlgIsFullPath(strName))
        {
            refuseName(strName, 0, __BAD_NO_FOLDER);
            r = false;
            continue;
        }
        // A text ending in a separator names a folder (one that opens never
        // comes here): it is never a file name.
        if (FileDlgIsSeparator(strName[strName.GetLength() - 1]))
        {
            if (m_strMissingFolder.IsEmpty())
            {
                // "sub\" in "C:\docs" is reported as "C:\docs\sub". Trimming "C:\" leaves "C:",
                // which would mean the current directory of the drive, so the separator is put
                // back; the same is done when nothing is left.
                CString strFolderTyped = strName, strFolderFull;
                strFolderTyped.TrimRight("\\/");
                if (strFolderTyped.IsEmpty() || (strFolderTyped.GetLength() == 2 && strFolderTyped[1] == ':'))
                    strFolderTyped += '\\';
                if (!FileDlgFullPathFrom(strFolderBase, strFolderTyped, strFolderFull))
                    strFolderFull = strFolderTyped;
                m_strMissingFolder = strFolderFull;
            }
            r = false;
            continue;
        }
        // a.
        const int i = FindListItemByName(m_wndList, strName, -1, true);
        if (i >= 0)
        {
            CExtShellItemData* pData = m_wndList.GetItemRecord(i);
            // A row that is no file gives no result, whether or not there is a reason to tell.
            if (!FileDlgIsPlainFile(pData))
            {
                // A folder among the names is told (OK opens a folder typed
                // alone before it parses).
                if (pData != nullptr && pData->m_dwEntryKind == 0 && pData->m_pidl.GetPtr() != nullptr &&
                    (pData->m_pidl.GetAttributesOf(SFGAO_FOLDER) & SFGAO_FOLDER) != 0)
                    refuseName(strName, 0, __BAD_FOLDER);
                r = false;
            }
            else
            {
                // The path comes from the row's own item, so a name typed in another letter case,
                // or without an extension the list hides, still gives the real file.
                m_arrChosenItems.InsertAt(-1, pData->m_pidl.GetPtr());
                m_arrResultPaths.Add(pData->m_pidl.GetPath());
                if (bSelectInList)
                    m_wndList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            }
            continue;
        }
        // b.
        CString strFolder, strFull;
        bool bFound = false;
        {
            // The disk is asked from the folder shown, with the current directory standing in when
            // that has no path; only a full path comes this far in such a view. strFolder is used
            // again below for a new file.
            FileDlgDirectoryGuard guard;
            strFolder = ListFolderPath();
            if (strFolder.IsEmpty())
                strFolder = guard.Saved();
            if (::SetCurrentDirectoryA(strFolder))
            {
                bFound = FileDlgFoundOnDisk(strName, strFull);
                // The name as typed is tried first and then with the extension of each mask:
                // "report" with "*.txt" is tried as "report.txt". The first file found ends the
                // search, so the order of the masks decides.
                for (POSITION pos = listMasks.GetHeadPosition(); !bFound && pos != nullptr;)
                {
                    CString strMask = listMasks.GetNext(pos);
                    strMask.Trim(" \r\n\t\"*?");
                    if (strMask.IsEmpty() || FileDlgHasWildcard(strMask))
                        continue;
                    // A mask such as "txt" has no dot of its own, and one is put between name and
                    // extension.
                    const CString strCandidate = strName + (strMask[0] == '.' ? "" : ".") + strMask;
                    bFound = FileDlgFoundOnDisk(strCandidate, strFull);
                }
            }
        }
        if (bFound)
        {
            // c.
            CExtPIDL pidl;
            pidl.SetFromPath(strFull, m_hWnd);
            // A file for which no item can be made still takes a place, so that the count of
            // existing files stays right.
            if (pidl.GetPtr() != nullptr)
                m_arrChosenItems.InsertAt(-1, pidl.GetPtr());
            else
                m_arrChosenItems.Add(nullptr);
            m_arrResultPaths.Add(strFull);
            continue;
        }
        // d.
        CString strExtension;
        if (!listMasks.IsEmpty())
        {
            // The first mask gives the extension for a new file: "*.txt" is cut to ".txt". "*.*"
            // leaves ".*", which is no extension and is emptied.
            strExtension = listMasks.GetHead();
            strExtension.TrimLeft(" \r\n\t\"*?");
            strExtension.TrimRight(" \r\n\t\"");
            if (strExtension == ".*")
                strExtension.Empty();
        }
        // The new path is the full, normalised path the name gives from
        // the folder shown.
        CString strNew;
        if (!FileDlgFullPathFrom(strFolder, strName, strNew))
        {
            // No full path could be formed. A name that starts at a root or a drive stands for
            // itself; another one is joined to the folder, with a separator added only where the
            // folder does not end in one.
            if (strName[0] == '\\' || strName[0] == '/' ||
                (strName.GetLength() >= 2 && ::IsCharAlphaA(strName[0]) && strName[1] == ':'))
                strNew = strName;
            else
            {
                strNew = strFolder;
                if (!strNew.IsEmpty() && strNew[strNew.GetLength() - 1] != '\\')
                    strNew += '\\';
                strNew += strName;
            }
        }
        // A folder the name gives ("..\\other") is no file: told (OK
        // opens a folder typed alone before it parses).
        if (FileDlgIsFolderPath(strNew))
        {
            refuseName(strName, 0, __BAD_FOLDER);
            r = false;
            continue;
        }
        // Under "file must exist" a name found nowhere is refused.
        if (bFileMustExist)
        {
            if (m_strMissingFile.IsEmpty())
                m_strMissingFile = strNew;
            r = false;
        }
        // The extension is added unless the name ends in it, in any letter case. "report" becomes
        // "report.txt", "a.TXT" stays, and "a.doc" becomes "a.doc.txt". The name must be longer
        // than the extension to count as having it.
        CString strLowerName = strName, strLowerExtension = strExtension;
        strLowerName.MakeLower();
        strLowerExtension.MakeLower();
        if (!strExtension.IsEmpty() && (strLowerName.GetLength() <= strLowerExtension.GetLength() ||
                                        strLowerName.Right(strLowerExtension.GetLength()) != strLowerExtension))
            strNew += strExtension;
        // A path longer than the platform opens (MAX_PATH with its
        // terminator) is refused, never cut.
        if (strNew.GetLength() >= MAX_PATH)
        {
            // The length is stored before the refusal, and only when none is recorded yet, because
            // refuseName keeps the first one and the length has to belong to it. With MAX_PATH at
            // 260 the longest path accepted has 259 characters.
            if (m_strBadName.IsEmpty())
                m_nBadLength = strNew.GetLength();
            refuseName(strName, 0, __BAD_TOO_LONG);
            r = false;
            continue;
        }
        // A part of a path has at most 255 characters: a longer one (the
        // extension added) is refused, though the path is short enough.
        if (const int nPart = ShellNameLongestPart(strNew); nPart > kShellMaxNamePart)
        {
            // As above, the length goes with the first refusal only, so that name and number in
            // the message match.
            if (m_strBadName.IsEmpty())
                m_nBadLength = nPart;
            refuseName(strName, 0, __BAD_PART_TOO_LONG);
            r = false;
            continue;
        }
        m_arrResultPaths.Add(strNew);
    }
    // 9. Without "path must exist" the answer stands ("file must exist" is
    // set, or OnOK parses).
    if (bPathMustExist && r)
    {
        // One path outside open-several mode, and the folder of each path
        // must exist.
        r = m_nDialogMode == __DM_OPEN_MULTIPLE ? m_arrResultPaths.GetSize() > 0 : m_arrResultPaths.GetSize() == 1;
        // Stops at the first path whose folder is missing, and that folder is the one told.
        for (INT_PTR i = 0; r && i < m_arrResultPaths.GetSize(); ++i)
            if (!FileDlgFolderOfPathExists(m_arrResultPaths[i], strFolderBase))
            {
                m_strMissingFolder = FileDlgFolderOfPath(m_arrResultPaths[i]);
                r = false;
            }
    }
    else if (bPathMustExist)
    {
        char szDrive[_MAX_DRIVE] = {}, szDir[_MAX_DIR] = {};
        _splitpath(strText, szDrive, szDir, nullptr, nullptr);
        CString strDir = CString(szDrive) + szDir;
        // Some name gave no result, yet a text without a folder part is let through: "*.txt" has
        // none, so the answer turns to true and in an open mode OK stays enabled to apply the
        // pattern. A recorded refusal still makes it false below.
        if (IsFolderOrWildcard(strText) || strDir.IsEmpty() || IsFolderOrWildcard(strDir))
            r = true;
        else
        {
            strDir.TrimRight("\\/");
            r = IsFolderOrWildcard(strDir + "\\*.*");
        }
    }
    // A refusal with a reason stands whatever the rules above say.
    if (HasRefusalToTell())
        r = false;
    // 10.
    m_bParsing = false;
    return r;
}

void CExtShellDialogFile::FillNameBoxFromSelection()
{
    if (m_bParsing || m_bFilling)
        return;
    m_bFilling = true;
    // The columns can be in another arrangement, so the name column is looked up by its id; column
    // 0 is used if it is not among them.
    int nNameColumn = 0;
    for (size_t i = 0; i < m_wndList.m_arrColumnIds.size(); ++i)
        if (m_wndList.m_arrColumnIds[i] == CExtShellListCtrl::__COLUMN_NAME)
        {
            nNameColumn = static_cast<int>(i);
            break;
        }
    std::vector<int> rows;
    m_wndList.GetSelectedItems(rows);
    // Counts folders too. A single file selected together with a folder is therefore quoted as
    // well, though the folder itself is left out of the text.
    const int n = static_cast<int>(rows.size());
    CString strNew;
    for (int k = 0; k < n; ++k)
    {
        CExtShellItemData* pData = m_wndList.GetItemRecord(rows[static_cast<size_t>(k)]);
        if (!FileDlgIsPlainFile(pData))
            continue;
        // The row's exact name: quoted when it holds a blank anywhere (one
        // starting or ending it too) or when several are chosen. No name
        // holds a quote.
        CString strText = m_wndList.GetItemText(rows[static_cast<size_t>(k)], nNameColumn);
        // One file "a.txt" is entered bare, "my file.txt" in quotes, and two files as "a.txt"
        // "b.txt" with a blank between, which is the form the parse splits again.
        if (n > 1 || strText.FindOneOf(" \t") >= 0)
        {
            strText = "\"" + strText + "\"";
            if (k < n - 1)
                strText += ' ';
        }
        strNew += strText;
    }
    const CString strBox = FileDlgText(m_wndFileName);
    if (strNew.CompareNoCase(strBox) != 0)
    {
        if (!strNew.IsEmpty())
        {
            // The box is overwritten only for a choice made in the list. Rows selected because
            // their name was typed must not change the text under the user's hands.
            if (m_bSelectionFromList || ::GetFocus() == m_wndList.GetSafeHwnd())
                m_wndFileName.SetWindowText(strNew);
        }
        else
        {
            // No file is selected, so the box is cleared, except when it still holds the name the
            // dialog was opened with.
            if (m_strInitialFileName.IsEmpty() || strBox.CompareNoCase(m_strInitialFileName) != 0)
                m_wndFileName.SetWindowText("");
            EnableControl(m_wndOk, false);
            m_arrChosenItems.RemoveAll();
        }
        // Drops the selection in the box and then scrolls to the caret, so that a long text does
        // not hide it.
        m_wndFileName.SetSel(-1, -1);
        m_wndFileName.SendMessage(EM_SCROLLCARET);
    }
    m_bFilling = false;
}

bool CExtShellDialogFile::NavigateToTypedFolder()
{
    const CString strText = FileDlgText(m_wndFileName);
    if (strText.IsEmpty())
        return false;
    // A row named as typed (any letter case); a row whose name only starts
    // with the text is none: "new" names new.txt through the filter's
    // extension, or a new file, never the folder "newer".
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = strText;
    const int nRow = m_wndList.FindItem(&find, -1);
    if (nRow >= 0)
    {
        // A row with this very name settles the question: when it is no folder the text is a file
        // name, and the path is not tried any more.
        CExtShellItemData* pData = m_wndList.GetItemRecord(nRow);
        if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr || !IsFileSystemFolder(pData->m_pidl))
            return false;
        DelayTreeFocus(pData->m_pidl.GetPtr());
        return true;
    }
    // A path is taken from the folder shown, not from the current directory
    // (a view with no folder of files takes only full paths).
    const CString strBase = ListFolderPath();
    CString strTrimmed = strText;
    strTrimmed.Trim(kFileDlgBlanks);
    if ((strBase.IsEmpty() && !FileDlgIsFullPath(strTrimmed)) || !FileDlgDriveExists(strTrimmed))
        return false;
    CString strFull;
    if (!FileDlgFullPathFrom(strBase, strText, strFull))
        return false;
    CExtPIDL pidl;
    // The path has to parse, give an item and be a file system folder. Only then does the tree
    // move; otherwise the text is left for the parse to judge.
    if (!PathParsesAsShellItem(strFull) || !pidl.SetFromPath(strFull, m_hWnd) || !IsFileSystemFolder(pidl))
        return false;
    DelayTreeFocus(pidl.GetPtr());
    return true;
}

// Sets the list's masks from a typed pattern and refills; false when the
// text holds no wildcard.
static bool FileDlgApplyTypedPattern(CExtShellListCtrl& list, CString strText)
{
    strText.Trim(kFileDlgBlanks);
    if (!FileDlgHasWildcard(strText))
        return false;
    CStringList listMasks;
    strText.Remove('"');
    CString strMask;
    // Runs one step past the end, where a made-up ";" finishes the last mask. "*.txt;*.log" gives
    // two masks, and separators in a row give no empty one.
    for (int i = 0; i <= strText.GetLength(); ++i)
    {
        const char ch = i < strText.GetLength() ? strText[i] : ';';
        if (ch != ' ' && ch != ';')
            strMask += ch;
        else if (!strMask.IsEmpty())
        {
            listMasks.AddTail(strMask);
            strMask.Empty();
        }
    }
    // Only the list gets the pattern. The filter box keeps its choice, and choosing a filter there
    // replaces the pattern.
    list.SetMasks(listMasks);
    list.RefreshCurrentFolder();
    return true;
}

bool CExtShellDialogFile::HandleEnterInNameBox()
{
    // Returns true when the text was an instruction and not a file name. Both the Enter key and
    // OnOK come here first, so typing and clicking behave alike. False leaves the box untouched
    // for the ordinary parse.
    CString t = FileDlgText(m_wndFileName);
    t.Trim(kFileDlgBlanks);
    // The pattern is read from the text with its quotes, which are removed where it is split; the
    // other tests use the bare text.
    CString strTyped = t;
    t.Trim("\"");
    bool bHandled = false;
    // A single dot is the folder shown: nothing moves and the box is just cleared.
    if (t == ".")
        bHandled = true;
    else if (t == "..")
    {
        const HTREEITEM hFocused = m_wndTree.GetFocusedItem();
        // At the top there is no parent. The text still counts as handled, since ".." can be no
        // file name.
        if (hFocused != nullptr)
            if (HTREEITEM hParent = m_wndTree.GetParentItem(hFocused))
                m_wndTree.SetFocusedItem(hParent, true, true);
        bHandled = true;
    }
    else if (t == "\\" || t == "/")
    {
        HTREEITEM hItem = m_wndTree.GetFocusedItem();
        // Climbs until an item has no parent, which is the top of the tree.
        while (hItem != nullptr && m_wndTree.GetParentItem(hItem) != nullptr)
            hItem = m_wndTree.GetParentItem(hItem);
        if (hItem != nullptr)
            m_wndTree.SetFocusedItem(hItem, true, true);
        bHandled = true;
    }
    else if (FileDlgApplyTypedPattern(m_wndList, strTyped))
    {
        // A pattern filters the list; the box keeps it (with the focus, as
        // after Enter, when OK was clicked).
        FocusNameBox();
        return true;
    }
    else
    {
        FileDlgDirectoryGuard guard;
        CString strBase = ListFolderPath();
        CString strLower = t;
        strLower.MakeLower();
        // A bare drive such as "c:" is accepted though it is no full path, also in a view without
        // a folder of files.
        const bool bDrive = strLower.GetLength() == 2 && strLower[1] == ':' && ::IsCharAlphaA(strLower[0]);
        // A view with no folder of files takes only full paths (and a
        // drive): a name from the current directory would open a folder
        // never shown.
        if ((strBase.IsEmpty() && !bDrive && !FileDlgIsFullPath(t)) || !FileDlgDriveExists(t))
            return false;
        if (strBase.IsEmpty())
            strBase = guard.Saved();
        // For a bare drive the directory is not changed: with the folder shown on the same drive,
        // "C:" would otherwise come out as that folder.
        if (!bDrive && !::SetCurrentDirectoryA(strBase))
            return false;
        CString strFull;
        if (!FileDlgFullPath(t, strFull))
            return false;
        // A path the tree cannot reach is no folder to open, so it goes on to the parse as a name.
        if (m_wndTree.FocusPath(strFull) == nullptr)
            return false;
        bHandled = true;
    }
    if (bHandled)
    {
        // A click on OK leaves the focus there: it goes to the box, as
        // after Enter, before OK is disabled.
        FocusNameBox();
        // Clearing the box starts a parse through its change notification, so OK is disabled after
        // it and not before.
        m_wndFileName.SetWindowText("");
        EnableControl(m_wndOk, false);
        m_arrChosenItems.RemoveAll();
    }
    return bHandled;
}

void CExtShellDialogFile::SettleTreeMoveBeforeInput(const MSG& msg)
{
    // Finishes a tree move that is still waiting before a key or a mouse press is handled, so the
    // input meets the folder the user sees. Without a waiting move, or with events suppressed,
    // nothing is done.
    const HWND hTree = m_wndTree.GetSafeHwnd();
    if (hTree == nullptr || msg.hwnd == nullptr || !m_wndTree.IsDelayedFocusPending() || m_bSuppress)
        return;
    bool bPress = false;
    switch (msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        bPress = true;
        break;
    // Mouse moves, timers, paints and the like do not hurry the move.
    default:
        return;
    }
    // The tree's own keys and presses move it on (or settle it themselves).
    if (msg.hwnd == hTree || ::IsChild(hTree, msg.hwnd) || (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)))
        return;
    if (m_bListSync || m_bComboSync || m_bHistoryNavigation || m_bTreeSync)
        return;
    const HWND hList = m_wndList.GetSafeHwnd();
    // Settling the move would refill the list under the press, which would then hit another row.
    // So the move is given up and the press takes the row on the screen.
    if (bPress && hList != nullptr && (msg.hwnd == hList || ::IsChild(hList, msg.hwnd)))
    {
        const CExtPIDL pidlList(m_wndList.GetCurrentFolder());
        if (pidlList.GetPtr() != nullptr)
        {
            // The move is replaced by one to the list's folder, which the
            // list already shows: the delayed focus that comes then changes
            // nothing.
            m_wndTree.CancelDelayFocusPIDL();
            m_wndTree.FocusPIDL(pidlList.GetPtr(), true, true, true, true);
            return;
        }
    }
    m_wndTree.SettleDelayedFocus();
    // The requests of list and Look in box that the settled focus posted
    // are applied now: posted, they would come after this input, and undo
    // a choice it makes (a key in the Look in box).
    const CExtPIDL pidl = TreeFocusedFolder();
    if (pidl.GetPtr() == nullptr)
        return;
    m_wndList.FocusPIDL(pidl.GetPtr());
    // The list already shows this folder, so the second call makes it drop the request still
    // waiting there.
    m_wndList.DelayFocusPIDL(pidl.GetPtr());
    if (m_wndLocation.GetSafeHwnd() != nullptr)
    {
        // With this flag the combo's message about its new location is ignored, as the tree is the
        // one leading. It goes back to its earlier value afterwards.
        const bool bTreeSync = m_bTreeSync;
        m_bTreeSync = true;
        m_wndLocation.SetLocation(pidl.GetPtr());
        m_bTreeSync = bTreeSync;
        m_wndLocation.DelaySelectPIDL(pidl.GetPtr());
    }
}

BOOL CExtShellDialogFile::PreTranslateMessage(MSG* pMsg)
{
    // Comes before the key is looked at, because settling may change the folder from which a typed
    // name is read.
    SettleTreeMoveBeforeInput(*pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_wndFileName.GetSafeHwnd() != nullptr &&
        ::GetFocus() == m_wndFileName.GetSafeHwnd())
    {
        if (HandleEnterInNameBox())
            return TRUE;
        // Enter typed before the typing pause ended finds OK as the text
        // makes it, not as the text before (disabled, Enter was lost).
        if (!m_bSuppress)
        {
            // A selection still waiting is entered first, so that the parse after it judges the
            // text that OK will read. The key then goes on to the base class and reaches the
            // default button.
            ApplyPendingSelection();
            EnableOkByParse(true);
        }
    }
    if (PreTranslateNameBoxKey(pMsg))
        return TRUE;
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

bool CExtShellDialogFile::PreTranslateNameBoxKey(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->hwnd == nullptr)
        return false;
    // The name box, and the label editors of a rename in the list or tree.
    HWND hEdit = nullptr;
    bool bNameBox = false;
    // The list and the tree are asked for their label editor, and the answer is null when none is
    // open. The test for a null window above keeps that from matching the message.
    if (pMsg->hwnd == m_wndFileName.GetSafeHwnd())
    {
        hEdit = pMsg->hwnd;
        bNameBox = true;
    }
    else if (m_wndList.GetSafeHwnd() != nullptr &&
             pMsg->hwnd == reinterpret_cast<HWND>(::SendMessageA(m_wndList.m_hWnd, LVM_GETEDITCONTROL, 0, 0)))
        hEdit = pMsg->hwnd;
    else if (m_wndTree.GetSafeHwnd() != nullptr &&
             pMsg->hwnd == reinterpret_cast<HWND>(::SendMessageA(m_wndTree.m_hWnd, TVM_GETEDITCONTROL, 0, 0)))
        hEdit = pMsg->hwnd;
    if (hEdit == nullptr)
        return false;
    const auto base = [this](MSG* p) { return CExtNCW<CExtResizableDialog>::PreTranslateMessage(p); };
    const auto tell = [this](const CString& strMessage) {
        ExtMsgBox(m_hWnd, strMessage, nullptr, MB_OK | MB_ICONWARNING);
        // The box keeps what was typed before, the caret where it was.
        if (m_wndFileName.GetSafeHwnd() != nullptr)
            m_wndFileName.SetFocus();
    };
    // A label editor takes the character as it is: the list and the tree
    // refuse the whole new name when the edit ends.
    return FileDlgPreTranslateNameKey(pMsg, hEdit, !bNameBox, base, tell);
}

// Texts set by the dialog itself are left out, since the code that sets them also decides about
// OK. For typed text the matching rows are selected as well.
void CExtShellDialogFile::OnChangeFileName()
{
    // OK follows the box at once: a click on it right after the last key
    // finds it as the text makes it.
    if (!m_bSuppress && !m_bParsing && !m_bFilling)
        EnableOkByParse(true);
}

LRESULT CExtShellDialogFile::OnSelectionChanged(WPARAM, LPARAM)
{
    ApplyPendingSelection();
    return 0;
}

void CExtShellDialogFile::ApplyPendingSelection()
{
    // Called by the posted message and also directly by Enter, OK and a double click. Whichever
    // comes first does the work, and the message then finds nothing waiting.
    if (!m_bSelectionPending)
        return;
    m_bSelectionPending = false;
    if (!m_bSuppress && m_wndList.GetSafeHwnd() != nullptr)
    {
        FillNameBoxFromSelection();
        // The selection is where the name came from, so the parse must not change it.
        EnableOkByParse(false);
    }
    m_bSelectionFromList = false;
}

void CExtShellDialogFile::OnFilterSelEndOk()
{
    FilterChanged();
}

void CExtShellDialogFile::FilterChanged()
{
    // 1.
    CStringList listMasks;
    if (m_wndFilter.GetCurSel() >= 0)
    {
        // The description is read from the chosen item by its index and then used as the key for
        // the masks.
        CString strDescription;
        m_wndFilter.GetLBText(m_wndFilter.GetCurSel(), strDescription);
        m_wndFilter.GetFilterMasks(strDescription, listMasks);
    }
    if (listMasks.IsEmpty())
        return;
    // 2.
    CString t;
    bool bPending = false;
    if ((m_nDialogMode == __DM_SAVE || m_nDialogMode == __DM_SAVE_AS) && m_wndFileName.GetSafeHwnd() != nullptr)
    {
        // Read before the list is refilled, since a change of the selection can alter the box.
        // "report.txt" is cut to "report" and gets its new extension below; a name without a dot
        // is not touched.
        t = FileDlgText(m_wndFileName);
        t.Trim(kFileDlgBlanks);
        const int nDot = t.ReverseFind('.');
        if (!t.IsEmpty() && nDot >= 0)
        {
            t = t.Left(nDot);
            bPending = true;
        }
    }
    // 3.
    m_wndList.SetMasks(listMasks);
    m_wndList.RefreshCurrentFolder();
    FocusFirstListItem();
    // 4.
    if (!bPending)
        return;
    const CString strMask = listMasks.GetHead();
    const int nDot = strMask.ReverseFind('.');
    if (nDot < 0)
        return;
    const CString strExtension = strMask.Mid(nDot);
    // A mask such as "*.*" gives no extension to put in, and the box keeps the text it had, old
    // extension included.
    if (FileDlgHasWildcard(strExtension))
        return;
    t += strExtension;
    // Cutting at the dot also took the closing quote: "my file.txt" in quotes lost it with ".txt",
    // so it is added again after the new extension.
    if (t.GetLength() > 1 && t[0] == '"' && t[t.GetLength() - 1] != '"')
        t += '"';
    m_wndFileName.SetWindowText(t);
}

// ---- ending -----------------------------------------------------------------------------------------------------

void CExtShellDialogFile::ResolveShortcuts()
{
    if ((m_dwOptions & __FDO_RESOLVE_SHORTCUTS) == 0)
        return;
    // The targets as the code page reaches them (a target whose name it
    // lacks by its short form, never by a best fit that names another
    // file); a shortcut whose target is gone stays as it is.
    CString strTarget;
    for (INT_PTR i = 0; i < m_arrChosenItems.GetSize(); ++i)
    {
        CExtPIDL* pPidl = m_arrChosenItems.GetAt(i);
        // An existing file without an item has a null entry here; its path is handled by the
        // second loop.
        if (pPidl == nullptr)
            continue;
        const CString strPath = pPidl->GetPath();
        if (strPath.IsEmpty() || !ShellResolveShortcut(m_hWnd, strPath, strTarget))
            continue;
        CExtPIDL pidlTarget;
        if (pidlTarget.SetFromPath(strTarget, m_hWnd))
            m_arrChosenItems.SetAt(i, pidlTarget);
    }
    // The paths need their own pass, because a new file has a path but no item and the two arrays
    // need not match by index.
    for (INT_PTR i = 0; i < m_arrResultPaths.GetSize(); ++i)
        if (ShellResolveShortcut(m_hWnd, m_arrResultPaths[i], strTarget))
            m_arrResultPaths[i] = strTarget;
}

void CExtShellDialogFile::SaveOnClose(bool bOk)
{
    CString strSection, strKey, strProfile;
    // Saves what the options ask for while the controls still exist. The names of the registry
    // place depend on the filter set unless a section was given.
    GetRegistryLocation(strSection, strKey, strProfile);
    if ((m_dwOptions & __FDO_PERSIST_STATE) != 0)
        SaveState();
    // Remembering the folder comes first: when that option is set, the branch that sets the
    // directory back is not reached.
    if ((m_dwOptions & __FDO_REMEMBER_FOLDER) != 0)
    {
        if (m_wndList.GetCurrentFolder().GetPtr() != nullptr)
        {
            CExtPIDL pidl(m_wndList.GetCurrentFolder());
            pidl.RegSerialize(strSection, strKey, strProfile, true, HKEY_CURRENT_USER);
        }
    }
    else if ((m_dwOptions & (bOk ? __FDO_RESTORE_DIR_ON_OK : __FDO_RESTORE_DIR_ON_CANCEL)) != 0 &&
             !m_strSavedDirectory.IsEmpty())
        ::SetCurrentDirectoryA(m_strSavedDirectory);
}

bool CExtShellDialogFile::HasRefusalToTell() const
{
    // Blank texts and patterns record nothing here; they can fail a parse without a message.
    return !m_strBadName.IsEmpty() || !m_strMissingFolder.IsEmpty() || !m_strMissingFile.IsEmpty();
}

bool CExtShellDialogFile::TellRefusal()
{
    // Picks one message: a bad name comes before a missing folder, and that before a missing file.
    // The kinds without a character are tested first, because the last form for a bad name puts
    // m_chBad in the text. False means nothing was shown, and the caller goes on.
    CString strMessage;
    if (!m_strBadName.IsEmpty() && m_nBadKind == __BAD_DEVICE)
        strMessage = ShellFormatText(IDS_EXT_SHELL_DEVICE_NAME, static_cast<LPCTSTR>(m_strBadName));
    else if (!m_strBadName.IsEmpty() && m_nBadKind == __BAD_TOO_LONG)
        strMessage = ShellFormatText(IDS_EXT_SHELL_PATH_TOO_LONG, static_cast<LPCTSTR>(m_strBadName), m_nBadLength,
                                     MAX_PATH - 1);
    else if (!m_strBadName.IsEmpty() && m_nBadKind == __BAD_PART_TOO_LONG)
        strMessage = ShellFormatText(IDS_EXT_SHELL_NAME_PART_TOO_LONG, static_cast<LPCTSTR>(m_strBadName), m_nBadLength,
                                     kShellMaxNamePart);
    else if (!m_strBadName.IsEmpty() && m_nBadKind == __BAD_NO_FOLDER)
        strMessage = ShellFormatText(IDS_EXT_SHELL_NO_FOLDER_SHOWN, static_cast<LPCTSTR>(m_strBadName),
                                     static_cast<LPCTSTR>(m_wndList.GetCurrentFolder().GetPtr() != nullptr
                                                              ? m_wndList.GetCurrentFolder().GetDisplayName()
                                                              : CString()));
    else if (!m_strBadName.IsEmpty() && m_nBadKind == __BAD_FOLDER)
        strMessage = ShellFormatText(IDS_EXT_SHELL_FOLDER_AMONG_NAMES, static_cast<LPCTSTR>(m_strBadName));
    else if (!m_strBadName.IsEmpty())
        strMessage =
            ShellFormatText(m_nBadKind == __BAD_ENDING ? IDS_EXT_SHELL_INVALID_ENDING : IDS_EXT_SHELL_INVALID_CHARACTER,
                            static_cast<LPCTSTR>(m_strBadName), static_cast<LPCTSTR>(CString(m_chBad, 1)));
    else if (!m_strMissingFolder.IsEmpty())
        strMessage = ShellFormatText(IDS_EXT_SHELL_FOLDER_NOT_FOUND, static_cast<LPCTSTR>(m_strMissingFolder));
    else if (!m_strMissingFile.IsEmpty())
        strMessage = ShellFormatText(IDS_EXT_SHELL_FILE_NOT_FOUND, static_cast<LPCTSTR>(m_strMissingFile));
    else
        return false;
    // The box is closed before the focus goes to the name, so the selection made there remains.
    ExtMsgBox(m_hWnd, strMessage, nullptr, MB_OK | MB_ICONWARNING);
    // Whichever way the message was reached and answered, the next typing
    // replaces the name refused.
    FocusNameBox();
    return true;
}

void CExtShellDialogFile::OnOK()
{
    // 0. What OK takes is what the dialog shows: a selection the box does
    // not show yet is put there first, and a box left empty beside selected
    // files (the row a fill selected) takes them, as Enter on the list does.
    ApplyPendingSelection();
    if (FileDlgText(m_wndFileName).Trim(kFileDlgBlanks).IsEmpty())
    {
        // The focus is on the button after a click, so the fill would not write into the box
        // without this flag.
        m_bSelectionFromList = true;
        FillNameBoxFromSelection();
        m_bSelectionFromList = false;
    }
    // 1. The button takes the path of Enter in the box: a typed pattern
    // filters the list, dots, the root and a typed folder (from the folder
    // shown, or absolute) open; the dialog stays open.
    if (HandleEnterInNameBox())
        return;
    // Tried after the Enter rules and before the parse, so a folder typed alone opens and is not
    // refused as a name.
    if (NavigateToTypedFolder())
    {
        FocusNameBox();
        return;
    }
    // 2. Every name is examined, whatever the existence options.
    m_bParsing = false;
    // Forces the full parse, without which a dialog with neither existence rule would have no
    // paths. It is cleared at once, so later typing gets the short check again.
    m_bParseForOk = true;
    const bool bOk = ParseFileNameBox(false);
    m_bParseForOk = false;
    // The same file can come in twice, by a row and by a path. What was removed makes the result
    // text be built anew below.
    const bool bRemoved = m_arrChosenItems.RemoveDuplicates() > 0;
    // A refusal with a reason is told; the dialog stays open.
    if (!bOk && TellRefusal())
        return;
    // 6. Shortcuts are resolved before the question, so that it names the
    // file that will be written, as the results do.
    CStringArray arrBeforeResolving;
    // Resolving replaces paths in place, so both arrays keep their length and can be compared by
    // index. The copy also supplies the shortcut's own name for a message.
    arrBeforeResolving.Copy(m_arrResultPaths);
    if ((m_dwOptions & __FDO_RESOLVE_SHORTCUTS) != 0)
        ResolveShortcuts();
    bool bResolved = false;
    for (INT_PTR i = 0; i < m_arrResultPaths.GetSize(); ++i)
    {
        if (m_arrResultPaths[i] != arrBeforeResolving[i])
            bResolved = true;
        if (!FileDlgIsFolderPath(m_arrResultPaths[i]))
            continue;
        // A shortcut to a folder opens the folder when it is the one name,
        // and is told among several; it is never a file.
        if (m_arrResultPaths.GetSize() == 1)
        {
            // The one result is a folder reached through a shortcut. The tree goes there, the box
            // is cleared, and the dialog stays open.
            CExtPIDL pidl;
            if (pidl.SetFromPath(m_arrResultPaths[i], m_hWnd) && IsFileSystemFolder(pidl))
            {
                DelayTreeFocus(pidl.GetPtr());
                FocusNameBox();
                m_wndFileName.SetWindowText("");
                EnableControl(m_wndOk, false);
                m_arrChosenItems.RemoveAll();
                return;
            }
        }
        const CString& strLink = arrBeforeResolving[i];
        // The message shows the shortcut the user named: "C:\docs\work.lnk" gives "work.lnk", not
        // the folder it leads to.
        m_strBadName = strLink.Mid(strLink.ReverseFind('\\') + 1);
        m_nBadKind = __BAD_FOLDER;
        TellRefusal();
        return;
    }
    // 3. The question names the file; it answers No unless Yes is chosen
    // (the default button, Escape and the close box answer No); after No
    // the next typing replaces the name.
    if ((m_nDialogMode == __DM_SAVE || m_nDialogMode == __DM_SAVE_AS) && bOk && m_arrChosenItems.GetSize() == 1 &&
        (m_dwOptions & __FDO_PROMPT_OVERWRITE) != 0)
    {
        // Reached only with exactly one existing file, since a new name adds a path but no item.
        // The path is already the shortcut's target, which is the file that would be written.
        const CString strPath = m_arrResultPaths.GetSize() > 0 ? m_arrResultPaths[0] : CString();
        const CString strQuestion =
            ShellFormatText(IDS_EXT_SHELL_OVERWRITE_FILE, static_cast<LPCTSTR>(FileDlgPathAsNamed(strPath)));
        // A mouse capture still held by the dialog would keep clicks from the question.
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        FileDlgOverwriteQuestion box(m_hWnd, strQuestion);
        if (box.DoModal() != IDYES)
        {
            FocusNameBox();
            // The name stays, and OK beside it: a name filled from the list
            // by the Enter that asked had left it as the empty box made it.
            EnableControl(m_wndOk, true);
            return;
        }
    }
    // OK always comes with a path: a box with no name (an Open clicked
    // with the box empty) does nothing.
    if (m_arrResultPaths.GetSize() == 0)
    {
        FocusNameBox();
        return;
    }
    // 4.
    if (!bOk && (m_dwOptions & (__FDO_PATH_MUST_EXIST | __FDO_FILE_MUST_EXIST)) != 0)
    {
        // The parse failed without a reason to tell, so the dialog stays open and OK waits for
        // another text.
        EnableControl(m_wndOk, false);
        return;
    }
    // 5.
    CString s;
    bool bQuoted = false;
    // When files must exist at least one item is needed, and bQuoted stays false, so the result
    // text is taken from the box. Otherwise the full paths are put together in quotes.
    if ((m_dwOptions & __FDO_FILE_MUST_EXIST) != 0)
    {
        if (m_arrChosenItems.GetSize() == 0)
        {
            EnableControl(m_wndOk, false);
            return;
        }
    }
    else
    {
        for (INT_PTR i = 0; i < m_arrResultPaths.GetSize(); ++i)
            s += " \"" + m_arrResultPaths[i] + "\"";
        if (m_arrResultPaths.GetSize() > 0)
        {
            // Each path was added with a blank before it, so the first character of the whole is
            // removed.
            s.Delete(0);
            bQuoted = true;
        }
    }
    // 7. (The shortcuts were resolved before the question.)
    CString u;
    // The text in the box no longer matches the files once a duplicate went or a shortcut was
    // resolved. It is then written anew from the items, each in quotes with blanks between.
    if (bRemoved || bResolved)
    {
        for (INT_PTR i = 0; i < m_arrChosenItems.GetSize(); ++i)
        {
            const CExtPIDL* pPidl = m_arrChosenItems.GetAt(i);
            CString strPath = pPidl->GetPath();
            if (strPath.IsEmpty())
                strPath = pPidl->GetDisplayName();
            if (!u.IsEmpty())
                u += ' ';
            u += "\"" + strPath + "\"";
        }
    }
    else
        u = FileDlgText(m_wndFileName);
    // 8.
    m_strResultText = bQuoted && (m_nDialogMode == __DM_OPEN || m_nDialogMode == __DM_OPEN_MULTIPLE) ? s : u;
    // 9.
    if (!m_pidlResultFolder.IsEqual(m_wndList.GetCurrentFolder().GetPtr()) || m_pidlResultFolder.GetPtr() == nullptr)
        m_pidlResultFolder = m_wndList.GetCurrentFolder();
    m_strResultFolderPath = ListFolderPath();
    // The folder of this run becomes the start of the next one, for a caller that shows the same
    // dialog again.
    m_pidlInitialFolder = m_pidlResultFolder;
    m_strInitialFolderPath = m_strResultFolderPath;
    // 10.
    SaveOnClose(true);
    // 11.
    CleanupOnClose();
    // Comes last, because saving reads the controls and the saved directory. The cleanup has to
    // wait for the saving, as it empties that directory and the collapsed layout.
    CExtNCW<CExtResizableDialog>::OnOK();
}

void CExtShellDialogFile::OnCancel()
{
    // The results are those of before: what the parses of the run made
    // (a name refused, a question answered No) is no result.
    m_arrResultPaths.Copy(m_arrResultPathsAtStart);
    // Saving comes before the cleanup, as in OnOK, so a cancelled dialog also keeps its layout and
    // folder when the options ask for it.
    SaveOnClose(false);
    CleanupOnClose();
    CExtNCW<CExtResizableDialog>::OnCancel();
}

void CExtShellDialogFile::CleanupOnClose()
{
    // Puts the working state back so that the same object can be shown again; the profile removed
    // here is set up anew by OnInitDialog.
    m_arrHiddenOnCollapse.clear();
    m_arrMovedOnCollapse.clear();
    m_nRemovedHeight = m_nCollapsedHeight = 0;
    m_bAnimating = false;
    m_bSelectionPending = false;
    m_bSelectionFromList = false;
    g_CmdManager->RemoveProfile(m_strObjectName, true);
    m_bSuppress = false;
    m_strSavedDirectory.Empty();
}

// ---- layout: collapse, the size limits, the stored state -------------------------------------------------------

bool CExtShellDialogFile::CanRepositionOnCollapse(bool, bool, HWND)
{
    // Asked for each child before it is hidden, shown or moved; here no child is held back.
    return true;
}

namespace {

CRect FileDlgChildRect(CWnd& wndParent, CWnd& wnd)
{
    // Converted to the client area of the parent, the coordinates in which a child window is
    // moved.
    CRect rc;
    wnd.GetWindowRect(&rc);
    wndParent.ScreenToClient(&rc);
    return rc;
}

constexpr UINT kFileDlgRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;

} // namespace

void CExtShellDialogFile::Collapse()
{
    // Hides the upper part of the dialog and moves the lower controls up by its height, then
    // shrinks the window by the same amount. The two lists filled here are what Expand uses to
    // undo it.
    if (IsCollapsed() || m_hWnd == nullptr)
        return;
    // 1.
    const CRect rcCollapse = FileDlgChildRect(*this, m_wndCollapse);
    const CRect rcOk = FileDlgChildRect(*this, m_wndOk);
    const CRect rcBack = FileDlgChildRect(*this, m_wndBack);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The row of OK is to end where the row of Back was. With Back at 10 and OK at 310 the height
    // removed is 300, and a window 400 high becomes 100 high.
    m_nRemovedHeight = rcOk.top - rcBack.top;
    m_nCollapsedHeight = rcWindow.Height() - m_nRemovedHeight;
    // 2.
    HWND hFocus = ::GetFocus();
    // A focus on one of the two buttons, outside the dialog or on a hidden control is not carried
    // over to another control.
    if (hFocus == m_wndCollapse.GetSafeHwnd() || hFocus == m_wndExpand.GetSafeHwnd() || !::IsChild(m_hWnd, hFocus) ||
        !::IsWindowVisible(hFocus))
        hFocus = nullptr;
    // 3.
    m_arrAnchors.clear();
    HWND hFocusTarget = nullptr;
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // A tree that is hidden by option must not enter the list, or Expand would show it.
        if (hChild == m_wndTree.GetSafeHwnd() && (m_dwOptions & __FDO_SHOW_TREE) == 0)
            continue;
        CRect rcChild;
        ::GetWindowRect(hChild, &rcChild);
        ScreenToClient(&rcChild);
        // What ends above the Collapse button is hidden; the button's own row and what lies below
        // it move up.
        if (rcChild.bottom < rcCollapse.top)
            m_arrHiddenOnCollapse.push_back(hChild);
        else
        {
            m_arrMovedOnCollapse.push_back(hChild);
            // The first visible tab stop that remains gets the focus, but only when the focus was
            // on a usable control before.
            if (hFocusTarget == nullptr && hFocus != nullptr && ::IsWindowVisible(hChild) &&
                (::GetWindowLongA(hChild, GWL_STYLE) & WS_TABSTOP) != 0)
                hFocusTarget = hChild;
        }
    }
    // 4.
    HDWP hDwp = ::BeginDeferWindowPos(static_cast<int>(m_arrHiddenOnCollapse.size() + m_arrMovedOnCollapse.size()));
    // DeferWindowPos returns null when it fails, and a null handle must not be used again. The
    // tests stop the rest of the batch then.
    for (HWND hChild : m_arrHiddenOnCollapse)
        if (hDwp != nullptr && CanRepositionOnCollapse(true, true, hChild))
            hDwp = ::DeferWindowPos(hDwp, hChild, nullptr, 0, 0, 0, 0,
                                    SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                        SWP_NOREDRAW);
    for (HWND hChild : m_arrMovedOnCollapse)
        if (hDwp != nullptr && CanRepositionOnCollapse(true, false, hChild))
        {
            // Measured now, as the batch moves nothing until it ends. Only the top changes; size
            // and order are left alone.
            const CRect rcChild = FileDlgChildRect(*this, *CWnd::FromHandle(hChild));
            hDwp = ::DeferWindowPos(hDwp, hChild, nullptr, rcChild.left, rcChild.top - m_nRemovedHeight, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        }
    if (hDwp != nullptr)
        ::EndDeferWindowPos(hDwp);
    // 5.
    CRect rcNew = rcWindow;
    rcNew.bottom -= m_nRemovedHeight;
    // False means that animation is switched off and nothing was moved, so the window is set to
    // its final size in one step.
    if (!AnimateResize(true, rcWindow, rcNew))
        MoveWindow(&rcNew);
    // 6.
    SetupAnchors();
    // The buttons change places after the anchors were rebuilt, because showing and hiding does
    // not alter positions.
    SwapCollapseButtons(m_wndCollapse, m_wndExpand);
    if (hFocusTarget != nullptr)
        ::SetFocus(hFocusTarget);
    else if (m_wndFileName.IsWindowVisible() || m_wndOk.IsWindowVisible())
        m_wndFileName.SetFocus();
    // The children were moved without redrawing, so the whole dialog is painted once at the end.
    RedrawWindow(nullptr, nullptr, kFileDlgRedrawFlags);
}

void CExtShellDialogFile::Expand()
{
    if (!IsCollapsed() || m_hWnd == nullptr)
        return;
    // Without anchors the resize does not arrange the controls, which are moved by hand here.
    // SetupAnchors records the new places at the end.
    m_arrAnchors.clear();
    HDWP hDwp = ::BeginDeferWindowPos(static_cast<int>(m_arrHiddenOnCollapse.size() + m_arrMovedOnCollapse.size()));
    for (HWND hChild : m_arrMovedOnCollapse)
        if (hDwp != nullptr && CanRepositionOnCollapse(false, false, hChild))
        {
            const CRect rcChild = FileDlgChildRect(*this, *CWnd::FromHandle(hChild));
            // Adds exactly what Collapse took away, starting from the present position, so a width
            // changed while collapsed is kept.
            hDwp = ::DeferWindowPos(hDwp, hChild, nullptr, rcChild.left, rcChild.top + m_nRemovedHeight, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        }
    for (HWND hChild : m_arrHiddenOnCollapse)
        if (hDwp != nullptr && CanRepositionOnCollapse(false, true, hChild))
            hDwp = ::DeferWindowPos(hDwp, hChild, nullptr, 0, 0, 0, 0,
                                    SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                        SWP_NOREDRAW);
    if (hDwp != nullptr)
        ::EndDeferWindowPos(hDwp);
    m_arrHiddenOnCollapse.clear();
    m_arrMovedOnCollapse.clear();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcNew = rcWindow;
    rcNew.bottom += m_nRemovedHeight;
    // Has to be zero before the window grows, because GetTrackSizeLimits would hold it at the
    // collapsed height. The new rectangle is therefore worked out first.
    m_nRemovedHeight = m_nCollapsedHeight = 0;
    if (!AnimateResize(false, rcWindow, rcNew))
        MoveWindow(&rcNew);
    SetupAnchors();
    SwapCollapseButtons(m_wndExpand, m_wndCollapse);
    if (m_wndFileName.IsWindowVisible() || m_wndOk.IsWindowVisible())
        m_wndFileName.SetFocus();
    RedrawWindow(nullptr, nullptr, kFileDlgRedrawFlags);
}

void CExtShellDialogFile::SwapCollapseButtons(CWnd& wndHide, CWnd& wndShow)
{
    // Asked before anything is hidden, since hiding moves the focus away. The new button is
    // enabled and shown first, so that it can take it over.
    const bool bHadFocus = ::GetFocus() == wndHide.GetSafeHwnd();
    wndShow.EnableWindow(TRUE);
    wndShow.ShowWindow(SW_SHOWNOACTIVATE);
    wndHide.ShowWindow(SW_HIDE);
    wndHide.EnableWindow(FALSE);
    if (bHadFocus)
        wndShow.SetFocus();
}

bool CExtShellDialogFile::AnimateResize(bool, const CRect& rcOld, const CRect& rcNew)
{
    if ((m_dwOptions & __FDO_ANIMATE_COLLAPSE) == 0)
        return false;
    // While this flag is set the size messages and the arranging of controls are held back, and
    // the size limits are lifted.
    m_bAnimating = true;
    const int64_t nStart = CClock::Get().SteadyMilliseconds();
    for (int nStep = 1; nStep <= 2; ++nStep)
    {
        // The second step waits until 100 milliseconds have passed since the start, so that the
        // half-way size can be seen.
        if (nStep == 2)
            while (CClock::Get().SteadyMilliseconds() - nStart < 100)
                ::Sleep(1);
        // MulDiv takes half of the difference in step 1 and the whole of it in step 2: for 300
        // that is 150 and then 300. The last step thus ends exactly on the new rectangle.
        const CRect rc(rcOld.left + ::MulDiv(rcNew.left - rcOld.left, nStep, 2),
                       rcOld.top + ::MulDiv(rcNew.top - rcOld.top, nStep, 2),
                       rcOld.right + ::MulDiv(rcNew.right - rcOld.right, nStep, 2),
                       rcOld.bottom + ::MulDiv(rcNew.bottom - rcOld.bottom, nStep, 2));
        MoveWindow(&rc);
        RedrawWindow(nullptr, nullptr, kFileDlgRedrawFlags);
        PumpPaintMessages();
    }
    // Cleared before the controls are arranged, because the override does nothing while it is set.
    m_bAnimating = false;
    ArrangeAnchoredControls();
    return true;
}

void CExtShellDialogFile::ArrangeAnchoredControls(int cx, int cy)
{
    if (!m_bAnimating)
        CExtNCW<CExtResizableDialog>::ArrangeAnchoredControls(cx, cy);
}

bool CExtShellDialogFile::GetTrackSizeLimits(MINMAXINFO* pMMI)
{
    // The collapsed size can be below the normal minimum, so there is none while the window is
    // being resized step by step.
    if (m_bAnimating)
    {
        pMMI->ptMinTrackSize.x = pMMI->ptMinTrackSize.y = 0;
        return true;
    }
    const bool bResult = CExtNCW<CExtResizableDialog>::GetTrackSizeLimits(pMMI);
    // Minimum and maximum height are made equal, so a collapsed dialog can be widened but not made
    // taller. The base limits for the width stay.
    if (IsCollapsed())
        pMMI->ptMaxSize.y = pMMI->ptMinTrackSize.y = pMMI->ptMaxTrackSize.y = m_nCollapsedHeight;
    return bResult;
}

LRESULT CExtShellDialogFile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class does not see the intermediate sizes, so it lays nothing out for them; the
    // animation paints the window itself.
    if (m_bAnimating && (message == WM_SIZE || message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED))
        return 0;
    const LRESULT lResult = CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
    // Focus never rests on the splitter itself.
    if (message == WM_NEXTDLGCTL && m_wndSplitter.GetSafeHwnd() != nullptr &&
        ::GetFocus() == m_wndSplitter.GetSafeHwnd() && m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.SetFocus();
    return lResult;
}

bool CExtShellDialogFile::SerializeState(CArchive& ar, bool bRethrow)
{
    // Stores or reads the layout in one method, so that both directions stay together. The window
    // must exist, because the values come from the controls and go to them.
    if (m_hWnd == nullptr)
        return false;
    try
    {
        if (ar.IsStoring())
        {
            const DWORD dwCollapsed = (m_dwOptions & __FDO_COLLAPSIBLE) != 0 && IsCollapsed() ? 1 : 0;
            CRect rcTree, rcList;
            m_wndTree.GetWindowRect(&rcTree);
            m_wndList.GetWindowRect(&rcList);
            // The order is the format: collapsed flag, tree width, list width, view, then the
            // state of the list. A change here has to be made in the reading part too, and older
            // stored values would no longer fit.
            ar << dwCollapsed << static_cast<DWORD>(rcTree.Width()) << static_cast<DWORD>(rcList.Width())
               << static_cast<DWORD>(m_wndList.GetStyle() & LVS_TYPEMASK);
            m_wndList.StateSerialize(ar);
        }
        else
        {
            DWORD dwCollapsed = 0, dwTreeWidth = 0, dwListWidth = 0, dwView = 0;
            ar >> dwCollapsed >> dwTreeWidth >> dwListWidth >> dwView;
            // The state of the list follows the four numbers in the stream and is read before the
            // view is applied to it.
            m_wndList.StateSerialize(ar);
            m_wndList.ModifyStyle(LVS_TYPEMASK, dwView & LVS_TYPEMASK);
            if (m_wndSplitter.GetSafeHwnd() != nullptr)
            {
                int nCurrent = 0, nMinimum = 0;
                // The present minimum is fetched and passed back, so only the width of the tree
                // column changes.
                m_wndSplitter.GetColumnInfo(0, nCurrent, nMinimum);
                m_wndSplitter.SetColumnInfo(0, static_cast<int>(dwTreeWidth), nMinimum);
                m_wndSplitter.RecalcLayout();
            }
            if ((m_dwOptions & __FDO_COLLAPSIBLE) != 0 && dwCollapsed != 0 && !IsCollapsed())
            {
                // Collapse animates when the option says so. It is switched off for this call, as
                // the stored size should simply be there when the dialog appears.
                const DWORD dwOptions = m_dwOptions;
                m_dwOptions &= ~__FDO_ANIMATE_COLLAPSE;
                Collapse();
                m_dwOptions = dwOptions;
            }
        }
    }
    catch (CException* pException)
    {
        // A caller that asked for it gets the exception itself; otherwise it is deleted here, as
        // MFC exceptions have to be, and reported as false.
        if (bRethrow)
            throw;
        pException->Delete();
        return false;
    }
    return true;
}

namespace {

CString FileDlgStateKey(CExtShellDialogFile& dlg)
{
    CString strSection, strKey, strProfile;
    dlg.GetRegistryLocation(strSection, strKey, strProfile);
    // The first argument is part of the key under which states are stored. With another spelling
    // the saved ones would not be found.
    return BuildProfileRegistryKey("FileDialogInterrior", strSection, strKey, strProfile);
}

} // namespace

bool CExtShellDialogFile::LoadState()
{
    if (m_hWnd == nullptr)
        return false;
    try
    {
        CMemFile file(1024);
        // Nothing stored yet is no error for the dialog: false leaves the layout of the template
        // in place.
        if (!RegistryArchiverRead(file, FileDlgStateKey(*this), HKEY_CURRENT_USER, false))
            return false;
        // The reading leaves the position after the data, and the archive has to start at the
        // beginning.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        const bool bResult = SerializeState(ar, false);
        ar.Close();
        return bResult;
    }
    catch (CException* pException)
    {
        // An unreadable state must not keep the dialog from opening, so the exception ends here.
        pException->Delete();
        return false;
    }
}

bool CExtShellDialogFile::SaveState()
{
    if (m_hWnd == nullptr)
        return false;
    try
    {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            if (!SerializeState(ar, false))
                return false;
            // Closing writes out what the archive still buffers. The file is rewound and stored
            // only after that, or the end of the state could be missing.
            ar.Close();
        }
        file.SeekToBegin();
        return RegistryArchiverWrite(file, FileDlgStateKey(*this), HKEY_CURRENT_USER, false);
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
}

// ---- the tree-and-list splitter ---------------------------------------------------------------------------------

CExtShellDialogFile::SplitterWndForTreeAndList::SplitterWndForTreeAndList() : m_nTreeId(0), m_nListId(0)
{
    CExtPaintManager* pPM = GetPaintManager();
    // The bar is 4 units wide, scaled for the display when there is a paint manager, and has no
    // border, so that the two panes use the space up to it.
    m_cxSplitter = m_cxSplitterGap = pPM != nullptr ? pPM->UiScale(4, 0) : 4;
    m_cySplitter = m_cySplitterGap = pPM != nullptr ? pPM->UiScale(4, 1) : 4;
    m_cxBorder = m_cyBorder = 0;
    m_cxBorderShare = m_cyBorderShare = 0;
}

CExtShellDialogFile::SplitterWndForTreeAndList::~SplitterWndForTreeAndList() = default;

bool CExtShellDialogFile::SplitterWndForTreeAndList::CreateForTreeAndList(CWnd& wndTree, CWnd& wndList, CWnd& wndParent,
                                                                          bool bShowTree, DWORD dwStyle, UINT nId)
{
    // Can be done once for an object, and the tree, the list and the parent must all have windows.
    if (m_hWnd != nullptr || wndTree.GetSafeHwnd() == nullptr || wndList.GetSafeHwnd() == nullptr ||
        wndParent.GetSafeHwnd() == nullptr)
        return false;
    if (!CreateStatic(&wndParent, 1, 2, dwStyle, nId))
        return false;
    // Places the splitter behind the list in the order of the children, so the Tab key reaches it
    // where the two controls were.
    SetWindowPos(&wndList, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CRect rcTree, rcList;
    // Measured while both are still children of the dialog; after SetParent their positions would
    // be counted from the splitter.
    wndTree.GetWindowRect(&rcTree);
    wndParent.ScreenToClient(&rcTree);
    wndList.GetWindowRect(&rcList);
    wndParent.ScreenToClient(&rcList);
    CRect rcUnion;
    rcUnion.UnionRect(&rcTree, &rcList);
    // The ids of the dialog are kept before the panes get new ones, because notifications are
    // translated back to them later.
    m_nTreeId = static_cast<UINT>(wndTree.GetDlgCtrlID());
    m_nListId = static_cast<UINT>(wndList.GetDlgCtrlID());
    wndTree.SetParent(this);
    wndList.SetParent(this);
    wndList.SetWindowPos(&wndTree, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A splitter finds its panes by ids made from row and column, so the layout below needs these
    // set first.
    wndTree.SetDlgCtrlID(IdFromRowCol(0, 0));
    wndList.SetDlgCtrlID(IdFromRowCol(0, 1));
    // A hidden tree gets the width 0 and the list gets both: with 150 and 400 the columns are 0
    // and 550. Otherwise each keeps the width it had in the dialog.
    SetColumnInfo(0, bShowTree ? rcTree.Width() : 0, 0);
    SetColumnInfo(1, rcList.Width() + (bShowTree ? 0 : rcTree.Width()), 0);
    MoveWindow(&rcUnion);
    RecalcLayout();
    return true;
}

UINT CExtShellDialogFile::SplitterWndForTreeAndList::SavedId(UINT nPaneId) const
{
    // Turns a pane id back into the id the control had in the dialog. Other ids, such as those of
    // further children, pass unchanged.
    if (nPaneId == static_cast<UINT>(IdFromRowCol(0, 0)))
        return m_nTreeId;
    if (nPaneId == static_cast<UINT>(IdFromRowCol(0, 1)))
        return m_nListId;
    return nPaneId;
}

LRESULT CExtShellDialogFile::SplitterWndForTreeAndList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
    {
        // The controls now report to the splitter. Commands go on to the dialog with the old id in
        // place of the pane id, so its handlers work the same with or without a splitter.
        if (message == WM_COMMAND)
            return pParent->SendMessage(WM_COMMAND, MAKEWPARAM(SavedId(LOWORD(wParam)), HIWORD(wParam)), lParam);
        if (message == WM_NOTIFY)
        {
            auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
            // The header belongs to the sender, so its id is changed just for the dialog's
            // handlers and set back before returning.
            const UINT_PTR nIdBefore = pHeader != nullptr ? pHeader->idFrom : 0;
            const UINT nId = SavedId(static_cast<UINT>(wParam));
            if (pHeader != nullptr)
                pHeader->idFrom = SavedId(static_cast<UINT>(pHeader->idFrom));
            const LRESULT lResult = pParent->SendMessage(WM_NOTIFY, nId, lParam);
            if (pHeader != nullptr)
                pHeader->idFrom = nIdBefore;
            return lResult;
        }
        // These messages are sent to the parent of tree or list, which is now the splitter. The
        // dialog has to get them, since its handlers keep the views on one folder. They are sent
        // and not posted, as the result goes back to the sender.
        if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgDelayFocusPIDL) ||
            ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgShellItemExecute) ||
            ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgUpdateItemContent) ||
            ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgChangeChildrenState) ||
            ExtIsRegisteredMessage(message, CExtTreeCtrl::g_nMsgTreeItemDelayedFocus) ||
            ExtIsRegisteredMessage(message, CExtShellComboBox::g_nMsgShellLocationChanged) ||
            ExtIsRegisteredMessage(message, CExtShellListCtrl::g_nMsgShellLocationChanged))
            return pParent->SendMessage(message, wParam, lParam);
    }
    return CExtSplitterWnd::WindowProc(message, wParam, lParam);
}
