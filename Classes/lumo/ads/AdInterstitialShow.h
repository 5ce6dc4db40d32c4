#pragma once

#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "lumo/ads/AdBaseIntestitialAdaptor.h"

namespace lumo {

// Hands an interstitial and its delegate to the host as handles, in place of the two address
// arguments of `args` (appended last); without the host method nothing will come back, so the
// handles are released again.
void showInterstitialOnHost(const char* cls, const char* method, const char* sig,
                            std::vector<engine::HostValue> args, AdBaseIntestitialAdaptor* self);

}  // namespace lumo
