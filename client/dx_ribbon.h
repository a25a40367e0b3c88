// CDXRibbon: the main frame's ribbon. A ribbon bar that adds only the
// client's content: a node tree with the pages "Participante", "Pregoeiro"
// and "Aplicação", their groups and command buttons, the About button at the
// right end of the tab row, one quick-access button and the frame's
// accelerator table. The buttons carry the frame's command ids; the ribbon
// itself sends nothing to the server.
#pragma once

#include "framework/framework.h"

#include "toolkit/ribbon/ribbon_bar.h"

class CExtCmdIcon;
class CExtRibbonNode;
class CExtRibbonNodeFile;
class CExtRibbonNodeGroup;
class CExtRibbonNodeTabPage;

class CDXRibbon : public CExtRibbonBar
{
public:
    // The Options dialog, modal over the frame, gets no minimize box: a
    // minimized modal dialog would leave the frame taking no click.
    CDXRibbon() { m_nBarOptions &= BYTE(~OPTION_DIALOG_MINIMIZE); }
    // Deletes the tree (the page does not own it).
    ~CDXRibbon() override;
    CDXRibbon(const CDXRibbon&) = delete;
    CDXRibbon& operator=(const CDXRibbon&) = delete;

    // Builds the tree, installs it, loads the accelerators into the
    // current menu context and gives the file button its picture (bitmap
    // 154); called once, right after the window exists. False when the tree
    // could not be installed, the accelerators or the picture not loaded.
    bool BuildRibbon();
    CExtRibbonNode* GetRootNode() const { return m_pRoot; }

    // A command button: the id as both ids, an empty key tip from the
    // character (0: none), the images (0 for a size: that size is never
    // taken).
    static CExtRibbonNode* CreateButton(UINT nCmdID, UINT nLargeImageID, UINT nSmallImageID, LPCTSTR lpszText,
                                        TCHAR chKeyTip = 0);
    // A group: the key tip its collapsed form shows (none for null or an
    // empty text), the images of the ids that are not 0, the text last.
    static CExtRibbonNodeGroup* CreateGroup(UINT nGroupID, UINT nLargeImageID, UINT nSmallImageID, LPCTSTR lpszText,
                                            LPCTSTR lpszKeyTip = nullptr);

    // The builders of the pages, groups and collections, each node filled.
    static CExtRibbonNodeTabPage* CreateParticipantPage();
    static CExtRibbonNodeGroup* CreateParticipantLotGroup();
    static CExtRibbonNodeTabPage* CreateAuctioneerPage();
    static CExtRibbonNodeGroup* CreateAuctioneerLotGroup();
    static CExtRibbonNodeGroup* CreateTenderGroup();
    static CExtRibbonNodeGroup* CreateOtherOperationsGroup();
    static CExtRibbonNodeGroup* CreateExtensionGroup();
    static CExtRibbonNodeTabPage* CreateApplicationPage();
    static CExtRibbonNodeGroup* CreateApplicationGroup();
    static CExtRibbonNode* CreateRightButtons();
    static CExtRibbonNode* CreateQuickAccess();
    // The application button's menu: the application's commands, with key
    // tips.
    static CExtRibbonNodeFile* CreateFileMenu();

    // The page selected after start-up: "Aplicação".
    static constexpr int kInitialPage = 2;

    // The client's tree holds no gallery: a gallery window is never filled.
    void OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                    CExtRibbonButtonGallery* pButton) override;
    // The Options dialog shows the bar's own pages (the quick-access page).
    void AddOptionsPages(CExtRibbonOptionsDialog& dialog) override;

private:
    // A plain node without text between two buttons of a group.
    static CExtRibbonNode* CreateSeparator();
    // Loads the bitmap, makes it 32 bits and its magenta pixels transparent.
    static bool LoadKeyedImage(CExtCmdIcon& icon, UINT nImageID);

    CExtRibbonNode* m_pRoot = nullptr;
};
