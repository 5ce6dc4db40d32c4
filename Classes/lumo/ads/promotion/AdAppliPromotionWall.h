#pragma once

#include <string>

#include "lumo/ads/AdBaseAdaptor.h"
#include "lumo/ads/promotion/AdAppliPromotionWallDelegate.h"

// The AppliPromotion wall and its trigger icons. The host keeps an icon up after this object is
// gone; the wall's close goes to the delegate.
class AdAppliPromotionWall : public lumo::AdBaseAdaptor {
public:
    // The delegate may be null and is not owned.
    AdAppliPromotionWall(const std::string& mediaId, AdAppliPromotionWallDelegate* delegate);
    void prepare() override;
    void show() override;
    void hide() override {}

    // Design units, origin bottom left; the host gets pixels, origin top left.
    void dispTrigger(const std::string& triggerId, int x, int y, int width, int height);
    void showTrigger(const std::string& triggerId);
    void hideTrigger(const std::string& triggerId);

    const std::string& getMediaId() const { return mediaId; }
    AdAppliPromotionWallDelegate* getDelegate() const { return delegate; }

private:
    std::string mediaId;
    AdAppliPromotionWallDelegate* delegate;
};
