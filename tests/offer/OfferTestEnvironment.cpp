#include "tests/support/StoreTestEnvironment.h"

namespace {

// Host code 1 reaches the game state, which opens the shared store.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new StoreTestEnvironment("offer"));

}  // namespace
