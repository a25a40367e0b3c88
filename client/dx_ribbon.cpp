// CDXRibbon: the client's ribbon tree and its images.
#include "client/dx_ribbon.h"

#include "client/resource.h"
#include "client/ribbon_ids.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

namespace {

// The images' transparent colour.
constexpr COLORREF kImageKeyColor = RGB(255, 0, 255);
// The About button's command and text.
constexpr UINT kAboutCmdID = ID_APP_ABOUT;
constexpr const char kAboutText[] = "Sobre o Vuvuvo...";
// The key tip of a page's group "Lote", shown while the group is collapsed.
// Group tips are Z and a letter of the caption: Z is no first-level letter
// (the application button, the tabs, the quick access bar's digits) and no
// command's, so a group's tip never clashes with a letter typed on the page.
constexpr const char kLotGroupKeyTip[] = "ZL";

// Gives the node a key tip of one letter.
void SetKeyTipLetter(CExtCustomizeCmdTreeNode* pNode, char chKeyTip)
{
    pNode->SetKeyTip(new CExtCustomizeCmdKeyTip(static_cast<DWORD>(static_cast<BYTE>(chKeyTip))), false);
}

// A tab page with its key tip.
CExtRibbonNodeTabPage* CreatePage(LPCTSTR lpszText, char chKeyTip)
{
    auto* pPage = new CExtRibbonNodeTabPage(0, nullptr, lpszText);
    SetKeyTipLetter(pPage, chKeyTip);
    return pPage;
}

// Appends the child to the parent and answers the child.
template <class TNode>
TNode* Append(CExtCustomizeCmdTreeNode* pParent, TNode* pChild)
{
    pParent->InsertNode(nullptr, pChild);
    return pChild;
}

} // namespace

void CDXRibbon::OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& /*wndGallery*/,
                                           CExtRibbonGalleryPopupMenuWnd* /*pPopup*/,
                                           CExtRibbonButtonGallery* /*pButton*/)
{}

void CDXRibbon::AddOptionsPages(CExtRibbonOptionsDialog& dialog)
{
    CExtRibbonBar::AddOptionsPages(dialog);
}

CDXRibbon::~CDXRibbon()
{
    // The page keeps a pointer to the root but does not own it: take the
    // tree off the page (its buttons point into it) before deleting it.
    if (m_pRoot != nullptr)
    {
        InstallNodeTree(nullptr);
        delete m_pRoot;
        m_pRoot = nullptr;
    }
}

bool CDXRibbon::LoadKeyedImage(CExtCmdIcon& icon, UINT nImageID)
{
    CExtBitmap& bmp = icon.m_bmpNormal;
    return bmp.LoadBitmapResource(MAKEINTRESOURCE(nImageID), RT_BITMAP) && bmp.ConvertTo32Bpp() &&
           bmp.ReplaceColorRange(kImageKeyColor, RGB(0, 0, 0), 0);
}

CExtRibbonNode* CDXRibbon::CreateButton(UINT nCmdID, UINT nLargeImageID, UINT nSmallImageID, LPCTSTR lpszText,
                                        TCHAR chKeyTip)
{
    auto* pNode = new CExtRibbonNode(nCmdID, nCmdID, nullptr, 0, lpszText, nullptr, nullptr, 0, nullptr, 100, -2, 250);
    // A key tip from the character 0 holds no character: the button shows
    // no key tip.
    SetKeyTipLetter(pNode, chKeyTip);
    if (nLargeImageID != 0)
        LoadKeyedImage(pNode->GetLargeIcon(), nLargeImageID);
    else
        pNode->RemoveLargeSizeRules();
    if (nSmallImageID != 0)
        LoadKeyedImage(pNode->GetSmallIcon(), nSmallImageID);
    else
        pNode->RemoveSmallSizeRules();
    return pNode;
}

CExtRibbonNodeGroup* CDXRibbon::CreateGroup(UINT nGroupID, UINT nLargeImageID, UINT nSmallImageID, LPCTSTR lpszText,
                                            LPCTSTR lpszKeyTip)
{
    auto* pGroup = new CExtRibbonNodeGroup(nGroupID);
    if (lpszKeyTip != nullptr && *lpszKeyTip != 0)
    {
        auto* pKeyTip = new CExtCustomizeCmdKeyTip;
        pKeyTip->AssignText(lpszKeyTip);
        pGroup->SetKeyTip(pKeyTip, false);
    }
    if (nLargeImageID != 0)
        LoadKeyedImage(pGroup->GetLargeIcon(), nLargeImageID);
    if (nSmallImageID != 0)
        LoadKeyedImage(pGroup->GetSmallIcon(), nSmallImageID);
    pGroup->SetTextInToolbar(lpszText);
    return pGroup;
}

CExtRibbonNode* CDXRibbon::CreateSeparator()
{
    return new CExtRibbonNode(0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr, 100, -2, 250);
}

// ---- "Participante" --------------------------------------------------------------

CExtRibbonNodeTabPage* CDXRibbon::CreateParticipantPage()
{
    auto* pPage = CreatePage("Participante", 'P');
    Append(pPage, CreateParticipantLotGroup());
    return pPage;
}

CExtRibbonNodeGroup* CDXRibbon::CreateParticipantLotGroup()
{
    CExtRibbonNodeGroup* pGroup = CreateGroup(ID_RIBBON_GROUP_PARTICIPANT_LOT, IDB_RIBBON_PARTICIPANT_LOT_LARGE,
                                              IDB_RIBBON_PARTICIPANT_LOT_SMALL, "Lote", kLotGroupKeyTip);
    Append(pGroup, CreateButton(ID_LOT_BID, IDB_RIBBON_BID_LARGE, IDB_RIBBON_BID_SMALL, "Efetuar\nLance", 'L'));
    Append(pGroup,
           CreateButton(ID_LOT_DETAIL, IDB_RIBBON_DETAIL_LARGE, IDB_RIBBON_DETAIL_SMALL, "Detalhar\nLote", 'D'));
    Append(pGroup, CreateSeparator());
    Append(pGroup, CreateButton(ID_PRESENT_DEFENCE, IDB_RIBBON_DEFENCE_LARGE, IDB_RIBBON_DEFENCE_SMALL,
                                "Apresentar\nDefesa", 'F'));
    return pGroup;
}

// ---- "Pregoeiro" -------------------------------------------------------------------

CExtRibbonNodeTabPage* CDXRibbon::CreateAuctioneerPage()
{
    auto* pPage = CreatePage("Pregoeiro", 'R');
    Append(pPage, CreateAuctioneerLotGroup());
    Append(pPage, CreateTenderGroup());
    Append(pPage, CreateOtherOperationsGroup());
    Append(pPage, CreateExtensionGroup());
    return pPage;
}

CExtRibbonNodeGroup* CDXRibbon::CreateAuctioneerLotGroup()
{
    CExtRibbonNodeGroup* pGroup = CreateGroup(ID_RIBBON_GROUP_AUCTIONEER_LOT, IDB_RIBBON_AUCTIONEER_LOT_LARGE,
                                              IDB_RIBBON_AUCTIONEER_LOT_SMALL, "Lote", kLotGroupKeyTip);
    Append(pGroup, CreateButton(ID_OPEN_LOT, IDB_RIBBON_OPEN_LOT_LARGE, IDB_RIBBON_OPEN_LOT_SMALL, "Abrir\nLote", 'B'));
    Append(pGroup, CreateButton(ID_HAMMER, IDB_RIBBON_HAMMER_LARGE, IDB_RIBBON_HAMMER_SMALL, "Martelar\nLote", 'M'));
    Append(pGroup, CreateButton(ID_SEND_MESSAGE, IDB_RIBBON_MESSAGE_LARGE, IDB_RIBBON_MESSAGE_SMALL, "Mensagem", 'E'));
    return pGroup;
}

CExtRibbonNodeGroup* CDXRibbon::CreateTenderGroup()
{
    CExtRibbonNodeGroup* pGroup =
        CreateGroup(ID_RIBBON_GROUP_TENDER, IDB_RIBBON_TENDER_LARGE, IDB_RIBBON_TENDER_SMALL, "Edital", "ZE");
    Append(pGroup, CreateButton(ID_PUBLISH_NAMES, IDB_RIBBON_TENDER_CLOSE_LARGE, IDB_RIBBON_TENDER_CLOSE_SMALL,
                                "Encerrar", 'N'));
    return pGroup;
}

CExtRibbonNodeGroup* CDXRibbon::CreateOtherOperationsGroup()
{
    CExtRibbonNodeGroup* pGroup = CreateGroup(ID_RIBBON_GROUP_OTHER_OPERATIONS, IDB_RIBBON_OTHER_OPERATIONS_LARGE,
                                              IDB_RIBBON_OTHER_OPERATIONS_SMALL, "Outras Operações", "ZO");
    Append(pGroup, CreateButton(ID_RANDOM_CLOSING, IDB_RIBBON_RANDOM_CLOSING_LARGE, IDB_RIBBON_RANDOM_CLOSING_SMALL,
                                "Fechamento\nrandômico", 'F'));
    Append(pGroup, CreateSeparator());
    Append(pGroup, CreateButton(ID_MINIMUM_VARIATION, IDB_RIBBON_MIN_VARIATION_LARGE, IDB_RIBBON_MIN_VARIATION_SMALL,
                                "Variação\nMínima", 'V'));
    Append(pGroup, CreateSeparator());
    Append(pGroup, CreateButton(ID_WITHDRAW, IDB_RIBBON_WITHDRAW_LARGE, IDB_RIBBON_WITHDRAW_SMALL,
                                "Martelar\npara Retirar", 'D'));
    Append(pGroup, CreateSeparator());
    // Shown small only: no large image.
    Append(pGroup, CreateButton(ID_UNLOCK_BID, 0, IDB_RIBBON_UNLOCK_SMALL, "Permitir\nCorreção", 'C'));
    Append(pGroup, CreateButton(ID_CANCEL_LOT, 0, IDB_RIBBON_CANCEL_LOT_SMALL, "Cancelar\nLote", 'L'));
    return pGroup;
}

CExtRibbonNodeGroup* CDXRibbon::CreateExtensionGroup()
{
    CExtRibbonNodeGroup* pGroup = CreateGroup(ID_RIBBON_GROUP_EXTENSION, IDB_RIBBON_EXTENSION_LARGE,
                                              IDB_RIBBON_EXTENSION_SMALL, "Prorrogação", "ZP");
    Append(pGroup,
           CreateButton(ID_START_EXTENSION, IDB_RIBBON_EXTENSION_LARGE, IDB_RIBBON_EXTENSION_SMALL, "Prorrogar", 'O'));
    Append(pGroup, CreateButton(ID_END_EXTENSION, IDB_RIBBON_END_EXTENSION_LARGE, IDB_RIBBON_END_EXTENSION_SMALL,
                                "Encerrar", 'T'));
    return pGroup;
}

// ---- "Aplicação" -------------------------------------------------------------------

CExtRibbonNodeTabPage* CDXRibbon::CreateApplicationPage()
{
    auto* pPage = CreatePage("Aplicação", 'I');
    Append(pPage, CreateApplicationGroup());
    return pPage;
}

CExtRibbonNodeGroup* CDXRibbon::CreateApplicationGroup()
{
    CExtRibbonNodeGroup* pGroup = CreateGroup(ID_RIBBON_GROUP_APPLICATION, IDB_RIBBON_APPLICATION_LARGE,
                                              IDB_RIBBON_APPLICATION_SMALL, "Aplicação", "ZA");
    Append(pGroup, CreateButton(ID_CONNECT, IDB_RIBBON_CONNECT_LARGE, IDB_RIBBON_CONNECT_SMALL, "Conectar", 'C'));
    Append(pGroup,
           CreateButton(ID_CONFIGURE, IDB_RIBBON_CONFIGURE_LARGE, IDB_RIBBON_CONFIGURE_SMALL, "Configurar", 'O'));
    // The framework's exit command, as the menu's "&Sair" carries: the
    // frame's close question, then the end of the program.
    Append(pGroup, CreateButton(ID_APP_EXIT, IDB_RIBBON_EXIT_LARGE, IDB_RIBBON_EXIT_SMALL, "Sair", 'S'));
    return pGroup;
}

// ---- the right end of the tab row and the quick access bar ----------------------------

CExtRibbonNode* CDXRibbon::CreateRightButtons()
{
    auto* pCollection = new CExtRibbonNodeRightButtonsCollection();
    auto* pAbout = new CExtRibbonNode(kAboutCmdID, kAboutCmdID, nullptr, 0, kAboutText, nullptr, nullptr, 0, nullptr,
                                      100, -2, 250);
    // The image is shown as it is: it has its own alpha and no key colour.
    CExtBitmap& bmp = pAbout->GetSmallIcon().m_bmpNormal;
    bmp.LoadBitmapResource(MAKEINTRESOURCE(IDB_RIBBON_ABOUT), RT_BITMAP);
    bmp.SetPremultipliedFlag(false);
    Append(pCollection, pAbout);
    return pCollection;
}

CExtRibbonNode* CDXRibbon::CreateQuickAccess()
{
    auto* pCollection = new CExtRibbonNodeQuickAccessButtonsCollection();
    Append(pCollection, CreateButton(ID_LOT_DETAIL, 0, IDB_RIBBON_DETAIL_SMALL, "Detalhar Lote"));
    return pCollection;
}

// ---- the application button -------------------------------------------------------------

CExtRibbonNodeFile* CDXRibbon::CreateFileMenu()
{
    // The application's own commands; the menu adds "Opções" and "Sair"
    // at its foot.
    auto* pFile = new CExtRibbonNodeFile();
    SetKeyTipLetter(pFile, 'A');
    Append(pFile, CreateButton(ID_CONNECT, IDB_RIBBON_CONNECT_LARGE, IDB_RIBBON_CONNECT_SMALL, "Conectar", 'C'));
    Append(pFile,
           CreateButton(ID_CONFIGURE, IDB_RIBBON_CONFIGURE_LARGE, IDB_RIBBON_CONFIGURE_SMALL, "Configurar", 'O'));
    pFile->GetFileKeyTip(true) = CExtCustomizeCmdKeyTip('P');
    pFile->GetFileKeyTip(false) = CExtCustomizeCmdKeyTip('S');
    return pFile;
}

// ---- the whole tree -------------------------------------------------------------------

bool CDXRibbon::BuildRibbon()
{
    ASSERT(m_pRoot == nullptr);
    m_pRoot = new CExtRibbonNode(0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr, 100, -2, 250);
    auto* pTabs = Append(m_pRoot, new CExtRibbonNodeTabPageCollection());
    Append(pTabs, CreateParticipantPage());
    Append(pTabs, CreateAuctioneerPage());
    Append(pTabs, CreateApplicationPage());
    pTabs->SetSelectedPage(kInitialPage);
    Append(m_pRoot, CreateRightButtons());
    Append(m_pRoot, CreateQuickAccess());
    Append(m_pRoot, CreateFileMenu());
    if (!InstallNodeTree(m_pRoot))
        return false;
    // The frame's keys go into the menu context the ribbon's keyboard
    // reads: the current one while customizing, else the active one (the
    // "Default" context the page made for the tree).
    CustomizeMenuContext* pContext = MenuContextGetCurrent();
    if (pContext == nullptr)
        pContext = GetActiveMenuContext();
    const bool bKeys = pContext != nullptr && pContext->LoadAccelerators(IDR_MAINFRAME);
    // The frame's accelerator table and the commands' key texts follow the
    // keys just loaded.
    UpdateAccelerators(false);
    // The file button's picture: its state images made again from the new
    // one, magenta transparent.
    CExtRibbonButtonFile* pFile = GetFileButton();
    if (pFile == nullptr)
        return false;
    CExtCmdIcon& icon = pFile->GetFileIcon();
    const bool bIcon = icon.m_bmpNormal.LoadBitmapResource(MAKEINTRESOURCE(IDB_RIBBON_FILE_BUTTON), RT_BITMAP);
    icon.SyncStateImages();
    const bool bKeyed = bIcon && icon.m_bmpNormal.ConvertTo32Bpp() &&
                        icon.m_bmpNormal.ReplaceColorRange(kImageKeyColor, RGB(0, 0, 0), 0);
    pFile->RedrawButton(false);
    return bKeys && bKeyed;
}
