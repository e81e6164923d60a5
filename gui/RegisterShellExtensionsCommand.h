#pragma once

#include <functional>
#include <string>

class QWidget;

namespace vellumo {

class AssociationStore;

// The objectName of the question box, so that tests can find and answer it.
inline constexpr char kRegisterQuestionObjectName[] = "registerShellExtensionsQuestion";

// The File menu's "Register Shell Extensions": asks the user in a question box owned by owner,
// and on Yes makes the program the handler of .nfo, .diz and .asc files in the user's own
// desktop folders, for the running executable. Any other answer writes nothing. A value the
// desktop could not use, or a failed write, leaves as AssociationError (a std::runtime_error)
// for the caller to report, with the user's folders as they were.
void registerShellExtensions(QWidget* owner);

// The same with the store and the executable's path supplied by the caller.
void registerShellExtensions(QWidget* owner, AssociationStore& store,
                             const std::function<std::string()>& executablePath);

// Takes back from the user's own desktop folders what registerShellExtensions wrote, without
// asking and without a display. A failure leaves as AssociationError, with the folders as they
// were.
void unregisterShellExtensions();

} // namespace vellumo
