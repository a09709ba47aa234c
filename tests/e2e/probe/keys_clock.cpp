// A probe plugin: each frame it draws one text saying what GetTickCount, the performance
// counter (in milliseconds, at its frequency) and GetAsyncKeyState(F2) answer, so a trace
// shows the driver's keys and clocks reach a plugin through its own import table.
#include "host/host.h"

#include <windows.h>

#include <cstdio>

static void push(uint64_t v) { nativePush64(v); }

static void drawText(const char* text) {
    nativeInit(0x66E0276CC5F6B9DA), push(0), nativeCall();
    nativeInit(0x07C837F9A01C34C9), push(0x3F000000), push(0x3F000000), nativeCall();
    nativeInit(0xBE6B23FFA53FB442), push(255), push(255), push(255), push(255), nativeCall();
    nativeInit(0x63145D9C883A1A70), push(0), push(0x3F800000), nativeCall();
    nativeInit(0xC02F4DBFB51D988B), push(1), nativeCall();
    nativeInit(0x465C84BC39F1C351), push(0), push(0), push(0), push(0), push(0), nativeCall();
    nativeInit(0x441603240D202FA6), push(1), push(0), push(0), push(0), push(205), nativeCall();
    nativeInit(0x25FBB336DF1804CB), push(reinterpret_cast<uintptr_t>("STRING")), nativeCall();
    nativeInit(0x6C188BE134E074AA), push(reinterpret_cast<uintptr_t>(text)), nativeCall();
    nativeInit(0xCD015E5BB0D96A57), push(0), push(0), push(0), nativeCall();
}

static void script() {
    for (;;) {
        char text[96];
        LARGE_INTEGER count, frequency;
        QueryPerformanceCounter(&count);
        QueryPerformanceFrequency(&frequency);
        std::snprintf(text, sizeof text, "tick=%lu fine=%llu key=%d", GetTickCount(),
                      static_cast<unsigned long long>(count.QuadPart * 1000 / frequency.QuadPart),
                      (GetAsyncKeyState(VK_F2) & 0x8000) ? 1 : 0);
        drawText(text);
        scriptWait(0);
    }
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, script);
    return TRUE;
}
