#include "menu/menu_draw.h"

#include "host/draw.h"
#include "host/text_format.h"
#include "menu/menu_model.h"

#include "zvk_version.h"

#include <cstdio>

// Panel geometry, in screen fractions. Sums are taken in double precision and handed to the
// game as float.
constexpr double panelWidth = 0.15;
constexpr double lineHeight = 0.0425;
constexpr double barSpan = 0.13; // a full value bar

static void menuText(const char* text, double x, double y, float scale, int shade) {
    TextLook look{0, scale, shade, shade, shade, 255, {}};
    for (int i = 0; i < 5; ++i) look.shadow[i] = menuShadow[i];
    drawTextLine(text, look, static_cast<float>(x), static_cast<float>(y));
}

static void rect(double x, double y, double width, double height, int r, int g, int b, int a) {
    drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
             static_cast<float>(height), r, g, b, a);
}

void drawMenuLine(float x, float y, float scale, const char* text, bool selected) {
    menuText(text, x, y, scale, selected ? 0 : 255);
}

const char* menuLineText(const MenuItem& item, char (&out)[menuLineSize]) {
    switch (item.kind) {
    case MenuItemKind::Toggle:
        // Only 1 reads ON; any other value, 2 included, reads OFF.
        std::snprintf(out, sizeof out, "%s%s", item.label.c_str(),
                      item.intValue && *item.intValue == 1 ? ": ~g~ ON" : ": ~r~ OFF");
        return out;
    case MenuItemKind::Adjust: {
        const std::string value = item.intValue     ? formatInt(*item.intValue)
                                  : item.floatValue ? formatFixed(*item.floatValue)
                                                    : std::string();
        std::snprintf(out, sizeof out, "%s: <<%s>>", item.label.c_str(), value.c_str());
        return out;
    }
    case MenuItemKind::Choice: {
        // A value without a name (none the settings load) shows as its number.
        const int v = item.intValue ? *item.intValue : 0;
        if (item.valueNames && v >= 0 && v < item.intMax)
            std::snprintf(out, sizeof out, "%s: <<%s>>", item.label.c_str(), item.valueNames[v]);
        else
            std::snprintf(out, sizeof out, "%s: <<%d>>", item.label.c_str(), v);
        return out;
    }
    default: std::snprintf(out, sizeof out, "%s", item.label.c_str()); return out;
    }
}

// The filled fraction of an Adjust item's bar; above 1 the bar runs past the panel.
static float barFraction(const MenuItem& item) {
    if (item.intValue) return static_cast<float>(*item.intValue) / static_cast<float>(item.intMax);
    if (item.floatValue) return *item.floatValue / item.floatMax;
    return 0.0f;
}

void drawMenu() {
    if (!currentMenu) return; // never opened yet: nothing to show
    const MenuItem& menu = *currentMenu;
    const double x = 0.075 - static_cast<double>(menuSlide);

    rect(x, 0.1, panelWidth, 0.085, 30, 30, 100, 220);
    menuText("ZVK:Speedometer", x, 0.088, 0.4f, 255);
    menuText("by QORA v" ZVK_VERSION, x, 0.1285, 0.16f, 255);
    rect(x, 0.166, panelWidth, lineHeight, 10, 10, 50, 200);
    menuText(menu.label.c_str(), x, 0.155, 0.35f, 255);

    for (int n = 1; n <= menuSlots; ++n) {
        const MenuItem* child = childAt(menu, n - 1);
        if (!child) break;
        const bool selected = n - 1 == menu.selectedIndex;
        char line[menuLineSize];
        drawMenuLine(static_cast<float>(x), static_cast<float>(0.158 + lineHeight * n), 0.32f,
                     menuLineText(*child, line), selected);
        rect(x, 0.16625 + lineHeight * n, panelWidth, lineHeight, 0, 0, 0, 180);
        if (child->kind == MenuItemKind::Adjust) {
            // Left edge fixed at x - 0.065; the bar grows to the right.
            double w = static_cast<double>(barFraction(*child)) * barSpan;
            if (selected)
                rect(x - (barSpan - w) * 0.5, 0.172 + lineHeight * n, w, 0.02, 255, 100, 100, 255);
            else
                rect(x - (barSpan - w) * 0.5, 0.172 + lineHeight * n, w, 0.02, 90, 120, 180, 205);
        }
    }
    // 0.1662, a hair above the 0.16625 of the line backgrounds.
    rect(x, 0.1662 + lineHeight * (menu.selectedIndex + 1), panelWidth, lineHeight, 255, 255, 255,
         180);
}
