// Shared by the timer, board and mileage tests: the timing state as the library has it at
// load, and this frame's texts.
#pragma once

#include "test_support.h"

#include "menu/menu.h"
#include "state/hud_state.h"
#include "telemetry/vehicle_memory.h"
#include "timing/mileage.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

#include <string>
#include <vector>

class TimingTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // No pool (as reset): the gear is not read, so the gear text is empty after "P"
        // and "N".
        HudState.ped = simWorld().ped;
        HudState.vehicle = simWorld().vehicle;
    }

    static std::vector<std::string> texts() { return frameTexts(); }
    static const TextDraw* findText(const std::string& text) {
        for (const Draw& d : simFrame().draws)
            if (d.kind == DrawKind::Text && d.text.text == text) return &d.text;
        return nullptr;
    }
};
