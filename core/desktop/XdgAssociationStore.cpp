#include "core/desktop/XdgAssociationStore.h"

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/DesktopEntryExec.h"
#include "core/desktop/ExternalProgram.h"
#include "core/desktop/MimeAppsList.h"
#include "core/desktop/MimeGlobs.h"
#include "core/desktop/MimePackage.h"
#include "core/files/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

enum class KeyKind { Extension, FileType, DefaultIcon, Shell, Verb, Command };

struct XdgAssociationStore::Key {
    KeyKind kind;
    std::string name; // the extension for Extension keys, else the file type id
};

namespace {

// The association files are a few lines of text; a larger one is not read, and so not replaced.
constexpr std::size_t kLargestAssociationFile = std::size_t{1} << 20;
// The database's list of patterns is some tens of kilobytes.
constexpr std::size_t kLargestMimeGlobsFile = std::size_t{16} << 20;

// The file's text, empty when it does not exist yet; nullopt when it is there but cannot be
// read, so that it is never replaced.
std::optional<std::string> currentContents(const fs::path& file) {
    WholeFile read = readWholeFile(file, kLargestAssociationFile);
    if (read.state == WholeFile::State::Failed) {
        return std::nullopt;
    }
    return std::move(read.bytes);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A file type's name ends up in file names: nothing that could leave the folder.
bool isValidFileTypeId(std::string_view id) {
    return !id.empty() && std::isalpha(static_cast<unsigned char>(id.front())) &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '.';
           });
}

std::vector<std::string_view> splitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = path.find('\\', start);
        parts.push_back(path.substr(start, separator - start));
        if (separator == std::string_view::npos) {
            return parts;
        }
        start = separator + 1;
    }
}

// Text that an XML file or a desktop entry can hold: UTF-8 without control characters other
// than tabs and line breaks.
bool isStorableText(std::string_view text) {
    return isValidUtf8(text) && std::none_of(text.begin(), text.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
           });
}

bool isWritableFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

XdgAssociationStore::XdgAssociationStore(Options options) : options_(std::move(options)) {
    if (!options_.runProgram) {
        options_.runProgram = [](const std::vector<std::string>& arguments) {
            runProgramQuietly(arguments);
        };
    }
}

std::string XdgAssociationStore::mimeTypeFor(std::string_view fileTypeId) {
    std::string subtype;
    for (char c : fileTypeId) {
        subtype += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "text/x-" + subtype;
}

std::optional<XdgAssociationStore::Key> XdgAssociationStore::parseKey(std::string_view path) const {
    if (path.starts_with('.')) {
        if (isValidExtension(path)) {
            return Key{KeyKind::Extension, std::string(path)};
        }
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = splitKeyPath(path);
    if (!isValidFileTypeId(parts[0])) {
        return std::nullopt;
    }
    const std::string id(parts[0]);
    if (parts.size() == 1) {
        return Key{KeyKind::FileType, id};
    }
    if (parts.size() == 2 && equalsIgnoringCase(parts[1], "DefaultIcon")) {
        return Key{KeyKind::DefaultIcon, id};
    }
    if (!equalsIgnoringCase(parts[1], "shell")) {
        return std::nullopt;
    }
    if (parts.size() == 2) {
        return Key{KeyKind::Shell, id};
    }
    if (parts[2].empty()) {
        return std::nullopt;
    }
    if (parts.size() == 3) {
        return Key{KeyKind::Verb, id};
    }
    if (parts.size() == 4 && equalsIgnoringCase(parts[3], "command")) {
        return Key{KeyKind::Command, id};
    }
    return std::nullopt;
}

fs::path XdgAssociationStore::mimePackagesFolder() const {
    return options_.folders.dataHome / "mime" / "packages";
}

fs::path XdgAssociationStore::applicationsFolder() const {
    return options_.folders.dataHome / "applications";
}

fs::path XdgAssociationStore::iconFolder(int pixels, std::string_view context) const {
    const std::string size =
        pixels == 0 ? "scalable" : std::to_string(pixels) + "x" + std::to_string(pixels);
    return options_.folders.dataHome / "icons" / "hicolor" / size / context;
}

std::vector<fs::path> XdgAssociationStore::foldersOf(const Key& key) const {
    switch (key.kind) {
    case KeyKind::Extension:
    case KeyKind::FileType:
        return {mimePackagesFolder()};
    case KeyKind::DefaultIcon: {
        std::vector<fs::path> folders;
        for (const IconImage& icon : options_.icons) {
            folders.push_back(iconFolder(icon.pixels, "apps"));
            folders.push_back(iconFolder(icon.pixels, "mimetypes"));
        }
        return folders;
    }
    case KeyKind::Shell:
    case KeyKind::Verb:
        return {};
    case KeyKind::Command:
        return {applicationsFolder(), options_.folders.configHome};
    }
    return {};
}

std::string XdgAssociationStore::problemWithValue(std::string_view path,
                                                  std::string_view value) const {
    const std::optional<Key> key = parseKey(path);
    // A key that is not ours is refused when it is created, as ever.
    if (!key) {
        return {};
    }
    switch (key->kind) {
    case KeyKind::Extension:
        return isValidFileTypeId(value) ? "" : "a MIME package cannot be named after the file type";
    case KeyKind::FileType:
        return isStorableText(value) ? "" : "the description is not text a MIME package can hold";
    case KeyKind::Command:
        if (!isStorableText(applicationName(key->name))) {
            return "the program's name is not text a desktop entry can hold";
        }
        return desktopExecFor(value).problem;
    case KeyKind::DefaultIcon:
    case KeyKind::Shell:
    case KeyKind::Verb:
        return {};
    }
    return {};
}

void XdgAssociationStore::beginChanges() {
    changes_.keep();
}

bool XdgAssociationStore::undoChanges() {
    return changes_.revert();
}

bool XdgAssociationStore::createKey(std::string_view path) {
    const std::optional<Key> key = parseKey(path);
    // Relative folders would land wherever the program happens to run.
    if (!key || !options_.folders.dataHome.is_absolute() ||
        !options_.folders.configHome.is_absolute()) {
        return false;
    }
    const std::vector<fs::path> folders = foldersOf(*key);
    return std::all_of(folders.begin(), folders.end(), [this](const fs::path& folder) {
        return changes_.makeFolders(folder) && isWritableFolder(folder);
    });
}

bool XdgAssociationStore::openKey(std::string_view path) {
    const std::optional<Key> key = parseKey(path);
    if (!key) {
        return false;
    }
    const std::vector<fs::path> folders = foldersOf(*key);
    return std::all_of(folders.begin(), folders.end(),
                       [](const fs::path& folder) { return isWritableFolder(folder); });
}

bool XdgAssociationStore::setDefaultValue(std::string_view path, std::string_view value) {
    const std::optional<Key> key = parseKey(path);
    if (!key) {
        return false;
    }
    switch (key->kind) {
    case KeyKind::Extension:
        return setExtension(key->name, value);
    case KeyKind::FileType:
        return setDescription(key->name, value);
    case KeyKind::DefaultIcon:
        return setIcon(key->name);
    case KeyKind::Command:
        return setOpenCommand(key->name, value);
    case KeyKind::Shell:
    case KeyKind::Verb:
        // Nothing on the desktop stands for these values.
        return true;
    }
    return false;
}

bool XdgAssociationStore::setExtension(std::string_view extension, std::string_view fileTypeId) {
    if (!isValidFileTypeId(fileTypeId)) {
        return false;
    }
    const fs::path file = mimePackagesFolder() / (std::string(fileTypeId) + ".xml");
    const std::optional<std::string> old = currentContents(file);
    if (!old) {
        return false;
    }
    return changes_.replaceFile(file, mimePackageWithExtension(*old, mimeTypeFor(fileTypeId),
                                                               extension, !options_.icons.empty()));
}

bool XdgAssociationStore::setDescription(const std::string& fileTypeId,
                                         std::string_view description) {
    if (!isStorableText(description)) {
        return false;
    }
    const fs::path file = mimePackagesFolder() / (fileTypeId + ".xml");
    const std::optional<std::string> old = currentContents(file);
    if (!old) {
        return false;
    }
    return changes_.replaceFile(file, mimePackageWithComment(*old, mimeTypeFor(fileTypeId),
                                                             description, !options_.icons.empty()));
}

bool XdgAssociationStore::setIcon(const std::string& fileTypeId) {
    // The value names the program's own first icon, which is the picture this store was given.
    const std::string mimeIcon = mimeTypeIconName(mimeTypeFor(fileTypeId));
    for (const IconImage& icon : options_.icons) {
        const std::string suffix = icon.pixels == 0 ? ".svg" : ".png";
        if (!changes_.replaceFile(iconFolder(icon.pixels, "apps") / (fileTypeId + suffix),
                                  icon.bytes) ||
            !changes_.replaceFile(iconFolder(icon.pixels, "mimetypes") / (mimeIcon + suffix),
                                  icon.bytes)) {
            return false;
        }
    }
    return true;
}

std::string XdgAssociationStore::applicationName(const std::string& fileTypeId) const {
    return options_.applicationName.empty() ? fileTypeId : options_.applicationName;
}

std::vector<std::string>
XdgAssociationStore::typesOnlyOurExtensionsMatch(const std::string& fileTypeId) const {
    const std::optional<std::string> package =
        currentContents(mimePackagesFolder() / (fileTypeId + ".xml"));
    if (!package) {
        return {};
    }
    std::set<std::string> patterns;
    for (const std::string& extension : mimePackageExtensions(*package)) {
        patterns.insert("*" + extension);
    }
    // The least important folder first, so that each can drop what those before it said.
    MimeTypeGlobs globs;
    std::vector<fs::path> folders(options_.folders.dataDirs.rbegin(),
                                  options_.folders.dataDirs.rend());
    folders.push_back(options_.folders.dataHome);
    for (const fs::path& folder : folders) {
        const WholeFile read = readWholeFile(folder / "mime" / "globs2", kLargestMimeGlobsFile);
        if (read.state == WholeFile::State::Read) {
            addGlobs2(globs, read.bytes);
        }
    }
    return typesMatchedOnlyBy(globs, patterns, mimeTypeFor(fileTypeId));
}

bool XdgAssociationStore::setOpenCommand(const std::string& fileTypeId, std::string_view command) {
    const DesktopExec exec = desktopExecFor(command);
    const std::string name = applicationName(fileTypeId);
    if (!exec.problem.empty() || !isStorableText(name)) {
        return false;
    }
    const std::string mimeType = mimeTypeFor(fileTypeId);
    // Where xdg-open goes by the database's first match rather than the glob weights, another
    // type of ours alone (text/x-nfo for *.nfo) wins the extension: it must open with us too.
    const std::vector<std::string> otherTypes = typesOnlyOurExtensionsMatch(fileTypeId);
    const std::string entry =
        desktopEntryText({.name = name,
                          .exec = exec.line,
                          .icon = options_.icons.empty() ? std::string_view() : fileTypeId,
                          .mimeType = mimeType,
                          .otherMimeTypes = otherTypes});
    const std::string desktopId = fileTypeId + ".desktop";
    if (!changes_.replaceFile(applicationsFolder() / desktopId, entry)) {
        return false;
    }

    const fs::path mimeApps = options_.folders.configHome / "mimeapps.list";
    // A list that is there but cannot be read is never replaced: it holds the user's choices.
    const std::optional<std::string> old = currentContents(mimeApps);
    if (!old) {
        return false;
    }
    std::string list = withDefaultApplication(*old, mimeType, desktopId);
    for (const std::string& type : otherTypes) {
        list = withDefaultApplication(list, type, desktopId);
    }
    return changes_.replaceFile(mimeApps, list);
}

bool XdgAssociationStore::deleteKey(std::string_view path) {
    const std::optional<Key> key = parseKey(path);
    if (!key || !options_.folders.dataHome.is_absolute() ||
        !options_.folders.configHome.is_absolute()) {
        return false;
    }
    switch (key->kind) {
    case KeyKind::Extension:
        // Its glob lives in the package of its file type, which goes with that type.
        return true;
    case KeyKind::FileType:
        return deleteOpenCommand(key->name) && deleteIcon(key->name) &&
               changes_.removeFile(mimePackagesFolder() / (key->name + ".xml"));
    case KeyKind::DefaultIcon:
        return deleteIcon(key->name);
    case KeyKind::Shell:
    case KeyKind::Verb:
    case KeyKind::Command:
        return deleteOpenCommand(key->name);
    }
    return false;
}

bool XdgAssociationStore::deleteIcon(const std::string& fileTypeId) {
    const std::string mimeIcon = mimeTypeIconName(mimeTypeFor(fileTypeId));
    for (const IconImage& icon : options_.icons) {
        const std::string suffix = icon.pixels == 0 ? ".svg" : ".png";
        const fs::path apps = iconFolder(icon.pixels, "apps");
        const fs::path mimetypes = iconFolder(icon.pixels, "mimetypes");
        // The size folders are made for these icons alone as a rule; the theme's own folder
        // and those above it are the user's.
        if (!changes_.removeFile(apps / (fileTypeId + suffix)) ||
            !changes_.removeFile(mimetypes / (mimeIcon + suffix)) ||
            !changes_.removeFolderIfEmpty(apps) || !changes_.removeFolderIfEmpty(mimetypes) ||
            !changes_.removeFolderIfEmpty(apps.parent_path())) {
            return false;
        }
    }
    return true;
}

bool XdgAssociationStore::deleteOpenCommand(const std::string& fileTypeId) {
    const std::string desktopId = fileTypeId + ".desktop";
    if (!changes_.removeFile(applicationsFolder() / desktopId)) {
        return false;
    }
    const fs::path mimeApps = options_.folders.configHome / "mimeapps.list";
    const std::optional<std::string> old = currentContents(mimeApps);
    if (!old) {
        return false;
    }
    const std::string list = withoutDefaultApplication(*old, desktopId);
    if (list == *old) {
        return true;
    }
    // A list that held nothing but the defaults registering wrote goes as it came; a link the
    // user keeps it behind stays a link.
    std::error_code error;
    if (list.empty() && !fs::is_symlink(mimeApps, error)) {
        return changes_.removeFile(mimeApps);
    }
    return changes_.replaceFile(mimeApps, list);
}

void XdgAssociationStore::notifyAssociationsChanged() {
    std::error_code error;
    const fs::path mime = options_.folders.dataHome / "mime";
    if (fs::is_directory(mime / "packages", error)) {
        options_.runProgram({"update-mime-database", mime.string()});
    }
    const fs::path applications = applicationsFolder();
    if (fs::is_directory(applications, error)) {
        options_.runProgram({"update-desktop-database", "-q", applications.string()});
    }
    // An icon cache that exists must follow the new icons or it hides them; none is started
    // here, as the desktop reads the folders directly without one.
    const fs::path hicolor = options_.folders.dataHome / "icons" / "hicolor";
    if (fs::exists(hicolor / "icon-theme.cache", error)) {
        options_.runProgram({"gtk-update-icon-cache", "-q", "-t", "-f", hicolor.string()});
    }
}

} // namespace vellumo
