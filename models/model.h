#pragma once
// Models: the meshes ("mesh3") and animations ("anim3") objects are drawn with, shared through a
// cache keyed by file name. Reading their geometry and key frames comes with the model readers; until
// then a model records its file and that it is not loaded yet.

#include <string>
#include <string_view>

enum class ModelKind { Mesh, Anim };

class Model {
public:
    Model(std::string fileName, ModelKind modelKind) : name(std::move(fileName)), kind(modelKind) {}
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    std::string name;  // the file name after normalisation, as first requested
    ModelKind kind;
    bool loaded = false;
    // The mesh whose geometry and attachment points this model uses: a mesh itself, the mesh an
    // animation moves. Null until the model is read.
    Model* mesh = nullptr;
};

// The cached model of a file, created on first request. Letter case is ignored and a parent step
// ("a\b\..\c" is "a\c") is folded away first. Never null: a name without a dot is the fatal error
// "Invalid model file name.", an extension other than mesh3 or anim3 "Invalid model file name
// extension.". Models live until the process ends; the cache owns them.
Model* GetModel(std::string_view fileName);
// The file name with every parent step removed together with the folder before it.
std::string normaliseModelName(std::string_view fileName);
// Number of models in the cache.
int modelCacheSize();
// Forgets every model (the program never does; tests start afresh). Pointers handed out dangle.
void clearModelCache();
