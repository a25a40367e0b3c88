// CExtArchiveIStream: an IStream over an open archive, so that the OLE
// persistence functions write into (or read from) the same archive as a
// cell's other fields. Reading needs a loading archive and writing a storing
// one (S_FALSE otherwise); seeking, committing, locking and the status go to
// the archive's file. Framework exceptions become STG_E_ACCESSDENIED (or
// STG_E_INVALIDFUNCTION for the locks); nothing is thrown.
//
// Seek flushes the archive first, so the bytes the archive still buffers
// land where they were written (a storing archive) and bytes read ahead go
// back to the file (a loading one); then the file moves.
//
// Reference counting is COM's, not atomic: the stream starts at 1 and
// deletes itself at 0. A stream that owns its archive closes it (flushing a
// storing one) and deletes it with itself.
#pragma once

#include "framework/framework.h"

#include <objidl.h>

class CExtArchiveIStream : public IStream
{
public:
    CExtArchiveIStream(CArchive* pArchive, bool bOwnsArchive = false);
    virtual ~CExtArchiveIStream();
    CExtArchiveIStream(const CExtArchiveIStream&) = delete;
    CExtArchiveIStream& operator=(const CExtArchiveIStream&) = delete;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    // In steps of at most 4096 bytes through Read and the target's Write.
    STDMETHOD(CopyTo)(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
    // Flushes the file (not the archive's buffer) of a storing archive.
    STDMETHOD(Commit)(DWORD grfCommitFlags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) override;
    STDMETHOD(Clone)(IStream** ppstm) override;

    CArchive* GetArchive() const { return m_pArchive; }

protected:
    enum e_options_t : BYTE
    {
        OWNS_ARCHIVE = 0x01,
    };
    ULONG m_nRefCount;
    CArchive* m_pArchive;
    BYTE m_nOptions;
};
