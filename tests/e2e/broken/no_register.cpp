// A plugin that loads but never registers a script.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
