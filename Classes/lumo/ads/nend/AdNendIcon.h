#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "lumo/ads/AdBaseAdaptor.h"

// nend icons; the network's own native module shows them, these only log and keep the places.
class AdNendIcon : public lumo::AdBaseAdaptor {
public:
    AdNendIcon(const std::string& apiKey, const std::string& spotId);
    void prepare() override;
    void show() override;
    void hide() override;
    void addIconPos(engine::Vec2 point);

    const std::string& getApiKey() const { return apiKey; }
    const std::string& getSpotId() const { return spotId; }
    const std::vector<engine::Vec2>& getIconPositions() const { return iconPositions; }

protected:
    std::string apiKey;
    std::string spotId;
    std::vector<engine::Vec2> iconPositions;
};
