// The host's eight functions, answered by the world. The stand-in ScriptHookV.dll exports
// these under the host's decorated names (ScriptHookV.def); the native tests link them.
#include "host/host.h"
#include "sim/world.h"

extern "C" {
void scriptRegister(void* module, void (*entry)()) { worldScriptRegister(module, entry); }
void scriptWait(uint32_t ms) { worldScriptWait(ms); }
void nativeInit(uint64_t hash) { worldNativeInit(hash); }
void nativePush64(uint64_t value) { worldNativePush64(value); }
uint64_t* nativeCall() { return worldNativeCall(); }
int createTexture(const char* path) { return worldCreateTexture(path); }
void drawTexture(int id, int index, int level, int time, float sizeX, float sizeY, float centerX,
                 float centerY, float posX, float posY, float rotation, float aspect, float r,
                 float g, float b, float a) {
    worldDrawTexture(TextureDraw{id, "", index, level, time, sizeX, sizeY, centerX, centerY, posX,
                                 posY, rotation, aspect, r, g, b, a});
}
int getGameVersion() { return worldGameVersion(); }
}
