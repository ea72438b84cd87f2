// The checked build's leak checks: a process that leaks one thing on purpose and ends, for
// LeakSanitizer to look at as it ends. What it leaks is its one argument:
//   ours  an application state of our own code, made and dropped, never freed;
//   font  a font pattern the font library made (the library the toolkit's font database loads),
//         dropped, never freed.
// It ends with status 0 unless the sanitizer reports the leak.

#include "model/app_state.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// Each leak's pointer passes through here on its way out: the compiler may not leave out an
// allocation whose address is stored, and once the store is cleared nothing reaches the memory.
void* volatile lastAllocation = nullptr;

[[gnu::noinline]] void leakAnApplicationState() {
    auto* state = new AppState;
    state->ProgramDir = QString(200, QLatin1Char('x'));
    lastAllocation = state;
    lastAllocation = nullptr;
}

// By the name the toolkit loads it by, so that no header of the library is needed. It stays
// loaded: the report names the library its frames belong to.
[[gnu::noinline]] bool leakAFontPattern() {
    void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW);
    const auto create =
        library ? reinterpret_cast<void* (*)()>(::dlsym(library, "FcPatternCreate")) : nullptr;
    if (!create) {
        std::fprintf(stderr, "The font library (libfontconfig.so.1) could not be loaded: %s\n",
                     ::dlerror());
        return false;
    }
    lastAllocation = create();
    lastAllocation = nullptr;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "ours") == 0) {
        leakAnApplicationState();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "font") == 0)
        return leakAFontPattern() ? 0 : 3;
    std::fprintf(stderr, "Usage: %s ours|font\n", argv[0]);
    return 2;
}
