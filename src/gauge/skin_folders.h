// The Custom skins in folders of their own: each folder inside custom_ZVKgauge that holds a
// background or a face image (custom_background.png, custom_skeleton.png) is a skin named by
// the folder, with the Custom skin's nine file names and, beside them, an optional skin.ini
// (gauge/skin_ini.h). The files at the top of custom_ZVKgauge stay the skin "Custom".
//
//   scanSkinFolders();                                  // each script start, before the menu
//   if (const SkinFolder* chosen = useChosenSkinFolder()) // each full pass (drawSkin)
//       drawLayout(chosen->layout, chosen->textures);
//
// load_skin_id=4 with custom_skin=<folder> chooses one. Its images are checked and handed to
// the host the first time it is used in a start and kept: no host call frees a texture, so
// none is made twice, and the video memory grows with every folder skin tried in a start (the
// log says the total after each load).
#pragma once

#include "gauge/custom_layout.h"
#include "gauge/gauge_objects.h"
#include "gauge/skin_ini.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// ASCII letters, digits, '-', '_' and spaces between them, 1 to 16 characters: a name the
// menu shows whole and the settings file holds plainly.
constexpr size_t skinFolderNameMax = 16;
bool skinFolderNameAllowed(std::string_view name);

// The menu's submenu lists them: at most nine.
constexpr size_t skinFoldersMax = 9;

struct SkinFolder {
    char name[skinFolderNameMax + 1] = {};
    bool loaded = false; // its images went to the host in this start
    GaugeTextures textures;
    SkinIni ini;                       // as read at its load; all defaults without one
    GaugeLayout layout = customLayout; // what it gives
    enum class IniFile { Missing, Read, Unreadable } iniFile = IniFile::Missing;
};

// The folders found by the start's scan, sorted by name without regard to case.
std::span<const SkinFolder> skinFolders();

// Lists the folders anew, and forgets every texture of the last start's.
void scanSkinFolders();
// As at load: no folder listed (resetGaugeState).
void resetSkinFolders();

// The folder skin load_skin_id and custom_skin choose, loaded the first time; nullptr for
// the Custom skin's own files (custom_skin empty or naming no folder found, which the log
// hears once a start, name by name) and for any other skin. Allocates only at a load.
const SkinFolder* useChosenSkinFolder();

// What the textures handed to the host in this start take of the graphics card's memory:
// the built-in images, the Custom skin's and every folder skin's loaded so far.
uint64_t handedVideoMemory();

// The folders the scan left out, for the start log, in the order the system listed them.
struct SkippedSkinFolder {
    std::string name;
    enum class Why { NoImages, BadName, TooMany } why;
};
std::span<const SkippedSkinFolder> skippedSkinFolders();
