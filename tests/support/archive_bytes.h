// Archives in memory for tests: loading bytes into an object and writing
// hand-made archives (the plain little-endian forms and class records) to
// compare stored forms with, or to feed damaged ones.
#pragma once

#include "framework/framework.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace test_support {

// Reads the bytes into the object; true when no archive exception was
// raised (its cause in *pnCause otherwise).
inline bool LoadInto(CObject& object, const std::vector<BYTE>& bytes, int* pnCause = nullptr)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    bool bLoaded = false;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        object.Serialize(ar);
        ar.Close();
        bLoaded = true;
    }
    catch (CArchiveException* pException)
    {
        if (pnCause != nullptr)
            *pnCause = pException->m_cause;
        pException->Delete();
    }
    file.Detach();
    return bLoaded;
}

// The bytes fnStore(CArchive&) writes into an archive in memory.
template <class F>
std::vector<BYTE> StoredBytes(F fnStore)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fnStore(ar);
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + nLength);
    std::free(p);
    return bytes;
}

// The bytes the object's Serialize stores.
inline std::vector<BYTE> SerializedBytes(CObject& object)
{
    return StoredBytes([&object](CArchive& ar) { object.Serialize(ar); });
}

// A little-endian writer of the archive's plain forms.
struct ByteWriter
{
    std::vector<BYTE> bytes;
    ByteWriter& Dword(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
        return *this;
    }
    ByteWriter& Word(WORD value)
    {
        bytes.push_back(static_cast<BYTE>(value));
        bytes.push_back(static_cast<BYTE>(value >> 8));
        return *this;
    }
    ByteWriter& Text(const char* text)
    {
        const size_t n = std::strlen(text);
        bytes.push_back(static_cast<BYTE>(n));
        bytes.insert(bytes.end(), text, text + n);
        return *this;
    }
    // A class record seen for the first time: new-class tag, schema 1, name.
    ByteWriter& NewClass(const char* name)
    {
        Word(0xFFFF).Word(1).Word(static_cast<WORD>(std::strlen(name)));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
        return *this;
    }
    ByteWriter& Append(const std::vector<BYTE>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

} // namespace test_support
