// CExtRibbonButtonFile: the ribbon's file (application) button and its menu.
#include "toolkit/ribbon/ribbon_button_file.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

// Runs the ribbon's file button and opens its menu. The button looks its node up in the page's
// installed tree, and that node decides whether there is a menu and what it holds. With an
// integrated caption PaintButton draws nothing and the bar can supply the size; otherwise the
// button measures its caption and is painted as a push button. Clicks pass the bar's point
// resolving and veto before the base class sees them. OnTrackPopup builds the popup and hands it
// to TrackDropDownPopup, testing the bar's window after each message pump.
IMPLEMENT_DYNCREATE(CExtRibbonButtonFile, CExtRibbonButton)

namespace {

// The file menu: the button's options with these (ribbon look, no
// animation, owner-drawn, every item shown), plus keyboard selection; it is
// the ribbon's application menu (its sub-menus open over its right pane) with
// its two bottom buttons (the bar answers their icon and text).
constexpr UINT kFileMenuTrackFlags =
    0x108900 | TPMX_RIBBON_FILE_MENU | TPMX_RIBBON_FILE_BUTTON_A | TPMX_RIBBON_FILE_BUTTON_B;
// The coordinate with which the bar says that it has no point.
constexpr LONG kNoPoint = 0x7FFF;
// Single line, measured.
constexpr UINT kFileTextMeasureFlags = DT_SINGLELINE | DT_CALCRECT;

} // namespace

CExtRibbonButtonFile::CExtRibbonButtonFile(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    ModifyStyle(0, STYLE_SEPARATOR);
}

CString CExtRibbonButtonFile::GetButtonText()
{
    CString sText;
    // The literal stands in for a missing or empty resource, so there is text to measure. The size
    // kind is not asked: the caption stays even at size 0.
    if (!g_ResourceManager->LoadString(sText, IDS_EXT_RIBBON_FILE) || sText.IsEmpty())
        sText = "File";
    return sText;
}

CExtCustomizeCmdTreeNode* CExtRibbonButtonFile::GetCmdNode(bool) const
{
    const CExtRibbonPage* pPage = GetRibbonPage();
    CExtRibbonNode* pRoot = pPage != nullptr ? pPage->GetInstalledRoot() : nullptr;
    if (pRoot == nullptr)
        return nullptr;
    // Only direct children of the root are searched and the first match wins. No pointer is kept,
    // so a newly installed tree is followed at once.
    for (int i = 0; i < pRoot->GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pNode = pRoot->ElementAt(i);
        if (pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeFile)))
            return pNode;
    }
    return nullptr;
}

CExtCustomizeCmdKeyTip* CExtRibbonButtonFile::GetKeyTipObject()
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    return pNode != nullptr ? pNode->GetKeyTip(true) : nullptr;
}

bool CExtRibbonButtonFile::HasDropDown()
{
    // The node's presence is enough; unlike in the base class, it need not have children.
    return GetCmdNode() != nullptr;
}

bool CExtRibbonButtonFile::HasMenu(bool) const
{
    return GetCmdNode() != nullptr;
}

bool CExtRibbonButtonFile::IsInFrameCaption() const
{
    const CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr && pPage->IsCaptionIntegrated();
}

CSize CExtRibbonButtonFile::MeasureButton(CDC& dc, int, int, bool)
{
    // Cleared first, so that a bar which stops integrating its caption does not leave the old
    // state behind.
    m_nFileState &= ~STATE_IN_CAPTION;
    auto* pRibbonBar = DYNAMIC_DOWNCAST(CExtRibbonBar, m_pBar);
    if (pRibbonBar != nullptr && pRibbonBar->IsCaptionIntegrated() && pRibbonBar->LayoutCaptionQatb(dc))
    {
        // The bar placed the button when it laid the caption out.
        m_nFileState |= STATE_IN_CAPTION;
        return GetSize();
    }
    CExtRibbonPage* pPage = GetRibbonPage();
    CFont* pFont = pPage != nullptr ? pPage->GetButtonFont() : &g_PaintManager.GetPM()->m_FontRibbonA;
    CFont* pOldFont = dc.SelectObject(pFont);
    CRect rcText(0, 0, 0, 0);
    const CString sText = GetButtonText();
    dc.DrawText(sText, &rcText, kFileTextMeasureFlags);
    dc.SelectObject(pOldFont);
    // Fixed padding around the text: a caption of 30 x 13 gives a button of 46 x 21.
    const CSize size(rcText.Width() + 16, rcText.Height() + 8);
    SetSize(size);
    return size;
}

void CExtRibbonButtonFile::PaintButton(CDC& dc, bool, bool bPaintChildren, bool)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty() || IsInFrameCaption())
        return;
    CExtRibbonPage* pPage = GetRibbonPage();
    CFont* pFont = pPage != nullptr ? pPage->GetButtonFont() : nullptr;
    const CString sText = GetButtonText();
    CExtPaintManager::PushButtonPaintData data(this, true, GetRect(), sText, nullptr, true, IsHover(),
                                               IsCheckedOrTracked(), false, !IsDisabled(), true, false, false,
                                               DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                               pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr);
    g_PaintManager.GetPM()->PaintPushButtonPart(dc, data);
    if (bPaintChildren)
        for (int i = 0; i < ChildCount(); ++i)
            ChildGet(i)->PaintButton(dc, false, true, true);
}

bool CExtRibbonButtonFile::ResolveBarPoint(CPoint& point) const
{
    if (m_pBar == nullptr)
        return false;
    POINT pt = point;
    m_pBar->ResolvePoint(pt);
    // Written back even when the result is false, so callers must not use the point after a
    // failure.
    point = pt;
    return pt.x != kNoPoint && pt.y != kNoPoint;
}

void CExtRibbonButtonFile::HandleClick(CPoint point, bool bDown)
{
    // The resolving comes first because it also rejects a missing bar; m_pBar is dereferenced only
    // after it succeeded.
    if (!ResolveBarPoint(point) || m_pBar->OnButtonClickVeto(this, point, bDown))
        return;
    CExtRibbonButton::HandleClick(point, bDown);
}

bool CExtRibbonButtonFile::OnDoubleClickVeto(CPoint point)
{
    if (!ResolveBarPoint(point))
        return false;
    // The bar is asked as for a press (bDown true), and its veto ends the handling before the base
    // class.
    if (m_pBar->OnButtonClickVeto(this, point, true))
        return true;
    return CExtRibbonButton::OnDoubleClickVeto(point);
}

CPoint CExtRibbonButtonFile::GetKeyTipPosition()
{
    CPoint point = GetRect().CenterPoint();
    // Without a window the point stays in the bar's coordinates.
    if (m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
        m_pBar->ClientToScreen(&point);
    return point;
}

void CExtRibbonButtonFile::OnUpdateCmdUI(CWnd*, bool, int)
{
    // No argument is read and no command handler is asked, so the style does not follow a
    // command's enabled state.
    ModifyStyle(0, STYLE_DISABLED);
}

bool CExtRibbonButtonFile::OnQueryFileMenuButton(UINT, CExtCmdIcon*, CString*)
{
    return false;
}

bool CExtRibbonButtonFile::OnInvokeFileMenuButton(UINT)
{
    return false;
}

// Every path returns UINT(-1), a successful one too, so the result does not tell whether a menu
// opened.
UINT CExtRibbonButtonFile::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    CExtToolControlBar* pBar = m_pBar;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode() ||
        (IsDisabled() && !CanTrackMenuWhenDisabled()))
        return UINT(-1);
    // Changes the point to bar coordinates; the conversion to screen coordinates further down
    // relies on that.
    if (!ResolveBarPoint(point))
        return UINT(-1);
    const HWND hWndBar = pBar->GetSafeHwnd();
    // Opened by its key tip (the bar in key-tip mode for the call): the
    // menu goes on in key-tip mode, its items and bottom buttons showing
    // the letters that choose them.
    const bool bKeyTips = pBar->IsKeyTipMode();
    if (GetRibbonPage() != nullptr && pBar->IsKeyTipMode())
    {
        pBar->HideKeyTips();
        PumpPaintMessages(true, true, true);
        // The pump dispatches messages that may destroy the bar, and this button with it, so only
        // the local handle is used here.
        if (!::IsWindow(hWndBar))
            return UINT(-1);
    }
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    // The gallery kind is required because the node is cast to it unchecked below. A menu already
    // being tracked ends the call before any tracking is cancelled.
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeGallery)) || !HasDropDown() ||
        CExtToolControlBar::g_bMenuTracking)
        return UINT(-1);

    CExtToolControlBar::CancelAllBarsTracking();
    CExtToolControlBar::g_bMenuTracking = false;
    // Becomes the exclusion rectangle, in screen coordinates. In the caption, a bottom of 50 with
    // an overlap of 8 gives 42, so the menu may cover the lowest 8 pixels.
    CRect rcButton = GetRect();
    pBar->ClientToScreen(&rcButton);
    pBar->ClientToScreen(&point);
    // A button in the frame caption lets the menu overlap its lower part by
    // the theme's offset.
    if (IsInFrameCaption())
        if (CExtPaintManager* pPM = pBar->GetPaintManager())
            rcButton.bottom -= pPM->GetRibbonFileMenuOverlap();
    UINT nFlags = GetTrackPopupFlags() | kFileMenuTrackFlags;
    if (bSelectAny)
        nFlags |= TPMX_SELECT_ANY;
    if (bNoAnimation)
        nFlags |= TPMX_FORCE_NO_ANIMATION;
    if (bKeyTips)
        nFlags |= TPMX_RIBBON_KEYTIPS;
    const int nIndex = pBar->IndexOfButton(this);
    // Set before the popup is built; the failure path below undoes it by cancelling all tracking.
    pBar->SetTrackingButton(nIndex);

    // The application menu: a gallery popup with the gallery (the right
    // pane) beside the file node's commands, the keyboard on the commands.
    CWnd* pTarget = GetCmdTargetWnd();
    const HWND hWndTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : hWndBar;
    auto* pPopup = new CExtRibbonGalleryPopupMenuWnd(hWndBar, nullptr);
    pPopup->SetOpenedFromButton(this);
    pPopup->m_nGalleryPopupFlags |= CExtRibbonGalleryPopupMenuWnd::GPF_SIDE_LAYOUT;
    pPopup->m_nGalleryPopupFlags &= ~CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD;
    if (!pPopup->InitPopupMenu(hWndBar) || !pPopup->BuildFromCommandNode(hWndTarget, pNode, true))
    {
        // The popup has not been tracked yet, so it still belongs to this method and must be
        // deleted here.
        delete pPopup;
        CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    pPopup->SetCmdReceiverHwnd(hWndTarget);
    pPopup->SetSizesFromNode(*static_cast<CExtRibbonNodeGallery*>(pNode));
    pPopup->ApplyChildControlSizeLimits();
    if (auto* pFileNode = DYNAMIC_DOWNCAST(CExtRibbonNodeFile, pNode))
        for (const bool bFirst : {true, false})
            if (CExtCustomizeCmdKeyTip* pTip = pPopup->GetRibbonFileButtonKeyTip(bFirst))
                *pTip = pFileNode->GetFileKeyTip(bFirst);
    PumpPaintMessages(true, true, true);
    // Same rule after the second pump: with the bar gone, the untracked popup is deleted and no
    // member is touched.
    if (!::IsWindow(hWndBar))
    {
        delete pPopup;
        return UINT(-1);
    }
    // The result can be ignored: on failure the call resets the tracking state itself. The popup
    // is not used after it.
    TrackDropDownPopup(pPopup, nFlags, point, rcButton);
    return UINT(-1);
}

void CExtRibbonButtonFile::OnAnimationFrameCaptured(CExtBitmap& bmpEnd)
{
    CExtRibbonButton::OnAnimationFrameCaptured(bmpEnd);
    auto* pBar = dynamic_cast<CExtRibbonBar*>(GetBar());
    // Both ends of the range are black, so only pure black pixels are replaced, and only for a
    // composited caption. This follows the base call, so it works on the bitmap as that left it.
    if (pBar != nullptr && pBar->IsCompositedCaption() && !bmpEnd.IsEmpty())
        bmpEnd.ReplaceColorRange(RGB(0, 0, 0), RGB(0, 0, 0), 0);
}
