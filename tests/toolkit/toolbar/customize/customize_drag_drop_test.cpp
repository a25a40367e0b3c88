// Command drag and drop of the customization site: the drop target's events
// fed through a hand-made data object (only the site's own drag in progress
// is recognised: data of another site, forged values and empty data are
// refused), inserting a dropped node (never a group start at tree index 0,
// a separator only when none stands before), the refusals of a drag and of
// a second field resize, and one real drag between two bars.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/ole_drag_source.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/toolbar/customize/customize_drag_drop.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_ids.h"

#include <string>
#include <vector>

namespace customize_drag_drop_test {

constexpr char kProfile[] = "customize_drag_drop_test";

// A data object holding one block under one format.
class CHandMadeDataObject : public IDataObject
{
public:
    CHandMadeDataObject(CLIPFORMAT cf, std::vector<BYTE> bytes) : m_cf(cf), m_bytes(std::move(bytes)) {}
    virtual ~CHandMadeDataObject() {}
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
        {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetData)(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat->cfFormat != m_cf)
            return DV_E_FORMATETC;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
        memcpy(::GlobalLock(h), m_bytes.data(), m_bytes.size());
        ::GlobalUnlock(h);
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = h;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHOD(GetDataHere)(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHOD(QueryGetData)(FORMATETC* pFormat) override { return pFormat->cfFormat == m_cf ? S_OK : DV_E_FORMATETC; }
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHOD(SetData)(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(EnumFormatEtc)(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHOD(DAdvise)(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(DUnadvise)(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    CLIPFORMAT m_cf;
    std::vector<BYTE> m_bytes;
};

std::vector<BYTE> Tokens(const void* pBasic, const void* pNode)
{
    const DWORD values[2] = {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pBasic)),
                             static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pNode))};
    const BYTE* p = reinterpret_cast<const BYTE*>(values);
    return std::vector<BYTE>(p, p + sizeof(values));
}

// A bar that takes every command: moves, and drops through the site.
class CDropBar : public CExtToolControlBar
{
public:
    int OnCustomizeTargetOver(const CmdDragData& data, CPoint, DWORD) override
    {
        m_lastData = data;
        ++m_nOver;
        return m_nAnswer;
    }
    bool OnCustomizeTargetDrop(const CmdDragData& data, CPoint point, DWORD) override
    {
        ++m_nDrops;
        if (!m_bTakeDrops)
            return false;
        const int nIndex = HitTest(point.x, point.y);
        GetCustomizeSite()->InsertButtonFromNode(data, this, nIndex < 0 ? 0 : nIndex);
        return true;
    }
    void OnCustomizeSourceDragComplete(DWORD dwEffect, bool bCancelled, bool*) override
    {
        m_dwCompleteEffect = dwEffect;
        m_bCompleteCancelled = bCancelled;
        ++m_nCompleted;
    }

    // Dragging the bar may be refused (a press on its caption then starts
    // no drag).
    bool IsDraggingEnabled(CExtControlBar* pBar) const override
    {
        return m_bDraggable && CExtToolControlBar::IsDraggingEnabled(pBar);
    }

    bool m_bDraggable = true;
    CmdDragData m_lastData;
    int m_nAnswer = 2;
    int m_nOver = 0;
    int m_nDrops = 0;
    bool m_bTakeDrops = true;
    DWORD m_dwCompleteEffect = 99;
    bool m_bCompleteCancelled = false;
    int m_nCompleted = 0;
};

class CResizingSite : public CExtCustomizeSite
{
public:
    using CExtCustomizeSite::m_pResizing;

    // With m_bRecordDrags a drag is only noted: its source, its node and
    // the node the source menu marks as dragged.
    bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pNodeBasic,
                       CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart) override
    {
        if (!m_bRecordDrags)
            return CExtCustomizeSite::DoDragCmdNode(pSource, pNodeBasic, pNode, rcStart);
        ++m_nDrags;
        m_pDragFrom = pSource;
        m_pDragNodeSeen = pNode;
        auto* pMenu = dynamic_cast<CExtPopupMenuWnd*>(pSource);
        m_pMenuDraggedNode = pMenu != nullptr ? pMenu->GetCustomizeDraggedNode() : nullptr;
        return false;
    }
    // The button context menu picks m_nChoice instead of being tracked.
    UINT TrackButtonContextMenu(CExtPopupMenuWnd* pPopup, const POINT&) override
    {
        ++m_nContextMenus;
        m_nLockSeen = GetCustomizeLock();
        m_nContextItems = pPopup != nullptr ? pPopup->ItemGetCount() : 0;
        delete pPopup;
        return m_nChoice;
    }

    // Customize mode as the site answers it, without the Customize dialog.
    bool IsCustomizeMode() const override { return m_bCustomizeMode || CExtCustomizeSite::IsCustomizeMode(); }

    bool m_bCustomizeMode = false;
    bool m_bRecordDrags = false;
    int m_nDrags = 0;
    ICustomizeDropSource* m_pDragFrom = nullptr;
    CExtCustomizeCmdTreeNode* m_pDragNodeSeen = nullptr;
    CExtCustomizeCmdTreeNode* m_pMenuDraggedNode = nullptr;
    UINT m_nChoice = 0;
    int m_nContextMenus = 0;
    int m_nContextItems = 0;
    LPARAM m_nLockSeen = 0;
};

class CustomizeDragDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Arrastar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame));
        for (UINT nID : {100u, 101u, 102u, 103u, 0xF020u})
        {
            if (g_CmdManager->FindCommand(kProfile, nID) == nullptr)
                g_CmdManager->AllocCommand(kProfile, nID);
        }
        for (CDropBar* pBar : {&m_barA, &m_barB})
        {
            ASSERT_TRUE(pBar->CreateBar(pBar == &m_barA ? "A" : "B", m_pFrame, pBar == &m_barA ? 0xE812 : 0xE813));
            pBar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
        }
        const UINT idsA[] = {100, 0, 101};
        ASSERT_TRUE(m_barA.SetButtonsFromIds(idsA, 3));
        const UINT idsB[] = {102};
        ASSERT_TRUE(m_barB.SetButtonsFromIds(idsB, 1));
        m_pFrame->RecalcLayout();
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
        test_support::PumpPending();
    }
    void TearDown() override
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
        ::OleUninitialize();
    }
    CExtCustomizeCmdTreeNode* Active(CExtToolControlBar* pBar)
    {
        CExtCustomizeCmdTreeNode* pActive = nullptr;
        m_site.BarGetInfo(pBar, &pActive);
        return pActive;
    }
    DROPEFFECT Over(std::vector<BYTE> bytes, CLIPFORMAT cf = 0)
    {
        CHandMadeDataObject data(cf != 0 ? cf : m_site.GetCommandClipboardFormat(), std::move(bytes));
        COleDataObject object;
        object.Attach(&data, FALSE);
        CExtCustomizeSite::CCmdDropTarget* pTarget = m_site.DropTargetFind(&m_barB);
        return pTarget != nullptr ? pTarget->OnDragOver(&m_barB, &object, 0, CPoint(1, 1)) : DROPEFFECT(-1);
    }

    test_support::ToolBarServicesScope m_services;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CDropBar m_barA;
    CDropBar m_barB;
    CResizingSite m_site;
};

TEST_F(CustomizeDragDropTest, TargetsRecogniseOnlyTheSitesOwnDrag)
{
    ASSERT_NE(nullptr, m_site.DropTargetFind(&m_barB));
    CExtCustomizeCmdTreeNode* pNode = Active(&m_barA)->ElementAt(0);
    // No drag in progress: values naming a real node are refused.
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(Tokens(nullptr, pNode)));
    EXPECT_EQ(0, m_barB.m_nOver);

    m_site.SetDraggedNode(pNode);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), Over(Tokens(nullptr, pNode)));
    EXPECT_EQ(pNode, m_barB.m_lastData.m_pNode);
    m_barB.m_nAnswer = 1;
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), Over(Tokens(nullptr, pNode)));
    m_barB.m_nAnswer = 0;
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(Tokens(nullptr, pNode)));
    m_barB.m_nAnswer = 2;
    const int nOverBefore = m_barB.m_nOver;

    // Another node, empty data, a short block, and the format of another
    // site's host are all refused before the bar sees them.
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(Tokens(nullptr, Active(&m_barA)->ElementAt(1))));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(Tokens(nullptr, nullptr)));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(std::vector<BYTE>{1, 2, 3}));
    test_support::TestWindow otherHost;
    CExtCustomizeSite otherSite;
    const CLIPFORMAT cfOther = otherSite.RegisterCommandClipboardFormat(otherHost.hwnd());
    ASSERT_NE(0, cfOther);
    EXPECT_NE(m_site.GetCommandClipboardFormat(), cfOther);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(Tokens(nullptr, pNode), cfOther));
    EXPECT_EQ(nOverBefore, m_barB.m_nOver);
    m_site.SetDraggedNode(nullptr);
}

TEST_F(CustomizeDragDropTest, InsertedNodesKeepTheGroupMarksInStep)
{
    CExtCustomizeCmdTreeNode source(103, 103);
    source.ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START, 0);
    CmdDragData data;
    data.m_pNode = &source;

    // At tree index 0 the clone never begins a group.
    m_site.InsertButtonFromNode(data, &m_barB, 0);
    ASSERT_EQ(2, Active(&m_barB)->GetNodeCount());
    EXPECT_EQ(103u, Active(&m_barB)->ElementAt(0)->GetCmdID(false));
    EXPECT_EQ(0u, Active(&m_barB)->ElementAt(0)->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    EXPECT_EQ(103u, m_barB.GetButton(0)->GetCmdID(true));
    EXPECT_FALSE(m_barB.GetButton(1)->IsSeparator());

    // Bar A is 100 | 101. Dropped after the separator: the clone takes over
    // the group start and no second separator appears.
    m_site.InsertButtonFromNode(data, &m_barA, 2);
    EXPECT_EQ(100u, m_barA.GetButton(0)->GetCmdID(true));
    EXPECT_TRUE(m_barA.GetButton(1)->IsSeparator());
    EXPECT_EQ(103u, m_barA.GetButton(2)->GetCmdID(true));
    EXPECT_EQ(101u, m_barA.GetButton(3)->GetCmdID(true));
    EXPECT_NE(0u, Active(&m_barA)->ElementAt(1)->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    EXPECT_EQ(0u, Active(&m_barA)->ElementAt(2)->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);

    // A group start dropped right after a command gets its own separator.
    m_site.InsertButtonFromNode(data, &m_barA, 1);
    EXPECT_EQ(100u, m_barA.GetButton(0)->GetCmdID(true));
    EXPECT_TRUE(m_barA.GetButton(1)->IsSeparator());
    EXPECT_EQ(103u, m_barA.GetButton(2)->GetCmdID(true));
    EXPECT_TRUE(m_barA.GetButton(3)->IsSeparator());
    EXPECT_EQ(4, Active(&m_barA)->GetNodeCount());
}

TEST_F(CustomizeDragDropTest, DragsAndResizesThatAreRefused)
{
    CExtCustomizeCmdTreeNode node(100, 100);
    CExtCustomizeCmdTreeNode system(0xF020, 0xF020);
    const CRect rc(0, 0, 1, 1);
    EXPECT_FALSE(m_site.DoDragCmdNode(nullptr, nullptr, &node, rc));
    EXPECT_FALSE(m_site.DoDragCmdNode(&m_barA, nullptr, &system, rc)); // not an allowed command
    CExtCustomizeSite noCommands;
    EXPECT_FALSE(noCommands.DoDragCmdNode(&m_barA, nullptr, &node, rc)); // not enabled
    EXPECT_EQ(0, m_barA.m_nCompleted);

    m_site.m_pResizing = &node;
    EXPECT_FALSE(m_site.TrackFieldResize(&m_barA, m_barA.GetButton(0), 10, 200, CRect(0, 0, 40, 20)));
    EXPECT_EQ(&node, m_site.GetResizingObject());
    m_site.m_pResizing = nullptr;
}

// Real drags from bar A to bar B under real mouse input. A drop bar B takes
// lands its node there and the source hears of a move; a drop bar B
// refuses reaches the source as cancelled, so it keeps its button.
TEST_F(CustomizeDragDropTest, RealDragsBetweenTwoBars)
{
    m_pFrame->SetForegroundWindow();
    test_support::PumpPending();
    for (const bool bTake : {true, false})
    {
        m_barB.m_bTakeDrops = bTake;
        m_barB.m_nDrops = 0;
        m_barA.m_nCompleted = 0;
        const int nNodesBefore = Active(&m_barB)->GetNodeCount();
        CRect rcB;
        m_barB.GetButtonRect(0, &rcB);
        m_barB.ClientToScreen(&rcB);
        // The button goes down on the frame's empty client area (a press on
        // the bar would start the bar's own handling); the drag takes its
        // source from the call.
        CRect rcClient;
        m_pFrame->GetClientRect(&rcClient);
        m_pFrame->ClientToScreen(&rcClient);
        test_support::MouseMoveTo(CPoint(rcClient.CenterPoint().x, rcClient.bottom - 20));
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        bool bResult = !bTake;
        CExtCustomizeCmdTreeNode* pDragged = Active(&m_barA)->ElementAt(0);
        const CPoint ptTarget(rcB.left + 2, rcB.CenterPoint().y);
        // The drag runs its own loop inside the first step; the later steps
        // come from that loop's timer dispatch.
        test_support::StepScript script;
        script.Add([&] { bResult = m_site.DoDragCmdNode(&m_barA, pDragged, pDragged, CRect(0, 0, 1, 1)); });
        script.Add([=] { test_support::MouseMoveTo(CPoint(ptTarget.x - 20, ptTarget.y)); });
        script.Add([=] { test_support::MouseMoveTo(ptTarget); });
        script.Add([=] { test_support::MouseMoveTo(CPoint(ptTarget.x + 1, ptTarget.y)); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        test_support::Settle();
        EXPECT_EQ(bTake, bResult) << bTake;
        EXPECT_GE(m_barB.m_nOver, 1);
        EXPECT_EQ(1, m_barB.m_nDrops) << bTake;
        EXPECT_EQ(1, m_barA.m_nCompleted) << bTake;
        EXPECT_EQ(DWORD(bTake ? DROPEFFECT_MOVE : DROPEFFECT_NONE), m_barA.m_dwCompleteEffect) << bTake;
        EXPECT_EQ(!bTake, m_barA.m_bCompleteCancelled) << bTake;
        EXPECT_EQ(nNodesBefore + (bTake ? 1 : 0), Active(&m_barB)->GetNodeCount()) << bTake;
        EXPECT_EQ(nullptr, m_site.GetDraggedNode());
    }
    // Bar B holds its own command and one copy of the dragged one.
    EXPECT_GE(Active(&m_barB)->FindNodeByCmd(100), 0);
    EXPECT_GE(Active(&m_barB)->FindNodeByCmd(102), 0);
}

// A node popup the site shows in customize mode: 100, then a group of
// 101 and 102.
class CustomizeNodePopupTest : public CustomizeDragDropTest
{
protected:
    void SetUp() override
    {
        CustomizeDragDropTest::SetUp();
        Open();
    }
    // (Re)builds the node and shows it as the site's node popup.
    void Open()
    {
        m_site.SetNodePopupState(-2); // destroyed, not parked
        m_root.RemoveNodes();
        for (int nID : {100, -101, 102})
        {
            auto* pNode = new CExtCustomizeCmdTreeNode(UINT(nID < 0 ? -nID : nID), UINT(nID < 0 ? -nID : nID));
            if (nID < 0)
                pNode->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START, 0);
            m_root.InsertNode(nullptr, pNode);
        }
        m_site.TrackNodePopup(&m_root, CRect(100, 100, 140, 120), 100, 120, 0);
        m_pMenu = m_site.GetPopupMenu();
        ASSERT_NE(nullptr, m_pMenu);
        ASSERT_NE(nullptr, m_pMenu->GetSafeHwnd());
        ASSERT_TRUE(m_pMenu->IsCustomizeMode());
        test_support::PumpPending();
    }
    void TearDown() override
    {
        m_site.SetNodePopupState(-2);
        CustomizeDragDropTest::TearDown();
    }
    // The menu as text: command ids and "|" for a separator item.
    std::string Describe() const
    {
        std::string s;
        for (int i = 0; i < m_pMenu->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& item = m_pMenu->ItemGetAt(i);
            if (!s.empty())
                s += ' ';
            s += item.IsSeparator() ? std::string("|") : std::to_string(item.GetCmdNode()->GetCmdID(false));
        }
        return s;
    }
    CPoint ItemPoint(int nIndex, bool bLowerHalf) const
    {
        CRect rc;
        m_pMenu->GetItemRect(nIndex, rc);
        return CPoint(rc.CenterPoint().x, bLowerHalf ? rc.bottom - 2 : rc.top + 2);
    }

    CExtCustomizeCmdTreeNode m_root;
    CExtPopupMenuWnd* m_pMenu = nullptr;
};

// The popup is a drop target while it is open: the site's drag of bar B's
// command, fed to the registered target, lands after the item whose lower
// half is under the cursor, in the menu and in its node.
TEST_F(CustomizeNodePopupTest, NodePopupTakesDropsThroughItsDropTarget)
{
    CExtCustomizeSite::CCmdDropTarget* pTarget = m_site.DropTargetFindMenu(m_pMenu);
    ASSERT_NE(nullptr, pTarget);
    ASSERT_EQ("100 | 101 102", Describe());
    CExtCustomizeCmdTreeNode* pDragged = Active(&m_barB)->ElementAt(0);
    m_site.SetDraggedNode(pDragged);
    CHandMadeDataObject data(m_site.GetCommandClipboardFormat(), Tokens(nullptr, pDragged));
    COleDataObject object;
    object.Attach(&data, FALSE);
    const CPoint pt = ItemPoint(0, true);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), pTarget->OnDragEnter(m_pMenu, &object, 0, pt));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), pTarget->OnDragOver(m_pMenu, &object, MK_CONTROL, pt));
    EXPECT_TRUE(pTarget->OnDrop(m_pMenu, &object, DROPEFFECT_COPY, pt));
    m_site.SetDraggedNode(nullptr);
    EXPECT_EQ("100 102 | 101 102", Describe());
    ASSERT_EQ(4, m_root.GetNodeCount());
    EXPECT_EQ(102u, m_root.ElementAt(1)->GetCmdID(false));
    EXPECT_NE(pDragged, m_root.ElementAt(1)); // a copy, bar B keeps its own
    EXPECT_EQ(1, Active(&m_barB)->GetNodeCount());

    // A hidden popup is parked with its target; a destroyed one is no
    // target any more.
    const CExtPopupMenuWnd* pClosed = m_pMenu;
    m_site.HideNodePopup();
    EXPECT_NE(nullptr, m_site.DropTargetFindMenu(pClosed));
    m_site.SetNodePopupState(-2);
    EXPECT_EQ(nullptr, m_site.DropTargetFindMenu(pClosed));
}

// A press on an item that leaves the drag threshold hands the item's node
// to the site's drag with the menu as the source; a press released on the
// spot drags nothing.
TEST_F(CustomizeNodePopupTest, PressOnAnItemStartsTheSitesDrag)
{
    m_site.m_bRecordDrags = true;
    const HWND hMenu = m_pMenu->GetSafeHwnd();
    const CPoint pt = ItemPoint(2, false);
    CPoint ptScreen(pt.x + 60, pt.y + 40);
    m_pMenu->ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);

    ::PostMessageA(hMenu, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(hMenu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(0, m_site.m_nDrags);
    test_support::PumpPending();

    ::PostMessageA(hMenu, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 60, pt.y + 40));
    ::SendMessageA(hMenu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(1, m_site.m_nDrags);
    EXPECT_EQ(static_cast<ICustomizeDropSource*>(m_pMenu), m_site.m_pDragFrom);
    EXPECT_EQ(m_root.ElementAt(1), m_site.m_pDragNodeSeen);
    EXPECT_EQ(m_root.ElementAt(1), m_site.m_pMenuDraggedNode);
    EXPECT_EQ(nullptr, m_pMenu->GetCustomizeDraggedNode());
    EXPECT_EQ("100 | 101 102", Describe());
}

// A resizable field item has a resize zone at either end; a real press on
// its right end drags that edge with the site's resizer, the change goes to
// the node's field width, the menu is placed again with the item selected,
// and no drag starts.
TEST_F(CustomizeNodePopupTest, PressOnAFieldsResizeZoneResizesTheField)
{
    CExtCustomizeCmdTreeNode* pField = m_root.ElementAt(2);
    pField->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE,
                        0);
    pField->SetTextFieldWidth(100);
    CRect rcField, rcPlain;
    m_pMenu->GetItemRect(3, rcField); // "100 | 101 102": the item of node 102
    m_pMenu->GetItemRect(0, rcPlain);
    const struct
    {
        int nItem;
        CPoint pt;
        int nEdge;
    } zones[] = {{3, CPoint(rcField.left, rcField.CenterPoint().y), 0},
                 {3, CPoint(rcField.right - 1, rcField.CenterPoint().y), 1},
                 {3, rcField.CenterPoint(), -1},
                 {0, CPoint(rcPlain.right - 1, rcPlain.CenterPoint().y), -1}};
    for (const auto& z : zones)
        EXPECT_EQ(z.nEdge, m_pMenu->CustomizeResizeEdgeAt(z.nItem, z.pt)) << z.nItem << " " << z.pt.x;

    m_site.m_bRecordDrags = true;
    CPoint ptScreen(rcField.right - 2, rcField.CenterPoint().y);
    m_pMenu->ClientToScreen(&ptScreen);
    test_support::StepScript script;
    script.Add([&] {
        test_support::MouseMoveTo(ptScreen);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    });
    script.Add([&] { test_support::MouseMoveTo(CPoint(ptScreen.x + 15, ptScreen.y)); });
    script.Add([&] { test_support::MouseMoveTo(CPoint(ptScreen.x + 30, ptScreen.y)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(130, pField->GetTextFieldWidth());
    EXPECT_EQ(0, m_site.m_nDrags);
    EXPECT_EQ(nullptr, m_site.GetResizingObject());
    ASSERT_TRUE(::IsWindowVisible(m_pMenu->GetSafeHwnd()));
    EXPECT_EQ(3, m_pMenu->GetCurrentIndex());
    EXPECT_EQ("100 | 101 102", Describe());
}

// A right click on an item opens the site's button context menu under the
// customize lock; the menu follows the choice.
TEST_F(CustomizeNodePopupTest, RightClickOnAnItemOpensTheButtonContextMenu)
{
    struct Case
    {
        int nItem;
        UINT nChoice;
        const char* pszAfter;
        int nNodes;
    };
    const Case cases[] = {
        {0, 0, "100 | 101 102", 3},                        // nothing chosen
        {3, ID_EXT_BTN_BEGIN_GROUP, "100 | 101 | 102", 3}, // 102 begins a group
        {2, ID_EXT_BTN_DELETE, "100 | 102", 2},            // 102 takes over 101's group
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nChoice);
        Open();
        ASSERT_EQ("100 | 101 102", Describe());
        CExtCustomizeCmdTreeNode* pNode = m_pMenu->ItemGetAt(c.nItem).GetCmdNode();
        m_site.m_nChoice = c.nChoice;
        m_site.m_nContextMenus = 0;
        const CPoint pt = ItemPoint(c.nItem, false);
        ::SendMessageA(m_pMenu->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(1, m_site.m_nContextMenus);
        EXPECT_GT(m_site.m_nContextItems, 0);
        EXPECT_EQ(reinterpret_cast<LPARAM>(pNode), m_site.m_nLockSeen);
        EXPECT_EQ(0, m_site.GetCustomizeLock());
        EXPECT_EQ(c.pszAfter, Describe());
        EXPECT_EQ(c.nNodes, m_root.GetNodeCount());
        EXPECT_NE(nullptr, m_site.DropTargetFindMenu(m_pMenu));
    }
}

// A press on a floating bar's mini frame caption hides the node popup in
// customize mode (parked, not destroyed); out of customize mode the popup
// stays. The bar refuses to be dragged, so that the press starts no drag
// (a drag closes the site's popups altogether). Each press waits until it
// would reach the caption (the frame a floating bar gets is sized and
// restacked by its timers), and the check waits until it has.
TEST_F(CustomizeNodePopupTest, MiniFrameCaptionPressHidesTheNodePopupInCustomizeMode)
{
    m_pFrame->FloatControlBar(&m_barB, CPoint(380, 220));
    m_barB.m_bDraggable = false;
    m_pFrame->RecalcLayout();
    test_support::PumpPending();
    CFrameWnd* pMini = m_barB.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(m_pFrame, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    // A point of the caption, dx from its left, as the mini frame stands now
    // (the drag a press starts may move it), where the window found is the
    // mini frame. Each press is at another dx, so that two never make a
    // double click.
    const auto CaptionPoint = [pMini, hMini](int dx) {
        CRect rcMini;
        pMini->GetWindowRect(&rcMini);
        for (int y = rcMini.top; y < rcMini.top + 30; ++y)
            if (pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcMini.left + dx, y)) == HTCAPTION)
            {
                const CPoint pt(rcMini.left + dx, y + 2);
                if (pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTCAPTION &&
                    ::WindowFromPoint(pt) == hMini)
                    return pt;
            }
        return CPoint(-1, -1);
    };
    for (const bool bCustomizeMode : {false, true})
    {
        SCOPED_TRACE(bCustomizeMode ? "customize mode" : "not in customize mode");
        Open();
        CExtPopupMenuWnd* pMenu = m_pMenu;
        ASSERT_TRUE(pMenu->IsWindowVisible());
        m_site.m_bCustomizeMode = bCustomizeMode;
        CPoint ptCaption(-1, -1);
        ASSERT_TRUE(test_support::PumpUntil([&] {
            return (ptCaption = CaptionPoint(bCustomizeMode ? 12 : 40)).y >= 0;
        })) << "the mini frame shows a caption that nothing covers";
        test_support::MoveOver(hMini, ptCaption);
        test_support::MessageRecorder presses;
        presses.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NCLBUTTONDOWN}, {hMini}));
        ASSERT_TRUE(presses.Subclass(hMini));
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        EXPECT_TRUE(test_support::PumpUntil([&] { return !presses.Messages().empty(); }))
            << "the press reached the mini frame's caption";
        presses.Unsubclass(hMini);
        if (bCustomizeMode)
        {
            EXPECT_TRUE(test_support::PumpUntil([&] { return m_site.GetPopupMenu() == nullptr; }, 5000));
        }
        m_site.m_bCustomizeMode = false;
        if (bCustomizeMode)
        {
            EXPECT_EQ(nullptr, m_site.GetPopupMenu()) << "parked";
            ASSERT_NE(nullptr, pMenu->GetSafeHwnd()) << "not destroyed";
            EXPECT_FALSE(pMenu->IsWindowVisible());
        }
        else
        {
            EXPECT_EQ(pMenu, m_site.GetPopupMenu());
            EXPECT_TRUE(pMenu->IsWindowVisible());
        }
    }
}

// A press on the frame's own client area (around its bars) hides the node
// popup in customize mode, as one on a floating bar's caption does: the
// display may show the frame above the floating bar at the point pressed.
// Out of customize mode the popup stays.
TEST_F(CustomizeNodePopupTest, PressOnTheFramesOwnAreaHidesTheNodePopupInCustomizeMode)
{
    // Two points of it, one a press: two presses in a row at one place would
    // make a double click.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    m_pFrame->ClientToScreen(&rcClient);
    std::vector<CPoint> bare;
    for (int y = rcClient.bottom - 12; y > rcClient.top && bare.size() < 2; y -= 16)
        for (int x = rcClient.right - 12; x > rcClient.left && bare.size() < 2; x -= 16)
            if (::WindowFromPoint(CPoint(x, y)) == m_hFrame)
                bare.push_back(CPoint(x, y));
    ASSERT_EQ(2u, bare.size()) << "the frame shows some of its own client area";
    for (const bool bCustomizeMode : {false, true})
    {
        SCOPED_TRACE(bCustomizeMode ? "customize mode" : "not in customize mode");
        Open();
        CExtPopupMenuWnd* pMenu = m_pMenu;
        m_site.m_bCustomizeMode = bCustomizeMode;
        test_support::MoveOver(m_hFrame, bare[bCustomizeMode ? 1 : 0]);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        m_site.m_bCustomizeMode = false;
        if (bCustomizeMode)
        {
            EXPECT_EQ(nullptr, m_site.GetPopupMenu()) << "parked";
            ASSERT_NE(nullptr, pMenu->GetSafeHwnd()) << "not destroyed";
            EXPECT_FALSE(pMenu->IsWindowVisible());
        }
        else
        {
            EXPECT_EQ(pMenu, m_site.GetPopupMenu());
            EXPECT_TRUE(pMenu->IsWindowVisible());
        }
    }
}

} // namespace customize_drag_drop_test
