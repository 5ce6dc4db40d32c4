#pragma once

#include "engine/core/Node.h"

// Counts the offer's cooldown while the main scene runs and, when it has run out, has the
// manager put the offer button up. Time with the app closed counts only through the stored
// start, read at the next main-scene load.
class QivUpdateNode : public engine::Node {
public:
    static QivUpdateNode* create();
    // Schedules Qiv_Update every frame.
    bool init() override;

    // A cooldown with this many seconds left; the offer is down.
    void SetCD(float remaining);
    // A whole new cooldown.
    void reStartCD();
    void Qiv_Update(float dt);

    float coolDownTotal = 0.0f;
    float coolDownElapsed = 0.0f;
};
