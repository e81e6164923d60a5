#pragma once

#include "core/desktop/AssociationStore.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellumo {

// Raised when an association cannot be written. The text names the key that could not be
// created, or the value (the unnamed default value, so "") that could not be set, followed by
// why the desktop could not use it when that is known.
class AssociationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kFileTypeId = "Tarnik_Vellumo";
inline constexpr std::string_view kFileTypeDescription = "Vellumo file";
inline constexpr std::string_view kOpenVerb = "Open with Vellumo";
inline constexpr std::array<std::string_view, 3> kAssociatedExtensions = {".diz", ".nfo", ".asc"};

// The command that opens a file: the executable, quoted so that blanks in its path neither cut
// the path short nor let a program at the path's first blank run instead, then "%1".
std::string openCommandFor(std::string_view executable);

// Makes the program the handler of the associated extensions: for each extension in turn it
// writes the extension's key, the file type, its icon and its open command, then notifies the
// desktop. executablePath is asked afresh for every value that names it.
//
// Every value is first put to the store's check: one the desktop could not use raises
// AssociationError, naming the value and the problem, before anything is written. A key that
// cannot be created, or a value that cannot be set, raises AssociationError too: nothing more is
// written, the store takes back what was written before (the error says so when it could not
// all be taken back) and the desktop is not notified. A key that was created but cannot be
// opened again is passed over and the rest goes on.
void registerFileTypes(AssociationStore& store, const std::function<std::string()>& executablePath);

// Takes back what registerFileTypes wrote, so that the files go back to the programs that had
// them: deletes each extension's key and then the file type's key with everything below it,
// then notifies the desktop. Nothing registered is no error. A key that cannot be deleted
// raises AssociationError naming it: the store takes back the deletions before it and the
// desktop is not notified.
void unregisterFileTypes(AssociationStore& store);

} // namespace vellumo
