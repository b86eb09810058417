#pragma once

#include "platform/content/TemplateRef.h"
#include "platform/scene/Fields.h"

/// One entry of the pool manager's list: which template to pool, and how many clones to make
/// before play starts. The template's name is the pool's key.
struct ObjectToPool {
    qv::TemplateRef prefab;
    int initialCapacity = 0;

    void visitFields(qv::FieldVisitor& v) {
        qv::field(v, "prefab", prefab);
        qv::field(v, "initialCapacity", initialCapacity);
    }
};
