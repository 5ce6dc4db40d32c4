#pragma once

#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace lumo {

// Host classes of the ad networks.
inline constexpr const char* AD_ADMOB_CLASS = "jp/co/vandu/pelko/adaptors/AdAdMobAdaptor";
inline constexpr const char* AD_IMOBILE_CLASS = "jp/co/vandu/pelko/adaptors/AdIMobileAdaptor";
inline constexpr const char* AD_APPLIPROMOTION_CLASS =
    "jp/co/vandu/pelko/adaptors/AdAppliPromotionWallAdaptor";
inline constexpr const char* AD_ADCROPS_CLASS = "jp/co/vandu/pelko/adaptors/AdAdcropsAdaptor";
inline constexpr const char* AD_NEND_ICON_CLASS = "net/nend/NendModule/NendIconModule";

// A static host method, skipped without an error when the host lacks it. False when skipped.
bool callAdHost(const char* cls, const char* method, const char* sig,
                const std::vector<engine::HostValue>& args);

}  // namespace lumo
