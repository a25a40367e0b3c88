// The bar-button variants: the check box measured wider by its glyph and
// without an icon, its box codes in customize mode; the label that never
// reacts; the colour button's icon kinds (probe pixels of each), the icon
// regenerated only for a new colour and stored in the profile, the colour
// notification on execution, the site's factory and colour pictures; the
// undo/redo button's list sizes, its list content and measuring, and the
// popup's forwarding call-backs.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/bar_check_box_button.h"
#include "toolkit/toolbar/bar_color_button.h"
#include "toolkit/toolbar/bar_label_button.h"
#include "toolkit/toolbar/bar_undo_redo_button.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <vector>

namespace bar_button_variants_test {

// The profile name is the key under which the fixture sets up, fills and removes its commands, so
// every lookup in the tests has to use the same string.
constexpr char kProfile[] = "bar_button_variants";
constexpr UINT kCmdText = 700;
constexpr UINT kCmdColor = 701;
constexpr UINT kCmdUndo = 702;

// A frame that records the messages the buttons send it.
class CRecordingFrame : public CFrameWnd
{
public:
    struct Record
    {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Record> m_records;
    // Left at 0 it equals WM_NULL, so a test that expects a registered message has to set this
    // before it triggers the button.
    UINT m_nWatched = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The record is taken before the base class handles the message, and the message is still
        // passed on, so watching does not alter how the frame responds.
        if (message == m_nWatched || message == WM_COMMAND)
            m_records.push_back({message, wParam, lParam});
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class CCustomizingBar : public CExtToolControlBar
{
public:
    // Stands in for the bar's real customize state, so a test can switch the mode without starting
    // a customize session.
    bool m_bTestCustomize = false;
    bool IsCustomizeMode() override { return m_bTestCustomize; }
};

class BarButtonVariantsTest : public ::testing::Test
{
protected:
    // The order matters: the profile is tied to the frame's window handle, the commands need the
    // profile, and the bar is created as a child of the frame.
    void SetUp() override
    {
        m_pFrame = new CRecordingFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Variantes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 400)));
        // The handle is kept beside the pointer because an MFC frame deletes itself when its
        // window is destroyed. TearDown can still ask about the handle when the pointer may no
        // longer be used.
        m_hFrame = m_pFrame->m_hWnd;
        // MFC otherwise disables commands that have no handler, and this frame has none for the
        // test ids.
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        for (UINT nID : {kCmdText, kCmdColor, kCmdUndo})
        {
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(kProfile, nID);
            ASSERT_NE(nullptr, pCmdItem);
            pCmdItem->m_sToolbarText = "Negrito";
            pCmdItem->m_sMenuText = "&Negrito";
        }
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4702, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // Starts each test from an empty bar, so the buttons it inserts at -1 are the only ones
        // there.
        m_bar.RemoveAllButtons();
    }
    void TearDown() override
    {
        // The check covers a SetUp that stopped before the frame existed and a window that is
        // already gone. Destroying the frame takes its child bar window with it, before the
        // profile is removed.
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
        test_support::PumpPending();
    }

    CRecordingFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CCustomizingBar m_bar;
};

// ---- check box and label ----------------------------------------------------------

class CGlyph13CheckBox : public CExtBarCheckBoxButton
{
public:
    using CExtBarCheckBoxButton::CExtBarCheckBoxButton;
    // A fixed size makes the expected numbers in the measuring test independent of the theme's own
    // glyph.
    CSize MeasureGlyph(CDC& /*dc*/) override { return CSize(13, 13); }
};

TEST_F(BarButtonVariantsTest, CheckBoxIsWiderByItsGlyphAndHasNoIcon)
{
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(0, 128, 0), CSize(16, 16)));
    // The icon is registered so that the null result for the check box means something: the plain
    // button with the same command does find it.
    ASSERT_TRUE(g_CmdManager->SetCommandIcon(kProfile, kCmdText, icon));
    CExtBarButton plain(&m_bar, kCmdText, 0);
    CGlyph13CheckBox check(&m_bar, kCmdText, 0);
    EXPECT_EQ(nullptr, check.GetIconPtr());
    ASSERT_NE(nullptr, plain.GetIconPtr());
    // The plain button without the icon is the reference.
    g_CmdManager->SetCommandIcon(kProfile, kCmdText, CExtCmdIcon());
    CClientDC dc(&m_bar);
    const CSize sizePlain = plain.MeasureButton(dc, 0, 0, true);
    const CSize sizeCheck = check.MeasureButton(dc, 0, 0, true);
    // 17 is the 13 pixel glyph plus 4 more pixels. In a horizontal bar the glyph lies beside the
    // text, so the width grows while the height is just the larger of the two.
    EXPECT_EQ(sizePlain.cx + 17, sizeCheck.cx);
    EXPECT_EQ(std::max<LONG>(sizePlain.cy, 13), sizeCheck.cy);
    const CSize sizeVertical = check.MeasureButton(dc, 0, 0, false);
    // In a vertical bar the same 17 pixels are added to the height instead of the width.
    EXPECT_EQ(plain.MeasureButton(dc, 0, 0, false).cy + 17, sizeVertical.cy);
}

TEST_F(BarButtonVariantsTest, BoxCodesInCustomizeMode)
{
    auto* pCheck = new CExtBarCheckBoxButton(&m_bar, kCmdText, 0);
    auto* pRadio = new CExtBarRadioBoxButton(&m_bar, kCmdText, 0);
    ASSERT_TRUE(m_bar.InsertButton(-1, pCheck, false));
    ASSERT_TRUE(m_bar.InsertButton(-1, pRadio, false));
    // Switched on after both buttons are in the bar; the glyph codes below are all read in
    // customize mode.
    m_bar.m_bTestCustomize = true;
    struct Case
    {
        DWORD dwStyle;
        bool bHover;
        int nCheck;
        int nRadio;
    };
    // For example, disabled plus checked gives 1 for both buttons, the same code as checked alone,
    // and disabled with hover gives 0.
    const Case cases[] = {
        // Indeterminate counts as unchecked; disabled buttons look enabled;
        // hovering changes nothing.
        {CExtBarButton::STYLE_INDETERMINATE, false, 0, 0},
        {CExtBarButton::STYLE_DISABLED | CExtBarButton::STYLE_CHECKED, false, 1, 1},
        {CExtBarButton::STYLE_CHECKED, true, 1, 1},
        {CExtBarButton::STYLE_DISABLED, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The casts give the initializer list one common pointer type. Both style and hover are
        // set in every round because the two buttons are shared by all cases.
        for (CExtBarButton* pButton : {static_cast<CExtBarButton*>(pCheck), static_cast<CExtBarButton*>(pRadio)})
        {
            pButton->SetStyle(c.dwStyle);
            pButton->SetHover(c.bHover);
        }
        EXPECT_EQ(c.nCheck, pCheck->GetGlyphState()) << c.dwStyle;
        EXPECT_EQ(c.nRadio, pRadio->GetGlyphState()) << c.dwStyle;
    }
}

TEST_F(BarButtonVariantsTest, LabelNeverReacts)
{
    // Created with the disabled style on purpose, so the first check shows that the label does not
    // report it.
    auto* pLabel = new CExtBarLabelButton(&m_bar, kCmdText, CExtBarButton::STYLE_DISABLED);
    ASSERT_TRUE(m_bar.InsertButton(-1, pLabel, false));
    EXPECT_FALSE(pLabel->IsDisabled());
    EXPECT_FALSE(pLabel->IsAnimationEnabled());
    pLabel->SetHover(true);
    pLabel->HighlightOn();
    pLabel->ModifyStyle(CExtBarButton::STYLE_CHECKED);
    EXPECT_FALSE(pLabel->IsHover());
    EXPECT_FALSE(pLabel->IsHighlighted());
    EXPECT_FALSE(pLabel->IsCheckedOrTracked());
    EXPECT_FALSE(pLabel->IsKeyTipTarget());
    // The frame has no handler for this command, which would normally leave a button disabled. The
    // style bit itself must be clear afterwards, not just hidden by IsDisabled.
    pLabel->OnUpdateCmdUI(m_pFrame, true, 0);
    EXPECT_EQ(0u, pLabel->GetStyle() & CExtBarButton::STYLE_DISABLED);

    // A click executes nothing.
    pLabel->HandleClick(CPoint(1, 1), true);
    pLabel->HandleClick(CPoint(1, 1), false);
    pLabel->ExecuteCommand();
    // A command might be posted rather than sent, so the queue is emptied first; without this the
    // empty record list would prove little.
    test_support::PumpPending();
    EXPECT_TRUE(m_pFrame->m_records.empty());

    // The chevron's menu gets nothing, and the button counts as put.
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->InitPopupMenu(m_hFrame));
    EXPECT_TRUE(pLabel->PutToPopupMenu(pPopup));
    EXPECT_EQ(0, pPopup->ItemGetCount());
    delete pPopup;
}

// ---- colour button ------------------------------------------------------------------

struct Probe
{
    int x;
    int y;
    bool bOpaque;   // alpha 255, else alpha 0
    bool bInColour; // RGB equals the colour (opaque probes only)
};

void ExpectProbes(const CExtCmdIcon& icon, COLORREF clr, const std::vector<Probe>& probes, int nKind)
{
    // The size is asserted first because probes reach up to 15 in both directions. A failed assert
    // leaves this helper only, and the calling test goes on with its next case.
    ASSERT_EQ(CSize(16, 16), icon.m_bmpNormal.GetSize()) << "kind " << nKind;
    for (const Probe& p : probes)
    {
        BYTE nAlpha = 0;
        const COLORREF clrPixel = icon.m_bmpNormal.GetPixelColor(p.x, p.y, &nAlpha);
        // Alpha has to be exactly 255 or 0, so a half-transparent edge pixel fails either way.
        EXPECT_EQ(p.bOpaque ? 255 : 0, nAlpha) << "kind " << nKind << " at " << p.x << "," << p.y;
        // The colour of a transparent pixel is not compared, as it has no visible effect. Opaque
        // pixels are checked both ways: equal to the colour, or different from it where the
        // picture's own drawing shows.
        if (p.bOpaque && p.bInColour)
        {
            EXPECT_EQ(clr, clrPixel) << "kind " << nKind << " at " << p.x << "," << p.y;
        }
        else if (p.bOpaque)
        {
            EXPECT_NE(clr, clrPixel) << "kind " << nKind << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(BarButtonVariantsTest, ColourIconKindsByProbePixels)
{
    const COLORREF clr = RGB(200, 30, 40);
    struct Case
    {
        int nKind;
        std::vector<Probe> probes;
    };
    // Each case pairs a kind with pixels that tell it from the others. For kind 1, (1,2) and
    // (14,13) lie on the frame while (8,8) falls in the hole; for kind 0 the same middle pixel is
    // filled. Kind 9 is outside the kinds 0 to 4 and its middle pixel is filled as for kind 0.
    const Case cases[] = {
        {0, {{0, 0, true, true}, {8, 8, true, true}, {15, 15, true, true}}},
        // A frame two pixels wide in the colour around a hole.
        {1, {{1, 2, true, true}, {14, 13, true, true}, {8, 8, false, false}, {0, 0, false, false}}},
        // The letter over a bar in the colour.
        {2, {{8, 14, true, true}, {2, 13, true, true}, {0, 15, false, false}}},
        // The pictures: magenta is transparent, the bar x 1..14, y 12..15.
        {3,
         {{1, 12, true, true},
          {14, 15, true, true},
          {0, 13, false, false},
          {15, 12, false, false},
          {10, 0, true, false},
          {0, 0, false, false}}},
        {4,
         {{1, 12, true, true}, {14, 15, true, true}, {0, 14, false, false}, {4, 0, true, false}, {0, 0, false, false}}},
        {9, {{8, 8, true, true}}},
    };
    for (const Case& c : cases)
    {
        CExtCmdIcon icon;
        CExtBarColorButton::BuildColorIcon(c.nKind, clr, icon);
        ExpectProbes(icon, clr, c.probes, c.nKind);
    }
    // No colour: fully transparent, whatever the kind.
    for (int nKind : {0, 1, 2, 3, 4})
    {
        CExtCmdIcon icon;
        // COLORREF(-1) has all bits set, which no RGB value produces, so it can mark the absence
        // of a colour.
        CExtBarColorButton::BuildColorIcon(nKind, COLORREF(-1), icon);
        std::vector<Probe> probes;
        // All 256 pixels are probed here instead of a sample, since one leftover opaque pixel
        // would be visible.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                probes.push_back({x, y, false, false});
        ExpectProbes(icon, clr, probes, nKind);
    }
}

class CCountingColorButton : public CExtBarColorButton
{
public:
    using CExtBarColorButton::CExtBarColorButton;
    int m_nGenerated = 0;
    // Counts the call and then lets the base class do the real work, so the stored icon can be
    // checked as well.
    void GenerateColorIcon(CExtCmdIcon* pIcon) override
    {
        ++m_nGenerated;
        CExtBarColorButton::GenerateColorIcon(pIcon);
    }
};

TEST_F(BarButtonVariantsTest, ColourChangesRegenerateTheStoredIconOnce)
{
    auto* pButton = new CCountingColorButton(&m_bar, kCmdColor, 0);
    ASSERT_TRUE(m_bar.InsertButton(-1, pButton, false));
    // Inserting the button may already have generated an icon; the reset leaves only the SetColor
    // calls below in the count.
    pButton->m_nGenerated = 0;
    pButton->SetColor(RGB(0, 0, 255));
    EXPECT_EQ(1, pButton->m_nGenerated);
    pButton->SetColor(RGB(0, 0, 255));
    EXPECT_EQ(1, pButton->m_nGenerated) << "the same colour again";
    // The false argument addresses the button's default colour, which is kept apart from the
    // chosen one.
    pButton->SetColor(RGB(0, 255, 0), false);
    EXPECT_EQ(1, pButton->m_nGenerated) << "the default colour is not in the icon";
    EXPECT_EQ(RGB(0, 255, 0), pButton->GetColor(false));

    CExtCmdIcon* pStored = g_CmdManager->GetCommandIcon(kProfile, kCmdColor);
    ASSERT_NE(nullptr, pStored);
    // Still blue after the default became green, so the stored icon follows the chosen colour
    // alone.
    EXPECT_EQ(RGB(0, 0, 255), pStored->m_bmpNormal.GetPixelColor(8, 8));
    // The same pointer, not just an equal picture: the button shows the profile's icon and keeps
    // no second one.
    EXPECT_EQ(pStored, pButton->GetIconPtr());

    EXPECT_TRUE(pButton->HasMenu(false));
    EXPECT_FALSE(pButton->HasMenu(true)) << "no node drop-down in customize mode";
    EXPECT_EQ(INT_PTR(kCmdColor), pButton->OnHelpHitTest(CPoint(0, 0)));
}

TEST_F(BarButtonVariantsTest, ExecutingSendsTheChosenColour)
{
    // The two colours differ so that the record shows which one is sent: the second, RGB(10, 20,
    // 30), arrives in wParam.
    auto* pButton = new CExtBarColorButton(&m_bar, kCmdColor, 0, RGB(1, 2, 3), RGB(10, 20, 30));
    ASSERT_TRUE(m_bar.InsertButton(-1, pButton, false));
    pButton->SetLParam(0x5A5A);
    // Has to be set before the command runs, because the frame compares messages as they arrive.
    m_pFrame->m_nWatched = CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally;
    pButton->ExecuteCommand();
    // The frame also records WM_COMMAND, so a count of one means the notification came without an
    // ordinary command beside it. Nothing is pumped, so it has to arrive before ExecuteCommand
    // returns.
    ASSERT_EQ(1u, m_pFrame->m_records.size());
    EXPECT_EQ(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, m_pFrame->m_records[0].nMessage);
    EXPECT_EQ(WPARAM(RGB(10, 20, 30)), m_pFrame->m_records[0].wParam);
    EXPECT_EQ(LPARAM(0x5A5A), m_pFrame->m_records[0].lParam);
}

TEST_F(BarButtonVariantsTest, SiteMakesColourAndUndoButtonsFromNodes)
{
    CExtCustomizeSite site;
    struct Case
    {
        DWORD dwFlags;
        CRuntimeClass* pClass;
    };
    // A node with neither flag yields the plain button, even though its command is the one used
    // for colour elsewhere.
    const Case cases[] = {
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR, RUNTIME_CLASS(CExtBarColorButton)},
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_UNDO_REDO, RUNTIME_CLASS(CExtBarUndoRedoButton)},
        {0, RUNTIME_CLASS(CExtBarButton)},
    };
    for (const Case& c : cases)
    {
        CExtCustomizeCmdTreeNode* pNode = site.CreateCmdTreeNode(kCmdColor, kCmdColor);
        pNode->ModifyFlags(c.dwFlags, 0);
        CExtBarButton* pButton = site.CreateButtonFromNode(&m_bar, nullptr, pNode);
        ASSERT_NE(nullptr, pButton);
        // Compares the exact runtime class; a test for kinship would also accept a derived button
        // where the plain one is expected.
        EXPECT_EQ(c.pClass, pButton->GetRuntimeClass()) << c.dwFlags;
        // The test owns both the button and the node here, since neither was inserted anywhere.
        delete pButton;
        delete pNode;
    }
    // The site's colour picture follows the button's icon kind.
    CExtBarColorButton button(&m_bar, kCmdColor, 0, 0, 0, CExtBarColorButton::ICON_KIND_PICTURE_A);
    CExtCmdIcon icon;
    // No node is passed, so the picture kind can only come from the button. The probes are those
    // of kind 3 in the icon test, with another colour.
    site.OnColorItemGenerateIcon(&button, nullptr, RGB(0, 160, 0), icon);
    ExpectProbes(icon, RGB(0, 160, 0), {{1, 12, true, true}, {0, 0, false, false}, {10, 0, true, false}}, 3);
}

// ---- undo/redo button -------------------------------------------------------------

int TextHeightInBarFont(const char* pszText, int* pnWidth = nullptr)
{
    HDC hDC = ::GetDC(nullptr);
    // The text has to be measured in the font the bar uses, otherwise the expected sizes would be
    // off. The old font is selected back before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManager.CurrentPaintManager()->m_FontNormal.GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, pszText, lstrlenA(pszText), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    if (pnWidth != nullptr)
        *pnWidth = size.cx;
    return size.cy;
}

TEST_F(BarButtonVariantsTest, UndoListSizes)
{
    int nTextWidth = 0;
    // Expected sizes are built from text and system metrics measured at run time, so the test
    // holds for different fonts and display settings.
    const int nTextHeight = TextHeightInBarFont("Digitar", &nTextWidth);
    int nSampleWidth = 0;
    TextHeightInBarFont("AaWwPpQqRrWwZz", &nSampleWidth);
    // Items grow by the margins 2 x 1 on both sides.
    const int nItem = nTextHeight + 2;
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    const int nScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    struct Case
    {
        int nTexts;
        bool bEmptyTexts;
        int nListWidth;
        int nListHeight;
        DWORD dwStyle;
        CSize size;
    };
    const DWORD kDefault = CExtBarUndoRedoButton::DEFAULT_LIST_BOX_STYLE;
    // With text 16 pixels high an item takes 18. Three items need 3 x 18 + 2 = 56, which fits, so
    // the list shrinks to that. Twenty would need 362, so the height stops at 250 and the width
    // gains a scroll bar and a third frame. A width of -1 asks for measuring; 120 is taken as it
    // is. With no texts, a width of -1 or 0 becomes 150 and a height of 0 becomes 100.
    const Case cases[] = {
        {3, false, -1, 250, kDefault, CSize(nTextWidth + 4 + 2 * nFrame, 3 * nItem + 2)},
        {20, false, -1, 250, kDefault, CSize(nTextWidth + 4 + 3 * nFrame + nScroll, 250)},
        {20, false, 120, 250, kDefault, CSize(120, 250)},
        // The scroll bar always shown widens a list that fits.
        {3, false, -1, 250, kDefault | LBS_DISABLENOSCROLL,
         CSize(nTextWidth + 4 + 3 * nFrame + nScroll, 3 * nItem + 2)},
        // Empty texts are measured as a sample line.
        {2, true, -1, 250, kDefault, CSize(nSampleWidth + 4 + 2 * nFrame, 2 * nItem + 2)},
        // Without texts, or without strings: the list's own size.
        {0, false, -1, 250, kDefault, CSize(150, 250)},
        {0, false, 0, 0, kDefault, CSize(150, 100)},
        {3, false, 80, 60, kDefault & ~DWORD(LBS_HASSTRINGS), CSize(80, 60)},
    };
    for (const Case& c : cases)
    {
        // A new button for each case, so no texts or sizes carry over from the one before.
        CExtBarUndoRedoButton button(&m_bar, kCmdUndo, 0);
        for (int i = 0; i < c.nTexts; ++i)
            button.GetActionTexts().Add(c.bEmptyTexts ? "" : "Digitar");
        button.SetListWidth(c.nListWidth);
        button.SetListHeight(c.nListHeight);
        button.SetListBoxStyle(c.dwStyle);
        EXPECT_EQ(c.size, button.GetListSize()) << c.nTexts << " texts, width " << c.nListWidth;
    }
}

class CRecordingUndoButton : public CExtBarUndoRedoButton
{
public:
    using CExtBarUndoRedoButton::CExtBarUndoRedoButton;
    // Each override notes its own number, 0 to 3 for the list events and 4 for the caption, so the
    // test can check both which handlers ran and in what order.
    std::vector<int> m_calls;
    bool OnListBoxSelChange(CExtPopupInplaceListBox&) override { return Note(0); }
    bool OnListBoxSelEndOK(CExtPopupInplaceListBox&) override { return Note(1); }
    bool OnListBoxSelEndCancel(CExtPopupInplaceListBox&) override { return Note(2); }
    bool OnListBoxClose(CExtPopupInplaceListBox&) override { return Note(3); }
    bool OnFormatCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd*) override
    {
        sCaption = "Desfazer tudo";
        return Note(4);
    }

private:
    bool Note(int n)
    {
        m_calls.push_back(n);
        return true;
    }
};

TEST_F(BarButtonVariantsTest, UndoPopupReachesTheButtonThroughItsCallbacks)
{
    auto* pButton = new CRecordingUndoButton(&m_bar, kCmdUndo, 0);
    ASSERT_TRUE(m_bar.InsertButton(-1, pButton, false));
    pButton->SetLParam(77);
    pButton->GetActionTexts().Add("Digitar");
    pButton->GetActionTexts().Add("Colar");
    // The texts and the LPARAM are set before this call, because the popup receives its size and
    // cookie from the button here. The test deletes the popup itself at the end.
    CExtPopupUndoRedoMenuWnd* pPopup = pButton->CreateListPopup();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(0x50200168u, pPopup->m_dwListBoxStyle);
    EXPECT_EQ(LPARAM(77), pPopup->m_lParamCookie);
    const CSize sizeList = pButton->GetListSize();
    EXPECT_EQ(sizeList, CSize(pPopup->m_nControlWidth, pPopup->m_nControlHeight));
    // Each call-back gets the button back through its cookie, so the button has to stay alive as
    // long as the popup can call it.
    EXPECT_EQ(pButton, pPopup->m_pSelectionCookie);
    EXPECT_EQ(pButton, pPopup->m_pInitContentCookie);
    EXPECT_EQ(pButton, pPopup->m_pDrawMeasureCookie);
    EXPECT_EQ(pButton, pPopup->m_pFormatCaptionCookie);

    // The selection call-back picks by event; another event answers false.
    CExtPopupInplaceListBox list;
    // The list has no window yet, which is fine here because the overridden handlers never touch
    // it.
    for (int nEvent : {0, 1, 2, 3})
        EXPECT_TRUE(pPopup->m_pCbSelection(list, pPopup->m_pSelectionCookie, nEvent));
    EXPECT_FALSE(pPopup->m_pCbSelection(list, pPopup->m_pSelectionCookie, 4));
    CString sCaption;
    EXPECT_TRUE(pPopup->m_pCbFormatCaption(sCaption, pPopup, pPopup->m_pFormatCaptionCookie));
    EXPECT_EQ(CString("Desfazer tudo"), sCaption);
    // The final 4 comes from the caption handler. Event number 4 was refused above and reached no
    // handler, or there would be one more entry.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), pButton->m_calls);

    // The list: the texts in order, the first selected; items measured in
    // the bar font with the margins.
    ASSERT_TRUE(list.Create(pButton->GetListBoxStyle() & ~DWORD(WS_VISIBLE), CRect(0, 0, 150, 100), m_pFrame, 1));
    EXPECT_TRUE(pPopup->m_pCbInitContent(list, pPopup->m_pInitContentCookie));
    ASSERT_EQ(2, list.GetCount());
    CString sText;
    list.GetText(1, sText);
    EXPECT_EQ(CString("Colar"), sText);
    // The list box answers a positive value for a selected item, 0 for an unselected one and a
    // negative value on error, so asking for more than 0 also rules out a failure.
    EXPECT_GT(list.GetSel(0), 0);
    EXPECT_EQ(0, list.GetSel(1));
    int nWidth = 0;
    const int nHeight = TextHeightInBarFont("Colar", &nWidth);
    MEASUREITEMSTRUCT mis = {};
    // The item number picks the text to measure: index 1 is "Colar", the text measured just above
    // for comparison.
    mis.itemID = 1;
    EXPECT_TRUE(pPopup->m_pCbItemMeasure(list, pPopup->m_pDrawMeasureCookie, &mis));
    // The margins count on both sides: 2 x 2 pixels in width and 2 x 1 in height.
    EXPECT_EQ(UINT(nWidth + 4), mis.itemWidth);
    EXPECT_EQ(UINT(nHeight + 2), mis.itemHeight);
    // The list holds two items, so 5 has no text. The call still answers true with a size of 10 by
    // 10, and because the structure is reused, the earlier result has to be overwritten.
    mis.itemID = 5;
    EXPECT_TRUE(pPopup->m_pCbItemMeasure(list, pPopup->m_pDrawMeasureCookie, &mis));
    EXPECT_EQ(CSize(10, 10), CSize(mis.itemWidth, mis.itemHeight)) << "outside the list";
    list.DestroyWindow();
    delete pPopup;
}

// ---- outer margins --------------------------------------------------------------------

// The theme keeps space around a separator and around a colour button (wider
// at the top level and two levels down than directly inside another button);
// a plain button gets none.
TEST_F(BarButtonVariantsTest, OuterMarginsComeFromTheTheme)
{
    auto* pSeparator = new CExtBarButton(&m_bar, 0, 0x1);
    auto* pPlain = new CExtBarButton(&m_bar, kCmdText, 0);
    auto* pTopColour = new CExtBarColorButton(&m_bar, kCmdColor, 0, 0, 0);
    auto* pChildColour = new CExtBarColorButton(&m_bar, kCmdColor, 0, 0, 0);
    auto* pInner = new CExtBarButton(&m_bar, kCmdText, 0);
    auto* pGrandChildColour = new CExtBarColorButton(&m_bar, kCmdColor, 0, 0, 0);
    for (CExtBarButton* p : {pSeparator, pPlain, static_cast<CExtBarButton*>(pTopColour)})
        ASSERT_TRUE(m_bar.InsertButton(-1, p, false));
    // This builds the nesting the margins depend on: the plain button holds one colour button and
    // an inner button, and the inner button holds the second colour button.
    pPlain->ChildInsert(-1, pChildColour);
    pPlain->ChildInsert(-1, pInner);
    pInner->ChildInsert(-1, pGrandChildColour);

    const struct
    {
        const char* pName;
        CExtBarButton* pButton;
        // The rectangle is used as four separate margins, left, top, right and bottom. CRect(3, 0,
        // 3, 0) therefore means 3 pixels at each side and none above or below.
        CRect rcExpected;
    } cases[] = {
        {"separator", pSeparator, CRect(1, 1, 1, 1)},
        {"plain button", pPlain, CRect(0, 0, 0, 0)},
        {"colour button, top level", pTopColour, CRect(3, 0, 3, 0)},
        {"colour button inside a button", pChildColour, CRect(2, 0, 2, 0)},
        {"colour button two levels down", pGrandChildColour, CRect(3, 0, 3, 0)},
    };
    for (const auto& c : cases)
    {
        // Filled with 9, a value no case expects, so a side that GetOuterMargins leaves unwritten
        // shows up, even where the expected margin is 0.
        CRect rc(9, 9, 9, 9);
        c.pButton->GetOuterMargins(&rc);
        EXPECT_EQ(c.rcExpected, rc) << c.pName;
    }
}

} // namespace bar_button_variants_test
