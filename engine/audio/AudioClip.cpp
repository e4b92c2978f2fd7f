/*
 * Works out a clip's rate, channels and length from its container's headers without decoding any
 * sound. ReadAudioClip loads the whole file and hands the bytes to the Ogg or WAV reader by
 * extension; each fills the clip or logs a reason and fails. ReadAudioClipFolder applies that to a
 * folder and keeps the clips that could be read.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Little-endian: the bytes 44 AC 00 00 give 0xAC44, or 44100. The top byte is cast first because
// shifting a value of 128 or more by 24 would overflow int. The caller makes sure four bytes are
// there.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Returns false so that a reader can log and fail in one statement.
bool Refuse(const std::string& path, const std::string& why) {
    LogError("audio clip " + path + ": " + why);
    return false;
}

// RIFF/WAVE: the "fmt " chunk gives the format, the "data" chunk's size the length.
bool ReadWav(const std::vector<unsigned char>& bytes, AudioClip& clip) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Refuse(clip.path, "not a RIFF/WAVE file");
    int bitsPerSample = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    size_t pos = 12;
    // A chunk starts with a 4-byte tag and a 4-byte size, so the walk ends when fewer than 8 bytes
    // remain.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > bytes.size()) return Refuse(clip.path, "truncated fmt chunk");
            uint16_t format = U16(bytes.data() + body);
            // 1 = integer PCM, 3 = float, 0xFFFE = extensible (its sub-format is one of those).
            if (format != 1 && format != 3 && format != 0xFFFE)
                return Refuse(clip.path, "unsupported sample format " + std::to_string(format));
            clip.channels = U16(bytes.data() + body + 2);
            clip.sampleRate = static_cast<int>(U32(bytes.data() + body + 4));
            blockAlign = U16(bytes.data() + body + 12);
            bitsPerSample = U16(bytes.data() + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The length is the data size divided by the format's block size, so the format has to
            // be known by now.
            if (!haveFormat) return Refuse(clip.path, "data chunk before the fmt chunk");
            if (clip.channels <= 0 || clip.sampleRate <= 0 || bitsPerSample <= 0 || blockAlign <= 0)
                return Refuse(clip.path, "bad format (channels, rate or sample size is 0)");
            // A header written before the recording ended may claim more data than there is.
            uint64_t available = bytes.size() - body;
            uint64_t dataSize = std::min<uint64_t>(size, available);
            // A block holds one sample for every channel: 176400 bytes in blocks of 4 make 44100
            // frames, 1 s at 44100 Hz. An incomplete last block is dropped.
            clip.frames = static_cast<int64_t>(dataSize / static_cast<uint64_t>(blockAlign));
            return true;
        }
        // A chunk of 5 bytes takes up 6; without the padding the next tag would be read one byte
        // early.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    return Refuse(clip.path, haveFormat ? "no data chunk" : "no fmt chunk");
}

// Ogg Vorbis: the identification header on the first page gives channels and rate; the
// granule position of the last page is the number of samples per channel.
bool ReadOgg(const std::vector<unsigned char>& bytes, AudioClip& clip) {
    if (bytes.size() < 28 || std::memcmp(bytes.data(), "OggS", 4) != 0) return Refuse(clip.path, "not an Ogg file");
    size_t segments = bytes[26];
    // The fixed page header is 27 bytes, its last byte counting the segment table entries that
    // follow; with one entry the packet starts at byte 28.
    size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
        return Refuse(clip.path, "not an Ogg Vorbis stream");
    // The packet's type byte, "vorbis" and a 4-byte version fill 11 bytes, so channels sit at
    // offset 11 and the rate at 12 to 15, which the size check above covers.
    clip.channels = bytes[packet + 11];
    clip.sampleRate = static_cast<int>(U32(bytes.data() + packet + 12));
    if (clip.channels <= 0 || clip.sampleRate <= 0) return Refuse(clip.path, "bad Vorbis header");
    // Searches backwards so the first hit is the last page, starting where a full 27-byte header
    // still fits. It stops short of offset 0, the page that holds the identification header.
    for (size_t p = bytes.size() - 27; p > 0; --p) {
        if (std::memcmp(bytes.data() + p, "OggS", 4) == 0) {
            uint64_t granule = 0;
            // The granule position is 8 little-endian bytes at offset 6 of the page, so it is
            // built up from the highest byte down.
            for (int k = 7; k >= 0; --k) granule = (granule << 8) | bytes[p + 6 + k];
            clip.frames = static_cast<int64_t>(granule);
            return true;
        }
    }
    return Refuse(clip.path, "no last page");
}

}  // namespace

std::optional<AudioClip> ReadAudioClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Refuse(path, "cannot open the file");
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AudioClip clip;
    clip.path = path;
    clip.name = std::filesystem::path(path).stem().string();
    std::string ext = std::filesystem::path(path).extension().string();
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any extension other than .ogg goes to the WAV reader, which refuses the file by its
    // signature if it is something else.
    bool ok = ext == ".ogg" ? ReadOgg(bytes, clip) : ReadWav(bytes, clip);
    if (!ok) return std::nullopt;
    return clip;
}

std::vector<AudioClip> ReadAudioClipFolder(const std::string& folder) {
    std::vector<AudioClip> clips;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        LogError("audio folder " + folder + ": " + ec.message());
        return clips;
    }
    for (const auto& entry : it) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Filtered before reading, so unrelated files in the folder log no errors.
        if (ext != ".wav" && ext != ".ogg") continue;
        if (auto clip = ReadAudioClip(entry.path().string())) clips.push_back(std::move(*clip));
    }
    // Directory order is unspecified, so sorting makes the list repeatable. A .wav and an .ogg of
    // the same name both stay, in no fixed order between them.
    std::sort(clips.begin(), clips.end(), [](const AudioClip& a, const AudioClip& b) { return a.name < b.name; });
    return clips;
}

}  // namespace engine
