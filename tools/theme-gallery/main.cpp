// The theme gallery: writes one PNG per group of Luna-Blue skin images, then
// the pages of the painters (per theme form: buttons, check boxes and radio
// buttons; frames; small controls; bars; the ribbon; and a page of menu items), into the
// folder given (created when missing):
//   theme_gallery.exe FOLDER
// Prints each file written; the exit code is 1 when an image could not be
// drawn or a file not written.
#include "tools/theme-gallery/theme_gallery.h"

#include <cstdio>

// Each page is drawn and saved on its own, so one that fails is reported and counted and the run
// goes on to the next. The output order is simply the order of the calls below.
int main(int argc, char** argv)
{
    // Exactly one argument is accepted. Exit code 2 keeps a wrong call apart from code 1, which
    // means that the run finished with problems.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: theme_gallery FOLDER\n");
        return 2;
    }
    // The result of creating the folder is not checked, because the call also fails when the
    // folder is already there. CreateDirectory makes only the last level of a path, so a missing
    // parent shows up later as pages that cannot be written.
    std::string strFolder = argv[1];
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    // The file names are appended directly to strFolder, so it has to end in a separator: "out"
    // becomes "out\", while "out/" stays as it is.
    if (strFolder.back() != '\\' && strFolder.back() != '/')
        strFolder += '\\';
    // Counts pages not written and single images not drawn; any value above zero turns the exit
    // code into 1.
    int nProblems = 0;
    for (const theme_gallery::GalleryGroup& group : theme_gallery::GalleryGroups())
    {
        theme_gallery::GalleryPage page;
        const std::string strPath = strFolder + group.pszFileName + ".png";
        // Draw has to succeed before SavePng is tried. A single bad image does not make Draw
        // answer false; that is what the loop over FailedImages below is for.
        if (!page.Draw(group, ::GetModuleHandleA(nullptr)) || !page.SavePng(strPath))
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
            continue;
        }
        // The page has been saved by now, so these images count as problems although their PNG
        // exists. The list holds ids that the catalogue lacks as well as images that did not load
        // in the expected size.
        for (unsigned nId : page.FailedImages())
        {
            std::fprintf(stderr, "theme_gallery: image %u (%s) could not be drawn\n", nId, group.pszFileName);
            ++nProblems;
        }
        std::printf("%s (%d x %d)\n", strPath.c_str(), page.Width(), page.Height());
    }
    // A page drawn by fnDraw and written as NAME.png.
    const auto writePage = [&](const std::string& strName, auto&& fnDraw) {
        // A fresh page for each call keeps the pixels and failures of one page out of the next.
        // fnDraw gets that page and answers whether it was drawn; a failure to draw and a failure
        // to save each add one problem.
        theme_gallery::GalleryPage page;
        const std::string strPath = strFolder + strName + ".png";
        if (!fnDraw(page) || !page.SavePng(strPath))
        {
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
            return;
        }
        std::printf("%s (%d x %d)\n", strPath.c_str(), page.Width(), page.Height());
    };
    for (const theme_gallery::ButtonThemePage& buttons : theme_gallery::ButtonThemePages())
        writePage(buttons.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawButtons(buttons); });
    for (const theme_gallery::ButtonThemePage& frames : theme_gallery::FrameThemePages())
        writePage(frames.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawFrames(frames); });
    writePage("frame_office2007_luna_blue", [](theme_gallery::GalleryPage& page) { return page.DrawSkinnedFrame(); });
    // The Write...Pages functions save their own files and answer a number of problems, which is
    // why their results are added up here instead of going through writePage.
    nProblems += theme_gallery::WriteTabPages(strFolder);
    writePage("tab_strips_office2007_luna_blue", [](theme_gallery::GalleryPage& page) { return page.DrawTabStrips(); });
    writePage("tab_pages_office2007_luna_blue", [](theme_gallery::GalleryPage& page) { return page.DrawTabPages(); });
    writePage("scroll_bars_office2007_luna_blue",
              [](theme_gallery::GalleryPage& page) { return page.DrawScrollBars(); });
    for (const theme_gallery::ButtonThemePage& docking : theme_gallery::DockingThemePages())
        writePage(docking.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawDocking(docking); });
    for (const theme_gallery::ButtonThemePage& window : theme_gallery::WindowThemePages())
        writePage(window.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawMainWindow(window); });
    writePage("tool_bars_office2007_luna_blue", [](theme_gallery::GalleryPage& page) { return page.DrawToolBars(); });
    writePage("tool_bar_customize_office2007_luna_blue",
              [](theme_gallery::GalleryPage& page) { return page.DrawToolBarCustomize(); });
    writePage("customize_pages_office2007_luna_blue",
              [](theme_gallery::GalleryPage& page) { return page.DrawCustomizePages(); });
    nProblems += theme_gallery::WriteToolBarLayoutPages(strFolder);
    nProblems += theme_gallery::WriteToolBarRowsPages(strFolder);
    nProblems += theme_gallery::WriteToolBarKeyTipPages(strFolder);
    nProblems += theme_gallery::WriteFieldButtonPages(strFolder);
    nProblems += theme_gallery::WriteFieldEditorPages(strFolder);
    nProblems += theme_gallery::WriteWorldMapPages(strFolder);
    nProblems += theme_gallery::WriteContainerPages(strFolder);
    nProblems += theme_gallery::WriteGridPages(strFolder);
    nProblems += theme_gallery::WriteGridCellPages(strFolder);
    nProblems += theme_gallery::WriteGridChoiceCellPages(strFolder);
    nProblems += theme_gallery::WriteGridNumberCellPages(strFolder);
    nProblems += theme_gallery::WriteGridValueCellPages(strFolder);
    nProblems += theme_gallery::WriteGridValueEditorPages(strFolder);
    nProblems += theme_gallery::WriteSpreadsheetPages(strFolder);
    nProblems += theme_gallery::WriteSpreadsheetFramePages(strFolder);
    nProblems += theme_gallery::WritePrintPages(strFolder);
    nProblems += theme_gallery::WriteReportGridPages(strFolder);
    writePage("images_studio2010", [](theme_gallery::GalleryPage& page) { return page.DrawStudio2010Images(); });
    nProblems += theme_gallery::WritePopupControlPages(strFolder);
    nProblems += theme_gallery::WriteListPages(strFolder);
    nProblems += theme_gallery::WriteShellPages(strFolder);
    nProblems += theme_gallery::WriteColourPages(strFolder);
    nProblems += theme_gallery::WriteImageEditPages(strFolder);
    nProblems += theme_gallery::WriteCustomizeFormPages(strFolder);
    nProblems += theme_gallery::WriteDialogPages(strFolder);
    for (const theme_gallery::ButtonThemePage& controls : theme_gallery::SmallControlPages())
        writePage(controls.pszFileName,
                  [&](theme_gallery::GalleryPage& page) { return page.DrawSmallControls(controls); });
    // The file names start with "buttons", which is 7 characters long, so + 7 keeps the rest:
    // "buttons_xp" gives "bars_xp". Without the new prefix these pages would overwrite the button
    // pages written above.
    for (const theme_gallery::ButtonThemePage& bars : theme_gallery::ButtonThemePages())
        writePage(std::string("bars") + (bars.pszFileName + 7),
                  [&](theme_gallery::GalleryPage& page) { return page.DrawBars(bars); });
    writePage("menu_items", [&](theme_gallery::GalleryPage& page) { return page.DrawMenuItems(); });
    // The same 7 characters are replaced here: "buttons_xp" gives "tips_frames_xp".
    for (const theme_gallery::ButtonThemePage& forms : theme_gallery::ButtonThemePages())
        writePage(std::string("tips_frames") + (forms.pszFileName + 7),
                  [&](theme_gallery::GalleryPage& page) { return page.DrawTipsAndMenuFrames(forms); });
    for (const theme_gallery::ButtonThemePage& parts : theme_gallery::BarPartThemePages())
        writePage(parts.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawBarParts(parts); });
    for (const theme_gallery::ButtonThemePage& ribbon : theme_gallery::RibbonThemePages())
        writePage(ribbon.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawRibbon(ribbon); });
    for (const theme_gallery::ButtonThemePage& fields : theme_gallery::TextFieldThemePages())
        writePage(fields.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawTextFields(fields); });
    for (const theme_gallery::ButtonThemePage& panes : theme_gallery::PaneGridThemePages())
        writePage(panes.pszFileName, [&](theme_gallery::GalleryPage& page) { return page.DrawPanesAndGrids(panes); });
    // The count is reduced to 0 or 1, so a large number of problems cannot be mistaken for the
    // usage code 2.
    return nProblems == 0 ? 0 : 1;
}
