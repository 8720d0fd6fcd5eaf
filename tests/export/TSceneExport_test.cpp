#include "export/TExportError.h"
#include "export/TMeshExport.h"

#include "ExportTestSupport.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BuildRealSurvey;
using testing::FreshScratchFolder;
using testing::RecordedOrigin;
using testing::TTestSurvey;

class TSceneExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BuildRealSurvey(survey)) << "the real tile fixture or the image could not be prepared";
        exporter.GetExportFormat();
        exporter.SetMeshPtr(&survey.mesh);
        exporter.SetCDLManagerPtr(&survey.contours);
        exporter.SetImagePtr(&survey.image);
        folder = FreshScratchFolder();
    }

    // The filter index of a library format.
    std::int32_t IndexOf(const std::string& sId) const
    {
        for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
            if (exporter.GetFormatTypeByFilterIndex(i) == EFT_ASSIMP && exporter.GetFormatIDByFilterIndex(i) == sId) {
                return i;
            }
        }
        return 0;
    }

    TTestSurvey survey;
    TMeshExport exporter{survey.ctrans};
    fs::path folder;
};

// Formats the installed library offers but cannot write: its pbrt exporter (5.2) opens the
// destination's folder instead of the file and reports failure.
bool KnownBrokenInLibrary(const std::string& sId) { return sId == "pbrt"; }

TEST_F(TSceneExportTest, EveryLibraryFormatWritesTheRealSurveyWithItsTexture)
{
    int dWritten = 0;
    for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
        if (exporter.GetFormatTypeByFilterIndex(i) != EFT_ASSIMP) continue;
        const std::string sId = exporter.GetFormatIDByFilterIndex(i);
        const fs::path file = folder / ("site_" + sId + exporter.GetExtensionByFilterIndex(i));
        const fs::path textures = folder / (file.filename().string() + "_textures");
        const fs::path png = textures / file.filename().replace_extension(".png");
        const bool bWritten = exporter.SaveAs(true, i, file.string());
        if (!bWritten && KnownBrokenInLibrary(sId)) {
            // A failed export saves no texture.
            EXPECT_FALSE(fs::exists(textures)) << sId;
            continue;
        }
        ASSERT_TRUE(bWritten) << sId;
        ++dWritten;
        EXPECT_TRUE(fs::exists(file) && fs::file_size(file) > 0) << sId;
        EXPECT_TRUE(fs::exists(png)) << sId;
        EXPECT_TRUE(fs::exists(fs::path(png).replace_extension(".PGW"))) << sId;
    }
    EXPECT_GE(dWritten, 20);
}

// Imports a scene file with the library's importer, joining the vertices the file repeats
// per face.
const aiScene* Import(Assimp::Importer& importer, const fs::path& file)
{
    const aiScene* scene = importer.ReadFile(file.string(), aiProcess_JoinIdenticalVertices);
    EXPECT_NE(scene, nullptr) << file << ": " << importer.GetErrorString();
    return scene;
}

TEST_F(TSceneExportTest, ObjGltfAndStlComeBackWithTheSurveysVertexAndFaceCounts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"obj", "site.obj"}, {"gltf2", "site.gltf"}, {"glb2", "site.glb"}, {"stl", "site.stl"}, {"stlb", "site_b.stl"},
        {"plyb", "site.ply"}};
    for (const auto& [szId, szName] : cases) {
        const std::int32_t idx = IndexOf(szId);
        ASSERT_GT(idx, 0) << szId << " is not offered by the installed library";
        const fs::path file = folder / szName;
        ASSERT_TRUE(exporter.SaveAs(true, idx, file.string())) << szId;
        Assimp::Importer importer;
        const aiScene* scene = Import(importer, file);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->mNumMeshes, 1U) << szId;
        const aiMesh* mesh = scene->mMeshes[0];
        EXPECT_EQ(mesh->mNumFaces, static_cast<unsigned>(survey.mesh.GetTriangleCount())) << szId;
        // STL repeats the corners per face with the face's normal; its distinct corners are the
        // survey's points.
        std::set<std::tuple<float, float, float>> corners;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            corners.emplace(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
        }
        EXPECT_EQ(corners.size(), static_cast<std::size_t>(survey.mesh.GetPointCount())) << szId;
        if (std::string(szId).rfind("stl", 0) != 0) {
            EXPECT_EQ(mesh->mNumVertices, static_cast<unsigned>(survey.mesh.GetPointCount())) << szId;
        }
        // Local coordinates: the smallest x, y and z of the scene plus the origin recorded
        // beside it give the survey's smallest coordinates.
        float minX = 1e30F, minY = 1e30F, minZ = 1e30F;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            minX = std::min(minX, mesh->mVertices[v].x);
            minY = std::min(minY, mesh->mVertices[v].y);
            minZ = std::min(minZ, mesh->mVertices[v].z);
        }
        const TPoint3D origin = RecordedOrigin(file.string() + ".origin.json");
        const TPoint3D surveyMin = survey.mesh.GetMinCoords();
        EXPECT_NEAR(minX + origin.fX, surveyMin.fX, 1e-3) << szId;
        EXPECT_NEAR(minY + origin.fY, surveyMin.fY, 1e-3) << szId;
        EXPECT_NEAR(minZ + origin.fZ, surveyMin.fZ, 1e-3) << szId;
    }
}

TEST_F(TSceneExportTest, ObjAndGltfMaterialsReferToTheTextureBesideTheFile)
{
    for (const auto& [szId, szName] : {std::pair{"obj", "site.obj"}, std::pair{"gltf2", "site.gltf"}}) {
        const fs::path file = folder / szName;
        ASSERT_TRUE(exporter.SaveAs(true, IndexOf(szId), file.string())) << szId;
        Assimp::Importer importer;
        const aiScene* scene = Import(importer, file);
        ASSERT_NE(scene, nullptr);
        const aiMesh* mesh = scene->mMeshes[0];
        ASSERT_TRUE(mesh->HasTextureCoords(0)) << szId;
        const aiMaterial* mat = scene->mMaterials[mesh->mMaterialIndex];
        aiString sTexture;
        ASSERT_EQ(mat->GetTexture(aiTextureType_DIFFUSE, 0, &sTexture), aiReturn_SUCCESS) << szId;
        const std::string sExpected = std::string(szName) + "_textures/" + fs::path(szName).replace_extension(".png").string();
        EXPECT_EQ(std::string(sTexture.C_Str()), sExpected) << szId;
        EXPECT_TRUE(fs::is_regular_file(folder / sTexture.C_Str())) << szId << ": " << sTexture.C_Str();
        // Texture coordinates stay inside the image.
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            EXPECT_GE(mesh->mTextureCoords[0][v].x, 0.0F);
            EXPECT_LE(mesh->mTextureCoords[0][v].x, 1.0F);
        }
    }
}

TEST_F(TSceneExportTest, BuildsTheSceneTheExportersReceive)
{
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("obj"), (folder / "site.obj").string()));
    const aiScene* scene = exporter.GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->mFlags, 0U);
    EXPECT_STREQ(scene->mRootNode->mName.C_Str(), "wp_mesh");
    EXPECT_TRUE(scene->mRootNode->mTransformation.IsIdentity());
    EXPECT_EQ(scene->mRootNode->mNumChildren, 0U);
    ASSERT_EQ(scene->mRootNode->mNumMeshes, 1U);
    EXPECT_EQ(scene->mRootNode->mMeshes[0], 0U);
    EXPECT_EQ(scene->mNumAnimations + scene->mNumTextures + scene->mNumLights + scene->mNumCameras, 0U);

    ASSERT_EQ(scene->mNumMeshes, 1U);
    const aiMesh* mesh = scene->mMeshes[0];
    EXPECT_STREQ(mesh->mName.C_Str(), "pippo");
    EXPECT_EQ(mesh->mPrimitiveTypes, 4U);
    EXPECT_EQ(mesh->mNumVertices, static_cast<unsigned>(survey.mesh.GetPointCount()));
    EXPECT_EQ(mesh->mNumFaces, static_cast<unsigned>(survey.mesh.GetTriangleCount()));
    EXPECT_FALSE(mesh->HasTangentsAndBitangents() || mesh->HasVertexColors(0) || mesh->HasBones() ||
                 mesh->HasTextureCoords(1));
    const TPoint3D origin = RecordedOrigin(folder / "site.obj.origin.json");
    for (const std::int32_t t : {1, survey.mesh.GetTriangleCount()}) {
        std::int32_t d[3];
        ASSERT_TRUE(survey.mesh.GetTriangleIndex(t, d[0], d[1], d[2]));
        const aiFace& face = mesh->mFaces[t - 1];
        ASSERT_EQ(face.mNumIndices, 3U);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(face.mIndices[k], static_cast<unsigned>(d[k] - 1));
            TMeshVertex v;
            ASSERT_TRUE(survey.mesh.GetPoint(d[k], v));
            const aiVector3D& p = mesh->mVertices[face.mIndices[k]];
            EXPECT_FLOAT_EQ(p.x, static_cast<float>(v.x - origin.fX));
            EXPECT_FLOAT_EQ(p.z, static_cast<float>(v.z - origin.fZ));
            EXPECT_FLOAT_EQ(mesh->mNormals[face.mIndices[k]].z, static_cast<float>(v.nz));
            EXPECT_FLOAT_EQ(mesh->mTextureCoords[0][face.mIndices[k]].y, static_cast<float>(v.ty));
        }
    }

    ASSERT_EQ(scene->mNumMaterials, 1U);
    const aiMaterial* mat = scene->mMaterials[0];
    std::vector<std::string> keys;
    for (unsigned i = 0; i < mat->mNumProperties; ++i) keys.emplace_back(mat->mProperties[i]->mKey.C_Str());
    EXPECT_EQ(keys, (std::vector<std::string>{"?mat.name", "$clr.diffuse", "$clr.specular", "$clr.ambient",
                                              "$mat.twosided", "$tex.file"}));
    const aiMaterialProperty* tex = mat->mProperties[5];
    EXPECT_EQ(tex->mSemantic, static_cast<unsigned>(aiTextureType_DIFFUSE));
    EXPECT_EQ(tex->mIndex, 0U);
    EXPECT_EQ(tex->mDataLength, std::string("site.obj_textures/site.png").size() + 5);
    EXPECT_EQ(exporter.GetTextureImagePath(), "site.obj_textures/site.png");
    aiString sName;
    mat->Get(AI_MATKEY_NAME, sName);
    EXPECT_STREQ(sName.C_Str(), "GoogleImage");
    int dTwoSided = 0;
    mat->Get(AI_MATKEY_TWOSIDED, dTwoSided);
    EXPECT_EQ(dTwoSided, 1);
}

TEST_F(TSceneExportTest, LeavesTextureCoordinatesOutWhenTheMeshHasNoneButStillSavesTheImage)
{
    TMeshBuilder untextured;
    testing::BuildMesh(untextured, testing::LoadTileWindow(500, 500, 12, 15));
    ASSERT_FALSE(untextured.IsTextureCoordValid());
    exporter.SetMeshPtr(&untextured);
    const fs::path file = folder / "plain.gltf";
    ASSERT_TRUE(exporter.SaveAs(false, IndexOf("gltf2"), file.string()));
    const aiScene* scene = exporter.GetScene();
    EXPECT_FALSE(scene->mMeshes[0]->HasTextureCoords(0));
    aiString sTexture;
    EXPECT_NE(scene->mMaterials[0]->GetTexture(aiTextureType_DIFFUSE, 0, &sTexture), aiReturn_SUCCESS);
    EXPECT_EQ(scene->mMaterials[0]->mNumProperties, 5U);
    EXPECT_TRUE(fs::exists(folder / "plain.gltf_textures" / "plain.png"));

    // Without local coordinates the vertices are the UTM positions in single precision.
    TMeshVertex v;
    ASSERT_TRUE(untextured.GetPoint(1, v));
    EXPECT_FLOAT_EQ(scene->mMeshes[0]->mVertices[0].y, static_cast<float>(v.y));
}

TEST_F(TSceneExportTest, ExportingTwiceBuildsAFreshScene)
{
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("stl"), (folder / "a.stl").string()));
    TMeshBuilder smaller;
    testing::BuildMesh(smaller, testing::LoadTileWindow(500, 500, 6, 7));
    exporter.SetMeshPtr(&smaller);
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("stl"), (folder / "b.stl").string()));
    EXPECT_EQ(exporter.GetScene()->mMeshes[0]->mNumFaces, static_cast<unsigned>(smaller.GetTriangleCount()));
    EXPECT_EQ(exporter.GetScene()->mMeshes[0]->mNumVertices, 42U);
    EXPECT_EQ(exporter.GetTextureImagePath(), "b.stl_textures/b.png");
}

TEST_F(TSceneExportTest, ALibraryFailureSavesNoTextureAndReportsFalse)
{
    const fs::path file = folder / "missing" / "site.obj";
    EXPECT_FALSE(exporter.SaveAs(true, IndexOf("obj"), file.string()));
    EXPECT_FALSE(fs::exists(folder / "missing"));

    // A destination that is a folder.
    fs::create_directories(folder / "taken.dae");
    EXPECT_FALSE(exporter.SaveAs(true, IndexOf("collada"), (folder / "taken.dae").string()));
    EXPECT_FALSE(fs::exists(folder / "taken.dae_textures"));

    // No mesh: no scene, nothing written.
    exporter.SetMeshPtr(nullptr);
    EXPECT_FALSE(exporter.SaveAs(true, IndexOf("obj"), (folder / "empty.obj").string()));
    EXPECT_FALSE(fs::exists(folder / "empty.obj"));
}

TEST_F(TSceneExportTest, ASurveyWithoutImageBitmapGetsOnlyTheWorldFileInItsTextureFolder)
{
    survey.image->FreeImages();
    const fs::path file = folder / "site.obj";
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("obj"), file.string()));
    EXPECT_EQ(testing::FolderEntries(folder / "site.obj_textures"), std::vector<std::string>{"site.PGW"});
    EXPECT_EQ(testing::ReadWholeFile(folder / "site.obj_textures" / "site.PGW"),
              "0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n");
}

} // namespace
} // namespace varnolt
