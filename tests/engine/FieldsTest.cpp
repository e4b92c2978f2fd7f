#include "engine/core/Fields.h"

#include <gtest/gtest.h>

namespace {

enum class Colour { Red, Green, Blue };

struct Inner {
    std::string key;
    std::optional<std::string> name;
    template <class V> void Fields(V& v) { v("key", key); v("name", name); }
};

struct Outer {
    int count = 3;
    float ratio = 0.1f;
    Colour colour = Colour::Blue;
    std::vector<Inner> items;
    glm::vec3 where{1, 2, 3};
    template <class V> void Fields(V& v) {
        v("count", count); v("ratio", ratio); v("colour", colour); v("items", items); v("where", where);
    }
};

TEST(Fields, WritesCompactJsonInDeclarationOrder) {
    Outer o;
    o.items.push_back({"cash", std::nullopt});
    EXPECT_EQ(engine::ToJsonText(o),
              R"({"count":3,"ratio":0.1,"colour":2,"items":[{"key":"cash","name":null}],"where":[1.0,2.0,3.0]})");
}

TEST(Fields, LenientReadKeepsDefaultsAndIgnoresUnknownMembers) {
    auto j = engine::ordered_json::parse(R"({"count":7,"extra":true,"items":[{"key":"gems"}]})");
    Outer o;
    engine::JsonReader r(j, engine::JsonReader::Mode::Lenient);
    r.ReadRecord(o, j);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(o.count, 7);
    EXPECT_FLOAT_EQ(o.ratio, 0.1f);
    ASSERT_EQ(o.items.size(), 1u);
    EXPECT_EQ(o.items[0].key, "gems");
    EXPECT_FALSE(o.items[0].name.has_value());
}

TEST(Fields, StrictReadNamesUnknownFieldsAndBadValuesByPath) {
    auto j = engine::ordered_json::parse(R"({"count":"x","items":[{"key":"a","bogus":1}]})");
    Outer o;
    engine::JsonReader r(j, engine::JsonReader::Mode::Strict, nullptr, "scene.json");
    r.ReadRecord(o, j);
    ASSERT_EQ(r.errors().size(), 2u);
    EXPECT_EQ(r.errors()[0], "scene.json/count: expected an integer");
    EXPECT_EQ(r.errors()[1], "scene.json/items/0: unknown field \"bogus\"");
}

}  // namespace
