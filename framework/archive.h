// CArchive: the framework's binary serialisation stream over a CFile.
// Values are written little-endian and packed; strings, counts, class
// records and object references use the framework's fixed byte layout, so
// archives written by other programs of the family read back unchanged.
#pragma once

#include "framework/platform.h"
#include "framework/object.h"
#include "framework/exceptions.h"
#include "framework/string.h"
#include "framework/file.h"

#include <objidl.h>
#include <string.h>

#include <unordered_map>
#include <vector>

class CDocument;

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    // nBufSize is the size of the archive's own buffer (at least 16 bytes);
    // lpBuf, when given, is used as that buffer and stays the caller's.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes (unless bNoFlushOnDelete) and disconnects; never throws.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being read, once: later calls answer (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read answers fewer bytes than asked at the end of the data
    // (no exception); reading a storing archive throws writeOnly, writing a
    // loading archive readOnly.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Storing: writes the buffer to the file. Loading: gives the unread part
    // of the buffer back to the file (seeks back).
    void Flush();
    // Flushes and disconnects from the file.
    void Close();
    // Disconnects without flushing (after an error).
    void Abort();

    // Objects and class records (shared index per archive, starting at 1).
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    void MapObject(const CObject* pOb);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Sizing hints for the object maps.
    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    // Element counts: a WORD below 0xFFFF, else WORD 0xFFFF then a DWORD.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(LONG l) { return Put(l); }
    CArchive& operator<<(DWORD dw) { return Put(dw); }
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }
    CArchive& operator<<(LONGLONG dwdw) { return Put(dwdw); }
    CArchive& operator<<(ULONGLONG dwdw) { return Put(dwdw); }
    CArchive& operator<<(int i) { return Put(LONG(i)); }
    CArchive& operator<<(short w) { return Put(WORD(w)); }
    CArchive& operator<<(char ch) { return Put(BYTE(ch)); }
    CArchive& operator<<(wchar_t ch) { return Put(WORD(ch)); }
    CArchive& operator<<(unsigned u) { return Put(DWORD(u)); }
    CArchive& operator<<(bool b) { return Put(BYTE(b ? 1 : 0)); }
    // A C string is written in the CString form.
    CArchive& operator<<(LPCSTR lpsz);
    // Wide strings are never written (the archive keeps ANSI text).
    CArchive& operator<<(LPCWSTR lpsz) = delete;

    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(LONG& l) { return Get(l); }
    CArchive& operator>>(DWORD& dw) { return Get(dw); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }
    CArchive& operator>>(LONGLONG& dwdw) { return Get(dwdw); }
    CArchive& operator>>(ULONGLONG& dwdw) { return Get(dwdw); }
    CArchive& operator>>(int& i) { return GetAs<LONG>(i); }
    CArchive& operator>>(short& w) { return GetAs<WORD>(w); }
    CArchive& operator>>(char& ch) { return GetAs<BYTE>(ch); }
    CArchive& operator>>(wchar_t& ch) { return GetAs<WORD>(ch); }
    CArchive& operator>>(unsigned& u) { return GetAs<DWORD>(u); }
    CArchive& operator>>(bool& b)
    {
        BYTE by;
        Get(by);
        b = by != 0;
        return *this;
    }

    CDocument* m_pDocument;

protected:
    template <typename T>
    CArchive& Put(T value)
    {
        if (m_nMode & load)
            ThrowException(CArchiveException::readOnly);
        if (UINT(m_lpBufMax - m_lpBufCur) < sizeof(T))
            MakeRoom();
        memcpy(m_lpBufCur, &value, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }

    template <typename T>
    CArchive& Get(T& value)
    {
        if (!(m_nMode & load))
            ThrowException(CArchiveException::writeOnly);
        if (UINT(m_lpBufMax - m_lpBufCur) < sizeof(T))
            FillBuffer(sizeof(T));
        memcpy(&value, m_lpBufCur, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }

    template <typename Stored, typename T>
    CArchive& GetAs(T& value)
    {
        Stored stored;
        Get(stored);
        value = T(stored);
        return *this;
    }

    [[noreturn]] void ThrowException(int cause) const;
    // Storing: empties the buffer into the file.
    void MakeRoom();
    // Loading: makes at least nBytesNeeded bytes available, else endOfFile.
    void FillBuffer(UINT nBytesNeeded);
    void CheckCount();

    struct LoadEntry
    {
        void* pointer; // CRuntimeClass* or CObject*
        UINT schema;   // stored schema of a class entry
        bool isClass;
    };

    CFile* m_pFile;
    UINT m_nMode;
    BOOL m_bUserBuf;
    UINT m_nBufSize;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    UINT m_nObjectSchema;
    DWORD m_nMapCount;
    CString m_strFileName;
    UINT m_nHashSize;
    UINT m_nGrowSize;
    std::unordered_map<const void*, DWORD>* m_pStoreMap;
    std::vector<LoadEntry>* m_pLoadArray;

private:
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
};

// Object references: nullptr, a back-reference to an object already in the
// archive, or a class record followed by the object's own Serialize.
CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

// Strings: length prefix (BYTE, then WORD, DWORD, 64-bit as needed) and the
// ANSI bytes without terminator. Reading also accepts the UTF-16 form and
// converts it to the ANSI code page.
CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
CArchive& AFXAPI operator>>(CArchive& ar, CString& string);

// Platform geometry, as raw little-endian LONGs (8, 8 and 16 bytes).
CArchive& AFXAPI operator<<(CArchive& ar, SIZE size);
CArchive& AFXAPI operator<<(CArchive& ar, POINT point);
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect);
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size);
CArchive& AFXAPI operator>>(CArchive& ar, POINT& point);
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect);

// An IStream over an archive, for platform functions that serialise
// through a stream (image lists). It lives on the stack: AddRef and
// Release do not count, and no exception leaves its methods.
class CArchiveStream : public IStream
{
public:
    explicit CArchiveStream(CArchive* pArchive) : m_pArchive(pArchive) {}
    virtual ~CArchiveStream() {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    STDMETHOD(CopyTo)(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
    STDMETHOD(Commit)(DWORD grfCommitFlags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) override;
    STDMETHOD(Clone)(IStream** ppstm) override;

    CArchive* m_pArchive;
};
