// Name lookups the script readers share, and what scripts read of objects' orders.

#include <cstring>

#include "script/script_local.h"
#include "text/fatal.h"

int requireObjectClass(const char* word) {
    int objectClass = objectClassOf(word);
    if (objectClass < 0) {
        reportMissingName("object class", word);
        FatalError("Something not found.");
    }
    return objectClass;
}

CObjectDefinition* requireBlueprint(const char* classWord, const char* name) {
    return &gameSet.definitions[size_t(requireDefinition(requireObjectClass(classWord), name))];
}

int currentTaskCategory(const GameObject* object) {
    const TaskInstance* task = currentTaskOf(object);
    return task && task->task ? task->task->category : -1;
}

int rememberUnknownName(GrowStringList& names, const char* word) {
    // Keywords are matched with letter case, so two spellings are two names.
    for (uint32_t i = 0; i < names.count; ++i)
        if (std::strcmp(names.at(i), word) == 0) return int(i);
    return names.add(word);
}
