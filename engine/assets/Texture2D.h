#pragma once

// The texture is declared with the drawing interface, which the core's renderer reads; its
// destructor and the caches that make textures are the asset module's.
#include "engine/core/Renderer.h"
