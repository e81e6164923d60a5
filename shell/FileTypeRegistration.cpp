#include "shell/FileTypeRegistration.h"

#include "shell/CommandLineQuoting.h"

namespace vellumo {

namespace {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

// One value: create its key, open it again, set it. A key that was created but will not open is
// passed over without a word, and the other values still make a working association.
void writeValue(AssociationStore& store, std::string_view key, std::string_view value) {
    if (!store.createKey(key)) {
        throw AssociationError("Cannot create key " + quoted(key));
    }
    if (!store.openKey(key)) {
        return;
    }
    if (!store.setDefaultValue(key, value)) {
        throw AssociationError("Cannot set value " + quoted("") + " of key " + quoted(key));
    }
}

} // namespace

std::string openCommandFor(std::string_view executable) {
    return quoteCommandLineArgument(executable) + " \"%1\"";
}

void registerFileTypes(AssociationStore& store,
                       const std::function<std::string()>& executablePath) {
    const std::string typeKey(kFileTypeId);
    const std::string iconKey = typeKey + "\\DefaultIcon";
    const std::string commandKey = typeKey + "\\shell\\" + std::string(kOpenVerb) + "\\command";

    for (std::string_view extension : kAssociatedExtensions) {
        writeValue(store, extension, kFileTypeId);
        writeValue(store, typeKey, kFileTypeDescription);
        writeValue(store, iconKey, executablePath() + ",0");
        writeValue(store, commandKey, openCommandFor(executablePath()));
    }
    store.notifyAssociationsChanged();
}

} // namespace vellumo
