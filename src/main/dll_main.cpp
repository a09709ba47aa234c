#include "host/host.h"
#include "main/script_main.h"
#include "platform/platform.h"

constexpr unsigned long processDetach = 0;
constexpr unsigned long processAttach = 1;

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
