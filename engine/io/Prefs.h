#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent preference store: 32-bit integers and strings by key, kept as one JSON object in
// a file and written through on every change, or, with writes coalesced, by flush() (the game
// flushes at the end of every frame). Each write replaces the file whole, so after a crash the
// file holds either the previous or the new contents.
//
// Reading goes key by key, so one odd value never costs the others: a value that is neither a
// 32-bit integer nor a string (true, null, a list, 1.5, 4294967296, 1e400) reads as absent for that
// key alone, and a whole number written as a float (123456.0) reads as the integer. Bytes that are not
// UTF-8 and unpaired surrogate escapes become U+FFFD. Only a file that cannot be read or is not a
// JSON object at all is kept aside as "<file>.corrupt-<time>", logged, and the store starts empty.
//
// A key holds one type at a time: getInt on a key holding a string returns the default, and
// getString on a key holding an integer returns the default. Setting a key of the other type
// replaces it. Strings that are not valid UTF-8 are stored with U+FFFD in place of the bad bytes.
class Prefs {
  public:
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    explicit Prefs(std::filesystem::path file);
    // Pending changes are written before the store goes.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Coalesced, changes stay in memory until flush() writes them all at once; switching back
    // to writing through flushes.
    void coalesceWrites(bool value);
    // Writes the pending changes, if there are any, in one replacement of the file.
    void flush();

    // Every key with its typed value, for inspection (drive mode, tests).
    const Entries& keys() const { return entries; }
    const std::filesystem::path& file() const { return path; }

    // The game's store, opened on first use at Paths::prefsFile().
    static Prefs& shared();
    // Runs after each write of any store has reached its file: where files live in memory until
    // flushed (a browser's storage), the backend flushes them here.
    static void afterEverySave(std::function<void()> hook);

    // A store file's text read key by key, as a store reads its file; nothing when the text is not
    // a JSON object at all. `ignored` names the keys whose values read as absent.
    struct Contents {
        Entries entries;
        std::vector<std::string> ignored;
    };
    static std::optional<Contents> parse(std::string_view text);
    // The file text that holds these entries.
    static std::string format(const Entries& entries);

  private:
    template <typename T> const T* find(std::string_view key) const;
    void load();
    void keepAside(std::string_view reason);
    void set(std::string_view key, Value value);
    void changed();
    void save() const;
    static std::function<void()>& savedHook();

    std::filesystem::path path;
    Entries entries;
    bool coalesced = false;
    bool pending = false;
};

} // namespace engine
