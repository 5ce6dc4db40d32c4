#pragma once

#include "lumo/ads/nend/AdNend.h"

class AdNendBannerTop : public AdNend {
public:
    AdNendBannerTop(const std::string& apiKey, const std::string& spotId);
    void prepare() override;
};
