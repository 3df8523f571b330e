// Every asset name the game looks up, in one place: the layouts with the node paths each screen
// finds (and of which widget type, and how it must start out), the sprite sheets and the frames the
// code names, the font, the sound files and the title animation. The asset tests check them all.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/SoundEffect.h"

namespace assets {

/// The widget or node type a screen casts a looked-up node to. `Node` accepts any node.
enum class Kind { Node, Sprite, Text, Button, ImageView, LoadingBar, Layout, ListView, PageView };

/// How the screen expects the node when the layout has just been loaded.
enum class Start {
    Any,          // the screen sets it itself
    Shown,        // visible
    Hidden,       // invisible until the screen shows it
    Collapsed,    // scale 0 (grown by the screen)
    Transparent,  // opacity 0 (faded in by the screen)
};

struct NodeName {
    std::string path;  // child names from the layout's root, joined by '/'
    Kind kind = Kind::Node;
    Start start = Start::Any;
};

struct LayoutNames {
    std::string layout;  // bare name, read as res/csb/<layout>.json
    std::vector<NodeName> nodes;
};

/// Test names print the layout's name.
inline void PrintTo(const LayoutNames& names, std::ostream* os) { *os << names.layout; }

inline const char* kindName(Kind k) {
    switch (k) {
        case Kind::Node:
            return "Node";
        case Kind::Sprite:
            return "Sprite";
        case Kind::Text:
            return "Text";
        case Kind::Button:
            return "Button";
        case Kind::ImageView:
            return "ImageView";
        case Kind::LoadingBar:
            return "LoadingBar";
        case Kind::Layout:
            return "Layout";
        case Kind::ListView:
            return "ListView";
        case Kind::PageView:
            return "PageView";
    }
    return "?";
}

/// The twelve statistic groups of the quit dialog and the statistics screen, each with a "numText".
inline const std::vector<std::string>& statisticGroups() {
    static const std::vector<std::string> groups = {
        "totalTime",      "totalBet",   "highestCash",     "averageBet", "winRatio",      "blackjackRatio",
        "surrenderRatio", "splitRatio", "doubledownRatio", "pushRatio",  "bestWinStreak", "highestWinCash"};
    return groups;
}

namespace detail {

using K = Kind;
using S = Start;

/// A hand's count display: the slot with its number and glow frame, the light and the result banner.
inline void countDisplay(std::vector<NodeName>& out, const std::string& at, Start start) {
    out.push_back({at, K::Node, start});
    out.push_back({at + "/slot", K::Sprite, S::Shown});
    out.push_back({at + "/slot/numText", K::Text});
    out.push_back({at + "/slot/frame", K::Sprite});
    out.push_back({at + "/light", K::Sprite, S::Hidden});
    out.push_back({at + "/bar", K::ImageView, S::Hidden});
    out.push_back({at + "/bar/text", K::Text});
}

inline void statistics(std::vector<NodeName>& out, const std::string& parent) {
    for (const std::string& g : statisticGroups()) {
        out.push_back({parent + "/" + g, K::Node});
        out.push_back({parent + "/" + g + "/numText", K::Text});
    }
}

inline LayoutNames gameScene() {
    const std::string g = "bg/gameNode";
    std::vector<NodeName> n = {
        {"bg", K::Node},
        {g, K::Node, S::Shown},
        {g + "/chipNode", K::Node, S::Shown},
        {g + "/computerPokerCountSlot", K::Sprite, S::Hidden},
        {g + "/computerPokerCountSlot/numText", K::Text},
        {g + "/computerPokerCountSlot/frame", K::Sprite},
        {g + "/betChipMoneyNumText", K::Text, S::Hidden},
        {g + "/splitNode", K::Node, S::Hidden},
        {g + "/splitNode/arrow", K::Node},
        {g + "/showHand", K::Node, S::Transparent},
        {g + "/getAllChips", K::Node, S::Collapsed},
    };
    countDisplay(n, g + "/playerPokerCountNode", S::Hidden);
    countDisplay(n, g + "/splitNode/pokerCountNode1", S::Shown);
    countDisplay(n, g + "/splitNode/pokerCountNode2", S::Shown);
    return {"gameScene", n};
}

inline LayoutNames functionLayer() {
    std::vector<NodeName> n = {
        {"topBar", K::Node, S::Shown},
        {"topBar/homeButton", K::Button, S::Shown},
        {"topBar/shopButton", K::Button, S::Shown},
        {"topBar/soundButton", K::Button, S::Shown},
        {"topBar/soundButton/ban", K::Node},
        {"topBar/moneyBar", K::ImageView, S::Shown},
        {"topBar/moneyBar/numText", K::Text},
        {"topBar/levelText", K::Text, S::Shown},
        {"topBar/progressBarPosNode", K::Node},
        {"gameButtonNode", K::Node, S::Shown},
        {"buyInsuranceNode", K::Node, S::Hidden},
        {"buyInsuranceNode/yesButton", K::Button},
        {"buyInsuranceNode/noButton", K::Button},
        {"buyInsuranceNode/bar", K::ImageView},
        {"buyInsuranceNode/text", K::Text},
        {"winNode", K::Node, S::Hidden},
        {"winNode/light", K::Node},
        {"winNode/bg", K::Node},
        {"winNode/bg/numText", K::Text},
        {"levelUpBar", K::Node, S::Hidden},
        {"levelUpBar/text1", K::Text},
        {"levelUpBar/text2", K::Text},
        {"noBlackjackBar", K::Node, S::Hidden},
    };
    for (const char* b : {"dealButton", "doubleButton", "hitButton", "splitButton", "standButton", "surrenderButton"}) {
        n.push_back({std::string("gameButtonNode/") + b, K::Button});
        n.push_back({std::string("gameButtonNode/") + b + "/keyText", K::Text, S::Hidden});  // until a key is used
    }
    for (const char* b : {"yesButton", "noButton"})
        n.push_back({std::string("buyInsuranceNode/") + b + "/keyText", K::Text, S::Hidden});
    return {"functionLayer", n};
}

inline LayoutNames closeGameDialogLayer() {
    std::vector<NodeName> n = {
        {"bg", K::Node, S::Shown},
        {"bg/yesButton", K::Button, S::Shown},
        {"bg/noButton", K::Button, S::Shown},
        {"bg/text", K::Text, S::Shown},
    };
    statistics(n, "bg");
    return {"closeGameDialogLayer", n};
}

inline LayoutNames loadingScene() {
    return {"loadingScene", {{"bg", K::Node, S::Shown}, {"bg/loadingBar", K::LoadingBar, S::Shown}}};
}

inline LayoutNames homeScene() {
    std::vector<NodeName> n = {
        {"bg", K::Node, S::Shown},
        {"bg/shopButton", K::Button, S::Shown},
        {"bg/startButton", K::Button, S::Shown},
        {"bg/startButton/light", K::Node, S::Shown},
        {"bg/startButton/icon", K::Node, S::Shown},
        {"bg/gameCenterButton", K::Button, S::Shown},
        {"bg/settingButton", K::Button, S::Shown},
        {"bg/onlineButton", K::Button, S::Shown},
        {"bg/functionNode", K::Node, S::Hidden},
        {"bg/functionNode/shelter", K::Node},
        {"bg/functionNode/soundButton/ban", K::Node},
        {"bg/shopLight", K::Node, S::Shown},
        {"bg/dailyRewardsNode", K::Node},
        {"bg/dailyRewardsNode/collectButton", K::Button},
        {"bg/dailyRewardsNode/light", K::Node},
        {"bg/dailyRewardsNode/text", K::Text},
    };
    for (const char* b : {"moreGameButton", "statisticsButton", "helpButton", "soundButton"}) {
        n.push_back({std::string("bg/functionNode/") + b, K::Button});
        n.push_back({std::string("bg/functionNode/") + b + "/icon", K::Node});
    }
    for (const char* b : {"gameCenterButton", "settingButton"})
        n.push_back({std::string("bg/") + b + "/icon", K::Node});
    return {"homeScene", n};
}

inline LayoutNames shopScene() {
    return {"shopScene",
            {
                {"bg", K::Node, S::Shown},
                {"bg/topBar", K::Node, S::Shown},
                {"bg/topBar/closeButton", K::Button, S::Shown},
                {"bg/topBar/moneyBar", K::ImageView, S::Shown},
                {"bg/topBar/moneyBar/numText", K::Text, S::Shown},
                {"bg/videoButton", K::Button, S::Shown},
                {"bg/videoButton/numText", K::Text, S::Shown},
                {"bg/buy1Button", K::Button, S::Shown},
                {"bg/buy2Button", K::Button, S::Shown},
                {"bg/buy3Button", K::Button, S::Shown},
                {"bg/moreGameButton", K::Button, S::Shown},
                {"bg/videoLight", K::Node, S::Shown},
                {"bg/freeNode", K::Node, S::Hidden},
                {"bg/freeNode/contentText", K::Text},
                {"bg/freeNode/contentText/timeText", K::Text},
            }};
}

inline LayoutNames statisticsScene() {
    std::vector<NodeName> n = {
        {"shelter", K::Node, S::Shown},
        {"shelter/backButton", K::Button, S::Shown},
        {"shelter/backButton/icon", K::Node, S::Shown},
        {"shelter/coachRow", K::ImageView, S::Shown},
        {"shelter/coachRow/coachSwitch", K::Button, S::Shown},
        {"shelter/coachRow/coachSwitch/knob", K::Sprite, S::Shown},
    };
    statistics(n, "shelter");
    return {"statisticsScene", n};
}

inline LayoutNames helpScene() {
    std::vector<NodeName> n = {
        {"bg", K::Node, S::Shown},
        {"bg/backButton", K::Button, S::Shown},
        {"bg/backButton/icon", K::Node, S::Shown},
        {"bg/dotNode", K::Node, S::Shown},
        {"bg/pageView", K::PageView, S::Shown},
    };
    for (int i = 1; i <= 7; ++i) {
        n.push_back({"bg/dotNode/dot" + std::to_string(i), K::Sprite, S::Shown});
        n.push_back({"bg/pageView/page" + std::to_string(i), K::Node, S::Shown});
    }
    const std::string p1 = "bg/pageView/page1", p2 = "bg/pageView/page2";
    for (const std::string& page : {p1, p2}) {
        n.push_back({page + "/hand", K::Sprite, S::Shown});
        n.push_back({page + "/hand/circle", K::Node});
    }
    for (const char* piece : {"get", "arrow", "line", "slot"}) n.push_back({p1 + "/" + piece, K::Node});
    for (int k = 1; k <= 6; ++k) n.push_back({p1 + "/chip" + std::to_string(k), K::Node, S::Shown});
    return {"helpScene", n};
}

inline LayoutNames moreGameScene() {
    return {"moreGameScene",
            {
                {"bg", K::Node, S::Shown},
                {"bg/topBarLayout", K::Node, S::Shown},
                {"bg/topBarLayout/backButton", K::Button, S::Shown},
                {"bg/AppListView", K::ListView, S::Shown},
                {"bg/AppListView/contentLayout", K::Layout, S::Shown},
                {"bg/AppListView/contentLayout/lineLayout", K::Node},
            }};
}

inline LayoutNames appPushDialogLayer() {
    return {"appPushDialogLayer",
            {
                {"shelterLayer", K::Node, S::Shown},
                {"bg", K::Node, S::Shown},
                {"bg/closeButton", K::Button, S::Shown},
                {"bg/playButton", K::Button, S::Shown},
                {"bg/appIcon", K::Sprite, S::Shown},
                {"bg/nameText", K::Text, S::Shown},
            }};
}

}  // namespace detail

/// The ten layouts and the names each screen looks up in its own.
inline const std::vector<LayoutNames>& layouts() {
    static const std::vector<LayoutNames> all = {
        detail::loadingScene(),         detail::homeScene(),         detail::gameScene(),       detail::functionLayer(),
        detail::closeGameDialogLayer(), detail::shopScene(),         detail::statisticsScene(), detail::helpScene(),
        detail::moreGameScene(),        detail::appPushDialogLayer()};
    return all;
}

/// The layouts shown before the sprite sheets are loaded: they may only name picture files.
inline const std::vector<std::string>& layoutsBeforeSheets() {
    static const std::vector<std::string> names = {"loadingScene"};
    return names;
}

/// The seven sprite sheets, in the loading screen's order (<name>.png and <name>.plist).
inline const std::vector<std::string>& spriteSheets() {
    static const std::vector<std::string> names = {"dialog_material", "function_material", "game_material",
                                                   "help_material",   "home_material",     "more_game_material",
                                                   "shop_material"};
    return names;
}

/// Frames the code names (not counting the ones layouts name, which are read from the files).
inline const std::vector<std::string>& codeFrames() {
    static const std::vector<std::string> frames = [] {
        std::vector<std::string> f = {
            // toast and loading indicator
            "dialog_bg.png", "dialog_icon_loading.png",
            // cards
            "game_card_back.png", "game_card_positive.png",
            // count slots and their looks
            "game_slot.png", "game_long_slot.png", "game_slot_green_frame.png", "game_slot_red_frame.png",
            "game_slot_blue_frame.png", "game_slot_yellow_frame.png",
            // control panel's level bar, home start button, help hand and dots, more-games badge
            "function_level_loadingbar.png", "home_play_button_normal.png", "home_play_button_selected.png",
            "help_hand_normal.png", "help_hand_click.png", "help_dot_select.png", "help_dot.png",
            "more_game_icon_new.png", "chip_streak.png"};
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
            f.push_back(std::string("game_card_number_") + r + ".png");
        for (const char* s : {"spade", "hearts", "plum", "diamonds"}) {
            f.push_back(std::string("game_card_") + s + "_small.png");
            f.push_back(std::string("game_card_") + s + "_big.png");
            f.push_back(std::string("game_card_A_") + s + ".png");
        }
        for (const char* c : {"1", "5", "10", "50", "100", "500", "1000", "10K", "100K", "1M"})
            f.push_back(std::string("game_chip_") + c + ".png");
        return f;
    }();
    return frames;
}

/// Picture files the code loads by name (the touch trail's texture).
inline const std::vector<std::string>& codeFiles() {
    static const std::vector<std::string> files = {"chip_streak.png", "coach_glow.png", "coach_switch_on.png",
                                                   "coach_switch_off.png"};
    return files;
}

/// The one font every text uses.
inline constexpr const char* kFont = "aparajb.ttf";

/// The sound effects, by ZRSoundEffect value (the game's own table).
inline std::vector<std::string> soundFiles() { return {std::begin(kSoundEffectFiles), std::end(kSoundEffectFiles)}; }

/// The title animation the loading screen loads, and the armature it holds.
inline constexpr const char* kArmatureFile = "homeTitle.ExportJson";
inline constexpr const char* kArmatureName = "homeTitle";

/// The asset search paths, in the game's order.
inline const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> paths = {"res",       "res/armature", "res/csb",  "res/fonts",
                                                   "res/plist", "res/texture",  "res/music"};
    return paths;
}

}  // namespace assets
