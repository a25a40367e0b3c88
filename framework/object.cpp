#include "framework/object.h"

#include <cstring>
#include <new>

#include "framework/exceptions.h"

// The root class has no base and no factory.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL, NULL};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

CObject::~CObject() {}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&) {}

namespace {

// Head of the process list of creatable classes. A function-local static of
// trivial type: usable by registrations from any translation unit's static
// constructors, whatever their order.
CRuntimeClass*& ClassListHead()
{
    static CRuntimeClass* s_pHead = NULL;
    return s_pHead;
}

} // namespace

void AFXAPI AfxClassInit(CRuntimeClass* pNewClass)
{
    CRuntimeClass*& head = ClassListHead();
    for (CRuntimeClass* p = head; p != NULL; p = p->m_pNextClass)
        if (p == pNewClass)
            return; // already registered
    pNewClass->m_pNextClass = head;
    head = pNewClass;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    for (CRuntimeClass* p = ClassListHead(); p != NULL; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return NULL;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == NULL)
        return NULL;
    try
    {
        return (*m_pfnCreateObject)();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    return NULL;
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    if (pObject != NULL && pObject->IsKindOf(pClass))
        return pObject;
    return NULL;
}
