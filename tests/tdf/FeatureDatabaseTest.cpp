#include "tdf/FeatureDatabase.h"

#include <gtest/gtest.h>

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
