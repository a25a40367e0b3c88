// Skins kept as drawn: the nine-part cells of one skin image blended once
// onto a transparent 32-bit layer of the size they cover, and the layer
// blended onto the target at each later paint of the same image, cells and
// size. Blending a premultiplied pixel onto a transparent one leaves it as it
// is, and the cells do not overlap, so the layer holds the very pixels the
// cells would blend and the one blend of it gives the target the same
// result as the cells drawn one by one. A painter whose skin size changes
// seldom (a ribbon group keeps its size while its page is resized) pays for
// one blend instead of one per cell.
#pragma once

#include "toolkit/base/bitmap_cache.h"

#include <windows.h>

#include <cstddef>
#include <list>
#include <vector>

// One cell: rcSrc of the image stretched in nine parts (rcPadding) over
// rcDst, in the layer's coordinates (the layer's top-left corner is 0, 0).
struct SkinLayerCell
{
    RECT rcDst;
    RECT rcSrc;
    RECT rcPadding;
};

class CExtSkinLayerCache
{
public:
    explicit CExtSkinLayerCache(std::size_t nMaxLayers = 24);
    ~CExtSkinLayerCache();
    CExtSkinLayerCache(const CExtSkinLayerCache&) = delete;
    CExtSkinLayerCache& operator=(const CExtSkinLayerCache&) = delete;

    // Blends the cells of the image onto hDC with the layer's top-left
    // corner at ptOrigin and the layer sizeLayer big, from the kept layer
    // (made first when there is none). False when the layer cannot serve:
    // the cache is off, the image has no alpha or no platform blending, the
    // DC is right-to-left, the layer is empty or too big; the caller then
    // draws the cells itself.
    bool Draw(HDC hDC, const CExtBitmapCache& bmp, POINT ptOrigin, SIZE sizeLayer, const SkinLayerCell* pCells,
              int nCells);
    // Drops every kept layer.
    void Clear();
    // On by default; off drops the kept layers (the painters then draw every
    // cell, as the reference a kept layer is compared with).
    void Enable(bool bEnable);
    bool IsEnabled() const { return m_bEnabled; }
    std::size_t GetLayerCount() const { return m_layers.size(); }

private:
    struct Layer
    {
        const CExtBitmapCache* pBmp = nullptr;
        HBITMAP hImageSection = nullptr; // the image's section the layer was drawn from
        SIZE size = {0, 0};
        std::vector<SkinLayerCell> cells;
        HBITMAP hSection = nullptr;
    };
    bool Matches(const Layer& layer, const CExtBitmapCache& bmp, SIZE sizeLayer, const SkinLayerCell* pCells,
                 int nCells) const;
    HBITMAP MakeLayer(const CExtBitmapCache& bmp, SIZE sizeLayer, const SkinLayerCell* pCells, int nCells);
    static void FreeLayer(Layer& layer);

    std::list<Layer> m_layers; // the most recently used first
    std::size_t m_nMaxLayers;
    bool m_bEnabled = true;
    HDC m_hDC = nullptr; // the layers are selected into it to be blended
};
