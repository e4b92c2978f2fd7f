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

namespace {

// One character of a label after its tags are read: a glyph to place, a space (a place to wrap)
// or a line break, with the atlas of its run.
struct LaidChar {
    GlyphAtlas* atlas;
    const GlyphAtlas::Glyph* glyph;  // null for a line break
    glm::vec4 colour;
    bool space;
    bool lineBreak;
    float advance() const { return glyph ? glyph->advance : 0.0f; }
};

// A line: the characters [begin, end) of the label, its width without the spaces it ends with,
// and the tallest run on it.
struct LaidLine {
    size_t begin = 0, end = 0;
    float width = 0.0f, ascent = 0.0f, height = 0.0f;
    void Grow(const GlyphAtlas& atlas) {
        ascent = std::max(ascent, atlas.ascent);
        height = std::max(height, atlas.ascent - atlas.descent + atlas.lineGap);
    }
};

// Breaks `chars` into lines: at each line break, and, when `wrap` > 0, before a word that would
// end past `wrap` (the spaces in front of it dropped), and inside a word wider than that.
std::vector<LaidLine> BreakLines(const std::vector<LaidChar>& chars, float wrap) {
    std::vector<LaidLine> lines(1);
    const float limit = wrap + 0.01f;  // a word that fits exactly stays
    float pen = 0.0f;
    // Where the line's last word ends, and the pen there: a wrap cuts the line there.
    size_t wordEnd = 0;
    float penAtWordEnd = 0.0f;
    bool lineHasWord = false;
    auto endLine = [&](size_t end, float width, size_t nextBegin) {
        lines.back().end = end;
        lines.back().width = width;
        lines.emplace_back().begin = nextBegin;
        pen = 0.0f;
        lineHasWord = false;
    };
    size_t i = 0;
    while (i < chars.size()) {
        const LaidChar& c = chars[i];
        if (c.lineBreak) {
            lines.back().Grow(*c.atlas);
            endLine(i, lineHasWord ? penAtWordEnd : 0.0f, i + 1);
            lines.back().Grow(*c.atlas);
            ++i;
            continue;
        }
        if (c.space) {
            pen += c.advance();
            ++i;
            continue;
        }
        size_t j = i;
        float word = 0.0f;
        while (j < chars.size() && !chars[j].space && !chars[j].lineBreak) word += chars[j++].advance();
        if (wrap > 0.0f && lineHasWord && pen + word > limit) endLine(wordEnd, penAtWordEnd, i);
        if (wrap > 0.0f && word > limit) {
            // Too wide even on a line of its own: it breaks where the box ends.
            for (size_t k = i; k < j; ++k) {
                if (pen + chars[k].advance() > limit && (lineHasWord || k > lines.back().begin)) {
                    endLine(k, pen, k);
                }
                pen += chars[k].advance();
                lineHasWord = true;
                penAtWordEnd = pen;
            }
        } else {
            pen += word;
            lineHasWord = true;
            penAtWordEnd = pen;
        }
        wordEnd = j;
        i = j;
    }
    lines.back().end = chars.size();
    lines.back().width = lineHasWord ? penAtWordEnd : 0.0f;
    for (LaidLine& line : lines)
        for (size_t k = line.begin; k < line.end; ++k) line.Grow(*chars[k].atlas);
    // A last line left empty by a closing '\n' is as tall as the one before.
    if (lines.size() > 1 && lines.back().height == 0.0f) lines.back().height = lines[lines.size() - 2].height;
    return lines;
}

}  // namespace

void FontAtlas::Layout(const UiText& text, std::vector<GlyphQuad>& out) {
    std::vector<LaidChar> chars;
    for (const TextRun& run : ParseRichText(text.text)) {
        const float size = run.size ? *run.size * text.unitScale : text.fontSize;
        GlyphAtlas* atlas = Atlas(run.bold, size);
        if (!atlas) continue;
        glm::vec4 colour = run.color.value_or(glm::vec4(glm::vec3(text.color), 1.0f));
        colour.a *= text.color.a;
        size_t i = 0;
        while (i < run.text.size()) {
            const uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                chars.push_back({atlas, nullptr, colour, false, true});
                continue;
            }
            auto g = atlas->glyphs.find(cp);
            if (g == atlas->glyphs.end()) g = atlas->glyphs.find('?');
            if (g == atlas->glyphs.end()) continue;
            chars.push_back({atlas, &g->second, colour, cp == ' ', false});
        }
    }
    if (chars.empty()) return;
    const std::vector<LaidLine> lines = BreakLines(chars, text.size.x);

    float total = 0.0f;
    for (const LaidLine& l : lines) total += l.height;
    const int a = static_cast<int>(text.align);
    const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    const float free = text.size.y - total;  // negative when the text overflows its box
    float top = text.position.y + text.size.y - (row == 0 ? 0.0f : row == 1 ? free * 0.5f : free);

    for (const LaidLine& line : lines) {
        const float slack = text.size.x - line.width;
        const float x0 = std::round(text.position.x + (column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack));
        const float base = std::round(top - line.ascent);
        float pen = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            const LaidChar& c = chars[k];
            if (!c.glyph) continue;
            const GlyphAtlas::Glyph& glyph = *c.glyph;
            if (glyph.offsetMax.x > glyph.offsetMin.x) {
                GlyphQuad q;
                // Screen y runs up: the glyph's top (smallest y-down offset) is its highest point.
                q.min = {x0 + pen + glyph.offsetMin.x, base - glyph.offsetMax.y};
                q.max = {x0 + pen + glyph.offsetMax.x, base - glyph.offsetMin.y};
                q.uvMin = {glyph.uvMin.x, glyph.uvMax.y};
                q.uvMax = {glyph.uvMax.x, glyph.uvMin.y};
                q.color = c.colour;
                q.atlas = c.atlas;
                out.push_back(q);
            }
            pen += glyph.advance;
        }
        top -= line.height;
    }
}

}  // namespace engine
