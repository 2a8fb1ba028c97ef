// model: MESH3 and ANIM3 models from the command line: what a file holds, where an attachment point
// is at a time, and the geometry as a Wavefront OBJ file for any 3D tool.

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/replacement_file.h"
#include "models/model.h"
#include "text/fatal.h"
#include "tools/commands.h"

namespace {

// The full usage line printed when the verb is missing or unknown.
constexpr const char* kModelUsage =
    "model info PATH | model point PATH INDEX MS [MS2] | model obj PATH OUT.obj [--time MS] [--uv LIST]";

// Text between quotes as the file holds it; quotes and control characters escaped.
std::string quoted(const std::string& text) {
    // A tab becomes \x09, DEL becomes \x7F and a quote becomes \". Bytes from 0x80 up are copied
    // unchanged.
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"') {
            out += "\\\"";
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c));
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Loads the mesh before reading it. A group's counts are the gaps between consecutive start
// entries: indexStarts of 0 and 36 give 12 triangles.
void printMesh(Mesh& mesh) {
    mesh.Load();
    std::printf("version %" PRIu32 "\n", mesh.version);
    std::printf("sphere %.4f %.4f %.4f %.4f\n", mesh.sphere[0], mesh.sphere[1], mesh.sphere[2], mesh.sphere[3]);
    std::printf("positions %d\n", mesh.positionCount);
    std::printf("uvlists %zu\n", mesh.uvLists.size());
    for (size_t i = 0; i < mesh.attachmentPoints.size(); ++i) {
        const AttachmentPoint& point = mesh.attachmentPoints[i];
        // The point's name is looked up through its nameNumber in attachmentPointNames. It prints
        // 1 or 0 for whether the point is on.
        std::printf("point %zu %s %.4f %.4f %.4f %d %s\n", i,
                    quoted(attachmentPointNames()[size_t(point.nameNumber)]).c_str(), point.position[0],
                    point.position[1], point.position[2], point.on ? 1 : 0, quoted(point.path).c_str());
    }
    for (int group = 0; group < mesh.groupCount(); ++group) {
        size_t g = size_t(group);
        std::printf("group %d %s alpha %d vertices %d triangles %d\n", group, quoted(mesh.textureNames[g]).c_str(),
                    mesh.materials[g].alphaTest ? 1 : 0, mesh.vertexStarts[g + 1] - mesh.vertexStarts[g],
                    (mesh.indexStarts[g + 1] - mesh.indexStarts[g]) / 3);
    }
}

// An animation first prints its mesh name, duration and the key counts of its three axes. Every
// model then prints the mesh it holds.
int printInfo(ToolArgs args) {
    if (args.count != 2) return usageError("model info PATH");
    mountGameData();
    Model* model = GetModel(args[1]);
    model->Load();
    if (auto* anim = dynamic_cast<Anim*>(model)) {
        std::printf("mesh %s\n", quoted(anim->mesh->name).c_str());
        std::printf("duration %" PRIu32 "\n", anim->dur);
        std::printf("keys %zu %zu %zu\n", anim->axes[0].times.size(), anim->axes[1].times.size(),
                    anim->axes[2].times.size());
    }
    printMesh(*model->mesh);
    return 0;
}

// With MS2 given, it also prints how many times the point switches between MS and MS2.
int printPoint(ToolArgs args) {
    int index = 0, time0 = 0, time1 = 0;
    bool withSwitches = args.count == 5;
    if ((args.count != 4 && !withSwitches) || !parseInt(args[2], &index) || !parseInt(args[3], &time0) ||
        (withSwitches && !parseInt(args[4], &time1)))
        return usageError("model point PATH INDEX MS [MS2]");
    mountGameData();
    Model* model = GetModel(args[1]);
    // The index is checked against the mesh's attachment points before any lookup, and a bad index
    // ends the command with code 1.
    if (index < 0 || size_t(index) >= model->mesh->attachmentPoints.size()) {
        std::fprintf(stderr, "orvale-tool: \"%s\" has no attachment point %d\n", args[1], index);
        return 1;
    }
    float position[3];
    model->GetAttachmentPoint(position, index, time0);
    std::printf("%.4f %.4f %.4f %d\n", position[0], position[1], position[2],
                model->IsAttachmentPointOn(index, time0) ? 1 : 0);
    if (withSwitches) std::printf("switches %d\n", model->CountAttachmentPointSwitches(index, time0, time1));
    return 0;
}

// ---- Wavefront OBJ ----

struct ObjOptions {
    const char* path = nullptr;
    const char* out = nullptr;
    // Set only when --time is given, so "--time 0" still poses the model at 0 ms.
    bool posed = false;
    int time = 0;
    // The requested UV list, which writeObj passes through usableUvList before use.
    int uvList = 0;
};

// After OUT, options come as pairs such as "--time 500 --uv 1". Any other word fails, and a
// repeated option keeps its last value.
bool parseObjOptions(ToolArgs args, ObjOptions& options) {
    if (args.count < 3) return false;
    options.path = args[1];
    options.out = args[2];
    for (int i = 3; i < args.count; i += 2) {
        if (std::strcmp(args[i], "--time") == 0 && parseInt(args[i + 1], &options.time))
            options.posed = true;
        else if (std::strcmp(args[i], "--uv") != 0 || !parseInt(args[i + 1], &options.uvList))
            return false;
    }
    return true;
}

// "out/a.obj" becomes "out/a.mtl" and "models/tank" becomes "models/tank.mtl". A dot before the
// last slash, as in "dir.v2/file", is ignored.
std::string withExtension(const std::string& path, const char* extension) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.rfind('.');
    bool hasOne = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasOne ? path.substr(0, dot) : path) + extension;
}

// The mtllib line names only the file, because the .mtl is written beside the .obj.
std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Material names are the texture names; a line must not break inside one.
std::string materialName(const std::string& texture) {
    // An empty texture name becomes "untextured". Control characters become '_', while spaces are
    // kept.
    std::string name = texture.empty() ? "untextured" : texture;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    return name;
}

void writeText(ReplacementFile& file, const std::string& text) {
    file.write(text.data(), text.size());
}

// Failing to open or to commit the file ends the program through FatalError.
void saveText(const std::string& path, const std::string& text) {
    ReplacementFile file;
    if (!file.open(path)) FatalError("Cannot open \"%s\" for writing.", path.c_str());
    writeText(file, text);
    if (!file.commit()) FatalError("Failed to write \"%s\".", path.c_str());
}

// The vertices of every group, posed at the time for an animation when asked.
std::vector<float> objPositions(Model* model, const ObjOptions& options) {
    Mesh& mesh = *model->mesh;
    auto* anim = dynamic_cast<Anim*>(model);
    if (!anim || !options.posed) return mesh.positions;
    std::vector<float> posed(mesh.positions.size());
    for (int group = 0; group < mesh.groupCount(); ++group)
        anim->animatedPositions(group, options.time, posed.data() + size_t(mesh.vertexStarts[size_t(group)]) * 3);
    return posed;
}

int writeObj(ToolArgs args) {
    ObjOptions options;
    if (!parseObjOptions(args, options)) return usageError("model obj PATH OUT.obj [--time MS] [--uv LIST]");
    mountGameData();
    Model* model = GetModel(options.path);
    model->Load();
    Mesh& mesh = *model->mesh;
    std::vector<float> positions = objPositions(model, options);
    std::string mtlPath = withExtension(options.out, ".mtl");

    // Our space is left-handed and meshes face the viewer clockwise; OBJ tools count right-handed
    // and counter-clockwise, so z changes sign and every triangle turns. OBJ counts v upwards.
    std::string obj = "# " + model->name + "\nmtllib " + fileNameOf(mtlPath) + "\n";
    // Holds one formatted v, vt or f line at a time.
    char line[160];
    // Z changes sign, so a vertex at (1, 2, 3) is written as "v 1 2 -3".
    for (size_t i = 0; i < positions.size() / 3; ++i) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", positions[i * 3], positions[i * 3 + 1],
                      0.0f - positions[i * 3 + 2]);
        obj += line;
    }
    // Without any UV list every vertex gets "vt 0 0". Otherwise the list that usableUvList picks
    // from the request is used.
    const std::vector<float>* uv = mesh.uvLists.empty() ? nullptr : &mesh.uvLists[size_t(mesh.usableUvList(options.uvList))];
    for (size_t i = 0; i < positions.size() / 3; ++i) {
        // V is flipped, so 0.25 in the mesh is written as 0.75. There is one vt per vertex, at the
        // same position as its v.
        std::snprintf(line, sizeof line, "vt %.6f %.6f\n", uv ? (*uv)[i * 2] : 0.0f, uv ? 1.0f - (*uv)[i * 2 + 1] : 0.0f);
        obj += line;
    }
    std::string mtl = "# " + model->name + "\n";
    std::vector<std::string> written;
    for (int group = 0; group < mesh.groupCount(); ++group) {
        size_t g = size_t(group);
        std::string material = materialName(mesh.textureNames[g]);
        obj += "usemtl " + material + "\n";
        for (int i = mesh.indexStarts[g]; i < mesh.indexStarts[g + 1]; i += 3) {
            // OBJ indices start at 1. Because vt lines match v lines one for one, each corner uses
            // the same number for both.
            int a = mesh.indices[size_t(i)] + 1, b = mesh.indices[size_t(i) + 1] + 1, c = mesh.indices[size_t(i) + 2] + 1;
            // Writing a, c, b instead of a, b, c reverses each triangle's winding.
            std::snprintf(line, sizeof line, "f %d/%d %d/%d %d/%d\n", a, a, c, c, b, b);
            obj += line;
        }
        // Several groups may share a texture: each group gets its usemtl line, but the material is
        // defined only once in the .mtl.
        bool known = false;
        for (const std::string& done : written) known = known || done == material;
        if (known) continue;
        written.push_back(material);
        mtl += "newmtl " + material + "\nKd 1 1 1\nmap_Kd " + material + "\n";
        // An alpha-tested group also takes its transparency from the same texture.
        if (mesh.materials[g].alphaTest) mtl += "map_d " + material + "\n";
    }
    // The .mtl is written before the .obj that names it.
    saveText(mtlPath, mtl);
    saveText(options.out, obj);
    return 0;
}

}  // namespace

// The first argument is the verb, and a missing or unknown verb prints the usage line.
int cmdModel(ToolArgs args) {
    const char* verb = args[0];
    if (verb && std::strcmp(verb, "info") == 0) return printInfo(args);
    if (verb && std::strcmp(verb, "point") == 0) return printPoint(args);
    if (verb && std::strcmp(verb, "obj") == 0) return writeObj(args);
    return usageError(kModelUsage);
}
