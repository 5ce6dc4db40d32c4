/*
 * Checks that a handle table gives a new nonzero number for each add, and that a number resolves
 * only in its own table until it is taken or its object released. One test walks through this with
 * two tables, the other adds and takes from four threads.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "engine/host/HandleTable.h"

namespace {

struct Thing {
    int id = 0;
};

TEST(HandleTableTest, HandlesResolveOnceAcrossTablesAndNeverAsAnotherKind) {
    engine::HandleTable<Thing> things("thing");
    engine::HandleTable<Thing> others("other");
    Thing a{1}, b{2};
    EXPECT_EQ(things.add(nullptr), 0);
    const int32_t ha = things.add(&a);
    const int32_t ha2 = things.add(&a);  // a second request for the same object
    const int32_t hb = others.add(&b);
    EXPECT_NE(ha, 0);
    // Numbers differ between tables too, so a handle given to the wrong table finds nothing
    // instead of some other object.
    EXPECT_EQ(std::set<int32_t>({ha, ha2, hb}).size(), 3u);

    EXPECT_EQ(things.find(hb), nullptr);
    EXPECT_EQ(things.find(ha), &a);
    EXPECT_EQ(things.take(ha), &a);
    EXPECT_EQ(things.take(ha), nullptr);  // released
    EXPECT_EQ(things.find(ha2), &a);
    EXPECT_EQ(things.find(0), nullptr);

    things.add(&b);
    things.releaseAll(&a);
    EXPECT_EQ(things.find(ha2), nullptr);
    // Only b's handle is left: ha was taken and ha2 went with a.
    EXPECT_EQ(things.size(), 1u);
}

// Handed out and resolved from several threads at once: none lost, none twice.
TEST(HandleTableTest, ConcurrentUseKeepsEveryHandleDistinct) {
    engine::HandleTable<Thing> table("thing");
    std::vector<Thing> objects(4000);
    std::vector<std::vector<int32_t>> handles(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t * 1000; i < (t + 1) * 1000; ++i) {
                int32_t h = table.add(&objects[i]);
                // Each thread appends to its own vector, so no lock is needed here.
                handles[t].push_back(h);
                if (i % 2 == 0) {
                    EXPECT_EQ(table.take(h), &objects[i]);
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<int32_t> all;
    for (const auto& hs : handles) all.insert(hs.begin(), hs.end());
    EXPECT_EQ(all.size(), 4000u);
    // 4000 added, less the 2000 even ones taken.
    EXPECT_EQ(table.size(), 2000u);
}

}  // namespace
