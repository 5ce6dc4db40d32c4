// Quad batches: what ends one, the index list, when the frame is handed to the GPU.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/gpu/QuadBatch.h"

using namespace engine;
using namespace engine::gpu;

namespace {

TEST(QuadBatchTest, OnlyTheTextureOrANeededBlendModeEndsABatchAndHandOversWait) {
    struct V {
        int n;
    };
    QuadBatch<V> batch;
    int a = 0, b = 0;
    batch.begin();
    const V quad[4] = {{0}, {1}, {2}, {3}};
    EXPECT_FALSE(batch.ends({&a, false}, true));  // nothing waits
    batch.setKey({&a, false});
    batch.add(quad);
    batch.add(quad);
    EXPECT_FALSE(batch.ends({&a, true}, false));  // one blend function: the mode does not matter
    EXPECT_TRUE(batch.ends({&a, true}, true));
    EXPECT_TRUE(batch.ends({&b, false}, false));
    const std::vector<int>& indices = batch.indices();
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // 2 quads sent, hand-over at 3: not yet; 2 more: now; the frame's last batch never.
    EXPECT_FALSE(batch.sent(false, 3));
    EXPECT_TRUE(batch.empty());
    batch.add(quad);
    batch.add(quad);
    EXPECT_TRUE(batch.sent(false, 3));
    for (int i = 0; i < 5; ++i) batch.add(quad);
    EXPECT_FALSE(batch.sent(true, 3));
    batch.countSingle();
    EXPECT_EQ(batch.batches(), 4u);
    EXPECT_EQ(batch.key().texture, &a);  // kept after a send
    batch.begin();
    EXPECT_EQ(batch.batches(), 0u);
    EXPECT_EQ(batch.key().texture, nullptr);
}

}  // namespace
