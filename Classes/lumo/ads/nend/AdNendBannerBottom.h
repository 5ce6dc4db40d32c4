#pragma once

#include "lumo/ads/nend/AdNend.h"

class AdNendBannerBottom : public AdNend {
public:
    AdNendBannerBottom(const std::string& apiKey, const std::string& spotId);
    void prepare() override;
};
