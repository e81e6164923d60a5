#include "vellumo-cat/FontConfigWarmUp.h"

#include "vellumo-cat/WarmHeap.h"

#include <dlfcn.h>

namespace vellumo {

FontConfigWarmUp::FontConfigWarmUp(bool warmItsHeap) {
    // The library the GUI libraries load too: the same one, so the configuration read here is
    // the one they use.
    void* fontconfig = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (fontconfig == nullptr) {
        return;
    }
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(::dlsym(fontconfig, "FcInit"));
    if (init == nullptr) {
        return;
    }
    thread_ = std::thread([init, warmItsHeap] {
        // fontconfig's own allocations come from this thread's heap: a megabyte of them.
        if (warmItsHeap) {
            warmHeap(1 << 20);
        }
        init();
    });
}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace vellumo
