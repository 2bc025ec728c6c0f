#pragma once

#include <map>
#include <string>

#include "Catalog.h"

namespace assetgen {

// Packs the sheet's frames (read back from the written images, `imagePaths` maps a frame name to
// its path under `root`) into "<sheet>.png" beside the property list, and writes the list.
bool writeSheet(const SheetEntry& sheet, const std::string& root,
                const std::map<std::string, std::string>& imagePaths, std::string& error);

}  // namespace assetgen
