#include "lumo/ads/AdCloseCallbacks.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdBaseAdaptor.h"
#include "lumo/ads/AdInterstitialDelegate.h"
#include "lumo/ads/promotion/AdAppliPromotionWallDelegate.h"
#include "lumo/util/UtilImpl.h"

namespace lumo {
namespace {
unsigned hex(int handle) {
    return static_cast<unsigned>(handle);
}

// A close comes once: both handles are spent. Only the delegate is told; a handle that is
// unknown or already spent is logged by its table and goes no further.
template <typename Delegate>
void closed(const char* exportName, int adaptorHandle, int delegateHandle) {
    engine::log(LUMO_LOG_TAG, "%s in self=0x%08x delegate=0x%08x", exportName, hex(adaptorHandle),
                hex(delegateHandle));
    AdBaseAdaptor::handles().take(adaptorHandle);
    if (delegateHandle != 0) {
        if (Delegate* d = Delegate::handles().take(delegateHandle)) d->onClosed();
    }
    engine::log(LUMO_LOG_TAG, "%s out", exportName);
}
}  // namespace

void AdCloseCallbacks::onClosedAdMobInterstitial(int adaptorHandle, int delegateHandle) {
    closed<AdInterstitialDelegate>(AD_ADMOB_CLOSED_EXPORT, adaptorHandle, delegateHandle);
}

void AdCloseCallbacks::onClosedIMobileInterstitial(int adaptorHandle, int delegateHandle) {
    closed<AdInterstitialDelegate>(AD_IMOBILE_CLOSED_EXPORT, adaptorHandle, delegateHandle);
}

void AdCloseCallbacks::onClosedAppliPromotionWall(int adaptorHandle, int delegateHandle) {
    closed<AdAppliPromotionWallDelegate>(AD_APPLIPROMOTION_CLOSED_EXPORT, adaptorHandle, delegateHandle);
}

}  // namespace lumo
