#include "toolkit/docking/state/docking_state.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/registry_archiver.h"
#include "toolkit/base/version.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/theme_services.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr DWORD kToolkitVersion = 0x03000000;
constexpr DWORD kToolkitVersionShort = 0x0300;
constexpr UINT kIdlePrompt = 57345; // AFX_IDS_IDLEMESSAGE
constexpr UINT kMsgSetMessageString = 0x0362;

// The least bytes one stored element takes: an outer item (an empty
// docked-position record), a bar record without children, an id.
constexpr ULONGLONG kMinOuterItemBytes = 4 + 4 + 4 * 8 + 4;
constexpr ULONGLONG kMinBarRecordBytes = 7 * 4 + 8 + 8 + 16 + 16 + 4 + 4 + 16 + 3 * 8 + 4 + 4 + 4;
constexpr ULONGLONG kMinIdBytes = 4;
// What an archive may hold in its buffer besides what its file still has.
constexpr ULONGLONG kArchiveBufferSlack = 65536;

// The frames being serialized, with the loading flag.
std::map<const CFrameWnd*, bool>& SerializingFrames()
{
    static std::map<const CFrameWnd*, bool> s_frames;
    static ExtStartupMark s_mark(5, "serializing frame map");
    return s_frames;
}

// An upper bound of the bytes a loading archive can still deliver.
ULONGLONG ArchiveBytesLeftBound(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    if (pFile == nullptr)
        return kArchiveBufferSlack;
    const ULONGLONG nLength = pFile->GetLength();
    const ULONGLONG nPos = pFile->GetPosition();
    return (nLength > nPos ? nLength - nPos : 0) + kArchiveBufferSlack;
}

// A count read from the archive that its remaining bytes cannot hold is a
// damaged archive.
DWORD ReadCount(CArchive& ar, ULONGLONG nMinBytesEach)
{
    DWORD n = 0;
    ar >> n;
    if (static_cast<ULONGLONG>(n) * nMinBytesEach > ArchiveBytesLeftBound(ar))
        AfxThrowArchiveException(CArchiveException::badIndex);
    return n;
}

void StorePoint(CArchive& ar, const POINT& pt)
{
    ar << LONG(pt.x) << LONG(pt.y);
}
// No window has a coordinate or an extent outside the signed 16-bit range;
// a stored value beyond it is a damaged archive (applied, it would ask for
// frames and paint buffers of that size).
constexpr LONG kMaxWindowCoord = 32767;
LONG CheckedCoord(LONG n)
{
    if (n < -kMaxWindowCoord - 1 || n > kMaxWindowCoord)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return n;
}
void LoadPoint(CArchive& ar, POINT& pt)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    CheckedCoord(x);
    CheckedCoord(y);
    pt.x = x;
    pt.y = y;
}
void StoreSize(CArchive& ar, const SIZE& size)
{
    ar << LONG(size.cx) << LONG(size.cy);
}
void LoadSize(CArchive& ar, SIZE& size)
{
    LONG cx = 0, cy = 0;
    ar >> cx >> cy;
    CheckedCoord(cx);
    CheckedCoord(cy);
    size.cx = cx;
    size.cy = cy;
}
void StoreRect(CArchive& ar, const RECT& rc)
{
    ar << LONG(rc.left) << LONG(rc.top) << LONG(rc.right) << LONG(rc.bottom);
}
void LoadRect(CArchive& ar, RECT& rc)
{
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    CheckedCoord(l);
    CheckedCoord(t);
    CheckedCoord(r);
    CheckedCoord(b);
    ::SetRect(&rc, l, t, r, b);
}
// The framework's dock state is read as it comes: its positions are held
// to what a window can have, as the bar records' are. (A tool bar's stored
// float position of -2^30 was applied, taken into the bar's outer item and
// stored there, and the frame then refused the state it had stored.)
void CheckDockStatePositions(const CDockState& state)
{
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        const auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        for (const LONG n : {pInfo->m_pointPos.x, pInfo->m_pointPos.y, pInfo->m_ptMRUFloatPos.x,
                             pInfo->m_ptMRUFloatPos.y, pInfo->m_rectMRUDockPos.left, pInfo->m_rectMRUDockPos.top,
                             pInfo->m_rectMRUDockPos.right, pInfo->m_rectMRUDockPos.bottom})
            CheckedCoord(n);
    }
}
// Whether the framework's dock state holds a record of the bar (not of a
// dock bar) with that id.
bool DockStateHasBarRecord(const CDockState& state, UINT nBarID)
{
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        const auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        if (!pInfo->m_bDockBar && pInfo->m_nBarID == nBarID)
            return true;
    }
    return false;
}
void SkipDwords(CArchive& ar, int n)
{
    for (int i = 0; i < n; ++i)
    {
        DWORD dw = 0;
        ar >> dw;
    }
}

// The docking container's inner dock bar (nullptr for other bars).
CExtDockDynBar* InnerDockBarOf(CControlBar* pBar)
{
    CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar);
    return pContainer != nullptr ? pContainer->m_pWndDockBar : nullptr;
}

bool IsInMiniFrame(CControlBar* pBar)
{
    CFrameWnd* pFrame = pBar->GetParentFrame();
    return pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd));
}

// The records of a dock bar's row array from index 1: a null entry marks
// the next record as starting a row, placeholders are skipped.
template <class Fn>
void ForEachRowEntry(CDockBar* pDockBar, Fn fn)
{
    bool bNewRow = false;
    for (INT_PTR i = 1; i < pDockBar->m_arrBars.GetSize(); ++i)
    {
        void* pEntry = pDockBar->m_arrBars[i];
        if (pEntry == nullptr)
        {
            bNewRow = true;
            continue;
        }
        if (!ext_docking_detail::IsBarEntry(pEntry))
            continue;
        fn(static_cast<CControlBar*>(pEntry), bNewRow);
        bNewRow = false;
    }
}

// The frame's bar with that id as a toolkit bar.
CExtControlBar* FindExtBar(CFrameWnd* pFrame, UINT nID)
{
    return DYNAMIC_DOWNCAST(CExtControlBar, pFrame->GetControlBar(nID));
}

// The frame-edge dock bar id of an alignment style.
UINT DockBarIdOfStyle(DWORD dwStyle)
{
    if ((dwStyle & CBRS_ALIGN_BOTTOM) != 0)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if ((dwStyle & CBRS_ALIGN_LEFT) != 0)
        return AFX_IDW_DOCKBAR_LEFT;
    if ((dwStyle & CBRS_ALIGN_RIGHT) != 0)
        return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_TOP;
}

// Places the record's row break in front of its bar.
void FixRowBreak(CControlBar* pBar, bool bNewRow)
{
    CDockBar* pDockBar = pBar->m_pDockBar;
    if (pDockBar == nullptr)
        return;
    const int nPos = pDockBar->FindBar(pBar);
    if (nPos <= 1)
        return;
    const bool bBreakBefore = pDockBar->m_arrBars[nPos - 1] == nullptr;
    if (bNewRow && !bBreakBefore)
        pDockBar->m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
    else if (!bNewRow && bBreakBefore)
        pDockBar->m_arrBars.RemoveAt(nPos - 1);
}

// Once the applied records are laid out: a container or tabbed group left
// holding one bar (a record named a bar that no longer exists, or the frame's former
// container kept a bar no record named) gives that bar its place, as it does
// when the user takes the other bars out. The frame never keeps such a
// container, so a state that stored one would apply differently the next
// time. Each pass may leave the container around it with one bar: the
// passes are bounded by the number of bars.
bool DissolveSingleBarContainers(CFrameWnd* pFrame)
{
    bool bDissolved = false;
    const INT_PTR nMaxPasses = pFrame->m_listControlBars.GetCount() + 1;
    for (INT_PTR nPass = 0; nPass < nMaxPasses; ++nPass)
    {
        std::vector<HWND> arrSingle;
        for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            CExtDockDynBar* pInner = InnerDockBarOf(static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
            if (pInner == nullptr || pInner->m_hWnd == nullptr || pInner->m_bLayoutLocked)
                continue;
            int nBars = 0;
            for (INT_PTR i = 1; i < pInner->m_arrBars.GetSize(); ++i)
                if (ext_docking_detail::IsBarEntry(pInner->m_arrBars[i]))
                    ++nBars;
            if (nBars == 1)
                arrSingle.push_back(pInner->m_hWnd);
        }
        if (arrSingle.empty())
            break;
        bDissolved = true;
        for (HWND hWnd : arrSingle)
        {
            CExtDockDynBar* pInner =
                ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CExtDockDynBar, CWnd::FromHandlePermanent(hWnd)) : nullptr;
            if (pInner == nullptr)
                continue;
            // The bar takes the container's place shown as the container
            // was, a group with its page chosen.
            CControlBar* pContainer = DYNAMIC_DOWNCAST(CControlBar, pInner->GetParent());
            const bool bShown = pContainer != nullptr && pContainer->IsVisible();
            CExtControlBar* pOnly = nullptr;
            for (INT_PTR i = 1; i < pInner->m_arrBars.GetSize() && pOnly == nullptr; ++i)
                if (ext_docking_detail::IsBarEntry(pInner->m_arrBars[i]))
                    pOnly = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(pInner->m_arrBars[i]));
            const HWND hOnly = pOnly != nullptr ? pOnly->m_hWnd : nullptr;
            pInner->OnDynamicLayoutOptimize();
            if (!bShown || hOnly == nullptr || !::IsWindow(hOnly) || CWnd::FromHandlePermanent(hOnly) != pOnly)
                continue;
            if (!pOnly->IsVisible())
                pFrame->ShowControlBar(pOnly, TRUE, TRUE);
            if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pOnly))
                pGroup->SelectFirstTabIfNone();
        }
    }
    return bDissolved;
}

// A page of a group leaves the group's tab strip before it is docked
// elsewhere (its tab would outlive it otherwise).
void LeaveTabbedGroup(CExtControlBar* pBar)
{
    if (pBar->m_pDockBar != nullptr && pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
        if (CExtDynTabControlBar* pGroup = pBar->GetTabbedContainer())
            pGroup->RemoveBarTab(pBar);
}

} // namespace

// ---------------------------------------------------------------------------
// Serialization marks

bool CExtControlBar::IsFrameStateSerializing(const CFrameWnd* pFrame, bool* pbLoading)
{
    const auto it = SerializingFrames().find(pFrame);
    if (pFrame == nullptr || it == SerializingFrames().end())
        return false;
    if (pbLoading != nullptr)
        *pbLoading = it->second;
    return true;
}

bool CExtControlBar::BeginFrameStateSerialization(CFrameWnd* pFrame, bool bLoading)
{
    if (pFrame == nullptr)
        return false;
    return SerializingFrames().emplace(pFrame, bLoading).second;
}

void CExtControlBar::EndFrameStateSerialization(CFrameWnd* pFrame)
{
    SerializingFrames().erase(pFrame);
}

bool CExtControlBar::IsBarInStateOperation(CControlBar* pBar, bool bFixedBars, bool bResizableBars)
{
    CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (pExtBar == nullptr || pExtBar->IsFixedSize() || pExtBar->IsFixedSizeForLayout())
        return bFixedBars;
    return bResizableBars;
}

// ---------------------------------------------------------------------------
// Outer items

CExtControlBar::OuterItemData_t::OuterItemData_t()
    : m_nBarID(AFX_IDW_DOCKBAR_FLOAT), m_ptFloatPos(0, 0), m_sizeDockedH(200, 200), m_sizeDockedV(200, 200),
      m_sizeFloated(200, 200), m_bFloating(false), m_bVisible(false)
{}

void CExtControlBar::OuterItemData_t::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const DWORD dwFlags = (m_bFloating ? 1u : 0u) | (m_bVisible ? 2u : 0u);
        ar << dwFlags << DWORD(m_nBarID);
        StorePoint(ar, m_ptFloatPos);
        StoreSize(ar, m_sizeDockedH);
        StoreSize(ar, m_sizeDockedV);
        StoreSize(ar, m_sizeFloated);
        m_dpr.Serialize(ar);
        return;
    }
    DWORD dwFlags = 0, nBarID = 0;
    ar >> dwFlags >> nBarID;
    m_bFloating = (dwFlags & 1) != 0;
    m_bVisible = (dwFlags & 2) != 0;
    m_nBarID = nBarID;
    LoadPoint(ar, m_ptFloatPos);
    LoadSize(ar, m_sizeDockedH);
    LoadSize(ar, m_sizeDockedV);
    LoadSize(ar, m_sizeFloated);
    m_dpr.Serialize(ar);
}

// ---------------------------------------------------------------------------
// Bar records

CExtControlBar::InternalDockStateBar::InternalDockStateBar()
{
    ResetFields();
}

CExtControlBar::InternalDockStateBar::~InternalDockStateBar() = default;

CExtControlBar* CExtControlBar::InternalDockStateBar::Bar() const
{
    if (m_pBar == nullptr || !::IsWindow(m_hWndBar) || CWnd::FromHandlePermanent(m_hWndBar) != m_pBar)
        return nullptr;
    return m_pBar;
}

void CExtControlBar::InternalDockStateBar::SetBar(CExtControlBar* pBar)
{
    m_pBar = pBar;
    m_hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
}

void CExtControlBar::InternalDockStateBar::ResetFields()
{
    m_nBarID = AFX_IDW_DOCKBAR_FLOAT;
    m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
    m_nCircleNo = 0;
    m_nMRUWidth = 50;
    m_dwBarStyle = 0;
    m_dwFlags = 0;
    m_dwMRUFloatStyle = 0;
    m_dwFloatingFrameStyle = WS_CHILD;
    m_nReclaimLength = 0;
    m_ptFloatPos = CPoint(0, 0);
    m_ptMRUFloatPos = CPoint(0, 0);
    m_rcMRUDockPos.SetRectEmpty();
    m_rcFloatingFrame.SetRect(0, 0, 200, 200);
    m_rcInContainer.SetRect(0, 0, 200, 200);
    m_sizeDockedH = CSize(200, 200);
    m_sizeDockedV = CSize(200, 200);
    m_sizeFloated = CSize(200, 200);
    m_nAutoHideWidth = -1;
    m_nAutoHideHeight = -1;
    m_nSelectedChild = -1;
    SetBar(nullptr);
}

void CExtControlBar::InternalDockStateBar::Clear()
{
    m_arrChildren.clear();
    ResetFields();
}

void CExtControlBar::InternalDockStateBar::Capture(CExtControlBar* pBar, InternalDockStateBar* pParent)
{
    Clear();
    m_nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
    CDockBar* pDockBar = pBar->m_pDockBar;
    m_nDockBarID = pDockBar != nullptr ? static_cast<UINT>(pDockBar->GetDlgCtrlID()) : AFX_IDW_DOCKBAR_FLOAT;
    CExtDockBar* pExtDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pDockBar);
    m_nCircleNo = (!pBar->IsFloating() && pExtDockBar != nullptr) ? pExtDockBar->GetCircleNo() : 0;
    if (pBar->IsVisible())
        m_dwFlags |= VISIBLE;
    if (pBar->AutoHideModeGet())
    {
        if (pDockBar != nullptr && IsKindOfClassNamed(pDockBar, ext_class_name::kDockDynTabBar))
        {
            if (pParent != nullptr)
                pParent->m_dwFlags |= AUTO_HIDDEN;
        }
        else if (!pBar->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)))
            m_dwFlags |= AUTO_HIDDEN;
    }
    m_nMRUWidth = pBar->m_nMRUWidth;
    m_ptFloatPos = pBar->m_ptFloatPos;
    m_sizeDockedH = pBar->m_sizeDockedH;
    m_sizeDockedV = pBar->m_sizeDockedV;
    m_sizeFloated = pBar->m_sizeFloated;
    m_nReclaimLength = pBar->m_nReclaimLength;
    if (pBar->m_pDockContext != nullptr)
    {
        m_rcMRUDockPos = pBar->m_pDockContext->m_rectMRUDockPos;
        m_dwMRUFloatStyle = pBar->m_pDockContext->m_dwMRUFloatStyle;
        m_ptMRUFloatPos = pBar->m_pDockContext->m_ptMRUFloatPos;
    }
    m_dwBarStyle = pBar->GetBarStyle();
    m_nAutoHideWidth = pBar->GetAutoHideWidth();
    m_nAutoHideHeight = pBar->GetAutoHideHeight();

    CExtDockDynBar* pInner = InnerDockBarOf(pBar);
    if (CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar))
    {
        m_dwFlags |= KIND_TABBED_CONTAINER;
        CExtControlBar* pSelected = pTabbed->GetSelectedBar();
        ForEachRowEntry(pInner, [&](CControlBar* pChild, bool) {
            CExtControlBar* pExtChild = DYNAMIC_DOWNCAST(CExtControlBar, pChild);
            if (pExtChild == nullptr)
                return;
            auto pRecord = std::make_unique<InternalDockStateBar>();
            pRecord->Capture(pExtChild, this);
            pRecord->m_dwFlags |= CHILD | TAB_PAGE;
            if (pExtChild == pSelected && pBar->IsVisible())
                pRecord->m_dwFlags |= SELECTED_PAGE;
            if (!pRecord->IsEmptyContainer())
                m_arrChildren.push_back(std::move(pRecord));
        });
    }
    else if (pInner != nullptr)
    {
        m_dwFlags |= KIND_DYN_CONTAINER;
        ForEachRowEntry(pInner, [&](CControlBar* pChild, bool bNewRow) {
            CExtControlBar* pExtChild = DYNAMIC_DOWNCAST(CExtControlBar, pChild);
            if (pExtChild == nullptr)
                return;
            auto pRecord = std::make_unique<InternalDockStateBar>();
            pRecord->Capture(pExtChild, this);
            pRecord->m_dwFlags |= CHILD;
            if (bNewRow)
                pRecord->m_dwFlags |= NEW_ROW;
            if (!pRecord->IsEmptyContainer())
                m_arrChildren.push_back(std::move(pRecord));
        });
    }
    else
        m_dwFlags |= KIND_PLAIN;
    if (pInner != nullptr && pBar->IsFloating())
    {
        if (CFrameWnd* pMini = pBar->GetParentFrame())
        {
            m_dwFlags |= FLOATING_FRAME;
            pMini->GetWindowRect(&m_rcFloatingFrame);
            m_dwFloatingFrameStyle = pMini->GetStyle();
        }
    }
}

void CExtControlBar::InternalDockStateBar::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar, 0);
        return;
    }
    ar << DWORD(m_nBarID) << DWORD(m_nDockBarID) << DWORD(m_nCircleNo) << DWORD(m_nMRUWidth) << m_dwBarStyle
       << m_dwFlags << m_dwMRUFloatStyle;
    StorePoint(ar, m_ptFloatPos);
    StorePoint(ar, m_ptMRUFloatPos);
    StoreRect(ar, m_rcMRUDockPos);
    StoreRect(ar, m_rcFloatingFrame);
    ar << m_dwFloatingFrameStyle << DWORD(m_nReclaimLength);
    StoreRect(ar, m_rcInContainer);
    StoreSize(ar, m_sizeDockedH);
    StoreSize(ar, m_sizeDockedV);
    StoreSize(ar, m_sizeFloated);
    ar << DWORD(m_arrChildren.size());
    for (const auto& pChild : m_arrChildren)
        pChild->Serialize(ar);
    ar << DWORD(m_nAutoHideWidth) << DWORD(m_nAutoHideHeight);
}

void CExtControlBar::InternalDockStateBar::Load(CArchive& ar, int nDepth)
{
    Clear();
    DWORD nBarID = 0, nDockBarID = 0, nCircleNo = 0, nMRUWidth = 0;
    ar >> nBarID >> nDockBarID >> nCircleNo >> nMRUWidth >> m_dwBarStyle >> m_dwFlags >> m_dwMRUFloatStyle;
    m_nBarID = nBarID;
    m_nDockBarID = nDockBarID;
    m_nCircleNo = nCircleNo;
    m_nMRUWidth = nMRUWidth;
    LoadPoint(ar, m_ptFloatPos);
    LoadPoint(ar, m_ptMRUFloatPos);
    LoadRect(ar, m_rcMRUDockPos);
    LoadRect(ar, m_rcFloatingFrame);
    DWORD dwReclaim = 0;
    ar >> m_dwFloatingFrameStyle >> dwReclaim;
    m_nReclaimLength = static_cast<int>(dwReclaim);
    LoadRect(ar, m_rcInContainer);
    LoadSize(ar, m_sizeDockedH);
    LoadSize(ar, m_sizeDockedV);
    LoadSize(ar, m_sizeFloated);
    const DWORD nKind = GetKind();
    if (nKind < KIND_PLAIN || nKind > KIND_TABBED_CONTAINER)
        AfxThrowArchiveException(CArchiveException::badClass);
    // A bar record docked at a side of the frame names one of its inner
    // circles: the outer one (circle 0) holds bars stored as outer items and
    // records of the framework's dock state, never as bar records. Applied,
    // such a record would dock its bar there, and the state then stored
    // (an outer item whose float position the framework's record overrides)
    // would apply to other bytes.
    if (nDepth == 0 && nCircleNo == 0 && nDockBarID >= AFX_IDW_DOCKBAR_TOP && nDockBarID <= AFX_IDW_DOCKBAR_BOTTOM)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The toolkit gives a container a side dock bar's id (its inner dock bar
    // takes the same id); a tabbed group made of a floating bar has the
    // floating dock bar's. Any other id would make a window the frame then
    // stores as a bar of its own, in a record its reader refuses.
    if (nKind != KIND_PLAIN &&
        (nBarID < AFX_IDW_DOCKBAR_TOP ||
         nBarID > (nKind == KIND_TABBED_CONTAINER ? AFX_IDW_DOCKBAR_FLOAT : AFX_IDW_DOCKBAR_BOTTOM)))
        AfxThrowArchiveException(CArchiveException::badIndex);
    const DWORD nChildren = ReadCount(ar, kMinBarRecordBytes);
    // A plain bar holds no children; a container holds at least one (an
    // empty one would be made, docked and dissolved again while applying).
    if (nChildren != 0 && (nKind == KIND_PLAIN || nDepth >= kMaxContainerDepth))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (nChildren == 0 && nKind != KIND_PLAIN)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < nChildren; ++i)
    {
        auto pChild = std::make_unique<InternalDockStateBar>();
        pChild->Load(ar, nDepth + 1);
        m_arrChildren.push_back(std::move(pChild));
    }
    DWORD dwWidth = 0, dwHeight = 0;
    ar >> dwWidth >> dwHeight;
    m_nAutoHideWidth = static_cast<int>(dwWidth);
    m_nAutoHideHeight = static_cast<int>(dwHeight);
}

void CExtControlBar::InternalDockStateBar::Apply(CFrameWnd* pFrame, InternalDockStateBar* pParent)
{
    SetBar(nullptr);
    m_nSelectedChild = -1;
    if (GetKind() != KIND_PLAIN)
    {
        ApplyContainer(pFrame, pParent);
        return;
    }
    CExtControlBar* pBar = FindExtBar(pFrame, m_nBarID);
    if (pBar == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
        return;
    SetBar(pBar);
    LeaveTabbedGroup(pBar);
    if (pParent == nullptr)
        DockTopLevel(pFrame, pBar);
    else if (pParent->Bar() != nullptr)
    {
        if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pParent->Bar()))
            pGroup->InsertBar(pBar, -1, false);
        else
            DockIntoContainer(pParent->Bar(), pBar);
    }
    FixPlacement(pFrame, pParent);
}

void CExtControlBar::InternalDockStateBar::ApplyContainer(CFrameWnd* pFrame, InternalDockStateBar* pParent)
{
    CExtDynControlBar* pContainer = CreateContainer(pFrame);
    if (pContainer == nullptr)
        return;
    SetBar(pContainer);
    if ((m_dwFlags & FLOATING_FRAME) != 0 && pParent == nullptr)
    {
        // Its own floating frame where the record says, kept on a monitor.
        // The frame moves by its caption only when the record's did (a
        // floated sizable bar's frame does not).
        CExtMiniDockFrameWnd* pMini = pContainer->CreateFloatingFrame(
            CBRS_ALIGN_TOP | ((m_dwFloatingFrameStyle & MFS_MOVEFRAME) == 0 ? CBRS_SIZE_DYNAMIC : 0));
        pMini->ModifyStyle(FWS_SNAPTOBARS, 0);
        const CRect rcMini = FitRectIntoMonitor(m_rcFloatingFrame);
        pMini->SetWindowPos(nullptr, rcMini.left, rcMini.top, rcMini.Width(), rcMini.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        if (pMini->GetOwner() == nullptr)
            pMini->SetOwner(pFrame);
        if (CExtDockBar* pFloating = DYNAMIC_DOWNCAST(CExtDockBar, pMini->GetFloatingDockBar()))
        {
            pContainer->m_bIgnoreSize = true;
            pFloating->DockControlBar(pContainer, nullptr, false, true);
            pContainer->m_bIgnoreSize = false;
        }
        pMini->DelayRecalcLayout();
    }
    else if (pParent == nullptr)
        DockTopLevel(pFrame, pContainer);
    else if (pParent->Bar() != nullptr)
        DockIntoContainer(pParent->Bar(), pContainer);
    if (pContainer->m_pDockBar == nullptr)
    {
        // No place for it (a record naming no dock bar of the frame): the
        // container goes, its bars stay where they were put away.
        SetBar(nullptr);
        pContainer->DestroyWindow();
        return;
    }
    for (auto& pChild : m_arrChildren)
        pChild->Apply(pFrame, this);
    for (size_t i = 0; i < m_arrChildren.size(); ++i)
    {
        const DWORD dwChild = m_arrChildren[i]->m_dwFlags;
        if (m_arrChildren[i]->Bar() != nullptr && (dwChild & SELECTED_PAGE) != 0 && (dwChild & VISIBLE) != 0)
            m_nSelectedChild = static_cast<int>(i);
    }
    if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pContainer))
        pGroup->GetTabWnd()->UpdateTabWnd(false);
    FixPlacement(pFrame, pParent);
}

CExtDynControlBar* CExtControlBar::InternalDockStateBar::CreateContainer(CFrameWnd* pFrame)
{
    CExtDynControlBar* pContainer = nullptr;
    if (GetKind() == KIND_TABBED_CONTAINER)
    {
        // The application may make its own kind of group.
        CExtDynTabControlBar* pGroup = nullptr;
        pFrame->SendMessage(g_nMsgCreateTabbedBar, reinterpret_cast<WPARAM>(&pGroup));
        pContainer = pGroup != nullptr ? pGroup : new CExtDynTabControlBar;
    }
    else
        pContainer = new CExtDynControlBar;
    pContainer->m_sizeDockedH = m_sizeDockedH;
    pContainer->m_sizeDockedV = m_sizeDockedV;
    pContainer->m_sizeFloated = m_sizeFloated;
    // Child window, all borders, tips; the side it was docked at.
    const DWORD dwStyle = WS_CHILD | CBRS_BORDER_ANY | CBRS_TOOLTIPS | (m_dwBarStyle & CBRS_ALIGN_ANY);
    if (!pContainer->CreateBar(nullptr, pFrame, m_nBarID, dwStyle))
    {
        // A bar whose window was never made is deleted here; one whose
        // window was made deletes itself with it.
        if (pContainer->m_hWnd == nullptr)
            delete pContainer;
        return nullptr;
    }
    pContainer->m_pDockSite = pFrame;
    pContainer->SetOwner(pFrame);
    pContainer->EnableDocking(CBRS_ALIGN_ANY);
    if (CExtDockDynBar* pInner = pContainer->m_pWndDockBar)
    {
        pInner->m_pDockSite = pFrame;
        // The frame's own layout pass never positions a nested dock bar.
        if (!pInner->m_bRemovedFromFrameList)
        {
            pFrame->RemoveControlBar(pInner);
            pInner->m_bRemovedFromFrameList = true;
        }
    }
    pContainer->NcButtonsInit();
    return pContainer;
}

void CExtControlBar::InternalDockStateBar::DockIntoContainer(CExtControlBar* pContainer, CExtControlBar* pBar)
{
    CExtDockDynBar* pInner = InnerDockBarOf(pContainer);
    if (pInner == nullptr || pBar->m_pDockBar == pInner)
        return;
    pBar->m_bIgnoreSize = true;
    pInner->DockControlBarAtEnd(pBar, false, false);
    pBar->m_bIgnoreSize = false;
}

void CExtControlBar::InternalDockStateBar::DockTopLevel(CFrameWnd* pFrame, CExtControlBar* pBar)
{
    if (m_nDockBarID == AFX_IDW_DOCKBAR_FLOAT)
        return;
    CExtDockBar* pDockBar = CExtDockBar::FindFrameDockBar(pFrame, m_nCircleNo, m_nDockBarID, true);
    if (pDockBar == nullptr)
        return;
    pDockBar->SetLayoutLock(true);
    pBar->m_bIgnoreSize = true;
    // The records come in row order: a bar already in this dock bar leaves
    // its place first, so that it lands after the records before it.
    if (pBar->m_pDockBar == pDockBar)
        pDockBar->RemoveControlBar(pBar);
    pDockBar->DockControlBarAtEnd(pBar, false, false);
    pBar->m_bIgnoreSize = false;
    pDockBar->SetLayoutLock(false);
}

void CExtControlBar::InternalDockStateBar::FixPlacement(CFrameWnd* pFrame, InternalDockStateBar* pParent)
{
    CExtControlBar* pBar = Bar();
    if (pBar == nullptr)
        return;
    if (pParent == nullptr || (m_dwFlags & TAB_PAGE) == 0)
        FixRowBreak(pBar, (m_dwFlags & NEW_ROW) != 0);
    pFrame->ShowControlBar(pBar, (m_dwFlags & VISIBLE) != 0, TRUE);
    RestoreExtents(pFrame, pParent);
}

void CExtControlBar::InternalDockStateBar::RestoreExtents(CFrameWnd*, InternalDockStateBar* pParent)
{
    CExtControlBar* pBar = Bar();
    if (pBar == nullptr)
        return;
    // A bar docked at a side keeps that side's alignment; the bars of a
    // container or group keep the one they had (each its own, from where it
    // came into the container), when the record names one side.
    DWORD dwAlign = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
    const DWORD dwStoredAlign = m_dwBarStyle & CBRS_ALIGN_ANY;
    if (pParent != nullptr && (dwStoredAlign == CBRS_ALIGN_LEFT || dwStoredAlign == CBRS_ALIGN_TOP ||
                               dwStoredAlign == CBRS_ALIGN_RIGHT || dwStoredAlign == CBRS_ALIGN_BOTTOM))
        dwAlign = dwStoredAlign;
    pBar->SetBarStyle(dwAlign | (m_dwBarStyle & ~CBRS_ALIGN_ANY));
    pBar->m_ptFloatPos = m_ptFloatPos;
    pBar->m_sizeDockedH = m_sizeDockedH;
    pBar->m_sizeDockedV = m_sizeDockedV;
    pBar->m_sizeFloated = m_sizeFloated;
    // The length a hidden bar gives back to its row when shown again; a
    // visible bar has none to take (it would take it from its neighbours at
    // its next show, after the layout was stored).
    pBar->m_nReclaimLength = (m_dwFlags & VISIBLE) != 0 ? 0 : m_nReclaimLength;
    pBar->m_nMRUWidth = m_nMRUWidth;
    if (pBar->m_pDockContext != nullptr)
    {
        pBar->m_pDockContext->m_rectMRUDockPos = m_rcMRUDockPos;
        pBar->m_pDockContext->m_dwMRUFloatStyle = m_dwMRUFloatStyle;
        pBar->m_pDockContext->m_ptMRUFloatPos = m_ptMRUFloatPos;
    }
    pBar->SetAutoHideWidth(m_nAutoHideWidth);
    pBar->SetAutoHideHeight(m_nAutoHideHeight);
}

void CExtControlBar::InternalDockStateBar::FinishApply(CFrameWnd* pFrame, InternalDockStateBar* pParent)
{
    // The children first, even of a container already gone: one left with a
    // single bar while the records were applied gave that bar (a group with
    // its pages) its place, and the bar is finished all the same.
    for (auto& pChild : m_arrChildren)
        pChild->FinishApply(pFrame, this);
    if (Bar() == nullptr)
        return;
    // The pages were put in while put away and shown afterwards: their tabs
    // follow them first, then the saved page is selected.
    if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, Bar()))
        for (auto& pChild : m_arrChildren)
            if (pChild->Bar() != nullptr)
                pGroup->OnBarShownOrHidden(pChild->Bar());
    if (GetKind() == KIND_TABBED_CONTAINER && m_nSelectedChild >= 0)
    {
        CExtControlBar* pSelected = m_arrChildren[static_cast<size_t>(m_nSelectedChild)]->Bar();
        if (CExtDynTabControlBar* pGroup = pSelected != nullptr ? pSelected->GetTabbedContainer() : nullptr)
        {
            int nVisibleIndex = 0;
            for (int i = 0; i < m_nSelectedChild; ++i)
            {
                const InternalDockStateBar& child = *m_arrChildren[static_cast<size_t>(i)];
                if (child.Bar() != nullptr && (child.m_dwFlags & VISIBLE) != 0)
                    ++nVisibleIndex;
            }
            if (pGroup->GetSelectedBar() != pSelected && pSelected->IsVisible())
                pGroup->SelectVisibleTab(nVisibleIndex, true, true);
        }
    }
    // The pages were shown after their tabs were made: the strip and the
    // pages take their places again.
    if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, Bar()))
        pGroup->RepositionClientWindow(-1, -1, true);
    RestoreExtents(pFrame, pParent);
}

// ---------------------------------------------------------------------------
// The site

CExtControlBar::InternalDockStateSite::InternalDockStateSite(CFrameWnd* pFrame, bool bFixedBars, bool bResizableBars)
    : m_pFrame(pFrame), m_pDockState(std::make_unique<CDockState>()), m_bFixedBars(bFixedBars),
      m_bResizableBars(bResizableBars)
{
    ::ZeroMemory(&m_wp, sizeof(m_wp));
    m_wp.length = sizeof(m_wp);
}

CExtControlBar::InternalDockStateSite::~InternalDockStateSite() = default;

void CExtControlBar::InternalDockStateSite::Clear()
{
    m_arrOuterProps.clear();
    m_pDockState->Clear();
    m_arrBarStates.clear();
    m_arrAutoHiddenIds.clear();
}

void CExtControlBar::InternalDockStateSite::CaptureFloatingContainer(CExtControlBar* pBar)
{
    CFrameWnd* pMini = pBar->GetParentFrame();
    CWnd* pDockBar = pMini != nullptr ? pMini->GetWindow(GW_CHILD) : nullptr;
    CWnd* pHeld = pDockBar != nullptr ? pDockBar->GetWindow(GW_CHILD) : nullptr;
    CExtControlBar* pHeldBar =
        pHeld != nullptr ? DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(pHeld->m_hWnd)) : nullptr;
    if (pHeldBar == nullptr)
        return;
    auto pRecord = std::make_unique<InternalDockStateBar>();
    pRecord->Capture(pHeldBar, nullptr);
    if (!pRecord->IsEmptyContainer())
        m_arrBarStates.push_back(std::move(pRecord));
}

void CExtControlBar::InternalDockStateSite::CaptureDockBar(CExtDockBar* pDockBar)
{
    ForEachRowEntry(pDockBar, [&](CControlBar* pBar, bool bNewRow) {
        CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExtBar == nullptr)
            return;
        auto pRecord = std::make_unique<InternalDockStateBar>();
        pRecord->Capture(pExtBar, nullptr);
        if (bNewRow)
            pRecord->m_dwFlags |= InternalDockStateBar::NEW_ROW;
        if (!pRecord->IsEmptyContainer())
            m_arrBarStates.push_back(std::move(pRecord));
    });
}

void CExtControlBar::InternalDockStateSite::Capture()
{
    Clear();
    ::ZeroMemory(&m_wp, sizeof(m_wp));
    m_wp.length = sizeof(m_wp);
    ::GetWindowPlacement(GetNonChildAncestor(m_pFrame->m_hWnd), &m_wp);
    for (POSITION pos = m_pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(m_pFrame->m_listControlBars.GetNext(pos));
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
            continue;
        if (!pBar->IsDockBar())
        {
            CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            if (pExtBar != nullptr && pExtBar->IsFloating() && pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
                CaptureFloatingContainer(pExtBar);
            continue;
        }
        CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pBar);
        if (pDockBar != nullptr && !pDockBar->m_bFloating && pDockBar->GetCircleNo() != 0 &&
            !pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) && !IsInMiniFrame(pDockBar))
            CaptureDockBar(pDockBar);
    }
    static const UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                  AFX_IDW_DOCKBAR_RIGHT};
    std::vector<CExtDynAutoHideArea*> arrAreas;
    for (UINT nSide : kSides)
    {
        CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, m_pFrame->GetControlBar(nSide));
        if (pDockBar == nullptr)
            continue;
        CExtDynAutoHideArea* pArea = pDockBar->GetAutoHideArea();
        if (pArea == nullptr)
            break;
        arrAreas.push_back(pArea);
    }
    for (CExtDynAutoHideArea* pArea : arrAreas)
    {
        for (int i = 0; i < pArea->GetItemCount(); ++i)
        {
            const CExtTabWnd::TAB_ITEM_INFO* pTii = pArea->GetItemAt(i);
            CExtControlBar* pBar = pArea->GetBarAt(i);
            if (pTii != nullptr && pBar != nullptr && (pTii->GetStoredStyle() & TIS_GROUP_CURRENT) != 0)
                m_arrAutoHiddenIds.push_back(static_cast<DWORD>(pBar->GetDlgCtrlID()));
        }
    }
    GetFrameDockState(m_pFrame, *m_pDockState, m_arrOuterProps);
}

void CExtControlBar::InternalDockStateSite::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        Load(ar);
        return;
    }
    CString sVersion, sBanner;
    GetToolkitVersionText(sVersion);
    sBanner.Format("Talvex (v. %s) control bar state", static_cast<LPCTSTR>(sVersion));
    ar << sBanner;
    ar << kToolkitVersion << kToolkitVersionShort;
    ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
    CString sPlacement;
    sPlacement.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(m_wp.rcNormalPosition.left),
                      static_cast<int>(m_wp.rcNormalPosition.top), static_cast<int>(m_wp.rcNormalPosition.right),
                      static_cast<int>(m_wp.rcNormalPosition.bottom), static_cast<int>(m_wp.showCmd),
                      static_cast<int>(m_wp.flags));
    ar << sPlacement;
    m_pDockState->Serialize(ar);
    ar << DWORD(m_arrOuterProps.size());
    for (OuterItemData_t& item : m_arrOuterProps)
        item.Serialize(ar);
    if (!m_bResizableBars)
        return;
    ar << DWORD(m_arrBarStates.size());
    for (const auto& pRecord : m_arrBarStates)
        pRecord->Serialize(ar);
    ar << DWORD(m_arrAutoHiddenIds.size());
    for (DWORD nID : m_arrAutoHiddenIds)
        ar << nID;
}

void CExtControlBar::InternalDockStateSite::Load(CArchive& ar)
{
    Clear();
    try
    {
        CString sBanner;
        ar >> sBanner;
        DWORD dwVersion = 0, dwVersionShort = 0;
        ar >> dwVersion >> dwVersionShort;
        if (dwVersionShort > kToolkitVersionShort)
            AfxThrowArchiveException(CArchiveException::genericException);
        SkipDwords(ar, 4);
        ::ZeroMemory(&m_wp, sizeof(m_wp));
        m_wp.length = sizeof(m_wp);
        if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
            ::GetWindowPlacement(GetNonChildAncestor(m_pFrame->m_hWnd), &m_wp);
        m_wp.ptMinPosition = CPoint(0, 0);
        m_wp.ptMaxPosition = CPoint(0, 0);
        CString sPlacement;
        ar >> sPlacement;
        int l = 0, t = 0, r = 0, b = 0, nShow = 0, nFlags = 0;
        char cExtra = 0;
        if (std::sscanf(static_cast<LPCTSTR>(sPlacement), "%d,%d,%d,%d,%d,%d%c", &l, &t, &r, &b, &nShow, &nFlags,
                        &cExtra) != 6)
        {
            ::ZeroMemory(&m_wp, sizeof(m_wp));
            m_wp.length = sizeof(m_wp);
            AfxThrowArchiveException(CArchiveException::genericException);
        }
        ::SetRect(&m_wp.rcNormalPosition, l, t, r, b);
        m_wp.showCmd = static_cast<UINT>(nShow);
        m_wp.flags = static_cast<UINT>(nFlags);
        m_pDockState->Serialize(ar);
        CheckDockStatePositions(*m_pDockState);
        const DWORD nOuter = ReadCount(ar, kMinOuterItemBytes);
        for (DWORD i = 0; i < nOuter; ++i)
        {
            OuterItemData_t item;
            item.Serialize(ar);
            m_arrOuterProps.push_back(item);
        }
        // The frame stores a record of the framework's dock state for every
        // bar it stores an outer item of (both come from one pass over its
        // bars). An outer item without one is damaged: applied, it would
        // leave the bar's float position as the item says, while the state
        // the frame then stored would carry the bar's record too, whose last
        // float position replaces it when applied again.
        for (const OuterItemData_t& item : m_arrOuterProps)
            if (!DockStateHasBarRecord(*m_pDockState, item.m_nBarID))
                AfxThrowArchiveException(CArchiveException::badIndex);
        if (!m_bResizableBars)
            return;
        const DWORD nRecords = ReadCount(ar, kMinBarRecordBytes);
        for (DWORD i = 0; i < nRecords; ++i)
        {
            auto pRecord = std::make_unique<InternalDockStateBar>();
            pRecord->Load(ar, 0);
            m_arrBarStates.push_back(std::move(pRecord));
        }
        const DWORD nIds = ReadCount(ar, kMinIdBytes);
        for (DWORD i = 0; i < nIds; ++i)
        {
            DWORD nID = 0;
            ar >> nID;
            m_arrAutoHiddenIds.push_back(nID);
        }
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

void CExtControlBar::InternalDockStateSite::Apply(bool bPlaceFrame)
{
    CFrameWnd* pFrame = m_pFrame;
    if (bPlaceFrame)
    {
        CRect rcTarget = m_wp.rcNormalPosition;
        switch (m_wp.showCmd)
        {
        case SW_HIDE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMAXIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
        {
            MonitorAreas areas;
            GetMonitorAreasFromRect(areas, rcTarget);
            rcTarget = areas.m_rcWorkArea;
            break;
        }
        default:
            break;
        }
        const HWND hWndTop = GetNonChildAncestor(pFrame->m_hWnd);
        if (hWndTop != pFrame->m_hWnd)
        {
            pFrame->SetWindowPos(nullptr, 0, 0, rcTarget.Width(), rcTarget.Height(), 0x21E);
            ::SetWindowPos(hWndTop, nullptr, rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(), 0x214);
        }
        else
            pFrame->SetWindowPos(nullptr, rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(), 0x21C);
    }

    // Every taking-part bar leaves its place: floating bars are docked at
    // their edge, inner-circle bars hidden, so that the records put them
    // back.
    std::vector<CExtControlBar*> arrFloating;
    std::vector<CControlBar*> arrBars;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        arrBars.push_back(static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
    for (CControlBar* pBar : arrBars)
    {
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsDockBar() ||
            !IsBarInStateOperation(pBar, m_bFixedBars, m_bResizableBars))
            continue;
        CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        const bool bContainer = pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar));
        if (pExtBar != nullptr && !bContainer && IsInMiniFrame(pBar))
        {
            arrFloating.push_back(pExtBar);
            continue;
        }
        if (pBar->m_pDockSite == nullptr || pBar->m_pDockContext == nullptr)
            continue;
        if (pBar->m_pDockBar == nullptr)
        {
            pFrame->DockControlBar(pBar, static_cast<UINT>(0));
            pFrame->ShowControlBar(pBar, FALSE, TRUE);
            continue;
        }
        if (pExtBar == nullptr || bContainer || pExtBar->IsFixedSize())
            continue;
        CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
        if (pDockBar != nullptr && (pDockBar->GetCircleNo() != 0 || pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar))))
        {
            if (m_bResizableBars && pExtBar->AutoHideModeGet())
                pExtBar->AutoHideModeSet(false, false, true);
            pFrame->ShowControlBar(pBar, FALSE, TRUE);
        }
    }
    for (CExtControlBar* pBar : arrFloating)
    {
        const UINT nDockBarID = DockBarIdOfStyle(pBar->GetBarStyle());
        if (pBar->IsFixedSize())
        {
            pFrame->ShowControlBar(pBar, FALSE, TRUE);
            pFrame->DockControlBar(pBar, nDockBarID);
        }
        else
            pBar->DockControlBarIntoCircle(nDockBarID, 1, pFrame, false);
        pFrame->ShowControlBar(pBar, FALSE, TRUE);
    }
    // Empty circles go; the frame lays out once, after the records (a layout
    // of the emptied frame here would be thrown away).
    CExtDockBar::OptimizeCircles(pFrame);

    if (m_bResizableBars)
    {
        const BOOL bInRecalc = pFrame->m_bInRecalcLayout;
        pFrame->m_bInRecalcLayout = TRUE;
        for (auto& pRecord : m_arrBarStates)
            pRecord->Apply(pFrame, nullptr);
        pFrame->m_bInRecalcLayout = bInRecalc;
        // The containers the records emptied (the frame's former ones)
        // dissolve.
        CExtDockBar::OptimizeCircles(pFrame);
        // Ids whose bar no longer exists are passed over.
        for (DWORD nID : m_arrAutoHiddenIds)
        {
            CExtControlBar* pBar = FindExtBar(pFrame, nID);
            if (pBar == nullptr)
                continue;
            pBar->AutoHideModeSet(true, false, true);
            for (CWnd* pWnd = pBar->m_pDockBar; pWnd != nullptr; pWnd = pWnd->GetParent())
            {
                CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pWnd);
                if (pDockBar == nullptr || pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)))
                    continue;
                int nIndex = -1;
                if (CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindBarTab(pBar, &nIndex))
                {
                    if (CExtTabWnd::TAB_ITEM_INFO* pTii = pArea->GetItemAt(nIndex))
                        pTii->ModifyStyle(0, TIS_GROUP_CURRENT);
                }
                break;
            }
        }
    }

    SetFrameDockState(pFrame, *m_pDockState, m_arrOuterProps, m_bFixedBars, m_bResizableBars);

    if (m_bResizableBars)
    {
        for (auto& pRecord : m_arrBarStates)
            pRecord->RestoreExtents(pFrame, nullptr);
        pFrame->RecalcLayout();
        for (auto& pRecord : m_arrBarStates)
        {
            pRecord->FinishApply(pFrame, nullptr);
            CExtControlBar* pBar = pRecord->Bar();
            if (pBar == nullptr || (pRecord->m_dwFlags & InternalDockStateBar::FLOATING_FRAME) == 0 ||
                pRecord->GetKind() == InternalDockStateBar::KIND_PLAIN)
                continue;
            pBar->RecalcNcFrame();
            pBar->RepositionClientWindow(-1, -1, true);
            if (CFrameWnd* pMini = pBar->GetParentFrame(); pMini != nullptr && pMini != pFrame)
            {
                pMini->RecalcLayout();
                if ((pRecord->m_dwFlags & InternalDockStateBar::VISIBLE) != 0)
                    pMini->ShowWindow(SW_SHOWNA);
            }
        }
    }
    // Once laid out, a container left with one bar gives it its place and
    // its laid-out size.
    if (m_bResizableBars && DissolveSingleBarContainers(pFrame))
        pFrame->RecalcLayout();
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CExtControlBar* pBar =
            DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CObject*>(pFrame->m_listControlBars.GetNext(pos)));
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) ||
            !pBar->IsFixedSize())
            continue;
        pBar->RecalcNcFrame();
        if (pBar->IsFloating())
            pBar->OnSystemSettingsChanged();
    }
    pFrame->SendMessage(kMsgSetMessageString, kIdlePrompt);
}

// ---------------------------------------------------------------------------
// The frame's edge bars

void CExtControlBar::GetFrameDockState(CFrameWnd* pFrame, CDockState& state, OuterPropsArr_t& arrOuterProps)
{
    if (pFrame == nullptr)
        return;
    state.SetScreenSize(CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) ||
            pBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) ||
            (pBar->m_pDockBar != nullptr && pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar))))
            continue;
        if (pBar->IsDockBar())
        {
            if (pBar->GetDlgCtrlID() == AFX_IDW_DOCKBAR_FLOAT)
            {
                CWnd* pFirst = pBar->GetWindow(GW_CHILD);
                CWnd* pFirstBar = pFirst != nullptr ? CWnd::FromHandlePermanent(pFirst->m_hWnd) : nullptr;
                if (pFirstBar == nullptr || pFirstBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
                    continue;
            }
            CExtDockBar* pExtDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pBar);
            if (pExtDockBar != nullptr && pExtDockBar->GetCircleNo() != 0)
                continue;
        }
        CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExtBar != nullptr && !pExtBar->IsFixedSize())
        {
            CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
            if (pBar->m_pDockBar == nullptr || (pDockBar != nullptr && pDockBar->GetCircleNo() != 0))
                continue;
        }
        CSize sizeExtra(0, 0);
        if (pExtBar != nullptr)
        {
            OuterItemData_t item;
            item.m_nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
            item.m_ptFloatPos = pExtBar->m_ptFloatPos;
            item.m_sizeDockedH = pExtBar->m_sizeDockedH;
            item.m_sizeDockedV = pExtBar->m_sizeDockedV;
            item.m_sizeFloated = pExtBar->m_sizeFloated;
            if (DockedPositionRecord* pDpr = pExtBar->GetDockedPositionRecord())
                item.m_dpr = *pDpr;
            item.m_bVisible = pBar->IsVisible() != FALSE;
            // A bar the frame lays out itself (in no dock bar, such as a
            // ribbon) has the frame as its parent frame: it does not float.
            if (pExtBar->IsFloating() && pBar->GetParentFrame() != pFrame)
            {
                item.m_bFloating = true;
                if (CFrameWnd* pMini = pBar->GetParentFrame())
                {
                    CRect rcMini, rcBar;
                    pMini->GetWindowRect(&rcMini);
                    item.m_ptFloatPos = rcMini.TopLeft();
                    if (pExtBar->IsFixedSize())
                    {
                        pBar->GetWindowRect(&rcBar);
                        sizeExtra = CSize(rcMini.Width() - rcBar.Width(), rcMini.Height() - rcBar.Height());
                        item.m_sizeFloated += sizeExtra;
                    }
                }
            }
            arrOuterProps.push_back(item);
        }
        auto* pInfo = new CControlBarInfo;
        pBar->GetBarInfo(pInfo);
        if (pExtBar != nullptr && pExtBar->IsFloating() && pExtBar->IsFixedSize())
            pInfo->m_nMRUWidth = static_cast<UINT>(pExtBar->m_sizeFloated.cx + sizeExtra.cx);
        state.m_arrBarInfo.Add(pInfo);
    }
}

void CExtControlBar::SetFrameDockState(CFrameWnd* pFrame, CDockState& state, OuterPropsArr_t& arrOuterProps,
                                       bool bSerializeFixedBars, bool bSerializeResizableBars)
{
    if (pFrame == nullptr)
        return;
    std::vector<CControlBarInfo*> arrInfos;
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        auto* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        pInfo->m_pBar = nullptr;
        if (pInfo->m_bFloating && pInfo->m_bDockBar)
        {
            // A floating dock bar of a fixed-size bar: a new floating frame,
            // unless none of the bars it held exists any more.
            if (!bSerializeFixedBars)
                continue;
            bool bHoldsBar = false;
            for (INT_PTR j = 0; j < pInfo->m_arrBarID.GetSize() && !bHoldsBar; ++j)
            {
                const auto nEntry = reinterpret_cast<UINT_PTR>(pInfo->m_arrBarID[j]);
                const UINT nID = static_cast<UINT>(nEntry & 0xFFFF);
                bHoldsBar = nID != 0 && (nEntry & CControlBarInfo::kPlaceHolderFlag) == 0 &&
                            pFrame->GetControlBar(nID) != nullptr;
            }
            if (!bHoldsBar)
                continue;
            CMiniDockFrameWnd* pMini = pFrame->CreateFloatingFrame(pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
            if (pMini == nullptr)
                continue;
            CRect rc(pInfo->m_pointPos, CSize(10, 10));
            pMini->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            pInfo->m_pBar = DYNAMIC_DOWNCAST(CControlBar, pMini->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT));
        }
        else
        {
            CControlBar* pBar = pFrame->GetControlBar(pInfo->m_nBarID);
            if (pBar != nullptr && !pBar->IsDockBar() &&
                !IsBarInStateOperation(pBar, bSerializeFixedBars, bSerializeResizableBars))
                continue;
            pInfo->m_pBar = pBar;
        }
        if (pInfo->m_pBar != nullptr)
            pInfo->m_pBar->m_nMRUWidth = pInfo->m_nMRUWidth;
        arrInfos.push_back(pInfo);
    }
    for (const OuterItemData_t& item : arrOuterProps)
    {
        CExtControlBar* pBar = FindExtBar(pFrame, item.m_nBarID);
        if (pBar == nullptr || !IsBarInStateOperation(pBar, bSerializeFixedBars, bSerializeResizableBars))
            continue;
        pBar->m_ptFloatPos = item.m_ptFloatPos;
        pBar->m_sizeDockedH = item.m_sizeDockedH;
        pBar->m_sizeDockedV = item.m_sizeDockedV;
        pBar->m_sizeFloated = item.m_sizeFloated;
        pBar->SetDockedPositionRecord(item.m_dpr);
    }
    for (CControlBarInfo* pInfo : arrInfos)
    {
        if (pInfo->m_pBar == nullptr)
            continue;
        pInfo->m_pBar->SetBarInfo(pInfo, pFrame);
    }
    for (const OuterItemData_t& item : arrOuterProps)
    {
        if (!item.m_bFloating)
            continue;
        CExtControlBar* pBar = FindExtBar(pFrame, item.m_nBarID);
        if (pBar == nullptr || !IsBarInStateOperation(pBar, bSerializeFixedBars, bSerializeResizableBars))
            continue;
        const CRect rcTarget = FitRectIntoMonitor(CRect(item.m_ptFloatPos, item.m_sizeFloated));
        // A fixed-size bar's floating size is stored with its frame's borders
        // and caption (see GetFrameDockState); the bar keeps it without them,
        // or each save after a load would add them once more.
        const auto KeepSizeWithoutFrame = [&] {
            CFrameWnd* pFloatingFrame = pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
            if (pFloatingFrame == nullptr || !pBar->IsFixedSize())
                return;
            CRect rcFrame, rcBar;
            pFloatingFrame->GetWindowRect(&rcFrame);
            pBar->GetWindowRect(&rcBar);
            pBar->m_sizeFloated =
                item.m_sizeFloated - CSize(rcFrame.Width() - rcBar.Width(), rcFrame.Height() - rcBar.Height());
        };
        CFrameWnd* pMini = pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
        // Stored floating, a bar the frame lays out itself: the frame's own
        // size and place are no floating frame's to change.
        if (pMini == pFrame)
            continue;
        if (pMini == nullptr)
        {
            pBar->FloatControlBar(rcTarget.left, rcTarget.top, CBRS_ALIGN_TOP);
            KeepSizeWithoutFrame();
            continue;
        }
        CRect rcMini;
        pMini->GetWindowRect(&rcMini);
        if (rcMini == rcTarget)
        {
            pBar->DelayShow(item.m_bVisible);
            pMini->RecalcLayout();
            KeepSizeWithoutFrame();
            continue;
        }
        pBar->NcButtonsInit();
        if (!pBar->IsFixedSize())
        {
            // A resizable bar's stored size is the bar's own: its frame takes
            // it with the frame's borders and caption around it, as when the
            // bar was floated (the frame snaps to its bar), and is then kept
            // on a monitor whole.
            pBar->m_sizeFloated = item.m_sizeFloated;
            pMini->ModifyStyle(0, FWS_SNAPTOBARS);
            pMini->SetWindowPos(nullptr, item.m_ptFloatPos.x, item.m_ptFloatPos.y, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (item.m_bVisible)
            {
                pFrame->ShowControlBar(pBar, TRUE, TRUE);
                pMini->RecalcLayout();
                CRect rcFrame;
                pMini->GetWindowRect(&rcFrame);
                const CRect rcFit = FitRectIntoMonitor(rcFrame);
                if (rcFit.TopLeft() != rcFrame.TopLeft())
                    pMini->SetWindowPos(nullptr, rcFit.left, rcFit.top, 0, 0,
                                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                pMini->ShowWindow(SW_SHOWNOACTIVATE);
                pBar->RepositionClientWindow();
            }
            continue;
        }
        pMini->SetWindowPos(nullptr, rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        if (item.m_bVisible)
        {
            pFrame->ShowControlBar(pBar, TRUE, TRUE);
            pBar->m_sizeFloated = rcTarget.Size();
            pMini->ShowWindow(SW_SHOWNOACTIVATE);
            pMini->RecalcLayout();
            pBar->RepositionClientWindow();
        }
        KeepSizeWithoutFrame();
    }
    for (CControlBarInfo* pInfo : arrInfos)
    {
        CDockBar* pDockBar = DYNAMIC_DOWNCAST(CDockBar, pInfo->m_pBar);
        if (pDockBar == nullptr || !pInfo->m_bFloating || pDockBar->GetDockedVisibleCount() == 0)
            continue;
        if (CFrameWnd* pMini = pDockBar->GetParentFrame())
        {
            pMini->RecalcLayout();
            pMini->ShowWindow(SW_SHOWNA);
        }
        for (INT_PTR i = 0; i < pDockBar->m_arrBars.GetSize(); ++i)
        {
            void* pEntry = pDockBar->m_arrBars[i];
            CExtControlBar* pBar = ext_docking_detail::IsBarEntry(pEntry)
                                       ? DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(pEntry))
                                       : nullptr;
            if (pBar != nullptr && !pBar->IsFixedSize())
                pBar->RecalcNcFrame();
        }
    }
}

// ---------------------------------------------------------------------------
// The state operations

namespace ext_docking_detail {

namespace {
std::vector<HWND>& FramesWithLostFloatingBars()
{
    static std::vector<HWND> s_arr;
    return s_arr;
}
} // namespace

void SetFloatingBarsLost(HWND hWndFrame, bool bLost)
{
    std::vector<HWND>& arr = FramesWithLostFloatingBars();
    // Entries of windows gone (a frame destroyed, its handle free again)
    // leave as well.
    arr.erase(std::remove_if(arr.begin(), arr.end(), [hWndFrame](HWND h) { return h == hWndFrame || !::IsWindow(h); }),
              arr.end());
    if (bLost && hWndFrame != nullptr)
        arr.push_back(hWndFrame);
}

bool AreFloatingBarsLost(HWND hWndFrame)
{
    const std::vector<HWND>& arr = FramesWithLostFloatingBars();
    return hWndFrame != nullptr && std::find(arr.begin(), arr.end(), hWndFrame) != arr.end();
}

} // namespace ext_docking_detail

bool CExtControlBar::SerializeFrameState(CArchive& ar, CFrameWnd* pFrame, LPWINDOWPLACEMENT pFrameWp,
                                         bool bSerializeFixedBars, bool bSerializeResizableBars,
                                         bool bEnableThrowExceptions)
{
    // Stored once the frame's mini frames are gone (from its WM_DESTROY:
    // the platform destroys owned windows first), the state would drop
    // every floating bar: refused, the state stored before stays.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr ||
        (ar.IsStoring() && ext_docking_detail::AreFloatingBarsLost(pFrame->m_hWnd)))
    {
        if (bEnableThrowExceptions)
            AfxThrowNotSupportedException();
        return false;
    }
    const bool bLoading = ar.IsLoading() != FALSE;
    if (!BeginFrameStateSerialization(pFrame, bLoading))
    {
        if (bEnableThrowExceptions)
            AfxThrowNotSupportedException();
        return false;
    }
    const DWORD dwFlags = (bSerializeFixedBars ? 1u : 0u) | (bSerializeResizableBars ? 2u : 0u);
    // The mark goes (and a loaded frame's OLE flag is refreshed) however the
    // operation ends.
    struct EndMark
    {
        CFrameWnd* pFrame;
        bool bLoading;
        ~EndMark()
        {
            if (bLoading)
                ScanChildrenForFlag(pFrame);
            EndFrameStateSerialization(pFrame);
        }
    } endMark{pFrame, bLoading};
    bool bResult = false;
    try
    {
        InternalDockStateSite site(pFrame, bSerializeFixedBars, bSerializeResizableBars);
        if (!bLoading)
        {
            ar << dwFlags << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
            site.Capture();
            if (site.m_wp.showCmd == SW_SHOWMINIMIZED)
                site.m_wp.showCmd = (site.m_wp.flags & WPF_RESTORETOMAXIMIZED) != 0 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
            site.Serialize(ar);
            SetStatusBarPromptForCommand(pFrame, kIdlePrompt);
            bResult = true;
        }
        else
        {
            DWORD dwStored = 0;
            ar >> dwStored;
            if (dwStored == dwFlags)
            {
                SkipDwords(ar, 4);
                // The whole state is read and checked before the frame is
                // touched: a damaged archive throws here.
                site.Serialize(ar);
                const HWND hWndTop = GetNonChildAncestor(pFrame->m_hWnd);
                WINDOWPLACEMENT wp = {};
                wp.length = sizeof(wp);
                if (::GetWindowPlacement(hWndTop, &wp))
                {
                    wp.ptMinPosition = CPoint(0, 0);
                    wp.ptMaxPosition = CPoint(0, 0);
                    wp.showCmd = ::IsWindowVisible(hWndTop) ? SW_SHOWNA : SW_HIDE;
                    ::SetWindowPlacement(hWndTop, &wp);
                }
                site.Apply(pFrameWp != nullptr);
                bResult = true;
            }
        }
        if (bResult)
        {
            if (pFrameWp != nullptr)
                *pFrameWp = site.m_wp;
            for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
            {
                CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
                CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
                if (pExtBar != nullptr && IsBarInStateOperation(pExtBar, bSerializeFixedBars, bSerializeResizableBars))
                    pExtBar->OnFrameStateSerialized(!bLoading);
            }
        }
    }
    catch (CException* e)
    {
        if (bEnableThrowExceptions)
            throw;
        e->Delete();
        bResult = false;
    }
    catch (...)
    {
        if (bEnableThrowExceptions)
            throw;
        bResult = false;
    }
    return bResult;
}

bool CExtControlBar::SaveBarStateToRegistry(CFrameWnd* pFrame, LPCTSTR sSectionNameCompany, LPCTSTR sSectionNameProduct,
                                            LPCTSTR sSectionNameProfile, LPWINDOWPLACEMENT pFrameWp,
                                            bool bSaveFixedBars, bool bSaveResizableBars, HKEY hKeyRoot,
                                            bool bEnableThrowExceptions)
{
    LPCTSTR lpszProfile = pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr
                              ? g_CmdManager->FindProfileForWindow(pFrame->m_hWnd)
                              : nullptr;
    if (lpszProfile == nullptr || lpszProfile[0] == '\0')
    {
        if (bEnableThrowExceptions)
            AfxThrowNotSupportedException();
        return false;
    }
    try
    {
        const CString strKeyPath =
            BuildProfileRegistryKey("ControlBar", sSectionNameProfile, sSectionNameCompany, sSectionNameProduct);
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            if (!SerializeFrameState(ar, pFrame, pFrameWp, bSaveFixedBars, bSaveResizableBars, bEnableThrowExceptions))
            {
                ar.Abort();
                return false;
            }
            ar.Flush();
            ar.Close();
        }
        return RegistryArchiverWrite(file, strKeyPath, hKeyRoot, bEnableThrowExceptions);
    }
    catch (CException* e)
    {
        if (bEnableThrowExceptions)
            throw;
        e->Delete();
    }
    return false;
}
