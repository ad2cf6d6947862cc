/*
 * Resolves shader names against one shared built-in shader, made on the first lookup, and reports
 * changes of a material's colour or main texture to RenderLog.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/RenderInternal.h"

namespace Korvane::Engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static const std::shared_ptr<Shader> spritesDefault = std::make_shared<Shader>("Sprites/Default");
    if (name == spritesDefault->name()) return spritesDefault;
    Debug::LogWarning("Shader not found: " + name);
    return nullptr;
}

void Material::Changed() {
    detail::RenderLog::SharedChanged();
}

} // namespace Korvane::Engine
