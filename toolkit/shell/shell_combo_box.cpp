/*
 * Shows the shell's folders in a combo box as an indented tree: the desktop, its children, the
 * drives and the chain down to the current location. Each content node owns its children and holds
 * an id list relative to its parent; the box flattens the tree into m_arrNodes, whose indexes
 * match the list items, so a selection leads straight to a folder. A pick from the list is posted
 * as a delayed request, which WindowProc hands to SetLocation; that rebuilds the items and then
 * tells the parent window. A rebuild deletes the old nodes, so no node pointer may be kept across
 * a change of location.
 */
#include "toolkit/shell/shell_combo_box.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/shell/shell_messages.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <shlwapi.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtShellComboBox, CExtComboBox)

UINT CExtShellComboBox::g_nMsgShellLocationChanged = ::RegisterWindowMessageA(ext_msg_name::kShellComboLocationChanged);

namespace {

// A name the code page lacks comes as the item's short name (a best fit
// would read as another folder's).
CString ComboDisplayNameOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags)
{
    return PidlDisplayNameInCodePage(pFolder, pidlRelative, dwFlags);
}

// The folder interface of an absolute list: the desktop folder for the
// empty list (a reference for the caller).
IShellFolder* ComboBindFolder(LPCITEMIDLIST pidl)
{
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    if (pDesktop == nullptr || pidl == nullptr)
        return nullptr;
    // The desktop is not bound to itself; the extra reference balances the Release the caller
    // makes, as it would for a folder from BindToObject.
    if (PidlIsEmpty(pidl))
    {
        pDesktop->AddRef();
        return pDesktop;
    }
    IShellFolder* pFolder = nullptr;
    if (FAILED(pDesktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))))
        return nullptr;
    return pFolder;
}

} // namespace

// ---- the content tree ----------------------------------------------------------------------------

CExtShellContentNode::~CExtShellContentNode()
{
    RemoveChildren();
}

void CExtShellContentNode::GetFullPIDL(CExtPIDL& pidl) const
{
    // The root's list is already absolute and ends the recursion; each level below appends its own
    // part to the parent's full list.
    if (m_pParent == nullptr)
    {
        pidl = m_pidlRelative;
        return;
    }
    CExtPIDL pidlParent;
    m_pParent->GetFullPIDL(pidlParent);
    pidl.Combine(pidlParent, m_pidlRelative);
}

int CExtShellContentNode::GetDepth() const
{
    // The root counts 0, its children 1 and a drive below one of them 2; DrawItem multiplies this
    // by the indent.
    int nDepth = 0;
    for (const CExtShellContentNode* p = m_pParent; p != nullptr; p = p->m_pParent)
        ++nDepth;
    return nDepth;
}

IShellFolder* CExtShellContentNode::GetFolder() const
{
    // Binds anew on each call; the caller releases the result, which is null when the bind fails.
    CExtPIDL pidl;
    GetFullPIDL(pidl);
    return ComboBindFolder(pidl);
}

IShellFolder* CExtShellContentNode::GetParentFolder() const
{
    return m_pParent != nullptr ? m_pParent->GetFolder() : nullptr;
}

CString CExtShellContentNode::GetDisplayName(DWORD dwFlags) const
{
    // The root has no parent to ask, so the desktop folder names it; that pointer is not released
    // here, unlike the one from GetParentFolder below.
    if (m_pParent == nullptr)
        return ComboDisplayNameOf(CExtShellBase::GetDesktopFolder(), m_pidlRelative, dwFlags);
    IShellFolder* pFolder = GetParentFolder();
    const CString strName = ComboDisplayNameOf(pFolder, m_pidlRelative, dwFlags);
    if (pFolder != nullptr)
        pFolder->Release();
    return strName;
}

bool CExtShellContentNode::GetIcon(CExtBitmap& bitmap, bool bLarge) const
{
    // Emptied first, so a failure leaves no earlier icon in the caller's bitmap.
    bitmap.Empty();
    CExtPIDL pidl;
    GetFullPIDL(pidl);
    if (pidl.GetPtr() == nullptr)
        return false;
    SHFILEINFOA sfi = {};
    ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl.GetPtr()), 0, &sfi, sizeof(sfi),
                     SHGFI_ICON | SHGFI_PIDL | (bLarge ? 0 : SHGFI_SMALLICON));
    if (sfi.hIcon == nullptr)
        return false;
    // The icon handle from SHGetFileInfo belongs to the caller, so it is destroyed once the bitmap
    // has been made from it, whether or not that worked.
    const bool bResult = bitmap.AssignFromIcon(sfi.hIcon);
    ::DestroyIcon(sfi.hIcon);
    return bResult;
}

void CExtShellContentNode::RemoveChildren()
{
    // Deleting a child runs its destructor, which removes its own children, so the whole subtree
    // goes. Each pointer leaves the list before its node is deleted.
    while (!m_listChildren.IsEmpty())
        delete m_listChildren.RemoveHead();
}

void CExtShellContentNode::Clear()
{
    // An empty list makes FindByPIDL return null for this node until it is filled again.
    m_pidlRelative.Empty();
    m_pParent = nullptr;
    RemoveChildren();
}

void CExtShellContentNode::Fill(HWND hWndOwner, bool bIncludeHidden, int nDepthLimit, CExtShellContentNode* pParent,
                                LPCITEMIDLIST pidlRelative, int nLevel, bool bAddTail, DWORD dwAllowed,
                                DWORD dwRequired, DWORD dwExcluded)
{
    RemoveChildren();
    IShellFolder* pFolder = nullptr;
    if (pParent != nullptr)
    {
        // Parent and relative list must be set before GetFolder, which builds the absolute list
        // from them.
        m_pParent = pParent;
        m_pidlRelative.Assign(pidlRelative);
        if (nLevel < nDepthLimit)
            pFolder = GetFolder();
    }
    else
    {
        m_pidlRelative.Assign(CExtShellBase::GetDesktopPidl());
        // The added reference lets both branches share the Release at the end.
        if (nLevel < nDepthLimit && (pFolder = CExtShellBase::GetDesktopFolder()) != nullptr)
            pFolder->AddRef();
    }
    // With a limit of 1 the root at level 0 lists its children, and they at level 1 list nothing.
    // A level beyond the limit arrives with a null folder, on which EnumChildren only removes the
    // old children.
    if (nLevel != nDepthLimit)
        EnumChildren(hWndOwner, bIncludeHidden, nDepthLimit, pFolder, nLevel, bAddTail, dwAllowed, dwRequired,
                     dwExcluded);
    if (pFolder != nullptr)
        pFolder->Release();
}

void CExtShellContentNode::EnumChildren(HWND hWndOwner, bool bIncludeHidden, int nDepthLimit, IShellFolder* pFolder,
                                        int nLevel, bool bAddTail, DWORD dwAllowed, DWORD dwRequired, DWORD dwExcluded)
{
    // The method is also called on a node that is already filled, so old children go first to
    // avoid duplicates.
    RemoveChildren();
    CExtPIDL pidlThis;
    GetFullPIDL(pidlThis);
    if (pidlThis.GetPtr() == nullptr || pFolder == nullptr)
        return;
    IEnumIDList* pEnum = nullptr;
    // Tests for S_OK itself, because S_FALSE is also a success code but can come without an
    // enumerator.
    if (pFolder->EnumObjects(hWndOwner, SHCONTF_FOLDERS | (bIncludeHidden ? SHCONTF_INCLUDEHIDDEN : 0), &pEnum) !=
            S_OK ||
        pEnum == nullptr)
        return;
    LPITEMIDLIST pidlItem = nullptr;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
    {
        CExtPIDL pidlAbsolute(pidlThis.GetPtr(), pidlItem);
        const DWORD dwAttributes = pidlAbsolute.GetAttributesOf(0x720F0000);
        // An item needs every required attribute, no excluded one and at least one allowed one.
        // With required and excluded both 0, the defaults of the combo box, the allowed mask alone
        // decides.
        if (pidlAbsolute.IsEmpty() || ((dwAttributes & dwRequired) == dwRequired && (dwAttributes & dwExcluded) == 0 &&
                                       (dwAttributes & dwAllowed) != 0))
        {
            auto* pChild = new CExtShellContentNode;
            // The child gets its parent link here before it fills itself, and the raised level is
            // what ends the recursion at the depth limit.
            pChild->Fill(hWndOwner, bIncludeHidden, nDepthLimit, this, pidlItem, nLevel + 1, bAddTail, dwAllowed,
                         dwRequired, dwExcluded);
            // Adding at the head reverses the order in which the shell returned the items.
            if (bAddTail)
                m_listChildren.AddTail(pChild);
            else
                m_listChildren.AddHead(pChild);
        }
        ::CoTaskMemFree(pidlItem);
        // Cleared after the free, so a Next that leaves the pointer unset ends the loop instead of
        // handing over freed memory.
        pidlItem = nullptr;
    }
    pEnum->Release();
}

CExtShellContentNode* CExtShellContentNode::FindChild(LPCITEMIDLIST pidlRelative) const
{
    CExtPIDL pidlThis;
    GetFullPIDL(pidlThis);
    // Both sides are compared as absolute lists built on this node's own list; grandchildren are
    // not searched.
    CExtPIDL pidlWanted(pidlThis.GetPtr(), pidlRelative);
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtShellContentNode* pChild = m_listChildren.GetNext(pos);
        CExtPIDL pidlChild;
        pChild->GetFullPIDL(pidlChild);
        if (pidlChild.IsEqual(pidlWanted))
            return pChild;
    }
    return nullptr;
}

CExtShellContentNode* CExtShellContentNode::FindByPIDL(LPCITEMIDLIST pidlAbsolute)
{
    if (pidlAbsolute == nullptr || m_pidlRelative.GetPtr() == nullptr)
        return nullptr;
    CExtPIDL pidlThis;
    GetFullPIDL(pidlThis);
    // The node itself is tested before its subtree, so the first match in depth-first order is
    // returned.
    if (pidlThis.IsEqual(pidlAbsolute))
        return this;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        if (CExtShellContentNode* pHit = m_listChildren.GetNext(pos)->FindByPIDL(pidlAbsolute))
            return pHit;
    return nullptr;
}

void CExtShellContentNode::InsertPathNodes(LPCITEMIDLIST pidlAbsolute)
{
    // The empty list is the desktop, which the root node already stands for. The list is absolute,
    // so this must be called on the root.
    if (pidlAbsolute == nullptr || PidlIsEmpty(pidlAbsolute))
        return;
    // The chain: the one-level list, the two-level list, ..., the list.
    const UINT nCount = PidlGetCount(pidlAbsolute);
    CExtShellContentNode* pNode = this;
    for (UINT n = 1; n <= nCount; ++n)
    {
        CExtPIDL pidlChain(pidlAbsolute);
        // For a list of three ids, n = 1 takes two off the copy, n = 2 takes one and n = 3 none,
        // so the last id left is the one for level n.
        for (UINT k = nCount; k > n; --k)
            PidlRemoveLast(pidlChain.GetPtr());
        CExtPIDL pidlLast(pidlChain.GetLastItemId());
        CExtShellContentNode* pChild = pNode->FindChild(pidlLast);
        // Only missing links are added, so a folder already enumerated is not doubled. The
        // attribute masks are not applied here: the path to the location appears even where they
        // left a folder out.
        if (pChild == nullptr)
        {
            pChild = new CExtShellContentNode;
            pChild->m_pParent = pNode;
            pChild->m_pidlRelative.Assign(pidlLast);
            pNode->m_listChildren.AddTail(pChild);
        }
        pNode = pChild;
    }
}

void CExtShellContentNode::Flatten(CTypedPtrList<CPtrList, CExtShellContentNode*>& list, bool bAddTail)
{
    // Adding at the tail puts a parent before its children, the order the indented list needs;
    // adding at the head gives the exact reverse. The list only borrows the nodes.
    if (bAddTail)
        list.AddTail(this);
    else
        list.AddHead(this);
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->Flatten(list, bAddTail);
}

// ---- the combo box -------------------------------------------------------------------------------

CExtShellComboBox::CExtShellComboBox()
    : m_nTextFormat(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS), m_nIndentPerLevel(19),
      m_nItemHeight(18), m_nIconGap(3), m_nComboOptions(__OPT_INCLUDE_HIDDEN | __OPT_PATH_TEXT),
      m_dwAutoCompleteFlags(0x50000009), m_dwAllowedAttributes(0xFF378177), m_dwRequiredAttributes(0),
      m_dwExcludedAttributes(0)
{
    SetAutoComplete(true);
}

CExtShellComboBox::~CExtShellComboBox()
{
    m_pidlPending.Empty();
    m_pidlLocation.Empty();
    // The array only borrows pointers to nodes that the root's Clear deletes, so it is emptied
    // first.
    m_arrNodes.RemoveAll();
    m_root.Clear();
}

CExtShellContentNode* CExtShellComboBox::GetNode(int nIndex) const
{
    // Also covers -1, which GetCurSel gives without a selection.
    if (nIndex < 0 || nIndex >= m_arrNodes.GetSize())
        return nullptr;
    return m_arrNodes.GetAt(nIndex);
}

bool CExtShellComboBox::IsPathTextMode() const
{
    // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so the
    // masked value is compared with all of it; a mere non-zero test would take an editable box for
    // a plain list.
    return (m_nComboOptions & __OPT_PATH_TEXT) != 0 && m_hWnd != nullptr &&
           (GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

void CExtShellComboBox::PreSubclassWindow()
{
    // Paired with the Release in PostNcDestroy.
    Acquire(false);
    m_arrNodes.RemoveAll();
    m_root.Clear();
    CExtComboBox::PreSubclassWindow();
    if ((m_nComboOptions & __OPT_SHELL_AUTO_COMPLETE) != 0 && g_PaintManager.m_pfnSHAutoComplete != nullptr)
    {
        COMBOBOXINFO cbi = {};
        cbi.cbSize = sizeof(cbi);
        // Auto-completion needs a separate edit window; a box without one reports no item window
        // or itself, and is passed over.
        if (::GetComboBoxInfo(m_hWnd, &cbi) && cbi.hwndItem != nullptr && cbi.hwndItem != m_hWnd &&
            ::IsWindow(cbi.hwndItem))
            g_PaintManager.m_pfnSHAutoComplete(cbi.hwndItem, m_dwAutoCompleteFlags);
    }
}

void CExtShellComboBox::PostNcDestroy()
{
    // The id lists and nodes are dropped before the Release that ends the window's hold. The base
    // call comes last because an MFC window class may delete itself there.
    m_pidlPending.Empty();
    m_pidlLocation.Empty();
    m_arrNodes.RemoveAll();
    m_root.Clear();
    Release();
    CExtComboBox::PostNcDestroy();
}

void CExtShellComboBox::RebuildContent()
{
    if (m_hWnd == nullptr)
        return;
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
    // Fill below deletes the nodes these pointers refer to, so the array goes first, together with
    // the list items it matches.
    m_arrNodes.RemoveAll();
    if (m_pidlLocation.GetPtr() == nullptr)
        return;
    const bool bHidden = (m_nComboOptions & __OPT_INCLUDE_HIDDEN) != 0;
    m_root.Fill(m_hWnd, bHidden, 1, nullptr, nullptr, 0, true, m_dwAllowedAttributes, m_dwRequiredAttributes,
                m_dwExcludedAttributes);
    CExtPIDL pidlDrives;
    if (pidlDrives.SetSpecialFolder(m_hWnd, CSIDL_DRIVES))
        if (CExtShellContentNode* pDrives = m_root.FindByPIDL(pidlDrives))
        {
            IShellFolder* pFolder = pDrives->GetFolder();
            // Level 0 with limit 1 gives this node one layer of children, the drives, while the
            // desktop's other children stay closed. EnumChildren is used instead of Fill because
            // the node's parent and list are already set.
            pDrives->EnumChildren(m_hWnd, bHidden, 1, pFolder, 0, true, m_dwAllowedAttributes, m_dwRequiredAttributes,
                                  m_dwExcludedAttributes);
            if (pFolder != nullptr)
                pFolder->Release();
        }
    // Must follow both enumerations, since each removes the existing children first and would
    // delete the path nodes with them.
    m_root.InsertPathNodes(m_pidlLocation);
    CTypedPtrList<CPtrList, CExtShellContentNode*> listNodes;
    m_root.Flatten(listNodes, true);
    // Items are added below in this same order, so array index and item index agree. A sorted
    // combo style would break that, and GetNode would return the wrong folder.
    for (POSITION pos = listNodes.GetHeadPosition(); pos != nullptr;)
        m_arrNodes.Add(listNodes.GetNext(pos));
    const bool bPathText = IsPathTextMode();
    int nLocation = -1;
    for (INT_PTR i = 0; i < m_arrNodes.GetSize(); ++i)
    {
        CExtPIDL pidl;
        m_arrNodes.GetAt(i)->GetFullPIDL(pidl);
        // A virtual folder has no path, so it falls back to its display name even in path mode.
        CString strText = bPathText ? pidl.GetPath() : CString();
        if (strText.IsEmpty())
            strText = pidl.GetDisplayName(nullptr, SHGDN_NORMAL);
        ::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
        // Keeps the first match only; without one the selection is left alone.
        if (nLocation < 0 && pidl.IsEqual(m_pidlLocation))
            nLocation = static_cast<int>(i);
    }
    if (nLocation >= 0 && GetCurSel() != nLocation)
        SetCurSel(nLocation);
}

LRESULT CExtShellComboBox::NotifyLocationChanged()
{
    const HWND hWndParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hWndParent == nullptr)
        return 0;
    // Sent, not posted, so the parent's handler has finished before SetLocation returns; it gets
    // this object in wParam.
    return ::SendMessageA(hWndParent, g_nMsgShellLocationChanged, reinterpret_cast<WPARAM>(this), 0);
}

bool CExtShellComboBox::SetLocation(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        pidl = CExtShellBase::GetDesktopPidl();
    // An unchanged location causes neither a rebuild nor a notice, so a parent that answers the
    // notice by setting the same folder does not start a loop.
    if (m_pidlLocation.GetPtr() != nullptr && m_pidlLocation.IsEqual(pidl))
        return true;
    m_pidlLocation.Assign(CExtPIDL(pidl));
    // Without a window the location is only stored, and no notice is sent.
    if (m_hWnd == nullptr)
        return true;
    bool bPathText = IsPathTextMode();
    CString strText = bPathText ? m_pidlLocation.GetPath() : CString();
    if (strText.IsEmpty())
    {
        strText = m_pidlLocation.GetDisplayName(nullptr, SHGDN_NORMAL);
        bPathText = false;
    }
    RebuildContent();
    // Comes after the rebuild, because resetting the content also clears the edit text.
    if (bPathText)
        SetWindowText(strText);
    // Last, so the parent's handler finds the box already showing the new location.
    NotifyLocationChanged();
    return true;
}

bool CExtShellComboBox::SetLocationFromText(LPCTSTR lpszText)
{
    if (lpszText == nullptr || *lpszText == '\0')
        return SetLocation(nullptr);
    CExtPIDL pidl(lpszText, m_hWnd);
    // Text that names no folder leaves the location and the items as they were.
    if (pidl.GetPtr() == nullptr)
        return false;
    return SetLocation(pidl);
}

bool CExtShellComboBox::DelaySelectPIDL(LPCITEMIDLIST pidl)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    // The latest request wins: one for the location shown drops a request
    // still waiting, and one equal to the request waiting is posted already.
    if (pidl != nullptr && m_pidlLocation.GetPtr() != nullptr && m_pidlLocation.IsEqual(pidl))
    {
        // A message already in the queue then finds nothing pending and does nothing.
        m_pidlPending.Empty();
        return true;
    }
    if (pidl != nullptr && m_pidlPending.GetPtr() != nullptr && m_pidlPending.IsEqual(pidl))
        return true;
    MSG msg;
    // Removes messages posted for earlier requests, so the one posted below stands for the latest
    // request alone.
    while (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, CExtShellBase::g_nMsgDelayFocusPIDL,
                          PM_REMOVE))
    {}
    if (pidl != nullptr)
        m_pidlPending.Assign(CExtPIDL(pidl));
    else
        m_pidlPending.Empty();
    // Posting lets the combo box finish the notification that led here before the rebuild resets
    // its list.
    return ::PostMessageA(m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, 0, 0) != FALSE;
}

LRESULT CExtShellComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ExtIsRegisteredMessage(message, CExtShellBase::g_nMsgDelayFocusPIDL))
    {
        // Applied once: a later request for the same folder is a new one.
        if (m_pidlPending.GetPtr() != nullptr)
        {
            // Copied and cleared before SetLocation, whose notice may lead the parent to make a
            // new request; clearing afterwards would lose it.
            const CExtPIDL pidl(m_pidlPending);
            m_pidlPending.Empty();
            SetLocation(pidl);
        }
        return 0;
    }
    return CExtComboBox::WindowProc(message, wParam, lParam);
}

BOOL CExtShellComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bResult = CExtComboBox::OnChildNotify(message, wParam, lParam, pResult);
    // CBN_SELENDOK marks a choice the user confirmed, so moving through the open list changes no
    // location, nor does closing it without a choice.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK && m_hWnd != nullptr)
        if (CExtShellContentNode* pNode = GetNode(GetCurSel()))
        {
            CExtPIDL pidl;
            pNode->GetFullPIDL(pidl);
            DelaySelectPIDL(pidl);
        }
    return bResult;
}

bool CExtShellComboBox::OnHookSpySecondChance(MSG* pMSG)
{
    if (pMSG != nullptr && pMSG->message == WM_KEYDOWN && pMSG->wParam == VK_RETURN && m_hWnd != nullptr &&
        IsWindowVisible())
    {
        COMBOBOXINFO cbi = {};
        cbi.cbSize = sizeof(cbi);
        // Enter counts only while the focus is in the box's own edit window.
        if (::GetComboBoxInfo(m_hWnd, &cbi) && cbi.hwndItem != nullptr && cbi.hwndItem != m_hWnd &&
            ::GetFocus() == cbi.hwndItem)
            OnEnterInEdit();
    }
    return CExtComboBox::OnHookSpySecondChance(pMSG);
}

void CExtShellComboBox::OnEnterInEdit()
{
    ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
    CString strWindow;
    GetWindowText(strWindow);
    CString strText = strWindow;
    strText.Trim(" \r\t\n");
    // A start index of -1 searches from the first item, and the match ignores case. A hit is used
    // through its node, which also serves display names that are no path.
    const int nFound = static_cast<int>(::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText))));
    if (CExtShellContentNode* pNode = nFound >= 0 ? GetNode(nFound) : nullptr)
    {
        CExtPIDL pidl;
        pNode->GetFullPIDL(pidl);
        DelaySelectPIDL(pidl);
        return;
    }
    // Where the text "C:\Temp " is accepted, the box is set to "C:\Temp". SetLocation does not
    // touch the text when the location is unchanged, so that is done here; refused text stays as
    // typed.
    if (SetLocationFromText(strText) && strText != strWindow)
        SetWindowText(strText);
}

void CExtShellComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    // Without a paint manager the unscaled height is used, 18 by default.
    lpMeasureItemStruct->itemHeight =
        static_cast<UINT>(pPM != nullptr ? pPM->UiScale(m_nItemHeight, 1) : m_nItemHeight);
}

void CExtShellComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An item id of -1, sent for an empty box, has no node, and nothing is drawn.
    CExtShellContentNode* pNode = GetNode(static_cast<int>(lpDrawItemStruct->itemID));
    if (pNode == nullptr)
        return;
    const HDC hDC = lpDrawItemStruct->hDC;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    HGDIOBJ hOldFont = nullptr;
    // Selected before the text is measured, so that the width matches the font it is drawn in.
    if (pPM != nullptr && pPM->m_FontNormal.GetSafeHandle() != nullptr)
        hOldFont = ::SelectObject(hDC, pPM->m_FontNormal.GetSafeHandle());
    const int nIndent = pPM != nullptr ? pPM->UiScale(m_nIndentPerLevel) : m_nIndentPerLevel;

    const CString strText = pNode->GetDisplayName(SHGDN_NORMAL);
    RECT rcMeasure = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, strText.GetLength(), &rcMeasure, (m_nTextFormat & DT_NOPREFIX) | DT_CALCRECT);
    const int nTextWidth = rcMeasure.right - rcMeasure.left;

    const RECT rcItem = lpDrawItemStruct->rcItem;
    RECT rcWork = rcItem;
    rcWork.left += 3;
    rcWork.right -= 3;
    // The closed box's own field is not indented. In the list a drive at depth 2 starts at 3 + 2 *
    // 19 = 41 unscaled pixels from the item's left edge.
    if ((lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT) == 0)
        rcWork.left += pNode->GetDepth() * nIndent;

    CExtBitmap bmpIcon;
    RECT rcIcon = {rcWork.left, rcWork.top, rcWork.left, rcWork.top};
    int nTextStart = rcWork.left;
    if (pNode->GetIcon(bmpIcon, false))
    {
        const CSize szIcon = bmpIcon.GetSize();
        rcIcon.left = rcWork.left;
        rcIcon.right = rcWork.left + szIcon.cx;
        // The icon's frame is as high as the indent and centred in the item; the bitmap is centred
        // in that frame later. A 16-pixel icon in a frame of 19 moves down (19 - 16) / 2 = 1.
        rcIcon.top = rcItem.top + ((rcItem.bottom - rcItem.top) - nIndent) / 2;
        rcIcon.bottom = rcIcon.top + nIndent;
        nTextStart = rcIcon.right + m_nIconGap;
    }
    rcWork.left = nTextStart;
    // The 6 covers the 3 pixels rcText loses on each side: text 50 wide gets a highlight of 56,
    // cut off at the item's right edge.
    if ((m_nComboOptions & __OPT_HIGHLIGHT_WHOLE_ITEM) == 0)
        rcWork.right = std::min<LONG>(nTextStart + nTextWidth + 6, rcItem.right);
    const RECT rcHighlight = (m_nComboOptions & __OPT_HIGHLIGHT_WHOLE_ITEM) != 0 ? rcItem : rcWork;
    RECT rcText = rcWork;
    ::InflateRect(&rcText, -3, -1);

    ::FillRect(hDC, &rcItem, ::GetSysColorBrush(COLOR_WINDOW));
    const bool bSelected = (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    ::FillRect(hDC, &rcHighlight, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF clrOld = ::SetTextColor(hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    ExtDrawText(hDC, strText, strText.GetLength(), &rcText, m_nTextFormat);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    // Drawn after the fills, since a whole-item highlight would otherwise cover the icon.
    if (!bmpIcon.IsEmpty())
    {
        const CSize szIcon = bmpIcon.GetSize();
        const int nTop = rcIcon.top + ((rcIcon.bottom - rcIcon.top) - szIcon.cy) / 2;
        bmpIcon.AlphaBlendWhole(hDC, rcIcon.left, nTop, szIcon.cx, szIcon.cy, 255);
    }
    if (bSelected)
        ::DrawFocusRect(hDC, &rcHighlight);
    // The device context belongs to the sender of the message, so its former font goes back in.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}
