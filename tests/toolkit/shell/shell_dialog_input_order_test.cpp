// The delayed messages of the dialogs against the input the user gave after
// the event that armed them: the tree's delayed focus after a keyboard move
// (the file dialog's list and name box follow it; the folder browser's
// Folder box), and the folder browser's OK and Make New Folder reading the
// Folder box. The tree's delay
// is 1 ms here, so that its timer comes at the first moment the thread has
// no input left; the keys carry the message times of a typist of a given
// speed, and where the 500 ms delay would have ended among them the script
// stops sending until the timer's work is done. The result must be what
// the dialog showed when OK was taken, whatever the speed, and the disk
// unchanged but for what the user named.
#include "toolkit/shell/shell_browse_dialog.h"
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"

#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tree's delay while these tests run: its timer fires once the input
// sent so far is handled.
constexpr UINT kOrderTreeDelayMs = 1;
// The delay the program runs with (where it ends among the keys of a typist
// the script stops sending).
constexpr DWORD kOrderRealDelayMs = 500;

// Every file and folder below a root, relative (folders end in '\').
void OrderWalk(const std::string& strFolder, const std::string& strRelative, std::set<std::string>& items)
{
    WIN32_FIND_DATAA fd = {};
    const HANDLE hFind = ::FindFirstFileA((strFolder + "\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::string strName = fd.cFileName;
        if (strName == "." || strName == "..")
            continue;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        {
            items.insert(strRelative + strName + "\\");
            OrderWalk(strFolder + "\\" + strName, strRelative + strName + "\\", items);
        }
        else
            items.insert(strRelative + strName);
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
}

std::set<std::string> OrderSnapshot(const std::string& strRoot)
{
    std::set<std::string> items;
    OrderWalk(strRoot, std::string(), items);
    return items;
}

std::string OrderText(HWND hWnd)
{
    char sz[MAX_PATH * 2] = {};
    ::GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

CExtMsgBox* OrderMsgBox()
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
}

POINT OrderCentre(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A key of a typist: the character's Unicode packet, pressed and released,
// with the message time given.
void OrderAddChar(std::vector<INPUT>& inputs, char ch, DWORD dwTime)
{
    for (DWORD dwUp : {0UL, static_cast<DWORD>(KEYEVENTF_KEYUP)})
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(ch));
        in.ki.dwFlags = KEYEVENTF_UNICODE | dwUp;
        in.ki.time = dwTime;
        inputs.push_back(in);
    }
}

void OrderAddKey(std::vector<INPUT>& inputs, WORD vk, DWORD dwTime, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    in.ki.time = dwTime;
    inputs.push_back(in);
}

void OrderAddPress(std::vector<INPUT>& inputs, WORD vk, DWORD dwTime)
{
    OrderAddKey(inputs, vk, dwTime, false);
    OrderAddKey(inputs, vk, dwTime, true);
}

void OrderAddClick(std::vector<INPUT>& inputs, DWORD dwTime)
{
    for (DWORD dwFlags : {static_cast<DWORD>(MOUSEEVENTF_LEFTDOWN), static_cast<DWORD>(MOUSEEVENTF_LEFTUP)})
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlags;
        in.mi.time = dwTime;
        inputs.push_back(in);
    }
}

void OrderSend(std::vector<INPUT>& inputs)
{
    if (!inputs.empty())
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    inputs.clear();
}

// A dialog run modally by the first step of a script of real input; the
// later steps run in its loop and in the loops of the boxes it opens.
class OrderRun
{
public:
    explicit OrderRun(CDialog& dlg, std::function<bool()> fnReady) : m_dlg(dlg)
    {
        m_script.Add([this] { m_nResult = static_cast<int>(m_dlg.DoModal()); });
        m_script.AddUntil([this, fnReady] { return Shown() && fnReady(); });
    }
    bool Shown() const { return m_dlg.GetSafeHwnd() != nullptr && ::IsWindowVisible(m_dlg.GetSafeHwnd()) != FALSE; }
    void Do(std::function<void()> fn)
    {
        m_script.Add([this, fn] {
            if (Shown())
                fn();
        });
    }
    void Until(std::function<bool()> fn)
    {
        m_script.AddUntil([this, fn] { return !Shown() || fn(); });
    }
    // The pointer over the middle of a control of the dialog, the script held
    // until it stands there.
    void Hover(int nId)
    {
        auto target = std::make_shared<std::pair<HWND, POINT>>();
        m_script.Add([=] {
            target->first = Shown() ? ::GetDlgItem(m_dlg.GetSafeHwnd(), nId) : nullptr;
            target->second = target->first != nullptr ? OrderCentre(target->first) : POINT{0, 0};
            test_support::MouseMoveTo(target->second);
        });
        m_script.AddUntil(
            [=] { return target->first == nullptr || test_support::PointerOver(target->first, target->second); });
    }
    // The key that answers the boxes (Enter: their default button).
    WORD m_vkAnswer = VK_RETURN;
    // The box that comes: its text kept, answered by the key.
    void Answer(std::vector<std::string>& texts)
    {
        m_script.AddUntil([this] { return !Shown() || OrderMsgBox() != nullptr; });
        const WORD vk = m_vkAnswer;
        m_script.Add([&texts, vk] {
            CExtMsgBox* pBox = OrderMsgBox();
            texts.push_back(pBox != nullptr ? std::string(pBox->GetMsgText()) : "(no box)");
            if (pBox != nullptr)
                test_support::KeyPress(vk);
        });
        m_script.AddUntil([] { return OrderMsgBox() == nullptr; });
    }
    // Cancels the dialog if it still shows; its result.
    int Finish()
    {
        Do([this] { ::PostMessageA(m_dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); });
        m_script.Run([this] {
            if (CExtMsgBox* pBox = OrderMsgBox())
                pBox->EndDialog(IDCANCEL);
            if (m_dlg.GetSafeHwnd() != nullptr)
                m_dlg.EndDialog(-2);
        });
        return m_nResult;
    }

private:
    CDialog& m_dlg;
    test_support::StepScript m_script;
    int m_nResult = 0;
};

class DialogInputOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        char szKey[64];
        wsprintfA(szKey, "LeilaoTests-order-%lu", ::GetCurrentProcessId());
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    void Prepare(CExtShellDialogFile& dlg, const std::string& strFolder)
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_dwOptions &=
            ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER);
        dlg.m_strInitialFolderPath = strFolder.c_str();
        dlg.m_bAutoComplete = false;
        dlg.GetFilterCombo().SetFilterString("All files|*.*||");
        dlg.GetTree().m_nDelayedFocusDelay = kOrderTreeDelayMs;
    }
    void Prepare(CExtShellDialogBrowseFor& dlg, const std::string& strFolder, BYTE nOptions)
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_bSaveWindowPosition = false;
        dlg.m_nOptions = nOptions;
        dlg.m_strInitialFolder = strFolder.c_str();
        dlg.m_bAutoComplete = true;
        dlg.GetTree().m_nDelayedFocusDelay = kOrderTreeDelayMs;
    }

    char m_szDirectory[MAX_PATH] = {};
    std::string m_strKey;
};

// ---- the file dialog: a name typed right after a keyboard move in the tree -------------------------------------

std::string OrderTreeFolder(CExtShellDialogFile& dlg)
{
    CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
    return pData != nullptr && pData->m_pidl.GetPtr() != nullptr ? std::string(pData->m_pidl.GetPath()) : "-";
}

std::string OrderListFolder(CExtShellDialogFile& dlg)
{
    const CExtPIDL& pidl = dlg.GetList().GetCurrentFolder();
    return pidl.GetPtr() != nullptr ? std::string(pidl.GetPath()) : "-";
}

// The folder of the tree, the list and the name box at a moment.
struct OrderShown
{
    std::string strTree, strList, strBox;
};

// What the dialog shows as OK is taken: the box's text and the folders.
class OrderRecordingDialog : public CExtShellDialogFile
{
public:
    using CExtShellDialogFile::CExtShellDialogFile;
    std::vector<OrderShown> m_atOk;

protected:
    void OnOK() override
    {
        m_atOk.push_back({OrderTreeFolder(*this), OrderListFolder(*this),
                          OrderText(GetDlgItem(IDC_EXT_SHELL_FILE_NAME_EDIT)->m_hWnd)});
        CExtShellDialogFile::OnOK();
    }
};

// One case: the tree reached by keys (Down into the folders of "show", then
// Down and Up among them), the name box reached by a click or Alt+N, a name
// typed at a speed, then Enter or a click on the OK button.
struct OrderTreeCase
{
    bool bSave = true;
    std::vector<WORD> moves; // VK_DOWN / VK_UP after the first Down
    bool bClickToBox = true; // else Alt+N
    DWORD dwToBoxMs = 0;     // after the last move
    int nKeysPerSecond = 10;
    std::string strName;
    bool bEnter = true; // else a click on OK
    int nFolder = 0;    // the folder the moves reach (0: the first)
};

const std::vector<std::string>& OrderFolders()
{
    static const std::vector<std::string> folders{"alfa", "beta", "gama"};
    return folders;
}

std::string OrderDescribe(const OrderTreeCase& c)
{
    std::ostringstream out;
    out << (c.bSave ? "Save" : "Open") << ", Down";
    for (WORD vk : c.moves)
        out << (vk == VK_DOWN ? " Down" : " Up");
    out << " (to " << OrderFolders()[size_t(c.nFolder)] << "), " << (c.bClickToBox ? "a click" : "Alt+N")
        << " on the box " << c.dwToBoxMs << " ms after, \"" << c.strName << "\" at " << c.nKeysPerSecond
        << " keys a second, " << (c.bEnter ? "Enter" : "a click on OK");
    return out.str();
}

// Runs a case on a tree made by OrderMakeTree; answers the failures (empty
// when it held).
std::string OrderRunTreeCase(const test_support::TempTree& temp, const OrderTreeCase& c,
                             const std::function<void(CExtShellDialogFile&, const std::string&)>& prepare)
{
    const std::set<std::string> before = OrderSnapshot(temp.Root());
    OrderRecordingDialog dlg(nullptr, c.bSave ? CExtShellDialogFile::__DM_SAVE : CExtShellDialogFile::__DM_OPEN);
    prepare(dlg, temp.Path("show"));
    const std::string strShow = temp.Path("show");
    const std::string strTarget = temp.Path("show\\" + OrderFolders()[size_t(c.nFolder)]);
    OrderRun run(dlg,
                 [&] { return OrderListFolder(dlg) == strShow && dlg.GetTree().GetDelayedFocusItem() == nullptr; });
    // The tree has the focus, its folder "show" opened.
    run.Do([&] {
        ::SetForegroundWindow(dlg.GetSafeHwnd());
        CExtShellTreeCtrl& tree = dlg.GetTree();
        tree.SetFocus();
        if (!tree.IsItemExpanded(tree.GetFocusedItem()))
            tree.ExpandItemNotify(tree.GetFocusedItem(), TVE_EXPAND);
    });
    run.Until([&] {
        CExtShellTreeCtrl& tree = dlg.GetTree();
        const HTREEITEM hShow = tree.GetFocusedItem();
        return OrderTreeFolder(dlg) == strShow && tree.GetChildItem(hShow) != nullptr && tree.IsItemExpanded(hShow) &&
               tree.GetDelayedFocusItem() == nullptr;
    });
    if (c.bClickToBox)
        run.Hover(IDC_EXT_SHELL_FILE_NAME_EDIT);
    // The moves, the way to the box and the keys typed before the delay of
    // the last move would end, in one burst; then the rest.
    auto sent = std::make_shared<size_t>(0);
    auto start = std::make_shared<DWORD>(0);
    run.Do([&, sent, start] {
        std::vector<INPUT> inputs;
        DWORD t = *start = ::GetTickCount();
        OrderAddPress(inputs, VK_DOWN, t);
        for (WORD vk : c.moves)
            OrderAddPress(inputs, vk, t += 90);
        const DWORD dwLastMove = t;
        t += c.dwToBoxMs;
        if (c.bClickToBox)
            OrderAddClick(inputs, t);
        else
        {
            OrderAddKey(inputs, VK_MENU, t, false);
            OrderAddPress(inputs, 'N', t);
            OrderAddKey(inputs, VK_MENU, t, true);
        }
        size_t i = 0;
        for (; i < c.strName.size(); ++i)
        {
            const DWORD dwKey = t + DWORD(1000 * (i + 1) / size_t(c.nKeysPerSecond));
            if (dwKey - dwLastMove >= kOrderRealDelayMs)
                break;
            OrderAddChar(inputs, c.strName[i], dwKey);
        }
        *sent = i;
        OrderSend(inputs);
    });
    // The delay ends: its work is done before the next key.
    run.Until(
        [&] { return dlg.GetTree().GetDelayedFocusItem() == nullptr && OrderListFolder(dlg) == OrderTreeFolder(dlg); });
    if (!c.bEnter)
        run.Hover(IDOK);
    run.Do([&, sent, start] {
        std::vector<INPUT> inputs;
        const DWORD t = *start + 90 * DWORD(c.moves.size()) + c.dwToBoxMs;
        for (size_t i = *sent; i < c.strName.size(); ++i)
            OrderAddChar(inputs, c.strName[i], t + DWORD(1000 * (i + 1) / size_t(c.nKeysPerSecond)));
        const DWORD dwEnd = t + DWORD(1000 * (c.strName.size() + 1) / size_t(c.nKeysPerSecond));
        if (c.bEnter)
            OrderAddPress(inputs, VK_RETURN, dwEnd);
        else
            OrderAddClick(inputs, dwEnd);
        OrderSend(inputs);
    });
    std::vector<std::string> messages;
    run.Until([&] { return OrderMsgBox() != nullptr; });
    run.Do([&] {
        if (CExtMsgBox* pBox = OrderMsgBox())
        {
            messages.push_back(std::string(pBox->GetMsgText()));
            pBox->EndDialog(IDCANCEL);
        }
    });
    const int nResult = run.Finish();
    std::ostringstream failures;
    if (nResult != IDOK)
        failures << "result " << nResult << "; ";
    for (const std::string& strMessage : messages)
        failures << "message \"" << strMessage << "\"; ";
    const std::string strExpected = strTarget + "\\" + c.strName;
    const std::string strGot = dlg.m_arrResultPaths.GetSize() == 1 ? std::string(dlg.m_arrResultPaths[0]) : "(none)";
    if (::lstrcmpiA(strGot.c_str(), strExpected.c_str()) != 0)
        failures << "returned " << strGot << ", expected " << strExpected << "; ";
    // What the dialog showed at the press is what it returned.
    if (dlg.m_atOk.empty())
        failures << "OK never taken; ";
    else
    {
        const OrderShown& shown = dlg.m_atOk.back();
        if (shown.strBox != c.strName || ::lstrcmpiA(shown.strTree.c_str(), strTarget.c_str()) != 0)
            failures << "at OK the tree showed " << shown.strTree << ", the list " << shown.strList << ", the box \""
                     << shown.strBox << "\"; ";
    }
    if (OrderSnapshot(temp.Root()) != before)
        failures << "the disk changed; ";
    return failures.str();
}

void OrderMakeTree(const test_support::TempTree& temp)
{
    temp.AddFolder("show");
    for (const std::string& strFolder : OrderFolders())
    {
        temp.AddFolder("show\\" + strFolder);
        // A file the Open cases name, and one that a name's tail would be.
        temp.AddFile("show\\" + strFolder + "\\novo1.txt", strFolder);
        temp.AddFile("show\\" + strFolder + "\\o1.txt", strFolder);
        temp.AddFile("show\\" + strFolder + "\\1.txt", strFolder);
    }
    temp.AddFile("show\\top.txt", "top");
}

// The replays: Down into the first folder, a click on the box at
// once, "novo1.txt" at 10 and at 25 keys a second, Enter; in Save (a new
// name in that folder) and in Open (the file of that folder, not the other
// file a tail of the name is).
TEST_F(DialogInputOrderTest, ANameTypedRightAfterAKeyboardMoveInTheTreeGoesWholeIntoTheNewFolder)
{
    test_support::TempTree temp("sorder");
    OrderMakeTree(temp);
    auto prepare = [this](CExtShellDialogFile& dlg, const std::string& strFolder) { Prepare(dlg, strFolder); };
    for (bool bSave : {true, false})
        for (int nSpeed : {10, 25})
        {
            OrderTreeCase c;
            c.bSave = bSave;
            c.dwToBoxMs = 100;
            c.nKeysPerSecond = nSpeed;
            c.strName = bSave ? "novo2.txt" : "novo1.txt";
            const std::string strFailures = OrderRunTreeCase(temp, c, prepare);
            EXPECT_EQ("", strFailures) << OrderDescribe(c);
        }
}

// Generated: moves in the tree by keys, the box reached by a click or Alt+N
// at once or a little later, a name typed at 5 to 30 keys a second, Enter or
// a click on OK; Save and Open. LEILAO_ORDER_SEED and LEILAO_ORDER_CASES run
// others.
TEST_F(DialogInputOrderTest, GeneratedMovesInTheTreeThenTypingGiveTheFolderAndNameShownAtOk)
{
    const char* pszSeed = std::getenv("LEILAO_ORDER_SEED");
    const char* pszCases = std::getenv("LEILAO_ORDER_CASES");
    const unsigned nSeed = pszSeed != nullptr ? unsigned(std::strtoul(pszSeed, nullptr, 10)) : 22601u;
    const int nCases = pszCases != nullptr ? std::atoi(pszCases) : 10;
    std::mt19937 random(nSeed);
    test_support::TempTree temp("sordergen");
    OrderMakeTree(temp);
    auto prepare = [this](CExtShellDialogFile& dlg, const std::string& strFolder) { Prepare(dlg, strFolder); };
    const std::string kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int nCase = 0; nCase < nCases; ++nCase)
    {
        OrderTreeCase c;
        c.bSave = random() % 3 != 0;
        int nAt = 0;
        const int nMoves = int(random() % 4);
        for (int i = 0; i < nMoves; ++i)
        {
            const bool bDown = nAt == 0 || (nAt < 2 && random() % 2 == 0);
            c.moves.push_back(bDown ? VK_DOWN : VK_UP);
            nAt += bDown ? 1 : -1;
        }
        c.nFolder = nAt;
        c.bClickToBox = random() % 4 != 0;
        c.dwToBoxMs = DWORD(random() % 400);
        c.nKeysPerSecond = 5 + int(random() % 26);
        if (c.bSave)
        {
            const size_t nLength = 2 + random() % 9;
            for (size_t i = 0; i < nLength; ++i)
                c.strName += kLetters[random() % kLetters.size()];
            c.strName += ".txt";
        }
        else
            c.strName = random() % 2 == 0 ? "novo1.txt" : "o1.txt";
        c.bEnter = random() % 3 != 0;
        const std::string strFailures = OrderRunTreeCase(temp, c, prepare);
        EXPECT_EQ("", strFailures) << "seed " << nSeed << ", case " << nCase << ": " << OrderDescribe(c);
        if (!strFailures.empty())
            break;
    }
}

// Save, the row the dialog selected at the start clicked, Enter, the
// question answered No: the box shows the name and Save stays enabled
// beside it, so that a click on it asks again.
TEST_F(DialogInputOrderTest, AfterNoToTheQuestionSaveStaysEnabledBesideTheName)
{
    test_support::TempTree temp("sorderno");
    temp.AddFolder("show");
    temp.AddFile("show\\a.txt", "a");
    const std::set<std::string> before = OrderSnapshot(temp.Root());
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg, temp.Path("show"));
    OrderRun run(dlg, [&] { return dlg.GetList().GetItemCount() > 0; });
    auto row = std::make_shared<POINT>();
    run.Do([&, row] {
        ::SetForegroundWindow(dlg.GetSafeHwnd());
        CExtShellListCtrl& list = dlg.GetList();
        RECT rc = {};
        list.GetItemRect(0, &rc, LVIR_LABEL);
        *row = POINT{rc.left + 6, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(list.GetSafeHwnd(), row.get());
        test_support::MouseMoveTo(*row);
    });
    run.Until([&, row] { return test_support::PointerOver(dlg.GetList().GetSafeHwnd(), *row); });
    run.Do([] {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    });
    run.Do([] { test_support::KeyPress(VK_RETURN); });
    std::vector<std::string> questions;
    run.m_vkAnswer = VK_ESCAPE;
    run.Answer(questions);
    std::string strBox;
    bool bSaveEnabled = false;
    run.Do([&] {
        strBox = OrderText(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT));
        bSaveEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE;
    });
    EXPECT_EQ(IDCANCEL, run.Finish());
    EXPECT_EQ(1u, questions.size());
    EXPECT_EQ("a.txt", strBox);
    EXPECT_TRUE(bSaveEnabled);
    EXPECT_EQ(before, OrderSnapshot(temp.Root()));
}

// ---- the folder browser ------------------------------------------------------------------------------------------

std::string OrderBrowseFocused(CExtShellDialogBrowseFor& dlg)
{
    CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
    return pData != nullptr ? std::string(pData->m_pidl.GetPath()) : std::string("<none>");
}

HWND OrderBrowseEdit(CExtShellDialogBrowseFor& dlg)
{
    return ::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_BROWSE_FOR_EDIT);
}

// A text typed into the Folder box at a speed: the keys in bursts, each
// burst ended where the tree's delay (from the last key) would end before
// the next key, and the script held there until the tree's timer has come.
void OrderTypeIntoBrowse(OrderRun& run, CExtShellDialogBrowseFor& dlg, const std::string& strText, int nKeysPerSecond)
{
    const DWORD dwGap = DWORD(1000 / nKeysPerSecond);
    size_t nFrom = 0;
    while (nFrom < strText.size())
    {
        // A gap longer than the delay never comes between keys of one typist
        // faster than 2 keys a second: the bursts are cut every half second.
        const size_t nPerBurst = std::max<size_t>(1, kOrderRealDelayMs / std::max<DWORD>(dwGap, 1));
        const size_t nTo = std::min(strText.size(), nFrom + nPerBurst);
        run.Do([=] {
            std::vector<INPUT> inputs;
            const DWORD t = ::GetTickCount();
            for (size_t i = nFrom; i < nTo; ++i)
                OrderAddChar(inputs, strText[i], t + DWORD(i - nFrom) * dwGap);
            OrderSend(inputs);
        });
        run.Until([&dlg] { return dlg.GetTree().GetDelayedFocusItem() == nullptr; });
        nFrom = nTo;
    }
}

// The replays: the Folder box cleared and a whole path typed at 10
// keys a second, a second's wait, OK: the folder typed; a path to a new
// folder and Make New Folder: that folder only, then OK returns it.
TEST_F(DialogInputOrderTest, APathTypedInTheFolderBrowserIsNeverRewrittenByTheTree)
{
    test_support::TempTree temp("sorderbrowse");
    temp.AddFolder("show");
    temp.AddFolder("other");
    const BYTE nOptions = CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER;
    for (bool bMake : {false, true})
    {
        const std::set<std::string> before = OrderSnapshot(temp.Root());
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, temp.Path("show"), nOptions);
        OrderRun run(dlg, [&] { return dlg.GetTree().GetDelayedFocusItem() == nullptr; });
        const std::string strTyped = bMake ? temp.Path("show\\nova") : temp.Path("other");
        std::string strBoxBefore, strBoxAfter;
        run.Do([&] {
            ::SetForegroundWindow(dlg.GetSafeHwnd());
            ::SetFocus(OrderBrowseEdit(dlg));
            strBoxBefore = OrderText(OrderBrowseEdit(dlg));
            ::SendMessageA(OrderBrowseEdit(dlg), EM_SETSEL, 0, -1);
            test_support::KeyPress(VK_DELETE);
        });
        run.Until([&] { return OrderText(OrderBrowseEdit(dlg)).empty(); });
        OrderTypeIntoBrowse(run, dlg, strTyped, 10);
        run.Until([&] { return dlg.GetTree().GetDelayedFocusItem() == nullptr; });
        run.Do([&] { strBoxAfter = OrderText(OrderBrowseEdit(dlg)); });
        if (bMake)
        {
            run.Do([&] {
                ::SendMessageA(
                    dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER)));
            });
            run.Until([&] { return OrderBrowseFocused(dlg) == strTyped; });
        }
        run.Do([&] { ::PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(IDOK, run.Finish()) << bMake;
        EXPECT_EQ("show", strBoxBefore) << "the box shows the start folder at once";
        EXPECT_EQ(strTyped, strBoxAfter) << bMake;
        EXPECT_EQ(strTyped, std::string(dlg.m_strInitialFolder)) << bMake;
        std::set<std::string> expected = before;
        if (bMake)
            expected.insert("show\\nova\\");
        EXPECT_EQ(expected, OrderSnapshot(temp.Root())) << bMake;
    }
}

// The Folder box shows the tree's folder at the move, not at the delayed
// focus (put off here past the test's end): the start folder, then the one
// Down moves to.
TEST_F(DialogInputOrderTest, TheFolderBoxShowsTheTreesFolderAtTheMove)
{
    test_support::TempTree temp("sordermove");
    temp.AddFolder("show");
    temp.AddFolder("show\\alfa");
    CExtShellDialogBrowseFor dlg;
    Prepare(dlg, temp.Path("show"), CExtShellDialogBrowseFor::__BFO_SHOW_EDIT);
    dlg.GetTree().m_nDelayedFocusDelay = 600000;
    OrderRun run(dlg, [&] { return OrderBrowseFocused(dlg) == temp.Path("show"); });
    std::string strAtStart, strAfterDown;
    run.Do([&] {
        strAtStart = OrderText(OrderBrowseEdit(dlg));
        ::SetForegroundWindow(dlg.GetSafeHwnd());
        CExtShellTreeCtrl& tree = dlg.GetTree();
        tree.SetFocus();
        tree.ExpandItemNotify(tree.GetFocusedItem(), TVE_EXPAND);
    });
    run.Until([&] { return dlg.GetTree().GetChildItem(dlg.GetTree().GetFocusedItem()) != nullptr; });
    run.Do([] { test_support::KeyPress(VK_DOWN); });
    run.Until([&] { return OrderBrowseFocused(dlg) == temp.Path("show\\alfa"); });
    run.Do([&] { strAfterDown = OrderText(OrderBrowseEdit(dlg)); });
    EXPECT_EQ(IDCANCEL, run.Finish());
    EXPECT_EQ("show", strAtStart);
    EXPECT_EQ("alfa", strAfterDown);
}

// OK reads the Folder box: a name relative to the chosen folder, a whole
// path, ".." parts; a folder that does not exist is refused with a message
// and the dialog stays (Cancel then); the box showing the tree's folder
// returns it. Make New Folder with the tree's own name in the box makes
// nothing.
TEST_F(DialogInputOrderTest, OkInTheFolderBrowserTakesTheFolderTheBoxNamesOrRefusesAMissingOne)
{
    test_support::TempTree temp("sorderok");
    temp.AddFolder("show");
    temp.AddFolder("show\\sub");
    temp.AddFolder("other");
    const BYTE nOptions = CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER;
    struct Case
    {
        const char* pszTyped;  // "" : nothing typed; a leading '*' the root's path before it
        const char* pszResult; // relative to the root; null: refused
    };
    const std::set<std::string> before = OrderSnapshot(temp.Root());
    for (const Case& c :
         {Case{"", "show"}, Case{"sub", "show\\sub"}, Case{"..\\other", "other"}, Case{"*\\other", "other"},
          Case{"nada", nullptr}, Case{"*\\nada\\sub", nullptr}, Case{"sub\\", "show\\sub"}})
    {
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, temp.Path("show"), nOptions);
        OrderRun run(dlg, [&] { return dlg.GetTree().GetDelayedFocusItem() == nullptr; });
        std::string strTyped = c.pszTyped;
        if (!strTyped.empty() && strTyped[0] == '*')
            strTyped = temp.Root() + strTyped.substr(1);
        // Make New Folder first, with the box showing the tree's folder.
        run.Do([&] {
            ::SendMessageA(
                dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER)));
        });
        if (!strTyped.empty())
        {
            run.Do([&] {
                ::SetForegroundWindow(dlg.GetSafeHwnd());
                ::SetFocus(OrderBrowseEdit(dlg));
                ::SendMessageA(OrderBrowseEdit(dlg), EM_SETSEL, 0, -1);
                test_support::KeyPress(VK_DELETE);
            });
            run.Until([&] { return OrderText(OrderBrowseEdit(dlg)).empty(); });
            OrderTypeIntoBrowse(run, dlg, strTyped, 30);
        }
        std::vector<std::string> messages;
        run.Do([&] {
            ::SetFocus(OrderBrowseEdit(dlg));
            test_support::KeyPress(VK_RETURN);
        });
        if (c.pszResult == nullptr)
        {
            run.Answer(messages);
            run.Do([&] { messages.push_back(dlg.GetSafeHwnd() != nullptr ? "open" : "closed"); });
        }
        const int nResult = run.Finish();
        if (c.pszResult != nullptr)
        {
            EXPECT_EQ(IDOK, nResult) << c.pszTyped;
            EXPECT_EQ(temp.Path(c.pszResult), std::string(dlg.m_strInitialFolder)) << c.pszTyped;
        }
        else
        {
            EXPECT_EQ(IDCANCEL, nResult) << c.pszTyped;
            ASSERT_EQ(2u, messages.size()) << c.pszTyped;
            EXPECT_NE(std::string::npos, messages[0].find("does not exist")) << messages[0];
            EXPECT_EQ("open", messages[1]);
        }
        EXPECT_EQ(before, OrderSnapshot(temp.Root())) << c.pszTyped;
    }
}

// Generated paths typed in the folder browser at 5 to 30 keys a second,
// whole or relative, existing or not, then OK; sometimes Make New Folder
// before. LEILAO_ORDER_SEED and LEILAO_ORDER_CASES run others.
TEST_F(DialogInputOrderTest, GeneratedPathsTypedInTheFolderBrowserGiveTheFolderTyped)
{
    const char* pszSeed = std::getenv("LEILAO_ORDER_SEED");
    const char* pszCases = std::getenv("LEILAO_ORDER_CASES");
    const unsigned nSeed = pszSeed != nullptr ? unsigned(std::strtoul(pszSeed, nullptr, 10)) : 22602u;
    const int nCases = pszCases != nullptr ? std::atoi(pszCases) : 8;
    std::mt19937 random(nSeed);
    test_support::TempTree temp("sorderpaths");
    const std::vector<std::string> folders{"show", "show\\sub", "show\\sub\\deep", "other", "other\\leaf"};
    for (const std::string& strFolder : folders)
        temp.AddFolder(strFolder);
    const BYTE nOptions = CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER;
    for (int nCase = 0; nCase < nCases; ++nCase)
    {
        const std::set<std::string> before = OrderSnapshot(temp.Root());
        // A folder of the tree or a new one, typed whole or from "show".
        const bool bNew = random() % 3 == 0;
        std::string strRelative = folders[random() % folders.size()];
        if (bNew)
            strRelative += "\\novo" + std::to_string(nCase);
        const bool bWhole = strRelative.compare(0, 5, "show\\") != 0 || random() % 2 == 0;
        const std::string strTyped = bWhole ? temp.Path(strRelative) : strRelative.substr(5);
        const bool bMake = bNew && random() % 2 == 0;
        const int nSpeed = 5 + int(random() % 26);
        std::ostringstream describe;
        describe << "seed " << nSeed << ", case " << nCase << ": \"" << strTyped << "\" at " << nSpeed
                 << " keys a second" << (bMake ? ", Make New Folder" : "") << ", OK";
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, temp.Path("show"), nOptions);
        OrderRun run(dlg, [&] { return dlg.GetTree().GetDelayedFocusItem() == nullptr; });
        run.Do([&] {
            ::SetForegroundWindow(dlg.GetSafeHwnd());
            ::SetFocus(OrderBrowseEdit(dlg));
            ::SendMessageA(OrderBrowseEdit(dlg), EM_SETSEL, 0, -1);
            test_support::KeyPress(VK_DELETE);
        });
        run.Until([&] { return OrderText(OrderBrowseEdit(dlg)).empty(); });
        OrderTypeIntoBrowse(run, dlg, strTyped, nSpeed);
        std::string strBox;
        run.Do([&] { strBox = OrderText(OrderBrowseEdit(dlg)); });
        if (bMake)
            run.Do([&] {
                ::SendMessageA(
                    dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER)));
            });
        run.Do([&] {
            ::SetFocus(OrderBrowseEdit(dlg));
            test_support::KeyPress(VK_RETURN);
        });
        std::vector<std::string> messages;
        if (bNew && !bMake)
            run.Answer(messages);
        const int nResult = run.Finish();
        std::set<std::string> expected = before;
        if (bMake)
            expected.insert(strRelative + "\\");
        EXPECT_EQ(strTyped, strBox) << describe.str();
        if (bNew && !bMake)
        {
            EXPECT_EQ(IDCANCEL, nResult) << describe.str();
            EXPECT_EQ(1u, messages.size()) << describe.str();
        }
        else
        {
            EXPECT_EQ(IDOK, nResult) << describe.str();
            EXPECT_EQ(temp.Path(strRelative), std::string(dlg.m_strInitialFolder)) << describe.str();
        }
        EXPECT_EQ(expected, OrderSnapshot(temp.Root())) << describe.str();
        if (HasFailure())
            break;
    }
}

} // namespace
