#pragma once

#include "platform/content/TemplateRef.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

/// Empty detached objects that stand in for templates (a level's pieces, a course's rows),
/// named as asked so a test can tell their clones apart; they live as long as this does.
class PlainTemplates {
public:
    qv::TemplateRef piece(const std::string& name) {
        kept_.push_back(qv::GameObject::makeDetached(name));
        return qv::TemplateRef(kept_.back(), name);
    }

private:
    std::vector<std::shared_ptr<const qv::GameObject>> kept_;
};
