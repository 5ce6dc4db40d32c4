#pragma once

#include "engine/host/HandleTable.h"

// Told when the AppliPromotion wall the host showed has been closed.
class AdAppliPromotionWallDelegate {
public:
    virtual ~AdAppliPromotionWallDelegate();
    virtual void onClosed() = 0;

    static engine::HandleTable<AdAppliPromotionWallDelegate>& handles();
};
