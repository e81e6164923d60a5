#pragma once

#include <string>
#include <string_view>

namespace vellumo {

// Where file-type associations are kept: a tree of keys named by backslash-separated paths, each
// key holding one default (unnamed) string value, and a way to tell the desktop that the
// associations changed. Each operation answers whether it succeeded; raising errors is left to
// the caller, which knows what the user should be told.
class AssociationStore {
public:
    virtual ~AssociationStore() = default;

    // Why the desktop could not use the value under the key, as far as can be told without
    // writing anything; empty when nothing stands against it.
    virtual std::string problemWithValue(std::string_view path, std::string_view value) const = 0;

    // The changes from here on stand or fall together: undoChanges() takes them all back.
    virtual void beginChanges() = 0;
    // Puts back what the writes since beginChanges() changed. False when some of it could not be.
    virtual bool undoChanges() = 0;

    // Creates the key and any missing keys above it; true when it exists afterwards.
    virtual bool createKey(std::string_view path) = 0;
    // True when the existing key can be opened for writing.
    virtual bool openKey(std::string_view path) = 0;
    virtual bool setDefaultValue(std::string_view path, std::string_view value) = 0;
    // Removes the key and every key below it; true when it is gone afterwards, also when it was
    // never there.
    virtual bool deleteKey(std::string_view path) = 0;
    // Best effort: the desktop may or may not pick the change up at once.
    virtual void notifyAssociationsChanged() = 0;
};

} // namespace vellumo
