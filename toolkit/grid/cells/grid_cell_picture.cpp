// The picture cells: records, drawing by mode, measuring and the OLE
// picture.
#include "toolkit/grid/cells/grid_cell_picture.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_variant.h"

#include <olectl.h>

#include <algorithm>
#include <cstring>

// Grid cells that show a bitmap share one base class, which stores, copies, compares, measures and
// draws the image and reaches it only through the virtual GetPicture and IsPictureOwner. Ownership
// decides what may happen to the pixels: an owner empties, copies and loads them, while a
// referring cell holds a bare pointer that must stay valid as long as the cell can be painted,
// measured or compared. Painting goes from PaintText to DrawPicture, which takes one detour
// through a memory DC when printing and then draws by mode. Changes of an owned bitmap run back to
// its cell through OnContentChanged, so a reset has to empty the bitmap before it resets the cell.
IMPLEMENT_SERIAL(CExtGridCellPictureBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellPicture, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellPictureRef, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

namespace {

// Covers both ways of having no image, a null pointer (a referring cell with nothing set) and an
// empty bitmap, so callers can use the size and pixels after one test.
bool HasPictureToDraw(const CExtBitmap* pPicture)
{
    return pPicture != nullptr && !pPicture->IsEmpty();
}

// HALFTONE on the NT family, COLORONCOLOR before it; the previous mode comes
// back when the scope ends.
class CPictureStretchMode
{
public:
    explicit CPictureStretchMode(CDC& dc) : m_dc(dc)
    {
        const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
        // Without a holder the NT choice is taken. PictureHalftone makes the same decision for the
        // calls that take it as a flag, so the two tests have to stay alike.
        m_nSaved = m_dc.SetStretchBltMode(pHolder == nullptr || pHolder->m_bOsNT ? HALFTONE : COLORONCOLOR);
    }
    // The DC is held by reference, so the object has to be declared after the DC it works on and
    // in a scope that ends before it.
    ~CPictureStretchMode() { m_dc.SetStretchBltMode(m_nSaved); }
    CPictureStretchMode(const CPictureStretchMode&) = delete;
    CPictureStretchMode& operator=(const CPictureStretchMode&) = delete;

private:
    CDC& m_dc;
    int m_nSaved;
};

// The stretch choice as a bool for AlphaBlendSkinAll, which is handed the flag where the other
// modes set the DC through CPictureStretchMode.
bool PictureHalftone()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder == nullptr || pHolder->m_bOsNT;
}

} // namespace

// ---- CExtGridCellPictureBase ------------------------------------------------------------------

CExtGridCellPictureBase::CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_nDrawingMode(DRAW_NATURAL)
{
    // Goes with OnBeginEdit, which returns no window: the style announces that the cell has no
    // in-place control.
    ModifyStyle(EGCS_NO_INPLACE_CONTROL);
}

CExtGridCell* CExtGridCellPictureBase::Clone(IMalloc* pMalloc) const
{
    // Here *this has the static type of this class, so each derived picture cell overrides Clone
    // to hand CloneAs its own type.
    return CloneAs(*this, pMalloc);
}

bool CExtGridCellPictureBase::IsPictureOwner() const
{
    return false;
}

CExtBitmap* CExtGridCellPictureBase::GetPicture()
{
    return nullptr;
}

bool CExtGridCellPictureBase::IsUndefined() const
{
    // Constant, whatever the EGCSEX_UNDEFINED bit says, so the IsUndefined tests in the drawing
    // and measuring methods stop nothing unless a derived class overrides this.
    return false;
}

namespace {

// The picture's record in the form a loaded picture writes it: an image
// taken from elsewhere (the screen, a bitmap handle) may carry header
// fields a loaded one does not keep (its image byte count), so it is read
// back once and that copy is stored. Every store of the cell, before and
// after a load, then writes the same bytes.
void StorePictureRecord(CExtBitmap& picture, CArchive& ar)
{
    CMemFile file(1024);
    {
        // The archive buffers its writes. It is closed and destroyed in its own scope so that all
        // the bytes are in the file before the file is rewound and read.
        CArchive arFirst(&file, CArchive::store);
        picture.Serialize(arFirst);
        arFirst.Close();
    }
    file.SeekToBegin();
    CExtBitmap loaded;
    {
        CArchive arBack(&file, CArchive::load);
        loaded.Serialize(arBack);
        arBack.Close();
    }
    // The copy that was read back is written, not the picture passed in, which stays as it was.
    loaded.Serialize(ar);
}

} // namespace

// Storing and loading must keep the same order: lower layers, mode, image flag, then the picture
// record only if the flag is 1. Both numbers travel as DWORD, and a change to either side alone
// would shift everything read after it.
void CExtGridCellPictureBase::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    CExtBitmap* pPicture = GetPicture();
    if (ar.IsStoring())
    {
        // A referring cell stores 0 even when it shows a picture, so its pointer has to be set
        // again after a load.
        const bool bImage = IsPictureOwner() && HasPictureToDraw(pPicture);
        ar << static_cast<DWORD>(m_nDrawingMode) << static_cast<DWORD>(bImage ? 1 : 0);
        if (bImage)
            StorePictureRecord(*pPicture, ar);
        return;
    }
    // Emptied before the flag is known, so a record without an image leaves an owning cell with no
    // picture instead of its former one.
    if (IsPictureOwner() && pPicture != nullptr)
        pPicture->Empty();
    DWORD dwMode = 0, dwImage = 0;
    ar >> dwMode >> dwImage;
    m_nDrawingMode = static_cast<INT>(dwMode);
    // Any value but 1 means that no picture record follows, so nothing more may be read from the
    // archive.
    if (dwImage != 1)
        return;
    if (IsPictureOwner() && pPicture != nullptr)
    {
        pPicture->Serialize(ar);
        return;
    }
    // A referenced picture is never replaced by a loaded one.
    CExtBitmap picture;
    // Read into a local bitmap just to move the archive past the record, so that whatever was
    // stored next is read from the right place.
    picture.Serialize(ar);
}

void CExtGridCellPictureBase::Assign(const CExtGridCell& other)
{
    // Without this test an owning cell assigned to itself would empty its picture below and then
    // copy from the emptied one.
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    CExtBitmap* pPicture = GetPicture();
    const auto* pOther = dynamic_cast<const CExtGridCellPictureBase*>(&other);
    if (pOther == nullptr)
    {
        // A source that is no picture cell has neither mode nor image to give, so both go back to
        // their initial state. A referring cell gets the mode reset here but keeps its pointer.
        m_nDrawingMode = DRAW_NATURAL;
        if (IsPictureOwner() && pPicture != nullptr)
            pPicture->Empty();
        return;
    }
    // A copy draws as its source does, whoever owns the picture.
    m_nDrawingMode = pOther->m_nDrawingMode;
    // A referring cell stops here with the mode copied. CExtGridCellPictureRef::Assign then takes
    // over the pointer itself.
    if (!IsPictureOwner() || pPicture == nullptr)
        return;
    // Emptied first, so a source that has no bitmap at all (a null pointer) leaves this cell
    // without an image too.
    pPicture->Empty();
    if (const CExtBitmap* pOtherPicture = pOther->GetPicture())
        pPicture->AssignFrom(*pOtherPicture);
}

int CExtGridCellPictureBase::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = dynamic_cast<const CExtGridCellPictureBase*>(&other))
    {
        const CExtBitmap* pThis = GetPicture();
        const CExtBitmap* pThat = pOther->GetPicture();
        const bool bThis = HasPictureToDraw(pThis), bThat = HasPictureToDraw(pThat);
        // Presence is settled before size: a cell with an image sorts after one without, and if
        // neither has one the lower layers decide.
        if (bThis != bThat)
            return bThis ? 1 : -1;
        if (bThis)
        {
            const CSize sizeThis = pThis->GetSize(), sizeThat = pThat->GetSize();
            // Compares the squared diagonal, not the pixels. A 30 x 40 image gives 900 + 1600 =
            // 2500 and so does a 40 x 30 one, so these two tie and the lower layers decide,
            // whereas 10 x 10 with 200 comes before both.
            const LONG nThis = sizeThis.cx * sizeThis.cx + sizeThis.cy * sizeThis.cy;
            const LONG nThat = sizeThat.cx * sizeThat.cx + sizeThat.cy * sizeThat.cy;
            if (nThis != nThat)
                return nThis < nThat ? -1 : 1;
        }
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellPictureBase::PaintText(const RECT& rcCellText, CExtGridWnd* /*pGrid*/, CDC& dc, LONG /*nVisibleColNo*/,
                                        LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                        INT /*nRowType*/, const RECT& rcCellExtra, const RECT& /*rcCell*/,
                                        const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                        DWORD dwHelperPaintFlags) const
{
    DrawPicture(dc, rcCellText, rcCellExtra, dwHelperPaintFlags);
}

void CExtGridCellPictureBase::DrawPicture(CDC& dc, const RECT& rcText, const RECT& rcCellExtra,
                                          DWORD dwHelperPaintFlags) const
{
    // The cheap reasons not to draw come first, before the picture is asked for or a memory DC is
    // made.
    if (::IsRectEmpty(&rcText) || !dc.RectVisible(&rcText) || IsInvisible() || IsEmpty() || IsUndefined())
        return;
    const CExtBitmap* pPicture = GetPicture();
    if (!HasPictureToDraw(pPicture))
        return;
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
    {
        CExtMemoryDC dcMemory(&dc, &rcCellExtra, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        // The printing bits are removed for the inner call. If they stayed set, the method would
        // take this branch again and never reach the drawing.
        DrawPicture(dcMemory, rcText, rcCellExtra, dwHelperPaintFlags & ~EGCPF_PRINTING_RENDER_MASK);
        return;
    }
    const CSize size = pPicture->GetSize();
    const HDC hDC = dc.GetSafeHdc();
    switch (m_nDrawingMode)
    {
    case DRAW_NATURAL:
    {
        RECT rcPicture = {rcText.left, rcText.top, rcText.left + size.cx, rcText.top + size.cy};
        const DWORD dwStyle = GetStyle();
        // The room left beside and below the picture. It is negative when the picture is larger
        // than the rectangle: 120 wide in 100 gives -20, so right alignment moves it 20 to the
        // left and centring 10.
        const LONG nFreeX = (rcText.right - rcText.left) - size.cx;
        const LONG nFreeY = (rcText.bottom - rcText.top) - size.cy;
        if ((dwStyle & EGCS_TA_HORZ_MASK) == EGCS_TA_HORZ_RIGHT)
            ::OffsetRect(&rcPicture, nFreeX, 0);
        else if ((dwStyle & EGCS_TA_HORZ_MASK) == EGCS_TA_HORZ_CENTER)
            ::OffsetRect(&rcPicture, nFreeX / 2, 0);
        // Centring is the case in which every bit of the vertical mask is set. With neither case
        // matched the picture stays at the top.
        if ((dwStyle & EGCS_TA_VERT_MASK) == EGCS_TA_VERT_BOTTOM)
            ::OffsetRect(&rcPicture, 0, nFreeY);
        else if ((dwStyle & EGCS_TA_VERT_MASK) == EGCS_TA_VERT_MASK)
            ::OffsetRect(&rcPicture, 0, nFreeY / 2);
        RECT rcDestination;
        // A picture that alignment has moved clear of the rectangle, or whose visible part needs
        // no repainting, ends here before the DC is changed.
        if (!::IntersectRect(&rcDestination, &rcPicture, &rcText) || !dc.RectVisible(&rcDestination))
            return;
        const RECT rcSource = {0, 0, size.cx, size.cy};
        CPictureStretchMode stretch(dc);
        pPicture->AlphaBlendRect(hDC, rcDestination, rcSource, 255);
        return;
    }
    case DRAW_TILE:
    {
        const RECT rcPadding = {0, 0, 0, 0};
        pPicture->AlphaBlendSkinAll(hDC, rcText, rcPadding, CExtBitmap::SKIN_TILE_ALL, true, PictureHalftone(), 255);
        return;
    }
    case DRAW_STRETCH:
    {
        const RECT rcPadding = {0, 0, 0, 0};
        // The target is two pixels wider on each side than the text rectangle: 10 to 110 becomes 8
        // to 112. The height is unchanged.
        const RECT rcWide = {rcText.left - 2, rcText.top, rcText.right + 2, rcText.bottom};
        pPicture->AlphaBlendSkinAll(hDC, rcWide, rcPadding, CExtBitmap::SKIN_STRETCH, true, PictureHalftone(), 255);
        return;
    }
    case DRAW_FIT:
    case DRAW_FILL:
    {
        // Both sizes are divisors in the ratios below.
        if (size.cx <= 0 || size.cy <= 0)
            return;
        // Drawn through a memory DC made for the text rectangle, because in DRAW_FILL the scaled
        // picture can be larger than that rectangle.
        CExtMemoryDC dcClip(&dc, &rcText, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
        if (dcClip.GetSafeHdc() == nullptr)
            return;
        const LONG nWidth = rcText.right - rcText.left, nHeight = rcText.bottom - rcText.top;
        const double dRatioX = double(nWidth) / double(size.cx);
        const double dRatioY = double(nHeight) / double(size.cy);
        // One ratio serves both directions, which keeps the proportions. A 200 x 100 picture in a
        // 100 x 100 rectangle has the ratios 0.5 and 1.0: DRAW_FIT takes 0.5 and draws 100 x 50,
        // DRAW_FILL takes 1.0 and draws 200 x 100. Small pictures are enlarged by the same rule.
        const double dRatio = m_nDrawingMode == DRAW_FIT ? std::min(dRatioX, dRatioY) : std::max(dRatioX, dRatioY);
        RECT rcDestination = {rcText.left, rcText.top, 0, 0};
        rcDestination.right = rcDestination.left + static_cast<LONG>(size.cx * dRatio);
        rcDestination.bottom = rcDestination.top + static_cast<LONG>(size.cy * dRatio);
        // Half of the overhang goes to each side. In the 200 x 100 example the overhang is 100
        // across and 0 down, so the picture moves 50 to the left.
        if (m_nDrawingMode == DRAW_FILL)
            ::OffsetRect(&rcDestination, -((rcDestination.right - rcDestination.left) - nWidth) / 2,
                         -((rcDestination.bottom - rcDestination.top) - nHeight) / 2);
        CPictureStretchMode stretch(dcClip);
        pPicture->AlphaBlendAll(dcClip.GetSafeHdc(), rcDestination, 255);
        return;
    }
    // SetDrawingMode and Serialize accept any number, and one outside the known modes draws
    // nothing.
    default:
        return;
    }
}

CSize CExtGridCellPictureBase::MeasureText(CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                           LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                           INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                           const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return CSize(0, 0);
    // The other modes take their size from the rectangle they are given, so the picture asks for
    // no room of its own there.
    if (m_nDrawingMode != DRAW_NATURAL && m_nDrawingMode != DRAW_TILE)
        return CSize(0, 0);
    const CExtBitmap* pPicture = GetPicture();
    return HasPictureToDraw(pPicture) ? pPicture->GetSize() : CSize(0, 0);
}

CSize CExtGridCellPictureBase::OnMeasureContent(CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                                LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                                INT /*nColType*/, INT /*nRowType*/, DWORD /*dwHelperPaintFlags*/) const
{
    // Unlike MeasureText this does not look at the drawing mode, so a stretched or fitted picture
    // also reports its natural size. A cell that passes this test but has no picture gives 4 x 4.
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return CSize(0, 0);
    const CExtBitmap* pPicture = GetPicture();
    const CSize size = HasPictureToDraw(pPicture) ? pPicture->GetSize() : CSize(0, 0);
    return CSize(size.cx + 4, size.cy + 4);
}

void CExtGridCellPictureBase::GetVariant(VARIANT& varValue) const
{
    // Cleared before anything can fail, so each early return below leaves the caller an empty
    // variant.
    ClearVariantValue(&varValue);
    const CExtBitmap* pPicture = GetPicture();
    if (!HasPictureToDraw(pPicture))
        return;
    const HBITMAP hBitmap = pPicture->CreateHBITMAP();
    if (hBitmap == nullptr)
        return;
    PICTDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.cbSizeofstruct = sizeof(PICTDESC);
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = hBitmap;
    desc.bmp.hpal = nullptr;
    IPictureDisp* pDisp = nullptr;
    // TRUE makes the picture object own the bitmap, which is why the handle is deleted here only
    // when no object came back. Deleting it after success would take it away from the object.
    if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&pDisp))) ||
        pDisp == nullptr)
    {
        ::DeleteObject(hBitmap);
        return;
    }
    varValue.vt = VT_DISPATCH;
    // The reference from the creation passes to the variant without an AddRef. The caller gives it
    // back by clearing the variant.
    varValue.pdispVal = pDisp;
}

HWND CExtGridCellPictureBase::OnBeginEdit(CWnd* /*pWndParent*/, CExtGridWnd* /*pGrid*/, LONG /*nVisibleColNo*/,
                                          LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                          INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                          const RECT& /*rcEditor*/, LONG /*nLastEditedColNo*/,
                                          LONG /*nLastEditedRowNo*/)
{
    return nullptr;
}

// ---- CExtGridCellPicture ------------------------------------------------------------------

void CExtGridCellPicture::CExtBitmapInternal::OnContentChanged()
{
    CExtBitmap::OnContentChanged();
    // Clears the bit with no regard to what changed, so code that wants the cell undefined has to
    // set the bit after its last change to the picture.
    m_cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// The bitmap's constructor just stores the reference and calls nothing on the cell, which is still
// being built at this point.
CExtGridCellPicture::CExtGridCellPicture(CExtGridDataProvider* pDataProvider)
    : CExtGridCellPictureBase(pDataProvider), m_picture(*this)
{}

CExtGridCellPicture::~CExtGridCellPicture()
{
    // Emptied in the destructor body, while the cell is still whole, so a change notice raised by
    // it finds a cell to work on.
    m_picture.Empty();
}

CExtGridCell* CExtGridCellPicture::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

bool CExtGridCellPicture::IsPictureOwner() const
{
    return true;
}

CExtBitmap* CExtGridCellPicture::GetPicture()
{
    return &m_picture;
}

void CExtGridCellPicture::ResetValue()
{
    // The order matters: a change notice from the bitmap clears the undefined bit, so the base has
    // to do its reset afterwards.
    m_picture.Empty();
    CExtGridCellPictureBase::ResetValue();
}

CSize CExtGridCellPicture::MeasureText(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                       LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags) const
{
    // The call names CExtGridCell and so skips the picture layer, which would answer 0 x 0 for an
    // empty cell.
    if (IsEmpty())
        return CExtGridCell::MeasureText(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                         rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags);
    return CExtGridCellPictureBase::MeasureText(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags);
}

CSize CExtGridCellPicture::OnMeasureContent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            DWORD dwHelperPaintFlags) const
{
    // The same detour as in MeasureText, so that both measurements of an empty cell come from the
    // root cell.
    if (IsEmpty())
        return CExtGridCell::OnMeasureContent(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                              nRowType, dwHelperPaintFlags);
    return CExtGridCellPictureBase::OnMeasureContent(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                     nRowType, dwHelperPaintFlags);
}

// ---- CExtGridCellPictureRef ---------------------------------------------------------------

CExtGridCellPictureRef::CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider, CExtBitmap* pPicture)
    : CExtGridCellPictureBase(pDataProvider), m_pPicture(pPicture)
{}

CExtGridCellPictureRef::~CExtGridCellPictureRef()
{
    // Drops the pointer without touching the bitmap, whose owner may use it further or may already
    // have destroyed it.
    m_pPicture = nullptr;
}

CExtGridCell* CExtGridCellPictureRef::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellPictureRef::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    // The base part runs first and copies the mode. It leaves the pointer alone because this class
    // does not own its picture.
    CExtGridCellPictureBase::Assign(other);
    // Takes the address and not the pixels. If the source owns its picture, this cell refers to a
    // bitmap inside the source and must be given another pointer before the source goes away. A
    // source that is no picture cell leaves the present pointer in place.
    if (const auto* pOther = dynamic_cast<const CExtGridCellPictureBase*>(&other))
        SetPicture(const_cast<CExtGridCellPictureBase*>(pOther)->GetPicture());
}

CExtBitmap* CExtGridCellPictureRef::GetPicture()
{
    return m_pPicture;
}

// Neither the old nor the new bitmap is changed, and no style bit is touched. The caller keeps the
// new one alive while the cell refers to it.
void CExtGridCellPictureRef::SetPicture(CExtBitmap* pPicture)
{
    m_pPicture = pPicture;
}
