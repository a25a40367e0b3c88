// The texts a drawing gave, read back from an enhanced metafile it was drawn
// into: what a control or a row drew, without reading a glyph's pixels.
// Texts come in the ANSI code page (1252), in the order they were drawn,
// empty ones (an opaque fill through ExtTextOut) included.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace test_support {

inline int CALLBACK CollectMetafileText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM lp)
{
    auto* texts = reinterpret_cast<std::vector<std::string>*>(lp);
    if (record->iType == EMR_EXTTEXTOUTW)
    {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars =
            reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        char buf[512] = {};
        const int n = ::WideCharToMultiByte(1252, 0, chars, static_cast<int>(text->emrtext.nChars), buf, sizeof buf - 1,
                                            nullptr, nullptr);
        texts->push_back(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0));
    }
    else if (record->iType == EMR_EXTTEXTOUTA)
    {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        texts->push_back(
            std::string(reinterpret_cast<const char*>(record) + text->emrtext.offString, text->emrtext.nChars));
    }
    return 1;
}

// Closes the metafile DC, reads its texts and deletes the metafile.
inline std::vector<std::string> CloseAndReadTexts(HDC meta)
{
    std::vector<std::string> texts;
    HENHMETAFILE emf = ::CloseEnhMetaFile(meta);
    if (emf == nullptr)
        return texts;
    ::EnumEnhMetaFile(nullptr, emf, &CollectMetafileText, &texts, nullptr);
    ::DeleteEnhMetaFile(emf);
    return texts;
}

} // namespace test_support
