/*
 * Loads cairo when it is first asked for and fills a table of its functions, so that the program
 * can run without it; Get returns the full table or null.
 */
#include "engine/render/CairoLib.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace eng::art {

namespace {
const CairoLib* Load() {
    // Kept to the end: fontconfig, behind cairo's text, holds its caches until exit.
    void* lib = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::Error(std::string("Art: cannot load cairo (") + (why ? why : "unknown") + "), pictures are drawn clear");
        return nullptr;
    }
    auto* c = new CairoLib;
    bool complete = true;
#define BG_CAIRO_LOAD(name)                                                               \
    c->name = reinterpret_cast<decltype(c->name)>(dlsym(lib, #name));                     \
    if (!c->name) {                                                                       \
        Log::Error("Art: cairo lacks " #name ", pictures are drawn clear");               \
        complete = false;                                                                 \
    }
    BG_CAIRO_FUNCTIONS(BG_CAIRO_LOAD)
#undef BG_CAIRO_LOAD
    if (complete) return c;
    // One missing function rejects the whole table, so callers need to check only one pointer.
    delete c;
    return nullptr;
}
}  // namespace

const CairoLib* CairoLib::Get() {
    // Load runs once; a failure is kept as well and not tried again.
    static const CairoLib* lib = Load();
    return lib;
}

}  // namespace eng::art
