#include "core/desktop/MimePackage.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace vellumo {

namespace {

// What the package says about the type that is read back from it.
struct MimePackage {
    std::string comment;
    std::vector<std::string> extensions;
};

std::string escapedXml(std::string_view text) {
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string unescapedXml(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string result;
    while (!text.empty()) {
        bool matched = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.starts_with(entity)) {
                result += character;
                text.remove_prefix(entity.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

MimePackage parseMimePackage(std::string_view xml) {
    MimePackage package;
    constexpr std::string_view kCommentOpen = "<comment>";
    constexpr std::string_view kCommentClose = "</comment>";
    if (const std::size_t open = xml.find(kCommentOpen); open != std::string_view::npos) {
        const std::size_t start = open + kCommentOpen.size();
        if (const std::size_t close = xml.find(kCommentClose, start);
            close != std::string_view::npos) {
            package.comment = unescapedXml(xml.substr(start, close - start));
        }
    }
    constexpr std::string_view kGlob = "<glob pattern=\"*";
    for (std::size_t at = xml.find(kGlob); at != std::string_view::npos;
         at = xml.find(kGlob, at + 1)) {
        const std::size_t start = at + kGlob.size();
        const std::size_t end = xml.find('"', start);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string extension(xml.substr(start, end - start));
        if (isValidExtension(extension) &&
            std::find(package.extensions.begin(), package.extensions.end(), extension) ==
                package.extensions.end()) {
            package.extensions.push_back(extension);
        }
    }
    return package;
}

std::string renderMimePackage(std::string_view mimeType, const MimePackage& package,
                              bool withIcon) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        std::string(mimeType) + "\">\n";
    if (!package.comment.empty()) {
        xml += "    <comment>" + escapedXml(package.comment) + "</comment>\n";
    }
    xml += "    <sub-class-of type=\"text/plain\"/>\n";
    if (withIcon) {
        xml += "    <icon name=\"" + mimeTypeIconName(mimeType) + "\"/>\n";
    }
    for (const std::string& extension : package.extensions) {
        xml += "    <glob pattern=\"*" + extension + "\" weight=\"" +
               std::to_string(kMimeGlobWeight) + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

} // namespace

std::string mimePackageWithExtension(std::string_view packageXml, std::string_view mimeType,
                                     std::string_view extension, bool withIcon) {
    MimePackage package = parseMimePackage(packageXml);
    if (std::find(package.extensions.begin(), package.extensions.end(), extension) ==
        package.extensions.end()) {
        package.extensions.emplace_back(extension);
    }
    return renderMimePackage(mimeType, package, withIcon);
}

std::string mimePackageWithComment(std::string_view packageXml, std::string_view mimeType,
                                   std::string_view comment, bool withIcon) {
    MimePackage package = parseMimePackage(packageXml);
    package.comment = comment;
    return renderMimePackage(mimeType, package, withIcon);
}

std::vector<std::string> mimePackageExtensions(std::string_view packageXml) {
    return parseMimePackage(packageXml).extensions;
}

std::string mimeTypeIconName(std::string_view mimeType) {
    std::string name(mimeType);
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

bool isValidExtension(std::string_view extension) {
    return extension.size() >= 2 && extension.front() == '.' &&
           std::all_of(extension.begin() + 1, extension.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '+';
           });
}

} // namespace vellumo
