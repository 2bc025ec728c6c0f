#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Encodes 44.1 kHz samples (interleaved when stereo) as a 128 kbit/s MP3 file with a LAME info
// frame, so players can trim the encoder delay.
bool encodeMp3(const std::vector<float>& samples, bool stereo, const std::string& path, std::string& error);

}  // namespace assetgen
