#pragma once

namespace qv {

/// Teaches the resource folder to load the render assets:
///   Texture      <path>.png
///   PictureFile  <path>.png, its bytes as they are
///   Sprite       <path>.png, the whole picture at 100 pixels per unit, pivot in the centre
///   SpriteAtlas  <path>.atlas.json (its "texture" is relative to the atlas's folder)
///   Material     <path>.mat.json (its texture paths are resource paths)
/// Nested textures go through the engine's resource folder, so they are checked and cached.
void registerRenderAssetLoaders();

}  // namespace qv
