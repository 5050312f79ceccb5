#include "tdf/FeatureDatabase.h"

#include <gtest/gtest.h>

using namespace prospectra;

TEST(FeatureDatabase, InsertFindAndSize) {
    FeatureDatabase database;
    EXPECT_EQ(database.size(), 0u);
    EXPECT_EQ(database.find("Rock1"), nullptr);

    FeatureRecord &made = database.insert("Rock1");
    EXPECT_EQ(made.name, "");
    EXPECT_EQ(made.weight, 0);
    made = FeatureRecord{"Rock1", 3};

    // an existing entry comes back unchanged; names differing in case or length are other features
    EXPECT_EQ(database.insert("Rock1").weight, 3);
    database.insert("rock1") = FeatureRecord{"rock1", 5};
    EXPECT_EQ(database.size(), 2u);
    EXPECT_EQ(database.find("Rock1")->weight, 3);
    EXPECT_EQ(database.find("rock1")->weight, 5);
    EXPECT_EQ(database.find("Rock"), nullptr);
    EXPECT_EQ(database.find(std::string("Rock1\0", 6)), nullptr);
}

// Many entries: the table grows many times and entries spread over several blocks; none is lost or moved.
TEST(FeatureDatabase, ManyEntriesAllFound) {
    FeatureDatabase database;
    constexpr int count = 70000;
    for (int i = 0; i < count; ++i) {
        const std::string name = "feature" + std::to_string(i);
        database.insert(name) = FeatureRecord{name, i};
    }
    database.insert("feature12").weight = 0; // present already: the same entry
    ASSERT_EQ(database.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const FeatureRecord *record = database.find("feature" + std::to_string(i));
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->name, "feature" + std::to_string(i));
        EXPECT_EQ(record->weight, i == 12 ? 0 : i);
    }
    EXPECT_EQ(database.find("feature" + std::to_string(count)), nullptr);
}
