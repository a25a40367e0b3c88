// OLE drag and drop, the receiving side: COleDataObject wraps the data
// object of a drag, COleDropTarget makes a window a drop target (Register,
// Revoke) and turns the platform's IDropTarget calls into its virtual
// notifications, with the point in the window's client coordinates.
// OLE must be initialised on the thread (AfxOleInit) for Register to
// succeed.
#pragma once

#include "framework/cmdtarget.h"
#include "framework/geometry.h"
#include "framework/platform.h"

#include <ole2.h>

// A drop effect (DROPEFFECT_NONE, _COPY, _MOVE, _LINK, _SCROLL bits).
typedef DWORD DROPEFFECT;

class CWnd;
class CFile;

class COleDataObject
{
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Takes the interface (released at the end when bAutoRelease).
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // A global memory copy of the data in that format the caller frees;
    // nullptr when it is not there.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The data in that format as a memory file over a copy of it (a
    // CSharedFile the caller deletes); nullptr when it is not there.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

protected:
    LPDATAOBJECT m_lpDataObject;
    BOOL m_bAutoRelease;
};

class COleDropTarget : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    // Revokes the registration.
    ~COleDropTarget() override;

    // Makes the window a drop target; FALSE when the platform refuses (no
    // window, OLE not initialised, already registered).
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    // The notifications; the point is in pWnd's client coordinates.
    // Defaults: OnDragEnter answers OnDragOver's answer, OnDragOver and
    // OnDragScroll DROPEFFECT_NONE, OnDrop FALSE, OnDropEx (DROPEFFECT)-1
    // (not handled: OnDrop decides), OnDragLeave nothing.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    // The platform interface of the target (the object keeps it).
    IDropTarget* GetDropTarget();

    // The registered window, null when none.
    HWND m_hWnd;

private:
    class XDropTarget;
    friend class XDropTarget;
    XDropTarget* m_pDropTarget;
    COleDataObject m_dataObject;
    DWORD m_dwKeyState;
};
