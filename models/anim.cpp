// Animations: key frames per axis that move every vertex of a mesh, decoded once into floats so
// that each frame only interpolates, and key frames that move the mesh's attachment points.

#include <algorithm>

#include "files/filesystem.h"
#include "models/model.h"
#include "models/model_local.h"
#include "shell/settings.h"
#include "text/fatal.h"

namespace {

// The two keys of a track around time t and how far t lies from the first to the second. Before
// the first key the first key's pose holds, after the last key the last one's.
struct KeyPair {
    size_t first = 0;
    size_t second = 0;
    float fraction = 0.0f;
};

KeyPair axisKeysAround(const std::vector<uint32_t>& times, int64_t t) {
    size_t j = 1;
    while (j < times.size() && t >= int64_t(times[j])) ++j;
    if (j == times.size()) return {j - 1, j - 1, 0.0f};
    if (t < int64_t(times[j - 1])) return {j - 1, j - 1, 0.0f};  // before the first key
    // t lies in [times[j - 1], times[j]), so the difference below is positive.
    float fraction = float(t - int64_t(times[j - 1])) / float(int64_t(times[j]) - int64_t(times[j - 1]));
    return {j - 1, j, fraction};
}

// The key in force at t: the one before the first key whose time exceeds t, the first key when
// even that one's does, the last key when none does.
size_t keyInForce(const std::vector<Anim3PointKey>& keys, int64_t t) {
    size_t k = 0;
    while (k < keys.size() && int64_t(keys[k].time) <= t) ++k;
    return k == 0 ? 0 : k - 1;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

Anim::Anim(std::string fileName) : Model(std::move(fileName), ModelKind::Anim) {}

void Anim::open() {
    FileData data = loadFile(name);
    Anim3File file = readAnim3(data.data, data.size, name.c_str(), false);
    std::string meshName = folderOf(name) + file.meshName;
    // Only a mesh can be animated; an animation naming another animation would also recurse.
    if (!hasExtension(meshName, "mesh3"))
        FatalError("The ANIM3 file \"%s\" is damaged: its mesh \"%s\" is not a MESH3 file.", name.c_str(),
                   file.meshName.c_str());
    mesh = static_cast<Mesh*>(GetModel(meshName));
    dur = file.duration;
    vertexCount = file.vertexCount;
    for (size_t axis = 0; axis < 3; ++axis)
        for (const Anim3AxisKey& key : file.axes[axis]) axes[axis].times.push_back(key.time);
    pointTracks = std::move(file.pointTracks);
    if (settings.preloadAllModels) Load();
}

void Anim::Load() {
    if (loaded) return;
    mesh->Load();
    FileData data = loadFile(name);
    Anim3File file = readAnim3(data.data, data.size, name.c_str());
    bool moves = false;
    for (size_t axis = 0; axis < 3; ++axis) {
        AxisTrack& track = axes[axis];
        track.times.clear();
        track.values.clear();
        track.values.reserve(file.axes[axis].size() * file.vertexCount);
        for (const Anim3AxisKey& key : file.axes[axis]) {
            track.times.push_back(key.time);
            for (size_t i = 0; i < file.vertexCount; ++i) track.values.push_back(key.decoded(i));
        }
        moves = moves || !track.times.empty();
    }
    vertexCount = file.vertexCount;
    if (moves) {
        for (uint16_t position : mesh->positionNumbers)
            if (mesh->animationRemap[position] >= vertexCount)
                FatalError("The ANIM3 file \"%s\" is damaged: it moves fewer vertices than its mesh \"%s\" has.",
                           name.c_str(), mesh->name.c_str());
    }
    loaded = true;
}

void Anim::animatedPositions(int group, int animTime, float* out) {
    Load();
    if (dur == 0) FatalError("anim->dur == 0");
    if (group < 0 || group >= mesh->groupCount()) return;
    int64_t t = std::min<int64_t>(animTime, int64_t(dur) - 1);
    size_t first = size_t(mesh->vertexStarts[size_t(group)]);
    size_t count = size_t(mesh->vertexStarts[size_t(group) + 1]) - first;
    for (size_t axis = 0; axis < 3; ++axis) {
        const AxisTrack& track = axes[axis];
        if (track.times.empty()) {  // this axis does not move: the mesh's own coordinate
            for (size_t k = 0; k < count; ++k) out[k * 3 + axis] = mesh->positions[(first + k) * 3 + axis];
            continue;
        }
        KeyPair pair = axisKeysAround(track.times, t);
        const float* from = track.values.data() + pair.first * vertexCount;
        const float* to = track.values.data() + pair.second * vertexCount;
        for (size_t k = 0; k < count; ++k) {
            size_t v = mesh->animationRemap[mesh->positionNumbers[first + k]];
            out[k * 3 + axis] = from[v] + pair.fraction * (to[v] - from[v]);
        }
    }
}

void Anim::Draw(int uvList) {
    Load();
    mesh->Draw(uvList);
}

void Anim::DrawGroupInBatch(RBatch* batch, int group, int uvList, uint32_t colour, int animTime) {
    Load();
    if (group < 0 || group >= mesh->groupCount()) return;
    size_t vertices = size_t(mesh->vertexStarts[size_t(group) + 1] - mesh->vertexStarts[size_t(group)]);
    scratch.resize(vertices * 3);
    animatedPositions(group, animTime, scratch.data());
    mesh->putGroupInBatch(batch, group, uvList, colour, scratch.data());
}

const std::vector<Anim3PointKey>* Anim::pointTrack(int index) const {
    if (index < 0 || size_t(index) >= pointTracks.size() || pointTracks[size_t(index)].empty()) return nullptr;
    return &pointTracks[size_t(index)];
}

void Anim::GetAttachmentPoint(float position[3], int index, int animTime) {
    const std::vector<Anim3PointKey>* keys = pointTrack(index);
    if (!keys || size_t(index) >= mesh->attachmentPoints.size()) {
        mesh->GetAttachmentPoint(position, index, animTime);
        return;
    }
    // The pair around t: the key whose time first exceeds t and the one before it; before the
    // first key the first two, past the last key the last two, so the motion carries on.
    int64_t t = animTime;
    size_t next = 0;
    while (next < keys->size() && int64_t((*keys)[next].time) <= t) ++next;
    size_t second = std::clamp<size_t>(next, 1, keys->size() - 1);
    const Anim3PointKey& p0 = (*keys)[keys->size() == 1 ? 0 : second - 1];
    const Anim3PointKey& p1 = (*keys)[keys->size() == 1 ? 0 : second];
    int64_t span = int64_t(p1.time) - int64_t(p0.time);
    if (span == 0) {
        const Anim3PointKey& held = (*keys)[keyInForce(*keys, t)];
        for (size_t i = 0; i < 3; ++i) position[i] = held.position[i];
        return;
    }
    float elapsed = float(t - int64_t(p0.time));
    for (size_t i = 0; i < 3; ++i)
        position[i] = p0.position[i] + ((p1.position[i] - p0.position[i]) * elapsed) / float(span);
}

bool Anim::IsAttachmentPointOn(int index, int animTime) {
    const std::vector<Anim3PointKey>* keys = pointTrack(index);
    if (!keys || size_t(index) >= mesh->attachmentPoints.size()) return mesh->IsAttachmentPointOn(index, animTime);
    return (*keys)[keyInForce(*keys, animTime)].on != 0;
}

int Anim::CountAttachmentPointSwitches(int index, int time0, int time1) {
    const std::vector<Anim3PointKey>* keys = pointTrack(index);
    if (!keys || size_t(index) >= mesh->attachmentPoints.size()) return 0;
    size_t from = keyInForce(*keys, time0);
    size_t to = keyInForce(*keys, time1);
    int switches = 0;
    // The run's first key counts as preceded by an on key, so only later keys can switch on.
    for (size_t k = from + 1; k <= to; ++k)
        if ((*keys)[k].on && !(*keys)[k - 1].on) ++switches;
    return switches;
}
