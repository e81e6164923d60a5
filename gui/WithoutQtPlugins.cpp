#include "gui/WithoutQtPlugins.h"

#include <QCoreApplication>

namespace vellumo {

WithoutQtPlugins::WithoutQtPlugins() : folders_(QCoreApplication::libraryPaths()) {
    QCoreApplication::setLibraryPaths({});
}

WithoutQtPlugins::~WithoutQtPlugins() {
    QCoreApplication::setLibraryPaths(folders_);
}

} // namespace vellumo
