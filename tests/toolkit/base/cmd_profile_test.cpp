// Command profiles: binding windows, importing a menu resource with its
// prompts and accelerator texts, removing a profile with its last window.
#include <gtest/gtest.h>

#include "toolkit/base/cmd_manager.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <vector>

namespace {

// Drives the shared g_CmdManager through one continuous story in which each step relies on the
// state the earlier ones left. A named profile is created, a parent window is bound to it, and a
// menu import fills it with commands that are then looked up by id. The same binding later blocks
// the profile's removal, so the window has to be unbound before it can join a second profile.
TEST(CmdManager, ProfilesBindWindowsAndImportMenus)
{
    const char kProfile[] = "CmdMgrProfile";
    ASSERT_NE(nullptr, g_CmdManager->FindProfile(nullptr)) << "the default profile always exists";
    // An empty name resolves to the default profile, just as the null one above does.
    EXPECT_STREQ("default", g_CmdManager->FindProfile("")->m_sName);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile));
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile(kProfile);
    ASSERT_NE(nullptr, pProfile);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile));
    EXPECT_EQ(pProfile, g_CmdManager->FindProfile(kProfile)) << "an existing profile is kept";

    test_support::TestWindow top(200, 100, false);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hChild);
    EXPECT_FALSE(g_CmdManager->BindWindowToProfile("NoSuchProfile", top));
    EXPECT_FALSE(g_CmdManager->BindWindowToProfile(kProfile, nullptr));
    // Neither refused call above left a binding behind, so the walk up from the child finds
    // nothing.
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(hChild));
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile(kProfile, top));
    ASSERT_NE(nullptr, g_CmdManager->FindProfileForWindow(hChild)) << "found through the parent";
    EXPECT_STREQ(kProfile, g_CmdManager->FindProfileForWindow(hChild));
    // The call returns true although the binding does not change, so success does not mean the
    // window now belongs to the named profile.
    EXPECT_TRUE(g_CmdManager->BindWindowToProfile("default", top));
    EXPECT_STREQ(kProfile, g_CmdManager->FindProfileForWindow(top)) << "a bound window keeps its profile";

    EXPECT_FALSE(g_CmdManager->ImportMenuResource(kProfile, 4242));
    EXPECT_FALSE(g_CmdManager->ImportMenuResource("NoSuchProfile", IDR_TEST_FRAME));
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME));
    CExtCmdItem* pA = g_CmdManager->FindCommand(kProfile, ID_TEST_CMD_A);
    ASSERT_NE(nullptr, pA);
    // The ampersand stays in the menu text, while the accelerator is held in a field of its own.
    EXPECT_STREQ("&Conectar", pA->m_sMenuText);
    EXPECT_STREQ("Ctrl+K", pA->m_sAccelText);
    EXPECT_STREQ("Conecta ao servidor", pA->m_sTipStatus);
    EXPECT_STREQ("Conectar", pA->m_sTipTool);
    EXPECT_EQ(pProfile, pA->m_pProfile);
    CExtCmdItem* pB = g_CmdManager->FindCommand(kProfile, ID_TEST_CMD_B);
    ASSERT_NE(nullptr, pB) << "items of sub-menus too";
    EXPECT_STREQ("&Lance", pB->m_sMenuText);
    EXPECT_STREQ("", pB->m_sAccelText);
    EXPECT_STREQ("", pB->m_sTipStatus) << "no string for it";
    EXPECT_EQ(nullptr, g_CmdManager->FindCommand(kProfile, 0));
    EXPECT_EQ(nullptr, g_CmdManager->AllocCommand(kProfile, 0x80000001u)) << "ids with the high bit are no commands";

    // Import keeps edited texts unless asked to replace them.
    pA->m_sMenuText = "editado";
    // Importing again updates the existing item in place, so pA still points at the live command.
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME));
    EXPECT_STREQ("editado", pA->m_sMenuText);
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME, true));
    EXPECT_STREQ("&Conectar", pA->m_sMenuText);

    EXPECT_FALSE(g_CmdManager->RemoveProfile(kProfile)) << "a window is still bound";
    // Starts as true so that the false below proves the call wrote it.
    bool bRemoved = true;
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top, false, &bRemoved));
    EXPECT_FALSE(bRemoved);
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(hChild));
    EXPECT_FALSE(g_CmdManager->UnbindWindowFromProfile(top));
    EXPECT_EQ(pProfile, g_CmdManager->FindProfile(kProfile)) << "the profile stays";

    // Creates the profile and binds the window in one call.
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Outro", top));
    EXPECT_STREQ("Outro", g_CmdManager->FindProfileForWindow(hChild));
    // The second argument decides the profile's fate: with false above it outlived its last
    // window, with true it goes too.
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top, true, &bRemoved));
    EXPECT_TRUE(bRemoved) << "the last window of the profile took it along";
    EXPECT_EQ(nullptr, g_CmdManager->FindProfile("Outro"));
    // Refused even though top never moved to it, so bound windows are not the only obstacle to
    // removal.
    EXPECT_FALSE(g_CmdManager->RemoveProfile("default"));
}

} // namespace
