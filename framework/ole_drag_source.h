// OLE drag and drop, the sending side: COleDataSource offers global-memory
// blocks by clipboard format as a data object and runs the drag
// (DoDragDrop); COleDropSource answers the platform's feedback and
// continue questions (cursor choice, escape and button release).
// OLE must be initialised on the thread (AfxOleInit).
#pragma once

#include "framework/cmdtarget.h"
#include "framework/geometry.h"
#include "framework/ole_drop.h"
#include "framework/platform.h"

#include <ole2.h>

#include <utility>
#include <vector>

class COleDropSource : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();
    ~COleDropSource() override;

    // The default answers: DRAGDROP_S_CANCEL for escape, DRAGDROP_S_DROP
    // when the left and right buttons are both up, else S_OK (go on).
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // DRAGDROP_S_USEDEFAULTCURSORS: the platform's cursors.
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    // True: the drag begins at once (the caller detected the start).
    virtual BOOL OnBeginDrag(CWnd* pWnd);

    IDropSource* GetDropSource();

private:
    class XDropSource;
    XDropSource* m_pDropSource;
};

class COleDataSource : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    // Frees the blocks it still owns.
    ~COleDataSource() override;

    // Offers the block (taken over) under the format.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();
    // Runs the platform's drag with this data; the answer is the effect the
    // platform reported (DROPEFFECT_NONE when it refused or was cancelled).
    // pSource: nullptr uses a default drop source. With a start rectangle
    // (screen coordinates) the drag begins only once the cursor leaves it
    // or the drag delay passes with a button held; a release (or Escape)
    // before that answers DROPEFFECT_NONE without dragging.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pSource = nullptr);

    // The platform interface of the data (the object keeps it).
    IDataObject* GetDataObject();
    // A copy of the block cached under the format, nullptr when none.
    HGLOBAL CopyCachedData(CLIPFORMAT cfFormat) const;

private:
    class XDataObject;
    XDataObject* m_pDataObject;
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_blocks;
};
