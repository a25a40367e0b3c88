// The page's picture with the theme's kept group skins: painted from a kept
// layer (made at the first paint, taken at the next) a page shows the very
// pixels of a page whose groups draw every skin cell, for expanded and
// collapsed groups in every state, at several widths and in two skin
// themes; the group area's background blended by its middle column shows
// the pixels of the whole skin blended.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

#include <cstring>
#include <vector>

namespace ribbon_page_paint_test {

using ThemeScope = ribbon_test::ThemeClassScope<>;

// A 32-bit section of the size over a varied background, with fnPaint's
// drawing, as pixels.
template <class Paint>
std::vector<DWORD> PaintedPixels(CSize size, Paint fnPaint)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hSection = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    std::vector<DWORD> pixels;
    if (hSection != nullptr && pBits != nullptr && hDC != nullptr)
    {
        auto* p = static_cast<DWORD*>(pBits);
        for (LONG y = 0; y < size.cy; ++y)
            for (LONG x = 0; x < size.cx; ++x)
                p[y * size.cx + x] = RGB((x * 7) & 0xFF, (y * 13) & 0xFF, (x ^ y) & 0xFF);
        HGDIOBJ hOld = ::SelectObject(hDC, hSection);
        fnPaint(*CDC::FromHandle(hDC));
        ::GdiFlush();
        pixels.assign(p, p + static_cast<size_t>(size.cx) * size.cy);
        ::SelectObject(hDC, hOld);
    }
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    if (hSection != nullptr)
        ::DeleteObject(hSection);
    return pixels;
}

// A page of five groups in a host window; the last groups collapse first.
struct HostedPage : ribbon_test::HostedPageBase
{
    HostedPage() : HostedPageBase("RibbonPagePaint", CRect(0, 0, 1300, 200))
    {
        static const char* const kCaptions[] = {"Lotes", "Lances e propostas", "Sala", "Exibir", "Ferramentas"};
        UINT nId = 9500;
        for (int g = 0; g < 5; ++g)
        {
            auto* pGroup = new CExtRibbonNodeGroup(nId++, &root, 0, kCaptions[g]);
            pGroup->SetCollapseLevel(24 - g);
            root.InsertNode(nullptr, pGroup);
            for (int b = 0; b < 3 + g % 3; ++b, ++nId)
                pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Enviar lance"));
            if (g == 1)
                pGroup->InsertNode(nullptr, new CExtRibbonNodeDialogLauncher(nId++, pGroup));
        }
        EXPECT_TRUE(page.InstallNodeTree(&root));
    }
    // The page painted into a 32-bit section of its client size.
    std::vector<DWORD> Picture()
    {
        CRect rc;
        page.GetClientRect(&rc);
        return PaintedPixels(rc.Size(), [&](CDC& dc) { page.DoPaint(&dc); });
    }
};

// A group's state while the page is painted.
enum class GroupState
{
    Normal,
    Hover,
    Pressed,
};

void SetState(CExtRibbonButtonGroup* pGroup, GroupState state)
{
    pGroup->SetHover(state == GroupState::Hover);
    if (state == GroupState::Pressed)
        pGroup->ModifyStyle(CExtBarButton::STYLE_CHECKED, 0);
    else
        pGroup->ModifyStyle(0, CExtBarButton::STYLE_CHECKED);
}

// The first group at or after nFrom that is (bCollapsed) or is not
// collapsed; nullptr for none.
CExtRibbonButtonGroup* FindGroup(CExtRibbonPage& page, bool bCollapsed)
{
    for (int i = 0; i < page.GetGroupButtonCount(); ++i)
        if (page.GetGroupButton(i)->IsCollapsed() == bCollapsed)
            return page.GetGroupButton(i);
    return nullptr;
}

TEST(RibbonPagePaintTest, KeptGroupSkinsPaintThePixelsOfEveryCellDrawn)
{
    for (CRuntimeClass* pTheme :
         {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue)})
    {
        ThemeScope theme(pTheme);
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
        ASSERT_NE(nullptr, pPM);
        CExtSkinLayerCache& layers = pPM->m_ribbonSkinLayers;
        HostedPage hosted;
        bool bSawCollapsed = false;
        bool bSawExpanded = false;
        // Large buttons, small ones, the last groups collapsed, all collapsed.
        for (const int nWidth : {1280, 640, 420, 150})
        {
            hosted.LayOut(nWidth);
            for (const bool bCollapsed : {false, true})
            {
                CExtRibbonButtonGroup* pGroup = FindGroup(hosted.page, bCollapsed);
                if (pGroup == nullptr)
                    continue;
                (bCollapsed ? bSawCollapsed : bSawExpanded) = true;
                for (const GroupState state : {GroupState::Normal, GroupState::Hover, GroupState::Pressed})
                {
                    SetState(pGroup, state);
                    layers.Enable(false);
                    const std::vector<DWORD> reference = hosted.Picture();
                    ASSERT_FALSE(reference.empty());
                    layers.Enable(true);
                    const std::vector<DWORD> made = hosted.Picture();
                    EXPECT_GT(layers.GetLayerCount(), 0u);
                    const std::vector<DWORD> taken = hosted.Picture();
                    const char* pszState = state == GroupState::Normal  ? "normal"
                                           : state == GroupState::Hover ? "hover"
                                                                        : "pressed";
                    EXPECT_TRUE(made == reference) << pTheme->m_lpszClassName << " width " << nWidth << " "
                                                   << (bCollapsed ? "collapsed " : "expanded ") << pszState;
                    EXPECT_TRUE(taken == reference)
                        << pTheme->m_lpszClassName << " width " << nWidth << " "
                        << (bCollapsed ? "collapsed " : "expanded ") << pszState << " (kept)";
                    SetState(pGroup, GroupState::Normal);
                }
            }
        }
        EXPECT_TRUE(bSawCollapsed);
        EXPECT_TRUE(bSawExpanded);
    }
}

// The group area's image is the same opaque gradient in every middle column:
// its skin blended by the middle column shows the pixels of the skin blended
// whole, at widths and heights of a resize; with the column clipped away
// nothing is drawn that way.
TEST(RibbonPagePaintTest, GroupAreaBlendedByItsMiddleColumnShowsTheWholeSkin)
{
    ThemeScope theme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
    ASSERT_NE(nullptr, pPM);
    const CExtBitmap& bmp = pPM->m_bmpRibbonGroup;
    const CRect rcPadding = pPM->m_rcRibbonGroupPadding;
    const CRect rcImage(CPoint(0, 0), bmp.GetSize());
    ASSERT_TRUE(ribbon_paint::HasUniformOpaqueMiddle(bmp, rcPadding));
    // Taken from the side columns, whose corners are transparent.
    EXPECT_FALSE(ribbon_paint::HasUniformOpaqueMiddle(bmp, CRect(0, rcPadding.top, 0, rcPadding.bottom)));

    const CSize sizeArea(1610, 100);
    const int nNarrowest = rcPadding.left + rcPadding.right + 2;
    for (const CRect& rc : {CRect(0, 0, 1600, 95), CRect(3, 2, 303, 97), CRect(1, 0, 1 + nNarrowest, 92),
                            CRect(7, 5, 784, 5 + rcPadding.top + rcPadding.bottom), CRect(0, 1, 1299, 61)})
    {
        const std::vector<DWORD> whole = PaintedPixels(sizeArea, [&](CDC& dc) {
            bmp.AlphaBlendSkin(dc.GetSafeHdc(), rc, rcImage, rcPadding, CExtBitmap::SKIN_STRETCH, true, false, 255);
        });
        ASSERT_FALSE(whole.empty());
        const std::vector<DWORD> byColumn = PaintedPixels(sizeArea, [&](CDC& dc) {
            EXPECT_TRUE(ribbon_paint::AlphaBlendSkinByMiddleColumn(dc, bmp, rc, rcPadding));
        });
        EXPECT_TRUE(byColumn == whole) << rc.left << "," << rc.top << " " << rc.Width() << " x " << rc.Height();
    }
    const std::vector<DWORD> untouched = PaintedPixels(sizeArea, [](CDC&) {});
    const std::vector<DWORD> clipped = PaintedPixels(sizeArea, [&](CDC& dc) {
        dc.ExcludeClipRect(rcPadding.left, 0, rcPadding.left + 1, 100);
        EXPECT_FALSE(ribbon_paint::AlphaBlendSkinByMiddleColumn(dc, bmp, CRect(0, 0, 600, 95), rcPadding));
    });
    EXPECT_TRUE(clipped == untouched);
}

} // namespace ribbon_page_paint_test
