// The theme gallery: writes one PNG per group of Luna-Blue skin images, then
// one per theme form with its buttons, check boxes and radio buttons, into
// the folder given (created when missing):
//   theme_gallery.exe FOLDER
// Prints each file written; the exit code is 1 when an image could not be
// drawn or a file not written.
#include "tools/theme-gallery/theme_gallery.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: theme_gallery FOLDER\n");
        return 2;
    }
    std::string strFolder = argv[1];
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    if (strFolder.back() != '\\' && strFolder.back() != '/')
        strFolder += '\\';
    int nProblems = 0;
    for (const theme_gallery::GalleryGroup& group : theme_gallery::GalleryGroups())
    {
        theme_gallery::GalleryPage page;
        const std::string strPath = strFolder + group.pszFileName + ".png";
        if (!page.Draw(group, ::GetModuleHandleA(nullptr)) || !page.SavePng(strPath))
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
            continue;
        }
        for (unsigned nId : page.FailedImages())
        {
            std::fprintf(stderr, "theme_gallery: image %u (%s) could not be drawn\n", nId, group.pszFileName);
            ++nProblems;
        }
        std::printf("%s (%d x %d)\n", strPath.c_str(), page.Width(), page.Height());
    }
    for (const theme_gallery::ButtonThemePage& buttons : theme_gallery::ButtonThemePages())
    {
        theme_gallery::GalleryPage page;
        const std::string strPath = strFolder + buttons.pszFileName + ".png";
        if (!page.DrawButtons(buttons) || !page.SavePng(strPath))
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
            continue;
        }
        std::printf("%s (%d x %d)\n", strPath.c_str(), page.Width(), page.Height());
    }
    nProblems += theme_gallery::WriteFramePages(strFolder);
    nProblems += theme_gallery::WriteTabPages(strFolder);
    for (const theme_gallery::ButtonThemePage& controls : theme_gallery::SmallControlPages())
    {
        theme_gallery::GalleryPage page;
        const std::string strPath = strFolder + controls.pszFileName + ".png";
        if (!page.DrawSmallControls(controls) || !page.SavePng(strPath))
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
            continue;
        }
        std::printf("%s (%d x %d)\n", strPath.c_str(), page.Width(), page.Height());
    }
    return nProblems == 0 ? 0 : 1;
}
