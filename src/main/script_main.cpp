#include "main/script_main.h"

#include "gauge/gauge_objects.h"
#include "gauge/skin_folders.h"
#include "host/host.h"
#include "main/frame_update.h"
#include "main/plugin_reset.h"
#include "main/settings_reload.h"
#include "main/start_log.h"
#include "menu/menu.h"
#include "settings/settings.h"
#include "settings/settings_state.h"
#include "telemetry/vehicle_readout.h"
#include "timing/past_times_file.h"

// The work done at load. rootMenu needs none: it is constant-initialised (constinit in
// menu_model.cpp), and buildMenuTree fills it at script start. The load writes the built-in
// images and asks for no texture: it runs under the loader's lock, where the decoder's COM
// must not be started, and the host wants its textures made from the script; the script's
// start makes them all.
void onLibraryLoad() {
    const int written = writeBuiltInImages();
    logLibraryLoad(written);
}

void scriptMain() {
    // The menu tree lists the skin folders, so they are found first, at every start: a skin
    // copied in while the game runs shows at the next.
    scanSkinFolders();
    buildMenuTree();
    constructGaugeObjects();
    settingsState.editEffects = applySettingsEdit; // whichever read takes in a hand edit
    resetForScriptStart();
    // The history's bests, read once a start, after the settings say whether it is kept.
    if (Settings.save_past_times == 1) readPastTimesFile();
    // After the settings and the log queue's restart: the chosen folder skin's images, whose
    // load the first full pass logs.
    useChosenSkinFolder();
    // Where the revolutions and the gear come from depends on vehicle_readout, so it is
    // chosen after the settings, with the memory path's pattern search; the game version is
    // the one the log's header names.
    const int gameVersion = getGameVersion();
    startVehicleReadout(gameVersion);
    logScriptStart(gameVersion);
    // Resumed on every game frame: the game shows a text or a rectangle only in the frame
    // that asks for it, so the frames between two full passes draw the last one's again.
    // update_hertz is read on every frame, so a rate changed in the menu applies at once.
    for (;;) {
        if (fullPassDue())
            updateFrame();
        else
            replayFrame();
        scriptWait(0);
    }
}
