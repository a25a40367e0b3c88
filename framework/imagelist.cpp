// CImageList (see imagelist.h).
#include "framework/imagelist.h"

#include "framework/archive.h"
#include "framework/gdi.h"
#include "framework/handlemap.h"
#include "framework/module.h"

// commctrl.h declares these only when IStream is known before it, and the
// platform header includes it ahead of any OLE header.
extern "C" {
DECLSPEC_IMPORT HIMAGELIST WINAPI ImageList_Read(IStream* pstm);
DECLSPEC_IMPORT BOOL WINAPI ImageList_Write(HIMAGELIST himl, IStream* pstm);
}

namespace {

CObject* NewTempImageList(HANDLE h)
{
    CImageList* p = new CImageList;
    // Set directly instead of through Attach, which would record the wrapper as the permanent
    // object of a list it does not own.
    p->m_hImageList = static_cast<HIMAGELIST>(h);
    return p;
}

void DeleteTempImageList(CObject* pObject)
{
    CImageList* p = static_cast<CImageList*>(pObject);
    p->m_hImageList = nullptr; // the list belongs to someone else
    delete p;
}

// AfxGetHandleMap finds a map by the address of this object, so the class needs a single instance;
// a second one would open a separate map.
const AFX_HANDLEMAP_CLASS g_imageListMapClass = {NewTempImageList, DeleteTempImageList};

CHandleMap* ImageListMap(BOOL bCreate = TRUE)
{
    return AfxGetHandleMap(&g_imageListMapClass, bCreate);
}

} // namespace

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList()
{
    DeleteImageList();
}

HIMAGELIST CImageList::GetSafeHandle() const
{
    const CImageList* p = this;
    // Compilers may assume this is not null and drop the test below; passing the pointer through
    // an empty asm statement hides where it came from, so the test stays.
    __asm__("" : "+r"(p)); // may be called through nullptr (see gdi.h)
    return p == nullptr ? nullptr : p->m_hImageList;
}

// Creates the thread's map on first use. The result can be a temporary wrapper that goes at idle
// time, so callers should not store it; a null handle gives nullptr.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return static_cast<CImageList*>(ImageListMap()->FromHandle(hImageList));
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    CHandleMap* pMap = ImageListMap(FALSE);
    return pMap ? static_cast<CImageList*>(pMap->LookupPermanent(hImageList)) : nullptr;
}

void PASCAL CImageList::DeleteTempMap()
{
    if (CHandleMap* pMap = ImageListMap(FALSE))
        pMap->DeleteTemp();
}

// Takes over hImageList for an object that must be empty. The Create overloads and Read pass
// platform results straight in, so a failed call arrives here as a null handle, returns FALSE and
// leaves the object empty.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    ASSERT(m_hImageList == nullptr);
    if (hImageList == nullptr)
        return FALSE;
    m_hImageList = hImageList;
    ImageListMap()->SetPermanent(m_hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList != nullptr)
    {
        CHandleMap* pMap = ImageListMap(FALSE);
        // Only an entry that points to this object is removed. A temporary wrapper, or an object
        // whose handle was since attached to another one, must not erase the other object's entry.
        if (pMap != nullptr && pMap->LookupPermanent(hImageList) == this)
            pMap->RemoveHandle(hImageList);
    }
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    // cx is the width of one image and the count follows from the bitmap: one 64 pixels wide with
    // cx 16 gives 4 images.
    return Attach(::ImageList_LoadImageA(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy)
{
    return Attach(::ImageList_Merge(imagelist1.m_hImageList, nImage1, imagelist2.m_hImageList, nImage2, dx, dy));
}

BOOL CImageList::Create(CImageList* pImageList)
{
    if (pImageList == nullptr || pImageList->m_hImageList == nullptr)
        return FALSE;
    return Attach(::ImageList_Duplicate(pImageList->m_hImageList));
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach runs first, so the handle has left this thread's map before the platform frees it; a
    // later list given the same handle value would otherwise be answered with this object.
    return ::ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const
{
    return ::ImageList_GetImageCount(m_hImageList);
}
BOOL CImageList::SetImageCount(UINT uNewCount)
{
    return ::ImageList_SetImageCount(m_hImageList, uNewCount);
}
COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ::ImageList_SetBkColor(m_hImageList, cr);
}
COLORREF CImageList::GetBkColor() const
{
    return ::ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    return ::ImageList_GetIconSize(m_hImageList, cx, cy);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Add(m_hImageList, afx_detail::BitmapOf(pbmImage), afx_detail::BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ::ImageList_AddMasked(m_hImageList, afx_detail::BitmapOf(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon)
{
    // Index -1 makes the platform append the icon and return its new index. The list keeps a copy,
    // so hIcon still belongs to the caller.
    return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}

BOOL CImageList::Remove(int nImage)
{
    return ::ImageList_Remove(m_hImageList, nImage);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Replace(m_hImageList, nImage, afx_detail::BitmapOf(pbmImage), afx_detail::BitmapOf(pbmMask));
}

int CImageList::Replace(int nImage, HICON hIcon)
{
    return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}

BOOL CImageList::Copy(int iDst, int iSrc, UINT uFlags)
{
    return ::ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, uFlags);
}

HICON CImageList::ExtractIcon(int nImage)
{
    return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    return ::ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
    return ::ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* pimldp)
{
    // Fills in this list only when the caller named none. The value stays in the caller's
    // structure, so reusing it with another CImageList still draws from this one.
    if (pimldp->himl == nullptr)
        pimldp->himl = m_hImageList;
    return ::ImageList_DrawIndirect(pimldp);
}

BOOL CImageList::Read(CArchive* pArchive)
{
    // Checked before the stream is built, so a refused call consumes nothing from the archive.
    if (m_hImageList != nullptr || pArchive == nullptr || !pArchive->IsLoading())
        return FALSE;
    CArchiveStream stream(pArchive);
    return Attach(::ImageList_Read(&stream));
}

BOOL CImageList::Write(CArchive* pArchive)
{
    if (m_hImageList == nullptr || pArchive == nullptr || !pArchive->IsStoring())
        return FALSE;
    CArchiveStream stream(pArchive);
    return ::ImageList_Write(m_hImageList, &stream);
}

// The platform keeps one drag image at a time, not one per list, so the calls that follow this one
// are static. The usual order is BeginDrag, DragEnter, DragMove as the mouse moves, DragLeave,
// EndDrag.
BOOL CImageList::BeginDrag(int nImage, POINT ptHotSpot)
{
    return ::ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

void PASCAL CImageList::EndDrag()
{
    ::ImageList_EndDrag();
}
BOOL PASCAL CImageList::DragMove(POINT pt)
{
    return ::ImageList_DragMove(pt.x, pt.y);
}
BOOL PASCAL CImageList::DragShowNolock(BOOL bShow)
{
    return ::ImageList_DragShowNolock(bShow);
}
// point is measured from the window's upper left corner, not from its client area, and the
// window's updates stay locked until DragLeave.
BOOL PASCAL CImageList::DragEnter(HWND hWndLock, POINT point)
{
    return ::ImageList_DragEnter(hWndLock, point.x, point.y);
}
BOOL PASCAL CImageList::DragLeave(HWND hWndLock)
{
    return ::ImageList_DragLeave(hWndLock);
}
