/*
 * Runs the two mouse operations of customize mode: dragging a command node onto a bar or menu, and
 * dragging the edge of a field to change its width. DoDragCmdNode stores the source and the nodes
 * in the site, then blocks inside the OLE drag while CCmdDropSource and CCmdDropTarget are called
 * back. The target checks the drag data against the stored nodes, and OnDrop reports through
 * NoteDropResult, which DoDragCmdNode reads once the drag returns. Resizing goes through
 * TrackNodeFieldResize, which runs the resizer's own message loop with m_pResizing set as a guard
 * against a second resize.
 */
#include "toolkit/toolbar/customize/customize_drag_drop.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/version.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_messages.h"

#include <algorithm>

namespace {

// The clipboard format of command drags: toolkit version (short form),
// process id, thread id and host window.
constexpr char kCommandFormatPattern[] = "Talvex-Command-%lX-%lX-%lX-%p";
// Written with %lX, so it appears as 300 in the format name.
constexpr unsigned long kToolkitShortVersion = 0x300;

// Looks up the module that holds the cursor resource first, since it need not be the program
// itself. A null result is allowed: the drop source then falls back to the base class's feedback,
// and the resizer window to a system cursor.
HCURSOR LoadToolkitCursor(UINT nID)
{
    HINSTANCE hModule = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(nID));
    return hModule != nullptr ? ::LoadCursorA(hModule, MAKEINTRESOURCE(nID)) : nullptr;
}

// The 4-byte token of a node pointer in the drag data (the same bytes on
// every platform; only compared, never followed).
DWORD NodeToken(const CExtCustomizeCmdTreeNode* pNode)
{
    // Keeps the low 32 bits: a pointer 0x00007FF612345678 gives 0x12345678, and a null node gives
    // 0. Because the token can't be turned back into a pointer on 64-bit, ReadDragData takes the
    // nodes from the site.
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pNode));
}

} // namespace

// ---- clipboard format and drag data ------------------------------------------

CLIPFORMAT CExtCustomizeSite::RegisterCommandClipboardFormat(HWND hWndHost)
{
    // The first successful call fixes the format for the life of the site; a later call with
    // another window still gets the first one. A failed registration leaves 0, so the next call
    // tries again.
    if (m_cfCommand != 0)
        return m_cfCommand;
    if (hWndHost == nullptr && m_pHostWnd != nullptr)
        hWndHost = m_pHostWnd->GetSafeHwnd();
    // The process, thread and window parts keep two sites from sharing a format, as the system
    // gives the same number to equal names.
    CString sName;
    sName.Format(kCommandFormatPattern, kToolkitShortVersion, static_cast<unsigned long>(::GetCurrentProcessId()),
                 static_cast<unsigned long>(::GetCurrentThreadId()), static_cast<void*>(hWndHost));
    m_cfCommand = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(sName));
    return m_cfCommand;
}

// Passes the data through only while a drag is in progress and both pointers are the site's
// current ones; otherwise the result is empty. The basic node may be null, as it is in drags from
// a menu, but it must then be null on both sides.
CmdDragData CExtCustomizeSite::AcceptDragData(const CmdDragData& data) const
{
    CmdDragData accepted;
    if (m_pDragNode == nullptr || data.m_pNode != m_pDragNode || data.m_pNodeBasic != m_pDragBasicNode)
        return accepted;
    accepted = data;
    return accepted;
}

// ---- drop source ---------------------------------------------------------------

CExtCustomizeSite::CCmdDropSource::CCmdDropSource(ICustomizeDropSource* pSource, CExtCustomizeSite* pSite)
    : m_pSource(pSource), m_pSite(pSite), m_hCursorNoDrop(LoadToolkitCursor(IDC_DRAG_NO_DROP)),
      m_hCursorMove(LoadToolkitCursor(IDC_DRAG_MOVE)), m_hCursorCopy(LoadToolkitCursor(IDC_DRAG_COPY)),
      m_nLastEffect(DROPEFFECT_NONE), m_bCancelled(false)
{}

CExtCustomizeSite::CCmdDropSource::~CCmdDropSource()
{
    for (HCURSOR hCursor : {m_hCursorNoDrop, m_hCursorMove, m_hCursorCopy})
    {
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
    }
}

// Records the effect before anything else, because DoDragCmdNode takes the outcome of the drag
// from m_nLastEffect and not from the return value of DoDragDrop. The comparison is for equality,
// so any effect other than plain copy or plain move shows the no-drop cursor.
SCODE CExtCustomizeSite::CCmdDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    m_nLastEffect = dropEffect;
    HCURSOR hCursor = m_hCursorNoDrop;
    if (dropEffect == DROPEFFECT_COPY)
        hCursor = m_hCursorCopy;
    else if (dropEffect == DROPEFFECT_MOVE)
        hCursor = m_hCursorMove;
    if (hCursor == nullptr)
        return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(hCursor);
    // S_OK tells OLE that the cursor has been set; the default cursors would otherwise replace it.
    return S_OK;
}

SCODE CExtCustomizeSite::CCmdDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    // The base class decides whether the drag goes on, drops or ends; this override only adds the
    // cursor and the cancel flag.
    const SCODE sc = COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    if (sc == S_OK && m_nLastEffect == DROPEFFECT_NONE && m_hCursorNoDrop != nullptr)
        ::SetCursor(m_hCursorNoDrop);
    // Only Escape marks the drag as cancelled. Releasing the button where nothing accepts the node
    // leaves the flag false, so the source can tell the two apart: it gets no effect with the
    // cancel flag in one case and without it in the other.
    if (bEscapePressed && sc != S_OK)
        m_bCancelled = true;
    return sc;
}

// ---- drop target ------------------------------------------------------------------

CExtCustomizeSite::CCmdDropTarget::CCmdDropTarget(ICustomizeDropTarget* pTarget, CExtCustomizeSite* pSite)
    : m_pTarget(pTarget), m_pSite(pSite)
{}

// Returns the dragged nodes, or empty data when any check fails. It runs again on each enter, over
// and drop, so a target is never handed nodes from an earlier drag.
CmdDragData CExtCustomizeSite::CCmdDropTarget::ReadDragData(COleDataObject* pDataObject) const
{
    CmdDragData data;
    const CLIPFORMAT cf = m_pSite->GetCommandClipboardFormat();
    if (pDataObject == nullptr || cf == 0 || !pDataObject->IsDataAvailable(cf))
        return data;
    HGLOBAL hGlobal = pDataObject->GetGlobalData(cf);
    if (hGlobal == nullptr)
        return data;
    DWORD dwBasic = 0;
    DWORD dwNode = 0;
    bool bRead = false;
    // The block may be larger than the data, since global memory is rounded up, so the test is for
    // at least 8 bytes and not for exactly 8.
    if (::GlobalSize(hGlobal) >= 2 * sizeof(DWORD))
    {
        if (const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hGlobal)))
        {
            // The order must match the archive in DoDragCmdNode: the basic node's token first, the
            // node's token second. memcpy avoids any demand on the alignment of the block.
            memcpy(&dwBasic, p, sizeof(DWORD));
            memcpy(&dwNode, p + sizeof(DWORD), sizeof(DWORD));
            bRead = true;
            ::GlobalUnlock(hGlobal);
        }
    }
    ::GlobalFree(hGlobal);
    if (!bRead || (dwBasic == 0 && dwNode == 0))
        return data;
    // Only the site's own drag in progress: the nodes come from the site.
    CExtCustomizeCmdTreeNode* pNode = m_pSite->GetDraggedNode();
    CExtCustomizeCmdTreeNode* pBasic = m_pSite->GetDragBasicNode();
    // A drag from a menu has no basic node; its token is 0 on both sides and passes the
    // comparison. The node itself must exist.
    if (pNode == nullptr || dwNode != NodeToken(pNode) || dwBasic != NodeToken(pBasic))
        return data;
    data.m_pNodeBasic = pBasic;
    data.m_pNode = pNode;
    return m_pSite->AcceptDragData(data);
}

// Turns a target's answer into an effect: 1 is copy, 2 is move, and any other value refuses the
// drop. A move the source does not permit becomes a copy, so the node can still be dropped.
DROPEFFECT CExtCustomizeSite::CCmdDropTarget::AnswerOf(int nAnswer) const
{
    if (nAnswer == 1)
        return DROPEFFECT_COPY;
    if (nAnswer == 2)
    {
        ICustomizeDropSource* pSource = m_pSite->m_pDragSource;
        if (pSource == nullptr || pSource->OnCustomizeSourceCanMove())
            return DROPEFFECT_MOVE;
        return DROPEFFECT_COPY;
    }
    return DROPEFFECT_NONE;
}

DROPEFFECT CExtCustomizeSite::CCmdDropTarget::OnDragEnter(CWnd* /*pWnd*/, COleDataObject* pDataObject, DWORD dwKeyState,
                                                          CPoint point)
{
    const CmdDragData data = ReadDragData(pDataObject);
    // The target is not asked about data that failed the checks, so it can rely on a node being
    // present.
    if (data.IsEmpty() || m_pTarget == nullptr)
        return DROPEFFECT_NONE;
    return AnswerOf(m_pTarget->OnCustomizeTargetEnter(data, point, dwKeyState));
}

DROPEFFECT CExtCustomizeSite::CCmdDropTarget::OnDragOver(CWnd* /*pWnd*/, COleDataObject* pDataObject, DWORD dwKeyState,
                                                         CPoint point)
{
    const CmdDragData data = ReadDragData(pDataObject);
    if (data.IsEmpty() || m_pTarget == nullptr)
        return DROPEFFECT_NONE;
    return AnswerOf(m_pTarget->OnCustomizeTargetOver(data, point, dwKeyState));
}

BOOL CExtCustomizeSite::CCmdDropTarget::OnDrop(CWnd* /*pWnd*/, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                               CPoint point)
{
    const CmdDragData data = ReadDragData(pDataObject);
    if (data.IsEmpty() || m_pTarget == nullptr)
        return FALSE;
    const bool bDropped = m_pTarget->OnCustomizeTargetDrop(data, point, dropEffect);
    // The site has to be told because the last effect alone can't show a refusal: the cursor may
    // have said copy right up to the moment the target turned the node down.
    m_pSite->NoteDropResult(bDropped);
    return bDropped ? TRUE : FALSE;
}

// Passed on without checking the data, so a target can get a leave with no enter before it and has
// to cope with that.
void CExtCustomizeSite::CCmdDropTarget::OnDragLeave(CWnd* /*pWnd*/)
{
    if (m_pTarget != nullptr)
        m_pTarget->OnCustomizeTargetLeave();
}

// ---- the site's drag operations --------------------------------------------------------

CExtCustomizeSite::CCmdDropTarget* CExtCustomizeSite::DropTargetFind(CExtToolControlBar* pBar) const
{
    for (const auto& entry : m_mapDropTargets)
    {
        if (entry.first == pBar)
            return entry.second;
    }
    return nullptr;
}

// Creates the OLE target for a bar and keeps it in m_mapDropTargets, which owns it until
// DropTargetRevoke. The bar needs a window by now. A bar already listed keeps its first target,
// and the new pTarget is ignored.
void CExtCustomizeSite::DropTargetRegister(ICustomizeDropTarget* pTarget, CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || DropTargetFind(pBar) != nullptr)
        return;
    auto* pDropTarget = new CCmdDropTarget(pTarget, this);
    if (!pDropTarget->Register(pBar))
    {
        // An unregistered target never enters the list, so each entry in it has a matching Revoke
        // to make.
        delete pDropTarget;
        return;
    }
    m_mapDropTargets.emplace_back(pBar, pDropTarget);
}

void CExtCustomizeSite::DropTargetRevoke(CExtToolControlBar* pBar)
{
    auto it = std::find_if(
        m_mapDropTargets.begin(), m_mapDropTargets.end(),
        [pBar](const std::pair<CExtToolControlBar*, CCmdDropTarget*>& entry) { return entry.first == pBar; });
    if (it == m_mapDropTargets.end())
        return;
    CCmdDropTarget* pDropTarget = it->second;
    // The entry goes first, so that no lookup made during Revoke can return an object about to be
    // deleted.
    m_mapDropTargets.erase(it);
    pDropTarget->Revoke();
    delete pDropTarget;
}

void CExtCustomizeSite::DropTargetRevokeAll()
{
    // Each call erases the entry it was given, so the list shrinks from the front until it is
    // empty. A range loop would be left with invalid iterators here.
    while (!m_mapDropTargets.empty())
        DropTargetRevoke(m_mapDropTargets.front().first);
    while (!m_mapMenuDropTargets.empty())
        DropTargetRevokeMenu(m_mapMenuDropTargets.front().first);
}

CExtCustomizeSite::CCmdDropTarget* CExtCustomizeSite::DropTargetFindMenu(const CExtPopupMenuWnd* pMenu) const
{
    for (const auto& entry : m_mapMenuDropTargets)
    {
        if (entry.first == pMenu)
            return entry.second;
    }
    return nullptr;
}

// The menu counterpart of DropTargetRegister. The menu is both the window that is registered and
// the target that is called, and nothing is registered unless the site is enabled.
void CExtCustomizeSite::DropTargetRegisterMenu(CExtPopupMenuWnd* pMenu)
{
    if ((m_nState & STATE_ENABLED) == 0 || pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr ||
        DropTargetFindMenu(pMenu) != nullptr)
        return;
    auto* pDropTarget = new CCmdDropTarget(pMenu, this);
    if (!pDropTarget->Register(pMenu))
    {
        delete pDropTarget;
        return;
    }
    m_mapMenuDropTargets.emplace_back(pMenu, pDropTarget);
}

void CExtCustomizeSite::DropTargetRevokeMenu(CExtPopupMenuWnd* pMenu)
{
    auto it = std::find_if(
        m_mapMenuDropTargets.begin(), m_mapMenuDropTargets.end(),
        [pMenu](const std::pair<CExtPopupMenuWnd*, CCmdDropTarget*>& entry) { return entry.first == pMenu; });
    if (it == m_mapMenuDropTargets.end())
        return;
    CCmdDropTarget* pDropTarget = it->second;
    m_mapMenuDropTargets.erase(it);
    pDropTarget->Revoke();
    delete pDropTarget;
}

// Starts a drag from a menu item if the mouse movement amounts to one. True means that the press
// was used up as a drag, whether or not a node was dropped in the end; false leaves the click to
// the caller.
bool CExtCustomizeSite::DragMenuItemNode(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, POINT ptClient)
{
    if ((m_nState & STATE_ENABLED) == 0 || pMenu == nullptr || pNode == nullptr)
        return false;
    const HWND hWnd = pMenu->GetSafeHwnd();
    // The detection can run messages, so the window is tested again afterwards; it may have closed
    // in the meantime.
    if (hWnd == nullptr || !DragDetectFromPoint(hWnd, ptClient, WM_LBUTTONUP) || !::IsWindow(hWnd))
        return false;
    // The item's rectangle in screen coordinates is where the drag starts.
    CRect rcStart(ptClient, CSize(1, 1));
    pMenu->ClientToScreen(&rcStart);
    // The menu is told which node is dragged for the length of the drag only. Since the menu
    // object may be destroyed before DoDragCmdNode returns, it is checked for being alive before
    // the mark is taken off.
    pMenu->SetCustomizeDraggedNode(pNode);
    DoDragCmdNode(pMenu, nullptr, pNode, rcStart);
    if (CExtPopupMenuWnd::IsLiveMenuObject(pMenu))
        pMenu->SetCustomizeDraggedNode(nullptr);
    return true;
}

// Runs one whole drag and returns when it is over. It refuses unless the site is enabled, the
// commands page is among the options, and the node's command exists and is allowed. pNodeBasic may
// be null. The return value tells whether an effect was left at the end.
bool CExtCustomizeSite::DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pNodeBasic,
                                      CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart)
{
    if ((m_nState & STATE_ENABLED) == 0 || pSource == nullptr || pNode == nullptr ||
        (m_dwOptions & OPTION_PAGE_COMMANDS) == 0)
        return false;
    CExtCmdItem* pCmdItem = FindHostCommand(pNode->GetCmdID(false));
    if (pCmdItem == nullptr || !IsCommandAllowed(pCmdItem))
        return false;
    if (RegisterCommandClipboardFormat() == 0)
        return false;
    // 1.
    m_pDragSource = pSource;
    // These must be set before DoDragDrop: the target compares the tokens with them on each call
    // and finds an empty drag without them.
    m_pDragNode = pNode;
    m_pDragBasicNode = pNodeBasic;
    m_bDropAccepted = true;
    bool bDropReached = false;
    // 2.
    COleDataSource dataSource;
    {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            // Two DWORDs, 8 bytes in all, in the order ReadDragData expects. The archive is closed
            // before the file is detached, as its buffer would otherwise not have reached the
            // memory block.
            ar << NodeToken(pNodeBasic) << NodeToken(pNode);
            ar.Close();
        }
        // Detach gives up the memory block, so the file's destructor does not free what the data
        // source now holds.
        dataSource.CacheGlobalData(m_cfCommand, file.Detach());
    }
    // 3.
    const DWORD dwEffects = pSource->OnCustomizeSourceCanMove() ? (DROPEFFECT_COPY | DROPEFFECT_MOVE) : DROPEFFECT_COPY;
    // 4.
    CCmdDropSource dropSource(pSource, this);
    const CRect rcDrag(rcStart);
    // Reset directly before the drag, so that what is read afterwards comes from this drag alone.
    m_bDropAccepted = false;
    m_nDropNoted = 0;
    dataSource.DoDragDrop(dwEffects, &rcDrag, &dropSource);
    // The counter separates a refused drop from no drop at all, as m_bDropAccepted is false in
    // both cases. With a last effect of copy, a refusal gives one note and false, and the result
    // becomes no effect and cancelled; with no note the last effect stands.
    bDropReached = m_nDropNoted != 0;
    // 5. The last effect the source saw, unless the target that received
    // the drop refused it: then nothing was taken and the drag counts as
    // cancelled.
    DWORD dwResult = dropSource.m_nLastEffect;
    bool bCancelled = dropSource.m_bCancelled;
    if (bDropReached && !m_bDropAccepted)
    {
        dwResult = DROPEFFECT_NONE;
        bCancelled = true;
    }
    bool bKeepActiveItem = false;
    // Called while the site still holds the source and nodes, so the source can ask for them here.
    // It may set bKeepActiveItem to stop the active item from being cleared below.
    pSource->OnCustomizeSourceDragComplete(dwResult, bCancelled, &bKeepActiveItem);
    // 6.
    m_pDragSource = nullptr;
    m_pDragNode = nullptr;
    m_pDragBasicNode = nullptr;
    // 7.
    if (!IsCustomizeMode() || bCancelled || m_pParkedPopupMenu != nullptr)
        SetNodePopupState(m_pParkedPopupMenu != nullptr && IsCustomizeMode() ? -3 : -2);
    // 8.
    if (!bKeepActiveItem)
        SetActiveItem(nullptr, nullptr);
    return dwResult != DROPEFFECT_NONE;
}

void CExtCustomizeSite::NoteDropResult(bool bDropped)
{
    m_bDropAccepted = bDropped;
    ++m_nDropNoted;
}

// Puts a copy of the dragged node into the bar's active node tree and a matching button into the
// bar. nIndex is a position among the bar's buttons, nTreeIndex one among the tree's nodes; the
// two differ, so each may be used only with its own list.
void CExtCustomizeSite::InsertButtonFromNode(const CmdDragData& data, CExtToolControlBar* pBar, int nIndex, bool bFlag)
{
    if (pBar == nullptr || data.m_pNode == nullptr)
        return;
    // 1.
    bool bSeparatorBefore = false;
    const int nTreeIndex = pBar->CountNodeButtonsBefore(nIndex, &bSeparatorBefore);
    // A separator before the drop place means that a group starts there, and the new button takes
    // that start over. With A, a separator and B, and B at tree index 1, a drop before B takes the
    // group flag from B and gives it to the clone.
    bool bBeginGroup = bSeparatorBefore;
    // 2.
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    if (!BarGetInfo(pBar, &pActive) || pActive == nullptr)
        return;
    // 3.
    if (bBeginGroup && nTreeIndex < pActive->GetNodeCount())
        pActive->ElementAt(nTreeIndex)->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    // 4.
    CExtCustomizeCmdTreeNode* pClone = data.m_pNode->Clone(this, true);
    // The tree gets its own copy; the dragged node stays where it is, and nothing here removes it,
    // even for a move.
    pActive->InsertNode(this, pClone, nTreeIndex);
    // 5.
    if (bBeginGroup)
        pClone->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START, 0);
    // The first node has nothing before it to be separated from, so it never starts a group, even
    // if the flag came along with the clone.
    if (pActive->GetNodeIndex(pClone) == 0)
        pClone->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    // 6.
    CExtBarButton* pButton = CreateButtonFromNode(pBar, data.m_pNodeBasic, pClone, bFlag);
    if (pButton == nullptr)
        return;
    if (!pBar->InsertButton(nIndex, pButton, false))
    {
        // The bar did not take the button, so it is still this function's to delete.
        delete pButton;
        return;
    }
    // 7.
    if ((pClone->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START) != 0 && nIndex > 0)
    {
        // The clone may have brought a group flag of its own. Inserting at nIndex pushes the new
        // button one place on: at 3, the separator ends up at 3 and the button at 4. A separator
        // already in front is enough and is not doubled.
        CExtBarButton* pPrevious = pBar->GetButton(nIndex - 1);
        if (pPrevious != nullptr && !pPrevious->IsSeparator())
            pBar->InsertButtonById(nIndex, 0, false);
    }
    pBar->RecalcButtonsLayout();
    pBar->Invalidate();
}

// ---- field resizing --------------------------------------------------------------------

bool CExtCustomizeSite::TrackFieldResize(CWnd* pWnd, CExtBarButton* pButton, int nMin, int nMax, const RECT& rcButton)
{
    // Only one field can be resized at a time. The tracking dispatches messages, so a second
    // request could arrive while the first is still running.
    if (m_pResizing != nullptr || pWnd == nullptr || pButton == nullptr)
        return false;
    // Edge 1 drags the right side, leaving the left side of the button in place.
    return TrackNodeFieldResize(pWnd, pButton, pButton->GetCmdNode(false), nMin, nMax, rcButton, 1);
}

bool CExtCustomizeSite::ResizeMenuItemNode(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, const RECT& rcItem,
                                           int nEdge)
{
    if ((m_nState & STATE_ENABLED) == 0 || m_pResizing != nullptr || pMenu == nullptr || pNode == nullptr)
        return false;
    int nMin = 0, nMax = 0;
    // A menu item has no bar to take limits from, so they are asked for with the node alone.
    GetFieldWidthLimits(nullptr, pNode, nMin, nMax);
    return TrackNodeFieldResize(pMenu, pNode, pNode, nMin, nMax, rcItem, nEdge);
}

// Returns true only if the track was completed and the width changed. pNode may be null, in which
// case nothing is stored. pResizing serves as the mark that a resize is running.
bool CExtCustomizeSite::TrackNodeFieldResize(CWnd* pWnd, void* pResizing, CExtCustomizeCmdTreeNode* pNode, int nMin,
                                             int nMax, const RECT& rcTrack, int nEdge)
{
    m_pResizing = pResizing;
    bool bResult = false;
    {
        // The inner scope destroys the resizer window before m_pResizing is cleared, so no new
        // resize can start while the old frame exists.
        CResizerWnd resizer(this, true);
        CRect rc(rcTrack);
        const int nOldWidth = rc.Width();
        if (resizer.TrackResizer(pWnd, rc, nEdge, nMin, nMax))
        {
            const int nChange = rc.Width() - nOldWidth;
            if (nChange != 0)
            {
                // Applies the change and not the new width, because the tracked rectangle can be
                // wider than the text field. With a 120 wide rectangle, a 90 wide field and limits
                // 20 to 300, dragging to 150 is a change of 30 and stores 120.
                if (pNode != nullptr)
                    pNode->SetTextFieldWidth(std::min(std::max(pNode->GetTextFieldWidth() + nChange, nMin), nMax));
                bResult = true;
            }
        }
    }
    m_pResizing = nullptr;
    return bResult;
}

// ---- resizer window ------------------------------------------------------------------------

CExtCustomizeSite::CResizerWnd::CResizerWnd(CExtCustomizeSite* pSite, bool bHorizontal)
    : m_pSite(pSite), m_pWndTrack(nullptr), m_hCursor(nullptr), m_clrFrame(::GetSysColor(COLOR_BTNTEXT)),
      m_hRgn(nullptr), m_nEdge(1), m_nMin(0), m_nMax(32767), m_bHorizontal(bHorizontal)
{
    m_hCursor = LoadToolkitCursor(bHorizontal ? IDC_RESIZE_HORIZONTAL : IDC_RESIZE_VERTICAL);
    if (m_hCursor == nullptr)
        m_hCursor = ::LoadCursor(nullptr, bHorizontal ? IDC_SIZEWE : IDC_SIZENS);
    // Half of the theme's resizer metric less one, at least 2.
    const CSize sizeMetric = g_PaintManager.CurrentPaintManager()->GetCustomizeResizerMetric();
    // A metric of 10 gives a frame 4 thick; a metric of 4 would give 1 and is raised to 2.
    m_sizeThickness = CSize(std::max(2, static_cast<int>(sizeMetric.cx / 2 - 1)),
                            std::max(2, static_cast<int>(sizeMetric.cy / 2 - 1)));
}

CExtCustomizeSite::CResizerWnd::~CResizerWnd()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_hRgn != nullptr)
        ::DeleteObject(m_hRgn);
}

// Brings the tracked size within the limits by moving only the dragged edge; the opposite edge
// stays fixed. With left 100, limits 20 to 200 and the right edge dragged to 350, the width of 250
// becomes 200 and the right edge 300. If the limits cross, m_nMax wins.
void CExtCustomizeSite::CResizerWnd::ClampSize()
{
    const int nSize = m_bHorizontal ? m_rcTrack.Width() : m_rcTrack.Height();
    const int nClamped = std::min(std::max(nSize, m_nMin), m_nMax);
    if (nClamped == nSize)
        return;
    if (m_bHorizontal)
    {
        if (m_nEdge < 1)
            m_rcTrack.left = m_rcTrack.right - nClamped;
        else
            m_rcTrack.right = m_rcTrack.left + nClamped;
    }
    else
    {
        if (m_nEdge < 1)
            m_rcTrack.top = m_rcTrack.bottom - nClamped;
        else
            m_rcTrack.bottom = m_rcTrack.top + nClamped;
    }
}

// Moves the window to the tracked rectangle and cuts out its middle, so that the field stays
// visible inside the frame. At 100 by 20 with a thickness of 4, the rectangle from 4,4 to 96,16 is
// removed.
void CExtCustomizeSite::CResizerWnd::Reshape()
{
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowPos(&CWnd::wndTopMost, m_rcTrack.left, m_rcTrack.top, m_rcTrack.Width(), m_rcTrack.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    HRGN hOuter = ::CreateRectRgn(0, 0, m_rcTrack.Width(), m_rcTrack.Height());
    HRGN hInner = ::CreateRectRgn(m_sizeThickness.cx, m_sizeThickness.cy, m_rcTrack.Width() - m_sizeThickness.cx,
                                  m_rcTrack.Height() - m_sizeThickness.cy);
    ::CombineRgn(hOuter, hOuter, hInner, RGN_DIFF);
    ::DeleteObject(hInner);
    // The window owns the region from here on.
    ::SetWindowRgn(GetSafeHwnd(), hOuter, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Blocks in a message loop of its own until the track ends. rect is left untouched unless the
// button was released normally, so a caller can ignore it on false. The object can't be reused
// while its window exists.
bool CExtCustomizeSite::CResizerWnd::TrackResizer(CWnd* pWnd, CRect& rect, int nEdge, int nMin, int nMax)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || GetSafeHwnd() != nullptr)
        return false;
    CPoint ptLast;
    if (!::GetCursorPos(&ptLast))
        return false;
    WNDCLASSA wc = {};
    // The window class is registered on first use and found by name afterwards.
    if (!::GetClassInfoA(AfxGetInstanceHandle(), ext_class_name::kCustomizeSiteResizerWindow, &wc))
    {
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = m_hCursor;
        wc.lpszClassName = ext_class_name::kCustomizeSiteResizerWindow;
        if (!::RegisterClassA(&wc))
            return false;
    }
    m_pWndTrack = pWnd;
    m_nEdge = nEdge;
    m_nMin = nMin;
    m_nMax = nMax;
    m_rcTrack = rect;
    pWnd->ClientToScreen(&m_rcTrack);
    // A starting size outside the limits is corrected before the frame is first shown, so the
    // result can differ from the input even if the mouse never moves.
    ClampSize();
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ext_class_name::kCustomizeSiteResizerWindow, "", WS_POPUP,
                  m_rcTrack, nullptr, 0))
        return false;
    Reshape();
    SetCapture();
    bool bCompleted = false;
    bool bRunning = true;
    while (bRunning && GetSafeHwnd() != nullptr)
    {
        // Another window has taken the capture, so the button's release may never arrive here. The
        // track ends as cancelled.
        if (::GetCapture() != GetSafeHwnd())
            break;
        MSG msg = {};
        // Looks at the message without removing it, so that each case below can decide whether to
        // take it, dispatch it or leave it in the queue.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
        {
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            CPoint pt;
            ::GetCursorPos(&pt);
            // The position is read afresh instead of from the message, so a queue of old moves
            // collapses into one step to where the pointer is now.
            const int nDelta = m_bHorizontal ? pt.x - ptLast.x : pt.y - ptLast.y;
            ptLast = pt;
            if (nDelta == 0)
                break;
            const CRect rcOld = m_rcTrack;
            if (m_bHorizontal)
                (m_nEdge < 1 ? m_rcTrack.left : m_rcTrack.right) += nDelta;
            else
                (m_nEdge < 1 ? m_rcTrack.top : m_rcTrack.bottom) += nDelta;
            ClampSize();
            if (m_rcTrack != rcOld)
                Reshape();
            break;
        }
        case WM_LBUTTONUP:
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            // The only place that completes the track; each other way out of the loop leaves it
            // cancelled.
            bCompleted = true;
            bRunning = false;
            break;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_LBUTTONDOWN:
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            bRunning = false;
            break;
        default:
            // Non-client mouse buttons, keys, and the remaining client button messages, among them
            // a left double click, cancel the track. WM_QUIT also ends it but is left in the
            // queue, so that the program's own loop still sees it.
            if ((msg.message >= 0xA1 && msg.message <= 0xA9) || (msg.message >= 0x100 && msg.message <= 0x109) ||
                (msg.message >= 0x203 && msg.message <= 0x209) || msg.message == WM_QUIT)
            {
                if (msg.message != WM_QUIT)
                    ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                bRunning = false;
                break;
            }
            // All other messages are dispatched, so painting and timers go on during the track.
            // Their handlers may destroy windows, which is why the loop tests its own window on
            // each round.
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        }
    }
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (GetSafeHwnd() != nullptr)
    {
        ShowWindow(SW_HIDE);
        ::SetWindowRgn(GetSafeHwnd(), nullptr, FALSE);
        DestroyWindow();
    }
    // The tracked window may have been destroyed during the loop, but its CWnd object must outlive
    // the call. If the window is still there, it is repainted at once where the frame covered it.
    if (pWnd->GetSafeHwnd() != nullptr)
    {
        pWnd->Invalidate(TRUE);
        pWnd->UpdateWindow();
    }
    if (!bCompleted)
        return false;
    // Back to client coordinates, the form in which the caller passed the rectangle.
    rect = m_rcTrack;
    pWnd->ScreenToClient(&rect);
    return true;
}

LRESULT CExtCustomizeSite::CResizerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        // The window is shaped to the frame: filling the client area paints
        // the frame, in one copy to the screen.
        CPaintDC dcPaint(this);
        CRect rc;
        GetClientRect(&rc);
        CExtMemoryDC dc(&dcPaint, &rc);
        dc.FillSolidRect(&rc, m_clrFrame);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased: WM_PAINT fills the whole area, and erasing first would
        // only flicker.
        return 1;
    case WM_NCCALCSIZE:
        // Leaves no non-client area, so the client rectangle covers the whole window and the
        // region's coordinates fit the painted area.
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(m_hCursor);
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A click on the frame must not activate it, since the host would then lose activation in
        // the middle of the track.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
