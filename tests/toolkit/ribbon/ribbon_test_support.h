// What the ribbon tests share: a theme with fixed ribbon metrics, the
// archive helpers and a little-endian writer of hand-made archives.
#pragma once

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/archive_bytes.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ribbon_test {

using test_support::ByteWriter;
using test_support::LoadInto;

using Bytes = std::vector<BYTE>;

// A theme whose ribbon metrics are fixed numbers: each button measures the
// size given for it (22 x 22 unless told), groups on the page have the
// group margins, other buttons the button margins.
class CFixedRibbonTheme : public CExtPaintManager
{
    DECLARE_DYNCREATE(CFixedRibbonTheme)
public:
    std::map<const CObject*, CSize> m_sizes;
    CSize m_sizeDefault{22, 22};
    CRect m_rcGroupMargins{2, 3, 4, 5};
    CRect m_rcButtonMargins{0, 0, 0, 0};
    int m_nGap = 1;
    int m_nCaptionHeight = 10;
    bool m_bCaptionOnTop = false;
    int m_nAreaHeight = 100;
    CSize m_sizeLauncher{12, 8};
    int m_nToolGroupTopOffset = 0;
    int m_nToolGroupRowGap = 0;
    CExtCmdIcon* m_pCollapsedIcon = nullptr;
    // What was painted, in order: ('G' group, 'S' separator, 'B' push
    // button or tab) and the object.
    std::vector<std::pair<char, const CObject*>> m_painted;

    // A group's rectangle is filled with this colour unless it is -1.
    COLORREF m_clrGroupFill = COLORREF(-1);
    void PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM) override
    {
        m_painted.emplace_back('G', pGroup);
        if (m_clrGroupFill != COLORREF(-1))
            dc.FillSolidRect(&rc, m_clrGroupFill);
    }
    void PaintRibbonSeparator(CDC&, const RECT&, CObject* pOwner, LPARAM) override
    {
        m_painted.emplace_back('S', pOwner);
    }
    void PaintPushButtonPart(CDC&, PushButtonPaintData& data) override { m_painted.emplace_back('B', data.m_pOwner); }
    void PaintRibbonTabButton(CDC&, const RECT&, bool, const RECT&, HFONT, LPCTSTR, CExtCmdIcon*, CObject* pTabButton,
                              int, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF) override
    {
        m_painted.emplace_back('B', pTabButton);
    }

    void MeasureRibbonButton(SIZE& size, CDC&, CObject* pButton, int, LPARAM) override
    {
        const auto it = m_sizes.find(pButton);
        size = it != m_sizes.end() ? it->second : m_sizeDefault;
    }
    void GetRibbonButtonLayoutPadding(RECT& rc, CObject* pButton, LPARAM) override
    {
        auto* pServices = dynamic_cast<CExtBarButtonThemeServices*>(pButton);
        const bool bGroup = IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonGroup);
        if (bGroup && pServices != nullptr && pServices->GetParentButton() != nullptr)
            ::SetRectEmpty(&rc);
        else
            rc = bGroup ? m_rcGroupMargins : m_rcButtonMargins;
    }
    int GetRibbonGroupOuterGap(CObject*, bool, LPARAM) override { return m_nGap; }
    int GetRibbonGroupCaptionHeight(CObject*, LPARAM) override { return m_nCaptionHeight; }
    bool IsRibbonGroupCaptionAtTop(CObject*, LPARAM) override { return m_bCaptionOnTop; }
    int GetRibbonGroupAreaHeight(CObject*, LPARAM) override { return m_nAreaHeight; }
    void MeasureRibbonDialogLauncher(SIZE& size, CDC&, CObject*, LPARAM) override { size = m_sizeLauncher; }
    CExtCmdIcon* GetRibbonCollapsedGroupIcon(CObject*, LPARAM) override { return m_pCollapsedIcon; }
    int GetRibbonToolGroupTopOffset(CObject*, LPARAM) override { return m_nToolGroupTopOffset; }
    int GetRibbonToolGroupRowGap(CObject*, LPARAM) override { return m_nToolGroupRowGap; }
};

// Every button's rectangle and shown state and the groups' collapsed states
// of a page, as one text to compare.
inline std::string ButtonArrangement(CExtRibbonPage& page)
{
    std::string s;
    for (int i = 0; i < page.GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = page.GetButton(i);
        const CRect rc = pButton->GetRect();
        char sz[96];
        std::snprintf(sz, sizeof sz, "%d:%ld,%ld,%ld,%ld%s ", i, rc.left, rc.top, rc.right, rc.bottom,
                      pButton->IsVisible() ? "" : "h");
        s += sz;
    }
    for (int i = 0; i < page.GetGroupButtonCount(); ++i)
        s += page.GetGroupButton(i)->IsCollapsed() ? "C" : "-";
    return s;
}

// Installs a theme class for one test and the theme before it afterwards.
template <class TTheme = CExtPaintManager>
class ThemeClassScope
{
public:
    explicit ThemeClassScope(CRuntimeClass* pThemeClass) : m_pPrevious(g_PaintManager.GetPM()->GetRuntimeClass())
    {
        EXPECT_TRUE(g_PaintManager.InstallTheme(pThemeClass));
    }
    ~ThemeClassScope() { g_PaintManager.InstallTheme(m_pPrevious); }
    ThemeClassScope(const ThemeClassScope&) = delete;
    ThemeClassScope& operator=(const ThemeClassScope&) = delete;
    TTheme& Theme() { return *static_cast<TTheme*>(g_PaintManager.GetPM()); }

private:
    CRuntimeClass* m_pPrevious;
};

// Installs the fixed theme for one test and the theme before it afterwards.
class FixedThemeScope : public ThemeClassScope<CFixedRibbonTheme>
{
public:
    FixedThemeScope() : ThemeClassScope(RUNTIME_CLASS(CFixedRibbonTheme)) {}
};

// The bytes an object writes with its own Serialize (with its class record
// in front when asked).
inline Bytes Store(CObject& object, bool bWithClass = false)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        if (bWithClass)
            ar.WriteObject(&object);
        else
            object.Serialize(ar);
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    Bytes bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// Reads an object written with its class record; nullptr on an archive
// exception.
inline CObject* LoadObject(const Bytes& bytes, CRuntimeClass* pRequested)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CObject* pObject = nullptr;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        pObject = ar.ReadObject(pRequested);
        ar.Close();
    }
    catch (CArchiveException* pException)
    {
        pException->Delete();
    }
    file.Detach();
    return pObject;
}

// A ribbon page in a popup host window of its own, bound to a command
// profile of its own; the tests build their trees under root and install
// them.
struct HostedPageBase
{
    HostedPageBase(const char* pszProfile, const CRect& rcHost)
    {
        EXPECT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Pregão", WS_POPUP | WS_VISIBLE, rcHost, nullptr, 0));
        EXPECT_TRUE(g_CmdManager->SetupCommandProfile(pszProfile, host.m_hWnd));
        EXPECT_TRUE(page.CreateBar("Ribbon", &host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    }
    ~HostedPageBase()
    {
        page.DestroyWindow();
        page.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(host.m_hWnd, true);
        host.DestroyWindow();
    }
    HostedPageBase(const HostedPageBase&) = delete;
    HostedPageBase& operator=(const HostedPageBase&) = delete;
    void LayOut(int nWidth)
    {
        page.SetWindowPos(nullptr, 0, 0, nWidth, 160, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        page.RecalcLayout();
    }

    CWnd host;
    CExtRibbonPage page;
    CExtRibbonNode root;
};

} // namespace ribbon_test
