/*
 * Keeps the table in which the host knows a delegate by number; a delegate that dies takes its own
 * entries out.
 */
#include "lumo/ads/promotion/AdAppliPromotionWallDelegate.h"

AdAppliPromotionWallDelegate::~AdAppliPromotionWallDelegate() {
    handles().releaseAll(this);
}

engine::HandleTable<AdAppliPromotionWallDelegate>& AdAppliPromotionWallDelegate::handles() {
    // Made on first use and not deleted, so a delegate destroyed while the process exits still
    // finds the table.
    static auto* table = new engine::HandleTable<AdAppliPromotionWallDelegate>("applipromotion delegate");
    return *table;
}
