// Command profiles and the command manager: free ids, icons and their
// compaction, window bindings and the profile a window finds, menu and
// tool-bar imports, basic commands, copies, system-change relays.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/base/base_test_res.h"
#include "tests/toolkit/base/bitmap_test_util.h"
#include "toolkit/base/cmd_manager.h"

#include <memory>

namespace {

using bitmap_test::AlphaAt;
using bitmap_test::TestBitmap;
using test_support::TestWindow;

// An icon of n x n pixels, so that icons can be told apart by their size.
CExtCmdIcon* NewIcon(int n)
{
    // Frees the icon if either image step fails. On success release() passes ownership to the
    // caller, who must hand it to a profile or delete it.
    std::unique_ptr<CExtCmdIcon> pIcon(new CExtCmdIcon);
    TestBitmap image;
    if (!image.Make32(n, n, 10, 20, 30, 255) || !pIcon->m_bmpNormal.AssignFrom(image))
        return nullptr;
    return pIcon.release();
}

// Registers ids that must be new to the profile. A failed ASSERT leaves only this helper, not the
// calling test, and needs the void return type.
void AddCommands(CExtCmdProfile& profile, std::initializer_list<UINT> ids)
{
    for (UINT nCmdID : ids)
    {
        const CExtCmdItem item(nCmdID);
        bool bAdded = false;
        ASSERT_TRUE(profile.UpdateCommand(&item, false, &bAdded));
        ASSERT_TRUE(bAdded);
    }
}

// Passing 0 asks for the highest free id, starting at 0xFFFE, while any other value asks for that
// very id. The second half covers how UpdateCommand merges into an existing item.
TEST(CmdProfile, AllocCommandCountsDownFromFFFE)
{
    CExtCmdProfile profile("livres");
    CExtCmdItem* pFirst = profile.AllocCommand(0);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(0xFFFEu, pFirst->m_nCmdID);
    EXPECT_EQ(&profile, pFirst->m_pProfile);
    // Takes the next id explicitly, so the following automatic search has to step over 0xFFFD and
    // arrive at 0xFFFC.
    ASSERT_NE(nullptr, profile.AllocCommand(0xFFFD));
    CExtCmdItem* pNext = profile.AllocCommand(0);
    ASSERT_NE(nullptr, pNext);
    EXPECT_EQ(0xFFFCu, pNext->m_nCmdID);
    EXPECT_EQ(nullptr, profile.AllocCommand(0xFFFD)) << "an id that is taken";
    EXPECT_EQ(nullptr, profile.AllocCommand(0x80000001u)) << "no command id";
    // Three calls succeeded; the two that returned null registered nothing.
    EXPECT_EQ(3, profile.GetCommandCount());

    // Updating an existing command: with replace its non-empty texts win,
    // without only its empty texts are filled; state and usage stay.
    pFirst->m_sMenuText = "Antigo";
    pFirst->SetCheck(true);
    pFirst->m_nUsageCount = 5;
    // The menu text collides with a stored one, the tip meets an empty field, and the count
    // differs from the stored 5, so one update exercises each merge rule.
    CExtCmdItem update(0xFFFE);
    update.m_sMenuText = "Novo";
    update.m_sTipTool = "Dica";
    update.m_nUsageCount = 9;
    // Starts as true so that the call has to write false for an id that already exists.
    bool bAdded = true;
    EXPECT_TRUE(profile.UpdateCommand(&update, false, &bAdded));
    EXPECT_FALSE(bAdded);
    EXPECT_STREQ("Antigo", pFirst->m_sMenuText);
    EXPECT_STREQ("Dica", pFirst->m_sTipTool);
    EXPECT_TRUE(profile.UpdateCommand(&update, true));
    EXPECT_STREQ("Novo", pFirst->m_sMenuText);
    EXPECT_TRUE(pFirst->IsChecked());
    EXPECT_EQ(5u, pFirst->m_nUsageCount);
    EXPECT_FALSE(profile.UpdateCommand(nullptr));
}

// Commands refer to icons by index, so removing one icon must lower each higher index by one. The
// test follows the indices through removals, then checks replacement, copying and removal by
// flags.
TEST(CmdProfile, RemovingACommandCompactsTheIcons)
{
    CExtCmdProfile profile("icones");
    AddCommands(profile, {101, 102, 103, 104, 105});
    // The icon of command 101 is 1 x 1 and that of 105 is 5 x 5, stored at indices 0 to 4. The
    // size later shows whether an index still leads to the right picture.
    for (UINT nCmdID = 101; nCmdID <= 105; ++nCmdID)
        ASSERT_TRUE(profile.SetCommandIcon(nCmdID, NewIcon(static_cast<int>(nCmdID - 100)), true));
    ASSERT_EQ(5, profile.GetIconCount());
    EXPECT_EQ(2, profile.FindCommand(103)->m_nIconIdx);

    bool bRemoved = false;
    EXPECT_TRUE(profile.RemoveCommand(103, &bRemoved));
    EXPECT_TRUE(bRemoved);
    EXPECT_EQ(4, profile.GetIconCount());
    // Icon 2 went with command 103: index 1 below it stays, while 3 becomes 2 and 4 becomes 3.
    EXPECT_EQ(1, profile.FindCommand(102)->m_nIconIdx);
    EXPECT_EQ(2, profile.FindCommand(104)->m_nIconIdx);
    EXPECT_EQ(3, profile.FindCommand(105)->m_nIconIdx);
    // A correct index is not enough if the icon array was compacted differently, so the pictures
    // are checked too.
    EXPECT_EQ(CSize(4, 4), profile.GetCommandIcon(104)->GetSize());
    EXPECT_EQ(CSize(5, 5), profile.GetCommandIcon(105)->GetSize());
    // Removing an unregistered id is no error; only bRemoved tells that nothing happened. Id 0 is
    // refused outright.
    EXPECT_TRUE(profile.RemoveCommand(103, &bRemoved)) << "an unregistered id";
    EXPECT_FALSE(bRemoved);
    EXPECT_FALSE(profile.RemoveCommand(0));

    // Removing an icon compacts the same way.
    EXPECT_TRUE(profile.SetCommandIcon(101, nullptr, false));
    // The command stays registered with -1 for no icon. Its icon was at index 0, so 102 moves from
    // 1 to 0 and 105 from 3 to 2.
    EXPECT_EQ(-1, profile.FindCommand(101)->m_nIconIdx);
    EXPECT_EQ(0, profile.FindCommand(102)->m_nIconIdx);
    EXPECT_EQ(2, profile.FindCommand(105)->m_nIconIdx);
    // A copy replaces the picture of an icon the command has; an owned icon
    // takes its place.
    std::unique_ptr<CExtCmdIcon> pSeven(NewIcon(7));
    EXPECT_TRUE(profile.SetCommandIcon(102, *pSeven));
    EXPECT_EQ(CSize(7, 7), profile.GetCommandIcon(102)->GetSize());
    // This overload copies, so pSeven remains owned by the test and the profile holds a different
    // object.
    EXPECT_NE(pSeven.get(), profile.GetCommandIcon(102));
    CExtCmdIcon* pEight = NewIcon(8);
    EXPECT_TRUE(profile.SetCommandIcon(102, pEight, true));
    // With true as the last argument the profile keeps the very object passed in, and the test
    // must not delete pEight.
    EXPECT_EQ(pEight, profile.GetCommandIcon(102));
    // Both replacements reused the slot of 102, leaving the icons of 102, 104 and 105.
    EXPECT_EQ(3, profile.GetIconCount());
    // An unregistered id takes nothing.
    EXPECT_FALSE(profile.SetCommandIcon(999, pSeven.get(), true));

    // The copy of a profile has its own items and icons in the same order.
    CExtCmdProfile copy("copia");
    // The name is copied along with the contents, so "copia" becomes "icones". The copied items
    // must point back to the new profile, not to the source, as FindCommand(104)->m_pProfile
    // shows.
    copy.AssignFrom(profile);
    EXPECT_STREQ("icones", copy.m_sName);
    EXPECT_EQ(profile.GetCommandCount(), copy.GetCommandCount());
    ASSERT_EQ(3, copy.GetIconCount());
    EXPECT_EQ(&copy, copy.FindCommand(104)->m_pProfile);
    EXPECT_NE(profile.GetCommandIcon(104), copy.GetCommandIcon(104));
    EXPECT_EQ(CSize(4, 4), copy.GetCommandIcon(104)->GetSize());

    // Removal by flags.
    copy.FindCommand(104)->SetCheck(true);
    copy.FindCommand(105)->SetCheck(true);
    copy.FindCommand(105)->SetBasicCommand(true);
    // With true as the last argument an item must have all bits of the mask: 105 has both and
    // goes, 104 has only the check flag and stays.
    copy.RemoveCommandsByMask(CExtCmdItem::STATE_CHECK | CExtCmdItem::STATE_BASICCMDPROP, 0, true);
    EXPECT_TRUE(copy.CommandExists(104));
    EXPECT_FALSE(copy.CommandExists(105));
    copy.RemoveCommandsByMask(CExtCmdItem::STATE_CHECK);
    EXPECT_FALSE(copy.CommandExists(104));
    // Removal by flags drops the icons as well; only the icon of 102 is left.
    EXPECT_EQ(1, copy.GetIconCount());
}

// Cuts a rectangle out of a bitmap and turns the key colour transparent, with an exact colour
// match.
TEST(CmdProfile, IconFromBitmapMakesTheKeyColourTransparent)
{
    CExtCmdProfile profile("bitmap");
    AddCommands(profile, {200});
    TestBitmap bitmap;
    // The bitmap starts out entirely in the key colour. Two pixels of the right half are then
    // changed, one of them by a single step of blue.
    ASSERT_TRUE(bitmap.Make32(4, 2, 192, 192, 192, 255));
    bitmap.Put32(3, 1, 192, 192, 191, 255);
    bitmap.Put32(2, 1, 1, 2, 3, 255);
    // The right and bottom edges are exclusive, giving a 2 x 2 icon. Bitmap pixel (2, 1) becomes
    // icon pixel (0, 1), and (3, 1) becomes (1, 1).
    const RECT rcRight = {2, 0, 4, 2};
    ASSERT_TRUE(profile.SetCommandIconFromBitmap(200, bitmap, RGB(192, 192, 192), &rcRight));
    CExtCmdIcon* pIcon = profile.GetCommandIcon(200);
    ASSERT_NE(nullptr, pIcon);
    EXPECT_EQ(CSize(2, 2), pIcon->GetSize());
    EXPECT_EQ(0, AlphaAt(pIcon->m_bmpNormal, 0, 0));
    EXPECT_EQ(255, AlphaAt(pIcon->m_bmpNormal, 0, 1));
    EXPECT_EQ(255, AlphaAt(pIcon->m_bmpNormal, 1, 1)) << "a neighbour of the key colour stays opaque";
    CExtBitmap empty;
    // An empty bitmap is a valid request to remove the icon: the call succeeds and the icon list
    // shrinks to zero.
    EXPECT_TRUE(profile.SetCommandIconFromBitmap(200, empty));
    EXPECT_EQ(nullptr, profile.GetCommandIcon(200));
    EXPECT_EQ(0, profile.GetIconCount());
}

// The manager is global and outlives the test, so the profiles set up here are also removed here.
// The child window is never bound itself and shows that the lookup climbs to its parent.
TEST(CmdManager, BindingsAndTheProfileAWindowFinds)
{
    TestWindow top(200, 200, false);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    TestWindow other(50, 50, false);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Vinculos"));
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Outro"));

    // The first binding wins.
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile(nullptr, top));
    // Binding a window that is already bound reports success but changes nothing, as the next
    // lookup through the child shows.
    EXPECT_TRUE(g_CmdManager->BindWindowToProfile("Vinculos", top));
    EXPECT_STREQ("default", g_CmdManager->FindProfileForWindow(hChild));
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top));
    // A lookup that meets no bound window returns null; it does not fall back to the default
    // profile.
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(hChild));

    // Removing the profile with its last window.
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile("Vinculos", top));
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile("Vinculos", other));
    EXPECT_FALSE(g_CmdManager->RemoveProfile("Vinculos")) << "windows are bound";
    bool bRemoved = true;
    // The second argument asks for the profile to be removed once no window uses it. With other
    // still bound, the unbinding succeeds and the profile stays, which bRemoved reports
    // separately.
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top, true, &bRemoved));
    EXPECT_FALSE(bRemoved) << "another window is bound";
    EXPECT_NE(nullptr, g_CmdManager->FindProfile("Vinculos"));
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(other, true, &bRemoved));
    EXPECT_TRUE(bRemoved);
    EXPECT_EQ(nullptr, g_CmdManager->FindProfile("Vinculos"));
    // Nothing is left to unbind, so the call fails.
    EXPECT_FALSE(g_CmdManager->UnbindWindowFromProfile(other));

    // Removing a profile unbinds its windows when asked.
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile("Outro", top));
    EXPECT_TRUE(g_CmdManager->RemoveProfile("Outro", true));
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(top));
    // The default profile cannot be removed, even when unbinding is allowed.
    EXPECT_FALSE(g_CmdManager->RemoveProfile("default", true));
    EXPECT_FALSE(g_CmdManager->RemoveProfile(""));
    // Binding does not create a profile: the name was removed above, so the call fails.
    EXPECT_FALSE(g_CmdManager->BindWindowToProfile("Outro", top));
    EXPECT_NE(nullptr, g_CmdManager->FindProfile(nullptr)) << "the default profile always exists";
}

// Floating a bar gives it a new parent frame, so a plain climb through parent windows would miss
// the docking frame. The lookup is checked from a window inside the bar in both states.
TEST(CmdManager, FloatingBarFindsTheProfileOfItsFrame)
{
    // Created with new because an MFC frame window deletes itself when its window is destroyed;
    // DestroyWindow at the end therefore replaces a delete.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "quadro", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(bar.Create(pFrame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bar);
    HWND hInBar = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, bar, nullptr, nullptr, nullptr);
    // With a window given, the call both creates the profile and binds the window to it.
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Quadro", pFrame->GetSafeHwnd()));
    EXPECT_STREQ("Quadro", g_CmdManager->FindProfileForWindow(hInBar)) << "docked";

    // Moves the bar into a mini frame, which is from now on the parent frame of the bar.
    pFrame->FloatControlBar(&bar, CPoint(50, 50));
    CWnd* pMiniFrame = bar.GetParentFrame();
    ASSERT_NE(nullptr, pMiniFrame);
    ASSERT_NE(pFrame, pMiniFrame);
    // Even with the floating frame bound elsewhere, the bar leads to the
    // frame that docks it.
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile(nullptr, pMiniFrame->GetSafeHwnd()));
    EXPECT_STREQ("Quadro", g_CmdManager->FindProfileForWindow(hInBar)) << "floating";
    // Starting at the mini frame itself uses its own binding; the detour to the docking frame
    // applies to searches that pass through the bar.
    EXPECT_STREQ("default", g_CmdManager->FindProfileForWindow(pMiniFrame->GetSafeHwnd()));

    // Both bindings are undone while the windows still exist, so that the global manager keeps no
    // handles of destroyed windows.
    g_CmdManager->UnbindWindowFromProfile(pMiniFrame->GetSafeHwnd());
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(pFrame->GetSafeHwnd(), true));
    EXPECT_EQ(nullptr, g_CmdManager->FindProfile("Quadro"));
    pFrame->DestroyWindow();
}

// Builds a menu in memory and imports it without and then with its sub-menu, followed by imports
// from a resource into the default profile.
TEST(CmdProfile, MenuImportSplitsTextsAtTheLastTab)
{
    HMENU hMenu = ::CreatePopupMenu();
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x7001, "&Conectar\tCtrl+K");
    ::AppendMenuA(hMenu, MF_STRING, 0x7002, "A\tB\t  Shift+F5 ");
    ::AppendMenuA(hMenu, MF_STRING, 0x7003, " \r\nSem\ttecla\n ");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, 0, "Zero");
    ::AppendMenuA(hSub, MF_STRING, ID_BT_TIP_SPLIT, "&Abrir");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&Arquivo");

    CExtCmdProfile profile("menu");
    EXPECT_TRUE(profile.ImportMenu(hMenu, false, false, false));
    EXPECT_EQ(3, profile.GetCommandCount()) << "separator, id 0 and the sub-menu skipped";
    struct Row
    {
        UINT nCmdID;
        const char* pszText;
        const char* pszAccel;
    };
    // Only the last tab separates the key text, so "A\tB\t  Shift+F5 " gives "A\tB" and
    // "Shift+F5". Blanks and line breaks around either part are trimmed, which turns the third
    // text into "Sem" and "tecla".
    const Row rows[] = {{0x7001, "&Conectar", "Ctrl+K"}, {0x7002, "A\tB", "Shift+F5"}, {0x7003, "Sem", "tecla"}};
    for (const Row& row : rows)
    {
        CExtCmdItem* pItem = profile.FindCommand(row.nCmdID);
        ASSERT_NE(nullptr, pItem) << row.nCmdID;
        EXPECT_STREQ(row.pszText, pItem->m_sMenuText) << row.nCmdID;
        EXPECT_STREQ(row.pszAccel, pItem->m_sAccelText) << row.nCmdID;
    }
    // Recursively, the sub-menu's commands come with their tips.
    EXPECT_TRUE(profile.ImportMenu(hMenu, false, true, false));
    // The id is also the id of a string with both parts, which is where the tip and the status
    // text come from.
    CExtCmdItem* pOpen = profile.FindCommand(ID_BT_TIP_SPLIT);
    ASSERT_NE(nullptr, pOpen);
    EXPECT_STREQ("&Abrir", pOpen->m_sMenuText);
    EXPECT_STREQ("Abrir", pOpen->m_sTipTool);
    EXPECT_STREQ("Abre um arquivo", pOpen->m_sTipStatus);
    ::DestroyMenu(hMenu);
    // DestroyMenu also destroyed the sub-menu attached to it. The handle is now invalid and the
    // import reports failure.
    EXPECT_FALSE(profile.ImportMenu(hMenu));

    // From a resource through the resource manager.
    EXPECT_TRUE(g_CmdManager->ImportMenuResource("default", IDR_BT_MENU));
    // Imported under the name "default" and found under null: both lead to the same profile.
    EXPECT_NE(nullptr, g_CmdManager->FindCommand(nullptr, ID_BT_CMD_A));
    EXPECT_FALSE(g_CmdManager->ImportMenuResource("default", 4242));
    EXPECT_FALSE(g_CmdManager->ImportMenuResource("NaoExiste", IDR_BT_MENU));
    // The default profile cannot be removed as a whole, so the imported commands are taken out one
    // by one to leave nothing for other tests.
    g_CmdManager->RemoveCommand(nullptr, ID_BT_CMD_A);
    g_CmdManager->RemoveCommand(nullptr, ID_BT_CMD_B);
}

TEST(CmdProfile, ToolBarResourceGivesCommandsWithIcons)
{
    CExtCmdProfile profile("barra");
    UINT* pIds = nullptr;
    int nCount = 0;
    // The function allocates the id array and the caller releases it with delete[]. White is
    // passed as the colour to make transparent.
    ASSERT_TRUE(profile.ImportToolbarResource(MAKEINTRESOURCE(IDR_BT_TOOLBAR), &pIds, &nCount, false, true,
                                              RGB(255, 255, 255)));
    ASSERT_EQ(3, nCount);
    ASSERT_NE(nullptr, pIds);
    EXPECT_EQ(static_cast<UINT>(ID_BT_TB_A), pIds[0]);
    // A separator takes a place in the array as 0, so the count of 3 covers two commands and the
    // gap between them.
    EXPECT_EQ(0u, pIds[1]);
    EXPECT_EQ(static_cast<UINT>(ID_BT_TB_B), pIds[2]);
    delete[] pIds;

    // The left half with the blue pixel, the right half with the white one
    // made transparent.
    CExtCmdIcon* pA = profile.GetCommandIcon(ID_BT_TB_A);
    CExtCmdIcon* pB = profile.GetCommandIcon(ID_BT_TB_B);
    ASSERT_NE(nullptr, pA);
    ASSERT_NE(nullptr, pB);
    EXPECT_EQ(CSize(8, 16), pA->GetSize());
    EXPECT_EQ(RGB(0, 0, 255), pA->m_bmpNormal.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), pA->m_bmpNormal.GetPixelColor(7, 15));
    EXPECT_EQ(0, AlphaAt(pB->m_bmpNormal, 7, 15));
    // The pixel next to the white one stays opaque: only matching pixels lose their alpha, not the
    // area around them.
    EXPECT_EQ(255, AlphaAt(pB->m_bmpNormal, 6, 15));
    EXPECT_STREQ("A", profile.FindCommand(ID_BT_TB_A)->m_sTipTool);

    // Through the manager by number; a missing resource fails.
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("BarraPorId"));
    EXPECT_TRUE(g_CmdManager->ImportToolbarResourceById("BarraPorId", IDR_BT_TOOLBAR));
    EXPECT_NE(nullptr, g_CmdManager->GetCommandIcon("BarraPorId", ID_BT_TB_B));
    EXPECT_FALSE(g_CmdManager->ImportToolbarResourceById("BarraPorId", IDR_BT_MENU));
    // This profile belongs to the global manager and would otherwise stay for later tests.
    EXPECT_TRUE(g_CmdManager->RemoveProfile("BarraPorId"));
}

// Fills a native tool bar with an image list and three buttons and checks that texts, pictures and
// the image mask arrive in the profile.
TEST(CmdProfile, ToolBarImportTakesTextsAndImages)
{
    TestWindow parent(300, 100, false);
    CWnd* pParent = CWnd::FromHandle(parent);
    CToolBar bar;
    ASSERT_TRUE(bar.Create(pParent));
    // Two 4 x 4 green images in a 24-bit strip, the first one's top-left
    // pixel in the mask colour.
    HIMAGELIST hImages = ::ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 8;
    // A negative height makes the rows run from top to bottom, so the first pixel in memory is the
    // top-left one.
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hStrip = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(nullptr, hStrip);
    BYTE* pRows = static_cast<BYTE*>(pBits);
    // The pixels can be addressed as one run because a row is 8 * 3 = 24 bytes, already a multiple
    // of 4 and so without padding. The bytes of a pixel are blue, green, red.
    for (int i = 0; i < 8 * 4; ++i)
    {
        pRows[i * 3] = 0;
        pRows[i * 3 + 1] = i == 0 ? 0 : 200;
        pRows[i * 3 + 2] = i == 0 ? 255 : 0;
    }
    pRows[0] = 255; // blue of the magenta pixel
    // Returns the index of the first image added. The 8 pixel wide strip is split into two images
    // of 4, and pixels in magenta go into the mask. The list holds its own copy, so the strip can
    // be deleted right after.
    ASSERT_EQ(0, ::ImageList_AddMasked(hImages, hStrip, RGB(255, 0, 255)));
    ::DeleteObject(hStrip);
    // The tool bar uses the list without owning it. The list must live as long as the bar and is
    // destroyed by the test after it.
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
    TBBUTTON buttons[3] = {};
    buttons[0].iBitmap = 0;
    buttons[0].idCommand = 0x7101;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[0].iString = reinterpret_cast<INT_PTR>("Primeiro");
    // The separator has no command id and is skipped, hence two commands from three buttons.
    buttons[1].fsStyle = TBSTYLE_SEP;
    buttons[2].iBitmap = 1;
    buttons[2].idCommand = 0x7102;
    buttons[2].fsState = TBSTATE_ENABLED;
    buttons[2].iString = reinterpret_cast<INT_PTR>("Segundo");
    ASSERT_TRUE(bar.SendMessage(TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons)));

    CExtCmdProfile profile("barra nativa");
    EXPECT_TRUE(profile.ImportToolBar(&bar, false, false));
    EXPECT_EQ(2, profile.GetCommandCount());
    CExtCmdItem* pFirst = profile.FindCommand(0x7101);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_STREQ("Primeiro", pFirst->m_sToolbarText);
    CExtCmdIcon* pIcon = profile.GetCommandIcon(0x7101);
    ASSERT_NE(nullptr, pIcon);
    EXPECT_EQ(CSize(4, 4), pIcon->GetSize());
    // The mask of the image list has become alpha: the magenta corner is transparent, and its
    // right neighbour is opaque with its green unchanged.
    EXPECT_EQ(0, AlphaAt(pIcon->m_bmpNormal, 0, 0)) << "masked out";
    EXPECT_EQ(255, AlphaAt(pIcon->m_bmpNormal, 1, 0));
    EXPECT_EQ(RGB(0, 200, 0), pIcon->m_bmpNormal.GetPixelColor(1, 0));
    EXPECT_NE(nullptr, profile.GetCommandIcon(0x7102));
    EXPECT_FALSE(profile.ImportToolBar(nullptr));
    bar.DestroyWindow();
    ::ImageList_Destroy(hImages);
}

TEST(CmdProfile, BasicCommandsFromAList)
{
    CExtCmdProfile profile("basicos");
    AddCommands(profile, {0x6001, 0x6002, 0xF060});
    // The list ends at the first 0. The system command stands in the middle to show that the ids
    // after it are still handled.
    const UINT list[] = {0x6001, 0xF060, 0x6002, 0};
    EXPECT_FALSE(profile.SetBasicCommands(list)) << "a system command in the list";
    EXPECT_TRUE(profile.FindCommand(0x6001)->IsBasicCommand());
    // A false result does not undo or stop the work: 0x6002 comes after the rejected id and is
    // basic all the same.
    EXPECT_TRUE(profile.FindCommand(0x6002)->IsBasicCommand());
    // IsBasicCommand would be true for this id anyway, so the flag word is checked to show that
    // nothing was stored.
    EXPECT_EQ(0u, profile.FindCommand(0xF060)->m_dwStateFlags);
    const UINT unknown[] = {0x6001, 0x6003, 0};
    // With false the listed commands lose the flag. The unknown 0x6003 makes the call fail, yet
    // 0x6001 has been changed.
    EXPECT_FALSE(profile.SetBasicCommands(unknown, false));
    EXPECT_FALSE(profile.FindCommand(0x6001)->IsBasicCommand());
    const UINT good[] = {0x6002, 0};
    EXPECT_TRUE(profile.SetBasicCommands(good, false));
}

// Compares an icon whose disabled image is derived with one that brings its own, through three
// kinds of system change. The relays are called on g_CmdManager itself with a dot, the profile
// functions through its arrow.
TEST(CmdManager, SystemChangesReachTheIcons)
{
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Mudancas"));
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile("Mudancas");
    AddCommands(*pProfile, {0x6101, 0x6102});
    ASSERT_TRUE(pProfile->SetCommandIcon(0x6101, NewIcon(4), true));
    CExtCmdIcon* pOwn = NewIcon(4);
    ASSERT_TRUE(pOwn->m_bmpDisabled.CreateFilled(RGB(1, 2, 3), CSize(4, 4)));
    // The flag marks the disabled image as the icon's own, which protects it from being dropped or
    // made again.
    pOwn->m_dwFlags = CExtCmdIcon::ICON_OWN_DISABLED;
    ASSERT_TRUE(pProfile->SetCommandIcon(0x6102, pOwn, true));
    // Both raw pointers belong to the profile and stay valid only until RemoveProfile at the end.
    CExtCmdIcon* pDerived = pProfile->GetCommandIcon(0x6101);

    g_CmdManager.OnGlobalSysColorChange(nullptr, nullptr);
    // A colour change makes the derived image at once, although this icon had none before.
    EXPECT_FALSE(pDerived->m_bmpDisabled.IsEmpty()) << "made again";
    EXPECT_EQ(RGB(1, 2, 3), pOwn->m_bmpDisabled.GetPixelColor(0, 0)) << "the own image survives";
    g_CmdManager.OnGlobalPaintManagerChanged();
    // A change of paint manager only discards the derived image. That also leaves it empty for the
    // next step, so the image found after the theme change must be a new one.
    EXPECT_TRUE(pDerived->m_bmpDisabled.IsEmpty()) << "dropped until it is painted again";
    EXPECT_EQ(RGB(1, 2, 3), pOwn->m_bmpDisabled.GetPixelColor(0, 0));
    g_CmdManager.OnGlobalThemeChanged(nullptr, nullptr, 0, 0);
    EXPECT_FALSE(pDerived->m_bmpDisabled.IsEmpty());
    EXPECT_TRUE(g_CmdManager->RemoveProfile("Mudancas"));
}

} // namespace
