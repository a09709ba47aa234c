// A plugin whose script writes through a null pointer on its first frame.
#include "host/host.h"

static void script() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    for (;;) scriptWait(0);
}

extern "C" int __stdcall DllMain(void* module, unsigned long reason, void*) {
    if (reason == 1) scriptRegister(module, script);
    return 1;
}
