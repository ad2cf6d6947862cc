// Shader and Material. There are no programmable shaders: a shader is a named drawing recipe the
// renderer knows. "Sprites/Default" draws straight-alpha textures (or plain vertex colour when a
// material has no main texture), multiplied by the vertex colour and the material's colour, with
// ordinary alpha blending.
//
// Materials are shared through std::shared_ptr; several line renderers may show one material,
// and a change of its colour or main texture shows on all of them in the next frame.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class Shader {
  public:
    // The built-in shader of that name, or null (with a warning) for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    const std::string& name() const { return shaderName; }

    explicit Shader(std::string n) : shaderName(std::move(n)) {}

  private:
    std::string shaderName;
};

class Material {
  public:
    explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}
    Material(const Material&) = default;
    // A null shader is allowed (and drawn as "Sprites/Default").
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader) {
        return std::make_shared<Material>(std::move(shader));
    }

    std::shared_ptr<Shader> shader;
    // Assigning either tells every render system (a material is shared by many renderers).
    KORVANE_TRACKED(Material, std::shared_ptr<Texture2D>, mainTexture, Changed);
    KORVANE_TRACKED(Material, Color, color, Changed) = Color::white();
    std::string name;

  private:
    void Changed();
};

} // namespace Korvane::Engine
