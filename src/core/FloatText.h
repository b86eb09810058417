#pragma once

#include <string>

/// A float in its shortest text that reads back as the same value: 30 → "30", 20.5 → "20.5",
/// 0.1 → "0.1". Labels and log lines show numbers this way.
std::string floatText(float value);
std::string floatText(double value);
