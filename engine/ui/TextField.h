#pragma once
#include <functional>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

// One line of text input. A tap attaches it to the keyboard (ATTACH_WITH_IME); typed text comes
// through EventDispatcher::dispatchTextInput (INSERT_TEXT), KEY_BACKSPACE deletes (DELETE_BACKWARD);
// a touch elsewhere or detachWithIME() detaches it (DETACH_WITH_IME). Lengths count UTF-8 characters.
class TextField : public Widget, public EventDispatcher::TextInputTarget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    // nullptr when the font does not load.
    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    bool init(const std::string& placeholder, const std::string& fontFile, float fontSize);
    using Widget::init;
    std::string getClassName() const override { return "TextField"; }
    std::string getText() const override { return text_; }

    // Line breaks are dropped; cut to the maximum length when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontSize(float size);
    void setFontName(const std::string& fontFile);
    void setMaxLengthEnabled(bool enabled) {
        maxLengthEnabled_ = enabled;
        setString(text_);
    }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length) {
        maxLength_ = length;
        setString(text_);
    }
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled);
    void setPasswordStyleText(const std::string& mask);

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }

    // From the dispatcher while attached.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void touchBeganWhileAttached(const Vec2& worldPoint) override;

    void onExit() override;
    // A size given here is kept; otherwise the field is as large as its text.
    void setContentSize(const Size& size) override;

protected:
    TextField() = default;
    ~TextField() override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void refreshLabel();
    void dispatchEvent(EventType type);

    std::string text_;
    std::string placeholder_;
    std::string fontFile_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool password_ = false;
    std::string passwordMask_ = "*";
    bool attached_ = false;
    bool sizeGiven_ = false;
    Label* label_ = nullptr;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
