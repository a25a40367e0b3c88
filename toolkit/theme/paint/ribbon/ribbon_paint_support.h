// What the ribbon painters share: the view of the ribbon's objects through
// the interfaces of core/theme_services.h (each helper answers the neutral
// value for an object that is not of the class asked for), the rules of
// ribbon captions, and the drawing of one skin cell.
#pragma once

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/skin_layer_cache.h"
#include "toolkit/theme/core/tab_services.h"
#include "toolkit/theme/core/theme_services.h"

#include <vector>

namespace ribbon_paint {

// ---- objects -----------------------------------------------------------------

// The services of a bar button (a CExtBarButton), nullptr for another object.
CExtBarButtonThemeServices* BarButton(CObject* pObject);
// The services of a ribbon page, a ribbon bar, a group, a node and a gallery
// (each recognised by its class name), nullptr for another object.
CExtRibbonPageThemeServices* RibbonPage(CObject* pObject);
CExtRibbonBarThemeServices* RibbonBar(CObject* pObject);
CExtRibbonButtonThemeServices* RibbonGroup(CObject* pObject);
CExtRibbonNodeThemeServices* RibbonNode(CObject* pObject);
CExtRibbonGalleryThemeServices* Gallery(CObject* pObject);

// The button's bar, its parent button and its ribbon node (nullptr for
// none or for another object).
CObject* OwnerBar(CObject* pButton);
CObject* ParentButton(CObject* pButton);
CObject* NodeOf(CObject* pButton);
// The button's node sits in the collection of that class name.
bool IsNodeInCollection(CObject* pButton, const char* pszCollectionClass);
// The button's bar is a ribbon page.
bool IsOnRibbonPage(CObject* pButton);

// The states a bar button reports (CExtBarButtonStateThemeServices): an
// object that answers nothing is enabled, not hovered, not pressed.
bool IsButtonEnabled(CObject* pButton);
bool IsButtonHovered(CObject* pButton);
bool IsButtonPressed(CObject* pButton);
// The bar that owns the button tracks a menu, and for this very button; the
// same for a menu bar only (the menu bar's popup is open for the button).
bool IsTrackedButton(CObject* pButton);
bool IsBarTrackingAnyButton(CObject* pButton);
bool IsMenuBarTrackingButton(CObject* pButton);

// The file button's look: the skin cell (normal 0, tracked or hot 1,
// pressed 2) and the icon state that goes with it.
struct FileButtonLook
{
    int nCell = 0;
    int nIconState = 0;
};
FileButtonLook FileButtonLookOf(CObject* pFileButton);

// The kind the ribbon-button painter sorts a button into.
enum ButtonKind
{
    KIND_TOOL_GROUP_MEMBER = 0,
    KIND_SMALL = 1,
    KIND_LARGE = 2,
};
ButtonKind ButtonKindOf(CObject* pButton);

// The font of the bar's button texts: m_FontRibbonA on a ribbon page (or
// the page's own ribbon font), else the theme's normal font.
HFONT ButtonFont(CExtPaintManager& pm, CObject* pButton);
// The text-metrics height of a font selected into the DC (17 when it cannot
// be read).
int FontTextHeight(CDC& dc, CFont& font);
// The same on a screen DC.
int FontTextHeight(CFont& font);

// ---- captions ----------------------------------------------------------------

// A small button's caption as one line: "\r", "\n" and "\t" become blanks,
// pairs of blanks become one blank in one pass from the left, blanks are
// trimmed at both ends.
CString NormalizeSingleLineCaption(const CString& strCaption);
// The lines of a large button's caption: the text split at its line feeds,
// each piece trimmed of " \r\t", empty pieces skipped; the first piece is the
// first line and every later piece joins the second line, blank-separated,
// so that no word is lost. At most two lines.
std::vector<CString> SplitCaptionLines(LPCTSTR lpszText);

// ---- measuring -----------------------------------------------------------------

// How a ribbon button is measured, with the differences between the base
// look and the skinned one.
struct MeasureRules
{
    bool bScalePadding = true;
    // Kinds 0 and 1: the floor of 22 applies (and the minimum is scaled).
    bool bFloor22 = true;
    bool bScaleSmallMinimum = true;
    // Kind 2: the minimum height is 40 scaled plus two font heights (else
    // two font heights plus 40, scaled).
    bool bLargeMinimumFontUnscaled = false;
};

// Measures a ribbon button by those rules (defined with the base body in
// paint_ribbon_buttons.cpp).
void MeasureRibbonButtonWith(CExtPaintManager& pm, SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind,
                             LPARAM lParam, const MeasureRules& rules);

// ---- the file button ------------------------------------------------------------

// Places a ribbon bar's file button at the left of the tab row, as the base
// look does: sizeStart grown to the height of the bar's first shown button
// and to the width of its text (when the bar shows one), then nWidthAdded
// wider; the tab row's rectangle goes to the bar. False when the button is
// not on a ribbon bar. (Defined with the base body in
// paint_ribbon_caption.cpp.)
bool LayoutFileButtonInTabRow(CExtPaintManager& pm, CDC& dc, CObject* pFileButton, SIZE sizeStart, int nWidthAdded);

// ---- skins -------------------------------------------------------------------

// The cell of a vertically stacked skin image: (0, nCell x h, width, (nCell
// + 1) x h); empty for a negative cell or height.
CRect SkinCell(const CExtBitmap& bmp, int nCell, int nCellHeight);
// Draws rcSrc of the image stretched in nine parts over rcDst when the image,
// both rectangles are not empty and rcDst is visible; true when drawn.
bool DrawSkinCell(CDC& dc, const CExtBitmap& bmp, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                  bool bHalftone, BYTE nAlpha = 255, bool bDrawCenter = true);
// Draws a group-caption skin over rc in two parts: the caption band,
// nBandHeight high at the top or the bottom, from the image's band of
// nImageBand rows, and the body from the rest of the image. Answers the
// band's rectangle.
CRect DrawGroupCaptionSkin(CDC& dc, const CExtBitmap& bmp, const CRect& rc, int nBandHeight, int nImageBand,
                           bool bAtTop, const RECT& rcPadding);

// Whether every column of the image between the left and right paddings is
// the same as the first of them, and opaque: a nine-part skin of it then has
// a middle whose rows are each of one colour, whatever its width.
bool HasUniformOpaqueMiddle(const CExtBitmap& bmp, const RECT& rcPadding);
// The whole image stretched in nine parts over rcDst and blended as
// CExtBitmap::AlphaBlendSkin does it (no halftone, constant alpha 255), for
// an image with a uniform opaque middle (the caller asks
// HasUniformOpaqueMiddle once): the corners and edges as there, the middle
// blended one column wide and that column stretched over the middle's
// width, which gives the same pixels for one blend of a column instead of
// one of the whole middle. False, drawing nothing, on a right-to-left DC or
// when the middle is narrower than two columns or the height than the top
// and bottom paddings.
bool AlphaBlendSkinByMiddleColumn(CDC& dc, const CExtBitmap& bmp, const RECT& rcDst, const RECT& rcPadding);

// Draws cells of one image, each as DrawSkinCell does without halftone, from
// a layer the cache keeps of them when it serves (see skin_layer_cache.h),
// otherwise cell by cell. The cells are in the DC's coordinates.
void DrawSkinCellsKept(CExtSkinLayerCache& layers, CDC& dc, const CExtBitmapCache& bmp, const SkinLayerCell* pCells,
                       int nCells);
// The body and the band of a group-caption skin over rc (see
// DrawGroupCaptionSkin), the body first, in the DC's coordinates.
struct GroupCaptionCells
{
    SkinLayerCell arrCells[2];
    const SkinLayerCell& Band() const { return arrCells[1]; }
};
GroupCaptionCells GroupCaptionSkinCells(const CExtBitmap& bmp, const CRect& rc, int nBandHeight, int nImageBand,
                                        bool bAtTop, const RECT& rcPadding);

// Restores the DC's font, background mode and text colour on leaving.
class DcTextState
{
public:
    explicit DcTextState(CDC& dc);
    ~DcTextState();
    DcTextState(const DcTextState&) = delete;
    DcTextState& operator=(const DcTextState&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hFont;
    int m_nBkMode;
    COLORREF m_clrText;
};

} // namespace ribbon_paint
