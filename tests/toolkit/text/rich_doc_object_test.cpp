// Rich document objects: names, containers and their ownership, the
// documents' lookups of images and style sheets, the global container with
// the default style sheet, the archive forms byte by byte and the refusal of
// a foreign class.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_doc_object.h"

#include "rich_test_layout.h"

#include <cstdlib>
#include <string>
#include <vector>

// A serialisable class of another family, counting its constructions.
class CForeignTestObject : public CObject
{
    DECLARE_SERIAL(CForeignTestObject)
public:
    CForeignTestObject() { ++s_nConstructed; }
    static int s_nConstructed;
};
int CForeignTestObject::s_nConstructed = 0;
IMPLEMENT_SERIAL(CForeignTestObject, CObject, 1)

namespace {

typedef std::vector<BYTE> Bytes;

// An object that reports its destruction.
class CTracedObject : public CExtRichDocObjectBase
{
public:
    CTracedObject(LPCTSTR pszName, int& nDestroyed) : CExtRichDocObjectBase(pszName), m_nDestroyed(nDestroyed) {}
    ~CTracedObject() override { ++m_nDestroyed; }

private:
    int& m_nDestroyed;
};

Bytes Store(CExtRichDocObjectBase* pObject)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeRichDocObject(ar, pObject);
        ar.Close();
    }
    const size_t n = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    std::free(p);
    return bytes;
}

// A new object read from the bytes; nullptr when the archive raised (its
// cause in *pnCause).
CExtRichDocObjectBase* Load(Bytes bytes, int* pnCause = nullptr)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CExtRichDocObjectBase* pObject = nullptr;
    try
    {
        SerializeRichDocObject(ar, pObject);
    }
    catch (CArchiveException* e)
    {
        if (pnCause != nullptr)
            *pnCause = e->m_cause;
        e->Delete();
        return nullptr;
    }
    return pObject;
}

void Append(Bytes& bytes, std::initializer_list<BYTE> more)
{
    bytes.insert(bytes.end(), more);
}

void AppendText(Bytes& bytes, const char* psz)
{
    bytes.insert(bytes.end(), psz, psz + std::string(psz).size());
}

// The archive's record of a new class: tag, schema, name length, name.
Bytes ClassRecord(const char* pszClass, BYTE nSchema)
{
    Bytes bytes = {0xFF, 0xFF, nSchema, 0, static_cast<BYTE>(std::string(pszClass).size()), 0};
    AppendText(bytes, pszClass);
    return bytes;
}

TEST(RichDocObject, NamesAreNormalised)
{
    const struct
    {
        const char* pszName;
        const char* pszNormalised;
    } rows[] = {
        {" Logo.PNG ", "logo.png"}, {"'Quoted'", "quoted"}, {"..a.b..", "a.b"},
        {"\t\"x y\"\r\n", "x y"},   {" '\".\t", ""},        {nullptr, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CString(row.pszNormalised), CExtRichDocObjectBase(row.pszName).GetName())
            << (row.pszName != nullptr ? row.pszName : "(null)");
}

TEST(RichDocObject, ContainersOwnWhatTheyHold)
{
    int nDestroyed = 0;
    {
        CExtRichDocObjectContainer container("box");
        CTracedObject* pFirst = new CTracedObject("Pic", nDestroyed);
        EXPECT_TRUE(container.AddObject(pFirst, false));
        EXPECT_EQ(pFirst, container.FindObject(" PIC. "));
        EXPECT_EQ(nullptr, container.FindObject(""));
        // A taken name without replacing: refused, the old object stays.
        CTracedObject second("pic", nDestroyed);
        EXPECT_FALSE(container.AddObject(&second, false));
        EXPECT_EQ(pFirst, container.FindObject("pic"));
        EXPECT_EQ(0, nDestroyed);
        // The object already held is kept as it is.
        EXPECT_TRUE(container.AddObject(pFirst, true));
        EXPECT_EQ(0, nDestroyed);
        // Replacing deletes the old one.
        CTracedObject* pThird = new CTracedObject("pic", nDestroyed);
        EXPECT_TRUE(container.AddObject(pThird, true));
        EXPECT_EQ(1, nDestroyed);
        EXPECT_EQ(pThird, container.FindObject("pic"));
        // Nothing, or no name, is never added.
        EXPECT_FALSE(container.AddObject(nullptr, true));
        CTracedObject unnamed(" '.' ", nDestroyed);
        EXPECT_FALSE(container.AddObject(&unnamed, true));
        EXPECT_TRUE(container.AddObject(new CTracedObject("other", nDestroyed), false));
        EXPECT_EQ(2, container.GetCount());
        int nSeen = 0;
        for (POSITION pos = container.GetStartPosition(); pos != nullptr; ++nSeen)
            EXPECT_NE(nullptr, container.GetNextObject(pos));
        EXPECT_EQ(2, nSeen);
        EXPECT_TRUE(container.RemoveObject("OTHER"));
        EXPECT_FALSE(container.RemoveObject("other"));
        EXPECT_EQ(2, nDestroyed);
        EXPECT_EQ(1, container.GetCount());
    }
    // The container's end deletes the rest; the stack objects went too.
    EXPECT_EQ(5, nDestroyed);
    // A plain object holds nothing.
    CExtRichDocObjectBase plain("plain");
    POSITION pos = BEFORE_START_POSITION;
    EXPECT_EQ(nullptr, plain.GetNextObject(pos));
    EXPECT_EQ(nullptr, pos);
    EXPECT_FALSE(plain.AddObject(&plain, true));
}

TEST(RichDocObject, DocumentsFindImagesAndStyleSheets)
{
    FixedRunLayout layout;
    EXPECT_EQ(nullptr, layout.m_pLocalObjects);
    EXPECT_EQ(nullptr, layout.FindObject("logo.png"));
    EXPECT_EQ(nullptr, layout.m_pLocalObjects) << "a lookup makes no container";
    CExtRichDocObjectContainer* pLocal = layout.GetLocalObjects();
    ASSERT_NE(nullptr, pLocal);
    EXPECT_EQ(CString("$-object-container-local-$"), pLocal->GetName());
    CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("Logo.png");
    pLocal->AddObject(pImage, false);
    EXPECT_EQ(pImage, layout.FindObject("logo.png"));
    EXPECT_EQ(nullptr, layout.FindImage("logo.png")) << "an empty image is none";
    ASSERT_TRUE(pImage->GetBitmap().CreateFilled(RGB(1, 2, 3), SIZE{2, 2}));
    EXPECT_EQ(&pImage->GetBitmap(), layout.FindImage("LOGO.PNG"));

    // A style sheet kept in the local container.
    CExtRichDocObjectLayoutKeeper* pSheet = new CExtRichDocObjectLayoutKeeper("local.css");
    ASSERT_TRUE(pSheet->SetText("p { color: red }", CExtRichContentLayout::CONTENT_STYLE_SHEET, 0, 0, true));
    pLocal->AddObject(pSheet, false);
    CExtRichDocObjectLayoutKeeper* pMarkup = new CExtRichDocObjectLayoutKeeper("page.htm");
    pMarkup->SetText("<p>x</p>", CExtRichContentLayout::CONTENT_MARKUP, 0, 0, true);
    pLocal->AddObject(pMarkup, false);
    EXPECT_TRUE(layout.HasStyleSheet("local.css"));
    EXPECT_FALSE(layout.HasStyleSheet("page.htm"));
    EXPECT_FALSE(layout.HasStyleSheet("logo.png"));
    EXPECT_TRUE(layout.HasStyleSheet("$-default-css-$"));
    EXPECT_FALSE(layout.AttachStyleSheet("local.css", true, false));
    EXPECT_TRUE(layout.AttachStyleSheet("local.css", false, true));

    // Linked by the document: found, so the mark-up parses cleanly and the
    // sheet applies between the default sheet and the own rules.
    EXPECT_TRUE(layout.ParseMarkup("<link rel=stylesheet type=text/css href='Local.css'><style>em { color: blue }"
                                   "</style><p>x</p>",
                                   false));
    layout.AttachStyleSheets();
    ASSERT_EQ(3, layout.m_listAttachedStyleSheets.GetCount());
    EXPECT_EQ(&pSheet->GetLayout(),
              layout.m_listAttachedStyleSheets.GetAt(layout.m_listAttachedStyleSheets.FindIndex(1)));
    EXPECT_FALSE(layout.ParseMarkup("<link rel=stylesheet type=text/css href=missing.css>", false));
    // Every sheet of the containers: the global one's first.
    layout.DetachStyleSheets();
    layout.AttachAllStyleSheets(true, true, false);
    ASSERT_EQ(2, layout.m_listAttachedStyleSheets.GetCount());
    EXPECT_EQ(&pSheet->GetLayout(), layout.m_listAttachedStyleSheets.GetTail());
    // Clearing with the local objects frees them.
    layout.Clear(true);
    EXPECT_EQ(nullptr, layout.m_pLocalObjects);
}

TEST(RichDocObject, TheGlobalContainerHoldsTheDefaultStyleSheet)
{
    CExtRichDocObjectContainerGlobal& global = GetGlobalRichDocObjectContainer();
    EXPECT_EQ(&global, &GetGlobalRichDocObjectContainer());
    EXPECT_EQ(CString("$-object-container-global-$"), global.GetName());
    CExtRichDocObjectBase* pObject = global.FindObject("$-default-css-$");
    ASSERT_NE(nullptr, pObject);
    ASSERT_TRUE(pObject->IsLayoutKeeper());
    CExtRichDocObjectLayoutKeeper* pKeeper = static_cast<CExtRichDocObjectLayoutKeeper*>(pObject);
    // The text is the program's resource "CSS" 30810, byte for byte.
    HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(30810), "CSS");
    ASSERT_NE(nullptr, hResource);
    const char* pData = static_cast<const char*>(::LockResource(::LoadResource(nullptr, hResource)));
    EXPECT_EQ(CString(pData, static_cast<int>(::SizeofResource(nullptr, hResource))), pKeeper->GetText());
    EXPECT_EQ(CExtRichContentLayout::CONTENT_STYLE_SHEET, pKeeper->GetLayout().m_nContentKind);
    EXPECT_NE(nullptr, pKeeper->GetLayout().FindStyleRuleItem("h1"));
    // Documents reach it as their global objects.
    FixedRunLayout layout;
    EXPECT_EQ(&global, layout.GetGlobalObjects());
    EXPECT_EQ(pObject, layout.FindObject("$-DEFAULT-CSS-$"));
}

TEST(RichDocObjectArchive, AnEmptyContainerIsItsNameAndAZeroFlag)
{
    CExtRichDocObjectContainer empty("Box");
    Bytes expected = ClassRecord("CExtRichDocObjectContainer", 1);
    Append(expected, {3, 'b', 'o', 'x', 0, 0, 0, 0});
    const Bytes stored = Store(&empty);
    EXPECT_EQ(expected, stored);
    // Loading it into a container that holds objects empties that one.
    int nDestroyed = 0;
    CExtRichDocObjectContainer full("full");
    full.AddObject(new CTracedObject("a", nDestroyed), false);
    CMemFile file(const_cast<BYTE*>(stored.data()) + 6 + 26, static_cast<UINT>(stored.size() - 32));
    CArchive ar(&file, CArchive::load);
    full.Serialize(ar);
    EXPECT_EQ(0, full.GetCount());
    EXPECT_EQ(1, nDestroyed);
    EXPECT_EQ(CString("box"), full.GetName());
}

TEST(RichDocObjectArchive, RoundTrips)
{
    CExtRichDocObjectContainer container("set");
    CExtRichDocObjectLayoutKeeper* pEmpty = new CExtRichDocObjectLayoutKeeper("empty.css");
    pEmpty->SetText("", CExtRichContentLayout::CONTENT_STYLE_SHEET, 0, 0, true);
    container.AddObject(pEmpty, false);
    CExtRichDocObjectLayoutKeeper* pSheet = new CExtRichDocObjectLayoutKeeper("sheet.css");
    pSheet->SetText("h1 { color: red }", CExtRichContentLayout::CONTENT_STYLE_SHEET, 0, 0, true);
    container.AddObject(pSheet, false);
    CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("dot.png");
    ASSERT_TRUE(pImage->GetBitmap().CreateFilled(RGB(10, 20, 30), SIZE{3, 2}));
    pImage->GetBitmap().SetPixelColor(2, 1, RGB(200, 100, 50));
    pImage->SetAlpha(7);
    container.AddObject(pImage, false);
    CExtRichDocObjectContainer* pInner = new CExtRichDocObjectContainer("inner");
    pInner->AddObject(new CExtRichDocObjectBase("leaf"), false);
    container.AddObject(pInner, false);

    std::unique_ptr<CExtRichDocObjectBase> pLoaded(Load(Store(&container)));
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_TRUE(pLoaded->IsContainer());
    EXPECT_EQ(4, pLoaded->GetCount());
    // A keeper with an empty text comes back with its kind and no items.
    CExtRichDocObjectBase* pObject = pLoaded->FindObject("empty.css");
    ASSERT_TRUE(pObject != nullptr && pObject->IsLayoutKeeper());
    CExtRichDocObjectLayoutKeeper* pKeeper = static_cast<CExtRichDocObjectLayoutKeeper*>(pObject);
    EXPECT_TRUE(pKeeper->GetText().IsEmpty());
    EXPECT_EQ(CExtRichContentLayout::CONTENT_STYLE_SHEET, pKeeper->GetLayout().m_nContentKind);
    EXPECT_TRUE(pKeeper->GetLayout().IsEmpty());
    // A keeper with a text is parsed again.
    pKeeper = static_cast<CExtRichDocObjectLayoutKeeper*>(pLoaded->FindObject("sheet.css"));
    ASSERT_NE(nullptr, pKeeper);
    EXPECT_EQ(CString("h1 { color: red }"), pKeeper->GetText());
    EXPECT_NE(nullptr, pKeeper->GetLayout().FindStyleRuleItem("h1"));
    // An image keeps its pixels but not its alpha value.
    pObject = pLoaded->FindObject("dot.png");
    ASSERT_TRUE(pObject != nullptr && pObject->IsImage());
    CExtRichDocObjectImage* pLoadedImage = static_cast<CExtRichDocObjectImage*>(pObject);
    EXPECT_EQ(255, pLoadedImage->GetAlpha());
    EXPECT_EQ(RGB(200, 100, 50), pLoadedImage->GetBitmap().GetPixelColor(2, 1));
    EXPECT_EQ(RGB(10, 20, 30), pLoadedImage->GetBitmap().GetPixelColor(0, 0));
    // Containers nest.
    pObject = pLoaded->FindObject("inner");
    ASSERT_TRUE(pObject != nullptr && pObject->IsContainer());
    EXPECT_NE(nullptr, pObject->FindObject("leaf"));
}

TEST(RichDocObjectArchive, AnObjectOfATakenNameIsDropped)
{
    // A container of two objects both named "twin".
    Bytes bytes = ClassRecord("CExtRichDocObjectContainer", 1);
    Append(bytes, {1, 'c', 1, 0, 0, 0, 2, 0, 0, 0});
    const Bytes first = ClassRecord("CExtRichDocObjectBase", 1);
    bytes.insert(bytes.end(), first.begin(), first.end());
    Append(bytes, {4, 't', 'w', 'i', 'n', 0, 0, 0, 0});
    Append(bytes, {0x02, 0x80}); // the second class seen: index 2
    Append(bytes, {4, 'T', 'W', 'I', 'N', 0, 0, 0, 0});
    std::unique_ptr<CExtRichDocObjectBase> pLoaded(Load(bytes));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(1, pLoaded->GetCount());
}

TEST(RichDocObjectArchive, AForeignClassIsRefusedBeforeConstruction)
{
    const struct
    {
        const char* pszCase;
        Bytes bytes;
    } rows[] = {
        {"a class of another family", ClassRecord("CForeignTestObject", 1)},
        {"a class nobody knows", ClassRecord("CNoSuchClass", 1)},
        {"the framework's string list", ClassRecord("CStringList", 0)},
    };
    for (const auto& row : rows)
    {
        Bytes bytes = row.bytes;
        Append(bytes, {0, 0, 0, 0, 0});
        CForeignTestObject::s_nConstructed = 0;
        int nCause = -1;
        EXPECT_EQ(nullptr, Load(bytes, &nCause)) << row.pszCase;
        EXPECT_EQ(CArchiveException::badClass, nCause) << row.pszCase;
        EXPECT_EQ(0, CForeignTestObject::s_nConstructed) << row.pszCase;
    }
    // A short archive raises and leaves nothing behind.
    Bytes cut = ClassRecord("CExtRichDocObjectImage", 1);
    Append(cut, {3, 'a', 'b'});
    int nCause = -1;
    EXPECT_EQ(nullptr, Load(cut, &nCause));
    EXPECT_EQ(CArchiveException::endOfFile, nCause);
}

} // namespace
