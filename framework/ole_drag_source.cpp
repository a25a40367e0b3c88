/*
 * Supplies both ends of an OLE drag: a source object that decides when the drag goes on, drops or
 * is cancelled, and a data object that serves cached global memory blocks. Each framework class
 * owns a small COM adapter that forwards the system's calls back to it. Data is cached first with
 * CacheGlobalData; DoDragDrop then may wait for the drag to begin and hands both adapters to the
 * system's modal loop. During that loop a target's GetData call reaches CopyCachedData, which
 * duplicates the block, so the cache stays intact until it is replaced or emptied.
 */
#include "framework/ole_drag_source.h"

#include "framework/clock.h"

#include <shlobj.h>

#include <string.h>

// Dynamic only: these macros set no factory and do not register the class, so IsKindOf works but
// CRuntimeClass::CreateObject returns nullptr and FromName does not find it.
IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

// ---------------------------------------------------------------------------
// COleDropSource

// The platform interface: it lives as long as its owner and only forwards.
class COleDropSource::XDropSource : public IDropSource
{
public:
    explicit XDropSource(COleDropSource* pOwner) : m_pOwner(pOwner) {}
    virtual ~XDropSource() {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource))
        {
            *ppv = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The count never controls lifetime; the owner deletes the adapter.
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    // Stops at 0, since an unsigned count would otherwise wrap from 0 to 4294967295. Reaching 0
    // deletes nothing.
    STDMETHOD_(ULONG, Release)() override { return m_nRefs > 0 ? --m_nRefs : 0; }
    STDMETHOD(QueryContinueDrag)(BOOL fEscapePressed, DWORD grfKeyState) override
    {
        // C++ exceptions must not cross the COM boundary into the system's drag loop, so a
        // throwing override ends the drag as cancelled.
        try
        {
            return m_pOwner->QueryContinueDrag(fEscapePressed, grfKeyState);
        }
        catch (...)
        {
            return DRAGDROP_S_CANCEL;
        }
    }
    STDMETHOD(GiveFeedback)(DWORD dwEffect) override
    {
        try
        {
            return m_pOwner->GiveFeedback(dwEffect);
        }
        catch (...)
        {
            return DRAGDROP_S_USEDEFAULTCURSORS;
        }
    }

private:
    COleDropSource* m_pOwner;
    ULONG m_nRefs = 0;
};

// The adapter merely stores the pointer here, so passing this before construction has finished
// calls nothing on the owner.
COleDropSource::COleDropSource() : m_pDropSource(new XDropSource(this)) {}

COleDropSource::~COleDropSource()
{
    // Deleted whatever its reference count, so pointers from GetDropSource must not be used after
    // this object is gone.
    delete m_pDropSource;
}

// Escape is tested first, so it cancels even if the buttons are already up. Modifier keys are
// masked out: left button plus Ctrl (0x0001 | 0x0008) leaves 1 and the drag continues, while Ctrl
// alone leaves 0 and drops.
SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (bEscapePressed)
        return DRAGDROP_S_CANCEL;
    if ((dwKeyState & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT /*dropEffect*/)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL COleDropSource::OnBeginDrag(CWnd* /*pWnd*/)
{
    return TRUE;
}

// Returns a borrowed pointer without adding a reference.
IDropSource* COleDropSource::GetDropSource()
{
    return m_pDropSource;
}

// ---------------------------------------------------------------------------
// COleDataSource

class COleDataSource::XDataObject : public IDataObject
{
public:
    explicit XDataObject(COleDataSource* pOwner) : m_pOwner(pOwner) {}
    virtual ~XDataObject() {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
        {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    STDMETHOD_(ULONG, Release)() override { return m_nRefs > 0 ? --m_nRefs : 0; }

    STDMETHOD(GetData)(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat == nullptr || pMedium == nullptr)
            return E_INVALIDARG;
        // tymed is a bit mask, so a request offering several media passes as long as global memory
        // is among them.
        if ((pFormat->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        HGLOBAL hCopy = m_pOwner->CopyCachedData(pFormat->cfFormat);
        if (hCopy == nullptr)
            return DV_E_FORMATETC;
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hCopy;
        // With no release object, the receiver owns the handle and frees it; this is why it gets a
        // copy and not the cached block.
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHOD(GetDataHere)(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHOD(QueryGetData)(FORMATETC* pFormat) override
    {
        if (pFormat == nullptr)
            return E_INVALIDARG;
        if ((pFormat->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        for (const auto& block : m_pOwner->m_blocks)
        {
            if (block.first == pFormat->cfFormat)
                return S_OK;
        }
        return DV_E_FORMATETC;
    }
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC*, FORMATETC* pOut) override
    {
        if (pOut != nullptr)
            pOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(SetData)(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_POINTER;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        // Formats are listed in the order they were first cached, because CacheGlobalData replaces
        // an existing entry in place.
        for (const auto& block : m_pOwner->m_blocks)
            formats.push_back(FORMATETC{block.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
    }
    STDMETHOD(DAdvise)(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(DUnadvise)(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    COleDataSource* m_pOwner;
    ULONG m_nRefs = 0;
};

COleDataSource::COleDataSource() : m_pDataObject(new XDataObject(this)) {}

COleDataSource::~COleDataSource()
{
    // Frees the cached blocks still held; the adapter's deletion does not touch them.
    Empty();
    delete m_pDataObject;
}

// Takes ownership of hGlobal, which the caller must no longer free. Each format has at most one
// entry, so caching it again replaces the earlier block.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC /*lpFormatEtc*/)
{
    for (auto& block : m_blocks)
    {
        if (block.first == cfFormat)
        {
            // Caching the same handle again must not free it, or the entry would keep a dead
            // handle.
            if (block.second != nullptr && block.second != hGlobal)
                ::GlobalFree(block.second);
            block.second = hGlobal;
            return;
        }
    }
    m_blocks.emplace_back(cfFormat, hGlobal);
}

void COleDataSource::Empty()
{
    for (auto& block : m_blocks)
    {
        if (block.second != nullptr)
            ::GlobalFree(block.second);
    }
    m_blocks.clear();
}

// The caller owns the returned handle. Returns nullptr if the format is not cached, its block is
// null or allocation fails.
HGLOBAL COleDataSource::CopyCachedData(CLIPFORMAT cfFormat) const
{
    for (const auto& block : m_blocks)
    {
        if (block.first != cfFormat || block.second == nullptr)
            continue;
        // GlobalSize gives the allocated size, which can exceed the size first requested, so the
        // copy may carry trailing bytes.
        const SIZE_T nSize = ::GlobalSize(block.second);
        HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
        if (hCopy == nullptr)
            return nullptr;
        const void* pSrc = ::GlobalLock(block.second);
        void* pDst = ::GlobalLock(hCopy);
        if (pSrc != nullptr && pDst != nullptr)
            memcpy(pDst, pSrc, nSize);
        ::GlobalUnlock(hCopy);
        ::GlobalUnlock(block.second);
        return hCopy;
    }
    return nullptr;
}

IDataObject* COleDataSource::GetDataObject()
{
    return m_pDataObject;
}

namespace {

// Whether a drag pending inside rcStart (screen coordinates) begins: the
// cursor leaves the rectangle, or the drag delay passes, with a button held.
// False when every button is up, a button release or Escape comes first.
// Only mouse and key messages are taken from the queue meanwhile.
bool WaitForDragStart(const RECT& rcStart)
{
    const int64_t nStart = CClock::Get().SteadyMilliseconds();
    const int64_t nDelay = ::GetProfileIntA("windows", "DragDelay", DD_DEFDRAGDELAY);
    for (;;)
    {
        MSG msg;
        // Queued messages are drained before the button state is read, so a quick release and new
        // press still ends the wait.
        while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD))
        {
            switch (msg.message)
            {
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                return false;
            default:
                break;
            }
        }
        while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD))
        {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                return false;
        }
        const bool bHeld = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 ||
                           (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0 ||
                           (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
        if (!bHeld)
            return false;
        POINT pt = {};
        ::GetCursorPos(&pt);
        // PtInRect excludes the right and bottom edges: with right = 14, x = 13 is inside and x =
        // 14 starts the drag. An empty rectangle contains no point, so a held button starts it at
        // once.
        if (!::PtInRect(&rcStart, pt))
            return true;
        const int64_t nPassed = CClock::Get().SteadyMilliseconds() - nStart;
        // Returning here keeps the remaining time positive for the unsigned wait below: of a 200
        // ms delay, 170 passed gives a 30 ms wait, and 20 passed is capped at 50.
        if (nPassed >= nDelay)
            return true;
        // Woken by input or, at the latest, when the delay is over (a
        // stopped test clock: again after a short while).
        const DWORD nWait = DWORD(nDelay - nPassed < 50 ? nDelay - nPassed : 50);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nWait, QS_INPUT);
    }
}

} // namespace

// Blocks until the drag ends. A null lpRectStartDrag skips the wait and starts at once.
DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pSource)
{
    // Declared at function scope because its adapter must outlive the system call below.
    COleDropSource defaultSource;
    if (pSource == nullptr)
        pSource = &defaultSource;
    if (lpRectStartDrag != nullptr && !WaitForDragStart(*lpRectStartDrag))
        return DROPEFFECT_NONE;
    DWORD dwEffect = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(m_pDataObject, pSource->GetDropSource(), dwEffects, &dwEffect);
    // An effect is reported only for a completed drop; cancellation and errors both give
    // DROPEFFECT_NONE.
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}
