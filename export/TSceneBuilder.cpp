#include "export/TSceneBuilder.h"

#include "terrain/TMeshBuilder.h"

#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/metadata.h>
#include <assimp/scene.h>

#include <cstdint>

namespace varnolt {

namespace {

// Texture coordinates are (u, v) pairs: the third component of the mesh's texture
// coordinates is always 0, and exporters skip a channel declared with no components.
constexpr unsigned int kUVComponents = 2;

aiMesh* BuildMesh(const TMeshBuilder& mesh, const TPoint3D& ptOrigin)
{
    auto* m = new aiMesh();
    m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    m->mName = aiString("pippo");
    m->mMaterialIndex = 0;

    const auto dPoints = static_cast<unsigned int>(std::max<std::int32_t>(mesh.GetPointCount(), 0));
    const bool bTexture = mesh.IsTextureCoordValid();
    m->mNumVertices = dPoints;
    m->mVertices = new aiVector3D[dPoints];
    m->mNormals = new aiVector3D[dPoints];
    if (bTexture) {
        m->mTextureCoords[0] = new aiVector3D[dPoints];
        m->mNumUVComponents[0] = kUVComponents;
    }
    TMeshVertex v;
    for (unsigned int i = 0; i < dPoints; ++i) {
        if (!mesh.GetPoint(static_cast<std::int32_t>(i) + 1, v)) v = TMeshVertex{};
        m->mVertices[i] = aiVector3D(static_cast<float>(v.x - ptOrigin.fX), static_cast<float>(v.y - ptOrigin.fY),
                                     static_cast<float>(v.z - ptOrigin.fZ));
        // The model's normals follow its clockwise triangles and point down; the file's point up.
        m->mNormals[i] = aiVector3D(static_cast<float>(-v.nx), static_cast<float>(-v.ny), static_cast<float>(-v.nz));
        if (bTexture) {
            m->mTextureCoords[0][i] = aiVector3D(static_cast<float>(v.tx), static_cast<float>(v.ty), static_cast<float>(v.tz));
        }
    }

    const auto dTriangles = static_cast<unsigned int>(std::max<std::int32_t>(mesh.GetTriangleCount(), 0));
    m->mNumFaces = dTriangles;
    m->mFaces = new aiFace[dTriangles];
    for (unsigned int i = 0; i < dTriangles; ++i) {
        std::int32_t d1 = 0, d2 = 0, d3 = 0;
        mesh.GetTriangleIndex(static_cast<std::int32_t>(i) + 1, d1, d2, d3);
        aiFace& face = m->mFaces[i];
        face.mNumIndices = 3;
        // Counter-clockwise seen from above, so that the front faces look up.
        face.mIndices = new unsigned int[3]{static_cast<unsigned int>(d1 - 1), static_cast<unsigned int>(d3 - 1),
                                            static_cast<unsigned int>(d2 - 1)};
    }
    return m;
}

aiMaterial* BuildMaterial(bool bTexture, const std::string& sTexturePath)
{
    auto* mat = new aiMaterial();
    const aiString sName("GoogleImage");
    mat->AddProperty(&sName, AI_MATKEY_NAME);
    const aiColor3D white(1.0F, 1.0F, 1.0F);
    mat->AddProperty(&white, 1, AI_MATKEY_COLOR_DIFFUSE);
    mat->AddProperty(&white, 1, AI_MATKEY_COLOR_SPECULAR);
    mat->AddProperty(&white, 1, AI_MATKEY_COLOR_AMBIENT);
    const int dTwoSided = 1;
    mat->AddProperty(&dTwoSided, 1, AI_MATKEY_TWOSIDED);
    if (bTexture) {
        const aiString sTexture(sTexturePath);
        mat->AddProperty(&sTexture, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    return mat;
}

} // namespace

void TSceneBuilder::TDeleter::operator()(aiScene* scene) const { delete scene; }

TSceneBuilder::TScenePtr TSceneBuilder::Build(const TMeshBuilder& mesh, const TPoint3D& ptOrigin, const std::string& sTexturePath)
{
    TScenePtr scene(new aiScene());
    scene->mFlags = 0;

    // The mesh hangs on a child of the root: some writers (3MF) only walk the root's children.
    scene->mRootNode = new aiNode("wp_mesh");
    auto* child = new aiNode("pippo");
    child->mParent = scene->mRootNode;
    child->mNumMeshes = 1;
    child->mMeshes = new unsigned int[1]{0};
    scene->mRootNode->addChildren(1, &child);

    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh* [1] { BuildMesh(mesh, ptOrigin) };

    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { BuildMaterial(mesh.IsTextureCoordValid(), sTexturePath) };

    // An empty metadata container rather than none: some of the library's exporters (pbrt)
    // read the scene's metadata without testing for its presence.
    scene->mMetaData = new aiMetadata();
    return scene;
}

} // namespace varnolt
