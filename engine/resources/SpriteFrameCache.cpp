/*
 * Reads XML property lists of sprite sheets and keeps the frames they describe under their names.
 * The XML first becomes a PlistValue tree, from which the sheet's format number, image name and
 * frame dictionaries are taken. The image comes from TextureCache, and a frame is built once its
 * rectangle has been checked against that image. Two tables are kept in step: frames_ finds a
 * frame by name, and framesOfFile_ remembers which names a plist file brought in, so that the file
 * is not read twice and can be removed as a unit.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {
SpriteFrameCache* g_spriteFrameCache = nullptr;

// The few property-list values a sprite sheet uses.
struct PlistValue {
    // Decides which of the fields below holds the value; the others keep their defaults.
    enum class Kind { Dict, String, Number, Bool, Other } kind = Kind::Other;
    std::string text;
    double number = 0;
    bool flag = false;
    // Key and value pairs in document order, filled for a Dict and empty for other kinds.
    std::vector<std::pair<std::string, PlistValue>> members;

    // Linear search, so the first of two equal keys wins. On a value that is not a Dict it finds
    // nothing, which lets callers query without checking the kind first. The pointer refers into
    // members and lasts as long as this tree is unchanged.
    const PlistValue* find(const std::string& key) const {
        for (const auto& [name, value] : members)
            if (name == key) return &value;
        return nullptr;
    }
};

// Converts one element, and for a dict its children recursively, into out. False means malformed
// input; out may then be half filled, and the failure passes up through the enclosing dicts so
// that the whole sheet is refused.
bool readValue(const tinyxml2::XMLElement* element, PlistValue& out, int depth) {
    // Bounds the recursion on deeply nested input. Real sheets stay far below it: root is 0,
    // "frames" 1, one frame 2, its values 3.
    if (depth > 16) return false;
    std::string tag = element->Name();
    if (tag == "dict") {
        out.kind = PlistValue::Kind::Dict;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // Keys and values are alternating siblings, so a value without a key before it, or a
            // key without a value after it, is malformed.
            if (std::string(child->Name()) != "key") return false;
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            if (!valueElement) return false;
            PlistValue value;
            if (!readValue(valueElement, value, depth + 1)) return false;
            // GetText gives null for an empty element, and a std::string must not be built from
            // null.
            out.members.emplace_back(child->GetText() ? child->GetText() : "", std::move(value));
            // Stands on the value just read, so that the loop's own step moves to the next key.
            child = valueElement;
        }
        return true;
    }
    if (tag == "string") {
        out.kind = PlistValue::Kind::String;
        out.text = element->GetText() ? element->GetText() : "";
        return true;
    }
    if (tag == "integer" || tag == "real") {
        out.kind = PlistValue::Kind::Number;
        const char* text = element->GetText();
        if (!text) return false;
        char* end = nullptr;
        out.number = std::strtod(text, &end);
        // Text that does not start with a number is refused; characters after the number are
        // tolerated.
        return end != text;
    }
    if (tag == "true" || tag == "false") {
        out.kind = PlistValue::Kind::Bool;
        out.flag = tag == "true";
        return true;
    }
    out.kind = PlistValue::Kind::Other;  // arrays, dates, data: not used by sheets
    return true;
}

// "{{x,y},{w,h}}", "{w,h}", "{x,y}": exactly count numbers.
bool parseNumbers(const std::string& text, size_t count, float* out) {
    // Braces become spaces, so nesting no longer matters: "{{2,4},{30,40}}" yields 2, 4, 30, 40.
    // With count 2 the same text fails, because 30 is left over at the end check. On failure out
    // may already hold some numbers, so callers must use it only after true.
    std::string cleaned;
    for (char c : text) cleaned += (c == '{' || c == '}') ? ' ' : c;
    const char* cursor = cleaned.c_str();
    for (size_t i = 0; i < count; ++i) {
        while (*cursor == ' ' || *cursor == ',') ++cursor;
        char* end = nullptr;
        double value = std::strtod(cursor, &end);
        if (end == cursor) return false;
        out[i] = float(value);
        cursor = end;
    }
    while (*cursor == ' ' || *cursor == ',') ++cursor;
    return *cursor == '\0';
}

// Clears ok when the key is missing or not a number, and never sets it back to true. One flag can
// therefore cover several calls, in whatever order the compiler evaluates them as arguments.
float numberOf(const PlistValue& dict, const char* key, bool& ok) {
    const PlistValue* value = dict.find(key);
    if (!value || value->kind != PlistValue::Kind::Number) {
        ok = false;
        return 0;
    }
    return float(value->number);
}

bool stringNumbers(const PlistValue& dict, const char* key, size_t count, float* out) {
    const PlistValue* value = dict.find(key);
    return value && value->kind == PlistValue::Kind::String && parseNumbers(value->text, count, out);
}

// A missing key counts as false, the same as an explicit false element.
bool flagOf(const PlistValue& dict, const char* key) {
    const PlistValue* value = dict.find(key);
    return value && value->kind == PlistValue::Kind::Bool && value->flag;
}

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Fills frame from the keys that the given format uses. The rectangle is required; offset and
// original size are optional, falling back to zero and to the rectangle's own size, which means an
// untrimmed image.
bool readFrame(const PlistValue& dict, int format, FrameData& frame) {
    float r[4], p[2], s[2];
    if (format == 0) {
        bool ok = true;
        frame.rect = Rect(numberOf(dict, "x", ok), numberOf(dict, "y", ok), numberOf(dict, "width", ok),
                          numberOf(dict, "height", ok));
        // Separate flags keep missing optional values from failing the frame: offsetOk is not
        // consulted, since a missing offset already reads as 0, and sizeOk selects the fallback
        // below.
        bool offsetOk = true;
        frame.offset = Vec2(numberOf(dict, "offsetX", offsetOk), numberOf(dict, "offsetY", offsetOk));
        bool sizeOk = true;
        frame.originalSize =
            Size(numberOf(dict, "originalWidth", sizeOk), numberOf(dict, "originalHeight", sizeOk));
        if (!sizeOk) frame.originalSize = frame.rect.size;
        return ok;
    }
    if (format == 3) {
        if (!stringNumbers(dict, "textureRect", 4, r)) return false;
        frame.rect = Rect(r[0], r[1], r[2], r[3]);
        frame.rotated = flagOf(dict, "textureRotated");
        if (stringNumbers(dict, "spriteOffset", 2, p)) frame.offset = Vec2(p[0], p[1]);
        frame.originalSize =
            stringNumbers(dict, "spriteSourceSize", 2, s) ? Size(s[0], s[1]) : frame.rect.size;
        return true;
    }
    // Formats 1 and 2 share these keys; the rotated flag counts in format 2 alone.
    if (!stringNumbers(dict, "frame", 4, r)) return false;
    frame.rect = Rect(r[0], r[1], r[2], r[3]);
    frame.rotated = format == 2 && flagOf(dict, "rotated");
    if (stringNumbers(dict, "offset", 2, p)) frame.offset = Vec2(p[0], p[1]);
    frame.originalSize = stringNumbers(dict, "sourceSize", 2, s) ? Size(s[0], s[1]) : frame.rect.size;
    return true;
}

// The frame must lie inside the sheet image (rotated frames occupy height x width there).
bool fitsTexture(const FrameData& frame, const Texture* texture) {
    // The rectangle has the size as shown, so the sides swap for a rotated frame. A 30x10 frame at
    // x 100 takes 10 pixels across when rotated and fits a 128 wide sheet (110); unrotated it
    // would reach 130 and be refused.
    float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    return frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 && w > 0 && h > 0 &&
           frame.rect.origin.x + w <= texture->getPixelsWide() &&
           frame.rect.origin.y + h <= texture->getPixelsHigh();
}

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and "menu.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_spriteFrameCache) g_spriteFrameCache = new SpriteFrameCache();
    return g_spriteFrameCache;
}

// Frame pointers that a caller did not retain must not be used after this; the next getInstance
// starts with an empty cache.
void SpriteFrameCache::destroyInstance() {
    delete g_spriteFrameCache;
    g_spriteFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    if (path.empty()) {
        engine::log("sprite sheet %s not found", plist.c_str());
        return false;
    }
    // Keyed by full path, so different spellings that resolve to one file count as the same sheet.
    // A sheet already loaded is not read again, and textureFileName then has no effect.
    if (framesOfFile_.count(path)) return true;
    std::string content = files->getStringFromFile(path);
    return addFramesFromContent(content, textureFileName, path, directoryOf(path));
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent,
                                                      const std::string& textureFileName) {
    // Without a key the sheet is not recorded in framesOfFile_, so its frames can't be removed by
    // file, and no image name can be derived from a plist path.
    return addFramesFromContent(plistContent, textureFileName, "", "");
}

// Shared by the file and in-memory loaders. Everything that can reject the sheet as a whole,
// including loading its image, comes before the first addSpriteFrame; after that a bad frame is
// skipped on its own.
bool SpriteFrameCache::addFramesFromContent(const std::string& content, const std::string& textureFileName,
                                            const std::string& plistKey, const std::string& plistDirectory) {
    tinyxml2::XMLDocument document;
    if (content.empty() || document.Parse(content.c_str(), content.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("sprite sheet %s is not a property list", plistKey.c_str());
        return false;
    }
    const tinyxml2::XMLElement* plistElement = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* rootElement =
        plistElement ? plistElement->FirstChildElement("dict") : nullptr;
    PlistValue root;
    if (!rootElement || !readValue(rootElement, root, 0)) {
        engine::log("sprite sheet %s is malformed", plistKey.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->kind != PlistValue::Kind::Dict) {
        engine::log("sprite sheet %s has no frames", plistKey.c_str());
        return false;
    }
    // Without a numeric format in the metadata the sheet is read as format 0.
    double formatNumber = 0;
    // The caller's image name wins over the metadata, and the metadata over a name derived from
    // the plist path.
    std::string imageName = textureFileName;
    if (const PlistValue* metadata = root.find("metadata")) {
        if (const PlistValue* value = metadata->find("format");
            value && value->kind == PlistValue::Kind::Number)
            formatNumber = value->number;
        if (imageName.empty())
            if (const PlistValue* value = metadata->find("textureFileName");
                value && value->kind == PlistValue::Kind::String)
                imageName = value->text;
    }
    // Checked as a number first: a huge or fractional format must not be forced into an int.
    if (!(formatNumber == 0 || formatNumber == 1 || formatNumber == 2 || formatNumber == 3)) {
        engine::log("sprite sheet %s has unknown format %g", plistKey.c_str(), formatNumber);
        return false;
    }
    int format = int(formatNumber);
    if (imageName.empty() && !plistKey.empty()) {
        // Last resort: the plist's own path with its extension exchanged, so "/res/ui.plist" looks
        // for "/res/ui.png".
        size_t dot = plistKey.find_last_of('.');
        imageName = (dot == std::string::npos ? plistKey : plistKey.substr(0, dot)) + ".png";
    }

    // The sheet image sits next to the plist, or else anywhere on the search paths.
    FileUtils* files = FileUtils::getInstance();
    std::string imagePath;
    // An absolute name is not prefixed with the plist's directory; it goes straight to the lookup
    // below.
    if (!plistDirectory.empty() && !imageName.empty() && imageName.front() != '/')
        imagePath = files->fullPathForFilename(plistDirectory + imageName);
    if (imagePath.empty()) imagePath = files->fullPathForFilename(imageName);
    Texture* texture = imagePath.empty() ? nullptr : TextureCache::getInstance()->addImage(imagePath);
    if (!texture) {
        engine::log("sprite sheet image %s does not load", imageName.c_str());
        return false;
    }

    std::vector<std::string> names;
    for (const auto& [name, value] : frames->members) {
        FrameData data;
        if (value.kind != PlistValue::Kind::Dict || !readFrame(value, format, data) ||
            !fitsTexture(data, texture)) {
            engine::log("sprite sheet %s: frame %s skipped", plistKey.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, data.rect, data.rotated, data.offset, data.originalSize);
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    // Success needs at least one usable frame. A sheet with none is not recorded either, so a
    // later call tries it again.
    if (names.empty()) return false;
    if (!plistKey.empty()) framesOfFile_[plistKey] = names;
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return !path.empty() && framesOfFile_.count(path) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The name is written into the frame itself, so a frame added under two names reports the
    // later one.
    frame->setName(name);
    frames_.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return frames_.find(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = framesOfFile_.find(path);
    if (it == framesOfFile_.end()) return;
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    // Forgetting the file lets addSpriteFramesWithFile load it again instead of returning early.
    framesOfFile_.erase(it);
}

// Both tables must be cleared together: a path left in framesOfFile_ would make
// addSpriteFramesWithFile report success without adding frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
