/*
 * Lays out a walled city for the city-creator tool, and removes one clicked on the ground.
 * layOutCity looks up seven definitions by class and name and snaps the clicked point to a tile
 * centre. Then, inside one performEdit step, it creates a city object for the chosen player and
 * lets CityLayout place the manor, gatehouse, stockade ring with corners, optional banners and
 * peasants as the city's children. The city's ground is appended to city->rectangles as tile
 * bounds, and removeCity deletes the first city whose bounds hold the clicked tile. The window
 * edits cityTool through clamping setters.
 */
#include "editor/city_creator.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "editor/actions.h"
#include "editor/editor.h"
#include "editor/object_creation.h"
#include "editor/object_rows.h"
#include "gameset/gameset.h"
#include "platform/questions.h"
#include "terrain/terrain.h"
#include "world/world.h"

CityCreatorState cityTool;

namespace {

// The angles are single precision, as the layout has always been computed.
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTile = float(kTileSize);

// The seven definitions a city is made of.
struct CityParts {
    CObjectDefinition* city;
    CObjectDefinition* manor;
    CObjectDefinition* stockade;
    CObjectDefinition* corner;
    CObjectDefinition* gatehouse;
    CObjectDefinition* banner;
    CObjectDefinition* peasant;
};

CObjectDefinition* definitionNamed(int objectClass, const char* name) {
    int index = findDefinition(objectClass, name);
    // A negative index means no definition of that class and name exists, so null is returned.
    return index < 0 ? nullptr : &gameSet.definitions[size_t(index)];
}

// False when any of them is missing.
bool findCityParts(CityParts* parts) {
    *parts = {definitionNamed(kCity, "New City"),
              definitionNamed(kBuilding, "Manor"),
              definitionNamed(kBuilding, "Stockade"),
              definitionNamed(kBuilding, "Stockade Corner Out"),
              definitionNamed(kBuilding, "Stockade Gatehouse"),
              definitionNamed(kBuilding, "Banner1"),
              definitionNamed(kCharacter, "Peasant")};
    return parts->city && parts->manor && parts->stockade && parts->corner && parts->gatehouse &&
           parts->banner && parts->peasant;
}

struct Point2 {
    float x, z;
};

// Forward, away from the manor towards the gatehouse: (sin θ, −cos θ).
Point2 forward(float yaw) {
    // At yaw 0 forward is (0, −1) and along is (−1, 0); the two stay perpendicular at every yaw.
    return {std::sin(yaw), -std::cos(yaw)};
}
// Along the wall: (−cos θ, −sin θ).
Point2 along(float yaw) {
    return {-std::cos(yaw), -std::sin(yaw)};
}
Point2 moved(Point2 from, Point2 direction, float length) {
    return {from.x + length * direction.x, from.z + length * direction.z};
}

float wrapped(float yaw) {
    // A single subtraction brings back any input below 4π, and each cornerAndSide call adds at
    // most π to a wrapped yaw.
    return yaw >= kTwoPi ? yaw - kTwoPi : yaw;
}

float tileCentre(float value) {
    // Truncates towards zero and adds 2.5. With a kTile of 5, 12.0 gives 12.5, but −3.0 gives 2.5,
    // because trunc(−0.6) is 0.
    return std::trunc(value / kTile) * kTile + 2.5f;
}

// Lays out one city into the city object; the pen walks the stockade round from the gatehouse.
class CityLayout {
  public:
    CityLayout(const CityParts& parts, GameObject* city) : parts_(parts), city_(city) {}

    void place(CObjectDefinition* definition, Point2 at, float yaw) {
        GameObject* object = createObject(*definition, city_);
        // A failed creation is skipped silently, so the city is still recorded with a gap.
        if (!object) return;
        object->placement.position[0] = at.x;
        object->placement.position[1] = 0.0f;
        object->placement.position[2] = at.z;
        object->placement.orientation[1] = yaw;
        followTerrain(object, false, true);
    }

    void run(Point2 centre, float yaw0, int size, int peasants, bool flags) {
        place(parts_.manor, centre, yaw0);
        // The gatehouse stands 5·size+10 m in front of the manor and 2.5 m along. With size 4 that
        // is 30 m forward; the pen then moves 12.5 m past it and lays 3 stockades.
        Point2 pen = moved(moved(centre, forward(yaw0), 5.0f * float(size) + 10.0f), along(yaw0), 2.5f);
        place(parts_.gatehouse, pen, yaw0);
        pen = moved(pen, along(yaw0), 12.5f);
        pen = wall(pen, yaw0, size - 1);
        float yaw = yaw0;
        // The yaw is passed by pointer so each side turns from the one before. With size 4 the
        // three long sides take 11 stockades each and the last side 4, so the ring has 40
        // stockades and 4 corners.
        for (int side = 0; side < 3; ++side) pen = cornerAndSide(pen, &yaw, 2 * size + 3);
        cornerAndSide(pen, &yaw, size);
        recordRectangle(centre, size);
        Point2 front = moved(centre, forward(yaw0), 5.0f * float(size) + 15.0f);
        if (flags) {
            place(parts_.banner, moved(front, along(yaw0), 10.0f), yaw0);
            place(parts_.banner, moved(front, along(yaw0), -5.0f), yaw0);
        }
        for (int k = 0; k < peasants; ++k) {
            // The peasants stand 3 m apart, centred on 2.5 m along, like the two banners at 10 and
            // −5. Three peasants stand at −0.5, 2.5 and 5.5.
            float offset = 2.5f - 1.5f * float(peasants - 1) + 3.0f * float(k);
            place(parts_.peasant, moved(front, along(yaw0), offset), yaw0);
        }
    }

  private:
    // count stockades from the pen on, each 5 m further along the wall.
    Point2 wall(Point2 pen, float yaw, int count) {
        for (int i = 0; i < count; ++i) {
            place(parts_.stockade, pen, yaw);
            pen = moved(pen, along(yaw), 5.0f);
        }
        return pen;
    }

    // A corner piece turned round, then the wall turns a quarter and runs on.
    Point2 cornerAndSide(Point2 pen, float* yaw, int stockades) {
        *yaw = wrapped(*yaw + kPi);
        place(parts_.corner, pen, *yaw);
        *yaw = wrapped(*yaw + kHalfPi);
        pen = moved(pen, along(*yaw), 5.0f);
        return wall(pen, *yaw, stockades);
    }

    // The city's ground in tiles, truncated towards zero.
    void recordRectangle(Point2 centre, int size) {
        // The bounds reach size+2 tiles round the centre tile. They are appended as four values:
        // min column, min row, max column, max row.
        float reach = float(size + 2);
        float x = centre.x / kTile, z = centre.z / kTile;
        for (float value : {x - reach, z - reach, x + reach, z + reach})
            city_->rectangles.push_back(int32_t(std::trunc(value)));
    }

    const CityParts& parts_;
    GameObject* city_;
};

bool onPlayableGround(const TerrainPoint& ground) {
    return ground.rayMeetsMap && ground.inPlayableArea;
}

bool holdsTile(const GameObject& city, int32_t column, int32_t row) {
    const std::vector<int32_t>& r = city.rectangles;
    // The bound i+3 < size skips a trailing group of fewer than four values.
    for (size_t i = 0; i + 3 < r.size(); i += 4)
        if (r[i] <= column && column <= r[i + 2] && r[i + 1] <= row && row <= r[i + 3]) return true;
    return false;
}

void warnMissingParts() {
    platform::Question question;
    question.kind = platform::QuestionKind::Notice;
    question.message = "Some object types are missing for city creation.";
    question.caption = "orvale";
    platform::ask(question);
}

}  // namespace

void resetCityCreator() {
    cityTool = CityCreatorState{};
}

void setCitySize(int size) {
    cityTool.size = std::max(size, kSmallestCity);
}

void setCityPeasants(int peasants) {
    cityTool.peasants = std::max(peasants, 0);
}

bool layOutCity(const TerrainPoint& ground) {
    if (!onPlayableGround(ground) || !chosenPlayer(cityTool.player)) return false;
    CityParts parts;
    if (!findCityParts(&parts)) {
        warnMissingParts();
        return false;
    }
    // The clicked point is snapped with tileCentre on each axis; the yaw is the one the
    // object-creation tool uses for placement.
    Point2 centre{tileCentre(ground.point.x), tileCentre(ground.point.z)};
    float yaw = creationTool.placementYaw;
    // performEdit returns nothing, so made reports whether the city object was created. When
    // createObject fails, the edit returns false and no step is kept.
    bool made = false;
    performEdit("Create city", [&] {
        GameObject* city = createObject(*parts.city, chosenPlayer(cityTool.player));
        if (!city) return false;
        CityLayout(parts, city).run(centre, yaw, cityTool.size, cityTool.peasants, cityTool.flagsInFront);
        made = true;
        return true;
    });
    return made;
}

bool removeCity(const TerrainPoint& ground) {
    if (!onPlayableGround(ground) || !world.level) return false;
    // Truncation matches recordRectangle, so the clicked tile compares directly with the stored
    // bounds.
    int32_t column = int32_t(std::trunc(ground.point.x / kTile));
    int32_t row = int32_t(std::trunc(ground.point.z / kTile));
    GameObject* found = nullptr;
    // Only grandchildren of the level are searched, and the !found test keeps the first city that
    // matches.
    for (GameObject* owner : world.level->children)
        for (GameObject* child : owner->children)
            if (!found && child->objectClass() == kCity && holdsTile(*child, column, row)) found = child;
    if (!found) return false;
    // The handle is captured instead of the pointer; the edit resolves it again and reports no
    // change if the object is gone.
    ObjectHandle city = handleOf(found);
    performEdit("Remove city", [city] {
        GameObject* object = resolve(city);
        if (!object) return false;
        removeObject(object);
        return true;
    });
    return true;
}

void drawCityCreatorWindow() {
    if (!editor.cityCreator) return;
    if (!ImGui::Begin("City creator", &editor.cityCreator)) {
        // End is still called when Begin returns false, as ImGui requires.
        ImGui::End();
        return;
    }
    ImGui::TextUnformatted("Tool:");
    ImGui::RadioButton("Default", &editor.tool, kToolDefault);
    ImGui::SameLine();
    ImGui::RadioButton("Add/remove city", &editor.tool, kToolCity);
    ImGui::TextUnformatted("For:");
    ImGui::SameLine();
    playerHandleCombo("##city player", &cityTool.player);
    // Local copies send the edits through the setters, which keep size at least kSmallestCity and
    // peasants at least 0.
    int size = cityTool.size, peasants = cityTool.peasants;
    if (ImGui::InputInt("Size", &size, 1, 100)) setCitySize(size);
    if (ImGui::InputInt("Num. peasants", &peasants, 1, 100)) setCityPeasants(peasants);
    ImGui::Checkbox("Flags in front of gatehouse", &cityTool.flagsInFront);
    ImGui::End();
}
