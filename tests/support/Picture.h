#pragma once
// A PNG the window tests read back: pixels by place (x from the left, y from the top, as the file
// is stored) and counts of the pixels that pass a test.

#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

namespace testing_support {

struct Pixel {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        data_ = stbi_load(file.c_str(), &width_, &height_, &channels_, 4);
    }
    ~Picture() { stbi_image_free(data_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return data_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Pixel At(int x, int y) const {
        const unsigned char* p = data_ + 4 * (y * width_ + x);
        return {p[0], p[1], p[2]};
    }
    // The pixels of the rows y0..y1 (exclusive) that pass `test`.
    template <class Test>
    int Count(int y0, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width_; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    unsigned char* data_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

inline bool Near(Pixel p, Pixel want, int tolerance = 12) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

}  // namespace testing_support
