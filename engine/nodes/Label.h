#pragma once
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// TrueType text (SDL_ttf), rasterized into a texture that is kept until the text, font, size,
// colour, outline, shadow or dimensions change. '\n' breaks lines; with a non-zero width in
// dimensions the text wraps at that width. Anchor (0.5, 0.5); content size is the text's size
// (or the dimensions when given).
class Label : public Node {
public:
    // nullptr when the font does not load.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font is a file found through FileUtils, or else the game's font "fonts/gadugib.ttf".
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    std::string getClassName() const override { return "Label"; }
    std::string getText() const override { return text_; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // False (and the old font kept) when the font does not load.
    bool setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void disableEffects();
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Number of lines after wrapping.
    int getStringNumLines() const;

    // Text that can grow (a balance, a payout) kept inside its box: when its widest line would be
    // wider than this (points in the label's own space, before its scale; 0: no limit) it is drawn in
    // the largest smaller font size that fits.
    void setFitWidth(float width);
    float getFitWidth() const { return fitWidth_; }
    // Caps the size the text is drawn in (0: no cap); fitAsOne sets it.
    void setFontSizeCap(float size);
    float getFontSizeCap() const { return fontSizeCap_; }
    // The font size the text is drawn in: the font size, or smaller to fit its width or under the cap.
    float getDrawnFontSize() const;
    // A column of labels shrinks as one: each is drawn at the same share of its font size, the
    // smallest share any of them needs to fit its own width. Call again when their texts change.
    static void fitAsOne(const std::vector<Label*>& labels);

    const Size& getContentSize() const override;
    // The texture of the current text (rasterizing when needed); nullptr for empty text.
    Texture* getTexture() const;
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    Label();
    ~Label() override;
    void markDirty() { dirty_ = true; }
    void rasterize() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_{255, 255, 255, 255};
    bool outline_ = false;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    mutable bool dirty_ = true;
    mutable Texture* texture_ = nullptr;
    mutable int lineCount_ = 0;
    float fitWidth_ = 0;
    float fontSizeCap_ = 0;
    mutable int drawnFontSize_ = 0;
};

}  // namespace engine
