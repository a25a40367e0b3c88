/*
 * Hands out and frees the raw blocks from which CList and CMap carve their nodes, and gives the
 * concrete collections their run-time class data. CPlex::Create puts a new block at the front of
 * the caller's chain, and FreeDataChain later releases the whole chain. The Serialize overrides
 * add nothing of their own: each forwards to its template base, where the storing and loading is
 * done.
 */
#include "framework/collections.h"

#include "framework/archive.h"

CPlex* PASCAL CPlex::Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement)
{
    // The division tests the size without multiplying, so nMax * cbElement cannot overflow before
    // the check.
    if (nMax == 0 || cbElement == 0 || nMax > (0x7FFFFFFF - sizeof(CPlex)) / cbElement)
        AfxThrowInvalidArgException();
    CPlex* p = static_cast<CPlex*>(std::malloc(sizeof(CPlex) + nMax * cbElement));
    if (p == nullptr)
        AfxThrowMemoryException();
    // The caller's head changes only after the allocation succeeded. The elements are still raw
    // memory; the caller constructs them.
    p->pNext = pHead;
    p->dwReserved[0] = 0;
    pHead = p;
    return p;
}

// Runs no element destructors, so the collection must destroy its elements first and then drop its
// own pointer to this block.
void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != nullptr)
    {
        CPlex* pNext = p->pNext;
        std::free(p);
        p = pNext;
    }
}

// The collection classes keep the schema the framework has always written.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

// Counts, then the elements: raw little-endian values for the number
// arrays, string records for strings, object records for CObject pointers.
void CByteArray::Serialize(CArchive& ar)
{
    _AfxByteArrayBase::Serialize(ar);
}
void CWordArray::Serialize(CArchive& ar)
{
    _AfxWordArrayBase::Serialize(ar);
}
void CDWordArray::Serialize(CArchive& ar)
{
    _AfxDWordArrayBase::Serialize(ar);
}
void CObArray::Serialize(CArchive& ar)
{
    _AfxObArrayBase::Serialize(ar);
}
void CStringArray::Serialize(CArchive& ar)
{
    _AfxStringArrayBase::Serialize(ar);
}
void CObList::Serialize(CArchive& ar)
{
    _AfxObListBase::Serialize(ar);
}
void CStringList::Serialize(CArchive& ar)
{
    _AfxStringListBase::Serialize(ar);
}
void CMapStringToOb::Serialize(CArchive& ar)
{
    _AfxMapStringToObBase::Serialize(ar);
}
void CMapStringToString::Serialize(CArchive& ar)
{
    _AfxMapStringToStringBase::Serialize(ar);
}
