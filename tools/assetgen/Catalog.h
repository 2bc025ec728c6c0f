// The content catalogue: every image, sprite sheet and sound the game names, with its folder,
// size and how it is drawn or rendered. The folders are the game's search-path folders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct ImageEntry {
    std::string path;  // relative to the content root, e.g. "Cards/clubs/card0.png"
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
};

struct SheetEntry {
    std::string plist;  // relative path of the property list, e.g. "lobbyAssests/LobbyRes.plist"
    std::vector<std::string> frames;  // frame names, each also a plain image of the catalogue
};

struct SoundEntry {
    std::string path;  // e.g. "music/button_tap.mp3"
    bool stereo = false;
    std::function<std::vector<float>()> render;  // interleaved samples at 44.1 kHz, -1..1
};

std::vector<ImageEntry> imageCatalog();
std::vector<SheetEntry> sheetCatalog();
std::vector<SoundEntry> soundCatalog();

// The bare file name of a catalogue path.
std::string baseName(const std::string& path);

// The content root relative path of the font.
extern const char* const kFontPath;

}  // namespace assetgen
