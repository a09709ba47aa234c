// The five gauge objects and their textures.
#pragma once

// Writes the skin images out and requests their textures, replacing the objects whole.
void constructGaugeObjects();
