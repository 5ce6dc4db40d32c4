#pragma once

#include "engine/host/HandleTable.h"

// Told when an interstitial the host showed has been closed.
class AdInterstitialDelegate {
public:
    // A delegate that goes away before its close arrives is forgotten: the close only logs.
    virtual ~AdInterstitialDelegate();
    virtual void onClosed() = 0;

    static engine::HandleTable<AdInterstitialDelegate>& handles();
};
