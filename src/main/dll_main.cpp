#include "host/host.h"
#include "main/script_main.h"
#include "platform/platform.h"

constexpr unsigned long processDetach = 0;
constexpr unsigned long processAttach = 1;

// Every global the load-time steps touch is plain data or constant-initialised; the steps
// that do work at load (onLibraryLoad) run here, from one object, so their order does not
// depend on the linker's order of files. It lives with the entry, so only the plugin runs
// them at its load: the Windows programs that link the plugin's code (the frame bench, the
// skin preview) start nothing, and natively the tests call onLibraryLoad themselves, each
// in a folder of its own.
#if defined(_WIN32)
static struct LibraryLoad {
    LibraryLoad() { onLibraryLoad(); }
} libraryLoad;
#endif

extern "C" int ZVK_STDCALL DllMain(void* module, unsigned long reason, void*) {
    // The script is never unregistered and thread notifications need nothing. The guard for
    // reads of game memory goes with the library: under Wine it is an exception handler,
    // which must not outlive the code it runs.
    if (reason == processAttach) {
        attachGuardedReads(runningUnderWine());
        scriptRegister(module, scriptMain);
    } else if (reason == processDetach) {
        detachGuardedReads();
    }
    return 1;
}
