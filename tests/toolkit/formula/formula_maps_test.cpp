// The hash maps of the formula engine: 64-bit cell positions as keys, their
// archive forms, and a large map filled, walked and emptied.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "toolkit/formula/formula_maps.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The tests check how column and row are packed into a key, which bytes a map writes to an
// archive, and whether a large map finds, walks and releases its entries. StoreFormulaMap turns a
// map into bytes and SortedRecords makes them comparable whatever the bucket order; the same bytes
// are then loaded into a second map. The cell and node pointers are invented numbers or borrowed
// addresses, so no code run here may dereference them.
typedef std::vector<BYTE> MapBytes;

// Whether map.Serialize(ar) compiles for a map type.
template <class MAP, class = void>
struct MapHasArchiveForm : std::false_type
{};
// This version is picked when the Serialize call is valid and returns void, matching the default
// argument of the primary template. Otherwise substitution fails quietly and the false version
// remains. Just the declaration is examined, so an error inside the body of Serialize would not
// turn the answer to false.
template <class MAP>
struct MapHasArchiveForm<MAP, decltype(std::declval<MAP&>().Serialize(std::declval<CArchive&>()))> : std::true_type
{};

static_assert(MapHasArchiveForm<CExtFormulaPairMap>::value, "positions to positions");
// A stored pointer would be a meaningless address when loaded, so the missing form is pinned at
// compile time.
static_assert(!MapHasArchiveForm<CExtFormulaCellMap>::value, "formula cells are pointers");
static_assert(!MapHasArchiveForm<CExtFormulaItemSet>::value, "nodes are pointer keys");

// Reads the map's memory: none once the table, the blocks and the free list
// are gone.
template <class MAP>
class MapMemoryProbe : public MAP
{
public:
    MapMemoryProbe() : MAP(10) {}
    bool HoldsMemory() const
    {
        // The members belong to a base that depends on MAP, so they are found only through this->.
        // The free list counts too: a map that merely parks its removed entries there still holds
        // memory.
        return this->m_pHashTable != nullptr || this->m_pBlocks != nullptr || this->m_pFreeList != nullptr;
    }
};

CExtFormulaGridCell* FakeCell(UINT_PTR nValue)
{
    return reinterpret_cast<CExtFormulaGridCell*>(nValue);
}

template <class MAP>
MapBytes StoreFormulaMap(MAP& map)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        map.Serialize(ar);
        // Closing flushes the archive's buffer into the file. Before that, the length could be
        // short.
        ar.Close();
    }
    const size_t nLength = static_cast<size_t>(file.GetLength());
    // Detach hands over the buffer and leaves the file empty, so the length is read first. The
    // buffer comes from the C heap and therefore goes back through free, not delete.
    BYTE* p = file.Detach();
    const MapBytes bytes(p, p + nLength);
    std::free(p);
    return bytes;
}

void AppendQword(MapBytes& bytes, ULONGLONG n)
{
    // The low byte goes first whatever the host's order. 0x0000000200000001 becomes 01 00 00 00 02
    // 00 00 00, so the column precedes the row.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<BYTE>(n >> (8 * i)));
}

// The records after the count, each nRecord bytes, in sorted order (the
// stored order is the map's bucket order).
std::vector<MapBytes> SortedRecords(const MapBytes& bytes, size_t nHeader, size_t nRecord)
{
    std::vector<MapBytes> records;
    // With a 2-byte header and 16-byte records, 50 bytes give records at 2, 18 and 34. A shorter
    // tail would be dropped, so callers assert the total size first.
    for (size_t n = nHeader; n + nRecord <= bytes.size(); n += nRecord)
        records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(n),
                             bytes.begin() + static_cast<std::ptrdiff_t>(n + nRecord));
    std::sort(records.begin(), records.end());
    return records;
}

TEST(FormulaMaps, PositionKeysKeepColumnAndRowApart)
{
    // The row fills the high 32 bits and the column the low 32, so row 16 sets bit 36 and column
    // 16 sets bit 4.
    EXPECT_EQ(0x0000001000000000ull, FormulaCellKey(0, 16));
    EXPECT_EQ(0x0000000000000010ull, FormulaCellKey(16, 0));
    EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, FormulaCellKey(-1, -1));
    // A column of -1 must fill the low half alone. Sign-extended to 64 bits, it would spoil the
    // row, and 7 would not come back.
    EXPECT_EQ(-1, FormulaCellKeyColumn(FormulaCellKey(-1, 7)));
    EXPECT_EQ(7, FormulaCellKeyRow(FormulaCellKey(-1, 7)));

    CExtFormulaCellMap cells(10);
    // The first two positions mirror each other, so a key or comparison that mixed up the halves
    // would merge them and the count would fall below 4.
    cells[FormulaCellKey(16, 0)] = FakeCell(0x1000);
    cells[FormulaCellKey(0, 16)] = FakeCell(0x2000);
    cells[FormulaCellKey(0, 0)] = FakeCell(0x3000);
    cells[FormulaCellKey(15, 15)] = FakeCell(0x4000);
    EXPECT_EQ(4, cells.GetCount());
    CExtFormulaGridCell* pCell = nullptr;
    ASSERT_TRUE(cells.Lookup(FormulaCellKey(16, 0), pCell));
    EXPECT_EQ(FakeCell(0x1000), pCell);
    ASSERT_TRUE(cells.Lookup(FormulaCellKey(0, 16), pCell));
    EXPECT_EQ(FakeCell(0x2000), pCell);
    ASSERT_TRUE(cells.Lookup(FormulaCellKey(15, 15), pCell));
    EXPECT_EQ(FakeCell(0x4000), pCell);
    // Both halves of this key occur in the map, but never together, so a match on one half is not
    // enough.
    EXPECT_FALSE(cells.Lookup(FormulaCellKey(16, 16), pCell));
    // Removing one position must leave its mirror image in place.
    EXPECT_TRUE(cells.RemoveKey(FormulaCellKey(16, 0)));
    EXPECT_FALSE(cells.Lookup(FormulaCellKey(16, 0), pCell));
    ASSERT_TRUE(cells.Lookup(FormulaCellKey(0, 16), pCell));
    EXPECT_EQ(FakeCell(0x2000), pCell);
}

// The count (the archive's count form: one word below 0xFFFF), then 8 bytes
// for each position and 1 for each bool, little-endian.
TEST(FormulaMaps, ArchiveFormsOfPositionsAndBools)
{
    CExtFormulaPairMap pairs(10);
    EXPECT_EQ((MapBytes{0, 0}), StoreFormulaMap(pairs)) << "an empty map is its count";
    pairs[FormulaCellKey(1, 2)] = FormulaCellKey(3, 4);
    pairs[FormulaCellKey(3, 4)] = FormulaCellKey(1, 2);
    pairs[FormulaCellKey(0, 0)] = FormulaCellKey(0, 0);
    const MapBytes stored = StoreFormulaMap(pairs);
    // The count takes 2 bytes and each of the three records takes 8 for the key and 8 for the
    // value, 50 in all.
    ASSERT_EQ(2u + 3u * 16u, stored.size());
    EXPECT_EQ(3, stored[0]);
    EXPECT_EQ(0, stored[1]);
    MapBytes r12, r34, r00;
    AppendQword(r12, 0x0000000200000001ull);
    AppendQword(r12, 0x0000000400000003ull);
    AppendQword(r34, 0x0000000400000003ull);
    AppendQword(r34, 0x0000000200000001ull);
    AppendQword(r00, 0);
    AppendQword(r00, 0);
    std::vector<MapBytes> expected = {r12, r34, r00};
    // Both sides are sorted by the same bytewise order, so the comparison doesn't depend on
    // hashing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, SortedRecords(stored, 2, 16));

    CExtFormulaPairMap loaded(10);
    // This key is not among the stored ones, so the three loaded entries join it and make 4. A
    // load that cleared the map first would give 3.
    loaded[FormulaCellKey(9, 9)] = 5;
    ASSERT_TRUE(test_support::LoadInto(loaded, stored));
    EXPECT_EQ(4, loaded.GetCount()) << "loading merges";
    ULONGLONG nPartner = 0;
    ASSERT_TRUE(loaded.Lookup(FormulaCellKey(3, 4), nPartner));
    EXPECT_EQ(FormulaCellKey(1, 2), nPartner);

    CExtHashMapT<ULONGLONG, ULONGLONG, bool, bool> flags(10);
    flags[FormulaCellKey(5, 6)] = true;
    flags[FormulaCellKey(6, 5)] = false;
    const MapBytes storedFlags = StoreFormulaMap(flags);
    // Each record is an 8-byte key and a 1-byte flag, so two of them and the count make 20 bytes.
    ASSERT_EQ(2u + 2u * 9u, storedFlags.size());
    EXPECT_EQ(2, storedFlags[0]);
    EXPECT_EQ(0, storedFlags[1]);
    MapBytes f56, f65;
    AppendQword(f56, 0x0000000600000005ull);
    f56.push_back(1);
    AppendQword(f65, 0x0000000500000006ull);
    f65.push_back(0);
    std::vector<MapBytes> expectedFlags = {f56, f65};
    std::sort(expectedFlags.begin(), expectedFlags.end());
    EXPECT_EQ(expectedFlags, SortedRecords(storedFlags, 2, 9));
}

// A sheet-sized map of positions and a parse-sized set of nodes: every key
// found, each visited once by the walk, and nothing held once all are gone.
TEST(FormulaMaps, HundredThousandKeysFoundVisitedOnceAndReleased)
{
    const LONG nColumns = 400, nRows = 250; // 100,000 cells
    MapMemoryProbe<CExtFormulaCellMap> cells;
    EXPECT_FALSE(cells.HoldsMemory());
    // Each cell gets its own value, and the + 1 keeps the first from being null: position (0, 0)
    // stores 16 and (399, 249) stores 1,600,000. A lookup that returns a neighbour's entry is
    // therefore noticed.
    for (LONG nRow = 0; nRow < nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < nColumns; ++nColumn)
            cells[FormulaCellKey(nColumn, nRow)] = FakeCell(static_cast<UINT_PTR>(nRow * nColumns + nColumn + 1) * 16);
    ASSERT_EQ(100000, cells.GetCount());
    for (LONG nRow = 0; nRow < nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < nColumns; ++nColumn)
        {
            CExtFormulaGridCell* pCell = nullptr;
            ASSERT_TRUE(cells.Lookup(FormulaCellKey(nColumn, nRow), pCell)) << nColumn << ", " << nRow;
            ASSERT_EQ(FakeCell(static_cast<UINT_PTR>(nRow * nColumns + nColumn + 1) * 16), pCell);
        }
    std::vector<BYTE> visits(100000, 0);
    // The loop has no step of its own: GetNextAssoc moves pos on and sets it to null after the
    // last entry.
    for (POSITION pos = cells.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        cells.GetNextAssoc(pos, nKey, pCell);
        const LONG nColumn = FormulaCellKeyColumn(nKey), nRow = FormulaCellKeyRow(nKey);
        // The range check must come before the write below. ASSERT leaves the test, so a bad key
        // can't index outside visits.
        ASSERT_TRUE(nColumn >= 0 && nColumn < nColumns && nRow >= 0 && nRow < nRows);
        ++visits[static_cast<size_t>(nRow * nColumns + nColumn)];
    }
    EXPECT_EQ(100000, std::count(visits.begin(), visits.end(), 1)) << "each visited once";
    // Keys are removed one by one rather than all at once, so the release checked below has to
    // happen on the last RemoveKey.
    for (LONG nRow = 0; nRow < nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < nColumns; ++nColumn)
            ASSERT_TRUE(cells.RemoveKey(FormulaCellKey(nColumn, nRow)));
    EXPECT_EQ(0, cells.GetCount());
    EXPECT_FALSE(cells.HoldsMemory());
    EXPECT_EQ(nullptr, cells.GetStartPosition());

    // Node addresses as keys (never dereferenced).
    std::vector<double> storage(100000);
    MapMemoryProbe<CExtFormulaItemSet> nodes;
    for (double& d : storage)
        nodes[reinterpret_cast<CExtFormulaItem*>(&d)] = true;
    ASSERT_EQ(100000, nodes.GetCount());
    // The counters are shared with the first walk, where each reached 1, so they must return to 0.
    std::fill(visits.begin(), visits.end(), 0);
    for (POSITION pos = nodes.GetStartPosition(); pos != nullptr;)
    {
        CExtFormulaItem* pNode = nullptr;
        bool bValue = false;
        nodes.GetNextAssoc(pos, pNode, bValue);
        ASSERT_TRUE(bValue);
        // Subtracting the start of the storage turns a key back into its element index, which is
        // checked before it is used.
        const std::ptrdiff_t nIndex = reinterpret_cast<double*>(pNode) - storage.data();
        ASSERT_TRUE(nIndex >= 0 && nIndex < 100000);
        ++visits[static_cast<size_t>(nIndex)];
    }
    EXPECT_EQ(100000, std::count(visits.begin(), visits.end(), 1)) << "each visited once";
    for (double& d : storage)
        ASSERT_TRUE(nodes.RemoveKey(reinterpret_cast<CExtFormulaItem*>(&d)));
    EXPECT_FALSE(nodes.HoldsMemory());
}

} // namespace
