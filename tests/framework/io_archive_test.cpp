/*
 * Pins down, byte for byte, the format that CArchive writes and accepts, and the exception cause
 * for each kind of refusal. Typically StoreImage produces an image that is compared with bytes
 * spelled out by hand, and LoadImage then reads it back. ArchiveCause turns a thrown exception
 * into a number that can be compared. Small serializable classes supply object graphs and schemas,
 * and construction counters show whether a refused record still created an object. Classes and
 * objects share one index sequence starting at 1, so the order of writes decides the tags expected
 * in the images. Objects read from an archive belong to the test, which deletes them.
 */
#include <gtest/gtest.h>

#include "framework/archive.h"
#include "framework/datetime.h"

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs f on a storing archive over a memory file and answers the bytes.
Bytes StoreImage(const std::function<void(CArchive&)>& f)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        f(ar);
        // Close moves what is still buffered into the file, so the length and the bytes taken
        // below are complete.
        ar.Close();
    }
    const ULONGLONG n = file.GetLength();
    // Detach hands the memory block over to the caller. It is copied into the vector and then
    // released with free, not delete, because CMemFile allocates with the malloc family.
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    free(p);
    return bytes;
}

// Runs f on a loading archive over a copy of the bytes.
void LoadImage(Bytes bytes, const std::function<void(CArchive&)>& f)
{
    // The file works on the function's own copy, which is writable and outlives both file and
    // archive, even when f throws.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    f(ar);
}

// The cause of the CArchiveException f throws, or -1 when it throws none.
int ArchiveCause(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (CArchiveException* e)
    {
        // The cause is copied first because Delete destroys the exception. MFC-style exceptions
        // are thrown by pointer, and whoever catches one has to delete it. Other exception types
        // pass through.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Joins byte groups so that a class name can stand as text between the binary parts of an expected
// image.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Ascii(const char* s)
{
    // The terminating NUL is left out, because a class name in an archive is preceded by its
    // length and not terminated.
    return Bytes(s, s + strlen(s));
}

} // namespace

// A node of an object graph: a value and a reference to another node.
class CIoNode : public CObject
{
    DECLARE_SERIAL(CIoNode)
public:
    CIoNode() { ++s_constructed; }
    // Both branches handle the value first and the reference second, since the image carries no
    // field names or types to sort them by.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_value;
            // The first time a peer is met, its whole record is written here, recursively. After
            // that only its index is written, which is what ends a cycle such as a to b to a.
            ar << m_pPeer;
        }
        else
        {
            ar >> m_value;
            // A cycle can only be resolved if the archive enters an object in its map before
            // calling Serialize: the peer may refer back to this node while it is still being
            // read.
            ar >> m_pPeer;
        }
    }
    LONG m_value = 0;
    // Not owned: the node never deletes its peer, so in a cycle each node is deleted exactly once
    // by the test.
    CIoNode* m_pPeer = nullptr;
    // Runs on across tests, so they compare the difference before and after a step and not the
    // absolute count.
    static int s_constructed;
};
int CIoNode::s_constructed = 0;
// The last argument is the schema number stored with the class name, visible as 01 00 in the
// images below.
IMPLEMENT_SERIAL(CIoNode, CObject, 1)

// A class with a versionable schema: reads every stored version.
class CIoVersioned : public CObject
{
    DECLARE_SERIAL(CIoVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // Nothing is written when storing, so the image of such an object is its class record
        // alone.
        if (ar.IsLoading())
        {
            m_loadedSchema = ar.GetObjectSchema();
            // The first call hands the schema out and clears it, so this second one is expected to
            // give UINT(-1).
            m_schemaAskedAgain = ar.GetObjectSchema();
        }
    }
    UINT m_loadedSchema = 0;
    UINT m_schemaAskedAgain = 0;
};
// The stored schema is 2. VERSIONABLE_SCHEMA only tells the loader to accept other versions and
// does not appear in the image.
IMPLEMENT_SERIAL(CIoVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// Not derived from CIoNode; counts its constructions.
class CIoOther : public CObject
{
    DECLARE_SERIAL(CIoOther)
public:
    CIoOther() { ++s_constructed; }
    static int s_constructed;
};
int CIoOther::s_constructed = 0;
IMPLEMENT_SERIAL(CIoOther, CObject, 1)

TEST(Archive, ScalarsAreLittleEndianAndPacked)
{
    const Bytes image = StoreImage([](CArchive& ar) {
        // Each value takes just its own width with no padding, so the WORD already starts at
        // offset 1. Together they make 51 bytes, with int and unsigned taking four and bool one.
        ar << BYTE(0x01) << WORD(0x0302) << LONG(-2) << DWORD(0x07060504) << 1.5f << 2.25 << LONGLONG(-3)
           << ULONGLONG(0x1122334455667788ULL) << int(0x0A0B0C0D) << short(-1) << 'z' << 5u << true;
    });
    const Bytes expected = {0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x06,
                            0x07, 0x00, 0x00, 0xC0, 0x3F,                   // 1.5f
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40, // 2.25
                            0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // -3
                            0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x0D, 0x0C,
                            0x0B, 0x0A, 0xFF, 0xFF, 'z',  0x05, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(image, expected);

    LoadImage(image, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD dw;
        float f;
        double d;
        LONGLONG ll;
        ULONGLONG ull;
        int i;
        short s;
        char c;
        unsigned u;
        bool flag;
        // The image holds no type marks, so the variables must repeat the order and the widths of
        // the stored values exactly.
        ar >> b >> w >> l >> dw >> f >> d >> ll >> ull >> i >> s >> c >> u >> flag;
        EXPECT_EQ(b, 0x01);
        EXPECT_EQ(w, 0x0302);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x07060504u);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, 2.25);
        EXPECT_EQ(ll, -3);
        EXPECT_EQ(ull, 0x1122334455667788ULL);
        EXPECT_EQ(i, 0x0A0B0C0D);
        EXPECT_EQ(s, -1);
        EXPECT_EQ(c, 'z');
        EXPECT_EQ(u, 5u);
        EXPECT_TRUE(flag);
    });
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case
    {
        int length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. 0xFF announces a WORD, and a WORD of 0xFFFF announces a
    // DWORD. 0xFFFE already needs the long form, because FF FE FF is the mark for UTF-16 text. As
    // an example, 70000 is 0x00011170 and is stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += char('a' + i % 26);
        const Bytes image = StoreImage([&](CArchive& ar) { ar << text; });
        // The sum leaves no room for a terminator: the prefix alone tells where the text ends.
        ASSERT_EQ(image.size(), c.prefix.size() + size_t(c.length));
        EXPECT_EQ(Bytes(image.begin(), image.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(0, memcmp(image.data() + c.prefix.size(), static_cast<LPCTSTR>(text), size_t(c.length)));
        // A C string is written in the same form.
        EXPECT_EQ(StoreImage([&](CArchive& ar) { ar << static_cast<LPCSTR>(text); }), image);

        // Starts with some text so that the case of length 0 shows that reading replaces the old
        // content.
        CString back("previous");
        LoadImage(image, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.GetLength(), c.length);
        EXPECT_TRUE(back == text);
    }
}

TEST(Archive, MultiMegabyteStringsReadInPieces)
{
    CString text;
    LPTSTR p = text.GetBufferSetLength(3000001);
    // A period of 23 makes a lost or repeated piece shift the letters, unless its size happens to
    // be a multiple of 23.
    for (int i = 0; i < 3000001; ++i)
        p[i] = char('a' + i % 23);
    text.ReleaseBuffer(3000001);
    const Bytes image = StoreImage([&](CArchive& ar) { ar << text << BYTE(0x5A); });
    // 3000001 is 0x002DC6C1, stored low byte first after the two escapes.
    const Bytes prefix = {0xFF, 0xFF, 0xFF, 0xC1, 0xC6, 0x2D, 0x00};
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 7), prefix);
    LoadImage(image, [&](CArchive& ar) {
        CString back;
        BYTE tail = 0;
        // The trailing byte comes out right only if the string reader stops exactly at the end of
        // its text.
        ar >> back >> tail;
        EXPECT_TRUE(back == text);
        EXPECT_EQ(tail, 0x5A);
    });
}

TEST(Archive, ReadsUtf16StringsIntoTheAnsiCodePage)
{
    // The expected bytes hold only for code page 1252, where U+00E1 becomes E1 and U+20AC becomes
    // 80.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page is " << ::GetACP();
    // FF FEFF marks UTF-16; then the usual prefix counts 16-bit units.
    const Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x03, 0xE1, 0x00, 'b', 0x00, 0xAC, 0x20};
    CString text;
    LoadImage(shortForm, [&](CArchive& ar) { ar >> text; });
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // \xE1 escape.
    EXPECT_STREQ(static_cast<LPCTSTR>(text), "\xE1"
                                             "b\x80");

    // 300 units: the WORD length after the marker.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    // The length bytes 2C 01 are 0x012C = 300 units, so 600 bytes of text follow.
    for (int i = 0; i < 300; ++i)
    {
        longForm.push_back(BYTE('A' + i % 26));
        longForm.push_back(0);
    }
    LoadImage(longForm, [&](CArchive& ar) { ar >> text; });
    ASSERT_EQ(text.GetLength(), 300);
    EXPECT_EQ(text[299], char('A' + 299 % 26));
}

TEST(Archive, CountsUseAWordBelowFFFF)
{
    struct Case
    {
        DWORD_PTR count;
        Bytes image;
    };
    // 0xFFFF in the WORD announces a DWORD, so a count of exactly 0xFFFF must use the long form
    // too. 0x12345 becomes FF FF and then 45 23 01 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StoreImage([&](CArchive& ar) { ar.WriteCount(c.count); }), c.image);
        DWORD_PTR back = 0;
        LoadImage(c.image, [&](CArchive& ar) { back = ar.ReadCount(); });
        EXPECT_EQ(back, c.count);
    }
}

TEST(Archive, ObjectGraphStoresSharedObjectsOnce)
{
    CIoNode a, b;
    a.m_value = 7;
    b.m_value = 9;
    a.m_pPeer = &b;
    b.m_pPeer = &a;
    const Bytes image = StoreImage([&](CArchive& ar) {
        // Storing a also stores b through the peer reference. The next line therefore finds b in
        // the map and adds only its index 3.
        ar << &a;
        ar << &b;
        ar << static_cast<CObject*>(nullptr);
    });
    // Class index 1, a = 2, b = 3.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00},
        Ascii("CIoNode"),         // new class
        {0x07, 0x00, 0x00, 0x00}, // a.m_value
        {0x01, 0x80},             // class 1 again: b
        {0x09, 0x00, 0x00, 0x00}, // b.m_value
        {0x02, 0x00},             // b.m_pPeer = a
        {0x03, 0x00},             // b again
        {0x00, 0x00},             // nullptr
    });
    EXPECT_EQ(image, expected);

    // The counter already includes a and b above, so only the growth during loading is checked.
    const int before = CIoNode::s_constructed;
    LoadImage(image, [&](CArchive& ar) {
        CIoNode* pA = nullptr;
        CIoNode* pB = nullptr;
        // Starts out non-null so that the comparison below shows the null tag was really read into
        // it.
        CObject* pNull = &a;
        ar >> pA >> pB >> pNull;
        ASSERT_NE(pA, nullptr);
        ASSERT_NE(pB, nullptr);
        EXPECT_EQ(pA->m_value, 7);
        EXPECT_EQ(pB->m_value, 9);
        EXPECT_EQ(pA->m_pPeer, pB);
        EXPECT_EQ(pB->m_pPeer, pA);
        EXPECT_EQ(pNull, nullptr);
        // Neither node owns the other, so both are deleted here, even though each points at the
        // other.
        delete pA;
        delete pB;
    });
    EXPECT_EQ(CIoNode::s_constructed - before, 2);
}

TEST(Archive, BigIndexesUseTheLongTags)
{
    // 0x7FFE mapped objects take indexes 1..0x7FFE; the class then gets
    // 0x7FFF and the node 0x8000, both beyond the short tags.
    static char keys[0x7FFE];
    CIoNode node;
    node.m_value = 5;
    const Bytes image = StoreImage([&](CArchive& ar) {
        // Each char lends a distinct address to fill one map entry, without building 32766 nodes.
        // No CObject lies behind these pointers, so they may be mapped but not stored.
        for (char& k : keys)
            ar.MapObject(reinterpret_cast<const CObject*>(&k));
        ar << &node;
        ar << &node;
        ar.WriteClass(RUNTIME_CLASS(CIoNode));
    });
    // 0x7FFF is the escape for a DWORD index. The first record needs none, since a new class is
    // announced by FF FF and its index is implied. In the DWORD form the top bit marks a class,
    // hence 0x80000000 | 0x7FFF = 0x80007FFF.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00},
        Ascii("CIoNode"),
        {0x05, 0x00, 0x00, 0x00, 0x00, 0x00}, // m_value, m_pPeer nullptr
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}, // node: 0x7FFF, DWORD 0x8000
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, // class: 0x7FFF, DWORD 0x80007FFF
    });
    EXPECT_EQ(image, expected);

    LoadImage(image, [&](CArchive& ar) {
        // The loading map has to advance by the same number of entries before the first read, or
        // the stored indexes would point elsewhere. Null entries take up an index as well.
        for (size_t i = 0; i < sizeof keys; ++i)
            ar.MapObject(nullptr);
        CIoNode* p1 = nullptr;
        CIoNode* p2 = nullptr;
        ar >> p1 >> p2;
        EXPECT_EQ(p1, p2);
        ASSERT_NE(p1, nullptr);
        EXPECT_EQ(p1->m_value, 5);
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject)), RUNTIME_CLASS(CIoNode));
        // p1 and p2 are the same object, so there is just one delete.
        delete p1;
    });
}

TEST(Archive, ClassRecordsReadBackByName)
{
    const Bytes image = StoreImage([](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CIoNode));
        ar.WriteClass(RUNTIME_CLASS(CIoNode));
        // SerializeClass works in both directions: it writes the record here and reads and checks
        // it in the loading half below.
        ar.SerializeClass(RUNTIME_CLASS(CIoVersioned));
    });
    const Bytes expected = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00},
                                   Ascii("CIoNode"),
                                   {0x01, 0x80},
                                   {0xFF, 0xFF, 0x02, 0x00, 0x0C, 0x00},
                                   Ascii("CIoVersioned")});
    EXPECT_EQ(image, expected);

    LoadImage(image, [](CArchive& ar) {
        UINT schema = 0;
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(CIoNode));
        EXPECT_EQ(schema, 1u);
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CIoNode));
        // The second record is only the tag 01 80 and carries no schema, yet 1 is reported: the
        // archive remembers the schema with the class. Asking again gives UINT(-1).
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        EXPECT_EQ(ar.GetObjectSchema(), UINT(-1));
        ar.SerializeClass(RUNTIME_CLASS(CIoVersioned));
        EXPECT_EQ(ar.GetObjectSchema(), 2u);
    });
}

TEST(Archive, SchemaMismatch)
{
    // CIoNode has schema 1: a stored 2 is refused.
    const Bytes wrong = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00}, Ascii("CIoNode"), {0, 0, 0, 0, 0, 0}});
    // The six zero bytes complete the object with a value of 0 and a null peer, so the refusal can
    // come only from the schema and not from running out of data.
    const int before = CIoNode::s_constructed;
    EXPECT_EQ(ArchiveCause([&] { LoadImage(wrong, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CIoNode)); }); }),
              CArchiveException::badSchema);
    EXPECT_EQ(CIoNode::s_constructed, before);

    // A versionable class reads any stored schema and reports it once.
    const Bytes older = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Ascii("CIoVersioned")});
    LoadImage(older, [](CArchive& ar) {
        CObject* p = ar.ReadObject(RUNTIME_CLASS(CIoVersioned));
        ASSERT_NE(p, nullptr);
        auto* v = static_cast<CIoVersioned*>(p);
        EXPECT_EQ(v->m_loadedSchema, 1u);
        EXPECT_EQ(v->m_schemaAskedAgain, UINT(-1));
        delete p;
    });
}

TEST(Archive, BadClassIsRefusedBeforeConstruction)
{
    const Bytes other = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CIoOther")});
    // CIoOther is registered and creatable but not derived from CIoNode. The unchanged counter
    // shows that the type is checked before anything is constructed.
    const int before = CIoOther::s_constructed;
    EXPECT_EQ(ArchiveCause([&] { LoadImage(other, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CIoNode)); }); }),
              CArchiveException::badClass);
    EXPECT_EQ(CIoOther::s_constructed, before);

    const Bytes unknown = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Ascii("CNoSuchClass")});
    EXPECT_EQ(ArchiveCause([&] { LoadImage(unknown, [](CArchive& ar) { ar.ReadClass(); }); }),
              CArchiveException::badClass);

    // A name with an embedded NUL does not match the shorter class name.
    const Bytes embedded = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Ascii("CIoNode"), {0, 'x'}});
    // The stored length is 9: seven letters, the NUL and an x. A comparison that stopped at the
    // NUL would wrongly accept it as CIoNode.
    EXPECT_EQ(ArchiveCause([&] { LoadImage(embedded, [](CArchive& ar) { ar.ReadClass(); }); }),
              CArchiveException::badClass);

    // A dynamic class that is not creatable is refused too.
    const Bytes file = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00}, Ascii("CFile")});
    // No class is asked for, so the ancestry check does not apply and the refusal comes from CFile
    // having no way to be created.
    EXPECT_EQ(ArchiveCause([&] { LoadImage(file, [](CArchive& ar) { ar.ReadObject(nullptr); }); }),
              CArchiveException::badClass);
}

TEST(Archive, IndexesBeyondTheMap)
{
    const Bytes cases[] = {
        {0x05, 0x00},                         // object 5 of an empty map
        {0x05, 0x80},                         // class 5
        {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, // big object index
        // Class 1 read, then "class" 2 which is the object, not a class.
        Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CIoOther"), {0x02, 0x80}}),
        // Object 1 where 1 is a class.
        Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CIoOther"), {0x01, 0x00}}),
    };
    for (const Bytes& image : cases)
    {
        SCOPED_TRACE(image.size());
        // Declared outside the lambdas so that objects read before the exception survive it and
        // can be deleted afterwards.
        std::vector<CObject*> read;
        EXPECT_EQ(ArchiveCause([&] {
                      LoadImage(image, [&](CArchive& ar) {
                          // Only an exception ends this loop. If a bad index were let through, the
                          // reads would run on to the end of the data and report endOfFile, a
                          // different cause.
                          for (;;)
                              read.push_back(ar.ReadObject(nullptr));
                      });
                  }),
                  CArchiveException::badIndex);
        for (CObject* p : read)
            delete p;
    }
    // An object tag where only a class record may stand.
    EXPECT_EQ(ArchiveCause([] {
                  LoadImage({0x01, 0x00}, [](CArchive& ar) { ar.ReadClass(); });
              }),
              CArchiveException::badIndex);
}

TEST(Archive, EndOfData)
{
    const Bytes two = {0x01, 0x02};
    LoadImage(two, [](CArchive& ar) {
        BYTE buf[8] = {};
        EXPECT_EQ(ar.Read(buf, sizeof buf), 2u); // short count, no exception
        EXPECT_EQ(buf[1], 0x02);
        EXPECT_EQ(ar.Read(buf, sizeof buf), 0u);
    });
    // Unlike the raw Read above, a typed read that finds two of its four bytes throws.
    EXPECT_EQ(ArchiveCause([&] {
                  LoadImage(two, [](CArchive& ar) {
                      LONG l;
                      ar >> l;
                  });
              }),
              CArchiveException::endOfFile);
    // The prefix promises 10 characters and only 3 follow.
    const Bytes shortString = {0x0A, 'a', 'b', 'c'};
    EXPECT_EQ(ArchiveCause([&] {
                  LoadImage(shortString, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::endOfFile);
    // A length prefix claiming 2 GB meets the end of the data, not the heap.
    const Bytes hugeString = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x7F, 'a'};
    // The DWORD length is 0x7F000000 with a single character behind it, so the reader must not
    // reserve the claimed size before it has seen the data.
    EXPECT_EQ(ArchiveCause([&] {
                  LoadImage(hugeString, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::endOfFile);
    // The name length says 7, but only two letters are there.
    const Bytes truncatedClass = {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'I'};
    EXPECT_EQ(ArchiveCause([&] { LoadImage(truncatedClass, [](CArchive& ar) { ar.ReadClass(); }); }),
              CArchiveException::endOfFile);
}

TEST(Archive, DirectionErrors)
{
    CMemFile file;
    CArchive out(&file, CArchive::store);
    // The cause names what the archive is, not what was tried: reading from a storing archive
    // reports writeOnly, and writing to a loading one reports readOnly.
    EXPECT_EQ(ArchiveCause([&] {
                  BYTE b;
                  out >> b;
              }),
              CArchiveException::writeOnly);
    EXPECT_EQ(ArchiveCause([&] {
                  char buf[2];
                  out.Read(buf, 2);
              }),
              CArchiveException::writeOnly);
    EXPECT_EQ(ArchiveCause([&] {
                  CString s;
                  out >> s;
              }),
              CArchiveException::writeOnly);
    EXPECT_EQ(ArchiveCause([&] { out.ReadObject(nullptr); }), CArchiveException::writeOnly);

    BYTE data[4] = {1, 2, 3, 4};
    CMemFile in(data, sizeof data);
    CArchive ar(&in, CArchive::load);
    EXPECT_EQ(ArchiveCause([&] { ar << BYTE(1); }), CArchiveException::readOnly);
    EXPECT_EQ(ArchiveCause([&] { ar.Write(data, 1); }), CArchiveException::readOnly);
    EXPECT_EQ(ArchiveCause([&] { ar << CString("x"); }), CArchiveException::readOnly);
    // Even a null object, which would be a mere two-byte tag, is refused by a loading archive.
    EXPECT_EQ(ArchiveCause([&] { ar.WriteObject(nullptr); }), CArchiveException::readOnly);
}

TEST(Archive, FlushCloseAndDestructor)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(1);
        EXPECT_EQ(file.GetLength(), 0u); // still in the archive's buffer
    }
    EXPECT_EQ(file.GetLength(), 4u); // the destructor flushed

    CMemFile quiet;
    {
        // With this flag the destructor drops the buffered DWORD, so the file stays empty.
        CArchive ar(&quiet, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << DWORD(1);
    }
    EXPECT_EQ(quiet.GetLength(), 0u);

    CMemFile closed;
    CArchive ar(&closed, CArchive::store);
    ar << WORD(7);
    // Close flushes and lets go of the file. The archive object lives on without one, so a later
    // write throws and the file keeps its two bytes.
    ar.Close();
    EXPECT_EQ(closed.GetLength(), 2u);
    EXPECT_EQ(ar.GetFile(), nullptr);
    EXPECT_EQ(ArchiveCause([&] { ar << WORD(8); }), CArchiveException::genericException);
    EXPECT_EQ(closed.GetLength(), 2u);

    // Loading: Flush gives the read-ahead back to the file.
    BYTE data[6] = {1, 0, 2, 0, 3, 0};
    CMemFile in(data, sizeof data);
    CArchive loader(&in, CArchive::load);
    WORD w;
    // Reading one WORD fills the buffer with more than two bytes, so the file position runs ahead
    // of what the caller has consumed. Flush moves it back to 2.
    loader >> w;
    loader.Flush();
    EXPECT_EQ(in.GetPosition(), 2u);
}

TEST(Archive, LargeBlocksPassTheBufferBothWays)
{
    std::string big(100000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so a small
    // shift shows up.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const Bytes image = StoreImage([&](CArchive& ar) {
        // The single bytes on both sides leave the buffer partly used when the block arrives, so
        // the order between buffered and large data is tested too.
        ar << BYTE(0xAB);
        ar.Write(big.data(), UINT(big.size()));
        ar << BYTE(0xCD);
    });
    ASSERT_EQ(image.size(), big.size() + 2);
    LoadImage(image, [&](CArchive& ar) {
        BYTE first, last;
        std::string back(big.size(), '\0');
        ar >> first;
        EXPECT_EQ(ar.Read(&back[0], UINT(back.size())), back.size());
        ar >> last;
        EXPECT_EQ(first, 0xAB);
        EXPECT_EQ(last, 0xCD);
        EXPECT_TRUE(back == big);
    });
}

TEST(Archive, OleDatesTakeTwelveBytes)
{
    COleDateTime date(45000.5);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    COleDateTimeSpan span(1.25);
    const Bytes image = StoreImage([&](CArchive& ar) { ar << date << nullDate << span; });
    // Each value is a four-byte status and an eight-byte double, and 3 * 12 = 36. The null date
    // keeps its full width, so its status stands at offset 12.
    ASSERT_EQ(image.size(), 36u);
    const Bytes first = {0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x10, 0xF9, 0xE5, 0x40};
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 12), first);
    EXPECT_EQ(image[12], 2); // null status

    LoadImage(image, [&](CArchive& ar) {
        COleDateTime d1, d2;
        COleDateTimeSpan s;
        ar >> d1 >> d2 >> s;
        EXPECT_TRUE(d1 == date);
        EXPECT_EQ(d2.GetStatus(), COleDateTime::null);
        EXPECT_DOUBLE_EQ(s.m_span, 1.25);
    });
    // An unknown status or an out-of-range "valid" date comes back invalid.
    const Bytes bad = {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x6A, 0xF8, 0x41};
    // The first record has status 9. The second claims to be valid with a serial of 6553600000,
    // far beyond the last date, 2958465.
    LoadImage(bad, [](CArchive& ar) {
        COleDateTime d1, d2;
        ar >> d1 >> d2;
        EXPECT_EQ(d1.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(d2.GetStatus(), COleDateTime::invalid);
    });
}

TEST(Archive, GeometryIsRawLongs)
{
    const RECT rc = {1, -2, 3, 4};
    const POINT pt = {5, 6};
    const SIZE sz = {7, 8};
    const Bytes image = StoreImage([&](CArchive& ar) { ar << rc << pt << sz; });
    // 16 + 8 + 8 bytes, with the members in declaration order and no count or type in front.
    const Bytes expected = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0,
                            5, 0, 0, 0, 6,    0,    0,    0,    7, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(image, expected);
    LoadImage(image, [](CArchive& ar) {
        RECT r;
        POINT p;
        SIZE s;
        ar >> r >> p >> s;
        EXPECT_EQ(r.top, -2);
        EXPECT_EQ(p.y, 6);
        EXPECT_EQ(s.cx, 7);
    });
}

TEST(Archive, ArchiveStreamServesIStreamCallers)
{
    const Bytes image = StoreImage([](CArchive& ar) {
        // The stream only wraps the archive. What it writes lands in the archive's own buffer and
        // reaches the file when StoreImage closes it.
        CArchiveStream stream(&ar);
        ULONG written = 0;
        EXPECT_EQ(stream.Write("abc", 3, &written), S_OK);
        EXPECT_EQ(written, 3u);
    });
    EXPECT_EQ(image, Ascii("abc"));
    LoadImage(image, [](CArchive& ar) {
        CArchiveStream stream(&ar);
        // Zeroed so that the three bytes read are followed by a terminator for the string
        // comparison.
        char buf[8] = {};
        ULONG got = 0;
        // Fewer bytes than asked for is reported as S_FALSE with the real count, not as a failure.
        EXPECT_EQ(stream.Read(buf, 8, &got), S_FALSE);
        EXPECT_EQ(got, 3u);
        EXPECT_STREQ(buf, "abc");
    });
}
