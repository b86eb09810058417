#pragma once

#include <string>

/// The name with every "(Clone)" removed: a clone carries its template's name again, which
/// several lookups use as a key.
std::string withoutClone(std::string name);
