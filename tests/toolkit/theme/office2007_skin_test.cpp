// The skin members of the Office 2007/2010 skin engine: the defaults its own
// constructor gives them, the shared skins it loads and what a missing
// resource leaves, the image preparation the theme constructors use, the
// choice of scroll-bar skin, the disabled-icon tint and alpha, and the
// synthetic skins that painter tests install.
#include <gtest/gtest.h>

#include "hiding_resource_manager.h"
#include "synthetic_skins.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <set>
#include <string>

namespace office2007_skin_test {

namespace {

// The skin engine alone (it has no factory), with high contrast injectable
// and its preparation helpers reachable.
class CProbeSkinEngine : public CExtPaintManagerOffice2007_Impl
{
public:
    bool IsHighContrast() override { return m_bHighContrast; }
    using CExtPaintManagerOffice2007_Impl::AssignRotatedFrames;
    using CExtPaintManagerOffice2007_Impl::LoadSkinBitmap;
    using CExtPaintManagerOffice2007_Impl::MakeKeyedPremultiplied;

    bool m_bHighContrast = false;
};

// An object that answers the scroll-bar queries without a window.
class CFakeScrollBar : public CObject, public CExtScrollBarThemeServices
{
public:
    CFakeScrollBar(int nPlacementCode, bool bZoom) : m_nPlacementCode(nPlacementCode), m_bZoom(bZoom) {}
    int GetScrollBarPlacementCode() override { return m_nPlacementCode; }
    int GetScrollBarButtonLength(bool) override { return 17; }
    int GetScrollBarMinThumbLength(bool) override { return 9; }
    bool IsZoomSlider() override { return m_bZoom; }
    CExtPaintManager* GetScrollBarPaintManager() override { return nullptr; }

private:
    int m_nPlacementCode;
    bool m_bZoom;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

RGBQUAD PixelOf(const CExtBitmap& bmp, int x, int y)
{
    RGBQUAD px = {};
    EXPECT_TRUE(bmp.GetPixel(x, y, px)) << x << "," << y;
    return px;
}

COLORREF ColorOf(const RGBQUAD& px)
{
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

// An image whose every pixel has its own colour.
CExtBitmap PatternImage(int cx, int cy)
{
    CExtBitmap bmp;
    EXPECT_TRUE(bmp.CreateFilled(RGB(0, 0, 0), CSize(cx, cy), 255));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            bmp.SetPixelColor(x, y, RGB(10 + x * 20, 10 + y * 20, 77));
    return bmp;
}

// ---------------------------------------------------------------------------

TEST(Office2007SkinMembers, StartNeutral)
{
    CProbeSkinEngine pm;
    EXPECT_FALSE(pm.m_bUseTahomaFont);
    EXPECT_FALSE(pm.m_bOffice2010MenuStyle);
    EXPECT_FALSE(pm.m_bDockingAreaFromFrameSkin);
    EXPECT_TRUE(pm.m_bPaneGroupCaptionBold);
    EXPECT_TRUE(pm.m_bTipWindowCutCorners);
    EXPECT_STREQ("Arial", static_cast<LPCTSTR>(pm.m_strFontFaceName));
    EXPECT_EQ(COLORREF(-1), pm.m_clrDisabledIconTint);
    EXPECT_EQ(-0.5, pm.m_lfDisabledIconAlphaDelta);
    EXPECT_EQ(RGB(1, 1, 1), pm.m_clrFrameActiveKey);
    EXPECT_EQ(RGB(255, 0, 255), pm.m_clrFrameInactiveKey);

    // The part-index tables draw nothing from a skin until a theme fills
    // them, apart from the quick-access expand button and the caption
    // glyph rows.
    for (int n : pm.m_arrTabItemPartIndex)
        EXPECT_EQ(-1, n);
    for (int n : pm.m_arrRibbonButtonPartIndex)
        EXPECT_EQ(-1, n);
    for (int n : pm.m_arrRibbonLauncherPartIndex)
        EXPECT_EQ(-1, n);
    EXPECT_EQ(0, pm.m_arrQatbExpandButtonPartIndex[0]);
    EXPECT_EQ(1, pm.m_arrQatbExpandButtonPartIndex[1]);
    EXPECT_EQ(2, pm.m_arrQatbExpandButtonPartIndex[2]);
    EXPECT_EQ(0, pm.m_arrQatbExpandButtonPartIndex[3]);
    const int arrGlyphRows[] = {pm.m_nNcGlyphIndexNormal, pm.m_nNcGlyphIndexHover, pm.m_nNcGlyphIndexPressed,
                                pm.m_nNcGlyphIndexDisabled, pm.m_nNcGlyphIndexInactive};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(n, arrGlyphRows[n]);
    EXPECT_EQ(-1, pm.m_nGalleryScrollButtonIndexNormal);

    // Metrics and paddings that the painters read before any theme sets
    // them.
    struct RectCase
    {
        const char* pszName;
        RECT rc;
        RECT rcExpected;
    };
    const RectCase arrRects[] = {
        {"NcButtonPadding", pm.m_rcNcButtonPadding, {3, 3, 3, 3}},
        {"MenuItemPadding[1]", pm.m_arrRcMenuItemPadding[1], {1, 2, 3, 2}},
        {"MenuItemPadding[2]", pm.m_arrRcMenuItemPadding[2], {3, 2, 3, 2}},
        {"ComboDropButtonPadding", pm.m_rcComboDropButtonPadding, {3, 3, 3, 3}},
        {"PushButtonPadding[5]", pm.m_arrRcPushButtonPadding[5], {3, 3, 3, 3}},
        {"TextFieldButtonPadding", pm.m_rcTextFieldButtonPadding, {1, 1, 1, 1}},
        {"RibbonPagePadding", pm.m_rcRibbonPagePadding, {4, 3, 3, 4}},
        {"QatbExpandButtonPadding", pm.m_rcQatbExpandButtonPadding, {2, 2, 2, 2}},
        {"RibbonButtonPadding[4]", pm.m_arrRcRibbonButtonPadding[4], {3, 3, 3, 3}},
        {"PopupMenuBorderPadding", pm.m_rcPopupMenuBorderPadding, {3, 3, 3, 3}},
        {"PopupMenuBorderMargins", pm.m_rcPopupMenuBorderMargins, {1, 1, 1, 1}},
        {"TipWindowPadding", pm.m_rcTipWindowPadding, {3, 3, 3, 3}},
        {"TipWindowContentMargins", pm.m_rcTipWindowContentMargins, {1, 1, 1, 1}},
        {"ProgressFillPart[0]", pm.m_arrRcProgressFillPart[0], {0, 0, 92, 8}},
        {"ProgressFillPart[1]", pm.m_arrRcProgressFillPart[1], {0, 90, 8, 182}},
        {"ProgressTrackPart[0]", pm.m_arrRcProgressTrackPart[0], {92, 0, 182, 8}},
        {"ProgressTrackPart[1]", pm.m_arrRcProgressTrackPart[1], {0, 0, 8, 90}},
        {"ProgressFillPadding[0]", pm.m_arrRcProgressFillPadding[0], {1, 1, 10, 1}},
        {"ProgressFillPadding[1]", pm.m_arrRcProgressFillPadding[1], {1, 10, 1, 1}},
        {"ProgressTrackPadding[1]", pm.m_arrRcProgressTrackPadding[1], {0, 0, 0, 0}},
        {"ProgressBorderPadding[1]", pm.m_arrRcProgressBorderPadding[1], {2, 2, 2, 2}},
    };
    for (const RectCase& c : arrRects)
        EXPECT_TRUE(SameRect(c.rcExpected, c.rc)) << c.pszName;
    EXPECT_EQ(17, pm.m_sizeNcButton.cx);
    EXPECT_EQ(16, pm.m_sizeNcButton.cy);
    EXPECT_EQ(19, pm.m_sizeComboDropButton.cy);
    EXPECT_EQ(20, pm.m_sizeTextFieldButton.cy);
    EXPECT_EQ(22, pm.m_nMenuItemSkinHeightSmall);
    EXPECT_EQ(44, pm.m_nMenuItemSkinHeightLarge);
    EXPECT_EQ(9, pm.m_arrPushButtonMetric[5]);
    EXPECT_EQ(22, pm.m_arrPushButtonMetric[4]);
    EXPECT_EQ(3, pm.m_arrRibbonButtonMetric[1]);
    EXPECT_EQ(56, pm.m_nRibbonLargeButtonHeight);
    EXPECT_EQ(45, pm.m_nRibbonFileButtonPartHeight);
    EXPECT_EQ(18, pm.m_nQatbExpandButtonCellHeight);
    EXPECT_EQ(-1, pm.m_nRibbonQatbBelowAlignment);
    EXPECT_EQ(UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE), pm.m_nRibbonCaptionTextFormat);
    EXPECT_EQ(UINT(32804), pm.m_arrRibbonGroupCaptionFormat[1]);
    EXPECT_EQ(RGB(204, 219, 240), pm.m_clrTipWindowGradientBottom);
    EXPECT_EQ(RGB(64, 64, 64), pm.m_clrTipWindowText);
    EXPECT_EQ(RGB(251, 140, 60), pm.m_arrClrHighlightGradient[10]);
    EXPECT_EQ(RGB(49, 52, 49), pm.m_arrClrMenu[6]);
    EXPECT_EQ(COLORREF(-1), pm.m_arrClrBarCaption[1]);
    EXPECT_EQ(RGB(160, 160, 160), pm.m_arrClrBarNcButton[1]);
    EXPECT_EQ(RGB(90, 90, 90), pm.m_arrClrRibbonCaptionText[1]);
    EXPECT_EQ(nullptr, pm.m_rgnRibbonFrame.GetSafeHandle());

    // Every skin is empty but the shared tip frame and progress skins (and
    // those only when their resources are there).
    const std::set<std::string> setShared = {"m_bmpTipWindow", "m_bmpProgressH", "m_bmpProgressV",
                                             "m_bmpProgressBorderH", "m_bmpProgressBorderV"};
    for (const auto& member : synthetic_skins::Members(pm))
    {
        if (setShared.count(member.first) == 0)
        {
            EXPECT_TRUE(member.second->IsEmpty()) << member.first;
        }
    }
    for (const auto& skin : pm.m_arrScrollBarSkin)
        EXPECT_TRUE(skin.HasNoImage());
}

const SkinImageInfo& CatalogEntry(unsigned nId)
{
    for (const SkinImageInfo& info : g_arrSkinImages)
        if (info.nId == nId)
            return info;
    static const SkinImageInfo s_none = {};
    ADD_FAILURE() << "no skin " << nId << " in the catalogue";
    return s_none;
}

// The skins every Office theme shares load from the program's resources
// with the sizes and cells of the catalogue; the vertical copies are the
// horizontal ones turned by 270 degrees, pixel for pixel.
TEST(Office2007SkinMembers, SharedSkinsLoadFromTheResources)
{
    CProbeSkinEngine pm;
    const SkinImageInfo& tip = CatalogEntry(IDB_EXT_2007_TIP_FRAME);
    ASSERT_EQ(CSize(tip.nWidth, tip.nHeight), pm.m_bmpTipWindow.GetSize());
    EXPECT_EQ(1, tip.nCells);
    EXPECT_EQ(32, pm.m_bmpTipWindow.GetBitsPerPixel());
    EXPECT_TRUE(pm.m_bmpTipWindow.IsPremultiplied());
    BYTE nAlpha = 255;
    pm.m_bmpTipWindow.GetPixelColor(tip.nWidth / 2, tip.nHeight / 2, &nAlpha);
    EXPECT_EQ(0, nAlpha) << "the frame's centre is transparent, the tip's gradient shows through";
    pm.m_bmpTipWindow.GetPixelColor(tip.nWidth / 2, 0, &nAlpha);
    EXPECT_EQ(255, nAlpha) << "its top edge is opaque";

    struct Pair
    {
        unsigned nId;
        const CExtBitmapCache& bmpH;
        const CExtBitmapCache& bmpV;
    };
    const Pair arrPairs[] = {{IDB_EXT_2007_PROGRESS_H, pm.m_bmpProgressH, pm.m_bmpProgressV},
                             {IDB_EXT_2007_PROGRESS_BORDER_H, pm.m_bmpProgressBorderH, pm.m_bmpProgressBorderV}};
    for (const Pair& pair : arrPairs)
    {
        const SkinImageInfo& info = CatalogEntry(pair.nId);
        EXPECT_EQ(1, info.nCells);
        ASSERT_EQ(CSize(info.nWidth, info.nHeight), pair.bmpH.GetSize()) << pair.nId;
        ASSERT_EQ(CSize(info.nHeight, info.nWidth), pair.bmpV.GetSize()) << pair.nId;
        for (int y = 0; y < info.nHeight; ++y)
        {
            for (int x = 0; x < info.nWidth; ++x)
            {
                BYTE nAlphaH = 0, nAlphaV = 0;
                const COLORREF clrH = pair.bmpH.GetPixelColor(x, y, &nAlphaH);
                const COLORREF clrV = pair.bmpV.GetPixelColor(y, info.nWidth - 1 - x, &nAlphaV);
                ASSERT_EQ(clrH, clrV) << pair.nId << " at " << x << "," << y;
                ASSERT_EQ(nAlphaH, nAlphaV) << pair.nId << " at " << x << "," << y;
            }
        }
    }
    // The catalogue's fill padding is that of the horizontal fill part.
    const SkinImageInfo& progress = CatalogEntry(IDB_EXT_2007_PROGRESS_H);
    const RECT& rcPadding = pm.m_arrRcProgressFillPadding[0];
    EXPECT_TRUE(SameRect(RECT{progress.nPadding[0], progress.nPadding[1], progress.nPadding[2], progress.nPadding[3]},
                         rcPadding));
}

// A missing resource leaves its skin and the turned copy empty; the theme
// is built all the same and offers no scroll-bar skin.
TEST(Office2007SkinMembers, MissingSharedSkinsStayEmpty)
{
    const ScopedResourceManager scope(new CHidingResourceManager({29238, 29515, 29516}));
    CProbeSkinEngine pm;
    EXPECT_TRUE(pm.m_bmpTipWindow.IsEmpty());
    EXPECT_TRUE(pm.m_bmpProgressH.IsEmpty());
    EXPECT_TRUE(pm.m_bmpProgressV.IsEmpty());
    EXPECT_TRUE(pm.m_bmpProgressBorderH.IsEmpty());
    EXPECT_TRUE(pm.m_bmpProgressBorderV.IsEmpty());
    EXPECT_FALSE(CProbeSkinEngine::LoadSkinBitmap(pm.m_bmpTipWindow, 29238, true));
    EXPECT_TRUE(pm.m_bmpTipWindow.IsEmpty());
    for (bool bHorz : {true, false})
        for (bool bFirst : {true, false})
            EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(bHorz, nullptr, 0, bFirst));
}

// Keyed skins: 32 bits, exactly the key colour transparent black, the rest
// premultiplied and the image flagged so.
TEST(Office2007SkinMembers, KeyedImagesArePremultipliedWithTheKeyTransparent)
{
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RGB(200, 100, 50), CSize(3, 3), 255));
    bmp.SetPixelColor(1, 1, RGB(255, 0, 255), 255);
    bmp.SetPixelColor(2, 1, RGB(254, 0, 255), 255);
    bmp.SetPixelColor(0, 2, RGB(200, 100, 50), 128);
    CProbeSkinEngine::MakeKeyedPremultiplied(bmp, RGB(255, 0, 255));
    ASSERT_EQ(32, bmp.GetBitsPerPixel());
    EXPECT_TRUE(bmp.IsPremultiplied());
    // The pixels as stored (read without the flag, which would divide them
    // back).
    CExtBitmap bmpStored(bmp);
    bmpStored.SetPremultipliedFlag(false);
    const RGBQUAD key = PixelOf(bmpStored, 1, 1);
    EXPECT_EQ(0, key.rgbReserved);
    EXPECT_EQ(RGB(0, 0, 0), ColorOf(key));
    const RGBQUAD nearKey = PixelOf(bmpStored, 2, 1);
    EXPECT_EQ(255, nearKey.rgbReserved) << "only the exact key colour";
    EXPECT_EQ(RGB(254, 0, 255), ColorOf(nearKey));
    const RGBQUAD half = PixelOf(bmpStored, 0, 2);
    EXPECT_EQ(128, half.rgbReserved);
    EXPECT_NEAR(100, half.rgbRed, 1);
    EXPECT_NEAR(50, half.rgbGreen, 1);
    EXPECT_NEAR(25, half.rgbBlue, 1);
    EXPECT_EQ(RGB(200, 100, 50), ColorOf(PixelOf(bmpStored, 0, 0)));

    CExtBitmap bmpEmpty;
    CProbeSkinEngine::MakeKeyedPremultiplied(bmpEmpty, RGB(255, 0, 255));
    EXPECT_TRUE(bmpEmpty.IsEmpty());
}

// Turned copies, frame by frame, pixel for pixel: clockwise by the angle,
// the frames stay stacked.
TEST(Office2007SkinMembers, TurnedCopiesKeepTheirFramesStacked)
{
    const int cx = 3, cyFrame = 2, nFrames = 2;
    const CExtBitmap bmpSource = PatternImage(cx, cyFrame * nFrames);
    for (int nAngle : {90, 180, 270})
    {
        CExtBitmap bmp;
        CProbeSkinEngine::AssignRotatedFrames(bmp, bmpSource, nAngle, nFrames);
        const bool bTurned = nAngle != 180;
        const int cxNew = bTurned ? cyFrame : cx, cyNew = bTurned ? cx : cyFrame;
        ASSERT_EQ(CSize(cxNew, cyNew * nFrames), bmp.GetSize()) << nAngle;
        for (int nFrame = 0; nFrame < nFrames; ++nFrame)
        {
            for (int y = 0; y < cyNew; ++y)
            {
                for (int x = 0; x < cxNew; ++x)
                {
                    // Where the pixel came from in its source frame.
                    int sx = 0, sy = 0;
                    if (nAngle == 90)
                        sx = y, sy = cyFrame - 1 - x;
                    else if (nAngle == 180)
                        sx = cx - 1 - x, sy = cyFrame - 1 - y;
                    else
                        sx = cx - 1 - y, sy = x;
                    EXPECT_EQ(ColorOf(PixelOf(bmpSource, sx, nFrame * cyFrame + sy)),
                              ColorOf(PixelOf(bmp, x, nFrame * cyNew + y)))
                        << nAngle << " frame " << nFrame << " at " << x << "," << y;
                }
            }
        }
    }
    // The first frames of a given height only (the vertical push buttons
    // take six of eleven states).
    CExtBitmap bmpFirst;
    CProbeSkinEngine::AssignRotatedFrames(bmpFirst, bmpSource, 90, 1, cyFrame);
    ASSERT_EQ(CSize(cyFrame, cx), bmpFirst.GetSize());
    EXPECT_EQ(ColorOf(PixelOf(bmpSource, 0, 0)), ColorOf(PixelOf(bmpFirst, cyFrame - 1, 0)));
    CProbeSkinEngine::AssignRotatedFrames(bmpFirst, bmpSource, 90, 3, cyFrame);
    EXPECT_TRUE(bmpFirst.IsEmpty()) << "fewer frames than asked";

    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RGB(1, 2, 3), CSize(2, 2)));
    CProbeSkinEngine::AssignRotatedFrames(bmp, CExtBitmap(), 90);
    EXPECT_TRUE(bmp.IsEmpty()) << "the copy of an empty skin is empty";
}

// The vertical progress skin is the horizontal one turned by 270 degrees:
// its fill part lies at the bottom, and the vertical fill and track
// rectangles cut it where the turned parts are (the 92 fill columns become
// the 92 bottom rows), not 2 rows off.
TEST(Office2007SkinMembers, VerticalProgressSkinHasItsFillAtTheBottom)
{
    CProbeSkinEngine pm;
    CExtBitmap bmpH;
    ASSERT_TRUE(bmpH.CreateFilled(RGB(0, 0, 200), CSize(182, 8)));
    ASSERT_TRUE(bmpH.FillRect(RGB(0, 200, 0), pm.m_arrRcProgressFillPart[0]));
    CExtBitmap bmpV;
    CProbeSkinEngine::AssignRotatedFrames(bmpV, bmpH, 270);
    ASSERT_EQ(CSize(8, 182), bmpV.GetSize());
    const RECT& rcFill = pm.m_arrRcProgressFillPart[1];
    const RECT& rcTrack = pm.m_arrRcProgressTrackPart[1];
    for (int y = 0; y < 182; ++y)
    {
        const POINT pt = {3, y};
        const COLORREF clr = ColorOf(PixelOf(bmpV, pt.x, pt.y));
        if (::PtInRect(&rcFill, pt))
        {
            EXPECT_EQ(RGB(0, 200, 0), clr) << y;
        }
        else if (::PtInRect(&rcTrack, pt))
        {
            EXPECT_EQ(RGB(0, 0, 200), clr) << y;
        }
    }
}

// The skin a scroll bar gets: the asked set and orientation, a zoom
// slider's by its placement; none in high contrast or when the skin has no
// image at all.
TEST(Office2007SkinMembers, ScrollBarSkinChoice)
{
    CProbeSkinEngine pm;
    synthetic_skins::Install(pm);
    EXPECT_EQ(&pm.m_arrScrollBarSkin[4], pm.GetScrollBarSkinData(true, nullptr, 0, true));
    EXPECT_EQ(&pm.m_arrScrollBarSkin[5], pm.GetScrollBarSkinData(false, nullptr, 0, true));
    EXPECT_EQ(&pm.m_arrScrollBarSkin[6], pm.GetScrollBarSkinData(true, nullptr, 0, false));
    EXPECT_EQ(&pm.m_arrScrollBarSkin[7], pm.GetScrollBarSkinData(false, nullptr, 0, false));
    CFakeScrollBar plainBar(2, false);
    EXPECT_EQ(&pm.m_arrScrollBarSkin[4], pm.GetScrollBarSkinData(true, &plainBar, 0, true));

    struct ZoomCase
    {
        int nPlacement;
        bool bHorz;
        int nEntry;
    };
    const ZoomCase arrZoom[] = {{0, true, 1}, {1, true, 3}, {2, false, 0}, {3, false, 2}, {7, false, 0}, {7, true, 1}};
    for (const ZoomCase& c : arrZoom)
    {
        CFakeScrollBar slider(c.nPlacement, true);
        EXPECT_EQ(&pm.m_arrScrollBarSkin[c.nEntry], pm.GetScrollBarSkinData(c.bHorz, &slider, 0, false))
            << "placement " << c.nPlacement;
    }

    pm.m_arrScrollBarSkin[5].Empty();
    EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(false, nullptr, 0, true)) << "an empty skin is not offered";
    pm.m_bHighContrast = true;
    EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(true, nullptr, 0, true));
}

TEST(Office2007SkinMembers, DisabledIconTintAndAlphaFollowHighContrast)
{
    CProbeSkinEngine pm;
    EXPECT_EQ(COLORREF(-1), pm.GetDisabledIconTintColor());
    EXPECT_EQ(-0.5, pm.GetDisabledIconAlphaDelta());
    pm.m_clrDisabledIconTint = RGB(191, 219, 255);
    EXPECT_EQ(RGB(191, 219, 255), pm.GetDisabledIconTintColor());
    pm.m_bHighContrast = true;
    EXPECT_EQ(COLORREF(-1), pm.GetDisabledIconTintColor());
    EXPECT_EQ(0.0, pm.GetDisabledIconAlphaDelta());
}

// Synthetic skins fill every image with flat cells whose colour tells the
// member and the cell: a painted pixel can be read back as such.
TEST(SyntheticSkins, TellWhichCellWasDrawn)
{
    CProbeSkinEngine pm;
    EXPECT_EQ(121 + 8 * (5 * 9 + 1), synthetic_skins::Install(pm));
    std::set<COLORREF> setColors;
    for (const auto& member : synthetic_skins::Members(pm))
    {
        ASSERT_FALSE(member.second->IsEmpty()) << member.first;
        const COLORREF clr = member.second->GetPixelColor(0, 0);
        EXPECT_EQ(0u, synthetic_skins::Describe(clr).find(member.first + "#")) << member.first;
        EXPECT_TRUE(setColors.insert(clr).second) << member.first;
    }
    EXPECT_EQ(CSize(20, 242), pm.m_bmpPushButton.GetSize());
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpPushButton", 10), pm.m_bmpPushButton.GetPixelColor(10, 241));
    EXPECT_EQ(synthetic_skins::CellColor("m_arrBmpTabItem[2]", 4), pm.m_arrBmpTabItem[2].GetPixelColor(0, 284));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpProgressV", 0), pm.m_bmpProgressV.GetPixelColor(4, 181))
        << "the vertical fill part";
    EXPECT_EQ(COLORREF(-1), synthetic_skins::CellColor("m_bmpPushButton", 11));
    EXPECT_EQ("m_arrScrollBarSkin[6].m_arrBmpParts[4][8]",
              synthetic_skins::Describe(pm.m_arrScrollBarSkin[6].m_arrBmpParts[4][8].GetPixelColor(0, 0)));
    EXPECT_EQ("m_arrScrollBarSkin[3].m_bmpTrack",
              synthetic_skins::Describe(pm.m_arrScrollBarSkin[3].m_bmpTrack.GetPixelColor(0, 0)));
    EXPECT_EQ("", synthetic_skins::Describe(RGB(255, 255, 255)));

    // Cell 3 of the push button drawn as a nine-part skin into a window-sized
    // surface reads back as that cell.
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hSurface = ::CreateCompatibleBitmap(hScreen, 60, 40);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hSurface);
    const RECT rcCell = {0, 3 * 22, 20, 4 * 22};
    const RECT rcTarget = {5, 5, 55, 35};
    EXPECT_TRUE(pm.m_bmpPushButton.AlphaBlendSkin(hDC, rcTarget, rcCell, pm.m_arrRcPushButtonPadding[0],
                                                  CExtBitmap::SKIN_STRETCH, true, false));
    EXPECT_EQ("m_bmpPushButton#3", synthetic_skins::Describe(::GetPixel(hDC, 30, 20)));
    EXPECT_EQ("m_bmpPushButton#3", synthetic_skins::Describe(::GetPixel(hDC, 6, 6)));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hSurface);
    ::DeleteDC(hDC);
}

} // namespace

} // namespace office2007_skin_test
