// SubclassChildControls over a dialog template with one control of each
// kind: the toolkit class each child gets, the children left alone (owner-
// drawn and other special buttons, a common-control progress bar, a custom
// class, a child that already has an object), group boxes moved beneath the
// other controls, and a second run that changes nothing else.
#include <gtest/gtest.h>

#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "tests/support/test_window.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const char kCustomClass[] = "SubclassTestCustom";

// "PROGRESS" is no platform class: a test class of that name standing on the
// common-control progress bar, and a custom class of its own.
void RegisterTestClasses()
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(nullptr, "PROGRESS", &wc) && ::GetClassInfoA(nullptr, "msctls_progress32", &wc))
    {
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.style |= CS_GLOBALCLASS;
        wc.lpszClassName = "PROGRESS";
        ::RegisterClassA(&wc);
    }
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), kCustomClass, &wc))
    {
        wc = WNDCLASSA();
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kCustomClass;
        ::RegisterClassA(&wc);
    }
}

// An in-memory dialog template (DLGTEMPLATE with DLGITEMTEMPLATEs).
class TemplateBuilder
{
public:
    explicit TemplateBuilder(DWORD dwStyle)
    {
        DLGTEMPLATE dt = {};
        dt.style = dwStyle;
        dt.cx = 300;
        dt.cy = 200;
        Append(&dt, sizeof(dt));
        AppendWord(0); // no menu
        AppendWord(0); // the dialog class
        AppendString("subclass");
    }
    void Add(const char* pszClass, DWORD dwStyle, WORD nId, short x, short y)
    {
        Align();
        DLGITEMTEMPLATE it = {};
        it.style = dwStyle | WS_CHILD | WS_VISIBLE;
        it.x = x;
        it.y = y;
        it.cx = 40;
        it.cy = 12;
        it.id = nId;
        Append(&it, sizeof(it));
        AppendString(pszClass);
        AppendString("");
        AppendWord(0); // no creation data
        ++reinterpret_cast<DLGTEMPLATE*>(m_bytes.data())->cdit;
    }
    LPCDLGTEMPLATE Get()
    {
        Align();
        return reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data());
    }

private:
    void Append(const void* p, size_t n)
    {
        const BYTE* pb = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), pb, pb + n);
    }
    void AppendWord(WORD w) { Append(&w, sizeof(w)); }
    void AppendString(const char* psz)
    {
        for (; *psz != '\0'; ++psz)
            AppendWord(static_cast<WORD>(static_cast<unsigned char>(*psz)));
        AppendWord(0);
    }
    void Align()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

struct ChildCase
{
    WORD nId;
    const char* pszClass;
    DWORD dwStyle;
    CRuntimeClass* pExpected; // nullptr: left alone
};

std::vector<ChildCase> ChildCases()
{
    return {
        {10, "BUTTON", BS_GROUPBOX, RUNTIME_CLASS(CExtGroupBoxDynamic)},
        {11, "STATIC", SS_LEFT, RUNTIME_CLASS(CExtLabelDynamic)},
        {12, "EDIT", ES_AUTOHSCROLL | WS_BORDER, RUNTIME_CLASS(CExtEditDynamic)},
        {13, "COMBOBOX", CBS_DROPDOWNLIST, RUNTIME_CLASS(CExtComboBoxDynamic)},
        {14, "BUTTON", BS_PUSHBUTTON, RUNTIME_CLASS(CExtButtonDynamic)},
        {15, "button", BS_DEFPUSHBUTTON, RUNTIME_CLASS(CExtButtonDynamic)},
        {16, "BUTTON", BS_RADIOBUTTON, RUNTIME_CLASS(CExtRadioButtonDynamic)},
        {17, "BUTTON", BS_AUTORADIOBUTTON, RUNTIME_CLASS(CExtRadioButtonDynamic)},
        {18, "BUTTON", BS_CHECKBOX, RUNTIME_CLASS(CExtCheckBoxDynamic)},
        {19, "BUTTON", BS_AUTOCHECKBOX, RUNTIME_CLASS(CExtCheckBoxDynamic)},
        {20, "BUTTON", BS_3STATE, RUNTIME_CLASS(CExtCheckBoxDynamic)},
        {21, "BUTTON", BS_AUTO3STATE, RUNTIME_CLASS(CExtCheckBoxDynamic)},
        {22, "BUTTON", BS_GROUPBOX, RUNTIME_CLASS(CExtGroupBoxDynamic)},
        {23, "PROGRESS", 0, RUNTIME_CLASS(CExtProgressWndDynamic)},
        {24, "msctls_progress32", 0, nullptr},
        {25, "SCROLLBAR", SBS_VERT, RUNTIME_CLASS(CExtScrollBarDynamic)},
        {26, "msctls_updown32", 0, RUNTIME_CLASS(CExtSpinWndDynamic)},
        {27, "BUTTON", BS_OWNERDRAW, nullptr},
        {29, "BUTTON", BS_PUSHBOX, nullptr},
        {30, "BUTTON", 12, nullptr}, // split button
        {31, "BUTTON", 14, nullptr}, // command link
        {32, kCustomClass, 0, nullptr},
    };
}

std::vector<HWND> ChildrenInZOrder(HWND hWndParent)
{
    std::vector<HWND> vec;
    for (HWND h = ::GetWindow(hWndParent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        vec.push_back(h);
    return vec;
}

class SubclassChildControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallNcsbContainerServices();
        RegisterTestClasses();
    }
    void TearDown() override
    {
        if (m_pDlg != nullptr && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        test_support::PumpPending();
    }
    // The template's controls in the order of ChildCases.
    void Open(bool bSubclassAtInit)
    {
        short y = 2;
        for (const ChildCase& c : ChildCases())
        {
            m_template.Add(c.pszClass, c.dwStyle, c.nId, 2, y);
            y = static_cast<short>(y + 8);
        }
        m_pDlg = std::make_unique<CExtResizableDialog>();
        m_pDlg->EnableChildSubclassing(bSubclassAtInit);
        ASSERT_TRUE(m_pDlg->CreateIndirect(m_template.Get(), nullptr));
        for (const ChildCase& c : ChildCases())
            ASSERT_NE(nullptr, ::GetDlgItem(m_pDlg->GetSafeHwnd(), c.nId)) << c.pszClass << " " << c.nId;
    }
    HWND Item(WORD nId) const { return ::GetDlgItem(m_pDlg->GetSafeHwnd(), nId); }

    TemplateBuilder m_template{WS_POPUP | WS_CAPTION | WS_SYSMENU};
    std::unique_ptr<CExtResizableDialog> m_pDlg;
};

TEST_F(SubclassChildControlsTest, EachControlGetsItsThemedClassAtInitDialog)
{
    Open(true);
    for (const ChildCase& c : ChildCases())
    {
        SCOPED_TRACE(std::string(c.pszClass) + " " + std::to_string(c.nId));
        CWnd* pWnd = CWnd::FromHandlePermanent(Item(c.nId));
        if (c.pExpected == nullptr)
            EXPECT_EQ(nullptr, pWnd);
        else
        {
            ASSERT_NE(nullptr, pWnd);
            EXPECT_STREQ(c.pExpected->m_lpszClassName, pWnd->GetRuntimeClass()->m_lpszClassName);
        }
    }
    // The group boxes lie beneath every other child, in their own order.
    const std::vector<HWND> vecZ = ChildrenInZOrder(m_pDlg->GetSafeHwnd());
    ASSERT_GE(vecZ.size(), 2u);
    EXPECT_EQ(Item(10), vecZ[vecZ.size() - 2]);
    EXPECT_EQ(Item(22), vecZ.back());
}

TEST_F(SubclassChildControlsTest, OffUntilAskedAndASecondRunChangesNothingElse)
{
    Open(false);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(Item(11)));
    // A child with an object of its own keeps it.
    CEdit own;
    ASSERT_TRUE(own.SubclassWindow(Item(12)));

    SubclassChildControls(m_pDlg->GetSafeHwnd());
    EXPECT_EQ(&own, CWnd::FromHandlePermanent(Item(12)));
    CWnd* pLabel = CWnd::FromHandlePermanent(Item(11));
    ASSERT_NE(nullptr, pLabel);
    EXPECT_TRUE(pLabel->IsKindOf(RUNTIME_CLASS(CExtLabelDynamic)));

    // Second run: the same objects, the other children in the same order,
    // the group boxes (raised meanwhile) at the bottom again.
    std::vector<CWnd*> vecObjects;
    for (const ChildCase& c : ChildCases())
        vecObjects.push_back(CWnd::FromHandlePermanent(Item(c.nId)));
    ::SetWindowPos(Item(22), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(Item(10), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto others = [&]() {
        std::vector<HWND> vec;
        for (HWND h : ChildrenInZOrder(m_pDlg->GetSafeHwnd()))
            if (h != Item(10) && h != Item(22))
                vec.push_back(h);
        return vec;
    };
    const std::vector<HWND> vecOthersBefore = others();
    SubclassChildControls(m_pDlg->GetSafeHwnd());
    size_t i = 0;
    for (const ChildCase& c : ChildCases())
        EXPECT_EQ(vecObjects[i++], CWnd::FromHandlePermanent(Item(c.nId))) << c.nId;
    EXPECT_EQ(vecOthersBefore, others());
    const std::vector<HWND> vecZ = ChildrenInZOrder(m_pDlg->GetSafeHwnd());
    EXPECT_EQ(Item(10), vecZ[vecZ.size() - 2]);
    EXPECT_EQ(Item(22), vecZ.back());

    own.UnsubclassWindow();
}

} // namespace
