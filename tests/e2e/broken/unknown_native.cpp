// A plugin that asks the game for a native no world knows.
#include "host/host.h"

static void script() {
    for (;;) {
        nativeInit(0x0123456789ABCDEFull);
        nativeCall();
        scriptWait(0);
    }
}

extern "C" int __stdcall DllMain(void* module, unsigned long reason, void*) {
    if (reason == 1) scriptRegister(module, script);
    return 1;
}
