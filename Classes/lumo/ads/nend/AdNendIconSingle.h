#pragma once

#include "lumo/ads/nend/AdNendIcon.h"

class AdNendIconSingle : public AdNendIcon {
public:
    // The two numbers are kept for the network's module; nothing here reads them.
    AdNendIconSingle(const std::string& apiKey, const std::string& spotId, int first, int second);
    void prepare() override;

    int getFirst() const { return first; }
    int getSecond() const { return second; }

private:
    int first;
    int second;
};
