// CExtPmSynchronizeSink: a party in the toolkit's synchronisation of settings
// between modules. A sink keeps a list of other sinks of its own thread; when
// its settings change it makes a synchronisation stream (what the derived
// class writes) and hands it to each listed sink, which applies it. A sink
// that is applying a stream is synchronising and ignores streams that come
// back to it meanwhile. The paint-manager holder and the resource-manager
// holder are sinks; both exchange the same kind of stream, which the sink
// writes and reads for them (WriteObjectStream, ApplyObjectStream).
#pragma once

#include "framework/framework.h"

#include <objidl.h>

#include <functional>
#include <vector>

class CExtPmSynchronizeSink
{
public:
    CExtPmSynchronizeSink();
    // Empties the list (the listed sinks are not the sink's).
    virtual ~CExtPmSynchronizeSink();
    CExtPmSynchronizeSink(const CExtPmSynchronizeSink&) = delete;
    CExtPmSynchronizeSink& operator=(const CExtPmSynchronizeSink&) = delete;

    // The thread that constructed the sink.
    virtual DWORD GetThreadId() const;
    // Whether the sink is applying a stream.
    virtual bool IsSynchronizing() const;
    // Whether pSink is this very sink.
    virtual bool IsSameSink(const CExtPmSynchronizeSink* pSink) const;
    // Installing lists pSink (once) and, with bReplicateNow, hands it a
    // stream at once; refused (false) for nullptr, for this very sink and for
    // a sink of another thread. Uninstalling removes pSink (false when it is
    // not listed); uninstalling nullptr empties the list.
    virtual bool InstallSynchronizeSink(CExtPmSynchronizeSink* pSink, bool bInstall = true, bool bReplicateNow = true);
    // A new stream positioned at its start holding this sink's settings, over
    // hGlobal (nullptr: a block of its own, freed with the stream); the
    // caller releases it. nullptr on any failure.
    virtual IStream* CreateSynchronizationStream(HGLOBAL hGlobal = nullptr) = 0;
    // Takes the settings of a stream another sink made.
    virtual void ApplySynchronizationStream(IStream* pStream) = 0;
    // Makes one stream (over hGlobal) and hands it to every listed sink in
    // turn, rewound for each; a sink that left the list meanwhile is skipped.
    virtual void SynchronizeAll(HGLOBAL hGlobal = nullptr);

    int GetSinkCount() const { return static_cast<int>(m_arrSinks.size()); }

protected:
    // The stream of the holders: the framework's class record of the object
    // a holder installs, then what that object writes of itself
    // (fnWriteData). Written through a storing archive (4,096-byte buffer)
    // that is flushed once everything is in and never flushes on its
    // deletion, so nothing reaches the stream after a failure; then rewound.
    // Over hGlobal, or a block of its own (freed with the stream) for
    // nullptr. nullptr on any failure (the stream is released).
    static IStream* WriteObjectStream(HGLOBAL hGlobal, CRuntimeClass* pClass,
                                      const std::function<void(CArchive&)>& fnWriteData);
    // Applies such a stream: nothing for nullptr or while this sink is
    // synchronising. A class that is not pBaseClass or one derived from it
    // is refused before anything of it is constructed; otherwise an object of
    // it reads its part (fnReadData) and is handed to fnInstall, which takes
    // it over. Every failure keeps what is installed (the new object is
    // deleted); no exception leaves.
    void ApplyObjectStream(IStream* pStream, CRuntimeClass* pBaseClass,
                           const std::function<void(CObject*, CArchive&)>& fnReadData,
                           const std::function<void(CObject*)>& fnInstall);

    bool m_bSynchronizing;
    DWORD m_dwThreadId;
    std::vector<CExtPmSynchronizeSink*> m_arrSinks;
};
