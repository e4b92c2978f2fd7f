/*
 * Keeps copies of saved records that do not read cleanly, manages plain files in one cache folder,
 * and converts text to gzip in Base64 and bytes to hex. The preference-store helpers put the
 * original text under a spare key and log why, so that it outlives the record's next save. File
 * methods that take a name resolve it with GetFullPath, whose empty result means refusal and must
 * be tested before the disk is touched. The methods that handle the whole folder share one
 * listing, oldest file first.
 */
#include "game/core/records/DataManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "game/core/records/StorageKeys.h"

namespace fs = std::filesystem;

namespace {

fs::path CacheFolder() { return engine::Services::DataFolderPath() / "DataCache"; }

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A separator would let the joined path lead out of the cache folder. A zero byte would end
    // the name early once it is passed on as a C string.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Files in the cache folder, oldest first by creation time (birth time where the file system
// records it, else the last change), then by name.
std::vector<fs::path> CacheFilesOldestFirst() {
    std::vector<std::pair<int64_t, fs::path>> files;
    std::error_code ec;
    fs::path folder = CacheFolder();
    // With no data folder set, CacheFolder would be a relative path under the working directory,
    // so that case gives an empty list. Subfolders are passed over below and are therefore neither
    // read nor deleted.
    if (engine::Services::DataFolderPath().empty() || !fs::is_directory(folder, ec)) return {};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        int64_t created = 0;
        struct statx sx {};
        if (statx(AT_FDCWD, entry.path().c_str(), 0, STATX_BTIME | STATX_CTIME, &sx) == 0) {
            // The mask tells whether the file system supplied a birth time. Seconds and
            // nanoseconds join into one number: 2 s and 5 ns give 2,000,000,005. If statx fails,
            // the time stays 0 and the file sorts first.
            const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
            created = static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
        }
        files.emplace_back(created, entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<fs::path> out;
    for (auto& [created, path] : files) out.push_back(std::move(path));
    return out;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file yields an empty text, not none: inserting no characters marks `text` as
    // failed, while the test below looks at `in`.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes make 2 groups and 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter because char may be signed, and a byte above 127 would otherwise spread
        // its sign bits over the other two. "Man" packs into 24 bits that come out as "TWFu".
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64Alphabet[n >> 18 & 63];
        out += kBase64Alphabet[n >> 12 & 63];
        out += kBase64Alphabet[n >> 6 & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One left-over byte needs two digits and two pads, two bytes need three digits and one:
        // "M" gives "TQ==" and "Ma" gives "TWE=".
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[n >> 18 & 63];
        out += kBase64Alphabet[n >> 12 & 63];
        out += rest == 2 ? kBase64Alphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// The inverse of kBase64Alphabet. '=' gives -1 as well, so the decoder refuses padding in a wrong
// place without a separate test.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whitespace between the characters is ignored; padding is required to a multiple of four.
std::optional<std::string> Base64Decode(const std::string& text) {
    std::string chars;
    chars.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) chars += c;
    }
    if (chars.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    for (size_t i = 0; i < chars.size(); i += 4) {
        bool last = i + 4 == chars.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = chars[i + k];
            int v = 0;
            // Padding counts only as the third or fourth character of the final group. It adds six
            // zero bits, so n always has 24 bits when the bytes are taken out.
            if (c == '=' && last && k >= 2) {
                ++pad;
            } else {
                if (pad > 0) return std::nullopt;  // a digit after padding
                v = Base64Value(c);
                if (v < 0) return std::nullopt;
            }
            n = n << 6 | static_cast<uint32_t>(v);
        }
        // A group yields three bytes less its pads. "TQ==" has the values 19 and 16, which give
        // the byte 77, "M", and the two pads suppress the rest.
        out += static_cast<char>(n >> 16 & 0xFF);
        if (pad < 2) out += static_cast<char>(n >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

constexpr int kGzipWindow = 15 + 16;  // zlib's window bits with the gzip wrapper
// 64 MiB. Decompressed tests it after each block, so a small input that expands enormously is
// given up instead of filling memory.
constexpr size_t kMaxDecompressedBytes = size_t{64} << 20;

}  // namespace

// ---- preference store ----

std::string DataManager::CorruptCopyKey(const std::string& prefKey, const std::string& text) {
    engine::PreferenceStore& store = engine::Services::Store();
    std::string key = StorageKeys::CorruptCopy(prefKey);
    // Stops at the first key that is free or already holds this text. Three different bad texts
    // take the plain copy key and numbers 2 and 3, and the first text coming again gets its old
    // key back. Callers therefore write only when the key is absent.
    for (int n = 2; store.HasKey(key) && store.GetString(key) != text; ++n) key = StorageKeys::CorruptCopy(prefKey, n);
    return key;
}

void DataManager::KeepCorruptText(const std::string& prefKey, const std::string& text, const std::string& why) {
    std::string copyKey = CorruptCopyKey(prefKey, text);
    engine::PreferenceStore& store = engine::Services::Store();
    if (!store.HasKey(copyKey)) store.SetString(copyKey, text);
    engine::LogError(engine::Format("DataManager: the saved \"{0}\" is not a valid record ({1}); kept under \"{2}\" "
                                    "and treated as missing",
                                    {prefKey, why, copyKey}));
}

void DataManager::KeepPartlyReadText(const std::string& prefKey, const std::string& text,
                                     const std::vector<std::string>& defaulted) {
    // The record stays in use here, and its next save replaces the text under prefKey. The members
    // that did not read then survive only in this copy.
    std::string copyKey = CorruptCopyKey(prefKey, text);
    engine::PreferenceStore& store = engine::Services::Store();
    if (!store.HasKey(copyKey)) store.SetString(copyKey, text);
    engine::LogError(engine::Format("DataManager: the saved \"{0}\" is read with {1} member(s) at their defaults ({2}); "
                                    "the text is kept under \"{3}\"",
                                    {prefKey, std::to_string(defaulted.size()), Joined(defaulted), copyKey}));
}

void DataManager::LogUnreadable(const std::string& what, const std::string& why) {
    engine::LogError("DataManager: " + what + " is not a valid record (" + why + ")");
}

void DataManager::LogPartlyRead(const std::string& what, const std::vector<std::string>& defaulted) {
    engine::LogError("DataManager: " + what + " is read with " + std::to_string(defaulted.size()) +
                     " member(s) at their defaults (" + Joined(defaulted) + ")");
}

std::string DataManager::Joined(const std::vector<std::string>& problems) {
    std::string joined;
    for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
    return joined;
}

// ---- files ----

std::string DataManager::GetFullPath(const std::string& fileName) {
    ENSURE_OR_RETURN_VALUE(!engine::Services::DataFolderPath().empty(), {},
                           "DataManager: no data folder set; cannot use the cache file \"" + fileName + "\"");
    ENSURE_OR_RETURN_VALUE(IsPlainFileName(fileName), {},
                           "DataManager: \"" + fileName + "\" is not a plain file name; refused");
    return (CacheFolder() / fileName).string();
}

bool DataManager::DataExists(const std::string& fileName) {
    std::string path = GetFullPath(fileName);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

void DataManager::SaveTextToDisk(const std::string& text, const std::string& fileName) {
    std::string path = GetFullPath(fileName);
    if (path.empty()) return;
    std::error_code ec;
    // The error code is not looked at because a folder that could not be made shows up as a failed
    // stream below.
    fs::create_directories(CacheFolder(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing comes before the test because buffered bytes may be written only now, so a full disk
    // can show up this late.
    out.close();
    if (!out) engine::LogError("DataManager: could not write " + path);
}

std::optional<std::string> DataManager::ReadJsonToString(const std::string& fileName) {
    std::string path = GetFullPath(fileName);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // A missing file is an ordinary case and gives none without a log line. Only a file that
    // exists but cannot be read is logged.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) engine::LogError("DataManager: could not read " + path);
    return text;
}

void DataManager::DeleteFile(const std::string& fileName) {
    std::string path = GetFullPath(fileName);
    if (path.empty()) return;
    std::error_code ec;
    // Removing a file that is not there sets no error, so deleting twice stays silent.
    fs::remove(path, ec);
    if (ec) engine::LogError("DataManager: could not delete " + path + ": " + ec.message());
}

void DataManager::DeleteAllFilesInDir() {
    ENSURE_OR_RETURN(!engine::Services::DataFolderPath().empty(), "DataManager: no data folder set; nothing deleted");
    // The list is complete before the first removal, so the folder is not being walked while it
    // changes. One failure is logged and the rest still go.
    for (const fs::path& path : CacheFilesOldestFirst()) {
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) engine::LogError("DataManager: could not delete " + path.string() + ": " + ec.message());
    }
}

std::vector<std::string> DataManager::GetAllFilesContent() {
    std::vector<std::string> texts;
    for (const fs::path& path : CacheFilesOldestFirst()) {
        // An unreadable file is left out, so positions in the result need not match positions in
        // the folder.
        if (auto text = ReadWholeFile(path)) texts.push_back(std::move(*text));
        else engine::LogError("DataManager: could not read " + path.string());
    }
    return texts;
}

std::vector<std::string> DataManager::GetJsonStringsFromAllFiles() {
    std::vector<std::string> texts;
    for (const fs::path& path : CacheFilesOldestFirst()) {
        // Looks at the extension only and for a part of it: "a.json" and "a.jsonl" pass,
        // "json.txt" does not.
        if (path.extension().string().find("json") == std::string::npos) continue;
        if (auto text = ReadWholeFile(path)) texts.push_back(std::move(*text));
        else engine::LogError("DataManager: could not read " + path.string());
    }
    return texts;
}

// ---- text helpers ----

std::string DataManager::Compressed(const std::string& text) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        engine::LogError("DataManager: gzip could not start");
        return {};
    }
    // deflateBound gives the worst-case size for these settings, so it has to follow deflateInit2.
    // With that much room a single deflate call with Z_FINISH can complete the stream, and no loop
    // is needed.
    std::string gz(deflateBound(&zs, static_cast<uLong>(text.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(gz.data());
    zs.avail_out = static_cast<uInt>(gz.size());
    int rc = deflate(&zs, Z_FINISH);
    // Cut to the bytes written while zs is still valid, as deflateEnd releases its state.
    gz.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        engine::LogError("DataManager: gzip failed");
        return {};
    }
    // Gzip output holds arbitrary bytes, and Base64 makes it fit for a text value. Even an empty
    // input gives a header and a trailer, so an empty result means failure.
    return Base64Encode(gz);
}

std::optional<std::string> DataManager::Decompressed(const std::string& base64) {
    std::optional<std::string> gz = Base64Decode(base64);
    if (!gz) {
        engine::LogError("DataManager: the compressed text is not Base64");
        return std::nullopt;
    }
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK) {
        engine::LogError("DataManager: gunzip could not start");
        return std::nullopt;
    }
    zs.next_in = reinterpret_cast<Bytef*>(gz->data());
    zs.avail_in = static_cast<uInt>(gz->size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    // Each round offers a fresh 16 KiB buffer and appends the part that was filled. The loop
    // leaves with Z_STREAM_END on success and with another code on failure.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        if (out.size() > kMaxDecompressedBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with output room to spare means that the stream was cut short. A full
        // buffer proves nothing, since more output may be waiting, so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the gzip stream did
        }
    }
    // Bytes behind the end of the stream make the whole text invalid, even if they are a second
    // gzip stream.
    bool trailing = rc == Z_STREAM_END && zs.avail_in != 0;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || trailing) {
        engine::LogError("DataManager: the compressed text is not gzip data");
        return std::nullopt;
    }
    return out;
}

std::string DataManager::ByteArrayToHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first and always two digits, so 10 becomes "0A" and StringToByteArray can read
        // the text back in pairs.
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::optional<std::vector<uint8_t>> DataManager::StringToByteArray(const std::string& hex) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) {
        engine::LogError("DataManager: hex text of odd length");
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Either letter case is accepted, but a "0x" prefix is not, as 'x' has no value. One bad
        // pair discards the whole result, while an empty text gives an empty list and not none.
        int hi = value(hex[i]);
        int lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            engine::LogError("DataManager: \"" + hex.substr(i, 2) + "\" is not a hex pair");
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string DataManager::RemoveWhitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Drops the six ASCII blanks wherever they stand, inside quoted strings too. Bytes of
        // multi-byte UTF-8 characters never match, so those characters stay whole.
        if (!IsSpace(c)) out += c;
    }
    return out;
}
