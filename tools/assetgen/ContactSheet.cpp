#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "Catalog.h"

namespace assetgen {

namespace {

struct Entry {
    std::string path;
    cairo_surface_t* image;
};

}  // namespace

bool writeContactSheet(const std::string& file, const std::string& root, const std::string& only,
                       std::string& error) {
    std::vector<Entry> entries;
    if (!root.empty()) {
        std::vector<std::string> paths;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".png")
                paths.push_back(std::filesystem::relative(e.path(), root).generic_string());
        std::sort(paths.begin(), paths.end());
        for (const std::string& p : paths) {
            if (!only.empty() && p.find(only) == std::string::npos) continue;
            cairo_surface_t* s = cairo_image_surface_create_from_png((root + "/" + p).c_str());
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                error = "cannot read " + p;
                return false;
            }
            entries.push_back({p, s});
        }
    } else {
        for (const ImageSpec& spec : imageCatalog()) {
            if (!only.empty() && spec.path.find(only) == std::string::npos) continue;
            Canvas c(spec.width, spec.height);
            spec.draw(c);
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
            cairo_t* cr = cairo_create(s);
            cairo_set_source_surface(cr, c.surface(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            entries.push_back({spec.path, s});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.path < b.path; });
    }
    if (entries.empty()) {
        error = "no pictures to show";
        return false;
    }
    // Big pictures get a big cell, the rest a small one.
    const int columns = 12, cellW = 220, cellH = 200, bigH = 2 * cellH - 30, labelH = 28;
    struct Placed {
        const Entry* e;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, std::string>> headers;
    int y = 0, col = 0, rowH = 0;
    std::string folder = "\x01";
    for (const Entry& e : entries) {
        std::string f = e.path.find('/') == std::string::npos ? "" : e.path.substr(0, e.path.rfind('/'));
        int iw = cairo_image_surface_get_width(e.image), ih = cairo_image_surface_get_height(e.image);
        bool big = iw > cellW * 1.6 || ih > cellH * 1.6;
        int span = big ? 2 : 1;
        if (f != folder) {
            if (col > 0) y += rowH;
            headers.push_back({y, f.empty() ? "(root)" : f});
            y += 40;
            col = 0;
            rowH = 0;
            folder = f;
        }
        if (col + span > columns) {
            y += rowH;
            col = 0;
            rowH = 0;
        }
        placed.push_back({&e, col * cellW, y, span * cellW, big ? bigH + labelH : cellH});
        rowH = std::max(rowH, big ? bigH + labelH : cellH);
        col += span;
    }
    y += rowH;
    Canvas sheet(columns * cellW, y + 10);
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, sheet.width(), sheet.height());
    sheet.color(hex(0x30333A));
    sheet.fill();
    TextStyle head;
    head.px = 22;
    head.align = Align::Left;
    head.color = hex(0xFFE7A3);
    for (const auto& h : headers) sheet.text(h.second, 12, h.first + 22, head);
    TextStyle label;
    label.px = 11;
    label.bold = false;
    label.color = hex(0xE8E8E8);
    for (const Placed& p : placed) {
        int iw = cairo_image_surface_get_width(p.e->image), ih = cairo_image_surface_get_height(p.e->image);
        double boxW = p.w - 16, boxH = p.h - labelH - 10;
        double s = std::min({1.0, boxW / iw, boxH / ih});
        double dw = iw * s, dh = ih * s;
        double dx = p.x + (p.w - dw) / 2, dy = p.y + 6 + (boxH - dh) / 2;
        // Checkerboard shows transparency.
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, dw, dh);
        cairo_clip(cr);
        for (int cy = 0; cy * 8 < dh + 8; ++cy)
            for (int cx = 0; cx * 8 < dw + 8; ++cx) {
                cairo_rectangle(cr, dx + cx * 8, dy + cy * 8, 8, 8);
                sheet.color((cx + cy) % 2 ? hex(0x4A4E57) : hex(0x3C4048));
                cairo_fill(cr);
            }
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, p.e->image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        label.maxWidth = p.w - 8;
        std::string name = baseName(p.e->path) + "  " + std::to_string(iw) + "x" + std::to_string(ih);
        sheet.text(name, p.x + p.w / 2.0, p.y + p.h - labelH / 2.0 - 2, label);
    }
    for (Entry& e : entries) cairo_surface_destroy(e.image);
    if (!sheet.writePng(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace assetgen
