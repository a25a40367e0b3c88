// The file dialog held to the file the user chose, by real clicks, keys and
// pastes on folders with hostile names (blanks and dots starting or ending a
// name, names the code page lacks, names that differ by case only, long
// names, shortcuts to files and folders): a chosen row passes its exact
// name; a shortcut is resolved before the overwrite question, one to a
// folder opens it; the first click on a row only selects it; a name typed
// where no folder is shown, a drive that does not exist and a folder among
// several names are told; the question answers No unless Yes is chosen; a
// Cancel leaves the results as they were. Last, generated folders and ways
// in against a small model of what each way must give.
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_path_utils.h"

#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring ChoiceWide(const std::string& str)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, str.c_str(), static_cast<int>(str.size()), nullptr, 0);
    std::wstring strWide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, str.c_str(), static_cast<int>(str.size()), &strWide[0], n);
    return strWide;
}

// A UTF-16 text for a failure message (each character the code page lacks
// as its code).
std::string ChoiceShow(const std::wstring& str)
{
    std::string strShown;
    for (wchar_t ch : str)
    {
        char sz[16] = {};
        if (ch >= 0x20 && ch < 0x7F)
            strShown += static_cast<char>(ch);
        else
        {
            wsprintfA(sz, "<U+%04X>", static_cast<unsigned>(ch));
            strShown += sz;
        }
    }
    return "\"" + strShown + "\"";
}

// The literal form of a path: a blank or dot ending a part is kept.
std::wstring ChoiceLiteral(const std::wstring& strPath)
{
    return L"\\\\?\\" + strPath;
}

// Whether an ANSI path the dialog answered reaches, opened as a program
// opens it, the item of a path (its literal form): the same file or folder
// of the same volume.
bool ChoiceSameItem(const std::string& strPath, const std::wstring& strItem)
{
    auto identity = [](HANDLE hFile, BY_HANDLE_FILE_INFORMATION& info) {
        const bool bRead = hFile != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(hFile, &info);
        if (hFile != INVALID_HANDLE_VALUE)
            ::CloseHandle(hFile);
        return bRead;
    };
    const DWORD dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    BY_HANDLE_FILE_INFORMATION a = {}, b = {};
    return !strPath.empty() &&
           identity(
               ::CreateFileA(strPath.c_str(), 0, dwShare, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
               a) &&
           identity(::CreateFileW(ChoiceLiteral(strItem).c_str(), 0, dwShare, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                    b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// What a file holds, read by the ANSI path the dialog answered, as a
// program that was given it opens it; "(none)" when it opens nothing.
std::string ChoiceContent(const std::string& strPath)
{
    const HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return "(none)";
    char szData[256] = {};
    DWORD dwRead = 0;
    ::ReadFile(hFile, szData, sizeof(szData) - 1, &dwRead, nullptr);
    ::CloseHandle(hFile);
    return std::string(szData, dwRead);
}

// A folder tree made by exact UTF-16 names (the literal form keeps a blank
// or dot ending a name), each file holding a marker, removed the same way.
class ChoiceTree
{
public:
    explicit ChoiceTree(const char* pszPrefix) : m_temp(pszPrefix), m_strRoot(ChoiceWide(m_temp.Root())) {}
    ~ChoiceTree() { RemoveBelow(m_strRoot); }
    ChoiceTree(const ChoiceTree&) = delete;
    ChoiceTree& operator=(const ChoiceTree&) = delete;

    const std::wstring& Root() const { return m_strRoot; }
    std::wstring Path(const std::wstring& strRelative) const { return m_strRoot + L"\\" + strRelative; }
    std::string AnsiPath(const std::string& strRelative) const { return m_temp.Path(strRelative); }

    bool Folder(const std::wstring& strRelative) const
    {
        return ::CreateDirectoryW(ChoiceLiteral(Path(strRelative)).c_str(), nullptr) != FALSE;
    }
    bool File(const std::wstring& strRelative, const std::string& strContent) const
    {
        const HANDLE hFile = ::CreateFileW(ChoiceLiteral(Path(strRelative)).c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return false;
        DWORD dwWritten = 0;
        ::WriteFile(hFile, strContent.data(), static_cast<DWORD>(strContent.size()), &dwWritten, nullptr);
        ::CloseHandle(hFile);
        return dwWritten == strContent.size();
    }
    // Folders, then files with their contents; false when one is not made.
    bool Make(std::initializer_list<const wchar_t*> folders,
              std::initializer_list<std::pair<const wchar_t*, const char*>> files) const
    {
        for (const wchar_t* pszFolder : folders)
            if (!Folder(pszFolder))
                return false;
        for (const auto& file : files)
            if (!File(file.first, file.second))
                return false;
        return true;
    }
    // A shortcut (its name ends in ".lnk") to a file or folder of the tree.
    bool Shortcut(const std::wstring& strRelative, const std::wstring& strTarget) const
    {
        IShellLinkW* pLink = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&pLink))))
            return false;
        bool bSaved = false;
        IPersistFile* pFile = nullptr;
        if (SUCCEEDED(pLink->SetPath(Path(strTarget).c_str())) &&
            SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))))
        {
            bSaved = SUCCEEDED(pFile->Save(Path(strRelative).c_str(), TRUE));
            pFile->Release();
        }
        pLink->Release();
        return bSaved;
    }
    // Every item below the root by its relative path, with a file's content
    // ("<folder>" for a folder).
    std::map<std::wstring, std::string> Snapshot() const
    {
        std::map<std::wstring, std::string> items;
        Walk(m_strRoot, std::wstring(), items);
        return items;
    }

private:
    // Calls fn with the name and attributes of each item of a folder, read
    // by its literal form.
    static void ForEachIn(const std::wstring& strFolder, const std::function<void(const std::wstring&, DWORD)>& fn)
    {
        WIN32_FIND_DATAW fd = {};
        const HANDLE hFind = ::FindFirstFileW(ChoiceLiteral(strFolder + L"\\*").c_str(), &fd);
        if (hFind == INVALID_HANDLE_VALUE)
            return;
        do
        {
            const std::wstring strName = fd.cFileName;
            if (strName != L"." && strName != L"..")
                fn(strName, fd.dwFileAttributes);
        } while (::FindNextFileW(hFind, &fd));
        ::FindClose(hFind);
    }
    static void Walk(const std::wstring& strFolder, const std::wstring& strRelative,
                     std::map<std::wstring, std::string>& items)
    {
        ForEachIn(strFolder, [&](const std::wstring& strName, DWORD dwAttributes) {
            const std::wstring strItem = strRelative.empty() ? strName : strRelative + L"\\" + strName;
            if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            {
                items[strItem] = "<folder>";
                Walk(strFolder + L"\\" + strName, strItem, items);
                return;
            }
            std::string strContent;
            const HANDLE hFile = ::CreateFileW(ChoiceLiteral(strFolder + L"\\" + strName).c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            if (hFile != INVALID_HANDLE_VALUE)
            {
                char szData[4096];
                DWORD dwRead = 0;
                while (::ReadFile(hFile, szData, sizeof(szData), &dwRead, nullptr) && dwRead > 0)
                    strContent.append(szData, dwRead);
                ::CloseHandle(hFile);
            }
            items[strItem] = strContent;
        });
    }
    // Removes what is below a folder by the literal forms (the temporary
    // tree's ANSI removal reaches no name a blank or dot ends, nor one the
    // code page lacks).
    static void RemoveBelow(const std::wstring& strFolder)
    {
        ForEachIn(strFolder, [&](const std::wstring& strName, DWORD dwAttributes) {
            const std::wstring strItem = ChoiceLiteral(strFolder + L"\\" + strName);
            ::SetFileAttributesW(strItem.c_str(), dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
            if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            {
                RemoveBelow(strFolder + L"\\" + strName);
                ::RemoveDirectoryW(strItem.c_str());
            }
            else
                ::DeleteFileW(strItem.c_str());
        });
    }

    test_support::TempTree m_temp;
    std::wstring m_strRoot;
};

// The message box in front of this thread's windows, if one is.
CExtMsgBox* ChoiceMsgBox()
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
}

bool ChoiceShown(CExtShellDialogFile& dlg)
{
    return dlg.GetSafeHwnd() != nullptr && ::IsWindowVisible(dlg.GetSafeHwnd()) != FALSE;
}

HWND ChoiceNameBox(CExtShellDialogFile& dlg)
{
    return ::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT);
}

// The row showing exactly this text; -1 when none does.
int ChoiceRow(CExtShellListCtrl& list, const std::wstring& strText)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (ChoiceWide(std::string(list.GetItemText(i, 0))) == strText)
            return i;
    return -1;
}

// The rows' texts as the list shows them (for a failure message).
std::string ChoiceRows(CExtShellListCtrl& list)
{
    std::string strRows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        strRows += ChoiceShow(ChoiceWide(std::string(list.GetItemText(i, 0)))) + " ";
    return strRows;
}

// The dialog run modally by the first step of a script of real input; the
// later steps run in its loop and in the loops of the boxes it opens. Each
// press waits until the pointer stands over the window pressed.
class ChoiceRun
{
public:
    explicit ChoiceRun(CExtShellDialogFile& dlg) : m_dlg(dlg)
    {
        m_script.Add([this] { m_nResult = static_cast<int>(m_dlg.DoModal()); });
        m_script.AddUntil([this] { return ChoiceShown(m_dlg) && m_dlg.GetList().GetItemCount() > 0; });
    }
    // A step while the dialog shows.
    void Do(std::function<void()> fn)
    {
        m_script.Add([this, fn] {
            if (ChoiceShown(m_dlg))
                fn();
        });
    }
    // A wait for a condition (passed once the dialog ended).
    void Until(std::function<bool()> fn)
    {
        m_script.AddUntil([this, fn] { return !ChoiceShown(m_dlg) || fn(); });
    }
    // Presses of the left button (two make a double click, whatever the
    // load: they come in one go) on a window at a point read from it then,
    // with a modifier key held.
    void Press(std::function<HWND()> fnWindow, std::function<POINT(HWND)> fnPoint, int nPresses, WORD vkModifier = 0)
    {
        auto target = std::make_shared<std::pair<HWND, POINT>>();
        m_script.Add([=] {
            target->first = fnWindow();
            target->second = target->first != nullptr ? fnPoint(target->first) : POINT{0, 0};
            test_support::MouseMoveTo(target->second);
        });
        m_script.AddUntil(
            [=] { return target->first == nullptr || test_support::PointerOver(target->first, target->second); });
        m_script.Add([=] {
            if (target->first == nullptr)
                return;
            if (vkModifier != 0)
                test_support::KeyEvent(vkModifier, false);
            for (int i = 0; i < nPresses; ++i)
            {
                test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
                test_support::MouseButton(MOUSEEVENTF_LEFTUP);
            }
            if (vkModifier != 0)
                test_support::KeyEvent(vkModifier, true);
        });
    }
    // Presses on the label of the row showing this text.
    void PressRow(const std::wstring& strRow, int nPresses, WORD vkModifier = 0)
    {
        CExtShellListCtrl& list = m_dlg.GetList();
        PressRowFound([&list, strRow] { return ChoiceRow(list, strRow); }, nPresses, vkModifier);
    }
    // The same on the row a finder answers (-1: none yet).
    void PressRowFound(std::function<int()> fnRow, int nPresses, WORD vkModifier = 0)
    {
        CExtShellListCtrl& list = m_dlg.GetList();
        Until([fnRow] { return fnRow() >= 0; });
        Press([this]() -> HWND { return ChoiceShown(m_dlg) ? m_dlg.GetList().GetSafeHwnd() : nullptr; },
              [&list, fnRow](HWND) { return RowPoint(list, fnRow()); }, nPresses, vkModifier);
    }
    // A point of a row's label on the screen (the row scrolled into view).
    static POINT RowPoint(CExtShellListCtrl& list, int nRow)
    {
        list.EnsureVisible(nRow, FALSE);
        // The label's part inside the list (a long name passes its right
        // edge).
        RECT rc = {}, rcClient = {};
        list.GetItemRect(nRow, &rc, LVIR_LABEL);
        ::GetClientRect(list.GetSafeHwnd(), &rcClient);
        ::IntersectRect(&rc, &rc, &rcClient);
        POINT pt = {rc.left + std::min<LONG>(6, (rc.right - rc.left) / 2), (rc.top + rc.bottom) / 2};
        ::ClientToScreen(list.GetSafeHwnd(), &pt);
        return pt;
    }
    // Presses of the left button at a point of the screen, with a modifier
    // held, sent at once (no wait for the pointer: a burst of input).
    static void ClickAt(POINT pt, WORD vkModifier = 0, int nPresses = 1)
    {
        test_support::MouseMoveTo(pt);
        if (vkModifier != 0)
            test_support::KeyEvent(vkModifier, false);
        for (int i = 0; i < nPresses; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        if (vkModifier != 0)
            test_support::KeyEvent(vkModifier, true);
    }
    // The pointer moved over a point and the script held until it stands
    // there over the window (before a burst that starts there).
    void Hover(std::function<HWND()> fnWindow, std::function<POINT(HWND)> fnPoint)
    {
        auto target = std::make_shared<std::pair<HWND, POINT>>();
        m_script.Add([=] {
            target->first = fnWindow();
            target->second = target->first != nullptr ? fnPoint(target->first) : POINT{0, 0};
            test_support::MouseMoveTo(target->second);
        });
        m_script.AddUntil(
            [=] { return target->first == nullptr || test_support::PointerOver(target->first, target->second); });
    }
    // A press in the middle of a control of the dialog (OK once enabled).
    void PressControl(int nId)
    {
        Until([this, nId] { return ::IsWindowEnabled(::GetDlgItem(m_dlg.GetSafeHwnd(), nId)) != FALSE; });
        Press([this, nId]() -> HWND { return ChoiceShown(m_dlg) ? ::GetDlgItem(m_dlg.GetSafeHwnd(), nId) : nullptr; },
              ChoiceCentre, 1);
    }
    // The name box emptied and given the text, typed as the keyboard's
    // Unicode packets or pasted by Ctrl+V; the next step waits until the
    // box shows it.
    void Enter(const std::wstring& strText, bool bPaste = false)
    {
        Do([this, strText, bPaste] {
            const HWND hBox = ChoiceNameBox(m_dlg);
            ::SetForegroundWindow(m_dlg.GetSafeHwnd());
            ::SetFocus(hBox);
            ::SetWindowTextA(hBox, "");
            if (bPaste)
            {
                ChoiceSetClipboard(m_dlg.GetSafeHwnd(), strText);
                test_support::KeyPress('V', {VK_CONTROL});
            }
            else
                test_support::TypeUnicode(strText);
        });
        Until([this, strText] { return ShellWindowTextWide(ChoiceNameBox(m_dlg)) == strText; });
    }
    void Key(WORD vk)
    {
        Do([vk] { test_support::KeyPress(vk); });
    }
    // The box that comes: its text kept, answered by a press on a button
    // (IDYES, IDNO, IDOK) or by a key (VK_ESCAPE, VK_RETURN).
    void Answer(std::vector<std::string>& texts, int nButton, WORD vkKey = 0)
    {
        m_script.AddUntil([this] { return !ChoiceShown(m_dlg) || ChoiceMsgBox() != nullptr; });
        m_script.Add([&texts] {
            CExtMsgBox* pBox = ChoiceMsgBox();
            texts.push_back(pBox != nullptr ? std::string(pBox->GetMsgText()) : "(no box)");
        });
        if (vkKey != 0)
            m_script.Add([vkKey] {
                if (ChoiceMsgBox() != nullptr)
                    test_support::KeyPress(vkKey);
            });
        else
            Press(
                [nButton]() -> HWND {
                    CExtMsgBox* pBox = ChoiceMsgBox();
                    return pBox != nullptr ? ::GetDlgItem(pBox->GetSafeHwnd(), nButton) : nullptr;
                },
                ChoiceCentre, 1);
        m_script.AddUntil([] { return ChoiceMsgBox() == nullptr; });
    }
    // Cancels the dialog if it still shows; its result.
    int Finish()
    {
        Do([this] { ::PostMessageA(m_dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); });
        m_script.Run([this] {
            if (CExtMsgBox* pBox = ChoiceMsgBox())
                pBox->EndDialog(IDCANCEL);
            if (m_dlg.GetSafeHwnd() != nullptr)
                m_dlg.EndDialog(-2);
        });
        return m_nResult;
    }

    static POINT ChoiceCentre(HWND hWnd)
    {
        RECT rc = {};
        ::GetWindowRect(hWnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    static void ChoiceSetClipboard(HWND hWndOwner, const std::wstring& strText)
    {
        if (!::OpenClipboard(hWndOwner))
            return;
        ::EmptyClipboard();
        const size_t nBytes = (strText.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nBytes))
        {
            std::memcpy(::GlobalLock(hData), strText.c_str(), nBytes);
            ::GlobalUnlock(hData);
            if (::SetClipboardData(CF_UNICODETEXT, hData) == nullptr)
                ::GlobalFree(hData);
        }
        ::CloseClipboard();
    }

private:
    CExtShellDialogFile& m_dlg;
    test_support::StepScript m_script;
    int m_nResult = 0;
};

std::vector<std::string> ChoicePaths(const CExtShellDialogFile& dlg)
{
    std::vector<std::string> paths;
    for (INT_PTR i = 0; i < dlg.m_arrResultPaths.GetSize(); ++i)
        paths.emplace_back(dlg.m_arrResultPaths[i]);
    return paths;
}

// What each result path opens.
std::vector<std::string> ChoiceContents(const CExtShellDialogFile& dlg)
{
    std::vector<std::string> contents;
    for (const std::string& strPath : ChoicePaths(dlg))
        contents.push_back(ChoiceContent(strPath));
    return contents;
}

// The path a question "The file ... already exists. Overwrite it?" names.
std::string ChoiceQuestionPath(const std::string& strQuestion)
{
    const std::string strStart = "The file ", strEnd = " already exists. Overwrite it?";
    if (strQuestion.size() < strStart.size() + strEnd.size() ||
        strQuestion.compare(0, strStart.size(), strStart) != 0 ||
        strQuestion.compare(strQuestion.size() - strEnd.size(), strEnd.size(), strEnd) != 0)
        return std::string();
    return strQuestion.substr(strStart.size(), strQuestion.size() - strStart.size() - strEnd.size());
}

class FileDialogChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        char szKey[64];
        wsprintfA(szKey, "LeilaoTests-filechoice-%lu", ::GetCurrentProcessId());
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    // Opens in the tree's "show", nothing remembered; the result paths hold
    // a mark, so that a Cancel is seen to leave them.
    void Prepare(CExtShellDialogFile& dlg, const ChoiceTree& tree, const char* pszFilter = "All files|*.*||",
                 bool bChangeDirectory = true)
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_dwOptions &=
            ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER |
              CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR);
        if (bChangeDirectory)
            dlg.m_dwOptions |= CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR;
        dlg.m_strInitialFolderPath = tree.AnsiPath("show").c_str();
        dlg.m_bAutoComplete = false;
        dlg.GetFilterCombo().SetFilterString(pszFilter);
        dlg.m_arrResultPaths.RemoveAll();
        dlg.m_arrResultPaths.Add(kUnchanged);
    }

    static constexpr const char* kUnchanged = "(as before)";
    char m_szDirectory[MAX_PATH] = {};
    std::string m_strKey;
};

TEST_F(FileDialogChoiceTest, ARowWhoseNameStartsWithABlankIsTheFileChosen)
{
    ChoiceTree tree("schoiceblank");
    ASSERT_TRUE(
        tree.Make({L"show"}, {{L"show\\ lead.txt", "blank"}, {L"show\\lead.txt", "plain"}, {L"show\\a.txt", "a"}}));
    const auto before = tree.Snapshot();
    const std::string strBlank = tree.AnsiPath("show\\ lead.txt");
    // Open: a double click.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        run.PressRow(L" lead.txt", 2);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{strBlank}, ChoicePaths(dlg));
        EXPECT_EQ(std::vector<std::string>{"blank"}, ChoiceContents(dlg));
    }
    // Open several: the row and another one, by a click and a Ctrl+click.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN_MULTIPLE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::wstring strBox;
        run.PressRow(L" lead.txt", 1);
        run.PressRow(L"a.txt", 1, VK_CONTROL);
        run.Until([&] { return ShellWindowTextWide(ChoiceNameBox(dlg)).find(L"a.txt") != std::wstring::npos; });
        run.Do([&] { strBox = ShellWindowTextWide(ChoiceNameBox(dlg)); });
        // What the box and the list hold as OK is pressed (for a failure).
        std::string strAtOk;
        run.Until([&] { return ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE; });
        run.Press(
            [&]() -> HWND {
                if (!ChoiceShown(dlg))
                    return nullptr;
                std::vector<int> rows;
                dlg.GetList().GetSelectedItems(rows);
                strAtOk = ChoiceShow(ShellWindowTextWide(ChoiceNameBox(dlg))) + ", " + std::to_string(rows.size()) +
                          " rows selected of " + ChoiceRows(dlg.GetList());
                return ::GetDlgItem(dlg.GetSafeHwnd(), IDOK);
            },
            ChoiceRun::ChoiceCentre, 1);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(L"\" lead.txt\" \"a.txt\"", strBox);
        std::vector<std::string> contents = ChoiceContents(dlg);
        std::sort(contents.begin(), contents.end());
        EXPECT_EQ((std::vector<std::string>{"a", "blank"}), contents) << "at OK: " << strAtOk;
    }
    // Save: the question names the row's own file.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::vector<std::string> questions;
        run.PressRow(L" lead.txt", 2);
        run.Answer(questions, IDYES);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{"The file " + strBlank + " already exists. Overwrite it?"}, questions);
        EXPECT_EQ(std::vector<std::string>{strBlank}, ChoicePaths(dlg));
    }
    EXPECT_EQ(before, tree.Snapshot());
}

// A click on the row the dialog selected arms the list view's own rename,
// which selects that row alone as it starts (and is refused): a Ctrl+click
// or a Shift+click on another row before it comes keeps both rows, past the
// double click's time, and OK opens both.
TEST_F(FileDialogChoiceTest, ACtrlClickRightAfterAClickOnTheSelectedRowKeepsBothRows)
{
    ChoiceTree tree("schoicekeep");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\a.txt", "a"}, {L"show\\b.txt", "b"}}));
    const DWORD dwDoubleClick = ::GetDoubleClickTime();
    for (const WORD vkModifier : {WORD(VK_CONTROL), WORD(VK_SHIFT)})
    {
        SCOPED_TRACE(vkModifier == VK_CONTROL ? "Ctrl+click" : "Shift+click");
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN_MULTIPLE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        run.PressRow(L"a.txt", 1);
        run.PressRow(L"b.txt", 1, vkModifier);
        DWORD dwClicked = 0;
        run.Do([&] { dwClicked = ::GetTickCount(); });
        // (Time is what is tested here: the list view's own rename comes the
        // double click's time after the first click.)
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        std::string strSeen;
        run.Do([&] {
            std::vector<int> rows;
            dlg.GetList().GetSelectedItems(rows);
            strSeen = std::to_string(rows.size()) + " rows selected, the box " +
                      ChoiceShow(ShellWindowTextWide(ChoiceNameBox(dlg)));
        });
        run.PressControl(IDOK);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ("2 rows selected, the box \"\"a.txt\" \"b.txt\"\"", strSeen);
        std::vector<std::string> contents = ChoiceContents(dlg);
        std::sort(contents.begin(), contents.end());
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), contents);
    }
}

TEST_F(FileDialogChoiceTest, AShortcutIsResolvedBeforeTheQuestionAndOneToAFolderOpensIt)
{
    ChoiceTree tree("schoicelnk");
    ASSERT_TRUE(tree.Make({L"show", L"other"}, {{L"show\\a.txt", "a"},
                                                {L"other\\o.txt", "o"},
                                                {L"other\\\u03A9target.txt", "omega"},
                                                {L"other\\Otarget.txt", "best fit"}}));
    ASSERT_TRUE(tree.Shortcut(L"show\\doc.lnk", L"other\\o.txt"));
    ASSERT_TRUE(tree.Shortcut(L"show\\omega.lnk", L"other\\\u03A9target.txt"));
    ASSERT_TRUE(tree.Shortcut(L"show\\dir.lnk", L"other"));
    const auto before = tree.Snapshot();
    const std::string strTarget = tree.AnsiPath("other\\o.txt");
    const std::string strQuestion = "The file " + strTarget + " already exists. Overwrite it?";
    // Save, the shortcut typed: the question names the file that will be
    // written, and the results are that file's.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::vector<std::string> questions;
        run.Enter(L"doc.lnk");
        run.Key(VK_RETURN);
        run.Answer(questions, IDYES);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{strQuestion}, questions);
        EXPECT_EQ(std::vector<std::string>{strTarget}, ChoicePaths(dlg));
        EXPECT_EQ("\"" + strTarget + "\"", std::string(dlg.m_strResultText));
    }
    // Save, its row chosen: the same question; No leaves the dialog open,
    // and a Cancel the results as they were.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::vector<std::string> questions;
        run.PressRow(L"doc.lnk", 1);
        run.Until([&] { return ShellWindowTextWide(ChoiceNameBox(dlg)) == L"doc.lnk"; });
        run.PressControl(IDOK);
        run.Answer(questions, IDNO);
        EXPECT_EQ(IDCANCEL, run.Finish());
        EXPECT_EQ(std::vector<std::string>{strQuestion}, questions);
        EXPECT_EQ(std::vector<std::string>{kUnchanged}, ChoicePaths(dlg));
    }
    // Open: a shortcut to a file the code page cannot name gives that file
    // (never its best fit's); one to a folder opens the folder.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        run.PressRow(L"omega.lnk", 2);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{"omega"}, ChoiceContents(dlg));
    }
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::string strShown;
        run.PressRow(L"dir.lnk", 2);
        run.Until([&] { return ChoiceRow(dlg.GetList(), L"o.txt") >= 0; });
        run.Do([&] { strShown = dlg.GetList().GetCurrentFolder().GetPath(); });
        EXPECT_EQ(IDCANCEL, run.Finish());
        EXPECT_TRUE(ChoiceSameItem(strShown, tree.Path(L"other"))) << strShown;
        EXPECT_EQ(std::vector<std::string>{kUnchanged}, ChoicePaths(dlg));
    }
    // Open several: a shortcut to a folder among the names is told.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN_MULTIPLE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::vector<std::string> messages;
        run.Enter(L"\"a.txt\" \"dir.lnk\"");
        run.Key(VK_RETURN);
        run.Answer(messages, IDOK);
        EXPECT_EQ(IDCANCEL, run.Finish());
        EXPECT_EQ(std::vector<std::string>{"The name dir.lnk is a folder: open it, or leave it out of the names."},
                  messages);
    }
    EXPECT_EQ(before, tree.Snapshot());
}

TEST_F(FileDialogChoiceTest, TheFirstClickOnARowOnlySelectsIt)
{
    ChoiceTree tree("schoiceclick");
    ASSERT_TRUE(tree.Make({L"show", L"show\\fold"}, {{L"show\\a.txt", "a"}}));
    const auto before = tree.Snapshot();
    const DWORD dwDoubleClick = ::GetDoubleClickTime();
    auto editor = [](CExtShellDialogFile& dlg) {
        return reinterpret_cast<HWND>(::SendMessageA(dlg.GetList().GetSafeHwnd(), LVM_GETEDITCONTROL, 0, 0));
    };
    // The dialog selected the first row itself; a click on it, the list
    // not focused, only focuses the list: past the double click's time no
    // rename has started, and the name typed then is saved.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        bool bSelectedFirst = false, bEditor = true;
        DWORD dwClicked = 0;
        run.Do([&] {
            bSelectedFirst = ChoiceRow(dlg.GetList(), L"fold") == 0 &&
                             (dlg.GetList().GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED) != 0 &&
                             ::GetFocus() != dlg.GetList().GetSafeHwnd();
        });
        run.PressRow(L"fold", 1);
        run.Do([&] { dwClicked = ::GetTickCount(); });
        // (Time is what is tested here: the list view's own rename comes
        // the double click's time after the click.)
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        run.Do([&] { bEditor = editor(dlg) != nullptr; });
        // So does a click on the tree's focused folder, the tree not focused.
        bool bTreeEditor = true;
        run.Do([&] { ::SetFocus(ChoiceNameBox(dlg)); });
        run.Press([&]() -> HWND { return dlg.GetTree().GetSafeHwnd(); },
                  [&](HWND hWnd) {
                      CRect rc;
                      dlg.GetTree().GetItemPartRect(dlg.GetTree().GetFocusedItem(), rc, CExtTreeCtrl::PartLabel);
                      POINT pt = {rc.left + 4, rc.CenterPoint().y};
                      ::ClientToScreen(hWnd, &pt);
                      return pt;
                  },
                  1);
        run.Do([&] { dwClicked = ::GetTickCount(); });
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        run.Do([&] { bTreeEditor = dlg.GetTree().GetEditorWindow() != nullptr; });
        run.Enter(L"new.txt");
        run.Key(VK_RETURN);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_TRUE(bSelectedFirst);
        EXPECT_FALSE(bEditor);
        EXPECT_FALSE(bTreeEditor);
        EXPECT_EQ(std::vector<std::string>{tree.AnsiPath("show\\new.txt")}, ChoicePaths(dlg));
    }
    // On the row selected and focused in the focused list: a double click
    // opens the row and starts no rename; a click after the double click's
    // time renames, and so does F2.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        DWORD dwClicked = 0;
        std::vector<std::string> seen;
        auto note = [&](const char* pszWhat) {
            run.Do([&, pszWhat] {
                seen.push_back(std::string(pszWhat) + (editor(dlg) != nullptr ? " edits" : " no edit"));
            });
        };
        run.PressRow(L"a.txt", 1);
        run.Do([&] { dwClicked = ::GetTickCount(); });
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        run.PressRow(L"a.txt", 1);
        run.Until([&] { return editor(dlg) != nullptr; });
        note("second click");
        run.Key(VK_ESCAPE);
        run.Until([&] { return editor(dlg) == nullptr; });
        run.Key(VK_F2);
        run.Until([&] { return editor(dlg) != nullptr; });
        note("F2");
        run.Key(VK_ESCAPE);
        run.Until([&] { return editor(dlg) == nullptr; });
        run.Do([&] { dwClicked = ::GetTickCount(); });
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        run.PressRow(L"fold", 1);
        run.Do([&] { dwClicked = ::GetTickCount(); });
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        run.PressRow(L"fold", 2);
        run.Until([&] { return dlg.GetList().GetItemCount() == 0; });
        run.Do([&] { dwClicked = ::GetTickCount(); });
        run.Until([&] { return ::GetTickCount() - dwClicked > dwDoubleClick + 300; });
        note("double click");
        EXPECT_EQ(IDCANCEL, run.Finish());
        EXPECT_EQ((std::vector<std::string>{"second click edits", "F2 edits", "double click no edit"}), seen);
    }
    EXPECT_EQ(before, tree.Snapshot());
}

TEST_F(FileDialogChoiceTest, ANameTypedWhereNoFolderIsShownIsRefused)
{
    ChoiceTree tree("schoicepc");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\a.txt", "a"}}));
    const auto before = tree.Snapshot();
    // The folders from "show" up to the drive's root, then My Computer
    // (no path).
    std::vector<std::string> levels;
    for (std::string strLevel = tree.AnsiPath("show"); !strLevel.empty();)
    {
        const size_t nSeparator = strLevel.rfind('\\');
        strLevel = nSeparator == 2 && strLevel.size() > 3                    ? strLevel.substr(0, 3)
                   : nSeparator == std::string::npos || strLevel.size() == 3 ? std::string()
                                                                             : strLevel.substr(0, nSeparator);
        levels.push_back(strLevel);
    }
    // Reached by Backspace from "show" (the current directory then the last
    // folder shown), or shown first (no folder to start in).
    struct Case
    {
        int nMode;
        bool bChangeDirectory;
        bool bClick;
        bool bBackspace;
    };
    for (const Case& c : {Case{CExtShellDialogFile::__DM_OPEN, true, true, true},
                          Case{CExtShellDialogFile::__DM_OPEN, false, false, false},
                          Case{CExtShellDialogFile::__DM_SAVE, true, false, false}})
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg, tree, "All files|*.*||", c.bChangeDirectory);
        if (!c.bBackspace)
            dlg.m_strInitialFolderPath.Empty();
        // The current directory holds an e.txt: a name taken from it would
        // be found there.
        ::SetCurrentDirectoryA(tree.AnsiPath("show").c_str());
        ASSERT_TRUE(tree.File(L"show\\e.txt", "current"));
        ChoiceRun run(dlg);
        std::vector<std::string> messages;
        CString strView;
        for (const std::string& strLevel : levels)
        {
            if (!c.bBackspace && !strLevel.empty())
                continue;
            run.Do([&] {
                if (c.bBackspace)
                {
                    dlg.GetList().SetFocus();
                    test_support::KeyPress(VK_BACK);
                }
            });
            run.Until([&, strLevel] {
                const CExtPIDL& pidl = dlg.GetList().GetCurrentFolder();
                return pidl.GetPtr() != nullptr && ::lstrcmpiA(pidl.GetPath(), strLevel.c_str()) == 0 &&
                       (!strLevel.empty() || !pidl.IsEmpty());
            });
        }
        run.Do([&] { strView = dlg.GetList().GetCurrentFolder().GetDisplayName(); });
        run.Enter(L"e.txt");
        if (c.bClick)
            run.PressControl(IDOK);
        else
            run.Key(VK_RETURN);
        run.Answer(messages, IDOK);
        // A full path is a name there too (Open).
        if (c.nMode == CExtShellDialogFile::__DM_OPEN)
        {
            run.Enter(ChoiceWide(tree.AnsiPath("show\\a.txt")));
            run.Key(VK_RETURN);
        }
        const int nResult = run.Finish();
        ASSERT_TRUE(::DeleteFileA(tree.AnsiPath("show\\e.txt").c_str()));
        EXPECT_EQ(std::vector<std::string>{"The name e.txt needs a folder, and " + std::string(strView) +
                                           " is none: open a folder, or type a full path."},
                  messages)
            << c.nMode << " " << c.bChangeDirectory;
        if (c.nMode == CExtShellDialogFile::__DM_OPEN)
        {
            EXPECT_EQ(IDOK, nResult);
            EXPECT_EQ(std::vector<std::string>{"a"}, ChoiceContents(dlg)) << c.bChangeDirectory;
        }
        else
        {
            EXPECT_EQ(IDCANCEL, nResult);
            EXPECT_EQ(std::vector<std::string>{kUnchanged}, ChoicePaths(dlg));
        }
    }
    EXPECT_EQ(before, tree.Snapshot());
}

TEST_F(FileDialogChoiceTest, AMissingDriveAFolderAmongNamesAndTheQuestionAreAnsweredAndCancelKeepsTheResults)
{
    ChoiceTree tree("schoicetold");
    ASSERT_TRUE(tree.Make({L"show", L"show\\fold"}, {{L"show\\a.txt", "a"}, {L"show\\exists.txt", "exists"}}));
    const auto before = tree.Snapshot();
    char chMissing = 0;
    for (char ch = 'Q'; ch <= 'Y' && chMissing == 0; ++ch)
        if ((::GetLogicalDrives() & (1UL << (ch - 'A'))) == 0)
            chMissing = ch;
    ASSERT_NE(0, chMissing);
    const std::string strDrive = std::string(1, chMissing) + ":";
    const std::string strQuestion = "The file " + tree.AnsiPath("show\\exists.txt") + " already exists. Overwrite it?";
    const std::string strFold = "The name fold is a folder: open it, or leave it out of the names.";
    const std::string strNoDrive = "The folder " + strDrive + "\\ does not exist. Check the path typed.";
    struct Case
    {
        int nMode;
        std::string strTyped;
        int nButton;
        WORD vkKey;
        std::string strMessage;
    };
    const int kSave = CExtShellDialogFile::__DM_SAVE, kSeveral = CExtShellDialogFile::__DM_OPEN_MULTIPLE;
    // Each is answered, the dialog stays; the name typed after it is taken
    // (Save), or the dialog is cancelled (the results as before).
    for (const Case& c :
         {Case{kSave, strDrive, IDOK, 0, strNoDrive}, Case{kSave, strDrive + "x.txt", 0, VK_RETURN, strNoDrive},
          Case{kSeveral, "\"a.txt\" \"fold\"", IDOK, 0, strFold}, Case{kSave, "exists.txt", 0, VK_ESCAPE, strQuestion},
          Case{kSave, "exists.txt", 0, VK_RETURN, strQuestion}, Case{kSave, "exists.txt", IDNO, 0, strQuestion}})
    {
        for (bool bSaveAfter : {false, true})
        {
            if (bSaveAfter && c.nMode != kSave)
                continue;
            CExtShellDialogFile dlg(nullptr, c.nMode);
            Prepare(dlg, tree);
            ChoiceRun run(dlg);
            std::vector<std::string> messages;
            run.Enter(ChoiceWide(c.strTyped));
            run.Key(VK_RETURN);
            run.Answer(messages, c.nButton, c.vkKey);
            if (bSaveAfter)
            {
                // The name box has the focus, its text selected: typing
                // replaces it.
                run.Do([] { test_support::TypeUnicode(L"other.txt"); });
                run.Until([&] { return ShellWindowTextWide(ChoiceNameBox(dlg)) == L"other.txt"; });
                run.Key(VK_RETURN);
            }
            const int nResult = run.Finish();
            EXPECT_EQ(std::vector<std::string>{c.strMessage}, messages) << c.strTyped << " " << c.vkKey;
            EXPECT_EQ(bSaveAfter ? IDOK : IDCANCEL, nResult) << c.strTyped << " " << c.vkKey;
            EXPECT_EQ(std::vector<std::string>{bSaveAfter ? tree.AnsiPath("show\\other.txt") : kUnchanged},
                      ChoicePaths(dlg))
                << c.strTyped << " " << c.vkKey;
        }
    }
    EXPECT_EQ(before, tree.Snapshot());
}

TEST_F(FileDialogChoiceTest, ANewFolderNamedAfterAnItemIsRefusedAndItsNameStaysForAnother)
{
    ChoiceTree tree("schoicenew");
    ASSERT_TRUE(tree.Make({L"show", L"show\\dir"}, {{L"show\\a.txt", "a"}}));
    const auto before = tree.Snapshot();
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg, tree);
    ChoiceRun run(dlg);
    auto newFolder = []() -> HWND {
        const HWND hActive = ::GetActiveWindow();
        return ::GetDlgItem(hActive, IDC_EXT_SHELL_CREATE_FOLDER_EDIT) != nullptr ? hActive : nullptr;
    };
    auto edit = [&] { return ::GetDlgItem(newFolder(), IDC_EXT_SHELL_CREATE_FOLDER_EDIT); };
    std::vector<std::string> messages, kept;
    run.PressControl(IDC_EXT_SHELL_FILE_NEW_FOLDER);
    run.Until([&] { return newFolder() != nullptr; });
    for (const wchar_t* pszName : {L"A.TXT", L"DIR", L"x*", L"..", L"made"})
    {
        // The edit's text is selected: the typing replaces it.
        run.Do([pszName] { test_support::TypeUnicode(pszName); });
        run.Until([&, pszName] { return ShellWindowTextWide(edit()) == pszName; });
        run.Key(VK_RETURN);
        if (std::wstring(pszName) == L"made")
            break;
        run.Answer(messages, IDOK);
        // The dialog stays, its edit focused with the name selected.
        run.Until([&] { return newFolder() != nullptr && ::GetFocus() == edit(); });
        run.Do([&] {
            DWORD dwStart = 0, dwEnd = 0;
            ::SendMessageA(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
            kept.push_back(std::string(CString(ShellWindowTextWide(edit()).c_str())) +
                           (dwStart == 0 && dwEnd == ShellWindowTextWide(edit()).size() ? "" : " (not selected)"));
        });
    }
    run.Until([&] { return newFolder() == nullptr; });
    EXPECT_EQ(IDCANCEL, run.Finish());
    auto taken = [](const char* pszName) {
        return std::string("The name ") + pszName +
               " is already taken: this folder holds a file or folder of that name.";
    };
    EXPECT_EQ((std::vector<std::string>{taken("A.TXT"), taken("DIR"),
                                        "The name x* holds the character '*', which a file name cannot hold.",
                                        "The name .. stands for a folder itself or its parent; no file or folder can "
                                        "have it."}),
              messages);
    EXPECT_EQ((std::vector<std::string>{"A.TXT", "DIR", "x*", ".."}), kept);
    auto after = tree.Snapshot();
    EXPECT_EQ("<folder>", after[L"show\\made"]);
    after.erase(L"show\\made");
    EXPECT_EQ(before, after);
}

TEST_F(FileDialogChoiceTest, ANameThatOnlyStartsAFolderNameNamesNoFolder)
{
    ChoiceTree tree("schoiceprefix");
    ASSERT_TRUE(tree.Make({L"show", L"show\\newer"}, {{L"show\\new.txt", "new"}}));
    // "new" is new.txt by the filter's extension (Open), "ne" a new file
    // (Save); the folder "newer" opens only by its own name.
    struct Case
    {
        int nMode;
        const wchar_t* pszTyped;
        bool bPressOk;
        std::string strPath;
    };
    for (const Case& c :
         {Case{CExtShellDialogFile::__DM_OPEN, L"new", false, tree.AnsiPath("show\\new.txt")},
          Case{CExtShellDialogFile::__DM_SAVE, L"ne", true, tree.AnsiPath("show\\ne.txt")},
          Case{CExtShellDialogFile::__DM_SAVE, L"newer\\ne", false, tree.AnsiPath("show\\newer\\ne.txt")}})
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg, tree, "Text files|*.txt|All files|*.*||");
        ChoiceRun run(dlg);
        run.Enter(c.pszTyped);
        if (c.bPressOk)
            run.PressControl(IDOK);
        else
            run.Key(VK_RETURN);
        EXPECT_EQ(IDOK, run.Finish()) << c.strPath;
        EXPECT_EQ(std::vector<std::string>{c.strPath}, ChoicePaths(dlg));
    }
}

// The moment of OK: input that comes at once after a click in the list or
// the last typed key (one burst, no pause between) finds the box and OK as
// the list and the text make them.
TEST_F(FileDialogChoiceTest, OkRightAfterAClickOrAKeyTakesWhatTheDialogShows)
{
    ChoiceTree tree("schoiceburst");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\a.txt", "a"}, {L"show\\b.txt", "b"}, {L"show\\x y.txt", "xy"}}));
    const auto before = tree.Snapshot();
    auto okPoint = [](CExtShellDialogFile& dlg) {
        return ChoiceRun::ChoiceCentre(::GetDlgItem(dlg.GetSafeHwnd(), IDOK));
    };
    // Open several: a click, then a Ctrl+click and OK in one burst.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN_MULTIPLE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        CExtShellListCtrl& list = dlg.GetList();
        run.PressRow(L"a.txt", 1);
        run.Hover([&] { return list.GetSafeHwnd(); },
                  [&](HWND) { return ChoiceRun::RowPoint(list, ChoiceRow(list, L"x y.txt")); });
        run.Do([&] {
            ChoiceRun::ClickAt(ChoiceRun::RowPoint(list, ChoiceRow(list, L"x y.txt")), VK_CONTROL);
            ChoiceRun::ClickAt(okPoint(dlg));
        });
        run.Until([] { return false; });
        EXPECT_EQ(IDOK, run.Finish());
        std::vector<std::string> contents = ChoiceContents(dlg);
        std::sort(contents.begin(), contents.end());
        EXPECT_EQ((std::vector<std::string>{"a", "xy"}), contents);
    }
    // Open: a click on another row and OK in one burst.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        CExtShellListCtrl& list = dlg.GetList();
        run.PressRow(L"a.txt", 1);
        run.Hover([&] { return list.GetSafeHwnd(); },
                  [&](HWND) { return ChoiceRun::RowPoint(list, ChoiceRow(list, L"b.txt")); });
        run.Do([&] {
            ChoiceRun::ClickAt(ChoiceRun::RowPoint(list, ChoiceRow(list, L"b.txt")));
            ChoiceRun::ClickAt(okPoint(dlg));
        });
        run.Until([] { return false; });
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{"b"}, ChoiceContents(dlg));
    }
    // Save: a new name typed into the empty box and Save clicked at once
    // after its last key (OK was disabled while the box was empty).
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        run.Do([&] { ::SetFocus(ChoiceNameBox(dlg)); });
        run.Hover([&] { return ::GetDlgItem(dlg.GetSafeHwnd(), IDOK); }, ChoiceRun::ChoiceCentre);
        run.Do([&] {
            test_support::TypeUnicode(L"fresh.txt");
            ChoiceRun::ClickAt(okPoint(dlg));
        });
        run.Until([] { return false; });
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(std::vector<std::string>{tree.AnsiPath("show\\fresh.txt")}, ChoicePaths(dlg));
    }
    EXPECT_EQ(before, tree.Snapshot());
}

// OK with the box empty beside the row the fill selected: the dialog ends
// with that row's file or does not end; never IDOK with no file.
TEST_F(FileDialogChoiceTest, OkWithTheNameBoxEmptyNeverEndsWithoutAFile)
{
    ChoiceTree tree("schoiceempty");
    ASSERT_TRUE(
        tree.Make({L"show", L"show\\sub"}, {{L"show\\a.txt", "a"}, {L"show\\b.txt", "b"}, {L"show\\sub\\c.txt", "c"}}));
    const auto before = tree.Snapshot();
    for (int nMode :
         {CExtShellDialogFile::__DM_OPEN, CExtShellDialogFile::__DM_OPEN_MULTIPLE, CExtShellDialogFile::__DM_SAVE})
    {
        SCOPED_TRACE("mode " + std::to_string(nMode));
        CExtShellDialogFile dlg(nullptr, nMode);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        CExtShellListCtrl& list = dlg.GetList();
        std::vector<std::string> boxes;
        std::wstring strSelected, strBoxAtOk = L"(not shown)";
        bool bOkEnabled = false;
        // The list given the focus selects its first row; the box is empty.
        run.Do([&] { list.SetFocus(); });
        run.Until([&] {
            std::vector<int> rows;
            list.GetSelectedItems(rows);
            return rows.size() == 1;
        });
        run.Do([&] {
            std::vector<int> rows;
            list.GetSelectedItems(rows);
            strSelected = ChoiceWide(std::string(list.GetItemText(rows.front(), 0)));
            ::SetWindowTextA(ChoiceNameBox(dlg), "");
        });
        // A click on the selected row changes no selection.
        run.PressRowFound([&] { return ChoiceRow(list, strSelected); }, 1);
        run.Hover([&] { return ::GetDlgItem(dlg.GetSafeHwnd(), IDOK); }, ChoiceRun::ChoiceCentre);
        run.Do([&] {
            strBoxAtOk = ShellWindowTextWide(ChoiceNameBox(dlg));
            bOkEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE;
            ChoiceRun::ClickAt(ChoiceRun::ChoiceCentre(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)));
        });
        if (nMode == CExtShellDialogFile::__DM_SAVE)
            run.Do([&] {
                if (CExtMsgBox* pBox = ChoiceMsgBox())
                {
                    boxes.push_back(std::string(pBox->GetMsgText()));
                    test_support::KeyPress(VK_ESCAPE);
                }
            });
        const int nResult = run.Finish();
        if (nResult == IDOK)
        {
            ASSERT_EQ(1U, ChoicePaths(dlg).size()) << "box at OK " << ChoiceShow(strBoxAtOk);
            EXPECT_TRUE(ChoiceSameItem(ChoicePaths(dlg)[0], tree.Path(L"show\\" + strSelected))) << ChoicePaths(dlg)[0];
        }
        else
        {
            EXPECT_EQ(IDCANCEL, nResult);
            EXPECT_EQ(std::vector<std::string>{kUnchanged}, ChoicePaths(dlg));
        }
        // Save asks before it takes the row (answered No here).
        if (nMode == CExtShellDialogFile::__DM_SAVE && bOkEnabled)
        {
            EXPECT_EQ(1U, boxes.size());
        }
    }
    // A name typed, then a folder opened (the box empties): OK at once never
    // gives the name typed in the folder left.
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        CExtShellListCtrl& list = dlg.GetList();
        run.Enter(L"a.txt");
        run.PressRow(L"sub", 2);
        run.Until(
            [&] { return ChoiceSameItem(std::string(list.GetCurrentFolder().GetPath()), tree.Path(L"show\\sub")); });
        run.Hover([&] { return ::GetDlgItem(dlg.GetSafeHwnd(), IDOK); }, ChoiceRun::ChoiceCentre);
        run.Do([&] { ChoiceRun::ClickAt(ChoiceRun::ChoiceCentre(::GetDlgItem(dlg.GetSafeHwnd(), IDOK))); });
        const int nResult = run.Finish();
        if (nResult == IDOK)
            EXPECT_EQ(std::vector<std::string>{"c"}, ChoiceContents(dlg));
        else
            EXPECT_EQ(std::vector<std::string>{kUnchanged}, ChoicePaths(dlg));
    }
    EXPECT_EQ(before, tree.Snapshot());
}

// The overwrite question names a file whose name ends in a blank or a dot
// by that name, as the row shows it (the result path is its short form,
// which opens it).
TEST_F(FileDialogChoiceTest, TheQuestionNamesAFileEndingInABlankOrADotByItsName)
{
    ChoiceTree tree("schoiceend");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\trail ", "blank"}, {L"show\\dot.", "dot"}, {L"show\\a.txt", "a"}}));
    const auto before = tree.Snapshot();
    const struct
    {
        const wchar_t* pszRow;
        const char* pszRelative;
        const char* pszContent;
    } kCases[] = {{L"trail ", "show\\trail ", "blank"}, {L"dot.", "show\\dot.", "dot"}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(ChoiceShow(c.pszRow));
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        std::vector<std::string> questions;
        run.PressRow(c.pszRow, 1);
        run.PressControl(IDOK);
        run.Answer(questions, IDYES);
        EXPECT_EQ(IDOK, run.Finish());
        EXPECT_EQ(
            std::vector<std::string>{"The file " + tree.AnsiPath(c.pszRelative) + " already exists. Overwrite it?"},
            questions);
        EXPECT_EQ(std::vector<std::string>{c.pszContent}, ChoiceContents(dlg));
    }
    EXPECT_EQ(before, tree.Snapshot());
}

// With the program's language Portuguese (as the client sets it) the
// question and the messages are Portuguese, as their buttons are.
TEST_F(FileDialogChoiceTest, ThePortugueseProgramGetsPortugueseQuestionsAndMessages)
{
    ChoiceTree tree("schoicelang");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\a.txt", "a"}}));
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    const bool bAllowed = pManager->IsCustomLangAllowed();
    const WORD nLang = pManager->GetLangIdDesired();
    pManager->AllowCustomLang(true);
    pManager->SetLangIdDesired(MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN));
    std::vector<std::string> texts, captions;
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg, tree);
        ChoiceRun run(dlg);
        auto captionsOfBox = [&] {
            if (CExtMsgBox* pBox = ChoiceMsgBox())
                for (const auto* pButton : pBox->GetButtons())
                    captions.push_back(std::string(pButton->m_strCaption));
        };
        run.Enter(L"con.txt");
        run.Key(VK_RETURN);
        run.Until([] { return ChoiceMsgBox() != nullptr; });
        run.Do(captionsOfBox);
        run.Answer(texts, IDOK);
        run.Enter(L"a.txt");
        run.Key(VK_RETURN);
        run.Until([] { return ChoiceMsgBox() != nullptr; });
        run.Do(captionsOfBox);
        run.Answer(texts, IDNO);
        EXPECT_EQ(IDCANCEL, run.Finish());
    }
    pManager->AllowCustomLang(bAllowed);
    pManager->SetLangIdDesired(nLang);
    EXPECT_EQ(
        (std::vector<std::string>{"O nome con.txt é o nome de um dispositivo, que nenhum arquivo pode ter.",
                                  "O arquivo " + tree.AnsiPath("show\\a.txt") + " já existe. Deseja substituí-lo?"}),
        texts);
    EXPECT_EQ((std::vector<std::string>{"&OK", "&Sim", "&Não"}), captions);
}

// Two rows whose names differ by case only (a case-sensitive folder, which
// the platform here cannot make: the rows are put in the list as they
// would show): a name typed in either case finds its own row, another case
// the first one.
TEST_F(FileDialogChoiceTest, ARowNamedInTheExactCaseWinsOverOneDifferingByCase)
{
    ChoiceTree tree("schoicecase");
    ASSERT_TRUE(tree.Make({L"show"}, {{L"show\\a.txt", "a"}}));
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg, tree);
    ChoiceRun run(dlg);
    std::vector<int> found, expected;
    run.Do([&] {
        CExtShellListCtrl& list = dlg.GetList();
        list.InsertItem(list.GetItemCount(), "Case.txt");
        list.InsertItem(list.GetItemCount(), "case.txt");
        const int nUpper = ChoiceRow(list, L"Case.txt"), nLower = ChoiceRow(list, L"case.txt");
        expected = {nLower, nUpper, std::min(nUpper, nLower), -1};
        for (const char* pszName : {"case.txt", "Case.txt", "CASE.TXT"})
            found.push_back(FindListItemByName(list, pszName, -1, true));
        found.push_back(FindListItemByName(list, "CASE.TXT", -1, false));
        list.DeleteItem(std::max(nUpper, nLower));
        list.DeleteItem(std::min(nUpper, nLower));
    });
    run.Finish();
    ASSERT_EQ(4U, expected.size());
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_EQ(expected, found);
}

// ---- generated folders and ways in ---------------------------------------------------------------------------

// What the model knows of one item of a generated tree.
struct ChoiceItem
{
    enum Kind
    {
        kFile,
        kFolder,
        kLinkToFile,
        kLinkToFolder,
    };
    Kind kind;
    // Below the root ("show\\ lead.txt").
    std::wstring strRelative;
    // A file's content, a shortcut's target's.
    std::string strMarker;
    // A shortcut's target below the root.
    std::wstring strTarget;
    // Hidden (this platform hides a name starting with a dot): no row.
    bool bHidden = false;

    std::wstring Name() const { return strRelative.substr(strRelative.rfind(L'\\') + 1); }
    bool InShow() const
    {
        return strRelative.compare(0, 5, L"show\\") == 0 && strRelative.find(L'\\', 5) == std::wstring::npos;
    }
    bool IsFile() const { return kind == kFile || kind == kLinkToFile; }
};

// A name the keyboard types into the box: the code page holds it and no
// blank or dot ends it (a name typed so is refused).
bool ChoiceTypable(const std::wstring& strName)
{
    int nUnits = 0;
    return !strName.empty() && strName.back() != L' ' && strName.back() != L'.' &&
           ShellFindCharacterNotInCodePage(strName, nUnits) == std::wstring::npos;
}

bool ChoiceEndsWithNoCase(const std::wstring& strName, const std::wstring& strEnd)
{
    return strName.size() >= strEnd.size() &&
           ::lstrcmpiW(strName.c_str() + strName.size() - strEnd.size(), strEnd.c_str()) == 0;
}

// Makes a tree of hostile names: in "show" (the folder shown) a random
// choice of files (blanks starting or ending a name, dots, names the code
// page lacks beside their best fit, a long name), folders and shortcuts to
// files and to a folder; "show\\sub" holds a name that differs by case only
// from one of "show"; "other" holds the shortcuts' targets.
std::vector<ChoiceItem> ChoiceMakeWorld(const ChoiceTree& tree, std::mt19937& random, int nWorld)
{
    std::vector<ChoiceItem> items;
    auto marker = [&]() { return "w" + std::to_string(nWorld) + "#" + std::to_string(items.size()); };
    auto chance = [&](int nPercent) { return static_cast<int>(random() % 100) < nPercent; };
    auto file = [&](const std::wstring& strRelative) {
        items.push_back({ChoiceItem::kFile, strRelative, marker(), std::wstring()});
        EXPECT_TRUE(tree.File(strRelative, items.back().strMarker)) << ChoiceShow(strRelative);
    };
    for (const wchar_t* pszFolder : {L"show", L"show\\sub", L"other"})
        EXPECT_TRUE(tree.Folder(pszFolder));
    items.push_back({ChoiceItem::kFolder, L"show\\sub", std::string(), std::wstring()});
    const std::vector<std::wstring> names = {
        L" lead.txt", L"  lead.log",     L"lead.txt",    L"report.txt",
        L"x y.txt",   L"a..b.txt",       L".hidden.txt", L"trail ",
        L"dot.",      L"\u03A9mega.txt", L"Omega.txt",   L"\u65E5\u672C.txt",
        L"Case.txt",  L"new.txt",        L"plain",       std::wstring(120, L'L') + L".txt"};
    for (const std::wstring& strName : names)
        if (chance(60))
            file(L"show\\" + strName);
    file(L"show\\sub\\CASE.txt");
    file(L"show\\sub\\inner.txt");
    for (const wchar_t* pszFolder : {L"newer", L" lead dir", L"dir."})
        if (chance(60))
        {
            items.push_back({ChoiceItem::kFolder, std::wstring(L"show\\") + pszFolder, std::string(), std::wstring()});
            EXPECT_TRUE(tree.Folder(items.back().strRelative));
            file(items.back().strRelative + L"\\in.txt");
        }
    std::map<std::wstring, std::string> targets;
    for (const wchar_t* pszTarget :
         {L"other\\target.txt", L"other\\\u03A9target.txt", L"other\\Otarget.txt", L"other\\ lead target.txt"})
    {
        file(pszTarget);
        targets[pszTarget] = items.back().strMarker;
    }
    const std::vector<std::pair<std::wstring, std::wstring>> links = {{L"doc.lnk", L"other\\target.txt"},
                                                                      {L"omega.lnk", L"other\\\u03A9target.txt"},
                                                                      {L" lead link.lnk", L"other\\ lead target.txt"},
                                                                      {L"fold.lnk", L"other"}};
    for (const auto& link : links)
        if (chance(70))
        {
            const bool bFolder = link.second == L"other";
            items.push_back({bFolder ? ChoiceItem::kLinkToFolder : ChoiceItem::kLinkToFile, L"show\\" + link.first,
                             bFolder ? std::string() : targets[link.second], link.second});
            EXPECT_TRUE(tree.Shortcut(items.back().strRelative, link.second)) << ChoiceShow(link.first);
        }
    for (ChoiceItem& item : items)
        item.bHidden =
            (::GetFileAttributesW(ChoiceLiteral(tree.Path(item.strRelative)).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    return items;
}

// The ways in.
enum ChoiceWay
{
    kWayClickOk,
    kWayClickEnter,
    kWayDoubleClick,
    kWayTyped,
    kWayPasted,
    kWayTypedPath,
    kWayTypedNoExtension,
    kWaySeveral,
    kWayRefused,
    kWayNewName,
    kWayCount,
};

const char* ChoiceWayName(int nWay)
{
    static const char* const kNames[] = {"row clicked, OK",
                                         "row clicked, Enter",
                                         "row double-clicked",
                                         "name typed",
                                         "name pasted",
                                         "path typed",
                                         "name typed without its extension",
                                         "several rows",
                                         "refused text",
                                         "new name"};
    return kNames[nWay];
}

// One case: a mode, a way in and what it chooses, and the answer to a
// question.
struct ChoiceCase
{
    int nMode = CExtShellDialogFile::__DM_OPEN;
    int nWay = kWayClickOk;
    std::vector<const ChoiceItem*> chosen;
    // What is typed or pasted.
    std::wstring strText;
    // OK pressed (else Enter) after a typed text.
    bool bPressOk = false;
    // The question's answer: IDYES or IDNO pressed, or VK_ESCAPE or VK_RETURN.
    int nAnswer = IDYES;
    bool bTextFilter = false;
    bool bChangeDirectory = true;

    std::string Describe() const
    {
        std::ostringstream out;
        out << "mode " << nMode << ", " << ChoiceWayName(nWay) << ", items";
        for (const ChoiceItem* pItem : chosen)
            out << " " << ChoiceShow(pItem->strRelative);
        out << ", text " << ChoiceShow(strText) << (bPressOk ? ", OK pressed" : ", Enter") << ", answer "
            << (nAnswer == IDYES       ? "Yes"
                : nAnswer == IDNO      ? "No"
                : nAnswer == VK_ESCAPE ? "Escape"
                                       : "Enter")
            << (bTextFilter ? ", *.txt first" : ", all files") << (bChangeDirectory ? "" : ", current directory kept");
        return out.str();
    }
};

// Letters in other case, at random.
std::wstring ChoiceOtherCase(const std::wstring& strName, std::mt19937& random)
{
    std::wstring strOther = strName;
    for (wchar_t& ch : strOther)
        if (ch < 0x80 && ::IsCharAlphaW(ch) && random() % 2 == 0)
            ch = static_cast<wchar_t>(ch ^ 0x20);
    return strOther;
}

// A row the list shows for an item under the filter.
bool ChoiceShownAsRow(const ChoiceItem& item, bool bTextFilter)
{
    return item.InShow() && !item.bHidden &&
           (!bTextFilter || item.kind == ChoiceItem::kFolder || ChoiceEndsWithNoCase(item.Name(), L".txt"));
}

// A random case over a world; false when the world has nothing for the way
// drawn (another is drawn).
bool ChoiceDrawCase(const std::vector<ChoiceItem>& items, const ChoiceTree& tree, std::mt19937& random, ChoiceCase& c)
{
    c = ChoiceCase();
    c.nMode = static_cast<int>(random() % 3);
    c.nWay = static_cast<int>(random() % kWayCount);
    c.bPressOk = random() % 2 == 0;
    static const int kAnswers[] = {IDYES, IDNO, VK_ESCAPE, VK_RETURN};
    c.nAnswer = kAnswers[random() % 4];
    c.bTextFilter = random() % 3 == 0;
    c.bChangeDirectory = random() % 2 == 0;
    const bool bSeveral = c.nMode == CExtShellDialogFile::__DM_OPEN_MULTIPLE;
    auto pick = [&](const std::function<bool(const ChoiceItem&)>& fnFits) -> const ChoiceItem* {
        std::vector<const ChoiceItem*> fits;
        for (const ChoiceItem& item : items)
            if (fnFits(item))
                fits.push_back(&item);
        return fits.empty() ? nullptr : fits[random() % fits.size()];
    };
    // A name as the box takes it exactly: quoted when it holds a blank.
    auto asTyped = [&](const std::wstring& strName) {
        return strName.find(L' ') != std::wstring::npos ? L"\"" + strName + L"\"" : strName;
    };
    const ChoiceItem* pItem = nullptr;
    switch (c.nWay)
    {
    case kWayClickOk:
    case kWayClickEnter:
    case kWayDoubleClick:
        pItem = pick([&](const ChoiceItem& item) {
            return ChoiceShownAsRow(item, c.bTextFilter) &&
                   (item.kind != ChoiceItem::kFolder || c.nWay == kWayDoubleClick);
        });
        break;
    case kWayTyped:
    case kWayPasted:
        pItem = pick([](const ChoiceItem& item) { return item.InShow() && ChoiceTypable(item.Name()); });
        if (pItem != nullptr)
            c.strText = asTyped(ChoiceOtherCase(pItem->Name(), random));
        break;
    case kWayTypedPath:
        pItem = pick([&](const ChoiceItem& item) {
            return item.kind != ChoiceItem::kFolder && ChoiceTypable(item.Name()) &&
                   item.strRelative.compare(0, 5, L"show\\") == 0;
        });
        if (pItem != nullptr)
            c.strText = asTyped(random() % 2 == 0 ? tree.Path(pItem->strRelative)
                                                  : ChoiceOtherCase(pItem->strRelative.substr(5), random));
        break;
    case kWayTypedNoExtension:
        c.bTextFilter = true;
        pItem = pick([](const ChoiceItem& item) {
            return item.kind == ChoiceItem::kFile && item.InShow() && ChoiceTypable(item.Name()) &&
                   ChoiceEndsWithNoCase(item.Name(), L".txt");
        });
        if (pItem != nullptr)
        {
            const std::wstring strBase = pItem->Name().substr(0, pItem->Name().size() - 4);
            // The bare name must name no other item.
            for (const ChoiceItem& item : items)
                if (item.InShow() && ::lstrcmpiW(item.Name().c_str(), strBase.c_str()) == 0)
                    return false;
            c.strText = asTyped(strBase);
        }
        break;
    case kWaySeveral:
        if (!bSeveral)
            return false;
        for (int i = 0, n = 2 + static_cast<int>(random() % 2); i < n; ++i)
            if (const ChoiceItem* pRow = pick([&](const ChoiceItem& item) {
                    return ChoiceShownAsRow(item, c.bTextFilter) && item.IsFile() &&
                           std::find(c.chosen.begin(), c.chosen.end(), &item) == c.chosen.end();
                }))
                c.chosen.push_back(pRow);
        return c.chosen.size() >= 2;
    case kWayRefused:
    {
        std::vector<std::wstring> texts = {L"con.txt", L"a<b.txt"};
        if ((::GetLogicalDrives() & (1UL << ('Q' - 'A'))) == 0)
            texts.push_back(L"Q:x.txt");
        if (const ChoiceItem* pFile = pick([](const ChoiceItem& item) {
                return item.InShow() && item.kind == ChoiceItem::kFile && ChoiceTypable(item.Name());
            }))
        {
            texts.push_back(asTyped(pFile->Name() + L"."));
            if (bSeveral)
                texts.push_back(L"\"" + pFile->Name() + L"\" \"sub\"");
        }
        c.strText = texts[random() % texts.size()];
        return true;
    }
    case kWayNewName:
    {
        if (c.nMode != CExtShellDialogFile::__DM_SAVE)
            return false;
        static const wchar_t* const kNew[] = {L"fresh", L"brand new", L" lead new", L"ne", L"su"};
        c.strText = kNew[random() % 5];
        for (const ChoiceItem& item : items)
            if (item.InShow() && ChoiceEndsWithNoCase(item.Name(), c.strText) &&
                item.Name().size() <= c.strText.size() + 4)
                return false;
        c.strText = asTyped(c.strText);
        return true;
    }
    default:
        return false;
    }
    if (pItem == nullptr)
        return false;
    c.chosen.push_back(pItem);
    return true;
}

// What a case must give, by the model.
struct ChoiceExpected
{
    bool bEnds = false;
    // The markers of the files returned (sorted), or the path of a new file.
    std::vector<std::string> markers;
    std::string strNewPath;
    // The question asked, with the marker of the file it names.
    bool bQuestion = false;
    std::string strQuestionMarker;
    // The folder the dialog opens (empty: none).
    std::wstring strOpened;
    bool bRefused = false;
};

ChoiceExpected ChoiceModel(const ChoiceCase& c, const ChoiceTree& tree)
{
    ChoiceExpected e;
    const bool bSave = c.nMode == CExtShellDialogFile::__DM_SAVE;
    if (c.nWay == kWayRefused)
    {
        e.bRefused = true;
        return e;
    }
    if (c.nWay == kWayNewName)
    {
        std::wstring strName = c.strText;
        strName.erase(std::remove(strName.begin(), strName.end(), L'"'), strName.end());
        if (c.bTextFilter && !ChoiceEndsWithNoCase(strName, L".txt"))
            strName += L".txt";
        e.bEnds = true;
        e.strNewPath = std::string(CString((tree.Path(L"show\\" + strName)).c_str()));
        return e;
    }
    if (c.nWay == kWaySeveral)
    {
        e.bEnds = true;
        for (const ChoiceItem* pItem : c.chosen)
            e.markers.push_back(pItem->strMarker);
        std::sort(e.markers.begin(), e.markers.end());
        return e;
    }
    const ChoiceItem& item = *c.chosen.front();
    if (item.kind == ChoiceItem::kFolder || item.kind == ChoiceItem::kLinkToFolder)
    {
        e.strOpened = tree.Path(item.kind == ChoiceItem::kFolder ? item.strRelative : item.strTarget);
        return e;
    }
    e.bQuestion = bSave;
    e.strQuestionMarker = item.strMarker;
    e.bEnds = !bSave || c.nAnswer == IDYES;
    if (e.bEnds)
        e.markers.push_back(item.strMarker);
    return e;
}

// The case run for real and checked against the model.
void ChoiceRunCase(const ChoiceCase& c, const ChoiceTree& tree, const std::string& strKey)
{
    const ChoiceExpected e = ChoiceModel(c, tree);
    const auto before = tree.Snapshot();
    CExtShellDialogFile dlg(nullptr, c.nMode);
    dlg.m_strRegKey = strKey.c_str();
    dlg.m_dwOptions &= ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER |
                         CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR);
    if (c.bChangeDirectory)
        dlg.m_dwOptions |= CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR;
    dlg.m_strInitialFolderPath = tree.AnsiPath("show").c_str();
    dlg.m_bAutoComplete = false;
    // The details: one row under the other, whatever the names' lengths.
    dlg.m_nListView = 1;
    dlg.m_dwOptions &= ~CExtShellDialogFile::__FDO_PERSIST_STATE;
    dlg.GetFilterCombo().SetFilterString(c.bTextFilter ? "Text files|*.txt|All files|*.*||" : "All files|*.*||");
    dlg.m_arrResultPaths.Add("(as before)");
    ChoiceRun run(dlg);
    CExtShellListCtrl& list = dlg.GetList();
    auto rowOf = [&list, &tree](const ChoiceItem* pItem) {
        return [&list, &tree, pItem] {
            for (int i = 0; i < list.GetItemCount(); ++i)
                if (const CExtShellItemData* pData = list.GetItemRecord(i))
                    if (ChoiceSameItem(std::string(pData->m_pidl.GetPath()), tree.Path(pItem->strRelative)))
                        return i;
            return -1;
        };
    };
    std::vector<std::string> boxes, unexpected;
    std::string strOpened, strRows;
    run.Do([&] { strRows = ChoiceRows(list); });
    switch (c.nWay)
    {
    case kWayClickOk:
    case kWayClickEnter:
        run.PressRowFound(rowOf(c.chosen.front()), 1);
        run.Until([&] { return !ShellWindowTextWide(ChoiceNameBox(dlg)).empty(); });
        if (c.nWay == kWayClickOk)
            run.PressControl(IDOK);
        else
            run.Key(VK_RETURN);
        break;
    case kWayDoubleClick:
        run.PressRowFound(rowOf(c.chosen.front()), 2);
        break;
    case kWaySeveral:
        for (size_t i = 0; i < c.chosen.size(); ++i)
            run.PressRowFound(rowOf(c.chosen[i]), 1, i == 0 ? 0 : VK_CONTROL);
        run.Until([&] {
            const std::wstring strBox = ShellWindowTextWide(ChoiceNameBox(dlg));
            return static_cast<size_t>(std::count(strBox.begin(), strBox.end(), L'"')) == 2 * c.chosen.size();
        });
        run.PressControl(IDOK);
        break;
    default:
        run.Enter(c.strText, c.nWay == kWayPasted);
        if (c.bPressOk)
            run.PressControl(IDOK);
        else
            run.Key(VK_RETURN);
        break;
    }
    if (e.bQuestion)
    {
        if (c.nAnswer == IDYES || c.nAnswer == IDNO)
            run.Answer(boxes, c.nAnswer);
        else
            run.Answer(boxes, 0, static_cast<WORD>(c.nAnswer));
    }
    else if (e.bRefused)
        run.Answer(boxes, IDOK);
    if (!e.strOpened.empty())
    {
        run.Until([&] { return ChoiceSameItem(std::string(list.GetCurrentFolder().GetPath()), e.strOpened); });
        run.Do([&] { strOpened = list.GetCurrentFolder().GetPath(); });
    }
    // An end expected is waited for; no box may show besides the one
    // expected.
    if (e.bEnds)
        run.Until([] { return false; });
    run.Do([&] {
        if (CExtMsgBox* pBox = ChoiceMsgBox())
        {
            unexpected.push_back(std::string(pBox->GetMsgText()));
            pBox->EndDialog(IDCANCEL);
        }
    });
    const int nResult = run.Finish();
    EXPECT_EQ(e.bEnds ? IDOK : IDCANCEL, nResult) << "rows: " << strRows;
    EXPECT_EQ(std::vector<std::string>(), unexpected);
    if (e.bEnds && e.strNewPath.empty())
    {
        std::vector<std::string> contents = ChoiceContents(dlg);
        std::sort(contents.begin(), contents.end());
        EXPECT_EQ(e.markers, contents) << "paths: " << ::testing::PrintToString(ChoicePaths(dlg));
    }
    else if (e.bEnds)
        EXPECT_EQ(std::vector<std::string>{e.strNewPath}, ChoicePaths(dlg));
    else
        EXPECT_EQ(std::vector<std::string>{"(as before)"}, ChoicePaths(dlg));
    if (e.bQuestion)
    {
        ASSERT_EQ(1U, boxes.size());
        EXPECT_EQ(e.strQuestionMarker, ChoiceContent(ChoiceQuestionPath(boxes[0]))) << boxes[0];
    }
    if (e.bRefused)
    {
        ASSERT_EQ(1U, boxes.size());
        EXPECT_NE("(no box)", boxes[0]);
        EXPECT_FALSE(boxes[0].empty());
    }
    if (!e.strOpened.empty())
    {
        EXPECT_TRUE(ChoiceSameItem(strOpened, e.strOpened)) << strOpened;
    }
    // Nothing on disk changed: the dialog writes nothing.
    EXPECT_EQ(before, tree.Snapshot());
}

class FileDialogChoiceFuzzTest : public FileDialogChoiceTest
{};

// Random trees of hostile names and random ways in, each checked against
// the model: the file returned is the one chosen (by its marker), the
// question names that file, every refusal has its message, nothing on disk
// changes. The pass is bounded by its number of cases; the seed and the
// case are printed with any failure (LEILAO_CHOICE_SEED and
// LEILAO_CHOICE_CASES run others).
TEST_F(FileDialogChoiceFuzzTest, GeneratedFoldersAndWaysInGiveTheFileChosen)
{
    char szValue[32] = {};
    const unsigned nSeed = ::GetEnvironmentVariableA("LEILAO_CHOICE_SEED", szValue, sizeof(szValue)) > 0
                               ? std::strtoul(szValue, nullptr, 10)
                               : 203U;
    const int nCases =
        ::GetEnvironmentVariableA("LEILAO_CHOICE_CASES", szValue, sizeof(szValue)) > 0 ? std::atoi(szValue) : 16;
    const int kCasesAWorld = 8;
    std::mt19937 random(nSeed);
    for (int nWorld = 0; nWorld * kCasesAWorld < nCases; ++nWorld)
    {
        ChoiceTree tree("schoicegen");
        const std::vector<ChoiceItem> items = ChoiceMakeWorld(tree, random, nWorld);
        std::string strWorld;
        for (const ChoiceItem& item : items)
            strWorld += " " + ChoiceShow(item.strRelative);
        for (int nCase = nWorld * kCasesAWorld; nCase < std::min(nCases, (nWorld + 1) * kCasesAWorld); ++nCase)
        {
            ChoiceCase c;
            while (!ChoiceDrawCase(items, tree, random, c))
            {}
            SCOPED_TRACE("seed " + std::to_string(nSeed) + " case " + std::to_string(nCase) + ": " + c.Describe() +
                         "; the tree:" + strWorld);
            ChoiceRunCase(c, tree, m_strKey);
        }
    }
}

// ---- the moment of OK: generated sequences of input ------------------------------------------------------------

// The dialog keeping what it shows each time OK is taken (a click on OK,
// Enter and a double click all come here): the name box's text and the
// rows selected.
class ChoiceRecordingDialog : public CExtShellDialogFile
{
public:
    using CExtShellDialogFile::CExtShellDialogFile;
    void OnOK() override
    {
        m_strBoxAtOk = ShellWindowTextWide(::GetDlgItem(m_hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT));
        m_selectedAtOk.clear();
        std::vector<int> rows;
        GetList().GetSelectedItems(rows);
        for (int nRow : rows)
            m_selectedAtOk.insert(ChoiceWide(std::string(GetList().GetItemText(nRow, 0))));
        ++m_nOks;
        CExtShellDialogFile::OnOK();
    }

    std::wstring m_strBoxAtOk;
    std::set<std::wstring> m_selectedAtOk;
    int m_nOks = 0;
};

// The names a user reads in the box: each quoted one, or the whole text.
std::set<std::wstring> ChoiceNamesInBox(const std::wstring& strBox)
{
    std::set<std::wstring> names;
    if (strBox.find(L'"') == std::wstring::npos)
    {
        const size_t nFirst = strBox.find_first_not_of(L' ');
        if (nFirst != std::wstring::npos)
            names.insert(strBox.substr(nFirst, strBox.find_last_not_of(L' ') + 1 - nFirst));
        return names;
    }
    for (size_t nOpen = strBox.find(L'"'); nOpen != std::wstring::npos;)
    {
        const size_t nClose = strBox.find(L'"', nOpen + 1);
        if (nClose == std::wstring::npos)
            break;
        names.insert(strBox.substr(nOpen + 1, nClose - nOpen - 1));
        nOpen = strBox.find(L'"', nClose + 1);
    }
    return names;
}

// One input of a sequence; a pause before it lets everything sent so far be
// handled (the next step of the script comes once the queue is empty).
struct OkAction
{
    enum Kind
    {
        kClick,
        kCtrlClick,
        kShiftClick,
        kType,
        kPressOk,
        kEnter,
        kDoubleClick,
    };
    Kind kind = kClick;
    int nRow = 0;
    std::wstring strText;
    bool bPause = false;

    bool IsClick() const { return kind == kClick || kind == kCtrlClick || kind == kShiftClick; }
    std::string Describe() const
    {
        static const char* const kNames[] = {"click", "Ctrl+click", "Shift+click", "type",
                                             "OK",    "Enter",      "double click"};
        std::string str = std::string(bPause ? "(pause) " : "") + kNames[kind];
        if (IsClick() || kind == kDoubleClick)
            str += " row " + std::to_string(nRow);
        if (kind == kType)
            str += " " + ChoiceShow(strText);
        return str;
    }
};

struct OkSequence
{
    int nMode = CExtShellDialogFile::__DM_OPEN;
    // The inputs; the last one takes OK (OK, Enter or a double click).
    std::vector<OkAction> actions;

    std::string Describe() const
    {
        std::string str = "mode " + std::to_string(nMode) + ":";
        for (const OkAction& action : actions)
            str += " " + action.Describe() + ";";
        return str;
    }
};

// The folder of the sequences: files only (a row opens nothing), names
// with blanks, all in the code page, by row order once sorted by name.
const std::vector<std::pair<std::wstring, std::string>>& OkFiles()
{
    static const std::vector<std::pair<std::wstring, std::string>> kFiles = {
        {L" lead.txt", "lead"}, {L"a.txt", "a"}, {L"b.txt", "b"},    {L"c.txt", "c"},
        {L"d.log", "d"},        {L"e.txt", "e"}, {L"x y.txt", "xy"},
    };
    return kFiles;
}

// A random sequence. A plain click never lands on a row that may be
// selected already (that click would start a rename); a double click never
// follows a click on its row at once.
OkSequence OkDraw(std::mt19937& random, int nRows)
{
    OkSequence seq;
    static const int kModes[] = {CExtShellDialogFile::__DM_OPEN, CExtShellDialogFile::__DM_OPEN_MULTIPLE,
                                 CExtShellDialogFile::__DM_SAVE};
    seq.nMode = kModes[random() % 3];
    // Rows that may be selected: the first (the list selects it when it takes
    // the focus), every row touched, all after a Shift+click.
    std::set<int> maySelected = {0};
    int nLastClicked = -1;
    const int nInputs = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < nInputs; ++i)
    {
        OkAction action;
        action.bPause = random() % 2 == 0;
        const int nKind = static_cast<int>(random() % 4);
        if (nKind == 3)
        {
            action.kind = OkAction::kType;
            const bool bNew = seq.nMode == CExtShellDialogFile::__DM_SAVE && random() % 3 == 0;
            const int nRow = static_cast<int>(random() % nRows);
            const std::wstring strName =
                bNew ? (random() % 2 == 0 ? L"fresh.txt" : L"new one.txt") : OkFiles()[static_cast<size_t>(nRow)].first;
            action.strText = strName.find(L' ') != std::wstring::npos ? L"\"" + strName + L"\"" : strName;
            if (!bNew)
                maySelected.insert(nRow);
            nLastClicked = -1;
        }
        else
        {
            action.kind = nKind == 0 ? OkAction::kClick : nKind == 1 ? OkAction::kCtrlClick : OkAction::kShiftClick;
            std::vector<int> free;
            for (int nRow = 0; nRow < nRows; ++nRow)
                if (maySelected.count(nRow) == 0)
                    free.push_back(nRow);
            if (action.kind == OkAction::kClick && free.empty())
                action.kind = OkAction::kCtrlClick;
            action.nRow =
                action.kind == OkAction::kClick ? free[random() % free.size()] : static_cast<int>(random() % nRows);
            maySelected.insert(action.nRow);
            if (action.kind == OkAction::kShiftClick)
                for (int nRow = 0; nRow < nRows; ++nRow)
                    maySelected.insert(nRow);
            nLastClicked = action.nRow;
        }
        seq.actions.push_back(action);
    }
    OkAction last;
    last.bPause = random() % 2 == 0;
    const int nLast = static_cast<int>(random() % 3);
    last.kind = nLast == 0 ? OkAction::kPressOk : nLast == 1 ? OkAction::kEnter : OkAction::kDoubleClick;
    if (last.kind == OkAction::kDoubleClick)
    {
        std::vector<int> rows;
        for (int nRow = 0; nRow < nRows; ++nRow)
            if (nRow != nLastClicked)
                rows.push_back(nRow);
        last.nRow = rows[random() % rows.size()];
    }
    seq.actions.push_back(last);
    return seq;
}

// The sequence run for real; what broke the property, empty when nothing.
std::string OkRunSequence(const OkSequence& seq, const ChoiceTree& tree, const std::string& strKey,
                          int* pResult = nullptr)
{
    const auto before = tree.Snapshot();
    ChoiceRecordingDialog dlg(nullptr, seq.nMode);
    dlg.m_strRegKey = strKey.c_str();
    dlg.m_dwOptions &= ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER |
                         CExtShellDialogFile::__FDO_PERSIST_STATE);
    dlg.m_strInitialFolderPath = tree.AnsiPath("show").c_str();
    dlg.m_bAutoComplete = false;
    dlg.m_nListView = 1;
    dlg.GetFilterCombo().SetFilterString("All files|*.*||");
    dlg.m_arrResultPaths.Add("(as before)");
    ChoiceRun run(dlg);
    CExtShellListCtrl& list = dlg.GetList();
    const size_t nFiles = OkFiles().size();
    run.Until([&] { return static_cast<size_t>(list.GetItemCount()) == nFiles; });
    // Rows by name, whatever order the list keeps.
    std::vector<std::wstring> rowNames;
    for (const auto& file : OkFiles())
        rowNames.push_back(file.first);
    auto rowPoint = [&list, rowNames](int nRow) {
        return ChoiceRun::RowPoint(list, ChoiceRow(list, rowNames[static_cast<size_t>(nRow)]));
    };
    auto boxPoint = [&dlg] { return ChoiceRun::ChoiceCentre(ChoiceNameBox(dlg)); };
    auto okPoint = [&dlg] { return ChoiceRun::ChoiceCentre(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)); };
    auto send = [&](const OkAction& action) {
        switch (action.kind)
        {
        case OkAction::kClick:
        case OkAction::kCtrlClick:
        case OkAction::kShiftClick:
            ChoiceRun::ClickAt(rowPoint(action.nRow), action.kind == OkAction::kCtrlClick    ? VK_CONTROL
                                                      : action.kind == OkAction::kShiftClick ? VK_SHIFT
                                                                                             : 0);
            break;
        case OkAction::kType:
            ChoiceRun::ClickAt(boxPoint());
            test_support::KeyPress(VK_END);
            test_support::KeyPress(VK_HOME, {VK_SHIFT});
            test_support::TypeUnicode(action.strText);
            break;
        case OkAction::kPressOk:
            ChoiceRun::ClickAt(okPoint());
            break;
        case OkAction::kEnter:
            test_support::KeyPress(VK_RETURN);
            break;
        case OkAction::kDoubleClick:
            ChoiceRun::ClickAt(rowPoint(action.nRow), 0, 2);
            break;
        }
    };
    // Each run of inputs without a pause between is sent in one step, after
    // the pointer stands over its first target.
    for (size_t i = 0; i < seq.actions.size();)
    {
        size_t nEnd = i + 1;
        while (nEnd < seq.actions.size() && !seq.actions[nEnd].bPause)
            ++nEnd;
        const OkAction& first = seq.actions[i];
        if (first.kind != OkAction::kEnter)
            run.Hover([&dlg] { return dlg.GetSafeHwnd(); },
                      [=](HWND) {
                          return first.kind == OkAction::kType      ? boxPoint()
                                 : first.kind == OkAction::kPressOk ? okPoint()
                                                                    : rowPoint(first.nRow);
                      });
        run.Do([=] {
            for (size_t k = i; k < nEnd; ++k)
                send(seq.actions[k]);
        });
        i = nEnd;
    }
    // The overwrite question answered Yes (any other box is kept, and
    // closed).
    std::vector<std::string> boxes;
    run.Do([&] {
        if (CExtMsgBox* pBox = ChoiceMsgBox())
            boxes.push_back(std::string(pBox->GetMsgText()));
    });
    run.Press(
        []() -> HWND {
            CExtMsgBox* pBox = ChoiceMsgBox();
            if (pBox == nullptr)
                return nullptr;
            const HWND hYes = ::GetDlgItem(pBox->GetSafeHwnd(), IDYES);
            return hYes != nullptr ? hYes : ::GetDlgItem(pBox->GetSafeHwnd(), IDOK);
        },
        ChoiceRun::ChoiceCentre, 1);
    run.Until([] { return ChoiceMsgBox() == nullptr; });
    const int nResult = run.Finish();
    if (pResult != nullptr)
        *pResult = nResult;

    std::ostringstream failure;
    const std::vector<std::string> paths = ChoicePaths(dlg);
    const OkAction& lastAction = seq.actions.back();
    if (nResult == IDOK && paths.empty())
        failure << "IDOK with no path. ";
    // What OK was to take: the names the box showed, or with none the rows
    // selected.
    std::set<std::wstring> shown = ChoiceNamesInBox(dlg.m_strBoxAtOk);
    if (shown.empty())
        shown = dlg.m_selectedAtOk;
    if (nResult == IDOK)
    {
        std::vector<std::string> expected, got;
        for (const std::wstring& strName : shown)
        {
            std::string strMarker = "(new) " + std::string(CString(tree.Path(L"show\\" + strName).c_str()));
            for (const auto& file : OkFiles())
                if (file.first == strName)
                    strMarker = file.second;
            expected.push_back(strMarker);
        }
        for (const std::string& strPath : paths)
        {
            const std::string strContent = ChoiceContent(strPath);
            got.push_back(strContent == "(none)" ? "(new) " + strPath : strContent);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        if (expected != got)
            failure << "returned " << ::testing::PrintToString(got) << ", shown " << ::testing::PrintToString(expected)
                    << ". ";
    }
    else if (nResult != IDCANCEL || paths != std::vector<std::string>{"(as before)"})
        failure << "result " << nResult << " with paths " << ::testing::PrintToString(paths) << ". ";
    // After a click in the list (or a double click) the box shows what the
    // list selects, when OK is taken.
    const OkAction& beforeOk = seq.actions.size() > 1 ? seq.actions[seq.actions.size() - 2] : lastAction;
    if (dlg.m_nOks > 0 && (lastAction.kind == OkAction::kDoubleClick || beforeOk.IsClick()) &&
        ChoiceNamesInBox(dlg.m_strBoxAtOk) != dlg.m_selectedAtOk)
    {
        failure << "box " << ChoiceShow(dlg.m_strBoxAtOk) << " at OK beside rows";
        for (const std::wstring& strRow : dlg.m_selectedAtOk)
            failure << " " << ChoiceShow(strRow);
        failure << ". ";
    }
    if (!boxes.empty() &&
        (seq.nMode != CExtShellDialogFile::__DM_SAVE || boxes.size() > 1 || ChoiceQuestionPath(boxes[0]).empty()))
        failure << "boxes " << ::testing::PrintToString(boxes) << ". ";
    if (before != tree.Snapshot())
        failure << "the folder changed. ";
    return failure.str();
}

// Sequences of clicks, Ctrl- and Shift-clicks, typing and OK (a click,
// Enter or a double click), sent at once or with pauses: what OK returns is
// exactly what the dialog showed when OK was taken (the names in the box,
// or with none the rows selected), and IDOK always comes with a path. The
// pass is bounded by its number of cases; a failure names the seed, the
// case and the shortest sequence found that still fails
// (LEILAO_OK_SEED and LEILAO_OK_CASES run others).
TEST_F(FileDialogChoiceFuzzTest, WhatOkReturnsIsWhatTheDialogShowedWhenOkWasTaken)
{
    char szValue[32] = {};
    const unsigned nSeed = ::GetEnvironmentVariableA("LEILAO_OK_SEED", szValue, sizeof(szValue)) > 0
                               ? std::strtoul(szValue, nullptr, 10)
                               : 211U;
    const int nCases =
        ::GetEnvironmentVariableA("LEILAO_OK_CASES", szValue, sizeof(szValue)) > 0 ? std::atoi(szValue) : 12;
    ChoiceTree tree("schoiceok");
    ASSERT_TRUE(tree.Folder(L"show"));
    for (const auto& file : OkFiles())
        ASSERT_TRUE(tree.File(L"show\\" + file.first, file.second));
    std::mt19937 random(nSeed);
    int nEnded = 0;
    for (int nCase = 0; nCase < nCases; ++nCase)
    {
        OkSequence seq = OkDraw(random, static_cast<int>(OkFiles().size()));
        int nResult = 0;
        std::string strFailure = OkRunSequence(seq, tree, m_strKey, &nResult);
        if (nResult == IDOK)
            ++nEnded;
        if (strFailure.empty())
            continue;
        // Reduced: inputs before the last dropped one at a time while the
        // sequence still fails.
        const std::string strFirst = seq.Describe() + " -> " + strFailure;
        for (size_t i = 0; i + 1 < seq.actions.size();)
        {
            OkSequence smaller = seq;
            smaller.actions.erase(smaller.actions.begin() + static_cast<std::ptrdiff_t>(i));
            const std::string strSmaller = OkRunSequence(smaller, tree, m_strKey);
            if (strSmaller.empty())
                ++i;
            else
            {
                seq = smaller;
                strFailure = strSmaller;
            }
        }
        ADD_FAILURE() << "seed " << nSeed << " case " << nCase << ": " << strFirst << "\nreduced: " << seq.Describe()
                      << " -> " << strFailure;
    }
    // Most sequences end the dialog (one that does not says little).
    EXPECT_GE(2 * nEnded, nCases) << "seed " << nSeed;
}

} // namespace
