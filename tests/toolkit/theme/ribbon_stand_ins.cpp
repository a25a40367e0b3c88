/*
 * Holds the out-of-line parts of the ribbon test doubles: run-time class records, button tree
 * helpers and two scoped hooks. The text recorder swaps its own function into the toolkit's
 * text-kind pointer, notes each text with the DC's colour, then hands it on to
 * DetectTextFormatKind. The cursor hook answers the theme's window lookup with a fixed handle.
 * Both keep their state in file-level variables, so only one object of each kind may be alive at a
 * time.
 */
#include "ribbon_stand_ins.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>

namespace ribbon_stand_ins {

// The second argument must name the base that IsKindOf should climb to, so keep these pairs in
// step with the class declarations.
IMPLEMENT_DYNAMIC(CExtRibbonNode, CObject)
IMPLEMENT_DYNAMIC(CExtRibbonNodeQuickAccessButtonsCollection, CExtRibbonNode)
IMPLEMENT_DYNAMIC(CExtRibbonNodeRightButtonsCollection, CExtRibbonNode)
IMPLEMENT_DYNAMIC(CExtControlBar, CWnd)
IMPLEMENT_DYNAMIC(CExtToolControlBar, CExtControlBar)
IMPLEMENT_DYNAMIC(CExtMenuControlBar, CExtToolControlBar)
IMPLEMENT_DYNAMIC(CExtRibbonPage, CExtMenuControlBar)
IMPLEMENT_DYNAMIC(CExtRibbonBar, CExtRibbonPage)
IMPLEMENT_DYNAMIC(CExtBarButton, CObject)
IMPLEMENT_DYNAMIC(CExtRibbonButton, CExtBarButton)
IMPLEMENT_DYNAMIC(CExtRibbonButtonGroup, CExtRibbonButton)
IMPLEMENT_DYNAMIC(CExtRibbonButtonToolGroup, CExtRibbonButtonGroup)
IMPLEMENT_DYNAMIC(CExtRibbonButtonFile, CExtBarButton)
IMPLEMENT_DYNAMIC(CExtRibbonButtonDialogLauncher, CExtBarButton)
IMPLEMENT_DYNAMIC(CExtRibbonButtonQuickAccessContentExpand, CExtBarButton)
IMPLEMENT_DYNAMIC(CExtPopupMenuWnd, CObject)
IMPLEMENT_DYNAMIC(CExtRibbonGalleryPopupMenuWnd, CExtPopupMenuWnd)
IMPLEMENT_DYNAMIC(CExtRibbonGalleryWnd, CWnd)
IMPLEMENT_DYNAMIC(CExtRibbonGalleryInplaceScrollBar, CWnd)

void CExtBarButton::GetLayoutPadding(RECT& rc)
{
    ::SetRectEmpty(&rc);
    // Without a theme the padding stays at the zeros set above.
    if (m_pPaddingTheme != nullptr)
        m_pPaddingTheme->GetRibbonButtonLayoutPadding(rc, this);
}

int CExtBarButton::GetChildIndex(const CObject* pChild)
{
    // Compares addresses: with children {A, B}, B gives 1 and an unrelated object gives -1.
    const auto it = std::find(m_arrChildren.begin(), m_arrChildren.end(), pChild);
    return it == m_arrChildren.end() ? -1 : int(it - m_arrChildren.begin());
}

void CExtBarButton::AddChild(CExtBarButton& child)
{
    child.m_pParent = this;
    // The bar is copied once, so set this button's bar before adding children. The list holds a
    // plain pointer, and the child must outlive its use here.
    child.m_pBar = m_pBar;
    m_arrChildren.push_back(&child);
}

void CExtRibbonGalleryWnd::PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked)
{
    dc.FillSolidRect(&rc, bChecked ? kCheckedColor : kUncheckedColor);
}

namespace {

HDC g_hRecordedDC = nullptr;
std::vector<std::pair<std::string, COLORREF>> g_arrTexts;
PFNEXTDETECTTEXTFORMATKIND g_pfnPrevious = nullptr;

int RecordingDetect(const char* pszText, int nLength)
{
    // A negative length means zero-terminated text; otherwise exactly nLength bytes are kept, so
    // "Save" with 2 is recorded as "Sa".
    if (g_hRecordedDC != nullptr && pszText != nullptr)
        g_arrTexts.emplace_back(nLength < 0 ? std::string(pszText) : std::string(pszText, size_t(nLength)),
                                ::GetTextColor(g_hRecordedDC));
    return DetectTextFormatKind(pszText, nLength);
}

HWND g_hWindowUnderCursor = nullptr;

HWND FixedWindowUnderCursor()
{
    return g_hWindowUnderCursor;
}

} // namespace

TextRecorder::TextRecorder(HDC hDC)
{
    g_hRecordedDC = hDC;
    g_arrTexts.clear();
    // Must be saved before the next line replaces it, as the destructor puts it back.
    g_pfnPrevious = g_pfnDetectTextFormatKind;
    g_pfnDetectTextFormatKind = RecordingDetect;
}

TextRecorder::~TextRecorder()
{
    g_pfnDetectTextFormatKind = g_pfnPrevious;
    g_hRecordedDC = nullptr;
}

const std::vector<std::pair<std::string, COLORREF>>& TextRecorder::Texts() const
{
    // Refers to the shared list, which Reset or the next recorder empties.
    return g_arrTexts;
}

bool TextRecorder::Has(const std::string& strText, COLORREF clr) const
{
    return std::find(g_arrTexts.begin(), g_arrTexts.end(), std::make_pair(strText, clr)) != g_arrTexts.end();
}

bool TextRecorder::Has(const std::string& strText) const
{
    return std::any_of(g_arrTexts.begin(), g_arrTexts.end(), [&](const auto& entry) { return entry.first == strText; });
}

void TextRecorder::Reset()
{
    g_arrTexts.clear();
}

WindowUnderCursor::WindowUnderCursor(HWND hWnd)
{
    g_hWindowUnderCursor = hWnd;
    SetThemeWindowUnderCursorLookup(FixedWindowUnderCursor);
}

WindowUnderCursor::~WindowUnderCursor()
{
    // Any lookup installed earlier is not remembered or restored.
    SetThemeWindowUnderCursorLookup(nullptr);
    g_hWindowUnderCursor = nullptr;
}

void MakeFlatIcon(CExtCmdIcon& icon, COLORREF clr, int cx, int cy)
{
    icon.Empty();
    icon.m_bmpNormal.CreateFilled(clr, SIZE{cx, cy});
}

} // namespace ribbon_stand_ins
