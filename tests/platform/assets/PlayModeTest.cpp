// Initialisation in every play mode, the manifest update without the network, and loads of
// raw files and templates from built-in files, sources and the cache.
#include "platform/engine/GameObject.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/AssetsFixture.h"

namespace assetstest {
namespace {

// The template's name equals the location it is loaded by, which the tests compare with the loaded
// object and its instance.
constexpr const char* kTemplate = R"({"name":"HotUpdatePrefab","children":[{"name":"Child"}]})";

class PlayModeTest : public AssetsTest {
protected:
    // Gives the existing package or creates it. CreatePackage throws on a name already in use, so
    // a plain create could not be called twice within one manager's life.
    std::shared_ptr<AssetPackage> Package(const std::string& name = "ResourcePackage") {
        auto package = AssetManager::TryGetPackage(name);
        return package ? package : AssetManager::CreatePackage(name);
    }
    // Writes version 1.0 of both packages as built-in files. The last argument of the second build
    // picks the assets to encrypt: "HotUpdate*" matches HotUpdatePrefab and leaves Other plain, so
    // one package holds both sorts of bundle.
    void BuildOffline() {
        Build("DefaultPackage", "RawFileBuildPipeline", "1.0", {{"HotUpdate.dll", "code bytes"}},
              Builtin("DefaultPackage"));
        Build("ResourcePackage", "BuiltinBuildPipeline", "1.0",
              {{"HotUpdatePrefab.json", kTemplate}, {"Other.json", R"({"name":"Other"})"}}, Builtin("ResourcePackage"),
              {"HotUpdate*"});
    }
    // Runs frames until the handle is done, which covers failure as well as success. The caller
    // has to check IsValid or Status before using the result.
    std::shared_ptr<RawFileHandle> LoadRaw(std::shared_ptr<AssetPackage> package, const std::string& location) {
        auto handle = package->LoadRawFileAsync(location);
        EXPECT_TRUE(RunUntil([&] { return handle->IsDone(); }));
        return handle;
    }
    std::shared_ptr<AssetHandle> LoadAsset(std::shared_ptr<AssetPackage> package, const std::string& location) {
        auto handle = package->LoadAssetAsync(location);
        EXPECT_TRUE(RunUntil([&] { return handle->IsDone(); }));
        return handle;
    }
};

TEST_F(PlayModeTest, EveryPlayModeInitialises) {
    BuildOffline();
    platform::fs::CreateDirectory(_dir / "data" / "PackageSources" / "ResourcePackage");
    testsupport::WriteFile(_dir / "data" / "PackageSources" / "ResourcePackage" / "HotUpdatePrefab.json", kTemplate);

    struct Case {
        const char* name;
        // A factory rather than ready parameters, because the editor case calls SimulateBuild on
        // the manager, and that has to happen after the restart in the loop below.
        std::function<std::shared_ptr<InitializeParameters>()> parameters;
        std::optional<std::string> version;  // of the manifest once initialised
    };
    // Loopback port 1 stands for a server that is not there. Host and web mode still have to
    // initialise, so neither may depend on an answer from the remote at this stage.
    auto remote = std::make_shared<TestRemote>("http://127.0.0.1:1", "http://127.0.0.1:1");
    std::vector<Case> cases{
        {"editor",
         [] {
             auto p = std::make_shared<EditorSimulateModeParameters>();
             p->SimulateManifestFilePath = AssetManager::SimulateBuild("BuiltinBuildPipeline", "ResourcePackage");
             return p;
         },
         "Simulate"},
        {"offline", [] { return std::make_shared<OfflinePlayModeParameters>(); }, "1.0"},
        {"host, built-in manifest until one is fetched",
         [&] {
             auto p = std::make_shared<HostPlayModeParameters>();
             p->RemoteServices = remote;
             p->BuildinQueryServices = std::make_shared<TestQuery>();
             return p;
         },
         "1.0"},
        {"web, nothing before a manifest update",
         [&] {
             auto p = std::make_shared<WebPlayModeParameters>();
             p->RemoteServices = remote;
             return p;
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each mode: a package that has been initialised refuses a second
        // initialisation, as the end of the loop shows.
        platform::services::Context::Restart({.assets = true});
        auto package = Package();
        auto init = Finish(package->InitializeAsync(c.parameters()));
        EXPECT_EQ(init->Status(), EOperationStatus::Succeeded) << init->Error();
        EXPECT_EQ(package->InitializeStatus(), EOperationStatus::Succeeded);
        EXPECT_EQ(package->GetPackageVersion(), c.version);
        // Refused by an exception in the call itself, not by a failed operation, and whatever mode
        // the new parameters ask for.
        EXPECT_THROW(package->InitializeAsync(std::make_shared<OfflinePlayModeParameters>()),
                     platform::InvalidOperationException);
    }
}

// Missing parameters or services are found before any work starts: the call throws and the status
// stays None instead of becoming Failed. Offline mode is absent here because it needs no service.
TEST_F(PlayModeTest, ParametersWithoutTheServicesTheModeNeedsAreRefused) {
    auto package = Package();
    EXPECT_THROW(package->InitializeAsync(nullptr), platform::ArgumentException);
    EXPECT_THROW(package->InitializeAsync(std::make_shared<HostPlayModeParameters>()), platform::ArgumentException);
    EXPECT_THROW(package->InitializeAsync(std::make_shared<WebPlayModeParameters>()), platform::ArgumentException);
    EXPECT_THROW(package->InitializeAsync(std::make_shared<EditorSimulateModeParameters>()), platform::ArgumentException);
    EXPECT_EQ(package->InitializeStatus(), EOperationStatus::None);
}

TEST_F(PlayModeTest, AnInitialisationAfterAFailedOneStartsAnew) {
    auto package = Package();
    // Nothing has been built yet, so the version file is missing. The error has to name both the
    // package and that file.
    auto failed = Finish(package->InitializeAsync(std::make_shared<OfflinePlayModeParameters>()));
    EXPECT_EQ(failed->Status(), EOperationStatus::Failed);
    EXPECT_NE(failed->Error().find("ResourcePackage"), std::string::npos) << failed->Error();
    EXPECT_NE(failed->Error().find("PackageManifest_ResourcePackage.version"), std::string::npos) << failed->Error();
    EXPECT_EQ(package->InitializeStatus(), EOperationStatus::Failed);

    BuildOffline();
    // The same package object is used again. A failed initialisation does not block the next one,
    // in contrast to a successful one.
    auto again = Finish(package->InitializeAsync(std::make_shared<OfflinePlayModeParameters>()));
    EXPECT_EQ(again->Status(), EOperationStatus::Succeeded) << again->Error();
    EXPECT_EQ(package->GetPackageVersion(), "1.0");
}

TEST_F(PlayModeTest, OfflineLoadsRawFilesAndTemplatesFromTheBuiltinFilesDecryptingOnlyEncryptedBundles) {
    BuildOffline();
    // One service shared by both packages records the calls it gets, so its counts cover the raw
    // file as well as the bundles.
    auto decryption = std::make_shared<TestDecryption>();
    auto code = Package("DefaultPackage");
    auto resources = Package("ResourcePackage");
    for (auto& package : {code, resources}) {
        auto parameters = std::make_shared<OfflinePlayModeParameters>();
        parameters->DecryptionServices = decryption;
        ASSERT_EQ(Finish(package->InitializeAsync(parameters))->Status(), EOperationStatus::Succeeded);
    }

    auto raw = LoadRaw(code, "HotUpdate.dll");
    ASSERT_TRUE(raw->IsValid()) << raw->LastError();
    EXPECT_EQ(raw->GetRawFileText(), "code bytes");

    auto prefab = LoadAsset(resources, "HotUpdatePrefab");
    ASSERT_TRUE(prefab->IsValid()) << prefab->LastError();
    // One recorded call after two loads: the raw file did not go through the decryption service,
    // the encrypted bundle did.
    ASSERT_EQ(decryption->files.size(), 1u);
    EXPECT_NE(decryption->files[0].BundleName.find("HotUpdatePrefab"), std::string::npos);
    auto manifest = PackageManifest::Parse(
        testsupport::ReadFile(Builtin("ResourcePackage") / ManifestFileName("ResourcePackage", "1.0")),
        "ResourcePackage");
    // The service is handed the CRC of the decrypted content as the manifest states it, not the
    // CRC of the encrypted file on disk.
    EXPECT_EQ(Crc32Text(decryption->files[0].ConentCRC), manifest.FileOfAsset("HotUpdatePrefab")->ContentCRC32);

    // Added after the end: at once. The instance has no parent.
    platform::engine::GameObject* made = nullptr;
    // The handle is already done, so the callback runs inside AddCompleted and the pointer is set
    // before the next line looks at it.
    prefab->AddCompleted([&](AssetHandle& handle) { made = handle.InstantiateSync(); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "HotUpdatePrefab(Clone)");
    EXPECT_EQ(made->parent(), nullptr);

    auto other = LoadAsset(resources, "Other");
    EXPECT_TRUE(other->IsValid()) << other->LastError();
    EXPECT_EQ(decryption->files.size(), 1u) << "a plain bundle reached the bundle-loading service";

    // An unknown location gives a failed handle instead of an exception, and instantiating from it
    // yields null.
    auto missing = LoadAsset(resources, "Nowhere");
    EXPECT_EQ(missing->Status(), EOperationStatus::Failed);
    EXPECT_EQ(missing->InstantiateSync(), nullptr);

    // The kept stream is closed when the package is unloaded.
    ASSERT_EQ(decryption->streams.size(), 1u);
    // The decrypting stream stays open for as long as the bundle is loaded, and destroying the
    // manager closes it.
    EXPECT_FALSE(decryption->streams[0]->Closed());
    AssetManager::Destroy();
    EXPECT_TRUE(decryption->streams[0]->Closed());
}

TEST_F(PlayModeTest, AnEncryptedBundleWhoseContentDoesNotMatchItsCrcFailsToLoad) {
    // The pattern "*" encrypts everything, and with a single source the first file in the manifest
    // is the bundle to change.
    auto manifest = Build("ResourcePackage", "BuiltinBuildPipeline", "1.0", {{"HotUpdatePrefab.json", kTemplate}},
                          Builtin("ResourcePackage"), {"*"});
    // Same size, other bytes: the manifest's content CRC no longer matches.
    auto path = Builtin("ResourcePackage") / manifest.Files[0].FileName;
    auto bytes = testsupport::ReadFile(path);
    // Flips the lowest bit of the middle byte; a byte 0x41 would become 0x40. The length stays the
    // same, so a check of the size alone would not notice.
    bytes[bytes.size() / 2] ^= 0x01;
    testsupport::WriteFile(path, bytes);
    auto parameters = std::make_shared<OfflinePlayModeParameters>();
    parameters->DecryptionServices = std::make_shared<TestDecryption>();
    auto package = Package();
    // Initialising still succeeds: the content is checked when the bundle is loaded, and the
    // failure shows up on the handle.
    ASSERT_EQ(Finish(package->InitializeAsync(parameters))->Status(), EOperationStatus::Succeeded);
    auto handle = LoadAsset(package, "HotUpdatePrefab");
    EXPECT_EQ(handle->Status(), EOperationStatus::Failed);
    EXPECT_NE(handle->LastError().find("CRC"), std::string::npos) << handle->LastError();
}

TEST_F(PlayModeTest, EditorSimulationIndexesTheSourcesAsThePipelineWould) {
    auto sources = _dir / "data" / "PackageSources";
    testsupport::WriteFile(sources / "DefaultPackage" / "HotUpdate.dll", "dll");
    testsupport::WriteFile(sources / "ResourcePackage" / "HotUpdatePrefab.json", kTemplate);
    // A package without sources and an unknown pipeline are both refused by exceptions, the latter
    // as a bad argument.
    EXPECT_THROW(AssetManager::SimulateBuild("BuiltinBuildPipeline", "Missing"), platform::Exception);
    EXPECT_THROW(AssetManager::SimulateBuild("OtherPipeline", "DefaultPackage"), platform::ArgumentException);

    auto rawPath = AssetManager::SimulateBuild("RawFileBuildPipeline", "DefaultPackage");
    auto raw = PackageManifest::Parse(testsupport::ReadFile(rawPath), "DefaultPackage");
    // The raw pipeline keeps the extension in the location, while the other one drops it:
    // "HotUpdatePrefab.json" is found as "HotUpdatePrefab" only.
    ASSERT_NE(raw.FileOfAsset("HotUpdate.dll"), nullptr);
    auto builtinPath = AssetManager::SimulateBuild("BuiltinBuildPipeline", "ResourcePackage");
    auto builtin = PackageManifest::Parse(testsupport::ReadFile(builtinPath), "ResourcePackage");
    ASSERT_NE(builtin.FileOfAsset("HotUpdatePrefab"), nullptr);
    EXPECT_EQ(builtin.FileOfAsset("HotUpdatePrefab.json"), nullptr);

    auto code = Package("DefaultPackage");
    auto editor = std::make_shared<EditorSimulateModeParameters>();
    editor->SimulateManifestFilePath = rawPath;
    ASSERT_EQ(Finish(code->InitializeAsync(editor))->Status(), EOperationStatus::Succeeded);
    EXPECT_EQ(LoadRaw(code, "HotUpdate.dll")->GetRawFileText(), "dll");

    auto resources = Package("ResourcePackage");
    editor = std::make_shared<EditorSimulateModeParameters>();
    editor->SimulateManifestFilePath = builtinPath;
    ASSERT_EQ(Finish(resources->InitializeAsync(editor))->Status(), EOperationStatus::Succeeded);
    auto prefab = LoadAsset(resources, "HotUpdatePrefab");
    ASSERT_TRUE(prefab->IsValid()) << prefab->LastError();
    EXPECT_EQ(prefab->AssetObject()->name(), "HotUpdatePrefab");

    // Nothing counts as missing.
    EXPECT_EQ(resources->CreateResourceDownloader(10, 3, 10)->TotalDownloadCount(), 0);
}

// Puts the manifests of versions 1.0 and 2.0 side by side in the built-in folder; their file names
// differ by version.
TEST_F(PlayModeTest, ManifestUpdateWithoutANetwork) {
    BuildOffline();
    Build("ResourcePackage", "BuiltinBuildPipeline", "2.0", {{"HotUpdatePrefab.json", kTemplate}},
          Builtin("ResourcePackage"));
    // Sets the version file back to 1.0 so that initialising picks the older manifest and leaves
    // 2.0 to be reached by an update.
    testsupport::WriteFile(Builtin("ResourcePackage") / VersionFileName("ResourcePackage"), "1.0");
    auto package = Package();
    ASSERT_EQ(Finish(package->InitializeAsync(std::make_shared<OfflinePlayModeParameters>()))->Status(),
              EOperationStatus::Succeeded);

    struct Case {
        std::optional<std::string> version;
        bool succeeds;
        std::optional<std::string> after;
    };
    // The steps run in order on one package, so each starts from the version the step before left.
    // No version and an empty one both keep the current manifest; the last step shows that this
    // means the active 2.0, not the 1.0 in the version file. An unknown version fails and leaves
    // 2.0 in place.
    for (const auto& c : std::vector<Case>{{std::nullopt, true, "1.0"},
                                           {"", true, "1.0"},
                                           {"2.0", true, "2.0"},
                                           {"9.9", false, "2.0"},
                                           {std::nullopt, true, "2.0"}}) {
        SCOPED_TRACE(c.version.value_or("(none)"));
        auto update = Finish(package->UpdatePackageManifestAsync(c.version, true, 60));
        EXPECT_EQ(update->Status() == EOperationStatus::Succeeded, c.succeeds) << update->Error();
        if (!c.succeeds) {
            EXPECT_NE(update->Error().find("9.9"), std::string::npos) << update->Error();
        }
        EXPECT_EQ(package->GetPackageVersion(), c.after);
    }
}

// Offline mode takes a missing version as "keep the current one"; these two modes treat it as an
// error, for an absent and an empty text alike.
TEST_F(PlayModeTest, HostAndWebModeFailAManifestUpdateWithoutAVersion) {
    for (bool web : {false, true}) {
        platform::services::Context::Restart({.assets = true});
        std::shared_ptr<InitializeParameters> parameters;
        auto remote = std::make_shared<TestRemote>("http://127.0.0.1:1", "http://127.0.0.1:1");
        if (web) {
            auto p = std::make_shared<WebPlayModeParameters>();
            p->RemoteServices = remote;
            parameters = p;
        } else {
            // The query service is left out: host mode requires the remote services but
            // initialises without this one, even with no built-in files present.
            auto p = std::make_shared<HostPlayModeParameters>();
            p->RemoteServices = remote;
            parameters = p;
        }
        auto package = Package();
        ASSERT_EQ(Finish(package->InitializeAsync(parameters))->Status(), EOperationStatus::Succeeded);
        for (std::optional<std::string> version : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
            // The call itself does not throw; the refusal arrives as a failed operation whose
            // error says that the version is missing.
            auto update = Finish(package->UpdatePackageManifestAsync(version, true, 60));
            EXPECT_EQ(update->Status(), EOperationStatus::Failed);
            EXPECT_NE(update->Error().find("No package version"), std::string::npos) << update->Error();
        }
    }
}

}  // namespace
}  // namespace assetstest
