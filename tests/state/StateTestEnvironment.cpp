#include "tests/support/StoreTestEnvironment.h"

namespace {

// The game state opens the shared store on construction.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new StoreTestEnvironment("state"));

}  // namespace
