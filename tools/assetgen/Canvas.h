// Drawing toolkit of the content generator: a cairo image surface with the shapes, gradients and
// pango text that every picture of the game is made of.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    Rgb lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Rgb alpha(double na) const { return {r, g, b, na}; }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

// 0xRRGGBB.
Rgb hex(uint32_t rgb, double a = 1.0);

namespace palette {
extern const Rgb gold, goldLight, goldDark, ink, cream, white, black, felt, navy, wood;
}

enum class Align { Left, Center, Right };

struct TextStyle {
    double px = 20;  // font size in pixels
    Rgb color = {1, 1, 1, 1};
    Align align = Align::Center;  // horizontal anchor of the given x
    const char* family = "DejaVu Sans";
    bool bold = true;
    bool condensed = false;
    double maxWidth = 0;  // shrink the font until the text fits (0: no limit)
    double outline = 0;   // stroke width of a dark outline
    Rgb outlineColor = {0, 0, 0, 0.75};
    double shadow = 0;         // offset of a soft drop shadow
    double letterSpacing = 0;  // extra pixels between letters
};

// One picture being drawn. Coordinates are pixels with the origin at the top left.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Paths.
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void star(double cx, double cy, double outer, double inner, int points, double rotation = 0);

    // Sources and painting of the current path.
    void color(const Rgb& c);
    void vgrad(double y0, double y1, const Rgb& top, const Rgb& bottom);
    void vgrad3(double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom);
    void radial(double cx, double cy, double r, const Rgb& inner, const Rgb& outer);
    void fill() { cairo_fill(cr_); }
    void fillKeep() { cairo_fill_preserve(cr_); }
    void stroke(const Rgb& c, double width);
    void strokeKeep(const Rgb& c, double width);

    // A blurred copy of the current path filled with c, offset by (dx, dy); the path is kept.
    void softShadow(double dx, double dy, double blur, const Rgb& c);

    // Text: the anchor is (x, y) with y the vertical centre of the text's ink. Returns the drawn width.
    double text(const std::string& s, double x, double y, const TextStyle& st);
    // Text wrapped to `width`, its first line's top at (x, y); returns the height it took.
    double paragraph(const std::string& s, double x, double y, double width, const TextStyle& st);
    // Width and height of the text's ink at a style.
    void measure(const std::string& s, const TextStyle& st, double& w, double& h);
    // Text laid out along a circle through (cx, cy) with radius r, centred at angle `middle`
    // (radians, 0 = straight down from the centre), reading left to right; with a maxWidth, no longer
    // along the circle than that (smaller letters when it would be).
    void arcText(const std::string& s, double cx, double cy, double r, double middle, const TextStyle& st);

    // A deterministic speckle over the whole picture, for felt and leather.
    void grain(double strength, uint32_t seed);

    bool writePng(const std::string& path) const;

private:
    PangoLayout* layout(const std::string& s, const TextStyle& st, double px) const;
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Small deterministic generator for speckles and sound noise.
class Lcg {
public:
    // The seed is hashed first, so neighbouring seeds give unrelated sequences.
    explicit Lcg(uint32_t seed) : s_(mix(seed)) {}
    uint32_t next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_;
    }
    double unit() { return (next() >> 8) / double(1u << 24); }  // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }          // [-1, 1)
private:
    static uint32_t mix(uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    }
    uint32_t s_;
};

}  // namespace assetgen
