#pragma once

#include <cstdint>
#include <string>

// Option flags of a file dialog request.
inline constexpr std::int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::int32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;

// One request to the open or the save dialog, laid out as the request record
// of the common dialog library, less the parts this program never uses
// (instance, custom filter, hook, template, custom data). Texts are bytes in
// UTF-8; the file and title buffers are fixed-size texts padded with code-0
// characters or blanks, and a dialog writes its answer into them followed by
// a code-0 character.
struct OpenFileNameRequest {
    std::int32_t lStructSize = 76;
    std::int32_t hwndOwner = 0;
    // Pairs of description and pattern, each followed by a code-0 character,
    // the whole ended by a second one.
    std::string lpstrFilter;
    std::int32_t nFilterIndex = 0;     // 1-based pair
    std::string lpstrFile;             // in: initial name; out: chosen full path
    std::int32_t nMaxFile = 0;
    std::string lpstrFileTitle;        // out: chosen name without its folder
    std::int32_t nMaxFileTitle = 0;
    std::string lpstrInitialDir;
    std::string lpstrTitle;
    std::int32_t Flags = 0;
    std::int32_t nFileOffset = 0;      // out: where the name begins in lpstrFile
    std::int32_t nFileExtension = 0;   // out: where the extension begins in lpstrFile
    std::string lpstrDefExt;
};
