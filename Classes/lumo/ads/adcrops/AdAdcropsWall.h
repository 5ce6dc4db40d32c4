#pragma once

#include "lumo/ads/AdBaseAdaptor.h"

// The Adcrops offer wall; the host closes it.
class AdAdcropsWall : public lumo::AdBaseAdaptor {
public:
    AdAdcropsWall();
    void prepare() override;
    void show() override;
    void hide() override {}
    bool isPendingMode() const { return false; }
};
