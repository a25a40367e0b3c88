// Gallery pages of the tab and header painters: one page per theme form
// (base, XP, Office 2003, Luna-Blue) with a tab strip on each of the four
// sides (a normal, a hovered, the selected and a disabled item, the band to
// the pages and the strip's buttons), the strip buttons in every state, and
// a header control with its item states and sort arrows. Each sample is
// labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/tab_services.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <string>

namespace theme_gallery {
namespace {

const COLORREF kPage = RGB(255, 255, 255);
const COLORREF kInk = RGB(30, 30, 30);
const COLORREF kNote = RGB(90, 96, 106);
const int kMargin = 16;
const int kLine = 16;

// A 32-bit page drawn through a CDC, saved as PNG.
class Sheet
{
public:
    Sheet(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = CreateSection32(m_hDC, cx, -cy, &m_pBits);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        m_hFont = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
        ::SetBkMode(m_hDC, TRANSPARENT);
        m_dc.Attach(m_hDC);
        m_dc.FillSolidRect(0, 0, cx, cy, kPage);
    }
    ~Sheet()
    {
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    bool IsValid() const { return m_pBits != nullptr; }
    CDC& DC() { return m_dc; }
    void Text(int x, int y, const std::string& str, COLORREF clr)
    {
        ::SelectObject(m_hDC, m_hFont);
        ::SetBkMode(m_hDC, TRANSPARENT);
        ::SetTextColor(m_hDC, clr);
        ::TextOutA(m_hDC, x, y, str.c_str(), static_cast<int>(str.size()));
    }
    bool Save(const std::string& strPath) const
    {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        std::vector<uint32_t> pixels(p, p + static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        for (uint32_t& px : pixels)
            px &= 0x00FFFFFF;
        return png_writer::SavePng(strPath, m_cx, m_cy, pixels);
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    void* m_pBits = nullptr;
    CDC m_dc;
};

// The strip the painters ask: item 1 hovered, item 3 disabled.
class CGalleryTabStrip : public CObject, public CExtTabWndThemeServices
{
public:
    int GetTabItemCount() override { return 4; }
    int GetTabItemIndex(const void*) override { return -1; }
    bool IsTabItemEnabled(int nIndex) override { return nIndex != 3; }
    CExtCmdIcon* GetTabItemCloseButtonIcon(int) override { return nullptr; }
    int GetTabItemCloseButtonState(int) override { return 4; }
    RECT GetTabItemCloseButtonRect(int) override { return RECT{0, 0, 0, 0}; }
    bool GetTabItemFlashColors(int, COLORREF&, COLORREF&) override { return false; }
    DWORD GetTabWndStyle() override { return 0; }
    DWORD GetTabWndStyleEx() override { return 0; }
    DWORD GetTabOrientation() override { return m_dwOrientation; }
    int GetTabHoverIndex() override { return 1; }
    int GetTabPushedIndex() override { return -1; }
    bool HasSelectedTabItem() override { return true; }
    bool IsMdiTabStrip() override { return false; }
    bool IsNotebookTabStrip() override { return false; }
    bool IsTabStripLaidOutInFrame() override { return false; }

    DWORD m_dwOrientation = 0;
};

const char* const kItemTexts[4] = {"Lotes", "Lances", "Histórico", "Clientes"};
const int kItemLength = 76;
const int kItemThickness = 24;
const int kStripLength = 400;
const int kBoxDepth = 70;

// A strip on one side of a box: the client area with its band, the items
// (the selected one last) and four buttons at the strip's end.
void PaintStrip(CExtPaintManager& pm, CDC& dc, const CRect& rcBox, DWORD dwOrientation)
{
    CGalleryTabStrip strip;
    strip.m_dwOrientation = dwOrientation;
    const bool bHorz = dwOrientation < 2;
    const bool bTopLeft = dwOrientation == 0 || dwOrientation == 2;
    const int nThick = kItemThickness + 2;
    CRect rcItems(rcBox), rcBand(rcBox);
    switch (dwOrientation)
    {
    case 0:
        rcItems.bottom = rcBox.top + nThick;
        rcBand.SetRect(rcBox.left, rcItems.bottom, rcBox.right, rcItems.bottom + 4);
        break;
    case 1:
        rcItems.top = rcBox.bottom - nThick;
        rcBand.SetRect(rcBox.left, rcItems.top - 4, rcBox.right, rcItems.top);
        break;
    case 2:
        rcItems.right = rcBox.left + nThick;
        rcBand.SetRect(rcItems.right, rcBox.top, rcItems.right + 4, rcBox.bottom);
        break;
    default:
        rcItems.left = rcBox.right - nThick;
        rcBand.SetRect(rcItems.left - 4, rcBox.top, rcItems.left, rcBox.bottom);
        break;
    }
    pm.PaintTabClientArea(dc, rcBox, rcItems, rcBand, dwOrientation, false, &strip);
    HFONT hFont = static_cast<HFONT>(pm.m_FontNormal.GetSafeHandle());
    for (int nPass = 0; nPass < 2; ++nPass)
        for (int i = 0; i < 4; ++i)
        {
            const bool bSelected = i == 2;
            if (bSelected != (nPass == 1))
                continue;
            const int nAlong = 4 + i * kItemLength;
            CRect rcItem;
            if (bHorz)
            {
                const int yTop = bTopLeft ? rcItems.top + 2 : rcItems.top;
                rcItem.SetRect(rcItems.left + nAlong, yTop, rcItems.left + nAlong + kItemLength, yTop + kItemThickness);
            }
            else
            {
                const int xLeft = bTopLeft ? rcItems.left + 2 : rcItems.left;
                rcItem.SetRect(xLeft, rcItems.top + nAlong, xLeft + kItemThickness, rcItems.top + nAlong + kItemLength);
            }
            pm.PaintTabItem(dc, rcItems, bTopLeft, bHorz, bSelected, true, false, false, false, rcItem, rcItem.Width(),
                            rcItem.Height(), hFont, kItemTexts[i], nullptr, &strip, i, COLORREF(-1), COLORREF(-1),
                            COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
        }
    static const LONG kCodes[] = {-4, -5, -8, -7};
    for (int i = 0; i < 4; ++i)
    {
        const int nFromEnd = (4 - i) * 16;
        CRect rcButton;
        if (bHorz)
        {
            const int y = rcItems.top + (rcItems.Height() - 14) / 2;
            rcButton.SetRect(rcItems.right - nFromEnd, y, rcItems.right - nFromEnd + 14, y + 14);
        }
        else
        {
            const int x = rcItems.left + (rcItems.Width() - 14) / 2;
            rcButton.SetRect(x, rcItems.bottom - nFromEnd, x + 14, rcItems.bottom - nFromEnd + 14);
        }
        pm.PaintTabButton(dc, rcButton, kCodes[i], bTopLeft, bHorz, i != 0, i == 2, false, false, &strip, 0, false);
    }
}

struct HeaderSample
{
    const char* pszText;
    bool bHover;
    bool bPressed;
    bool bSorted;
    bool bAscending;
    bool bButton;
};

const HeaderSample kHeaderSamples[] = {
    {"Lote", false, false, false, false, false},    {"Situação", true, false, false, false, false},
    {"Preço", false, true, false, false, false},    {"Valor (A-Z)", false, false, true, true, false},
    {"Data (Z-A)", true, true, true, false, false}, {"Cliente", true, false, false, false, true},
};

// A header control: its background, then each item laid out with the
// header metrics (button at the right end, padding, sort arrow).
void PaintHeader(CExtPaintManager& pm, CDC& dc, const CRect& rcHeader)
{
    pm.PaintHeaderCtrlBackground(dc, rcHeader, nullptr);
    const CExtCmdIcon empty;
    const int nCount = static_cast<int>(std::size(kHeaderSamples));
    const int cxItem = rcHeader.Width() / nCount;
    for (int i = 0; i < nCount; ++i)
    {
        const HeaderSample& s = kHeaderSamples[i];
        const CRect rcItem(rcHeader.left + i * cxItem, rcHeader.top, rcHeader.left + (i + 1) * cxItem, rcHeader.bottom);
        CRect rcButton(0, 0, 0, 0), rcRest(rcItem);
        if (s.bButton)
        {
            int nLeft = 0, nRight = 0;
            pm.GetHeaderCtrlButtonMargins(nLeft, nRight, i, nCount, nullptr);
            rcButton.SetRect(rcItem.right - 10 - nLeft - nRight, rcItem.top, rcItem.right, rcItem.bottom);
            rcRest.right = rcButton.left;
        }
        RECT rcPadding = {};
        pm.GetHeaderCtrlItemPadding(rcPadding, i, nCount, nullptr);
        CRect rcText(rcRest.left + rcPadding.left, rcRest.top + rcPadding.top, rcRest.right - rcPadding.right,
                     rcRest.bottom - rcPadding.bottom);
        CRect rcSort(0, 0, 0, 0);
        if (s.bSorted)
        {
            rcSort.SetRect(rcText.right - pm.GetHeaderCtrlSortArrowWidth(i, nCount, nullptr), rcText.top, rcText.right,
                           rcText.bottom);
            rcText.right = rcSort.left - pm.GetHeaderCtrlSortArrowGap(i, nCount, nullptr);
        }
        pm.PaintHeaderCtrlItem(dc, rcItem, rcRest, CRect(0, 0, 0, 0), rcText, rcSort, rcButton, CRect(0, 0, 0, 0),
                               s.bSorted, s.bAscending, i, nCount, empty, empty, s.bHover, s.bPressed, s.bButton,
                               s.pszText, nullptr, 0);
    }
}

using TabForm = ButtonThemePage;

bool DrawTabPage(const TabForm& form, const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(form.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const int xSecond = kMargin + kStripLength + 40;
    const int xThird = xSecond + kBoxDepth + 60;
    const int cx = xThird + kBoxDepth + kMargin + 40;
    const int yStrips = kMargin + 3 * kLine;
    const int yButtons = yStrips + 2 * (kBoxDepth + 2 * kLine) + kLine;
    const int yHeader = yButtons + 4 * 22 + 3 * kLine;
    const int cy = std::max(yHeader + 24 + kMargin, yStrips + kStripLength + kMargin);
    Sheet sheet(cx, cy);
    if (!sheet.IsValid())
        return false;
    sheet.Text(kMargin, kMargin, std::string(form.pszTitle) + " (" + form.pThemeClass->m_lpszClassName + ")", kInk);
    sheet.Text(kMargin, kMargin + kLine,
               "Items: normal, hovered, selected, disabled; buttons: scroll back (disabled), "
               "scroll on, list (hovered), close",
               kNote);

    // Top and bottom strips in the first column, left and right ones beside.
    static const char* const kSides[] = {"top", "bottom", "left", "right"};
    for (DWORD dwOrientation = 0; dwOrientation < 4; ++dwOrientation)
    {
        CRect rcBox;
        int xLabel = 0, yLabel = 0;
        if (dwOrientation < 2)
        {
            const int y = yStrips + static_cast<int>(dwOrientation) * (kBoxDepth + 2 * kLine) + kLine;
            rcBox.SetRect(kMargin, y, kMargin + kStripLength, y + kBoxDepth);
            xLabel = kMargin;
            yLabel = y - kLine;
        }
        else
        {
            const int x = dwOrientation == 2 ? xSecond : xThird;
            rcBox.SetRect(x, yStrips + kLine, x + kBoxDepth, yStrips + kLine + kStripLength);
            xLabel = x;
            yLabel = yStrips;
        }
        sheet.Text(xLabel, yLabel, std::string("strip at the ") + kSides[dwOrientation], kNote);
        PaintStrip(*pPM, sheet.DC(), rcBox, dwOrientation);
    }

    // The strip buttons: one row per state, one column per button.
    sheet.Text(kMargin, yButtons - kLine, "Strip buttons (rows: normal, hovered, pushed, disabled)", kInk);
    static const LONG kCodes[] = {-4, -5, -6, -7, -8, -9, -10};
    static const char* const kNames[] = {"back", "on", "help", "close", "list", "first", "last"};
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int i = 0; i < 7; ++i)
        {
            const int x = kMargin + 60 + i * 48;
            if (nRow == 0)
                sheet.Text(x - 4, yButtons, kNames[i], kNote);
            const CRect rc(x, yButtons + kLine + nRow * 22, x + 17, yButtons + kLine + nRow * 22 + 17);
            pPM->PaintTabButton(sheet.DC(), rc, kCodes[i], true, true, nRow != 3, nRow == 1 || nRow == 2, nRow == 2,
                                false, nullptr, 0, false);
        }

    sheet.Text(kMargin, yHeader - 2 * kLine,
               "Header control: normal, hovered, pressed, sorted up, sorted down while "
               "pressed, button hovered",
               kInk);
    PaintHeader(*pPM, sheet.DC(), CRect(kMargin, yHeader, kMargin + 6 * 72, yHeader + 24));
    return sheet.Save(strPath);
}

} // namespace

int WriteTabPages(const std::string& strFolder)
{
    int nProblems = 0;
    for (const TabForm& form : PagesOfEveryForm("tabs", "Tab strips and header control, "))
    {
        const std::string strPath = strFolder + form.pszFileName + ".png";
        if (DrawTabPage(form, strPath))
            std::printf("%s\n", strPath.c_str());
        else
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
        }
    }
    return nProblems;
}

} // namespace theme_gallery
