/*
 * Tests that the mesh exporter writes a survey's surface in the library's scene formats. Each test
 * takes the fixture's exporter, survey and scratch folder, saves with SaveAs and then either reads
 * the file back with the library's importer or inspects the in-memory scene that GetScene returns
 * after the save. Import, DistinctCorners and FilesBelow let the output be compared with the
 * survey's triangle and point counts and with the exact set of files each format leaves. The
 * exporter keeps state between calls: SetMeshPtr swaps the mesh used by the next SaveAs, and each
 * save rebuilds the scene.
 */
#include "export/TExportError.h"
#include "export/TMeshExport.h"

#include "ExportTestSupport.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BuildRealSurvey;
using testing::FreshScratchFolder;
using testing::RecordedOrigin;
using testing::TTestSurvey;

using TSceneExportTest = testing::TSurveyExportTest;

// Imports a scene file with the library's importer, joining the vertices the file repeats
// per face.
const aiScene* Import(Assimp::Importer& importer, const fs::path& file)
{
    // Joining merges repeated vertices whose attributes all match, so most formats come back with
    // one vertex per survey point. STL corners keep their per-face normals and can stay separate.
    const aiScene* scene = importer.ReadFile(file.string(), aiProcess_JoinIdenticalVertices);
    // On failure this still returns nullptr, so every caller must check it before reading the
    // scene.
    EXPECT_NE(scene, nullptr) << file << ": " << importer.GetErrorString();
    return scene;
}

// The distinct corner positions of a mesh (readers of STL repeat them per face).
std::size_t DistinctCorners(const aiMesh& mesh)
{
    // Positions are compared as exact float triples: corners differing only in normal or texture
    // coordinate count once, but any rounding difference counts them twice.
    std::set<std::tuple<float, float, float>> corners;
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
        corners.emplace(mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z);
    return corners.size();
}

// Every file below a folder, relative to it.
std::set<std::string> FilesBelow(const fs::path& root)
{
    std::set<std::string> names;
    // The walk is recursive, so files in the texture folder appear as
    // "site.obj_textures/site.png". generic_string gives forward slashes on every platform.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).generic_string());
    }
    return names;
}

TEST_F(TSceneExportTest, EveryLibraryFormatWritesTheRealSurveyFacingUpWithItsTexture)
{
    // Formats the library's importer reads back. It has no reader for the others, and its
    // readers fail on its own binary FBX and lose the last index of its binary glTF 1 (also
    // as its command-line tool writes them), and fail on the texture reference of its X3D.
    const std::set<std::string> readable = {"collada", "x",   "obj",   "objnomtl", "stl",    "stlb", "ply",
                                            "plyb",    "3ds", "gltf2", "glb2",     "assbin", "fbxa", "3mf"};
    // Files a format writes besides the scene and its texture folder.
    const std::map<std::string, std::set<std::string>> companions = {
        {"obj", {"site.mtl"}}, {"gltf2", {"site.bin"}}, {"gltf", {"site.bin"}}, {"pbrt", {"textures/site.png"}}};
    int dWritten = 0;
    int dRead = 0;
    // Filter indices run from 1 to GetFormatCount inclusive, and only entries of type EFT_ASSIMP
    // are tried here.
    for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
        if (exporter.GetFormatTypeByFilterIndex(i) != EFT_ASSIMP) continue;
        const std::string sId = exporter.GetFormatIDByFilterIndex(i);
        SCOPED_TRACE(sId);
        // Each format gets its own subfolder so that FilesBelow sees only what that one save
        // produced.
        const fs::path sub = folder / sId;
        fs::create_directories(sub);
        const fs::path file = sub / ("site" + exporter.GetExtensionByFilterIndex(i));
        // A TExportError is recorded and the loop moves on to the next format. A false return
        // instead makes ASSERT_TRUE end the whole test.
        try {
            ASSERT_TRUE(exporter.SaveAs(true, i, file.string()));
        } catch (const TExportError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ++dWritten;
        EXPECT_GT(fs::file_size(file), 0U);
        const std::string sTextures = file.filename().string() + "_textures/";
        // For "obj" the expected set is site.obj, site.obj.origin.json, the texture folder's
        // site.png, site.PGW and site.prj, and site.mtl from companions.
        std::set<std::string> expected = {file.filename().string(), file.filename().string() + ".origin.json",
                                          sTextures + "site.png", sTextures + "site.PGW", sTextures + "site.prj"};
        if (const auto it = companions.find(sId); it != companions.end()) expected.insert(it->second.begin(), it->second.end());
        EXPECT_EQ(FilesBelow(sub), expected);

        // Formats outside the readable set are checked only for the files they leave.
        if (readable.count(sId) == 0) continue;
        Assimp::Importer importer;
        const aiScene* scene = Import(importer, file);
        // Import has already reported the failure. Skipping here leaves dRead short of
        // readable.size(), which fails the final check.
        if (scene == nullptr) continue;
        ++dRead;
        ASSERT_EQ(scene->mNumMeshes, 1U);
        const aiMesh& mesh = *scene->mMeshes[0];
        EXPECT_EQ(mesh.mNumFaces, static_cast<unsigned>(survey.mesh.GetTriangleCount()));
        // Distinct positions rather than mNumVertices, because STL keeps per-face copies.
        EXPECT_EQ(DistinctCorners(mesh), static_cast<std::size_t>(survey.mesh.GetPointCount()));
        // 3MF keeps six significant digits, centimetres a few kilometres from the origin.
        EXPECT_EQ(testing::FacesNotFacingUp(mesh, sId == "3mf" ? 1e-3 : 1e-5), 0);
    }
    // A lower bound, so a library offering more formats still passes.
    EXPECT_GE(dWritten, 22);
    // Every readable format must have been both written and imported.
    EXPECT_EQ(dRead, static_cast<int>(readable.size()));
}

TEST_F(TSceneExportTest, ObjGltfAndStlComeBackWithTheSurveysVertexAndFaceCounts)
{
    // Binary STL gets its own name so it does not overwrite the ASCII STL in the same folder.
    const std::pair<const char*, const char*> cases[] = {{"obj", "site.obj"}, {"gltf2", "site.gltf"}, {"glb2", "site.glb"},
                                                         {"stl", "site.stl"}, {"stlb", "site_b.stl"}, {"plyb", "site.ply"}};
    for (const auto& [szId, szName] : cases) {
        const std::int32_t idx = IndexOf(szId);
        // IndexOf yields a filter index, and a value of 0 or less means the id was not found.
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
        // rfind with position 0 is a prefix test, so stl and stlb skip the exact vertex count.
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
        // Adding the origin written beside the scene turns local coordinates back into survey
        // coordinates. The 1e-3 tolerance absorbs single-precision rounding.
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
        // For "site.gltf" this gives "site.gltf_textures/site.png": the folder is named after the
        // whole file name, the image after its stem.
        const std::string sExpected = std::string(szName) + "_textures/" + fs::path(szName).replace_extension(".png").string();
        EXPECT_EQ(std::string(sTexture.C_Str()), sExpected) << szId;
        // The texture reference is relative to the scene file's folder, so joining it to folder
        // must name an existing file.
        EXPECT_TRUE(fs::is_regular_file(folder / sTexture.C_Str())) << szId << ": " << sTexture.C_Str();
        // Texture coordinates stay inside the image.
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            // Only the horizontal coordinate is bounded here.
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
    // A zero mFlags means the scene carries no flag such as AI_SCENE_FLAGS_INCOMPLETE.
    EXPECT_EQ(scene->mFlags, 0U);
    EXPECT_STREQ(scene->mRootNode->mName.C_Str(), "wp_mesh");
    EXPECT_TRUE(scene->mRootNode->mTransformation.IsIdentity());
    // The mesh hangs on the root's only child, where every writer looks for it.
    EXPECT_EQ(scene->mRootNode->mNumMeshes, 0U);
    ASSERT_EQ(scene->mRootNode->mNumChildren, 1U);
    const aiNode* child = scene->mRootNode->mChildren[0];
    EXPECT_EQ(child->mParent, scene->mRootNode);
    EXPECT_TRUE(child->mTransformation.IsIdentity());
    EXPECT_EQ(child->mNumChildren, 0U);
    ASSERT_EQ(child->mNumMeshes, 1U);
    EXPECT_EQ(child->mMeshes[0], 0U);
    EXPECT_EQ(scene->mNumAnimations + scene->mNumTextures + scene->mNumLights + scene->mNumCameras, 0U);

    ASSERT_EQ(scene->mNumMeshes, 1U);
    const aiMesh* mesh = scene->mMeshes[0];
    EXPECT_STREQ(mesh->mName.C_Str(), "pippo");
    // 4 is aiPrimitiveType_TRIANGLE: the mesh holds triangles only.
    EXPECT_EQ(mesh->mPrimitiveTypes, 4U);
    EXPECT_EQ(mesh->mNumVertices, static_cast<unsigned>(survey.mesh.GetPointCount()));
    EXPECT_EQ(mesh->mNumFaces, static_cast<unsigned>(survey.mesh.GetTriangleCount()));
    EXPECT_FALSE(mesh->HasTangentsAndBitangents() || mesh->HasVertexColors(0) || mesh->HasBones() || mesh->HasTextureCoords(1));
    const TPoint3D origin = RecordedOrigin(folder / "site.obj.origin.json");
    // Only the first and last triangles are checked. Model indices start at 1, scene faces and
    // vertices at 0, hence t - 1 and d[k] - 1.
    for (const std::int32_t t : {1, survey.mesh.GetTriangleCount()}) {
        // The model's triangles run clockwise; the scene's faces are its first, third and
        // second point, and the normals are reversed.
        std::int32_t d[3];
        // Passing d[2] before d[1] stores the model's second point in d[2] and its third in d[1],
        // so d is already in the scene's face order.
        ASSERT_TRUE(survey.mesh.GetTriangleIndex(t, d[0], d[2], d[1]));
        const aiFace& face = mesh->mFaces[t - 1];
        ASSERT_EQ(face.mNumIndices, 3U);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(face.mIndices[k], static_cast<unsigned>(d[k] - 1));
            TMeshVertex v;
            ASSERT_TRUE(survey.mesh.GetPoint(d[k], v));
            const aiVector3D& p = mesh->mVertices[face.mIndices[k]];
            EXPECT_FLOAT_EQ(p.x, static_cast<float>(v.x - origin.fX));
            EXPECT_FLOAT_EQ(p.z, static_cast<float>(v.z - origin.fZ));
            // The model's normal z is negated, and the result must point up.
            EXPECT_FLOAT_EQ(mesh->mNormals[face.mIndices[k]].z, static_cast<float>(-v.nz));
            EXPECT_GT(mesh->mNormals[face.mIndices[k]].z, 0.0F);
            EXPECT_FLOAT_EQ(mesh->mTextureCoords[0][face.mIndices[k]].y, static_cast<float>(v.ty));
            // The vertex's exact place in the picture, measured from the image's outer edges
            // (the world file's origin is the centre of the upper-left 30 m pixel).
            const TWorldFileObject& wf = survey.image->GetWorldFileObject();
            // fXOrigin is the centre of the upper-left 30 m pixel, so half a pixel (15 m) left and
            // up reaches the image's outer edge. With fXOrigin 500015 the left edge is 500000, and
            // a vertex at x 500300 in a 100-pixel-wide image gets u = 300 / 3000 = 0.1.
            const double fLeft = wf.fXOrigin - 15.0, fTop = wf.fYOrigin + 15.0;
            const double w = survey.image->GetWidth(), h = survey.image->GetHeight();
            EXPECT_NEAR(mesh->mTextureCoords[0][face.mIndices[k]].x, (v.x - fLeft) / (30.0 * w), 1e-6);
            // v counts upward from the bottom, so it is one minus the fraction measured down from
            // the top.
            EXPECT_NEAR(mesh->mTextureCoords[0][face.mIndices[k]].y, 1.0 - (fTop - v.y) / (30.0 * h), 1e-6);
        }
    }

    ASSERT_EQ(scene->mNumMaterials, 1U);
    const aiMaterial* mat = scene->mMaterials[0];
    std::vector<std::string> keys;
    for (unsigned i = 0; i < mat->mNumProperties; ++i) keys.emplace_back(mat->mProperties[i]->mKey.C_Str());
    // The properties come in this fixed order, which places the texture file at index 5.
    EXPECT_EQ(keys, (std::vector<std::string>{"?mat.name", "$clr.diffuse", "$clr.specular", "$clr.ambient", "$mat.twosided",
                                              "$tex.file"}));
    const aiMaterialProperty* tex = mat->mProperties[5];
    EXPECT_EQ(tex->mSemantic, static_cast<unsigned>(aiTextureType_DIFFUSE));
    EXPECT_EQ(tex->mIndex, 0U);
    // A string property stores a 4-byte length, the characters and a terminating zero, hence the
    // path length plus 5.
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
    // This mesh is built without texture coordinates, so the scene must leave them out.
    testing::BuildMesh(untextured, testing::LoadTileWindow(500, 500, 12, 15));
    ASSERT_FALSE(untextured.IsTextureCoordValid());
    exporter.SetMeshPtr(&untextured);
    const fs::path file = folder / "plain.gltf";
    ASSERT_TRUE(exporter.SaveAs(false, IndexOf("gltf2"), file.string()));
    const aiScene* scene = exporter.GetScene();
    EXPECT_FALSE(scene->mMeshes[0]->HasTextureCoords(0));
    aiString sTexture;
    EXPECT_NE(scene->mMaterials[0]->GetTexture(aiTextureType_DIFFUSE, 0, &sTexture), aiReturn_SUCCESS);
    // These are the same properties as in the textured case, minus "$tex.file".
    EXPECT_EQ(scene->mMaterials[0]->mNumProperties, 5U);
    EXPECT_TRUE(fs::exists(folder / "plain.gltf_textures" / "plain.png"));

    // Even without local coordinates the vertices lie around the local origin: single
    // precision would keep only half a metre of UTM northings.
    TMeshVertex v;
    ASSERT_TRUE(untextured.GetPoint(1, v));
    const TPoint3D origin = RecordedOrigin(file.string() + ".origin.json");
    // The origin's northing is above four million, so subtracting it is what keeps the float
    // vertex y exact enough to match.
    EXPECT_GT(origin.fY, 4.0e6);
    EXPECT_FLOAT_EQ(scene->mMeshes[0]->mVertices[0].y, static_cast<float>(v.y - origin.fY));
}

TEST_F(TSceneExportTest, ExportingTwiceBuildsAFreshScene)
{
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("stl"), (folder / "a.stl").string()));
    TMeshBuilder smaller;
    testing::BuildMesh(smaller, testing::LoadTileWindow(500, 500, 6, 7));
    exporter.SetMeshPtr(&smaller);
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("stl"), (folder / "b.stl").string()));
    // The second scene reflects the smaller mesh, not the one from the first save.
    EXPECT_EQ(exporter.GetScene()->mMeshes[0]->mNumFaces, static_cast<unsigned>(smaller.GetTriangleCount()));
    EXPECT_EQ(exporter.GetScene()->mMeshes[0]->mNumVertices, 42U);
    // The texture path follows the second file's name.
    EXPECT_EQ(exporter.GetTextureImagePath(), "b.stl_textures/b.png");
}

TEST_F(TSceneExportTest, AFailedWriteNamesTheReasonAndLeavesNothing)
{
    // A missing folder is not created, a destination that is a folder stays one; the message
    // carries the system's reason.
    fs::create_directories(folder / "taken.dae");
    // Each destination is paired with the system's message that the error text must contain.
    const std::pair<fs::path, const char*> cases[] = {{folder / "missing" / "site.obj", "No such file or directory"},
                                                      {folder / "taken.dae", "Is a directory"}};
    for (const auto& [file, szReason] : cases) {
        // The extension picks the format: ".obj" uses obj, and the folder named taken.dae uses
        // collada.
        const std::string sId = file.extension() == ".obj" ? "obj" : "collada";
        try {
            exporter.SaveAs(true, IndexOf(sId), file.string());
            // Reached only when SaveAs returned without throwing.
            ADD_FAILURE() << file << " was reported as written";
        } catch (const TExportError& e) {
            EXPECT_NE(std::string(e.what()).find(szReason), std::string::npos) << e.what();
            // The message must also name the destination path.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // Only the pre-made folder remains: no "missing" folder was created and no partial file was
    // left.
    EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"taken.dae"});
    EXPECT_TRUE(fs::is_empty(folder / "taken.dae"));

    // No mesh: nothing to write, which is no failure to write.
    exporter.SetMeshPtr(nullptr);
    // With no mesh, SaveAs returns false without throwing and writes nothing.
    EXPECT_FALSE(exporter.SaveAs(true, IndexOf("obj"), (folder / "empty.obj").string()));
    EXPECT_FALSE(fs::exists(folder / "empty.obj"));
}

TEST_F(TSceneExportTest, ASurveyWithoutImageBitmapGetsOnlyTheWorldFileInItsTextureFolder)
{
    // Freeing the bitmaps leaves the world file data, so the texture folder still gets the world
    // file and projection but no image.
    survey.image->FreeImages();
    const fs::path file = folder / "site.obj";
    ASSERT_TRUE(exporter.SaveAs(true, IndexOf("obj"), file.string()));
    EXPECT_EQ(testing::FolderEntries(folder / "site.obj_textures"), (std::vector<std::string>{"site.PGW", "site.prj"}));
    // The world file still has six lines, each written with seven decimals and CRLF endings.
    EXPECT_EQ(testing::ReadWholeFile(folder / "site.obj_textures" / "site.PGW"),
              "0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n0.0000000\r\n");
}

} // namespace
} // namespace varnolt
