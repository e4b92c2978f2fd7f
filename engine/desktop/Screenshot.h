#pragma once
// Reading what was drawn: the back buffer of the current GL context, as RGBA rows from the top.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// `size` pixels of the back buffer, RGBA, top row first.
std::vector<uint8_t> ReadBackBuffer(const glm::ivec2& size);
// Saves it as a PNG; a file that cannot be written is logged and reported as false.
bool SaveBackBufferPng(const std::string& path, const glm::ivec2& size);

}  // namespace engine
