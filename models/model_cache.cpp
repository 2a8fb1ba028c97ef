#include <memory>
#include <unordered_map>

#include "models/model.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

namespace {

std::unordered_map<std::string, std::unique_ptr<Model>> cache;  // by lower-case name

ModelKind kindOf(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) FatalError("Invalid model file name.");
    std::string_view extension = std::string_view(name).substr(dot + 1);
    if (equalsIgnoringCase(extension, "mesh3")) return ModelKind::Mesh;
    if (equalsIgnoringCase(extension, "anim3")) return ModelKind::Anim;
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
    ModelKind kind = kindOf(name);
    auto model = std::make_unique<Model>(name, kind);
    Model* result = model.get();
    cache.emplace(std::move(key), std::move(model));
    return result;
}

int modelCacheSize() {
    return int(cache.size());
}

void clearModelCache() {
    cache.clear();
}
