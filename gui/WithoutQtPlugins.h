#pragma once

#include <QStringList>

namespace vellumo {

// While it lives, Qt finds no plugins in any folder: what Qt builds meanwhile uses what is
// built into it or already loaded. The folders come back as they were when it ends, and Qt
// looks through them again when it next needs a plugin.
class WithoutQtPlugins {
public:
    WithoutQtPlugins();
    ~WithoutQtPlugins();
    WithoutQtPlugins(const WithoutQtPlugins&) = delete;
    WithoutQtPlugins& operator=(const WithoutQtPlugins&) = delete;

private:
    QStringList folders_;
};

} // namespace vellumo
