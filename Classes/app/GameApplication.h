#pragma once

#include <string>
#include <vector>

#include "engine/core/Application.h"

// The game's entry into the engine: launch, background and foreground.
class GameApplication : public engine::Application {
public:
    GameApplication();
    // Runs the enter-background hook once more; its save is skipped when already done.
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The folders the launch searches for bare file names, in its order.
    static const std::vector<std::string>& SearchPaths();
    // What the engine is told before anything is made: the design resolution every layout is
    // written in, the folder of the user's data the store lives in, and the program's name.
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;
    static constexpr const char* kDataFolderName = "pelko";
    static constexpr const char* kProgramName = "pelko";

    bool IsBackgroundSaved() const { return backgroundSaved; }

private:
    // Keeps a second background event without a foreground between from saving again.
    bool backgroundSaved = false;
};
