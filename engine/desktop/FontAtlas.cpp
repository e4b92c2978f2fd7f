#include "engine/desktop/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// A third-party single-file library: its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/render/RichText.h"

namespace engine {

struct FontAtlas::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {

// Latin text, punctuation the game's strings use, arrows and a few symbols.
const int kRanges[][2] = {{32, 126}, {160, 255}, {0x2013, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x2713, 0x2717}};

// Decodes one UTF-8 sequence at `i`, moving past it; a broken sequence reads as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath) {
    bool ok = true;
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        faces_[i].reset();
        std::ifstream in(*paths[i], std::ios::binary);
        auto face = std::make_unique<Face>();
        face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (face->bytes.empty() ||
            !stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
            LogError("FontAtlas: cannot read the font " + *paths[i]);
            ok = false;
            continue;
        }
        faces_[i] = std::move(face);
    }
    atlases_.clear();
    return ok;
}

GlyphAtlas* FontAtlas::Atlas(bool bold, float pixelSize) {
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 200);
    auto key = std::make_pair(bold, size);
    auto it = atlases_.find(key);
    if (it != atlases_.end()) return it->second.get();
    Face* face = faces_[bold ? 1 : 0].get();
    if (!face) face = faces_[0].get();
    if (!face) return nullptr;

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = size;
    // Room for the ranges above at this size; grows until everything fits.
    int side = size <= 24 ? 256 : size <= 48 ? 512 : size <= 96 ? 1024 : 2048;
    std::vector<stbtt_packedchar> packed;
    for (;; side *= 2) {
        atlas->width = atlas->height = side;
        atlas->coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas->coverage.data(), side, side, 0, 1, nullptr)) return nullptr;
        std::vector<stbtt_pack_range> ranges;
        size_t total = 0;
        for (const auto& r : kRanges) total += static_cast<size_t>(r[1] - r[0] + 1);
        packed.assign(total, stbtt_packedchar{});
        size_t at = 0;
        for (const auto& r : kRanges) {
            stbtt_pack_range range{};
            range.font_size = static_cast<float>(size);
            range.first_unicode_codepoint_in_range = r[0];
            range.num_chars = r[1] - r[0] + 1;
            range.chardata_for_range = packed.data() + at;
            at += static_cast<size_t>(range.num_chars);
            ranges.push_back(range);
        }
        int ok = stbtt_PackFontRanges(&pc, face->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }

    float scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(gap) * scale;

    size_t at = 0;
    for (const auto& r : kRanges) {
        for (int cp = r[0]; cp <= r[1]; ++cp, ++at) {
            // Codepoints the face lacks stay out, so they fall back to '?'.
            if (cp > 126 && stbtt_FindGlyphIndex(&face->info, cp) == 0) continue;
            float x = 0.0f, y = 0.0f;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed.data(), atlas->width, atlas->height, static_cast<int>(at), &x, &y, &q, 0);
            GlyphAtlas::Glyph g;
            g.uvMin = {q.s0, q.t0};
            g.uvMax = {q.s1, q.t1};
            g.offsetMin = {q.x0, q.y0};
            g.offsetMax = {q.x1, q.y1};
            g.advance = packed[at].xadvance;
            atlas->glyphs[static_cast<uint32_t>(cp)] = g;
        }
    }
    GlyphAtlas* raw = atlas.get();
    atlases_[key] = std::move(atlas);
    return raw;
}

void FontAtlas::Layout(const UiText& text, std::vector<GlyphQuad>& out) {
    struct Placed {
        GlyphQuad quad;
        int line;
    };
    struct Line {
        float width = 0.0f, ascent = 0.0f, height = 0.0f;
    };
    std::vector<Placed> placed;
    std::vector<Line> lines(1);
    float penX = 0.0f;
    for (const TextRun& run : ParseRichText(text.text)) {
        GlyphAtlas* atlas = Atlas(run.bold, run.size.value_or(text.fontSize));
        if (!atlas) continue;
        glm::vec4 colour = run.color.value_or(glm::vec4(glm::vec3(text.color), 1.0f));
        colour.a *= text.color.a;
        auto grow = [&](Line& line) {
            line.ascent = std::max(line.ascent, atlas->ascent);
            line.height = std::max(line.height, atlas->ascent - atlas->descent + atlas->lineGap);
        };
        grow(lines.back());
        size_t i = 0;
        while (i < run.text.size()) {
            uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                lines.back().width = penX;
                lines.emplace_back();
                grow(lines.back());
                penX = 0.0f;
                continue;
            }
            auto g = atlas->glyphs.find(cp);
            if (g == atlas->glyphs.end()) g = atlas->glyphs.find('?');
            if (g == atlas->glyphs.end()) continue;
            const GlyphAtlas::Glyph& glyph = g->second;
            if (glyph.offsetMax.x > glyph.offsetMin.x) {
                GlyphQuad q;
                // Layout space for now: x from the line start, y down from the baseline.
                q.min = {penX + glyph.offsetMin.x, glyph.offsetMin.y};
                q.max = {penX + glyph.offsetMax.x, glyph.offsetMax.y};
                q.uvMin = glyph.uvMin;
                q.uvMax = glyph.uvMax;
                q.color = colour;
                q.atlas = atlas;
                placed.push_back({q, static_cast<int>(lines.size()) - 1});
            }
            penX += glyph.advance;
        }
    }
    lines.back().width = penX;
    if (lines.back().height == 0.0f && lines.size() > 1) lines.back().height = lines[lines.size() - 2].height;

    float total = 0.0f;
    for (const Line& l : lines) total += l.height;
    int a = static_cast<int>(text.align);
    int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    float top = text.position.y + text.size.y;
    float free = text.size.y - total;
    top -= row == 0 ? 0.0f : row == 1 ? free * 0.5f : free;

    std::vector<float> baselines, starts;
    float y = top;
    for (const Line& l : lines) {
        baselines.push_back(y - l.ascent);
        float slack = text.size.x - l.width;
        starts.push_back(text.position.x + (column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack));
        y -= l.height;
    }
    for (Placed& p : placed) {
        GlyphQuad q = p.quad;
        float x0 = std::round(starts[static_cast<size_t>(p.line)]);
        float base = std::round(baselines[static_cast<size_t>(p.line)]);
        // Screen y runs up: the glyph's top (smallest y-down offset) is its highest point.
        q.min = {x0 + p.quad.min.x, base - p.quad.max.y};
        q.max = {x0 + p.quad.max.x, base - p.quad.min.y};
        q.uvMin = {p.quad.uvMin.x, p.quad.uvMax.y};
        q.uvMax = {p.quad.uvMax.x, p.quad.uvMin.y};
        out.push_back(q);
    }
}

}  // namespace engine
