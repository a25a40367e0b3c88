// CExtRibbonButtonGallery: the ribbon button of a gallery node. While the
// node's current size value is 0 to 2 it is a ribbon button with a
// drop-down; above 2 the value is the width (before scaling) of an inline
// gallery window that the button hosts on its page, with the in-place bar
// at its right. Either way the drop-down opens the gallery popup (over the
// inline gallery when opened from the bar's popup part).
#pragma once

#include "framework/framework.h"

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"

class CExtRibbonGalleryPopupMenuWnd;
class CExtRibbonNodeGallery;
class CExtRibbonPage;

class CExtRibbonButtonGallery : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonGallery)
public:
    using GalleryItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;
    // OnTrackPopup's "the default position" (over the inline gallery).
    static constexpr int kDefaultPopupPoint = -32767;
    // The inline gallery's height before scaling, and what is added after.
    static constexpr int kInlineHeight = 52;
    static constexpr int kInlineExtraHeight = 8;
    // Added to the button's drop-down alignment flags: ribbon mode, no
    // animation, owner-drawn items, every item shown.
    static constexpr DWORD kDefaultTrackFlags = 0x108900;

    explicit CExtRibbonButtonGallery(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    ~CExtRibbonButtonGallery() override;

    // ---- the bar button's operations ----------------------------------------------

    void SetBar(CExtToolControlBar* pBar) override;
    void RedrawButton(bool bUpdateNow = false) override;
    bool IsCheckedOrTracked() const override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    CSize QueryThemeSize(CDC& dc, int nLayoutKind) override;
    void OnAfterLayout(CDC& dc) override;
    CPoint GetKeyTipPosition() override;
    void ActivateByKeyTip() override;

    // ---- the gallery button's own --------------------------------------------------

    virtual void OnGalleryInitContent(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup);
    // Mirrors the popup's open state: the button draws as tracked while it
    // is open and loses its hover when it closes.
    virtual void OnGalleryPopupOpenChange(CExtRibbonGalleryPopupMenuWnd* pPopup, bool bOpen);
    virtual bool IsInplaceGalleryShown() const;
    CExtRibbonGalleryWnd& GetInplaceGalleryWnd() { return m_wndInplaceGallery; }
    // Creates the inline gallery once the button has a bar window, a
    // gallery node and a size rule above 2.
    virtual void CreateInplaceGalleryWnd();
    virtual void OnGalleryItemClick(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                    GalleryItem* pItem);
    virtual void OnGalleryItemInserted(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                       GalleryItem* pItem);
    virtual void OnGalleryItemRemoving(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                       GalleryItem* pItem);
    virtual void OnGalleryActiveGroupChanged(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                             GalleryItem* pOld, GalleryItem* pNew);
    virtual void OnGallerySelectionChanged(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                           GalleryItem* pOld, GalleryItem* pNew);
    virtual void OnGalleryHoverChanged(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                       GalleryItem* pOld, GalleryItem* pNew);

    bool IsGalleryPopupOpen() const { return m_bPopupOpen; }
    CExtRibbonNodeGallery* GetGalleryNode() const;
    CExtRibbonPage* GetRibbonPage() const;
    // The node's current size value.
    int GetGallerySizeValue() const;
    // The tool-box style for the node (without icon-item tips when the node
    // asks so).
    static DWORD GalleryStyleForNode(const CExtRibbonNodeGallery* pNode);

protected:
    bool m_bPopupOpen = false;
    CExtRibbonGalleryWnd m_wndInplaceGallery;
};
