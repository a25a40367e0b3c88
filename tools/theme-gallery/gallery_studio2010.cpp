// The gallery page of the images the Studio 2010 theme draws for itself in
// its colour set-up: the menu selection, the panel, the six chevron caps,
// both caption backgrounds, a corner of the dot pattern, the tab-item skins
// of every state with image (and the turned ones of the selected state) and
// the scroll-bar parts of both skin sets. Each image is enlarged on a
// checkerboard and labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>

namespace theme_gallery {

namespace {

// Collects pointers to the bitmaps held by the installed Studio 2010 paint manager, lays them out
// in a grid of cells and draws each one enlarged. The layout runs as a pass of its own before the
// canvas exists, because the page height follows from the image sizes. The drawing pass then reads
// the images and their places by the same index. Nothing is copied from the paint manager, so it
// must stay installed until the last image is drawn.
const int kStudioMargin = 16;
const int kStudioLine = 16;

void StudioCheckerboard(HDC hDC, const RECT& rc)
{
    for (int y = rc.top; y < rc.bottom; y += 4)
        for (int x = rc.left; x < rc.right; x += 4)
        {
            // Squares are counted from the rectangle's own corner, so the pattern starts with
            // white wherever the image lies. Those at the right and bottom edges are cut to fit.
            const bool bDark = (((x - rc.left) / 4) + ((y - rc.top) / 4)) % 2 != 0;
            const RECT rcSquare = {x, y, std::min<LONG>(x + 4, rc.right), std::min<LONG>(y + 4, rc.bottom)};
            HBRUSH hBrush = ::CreateSolidBrush(bDark ? RGB(204, 204, 204) : RGB(255, 255, 255));
            ::FillRect(hDC, &rcSquare, hBrush);
            ::DeleteObject(hBrush);
        }
}

struct StudioImage
{
    std::string strLabel;
    // Not owned: it points into the paint manager.
    const CExtBitmap* pImage;
    RECT rcSource; // empty: the whole image
    int nZoom;
};

} // namespace

bool GalleryPage::DrawStudio2010Images()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerStudio2010)))
        return false;
    CExtPaintManagerStudio2010* pPM = dynamic_cast<CExtPaintManagerStudio2010*>(g_PaintManager.GetPM());
    if (pPM == nullptr)
        return false;
    std::vector<StudioImage> images = {
        {"menu selection", &pPM->m_bmpMenuSelection, {}, 3},
        {"panel", &pPM->m_bmpPanel, {}, 8},
        {"chevron H", &pPM->m_bmpChevronH, {}, 4},
        {"chevron H hover", &pPM->m_bmpChevronHoverH, {}, 4},
        {"chevron H pushed", &pPM->m_bmpChevronPushedH, {}, 4},
        {"chevron V", &pPM->m_bmpChevronV, {}, 4},
        {"chevron V hover", &pPM->m_bmpChevronHoverV, {}, 4},
        {"chevron V pushed", &pPM->m_bmpChevronPushedV, {}, 4},
        {"caption active", &pPM->m_bmpCaptionActive, {}, 4},
        {"caption inactive", &pPM->m_bmpCaptionInactive, {}, 4},
        {"dot pattern (corner)", &pPM->m_bmpDockerPattern, {0, 0, 24, 24}, 8},
    };
    static const char* const kStates[7] = {"disabled", "normal",        "grouped", "hovered",
                                           "selected", "ribbon marked", "state 6"};
    // The skins lie in groups of four per state with the unturned one first, so state 4,
    // "selected", is at 16. The name table also covers states 0 and 1, which lets nState index it
    // directly.
    for (int nState = 2; nState < 7; ++nState)
        images.push_back(
            {std::string("tab skin: ") + kStates[nState], &pPM->m_arrStudio2010ItemSkin[4 * nState].m_bmpSkin, {}, 3});
    static const char* const kTurns[3] = {"180", "270", "90"};
    // Entries 17 to 19 are the other three of the selected state's group.
    for (int nCode = 1; nCode <= 3; ++nCode)
        images.push_back({std::string("tab skin: selected, turned ") + kTurns[nCode - 1],
                          &pPM->m_arrStudio2010ItemSkin[16 + nCode].m_bmpSkin,
                          {},
                          3});
    static const char* const kParts[9] = {"track",  "arrow 1", "arrow 2", "thumb",  "page 1",
                                          "page 2", "glyph 1", "glyph 2", "gripper"};
    // Only the first of each numbered pair of parts is shown. The bitmaps are indexed by state
    // first and part second, and empty ones are skipped because they have no size to lay out.
    for (int nSkin = 0; nSkin < 4; ++nSkin)
        for (int nPart : {0, 1, 3, 6, 8})
            for (int nState = 0; nState < 5; ++nState)
            {
                const CExtBitmap& bmp = pPM->m_arrScrollBarSkin[nSkin].m_arrBmpParts[nState][nPart];
                if (bmp.IsEmpty())
                    continue;
                // Narrow parts are enlarged more: a width of 8 becomes 48 pixels, while a width of
                // 9 becomes 18.
                images.push_back(
                    {"scroll " + std::to_string(nSkin) + ": " + kParts[nPart] + " s" + std::to_string(nState),
                     &bmp,
                     {},
                     bmp.GetSize().cx <= 8 ? 6 : 2});
            }

    const int cxPage = 1200, cxCell = 220;
    // (1200 - 32) / 220 gives 5 images per row. The cell width is fixed, so an enlarged image
    // wider than 220 would run into its neighbour.
    const int nPerRow = (cxPage - 2 * kStudioMargin) / cxCell;
    int nRowHeight = 0, x = kStudioMargin, y = kStudioMargin + 2 * kStudioLine, nInRow = 0;
    std::vector<RECT> places;
    for (const StudioImage& image : images)
    {
        CSize size = image.pImage->GetSize();
        if (!::IsRectEmpty(&image.rcSource))
            size = CSize(image.rcSource.right - image.rcSource.left, image.rcSource.bottom - image.rcSource.top);
        const int cx = size.cx * image.nZoom, cy = size.cy * image.nZoom;
        // Wrapping happens before an image is placed, not after, so a full last row does not open
        // an empty one below it.
        if (nInRow == nPerRow)
        {
            x = kStudioMargin;
            y += nRowHeight + 2 * kStudioLine;
            nRowHeight = 0;
            nInRow = 0;
        }
        // The label takes the 16 pixels above the image, which is why the row height counts that
        // line as well.
        places.push_back({x, y + kStudioLine, x + cx, y + kStudioLine + cy});
        nRowHeight = std::max(nRowHeight, cy + kStudioLine);
        x += cxCell;
        ++nInRow;
    }
    const int cyPage = y + nRowHeight + 2 * kStudioLine;
    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kStudioMargin, kStudioMargin, "Studio 2010: the images drawn by the colour set-up (enlarged)");
    for (size_t i = 0; i < images.size(); ++i)
    {
        const StudioImage& image = images[i];
        const RECT& rc = places[i];
        canvas.Text(rc.left, rc.top - kStudioLine, image.strLabel);
        StudioCheckerboard(canvas.Hdc(), rc);
        const CSize size = image.pImage->GetSize();
        const RECT rcSource = ::IsRectEmpty(&image.rcSource) ? RECT{0, 0, size.cx, size.cy} : image.rcSource;
        // COLORONCOLOR does not average neighbouring pixels, which suits an enlargement meant to
        // show them. The mode belongs to the device context, so the old one is put back after each
        // image.
        const int nOldMode = ::SetStretchBltMode(canvas.Hdc(), COLORONCOLOR);
        // The constant 255 adds no fading of its own, so the checkerboard shows only through the
        // image's own transparency.
        image.pImage->AlphaBlend(canvas.Hdc(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, rcSource.left,
                                 rcSource.top, rcSource.right - rcSource.left, rcSource.bottom - rcSource.top, 255);
        ::SetStretchBltMode(canvas.Hdc(), nOldMode);
    }
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
