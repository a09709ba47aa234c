// A library of the platform seam alone, loaded and unloaded by guarded_read_test: the reads
// of game memory as the plugin makes them, with the same choice and the same handler, and a
// way to force the choice.
#include "platform/platform.h"

#include <windows.h>

extern "C" __declspec(dllexport) bool guardRead(uintptr_t address, void* out, size_t size) {
    return readGameMemory(address, out, size);
}

// As the library entry would choose with the Wine check answering `underWine`.
extern "C" __declspec(dllexport) void guardChoose(bool underWine) {
    detachGuardedReads();
    attachGuardedReads(underWine);
}

extern "C" __declspec(dllexport) const char* guardName() { return guardedReadName(); }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) attachGuardedReads(runningUnderWine());
    if (reason == DLL_PROCESS_DETACH) detachGuardedReads();
    return TRUE;
}
