// The path cells: their records, the browse button and the file icon.
#include "toolkit/grid/cells/grid_cell_file.h"

#include "framework/system_library.h"

#include "toolkit/grid/cells/grid_cell_browse_services.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/grid_wnd.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>

// Grid cells that hold a path as their text, with an ellipsis button that lets the user pick the
// path in a dialog. A click or F4 reaches the cell's OnButtonClicked, which hands
// BrowseForCellPath a callback; the callback calls the virtual BrowseForFile or BrowseForFolder,
// and these forward to the installed browse service. Dialog settings live in the cell and are
// carried by Serialize and Assign after the string layer has done its part. The image cell also
// keeps an icon loaded from its path, filled lazily by PaintIcon and released by DropIcon.
IMPLEMENT_SERIAL(CExtGridCellFile, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellFileImage, CExtGridCellFile, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellFolder, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr LPCTSTR kImageFileFilter = "Supported Image Files (*.ico)|*.ico|All Files (*.*)|*.*||";

// With both sizes 0 and no LR_DEFAULTSIZE the icon comes in the size stored in the file; PaintIcon
// does the stretching. The handle is not shared, so whoever receives it must call DestroyIcon.
HICON LoadIconFromFile(LPCTSTR pszPath)
{
    return static_cast<HICON>(::LoadImageA(nullptr, pszPath, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

// One loader for all image cells of the process. It is never null, because SetFileIconLoader puts
// the default in place of a null, so PaintIcon calls it unchecked.
CExtGridCellFileImage::FileIconLoader g_pfnFileIconLoader = LoadIconFromFile;

// The browse button of the path cells: the grid's hook first, then focus and
// selection, the whole text to the dialog; a confirmed path becomes the text
// and the grid is told.
template <class BROWSE>
void BrowseForCellPath(CExtGridCellString& cell, CExtGridWnd* pGrid, const RECT& rcCellExtra, const RECT& rcCell,
                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, BROWSE browse)
{
    // The tests run left to right: the hook needs a grid and is not asked for an invisible cell. A
    // hook that answers true has dealt with the click, and neither focus nor text changes.
    if (pGrid == nullptr || cell.IsInvisible() ||
        pGrid->HookCellButtonClicked(cell, CExtGridCell::BUTTON_ELLIPSIS, rcCellExtra, rcCell, nColNo, nRowNo, nColType,
                                     nRowType))
        return;
    // The handle is taken before the dialog runs. The modal dialog pumps messages, so the grid may
    // be destroyed meanwhile, and then only a plain handle can still be tested, not pGrid.
    const HWND hWndGrid = CellGridBase(pGrid)->GetSafeHwnd();
    CellGridFocusAndSelect(pGrid, nColNo, nRowNo, nColType, nRowType);
    CString strPath;
    cell.GetText(strPath);
    // A cancelled dialog leaves the cell as it was. When the grid's window is gone, the function
    // leaves without touching the cell or pGrid again.
    if (!browse(strPath) || !::IsWindow(hWndGrid))
        return;
    // The text is set before the repaint request and the notification, so a handler in the grid
    // already reads the new path from the cell.
    cell.SetText(strPath);
    ::InvalidateRect(hWndGrid, &rcCellExtra, FALSE);
    pGrid->OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, false);
}

} // namespace

// ---- CExtGridCellFile ---------------------------------------------------------------------

CExtGridCellFile::CExtGridCellFile(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_bOpenFileDialog(true), m_dwOptions(DEFAULT_OPTIONS),
      m_strFilter(DEFAULT_FILTER)
{
    ModifyStyle(EGCS_BUTTON_ELLIPSIS);
}

// Each class here overrides Clone so that CloneAs receives the concrete type and not its base.
CExtGridCell* CExtGridCellFile::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellFile::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        // The flag is written as one BYTE, and the field order must stay the same as in the
        // reading line below, or stored records can no longer be read.
        ar << static_cast<BYTE>(m_bOpenFileDialog ? 1 : 0) << m_strDefaultExtension << m_dwOptions << m_strFilter;
        return;
    }
    // The settings are read into locals first. CArchive throws when data runs out, and the members
    // then keep their former values instead of a half-read mix.
    BYTE nOpen = 0;
    DWORD dwOptions = 0;
    CString strExtension, strFilter;
    ar >> nOpen >> strExtension >> dwOptions >> strFilter;
    m_bOpenFileDialog = nOpen != 0;
    m_strDefaultExtension = strExtension;
    m_dwOptions = dwOptions;
    m_strFilter = strFilter;
}

void CExtGridCellFile::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    // The cast also succeeds for an image cell, since it derives from this class. The image cell
    // has no Assign of its own: its kept icon stays until PaintIcon notices that the text differs.
    if (const auto* pOther = dynamic_cast<const CExtGridCellFile*>(&other))
    {
        m_bOpenFileDialog = pOther->m_bOpenFileDialog;
        m_dwOptions = pOther->m_dwOptions;
        m_strDefaultExtension = pOther->m_strDefaultExtension;
        m_strFilter = pOther->m_strFilter;
        return;
    }
    m_bOpenFileDialog = true;
    m_dwOptions = DEFAULT_OPTIONS;
    m_strDefaultExtension.Empty();
    m_strFilter = DEFAULT_FILTER;
}

void CExtGridCellFile::OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                       INT nRowType)
{
    // Only the ellipsis button browses; the string layer handles every other type.
    if (nButtonType != BUTTON_ELLIPSIS)
    {
        CExtGridCellString::OnButtonClicked(pGrid, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                            nColNo, nRowNo, nColType, nRowType);
        return;
    }
    CWnd* pWndOwner = pGrid != nullptr ? CellGridBase(pGrid) : nullptr;
    // The callback captures by reference, which is fine because BrowseForCellPath runs it before
    // returning. Without a grid it is never called, so a null pWndOwner does not reach the dialog
    // from here. BrowseForFile is virtual, so a derived cell can replace the dialog alone and keep
    // the steps around it.
    BrowseForCellPath(*this, pGrid, rcCellExtra, rcCell, nColNo, nRowNo, nColType, nRowType, [&](CString& strPath) {
        return BrowseForFile(m_bOpenFileDialog, strPath, GetDefaultExtensionIfAny(), m_dwOptions, GetFilterIfAny(),
                             pWndOwner);
    });
}

bool CExtGridCellFile::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                       LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                       const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // A key that opened the button is consumed here; passing it on would let the string layer
    // handle it a second time.
    if (CellEditorKeyOpensButton(*this, msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                 nRowType, rcCellExtra, rcCell, false))
        return true;
    return CExtGridCellString::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                               nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCellFile::BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension,
                                     DWORD dwOptions, LPCTSTR lpszFilter, CWnd* pWndOwner)
{
    // The service is looked up at each call and not kept in the cell.
    return CExtServices::Get<CExtGridCellBrowseServices>().BrowseForFile(bOpenFileDialog, strPath, lpszDefaultExtension,
                                                                         dwOptions, lpszFilter, pWndOwner);
}

// ---- CExtGridCellFileImage ----------------------------------------------------------------

CExtGridCellFileImage::CExtGridCellFileImage(CExtGridDataProvider* pDataProvider)
    : CExtGridCellFile(pDataProvider), m_hIcon(nullptr), m_bIconLoaded(false)
{
    // Replaces the all-files filter that the base constructor has just set.
    SetFilter(kImageFileFilter);
}

CExtGridCellFileImage::~CExtGridCellFileImage()
{
    DropIcon();
}

CExtGridCell* CExtGridCellFileImage::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Answers the loader that was in use, so a caller can put it back: keep the result of the first
// call and pass it to a second. Null restores the default. Icons that cells have already loaded
// are kept until their text changes.
CExtGridCellFileImage::FileIconLoader CExtGridCellFileImage::SetFileIconLoader(FileIconLoader pfnLoader)
{
    const FileIconLoader pfnPrevious = g_pfnFileIconLoader;
    g_pfnFileIconLoader = pfnLoader != nullptr ? pfnLoader : LoadIconFromFile;
    return pfnPrevious;
}

// Judges the path by its form and its drive type and does not check that the file exists.
// "\\server\a.ico" fails at the two leading slashes. "Z:\a.ico" gives the root "Z:\" and fails
// when Z is a mapped network drive. "C:\a.ico" on a fixed disk passes.
bool CExtGridCellFileImage::IsLocalFilePath(LPCTSTR pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return false;
    // Both kinds of slash count, in any mix, so "//server/a.ico" is also taken as a UNC name.
    // Reading the second character is valid for a one-character path, where it is the terminator.
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    if (isSlash(pszPath[0]) && isSlash(pszPath[1]))
        return false;
    if (pszPath[1] == ':' && ((pszPath[0] >= 'A' && pszPath[0] <= 'Z') || (pszPath[0] >= 'a' && pszPath[0] <= 'z')))
    {
        // GetDriveType wants a root directory with its trailing backslash, so one is built from
        // the letter. A mapped drive looks like a local one in the text; only this call tells them
        // apart.
        const char szRoot[4] = {pszPath[0], ':', '\\', '\0'};
        if (::GetDriveTypeA(szRoot) == DRIVE_REMOTE)
            return false;
    }
    return true;
}

// Returns the cache to its unloaded state, so the next paint loads again. It is const, with
// mutable members, because PaintIcon is const and has to call it.
void CExtGridCellFileImage::DropIcon() const
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    m_bIconLoaded = false;
    m_strIconPath.Empty();
}

CSize CExtGridCellFileImage::GetIconSize() const
{
    return CSize(20, 13);
}

void CExtGridCellFileImage::GetContentMargins(RECT& rcMargins, CExtGridWnd* /*pGrid*/, CDC& /*dc*/,
                                              LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/,
                                              LONG /*nRowNo*/, INT /*nColType*/, INT /*nRowType*/,
                                              const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                              const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                              DWORD /*dwHelperPaintFlags*/) const
{
    ::SetRect(&rcMargins, 6, 1, 1, 1);
}

void CExtGridCellFileImage::PaintIcon(const CExtCmdIcon* /*pIcon*/, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                                      LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                      INT /*nColType*/, INT /*nRowType*/, const RECT& /*rcCellExtra*/,
                                      const RECT& /*rcCell*/, const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                      DWORD /*dwHelperPaintFlags*/) const
{
    // Leaving early also avoids reading the file for a cell that lies outside the area being
    // painted.
    if (::IsRectEmpty(&rcIcon) || !dc.RectVisible(&rcIcon))
        return;
    dc.FillSolidRect(&rcIcon, CellGridColor(pGrid, COLOR_WINDOW));
    CString strText;
    GetText(strText);
    // m_bIconLoaded means that a load was tried, not that it succeeded. A missing, unreadable or
    // refused file is therefore not tried again at every paint; only a changed text starts a new
    // attempt.
    if (!m_bIconLoaded || m_strIconPath != strText)
    {
        // DropIcon clears the flag and the path, so both must be set after it. Setting them first
        // would make every paint reload the file.
        DropIcon();
        m_bIconLoaded = true;
        m_strIconPath = strText;
        if (IsLocalFilePath(strText))
            m_hIcon = g_pfnFileIconLoader(strText);
    }
    if (m_hIcon != nullptr)
        ::DrawIconEx(dc.GetSafeHdc(), rcIcon.left, rcIcon.top, m_hIcon, rcIcon.right - rcIcon.left,
                     rcIcon.bottom - rcIcon.top, 0, nullptr, DI_NORMAL);
    // Drawn last so that the icon cannot cover the frame, and drawn even when there is no icon.
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
}

// ---- CExtGridCellFolder -------------------------------------------------------------------

DWORD CExtGridCellFolder::DefaultOptions()
{
    // Worked out once, when first needed; later cells reuse the result without asking the library
    // again.
    static const DWORD s_dwOptions = [] {
        DWORD dwOptions = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
        // GetModuleHandle adds no reference to the module. Only a module loaded by this function
        // may be freed at the end, and bLoaded remembers which case applies.
        HMODULE hModule = ::GetModuleHandleA("comctl32.dll");
        const bool bLoaded = hModule == nullptr;
        if (bLoaded)
            hModule = AfxLoadSystemLibrary("comctl32.dll");
        if (hModule != nullptr)
        {
            using DllGetVersionProc = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
            auto pfnGetVersion = reinterpret_cast<DllGetVersionProc>(
                reinterpret_cast<void*>(::GetProcAddress(hModule, "DllGetVersion")));
            // DllGetVersion expects cbSize to be filled in before the call.
            DLLVERSIONINFO info;
            std::memset(&info, 0, sizeof(info));
            info.cbSize = sizeof(info);
            // Major version 5 or 6 turns 0x11 into 0x51; with version 4, a missing export or a
            // failed call it stays 0x11.
            if (pfnGetVersion != nullptr && SUCCEEDED(pfnGetVersion(&info)) && info.dwMajorVersion >= 5)
                dwOptions |= BIF_NEWDIALOGSTYLE;
            if (bLoaded)
                ::FreeLibrary(hModule);
        }
        return dwOptions;
    }();
    return s_dwOptions;
}

CExtGridCellFolder::CExtGridCellFolder(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_dwOptions(DefaultOptions())
{
    ModifyStyle(EGCS_BUTTON_ELLIPSIS);
}

CExtGridCell* CExtGridCellFolder::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellFolder::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_dwOptions << m_strCaption << m_strRootFolder;
        return;
    }
    // Locals first, as in the file cell, so that a throwing archive leaves the dialog settings
    // unchanged.
    DWORD dwOptions = 0;
    CString strCaption, strRoot;
    ar >> dwOptions >> strCaption >> strRoot;
    m_dwOptions = dwOptions;
    m_strCaption = strCaption;
    m_strRootFolder = strRoot;
}

void CExtGridCellFolder::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellFolder*>(&other))
    {
        m_dwOptions = pOther->m_dwOptions;
        m_strCaption = pOther->m_strCaption;
        m_strRootFolder = pOther->m_strRootFolder;
        return;
    }
    // The fixed flags are used here, not DefaultOptions, so the result does not depend on the
    // common controls version.
    m_dwOptions = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    m_strCaption.Empty();
    m_strRootFolder.Empty();
}

void CExtGridCellFolder::OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra,
                                         const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                         LONG nRowNo, INT nColType, INT nRowType)
{
    if (nButtonType != BUTTON_ELLIPSIS)
    {
        CExtGridCellString::OnButtonClicked(pGrid, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                            nColNo, nRowNo, nColType, nRowType);
        return;
    }
    const HWND hWndOwner = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    // An empty caption or root folder goes to the dialog as null. The options are not passed here,
    // because BrowseForFolder takes them from the cell itself.
    BrowseForCellPath(*this, pGrid, rcCellExtra, rcCell, nColNo, nRowNo, nColType, nRowType, [&](CString& strPath) {
        return BrowseForFolder(GetCaptionIfAny(), strPath, GetRootFolderIfAny(), hWndOwner);
    });
}

bool CExtGridCellFolder::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                         LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                         const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    if (CellEditorKeyOpensButton(*this, msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                 nRowType, rcCellExtra, rcCell, false))
        return true;
    return CExtGridCellString::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                               nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCellFolder::BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder, HWND hWndOwner)
{
    return CExtServices::Get<CExtGridCellBrowseServices>().BrowseForFolder(lpszCaption, strPath, lpszRootFolder,
                                                                           m_dwOptions, hWndOwner);
}
