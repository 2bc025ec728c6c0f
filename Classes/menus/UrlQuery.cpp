/*
 * Builds a one-parameter address, passing the value through the encoder.
 */
#include "menus/UrlQuery.h"

namespace url_query {

std::string encodeValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    // Read as unsigned so bytes from 0x80 up give table indexes 0 to 15; a space (0x20) becomes
    // "%20".
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

// Only the value is encoded; base, path and key go in as given, and base and path must not hold a
// "?" already.
std::string withQuery(const std::string& base, const std::string& path, const std::string& key,
                      const std::string& value) {
    return base + path + "?" + key + "=" + encodeValue(value);
}

}  // namespace url_query
