#pragma once

#include "lumo/ads/AdBaseAdaptor.h"
#include "lumo/ads/AdInterstitialDelegate.h"

namespace lumo {

// A full-screen ad that reports its close to a delegate.
class AdBaseIntestitialAdaptor : public AdBaseAdaptor {
public:
    // Not owned; set by the owner before show(). Null: nobody is told of the close.
    void setDelegate(AdInterstitialDelegate* d) { delegate = d; }
    AdInterstitialDelegate* getDelegate() const { return delegate; }

protected:
    AdInterstitialDelegate* delegate = nullptr;
};

}  // namespace lumo
