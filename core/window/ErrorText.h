#pragma once

#include <string>
#include <string_view>

namespace vellumo {

// An error's text as the error report shows it: a full stop is added when the text is not empty
// and its last character sorts after "." (so not after ".", ",", ")", "!" or a blank).
std::string withClosingFullStop(std::string_view text);

} // namespace vellumo
