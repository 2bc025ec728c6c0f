/*
 * Shows the generated art in two ways for checking by eye. The contact sheet gathers pictures from
 * disk or straight from the catalogue, lays them out by folder in a first pass that finds the
 * height, and paints them in a second. The screen previews place written PNG files on a Stage
 * where the game would put them, with sample texts on top, and their files must exist beforehand.
 * Both report failure by returning false with a message in error.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "Catalog.h"

namespace assetgen {

namespace {

// A plain pair without a destructor: the surface is owned by writeContactSheet, which destroys it
// once the sheet is painted.
struct Entry {
    std::string path;
    cairo_surface_t* image;
};

}  // namespace

// With a root the PNG files below it are shown; with an empty root each catalogue picture is drawn
// afresh. A non-empty only keeps the paths that contain it anywhere, so "chips" also matches file
// names. error is written only when the result is false. A root that can't be opened makes the
// directory iterator throw.
bool writeContactSheet(const std::string& file, const std::string& root, const std::string& only,
                       std::string& error) {
    std::vector<Entry> entries;
    if (!root.empty()) {
        std::vector<std::string> paths;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".png")
                paths.push_back(std::filesystem::relative(e.path(), root).generic_string());
        // Directory iteration has no defined order. Sorting makes the sheet repeatable and brings
        // the files of a folder together, which the headings below depend on.
        std::sort(paths.begin(), paths.end());
        for (const std::string& p : paths) {
            if (!only.empty() && p.find(only) == std::string::npos) continue;
            cairo_surface_t* s = cairo_image_surface_create_from_png((root + "/" + p).c_str());
            // Cairo never returns a null pointer here but a surface in an error state, so the
            // status has to be asked, and even a failed surface must be destroyed.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                error = "cannot read " + p;
                return false;
            }
            entries.push_back({p, s});
        }
    } else {
        for (const ImageEntry& entry : imageCatalog()) {
            if (!only.empty() && entry.path.find(only) == std::string::npos) continue;
            Canvas c(entry.width, entry.height);
            entry.draw(c);
            // The canvas ends with this turn of the loop, so its pixels are copied to a surface
            // that can be kept. A new ARGB32 surface is fully transparent, and painting onto it
            // preserves the picture's own transparency.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
            cairo_t* cr = cairo_create(s);
            cairo_set_source_surface(cr, c.surface(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            entries.push_back({entry.path, s});
        }
        // Gives the same order as the branch that reads files. Without it, pictures of one folder
        // that the catalogue adds in different places would each open another heading.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.path < b.path; });
    }
    // Reached when the filter matches nothing or the folder holds no PNG file.
    if (entries.empty()) {
        error = "no pictures to show";
        return false;
    }
    // Big pictures get a big cell, the rest a small one.
    const int columns = 12, cellW = 220, cellH = 200, bigH = 2 * cellH - 30, labelH = 28;
    // The cell in sheet pixels, label strip included. e points into entries, so that vector must
    // not grow or be sorted from here on.
    struct Placed {
        const Entry* e;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, std::string>> headers;
    int y = 0, col = 0, rowH = 0;
    // A value that no picture's folder has, so the first picture always opens a heading, even when
    // it lies directly in the root.
    std::string folder = "\x01";
    for (const Entry& e : entries) {
        std::string f = e.path.find('/') == std::string::npos ? "" : e.path.substr(0, e.path.rfind('/'));
        int iw = cairo_image_surface_get_width(e.image), ih = cairo_image_surface_get_height(e.image);
        // The limits are 352 wide and 320 high, and passing one is enough: a table tile of 292 by
        // 392 is big because of its height. Pictures a little over a cell stay small and are
        // shrunk.
        bool big = iw > cellW * 1.6 || ih > cellH * 1.6;
        int span = big ? 2 : 1;
        // A new folder starts on a fresh row. The open row is closed only if something is in it,
        // and the heading's place is noted before the 40 pixels it takes are added.
        if (f != folder) {
            if (col > 0) y += rowH;
            headers.push_back({y, f.empty() ? "(root)" : f});
            y += 40;
            col = 0;
            rowH = 0;
            folder = f;
        }
        // Checked before placing, so a big picture never sticks out: at column 11 it would need 13
        // columns, and it moves to the next row while the last cell stays empty.
        if (col + span > columns) {
            y += rowH;
            col = 0;
            rowH = 0;
        }
        placed.push_back({&e, col * cellW, y, span * cellW, big ? bigH + labelH : cellH});
        // A row can mix cells 200 and 398 high, and the next row must clear the tallest.
        rowH = std::max(rowH, big ? bigH + labelH : cellH);
        col += span;
    }
    // The last row is still open after the loop. Only now is the height known, which is why the
    // sheet is created after the layout.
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
        // The 1.0 keeps small pictures at their true size; larger ones shrink evenly until both
        // sides fit. In a big cell the box is 424 by 360, so a 1024 by 768 background gets min(1,
        // 0.414, 0.469) = 0.414 and becomes 424 by 318.
        double s = std::min({1.0, boxW / iw, boxH / ih});
        double dw = iw * s, dh = ih * s;
        double dx = p.x + (p.w - dw) / 2, dy = p.y + 6 + (boxH - dh) / 2;
        // Checkerboard shows transparency.
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, dw, dh);
        // The squares run past the right and lower edges; the clip cuts them off at the picture's
        // border.
        cairo_clip(cr);
        for (int cy = 0; cy * 8 < dh + 8; ++cy)
            for (int cx = 0; cx * 8 < dw + 8; ++cx) {
                cairo_rectangle(cr, dx + cx * 8, dy + cy * 8, 8, 8);
                sheet.color((cx + cy) % 2 ? hex(0x4A4E57) : hex(0x3C4048));
                cairo_fill(cr);
            }
        // Comes after the checkerboard, so its squares stay 8 pixels wide whatever the scale.
        // Moving before scaling keeps dx and dy in sheet pixels.
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, p.e->image, 0, 0);
        cairo_paint(cr);
        // Takes back clip, offset and scale. Otherwise the label below the picture would be cut
        // away and misplaced.
        cairo_restore(cr);
        label.maxWidth = p.w - 8;
        // Gives the true size of the picture, not the shrunken one on the sheet.
        std::string name = baseName(p.e->path) + "  " + std::to_string(iw) + "x" + std::to_string(ih);
        sheet.text(name, p.x + p.w / 2.0, p.y + p.h - labelH / 2.0 - 2, label);
    }
    // Only after the last paint, since placed still refers to these surfaces, and before writing,
    // so that they are freed whether or not that succeeds.
    for (Entry& e : entries) cairo_surface_destroy(e.image);
    if (!sheet.writePng(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace assetgen

namespace assetgen {

namespace {

// A screen of 1024 by 768 with y counted from the bottom. Each call paints at once over what is
// there, so callers go from back to front. Unreadable files are remembered and not reported until
// finish, which therefore has to be the last call.
class Stage {
public:
    Stage(const std::string& root) : root_(root), canvas_(1024, 768) {}
    // Draws the named file centred at design point (x, y), y up from the bottom.
    bool put(const std::string& path, double x, double y, double scale = 1.0, double ax = 0.5,
             double ay = 0.5) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((root_ + "/" + path).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            // Painting goes on after a missing file, so one run names all of them. That is why the
            // previews can ignore the result of put.
            missing_ += path + " ";
            return false;
        }
        double w = cairo_image_surface_get_width(s) * scale, h = cairo_image_surface_get_height(s) * scale;
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        // ax and ay say which point of the picture lies on (x, y), from its lower left corner; 0.5
        // is the middle. The canvas counts y from the top, hence the flip: the 150 high bottom
        // panel at y 75 starts at 768 - 75 - 75 = 618 and ends at the lower edge.
        cairo_translate(cr, x - ax * w, 768 - y - (1 - ay) * h);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        return true;
    }
    void label(const std::string& text, double x, double y, double px, const Rgb& color = hex(0xFFFFFF)) {
        TextStyle st;
        st.px = px;
        st.color = color;
        canvas_.text(text, x, 768 - y, st);
    }
    // Size of a written picture; (0, 0) when it cannot be read.
    std::pair<double, double> size(const std::string& path) const {
        // Reads the file again on each call. A failed read isn't added to missing_ here; that
        // happens when the same path is put.
        cairo_surface_t* s = cairo_image_surface_create_from_png((root_ + "/" + path).c_str());
        std::pair<double, double> out{0, 0};
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            out = {double(cairo_image_surface_get_width(s)), double(cairo_image_surface_get_height(s))};
        cairo_surface_destroy(s);
        return out;
    }
    void label(const std::string& text, double x, double y, double px, Align align, const Rgb& color) {
        TextStyle st;
        st.px = px;
        st.color = color;
        st.align = align;
        canvas_.text(text, x, 768 - y, st);
    }
    // Darkens everything painted so far, so it belongs after the background and before the popup.
    void dim(double alpha) {
        cairo_rectangle(canvas_.cr(), 0, 0, 1024, 768);
        canvas_.color(hex(0x000000, alpha));
        canvas_.fill();
    }
    // Writes no file at all when a picture was missing, so a preview with holes is never left
    // behind as a result.
    bool finish(const std::string& file, std::string& error) {
        if (!missing_.empty()) {
            error = "missing: " + missing_;
            return false;
        }
        if (!canvas_.writePng(file)) {
            error = "cannot write " + file;
            return false;
        }
        return true;
    }
    Canvas& canvas() { return canvas_; }
    const std::string& missing() const { return missing_; }

private:
    std::string root_;
    Canvas canvas_;
    std::string missing_;
};

}  // namespace

namespace {

bool tablePreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    // cw and ch are the card size from the catalogue, repeated as numbers; the distances between
    // cards are fractions of them.
    const double W = 1024, H = 768, cw = 80, ch = 112;
    st.put("largeBG/gameplayBG.png", W / 2, H / 2);
    st.put("gamePlay/gamelogo.png", 0.5 * W, 0.6 * H);
    st.put("gamePlay/chipsetBoard.png", W / 2, H - 40);
    st.put("Cards/card-holder.png", W - 70, H - 70);
    st.put("Cards/card_back.png", W - 70, H - 70, 0.9);
    st.put("Cards/card-collector.png", 150, H - 72);
    st.put("Cards/card_back.png", 150, H - 72, 0.9);
    st.put("sideMenu/menubutton.png", 40, H - 40);
    st.put("gamePlay/maxmin_bar.png", 150, H - 150);
    st.label("MIN  $10\nMAX  $1000", 150, H - 150, 16);
    // Dealer: up card and a hole card, one card width apart around the centre.
    st.put("Cards/spades/card25.png", 0.5 * W - cw / 2, 0.78 * H);
    st.put("Cards/card_back.png", 0.5 * W + cw / 2, 0.78 * H);
    st.put("HandStatus/scorebar.png", 0.5 * W - cw - 4, 0.78 * H + ch / 2);
    st.label("10", 0.5 * W - cw - 4, 0.78 * H + ch / 2, 16);
    // Seats: bet circles, bet boxes, chips.
    const double seatX[3] = {0.85 * W, 0.5 * W, 0.15 * W}, seatY[3] = {0.43 * H, 0.28 * H, 0.43 * H};
    for (int s = 0; s < 3; ++s) {
        st.put("gamePlay/circle.png", seatX[s], seatY[s]);
        // 52 is half of the bet circle and 19 half of the box, so the box hangs directly below the
        // circle.
        st.put("HandStatus/valuebox.png", seatX[s], seatY[s] - 52 - 19);
        st.label(s == 1 ? "200" : "150", seatX[s], seatY[s] - 52 - 19, 20);
        const char* stack[3] = {"chips/chips100_s.png", "chips/chips50_s.png", "chips/chips100_s.png"};
        for (int k = 0; k < 3; ++k) st.put(stack[k], seatX[s], seatY[s] + k * 2.8);
    }
    // Seat 0: six cards, 0.45 card widths apart around the seat.
    const char* six[6] = {"Cards/clubs/card1.png",     "Cards/hearts/card40.png", "Cards/spades/card13.png",
                          "Cards/diamonds/card27.png", "Cards/clubs/card2.png",   "Cards/hearts/card39.png"};
    // Half a circle plus half a card above the seat, so the cards stand on the upper edge of the
    // circle.
    double y0 = seatY[0] + 52 + ch / 2;
    for (int k = 0; k < 6; ++k) st.put(six[k], seatX[0] - cw + k * 0.45 * cw, y0);
    st.put("HandStatus/scorebar.png", seatX[0] - 1.5 * cw, y0 + ch / 2);
    st.label("19", seatX[0] - 1.5 * cw, y0 + ch / 2, 16);
    // Seat 1 split: second hand on the circle, first hand a card height above.
    double second = seatY[1] - 52 + ch / 2, first = second + 1.05 * ch;
    // This hand's lower edge meets the circle's lower edge, so the cards cover the bet. The first
    // hand is 117.6 higher, which leaves 5.6 pixels between the two.
    st.put("Cards/hearts/card46.png", seatX[1] - 0.2 * cw, second);
    st.put("Cards/spades/card22.png", seatX[1] + 0.25 * cw, second);
    st.put("Cards/diamonds/card33.png", seatX[1] - 0.2 * cw, first);
    st.put("Cards/clubs/card12.png", seatX[1] + 0.25 * cw, first);
    st.put("HandStatus/valuebox.png", seatX[1] - 1.2 * cw, first);
    st.label("WIN", seatX[1] - 1.2 * cw, first, 18);
    // Seat 2: blackjack.
    double y2 = seatY[2] + 52 + ch / 2;
    st.put("Cards/spades/card13.png", seatX[2] - 0.2 * cw, y2);
    st.put("Cards/hearts/card49.png", seatX[2] + 0.25 * cw, y2);
    st.put("HandStatus/valuebox.png", seatX[2] + 0.25 * cw + cw / 2 + 0.45 * 138, y2);
    st.label("BLACKJACK", seatX[2] + 0.25 * cw + cw / 2 + 0.45 * 138, y2, 17);
    st.put("gamePlay/arrow.png", seatX[1], first + ch / 2 + 24);
    st.put("HandStatus/note_base.png", seatX[0], seatY[0] + 52 + 38 + 150);
    st.label("You don't have\nenough balance!", seatX[0], seatY[0] + 52 + 38 + 154, 18);
    // Bottom panel, chip set, buttons, balance.
    st.put("gamePlay/bottom_panel.png", W / 2, 75);
    const char* chips[4] = {"chips/chips100_s.png", "chips/chips50_s.png", "chips/chips20_s.png",
                            "chips/chips10_s_tap.png"};
    // The drops are shares of the drawn chip size, 56 * 1.2 = 67.2, and bend the row: y goes 105,
    // 70.7, 44.5, 41.2. There are three of them for four chips, so the last chip must not read
    // one.
    double cx = 0.04 * W, cy = 0.7 * 150, drop[3] = {0.51, 0.39, 0.05};
    for (int k = 0; k < 4; ++k) {
        // The glow goes below socket and chip, and marks the last chip, the one shown pressed, as
        // the selected one.
        if (k == 3) st.put("chips/chips_glow.png", cx, cy, 1.2);
        st.put("chips/chips_base.png", cx, cy);
        st.put(chips[k], cx, cy, 1.2);
        if (k < 3) {
            cx += 56 * 1.2;
            cy -= drop[k] * 56 * 1.2;
        }
    }
    const char* buttons[5] = {"gamePlay/hitbutton.png", "gamePlay/standbutton.png",
                              "gamePlay/doublebutton.png", "gamePlay/surrenderbutton.png",
                              "gamePlay/hintbutton.png"};
    for (int k = 0; k < 5; ++k) st.put(buttons[k], 380 + k * 140, 40);
    // Centred on the second button, STAND. At 160 by 76 it is larger than the button and shines
    // out around it.
    st.put("gamePlay/button_glow.png", 380 + 140, 40);
    st.put("gamePlay/splitbutton_tap.png", 380 + 2 * 140, 100);
    st.put("gamePlay/currentbalance.png", W - 150, 100);
    st.put("gamePlay/deal_timebar.png", W - 110, H - 160);
    st.label("29:41", W - 80, H - 160, 18);
    return st.finish(file, error);
}

bool lobbyPreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    const double W = 1024, H = 768;
    st.put("largeBG/lobbybg.png", W / 2, H / 2);
    st.put("lobbyAssests/titleart.png", W / 2, 0.65 * H);
    st.put("playBtnKeys/playbutton.png", W / 2, 0.3 * H);
    auto [pw, ph] = st.size("lobbyAssests/lowerpanel.png");
    st.put("lobbyAssests/lowerpanel.png", W / 2, ph / 2);
    st.put("lobbyAssests/dailychallengebutton.png", 0.08 * pw, 0.6 * ph);
    st.put("lobbyAssests/timerbutton.png", 0.92 * pw, 0.5 * ph);
    st.label("00:59:59", 0.92 * pw, 0.5 * ph, 30);
    double bw = st.size("lobbyAssests/moreappsbutton.png").first;
    double x = 0.23 * pw;
    st.put("lobbyAssests/settingsbutton.png", x, 0.5 * ph);
    for (const char* b : {"moreappsbutton", "buychipsbuttonLobby", "highscoreanroidbutton", "statbutton",
                          "instructionbutton", "fbbutton"}) {
        double w = st.size(std::string("lobbyAssests/") + b + ".png").first;
        // From centre to centre is half a button plus 0.58 of one, 92.88 pixels for a width of 86.
        // Starting at 235.5, the last button ends up at 792.8, clear of the timer plate on the
        // right.
        x = x + bw / 2 + 0.58 * bw;  // the previous button has the same width
        st.put(std::string("lobbyAssests/") + b + ".png", x, 0.5 * ph);
        bw = w;
    }
    return st.finish(file, error);
}

bool selectionPreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    const double W = 1024, H = 768;
    st.put("largeBG/tableselection_bg.png", W / 2, H / 2);
    st.put("TableSelection/selectyourtable_nametab.png", 0.5 * W, 0.96 * H);
    st.put("TableSelection/decks1.png", 0.165 * W, 0.48 * H);
    st.put("TableSelection/decks2_tap.png", 0.5 * W, 0.48 * H);
    st.put("TableSelection/decks3.png", 0.835 * W, 0.48 * H);
    st.put("playBtnKeys/playbutton.png", 0.5 * W, 0.1 * H);
    // Anchored by its upper left corner, so it sits exactly in the corner of the screen whatever
    // its size.
    st.put("TableSelection/homebutton.png", 0, H, 1.0, 0.0, 1.0);
    return st.finish(file, error);
}

bool storePreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    const double W = 1024, H = 768;
    st.put("largeBG/lobbybg.png", W / 2, H / 2);
    st.dim(160 / 255.0);
    auto [gw, gh] = st.size("IAPAssests/girlIAP.png");
    auto [bw, bh] = st.size("IAPAssests/chipsstore_tablebase.png");
    double shift = 0.47 * gw;
    // The board moves right to make room for the figure, and further still when the screen is wide
    // enough. Here shift is 0.47 * 260 = 122.2 and bx = 512 + 122.2 + 103.9 = 738.1. The figure is
    // painted first, so the board covers the few pixels where they overlap.
    double bx = W / 2 + shift + (W >= bw + shift ? 0.85 * shift : 0);
    st.put("IAPAssests/girlIAP.png", bx - bw / 2 - shift, gh / 2);
    st.put("IAPAssests/chipsstore_tablebase.png", bx, bh / 2);
    const char* packs[6] = {"30thousand_bar_offerexpire.png",      "1lakh20thousand_bar_offerexpire.png",
                            "4lakh50thousand_bar_offerexpire.png", "15lakh_bar_offerexpire.png",
                            "3million_bar_offerexpire.png",        "6million_bar_offerexpire.png"};
    auto [pw, ph] = st.size(std::string("IAPAssests/") + packs[0]);
    for (int i = 0; i < 6; ++i) {
        // The bars are stacked without gaps from the bottom up, smallest pack lowest. With a
        // height of 88 they reach from 48.4 to 576.4, inside the board's 620.
        double py = 1.05 * ph + i * ph;
        st.put(std::string("IAPAssests/") + packs[i], bx, py);
        st.put("IAPAssests/iapbuybutton.png", bx - pw / 2 + 0.85 * pw, py - ph / 2 + 0.45 * ph);
    }
    st.put("IAPAssests/200bonus.png", bx - bw / 2 - 0.03 * bw, 0.95 * bh);
    auto [tw, th] = st.size("IAPAssests/offerexpires_nametab.png");
    st.put("IAPAssests/offerexpires_nametab.png", bx, H, 1.0, 0.5, 1.0);
    st.label("23:59:59", bx - tw / 2 + 0.74 * tw, H - th + 0.7 * th, 17.5, Align::Center, hex(0xFFFFFF));
    st.put("IAPAssests/IAPcrossbutton.png", bx + 0.46 * bw, bh / 2 + 0.44 * bh);
    return st.finish(file, error);
}

bool popupPreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    const double W = 1024, H = 768;
    st.put("largeBG/gameplayBG.png", W / 2, H / 2);
    st.dim(160 / 255.0);
    auto [bw, bh] = st.size("IAPAssests/outofcredit_base.png");
    double cx = W / 2, cy = H / 2, left = cx - bw / 2, bottom = cy - bh / 2;
    st.put("IAPAssests/outofcredit_base.png", cx, cy);
    const char* packs[3] = {"outOfCredit_5lakh_bar.png", "outOfCredit_1million_bar.png",
                            "outOfCredit_2million_bar.png"};
    auto [pw, ph] = st.size(std::string("IAPAssests/") + packs[0]);
    for (int i = 0; i < 3; ++i) {
        // Cards go from right to left, one card width apart: 198 + 628 - 114 = 712, then 512 and
        // 312. The smallest of the three packs is thus on the right, and the middle card is
        // centred on the popup.
        double px = left + bw - 0.57 * pw - i * pw, py = bottom + 0.37 * bh;
        st.put(std::string("IAPAssests/") + packs[i], px, py);
        st.put("IAPAssests/iapbuybutton.png", px, py - ph / 2 + 0.05 * ph);
    }
    st.put("IAPAssests/outofcredits_nametab.png", left + 0.005 * bw, bottom + 0.97 * bh, 1.0, 0.0, 0.0);
    auto [tw, th] = st.size("IAPAssests/specialoffer_tab.png");
    st.put("IAPAssests/specialoffer_tab.png", cx, bottom + 0.82 * bh);
    st.put("IAPAssests/100bonus.png", cx - tw / 2 - 0.1 * tw, bottom + 0.82 * bh);
    st.put("GameMenu/closebutton.png", cx + 0.43 * bw, cy + 0.53 * bh);
    st.put("IAPAssests/seemorebutton.png", cx, cy - 0.52 * bh);
    return st.finish(file, error);
}

bool dailyPreview(const std::string& file, const std::string& root, std::string& error) {
    Stage st(root);
    const double W = 1024, H = 768;
    st.put("largeBG/lobbybg.png", W / 2, H / 2);
    st.dim(200 / 255.0);
    auto [bw, bh] = st.size("DailyChallenge/Daliy_base.png");
    double left = W / 2 - bw / 2, bottom = H / 2 - bh / 2;
    st.put("DailyChallenge/Daliy_base.png", W / 2, H / 2);
    auto [sw, sh] = st.size("DailyChallenge/non_buyer_scorebar_base.png");
    double sy = bottom + 0.74 * bh;
    st.put("DailyChallenge/non_buyer_scorebar_base.png", W / 2, sy);
    double sLeft = W / 2 - sw / 2, sBottom = sy - sh / 2;
    st.put("DailyChallenge/upperbar.png", W / 2, sBottom + 0.3 * sh);
    st.put("DailyChallenge/upperbar_fill.png", W / 2, sBottom + 0.3 * sh);
    st.label("02:14:09", sLeft + 0.55 * sw, sBottom + 1.07 * sh + 10, 20, Align::Left, hex(0xFFFFFF));
    st.label("6/6", sLeft + 0.15 * sw, sBottom + 0.48 * sh, 15, Align::Center, hex(0xFFFFFF));
    st.put("GameMenu/closebutton.png", left + bw, bottom + 0.93 * bh, 1.0, 0.75, 0.5);
    auto [rw, rh] = st.size("DailyChallenge/baseOfList.png");
    // The upper edge of the list: its centre is at 0.31 of the board and its height is 0.57 of it,
    // so 34 + 217 + 199.5 = 450.5. Four rows of 92 * 1.05 = 96.6 take 386.4 of the 399 available.
    double top = bottom + 0.31 * bh + 0.57 * bh / 2;
    const char* tasks[4] = {"Collect hourly bonus 3 times", "Score 10 wins", "Win $10,000 coins",
                            "Buy a pack of $0.99 or above!"};
    for (int i = 0; i < 4; ++i) {
        double y = top - (i + 0.5) * rh * 1.05;
        double rl = W / 2 - rw / 2, rb = y - rh / 2;
        st.put("DailyChallenge/baseOfList.png", W / 2, y);
        // The second task is shown as finished, with tick, full count and filled bar; the others
        // show the open state.
        st.put(i == 1 ? "DailyChallenge/squarewith_tick.png" : "DailyChallenge/square.png", rl + 0.08 * rw,
               y);
        st.label(tasks[i], rl + 0.18 * rw, rb + 0.67 * rh, 22, Align::Left, hex(0xFFFFFF));
        st.label(i == 1 ? "10/10" : "1/3", rl + 0.95 * rw, rb + 0.67 * rh, 22, Align::Right, hex(0xFFFFFF));
        st.put("DailyChallenge/lowerBar.png", rl + 0.55 * rw, rb + 0.27 * rh);
        if (i == 1) st.put("DailyChallenge/lowerbar_fill.png", rl + 0.55 * rw, rb + 0.27 * rh);
    }
    return st.finish(file, error);
}

}  // namespace

// Makes six files by adding a screen name to the prefix. The first failure stops the chain and
// leaves its message in error; files written before it remain.
bool writeTablePreview(const std::string& prefix, const std::string& root, std::string& error) {
    return tablePreview(prefix + "-table.png", root, error) &&
           lobbyPreview(prefix + "-lobby.png", root, error) &&
           selectionPreview(prefix + "-selection.png", root, error) &&
           storePreview(prefix + "-store.png", root, error) &&
           popupPreview(prefix + "-popup.png", root, error) &&
           dailyPreview(prefix + "-daily.png", root, error);
}

}  // namespace assetgen
