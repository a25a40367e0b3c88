// Reading back what an owner-drawn row painted: the row is drawn into an
// enhanced metafile and the texts it wrote are collected, each with the text
// colour in force and the x it was drawn at.
#pragma once

#include "framework/platform.h"

#include <string>
#include <utility>
#include <vector>

namespace cell_capture {

// One text the row painted, with the colour it was painted in.
struct TextRun
{
    std::string text;
    COLORREF colour;
    int x;
};

inline int CALLBACK CollectRuns(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context)
{
    auto* state = reinterpret_cast<std::pair<std::vector<TextRun>*, COLORREF>*>(context);
    if (record->iType == EMR_SETTEXTCOLOR)
    {
        state->second = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
    }
    else if (record->iType == EMR_EXTTEXTOUTW || record->iType == EMR_EXTTEXTOUTA)
    {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const BYTE* base = reinterpret_cast<const BYTE*>(record);
        std::string text;
        if (record->iType == EMR_EXTTEXTOUTW)
        {
            const wchar_t* w = reinterpret_cast<const wchar_t*>(base + t->emrtext.offString);
            char buffer[512] = {};
            ::WideCharToMultiByte(1252, 0, w, static_cast<int>(t->emrtext.nChars), buffer, sizeof(buffer) - 1, nullptr,
                                  nullptr);
            text = buffer;
        }
        else
        {
            text.assign(reinterpret_cast<const char*>(base + t->emrtext.offString), t->emrtext.nChars);
        }
        if (!text.empty())
            state->first->push_back({text, state->second, t->emrtext.ptlReference.x});
    }
    return 1;
}

// Sends one WM_DRAWITEM-style paint of `dis` (its hDC is filled in here) to
// `draw` against a metafile made compatible with `wnd`'s screen DC, with the
// default GUI font and `textColour` selected first, and returns the texts.
template <typename Draw>
std::vector<TextRun> CaptureRow(HWND wnd, DRAWITEMSTRUCT dis, COLORREF textColour, Draw draw)
{
    HDC ref = ::GetDC(wnd);
    HDC emf = ::CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr);
    ::ReleaseDC(wnd, ref);
    ::SelectObject(emf, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetTextColor(emf, textColour);
    dis.hDC = emf;
    draw(&dis);
    HENHMETAFILE h = ::CloseEnhMetaFile(emf);
    std::vector<TextRun> runs;
    std::pair<std::vector<TextRun>*, COLORREF> state(&runs, textColour);
    ::EnumEnhMetaFile(nullptr, h, CollectRuns, &state, nullptr);
    ::DeleteEnhMetaFile(h);
    return runs;
}

inline const TextRun* FindRun(const std::vector<TextRun>& runs, const std::string& text)
{
    for (const TextRun& r : runs)
        if (r.text == text)
            return &r;
    return nullptr;
}

} // namespace cell_capture
