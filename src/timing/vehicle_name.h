// The vehicle a run was made in, for its record: its model's text label, which stays the same
// in every language (the personal bests go by it), and its name as the player's game shows it.
//
//   const VehicleName v = vehicleNameOf(HudState.model); // "ADDER", "Adder"
#pragma once

#include <cstddef>

// A label of at most 31 bytes; a name of at most 31 characters of UTF-8, 4 bytes at most each.
constexpr size_t vehicleLabelSize = 32;
constexpr size_t vehicleNameChars = 31;
constexpr size_t vehicleNameSize = vehicleNameChars * 4 + 1;

struct VehicleName {
    char label[vehicleLabelSize] = "";
    char name[vehicleNameSize] = "";
};

// Asks the game for the model's label and, where its text holds that label, the label's text
// in the player's language; the label itself otherwise. A model the game does not know (or
// an answer of no text) gives no label and no name. Three natives, asked when a run is
// recorded and never on another pass.
VehicleName vehicleNameOf(int model);
