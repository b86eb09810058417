#pragma once

#include <string>

/// Metres as the game shows them, pattern "00.0": at least two integer digits and one
/// decimal (7.3 → "07.3", 80 → "80.0", −3.2 → "-03.2", −0.02 → "00.0").
std::string formatMetres(float metres);
