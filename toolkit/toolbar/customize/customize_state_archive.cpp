// CExtCustomizeSite::SerializeState: the customization state in an archive
// (little-endian DWORDs, strings and command-tree nodes):
//   5 reserved DWORDs (0), the number of menu contexts, per context its
//   active tree and key map, the number N of registered tool bars and U of
//   user tool bars, N x (control id, active tree), U x (command id, name,
//   active tree), then, with the options page, the menu options word, the
//   display options word and the menu animation index (each unless fixed).
// Loading reads and checks the whole archive first and changes the site
// only when all of it was read: a damaged archive leaves the user bars,
// trees and key maps as they were.
#include "toolkit/toolbar/customize/customize_site.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <memory>
#include <vector>

namespace {

// The smallest archive form of a command-tree node: three DWORDs, five
// empty strings, four DWORDs, one empty string and the child count.
constexpr DWORD kMinNodeBytes = 3 * 4 + 5 + 4 * 4 + 1 + 4;

// Packs five static menu flags into bits 0 to 4. SetMenuOptionsWord unpacks the same bits, so a
// change to one mask needs the same change in the other. With only menu expanding and shadows on,
// the word is 0x01 | 0x10 = 0x11.
DWORD MenuOptionsWord()
{
    DWORD dw = 0;
    if (CExtPopupMenuWnd::g_bMenuExpanding)
        dw |= 0x01;
    if (CExtPopupMenuWnd::g_bMenuShowFullAfterDelay)
        dw |= 0x02;
    if (CExtPopupMenuWnd::g_bMenuHighlightRarely)
        dw |= 0x04;
    if (CExtPopupMenuWnd::g_bMenuExpandAnimation)
        dw |= 0x08;
    if (CExtPopupMenuWnd::g_bMenuWithShadows)
        dw |= 0x10;
    return dw;
}

// Overwrites all five flags, so a clear bit switches its flag off; bits above 0x10 are ignored.
// For example, 0x0A turns on the delayed full menu and the expand animation and turns off the
// other three.
void SetMenuOptionsWord(DWORD dw)
{
    CExtPopupMenuWnd::g_bMenuExpanding = (dw & 0x01) != 0;
    CExtPopupMenuWnd::g_bMenuShowFullAfterDelay = (dw & 0x02) != 0;
    CExtPopupMenuWnd::g_bMenuHighlightRarely = (dw & 0x04) != 0;
    CExtPopupMenuWnd::g_bMenuExpandAnimation = (dw & 0x08) != 0;
    CExtPopupMenuWnd::g_bMenuWithShadows = (dw & 0x10) != 0;
}

// The bits alternate between flags of CExtPopupMenuWnd and CExtToolControlBar. The masks must stay
// paired with those in SetDisplayOptionsWord, since the word is stored in archives. Large icons in
// both menus and tool bars give 0x03.
DWORD DisplayOptionsWord()
{
    DWORD dw = 0;
    if (CExtPopupMenuWnd::g_bMenuLargeIcons)
        dw |= 0x01;
    if (CExtToolControlBar::g_bLargeIcons)
        dw |= 0x02;
    if (CExtPopupMenuWnd::g_bMenuShowCoolTips)
        dw |= 0x04;
    if (CExtToolControlBar::g_bShowScreenTips)
        dw |= 0x08;
    if (CExtToolControlBar::g_bShowShortcutInTips)
        dw |= 0x10;
    return dw;
}

void SetDisplayOptionsWord(DWORD dw)
{
    CExtPopupMenuWnd::g_bMenuLargeIcons = (dw & 0x01) != 0;
    CExtToolControlBar::g_bLargeIcons = (dw & 0x02) != 0;
    CExtPopupMenuWnd::g_bMenuShowCoolTips = (dw & 0x04) != 0;
    CExtToolControlBar::g_bShowScreenTips = (dw & 0x08) != 0;
    CExtToolControlBar::g_bShowShortcutInTips = (dw & 0x10) != 0;
}

// Tests for one more node of at least 38 bytes (12 + 5 + 16 + 1 + 4) before creating it. The
// caller owns the result; if Serialize throws, the unique_ptr frees the half-read node.
std::unique_ptr<CExtCustomizeCmdTreeNode> ReadNode(CArchive& ar)
{
    customize_archive::CheckCount(ar, 1, kMinNodeBytes);
    auto pNode = std::make_unique<CExtCustomizeCmdTreeNode>();
    pNode->Serialize(ar);
    return pNode;
}

} // namespace

// Everything a load reads before it changes the site.
struct CExtCustomizeSite::LoadedState
{
    // Entry i belongs to m_arrMenuContexts[i]: the archive holds no identifier for a context, so
    // position is the only link.
    struct Context
    {
        std::unique_ptr<CExtCustomizeCmdTreeNode> pTree;
        CMapKey2Cmd keys;
    };
    // Used for registered and user bars alike; sName stays empty for registered bars, whose
    // archive record has no name.
    struct Bar
    {
        UINT nID = 0;
        CString sName;
        std::unique_ptr<CExtCustomizeCmdTreeNode> pTree;
    };
    std::vector<Context> arrContexts;
    std::vector<Bar> arrBars;
    std::vector<Bar> arrUserBars;
    // Tells whether the word below was really read. When it is false, applying leaves the current
    // settings alone instead of clearing them with the default 0.
    bool bMenuOptions = false;
    DWORD dwMenuOptions = 0;
    bool bDisplayOptions = false;
    DWORD dwDisplayOptions = 0;
    DWORD nAnimation = 0;
};

// Returns true when the whole state was stored or loaded. A CException ends in false, or travels
// on to the caller if bRethrow is set.
bool CExtCustomizeSite::SerializeState(CArchive& ar, bool bRethrow)
{
    try
    {
        SetNodePopupState(-2);
        const bool bOptions = (m_dwOptions & OPTION_PAGE_PARMS) != 0;
        // A fixed option group is left out of the archive without any marker. ReadStateChecked
        // computes the same two conditions, so an archive must be loaded under the same option
        // bits it was stored with.
        const bool bMenuOptions = bOptions && (m_dwOptions & OPTION_FIXED_MENU_OPTIONS) == 0;
        const bool bDisplayOptions = bOptions && (m_dwOptions & OPTION_FIXED_DISPLAY_OPTIONS) == 0;
        std::vector<CExtToolControlBar*> arrBars;
        std::vector<CExtToolControlBar*> arrUserBars;
        if (ar.IsStoring())
        {
            for (int i = 0; i < 5; ++i)
                ar << DWORD(0);
            ar << DWORD(m_arrMenuContexts.size());
            for (CustomizeMenuContext* pContext : m_arrMenuContexts)
            {
                // A missing tree stops the store with an exception, since the context count is
                // already written and a skipped context would shift all that follows. What was
                // written before stays in the archive.
                if (pContext->m_pNodeActive == nullptr)
                    AfxThrowArchiveException(CArchiveException::genericException);
                pContext->m_pNodeActive->Serialize(ar);
                pContext->SerializeKeyMap(ar);
            }
            // Both counts go out ahead of either list, which lets the reader check them together
            // before it reads the first bar.
            BarEnum(&arrBars, &arrUserBars);
            ar << DWORD(arrBars.size()) << DWORD(arrUserBars.size());
            for (CExtToolControlBar* pBar : arrBars)
            {
                CExtCustomizeCmdTreeNode* pActive = nullptr;
                BarGetInfo(pBar, &pActive);
                if (pActive == nullptr)
                    AfxThrowArchiveException(CArchiveException::genericException);
                // The control id is what ApplyLoadedState later uses to find the bar again.
                ar << DWORD(pBar->GetDlgCtrlID());
                pActive->Serialize(ar);
            }
            for (CExtToolControlBar* pBar : arrUserBars)
            {
                CExtCustomizeCmdTreeNode* pActive = nullptr;
                BarGetInfo(pBar, &pActive);
                if (pActive == nullptr)
                    AfxThrowArchiveException(CArchiveException::genericException);
                const UINT nCmdID = static_cast<UINT>(pBar->GetDlgCtrlID());
                CString sName;
                // The command's menu text comes first. The window text is used only if there is no
                // such command or its menu text is empty.
                if (CExtCmdItem* pCmdItem = FindHostCommand(nCmdID))
                    sName = pCmdItem->m_sMenuText;
                if (sName.IsEmpty())
                    pBar->GetWindowText(sName);
                ar << DWORD(nCmdID);
                ar << sName;
                pActive->Serialize(ar);
            }
            if (bMenuOptions)
                ar << MenuOptionsWord();
            if (bDisplayOptions)
                ar << DisplayOptionsWord() << DWORD(CExtPopupMenuWnd::g_nDefAnimationType);
            return true;
        }

        // Read and check everything, then apply.
        const std::shared_ptr<LoadedState> pLoaded = ReadStateChecked(ar);
        ApplyLoadedState(*pLoaded);
        return true;
    }
    catch (CException* e)
    {
        // The bare throw passes on the same exception object, which the caller must then delete;
        // otherwise it is deleted here.
        if (bRethrow)
            throw;
        e->Delete();
    }
    return false;
}

// Reads the fields in exactly the order SerializeState writes them and gathers them in a
// LoadedState. Any failure throws, and the shared_ptr then frees all trees read so far.
std::shared_ptr<CExtCustomizeSite::LoadedState> CExtCustomizeSite::ReadStateChecked(CArchive& ar)
{
    SetNodePopupState(-2);
    const bool bOptions = (m_dwOptions & OPTION_PAGE_PARMS) != 0;
    const bool bMenuOptions = bOptions && (m_dwOptions & OPTION_FIXED_MENU_OPTIONS) == 0;
    const bool bDisplayOptions = bOptions && (m_dwOptions & OPTION_FIXED_DISPLAY_OPTIONS) == 0;
    auto pLoaded = std::make_shared<LoadedState>();
    LoadedState& loaded = *pLoaded;
    for (int i = 0; i < 5; ++i)
    {
        DWORD dwReserved = 0;
        ar >> dwReserved;
    }
    DWORD nContexts = 0;
    ar >> nContexts;
    // Since contexts are matched by position, an archive with 3 contexts cannot be loaded into a
    // site with 2. The test also limits the resize below.
    if (nContexts != m_arrMenuContexts.size())
        AfxThrowArchiveException(CArchiveException::genericException);
    loaded.arrContexts.resize(nContexts);
    for (LoadedState::Context& context : loaded.arrContexts)
    {
        context.pTree = ReadNode(ar);
        context.keys.Serialize(ar);
    }
    DWORD nBars = 0;
    DWORD nUserBars = 0;
    ar >> nBars >> nUserBars;
    // The smallest records are 42 bytes for a registered bar (4 + 38) and 43 for a user bar, whose
    // name takes at least one byte. The third call covers both lists together because they share
    // the rest of the archive: 8 bars and 8 user bars need at least 16 x 42 = 672 bytes. All three
    // calls come before the resizes, so a count is tested before memory is reserved for it.
    customize_archive::CheckCount(ar, nBars, 4 + kMinNodeBytes);
    customize_archive::CheckCount(ar, nUserBars, 4 + 1 + kMinNodeBytes);
    customize_archive::CheckCount(ar, nBars + nUserBars, 4 + kMinNodeBytes);
    loaded.arrBars.resize(nBars);
    for (LoadedState::Bar& bar : loaded.arrBars)
    {
        DWORD dwID = 0;
        ar >> dwID;
        bar.nID = dwID;
        bar.pTree = ReadNode(ar);
    }
    loaded.arrUserBars.resize(nUserBars);
    for (LoadedState::Bar& bar : loaded.arrUserBars)
    {
        DWORD dwID = 0;
        ar >> dwID;
        bar.nID = dwID;
        ar >> bar.sName;
        bar.pTree = ReadNode(ar);
    }
    if (bMenuOptions)
    {
        ar >> loaded.dwMenuOptions;
        loaded.bMenuOptions = true;
    }
    if (bDisplayOptions)
    {
        ar >> loaded.dwDisplayOptions >> loaded.nAnimation;
        loaded.bDisplayOptions = true;
    }
    // A user bar this site could not make would be found only after the
    // bars and keys had changed.
    for (const LoadedState::Bar& bar : loaded.arrUserBars)
        if (!CanCreateUserBar(bar.nID))
            AfxThrowArchiveException(CArchiveException::genericException);
    return pLoaded;
}

// Puts a fully read state into the site: old user bars go first, then contexts and the menu bar,
// registered bars, new user bars, accelerators and global options follow. The loaded trees stay
// owned by the LoadedState.
void CExtCustomizeSite::ApplyLoadedState(const LoadedState& loaded)
{
    std::vector<CExtToolControlBar*> arrBars;
    UserBarDeleteAll();
    // The menu bar is emptied before the trees change and gets its buttons back from
    // RebuildMenuBar after the loop.
    if (m_pMenuBar != nullptr)
        m_pMenuBar->RemoveAllButtons();
    for (size_t i = 0; i < loaded.arrContexts.size(); ++i)
    {
        // The index fits both arrays because ReadStateChecked rejects any other number of
        // contexts.
        CustomizeMenuContext* pContext = m_arrMenuContexts[i];
        if (pContext->m_pNodeActive == nullptr)
            pContext->m_pNodeActive = CreateCmdTreeNode();
        pContext->m_pNodeActive->AssignFrom(*loaded.arrContexts[i].pTree);
        pContext->m_mapKey2Cmd = loaded.arrContexts[i].keys;
        // The old table belongs to the replaced key map. Clearing the handle and the valid flag
        // keeps the destroyed table from being used or destroyed again.
        if (pContext->m_hAccelTable != nullptr)
            ::DestroyAcceleratorTable(pContext->m_hAccelTable);
        pContext->m_hAccelTable = nullptr;
        pContext->m_bAccelTableValid = false;
        // The reverse map is derived from m_mapKey2Cmd, so it must be rebuilt after the new keys
        // are assigned.
        pContext->m_mapKey2Cmd.BuildCmd2KeySet(pContext->m_mapCmd2Keys);
    }
    RebuildMenuBar(false);
    BarEnum(&arrBars, nullptr);
    for (const LoadedState::Bar& bar : loaded.arrBars)
    {
        CExtToolControlBar* pFound = nullptr;
        for (CExtToolControlBar* pBar : arrBars)
        {
            if (static_cast<UINT>(pBar->GetDlgCtrlID()) == bar.nID)
            {
                pFound = pBar;
                break;
            }
        }
        if (pFound == nullptr)
            continue; // a bar that no longer exists
        CExtCustomizeCmdTreeNode* pActive = nullptr;
        BarGetInfo(pFound, &pActive);
        if (pActive == nullptr)
            continue;
        // Must be asked before the next line empties the bar; afterwards there would be no way to
        // tell that a chevron has to be put back.
        const bool bHadChevron = pFound->GetChevron() != nullptr;
        pFound->SetButtonsFromIds(nullptr, 0);
        pActive->AssignFrom(*bar.pTree);
        pFound->SetButtonsFromNode(pActive);
        if (bHadChevron && pFound->GetChevron() == nullptr)
            pFound->InsertButton(-1, pFound->CreateContentExpandButton(), false);
    }
    for (const LoadedState::Bar& bar : loaded.arrUserBars)
    {
        // Unlike registered bars, which are matched by id, user bars are made anew from the stored
        // name and id. They get a chevron whenever they lack one.
        CExtToolControlBar* pBar = UserBarCreate(bar.sName, bar.nID, true, nullptr);
        if (pBar == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException);
        CExtCustomizeCmdTreeNode* pActive = nullptr;
        BarGetInfo(pBar, &pActive);
        if (pActive == nullptr)
            continue;
        pActive->AssignFrom(*bar.pTree);
        pBar->SetButtonsFromNode(pActive);
        if (pBar->GetChevron() == nullptr)
            pBar->InsertButton(-1, pBar->CreateContentExpandButton(), false);
    }
    // Runs after every context has its new key map, so the accelerators reflect the loaded keys.
    if ((m_dwOptions & OPTION_PAGE_KEYBOARD) != 0)
        UpdateAccelerators(true);
    if (loaded.bMenuOptions)
        SetMenuOptionsWord(loaded.dwMenuOptions);
    if (loaded.bDisplayOptions)
    {
        SetDisplayOptionsWord(loaded.dwDisplayOptions);
        // The index is unsigned, so one comparison also rejects a stored -1, which reads as
        // 0xFFFFFFFF. Values 0 to 10 are taken; a larger one keeps the current animation without
        // failing the load.
        if (loaded.nAnimation < 11)
            CExtPopupMenuWnd::g_nDefAnimationType = static_cast<int>(loaded.nAnimation);
    }
}
