// Shortcut lists and scrolling strips: the items of shortcut lists (icon and
// caption, flat or on the plain push face) in the base look and the XP line,
// and the arrow buttons of scrolling strips on the same push face.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <algorithm>

using ShortcutListItemPaintData = CExtPaintManager::ShortcutListItemPaintData;

// Draws shortcut list items and scroll arrow buttons through a paint manager, which supplies the
// colours and two flags that swap the flat look for a push-button face. Both item painters forward
// to one shared routine, whose bXp argument selects the palette and frame style. An item is
// painted in order: icon face, icon, frame, then caption, unless only the box behind an info
// caption is wanted. Arrow buttons go through face, glyph and a two-ring frame, and borrow the
// same push face helper. The item data starts zeroed, so a caller has to fill in the rectangles,
// icons and text before painting.
CExtPaintManager::ShortcutListItemPaintData::ShortcutListItemPaintData()
    : m_pOwner(nullptr), m_lParam(0), m_pIcon1(nullptr), m_pIcon2(nullptr), m_rcItem(), m_rcIcon(), m_rcText(),
      m_rcTextClip(), m_bHover(false), m_bPressed(false), m_bReserved2(false), m_bReserved3(false),
      m_bInfoCaption(false), m_bVerticalCaption(false), m_bPreferIcon1(false), m_bCaptionBoxOnly(false),
      m_hFont(nullptr)
{}

namespace {

using namespace bar_paint;

// A push-button face without caption or icon (the scroll-button and
// shortcut-item faces of the themes with m_bScrollButtonsAsPushButtons or
// m_bShortcutItemsAsPushButtons).
void PaintPlainPushFace(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bHover, bool bPressed, CObject* pOwner,
                        LPARAM lParam)
{
    CExtPaintManager::PushButtonPaintData data(pOwner, true, rc, "", nullptr, false, bHover, bPressed, false, true,
                                               true, false, false, 1);
    // The constructor call above is not given lParam, so it has to be stored before the part is
    // painted.
    data.m_lParam = lParam;
    pm.PaintPushButtonPart(dc, data);
}

bool IsUsableIcon(const CExtCmdIcon* pIcon)
{
    return pIcon != nullptr && !pIcon->IsEmpty();
}

// The shortcut item of the base (bXp false) and XP bodies.
void PaintShortcutItem(CExtPaintManager& pm, CDC& dc, const ShortcutListItemPaintData& data, bool bXp)
{
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    // This mode draws the box alone, never the text, and does nothing unless the caption is an
    // info caption.
    if (data.m_bCaptionBoxOnly)
    {
        if (!data.m_bInfoCaption || !IsPaintableRect(dc, data.m_rcText))
            return;
        // The box reaches 2 pixels beyond the text on each side: text from 10 to 50 gets a box
        // from 8 to 52.
        RECT rcBox = data.m_rcText;
        ::InflateRect(&rcBox, 2, 2);
        dc.FillSolidRect(&rcBox, pm.GetColor(COLOR_INFOBK, pOwner, lParam));
        FrameRect(dc, rcBox, pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam));
        return;
    }
    if (!IsPaintableRect(dc, data.m_rcItem))
        return;
    // Clipping starts after the box-only branch, so that box may extend past m_rcItem while the
    // icon face and caption below are cut to it.
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcItem);
    const bool bActive = data.m_bHover || data.m_bPressed;
    if (IsPaintableRect(dc, data.m_rcIcon))
    {
        CExtCmdIcon* pIcon = data.m_bPreferIcon1 ? data.m_pIcon1 : data.m_pIcon2;
        // If the preferred icon is null or empty, the other one is tried. Both may be unusable,
        // which is why pIcon is tested again before painting; the face and frame are still drawn
        // then.
        if (!IsUsableIcon(pIcon))
            pIcon = IsUsableIcon(data.m_pIcon1) ? data.m_pIcon1 : data.m_pIcon2;
        RECT rcFace = data.m_rcIcon;
        ::InflateRect(&rcFace, 2, 2);
        // An item neither hovered nor pressed gets no face at all. The push face replaces both the
        // flat fill here and the frame drawn after the icon.
        const bool bPushFace = bActive && pm.m_bShortcutItemsAsPushButtons;
        if (bPushFace)
            PaintPlainPushFace(pm, dc, rcFace, data.m_bHover, data.m_bPressed, pOwner, lParam);
        else if (bActive)
            dc.FillSolidRect(&rcFace, pm.GetColor(!bXp              ? COLOR_BTNSHADOW
                                                  : data.m_bPressed ? 2003
                                                                    : 1001,
                                                  pOwner, lParam));
        if (IsUsableIcon(pIcon))
            pIcon->Paint(&pm, dc.GetSafeHdc(), data.m_rcIcon.left, data.m_rcIcon.top,
                         data.m_rcIcon.right - data.m_rcIcon.left, data.m_rcIcon.bottom - data.m_rcIcon.top);
        if (bActive && !bPushFace)
        {
            if (bXp)
                FrameRect(dc, rcFace, pm.GetColor(2004, pOwner, lParam));
            else
            {
                const COLORREF clrDark = pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
                const COLORREF clrFace = pm.GetColor(COLOR_BTNFACE, pOwner, lParam);
                // Dark top and left edges make the pressed face look sunken; swapping the two
                // colours raises it for hover.
                if (data.m_bPressed)
                    dc.Draw3dRect(&rcFace, clrDark, clrFace);
                else
                    dc.Draw3dRect(&rcFace, clrFace, clrDark);
            }
        }
    }
    if (data.m_sText.IsEmpty() || !IsPaintableRect(dc, data.m_rcText))
        return;
    RECT rcText = data.m_rcText;
    // The text rectangle itself is narrowed to the visible band, less 1 pixel at each end, so the
    // ellipsis falls inside the visible part. With text from 0 to 80 and a clip from 10 to 60, the
    // caption is laid out from 11 to 59. Only the axis the caption runs along is limited.
    RECT rcBand = data.m_rcTextClip;
    if (data.m_bVerticalCaption)
    {
        rcBand.top += 1;
        rcBand.bottom -= 1;
        rcText.top = std::max(rcText.top, rcBand.top);
        rcText.bottom = std::min(rcText.bottom, rcBand.bottom);
    }
    else
    {
        rcBand.left += 1;
        rcBand.right -= 1;
        rcText.left = std::max(rcText.left, rcBand.left);
        rcText.right = std::min(rcText.right, rcBand.right);
    }
    // A caption wholly outside the band leaves an inverted rectangle. So does a zeroed
    // m_rcTextClip, whose band runs from 1 to -1.
    if (!IsProperRect(rcText))
        return;
    // COLORREF(-1) means no colour was set; any other value overrides the defaults, even for info
    // captions.
    COLORREF clrText = pm.m_clrShortcutItemText;
    if (clrText == COLORREF(-1))
        clrText = pm.GetColor(data.m_bInfoCaption ? COLOR_INFOTEXT
                              : bXp               ? COLOR_BTNTEXT
                                                  : COLOR_BTNHIGHLIGHT,
                              pOwner, lParam);
    HDC hDC = dc.GetSafeHdc();
    // With no font given, the one already selected in the DC is used and nothing needs restoring.
    HGDIOBJ hOldFont = data.m_hFont != nullptr ? ::SelectObject(hDC, data.m_hFont) : nullptr;
    const COLORREF clrOld = dc.SetTextColor(clrText);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    ExtDrawTextRotated(0, data.m_bVerticalCaption ? 270 : 0, hDC, data.m_sText.GetString(), data.m_sText.GetLength(),
                       &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

} // namespace

void CExtPaintManager::PaintScrollArrowButton(CDC& dc, bool bHorz, const RECT& rcIn, bool bUpOrLeft, bool bHover,
                                              bool bPushed, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintableRect(dc, rcIn))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rcIn);
    RECT rc = rcIn;
    struct Frames
    {
        int nOuterTopLeft, nOuterBottomRight, nInnerTopLeft, nInnerBottomRight;
    };
    // These are the resting colours. The inner ring matches the face fill, so only the outer ring
    // shows until the button is hovered or pushed.
    Frames frames = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE};
    RECT rcGlyph = rc;
    if (m_bScrollButtonsAsPushButtons)
        PaintPlainPushFace(*this, dc, rc, bHover, bPushed, pHelperSrc, lParam);
    else
    {
        dc.FillSolidRect(&rc, GetColor(COLOR_BTNFACE, pHelperSrc, lParam));
        if (bPushed)
        {
            // Pushed is tested before hover, so it wins when both are set. The glyph moves 1 pixel
            // right and down with the sunken frame; on the push face rcGlyph stays unshifted.
            frames = {COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE};
            ::OffsetRect(&rcGlyph, 1, 1);
        }
        else if (bHover)
            frames = {COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    }
    // Horizontal strips use entries 4 and 5, vertical ones 2 and 3, the lower index being left or
    // up. A right arrow is therefore entry 5.
    const int nGlyph = bHorz ? (bUpOrLeft ? 4 : 5) : (bUpOrLeft ? 2 : 3);
    const COLORREF arrColors[2] = {0, GetColor(COLOR_BTNTEXT, pHelperSrc, lParam)};
    PaintGlyphCentered(&dc, rcGlyph, *g_pGlyphTable[nGlyph], arrColors);
    // The flat frame would paint over the edge of the push face, so that style ends here.
    if (m_bScrollButtonsAsPushButtons)
        return;
    dc.Draw3dRect(&rc, GetColor(frames.nOuterTopLeft, pHelperSrc, lParam),
                  GetColor(frames.nOuterBottomRight, pHelperSrc, lParam));
    ::InflateRect(&rc, -1, -1);
    dc.Draw3dRect(&rc, GetColor(frames.nInnerTopLeft, pHelperSrc, lParam),
                  GetColor(frames.nInnerBottomRight, pHelperSrc, lParam));
}

void CExtPaintManager::PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data)
{
    PaintShortcutItem(*this, dc, data, false);
}

void CExtPaintManagerXP::PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data)
{
    PaintShortcutItem(*this, dc, data, true);
}
