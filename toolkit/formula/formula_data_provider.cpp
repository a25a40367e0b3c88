/*
 * Prepares one header cell of a formula sheet: its extents are scaled for the screen along the
 * axis the header runs, then it gets one of two styles and, if lettered, its column letters.
 */
#include "toolkit/formula/formula_data_provider.h"

#include "toolkit/theme/core/paint_manager_holder.h"

namespace {

constexpr DWORD kFormulaHeaderCentred = 0x03;
constexpr DWORD kFormulaHeaderPlain = 0x82;

} // namespace

void FormulaSetUpHeaderCell(CExtGridCell* pCell, bool bColumn, bool bLetters, int nIndex, int nExtent, int nMinExtent,
                            int nMaxExtent, CExtFormulaAlphabet* pAlphabet)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const int nAxis = bColumn ? 0 : 1;
    const struct
    {
        int nValue;
        INT nType;
    } extents[] = {{nExtent, 0}, {nMinExtent, -1}, {nMaxExtent, 1}};
    for (const auto& e : extents)
    {
        // A negative extent means none: with the default maximum of -1, the cell's maximum is
        // never set here.
        if (e.nValue < 0)
            continue;
        INT nScaled = pPM->UiScale(e.nValue, nAxis);
        pCell->AccessExtent(nScaled, false, e.nType);
    }
    // The letters are centred; the other header's cells stand plain.
    pCell->ModifyStyle(bLetters ? kFormulaHeaderCentred : kFormulaHeaderPlain);
    if (bLetters)
        pCell->SetText(pAlphabet->FormatColumn(nIndex));
}
