/*
 * Turns float samples into 16-bit PCM, feeds them to LAME in chunks and gathers the MP3 stream in
 * memory before writing it in one go. The stream has to stay in memory until after the flush,
 * because its first frame is overwritten last. Each path out after lame_init closes the encoder.
 */
#include "Mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

bool encodeMp3(const std::vector<float>& samples, bool stereo, const std::string& path, std::string& error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = "lame_init failed";
        return false;
    }
    int channels = stereo ? 2 : 1;
    lame_set_num_channels(gf, channels);
    lame_set_in_samplerate(gf, 44100);
    lame_set_out_samplerate(gf, 44100);
    lame_set_brate(gf, 128);
    lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = "lame_init_params failed";
        return false;
    }
    // A frame is one sample per channel, so an odd trailing sample in stereo input is dropped.
    size_t frames = samples.size() / channels;
    std::vector<short> left(frames), right(stereo ? frames : 0);
    for (size_t i = 0; i < frames; ++i) {
        // Clamping first makes loud samples saturate instead of wrapping: 1.3 becomes 32767 and
        // -1.0 becomes -32767.
        auto pcm = [](float v) { return short(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
        left[i] = pcm(samples[i * channels]);
        if (stereo) right[i] = pcm(samples[i * 2 + 1]);
    }
    std::vector<unsigned char> out;
    const size_t chunk = 8192;
    // LAME's worst case for a chunk: 1.25 * 8192 + 7200 = 17440 bytes. The flush reuses this
    // buffer.
    std::vector<unsigned char> buf(size_t(1.25 * chunk) + 7200);
    for (size_t at = 0; at < frames; at += chunk) {
        int n = int(std::min(chunk, frames - at));
        int bytes = lame_encode_buffer(gf, left.data() + at, stereo ? right.data() + at : left.data() + at, n,
                                       buf.data(), int(buf.size()));
        if (bytes < 0) {
            lame_close(gf);
            error = "lame_encode_buffer failed";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + bytes);
    }
    int bytes = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (bytes > 0) out.insert(out.end(), buf.begin(), buf.begin() + bytes);
    // The first frame was left blank for the info frame; fill it in now that the length is known.
    std::vector<unsigned char> tag(4096);
    size_t tagBytes = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tagBytes > 0 && tagBytes <= out.size()) std::copy(tag.begin(), tag.begin() + tagBytes, out.begin());
    lame_close(gf);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Close comes first in the test so the file is closed even after a short write; buffered data
    // can still fail here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace assetgen
