// CObject and CRuntimeClass: run-time type information, dynamic creation and
// the class registry that archives use to find a class by name.
#pragma once

#include "framework/platform.h"

class CArchive;
class CObject;
struct CRuntimeClass;

// Schema of classes that are dynamic or creatable but not serialisable.
#define AFX_NOSCHEMA 0xFFFF
// A versionable schema accepts any stored schema (see CArchive::GetObjectSchema).
#ifndef VERSIONABLE_SCHEMA
#define VERSIONABLE_SCHEMA (0x80000000)
#endif

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                        // AFX_NOSCHEMA for classes that are not serial
    CObject*(PASCAL* m_pfnCreateObject)(); // nullptr for classes that are only dynamic
    CRuntimeClass* m_pBaseClass;
    // Next class in the process list of creatable classes. The class objects
    // are declared const; the link is the only member filled in at run time.
    mutable CRuntimeClass* m_pNextClass;

    // A new object of this class, or nullptr when the class is not creatable or
    // the object cannot be allocated (never throws).
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class called exactly lpszClassName, or nullptr.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);

    // Class records of archives (written and read by framework/archive.cpp).
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchema);
};

// Adds a class to the process list. Runs during static initialisation; the
// list head is a function-local static, so the order of translation units
// does not matter.
void AFXAPI AfxClassInit(CRuntimeClass* pNewClass);

struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    static const CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

inline BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

inline BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

// Checked down-casts: nullptr (DYNAMIC_DOWNCAST) when the object is not of the class.
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// ---- declaration macros --------------------------------------------------

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

// ---- implementation macros -----------------------------------------------

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew, class_init)                         \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),       (wSchema), \
                                                         (pfnNew),    RUNTIME_CLASS(base_class_name), nullptr};  \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                           \
    {                                                                                                            \
        return RUNTIME_CLASS(class_name);                                                                        \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* PASCAL class_name::CreateObject()                                                     \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject, nullptr) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                      \
    CObject* PASCAL class_name::CreateObject()                                                      \
    {                                                                                               \
        return new class_name;                                                                      \
    }                                                                                               \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject, nullptr) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                       \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb)                                     \
    {                                                                                               \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                   \
        return ar;                                                                                  \
    }

// Class templates declare DECLARE_DYNAMIC(name) inside the template and
// implement it once for all instances (base_class_name is a concrete class).
#define RUNTIME_CLASS_T(class_name, T1) (const_cast<CRuntimeClass*>(&class_name<T1>::class##class_name))

#define IMPLEMENT_RUNTIMECLASS_T(class_name, T1, base_class_name, wSchema, pfnNew, class_init)                       \
    template <typename T1>                                                                                           \
    const CRuntimeClass class_name<T1>::class##class_name = {#class_name, sizeof(class_name<T1>),         (wSchema), \
                                                             (pfnNew),    RUNTIME_CLASS(base_class_name), nullptr};  \
    template <typename T1>                                                                                           \
    CRuntimeClass* class_name<T1>::GetRuntimeClass() const                                                           \
    {                                                                                                                \
        return RUNTIME_CLASS_T(class_name, T1);                                                                      \
    }

#define IMPLEMENT_DYNAMIC_T(class_name, T1, base_class_name) \
    IMPLEMENT_RUNTIMECLASS_T(class_name, T1, base_class_name, 0xFFFF, nullptr, nullptr)

// ---- diagnostics ------------------------------------------------------------

#ifndef ASSERT_KINDOF
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#endif

// Without a debug heap these only tell a null pointer from a usable one.
inline BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL bReadWrite = TRUE)
{
    (void)bReadWrite;
    return lp != nullptr || nBytes == 0;
}
inline BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength = -1)
{
    (void)nLength;
    return lpsz != nullptr;
}
inline BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength = -1)
{
    (void)nLength;
    return lpsz != nullptr;
}

#ifndef ASSERT_POINTER
#define ASSERT_POINTER(p, type) ASSERT(((p) != nullptr) && AfxIsValidAddress((p), sizeof(type), FALSE))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT(((p) == nullptr) || AfxIsValidAddress((p), sizeof(type), FALSE))
#endif
