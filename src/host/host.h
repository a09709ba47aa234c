// The eight functions the script host exports, declared under their own names.
//
// Windows build: imported from ScriptHookV.dll through the import library that the build
// makes from host.def (each plain name maps to the host's decorated export). Declared
// without dllimport, so the plugin calls the import library's stub for each, which jumps
// through the import table: the same compiled code then serves the programs that define
// these functions themselves (the frame bench's bare host, the skin preview's world).
// Native build and the stand-in host: defined by the simulated host in sim/.
//
// The host's own types are spelled out as plain C++ types so that this header needs no
// <windows.h>: a module handle is a pointer, DWORD is a 32-bit unsigned integer, and
// eGameVersion is a 32-bit int enum. extern "C" keeps the symbol names undecorated, so the
// parameter spelling does not affect linking.
#pragma once

#include <cstdint>

extern "C" {
void scriptRegister(void* module, void (*entry)());
void scriptWait(uint32_t ms);
void nativeInit(uint64_t hash);
void nativePush64(uint64_t value);
uint64_t* nativeCall();
int createTexture(const char* path);
void drawTexture(int id, int index, int level, int time, float sizeX, float sizeY, float centerX,
                 float centerY, float posX, float posY, float rotation, float aspect, float r,
                 float g, float b, float a);
int getGameVersion();
}
