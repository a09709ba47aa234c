// Replaces functions a loaded module imports, by rewriting its import address table.
#pragma once

#include <windows.h>

// Points `module`'s import of `dll`!`function` at `replacement`. False when the module does
// not import it (nothing to replace).
bool patchImport(HMODULE module, const char* dll, const char* function, void* replacement);
