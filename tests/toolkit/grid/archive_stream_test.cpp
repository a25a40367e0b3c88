// The archive stream: its answers to the IStream calls over storing and
// loading archives, seeking inside a storing archive, copying into another
// stream and an OLE object saved through it and loaded back.
#include <gtest/gtest.h>

#include "toolkit/grid/archive_stream.h"

#include <olectl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The length is read first because Detach hands over the buffer and leaves the file empty.
// CMemFile allocates its own buffer with the C runtime, so the caller must free it once the bytes
// are copied. An archive that stored into the file has to be closed beforehand, otherwise bytes
// still in its buffer are missing from the result.
std::vector<BYTE> DetachBytes(CMemFile& file)
{
    const size_t nLength = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + nLength);
    std::free(p);
    return bytes;
}

// A loading archive over the bytes and a stream over it.
struct CLoadingStream
{
    // The file attaches to the vector's memory without copying it, so the vector must outlive this
    // object and must not be resized meanwhile.
    explicit CLoadingStream(std::vector<BYTE>& bytes)
        : file(bytes.data(), static_cast<UINT>(bytes.size())), ar(&file, CArchive::load), stream(&ar)
    {}
    ~CLoadingStream() { file.Detach(); }
    // Declaration order matters: the archive is constructed over the file and the stream over the
    // archive, so each must already exist when the next is built.
    CMemFile file;
    CArchive ar;
    CExtArchiveIStream stream;
};

TEST(GridArchiveStream, AnswersOfTheInterface)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CExtArchiveIStream stream(&ar);
    BYTE buffer[8] = {};
    // 77 is a marker no call here would produce as a count, so finding it afterwards proves that
    // the refused Read did not write to nDone.
    ULONG nDone = 77;
    EXPECT_EQ(S_FALSE, stream.Read(buffer, 4, &nDone)) << "a storing archive";
    EXPECT_EQ(77u, nDone) << "left untouched";
    EXPECT_EQ(S_OK, stream.Write(nullptr, 0, &nDone));
    EXPECT_EQ(0u, nDone);
    EXPECT_EQ(E_INVALIDARG, stream.Write(nullptr, 3, &nDone));
    EXPECT_EQ(S_OK, stream.Write("abc", 3, &nDone));
    EXPECT_EQ(3u, nDone);
    EXPECT_EQ(E_NOTIMPL, stream.Revert());
    IStream* pClone = nullptr;
    EXPECT_EQ(E_NOTIMPL, stream.Clone(&pClone));
    EXPECT_EQ(S_OK, stream.SetSize(ULARGE_INTEGER()));
    EXPECT_EQ(S_OK, stream.Commit(0));
    EXPECT_EQ(E_INVALIDARG, stream.Stat(nullptr, 0));

    void* pInterface = nullptr;
    EXPECT_EQ(S_OK, stream.QueryInterface(IID_ISequentialStream, &pInterface));
    EXPECT_EQ(static_cast<IStream*>(&stream), pInterface);
    // A refused interface also sets the output to null, which matters because pInterface still
    // holds the stream from the successful call before.
    EXPECT_EQ(E_NOINTERFACE, stream.QueryInterface(IID_IPersistStream, &pInterface));
    EXPECT_EQ(nullptr, pInterface);
    EXPECT_EQ(E_NOINTERFACE, stream.QueryInterface(IID_IStream, nullptr));
    // The two Release calls below bring the count from 3 back to 1. It must not reach 0 here,
    // since the last Release destroys the stream and this one lives on the stack.
    EXPECT_EQ(3u, stream.AddRef()) << "1 after construction, 2 after QueryInterface";
    stream.Release();
    stream.Release();
    // Closing flushes "abc" into the file, which DetachBytes relies on further down.
    ar.Close();

    // With its file closed the archive has none: Stat still answers.
    STATSTG stat;
    // Filling the structure with a nonzero pattern makes the zero size and null name below prove
    // that Stat wrote those fields.
    std::memset(&stat, 0xCD, sizeof(stat));
    EXPECT_EQ(S_OK, stream.Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
    EXPECT_EQ(1u, stat.grfMode);
    EXPECT_EQ(0u, stat.cbSize.QuadPart);
    EXPECT_EQ(nullptr, stat.pwcsName);
    EXPECT_EQ(S_FALSE, stream.Seek(LARGE_INTEGER(), 0, nullptr));
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream.LockRegion(ULARGE_INTEGER(), ULARGE_INTEGER(), 0));

    std::vector<BYTE> bytes = DetachBytes(file);
    CLoadingStream loading(bytes);
    EXPECT_EQ(S_FALSE, loading.stream.Write("x", 1, &nDone)) << "a loading archive";
    EXPECT_EQ(S_OK, loading.stream.Read(nullptr, 0, &nDone)) << "count 0 before the buffer check";
    EXPECT_EQ(0u, nDone);
    EXPECT_EQ(E_INVALIDARG, loading.stream.Read(nullptr, 1, &nDone));
    // Asking for 8 bytes when 3 remain is still S_OK, so a caller has to look at the count to
    // notice the end of the data.
    EXPECT_EQ(S_OK, loading.stream.Read(buffer, 8, &nDone));
    EXPECT_EQ(3u, nDone) << "what the archive delivered";
    EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));
    EXPECT_EQ(S_OK, loading.stream.Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(3u, stat.cbSize.QuadPart);

    // Without an archive, the transfers answer S_FALSE while Commit and Stat report denied access.
    CExtArchiveIStream orphan(nullptr);
    EXPECT_EQ(S_FALSE, orphan.Read(buffer, 1, &nDone));
    EXPECT_EQ(S_FALSE, orphan.Write(buffer, 1, &nDone));
    EXPECT_EQ(STG_E_ACCESSDENIED, orphan.Commit(0));
    EXPECT_EQ(STG_E_ACCESSDENIED, orphan.Stat(&stat, 0));
}

// The DWORD is stored low byte first as A B C D, and E makes five bytes. Seeking to 1 and writing
// "xy" replaces B and C, giving A x y D E; seeking to the end gives position 5, where F is
// appended.
TEST(GridArchiveStream, SeekBackAndWriteOver)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CExtArchiveIStream stream(&ar);
        // Buffered in the archive when the stream seeks.
        ar << DWORD(0x44434241);
        ar << BYTE('E');
        LARGE_INTEGER move;
        move.QuadPart = 1;
        ULARGE_INTEGER position;
        ASSERT_EQ(S_OK, stream.Seek(move, 0, &position));
        EXPECT_EQ(1u, position.QuadPart);
        ULONG nDone = 0;
        ASSERT_EQ(S_OK, stream.Write("xy", 2, &nDone));
        move.QuadPart = 0;
        // Origin 2 is STREAM_SEEK_END, so offset 0 lands behind the last byte; the earlier seek
        // used 0, STREAM_SEEK_SET.
        ASSERT_EQ(S_OK, stream.Seek(move, 2, &position));
        EXPECT_EQ(5u, position.QuadPart);
        ar << BYTE('F');
        ar.Close();
    }
    const std::vector<BYTE> bytes = DetachBytes(file);
    EXPECT_EQ(std::vector<BYTE>({'A', 'x', 'y', 'D', 'E', 'F'}), bytes);
}

TEST(GridArchiveStream, CopyToAnotherStream)
{
    std::vector<BYTE> source(5000);
    // The cast wraps the values modulo 256 (index 36 gives 253, index 37 gives 4), so neighbouring
    // bytes differ and a shifted or dropped byte shows up in the comparison.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<BYTE>(i * 7 + 1);
    // Less than the source, exactly the source, and more than it: asking for 9000 copies 5000 and
    // still succeeds.
    for (ULONGLONG nCount : {ULONGLONG(10), ULONGLONG(5000), ULONGLONG(9000)})
    {
        CLoadingStream loading(source);
        IStream* pTarget = nullptr;
        // TRUE makes the stream free its memory on the last Release, so the copied bytes must be
        // compared before pTarget is released.
        ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pTarget));
        ULARGE_INTEGER cb, nRead, nWritten;
        cb.QuadPart = nCount;
        EXPECT_EQ(S_OK, loading.stream.CopyTo(pTarget, cb, &nRead, &nWritten));
        const ULONGLONG nExpected = nCount < source.size() ? nCount : source.size();
        EXPECT_EQ(nExpected, nRead.QuadPart);
        EXPECT_EQ(nExpected, nWritten.QuadPart);
        STATSTG stat = {};
        ASSERT_EQ(S_OK, pTarget->Stat(&stat, STATFLAG_NONAME));
        EXPECT_EQ(nExpected, stat.cbSize.QuadPart);
        HGLOBAL hGlobal = nullptr;
        ASSERT_EQ(S_OK, ::GetHGlobalFromStream(pTarget, &hGlobal));
        const BYTE* pCopied = static_cast<const BYTE*>(::GlobalLock(hGlobal));
        EXPECT_EQ(0, std::memcmp(pCopied, source.data(), static_cast<size_t>(nExpected)));
        ::GlobalUnlock(hGlobal);
        pTarget->Release();
    }
    CLoadingStream loading(source);
    ULARGE_INTEGER cb, nRead, nWritten;
    cb.QuadPart = 4;
    // The 99s show that CopyTo clears both counts even when it refuses a null target.
    nRead.QuadPart = nWritten.QuadPart = 99;
    EXPECT_EQ(E_POINTER, loading.stream.CopyTo(nullptr, cb, &nRead, &nWritten));
    EXPECT_EQ(0u, nRead.QuadPart);
    EXPECT_EQ(0u, nWritten.QuadPart);
}

TEST(GridArchiveStream, OleObjectSavedAndLoadedBack)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    const DWORD pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    HBITMAP hBitmap = ::CreateBitmap(2, 2, 1, 32, pixels);
    ASSERT_NE(nullptr, hBitmap);
    PICTDESC desc = {};
    desc.cbSizeofstruct = sizeof(desc);
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = hBitmap;
    IPicture* pPicture = nullptr;
    // TRUE gives the picture ownership of the bitmap, so the test never deletes hBitmap itself.
    ASSERT_EQ(S_OK, ::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&pPicture)));
    OLE_XSIZE_HIMETRIC nWidth = 0;
    OLE_YSIZE_HIMETRIC nHeight = 0;
    pPicture->get_Width(&nWidth);
    pPicture->get_Height(&nHeight);
    IPersistStream* pPersist = nullptr;
    ASSERT_EQ(S_OK, pPicture->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&pPersist)));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(0x12345678); // a field before the object
        CExtArchiveIStream* pStream = new CExtArchiveIStream(&ar);
        // OleSaveToStream writes the object's class identifier ahead of its data;
        // OleLoadFromStream needs it to create the right object.
        EXPECT_EQ(S_OK, ::OleSaveToStream(pPersist, pStream));
        // The stream was built without ownership, so releasing it leaves the archive open for the
        // next field.
        pStream->Release();
        ar << DWORD(0x9ABCDEF0); // and one after it
        ar.Close();
    }
    pPersist->Release();
    pPicture->Release();
    std::vector<BYTE> bytes = DetachBytes(file);

    {
        CLoadingStream loading(bytes);
        DWORD nBefore = 0, nAfter = 0;
        loading.ar >> nBefore;
        EXPECT_EQ(0x12345678u, nBefore);
        IPicture* pLoaded = nullptr;
        ASSERT_EQ(S_OK, ::OleLoadFromStream(&loading.stream, IID_IPicture, reinterpret_cast<void**>(&pLoaded)));
        SHORT nType = 0;
        OLE_XSIZE_HIMETRIC nLoadedWidth = 0;
        OLE_YSIZE_HIMETRIC nLoadedHeight = 0;
        pLoaded->get_Type(&nType);
        pLoaded->get_Width(&nLoadedWidth);
        pLoaded->get_Height(&nLoadedHeight);
        EXPECT_EQ(PICTYPE_BITMAP, nType);
        EXPECT_EQ(nWidth, nLoadedWidth);
        EXPECT_EQ(nHeight, nLoadedHeight);
        pLoaded->Release();
        // Direct archive reads and stream reads share one position, so this value comes out right
        // when the object consumed neither more nor less than it saved.
        loading.ar >> nAfter;
        EXPECT_EQ(0x9ABCDEF0u, nAfter) << "the object read exactly its own bytes";
    }
    ::CoUninitialize();
}

TEST(GridArchiveStream, OwnedArchiveIsClosedAndDeleted)
{
    CMemFile file;
    CArchive* pArchive = new CArchive(&file, CArchive::store);
    // Passing true hands the archive to the stream, so the test must not delete or close it. The
    // file stays with the test and is still readable after the stream is gone.
    CExtArchiveIStream* pStream = new CExtArchiveIStream(pArchive, true);
    ULONG nDone = 0;
    ASSERT_EQ(S_OK, pStream->Write("keep", 4, &nDone));
    EXPECT_EQ(0u, file.GetLength()) << "still in the archive's buffer";
    EXPECT_EQ(0u, pStream->Release());
    EXPECT_EQ(4u, file.GetLength()) << "flushed when the stream went";
    const std::vector<BYTE> bytes = DetachBytes(file);
    EXPECT_EQ(std::vector<BYTE>({'k', 'e', 'e', 'p'}), bytes);
}

} // namespace
