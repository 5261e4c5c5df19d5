/*
 * Turns the JSON text of a scene layout into a GameSceneLayout, or throws SceneLayoutError at the
 * first field that is missing or has the wrong form. Load fetches the text and hands it to Parse,
 * which builds a LayoutReader for the path and passes it, with the document root, to one function
 * per larger section. The reader holds just the path, so the sections share no other state, and
 * the order of calls in Parse decides only which of several errors is reported. The caller gets a
 * complete layout or an exception, not a half-filled one.
 */
#include "game/core/game_scene_layout.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/resources/resources.h"
#include "game/core/projectile_mover.h"
#include "game/vocabulary/catalogue_json.h"
#include "game/vocabulary/idle_math.h"
#include "game/vocabulary/idle_types.h"

namespace game {
namespace {

using engine::Vector3;
using nlohmann::json;
namespace ui = engine::ui;

// Checked reads of one layout document; each failure names the file and the field.
class LayoutReader {
 public:
  // Copies the path, so the reader does not depend on how long the caller's view lives.
  explicit LayoutReader(std::string_view path) : m_path(path) {}

  // Being noreturn, it lets the readers below use a value straight after its check and lets Shape
  // end without a return.
  [[noreturn]] void Fail(const std::string& what) const { throw SceneLayoutError(m_path + ": " + what); }

  // Checks before at(), so an absent key surfaces as a SceneLayoutError and not as an exception of
  // the JSON library. With where "monsters[2]" and key "name" the text reads "monsters[2].name is
  // missing". The reference points into obj and is valid only while the document lives.
  const json& Field(const json& obj, const char* key, const std::string& where) const {
    if (!obj.is_object() || !obj.contains(key)) Fail(where + "." + key + " is missing");
    return obj.at(key);
  }
  // Field is called for its check alone: it keeps "is missing" apart from "is not a number" in the
  // error text. Flag and Text do the same.
  float Number(const json& obj, const char* key, const std::string& where) const {
    (void)Field(obj, key, where);
    const std::optional<double> v = catalogue::Number(obj, key);
    if (!v) Fail(where + "." + key + " is not a number");
    return static_cast<float>(*v);
  }
  // A count or size in the layout: the number truncated, saturating at the int32 limits.
  std::int32_t Whole(const json& obj, const char* key, const std::string& where) const {
    // 2.9 gives 2 and -2.9 gives -2. The value passes through float, which holds whole numbers
    // exactly only up to 16777216.
    return TruncToInt32(Number(obj, key, where));
  }
  bool Flag(const json& obj, const char* key, const std::string& where) const {
    (void)Field(obj, key, where);
    const std::optional<bool> v = catalogue::Bool(obj, key);
    if (!v) Fail(where + "." + key + " is not true or false");
    return *v;
  }
  std::string Text(const json& obj, const char* key, const std::string& where) const {
    (void)Field(obj, key, where);
    std::optional<std::string> v = catalogue::Text(obj, key);
    if (!v) Fail(where + "." + key + " is not a text");
    // The optional is a local, so its string is moved out; returning *v would copy it.
    return std::move(*v);
  }
  Vector3 Vec3(const json& v, const std::string& where) const {
    // The order matters: indexing a constant JSON value is valid only once it is known to be an
    // array with that many elements.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(where + " is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  // Looks the field up and appends the key to the location. List elements and root-level vectors
  // have no such key and go to the overload above.
  Vector3 Vec3(const json& obj, const char* key, const std::string& where) const {
    return Vec3(Field(obj, key, where), where + "." + key);
  }
  ui::Vec2 Vec2(const json& obj, const char* key, const std::string& where) const {
    const json& v = Field(obj, key, where);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(where + "." + key + " is not [w, h]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
  ui::Color Colour(const json& obj, const char* key, const std::string& where) const {
    const std::string s = Text(obj, key, where);
    if (s.size() != 7 || s[0] != '#') Fail(where + "." + key + " is not #RRGGBB");
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      // For "#FF8000" the parts are "FF", "80" and "00", which give 255, 128 and 0.
      const std::string part = s.substr(1 + 2 * i, 2);
      std::size_t used = 0;
      try {
        rgb[i] = std::stoi(part, &used, 16);
      } catch (const std::exception&) {
        // stoi throws when a part does not start with a number, as in "G1". Zeroing the count
        // sends that case to the same error as a part read only halfway, such as "1G", where one
        // character is used.
        used = 0;
      }
      if (used != 2) Fail(where + "." + key + " is not #RRGGBB");
    }
    return ui::Color::Bytes(rgb[0], rgb[1], rgb[2]);
  }
  // Names match exactly, including case, so "Circle" is refused. A new shape needs a line here and
  // a mention in the error text.
  ui::Shape Shape(const json& obj, const std::string& where) const {
    const std::string name = Text(obj, "shape", where);
    if (name == "circle") return ui::Shape::Circle;
    if (name == "rectangle") return ui::Shape::Rectangle;
    if (name == "triangle") return ui::Shape::Triangle;
    if (name == "diamond") return ui::Shape::Diamond;
    Fail(where + ".shape \"" + name + "\" is not circle, rectangle, triangle or diamond");
  }

 private:
  std::string m_path;
};

// An empty list is accepted, but a single entry that is not a string rejects the layout.
std::vector<std::string> ReadSounds(const LayoutReader& r, const json& doc) {
  const json& sounds = r.Field(doc, "sounds", "layout");
  if (!sounds.is_array()) r.Fail("sounds is not a list");
  std::vector<std::string> out;
  for (const json& s : sounds) {
    if (!s.is_string()) r.Fail("sounds holds a non-text entry");
    out.push_back(s.get<std::string>());
  }
  return out;
}

DamageTextLayout ReadDamageText(const LayoutReader& r, const json& doc) {
  const json& t = r.Field(doc, "damage_text", "layout");
  DamageTextLayout out;
  out.fontSize = r.Whole(t, "font_size", "damage_text");
  out.colour = r.Colour(t, "color", "damage_text");
  out.nodeOffset = r.Vec3(t, "node_offset", "damage_text");
  out.nodeScale = r.Number(t, "node_scale", "damage_text");
  return out;
}

PathLayout ReadPath(const LayoutReader& r, const json& doc) {
  const json& p = r.Field(doc, "path", "layout");
  PathLayout out;
  out.centre = r.Vec3(p, "center", "path");
  out.radius = r.Number(p, "radius", "path");
  out.edges = r.Whole(p, "edges", "path");
  out.period = r.Number(p, "time", "path");
  // Tested after the narrowing to float, so a tiny value such as 1e-60, which becomes 0, is
  // refused as well.
  if (!(out.period > 0.0f)) r.Fail("path.time must be above 0");
  out.clockwise = r.Flag(p, "clockwise", "path");
  out.gameTime = r.Flag(p, "use_game_time", "path");
  return out;
}

HealthBarLayout ReadHealthBar(const LayoutReader& r, const json& doc) {
  const json& b = r.Field(doc, "health_bar", "layout");
  HealthBarLayout out;
  out.size = r.Vec2(b, "size", "health_bar");
  out.offset = r.Vec3(b, "offset", "health_bar");
  out.backColour = r.Colour(b, "back_color", "health_bar");
  out.colour = r.Colour(b, "color", "health_bar");
  return out;
}

std::vector<MonsterLayout> ReadMonsters(const LayoutReader& r, const json& doc) {
  const json& monsters = r.Field(doc, "monsters", "layout");
  if (!monsters.is_array() || monsters.empty()) r.Fail("monsters must list at least one monster");
  std::vector<MonsterLayout> out;
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const json& m = monsters[i];
    // The index counts from 0 and goes into the error texts, so a bad colour in the second monster
    // is reported as "monsters[1].color".
    const std::string where = "monsters[" + std::to_string(i) + "]";
    MonsterLayout monster;
    monster.name = r.Text(m, "name", where);
    monster.shape = r.Shape(m, where);
    monster.colour = r.Colour(m, "color", where);
    monster.size = r.Vec2(m, "size", where);
    monster.triggerRadius = r.Number(m, "trigger_radius", where);
    monster.money = r.Whole(m, "money", where);
    out.push_back(std::move(monster));
  }
  return out;
}

// Speed, radius and size come once from "projectile" and are copied into each arrow; "projectiles"
// adds the name and colour. The angle keeps its default of 0.
std::vector<ProjectileLayout> ReadArrows(const LayoutReader& r, const json& doc) {
  const json& shared = r.Field(doc, "projectile", "layout");
  ProjectileLayout common;
  common.speed = r.Number(shared, "speed", "projectile");
  common.radius = r.Number(shared, "radius", "projectile");
  common.size = r.Vec2(shared, "size", "projectile");
  const json& kinds = r.Field(doc, "projectiles", "layout");
  // The error text spells the number out, so it has to be edited together with ArrowTypesCount.
  if (!kinds.is_array() || kinds.size() != static_cast<std::size_t>(IdleConfig::ArrowTypesCount))
    r.Fail("projectiles must list exactly seven arrow kinds");
  std::vector<ProjectileLayout> out;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const std::string where = "projectiles[" + std::to_string(k) + "]";
    ProjectileLayout arrow = common;
    arrow.name = r.Text(kinds[k], "name", where);
    arrow.colour = r.Colour(kinds[k], "color", where);
    // The position in the list is the arrow kind, so reordering the entries in the file changes
    // which kind gets which name and colour.
    arrow.index = static_cast<std::int32_t>(k);
    out.push_back(std::move(arrow));
  }
  return out;
}

// Unlike the arrows, the pet's projectile brings its own speed, radius, size and angle, and its
// index is read from the file instead of following from a position.
ProjectileLayout ReadPetProjectile(const LayoutReader& r, const json& doc, std::string_view petName) {
  const json& p = r.Field(doc, "pet_projectile", "layout");
  ProjectileLayout out;
  out.name = r.Text(p, "name", "pet_projectile");
  // A substring match that respects case: the pet's name may stand anywhere in the projectile's
  // name.
  if (out.name.find(petName) == std::string::npos)
    r.Fail("pet_projectile.name must contain \"" + std::string(petName) + "\"");
  out.angle = r.Number(p, "angle", "pet_projectile");
  out.colour = r.Colour(p, "color", "pet_projectile");
  out.size = r.Vec2(p, "size", "pet_projectile");
  out.speed = r.Number(p, "speed", "pet_projectile");
  out.radius = r.Number(p, "radius", "pet_projectile");
  out.index = r.Whole(p, "index", "pet_projectile");
  return out;
}

GroundLayout ReadGround(const LayoutReader& r, const json& doc) {
  const json& g = r.Field(doc, "ground", "layout");
  GroundLayout out;
  out.pathWidth = r.Number(g, "path_width", "ground");
  out.floorColour = r.Colour(g, "floor_color", "ground");
  out.pathColour = r.Colour(g, "path_color", "ground");
  return out;
}

WallsLayout ReadWalls(const LayoutReader& r, const json& doc) {
  const json& w = r.Field(doc, "walls", "layout");
  WallsLayout out;
  out.radius = r.Number(w, "radius", "walls");
  out.count = r.Whole(w, "count", "walls");
  // Checks the truncated count: 2.9 has become 2 and is refused, while 3.7 passes as 3.
  if (out.count < 3) r.Fail("walls.count must be at least 3");
  out.length = r.Number(w, "length", "walls");
  out.thickness = r.Number(w, "thickness", "walls");
  out.colour = r.Colour(w, "color", "walls");
  return out;
}

std::vector<Vector3> ReadChallengePoints(const LayoutReader& r, const json& doc) {
  const json& points = r.Field(doc, "challenge_points", "layout");
  // The type is tested first, because size() also answers for values that are not lists.
  if (!points.is_array() || points.size() < 10) r.Fail("challenge_points must list at least ten points");
  std::vector<Vector3> out;
  for (std::size_t i = 0; i < points.size(); ++i)
    out.push_back(r.Vec3(points[i], "challenge_points[" + std::to_string(i) + "]"));
  return out;
}

// The key serves both to find the section and to prefix its errors, so the bow and the pet share
// one reader and must have the same fields.
ShooterLayout ReadShooter(const LayoutReader& r, const json& doc, const char* key) {
  const json& s = r.Field(doc, key, "layout");
  ShooterLayout out;
  out.position = r.Vec3(s, "position", key);
  out.colour = r.Colour(s, "color", key);
  out.size = r.Vec2(s, "size", key);
  out.muzzleOffset = r.Vec3(s, "muzzle_offset", key);
  out.clipLength = r.Number(s, "clip_length", key);
  out.releaseTime = r.Number(s, "release_time", key);
  return out;
}

ToastLayout ReadToast(const LayoutReader& r, const json& doc) {
  const json& t = r.Field(doc, "toast", "layout");
  ToastLayout out;
  out.fontSize = r.Whole(t, "font_size", "toast");
  out.position = r.Vec3(t, "position", "toast");
  out.scale = r.Number(t, "scale", "toast");
  return out;
}

CameraLayout ReadCamera(const LayoutReader& r, const json& doc) {
  const json& c = r.Field(doc, "camera", "layout");
  CameraLayout out;
  // The key is spelled "centre" here but "center" in the path section; the file has to follow
  // both.
  out.centre = r.Vec3(c, "centre", "camera");
  out.unitsPerPixel = r.Number(c, "units_per_pixel", "camera");
  out.heightFactor = r.Number(c, "height_factor", "camera");
  return out;
}

}  // namespace

GameSceneLayout GameSceneLayout::Parse(std::string_view text, std::string_view path) {
  const LayoutReader r(path);
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into a SceneLayoutError like the other failures.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) r.Fail("is not a JSON object");
  GameSceneLayout layout;
  layout.sounds = ReadSounds(r, doc);
  const json& hit = r.Field(doc, "hit_effect", "layout");
  layout.hitColour = r.Colour(hit, "color", "hit_effect");
  layout.hitSize = r.Vec2(hit, "size", "hit_effect");
  layout.damageText = ReadDamageText(r, doc);
  layout.path = ReadPath(r, doc);
  layout.healthBar = ReadHealthBar(r, doc);
  layout.monsters = ReadMonsters(r, doc);
  layout.arrows = ReadArrows(r, doc);
  layout.petProjectile = ReadPetProjectile(r, doc, ProjectileMover::kPetName);
  layout.ground = ReadGround(r, doc);
  layout.walls = ReadWalls(r, doc);
  // The point is a bare [x, y, z] at the root, so it is fetched first and then read by the
  // overload without a key; a malformed one is reported as "idle_spawn_point".
  layout.idleSpawnPoint = r.Vec3(r.Field(doc, "idle_spawn_point", "layout"), "idle_spawn_point");
  layout.challengePoints = ReadChallengePoints(r, doc);
  layout.bow = ReadShooter(r, doc, "bow");
  layout.toast = ReadToast(r, doc);
  layout.camera = ReadCamera(r, doc);
  layout.pet = ReadShooter(r, doc, "pet");
  return layout;
}

GameSceneLayout GameSceneLayout::Load(std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(std::string(path));
  // A missing resource gets the same exception type as a bad one, so callers need one handler. The
  // text adds the assets root to show where the search took place.
  if (!text) throw SceneLayoutError(std::string(path) + ": not found under " + engine::Resources::AssetsRoot());
  return Parse(*text, path);
}

}  // namespace game
