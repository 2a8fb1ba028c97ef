#include <deque>
#include <memory>
#include <unordered_map>

#include "models/model.h"
#include "models/model_local.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

float modelWorldMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

namespace {

std::unordered_map<std::string, std::unique_ptr<Model>> cache;  // by lower-case name
// Models made but not yet opened, in the order they were asked for, and whether a request is
// opening them now.
std::deque<Model*> unopened;
bool opening = false;

// A list of names numbered in order of first appearance, with the key each name is looked up by.
struct NumberedNames {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> numbers;

    int find(const std::string& key) const {
        auto found = numbers.find(key);
        return found == numbers.end() ? -1 : found->second;
    }
    int add(std::string_view name, const std::string& key) {
        auto [entry, added] = numbers.emplace(key, int(names.size()));
        if (added) names.emplace_back(name);
        return entry->second;
    }
    void clear() {
        names.clear();
        numbers.clear();
    }
};

NumberedNames pointNames;    // exact letter case
NumberedNames textureList;  // by lower-case name

ModelKind kindOf(const std::string& name) {
    if (name.find('.') == std::string::npos) FatalError("Invalid model file name.");
    if (hasExtension(name, "mesh3")) return ModelKind::Mesh;
    if (hasExtension(name, "anim3")) return ModelKind::Anim;
    FatalError("Invalid model file name extension.");
}

}  // namespace

std::string normaliseModelName(std::string_view fileName) {
    std::string name(fileName);
    constexpr std::string_view kParentStep = "\\..\\";
    for (size_t step; (step = name.find(kParentStep)) != std::string::npos;) {
        size_t folderStart = name.rfind('\\', step == 0 ? 0 : step - 1);
        folderStart = (folderStart == std::string::npos || step == 0) ? 0 : folderStart + 1;
        // "a\b\..\c" keeps "a\" and continues with "c".
        name.erase(folderStart, step + kParentStep.size() - folderStart);
    }
    return name;
}

Model* GetModel(std::string_view fileName) {
    std::string name = normaliseModelName(fileName);
    std::string key = toLowerAscii(name);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<Model> made;
    if (kindOf(name) == ModelKind::Mesh)
        made = std::make_unique<Mesh>(name);
    else
        made = std::make_unique<Anim>(name);
    Model* model = made.get();
    cache.emplace(std::move(key), std::move(made));
    unopened.push_back(model);
    if (opening) return model;  // the outermost request opens it
    // Models that opening a model asks for (attached models, an animation's mesh) are opened
    // here in turn rather than inside it, so a long chain of files never deepens the stack.
    struct OpeningScope {
        OpeningScope() { opening = true; }
        ~OpeningScope() {
            opening = false;
            unopened.clear();
        }
    } scope;
    while (!unopened.empty()) {
        Model* next = unopened.front();
        unopened.pop_front();
        next->open();
    }
    return model;
}

int modelCacheSize() {
    return int(cache.size());
}

void clearModelCache() {
    cache.clear();
    unopened.clear();
    pointNames.clear();
    textureList.clear();
}

int attachmentPointNumber(std::string_view name) {
    return pointNames.find(std::string(name));
}

int addAttachmentPointName(std::string_view name) {
    return pointNames.add(name, std::string(name));
}

const std::vector<std::string>& attachmentPointNames() {
    return pointNames.names;
}

int textureNumber(std::string_view name) {
    return textureList.find(toLowerAscii(name));
}

int addTextureName(std::string_view name) {
    return textureList.add(name, toLowerAscii(name));
}

const std::vector<std::string>& textureNames() {
    return textureList.names;
}

bool hasExtension(std::string_view path, std::string_view extension) {
    size_t dot = path.rfind('.');
    return dot != std::string_view::npos && equalsIgnoringCase(path.substr(dot + 1), extension);
}
