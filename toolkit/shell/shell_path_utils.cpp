/*
 * Tests and builds paths and file names for the shell controls and moves text between UTF-16 and
 * the ANSI code page. ShellItemNameRefusal joins the character, device-name and length tests into
 * one message, while ShellNameTakenRefusal asks the disk; with both, an empty string means no
 * objection. The window-text functions hand wide messages straight to the window's class procedure
 * where it can be found. Messages are built by ShellFormatText from strings of the global resource
 * manager, and nothing else is shared between calls.
 */
#include "toolkit/shell/shell_path_utils.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_pidl.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

namespace {

bool PathUtilIsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

// Takes the path by value because it is rewritten before the test: trailing separators go, and a
// bare drive gets one back. "C:\" becomes "C:" and then "C:\" again, since "C:" alone means the
// current directory of that drive.
bool PathUtilDirectoryExists(CString strPath)
{
    while (strPath.GetLength() > 1 && PathUtilIsSeparator(strPath[strPath.GetLength() - 1]))
        strPath.Delete(strPath.GetLength() - 1);
    if (strPath.GetLength() == 2 && strPath[1] == ':')
        strPath += '\\';
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The length of the path's root: "X:" or "\\server\share".
int PathUtilRootLength(const CString& strPath)
{
    const int nLength = strPath.GetLength();
    if (nLength >= 2 && strPath[1] == ':')
        return 2;
    if (nLength >= 2 && PathUtilIsSeparator(strPath[0]) && PathUtilIsSeparator(strPath[1]))
    {
        // The second separator after the leading pair ends the share name: in "\\srv\share\dir"
        // the separators are at 5 and 11, so the root length is 11. With fewer than two, the whole
        // string is the root.
        int nSeparators = 0;
        for (int i = 2; i < nLength; ++i)
            if (PathUtilIsSeparator(strPath[i]) && ++nSeparators == 2)
                return i;
        return nLength;
    }
    return 0;
}

} // namespace

bool IsFolderOrWildcard(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr)
        return false;
    WIN32_FIND_DATAA fd = {};
    // For a pattern this gives the first match, so the answer rests on that one entry unless the
    // path ends in "*.*". FindFirstFile does not accept a trailing backslash, so "C:\dir\" is
    // reported as not found.
    const HANDLE hFind = ::FindFirstFileA(lpszPath, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(hFind);
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    const int nLength = lstrlenA(lpszPath);
    return nLength >= 3 && std::strcmp(lpszPath + nLength - 3, "*.*") == 0;
}

bool CreateDirectoryPath(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr)
        return false;
    const CString strPath(lpszPath);
    if (strPath.IsEmpty())
        return true;
    const int nRoot = PathUtilRootLength(strPath);
    const int nLength = strPath.GetLength();
    // A separator past the root closes a level, and so does the last character. For "C:\a\b" the
    // root length is 2, the separator at 2 is skipped, and the levels are "C:\a\" at 4 and
    // "C:\a\b" at 5. A path that is just a root, such as "C:", runs no iteration and gives true
    // without a look at the disk.
    for (int i = nRoot; i < nLength; ++i)
    {
        const bool bEnd = i == nLength - 1;
        const bool bSeparator = PathUtilIsSeparator(strPath[i]);
        if (!(bSeparator && i > nRoot) && !bEnd)
            continue;
        const CString strLevel = strPath.Left(i + 1);
        ::CreateDirectoryA(strLevel, nullptr);
        // CreateDirectory also fails for a level that already exists, so its result says little;
        // the directory test decides. Levels made before a failing one stay on the disk.
        if (!PathUtilDirectoryExists(strLevel))
            return false;
    }
    return true;
}

bool FileExists(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr || lpszPath[0] == 0)
        return false;
    _finddata_t data = {};
    const intptr_t hFind = _findfirst(lpszPath, &data);
    if (hFind == -1)
        return false;
    _findclose(hFind);
    return true;
}

// Works in two passes: first the characters over the whole name, then the endings of its parts. A
// forbidden character is thus reported before a bad ending even when it stands further right.
char ShellNameBadCharacter(const CString& strName, bool& bAtEnd)
{
    bAtEnd = false;
    const int n = strName.GetLength();
    for (int i = 0; i < n; ++i)
    {
        const char ch = strName[i];
        // Plain char can be signed, so without the cast bytes from 0x80 up would be negative and
        // count as control characters.
        if (ch == '"' || ch == '<' || ch == '>' || ch == '|' || ch == '*' || ch == '?' ||
            static_cast<unsigned char>(ch) < 32)
            return ch;
        if (ch == ':' && !(i == 1 && ::IsCharAlphaA(strName[0])))
            return ch;
    }
    int nStart = 0;
    // Running to i == n lets the end of the string close the last part, as a separator would. In
    // "a.\b" the first part is "a.", so the dot is returned with bAtEnd true.
    for (int i = 0; i <= n; ++i)
    {
        if (i < n && !PathUtilIsSeparator(strName[i]))
            continue;
        const CString strPart = strName.Mid(nStart, i - nStart);
        nStart = i + 1;
        if (strPart.IsEmpty() || strPart == "." || strPart == ".." || (strPart.GetLength() == 2 && strPart[1] == ':'))
            continue;
        const char chLast = strPart[strPart.GetLength() - 1];
        if (chLast == '.' || chLast == ' ')
        {
            bAtEnd = true;
            return chLast;
        }
    }
    return 0;
}

// Reduces a part to its bare stem before comparing: drive prefix, extension and trailing blanks
// go, then it is put in upper case. "C:con .txt" becomes "con .txt", "con " and at last "CON",
// which matches. The cut is at the first dot, so "nul.tar.gz" is tested as "NUL".
bool ShellNameNamesDevice(const CString& strName)
{
    int nStart = 0;
    const int n = strName.GetLength();
    for (int i = 0; i <= n; ++i)
    {
        if (i < n && !PathUtilIsSeparator(strName[i]))
            continue;
        CString strPart = strName.Mid(nStart, i - nStart);
        nStart = i + 1;
        if (strPart.GetLength() >= 2 && strPart[1] == ':')
            strPart = strPart.Mid(2);
        const int nDot = strPart.Find('.');
        if (nDot >= 0)
            strPart = strPart.Left(nDot);
        strPart.TrimRight(' ');
        strPart.MakeUpper();
        if (strPart == "CON" || strPart == "PRN" || strPart == "AUX" || strPart == "NUL" || strPart == "CONIN$" ||
            strPart == "CONOUT$")
            return true;
        // The digits 0 to 9, and the superscripts 1, 2 and 3 of the code
        // page (0xB9, 0xB2, 0xB3), which the platform takes as digits here.
        if (strPart.GetLength() == 4 && (strPart.Left(3) == "COM" || strPart.Left(3) == "LPT"))
        {
            const unsigned char chDigit = static_cast<unsigned char>(strPart[3]);
            if ((chDigit >= '0' && chDigit <= '9') || chDigit == 0xB9 || chDigit == 0xB2 || chDigit == 0xB3)
                return true;
        }
    }
    return false;
}

void ShellTellPendingRefusal(HWND hWnd, CString& strPending)
{
    // Copied and emptied before the box opens: the box runs its own message loop, and a second
    // call during it must find nothing left to show.
    const CString strMessage = strPending;
    strPending.Empty();
    if (strMessage.IsEmpty())
        return;
    ExtMsgBox(hWnd, strMessage, nullptr, MB_OK | MB_ICONWARNING);
    if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd))
        ::SetFocus(hWnd);
}

int ShellNameLongestPart(const CString& strName)
{
    int nLongest = 0, nStart = 0;
    const int n = strName.GetLength();
    for (int i = 0; i <= n; ++i)
        if (i == n || PathUtilIsSeparator(strName[i]))
        {
            nLongest = std::max(nLongest, i - nStart);
            nStart = i + 1;
        }
    return nLongest;
}

// The first reason found wins, in the order dot names, characters and endings, device names,
// length. The length is taken of the whole name, which is one part by then because a separator has
// already been refused. An empty name draws no refusal.
CString ShellItemNameRefusal(const CString& strName)
{
    CString strMessage;
    bool bAtEnd = false;
    char chBad = ShellNameBadCharacter(strName, bAtEnd);
    const int nSeparator = strName.FindOneOf("\\/");
    // A separator replaces the character found so far when it comes first or when that character
    // was merely an ending. "a/b?" reports "/" at 1 rather than "?" at 3, while "a?b/c" keeps "?".
    if (nSeparator >= 0 && (chBad == 0 || bAtEnd || strName.Find(chBad) > nSeparator))
    {
        chBad = strName[nSeparator];
        bAtEnd = false;
    }
    if (strName == "." || strName == "..")
        strMessage = ShellFormatText(IDS_EXT_SHELL_DOT_NAME, static_cast<LPCTSTR>(strName));
    else if (chBad != 0)
        strMessage = ShellFormatText(bAtEnd ? IDS_EXT_SHELL_INVALID_ENDING : IDS_EXT_SHELL_INVALID_CHARACTER,
                                     static_cast<LPCTSTR>(strName), static_cast<LPCTSTR>(CString(chBad, 1)));
    else if (ShellNameNamesDevice(strName))
        strMessage = ShellFormatText(IDS_EXT_SHELL_DEVICE_NAME, static_cast<LPCTSTR>(strName));
    else if (strName.GetLength() > kShellMaxNamePart)
        strMessage = ShellFormatText(IDS_EXT_SHELL_NAME_PART_TOO_LONG, static_cast<LPCTSTR>(strName),
                                     strName.GetLength(), kShellMaxNamePart);
    return strMessage;
}

std::wstring ShellCodePageToWide(const CString& strText)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    std::wstring strWide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), &strWide[0], n);
    return strWide;
}

std::wstring ShellLongPathWide(const CString& strPath)
{
    const std::wstring strWide = ShellCodePageToWide(strPath);
    const DWORD n = ::GetLongPathNameW(strWide.c_str(), nullptr, 0);
    if (n == 0)
        return strWide;
    std::wstring strLong(n, L'\0');
    const DWORD nCopied = ::GetLongPathNameW(strWide.c_str(), &strLong[0], n);
    // The first call counts the terminator and a successful second one does not, so nCopied >= n
    // means the path no longer fits the buffer; the given path is then returned.
    if (nCopied == 0 || nCopied >= n)
        return strWide;
    strLong.resize(nCopied);
    return strLong;
}

namespace {

CString PathUtilJoin(const CString& strFolder, const CString& strName)
{
    CString strPath = strFolder;
    if (!strPath.IsEmpty() && !PathUtilIsSeparator(strPath[strPath.GetLength() - 1]))
        strPath += '\\';
    return strPath + strName;
}

} // namespace

CString ShellNameTakenRefusal(const CString& strFolder, const CString& strName, const CString& strOldPath)
{
    CString strMessage;
    if (strFolder.IsEmpty() || strName.IsEmpty())
        return strMessage;
    const CString strPath = PathUtilJoin(strFolder, strName);
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return strMessage;
    // The item's own name in other letters is no other item's.
    if (!strOldPath.IsEmpty() &&
        ::lstrcmpiW(ShellLongPathWide(strPath).c_str(), ShellLongPathWide(strOldPath).c_str()) == 0)
        return strMessage;
    strMessage = ShellFormatText(IDS_EXT_SHELL_NAME_TAKEN, static_cast<LPCTSTR>(strName));
    return strMessage;
}

CString ShellRenameFailureMessage(const CString& strOldPath, const CString& strName, HRESULT hr)
{
    CString strMessage;
    char szCurrent[MAX_PATH + 1] = {};
    const DWORD nCurrent = ::GetCurrentDirectoryA(MAX_PATH, szCurrent);
    CString strCurrent(nCurrent > 0 && nCurrent <= MAX_PATH ? szCurrent : "");
    CString strOld = strOldPath;
    strOld.TrimRight("\\/");
    strCurrent.TrimRight("\\/");
    // The prefix must end where a path part ends. With the old path "C:\work", a current directory
    // of "C:\work" or "C:\work\sub" counts, but "C:\workshop" does not, as its character at 7 is
    // no separator.
    const bool bHoldsCurrent =
        !strOld.IsEmpty() && strCurrent.GetLength() >= strOld.GetLength() &&
        strCurrent.Left(strOld.GetLength()).CompareNoCase(strOld) == 0 &&
        (strCurrent.GetLength() == strOld.GetLength() || PathUtilIsSeparator(strCurrent[strOld.GetLength()]));
    if (bHoldsCurrent)
        strMessage = ShellFormatText(IDS_EXT_SHELL_FOLDER_IN_USE, static_cast<LPCTSTR>(strOldPath));
    else
        strMessage = ShellFormatText(IDS_EXT_SHELL_RENAME_FAILED, static_cast<LPCTSTR>(strOldPath),
                                     static_cast<LPCTSTR>(strName), static_cast<unsigned>(hr));
    return strMessage;
}

CString ShellCreateFolderFailureMessage(const CString& strPath, DWORD dwError)
{
    CString strMessage;
    strMessage = ShellFormatText(IDS_EXT_SHELL_CREATE_FOLDER_FAILED, static_cast<LPCTSTR>(strPath),
                                 static_cast<unsigned>(dwError));
    return strMessage;
}

size_t ShellFindCharacterNotInCodePage(const std::wstring& strText, int& nUnits)
{
    for (size_t i = 0; i < strText.size(); i += static_cast<size_t>(nUnits))
    {
        nUnits = i + 1 < strText.size() && IS_HIGH_SURROGATE(strText[i]) && IS_LOW_SURROGATE(strText[i + 1]) ? 2 : 1;
        char szBytes[8] = {};
        const int nBytes =
            ::WideCharToMultiByte(CP_ACP, 0, strText.data() + i, nUnits, szBytes, sizeof(szBytes), nullptr, nullptr);
        wchar_t szBack[4] = {};
        // The character passes when it comes back with the same number of units and the same
        // values; a best-fit replacement converts without an error and shows up in this
        // comparison.
        if (nBytes <= 0 || ::MultiByteToWideChar(CP_ACP, 0, szBytes, nBytes, szBack, 4) != nUnits ||
            !std::equal(strText.data() + i, strText.data() + i + nUnits, szBack))
            return i;
    }
    nUnits = 0;
    return std::wstring::npos;
}

CString ShellCharacterNotInCodePageMessage(const wchar_t* pszCharacter, int nUnits)
{
    unsigned nCode = pszCharacter[0];
    // Joins the pair into one code point: 0xD801 0xDC00 gives 0x10000 + (1 << 10) + 0 = 0x10400,
    // shown as U+10400. With nUnits 2 the caller must pass a valid pair.
    if (nUnits == 2)
        nCode = 0x10000u + ((nCode - 0xD800u) << 10) + (static_cast<unsigned>(pszCharacter[1]) - 0xDC00u);
    CString strCharacter, strMessage;
    strCharacter.Format("U+%04X", nCode);
    strMessage =
        ShellFormatText(IDS_EXT_SHELL_CHARACTER_NOT_IN_CODE_PAGE, static_cast<LPCTSTR>(strCharacter), ::GetACP());
    return strMessage;
}

namespace {

// A message given to the control's own class procedure as UTF-16: a
// subclass of the ANSI kind between would turn a text into ANSI and back.
LRESULT PathUtilSendToClassW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    wchar_t szClass[64] = {};
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // A null instance asks for the classes the system provides. When that finds none, the message
    // goes through SendMessageW and so through the subclasses. The direct call runs on the calling
    // thread, which should be the window's own.
    if (::GetClassNameW(hWnd, szClass, 64) > 0 && ::GetClassInfoExW(nullptr, szClass, &wc) && wc.lpfnWndProc != nullptr)
        return ::CallWindowProcW(wc.lpfnWndProc, hWnd, nMessage, wParam, lParam);
    return ::SendMessageW(hWnd, nMessage, wParam, lParam);
}

} // namespace

void ShellReplaceSelectionWide(HWND hEdit, const std::wstring& strText)
{
    if (hEdit != nullptr)
        PathUtilSendToClassW(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(strText.c_str()));
}

bool ShellResolveShortcut(HWND hWndOwner, const CString& strPath, CString& strTarget)
{
    strTarget.Empty();
    SHFILEINFOA info = {};
    if (strPath.IsEmpty() || ::SHGetFileInfoA(strPath, 0, &info, sizeof(info), SHGFI_ATTRIBUTES) == 0 ||
        (info.dwAttributes & SFGAO_LINK) == 0)
        return false;
    IShellLinkW* pLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&pLink))) ||
        pLink == nullptr)
        return false;
    std::wstring strWide;
    IPersistFile* pFile = nullptr;
    if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))) && pFile != nullptr)
    {
        // The target by the link's item-id list first: the path text a link
        // keeps may be its ANSI form (a best fit naming another file).
        wchar_t szTarget[MAX_PATH * 2] = {};
        // The link has to be loaded before it can be resolved. Without SLR_NO_UI the shell may
        // show a dialog owned by hWndOwner while it looks for a missing target.
        if (SUCCEEDED(pFile->Load(ShellCodePageToWide(strPath).c_str(), STGM_READ)) &&
            SUCCEEDED(pLink->Resolve(hWndOwner, SLR_ANY_MATCH)))
        {
            LPITEMIDLIST pidlTarget = nullptr;
            if (SUCCEEDED(pLink->GetIDList(&pidlTarget)) && pidlTarget != nullptr &&
                ::SHGetPathFromIDListW(pidlTarget, szTarget))
                strWide = szTarget;
            else if (SUCCEEDED(pLink->GetPath(szTarget, MAX_PATH * 2, nullptr, 0)))
                strWide = szTarget;
            if (pidlTarget != nullptr)
                ::CoTaskMemFree(pidlTarget);
        }
        pFile->Release();
    }
    pLink->Release();
    if (!strWide.empty())
        strTarget = PidlPathInCodePage(strWide.c_str());
    // PidlPathInCodePage gives an empty string when no form of the path fits the code page, and a
    // resolved link can still name a file that is gone. Both end as false with an empty target.
    if (strTarget.IsEmpty() || ::GetFileAttributesA(strTarget) == INVALID_FILE_ATTRIBUTES)
    {
        strTarget.Empty();
        return false;
    }
    return true;
}

void ShellSetWindowTextWide(HWND hWnd, const std::wstring& strText)
{
    if (hWnd != nullptr)
        PathUtilSendToClassW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

std::wstring ShellWindowTextWide(HWND hWnd)
{
    if (hWnd == nullptr)
        return std::wstring();
    auto send = [hWnd](UINT nMessage, WPARAM wParam, LPARAM lParam) {
        return PathUtilSendToClassW(hWnd, nMessage, wParam, lParam);
    };
    const LRESULT nLength = send(WM_GETTEXTLENGTH, 0, 0);
    if (nLength <= 0)
        return std::wstring();
    std::wstring strText(static_cast<size_t>(nLength) + 1, L'\0');
    const LRESULT nCopied = send(WM_GETTEXT, static_cast<WPARAM>(nLength + 1), reinterpret_cast<LPARAM>(&strText[0]));
    // WM_GETTEXTLENGTH may report more than the text holds, so the string is cut to the count
    // copied, which also drops the room for the terminator.
    strText.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
    return strText;
}

std::wstring ShellClipboardText(HWND hWndOwner)
{
    std::wstring strText;
    if (!::OpenClipboard(hWndOwner))
        return strText;
    if (const HANDLE hData = ::GetClipboardData(CF_UNICODETEXT))
    {
        if (const auto* psz = static_cast<const wchar_t*>(::GlobalLock(hData)))
        {
            // The block's size bounds the scan, so a text without a terminator is not read past
            // its end. The handle stays the clipboard's, hence the copy and no free.
            const size_t nMax = ::GlobalSize(hData) / sizeof(wchar_t);
            size_t n = 0;
            while (n < nMax && psz[n] != 0)
                ++n;
            strText.assign(psz, n);
            ::GlobalUnlock(hData);
        }
    }
    ::CloseClipboard();
    return strText;
}

CString ShellLoadText(UINT nStringId)
{
    CString strText;
    if (!g_ResourceManager->LoadString(strText, nStringId))
        strText.Empty();
    return strText;
}

// The arguments must match the format specifiers of the resource string in number, order and type,
// since nothing checks them. A CString has to be passed as LPCTSTR, as the callers here do.
CString ShellFormatText(UINT nFormatId, ...)
{
    const CString strFormat = ShellLoadText(nFormatId);
    CString strText;
    if (strFormat.IsEmpty())
        return strText;
    va_list args;
    va_start(args, nFormatId);
    strText.FormatV(strFormat, args);
    va_end(args);
    return strText;
}
