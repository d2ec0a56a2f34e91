#pragma once
// A template: a named builder that fills a fresh root object with children,
// components and field values. World::Instantiate copies it into the scene;
// a template is content, alive for the whole run, so fields hold it by
// TemplateRef (a plain pointer to the content object).

#include <functional>
#include <string>
#include <utility>

namespace fc {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    // Fills `root` (already named after the template). Hooks of what it adds
    // run only when the outermost build ends.
    void Build(GameObject& root) const {
        if (build_) build_(root);
    }

private:
    std::string name_;
    Builder build_;
};

using TemplateRef = const Template*;

}  // namespace fc
