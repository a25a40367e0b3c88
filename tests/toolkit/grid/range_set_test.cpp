// The range set: random sequences of its operations against a plain bitmap
// of cells, the edge cases of its algebra, the iterator, value semantics,
// bad indices and the archive form.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "toolkit/grid/range_set.h"

#include <random>
#include <vector>

namespace {

const int kSide = 12;

// The cells of a set as a bitmap; false when two ranges share a cell or a
// range is not normalized.
bool Paint(const CExtGridRangeSet& set, std::vector<int>& cells)
{
    cells.assign(kSide * kSide, 0);
    bool bSound = true;
    for (INT_PTR i = 0; i < set.GetSize(); ++i)
    {
        const CRect& rc = set[i];
        if (rc.left > rc.right || rc.top > rc.bottom)
            bSound = false;
        for (int y = rc.top; y <= rc.bottom; ++y)
            for (int x = rc.left; x <= rc.right; ++x)
                if (++cells[static_cast<size_t>(y * kSide + x)] > 1)
                    bSound = false;
    }
    return bSound;
}

CRect RandomRect(std::mt19937& random)
{
    std::uniform_int_distribution<int> coordinate(0, kSide - 1);
    // Given in any corner order: the operations normalize.
    return CRect(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
}

void PaintRect(const CRect& rcGiven, std::vector<int>& cells, int nValue)
{
    const CRect rc = CExtGridRangeSet::Normalized(rcGiven);
    for (int y = rc.top; y <= rc.bottom; ++y)
        for (int x = rc.left; x <= rc.right; ++x)
            cells[static_cast<size_t>(y * kSide + x)] = nValue;
}

TEST(GridRangeSet, RandomSequencesMatchABitmap)
{
    std::mt19937 random(1234);
    for (int nRun = 0; nRun < 60; ++nRun)
    {
        CExtGridRangeSet set;
        std::vector<int> model(kSide * kSide, 0);
        for (int nStep = 0; nStep < 25; ++nStep)
        {
            const int nOp = static_cast<int>(random() % 7);
            const CRect rc = RandomRect(random);
            switch (nOp)
            {
            case 0:
            case 1:
                set += rc;
                PaintRect(rc, model, 1);
                break;
            case 2:
                set -= rc;
                PaintRect(rc, model, 0);
                break;
            case 3:
            {
                set ^= rc;
                const CRect n = CExtGridRangeSet::Normalized(rc);
                for (int y = n.top; y <= n.bottom; ++y)
                    for (int x = n.left; x <= n.right; ++x)
                        model[static_cast<size_t>(y * kSide + x)] ^= 1;
                break;
            }
            case 4:
            {
                set &= rc;
                std::vector<int> keep(kSide * kSide, 0);
                PaintRect(rc, keep, 1);
                for (size_t i = 0; i < model.size(); ++i)
                    model[i] &= keep[i];
                break;
            }
            default:
            {
                // With another set of two or three ranges.
                CExtGridRangeSet other;
                std::vector<int> otherCells(kSide * kSide, 0);
                for (int k = 0; k < 2 + nOp % 2; ++k)
                {
                    const CRect r = RandomRect(random);
                    other += r;
                    PaintRect(r, otherCells, 1);
                }
                const int nSetOp = static_cast<int>(random() % 4);
                if (nSetOp == 0)
                    set += other;
                else if (nSetOp == 1)
                    set -= other;
                else if (nSetOp == 2)
                    set &= other;
                else
                    set ^= other;
                for (size_t i = 0; i < model.size(); ++i)
                    model[i] = nSetOp == 0   ? (model[i] | otherCells[i])
                               : nSetOp == 1 ? (model[i] & !otherCells[i])
                               : nSetOp == 2 ? (model[i] & otherCells[i])
                                             : (model[i] ^ otherCells[i]);
                break;
            }
            }
            std::vector<int> painted;
            ASSERT_TRUE(Paint(set, painted)) << "run " << nRun << " step " << nStep << ": ranges overlap";
            ASSERT_EQ(model, painted) << "run " << nRun << " step " << nStep << " op " << nOp;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    ASSERT_EQ(model[static_cast<size_t>(y * kSide + x)] != 0, set.ContainsCell(CPoint(x, y)));
        }
    }
}

TEST(GridRangeSet, EdgeCases)
{
    // The middle cell of a 3 x 3 range: four corners, then the edges top,
    // left, bottom, right.
    CExtGridRangeSet set(CRect(2, 2, 0, 0));
    EXPECT_EQ(CRect(0, 0, 2, 2), set[0]);
    set.SubtractRange(CRect(1, 1, 1, 1));
    const std::vector<CRect> parts = {CRect(0, 0, 0, 0), CRect(2, 0, 2, 0), CRect(0, 2, 0, 2), CRect(2, 2, 2, 2),
                                      CRect(1, 0, 1, 0), CRect(0, 1, 0, 1), CRect(1, 2, 1, 2), CRect(2, 1, 2, 1)};
    ASSERT_EQ(static_cast<INT_PTR>(parts.size()), set.GetSize());
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i], set[static_cast<INT_PTR>(i)]) << i;
    // Adding a range around an existing one adds its parts outside it in the
    // same order; subtracting replaces a range in place, later ones follow.
    CExtGridRangeSet around(CRect(1, 1, 1, 1));
    around.AddRange(CRect(0, 0, 2, 2));
    ASSERT_EQ(9, around.GetSize());
    EXPECT_EQ(CRect(1, 1, 1, 1), around[0]);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i], around[static_cast<INT_PTR>(i + 1)]) << i;
    CExtGridRangeSet inPlace;
    inPlace.Add(CRect(7, 7, 7, 7));
    inPlace.Add(CRect(0, 0, 2, 0));
    inPlace.Add(CRect(5, 5, 5, 5));
    inPlace.SubtractRange(CRect(1, 0, 1, 0));
    const std::vector<CRect> afterCut = {CRect(7, 7, 7, 7), CRect(0, 0, 0, 0), CRect(2, 0, 2, 0), CRect(5, 5, 5, 5)};
    ASSERT_EQ(4, inPlace.GetSize());
    for (size_t i = 0; i < afterCut.size(); ++i)
        EXPECT_EQ(afterCut[i], inPlace[static_cast<INT_PTR>(i)]) << i;
    // Adding a range inside an existing one changes nothing; ranges that
    // only touch are not joined.
    CExtGridRangeSet touching(CRect(0, 0, 3, 3));
    touching += CRect(1, 1, 2, 2);
    EXPECT_TRUE(touching.IsSingleRange());
    touching += CRect(4, 0, 5, 3);
    EXPECT_EQ(2, touching.GetSize());
    EXPECT_EQ(CRect(0, 0, 5, 3), touching.GetBoundingRect());
    // Xor with itself is empty; xor of an empty set is the other set.
    CExtGridRangeSet same(touching);
    same ^= touching;
    EXPECT_TRUE(same.IsEmpty());
    CExtGridRangeSet empty;
    empty ^= touching;
    EXPECT_EQ(touching.GetSize(), empty.GetSize());
    EXPECT_EQ(CRect(0, 0, 0, 0), CExtGridRangeSet().GetBoundingRect());
    // Xor with a range that meets nothing appends it as it is normalized.
    CExtGridRangeSet apart(CRect(0, 0, 1, 1));
    apart ^= CRect(9, 9, 5, 5);
    EXPECT_EQ(CRect(5, 5, 9, 9), apart[1]);
    // Intersections with empty sets.
    CExtGridRangeSet a(CRect(0, 0, 3, 3)), b;
    a &= b;
    EXPECT_TRUE(a.IsEmpty());
    b &= CExtGridRangeSet(CRect(0, 0, 1, 1));
    EXPECT_TRUE(b.IsEmpty());
    // Single range and single cell; Assign replaces; Offset; Union.
    CExtGridRangeSet single;
    single.AssignCell(CPoint(4, 5));
    EXPECT_TRUE(single.IsSingleCell());
    single.AssignRect(CRect(3, 3, 1, 1));
    EXPECT_TRUE(single.IsSingleRange());
    EXPECT_FALSE(single.IsSingleCell());
    single.Offset(10, -1);
    EXPECT_EQ(CRect(11, 0, 13, 2), single[0]);
    const CExtGridRangeSet joined = single.Union(CExtGridRangeSet(CRect(0, 0, 0, 0)));
    EXPECT_EQ(2, joined.GetSize());
    EXPECT_EQ(1, single.GetSize()) << "Union leaves its operands alone";
    // Value semantics.
    CExtGridRangeSet copy;
    copy = joined;
    copy.RemoveAll();
    EXPECT_EQ(2, joined.GetSize());
    // A bad index raises the invalid-argument exception.
    bool bRaised = false;
    try
    {
        (void)joined[2];
    }
    catch (CInvalidArgException* pException)
    {
        pException->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
}

TEST(GridRangeSet, IteratorWalksRangeByRange)
{
    CExtGridRangeSet set;
    set.Add(CRect(1, 1, 2, 2));
    set.Add(CRect(5, 0, 5, 1));
    std::vector<CPoint> cells;
    std::vector<INT_PTR> ranges;
    for (CExtGridRangeSetIterator it(set); !it.IsAtEnd(); ++it)
    {
        cells.push_back(it.GetCell());
        ranges.push_back(it.GetRangeIndex());
    }
    const std::vector<CPoint> expected = {CPoint(1, 1), CPoint(2, 1), CPoint(1, 2),
                                          CPoint(2, 2), CPoint(5, 0), CPoint(5, 1)};
    EXPECT_EQ(expected, cells);
    EXPECT_EQ((std::vector<INT_PTR>{0, 0, 0, 0, 1, 1}), ranges);
    CExtGridRangeSet empty;
    EXPECT_TRUE(CExtGridRangeSetIterator(empty).IsAtEnd());
}

std::vector<BYTE> Store(CExtGridRangeSet& set)
{
    return test_support::StoredBytes([&set](CArchive& ar) { set.Serialize(ar); });
}

// Loads the bytes; the exception's kind: 0 none, 1 user, 2 archive.
int Load(CExtGridRangeSet& set, const std::vector<BYTE>& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    int nRaised = 0;
    try
    {
        CArchive ar(&file, CArchive::load);
        set.Serialize(ar);
        ar.Close();
    }
    catch (CUserException* pException)
    {
        pException->Delete();
        nRaised = 1;
    }
    catch (CArchiveException* pException)
    {
        pException->Delete();
        nRaised = 2;
    }
    file.Detach();
    return nRaised;
}

TEST(GridRangeSet, ArchiveForm)
{
    CExtGridRangeSet set;
    set.Add(CRect(1, 2, 3, 4));
    set.Add(CRect(-1, 0, 7, 0));
    const std::vector<BYTE> expected = test_support::ByteWriter()
                                           .Dword(0)
                                           .Dword(0)
                                           .Dword(0)
                                           .Dword(2)
                                           .Dword(1)
                                           .Dword(3)
                                           .Dword(2)
                                           .Dword(4)
                                           .Dword(0xFFFFFFFF)
                                           .Dword(7)
                                           .Dword(0)
                                           .Dword(0)
                                           .bytes;
    EXPECT_EQ(expected, Store(set));
    // Read back in order and as stored; an unnormalized range stays so.
    std::vector<BYTE> unnormalized = expected;
    unnormalized[16] = 9; // left 9 of the first range, beyond its right 3
    CExtGridRangeSet loaded(CRect(0, 0, 5, 5));
    EXPECT_EQ(0, Load(loaded, unnormalized));
    ASSERT_EQ(2, loaded.GetSize());
    EXPECT_EQ(CRect(9, 2, 3, 4), loaded[0]);
    EXPECT_EQ(CRect(-1, 0, 7, 0), loaded[1]);
    // The first two reserved words are ignored; a third of 1 raises the user
    // exception and leaves the set empty.
    std::vector<BYTE> reserved = expected;
    reserved[0] = reserved[4] = 7;
    EXPECT_EQ(0, Load(loaded, reserved));
    EXPECT_EQ(2, loaded.GetSize());
    reserved[8] = 1;
    EXPECT_EQ(1, Load(loaded, reserved));
    EXPECT_TRUE(loaded.IsEmpty());
    // A count of 0 or less reads as empty.
    std::vector<BYTE> negative = test_support::ByteWriter().Dword(0).Dword(0).Dword(0).Dword(0x80000000).bytes;
    loaded.AssignCell(CPoint(1, 1));
    EXPECT_EQ(0, Load(loaded, negative));
    EXPECT_TRUE(loaded.IsEmpty());
    // A truncated archive (and a count far beyond its bytes) raises the
    // archive exception and leaves the set empty.
    for (size_t nCut : {size_t(10), size_t(20), expected.size() - 1})
    {
        std::vector<BYTE> shortBytes(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nCut));
        loaded.AssignCell(CPoint(1, 1));
        EXPECT_EQ(2, Load(loaded, shortBytes)) << nCut;
        EXPECT_TRUE(loaded.IsEmpty()) << nCut;
    }
    std::vector<BYTE> huge = test_support::ByteWriter().Dword(0).Dword(0).Dword(0).Dword(0x7FFFFFFF).Dword(1).bytes;
    EXPECT_EQ(2, Load(loaded, huge));
    EXPECT_TRUE(loaded.IsEmpty());
}

} // namespace
