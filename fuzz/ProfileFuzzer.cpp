// Any bytes as the settings file: reading keys must not fail, parseProfileInteger must take or
// refuse any text, and writing one key must change only that key's value (or add its line),
// keeping every other byte of the file as it was. Writing several keys at once must leave the
// same file as writing them one after another. A file in UTF-16 stays in UTF-16 of its byte order,
// and the one change is looked for in its text.
#include "FuzzCheck.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileText.h"
#include "support/TempFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vellumo::test::readFile;
using vellumo::test::TempFolder;
using vellumo::test::writeFile;

struct Key {
    const char* section;
    const char* key;
};

// The keys the viewer keeps, one spelled in another case, and one no file is likely to have.
constexpr std::array<Key, 6> kKeys{{{"Position", "Top"},
                                    {"Size", "Width"},
                                    {"Charset", "Index"},
                                    {"Font", "Color"},
                                    {"BACKGROUND", "color"},
                                    {"Fuzz Section", "Probe Key"}}};

// Where each input gets a folder of its own: a memory file system when there is one, since
// every write syncs.
fs::path foldersBase() {
    return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    // Any text is a number or not, without a crash.
    (void)vellumo::parseProfileInteger(original);

    // Removed again when the input is done (libFuzzer ends without running atexit).
    const TempFolder folder(foldersBase());
    const fs::path path = folder.write("vellumo.ini", original);
    vellumo::ProfileFile file(path);
    std::array<std::optional<std::string>, kKeys.size()> before;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        before[i] = file.readString(kKeys[i].section, kKeys[i].key);
        if (before[i]) {
            FUZZ_CHECK(before[i]->size() <= 2047);
            FUZZ_CHECK(before[i]->find('\n') == std::string::npos);
        }
        (void)file.readInteger(kKeys[i].section, kKeys[i].key, -1);
    }

    const std::size_t chosen = size == 0 ? 0 : data[size - 1] % kKeys.size();
    const std::int32_t value = size % 2 == 0 ? 204 : -16777216;
    try {
        file.writeInteger(kKeys[chosen].section, kKeys[chosen].key, value);
    } catch (const vellumo::SettingsWriteError&) {
        // Refused: the file must be as it was.
        FUZZ_CHECK(readFile(path) == original);
        return 0;
    }
    const std::string writtenBytes = readFile(path);
    const vellumo::ProfileText originalText = vellumo::decodeProfileText(original);
    const vellumo::ProfileText writtenText = vellumo::decodeProfileText(writtenBytes);
    FUZZ_CHECK(writtenText.encoding == originalText.encoding);
    FUZZ_CHECK(writtenText.convertsBack);

    // The value reads back, and every other key reads as before.
    FUZZ_CHECK(file.readInteger(kKeys[chosen].section, kKeys[chosen].key, 0) == value);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (i != chosen) {
            FUZZ_CHECK(file.readString(kKeys[i].section, kKeys[i].key) == before[i]);
        }
    }

    // One splice: what the write took out of the file lies within one line (an old value; a
    // lone CR does not end a line of a settings file), everything before and after it is kept.
    const std::string& oldText = originalText.text;
    const std::string& newText = writtenText.text;
    std::size_t prefix = 0;
    while (prefix < oldText.size() && prefix < newText.size() &&
           oldText[prefix] == newText[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < oldText.size() - prefix && suffix < newText.size() - prefix &&
           oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view removed =
        std::string_view(oldText).substr(prefix, oldText.size() - prefix - suffix);
    FUZZ_CHECK(removed.find('\n') == std::string_view::npos);
    // A key that was missing is only added.
    FUZZ_CHECK(before[chosen].has_value() || removed.empty());

    // One to three keys (some perhaps twice), picked by the first bytes, written at once and
    // one by one.
    std::vector<vellumo::ProfileValue> values;
    for (std::size_t i = 0; i < 1 + size % 3; ++i) {
        const Key& key = kKeys[(i < size ? data[i] : i) % kKeys.size()];
        values.push_back({key.section, key.key, std::to_string(static_cast<int>(i) * 7 - 1)});
    }
    const fs::path atOnce = folder.path() / "at-once.ini";
    const fs::path oneByOne = folder.path() / "one-by-one.ini";
    for (const fs::path& copy : {atOnce, oneByOne}) {
        writeFile(copy, original);
    }
    vellumo::ProfileFile(atOnce).writeStrings(values);
    vellumo::ProfileFile separately(oneByOne);
    for (const vellumo::ProfileValue& each : values) {
        separately.writeString(each.section, each.key, each.value);
    }
    FUZZ_CHECK(readFile(atOnce) == readFile(oneByOne));
    return 0;
}
