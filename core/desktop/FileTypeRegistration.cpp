#include "core/desktop/FileTypeRegistration.h"

#include "core/desktop/CommandLineQuoting.h"

#include <vector>

namespace vellumo {

namespace {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string cannotSetValue(std::string_view key) {
    return "Cannot set value " + quoted("") + " of key " + quoted(key);
}

struct Value {
    std::string key;
    std::string value;
};

// Every value the registration writes, in the order it writes them.
std::vector<Value> registrationValues(const std::function<std::string()>& executablePath) {
    const std::string typeKey(kFileTypeId);
    const auto executable = [&executablePath] {
        std::string path = executablePath();
        // An empty path would reach the desktop's check as a command without a program, which
        // tells the user nothing of the cause.
        if (path.empty()) {
            throw AssociationError("The program cannot tell where its own executable is");
        }
        return path;
    };
    const std::string iconKey = typeKey + "\\DefaultIcon";
    const std::string commandKey = typeKey + "\\shell\\" + std::string(kOpenVerb) + "\\command";
    std::vector<Value> values;
    for (std::string_view extension : kAssociatedExtensions) {
        values.push_back({std::string(extension), std::string(kFileTypeId)});
        values.push_back({typeKey, std::string(kFileTypeDescription)});
        values.push_back({iconKey, executable() + ",0"});
        values.push_back({commandKey, openCommandFor(executable())});
    }
    return values;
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
        throw AssociationError(cannotSetValue(key));
    }
}

} // namespace

std::string openCommandFor(std::string_view executable) {
    return quoteCommandLineArgument(executable) + " \"%1\"";
}

void registerFileTypes(AssociationStore& store,
                       const std::function<std::string()>& executablePath) {
    // The values are made first, so that the ones checked are the ones written.
    const std::vector<Value> values = registrationValues(executablePath);
    for (const Value& value : values) {
        if (const std::string problem = store.problemWithValue(value.key, value.value);
            !problem.empty()) {
            throw AssociationError(cannotSetValue(value.key) + ": " + problem);
        }
    }

    // Half an association is worse than none: the desktop would send the files to a type with
    // no program, or the program would stand for a type it does not get.
    store.beginChanges();
    try {
        for (const Value& value : values) {
            writeValue(store, value.key, value.value);
        }
    } catch (const AssociationError& error) {
        if (!store.undoChanges()) {
            throw AssociationError(std::string(error.what()) +
                                   " (and what was written before it could not all be taken back)");
        }
        throw;
    } catch (...) {
        store.undoChanges();
        throw;
    }
    store.notifyAssociationsChanged();
}

void unregisterFileTypes(AssociationStore& store) {
    std::vector<std::string> keys(kAssociatedExtensions.begin(), kAssociatedExtensions.end());
    keys.emplace_back(kFileTypeId);
    store.beginChanges();
    for (const std::string& key : keys) {
        if (!store.deleteKey(key)) {
            const bool undone = store.undoChanges();
            throw AssociationError("Cannot delete key " + quoted(key) +
                                   (undone ? ""
                                           : " (and what was deleted before it could not all "
                                             "be put back)"));
        }
    }
    store.notifyAssociationsChanged();
}

} // namespace vellumo
