#pragma once
// What the model files share among themselves; not part of the folder's contract.

#include <string>
#include <string_view>

// Numbers in the shared lists of attachment point names and texture names, appending on first use.
int addAttachmentPointName(std::string_view name);
int addTextureName(std::string_view name);
// Whether a path's extension (after its last dot, letter case ignored) is the given one.
bool hasExtension(std::string_view path, std::string_view extension);
