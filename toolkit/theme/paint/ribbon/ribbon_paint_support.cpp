/*
 * Finds what a ribbon object is and what state it is in, measures caption fonts, and draws
 * stretched cells of skin images. Object queries build on each other: a pointer is narrowed to an
 * interface, the interface gives the bar, parent or node, and the questions about state and kind
 * rest on those, so a failed cast travels on as nullptr to a neutral answer. Drawing turns
 * geometry into cells and blends them one by one, from a layer kept by the caller's cache, or
 * through a single middle column. That last way needs HasUniformOpaqueMiddle to have held for the
 * image and leaves the fallback to its caller. Font heights read on a screen DC stay between calls
 * in a table guarded by a mutex.
 */
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"

#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace ribbon_paint {

namespace {

template <class I>
I* ServicesOfClass(CObject* pObject, const char* pszClassName)
{
    return IsKindOfClassNamed(pObject, pszClassName) ? dynamic_cast<I*>(pObject) : nullptr;
}

// No class name is asked for here: any owner bar that implements the tracking interface counts. A
// button without a bar gives nullptr, because dynamic_cast of a null pointer is null.
CExtToolBarMenuThemeServices* TrackingBar(CObject* pButton)
{
    return dynamic_cast<CExtToolBarMenuThemeServices*>(OwnerBar(pButton));
}

} // namespace

CExtBarButtonThemeServices* BarButton(CObject* pObject)
{
    return ServicesOfClass<CExtBarButtonThemeServices>(pObject, ext_class_name::kBarButton);
}

CExtRibbonPageThemeServices* RibbonPage(CObject* pObject)
{
    return ServicesOfClass<CExtRibbonPageThemeServices>(pObject, ext_class_name::kRibbonPage);
}

CExtRibbonBarThemeServices* RibbonBar(CObject* pObject)
{
    return ServicesOfClass<CExtRibbonBarThemeServices>(pObject, ext_class_name::kRibbonBar);
}

CExtRibbonButtonThemeServices* RibbonGroup(CObject* pObject)
{
    return ServicesOfClass<CExtRibbonButtonThemeServices>(pObject, ext_class_name::kRibbonButtonGroup);
}

// Unlike its neighbours this asks for no class name; implementing the node interface is enough.
CExtRibbonNodeThemeServices* RibbonNode(CObject* pObject)
{
    return dynamic_cast<CExtRibbonNodeThemeServices*>(pObject);
}

CExtRibbonGalleryThemeServices* Gallery(CObject* pObject)
{
    return ServicesOfClass<CExtRibbonGalleryThemeServices>(pObject, ext_class_name::kRibbonGalleryWnd);
}

CObject* OwnerBar(CObject* pButton)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    return p != nullptr ? p->GetBarOrNull() : nullptr;
}

CObject* ParentButton(CObject* pButton)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    return p != nullptr ? p->GetParentButton() : nullptr;
}

CObject* NodeOf(CObject* pButton)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    return p != nullptr ? p->GetRibbonNode() : nullptr;
}

bool IsNodeInCollection(CObject* pButton, const char* pszCollectionClass)
{
    // The test is on the parent of the button's node, not on the node itself, and looks one level
    // up only.
    CExtRibbonNodeThemeServices* pNode = RibbonNode(NodeOf(pButton));
    return pNode != nullptr && IsKindOfClassNamed(pNode->GetParentNode(), pszCollectionClass);
}

bool IsOnRibbonPage(CObject* pButton)
{
    return IsKindOfClassNamed(OwnerBar(pButton), ext_class_name::kRibbonPage);
}

// The null test is joined with "or" here and with "and" in the hover and press queries: that is
// what makes a null or silent object enabled yet neither hovered nor pressed.
bool IsButtonEnabled(CObject* pButton)
{
    CExtBarButtonStateThemeServices* p = dynamic_cast<CExtBarButtonStateThemeServices*>(pButton);
    return p == nullptr || p->IsButtonEnabled();
}

bool IsButtonHovered(CObject* pButton)
{
    CExtBarButtonStateThemeServices* p = dynamic_cast<CExtBarButtonStateThemeServices*>(pButton);
    return p != nullptr && p->IsButtonHovered();
}

bool IsButtonPressed(CObject* pButton)
{
    CExtBarButtonStateThemeServices* p = dynamic_cast<CExtBarButtonStateThemeServices*>(pButton);
    return p != nullptr && p->IsButtonPressed();
}

bool IsTrackedButton(CObject* pButton)
{
    CExtToolBarMenuThemeServices* pBar = TrackingBar(pButton);
    // Identity of pointers decides: a bar that tracks another button answers false here, while
    // IsBarTrackingAnyButton answers true for it.
    return pButton != nullptr && pBar != nullptr && pBar->GetTrackedButton() == pButton;
}

// The order of the tests is the priority of the looks: tracked beats disabled, disabled beats
// pressed, pressed beats hovered. A button both pressed and hovered gets cell 2, and a disabled
// one keeps cell 0 and differs only by its icon state.
FileButtonLook FileButtonLookOf(CObject* pFileButton)
{
    FileButtonLook look;
    look.nIconState = CExtCmdIcon::STATE_NORMAL;
    if (IsTrackedButton(pFileButton))
    {
        look.nCell = 1;
        look.nIconState = CExtCmdIcon::STATE_2;
    }
    else if (!IsButtonEnabled(pFileButton))
        look.nIconState = CExtCmdIcon::STATE_DISABLED;
    else if (IsButtonPressed(pFileButton))
    {
        look.nCell = 2;
        look.nIconState = CExtCmdIcon::STATE_3;
    }
    else if (IsButtonHovered(pFileButton))
    {
        look.nCell = 1;
        look.nIconState = CExtCmdIcon::STATE_2;
    }
    return look;
}

bool IsBarTrackingAnyButton(CObject* pButton)
{
    CExtToolBarMenuThemeServices* pBar = TrackingBar(pButton);
    return pBar != nullptr && pBar->GetTrackedButton() != nullptr;
}

bool IsMenuBarTrackingButton(CObject* pButton)
{
    return IsKindOfClassNamed(OwnerBar(pButton), ext_class_name::kMenuControlBar) && IsTrackedButton(pButton);
}

// The first matching rule wins, so the order matters: membership in a tool group is settled before
// the button's own class is looked at.
ButtonKind ButtonKindOf(CObject* pButton)
{
    CObject* pParent = ParentButton(pButton);
    if (IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonToolGroup))
        return KIND_TOOL_GROUP_MEMBER;
    if (!IsKindOfClassNamed(pButton, ext_class_name::kRibbonButton))
        return KIND_SMALL;
    // A ribbon button without a parent is small only in the right-hand or quick access collection;
    // elsewhere it is treated like a tool group member. The layout kind is not consulted for it.
    if (pParent == nullptr)
        return IsNodeInCollection(pButton, ext_class_name::kRibbonNodeRightButtonsCollection) ||
                       IsNodeInCollection(pButton, ext_class_name::kRibbonNodeQuickAccessButtonsCollection)
                   ? KIND_SMALL
                   : KIND_TOOL_GROUP_MEMBER;
    CExtBarButtonThemeServices* p = BarButton(pButton);
    return p != nullptr && p->GetRibbonLayoutKind() == 2 ? KIND_LARGE : KIND_SMALL;
}

// The handle stays owned by the paint manager's CFont, or is a stock object, so the caller must
// not delete it. It is valid only as long as that CFont keeps its font.
HFONT ButtonFont(CExtPaintManager& pm, CObject* pButton)
{
    CFont& font = IsOnRibbonPage(pButton) ? pm.m_FontRibbonA : pm.m_FontNormal;
    HFONT hFont = static_cast<HFONT>(font.GetSafeHandle());
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

namespace {

// The text height of the font selected into the DC; false when it cannot be
// read.
bool ReadFontTextHeight(HDC hDC, CFont& font, int& nHeight)
{
    // On failure nHeight is left untouched, so callers can put their default into it beforehand.
    if (font.GetSafeHandle() == nullptr || hDC == nullptr)
        return false;
    HGDIOBJ hOld = ::SelectObject(hDC, font.GetSafeHandle());
    TEXTMETRIC tm = {};
    const bool bRead = ::GetTextMetrics(hDC, &tm) != FALSE;
    ::SelectObject(hDC, hOld);
    if (bRead)
        nHeight = int(tm.tmHeight);
    return bRead;
}

} // namespace

// Nothing is kept from this reading: the height depends on the DC given, for instance on its
// mapping mode and resolution.
int FontTextHeight(CDC& dc, CFont& font)
{
    int nHeight = 17;
    ReadFontTextHeight(dc.GetSafeHdc(), font, nHeight);
    return nHeight;
}

int FontTextHeight(CFont& font)
{
    // A screen DC gives one height to one font description, and asking for a
    // screen DC is a round trip to the window system: the heights read are
    // kept per description (a re-created font of another size is another).
    struct KnownHeight
    {
        LOGFONT lf;
        int nHeight;
    };
    static std::mutex s_mutex;
    static std::vector<KnownHeight> s_known;
    LOGFONT lf = {};
    // A font whose LOGFONT cannot be read in full is still measured below, but it neither searches
    // the table nor enters it.
    const bool bDescribed =
        font.GetSafeHandle() != nullptr && ::GetObject(font.GetSafeHandle(), sizeof lf, &lf) == sizeof lf;
    if (bDescribed)
    {
        // The lock covers the search only and is released before the DC is asked for. Two threads
        // may therefore measure the same font at once and both add it; the search takes the first
        // match, so the double entry does no harm.
        const std::lock_guard<std::mutex> lock(s_mutex);
        for (const KnownHeight& known : s_known)
            if (std::memcmp(&known.lf, &lf, sizeof lf) == 0)
                return known.nHeight;
    }
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return 17;
    int nHeight = 17;
    const bool bRead = ReadFontTextHeight(hDC, font, nHeight);
    ::ReleaseDC(nullptr, hDC);
    // The default is returned without being stored, so a failed reading is tried again at the next
    // call.
    if (!bRead)
        return 17;
    if (bDescribed)
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        // The table holds at most 32 descriptions; the oldest entry makes room for the new one,
        // however often it was used.
        if (s_known.size() >= 32)
            s_known.erase(s_known.begin());
        s_known.push_back({lf, nHeight});
    }
    return nHeight;
}

CString NormalizeSingleLineCaption(const CString& strCaption)
{
    CString str = strCaption;
    str.Replace("\r", " ");
    str.Replace("\n", " ");
    str.Replace("\t", " ");
    // Runs after the breaks have become blanks, so that "a\r\nb" turns into "a  b" and then "a b".
    // Three blanks in a row still leave two, since the result is not scanned again.
    str.Replace("  ", " ");
    str.TrimLeft(' ');
    str.TrimRight(' ');
    return str;
}

std::vector<CString> SplitCaptionLines(LPCTSTR lpszText)
{
    std::vector<CString> arrLines;
    CString strRest = lpszText != nullptr ? lpszText : "";
    // Each round takes one piece off the front, and a piece without a line feed empties the rest,
    // which ends the loop. "Paste\r\nas\n\nplain text" gives "Paste" and "as plain text"; null or
    // empty text gives no lines.
    while (!strRest.IsEmpty())
    {
        const int nBreak = strRest.Find('\n');
        CString strPiece = nBreak < 0 ? strRest : strRest.Left(nBreak);
        strRest = nBreak < 0 ? CString() : strRest.Mid(nBreak + 1);
        strPiece.Trim(" \r\t");
        if (strPiece.IsEmpty())
            continue;
        if (arrLines.size() < 2)
            arrLines.push_back(strPiece);
        else
            arrLines[1] += " " + strPiece;
    }
    return arrLines;
}

// With cells 22 high, cell 2 is the rows from 44 up to, but not including, 66.
CRect SkinCell(const CExtBitmap& bmp, int nCell, int nCellHeight)
{
    if (nCell < 0 || nCellHeight <= 0)
        return CRect(0, 0, 0, 0);
    return CRect(0, nCell * nCellHeight, bmp.GetSize().cx, (nCell + 1) * nCellHeight);
}

bool DrawSkinCell(CDC& dc, const CExtBitmap& bmp, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                  bool bHalftone, BYTE nAlpha, bool bDrawCenter)
{
    // False also means that the target is wholly clipped away, so it is not necessarily a drawing
    // error.
    if (bmp.IsEmpty() || ::IsRectEmpty(&rcDst) || ::IsRectEmpty(&rcSrc) || !dc.RectVisible(&rcDst))
        return false;
    return bmp.AlphaBlendSkin(dc.GetSafeHdc(), rcDst, rcSrc, rcPadding, CExtBitmap::SKIN_STRETCH, bDrawCenter,
                              bHalftone, nAlpha);
}

// The target and the image are split separately, each by its own band height, so the band is
// stretched when the two differ. For a target of rows 0 to 80 with a band of 17 at the bottom, and
// an image of 50 rows with a band of 15, image rows 35 to 50 go to 63 to 80 and rows 0 to 35 go to
// 0 to 63.
GroupCaptionCells GroupCaptionSkinCells(const CExtBitmap& bmp, const CRect& rc, int nBandHeight, int nImageBand,
                                        bool bAtTop, const RECT& rcPadding)
{
    const CRect rcImage(CPoint(0, 0), bmp.GetSize());
    CRect rcBand(rc);
    CRect rcBody(rc);
    CRect rcBandSrc(rcImage);
    CRect rcBodySrc(rcImage);
    if (bAtTop)
    {
        rcBand.bottom = rcBand.top + nBandHeight;
        rcBody.top = rcBand.bottom;
        rcBandSrc.bottom = rcBandSrc.top + nImageBand;
        rcBodySrc.top = rcBandSrc.bottom;
    }
    else
    {
        rcBand.top = rcBand.bottom - nBandHeight;
        rcBody.bottom = rcBand.top;
        rcBandSrc.top = rcBandSrc.bottom - nImageBand;
        rcBodySrc.bottom = rcBandSrc.top;
    }
    // Band() relies on this order: the body is element 0 and the band element 1.
    return {{{rcBody, rcBodySrc, rcPadding}, {rcBand, rcBandSrc, rcPadding}}};
}

CRect DrawGroupCaptionSkin(CDC& dc, const CExtBitmap& bmp, const CRect& rc, int nBandHeight, int nImageBand,
                           bool bAtTop, const RECT& rcPadding)
{
    const GroupCaptionCells cells = GroupCaptionSkinCells(bmp, rc, nBandHeight, nImageBand, bAtTop, rcPadding);
    for (const SkinLayerCell& cell : cells.arrCells)
        DrawSkinCell(dc, bmp, cell.rcDst, cell.rcSrc, rcPadding, false);
    // The band's rectangle is returned whether or not anything was drawn, so it can serve for
    // placing the caption.
    return cells.Band().rcDst;
}

namespace {

// Whether no part of the logical rectangle is clipped away.
bool IsWholeRectVisible(HDC hDC, const RECT& rc)
{
    // GetClipRgn copies into a region that must already exist; this empty one receives the copy
    // and is deleted at the end.
    HRGN hClip = ::CreateRectRgn(0, 0, 0, 0);
    if (hClip == nullptr)
        return false;
    bool bWhole = false;
    const int nClip = ::GetClipRgn(hDC, hClip);
    if (nClip == 0)
        bWhole = true; // no clipping region
    else if (nClip == 1)
    {
        // The clipping region is in device units, so the logical corners are converted before the
        // two are compared.
        POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
        ::LPtoDP(hDC, pts, 2);
        HRGN hRect = ::CreateRectRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        if (hRect != nullptr)
        {
            // The rectangle minus the clipping region leaves nothing exactly when the rectangle
            // lies wholly inside it. If GetClipRgn fails, neither branch runs and the answer stays
            // false.
            bWhole = ::CombineRgn(hRect, hRect, hClip, RGN_DIFF) == NULLREGION;
            ::DeleteObject(hRect);
        }
    }
    ::DeleteObject(hClip);
    return bWhole;
}

} // namespace

// Each row is compared with its own first middle pixel, so rows may differ from one another.
// Opacity matters because a translucent column would carry the background beneath it across the
// whole middle when it is copied.
bool HasUniformOpaqueMiddle(const CExtBitmap& bmp, const RECT& rcPadding)
{
    if (bmp.IsEmpty())
        return false;
    const CSize size = bmp.GetSize();
    const LONG nLeft = rcPadding.left;
    const LONG nRight = size.cx - rcPadding.right;
    if (nLeft < 0 || nRight <= nLeft)
        return false;
    for (LONG y = 0; y < size.cy; ++y)
    {
        RGBQUAD first = {};
        if (!bmp.GetPixel(nLeft, y, first) || first.rgbReserved != 255)
            return false;
        for (LONG x = nLeft + 1; x < nRight; ++x)
        {
            RGBQUAD pixel = {};
            if (!bmp.GetPixel(x, y, pixel) || std::memcmp(&pixel, &first, sizeof pixel) != 0)
                return false;
        }
    }
    return true;
}

bool AlphaBlendSkinByMiddleColumn(CDC& dc, const CExtBitmap& bmp, const RECT& rcDst, const RECT& rcPadding)
{
    const HDC hDC = dc.GetSafeHdc();
    // All the refusals come before the first blend, so after false the DC is unchanged and the
    // caller can draw the skin the ordinary way without blending twice.
    if (bmp.IsEmpty() || hDC == nullptr || (::GetLayout(hDC) & LAYOUT_RTL) != 0)
        return false;
    const CSize size = bmp.GetSize();
    const LONG l = rcPadding.left, t = rcPadding.top, r = rcPadding.right, b = rcPadding.bottom;
    // For a target 100 wide with paddings of 3 and 3 the middle is 94: the left part draws 3 + 1
    // columns, the copy fills 93 and the right part 3, which makes 100.
    const LONG nMiddle = rcDst.right - rcDst.left - l - r;
    if (nMiddle < 2 || rcDst.bottom - rcDst.top < t + b || l < 0 || r < 0 || size.cx - l - r < 1)
        return false;
    // The column is read back from the DC: all of it must be drawn there.
    const RECT rcColumn = {rcDst.left + l, rcDst.top, rcDst.left + l + 1, rcDst.bottom};
    if (!IsWholeRectVisible(hDC, rcColumn))
        return false;
    // The left part and one middle column: the image's first middle column
    // and the left padding over the left padding and one column (each row
    // of that column is the one any middle column gives it).
    const RECT rcLeft = {rcDst.left, rcDst.top, rcDst.left + l + 1, rcDst.bottom};
    const RECT rcLeftSrc = {0, 0, l + 1, size.cy};
    // The right padding is 0 because this piece ends with the middle column; the top and bottom
    // paddings stay, so the column gets its edges at their own height.
    bmp.AlphaBlendSkin(hDC, rcLeft, rcLeftSrc, CRect(l, t, 0, b), CExtBitmap::SKIN_STRETCH, true, false, 255);
    // The right part: the right padding, unstretched across.
    if (r > 0)
    {
        const RECT rcRight = {rcDst.right - r, rcDst.top, rcDst.right, rcDst.bottom};
        const RECT rcRightSrc = {size.cx - r, 0, size.cx, size.cy};
        bmp.AlphaBlendSkin(hDC, rcRight, rcRightSrc, CRect(0, t, 0, b), CExtBitmap::SKIN_STRETCH, true, false, 255);
    }
    // The column, opaque, across the rest of the middle.
    const int nOldMode = ::SetStretchBltMode(hDC, COLORONCOLOR);
    ::StretchBlt(hDC, rcDst.left + l + 1, rcDst.top, nMiddle - 1, rcDst.bottom - rcDst.top, hDC, rcDst.left + l,
                 rcDst.top, 1, rcDst.bottom - rcDst.top, SRCCOPY);
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
}

void DrawSkinCellsKept(CExtSkinLayerCache& layers, CDC& dc, const CExtBitmapCache& bmp, const SkinLayerCell* pCells,
                       int nCells)
{
    // The layer covers the cells that draw anything.
    CRect rcLayer;
    for (int i = 0; i < nCells; ++i)
        if (!::IsRectEmpty(&pCells[i].rcDst) && !::IsRectEmpty(&pCells[i].rcSrc))
            rcLayer.UnionRect(rcLayer, &pCells[i].rcDst);
    if (bmp.IsEmpty() || rcLayer.IsRectEmpty() || !dc.RectVisible(&rcLayer))
        return;
    // Room for two cells, enough for the body and band of a group caption; a longer list skips the
    // cache and is drawn directly.
    SkinLayerCell arrInLayer[2];
    if (nCells <= static_cast<int>(std::size(arrInLayer)))
    {
        for (int i = 0; i < nCells; ++i)
        {
            // The copies are moved so that the layer's corner is the origin, while pCells keeps DC
            // coordinates for the fallback. With cells at (10,20)-(110,80) and (10,80)-(110,97)
            // the layer is 100 x 77 and the second cell becomes (0,60)-(100,77).
            arrInLayer[i] = pCells[i];
            ::OffsetRect(&arrInLayer[i].rcDst, -rcLayer.left, -rcLayer.top);
        }
        if (layers.Draw(dc.GetSafeHdc(), bmp, rcLayer.TopLeft(), rcLayer.Size(), arrInLayer, nCells))
            return;
    }
    for (int i = 0; i < nCells; ++i)
        DrawSkinCell(dc, bmp, pCells[i].rcDst, pCells[i].rcSrc, pCells[i].rcPadding, false);
}

// The members are initialised in the order of their declaration, so m_hDC must stay declared
// first: the other three are read through it. Only the handle is kept, so the DC has to outlive
// this object.
DcTextState::DcTextState(CDC& dc)
    : m_hDC(dc.GetSafeHdc()), m_hFont(::GetCurrentObject(m_hDC, OBJ_FONT)), m_nBkMode(::GetBkMode(m_hDC)),
      m_clrText(::GetTextColor(m_hDC))
{}

// Putting the former font back also takes any font selected in the meantime out of the DC, so that
// font should be deleted only after this has run.
DcTextState::~DcTextState()
{
    ::SelectObject(m_hDC, m_hFont);
    ::SetBkMode(m_hDC, m_nBkMode);
    ::SetTextColor(m_hDC, m_clrText);
}

} // namespace ribbon_paint
