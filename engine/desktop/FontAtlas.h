#pragma once
// Text with stb_truetype: the regular and bold DejaVu Sans faces, each baked on demand into one
// glyph atlas per pixel size, and the layout of a rich-text label into glyph quads.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One face at one pixel size: a single-channel coverage bitmap and where each glyph sits.
struct GlyphAtlas {
    struct Glyph {
        glm::vec2 uvMin, uvMax;      // in the atlas, 0..1, v down
        glm::vec2 offsetMin, offsetMax;  // from the pen on the baseline, pixels, y down
        float advance = 0.0f;
    };
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, row 0 at the top
    std::map<uint32_t, Glyph> glyphs;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // pixels; descent is negative
    // Set by whoever uploads the bitmap (the renderer's texture name); 0 until then.
    unsigned texture = 0;
};

// One glyph of laid-out text, in screen pixels from the bottom-left corner.
struct GlyphQuad {
    glm::vec2 min, max;      // screen rectangle
    glm::vec2 uvMin, uvMax;  // atlas coordinates for min's and max's corners
    glm::vec4 color;
    GlyphAtlas* atlas;
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    // Reads the two font files; a file that cannot be read is logged and text in that face
    // is not drawn.
    bool Load(const std::string& regularPath = kDefaultFont, const std::string& boldPath = kDefaultBoldFont);

    // The atlas for a face at a size (rounded to whole pixels, 4..200), baked on first use.
    GlyphAtlas* Atlas(bool bold, float pixelSize);

    // Lays the label out in its box: lines broken at '\n' and wrapped at the box's width
    // (between words, inside a word wider than the box), each aligned as the label says; text
    // taller than the box runs on past it. <size=N> is N × unitScale pixels. Characters the font
    // lacks are drawn as '?'.
    void Layout(const UiText& text, std::vector<GlyphQuad>& out);

    const std::map<std::pair<bool, int>, std::unique_ptr<GlyphAtlas>>& atlases() const { return atlases_; }

private:
    struct Face;
    std::unique_ptr<Face> faces_[2];
    std::map<std::pair<bool, int>, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine
