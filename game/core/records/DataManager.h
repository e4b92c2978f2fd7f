#pragma once
// The JSON layer between records and the preference store: a record (or a list of records) is
// written as compact JSON text, fields in declaration order, and stored as one string value.
//
// Reading is lenient: unknown members are ignored and missing ones keep the record's defaults. A
// member of the wrong kind or a number out of its member's range also keeps its default while
// the rest of the record is read; the log names the member and the text is copied aside under
// the key + "_corrupt", since the next save drops what that member held.
// Saved text that is no record at all (not JSON, nested too deep, or itself of the wrong kind) is
// logged, copied aside the same way and treated as missing, so the owner seeds a fresh record
// while what the player had stays in the store for a later look. A later save does not touch the
// copy; a second, different text goes to "_corrupt_2" and so on, so no copy is overwritten.
//
// Also here: file storage in the "DataCache" folder under the data folder, and the text helpers
// (gzip + Base64, hex). Nothing in the game calls them; progress lives in the preference store.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"

class DataManager {
public:
    // ---- records in the preference store ----

    // Stores the JSON form of data under prefKey, replacing any earlier value.
    template <class T>
    static void SaveData(const T& data, const std::string& prefKey) {
        SaveDataToPrefs(data, prefKey);
    }

    // The record stored under prefKey; none when the key is missing, its text empty, or the text
    // is no such record (then it is kept aside, see above).
    template <class T>
    static std::optional<T> LoadData(const std::string& prefKey) {
        return LoadDataFromPrefs<T>(prefKey);
    }

    template <class T>
    static void SaveDataToPrefs(const T& data, const std::string& prefKey) {
        engine::Services::Store().SetString(prefKey, ToJson(data));
    }

    template <class T>
    static std::optional<T> LoadDataFromPrefs(const std::string& prefKey) {
        std::string text = engine::Services::Store().GetString(prefKey);
        if (text.empty()) return std::nullopt;
        std::string why;
        std::vector<std::string> defaulted;
        std::optional<T> value = Parse<T>(text, why, defaulted);
        if (!value) KeepCorruptText(prefKey, text, why);
        else if (!defaulted.empty()) KeepPartlyReadText(prefKey, text, defaulted);
        return value;
    }

    // Compact JSON: no spaces or line breaks; unset texts and records as null; enumerations as
    // numbers; floats as the shortest text that reads back as the same float.
    template <class T>
    static std::string ToJson(const T& data) {
        return engine::ToJsonValue(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // The same form, for the remote-configuration text of the backend's title data.
    template <class T>
    static std::string ToPlayfabJson(const T& data) {
        return ToJson(data);
    }

    template <class T>
    static std::string ListToJson(const std::vector<T>& list) {
        return ToJson(list);
    }

    // The record in json, read leniently (members that do not read are logged); none (with an
    // error logged) when the text is no such record.
    template <class T>
    static std::optional<T> FromJson(const std::string& json) {
        std::string why;
        std::vector<std::string> defaulted;
        std::optional<T> value = Parse<T>(json, why, defaulted);
        if (!value) LogUnreadable("text", why);
        else if (!defaulted.empty()) LogPartlyRead("text", defaulted);
        return value;
    }

    template <class T>
    static std::optional<std::vector<T>> JsonToList(const std::string& json) {
        return FromJson<std::vector<T>>(json);
    }

    // Reads json as a T, leniently. None, with `why`, when the text is not JSON, is null, or is
    // itself of the wrong kind; otherwise the record, with every member that did not read at its
    // default and listed in `defaulted` ("/playerLevel: 4294967299 is out of range (...)").
    template <class T>
    static std::optional<T> Parse(const std::string& json, std::string& why, std::vector<std::string>& defaulted) {
        engine::ordered_json j;
        std::string error;
        if (!engine::ParseJson(json, j, error)) {
            why = "not JSON: " + error;
            return std::nullopt;
        }
        if (j.is_null()) {
            why = "null";
            return std::nullopt;
        }
        T value{};
        engine::JsonReader reader(j, engine::JsonReader::Mode::Lenient);
        engine::JsonCodec<T>::Read(value, j, reader);
        if (reader.refusedAtTop()) {
            why = Joined(reader.errors());
            return std::nullopt;
        }
        defaulted = reader.errors();
        return value;
    }

    // ---- files in <data folder>/DataCache ----

    // The cache lives under Services::DataFolderPath() (the application sets it at start-up,
    // tests their own). Until it is set the file operations log an error and do nothing.

    // The path of a cache file; empty (error logged) when no data folder is set or the name is
    // not a plain file name (empty, ".", "..", or holding a path separator).
    static std::string GetFullPath(const std::string& fileName);
    static bool DataExists(const std::string& fileName);

    template <class T>
    static void SaveDataToDisk(const T& data, const std::string& fileName) {
        SaveTextToDisk(ToJson(data), fileName);
    }

    // The record in the file; none when the file is missing or its text is not such a record.
    template <class T>
    static std::optional<T> LoadDataFromDisk(const std::string& fileName) {
        std::optional<std::string> text = ReadJsonToString(fileName);
        if (!text || text->empty()) return std::nullopt;
        std::string why;
        std::vector<std::string> defaulted;
        std::optional<T> value = Parse<T>(*text, why, defaulted);
        if (!value) LogUnreadable("file \"" + fileName + "\"", why);
        else if (!defaulted.empty()) LogPartlyRead("file \"" + fileName + "\"", defaulted);
        return value;
    }

    static void SaveTextToDisk(const std::string& text, const std::string& fileName);
    // The whole text of the file; none when it is missing or cannot be read.
    static std::optional<std::string> ReadJsonToString(const std::string& fileName);
    static void DeleteFile(const std::string& fileName);
    static void DeleteAllFilesInDir();
    // The text of every file in the cache, oldest first (by creation time, then name).
    static std::vector<std::string> GetAllFilesContent();
    // As GetAllFilesContent, only files whose extension contains "json".
    static std::vector<std::string> GetJsonStringsFromAllFiles();

    // ---- text helpers ----

    // UTF-8 bytes, gzip, then Base64.
    static std::string Compressed(const std::string& text);
    // The reverse; none (error logged) when the text is not Base64 of gzip data.
    static std::optional<std::string> Decompressed(const std::string& base64);
    // Upper-case hex, two digits per byte, no separators.
    static std::string ByteArrayToHex(const std::vector<uint8_t>& bytes);
    // Hex pairs (either case) to bytes; none (error logged) for an odd length or a non-hex digit.
    static std::optional<std::vector<uint8_t>> StringToByteArray(const std::string& hex);
    // The text without its whitespace characters (space, tab, line breaks, vertical tab, form feed).
    static std::string RemoveWhitespace(const std::string& text);

    // The key a broken text under prefKey is kept under: prefKey + "_corrupt", or the first of
    // "_corrupt_2", "_corrupt_3"… that is free or already holds this text.
    static std::string CorruptCopyKey(const std::string& prefKey, const std::string& text);

private:
    static void KeepCorruptText(const std::string& prefKey, const std::string& text, const std::string& why);
    static void KeepPartlyReadText(const std::string& prefKey, const std::string& text,
                                   const std::vector<std::string>& defaulted);
    static void LogUnreadable(const std::string& what, const std::string& why);
    static void LogPartlyRead(const std::string& what, const std::vector<std::string>& defaulted);
    static std::string Joined(const std::vector<std::string>& problems);
};
