// The property store: joining and splitting compound texts, the archive
// (round trip, bytes, damaged archives), combining stores, the item
// operations and cell ownership.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/property/property_grid.h"
#include "toolkit/grid/property/property_store.h"

#include <cstring>
#include <string>
#include <memory>
#include <vector>

// A text cell that refuses the token "bad" and, when told, its clone.
class CPropertyPickyCell : public CExtGridCellString
{
    // Registers the class by name, so an archive can recreate cells of this type; the round-trip
    // test checks that loaded cells still have it.
    DECLARE_SERIAL(CPropertyPickyCell)
public:
    explicit CPropertyPickyCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        // A null result stands for a clone that failed; callers must then keep the cell they
        // already hold.
        return s_bRefuseClone ? nullptr : CloneAs(*this, pMalloc);
    }
    // Only the exact text "bad" fails. The method is const and just judges the text, so a
    // validating parse can call it without changing the cell.
    HRESULT ParseText(LPCTSTR pszText) const override { return std::strcmp(pszText, "bad") == 0 ? E_FAIL : S_OK; }
    // Shared by all cells of this class, so a test that sets it must clear it again before
    // anything else clones.
    static bool s_bRefuseClone;
};
IMPLEMENT_SERIAL(CPropertyPickyCell, CExtGridCellString, 1)
bool CPropertyPickyCell::s_bRefuseClone = false;

// Classes an archive may name where they do not belong; each counts its
// constructions.
class CPropertyCountedObject : public CObject
{
    DECLARE_SERIAL(CPropertyCountedObject)
public:
    // A count still at zero after a load shows that the archive's class was refused before an
    // object of it was built.
    CPropertyCountedObject() { ++s_nBuilt; }
    static int s_nBuilt;
};
IMPLEMENT_SERIAL(CPropertyCountedObject, CObject, 1)
int CPropertyCountedObject::s_nBuilt = 0;

// Derived from an item class, unlike the counted object above, so a loader that only checks for
// "some item" would let it through.
class CPropertyCountedMixed : public CExtPropertyValueMixed
{
    DECLARE_SERIAL(CPropertyCountedMixed)
public:
    CPropertyCountedMixed() { ++s_nBuilt; }
    static int s_nBuilt;
};
IMPLEMENT_SERIAL(CPropertyCountedMixed, CExtPropertyValueMixed, 1)
int CPropertyCountedMixed::s_nBuilt = 0;

namespace {

// Builds the picky cell, so each value made from it can refuse "bad" or its clone. The caller
// takes the cell over.
CExtGridCell* PropertyTextCell(const char* pszText)
{
    CExtGridCell* pCell = new CPropertyPickyCell;
    pCell->SetText(pszText);
    return pCell;
}

// A value adopting a text cell (and a default cell of another text).
CExtPropertyValue* PropertyValue(const char* pszName, const char* pszValue, const char* pszDefault = nullptr)
{
    // Without a default text the value has no default cell at all, which is not the same as an
    // empty one. The two false flags hand the cells over instead of cloning them.
    return new CExtPropertyValue(pszName, PropertyTextCell(pszValue),
                                 pszDefault != nullptr ? PropertyTextCell(pszDefault) : nullptr, false, false);
}

std::string PropertyCellText(CExtGridCell* pCell)
{
    if (pCell == nullptr)
        return "<none>";
    CString strText;
    pCell->GetText(strText);
    return std::string(LPCTSTR(strText));
}

std::vector<BYTE> PropertyStoreBytes(CObject& object)
{
    CMemFile file;
    {
        // The inner block ends the archive's life before the length is read: its destructor
        // flushes the buffer, and without that the last bytes would be missing from the file.
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    const UINT nLength = UINT(file.GetLength());
    std::vector<BYTE> bytes(nLength);
    // Storing left the position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// A compound with the sub-values 10, 20 and 30.
struct PropertyCompoundFixture
{
    // Every sub-value differs from its default (10 and 1, 20 and 2, 30 and 3), so each reset shows
    // up in Values().
    PropertyCompoundFixture()
    {
        compound.InsertChild(PropertyValue("x", "10", "1"), -1);
        compound.InsertChild(PropertyValue("y", "20", "2"), -1);
        compound.InsertChild(PropertyValue("z", "30", "3"), -1);
    }
    // Reads the children's own cells and joins them with "|", for example "10|20|30", so the
    // result depends neither on the list separator nor on the compound's joined text.
    std::string Values()
    {
        std::string strValues;
        for (int i = 0; i < compound.GetChildCount(); ++i)
            strValues += (i ? "|" : "") + PropertyCellText(compound.GetChildAt(i)->GetValueCell());
        return strValues;
    }
    CExtPropertyValueCompound compound{"size"};
};

TEST(PropertyTexts, JoinedTextsUseTheListSeparatorAndSkipChildrenWithoutContent)
{
    // The separator is asked for and not assumed, and the expected texts are built from it. With
    // ";" the joined value is "10; 20; 30".
    const std::string strSeparator = LPCTSTR(CExtPropertyItem::ListSeparator());
    EXPECT_FALSE(strSeparator.empty());
    EXPECT_LE(strSeparator.size(), 3u);
    PropertyCompoundFixture f;
    EXPECT_EQ("10" + strSeparator + " 20" + strSeparator + " 30", std::string(f.compound.GetValueText()));
    EXPECT_EQ("1" + strSeparator + " 2" + strSeparator + " 3", std::string(f.compound.GetDefaultText()));
    // The compound's cell made on demand shows the joined text.
    EXPECT_EQ(std::string(f.compound.GetValueText()), PropertyCellText(f.compound.GetValueCell()));
    EXPECT_TRUE(f.compound.GetValueCell()->IsKindOf(RUNTIME_CLASS(CExtPropertyGridCellCompound)));
    // An empty sub-compound has no content and is skipped.
    f.compound.InsertChild(new CExtPropertyValueCompound("empty"), 1);
    EXPECT_EQ("10" + strSeparator + " 20" + strSeparator + " 30", std::string(f.compound.GetValueText()));
    // A value's text is read with the empty bit cleared and trimmed.
    CExtPropertyValue value("v", PropertyTextCell(" \t7\r\n"), nullptr, false, false);
    // Sets the bit on the cell; reading the text must see past it and still leave it set, as the
    // last check shows.
    value.GetValueCell()->ModifyStyleEx(0x8, 0);
    EXPECT_EQ("7", std::string(value.GetValueText()));
    EXPECT_EQ(0x8u, value.GetValueCell()->GetStyleEx() & 0x8);
}

TEST(PropertyTexts, ParsingSplitsTrimsAndStopsWhereTold)
{
    // A null pszTrim drops the blanks around the tokens in the first case, while an empty string
    // keeps them in the third and gives "a " and " b".
    struct Case
    {
        const char* pszText;
        const char* pszSeparator;
        const char* pszTrim;
        bool bValidateOnly;
        const char* pszValues; // the sub-values afterwards
        int nError;            // index of the error item, -1 for none
        int nPosition;         // the position reached
    };
    // nPosition counts the characters consumed. "1;bad;3" ends at 6: two for "1;", three for the
    // refused token and one for the separator behind it. Accepted texts end at their length, as
    // "7;8;9" does at 5.
    const Case cases[] = {
        {"1 ;2; 3", ";", nullptr, false, "1|2|3", -1, 7},
        {"a::b::c", "::", nullptr, false, "a|b|c", -1, 7},
        {"a ; b", ";", "", false, "a | b|30", -1, 5}, // nothing trimmed, then the separator's own characters
        {"xa;bx", ";", "x", false, "a|b|30", -1, 5},
        {"5", ";", nullptr, false, "5|20|30", -1, 1},      // fewer tokens: the rest stays
        {"1;bad;3", ";", nullptr, false, "1|20|30", 1, 6}, // the refusing cell is the error item
        {"1;bad;3", ";", nullptr, true, "10|20|30", 1, 6}, // validate-only changes nothing
        {"7;8;9", ";", nullptr, true, "10|20|30", -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        PropertyCompoundFixture f;
        // Starts as the compound itself, so the cases without an error pass only if the parse sets
        // the pointer to null.
        CExtPropertyItem* pError = &f.compound;
        const int nPosition = f.compound.ParseValueText(c.pszText, c.bValidateOnly, &pError, c.pszSeparator, c.pszTrim);
        EXPECT_EQ(c.pszValues, f.Values());
        // In the refusing cases this is the child at index 1, the one that was given "bad", and
        // not the compound that was parsed.
        EXPECT_EQ(c.nError < 0 ? nullptr : f.compound.GetChildAt(c.nError), pError);
        EXPECT_EQ(c.nPosition, nPosition);
    }
}

TEST(PropertyTexts, NestedCompoundsParseRecursivelyAndPropagateUp)
{
    CExtPropertyValueCompound outer("outer");
    auto* pInner = new CExtPropertyValueCompound("inner");
    pInner->InsertChild(PropertyValue("a", "1"), -1);
    pInner->InsertChild(PropertyValue("b", "2"), -1);
    outer.InsertChild(pInner, -1);
    outer.InsertChild(PropertyValue("c", "3"), -1);
    const CString strSeparator = CExtPropertyItem::ListSeparator();
    const CString strText = "4" + strSeparator + "5" + strSeparator + "6";
    // The inner compound takes as many tokens as it has sub-values, here "4" and "5", and "6" is
    // left for "c".
    outer.ParseValueText(strText);
    EXPECT_EQ("4", PropertyCellText(pInner->GetChildAt(0)->GetValueCell()));
    EXPECT_EQ("6", PropertyCellText(outer.GetChildAt(1)->GetValueCell()));
    EXPECT_EQ(std::string(pInner->GetValueText()), PropertyCellText(pInner->GetValueCell()));
    // A sub-value changed directly reaches the outer cell only when propagated.
    CExtGridCell* pOuterCell = outer.GetValueCell();
    pInner->GetChildAt(0)->GetValueCell()->SetText("9");
    // Rewrites the inner compound's cell alone. GetValueText joins the sub-values afresh, so it
    // already differs from the outer cell's text.
    pInner->UpdateValueText();
    EXPECT_NE(std::string(outer.GetValueText()), PropertyCellText(pOuterCell));
    // Carries the change on to the compounds above, after which the outer cell matches again.
    pInner->PropagateValueTextUp();
    EXPECT_EQ(std::string(outer.GetValueText()), PropertyCellText(pOuterCell));
    // A text that ends inside the sub-compound still updates its cell.
    outer.ParseValueText("8" + strSeparator + "9");
    EXPECT_EQ("9", PropertyCellText(pInner->GetChildAt(1)->GetValueCell()));
    EXPECT_EQ(std::string(pInner->GetValueText()), PropertyCellText(pInner->GetValueCell()));
    EXPECT_EQ("6", PropertyCellText(outer.GetChildAt(1)->GetValueCell()));
}

// The default texts: parsed into the sub-values' default cells (values
// untouched, a refused text changes nothing), the compound's own default
// cell rewritten by UpdateDefaultText and the outer ones only when
// propagated; then a value reset from its default and a cell applied.
TEST(PropertyTexts, DefaultTextsParseUpdateAndPropagateApartFromTheValues)
{
    CExtPropertyValueCompound outer("outer");
    auto* pInner = new CExtPropertyValueCompound("inner");
    pInner->InsertChild(PropertyValue("a", "1", "11"), -1);
    pInner->InsertChild(PropertyValue("b", "2", "12"), -1);
    outer.InsertChild(pInner, -1);
    outer.InsertChild(PropertyValue("c", "3", "13"), -1);
    // Reads the three leaf cells directly, so the checks do not depend on the compounds' own cells
    // having been updated.
    auto defaults = [&]() {
        return PropertyCellText(pInner->GetChildAt(0)->GetDefaultCell()) + "|" +
               PropertyCellText(pInner->GetChildAt(1)->GetDefaultCell()) + "|" +
               PropertyCellText(outer.GetChildAt(1)->GetDefaultCell());
    };
    auto values = [&]() {
        return PropertyCellText(pInner->GetChildAt(0)->GetValueCell()) + "|" +
               PropertyCellText(pInner->GetChildAt(1)->GetValueCell()) + "|" +
               PropertyCellText(outer.GetChildAt(1)->GetValueCell());
    };
    const CString strSeparator = CExtPropertyItem::ListSeparator();

    // A refused sub-text: the error item, nothing changed.
    CExtPropertyItem* pError = nullptr;
    // The parse stops at the refused token but keeps what it wrote before it: "a" already has 4,
    // "b" stays at 12, and "c" is not reached and stays at 13.
    outer.ParseDefaultText("4" + strSeparator + "bad" + strSeparator + "6", false, &pError);
    EXPECT_EQ(pInner->GetChildAt(1), pError);
    EXPECT_EQ("4|12|13", defaults());
    // Passes the same pError, which still names "b"; the parse has to clear it when all tokens are
    // accepted.
    outer.ParseDefaultText("4" + strSeparator + "5" + strSeparator + "6", false, &pError);
    EXPECT_EQ(nullptr, pError);
    EXPECT_EQ("4|5|6", defaults());
    EXPECT_EQ("1|2|3", values());
    EXPECT_EQ(std::string(pInner->GetDefaultText()), PropertyCellText(pInner->GetDefaultCell()));
    EXPECT_EQ(std::string(outer.GetDefaultText()), PropertyCellText(outer.GetDefaultCell()));
    EXPECT_EQ("4" + std::string(strSeparator) + " 5", std::string(pInner->GetDefaultText()));

    // A sub-default changed directly: the inner cell follows on
    // UpdateDefaultText, the outer one only when propagated.
    pInner->GetChildAt(0)->GetDefaultCell()->SetText("9");
    // The text is saved rather than the cell, because the same cell is rewritten later and the old
    // text is needed for both comparisons.
    const std::string strOuterBefore = PropertyCellText(outer.GetDefaultCell());
    // Rewrites only the inner default cell. The outer one keeps its old text until
    // PropagateDefaultTextUp.
    pInner->UpdateDefaultText();
    EXPECT_EQ("9" + std::string(strSeparator) + " 5", PropertyCellText(pInner->GetDefaultCell()));
    EXPECT_EQ(strOuterBefore, PropertyCellText(outer.GetDefaultCell()));
    pInner->PropagateDefaultTextUp();
    EXPECT_EQ(std::string(outer.GetDefaultText()), PropertyCellText(outer.GetDefaultCell()));
    EXPECT_NE(strOuterBefore, PropertyCellText(outer.GetDefaultCell()));
    EXPECT_EQ("1|2|3", values());

    // A value reset from its default gets a copy of it.
    CExtPropertyItem* pC = outer.GetChildAt(1);
    // The value gets a cell of its own with the text "6", so changing it to "7" afterwards leaves
    // the default at "6".
    pC->ResetValueFromDefault();
    EXPECT_EQ("6", PropertyCellText(pC->GetValueCell()));
    EXPECT_NE(pC->GetDefaultCell(), pC->GetValueCell());
    pC->GetValueCell()->SetText("7");
    EXPECT_EQ("6", PropertyCellText(pC->GetDefaultCell()));

    // ApplyValue: the cell's value, marked applied; its own cell and null
    // change nothing.
    std::unique_ptr<CExtGridCell> pApplied(PropertyTextCell("42"));
    // Clears the 0x4 bit first, so finding it set afterwards is the work of ApplyValue.
    pC->GetValueCell()->ModifyStyleEx(0, 0x4);
    pC->ApplyValue(pApplied.get());
    EXPECT_EQ("42", PropertyCellText(pC->GetValueCell()));
    EXPECT_EQ(0x4u, pC->GetValueCell()->GetStyleEx() & 0x4);
    // Cleared once more: if the call with the value's own cell or with null did anything, the bit
    // would come back.
    pC->GetValueCell()->ModifyStyleEx(0, 0x4);
    pC->ApplyValue(pC->GetValueCell());
    pC->ApplyValue(nullptr);
    EXPECT_EQ(0u, pC->GetValueCell()->GetStyleEx() & 0x4);
    EXPECT_EQ("42", PropertyCellText(pC->GetValueCell()));
}

// ---- items --------------------------------------------------------------------

TEST(PropertyItems, FieldsDefaultsAndNameSearch)
{
    CExtPropertyStore store("s");
    EXPECT_TRUE(store.IsExpanded());
    EXPECT_TRUE(store.GetStateFlag());
    EXPECT_EQ(-1, store.GetTag());
    EXPECT_EQ(0u, store.GetUserData());
    auto* pValue = PropertyValue("p", "1");
    EXPECT_FALSE(pValue->IsExpanded());
    store.InsertChild(pValue, -1);
    store.InsertChild(new CExtPropertyCategory("p"), -1);
    store.InsertChild(PropertyValue("q", "2"), -1);
    // Index 5 lies beyond the three children, and the item is appended at index 3.
    store.InsertChild(PropertyValue("p", "3"), 5);
    EXPECT_EQ(&store, pValue->GetStore());
    EXPECT_EQ(store.GetChildAt(1), pValue->GetNextSibling());
    // Repeated calls walk successive matches, then end at the count.
    std::vector<int> found;
    // -1 means before the first child. Each call searches behind the position it is given and
    // writes the match back, here 0, 1 and 3, and the failing call leaves the child count, 4.
    int nPosition = -1;
    while (store.FindChildByName("p", &nPosition, nullptr) != nullptr)
        found.push_back(nPosition);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), found);
    EXPECT_EQ(4, nPosition);
    nPosition = -1;
    // The class filter skips the value at index 0, although its name matches, and finds the
    // category at 1.
    EXPECT_EQ(store.GetChildAt(1), store.FindChildByName("p", &nPosition, RUNTIME_CLASS(CExtPropertyCategory)));
    // An empty name finds nothing.
    EXPECT_EQ(nullptr, store.FindChildByName("", nullptr, nullptr));
    // The state flag with ancestors.
    store.SetStateFlag(false);
    EXPECT_TRUE(pValue->IsStateFlagEffective(false));
    EXPECT_FALSE(pValue->IsStateFlagEffective(true));
}

TEST(PropertyItems, InsertingAndRemovingChildren)
{
    PropertyCompoundFixture f;
    auto* pCategory = new CExtPropertyCategory("c");
    // A compound refuses a category. The refused item still belongs to the caller, which is why
    // the test deletes it.
    EXPECT_FALSE(f.compound.InsertChild(pCategory, -1));
    delete pCategory;
    EXPECT_EQ(3, f.compound.GetChildCount());
    // Index 3 equals the child count and is out of range, whereas a count of zero at a valid index
    // succeeds and removes nothing.
    EXPECT_FALSE(f.compound.RemoveChildren(3, 1));
    EXPECT_TRUE(f.compound.RemoveChildren(1, 0));
    // Fetched before the removal, so the check below shows that removing children rewrites the
    // compound's existing cell.
    CExtGridCell* pCell = f.compound.GetValueCell();
    // A count of -1 removes everything from index 1 on and leaves only the 10.
    EXPECT_TRUE(f.compound.RemoveChildren(1, -1));
    EXPECT_EQ(1, f.compound.GetChildCount());
    EXPECT_EQ("10", PropertyCellText(pCell));
    // One child is left, and asking for five of them still succeeds.
    EXPECT_TRUE(f.compound.RemoveChildren(0, 5));
    EXPECT_TRUE(f.compound.RemoveChildren(0, 1));
}

TEST(PropertyItems, ForEachCountsAndStops)
{
    CExtPropertyStore store;
    auto* pCategory = new CExtPropertyCategory("c");
    store.InsertChild(pCategory, -1);
    pCategory->InsertChild(PropertyValue("a", "1"), -1);
    pCategory->InsertChild(PropertyValue("b", "2"), -1);
    store.InsertChild(PropertyValue("d", "3"), -1);
    struct Walk
    {
        std::string strSeen;
        std::string strStopAt;
    };
    // Returning false ends the walk. The lambda captures nothing, so it can be passed as a plain
    // function, with its state coming through pContext.
    auto visit = [](CExtPropertyItem* pItem, LPVOID pContext) {
        Walk& walk = *static_cast<Walk*>(pContext);
        walk.strSeen += std::string(LPCTSTR(pItem->GetName())) + ",";
        return std::string(LPCTSTR(pItem->GetName())) != walk.strStopAt;
    };
    // No item is called "-", so this walk runs to its end.
    Walk all{"", "-"};
    bool bStopped = true;
    // Five items: the store itself and c, a, b and d, parents before their children. The store has
    // no name, hence the leading comma in the text.
    EXPECT_EQ(5, store.ForEach(visit, &all, true, true, &bStopped));
    EXPECT_FALSE(bStopped);
    EXPECT_EQ(",c,a,b,d,", all.strSeen);
    Walk stop{"", "b"};
    // The walk visits c, a and b and stops there; the item that stopped it appears in the text but
    // not in the returned count of 2.
    EXPECT_EQ(2, store.ForEach(visit, &stop, false, true, &bStopped));
    EXPECT_TRUE(bStopped);
    EXPECT_EQ("c,a,b,", stop.strSeen);
    CExtPropertyItem::ItemList list;
    store.CollectItems(list, false, false);
    EXPECT_EQ(4, int(list.GetCount()));
    // The store's last child is at the head, so the list does not run in the order of the walk.
    EXPECT_EQ(store.GetChildAt(1), list.GetHead());
}

TEST(PropertyItems, ValuesNeverHoldOneCellTwice)
{
    // Adopting the value cell as the default cell (or the reverse) is refused.
    CExtPropertyValue value("v", PropertyTextCell("1"), PropertyTextCell("0"), false, false);
    // Accepting this would leave one cell in both places, with the value owning it twice.
    EXPECT_FALSE(value.SetDefaultCell(value.GetValueCell(), false));
    EXPECT_FALSE(value.SetValueCell(value.GetDefaultCell(), false));
    EXPECT_NE(value.GetValueCell(), value.GetDefaultCell());
    // With clone it is a copy.
    EXPECT_TRUE(value.SetDefaultCell(value.GetValueCell(), true));
    EXPECT_EQ("1", PropertyCellText(value.GetDefaultCell()));
    EXPECT_NE(value.GetValueCell(), value.GetDefaultCell());
    // A failed clone keeps the old cell.
    CExtGridCell* pOld = value.GetValueCell();
    // Lives on the stack, so the value may only copy it and must never adopt it.
    CPropertyPickyCell other;
    other.SetText("2");
    // Cleared again right after the one call, since the flag acts on every picky cell.
    CPropertyPickyCell::s_bRefuseClone = true;
    EXPECT_FALSE(value.SetValueCell(&other, true));
    CPropertyPickyCell::s_bRefuseClone = false;
    EXPECT_EQ(pOld, value.GetValueCell());
    EXPECT_EQ("1", PropertyCellText(value.GetValueCell()));
    // The single-cell value keeps its one cell.
    CExtPropertyValueSingleCell single("s", PropertyTextCell("5"), false);
    EXPECT_EQ(single.GetValueCell(), single.GetDefaultCell());
    EXPECT_FALSE(single.DiffersFromDefault());
}

TEST(PropertyItems, DefaultsResetApplyAndDiffer)
{
    PropertyCompoundFixture f;
    EXPECT_TRUE(f.compound.DiffersFromDefault());
    // Fetched before the resets: resetting a sub-value must rewrite this existing cell to the new
    // joined text.
    CExtGridCell* pCompoundCell = f.compound.GetValueCell();
    EXPECT_TRUE(f.compound.GetChildAt(1)->ResetToDefault());
    EXPECT_EQ(0x4u, f.compound.GetChildAt(1)->GetValueCell()->GetStyleEx() & 0x4);
    EXPECT_EQ("10|2|30", f.Values());
    EXPECT_EQ(std::string(f.compound.GetValueText()), PropertyCellText(pCompoundCell));
    // Resets the sub-values that still differ, the 10 and the 30. Once nothing differs, the same
    // call returns false.
    EXPECT_TRUE(f.compound.ResetToDefault());
    EXPECT_EQ("1|2|3", f.Values());
    EXPECT_FALSE(f.compound.DiffersFromDefault());
    EXPECT_FALSE(f.compound.ResetToDefault());
    f.compound.GetChildAt(0)->GetValueCell()->SetText("8");
    // The opposite direction: the value 8 becomes the default, and the value stays.
    f.compound.GetChildAt(0)->CopyValueToDefault();
    EXPECT_EQ("8", PropertyCellText(f.compound.GetChildAt(0)->GetDefaultCell()));
}

// ---- combining ------------------------------------------------------------------

// Two stores: {A, B, P (x, y)} and {B, C, P (x, y)} in a category "g".
struct PropertyCombineFixture
{
    // Pruning comes after both stores are combined. It drops what fewer than two stores have, so
    // "A" and "C" go while "B" and "P" stay; done after the first Combine it would find every item
    // only once.
    PropertyCombineFixture()
    {
        Fill(first, "A", "1", "1");
        Fill(second, "C", "2", "1");
        combined.Combine(&first);
        combined.Combine(&second);
        combined.PruneIncomplete(2);
    }
    // The tests address the children by index: 0 is the store's own value, 1 is "B" and 2 is "P".
    static void Fill(CExtPropertyStore& store, const char* pszOwn, const char* pszB, const char* pszX)
    {
        auto* pCategory = new CExtPropertyCategory("g");
        store.InsertChild(pCategory, -1);
        pCategory->InsertChild(PropertyValue(pszOwn, "0", "0"), -1);
        pCategory->InsertChild(PropertyValue("B", pszB, "0"), -1);
        auto* pCompound = new CExtPropertyValueCompound("P");
        pCompound->InsertChild(PropertyValue("x", pszX, "0"), -1);
        pCompound->InsertChild(PropertyValue("y", "5", "0"), -1);
        pCategory->InsertChild(pCompound, -1);
    }
    CExtPropertyItem* Combined(const char* pszName)
    {
        return combined.GetChildAt(0)->FindChildByName(pszName, nullptr, nullptr);
    }
    // The combined store refers to items of the other two. It is declared last and therefore
    // destroyed first, while its sources still exist.
    CExtPropertyStore first, second, combined;
};

TEST(PropertyCombine, PruningKeepsWhatEveryStoreHasAndMixedTextsShowAgreement)
{
    PropertyCombineFixture f;
    ASSERT_EQ(1, f.combined.GetChildCount());
    CExtPropertyItem* pGroup = f.combined.GetChildAt(0);
    ASSERT_EQ(2, pGroup->GetChildCount());
    CExtPropertyItem* pB = f.Combined("B");
    ASSERT_NE(nullptr, pB);
    EXPECT_TRUE(pB->IsKindOf(RUNTIME_CLASS(CExtPropertyValueMixed)));
    EXPECT_EQ(nullptr, f.Combined("A"));
    EXPECT_EQ(nullptr, f.Combined("C"));
    // B differs between the stores: the mixed compound-free value shows the
    // first source's cell but its cells differ.
    EXPECT_TRUE(pB->ValueCellsDiffer());
    EXPECT_FALSE(pB->DefaultCellsDiffer());
    // P agrees (x 1 and y 5 in both): its mixed text is shown; once x
    // differs it is empty.
    auto* pP = dynamic_cast<CExtPropertyValueMixedCompound*>(f.Combined("P"));
    ASSERT_NE(nullptr, pP);
    EXPECT_EQ(std::string(f.first.GetChildAt(0)->GetChildAt(2)->GetValueText()), std::string(pP->GetValueText()));
    EXPECT_EQ(2, pP->GetMixedChildCount());
    // Follows second, "g", "P", "x" to the source cell. The mixed item is not told of the change
    // and has to compare its sources when asked.
    f.second.GetChildAt(0)->GetChildAt(2)->GetChildAt(0)->GetValueCell()->SetText("7");
    EXPECT_EQ("", std::string(pP->GetValueText()));
    EXPECT_TRUE(pP->GetMixedChildAt(0)->ValueCellsDiffer());
}

TEST(PropertyCombine, OperationsReachTheSources)
{
    PropertyCombineFixture f;
    CExtPropertyItem* pFirstGroup = f.first.GetChildAt(0);
    CExtPropertyItem* pSecondGroup = f.second.GetChildAt(0);
    // Expanding or collapsing a combined category does it to the sources'.
    f.combined.GetChildAt(0)->SetExpanded(false);
    EXPECT_FALSE(pFirstGroup->IsExpanded());
    EXPECT_FALSE(pSecondGroup->IsExpanded());
    f.combined.GetChildAt(0)->SetExpanded(true);
    EXPECT_TRUE(pFirstGroup->IsExpanded());
    EXPECT_TRUE(pSecondGroup->IsExpanded());
    f.combined.GetChildAt(0)->SetStateFlagTree(false, false);
    EXPECT_FALSE(pSecondGroup->GetStateFlag());
    // Tags go to every source; user data stays.
    CExtPropertyItem* pB = f.Combined("B");
    pB->SetTag(42);
    EXPECT_EQ(42, pFirstGroup->GetChildAt(1)->GetTag());
    EXPECT_EQ(42, pSecondGroup->GetChildAt(1)->GetTag());
    // Stays on the mixed item alone: the source still has 0, unlike the tag, which both sources
    // received.
    pB->SetUserData(9);
    EXPECT_EQ(0u, pFirstGroup->GetChildAt(1)->GetUserData());
    // Resetting a mixed compound resets its sources.
    CExtPropertyItem* pP = f.Combined("P");
    EXPECT_TRUE(pP->ResetToDefault());
    EXPECT_FALSE(pFirstGroup->GetChildAt(2)->DiffersFromDefault());
    EXPECT_FALSE(pSecondGroup->GetChildAt(2)->DiffersFromDefault());
    // Removing a mixed value's sources leaves them alive.
    CExtPropertyItem* pSource = pFirstGroup->GetChildAt(1);
    // A mixed value only refers to its sources. Removing them must neither delete them nor change
    // their parent, as the checks on pSource show.
    EXPECT_TRUE(pB->RemoveChildren(0, -1));
    EXPECT_EQ(0, pB->GetChildCount());
    EXPECT_EQ(pFirstGroup, pSource->GetParent());
    EXPECT_EQ("1", PropertyCellText(pSource->GetValueCell()));
}

// ---- the archive ----------------------------------------------------------------

TEST(PropertyArchive, AStoreRoundTripKeepsTheTree)
{
    PropertyCombineFixture f;
    CExtPropertyStore& store = f.first;
    // The fields set here get values other than those of a new item, so one that is lost on the
    // way cannot pass for a default.
    store.SetDescription("described");
    store.GetChildAt(0)->SetTag(7);
    store.GetChildAt(0)->SetUserData(0xDEADBEEF);
    store.GetChildAt(0)->SetStateFlag(false);
    store.GetChildAt(0)->GetChildAt(1)->SetExpanded(true);
    store.InsertChild(new CExtPropertyValueSingleCell("single", PropertyTextCell("s"), false), -1);
    const std::vector<BYTE> bytes = PropertyStoreBytes(store);
    CExtPropertyStore loaded;
    // Loading replaces the children already there: the count of 2 below would be 3 if this one
    // survived.
    loaded.InsertChild(PropertyValue("stale", "x"), -1);
    ASSERT_TRUE(test_support::LoadInto(loaded, bytes));
    // Storing the loaded tree must give the same bytes, which also covers fields that are not
    // compared one by one below.
    EXPECT_EQ(bytes, PropertyStoreBytes(loaded));
    ASSERT_EQ(2, loaded.GetChildCount());
    EXPECT_EQ("described", std::string(loaded.GetDescription()));
    CExtPropertyItem* pGroup = loaded.GetChildAt(0);
    EXPECT_EQ(7, pGroup->GetTag());
    EXPECT_EQ(0xDEADBEEFu, pGroup->GetUserData());
    EXPECT_FALSE(pGroup->GetStateFlag());
    EXPECT_TRUE(pGroup->GetChildAt(1)->IsExpanded());
    // The parent link is set up again while loading, and it must point to the store that was
    // loaded into.
    EXPECT_EQ(&loaded, pGroup->GetParent());
    CExtPropertyItem* pCompound = pGroup->GetChildAt(2);
    EXPECT_TRUE(pCompound->IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound)));
    EXPECT_EQ("5", PropertyCellText(pCompound->GetChildAt(1)->GetValueCell()));
    EXPECT_TRUE(pCompound->GetChildAt(1)->GetValueCell()->IsKindOf(RUNTIME_CLASS(CPropertyPickyCell)));
    CExtPropertyItem* pSingle = loaded.GetChildAt(1);
    EXPECT_TRUE(pSingle->IsKindOf(RUNTIME_CLASS(CExtPropertyValueSingleCell)));
    EXPECT_EQ("s", PropertyCellText(pSingle->GetValueCell()));
    // Loading must give the single-cell value one shared cell again, not two equal ones.
    EXPECT_EQ(pSingle->GetValueCell(), pSingle->GetDefaultCell());
}

TEST(PropertyArchive, TheBytesOfATinyStore)
{
    CExtPropertyStore store("S");
    store.InsertChild(new CExtPropertyValueSingleCell("v", PropertyTextCell("x"), false), -1);
    CPropertyPickyCell cell;
    cell.SetText("x");
    test_support::ByteWriter expected;
    // After the name and the description come the user data 0, the tag -1 as 0xFFFFFFFF, a word of
    // flags and the number of children.
    expected.Text("S").Text("").Dword(0).Dword(0xFFFFFFFF).Dword(0xC).Dword(1);
    expected.NewClass("CExtPropertyValueSingleCell").Text("v").Text("").Dword(0).Dword(0xFFFFFFFF).Dword(0xA);
    // The cell's own bytes come from storing an equal cell, so this test fixes how the item wraps
    // them and not the cell's format.
    expected.NewClass("CPropertyPickyCell").Append(PropertyStoreBytes(cell)).Dword(0);
    EXPECT_EQ(expected.bytes, PropertyStoreBytes(store));
}

TEST(PropertyArchive, WrongClassesShortArchivesAndMixedItemsThrow)
{
    // Builds the fields in front of the children. nChildren is only what the archive claims; each
    // case decides what really follows.
    auto header = [](DWORD nChildren) {
        test_support::ByteWriter writer;
        writer.Text("c").Text("").Dword(0).Dword(0).Dword(0xC).Dword(nChildren);
        return writer;
    };
    struct Case
    {
        const char* pszName;
        std::vector<BYTE> bytes;
        int nCause;
    };
    // The last case announces two children but breaks off after the name of the first, so the load
    // runs into the end of the file. The other two fail at the class name.
    const Case cases[] = {
        {"not an item", header(1).NewClass("CPropertyCountedObject").bytes, CArchiveException::badClass},
        {"a mixed item", header(1).NewClass("CPropertyCountedMixed").bytes, CArchiveException::badClass},
        {"short", header(2).NewClass("CExtPropertyCategory").Text("d").bytes, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // A new category for each case, so nothing left by one failed load reaches the next.
        CExtPropertyCategory category;
        int nCause = 0;
        EXPECT_FALSE(test_support::LoadInto(category, c.bytes, &nCause));
        EXPECT_EQ(c.nCause, nCause);
    }
    // Refusing the class is not enough: it has to happen before any object of it is constructed.
    EXPECT_EQ(0, CPropertyCountedObject::s_nBuilt);
    EXPECT_EQ(0, CPropertyCountedMixed::s_nBuilt);
    // A compound takes only values.
    test_support::ByteWriter compound;
    // The category is a valid item class and loads elsewhere; it is the compound that must refuse
    // it, just as InsertChild does.
    compound.Text("p").Text("").Dword(0).Dword(0).Dword(0).Dword(1).NewClass("CExtPropertyCategory");
    CExtPropertyValueCompound loaded;
    int nCause = 0;
    EXPECT_FALSE(test_support::LoadInto(loaded, compound.bytes, &nCause));
    EXPECT_EQ(CArchiveException::badClass, nCause);
    // Storing a mixed item throws the generic exception.
    CExtPropertyValueMixed mixed("m");
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try
    {
        mixed.Serialize(ar);
        // Reached only if Serialize returns without throwing, which must count as a failure.
        ADD_FAILURE() << "stored";
    }
    catch (CArchiveException* pException)
    {
        EXPECT_EQ(CArchiveException::genericException, pException->m_cause);
        // MFC throws this exception by pointer, and the handler that ends it has to free it
        // through Delete.
        pException->Delete();
    }
    // Closes the archive without writing out its buffer, so its destructor has nothing left to
    // store after the failed attempt.
    ar.Abort();
}

} // namespace
