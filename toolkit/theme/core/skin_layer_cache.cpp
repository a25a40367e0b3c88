/*
 * Renders the nine-part cells of a skin image into an off-screen 32-bit bitmap once, then answers
 * later identical requests with a single alpha blend. Draw first turns down requests a layer
 * cannot serve, then searches a list kept in order of use; a hit moves to the front, a miss is
 * rendered by MakeLayer and may push out the layer at the back. Either way the layer to blend ends
 * up at the front. Rendering and blending share one memory DC, created on first need, and each
 * restores its previous bitmap before returning.
 */
#include "toolkit/theme/core/skin_layer_cache.h"

#include "toolkit/base/bitmap.h"

#include <cstring>

namespace {

// A layer above this many pixels is not kept (a group is far smaller).
constexpr long long kMaxLayerPixels = 1024LL * 512LL;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameCell(const SkinLayerCell& a, const SkinLayerCell& b)
{
    return SameRect(a.rcDst, b.rcDst) && SameRect(a.rcSrc, b.rcSrc) && SameRect(a.rcPadding, b.rcPadding);
}

// The parts of the cells lie apart: no cell is narrower or lower than its
// padding (its corners would overlap) and no two cells meet. Blends that
// overlap would blend pixels twice, which a layer does not give alike.
bool CellsLieApart(const SkinLayerCell* pCells, int nCells)
{
    for (int i = 0; i < nCells; ++i)
    {
        const SkinLayerCell& cell = pCells[i];
        if (::IsRectEmpty(&cell.rcDst) || ::IsRectEmpty(&cell.rcSrc))
            continue;
        // With left and right paddings of 4, a cell 8 wide passes and one 7 wide is refused.
        if (cell.rcDst.right - cell.rcDst.left < cell.rcPadding.left + cell.rcPadding.right ||
            cell.rcDst.bottom - cell.rcDst.top < cell.rcPadding.top + cell.rcPadding.bottom)
            return false;
        for (int j = i + 1; j < nCells; ++j)
        {
            RECT rcCommon;
            // Right and bottom edges are exclusive, so cells spanning 0 to 10 and 10 to 20 touch
            // without meeting.
            if (!::IsRectEmpty(&pCells[j].rcSrc) && ::IntersectRect(&rcCommon, &cell.rcDst, &pCells[j].rcDst))
                return false;
        }
    }
    return true;
}

} // namespace

// The limit is at least 1 because Draw trims the list after inserting and then uses its front; a
// limit of 0 would drop the layer just made.
CExtSkinLayerCache::CExtSkinLayerCache(std::size_t nMaxLayers) : m_nMaxLayers(nMaxLayers > 0 ? nMaxLayers : 1) {}

CExtSkinLayerCache::~CExtSkinLayerCache()
{
    Clear();
    if (m_hDC != nullptr)
        ::DeleteDC(m_hDC);
}

// Layer has no destructor, so this must run before an entry leaves the list or its bitmap leaks.
// GDI does not delete a bitmap that is still selected into a DC.
void CExtSkinLayerCache::FreeLayer(Layer& layer)
{
    if (layer.hSection != nullptr)
        ::DeleteObject(layer.hSection);
    layer.hSection = nullptr;
}

void CExtSkinLayerCache::Clear()
{
    for (Layer& layer : m_layers)
        FreeLayer(layer);
    m_layers.clear();
}

void CExtSkinLayerCache::Enable(bool bEnable)
{
    m_bEnabled = bEnable;
    if (!bEnable)
        Clear();
}

// An image whose section handle has changed no longer matches; its old layer stays until it is
// trimmed or cleared. The cell count is compared first, which keeps the loop's index in range.
bool CExtSkinLayerCache::Matches(const Layer& layer, const CExtBitmapCache& bmp, SIZE sizeLayer,
                                 const SkinLayerCell* pCells, int nCells) const
{
    if (layer.pBmp != &bmp || layer.hImageSection != bmp.GetCachedBitmap() || layer.size.cx != sizeLayer.cx ||
        layer.size.cy != sizeLayer.cy || layer.cells.size() != static_cast<std::size_t>(nCells))
        return false;
    for (int i = 0; i < nCells; ++i)
        if (!SameCell(layer.cells[static_cast<std::size_t>(i)], pCells[i]))
            return false;
    return true;
}

// Needs m_hDC to exist already. The caller owns the returned bitmap.
HBITMAP CExtSkinLayerCache::MakeLayer(const CExtBitmapCache& bmp, SIZE sizeLayer, const SkinLayerCell* pCells,
                                      int nCells)
{
    // A new section is all zeros: transparent black.
    HBITMAP hSection = CreateSection32(nullptr, sizeLayer.cx, -sizeLayer.cy);
    if (hSection == nullptr)
        return nullptr;
    HGDIOBJ hOld = ::SelectObject(m_hDC, hSection);
    if (hOld == nullptr)
    {
        ::DeleteObject(hSection);
        return nullptr;
    }
    for (int i = 0; i < nCells; ++i)
    {
        const SkinLayerCell& cell = pCells[i];
        if (!::IsRectEmpty(&cell.rcDst) && !::IsRectEmpty(&cell.rcSrc))
            bmp.AlphaBlendSkin(m_hDC, cell.rcDst, cell.rcSrc, cell.rcPadding, CExtBitmap::SKIN_STRETCH, true, false,
                               255);
    }
    ::GdiFlush();
    ::SelectObject(m_hDC, hOld);
    return hSection;
}

bool CExtSkinLayerCache::Draw(HDC hDC, const CExtBitmapCache& bmp, POINT ptOrigin, SIZE sizeLayer,
                              const SkinLayerCell* pCells, int nCells)
{
    // The product is widened before multiplying so that large sizes cannot overflow; 1024 by 512
    // is still accepted, 1024 by 513 is not. The pairwise cell check comes last, after the cheap
    // tests.
    if (!m_bEnabled || hDC == nullptr || nCells <= 0 || sizeLayer.cx <= 0 || sizeLayer.cy <= 0 ||
        static_cast<long long>(sizeLayer.cx) * sizeLayer.cy > kMaxLayerPixels || bmp.IsEmpty() ||
        (::GetLayout(hDC) & LAYOUT_RTL) != 0 || !CellsLieApart(pCells, nCells))
        return false;
    // The image blends from its premultiplied section; without one (no
    // alpha, no platform blending) it is drawn another way, not kept.
    if (bmp.GetCachedBitmap() == nullptr)
        bmp.BuildCache();
    if (bmp.GetCachedBitmap() == nullptr)
        return false;
    if (m_hDC == nullptr && (m_hDC = ::CreateCompatibleDC(nullptr)) == nullptr)
        return false;

    auto it = m_layers.begin();
    while (it != m_layers.end() && !Matches(*it, bmp, sizeLayer, pCells, nCells))
        ++it;
    // Splicing relinks the node, so neither the cells nor the bitmap handle are copied.
    if (it != m_layers.end())
        m_layers.splice(m_layers.begin(), m_layers, it);
    else
    {
        Layer layer;
        layer.pBmp = &bmp;
        layer.hImageSection = bmp.GetCachedBitmap();
        layer.size = sizeLayer;
        layer.cells.assign(pCells, pCells + nCells);
        layer.hSection = MakeLayer(bmp, sizeLayer, pCells, nCells);
        // A failed layer never enters the list, so a later call tries again.
        if (layer.hSection == nullptr)
            return false;
        m_layers.push_front(std::move(layer));
        while (m_layers.size() > m_nMaxLayers)
        {
            FreeLayer(m_layers.back());
            m_layers.pop_back();
        }
    }

    HGDIOBJ hOld = ::SelectObject(m_hDC, m_layers.front().hSection);
    if (hOld == nullptr)
        return false;
    // Constant alpha 255 leaves the blending to the layer's own premultiplied alpha.
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool bDone = ::GdiAlphaBlend(hDC, ptOrigin.x, ptOrigin.y, sizeLayer.cx, sizeLayer.cy, m_hDC, 0, 0,
                                       sizeLayer.cx, sizeLayer.cy, bf) != FALSE;
    ::SelectObject(m_hDC, hOld);
    return bDone;
}
