#include "gui/FontConfigPreload.h"

#include <dlfcn.h>

namespace vellumo {

FontConfigPreload::FontConfigPreload() {
    // Only if it is loaded already (QtGui needs it): the configuration read here is then the one
    // Qt uses, and nothing new is loaded.
    void* fontconfig = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (fontconfig == nullptr) {
        return;
    }
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(::dlsym(fontconfig, "FcInit"));
    if (init == nullptr) {
        ::dlclose(fontconfig);
        return;
    }
    // The handle stays open: the library stays loaded for as long as Qt uses it anyway.
    thread_ = std::thread([init] { init(); });
}

FontConfigPreload::~FontConfigPreload() {
    wait();
}

void FontConfigPreload::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace vellumo
