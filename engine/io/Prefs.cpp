/*
 * Holds settings in a map and mirrors it to one JSON file. Construction loads the file, and
 * lookups afterwards read only the map. An edit changes the map first and then calls changed(),
 * which marks the store pending and, unless writes are coalesced, goes through flush() to save()
 * at once. Keys pass through the same UTF-8 repair when stored and when looked up, so a damaged
 * key still finds its entry.
 */
#include "engine/io/Prefs.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Keys and strings are kept as they will read back from the file, so memory and disk agree.
std::string asValidUtf8(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    // Dumping with the replace handler turns each bad sequence into U+FFFD, where the default
    // handler would throw; parsing the quoted result undoes the escapes again.
    auto quoted = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(quoted).get<std::string>();
}

std::optional<Prefs::Value> storedValue(const Json& value) {
    if (auto text = jsonString(&value)) {
        return *text;
    }
    if (auto number = jsonWholeInt(&value)) {
        return *number;
    }
    return std::nullopt;
}

std::string quotedList(const std::vector<std::string>& keys) {
    std::string list;
    for (const auto& key : keys) {
        list += (list.empty() ? "\"" : ", \"") + key + "\"";
    }
    return list;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The stamp counts whole seconds, so a second bad file within the same second gets "-1", the next
// "-2". If exists() reports an error it returns false, which ends the loop.
std::filesystem::path unusedAsideName(const std::filesystem::path& file) {
    auto base = file;
    base += ".corrupt-" + timestamp();
    auto candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : path(std::move(file)) {
    load();
}

Prefs::~Prefs() {
    flush();
}

void Prefs::load() {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    auto text = Files::readText(path);
    if (!text) {
        keepAside("unreadable");
        return;
    }
    auto parsed = parse(*text);
    if (!parsed) {
        keepAside("not a JSON object");
        return;
    }
    // Assigned directly rather than through set(), so loading marks nothing pending and does not
    // rewrite the file.
    entries = std::move(parsed->entries);
    if (!parsed->ignored.empty()) {
        Log::write("Prefs: ignored the values of " + quotedList(parsed->ignored) + " in " + path.string() +
                   " (neither a 32-bit integer nor a string)");
    }
}

// The bad file stays on disk for whoever wants to recover it; the next write starts afresh.
void Prefs::keepAside(std::string_view reason) {
    auto aside = unusedAsideName(path);
    std::error_code ec;
    // The error_code form keeps a failed rename from throwing out of the constructor; the failure
    // goes into the log line instead.
    std::filesystem::rename(path, aside, ec);
    std::string outcome =
        ec ? "could not move it aside (" + ec.message() + ")" : "kept it as " + aside.string();
    Log::write("Prefs: cannot use " + path.string() + " (" + std::string(reason) + "); " + outcome +
               "; starting empty");
}

template <typename T> const T* Prefs::find(std::string_view key) const {
    auto it = entries.find(asValidUtf8(key));
    // get_if gives null for the other type, so a missing key and a mistyped one both lead to the
    // caller's default. The pointer refers into the map and lasts only until that entry is changed
    // or erased.
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

void Prefs::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = find<std::string>(key);
    return std::string(value ? std::string_view(*value) : defaultValue);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    set(key, asValidUtf8(value));
}

bool Prefs::hasKey(std::string_view key) const {
    return entries.contains(asValidUtf8(key));
}

void Prefs::deleteKey(std::string_view key) {
    if (entries.erase(asValidUtf8(key)) > 0) {
        changed();
    }
}

void Prefs::deleteAll() {
    entries.clear();
    changed();
}

void Prefs::set(std::string_view key, Value value) {
    // Passing value as an lvalue copies it only when the key is new, so it is still intact for the
    // comparison and the move below. The comparison includes the type: 1 and "1" differ.
    auto [it, added] = entries.try_emplace(asValidUtf8(key), value);
    // Storing what is already there writes nothing.
    if (!added && it->second == value) {
        return;
    }
    it->second = std::move(value);
    changed();
}

void Prefs::changed() {
    pending = true;
    if (!coalesced) {
        flush();
    }
}

void Prefs::coalesceWrites(bool value) {
    coalesced = value;
    if (!coalesced) {
        flush();
    }
}

void Prefs::flush() {
    if (pending) {
        // Cleared before saving, so a hook that calls flush() finds nothing pending and does not
        // start a second save.
        pending = false;
        save();
    }
}

// Key by key, so that one odd value costs only its own key.
std::optional<Prefs::Contents> Prefs::parse(std::string_view text) {
    // Repairs run before the parse because a single 1e400 would fail the whole document; as null
    // it merely lands in ignored.
    auto document = parseJson(withHugeNumbersAsNull(withRepairedStrings(text)), Files::DefaultReadLimit);
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    Contents contents;
    for (const auto& [key, value] : document->items()) {
        if (auto stored = storedValue(value)) {
            contents.entries.emplace(key, std::move(*stored));
        } else {
            contents.ignored.push_back(key);
        }
    }
    return contents;
}

std::string Prefs::format(const Entries& entries) {
    Json document = Json::object();
    for (const auto& entry : entries) {
        // Visiting keeps the type in the file: the integer 7 is written as 7, the string as "7".
        std::visit([&document, &entry](const auto& v) { document[entry.first] = v; }, entry.second);
    }
    return document.dump(1, '\t', false, Json::error_handler_t::replace);
}

void Prefs::save() const {
    auto folder = path.parent_path();
    auto text = format(entries);
    // A bare file name has no parent folder, so there is nothing to create.
    bool saved = (folder.empty() || Files::createFolder(folder)) && Files::writeText(path, text);
    if (!saved) {
        Log::write("Prefs: could not write " + path.string() + "; changes are kept for this run only");
    } else if (savedHook()) {
        savedHook()();
    }
}

std::function<void()>& Prefs::savedHook() {
    static std::function<void()> hook;
    return hook;
}

void Prefs::afterEverySave(std::function<void()> hook) {
    savedHook() = std::move(hook);
}

Prefs& Prefs::shared() {
    // The path is taken once, at the first call; overrides set later do not move this store.
    static Prefs store(Paths::prefsFile());
    return store;
}

} // namespace engine
