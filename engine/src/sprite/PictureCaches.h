#pragma once
// The picture caches (textures, sprite frames, animations) empty themselves
// when the scene runner is reset, in the order that lets every texture go
// while its device still exists. Each cache and every texture upload makes
// sure the hook is in place.

namespace engine::picture {

void ensureResetHook();

}  // namespace engine::picture
