// Rich document objects: the named resources that rich-content documents
// refer to without holding them in their mark-up (images for "img"
// elements and CSS background and list images, style sheets linked by
// name). Each is a serialisable framework object with a normalised name
// (lower case, trimmed of blanks, quotes and full stops); containers own the
// objects they hold by name. Every document has a local container, and one
// process-wide container holds the shared objects, the default style sheet
// among them.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_content_layout.h"

class CExtBitmap;

class CExtRichDocObjectBase : public CObject
{
    DECLARE_SERIAL(CExtRichDocObjectBase)
public:
    // The name normalised (nullptr: empty).
    explicit CExtRichDocObjectBase(LPCTSTR pszName = nullptr);
    ~CExtRichDocObjectBase() override;

    // The name; then a 32-bit flag, 1 when the object is a container holding
    // objects, and in that case a 32-bit count and each object through
    // SerializeRichDocObject. Loading empties a container first; an object
    // whose name is taken or empty is not added (and is deleted).
    void Serialize(CArchive& ar) override;

    virtual CString GetName() const;
    virtual bool IsContainer() const;
    virtual bool IsImage() const;
    virtual bool IsLayoutKeeper() const;
    // The container operations: none here (0, nullptr, false, nothing).
    virtual INT_PTR GetCount() const;
    virtual CExtRichDocObjectBase* FindObject(LPCTSTR pszName);
    virtual bool AddObject(CExtRichDocObjectBase* pObject, bool bReplace);
    virtual bool RemoveObject(LPCTSTR pszName);
    virtual void RemoveAll();
    virtual POSITION GetStartPosition() const;
    // The object at the position, which moves on; here nullptr (the
    // position too).
    virtual CExtRichDocObjectBase* GetNextObject(POSITION& pos) const;

    // Lower case, trimmed of blanks, tabs, line breaks, apostrophes, double
    // quotes and full stops at both ends (nullptr: empty).
    static CString NormalizeName(LPCTSTR pszName);

protected:
    CString m_strName;
};

// Objects by name; the container owns and deletes them.
class CExtRichDocObjectContainer : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectContainer)
public:
    explicit CExtRichDocObjectContainer(LPCTSTR pszName = nullptr);
    // RemoveAll.
    ~CExtRichDocObjectContainer() override;

    bool IsContainer() const override;
    INT_PTR GetCount() const override;
    // The object of the normalised name; nullptr for none or an empty name.
    CExtRichDocObjectBase* FindObject(LPCTSTR pszName) override;
    // False for nullptr or an object whose normalised name is empty. With
    // bReplace an object of the same name is deleted first; without it a
    // taken name answers false. The container owns what it took.
    bool AddObject(CExtRichDocObjectBase* pObject, bool bReplace) override;
    // Removes and deletes the object of that name; false when there is none.
    bool RemoveObject(LPCTSTR pszName) override;
    // Deletes every object.
    void RemoveAll() override;
    POSITION GetStartPosition() const override;
    CExtRichDocObjectBase* GetNextObject(POSITION& pos) const override;

protected:
    CMapStringToPtr m_mapObjects; // normalised name to CExtRichDocObjectBase*
};

// The name of the default style sheet in the process-wide container, by
// which every document attaches it.
const char g_szDefaultStyleSheetName[] = "$-default-css-$";

// The process-wide container: it starts with the default style sheet (the
// toolkit resource "CSS" 30810, empty when missing) as the layout keeper
// g_szDefaultStyleSheetName.
class CExtRichDocObjectContainerGlobal : public CExtRichDocObjectContainer
{
    DECLARE_SERIAL(CExtRichDocObjectContainerGlobal)
public:
    explicit CExtRichDocObjectContainerGlobal(LPCTSTR pszName = "$-object-container-global-$");
    ~CExtRichDocObjectContainerGlobal() override;
};

// An image by name: an owned bitmap and an alpha value (255 at first; not
// archived).
class CExtRichDocObjectImage : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectImage)
public:
    explicit CExtRichDocObjectImage(LPCTSTR pszName = nullptr);
    ~CExtRichDocObjectImage() override;

    // The base data, then the bitmap's archive form.
    void Serialize(CArchive& ar) override;
    bool IsImage() const override;

    virtual CExtBitmap& GetBitmap();
    virtual BYTE GetAlpha() const;
    virtual void SetAlpha(BYTE nAlpha);

protected:
    CExtBitmap* m_pBitmap;
    BYTE m_nAlpha;
};

// A document kept by name (a style sheet, or mark-up): its source text and
// the layout parsed from it.
class CExtRichDocObjectLayoutKeeper : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectLayoutKeeper)
public:
    explicit CExtRichDocObjectLayoutKeeper(LPCTSTR pszName = nullptr);
    ~CExtRichDocObjectLayoutKeeper() override;

    // The base data, the text and the 32-bit content kind; loading parses
    // the text again (an empty text keeps only the kind).
    void Serialize(CArchive& ar) override;
    bool IsLayoutKeeper() const override;

    virtual CString GetText() const;
    // Clears the layout (bClearAll passed on) and the text; a non-empty text
    // is kept and parsed (the layout's SetContent answer), an empty one only
    // records the kind (true).
    virtual bool SetText(const char* pszText, int nKind, UINT nDtFormat, DWORD dwExtendedFlags, bool bClearAll);
    virtual CExtRichContentLayout& GetLayout();

protected:
    CString m_strText;
    CExtRichContentLayout m_layout;
};

// Storing: the object's class reference, then its own data. Loading: a
// class reference, which must name a rich document object class (else the
// archive's bad-class exception, before anything is made), then a new
// object of it reads its data; the caller owns it. Objects inside
// containers load recursively: an archive that nests them deeper than
// kMaxRichDocObjectNesting is refused with the archive's generic exception
// before the recursion can exhaust the thread's stack.
void SerializeRichDocObject(CArchive& ar, CExtRichDocObjectBase*& pObject);

// Containers nest at most this deep in an archive being loaded. Real
// documents nest a container or two; a few hundred levels stay far below
// what the stack holds.
const int kMaxRichDocObjectNesting = 256;

// The process-wide container, made on first use and destroyed at exit.
CExtRichDocObjectContainerGlobal& GetGlobalRichDocObjectContainer();
