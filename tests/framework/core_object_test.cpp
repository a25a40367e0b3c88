// Run-time classes, dynamic creation and exceptions thrown as pointers.
#include <gtest/gtest.h>

#include "framework/exceptions.h"
#include "framework/object.h"
#include "framework/archive.h"
#include "framework/file.h"

// Checks run-time class records, creation of objects from them, a store and load through an
// archive, and exceptions thrown as pointers. The sample classes differ in what their macros
// declare and in where the CObject part lies, so pointer adjustment is tested along with the
// lookups. The destructors of ICoreTheme, CCoreShape and CCoreThemed add to g_destroyed, and a
// test that reads it sets it to zero first. The macro tests count living exceptions in
// g_liveExceptions, which tells a leak from a double release.
static int g_destroyed = 0;

class CCoreShape : public CObject
{
    DECLARE_SERIAL(CCoreShape)
public:
    CCoreShape() {}
    ~CCoreShape() override { ++g_destroyed; }
};

// Derives from a serial class but declares only dynamic creation, so it can be found by name and
// created, yet is not serializable itself.
class CCoreCircle : public CCoreShape
{
    DECLARE_DYNCREATE(CCoreCircle)
};

class CCoreOnlyDynamic : public CObject
{
    DECLARE_DYNAMIC(CCoreOnlyDynamic)
};

// A second polymorphic base mixed in ahead of the CObject one.
struct ICoreTheme
{
    virtual ~ICoreTheme() { ++g_destroyed; }
    virtual int Colour() const { return 7; }
    // Makes this base bigger than a bare vtable pointer, so in a class that lists it first the
    // CObject part starts well past the start of the object.
    int m_padding[3] = {};
};

// With ICoreTheme first, a CObject pointer to this object is not the object's own address, and
// whatever creates, casts or deletes it has to apply the offset.
class CCoreThemed : public ICoreTheme, public CCoreShape
{
    DECLARE_DYNCREATE(CCoreThemed)
public:
    ~CCoreThemed() override { ++g_destroyed; }
    std::string m_name = "themed";
};

class CCoreThrowing : public CObject
{
    DECLARE_DYNCREATE(CCoreThrowing)
public:
    CCoreThrowing() { AfxThrowMemoryException(); }
};

// Serial class whose CObject part is not at the start of the object.
class CCoreSerialMixed : public ICoreTheme, public CObject
{
    DECLARE_SERIAL(CCoreSerialMixed)
public:
    long m_value = 0;
    void Serialize(CArchive& ar) override
    {
        // Both branches must stream the same type in the same order, or loading would read other
        // bytes than storing wrote.
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
};
IMPLEMENT_SERIAL(CCoreSerialMixed, CObject, 2)
IMPLEMENT_SERIAL(CCoreShape, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CCoreCircle, CCoreShape)

// A template layer over any CObject class, with its own run-time class.
template <class BASE>
class CCoreLayer : public ICoreTheme, public BASE
{
    DECLARE_DYNAMIC(CCoreLayer)
};
IMPLEMENT_DYNAMIC_T(CCoreLayer, BASE, CCoreShape)
IMPLEMENT_DYNAMIC(CCoreOnlyDynamic, CObject)
IMPLEMENT_DYNCREATE(CCoreThemed, CCoreShape)
IMPLEMENT_DYNCREATE(CCoreThrowing, CObject)

namespace {

TEST(CoreObject, RuntimeClassFields)
{
    CRuntimeClass* pShape = RUNTIME_CLASS(CCoreShape);
    EXPECT_STREQ("CCoreShape", pShape->m_lpszClassName);
    // The schema holds flag and number together: VERSIONABLE_SCHEMA sets the top bit, and
    // 0x80000000 | 1 is 0x80000001.
    EXPECT_EQ(0x80000001u, pShape->m_wSchema);
    EXPECT_EQ(static_cast<int>(sizeof(CCoreShape)), pShape->m_nObjectSize);
    EXPECT_EQ(RUNTIME_CLASS(CObject), pShape->m_pBaseClass);
    // 0xFFFF marks a class that cannot be serialized. CCoreCircle has it although its base has a
    // real schema.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCoreCircle)->m_wSchema);
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCoreOnlyDynamic)->m_wSchema);
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CCoreOnlyDynamic)->m_pfnCreateObject);
    // With no creation function, CreateObject answers nullptr instead of calling through the null
    // pointer.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CCoreOnlyDynamic)->CreateObject());
}

TEST(CoreObject, IsKindOfWalksTheBases)
{
    CCoreCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCoreCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCoreShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CCoreOnlyDynamic)));
    EXPECT_FALSE(circle.IsSerializable());
    CCoreShape shape;
    EXPECT_TRUE(shape.IsSerializable());
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCoreCircle)));
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CCoreShape, &circle));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCoreCircle, &shape));
}

TEST(CoreObject, TemplateLayerHasARuntimeClass)
{
    CCoreLayer<CCoreShape> layer;
    // The conversion already moves the address past the ICoreTheme part; the virtual calls below
    // have to move it back.
    CObject* p = &layer;
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCoreShape)));
    EXPECT_EQ(RUNTIME_CLASS_T(CCoreLayer, CCoreShape), p->GetRuntimeClass());
    EXPECT_STREQ("CCoreLayer", p->GetRuntimeClass()->m_lpszClassName);
}

TEST(CoreObject, FromNameFindsCreatableClassesExactly)
{
    EXPECT_EQ(RUNTIME_CLASS(CCoreShape), CRuntimeClass::FromName("CCoreShape"));
    EXPECT_EQ(RUNTIME_CLASS(CCoreCircle), CRuntimeClass::FromName("CCoreCircle"));
    // Names must match whole and in case: a small s, or a missing last letter, finds nothing.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CCoreshape"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CCoreShap"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
}

TEST(CoreObject, CreateObjectAndDeleteThroughEitherBase)
{
    g_destroyed = 0;
    CObject* p = RUNTIME_CLASS(CCoreThemed)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCoreShape)));
    // CreateObject returns the address of the CObject part. static_cast subtracts the offset to
    // reach the whole object; a reinterpret_cast would leave m_name and the vtable of Colour at
    // wrong addresses.
    CCoreThemed* pThemed = static_cast<CCoreThemed*>(p);
    EXPECT_EQ("themed", pThemed->m_name);
    EXPECT_EQ(7, pThemed->Colour());
    delete p; // through CObject
    // One each from ~CCoreThemed, ~CCoreShape and ~ICoreTheme, so the virtual destructor ran the
    // whole chain once.
    EXPECT_EQ(3, g_destroyed);

    g_destroyed = 0;
    // The step through CCoreThemed is needed because CObject and ICoreTheme are unrelated types
    // with no static_cast between them.
    ICoreTheme* pTheme = static_cast<CCoreThemed*>(RUNTIME_CLASS(CCoreThemed)->CreateObject());
    delete pTheme; // through the other base
    EXPECT_EQ(3, g_destroyed);
}

TEST(CoreObject, SerialExtractionOperatorAdjustsThePointer)
{
    CMemFile file;
    {
        CCoreSerialMixed original;
        original.m_value = 4242;
        CArchive ar(&file, CArchive::store);
        ar << static_cast<CObject*>(&original);
        // Closing writes out what the archive still buffers, so it has to come before the file is
        // rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CCoreSerialMixed* pRead = nullptr;
    ar >> pRead; // the operator>> that DECLARE_SERIAL declares
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(4242, pRead->m_value);
    // Colour is called through the ICoreTheme part at the start of the object, so it gives 7 only
    // if operator>> turned the CObject address back into that of the full object.
    EXPECT_EQ(7, pRead->Colour());
    EXPECT_EQ(RUNTIME_CLASS(CCoreSerialMixed), pRead->GetRuntimeClass());
    // Reset here because the destructor of original has already added one through ICoreTheme.
    g_destroyed = 0;
    delete pRead;
    // Only ~ICoreTheme counts in this class, hence 1 and not the 3 of CCoreThemed.
    EXPECT_EQ(1, g_destroyed);
}

TEST(CoreObject, CreateObjectNeverThrows)
{
    // The constructor throws a CMemoryException pointer; CreateObject has to catch it and return
    // nullptr, as an escaping exception would fail the test.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CCoreThrowing)->CreateObject());
}

TEST(CoreException, ThrownAndCaughtAsPointers)
{
    struct Case
    {
        void (*thrower)();
        CRuntimeClass* cls;
    };
    Case cases[] = {
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
        {[] { AfxThrowOleException(E_FAIL); }, RUNTIME_CLASS(COleException)},
        {[] { AfxThrowArchiveException(CArchiveException::badClass, "a.dat"); }, RUNTIME_CLASS(CArchiveException)},
        {[] { CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, "b.dat"); }, RUNTIME_CLASS(CFileException)},
    };
    for (auto& c : cases)
    {
        CException* caught = nullptr;
        try
        {
            c.thrower();
        }
        catch (CException* e)
        {
            // The handler's end destroys only the pointer, not the exception it points to, so the
            // object may be examined after the block and must be released with Delete below.
            caught = e;
        }
        ASSERT_NE(nullptr, caught);
        // Compares the exact class, so a thrower that raised a derived class would fail here,
        // where IsKindOf would accept it.
        EXPECT_EQ(c.cls, caught->GetRuntimeClass());
        TCHAR sz[256];
        EXPECT_TRUE(caught->GetErrorMessage(sz, 256)) << c.cls->m_lpszClassName;
        caught->Delete();
    }
}

TEST(CoreException, CausesAndCodes)
{
    try
    {
        AfxThrowArchiveException(CArchiveException::endOfFile, "x.bin");
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(3, e->m_cause);
        EXPECT_STREQ("x.bin", static_cast<LPCTSTR>(e->m_strFileName));
        e->Delete();
    }
    try
    {
        CFileException::ThrowOsError(ERROR_FILE_NOT_FOUND, "y");
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e->m_lOsError);
        e->Delete();
    }
    EXPECT_EQ(CFileException::accessDenied, CFileException::OsErrorToException(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CFileException::diskFull, CFileException::OsErrorToException(ERROR_DISK_FULL));
    // An error code outside the mapping falls back to genericException.
    EXPECT_EQ(CFileException::genericException, CFileException::OsErrorToException(123456));
    EXPECT_EQ(14, static_cast<int>(CFileException::endOfFile));
    EXPECT_EQ(7, static_cast<int>(CArchiveException::badSchema));
    // This exception and the next live on the stack and are only passed to Process for their
    // HRESULT, so neither is thrown or given to Delete.
    COleException ole(E_NOINTERFACE);
    EXPECT_EQ(E_NOINTERFACE, COleException::Process(&ole));
    CMemoryException mem(FALSE);
    EXPECT_EQ(E_OUTOFMEMORY, COleException::Process(&mem));
}

// Exceptions constructed and not yet destroyed: above 0 after a handler means a leak, below 0 a
// second destruction.
int g_liveExceptions = 0;
class CCountedException : public CUserException
{
public:
    CCountedException() { ++g_liveExceptions; }
    ~CCountedException() override { --g_liveExceptions; }
};

TEST(CoreException, MacrosReleaseTheExceptionOnce)
{
    g_liveExceptions = 0;
    int path = 0;
    TRY
    {
        throw new CCountedException;
    }
    CATCH(CMemoryException, e)
    {
        path = 1;
    }
    // The first clause is passed over because CCountedException is no CMemoryException; this one
    // takes it through its base class, so path becomes 2.
    AND_CATCH(CUserException, e)
    {
        path = 2;
    }
    END_CATCH
    EXPECT_EQ(2, path);
    // No Delete was called in the block: the macros themselves release the caught exception when
    // it ends.
    EXPECT_EQ(0, g_liveExceptions);

    // Delete() inside the block is harmless.
    TRY
    {
        throw new CCountedException;
    }
    CATCH_ALL(e)
    {
        e->Delete();
    }
    END_CATCH_ALL
    EXPECT_EQ(0, g_liveExceptions);

    // THROW_LAST hands the same object on to the outer handler.
    CException* outer = nullptr;
    try
    {
        TRY
        {
            throw new CCountedException;
        }
        CATCH(CUserException, e)
        {
            // Leaves the block by an exception, where the release at END_CATCH must be skipped or
            // outer would point to a destroyed object.
            THROW_LAST();
        }
        END_CATCH
    }
    catch (CException* e)
    {
        outer = e;
    }
    ASSERT_NE(nullptr, outer);
    // Still 1: the inner block has given up ownership and the outer code has to call Delete.
    EXPECT_EQ(1, g_liveExceptions);
    outer->Delete();
    EXPECT_EQ(0, g_liveExceptions);

    // THROW(e) of the caught exception also keeps it alive.
    outer = nullptr;
    try
    {
        TRY
        {
            throw new CCountedException;
        }
        CATCH(CUserException, e)
        {
            THROW(e);
        }
        END_CATCH
    }
    catch (CUserException* e)
    {
        outer = e;
    }
    ASSERT_NE(nullptr, outer);
    EXPECT_EQ(1, g_liveExceptions);
    outer->Delete();
    EXPECT_EQ(0, g_liveExceptions);
}

} // namespace
