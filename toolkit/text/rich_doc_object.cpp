/*
 * Keeps named document objects (images, parsed texts and containers of further objects) and moves
 * them to and from MFC archives. A container owns what it holds and files it under a normalized
 * name, so lookups ignore case and surrounding quotes or dots. Archiving is recursive:
 * SerializeRichDocObject writes or reads a class record and calls the object's Serialize, and the
 * base Serialize calls back into it for the children. One container shared by the program is built
 * on first use and starts out with the default style sheet.
 */
#include "toolkit/text/rich_doc_object.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/text/text_ids.h"

#include <memory>
#include <vector>

// WriteClass puts these class names into the archive and ReadClass finds the class by them, so
// renaming a class makes existing archives unreadable. VERSIONABLE_SCHEMA makes ReadClass report a
// differing schema number instead of throwing.
IMPLEMENT_SERIAL(CExtRichDocObjectBase, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRichDocObjectContainer, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRichDocObjectContainerGlobal, CExtRichDocObjectContainer, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRichDocObjectImage, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRichDocObjectLayoutKeeper, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

// ---- the base object -------------------------------------------------------------------------

CExtRichDocObjectBase::CExtRichDocObjectBase(LPCTSTR pszName) : m_strName(NormalizeName(pszName)) {}

CExtRichDocObjectBase::~CExtRichDocObjectBase() = default;

// Gives the form used both as object name and as map key. Characters are trimmed at the two ends
// only: "'Logo.PNG.'" becomes "logo.png", with its inner dot kept, while "..." and nullptr become
// empty, a name containers refuse.
CString CExtRichDocObjectBase::NormalizeName(LPCTSTR pszName)
{
    CString strName(pszName != nullptr ? pszName : "");
    strName.MakeLower();
    strName.Trim(" \t\r\n'\".");
    return strName;
}

void CExtRichDocObjectBase::Serialize(CArchive& ar)
{
    // The stored order is name, flag word, then a count and the children if bit 0 of the flags is
    // set. An object without children writes 0 and no count, so loading must test the flag before
    // it reads further.
    if (ar.IsStoring())
    {
        ar << m_strName;
        const bool bHasObjects = IsContainer() && GetCount() > 0;
        ar << DWORD(bHasObjects ? 1 : 0);
        if (!bHasObjects)
            return;
        ar << static_cast<DWORD>(GetCount());
        for (POSITION pos = GetStartPosition(); pos != nullptr;)
        {
            CExtRichDocObjectBase* pObject = GetNextObject(pos);
            SerializeRichDocObject(ar, pObject);
        }
        return;
    }
    // The call is virtual, so a container drops its present children before it takes the archived
    // ones; otherwise old names would block new ones, as AddObject is called here without
    // replacing.
    RemoveAll();
    CString strName;
    ar >> strName;
    m_strName = NormalizeName(strName);
    DWORD dwFlags = 0;
    ar >> dwFlags;
    if ((dwFlags & 1) == 0)
        return;
    DWORD nCount = 0;
    ar >> nCount;
    for (; nCount > 0; --nCount)
    {
        CExtRichDocObjectBase* pObject = nullptr;
        // The child is read completely even if it is then refused, which leaves the archive at the
        // start of the next one.
        SerializeRichDocObject(ar, pObject);
        // An object the container does not take (a name already taken, an
        // empty name, or no container at all) is nobody's: it goes.
        if (!AddObject(pObject, false))
            delete pObject;
    }
}

CString CExtRichDocObjectBase::GetName() const
{
    return m_strName;
}

bool CExtRichDocObjectBase::IsContainer() const
{
    return false;
}

bool CExtRichDocObjectBase::IsImage() const
{
    return false;
}

bool CExtRichDocObjectBase::IsLayoutKeeper() const
{
    return false;
}

INT_PTR CExtRichDocObjectBase::GetCount() const
{
    return 0;
}

CExtRichDocObjectBase* CExtRichDocObjectBase::FindObject(LPCTSTR)
{
    return nullptr;
}

// False means that ownership stays with the caller, which still has to delete the object.
bool CExtRichDocObjectBase::AddObject(CExtRichDocObjectBase*, bool)
{
    return false;
}

bool CExtRichDocObjectBase::RemoveObject(LPCTSTR)
{
    return false;
}

void CExtRichDocObjectBase::RemoveAll() {}

POSITION CExtRichDocObjectBase::GetStartPosition() const
{
    return nullptr;
}

// Clearing the position ends a caller's loop even if it passed in something other than nullptr.
CExtRichDocObjectBase* CExtRichDocObjectBase::GetNextObject(POSITION& pos) const
{
    pos = nullptr;
    return nullptr;
}

// ---- containers ---------------------------------------------------------------------------------

CExtRichDocObjectContainer::CExtRichDocObjectContainer(LPCTSTR pszName)
    : CExtRichDocObjectBase(pszName), m_mapObjects(10)
{}

// The objects must be deleted here: the map holds plain void pointers, and in the base destructor
// a virtual RemoveAll would no longer reach this class.
CExtRichDocObjectContainer::~CExtRichDocObjectContainer()
{
    RemoveAll();
}

bool CExtRichDocObjectContainer::IsContainer() const
{
    return true;
}

INT_PTR CExtRichDocObjectContainer::GetCount() const
{
    return m_mapObjects.GetCount();
}

// The returned pointer is borrowed. It is valid until the object is removed, replaced or cleared
// away with the container's contents.
CExtRichDocObjectBase* CExtRichDocObjectContainer::FindObject(LPCTSTR pszName)
{
    const CString strKey = NormalizeName(pszName);
    void* pObject = nullptr;
    if (strKey.IsEmpty() || !m_mapObjects.Lookup(strKey, pObject))
        return nullptr;
    return static_cast<CExtRichDocObjectBase*>(pObject);
}

// On true the container owns the object; on false the caller keeps it. With bReplace, a different
// object under the same key is deleted, so earlier pointers to it become invalid.
bool CExtRichDocObjectContainer::AddObject(CExtRichDocObjectBase* pObject, bool bReplace)
{
    if (pObject == nullptr)
        return false;
    const CString strKey = NormalizeName(pObject->GetName());
    if (strKey.IsEmpty())
        return false;
    void* pOld = nullptr;
    if (m_mapObjects.Lookup(strKey, pOld))
    {
        // The object already held under its name stays as it is.
        if (pOld == pObject)
            return true;
        if (!bReplace)
            return false;
        m_mapObjects.RemoveKey(strKey);
        delete static_cast<CExtRichDocObjectBase*>(pOld);
    }
    m_mapObjects.SetAt(strKey, pObject);
    return true;
}

bool CExtRichDocObjectContainer::RemoveObject(LPCTSTR pszName)
{
    CExtRichDocObjectBase* pObject = FindObject(pszName);
    if (pObject == nullptr)
        return false;
    m_mapObjects.RemoveKey(NormalizeName(pszName));
    delete pObject;
    return true;
}

void CExtRichDocObjectContainer::RemoveAll()
{
    // The pointers are copied out and the map emptied before the first delete, so the map never
    // holds a pointer to a deleted object while destructors run.
    std::vector<CExtRichDocObjectBase*> vecObjects;
    vecObjects.reserve(static_cast<size_t>(m_mapObjects.GetCount()));
    for (POSITION pos = GetStartPosition(); pos != nullptr;)
        vecObjects.push_back(GetNextObject(pos));
    m_mapObjects.RemoveAll();
    for (CExtRichDocObjectBase* pObject : vecObjects)
        delete pObject;
}

POSITION CExtRichDocObjectContainer::GetStartPosition() const
{
    return m_mapObjects.GetStartPosition();
}

CExtRichDocObjectBase* CExtRichDocObjectContainer::GetNextObject(POSITION& pos) const
{
    if (pos == nullptr)
        return nullptr;
    CString strKey;
    void* pObject = nullptr;
    m_mapObjects.GetNextAssoc(pos, strKey, pObject);
    return static_cast<CExtRichDocObjectBase*>(pObject);
}

CExtRichDocObjectContainerGlobal::CExtRichDocObjectContainerGlobal(LPCTSTR pszName)
    : CExtRichDocObjectContainer(pszName)
{
    // If the resource cannot be loaded the text stays empty. The keeper is still added, and
    // SetText then just records the style-sheet kind.
    CString strStyleSheet;
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    if (g_ResourceManager->LoadResourceBuffer(buffer, "CSS", IDR_EXT_RICH_DEFAULT_CSS) && !buffer.IsEmpty())
        strStyleSheet = CString(reinterpret_cast<const char*>(buffer.GetBuffer()), static_cast<int>(buffer.GetSize()));
    std::unique_ptr<CExtRichDocObjectLayoutKeeper> pKeeper(
        new CExtRichDocObjectLayoutKeeper(g_szDefaultStyleSheetName));
    CExtRichDocObjectLayoutKeeper* pDefault = pKeeper.get();
    if (!AddObject(pKeeper.get(), false))
        return;
    // The container has owned the keeper since AddObject succeeded, so the smart pointer must let
    // go; pDefault remains usable for filling it.
    pKeeper.release();
    pDefault->SetText(strStyleSheet, CExtRichContentLayout::CONTENT_STYLE_SHEET, 0, 0, true);
}

CExtRichDocObjectContainerGlobal::~CExtRichDocObjectContainerGlobal() = default;

CExtRichDocObjectContainerGlobal& GetGlobalRichDocObjectContainer()
{
    // Built by the first call and destroyed at exit. The constructor uses g_ResourceManager, which
    // must therefore be set before that call.
    static CExtRichDocObjectContainerGlobal s_container;
    return s_container;
}

// ---- images ------------------------------------------------------------------------------------

CExtRichDocObjectImage::CExtRichDocObjectImage(LPCTSTR pszName)
    : CExtRichDocObjectBase(pszName), m_pBitmap(new CExtBitmap), m_nAlpha(255)
{}

CExtRichDocObjectImage::~CExtRichDocObjectImage()
{
    delete m_pBitmap;
}

// The bitmap follows the base data directly, so both directions have to keep this order.
void CExtRichDocObjectImage::Serialize(CArchive& ar)
{
    CExtRichDocObjectBase::Serialize(ar);
    m_pBitmap->Serialize(ar);
}

bool CExtRichDocObjectImage::IsImage() const
{
    return true;
}

CExtBitmap& CExtRichDocObjectImage::GetBitmap()
{
    return *m_pBitmap;
}

BYTE CExtRichDocObjectImage::GetAlpha() const
{
    return m_nAlpha;
}

void CExtRichDocObjectImage::SetAlpha(BYTE nAlpha)
{
    m_nAlpha = nAlpha;
}

// ---- kept documents ------------------------------------------------------------------------------

CExtRichDocObjectLayoutKeeper::CExtRichDocObjectLayoutKeeper(LPCTSTR pszName)
    : CExtRichDocObjectBase(pszName), m_layout(nullptr, CExtRichContentLayout::CONTENT_MARKUP, 0)
{}

CExtRichDocObjectLayoutKeeper::~CExtRichDocObjectLayoutKeeper() = default;

void CExtRichDocObjectLayoutKeeper::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // Layout and text are emptied before anything is read, so an archive exception leaves no
        // old content behind.
        m_layout.Clear(true);
        m_strText.Empty();
    }
    CExtRichDocObjectBase::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_strText;
        ar << static_cast<LONG>(m_layout.m_nContentKind);
        return;
    }
    CString strText;
    LONG nKind = 0;
    ar >> strText >> nKind;
    if (!strText.IsEmpty())
    {
        m_strText = strText;
        // The archive holds the source text and its kind, not the parsed layout, so the layout is
        // rebuilt here with both flag arguments 0.
        m_layout.SetContent(m_strText, nKind, 0, 0, true);
    }
    else if (nKind >= CExtRichContentLayout::CONTENT_NONE && nKind <= CExtRichContentLayout::CONTENT_PLAIN)
    {
        // Without text there is nothing to parse. The kind alone is restored, provided it lies
        // between CONTENT_NONE and CONTENT_PLAIN; another value is ignored.
        m_layout.m_nContentKind = nKind;
    }
}

bool CExtRichDocObjectLayoutKeeper::IsLayoutKeeper() const
{
    return true;
}

CString CExtRichDocObjectLayoutKeeper::GetText() const
{
    return m_strText;
}

// Empty or null text counts as success and leaves an empty layout of the given kind. Otherwise the
// result is that of SetContent, and the text is kept even when that is false.
bool CExtRichDocObjectLayoutKeeper::SetText(const char* pszText, int nKind, UINT nDtFormat, DWORD dwExtendedFlags,
                                            bool bClearAll)
{
    m_layout.Clear(bClearAll);
    m_strText.Empty();
    if (pszText == nullptr || pszText[0] == '\0')
    {
        m_layout.m_nContentKind = nKind;
        return true;
    }
    m_strText = pszText;
    return m_layout.SetContent(m_strText, nKind, nDtFormat, dwExtendedFlags, bClearAll);
}

CExtRichContentLayout& CExtRichDocObjectLayoutKeeper::GetLayout()
{
    return m_layout;
}

// ---- the archive form of any document object ----------------------------------------------------

void SerializeRichDocObject(CArchive& ar, CExtRichDocObjectBase*& pObject)
{
    if (ar.IsStoring())
    {
        if (pObject == nullptr)
            AfxThrowInvalidArgException();
        // Only the class is recorded, not the object's identity, so an object stored twice is
        // loaded as two separate objects.
        ar.WriteClass(pObject->GetRuntimeClass());
        pObject->Serialize(ar);
        return;
    }
    pObject = nullptr;
    // The depth of the objects being loaded on this thread.
    static thread_local int s_nLoadingDepth = 0;
    // Nested containers re-enter this function once per level. The test comes before the guard
    // counts up, so a refused level leaves the depth unchanged; with a limit of 3, a fourth nested
    // load would throw.
    if (s_nLoadingDepth >= kMaxRichDocObjectNesting)
        AfxThrowArchiveException(CArchiveException::genericException);
    struct DepthGuard
    {
        // The destructor also runs when an exception passes through, so a failed load does not use
        // up depth for later loads on this thread.
        DepthGuard() { ++s_nLoadingDepth; }
        ~DepthGuard() { --s_nLoadingDepth; }
    } depth;
    // The class is checked before anything of it is made: a class of
    // another family never gets constructed from an archive here.
    UINT nSchema = 0;
    CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CExtRichDocObjectBase), &nSchema);
    if (pClass == nullptr || pClass->m_pfnCreateObject == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    CObject* pCreated = pClass->CreateObject();
    CExtRichDocObjectBase* pNew = DYNAMIC_DOWNCAST(CExtRichDocObjectBase, pCreated);
    // A null result has two causes: creation returned nothing, reported as lack of memory, or the
    // object is of the wrong class and is deleted first.
    if (pNew == nullptr)
    {
        delete pCreated;
        if (pCreated == nullptr)
            AfxThrowMemoryException();
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    // Serialize can throw halfway through. The guard then deletes the partly loaded object, and
    // pObject is still nullptr for the caller.
    std::unique_ptr<CExtRichDocObjectBase> pGuard(pNew);
    ar.SetObjectSchema(nSchema);
    pNew->Serialize(ar);
    pObject = pGuard.release();
}
