#pragma once
// Internal to the art library: draws a resolved recipe with cairo.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng::art {

// Draws `layers` (shape objects, variables already substituted) into straight-alpha RGBA.
void Rasterize(const Json& layers, int width, int height, std::vector<uint8_t>& rgba, const std::string& name);
// The marked stand-in for unknown names.
void RasterizePlaceholder(int width, int height, std::vector<uint8_t>& rgba);

}  // namespace eng::art
