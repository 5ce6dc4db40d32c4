#include "lumo/ads/AdInterstitialShow.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

namespace lumo {

void showInterstitialOnHost(const char* cls, const char* method, const char* sig,
                            std::vector<engine::HostValue> args, AdBaseIntestitialAdaptor* self) {
    engine::HostBridge* host = engine::HostBridge::get();
    if (!host->lookupStatic(cls, method, sig)) return;
    const int adaptor = AdBaseAdaptor::handles().add(self);
    const int delegate = AdInterstitialDelegate::handles().add(self->getDelegate());
    args.emplace_back(adaptor);
    args.emplace_back(delegate);
    host->callStatic(cls, method, sig, args);
}

}  // namespace lumo
