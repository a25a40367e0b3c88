// The latitude/longitude cell: its text and parsing through the coordinate
// properties, the undefined bit, VT_BSTR, comparison by layout mode, Assign
// from other cells and the map options each layout mode keeps.
#include <gtest/gtest.h>

#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_text.h"

namespace {

constexpr double kDegree = 3600.0;

CString LatLongCellText(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return strText;
}

TEST(GridCellLatLong, TextParsingAndTheUndefinedBit)
{
    CExtGridCellLL cell;
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    // Also an empty cell shows the position.
    EXPECT_STREQ("W:000:00:00.000   S:00:00:00.000", LatLongCellText(cell));

    cell.ModifyStyleEx(EGCSEX_UNDEFINED);
    cell.SetText("E:010:30:00.000   N:45:00:15.500");
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_DOUBLE_EQ(10.5 * kDegree, cell.GetLongitude());
    EXPECT_DOUBLE_EQ(45 * kDegree + 15.5, cell.GetLatitude());
    EXPECT_STREQ("E:010:30:00.000   N:45:00:15.500", LatLongCellText(cell));

    VARIANT var;
    cell.GetVariant(var);
    ASSERT_EQ(VT_BSTR, var.vt);
    EXPECT_STREQ(L"E:010:30:00.000   N:45:00:15.500", var.bstrVal);
    ::VariantClear(&var);

    // A text that does not parse resets the value; a map change of the
    // properties clears the undefined bit again.
    cell.SetText("nowhere");
    EXPECT_DOUBLE_EQ(10.5 * kDegree, cell.GetLongitude());
    cell.ModifyStyleEx(EGCSEX_UNDEFINED);
    EXPECT_TRUE(cell.SetLatitude(-kDegree));
    EXPECT_FALSE(cell.IsUndefined());

    cell.SetLayoutMode(CExtLLBaseControlProperties::LAYOUT_LATITUDE);
    EXPECT_STREQ("S:01:00:00.000", LatLongCellText(cell));
}

TEST(GridCellLatLong, ComparesTheCoordinatesOfItsLayoutMode)
{
    struct Row
    {
        int nMode;
        double lfLongitudeA, lfLatitudeA, lfLongitudeB, lfLatitudeB;
        int nExpected;
    };
    const Row rows[] = {
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE, 10, 50, 20, 40, -1},
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE, 10, 50, 10, 40, 1},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE, 10, 50, 20, 40, 1},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE, 30, 40, 20, 40, 1},
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE, 10, 50, 20, 40, -1},
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE, 10, 50, 10, 40, 0},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE, 10, 40, 20, 40, 0},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE, 10, -40, 20, 40, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.nMode << " " << row.lfLongitudeA << "/" << row.lfLatitudeA);
        CExtGridCellLL cellA, cellB;
        cellA.SetLayoutMode(row.nMode);
        cellB.SetLayoutMode(row.nMode);
        cellA.SetValue(row.lfLongitudeA * kDegree, row.lfLatitudeA * kDegree);
        cellB.SetValue(row.lfLongitudeB * kDegree, row.lfLatitudeB * kDegree);
        EXPECT_EQ(row.nExpected, cellA.CompareEx(cellB, 0, 0));
        EXPECT_EQ(-row.nExpected, cellB.CompareEx(cellA, 0, 0));
    }
}

TEST(GridCellLatLong, AssignAndReset)
{
    CExtGridCellLL source;
    source.SetLayoutMode(CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE);
    source.m_nFractionDigits = 1;
    source.SetValue(-20 * kDegree, 30 * kDegree);
    CExtGridCellLL copy;
    copy.Assign(source);
    EXPECT_STREQ(LatLongCellText(source), LatLongCellText(copy));
    EXPECT_EQ(0, copy.CompareEx(source, 0, 0));

    // From a text cell through SetText.
    CExtGridCellString text;
    text.SetText("W:001:00:00.000   N:02:00:00.000");
    CExtGridCellLL fromText;
    fromText.Assign(text);
    EXPECT_DOUBLE_EQ(-kDegree, fromText.GetLongitude());
    EXPECT_DOUBLE_EQ(2 * kDegree, fromText.GetLatitude());

    // ResetValue has nothing of its own: the position stays.
    fromText.ResetValue();
    EXPECT_DOUBLE_EQ(-kDegree, fromText.GetLongitude());
}

TEST(GridCellLatLong, MapOptionsByLayoutMode)
{
    struct Row
    {
        int nMode;
        DWORD dwKeptOptions; // bits 16-31 of the packed word, all set before
    };
    // Packed bits: 21 city markers, 22 marker tip, 23 time-zone highlight,
    // 24 time-zone tip, 26 tip date, 27 tip time.
    const DWORD dwAll = 0xFFFF0000;
    const Row rows[] = {
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE, dwAll},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE, dwAll},
        {CExtLLBaseControlProperties::LAYOUT_LONGITUDE, dwAll & ~((1u << 21) | (1u << 22))},
        {CExtLLBaseControlProperties::LAYOUT_LATITUDE,
         dwAll & ~((1u << 21) | (1u << 22) | (1u << 23) | (1u << 24) | (1u << 26) | (1u << 27))},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nMode);
        CExtGridCellLL cell;
        cell.SetPackedOptions(dwAll);
        CExtGridCellLL::RestrictMapOptions(cell, row.nMode);
        EXPECT_EQ(row.dwKeptOptions, cell.GetPackedOptions() & 0xFFFF0000);
    }
}

} // namespace
