#pragma once

#include "core/desktop/AssociationStore.h"

#include <functional>
#include <string>
#include <vector>

namespace vellumo::test {

// Keeps every write and the notice in order in `calls` as "create <key>", "open <key>",
// "set <key> = <value>", "delete <key>", "notify"; `history` has those and the rest too: "check
// <key> = <value>", "begin", "undo". failWhen decides which writes fail, given the operation
// ("create", "open", "set", "delete") and the key; problemWith answers the checks; undoSucceeds is
// what undoChanges answers.
class RecordingStore : public AssociationStore {
public:
    std::vector<std::string> calls;
    mutable std::vector<std::string> history; // the checks are const
    std::function<bool(const std::string& operation, std::string_view key)> failWhen =
        [](const std::string&, std::string_view) { return false; };
    std::function<std::string(std::string_view key, std::string_view value)> problemWith =
        [](std::string_view, std::string_view) { return std::string(); };
    bool undoSucceeds = true;

    std::string problemWithValue(std::string_view path, std::string_view value) const override {
        history.push_back("check " + std::string(path) + " = " + std::string(value));
        return problemWith(path, value);
    }
    void beginChanges() override { history.push_back("begin"); }
    bool undoChanges() override {
        history.push_back("undo");
        return undoSucceeds;
    }
    bool createKey(std::string_view path) override { return record("create", path, ""); }
    bool openKey(std::string_view path) override { return record("open", path, ""); }
    bool setDefaultValue(std::string_view path, std::string_view value) override {
        return record("set", path, " = " + std::string(value));
    }
    bool deleteKey(std::string_view path) override { return record("delete", path, ""); }
    void notifyAssociationsChanged() override {
        calls.push_back("notify");
        history.push_back("notify");
    }

private:
    bool record(const std::string& operation, std::string_view path, const std::string& rest) {
        calls.push_back(operation + " " + std::string(path) + rest);
        history.push_back(calls.back());
        return !failWhen(operation, path);
    }
};

} // namespace vellumo::test
