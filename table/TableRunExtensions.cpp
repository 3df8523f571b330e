// The table's runner option and script command.
#include "table/TableRunExtensions.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "app/Manager.h"
#include "app/WidgetText.h"
#include "engine/runner/RunExtensions.h"
#include "engine/scene/Director.h"
#include "table/CoachGlow.h"
#include "table/Game.h"
#include "table/TableCoach.h"

namespace {
const char* stateName(int s) {
    static const char* names[] = {"GS_BETTING", "GS_DEALING",  "GS_INSURANCE", "GS_PLAYER_TURN",
                                  "GS_BUSY",    "GS_SETTLING", "GS_SETTLED",   "GS_CLEARING"};
    return s >= 0 && s < 8 ? names[s] : "?";
}

const char* rankWord(CardPick p) {
    static const char* words[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    int i = static_cast<int>(p) - 1;
    return i >= 0 && i < 13 ? words[i] : "?";
}

class Json {
public:
    Json& field(const char* key, long long v) { return raw(key, std::to_string(v)); }
    Json& field(const char* key, double v) {
        std::ostringstream s;
        s << v;
        return raw(key, s.str());
    }
    Json& flag(const char* key, bool v) { return raw(key, v ? "true" : "false"); }
    Json& text(const char* key, const std::string& v) { return raw(key, "\"" + v + "\""); }
    Json& list(const char* key, const std::vector<std::string>& items, bool quoted) {
        std::string s = "[";
        for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + (quoted ? "\"" + items[i] + "\"" : items[i]);
        return raw(key, s + "]");
    }
    std::string str() const { return "{" + body_ + "}"; }

private:
    Json& raw(const char* key, const std::string& v) {
        body_ += (body_.empty() ? "\"" : ",\"") + std::string(key) + "\":" + v;
        return *this;
    }
    std::string body_;
};

std::vector<std::string> ranks(const Game::CardList& hand) {
    std::vector<std::string> out;
    for (auto& c : hand) out.push_back(c->getIsShowCardPositive() ? rankWord(c->getCardPick()) : "?");
    return out;
}

// A count display's banner as the player reads it, or "" while it is hidden.
std::string bannerText(eng::Node* display) {
    eng::Node* bar = display ? display->getChildByName("bar") : nullptr;
    if (!bar || !bar->isVisible() || !display->isVisible()) return "";
    return nodeText(bar->getChildByName("text"));
}

Game* runningTable() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<Game*>(scene->getChildByName("game")) : nullptr;
}

// The name of the button wearing the coach's glow, "" when none does.
std::string coachGlowName(const Game* g) {
    return g->coachGlowButton && coachglow::isOn(g->coachGlowButton) ? g->coachGlowButton->getName() : "";
}

void profileFields(Json& j) {
    j.field("storedMoney", static_cast<long long>(Manager::getPlayerMoney()))
        .field("temporaryMoney", static_cast<long long>(Manager::getPlayerTemporaryMoney()))
        .field("level", static_cast<long long>(Manager::getPlayerLevel()))
        .field("experience", static_cast<double>(Manager::getPlayerLevelEXP()))
        .flag("storedCoach", Manager::getIsOpenCoach());
}
}  // namespace

std::string tableStateJson() {
    Json j;
    Game* g = runningTable();
    if (!g) {
        j.text("screen", "other");
        profileFields(j);
        return j.str();
    }
    std::vector<std::string> rack, buttons;
    for (auto& chip : g->standChips)
        if (chip->isVisible() && g->chipNode->isVisible()) rack.push_back(std::to_string(chip->getPrice()));
    static const char* buttonNames[] = {"double", "hit", "deal", "split", "surrender", "stand"};
    for (int b = 0; b < FunctionLayer::kFunctionButtonCount; ++b)
        if (g->functionLayer->getFunctionButtonEnable(static_cast<FunctionLayer::functionButtonType>(b)))
            buttons.push_back(buttonNames[b]);
    j.text("screen", "table")
        .field("gameState", static_cast<long long>(g->gameState))
        .text("gameStateName", stateName(g->gameState))
        .field("betMoney", static_cast<long long>(g->betMoney))
        .field("lastBetMoney", static_cast<long long>(g->lastBetMoney))
        .field("betChips", static_cast<long long>(g->betChips.size()))
        .flag("isSplit", g->isSplit)
        .field("splitBetMoney1", static_cast<long long>(g->splitBetMoney1))
        .field("splitBetMoney2", static_cast<long long>(g->splitBetMoney2))
        .field("playerCount", static_cast<long long>(g->playerCount))
        .field("splitCount1", static_cast<long long>(g->splitCount1))
        .field("splitCount2", static_cast<long long>(g->splitCount2))
        .field("computerCount", static_cast<long long>(g->computerCount))
        .list("playerCards", ranks(g->playerCards), true)
        .list("computerCards", ranks(g->computerCards), true)
        .list("splitCards1", ranks(g->splitCards1), true)
        .list("splitCards2", ranks(g->splitCards2), true)
        .flag("isFirstSplitHand", g->isFirstSplitHand)
        .field("winStreak", static_cast<long long>(g->winStreak))
        .field("shoe", static_cast<long long>(g->cards.size()))
        .field("money", static_cast<long long>(g->functionLayer->getMoney()))
        .field("displayMoney", static_cast<long long>(g->functionLayer->getDisplayMoney()))
        .list("rack", rack, false)
        .list("buttons", buttons, true)
        .flag("shopOpen", g->shopLayer != nullptr)
        .flag("dialogOpen", g->closeGameDialog != nullptr)
        .text("banner", bannerText(g->playerPokerCountNode))
        .list("splitBanners",
              {bannerText(g->splitNode ? g->splitNode->getChildByName("pokerCountNode1") : nullptr),
               bannerText(g->splitNode ? g->splitNode->getChildByName("pokerCountNode2") : nullptr)},
              true)
        .flag("paused", g->isPaused)
        .flag("coach", g->isCoachOn())
        .text("coachGlow", coachGlowName(g));
    profileFields(j);
    return j.str();
}

void registerTableRunExtensions() {
    eng::addRunOption({"--shoe", "FILE",
                       "deal these cards first (a card a word, such as AS 10H KD 6C), then the shuffled rest",
                       [](const std::string& path, std::string& error) {
                           std::ifstream in(path);
                           if (!in) {
                               error = "cannot read " + path;
                               return false;
                           }
                           std::stringstream text;
                           text << in.rdbuf();
                           std::vector<CardCode> cards;
                           std::string why;
                           if (!parseShoeText(text.str(), cards, why)) {
                               error = path + ": " + why;
                               return false;
                           }
                           Game::presetNextShoe(std::move(cards));
                           return true;
                       }});
    // The coach is worked out on a thread of its own while frames run, and a headless run outpaces it:
    // a script that wants the glow waits for it here, with game time standing still, so the run comes
    // out the same on any machine.
    eng::addScriptCommand({"waitcoach", 0, 0, "waitcoach", [](const std::vector<std::string>&, std::string& error) {
                               if (tablecoach::waitUntilReady(60)) return true;
                               error = "waitcoach: the coach was not worked out within 60 s";
                               return false;
                           }});
    eng::addScriptCommand({"state", 1, 1, "state FILE", [](const std::vector<std::string>& args, std::string& error) {
                               return eng::writeScriptOutput(args[0], tableStateJson(), error);
                           }});
}
