/*
 * Receives OLE drags for a window and hands the dragged data to overridable notifications.
 * Register gives the platform the nested XDropTarget, whose calls find the registered window,
 * convert the screen point to client coordinates and ask the owner's virtual methods for an
 * effect. One COleDataObject in the target carries the source's data object from DragEnter until
 * DragLeave or Drop, borrowed without a reference. Used alone, the same wrapper releases what it
 * holds by default and delivers data as copies the caller owns.
 */
#include "framework/ole_drop.h"

#include "framework/file.h"

#include "framework/wnd.h"

// ---------------------------------------------------------------------------
// COleDataObject

COleDataObject::COleDataObject() : m_lpDataObject(nullptr), m_bAutoRelease(TRUE) {}

COleDataObject::~COleDataObject()
{
    Release();
}

// No reference is added: with bAutoRelease the caller's reference passes to this object, without
// it the interface must outlive its stay here. The previous interface is let go first.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

// Hands the pointer back without releasing it; a reference held under m_bAutoRelease becomes the
// caller's to release.
LPDATAOBJECT COleDataObject::Detach()
{
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release()
{
    if (m_lpDataObject != nullptr && m_bAutoRelease)
        m_lpDataObject->Release();
    // Cleared so that an explicit Release followed by the destructor drops the reference once.
    m_lpDataObject = nullptr;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef)
{
    if (bAddRef && m_lpDataObject != nullptr)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

namespace {

// A given lpFormatEtc wins entirely and cfFormat is then ignored. Otherwise the request is for the
// whole content (index -1) in global memory.
FORMATETC MakeFormat(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (lpFormatEtc != nullptr)
        return *lpFormatEtc;
    FORMATETC fe = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return fe;
}

} // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC fe = MakeFormat(cfFormat, lpFormatEtc);
    // With a caller's lpFormatEtc the question covers the caller's medium, while GetGlobalData
    // insists on global memory, so the two can answer differently.
    return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return nullptr;
    FORMATETC fe = MakeFormat(cfFormat, lpFormatEtc);
    // Changes the local copy, not the caller's structure; the code below can read nothing but a
    // global block.
    fe.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium = {};
    if (m_lpDataObject->GetData(&fe, &medium) != S_OK)
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr)
    {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A copy the caller owns, whatever the medium's release rules are.
    const SIZE_T nSize = ::GlobalSize(medium.hGlobal);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (hCopy != nullptr)
    {
        const void* pSource = ::GlobalLock(medium.hGlobal);
        void* pTarget = ::GlobalLock(hCopy);
        if (pSource != nullptr && pTarget != nullptr)
            ::CopyMemory(pTarget, pSource, nSize);
        ::GlobalUnlock(hCopy);
        ::GlobalUnlock(medium.hGlobal);
        // An unfilled copy is freed, so the caller gets either the data or nullptr.
        if (pSource == nullptr || pTarget == nullptr)
        {
            ::GlobalFree(hCopy);
            hCopy = nullptr;
        }
    }
    ::ReleaseStgMedium(&medium);
    return hCopy;
}

// ---------------------------------------------------------------------------
// The platform interface: its life is the target object's.

class COleDropTarget::XDropTarget : public IDropTarget
{
public:
    explicit XDropTarget(COleDropTarget* pOwner) : m_pOwner(pOwner) {}
    virtual ~XDropTarget() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget))
        {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at zero and deletes nothing when it returns there: the owner's destructor
    // deletes this object. Release at zero stays at zero instead of wrapping the unsigned count.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return m_nRefs > 0 ? --m_nRefs : 0; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        CWnd* pWnd = Window();
        if (pWnd == nullptr)
        {
            *pdwEffect = DROPEFFECT_NONE;
            return S_OK;
        }
        // Borrowed for the drag: with FALSE the later Release drops the pointer but leaves the
        // interface alone. DragOver receives no data object from the platform and relies on this
        // one.
        m_pOwner->m_dataObject.Attach(pDataObj, FALSE);
        m_pOwner->m_dwKeyState = grfKeyState;
        // *pdwEffect comes in as the effects the source allows and goes out as the choice. With
        // COPY (1) allowed, an answer of COPY|MOVE (3) leaves 1, and an answer of MOVE (2) leaves
        // 0, DROPEFFECT_NONE.
        const DROPEFFECT effect = m_pOwner->OnDragEnter(pWnd, &m_pOwner->m_dataObject, grfKeyState, ClientPoint(pt));
        *pdwEffect = Filter(effect, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        CWnd* pWnd = Window();
        if (pWnd == nullptr)
        {
            *pdwEffect = DROPEFFECT_NONE;
            return S_OK;
        }
        m_pOwner->m_dwKeyState = grfKeyState;
        const CPoint point = ClientPoint(pt);
        // Scrolling is asked first: an answer other than DROPEFFECT_NONE becomes the effect, and
        // OnDragOver is not called for this move.
        DROPEFFECT effect = m_pOwner->OnDragScroll(pWnd, grfKeyState, point);
        if (effect == DROPEFFECT_NONE)
            effect = m_pOwner->OnDragOver(pWnd, &m_pOwner->m_dataObject, grfKeyState, point);
        *pdwEffect = Filter(effect, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        if (CWnd* pWnd = Window())
            m_pOwner->OnDragLeave(pWnd);
        // Outside the window test, so the borrowed pointer is dropped even when the window has
        // gone.
        m_pOwner->m_dataObject.Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        CWnd* pWnd = Window();
        if (pWnd == nullptr)
        {
            *pdwEffect = DROPEFFECT_NONE;
            return S_OK;
        }
        m_pOwner->m_dataObject.Attach(pDataObj, FALSE);
        const CPoint point = ClientPoint(pt);
        const DROPEFFECT allowed = *pdwEffect;
        // OnDragOver is asked once more at the drop point; its filtered answer is the default
        // effect offered to both drop notifications.
        const DROPEFFECT effectDefault =
            Filter(m_pOwner->OnDragOver(pWnd, &m_pOwner->m_dataObject, grfKeyState, point), allowed);
        DROPEFFECT effect = m_pOwner->OnDropEx(pWnd, &m_pOwner->m_dataObject, effectDefault, allowed, point);
        // -1 means OnDropEx declined, and OnDrop decides: TRUE reports the default effect, FALSE
        // reports DROPEFFECT_NONE.
        if (effect == static_cast<DROPEFFECT>(-1))
            effect =
                m_pOwner->OnDrop(pWnd, &m_pOwner->m_dataObject, effectDefault, point) ? effectDefault : DROPEFFECT_NONE;
        *pdwEffect = effect;
        // The handlers must have read the data by now, since the pointer was borrowed.
        m_pOwner->m_dataObject.Release();
        return S_OK;
    }

private:
    CWnd* Window() const
    {
        // A handle whose window has been destroyed gives nullptr as well, and the callers then
        // skip the notifications.
        return m_pOwner->m_hWnd != nullptr && ::IsWindow(m_pOwner->m_hWnd) ? CWnd::FromHandle(m_pOwner->m_hWnd)
                                                                           : nullptr;
    }
    CPoint ClientPoint(POINTL pt) const
    {
        POINT point = {pt.x, pt.y};
        ::ScreenToClient(m_pOwner->m_hWnd, &point);
        return CPoint(point);
    }
    // What the source allows, plus scrolling.
    static DWORD Filter(DROPEFFECT effect, DWORD allowed) { return effect & (allowed | DROPEFFECT_SCROLL); }

    COleDropTarget* m_pOwner;
    ULONG m_nRefs = 0;
};

// ---------------------------------------------------------------------------
// COleDropTarget

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

COleDropTarget::COleDropTarget() : m_hWnd(nullptr), m_pDropTarget(new XDropTarget(this)), m_dwKeyState(0) {}

COleDropTarget::~COleDropTarget()
{
    // The platform's last call comes before the interface goes.
    if (m_hWnd != nullptr)
    {
        ::RevokeDragDrop(m_hWnd);
        m_hWnd = nullptr;
    }
    m_dataObject.Release();
    delete m_pDropTarget;
}

IDropTarget* COleDropTarget::GetDropTarget()
{
    return m_pDropTarget;
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One target serves one window at a time: a second Register fails until Revoke has cleared
    // m_hWnd.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || m_hWnd != nullptr)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), m_pDropTarget)))
        return FALSE;
    // Set after the platform has accepted, so a non-null m_hWnd means there is a registration to
    // revoke.
    m_hWnd = pWnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd == nullptr)
        return;
    ::RevokeDragDrop(m_hWnd);
    // Keeps the destructor from revoking a second time and lets Register be used again.
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // A virtual call, so a class that overrides just OnDragOver also answers for entering.
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return static_cast<DROPEFFECT>(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    // The file works on this private copy, so it stays usable after the drag has ended.
    HGLOBAL hData = GetGlobalData(cfFormat, lpFormatEtc);
    if (hData == nullptr)
        return nullptr;
    CSharedFile* pFile = new CSharedFile(GMEM_MOVEABLE);
    pFile->SetHandle(hData, FALSE);
    if (pFile->GetLength() == 0 && ::GlobalSize(hData) != 0)
    {
        // The block could not be locked: the file did not take it.
        delete pFile;
        ::GlobalFree(hData);
        return nullptr;
    }
    return pFile;
}
