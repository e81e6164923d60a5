#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The MIME package file in which the program defines its file type for the freedesktop shared
// MIME database (<data>/mime/packages/<id>.xml): one type, a sub-class of text/plain, with a
// comment, the type's icon and a glob for each extension. Each function gives the file's new
// text from its old text (empty when there is none yet). The comment and the extensions are
// read back from the old text, so that a value written alone keeps what earlier writes put
// there; anything else in it is written anew, as the file is the program's own.

// The glob weight of the extensions: above the 50 of text/plain (*.asc) and text/x-nfo (*.nfo)
// and the 10 of the PGP types (*.asc).
inline constexpr int kMimeGlobWeight = 80;

// The package with `extension` (".nfo", see isValidExtension) among the type's globs, after the
// ones already there; the same text when it is there already. withIcon names the type's icon.
std::string mimePackageWithExtension(std::string_view packageXml, std::string_view mimeType,
                                     std::string_view extension, bool withIcon);

// The package with `comment` as the type's description (none when it is empty). The comment is
// text an XML file can hold: UTF-8 without control characters other than tabs and line breaks.
std::string mimePackageWithComment(std::string_view packageXml, std::string_view mimeType,
                                   std::string_view comment, bool withIcon);

// The extensions (".nfo") the package's globs name, in the order it names them.
std::vector<std::string> mimePackageExtensions(std::string_view packageXml);

// The name of the type's icon: the MIME type with "/" as "-" ("text-x-tarnik-vellumo").
std::string mimeTypeIconName(std::string_view mimeType);

// An extension a glob can hold: "." and then letters, digits, "_", "-" or "+", so nothing that
// could act as a pattern.
bool isValidExtension(std::string_view extension);

} // namespace vellumo
