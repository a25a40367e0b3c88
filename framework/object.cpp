#include "framework/object.h"

#include <cstring>
#include <new>

#include "framework/exceptions.h"

// The root class has no base and no factory.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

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
    static CRuntimeClass* s_pHead = nullptr;
    return s_pHead;
}

} // namespace

void AFXAPI AfxClassInit(CRuntimeClass* pNewClass)
{
    CRuntimeClass*& head = ClassListHead();
    for (CRuntimeClass* p = head; p != nullptr; p = p->m_pNextClass)
        if (p == pNewClass)
            return; // already registered
    pNewClass->m_pNextClass = head;
    head = pNewClass;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* p = ClassListHead(); p != nullptr; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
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
    return nullptr;
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    if (pObject != nullptr && pObject->IsKindOf(pClass))
        return pObject;
    return nullptr;
}
