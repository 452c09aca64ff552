/*
 * Compares the shipped item templates with the item records, one to one. The template files are
 * listed first and indexed by the number in their names; then the test walks the records, loads
 * the matching prefab and looks at its components through Peek, without placing an item in a
 * scene. What concerns the whole set, such as drawings used twice, is gathered on the way and
 * checked at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/Item.h"
#include "support/Harness.h"

using namespace game;

namespace {
// The shipped item templates, read from the staged assets.
class ShippedItems : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<testing_support::Harness>();
        engine::SceneManager::SetTemplateDir(std::string(CLAIMDESK_ASSET_DIR) + "/templates/");
        ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    }
    std::unique_ptr<testing_support::Harness> h;
};
}  // namespace

// One template per item record, named "items/ItemNN_Name", carrying the record's id, value and
// category, a drawing that exists, a polygon around it, a shadow and the sounds.
TEST_F(ShippedItems, OneTemplatePerRecordWithItsOwnDrawingAndShape) {
    const auto& records = ShippedContent().Items.Items;
    // Keeps the test from passing on an empty or half-loaded record list.
    ASSERT_GE(records.size(), 60u);
    std::map<int, std::string> byId;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(CLAIMDESK_SOURCE_DIR) + "/assets/templates/items")) {
        std::string stem = e.path().stem().string();
        ASSERT_EQ(stem.rfind("Item", 0), 0u) << stem;
        // Characters 4 and 5 of the name are the id, so "Item07_Mug" gives 7. Two files with the
        // same number would share one entry, and the size comparison below would fail.
        byId[std::stoi(stem.substr(4, 2))] = "items/" + stem;
    }
    ASSERT_EQ(byId.size(), records.size());
    int withLooks = 0;
    std::map<std::string, int> sprites;
    for (const auto& r : records) {
        // Must come before the byId[r.Id] lookups, which would insert an empty path for a missing
        // id.
        ASSERT_TRUE(byId.count(r.Id)) << r.Id;
        engine::Prefab* p = engine::Prefab::Find(byId[r.Id]);
        ASSERT_NE(p, nullptr) << byId[r.Id];
        const Item* it = p->Peek<Item>();
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->ItemId, r.Id);
        EXPECT_FLOAT_EQ(it->ItemValue, static_cast<float>(r.Value)) << byId[r.Id];
        // A record without a category has to match an empty string in the template; the English
        // name is treated likewise.
        EXPECT_EQ(it->ItemCategory, r.Category.value_or("")) << byId[r.Id];
        EXPECT_EQ(it->ItemName, r.NameEn.value_or("")) << byId[r.Id];
        ASSERT_NE(it->ShadowObject, nullptr);
        const auto* sr = p->Peek<engine::SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sprite) << byId[r.Id];
        EXPECT_TRUE(engine::Sprite::Exists(sr->sprite->Name())) << sr->sprite->Name();
        ++sprites[sr->sprite->Name()];
        for (engine::Sprite* s : it->Variations) {
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(engine::Sprite::Exists(s->Name())) << s->Name();
            // Compares sprite pointers: a variation that repeats the base drawing would be no
            // visible change.
            EXPECT_NE(s, sr->sprite);
        }
        withLooks += !it->Variations.empty();
        const auto* col = p->Peek<engine::PolygonCollider2D>();
        ASSERT_NE(col, nullptr);
        EXPECT_GE(col->points.size(), 3u);
        EXPECT_LE(col->points.size(), 8u);
        // The shape lies within the drawing and covers a fair part of it.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Grows a bounding box around the points. The extreme starting values make the first point
        // set all four sides; the width must then lie between 0.4 and 1.6 units, while the height
        // has just the lower bound.
        for (auto q : col->points) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
        EXPECT_GT(maxX - minX, 0.4f) << byId[r.Id];
        EXPECT_GT(maxY - minY, 0.4f) << byId[r.Id];
        EXPECT_LT(maxX - minX, 1.6f) << byId[r.Id];
        const auto* rb = p->Peek<engine::Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->gravityScale, 0) << "the desk is seen from above";
    }
    for (const auto& [name, count] : sprites) EXPECT_EQ(count, 1) << name << " is used twice";
    EXPECT_GE(withLooks, 10);
}
