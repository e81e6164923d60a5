#pragma once

#include "shell/AssociationStore.h"

#include <functional>
#include <string>
#include <vector>

namespace vellumo::testing {

// Keeps every call in order as "create <key>", "open <key>", "set <key> = <value>", "notify";
// failWhen decides which calls fail, given the operation ("create", "open", "set") and the key.
class RecordingStore : public AssociationStore {
public:
    std::vector<std::string> calls;
    std::function<bool(const std::string& operation, std::string_view key)> failWhen =
        [](const std::string&, std::string_view) { return false; };

    bool createKey(std::string_view path) override { return record("create", path, ""); }
    bool openKey(std::string_view path) override { return record("open", path, ""); }
    bool setDefaultValue(std::string_view path, std::string_view value) override {
        return record("set", path, " = " + std::string(value));
    }
    void notifyAssociationsChanged() override { calls.push_back("notify"); }

private:
    bool record(const std::string& operation, std::string_view path, const std::string& rest) {
        calls.push_back(operation + " " + std::string(path) + rest);
        return !failWhen(operation, path);
    }
};

} // namespace vellumo::testing
