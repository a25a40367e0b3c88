// The in-place edit of a menu item: activated by Enter, a click on the field
// or its mnemonic, it takes the typed keys (a refusing validation keeps the old text),
// Ctrl+A and Delete through the menu, commits with Enter (the menus close)
// and gives the focus back with Escape, the edited string unchanged.
#include "popup_menu_input_support.h"
#include "tests/support/real_input.h"

#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_inplace_edit.h"

namespace {

using namespace menu_input;
using test_support::PumpUntil;

constexpr UINT ID_FIELD = 42020;
constexpr int IDX_FIELD = 1;

bool g_bRefuseUnchanged = false; // Enter asks with the same text twice

// Digits only.
bool DigitsOnly(CExtPopupMenuWnd::CInPlaceEditWnd*, LPVOID, CString& sOld, CString& sNew)
{
    if (g_bRefuseUnchanged && sOld == sNew)
        return false;
    for (int i = 0; i < sNew.GetLength(); ++i)
        if (sNew[i] < '0' || sNew[i] > '9')
            return false;
    return true;
}

class MenuInplaceEdit : public MenuFixture
{
protected:
    void TearDown() override
    {
        MenuFixture::TearDown();
        g_bRefuseUnchanged = false;
    }

    // "&Abrir", then "&Lance" with a field of 80 pixels editing m_sValue.
    CExtPopupMenuWnd* OpenWithField()
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        const HWND h = m_receiver.m_hWnd;
        pMenu->InitPopupMenu(h);
        pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), h);
        pMenu->ItemInsertSpecial(ID_FIELD, -1, "&Lance", nullptr, 0, CExtCmdIcon(), h);
        CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(IDX_FIELD);
        item.m_pInplaceEditStr = &m_sValue;
        item.m_pCbInplaceEditValidation = reinterpret_cast<LPVOID>(&DigitsOnly);
        item.m_nInplaceEditWidth = 80;
        if (!pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                   &m_nResult))
            return nullptr;
        PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    static HWND EditOf(CExtPopupMenuWnd* pMenu)
    {
        CWnd* pEdit = pMenu->ItemGetAt(IDX_FIELD).m_pInplaceEditWnd;
        return pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    }
    static CString TextOf(HWND hWnd)
    {
        char buf[64] = {};
        ::GetWindowTextA(hWnd, buf, sizeof buf);
        return buf;
    }
    static void CtrlKey(WORD vk)
    {
        SendKey(VK_CONTROL, false);
        Key(vk);
        SendKey(VK_CONTROL, true);
        test_support::Settle();
    }

    CString m_sValue = "100";
};

TEST_F(MenuInplaceEdit, TypingAndEnterCommitTheText)
{
    struct Case
    {
        const char* name;
        std::function<void(CExtPopupMenuWnd*)> activate;
    };
    const Case cases[] = {
        {"Enter on the item",
         [](CExtPopupMenuWnd*) {
             Key(VK_DOWN);
             Key(VK_DOWN);
             Key(VK_RETURN);
         }},
        {"click on the field",
         [](CExtPopupMenuWnd* pMenu) {
             CRect rcItem;
             pMenu->GetItemRect(IDX_FIELD, rcItem);
             CPoint pt = pMenu->ItemGetAt(IDX_FIELD).GetInplaceEditRect(rcItem).CenterPoint();
             ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
             ClickAt(pt);
         }},
        {"the item's mnemonic", [](CExtPopupMenuWnd*) { Key('L'); }},
        {"the mnemonic of the current item",
         [](CExtPopupMenuWnd*) {
             Key(VK_DOWN);
             Key(VK_DOWN);
             Key('L');
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_sValue = "100";
        CExtPopupMenuWnd* pMenu = OpenWithField();
        ASSERT_NE(nullptr, pMenu);
        const HWND hEdit = EditOf(pMenu);
        ASSERT_NE(nullptr, hEdit);
        EXPECT_EQ(pMenu->GetSafeHwnd(), ::GetParent(hEdit));
        EXPECT_FALSE(::IsWindowVisible(hEdit));
        c.activate(pMenu);
        ASSERT_TRUE(::IsWindowVisible(hEdit));
        EXPECT_EQ(hEdit, ::GetFocus());
        EXPECT_EQ(IDX_FIELD, pMenu->GetCurrentIndex());
        EXPECT_EQ(CString("100"), TextOf(hEdit));
        EXPECT_EQ(MAKELONG(0, 3), static_cast<LONG>(::SendMessageA(hEdit, EM_GETSEL, 0, 0))) << "all selected";

        // The typed digits replace the selection; a letter is refused.
        Key('2');
        Key('5');
        Key('X');
        EXPECT_EQ(CString("25"), TextOf(hEdit));
        EXPECT_EQ(MAKELONG(2, 2), static_cast<LONG>(::SendMessageA(hEdit, EM_GETSEL, 0, 0))) << "caret kept";
        // Ctrl+A and Delete reach the edit through the menu.
        CtrlKey('A');
        Key(VK_DELETE);
        EXPECT_EQ(CString(""), TextOf(hEdit));
        Key('7');
        EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "keys do not close the menu";

        Key(VK_RETURN);
        EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        EXPECT_EQ(CString("7"), m_sValue);
        EXPECT_EQ(0u, m_nResult) << "no command";
        MoveTo({5, 5});
    }
}

TEST_F(MenuInplaceEdit, EscapeGoesBackToTheMenuWithTheStringUnchanged)
{
    CExtPopupMenuWnd* pMenu = OpenWithField();
    ASSERT_NE(nullptr, pMenu);
    const HWND hEdit = EditOf(pMenu);
    ASSERT_NE(nullptr, hEdit);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_EQ(hEdit, ::GetFocus());
    Key('9');
    EXPECT_EQ(CString("9"), TextOf(hEdit));
    // A right click in the field opens nothing and keeps the edit.
    CRect rcEdit;
    ::GetWindowRect(hEdit, &rcEdit);
    ClickAt(rcEdit.CenterPoint(), true);
    EXPECT_EQ(hEdit, ::GetFocus());
    EXPECT_EQ(CString("9"), TextOf(hEdit));

    Key(VK_ESCAPE);
    EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    EXPECT_EQ(pMenu->GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(IDX_FIELD, pMenu->GetCurrentIndex());
    EXPECT_EQ(CString("100"), m_sValue);
    EXPECT_EQ(CString("100"), TextOf(hEdit)) << "the edit shows the string again";
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

TEST_F(MenuInplaceEdit, AClickOnTheFieldMakesItsItemCurrent)
{
    CExtPopupMenuWnd* pMenu = OpenWithField();
    ASSERT_NE(nullptr, pMenu);
    const HWND hEdit = EditOf(pMenu);
    ASSERT_NE(nullptr, hEdit);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_TRUE(::IsWindowVisible(hEdit));
    // Another item current while the field still shows (the menu hides its
    // own edit then; an owner's edit window may stay): a press on the field
    // makes the field's item current again and goes on to the edit.
    pMenu->SelectItem(0, false, true, false, false);
    ASSERT_EQ(0, pMenu->GetCurrentIndex());
    ::ShowWindow(hEdit, SW_SHOWNA);
    ASSERT_TRUE(::IsWindowVisible(hEdit));
    CRect rcEdit;
    ::GetWindowRect(hEdit, &rcEdit);
    CPoint pt = rcEdit.CenterPoint();
    ::ScreenToClient(pMenu->GetSafeHwnd(), &pt);
    bool bNoEat = false;
    EXPECT_FALSE(pMenu->HandleMouseClickEvent(WM_LBUTTONDOWN, pt.x, pt.y, bNoEat));
    EXPECT_TRUE(bNoEat) << "the edit gets the click";
    EXPECT_EQ(IDX_FIELD, pMenu->GetCurrentIndex());
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
}

TEST_F(MenuInplaceEdit, ARefusedEnterStoresNothingButCloses)
{
    g_bRefuseUnchanged = true;
    CExtPopupMenuWnd* pMenu = OpenWithField();
    ASSERT_NE(nullptr, pMenu);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_EQ(EditOf(pMenu), ::GetFocus());
    Key('4');
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    EXPECT_EQ(CString("100"), m_sValue);
}

// A command-tree node with a plain text field (no list, no date) becomes a
// field item editing the node's field text: its mnemonic places the edit,
// Enter stores the typed text in the node.
TEST_F(MenuInplaceEdit, ATextFieldNodeEditsTheNodesFieldText)
{
    CExtCustomizeCmdTreeNode root;
    root.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(ID_OPEN, ID_OPEN, &root, 0, nullptr, "&Abrir"));
    auto* pField = new CExtCustomizeCmdTreeNode(ID_FIELD, ID_FIELD, &root, CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL,
                                                nullptr, "&Lance", nullptr, 0, nullptr, 90);
    root.InsertNode(nullptr, pField);
    pField->GetTextFieldText() = "100";
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->BuildFromCommandNode(m_receiver.m_hWnd, &root));
    ASSERT_EQ(2, pMenu->ItemGetCount());
    const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(IDX_FIELD);
    EXPECT_FALSE(item.IsPopup());
    EXPECT_EQ(static_cast<UINT>(ID_FIELD), item.GetCmdID());
    EXPECT_EQ(&pField->GetTextFieldText(), item.m_pInplaceEditStr);
    EXPECT_EQ(90, item.m_nInplaceEditWidth);
    EXPECT_EQ(CString("&Lance"), item.GetText());
    EXPECT_EQ(CString(), item.GetAccelText());

    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI, kMenuAt.x, kMenuAt.y, nullptr, nullptr,
                                      nullptr, &m_nResult));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000));
    const HWND hEdit = EditOf(pMenu);
    ASSERT_NE(nullptr, hEdit);
    Key('L');
    ASSERT_EQ(hEdit, ::GetFocus());
    EXPECT_EQ(CString("100"), TextOf(hEdit));
    Key('7');
    Key('5');
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    EXPECT_EQ(CString("75"), pField->GetTextFieldText());
    EXPECT_EQ(0u, m_nResult) << "no command";
}

// F4 on a drop-down field (a popup item with an in-place part) opens its
// list; on a plain field, or once the list is open, it does nothing.
TEST_F(MenuInplaceEdit, FFourOpensTheListOfADropDownField)
{
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    const HWND h = m_receiver.m_hWnd;
    pMenu->InitPopupMenu(h);
    pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), h);
    CExtPopupMenuWnd* pList = new CExtPopupMenuWnd;
    pList->InitPopupMenu(h);
    pList->ItemInsertSpecial(ID_DATA, -1, "&Dados", nullptr, 0, CExtCmdIcon(), h);
    ASSERT_TRUE(pMenu->ItemInsertPopup(pList, -1, "&Lance"));
    CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(IDX_FIELD);
    item.m_pInplaceEditStr = &m_sValue;
    item.m_nInplaceEditWidth = 80;
    ASSERT_TRUE(
        pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr, &m_nResult));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000));

    Key(VK_DOWN); // the plain item
    Key(VK_F4);
    EXPECT_EQ(0, pMenu->GetCurrentIndex());
    Key(VK_DOWN);
    ASSERT_EQ(IDX_FIELD, pMenu->GetCurrentIndex());
    EXPECT_FALSE(IsOpen(pList));
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return IsOpen(pList); }, 5000));
    EXPECT_EQ(pList, Site().GetActiveMenu());
    EXPECT_EQ(0, pList->GetCurrentIndex()) << "its first item selected";
    EXPECT_NE(EditOf(pMenu), ::GetFocus()) << "the field's edit stays out of it";
    Key(VK_F4);
    EXPECT_TRUE(IsOpen(pList));
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    EXPECT_EQ(static_cast<UINT>(ID_DATA), m_nResult);
}

} // namespace
