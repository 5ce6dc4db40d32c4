#pragma once

#include <string>

#include "lumo/ads/AdBaseAdaptor.h"

// A nend banner. The network's own native module shows it; these only log.
class AdNend : public lumo::AdBaseAdaptor {
public:
    AdNend(const std::string& apiKey, const std::string& spotId);
    void show() override;
    void hide() override;

    const std::string& getApiKey() const { return apiKey; }
    const std::string& getSpotId() const { return spotId; }

protected:
    std::string apiKey;
    std::string spotId;
};
