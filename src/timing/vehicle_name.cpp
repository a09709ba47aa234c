#include "timing/vehicle_name.h"

#include "host/natives.h"
#include "host/text_format.h"

#include <cstring>
#include <string_view>

namespace {
// What the game answers for a model without a vehicle of its own: no name to show.
constexpr std::string_view unknownModel = "CARNOTFOUND";

// The game's text, cut to whole characters that fit; its end is looked for no further than
// the copy needs, so a text without one is not read past that.
template <size_t size> void copyText(char (&out)[size], const char* text, size_t chars) {
    if (!text) {
        out[0] = '\0';
        return;
    }
    const std::string_view whole(text, strnlen(text, size));
    const size_t n = utf8Prefix(whole, chars, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}
} // namespace

VehicleName vehicleNameOf(int model) {
    VehicleName v;
    copyText(v.label, callNative<const char*>(Native::modelDisplayName, model),
             vehicleLabelSize - 1);
    if (v.label[0] == '\0' || unknownModel == v.label) return VehicleName{};
    // The label's text where the game has it (a translated name); an add-on car's label alone.
    if (callNative<int>(Native::textLabelExists, static_cast<const char*>(v.label)) != 0)
        copyText(v.name,
                 callNative<const char*>(Native::textOfLabel, static_cast<const char*>(v.label)),
                 vehicleNameChars);
    if (v.name[0] == '\0') std::memcpy(v.name, v.label, sizeof v.label);
    return v;
}
