/*
 * Runs memory, global-block, stream and disk files through the same operations: write, seek, read
 * and change of length. The memory and stream tests also follow ownership, that is, who must free
 * a buffer, block or stream after Detach or Attach. FileCause turns a thrown CFileException into a
 * number to compare, while a full fixed buffer raises CMemoryException and is caught in the test
 * itself. The disk test works on one temporary file whose steps depend on each other: absent,
 * written, cut to three bytes, reopened, removed.
 */
#include <gtest/gtest.h>

#include "framework/file.h"

#include <stdlib.h>

#include <string>

namespace {

// The cause of the CFileException f throws, or -1.
int FileCause(void (*f)(void*), void* arg)
{
    try
    {
        // f is a plain function pointer, so a lambda passed here can capture nothing and gets its
        // object through arg.
        f(arg);
    }
    catch (CFileException* e)
    {
        // Copied out before Delete, after which the exception object must not be read.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

std::string TempPath(const char* name)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    // GetTempPathA ends the folder with a backslash, so the name can follow directly.
    return std::string(dir) + name;
}

} // namespace

TEST(MemFile, GrowsReadsShortAndZeroFillsGaps)
{
    CMemFile file(16);
    file.Write("hello", 5);
    EXPECT_EQ(file.GetLength(), 5u);
    // Past the end, then a write: the gap reads back as zeros.
    EXPECT_EQ(file.Seek(3, CFile::end), 8u);
    // 5 + 3 puts the position at 8, so one byte there makes the length 9 and leaves offsets 5 to 7
    // as the gap.
    file.Write("!", 1);
    EXPECT_EQ(file.GetLength(), 9u);

    file.SeekToBegin();
    char buf[32];
    // Filled with a nonzero byte, so that the zeros found in the gap must come from the file.
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(file.Read(buf, sizeof buf), 9u); // short count at the end
    // The explicit count keeps the zeros; a string built from the bare literal would end after
    // "hello".
    EXPECT_EQ(std::string(buf, 9), std::string("hello\0\0\0!", 9));
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);

    // Many small writes: the buffer grows as needed.
    std::string big;
    // The reads left the position at 9, so these writes append and the length becomes 5009.
    for (int i = 0; i < 5000; ++i)
    {
        const char c = char('a' + i % 26);
        file.Write(&c, 1);
        big += c;
    }
    EXPECT_EQ(file.GetLength(), 9u + big.size());

    file.SetLength(4);
    EXPECT_EQ(file.GetPosition(), 4u); // clamped to the new end
    // Offset 4 held the 'o' of "hello" before the cut; growing again must show a zero there, not
    // the old byte.
    file.SetLength(6);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), std::string("hell\0\0", 6));

    EXPECT_EQ(FileCause([](void* f) { static_cast<CMemFile*>(f)->Seek(-1, CFile::begin); }, &file),
              CFileException::badSeek);
}

TEST(MemFile, DetachHandsOverTheBufferAndEmptiesTheFile)
{
    CMemFile file;
    file.Write("abc", 3);
    // Taken before Detach, which resets the length to 0 and returns the pointer alone.
    const ULONGLONG length = file.GetLength();
    BYTE* p = file.Detach();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(memcmp(p, "abc", 3), 0);
    // The buffer comes from the C heap and now belongs to the caller, hence free.
    free(p);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("de", 2); // usable again, with a buffer of its own
    EXPECT_EQ(file.GetLength(), 2u);
}

TEST(MemFile, AttachedFixedBufferDoesNotGrow)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile file(data, sizeof data);
    EXPECT_EQ(file.GetLength(), 4u);
    // Attaching leaves the position at the start, so this overwrites the first byte and needs no
    // room.
    file.Write("\x09", 1);
    EXPECT_EQ(data[0], 9); // writes go to the caller's buffer
    file.SeekToEnd();
    bool threw = false;
    try
    {
        file.Write("x", 1);
    }
    catch (CMemoryException* e)
    {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(file.Detach(), data); // never freed by the file
}

TEST(SharedFile, DetachGivesAnExactGlobalBlock)
{
    CSharedFile file;
    file.Write("clipboard", 9);
    HGLOBAL h = file.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    // The receiver learns the length from the block itself, so slack left from growing would pass
    // for content.
    EXPECT_EQ(::GlobalSize(h), 9u);
    const char* p = static_cast<const char*>(::GlobalLock(h));
    EXPECT_EQ(std::string(p, 9), "clipboard");
    ::GlobalUnlock(h);

    // SetHandle makes the block the file's content; the file then owns it.
    CSharedFile reader;
    reader.SetHandle(h, FALSE);
    EXPECT_EQ(reader.GetLength(), 9u);
    char buf[16];
    EXPECT_EQ(reader.Read(buf, sizeof buf), 9u);
    EXPECT_EQ(std::string(buf, 9), "clipboard");
    // No growth allowed: writing past the block fails.
    bool threw = false;
    try
    {
        // The read left the position at 9, the end of the block, so four more bytes do not fit.
        reader.Write("more", 4);
    }
    catch (CMemoryException* e)
    {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    reader.SeekToBegin();
    EXPECT_EQ(reader.Read(buf, sizeof buf), 9u); // content unharmed
    EXPECT_EQ(std::string(buf, 9), "clipboard");
}

TEST(OleStreamFile, MemoryStreamAndAttachedStream)
{
    COleStreamFile file;
    ASSERT_TRUE(file.CreateMemoryStream());
    file.Write("stream", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "ream");

    IStream* stream = nullptr;
    // TRUE makes the stream free its memory with its last release, so the test owes just that
    // Release.
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        COleStreamFile attached;
        attached.Attach(stream);
        EXPECT_EQ(attached.GetStream(), stream);
        attached.Write("x", 1);
    }
    // The attached stream was not released by the file.
    stream->AddRef();
    // Release answers the count that remains: 1 is the test's own reference, so the file neither
    // kept one nor dropped one too many.
    EXPECT_EQ(stream->Release(), 1u);
    COleStreamFile again(stream);
    EXPECT_EQ(again.GetLength(), 1u);
    EXPECT_EQ(again.Detach(), stream);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(File, OpenReadWriteSeekAndStatus)
{
    const std::string path = TempPath("leilao_io_file_test.bin");
    ::DeleteFileA(path.c_str());

    CFile missing;
    CFileException error;
    // Open reports a failure through its result and the exception object passed in; the
    // constructor below has no result and throws instead.
    EXPECT_FALSE(missing.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(FileCause([](void* p) { CFile f(static_cast<const char*>(p), CFile::modeRead); },
                        const_cast<char*>(path.c_str())),
              CFileException::fileNotFound);

    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite);
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetLength(), 10u);
        // 10 - 4 = 6, which leaves the four bytes "6789" to read.
        EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
        char buf[8] = {};
        EXPECT_EQ(file.Read(buf, sizeof buf), 4u);
        EXPECT_STREQ(buf, "6789");
        file.SetLength(3);
        EXPECT_EQ(file.GetLength(), 3u);

        CFileStatus status;
        ASSERT_TRUE(file.GetStatus(status));
        EXPECT_EQ(status.m_size, 3u);
        EXPECT_NE(status.m_mtime.GetTime(), 0);
        // Just the name is looked for, since the temporary folder differs between machines.
        EXPECT_NE(strstr(status.m_szFullName, "leilao_io_file_test.bin"), nullptr);
        EXPECT_TRUE(file.GetFileName() == "leilao_io_file_test.bin");
        EXPECT_TRUE(file.GetFileTitle() == "leilao_io_file_test");
    }

    // modeNoTruncate keeps the content.
    {
        // The block above has closed the file by now; modeCreate without modeNoTruncate would
        // empty it here.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        EXPECT_EQ(file.GetLength(), 3u);
    }
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    // Both CFile objects are out of scope, so no open handle of this test stands in the way of the
    // deletion.
    CFile::Remove(path.c_str());
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
}
