// The vehicle a run was made in: its label and its name as the game answers them, cut to the
// record's room on whole characters, and none for a model the game does not know.
#include "test_support.h"

#include "host/natives.h"
#include "timing/vehicle_name.h"

#include <cstdio>
#include <string>
#include <vector>

using VehicleNameTest = WorldTest;

TEST_F(VehicleNameTest, LabelAndNameAsTheGameAnswers) {
    const std::string longLabel(40, 'L');
    // 40 characters of two bytes: the name keeps 31 of them, 62 bytes.
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\xD0\x91";
    const struct {
        const char* what;
        bool ownModel; // asked for the world's model, or another one
        std::string label, text;
        bool exists;
        std::string wantLabel, wantName;
    } cases[] = {
        {"a label the game's text holds", true, "TESTCAR", "Test Car", true, "TESTCAR", "Test Car"},
        {"an add-on car's label alone", true, "MYCAR7", "", false, "MYCAR7", "MYCAR7"},
        {"a label whose text is empty", true, "BLANK", "", true, "BLANK", "BLANK"},
        {"a model the game does not know", false, "TESTCAR", "Test Car", true, "", ""},
        {"a label the game answers as unknown", true, "CARNOTFOUND", "x", true, "", ""},
        {"no label at all", true, "", "Test Car", true, "", ""},
        {"a label longer than the room", true, longLabel, "Long", false, longLabel.substr(0, 31),
         longLabel.substr(0, 31)},
        {"a name longer than 31 characters", true, "RUSCAR", cyrillic, true, "RUSCAR",
         cyrillic.substr(0, 62)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorldState& w = simWorld();
        std::snprintf(w.modelLabel, sizeof w.modelLabel, "%s", c.label.c_str());
        std::snprintf(w.labelText, sizeof w.labelText, "%s", c.text.c_str());
        w.labelExists = c.exists;
        simBeginFrame(0);
        const VehicleName v = vehicleNameOf(c.ownModel ? w.model : w.model + 1);
        EXPECT_EQ(std::string(v.label), c.wantLabel);
        EXPECT_EQ(std::string(v.name), c.wantName);
    }
}

// Three natives at most, the display name first; the text only where the label exists.
TEST_F(VehicleNameTest, AsksTheTextOnlyOfALabelThatExists) {
    WorldState& w = simWorld();
    for (bool exists : {true, false}) {
        w.labelExists = exists;
        simBeginFrame(0);
        vehicleNameOf(w.model);
        std::vector<uint64_t> want = {Native::modelDisplayName, Native::textLabelExists};
        if (exists) want.push_back(Native::textOfLabel);
        EXPECT_EQ(nativeHashes(), want) << exists;
        EXPECT_TRUE(frame().errors.empty());
    }
}
