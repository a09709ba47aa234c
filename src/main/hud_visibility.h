// Whether the gauge may show on this pass. Some hiding rules also drop hudOpacity to 0 so
// that the next showing fades in from nothing.
#pragma once

bool isHudVisible();
