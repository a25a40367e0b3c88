// The start-up sequence in a program that links the toolkit and references
// none of its classes: the classes and messages are there because the
// sequence registered them, in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/base/startup_order.h"
#include "toolkit/startup/startup.h"

namespace {

// The creatable classes, in registration order.
const char* const kStartupClassNames[] = {
    "CExtResourceManager",
    "CExtDynamicControlBar",
    "CExtPaintManager",
    "CExtPaintManagerXP",
    "CExtPaintManagerOffice2003",
    "CExtPaintManagerOffice2003NoThemes",
    "CExtPaintManagerStudio2005",
    "CExtPaintManagerStudio2008",
    "CExtPaintManagerStudio2010",
    "CExtPaintManagerNativeXP",
    "CExtPaintManagerOffice2007_R1",
    "CExtPaintManagerOffice2007_R2_LunaBlue",
    "CExtPaintManagerOffice2007_R2_Obsidian",
    "CExtPaintManagerOffice2007_R2_Silver",
    "CExtPaintManagerOffice2007_R3_LunaBlue",
    "CExtPaintManagerOffice2007_R3_Obsidian",
    "CExtPaintManagerOffice2007_R3_Silver",
    "CExtPaintManagerOffice2007_Blue",
    "CExtPaintManagerOffice2007_Black",
    "CExtPaintManagerOffice2007_Silver",
    "CExtPaintManagerOffice2010_R1",
    "CExtPaintManagerOffice2010_R2_Blue",
    "CExtPaintManagerOffice2010_R2_Silver",
    "CExtPaintManagerOffice2010_R2_Black",
    "CExtProgressWnd",
    "CExtCustomizeCmdScreenTip",
    "CExtCustomizeCmdKeyTip",
    "CExtCustomizeCmdTreeNode",
    "CExtRibbonNode",
    "CExtRibbonNodeGroup",
    "CExtRibbonNodeToolGroup",
    "CExtRibbonNodeToolButton",
    "CExtRibbonNodeLabel",
    "CExtRibbonNodeContractExpand",
    "CExtRibbonNodeMdiRightButtons",
    "CExtRibbonNodeFile",
    "CExtRibbonNodeQuickAccessButtonsCollection",
    "CExtRibbonNodeDialogLauncher",
    "CExtRibbonNodeRightButtonsCollection",
    "CExtRibbonNodeTabPageCollection",
    "CExtRibbonNodeTabPage",
    "CExtRibbonNodeGallery",
    "CExtFormulaGridCell",
    "CExtRichDocObjectBase",
    "CExtRichDocObjectContainer",
    "CExtRichDocObjectContainerGlobal",
    "CExtRichDocObjectImage",
    "CExtRichDocObjectLayoutKeeper",
    "CExtListCtrlDataSortOrder",
    "CExtGridCell",
    "CExtGridCellEx",
    "CExtGridCellIPAddress",
    "CExtGridCellString",
    "CExtGridCellStringMasked",
    "CExtGridCellSystemNumberCurrencyBase",
    "CExtGridCellSystemNumber",
    "CExtGridCellSystemCurrency",
    "CExtGridCellStringDM",
    "CExtGridCellHeader",
    "CExtGridCellHeaderFilter",
    "CExtGridCellColor",
    "CExtGridCellVariant",
    "CExtGridCellComboBox",
    "CExtGridCellDropListComboBox",
    "CExtGridCellCheckListComboBox",
    "CExtGridCellBool",
    "CExtGridCellPassword",
    "CExtGridCellFont",
    "CExtGridCellFolder",
    "CExtGridCellFile",
    "CExtGridCellFileImage",
    "CExtGridCellUpDown",
    "CExtGridCellHyperLink",
    "CExtGridCellCheckBox",
    "CExtGridCellRadioButton",
    "CExtGridCellDateTime",
    "CExtGridCellDuration",
    "CExtGridCellFontFaceName",
    "CExtGridCellUpDownFontWeight",
    "CExtGridCellUpDownRectPart",
    "CExtGridCellUpDownColorPart",
    "CExtGridCellProgress",
    "CExtGridCellNumberBase",
    "CExtGridCellNumber",
    "CExtGridCellCurrency",
    "CExtGridCellPercentage",
    "CExtGridCellFraction",
    "CExtGridCellScientific",
    "CExtGridCellSlider",
    "CExtGridCellPictureBase",
    "CExtGridCellPicture",
    "CExtGridCellPictureRef",
    "CExtGridCellInplaceSlider",
    "CExtGridCellHotKey",
    "CExtGridCellButton",
    "CExtGridCellObjectSize",
    "CExtGridDataSortOrder",
    "CExtGridCellLL",
    "CExtReportGridColumn",
    "CExtReportGridItem",
    "CExtPropertyGridCellArea",
    "CExtPropertyGridCellCompound",
    "CExtPropertyItem",
    "CExtPropertyValue",
    "CExtPropertyValueSingleCell",
    "CExtPropertyValueCompound",
    "CExtPropertyCategory",
    "CExtPropertyStore",
};

// The registered messages, in registration order.
const char* const kStartupMessageNames[] = {
    "CExtPopupMenuWnd::g_nMsgPrepareMenu",
    "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel",
    "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk",
    "CExtPopupMenuWnd::g_nMsgPopupNext",
    "CExtPopupMenuWnd::g_nMsgPopupPrev",
    "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded",
    "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed",
    "CExtPopupMenuWnd::g_nMsgPopupDrawItem",
    "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea",
    "CExtPopupMenuWnd::g_nMsgPopupDrawBackground",
    "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit",
    "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation",
    "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery",
    "CExtPopupMenuWnd::g_nMsgItemCoveringNotification",
    "CExtPopupMenuWnd::g_nMsgTearOff",
    "CExtPopupMenuWnd::g_nMsgCustomFloatPos",
    "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu",
    "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent",
    "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged",
    "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally",
    "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor",
    "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection",
    "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll",
    "CExtControlBar::g_nMsgQueryFocusChangingEnabled",
    "CExtControlBar::g_nMsgQueryRepositionCalcEffect",
    "CExtControlBar::g_nMsgQueryIcon",
    "CExtControlBar::g_nMsgPutToPopupMenu",
    "CExtControlBar::g_nMsgConstructPopupMenu",
    "CExtControlBar::g_nMsgCreateTabbedBar",
    "CExtControlBar::g_nMsgDrawTrackedArea",
    "CExtControlBar::g_nMsgCustomNcAreaQuery",
    "CExtDynamicBarSite::g_nMsgFindDynamicBarSite",
    "CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged",
    "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl",
    "CExtNcFrameWatchMDIMF::g_nMsgSurface",
    "CExtCustomizeSite::g_nMsgQueryCustomizeSite",
    "CExtCustomizeSite::g_nMsgAssignAccelTable",
    "CExtCustomizeSite::g_nMsgSyncAccelTable",
    "CExtCustomizeSite::g_nMsgSyncContent",
    "CExtCustomizeSite::g_nMsgDelayCustomization",
    "CExtToolControlBar::g_nMsgTrackButtonMenu",
    "CExtToolControlBar::g_nMsgContinueTrackMenu",
    "CExtMenuControlBar::g_nMsgPrepareSystemMenu",
    "CExtPaintManager::g_nMsgPaintInheritedBackground",
    "CExtDatePickerWnd::g_nMsgSelectionNotification",
    "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick",
    "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent",
    "CExtHeaderCtrl::g_nMsgHeaderButtonClick",
    "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus",
    "CExtContentExpandWnd::g_nMsgPaintItemContent",
    "CExtDurationWnd::g_nMsgChangingNotification",
    "CExtDateTimeWnd::g_nMsgChangingNotification",
    "CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor",
    "CExtColorCtrl::g_nMsgColorChanged",
    "CExtLLBaseControlProperties::g_nMsgChangingNotification",
    "CExtShellBase::g_nMsgDelayFocusPIDL",
    "CExtShellBase::g_nMsgUpdateItemContent",
    "CExtShellBase::g_nMsgChangeChildrenState",
    "CExtShellBase::g_nMsgShellItemExecute",
    "CExtShellComboBox::g_nMsgShellLocationChanged",
    "CExtShellListCtrl::g_nMsgShellLocationChanged",
    "CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl",
};

// Walks the name table by index and checks presence and order together: each name is looked up in
// MFC's list of runtime classes, and the result must be the very structure that the sequence holds
// at the same index. A class added to the sequence therefore needs its name at the matching place
// in kStartupClassNames, or every entry after it fails.
TEST(StartupRegistrations, EveryCreatableClassIsFoundByNameAndCreated)
{
    // The count comes from the table itself. The assertion after it keeps the loop inside what was
    // registered, since ClassAt is called with every index below nCount.
    const int nCount = static_cast<int>(sizeof kStartupClassNames / sizeof kStartupClassNames[0]);
    ASSERT_EQ(ext_startup::ClassCount(), nCount);
    for (int i = 0; i < nCount; ++i)
    {
        // Adds the class name to each failure inside the loop; without it a failed check would not
        // say which entry it was about.
        SCOPED_TRACE(kStartupClassNames[i]);
        CRuntimeClass* pClass = CRuntimeClass::FromName(kStartupClassNames[i]);
        // A missing class ends the whole test here, not just this pass, because the lines below
        // dereference the pointer.
        ASSERT_NE(pClass, nullptr);
        EXPECT_STREQ(pClass->m_lpszClassName, kStartupClassNames[i]);
        // Compares addresses, not names, so a second structure carrying the same name would not
        // pass.
        EXPECT_EQ(ext_startup::ClassAt(i), pClass) << "registered out of order";
        // A class with no creation function has had its name and order checked by now.
        // CreateObject would return null for it and fail the assertion below, so it is passed
        // over.
        if (pClass->m_pfnCreateObject == nullptr)
            continue;
        // The object is allocated on the heap and belongs to the caller, hence the delete at the
        // end of the pass.
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(pObject, nullptr);
        // GetRuntimeClass is virtual, so this shows what was really built. A creation function
        // that made an object of a base class would be caught here although the pointer is not
        // null.
        EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
        delete pObject;
    }
}

// Each message record pairs a name with the address of the variable that received the number.
// RegisterWindowMessage gives the same number for the same string for as long as the session
// lasts, so the test can register each name again and compare.
TEST(StartupRegistrations, EveryMessageVariableHoldsItsRegisteredNumber)
{
    const int nCount = static_cast<int>(sizeof kStartupMessageNames / sizeof kStartupMessageNames[0]);
    // The literal number guards the table: an entry taken out of both the table and the sequence
    // would leave the two in agreement, and only this line would fail.
    ASSERT_EQ(nCount, 72);
    // Must hold before the loop, which passes every index below nCount to MessageAt.
    ASSERT_EQ(ext_startup::MessageCount(), nCount);
    std::vector<UINT> numbers;
    for (int i = 0; i < nCount; ++i)
    {
        SCOPED_TRACE(kStartupMessageNames[i]);
        const ext_startup::Message& message = ext_startup::MessageAt(i);
        EXPECT_STREQ(message.m_lpszName, kStartupMessageNames[i]);
        const UINT nFresh = ::RegisterWindowMessageA(kStartupMessageNames[i]);
        // Zero is what a failed registration returns. It is checked apart because two failures
        // would compare equal, 0 with 0, in the next line.
        EXPECT_NE(*message.m_pnVariable, 0u);
        EXPECT_EQ(*message.m_pnVariable, nFresh);
        numbers.push_back(nFresh);
    }
    // Names that differ get numbers that differ.
    std::vector<UINT> sorted = numbers;
    // std::unique only finds equal neighbours, so the numbers are sorted first. With 5, 7, 5 the
    // sorted row is 5, 5, 7, and unique then returns an iterator before the end, which fails the
    // check; it returns the end only if it dropped nothing.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

// The steps the sequence went through, and the step of every object an
// accessor built, as the order record has them.
std::vector<int> RecordedSteps(ext_startup_order::EventKind eKind)
{
    // The values keep the order of the record and their repeats, because callers judge that order.
    // Events of steps 1, 1 and 2 give {1, 1, 2}; a kind with no events gives an empty vector.
    std::vector<int> steps;
    for (int i = 0; i < ext_startup_order::EventCount(); ++i)
        if (ext_startup_order::EventAt(i).m_nKind == eKind)
            steps.push_back(ext_startup_order::EventAt(i).m_nStep);
    return steps;
}

// Starts nothing itself: it only reads the order record of this process and compares it with fixed
// lists. A change to the steps, or to the objects built in them, has to be made in those lists
// too.
TEST(StartupOrder, TheSequenceRanItsEighteenStepsInOrderAndBuiltNothingEarly)
{
    // The numbers 1 to 18, each once. Comparing whole vectors fails on a step that is missing,
    // repeated or swapped with another.
    std::vector<int> expected;
    for (int nStep = 1; nStep <= 18; ++nStep)
        expected.push_back(nStep);
    EXPECT_EQ(RecordedSteps(ext_startup_order::kStep), expected);
    // Only a falling step number is an error here. Repeats are normal, since step 5 alone builds
    // seven objects, and gaps are too: steps 9, 10, 14 and 18 build nothing.
    std::vector<int> built = RecordedSteps(ext_startup_order::kBuilt);
    EXPECT_TRUE(std::is_sorted(built.begin(), built.end()));
    EXPECT_EQ(ext_startup_order::OutOfOrderCount(), 0);
    // The holders and tables, each built once, in the order of their steps.
    std::vector<std::string> names;
    // Joins step and name into one text such as "4 popup menu site", so that a failure prints both
    // and an object that moved to another step is noticed even if its name stayed the same.
    for (int i = 0; i < ext_startup_order::EventCount(); ++i)
        if (ext_startup_order::EventAt(i).m_nKind == ext_startup_order::kBuilt)
            names.push_back(std::to_string(ext_startup_order::EventAt(i).m_nStep) + " " +
                            ext_startup_order::EventAt(i).m_lpszName);
    // The order within a step counts as well, because the vectors are compared element by element.
    // A new object goes in at the exact place where it is built.
    const std::vector<std::string> expected_built = {
        "1 hook chain map",
        "1 hook kind lists",
        "2 command manager holder",
        "3 resource manager holder",
        "4 popup menu site",
        "4 sound player event and lock",
        "4 sound player holder",
        "4 popup menu list",
        "4 menu item focus tracker map",
        "5 control bar cursors",
        "5 control bar array",
        "5 serializing frame map",
        "5 shown dragging state",
        "5 candidate dragging state",
        "5 frame marker array",
        "5 area marker array",
        "6 paint manager holder",
        "6 first glyph group",
        "7 tab window cursor",
        "8 customize site map",
        "11 default rich style description",
        "12 glyph table",
        "13 tab page container cursor",
        "15 check cell texts",
        "15 font face name icons",
        "16 duration window cursor",
        "16 report header bitmap",
        "17 shell image lists",
        "17 shell overlay icons",
    };
    EXPECT_EQ(names, expected_built);
}

// Carries the file path from the parent to the child process. Its absence is also what makes the
// child's test skip itself in an ordinary run.
const char* kTeardownChildVariable = "LEILAO_STARTUP_TEARDOWN_FILE";

// Runs in a child process: asks the record to write the teardown to a file
// and returns, so the program's exit destroys everything.
TEST(StartupTeardownChild, WritesTheTeardownAtExit)
{
    char szPath[MAX_PATH] = {};
    // Returns 0 when the variable is not set. RunChild sets it only around the creation of the
    // child, so in the parent this test ends here.
    if (!::GetEnvironmentVariableA(kTeardownChildVariable, szPath, sizeof szPath))
        GTEST_SKIP() << "runs as a child process";
    ext_startup_order::WriteTeardownTo(szPath);
}

// Runs this same executable again with a test filter and one extra environment variable, and
// returns the exit code. 0xFFFFFFFF means that the child did not start. After a timeout the result
// is 0xFFFFFFFE: the child is ended with 0xFFFFFFFD, but that code is not read back.
DWORD RunChild(const std::string& filter, LPCSTR lpszVariable, LPCSTR lpszValue)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The path is quoted because it may contain spaces. The filter is not, so callers must pass
    // one without spaces.
    std::string cmd = std::string("\"") + path + "\" --gtest_filter=" + filter;
    ::SetEnvironmentVariableA(lpszVariable, lpszValue);
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // CreateProcess takes a pointer to a writable command line, so the text is copied into a
    // vector. The range of a string leaves out its terminator, which is why a zero is appended.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    // The null environment argument makes the child inherit a copy of this process's environment.
    // The variable must therefore be set before this call, and can be cleared straight after it
    // without affecting the child.
    BOOL bStarted = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(lpszVariable, nullptr);
    if (!bStarted)
        return 0xFFFFFFFF;
    DWORD dwCode = 0xFFFFFFFE;
    // Waits a minute at most, so that a child that hangs fails the test instead of blocking the
    // run.
    if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &dwCode);
    else
        ::TerminateProcess(pi.hProcess, 0xFFFFFFFD);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return dwCode;
}

// GetTempFileName with a unique number of 0 creates an empty file to reserve the name. That file
// is deleted again, so a file found at the path later was written by the child.
std::string TempFilePath(LPCSTR lpszPrefix)
{
    char szDir[MAX_PATH] = {};
    char szFile[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szDir);
    ::GetTempFileNameA(szDir, lpszPrefix, 0, szFile);
    ::DeleteFileA(szFile);
    return szFile;
}

// Compares two processes: the child reports what it destroyed, and the parent's own record says
// what was built. This works because both run the same executable and so the same start-up.
TEST(StartupOrder, AChildProcessTearsDownInTheReverseOrderOfConstruction)
{
    const std::string path = TempFilePath("tdn");
    // The exit code alone proves little, as a skipped test does not make a run fail. The lines
    // read from the file below are the real evidence.
    ASSERT_EQ(RunChild("StartupTeardownChild.*", kTeardownChildVariable, path.c_str()), 0u);
    std::vector<std::string> destroyed;
    {
        // The inner scope closes the stream before the file is deleted, because Windows does not
        // delete a file that is held open this way. If the file is missing no line is read, and
        // the comparison at the end fails.
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);)
            destroyed.push_back(line);
    }
    ::DeleteFileA(path.c_str());
    // This process built the same objects in the same order.
    std::vector<std::string> built;
    for (int i = 0; i < ext_startup_order::EventCount(); ++i)
    {
        const ext_startup_order::Event& event = ext_startup_order::EventAt(i);
        // Uses the form of the lines in the teardown file, step number, space, name. The two forms
        // have to stay alike, as they are compared as plain text.
        if (event.m_nKind == ext_startup_order::kBuilt)
            built.push_back(std::to_string(event.m_nStep) + " " + event.m_lpszName);
    }
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(built.empty());
    // Reading the teardown backwards must give the construction order: lines "2 c", "1 b", "1 a"
    // become "1 a", "1 b", "2 c".
    std::vector<std::string> reversed(destroyed.rbegin(), destroyed.rend());
    EXPECT_EQ(reversed, built);
}

} // namespace
