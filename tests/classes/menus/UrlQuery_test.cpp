/*
 * Checks that an encoded value stays a single query value, with reserved characters and spaces
 * turned into a percent sign and two hex digits.
 */
#include "menus/UrlQuery.h"

#include <gtest/gtest.h>

TEST(UrlQuery, ValuesCannotChangeTheAddress) {
    // Encoding works byte by byte: the accented letter is two UTF-8 bytes and becomes %C3%A9.
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {{"com.maker.game_2-b~", "com.maker.game_2-b~"},
                 {"a&id=evil", "a%26id%3Devil"},
                 {"x#frag", "x%23frag"},
                 {"../../path?q", "..%2F..%2Fpath%3Fq"},
                 {"two words+", "two%20words%2B"},
                 {"caf\xC3\xA9", "caf%C3%A9"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(url_query::encodeValue(c.value), c.encoded) << c.value;
    EXPECT_EQ(url_query::withQuery("https://play.google.com", "/store/apps/details", "id", "a b"),
              "https://play.google.com/store/apps/details?id=a%20b");
}
