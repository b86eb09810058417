#pragma once

#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

#include <string>
#include <type_traits>

/// One key of the stored settings with its type and the value read when it is absent.
template <class T>
struct SettingKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store keeps integers, floats and text");
    std::string name;
    T whenAbsent;
};

/// The same with another default, for the readers whose default differs from the table's.
template <class T>
T readSetting(const SettingKey<T>& key, const T& whenAbsent) {
    qv::SettingsStore& store = qv::Settings::store();
    if constexpr (std::is_same_v<T, int>) {
        return store.getInt(key.name, whenAbsent);
    } else if constexpr (std::is_same_v<T, float>) {
        return store.getFloat(key.name, whenAbsent);
    } else {
        return store.getString(key.name, whenAbsent);
    }
}

/// The stored value, or the key's default when absent (a stored zero is read as stored).
template <class T>
T readSetting(const SettingKey<T>& key) {
    return readSetting(key, key.whenAbsent);
}

/// Writes the value into the store at once; it reaches the disk at the next save.
template <class T>
void writeSetting(const SettingKey<T>& key, const T& value) {
    qv::SettingsStore& store = qv::Settings::store();
    if constexpr (std::is_same_v<T, int>) {
        store.setInt(key.name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        store.setFloat(key.name, value);
    } else {
        store.setString(key.name, value);
    }
}
