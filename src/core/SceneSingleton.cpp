/*
 * Writes the log lines for singletons made by their fallback, as plain functions shared by every
 * SceneSingleton instantiation.
 */
#include "core/SceneSingleton.h"

#include <string>

void logSingletonMessage(const SingletonPolicy& policy) {
    if (!policy.message) return;
    // Only Error is told apart; other levels are logged as info.
    if (policy.level == qv::Log::Level::Error) {
        qv::Log::error(policy.message);
    } else {
        qv::Log::info(policy.message);
    }
}

void logMissingSingletonTemplate(const SingletonPolicy& policy) {
    qv::Log::error(std::string("[singleton] no template \"") + policy.name + "\" carrying its class; making a new object \"" +
                   policy.name + "\" instead");
}
