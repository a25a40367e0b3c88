// Field buttons of a tool bar in a frame, driven by real mouse and keys
// (SendInput) while their own loops run: where a click edits or drops, how
// the in-place edit ends (Escape, Enter, a click elsewhere, WM_QUIT), the
// verification of typed text, the drop-down's size and preselection, the
// context menu and the clipboard, and the customization site's hooks.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_inplace_edit.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/bar_text_field_button.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <string>
#include <utility>
#include <vector>

namespace bar_text_field_button_test {

namespace {

constexpr char kFieldProfile[] = "bar_text_field_button_tests";
constexpr UINT ID_TEXT = 711;
constexpr UINT ID_COMBO = 712;
constexpr UINT ID_DATE = 713;
constexpr int kFieldWidth = 100;

using Field = CExtBarTextFieldButton;
using EditWnd = CExtBarTextFieldButton::CInPlaceEditWnd;

// The frame counts the calendar's selection notices it receives.
class CFieldFrame : public CFrameWnd
{
public:
    int m_nDateNotices = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification)
        {
            ++m_nDateNotices;
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // The fields' commands have a handler, so command-UI keeps them enabled.
    void OnFieldCommand(UINT /*nCmdID*/) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_TEXT, ID_DATE, &CFieldFrame::OnFieldCommand)
END_MESSAGE_MAP()

// A site that records which hooks the buttons ask and can take some over.
class CRecordingSite : public CExtCustomizeSite
{
public:
    std::vector<std::string> m_asked;
    std::vector<std::pair<CString, CString>> m_verified;
    bool m_bOwnText = false;
    bool m_bOwnList = false;
    bool m_bOwnDate = false;
    CString m_sSiteText;
    CString m_sRefuseNew;      // the verification refuses this new text ...
    CString m_sRefuseOld;      // ... coming from this old text (empty: any)
    CString m_sRefuseContains; // and every new text holding this

    bool Asked(const char* name) const
    {
        for (const std::string& s : m_asked)
            if (s == name)
                return true;
        return false;
    }

    bool OnTextFieldVerify(CExtBarButton*, CExtCustomizeCmdTreeNode*, LPCTSTR lpszOld, LPCTSTR lpszNew) override
    {
        m_asked.emplace_back("OnTextFieldVerify");
        m_verified.emplace_back(lpszOld, lpszNew);
        const CString sNew(lpszNew);
        if (!m_sRefuseContains.IsEmpty() && sNew.Find(m_sRefuseContains) >= 0)
            return false;
        return !(sNew == m_sRefuseNew && (m_sRefuseOld.IsEmpty() || m_sRefuseOld == lpszOld));
    }
    void OnTextFieldQueryText(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString& sText) override
    {
        m_asked.emplace_back("OnTextFieldQueryText");
        if (m_bOwnText)
            sText = m_sSiteText;
    }
    bool OnTextFieldSetText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sText,
                            LPCTSTR lpszNew) override
    {
        m_asked.emplace_back("OnTextFieldSetText");
        if (!m_bOwnText)
            return CExtCustomizeSite::OnTextFieldSetText(pButton, pNode, sText, lpszNew);
        m_sSiteText = lpszNew;
        return true;
    }
    CExtPopupMenuWnd* OnPopupCreate(CExtBarButton*, CExtCustomizeCmdTreeNode*, CObject*) override
    {
        m_asked.emplace_back("OnPopupCreate");
        return nullptr;
    }
    bool OnPopupListBoxGetStyle(CExtBarButton*, CExtCustomizeCmdTreeNode*, DWORD&) override
    {
        m_asked.emplace_back("OnPopupListBoxGetStyle");
        return false;
    }
    CSize OnPopupListBoxCalcDropDownSize(CExtBarButton*, CExtCustomizeCmdTreeNode*) override
    {
        m_asked.emplace_back("OnPopupListBoxCalcDropDownSize");
        return CSize(0, 0);
    }
    bool OnPopupListBoxInitContent(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox& list) override
    {
        m_asked.emplace_back("OnPopupListBoxInitContent");
        if (!m_bOwnList)
            return false;
        list.AddString("do site");
        return true;
    }
    CSize OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override
    {
        m_asked.emplace_back("OnPopupListBoxCalcSize");
        return CExtCustomizeSite::OnPopupListBoxCalcSize(pButton, pNode, list);
    }
    bool OnPopupListBoxClose(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&) override
    {
        m_asked.emplace_back("OnPopupListBoxClose");
        return false;
    }
    void OnPopupDatePickerGetParams(CExtBarButton*, CExtCustomizeCmdTreeNode*, int&, int&, DWORD&) override
    {
        m_asked.emplace_back("OnPopupDatePickerGetParams");
    }
    bool OnPopupDatePickerInitContent(CExtBarButton*, CExtCustomizeCmdTreeNode*, CWnd&) override
    {
        m_asked.emplace_back("OnPopupDatePickerInitContent");
        return false;
    }
    bool OnPopupDatePickerSelChange(CExtBarButton*, CExtCustomizeCmdTreeNode*, WPARAM) override
    {
        m_asked.emplace_back("OnPopupDatePickerSelChange");
        return m_bOwnDate;
    }
    void GetFieldWidthLimits(CExtBarButton*, CExtCustomizeCmdTreeNode*, int& nMin, int& nMax) override
    {
        m_asked.emplace_back("GetFieldWidthLimits");
        nMin = 30;
        nMax = 300;
    }
};

void PutClipboardText(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    if (text != nullptr)
    {
        const size_t n = strlen(text) + 1;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(::GlobalLock(h), text, n);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
    }
    ::CloseClipboard();
}

std::string ClipboardText()
{
    std::string s;
    if (!::OpenClipboard(nullptr))
        return "<no clipboard>";
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
    {
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return s;
}

class FieldButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFieldFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Campos", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 360)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kFieldProfile, m_hFrame));
        for (UINT nCmdID : {ID_TEXT, ID_COMBO, ID_DATE})
        {
            CExtCmdItem* pItem = g_CmdManager->AllocCommand(kFieldProfile, nCmdID);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sMenuText = pItem->m_sToolbarText = "Campo";
        }
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4611, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.SetOwner(m_pFrame);
        m_bar.MoveWindow(0, 0, 560, 30);
        m_pText = new Field(false, kFieldWidth, &m_bar, ID_TEXT);
        m_pCombo = new Field(true, kFieldWidth, &m_bar, ID_COMBO);
        m_pDate = new CExtBarDateFieldButton(kFieldWidth, &m_bar, ID_DATE);
        ASSERT_TRUE(m_bar.InsertButton(-1, m_pText, false));
        ASSERT_TRUE(m_bar.InsertButton(-1, m_pCombo, false));
        ASSERT_TRUE(m_bar.InsertButton(-1, m_pDate, false));
        m_pCombo->m_arrLbItems.Add("um");
        m_pCombo->m_arrLbItems.Add("dois");
        m_pCombo->m_arrLbItems.Add("tres");
        m_bar.RecalcButtonsLayout();
        m_pFrame->SetForegroundWindow();
        m_bar.UpdateWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        Rescue();
        test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000);
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kFieldProfile, true);
        test_support::PumpPending();
    }
    void AttachSite()
    {
        m_bar.ModifyCustomizeFlags(0x2, 0);
        ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
    }

    // Ends whatever loop a lost input left running.
    static void Rescue()
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (EditWnd* pEdit = EditWnd::g_pCurrent)
            pEdit->PostMessage(EditWnd::kMsgEndEditing);
    }
    POINT EditPoint(Field* pField)
    {
        CRect rc;
        pField->GetEditRect(rc);
        CPoint pt(rc.left + 6, rc.CenterPoint().y);
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    POINT ArrowPoint(Field* pField)
    {
        CRect rc;
        pField->GetDropDownButtonRect(rc);
        CPoint pt = rc.CenterPoint();
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    POINT FramePoint()
    {
        CPoint pt(300, 200);
        m_pFrame->ClientToScreen(&pt);
        return pt;
    }
    // Two steps: the move, then the press and release.
    static void AddClick(test_support::StepScript& script, POINT pt, bool bRight = false)
    {
        script.Add([pt] { test_support::MouseMoveTo(pt); });
        script.Add([bRight] {
            test_support::MouseButton(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        });
    }
    static void AddKey(test_support::StepScript& script, WORD vk, std::initializer_list<WORD> modifiers = {})
    {
        std::vector<WORD> mods(modifiers);
        script.Add([vk, mods] {
            for (WORD m : mods)
                test_support::KeyEvent(m, false);
            test_support::KeyEvent(vk, false);
            test_support::KeyEvent(vk, true);
            for (WORD m : mods)
                test_support::KeyEvent(m, true);
        });
    }
    static void AddText(test_support::StepScript& script, const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p)
            AddKey(script, static_cast<WORD>(LOBYTE(::VkKeyScanA(*p))));
    }
    static void Run(test_support::StepScript& script) { script.Run(&Rescue); }
    // Holds the script until the popup (a context menu, a list) has finished
    // showing: until then it takes no keys, and its items may not be there.
    static void AddUntilPopupShown(test_support::StepScript& script)
    {
        script.AddUntil([] {
            CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::GetTrackingMenu();
            return pPopup != nullptr && pPopup->IsWindowVisible() && pPopup->IsAnimationFinished();
        });
    }

    static CExtPopupInplaceListBox* OpenList()
    {
        auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
        return pPopup != nullptr ? pPopup->GetListBox() : nullptr;
    }
    static CString EditText()
    {
        CString s;
        if (EditWnd::g_pCurrent != nullptr)
            EditWnd::g_pCurrent->GetWindowText(s);
        return s;
    }

    CFieldFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
    CRecordingSite m_site;
    Field* m_pText = nullptr;
    Field* m_pCombo = nullptr;
    CExtBarDateFieldButton* m_pDate = nullptr;
};

// Where a release lands decides: the text area edits, a combo's arrow drops
// the list, and with editing disabled any click on a combo drops it (a plain
// field then does nothing).
TEST_F(FieldButtonTest, ClickGeometryEditsOrDrops)
{
    struct Row
    {
        const char* name;
        bool bCombo;
        bool bNoEdit;
        bool bOnArrow;
        bool bEdits;
        bool bDrops;
    };
    const Row rows[] = {
        {"text field, on the text", false, false, false, true, false},
        {"combo, on the text", true, false, false, true, false},
        {"combo, on the arrow", true, false, true, false, true},
        {"combo without editing, on the text", true, true, false, false, true},
        {"text field without editing", false, true, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Field* pField = row.bCombo ? m_pCombo : m_pText;
        pField->ModifyBehaviour(Field::BEHAVIOUR_NO_EDIT, row.bNoEdit ? Field::BEHAVIOUR_NO_EDIT : 0);
        bool bEditing = false, bDropped = false, bListOpen = false;
        test_support::StepScript script;
        AddClick(script, row.bOnArrow ? ArrowPoint(pField) : EditPoint(pField));
        script.Add([&] {
            bEditing = pField->IsEditing() && EditWnd::g_pCurrent != nullptr;
            bDropped = pField->IsDropped() && (pField->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED) != 0;
            bListOpen = OpenList() != nullptr;
        });
        AddKey(script, VK_ESCAPE);
        Run(script);
        EXPECT_EQ(row.bEdits, bEditing);
        EXPECT_EQ(row.bDrops, bDropped);
        EXPECT_EQ(row.bDrops, bListOpen);
        EXPECT_FALSE(pField->IsEditing());
        EXPECT_FALSE(pField->IsDropped()) << "the drop-down state ends with the list";
        EXPECT_EQ(0u, pField->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED);
        pField->ModifyBehaviour(Field::BEHAVIOUR_NO_EDIT, 0);
    }
}

// Typed text is stored by Enter only: Escape and a click on another window
// leave the old text; after editing the edit is gone.
TEST_F(FieldButtonTest, EnterStoresEscapeAndClickElsewhereDoNot)
{
    enum class End
    {
        Enter,
        Escape,
        ClickElsewhere
    };
    const struct
    {
        const char* name;
        End end;
        const char* expected;
    } rows[] = {
        {"Enter", End::Enter, "lance"},
        {"Escape", End::Escape, "antigo"},
        {"click elsewhere", End::ClickElsewhere, "antigo"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pText->SetFieldText("antigo", false));
        CString sWhileEditing;
        test_support::StepScript script;
        AddClick(script, EditPoint(m_pText));
        AddText(script, "lance");
        script.Add([&] { sWhileEditing = EditText(); });
        if (row.end == End::Enter)
            AddKey(script, VK_RETURN);
        else if (row.end == End::Escape)
            AddKey(script, VK_ESCAPE);
        else
            AddClick(script, FramePoint());
        Run(script);
        EXPECT_STREQ("lance", sWhileEditing) << "typing replaced the selected text";
        EXPECT_STREQ(row.expected, m_pText->GetFieldText());
        EXPECT_EQ(nullptr, EditWnd::g_pCurrent);
        EXPECT_EQ(nullptr, Field::g_pEditedField);
        EXPECT_TRUE(m_pText->GetEditText().IsEmpty());
    }
}

// Enter asks the verifier with the committed text as the old text and the
// edit's as the new one; a refusal keeps the edit open with its text and
// caret, and stores nothing.
TEST_F(FieldButtonTest, EnterVetoLeavesTextAndCaret)
{
    AttachSite();
    ASSERT_TRUE(m_pText->SetFieldText("antigo", false));
    m_site.m_sRefuseNew = "veto";
    m_site.m_sRefuseOld = "antigo";
    CString sAfterEnter;
    int nStart = -1, nEnd = -1;
    bool bStillEditing = false;
    test_support::StepScript script;
    AddClick(script, EditPoint(m_pText));
    AddText(script, "veto");
    script.Add([&] { m_site.m_verified.clear(); });
    AddKey(script, VK_RETURN);
    script.Add([&] {
        bStillEditing = m_pText->IsEditing();
        sAfterEnter = EditText();
        if (EditWnd::g_pCurrent != nullptr)
            EditWnd::g_pCurrent->GetSel(nStart, nEnd);
    });
    AddKey(script, VK_ESCAPE);
    Run(script);
    EXPECT_TRUE(bStillEditing);
    EXPECT_STREQ("veto", sAfterEnter);
    EXPECT_EQ(4, nStart);
    EXPECT_EQ(4, nEnd);
    ASSERT_EQ(1u, m_site.m_verified.size());
    EXPECT_STREQ("antigo", m_site.m_verified[0].first) << "the committed text is the old one";
    EXPECT_STREQ("veto", m_site.m_verified[0].second);
    EXPECT_STREQ("antigo", m_pText->GetFieldText());
}

// A character the verifier refuses leaves the text and the caret exactly as
// they were; accepted ones reach the edit text.
TEST_F(FieldButtonTest, RefusedCharacterLeavesTextAndCaret)
{
    AttachSite();
    ASSERT_TRUE(m_pText->SetFieldText("abc", false));
    m_site.m_sRefuseContains = "x";
    CString sText;
    int nStart = -1, nEnd = -1;
    CString sEditTextAfterY;
    test_support::StepScript script;
    AddClick(script, EditPoint(m_pText));
    AddKey(script, VK_HOME);
    AddKey(script, VK_RIGHT);
    AddKey(script, 'X');
    script.Add([&] {
        sText = EditText();
        EditWnd::g_pCurrent->GetSel(nStart, nEnd);
    });
    AddKey(script, 'Y');
    script.Add([&] { sEditTextAfterY = m_pText->GetEditText(); });
    AddKey(script, VK_ESCAPE);
    Run(script);
    EXPECT_STREQ("abc", sText);
    EXPECT_EQ(1, nStart);
    EXPECT_EQ(1, nEnd);
    EXPECT_STREQ("aybc", sEditTextAfterY);
    EXPECT_STREQ("abc", m_pText->GetFieldText()) << "Escape stored nothing";
}

// WM_QUIT arriving while the field is edited ends the editing loop, and the
// quit message (with its code) is still there for the program's loop.
TEST_F(FieldButtonTest, QuitDuringEditingEndsTheLoopAndStaysPosted)
{
    ASSERT_TRUE(m_pText->SetFieldText("texto", false));
    ::PostQuitMessage(7);
    m_pText->StartEdit();
    EXPECT_FALSE(m_pText->IsEditing());
    EXPECT_EQ(nullptr, EditWnd::g_pCurrent);
    EXPECT_STREQ("texto", m_pText->GetFieldText());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

// The list's size before it opens: -2 is the field plus its arrow, -1 the
// widest string (platform DrawText) plus the frames, a fixed width as set;
// the height is the items' plus 2, cut at the drop-down height; without
// strings 150 x 100 or the settings.
TEST_F(FieldButtonTest, DropDownSizeTable)
{
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    const int nArrow = pPM->GetFieldDropDownButtonWidth(m_pCombo);
    auto measure = [&](const char* text) {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, pPM->m_FontNormal.GetSafeHandle());
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(hDC, text, -1, &rc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return CSize(rc.right, rc.bottom);
    };
    // The default list is owner-drawn: every item grows by the item margins
    // (2 x 1 on each side).
    const int nLine = measure("um").cy + 2;
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    const int nWidest = measure("esta e a opcao mais longa").cx + 4;
    std::vector<CString> few = {"um", "esta e a opcao mais longa", "tres"};
    std::vector<CString> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(i == 5 ? CString("esta e a opcao mais longa") : CString("item"));
    struct Row
    {
        const char* name;
        const std::vector<CString>* items;
        DWORD dwStyle;
        int nWidth;
        int nHeight;
        CSize expected;
    };
    const std::vector<CString> none;
    const Row rows[] = {
        {"-2: field plus arrow", &few, Field::kDefaultListStyle, -2, 250, {kFieldWidth + nArrow, 3 * nLine + 2}},
        {"-1: the widest string", &few, Field::kDefaultListStyle, -1, 250, {nWidest + 2 * nFrame, 3 * nLine + 2}},
        {"fixed width", &few, Field::kDefaultListStyle, 180, 250, {180, 3 * nLine + 2}},
        {"over 250: cut, -1 grows by frame and arrow",
         &many,
         Field::kDefaultListStyle,
         -1,
         250,
         {nWidest + 3 * nFrame + nArrow, 250}},
        {"no strings", &none, Field::kDefaultListStyle, -2, 250, {150, 250}},
        {"no strings, default height", &none, Field::kDefaultListStyle, -2, 0, {150, 100}},
        {"no strings, settings", &none, Field::kDefaultListStyle, 200, 80, {200, 80}},
        {"list without LBS_HASSTRINGS", &few, Field::kDefaultListStyle & ~DWORD(LBS_HASSTRINGS), -2, 0, {150, 100}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_pCombo->m_arrLbItems.RemoveAll();
        for (const CString& s : *row.items)
            m_pCombo->m_arrLbItems.Add(s);
        m_pCombo->m_dwListBoxStyle = row.dwStyle;
        m_pCombo->m_nDropDownWidth = row.nWidth;
        m_pCombo->m_nDropDownHeight = row.nHeight;
        CSize size(-1, -1);
        m_pCombo->CalcDropDownListSize(size);
        EXPECT_EQ(row.expected.cx, size.cx);
        EXPECT_EQ(row.expected.cy, size.cy);
    }
}

// A long list opens cut to the drop-down height and scrolls; choosing an
// item with the keys stores it as the field text (no site needed).
TEST_F(FieldButtonTest, LongListScrollsAndAChoiceIsStored)
{
    m_pCombo->m_arrLbItems.RemoveAll();
    for (int i = 0; i < 40; ++i)
    {
        CString s;
        s.Format("opcao %02d", i);
        m_pCombo->m_arrLbItems.Add(s);
    }
    int nClientHeight = -1, nContentHeight = -1;
    test_support::StepScript script;
    AddClick(script, ArrowPoint(m_pCombo));
    AddUntilPopupShown(script);
    script.Add([&] {
        if (CExtPopupInplaceListBox* pList = OpenList())
        {
            CRect rc;
            pList->GetClientRect(&rc);
            nClientHeight = rc.Height();
            nContentHeight = pList->GetCount() * pList->GetItemHeight(0);
        }
    });
    AddKey(script, VK_DOWN);
    AddKey(script, VK_DOWN);
    // The selected item is filled with the highlight colour, the others with
    // the window colour (read at the items' right end, clear of the text).
    COLORREF clrSelected = CLR_INVALID, clrOther = CLR_INVALID;
    script.Add([&] {
        CExtPopupInplaceListBox* pList = OpenList();
        if (pList == nullptr)
            return;
        pList->UpdateWindow();
        CRect rcSelected, rcOther;
        pList->GetItemRect(1, &rcSelected);
        pList->GetItemRect(2, &rcOther);
        CDC* pDC = pList->GetDC();
        clrSelected = pDC->GetPixel(rcSelected.right - 4, rcSelected.CenterPoint().y);
        clrOther = pDC->GetPixel(rcOther.right - 4, rcOther.CenterPoint().y);
        pList->ReleaseDC(pDC);
    });
    AddKey(script, VK_RETURN);
    // The menu eats a key that follows another within its repeat interval:
    // a busy machine can bring two steps' keys that close together.
    test_support::SteppingKeyClock keyClock;
    Run(script);
    EXPECT_GT(nClientHeight, 0);
    EXPECT_LE(nClientHeight, 250);
    EXPECT_GT(nContentHeight, nClientHeight) << "the list scrolls";
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    EXPECT_EQ(pPM->GetColor(COLOR_HIGHLIGHT, m_pCombo), clrSelected);
    EXPECT_EQ(pPM->GetColor(COLOR_WINDOW, m_pCombo), clrOther);
    EXPECT_STREQ("opcao 01", m_pCombo->GetFieldText());
    EXPECT_FALSE(m_pCombo->IsDropped());
}

// The open list keeps clear of the button grown by the popup's borders and,
// on the right, of the drop-down button's width less the left border.
TEST_F(FieldButtonTest, DropDownExcludesTheButtonWithThePopupsBorders)
{
    CRect rcExclude;
    CRect rcBorders(-1, -1, -1, -1);
    test_support::StepScript script;
    AddClick(script, ArrowPoint(m_pCombo));
    script.AddUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; });
    script.Add([&] {
        if (CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::GetTrackingMenu())
        {
            rcExclude = pPopup->GetExcludeRect();
            g_PaintManager.CurrentPaintManager()->GetPopupMenuBorderMetrics(rcBorders, pPopup);
        }
    });
    AddKey(script, VK_ESCAPE);
    Run(script);
    ASSERT_GE(rcBorders.left, 0);
    EXPECT_FALSE(rcBorders.IsRectNull()) << "the theme gives the list's popup borders";
    const int nArrow = g_PaintManager.CurrentPaintManager()->GetFieldDropDownButtonWidth(m_pCombo);
    CRect rcExpected = m_pCombo->GetRect();
    m_bar.ClientToScreen(&rcExpected);
    rcExpected.InflateRect(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    rcExpected.right += nArrow - rcBorders.left;
    EXPECT_EQ(rcExpected, rcExclude);
}

// The current text is preselected when the list opens from the edit's Up,
// Down or F4, never when it opens from a click on the arrow.
TEST_F(FieldButtonTest, PreselectionOnlyThroughTheEditKeys)
{
    const struct
    {
        const char* name;
        WORD vk; // 0: a click on the arrow
        int nExpected;
    } rows[] = {
        {"click on the arrow", 0, LB_ERR},
        {"Down", VK_DOWN, 1},
        {"Up", VK_UP, 1},
        {"F4", VK_F4, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pCombo->SetFieldText("dois", false));
        int nSel = -100;
        test_support::StepScript script;
        if (row.vk == 0)
            AddClick(script, ArrowPoint(m_pCombo));
        else
        {
            AddClick(script, EditPoint(m_pCombo));
            AddKey(script, row.vk);
        }
        script.Add([&] {
            if (CExtPopupInplaceListBox* pList = OpenList())
                nSel = pList->GetCurSel();
        });
        AddKey(script, VK_ESCAPE);
        Run(script);
        EXPECT_EQ(row.nExpected, nSel);
        EXPECT_STREQ("dois", m_pCombo->GetFieldText());
    }
}

// The field's context menu: Cut, Copy and Paste with their default texts,
// enabled by the selection, the text, the read-only style and the clipboard.
TEST_F(FieldButtonTest, ContextMenuEnableTable)
{
    struct Row
    {
        const char* name;
        const char* text;
        bool bEdit;       // opened from the in-place edit (all selected)
        bool bReadOnly;   // the edit is read-only
        const char* clip; // nullptr: an empty clipboard
        bool bCut, bCopy, bPaste;
    };
    const Row rows[] = {
        {"field, text, clipboard", "abc", false, false, "x", false, true, true},
        {"field, empty text", "", false, false, "x", false, false, true},
        {"field, empty clipboard", "abc", false, false, nullptr, false, true, false},
        {"edit, selection", "abc", true, false, "x", true, true, true},
        {"read-only edit", "abc", true, true, "x", false, true, false},
    };
    // Copy takes its text from the command item; Cut and Paste, missing
    // from the profile, from the framework's string resources (the part
    // after the line break), and are registered with it.
    CExtCmdItem* pCopy = g_CmdManager->AllocCommand(kFieldProfile, 57634);
    ASSERT_NE(nullptr, pCopy);
    pCopy->m_sMenuText = "&Copiar";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pText->SetFieldText(row.text, false));
        PutClipboardText(row.clip);
        std::vector<std::pair<UINT, CString>> items;
        std::vector<bool> enabled;
        test_support::StepScript script;
        if (row.bEdit)
        {
            AddClick(script, EditPoint(m_pText));
            if (row.bReadOnly)
                script.Add([] { EditWnd::g_pCurrent->SetReadOnly(TRUE); });
        }
        AddClick(script, EditPoint(m_pText), true);
        AddUntilPopupShown(script);
        script.Add([&] {
            CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
            for (int i = 0; pMenu != nullptr && i < pMenu->ItemGetCount(); ++i)
            {
                items.emplace_back(pMenu->ItemGetAt(i).GetCmdID(), pMenu->ItemGetAt(i).GetText());
                enabled.push_back(pMenu->ItemGetAt(i).IsEnabled());
            }
        });
        AddKey(script, VK_ESCAPE);
        if (row.bEdit)
            AddKey(script, VK_ESCAPE);
        Run(script);
        ASSERT_EQ(3u, items.size());
        EXPECT_EQ(57635u, items[0].first);
        EXPECT_STREQ("Cut", items[0].second);
        EXPECT_EQ(57634u, items[1].first);
        EXPECT_STREQ("&Copiar", items[1].second);
        EXPECT_EQ(57637u, items[2].first);
        EXPECT_STREQ("Paste", items[2].second);
        EXPECT_EQ(row.bCut, enabled[0]);
        EXPECT_EQ(row.bCopy, enabled[1]);
        EXPECT_EQ(row.bPaste, enabled[2]);
        CExtCmdItem* pCut = g_CmdManager->FindCommand(kFieldProfile, 57635);
        ASSERT_NE(nullptr, pCut) << "the missing commands were registered";
        EXPECT_STREQ("Cut", pCut->m_sMenuText);
    }
}

// Copy, Cut and Paste through the edit's keys and through the menu, read
// back with OpenClipboard: Copy without an edit copies the whole text; Cut
// and Paste store the result as the field text at once.
// Puts a text on the clipboard in one text format alone (the platform may
// offer the other one made from it).
void PutClipboardFormat(UINT nFormat, const void* pData, size_t nBytes)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    memcpy(::GlobalLock(h), pData, nBytes);
    ::GlobalUnlock(h);
    ::SetClipboardData(nFormat, h);
    ::CloseClipboard();
}

// One text, accents and the Brazilian separators in it, reaches the field
// alike whether it is typed key by key (as the keyboard's Unicode packets),
// pasted from the clipboard as Unicode text alone or as ANSI text alone, or
// set by the program; a key typed and taken back by BackSpace leaves the
// field's text as it was, and so does undo after typing.
TEST_F(FieldButtonTest, ATextTypedPastedInEitherFormatOrSetIsTheSameField)
{
    const struct
    {
        const wchar_t* wide;
        const char* ansi; // the same text in the code page of the program
    } texts[] = {
        {L"Leil\u00e3o n\u00ba 5", "Leil\xe3o n\xba 5"},
        {L"pre\u00e7o 1.234,56", "pre\xe7o 1.234,56"},
        {L"A\u00c7\u00c3O \u00e9 j\u00e1", "A\xc7\xc3O \xe9 j\xe1"},
    };
    enum class Way
    {
        Typed,
        PastedUnicode,
        PastedAnsi,
    };
    const char* const kWays[] = {"typed", "pasted as Unicode text", "pasted as ANSI text"};
    for (const auto& text : texts)
    {
        SCOPED_TRACE(text.ansi);
        ASSERT_TRUE(m_pText->SetFieldText(text.ansi, false));
        const CString sSet = m_pText->GetFieldText();
        EXPECT_STREQ(text.ansi, sSet) << "set by the program";
        for (Way way : {Way::Typed, Way::PastedUnicode, Way::PastedAnsi})
        {
            SCOPED_TRACE(kWays[static_cast<int>(way)]);
            ASSERT_TRUE(m_pText->SetFieldText("antigo", false));
            if (way == Way::PastedUnicode)
                PutClipboardFormat(CF_UNICODETEXT, text.wide, (wcslen(text.wide) + 1) * sizeof(wchar_t));
            else if (way == Way::PastedAnsi)
                PutClipboardFormat(CF_TEXT, text.ansi, strlen(text.ansi) + 1);
            test_support::StepScript script;
            // The click selects the whole text: what comes replaces it.
            AddClick(script, EditPoint(m_pText));
            if (way == Way::Typed)
                script.Add([&] { test_support::TypeUnicode(text.wide); });
            else
                AddKey(script, 'V', {VK_CONTROL});
            AddKey(script, VK_RETURN);
            Run(script);
            EXPECT_STREQ(sSet, m_pText->GetFieldText());
        }
    }
    // A key and its BackSpace, at the end of the text and inside it.
    for (int nLefts : {0, 3})
    {
        SCOPED_TRACE(nLefts);
        ASSERT_TRUE(m_pText->SetFieldText("Leil\xe3o 7", false));
        CString sWhileEditing;
        test_support::StepScript script;
        AddClick(script, EditPoint(m_pText));
        AddKey(script, VK_END);
        for (int i = 0; i < nLefts; ++i)
            AddKey(script, VK_LEFT);
        script.Add([] { test_support::TypeUnicode(L"\u00e7"); });
        script.Add([&] { sWhileEditing = EditText(); });
        AddKey(script, VK_BACK);
        AddKey(script, VK_RETURN);
        Run(script);
        EXPECT_NE(sWhileEditing, CString("Leil\xe3o 7")) << "the key was taken";
        EXPECT_STREQ("Leil\xe3o 7", m_pText->GetFieldText());
    }
    // Undo after typing gives back the text shown before it.
    ASSERT_TRUE(m_pText->SetFieldText("antigo", false));
    CString sTyped, sUndone;
    test_support::StepScript script;
    AddClick(script, EditPoint(m_pText));
    AddText(script, "lance");
    script.Add([&] { sTyped = EditText(); });
    AddKey(script, 'Z', {VK_CONTROL});
    script.Add([&] { sUndone = EditText(); });
    AddKey(script, VK_RETURN);
    Run(script);
    EXPECT_STREQ("lance", sTyped);
    EXPECT_STREQ("antigo", sUndone);
    EXPECT_STREQ("antigo", m_pText->GetFieldText());
}

TEST_F(FieldButtonTest, ClipboardCommands)
{
    ASSERT_TRUE(m_pText->SetFieldText("abcdef", false));
    std::string sCopied, sCut;
    CString sFieldAfterCut;
    test_support::StepScript script;
    AddClick(script, EditPoint(m_pText));
    AddKey(script, VK_HOME);
    AddKey(script, VK_RIGHT);
    AddKey(script, VK_RIGHT, {VK_SHIFT});
    AddKey(script, VK_RIGHT, {VK_SHIFT});
    AddKey(script, 'C', {VK_CONTROL});
    script.Add([&] {
        sCopied = ClipboardText();
        PutClipboardText("--");
    });
    AddKey(script, 'X', {VK_CONTROL});
    script.Add([&] {
        sCut = ClipboardText();
        sFieldAfterCut = m_pText->GetFieldText();
        PutClipboardText("ZZ");
    });
    AddKey(script, 'V', {VK_CONTROL});
    AddKey(script, VK_ESCAPE);
    Run(script);
    EXPECT_EQ("bc", sCopied);
    EXPECT_EQ("bc", sCut);
    EXPECT_STREQ("adef", sFieldAfterCut);
    EXPECT_STREQ("aZZdef", m_pText->GetFieldText()) << "Escape does not undo a stored paste";

    // The menu's Copy on the field (no edit) takes the whole text.
    CExtCmdItem* pCopy = g_CmdManager->AllocCommand(kFieldProfile, 57634);
    ASSERT_NE(nullptr, pCopy);
    pCopy->m_sMenuText = "C&opiar";
    PutClipboardText("--");
    test_support::StepScript menu;
    AddClick(menu, EditPoint(m_pText), true);
    AddUntilPopupShown(menu);
    AddKey(menu, 'O');
    Run(menu);
    EXPECT_EQ("aZZdef", ClipboardText());
}

// With a site, the drop-down asks the site's hooks (with the button) and the
// site may fill the list; the text goes through the site's text hooks.
TEST_F(FieldButtonTest, SiteHooksAreAskedAndCanTakeOver)
{
    AttachSite();
    m_site.m_bOwnList = true;
    std::vector<CString> listed;
    test_support::StepScript script;
    AddClick(script, ArrowPoint(m_pCombo));
    script.Add([&] {
        if (CExtPopupInplaceListBox* pList = OpenList())
            for (int i = 0; i < pList->GetCount(); ++i)
            {
                CString s;
                pList->GetText(i, s);
                listed.push_back(s);
            }
    });
    AddKey(script, VK_ESCAPE);
    Run(script);
    ASSERT_EQ(1u, listed.size());
    EXPECT_STREQ("do site", listed[0]);
    for (const char* hook : {"OnPopupCreate", "OnPopupListBoxGetStyle", "OnPopupListBoxCalcDropDownSize",
                             "OnPopupListBoxInitContent", "OnPopupListBoxCalcSize", "OnPopupListBoxClose"})
        EXPECT_TRUE(m_site.Asked(hook)) << hook;

    // The site keeps the text.
    m_site.m_bOwnText = true;
    m_site.m_sSiteText = "do site";
    EXPECT_STREQ("do site", m_pCombo->GetFieldText());
    m_site.m_verified.clear();
    EXPECT_TRUE(m_pCombo->SetFieldText("novo", true));
    ASSERT_EQ(1u, m_site.m_verified.size());
    EXPECT_STREQ("do site", m_site.m_verified[0].first);
    EXPECT_STREQ("novo", m_site.m_sSiteText);
    EXPECT_STREQ("novo", m_pCombo->GetFieldText());
    m_site.m_sRefuseNew = "recusado";
    EXPECT_FALSE(m_pCombo->SetFieldText("recusado", true));
    EXPECT_STREQ("novo", m_site.m_sSiteText);
}

// A date picked in the calendar reaches the site when it takes it, else the
// command receiver; the site sets the calendar's parameters first.
TEST_F(FieldButtonTest, DatePickReachesTheSiteOrTheReceiver)
{
    const struct
    {
        const char* name;
        bool bSite;
        bool bSiteTakes;
        bool bReceiverHears;
    } rows[] = {
        {"no site", false, false, true},
        {"site takes it", true, true, false},
        {"site leaves it", true, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.bSite && m_bar.GetCustomizeSite() == nullptr)
            AttachSite();
        m_site.m_asked.clear();
        m_site.m_bOwnDate = row.bSiteTakes;
        m_pFrame->m_nDateNotices = 0;
        bool bOpen = false;
        test_support::StepScript script;
        AddClick(script, ArrowPoint(m_pDate));
        script.Add([&] { bOpen = m_pDate->IsDropped(); });
        AddKey(script, VK_RIGHT);
        AddKey(script, VK_ESCAPE);
        test_support::SteppingKeyClock keyClock; // Escape is not eaten as a repeat of Right
        Run(script);
        EXPECT_TRUE(bOpen);
        EXPECT_EQ(row.bReceiverHears, m_pFrame->m_nDateNotices > 0);
        EXPECT_EQ(row.bSite, m_site.Asked("OnPopupDatePickerSelChange"));
        EXPECT_EQ(row.bSite, m_site.Asked("OnPopupDatePickerGetParams"));
        EXPECT_EQ(row.bSite, m_site.Asked("OnPopupDatePickerInitContent"));
    }
}

// In customize mode the grips at a resizable field's edges answer -1 and 1
// with the site's limits; elsewhere 0 and the limits stay.
TEST_F(FieldButtonTest, ResizeGripsAskTheSitesLimits)
{
    AttachSite();
    CExtCustomizeCmdTreeNode* pNode = m_site.CreateCmdTreeNode(ID_TEXT, ID_TEXT);
    pNode->SetTextFieldWidth(kFieldWidth);
    m_pText->SetCmdNode(pNode);
    const CRect rc = m_pText->GetRect();
    const struct
    {
        const char* name;
        bool bResizable;
        CPoint pt;
        int nAnswer;
    } rows[] = {
        {"left grip", true, {rc.left, rc.CenterPoint().y}, -1},
        {"right grip", true, {rc.right - 1, rc.CenterPoint().y}, 1},
        {"middle", true, rc.CenterPoint(), 0},
        {"outside", true, {rc.right + 5, rc.CenterPoint().y}, 0},
        {"not resizable", false, {rc.left, rc.CenterPoint().y}, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const DWORD dwResizable = CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE;
        pNode->ModifyFlags(row.bResizable ? dwResizable : 0, row.bResizable ? 0 : dwResizable);
        int nMin = -7, nMax = -7;
        EXPECT_EQ(row.nAnswer, m_pText->IsCustomizeResizeHit(row.pt, nMin, nMax));
        EXPECT_EQ(row.nAnswer != 0 ? 30 : -7, nMin);
        EXPECT_EQ(row.nAnswer != 0 ? 300 : -7, nMax);
    }
    m_pText->SetCmdNode(nullptr);
    delete pNode;
}

// A bar in its popup state (as a ribbon page opened from its collapsed
// ribbon).
class CPopupStateBar : public CExtToolControlBar
{
public:
    bool m_bPopupState = false;
    bool IsFieldEditPopupState() const override { return m_bPopupState; }
};

// The edit is a child of the bar, except on a bar in its popup state whose
// field would start above the parent's client area: then it is a popup in
// screen coordinates owned by the bar's parent, still over the field.
TEST_F(FieldButtonTest, EditIsAPopupOnlyForABarInItsPopupStateAboveTheParent)
{
    const struct
    {
        const char* name;
        bool bPopupState;
        int nBarTop;
        bool bPopup;
    } rows[] = {
        {"tool bar", false, -12, false},
        {"popup state, field above the client area", true, -12, true},
        {"popup state, field inside", true, 40, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CPopupStateBar bar;
        bar.m_bFixedMode = true;
        ASSERT_TRUE(bar.CreateBar("", m_pFrame, 4612, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar.SetOwner(m_pFrame);
        bar.MoveWindow(0, row.nBarTop, 300, 30);
        bar.m_bPopupState = row.bPopupState;
        auto* pField = new Field(false, kFieldWidth, &bar, ID_TEXT);
        ASSERT_TRUE(bar.InsertButton(-1, pField, false));
        bar.RecalcButtonsLayout();
        DWORD dwStyle = 0;
        HWND hWndParent = nullptr, hWndOwner = nullptr;
        CRect rcEditScreen, rcFieldScreen;
        test_support::StepScript script;
        script.Add([&] { pField->StartEdit(); });
        script.Add([&] {
            EditWnd* pEdit = EditWnd::g_pCurrent;
            if (pEdit == nullptr)
                return;
            dwStyle = pEdit->GetStyle();
            hWndParent = ::GetAncestor(pEdit->m_hWnd, GA_PARENT);
            hWndOwner = ::GetWindow(pEdit->m_hWnd, GW_OWNER);
            pEdit->GetWindowRect(&rcEditScreen);
            pField->GetEditRect(rcFieldScreen);
            bar.ClientToScreen(&rcFieldScreen);
            pEdit->PostMessage(EditWnd::kMsgEndEditing);
        });
        Run(script);
        EXPECT_EQ(row.bPopup, (dwStyle & WS_POPUP) != 0);
        EXPECT_EQ(!row.bPopup, (dwStyle & WS_CHILD) != 0);
        if (row.bPopup)
            EXPECT_EQ(m_hFrame, hWndOwner);
        else
            EXPECT_EQ(bar.m_hWnd, hWndParent);
        EXPECT_EQ(rcFieldScreen, rcEditScreen);
        EXPECT_EQ(nullptr, EditWnd::g_pCurrent);
        bar.DestroyWindow();
    }
}

// In an overflow menu a field is an in-menu text field bound to its node's
// copy of the field text (a combo's entry also opens its list); what is
// accepted there is verified against the committed text and stored.
TEST_F(FieldButtonTest, OverflowEntryIsAnInMenuTextFieldBoundToTheNode)
{
    AttachSite();
    using MenuEdit = CExtPopupMenuWnd::CInPlaceEditWnd;
    const struct
    {
        const char* name;
        UINT nCmdID;
        bool bCombo;
    } rows[] = {
        {"text", ID_TEXT, false},
        {"combo", ID_COMBO, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Field* pField = row.bCombo ? m_pCombo : m_pText;
        CExtCustomizeCmdTreeNode* pNode = m_site.CreateCmdTreeNode(row.nCmdID, row.nCmdID);
        pField->SetCmdNode(pNode);
        ASSERT_TRUE(pField->SetFieldText("antes", false));
        EXPECT_STREQ("antes", pNode->GetTextFieldText());

        auto* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->InitPopupMenu(m_hFrame));
        ASSERT_TRUE(pField->PutToPopupMenu(pMenu));
        ASSERT_EQ(1, pMenu->ItemGetCount());
        CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(0);
        EXPECT_EQ(row.bCombo, item.IsPopup());
        if (row.bCombo)
        {
            EXPECT_NE(nullptr, dynamic_cast<CExtPopupListBoxMenuWnd*>(item.m_pWndChild));
        }
        EXPECT_STREQ("Campo", item.GetText());
        EXPECT_EQ(pNode, item.GetCmdNode());
        ASSERT_TRUE(item.IsInplaceEdit());
        EXPECT_EQ(&pNode->GetTextFieldText(), item.m_pInplaceEditStr);
        EXPECT_STREQ("antes", *item.m_pInplaceEditStr);
        EXPECT_EQ(kFieldWidth, item.m_nInplaceEditWidth);

        auto validate = reinterpret_cast<MenuEdit::pCbValidate>(item.m_pCbInplaceEditValidation);
        auto commit = reinterpret_cast<MenuEdit::pCbCommit>(item.m_pCbInplaceEditValueChanged);
        ASSERT_NE(nullptr, validate);
        ASSERT_NE(nullptr, commit);
        // The menu's edit passes its own text twice: the verifier still sees
        // the committed text as the old one.
        m_site.m_verified.clear();
        m_site.m_sRefuseNew = "recusado";
        m_site.m_sRefuseOld = "antes";
        CString sTyped = "recusado";
        CString sSame = sTyped;
        EXPECT_FALSE(validate(nullptr, item.m_pInplaceEditCookie, sSame, sTyped));
        ASSERT_EQ(1u, m_site.m_verified.size());
        EXPECT_STREQ("antes", m_site.m_verified[0].first);
        EXPECT_STREQ("recusado", m_site.m_verified[0].second);
        CString sAccepted = "depois";
        CString sAcceptedSame = sAccepted;
        EXPECT_TRUE(validate(nullptr, item.m_pInplaceEditCookie, sAcceptedSame, sAccepted));
        commit(nullptr, item.m_pInplaceEditCookie, sAccepted);
        EXPECT_STREQ("depois", pField->GetFieldText());
        EXPECT_STREQ("depois", pNode->GetTextFieldText());
        m_site.m_sRefuseNew.Empty();
        m_site.m_sRefuseOld.Empty();

        delete pMenu;
        pField->SetCmdNode(nullptr);
        delete pNode;
    }
}

// The site's factory makes field buttons for field nodes.
TEST_F(FieldButtonTest, SiteCreatesFieldButtonsForFieldNodes)
{
    const struct
    {
        DWORD dwFlags;
        CRuntimeClass* pClass;
        bool bCombo;
    } rows[] = {
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL, RUNTIME_CLASS(CExtBarTextFieldButton), false},
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_LISTBOX,
         RUNTIME_CLASS(CExtBarTextFieldButton), true},
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE,
         RUNTIME_CLASS(CExtBarDateFieldButton), true},
    };
    for (const auto& row : rows)
    {
        CExtCustomizeCmdTreeNode* pNode = m_site.CreateCmdTreeNode(ID_TEXT, ID_TEXT);
        pNode->ModifyFlags(row.dwFlags);
        pNode->SetTextFieldWidth(77);
        CExtBarButton* pButton = m_site.CreateButtonFromNode(&m_bar, nullptr, pNode);
        ASSERT_NE(nullptr, pButton);
        EXPECT_TRUE(pButton->GetRuntimeClass() == row.pClass);
        auto* pField = static_cast<Field*>(pButton);
        EXPECT_EQ(row.bCombo, pField->IsComboField());
        EXPECT_EQ(77, pField->GetFieldWidth());
        delete pButton;
        delete pNode;
    }
}

} // namespace

} // namespace bar_text_field_button_test
