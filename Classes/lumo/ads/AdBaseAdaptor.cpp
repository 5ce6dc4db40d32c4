#include "lumo/ads/AdBaseAdaptor.h"

namespace lumo {

AdBaseAdaptor::~AdBaseAdaptor() {
    handles().releaseAll(this);
}

engine::HandleTable<AdBaseAdaptor>& AdBaseAdaptor::handles() {
    // Never destroyed: a host thread may still ask after static destruction began.
    static auto* table = new engine::HandleTable<AdBaseAdaptor>("ad adaptor");
    return *table;
}

}  // namespace lumo
