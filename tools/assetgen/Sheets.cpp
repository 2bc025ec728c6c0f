// Sprite sheets: the frames of a sheet packed into one atlas image, described by a property list
// (format 2) that the engine's sprite-frame cache reads.
#include "Sheets.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// One picture and its place in the atlas. The image is a plain pointer, so copies made while
// sorting share it; writeSheet releases each surface once at the end.
struct Frame {
    std::string name;
    cairo_surface_t* image = nullptr;
    int w = 0, h = 0, x = 0, y = 0;
};

// Clear pixels between frames and along the atlas edges, so that smooth scaling does not pick up a
// neighbour's colours.
const int kPadding = 2;

// Shelf packing at a fixed atlas width; returns the height used, or -1 when a frame is too wide.
int pack(std::vector<Frame>& frames, int width) {
    // Frames fill a row from left to right, and y moves down by the tallest one when the next does
    // not fit. At width 256, three frames of 100 x 50 go to (2, 2), (104, 2) and (2, 54), and the
    // result is 106. Frames are taken in the order given, so sorting by height beforehand keeps
    // rows tight.
    int x = kPadding, y = kPadding, shelf = 0;
    for (Frame& f : frames) {
        // Without this test a frame wider than the atlas would be placed over its edge even on a
        // fresh row.
        if (f.w + 2 * kPadding > width) return -1;
        if (x + f.w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.w + kPadding;
        shelf = std::max(shelf, f.h);
    }
    return y + shelf + kPadding;
}

// Cuts at the last dot only, so "a.b.plist" gives "a.b"; a name without a dot is returned whole.
std::string stemOf(const std::string& file) {
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

bool writeSheet(const SheetEntry& sheet, const std::string& root,
                const std::map<std::string, std::string>& imagePaths, std::string& error) {
    // Surfaces gathered here are released at the very end. For that reason a failure sets error
    // and ok and falls through instead of returning at once.
    std::vector<Frame> frames;
    bool ok = true;
    for (const std::string& name : sheet.frames) {
        auto it = imagePaths.find(name);
        if (it == imagePaths.end()) {
            error = sheet.plist + ": no image for frame " + name;
            ok = false;
            break;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png((root + "/" + it->second).c_str());
        // Cairo reports a failed read through the status of the returned surface, which still has
        // to be destroyed. It is done here because this surface never enters the list.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            error = sheet.plist + ": cannot read " + it->second;
            ok = false;
            break;
        }
        frames.push_back({name, s, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
    }
    if (ok) {
        // Tallest first, names breaking ties, so the layout never depends on anything but the list.
        std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
            return a.h != b.h ? a.h > b.h : a.name < b.name;
        });
        int bestW = 0, bestH = 0;
        for (int w : {256, 512, 1024, 2048}) {
            int h = pack(frames, w);
            // A width that is too narrow, or needs too much height, is passed over. The limit of
            // 2048 is itself a multiple of 4, so the rounding below cannot exceed it.
            if (h < 0 || h > 2048) continue;
            // Rounds up to a multiple of 4: 105 becomes 108 and 108 stays.
            h = (h + 3) / 4 * 4;
            // The smallest area wins; on a tie the strict comparison keeps the narrower width
            // tried earlier.
            if (bestW == 0 || long(w) * h < long(bestW) * bestH) {
                bestW = w;
                bestH = h;
            }
        }
        if (bestW == 0) {
            error = sheet.plist + ": frames do not fit a 2048 atlas";
            ok = false;
        } else {
            // Each trial overwrote the positions, so the frames now hold those of the last width
            // tried. Packing again restores the layout that won.
            pack(frames, bestW);
            cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bestW, bestH);
            cairo_t* cr = cairo_create(atlas);
            for (const Frame& f : frames) {
                // The offset puts the image's own corner at (x, y), and the rectangle limits the
                // fill to that frame.
                cairo_set_source_surface(cr, f.image, f.x, f.y);
                cairo_rectangle(cr, f.x, f.y, f.w, f.h);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            // "ui/cards.plist" splits into the folder "ui" and the name "cards.plist", and the
            // atlas becomes "ui/cards.png".
            std::string folder = sheet.plist.substr(0, sheet.plist.rfind('/'));
            std::string plistName = sheet.plist.substr(sheet.plist.rfind('/') + 1);
            std::string atlasName = stemOf(plistName) + ".png";
            if (cairo_surface_write_to_png(atlas, (root + "/" + folder + "/" + atlasName).c_str()) !=
                CAIRO_STATUS_SUCCESS) {
                error = sheet.plist + ": cannot write its atlas";
                ok = false;
            }
            cairo_surface_destroy(atlas);
            // The list is written only once the atlas is on disk, as it names that file.
            if (ok) {
                // Frames listed in the sheet's own order.
                std::vector<const Frame*> byList;
                for (const std::string& name : sheet.frames)
                    for (const Frame& f : frames)
                        if (f.name == name) byList.push_back(&f);
                std::ostringstream out;
                out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
                // Frames are stored whole and upright, so the offset is zero, rotated is false and
                // the source size equals the packed size. Trimming or turning frames in pack would
                // mean changing these entries too.
                for (const Frame* f : byList) {
                    out << "    <key>" << f->name << "</key>\n    <dict>\n"
                        << "      <key>frame</key>\n      <string>{{" << f->x << "," << f->y << "},{" << f->w
                        << "," << f->h << "}}</string>\n"
                        << "      <key>offset</key>\n      <string>{0,0}</string>\n"
                        << "      <key>rotated</key>\n      <false/>\n"
                        << "      <key>sourceColorRect</key>\n      <string>{{0,0},{" << f->w << "," << f->h
                        << "}}</string>\n"
                        << "      <key>sourceSize</key>\n      <string>{" << f->w << "," << f->h
                        << "}</string>\n"
                        << "    </dict>\n";
                }
                out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                    << "    <key>format</key>\n    <integer>2</integer>\n"
                    << "    <key>textureFileName</key>\n    <string>" << atlasName << "</string>\n"
                    << "    <key>size</key>\n    <string>{" << bestW << "," << bestH << "}</string>\n"
                    << "  </dict>\n</dict>\n</plist>\n";
                std::ofstream file(root + "/" + sheet.plist, std::ios::binary);
                file << out.str();
                // A file that could not be opened is caught here as well, since writing to it
                // leaves the stream in a failed state.
                if (!file) {
                    error = sheet.plist + ": cannot write";
                    ok = false;
                }
            }
        }
    }
    for (Frame& f : frames) cairo_surface_destroy(f.image);
    return ok;
}

}  // namespace assetgen
