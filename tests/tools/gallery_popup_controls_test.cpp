// The gallery's pages of the month calendar and of the popup controls: both
// are drawn from real windows and written.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

#include <string>

namespace {

LONGLONG FileSize(const std::string& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

TEST(ThemeGallery, PopupControlPagesAreWritten)
{
    char szTemp[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, szTemp));
    const std::string strFolder = std::string(szTemp) + "gallery_popup_controls_test\\";
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    const char* const names[] = {"gallery_date_picker.png", "gallery_popup_controls.png"};
    for (const char* pszName : names)
        ::DeleteFileA((strFolder + pszName).c_str());
    EXPECT_EQ(0, theme_gallery::WritePopupControlPages(strFolder));
    for (const char* pszName : names)
    {
        // A page of real samples is far larger than its title alone.
        EXPECT_GT(FileSize(strFolder + pszName), 10000) << pszName;
        ::DeleteFileA((strFolder + pszName).c_str());
    }
    ::RemoveDirectoryA(strFolder.c_str());
}

// What the popups page shows: each popup landed on the page, framed by its
// border (the page colour never shows on it) and with something drawn
// inside (items, a calendar, cells: a popup copied before it painted is
// blank), and the colour menu shows its initial colour, pure red, in a cell.
TEST(ThemeGallery, PopupControlsPageShowsEachPopup)
{
    using namespace theme_gallery;
    PageCanvas canvas(kPopupControlsPageWidth, kPopupControlsPageHeight);
    ASSERT_TRUE(canvas.IsValid());
    PopupControlsPlaces places = {};
    ASSERT_TRUE(DrawPopupControls(canvas, &places));
    const uint32_t* pBits = canvas.Bits();
    const auto pixel = [&](int x, int y) { return pBits[static_cast<size_t>(y) * canvas.Width() + x] & 0xFFFFFF; };
    const uint32_t nPage = (GetRValue(kPageColor) << 16) | (GetGValue(kPageColor) << 8) | GetBValue(kPageColor);
    const struct
    {
        const char* pszName;
        RECT rc;
    } popups[] = {
        {"list", places.rcList}, {"undo", places.rcUndo}, {"date", places.rcDate}, {"colour", places.rcColor}};
    for (const auto& popup : popups)
    {
        const RECT& rc = popup.rc;
        ASSERT_GT(rc.right - rc.left, 40) << popup.pszName;
        ASSERT_GT(rc.bottom - rc.top, 40) << popup.pszName;
        ASSERT_LE(rc.right, canvas.Width()) << popup.pszName;
        ASSERT_LE(rc.bottom, canvas.Height()) << popup.pszName;
        int nPainted = 0, nRed = 0, nBorder = 0, nBorderPainted = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                const bool bPainted = pixel(x, y) != nPage;
                nPainted += bPainted ? 1 : 0;
                nRed += pixel(x, y) == 0xFF0000 ? 1 : 0;
                if (x == rc.left || x == rc.right - 1 || y == rc.top || y == rc.bottom - 1)
                {
                    ++nBorder;
                    nBorderPainted += bPainted ? 1 : 0;
                }
            }
        const int nArea = (rc.right - rc.left) * (rc.bottom - rc.top);
        EXPECT_EQ(nBorder, nBorderPainted) << popup.pszName;
        EXPECT_GT(nPainted - nBorder, nArea / 10) << popup.pszName;
        if (&popup.rc == &popups[3].rc)
        {
            EXPECT_GE(nRed, 16) << "the colour menu's red cell";
        }
    }
}

} // namespace
