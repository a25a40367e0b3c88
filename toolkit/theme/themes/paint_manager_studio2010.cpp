// The Studio 2010 theme's data: its blue-grey colour scheme over the Studio
// 2005 one, and every image it draws for itself at each SetupThemeColors
// (menu selection, docking-area dot pattern, panel, chevron caps, caption
// backgrounds, tab-item skins and scroll-bar skins). Nothing is loaded but
// the four scroll-bar arrow glyphs.
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <utility>

namespace {

// Marks a colour field that is not set. GenerateSkin reads it as "leave this part out", while
// other values are packed as alpha in the top byte over a COLORREF in the lower three.
constexpr DWORD kSkinNone = CExtPaintManagerStudio2010::ITEMSKINDATA::kNone;

// Drops the alpha byte. The rest is in COLORREF order, so red is the lowest byte: 0xFF77523D gives
// RGB(61, 82, 119), not RGB(119, 82, 61).
COLORREF SkinColor(DWORD dw)
{
    return static_cast<COLORREF>(dw & 0x00FFFFFF);
}

BYTE SkinAlpha(DWORD dw)
{
    return static_cast<BYTE>(dw >> 24);
}

// Softens the two top corners: the corner pixel to alpha 64, its neighbours
// on the top row and the side column to 128, colours kept.
void SoftenTopCorners(CExtBitmap& bmp)
{
    const CSize size = bmp.GetSize();
    // Below two pixels either way there is no separate neighbour to soften, and r - 1 could fall
    // outside the bitmap.
    if (size.cx < 2 || size.cy < 2)
        return;
    const int r = size.cx - 1;
    bmp.SetPixelColor(0, 0, COLORREF(-1), 64);
    bmp.SetPixelColor(r, 0, COLORREF(-1), 64);
    bmp.SetPixelColor(1, 0, COLORREF(-1), 128);
    bmp.SetPixelColor(0, 1, COLORREF(-1), 128);
    bmp.SetPixelColor(r - 1, 0, COLORREF(-1), 128);
    bmp.SetPixelColor(r, 1, COLORREF(-1), 128);
}

} // namespace

// ---------------------------------------------------------------------------
// Tab-item skins

CExtPaintManagerStudio2010::ITEMSKINDATA::ITEMSKINDATA()
    : m_clrFillTop(kNone), m_clrFillUpperBottom(kNone), m_clrFillLowerTop(kNone), m_clrFillBottom(kNone),
      m_clrSkinText(kNone), m_clrOutline(kNone), m_rcSkinPadding{3, 3, 3, 3}
{}

// Paints the skin from the colour fields and the padding, so these must be set before the call.
// The picture is a 32 x 32 core widened by the padding; the constructor's padding of 3 on each
// side makes it 38 x 38.
void CExtPaintManagerStudio2010::ITEMSKINDATA::GenerateSkin()
{
    m_bmpSkin.Empty();
    const CSize size(32 + m_rcSkinPadding.left + m_rcSkinPadding.right,
                     32 + m_rcSkinPadding.top + m_rcSkinPadding.bottom);
    // A skin without a top fill has no picture at all: m_bmpSkin stays empty, and the outline is
    // not drawn even if it is set.
    if (m_clrFillTop == kNone)
        return;
    // The opaque fill only provides the surface. The gradients below write their own alpha, which
    // is why the bitmap is brought to 32 bits per pixel first.
    if (!m_bmpSkin.CreateFilled(SkinColor(m_clrFillTop), size, 255) || !m_bmpSkin.ConvertTo32Bpp())
    {
        m_bmpSkin.Empty();
        return;
    }
    // Two bands are drawn only when the upper band has its bottom colour and the lower band has at
    // least one of its own. Otherwise a single gradient covers the full height.
    const bool bOneGradient = m_clrFillUpperBottom == kNone || (m_clrFillLowerTop == kNone && m_clrFillBottom == kNone);
    if (bOneGradient)
    {
        // With no bottom colour the top colour serves for both ends, which gives a flat fill.
        const DWORD dwBottom = m_clrFillUpperBottom == kNone ? m_clrFillTop : m_clrFillUpperBottom;
        // The start colour of a vertical gradient is its bottom row.
        m_bmpSkin.FillGradient(SkinColor(dwBottom), SkinColor(m_clrFillTop), true, CRect(0, 0, size.cx, size.cy), 256,
                               SkinAlpha(dwBottom), SkinAlpha(m_clrFillTop));
    }
    else
    {
        // The bands meet without overlap: at a height of 38 the upper one covers rows 0 to 18 and
        // the lower one rows 19 to 37.
        const int nMid = size.cy / 2;
        m_bmpSkin.FillGradient(SkinColor(m_clrFillUpperBottom), SkinColor(m_clrFillTop), true,
                               CRect(0, 0, size.cx, nMid), 256, SkinAlpha(m_clrFillUpperBottom),
                               SkinAlpha(m_clrFillTop));
        m_bmpSkin.FillGradient(SkinColor(m_clrFillBottom), SkinColor(m_clrFillLowerTop), true,
                               CRect(0, nMid, size.cx, size.cy), 256, SkinAlpha(m_clrFillBottom),
                               SkinAlpha(m_clrFillLowerTop));
    }
    // The outline runs along the top and down both sides and leaves the bottom edge open. The two
    // top corner pixels are skipped, so they keep the fill colour.
    if (m_clrOutline != kNone)
    {
        const COLORREF clr = SkinColor(m_clrOutline);
        const int nAlpha = SkinAlpha(m_clrOutline);
        for (int x = 1; x <= size.cx - 2; ++x)
            m_bmpSkin.SetPixelColor(x, 0, clr, nAlpha);
        for (int y = 1; y < size.cy; ++y)
        {
            m_bmpSkin.SetPixelColor(0, y, clr, nAlpha);
            m_bmpSkin.SetPixelColor(size.cx - 1, y, clr, nAlpha);
        }
    }
    // This has to follow the outline, which writes its own alpha to the pixels next to the corners
    // and would undo the softening there.
    SoftenTopCorners(m_bmpSkin);
}

// Derives a turned skin from a finished one: the colours are copied and the picture is turned, not
// painted again. The source must already have been through GenerateSkin, and it must be a
// different object, because m_bmpSkin is emptied before the source's bitmap is read.
void CExtPaintManagerStudio2010::ITEMSKINDATA::InitRotated(const ITEMSKINDATA& source, int nRotationCode)
{
    m_clrFillTop = source.m_clrFillTop;
    m_clrFillUpperBottom = source.m_clrFillUpperBottom;
    m_clrFillLowerTop = source.m_clrFillLowerTop;
    m_clrFillBottom = source.m_clrFillBottom;
    m_clrSkinText = source.m_clrSkinText;
    m_clrOutline = source.m_clrOutline;
    const RECT& rc = source.m_rcSkinPadding;
    int nAngle = 0;
    // The padding has to turn with the picture, or the stretched borders would no longer match it.
    // For a source padding of left 1, top 2, right 3, bottom 4, code 1 gives {3, 4, 1, 2}, code 2
    // gives {2, 3, 4, 1} and code 3 gives {4, 1, 2, 3}. Other codes make a plain copy.
    switch (nRotationCode)
    {
    case 1:
        m_rcSkinPadding = {rc.right, rc.bottom, rc.left, rc.top};
        nAngle = 180;
        break;
    case 2:
        m_rcSkinPadding = {rc.top, rc.right, rc.bottom, rc.left};
        nAngle = 270;
        break;
    case 3:
        m_rcSkinPadding = {rc.bottom, rc.left, rc.top, rc.right};
        nAngle = 90;
        break;
    default:
        m_rcSkinPadding = rc;
        break;
    }
    m_bmpSkin.Empty();
    if (nAngle != 0)
        AssignTurned(m_bmpSkin, source.m_bmpSkin, nAngle);
    else if (!source.m_bmpSkin.IsEmpty())
        m_bmpSkin.AssignFrom(source.m_bmpSkin);
}

// ---------------------------------------------------------------------------
// The theme

CExtPaintManagerStudio2010::CExtPaintManagerStudio2010()
    : m_clrDockerTop(RGB(43, 59, 88)), m_clrDockerMiddle(RGB(53, 73, 106)), m_clrDockerBottom(RGB(42, 58, 87)),
      m_clrDockerDotDark(RGB(41, 57, 85)), m_clrDockerDotLight(RGB(53, 73, 106)), m_clrDockBar(RGB(156, 170, 193)),
      m_clrPanelFill(RGB(188, 199, 216)), m_clrPanelBorder(RGB(213, 220, 232)),
      m_clrBarGradientLight(RGB(202, 211, 226)),
      m_clrBarGradientDark(RGB(176, 187, 207)), m_arrClrChevronHover{RGB(255, 252, 243), RGB(255, 243, 206),
                                                                     RGB(255, 236, 181), RGB(255, 236, 181)},
      m_arrClrChevronPushed{RGB(255, 232, 166), RGB(255, 232, 166), RGB(255, 232, 166), RGB(255, 232, 166)},
      m_arrClrChevronGlyph{RGB(27, 41, 62), RGB(27, 41, 62), RGB(27, 41, 62)},
      m_arrClrCaptionActive{RGB(255, 252, 242), RGB(255, 244, 209), RGB(255, 237, 186), RGB(255, 232, 166),
                            RGB(255, 232, 166)},
      m_arrClrCaptionInactive{RGB(77, 96, 130), RGB(69, 89, 124), RGB(69, 89, 124), RGB(69, 89, 124), RGB(61, 82, 119)},
      m_clrDockingFrame(RGB(53, 73, 106)), m_clrNcButtonBorder(RGB(229, 195, 101)),
      m_clrNcButtonHoverFill(RGB(255, 252, 244)), m_clrNcButtonPushedFill(RGB(255, 232, 166)),
      m_clrNcButtonGlyphDisabled(RGB(192, 192, 192)), m_clrNcButtonGlyph(RGB(206, 212, 221)),
      m_clrNcButtonGlyphActive(RGB(0, 0, 0)), m_clrNcButtonGlyphHover(RGB(0, 0, 0)),
      m_clrNcButtonGlyphPushed(RGB(0, 0, 0)), m_clrCaptionText(RGB(255, 255, 255)),
      m_clrCaptionTextActive(RGB(0, 0, 0)), m_arrClrMenuSelection{RGB(255, 251, 240), RGB(255, 245, 211),
                                                                  RGB(255, 236, 181), RGB(255, 236, 181),
                                                                  RGB(229, 195, 101)}
{}

CExtPaintManagerStudio2010::~CExtPaintManagerStudio2010() = default;

// Installs the fixed colours and points the theme's colour ids at them. InstallColor with a second
// argument sets a given system colour entry; without one it returns the index that the ids are
// then mapped to.
void CExtPaintManagerStudio2010::SetupStudio2010TableColors()
{
    struct TableColor
    {
        COLORREF clr;
        int arrEntries[2]; // -1 ends
        // Shorter lists are filled up with zeros by the aggregate initialisation, and the loop
        // below skips those.
        int arrIds[6];     // 0 ends
    };
    static const TableColor kTable[] = {
        {RGB(233, 236, 238), {COLOR_BTNHIGHLIGHT, -1}, {1003, 1004, 1005, 1006, 1007, 1008}},
        {RGB(216, 222, 230), {COLOR_BTNFACE, -1}, {1000, 1001, 1002, 2001}},
        {RGB(155, 167, 183), {COLOR_BTNSHADOW, -1}, {1009, 1010, 1011, 2000}},
        {RGB(73, 91, 102), {COLOR_3DDKSHADOW, -1}, {1012, 1013, 1014, 2011, 2012, 2006}},
        {RGB(27, 41, 62), {COLOR_BTNTEXT, COLOR_MENUTEXT}, {1019, 1018, 2007, 1016, 1015}},
        {RGB(144, 144, 144), {COLOR_GRAYTEXT, -1}, {1020, 1017}},
    };
    // Keeps the index of the first row's colour, RGB(233, 236, 238), for the ids mapped after the
    // loop. Putting another row first would change the colour of those ids.
    int nLightEntry = -1;
    for (const TableColor& row : kTable)
    {
        for (int nEntry : row.arrEntries)
            if (nEntry >= 0)
                InstallColor(row.clr, nEntry);
        // The colour is installed once more without a fixed entry, so the ids refer to the
        // returned index and not to the system colour entry.
        const int nIndex = InstallColor(row.clr);
        if (nLightEntry < 0)
            nLightEntry = nIndex;
        for (int nId : row.arrIds)
            if (nId != 0)
                m_mapColorIds.SetAt(nId, nIndex);
    }
    for (int nId : {3043, 3044, 3015, 3016, 3017})
        m_mapColorIds.SetAt(nId, nLightEntry);
    const int nBlend = InstallColor(BlendColors(RGB(233, 236, 238), RGB(155, 167, 183), 128));
    for (int nId : {3018, 3019, 3020, 2008})
        m_mapColorIds.SetAt(nId, nBlend);
    // This and the border colour below repeat the initial values of m_arrClrMenuSelection[2] and
    // [4] as literals. A change to that array does not reach these ids, so both places must be
    // edited together.
    m_mapColorIds.SetAt(2003, InstallColor(RGB(255, 236, 181)));
    const int nBorder = InstallColor(RGB(229, 195, 101));
    m_mapColorIds.SetAt(2004, nBorder);
    m_mapColorIds.SetAt(2005, nBorder);
    m_mapColorIds.SetAt(2002, InstallColor(RGB(133, 145, 162)));
    // The pairs 3021/3023, 3022/3024 and 3025/3026 each share a colour, equal to the initial
    // m_arrClrMenuSelection entries 0, 1 and 4.
    const std::pair<int, COLORREF> kEach[] = {
        {3021, RGB(255, 251, 240)}, {3023, RGB(255, 251, 240)}, {3022, RGB(255, 245, 211)},
        {3024, RGB(255, 245, 211)}, {3025, RGB(229, 195, 101)}, {3026, RGB(229, 195, 101)},
    };
    for (const auto& each : kEach)
        m_mapColorIds.SetAt(each.first, InstallColor(each.second));
}

void CExtPaintManagerStudio2010::SetupThemeColors()
{
    // The base scheme comes first, so that the colours and ids set below replace its values and
    // not the other way round. Each image is emptied before it is rebuilt, so the method can run
    // again after a colour change.
    CExtPaintManagerStudio2005::SetupThemeColors();
    SetupStudio2010TableColors();

    // 1. The menu selection: two bands in a border, soft corners.
    m_bmpMenuSelection.Empty();
    // The whole bitmap starts in the border colour. The two fills stay one pixel inside it, which
    // leaves the frame, and split the 32 inner rows into 16 and 16.
    if (m_bmpMenuSelection.CreateFilled(m_arrClrMenuSelection[4], CSize(48, 34), 255))
    {
        // Entry 1 is passed first because the start colour lands on the bottom row: row 1 shows
        // entry 0 and row 16 shows entry 1.
        m_bmpMenuSelection.FillGradient(m_arrClrMenuSelection[1], m_arrClrMenuSelection[0], true, CRect(1, 1, 47, 17));
        m_bmpMenuSelection.FillGradient(m_arrClrMenuSelection[3], m_arrClrMenuSelection[2], true, CRect(1, 17, 47, 33));
        const COLORREF clrBorder = m_arrClrMenuSelection[4];
        const int nCorners[4][2] = {{0, 0}, {47, 0}, {0, 33}, {47, 33}};
        for (const auto& corner : nCorners)
        {
            const int x = corner[0], y = corner[1];
            // The steps point from the corner into the image. For the corner (47, 33) both are -1,
            // so (47, 33) turns transparent and (46, 33), (47, 32) and (46, 32) become half
            // transparent.
            const int dx = x == 0 ? 1 : -1, dy = y == 0 ? 1 : -1;
            m_bmpMenuSelection.SetPixelColor(x, y, clrBorder, 0);
            m_bmpMenuSelection.SetPixelColor(x + dx, y, clrBorder, 128);
            m_bmpMenuSelection.SetPixelColor(x, y + dy, clrBorder, 128);
            m_bmpMenuSelection.SetPixelColor(x + dx, y + dy, clrBorder, 128);
        }
    }

    // 2. The dot pattern: 200 x 200 cells of 4 x 4 pixels, two dots each.
    m_bmpDockerPattern.Empty();
    // The bitmap starts fully transparent, so only the dots cover what is drawn beneath the
    // pattern.
    if (m_bmpDockerPattern.CreateFilled(RGB(0, 0, 0), CSize(800, 800), 0))
    {
        for (int i = 0; i < 200; ++i)
            for (int j = 0; j < 200; ++j)
            {
                // Each dot is a dark pixel with a light one directly under it, at (0, 0) and (2,
                // 2) of the cell. The last cell starts at 796, so its offsets reach 799 at most
                // and stay inside the bitmap.
                const int x = 4 * j, y = 4 * i;
                m_bmpDockerPattern.SetPixelColor(x, y, m_clrDockerDotDark, 255);
                m_bmpDockerPattern.SetPixelColor(x + 2, y + 2, m_clrDockerDotDark, 255);
                m_bmpDockerPattern.SetPixelColor(x, y + 1, m_clrDockerDotLight, 255);
                m_bmpDockerPattern.SetPixelColor(x + 2, y + 3, m_clrDockerDotLight, 255);
            }
    }

    // 3., 4. The caption backgrounds.
    BuildCaptionImage(m_bmpCaptionActive, m_arrClrCaptionActive);
    BuildCaptionImage(m_bmpCaptionInactive, m_arrClrCaptionInactive);

    // 5.
    m_mapColorIds.SetAt(3003, InstallColor(RGB(96, 114, 140)));
    m_mapColorIds.SetAt(3002, InstallColor(RGB(188, 199, 216)));

    // 6. The rounded panel.
    m_bmpPanel.Empty();
    // The panel is built in passes that overwrite one another, so their order matters. Row 1 ends
    // up as: 0 and 1 clear, 2 fill, 3 to 6 border, 7 fill, 8 and 9 clear.
    if (m_bmpPanel.CreateFilled(m_clrPanelFill, CSize(10, 10), 255))
    {
        // The outermost ring becomes a transparent margin; the visible panel is the 8 x 8 square
        // inside it.
        for (int n = 0; n < 10; ++n)
        {
            for (const auto& pt : {CPoint(n, 0), CPoint(n, 9), CPoint(0, n), CPoint(9, n)})
                m_bmpPanel.SetPixelColor(pt.x, pt.y, COLORREF(-1), 0);
        }
        for (int n = 1; n <= 8; ++n)
        {
            for (const auto& pt : {CPoint(n, 1), CPoint(n, 8), CPoint(1, n), CPoint(8, n)})
                m_bmpPanel.SetPixelColor(pt.x, pt.y, m_clrPanelBorder, 255);
        }
        for (const auto& pt : {CPoint(1, 1), CPoint(8, 1), CPoint(1, 8), CPoint(8, 8)})
            m_bmpPanel.SetPixelColor(pt.x, pt.y, COLORREF(-1), 0);
        // The border pixels next to the cut corners go back to the fill colour, and the pixels
        // diagonally inside the corners get a blend of fill and border. Together they make the
        // corner look round.
        for (const auto& pt : {CPoint(2, 1), CPoint(1, 2), CPoint(7, 1), CPoint(8, 2), CPoint(1, 7), CPoint(2, 8),
                               CPoint(8, 7), CPoint(7, 8)})
            m_bmpPanel.SetPixelColor(pt.x, pt.y, m_clrPanelFill, 255);
        const COLORREF clrInner = BlendColors(m_clrPanelFill, m_clrPanelBorder, 128);
        for (const auto& pt : {CPoint(2, 2), CPoint(7, 2), CPoint(2, 7), CPoint(7, 7)})
            m_bmpPanel.SetPixelColor(pt.x, pt.y, clrInner, 255);
    }

    // 7. The chevron caps.
    BuildChevronImages();

    // 8. The tab-item skins.
    BuildItemSkins();

    // 9.
    const int nGroup = InstallColor(RGB(169, 193, 222));
    // The five ids 3030 to 3034 share one installed colour.
    for (int nId = 3030; nId <= 3034; ++nId)
        m_mapColorIds.SetAt(nId, nGroup);
    m_mapColorIds.SetAt(3035, InstallColor(RGB(223, 226, 229)));
    m_mapColorIds.SetAt(3036, InstallColor(RGB(225, 227, 230)));
    m_mapColorIds.SetAt(3028, InstallColor(RGB(246, 247, 248)));
    m_mapColorIds.SetAt(3029, InstallColor(RGB(218, 223, 231)));
    m_mapColorIds.SetAt(3027, InstallColor(RGB(162, 166, 171)));
    m_mapColorIds.SetAt(1031, InstallColor(RGB(101, 109, 117)));

    // 10.
    BuildScrollBarSkins();
}

// Draws a 64 x 13 caption strip through GDI: a gradient over rows 0 to 5, a solid row 6 and a
// gradient over rows 7 to 12. pClrRows must point to five colours, from top to bottom. If the
// device context or the bitmap can't be created, bmp is left empty.
void CExtPaintManagerStudio2010::BuildCaptionImage(CExtBitmap& bmp, const COLORREF* pClrRows)
{
    bmp.Empty();
    CWindowDC dcScreen(nullptr);
    CDC dc;
    if (!dc.CreateCompatibleDC(&dcScreen))
        return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 64;
    bmi.bmiHeader.biHeight = 13;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(dcScreen.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hDib == nullptr)
        return;
    // The previous object is kept so that the DIB can be selected out again before it is read and
    // deleted; GDI does not delete a bitmap that is still selected into a device context.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hDib);
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    // A vertical gradient starts at the bottom row.
    FillGradientRect(&dc, CRect(0, 0, 64, 6), pClrRows[1], pClrRows[0], true, 256);
    dc.FillSolidRect(CRect(0, 6, 64, 7), pClrRows[2]);
    FillGradientRect(&dc, CRect(0, 7, 64, 13), pClrRows[4], pClrRows[3], true, 256);
    dc.SetStretchBltMode(nOldMode);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    // The conversion to 32 bits has to come before the softening, which stores alpha values in the
    // pixels.
    if (!bmp.FromHBITMAP(hDib) || !bmp.ConvertTo32Bpp())
        bmp.Empty();
    ::DeleteObject(hDib);
    SoftenTopCorners(bmp);
}

// Paints the horizontal caps for the normal, hover and pushed looks, then derives each vertical
// cap from its finished horizontal one. A change to the horizontal drawing therefore carries over
// to both.
void CExtPaintManagerStudio2010::BuildChevronImages()
{
    CExtBitmap* const arrH[3] = {&m_bmpChevronH, &m_bmpChevronHoverH, &m_bmpChevronPushedH};
    CExtBitmap* const arrV[3] = {&m_bmpChevronV, &m_bmpChevronHoverV, &m_bmpChevronPushedV};
    // The null entry stands for the normal look, which has no colour array and stays flat in
    // m_clrPanelBorder.
    const COLORREF* const arrColors[3] = {nullptr, m_arrClrChevronHover, m_arrClrChevronPushed};
    for (int i = 0; i < 3; ++i)
    {
        CExtBitmap& bmp = *arrH[i];
        bmp.Empty();
        arrV[i]->Empty();
        // Both caps of this look were emptied just above, so on failure neither keeps an old
        // picture, and the other looks are still built.
        if (!bmp.CreateFilled(m_clrPanelBorder, CSize(12, 32), 255))
            continue;
        const COLORREF* pClr = arrColors[i];
        if (pClr != nullptr)
        {
            bmp.FillGradient(pClr[0], pClr[1], true, CRect(0, 0, 12, 17));
            // Row 16 lies in both rectangles and the later fill decides it, so the first gradient
            // shows in rows 0 to 15 and the second in rows 16 to 31.
            bmp.FillGradient(pClr[2], pClr[3], true, CRect(0, 16, 12, 32));
        }
        const COLORREF clrTop = pClr != nullptr ? pClr[0] : m_clrPanelBorder;
        const COLORREF clrBottom = pClr != nullptr ? pClr[3] : m_clrPanelBorder;
        // Only the right side is rounded: its two corner pixels are cleared and their neighbours
        // made half transparent.
        bmp.SetPixelColor(11, 0, m_clrPanelFill, 0);
        bmp.SetPixelColor(11, 31, m_clrPanelFill, 0);
        bmp.SetPixelColor(11, 1, clrTop, 128);
        bmp.SetPixelColor(10, 0, clrTop, 128);
        bmp.SetPixelColor(11, 30, clrBottom, 128);
        bmp.SetPixelColor(10, 31, clrBottom, 128);
        // The left side is hollowed out instead. Column 0 stays opaque only in rows 0, 30 and 31,
        // and column 1 is half transparent in rows 2 to 28, which smooths the step to the full
        // cap.
        for (int y = 1; y <= 29; ++y)
            bmp.SetPixelColor(0, y, COLORREF(-1), 0);
        for (int y = 2; y <= 28; ++y)
            bmp.SetPixelColor(1, y, COLORREF(-1), 128);
        // This must come after the last pixel change above, since it works on a copy. If the
        // rotation fails, the vertical cap is emptied and not left half made.
        if (arrV[i]->AssignRotated(bmp, 90, 1, 12, 32, false, false))
            arrV[i]->FlipHorizontal();
        else
            arrV[i]->Empty();
    }
}

// Fills the skin array, which is laid out as 4 * state + rotation code. Slot 0 of each state is
// painted from the table and slots 1 to 3 are turned from it; state 5 with code 2 sits at index
// 22.
void CExtPaintManagerStudio2010::BuildItemSkins()
{
    struct BaseRecord
    {
        DWORD clrTop, clrUpperBottom, clrLowerTop, clrBottom, clrText, clrOutline;
    };
    // One row per state. The first two have no fill and so get only a text colour and no picture.
    // Rows 2, 3 and 6 give a single gradient, rows 4 and 5 two bands, and only rows 2 and 3 have
    // an outline.
    static const BaseRecord kBase[7] = {
        {kSkinNone, kSkinNone, kSkinNone, kSkinNone, 0xFFC0C0C0, kSkinNone},
        {kSkinNone, kSkinNone, kSkinNone, kSkinNone, 0x00FFFFFF, kSkinNone},
        {0xFF77523D, 0xFF815F4C, kSkinNone, kSkinNone, 0x00FFFFFF, 0xFF6F4E36},
        {0xFF76776F, 0xFF745F4F, kSkinNone, kSkinNone, 0x00FFFFFF, 0xFFB7A79B},
        {0xFFFCFCFB, 0xFFE4DCD7, 0xFFDFD4CE, 0xFFDFD4CE, 0x00000000, kSkinNone},
        {0xFFF2FCFF, 0xFFCFF3FF, 0xFFA6E8FF, 0xFFA6E8FF, 0x00000000, kSkinNone},
        {0xFFFFFFFF, 0xFFFFFFFF, kSkinNone, kSkinNone, 0x00000000, kSkinNone},
    };
    for (int nState = 0; nState < 7; ++nState)
    {
        ITEMSKINDATA& record = m_arrStudio2010ItemSkin[4 * nState];
        const BaseRecord& base = kBase[nState];
        record.m_clrFillTop = base.clrTop;
        record.m_clrFillUpperBottom = base.clrUpperBottom;
        record.m_clrFillLowerTop = base.clrLowerTop;
        record.m_clrFillBottom = base.clrBottom;
        record.m_clrSkinText = base.clrText;
        record.m_clrOutline = base.clrOutline;
        record.GenerateSkin();
    }
    // Runs after the painting loop because InitRotated copies the finished picture of slot 0.
    for (int nCode = 1; nCode <= 3; ++nCode)
        for (int nState = 0; nState < 7; ++nState)
            m_arrStudio2010ItemSkin[4 * nState + nCode].InitRotated(m_arrStudio2010ItemSkin[4 * nState], nCode);
}

namespace {

// Lightness of the whole image shifted.
void Lighten(CExtBitmap& bmp, double dLightness)
{
    if (!bmp.IsEmpty())
        bmp.AdjustHLS(COLORREF(-1), 0, 0, dLightness, 0);
}

// A copy of the source with its lightness shifted.
void CopyLightened(CExtBitmap& bmp, const CExtBitmap& source, double dLightness)
{
    // The target is emptied before the source is copied, so the two must be different bitmaps. An
    // empty source or a failed copy ends here, before the shift.
    bmp.Empty();
    if (source.IsEmpty() || !bmp.AssignFrom(source))
        return;
    Lighten(bmp, dLightness);
}

// The raised edge of a 32 x 32 button image: outer ring (without corners)
// darker, the ring inside it lighter, the corner pixels less opaque.
void BevelScrollImage(CExtBitmap& bmp)
{
    // The rectangles below are fixed for 32 x 32, the size BuildScrollBarSkins creates; another
    // size would need new ones.
    if (bmp.IsEmpty())
        return;
    const double dDark = -0.5, dLight = 0.3;
    const CRect arrOuter[4] = {CRect(1, 0, 31, 1), CRect(1, 31, 31, 32), CRect(0, 1, 1, 31), CRect(31, 1, 32, 31)};
    for (const CRect& rc : arrOuter)
        bmp.AdjustHLS(COLORREF(-1), 0, 0, dDark, 0, &rc);
    // The side strips start at row 2 and end at row 29 because rows 1 and 30 are already covered
    // in full. An overlap would shift those pixels twice.
    const CRect arrInner[4] = {CRect(1, 1, 31, 2), CRect(1, 30, 31, 31), CRect(1, 2, 2, 30), CRect(30, 2, 31, 30)};
    for (const CRect& rc : arrInner)
        bmp.AdjustHLS(COLORREF(-1), 0, 0, dLight, 0, &rc);
    const CRect arrCorners[4] = {CRect(0, 0, 1, 1), CRect(31, 0, 32, 1), CRect(0, 31, 1, 32), CRect(31, 31, 32, 32)};
    for (const CRect& rc : arrCorners)
        bmp.AdjustAlpha(-0.4, &rc);
}

} // namespace

// Builds four skins, a horizontal and a vertical one for each of two sets, stored at 2 * set and 2
// * set + 1. GetScrollBarSkinData relies on this layout. The backgrounds come from the two bar
// gradient colours; the glyphs and the gripper are made for the vertical skin and turned for the
// horizontal one.
void CExtPaintManagerStudio2010::BuildScrollBarSkins()
{
    using Skin = SCROLLBARSKINDATA;
    // The glyphs of the vertical skins, loaded once for both sets.
    CExtBitmap bmpGlyphFirstDisabled, bmpGlyphFirst, bmpGlyphSecondDisabled, bmpGlyphSecond;
    const std::pair<CExtBitmap*, UINT> kGlyphs[] = {
        {&bmpGlyphFirstDisabled, IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED},
        {&bmpGlyphFirst, IDB_EXT_2007_SCROLL_GLYPH_UP},
        {&bmpGlyphSecondDisabled, IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED},
        {&bmpGlyphSecond, IDB_EXT_2007_SCROLL_GLYPH_DOWN},
    };
    // A glyph that fails to load is left empty, and the checks further down then skip it, so the
    // other parts of the skins are still built.
    for (const auto& glyph : kGlyphs)
        if (!glyph.first->LoadBitmapResource(MAKEINTRESOURCE(glyph.second), RT_BITMAP, nullptr, true, false))
            glyph.first->Empty();
    // Only the two enabled glyphs lose their colour; the disabled ones are used as loaded.
    bmpGlyphFirst.MakeGrayscale();
    bmpGlyphSecond.MakeGrayscale();

    // The ridge gripper of the vertical skins.
    CExtBitmap bmpRidge;
    if (bmpRidge.CreateFilled(RGB(0, 0, 0), CSize(8, 8), 0))
    {
        const COLORREF clrDark = AdjustColorHLS(m_clrBarGradientDark, 0, -0.7, 0);
        const COLORREF clrLight = AdjustColorHLS(m_clrBarGradientLight, 0, -0.2, 0);
        // Three ridges of a dark row over a light one, at rows 0, 3 and 6. Rows 2 and 5 stay
        // transparent, so the thumb shows through between them.
        for (int y : {0, 3, 6})
            bmpRidge.FillRect(clrDark, CRect(0, y, 8, y + 1), 255);
        for (int y : {1, 4, 7})
            bmpRidge.FillRect(clrLight, CRect(0, y, 8, y + 1), 255);
    }

    // Lightness shifts for the arrow buttons and the thumb, one row per set, with the second set
    // much darker. The first value goes to state 3, the second to state 2 and the third to state
    // 4, so state 4 is the darkest.
    const double arrSteps[2][3] = {{-0.05, -0.1, -0.15}, {-0.2, -0.4, -0.6}};
    for (int nSet = 0; nSet < 2; ++nSet)
    {
        const double d1 = arrSteps[nSet][0], d2 = arrSteps[nSet][1], d3 = arrSteps[nSet][2];
        Skin& skinH = m_arrScrollBarSkin[2 * nSet];
        Skin& skinV = m_arrScrollBarSkin[2 * nSet + 1];
        skinH.Empty();
        skinV.Empty();
        for (int nSkin = 0; nSkin < 2; ++nSkin)
        {
            const bool bHorz = nSkin == 0;
            Skin& skin = bHorz ? skinH : skinV;
            CExtBitmap bmpB, bmpF;
            // The gradient runs across the thickness of the bar: top to bottom for a horizontal
            // bar, sideways for a vertical one.
            const bool bMade =
                bHorz ? bmpB.CreateGradient(m_clrBarGradientLight, m_clrBarGradientDark, true, CSize(32, 32))
                      : bmpB.CreateGradient(m_clrBarGradientDark, m_clrBarGradientLight, false, CSize(32, 32));
            if (!bMade)
                continue;
            // The mirrored copy serves the buttons and the thumb, so their shading runs against
            // that of the track and sets them apart from it.
            bmpF.AssignFrom(bmpB);
            if (bHorz)
                bmpF.FlipVertical();
            else
                bmpF.FlipHorizontal();
            auto& parts = skin.m_arrBmpParts;
            CopyLightened(parts[0][Skin::PART_TRACK], bmpB, 0.2);
            CopyLightened(parts[1][Skin::PART_TRACK], bmpB, 0.1);
            parts[2][Skin::PART_TRACK].AssignFrom(bmpB);
            for (int nPart : {Skin::PART_ARROW_FIRST, Skin::PART_ARROW_SECOND, Skin::PART_THUMB})
            {
                // In state 0 the arrows and the thumb start as copies of the track, so the arrows
                // merge into it. The thumb still gets its edge from the bevel below.
                parts[0][nPart].AssignFrom(parts[0][Skin::PART_TRACK]);
                CopyLightened(parts[2][nPart], bmpF, d2);
                CopyLightened(parts[3][nPart], bmpF, d1);
                CopyLightened(parts[4][nPart], bmpF, d3);
            }
            parts[1][Skin::PART_ARROW_FIRST].AssignFrom(parts[1][Skin::PART_TRACK]);
            parts[1][Skin::PART_ARROW_SECOND].AssignFrom(parts[1][Skin::PART_TRACK]);
            // This thumb goes through two shifts, the track's 0.1 and then d2, and is mirrored
            // afterwards like the other thumbs.
            CopyLightened(parts[1][Skin::PART_THUMB], parts[1][Skin::PART_TRACK], d2);
            if (bHorz)
                parts[1][Skin::PART_THUMB].FlipVertical();
            else
                parts[1][Skin::PART_THUMB].FlipHorizontal();
            // The page areas get pictures only in states 3 and 4, darkened by the same amounts in
            // both sets.
            for (int nPart : {Skin::PART_PAGE_BEFORE, Skin::PART_PAGE_AFTER})
            {
                CopyLightened(parts[3][nPart], bmpB, -0.1);
                CopyLightened(parts[4][nPart], bmpB, -0.3);
            }
            // The padding of 2 matches the two rings that the bevel draws, and only parts that
            // have a picture receive it. The loop needs the part constants from PART_TRACK to
            // PART_PAGE_AFTER to be consecutive and has to run after those parts are filled.
            for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
                for (int nPart = Skin::PART_TRACK; nPart <= Skin::PART_PAGE_AFTER; ++nPart)
                    if (!parts[nState][nPart].IsEmpty())
                        skin.m_arrRcPartPadding[nState][nPart] = {2, 2, 2, 2};
            // The bevel adjusts the pixels in place, so each picture may pass through it only
            // once. Arrows get it in states 2 to 4, the thumb in every state.
            for (int nState = 2; nState <= 4; ++nState)
            {
                BevelScrollImage(parts[nState][Skin::PART_ARROW_FIRST]);
                BevelScrollImage(parts[nState][Skin::PART_ARROW_SECOND]);
            }
            for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
                BevelScrollImage(parts[nState][Skin::PART_THUMB]);
        }

        // The glyphs and the gripper: the vertical skin's as loaded, the
        // horizontal skin's turned by 270 degrees.
        auto& partsV = skinV.m_arrBmpParts;
        if (!bmpGlyphFirstDisabled.IsEmpty())
            partsV[0][Skin::PART_GLYPH_FIRST].AssignFrom(bmpGlyphFirstDisabled);
        if (!bmpGlyphSecondDisabled.IsEmpty())
            partsV[0][Skin::PART_GLYPH_SECOND].AssignFrom(bmpGlyphSecondDisabled);
        const std::pair<int, const CExtBitmap*> kGreyGlyphs[] = {{Skin::PART_GLYPH_FIRST, &bmpGlyphFirst},
                                                                 {Skin::PART_GLYPH_SECOND, &bmpGlyphSecond}};
        for (const auto& glyph : kGreyGlyphs)
        {
            if (glyph.second->IsEmpty())
                continue;
            // State 2 takes the grey glyph unchanged and state 1 a darker one. State 4 has the
            // darkest button, so its glyph is made much lighter to stand out.
            partsV[2][glyph.first].AssignFrom(*glyph.second);
            CopyLightened(partsV[1][glyph.first], *glyph.second, -0.3);
            CopyLightened(partsV[4][glyph.first], *glyph.second, 0.75);
        }
        if (!bmpRidge.IsEmpty())
            partsV[0][Skin::PART_GRIPPER].AssignFrom(bmpRidge);
        // Runs last, because it reads the vertical parts filled above. A turn by 270 degrees moves
        // the top to the left, so the up arrow becomes the left arrow.
        for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
            for (int nPart : {Skin::PART_GLYPH_FIRST, Skin::PART_GLYPH_SECOND, Skin::PART_GRIPPER})
                AssignTurned(skinH.m_arrBmpParts[nState][nPart], partsV[nState][nPart], 270);
    }
}

// Returns a pointer into m_arrScrollBarSkin, which stays owned by this object and is refilled at
// each SetupThemeColors. Null means that there is no skin for this bar: in high contrast and for a
// zoom slider.
CExtPaintManager::SCROLLBARSKINDATA* CExtPaintManagerStudio2010::GetScrollBarSkinData(bool bHorz, CObject* pHelperSrc,
                                                                                      LPARAM, bool bFirstSkinSet)
{
    if (IsHighContrast())
        return nullptr;
    // The cast yields null for a null helper or one of another type, and such callers get the
    // ordinary skin.
    CExtScrollBarThemeServices* pBar = dynamic_cast<CExtScrollBarThemeServices*>(pHelperSrc);
    if (pBar != nullptr && pBar->IsZoomSlider())
        return nullptr;
    // The second set with a vertical bar, for example, gives 2 + 1 = 3, the last skin that
    // BuildScrollBarSkins fills.
    return &m_arrScrollBarSkin[(bFirstSkinSet ? 0 : 2) + (bHorz ? 0 : 1)];
}
