// Under LeakSanitizer: the GL driver is unloaded each time SDL's video shuts down, which leaves
// LeakSanitizer with allocations it cannot name or root. Pinning the driver libraries keeps them
// mapped (so their globals still root what they allocated), and what they and D-Bus keep for the
// life of the process is not ours to free.
#include <dlfcn.h>

#include <initializer_list>

namespace {
[[maybe_unused]] const bool pinned = [] {
    for (const char* lib :
         {"libGL.so.1", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libdbus-1.so.3"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);  // a missing library is simply not pinned
    return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
