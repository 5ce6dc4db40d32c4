/*
 * Adds a name and a logged prepare to AdNend, keeping its show and hide.
 */
#pragma once

#include "lumo/AdNend.h"

class AdNendBannerTop : public AdNend {
public:
    AdNendBannerTop(const std::string& apiKey, const std::string& spotId);
    void prepare() override;
};
