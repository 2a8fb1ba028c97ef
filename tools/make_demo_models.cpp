// make_demo's models: the buildings, trees, rocks and people of the demo game and the texture
// pictures they are painted with, built in code from boxes, prisms, cylinders and cards and
// written with the engine's MESH3 and ANIM3 writers.
//
// Conventions of the engine that the shapes follow: y is up, an object with yaw 0 faces -z, and a
// mesh triangle faces the viewer when cross(b - a, c - a) points towards the viewer (meshes are
// wound the other way round from the terrain). Texture-coordinate list k serves colour index k.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "models/model_files.h"
#include "tools/make_demo.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kTeamColours = 9;  // colour index 0 (nobody's) and the players' 1 to 8

// ---- Vectors ----

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Turned about the x axis through a pivot; a positive angle swings what hangs below the pivot
// forwards (towards -z).
Vec3 swingAbout(Vec3 p, Vec3 pivot, float angle) {
    float y = p.y - pivot.y, z = p.z - pivot.z;
    float c = std::cos(angle), s = std::sin(angle);
    return {p.x, pivot.y + y * c - z * s, pivot.z + y * s + z * c};
}

struct Uv {
    float u, v;
};
// A texture rectangle: left, top, right, bottom.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

const UvRect kTeamBand{0, 0.1f, 1, 0.9f};  // inside a team colour's band, clear of the neighbours

// ---- Building meshes ----

// A mesh under construction: one group per material, a position and a texture coordinate of its
// own for every vertex, each vertex tagged with the part of the model an animation moves it with.
class ModelBuilder {
public:
    // teamColoured: the texture holds one band per colour index, top to bottom, and list k of the
    // texture coordinates reaches into band k.
    int material(const std::string& texture, bool alphaTest = false, bool teamColoured = false) {
        groups.push_back({texture, alphaTest, teamColoured, {}, {}});
        return int(groups.size()) - 1;
    }
    void setPart(int part) { currentPart = part; }

    // A flat four-cornered face, corners in order around its edge; p0 takes the rectangle's
    // bottom-left corner, p1 its top-left, p2 its top-right and p3 its bottom-right. It is
    // wound to face `outward`.
    void quad(int g, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward, UvRect uv = {}) {
        polygon(g, {p0, p1, p2, p3}, {Uv{uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}}, outward);
    }
    void triangle(int g, Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Uv ua, Uv ub, Uv uc) {
        polygon(g, {a, b, c}, {ua, ub, uc}, outward);
    }
    // A quad seen from both sides (leaves, cloth).
    void card(int g, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, UvRect uv = {}) {
        Vec3 normal = cross(p1 - p0, p2 - p0);
        quad(g, p0, p1, p2, p3, normal, uv);
        quad(g, p3, p2, p1, p0, normal * -1.0f, {uv.u1, uv.v0, uv.u0, uv.v1});
    }
    // An axis-aligned box; the texture rectangle is stretched over each side. Without a bottom
    // when it stands on the ground.
    void box(int g, Vec3 low, Vec3 high, UvRect uv = {}, bool bottom = false) {
        Vec3 a{low.x, low.y, low.z}, b{high.x, low.y, low.z}, c{high.x, low.y, high.z}, d{low.x, low.y, high.z};
        Vec3 e{low.x, high.y, low.z}, f{high.x, high.y, low.z}, h{high.x, high.y, high.z}, k{low.x, high.y, high.z};
        quad(g, a, e, f, b, {0, 0, -1}, uv);  // front
        quad(g, b, f, h, c, {1, 0, 0}, uv);   // right
        quad(g, c, h, k, d, {0, 0, 1}, uv);   // back
        quad(g, d, k, e, a, {-1, 0, 0}, uv);  // left
        quad(g, e, k, h, f, {0, 1, 0}, uv);   // top
        if (bottom) quad(g, d, a, b, c, {0, -1, 0}, uv);
    }
    // An open cylinder standing on the y axis at (x, z), narrowing from r0 at the bottom to r1.
    void cylinder(int g, Vec3 base, float r0, float r1, float height, int sides, UvRect uv = {}) {
        for (int i = 0; i < sides; ++i) {
            float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
            Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
            Vec3 up{0, height, 0};
            float u0 = uv.u0 + (uv.u1 - uv.u0) * float(i) / float(sides);
            float u1 = uv.u0 + (uv.u1 - uv.u0) * float(i + 1) / float(sides);
            quad(g, base + d0 * r0, base + up + d0 * r1, base + up + d1 * r1, base + d1 * r0, (d0 + d1) * 0.5f,
                 {u0, uv.v0, u1, uv.v1});
        }
    }
    void point(const std::string& name, Vec3 at, bool on, const std::string& path = "") {
        points.push_back({name, at, on, path, currentPart});
    }

    struct Vertex {
        Vec3 position;
        Uv uv;
        int part;
    };
    struct Group {
        std::string texture;
        bool alphaTest;
        bool teamColoured;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> triangles;  // relative to the group's first vertex
    };
    struct PointSpec {
        std::string name;
        Vec3 at;
        bool on;
        std::string path;
        int part;
    };

    // Every vertex in group order: the position table of the file.
    std::vector<Vertex> allVertices() const {
        std::vector<Vertex> all;
        for (const Group& group : groups) all.insert(all.end(), group.vertices.begin(), group.vertices.end());
        return all;
    }
    const std::vector<PointSpec>& pointSpecs() const { return points; }

    // The file; version 3 files carry a remap table that numbers the animation vertices backwards.
    Mesh3File build(uint32_t version = 4) const {
        Mesh3File file;
        file.version = version;
        std::vector<Vertex> all = allVertices();
        Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const Vertex& v : all) {
            file.positions.insert(file.positions.end(), {v.position.x, v.position.y, v.position.z});
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
        }
        Vec3 centre = (low + high) * 0.5f;
        Vec3 size = high - low;
        file.sphere = {centre.x, centre.y, centre.z, std::sqrt(dot(size, size))};
        if (version < 4)
            for (size_t k = 0; k < all.size(); ++k) file.remap.push_back(uint16_t(all.size() - 1 - k));
        for (const PointSpec& p : points) file.points.push_back({p.name, {p.at.x, p.at.y, p.at.z}, {}, uint8_t(p.on), p.path});
        bool team = false;
        for (const Group& group : groups) team = team || group.teamColoured;
        file.uvTables.resize(team ? kTeamColours : 1);
        for (size_t list = 0; list < file.uvTables.size(); ++list)
            for (const Group& group : groups)
                for (const Vertex& v : group.vertices) {
                    float bandV = group.teamColoured ? (float(list) + v.uv.v) / kTeamColours : v.uv.v;
                    file.uvTables[list].insert(file.uvTables[list].end(), {v.uv.u, bandV});
                }
        uint16_t first = 0;
        file.polygonLists.assign(1, {});
        for (const Group& group : groups) {
            file.materials.push_back({uint8_t(group.alphaTest), group.texture});
            std::vector<Mesh3Vertex> vertices;
            for (size_t i = 0; i < group.vertices.size(); ++i)
                vertices.push_back({uint16_t(first + i), uint16_t(first + i)});
            file.groups.push_back(vertices);
            file.polygonLists[0].push_back(group.triangles);
            first = uint16_t(first + group.vertices.size());
        }
        return file;
    }

private:
    // A convex face as a fan, wound so that it faces `outward`.
    void polygon(int g, std::vector<Vec3> corners, std::vector<Uv> uvs, Vec3 outward) {
        if (dot(cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0) {
            std::reverse(corners.begin(), corners.end());
            std::reverse(uvs.begin(), uvs.end());
        }
        Group& group = groups[size_t(g)];
        uint16_t first = uint16_t(group.vertices.size());
        for (size_t i = 0; i < corners.size(); ++i) group.vertices.push_back({corners[i], uvs[i], currentPart});
        for (uint16_t i = 1; size_t(i) + 1 < corners.size(); ++i)
            group.triangles.insert(group.triangles.end(), {first, uint16_t(first + i), uint16_t(first + i + 1)});
    }

    std::vector<Group> groups;
    std::vector<PointSpec> points;
    int currentPart = 0;
};

// ---- Animations ----

// Where a vertex or point of a part is at a time of the animation.
using Mover = std::function<Vec3(Vec3 position, int part, uint32_t time)>;
using PointSwitch = std::function<bool(size_t point, uint32_t time)>;

// Keys at the given times on all three axes for every vertex, in the order the mesh's animation
// vertices take (through its remap table), and a track for every attachment point.
Anim3File animate(const ModelBuilder& model, const Mesh3File& mesh, const std::string& meshName, uint32_t duration,
                  const std::vector<uint32_t>& times, const Mover& move, const PointSwitch& on) {
    std::vector<ModelBuilder::Vertex> vertices = model.allVertices();
    Anim3File anim;
    anim.meshName = meshName;
    anim.duration = duration;
    anim.vertexCount = uint32_t(vertices.size());
    for (uint32_t time : times) {
        std::array<std::vector<float>, 3> axes;
        for (size_t k = 0; k < vertices.size(); ++k) {
            const ModelBuilder::Vertex& v = vertices[mesh.remap.empty() ? k : mesh.remap[k]];
            Vec3 moved = move(v.position, v.part, time);
            axes[0].push_back(moved.x);
            axes[1].push_back(moved.y);
            axes[2].push_back(moved.z);
        }
        for (size_t axis = 0; axis < 3; ++axis) anim.axes[axis].push_back(quantiseAxisKey(time, axes[axis]));
    }
    const std::vector<ModelBuilder::PointSpec>& points = model.pointSpecs();
    for (size_t p = 0; p < points.size(); ++p) {
        std::vector<Anim3PointKey>& track = anim.pointTracks.emplace_back();
        for (uint32_t time : times) {
            Vec3 at = move(points[p].at, points[p].part, time);
            track.push_back({time, {at.x, at.y, at.z}, {}, uint8_t(on(p, time))});
        }
    }
    return anim;
}

std::vector<uint32_t> evenTimes(uint32_t duration, uint32_t step) {
    std::vector<uint32_t> times;
    for (uint32_t t = 0; t <= duration; t += step) times.push_back(t);
    return times;
}

void writeMesh(const fs::path& path, const Mesh3File& file) {
    writeBytes(path, encodeMesh3(file));
}
void writeAnim(const fs::path& path, const Anim3File& file) {
    writeBytes(path, encodeAnim3(file));
}

// ---- Pictures ----

struct Colour {
    int b, g, r;
};
Colour shade(Colour c, int by) {
    return {c.b + by, c.g + by, c.r + by};
}

// A picture drawn pixel by pixel; the painter returns the colour and the alpha of (x, y).
void paint(const fs::path& path, int w, int h, bool withAlpha,
           const std::function<Colour(int x, int y, int* alpha)>& painter) {
    BitmapPtr bitmap(CreateBitmap(w, h, withAlpha ? kBitmapB8G8R8A8 : kBitmapB8G8R8));
    int bytes = withAlpha ? 4 : 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int alpha = 255;
            Colour c = painter(x, y, &alpha);
            uint8_t* pixel = bitmap->pixels + (size_t(y) * size_t(w) + size_t(x)) * size_t(bytes);
            pixel[0] = clampByte(c.b);
            pixel[1] = clampByte(c.g);
            pixel[2] = clampByte(c.r);
            if (withAlpha) pixel[3] = clampByte(alpha);
        }
    writeBytes(path, encodeTGA(bitmap.get(), TgaLayout{true, true}));
}

const Colour kTeams[kTeamColours] = {{190, 190, 190}, {40, 40, 200}, {200, 70, 40},  {50, 160, 50}, {40, 200, 220},
                                     {160, 50, 140},  {30, 130, 230}, {200, 190, 60}, {40, 40, 40}};

// Bands of the folk picture, top to bottom: what characters and their tools are painted with.
enum FolkBand { kSkin, kHair, kTrousers, kBoots, kDress, kMail, kCloak, kWood, kIron, kFolkBands };
const Colour kFolk[kFolkBands] = {{120, 160, 220}, {30, 60, 100}, {60, 90, 120}, {30, 40, 50},  {60, 60, 170},
                                  {150, 150, 150}, {220, 220, 225}, {40, 90, 140}, {190, 185, 180}};
UvRect folk(FolkBand band) {
    float bands = float(kFolkBands);
    float v0 = (float(band) + 0.2f) / bands, v1 = (float(band) + 0.8f) / bands;
    return {0.1f, v0, 0.9f, v1};
}

void drawTextures(const fs::path& folder) {
    paint(folder / "Manor Walls.tga", 128, 128, false, [](int x, int y, int*) {
        bool beam = x % 64 < 6 || y < 6 || y > 121;
        bool window = (x % 64) > 24 && (x % 64) < 44 && y > 40 && y < 70;
        if (window) return Colour{90, 60, 40};
        return beam ? shade({30, 50, 80}, noise(x, y, 20) / 16) : shade({180, 215, 230}, noise(x, y, 21) / 10 - 12);
    });
    paint(folder / "Manor Roof.tga", 128, 128, false, [](int x, int y, int*) {
        int row = y / 16, offset = row % 2 ? 8 : 0;
        bool gap = y % 16 > 13 || (x + offset) % 16 == 0;
        return gap ? Colour{20, 30, 90} : shade({40, 60, 170}, noise(x / 4, y / 4, 22) / 10 - (y % 16) * 2);
    });
    paint(folder / "Timber.tga", 128, 128, false, [](int x, int y, int*) {
        bool seam = x % 21 == 0;
        return seam ? Colour{20, 35, 55} : shade({45, 85, 130}, noise(x, y / 8, 23) / 8 - 16);
    });
    paint(folder / "Thatch.tga", 128, 128, false, [](int x, int y, int*) {
        return shade({60, 160, 200}, noise(x, y / 6, 24) / 5 - 25 - (y % 32 > 28 ? 30 : 0));
    });
    paint(folder / "Snow.tga", 64, 64, false,
          [](int x, int y, int*) { return shade({245, 238, 235}, noise(x, y, 25) / 20 - 6); });
    paint(folder / "Charred.tga", 64, 64, false,
          [](int x, int y, int*) { return shade({30, 32, 36}, noise(x / 2, y, 26) / 8 - 10); });
    paint(folder / "Stone Wall.tga", 128, 128, false, [](int x, int y, int*) {
        int row = y / 20, offset = row % 2 ? 16 : 0;
        bool joint = y % 20 < 2 || (x + offset) % 32 < 2;
        return joint ? Colour{70, 75, 80} : shade({140, 145, 150}, noise(x / 3, y / 3, 27) / 8 - 16 + (row % 3) * 6);
    });
    paint(folder / "Shingles.tga", 64, 64, false, [](int x, int y, int*) {
        bool edge = y % 8 == 7 || (x + (y / 8) * 5) % 12 == 0;
        return edge ? Colour{15, 25, 35} : shade({40, 65, 95}, noise(x, y, 28) / 10 - 12);
    });
    paint(folder / "Bark.tga", 64, 128, false, [](int x, int y, int*) {
        int furrow = (x + noise(0, y / 8, 29) / 32) % 8;
        return shade({25, 45, 65}, (furrow < 2 ? -20 : 0) + noise(x, y, 30) / 12);
    });
    // Leaves: clusters of opaque leaf pixels with holes between them and a round outline, for the
    // alpha test to cut out.
    paint(folder / "Oak Leaves.tga", 128, 128, true, [](int x, int y, int* alpha) {
        float dx = float(x - 64) / 64.0f, dy = float(y - 64) / 64.0f;
        bool inside = dx * dx + dy * dy < 0.95f;
        int blob = noise(x / 3, y / 3, 31) + noise(x / 7, y / 7, 32);
        *alpha = inside && blob > 200 ? 255 : 0;
        return shade({40, 120, 50}, noise(x, y, 33) / 6 - 20 + (blob > 330 ? 20 : 0));
    });
    paint(folder / "Boulder.tga", 64, 64, false, [](int x, int y, int*) {
        bool lichen = noise(x / 4, y / 4, 34) > 225;
        return lichen ? Colour{90, 150, 140} : shade({120, 125, 128}, noise(x / 2, y / 2, 35) / 6 - 20);
    });
    paint(folder / "Folk.tga", 64, 256, false, [](int x, int y, int*) {
        int band = y * kFolkBands / 256;
        return shade(kFolk[band], noise(x, y, 36) / 16 - 8);
    });
    paint(folder / "Team Cloth.tga", 64, 256, false, [](int x, int y, int*) {
        int band = y * kTeamColours / 256;
        int weave = (x + y) % 4 == 0 ? -18 : 0;
        return shade(kTeams[band], weave + noise(x, y, 37) / 20);
    });
    paint(folder / "Dust.tga", 64, 64, true, [](int x, int y, int* alpha) {
        float dx = float(x - 32) / 32.0f, dy = float(y - 32) / 32.0f;
        float falloff = 1.0f - (dx * dx + dy * dy);
        *alpha = falloff * 300.0f + float(noise(x / 2, y / 2, 38)) - 200.0f > 120.0f ? 255 : 0;
        return shade({120, 150, 170}, noise(x, y, 39) / 10);
    });
}

// ---- Buildings ----

// A gable roof over a rectangle: its ridge runs along x at `ridge` height, eaves overhang by
// `overhang`. Both slopes take the roof material, the gable ends the wall material.
void gableRoof(ModelBuilder& m, int roof, int wall, Vec3 low, Vec3 high, float ridge, float overhang) {
    float x0 = low.x - overhang, x1 = high.x + overhang;
    float z0 = low.z - overhang, z1 = high.z + overhang, zm = (low.z + high.z) * 0.5f;
    float eave = high.y - overhang * 0.5f;
    m.quad(roof, {x0, eave, z0}, {x0, ridge, zm}, {x1, ridge, zm}, {x1, eave, z0}, {0, 1, -1}, {0, 0, 2, 1});
    m.quad(roof, {x1, eave, z1}, {x1, ridge, zm}, {x0, ridge, zm}, {x0, eave, z1}, {0, 1, 1}, {0, 0, 2, 1});
    // Undersides, so the roof does not vanish when seen from below the eaves.
    m.quad(roof, {x0, eave, z0}, {x0, ridge, zm}, {x1, ridge, zm}, {x1, eave, z0}, {0, -1, 1}, {0, 0, 2, 1});
    m.quad(roof, {x1, eave, z1}, {x1, ridge, zm}, {x0, ridge, zm}, {x0, eave, z1}, {0, -1, -1}, {0, 0, 2, 1});
    float middle = (low.x + high.x) * 0.5f;
    for (float x : {low.x, high.x}) {
        Vec3 out{x < middle ? -1.0f : 1.0f, 0, 0};
        m.triangle(wall, {x, high.y, low.z}, {x, ridge, zm}, {x, high.y, high.z}, out, {0, 1}, {0.5f, 0}, {1, 1});
    }
}

void makeManor(const fs::path& folder) {
    ModelBuilder m;
    int walls = m.material("Manor Walls.tga");
    int roof = m.material("Manor Roof.tga");
    m.box(walls, {-5, 0, -3}, {5, 4.5f, 3}, {0, 0, 3, 1});
    m.box(walls, {2.5f, 4.5f, -0.6f}, {3.5f, 8.2f, 0.4f}, {0, 0, 0.5f, 1});  // chimney
    gableRoof(m, roof, walls, {-5, 0, -3}, {5, 4.5f, 3}, 7.5f, 0.5f);
    m.point("Banner", {-4.8f, 7.2f, 0}, true, "Demo\\Models\\Banner\\Wave.ANIM3");
    m.point("Chimney", {3, 8.3f, -0.1f}, true);
    writeMesh(folder / "Manor" / "Default.MESH3", m.build());
}

// A farmhouse of one wall and one roof material; ruined ones have broken walls and no roof.
Mesh3File farmhouse(const char* wallTexture, const char* roofTexture, bool ruined) {
    ModelBuilder m;
    int walls = m.material(wallTexture);
    int roof = m.material(roofTexture);
    if (ruined) {
        m.box(walls, {-3.5f, 0, -2.5f}, {3.5f, 1.6f, -2.1f}, {0, 0, 2, 0.4f});
        m.box(walls, {3.1f, 0, -2.5f}, {3.5f, 2.8f, 2.5f}, {0, 0, 1.5f, 0.7f});
        m.box(walls, {-3.5f, 0, 2.1f}, {1.0f, 2.2f, 2.5f}, {0, 0, 1.5f, 0.6f});
        m.box(roof, {-2.5f, 0, -1.0f}, {1.5f, 0.3f, 0.2f}, {0, 0, 1, 0.2f});  // fallen rafters
        return m.build();
    }
    m.box(walls, {-3.5f, 0, -2.5f}, {3.5f, 3.0f, 2.5f}, {0, 0, 2, 1});
    gableRoof(m, roof, walls, {-3.5f, 0, -2.5f}, {3.5f, 3.0f, 2.5f}, 5.5f, 0.6f);
    m.point("Door", {0, 0, -2.6f}, true);
    return m.build();
}

void makeWatchtower(const fs::path& folder) {
    ModelBuilder m;
    int stone = m.material("Stone Wall.tga");
    int shingles = m.material("Shingles.tga");
    m.box(stone, {-2, 0, -2}, {2, 9, 2}, {0, 0, 1, 2.5f});
    m.box(stone, {-2.4f, 9, -2.4f}, {2.4f, 10, 2.4f}, {0, 0, 1, 0.25f}, true);  // parapet
    Vec3 top{0, 13.5f, 0};
    Vec3 corners[4] = {{-2.6f, 10, -2.6f}, {2.6f, 10, -2.6f}, {2.6f, 10, 2.6f}, {-2.6f, 10, 2.6f}};
    for (int i = 0; i < 4; ++i) {
        Vec3 a = corners[i], b = corners[(i + 1) % 4];
        Vec3 out = (a + b) * 0.5f;
        out.y = 0;
        m.triangle(shingles, a, top, b, out, {0, 1}, {0.5f, 0}, {1, 1});
    }
    m.point("Flag", {0, 13.4f, 0}, true, "Demo\\Models\\Banner\\Wave.ANIM3");
    m.point("Lookout", {0, 10, -2}, true);
    writeMesh(folder / "Watchtower" / "Default.MESH3", m.build());
}

// ---- Nature ----

// A trunk with leaf cards crossing in the crown; a bare tree has branches and no leaves.
Mesh3File tree(float height, float crown, bool bare) {
    ModelBuilder m;
    int bark = m.material("Bark.tga");
    m.cylinder(bark, {0, 0, 0}, 0.12f * height / 4, 0.07f * height / 4, height * 0.75f, 7, {0, 0, 2, 2});
    if (bare) {
        for (int i = 0; i < 4; ++i) {
            float a = float(i) * kPi / 2 + 0.4f;
            Vec3 from{0, height * (0.45f + 0.08f * float(i)), 0};
            Vec3 to = from + Vec3{std::cos(a) * crown * 0.5f, height * 0.25f, std::sin(a) * crown * 0.5f};
            Vec3 side{-std::sin(a) * 0.08f, 0, std::cos(a) * 0.08f};
            m.card(bark, from - side, to - side * 0.3f, to + side * 0.3f, from + side, {0, 0, 0.3f, 1});
        }
        return m.build();
    }
    int leaves = m.material("Oak Leaves.tga", true);
    float base = height * 0.35f, top = height * 1.05f;
    for (int i = 0; i < 3; ++i) {  // three upright cards turned 60 degrees apart
        float a = float(i) * kPi / 3;
        Vec3 d{std::cos(a) * crown, 0, std::sin(a) * crown};
        m.card(leaves, Vec3{0, base, 0} - d, Vec3{0, top, 0} - d, Vec3{0, top, 0} + d, Vec3{0, base, 0} + d);
    }
    for (float y : {height * 0.55f, height * 0.8f}) {  // and two level ones
        float r = crown * (y > height * 0.7f ? 0.7f : 0.95f);
        m.card(leaves, {-r, y, r}, {-r, y, -r}, {r, y, -r}, {r, y, r});
    }
    return m.build();
}

// A lumpy rock: a sphere of eight by six faces pushed in and out.
Mesh3File rock(float radius, int seed) {
    ModelBuilder m;
    int stone = m.material("Boulder.tga");
    const int around = 8, down = 6;
    auto at = [&](int i, int j) {
        float a = 2 * kPi * float(i % around) / around, b = kPi * float(j) / down;
        bool pole = j == 0 || j == down;  // one point, whichever side asks
        float r = radius * (0.8f + float(noise(pole ? 0 : i % around, j, seed)) / 640.0f);
        return Vec3{std::cos(a) * std::sin(b) * r, radius * 0.55f + std::cos(b) * r * 0.7f, std::sin(a) * std::sin(b) * r};
    };
    Vec3 centre{0, radius * 0.55f, 0};
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < down; ++j) {
            Vec3 p0 = at(i, j + 1), p1 = at(i, j), p2 = at(i + 1, j), p3 = at(i + 1, j + 1);
            Vec3 out = (p0 + p2) * 0.5f - centre;
            UvRect uv{float(i) / around, float(j) / down, float(i + 1) / around, float(j + 1) / down};
            if (j == 0)
                m.triangle(stone, p0, p1, p3, out, {uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v1});
            else if (j == down - 1)
                m.triangle(stone, p0, p1, p2, out, {uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0});
            else
                m.quad(stone, p0, p1, p2, p3, out, uv);
        }
    return m.build();
}

// ---- Banner ----

// A pole with a cloth of the owner's colour; the cloth waves in its animation.
void makeBanner(const fs::path& folder) {
    enum { kPole, kCloth };
    ModelBuilder m;
    int wood = m.material("Folk.tga");
    int cloth = m.material("Team Cloth.tga", false, true);
    m.setPart(kPole);
    m.box(wood, {-0.05f, 0, -0.05f}, {0.05f, 3.0f, 0.05f}, folk(kWood), true);
    m.setPart(kCloth);
    const int columns = 6;
    for (int i = 0; i < columns; ++i) {
        float x0 = 0.05f + 1.2f * float(i) / columns, x1 = 0.05f + 1.2f * float(i + 1) / columns;
        m.card(cloth, {x0, 2.1f, 0}, {x0, 2.9f, 0}, {x1, 2.9f, 0}, {x1, 2.1f, 0},
               {float(i) / columns, kTeamBand.v0, float(i + 1) / columns, kTeamBand.v1});
    }
    Mesh3File mesh = m.build();
    writeMesh(folder / "Banner.MESH3", mesh);
    Mover wave = [](Vec3 p, int part, uint32_t time) {
        if (part != kCloth) return p;
        float along = p.x / 1.25f;
        p.z += 0.18f * along * std::sin(2 * kPi * float(time) / 2000.0f - 3.5f * along);
        return p;
    };
    writeAnim(folder / "Wave.ANIM3", animate(m, mesh, "Banner.MESH3", 2000, evenTimes(2000, 250), wave,
                                             [](size_t, uint32_t) { return true; }));
}

// ---- People ----

// The footfall point is a part of its own: it stays under whichever foot is in front.
enum BodyPart { kTorso, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kFootfall };
const Vec3 kLeftShoulder{-0.3f, 1.42f, 0}, kRightShoulder{0.3f, 1.42f, 0};
const Vec3 kLeftHip{-0.12f, 0.9f, 0}, kRightHip{0.12f, 0.9f, 0};

struct Folk {
    bool woman;
    bool soldier;
    bool winter;
};

// A person of boxes, about 1.8 m tall, facing -z: legs, a team-coloured body, arms, a head. The
// right hand carries a tool (a sword for soldiers, shown; a hoe for others, shown only at work),
// the feet raise dust where they come down.
ModelBuilder person(const Folk& who) {
    ModelBuilder m;
    int body = m.material("Folk.tga");
    int team = m.material("Team Cloth.tga", false, true);
    m.setPart(kLeftLeg);
    m.box(body, {-0.22f, 0.1f, -0.1f}, {-0.03f, 0.9f, 0.1f}, folk(who.woman ? kDress : kTrousers));
    m.box(body, {-0.23f, 0, -0.16f}, {-0.02f, 0.12f, 0.11f}, folk(kBoots));
    m.setPart(kRightLeg);
    m.box(body, {0.03f, 0.1f, -0.1f}, {0.22f, 0.9f, 0.1f}, folk(who.woman ? kDress : kTrousers));
    m.box(body, {0.02f, 0, -0.16f}, {0.23f, 0.12f, 0.11f}, folk(kBoots));
    m.setPart(kTorso);
    m.box(team, {-0.25f, 0.85f, -0.14f}, {0.25f, 1.48f, 0.14f}, kTeamBand);
    if (who.woman) m.box(body, {-0.27f, 0.55f, -0.16f}, {0.27f, 0.9f, 0.16f}, folk(kDress));  // skirt
    if (who.soldier) m.box(body, {-0.27f, 1.2f, -0.16f}, {0.27f, 1.5f, 0.16f}, folk(kMail));
    if (who.winter) m.box(body, {-0.28f, 0.7f, 0.12f}, {0.28f, 1.5f, 0.2f}, folk(kCloak));
    m.setPart(kHead);
    m.box(body, {-0.11f, 1.5f, -0.11f}, {0.11f, 1.76f, 0.11f}, folk(kSkin));
    m.box(body, {-0.12f, 1.72f, -0.12f}, {0.12f, 1.8f, 0.12f}, folk(who.winter ? kCloak : who.soldier ? kMail : kHair));
    m.setPart(kLeftArm);
    m.box(body, {-0.37f, 0.8f, -0.07f}, {-0.25f, 1.45f, 0.07f}, folk(who.soldier ? kMail : kSkin));
    m.setPart(kRightArm);
    m.box(body, {0.25f, 0.8f, -0.07f}, {0.37f, 1.45f, 0.07f}, folk(who.soldier ? kMail : kSkin));
    m.point("Right Hand", {0.31f, 0.82f, -0.02f}, who.soldier,
            who.soldier ? "Demo\\Models\\Tools\\Sword.MESH3" : "Demo\\Models\\Tools\\Hoe.MESH3");
    m.setPart(kFootfall);
    m.point("Footfall", {-0.12f, 0, -0.05f}, false, "Demo\\Models\\Effects\\Dust.MESH3");
    return m;
}

// A pose: how far each limb swings forward, how far the body leans and rises.
struct Pose {
    float leftArm = 0, rightArm = 0, leftLeg = 0, rightLeg = 0, lean = 0, rise = 0;
};

Vec3 posed(Vec3 p, int part, const Pose& pose) {
    switch (part) {
        case kLeftArm: p = swingAbout(p, kLeftShoulder, pose.leftArm); break;
        case kRightArm: p = swingAbout(p, kRightShoulder, pose.rightArm); break;
        case kLeftLeg:
        case kFootfall: p = swingAbout(p, kLeftHip, pose.leftLeg); break;
        case kRightLeg: p = swingAbout(p, kRightHip, pose.rightLeg); break;
        default: break;
    }
    if (part != kLeftLeg && part != kRightLeg && part != kFootfall) p = swingAbout(p, {0, 0.9f, 0}, pose.lean);
    p.y += pose.rise;
    return p;
}

// One stride of each leg per second: legs and arms swing against each other, and a foot meets
// the ground at a quarter and at three quarters of the stride.
constexpr uint32_t kWalkTime = 1000;
Pose walkPose(uint32_t time) {
    float phase = 2 * kPi * float(time) / float(kWalkTime);
    float swing = std::sin(phase);
    return {-0.4f * swing, 0.4f * swing, 0.5f * swing, -0.5f * swing, 0.05f, 0.05f * std::fabs(std::cos(phase))};
}

// Work: both arms raise the tool over the head and bring it down in front, the body bowing.
constexpr uint32_t kWorkTime = 1200;
Pose workPose(uint32_t time) {
    float phase = 2 * kPi * float(time) / float(kWorkTime);
    float raise = 0.5f + 0.5f * std::cos(phase);  // 1 at the start: raised; 0 halfway: struck
    float arms = 0.7f + 1.9f * raise;
    return {arms, arms, 0.1f, -0.1f, 0.3f * (1 - raise), -0.03f * (1 - raise)};
}

void makePerson(const fs::path& folder, const Folk& who) {
    ModelBuilder m = person(who);
    // The people's meshes are of the older layout, whose remap table numbers animation vertices
    // apart from the positions.
    Mesh3File mesh = m.build(3);
    writeMesh(folder / "Default.MESH3", mesh);
    // The footfall point goes with the foot in front, and is on while that foot comes down.
    Mover walking = [](Vec3 p, int part, uint32_t time) {
        Pose pose = walkPose(time);
        if (part == kFootfall && pose.rightLeg > pose.leftLeg) return posed({-p.x, p.y, p.z}, kRightLeg, pose);
        return posed(p, part, pose);
    };
    bool soldier = who.soldier;
    PointSwitch walkSwitch = [soldier](size_t point, uint32_t time) {
        if (point == 0) return soldier;
        uint32_t quarter = time % (kWalkTime / 2);
        return quarter == kWalkTime / 4;
    };
    writeAnim(folder / "Walk1.ANIM3", animate(m, mesh, "Default.MESH3", kWalkTime, evenTimes(kWalkTime, 125),
                                              walking, walkSwitch));
    Mover working = [](Vec3 p, int part, uint32_t time) { return posed(p, part, workPose(time)); };
    writeAnim(folder / "Work1.ANIM3", animate(m, mesh, "Default.MESH3", kWorkTime, evenTimes(kWorkTime, 150), working,
                                              [](size_t point, uint32_t) { return point == 0; }));
}

// Tools are held at their grip, the model's origin; they hang straight down from the hand.
void makeTools(const fs::path& folder) {
    ModelBuilder hoe;
    int hoeBody = hoe.material("Folk.tga");
    hoe.box(hoeBody, {-0.03f, -0.9f, -0.03f}, {0.03f, 0.5f, 0.03f}, folk(kWood), true);
    hoe.box(hoeBody, {-0.04f, -1.0f, -0.28f}, {0.04f, -0.86f, 0.03f}, folk(kIron), true);
    writeMesh(folder / "Tools" / "Hoe.MESH3", hoe.build());
    ModelBuilder sword;
    int swordBody = sword.material("Folk.tga");
    sword.box(swordBody, {-0.02f, -0.85f, -0.05f}, {0.02f, -0.1f, 0.05f}, folk(kIron), true);
    sword.box(swordBody, {-0.03f, -0.12f, -0.15f}, {0.03f, -0.07f, 0.15f}, folk(kWood), true);
    sword.box(swordBody, {-0.025f, -0.07f, -0.025f}, {0.025f, 0.1f, 0.025f}, folk(kWood), true);
    writeMesh(folder / "Tools" / "Sword.MESH3", sword.build());
    ModelBuilder dust;
    int puff = dust.material("Dust.tga", true);
    dust.card(puff, {-0.35f, 0, 0}, {-0.35f, 0.4f, 0}, {0.35f, 0.4f, 0}, {0.35f, 0, 0});
    dust.card(puff, {0, 0, 0.35f}, {0, 0.4f, 0.35f}, {0, 0.4f, -0.35f}, {0, 0, -0.35f});
    writeMesh(folder / "Effects" / "Dust.MESH3", dust.build());
}

}  // namespace

void writeBoxModel(const fs::path& path, const std::vector<DemoBox>& boxes) {
    ModelBuilder m;
    std::vector<std::string> textures;
    std::vector<int> materials;
    for (const DemoBox& box : boxes) {
        auto known = std::find(textures.begin(), textures.end(), box.texture);
        int material = known != textures.end() ? materials[size_t(known - textures.begin())]
                                               : m.material(box.texture, false, box.teamColoured);
        if (known == textures.end()) textures.push_back(box.texture), materials.push_back(material);
        m.box(material, {box.low[0], box.low[1], box.low[2]}, {box.high[0], box.high[1], box.high[2]},
              box.teamColoured ? kTeamBand : UvRect{}, true);
    }
    writeMesh(path, m.build());
}

void makeDemoModels(const fs::path& gameSet) {
    drawTextures(gameSet / "Textures");
    fs::path models = gameSet / "Demo" / "Models";
    makeManor(models);
    writeMesh(models / "Farmhouse" / "Default.MESH3", farmhouse("Timber.tga", "Thatch.tga", false));
    writeMesh(models / "Farmhouse" / "Thatched" / "Default.MESH3", farmhouse("Manor Walls.tga", "Thatch.tga", false));
    writeMesh(models / "Farmhouse" / "Thatched" / "Winter" / "Default.MESH3",
              farmhouse("Manor Walls.tga", "Snow.tga", false));
    writeMesh(models / "Farmhouse" / "Ruined" / "Default.MESH3", farmhouse("Charred.tga", "Charred.tga", true));
    makeWatchtower(models);
    writeMesh(models / "Oak Tree" / "Default.MESH3", tree(7.0f, 2.6f, false));
    writeMesh(models / "Oak Tree" / "Young" / "Default.MESH3", tree(3.5f, 1.3f, false));
    writeMesh(models / "Oak Tree" / "Old" / "Default.MESH3", tree(9.0f, 3.4f, false));
    writeMesh(models / "Oak Tree" / "Old" / "Stump" / "Default.MESH3", tree(3.0f, 1.6f, true));
    writeMesh(models / "Boulder" / "Default.MESH3", rock(1.2f, 40));
    writeMesh(models / "Sling Stone" / "Default.MESH3", rock(0.3f, 41));
    makeBanner(models / "Banner");
    makeTools(models);
    makePerson(models / "Peasant", {false, false, false});
    makePerson(models / "Peasant" / "Man", {false, false, false});
    makePerson(models / "Peasant" / "Man" / "Winter", {false, false, true});
    makePerson(models / "Peasant" / "Woman", {true, false, false});
    makePerson(models / "Peasant" / "Woman" / "Winter", {true, false, true});
    makePerson(models / "Soldier", {false, true, false});
    makePerson(models / "Soldier" / "Man", {false, true, false});
    makePerson(models / "Soldier" / "Woman", {true, true, false});
}
