/*
 * Lays out text and paints it into an RGBA canvas in memory, which becomes the label's texture.
 * Setters store a value and mark the label dirty; rasterize does the work the next time the size,
 * line count, drawn font size or texture is asked for, and draw asks for the texture. Rasterizing
 * settles the font size, splits and wraps the text, sizes the canvas, then blends each line onto
 * it. The label holds one reference to its texture; fonts come from the font cache and are not
 * closed here.
 */
#include "engine/nodes/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"

namespace engine {
namespace {
const char* const kGameFont = "fonts/gadugib.ttf";

// An RGBA canvas (rows top to bottom) that text is composed on.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    // Draws src over the canvas at (x, y), multiplying its alpha by alphaScale.
    void blendOver(const SDL_Surface* src, int x, int y, float alphaScale) {
        // The source must have four bytes a pixel in R, G, B, A order, as renderLine returns; rows
        // are stepped by pitch because SDL may pad them. Pixels outside the canvas are skipped, so
        // text larger than the given dimensions is cut off.
        const uint8_t* rows = static_cast<const uint8_t*>(src->pixels);
        for (int sy = 0; sy < src->h; ++sy) {
            int dy = y + sy;
            if (dy < 0 || dy >= height) continue;
            for (int sx = 0; sx < src->w; ++sx) {
                int dx = x + sx;
                if (dx < 0 || dx >= width) continue;
                const uint8_t* s = rows + size_t(sy) * src->pitch + size_t(sx) * 4;
                uint8_t* d = pixels.data() + (size_t(dy) * width + dx) * 4;
                float sa = s[3] / 255.0f * alphaScale;
                if (sa <= 0) continue;
                float da = d[3] / 255.0f;
                // Colours are not premultiplied, so each is weighted by its alpha and divided by
                // the combined one. White at 0.5 over black at 0.5 gives outA 0.5 + 0.5 * 0.5 =
                // 0.75 and a channel of 255 * 0.5 / 0.75 = 170. The check on sa also keeps outA
                // from being zero.
                float outA = sa + da * (1 - sa);
                for (int c = 0; c < 3; ++c) {
                    float value = (s[c] * sa + d[c] * da * (1 - sa)) / outA;
                    d[c] = uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f)));
                }
                d[3] = uint8_t(std::lround(outA * 255));
            }
        }
    }
};

// Length in bytes of the UTF-8 character starting with this byte.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one character, so a loop stepping by this length still
    // moves on.
    return 1;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap; a word wider than the line is broken between characters.
std::vector<std::string> wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth) {
    // A width of 0 or less means no wrapping. An empty paragraph comes back as one empty line, so
    // blank lines in the text keep their height.
    if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) return {paragraph};
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t spaceEnd = i;
        while (spaceEnd < paragraph.size() && paragraph[spaceEnd] == ' ') ++spaceEnd;
        size_t wordEnd = spaceEnd;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ') ++wordEnd;
        // The spaces are held apart from the word so they stay between words on a line but are
        // dropped where the line breaks before that word.
        std::string spaces = paragraph.substr(i, spaceEnd - i);
        std::string word = paragraph.substr(spaceEnd, wordEnd - spaceEnd);
        i = wordEnd;
        if (textWidth(font, line + spaces + word) <= maxWidth) {
            line += spaces + word;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        if (textWidth(font, word) <= maxWidth) {
            line = word;
            continue;
        }
        for (size_t c = 0; c < word.size();) {
            size_t length = utf8Length(static_cast<unsigned char>(word[c]));
            std::string character = word.substr(c, length);
            // The check for an empty line gives a character wider than maxWidth a line of its own.
            // What remains after the last character stays in line, so the next word can follow it.
            if (!line.empty() && textWidth(font, line + character) > maxWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += character;
            c += length;
        }
    }
    // A paragraph of spaces wider than the line gets here with no lines; it still yields one empty
    // line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// The caller frees the returned surface; nullptr means empty text or a failed render or
// conversion. The text is drawn opaque, because blendOver applies the alpha through alphaScale.
SDL_Surface* renderLine(TTF_Font* font, const std::string& text, const Color4B& color) {
    if (text.empty()) return nullptr;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}
}  // namespace

Label::Label() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

Label::~Label() {
    if (texture_) texture_->release();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font is tried before the label is built, so a failure leaves nothing to clean up.
    if (!FontCache::getInstance()->getFont(fontFile, int(std::lround(fontSize)))) return nullptr;
    Label* label = new Label();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    std::string fontFile = FileUtils::getInstance()->isFileExist(font) ? font : kGameFont;
    return createWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markDirty();
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize) {
    if (!FontCache::getInstance()->getFont(fontFile, int(std::lround(fontSize)))) return false;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    markDirty();
    return true;
}

void Label::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    markDirty();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    markDirty();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outline_ = outlineSize > 0;
    outlineColor_ = color;
    outlineSize_ = std::max(0, outlineSize);
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    markDirty();
}

void Label::disableEffects() {
    // The colours, outline size and shadow offset stay stored, but rasterize reads them only while
    // these flags are set.
    outline_ = shadow_ = false;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment_ = h;
    vAlignment_ = v;
    markDirty();
}

void Label::setFitWidth(float width) {
    width = std::max(0.0f, width);
    if (width == fitWidth_) return;
    fitWidth_ = width;
    markDirty();
}

void Label::setFontSizeCap(float size) {
    size = std::max(0.0f, size);
    if (size == fontSizeCap_) return;
    fontSizeCap_ = size;
    markDirty();
}

float Label::getDrawnFontSize() const {
    rasterize();
    return float(drawnFontSize_);
}

// Clearing the caps first lets each label report the size its own fit width allows. With sizes 40
// and 20, where the first is drawn at 30 and the second at 20, share is 0.75 and the caps become
// 30 and 15. If share stays 1, the caps remain cleared.
void Label::fitAsOne(const std::vector<Label*>& labels) {
    float share = 1;
    for (Label* label : labels) {
        if (!label) continue;
        label->setFontSizeCap(0);
        if (label->fontSize_ > 0) share = std::min(share, label->getDrawnFontSize() / label->fontSize_);
    }
    for (Label* label : labels)
        if (label && share < 1) label->setFontSizeCap(std::max(1.0f, std::floor(label->fontSize_ * share)));
}

int Label::getStringNumLines() const {
    rasterize();
    return lineCount_;
}

const Size& Label::getContentSize() const {
    rasterize();
    return contentSize_;
}

Texture* Label::getTexture() const {
    rasterize();
    return texture_;
}

void Label::rasterize() const {
    if (!dirty_) return;
    // Cleared before the work, so a font that does not load is not tried again on every call, only
    // after the next change.
    dirty_ = false;
    // The old texture is refilled with the new text when nothing else holds it, so a label that
    // changes every frame keeps one texture (and one upload) instead of leaving a new one each time.
    Texture* reusable = texture_ && texture_->getReferenceCount() == 1 ? texture_ : nullptr;
    if (texture_ && !reusable) texture_->release();
    texture_ = nullptr;
    // Its destructor runs at every return below. It refers to the variables themselves, so it sees
    // the final texture_ and releases the old texture unless that was refilled and kept.
    struct ReleaseUnused {
        Texture*& kept;
        Texture*& reusable;
        ~ReleaseUnused() {
            if (reusable && reusable != kept) reusable->release();
        }
    } releaseUnused{texture_, reusable};
    lineCount_ = 0;
    // This const method has to update the size for the getters. A side without a given dimension
    // starts at 0 and is filled in once the canvas size is known.
    Size& size = const_cast<Size&>(contentSize_);
    size = dimensions_;
    int fontSize = int(std::lround(fontSize_));
    // The cap is rounded down but never below 1: a font size of 12.6 becomes 13, and a cap of 10.9
    // brings it to 10.
    if (fontSizeCap_ > 0) fontSize = std::min(fontSize, std::max(1, int(std::floor(fontSizeCap_))));
    TTF_Font* font = FontCache::getInstance()->getFont(fontFile_, fontSize);
    if (!font) return;
    if (fitWidth_ > 0 && !text_.empty()) {
        // The widest line (with the outline and shadow around it) against the box, smaller sizes
        // tried from a first guess in proportion down to the first that fits.
        int extra = (outline_ ? 2 * outlineSize_ : 0) +
                    (shadow_ ? int(std::lround(std::fabs(shadowOffset_.width))) : 0);
        auto widest = [this, extra](TTF_Font* face) {
            int wide = 0;
            size_t from = 0;
            while (true) {
                size_t end = text_.find('\n', from);
                wide = std::max(
                    wide, textWidth(face, text_.substr(from, end == std::string::npos ? end : end - from)));
                if (end == std::string::npos) break;
                from = end + 1;
            }
            return wide + extra;
        };
        int wide = widest(font);
        if (float(wide) > fitWidth_ && fontSize > 1) {
            int guess =
                std::clamp(int(std::floor(float(fontSize) * fitWidth_ / float(wide))), 1, fontSize - 1);
            for (int trial = guess; trial >= 1; --trial) {
                TTF_Font* smaller = FontCache::getInstance()->getFont(fontFile_, trial);
                if (!smaller) break;
                font = smaller;
                fontSize = trial;
                if (float(widest(smaller)) <= fitWidth_) break;
            }
        }
    }
    drawnFontSize_ = fontSize;

    // Splitting comes after the size is settled, since wrapping measures with the final font. A
    // trailing '\n' adds an empty last line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text_.find('\n', start);
        std::string paragraph =
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (std::string& line : wrapParagraph(font, paragraph, int(dimensions_.width)))
            lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lineCount_ = text_.empty() ? 0 : int(lines.size());
    if (text_.empty()) return;

    int margin = outline_ ? outlineSize_ : 0;
    int shadowX = shadow_ ? int(std::lround(shadowOffset_.width)) : 0;
    int shadowY = shadow_ ? -int(std::lround(shadowOffset_.height)) : 0;  // y down in the canvas
    int lineSkip = TTF_FontLineSkip(font);
    int textWide = 0;
    for (const std::string& line : lines) textWide = std::max(textWide, textWidth(font, line));
    int textHigh = lineSkip * int(lines.size());
    // Without given dimensions the canvas grows to hold the effects: text 100 wide with an outline
    // of 2 and a shadow shifted by 3 needs 100 + 4 + 3 = 107.
    int canvasWidth =
        dimensions_.width > 0 ? int(std::ceil(dimensions_.width)) : textWide + 2 * margin + std::abs(shadowX);
    int canvasHeight = dimensions_.height > 0 ? int(std::ceil(dimensions_.height))
                                              : textHigh + 2 * margin + std::abs(shadowY);
    if (canvasWidth <= 0 || canvasHeight <= 0) return;
    Canvas canvas(canvasWidth, canvasHeight);

    // A shadow that goes up needs its room above the text, so the block moves down by that much.
    int blockTop = margin + std::max(0, -shadowY);
    if (dimensions_.height > 0) {
        if (vAlignment_ == TextVAlignment::CENTER) blockTop = (canvasHeight - textHigh) / 2;
        if (vAlignment_ == TextVAlignment::BOTTOM) blockTop = canvasHeight - textHigh - margin;
    }
    float alpha = textColor_.a / 255.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineWide = textWidth(font, lines[i]);
        int x = margin + std::max(0, -shadowX);
        int room = canvasWidth - 2 * margin - std::abs(shadowX);
        if (hAlignment_ == TextHAlignment::CENTER) x += (room - lineWide) / 2;
        if (hAlignment_ == TextHAlignment::RIGHT) x += room - lineWide;
        int y = blockTop + int(i) * lineSkip;
        // Each layer is blended over the one before, so the shadow comes first and the face last.
        // The text's alpha also scales the other two, so they fade along with it.
        if (shadow_) {
            if (SDL_Surface* surface = renderLine(font, lines[i], shadowColor_)) {
                canvas.blendOver(surface, x + shadowX, y + shadowY, alpha * shadowColor_.a / 255.0f);
                SDL_FreeSurface(surface);
            }
        }
        if (outline_) {
            // The outline is a setting of the font itself, so it goes back to 0 at once; otherwise
            // the face and the measuring of later lines would use it. The outlined surface is
            // larger by outlineSize_ on each side, hence the shift left and up.
            TTF_SetFontOutline(font, outlineSize_);
            SDL_Surface* surface = renderLine(font, lines[i], outlineColor_);
            TTF_SetFontOutline(font, 0);
            if (surface) {
                canvas.blendOver(surface, x - outlineSize_, y - outlineSize_,
                                 alpha * outlineColor_.a / 255.0f);
                SDL_FreeSurface(surface);
            }
        }
        if (SDL_Surface* surface = renderLine(font, lines[i], textColor_)) {
            canvas.blendOver(surface, x, y, alpha);
            SDL_FreeSurface(surface);
        }
    }
    if (dimensions_.width <= 0) size.width = float(canvasWidth);
    if (dimensions_.height <= 0) size.height = float(canvasHeight);
    // A refilled texture keeps the reference the label already has, while a new one needs a
    // retain.
    if (reusable && reusable->updatePixels(std::move(canvas.pixels), canvasWidth, canvasHeight)) {
        texture_ = reusable;
        return;
    }
    texture_ = Texture::createWithPixels(std::move(canvas.pixels), canvasWidth, canvasHeight);
    if (texture_) texture_->retain();
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                 Color3B displayedColor) {
    Texture* texture = getTexture();
    if (!texture || displayedOpacity == 0) return;
    // The texture's own size is drawn, not the content size, because the canvas is rounded up: a
    // width of 100.5 gives 101 pixels.
    Size size(float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    renderer.drawTexture(texture, Rect(Vec2::ZERO, size), size, toWorld,
                         Color4B(displayedColor, displayedOpacity));
}

}  // namespace engine
