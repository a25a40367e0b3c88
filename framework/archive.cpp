/*
 * Buffers typed data between a CFile and memory in one direction, and stores object graphs so that
 * each object and class record goes out once and later mentions become index numbers. Writer and
 * reader number classes and objects in one shared sequence, through m_pStoreMap and m_pLoadArray,
 * and the format works only while both count alike. WriteObject and ReadObject go through
 * WriteClass and ReadClass for the class, then call the object's Serialize, which may come back
 * for nested objects. Strings carry a length prefix that widens as needed. CArchiveStream offers
 * the same archive as a COM IStream, turning exceptions into HRESULTs.
 */
#include "framework/archive.h"

#include <limits.h>
#include <stdlib.h>

#include <string>

namespace {

// Tags of object references and class records.
const WORD wNullTag = 0;          // a nullptr object
// Its top bit is set as in wClassTag, so ReadClass takes it for a class and not for an object
// reference.
const WORD wNewClassTag = 0xFFFF; // a class record follows
// The largest index stored this way is 0x7FFE, giving 0xFFFE, so a class index cannot be mistaken
// for wNewClassTag.
const WORD wClassTag = 0x8000;    // a class index in the low 15 bits
const DWORD dwBigClassTag = 0x80000000;
const WORD wBigObjectTag = 0x7FFF; // a DWORD index follows
// Keeps indexes clear of bit 31, which dwBigClassTag uses to tell a class from an object.
const DWORD nMaxMapCount = 0x3FFFFFFE;

// Strings longer than this are read in pieces, so a corrupt length prefix
// meets the end of the data before it can claim a huge allocation.
const UINT kStringChunk = 1u << 20;

} // namespace

// ------------------------------------------------------------------ CArchive

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_bUserBuf(lpBuf != nullptr),
      m_nBufSize(UINT(nBufSize < 16 ? 16 : nBufSize)), m_lpBufStart(nullptr), m_lpBufCur(nullptr), m_lpBufMax(nullptr),
      m_nObjectSchema(UINT(-1)), m_nMapCount(1), m_nHashSize(2053), m_nGrowSize(1024), m_pStoreMap(nullptr),
      m_pLoadArray(nullptr)
{
    if (pFile == nullptr)
        AfxThrowInvalidArgException();
    // A caller's buffer below 16 bytes is refused because m_nBufSize has been raised to 16 and
    // would overrun it. An own buffer is simply allocated at the larger size.
    if (lpBuf != nullptr && nBufSize < 16)
        AfxThrowInvalidArgException();
    // Kept as a member so that ThrowException can still name the file after Close or Abort has
    // cleared m_pFile.
    m_strFileName = pFile->GetFilePath();
    if (lpBuf != nullptr)
    {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    }
    else
    {
        m_lpBufStart = static_cast<BYTE*>(malloc(m_nBufSize));
        if (m_lpBufStart == nullptr)
            AfxThrowMemoryException();
    }
    m_lpBufCur = m_lpBufStart;
    // Loading: the buffer starts empty. Storing: all of it is free space.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Closes the archive unless bNoFlushOnDelete is set, in which case buffered bytes are dropped. The
// CFile itself is neither closed nor deleted, and a buffer passed in by the caller stays the
// caller's.
CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete))
    {
        try
        {
            Close();
        }
        catch (CException* e)
        {
            // A destructor must not throw, so a failed flush is swallowed here. Code that needs to
            // know about it calls Close itself first.
            e->Delete();
        }
    }
    // Needed even after Close: when its Flush threw, m_pFile is still set.
    Abort();
    if (!m_bUserBuf)
        free(m_lpBufStart);
    delete m_pStoreMap;
    delete m_pLoadArray;
}

void CArchive::ThrowException(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strFileName));
}

// Hands the schema out once: the value is reset to UINT(-1), so a second call for the same object
// gets that instead. Serialize should keep the result in a local.
UINT CArchive::GetObjectSchema()
{
    const UINT nResult = m_nObjectSchema;
    m_nObjectSchema = UINT(-1);
    return nResult;
}

// Empties a full store buffer into the file. A closed archive has no space left either, so it ends
// up here and throws.
void CArchive::MakeRoom()
{
    if (m_pFile == nullptr)
        ThrowException(CArchiveException::genericException);
    Flush();
}

// Makes at least nBytesNeeded unread bytes available in one piece. With a 16-byte buffer, 3 bytes
// unread and 8 needed, the 3 move to the front and up to 13 more are read behind them.
// nBytesNeeded must not exceed m_nBufSize, since the buffer cannot hold more.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    if (m_pFile == nullptr)
        ThrowException(CArchiveException::genericException);
    UINT nHave = UINT(m_lpBufMax - m_lpBufCur);
    // The two ranges may overlap, hence memmove.
    if (m_lpBufCur != m_lpBufStart && nHave > 0)
        memmove(m_lpBufStart, m_lpBufCur, nHave);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + nHave;
    // A file may deliver fewer bytes than asked, so reading goes on until enough are there; only a
    // read of 0 counts as the end.
    while (nHave < nBytesNeeded)
    {
        const UINT nRead = m_pFile->Read(m_lpBufMax, m_nBufSize - nHave);
        if (nRead == 0)
            ThrowException(CArchiveException::endOfFile);
        nHave += nRead;
        m_lpBufMax += nRead;
    }
}

// Returns the number of bytes copied, which is below nMax only when the file ends first. A short
// read is not an exception here, so callers that need every byte compare the count.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        ThrowException(CArchiveException::writeOnly);
    if (nMax == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    if (m_pFile == nullptr)
        ThrowException(CArchiveException::genericException);

    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT nLeft = nMax;
    // What the buffer holds first.
    UINT nTemp = AfxMin(nLeft, UINT(m_lpBufMax - m_lpBufCur));
    memcpy(out, m_lpBufCur, nTemp);
    m_lpBufCur += nTemp;
    out += nTemp;
    nLeft -= nTemp;
    if (nLeft == 0)
        return nMax;

    // Large remainders go straight from the file into the caller's memory.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    // With a 4096-byte buffer holding 100 bytes, a Read of 10000 asks the file for the other 9900
    // directly. Should it deliver 8000, the last 1900 are below the buffer size and take the loop
    // further down.
    while (nLeft >= m_nBufSize)
    {
        const UINT nRead = m_pFile->Read(out, nLeft);
        if (nRead == 0)
            return nMax - nLeft;
        out += nRead;
        nLeft -= nRead;
    }
    // The rest through the buffer.
    while (nLeft > 0)
    {
        // Asks for a whole buffer, not just nLeft, so the file's position runs ahead of the
        // archive's. Flush makes up for the difference.
        const UINT nRead = m_pFile->Read(m_lpBufStart, m_nBufSize);
        if (nRead == 0)
            break;
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + nRead;
        nTemp = AfxMin(nLeft, nRead);
        memcpy(out, m_lpBufCur, nTemp);
        m_lpBufCur += nTemp;
        out += nTemp;
        nLeft -= nTemp;
    }
    return nMax - nLeft;
}

// Fills the free part of the buffer before flushing. With a 4096-byte buffer holding 4000 bytes, a
// Write of 200 copies 96, flushes 4096 and leaves 104 in the emptied buffer.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (IsLoading())
        ThrowException(CArchiveException::readOnly);
    // Tested before the pointer, so an empty write may come with nullptr; operator<< for a nullptr
    // string relies on this.
    if (nMax == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    if (m_pFile == nullptr)
        ThrowException(CArchiveException::genericException);

    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    UINT nTemp = AfxMin(nMax, UINT(m_lpBufMax - m_lpBufCur));
    memcpy(m_lpBufCur, in, nTemp);
    m_lpBufCur += nTemp;
    in += nTemp;
    nMax -= nTemp;
    if (nMax == 0)
        return;

    // Must come before the direct write below, or the new bytes would reach the file ahead of the
    // older buffered ones.
    Flush();
    if (nMax >= m_nBufSize)
    {
        // Large blocks go to the file directly.
        m_pFile->Write(in, nMax);
        return;
    }
    memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
}

// Afterwards the file's position equals the archive's logical position, on which Close and
// CArchiveStream::Seek depend. When loading, 4096 bytes read ahead with 100 used means seeking
// back 3996, so the file has to support seeking.
void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsLoading())
    {
        // Give back what was read ahead and not used.
        if (m_lpBufMax != m_lpBufCur)
            m_pFile->Seek(-LONGLONG(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
    else
    {
        if (m_lpBufCur != m_lpBufStart)
        {
            // Reset first, so a failing write does not leave the bytes to be
            // written again by a later flush.
            const UINT n = UINT(m_lpBufCur - m_lpBufStart);
            m_lpBufCur = m_lpBufStart;
            m_pFile->Write(m_lpBufStart, n);
        }
        m_lpBufMax = m_lpBufStart + m_nBufSize;
    }
}

// Flushes while the file is still attached, then detaches it. If Flush throws, m_pFile stays set
// and the archive is not closed. A second call does nothing.
void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    Flush();
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

// Detaches the file without writing or seeking back; whatever the buffer held is lost.
void CArchive::Abort()
{
    m_pFile = nullptr;
    // No space and no data: every later access reaches the slow paths,
    // which report the closed archive.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

// Writes the same format as the CString operator, with nullptr stored as an empty string. A length
// of 300 becomes the byte 0xFF and the WORD 300. Lengths 0xFFFE and 0xFFFF skip the WORD form
// because ReadStringLength takes those values as the UTF-16 marker and the sign that a DWORD
// follows.
CArchive& CArchive::operator<<(LPCSTR lpsz)
{
    const size_t n = lpsz != nullptr ? strlen(lpsz) : 0;
    if (n < 255)
    {
        *this << BYTE(n);
    }
    else if (n < 0xFFFE)
    {
        *this << BYTE(0xFF) << WORD(n);
    }
    else
    {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
    Write(lpsz, UINT(n));
    return *this;
}

// 0xFFFF is the escape value, so a count of 65534 takes one WORD, while 65535 takes the WORD
// 0xFFFF and then a DWORD. ReadCount mirrors this.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF)
    {
        *this << WORD(dwCount);
    }
    else
    {
        *this << WORD(0xFFFF);
        *this << DWORD(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

// Only a sizing hint: it applies at once to an existing map, otherwise when the map is first
// created.
void CArchive::SetStoreParams(UINT nHashSize, UINT /*nBlockSize*/)
{
    m_nHashSize = nHashSize;
    if (m_pStoreMap != nullptr)
        m_pStoreMap->reserve(nHashSize);
}

void CArchive::SetLoadParams(UINT nGrowBy)
{
    m_nGrowSize = nGrowBy;
    if (m_pLoadArray != nullptr)
        m_pLoadArray->reserve(m_pLoadArray->size() + nGrowBy);
}

// Called before each new index is handed out, and before WriteClass emits the tag, so a full map
// leaves no half-written record.
void CArchive::CheckCount()
{
    if (m_nMapCount >= nMaxMapCount)
        ThrowException(CArchiveException::badIndex);
}

// ---------------------------------------------------------- class records

void CRuntimeClass::Store(CArchive& ar) const
{
    // The record is schema, name length and name without its terminator. The length is capped to a
    // WORD, and the same capped value governs how many bytes are written, so the two agree.
    const size_t len = strlen(m_lpszClassName);
    ASSERT(len <= 0xFFFF);
    const WORD nLen = WORD(len > 0xFFFF ? 0xFFFF : len);
    ar << WORD(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

// Reads what Store wrote and looks the class up by name. An unknown name gives nullptr, which
// ReadClass reports as badClass; a truncated name throws.
CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchema)
{
    WORD wSchema, nLen;
    ar >> wSchema >> nLen;
    if (pwSchema != nullptr)
        *pwSchema = wSchema;
    char small[64];
    std::string big;
    char* name = small;
    // Names of up to 63 characters fit the stack buffer with their terminator; longer ones, up to
    // 65535, use the string.
    if (nLen >= sizeof small)
    {
        big.resize(nLen + 1u);
        name = &big[0];
    }
    if (ar.Read(name, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    name[nLen] = '\0';
    // A name with an embedded NUL would otherwise match a shorter class.
    if (memchr(name, '\0', nLen) != nullptr)
        return nullptr;
    return FromName(name);
}

// Writes a full record the first time a class is met and its index afterwards. On a fresh archive
// the first object's class takes index 1 and the object 2; if that object nests no others, a
// second one of the same class writes 0x8001 and takes index 3.
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (pClassRef == nullptr)
        AfxThrowInvalidArgException();
    if (IsLoading())
        ThrowException(CArchiveException::readOnly);
    ASSERT(pClassRef->m_wSchema != 0xFFFF);
    if (m_pStoreMap == nullptr)
    {
        m_pStoreMap = new std::unordered_map<const void*, DWORD>;
        m_pStoreMap->reserve(m_nHashSize);
    }
    auto it = m_pStoreMap->find(pClassRef);
    if (it != m_pStoreMap->end())
    {
        const DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag)
        {
            *this << WORD(wClassTag | nClassIndex);
        }
        else
        {
            *this << wBigObjectTag;
            *this << DWORD(dwBigClassTag | nClassIndex);
        }
        return;
    }
    // The index is assigned only after the record is written; ReadClass likewise adds its entry
    // after Load, which keeps both sequences equal.
    CheckCount();
    *this << wNewClassTag;
    pClassRef->Store(*this);
    (*m_pStoreMap)[pClassRef] = m_nMapCount++;
}

// Returns the class, or nullptr with the index in *pObTag when the stream holds a reference to an
// earlier object. A caller that passes no pObTag cannot take a reference and gets badIndex.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (!IsLoading())
        ThrowException(CArchiveException::writeOnly);
    if (m_pLoadArray == nullptr)
    {
        m_pLoadArray = new std::vector<LoadEntry>;
        m_pLoadArray->reserve(m_nGrowSize);
        // Index 0 is the nullptr object.
        m_pLoadArray->push_back(LoadEntry{nullptr, 0, false});
        // Entry 0 is in place, so the count equals the array's size and the next entry's index, as
        // on the storing side.
        m_nMapCount = 1;
    }

    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    // Brings both widths to one form with the class flag in bit 31: 0x8005 becomes 0x80000005,
    // 0x0005 stays 5, and wNewClassTag becomes 0x80007FFF.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    // An object reference where a class was expected.
    if (!(obTag & dwBigClassTag))
    {
        if (pObTag == nullptr)
            ThrowException(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            ThrowException(CArchiveException::badClass);
        // Only a versionable class accepts another schema than its own.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            ThrowException(CArchiveException::badSchema);
        CheckCount();
        m_pLoadArray->push_back(LoadEntry{pClassRef, nSchema, true});
        ++m_nMapCount;
    }
    else
    {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The isClass test matters because objects and classes share the array: without it a
        // corrupt index could have an object used as a CRuntimeClass.
        if (nClassIndex == 0 || nClassIndex >= m_pLoadArray->size() || !(*m_pLoadArray)[nClassIndex].isClass)
            ThrowException(CArchiveException::badIndex);
        const LoadEntry& entry = (*m_pLoadArray)[nClassIndex];
        pClassRef = static_cast<CRuntimeClass*>(entry.pointer);
        // The schema found in the file, not the program's own, so later objects of the class are
        // read with the layout they were written in.
        nSchema = entry.schema;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        ThrowException(CArchiveException::badClass);

    // Without pSchema the value is left for GetObjectSchema.
    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr)
        *pObTag = obTag;
    return pClassRef;
}

// Handles a class record with no object behind it. When loading, the schema is left for
// GetObjectSchema, and an object reference at this point throws badIndex.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, &m_nObjectSchema);
}

// ------------------------------------------------------------------ objects

void CArchive::WriteObject(const CObject* pOb)
{
    if (IsLoading())
        ThrowException(CArchiveException::readOnly);
    if (pOb == nullptr)
    {
        *this << wNullTag;
        return;
    }
    if (m_pStoreMap == nullptr)
    {
        m_pStoreMap = new std::unordered_map<const void*, DWORD>;
        m_pStoreMap->reserve(m_nHashSize);
    }
    // Identity is the address, so an object must stay alive at the same address while the archive
    // stores; another one at a reused address would be written as a reference to the first.
    auto it = m_pStoreMap->find(pOb);
    if (it != m_pStoreMap->end())
    {
        const DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag)
        {
            *this << WORD(nObIndex);
        }
        else
        {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    // The order is part of the format: class, then the object's index, then its contents. Having
    // the index before Serialize runs lets an object that points back to itself, directly or
    // through others, be written as a reference instead of recursing without end.
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    (*m_pStoreMap)[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    // For a reference ReadClass has not compared the requested class, so that is done here on the
    // object itself. Index 0 yields entry 0 and thus nullptr, which suits any requested class.
    if (pClassRef == nullptr)
    {
        // A reference to an object read before (or nullptr, index 0).
        if (obTag >= m_pLoadArray->size() || (*m_pLoadArray)[obTag].isClass)
            ThrowException(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>((*m_pLoadArray)[obTag].pointer);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            ThrowException(CArchiveException::badClass);
        return pOb;
    }

    // Checked before anything is constructed: a class that cannot be created.
    if (pClassRef->m_pfnCreateObject == nullptr)
        ThrowException(CArchiveException::badClass);
    CheckCount();
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowMemoryException();
    // Entered before Serialize, matching WriteObject, so that references back to this object from
    // its own contents find it.
    m_pLoadArray->push_back(LoadEntry{pOb, 0, false});
    ++m_nMapCount;

    // Nested objects come through here too; saving and restoring gives the outer object its own
    // schema back if it has not fetched it yet.
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// Gives an object an index without writing anything, so that later references to it work although
// it was not stored by WriteObject. The loading side must make the matching call at the same
// point, or all later indexes shift. While storing, nullptr and objects already mapped take no
// index.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring())
    {
        if (pOb == nullptr)
            return;
        if (m_pStoreMap == nullptr)
        {
            m_pStoreMap = new std::unordered_map<const void*, DWORD>;
            m_pStoreMap->reserve(m_nHashSize);
        }
        if (m_pStoreMap->find(pOb) == m_pStoreMap->end())
        {
            CheckCount();
            (*m_pStoreMap)[pOb] = m_nMapCount++;
        }
    }
    else
    {
        if (m_pLoadArray == nullptr)
        {
            m_pLoadArray = new std::vector<LoadEntry>;
            m_pLoadArray->reserve(m_nGrowSize);
            m_pLoadArray->push_back(LoadEntry{nullptr, 0, false});
            m_nMapCount = 1;
        }
        CheckCount();
        m_pLoadArray->push_back(LoadEntry{const_cast<CObject*>(pOb), 0, false});
        ++m_nMapCount;
    }
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

// Accepts an object of any class, since no class is requested; the caller must check the type
// before casting.
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// ------------------------------------------------------------------ strings

namespace {

// Reads a length prefix; sets bWide for the UTF-16 form.
ULONGLONG ReadStringLength(CArchive& ar, bool& bWide)
{
    bWide = false;
    BYTE bLength;
    ar >> bLength;
    // Each width's highest value announces the next one: byte 5 is length 5, 0xFF with WORD 300 is
    // 300, and 0xFF with WORD 0xFFFF leads on to a DWORD.
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    ar >> wLength;
    if (wLength == 0xFFFE)
    {
        // UTF-16 marker: the length prefix starts over, counting 16-bit units.
        bWide = true;
        ar >> bLength;
        if (bLength < 0xFF)
            return bLength;
        // The marker is not looked for again, so in this second prefix 0xFFFE is an ordinary
        // length of 65534.
        ar >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    ar >> dwLength;
    if (dwLength < 0xFFFFFFFF)
        return dwLength;
    ULONGLONG qwLength;
    ar >> qwLength;
    return qwLength;
}

// Reads exactly nBytes into out (resized), in pieces when large.
void ReadExactly(CArchive& ar, std::string& out, UINT nBytes)
{
    out.clear();
    UINT nDone = 0;
    while (nDone < nBytes)
    {
        // Pieces grow with what has already arrived: 5 MiB are read as 1, 1, 2 and 1 MiB. This
        // keeps the number of resizes low while the memory claimed stays in proportion to data
        // really present.
        const UINT nChunk = AfxMin(nBytes - nDone, AfxMax(kStringChunk, nDone));
        out.resize(size_t(nDone) + nChunk);
        const UINT nRead = ar.Read(&out[nDone], nChunk);
        if (nRead != nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        nDone += nChunk;
    }
}

} // namespace

// The length comes from the string, not from a search for a terminator, so embedded NULs survive.
// Text goes out as single bytes; the UTF-16 form is only ever read here.
CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    const UINT n = UINT(string.GetLength());
    if (n < 255)
    {
        ar << BYTE(n);
    }
    else if (n < 0xFFFE)
    {
        ar << BYTE(0xFF) << WORD(n);
    }
    else
    {
        ar << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
    ar.Write(static_cast<LPCTSTR>(string), n);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    bool bWide;
    const ULONGLONG nLength = ReadStringLength(ar, bWide);
    // A CString holds at most INT_MAX characters (and a wide one twice the bytes).
    if (nLength > ULONGLONG(bWide ? INT_MAX / 2 : INT_MAX))
        AfxThrowArchiveException(CArchiveException::genericException);
    // The limit above makes this cast lossless and keeps nChars * 2 below within an int.
    const UINT nChars = UINT(nLength);
    if (nChars == 0)
    {
        string.Empty();
        return ar;
    }
    if (!bWide)
    {
        if (nChars <= kStringChunk)
        {
            LPTSTR p = string.GetBufferSetLength(int(nChars));
            const UINT nRead = ar.Read(p, nChars);
            if (nRead != nChars)
            {
                // Leaves the string empty rather than partly filled before the exception goes out.
                string.ReleaseBuffer(0);
                AfxThrowArchiveException(CArchiveException::endOfFile);
            }
            string.ReleaseBuffer(int(nChars));
        }
        else
        {
            // The target is assigned only after everything was read, so here a truncated file
            // leaves its old value in place.
            std::string tmp;
            ReadExactly(ar, tmp, nChars);
            string = CString(tmp.data(), int(nChars));
        }
        return ar;
    }

    std::string raw;
    ReadExactly(ar, raw, nChars * 2);
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(raw.data());
    // The first call only measures. The explicit length means that no terminator is counted and
    // embedded NULs are converted like other characters. Characters missing from the ANSI code
    // page are replaced by its default character.
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, wide, int(nChars), nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
    {
        string.Empty();
        return ar;
    }
    LPTSTR p = string.GetBufferSetLength(nBytes);
    ::WideCharToMultiByte(CP_ACP, 0, wide, int(nChars), p, nBytes, nullptr, nullptr);
    string.ReleaseBuffer(nBytes);
    return ar;
}

// ----------------------------------------------------------------- geometry

CArchive& AFXAPI operator<<(CArchive& ar, SIZE size)
{
    // The order of the members is the file format; the matching operator>> must read them in the
    // same order.
    return ar << size.cx << size.cy;
}
CArchive& AFXAPI operator<<(CArchive& ar, POINT point)
{
    return ar << point.x << point.y;
}
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size)
{
    return ar >> size.cx >> size.cy;
}
CArchive& AFXAPI operator>>(CArchive& ar, POINT& point)
{
    return ar >> point.x >> point.y;
}
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect)
{
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

// ------------------------------------------------------------ CArchiveStream

STDMETHODIMP CArchiveStream::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream))
    {
        *ppvObject = static_cast<IStream*>(this);
        // No reference is added, because this object does not count them.
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// A constant, as Release never deletes: whoever created the stream object owns it and must keep it
// alive while any interface pointer is in use.
STDMETHODIMP_(ULONG) CArchiveStream::AddRef()
{
    return 1;
}
STDMETHODIMP_(ULONG) CArchiveStream::Release()
{
    return 1;
}

// C++ exceptions must not cross the COM boundary, so they are caught and become an HRESULT. The
// count is cleared first and so reads 0 after a failure; a short read at the end of the file
// returns S_FALSE with the real count.
STDMETHODIMP CArchiveStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    try
    {
        const UINT n = m_pArchive->Read(pv, cb);
        if (pcbRead != nullptr)
            *pcbRead = n;
        return n == cb ? S_OK : S_FALSE;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_READFAULT;
    }
}

// Success means that the archive took the bytes; they may still sit in its buffer until the next
// flush.
STDMETHODIMP CArchiveStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    try
    {
        m_pArchive->Write(pv, cb);
        if (pcbWritten != nullptr)
            *pcbWritten = cb;
        return S_OK;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_WRITEFAULT;
    }
}

// Moves the underlying file, so the archive continues at the new position. dwOrigin is passed on
// unchanged, which requires CFile::Seek to use the same numbers as STREAM_SEEK_SET,
// STREAM_SEEK_CUR and STREAM_SEEK_END (0, 1, 2).
STDMETHODIMP CArchiveStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    try
    {
        CFile* pFile = m_pArchive->GetFile();
        if (pFile == nullptr)
            return E_UNEXPECTED;
        // The archive's buffer and the file's position must agree first.
        m_pArchive->Flush();
        const ULONGLONG pos = pFile->Seek(dlibMove.QuadPart, dwOrigin);
        if (plibNewPosition != nullptr)
            plibNewPosition->QuadPart = pos;
        return S_OK;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_SEEKERROR;
    }
}

STDMETHODIMP CArchiveStream::SetSize(ULARGE_INTEGER)
{
    return E_NOTIMPL;
}
STDMETHODIMP CArchiveStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}
STDMETHODIMP CArchiveStream::Commit(DWORD)
{
    return S_OK;
}
STDMETHODIMP CArchiveStream::Revert()
{
    return E_NOTIMPL;
}
STDMETHODIMP CArchiveStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}
STDMETHODIMP CArchiveStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}
STDMETHODIMP CArchiveStream::Stat(STATSTG* pstatstg, DWORD)
{
    if (pstatstg == nullptr)
        return E_POINTER;
    // Clearing everything also sets pwcsName to nullptr, so a caller that frees the name as COM
    // prescribes frees nothing.
    memset(pstatstg, 0, sizeof *pstatstg);
    pstatstg->type = STGTY_STREAM;
    try
    {
        CFile* pFile = m_pArchive->GetFile();
        if (pFile != nullptr)
            pstatstg->cbSize.QuadPart = pFile->GetLength();
    }
    catch (CException* e)
    {
        // A length that cannot be obtained is not an error here: cbSize stays 0 and the call still
        // succeeds.
        e->Delete();
    }
    return S_OK;
}
STDMETHODIMP CArchiveStream::Clone(IStream**)
{
    return E_NOTIMPL;
}
