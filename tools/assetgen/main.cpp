// assetgen: draws every image, sprite sheet and sound of the game into a content folder.
//
//   assetgen --out DIR [--font FILE] [--jobs N]
//   assetgen --contact-sheet FILE.png [--out DIR] [--only TEXT]
//   assetgen --preview PREFIX --out DIR
//   assetgen --sound-stats
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "ContactSheet.h"
#include "Mp3.h"
#include "Sheets.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Written into every content folder we make, so a rebuild may clear it without risk.
const char* const kMarker = ".cardoria-assets";

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--font FILE] [--jobs N]\n"
                 "       assetgen --contact-sheet FILE.png [--out DIR] [--only TEXT]\n"
                 "       assetgen --preview PREFIX --out DIR\n"
                 "       assetgen --sound-stats\n");
}

// Runs task(i) for i in [0, count) on `jobs` threads; collects the failures.
template <typename Task>
std::vector<std::string> parallel(size_t count, unsigned jobs, Task task) {
    // Shared counter that hands out the work: next++ gives every index to exactly one thread, so a
    // slow task holds up only its own worker. jobs must be at least 1, because with 0 no thread
    // starts and the empty result would look like success.
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < jobs; ++t)
        workers.emplace_back([&] {
            // A worker stops once it draws an index at or past count. With count 3 and 2 jobs, the
            // threads share 0, 1 and 2, then draw 3 and 4 and leave.
            for (size_t i = next++; i < count; i = next++) {
                std::string error;
                if (!task(i, error)) {
                    // The lock covers only the failure list, so tasks run at the same time and
                    // must not write to shared state themselves. Messages end up in the order of
                    // failure, not of index.
                    std::lock_guard<std::mutex> g(lock);
                    failures.push_back(error);
                }
            }
        });
    // Joining before the return is what lets tasks capture the caller's locals by reference.
    for (std::thread& w : workers) w.join();
    return failures;
}

// Empties root and puts the marker back, or returns false. A folder that has content but no marker
// is refused before anything in it is deleted.
bool prepareRoot(const fs::path& root) {
    std::error_code ec;
    if (fs::exists(root, ec)) {
        bool ours = fs::exists(root / kMarker, ec);
        bool empty = fs::is_empty(root, ec);
        if (!ours && !empty) {
            std::fprintf(stderr, "assetgen: %s exists and was not made by assetgen; not touching it\n",
                         root.string().c_str());
            return false;
        }
        // Start from nothing, so no file of an older catalogue survives.
        for (const auto& e : fs::directory_iterator(root, ec)) fs::remove_all(e.path(), ec);
    }
    fs::create_directories(root, ec);
    std::ofstream(root / kMarker) << "content drawn by assetgen\n";
    // The calls above put their errors in ec without stopping, so the marker's presence is the
    // final test that the folder exists and can be written.
    return fs::exists(root / kMarker, ec);
}

// Returns the exit code: 0 only if every image, sound, sheet and the font were written, otherwise
// 1.
int generate(const std::string& out, const std::string& font, unsigned jobs) {
    fs::path root(out);
    if (!prepareRoot(root)) return 1;
    std::vector<ImageEntry> images = imageCatalog();
    std::vector<SheetEntry> sheets = sheetCatalog();
    std::vector<SoundEntry> sounds = soundCatalog();

    // One file per name: two pictures of the same bare name would shadow each other in the search path.
    std::map<std::string, std::string> byName;
    std::set<std::string> folders;
    for (const ImageEntry& entry : images) {
        // emplace leaves the map alone when the key is taken, so second is false even if the two
        // entries lie in different folders.
        if (!byName.emplace(baseName(entry.path), entry.path).second) {
            std::fprintf(stderr, "assetgen: %s is in the catalogue twice\n", baseName(entry.path).c_str());
            return 1;
        }
        folders.insert(fs::path(entry.path).parent_path().string());
    }
    for (const SoundEntry& s : sounds) folders.insert(fs::path(s.path).parent_path().string());
    for (const SheetEntry& s : sheets) folders.insert(fs::path(s.plist).parent_path().string());
    folders.insert(fs::path(kFontPath).parent_path().string());
    // Every target folder is made here, before the worker threads start writing into them.
    for (const std::string& f : folders) fs::create_directories(root / f);

    // Each task draws on its own Canvas and only reads the shared catalogue.
    std::vector<std::string> failures = parallel(images.size(), jobs, [&](size_t i, std::string& error) {
        const ImageEntry& entry = images[i];
        Canvas c(entry.width, entry.height);
        entry.draw(c);
        if (c.writePng((root / entry.path).string())) return true;
        error = "cannot write " + entry.path;
        return false;
    });
    std::vector<std::string> soundFailures = parallel(sounds.size(), jobs, [&](size_t i, std::string& error) {
        return encodeMp3(sounds[i].render(), sounds[i].stereo, (root / sounds[i].path).string(), error);
    });
    failures.insert(failures.end(), soundFailures.begin(), soundFailures.end());
    // Sheets are written one after another on this thread, once all image tasks have ended; byName
    // leads from a bare name to its catalogue path.
    for (const SheetEntry& sheet : sheets) {
        std::string error;
        if (!writeSheet(sheet, root.string(), byName, error)) failures.push_back(error);
    }
    std::error_code ec;
    fs::copy_file(font, root / kFontPath, fs::copy_options::overwrite_existing, ec);
    if (ec) failures.push_back("cannot copy the font " + font + ": " + ec.message());

    // Failures are gathered up to this point, so one run reports all of them.
    for (const std::string& f : failures) std::fprintf(stderr, "assetgen: %s\n", f.c_str());
    if (!failures.empty()) return 1;
    std::printf("assetgen: %zu images, %zu sprite sheets, %zu sounds and the font in %s\n", images.size(),
                sheets.size(), sounds.size(), out.c_str());
    return 0;
}

// Length, peak and loudness of every sound, and of each bar of the music, to balance them by ear
// and by number.
int soundStats() {
    for (const SoundEntry& s : soundCatalog()) {
        std::vector<float> pcm = s.render();
        int channels = s.stereo ? 2 : 1;
        double peak = 0, sum = 0;
        for (float v : pcm) {
            peak = std::max(peak, double(std::fabs(v)));
            sum += double(v) * v;
        }
        // Samples of both channels are counted in pcm, hence the division: 88200 stereo samples
        // are 44100 per channel, or 1 second.
        double seconds = pcm.size() / double(channels) / 44100.0;
        // The max keeps an empty sound from dividing by zero; its rms prints as 0.
        std::printf("%-28s %6.2f s  peak %.2f  rms %.3f\n", s.path.c_str(), seconds, peak,
                    std::sqrt(sum / std::max<size_t>(1, pcm.size())));
        // Only sounds above 10 seconds get the bar listing. A bar is 2.5 seconds, 220500 samples
        // in stereo. A remainder shorter than a bar is left out: 12 seconds of stereo print 4
        // bars.
        if (seconds > 10) {
            size_t bar = size_t(2.5 * 44100) * channels;
            for (size_t at = 0; at + bar <= pcm.size(); at += bar) {
                double e = 0;
                for (size_t i = at; i < at + bar; ++i) e += double(pcm[i]) * pcm[i];
                std::printf("   bar %2zu rms %.3f\n", at / bar + 1, std::sqrt(e / bar));
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", sheet, only, preview;
    // hardware_concurrency may return 0, which becomes 1, and 16 cores give 8. --jobs may go above
    // 8, but text that atoi reads as 0 or less becomes 1.
    unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        // Returns the argument after a matching flag and moves i past it. A flag at the very end
        // has no value, so it yields nullptr, falls through the chain and ends in usage.
        auto value = [&](const char* flag) -> const char* {
            if (std::strcmp(argv[i], flag) != 0) return nullptr;
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (const char* v = value("--out"))
            out = v;
        else if (const char* v2 = value("--font"))
            font = v2;
        else if (const char* v3 = value("--contact-sheet"))
            sheet = v3;
        else if (const char* v4 = value("--only"))
            only = v4;
        else if (const char* v6 = value("--preview"))
            preview = v6;
        else if (std::strcmp(argv[i], "--sound-stats") == 0)
            return soundStats();
        else if (const char* v5 = value("--jobs"))
            jobs = unsigned(std::max(1, std::atoi(v5)));
        else {
            usage();
            return 2;
        }
    }
    // The modes are tried in a fixed order: preview wins over contact sheet, and both win over a
    // full build, so neither reaches the clearing of the folder in generate.
    if (!preview.empty()) {
        std::string error;
        // With out empty the second half is not evaluated and error stays blank, which is why the
        // message is chosen by out.
        if (out.empty() || !writeTablePreview(preview, out, error)) {
            std::fprintf(stderr, "assetgen: %s\n", out.empty() ? "--preview needs --out DIR" : error.c_str());
            return 1;
        }
        return 0;
    }
    if (!sheet.empty()) {
        std::string error;
        if (!writeContactSheet(sheet, out, only, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // Exit code 2 means a bad command line, 1 a run that failed.
    if (out.empty()) {
        usage();
        return 2;
    }
    return generate(out, font, jobs);
}
