#include "engine/desktop/Screenshot.h"

// A third-party single-file library: its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"

namespace engine {

std::vector<uint8_t> ReadBackBuffer(const glm::ivec2& size) {
    std::vector<uint8_t> rows(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    if (rows.empty()) return rows;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows start at the bottom; images start at the top.
    size_t stride = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> line(stride);
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = rows.data() + static_cast<size_t>(y) * stride;
        uint8_t* b = rows.data() + static_cast<size_t>(size.y - 1 - y) * stride;
        std::copy(a, a + stride, line.data());
        std::copy(b, b + stride, a);
        std::copy(line.data(), line.data() + stride, b);
    }
    // The window is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return rows;
}

bool SaveBackBufferPng(const std::string& path, const glm::ivec2& size) {
    std::vector<uint8_t> pixels = ReadBackBuffer(size);
    if (pixels.empty() || !stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
        LogError("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
