#pragma once
#include <string>

// Pieces of the addresses the menus open or request.
namespace url_query {

// The value percent-encoded for a query: letters, digits and "-._~" stay, every other byte becomes %XX,
// so a value can never add a parameter, a fragment or a path to the address.
std::string encodeValue(const std::string& value);

// base + path + "?" + key + "=" + the encoded value.
std::string withQuery(const std::string& base, const std::string& path, const std::string& key,
                      const std::string& value);

}  // namespace url_query
