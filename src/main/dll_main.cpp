#include "host/host.h"
#include "main/script_main.h"

constexpr unsigned long processAttach = 1;

extern "C" int ZVK_STDCALL DllMain(void* module, unsigned long reason, void*) {
    // The script is never unregistered; detach and thread notifications need nothing.
    if (reason == processAttach) scriptRegister(module, scriptMain);
    return 1;
}
