// Three networks' interstitials, each with a delegate that counts its closes and notes whether
// each came on the main thread: what the in-process host's and the JVM's close tests share.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>

#include "lumo/ads/admob/AdAdMobInterstitial.h"
#include "lumo/ads/imobile/AdIMobileInterstitial.h"
#include "lumo/ads/promotion/AdAppliPromotionWall.h"

namespace adtest {

class Closes : public AdInterstitialDelegate, public AdAppliPromotionWallDelegate {
public:
    void onClosed() override {
        onMain = onMain && std::this_thread::get_id() == main;
        ++count;
    }
    std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    int count = 0;
};

// Made on the main thread; the delegates outlive the interstitials.
struct ThreeInterstitials {
    ThreeInterstitials() {
        admob.setDelegate(&admobClosed);
        imobile.setDelegate(&imobileClosed);
    }
    // Shown in this order: AdMob, i-mobile, the AppliPromotion wall.
    void showAll() {
        admob.show();
        imobile.show();
        wall.show();
    }
    int closes() const { return admobClosed.count + imobileClosed.count + wallClosed.count; }
    // Each delegate heard of its close once, on the main thread.
    void expectEachClosedOnceOnTheMainThread() const {
        for (const Closes* d : {&admobClosed, &imobileClosed, &wallClosed}) {
            EXPECT_EQ(d->count, 1);
            EXPECT_TRUE(d->onMain);
        }
    }

    Closes admobClosed, imobileClosed, wallClosed;
    AdAdMobInterstitial admob{"unit"};
    AdIMobileInterstitial imobile{1, 2, 3};
    AdAppliPromotionWall wall{"MEDIA", &wallClosed};
};

}  // namespace adtest
