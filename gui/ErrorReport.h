#pragma once

#include <string_view>

class QWidget;

namespace vellumo {

// The program's one way of telling the user that something failed: a critical message box with
// the error's text (given its closing full stop), the application title as caption and an OK
// button. Returns when the user has dismissed it.
void reportError(QWidget* parent, std::string_view text);

} // namespace vellumo
