// The shell base: the use count, release rules, a failed acquisition
// through the seam, the overlay icons and the item-execute notification.
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_item_data.h"
#include "toolkit/shell/shell_pidl.h"
#include "toolkit/shell/shell_messages.h"
#include "toolkit/shell/shell_services.h"

#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The platform, except for the calls a case makes fail and the overlay
// indices it makes up; it counts what it gave out and took back.
class FakeShellPlatform : public CExtShellPlatform
{
public:
    // With the defaults the three acquisition calls go through to the real shell, so a case sets
    // just the flag of the step it wants to fail.
    bool m_bFailMalloc = false;
    bool m_bFailDesktopPidl = false;
    bool m_bFailDesktopFolder = false;
    bool m_bOverlayFunction = true;
    int m_nOverlayIndex = -1;
    bool m_bVista = true;
    // The index arguments of the overlay queries in call order, so a case can check both how often
    // the shell was asked and for what. Queries turned away by m_bOverlayFunction are not
    // recorded.
    std::vector<int> m_arrOverlayKinds;

    HRESULT GetMalloc(IMalloc** pp) override
    {
        // A forced failure returns before pp is touched, so the caller has the HRESULT alone to go
        // by.
        if (m_bFailMalloc)
            return E_FAIL;
        return CExtShellPlatform::GetMalloc(pp);
    }
    HRESULT GetSpecialFolderLocation(HWND hWnd, int nFolder, LPITEMIDLIST* ppidl) override
    {
        // Only the desktop's own list is refused; a request for another special folder still
        // reaches the platform.
        if (m_bFailDesktopPidl && nFolder == CSIDL_DESKTOP)
            return E_FAIL;
        return CExtShellPlatform::GetSpecialFolderLocation(hWnd, nFolder, ppidl);
    }
    HRESULT GetDesktopFolder(IShellFolder** pp) override
    {
        if (m_bFailDesktopFolder)
            return E_FAIL;
        return CExtShellPlatform::GetDesktopFolder(pp);
    }
    bool GetIconOverlayIndex(LPCSTR, int iIconIndex, int& nIndex) override
    {
        // False stands for a missing function and leaves nIndex as it was. That is a different
        // answer from true with an index of 0 or less, and the overlay test covers both.
        if (!m_bOverlayFunction)
            return false;
        m_arrOverlayKinds.push_back(iIconIndex);
        nIndex = m_nOverlayIndex;
        return true;
    }
    bool IsVistaOrLater() override { return m_bVista; }
};

// Turns an icon into its serialized bytes, so that two icons can be compared by content; two
// handles to equal images would still differ as handles.
std::vector<BYTE> IconBytes(CExtCmdIcon& icon)
{
    CMemFile file;
    {
        // The archive buffers its writes, so it is closed, and its scope ended, before the file's
        // length is taken. Measured earlier, the length could miss the tail of the icon.
        CArchive ar(&file, CArchive::store);
        icon.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    // Writing left the position at the end of the file; without the seek the read would return no
    // bytes.
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// The icon of one image of a system image list, as the base makes it.
std::vector<BYTE> ImageBytes(CImageList& il, int nImage)
{
    CExtCmdIcon icon;
    icon.AssignFromHICON(::ImageList_GetIcon(il.GetSafeHandle(), nImage, 0), false);
    return IconBytes(icon);
}

// Empties both sizes of each overlay kind. The icons outlive the last holder, so a case that wants
// them loaded anew has to call this before it acquires.
void EmptyOverlayIcons()
{
    for (int nKind = 0; nKind < CExtShellBase::__OVERLAY_COUNT; ++nKind)
        for (bool bSmall : {true, false})
            CExtShellBase::GetOverlayIcon(CExtShellBase::e_overlay_t(nKind), bSmall).Empty();
}

TEST(ShellBase, HoldersShareTheObjectsByAUseCount)
{
    // The count is shared by the whole process, so the exact numbers below hold only if no earlier
    // holder is left.
    ASSERT_EQ(0, CExtShellBase::GetUseCount());
    {
        CExtShellLock first;
        EXPECT_TRUE(first.IsValid());
        EXPECT_EQ(1, CExtShellBase::GetUseCount());
        // Kept only to compare addresses: the second holder must get this same object, not one of
        // its own.
        IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
        {
            CExtShellLock second;
            EXPECT_EQ(2, CExtShellBase::GetUseCount());
            EXPECT_EQ(pDesktop, second.GetShellFolder());
            EXPECT_EQ(pDesktop, first.GetShellFolder());
        }
        EXPECT_EQ(1, CExtShellBase::GetUseCount());
        EXPECT_EQ(pDesktop, CExtShellBase::GetDesktopFolder());
        EXPECT_NE(nullptr, CExtShellBase::GetSmallImageList().GetSafeHandle());
        EXPECT_NE(nullptr, CExtShellBase::GetLargeImageList().GetSafeHandle());
        EXPECT_NE(CExtShellBase::GetSmallImageList().GetSafeHandle(),
                  CExtShellBase::GetLargeImageList().GetSafeHandle());
        EXPECT_EQ(GetDesktopWindow(), first.GetOwnerHwnd());
    }
    EXPECT_EQ(0, CExtShellBase::GetUseCount());
    EXPECT_EQ(nullptr, CExtShellBase::GetMalloc());
    EXPECT_EQ(nullptr, CExtShellBase::GetDesktopFolder());
    EXPECT_EQ(nullptr, CExtShellBase::GetDesktopPidl());
    // The image lists stay for the process.
    EXPECT_NE(nullptr, CExtShellBase::GetSmallImageList().GetSafeHandle());
}

TEST(ShellBase, ADoubleReleaseChangesNothing)
{
    // The keeper makes a wrong second decrement visible: the count goes 1, 2, then 1 after the
    // first release, and must stay 1 after the second instead of falling to 0.
    CExtShellLock keeper;
    CExtShellBase holder;
    ASSERT_TRUE(holder.Acquire());
    EXPECT_EQ(2, CExtShellBase::GetUseCount());
    holder.Release();
    holder.Release();
    EXPECT_EQ(1, CExtShellBase::GetUseCount());
    // Validity belongs to the holder, not to the shared objects: this one has let go while the
    // keeper still has them.
    EXPECT_FALSE(holder.IsValid());
    EXPECT_TRUE(keeper.IsValid());
}

TEST(ShellBase, AFailedAcquisitionLeavesNothingBehind)
{
    // Starting from no holders makes each acquisition below create the objects, so that the
    // failing call is really reached.
    ASSERT_EQ(0, CExtShellBase::GetUseCount());
    struct Case
    {
        const char* pszName;
        // A pointer to member lets one loop body switch on a different flag for each row.
        bool FakeShellPlatform::*pFlag;
    } cases[] = {
        {"allocator", &FakeShellPlatform::m_bFailMalloc},
        {"desktop list", &FakeShellPlatform::m_bFailDesktopPidl},
        {"desktop folder", &FakeShellPlatform::m_bFailDesktopFolder},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The order of these locals matters: they are destroyed in reverse, so the lock goes
        // first, then the scope, and the fake last, after nothing refers to it.
        FakeShellPlatform platform;
        platform.*c.pFlag = true;
        CExtServices::Scope<CExtShellPlatform> scope(&platform);
        CExtShellLock lock;
        EXPECT_FALSE(lock.IsValid());
        EXPECT_EQ(0, CExtShellBase::GetUseCount());
        EXPECT_EQ(nullptr, CExtShellBase::GetMalloc());
        EXPECT_EQ(nullptr, CExtShellBase::GetDesktopPidl());
        EXPECT_EQ(nullptr, CExtShellBase::GetDesktopFolder());
        CExtShellBase thrower;
        bool bThrew = false;
        try
        {
            // With true the failure comes as a CUserException; the lock above met the same failure
            // without throwing and reported it through IsValid.
            thrower.Acquire(true);
        }
        catch (CUserException* e)
        {
            bThrew = true;
            // MFC exceptions are caught by pointer, and the handler that ends them must delete
            // them.
            e->Delete();
        }
        EXPECT_TRUE(bThrew);
        // Releasing after the failure changes nothing.
        lock.Release();
        thrower.Release();
        EXPECT_EQ(0, CExtShellBase::GetUseCount());
    }
    // The next acquisition makes everything again.
    CExtShellLock lock;
    EXPECT_TRUE(lock.IsValid());
}

TEST(ShellBase, OverlayIconsTakeTheImageNextToTheIndexByTheSystemVersion)
{
    ASSERT_EQ(0, CExtShellBase::GetUseCount());
    // The image the overlay index stands for: one above on Vista and
    // later, one below before (the system lists hold three images at
    // least).
    struct Case
    {
        bool bVista;
        // Worked from the index 1 set below: 1 + 1 gives image 2, and 1 - 1 gives image 0.
        int nImage;
    } cases[] = {{true, 2}, {false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bVista);
        // Without this the second pass would still find image 2 from the first one, and the fake
        // would not be asked at all.
        EmptyOverlayIcons();
        FakeShellPlatform platform;
        platform.m_nOverlayIndex = 1;
        platform.m_bVista = c.bVista;
        CExtServices::Scope<CExtShellPlatform> scope(&platform);
        CExtShellLock lock;
        ASSERT_TRUE(lock.IsValid());
        // One query for each kind, not for each size, in this order. The last value needs the cast
        // because it does not fit a signed int, and a braced list allows no narrowing.
        EXPECT_EQ((std::vector<int>{0x0FFFFFFF, 0x0FFFFFFE, int(0xFFFFFFFD)}), platform.m_arrOverlayKinds);
        for (bool bSmall : {true, false})
        {
            CExtCmdIcon& icon = CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_LINK, bSmall);
            ASSERT_FALSE(icon.IsEmpty());
            // The image of the list the icon belongs to; the images on
            // either side of the index differ, so the pick shows.
            CImageList& il = bSmall ? CExtShellBase::GetSmallImageList() : CExtShellBase::GetLargeImageList();
            // If images 0 and 2 were equal, the comparison below would pass for the wrong
            // neighbour too.
            ASSERT_NE(ImageBytes(il, 0), ImageBytes(il, 2));
            EXPECT_EQ(ImageBytes(il, c.nImage), IconBytes(icon));
        }
    }
    // An index of 0 or less, or no such function, loads nothing; the shell
    // is not asked again while the icons are there.
    for (int nIndex : {0, -1})
    {
        EmptyOverlayIcons();
        FakeShellPlatform platform;
        platform.m_nOverlayIndex = nIndex;
        CExtServices::Scope<CExtShellPlatform> scope(&platform);
        CExtShellLock lock;
        EXPECT_TRUE(CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_SHARE, true).IsEmpty());
        // All three kinds are still asked for; it is the answer that keeps the icons from loading.
        EXPECT_EQ(3u, platform.m_arrOverlayKinds.size());
    }
    {
        // No emptying is needed here, as the passes above loaded nothing.
        FakeShellPlatform platform;
        platform.m_bOverlayFunction = false;
        CExtServices::Scope<CExtShellPlatform> scope(&platform);
        CExtShellLock lock;
        EXPECT_TRUE(lock.IsValid());
        EXPECT_TRUE(CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_SLOW_FILE, false).IsEmpty());
    }
    // The icons stay for the process, so those made from the fake's index must not reach a later
    // test.
    EmptyOverlayIcons();
}

TEST(ShellBase, TheFourMessagesAreRegisteredByTheirNames)
{
    const struct
    {
        UINT nMsg;
        const char* pszName;
    } messages[] = {
        {CExtShellBase::g_nMsgChangeChildrenState, "CExtShellBase::g_nMsgChangeChildrenState"},
        {CExtShellBase::g_nMsgUpdateItemContent, "CExtShellBase::g_nMsgUpdateItemContent"},
        {CExtShellBase::g_nMsgDelayFocusPIDL, "CExtShellBase::g_nMsgDelayFocusPIDL"},
        {CExtShellBase::g_nMsgShellItemExecute, "CExtShellBase::g_nMsgShellItemExecute"},
    };
    for (const auto& m : messages)
    {
        // Registered messages lie in the range from 0xC000 to 0xFFFF; a failed registration gives
        // 0 and is caught here as well.
        EXPECT_GE(m.nMsg, 0xC000u);
        // Registering a name again returns the number it already has, so equality proves that the
        // base used exactly this string.
        EXPECT_EQ(::RegisterWindowMessageA(m.pszName), m.nMsg);
    }
}

// ---- item data and the execute notification ---------------------------------------

struct ExecuteReceiver
{
    // Stands in for the parent's window procedure: it answers the execute message itself and
    // passes the others to the procedure it replaced.
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == CExtShellBase::g_nMsgShellItemExecute)
        {
            auto* pData = reinterpret_cast<ShellItemExecuteData*>(lParam);
            // Noted before the handled flag may be set, so that the test sees the flags as they
            // arrived.
            s_nFlagsSeen = pData->m_nFlags;
            s_nCalls++;
            // The answer travels back in the sender's own structure; the return value is 0 whether
            // or not the item was handled.
            if (s_bHandle)
                pData->m_nFlags |= ShellItemExecuteData::__FLAG_HANDLED;
            return 0;
        }
        return ::CallWindowProcA(s_pfnBefore, hWnd, nMsg, wParam, lParam);
    }
    // Static, because a window procedure is called without an object; the test sets and reads the
    // state from outside.
    static WNDPROC s_pfnBefore;
    static bool s_bHandle;
    static int s_nCalls;
    static BYTE s_nFlagsSeen;
};
WNDPROC ExecuteReceiver::s_pfnBefore = nullptr;
bool ExecuteReceiver::s_bHandle = false;
int ExecuteReceiver::s_nCalls = 0;
BYTE ExecuteReceiver::s_nFlagsSeen = 0;

TEST(ShellItemExecute, TheFlagIsClearedBeforeAndReadAfterTheSend)
{
    test_support::TestWindow parent(200, 100, false);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hChild);
    ExecuteReceiver::s_pfnBefore = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ExecuteReceiver::Proc)));
    for (bool bHandle : {false, true})
    {
        ExecuteReceiver::s_bHandle = bHandle;
        // The handled flag is set on purpose going in. In the false pass the receiver leaves the
        // flags alone, so a stale flag that was not cleared before the send would come back as
        // true.
        ShellItemExecuteData data = {hChild, 7, WM_LBUTTONDBLCLK, 0, ShellItemExecuteData::__FLAG_HANDLED};
        EXPECT_EQ(bHandle, SendShellItemExecute(hChild, data));
        EXPECT_EQ(0, ExecuteReceiver::s_nFlagsSeen);
    }
    EXPECT_EQ(2, ExecuteReceiver::s_nCalls);
    // No parent, or no window: nothing is sent.
    ShellItemExecuteData data = {};
    EXPECT_FALSE(SendShellItemExecute(parent, data));
    ::DestroyWindow(hChild);
    // The handle now names a destroyed window, so there is no parent to be found through it.
    EXPECT_FALSE(SendShellItemExecute(hChild, data));
    EXPECT_EQ(2, ExecuteReceiver::s_nCalls);
    ::SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ExecuteReceiver::s_pfnBefore));
}

TEST(ShellItemData, RefreshAttributesReadsTheMaskAndTellsAChange)
{
    // Declared first, so the shell objects outlast the item data and its list, which are destroyed
    // before the lock.
    CExtShellLock lock;
    test_support::TempTree tree("data");
    ASSERT_TRUE(tree.AddFile("f.txt"));
    CExtShellItemData data;
    EXPECT_FALSE(data.IsValid());
    data.m_pidl.SetFromPath(tree.Path("f.txt").c_str(), nullptr);
    ASSERT_TRUE(data.IsValid());
    // The first reading differs from the initial attributes and reports a change; the second, from
    // the same list, finds the same values and returns false.
    EXPECT_TRUE(data.RefreshAttributes());
    // Masking with all three bits checks two things at once: the file system bit is set, and
    // read-only and hidden are clear.
    EXPECT_EQ(DWORD(SFGAO_FILESYSTEM), data.m_dwAttributes & (SFGAO_FILESYSTEM | SFGAO_READONLY | SFGAO_HIDDEN));
    EXPECT_FALSE(data.RefreshAttributes());
    // The shell reads a file's attributes from its list: a new list sees
    // the change.
    ASSERT_TRUE(::SetFileAttributesA(tree.Path("f.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    data.m_pidl.SetFromPath(tree.Path("f.txt").c_str(), nullptr);
    EXPECT_TRUE(data.RefreshAttributes());
    EXPECT_NE(0u, data.m_dwAttributes & SFGAO_READONLY);
}

TEST(ShellPlatform, TheDefaultSeamAsksThePlatformShell)
{
    CExtShellLock lock;
    test_support::TempTree tree("seam");
    // The five characters are the size expected from the find data below.
    ASSERT_TRUE(tree.AddFile("f.txt", "12345"));
    CExtPIDL file(tree.Path("f.txt").c_str(), nullptr);
    IShellFolder* pParent = file.GetParentFolder();
    ASSERT_NE(nullptr, pParent);
    CExtShellPlatform platform;
    WIN32_FIND_DATAA fd = {};
    // The call takes the item's last id, relative to the parent folder, and not the full list.
    EXPECT_EQ(S_OK, platform.GetDataFromIDList(pParent, file.GetLastItemId(), SHGDFIL_FINDDATA, &fd, sizeof(fd)));
    EXPECT_STREQ("f.txt", fd.cFileName);
    EXPECT_EQ(5u, fd.nFileSizeLow);
    // GetParentFolder handed over a reference, which the test has to give back.
    pParent->Release();
    int nIndex = 0;
    // The answer depends on the system, so false is accepted. As nIndex starts at 0, a call that
    // returned true without setting it would fail the check.
    if (platform.GetIconOverlayIndex(nullptr, 0x0FFFFFFE, nIndex))
    {
        // An index the shell may answer: none (-1) or an overlay image.
        EXPECT_TRUE(nIndex == -1 || nIndex > 0) << nIndex;
    }
}

} // namespace
