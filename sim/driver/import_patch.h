// Replaces functions a loaded module imports, by rewriting its import address table.
#pragma once

#include <windows.h>

// Points `module`'s import of `dll`!`function` at `replacement`: Patched; NotImported when
// the module does not import it (nothing to replace); Failed when its slot could not be
// rewritten, with GetLastError() telling why.
enum class ImportPatch { Patched, NotImported, Failed };
ImportPatch patchImport(HMODULE module, const char* dll, const char* function, void* replacement);
