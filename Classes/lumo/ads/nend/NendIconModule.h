#pragma once

// Our two operations on the nend network's icon module, over its host class
// "net/nend/NendModule/NendIconModule", and the module operation the first one goes through.
class NendIconModule {
public:
    // One icon at a point, as the module places it.
    static void createNADIconView(float x, float y);
    static void createNADIconViewSingle(float x, float y);
    // A row of `count` icons at a height in design units (sent in pixels).
    static void createNADIconViewMulti(float posY, int count);
};
