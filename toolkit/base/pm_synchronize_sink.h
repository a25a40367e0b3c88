// CExtPmSynchronizeSink: a party in the toolkit's synchronisation of settings
// between modules. A sink keeps a list of other sinks; when its settings
// change it makes a synchronisation stream (what the derived class writes)
// and hands it to each listed sink, which applies it. A sink that is applying
// a stream is busy and ignores streams that come back to it meanwhile.
#pragma once

#include "framework/framework.h"

#include <objidl.h>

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
    DWORD PmSyncGetOwnerThreadId() const { return m_dwPmSyncOwnerThreadId; }

    // Whether pSink is this very sink.
    virtual bool PmSyncIsSameSink(const CExtPmSynchronizeSink* pSink) const;
    // Attaching lists pSink (once; never the sink itself, which answers
    // false) and, with bSyncNow, hands it a stream at once. Detaching
    // removes pSink (false when it is not listed); detaching nullptr empties
    // the list.
    virtual bool PmSyncAttachSink(CExtPmSynchronizeSink* pSink, bool bAttach = true, bool bSyncNow = true);
    // A new stream positioned at its start holding this sink's settings,
    // over hGlobal (nullptr: a block of its own, freed with the stream); the
    // caller releases it. nullptr on any failure; here always nullptr.
    virtual IStream* PmSyncCreateStream(HGLOBAL hGlobal = nullptr);
    // Takes the settings of a stream another sink made; here nothing.
    virtual void PmSyncApplyStream(IStream* pStream);
    // Makes one stream and hands it to every listed sink in turn, rewound
    // for each.
    void PmSyncBroadcast();

    bool PmSyncIsBusy() const { return (m_nPmSyncFlags & PMSYNC_BUSY) != 0; }
    int PmSyncGetSinkCount() const { return static_cast<int>(m_arrPmSyncSinks.size()); }

protected:
    enum : BYTE
    {
        PMSYNC_BUSY = 0x01 // applying a stream
    };
    DWORD m_dwPmSyncOwnerThreadId;
    BYTE m_nPmSyncFlags;
    std::vector<CExtPmSynchronizeSink*> m_arrPmSyncSinks;
};
