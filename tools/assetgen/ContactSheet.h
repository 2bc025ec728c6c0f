#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Draws every picture on one sheet with its name underneath, grouped by folder. With a content
// root the written files are shown (atlases included); without one the catalogue is drawn afresh.
// `only`, when not empty, keeps the pictures whose path contains it.
bool writeContactSheet(const std::string& file, const std::string& root, const std::string& only,
                       std::string& error);

}  // namespace assetgen

namespace assetgen {

// Composes the main screens as the game lays them out at the design size (the table with seats,
// a split and a six-card hand, the lobby, the table selection, the store, an out-of-credits
// popup, the daily challenges) from the written files, to judge the pieces together. Writes
// PREFIX-table.png, PREFIX-lobby.png and so on.
bool writeTablePreview(const std::string& prefix, const std::string& root, std::string& error);

}  // namespace assetgen
