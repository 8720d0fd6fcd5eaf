#pragma once

#include <memory>
#include <string>

#include "geometry/TPoint.h"

struct aiScene;

namespace varnolt {

class TMeshBuilder;

/// The asset library's scene of a terrain model: a root node "wp_mesh" with the identity
/// transform and one child node "pippo" (identity too) holding the one triangle mesh "pippo",
/// and one material "GoogleImage" (white diffuse, specular and ambient colours, two-sided,
/// and the orthoimage as diffuse texture when the mesh holds valid texture coordinates).
///
/// Vertices are the mesh points minus the origin in single precision, with their normals and,
/// when valid, their texture coordinates in channel 0; faces are the triangles with indices
/// counted from 0. The scene faces up: the model's triangles run clockwise seen from above and
/// its normals point down, so each face is written counter-clockwise (first, third, second
/// point) and each normal reversed. The scene's metadata container is present and empty.
class TSceneBuilder {
public:
    /// Deletes a scene made by Build.
    struct TDeleter {
        void operator()(aiScene* scene) const;
    };
    using TScenePtr = std::unique_ptr<aiScene, TDeleter>;

    /// sTexturePath: the texture reference written into the material.
    static TScenePtr Build(const TMeshBuilder& mesh, const TPoint3D& ptOrigin, const std::string& sTexturePath);
};

} // namespace varnolt
