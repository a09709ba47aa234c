// The mileage counter: distance driven, shown in kilometres or miles.
#pragma once

void runMileageCounter();
