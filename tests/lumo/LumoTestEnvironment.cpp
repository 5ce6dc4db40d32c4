/*
 * Registers the "lumo" store environment with GoogleTest before main starts.
 */
#include "tests/support/StoreTestEnvironment.h"

namespace {
const auto* const environment = ::testing::AddGlobalTestEnvironment(new StoreTestEnvironment("lumo"));
}  // namespace
