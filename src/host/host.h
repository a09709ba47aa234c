// The eight functions the script host exports, declared under their own names.
//
// Windows build: imported from ScriptHookV.dll through the import library that the build
// makes from host.def (each plain name maps to the host's decorated export).
// Native build and the stand-in host: defined by the simulated host in sim/.
//
// The host's own types are spelled out as plain C++ types so that this header needs no
// <windows.h>: a module handle is a pointer, DWORD is a 32-bit unsigned integer, and
// eGameVersion is a 32-bit int enum. extern "C" keeps the symbol names undecorated, so the
// parameter spelling does not affect linking.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(ZVK_HOST_DEFINES)
#define ZVK_HOST_API __declspec(dllimport)
#else
#define ZVK_HOST_API
#endif

extern "C" {
ZVK_HOST_API void scriptRegister(void* module, void (*entry)());
ZVK_HOST_API void scriptWait(uint32_t ms);
ZVK_HOST_API void nativeInit(uint64_t hash);
ZVK_HOST_API void nativePush64(uint64_t value);
ZVK_HOST_API uint64_t* nativeCall();
ZVK_HOST_API int createTexture(const char* path);
ZVK_HOST_API void drawTexture(int id, int index, int level, int time, float sizeX, float sizeY,
                              float centerX, float centerY, float posX, float posY, float rotation,
                              float aspect, float r, float g, float b, float a);
ZVK_HOST_API int getGameVersion();
}
