// The two records a theme paints a toolkit scroll bar from:
// CExtPaintManager::PAINTSCROLLBARDATA, the geometry of one scroll bar at one
// moment (built by the bar whenever it paints or hit-tests), and
// CExtPaintManager::SCROLLBARSKINDATA, a set of skin images for the part
// states, which the Office 2007 and 2010 themes load in their constructors.
//
// Part codes (hit tests, the hot part, skin part indexes): 1 first arrow (up
// or left), 2 second arrow, 3 thumb, 4 page area before the thumb, 5 page
// area after it, -1 none; the skins add 0 for the whole track, 6 and 7 for
// the glyphs of the first and second arrow and 8 for the thumb's gripper.
// Skin states: 0 disabled, 1 normal, 2 normal while some part of the bar is
// hot, 3 hot, 4 pressed.
#pragma once

#include "toolkit/base/bitmap_cache.h"
#include "toolkit/text/text_services.h"
#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::SCROLLBARSKINDATA
{
public:
    enum : int
    {
        STATE_COUNT = 5,
        PART_COUNT = 9,
    };
    enum e_part_t
    {
        PART_TRACK = 0,
        PART_ARROW_FIRST = 1,
        PART_ARROW_SECOND = 2,
        PART_THUMB = 3,
        PART_PAGE_BEFORE = 4,
        PART_PAGE_AFTER = 5,
        PART_GLYPH_FIRST = 6,
        PART_GLYPH_SECOND = 7,
        PART_GRIPPER = 8,
    };
    enum e_state_t
    {
        STATE_DISABLED = 0,
        STATE_NORMAL = 1,
        STATE_BAR_HOT = 2,
        STATE_HOT = 3,
        STATE_PRESSED = 4,
    };
    // The placement codes of zoom sliders that choose the thumb's rotation.
    enum : int
    {
        ZOOM_PLACEMENT_0 = 59419, // thumb as loaded
        ZOOM_PLACEMENT_2 = 59420, // turned by 270 degrees
        ZOOM_PLACEMENT_3 = 59421, // turned by 90 degrees
        ZOOM_PLACEMENT_1 = 59422, // turned by 180 degrees
    };

    // An empty skin.
    SCROLLBARSKINDATA();
    virtual ~SCROLLBARSKINDATA();
    SCROLLBARSKINDATA(const SCROLLBARSKINDATA&) = delete;
    SCROLLBARSKINDATA& operator=(const SCROLLBARSKINDATA&) = delete;

    // Every image empty, every margin zero, every colour -1.
    virtual void Empty();
    // The image of a part in a state. An empty image falls back to the
    // states below it; the margins come with the image found, the colour
    // (out, optional) is the first one of the states tried that is not -1.
    // The outs are those of state 0 when no image is found.
    // An empty image (never nullptr) when no state down to 0 has one or the
    // codes lie outside the table; the painters then draw no image.
    virtual const CExtBitmapCache& GetPart(int nState, int nPart, RECT* pMargins = nullptr,
                                           COLORREF* pclrBkgnd = nullptr) const;

    // The loaders. Each empties the skin first; image arguments are RT_BITMAP
    // resource ids, an image that does not load stays empty.
    //
    // A zoom slider: three images of three cells stacked vertically (the
    // second arrow, the first arrow, the thumb); cell 0 gives states 2 and 1
    // and a grey, less opaque copy for state 0, cell 1 state 3, cell 2 state
    // 4. The thumb is turned by the placement code (see above). With
    // bPremultiplied the images are flagged as premultiplied.
    virtual void LoadZoomSkin(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb, COLORREF clrTrackLightEnabled,
                              COLORREF clrTrackDarkEnabled, COLORREF clrTrackLightDisabled,
                              COLORREF clrTrackDarkDisabled, int nPlacementCode, bool bPremultiplied);
    // As LoadZoomSkin, the state-2 images grey too: cell 0 gives state 3 in
    // its own colours, cell 1 state 4; the thumb has two cells.
    virtual void LoadZoomSkin2010(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb, COLORREF clrTrackLightEnabled,
                                  COLORREF clrTrackDarkEnabled, COLORREF clrTrackLightDisabled,
                                  COLORREF clrTrackDarkDisabled, int nPlacementCode, bool bPremultiplied);
    // As LoadZoomSkin2010 with three thumb cells: cell 2 gives states 2
    // (grey), 1 and 0, cell 0 state 3, cell 1 state 4.
    virtual void LoadZoomSkin2010Dark(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb,
                                      COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
                                      COLORREF clrTrackLightDisabled, COLORREF clrTrackDarkDisabled, int nPlacementCode,
                                      bool bPremultiplied);
    // As LoadSkin, but cell 0 of the button-and-thumb image is skipped
    // (cells 1, 2, 3 serve states 1 and 2, 3, 4) and the gripper image
    // serves states 1, 3 and 4 whole.
    virtual void LoadSkinSkipFirstCell(UINT nIdButtons, int nButtonCellHeight, UINT nIdGripper,
                                       const RECT& rcButtonMargins, COLORREF clrPart, COLORREF clrPagePressed,
                                       UINT nIdGlyphFirst, UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond,
                                       UINT nIdGlyphSecondDisabled, bool bRotateGlyphs, UINT nIdTrack,
                                       UINT nIdPagePressed, const RECT& rcTrackMargins, const RECT& rcPartInset);
    // A scroll bar: the button-and-thumb image (cells of the height: cell 0
    // the thumb's state 1 and both arrows' state 2, cell 1 arrows and thumb
    // state 3, cell 2 state 4, each with the button margins), the gripper
    // image (cells of its height: states 1, 3, 4 of part 8), the arrow glyphs
    // (parts 6 and 7, normal in state 1 and disabled in state 0; turned by
    // 270 degrees with bRotateGlyphs), the track image, the pressed page
    // area (parts 4 and 5 of state 4, turned like the glyphs). Every part of
    // every state gets clrPart as its colour, the pressed page areas
    // clrPagePressed.
    virtual void LoadSkin(UINT nIdButtons, int nButtonCellHeight, UINT nIdGripper, int nGripperCellHeight,
                          const RECT& rcButtonMargins, COLORREF clrPart, COLORREF clrPagePressed, UINT nIdGlyphFirst,
                          UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond, UINT nIdGlyphSecondDisabled,
                          bool bRotateGlyphs, UINT nIdTrack, UINT nIdPagePressed, const RECT& rcTrackMargins,
                          const RECT& rcPartInset);

    // Whether no part of any state and not the track has an image: such a
    // skin (all its images missing) is not offered to the painters.
    bool HasNoImage() const;

    CExtBitmapCache m_arrBmpParts[STATE_COUNT][PART_COUNT];
    RECT m_arrRcPartPadding[STATE_COUNT][PART_COUNT];
    COLORREF m_arrClrPartBkgnd[STATE_COUNT][PART_COUNT];
    // Zoom-slider lines: enabled light, enabled dark, disabled light,
    // disabled dark.
    COLORREF m_arrClrTrack[4];
    // The whole track, drawn in nine parts with its margins.
    CExtBitmapCache m_bmpTrack;
    RECT m_rcTrackPadding;
    // How far arrows and thumb are inset (left, top, right, bottom).
    RECT m_rcPartInset;

protected:
    // The zoom loaders: nBaseCell gives states 2, 1 and the grey state 0
    // (state 2 grey as well with bGreyBarHot), nHotCell state 3 and
    // nPressedCell state 4; the thumb image has nThumbCells cells.
    void LoadZoomCells(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb, int nCells, int nThumbCells,
                       int nBaseCell, int nHotCell, int nPressedCell, bool bGreyBarHot, int nPlacementCode,
                       bool bPremultiplied);
    void LoadSkinCells(UINT nIdButtons, int nButtonCellHeight, bool bSkipFirstCell, UINT nIdGripper,
                       int nGripperCellHeight, const RECT& rcButtonMargins, COLORREF clrPart, COLORREF clrPagePressed,
                       UINT nIdGlyphFirst, UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond, UINT nIdGlyphSecondDisabled,
                       bool bRotateGlyphs, UINT nIdTrack, UINT nIdPagePressed, const RECT& rcTrackMargins,
                       const RECT& rcPartInset);
};

// The geometry of one scroll bar (a CExtScrollBar, its zoom-slider form or
// any window that implements CExtScrollBarThemeServices) at one moment.
class CExtPaintManager::PAINTSCROLLBARDATA : public CExtTextServices::PAINTSCROLLBARDATA
{
public:
    // An unattached record: no part hot, only the first-skin-set flag, every
    // rectangle and the scroll information zero.
    PAINTSCROLLBARDATA();
    // The geometry of the scroll bar (a window implementing
    // CExtScrollBarThemeServices; nullptr or anything else leaves the record
    // empty) with that hot part.
    PAINTSCROLLBARDATA(CObject* pScrollBar, bool bPressed, int nHotPart, LPARAM lParam);
    ~PAINTSCROLLBARDATA() override;

    // Paints the bar: with the theme's skin for it through PaintSkin; else a
    // zoom slider with round buttons (a minus on the first, a plus on the
    // second) over its line, or a scroll bar through the visual style's
    // "SCROLLBAR" parts, or with the classic frame controls. Nothing is
    // drawn outside the client rectangle.
    virtual void Paint(CDC& dc, CExtPaintManager* pPM);
    // Paints the bar from a skin with a constant alpha: the track image,
    // then every part in the state cell of GetSkinPartState at
    // GetSkinPartRect (zoom sliders: over their status-bar or docker
    // background and line, every image at its own size). A null paint
    // manager is the zoom slider's own. The answer means nothing (0).
    virtual int PaintSkin(CDC& dc, CExtPaintManager* pPM, const SCROLLBARSKINDATA& skin, BYTE nConstantAlpha);
    // The rectangle of the hot part (empty when none).
    virtual RECT GetCurrentPartRect() const;
    // The skin state a skin part is drawn in: 0 for a disabled bar, 3 when
    // the part (a glyph: its arrow; the gripper: the thumb) is the hot part,
    // 4 when it is also pressed, else 2 while another part is hot and 1.
    int GetSkinPartState(int nSkinPart) const;
    // Where PaintSkin draws a skin part: the record's rectangle of the part
    // (glyphs: their arrows', the gripper: the thumb's), arrows, thumb and
    // what they carry inset by the skin's part inset.
    RECT GetSkinPartRect(const SCROLLBARSKINDATA& skin, int nSkinPart) const;

    // The scroll bar, or nullptr.
    CObject* m_pScrollBar;
    // Passed to the colour queries.
    LPARAM m_lParam;
};
