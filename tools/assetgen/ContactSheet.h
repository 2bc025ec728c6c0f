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
