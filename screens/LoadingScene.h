// The first screen of a run: a progress bar while the seven sprite-sheet textures and the title
// animation load in the background; it starts the promotion catalogue, registers the sprite frames
// once every texture is in, and goes Home 20 frames later. The back key does nothing here.
#pragma once

#include <vector>

#include "engine/gfx/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"

class LoadingScene : public eng::Layer {
public:
    /// Seven textures and one animation file.
    static constexpr int kTotalLoads = 8;
    static constexpr int kFramesBeforeHome = 20;
    static const char* const kSheets[7];
    static constexpr const char* kArmatureFile = "homeTitle.ExportJson";
    /// Pictures Home shows at once, decoded during the wait so Home finds them in the cache (not
    /// counted on the bar: a Home built before one finishes simply decodes it itself).
    static const char* const kHomePictures[1];
    /// The pictures of this screen's layout, dropped from the texture cache as it goes Home.
    static const char* const kOwnPictures[3];

    /// Adds the script command `waitloaded`: runs frames until the loading screen has gone Home (at
    /// most 30 s), so scripted headless runs, which step faster than the loads finish, stay repeatable.
    static void registerScriptCommand();

    static eng::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    const char* typeName() const override { return "LoadingScene"; }

    void initObject();
    /// Starts the eight background loads and Home's pictures (virtual so a test can count
    /// completions it delivers itself).
    virtual void loadFile();
    void loadingPngCallBack(eng::Texture2D* texture);
    void loadingArmatureFile(float progress);
    void update(float dt) override;

    int loadedCount = 0;
    int framesAfterLoading = 0;
    eng::LoadingBar* progressBar = nullptr;

private:
    /// Home's pictures, held from their load until this screen goes, so nothing frees them between.
    std::vector<eng::RefPtr<eng::Texture2D>> homePictures_;
};
