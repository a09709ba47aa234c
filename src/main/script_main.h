// The plugin's life cycle: the work done while the library loads, the entry the loader
// calls, and the script body the host runs on its fiber.
#pragma once

#if defined(_WIN32)
#define ZVK_STDCALL __stdcall
#else
#define ZVK_STDCALL
#endif

// Library load, before DllMain: the built-in image files written out, and the log emptied.
void onLibraryLoad();

// Registers scriptMain and sets up the guard for reads of game memory on process attach,
// removes that guard on process detach; TRUE (1) for every reason. Declared with plain
// types (BOOL is int, DWORD unsigned long, HINSTANCE a pointer) so that only the platform
// files include <windows.h>.
extern "C" int ZVK_STDCALL DllMain(void* module, unsigned long reason, void* reserved);

// Prepares the menu, the settings, the gauge objects and the vehicle readout, then runs a
// pass on every game frame, for ever: updateFrame every 28 - update_hertz ms, and in between
// a light pass that draws its rectangles and texts again.
void scriptMain();
