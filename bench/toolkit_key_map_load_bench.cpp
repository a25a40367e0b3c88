// Benchmark of two readers of stored customization data:
//   toolkit_key_map_load_bench.exe
// Key maps: CMapKey2Cmd::Serialize loading archives of 1,000, 20,000 and
// 100,000 distinct keys (800 KB at the most), beside reading the same bytes
// as (key, command) pairs into a vector; the ratio must stay flat as the map
// grows (time linear in the keys). Then the command-to-keys map built from
// maps of 20,000, 100,000 and 400,000 keys all bound to one command
// (CMapKey2Cmd::BuildCmd2KeySet, as a loaded customization or ribbon state
// builds it), beside copying the same keys into a vector: again the ratio
// must stay flat.
// Tool-bar pictures: 2,048 button images cut from a 2,048 x 512 24-bit
// picture as CExtCmdProfile::ImportToolbarResource does (the picture made
// 32-bit once, then each button cut from it), beside the cuts made from the
// 24-bit picture itself (each converting the whole picture), and beside
// copying the same bytes row by row. Best of five batches each.
#include "bench/bench_clock.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A key map archive of n distinct keys: virtual keys with every modifier
// set, then characters.
std::vector<BYTE> KeyMapArchive(DWORD nKeys)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << nKeys;
        for (DWORD i = 0; i < nKeys; ++i)
            ar << DWORD(((i & 7u) << 17) | 0x10000u | (i >> 3)) << DWORD(1000 + i % 3000);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void BenchKeyMaps()
{
    for (DWORD nKeys : {1000u, 20000u, 100000u})
    {
        std::vector<BYTE> bytes = KeyMapArchive(nKeys);
        const int nRounds = nKeys >= 100000 ? 2 : 10;
        size_t nCheck = 0;
        const double dMap = bench_clock::Measure(nRounds, [&](int) {
            CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
            CArchive ar(&file, CArchive::load);
            CExtCustomizeSite::CMapKey2Cmd map;
            map.Serialize(ar);
            nCheck += static_cast<size_t>(map.GetCount());
            ar.Close();
            file.Detach();
        });
        const double dRead = bench_clock::Measure(nRounds, [&](int) {
            CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
            CArchive ar(&file, CArchive::load);
            DWORD n = 0;
            ar >> n;
            std::vector<std::pair<DWORD, DWORD>> pairs;
            pairs.reserve(n);
            for (DWORD i = 0; i < n; ++i)
            {
                DWORD dwKey = 0, dwCmd = 0;
                ar >> dwKey >> dwCmd;
                pairs.emplace_back(dwKey, dwCmd);
            }
            nCheck += pairs.size();
            ar.Close();
            file.Detach();
        });
        std::printf("key map, %6lu keys (%7u bytes): loading %9.0f us, reading the pairs %8.0f us, ratio %5.1f%s\n",
                    static_cast<unsigned long>(nKeys), static_cast<unsigned>(bytes.size()), dMap, dRead, dMap / dRead,
                    nCheck == 0 ? " (nothing loaded)" : "");
    }
}

void BenchKeysOfOneCommand()
{
    for (DWORD nKeys : {20000u, 100000u, 400000u})
    {
        CExtCustomizeSite::CMapKey2Cmd map;
        for (DWORD i = 0; i < nKeys; ++i)
            map.SetAt(((i & 7u) << 17) | 0x10000u | (i >> 3), 1000);
        const int nRounds = nKeys >= 100000 ? 2 : 10;
        size_t nCheck = 0;
        const double dBuild = bench_clock::Measure(nRounds, [&](int) {
            CExtCustomizeSite::CMapCmd2KeySet commands;
            map.BuildCmd2KeySet(commands);
            if (const CExtCustomizeSite::CCmdKeySet* pSet = commands.Lookup(1000))
                nCheck += static_cast<size_t>(pSet->GetSize());
        });
        const double dCopy = bench_clock::Measure(nRounds, [&](int) {
            std::vector<CExtCustomizeSite::CCmdKeyInfo> keys;
            for (const auto& entry : map.Entries())
                keys.push_back(CExtCustomizeSite::CCmdKeyInfo::FromPacked(entry.first));
            nCheck += keys.size();
        });
        std::printf("one command, %6lu keys: building its key set %9.0f us, copying the keys %8.0f us, ratio %5.1f%s\n",
                    static_cast<unsigned long>(nKeys), dBuild, dCopy, dBuild / dCopy,
                    nCheck == 0 ? " (nothing built)" : "");
    }
}

// A 24-bit picture with a pattern.
class Picture : public CExtBitmap
{
public:
    void Fill(int cx, int cy)
    {
        AttachBlock(AllocateBlock(cx, cy, 24, 0, 0, 0, 0, 0));
        for (int y = 0; y < cy; ++y)
        {
            BYTE* p = GetScanLine(y);
            for (int x = 0; x < cx; ++x, p += 3)
            {
                p[0] = static_cast<BYTE>(x);
                p[1] = static_cast<BYTE>(y);
                p[2] = static_cast<BYTE>(x ^ y);
            }
        }
        NotifyChanged();
    }
    const BYTE* Row(int y) const { return GetScanLine(y); }
};

void BenchToolBarPicture()
{
    constexpr int kButtons = 2048;
    constexpr int kWidth = 2048;
    constexpr int kHeight = 512;
    constexpr int kButtonWidth = kWidth / kButtons;
    Picture picture;
    picture.Fill(kWidth, kHeight);
    size_t nCheck = 0;
    auto CutAll = [&](const CExtBitmap& source) {
        for (int i = 0; i < kButtons; ++i)
        {
            const RECT rc = {i * kButtonWidth, 0, (i + 1) * kButtonWidth, kHeight};
            CExtBitmap button;
            if (button.FromBitmapPart(source, &rc))
                ++nCheck;
        }
    };
    const double dOnce = bench_clock::Measure(1, [&](int) {
        CExtBitmap converted(picture);
        converted.ConvertTo32Bpp();
        CutAll(converted);
    });
    const double dEach = bench_clock::Measure(1, [&](int) { CutAll(picture); });
    std::vector<BYTE> out(static_cast<size_t>(kButtonWidth) * 4 * kHeight);
    const double dCopy = bench_clock::Measure(1, [&](int) {
        for (int i = 0; i < kButtons; ++i)
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(&out[static_cast<size_t>(y) * kButtonWidth * 4],
                            picture.Row(y) + static_cast<size_t>(i) * kButtonWidth * 3,
                            static_cast<size_t>(kButtonWidth) * 3);
        nCheck += out[0];
    });
    std::printf("tool-bar picture, %d buttons of %d x %d over %d x %d (24-bit):\n", kButtons, kButtonWidth, kHeight,
                kWidth, kHeight);
    std::printf("  converted once, then cut   %9.0f us (ratio %5.1f to copying the bytes)\n", dOnce, dOnce / dCopy);
    std::printf("  each cut converting it all %9.0f us (ratio %5.1f)\n", dEach, dEach / dCopy);
    std::printf("  copying the same bytes     %9.0f us%s\n", dCopy, nCheck == 0 ? " (nothing cut)" : "");
}

} // namespace

int main()
{
    BenchKeyMaps();
    BenchKeysOfOneCommand();
    BenchToolBarPicture();
    return 0;
}
