// Sound effects through the engine's audio engine, behind the sound switch.
#include "app/Manager.h"
#include "engine/audio/AudioEngine.h"

int Manager::playSoundEffect(ZRSoundEffect effect) { return playSoundEffect(effect, false); }

int Manager::playSoundEffect(ZRSoundEffect effect, bool loop) {
    if (effect < 0 || effect >= kSoundEffectCount) return -1;
    if (!getIsOpenSoundEffect()) return -1;
    return eng::AudioEngine::getInstance().playEffect(kSoundEffectFiles[effect], loop, 1.0f, 0.0f, 1.0f);
}

void Manager::stopSoundEffect(unsigned int playId) { eng::AudioEngine::getInstance().stopEffect(int(playId)); }

void Manager::preloadEffect(ZRSoundEffect effect) {
    if (effect < 0 || effect >= kSoundEffectCount) return;
    eng::AudioEngine::getInstance().preloadEffect(kSoundEffectFiles[effect]);
}

void Manager::pauseAllEffects() { eng::AudioEngine::getInstance().pauseAllEffects(); }
void Manager::resumeAllEffects() { eng::AudioEngine::getInstance().resumeAllEffects(); }
