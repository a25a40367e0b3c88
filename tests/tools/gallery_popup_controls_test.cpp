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

} // namespace
