// Command icons: the disabled image made once on demand and kept when it is
// the icon's own, the archive form, key-colour transparency, glyph icons,
// scaling and the paint family.
#include <gtest/gtest.h>

#include "tests/toolkit/base/bitmap_test_util.h"
#include "toolkit/base/cmd_icon.h"

#include <cstring>
#include <vector>

namespace {

using bitmap_test::Surface;
using bitmap_test::AlphaAt;
using bitmap_test::TestBitmap;

// Counts the icon's change notifications.
class CountingIcon : public CExtCmdIcon
{
public:
    void OnIconChanged() override { ++m_nChanges; }
    int m_nChanges = 0;
};

// A paint-manager holder that offers the icon services with a fixed glyph
// colour and a disabled-image rule of its own (a flat blue picture).
class IconServicesHolder : public CExtPmHolder, public CExtPmIconServices
{
public:
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
    bool PmGenerateIconDisabledImage(CExtPaintManager*, CExtCmdIcon& icon) override
    {
        ++m_nGenerated;
        if ((icon.m_dwFlags & CExtCmdIcon::ICON_OWN_DISABLED) != 0)
            return false;
        return icon.m_bmpDisabled.CreateFilled(RGB(0, 0, 255), icon.GetSize());
    }
    COLORREF PmGetColor(CExtPaintManager*, int nColorIndex, CObject*, LPARAM) override
    {
        m_nColorAsked = nColorIndex;
        return RGB(0, 128, 0);
    }
    int m_nGenerated = 0;
    int m_nColorAsked = 0;
};

// A 32-bit normal image of one straight pixel value.
void MakeIcon(CExtCmdIcon& icon, int cx, int cy, BYTE r, BYTE g, BYTE b, BYTE a)
{
    TestBitmap image;
    ASSERT_TRUE(image.Make32(cx, cy, r, g, b, a));
    ASSERT_TRUE(icon.m_bmpNormal.AssignFrom(image));
}

TEST(CmdIcon, FirstDisabledPaintBuildsTheGreyHalfAlphaImageOnce)
{
    CountingIcon icon;
    MakeIcon(icon, 4, 4, 200, 40, 10, 200);
    Surface surface(8, 8);
    icon.Paint(nullptr, surface, 0, 0, -1, -1, CExtCmdIcon::STATE_DISABLED);
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty());
    EXPECT_EQ(1, icon.m_nChanges);
    EXPECT_EQ(32, icon.m_bmpDisabled.GetBitsPerPixel());
    EXPECT_EQ(100, AlphaAt(icon.m_bmpDisabled, 1, 1)) << "every alpha halved";
    // Grey with the button face's hue: the same as making a copy grey.
    TestBitmap grey;
    ASSERT_TRUE(grey.Make32(1, 1, 200, 40, 10, 200));
    grey.MakeGrayscale(::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(grey.GetPixelColor(0, 0), icon.m_bmpDisabled.GetPixelColor(1, 1));
    EXPECT_NE(RGB(200, 40, 10), icon.m_bmpDisabled.GetPixelColor(1, 1));
    // Painted at the icon's own size (-1 by -1), nothing outside it.
    EXPECT_NE(0xFFFFFFFFu, surface.At(3, 3));
    EXPECT_EQ(0xFFFFFFFFu, surface.At(4, 4));

    // The second painting takes the image it has.
    icon.Paint(nullptr, surface, 0, 0, 4, 4, CExtCmdIcon::STATE_DISABLED);
    EXPECT_EQ(1, icon.m_nChanges);
    // A state-2 painting without a state-2 image paints the normal image.
    surface.Fill(0xFFFFFFFF);
    icon.Paint(nullptr, surface, 0, 0, 4, 4, CExtCmdIcon::STATE_2, 255);
    Surface normal(8, 8);
    icon.Paint(nullptr, normal, 0, 0, 4, 4, CExtCmdIcon::STATE_NORMAL, 255);
    EXPECT_EQ(normal.At(2, 2), surface.At(2, 2));
    // State 4 and a zero size paint nothing.
    surface.Fill(0xFFFFFFFF);
    icon.Paint(nullptr, surface, 0, 0, 4, 4, CExtCmdIcon::STATE_NONE);
    icon.Paint(nullptr, surface, 0, 0, 0, 4, CExtCmdIcon::STATE_NORMAL);
    EXPECT_EQ(0xFFFFFFFFu, surface.At(1, 1));
}

TEST(CmdIcon, OwnDisabledImageSurvivesSystemChangesAndTheArchive)
{
    CExtCmdIcon icon;
    MakeIcon(icon, 2, 2, 10, 20, 30, 255);
    TestBitmap own;
    ASSERT_TRUE(own.Make32(2, 2, 1, 2, 3, 77));
    ASSERT_TRUE(icon.m_bmpDisabled.AssignFrom(own));
    icon.m_dwFlags = CExtCmdIcon::ICON_OWN_DISABLED;

    // The archive form: the flag word, then the normal and the own disabled image.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        icon.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(0, bytes[1] | bytes[2] | bytes[3]);
    CMemFile imageFile;
    {
        CArchive ar(&imageFile, CArchive::store);
        icon.m_bmpNormal.Serialize(ar);
        icon.m_bmpDisabled.Serialize(ar);
    }
    EXPECT_EQ(4 + imageFile.GetLength(), file.GetLength());

    CountingIcon loaded;
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(1, loaded.m_nChanges);
    EXPECT_EQ(static_cast<DWORD>(CExtCmdIcon::ICON_OWN_DISABLED), loaded.m_dwFlags);
    EXPECT_EQ(RGB(1, 2, 3), loaded.m_bmpDisabled.GetPixelColor(0, 0));

    loaded.OnSysColorChange(nullptr);
    EXPECT_EQ(RGB(1, 2, 3), loaded.m_bmpDisabled.GetPixelColor(0, 0)) << "an own disabled image stays";
    EXPECT_EQ(77, AlphaAt(loaded.m_bmpDisabled, 1, 1));
    loaded.OnPaintManagerChanged();
    EXPECT_FALSE(loaded.m_bmpDisabled.IsEmpty());

    // Without the flag the disabled image is derived: a system change makes it again.
    CExtCmdIcon derived;
    MakeIcon(derived, 2, 2, 10, 20, 30, 200);
    ASSERT_TRUE(derived.m_bmpDisabled.AssignFrom(own));
    derived.OnSysColorChange(nullptr);
    EXPECT_EQ(100, AlphaAt(derived.m_bmpDisabled, 0, 0)) << "made again from the normal image";
    derived.OnPaintManagerChanged();
    EXPECT_TRUE(derived.m_bmpDisabled.IsEmpty()) << "another theme only drops it";

    // A copy takes the own images and leaves the derived ones behind.
    CExtCmdIcon copy(loaded);
    EXPECT_EQ(RGB(1, 2, 3), copy.m_bmpDisabled.GetPixelColor(0, 0));
    copy = derived;
    EXPECT_TRUE(copy.m_bmpDisabled.IsEmpty());
    EXPECT_EQ(0u, copy.m_dwFlags);
}

TEST(CmdIcon, PaintManagerBuildsTheDisabledImageAndGivesTheGlyphColour)
{
    IconServicesHolder holder;
    CExtPaintManager* pPM = reinterpret_cast<CExtPaintManager*>(&holder); // only passed on
    CountingIcon icon;
    MakeIcon(icon, 3, 3, 200, 0, 0, 255);
    icon.GenerateDisabledImage(pPM);
    EXPECT_EQ(1, holder.m_nGenerated);
    EXPECT_EQ(1, icon.m_nChanges);
    EXPECT_EQ(RGB(0, 0, 255), icon.m_bmpDisabled.GetPixelColor(0, 0));
    icon.m_dwFlags = CExtCmdIcon::ICON_OWN_DISABLED;
    icon.GenerateDisabledImage(pPM);
    EXPECT_EQ(1, icon.m_nChanges) << "no change reported when the paint manager did nothing";

    CExtCmdIcon glyph;
    ASSERT_TRUE(glyph.CreateSquareBulletGlyph(nullptr));
    EXPECT_EQ(1015, holder.m_nColorAsked);
    EXPECT_EQ(RGB(0, 128, 0), glyph.m_bmpNormal.GetPixelColor(8 - 3 + 2, 8 - 3 + 2));
}

TEST(CmdIcon, KeyColourTransparencyIsExact)
{
    // A 24-bit bitmap: the key colour, its neighbours and black.
    const COLORREF colours[] = {RGB(192, 192, 192), RGB(192, 192, 193), RGB(191, 192, 192), RGB(0, 0, 0),
                                RGB(192, 192, 192)};
    const int nCount = static_cast<int>(sizeof colours / sizeof colours[0]);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = nCount;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(nullptr, hBitmap);
    BYTE* p = static_cast<BYTE*>(pBits);
    for (int i = 0; i < nCount; ++i)
    {
        p[i * 3] = GetBValue(colours[i]);
        p[i * 3 + 1] = GetGValue(colours[i]);
        p[i * 3 + 2] = GetRValue(colours[i]);
    }
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.AssignFromHBITMAP(hBitmap, RGB(192, 192, 192), nullptr, true));
    const BYTE expected[] = {0, 255, 255, 255, 0};
    for (int i = 0; i < nCount; ++i)
    {
        EXPECT_EQ(expected[i], AlphaAt(icon.m_bmpNormal, i, 0)) << i;
        EXPECT_EQ(colours[i], icon.m_bmpNormal.GetPixelColor(i, 0)) << i;
    }
    // A part of the bitmap, without a key colour: everything opaque.
    const RECT rcPart = {1, 0, 3, 1};
    ASSERT_TRUE(icon.AssignFromHBITMAP(hBitmap, COLORREF(-1), &rcPart, false));
    EXPECT_EQ(CSize(2, 1), icon.GetSize());
    EXPECT_EQ(255, AlphaAt(icon.m_bmpNormal, 0, 0));
    EXPECT_EQ(0u, ::GetObjectType(hBitmap)) << "the handle is deleted unless kept";
    EXPECT_FALSE(icon.AssignFromHBITMAP(nullptr));
    EXPECT_TRUE(icon.IsEmpty());
}

TEST(CmdIcon, GlyphIconsHaveTransparentBackgrounds)
{
    // A magenta mark takes the light green background.
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateCheckMarkGlyph(nullptr, RGB(255, 0, 255), COLORREF(-1), 16, 16));
    ASSERT_EQ(CSize(16, 16), icon.GetSize());
    int nOpaque = 0, nMark = 0, nShadow = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            BYTE nAlpha = 0;
            const COLORREF clr = icon.m_bmpNormal.GetPixelColor(x, y, &nAlpha);
            if (nAlpha == 0)
            {
                EXPECT_EQ(RGB(128, 255, 128), clr) << x << "," << y;
                continue;
            }
            ++nOpaque;
            nMark += clr == RGB(255, 0, 255);
            nShadow += clr == RGB(0, 255, 0);
        }
    EXPECT_EQ(21, nOpaque) << "seven columns of two mark pixels over one shadow pixel";
    EXPECT_EQ(14, nMark);
    EXPECT_EQ(7, nShadow);
    // The first column starts two rows below the mark's box at (5, 5).
    EXPECT_EQ(RGB(255, 0, 255), icon.m_bmpNormal.GetPixelColor(5, 7));
    EXPECT_EQ(RGB(0, 255, 0), icon.m_bmpNormal.GetPixelColor(5, 9));

    // Bullets: the mark's box in the colour, the corners of the icon clear.
    struct Row
    {
        bool (CExtCmdIcon::*pfnCreate)(CExtPaintManager*, COLORREF, COLORREF, int, int);
        const char* pszName;
    };
    const Row rows[] = {{&CExtCmdIcon::CreateSquareBulletGlyph, "square"},
                        {&CExtCmdIcon::CreateRoundBulletGlyph, "round"}};
    for (const Row& row : rows)
    {
        CExtCmdIcon bullet;
        ASSERT_TRUE((bullet.*row.pfnCreate)(nullptr, RGB(0, 0, 200), COLORREF(-1), 12, 12)) << row.pszName;
        EXPECT_EQ(RGB(0, 0, 200), bullet.m_bmpNormal.GetPixelColor(5, 5)) << row.pszName;
        EXPECT_EQ(255, AlphaAt(bullet.m_bmpNormal, 5, 5)) << row.pszName;
        EXPECT_EQ(0, AlphaAt(bullet.m_bmpNormal, 0, 0)) << row.pszName;
        EXPECT_EQ(0, AlphaAt(bullet.m_bmpNormal, 11, 11)) << row.pszName;
        EXPECT_FALSE((bullet.*row.pfnCreate)(nullptr, RGB(0, 0, 200), COLORREF(-1), 0, 12)) << row.pszName;
    }

    CExtCmdIcon empty;
    ASSERT_TRUE(empty.CreateEmptyGlyph(nullptr, COLORREF(-1), 5, 3));
    EXPECT_EQ(CSize(5, 3), empty.GetSize());
    EXPECT_EQ(0, AlphaAt(empty.m_bmpNormal, 4, 2));
}

TEST(CmdIcon, ScalingAndResizing)
{
    CountingIcon icon;
    MakeIcon(icon, 8, 8, 0, 0, 255, 255);
    icon.GenerateDisabledImage(nullptr);
    EXPECT_TRUE(icon.AssignScaled(CSize(8, 8))) << "its own size";
    EXPECT_EQ(1, icon.m_nChanges);
    EXPECT_TRUE(icon.AssignScaled(CSize(16, 12)));
    EXPECT_EQ(CSize(16, 12), icon.GetSize());
    EXPECT_EQ(CSize(16, 12), icon.m_bmpDisabled.GetSize()) << "every image that is not empty";
    EXPECT_TRUE(icon.m_bmpState2.IsEmpty());
    EXPECT_FALSE(icon.AssignScaled(CSize(0, 4)));

    CExtCmdIcon resized;
    MakeIcon(resized, 2, 2, 1, 1, 1, 255);
    CExtCmdIcon empty;
    EXPECT_FALSE(resized.AssignResized(empty, CSize(4, 4)));
    EXPECT_FALSE(resized.AssignResized(icon, CSize(-1, 4)));
    EXPECT_EQ(CSize(2, 2), resized.GetSize()) << "a failed resize leaves the icon";
    EXPECT_TRUE(resized.AssignResized(icon, CSize(4, 6)));
    EXPECT_EQ(CSize(4, 6), resized.GetSize());
    EXPECT_EQ(CSize(16, 12), icon.GetSize());
}

TEST(CmdIcon, SilhouetteTintAndEmboss)
{
    CExtCmdIcon icon;
    MakeIcon(icon, 4, 4, 200, 30, 60, 255);
    icon.m_bmpNormal.SetPixelColor(0, 0, COLORREF(-1), 0); // one transparent pixel
    Surface surface(8, 8);
    icon.PaintGreySilhouette(nullptr, surface, RGB(255, 0, 0), 0, 0, -1, -1);
    EXPECT_EQ(0x7F7F7Fu, surface.Rgb(2, 2));
    EXPECT_EQ(0xFFFFFFu, surface.Rgb(0, 0)) << "a transparent pixel stays transparent";

    // Tinted red: grey with the red hue, so red is the strongest channel.
    surface.Fill(0xFFFFFFFF);
    icon.PaintTinted(nullptr, surface, RGB(255, 0, 0), 0, 0, 4, 4);
    const DWORD tinted = surface.Rgb(2, 2);
    EXPECT_GT((tinted >> 16) & 0xFF, tinted & 0xFF);

    // Embossed: a lighter copy one pixel right and down under the tinted one.
    surface.Fill(0xFFFFFFFF);
    icon.PaintColorized(nullptr, surface, RGB(0, 0, 255), 0, 0, 4, 4);
    EXPECT_NE(0xFFFFFFu, surface.Rgb(4, 4)) << "the lower copy reaches one pixel further";
    EXPECT_EQ(0xFFFFFFu, surface.Rgb(5, 5));
    EXPECT_NE(surface.Rgb(4, 4), surface.Rgb(2, 2));
}

} // namespace
