/*
 * Keeps the typed text as UTF-8 in text_ and mirrors it into a label, which shows the text, a mask
 * or the placeholder. Changes to text or style end in refreshLabel, the one place that decides
 * what is shown and how large an unsized field is. Typing reaches the field while it is the event
 * dispatcher's text input target: a touch ending on it attaches it, and a touch elsewhere or
 * leaving the scene detaches it. Lengths and cuts count characters, not bytes, so a character is
 * never split.
 */
#include "engine/ui/TextField.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"

namespace engine {
namespace ui {
namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx. In a two-byte character C3
// A9, only A9 matches.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text)
        if (!isContinuation(byte)) ++count;
    return count;
}

std::string withoutLineBreaks(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != '\n' && c != '\r') result += c;
    return result;
}

// The first count characters.
std::string firstCharacters(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            // Cuts just before the first byte of the next character: for "a", C3 A9, "b" and a
            // count of 2 it returns the first three bytes.
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

// Does not create a director, so the destructor and detachWithIME also work when there is none;
// callers must check for null.
EventDispatcher* dispatcherIfAny() {
    Director* director = Director::getInstanceIfCreated();
    return director ? director->getEventDispatcher() : nullptr;
}
}  // namespace

TextField* TextField::create() {
    return finishCreate(new TextField(), "", "fonts/gadugib.ttf", 20);
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    return finishCreate(new TextField(), placeholder, fontFile, fontSize);
}

bool TextField::init(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF("", fontFile, fontSize);
    if (!label_) return false;
    placeholder_ = placeholder;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    addProtectedChild(label_);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

// The dispatcher must not keep pointing at a destroyed field. No event is sent from here.
TextField::~TextField() {
    if (EventDispatcher* dispatcher = dispatcherIfAny())
        if (dispatcher->getTextInputTarget() == this) dispatcher->setTextInputTarget(nullptr);
}

void TextField::setString(const std::string& text) {
    // Line breaks go first so they do not use up the length limit. Unlike typing, setting the text
    // sends no event.
    text_ = withoutLineBreaks(text);
    if (maxLengthEnabled_ && maxLength_ >= 0) text_ = firstCharacters(text_, size_t(maxLength_));
    refreshLabel();
}

size_t TextField::getStringLength() const {
    return characterCount(text_);
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    refreshLabel();
}

void TextField::setFontName(const std::string& fontFile) {
    // The name is kept only if the label accepted the font, so fontFile_ matches what is shown.
    if (label_->setTTFFont(fontFile, fontSize_)) fontFile_ = fontFile;
    refreshLabel();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refreshLabel();
}

void TextField::setPasswordStyleText(const std::string& mask) {
    // One character is enough, since the mask is repeated; an empty string leaves the old mask in
    // place.
    if (!mask.empty()) passwordMask_ = firstCharacters(mask, 1);
    refreshLabel();
}

void TextField::refreshLabel() {
    if (!label_) return;
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else {
        std::string shown;
        // One mask per character, so a two-byte letter shows a single mark. The placeholder is not
        // masked.
        if (password_)
            for (size_t i = 0; i < characterCount(text_); ++i) shown += passwordMask_;
        label_->setString(password_ ? shown : text_);
        label_->setTextColor(textColor_);
    }
    const Size& textSize = label_->getContentSize();
    // Without a size of its own the field is as large as its text (at least one line high).
    if (!sizeGiven_) Widget::setContentSize(Size(textSize.width, std::max(textSize.height, fontSize_)));
    label_->setPosition(0, getContentSize().height / 2);
}

void TextField::setContentSize(const Size& size) {
    // From now on refreshLabel no longer fits the field to its text. It calls
    // Widget::setContentSize itself, so its own fitting does not set this flag.
    sizeGiven_ = true;
    Widget::setContentSize(size);
    if (label_) label_->setPosition(0, size.height / 2);
}

void TextField::dispatchEvent(EventType type) {
    if (!eventCallback_) return;
    auto callback = eventCallback_;
    callback(this, type);
}

void TextField::attachWithIME() {
    if (attached_) return;
    EventDispatcher* dispatcher = getEventDispatcher();
    // The other field is detached while it is still the target, so its DETACH_WITH_IME comes
    // before this field's ATTACH_WITH_IME.
    if (auto* other = dynamic_cast<TextField*>(dispatcher->getTextInputTarget())) other->detachWithIME();
    attached_ = true;
    dispatcher->setTextInputTarget(this);
    dispatchEvent(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared before the event, so a listener calling this again gets no second one. The target is
    // reset only if it is still this field.
    attached_ = false;
    if (EventDispatcher* dispatcher = dispatcherIfAny())
        if (dispatcher->getTextInputTarget() == this) dispatcher->setTextInputTarget(nullptr);
    dispatchEvent(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    std::string typed = withoutLineBreaks(text);
    if (maxLengthEnabled_ && maxLength_ >= 0) {
        // With a limit of 10 and 8 characters present, "abcde" is cut to "ab". The comparison
        // keeps the unsigned subtraction from wrapping when the text is already longer.
        size_t room = size_t(maxLength_) > getStringLength() ? size_t(maxLength_) - getStringLength() : 0;
        typed = firstCharacters(typed, room);
    }
    if (typed.empty()) return;
    text_ += typed;
    refreshLabel();
    dispatchEvent(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back from the last byte to the start of its character: "a", C3 A9 is cut at index 1
    // and leaves "a".
    size_t cut = text_.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    text_.erase(cut);
    refreshLabel();
    dispatchEvent(EventType::DELETE_BACKWARD);
}

void TextField::touchBeganWhileAttached(const Vec2& worldPoint) {
    if (!(isRunning() && isVisibleInTree() && hitTest(worldPoint))) detachWithIME();
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // Tested before the base class handles the release, since listeners called there could move
    // the field.
    bool onField =
        !touchTaken_ && hitTest(touch->getLocation()) && isWorldPointInsideClipping(touch->getLocation());
    // Keeps the field alive if a listener removes it. Whether it is still enabled and running is
    // checked afterwards for the same reason.
    retain();
    Widget::onTouchEnded(touch, event);
    if (onField && enabled_ && isRunning()) attachWithIME();
    release();
}

void TextField::onExit() {
    // A field off the scene must not go on receiving typed text; its listener still gets
    // DETACH_WITH_IME.
    detachWithIME();
    Widget::onExit();
}

}  // namespace ui
}  // namespace engine
