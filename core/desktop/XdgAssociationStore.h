#pragma once

#include "core/desktop/AssociationStore.h"
#include "core/desktop/XdgFolders.h"
#include "core/files/RevertibleFileChanges.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// One picture of the program's icon: a PNG of pixels x pixels, or the scalable SVG when pixels
// is 0.
struct IconImage {
    int pixels = 0;
    std::string bytes;
};

// The association keys kept the freedesktop way, in the user's own folders. A file type "ID"
// becomes the MIME type text/x-<id in lower case, "_" as "-">, a sub-class of text/plain:
//   ".ext" = ID                  the glob *.ext in <data>/mime/packages/ID.xml, weighted to win
//                                over the types that already claim the extension
//   ID = description             that type's comment in the same file
//   ID\DefaultIcon = ...         the program's icon in <data>/icons/hicolor, as the application
//                                icon "ID" and as the type's icon
//   ID\shell\VERB\command = cmd  the desktop entry <data>/applications/ID.desktop running cmd
//                                (its "%1" becoming the file), and the default application for
//                                the type in <config>/mimeapps.list; the same for every other
//                                type installed (in <data> or the system's data folders) whose
//                                patterns are all among the type's extensions
// Creating a key makes the folders its files go to and checks that they take files; each value
// rewrites its files atomically, and writing the same values again gives the same files. Every
// folder made and file written since beginChanges() is remembered with what it replaced, so that
// undoChanges() leaves the folders as they were. The check of a value refuses what the desktop
// cannot read back from these files. Deleting a key removes the files its values wrote (an
// extension's glob goes with its type's package) and the [Default Applications] lines of
// mimeapps.list that name the type's desktop entry, every other line staying; the folders stay.
// The change notice rebuilds the MIME and desktop-entry caches of those folders.
class XdgAssociationStore : public AssociationStore {
public:
    using ProgramRunner = std::function<void(const std::vector<std::string>& arguments)>;

    struct Options {
        XdgFolders folders;
        std::string applicationName;  // the desktop entry's Name
        std::vector<IconImage> icons; // none: no icon files and no Icon key
        // Runs a cache-rebuilding tool; by default runProgramQuietly, a missing tool being
        // passed over.
        ProgramRunner runProgram;
    };

    explicit XdgAssociationStore(Options options);

    std::string problemWithValue(std::string_view path, std::string_view value) const override;
    void beginChanges() override;
    bool undoChanges() override;
    bool createKey(std::string_view path) override;
    bool openKey(std::string_view path) override;
    bool setDefaultValue(std::string_view path, std::string_view value) override;
    bool deleteKey(std::string_view path) override;
    void notifyAssociationsChanged() override;

    static std::string mimeTypeFor(std::string_view fileTypeId);

private:
    struct Key;
    std::optional<Key> parseKey(std::string_view path) const;
    std::vector<std::filesystem::path> foldersOf(const Key& key) const;

    bool setExtension(std::string_view extension, std::string_view fileTypeId);
    bool setDescription(const std::string& fileTypeId, std::string_view description);
    bool setIcon(const std::string& fileTypeId);
    bool setOpenCommand(const std::string& fileTypeId, std::string_view command);
    bool deleteIcon(const std::string& fileTypeId);
    bool deleteOpenCommand(const std::string& fileTypeId);
    std::vector<std::string> typesOnlyOurExtensionsMatch(const std::string& fileTypeId) const;
    std::string applicationName(const std::string& fileTypeId) const;

    std::filesystem::path mimePackagesFolder() const;
    std::filesystem::path applicationsFolder() const;
    std::filesystem::path iconFolder(int pixels, std::string_view context) const;

    Options options_;
    RevertibleFileChanges changes_;
};

} // namespace vellumo
